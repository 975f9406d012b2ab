#pragma once

#include <QString>

// Creates the folder (with its parents) when it is missing; true when it exists afterwards.
bool ensureDirectory(const QString& path);

// The folder "data" beside the executable, the default place of exports. Not created here.
QString dataDirectory();
