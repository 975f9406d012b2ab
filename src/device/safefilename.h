#pragma once

#include <QString>

// Text a device reports (model, program version, record names) made into one file-name
// component: path separators, "..", ':', NUL, control characters and the characters Windows
// refuses become '_', leading and trailing blanks and dots are dropped, and an empty result
// becomes "unknown".
QString safeFileNameComponent(const QString& text);

// True when path, made absolute and clean, lies inside folder (not the folder itself).
bool isPathInside(const QString& path, const QString& folder);
