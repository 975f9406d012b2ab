// The row window of the waveform viewer: only the plot rows in view stand in the plot's layout.
#include "viewer/comtradeplotwidget.h"

#include "viewer/axistag.h"
#include "viewer/comtrademodel.h"
#include "viewer/viewergeometry.h"
#include "viewer/waveformimage.h"
#include "viewer/waveformtablepicture.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QtDebug>
#include <qcustomplot.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The rows kept built on either side of those in view, at the least.
constexpr int kKeptRows = 32;
// The tallest picture the export makes, in pixels: what a JPG can hold (a PNG could hold more,
// but a picture of thousands of rows would take gigabytes while it is made).
constexpr int kTallestImage = 65535;
// The plot rows the image export draws in one turn.
constexpr int kExportChunk = 2;
const QColor kBackground(QStringLiteral("#CCE8CF"));
}

bool ComtradePlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize
        && (watched == m_plotScrollArea->viewport() || watched == m_channelTable->viewport()))
        fitPlotHostHeight();
    if (event->type() == QEvent::Resize && (watched == m_plotHost || watched == m_plotScrollArea->viewport()))
        updateRowWindow();
    if (event->type() == QEvent::Resize && watched == m_channelTable->viewport())
        updateValuesInView();
    return QWidget::eventFilter(watched, event);
}

void ComtradePlotWidget::fitPlotHostHeight()
{
    const int rows = m_axisRects.size();
    const int content = ViewerGeometry::HeaderHeight + rows * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    // Table: row i's top at header + i * row height - scroll, scrolling to rows * row height less its view.
    const int tableTravel = qMax(0, rows * ViewerGeometry::RowHeight - m_channelTable->viewport()->height());
    const int height = qMax(content, m_plotScrollArea->viewport()->height() + tableTravel);
    if (m_plotHost->minimumHeight() != height)
        m_plotHost->setMinimumHeight(height);
}

void ComtradePlotWidget::updateRowWindow()
{
    const int count = m_axisRects.size();
    if (count == 0)
        return;
    if (m_exporting)
        return;
    const int top = m_plotScrollArea->verticalScrollBar()->value();
    const int height = qMax(m_plotScrollArea->viewport()->height(), ViewerGeometry::RowHeight);
    const int first = qBound(0, (top - ViewerGeometry::HeaderHeight) / ViewerGeometry::RowHeight - 1, count - 1);
    const int last
        = qBound(first, (top + height - ViewerGeometry::HeaderHeight) / ViewerGeometry::RowHeight + 1, count - 1);
    placeRows(first, last);
}

void ComtradePlotWidget::placeRows(int first, int last)
{
    const int count = m_axisRects.size();
    if (count == 0 || !m_grid)
        return;
    const int topMargin = first == 0 ? ViewerGeometry::HeaderHeight : 0;
    const int bottomMargin = last == count - 1 ? ViewerGeometry::BottomMargin : 0;
    const int y = first == 0 ? 0 : ViewerGeometry::HeaderHeight + first * ViewerGeometry::RowHeight;
    const int height = topMargin + (last - first + 1) * ViewerGeometry::RowHeight + bottomMargin;
    m_plot->setGeometry(0, y, m_plotHost->width(), height);
    if (first == m_firstPlaced && last == m_lastPlaced)
        return;

    // Built while the rows placed so far still stand in the layout.
    for (int row = first; row <= last; ++row)
        buildRow(row);
    for (int row = qMax(m_firstPlaced, 0); row <= m_lastPlaced; ++row)
        m_grid->take(m_axisRects.at(row));
    m_grid->simplify();
    for (int row = first; row <= last; ++row) {
        QCPAxisRect* rect = m_axisRects.at(row);
        rect->setMargins(
            QMargins(m_sideMargin, row == first ? topMargin : -5, m_sideMargin, row == last ? bottomMargin : 0));
        m_grid->addElement(row - first, 0, rect);
    }
    const int oldFirst = m_firstPlaced;
    const int oldLast = m_lastPlaced;
    m_firstPlaced = first;
    m_lastPlaced = last;
    for (int row = 0; row < count; ++row) {
        if (!m_axisRects.at(row))
            continue;
        const bool placed = rowPlaced(row);
        m_axisRects.at(row)->setVisible(placed);
        m_graphs.at(row)->setVisible(placed);
        if (!placed)
            m_cursors->hideRow(row);
        else if (row < oldFirst || row > oldLast)
            // A row coming into view gets its tags at the cursors.
            m_cursors->enterRow(row);
    }
    // The cursor lines run from the first to the last row in the layout.
    m_cursors->spanRows(first, last);
    releaseRowsBeyond(first, last);
    updateCursorVisibility();
    queueReplot();
}

void ComtradePlotWidget::releaseRowsBeyond(int first, int last)
{
    // Two screens of rows on either side stay built, so scrolling back and forth builds nothing.
    const int margin = qMax(kKeptRows, 2 * (last - first + 1));
    const int count = m_axisRects.size();
    for (int row = 1; row < count; ++row) {
        if (row >= first - margin && row <= last + margin) {
            row = last + margin;
            continue;
        }
        if (m_axisRects.at(row) && !m_graphs.at(row)->selected())
            releaseRow(row);
    }
}

void ComtradePlotWidget::releaseRow(int row)
{
    QCPAxisRect* rect = m_axisRects.value(row);
    if (!rect || row == 0 || rowPlaced(row))
        return;
    // The tags first (they point at the graph), then the graph, then the rect with its axes; the
    // row's curve and value range stay for its next build.
    m_cursors->removeRow(row);
    m_plot->removeGraph(m_graphs.at(row));
    delete rect;
    m_axisRects[row] = nullptr;
    m_graphs[row] = nullptr;
}

void ComtradePlotWidget::exportStep()
{
    if (!m_export)
        return;
    ImageExport& job = *m_export;
    const int count = m_axisRects.size();
    // A cursor moved, or other kinds chosen, meanwhile: the picture shows the values as they stand.
    if (job.stamp != m_valuesStamp) {
        job.stamp = m_valuesStamp;
        job.valuesFrom = 0;
        job.rowsFrom = 0;
        job.canvas = QImage();
        job.table.reset();
    }
    const int height = ViewerGeometry::HeaderHeight + count * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    const bool tooTall = int(qApp->devicePixelRatio()) * (m_stripHeight + height) > kTallestImage;
    const auto next = [this] { QTimer::singleShot(0, this, &ComtradePlotWidget::exportStep); };
    // The image shows every row, not only those in view, each with its values.
    constexpr int kValueRows = 16;
    if (!tooTall && m_model && job.valuesFrom < m_model->rowCount()) {
        m_allValues = true;
        m_valuesFirst = job.valuesFrom;
        m_valuesLast = job.valuesFrom + kValueRows - 1;
        updateValuesInView();
        m_allValues = false;
        job.valuesFrom += kValueRows;
        next();
        return;
    }
    // The table's picture lays out its rows in a turn of its own, then the picture is made with the
    // strip in it, then the plot rows and the table rows are drawn into it a band a turn.
    if (!tooTall && !job.failed && !job.table) {
        job.table.reset(new WaveformTablePicture(m_channelTable));
        next();
        return;
    }
    if (!tooTall && !job.failed && job.canvas.isNull()) {
        job.failed = !startExportCanvas();
        if (!job.failed) {
            next();
            return;
        }
    }
    if (!tooTall && !job.failed && !fillExportCanvas()) {
        next();
        return;
    }
    if (!tooTall && !job.failed && count > 0 && job.rowsFrom < count) {
        job.failed = !drawExportRows(job.rowsFrom);
        if (!job.failed) {
            job.rowsFrom += kExportChunk;
            next();
            return;
        }
    }
    constexpr int kTableRows = 8;
    if (!tooTall && !job.failed && !job.table->isDone()) {
        job.failed = !job.table->drawRows(kTableRows);
        if (!job.failed) {
            QPainter painter(&job.canvas);
            for (const WaveformTablePicture::Band& band : job.table->takeBands())
                painter.drawImage(job.tableAt + band.at, band.image);
            next();
            return;
        }
    }
    const QString path = job.path;
    const char* format = job.format;
    // A picture of thousands of rows is beyond what can be drawn: none is made.
    if (tooTall)
        qWarning() << "The waveform image would be" << height << "pixels tall:" << path;
    const bool drawn = !tooTall && !job.failed && !job.canvas.isNull();
    QImage image = drawn ? std::move(job.canvas) : QImage();
    m_export.reset();
    if (!drawn) {
        reportWaveformImageTooLarge(path, this);
        return;
    }
    image.setDevicePixelRatio(int(qApp->devicePixelRatio()));
    // Encoding a picture of hundreds of rows takes seconds: it runs on a thread of the pool, which
    // holds the only reference to the picture, and the outcome is told back here.
    QThreadPool::globalInstance()->start(
        [image = std::move(image), path, format, owner = QPointer<QWidget>(this)]() mutable {
            const bool written = image.save(path, format);
            image = QImage();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            QMetaObject::invokeMethod(
                qApp, [written, path, owner] { reportWaveformImage(written, path, owner); }, Qt::QueuedConnection);
        });
}

bool ComtradePlotWidget::startExportCanvas()
{
    ImageExport& job = *m_export;
    const int count = m_axisRects.size();
    const int ratio = int(qApp->devicePixelRatio());
    const int height = ViewerGeometry::HeaderHeight + count * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    QPixmap& strip = job.strip;
    if (!drawWaveformStrip(m_timeAxisPlot, &strip))
        return false;
    const QSize table = job.table->size();
    const QSize plot(ratio * job.plotWidth, ratio * height);
    // The table at the left under the strip, its rows beside the plot rows (the table's header
    // takes the space above the first plot row); the strip over the plot.
    job.tableAt = QPoint(0, strip.height() + ratio * ViewerGeometry::HeaderHeight);
    job.plotAt = QPoint(table.width(), strip.height());
    job.canvas = QImage(table.width() + qMax(plot.width(), strip.width()),
        strip.height() + qMax(plot.height(), table.height() + ratio * ViewerGeometry::HeaderHeight),
        QImage::Format_RGB32);
    job.filled = 0;
    return !job.canvas.isNull();
}

bool ComtradePlotWidget::fillExportCanvas()
{
    ImageExport& job = *m_export;
    QImage& canvas = job.canvas;
    if (job.filled >= canvas.height())
        return true;
    // About 4 MB a turn.
    const int rows = qMax(1, (4 << 20) / qMax(1, int(canvas.bytesPerLine())));
    const int end = qMin(canvas.height(), job.filled + rows);
    const QRgb background = kBackground.rgb();
    for (int y = job.filled; y < end; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        std::fill(line, line + canvas.width(), background);
    }
    job.filled = end;
    if (job.filled < canvas.height())
        return false;
    QImage stripImage = job.strip.toImage();
    job.strip = QPixmap();
    stripImage.setDevicePixelRatio(1);
    QPainter painter(&canvas);
    painter.drawImage(QPoint(job.plotAt.x(), 0), stripImage);
    return true;
}

bool ComtradePlotWidget::drawExportRows(int start)
{
    ImageExport& job = *m_export;
    const int count = m_axisRects.size();
    const int width = job.plotWidth;
    const int height = ViewerGeometry::HeaderHeight + count * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    const int ratio = int(qApp->devicePixelRatio());
    const auto top
        = [](int row) { return row == 0 ? 0 : ViewerGeometry::HeaderHeight + row * ViewerGeometry::RowHeight; };
    const int end = qMin(start + kExportChunk, count) - 1;
    // A row draws a little beyond its cell (its frame and value labels): each chunk is drawn with
    // the rows around it laid out as in the whole plot, two above and one below, and only its own
    // rows' band is kept.
    const int first = qMax(0, start - 2);
    const int last = qMin(count - 1, end + 1);
    m_exporting = true;
    placeRows(first, last);
    const int chunkHeight = (last == count - 1 ? height : top(last + 1)) - top(first);
    const QPixmap chunk = m_plot->toPixmap(ratio * width, ratio * chunkHeight, ratio);
    m_exporting = false;
    // The rows in view again, for the turns between the chunks.
    updateRowWindow();
    if (chunk.isNull())
        return false;
    // The chunk's pixels per unit of the layout.
    const double scale = double(chunk.height()) / chunkHeight;
    const int bandTop = qRound(top(start) * scale);
    const int bandBottom = qRound((end == count - 1 ? height : top(end + 1)) * scale);
    const int chunkTop = qRound(top(first) * scale);
    QImage band = chunk.toImage().copy(0, bandTop - chunkTop, chunk.width(), bandBottom - bandTop);
    if (band.isNull())
        return false;
    // The rows' own pixels over the background, as the plot stands over it on the screen.
    band.setDevicePixelRatio(1);
    QPainter painter(&job.canvas);
    painter.drawImage(job.plotAt + QPoint(0, bandTop), band);
    return true;
}
