#pragma once

#include "protocol/replywait.h"

#include <QString>
#include <QWidget>

#include <functional>

class ConnectionManager;
class IEC103MessageDispatcher;
class QAction;

// What every page that talks to the device shares: the link the main window hands it on each
// connection, the link state and the page shown that the window tells every page, the loading
// signals the window shows, the "Not connected" guard and the code check in front of actions that
// change the device.
//
// The main window calls setLinkState on every page at each change of the link, then setConnection
// on every connection; the page wires the dispatcher's reply signals it needs in connectDispatcher
// with Qt::UniqueConnection, so repeated calls never connect twice.
class DevicePage : public QWidget
{
    Q_OBJECT

public:
    enum class LinkState
    {
        Disconnected, // no link, or the link is gone
        Connected, // a link is up; the device has not named itself yet
        Identified, // the device named itself; its template configuration is loading
        Configured, // the device's template configuration is loaded
    };

    explicit DevicePage(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

    // Told by the main window on every change of the link. Connected and Disconnected set the
    // connected flag; a page empties its tables or forgets what it waited for here as well, and
    // follows the device's configuration when it is Identified and Configured.
    virtual void setLinkState(LinkState state);
    // Told by the main window whenever another page is shown: whether this one is. A page that asks
    // the device by itself does so only while shown.
    virtual void setShown(bool shown);

    // The action that cancels the page's long work from the loading display (enabled while there
    // is such work), or null for a page without one.
    virtual QAction* cancelAction() const { return nullptr; }

    ConnectionManager* connectionManager() const { return m_manager; }
    QString connectionId() const { return m_connectionId; }
    IEC103MessageDispatcher* dispatcher() const { return m_dispatcher; }

    // Whether a link is up; setLinkState keeps it.
    bool connected = false;

signals:
    void loading(const QString& message, int timeout = ReplyWait::LoadingMs);
    void progressLoading(const QString& message, int timeout = ReplyWait::LoadingMs);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);
    // The device has acknowledged a change after which it restarts; the restart notice follows.
    void restartExpected();

protected:
    // Called by setConnection once the three are stored; a page connects its reply signals here.
    virtual void connectDispatcher(IEC103MessageDispatcher* dispatcher);

    // Runs the code dialog for code (by default the operation confirm code); true when accepted.
    bool checkUser(const QString& code);
    bool checkUser();
    // True while connected; otherwise shows the "Not connected" box and returns false.
    bool checkConnected();
    // A read the page starts by itself after an operation, which the user did not ask for: it runs now
    // while connected; with the link gone (a device that drops it right after its reply) it waits for
    // the next link the main window hands over, instead of telling the user there is none.
    void followUpRead(const std::function<void()>& read);
    // Hands a built request to the link. An empty request (the builder refused it) or a missing link
    // is logged with what and never sent; returns whether the request went out.
    bool sendRequest(const QByteArray& request, const char* what);
    // The outcome box of a device operation: 3 s with the success icon, 10 s with the failure icon.
    void showOutcome(const QString& title, bool ok, const QString& text);
    // The box of a reply that never came (see NoAnswer): ends the loading display first, so the page
    // is ready for the next attempt once the box is closed.
    void showNoAnswer(const QString& step, int seconds, const QString& outcome);

private:
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    std::function<void()> m_pendingRead;
};
