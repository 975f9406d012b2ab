/*
 * Renders a table through a private view over the same model, sized to hold every row, into images
 * one band at a time. The constructor fixes the row count and picture size; each successful
 * drawRows then adds a band and moves m_next on until isDone. Bands carry their own positions, so
 * assemble can paste them without the view.
 */
#include "viewer/waveformtablepicture.h"

#include "viewer/viewergeometry.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace {
const QColor kBackground(QStringLiteral("#CCE8CF"));
}

WaveformTablePicture::WaveformTablePicture(QTableView* table)
{
    QFont tableFont = table->font();
    tableFont.setPointSize(10);
    m_view.setFont(tableFont);
    m_view.setModel(table->model());
    m_view.setFixedWidth(100);
    m_view.setStyleSheet(table->styleSheet());
    m_view.horizontalHeader()->hide();
    m_view.verticalHeader()->hide();
    m_view.horizontalHeader()->setStretchLastSection(true);
    // The picture holds the content: no frame and no scroll bars around it.
    m_view.setFrameShape(QFrame::NoFrame);
    m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view.setWordWrap(false);
    m_view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view.verticalHeader()->setDefaultSectionSize(ViewerGeometry::RowHeight);
    // Counted once: m_rows and m_size do not follow the model, so its rows must stay the same
    // until the last band is drawn.
    m_rows = m_view.model() ? m_view.model()->rowCount() : 0;
    for (int row = 0; row < m_rows; ++row)
        m_view.setRowHeight(row, ViewerGeometry::RowHeight);
    m_view.resizeColumnsToContents();

    int width = m_view.verticalHeader()->width();
    const int columns = m_view.model() ? m_view.model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        width += m_view.columnWidth(column);
    const int height = ViewerGeometry::RowHeight * m_rows;
    // A pixmap with a zero side is null, which drawRows reports as failure, so even an empty table
    // measures at least 1 by 1.
    width = qMax(width, 1);
    m_view.resize(width, qMax(height, 1));
    // Replaces the fixed width of 100 set above, which limits the plain resize.
    m_view.setFixedSize(width, qMax(height, 1));
    m_size = QSize(width, qMax(height, 1));
}

bool WaveformTablePicture::drawRows(int count)
{
    if (isDone())
        return true;
    // With 10 rows, m_next at 8 and a count of 4, end is 10 and the band holds the last 2 rows.
    const int end = count < 1 ? m_rows : qMin(m_rows, m_next + count);
    // A table without rows is its background alone.
    const QRect band = m_rows == 0
        ? QRect(QPoint(), m_size)
        : QRect(0, m_next * ViewerGeometry::RowHeight, m_size.width(), (end - m_next) * ViewerGeometry::RowHeight);
    QPixmap pixels(band.size());
    // m_next has not moved yet, so a later call starts at the same row.
    if (pixels.isNull())
        return false;
    pixels.fill(kBackground);
    m_view.render(&pixels, QPoint(), QRegion(band), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_bands.append({ band.topLeft(), pixels.toImage() });
    m_next = end;
    // Without rows m_next >= m_rows holds from the start; this flag makes isDone wait for the
    // background band.
    m_drawn = true;
    return true;
}

QVector<WaveformTablePicture::Band> WaveformTablePicture::takeBands()
{
    QVector<Band> bands;
    bands.swap(m_bands);
    return bands;
}

QImage WaveformTablePicture::assemble(
    const QSize& size, QImage::Format format, const QColor& fill, const QVector<Band>& bands)
{
    QImage picture(size, format);
    if (picture.isNull())
        return picture;
    picture.fill(fill);
    QPainter painter(&picture);
    // The pixels as they were drawn.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Band& band : bands)
        painter.drawImage(band.at, band.image);
    return picture;
}
