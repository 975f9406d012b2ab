#include "comtrade/core/comtradereader.h"

#include "platform/systemmemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A .cfg of 255 analog and thousands of status channels stays far below this; a .hdr is read up to it.
constexpr qint64 MaxCfgSize = 16 * 1024 * 1024;
// Bad .dat lines are logged one by one up to this number, then only counted.
constexpr int MaxLoggedBadLines = 20;
// The .dat is read in blocks of this size.
constexpr int DatBlockBytes = 2 * 1024 * 1024;
// Characters of a file's text that the log and the notices show.
constexpr int ExcerptChars = 80;
// Channels the configuration's debug text lists of each kind.
constexpr int LoggedChannels = 20;

// The number syntax of a "[DCParameter]" value: sign, digits, optional fraction and exponent. The
// key is any DC channel name (as the writer writes it: "DC Ubat" as well as "DC1").
#define TORV_DC_NUMBER "-?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?"

const QRegularExpression& timestampPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*,\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\.(\\d+)\\s*$"));
    return pattern;
}

const QRegularExpression& dcLinePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(?:DC|Iz|Uz)[^=]*=\\s*" TORV_DC_NUMBER
                                                           "\\s*,\\s*" TORV_DC_NUMBER "\\s*,\\s*" TORV_DC_NUMBER "$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& dcValuePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:DC|Iz|Uz)[^=]*=\\s*(" TORV_DC_NUMBER ")\\s*,\\s*(" TORV_DC_NUMBER
                       ")\\s*,\\s*(" TORV_DC_NUMBER ")\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Whether the bytes are UTF-8 throughout (plain ASCII is).
bool isUtf8(const char* p, int length)
{
    const auto* c = reinterpret_cast<const unsigned char*>(p);
    const auto* end = c + length;
    while (c < end) {
        if (*c < 0x80) {
            ++c;
            continue;
        }
        int follow = 0;
        unsigned min = 0;
        unsigned code = 0;
        if ((*c & 0xE0) == 0xC0) {
            follow = 1;
            min = 0x80;
            code = *c & 0x1F;
        } else if ((*c & 0xF0) == 0xE0) {
            follow = 2;
            min = 0x800;
            code = *c & 0x0F;
        } else if ((*c & 0xF8) == 0xF0) {
            follow = 3;
            min = 0x10000;
            code = *c & 0x07;
        } else {
            return false;
        }
        if (end - c <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            if ((c[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        c += follow + 1;
    }
    return true;
}

// How a text that is not UTF-8 reads as GB18030 (GBK and GB2312 are parts of it): whether every
// byte belongs to a character, whether a character lies in an area without text (user-defined,
// mapped to private use: Cyrillic in Windows-1251 often lands there) and whether it holds Chinese
// words: two or more common characters in a row (the GB2312 area of hanzi, where the names of
// Chinese recorders lie). Latin letters with accents make GBK's rarer characters before ASCII
// letters, and at most one common character ("öß").
struct Gb18030Reading
{
    bool valid = true;
    bool hanzi = false;
    int run = 0;
};

void readGb18030(const char* p, qint64 length, Gb18030Reading& reading)
{
    const auto* c = reinterpret_cast<const unsigned char*>(p);
    const auto* end = c + length;
    while (c < end && reading.valid) {
        if (*c < 0x80) {
            reading.run = 0;
            ++c;
            continue;
        }
        if (*c == 0x80 || *c == 0xFF || end - c < 2) {
            reading.valid = false;
            break;
        }
        const unsigned lead = c[0];
        const unsigned trail = c[1];
        if (trail >= 0x30 && trail <= 0x39) {
            // Four bytes: lead, digit, 0x81..0xFE, digit.
            reading.valid = end - c >= 4 && c[2] >= 0x81 && c[2] <= 0xFE && c[3] >= 0x30 && c[3] <= 0x39;
            reading.run = 0;
            c += 4;
            continue;
        }
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
            reading.valid = false;
            break;
        }
        const bool userDefined = (trail >= 0xA1 && ((lead >= 0xAA && lead <= 0xAF) || lead >= 0xF8))
            || (trail < 0xA1 && lead >= 0xA1 && lead <= 0xA7);
        if (userDefined)
            reading.valid = false;
        reading.run = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 ? reading.run + 1 : 0;
        if (reading.run >= 2)
            reading.hanzi = true;
        c += 2;
    }
}

// The single-byte code page of a text that is not UTF-8, judged from a block of it: Windows-1251
// when most words with bytes above 127 are made of such bytes alone (Cyrillic words, "Ток фазы"),
// ISO-8859-1 when they mostly mix them with ASCII letters (Latin words with accents, "Größe").
QTextCodec* singleByteCodec(const char* p, qint64 length)
{
    int cyrillicWords = 0;
    int latinWords = 0;
    int high = 0;
    int ascii = 0;
    const auto endWord = [&] {
        if (high > 0) {
            if (ascii == 0 && high >= 2)
                ++cyrillicWords;
            else
                ++latinWords;
        }
        high = 0;
        ascii = 0;
    };
    for (qint64 i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80)
            ++high;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            ++ascii;
        else
            endWord();
    }
    endWord();
    QTextCodec* cyrillic = QTextCodec::codecForName("windows-1251");
    if (cyrillicWords > latinWords && cyrillic)
        return cyrillic;
    return QTextCodec::codecForName("ISO-8859-1");
}

// The code page of a block of a file that is not UTF-8 throughout (a file is written in one code
// page: a GBK name may happen to be UTF-8 too, "\xd8\xba\xd0\xba"): GB18030 where every line with
// bytes above 127 reads as GB18030 and one holds Chinese words, else singleByteCodec's. Null when
// every line of the block is UTF-8. A line the block cuts at its end is left out.
QTextCodec* nonUtf8Codec(const char* p, qint64 length, bool whole)
{
    Gb18030Reading reading;
    bool any = false;
    QTextCodec* gb18030 = QTextCodec::codecForName("GB18030");
    const char* end = p + length;
    for (const char* line = p; line < end;) {
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        if (!newline && !whole)
            break;
        const char* lineEnd = newline ? newline : end;
        const int size = int(qMin<qint64>(lineEnd - line, INT_MAX));
        const bool high = std::any_of(line, lineEnd, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (high) {
            any = any || !isUtf8(line, size);
            reading.run = 0;
            readGb18030(line, size, reading);
            // Four-byte forms beyond what GB18030 maps read as replacement characters.
            if (reading.valid && gb18030 && gb18030->toUnicode(line, size).contains(QChar(0xFFFD)))
                reading.valid = false;
        }
        line = newline ? newline + 1 : end;
    }
    if (!any)
        return nullptr;
    if (reading.valid && reading.hanzi && gb18030)
        return gb18030;
    return singleByteCodec(p, length);
}

// The lines of a text file (LF or CR LF), read in blocks, each cut to MaxLineBytes: a line of
// megabytes costs the time to skip it, not its memory.
//
// Other recorders write names in their system's code page. A file is read as UTF-8 where its first
// block is UTF-8 throughout; otherwise in the code page that the block suggests (nonUtf8Codec):
// GB18030 for Chinese recorders (and this tool on a Chinese Windows, which writes GBK), else a
// single-byte code page, which has a character for every byte, so no name is read as replacement
// characters.
class BoundedLines
{
public:
    explicit BoundedLines(QIODevice& device, qint64 limit = -1)
        : m_device(device)
        , m_left(limit)
    {
    }

    // False at the end of the file.
    bool next(QString& line)
    {
        for (;;) {
            const char* begin = m_buffer.constData() + m_pos;
            const qint64 available = m_buffer.size() - m_pos;
            const char* newline = static_cast<const char*>(std::memchr(begin, '\n', size_t(available)));
            if (newline || available > ComtradeReader::MaxLineBytes || (m_atEnd && available > 0)) {
                const qint64 length = newline ? newline - begin : available;
                const bool cut = length > ComtradeReader::MaxLineBytes;
                int taken = int(qMin<qint64>(length, ComtradeReader::MaxLineBytes));
                if (!cut && taken > 0 && begin[taken - 1] == '\r')
                    --taken;
                line = decode(begin, taken);
                ++m_number;
                if (cut) {
                    ++m_cutLines;
                    if (m_firstCut == 0)
                        m_firstCut = m_number;
                }
                m_pos += newline ? int(length) + 1 : int(length);
                m_skipping = cut && !newline;
                return true;
            }
            if (m_atEnd)
                return false;
            fill();
        }
    }

    int cutLines() const { return m_cutLines; }
    int firstCut() const { return m_firstCut; }
    // True when the limit ended the reading before the end of the file.
    bool limited() const { return m_limited; }

private:
    QString decode(const char* p, int length)
    {
        // The file's first block says whether it is UTF-8 throughout; a later block that is not
        // gives the code page of what follows.
        if (!m_codecChosen) {
            m_codecChosen = true;
            m_codec = nonUtf8Codec(m_buffer.constData(), m_buffer.size(), m_atEnd || m_device.atEnd());
        }
        if (!m_codec) {
            if (isUtf8(p, length))
                return QString::fromUtf8(p, length);
            m_codec = nonUtf8Codec(m_buffer.constData(), m_buffer.size(), m_atEnd || m_device.atEnd());
        }
        return m_codec ? m_codec->toUnicode(p, length) : QString::fromLatin1(p, length);
    }

    void fill()
    {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        qint64 want = BlockBytes;
        // A file or buffer holds only what is left of it: a small file costs no full block.
        if (!m_device.isSequential())
            want = qMin(want, m_device.bytesAvailable());
        if (m_left >= 0) {
            want = qMin(want, m_left);
            if (want == 0) {
                m_limited = !m_device.atEnd();
                m_atEnd = true;
                return;
            }
        }
        const int old = m_buffer.size();
        m_buffer.resize(old + int(want));
        const qint64 got = m_device.read(m_buffer.data() + old, want);
        m_buffer.resize(old + int(qMax<qint64>(got, 0)));
        if (got <= 0) {
            m_atEnd = true;
            return;
        }
        if (m_left >= 0)
            m_left -= got;
        // The rest of a line that was cut is dropped up to its line end.
        if (m_skipping) {
            const char* begin = m_buffer.constData();
            const void* newline = std::memchr(begin, '\n', size_t(m_buffer.size()));
            if (newline) {
                m_buffer.remove(0, int(static_cast<const char*>(newline) - begin) + 1);
                m_skipping = false;
            } else {
                m_buffer.clear();
            }
        }
    }

    static constexpr int BlockBytes = 256 * 1024;
    QIODevice& m_device;
    QTextCodec* m_codec = nullptr;
    bool m_codecChosen = false;
    qint64 m_left;
    QByteArray m_buffer;
    int m_pos = 0;
    bool m_atEnd = false;
    bool m_skipping = false;
    bool m_limited = false;
    int m_number = 0;
    int m_cutLines = 0;
    int m_firstCut = 0;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

void trim(const char*& begin, const char*& end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// QString::toInt of the trimmed field: 0, with ok false, for anything but a decimal int.
int toInt(const char* begin, const char* end, bool& ok)
{
    ok = false;
    trim(begin, end);
    if (begin == end)
        return 0;
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
        if (begin == end)
            return 0;
    }
    qint64 value = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + (*p - '0');
        if (value > qint64(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    ok = true;
    return int(value);
}

// QString::toDouble of the trimmed field: 0, with ok false, when it does not convert to a finite
// number ("nan" and "inf" are not values of a recording).
double toDouble(const char* begin, const char* end, bool& ok)
{
    ok = false;
    trim(begin, end);
    if (begin == end)
        return 0.0;
    // Plain decimals (all this tool writes) are converted here: a mantissa below 2^53 divided by an
    // exact power of ten is correctly rounded, as strtod would give it.
    const char* p = begin;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    quint64 mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool plain = p < end;
    bool inFraction = false;
    for (; p < end && plain; ++p) {
        if (*p >= '0' && *p <= '9') {
            mantissa = mantissa * 10 + quint64(*p - '0');
            ++digits;
            if (inFraction)
                ++fractionDigits;
            if (digits > 15)
                plain = false;
        } else if (*p == '.' && !inFraction) {
            inFraction = true;
        } else {
            plain = false;
        }
    }
    if (plain && digits > 0) {
        static const double powers[]
            = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
        const double value = double(mantissa) / powers[fractionDigits];
        ok = true;
        return negative ? -value : value;
    }
    const double value = QByteArray::fromRawData(begin, int(qMin<qint64>(end - begin, INT_MAX))).toDouble(&ok);
    ok = ok && std::isfinite(value);
    return ok ? value : 0.0;
}

// One field from c to the next ',' or the line's end. A plain decimal (blanks, sign, digits, at most
// one '.', blanks) is converted on the way; anything else goes through toInt or toDouble. Returns
// where the field ends (at its ',' or at lineEnd); a field that is not a number (or an int beyond
// int) reads as 0 and counts in badValues.
template <bool Integer> const char* scanField(const char* c, const char* lineEnd, double& value, qint64& badValues)
{
    const char* begin = c;
    while (c < lineEnd && *c == ' ')
        ++c;
    bool negative = false;
    if (c < lineEnd && (*c == '-' || *c == '+')) {
        negative = *c == '-';
        ++c;
    }
    quint64 mantissa = 0;
    int digits = 0;
    int fractionDigits = -1;
    for (; c < lineEnd; ++c) {
        const unsigned d = unsigned(*c) - '0';
        if (d < 10) {
            mantissa = mantissa * 10 + d;
            ++digits;
            if (fractionDigits >= 0)
                ++fractionDigits;
        } else if (*c == '.' && fractionDigits < 0 && !Integer) {
            fractionDigits = 0;
        } else {
            break;
        }
    }
    while (c < lineEnd && *c == ' ')
        ++c;
    if ((c == lineEnd || *c == ',') && digits > 0 && digits <= 15) {
        static const double powers[]
            = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
        double v = double(mantissa) / powers[fractionDigits < 0 ? 0 : fractionDigits];
        if (negative)
            v = -v;
        if (Integer && (v > INT_MAX || v < INT_MIN)) {
            v = 0;
            ++badValues;
        }
        value = v;
        return c;
    }
    const void* comma = std::memchr(c, ',', size_t(lineEnd - c));
    const char* end = comma ? static_cast<const char*>(comma) : lineEnd;
    bool ok = false;
    value = Integer ? toInt(begin, end, ok) : toDouble(begin, end, ok);
    if (!ok)
        ++badValues;
    return end;
}

// The beginning of a line of the .dat, for the log.
QString bytesExcerpt(const char* p, qint64 length)
{
    const QString head = QString::fromLocal8Bit(p, int(qMin<qint64>(length, ExcerptChars)));
    return length <= ExcerptChars ? head : QStringLiteral("%1... (%2 bytes)").arg(head).arg(length);
}

// A path that names something other than a regular file (a pipe, a device such as /dev/zero, a
// folder) is never opened: reading it could block for ever or never end.
bool isSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

} // namespace

int ComtradeReader::maxSamples()
{
    return int((std::numeric_limits<int>::max() - 64) / qint64(2 * sizeof(double)));
}

QString ComtradeReader::excerpt(const QString& text)
{
    if (text.size() <= ExcerptChars)
        return text;
    return QStringLiteral("%1... (%2 characters)").arg(text.left(ExcerptChars)).arg(text.size());
}

QString ComtradeReader::shownExcerpt(const QString& text)
{
    if (text.size() <= ExcerptChars)
        return text;
    return tr("%1... (%2 characters)").arg(text.left(ExcerptChars)).arg(text.size());
}

bool ComtradeReader::fail(const QString& error)
{
    m_error = error;
    return false;
}

QString ComtradeReader::cfgName() const
{
    return m_cfgName.isEmpty() ? tr("The configuration file") : m_cfgName;
}

QString ComtradeReader::datName() const
{
    return m_datName.isEmpty() ? tr("The data file") : m_datName;
}

bool ComtradeReader::parse(const QString& cfgPath, const QString& datPath, const QString& hdrPath)
{
    if (!parseCfg(cfgPath))
        return false;
    if (!parseDat(datPath))
        return false;
    return parseHdr(hdrPath);
}

ComtradeSamples ComtradeReader::takeSamples()
{
    ComtradeSamples samples;
    std::swap(samples, m_samples);
    return samples;
}

bool ComtradeReader::parseCfg(const QString& path)
{
    qDebug() << "Parsing CFG file:" << path;
    m_cfgName = QFileInfo(path).fileName();
    if (isSpecialFile(path)) {
        qWarning() << "CFG path is not a regular file:" << path;
        return fail(tr("It is not an ordinary file (it may be a device or a pipe) and cannot be read."));
    }
    // The single-file form (1999 and later) holds .cfg, .dat and .hdr in one file; the viewer reads
    // the separate files only.
    if (path.endsWith(QLatin1String(".cff"), Qt::CaseInsensitive)) {
        qWarning() << "Single-file recording not read:" << path;
        return fail(tr("It is a recording in the single-file form (.cff), which is not read; open a recording of "
                       "separate .cfg and .dat files."));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open CFG file:" << path;
        return fail(tr("The configuration file cannot be opened."));
    }
    if (file.size() > MaxCfgSize) {
        qWarning() << "CFG file too large:" << path << file.size();
        return fail(tr("The configuration file is too large to be a recording."));
    }
    // What the file holds (and one byte more, to see one that grew past the limit), not the limit.
    return parseCfgData(file.read(file.size() + 1));
}

double ComtradeReader::channelNumber(const QString& text, const QString& channel, bool factor)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    const QString shown = text.trimmed().left(40);
    m_cfgNotices.append(factor ? tr("%1: the factor of channel %2 is not a number (\"%3\"); the channel's values "
                                    "are shown as 0.")
                                     .arg(cfgName(), shownExcerpt(channel), shown)
                               : tr("%1: the offset of channel %2 is not a number (\"%3\"); it is taken as 0.")
                                     .arg(cfgName(), shownExcerpt(channel), shown));
    return 0.0;
}

bool ComtradeReader::parseCfgData(const QByteArray& data)
{
    m_error.clear();
    m_cfgNotices.clear();
    if (data.size() > MaxCfgSize)
        return fail(tr("The configuration file is too large to be a recording."));
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const qint64 lineCount = data.count('\n') + (data.isEmpty() || data.endsWith('\n') ? 0 : 1);
    BoundedLines lines(buffer);
    int next = 0;
    const auto line = [&lines, &next]() {
        QString text;
        if (lines.next(text))
            ++next;
        return text;
    };
    const QString invalid = tr("The configuration file is not a valid recording.");
    const auto noteCutLines = [this, &lines] {
        if (lines.cutLines() > 0) {
            qWarning() << "CFG lines longer than" << MaxLineBytes << "bytes cut:" << lines.cutLines();
            m_cfgNotices.append(tr("%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).")
                                    .arg(cfgName())
                                    .arg(lines.cutLines())
                                    .arg(MaxLineBytes / 1024)
                                    .arg(lines.firstCut()));
        }
    };

    m_config.recordingDevice = line().split(QLatin1Char(',')).value(0).trimmed();

    const QString counts = line();
    const int comma = counts.indexOf(QLatin1Char(','));
    m_config.totalChannels = counts.left(comma < 0 ? counts.size() : comma).trimmed().toInt();
    if (m_config.totalChannels < 1)
        return fail(invalid);
    const QString rest = comma < 0 ? QString() : counts.mid(comma + 1);
    m_config.analogChannelCount = rest.left(rest.indexOf(QLatin1Char('A'))).trimmed().toInt();
    // The analog count is refused before the subtraction, which a negative count would overflow.
    if (m_config.analogChannelCount < 1 || m_config.analogChannelCount > m_config.totalChannels)
        return fail(invalid);
    // Recordings without status channels are valid: this tool writes them for devices without tags.
    m_config.digitalChannelCount = m_config.totalChannels - m_config.analogChannelCount;
    if (qint64(next) + m_config.totalChannels > lineCount) {
        qWarning() << "CFG file announces" << m_config.totalChannels << "channels but holds" << lineCount << "lines";
        return fail(
            tr("The configuration file announces %1 channels but is shorter than that.").arg(m_config.totalChannels));
    }

    m_config.analogChannels.clear();
    m_config.analogChannels.reserve(m_config.analogChannelCount);
    for (int i = 0; i < m_config.analogChannelCount; ++i) {
        const QString text = line();
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() < 7) {
            qWarning() << "Invalid analog channel config line:" << excerpt(text);
            return fail(tr("The configuration file has an invalid analog channel line: %1").arg(shownExcerpt(text)));
        }
        ComtradeAnalogChannel channel;
        channel.index = parts.at(0).trimmed().toInt();
        channel.name = parts.at(1).trimmed();
        channel.phase = parts.at(2).trimmed();
        channel.unit = parts.at(4).trimmed();
        channel.a = channelNumber(parts.at(5), channel.name, true);
        channel.b = channelNumber(parts.at(6), channel.name, false);
        m_config.analogChannels.append(channel);
    }

    m_config.digitalChannels.clear();
    m_config.digitalChannels.reserve(m_config.digitalChannelCount);
    for (int i = 0; i < m_config.digitalChannelCount; ++i) {
        const QStringList parts = line().split(QLatin1Char(','));
        ComtradeDigitalChannel channel;
        channel.index = parts.value(0).trimmed().toInt();
        channel.name = parts.value(1).trimmed();
        m_config.digitalChannels.append(channel);
    }

    const QString frequency = line();
    bool frequencyOk = false;
    m_config.lineFrequency = frequency.trimmed().toDouble(&frequencyOk);
    if (!frequencyOk || !std::isfinite(m_config.lineFrequency) || m_config.lineFrequency < 0.0)
        m_config.lineFrequency = 0.0;
    // One sampling line per rate; a count of 0 (no fixed rate) still has its one line, and a count
    // that is not a number counts as 1. No more lines are read than the file holds.
    bool countOk = false;
    const int rateCount = line().trimmed().toInt(&countOk);
    const qint64 rateLines = qMin<qint64>(countOk && rateCount > 1 ? rateCount : 1, qMax<qint64>(lineCount - next, 1));
    m_config.samplingRates.clear();
    m_config.lastSamples.clear();
    QString badSampling;
    for (qint64 r = 0; r < rateLines; ++r) {
        const QString sampling = line();
        const int comma = sampling.indexOf(QLatin1Char(','));
        bool rateOk = false;
        bool lastOk = false;
        const double rate = comma < 0 ? 0.0 : sampling.left(comma).trimmed().toDouble(&rateOk);
        const double last
            = comma < 0 ? 0.0 : sampling.mid(comma + 1).section(QLatin1Char(','), 0, 0).trimmed().toDouble(&lastOk);
        rateOk = rateOk && std::isfinite(rate) && rate >= 0.0 && rate <= INT_MAX;
        lastOk = lastOk && std::isfinite(last) && last >= 0.0 && last <= INT_MAX && last == std::floor(last);
        if (!rateOk || !lastOk) {
            if (badSampling.isNull())
                badSampling = sampling.trimmed().left(40);
            continue;
        }
        m_config.samplingRates << rate;
        m_config.lastSamples << qint64(last);
    }
    if (!m_config.samplingRates.isEmpty()) {
        m_config.sampleRate = qRound(m_config.samplingRates.first());
        m_config.sampleCount = int(m_config.lastSamples.last());
    }
    if (!badSampling.isNull())
        m_cfgNotices.append(tr("%1: the sampling line \"%2\" does not give the sampling interval and the number "
                               "of samples.")
                                .arg(cfgName(), badSampling));

    // The first sample's time, then the trigger's; which one starts the time axis depends on whose
    // recording it is (ComtradeConfig::axisStart).
    m_config.firstDatetime = parseTimestamp(line(), &m_config.firstMicroseconds);
    const QString stamp = line();
    m_config.datetime = parseTimestamp(stamp, &m_config.datetimeMicroseconds);
    if (!m_config.datetime.isValid()) {
        qWarning() << "Invalid timestamp format:" << excerpt(stamp);
        m_cfgNotices.append(
            tr("%1: the recording time \"%2\" cannot be read.").arg(cfgName(), stamp.trimmed().left(40)));
    }

    // The file type in any case ("binary" is as binary as "BINARY"); the time multiplier follows it.
    m_config.dataFileType.clear();
    m_config.timeMultiplier = 1.0;
    QString text;
    while (lines.next(text)) {
        if (text.contains(QLatin1String("ASCII"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("BINARY"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("FLOAT32"), Qt::CaseInsensitive)) {
            m_config.dataFileType = text.trimmed();
            if (lines.next(text) && !text.trimmed().isEmpty()) {
                bool ok = false;
                const double multiplier = text.trimmed().toDouble(&ok);
                if (ok && std::isfinite(multiplier) && multiplier > 0.0)
                    m_config.timeMultiplier = multiplier;
                else
                    m_cfgNotices.append(tr("%1: the time multiplier \"%2\" is not a positive number; it is taken as 1.")
                                            .arg(cfgName(), text.trimmed().left(40)));
            }
            break;
        }
    }
    noteCutLines();
    qDebug().noquote() << m_config;

    // The data file is read as comma-separated text; a binary one would be read as garbage.
    if (m_config.dataFileType.contains(QLatin1String("BINARY"), Qt::CaseInsensitive)
        || m_config.dataFileType.contains(QLatin1String("FLOAT32"), Qt::CaseInsensitive)) {
        qWarning() << "Unsupported data file type:" << excerpt(m_config.dataFileType);
        return fail(tr("The data file type %1 is not supported; only ASCII recordings can be read.")
                        .arg(shownExcerpt(m_config.dataFileType)));
    }
    return true;
}

// The lines of a .dat become samples here, one line at a time, whether the file comes in blocks or
// whole.
class ComtradeReader::DatScan
{
public:
    explicit DatScan(const ComtradeConfig& config)
        : analogCount(config.analogChannelCount)
        , digitalCount(config.digitalChannelCount)
        , required(qint64(config.analogChannelCount) + config.digitalChannelCount + 2)
        , maxLine(qMax<qint64>(MaxLineBytes, required * 64))
        , samples(config.analogChannelCount, config.digitalChannelCount)
        , row(int(required))
    {
    }

    // One line without its line end. False when no more lines are to be read (the samples are full,
    // or their memory is not to be had).
    bool line(const char* p, const char* lineEnd)
    {
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        // A blank line (some recorders write one after every sample) holds no sample and is no damage.
        const char* first = p;
        while (first < lineEnd && isBlank(*first))
            ++first;
        if (first == lineEnd)
            return true;
        if (lineEnd - p > maxLine) {
            longLine(p);
            return true;
        }
        double* values = row.data();
        const char* c = p;
        qint64 parts = 0;
        qint64 lineBadValues = 0;
        bool more = true;
        qint64 lineBadStamps = 0;
        while (more && parts < required) {
            const char* e;
            if (parts == 0 || parts >= 2 + analogCount)
                e = scanField<true>(c, lineEnd, values[parts], lineBadValues);
            else
                e = scanField<false>(c, lineEnd, values[parts], parts == 1 ? lineBadStamps : lineBadValues);
            more = e < lineEnd;
            c = more ? e + 1 : e;
            ++parts;
        }
        if (parts < required) {
            if (++badLines <= MaxLoggedBadLines) {
                const QString text = bytesExcerpt(p, lineEnd - p);
                if (parts < 2)
                    qWarning() << "Invalid line(discarded):" << text;
                else
                    qWarning() << "Incomplete sample data line:" << text;
            }
            return true;
        }
        if (samples.size() >= maxSamples()) {
            cut = true;
            return false;
        }
        if (!samples.append(values)) {
            outOfMemory = true;
            return false;
        }
        badValues += lineBadValues;
        badStamps += lineBadStamps;
        return true;
    }

    // A line longer than any sample line can be: left out, its bytes never held whole.
    void longLine(const char* p)
    {
        if (++badLines <= MaxLoggedBadLines)
            qWarning() << "Line too long (discarded):"
                       << QString::fromLocal8Bit(p, ExcerptChars) + QStringLiteral("...");
    }

    const int analogCount;
    const int digitalCount;
    const qint64 required;
    const qint64 maxLine;
    ComtradeSamples samples;
    QVector<double> row;
    qint64 badLines = 0;
    qint64 badValues = 0;
    // Time stamps that are not numbers (empty ones too): they matter only without a sampling rate.
    qint64 badStamps = 0;
    bool cut = false;
    bool outOfMemory = false;
    bool changed = false;
};

void ComtradeReader::startDat()
{
    m_error.clear();
    m_samples = ComtradeSamples();
    m_missingSamples = 0;
    m_datNotices.clear();
    m_cancelled = false;
}

bool ComtradeReader::parseDat(const QString& path)
{
    qDebug() << "Parsing DAT file:" << path;
    m_datName = QFileInfo(path).fileName();
    startDat();
    if (isSpecialFile(path)) {
        qWarning() << "DAT path is not a regular file:" << path;
        return fail(tr("%1 is not an ordinary file (it may be a device or a pipe) and cannot be read.").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open DAT file:" << path;
        return fail(tr("The data file %1 cannot be opened.").arg(path));
    }
    return parseDatDevice(file, path);
}

bool ComtradeReader::parseDatData(const QByteArray& data)
{
    startDat();
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return parseDatDevice(buffer, QString());
}

bool ComtradeReader::parseDatDevice(QIODevice& file, const QString& path)
{
    DatScan scan(m_config);
    const qint64 size = file.size();
    const qint64 limit = m_memoryLimit >= 0 ? m_memoryLimit : availablePhysicalMemory();
    // Lines that cross a block are kept here up to their end; a line longer than any sample line
    // is dropped as it comes.
    QByteArray buffer;
    qint64 total = 0;
    bool skipping = false;
    bool reading = true;
    bool ended = false;
    while (reading && total < size) {
        const int old = buffer.size();
        const int want = int(qMin<qint64>(DatBlockBytes, size - total));
        buffer.resize(old + want);
        const qint64 got = file.read(buffer.data() + old, want);
        if (got < 0) {
            qWarning() << "Failed to read DAT file:" << path << file.errorString();
            m_samples = ComtradeSamples();
            return fail(tr("The data file %1 cannot be read: %2").arg(path, file.errorString()));
        }
        buffer.resize(old + int(got));
        if (got == 0) {
            ended = true;
            break;
        }
        total += got;
        const char* p = buffer.constData();
        const char* end = p + buffer.size();
        while (reading) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!newline)
                break;
            if (!skipping)
                reading = scan.line(p, newline);
            skipping = false;
            p = newline + 1;
        }
        if (!skipping && end - p > scan.maxLine) {
            scan.longLine(p);
            skipping = true;
        }
        buffer.remove(0, skipping ? buffer.size() : int(p - buffer.constData()));

        if (limit >= 0 && 2 * scan.samples.bytesAsDoubles() > limit) {
            const double share = double(total) / double(qMax<qint64>(size, 1));
            const qint64 expected = qint64(scan.samples.size() / qMax(share, 1e-9));
            const qint64 needed = 2 * expected * (scan.required - 2) * qint64(sizeof(double));
            qWarning() << "DAT file too large for the memory available:" << path << size << "bytes, about" << expected
                       << "samples," << needed << "bytes needed," << limit << "available";
            m_samples = ComtradeSamples();
            return fail(tr("%1 (%2 MB) is too large to open here: it holds about %3 samples of %4 channels, which "
                           "need about %5 MiB of memory; %6 MiB are available.")
                            .arg(datName())
                            .arg(size / 1e6, 0, 'f', 0)
                            .arg(expected)
                            .arg(scan.required - 2)
                            .arg(needed / (1024 * 1024))
                            .arg(limit / (1024 * 1024)));
        }
        if (m_progress && !m_progress(int(total * 100 / qMax<qint64>(size, 1)))) {
            qWarning() << "DAT file read cancelled:" << path;
            m_cancelled = true;
            m_samples = ComtradeSamples();
            return fail(tr("The open was cancelled."));
        }
    }
    if (reading && !skipping && !buffer.isEmpty())
        scan.line(buffer.constData(), buffer.constData() + buffer.size());
    // A file that another program shortens or rewrites while it is read.
    scan.changed = ended || (reading && !path.isEmpty() && QFileInfo(path).size() != size);
    return finishDat(scan);
}

bool ComtradeReader::finishDat(DatScan& scan)
{
    scan.samples.squeeze();
    m_samples = scan.samples;
    const int limit = maxSamples();
    if (scan.outOfMemory) {
        qWarning() << "DAT file: no memory for more than" << m_samples.size() << "samples";
        m_samples = ComtradeSamples();
        return fail(tr("%1 is too large to open here: the memory for more than %2 samples is not available.")
                        .arg(datName())
                        .arg(scan.samples.size()));
    }
    if (scan.changed) {
        qWarning() << "DAT file changed while it was read:" << m_datName;
        m_datNotices.append(tr("%1 changed while it was read (another program may be writing it); what was "
                               "read is shown.")
                                .arg(datName()));
    }
    if (scan.badLines > MaxLoggedBadLines)
        qWarning() << "Lines discarded in DAT file:" << scan.badLines;
    if (scan.cut) {
        qWarning() << "DAT file holds more samples than can be read; read the first" << limit;
        m_datNotices.append(tr("%1: more samples than can be shown; only the first %2 were read.")
                                .arg(datName(), QString::number(limit)));
    }
    // Times from the sampling rates where the .cfg gives them, else the stamps; empty or garbled
    // stamps are no fault then.
    if (!resolveTimes())
        scan.badValues += scan.badStamps;
    if (scan.badLines > 0)
        m_datNotices.append(
            tr("%1: %2 lines are not samples and were left out.").arg(datName(), QString::number(scan.badLines)));
    if (scan.badValues > 0) {
        qWarning() << "Fields that are not numbers in DAT file:" << scan.badValues;
        m_datNotices.append(
            tr("%1: %2 values are not numbers and are shown as 0.").arg(datName(), QString::number(scan.badValues)));
    }
    if (m_config.sampleCount > m_samples.size()) {
        m_missingSamples = m_config.sampleCount - m_samples.size();
        qWarning() << "DAT file holds" << m_samples.size() << "of" << m_config.sampleCount << "samples;"
                   << m_missingSamples << "missing";
        m_datNotices.append(
            tr("%1: only %2 of the %3 samples the configuration file announces are there; %4 are missing.")
                .arg(datName(), QString::number(m_samples.size()), QString::number(m_config.sampleCount),
                    QString::number(m_missingSamples)));
    }
    return true;
}

bool ComtradeReader::resolveTimes()
{
    const int count = m_samples.size();
    const double multiplier = m_config.timeMultiplier;
    const SampleColumn& stamps = m_samples.timestamps();
    // A rate of 0 means none is fixed; one below a sample a day is taken as none too, so that the
    // times stay finite numbers.
    constexpr double MinRateHz = 1e-5;
    // Until the stamps tell an interval, only this tool's .hdr makes the recording its own.
    m_intervalInMicroseconds = false;
    noteOwnRecording();
    bool fixedRates = !m_config.samplingRates.isEmpty();
    for (double rate : qAsConst(m_config.samplingRates))
        fixedRates = fixedRates && rate >= MinRateHz;
    if (!fixedRates) {
        // No fixed rate: the stamps are the times, in microseconds times the multiplier.
        m_config.cycles = SampleCycles();
        if (multiplier != 1.0 && count > 0) {
            SampleColumn times;
            for (int i = 0; i < count; ++i) {
                const double time = stamps.at(i) * multiplier;
                if (!std::isfinite(time) || !times.append(time))
                    return false;
            }
            times.squeeze();
            m_samples.setTimestamps(times);
        }
        return false;
    }
    // This tool's own recordings keep one sampling line whose number is the interval in
    // microseconds, and stamps that many microseconds apart: the stamps tell it from a rate in Hz.
    // Where they tell nothing (empty, running backwards, one sample) the number is a rate.
    bool interval = false;
    const double first = m_config.samplingRates.first();
    if (m_config.samplingRates.size() == 1 && count >= 2) {
        const double spacing = (stamps.at(count - 1) - stamps.at(0)) * multiplier / (count - 1);
        const double period = 1e6 / first;
        interval = std::fabs(spacing - first) <= 0.01 * first && std::fabs(spacing - period) > 0.01 * period;
    }
    m_intervalInMicroseconds = interval;
    noteOwnRecording();
    QVector<double> ratesHz = m_config.samplingRates;
    if (interval) {
        m_samples.setTimestamps(SampleColumn::line(0.0, first, count));
        ratesHz.first() = 1e6 / first;
    } else if (ratesHz.size() == 1 || count == 0) {
        m_samples.setTimestamps(SampleColumn::line(0.0, 1e6 / ratesHz.first(), count));
    } else {
        // Each rate holds up to its last sample number; the times run on from one rate to the next.
        SampleColumn times;
        double start = 0.0;
        qint64 firstIndex = 0;
        int rate = 0;
        for (int i = 0; i < count; ++i) {
            while (rate + 1 < ratesHz.size() && i > m_config.lastSamples.at(rate) - 1) {
                start += (m_config.lastSamples.at(rate) - firstIndex) * 1e6 / ratesHz.at(rate);
                firstIndex = m_config.lastSamples.at(rate);
                ++rate;
            }
            if (!times.append(start + (i - firstIndex) * 1e6 / ratesHz.at(rate)))
                return true;
        }
        times.squeeze();
        m_samples.setTimestamps(times);
    }
    m_config.cycles = SampleCycles::fromRates(ratesHz, m_config.lastSamples, m_config.lineFrequency);
    return true;
}

QString ComtradeReader::warningString() const
{
    if (m_missingSamples <= 0)
        return QString();
    return tr("The data file holds %1 of %2 samples; %3 are missing.")
        .arg(m_samples.size())
        .arg(m_config.sampleCount)
        .arg(m_missingSamples);
}

bool ComtradeReader::parseHdr(const QString& path)
{
    qDebug() << "Parsing HDR file:" << path;
    m_hdrNotices.clear();
    if (isSpecialFile(path)) {
        qWarning() << "HDR path is not a regular file:" << path;
        m_config.comtradeAlgorithm = QStringLiteral("DFT");
        m_hdrNotices.append(tr("%1: not an ordinary file, so it was not read; the recording is shown with the "
                               "algorithm DFT and without DC parameters.")
                                .arg(QFileInfo(path).fileName()));
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open HDR file:" << path;
        qWarning() << "Using default comtrade algorithm: DFT";
        m_config.comtradeAlgorithm = QStringLiteral("DFT");
        return true;
    }
    parseHdrDevice(file, QFileInfo(path).fileName());
    return true;
}

void ComtradeReader::parseHdrData(const QByteArray& data)
{
    m_hdrNotices.clear();
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    parseHdrDevice(buffer, tr("The header file"));
}

void ComtradeReader::parseHdrDevice(QIODevice& device, const QString& name)
{
    bool inDcSection = false;
    m_ownHeader = false;
    BoundedLines lines(device, MaxCfgSize);
    QString line;
    while (lines.next(line)) {
        // The section this tool's own .hdr opens with.
        if (line.trimmed() == QLatin1String("[DFR]"))
            m_ownHeader = true;
        if (line.contains(QLatin1String("ComtradeAlgorithm="))) {
            m_config.comtradeAlgorithm = line.mid(line.lastIndexOf(QLatin1Char('=')) + 1);
            qDebug() << "Comtrade algorithm:" << excerpt(m_config.comtradeAlgorithm);
        } else if (inDcSection) {
            if (!isDcParameterLine(line))
                continue;
            DCParameter parameter;
            if (parseDcParameterLine(line, parameter.selector, parameter.level, parameter.multiplier))
                m_config.dcParameters.insert(line.left(line.indexOf(QLatin1Char('='))), parameter);
        } else if (line.contains(QLatin1String("[DCParameter]"))) {
            inDcSection = true;
        }
    }
    if (lines.cutLines() > 0) {
        qWarning() << "HDR lines longer than" << MaxLineBytes << "bytes cut:" << lines.cutLines();
        m_hdrNotices.append(tr("%1: %2 lines are longer than %3 KiB and were cut (the first is line %4).")
                                .arg(name)
                                .arg(lines.cutLines())
                                .arg(MaxLineBytes / 1024)
                                .arg(lines.firstCut()));
    }
    if (lines.limited()) {
        qWarning() << "HDR file larger than" << MaxCfgSize << "bytes; the rest was not read";
        m_hdrNotices.append(
            tr("%1 is larger than %2 MiB; only its beginning was read.").arg(name).arg(MaxCfgSize / (1024 * 1024)));
    }
    noteOwnRecording();
    qDebug() << "DC parameters";
    for (auto it = m_config.dcParameters.cbegin(); it != m_config.dcParameters.cend(); ++it)
        qDebug() << excerpt(it.key()) << ":" << it->selector << it->level << it->multiplier;
}

void ComtradeReader::noteOwnRecording()
{
    m_config.ownRecording = m_intervalInMicroseconds || m_ownHeader;
}

QDateTime ComtradeReader::parseTimestamp(const QString& line, int* microsecondsBelow)
{
    if (microsecondsBelow)
        *microsecondsBelow = 0;
    const QRegularExpressionMatch match = timestampPattern().match(line);
    if (!match.hasMatch())
        return QDateTime();
    QString fraction = match.captured(7).left(6);
    fraction = fraction.leftJustified(6, QLatin1Char('0'));
    const int microseconds = fraction.toInt();
    // Two-digit years come as month/day/year (the 1991 form, which this tool writes), four-digit
    // years as day/month/year (the 1999 and later forms).
    const bool fourDigits = match.captured(3).size() == 4;
    const int year = fourDigits ? match.captured(3).toInt() : match.captured(3).toInt() + 2000;
    const int month = match.captured(fourDigits ? 2 : 1).toInt();
    const int day = match.captured(fourDigits ? 1 : 2).toInt();
    const QDate date(year, month, day);
    const QTime time(
        match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), microseconds / 1000);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    if (microsecondsBelow)
        *microsecondsBelow = microseconds % 1000;
    return QDateTime(date, time, Qt::UTC);
}

bool ComtradeReader::isDcParameterLine(const QString& line)
{
    return dcLinePattern().match(line).hasMatch();
}

bool ComtradeReader::parseDcParameterLine(const QString& line, double& selector, double& level, double& multiplier)
{
    const QRegularExpressionMatch match = dcValuePattern().match(line);
    if (!match.hasMatch())
        return false;
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    const double v1 = match.captured(1).toDouble(&ok1);
    const double v2 = match.captured(2).toDouble(&ok2);
    const double v3 = match.captured(3).toDouble(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    selector = v1;
    level = v2;
    multiplier = v3;
    return true;
}

QString ComtradeReader::siblingPath(const QString& cfgPath, const QString& suffix)
{
    const QString base
        = cfgPath.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive) ? cfgPath.left(cfgPath.size() - 4) : cfgPath;
    return base + QLatin1Char('.') + suffix;
}

QString ComtradeReader::findSibling(const QString& cfgPath, const QString& suffix)
{
    const QString plain = siblingPath(cfgPath, suffix);
    QStringList candidates;
    if (cfgPath.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive)) {
        // The suffix letter by letter in the case of the .cfg's own: "REC.CFG" gives "REC.DAT".
        const QString cfgSuffix = cfgPath.right(3);
        QString mirrored = suffix;
        for (int i = 0; i < mirrored.size() && i < cfgSuffix.size(); ++i)
            mirrored[i] = cfgSuffix.at(i).isUpper() ? mirrored.at(i).toUpper() : mirrored.at(i).toLower();
        candidates << cfgPath.left(cfgPath.size() - 3) + mirrored;
    }
    candidates << plain;
    for (const QString& candidate : qAsConst(candidates)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    const QFileInfo wanted(plain);
    const QDir folder = wanted.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return QFileInfo(cfgPath).dir().filePath(name);
    }
    return plain;
}

QDebug operator<<(QDebug debug, const ComtradeConfig& config)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    debug << "ComtradeConfig {\n";
    debug << "  recordingDevice: " << ComtradeReader::excerpt(config.recordingDevice) << "\n";
    debug << "  totalChannels: " << config.totalChannels << ", analogChannelCount: " << config.analogChannelCount
          << ", digitalChannelCount: " << config.digitalChannelCount << "\n";
    // The first channels of each kind: a recording of thousands of channels must not fill the log.
    debug << "  analogChannels:\n";
    for (int i = 0; i < config.analogChannels.size() && i < LoggedChannels; ++i) {
        const ComtradeAnalogChannel& c = config.analogChannels.at(i);
        debug << "    [" << c.index << "] " << ComtradeReader::excerpt(c.name)
              << ", phase: " << ComtradeReader::excerpt(c.phase) << ", unit: " << ComtradeReader::excerpt(c.unit)
              << ", a: " << c.a << ", b: " << c.b << "\n";
    }
    if (config.analogChannels.size() > LoggedChannels)
        debug << "    ... " << config.analogChannels.size() - LoggedChannels << " more\n";
    debug << "  digitalChannels:\n";
    for (int i = 0; i < config.digitalChannels.size() && i < LoggedChannels; ++i) {
        const ComtradeDigitalChannel& c = config.digitalChannels.at(i);
        debug << "    [" << c.index << "] " << ComtradeReader::excerpt(c.name) << "\n";
    }
    if (config.digitalChannels.size() > LoggedChannels)
        debug << "    ... " << config.digitalChannels.size() - LoggedChannels << " more\n";
    debug << "  sampleRate: " << config.sampleRate << ", sampleCount: " << config.sampleCount << "\n";
    debug << "  datetime: " << config.datetime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")) << "\n";
    debug << "  dataFileType: " << ComtradeReader::excerpt(config.dataFileType) << "\n";
    debug << "}";
    return debug;
}

QDebug operator<<(QDebug debug, const ComtradeSample& sample)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote();
    QStringList analog;
    for (double v : sample.analogValues)
        analog.append(QString::number(v));
    QStringList digital;
    for (int v : sample.digitalValues)
        digital.append(QString::number(v));
    debug << "ComtradeSample {\n";
    debug << "  index: " << sample.index << ", timestamp: " << sample.timestamp << "\n";
    debug << "  analogValues: [" << analog.join(QStringLiteral(", ")) << "]\n";
    debug << "  digitalValues: [" << digital.join(QStringLiteral(", ")) << "]\n";
    debug << "}";
    return debug;
}
