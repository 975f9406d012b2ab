#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cmath>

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

// A three-phase fault: IA, IB, IC (factor 0.01) and UA, UB, UC (factor 0.1) at 12 samples per cycle
// (1667 us), 120 samples; phase A faults at sample 48 (current up tenfold, voltage down to a third),
// "Start" picks up at sample 50 and "Trip" at sample 60.
inline bool writeFaultRecordFiles(const QString& folder, const QString& baseName)
{
    const QStringList names = { "IA", "IB", "IC", "UA", "UB", "UC" };
    QStringList cfg = { "SIM-R1,1", "8,6A,2D" };
    for (int i = 0; i < names.size(); ++i)
        cfg << QStringLiteral("%1,%2,%3,XX,%4,%5,0,0,-32768,32767")
                   .arg(i + 1)
                   .arg(names.at(i), QString(QLatin1Char("ABC"[i % 3])), i < 3 ? "A" : "V", i < 3 ? "0.01" : "0.1");
    cfg << "7,Start,0"
        << "8,Trip,0"
        << "50"
        << "1"
        << "1667,120"
        << "3/05/24,10:00:00.000000"
        << "3/05/24,10:00:00.000000"
        << "ASCII";
    QStringList dat;
    for (int j = 0; j < 120; ++j) {
        QStringList fields = { QString::number(j + 1), QString::number(j * 1667) };
        const bool fault = j >= 48;
        for (int i = 0; i < 6; ++i) {
            const double angle = 2 * M_PI * j / 12.0 - (i % 3) * 2 * M_PI / 3;
            double peak = i < 3 ? 100.0 : 1000.0;
            if (fault && i == 0)
                peak *= 10;
            if (fault && i == 3)
                peak /= 3;
            fields << QString::number(qRound(peak * std::sin(angle)));
        }
        fields << QString::number(j >= 50 ? 1 : 0) << QString::number(j >= 60 ? 1 : 0);
        dat << fields.join(',');
    }
    const QDir dir(folder);
    const struct
    {
        QString name;
        QStringList lines;
    } files[] = { { baseName + ".cfg", cfg }, { baseName + ".dat", dat },
        { baseName + ".hdr", { "[DFR]", "ComtradeAlgorithm=DFT" } } };
    for (const auto& file : files) {
        QFile out(dir.filePath(file.name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        out.write(file.lines.join('\n').toLatin1() + '\n');
    }
    return true;
}
