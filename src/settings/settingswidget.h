#pragma once

#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QString>
#include <QStringList>

class QTabWidget;
class SettingViewWidget;

// Page "PROT SET": one SettingViewWidget per category of device settings. The protection tab is
// always offered; the device, system, LED and factory tabs when the device template lists them,
// the factory tab behind the second password. The page hands the link to every tab and passes
// their loading signals on, so the main window connects to the page alone. The tabs other than the
// protection tab are made when first offered or asked for: until a device lists them nobody sees
// them, and a tab made late gets the link and the state the others were given. The tab widget with
// the protection tab comes with the page's first showing, or when its tabs are asked for.
class SettingsWidget : public DevicePage
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    // Stores the flag, empties every tab and goes back to the protection tab alone.
    void setConnected(bool connected);
    // Offers the tabs that the device template lists; an empty list keeps the tabs shown.
    void rebuildTabs();
    // Follows the link; the tabs are offered anew once the device's configuration is loaded.
    void setLinkState(LinkState state) override;

    // Cancels the workbook open of any tab, enabled while one is under way.
    QAction* cancelAction() const override { return m_cancelOpen; }

    bool isConnected() const { return connected; }
    QStringList tabTitles() const;
    QTabWidget* tabs() const { return tabWidget.get(); }
    SettingViewWidget* protectionView() const { return tab(0); }
    SettingViewWidget* deviceView() const { return tab(1); }
    SettingViewWidget* systemView() const { return tab(2); }
    SettingViewWidget* ledView() const { return tab(3); }
    SettingViewWidget* factoryView() const { return tab(4); }

public slots:
    void setupUI();
    void setupConnections();
    bool checkUser(const QString& password);
    bool checkUser();
    void removeAllTabs();
    void resetAllTabs();

protected:
    // Hands the link to all five tabs, shown or not; setConnection calls it after every connection.
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void showEvent(QShowEvent* event) override;

private:
    void addTab(int index);
    void onCurrentChanged(int index);
    // Tab `index` in the order of the page list (protection, device, system, LED, factory), made
    // on first call.
    SettingViewWidget* tab(int index) const;
    SettingViewWidget* createTab(int index);
    QTabWidget* createTabWidget();
    // The tabs made so far.
    QList<SettingViewWidget*> builtTabs() const;

    // With the protection tab alone, made when the page is first shown or its tabs are asked for.
    mutable Deferred<QTabWidget> tabWidget { [this] { return createTabWidget(); } };
    bool connectedGiven = false; // setConnected has been called
    mutable Deferred<SettingViewWidget> settingTabs[5] = { Deferred<SettingViewWidget>([this] { return createTab(0); }),
        Deferred<SettingViewWidget>([this] { return createTab(1); }),
        Deferred<SettingViewWidget>([this] { return createTab(2); }),
        Deferred<SettingViewWidget>([this] { return createTab(3); }),
        Deferred<SettingViewWidget>([this] { return createTab(4); }) };
    bool m_changingTabs = false; // the tab set is being rebuilt: no code is asked meanwhile
    SettingViewWidget* m_shownTab = nullptr; // the current tab, as last seen
    QAction* m_cancelOpen;
};
