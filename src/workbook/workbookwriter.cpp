#include "workbook/workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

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

bool WorkbookWriter::writeTo(const QByteArray& path)
{
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook) {
        m_error = QStringLiteral("Out of memory");
        return false;
    }
    lxw_format* format = nullptr;
    if (!m_fontName.isEmpty()) {
        format = workbook_add_format(workbook);
        format_set_font_name(format, m_fontName.toUtf8().constData());
    }
    // One format per number of decimals in use, in the workbook's font.
    QMap<int, lxw_format*> numberFormats;
    const auto numberFormat = [&](int decimals) {
        lxw_format*& found = numberFormats[decimals];
        if (!found) {
            found = workbook_add_format(workbook);
            if (!m_fontName.isEmpty())
                format_set_font_name(found, m_fontName.toUtf8().constData());
            const QByteArray code = decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
            format_set_num_format(found, code.constData());
        }
        return found;
    };
    if (m_sheets.isEmpty())
        addSheet(QStringLiteral("Sheet1"));

    for (const Sheet& sheet : qAsConst(m_sheets)) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_error check = workbook_validate_sheet_name(workbook, name.constData());
        lxw_worksheet* worksheet = check == LXW_NO_ERROR ? workbook_add_worksheet(workbook, name.constData()) : nullptr;
        if (!worksheet) {
            m_error = QStringLiteral("Sheet name \"%1\" refused: %2")
                          .arg(sheet.name, QString::fromUtf8(lxw_strerror(check)));
            lxw_workbook_free(workbook);
            return false;
        }
        for (const Cell& cell : sheet.cells) {
            const lxw_row_t row = lxw_row_t(cell.row - 1);
            const lxw_col_t column = lxw_col_t(cell.column - 1);
            lxw_error err = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::String:
                if (cell.text.isEmpty())
                    err = format ? worksheet_write_blank(worksheet, row, column, format) : LXW_NO_ERROR;
                else
                    err = worksheet_write_string(worksheet, row, column, cell.text.toUtf8().constData(), format);
                break;
            case Cell::Number:
                err = worksheet_write_number(
                    worksheet, row, column, cell.number, cell.decimals < 0 ? format : numberFormat(cell.decimals));
                break;
            case Cell::Boolean:
                err = worksheet_write_boolean(worksheet, row, column, cell.number != 0, format);
                break;
            }
            if (err != LXW_NO_ERROR) {
                m_error = QStringLiteral("Cell (%1, %2): %3")
                              .arg(cell.row)
                              .arg(cell.column)
                              .arg(QString::fromUtf8(lxw_strerror(err)));
                lxw_workbook_free(workbook);
                return false;
            }
        }
        for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it) {
            const lxw_col_t column = lxw_col_t(it.key() - 1);
            worksheet_set_column(worksheet, column, column, it.value(), nullptr);
        }
    }

    const lxw_error err = workbook_close(workbook);
    if (err != LXW_NO_ERROR) {
        m_error = QString::fromUtf8(lxw_strerror(err));
        return false;
    }
    return true;
}

bool WorkbookWriter::save(const QString& filePath)
{
    m_error.clear();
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
    if (!writeTo(QFile::encodeName(temporary.fileName())))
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
