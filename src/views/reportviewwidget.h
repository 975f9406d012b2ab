#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTableWidget;

// Page "RECORDS": the event reports of four categories. This is the page's frame as the main window
// drives it; paging and clearing come with the status views.
class ReportViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReportViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

    bool connected = false;

public slots:
    void clearAllTable();

signals:
    void loading(const QString& message, int timeout = 15000);
    void progressLoading(const QString& message, int timeout = 15000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

private:
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    QList<QTableWidget*> m_tables;
};
