#include "comtrade/core/comtradewriter.h"

#include "comtrade/core/comtradealgorithm.h"
#include "comtrade/core/comtradereader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

QString unitOf(const QString& name)
{
    if (name.contains(QLatin1Char('I'), Qt::CaseInsensitive))
        return QStringLiteral("A");
    if (name.contains(QLatin1Char('U'), Qt::CaseInsensitive))
        return QStringLiteral("V");
    return QString();
}

QString sixDigits(int value)
{
    return QStringLiteral("%1").arg(value, 6, 10, QLatin1Char('0'));
}

// The file's text mode gives the platform's line ends.
bool writeBytes(QFileDevice& file, const QByteArray& bytes)
{
    // In large chunks straight to the file, past the device's own small buffer.
    constexpr qint64 Chunk = 8 << 20;
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const qint64 written = file.write(data, qMin(left, Chunk));
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return file.flush() && file.error() == QFileDevice::NoError;
}

bool writeStream(QFileDevice& file, const QString& content)
{
    return writeBytes(file, encodeText(content));
}

} // namespace

QByteArray encodeText(const QString& text)
{
    QTextCodec* codec = QTextCodec::codecForLocale();
    return codec->mibEnum() == 106 ? text.toUtf8() : codec->fromUnicode(text);
}

QString normalizePhase(const QString& name)
{
    static const struct
    {
        const char* letters;
        const char* phase;
    } rules[] = { { "AR", "A" }, { "BS", "B" }, { "CT", "C" }, { "X", "0" }, { "0", "0" } };
    for (const auto& rule : rules) {
        for (const char* letter = rule.letters; *letter; ++letter) {
            if (name.contains(QLatin1Char(*letter), Qt::CaseInsensitive))
                return QLatin1String(rule.phase);
        }
    }
    return QString();
}

QString comtradeFieldText(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString generateCfg(const FaultRecordData& data)
{
    const int analogCount = data.analogChannelNames.size();
    const int digitalCount = data.digitalChannelNames.size();
    const int samples = data.analogChannelValues.isEmpty() ? 0 : data.analogChannelValues.first().size();

    QString out;
    out += QStringLiteral("%1,1\n").arg(comtradeFieldText(data.deviceModel));
    out += QStringLiteral("%1,%2A,%3D\n").arg(analogCount + digitalCount).arg(analogCount).arg(digitalCount);
    for (int i = 0; i < analogCount; ++i) {
        const QString name = comtradeFieldText(data.analogChannelNames.at(i));
        const double factor = data.analogChannelFactors.value(i);
        out += QStringLiteral("%1,%2,%3,XX,%4,%5,0,0,-32768,32767\n")
                   .arg(i + 1)
                   .arg(name, normalizePhase(name), unitOf(name), QString::number(factor, 'g', 6));
    }
    for (int k = 0; k < digitalCount; ++k)
        out += QStringLiteral("%1,%2,0\n")
                   .arg(analogCount + k + 1)
                   .arg(comtradeFieldText(data.digitalChannelNames.at(k)));
    out += data.interval == 1389 ? QStringLiteral("60\n") : QStringLiteral("50\n");
    out += QStringLiteral("1\n");
    out += QStringLiteral("%1,%2\n").arg(uint(data.interval)).arg(samples);

    const QDateTime& faultTime = data.faultTime;
    const QDateTime first = faultTime.addMSecs(40);
    // Day, month, hour, minute and second with two digits each, as other COMTRADE readers require.
    out += QStringLiteral("%1.%2\n").arg(
        first.toString(QStringLiteral("MM/dd/yy,hh:mm:ss")), sixDigits(first.time().msec() * 1000));
    const QChar zero(QLatin1Char('0'));
    out += QStringLiteral("%1,%2:%3:%4.%5\n")
               .arg(faultTime.toString(QStringLiteral("MM/dd/yy")))
               .arg(int(data.hour), 2, 10, zero)
               .arg(int(data.minute), 2, 10, zero)
               .arg(int(data.msecond / 1000), 2, 10, zero)
               .arg(sixDigits(data.msecond % 1000 * 1000));
    out += QStringLiteral("ASCII\n");
    return out;
}

QString generateHdr(const FaultRecordData& data)
{
    QString out;
    out += QStringLiteral("[DFR]\n");
    out += QStringLiteral("ComtradeAlgorithm=%1\n").arg(ComtradeAlgorithm::fromFlags(data.algorithmFlags).text());
    if (!data.dcParameterTexts.isEmpty()) {
        out += QStringLiteral("[DCParameter]\n");
        for (auto it = data.dcParameterTexts.cbegin(); it != data.dcParameterTexts.cend(); ++it)
            out += QStringLiteral("%1=%2\n").arg(comtradeFieldText(it.key()), it.value());
    }
    return out;
}

QByteArray generateDat(const FaultRecordData& data)
{
    const int samples = data.analogChannelValues.isEmpty() ? 0 : data.analogChannelValues.first().size();
    const int digitalCount = data.digitalChannelNames.size();

    // (channel, position, state), applied in ascending order so that a later position of a channel
    // overrides an earlier one from its own position on.
    QVector<std::tuple<int, int, int>> changes;
    const int changeCount = std::min(
        { data.digitalChannelIds.size(), data.digitalChannelWaveIds.size(), data.digitalChannelNewStates.size() });
    changes.reserve(changeCount);
    for (int i = 0; i < changeCount; ++i)
        changes.append(std::make_tuple(data.digitalChannelIds.at(i).toInt(), data.digitalChannelWaveIds.at(i).toInt(),
            data.digitalChannelNewStates.at(i).toInt()));
    std::sort(changes.begin(), changes.end());

    if (digitalCount != data.digitalChannelOriginalValues.size()) {
        qWarning() << "Digital channel count does not match the size of the digital channel names!";
        qWarning().nospace() << "digitalChannelNames.size(): " << digitalCount
                             << ", digitalChannelOriginalValues.size(): " << data.digitalChannelOriginalValues.size();
    }
    // Each channel's states as runs: from a sample on, one state up to the next run.
    struct Run
    {
        int from;
        int value;
    };
    QVector<QVector<Run>> runs(digitalCount);
    for (int k = 0; k < digitalCount; ++k) {
        const QString initial = data.digitalChannelOriginalValues.value(k);
        qDebug() << "Digital channel index:" << k << ", original state:" << initial;
        runs[k].append(Run { 0, initial.toInt() });
    }
    for (const auto& change : changes) {
        const int channel = std::get<0>(change);
        const int position = std::get<1>(change);
        if (channel < 1 || channel > digitalCount || position < 0 || position >= samples)
            continue;
        // Sorted by position within a channel: a run at the same position is replaced.
        QVector<Run>& channelRuns = runs[channel - 1];
        const int state = std::get<2>(change);
        if (channelRuns.last().from == position)
            channelRuns.last() = Run { position, state };
        else
            channelRuns.append(Run { position, state });
    }
    // The text is built as ASCII bytes; value texts are decimal numbers from the device. Should one
    // hold anything else, the text is built again the slow way below. A first pass over the values
    // checks that and sums the line lengths, so that the lines are formatted straight into one
    // buffer of the exact size.
    const int analogCount = data.analogChannelValues.size();
    bool ascii = true;
    qint64 total = 0;
    // Channels whose every text fits a field of 10 characters.
    QVector<bool> fits(analogCount, true);
    for (int i = 0; i < analogCount && ascii; ++i) {
        const QStringList& values = data.analogChannelValues.at(i);
        const int present = qMin(samples, values.size());
        ushort bits = 0;
        int widest = 0;
        for (int j = 0; j < present; ++j) {
            const QString& text = values.at(j);
            const int size = text.size();
            const QChar* t = text.constData();
            for (int n = 0; n < size; ++n)
                bits |= t[n].unicode();
            widest = qMax(widest, size);
            total += qMax(size, 10);
        }
        ascii = bits < 0x80;
        fits[i] = widest <= 10;
        total += qint64(samples - present) * 10;
    }

    const auto digitCount = [](quint64 magnitude) {
        int n = 1;
        while (magnitude >= 10) {
            magnitude /= 10;
            ++n;
        }
        return n;
    };
    const auto fieldWidth = [&digitCount](qint64 value) {
        const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
        return qMax(10, digitCount(magnitude) + (value < 0 ? 1 : 0));
    };
    // A number left-aligned in a field of at least 10 characters; returns the end.
    const auto putNumber = [&digitCount](char* p, qint64 value) {
        quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
        if (value < 0)
            *p++ = '-';
        const int digits = digitCount(magnitude);
        char* last = p + digits;
        for (char* d = last; d != p; magnitude /= 10)
            *--d = char('0' + magnitude % 10);
        const int written = digits + (value < 0 ? 1 : 0);
        for (int i = written; i < 10; ++i)
            *last++ = ' ';
        return last;
    };

    QByteArray out;
    if (ascii) {
        // Sample number and time, the separators and the line end.
        for (int j = 0; j < samples; ++j)
            total += fieldWidth(j + 1) + fieldWidth(qint64(data.interval) * j) + analogCount + digitalCount + 2;
        // The status field is the state minus 1 (an empty state gives -1), for a run's length.
        for (int k = 0; k < digitalCount; ++k) {
            const QVector<Run>& channelRuns = runs.at(k);
            for (int r = 0; r < channelRuns.size(); ++r) {
                const int to = r + 1 < channelRuns.size() ? channelRuns.at(r + 1).from : samples;
                total += qint64(to - channelRuns.at(r).from) * fieldWidth(qint64(channelRuns.at(r).value) - 1);
            }
        }
        if (total > INT_MAX - 1) {
            qWarning() << "The .dat text is too large:" << total << "bytes";
            return QByteArray();
        }
        out = QByteArray(int(total), Qt::Uninitialized);
    }
    char* p = out.data();

    // The status fields of a line change only where a run starts: they are kept as one block of
    // bytes and built again at those samples only.
    QVector<int> runIndex(digitalCount, 0);
    QByteArray statusBlock;
    int rebuildAt = 0;
    // The rows are formatted a block at a time: each channel's texts of the block first go, padded
    // to 10 characters, into a small cache, read channel by channel in the order they lie in
    // memory; the rows then copy from it.
    constexpr int BlockRows = 256;
    QByteArray blockCache(ascii ? analogCount * BlockRows * 10 : 0, ' ');
    for (int j = 0; ascii && j < samples; ++j) {
        const int row = j % BlockRows;
        if (row == 0) {
            const int rows = qMin(BlockRows, samples - j);
            for (int i = 0; i < analogCount; ++i) {
                if (!fits.at(i))
                    continue;
                const QStringList& values = data.analogChannelValues.at(i);
                char* c = blockCache.data() + qint64(i) * BlockRows * 10;
                std::memset(c, ' ', size_t(rows) * 10);
                const int present = qMin(j + rows, values.size());
                for (int s = j; s < present; ++s, c += 10) {
                    const QString& text = values.at(s);
                    const QChar* t = text.constData();
                    for (int n = 0, size = text.size(); n < size; ++n)
                        c[n] = char(t[n].unicode());
                }
            }
        }
        p = putNumber(p, j + 1);
        *p++ = ',';
        p = putNumber(p, qint64(data.interval) * j);
        for (int i = 0; i < analogCount; ++i) {
            *p++ = ',';
            if (fits.at(i)) {
                std::memcpy(p, blockCache.constData() + (qint64(i) * BlockRows + row) * 10, 10);
                p += 10;
                continue;
            }
            const QStringList& values = data.analogChannelValues.at(i);
            const int size = j < values.size() ? values.at(j).size() : 0;
            for (int n = 0; n < size; ++n)
                *p++ = char(values.at(j).at(n).unicode());
            for (int n = size; n < 10; ++n)
                *p++ = ' ';
        }
        if (j == rebuildAt) {
            char field[32];
            statusBlock.clear();
            rebuildAt = samples;
            for (int k = 0; k < digitalCount; ++k) {
                const QVector<Run>& channelRuns = runs.at(k);
                int& r = runIndex[k];
                while (r + 1 < channelRuns.size() && channelRuns.at(r + 1).from <= j)
                    ++r;
                if (r + 1 < channelRuns.size())
                    rebuildAt = qMin(rebuildAt, channelRuns.at(r + 1).from);
                field[0] = ',';
                statusBlock.append(field, int(putNumber(field + 1, qint64(channelRuns.at(r).value) - 1) - field));
            }
        }
        std::memcpy(p, statusBlock.constData(), size_t(statusBlock.size()));
        p += statusBlock.size();
        *p++ = '\n';
    }
    if (ascii) {
        // ASCII reads the same in every 8-bit locale encoding and in UTF-8.
        Q_ASSERT(p == out.constData() + out.size());
        return out;
    }

    // A value text with other characters than ASCII: the same text, built as a string and encoded.
    QString text;
    runIndex.fill(0);
    for (int j = 0; j < samples; ++j) {
        text += QString::number(j + 1).leftJustified(10);
        text += QLatin1Char(',');
        text += QString::number(qint64(data.interval) * j).leftJustified(10);
        for (int i = 0; i < analogCount; ++i) {
            const QStringList& values = data.analogChannelValues.at(i);
            text += QLatin1Char(',');
            text += (j < values.size() ? values.at(j) : QString()).leftJustified(10);
        }
        for (int k = 0; k < digitalCount; ++k) {
            text += QLatin1Char(',');
            const QVector<Run>& channelRuns = runs.at(k);
            int& r = runIndex[k];
            while (r + 1 < channelRuns.size() && channelRuns.at(r + 1).from <= j)
                ++r;
            text += QString::number(qint64(channelRuns.at(r).value) - 1).leftJustified(10);
        }
        text += QLatin1Char('\n');
    }
    return encodeText(text);
}

bool writeTextFile(const QString& path, const QString& content, bool append)
{
    bool ok = false;
    if (append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            qWarning() << "Failed to open file for writing:" << path;
            return false;
        }
        ok = writeStream(file, content);
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            qWarning() << "Failed to open file for writing:" << path;
            return false;
        }
        ok = writeStream(file, content);
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
    }
    if (!ok) {
        qWarning() << "Failed to write file:" << path;
        return false;
    }
    qInfo() << "File content saved into file:" << path;
    return true;
}

bool writeRecordingFiles(
    const QString& cfgPath, const QByteArray& cfg, const QByteArray& dat, const QByteArray& hdr, QString* error)
{
    const QString paths[3] = { cfgPath, ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat")),
        ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr")) };
    const QByteArray* texts[3] = { &cfg, &dat, &hdr };

    // Each text goes to a temporary file beside its target; the three are renamed only when all
    // three were written, so a failure leaves neither a truncated file nor a partial recording.
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            qWarning() << "Failed to open file for writing:" << path << "is a folder";
            if (error)
                *error = QCoreApplication::translate("ComtradeWriter", "%1 is a folder.").arg(path);
            return false;
        }
    }
    QSaveFile files[3];
    for (int i = 0; i < 3; ++i) {
        files[i].setFileName(paths[i]);
        if (!files[i].open(QIODevice::WriteOnly | QIODevice::Text)) {
            qWarning() << "Failed to open file for writing:" << paths[i] << files[i].errorString();
            if (error)
                *error = files[i].errorString();
            return false;
        }
        if (!writeBytes(files[i], *texts[i])) {
            qWarning() << "Failed to write file:" << paths[i] << files[i].errorString();
            if (error)
                *error = files[i].errorString();
            return false; // the destructors drop the temporary files
        }
    }
    // commit() syncs each file to disk before its rename: a recording the relay has since
    // overwritten cannot be uploaded again, so a power loss right after a save must not leave an
    // empty file under its name.
    for (int i = 0; i < 3; ++i) {
        if (!files[i].commit()) {
            qWarning() << "Failed to write file:" << paths[i] << files[i].errorString();
            if (error)
                *error = files[i].errorString();
            for (int done = 0; done < i; ++done)
                QFile::remove(paths[done]);
            for (int rest = i + 1; rest < 3; ++rest)
                files[rest].cancelWriting();
            return false;
        }
        qInfo() << "File content saved into file:" << paths[i];
    }
    return true;
}
