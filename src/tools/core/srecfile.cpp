/*
 * Reads a firmware text file into memory and accepts it only if every non-blank line proves to be
 * a sound S-record. load() clears the previous result, then passes each trimmed line to
 * checkRecord() and collects the good ones in a local list. The first problem goes through fail(),
 * which leaves no lines behind, only the error and its line number. The member list is filled only
 * once the whole file has passed, so a caller sees either the complete file or nothing.
 */
#include "tools/core/srecfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString SrecFile::checkRecord(const QString& line)
{
    if (!line.startsWith(QLatin1Char('S')))
        return tr("the record does not start with an upper-case 'S'");
    if (line.size() < 2 || line.at(1) < QLatin1Char('0') || line.at(1) > QLatin1Char('9'))
        return tr("the record type is not a digit");
    // What follows 'S' and the type digit: the count, address, data and checksum, two digits per
    // byte.
    const int digits = line.size() - 2;
    for (int i = 2; i < line.size(); ++i) {
        if (hexValue(line.at(i)) < 0)
            return tr("character %1 is not a hex digit").arg(i + 1);
    }
    if (digits % 2 != 0)
        return tr("odd number of hex digits");
    // Four digits are the count and the checksum, which the code below reads without further
    // length checks.
    if (digits < 4)
        return tr("the record is too short");
    const int bytes = digits / 2;
    const int count = hexValue(line.at(2)) * 16 + hexValue(line.at(3));
    // The count leaves itself out: S9030000FC holds 4 bytes after the type and counts 3. Two
    // digits reach 255 at most, so a longer record fails here.
    if (count != bytes - 1)
        return tr("the count says %1 bytes, the record holds %2").arg(count).arg(bytes - 1);
    int sum = 0;
    for (int i = 0; i < bytes - 1; ++i)
        sum += hexValue(line.at(2 + 2 * i)) * 16 + hexValue(line.at(3 + 2 * i));
    const int given = hexValue(line.at(line.size() - 2)) * 16 + hexValue(line.at(line.size() - 1));
    // For S9030000FC the sum is 03 + 00 + 00 = 3, and FF - 03 gives FC, the last byte.
    const int expected = 0xFF - (sum & 0xFF);
    if (given != expected)
        return tr("checksum %1 should be %2")
            .arg(QString::number(given, 16).rightJustified(2, QLatin1Char('0')).toUpper(),
                QString::number(expected, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    return {};
}

bool SrecFile::fail(int lineNumber, const QString& why)
{
    m_lines.clear();
    m_errorLine = lineNumber;
    m_error = lineNumber > 0 ? tr("Line %1: %2").arg(lineNumber).arg(why) : why;
    return false;
}

bool SrecFile::load(const QString& path)
{
    m_lines.clear();
    m_error.clear();
    m_errorLine = 0;
    if (!QFileInfo(path).isFile())
        return fail(0, tr("The file does not exist."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(0, tr("The file cannot be read: %1").arg(file.errorString()));
    QTextStream in(&file);
    QVector<QString> lines;
    int number = 0;
    QString raw;
    // A line is read only as far as a record can reach, so that a huge file without line ends
    // is refused instead of filling the memory.
    while (in.readLineInto(&raw, MaxLineLength + 1)) {
        // Blank lines count too, so that an error names the line as an editor shows it.
        ++number;
        if (raw.size() > MaxLineLength)
            return fail(number, tr("the line is longer than any record (%1 characters at most)").arg(MaxLineLength));
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QString problem = checkRecord(line);
        if (!problem.isEmpty())
            return fail(number, problem);
        if (lines.size() == MaxLines)
            return fail(number, tr("more than %1 records; the line count is 16 bits").arg(MaxLines));
        lines.append(line);
    }
    // The loop also ends on a read error, which would otherwise pass for the end of a shorter
    // file.
    if (file.error() != QFileDevice::NoError)
        return fail(0, tr("The file cannot be read: %1").arg(file.errorString()));
    if (lines.isEmpty())
        return fail(0, tr("The file holds no records."));
    m_lines = lines;
    return true;
}
