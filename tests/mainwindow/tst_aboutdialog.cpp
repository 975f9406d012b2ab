/*
 * Builds the about dialog without showing it and checks its title, texts, logo and size.
 */
#include "mainwindow/aboutdialog.h"

#include <QLabel>
#include <QtTest>

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsProductVersionAndRelease();
};

void TestAboutDialog::showsProductVersionAndRelease()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("About"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains("<h2>TORV Online Debugging Software</h2>"));
    QVERIFY(texts.contains("Version: 4.13-0A1B2C3"));
    QVERIFY(texts.contains("Release Date: 2026-06-08"));

    const QLabel* logo = dialog.findChild<QLabel*>("logoLabel");
    // Returned by value, a label without a picture gives a null pixmap that can be tested, not a
    // null pointer.
    const QPixmap pixmap = logo->pixmap(Qt::ReturnByValue);
    if (AboutDialog::logoResource().isEmpty()) {
        QVERIFY(pixmap.isNull()); // a bundle without a logo still gives a dialog
    } else {
        QVERIFY(!pixmap.isNull());
        QVERIFY(pixmap.width() <= 227 && pixmap.height() <= 60);
        // Together with the bounds above this means the logo is scaled until one side meets its
        // limit: a 454 x 60 picture would become 227 x 30.
        QVERIFY(pixmap.width() == 227 || pixmap.height() == 60);
    }
    QCOMPARE(dialog.size(), QSize(500, 300));
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
