#pragma once

#include <QCoreApplication>
#include <QString>

class RecordingViewerBackend;

// Finds the waveform viewer of the recordings page: a plugin linked into the program, else
// libtorv-viewer.so beside the program (QCoreApplication::libraryPaths() starts there), loaded when
// the first recording is opened and kept loaded from then on.
class ViewerLibrary
{
    Q_DECLARE_TR_FUNCTIONS(ViewerLibrary)

public:
    // The file name of the plugin.
    static QString fileName();

    // The viewer; null when it cannot be loaded, with *error naming the file and why. A load that
    // failed is tried again on the next call, so that a plugin put back in place is found.
    static RecordingViewerBackend* backend(QString* error = nullptr);
};
