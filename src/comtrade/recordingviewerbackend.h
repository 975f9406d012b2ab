#pragma once

#include <QtPlugin>

class QObject;
class QString;
class QWidget;

// What the recordings page asks of the waveform viewer. The viewer lives in a plugin of its own
// (libtorv-viewer.so beside the program, see ViewerLibrary), so that QCustomPlot and Qt Print
// Support, which only the viewer needs, are loaded when the first recording is opened and not at
// start-up.

// One recording being opened: read and prepared away from the window, then put into a viewer a
// step a turn of the event loop.
class RecordingViewerOpen
{
public:
    virtual ~RecordingViewerOpen() = default;

    // Stops the open without waiting for it: it tells nothing more, and deletes itself, with what
    // it read and the viewer it was filling, once its reading has ended.
    virtual void discard() = 0;
};

// What an open tells the page that began it, on the window's thread, once begun (never from within
// openRecording). An open that was discarded tells nothing more.
class RecordingViewerClient
{
public:
    virtual ~RecordingViewerClient() = default;

    // How far the open is: up to 95 while the files are read and prepared, then 96..98 as the
    // viewer is filled.
    virtual void openProgress(QObject* open, int percent) = 0;
    // Asked before each step of filling the viewer: false ends the open there (what it was for has
    // gone meanwhile); the page then discards it.
    virtual bool openWanted(QObject* open) = 0;
    // The recording could not be read: error says why (empty when the reader did not say).
    virtual void openFailed(QObject* open, const QString& error) = 0;
    // The viewer stands filled, hidden, still a child of the page: the page takes it over. The open
    // has ended and waits to be discarded.
    virtual void openReady(QObject* open, QWidget* viewer) = 0;
};

// The plugin's root object.
class RecordingViewerBackend
{
public:
    virtual ~RecordingViewerBackend() = default;

    // Begins opening the recording of that .cfg file (the .dat and .hdr beside it share its base
    // name) for client: the open, a RecordingViewerOpen, is a child of page, and so is its viewer
    // until client takes it.
    virtual QObject* openRecording(const QString& cfgPath, QWidget* page, RecordingViewerClient* client) = 0;
};

#define TORV_RECORDING_VIEWER_OPEN_IID "org.torv.RecordingViewerOpen/1.0"
#define TORV_RECORDING_VIEWER_BACKEND_IID "org.torv.RecordingViewerBackend/1.0"
Q_DECLARE_INTERFACE(RecordingViewerOpen, TORV_RECORDING_VIEWER_OPEN_IID)
Q_DECLARE_INTERFACE(RecordingViewerBackend, TORV_RECORDING_VIEWER_BACKEND_IID)
