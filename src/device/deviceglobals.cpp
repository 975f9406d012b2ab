/*
 * Keeps the connected device's identity in file-local variables reached through plain getters and
 * setters, and turns language and algorithm codes into names. The setters store the value as
 * given. resetGlobals returns the variables to the values they start with.
 */
#include "device/deviceglobals.h"

#include "protocol/languages.h"

#include <QtDebug>

namespace {
QString G_deviceModel;
QString G_programVersion;
QString G_programCrc;
int G_deviceLanguage = Languages::Fallback;
int G_deviceComtradeAlgorithm = ALGO_DFT;
} // namespace

QString deviceModel()
{
    return G_deviceModel;
}
void setDeviceModel(const QString& model)
{
    G_deviceModel = model;
}
QString programVersion()
{
    return G_programVersion;
}
void setProgramVersion(const QString& version)
{
    G_programVersion = version;
}
QString programCrc()
{
    return G_programCrc;
}
void setProgramCrc(const QString& crc)
{
    G_programCrc = crc;
}
int deviceLanguage()
{
    return G_deviceLanguage;
}
void setDeviceLanguage(int code)
{
    G_deviceLanguage = code;
}
int deviceComtradeAlgorithm()
{
    return G_deviceComtradeAlgorithm;
}
void setDeviceComtradeAlgorithm(int flags)
{
    G_deviceComtradeAlgorithm = flags;
}

void resetGlobals()
{
    qDebug() << "Reset all global variables to their default values.";
    G_deviceModel.clear();
    G_programVersion.clear();
    G_programCrc.clear();
    // This and the next line repeat the initialisers above: a default changed in one place must
    // change in the other, or the state after a reset differs from that at start-up.
    G_deviceLanguage = Languages::Fallback;
    G_deviceComtradeAlgorithm = ALGO_DFT;
}

QString languageName(int code)
{
    return Languages::name(code);
}

QString algorithmName(int flags)
{
    // Flags combine by addition: 6 is ALGO_DCFILTERING (4) plus ALGO_90DEG (2). Values not listed,
    // such as 0, 3 and 12, take the default name, as does plain ALGO_DFT (1).
    switch (flags) {
    case 2:
        return QStringLiteral("ALGO_90DEG");
    case 4:
        return QStringLiteral("ALGO_DCFILTERING");
    case 5:
        return QStringLiteral("ALGO_DCFILTERING_DFT");
    case 6:
        return QStringLiteral("ALGO_DCFILTERING_90DEG");
    case 8:
        return QStringLiteral("ALGO_DCFILTERING4");
    case 9:
        return QStringLiteral("ALGO_DCFILTERING4_DFT");
    case 10:
        return QStringLiteral("ALGO_DCFILTERING4_90DEG");
    default:
        return QStringLiteral("ALGO_DFT");
    }
}
