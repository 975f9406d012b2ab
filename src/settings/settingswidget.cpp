/*
 * Builds the settings page lazily: a tab view or the tab widget comes into being when first asked
 * for, and kept views go in and out of the tab bar as the link changes. Connecting or
 * disconnecting leaves the protection tab alone; a loaded configuration then offers the tabs its
 * page list names. The link and the connected flag go to the views already built, while createTab
 * gives them to later ones. Code that changes the tab set raises m_changingTabs, so that
 * onCurrentChanged only records the current tab.
 */
#include "settings/settingswidget.h"

#include "app/accesscodes.h"
#include "device/devicetemplate.h"
#include "settings/settingviewwidget.h"
#include "widgets/passworddialog.h"

#include <QAction>
#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
struct TabInfo
{
    const char* title;
    const char* icon;
    uchar groupId;
    bool changeable;
    const char* category; // the entry of the template's page list that offers the tab
};
// The position here is the index used by tab(), createTab() and settingTabs, so the order must
// match theirs. The null category is never looked up, since rebuildTabs starts its search at 1.
const TabInfo kTabs[] = {
    { QT_TRANSLATE_NOOP("SettingsWidget", "PROT SET"), ":/icon/settings-management.png", 0x00, true, nullptr },
    { QT_TRANSLATE_NOOP("SettingsWidget", "DEV SET"), ":/icon/settings-device.png", 0x63, false, "Device" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "SYS SET"), ":/icon/settings-system.png", 0x62, false, "System" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "LED SET"), ":/icon/led.png", 0x5A, false, "LED" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "FACTORY"), ":/icon/settings-factory.png", 0x61, false, "Factory" },
};
} // namespace

SettingsWidget::SettingsWidget(QWidget* parent)
    : DevicePage(parent)
    , m_cancelOpen(new QAction(tr("Cancel"), this))
{
    m_cancelOpen->setObjectName(QStringLiteral("cancelWorkbookOpenAction"));
    m_cancelOpen->setEnabled(false);
    // Installed on the page itself; createTabWidget later reaches it through layout().
    new QVBoxLayout(this);
    setupConnections();
}

void SettingsWidget::showEvent(QShowEvent* event)
{
    setupUI();
    DevicePage::showEvent(event);
}

SettingViewWidget* SettingsWidget::tab(int index) const
{
    return settingTabs[index].get();
}

QList<SettingViewWidget*> SettingsWidget::builtTabs() const
{
    // Asks with built(), which makes nothing, so passing on a link change creates no views.
    QList<SettingViewWidget*> built;
    for (const Deferred<SettingViewWidget>& tab : settingTabs) {
        if (tab.built())
            built << tab.built();
    }
    return built;
}

SettingViewWidget* SettingsWidget::createTab(int index)
{
    auto* tab = new SettingViewWidget(kTabs[index].groupId, kTabs[index].changeable, this);
    tab->setTabName(tr(kTabs[index].title));
    tab->setCancelOpenAction(m_cancelOpen);
    connect(tab, &SettingViewWidget::loading, this, &SettingsWidget::loading, Qt::UniqueConnection);
    connect(tab, &SettingViewWidget::progressLoading, this, &SettingsWidget::progressLoading, Qt::UniqueConnection);
    connect(tab, &SettingViewWidget::progressChange, this, &SettingsWidget::progressChange, Qt::UniqueConnection);
    connect(tab, &SettingViewWidget::doneLoading, this, &SettingsWidget::doneLoading, Qt::UniqueConnection);
    connect(tab, &SettingViewWidget::restartExpected, this, &SettingsWidget::restartExpected, Qt::UniqueConnection);
    connect(
        tab, &SettingViewWidget::updateStatusMessage, this, &SettingsWidget::updateStatusMessage, Qt::UniqueConnection);
    // What the tabs made earlier were given.
    if (dispatcher())
        tab->setConnection(connectionManager(), connectionId(), dispatcher());
    // Before the first setConnected there is no state to pass on, and the view keeps its own
    // initial one.
    if (connectedGiven)
        tab->setConnected(connected);
    return tab;
}

void SettingsWidget::setupUI()
{
    tabWidget.get();
}

QTabWidget* SettingsWidget::createTabWidget()
{
    auto* tabs = new QTabWidget(this);
    tabs->addTab(tab(0), QIcon(QString::fromLatin1(kTabs[0].icon)), tr(kTabs[0].title));
    // Connected after the first tab is in, so that adding it does not run onCurrentChanged while
    // the tab widget is still being made.
    connect(tabs, &QTabWidget::currentChanged, this, &SettingsWidget::onCurrentChanged);
    layout()->addWidget(tabs);
    // Qt does not show a child added to a parent that is already visible, as happens when
    // showEvent makes the tab widget.
    if (isVisible())
        tabs->show();
    return tabs;
}

// The tabs pass their loading signals on as they are made (createTab).
void SettingsWidget::setupConnections() { }

void SettingsWidget::connectDispatcher(IEC103MessageDispatcher* dispatcher)
{
    for (SettingViewWidget* tab : builtTabs())
        tab->setConnection(connectionManager(), connectionId(), dispatcher);
}

void SettingsWidget::setLinkState(LinkState state)
{
    if (state == LinkState::Connected || state == LinkState::Disconnected)
        setConnected(state == LinkState::Connected);
    else if (state == LinkState::Configured)
        rebuildTabs();
}

void SettingsWidget::setConnected(bool isConnected)
{
    // Both fields are set before resetAllTabs, which may make the protection tab, and createTab
    // reads them.
    connected = isConnected;
    connectedGiven = true;
    for (SettingViewWidget* tab : builtTabs())
        tab->setConnected(isConnected);
    resetAllTabs();
}

void SettingsWidget::rebuildTabs()
{
    if (G_settingsPageToShow.isEmpty())
        return;
    m_changingTabs = true;
    removeAllTabs();
    addTab(0);
    for (int i = 1; i < 5; ++i) {
        // Skipped entries shift the positions: with "Device" and "LED" listed, table indexes 0, 1
        // and 3 sit at tab positions 0, 1 and 2.
        if (G_settingsPageToShow.contains(QLatin1String(kTabs[i].category), Qt::CaseSensitive))
            addTab(i);
    }
    tabWidget->setCurrentIndex(0);
    m_changingTabs = false;
}

QStringList SettingsWidget::tabTitles() const
{
    QStringList titles;
    for (int i = 0; i < tabWidget->count(); ++i)
        titles << tabWidget->tabText(i);
    return titles;
}

bool SettingsWidget::checkUser(const QString& password)
{
    PasswordDialog dialog(this, password);
    return dialog.exec() == QDialog::Accepted;
}

bool SettingsWidget::checkUser()
{
    return checkUser(AccessCodes::operationCode());
}

void SettingsWidget::removeAllTabs()
{
    // The earlier value is put back, not false, because resetAllTabs calls this with the flag
    // raised and still has tabs to add.
    const bool wasChanging = m_changingTabs;
    m_changingTabs = true;
    while (tabWidget->count() > 0)
        tabWidget->removeTab(tabWidget->count() - 1);
    m_changingTabs = wasChanging;
}

void SettingsWidget::resetAllTabs()
{
    const bool wasChanging = m_changingTabs;
    m_changingTabs = true;
    removeAllTabs();
    addTab(0);
    tabWidget->setCurrentIndex(0);
    m_changingTabs = wasChanging;
}

void SettingsWidget::addTab(int index)
{
    tabWidget->addTab(tab(index), QIcon(QString::fromLatin1(kTabs[index].icon)), tr(kTabs[index].title));
}

// The edit left open on the tab being left is taken first; one whose text is no value keeps that tab
// shown, with the reason. The factory settings are guarded by the second password, asked each time
// the tab is entered.
void SettingsWidget::onCurrentChanged(int)
{
    auto* shown = qobject_cast<SettingViewWidget*>(tabWidget->currentWidget());
    // Recorded even while tabs are changing, so the next switch compares with the tab really shown
    // last.
    SettingViewWidget* left = std::exchange(m_shownTab, shown);
    if (m_changingTabs || !shown)
        return;
    if (left && left != shown && tabWidget->indexOf(left) >= 0) {
        if (!left->openEditHoldsValue()) {
            // Going back emits currentChanged again; with the flag raised, that nested call only
            // records the tab.
            const bool wasChanging = std::exchange(m_changingTabs, true);
            tabWidget->setCurrentWidget(left);
            m_changingTabs = wasChanging;
            left->commitOpenEdit();
            return;
        }
        left->commitOpenEdit();
    }
    // Compared by view, since the factory tab's position varies; built() avoids making it just for
    // the comparison.
    if (tabWidget->currentWidget() != settingTabs[4].built())
        return;
    if (!checkUser(AccessCodes::secondPassword()))
        tabWidget->setCurrentIndex(0);
}
