#pragma once

#include <QCoreApplication>
#include <QString>

class WorkbookBackend;

// Finds the backend of WorkbookWriter and WorkbookReader: a plugin linked into the program, else
// libtorv-workbook.so beside the program (QCoreApplication::libraryPaths() starts there), loaded
// at the first workbook written or read and kept loaded from then on.
class WorkbookLibrary
{
    Q_DECLARE_TR_FUNCTIONS(WorkbookLibrary)

public:
    // The file name of the plugin.
    static QString fileName();

    // The backend; null when it cannot be loaded, with *error naming the file and why. A load that
    // failed is tried again on the next call, so that a plugin put back in place is found.
    static WorkbookBackend* backend(QString* error = nullptr);

    // What to tell the user of a workbook that could not be written or read: why the library did not
    // load, where that is the cause, else otherwise.
    static QString failureText(const QString& otherwise);
};
