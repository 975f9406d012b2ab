// The upgrade window's state machine and file information, driven without a device: a stand-in
// link, replies handed to its receive slot, and what the window shows and logs.
#include "appgui/startup.h"
#include "link/connectioninterface.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "support/srecfixture.h"
#include "support/testappfolder.h"
#include "tools/deviceupgradewidget.h"
#include "widgets/connectionwidget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTranslator>
#include <QtTest>

namespace {
class IdleLink : public ConnectionInterface
{
public:
    void sendData(const QByteArray&) override { }
};

QByteArray ack(int target, int command)
{
    return QByteArray() + char(target) + char(command) + "YES";
}
} // namespace

class TestDeviceUpgradeWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileSizeTexts_data();
    void fileSizeTexts();
    void serialPacketsOfTwoThenEighty();
    void tcpPacketsOfTwenty();
    void wrongRepliesByState();
    void closingDuringADownload();
    void closingWhileConnectingEndsTheCountdown();
    void logFollowsNewLinesAcrossReconnects();
    void logKeepsItsHeightAfterTheBurn_data();
    void logKeepsItsHeightAfterTheBurn();

private:
    QString writeFile(const QString& name, const QStringList& lines);
    bool enabled(const char* name) const { return m_widget->findChild<QPushButton*>(name)->isEnabled(); }
    int bar() const { return m_widget->findChild<QProgressBar*>("progressBar")->value(); }
    QString log() const
    {
        m_widget->flushLog();
        return m_widget->findChild<QPlainTextEdit*>("logEdit")->toPlainText();
    }
    // Connects the stand-in link as a serial (or TCP) link for target 0xFD.
    void connectLink(bool tcp);

    TestAppFolder m_folder;
    QScopedPointer<DeviceUpgradeWidget> m_widget;
    IdleLink m_link;
};

void TestDeviceUpgradeWidget::init()
{
    m_widget.reset(new DeviceUpgradeWidget);
}

void TestDeviceUpgradeWidget::cleanup()
{
    m_widget.reset();
}

QString TestDeviceUpgradeWidget::writeFile(const QString& name, const QStringList& lines)
{
    const QString path = m_folder.filePath(name);
    SrecFixture::write(path, lines);
    return path;
}

void TestDeviceUpgradeWidget::connectLink(bool tcp)
{
    m_widget->onConnected(tcp ? ConnectionType::Tcp : ConnectionType::Serial, "link", &m_link);
}

void TestDeviceUpgradeWidget::fileSizeTexts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("1023") << 1023 << "1023 bytes";
    QTest::newRow("1024") << 1024 << "1.00 KB";
    QTest::newRow("1536") << 1536 << "1.50 KB";
    QTest::newRow("1048576") << 1048576 << "1.00 MB";
}

void TestDeviceUpgradeWidget::fileSizeTexts()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    // One record, padded with blank lines (which the file may hold) to the size wanted.
    const QByteArray record = SrecFixture::record(0, QByteArray::fromHex("0000484452")).toLatin1() + '\n';
    const QString path = m_folder.filePath(QStringLiteral("size-%1.srec").arg(size));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(record + QByteArray(size - record.size(), '\n'));
    file.close();
    QVERIFY(m_widget->chooseFile(path));
    QCOMPARE(m_widget->findChild<QLineEdit*>("filePathEdit")->text(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(m_widget->findChild<QLineEdit*>("fileSizeEdit")->text(), text);
    QCOMPARE(m_widget->lines().size(), 1);
}

void TestDeviceUpgradeWidget::serialPacketsOfTwoThenEighty()
{
    QVERIFY(m_widget->chooseFile(writeFile("five.srec", SrecFixture::lines(5))));
    QVERIFY(!enabled("downloadButton"));
    connectLink(false);
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Connected));
    QVERIFY(enabled("downloadButton") && enabled("connectionTestButton") && !enabled("burnButton"));

    m_widget->findChild<QPushButton*>("downloadButton")->click();
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Downloading));
    QCOMPARE(bar(), 40);
    QVERIFY(log().contains("Sent (1-2):\nFD E2\n"));
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE2));
    QCOMPARE(bar(), 100);
    QVERIFY(log().contains("Sent (3-5):\nFD E2\n"));
    // A reply of six bytes whose first five are the acknowledgement counts.
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE2) + '\0');
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Downloaded));
    QVERIFY(log().contains("Sending end-of-transmission flag:\nFD E3 00 05 00 7D"));
    QVERIFY(enabled("burnButton") && enabled("connectionTestButton") && !enabled("selectFileButton"));
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE3));
    QVERIFY(log().contains("Download completed!"));
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Downloaded));

    m_widget->findChild<QPushButton*>("burnButton")->click();
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Burning));
    QVERIFY(!enabled("burnButton") && !enabled("downloadButton") && !enabled("connectionTestButton"));
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE4));
    QVERIFY(log().contains("Start programming!"));
}

void TestDeviceUpgradeWidget::tcpPacketsOfTwenty()
{
    QVERIFY(m_widget->chooseFile(writeFile("fortyfive.srec", SrecFixture::lines(45))));
    connectLink(true);
    QList<int> bars;
    m_widget->onDownloadClicked();
    bars << bar();
    for (int i = 0; i < 2; ++i) {
        m_widget->onDataRecv("TCP", ack(0xFD, 0xE2));
        bars << bar();
    }
    QCOMPARE(bars, QList<int>({ 44, 88, 100 }));
    QVERIFY(log().contains("Sent (41-45):"));
    m_widget->onDataRecv("TCP", ack(0xFD, 0xE2));
    QVERIFY(log().contains("FD E3 00 2D"));
}

void TestDeviceUpgradeWidget::wrongRepliesByState()
{
    QVERIFY(m_widget->chooseFile(writeFile("ten.srec", SrecFixture::lines(10))));
    connectLink(false);
    m_widget->onDataRecv("p", ack(0xFD, 0xE1));
    QVERIFY(log().contains("Device is online!"));

    m_widget->onDownloadClicked();
    // Four bytes of an acknowledgement are none; nor is a refusal.
    m_widget->onDataRecv("p", ack(0xFD, 0xE2).left(4));
    m_widget->onDataRecv("p", QByteArray::fromHex("FDE24E4F00"));
    QCOMPARE(log().count("Invalid response!"), 2);
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Downloading));
    for (int i = 0; i < 2; ++i)
        m_widget->onDataRecv("p", ack(0xFD, 0xE2));
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Downloaded));
    // In Downloaded anything but the E3 acknowledgement returns to Connected.
    m_widget->onDataRecv("p", ack(0xFD, 0xE1));
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Connected));
    QVERIFY(enabled("downloadButton") && !enabled("burnButton"));
}

void TestDeviceUpgradeWidget::closingDuringADownload()
{
    QVERIFY(m_widget->chooseFile(writeFile("twenty.srec", SrecFixture::lines(200))));
    connectLink(false);
    m_widget->show();
    m_widget->onDownloadClicked();
    ModalDialogAnswerer answerer;
    QSignalSpy finished(m_widget.data(), &DeviceUpgradeWidget::upgradeFinished);
    m_widget->close();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_widget->upgradeState(), int(DeviceUpgradeWidget::Idle));
    QCOMPARE(bar(), 0);
    QVERIFY(log().isEmpty());
    // The link's end reaches the window after the close: no message.
    m_widget->onDisconnected();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(m_widget->lines().size(), 200); // the file stays for the next opening
    QVERIFY(enabled("selectFileButton"));
}

void TestDeviceUpgradeWidget::closingWhileConnectingEndsTheCountdown()
{
    // Closed while the panel waits for the device to call back: the next opening offers Connect
    // again rather than the rest of the old countdown.
    auto* panel = m_widget->findChild<ConnectionWidget*>();
    QVERIFY(panel);
    m_widget->show();
    panel->onStartConnecting();
    QVERIFY(panel->isConnecting());
    m_widget->close();
    QVERIFY(!panel->isConnecting());
    m_widget->show();
    const auto* connect = panel->findChild<QPushButton*>("connectButton");
    QVERIFY(connect);
    QCOMPARE(connect->text(), QString("Connect"));
}

void TestDeviceUpgradeWidget::logFollowsNewLinesAcrossReconnects()
{
    auto* pane = m_widget->findChild<QPlainTextEdit*>("logEdit");
    QScrollBar* bar = pane->verticalScrollBar();
    const auto lastLineInView = [pane] {
        const QTextBlock last = pane->document()->lastBlock();
        const QRect lastLine = pane->cursorRect(QTextCursor(last));
        return pane->viewport()->rect().contains(lastLine);
    };
    const auto talk = [this](int replies) {
        for (int i = 0; i < replies; ++i)
            m_widget->onDataRecv("link", ack(0xFD, 0xE1));
        m_widget->flushLog();
        QCoreApplication::processEvents();
    };
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
    connectLink(false);
    talk(40);
    QVERIFY(bar->maximum() > 0);
    QVERIFY(lastLineInView());

    // The link drops and comes back: the connection panel shows and hides again, the window and
    // its log pane change size, and lines come in while the window is hidden.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    m_widget->onDisconnected();
    QCOMPARE(answerer.seen().size(), 1);
    connectLink(false);
    talk(5);
    QVERIFY(lastLineInView());
    m_widget->hide();
    talk(5);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
    m_widget->resize(m_widget->width(), m_widget->height() + 120);
    QCoreApplication::processEvents();
    m_widget->resize(m_widget->width(), m_widget->minimumHeight());
    QCoreApplication::processEvents();
    talk(3);
    QVERIFY(lastLineInView());
    QVERIFY(pane->toPlainText().endsWith("Device is online!"));

    // Scrolled up by the user, the pane stays where they are; back at the end, it follows again.
    bar->setValue(0);
    talk(3);
    QCOMPARE(bar->value(), 0);
    bar->setValue(bar->maximum());
    talk(3);
    QVERIFY(lastLineInView());
}

void TestDeviceUpgradeWidget::logKeepsItsHeightAfterTheBurn_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("en_11") << "English" << 11;
    QTest::newRow("en_20") << "English" << 20;
    QTest::newRow("ru_20") << "Russian" << 20;
}

// The burn's last lines are in view as they come, also where the window is shorter than what it
// holds (a large font: the page scrolls) and never larger than the screen. After the burn the
// device restarts and the link drops: the connection panel comes back and the window grows for it
// as far as the screen lets it, so that the log shows as much as on opening.
void TestDeviceUpgradeWidget::logKeepsItsHeightAfterTheBurn()
{
    QFETCH(QString, language);
    QFETCH(int, fontSize);
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(*qApp, appTranslator, qtTranslator, language);
    const QFont oldFont = qApp->font();
    // In the program's look: its style sheet sets the sizes of the panel's rows and buttons.
    QVERIFY(Startup::applyStyleSheet(*qApp));
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), fontSize));
    const auto restore = qScopeGuard([&] {
        qApp->setStyleSheet(QString());
        qApp->setFont(oldFont);
        QCoreApplication::removeTranslator(&appTranslator);
        QCoreApplication::removeTranslator(&qtTranslator);
    });
    const auto said = [](const char* text) { return QCoreApplication::translate("DeviceUpgradeWidget", text); };
    m_widget.reset(new DeviceUpgradeWidget);
    auto* pane = m_widget->findChild<QPlainTextEdit*>("logEdit");
    auto* page = m_widget->findChild<QScrollArea*>("windowScrollArea");
    QVERIFY(page);
    const auto shownHeight = [pane] { return pane->visibleRegion().boundingRect().height(); };
    // Where the newest line stands, and whether the log pane and the page both show it whole.
    const auto lastLineFault = [pane, page]() -> QString {
        const QRect line = pane->cursorRect(QTextCursor(pane->document()->lastBlock()));
        const QRect onPage(pane->viewport()->mapTo(page->viewport(), line.topLeft()), line.size());
        // Its beginning too, where a long translation scrolls the page sideways.
        const auto within = [](const QRect& r, const QWidget* viewport) {
            return r.left() >= 0 && r.top() >= 0 && r.bottom() < viewport->height();
        };
        if (!within(line, pane->viewport()) || !within(onPage, page->viewport()))
            return QStringLiteral("the last line at %1,%2..%3 of the pane's %4 x %5, %6,%7..%8 of the page's %9 x %10")
                .arg(line.left())
                .arg(line.top())
                .arg(line.bottom())
                .arg(pane->viewport()->width())
                .arg(pane->viewport()->height())
                .arg(onPage.left())
                .arg(onPage.top())
                .arg(onPage.bottom())
                .arg(page->viewport()->width())
                .arg(page->viewport()->height());
        return QString();
    };
    const auto onScreen = [this] {
        const QRect screen = m_widget->screen()->availableGeometry();
        return screen.contains(m_widget->frameGeometry());
    };
    QVERIFY(m_widget->chooseFile(writeFile("two.srec", SrecFixture::lines(2))));
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.data()));
    // As much of it as the window shows on opening, with the connection panel above it.
    const int opened = shownHeight();
    // At a large font on the small offscreen screen the log may start below what the page shows.
    QVERIFY(opened > 0 || fontSize > Startup::kDefaultFontSize);
    connectLink(false);
    // As on a screen shorter than what the window holds (as 1366 x 768 is at font 20 where the
    // log has grown): the window no taller than that, the page scrolls.
    QCoreApplication::processEvents();
    m_widget->setMaximumHeight(m_widget->height() * 3 / 4);
    QCoreApplication::processEvents();
    QVERIFY(page->verticalScrollBar()->maximum() > 0);
    m_widget->findChild<QPushButton*>("downloadButton")->click();
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE2));
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE3));
    QVERIFY(log().endsWith(said("Download completed!")));
    QCoreApplication::processEvents();
    QString fault = lastLineFault();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    m_widget->findChild<QPushButton*>("burnButton")->click();
    m_widget->onDataRecv("/dev/ttyUSB0", ack(0xFD, 0xE4));
    QVERIFY(log().endsWith(said("Start programming!")));
    QCoreApplication::processEvents();
    fault = lastLineFault();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY2(onScreen(), qPrintable(QStringLiteral("%1 x %2").arg(m_widget->width()).arg(m_widget->height())));
    FitCheck::screenshot(
        m_widget.data(), QStringLiteral("deviceupgrade_burnt_%1").arg(QString::fromLatin1(QTest::currentDataTag())));

    m_widget->setMaximumHeight(QWIDGETSIZE_MAX);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    m_widget->onDisconnected();
    QCOMPARE(answerer.seen().size(), 1);
    QCoreApplication::processEvents();
    QVERIFY2(shownHeight() >= opened, qPrintable(QString("%1 of %2").arg(shownHeight()).arg(opened)));
    QVERIFY(onScreen());
}

QTEST_MAIN(TestDeviceUpgradeWidget)
#include "tst_deviceupgradewidget.moc"
