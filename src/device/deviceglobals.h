#pragma once

#include <QString>

// Identity of the connected device, set on identification and reset on disconnection.
// GUI thread only.

enum ComtradeAlgorithm
{
    ALGO_DFT = 1,
    ALGO_90DEG = 2,
    ALGO_DCFILTERING = 4,
    ALGO_DCFILTERING4 = 8,
};

QString deviceModel();
void setDeviceModel(const QString& model);
QString programVersion();
void setProgramVersion(const QString& version);
QString programCrc();
void setProgramCrc(const QString& crc);
int deviceLanguage();
void setDeviceLanguage(int code);
int deviceComtradeAlgorithm();
void setDeviceComtradeAlgorithm(int flags);

void resetGlobals();

// 0 "Chinese", 2 "Russian", anything else "English".
QString languageName(int code);
QString algorithmName(int flags);
