#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs Python 3 code with an interpreter that has openpyxl (Debian's python3-openpyxl lives in
// /usr/bin/python3, which another python3 on PATH may hide). Tests use it to write workbooks
// with an independent writer and to read ours back with an independent reader.
class PythonScript
{
public:
    // The interpreter, or an empty string when none can import openpyxl.
    static QString interpreter();

    // Runs the script with the arguments (sys.argv[1:]); true when it exits with 0. The standard
    // output goes to output, the standard error to error.
    static bool run(const QString& scriptPath, const QStringList& arguments, QByteArray* output, QString* error);

    // The folder of the scripts beside the tests (tests/support, tests/workbook, ...).
    static QString scriptPath(const QString& relativePath);
};
