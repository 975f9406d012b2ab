// Pictures of the settings page in each interface language, into <build>/screenshots/: every tab
// before and after its upload, the protection tab with changed and out-of-range new values, each
// control-word dialog as the tab opens it, the group dialog and the factory tab's password prompt.
#include "settingsloopback.h"
#include "support/screenshots.h"

#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"

#include <QDialog>
#include <QTabWidget>
#include <QtTest>

namespace {

// The template tables of the simulated device's workbook.
void useDeviceTemplate()
{
    // These sixteen names label the rows of both the BO and the LED table, so the two dialogs
    // differ only in their columns.
    const QStringList signalNames = { "OC1 Trip", "OC2 Trip", "EF Trip", "Reclose", "CB Fail", "Pickup", "OC1 Start",
        "OC2 Start", "EF Start", "CT Fail", "VT Fail", "Bat Low", "Remote", "Local", "Test", "Spare" };
    // The column and row maps must carry the same keys, since one control word takes its columns
    // from this map and its rows from the next. BI, for example, becomes one row, "Invert", with
    // eight columns.
    G_controlWordColumnHeaders = { { "BO", { "BO1", "BO2", "BO3", "BO4" } },
        { "LED", { "LED1", "LED2", "LED3", "LED4" } }, { "FUNC", { "Function" } }, { "COMM", { "Port 1" } },
        { "BI", { "BI1", "BI2", "BI3", "BI4", "BI5", "BI6", "BI7", "BI8" } } };
    G_controlWordRowHeaders
        = { { "BO", signalNames }, { "LED", signalNames }, { "FUNC", { "OC1", "OC2", "EF", "Reclose", "CB Fail" } },
              { "COMM", { "IEC 103", "Modbus", "Time Sync" } }, { "BI", { "Invert" } } };
    G_controlWordKeyListExtended = QStringList { "DO", "LED" };
    // Each key is an entry of the list above with a number after it, as in DO1 or LED1. These are
    // also the units by which rowOfUnit() later finds the rows to click.
    G_controlWordColumnHeadersForExtended
        = { { "DO1", { "Out 1", "Out 2", "Out 3", "Out 4" } }, { "DO2", { "Alarm 1", "Alarm 2" } },
              { "LED1", { "Run[Green]", "Alarm[yellow]", "Trip[Red]", "Fault[yellow]" } } };
    G_nfMaps = { { "NF1", { "0:Definite", "1:Normal Inv", "2:Very Inv", "3:Extreme Inv" } },
        { "NF2", { "0:Off", "1:1 Shot", "2:2 Shots" } }, { "NF3", { "0:Steady", "1:Flash" } },
        { "NF4", { "0:1 A", "1:5 A" } }, { "NF5", { "0:50 Hz", "1:60 Hz" } },
        { "NF6", { "0:9600", "1:19200", "2:38400" } } };
    // The protection tab is not listed because the page has it anyway; with these four names it
    // makes the five tabs that settingsPage() counts.
    G_settingsPageToShow = QStringList { "Device", "System", "LED", "Factory" };
}

QString outDir()
{
    // The environment variable wins; without it the build folder is taken to be the parent of the
    // folder that holds the test program.
    QString build = qEnvironmentVariable("TORV_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    return QDir(build).absoluteFilePath("screenshots");
}

// Saves a picture of the modal dialog, then closes it with Cancel.
ModalDialogAnswerer::Action shootAndReject(const QString& name, QStringList* saved)
{
    // The returned action runs later, once the dialog is up, so the name is captured by value,
    // while the list is reached through a pointer and must outlive the action. Pending events are
    // handled first so that the dialog is laid out before it is grabbed.
    return [name, saved](QWidget* w) {
        QCoreApplication::processEvents();
        const QString file
            = QStringLiteral("%1/%2_%3.png").arg(outDir(), name, QString::fromLatin1(QTest::currentDataTag()));
        // Only a picture that was really written is listed, which lets the count at the end of the
        // test reveal a failed save.
        if (w->grab().save(file, "PNG"))
            *saved << file;
        ModalDialogAnswerer::reject()(w);
    };
}

int rowOfUnit(SettingViewWidget* view, const QString& unit)
{
    // The first row with the unit wins, and -1 means that the group has no such setting.
    const QList<Setting> settings = view->settingsModel()->settingsGroup().settings();
    for (int row = 0; row < settings.size(); ++row) {
        if (settings.at(row).unit() == unit)
            return row;
    }
    return -1;
}

} // namespace

class TestSettingsScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsPage_data() { Screenshots::addLanguages(); }
    void settingsPage();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestSettingsScreenshots::initTestCase()
{
    m_folder.reset(new TestAppFolder);
    // Saving a picture does not create folders, so the output folder has to exist before the first
    // one.
    QDir().mkpath(outDir());
}

void TestSettingsScreenshots::settingsPage()
{
    QFETCH(QString, language);
    Screenshots shots;
    // The language is chosen before the page is constructed, so that texts fetched in constructors
    // are translated too.
    shots.useLanguage(language);
    useDeviceTemplate();
    // Declared before the page and therefore destroyed after it, because the page is given
    // pointers into this object.
    SettingsLoopback loop(simDefaultDevice());
    SettingsWidget page;
    page.resize(1200, 640);
    page.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
    page.setConnected(true);
    // This must follow setConnected(), which puts the page back to the protection tab alone.
    page.rebuildTabs();
    QCOMPARE(page.tabs()->count(), 5);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QStringList saved;

    const QList<QPair<SettingViewWidget*, QString>> tabs
        = { { page.protectionView(), "protection" }, { page.deviceView(), "device" }, { page.systemView(), "system" },
              { page.ledView(), "led" }, { page.factoryView(), "factory" } };
    for (const auto& tab : tabs) {
        ModalDialogAnswerer answerer;
        // Selecting the factory tab raises the password prompt, so its answer is queued before the
        // switch. The action pictures the prompt and then types the code that opens the tab.
        if (tab.first == page.factoryView()) {
            answerer.enqueue([&saved](QWidget* w) {
                QCoreApplication::processEvents();
                const QString file = QStringLiteral("%1/settings_factory_password_%2.png")
                                         .arg(outDir(), QString::fromLatin1(QTest::currentDataTag()));
                if (w->grab().save(file, "PNG"))
                    saved << file;
                ModalDialogAnswerer::typeAndClick("31", "okButton")(w);
            });
        }
        page.tabs()->setCurrentWidget(tab.first);
        QTRY_COMPARE(page.tabs()->currentWidget(), static_cast<QWidget*>(tab.first));
        QVERIFY(!shots.shoot(&page, QStringLiteral("settings_%1_before_upload").arg(tab.second)).isEmpty());
        answerer.enqueue(ModalDialogAnswerer::accept());
        tab.first->onUpload();
        // Both conditions are needed: the exchange is also idle before an upload has begun, and
        // rows alone do not show that it has ended.
        QTRY_VERIFY(
            tab.first->exchange() == SettingViewWidget::Exchange::Idle && tab.first->settingsModel()->rowCount() > 0);
        // The upload's message box has to be answered before the next picture is taken.
        QTRY_COMPARE(answerer.pending(), 0);
        QVERIFY(!shots.shoot(&page, QStringLiteral("settings_%1_after_upload").arg(tab.second)).isEmpty());
    }

    // Changed (yellow) and out-of-range (red) new values on the protection tab.
    SettingViewWidget* protection = page.protectionView();
    page.tabs()->setCurrentWidget(protection);
    SettingsGroupModel* model = protection->settingsModel();
    // Column 2 holds the new values. Row 1, for example, goes from 300 to 450, which is inside its
    // range of 0 to 60000 and so counts as merely changed.
    model->setData(model->index(0, 2), 7.5, Qt::EditRole);
    model->setData(model->index(1, 2), 450, Qt::EditRole);
    model->setData(model->index(4, 2), 50.0, Qt::EditRole);
    QVERIFY(!shots.shoot(&page, "settings_protection_edited").isEmpty());
    page.show();

    // Every control-word dialog as the tab opens it, and the group dialog.
    ModalDialogAnswerer answerer;
    // Each of the following calls returns only when its modal dialog has closed, so the answer
    // must be queued first. Cancelling keeps one dialog from altering the table for the next.
    answerer.enqueue(shootAndReject("settings_dialog_bo", &saved));
    protection->onBO();
    answerer.enqueue(shootAndReject("settings_dialog_led", &saved));
    protection->onLED();
    answerer.enqueue(shootAndReject("settings_dialog_func", &saved));
    protection->onFUNC();
    answerer.enqueue(shootAndReject("settings_dialog_comm", &saved));
    protection->onCOMM();
    answerer.enqueue(shootAndReject("settings_dialog_bi", &saved));
    protection->onBI();
    answerer.enqueue(shootAndReject("settings_dialog_do1", &saved));
    protection->onClickNewValueAtRow(rowOfUnit(protection, "DO1"));
    answerer.enqueue(shootAndReject("settings_dialog_led1", &saved));
    page.ledView()->onClickNewValueAtRow(rowOfUnit(page.ledView(), "LED1"));
    answerer.enqueue(shootAndReject("settings_dialog_group", &saved));
    int group = -1;
    QVERIFY(!SettingViewWidget::askSettingGroup(&page, group));
    QCOMPARE(answerer.pending(), 0);
    // Nine pictures come from dialogs: the password prompt, five control words, DO1, LED1 and the
    // group dialog. Pictures of the page itself are checked where they are taken and are not in
    // this list.
    QCOMPARE(saved.size(), 9);
    for (const QString& file : qAsConst(saved))
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
}

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settingsscreenshots.moc"
