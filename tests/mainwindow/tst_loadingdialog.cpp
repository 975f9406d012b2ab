/*
 * Tests the loading display, a small frameless window that covers a wait: showing it disables the
 * parent window and centres on it, and hiding it, by call or when its time is up, enables the
 * parent again. Each test gets a new parent from init() and builds its dialogs on the stack, so
 * they are gone before cleanup() deletes the parent. Later tests offer actions to the dialog and
 * check that its buttons follow the enabled state of those actions and trigger them, also with a
 * large font.
 */
#include "mainwindow/loadingdialog.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

class TestLoadingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void initialLook();
    void showDisablesAndCentresOnParent();
    void secondShowRestartsTheTimer();
    void followsTheParent();
    void hideWhileHiddenReenablesParent();
    void withoutParent();
    void opaqueWhereThePlatformCannotShowTranslucency();
    void offersTheActionWhileItIsEnabled();
    void fitsTheActionTextAtFont20_data();
    void fitsTheActionTextAtFont20();
    void offersCancelBesideTheWayOut_data();
    void offersCancelBesideTheWayOut();

private:
    // Compares the centres with one pixel of tolerance, because QRect::center() rounds to whole
    // pixels. A parent 800 wide at x 100 has its centre at 499, as has a dialog 240 wide at x 380;
    // with a parent 801 wide the centre is 500, and the same dialog still passes.
    static bool centred(const QWidget& dialog, const QWidget& parent)
    {
        const QPoint d = dialog.geometry().center() - parent.geometry().center();
        return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
    }
    QWidget* m_parent = nullptr;
};

void TestLoadingDialog::init()
{
    m_parent = new QWidget;
    m_parent->setGeometry(100, 100, 800, 600);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestLoadingDialog::cleanup()
{
    delete m_parent;
}

void TestLoadingDialog::initialLook()
{
    LoadingDialog dialog(m_parent);
    QCOMPARE(dialog.size(), QSize(240, 240));
    // The text before any setMessage() call.
    QCOMPARE(dialog.message(), QString::fromUtf8("正在加载..."));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.progressBar()->minimum(), 0);
    QCOMPARE(dialog.progressBar()->maximum(), 100);
    QVERIFY(!dialog.progressBar()->isTextVisible());
    dialog.setMessage("Uploading...");
    dialog.setProgress(40);
    QCOMPARE(dialog.message(), QString("Uploading..."));
    QCOMPARE(dialog.progressBar()->value(), 40);
}

void TestLoadingDialog::showDisablesAndCentresOnParent()
{
    LoadingDialog dialog(m_parent);
    // The argument is the time limit in milliseconds. The 10 seconds below only bound the wait for
    // the dialog to hide.
    dialog.showLoading(300);
    QVERIFY(dialog.isVisible());
    QVERIFY(!m_parent->isEnabled());
    QVERIFY(centred(dialog, *m_parent));
    // The dialog hides itself when its time is up and gives the parent back.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
    QVERIFY(m_parent->isEnabled());
}

void TestLoadingDialog::secondShowRestartsTheTimer()
{
    LoadingDialog dialog(m_parent);
    // Ten minutes, far longer than any wait in these tests: if this limit stayed in force, the
    // wait below would fail.
    dialog.showLoading(600000);
    dialog.showLoading(200); // replaces the long limit
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);

    dialog.showLoading(200);
    dialog.showLoading(600000); // and a short one by a long one
    // Four times the replaced limit of 200 ms, so a timer left over from the first call would have
    // hidden the dialog by now.
    QTest::qWait(800);
    QVERIFY(dialog.isVisible());
    dialog.hideLoading();
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_parent->isEnabled());
}

void TestLoadingDialog::followsTheParent()
{
    LoadingDialog dialog(m_parent);
    dialog.showLoading(600000);
    m_parent->move(300, 200);
    // Polled, since the window system may report the parent's move or resize only after the call
    // has returned.
    QTRY_VERIFY_WITH_TIMEOUT(centred(dialog, *m_parent), 5000);
    m_parent->resize(1000, 700);
    QTRY_VERIFY_WITH_TIMEOUT(centred(dialog, *m_parent), 5000);
    dialog.hideLoading();
}

void TestLoadingDialog::hideWhileHiddenReenablesParent()
{
    LoadingDialog dialog(m_parent);
    // Disabled by the test and not by the dialog: hideLoading() enables the parent whoever
    // disabled it, and even if the dialog was never shown.
    m_parent->setEnabled(false);
    dialog.hideLoading();
    QVERIFY(m_parent->isEnabled());
    QVERIFY(!dialog.isVisible());
}

void TestLoadingDialog::withoutParent()
{
    // With no window to disable or to centre on, showing and the timed hiding must still work.
    LoadingDialog dialog(nullptr);
    dialog.showLoading(200);
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
}

void TestLoadingDialog::opaqueWhereThePlatformCannotShowTranslucency()
{
    // This platform composes windows: the popup starts see-through.
    QVERIFY(LoadingDialog::translucencyShown());
    LoadingDialog dialog(m_parent);
    QVERIFY(dialog.isTranslucent());
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));

    // Without composition every pixel is painted, light behind dark text.
    LoadingDialog plain(m_parent);
    // Set before the first show, so the window comes up opaque from the start.
    plain.setTranslucent(false);
    plain.setMessage("Uploading...");
    plain.showLoading(5000);
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(!plain.testAttribute(Qt::WA_TranslucentBackground));
    // The dialog is painted into an image, where the alpha of each pixel can be read.
    const QImage picture = plain.grab().toImage();
    auto* label = plain.findChild<QLabel*>("messageLabel");
    // The label's rectangle in the dialog's coordinates, which are those of the image at a device
    // pixel ratio of 1.
    const QRect text(label->mapTo(&plain, QPoint(0, 0)), label->size());
    // Starts at white and sinks to the darkest grey inside the label, which is taken as the colour
    // of the text.
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            QCOMPARE(pixel.alpha(), 255);
            if (text.contains(x, y))
                darkest = qMin(darkest, qGray(pixel.rgb()));
        }
    }
    // One pixel in from the label's corner, where no letter is expected, so this is the colour
    // behind the text.
    const QColor background = picture.pixelColor(text.left() + 1, text.top() + 1);
    QVERIFY2(qGray(background.rgb()) >= 200, qPrintable(background.name()));
    // Contrast is measured as a difference of grey levels: on a background of 200 the text must
    // reach 80 or darker, on pure white 135 or darker.
    QVERIFY2(qGray(background.rgb()) - darkest >= 120, qPrintable(QString::number(darkest)));
    plain.hideLoading();
}

void TestLoadingDialog::offersTheActionWhileItIsEnabled()
{
    QAction action(QStringLiteral("Close Connection"), m_parent);
    // Disabled from the start, so the button must stay hidden when the dialog shows.
    action.setEnabled(false);
    QSignalSpy triggered(&action, &QAction::triggered);
    LoadingDialog dialog(m_parent);
    dialog.offerAction(&action);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("offeredActionButton"));
    QVERIFY(button);
    dialog.showLoading(600000);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!button->isVisible());

    // Enabled while the display is up: the button comes, in reach although the parent is disabled.
    action.setEnabled(true);
    // Checked without running the event loop: the button has to follow the action's change at
    // once.
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Close Connection"));
    QVERIFY(!m_parent->isEnabled());
    // This is possible because the dialog is a window: Qt does not let a plain child widget be
    // enabled while its parent is disabled.
    QVERIFY(button->isEnabled());
    // At the normal font the button fits into the usual size, so the display does not grow.
    QCOMPARE(dialog.size(), QSize(240, 240));
    QVERIFY(centred(dialog, *m_parent));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    // Keys neither click it nor hide the display.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Space);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Still the one from the mouse click.
    QCOMPARE(triggered.count(), 1);
    QVERIFY(dialog.isVisible());

    action.setEnabled(false);
    QVERIFY(!button->isVisible());
    dialog.hideLoading();
    QVERIFY(m_parent->isEnabled());
}

void TestLoadingDialog::fitsTheActionTextAtFont20_data()
{
    QTest::addColumn<QString>("text");
    // The window's Close Connection in its three languages.
    QTest::newRow("English") << QStringLiteral("Close Connection");
    QTest::newRow("Chinese") << QString::fromUtf8("关闭连接");
    QTest::newRow("Russian") << QString::fromUtf8("Закрыть подключение");
}

void TestLoadingDialog::fitsTheActionTextAtFont20()
{
    QFETCH(QString, text);
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSize(20);
    QApplication::setFont(large);
    // A failed check returns from the test at once, so the font is restored by a guard; otherwise
    // the following tests would run at 20 points. Being declared before the dialog, the guard acts
    // after the dialog is destroyed.
    auto restore = qScopeGuard([original] { QApplication::setFont(original); });
    QAction action(text, m_parent);
    LoadingDialog dialog(m_parent);
    dialog.offerAction(&action);
    dialog.setMessage(QStringLiteral("Uploading..."));
    dialog.showLoading(600000);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("offeredActionButton"));
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    // The button must be wider than its bare text and no narrower than its size hint, which also
    // counts the frame and margins.
    QVERIFY2(button->width() > textWidth && button->width() >= button->sizeHint().width(),
        qPrintable(QStringLiteral("%1 for %2").arg(button->width()).arg(textWidth)));
    QVERIFY(dialog.rect().contains(button->geometry()));
    // With the large font the display may grow in height but never shrink below its usual 240, and
    // it has to stay centred when it grows.
    QVERIFY(dialog.height() >= 240);
    QVERIFY(centred(dialog, *m_parent));
    dialog.hideLoading();
}

void TestLoadingDialog::offersCancelBesideTheWayOut_data()
{
    QTest::addColumn<QString>("wayOut");
    QTest::addColumn<QString>("cancel");
    // The two texts of a row stand side by side in the test, so each language is checked as a
    // pair.
    QTest::newRow("English") << QStringLiteral("Close Connection") << QStringLiteral("Cancel");
    QTest::newRow("Chinese") << QString::fromUtf8("关闭连接") << QString::fromUtf8("取消");
    QTest::newRow("Russian") << QString::fromUtf8("Закрыть подключение") << QString::fromUtf8("Отмена");
}

void TestLoadingDialog::offersCancelBesideTheWayOut()
{
    // At font 20 both buttons show whole and apart inside the display; Cancel comes and goes with
    // its action and triggers it.
    QFETCH(QString, wayOut);
    QFETCH(QString, cancel);
    const QFont original = QApplication::font();
    QFont large = original;
    large.setPointSize(20);
    // Set before the dialog is built, so that its buttons are laid out with the large font.
    QApplication::setFont(large);
    auto restore = qScopeGuard([original] { QApplication::setFont(original); });
    QAction close(wayOut, m_parent);
    QAction stop(cancel, m_parent);
    // Only the cancel action starts disabled, so at first the dialog shows the way out alone.
    stop.setEnabled(false);
    QSignalSpy stopped(&stop, &QAction::triggered);
    LoadingDialog dialog(m_parent);
    dialog.offerAction(&close);
    dialog.offerCancel(&stop);
    dialog.setMessage(QStringLiteral("Opening the recording..."));
    dialog.showLoading(600000);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* cancelButton = dialog.findChild<QPushButton*>(QStringLiteral("cancelActionButton"));
    auto* closeButton = dialog.findChild<QPushButton*>(QStringLiteral("offeredActionButton"));
    QVERIFY(cancelButton && closeButton);
    QVERIFY(!cancelButton->isVisible());

    stop.setEnabled(true);
    // Lets posted layout requests run before the buttons' geometry is read.
    QCoreApplication::processEvents();
    QVERIFY(cancelButton->isVisible());
    QCOMPARE(cancelButton->text(), cancel);
    for (QPushButton* button : { closeButton, cancelButton }) {
        QVERIFY2(button->width() > button->fontMetrics().horizontalAdvance(button->text()), qPrintable(button->text()));
        QVERIFY2(dialog.rect().contains(button->geometry()), qPrintable(button->text()));
    }
    // Each button being inside the dialog does not yet keep them apart, so overlap is checked
    // separately.
    QVERIFY(!closeButton->geometry().intersects(cancelButton->geometry()));
    QVERIFY(centred(dialog, *m_parent));
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    stop.setEnabled(false);
    QVERIFY(!cancelButton->isVisible());

    // Another page's cancel, offered beside the first: the button triggers only the enabled one.
    QAction other(cancel, m_parent);
    other.setEnabled(false);
    QSignalSpy otherStopped(&other, &QAction::triggered);
    dialog.offerCancel(&other);
    // Both cancel actions are disabled at this point, so offering the second must not bring the
    // button back.
    QVERIFY(!cancelButton->isVisible());
    other.setEnabled(true);
    QCoreApplication::processEvents();
    QVERIFY(cancelButton->isVisible());
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    QCOMPARE(otherStopped.count(), 1);
    // Still the one click from before: the second click reached only the other action.
    QCOMPARE(stopped.count(), 1);
    other.setEnabled(false);
    QVERIFY(!cancelButton->isVisible());
    dialog.hideLoading();
}

QTEST_MAIN(TestLoadingDialog)
#include "tst_loadingdialog.moc"
