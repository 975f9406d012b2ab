/*
 * Fills workbooks through WorkbookWriter, saves them and checks what other readers find in the
 * file. One helper writes a fixed sample with every kind of value; one slot compares it cell by
 * cell with openpyxl's dump, another with WorkbookReader. The remaining slots cover sheet naming
 * and what save() does to a file that already exists, both when it succeeds and when it is
 * refused.
 */
#include "support/pythonscript.h"
#include "workbook/workbookreader.h"
#include "workbook/workbookwriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <unistd.h>

// Writes workbooks and reads them back with openpyxl (dump_workbook.py) and with our reader.
class TestWorkbookWriter : public QObject
{
    Q_OBJECT

private slots:
    void safeSheetName_data();
    void safeSheetName();
    void readBackByOpenpyxl();
    void readBackByOurReader();
    void replacesExistingFile();
    void refusesWhatCannotBeWritten();
    void failedSaveKeepsOldFile();

private:
    QJsonObject dump(const QString& file);
    void writeSample(WorkbookWriter& writer);
    QTemporaryDir m_dir;
};

// Returns the script's JSON as an object. If the script fails, the reason goes to the log and the
// object is empty, so the caller's comparisons fail instead of this helper.
QJsonObject TestWorkbookWriter::dump(const QString& file)
{
    QByteArray json;
    QString error;
    if (!PythonScript::run(PythonScript::scriptPath("support/dump_workbook.py"), { file }, &json, &error)) {
        qWarning() << "openpyxl could not read" << file << error;
        return {};
    }
    return QJsonDocument::fromJson(json).object();
}

void TestWorkbookWriter::safeSheetName_data()
{
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "Settings"
                           << "Settings";
    // Each forbidden character becomes one space, so the length and the other characters stay as
    // they are.
    QTest::newRow("forbidden characters") << "a/b\\c?d*e[f]g:h"
                                          << "a b c d e f g h";
    // Excel does not allow an apostrophe as the first or last character of a sheet name; inside
    // the name it may stay, as the next row shows.
    QTest::newRow("apostrophes at the ends") << "'quoted'"
                                             << " quoted ";
    QTest::newRow("apostrophe inside") << "it's"
                                       << "it's";
    QTest::newRow("cut to 31") << QString(40, 'x') << QString(31, 'x');
    // The 35 characters are cut to 31, which leaves the apostrophe last, and it becomes a space.
    // The ends must therefore be treated after the cut.
    QTest::newRow("cut leaves an apostrophe") << QString(30, 'x') + "'tail" << QString(30, 'x') + " ";
    // The emoji takes two UTF-16 units, so the proposal has 32. Cutting at 31 would keep half of
    // the pair; the whole character is dropped and 30 remain.
    QTest::newRow("cut keeps surrogate pairs whole") << QString(30, 'x') + QString::fromUtf8("😀") << QString(30, 'x');
    QTest::newRow("Chinese") << QString::fromUtf8("保护定值") << QString::fromUtf8("保护定值");
    QTest::newRow("empty") << ""
                           << "Sheet1";
}

void TestWorkbookWriter::safeSheetName()
{
    QFETCH(QString, proposal);
    QFETCH(QString, name);
    QCOMPARE(WorkbookWriter::safeSheetName(proposal), name);
}

// The cells written here are the ones both read-back slots expect, so a change here needs a change
// in their checks and in the cell count.
void TestWorkbookWriter::writeSample(WorkbookWriter& writer)
{
    // addSheet() returns the name really used. The colon becomes a space beside the one already
    // there, hence two spaces.
    QCOMPARE(writer.addSheet("Data: 1"), QString("Data  1"));
    writer.setFontName("Arial");
    QVERIFY(writer.writeString(1, 1, "plain"));
    QVERIFY(writer.writeString(1, 2, QString::fromUtf8("中文")));
    QVERIFY(writer.writeString(1, 3, QString::fromUtf8("Русский")));
    QVERIFY(writer.writeString(1, 4, " spaced "));
    QVERIFY(writer.writeString(1, 5, "plain")); // the same shared string twice
    QVERIFY(writer.writeNumber(2, 1, 1));
    QVERIFY(writer.writeNumber(2, 2, 2.5));
    QVERIFY(writer.writeNumber(2, 3, -1e-7));
    // Too large for 32 bits, so it shows that write() does not narrow a qlonglong to int.
    QVERIFY(writer.write(2, 4, QVariant(qlonglong(12345678901))));
    // A cell cannot hold NaN as a number; it is accepted and comes out as the text "nan".
    QVERIFY(writer.write(2, 5, QVariant(std::nan(""))));
    QVERIFY(writer.writeBoolean(3, 1, true));
    QVERIFY(writer.write(3, 2, QVariant(false)));
    QVERIFY(writer.write(3, 3, QVariant(QString("text"))));
    // An invalid QVariant counts as success but leaves no cell, which both read-back slots check
    // at row 3, column 4.
    QVERIFY(writer.write(3, 4, QVariant()));
    QVERIFY(writer.writeString(3, 5, "replaced"));
    // Writing to the same cell again replaces its value, so only this text is in the file.
    QVERIFY(writer.writeString(3, 5, "replacement"));
    // Rows and columns count from 1. A position outside the grid is refused by the return value
    // alone, and the workbook can still be saved.
    QVERIFY(!writer.writeString(0, 1, "outside"));
    QVERIFY(!writer.writeString(1, WorkbookWriter::MaxColumns + 1, "outside"));
    writer.setColumnWidth(1, 12);
    writer.setColumnWidth(3, 30);

    // The new sheet becomes the current one: writes after this call go to it, including those a
    // caller makes later.
    QCOMPARE(writer.addSheet(QString::fromUtf8("Другой")), QString::fromUtf8("Другой"));
    QVERIFY(writer.writeString(1, 1, "second"));
}

void TestWorkbookWriter::readBackByOpenpyxl()
{
    WorkbookWriter writer;
    writeSample(writer);
    const QString file = m_dir.filePath("sample.xlsx");
    QVERIFY2(writer.save(file), qPrintable(writer.errorString()));

    const QJsonObject book = dump(file);
    QCOMPARE(book.value("sheets").toArray(), QJsonArray({ "Data  1", QString::fromUtf8("Другой") }));

    const QJsonObject data = book.value("data").toObject().value("Data  1").toObject();
    QMap<QPair<int, int>, QJsonArray> cells;
    for (const QJsonValue& value : data.value("cells").toArray()) {
        const QJsonArray cell = value.toArray();
        cells.insert({ cell.at(0).toInt(), cell.at(1).toInt() }, cell);
        QCOMPARE(cell.at(4).toString(), QString("Arial"));
    }
    // JSON has a single number type, so the value alone cannot tell 1 from 1.0. The kind reported
    // by openpyxl is compared as well, to show that whole numbers are read as int.
    auto check = [&](int row, int column, const QString& kind, const QJsonValue& value) {
        const QJsonArray cell = cells.value({ row, column });
        QVERIFY2(!cell.isEmpty(), qPrintable(QString("no cell %1,%2").arg(row).arg(column)));
        QCOMPARE(cell.at(2).toString(), kind);
        QCOMPARE(cell.at(3), value);
    };
    check(1, 1, "str", "plain");
    check(1, 2, "str", QString::fromUtf8("中文"));
    check(1, 3, "str", QString::fromUtf8("Русский"));
    check(1, 4, "str", " spaced ");
    check(1, 5, "str", "plain");
    check(2, 1, "int", 1);
    check(2, 2, "float", 2.5);
    check(2, 3, "float", -1e-7);
    check(2, 4, "int", 12345678901.0);
    check(2, 5, "str", "nan");
    check(3, 1, "bool", true);
    check(3, 2, "bool", false);
    check(3, 3, "str", "text");
    check(3, 5, "str", "replacement");
    QVERIFY(!cells.contains({ 3, 4 }));
    // Five cells in row 1, five in row 2 and four in row 3, where column 4 was left empty.
    QCOMPARE(cells.size(), 14);

    // Excel stores a width with its padding: a little above the width asked for.
    const QJsonObject widths = data.value("widths").toObject();
    // Only columns 1 and 3 were given a width; column 2 keeps the default and is not listed.
    QCOMPARE(widths.size(), 2);
    QVERIFY(widths.value("1").toDouble() >= 12 && widths.value("1").toDouble() < 13);
    QVERIFY(widths.value("3").toDouble() >= 30 && widths.value("3").toDouble() < 31);
}

void TestWorkbookWriter::readBackByOurReader()
{
    WorkbookWriter writer;
    writeSample(writer);
    // Control characters and text that looks like the format's own escapes read back as written.
    const QString awkward = QString::fromLatin1("a\x01b\rc_x000D_d");
    // writeSample() ended on its second sheet, so this lands there and is read back from sheet(1).
    // The format spells a carriage return as _x000D_, so the literal text must be escaped on
    // writing or it would come back as "\r".
    QVERIFY(writer.writeString(4, 1, awkward));
    const QString file = m_dir.filePath("roundtrip.xlsx");
    QVERIFY(writer.save(file));

    WorkbookReader reader;
    QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetNames(), QStringList({ "Data  1", QString::fromUtf8("Другой") }));
    const WorkbookSheet sheet = reader.sheet(0);
    QCOMPARE(sheet.cellText(1, 2), QString::fromUtf8("中文"));
    QCOMPARE(sheet.cellText(1, 4), QString(" spaced "));
    QCOMPARE(sheet.cellText(2, 2), QString("2.5"));
    QCOMPARE(sheet.cellText(2, 3), QString("-1e-07"));
    QCOMPARE(sheet.cellText(2, 4), QString("12345678901"));
    QCOMPARE(sheet.cellText(3, 1), QString("true"));
    QVERIFY(!sheet.hasValue(3, 4));
    QCOMPARE(reader.sheet(1).cellText(1, 1), QString("second"));
    QCOMPARE(reader.sheet(1).cellText(4, 1), awkward);
}

void TestWorkbookWriter::replacesExistingFile()
{
    const QString file = m_dir.filePath("replace.xlsx");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Far longer than a workbook with one cell, so bytes left over from the old contents would
    // trail behind the new ones.
    old.write(QByteArray(100000, 'o'));
    old.close();

    WorkbookWriter writer;
    // No sheet was added; the first write supplies one under the default name "Sheet1".
    writer.writeString(1, 1, "new");
    QVERIFY2(writer.save(file), qPrintable(writer.errorString()));
    WorkbookReader reader;
    QVERIFY(reader.open(file));
    QCOMPARE(reader.sheetNames(), QStringList({ "Sheet1" }));
    QCOMPARE(reader.sheet(0).cellText(1, 1), QString("new"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({ ".~replace*" }, QDir::Files | QDir::Hidden), QStringList());
}

void TestWorkbookWriter::refusesWhatCannotBeWritten()
{
    WorkbookWriter writer;
    writer.writeString(1, 1, "x");
    QVERIFY(!writer.save(m_dir.filePath("missing/folder/book.xlsx")));
    QVERIFY(!writer.errorString().isEmpty());
    // save() does not create missing folders, not even the first one of the path.
    QVERIFY(!QFile::exists(m_dir.filePath("missing")));
    QVERIFY(!writer.save(m_dir.path()));

    if (geteuid() != 0) {
        const QString file = m_dir.filePath("readonly.xlsx");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        // The folder itself is writable, so renaming a finished file over this one would succeed.
        // The save must still respect the read-only mark on the target.
        QVERIFY(!writer.save(file));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

void TestWorkbookWriter::failedSaveKeepsOldFile()
{
    const QString file = m_dir.filePath("keep.xlsx");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // Excel compares sheet names without case: the second sheet is refused and nothing is saved.
    WorkbookWriter writer;
    writer.addSheet("Same");
    writer.addSheet("SAME");
    QVERIFY(!writer.save(file));
    // The error names the sheet that was refused, spelled as it was given.
    QVERIFY(writer.errorString().contains("SAME"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(m_dir.path()).entryList({ ".~keep*" }, QDir::Files | QDir::Hidden), QStringList());
}

// Creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestWorkbookWriter)
#include "tst_workbookwriter.moc"
