#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

class QCustomPlot;
class QTableView;
class QWidget;

// The waveform viewer's image export: the channel table, the time strip and the plot rows composed
// into one PNG or JPG as they stand on the screen.

// The composed picture: every table row beside its plot row, under the time strip; the plot as it
// stands, or plotImage, a picture of the plot drawn beforehand. A null picture when one of that size
// cannot be made.
QPixmap composeWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot);
QPixmap composeWaveformImage(QTableView* table, QCustomPlot* strip, const QPixmap& plotImage);
// Its two steps: the table and the time strip drawn as the picture shows them (on the GUI thread;
// false when a picture of that size cannot be made), and the three parts put together, which takes
// no widget and runs on any thread (a null image when one of that size cannot be made).
bool drawWaveformImageParts(QTableView* table, QCustomPlot* strip, QPixmap* tableImage, QPixmap* stripImage);
// The time strip's part of it (the table's is WaveformTablePicture, which can be drawn in bands).
bool drawWaveformStrip(QCustomPlot* strip, QPixmap* stripImage);
QImage composeWaveformParts(const QImage& tableImage, const QImage& stripImage, const QImage& plotImage);
// Writes the picture compose gives as a PNG or JPG by the path's suffix and reports the outcome in a
// box (on success offering to open the folder); false for another suffix (nothing is composed then)
// or a failed write.
bool saveWaveformImage(const std::function<QPixmap()>& compose, const QString& path);
// The parts of saveWaveformImage, for an export made a step at a time: the format of the path's
// suffix ("PNG", "JPG"; null, after the warning box, for another suffix), the box for a picture
// too large to be made, and the box that reports a written (or failed) file; returns written.
// The boxes open over parent's window.
const char* waveformImageFormat(const QString& path, QWidget* parent = nullptr);
void reportWaveformImageTooLarge(const QString& path, QWidget* parent = nullptr);
bool reportWaveformImage(bool written, const QString& path, QWidget* parent = nullptr);
bool saveWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot, const QString& path);
