#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;

// Page "DFR": the device's fault records. This is the page's frame as the main window drives it;
// listing, uploading and storing records come with the COMTRADE work.
class DFRViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DFRViewWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

    bool connected = false;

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
};
