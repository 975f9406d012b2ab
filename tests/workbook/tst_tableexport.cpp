/*
 * Exports item models to .xlsx files in a temporary folder and checks what another program finds
 * in them. A Python script dumps each workbook as JSON, which is parsed into cells and column
 * widths for the comparisons. The model filled before the first test is shared by several tests,
 * none of which changes it. The recognition of numbers in texts is also tested directly, without a
 * workbook, for several locales.
 */
#include "support/pythonscript.h"
#include "workbook/tableexport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Exports a small model and reads the workbook back with openpyxl.
class TestTableExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsShownColumns();
    void numberTextsBecomeNumbers();
    void numberInTextForAnyNumber();
    void emptyModel();
    void sheetTitleIsMadeSafe_data();
    void sheetTitleIsMadeSafe();
    void failures();

private:
    struct Sheet
    {
        QString name;
        // Keyed by row and column, both from 1. The value is the script's whole entry: row,
        // column, type, value, font name and number format.
        QMap<QPair<int, int>, QJsonArray> cells;
        // Column widths under the column's number as text, "1" for the first.
        QJsonObject widths;
        int maxRow = 0;
    };
    Sheet readBack(const QString& file);

    QTemporaryDir m_dir;
    QStandardItemModel m_model;
};

void TestTableExport::initTestCase()
{
    m_model.setHorizontalHeaderLabels({ "No.", "Name", "State", "Value", "Unit" });
    // The third row holds texts where the others hold a bool and numbers, so that both kinds pass
    // through the same columns.
    const QList<QVariantList> rows = {
        { 1, QString::fromUtf8("跳闸位置"), true, 12.5, "A" },
        { 2, QString::fromUtf8("Реле"), false, -3, "" },
        { 3, "a longer name here", QString("1"), QString("text"), "kV" },
    };
    for (const QVariantList& values : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& value : values) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            items.append(item);
        }
        m_model.appendRow(items);
    }
}

// When the script fails, or the workbook does not have exactly one sheet, the result is an empty
// Sheet; the caller's comparisons then fail, as nothing is verified here.
TestTableExport::Sheet TestTableExport::readBack(const QString& file)
{
    QByteArray json;
    QString error;
    Sheet sheet;
    if (!PythonScript::run(PythonScript::scriptPath("support/dump_workbook.py"), { file }, &json, &error)) {
        qWarning() << error;
        return sheet;
    }
    const QJsonObject book = QJsonDocument::fromJson(json).object();
    const QJsonArray names = book.value("sheets").toArray();
    if (names.size() != 1)
        return sheet;
    sheet.name = names.at(0).toString();
    const QJsonObject data = book.value("data").toObject().value(sheet.name).toObject();
    for (const QJsonValue& value : data.value("cells").toArray()) {
        const QJsonArray cell = value.toArray();
        sheet.cells.insert({ cell.at(0).toInt(), cell.at(1).toInt() }, cell);
    }
    sheet.widths = data.value("widths").toObject();
    sheet.maxRow = data.value("max_row").toInt();
    return sheet;
}

void TestTableExport::exportsShownColumns()
{
    const QString file = m_dir.filePath("export.xlsx");
    // Model columns 0 and 4 are left out, so "Name" moves to sheet column 1. The 2 names the
    // On/Off column by its place in the model, not in the sheet: "State" is model column 2 and
    // lands in sheet column 2 only because counting there starts at 1.
    QVERIFY(exportModelToXlsx(&m_model, file, { 0, 4 }, "Binary Inputs", "M1", 2, "On", "Off"));
    const Sheet sheet = readBack(file);
    QCOMPARE(sheet.name, QString("Binary Inputs"));

    // (row, column) -> type and value as openpyxl sees them.
    const QList<std::tuple<int, int, QString, QJsonValue>> expected = {
        { 1, 1, "str", "Binary Inputs" },
        { 1, 2, "str", "M1" },
        { 2, 1, "str", "Name" },
        { 2, 2, "str", "State" },
        { 2, 3, "str", "Value" },
        { 3, 1, "str", QString::fromUtf8("跳闸位置") },
        { 3, 2, "str", "On" },
        { 3, 3, "float", 12.5 },
        { 4, 1, "str", QString::fromUtf8("Реле") },
        { 4, 2, "str", "Off" },
        { 4, 3, "int", -3 },
        { 5, 1, "str", "a longer name here" },
        { 5, 2, "str", "On" }, // the text "1" converts to true
        { 5, 3, "str", "text" },
    };
    // Equal counts rule out extra cells, such as one from the left-out "Unit" column: 2 in the
    // title row, 3 headers and 9 values make 14.
    QCOMPARE(sheet.cells.size(), expected.size());
    for (const auto& [row, column, kind, value] : expected) {
        const QJsonArray cell = sheet.cells.value({ row, column });
        QVERIFY2(!cell.isEmpty(), qPrintable(QString("no cell %1,%2").arg(row).arg(column)));
        QCOMPARE(cell.at(2).toString(), kind);
        QCOMPARE(cell.at(3), value);
        QCOMPARE(cell.at(4).toString(), QString("Arial"));
    }

    // 3 times the longest text of each exported column: "a longer name here" (18),
    // "State" (5; "On"/"Off" are shorter), "Value" and "text" and "12.5" (5).
    const QList<QPair<QString, int>> widths = { { "1", 54 }, { "2", 15 }, { "3", 15 } };
    QCOMPARE(sheet.widths.size(), widths.size());
    for (const auto& [column, width] : widths) {
        const double stored = sheet.widths.value(column).toDouble();
        // The stored width may exceed the expected one by less than one unit: 54 up to just under
        // 55 passes for the first column.
        QVERIFY2(stored >= width && stored < width + 1, qPrintable(QString("column %1: %2").arg(column).arg(stored)));
    }
}

// The tables hold their values as the texts they show; the sheet gets the numbers among them as
// numbers, shown with the same decimals, and everything else as the text it is.
void TestTableExport::numberTextsBecomeNumbers()
{
    struct Case
    {
        QString text;
        // Set on the item under KeepTextRole; true keeps a text as text even if it reads as a
        // number.
        bool keepText;
        QString kind; // as openpyxl reads the cell
        QJsonValue value;
        QString format;
    };
    // The long numbers mark the limit: 123456789012.345 has 15 digits and becomes a number, while
    // the 16 digits of 1234567890123456 stay text.
    const QList<Case> cases = {
        { "12.50", false, "float", 12.5, "0.00" },
        { "-3", false, "int", -3, "0" },
        { "0", false, "int", 0, "0" },
        { "0.001", false, "float", 0.001, "0.000" },
        { "123456789012.345", false, "float", 123456789012.345, "0.000" },
        { "0010", false, "str", "0010", "General" }, // a control word's hex digits
        { "1000", true, "str", "1000", "General" }, // a control word the model marks
        { "12,5", false, "str", "12,5", "General" }, // no number in English
        { "1.5 kV", false, "str", "1.5 kV", "General" },
        { "-0.000", false, "str", "-0.000", "General" },
        { "1234567890123456", false, "str", "1234567890123456", "General" }, // more than a double holds
        { "1.", false, "str", "1.", "General" },
        { "-", false, "str", "-", "General" },
        { "2026-06-08 09:15:02", false, "str", "2026-06-08 09:15:02", "General" },
    };
    // The export call takes no locale, so the default is fixed to keep "12.50" and "12,5" from
    // depending on the machine's settings. It stays set for the tests that run after this one.
    QLocale::setDefault(QLocale::c());
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({ "Value" });
    for (const Case& c : cases) {
        auto* item = new QStandardItem(c.text);
        item->setData(c.keepText, TableExport::KeepTextRole);
        model.appendRow(item);
    }
    const QString file = m_dir.filePath("numbers.xlsx");
    // The empty list leaves out no column, and -1 means that no column is shown as On/Off.
    QVERIFY(exportModelToXlsx(&model, file, {}, "Values", "M1", -1, "", ""));
    const Sheet sheet = readBack(file);
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        // Row 1 holds the title and row 2 the headers, so case 0 is in row 3. A missing cell gives
        // an empty array, which the size check below catches.
        const QJsonArray cell = sheet.cells.value({ i + 3, 1 });
        QVERIFY2(cell.size() == 6, qPrintable(c.text));
        // The case's text is added to both sides only so that a failure shows which case it was.
        QCOMPARE(cell.at(2).toString() + " " + c.text, c.kind + " " + c.text);
        QCOMPARE(cell.at(3), c.value);
        QCOMPARE(cell.at(4).toString(), QString("Arial"));
        QCOMPARE(cell.at(5).toString() + " " + c.text, c.format + " " + c.text);
    }

    // In Russian the table writes a decimal comma, and so it is read.
    const QLocale russian(QLocale::Russian);
    double value = 0;
    int decimals = 0;
    QVERIFY(TableExport::numberInText("-12,50", russian, &value, &decimals));
    QCOMPARE(value, -12.5);
    // The decimals are counted in the text: the value -12.5 alone would give 1, not 2.
    QCOMPARE(decimals, 2);
    QVERIFY(!TableExport::numberInText("12.50", russian, &value, &decimals));
}

// Any number a table shows with its locale's fixed decimals reads back as that number with those
// decimals; the same text with leading zeros does not.
void TestTableExport::numberInTextForAnyNumber()
{
    // The fixed seed gives the same 20000 texts on each run, so a failure can be repeated.
    QRandomGenerator random(41);
    const QList<QLocale> locales = { QLocale::c(), QLocale(QLocale::Chinese), QLocale(QLocale::Russian) };
    for (int n = 0; n < 20000; ++n) {
        const QLocale& locale = locales.at(n % locales.size());
        const int decimals = random.bounded(7);
        // The magnitude runs from 1 to 10^8, so a number has at most 8 digits before the point and
        // 6 after it. These 14 digits stay within the 15 that a double holds.
        const double magnitude = std::pow(10.0, random.bounded(9));
        const double wanted = (random.generateDouble() - 0.5) * magnitude;
        QString text = locale.toString(wanted, 'f', decimals);
        // toString() may group the digits, as in "1,234.5"; the texts under test carry no group
        // separators.
        text.remove(locale.groupSeparator());
        double value = 0;
        int found = -1;
        // A small negative number can round to zero: -0.004 with two decimals gives "-0.00". Such
        // a text must be refused, and it is the only kind here that may be.
        const bool negativeZero = text.startsWith(locale.negativeSign()) && locale.toDouble(text) == 0;
        const bool number = TableExport::numberInText(text, locale, &value, &found);
        QVERIFY2(number != negativeZero, qPrintable(QString("%1 (%2)").arg(text, locale.name())));
        if (!number)
            continue;
        QVERIFY2(found == decimals, qPrintable(QString("%1 (%2): %3 decimals").arg(text, locale.name()).arg(found)));
        // The value is compared through its text, since the text holds the wanted number already
        // rounded to its decimals.
        QString again = locale.toString(value, 'f', decimals);
        again.remove(locale.groupSeparator());
        QVERIFY2(again == text, qPrintable(QString("%1 (%2) reads as %3").arg(text, locale.name(), again)));
        // The sign is dropped before the zero goes in front: "-3.5" becomes "03.5" and "0.25"
        // becomes "00.25".
        const QString padded = QLatin1Char('0') + text.mid(text.startsWith(locale.negativeSign()) ? 1 : 0);
        QVERIFY2(!TableExport::numberInText(padded, locale, &value, &found), qPrintable(padded));
    }
}

void TestTableExport::emptyModel()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({ "A", "" });
    const QString file = m_dir.filePath("empty.xlsx");
    QVERIFY(exportModelToXlsx(&model, file, {}, "Empty", "", -1, "", ""));
    const Sheet sheet = readBack(file);
    // Without data rows the sheet still has its title row and its header row.
    QCOMPARE(sheet.maxRow, 2);
    QCOMPARE(sheet.cells.value({ 2, 1 }).at(3).toString(), QString("A"));
    // The column with no text at all gets width 0.
    QCOMPARE(sheet.widths.value("2").toDouble(), 0.0);
}

void TestTableExport::sheetTitleIsMadeSafe_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheetName");
    // Each forbidden character becomes one space; the colon's and the one already after it give
    // the two spaces in the expected name.
    QTest::newRow("colon and slash") << "Trip: 1/2"
                                     << "Trip  1 2";
    // The title has 33 characters; the name loses the last two, " A", to come down to 31.
    QTest::newRow("longer than 31") << QString("Protection values of the device A")
                                    << "Protection values of the device";
}

void TestTableExport::sheetTitleIsMadeSafe()
{
    QFETCH(QString, title);
    QFETCH(QString, sheetName);
    const QString file = m_dir.filePath("title.xlsx");
    QVERIFY(exportModelToXlsx(&m_model, file, {}, title, "M1", -1, "", ""));
    const Sheet sheet = readBack(file);
    QCOMPARE(sheet.name, sheetName);
    // Only the sheet's name is altered; the title cell keeps the full text.
    QCOMPARE(sheet.cells.value({ 1, 1 }).at(3).toString(), title);
    QCOMPARE(sheet.widths.size(), 5);
}

void TestTableExport::failures()
{
    // A null model is refused before a file appears under the given name.
    QVERIFY(!exportModelToXlsx(nullptr, m_dir.filePath("none.xlsx"), {}, "T", "", -1, "", ""));
    QVERIFY(!QFile::exists(m_dir.filePath("none.xlsx")));
    // The folder "no/such" does not exist, and the export is expected to fail there rather than
    // create it.
    QVERIFY(!exportModelToXlsx(&m_model, m_dir.filePath("no/such/folder.xlsx"), {}, "T", "", -1, "", ""));
}

QTEST_MAIN(TestTableExport)
#include "tst_tableexport.moc"
