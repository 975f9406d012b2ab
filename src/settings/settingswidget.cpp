#include "settings/settingswidget.h"

#include "device/devicetemplate.h"

#include <QIcon>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
struct TabInfo
{
    const char* title;
    const char* icon;
};
const TabInfo kTabs[] = {
    { QT_TRANSLATE_NOOP("SettingsWidget", "PROT SET"), ":/icon/settings-management.png" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "DEV SET"), ":/icon/settings-device.png" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "SYS SET"), ":/icon/settings-system.png" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "LED SET"), ":/icon/led.png" },
    { QT_TRANSLATE_NOOP("SettingsWidget", "FACTORY"), ":/icon/settings-factory.png" },
};
} // namespace

SettingsWidget::SettingsWidget(QWidget* parent)
    : QWidget(parent)
    , m_tabWidget(new QTabWidget(this))
{
    for (QWidget*& tab : m_tabs)
        tab = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    resetAllTabs();
}

void SettingsWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void SettingsWidget::setConnected(bool connected)
{
    m_connected = connected;
    resetAllTabs();
}

void SettingsWidget::rebuildTabs()
{
    if (G_settingsPageToShow.isEmpty())
        return;
    removeAllTabs();
    addTab(Protection);
    const QPair<Tab, const char*> offered[]
        = { { Device, "Device" }, { System, "System" }, { Led, "LED" }, { Factory, "Factory" } };
    for (const auto& tab : offered) {
        if (G_settingsPageToShow.contains(QLatin1String(tab.second), Qt::CaseSensitive))
            addTab(tab.first);
    }
    m_tabWidget->setCurrentIndex(0);
}

QStringList SettingsWidget::tabTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_tabWidget->count(); ++i)
        titles << m_tabWidget->tabText(i);
    return titles;
}

void SettingsWidget::removeAllTabs()
{
    while (m_tabWidget->count() > 0)
        m_tabWidget->removeTab(m_tabWidget->count() - 1);
}

void SettingsWidget::resetAllTabs()
{
    removeAllTabs();
    addTab(Protection);
    m_tabWidget->setCurrentIndex(0);
}

void SettingsWidget::addTab(Tab tab)
{
    m_tabWidget->addTab(m_tabs[tab], QIcon(QString::fromLatin1(kTabs[tab].icon)), tr(kTabs[tab].title));
}
