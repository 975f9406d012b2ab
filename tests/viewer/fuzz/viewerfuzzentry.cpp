/*
 * Splits an input into the files of a recording, opens them through the loader and waits in a
 * local event loop for its signals. A failed load must give a reason; a successful one has its
 * names and curves checked against each other, then its times searched and its table filled.
 * viewerFuzzQuietLog() must have run before, as the loop and the table need the application.
 */
#include "viewerfuzzentry.h"

#include "comtrade/core/wavecalculations.h"
#include "comtrade/fuzz/comtradefuzzinput.h"
#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "viewer/comtrademodel.h"
#include "viewer/recordingloader.h"
#include "viewer/viewerrecording.h"

#include <QAtomicInt>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSet>

#include <cmath>
#include <memory>

namespace {

QString writeRecording(const ComtradeFuzzInput& parts)
{
    const auto write = [](const QString& name, const QByteArray& bytes) {
        return writeFuzzInputFile(name, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    };
    const QString cfgPath = write(QStringLiteral("view.cfg"), parts.cfg);
    const QString hdrPath = write(QStringLiteral("view.hdr"), parts.hdr);
    // The header file was written only to learn its path. It must not stay when the input has
    // none, or the loader could find it beside the others.
    if (!parts.hasHdr)
        QFile::remove(hdrPath);
    write(QStringLiteral("view.dat"), parts.dat);
    return cfgPath;
}

// The times as the cursors search them: every bound of a time lies in order around it.
void checkTimes(const SampleTimes& times)
{
    // The searches need ascending times, so empty or unsorted ones are left out.
    if (times.isEmpty() || !times.isSorted())
        return;
    const int n = times.size();
    // Keys before, on and after the samples. For the times 0, 1, 1, 2 the middle key is 1, with
    // lower bound 1 and upper bound 3; the key 3 gives 4 for both, the size.
    for (const double key : { times.first() - 1, times.first(), times.at(n / 2), times.last(), times.last() + 1 }) {
        const int lower = times.lowerBound(key);
        const int upper = times.upperBound(key);
        fuzzCheck(lower >= 0 && lower <= upper && upper <= n);
        fuzzCheck(lower == n || times.at(lower) >= key);
        fuzzCheck(lower == 0 || times.at(lower - 1) < key);
        fuzzCheck(upper == n || times.at(upper) > key);
    }
    fuzzCheck(times.toVector().size() == n);
}

// The channel table as the viewer fills it: the channels, then the cursors at the first and the
// last sample with the instant value of each channel's curve there. A channel's line is built again
// from its curve's values, whole and for held values.
void checkTable(const ViewerRecording& recording)
{
    ComtradeModel model;
    model.setKinds(defaultTValueKinds());
    model.setChannels(recording.channels);
    fuzzCheck(model.rowCount() == recording.channels.size());
    for (int row = 0; row < recording.channels.size(); ++row) {
        const QVector<QCPGraphData> curve = recording.curves.value(recording.channels.at(row).name);
        if (curve.isEmpty())
            continue;
        const QMap<QString, double> t1 { { tValueKindName(TValueInstant), curve.first().value } };
        // The second cursor also gets an RMS value that is not a number, which the first lacks:
        // the model must take both a missing and an undefined value.
        const QMap<QString, double> t2 { { tValueKindName(TValueInstant), curve.last().value },
            { tValueKindName(TValueRms), std::nan("") } };
        model.setCursorValues(row, t1, t2);
        if (row == 0) {
            QVector<double> values;
            for (const QCPGraphData& point : curve)
                values.append(point.value);
            // A line is as long as the shorter of the two: 10 times and 8 values give 8 points.
            // Held values may give fewer, never more.
            const int whole = qMin(recording.times.size(), values.size());
            fuzzCheck(ViewerRecording::curve(recording.times, values, false).size() == whole);
            fuzzCheck(ViewerRecording::curve(recording.times, values, true).size() <= whole);
        }
    }
    // Without channels this passes 0 and -1, an empty range the model has to bear.
    model.cursorValuesChanged(0, model.rowCount() - 1);
    if (model.rowCount() > 0)
        model.updateChannel(0, recording.channels.first());
    for (int row = 0; row < qMin(model.rowCount(), 64); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            for (const int role : { int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::ForegroundRole),
                     ComtradeModel::DigitalRole, ComtradeModel::CurveBrushRole })
                model.data(index, role);
            model.flags(index);
        }
        model.headerData(row, Qt::Vertical);
    }
}

} // namespace

void viewerFuzzQuietLog()
{
    fuzzQuietLog();
    fuzzWidgetApplication();
}

int viewerFuzzOneInput(const uint8_t* data, size_t size)
{
    const ComtradeFuzzInput parts(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    const QString cfgPath = writeRecording(parts);
    // The remainder picks the run: 17 bytes give 1, the small memory limit; 18 give 2, the
    // cancelled open; other remainders open normally.
    const int mode = int(size % 8);

    auto* loader = new RecordingLoader(cfgPath);
    // For 1000 bytes of samples the limit is 6096 bytes.
    if (mode == 1)
        loader->setMemoryLimit(qint64(parts.dat.size()) * 2 + 4096);
    else
        loader->setMemoryLimit(qint64(256) * 1024 * 1024);
    // Atomic because the direct connection runs the check on whichever thread emits. Starting at
    // -1 lets a first report of 0 pass. The loader must be gone before this variable, which both
    // ways out below ensure.
    QAtomicInt lastProgress(-1);
    QObject::connect(
        loader, &RecordingLoader::progress, loader,
        [&lastProgress](int percent) {
            fuzzCheck(percent >= 0 && percent <= 100 && percent >= lastProgress.loadRelaxed());
            lastProgress.storeRelaxed(percent);
        },
        Qt::DirectConnection);
    QEventLoop loop;
    if (mode == 2)
        QObject::connect(loader, &RecordingLoader::layoutReady, &loop, &QEventLoop::quit);
    // Connected in mode 2 as well: a recording that fails before its layout is ready would
    // otherwise leave the loop waiting forever.
    QObject::connect(loader, &RecordingLoader::finished, &loop, &QEventLoop::quit);
    loader->start();
    loop.exec();
    if (mode == 2) {
        // The page closes the tab while the samples are read: the loader goes once its thread ends.
        const QPointer<RecordingLoader> discarded(loader);
        loader->discard();
        // processEvents() does not deliver deferred deletions, so they are sent by hand. The
        // loader deletes itself here, which is why the owning pointer is made only after this
        // branch.
        while (discarded) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return 0;
    }
    const std::unique_ptr<RecordingLoader> owned(loader);
    fuzzCheck(!loader->isRunning());

    const ViewerRecording layout = loader->takeLayout();
    fuzzCheck(layout.channels.size() == layout.channelNames.size());
    if (!loader->succeeded()) {
        fuzzCheck(!loader->errorString().isEmpty());
        return 0;
    }
    const ViewerRecording& recording = loader->recording();
    // A recording that did not fit in memory must end as a failure with a reason, not as a
    // success.
    fuzzCheck(!recording.outOfMemory());
    fuzzCheck(recording.channels.size() == recording.channelNames.size());
    // Every channel a name of its own, and its name that of its record.
    fuzzCheck(QSet<QString>(recording.channelNames.cbegin(), recording.channelNames.cend()).size()
        == recording.channelNames.size());
    for (int i = 0; i < recording.channels.size(); ++i)
        fuzzCheck(recording.channels.at(i).name == recording.channelNames.at(i));
    for (auto it = recording.curves.cbegin(); it != recording.curves.cend(); ++it) {
        fuzzCheck(recording.channelNames.contains(it.key()));
        // A curve may have two points even where there are fewer times; with 100 times it may have
        // at most 100.
        fuzzCheck(it.value().size() <= qMax(recording.times.size(), 2));
    }
    for (const QString& notice : loader->notices())
        fuzzCheck(!notice.isEmpty());
    checkTimes(recording.times);
    checkTable(recording);
    return 0;
}
