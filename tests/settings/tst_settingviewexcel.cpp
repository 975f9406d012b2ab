// Saving a setting group as a workbook and taking new values from one: the round trip, workbooks
// written by another program (number cells, decimal and group commas), and the refusals.
#include "settingsloopback.h"

#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/buttonwithtext.h"
#include "support/modaldialoganswerer.h"
#include "support/pythonscript.h"
#include "support/testappfolder.h"
#include "workbook/workbookreader.h"
#include "workbook/workbookwriter.h"

#include <QAction>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds one setting of the simulated device with a lower limit of 0. The step follows from the
// decimals: any decimals give 0.01 and none give 1, so a setting with another number of decimals
// would need a different step.
SimSetting simSetting(quint8 entry, const char* name, const char* unit, quint8 decimals, float max, double value)
{
    SimSetting s;
    s.entry = entry;
    s.name = name;
    s.unit = unit;
    s.decimals = decimals;
    s.min = 0;
    s.max = max;
    s.step = decimals ? 0.01f : 1.0f;
    s.value = value;
    return s;
}

// Four settings of four types: float (0.01), integer, option, control word.
SimDeviceData fourTypes()
{
    // The unit decides how a value is shown: "NF1" turns 1 into "1:Normal Inv" and "BO" turns 3
    // into "0003", while "A" and "ms" stay plain numbers. The group's id 0 must match the 0x00
    // that init() gives to the view.
    SimDeviceData d;
    SimSettingGroup g;
    g.id = 0;
    g.settings << simSetting(1, "Pickup", "A", 2, 100, 5) << simSetting(2, "Delay", "ms", 0, 60000, 300)
               << simSetting(3, "Curve", "NF1", 0, 3, 1) << simSetting(4, "Mask", "BO", 0, 65535, 3);
    d.settingGroups << g;
    return d;
}

QStringList newValues(SettingsGroupModel* model)
{
    // Reads the new-value column as the user sees it, one text for each row from the top. Tests
    // take this list before and after an action to prove that the table stayed the same.
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->data(model->index(row, 2), Qt::DisplayRole).toString();
    return out;
}

} // namespace

// Every test and every data row starts with a new view and a fresh upload from init(), so edits do
// not carry over. Files in the shared folder do remain, which is why the tests use different file
// names.
class TestSettingViewExcel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // First: the workbook library is loaded at the first workbook and stays loaded from then on.
    void withoutTheWorkbookLibrarySaveAndOpenNameIt();
    void saveThenOpenRoundTrip();
    void openTakesWorkbooksOfAnotherWriter_data();
    void openTakesWorkbooksOfAnotherWriter();
    void valuesOffThePrecisionStayAsInTheFile_data();
    void valuesOffThePrecisionStayAsInTheFile();
    void openRefusesAndLeavesTheTable_data();
    void openRefusesAndLeavesTheTable();
    void openOfAnInflatedWorkbookIsCancelledOrRefused();

private:
    // Opens the workbook on the tab and waits for the open's end: whether its values were taken.
    bool openWorkbook(const QString& path);

    // Members are destroyed in reverse order, so the view goes before the loopback whose manager
    // and dispatcher it was given. Keep this order.
    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<SettingsLoopback> m_loop;
    QScopedPointer<SettingViewWidget> m_view;
};

bool TestSettingViewExcel::openWorkbook(const QString& path)
{
    // wait() notices only a signal that arrives while it runs, so this relies on the open ending
    // later, from the event loop. A timeout of 20 seconds returns false just as a refusal does;
    // callers that expect a refusal therefore also check the message box.
    QSignalSpy opened(m_view.data(), &SettingViewWidget::workbookOpened);
    m_view->openWorkbook(path);
    if (!opened.wait(20000))
        return false;
    // The signal carries the path first and then whether the values were taken.
    return opened.first().at(1).toBool();
}

void TestSettingViewExcel::initTestCase()
{
    m_folder.reset(new TestAppFolder);
    // The C locale keeps number texts the same on every machine, whatever its regional settings.
    QLocale::setDefault(QLocale::c());
    // The model name appears in the proposed file name and in the first row of a saved sheet, and
    // the round trip checks both.
    setDeviceModel("SIM-R1");
    // The key must equal the unit of the Curve setting in fourTypes(), or its value would have no
    // option text.
    G_nfMaps.insert("NF1", { "0:Definite", "1:Normal Inv", "2:Very Inv", "3:Extreme Inv" });
    G_controlWordKeyListExtended = QStringList { "DO", "LED" };
}

void TestSettingViewExcel::init()
{
    // The old view is destroyed first, because the next line replaces the loopback that it still
    // points to.
    m_view.reset();
    m_loop.reset(new SettingsLoopback(fourTypes()));
    m_view.reset(new SettingViewWidget(0x00, true));
    // The tab name becomes the sheet name, its first cell and the start of the proposed file name.
    m_view->setTabName("PROT SET");
    m_view->setConnection(&m_loop->manager, m_loop->id(), &m_loop->dispatcher);
    m_view->setConnected(true);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    m_view->onUpload();
    // Save becomes available once the upload has filled the table, so it serves as the sign that
    // the view is ready.
    QTRY_VERIFY(buttonWithText(m_view.data(), "Save")->isEnabled());
}

void TestSettingViewExcel::withoutTheWorkbookLibrarySaveAndOpenNameIt()
{
    // The paths are kept and put back at the end, because the tests that follow need to find the
    // library.
    const QStringList paths = QCoreApplication::libraryPaths();
    QTemporaryDir empty;
    // An empty folder as the only search path makes the library impossible to find without
    // touching the installed one.
    QCoreApplication::setLibraryPaths({ empty.path() });
    const QString path = m_folder->filePath("nolibrary.xlsx");
    {
        ModalDialogAnswerer answerer;
        // Two windows are expected: the file dialog, which gets the path, and then the message box
        // with the reason.
        answerer.enqueue(ModalDialogAnswerer::chooseFile(path));
        answerer.enqueue(ModalDialogAnswerer::accept());
        m_view->onSave();
        QVERIFY(answerer.waitForSeen(2));
        QCOMPARE(answerer.seen().at(1).title, QString("Save"));
        QVERIFY2(answerer.seen().at(1).labels.join(' ').contains("libtorv-workbook.so"),
            qPrintable(answerer.seen().at(1).labels.join(' ')));
        // A failed save must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
    }
    // The file is created empty so that it exists. The refusal can then be put down to the library
    // and not to a missing file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        QVERIFY(!openWorkbook(path));
        QVERIFY(answerer.waitForSeen(1));
        QCOMPARE(answerer.seen().first().title, QString("Open"));
        QVERIFY(answerer.seen().first().labels.join(' ').contains("libtorv-workbook.so"));
    }
    QCoreApplication::setLibraryPaths(paths);
}

void TestSettingViewExcel::saveThenOpenRoundTrip()
{
    SettingsGroupModel* model = m_view->settingsModel();
    const QString path = m_folder->filePath("prot.xlsx");

    // Refused while a new value differs from the device's.
    model->setData(model->index(1, 2), 400, Qt::EditRole);
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        m_view->onSave();
        QVERIFY(answerer.waitForSeen(1));
        QCOMPARE(answerer.seen().first().title, QString("Save"));
        QVERIFY(answerer.seen().first().labels.join(' ').contains("Please download them before saving."));
        QVERIFY(!QFile::exists(path));
    }
    // Going back to 300 makes the new value equal to the device's again, which lifts the refusal.
    model->setData(model->index(1, 2), 300.0, Qt::EditRole);

    // This answerer serves the rest of the test, so the positions in seen() run on: 0 is the file
    // dialog, 1 the box after saving and 2 the box after opening.
    ModalDialogAnswerer answerer;
    answerer.enqueue([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Save Excel File"));
        // The proposed name joins the tab name and the device model with an underscore.
        QVERIFY(dialog->selectedFiles().value(0).contains("PROT SET_SIM-R1"));
        // The five characters cut off are ".xlsx". The reader below opens the full path, which
        // proves that the extension was added.
        ModalDialogAnswerer::chooseFile(path.chopped(5))(w); // without ".xlsx": it is added
    });
    answerer.enqueue(ModalDialogAnswerer::reject()); // do not open the folder
    m_view->onSave();
    QVERIFY(answerer.waitForSeen(2));
    QVERIFY(answerer.seen().at(1).labels.join(" ").contains("The file was saved successfully."));

    WorkbookReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    // Sheets count from 0, but rows and columns count from 1. Row 1 holds the title, row 2 the
    // headers, and the settings start at row 3, so Curve is in row 5 and Mask in row 6.
    const WorkbookSheet sheet = reader.sheet(0);
    QCOMPARE(sheet.name(), QString("PROT SET"));
    QCOMPARE(sheet.cellText(1, 1), QString("PROT SET"));
    QCOMPARE(sheet.cellText(1, 2), QString("SIM-R1"));
    QCOMPARE(sheet.cellText(2, 2), QString("Value"));
    QCOMPARE(sheet.cellText(2, 3), QString("Unit")); // "New Value" is left out
    QCOMPARE(sheet.cellText(3, 1), QString("Pickup"));
    // Values are saved as the table shows them, with the decimals, option text or four hex digits,
    // and not as bare numbers.
    QCOMPARE(sheet.cellText(3, 2), QString("5.00"));
    QCOMPARE(sheet.cellText(5, 2), QString("1:Normal Inv"));
    QCOMPARE(sheet.cellText(6, 2), QString("0003"));

    // Opened again: every new value equals the device's value.
    const QStringList before = newValues(model);
    answerer.enqueue(ModalDialogAnswerer::accept());
    QVERIFY(openWorkbook(path));
    QVERIFY(answerer.waitForSeen(3));
    QVERIFY(answerer.seen().at(2).labels.join(' ').contains("Open success."));
    QCOMPARE(newValues(model), before);
    // Equal texts could still hide different numbers, so the model is also asked whether it
    // regards any value as modified.
    QVERIFY(!model->firstModifiedIndex().isValid());
}

void TestSettingViewExcel::openTakesWorkbooksOfAnotherWriter_data()
{
    // The rows are JSON, one array for each setting: name, value, unit, precision and range. The
    // expected texts follow in the same order.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("values");
    // The precision tells the two commas apart: "1,50" at 0.01 is a decimal comma and gives 1.50,
    // while "1,000" at precision 1 is a group comma and gives 1000.
    QTest::newRow("text cells with commas")
        << R"([["Pickup", "1,50", "A", "0.01", ""], ["Delay", "1,000", "ms", "1", ""],
               ["Curve", "2:Very Inv", "", "1", ""], ["Mask", "00FF", "", "1", ""]])"
        << QStringList({ "1.50", "1000", "2:Very Inv", "00FF" });
    // A number cell is treated by the type of its setting: 3 picks the option "3:Extreme Inv", and
    // 10 in the mask is read as the hex digits "10", giving 0010 and not 000A.
    QTest::newRow("number cells")
        << R"([["Pickup", 2.25, "A", 0.01, ""], ["Delay", 700, "ms", 1, ""], ["Curve", 3, "", 1, ""],
               ["Mask", 10, "", 1, ""]])"
        << QStringList({ "2.25", "700", "3:Extreme Inv", "0010" });
}

void TestSettingViewExcel::openTakesWorkbooksOfAnotherWriter()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, values);
    if (PythonScript::interpreter().isEmpty())
        QSKIP("no python3 with openpyxl");
    const QString path = m_folder->filePath("other.xlsx");
    QByteArray out;
    QString error;
    // Parsing and writing the JSON again turns the text into a single line for the command line.
    // Malformed rows come out empty, so the check below catches a mistake in the test data.
    const QString compact = QString::fromUtf8(QJsonDocument::fromJson(rows.toUtf8()).toJson(QJsonDocument::Compact));
    QVERIFY(!compact.isEmpty());
    QVERIFY2(PythonScript::run(
                 PythonScript::scriptPath("settings/make_setting_workbook.py"), { path, compact }, &out, &error),
        qPrintable(error));
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    QVERIFY(openWorkbook(path));
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(newValues(m_view->settingsModel()), values);
}

void TestSettingViewExcel::valuesOffThePrecisionStayAsInTheFile_data()
{
    // The row counts from 0 in the table, and cell and precision are the texts written to the
    // workbook. The last three columns are what the model must then show, hold and colour.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("colour");
    // Red marks a value that the device would refuse, yellow one that is valid but differs from
    // the device's.
    const QColor red(Qt::red);
    const QColor yellow(Qt::yellow);
    // Delay: a whole number of ms in [0, 60000]; Pickup: 0.01 A in [0.00, 100.00].
    QTest::newRow("fraction point") << 1 << "12.5"
                                    << "1"
                                    << "12.5" << 12.5 << red;
    // One digit after the comma cannot be a group of three, so this is 12.5. It is kept as a
    // fraction and turns red, not rounded to a whole number.
    QTest::newRow("fraction comma") << 1 << "12,5"
                                    << "1"
                                    << "12.5" << 12.5 << red;
    // Three digits follow the comma and the precision is whole, so the comma separates thousands.
    QTest::newRow("group comma") << 1 << "1,000"
                                 << "1"
                                 << "1000" << 1000.0 << yellow;
    // A number can have only one decimal point, so two points must separate groups. The result,
    // 1000000, is read correctly but lies beyond 60000 and is therefore red.
    QTest::newRow("group points") << 1 << "1.000.000"
                                  << "1"
                                  << "1000000" << 1000000.0 << red;
    QTest::newRow("whole") << 1 << "700"
                           << "1"
                           << "700" << 700.0 << yellow;
    QTest::newRow("beyond range") << 1 << "70000"
                                  << "1"
                                  << "70000" << 70000.0 << red;
    // 1.234 lies within the range of 0 to 100 but is finer than the step of 0.01. It stays as it
    // is and turns red, so the user sees that the file's value does not fit.
    QTest::newRow("beyond precision") << 0 << "1.234"
                                      << "0.01"
                                      << "1.234" << 1.234 << red;
    QTest::newRow("decimal comma") << 0 << "1,25"
                                   << "0.01"
                                   << "1.25" << 1.25 << yellow;
    // Cells that are no value at all stay the cell's text, never 0.
    QTest::newRow("two decimal points") << 1 << "1.000,5"
                                        << "1"
                                        << "1.000,5" << 0.0 << red;
    QTest::newRow("empty") << 1 << ""
                           << "1"
                           << "" << 0.0 << red;
    QTest::newRow("word") << 0 << "five"
                          << "0.01"
                          << "five" << 0.0 << red;
    // The text matches none of the four NF1 options, so the cell shows it unchanged while the
    // value behind it is 0.
    QTest::newRow("no option") << 2 << "Inverse"
                               << "1"
                               << "Inverse" << 0.0 << red;
    // G is no hex digit, so the mask cannot be read. The 0 behind it must not pass for a real
    // mask, which is why the cell is red.
    QTest::newRow("no hex word") << 3 << "GG"
                                 << "1"
                                 << "GG" << 0.0 << red;
}

void TestSettingViewExcel::valuesOffThePrecisionStayAsInTheFile()
{
    QFETCH(int, row);
    QFETCH(QString, cell);
    QFETCH(QString, precision);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QFETCH(QColor, colour);
    // The workbook the tool saves, with one value cell replaced.
    WorkbookWriter writer;
    writer.addSheet("PROT SET");
    writer.writeString(1, 1, "PROT SET");
    writer.writeString(1, 2, "SIM-R1");
    const QStringList headers = { "Name", "Value", "Unit", "Precision", "Value Range" };
    for (int c = 0; c < headers.size(); ++c)
        writer.writeString(2, c + 1, headers.at(c));
    // All four values equal the device's, so only the replaced cell can be coloured, and the count
    // of red values is either none or one.
    QList<QStringList> rows
        = { { "Pickup", "5.00", "A", "0.01", "[0.00, 100.00]" }, { "Delay", "300", "ms", "1", "[0, 60000]" },
              { "Curve", "1:Normal Inv", "", "1", "[0, 3]" }, { "Mask", "0003", "", "1", "[0000, FFFF]" } };
    rows[row][1] = cell;
    rows[row][3] = precision;
    for (int r = 0; r < rows.size(); ++r) {
        // Two rows for title and headers stand above and the sheet counts from 1, so setting 0
        // goes to row 3 and field 0 to column 1.
        for (int c = 0; c < rows.at(r).size(); ++c)
            writer.writeString(r + 3, c + 1, rows.at(r).at(c));
    }
    const QString path = m_folder->filePath("precision.xlsx");
    QVERIFY2(writer.save(path), qPrintable(writer.errorString()));

    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    // The open succeeds even when the value is red: questionable values are taken into the table
    // and marked, and it is the download that they stop.
    QVERIFY(openWorkbook(path));
    QVERIFY(answerer.waitForSeen(1));
    SettingsGroupModel* model = m_view->settingsModel();
    const QModelIndex index = model->index(row, 2);
    QCOMPARE(model->data(index).toString(), shown);
    // The number is checked apart from the text, because a cell can show "five" while the setting
    // behind it holds 0.
    QCOMPARE(model->newSettingsGroup().settings().at(row).value(), value);
    QCOMPARE(model->data(index, Qt::BackgroundRole).value<QColor>(), colour);
    // The colour and the model's own idea of an invalid value must agree, in both directions.
    QCOMPARE(model->firstInvalidIndex().isValid(), colour == QColor(Qt::red));
    // The box after opening says how many values are red.
    const QString said = answerer.seen().first().labels.join(' ');
    // The expected count of 1 holds because each data row replaces exactly one cell.
    if (colour == QColor(Qt::red))
        QVERIFY2(said.contains("Open success. Red values, which the device would refuse: 1. Download stops until they "
                               "are corrected."),
            qPrintable(said));
    else
        QVERIFY2(said.contains("Open success.") && !said.contains("Red values"), qPrintable(said));
}

void TestSettingViewExcel::openRefusesAndLeavesTheTable_data()
{
    // The kind selects how the test prepares the file and also gives the file its name.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // No file is written for this kind, so the path leads nowhere. A damaged file gets the same
    // message as a missing one.
    QTest::newRow("missing") << "missing"
                             << "Failed to open the file. Please check if the file is currently open or in use.";
    QTest::newRow("damaged") << "damaged"
                             << "Failed to open the file. Please check if the file is currently open or in use.";
    // The file has the right number of rows, but the fourth is called "Other" where the table has
    // "Mask".
    QTest::newRow("other names") << "names"
                                 << "Setting names do not match.";
    // The three names present are all correct, so this shows that a shorter list is refused too
    // and not applied in part.
    QTest::newRow("fewer rows") << "fewer"
                                << "Setting names do not match.";
}

void TestSettingViewExcel::openRefusesAndLeavesTheTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SettingsGroupModel* model = m_view->settingsModel();
    // 400 differs from the device's 300, so a refusal that emptied or reset the table would be
    // noticed in the comparison at the end.
    model->setData(model->index(1, 2), 400, Qt::EditRole); // an edit that must survive
    const QStringList before = newValues(model);
    const QString path = m_folder->filePath(kind + ".xlsx");
    if (kind == "damaged") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first four bytes are the signature of a ZIP entry, so the file begins like a
        // workbook and fails only further in. The space after \x04 also ends the escape. The file
        // is closed at the end of this block, before it is opened as a workbook.
        file.write("PK\x03\x04 not really a workbook");
    } else if (kind != "missing") {
        if (PythonScript::interpreter().isEmpty())
            QSKIP("no python3 with openpyxl");
        const QString rows = kind == "names"
            ? R"([["Pickup",1,"","1",""],["Delay",1,"","1",""],["Curve",1,"","1",""],["Other",1,"","1",""]])"
            : R"([["Pickup",1,"","1",""],["Delay",1,"","1",""],["Curve",1,"","1",""]])";
        QByteArray out;
        QString error;
        QVERIFY2(PythonScript::run(
                     PythonScript::scriptPath("settings/make_setting_workbook.py"), { path, rows }, &out, &error),
            qPrintable(error));
    }
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    // The return value alone could also mean a timeout, so the title and the message are checked
    // as well.
    QVERIFY(!openWorkbook(path));
    QVERIFY(answerer.waitForSeen(1));
    QCOMPARE(answerer.seen().first().title, QString("Open"));
    QVERIFY2(answerer.seen().first().labels.join(' ').contains(message),
        qPrintable(answerer.seen().first().labels.join(' ')));
    QCOMPARE(newValues(model), before);
}

// A workbook of a few hundred kilobytes that inflates to millions of cells is read off the GUI
// thread: the open can be cancelled, and left alone it is refused with its reason; the table stays
// as it was and the next open works.
void TestSettingViewExcel::openOfAnInflatedWorkbookIsCancelledOrRefused()
{
    if (PythonScript::interpreter().isEmpty())
        QSKIP("no python3 with openpyxl");
    QString error;
    // The script writes its workbooks into the test folder under names of its own, and the code
    // below has to use exactly those names.
    QVERIFY2(PythonScript::run(PythonScript::scriptPath("workbook/make_inflated_workbooks.py"), { m_folder->path() },
                 nullptr, &error),
        qPrintable(error));
    SettingsGroupModel* model = m_view->settingsModel();
    model->setData(model->index(1, 2), 400, Qt::EditRole); // an edit that must survive
    const QStringList before = newValues(model);
    QAction cancel;
    // The view switches this action on while a workbook is being read and off again afterwards,
    // and triggering it cancels the open.
    m_view->setCancelOpenAction(&cancel);
    QSignalSpy loading(m_view.data(), &SettingViewWidget::loading);
    QSignalSpy done(m_view.data(), &SettingViewWidget::doneLoading);
    QSignalSpy opened(m_view.data(), &SettingViewWidget::workbookOpened);
    const QString path = m_folder->filePath("inflatedboth.xlsx");
    {
        ModalDialogAnswerer answerer;
        // No box is expected here. The answer is queued only so that an unexpected one would be
        // closed and then reported by the check on seen(), instead of holding up the test.
        answerer.enqueue(ModalDialogAnswerer::accept());
        m_view->openWorkbook(path);
        // Back on the event loop at once, the loading display up and its Cancel offered.
        QVERIFY(m_view->isOpeningWorkbook());
        QCOMPARE(loading.count(), 1);
        QVERIFY(cancel.isEnabled());
        cancel.trigger();
        QVERIFY(opened.wait(20000));
        // A cancelled open still ends with the signal, carrying its path and false, so a listener
        // always learns that it is over.
        QCOMPARE(opened.first(), QVariantList({ path, false }));
        QVERIFY(answerer.seen().isEmpty()); // a cancel needs no box
    }
    QVERIFY(!cancel.isEnabled());
    // The loading display was started once and must be ended once, also after a cancel.
    QCOMPARE(done.count(), 1);
    // The third file is the one cancelled above. It is now left to run, which also shows that a
    // cancel does not spoil a later open of the same path.
    for (const char* name : { "inflatedcells.xlsx", "inflatedstrings.xlsx", "inflatedboth.xlsx" }) {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        QVERIFY(!openWorkbook(m_folder->filePath(name)));
        QVERIFY(answerer.waitForSeen(1));
        QCOMPARE(answerer.seen().first().title, QString("Open"));
        QVERIFY2(answerer.seen().first().labels.join(' ').contains(
                     "The workbook holds more cells than a setting workbook can (65536 at most)"),
            qPrintable(answerer.seen().first().labels.join(' ')));
    }
    // One cancel and three refusals have passed, and the edit to 400 must still be in the table.
    QCOMPARE(newValues(model), before);
    QVERIFY(!m_view->isOpeningWorkbook());
    QVERIFY(!cancel.isEnabled());

    // Ready again: a workbook of the group opens.
    const QString good = m_folder->filePath("good.xlsx");
    QVERIFY2(
        PythonScript::run(PythonScript::scriptPath("settings/make_setting_workbook.py"),
            { good, R"([["Pickup",7,"","1",""],["Delay",300,"","1",""],["Curve",1,"","1",""],["Mask",3,"","1",""]])" },
            nullptr, &error),
        qPrintable(error));
    // This answerer has seen nothing yet, so its first box belongs to the good workbook.
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    QVERIFY(openWorkbook(good));
    QVERIFY(answerer.waitForSeen(1));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("Open success."));
    // The number cell 7 appears as "7.00" because Pickup has two decimals, which proves that the
    // value went through the model and replaced the 5.00 from the device.
    QCOMPARE(newValues(model).value(0), QString("7.00"));
}

QTEST_MAIN(TestSettingViewExcel)
#include "tst_settingviewexcel.moc"
