#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

// A Motorola S-record firmware file, read and checked as a whole before anything is sent. Every
// non-empty line (trimmed) must be a record: upper-case 'S', a type digit, an even number of hex
// digits, a count byte equal to the bytes that follow it, and the checksum (ones' complement of
// the low byte of the sum of count, address and data). The line count travels as 16 bits in the
// end-of-transmission packet, so a file of more lines is refused.
class SrecFile
{
    Q_DECLARE_TR_FUNCTIONS(SrecFile)

public:
    static constexpr int MaxLines = 65535;
    // A record holds at most 2 + 2 + 2 x 255 characters; blanks around it are allowed.
    static constexpr int MaxLineLength = 4096;

    bool load(const QString& path);

    // The trimmed non-empty lines in file order (empty after a failed load).
    const QVector<QString>& lines() const { return m_lines; }
    // Why the last load failed, with the line number (1-based, in the file) where there is one.
    QString errorString() const { return m_error; }
    int errorLine() const { return m_errorLine; }

    // Empty when `line` (trimmed, non-empty) is a sound record; else what is wrong with it.
    static QString checkRecord(const QString& line);

private:
    bool fail(int lineNumber, const QString& why);

    QVector<QString> m_lines;
    QString m_error;
    int m_errorLine = 0;
};
