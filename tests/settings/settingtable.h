#pragma once

#include "device/setting.h"
#include "device/settingsgroup.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"

#include <QHeaderView>
#include <QTableView>

// A setting of the given type and bounds, for the tables of the settings tests.
inline Setting makeSetting(Setting::SettingType type,
    double value,
    double minimum,
    double maximum,
    double step = 0,
    const QString& unit = QString(),
    const QString& desc = QStringLiteral("S"))
{
    return Setting(desc, unit, value, maximum, minimum, step, 1, type);
}

// A setting table as a tab shows it: the model (a SettingsGroupModel), the delegate on columns 1 and
// 2, editing on double click or the edit key, shown at 900 by height pixels.
template <typename Model> struct SettingTable
{
    SettingTable(const QList<Setting>& settings, int height)
    {
        SettingsGroup group;
        group.setSettings(settings);
        model.setSettingsGroup(group);
        view.setModel(&model);
        view.setItemDelegateForColumn(1, &delegate);
        view.setItemDelegateForColumn(2, &delegate);
        view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        view.horizontalHeader()->setMinimumSectionSize(100);
        view.setColumnWidth(2, 180);
        view.resize(900, height);
        view.show();
    }

    Model model;
    SettingItemDelegate delegate;
    QTableView view;
};
