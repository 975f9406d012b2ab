#include "viewer/recordingopen.h"

#include "viewer/comtrademodel.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/recordingloader.h"
#include "viewer/viewerrecording.h"

#include <QTimer>
#include <QtDebug>

RecordingOpen::RecordingOpen(const QString& cfgPath, QWidget* page, RecordingViewerClient* client)
    : QObject(page)
    , m_cfgPath(cfgPath)
    , m_page(page)
    , m_client(client)
    , m_loader(new RecordingLoader(cfgPath, this))
{
    // What the loader signals from its thread arrives here queued, and may still arrive after a
    // discard.
    connect(m_loader, &RecordingLoader::progress, this, [this](int percent) {
        if (!m_discarded)
            m_client->openProgress(this, percent);
    });
    connect(m_loader, &RecordingLoader::layoutReady, this, [this] {
        if (!m_discarded)
            m_loader->setViewer(buildViewer(m_loader->takeLayout()));
    });
    connect(m_loader, &RecordingLoader::finished, this, &RecordingOpen::onLoaded);
    m_loader->start();
}

RecordingOpen::~RecordingOpen()
{
    // The loader, a child, stops and waits for its thread as it goes.
    delete m_viewer;
}

void RecordingOpen::discard()
{
    if (m_discarded)
        return;
    m_discarded = true;
    delete m_viewer;
    // The loader stops without the window waiting for it and deletes itself, with what it read, once
    // its thread has ended; the open follows it.
    m_loader->discard();
    connect(m_loader, &QObject::destroyed, this, &QObject::deleteLater);
}

void RecordingOpen::onLoaded()
{
    if (m_discarded)
        return;
    if (!m_loader->succeeded()) {
        m_client->openFailed(this, m_loader->errorString());
        return;
    }
    m_viewer = m_loader->takeViewer();
    fill(0);
}

ComtradePlotWidget* RecordingOpen::buildViewer(const ViewerRecording& layout)
{
    // It stands hidden under the page until it goes into its tab; the model lives as long as its viewer.
    auto* viewer = new ComtradePlotWidget(m_page);
    viewer->hide();
    auto* model = new ComtradeModel(viewer);
    model->setChannels(layout.channels);
    viewer->ensurePolished();
    // Its rows are built in a turn of their own (a timer, as between the steps of fill): for
    // thousands of channels the viewer and its rows together held the window. Should the samples
    // be read first, they build the rows.
    const QStringList names = layout.channelNames;
    QTimer::singleShot(1, viewer, [viewer, model, names] {
        if (!viewer->model())
            viewer->setModel(model, names, QString());
    });
    return viewer;
}

void RecordingOpen::fill(int step)
{
    // The viewer is filled, then handed over, with the event loop between the steps, so the window
    // keeps repainting and answering; it stands hidden under the page until then.
    if (m_discarded || !m_client->openWanted(this))
        return;
    const ComtradeConfig& config = m_loader->config();
    switch (step) {
    case 0: {
        for (const QString& notice : m_loader->notices())
            qWarning() << m_cfgPath << notice;
        // The rows were built while the samples were read; the channels now come with their ranges,
        // then, in the next step, their curves.
        const ViewerRecording& recording = m_loader->recording();
        if (!m_viewer)
            m_viewer = buildViewer(recording);
        // The model the viewer was built with, whether or not its rows are built yet.
        ComtradeModel* model = m_viewer->model()
            ? m_viewer->model()
            : m_viewer->findChild<ComtradeModel*>(QString(), Qt::FindDirectChildrenOnly);
        model->setChannels(recording.channels);
        m_viewer->setModel(model, recording.channelNames, config.comtradeAlgorithm);
        break;
    }
    case 1: {
        const ViewerRecording recording = m_loader->takeRecording();
        m_viewer->setSampleCycles(config.cycles);
        m_viewer->setDcParameters(recording.dcParameters);
        // The cursors and their values over thousands of rows take the next step.
        m_viewer->setData(recording.times, recording.rawValues, recording.scaledValues, recording.curves,
            recording.compactRawValues, recording.curveRawFactors, recording.curveLevels, recording.columnCurves,
            false);
        break;
    }
    case 2:
        m_viewer->finishData();
        m_viewer->setFilePath(m_cfgPath);
        // Other recorders' first sample lies at the first date/time line, their trigger at the second.
        m_viewer->setStartTime(config.axisStart(), config.axisStartMicroseconds());
        m_viewer->setTriggerTime(config.triggerOnAxis());
        m_viewer->setNotices(m_loader->notices());
        break;
    default: {
        ComtradePlotWidget* viewer = m_viewer;
        m_viewer = nullptr;
        m_client->openReady(this, viewer);
        return;
    }
    }
    m_client->openProgress(this, 96 + step);
    // A timer, not a queued call: the window's own events (its repaints) come between the steps.
    QTimer::singleShot(1, this, [this, step] { fill(step + 1); });
}
