#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTableWidget;

// Page "SAMP INFO": protection, measured and pulse values. This is the page's frame as the main
// window drives it; the polling and the value tables come with the status views.
class AnalogViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AnalogViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

    // Written by the main window; the polling runs only while both are true.
    bool connected = false;
    bool pollingEnabled = true;

public slots:
    void clearAllTable();

private:
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    QTableWidget* m_protectTable;
    QTableWidget* m_yaoCeTable;
    QTableWidget* m_pulseTable;
};
