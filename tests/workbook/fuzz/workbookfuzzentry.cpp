#include "workbookfuzzentry.h"

#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingworkbookimport.h"
#include "support/fuzz/fuzzcheck.h"
#include "workbook/workbooklimits.h"
#include "workbook/workbookreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// The input as the template workbook of a device: the template load takes its entry sheet, the
// control-word sheets and the sheets of the other tables, and pairs the relay names by index.
// Whatever the sheets hold, the tables stay within what the sheets can give.
void loadAsTemplate(const uint8_t* data, size_t size)
{
    // A model of its own per process: runs side by side never share the template file.
    const QString model = QStringLiteral("FUZZTEMPLATE%1").arg(QCoreApplication::applicationPid());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx/") + model;
    fuzzCheck(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + model + QStringLiteral("_Chinese.xlsx");
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    clearTemplateConfiguration();
    DeviceConfiguration configuration;
    configuration.loadConfiguration(model, QStringLiteral("1.0"), QStringLiteral("Chinese"));
    configuration.cancelLoad();
    const int cells = WorkbookLimits::MaxRows;
    for (const int count : { G_protectList.size(), G_analogueList.size(), G_digitalList.size(), G_relayList.size(),
             G_pulseList.size(), G_recordList.size() })
        fuzzCheck(count >= 0 && count <= cells);
    QFile::remove(path);
    QDir().rmdir(folder);
    QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx"));
}

// A setting tab of the four types, named as the tab that exported the settings seeds.
SettingsGroup fourSettings()
{
    const QList<Setting> settings
        = { Setting(QStringLiteral("Pickup"), QStringLiteral("A"), 5, 100, 0, 2, 1, Setting::Float),
              Setting(QStringLiteral("Delay"), QStringLiteral("ms"), 300, 60000, 0, 0, 2, Setting::Integer),
              Setting(QStringLiteral("Curve"), QStringLiteral("NF1"), 1, 3, 0, 0, 3, Setting::EnumType),
              Setting(QStringLiteral("Mask"), QStringLiteral("BO"), 3, 65535, 0, 0, 4, Setting::Bitmask) };
    return SettingsGroup(QStringLiteral("Group 0"), 0, false, settings);
}

// A tab named as the sheet's rows from 3 down, the types in turn, so that every value cell is read
// whatever names the input carries.
SettingsGroup namedAsSheet(const WorkbookSheet& sheet)
{
    SettingsGroup group = fourSettings();
    const QList<Setting> types = group.settings();
    QList<Setting> settings;
    for (int row = 3; !sheet.cellText(row, 1).isEmpty(); ++row) {
        Setting setting = types.at(row % types.size());
        setting.setDescription(sheet.cellText(row, 1));
        settings << setting;
    }
    group.setSettings(settings);
    return group;
}

// The settings page's Open of the input into model: a refused workbook changes nothing; an imported
// one leaves no value the table lets through that the device could not take.
void importInto(SettingsGroupModel& model, const QString& path, const WorkbookSheet* sheet)
{
    const SettingsGroup before = model.newSettingsGroup();
    const SettingWorkbookImport::Outcome outcome
        = sheet ? SettingWorkbookImport::importSheet(*sheet, &model) : SettingWorkbookImport::importFile(path, &model);
    const QList<Setting> now = model.newSettingsGroup().settings();
    if (outcome != SettingWorkbookImport::Imported) {
        fuzzCheck(model.invalidCount() == 0);
        for (int row = 0; row < now.size(); ++row)
            fuzzCheck(now.at(row).value() == before.settings().at(row).value());
        return;
    }
    fuzzCheck(model.invalidCount() <= model.rowCount());
    for (int row = 0; row < now.size(); ++row) {
        model.data(model.index(row, SettingsGroupModel::NewValueColumn), Qt::DisplayRole);
        if (!model.mayDownload(row))
            continue;
        const Setting& s = now.at(row);
        fuzzCheck(std::isfinite(s.value()) && s.value() >= s.minimum() - 1e-6 * std::abs(s.minimum())
            && s.value() <= s.maximum() + 1e-6 * std::abs(s.maximum()));
    }
}

void importAsSettings(const QString& path)
{
    SettingsGroupModel model;
    model.setSettingsGroup(fourSettings());
    importInto(model, path, nullptr);
    WorkbookReader reader;
    if (!reader.open(path))
        return;
    const WorkbookSheet sheet = reader.sheet(0);
    if (sheet.isNull())
        return;
    SettingsGroupModel named;
    named.setSettingsGroup(namedAsSheet(sheet));
    importInto(named, path, &sheet);
}

} // namespace

void workbookFuzzQuietLog()
{
    fuzzQuietLog();
    // The template load looks for its workbook beside the executable.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_workbook";
        static char* argv[] = { name, nullptr };
        static QCoreApplication app(argc, argv);
    }
}

int workbookFuzzOneInput(const uint8_t* data, size_t size)
{
    loadAsTemplate(data, size);
    const QString path = writeFuzzInputFile(QStringLiteral("workbook.xlsx"), data, size);
    importAsSettings(path);
    WorkbookReader reader;
    if (!reader.open(path)) {
        fuzzCheck(reader.error() != WorkbookReader::NoError);
        fuzzCheck(!reader.errorString().isEmpty());
        return 0;
    }
    fuzzCheck(reader.error() == WorkbookReader::NoError);
    const QStringList names = reader.sheetNames();
    fuzzCheck(reader.sheet(-1).isNull());
    fuzzCheck(reader.sheet(names.size()).isNull());
    for (int index = 0; index < names.size() && index < 32; ++index) {
        const WorkbookSheet sheet = reader.sheet(index);
        if (sheet.isNull()) {
            fuzzCheck(!reader.errorString().isEmpty());
            continue;
        }
        fuzzCheck(sheet.rowCount() >= 0 && sheet.rowCount() <= WorkbookLimits::MaxRows);
        fuzzCheck(sheet.columnCount() >= 0 && sheet.columnCount() <= WorkbookLimits::MaxColumns);
        // The settings page reads names, values and precisions from row 3 down to the first empty
        // name; the templates read rows of values beside a key in column 1.
        for (int row = 1; row <= qMin(sheet.rowCount(), 2000); ++row) {
            for (int column = 1; column <= qMin(sheet.columnCount(), 64); ++column)
                fuzzCheck(sheet.hasValue(row, column) || sheet.cellText(row, column).isEmpty());
        }
        // Nothing lies beyond the extent the sheet gives.
        fuzzCheck(!sheet.hasValue(sheet.rowCount() + 1, 1) && !sheet.hasValue(1, sheet.columnCount() + 1));
    }
    return 0;
}
