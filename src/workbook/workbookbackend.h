#pragma once

#include <QMap>
#include <QString>
#include <QVector>
#include <QtPlugin>

class QByteArray;
class QIODevice;

// What WorkbookWriter and WorkbookReader ask of the libraries that write and unpack .xlsx files.
// They live in a plugin of their own (libtorv-workbook.so beside the program, see WorkbookLibrary),
// so that libxlsxwriter and KArchive, with the libraries behind them, are loaded at the first
// workbook and not at start-up.

// One cell as WorkbookWriter keeps it. Rows and columns count from 1.
struct WorkbookCell
{
    enum Kind
    {
        String,
        Number,
        Boolean
    };
    int row;
    int column;
    Kind kind;
    QString text;
    // The number, or for a boolean 1 or 0.
    double number;
    // Decimals the number is shown with; -1: Excel's general format.
    int decimals = -1;
};

struct WorkbookSheetCells
{
    QString name;
    QVector<WorkbookCell> cells;
    // Column -> width in Excel's character units.
    QMap<int, double> widths;
};

// An opened zip package: reads its parts by their path inside the package.
class WorkbookPackage
{
public:
    enum ReadResult
    {
        Read,
        // No such part, or one that is a folder.
        Missing,
        // Larger than the most that may be read.
        TooLarge,
        Unreadable,
    };

    virtual ~WorkbookPackage() = default;

    // The part's inflated bytes as a sequential device open for reading (the caller owns it), or
    // null with *result set: Missing, TooLarge when the package declares more than maxSize bytes,
    // Unreadable. The declared size is not trusted: the caller counts the bytes it reads.
    virtual QIODevice* openPart(const QString& path, qint64 maxSize, ReadResult* result) const = 0;
};

// The plugin's root object.
class WorkbookBackend
{
public:
    virtual ~WorkbookBackend() = default;

    // Writes the sheets (in this order, every cell in the font, if one is named) as an .xlsx file
    // at path (in the file system's encoding). False with *error when it cannot.
    virtual bool writeWorkbook(
        const QByteArray& path, const QVector<WorkbookSheetCells>& sheets, const QString& fontName, QString* error)
        = 0;
    // The zip package at path, or null when the file is no zip package. The caller owns it.
    virtual WorkbookPackage* openPackage(const QString& path) = 0;
};

#define TORV_WORKBOOK_BACKEND_IID "org.torv.WorkbookBackend/1.0"
Q_DECLARE_INTERFACE(WorkbookBackend, TORV_WORKBOOK_BACKEND_IID)
