#pragma once

#include "workbook/workbookbackend.h"
#include "workbook/workbooksheet.h"

#include <QAtomicInt>
#include <QString>
#include <QStringList>

#include <memory>

class PartDevice;

// Reads the sheets of an .xlsx workbook (a zip of XML parts) as text. The package is unpacked by
// the workbook library (WorkbookLibrary), which open() loads at the first workbook.
class WorkbookReader
{
public:
    enum Error
    {
        NoError,
        FileNotFound,
        // The file exists but cannot be opened for reading (in use, locked, no permission).
        FileNotReadable,
        NotZip,
        // A zip without the parts of a workbook, or with parts that do not parse.
        NotWorkbook,
        // The workbook library cannot be loaded.
        NoLibrary,
        // More entries than the reader takes (see setEntryLimit).
        TooManyEntries,
        // The cancel flag was raised.
        Cancelled,
    };

    // The most entries (sheets, shared strings, rows and cells, together) read from one workbook. The
    // workbooks this program opens hold a few thousand: a setting group has at most 255 rows, a device
    // template a row per point; the default leaves room for notes beside them and refuses, in a
    // fraction of a second, a package whose few hundred kilobytes inflate to millions of cells.
    static constexpr int DefaultEntryLimit = 65536;
    void setEntryLimit(int entries) { m_entryLimit = entries; }
    // Reading stops with Cancelled soon after *flag becomes non-zero (set from any thread); the flag
    // must outlive the reads.
    void setCancelFlag(const QAtomicInt* flag) { m_cancel = flag; }

    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    // Opens the workbook and reads its sheet list and shared strings; the sheets themselves are
    // read by sheet().
    bool open(const QString& path);
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    // In workbook order (the order of the tabs), not the order of the files in the package.
    QStringList sheetNames() const { return m_sheetNames; }
    // The index of the sheet named exactly so (case-sensitive); -1 when there is none.
    int sheetIndex(const QString& name) const { return m_sheetNames.indexOf(name); }

    // A null sheet when the index is out of range or the sheet cannot be read (errorString says why).
    WorkbookSheet sheet(int index);
    WorkbookSheet sheet(const QString& name) { return sheet(sheetIndex(name)); }

private:
    bool fail(Error error, const QString& text);
    // A part that is there but cannot be read fails with its reason; a missing one fails nothing.
    WorkbookPackage::ReadResult openPart(const QString& path, std::unique_ptr<PartDevice>* device);
    // The whole part, for the small ones that name the others.
    WorkbookPackage::ReadResult readPart(const QString& path, QByteArray* data);
    bool tooLarge(const QString& path);
    bool readSharedStrings(const QString& path);
    // Counts one more entry read; false (failing the read) beyond the limit or once cancelled.
    bool takeEntry();
    // True, failing the read, once the cancel flag is raised.
    bool stopIfCancelled();

    std::unique_ptr<WorkbookPackage> m_package;
    Error m_error = NoError;
    QString m_errorString;
    QStringList m_sheetNames;
    QStringList m_sheetPaths;
    QStringList m_sharedStrings;
    int m_entryLimit = DefaultEntryLimit;
    int m_entries = 0;
    const QAtomicInt* m_cancel = nullptr;
};
