#pragma once

#include <QString>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTabWidget;

// Page "PROT SET": one tab per category of device settings. This is the page as the main window
// drives it (connection, connected flag, loading signals, the tab set); the tabs' upload and
// download come with the settings work.
class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Stores the flag and goes back to the protection tab alone.
    void setConnected(bool connected);
    // Offers the tabs that the device template lists; an empty list keeps the tabs shown.
    void rebuildTabs();

    bool isConnected() const { return m_connected; }
    QStringList tabTitles() const;

signals:
    void loading(const QString& message, int timeout = 15000);
    void progressLoading(const QString& message, int timeout = 15000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

public slots:
    void removeAllTabs();
    void resetAllTabs();

private:
    enum Tab
    {
        Protection,
        Device,
        System,
        Led,
        Factory,
        TabCount
    };
    void addTab(Tab tab);

    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    bool m_connected = false;
    QTabWidget* m_tabWidget;
    QWidget* m_tabs[TabCount];
};
