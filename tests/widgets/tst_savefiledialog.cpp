// The save dialog every save of the program goes through: a name chosen without the suffix of its
// type gets the selected filter's suffix, one with a suffix of the dialog keeps it, and the question
// whether to replace a file is asked for the file that is then written. At a large font on a small
// screen it shows its file types whole.
#include "appgui/startup.h"
#include "resources/torvresources.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "widgets/savefiledialog.h"

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Tests at two levels: withFilterSuffix() is called directly with plain strings, and
// getSaveFileName() is run as a modal dialog whose answers are queued beforehand in a
// ModalDialogAnswerer.
class TestSaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void suffixFromTheFilter_data();
    void suffixFromTheFilter();
    void chosenNames_data();
    void chosenNames();
    void replacingAskedForTheSuffixedFile();
    void cancelGivesNothing();
    void fitsASmallScreenAtALargeFont_data();
    void fitsASmallScreenAtALargeFont();
};

// Columns are the path as typed, the selected filter, all filters of the dialog joined by ";;",
// and the path expected back. The paths are only strings here; no file is touched.
void TestSaveFileDialog::suffixFromTheFilter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("result");
    const QString excel = "Excel Files (*.xlsx)";
    const QString images = "PNG Image (*.png);;JPEG Image (*.jpg)";
    QTest::newRow("no suffix") << "/d/report" << excel << excel << "/d/report.xlsx";
    // A version in the name is no suffix of the type.
    QTest::newRow("dot in the name") << "/d/BI DISPLAY_SIM-R1_V1.00_1A2B_20261216" << excel << excel
                                     << "/d/BI DISPLAY_SIM-R1_V1.00_1A2B_20261216.xlsx";
    QTest::newRow("suffix kept") << "/d/report.xlsx" << excel << excel << "/d/report.xlsx";
    // Suffixes compare without regard to case, and the user's spelling is left as typed.
    QTest::newRow("suffix in capitals kept") << "/d/report.XLSX" << excel << excel << "/d/report.XLSX";
    // The name is checked against all the filters, not just the selected one, so .jpg stays
    // although PNG is selected.
    QTest::newRow("another filter's suffix kept") << "/d/wave.jpg"
                                                  << "PNG Image (*.png)" << images << "/d/wave.jpg";
    QTest::newRow("selected filter's suffix") << "/d/wave"
                                              << "JPEG Image (*.jpg)" << images << "/d/wave.jpg";
    // A suffix that no filter of the dialog has counts as part of the name: .txt is added after
    // .csv and does not replace it.
    QTest::newRow("foreign suffix") << "/d/log.csv"
                                    << "Text Files (*.txt)"
                                    << "Text Files (*.txt)"
                                    << "/d/log.csv.txt";
    // With nothing before the dot, ".xlsx" is taken as the name itself and gets the suffix as
    // well.
    QTest::newRow("only a dot") << "/d/.xlsx" << excel << excel << "/d/.xlsx.xlsx";
    // With no selected filter the first of the list decides, here PNG.
    QTest::newRow("no filter selected") << "/d/a"
                                        << "" << images << "/d/a.png";
    // The pattern "*" names no suffix, so the path comes back unchanged.
    QTest::newRow("filter without suffix") << "/d/a"
                                           << "All Files (*)"
                                           << "All Files (*)"
                                           << "/d/a";
    // An empty path means the dialog was cancelled and must stay empty; with a suffix added,
    // callers would take it for a file name.
    QTest::newRow("cancelled") << "" << excel << excel << "";
}

void TestSaveFileDialog::suffixFromTheFilter()
{
    QFETCH(QString, path);
    QFETCH(QString, selected);
    QFETCH(QString, filters);
    QFETCH(QString, result);
    QCOMPARE(SaveFileDialog::withFilterSuffix(path, selected, filters), result);
}

void TestSaveFileDialog::chosenNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("name without suffix") << "SOE RPT_SIM-R1_V1.00_1A2B_20261216"
                                         << "Excel Files (*.xlsx)"
                                         << "SOE RPT_SIM-R1_V1.00_1A2B_20261216.xlsx";
    QTest::newRow("name with suffix") << "log.txt"
                                      << "Text Files (*.txt)"
                                      << "log.txt";
    QTest::newRow("image") << "wave"
                           << "PNG Image (*.png);;JPEG Image (*.jpg)"
                           << "wave.png";
}

void TestSaveFileDialog::chosenNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QString proposed;
    ModalDialogAnswerer answerer;
    // The proposed name is read before chooseFile() puts another in its place. If the widget were
    // not a QFileDialog, proposed would stay empty and the comparison below would fail.
    answerer.enqueue([&proposed, &dir, chosen](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w))
            proposed = dialog->selectedFiles().value(0);
        ModalDialogAnswerer::chooseFile(dir.filePath(chosen))(w);
    });
    const QString path = SaveFileDialog::getSaveFileName(nullptr, "Save", dir.filePath("proposed"), filter);
    // Just one dialog: the temporary folder is empty, so there is no question about replacing a
    // file.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QString("Save"));
    QCOMPARE(proposed, dir.filePath("proposed"));
    QCOMPARE(path, dir.filePath(saved));
}

void TestSaveFileDialog::replacingAskedForTheSuffixedFile()
{
    QTemporaryDir dir;
    // An empty file is enough, as only its existence matters for the question.
    QFile existing(dir.filePath("report.xlsx"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    {
        // "report" does not exist, "report.xlsx" does: the dialog asks about the latter.
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::chooseFile(dir.filePath("report")));
        answerer.enqueue(ModalDialogAnswerer::click("&No"));
        answerer.enqueue(ModalDialogAnswerer::reject()); // the file dialog, back after "No"
        const QString path
            = SaveFileDialog::getSaveFileName(nullptr, "Save", dir.filePath("x"), "Excel Files (*.xlsx)");
        // The file dialog, the question, and the file dialog again: "No" returns to choosing a
        // name and does not end the save, so a third answer is needed to leave it.
        QCOMPARE(answerer.seen().size(), 3);
        QCOMPARE(answerer.seen().at(1).className, QString("QMessageBox"));
        QVERIFY2(answerer.seen().at(1).labels.join(' ').contains("report.xlsx already exists"),
            qPrintable(answerer.seen().at(1).labels.join('|')));
        QCOMPARE(path, QString());
    }
    // The same choice again with a new answerer, the first having ended with its block. After
    // "Yes" no further dialog is expected, and the path returned is the suffixed one that was
    // asked about.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::chooseFile(dir.filePath("report")));
    answerer.enqueue(ModalDialogAnswerer::click("&Yes"));
    const QString path = SaveFileDialog::getSaveFileName(nullptr, "Save", dir.filePath("x"), "Excel Files (*.xlsx)");
    QCOMPARE(path, dir.filePath("report.xlsx"));
}

void TestSaveFileDialog::cancelGivesNothing()
{
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    QCOMPARE(SaveFileDialog::getSaveFileName(nullptr, "Save", "/tmp/x", "Excel Files (*.xlsx)"), QString());
}

void TestSaveFileDialog::fitsASmallScreenAtALargeFont_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("filter");
    // Three languages with three filters each make nine rows. The context is the translation
    // context in which the filter text is looked up, and the second word of the row's name later
    // goes into the name of the screenshot.
    for (const char* language : { "English", "Chinese", "Russian" }) {
        QTest::addRow("%s excel", language) << language << "TableExportDialog"
                                            << "Excel Files (*.xlsx)";
        QTest::addRow("%s images", language) << language << "ComtradePlotWidget"
                                             << "PNG Image (*.png);;JPEG Image (*.jpg)";
        QTest::addRow("%s text", language) << language << "LogWidget"
                                           << "Text Files (*.txt)";
    }
}

void TestSaveFileDialog::fitsASmallScreenAtALargeFont()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, filter);
    initTorvResources();
    QVERIFY(Startup::applyStyleSheet(*qApp));
    // Declared before the guard below, so that on leaving the function the guard runs first and
    // removes the translators while they still exist.
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(*qApp, appTranslator, qtTranslator, language);
    const QFont oldFont = qApp->font();
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), 20));
    // Runs on early returns from a failed check too, so a failing row does not pass its language,
    // font or style sheet on to the next.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&appTranslator);
        QCoreApplication::removeTranslator(&qtTranslator);
        qApp->setFont(oldFont);
        qApp->setStyleSheet(QString());
    });
    // The translated filters are used twice: to open the dialog, and at the end as the list of
    // types it must offer.
    const QString filters = QCoreApplication::translate(context.toLatin1().constData(), filter.toLatin1().constData());

    QTemporaryDir dir;
    QStringList problems;
    QSize size;
    QStringList shown;
    ModalDialogAnswerer answerer;
    // Everything is measured while the dialog is open but only stored here. A failed QVERIFY2
    // merely returns from the function it stands in, so inside this lambda it would not end the
    // test and the dialog would be left unanswered.
    answerer.enqueue([&](QWidget* w) {
        // The folder history elides its paths in the middle, as Qt draws it.
        FitCheck fit;
        fit.allowElidingNamed(QStringLiteral("lookInCombo"));
        problems = fit.problems(w);
        // Taken with the window frame, since that has to fit on the screen too.
        size = w->frameGeometry().size();
        // If no such combo box is found, shown stays empty and the last comparison fails.
        if (auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        }
        // Drops the first word of the row's name: "English excel" gives
        // savefiledialog_english_excel.
        FitCheck::screenshot(w,
            QStringLiteral("savefiledialog_%1_%2")
                .arg(language.toLower(), QString(QTest::currentDataTag()).section(' ', 1)));
        ModalDialogAnswerer::reject()(w);
    });
    SaveFileDialog::getSaveFileName(nullptr, "Save", dir.filePath("report"), filters);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // Within the screen, every type offered as the caller named it.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
        qPrintable(QStringLiteral("%1x%2 on %3x%4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(screen.width())
                       .arg(screen.height())));
    // Compares texts and order: the images filter must give two entries, PNG before JPEG, each in
    // the language of the row.
    QCOMPARE(shown, filters.split(QStringLiteral(";;")));
}

QTEST_MAIN(TestSaveFileDialog)
#include "tst_savefiledialog.moc"
