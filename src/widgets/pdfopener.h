#pragma once

class QString;
class QWidget;

// Opens a PDF file with the desktop's program for PDF files. Where no program takes it (a machine
// without one), a box over parent says so: title, and text whose %1 is the file's path, so that it
// can be opened by hand; the box waits, so the path can be copied. Returns whether a program took it.
bool openPdfFile(QWidget* parent, const QString& filePath, const QString& title, const QString& text);
