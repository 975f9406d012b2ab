#pragma once

#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/comtradesample.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads one recording (.cfg, .dat, .hdr) as this tool writes it: the 1991 ASCII layout with the
// sampling interval in microseconds on the sampling line, the recording time from the second
// date/time line and the .hdr as "[DFR]"/"[DCParameter]" sections. Build one reader per recording.
//
// Nothing is allocated from a count in the file before the file has been seen to hold that many
// lines, and never more than a Qt container can hold; only regular files are read. A failed parse
// says why in errorString(); a recording that is read although damaged says what in notices().
class ComtradeReader
{
    Q_DECLARE_TR_FUNCTIONS(ComtradeReader)

public:
    ComtradeReader() = default;

    // parseCfg, then parseDat, then parseHdr; false when the .cfg or the .dat cannot be read.
    bool parse(const QString& cfgPath, const QString& datPath, const QString& hdrPath);

    bool parseCfg(const QString& path);
    bool parseDat(const QString& path);
    // Always true: a missing .hdr leaves the algorithm at "DFT".
    bool parseHdr(const QString& path);

    const ComtradeConfig& config() const { return m_config; }
    const QVector<ComtradeSample>& samples() const { return m_samples; }

    // The same steps on file contents already in memory (the fuzz target feeds these).
    bool parseCfgData(const QByteArray& data);
    bool parseDatData(const QByteArray& data);
    void parseHdrData(const QByteArray& data);

    // Why the last parse failed, for the user; empty after success.
    QString errorString() const { return m_error; }
    // Samples the .cfg announces that the .dat does not hold in complete lines (0 when none are
    // missing or the .cfg announces none).
    int missingSampleCount() const { return m_missingSamples; }
    // What the user should know of a recording that was read: samples missing; empty otherwise.
    QString warningString() const;
    // Everything the user should know of a recording that was read although it is damaged, one
    // sentence each naming the file and what was missing or was not a number; empty for a sound
    // recording. Translated.
    QStringList notices() const { return m_cfgNotices + m_datNotices + m_hdrNotices; }

    // The most samples one recording holds: what a QVector<ComtradeSample> can address.
    static int maxSamples();

    // "M/D/YY,h:m:s.ffffff" as UTC; an invalid QDateTime when the line does not match.
    static QDateTime parseTimestamp(const QString& line);
    // A "[DCParameter]" line: "DC1=1,0.5,100", also "Iz"/"Uz" names and numbers in exponent form.
    static bool isDcParameterLine(const QString& line);
    static bool parseDcParameterLine(const QString& line, double& selector, double& level, double& multiplier);

    // The .dat and .hdr beside a .cfg: only a trailing ".cfg" suffix, in any case, is replaced by
    // "." and suffix as given ("REC.CFG" gives "REC.dat"); a name without it gets the suffix added.
    static QString siblingPath(const QString& cfgPath, const QString& suffix);

private:
    bool fail(const QString& error);
    QString cfgName() const;
    QString datName() const;
    bool parseDatBytes(const char* begin, const char* end);
    double channelNumber(const QString& text, const QString& channel, bool factor);

    ComtradeConfig m_config;
    QVector<ComtradeSample> m_samples;
    QString m_error;
    QStringList m_cfgNotices;
    QStringList m_datNotices;
    QStringList m_hdrNotices;
    // The file names the notices use ("r.cfg"); from the paths given to parseCfg and parseDat.
    QString m_cfgName;
    QString m_datName;
    int m_missingSamples = 0;
};
