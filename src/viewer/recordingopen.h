#pragma once

#include "comtrade/recordingviewerbackend.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ComtradePlotWidget;
class QWidget;
class RecordingLoader;
struct ViewerRecording;

// One recording opened for the recordings page: a RecordingLoader reads and prepares it away from
// the window; a hidden viewer under the page gets its rows while the samples are read, then the
// rest in steps with the event loop between them, so the window keeps repainting and answering.
// It tells the page how it goes through its RecordingViewerClient.
class RecordingOpen : public QObject, public RecordingViewerOpen
{
    Q_OBJECT
    Q_INTERFACES(RecordingViewerOpen)

public:
    RecordingOpen(const QString& cfgPath, QWidget* page, RecordingViewerClient* client);
    ~RecordingOpen() override;

    void discard() override;

private:
    void onLoaded();
    // One step of filling the viewer; the next follows from the event loop.
    void fill(int step);
    // A hidden viewer under the page with the rows of a recording's channels.
    ComtradePlotWidget* buildViewer(const ViewerRecording& layout);

    const QString m_cfgPath;
    QWidget* const m_page;
    RecordingViewerClient* const m_client;
    RecordingLoader* m_loader;
    QPointer<ComtradePlotWidget> m_viewer;
    bool m_discarded = false;
};
