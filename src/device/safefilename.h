#pragma once

#include <QString>

// Text a device reports (model, program version, record names) made into one file-name
// component: "/", "\", ":", NUL and control characters become "_", so does every "..", and an
// empty result (or one of dots only) becomes "unknown".
QString safeFileNameComponent(const QString& text);

// True when path, made absolute and clean, lies inside folder (not the folder itself).
bool isPathInside(const QString& path, const QString& folder);
