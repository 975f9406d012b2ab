#pragma once

#include <QImage>
#include <QSize>
#include <QTableView>
#include <QVector>

// The channel table as the waveform image shows it: every row at its full height, without headers,
// frame or scroll bars, in the table's font at 10 points. Drawn a band of rows at a time, so that a
// table of hundreds of rows is drawn over several turns of the event loop, and the bands put
// together on any thread; they give the picture the whole table drawn at once would.
class WaveformTablePicture
{
public:
    // A band of a picture: its pixels and where they stand in it.
    struct Band
    {
        QPoint at;
        QImage image;
    };

    explicit WaveformTablePicture(QTableView* table);

    QSize size() const { return m_size; }
    // Draws the next count rows (all that are left for a count below 1) as a band; false when a
    // band of that size cannot be made. Nothing is left to draw once isDone.
    bool drawRows(int count);
    bool isDone() const { return m_next >= m_rows && m_drawn; }
    const QVector<Band>& bands() const { return m_bands; }
    // The bands drawn since the last take, handed over: a picture drawn into another as it goes
    // keeps no band.
    QVector<Band> takeBands();

    // A picture of size in format filled with fill, the bands copied into it as they are; a null
    // image when one of that size cannot be made. Takes no widget.
    static QImage assemble(const QSize& size, QImage::Format format, const QColor& fill, const QVector<Band>& bands);

private:
    QTableView m_view;
    QSize m_size;
    int m_rows = 0;
    int m_next = 0;
    bool m_drawn = false;
    QVector<Band> m_bands;
};
