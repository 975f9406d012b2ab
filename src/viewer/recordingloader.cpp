#include "viewer/recordingloader.h"

#include "comtrade/core/comtradereader.h"
#include "viewer/comtradeplotwidget.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// A recording's large blocks (the .dat's bytes, every channel's samples) each get pages of their
// own, given back to the system when freed. Left to itself the allocator raises its mapping
// threshold to the largest block freed (the .dat) and then keeps tens of MiB at the top of a
// thread's heap after a tab is closed, which no trim gives back.
void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
    Q_UNUSED(fixed)
#endif
}
}

RecordingLoader::RecordingLoader(const QString& cfgPath, QObject* parent)
    : QObject(parent)
    , m_cfgPath(cfgPath)
{
}

RecordingLoader::~RecordingLoader()
{
    delete m_viewer;
    if (!m_thread)
        return;
    m_cancelled.storeRelaxed(1);
    m_thread->wait();
    delete m_thread;
}

void RecordingLoader::setViewer(ComtradePlotWidget* viewer)
{
    if (m_viewer != viewer)
        delete m_viewer;
    m_viewer = viewer;
}

ComtradePlotWidget* RecordingLoader::takeViewer()
{
    ComtradePlotWidget* viewer = m_viewer;
    m_viewer = nullptr;
    return viewer;
}

void RecordingLoader::start()
{
    if (m_thread)
        return;
    keepLargeBlocksMapped();
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("RecordingLoader"));
    // finished is emitted in the loader's own thread once the outcome is complete.
    connect(m_thread, &QThread::finished, this, &RecordingLoader::finished);
    m_thread->start();
}

void RecordingLoader::discard()
{
    m_cancelled.storeRelaxed(1);
    disconnect(this, nullptr, nullptr, nullptr);
    delete m_viewer;
    if (m_thread) {
        connect(m_thread, &QThread::finished, this, &QObject::deleteLater);
        if (!m_thread->isFinished())
            return;
    }
    deleteLater();
}

bool RecordingLoader::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

ViewerRecording RecordingLoader::takeLayout()
{
    ViewerRecording layout;
    QMutexLocker lock(&m_layoutMutex);
    std::swap(layout, m_layout);
    return layout;
}

ViewerRecording RecordingLoader::takeRecording()
{
    ViewerRecording recording;
    std::swap(recording, m_recording);
    return recording;
}

void RecordingLoader::run()
{
    // Memory the system cannot give ends the open with a refusal, never the program; what was read
    // is freed on the way out.
    try {
        read();
    } catch (const std::bad_alloc&) {
        m_succeeded = false;
        m_recording = ViewerRecording();
        QMutexLocker lock(&m_layoutMutex);
        m_layout = ViewerRecording();
        qWarning() << "Out of memory while preparing the recording:" << m_cfgPath;
        m_error = tr("%1 cannot be shown: the memory it needs is not available.").arg(QFileInfo(m_cfgPath).fileName());
    }
}

QString RecordingLoader::memoryRefusal(const ViewerRecording& failed) const
{
    const qint64 mib = 1024 * 1024;
    qWarning() << "Too little memory to prepare the recording:" << m_cfgPath << failed.neededBytes << "bytes needed,"
               << failed.availableBytes << "available";
    const QString name = QFileInfo(m_cfgPath).fileName();
    const QString needed = QString::number((failed.neededBytes + mib - 1) / mib);
    if (failed.availableBytes < 0)
        return tr("%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory, which is not "
                  "available.")
            .arg(name, needed);
    return tr("%1 cannot be shown: preparing it for the viewer needs about %2 MiB of memory; %3 MiB are available.")
        .arg(name, needed, QString::number(failed.availableBytes / mib));
}

void RecordingLoader::read()
{
    // Reading takes about half the time, preparing the curves the other half.
    ComtradeReader reader;
    reader.setMemoryLimit(m_memoryLimit);
    if (!reader.parseCfg(m_cfgPath)) {
        m_error = reader.errorString();
        return;
    }
    // The channels are known from the .cfg: the window builds the viewer's rows meanwhile.
    {
        ViewerRecording layout = ViewerRecording::fromRecording(reader.config(), {});
        // The rows' ranges are worked out here, so the window does not walk thousands of channels.
        PlotChannel::fitRowRanges(layout.channels);
        QMutexLocker lock(&m_layoutMutex);
        m_layout = std::move(layout);
    }
    emit layoutReady();
    if (m_cancelled.loadRelaxed())
        return;
    // The .dat is read in blocks: each reports how far the read is and ends it once cancelled.
    reader.setProgress([this](int percent) {
        emit progress(percent / 2);
        return !m_cancelled.loadRelaxed();
    });
    // REC.CFG is read with REC.DAT and REC.HDR, or REC.dat and REC.hdr.
    if (!reader.parseDat(ComtradeReader::findSibling(m_cfgPath, QStringLiteral("dat")))
        || !reader.parseHdr(ComtradeReader::findSibling(m_cfgPath, QStringLiteral("hdr")))) {
        m_error = reader.errorString();
        return;
    }
    m_notices = reader.notices();
    if (m_cancelled.loadRelaxed())
        return;
    emit progress(50);
    m_config = reader.config();
    // The curves come straight from the reader's columns; its samples go back to the system then.
    m_recording = ViewerRecording::prepare(
        reader.config(), reader.samples(),
        [this](int percent) {
            emit progress(50 + percent * 45 / 100);
            return !m_cancelled.loadRelaxed();
        },
        m_memoryLimit);
    reader = ComtradeReader();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    if (m_recording.outOfMemory()) {
        m_error = memoryRefusal(m_recording);
        m_recording = ViewerRecording();
        return;
    }
    PlotChannel::fitRowRanges(m_recording.channels);
    m_succeeded = !m_cancelled.loadRelaxed();
}
