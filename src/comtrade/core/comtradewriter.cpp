#include "comtrade/core/comtradewriter.h"

#include "comtrade/core/comtradereader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace {

const QString FaultTimeFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz");

// ComtradeAlgorithm flags as the device reports them (ALGO_DFT 1, ALGO_90DEG 2, ALGO_DCFILTERING 4,
// ALGO_DCFILTERING4 8).
struct AlgorithmText
{
    int flags;
    const char* text;
};
const AlgorithmText AlgorithmTexts[] = {
    {2, "90-Degree"},
    {4, "DCFiltering"},
    {5, "DCFiltering,DFT"},
    {6, "DCFiltering,90-Degree"},
    {8, "DCFiltering4"},
    {9, "DCFiltering4,DFT"},
    {10, "DCFiltering4,90-Degree"},
};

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

// A .dat field: the text left-justified in 10 characters, never cut.
void appendField(QString& out, const QString& text)
{
    out += text;
    for (int i = text.size(); i < 10; ++i)
        out += QLatin1Char(' ');
}

bool writeStream(QFileDevice& file, const QString& content)
{
    QTextStream stream(&file);
    stream << content;
    stream.flush();
    return stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

} // namespace

QString normalizePhase(const QString& name)
{
    static const struct
    {
        const char* letters;
        const char* phase;
    } rules[] = {{"AR", "A"}, {"BS", "B"}, {"CT", "C"}, {"X", "0"}, {"0", "0"}};
    for (const auto& rule : rules) {
        for (const char* letter = rule.letters; *letter; ++letter) {
            if (name.contains(QLatin1Char(*letter), Qt::CaseInsensitive))
                return QLatin1String(rule.phase);
        }
    }
    return QString();
}

QString comtradeAlgorithmText(int flags)
{
    for (const AlgorithmText& entry : AlgorithmTexts) {
        if (entry.flags == flags)
            return QLatin1String(entry.text);
    }
    return QStringLiteral("DFT");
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
        out += QStringLiteral("%1,%2,0\n").arg(analogCount + k + 1).arg(comtradeFieldText(data.digitalChannelNames.at(k)));
    out += data.interval == 1389 ? QStringLiteral("60\n") : QStringLiteral("50\n");
    out += QStringLiteral("1\n");
    out += QStringLiteral("%1,%2\n").arg(uint(data.interval)).arg(samples);

    const QDateTime faultTime = QDateTime::fromString(data.faultTime, FaultTimeFormat);
    const QDateTime first = faultTime.addMSecs(40);
    out += QStringLiteral("%1.%2\n")
               .arg(first.toString(QStringLiteral("M/dd/yy,h:mm:ss")), sixDigits(first.time().msec() * 1000));
    out += QStringLiteral("%1,%2:%3:%4.%5\n")
               .arg(faultTime.toString(QStringLiteral("M/dd/yy")))
               .arg(data.hour)
               .arg(data.minute)
               .arg(data.msecond / 1000)
               .arg(sixDigits(data.msecond % 1000 * 1000));
    out += QStringLiteral("ASCII\n");
    return out;
}

QString generateHdr(const FaultRecordData& data)
{
    QString out;
    out += QStringLiteral("[DFR]\n");
    out += QStringLiteral("ComtradeAlgorithm=%1\n").arg(comtradeAlgorithmText(data.algorithmFlags));
    if (!data.dcParameterTexts.isEmpty()) {
        out += QStringLiteral("[DCParameter]\n");
        for (auto it = data.dcParameterTexts.cbegin(); it != data.dcParameterTexts.cend(); ++it)
            out += QStringLiteral("%1=%2\n").arg(comtradeFieldText(it.key()), it.value());
    }
    return out;
}

QString generateDat(const FaultRecordData& data, QList<QStringList>& digitalChannelValues)
{
    const int samples = data.analogChannelValues.isEmpty() ? 0 : data.analogChannelValues.first().size();
    const int digitalCount = data.digitalChannelNames.size();

    // (channel, position, state), applied in ascending order so that a later position of a channel
    // overrides an earlier one from its own position on.
    QVector<std::tuple<int, int, int>> changes;
    const int changeCount = std::min({data.digitalChannelIds.size(), data.digitalChannelWaveIds.size(),
        data.digitalChannelNewStates.size()});
    changes.reserve(changeCount);
    for (int i = 0; i < changeCount; ++i)
        changes.append(std::make_tuple(data.digitalChannelIds.at(i).toInt(), data.digitalChannelWaveIds.at(i).toInt(),
            data.digitalChannelNewStates.at(i).toInt()));
    std::sort(changes.begin(), changes.end());

    digitalChannelValues.clear();
    if (digitalCount != data.digitalChannelOriginalValues.size()) {
        qWarning() << "Digital channel count does not match the size of the digital channel names!";
        qWarning().nospace() << "digitalChannelNames.size(): " << digitalCount
                             << ", digitalChannelOriginalValues.size(): " << data.digitalChannelOriginalValues.size();
    }
    for (int k = 0; k < digitalCount; ++k) {
        const QString initial = data.digitalChannelOriginalValues.value(k);
        qDebug() << "Digital channel index:" << k << ", original state:" << initial;
        QStringList states;
        states.reserve(samples);
        for (int j = 0; j < samples; ++j)
            states.append(initial);
        digitalChannelValues.append(states);
    }
    for (const auto& change : changes) {
        const int channel = std::get<0>(change);
        const int position = std::get<1>(change);
        if (channel < 1 || channel > digitalCount || position < 0 || position >= samples)
            continue;
        const QString state = QString::number(std::get<2>(change));
        QStringList& states = digitalChannelValues[channel - 1];
        for (int j = position; j < samples; ++j)
            states[j] = state;
    }

    // The status field is the state minus 1 (an empty state gives -1); small values are shared.
    QString stateTexts[4];
    for (int s = 0; s < 4; ++s)
        stateTexts[s] = QString::number(s - 1);

    const int analogCount = data.analogChannelValues.size();
    QString out;
    out.reserve(int(qMin<qint64>(qint64(samples) * (analogCount + digitalCount + 2) * 11, INT_MAX / 4)));
    const QString empty;
    for (int j = 0; j < samples; ++j) {
        appendField(out, QString::number(j + 1));
        out += QLatin1Char(',');
        appendField(out, QString::number(qint64(data.interval) * j));
        for (int i = 0; i < analogCount; ++i) {
            out += QLatin1Char(',');
            const QStringList& values = data.analogChannelValues.at(i);
            appendField(out, j < values.size() ? values.at(j) : empty);
        }
        for (int k = 0; k < digitalCount; ++k) {
            out += QLatin1Char(',');
            const int state = digitalChannelValues.at(k).at(j).toInt();
            appendField(out, state >= 0 && state < 4 ? stateTexts[state] : QString::number(qint64(state) - 1));
        }
        out += QLatin1Char('\n');
    }
    return out;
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

bool writeRecordingFiles(const QString& cfgPath, const QString& cfg, const QString& dat, const QString& hdr, QString* error)
{
    const QString paths[3] = {
        cfgPath, ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat")),
        ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr"))};
    const QString* texts[3] = {&cfg, &dat, &hdr};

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
        if (!writeStream(files[i], *texts[i])) {
            qWarning() << "Failed to write file:" << paths[i] << files[i].errorString();
            if (error)
                *error = files[i].errorString();
            return false; // the destructors drop the temporary files
        }
    }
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
