#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class ConnectionManager;
class IEC103MessageDispatcher;
class QTabWidget;
class SettingViewWidget;

// Page "PROT SET": one SettingViewWidget per category of device settings. The protection tab is
// always offered; the device, system, LED and factory tabs when the device template lists them,
// the factory tab behind the second password. The page hands the link to every tab and passes
// their loading signals on, so the main window connects to the page alone.
class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    // Hands the link to all five tabs, shown or not; called after every connection.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Stores the flag, empties every tab and goes back to the protection tab alone.
    void setConnected(bool connected);
    // Offers the tabs that the device template lists; an empty list keeps the tabs shown.
    void rebuildTabs();

    bool isConnected() const { return connected; }
    QStringList tabTitles() const;
    QTabWidget* tabs() const { return tabWidget; }
    SettingViewWidget* protectionView() const { return protectionTab; }
    SettingViewWidget* deviceView() const { return deviceTab; }
    SettingViewWidget* systemView() const { return systemTab; }
    SettingViewWidget* ledView() const { return ledTab; }
    SettingViewWidget* factoryView() const { return factoryTab; }

signals:
    void loading(const QString& message, int timeout = 15000);
    void progressLoading(const QString& message, int timeout = 15000);
    void progressChange(int val);
    void doneLoading();
    void updateStatusMessage(const QString& msg);

public slots:
    void setupUI();
    void setupConnections();
    bool checkUser(const QString& password);
    bool checkUser();
    void removeAllTabs();
    void resetAllTabs();

private:
    void addTab(SettingViewWidget* tab);
    void onCurrentChanged(int index);
    QList<SettingViewWidget*> allTabs() const;

    ConnectionManager* manager = nullptr;
    QString connectionId;
    IEC103MessageDispatcher* dispatcher = nullptr;
    bool connected = false;
    QTabWidget* tabWidget = nullptr;
    SettingViewWidget* protectionTab = nullptr;
    SettingViewWidget* deviceTab = nullptr;
    SettingViewWidget* systemTab = nullptr;
    SettingViewWidget* ledTab = nullptr;
    SettingViewWidget* factoryTab = nullptr;
    bool m_changingTabs = false; // the tab set is being rebuilt: no code is asked meanwhile
};
