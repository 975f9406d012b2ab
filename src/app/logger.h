#pragma once

#include <QtGlobal>

class QFile;
class QMessageLogContext;
class QString;

// The application log: every diagnostic becomes one line in "logs/app.log" (relative to the
// working directory) and on the console. The file is rotated past 0x4FFFFF bytes and the ten
// newest rotated files are kept.
void installLogger();
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
QFile& logFile();

// "Debug", "Info", "Warning", "Critical" or "Fatal".
QString logTypeName(QtMsgType type);

// Formats one log line exactly as the handler writes it (without the line end).
QString formatLogLine(QtMsgType type, const QString& message);
