#pragma once

#include <QPixmap>
#include <QString>

class QCustomPlot;
class QTableView;

// The waveform viewer's image export: the channel table, the time strip and the plot rows composed
// into one PNG or JPG as they stand on the screen.

// The composed picture: every table row beside its plot row, under the time strip.
QPixmap composeWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot);
// Writes the composed picture as a PNG or JPG by the path's suffix and reports the outcome in a box
// (on success offering to open the folder); false for another suffix or a failed write.
bool saveWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot, const QString& path);
