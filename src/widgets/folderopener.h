#pragma once

class QString;
class QWidget;

// Opens the file manager on the folder that holds filePath, after the user asked for it. Where no
// file manager opens it, a box over parent names the folder, so that it can be opened by hand; the
// box waits, so the path can be copied. Returns whether a file manager took it.
bool openFolderOf(QWidget* parent, const QString& filePath);
