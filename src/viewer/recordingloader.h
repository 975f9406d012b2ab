#pragma once

#include "comtrade/core/comtradeconfig.h"
#include "viewer/viewerrecording.h"

#include <QAtomicInt>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ComtradePlotWidget;
class QThread;

// Reads one recording (.cfg with the .dat and .hdr beside it) and prepares it for a viewer on a
// thread of its own, so the window keeps answering and repainting while a recorder-sized file is
// read. layoutReady comes once the .cfg has been read, with the channels (their ranges not yet known)
// in takeLayout(), so that a viewer can be built while the samples are read; progress reports 0..100
// from the preparing threads; finished comes once, after which the outcome can be read. Deleting the
// loader stops the preparation and waits for the thread.
class RecordingLoader : public QObject
{
    Q_OBJECT

public:
    explicit RecordingLoader(const QString& cfgPath, QObject* parent = nullptr);
    ~RecordingLoader() override;

    void start();
    // The memory, in bytes, that reading and preparing the recording may take (see
    // ComtradeReader::setMemoryLimit); by default what the system has available at each step.
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }
    bool isRunning() const;
    // Stops the preparation without waiting for it: nothing more is signalled, and the loader
    // deletes itself, with what it read, once its thread has ended.
    void discard();

    QString cfgPath() const { return m_cfgPath; }
    // The outcome, once finished has come.
    bool succeeded() const { return m_succeeded; }
    QString errorString() const { return m_error; }
    // What the user should know of a recording that could be read only in part.
    QStringList notices() const { return m_notices; }
    const ComtradeConfig& config() const { return m_config; }
    // The prepared recording; the viewer takes it over.
    const ViewerRecording& recording() const { return m_recording; }
    ViewerRecording takeRecording();
    // The channels and their names from the .cfg alone, once layoutReady has come; taken over, so
    // that they are not kept beside the viewer built from them (thousands of channels take MiBs).
    ViewerRecording takeLayout();

    // A viewer built for the layout while the samples are read; the loader deletes it unless it was
    // taken.
    void setViewer(ComtradePlotWidget* viewer);
    ComtradePlotWidget* takeViewer();

signals:
    void layoutReady();
    void progress(int percent);
    void finished();

private:
    void run();
    void read();
    // The refusal of a recording whose preparing needed more memory than there was.
    QString memoryRefusal(const ViewerRecording& failed) const;

    const QString m_cfgPath;
    QThread* m_thread = nullptr;
    QAtomicInt m_cancelled;
    qint64 m_memoryLimit = -1;
    bool m_succeeded = false;
    QString m_error;
    QStringList m_notices;
    ComtradeConfig m_config;
    ViewerRecording m_recording;
    // Written by the loader's thread, taken by the window's.
    QMutex m_layoutMutex;
    ViewerRecording m_layout;
    QPointer<ComtradePlotWidget> m_viewer;
};
