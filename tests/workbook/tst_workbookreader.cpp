/*
 * Opens real workbook files with WorkbookReader and checks the text, positions, limits and errors
 * it reports. initTestCase runs a Python script that fills one temporary folder, and the other
 * slots open files from there, some after copying, cutting or damaging them. Opening a file yields
 * the sheet names and shared strings, while a sheet's cells are read when sheet() is called, so
 * some faults appear at open() and others only later. Expected values come partly from openpyxl's
 * own dump and partly from fixed texts.
 */
#include "support/pythonscript.h"
#include "workbook/workbooklimits.h"
#include "workbook/workbookreader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Reads workbooks that openpyxl and a part-by-part writer made (make_workbooks.py).
class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithOpenpyxl();
    void openpyxlDetails();
    void handmadeSheetOrder();
    void handmadeCells_data();
    void handmadeCells();
    void rowsStayInTheGrid();
    void errors_data();
    void errors();
    void brokenSheetPart();
    void lockedFile();
    void inflatingParts();
    void entryLimitAndCancel();
    void survivesDamagedPackages();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Holds the generated workbooks and the files that slots derive from them. Slots share it, so
    // a slot that changes a file works on a copy under another name.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the other slots and skips them if it fails, so they can rely on
// the generated files being there.
void TestWorkbookReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(
        PythonScript::run(PythonScript::scriptPath("workbook/make_workbooks.py"), { m_dir.path() }, nullptr, &error),
        qPrintable(error));
}

// Every cell openpyxl sees, we see with the same text, and no others.
void TestWorkbookReader::agreesWithOpenpyxl()
{
    QByteArray json;
    QString error;
    QVERIFY2(PythonScript::run(
                 PythonScript::scriptPath("support/dump_workbook.py"), { path("openpyxl.xlsx") }, &json, &error),
        qPrintable(error));
    const QJsonObject dump = QJsonDocument::fromJson(json).object();

    WorkbookReader reader;
    QVERIFY2(reader.open(path("openpyxl.xlsx")), qPrintable(reader.errorString()));
    QStringList expectedNames;
    for (const QJsonValue& name : dump.value("sheets").toArray())
        expectedNames.append(name.toString());
    // The lists are compared in order, so a reader that sorted the names would fail here.
    QCOMPARE(reader.sheetNames(), expectedNames);

    for (const QString& name : expectedNames) {
        const WorkbookSheet sheet = reader.sheet(name);
        QVERIFY(!sheet.isNull());
        QCOMPARE(sheet.name(), name);
        const QJsonArray cells = dump.value("data").toObject().value(name).toObject().value("cells").toArray();
        // The count over the whole grid catches cells that only the reader sees. The loop after it
        // catches cells that are missing or have another text.
        int count = 0;
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (int c = 1; c <= sheet.columnCount(); ++c)
                count += sheet.hasValue(r, c) ? 1 : 0;
        QCOMPARE(count, cells.size());
        for (const QJsonValue& value : cells) {
            const QJsonArray cell = value.toArray();
            const int row = cell.at(0).toInt();
            const int column = cell.at(1).toInt();
            // The dump names the Python type of each value. Every kind but "str" and "bool" is
            // taken as a number and turned into text through a double, which gives 1e-07 for
            // 0.0000001 and writes whole numbers without a decimal point.
            const QString kind = cell.at(2).toString();
            QString expected;
            if (kind == "str")
                expected = cell.at(3).toString();
            else if (kind == "bool")
                expected = QVariant(cell.at(3).toBool()).toString();
            else
                expected = QVariant(cell.at(3).toDouble()).toString();
            QCOMPARE(sheet.cellText(row, column), expected);
        }
    }
}

// Pins fixed texts, so an error shared by the dump and the comparison code in agreesWithOpenpyxl
// would still show.
void TestWorkbookReader::openpyxlDetails()
{
    WorkbookReader reader;
    QVERIFY(reader.open(path("openpyxl.xlsx")));
    QCOMPARE(reader.sheetIndex("Sheet1"), 0);
    // Sheet names are looked up with case: "sheet1" gives index -1 and a null sheet although
    // "Sheet1" exists.
    QCOMPARE(reader.sheetIndex("sheet1"), -1);
    QVERIFY(reader.sheet("sheet1").isNull());

    const WorkbookSheet sheet = reader.sheet(0);
    QCOMPARE(sheet.cellText(1, 7), QString("0.001"));
    QCOMPARE(sheet.cellText(2, 3), QString("跳闸位置"));
    QCOMPARE(sheet.cellText(3, 5), QString("Реле 2"));
    QCOMPARE(sheet.cellText(4, 7), QString("1000"));
    QCOMPARE(sheet.cellText(5, 2), QString("true"));
    QCOMPARE(sheet.cellText(5, 3), QString("false"));
    // This value does not fit in 32 bits but is exact in a double, so all its digits must come
    // back without an exponent.
    QCOMPARE(sheet.cellText(5, 4), QString("12345678901"));
    QCOMPARE(sheet.cellText(5, 6), QString("1e-07"));
    // Column A is empty in row 6, which ends a scan of column A; the row still has its cell.
    QVERIFY(!sheet.hasValue(6, 1));
    QCOMPARE(sheet.cellText(6, 1), QString());
    QCOMPARE(sheet.cellText(6, 3), QString("after the gap"));

    QCOMPARE(reader.sheet(QString::fromUtf8("Настройки")).cellText(1, 2), QString(" padded "));
    // An existing sheet without cells is not null and has zero rows. A null sheet means that there
    // was nothing to read, as with index 3 below.
    const WorkbookSheet empty = reader.sheet("Empty");
    QVERIFY(!empty.isNull());
    QCOMPARE(empty.rowCount(), 0);
    QVERIFY(reader.sheet(3).isNull());
}

void TestWorkbookReader::handmadeSheetOrder()
{
    WorkbookReader reader;
    QVERIFY2(reader.open(path("handmade.xlsx")), qPrintable(reader.errorString()));
    // The order is the one the workbook lists, not that of the part numbers.
    QCOMPARE(reader.sheetNames(), QStringList({ "Second", "First", "Third" }));
    // "Second" lives in sheet3.xml, reached through an absolute target.
    QCOMPARE(reader.sheet(0).cellText(2, 2), QString("second sheet"));
    QCOMPARE(reader.sheet("Third").cellText(1, 1), QString("line\rbreak"));
}

void TestWorkbookReader::handmadeCells_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Kept apart from the text because an empty text alone does not tell whether the cell holds a
    // value.
    QTest::addColumn<bool>("hasValue");

    QTest::newRow("shared string") << "First" << 1 << 1 << "plain" << true;
    // A string split into differently formatted runs is joined into one text, and the phonetic
    // hint stored with it is left out.
    QTest::newRow("rich runs, no phonetic run") << "First" << 1 << 2 << "Bold and 正常" << true;
    QTest::newRow("escaped character") << "First" << 1 << 3 << "line\rbreak" << true;
    QTest::newRow("inline string") << "First" << 2 << 1 << "inline" << true;
    QTest::newRow("inline rich runs") << "First" << 2 << 2 << "Rich Русский" << true;
    QTest::newRow("integer") << "First" << 3 << 1 << "42" << true;
    QTest::newRow("decimal") << "First" << 3 << 2 << "0.1" << true;
    QTest::newRow("exponent") << "First" << 3 << 3 << "0.0015" << true;
    QTest::newRow("true") << "First" << 3 << 4 << "true" << true;
    QTest::newRow("false") << "First" << 3 << 5 << "false" << true;
    // A formula cell gives the result stored in the file, not the formula.
    QTest::newRow("formula result") << "First" << 4 << 1 << "ab" << true;
    QTest::newRow("error value") << "First" << 4 << 2 << "#DIV/0!" << true;
    // The cell is present in the file but holds no value, so it reads like an absent one: empty
    // text and hasValue false.
    QTest::newRow("cell without value") << "First" << 4 << 3 << "" << false;
    // Without a reference the position follows from the one before: the row after row 4 is row 5,
    // its first cell is column 1 and the next one column 2.
    QTest::newRow("row and cell without reference") << "First" << 5 << 1 << "7" << true;
    QTest::newRow("next cell without reference") << "First" << 5 << 2 << "plain" << true;
    // The largest row and column of the grid: 2^20 rows and 2^14 columns.
    QTest::newRow("last cell of the grid") << "Third" << 1048576 << 16384 << "1" << true;
}

void TestWorkbookReader::handmadeCells()
{
    QFETCH(QString, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, hasValue);

    WorkbookReader reader;
    QVERIFY(reader.open(path("handmade.xlsx")));
    const WorkbookSheet cells = reader.sheet(sheet);
    QVERIFY(!cells.isNull());
    QCOMPARE(cells.cellText(row, column), text);
    QCOMPARE(cells.hasValue(row, column), hasValue);
}

// A row without a reference after the grid's last row would be row 1,048,577: its cells are
// dropped, and the sheet ends at the grid's last row.
void TestWorkbookReader::rowsStayInTheGrid()
{
    WorkbookReader reader;
    QVERIFY(reader.open(path("handmade.xlsx")));
    const WorkbookSheet cells = reader.sheet("Third");
    QVERIFY(!cells.isNull());
    QCOMPARE(cells.rowCount(), WorkbookLimits::MaxRows);
    QCOMPARE(cells.columnCount(), WorkbookLimits::MaxColumns);
    // Asking beyond the grid is allowed and answers false.
    QVERIFY(!cells.hasValue(WorkbookLimits::MaxRows + 1, 1));
    QCOMPARE(cells.cellText(WorkbookLimits::MaxRows, WorkbookLimits::MaxColumns), QString("1"));
}

// Qt Test runs this before the rows of errors(), so the cut and empty files exist by the time they
// are opened.
void TestWorkbookReader::errors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");

    QFile whole(path("openpyxl.xlsx"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(path("cut.xlsx"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // A zip keeps its directory at the end of the file. The first half therefore begins like a zip
    // but has no directory, and the expected error is NotZip.
    cut.write(whole.read(whole.size() / 2));
    cut.close();
    QFile empty(path("empty.xlsx"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    QTest::newRow("missing") << "missing.xlsx" << int(WorkbookReader::FileNotFound);
    // The name "." resolves to the temporary folder itself. A folder counts as a file that was not
    // found.
    QTest::newRow("folder") << "." << int(WorkbookReader::FileNotFound);
    QTest::newRow("plain text") << "notzip.xlsx" << int(WorkbookReader::NotZip);
    QTest::newRow("empty file") << "empty.xlsx" << int(WorkbookReader::NotZip);
    // This one is a readable zip, so the error moves on from NotZip to NotWorkbook.
    QTest::newRow("zip without workbook") << "notworkbook.zip" << int(WorkbookReader::NotWorkbook);
    QTest::newRow("first half of a workbook") << "cut.xlsx" << int(WorkbookReader::NotZip);
}

void TestWorkbookReader::errors()
{
    QFETCH(QString, file);
    QFETCH(int, error);

    WorkbookReader reader;
    QVERIFY(!reader.open(path(file)));
    QCOMPARE(int(reader.error()), error);
    QVERIFY(!reader.errorString().isEmpty());
    // A failed open leaves no names behind and no sheet to fetch.
    QVERIFY(reader.sheetNames().isEmpty());
    QVERIFY(reader.sheet(0).isNull());
}

// The damage is in the sheet part, so open() succeeds and lists the name. The error is set when
// sheet(0) reads the part, and its text names the sheet.
void TestWorkbookReader::brokenSheetPart()
{
    WorkbookReader reader;
    QVERIFY(reader.open(path("brokensheet.xlsx")));
    QCOMPARE(reader.sheetNames(), QStringList({ "First" }));
    QVERIFY(reader.sheet(0).isNull());
    QCOMPARE(reader.error(), WorkbookReader::NotWorkbook);
    QVERIFY2(reader.errorString().contains("First"), qPrintable(reader.errorString()));
}

void TestWorkbookReader::lockedFile()
{
    // Root passes over permission bits, so the open below would succeed and the check would mean
    // nothing.
    if (geteuid() == 0)
        QSKIP("root reads files without read permission");
    // A copy is locked because other slots still need to read openpyxl.xlsx.
    QVERIFY(QFile::copy(path("openpyxl.xlsx"), path("locked.xlsx")));
    QVERIFY(QFile::setPermissions(path("locked.xlsx"), QFileDevice::WriteOwner));
    WorkbookReader reader;
    QVERIFY(!reader.open(path("locked.xlsx")));
    QCOMPARE(reader.error(), WorkbookReader::FileNotReadable);
}

// A part that inflates far beyond any workbook this program reads is refused, whatever size the
// package declares for it, and the other sheets still read.
void TestWorkbookReader::inflatingParts()
{
    WorkbookReader sheets;
    QVERIFY2(sheets.open(path("inflatingsheet.xlsx")), qPrintable(sheets.errorString()));
    QVERIFY(sheets.sheet("First").isNull());
    QCOMPARE(sheets.error(), WorkbookReader::NotWorkbook);
    QVERIFY2(sheets.errorString().contains("larger than"), qPrintable(sheets.errorString()));
    // The refusal of "First" does not close the workbook: the same reader goes on to the next
    // sheet without a new open().
    QCOMPARE(sheets.sheet("Second").cellText(2, 2), QString("second sheet"));

    WorkbookReader strings;
    // Shared strings are read by open(), so here the whole workbook is refused and not one sheet.
    QVERIFY(!strings.open(path("inflatingstrings.xlsx")));
    QCOMPARE(strings.error(), WorkbookReader::NotWorkbook);
    QVERIFY2(strings.errorString().contains("larger than"), qPrintable(strings.errorString()));
}

// Bytes changed at random places (fixed seed): every open and every sheet read ends with a result
// or an error, never a crash or a hang.
// The reader stops at its entry limit, counted over the shared strings and the sheets read, and
// at a raised cancel flag.
void TestWorkbookReader::entryLimitAndCancel()
{
    // handmade.xlsx: 3 sheets and 3 shared strings; its first sheet, "Second", 1 row and 1 cell;
    // "First" 5 rows and 15 cells.
    struct Case
    {
        int limit;
        int sheet; // -1: none read
        WorkbookReader::Error error;
    };
    // Each pair has a limit one too low and one just enough. open() counts 3 sheets + 3 strings =
    // 6. Reading "Second" adds 1 row + 1 cell, giving 8. Reading "First" after it adds 5 rows + 15
    // cells, giving 28. A limit equal to the count is accepted.
    const Case cases[] = { { 5, -1, WorkbookReader::TooManyEntries }, { 6, -1, WorkbookReader::NoError },
        { 7, 0, WorkbookReader::TooManyEntries }, { 8, 0, WorkbookReader::NoError },
        { 27, 1, WorkbookReader::TooManyEntries }, { 28, 1, WorkbookReader::NoError } };
    for (const Case& c : cases) {
        WorkbookReader reader;
        reader.setEntryLimit(c.limit);
        bool ok = reader.open(path("handmade.xlsx"));
        if (ok && c.sheet >= 0) {
            // Sheet 0 is read for both cases: its 2 entries are part of the 28 counted when sheet
            // 1 follows.
            reader.sheet(0);
            if (c.sheet == 1)
                reader.sheet(1);
            // sheet() returns a sheet and not a success flag, so the outcome is taken from
            // error().
            ok = reader.error() == WorkbookReader::NoError;
        }
        QCOMPARE(reader.error(), c.error);
        QCOMPARE(ok, c.error == WorkbookReader::NoError);
        if (!ok)
            QVERIFY2(reader.errorString().contains(QString::number(c.limit)), qPrintable(reader.errorString()));
    }

    // The reader gets the address of the flag, so the flag is declared first and outlives it.
    QAtomicInt cancel;
    WorkbookReader reader;
    reader.setCancelFlag(&cancel);
    QVERIFY(reader.open(path("handmade.xlsx")));
    // Raised after a successful open, to show that the flag is looked at again for each sheet.
    // Nothing lowers it, so the second open() is cancelled as well.
    cancel.storeRelaxed(1);
    QVERIFY(reader.sheet(0).isNull());
    QCOMPARE(reader.error(), WorkbookReader::Cancelled);
    QVERIFY(!reader.open(path("handmade.xlsx")));
    QCOMPARE(reader.error(), WorkbookReader::Cancelled);
}

// Two source files with 300 rounds each make 600 damaged packages. Damage may hit bytes that do
// not matter, so a successful open is as valid as a refused one; what counts is that a refusal
// carries an error text.
void TestWorkbookReader::survivesDamagedPackages()
{
    for (const QString& name : { QString("handmade.xlsx"), QString("openpyxl.xlsx") }) {
        QFile source(path(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        // Made anew for each source file, so the damage to one does not depend on the rounds run
        // for the other, and a failing round can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = original;
            // bounded(8) gives 0 to 7, so 1 to 8 bytes are overwritten. Positions may repeat, and
            // a byte may get the value it already had.
            const int changes = 1 + int(random.bounded(8));
            for (int i = 0; i < changes; ++i)
                damaged[int(random.bounded(damaged.size()))] = char(random.bounded(256));
            const QString file = path("damaged.xlsx");
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(damaged);
            out.close();

            WorkbookReader reader;
            if (!reader.open(file)) {
                QVERIFY(!reader.errorString().isEmpty());
                continue;
            }
            // Sheets are read too, because damage inside a sheet part can pass open() unnoticed.
            for (int sheet = 0; sheet < reader.sheetNames().size(); ++sheet) {
                const WorkbookSheet cells = reader.sheet(sheet);
                if (cells.isNull())
                    QVERIFY(!reader.errorString().isEmpty());
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
