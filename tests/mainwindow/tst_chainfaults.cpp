// Every chain of the pages, the tools, the template load at connect and the device actions against
// every way its reply can fail, in the real main window
// against the simulated device: one table, rows of chain x fault (reply lost, reply later than its
// wait, reply late but within it, link dropped after the request, refused, a read answered with no
// items), over Ethernet or over a pseudo-terminal. For each row: the box the user sees and its text,
// that the page is ready for the next attempt (the same action, faults cleared, succeeds), and that
// the writes the device recorded are the writes the user asked for, no more. The waits are shortened
// to a tenth (over serial to three tenths, above the line's read time-out).
//
// Run several times (see CMakeLists.txt), each with a slice of the table, so that the slices run
// beside each other: TORV_CHAIN_SLICE in the environment picks the chains ("pages", "names",
// "settings", "downloads", "records", "load", "load2", "device", "linkdrop-pages", "linkdrop-others"),
// TORV_CHAIN_SERIAL=1 the pseudo-terminal. The load's rows read the configuration again through the
// Device menu: a load that misses an answer ends with the notice naming the read instead of the
// "No answer" box.
#include "support/windowprobe.h"

#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "connection/connectioncontroller.h"
#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "mainwindow/configurationnotice.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "protocol/replywait.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "views/biviewwidget.h"
#include "views/bocontrolwidget.h"
#include "views/descrenamemodel.h"
#include "views/reportgroupmodel.h"
#include "views/reportviewwidget.h"
#include "views/statusgroupmodel.h"
#include "views/yabanviewwidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/noanswer.h"
#include "widgets/passworddialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace WindowProbe;

namespace {
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 90000;
const bool kSerial = qgetenv("TORV_CHAIN_SERIAL") == "1";
const int kChainMs = kSerial ? 60000 : 20000; // a whole chain, at 38400 baud over serial
// The reply waits, shortened. Over serial they stay above the line's 3 s read time-out, within
// which the link hands on nothing.
const double kWaitScale = kSerial ? 0.3 : 0.1;

enum class Fault
{
    Lost,
    Late,
    LateWithin,
    LinkDropped,
    Refused,
    Empty, // a read answered with no items
};

const char* faultName(Fault f)
{
    switch (f) {
    case Fault::Lost:
        return "lost";
    case Fault::Late:
        return "late";
    case Fault::LateWithin:
        return "late within";
    case Fault::LinkDropped:
        return "link dropped";
    case Fault::Refused:
        return "refused";
    case Fault::Empty:
        return "empty answer";
    }
    return "";
}

// The writes that change the device; reads and the language write of the name transfer are not among them.
const QStringList kWriteKinds = { "strap-toggle", "bo", "report-clear", "bi-name-check", "bi-name-execute",
    "setting-check", "setting-execute", "active-switch", "reset", "factory-reset" };

// One chain: how the user starts it, what tells that it succeeded, and what its boxes say.
struct Chain
{
    QString name;
    QString slice;
    QString page; // navigation id
    QString faulted; // the request whose reply the row faults
    QStringList kinds; // the requests of the chain in order (for the writes sent before the fault)
    QString step; // what the "no answer" box names
    QString outcome; // the box's line below
    QString refusedTitle, refusedText; // empty: the faulted request is not a write
    QList<Fault> faults;
    bool notice = false; // the template load: the notice names the read ("step") that got no answer
    bool linkDropRow = true; // false where the next link would meet the same fault again
    bool lateBringsBoxes = false; // the late reply goes on to show more (a restart's reconnect)
    // The device acts on the request though its answer is lost, and restarts: over Ethernet its
    // dropped link tells the user, and the lost answer is not told again.
    bool lostRestarts = false;
    int lateMs = 0; // how late a late reply comes; 0: a second beyond the reply wait
    std::function<void()> prepare; // brings the page to where the chain can start
    std::function<void()> start;
    std::function<bool()> succeeded;
    std::function<void()> afterLate; // what a late reply must have done once it came
};

QString slice()
{
    return qEnvironmentVariable("TORV_CHAIN_SLICE", QStringLiteral("pages"));
}

int waitMs()
{
    return ReplyWait::ms();
}
} // namespace

Q_DECLARE_METATYPE(Fault)

class TestChainFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void row_data();
    void row();

private:
    QList<Chain> chains();
    void connectAndLoad();
    // Until the window is connected again and has loaded the device since the load count `loads`.
    void reconnect(int loads);
    void showPage(const QString& id);
    bool sawSince(int mark, const QString& title, const QString& text) const;
    QString seenSince(int mark) const;
    QStringList writesSince(int mark) const;
    void clearKnobs();
    void settle();

    SimDevice* device() const { return m_device->device(); }
    YaBanViewWidget* straps() const { return m_window->findChild<YaBanViewWidget*>(); }
    BIViewWidget* inputs() const { return m_window->findChild<BIViewWidget*>(); }
    SettingViewWidget* protection() const { return m_window->findChild<SettingsWidget*>()->protectionView(); }
    DFRViewWidget* records() const { return m_window->findChild<DFRViewWidget*>(); }
    QPushButton* button(QWidget* in, const QString& textOrName) const;
    void clickStrap(int row);
    // The status bar's state, and whether it marks the configuration incomplete.
    QString stateText() const { return m_window->findChild<QLabel*>("stateLabel")->text(); }
    bool stateIncomplete() const
    {
        auto* state = m_window->findChild<QLabel*>("stateLabel");
        return state->text().startsWith(QStringLiteral("⚠"))
            && state->toolTip() == QLatin1String("Configuration incomplete");
    }
    // Connected, and the template load the last link started is over.
    void waitForConfiguredDevice();
    void chooseRecord(int row);
    void code(const char* text) { m_answerer->enqueue(ModalDialogAnswerer::typeAndClick(text, "okButton")); }

    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<QTemporaryDir> m_waveFolder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
    QScopedPointer<ModalDialogAnswerer> m_answerer;
    QList<QPair<QString, QByteArray>> m_requests;
    int m_saved = 0;
    int m_completeLoads = 0;
    // Every template load that ended, complete or not.
    int m_loads = 0;
    int m_rowMark = 0; // the boxes seen before the attempt in progress
    QString m_rowPage;
    bool m_shot = false;
};

QPushButton* TestChainFaults::button(QWidget* in, const QString& textOrName) const
{
    for (QPushButton* b : in->findChildren<QPushButton*>()) {
        if ((b->objectName() == textOrName || b->text() == textOrName) && b->isVisible())
            return b;
    }
    return nullptr;
}

void TestChainFaults::clickStrap(int row)
{
    QTableView* table = straps()->table();
    const QRect cell = table->visualRect(straps()->model()->index(row, 2));
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void TestChainFaults::waitForConfiguredDevice()
{
    DeviceConfiguration* configuration = deviceConfiguration(*m_window);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected() && !configuration->isLoading(), kConnectMs);
    settle();
    // A serial line stays up while the device restarts: the device answers again once it has.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_window->isConnected() && !configuration->isLoading() && !device()->isRestarting(), kConnectMs);
}

void TestChainFaults::chooseRecord(int row)
{
    records()->onUpload();
    FaultRecordListDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = records()->findChild<FaultRecordListDialog*>()) && dialog->isVisible(), kChainMs);
    auto* upload = qobject_cast<QPushButton*>(dialog->table()->cellWidget(row, 2));
    QVERIFY(upload);
    upload->click();
}

QList<Chain> TestChainFaults::chains()
{
    const QList<Fault> all = { Fault::Lost, Fault::Late, Fault::LateWithin, Fault::Refused };
    const QList<Fault> reads = { Fault::Lost, Fault::Late, Fault::LateWithin };
    QList<Chain> out;

    // --- Status pages ---------------------------------------------------------------------------
    auto strapsShown = [this] {
        if (straps()->model()->rowCount() == device()->data().strapNames.size())
            return;
        button(straps(), "uploadButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(straps()->model()->rowCount(), device()->data().strapNames.size(), kChainMs);
    };
    {
        Chain c;
        c.name = "soft-strap switch";
        c.slice = "pages";
        c.page = "links";
        c.faulted = "strap-toggle";
        c.kinds = QStringList { "strap-toggle", "strap-name", "strap-value" };
        c.step = "the soft-strap switch";
        c.outcome = "The device may have switched the strap: the table is read again when it answers.";
        c.refusedTitle = "LINKS";
        c.refusedText = "Operation Failed";
        c.faults = all;
        c.prepare = strapsShown;
        c.start = [this] {
            code("74");
            clickStrap(0);
        };
        c.succeeded = [this] {
            return sawSince(m_rowMark, "LINKS", "LINK MODIFY OK")
                && straps()->model()->rowCount() == device()->data().strapNames.size()
                && straps()->model()->index(0, 1).data().toBool() == device()->data().strapStates.value(0);
        };
        // The device switched after all: the table shows its state, read again once the answer came.
        c.afterLate = [this] {
            QTRY_VERIFY_WITH_TIMEOUT(straps()->model()->rowCount() == device()->data().strapNames.size()
                    && straps()->model()->index(0, 1).data().toBool() == device()->data().strapStates.value(0),
                kChainMs);
        };
        out << c;
    }
    {
        Chain c;
        c.name = "soft-strap upload";
        c.slice = "pages";
        c.page = "links";
        c.faulted = "strap-name";
        c.kinds = QStringList { "strap-name", "strap-value" };
        c.step = "the soft-strap names read";
        c.outcome = "The soft straps were not read; the table stays empty.";
        c.faults = reads;
        c.faults << Fault::Empty;
        c.start = [this] { button(straps(), "uploadButton")->click(); };
        c.succeeded = [this] { return straps()->model()->rowCount() == device()->data().strapNames.size(); };
        c.afterLate = [this] { QCOMPARE(straps()->model()->rowCount(), 0); };
        out << c;
        c.name = "soft-strap upload, values";
        c.faults = reads;
        c.faulted = "strap-value";
        c.step = "the soft-strap values read";
        out << c;
    }
    {
        Chain c;
        c.name = "output test";
        c.slice = "pages";
        c.page = "bo";
        c.faulted = "bo";
        c.kinds = QStringList { "bo" };
        c.step = "the binary-output test";
        c.outcome = "The device may have run the test: check the output before trying again.";
        c.refusedTitle = "BO TEST";
        c.refusedText = "Operation Failed";
        c.faults = all;
        c.start = [this] {
            code("74");
            m_window->findChild<BOControlWidget*>()->buttons().at(0)->click();
        };
        c.succeeded = [this] { return sawSince(m_rowMark, "BO TEST", "Operation Successful"); };
        out << c;
    }
    {
        Chain c;
        c.name = "report clear";
        c.slice = "pages";
        c.page = "report";
        c.faulted = "report-clear";
        c.kinds = QStringList { "report-clear" };
        c.step = "the clear of all reports";
        c.outcome = "The device may have cleared its reports: upload them to see what it holds.";
        c.refusedTitle = "CLR RPT";
        c.refusedText = "Clear Failed.";
        c.faults = all;
        c.start = [this] {
            code("31");
            m_answerer->enqueue(ModalDialogAnswerer::accept()); // "Do you want to clear ...?"
            button(m_window->findChild<ReportViewWidget*>(), "clearButton")->click();
        };
        c.succeeded = [this] { return sawSince(m_rowMark, "CLR RPT", "Clear Successful."); };
        out << c;
    }
    {
        Chain c;
        c.name = "binary-input names upload";
        c.slice = "names";
        c.page = "bi";
        c.faulted = "bi-name";
        c.kinds = QStringList { "language", "bi-name", "yx-name" };
        c.step = "the binary-input names read";
        c.outcome = "The names were not read; the table stays empty.";
        c.faults = reads;
        c.faults << Fault::Empty;
        c.prepare = [this] { inputs()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab); };
        c.start = [this] { button(inputs(), "uploadButton")->click(); };
        c.succeeded = [this] { return sawSince(m_rowMark, "Upload", "Upload successful"); };
        c.afterLate = [this] { QCOMPARE(inputs()->nameModel()->rowCount(), 0); };
        out << c;
    }
    {
        Chain c;
        c.name = "binary-input names download, check";
        c.slice = "names";
        c.page = "bi";
        c.faulted = "bi-name-check";
        c.kinds = QStringList { "language", "bi-name-check", "bi-name-execute", "language", "bi-name" };
        c.step = "the binary-input names write (check)";
        c.outcome = "The device may not have taken the new names: upload them to see what it holds.";
        c.refusedTitle = "Download";
        c.refusedText = "Download failed";
        c.faults = all;
        c.prepare = [this] {
            inputs()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
            if (inputs()->nameModel()->rowCount() > 0)
                return;
            button(inputs(), "uploadButton")->click();
            QTRY_VERIFY_WITH_TIMEOUT(inputs()->nameModel()->rowCount() > 0, kChainMs);
            settle();
        };
        c.start = [this] {
            code("74");
            button(inputs(), "downloadButton")->click();
        };
        c.succeeded = [this] {
            return sawSince(m_rowMark, "Download", "Download successful")
                && sawSince(m_rowMark, "Upload", "Upload successful");
        };
        out << c;
        c.name = "binary-input names download, execute";
        c.faulted = "bi-name-execute";
        c.step = "the binary-input names write (execute)";
        out << c;
    }

    // --- Settings -----------------------------------------------------------------------------
    auto uploaded = [this] {
        if (button(protection(), "Download")->isEnabled())
            return;
        button(protection(), "Upload")->click();
        QTRY_VERIFY_WITH_TIMEOUT(button(protection(), "Download")->isEnabled(), kChainMs);
        settle();
    };
    {
        Chain c;
        c.name = "settings upload, names";
        c.slice = "settings";
        c.page = "settings";
        c.faulted = "setting-name";
        c.kinds = QStringList { "group-select", "setting-name", "setting-unit", "setting-precision", "setting-range",
            "setting-value" };
        c.step = "the setting names read";
        c.outcome = "The settings were not read; the table stays empty.";
        c.faults = reads;
        c.start = [this] { button(protection(), "Upload")->click(); };
        c.succeeded = [this] {
            return sawSince(m_rowMark, "Upload", "Upload successful") && button(protection(), "Download")->isEnabled();
        };
        c.afterLate = [this] {
            QCOMPARE(protection()->settingsModel()->rowCount(), 0);
            QVERIFY(!button(protection(), "Download")->isEnabled());
        };
        out << c;
        c.name = "settings upload, values";
        c.faulted = "setting-value";
        c.step = "the setting values read";
        out << c;
        // A group none of whose settings has a unit: the empty answer moves the upload on.
        c.name = "settings upload, units";
        c.faulted = "setting-unit";
        c.step = "the setting units read";
        c.faults = { Fault::Lost, Fault::Empty };
        out << c;
    }
    {
        Chain c;
        c.name = "settings download, check";
        c.slice = "downloads";
        c.page = "settings";
        c.faulted = "setting-check";
        c.kinds = QStringList { "group-select", "setting-check", "setting-execute" };
        c.step = "the setting check";
        c.outcome = "Nothing was written; the edits stay in the table for another attempt.";
        c.refusedTitle = "Download";
        c.refusedText = "Download failed";
        c.faults = all;
        c.prepare = uploaded;
        c.start = [this] {
            code("74");
            m_answerer->enqueue(ModalDialogAnswerer::accept()); // group 0
            button(protection(), "Download")->click();
        };
        c.succeeded = [this] {
            return sawSince(m_rowMark, "Download", "Download successful")
                && sawSince(m_rowMark, "Upload", "Upload successful");
        };
        out << c;
        c.name = "settings download, execute";
        c.faulted = "setting-execute";
        c.step = "the setting execute";
        c.outcome = "The device may have taken the settings: upload them to see what it holds.";
        out << c;
    }
    {
        Chain c;
        c.name = "active group read";
        c.slice = "settings";
        c.page = "settings";
        c.faulted = "active-group";
        c.kinds = QStringList { "active-group" };
        c.step = "the active group read";
        c.outcome = "The active group was not read.";
        c.faults = reads;
        c.start = [this] { button(protection(), "Upload Active Group")->click(); };
        c.succeeded = [this] { return sawSince(m_rowMark, "Upload Active Group", "Upload Successful"); };
        out << c;
    }
    {
        Chain c;
        c.name = "active group switch";
        c.slice = "settings";
        c.page = "settings";
        c.faulted = "active-switch";
        c.kinds = QStringList { "active-switch" };
        c.step = "the active group switch";
        c.outcome = "The device may have switched the group: upload the active group to see which it uses.";
        c.refusedTitle = "Switch Active Group";
        c.refusedText = "Failed to switch the active group";
        c.faults = all;
        c.start = [this] {
            code("74");
            m_answerer->enqueue(ModalDialogAnswerer::accept()); // group 0
            button(protection(), "Switch Active Group")->click();
        };
        c.succeeded = [this] { return sawSince(m_rowMark, "Switch Active Group", "Switch active group successful"); };
        out << c;
    }

    // --- Report pages and the binary-input descriptions --------------------------------------------
    {
        Chain c;
        c.name = "report upload, page selection";
        c.slice = "device";
        c.page = "report";
        c.faulted = "report-page";
        c.kinds = QStringList { "report-page", "report" };
        c.step = "the report page selection";
        c.outcome = "The table is empty because no answer came, not because the device has no reports on this page.";
        c.faults = reads;
        c.start = [this] { button(m_window->findChild<ReportViewWidget*>(), "uploadButton")->click(); };
        c.succeeded = [this] {
            const int rows = m_window->findChild<ReportViewWidget*>()->model(Report::TripReport)->rowCount();
            return rows > 0 && rows == qMin(device()->data().reports[0].size(), int(ReportGroupModel::PageSize));
        };
        c.afterLate
            = [this] { QCOMPARE(m_window->findChild<ReportViewWidget*>()->model(Report::TripReport)->rowCount(), 0); };
        out << c;
        c.name = "report upload, report read";
        c.faulted = "report";
        c.step = "the report read";
        out << c;
    }
    {
        Chain c;
        c.name = "binary-input descriptions read";
        c.slice = "device";
        c.page = "bi";
        c.faulted = "yx-name";
        c.kinds = QStringList { "language", "bi-name", "yx-name" };
        c.step = "the binary-input descriptions read";
        c.outcome = "The binary-input states keep the names they had.";
        c.faults = reads;
        // The template load reads these names too: a lost link would meet the fault again.
        c.linkDropRow = false;
        c.prepare = [this] {
            inputs()->tabWidget()->setCurrentIndex(BIViewWidget::NameTab);
            G_digitalList.clear();
        };
        c.start = [this] { button(inputs(), "uploadButton")->click(); };
        c.succeeded = [this] {
            return sawSince(m_rowMark, "Upload", "Upload successful")
                && G_digitalList.size() == device()->data().binaryInputNames.size();
        };
        c.afterLate = [] { QVERIFY(G_digitalList.isEmpty()); };
        out << c;
    }

    // --- Reset and factory reset ------------------------------------------------------------------
    {
        Chain c;
        c.name = "reset";
        c.slice = "device";
        c.page = "report";
        c.faulted = "reset";
        c.kinds = QStringList { "reset" };
        c.step = "the reset";
        c.outcome = "The device may have reset: check that it runs before trying again.";
        c.refusedTitle = "Reset";
        c.refusedText = "Operation Failed";
        c.faults = all;
        // A reset the device takes restarts it and drops the link; the window reconnects. A reset whose
        // acknowledgement the dropped link lost says nothing of it on the next link (its own row).
        c.lateBringsBoxes = true;
        c.lostRestarts = true;
        c.prepare = [this] { waitForConfiguredDevice(); };
        c.start = [this] { action(*m_window, "Reset")->trigger(); };
        c.succeeded = [this] { return sawSince(m_rowMark, "Reset", "Reset operation successful"); };
        c.afterLate = [this] { waitForConfiguredDevice(); };
        out << c;
        c.name = "factory reset";
        c.faulted = "factory-reset";
        c.kinds = QStringList { "factory-reset" };
        c.step = "the factory reset";
        c.outcome = "The device may have restored its factory settings: read its settings to see what it holds.";
        c.refusedTitle = "Factory Reset";
        c.start = [this] {
            code("31"); // the second password
            action(*m_window, "Restore Factory Settings")->trigger();
        };
        c.succeeded = [this] { return sawSince(m_rowMark, "Factory Reset", "Factory Reset operation successful"); };
        out << c;
    }

    // --- The template load at connect -------------------------------------------------------------
    // Each of its reads lost or late; the load goes on and its notice names the read. The next
    // attempt is the Device menu's Read Configuration.
    const QList<QPair<const char*, const char*>> loadSteps
        = { { "protect-desc", "group 4 descriptions" }, { "alarm-desc", "group 5 descriptions" },
              { "protect-name", "protection names" }, { "protect-unit", "protection units" },
              { "yc-name", "analogue names" }, { "yc-factor", "analogue factors" }, { "yc-unit", "analogue units" },
              { "yx-name", "digital names" }, { "yk-name", "relay names" }, { "pulse-name", "pulse names" },
              { "pulse-factor", "pulse factors" }, { "pulse-unit", "pulse units" }, { "report-name", "report names" } };
    for (int i = 0; i < loadSteps.size(); ++i) {
        Chain c;
        c.name = QStringLiteral("template load, %1").arg(QLatin1String(loadSteps.at(i).second));
        c.slice = i < 7 ? "load" : "load2";
        c.page = "report";
        c.faulted = QLatin1String(loadSteps.at(i).first);
        c.kinds = QStringList { c.faulted };
        c.step = QLatin1String(loadSteps.at(i).second);
        c.notice = true;
        c.faults = { Fault::Lost, Fault::Late };
        c.linkDropRow = false; // the reconnect's load would meet the fault again
        // Late beyond the step's own wait: the replies behind it still come within theirs.
        c.lateMs = ReplyWait::ms(DeviceConfiguration::ReplyTimeoutMs) * 3 / 2;
        c.start = [this] {
            m_completeLoads = 0;
            action(*m_window, "Read Configuration")->trigger();
        };
        c.succeeded = [this] {
            return m_completeLoads > 0 && !stateIncomplete() && stateText().startsWith(QStringLiteral("🌐"));
        };
        out << c;
    }

    // --- Fault records --------------------------------------------------------------------------
    {
        Chain c;
        c.name = "fault-record upload, data";
        c.slice = "records";
        c.page = "dfr";
        c.faulted = "dfr-data";
        c.kinds = QStringList { "dfr-list", "dfr-select", "dfr-data" };
        c.step = "the disturbance data request";
        c.outcome = "The fault record was not saved.";
        c.faults = reads;
        c.start = [this] { chooseRecord(0); };
        c.succeeded = [this] { return m_saved > 0; };
        c.afterLate = [this] { QCOMPARE(QDir(m_waveFolder->path()).entryList(QDir::Files).size(), 0); };
        out << c;
        c.name = "fault-record upload, channel";
        c.faulted = "dfr-channel";
        c.step = "the channel values read";
        out << c;
    }
    return out;
}

void TestChainFaults::initTestCase()
{
    qRegisterMetaType<Fault>();
    ReplyWait::setScaleForTesting(kWaitScale);
    m_folder.reset(new TestAppFolder);
    m_waveFolder.reset(new QTemporaryDir);
    useProgramLook();
    QVERIFY2(QFile::exists(QCoreApplication::applicationDirPath() + "/xlsx/SIM-R1/SIM-R1_V1.00_English.xlsx"),
        "the simulated device's template workbook is missing");
    connectAndLoad();
}

void TestChainFaults::cleanupTestCase()
{
    m_answerer.reset();
    m_window.reset();
    m_device.reset();
}

void TestChainFaults::connectAndLoad()
{
    QVERIFY(showEnglishWindow(m_window, QSize(1280, 800)));
    // No row faults the identification, yet every link (each reset's and each dropped link's) waits
    // for it. The simulated device answers in this thread: a busy machine that stalls it for a second
    // would hold the device's answer past a shortened wait, which a device of its own would have
    // sent in time. The identification keeps the wait of use; a passing run never waits it out.
    auto* controller = m_window->findChild<ConnectionController*>();
    QVERIFY(controller);
    controller->setIdentificationTimeoutForTesting(qRound(ConnectionController::IdentificationTimeoutMs / kWaitScale));
    SimDeviceData data = simDefaultDevice();
    // Short recordings: each row uploads one whole.
    for (SimFaultRecord& r : data.faultRecords) {
        for (SimAnalogChannel& ch : r.analog)
            ch.samples = ch.samples.mid(0, 40);
        r.changes.clear();
    }
    m_device.reset(new SimDeviceHost(data));
    device()->knobs().restartDelayMs = 300;
    connect(device(), &SimDevice::requestReceived, this, [this](const QString& kind, const QByteArray& request) {
        m_requests.append({ kind, request });
    });
    records()->setWaveFileFolder(m_waveFolder->path());
    connect(records(), &DFRViewWidget::recordingSaved, this, [this] { ++m_saved; });
    DeviceConfiguration* configuration = deviceConfiguration(*m_window);
    connect(configuration, &DeviceConfiguration::deviceConfigurationReady, this, [this, configuration] {
        ++m_loads;
        if (configuration->missingReads().isEmpty())
            ++m_completeLoads;
    });

    m_answerer.reset(new ModalDialogAnswerer);
    // Boxes are closed as they come, except the question whether to reconnect, which is taken; the
    // code dialogs, the group dialog and the questions a chain asks are answered by what it queued.
    m_answerer->setDefaultAction([this](QWidget* w) {
        auto* box = qobject_cast<AutoCloseDialog*>(w);
        if (!box)
            return;
        if (box->windowTitle() == NoAnswer::title() && !m_shot) {
            // The first "no answer" box of the slice, as the window shows it.
            m_shot = true;
            screenshot(box, QStringLiteral("chainfaults_%1_%2_noanswer").arg(kSerial ? "serial" : "tcp", slice()));
        }
        if (box->windowTitle() == QLatin1String("Disconnected"))
            box->accept();
        else
            box->reject();
    });

    QString error;
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    if (kSerial) {
        QVERIFY2(m_device->openSerial(QString(), 38400, &error), qPrintable(error));
        connectOverSerial(*m_window, m_device->serialPath(), 38400);
    } else {
        QVERIFY2(
            m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), &error), qPrintable(error));
        connectOverEthernet(*m_window, kDeviceAddress);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QVERIFY(ready.count() > 0 || ready.wait(kLoadMs));
}

void TestChainFaults::reconnect(int loads)
{
    // The reconnect question was taken: the window calls the device back and loads it again. Told
    // by the load that ends, counted from before the attempt: on a busy machine the link may be gone
    // and back before this looks.
    QTRY_VERIFY_WITH_TIMEOUT(m_loads > loads && m_window->isConnected(), kConnectMs + kLoadMs);
    settle();
}

void TestChainFaults::showPage(const QString& id)
{
    QToolButton* nav = navigationButton(*m_window, id);
    QVERIFY2(nav, qPrintable(id));
    nav->click();
}

bool TestChainFaults::sawSince(int mark, const QString& title, const QString& text) const
{
    const auto& seen = m_answerer->seen();
    for (int i = mark; i < seen.size(); ++i) {
        if (seen.at(i).title == title && seen.at(i).labels.join(' ').contains(text))
            return true;
    }
    return false;
}

QString TestChainFaults::seenSince(int mark) const
{
    QStringList out;
    const auto& seen = m_answerer->seen();
    for (int i = mark; i < seen.size(); ++i)
        out << QStringLiteral("[%1] %2").arg(seen.at(i).title, seen.at(i).labels.join(' '));
    return out.join(QStringLiteral("; "));
}

QStringList TestChainFaults::writesSince(int mark) const
{
    QStringList out;
    for (int i = mark; i < m_requests.size(); ++i) {
        if (kWriteKinds.contains(m_requests.at(i).first))
            out << m_requests.at(i).first;
    }
    return out;
}

void TestChainFaults::clearKnobs()
{
    SimKnobs& k = device()->knobs();
    k.drop.clear();
    k.delayMs.clear();
    k.refuse.clear();
    k.disconnectAfter.clear();
    k.empty.clear();
}

void TestChainFaults::settle()
{
    // Whatever the last step started (an upload after a write) has ended and its box is closed.
    // The popup is made at the first loading display: none yet, none shown.
    const auto loadingShown = [this] {
        auto* loading = m_window->findChild<LoadingDialog*>();
        return loading && loading->isVisible();
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        !loadingShown() && m_window->isEnabled() && !QApplication::activeModalWidget() && m_answerer->pending() == 0,
        kChainMs);
    QTest::qWait(100);
    QTRY_VERIFY_WITH_TIMEOUT(!loadingShown() && !QApplication::activeModalWidget(), kChainMs);
}

void TestChainFaults::row_data()
{
    QTest::addColumn<int>("chain");
    QTest::addColumn<Fault>("fault");
    const QList<Chain> all = chains();
    const QString slice = ::slice();
    for (int i = 0; i < all.size(); ++i) {
        const Chain& c = all.at(i);
        QList<Fault> faults = c.faults;
        // A serial line does not drop; over Ethernet the dropped link has slices of its own.
        if (slice.startsWith(QLatin1String("linkdrop-"))) {
            if (kSerial || !c.linkDropRow
                || (c.slice == QLatin1String("pages")) != (slice == QLatin1String("linkdrop-pages")))
                continue;
            faults = { Fault::LinkDropped };
        } else if (c.slice != slice) {
            continue;
        }
        for (Fault f : faults) {
            if (f == Fault::Refused && c.refusedTitle.isEmpty())
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(c.name, faultName(f)))) << i << f;
        }
    }
}

void TestChainFaults::row()
{
    QFETCH(int, chain);
    QFETCH(Fault, fault);
    const Chain c = chains().at(chain);
    if (m_rowPage != c.page) {
        showPage(c.page);
        m_rowPage = c.page;
    }
    settle();
    if (c.prepare)
        c.prepare();
    settle();

    // The attempt with the fault.
    SimKnobs& k = device()->knobs();
    const int lateMs = c.lateMs > 0 ? c.lateMs : waitMs() + 1000;
    switch (fault) {
    case Fault::Lost:
        k.drop << c.faulted;
        break;
    case Fault::Late:
        k.delayMs.insert(c.faulted, lateMs);
        break;
    case Fault::LateWithin:
        k.delayMs.insert(c.faulted, waitMs() / 3);
        break;
    case Fault::LinkDropped:
        k.drop << c.faulted;
        k.disconnectAfter << c.faulted;
        break;
    case Fault::Refused:
        k.refuse << c.faulted;
        break;
    case Fault::Empty:
        k.empty << c.faulted;
        break;
    }
    m_rowMark = m_answerer->seen().size();
    const int requestMark = m_requests.size();
    m_saved = 0;
    const int loads = m_loads;
    QElapsedTimer clock;
    clock.start();
    QSignalSpy restarts(device(), &SimDevice::restartStarted);
    c.start();

    const QString noAnswer = NoAnswer::text(c.step, ReplyWait::seconds()) + QLatin1Char('\n') + c.outcome;
    const bool lostWithItsLink = fault == Fault::LinkDropped || (fault == Fault::Lost && c.lostRestarts && !kSerial);
    switch (lostWithItsLink ? Fault::LinkDropped : fault) {
    case Fault::Lost:
    case Fault::Late:
        if (c.notice) {
            // The load's notice names the read and where its tables come from; the status bar does
            // not show the configuration as complete.
            QTRY_VERIFY2_WITH_TIMEOUT(sawSince(m_rowMark, ConfigurationNotice::title(), c.step + "."),
                qPrintable(seenSince(m_rowMark)), kChainMs);
            QVERIFY2(sawSince(m_rowMark, ConfigurationNotice::title(), ConfigurationNotice::text({ c.step })),
                qPrintable(seenSince(m_rowMark)));
            QVERIFY2(stateIncomplete(), qPrintable(stateText()));
            QVERIFY2(!sawSince(m_rowMark, "No answer", QString()), qPrintable(seenSince(m_rowMark)));
            break;
        }
        QTRY_VERIFY2_WITH_TIMEOUT(
            sawSince(m_rowMark, "No answer", noAnswer), qPrintable(seenSince(m_rowMark)), kChainMs);
        break;
    case Fault::LateWithin:
    case Fault::Empty:
        QTRY_VERIFY2_WITH_TIMEOUT(c.succeeded(), qPrintable(seenSince(m_rowMark)), kChainMs);
        QVERIFY2(!sawSince(m_rowMark, "No answer", QString()), qPrintable(seenSince(m_rowMark)));
        break;
    case Fault::Refused:
        QTRY_VERIFY2_WITH_TIMEOUT(
            sawSince(m_rowMark, c.refusedTitle, c.refusedText), qPrintable(seenSince(m_rowMark)), kChainMs);
        break;
    case Fault::LinkDropped:
        QTRY_VERIFY2_WITH_TIMEOUT(sawSince(m_rowMark, "Disconnected", "The device is not connected."),
            qPrintable(seenSince(m_rowMark)), kChainMs);
        reconnect(loads);
        // The page said nothing of a reply the lost link could never bring.
        QVERIFY2(!sawSince(m_rowMark, "No answer", QString()), qPrintable(seenSince(m_rowMark)));
        break;
    }
    // Ready for the next attempt: no busy display, the window usable.
    settle();
    if (fault == Fault::Late) {
        // The late reply comes and goes: it starts nothing but what the chain says.
        const qint64 rest = lateMs + 400 - clock.elapsed();
        if (rest > 0)
            QTest::qWait(int(rest));
        // On a busy machine the late reply can go out later still; a request the device acts on
        // restarts it as that reply goes, and the next attempt waits for the restart to end.
        if (c.lostRestarts)
            QTRY_VERIFY_WITH_TIMEOUT(restarts.count() > 0, kChainMs);
        settle();
        const int boxes = m_answerer->seen().size();
        if (c.afterLate)
            c.afterLate();
        settle();
        if (c.faulted != QLatin1String("strap-toggle") && !c.lateBringsBoxes)
            QCOMPARE(m_answerer->seen().size(), boxes);
    }
    if (fault == Fault::Lost || fault == Fault::Late || fault == Fault::LinkDropped)
        QVERIFY2(!c.succeeded() || c.faulted == QLatin1String("strap-toggle"), "the failed attempt looks successful");
    if (c.slice == QLatin1String("records") && fault != Fault::LateWithin && fault != Fault::Empty)
        QCOMPARE(QDir(m_waveFolder->path()).entryList(QDir::Files), QStringList());

    // The writes of the faulted attempt: those before the faulted request and the faulted one.
    QStringList expected;
    const int faultedAt = c.kinds.indexOf(c.faulted);
    for (int i = 0; i < c.kinds.size(); ++i) {
        const bool sent = fault == Fault::LateWithin || fault == Fault::Empty || i <= faultedAt;
        if (sent && kWriteKinds.contains(c.kinds.at(i)))
            expected << c.kinds.at(i);
    }
    QCOMPARE(writesSince(requestMark), expected);

    // The next attempt, the device well again, succeeds.
    clearKnobs();
    if (c.prepare)
        c.prepare();
    settle();
    m_rowMark = m_answerer->seen().size();
    const int retryMark = m_requests.size();
    m_saved = 0;
    c.start();
    QTRY_VERIFY2_WITH_TIMEOUT(c.succeeded(), qPrintable(seenSince(m_rowMark)), kChainMs);
    settle();
    QVERIFY2(!sawSince(m_rowMark, "No answer", QString()), qPrintable(seenSince(m_rowMark)));
    if (c.notice)
        QVERIFY2(!sawSince(m_rowMark, ConfigurationNotice::title(), QString()), qPrintable(seenSince(m_rowMark)));
    QStringList all;
    for (const QString& kind : c.kinds) {
        if (kWriteKinds.contains(kind))
            all << kind;
    }
    QCOMPARE(writesSince(retryMark), all);
    if (c.slice == QLatin1String("records"))
        QTRY_COMPARE(QDir(m_waveFolder->path()).entryList({ "*.cfg" }, QDir::Files).size(), 1);
    for (const QString& f : QDir(m_waveFolder->path()).entryList(QDir::Files))
        QFile::remove(m_waveFolder->filePath(f));
}

QTEST_MAIN(TestChainFaults)
#include "tst_chainfaults.moc"
