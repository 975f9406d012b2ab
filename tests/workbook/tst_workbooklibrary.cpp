/*
 * Checks what callers get while the workbook library cannot be found, and that the same process
 * can use it afterwards. The first slot points Qt's library search path at an empty folder, lets a
 * save, an export, a read and a direct backend request fail, then restores the path and repeats
 * the save and the read with the same objects. The second slot exports a small table and compares
 * the file through WorkbookReader and through openpyxl. Both slots write into one temporary
 * folder.
 */
#include "support/pythonscript.h"
#include "workbook/tableexport.h"
#include "workbook/workbooklibrary.h"
#include "workbook/workbookreader.h"
#include "workbook/workbookwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// Workbooks through the workbook library as the program has it: libtorv-workbook.so beside the
// test (the copy the build puts there), loaded at the first workbook. The slots run in order: the
// library is missing first, then found, and stays loaded from then on.
class TestWorkbookLibrary : public QObject
{
    Q_OBJECT

private slots:
    void withoutTheLibraryEveryWorkbookSaysSo();
    void anExportReadsBackThroughTheLoadedLibrary();

private:
    // Shared by both slots. The first one lists the whole folder and expects a single file, so
    // nothing else may be written here before it.
    QTemporaryDir m_dir;
};

// Linux lists the files mapped into a process in /proc/self/maps, so this sees a loaded library
// without asking WorkbookLibrary. A list that cannot be opened counts as not mapped.
static bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtorv-workbook.so");
}

void TestWorkbookLibrary::withoutTheLibraryEveryWorkbookSaysSo()
{
    QVERIFY(!libraryMapped());
    const QStringList paths = QCoreApplication::libraryPaths();
    QTemporaryDir empty;
    QCoreApplication::setLibraryPaths({ empty.path() });

    // An existing file stays as it was, and no new one is made.
    const QString existing = m_dir.filePath("existing.xlsx");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    WorkbookWriter writer;
    writer.writeString(1, 1, "text");
    QVERIFY(!writer.save(existing));
    QVERIFY2(writer.errorString().contains("libtorv-workbook.so"), qPrintable(writer.errorString()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
    file.close();
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("1.5"));
    const QString exported = m_dir.filePath("export.xlsx");
    QVERIFY(!exportModelToXlsx(&model, exported, {}, "Sheet", "M1", -1, QString(), QString()));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also
    // show.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("existing.xlsx"));

    WorkbookReader reader;
    QVERIFY(!reader.open(existing));
    // The file holds plain text, yet the error is NoLibrary and not NotZip: the missing library is
    // reported before the contents are judged.
    QCOMPARE(reader.error(), WorkbookReader::NoLibrary);
    QVERIFY2(reader.errorString().contains("libtorv-workbook.so"), qPrintable(reader.errorString()));
    QVERIFY(reader.sheet(0).isNull());

    QString why;
    QVERIFY(!WorkbookLibrary::backend(&why));
    QCOMPARE(why, writer.errorString());
    QVERIFY(!libraryMapped());

    // Once the library is where it belongs, the next attempt finds it.
    QCoreApplication::setLibraryPaths(paths);
    // The failed save left the cell in the writer, so the same object can save it now.
    QVERIFY2(writer.save(existing), qPrintable(writer.errorString()));
    QVERIFY(reader.open(existing));
    QCOMPARE(reader.sheet(0).cellText(1, 1), QString("text"));
}

void TestWorkbookLibrary::anExportReadsBackThroughTheLoadedLibrary()
{
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({ "Name", "Value", "Word" });
    // Text i goes to model row i / 3, column i % 3. In the sheet, row 1 holds "M1" and row 2 the
    // headers, so "-3" at i = 4 is model cell (1, 1) and sheet cell (4, 2).
    const QStringList texts = { "Idiff>", "1.250", "0010", QString::fromUtf8("Время"), "-3", "text" };
    for (int i = 0; i < texts.size(); ++i)
        model.setItem(i / 3, i % 3, new QStandardItem(texts.at(i)));
    const QString file = m_dir.filePath("table.xlsx");
    QVERIFY(exportModelToXlsx(&model, file, {}, "Table", "M1", -1, QString(), QString()));
    QVERIFY(libraryMapped());

    WorkbookReader reader;
    QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetNames(), QStringList("Table"));
    const WorkbookSheet sheet = reader.sheet(0);
    QCOMPARE(sheet.cellText(1, 2), QString("M1"));
    QCOMPARE(sheet.cellText(2, 3), QString("Word"));
    QCOMPARE(sheet.cellText(3, 2), QString("1.25"));
    QCOMPARE(sheet.cellText(4, 1), QString::fromUtf8("Время"));

    // openpyxl sees the numbers as numbers, with the table's decimals, and texts as texts.
    QByteArray json;
    QString error;
    QVERIFY2(PythonScript::run(PythonScript::scriptPath("support/dump_workbook.py"), { file }, &json, &error),
        qPrintable(error));
    QMap<QPair<int, int>, QJsonArray> cells;
    const QJsonArray all
        = QJsonDocument::fromJson(json).object()["data"].toObject()["Table"].toObject()["cells"].toArray();
    for (const QJsonValue& value : all)
        cells.insert({ value[0].toInt(), value[1].toInt() }, value.toArray());
    // The three decimals of "1.250" survive only in the number format; the value is 1.25. "0010"
    // stays text, which keeps its leading zeros.
    QCOMPARE(cells.value({ 3, 2 }), QJsonArray({ 3, 2, "float", 1.25, "Arial", "0.000" }));
    QCOMPARE(cells.value({ 3, 3 }), QJsonArray({ 3, 3, "str", "0010", "Arial", "General" }));
    QCOMPARE(cells.value({ 4, 2 }), QJsonArray({ 4, 2, "int", -3, "Arial", "0" }));
}

QTEST_MAIN(TestWorkbookLibrary)
#include "tst_workbooklibrary.moc"
