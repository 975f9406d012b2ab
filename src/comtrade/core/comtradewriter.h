#pragma once

#include "comtrade/core/faultrecorddata.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Turns an uploaded fault record into the three COMTRADE texts and writes them.

QString generateCfg(const FaultRecordData& data);
QString generateHdr(const FaultRecordData& data);
// The .dat in the files' encoding (encodeText): one line a sample, the status channels' states
// rebuilt from their initial states and the changes. Empty (with a warning) for a text beyond what
// one buffer holds.
QByteArray generateDat(const FaultRecordData& data);

// Text as a text stream without a codec writes it: in the system's 8-bit locale encoding.
QByteArray encodeText(const QString& text);

// The phase letter of a channel name: "A", "B", "C", "0" or empty.
QString normalizePhase(const QString& name);
// A channel name as it may stand in a comma-separated line: "," CR and LF become blanks.
QString comtradeFieldText(const QString& name);

// Writes content through a text stream. With append false the text goes to a temporary file that is
// renamed over path only when every write succeeded, so a failure never leaves a truncated file.
// Any error (open, write, flush, rename) returns false and logs a warning.
bool writeTextFile(const QString& path, const QString& content, bool append);

// Writes the .cfg, .dat and .hdr of one recording, already encoded (encodeText, generateDat): all
// three or none. cfgPath ends in ".cfg"; the other two are its siblings. On failure *error holds the
// reason and no file of the recording is left behind.
bool writeRecordingFiles(const QString& cfgPath,
    const QByteArray& cfg,
    const QByteArray& dat,
    const QByteArray& hdr,
    QString* error = nullptr);
