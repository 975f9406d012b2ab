#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes a small COMTRADE recording as this tool writes it: three voltage channels Ua, U B and UC
// (factors 0.1, 0.2, 0.1), two status channels, 24 samples 833 us apart, algorithm "DFT".
inline bool writeRecordingFiles(const QString& folder, const QString& baseName, const QString& cfgSuffix = ".cfg")
{
    QStringList cfg = { "SIM-R1,1", "5,3A,2D", "1,Ua,A,XX,V,0.1,0,0,-32768,32767", "2,U B,B,XX,V,0.2,0,0,-32768,32767",
        "3,UC,C,XX,V,0.1,0,0,-32768,32767", "4,Trip,0", "5,Start,0", "50", "1", "833,24", "3/05/24,10:00:00.000000",
        "3/05/24,10:00:00.000000", "ASCII" };
    QStringList dat;
    for (int i = 0; i < 24; ++i) {
        const int ua = (i % 12) * 100 - 500;
        dat << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                   .arg(i + 1)
                   .arg(i * 833)
                   .arg(ua)
                   .arg(-ua / 2)
                   .arg(ua / 4)
                   .arg(i >= 12 ? 1 : 0)
                   .arg(0);
    }
    const QStringList hdr = { "[DFR]", "ComtradeAlgorithm=DFT" };
    const QDir dir(folder);
    const struct
    {
        QString name;
        QStringList lines;
    } files[] = { { baseName + cfgSuffix, cfg }, { baseName + ".dat", dat }, { baseName + ".hdr", hdr } };
    for (const auto& file : files) {
        QFile out(dir.filePath(file.name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        out.write(file.lines.join('\n').toLatin1() + '\n');
    }
    return true;
}
