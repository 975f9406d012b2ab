/*
 * Finds a Python 3 that can import openpyxl and runs scripts with it, waiting for each to end.
 * run() asks interpreter() first and fails without starting anything if none was found.
 */
#include "support/pythonscript.h"

#include <QProcess>

QString PythonScript::scriptPath(const QString& relativePath)
{
    return QStringLiteral(TORV_TESTS_DIR "/") + relativePath;
}

QString PythonScript::interpreter()
{
    // The search runs once per process and its result is kept, even when it is empty, because each
    // trial starts a Python process and may take up to 60 seconds.
    static const QString found = [] {
        for (const QString& candidate : { QStringLiteral("/usr/bin/python3"), QStringLiteral("python3") }) {
            QProcess process;
            process.start(candidate, { QStringLiteral("-c"), QStringLiteral("import openpyxl") });
            if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

bool PythonScript::run(const QString& scriptPath, const QStringList& arguments, QByteArray* output, QString* error)
{
    const QString python = interpreter();
    if (python.isEmpty()) {
        if (error)
            *error = QStringLiteral("no python3 with openpyxl");
        return false;
    }
    QProcess process;
    process.start(python, QStringList { scriptPath } + arguments);
    const bool finished = process.waitForFinished(120000);
    // Both outputs are handed over even when the script failed or timed out, so a test can show
    // what it printed.
    if (output)
        *output = process.readAllStandardOutput();
    if (error)
        *error = QString::fromUtf8(process.readAllStandardError());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
