#include "support/windowwatch.h"
#include "widgets/autoclosedialog.h"
#include "widgets/passworddialog.h"
#include "widgets/savefiledialog.h"
#include "widgets/screenfit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using DialogFactory = std::function<QDialog*(QWidget* window)>;
Q_DECLARE_METATYPE(DialogFactory)

// On an X server with a window manager (tests/x11-run.sh), which places a window where its program
// asks: each kind of dialog opens centred over the window it belongs to, framed inside the screen.
// A picture of the screen with each goes to <build>/screenshots/placement_<dialog>.png.
class TestDialogPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void opensCentredOverItsWindow_data();
    void opensCentredOverItsWindow();
    void opensCentredAgainAfterTheWindowMoved();
    void dialogPlacedByItsCodeStaysThere();
    void watchTellsADialogOffItsWindow();
    void dialogOpenedBeforeItsWindowIsFramedEndsCentred();
    void dialogSizedLaterIsCentredAgain();

private:
    static bool framed(const QWidget* window);
    static QPoint onScreen(const QWidget* window);
    void checkCentred(QDialog* dialog, const QString& shot);

    QMainWindow m_window;
    ScreenFit m_fit;
    // And every window the test shows, as it settles.
    WindowWatch m_watch;
};

// Where the X server has the window's own area: what the user sees, whatever Qt asked for.
QPoint TestDialogPlacement::onScreen(const QWidget* window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window->winId()) });
    if (!xwininfo.waitForFinished(5000))
        return QPoint(-1, -1);
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    return QPoint(x.match(out).captured(1).toInt(), y.match(out).captured(1).toInt());
}

bool TestDialogPlacement::framed(const QWidget* window)
{
    return window->isVisible() && window->frameGeometry() != window->geometry();
}

void TestDialogPlacement::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (tests/x11-run.sh)");
    m_watch.allowPlaced(QStringLiteral("withoutParent"));
    m_watch.allowPlaced(QStringLiteral("placedByItsCode"));
    m_window.setWindowTitle(QStringLiteral("TORV"));
    m_window.setCentralWidget(new QLabel(QStringLiteral("main window")));
    // Away from the screen's centre, so that centred over the window is not centred on the screen.
    m_window.setGeometry(420, 200, 900, 520);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    QTRY_VERIFY(framed(&m_window));
}

void TestDialogPlacement::cleanup()
{
    const QStringList faults = m_watch.takeFaults();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDialogPlacement::checkCentred(QDialog* dialog, const QString& shot)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Qt now and then misses the frame's extents of a window (the window manager did frame it): the
    // main window's frame then stands in for the dialog's.
    const bool dialogFramed = QTest::qWaitFor([dialog] { return framed(dialog); }, 3000);
    Q_UNUSED(dialogFramed)
    const QMargins mainFrame(m_window.geometry().left() - m_window.frameGeometry().left(),
        m_window.geometry().top() - m_window.frameGeometry().top(),
        m_window.frameGeometry().right() - m_window.geometry().right(),
        m_window.frameGeometry().bottom() - m_window.geometry().bottom());
    const auto frameOf = [dialog, mainFrame] {
        return framed(dialog) ? dialog->frameGeometry() : dialog->geometry().marginsAdded(mainFrame);
    };
    const QRect area = dialog->screen()->availableGeometry();
    const auto where = [this, dialog] {
        const QRect d = dialog->geometry();
        const QRect w = m_window.geometry();
        return QStringLiteral("dialog %1,%2 %3x%4 over window %5,%6 %7x%8")
            .arg(d.x())
            .arg(d.y())
            .arg(d.width())
            .arg(d.height())
            .arg(w.x())
            .arg(w.y())
            .arg(w.width())
            .arg(w.height());
    };
    // Centred, its frame and all, unless that would leave the screen.
    const auto centred = [this, dialog, area, frameOf] {
        const QPoint by = m_window.geometry().center() - dialog->geometry().center();
        if (!area.contains(frameOf().translated(by)))
            return true;
        return qAbs(by.x()) <= 1 && qAbs(by.y()) <= 1;
    };
    QTRY_VERIFY2(centred(), qPrintable(where()));
    // The window manager has put it there.
    QTRY_COMPARE(onScreen(dialog), dialog->geometry().topLeft());
    QVERIFY2(area.contains(frameOf()), qPrintable(where()));
    qInfo().noquote() << shot << where();
    QVERIFY(m_watch.settle());
    const QString folder
        = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    dialog->screen()->grabWindow(0).save(folder + QStringLiteral("/placement_%1.png").arg(shot));
}

void TestDialogPlacement::opensCentredOverItsWindow_data()
{
    QTest::addColumn<DialogFactory>("make");
    QTest::newRow("message_box") << DialogFactory([](QWidget* window) {
        return new AutoCloseDialog(QStringLiteral("Save"), QStringLiteral("The file was saved successfully."), QIcon(),
            0, QString(), QString(), window);
    });
    // A message of no window belongs to the one the user is in (the watch would call it a fault).
    QTest::newRow("message_box_without_parent") << DialogFactory([](QWidget*) {
        auto* box = new AutoCloseDialog(
            QStringLiteral("Code Verification"), QStringLiteral("Incorrect code, please try again!"), QIcon(), 0);
        box->setObjectName(QStringLiteral("withoutParent"));
        return box;
    });
    QTest::newRow("code_dialog") << DialogFactory([](QWidget* window) { return new PasswordDialog(window, "74"); });
    QTest::newRow("qt_message_box") << DialogFactory([](QWidget* window) {
        return new QMessageBox(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
            QMessageBox::Yes | QMessageBox::No, window);
    });
    QTest::newRow("open_file_dialog") << DialogFactory([](QWidget* window) {
        auto* dialog = new QFileDialog(window, QStringLiteral("Open"), QDir::homePath(), QStringLiteral("*.cfg"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    });
    // It widens itself as it opens, to show whole names.
    QTest::newRow("save_file_dialog") << DialogFactory([](QWidget* window) {
        return new SaveFileDialog(window, QStringLiteral("Save Excel File"),
            QDir::homePath() + QStringLiteral("/Settings_A1_2.3_0F3C_2026-06-08_09.15.02.xlsx"),
            QStringLiteral("Excel Files (*.xlsx)"));
    });
    // Centred by its code before it opened, as the connection dialog is: the frame is not known then.
    QTest::newRow("centred_before_it_opened") << DialogFactory([](QWidget* window) {
        auto* dialog = new QDialog(window);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel(QStringLiteral("New Connection")));
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        dialog->adjustSize();
        ScreenFit::centreOver(dialog, window);
        return dialog;
    });
    // A dialog of a page deep inside the window, such as the active group's.
    QTest::newRow("dialog_of_a_page") << DialogFactory([](QWidget* window) {
        auto* page = window->findChild<QLabel*>();
        auto* dialog = new QDialog(page);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel(QStringLiteral("Active group")));
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        return dialog;
    });
}

void TestDialogPlacement::opensCentredOverItsWindow()
{
    QFETCH(DialogFactory, make);
    m_window.activateWindow();
    QTRY_VERIFY(m_window.isActiveWindow());
    std::unique_ptr<QDialog> dialog(make(&m_window));
    checkCentred(dialog.get(), QString::fromLatin1(QTest::currentDataTag()));
}

void TestDialogPlacement::opensCentredAgainAfterTheWindowMoved()
{
    AutoCloseDialog dialog(
        QStringLiteral("Save"), QStringLiteral("Saved."), QIcon(), 0, QString(), QString(), &m_window);
    checkCentred(&dialog, QStringLiteral("before_the_window_moved"));
    dialog.hide();
    // A window is moved by its frame; the window manager tells where it put it.
    const QPoint before = m_window.frameGeometry().topLeft();
    m_window.move(60, 80);
    QTRY_COMPARE(m_window.frameGeometry().topLeft(), QPoint(60, 80));
    checkCentred(&dialog, QStringLiteral("after_the_window_moved"));
    dialog.hide();
    m_window.move(before);
    QTRY_COMPARE(m_window.frameGeometry().topLeft(), before);
}

void TestDialogPlacement::dialogPlacedByItsCodeStaysThere()
{
    QDialog dialog(&m_window);
    dialog.setObjectName(QStringLiteral("placedByItsCode"));
    dialog.resize(300, 200);
    dialog.move(200, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const bool dialogFramed = QTest::qWaitFor([&dialog] { return framed(&dialog); }, 3000);
    Q_UNUSED(dialogFramed)
    QCOMPARE(dialog.pos(), QPoint(200, 150));
}

void TestDialogPlacement::watchTellsADialogOffItsWindow()
{
    // Put by its code in the screen's corner, and one of no window: the watch names both.
    QDialog placed(&m_window);
    placed.resize(300, 200);
    placed.move(0, 0);
    placed.show();
    AutoCloseDialog orphan(QStringLiteral("Save"), QStringLiteral("Saved."), QIcon(), 0);
    orphan.show();
    QVERIFY(m_watch.settle());
    const QStringList faults = m_watch.takeFaults();
    QCOMPARE(faults.size(), 2);
    QVERIFY2(faults.filter(QStringLiteral("px down from centred over QMainWindow")).size() == 1,
        qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(faults.filter(QStringLiteral("AutoCloseDialog titled \"Save\": has no parent window")).size() == 1,
        qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDialogPlacement::dialogOpenedBeforeItsWindowIsFramedEndsCentred()
{
    // As at start: the window shown, and its first dialog a moment later, before the window manager
    // framed the window (which moves its own area down by the title bar).
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("starting")));
    window.setGeometry(300, 150, 800, 500);
    window.show();
    QDialog dialog(&window);
    dialog.resize(400, 200);
    ScreenFit::centreOver(&dialog, &window);
    dialog.show();
    QTRY_VERIFY(framed(&window) && framed(&dialog));
    QVERIFY(m_watch.settle());
    QTRY_VERIFY2(qAbs(dialog.geometry().center().y() - window.geometry().center().y()) <= 1,
        qPrintable(QStringLiteral("dialog centre %1, window centre %2")
                       .arg(dialog.geometry().center().y())
                       .arg(window.geometry().center().y())));
}

void TestDialogPlacement::dialogSizedLaterIsCentredAgain()
{
    // Long after the window manager placed it (rows that came from the device, texts that wrapped),
    // a dialog and then its window change size by their own code: the dialog stays centred over it.
    AutoCloseDialog dialog(
        QStringLiteral("Save"), QStringLiteral("Saved."), QIcon(), 0, QString(), QString(), &m_window);
    checkCentred(&dialog, QStringLiteral("before_it_grew"));
    QTest::qWait(ScreenFit::PlaceWatchMs + 300);
    const auto offCentre = [this, &dialog] { return m_window.geometry().center() - dialog.geometry().center(); };
    const QSize before = m_window.size();
    const QSize sizes[] = { dialog.size() + QSize(140, 180), dialog.size() };
    for (const QSize& size : sizes) {
        dialog.resize(size);
        QTRY_VERIFY2(offCentre().manhattanLength() <= 2,
            qPrintable(QStringLiteral("%1 px off the window's centre, sized %2x%3")
                           .arg(offCentre().manhattanLength())
                           .arg(size.width())
                           .arg(size.height())));
        QVERIFY(m_watch.settle());
    }
    m_window.resize(before - QSize(160, 120));
    QTRY_VERIFY2(offCentre().manhattanLength() <= 2, "off its window's centre after the window shrank");
    m_window.resize(before);
    QTRY_VERIFY2(offCentre().manhattanLength() <= 2, "off its window's centre after the window grew");
    QVERIFY(m_watch.settle());
}

QTEST_MAIN(TestDialogPlacement)
#include "tst_dialogplacement.moc"
