#pragma once

#include "comtrade/recordingviewerbackend.h"

#include <QObject>

// The root object of libtorv-viewer.so: opens recordings into waveform viewers (ComtradePlotWidget)
// drawn with QCustomPlot.
class ViewerPlugin : public QObject, public RecordingViewerBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TORV_RECORDING_VIEWER_BACKEND_IID)
    Q_INTERFACES(RecordingViewerBackend)

public:
    QObject* openRecording(const QString& cfgPath, QWidget* page, RecordingViewerClient* client) override;
};
