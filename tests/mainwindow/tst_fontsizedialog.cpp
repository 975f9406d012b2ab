/*
 * Checks that the font size dialog keeps its size between 8 and 20 points, shows the choice on its
 * sample label alone and hands it back through exec() and fontSize(). The first tests read a
 * dialog that is never shown; the last runs it modally, with the answers queued beforehand.
 */
#include "mainwindow/fontsizedialog.h"
#include "support/modaldialoganswerer.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

class TestFontSizeDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsClamped_data();
    void startsClamped();
    void previewFollowsTheSpinBoxOnly();
    void answers();
};

void TestFontSizeDialog::startsClamped_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("shown");
    // Above the range 24 becomes 20, below it 6 becomes 8, and 11 lies inside and stays.
    QTest::newRow("24") << 24 << 20;
    QTest::newRow("6") << 6 << 8;
    QTest::newRow("11") << 11 << 11;
}

void TestFontSizeDialog::startsClamped()
{
    QFETCH(int, current);
    QFETCH(int, shown);
    FontSizeDialog dialog(current);
    QCOMPARE(dialog.sizeSpinBox()->value(), shown);
    QCOMPARE(dialog.findChild<QLabel*>("sampleLabel")->font().pointSize(), shown);
    QCOMPARE(dialog.windowTitle(), QString("Font Size Settings"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestFontSizeDialog::previewFollowsTheSpinBoxOnly()
{
    const QFont appFont = QApplication::font();
    FontSizeDialog dialog(11);
    auto* sample = dialog.findChild<QLabel*>("sampleLabel");
    QCOMPARE(sample->text(), QString("AaBbCc123456"));
    dialog.sizeSpinBox()->setValue(17);
    QCOMPARE(sample->font().pointSize(), 17);
    // Trying a size must change neither the application's font nor the dialog's own.
    QCOMPARE(QApplication::font(), appFont);
    QCOMPARE(dialog.font().pointSize(), appFont.pointSize());
}

void TestFontSizeDialog::answers()
{
    ModalDialogAnswerer answerer;
    // Runs while exec() below blocks, so it must be queued first.
    answerer.enqueue([](QWidget* w) {
        w->findChild<QSpinBox*>("sizeSpinBox")->setValue(14);
        ModalDialogAnswerer::click("okButton")(w);
    });
    FontSizeDialog ok(11);
    QCOMPARE(ok.exec(), int(QDialog::Accepted));
    // The chosen size can still be read after the dialog has closed.
    QCOMPARE(ok.fontSize(), 14);

    answerer.enqueue(ModalDialogAnswerer::click("cancelButton"));
    FontSizeDialog cancel(11);
    QCOMPARE(cancel.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TestFontSizeDialog)
#include "tst_fontsizedialog.moc"
