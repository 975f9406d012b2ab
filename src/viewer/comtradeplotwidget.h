#pragma once

#include "comtrade/core/dcparameter.h"
#include "comtrade/core/plotchannel.h"
#include "comtrade/core/samplecycles.h"
#include "viewer/columncurve.h"
#include "viewer/comtradecursors.h"
#include "viewer/curvelevels.h"
#include "viewer/rawfromcurve.h"
#include "viewer/sampletimes.h"
#include "viewer/viewergeometry.h"
#include "viewer/waveformtablepicture.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QVector>
#include <QWidget>
#include <memory>
#include <qcustomplot.h>

class AxisTag;
class ComtradeModel;
class LocaleNumberTicker;
class MicrosecondTimeTicker;
class QCPAxisRect;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPLayoutGrid;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPixmap;
class QScrollArea;
class QTableView;
class QTimer;
class QToolBar;

// One COMTRADE recording as waveforms: the channel table with the values at the cursors T1 and T2 on
// the left, a time strip above one plot row per table row on the right; row i lies beside table row i.
class ComtradePlotWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ComtradePlotWidget(QWidget* parent = nullptr);
    ~ComtradePlotWidget() override;

    // Loading, called once each in this order. The model is not taken over. setModel may come twice
    // for one model: first with the channels of the .cfg, to build the rows while the samples are
    // read, then with their ranges; the second keeps the rows.
    void setModel(ComtradeModel* model, const QStringList& channelNames, const QString& algorithm);
    void setDcParameters(const QMap<QString, DCParameter>& parameters);
    // Samples a cycle of the recording, for the cursor values; 12 throughout until it is set.
    void setSampleCycles(const SampleCycles& cycles);
    // curves, when given, are the plotted lines of ViewerRecording::buildCurves, shared rather than
    // built again, and columnCurves those read from the recording's columns (ViewerRecording::prepare); a channel with
    // a curve there may lack its scaled (and a status channel its raw) samples, which are read from the curve; so are
    // the raw samples of a channel in curveRawFactors (got back from its curve's values as it says). curveLevels, when
    // given, draw the long curves seen whole (ViewerRecording::prepare). Without finish the cursors
    // and the table's width wait for finishData, so that a caller can give them a turn of their own.
    void setData(const SampleTimes& keys,
        const QMap<QString, QVector<double>>& rawValues,
        const QMap<QString, QVector<double>>& scaledValues,
        const QMap<QString, QVector<QCPGraphData>>& curves = {},
        const QMap<QString, QVector<float>>& compactRawValues = {},
        const QMap<QString, RawFromCurve>& curveRawFactors = {},
        const QMap<QString, CurveLevels>& curveLevels = {},
        const QMap<QString, ColumnCurve>& columnCurves = {},
        bool finish = true);
    // Places the cursors and their values over the rows setData filled, and fits the table's width.
    void finishData();
    void setFilePath(const QString& path);
    // The time of the first sample, with its microseconds below the millisecond (0..999).
    void setStartTime(const QDateTime& start, int microseconds = 0);
    // Marks the trigger on the time strip, us after the first sample; a negative time marks none.
    void setTriggerTime(qint64 us);
    // The trigger's mark on the time strip; null while none is marked.
    QCPItemLine* triggerMark() const { return m_triggerMark; }
    QCPItemText* triggerLabel() const { return m_triggerLabel; }
    // What the user should know of a recording read only in part, one line each, above the viewer;
    // nothing shows for none.
    void setNotices(const QStringList& notices);
    QLabel* noticeLabel() const { return m_noticeLabel; }
    ComtradeModel* model() const { return m_model; }

    // Start time plus us as "hh:mm:ss.zzz.uuu"; empty for a negative time.
    QString formatTime(qint64 us) const;
    // us in milliseconds with three decimals and " ms"; empty for a negative time.
    QString formatDuration(qint64 us) const;

    // Writes the table, the time strip and the plot as one PNG or JPG image; reports the outcome
    // (saveWaveformImage) at once.
    static bool saveImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot, const QString& path);
    // The composed picture saveImage writes (composeWaveformImage).
    static QPixmap composeImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot);
    // The export after the file dialog: checks the path, then makes the image a few rows a turn of
    // the event loop and writes it on a thread of the pool, so the window keeps answering; its
    // outcome box follows. Another export while one is under way is not begun.
    void exportImageTo(const QString& path);
    bool isExporting() const { return m_export != nullptr; }

    // The cursors; the accessors below read them.
    ComtradeCursors* cursors() const { return m_cursors; }
    int t1Index() const { return m_cursors->index(ComtradeCursors::T1); }
    int t2Index() const { return m_cursors->index(ComtradeCursors::T2); }
    double t1Key() const { return m_cursors->key(ComtradeCursors::T1); }
    double t2Key() const { return m_cursors->key(ComtradeCursors::T2); }
    int algorithmIndex() const { return m_algorithmIndex; }
    QList<int> kinds() const { return m_kinds; }
    // One entry per row; a row is built when it comes into view (the first row at once, and it
    // stays) and released once scrolled far out of it, so the entry of a row not near the view is
    // null.
    const QVector<QCPAxisRect*>& axisRects() const { return m_axisRects; }
    const QVector<QCPGraph*>& graphs() const { return m_graphs; }
    const QVector<AxisTag*>& t1Tags() const { return m_cursors->tags(ComtradeCursors::T1); }
    const QVector<AxisTag*>& t2Tags() const { return m_cursors->tags(ComtradeCursors::T2); }
    QCPItemLine* t1Line() const { return m_cursors->line(ComtradeCursors::T1); }
    QCPItemLine* t2Line() const { return m_cursors->line(ComtradeCursors::T2); }
    QCustomPlot* mainPlot() const { return m_plot; }
    QCustomPlot* timeAxisPlot() const { return m_timeAxisPlot; }
    QTableView* channelTable() const { return m_channelTable; }
    QString t1Text() const;
    QString t2Text() const;
    QString tdText() const;

public slots:
    void onInitialState();
    void onExportImage();
    void onZoomIn();
    void onZoomOut();
    void onZoomToggle(bool toggle);
    void onMoveToStart();
    void onDragLeft();
    void onDragRight();
    void onMoveToEnd();
    void onDragToggle(bool toggle);
    void onSort();
    void onSetting();
    QToolBar* createToolbar();
    QCustomPlot* createTimeAxisPlot();
    double getMousePositionX(QPoint pos);
    QPair<int, double> getMousePositionIndexAndX(QPoint pos);
    void setupTwoLine();
    void setupConnections();
    void setupPlot(int channelCount);
    void setChannelData(int channelIndex, const SampleTimes& xList, QVector<double> yList);
    void onMousePress(QMouseEvent* event);
    void onMouseMove(QMouseEvent* event);
    void onMouseRelease(QMouseEvent* event);
    void onChannelNameChanged(int row, QString newName);
    void onUpdateTValues();
    void onMoveT1Left();
    void onMoveT1Right();
    void onMoveT2Left();
    void onMoveT2Right();

private:
    void setupKeyShortcuts();
    void updateT1();
    void updateT2();
    // values: the table's values follow as well.
    void updateBothCursors(bool values = true);
    // Moves one cursor's line, mark and tags to its time; values: the table's values follow as well.
    void updateCursor(ComtradeCursors::Cursor cursor, bool values = true);
    void updateCursorVisibility();
    void replotCursors();
    // Replots the plot once the events at hand are done, unless it is replotted before (a resize
    // replots it at once): the rows shown in a tab are drawn once, not once more after the resize.
    void queueReplot();
    // Places every shown row's T1 and T2 labels inside the row, T2 clear of T1.
    void placeTags();
    // Widens the table's pane so that every column of the table shows in full.
    void fitTableWidth();
    // Widens the margins left and right of the plot rows and the time strip to the widest value
    // label any row can show (a range of ±10,000 writes "-10,000.00"); they never narrow.
    void fitSideMargins();
    // Puts the trigger's word beside its mark on the side where the strip holds it.
    void placeTriggerLabel();
    // Sets the time strip's smallest tick step from its labels' width.
    void spaceTimeTicks();
    // Widens the category and value columns to their widest text.
    void fitValueColumns();
    // What the values' tip says of the cycle at each cursor; empty where it is whole.
    QString cycleNote() const;
    // Works out the cursor values of the rows in the table's view that are out of date, and has
    // those near it follow (fillValuesNearView).
    void updateValuesInView();
    // The first and last row the table's view shows (or can hold, below the last row).
    void rowsInView(int* top, int* bottom) const;
    // Works out the out-of-date values of the rows a screenful around the view, a few rows at a
    // time for a few milliseconds a turn, until none is left.
    void fillValuesNearView();
    // The values of the out-of-date rows among first..last; false when none was.
    bool computeValueRows(int first, int last);
    // Only the rows in the scroll area's view (and one beyond each edge) stand in the plot's layout;
    // the plot widget spans just them, so its paint buffers and every repaint cover the view, not
    // all rows. The others keep their data and are hidden.
    void updateRowWindow();
    void placeRows(int first, int last);
    // Releases the built rows farther than a margin from first..last, but the first row and a
    // selected one: memory follows the rows shown, not every row scrolled past.
    void releaseRowsBeyond(int first, int last);
    void releaseRow(int row);
    // One step of the image export under way: the values of a few rows, the picture with its time
    // strip, a few plot rows drawn into it (each built, drawn and released, never all rows at
    // once), a band of table rows, or the picture handed to the writing thread.
    void exportStep();
    // Draws the time strip and hands it to a thread of the pool, which makes the export's picture
    // (as large as the table, the strip and every plot row make it), fills it with the background
    // and puts the strip in; the picture comes back through takeExportCanvas. Touching tens of
    // megabytes for the first time takes the system long enough to hold the window.
    void startExportCanvas();
    void takeExportCanvas(QImage&& canvas);
    // Makes, on a thread of the pool, the points of the rows from first to last that their build
    // would make (rows not built, with a line read from the columns); true when it has begun, and
    // exportStep follows once they are there.
    bool prepareExportRows(int first, int last);
    // Draws the plot rows from start on, a few of them, into the export's picture; false when the
    // picture to draw them in cannot be made.
    bool drawExportRows(int start);
    // Makes the plot scroll exactly as far as the table: the scrolled widget is as much taller than
    // the plot's view as the table's rows are taller than the table's view (less a horizontal
    // scroll bar under the table, or a header of another height, the rows would drift).
    void fitPlotHostHeight();
    bool rowPlaced(int row) const { return row >= m_firstPlaced && row <= m_lastPlaced; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hasRows() const { return !m_axisRects.isEmpty() && !m_graphs.isEmpty(); }
    // Index of the sample nearest to key among those inside [lo, hi]; ties go to the earlier one.
    int nearestSample(double key, double lo, double hi) const;
    void stepCursor(ComtradeCursors::Cursor cursor, int step);
    // Puts a curve (with its levels, if it has any) into a plot row: colour, value range and, for the
    // first row, the time range. A row not built yet keeps the curve until it is.
    void applyCurve(int row,
        const QVector<QCPGraphData>& curve,
        bool held,
        const CurveLevels& levels = {},
        const ColumnCurve& column = {});
    // Hands a row's kept curve to its graph.
    void showCurve(int row);
    // Builds the plot items of one row: its axis rect, graph and cursor tags.
    void buildRow(int row);
    // The scaled samples of a channel around index (from index - 32 to index + 32), as a vector
    // whose element at the returned offset is the sample at index; empty when there are none.
    QVector<double> scaledWindow(const QString& name, int index, int* offset) const;
    QVector<double> rawWindow(const QString& name, int index) const;
    // The recording's channel of that name; null for none.
    const PlotChannel* recordingChannel(const QString& name) const;
    bool isStatusChannel(const QString& name) const;
    // All raw samples of a channel, from whichever store holds them.
    QVector<double> rawSamples(const QString& name) const;

    const int m_stripHeight = 99;
    // Left and right of the plot rows and the time strip: room for the value labels.
    int m_sideMargin = ViewerGeometry::SideMargin;
    QCustomPlot* m_timeAxisPlot = nullptr;
    QScrollArea* m_plotScrollArea = nullptr;
    // The scrolled widget, as tall as all rows; the plot lies in it beside the rows it shows.
    QWidget* m_plotHost = nullptr;
    QCustomPlot* m_plot = nullptr;
    QTimer* m_replotTimer = nullptr;
    QTimer* m_valuesTimer = nullptr;
    QCPLayoutGrid* m_grid = nullptr;
    int m_firstPlaced = -1;
    int m_lastPlaced = -1;
    // While the image export draws the rows: the row window stands still.
    bool m_exporting = false;
    // The image export under way.
    struct ImageExport
    {
        QString path;
        const char* format = nullptr;
        // The cursor values' generation it shows: the export starts again when they change.
        quint32 stamp = 0;
        int plotWidth = 0;
        int valuesFrom = 0;
        int rowsFrom = 0;
        // The picture itself, opaque, as it is written: the time strip, the table and the plot rows
        // are drawn into it band by band as they are made, and no band is kept, so the export holds
        // one picture's memory, never its parts beside it.
        QImage canvas;
        // While a thread of the pool makes the picture, or the points of rows to be drawn.
        bool canvasPending = false;
        bool rowsPending = false;
        // Where the plot and the table stand in it, in pixels.
        QPoint plotAt;
        QPoint tableAt;
        // Where the plot rows are drawn a few at a time before their band goes into the picture.
        QImage chunk;
        // The plot rows drawn last: they stay built for the next rows, which are drawn beside them.
        int keptFirst = -1;
        int keptLast = -1;
        bool failed = false;
        std::unique_ptr<WaveformTablePicture> table;
    };
    std::unique_ptr<ImageExport> m_export;
    QVector<QCPAxisRect*> m_axisRects;
    QVector<QCPGraph*> m_graphs;
    // What a row shows, kept for rows not built yet.
    struct RowCurve
    {
        QVector<QCPGraphData> curve;
        // In place of curve: the line read from the recording's columns.
        ColumnCurve column;
        CurveLevels levels;
        QCPRange valueRange;
        bool held = false;
        bool set = false;
        // The column's points, made ahead of the row's build on a thread of the pool (the image
        // export builds every row in turn); empty when they are made as the row is built.
        QVector<QCPGraphData> prepared;
    };
    QVector<RowCurve> m_rowCurves;
    // Counts the curves put into rows: points made ahead for an older curve are not taken.
    quint32 m_curvesStamp = 0;
    ComtradeCursors* m_cursors = nullptr;
    QSharedPointer<LocaleNumberTicker> m_valueTicker;
    QSharedPointer<MicrosecondTimeTicker> m_timeTicker;
    QTableView* m_channelTable = nullptr;
    QWidget* m_leftPane = nullptr;
    ComtradeModel* m_model = nullptr;
    // Every channel of the recording, and the position of each name among them.
    QVector<PlotChannel> m_recordingChannels;
    QHash<QString, int> m_channelsByName;
    QDateTime m_startTime;
    int m_startMicroseconds = 0;
    QCPItemLine* m_triggerMark = nullptr;
    QCPItemText* m_triggerLabel = nullptr;
    QList<int> m_kinds;
    bool m_dragged = false;
    QPoint m_pressPos;
    QStringList m_channelNames;
    SampleTimes m_keys;
    QMap<QString, QVector<double>> m_rawValues;
    QMap<QString, QVector<float>> m_compactRawValues;
    QMap<QString, RawFromCurve> m_curveRawFactors;
    QMap<QString, QVector<double>> m_scaledValues;
    QMap<QString, QVector<QCPGraphData>> m_curves;
    QMap<QString, CurveLevels> m_curveLevels;
    QMap<QString, ColumnCurve> m_columnCurves;
    QString m_filePath;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    int m_algorithmIndex = 0;
    QMap<QString, DCParameter> m_dcParameters;
    SampleCycles m_cycles = SampleCycles::uniform(12);
    // How many samples the cursor windows hold on either side of a cursor.
    int m_windowReach = 32;
    // While setData fills the rows the cursor values are computed once at its end, not per row.
    bool m_filling = false;
    // The cursor values' generation, and the generation each row's values belong to.
    quint32 m_valuesStamp = 1;
    QVector<quint32> m_rowStamps;
    bool m_allValues = false;
    // The rows m_allValues covers.
    int m_valuesFirst = 0;
    int m_valuesLast = -1;
};
