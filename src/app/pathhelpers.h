#pragma once

#include "device/safefilename.h"

#include <QString>

// Creates the folder (with its parents) when it is missing; true when it exists afterwards.
bool ensureDirectory(const QString& path);

// The folder "data" beside the executable, the default place of exports. Not created here.
QString dataDirectory();

// Default name of an export or saved log: the data folder, "/", name, then "_" and each of the device
// model, program version and CRC text that is not empty, then "_" and the local time as
// "yyyy-MM-dd_hh.mm.ss". No extension is added and nothing is created.
// The device-supplied parts are made safe file-name components first; a name that would lead outside
// the data folder is made one as well.
QString timestampedFilePath(const QString& name);

// True when path, once cleaned and made absolute, lies inside folder (or is the folder itself).
bool pathLiesInside(const QString& folder, const QString& path);

// Opens the file manager on the folder that holds filePath (the Windows build selected the file in
// Explorer; the desktop's file manager offers no portable way to select one file). False when no
// program took the folder.
bool revealInFileManager(const QString& filePath);
