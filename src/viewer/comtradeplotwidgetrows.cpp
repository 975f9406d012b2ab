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
    // The image export draws the rows it places at a size of its own: the plot on the screen keeps
    // its place and its paint buffers.
    if (!m_exporting)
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
    // The rows placed for the image export release nothing: the rows in view stay for the turns
    // between its steps. Once in view again, the rows the export drew last stay beside them.
    if (m_exporting)
        return;
    const int keptFirst = m_export ? m_export->keptFirst : -1;
    const int keptLast = m_export ? m_export->keptLast : -1;
    // Two screens of rows on either side stay built, so scrolling back and forth builds nothing.
    const int margin = qMax(kKeptRows, 2 * (last - first + 1));
    const int count = m_axisRects.size();
    for (int row = 1; row < count; ++row) {
        if (row >= first - margin && row <= last + margin) {
            row = last + margin;
            continue;
        }
        if (row >= keptFirst && row <= keptLast)
            continue;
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
    // The picture or the points of the next rows are being made: the step that follows comes
    // with them.
    if (job.canvasPending || job.rowsPending)
        return;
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
        startExportCanvas();
        return;
    }
    if (!tooTall && !job.failed && count > 0 && job.rowsFrom < count) {
        // A chunk draws from two rows above its own to one below: the rows the next chunk adds
        // to this one's are made ready meanwhile.
        const int nextFrom = job.rowsFrom + kExportChunk;
        job.rowsPending = prepareExportRows(nextFrom + 1, qMin(nextFrom + kExportChunk, count - 1));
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
    for (RowCurve& row : m_rowCurves)
        row.prepared.clear();
    // The rows the export drew last go the way of any row out of view.
    if (m_firstPlaced >= 0)
        releaseRowsBeyond(m_firstPlaced, m_lastPlaced);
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

void ComtradePlotWidget::startExportCanvas()
{
    ImageExport& job = *m_export;
    const int count = m_axisRects.size();
    const int ratio = int(qApp->devicePixelRatio());
    const int height = ViewerGeometry::HeaderHeight + count * ViewerGeometry::RowHeight + ViewerGeometry::BottomMargin;
    QPixmap strip;
    if (!drawWaveformStrip(m_timeAxisPlot, &strip)) {
        job.failed = true;
        QTimer::singleShot(0, this, &ComtradePlotWidget::exportStep);
        return;
    }
    const QSize table = job.table->size();
    const QSize plot(ratio * job.plotWidth, ratio * height);
    // The table at the left under the strip, its rows beside the plot rows (the table's header
    // takes the space above the first plot row); the strip over the plot.
    job.tableAt = QPoint(0, strip.height() + ratio * ViewerGeometry::HeaderHeight);
    job.plotAt = QPoint(table.width(), strip.height());
    const QSize size(table.width() + qMax(plot.width(), strip.width()),
        strip.height() + qMax(plot.height(), table.height() + ratio * ViewerGeometry::HeaderHeight));
    QImage stripImage = strip.toImage();
    stripImage.setDevicePixelRatio(1);
    const QPoint stripAt(job.plotAt.x(), 0);
    job.canvasPending = true;
    QThreadPool::globalInstance()->start([size, stripImage, stripAt, owner = QPointer<ComtradePlotWidget>(this)] {
        QImage canvas(size, QImage::Format_RGB32);
        if (!canvas.isNull()) {
            canvas.fill(kBackground.rgb());
            QPainter painter(&canvas);
            painter.drawImage(stripAt, stripImage);
        }
        // Handed over, not shared: a shared picture would be copied whole when first drawn into.
        QMetaObject::invokeMethod(
            qApp,
            [canvas = std::move(canvas), owner]() mutable {
                if (owner)
                    owner->takeExportCanvas(std::move(canvas));
            },
            Qt::QueuedConnection);
    });
}

void ComtradePlotWidget::takeExportCanvas(QImage&& canvas)
{
    if (!m_export || !m_export->canvasPending)
        return;
    m_export->canvasPending = false;
    // A picture of that size cannot be made.
    m_export->failed = canvas.isNull();
    m_export->canvas = std::move(canvas);
    exportStep();
}

bool ComtradePlotWidget::prepareExportRows(int first, int last)
{
    QVector<QPair<int, ColumnCurve>> columns;
    for (int row = first; row <= last && row < m_rowCurves.size(); ++row) {
        const RowCurve& curve = m_rowCurves.at(row);
        // A long line is drawn from its columns and its levels: nothing to make.
        if (!m_axisRects.at(row) && curve.set && !curve.column.isEmpty() && curve.levels.isEmpty()
            && curve.prepared.isEmpty())
            columns.append({ row, curve.column });
    }
    if (columns.isEmpty())
        return false;
    QThreadPool::globalInstance()->start(
        [columns, stamp = m_curvesStamp, owner = QPointer<ComtradePlotWidget>(this)]() mutable {
            QVector<QPair<int, QVector<QCPGraphData>>> made;
            for (const auto& column : qAsConst(columns))
                made.append({ column.first, column.second.points(0, column.second.size()) });
            // The columns are let go here as well: the rows keep their own copies.
            columns.clear();
            QMetaObject::invokeMethod(
                qApp,
                [made = std::move(made), stamp, owner]() mutable {
                    if (!owner || !owner->m_export || !owner->m_export->rowsPending)
                        return;
                    owner->m_export->rowsPending = false;
                    if (stamp == owner->m_curvesStamp)
                        for (auto& points : made)
                            owner->m_rowCurves[points.first].prepared = std::move(points.second);
                    owner->exportStep();
                },
                Qt::QueuedConnection);
        });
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
    // The chunk as a picture of the plot would show it (QCustomPlot::toPixmap of ratio times its
    // size at the scale ratio), drawn into a picture that every chunk reuses: a new one each time
    // would be megabytes touched for the first time, which the system takes long to give.
    const int viewportWidth = ratio * width;
    const int viewportHeight = ratio * chunkHeight;
    const QSize chunkSize(qRound(double(ratio) * viewportWidth), qRound(double(ratio) * viewportHeight));
    QImage& chunk = job.chunk;
    if (chunk.width() < chunkSize.width() || chunk.height() < chunkSize.height())
        chunk = QImage(chunkSize.expandedTo(chunk.size()), QImage::Format_RGB32);
    if (chunk.isNull()) {
        m_exporting = false;
        updateRowWindow();
        return false;
    }
    {
        QCPPainter painter(&chunk);
        painter.setMode(QCPPainter::pmNoCaching);
        if (ratio > 1) {
            painter.setMode(QCPPainter::pmNonCosmetic);
            painter.scale(ratio, ratio);
        }
        // The plot's background is solid: it covers the chunk before the rows are drawn.
        m_plot->toPainter(&painter, viewportWidth, viewportHeight);
    }
    // The chunk's pixels per unit of the layout.
    const double scale = double(chunkSize.height()) / chunkHeight;
    const int bandTop = qRound(top(start) * scale);
    const int bandBottom = qRound((end == count - 1 ? height : top(end + 1)) * scale);
    const int chunkTop = qRound(top(first) * scale);
    // The rows' own pixels over the background, as the plot stands over it on the screen.
    QPainter painter(&job.canvas);
    painter.drawImage(
        job.plotAt + QPoint(0, bandTop), chunk, QRect(0, bandTop - chunkTop, chunkSize.width(), bandBottom - bandTop));
    job.keptFirst = first;
    job.keptLast = last;
    m_exporting = false;
    // The rows in view again, for the turns between the chunks.
    updateRowWindow();
    return true;
}
