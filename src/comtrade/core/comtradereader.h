#pragma once

#include "comtrade/core/comtradeconfig.h"
#include "comtrade/core/comtradesamples.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QIODevice;

// Reads one recording (.cfg, .dat, .hdr) as this tool writes it (the 1991 ASCII layout with the
// sampling interval in microseconds on the sampling line, the .hdr as "[DFR]"/"[DCParameter]"
// sections) and as other recorders write theirs in ASCII (rates in Hz, several of them, four-digit
// years, a time multiplier, names in their own code page). In this tool's own recordings the first
// sample lies at the second date/time line; in others' at the first, the second being the trigger
// (ComtradeConfig::axisStart). The times of the samples follow from the sampling rates where the .cfg
// gives them, else from the stamps. Build one reader per recording.
//
// Nothing is allocated from a count in the file before the file has been seen to hold that many
// lines, and never more than a Qt container can hold; only regular files are read. The .dat is read
// in blocks, never mapped, so a file that changes underneath is noticed rather than fatal; its
// samples are stored by column (ComtradeSamples). A line of the .cfg or .hdr longer than MaxLineBytes
// is cut, and no more than a short excerpt of any line reaches the log. A failed parse says why in
// errorString(); a recording that is read although damaged says what in notices().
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
    const ComtradeSamples& samples() const { return m_samples; }
    // The samples, moved out of the reader.
    ComtradeSamples takeSamples();

    // Heard while the .dat is read with the share read so far, 0..100, from the reading thread; when
    // it returns false the read stops, the samples read are freed and parseDat fails (cancelled()).
    void setProgress(const std::function<bool(int)>& progress) { m_progress = progress; }
    bool cancelled() const { return m_cancelled; }
    // The memory, in bytes, that showing a recording may take: a .dat whose samples would need more
    // (twice their values as doubles) is refused while it is read, with its size in the message. By
    // default what the system has available when the read starts.
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }

    // A .cfg or .hdr line longer than this is cut to it, with a notice.
    static constexpr int MaxLineBytes = 64 * 1024;
    // The first characters of a file's text, for the log: never more than a short excerpt of what a
    // file holds goes there. shownExcerpt is the same for a message, translated.
    static QString excerpt(const QString& text);
    static QString shownExcerpt(const QString& text);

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

    // The most samples one recording holds: what a viewer's curve (two doubles a sample, in one
    // QVector) can hold.
    static int maxSamples();

    // "M/D/YY,h:m:s.ffffff" or "D/M/YYYY,h:m:s.ffffff" as UTC; an invalid QDateTime when the line does
    // not match. microseconds, when given, gets those below the millisecond.
    static QDateTime parseTimestamp(const QString& line, int* microseconds = nullptr);
    // A "[DCParameter]" line: "DC1=1,0.5,100", also "Iz"/"Uz" names and numbers in exponent form.
    static bool isDcParameterLine(const QString& line);
    static bool parseDcParameterLine(const QString& line, double& selector, double& level, double& multiplier);

    // The .dat and .hdr beside a .cfg: only a trailing ".cfg" suffix, in any case, is replaced by
    // "." and suffix as given ("REC.CFG" gives "REC.dat"); a name without it gets the suffix added.
    static QString siblingPath(const QString& cfgPath, const QString& suffix);
    // The file beside a .cfg that holds its .dat or .hdr, as other recorders name them: the name in
    // the case of the .cfg's suffix ("REC.CFG" finds "REC.DAT"), then siblingPath's, then any file of
    // that base name and suffix in any case. siblingPath when none is there.
    static QString findSibling(const QString& cfgPath, const QString& suffix);

private:
    class DatScan;

    bool fail(const QString& error);
    QString cfgName() const;
    QString datName() const;
    bool parseCfgDevice(QIODevice& device);
    void parseHdrDevice(QIODevice& device, const QString& name);
    void startDat();
    bool finishDat(DatScan& scan);
    // The times of the samples as the file means them: from the sampling rates where the .cfg gives
    // them (true), else the stamps times the multiplier (false); and the samples a cycle.
    bool resolveTimes();
    // The recording is this tool's own by either sign below, whichever was read last (the .dat's
    // stamps or the .hdr).
    void noteOwnRecording();
    bool parseDatDevice(QIODevice& file, const QString& path);
    double channelNumber(const QString& text, const QString& channel, bool factor);

    ComtradeConfig m_config;
    ComtradeSamples m_samples;
    std::function<bool(int)> m_progress;
    bool m_cancelled = false;
    qint64 m_memoryLimit = -1;
    QString m_error;
    QStringList m_cfgNotices;
    QStringList m_datNotices;
    QStringList m_hdrNotices;
    // The file names the notices use ("r.cfg"); from the paths given to parseCfg and parseDat.
    QString m_cfgName;
    QString m_datName;
    int m_missingSamples = 0;
    // What tells this tool's own recordings: the sampling interval in microseconds, its .hdr.
    bool m_intervalInMicroseconds = false;
    bool m_ownHeader = false;
};
