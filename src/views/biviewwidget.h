#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTableWidget;

// Page "BI DISPLAY": binary-input states and names. This is the page's frame as the main window
// drives it; the polling and renaming come with the status views.
class BIViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BIViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Stores the flag and empties the state and name tables.
    void setConnected(bool connected);
    bool isConnected() const { return m_connected; }

    // Written by the main window; the polling runs only while connected and shown.
    bool pollingEnabled = false;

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
    bool m_connected = false;
    QTableWidget* m_stateTable;
    QTableWidget* m_nameTable;
};
