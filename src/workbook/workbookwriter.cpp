#include "workbook/workbookwriter.h"

#include "workbook/workbooklibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Excel's limit for the text of one cell, in characters.
constexpr int MaxCellText = 32767;
constexpr int MaxSheetName = 31;

bool isBlankedInSheetName(QChar c)
{
    return c == '/' || c == '\\' || c == '?' || c == '*' || c == '[' || c == ']' || c == ':';
}
} // namespace

QString WorkbookWriter::safeSheetName(const QString& proposal)
{
    QString name = proposal;
    for (QChar& c : name) {
        if (isBlankedInSheetName(c))
            c = ' ';
    }
    if (name.size() > MaxSheetName) {
        int length = MaxSheetName;
        // Never leave half of a surrogate pair at the end.
        if (name.at(length - 1).isHighSurrogate())
            --length;
        name.truncate(length);
    }
    // After the cut, so that the cut cannot leave an apostrophe at the end either.
    if (name.startsWith('\''))
        name[0] = ' ';
    if (name.endsWith('\''))
        name[name.size() - 1] = ' ';
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");
    return name;
}

QString WorkbookWriter::addSheet(const QString& name)
{
    Sheet sheet;
    sheet.name = safeSheetName(name);
    m_sheets.append(sheet);
    return sheet.name;
}

QStringList WorkbookWriter::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

WorkbookWriter::Sheet& WorkbookWriter::current()
{
    if (m_sheets.isEmpty())
        addSheet(QStringLiteral("Sheet1"));
    return m_sheets.last();
}

bool WorkbookWriter::addCell(const Cell& cell)
{
    if (cell.row < 1 || cell.row > MaxRows || cell.column < 1 || cell.column > MaxColumns)
        return false;
    current().cells.append(cell);
    return true;
}

bool WorkbookWriter::writeString(int row, int column, const QString& text)
{
    QString stored = text.left(MaxCellText);
    // The file format writes characters XML cannot hold as _xHHHH_ (libxlsxwriter does that for
    // control characters); text that reads like such an escape has its underscore escaped, so it
    // reads back as written.
    if (stored.contains(QLatin1String("_x"))) {
        static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
        stored.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    }
    return addCell({ row, column, Cell::String, stored, 0 });
}

bool WorkbookWriter::writeNumber(int row, int column, double number)
{
    // The file format has no text for NaN or infinity; such a value is kept as its text.
    if (!std::isfinite(number))
        return writeString(row, column, QVariant(number).toString());
    return addCell({ row, column, Cell::Number, QString(), number });
}

bool WorkbookWriter::writeNumber(int row, int column, double number, int decimals)
{
    if (!std::isfinite(number))
        return writeString(row, column, QVariant(number).toString());
    return addCell({ row, column, Cell::Number, QString(), number, qBound(0, decimals, MaxNumberDecimals) });
}

bool WorkbookWriter::writeBoolean(int row, int column, bool value)
{
    return addCell({ row, column, Cell::Boolean, QString(), value ? 1.0 : 0.0 });
}

bool WorkbookWriter::write(int row, int column, const QVariant& value)
{
    if (value.isNull())
        return row >= 1 && row <= MaxRows && column >= 1 && column <= MaxColumns;
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return writeBoolean(row, column, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return writeNumber(row, column, value.toDouble());
    default:
        return writeString(row, column, value.toString());
    }
}

void WorkbookWriter::setColumnWidth(int column, double width)
{
    if (column < 1 || column > MaxColumns)
        return;
    current().widths.insert(column, width);
}

bool WorkbookWriter::save(const QString& filePath)
{
    m_error.clear();
    // Before anything is touched: without the library no file is made or replaced.
    WorkbookBackend* backend = WorkbookLibrary::backend(&m_error);
    if (!backend)
        return false;
    const QFileInfo target(filePath);
    if (target.isDir()) {
        m_error = QStringLiteral("%1 is a folder").arg(filePath);
        return false;
    }
    // A file that another program holds, or that we may not write, stays as it is.
    if (target.exists()) {
        QFile probe(filePath);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_error = QStringLiteral("Cannot write %1: %2").arg(filePath, probe.errorString());
            return false;
        }
    }
    // The new workbook is written beside the target and renamed over it when complete, so that a
    // failed write never leaves half a file.
    QTemporaryFile temporary(
        target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        m_error = QStringLiteral("Cannot write in %1: %2").arg(target.absolutePath(), temporary.errorString());
        return false;
    }
    temporary.close();
    if (m_sheets.isEmpty())
        addSheet(QStringLiteral("Sheet1"));
    if (!backend->writeWorkbook(QFile::encodeName(temporary.fileName()), m_sheets, m_fontName, &m_error))
        return false;

    const QFileDevice::Permissions permissions = target.exists()
        ? target.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporary.fileName(), permissions);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(filePath).constData())
        != 0) {
        m_error = QStringLiteral("Cannot replace %1: %2").arg(filePath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}
