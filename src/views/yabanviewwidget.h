#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTableWidget;

// Page "LINKS": the soft straps. This is the page's frame as the main window drives it; reading and
// switching the straps come with the status views.
class YaBanViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit YaBanViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

    bool connected = false;
    // While set, the next strap reply lays the table's columns out anew.
    bool layoutPending = true;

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
    QTableWidget* m_table;
};
