// Renders the maintenance tools offscreen in each interface language into
// <build>/screenshots/<name>_<en|zh|ru>.png, for people to look at: the upgrade window during a
// download, the traffic log with marked item starts, the ASDU parser with a result, the log viewer
// and the label maker. Asserts only that each rendered.
#include "appgui/startup.h"
#include "link/connectioninterface.h"
#include "support/screenshots.h"
#include "support/srecfixture.h"
#include "support/testappfolder.h"
#include "tools/deviceupgradewidget.h"
#include "tools/iec103asduwidget.h"
#include "tools/labelmakerdialog.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {
// Stands in for a serial link: the window only writes through its registry, which knows no such id.
class IdleLink : public ConnectionInterface
{
public:
    // Discards the bytes and answers nothing, so whatever the download is to receive must be
    // handed to the window by the test itself.
    void sendData(const QByteArray&) override { }
};
} // namespace

// Each language is a data row of render(), which builds the windows one after another in scopes of
// their own, so that one is destroyed before the next is built.
class TestToolScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();

private:
    void shoot(QWidget* widget, const QString& name);

    TestAppFolder m_folder;
    Screenshots m_shots;
};

void TestToolScreenshots::initTestCase()
{
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
}

void TestToolScreenshots::render_data()
{
    Screenshots::addLanguages();
}

// A failed check returns from this helper only: the row is marked failed, but render() goes on and
// the remaining windows still get their pictures.
void TestToolScreenshots::shoot(QWidget* widget, const QString& name)
{
    QVERIFY2(!m_shots.shoot(widget, name).isEmpty(), qPrintable(name));
}

void TestToolScreenshots::render()
{
    QFETCH(QString, language);
    m_shots.useLanguage(language);

    {
        DeviceUpgradeWidget upgrade;
        const QString srec = m_folder.filePath("firmware.srec");
        QVERIFY(SrecFixture::write(srec, SrecFixture::lines(500)));
        QVERIFY(upgrade.chooseFile(srec));
        IdleLink link;
        upgrade.onConnected(ConnectionType::Serial, "Serial-/dev/ttyUSB0", &link);
        upgrade.onDownloadClicked();
        for (int i = 0; i < 3; ++i)
            upgrade.onDataRecv("/dev/ttyUSB0", QByteArray::fromHex("FDE2594553"));
        upgrade.flushLog();
        shoot(&upgrade, "deviceupgrade_downloading");
    }
    {
        LogWidget log;
        log.setWindowTitle("TCP Messages");
        log.appendMessage(QByteArray::fromHex("15812A01FEF1040101030000"), true, {});
        const QByteArray reply = QByteArray::fromHex("0A812A01FEF10402010201030101050102010302012C01");
        // The list holds byte offsets counted from 0. The reply has 23 bytes: 8 in front, the
        // first item at 8 to 14 and the second at 15 to 22. Change the offsets along with the
        // bytes.
        log.appendMessage(reply, false, { 8, 15 });
        log.resize(760, 300);
        shoot(&log, "trafficlog");
    }
    {
        Iec103AsduWidget parser;
        // The same 23 bytes as the traffic log's reply, so the two pictures show one message raw
        // and parsed.
        parser.onDataChanged(QByteArray::fromHex("0A812A01FEF10402010201030101050102010302012C01"));
        parser.resize(900, 300);
        shoot(&parser, "asduparser");
    }
    {
        const QString path = m_folder.filePath("app.log");
        QFile file(path);
        // The folder outlives the rows, so the next language meets this file again: it is
        // replaced, not added to.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[2026-12-16 10:00:00.000] [Info] [Thread:0x1] Server listening on port 1048\n"
                   "[2026-12-16 10:00:01.000] [Warning] [Thread:0x1] No such connection: TCP-12\n"
                   "[2026-12-16 10:00:02.000] [Debug] [Thread:0x1] 3 warnings in the template, all handled\n");
        // QFile buffers what is written. Without closing it first, the viewer could open a file
        // that is still empty.
        file.close();
        LogViewerWidget viewer;
        viewer.openLogFile(path);
        viewer.resize(760, 240);
        shoot(&viewer, "logviewer");
    }
    {
        LabelMakerDialog labels(nullptr);
        // The inputs are found by object name, and findChild gives null for an unknown one, so
        // renaming them in the dialog makes this crash.
        labels.findChild<QComboBox*>("templateCombo")->setCurrentText("L2");
        labels.findChild<QLineEdit*>("labelEdit1")->setText("TORV-R1");
        labels.findChild<QLineEdit*>("labelEdit2")->setText("SN 2026-0001");
        shoot(&labels, "labelmaker");
    }
}

// Widgets need the QApplication that this macro makes; the guiless one makes only a
// QCoreApplication.
QTEST_MAIN(TestToolScreenshots)
#include "tst_toolscreenshots.moc"
