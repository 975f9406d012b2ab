#include "viewer/comtradeplotwidget.h"

#include "app/pathhelpers.h"
#include "comtrade/core/comtradealgorithm.h"
#include "comtrade/core/wavecalculations.h"
#include "viewer/axistag.h"
#include "viewer/channelcombodelegate.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradesettingsdialog.h"
#include "viewer/comtradesortchanneldialog.h"
#include "viewer/levelledgraph.h"
#include "viewer/localenumberticker.h"
#include "viewer/microsecondtimeticker.h"
#include "viewer/viewergeometry.h"
#include "viewer/viewerrecording.h"
#include "viewer/waveformimage.h"
#include "viewer/waveformtablepicture.h"
#include "widgets/savefiledialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
const QColor kBackground(QStringLiteral("#CCE8CF"));

const QString kBlockStyle = QStringLiteral("\n        background-color: #CCE8CF;\n    ");

// Key range of the samples whose value is a number; found is false when there is none.
QCPRange numberKeyRange(const QCPGraph* graph, bool* found)
{
    *found = false;
    const auto data = graph->data();
    auto first = data->constBegin();
    while (first != data->constEnd() && std::isnan(first->value))
        ++first;
    if (first == data->constEnd())
        return QCPRange();
    auto last = data->constEnd() - 1;
    while (last != first && std::isnan(last->value))
        --last;
    *found = true;
    return QCPRange(first->key, last->key);
}

// The raw samples within reach of index, of a store of size samples that gives the sample at i.
template <typename Sample> QVector<double> rawSamplesAround(int index, int size, int reach, Sample sample)
{
    if (index < 0 || index >= size)
        return {};
    const int from = qMax(0, index - reach);
    const int to = int(qMin<qint64>(qint64(index) + reach, size - 1));
    QVector<double> window;
    window.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        window << sample(i);
    return window;
}
}

ComtradePlotWidget::ComtradePlotWidget(QWidget* parent)
    : QWidget(parent)
{
    QFont viewFont = font();
    viewFont.setPointSize(10);
    setFont(viewFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_noticeLabel = new QLabel(this);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setWordWrap(true);
    m_noticeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_noticeLabel->setStyleSheet(
        QStringLiteral("QLabel { background-color: #FFF4CE; color: #5C3C00; border-bottom: 1px solid #E0C060;"
                       " padding: 4px 6px; }"));
    m_noticeLabel->hide();
    // A notice takes the lines it needs; the viewer below takes the rest.
    m_noticeLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(m_noticeLabel);
    auto* splitter = new QSplitter(Qt::Horizontal);
    layout->addWidget(splitter, 1);

    auto* leftPane = new QWidget;
    m_leftPane = leftPane;
    auto* leftLayout = new QVBoxLayout(leftPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto* rightPane = new QWidget;
    auto* rightLayout = new QVBoxLayout(rightPane);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    splitter->addWidget(leftPane);
    splitter->addWidget(rightPane);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("headerBlock"));
    header->setFixedHeight(m_stripHeight);
    header->setStyleSheet(QStringLiteral("background-color: #CCE8CF;"));
    header->setContentsMargins(0, 0, 0, 0);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(6, 6, 0, 0);
    headerLayout->setSpacing(6);
    m_rangeLabel = new QLabel(header);
    m_rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    m_rangeLabel->setFont(viewFont);
    m_durationLabel = new QLabel(header);
    m_durationLabel->setObjectName(QStringLiteral("durationLabel"));
    m_durationLabel->setFont(viewFont);
    headerLayout->addWidget(createToolbar());
    headerLayout->addWidget(m_rangeLabel);
    headerLayout->addWidget(m_durationLabel);
    headerLayout->addStretch();
    leftLayout->addWidget(header);

    auto* tableBlock = new QWidget;
    tableBlock->setStyleSheet(kBlockStyle);
    auto* tableLayout = new QVBoxLayout(tableBlock);
    tableLayout->setSpacing(0);
    tableLayout->setContentsMargins(0, 0, 0, 10);
    m_channelTable = new QTableView(tableBlock);
    m_channelTable->setObjectName(QStringLiteral("channelTable"));
    m_channelTable->setFont(viewFont);
    m_channelTable->verticalHeader()->setDefaultSectionSize(ViewerGeometry::RowHeight);
    m_channelTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column widths are measured over the rows in view and a few around them (fitValueColumns
    // follows the scrolling), not over every row of a recorder's hundreds of channels on each cursor
    // step; a column's measure follows the horizontal header's precision, a row's the vertical one.
    // Not 0: a table not yet shown would then measure every row.
    m_channelTable->verticalHeader()->setResizeContentsPrecision(64);
    m_channelTable->horizontalHeader()->setResizeContentsPrecision(64);
    m_channelTable->verticalHeader()->setFont(viewFont);
    m_channelTable->horizontalHeader()->setFixedHeight(ViewerGeometry::HeaderHeight);
    m_channelTable->horizontalHeader()->setFont(viewFont);
    m_channelTable->horizontalHeader()->setMinimumSectionSize(
        QFontMetrics(viewFont).horizontalAdvance(QStringLiteral("-9999.999")));
    m_channelTable->setTextElideMode(Qt::ElideNone);
    // Each value stands on its own line; a value never breaks over two.
    m_channelTable->setWordWrap(false);
    m_channelTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_channelTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_channelTable->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #CCE8CF; } "
                                                 "QTableCornerButton::section { background-color: #CCE8CF; }"));
    tableLayout->addWidget(m_channelTable);
    leftLayout->addWidget(tableBlock);

    auto* stripArea = new QScrollArea;
    stripArea->setWidgetResizable(true);
    stripArea->setFixedHeight(m_stripHeight);
    stripArea->setContentsMargins(0, 0, 0, 0);
    stripArea->setWidget(createTimeAxisPlot());
    stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stripArea->verticalScrollBar()->setStyleSheet(kBlockStyle);
    stripArea->verticalScrollBar()->hide();
    rightLayout->addWidget(stripArea);

    m_plotScrollArea = new QScrollArea;
    m_plotScrollArea->setWidgetResizable(true);
    m_plotScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_plotHost = new QWidget;
    m_plotHost->setObjectName(QStringLiteral("plotHost"));
    m_plotHost->setStyleSheet(kBlockStyle);
    m_plot = new QCustomPlot(m_plotHost);
    m_plot->setObjectName(QStringLiteral("mainPlot"));
    m_plot->setFont(viewFont);
    m_replotTimer = new QTimer(this);
    m_replotTimer->setSingleShot(true);
    m_replotTimer->setInterval(0);
    connect(m_replotTimer, &QTimer::timeout, m_plot, [this] { m_plot->replot(); });
    m_valuesTimer = new QTimer(this);
    m_valuesTimer->setSingleShot(true);
    m_valuesTimer->setInterval(0);
    connect(m_valuesTimer, &QTimer::timeout, this, &ComtradePlotWidget::fillValuesNearView);
    // A replot begun draws what was asked before it; what is asked while it runs is drawn after.
    connect(m_plot, &QCustomPlot::beforeReplot, m_replotTimer, &QTimer::stop);
    m_plotScrollArea->setWidget(m_plotHost);
    m_plotHost->installEventFilter(this);
    m_plotScrollArea->viewport()->installEventFilter(this);
    m_channelTable->viewport()->installEventFilter(this);
    connect(
        m_plotScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &ComtradePlotWidget::updateRowWindow);
    rightLayout->addWidget(m_plotScrollArea);

    m_timeAxisPlot->setMinimumWidth(200);
    m_timeAxisPlot->setInteraction(QCP::iSelectItems, false);
    m_timeAxisPlot->setBackground(QBrush(kBackground));
    m_plotHost->setMinimumWidth(200);
    m_plot->setInteractions(QCP::iRangeZoom | QCP::iRangeDrag | QCP::iSelectPlottables);
    m_plot->setBackground(QBrush(kBackground));
    m_cursors = new ComtradeCursors(m_plot, m_timeAxisPlot, this);

    m_valueTicker = QSharedPointer<LocaleNumberTicker>::create(QLocale(), 'f', 2);
    // A row's value labels, in the plot's font, stand at least a line's height apart (the digits
    // leave its descent free); in a row of 80 px that still leaves a label above and below zero.
    m_valueTicker->setLeastStepShare(double(QFontMetrics(m_plot->font()).height()) / ViewerGeometry::RowHeight);
    for (int kind = 0; kind < TValueKindCount; ++kind)
        m_kinds << kind;

    // The value tags follow the rows' geometry, known once the plot has been laid out.
    connect(m_plot, &QCustomPlot::afterLayout, this, &ComtradePlotWidget::placeTags);
    connect(m_plot, &QCustomPlot::mousePress, this, &ComtradePlotWidget::onMousePress);
    connect(m_plot, &QCustomPlot::mouseMove, this, &ComtradePlotWidget::onMouseMove);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &ComtradePlotWidget::onMouseRelease);
    setupKeyShortcuts();
}

ComtradePlotWidget::~ComtradePlotWidget()
{
    qDebug() << "Comtrade plot destructed.";
    // A recording's samples may be hundreds of MiB in thousands of blocks: the graphs let go of
    // them, and they are freed on a thread of the pool, so that closing the tab does not hold the
    // window; what was freed goes back to the system there too.
    for (QCPGraph* graph : qAsConst(m_graphs)) {
        if (!graph)
            continue;
        graph->setData(QSharedPointer<QCPGraphDataContainer>::create());
        if (auto* levelled = qobject_cast<LevelledGraph*>(graph)) {
            levelled->setLevels(CurveLevels());
            levelled->setColumnCurve(ColumnCurve());
        }
    }
    struct Spent
    {
        QVector<RowCurve> rows;
        QMap<QString, ColumnCurve> columns;
        QMap<QString, QVector<QCPGraphData>> curves;
        QMap<QString, CurveLevels> levels;
        QMap<QString, QVector<double>> raw;
        QMap<QString, QVector<double>> scaled;
        QMap<QString, QVector<float>> compact;
        SampleTimes keys;
        QVector<PlotChannel> channels;
        QHash<QString, int> names;
    };
    auto* spent = new Spent { std::move(m_rowCurves), std::move(m_columnCurves), std::move(m_curves),
        std::move(m_curveLevels), std::move(m_rawValues), std::move(m_scaledValues), std::move(m_compactRawValues),
        std::move(m_keys), std::move(m_recordingChannels), std::move(m_channelsByName) };
    QThreadPool::globalInstance()->start([spent] {
        delete spent;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
}

QCustomPlot* ComtradePlotWidget::createTimeAxisPlot()
{
    m_timeTicker = QSharedPointer<MicrosecondTimeTicker>::create();
    m_timeAxisPlot = new QCustomPlot(this);
    m_timeAxisPlot->setObjectName(QStringLiteral("timeAxisPlot"));
    m_timeAxisPlot->setFont(font());
    m_timeAxisPlot->plotLayout()->clear();
    m_timeAxisPlot->setFixedHeight(m_stripHeight);
    auto* rect = new QCPAxisRect(m_timeAxisPlot, true);
    m_timeAxisPlot->plotLayout()->addElement(0, 0, rect);
    rect->axis(QCPAxis::atLeft)->setVisible(false);
    rect->axis(QCPAxis::atLeft)->setRange(0, 5);
    rect->axis(QCPAxis::atRight)->setVisible(false);
    rect->axis(QCPAxis::atBottom)->setVisible(false);
    QCPAxis* top = rect->axis(QCPAxis::atTop);
    top->setVisible(true);
    top->setTickLabels(true);
    top->setTicker(m_timeTicker);
    QFont tickFont = font();
    tickFont.setPointSize(10);
    top->setTickLabelFont(tickFont);
    rect->setAutoMargins(QCP::msTop);
    rect->setMargins(QMargins(m_sideMargin, 0, m_sideMargin, 0));
    // The tick spacing follows the width of the labels at the strip's current width and range.
    connect(m_timeAxisPlot, &QCustomPlot::beforeReplot, this, &ComtradePlotWidget::spaceTimeTicks);
    return m_timeAxisPlot;
}

void ComtradePlotWidget::spaceTimeTicks()
{
    QCPAxis* axis = m_timeAxisPlot->axisRect()->axis(QCPAxis::atTop);
    const int pixels = m_timeAxisPlot->width() - 2 * m_sideMargin;
    if (pixels <= 0 || !(axis->range().size() > 0))
        return;
    const QFontMetrics metrics(axis->tickLabelFont());
    int widest = 0;
    for (double tick : { axis->range().lower, axis->range().upper })
        for (const QString& line : m_timeTicker->tickText(qMax(tick, 0.0)).split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
    // A label's width and the width of two digits between neighbours.
    const int spacing = widest + 2 * metrics.horizontalAdvance(QLatin1Char('0'));
    m_timeTicker->setMinimumStep(axis->range().size() * spacing / pixels);
}

void ComtradePlotWidget::setModel(ComtradeModel* model, const QStringList& channelNames, const QString& algorithm)
{
    if (!model)
        return;
    QVector<PlotChannel> channels = model->channels();
    PlotChannel::fitRowRanges(channels);
    // Channels that came with their ranges leave the model as it stands: a reset of thousands of
    // rows held the window.
    if (!channels.isSharedWith(model->channels()))
        model->setChannels(channels);

    m_algorithmIndex = ComtradeAlgorithm::fromText(algorithm).index();
    qDebug() << "Using comtrade algorithm:" << algorithm;

    const bool rowsBuilt
        = m_model == model && m_channelNames == channelNames && m_axisRects.size() == model->rowCount();
    m_model = model;
    m_model->setKinds(m_kinds);
    m_channelNames = channelNames;
    // The channels come again with their ranges: the names, and so the index, are the same.
    bool sameNames = m_recordingChannels.size() == channels.size();
    for (int i = 0; sameNames && i < channels.size(); ++i)
        sameNames = m_recordingChannels.at(i).name == channels.at(i).name;
    m_recordingChannels = channels;
    if (!sameNames) {
        m_channelsByName.clear();
        m_channelsByName.reserve(channels.size());
        // A later channel of a name stands for it.
        for (int i = 0; i < channels.size(); ++i)
            m_channelsByName.insert(channels.at(i).name, i);
    }
    if (rowsBuilt)
        return;
    m_channelTable->setModel(model);

    auto* delegate = new ChannelComboDelegate(m_channelNames, m_channelTable);
    m_channelTable->setItemDelegateForColumn(ComtradeModel::ChannelColumn, delegate);
    m_channelTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_channelTable->horizontalHeader()->setStretchLastSection(true);
    connect(delegate, &ChannelComboDelegate::channelNameChanged, this, &ComtradePlotWidget::onChannelNameChanged);

    setupPlot(model->rowCount());
}

void ComtradePlotWidget::setDcParameters(const QMap<QString, DCParameter>& parameters)
{
    m_dcParameters = parameters;
}

void ComtradePlotWidget::setSampleCycles(const SampleCycles& cycles)
{
    m_cycles = cycles;
    // The windows reach a cycle beyond the cursor, and the "90-Degree" filter 11 samples before it.
    m_windowReach = qMax(32, cycles.longest());
}

void ComtradePlotWidget::setupPlot(int channelCount)
{
    if (channelCount <= 0)
        return;
    m_plot->plotLayout()->clear();
    m_axisRects.clear();
    m_graphs.clear();
    m_cursors->clearRows();
    m_firstPlaced = m_lastPlaced = -1;
    auto* grid = new QCPLayoutGrid;
    m_grid = grid;
    m_plot->plotLayout()->addElement(0, 0, grid);

    // A recording of thousands of channels shows a dozen rows at a time: each row's plot items are
    // built when the row first comes into view (updateRowWindow), the first row at once, since its
    // time axis leads every other row's.
    m_axisRects.fill(nullptr, channelCount);
    m_graphs.fill(nullptr, channelCount);
    m_rowCurves = QVector<RowCurve>(channelCount);
    m_cursors->setRowCount(channelCount);
    buildRow(0);
    // The rows are never squeezed: the scrolled widget grows and scrolls instead.
    fitPlotHostHeight();

    // The cursor lines, too, are made while the first row stands in the layout (see buildRow).
    m_grid->addElement(0, 0, m_axisRects.first());
    setupTwoLine();
    m_grid->take(m_axisRects.first());
    m_grid->simplify();
    setupConnections();
    updateRowWindow();
    m_plot->replot(QCustomPlot::rpRefreshHint);
}

void ComtradePlotWidget::buildRow(int row)
{
    if (row < 0 || row >= m_axisRects.size() || m_axisRects.at(row))
        return;
    const int count = m_axisRects.size();
    auto* rect = new QCPAxisRect(m_plot, true);
    rect->setupFullAxesBox(true);
    rect->setMinimumSize(200, ViewerGeometry::RowHeight);
    rect->setMaximumSize(16777215, ViewerGeometry::RowHeight);
    rect->setAutoMargins(QCP::msNone);
    rect->setMargins(QMargins(m_sideMargin, row == 0 ? ViewerGeometry::HeaderHeight : -5, m_sideMargin,
        row == count - 1 ? ViewerGeometry::BottomMargin : 0));
    rect->axis(QCPAxis::atTop)->setTickLabels(false);
    rect->axis(QCPAxis::atBottom)->setTickLabels(false);
    rect->axis(QCPAxis::atLeft)->setTickLabels(row % 2 == 1);
    rect->axis(QCPAxis::atRight)->setTickLabels(row % 2 == 0);
    rect->axis(QCPAxis::atLeft)->setTicker(m_valueTicker);
    rect->axis(QCPAxis::atRight)->setTicker(m_valueTicker);
    rect->setBackground(QBrush(kBackground));
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
    rect->setVisible(false);
    m_axisRects[row] = rect;

    // A plot item looks for the plot's first axis rect when it is made: with none in the layout
    // (the first row, before any is placed) the rect stands in it meanwhile.
    const bool standIn = m_plot->axisRectCount() == 0;
    if (standIn)
        m_grid->addElement(0, 0, rect);
    // The plot owns the graph.
    QCPGraph* graph = new LevelledGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    graph->setAdaptiveSampling(true);
    graph->setVisible(false);
    m_graphs[row] = graph;
    m_cursors->addRow(row, rect, graph);
    if (standIn) {
        m_grid->take(rect);
        m_grid->simplify();
    }

    // Every row shows the time range of the first.
    if (row > 0) {
        QCPAxis* firstTop = m_axisRects.first()->axis(QCPAxis::atTop);
        rect->axis(QCPAxis::atBottom)->setRange(firstTop->range());
        connect(rect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged), firstTop,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
    }
    if (m_rowCurves.at(row).set)
        showCurve(row);
}

void ComtradePlotWidget::queueReplot()
{
    if (!m_replotTimer->isActive())
        m_replotTimer->start();
}

void ComtradePlotWidget::setupConnections()
{
    if (m_axisRects.isEmpty())
        return;
    using RangeSignal = void (QCPAxis::*)(const QCPRange&);
    const RangeSignal rangeChanged = &QCPAxis::rangeChanged;
    QCPAxis* firstTop = m_axisRects.first()->axis(QCPAxis::atTop);
    connect(firstTop, rangeChanged, this, [this](const QCPRange& range) {
        for (QCPAxisRect* rect : qAsConst(m_axisRects))
            if (rect)
                rect->axis(QCPAxis::atBottom)->setRange(range);
    });
    // The other rows connect theirs as they are built.
    connect(m_axisRects.first()->axis(QCPAxis::atBottom), rangeChanged, firstTop,
        qOverload<const QCPRange&>(&QCPAxis::setRange));
    connect(m_axisRects.first()->axis(QCPAxis::atBottom), rangeChanged, this, [this](const QCPRange& range) {
        m_timeAxisPlot->axisRect()->axis(QCPAxis::atTop)->setRange(range);
        m_timeAxisPlot->replot(QCustomPlot::rpRefreshHint);
        updateCursorVisibility();
    });
    QScrollBar* tableBar = m_channelTable->verticalScrollBar();
    QScrollBar* plotBar = m_plotScrollArea->verticalScrollBar();
    connect(tableBar, &QScrollBar::valueChanged, plotBar, &QScrollBar::setValue);
    connect(tableBar, &QScrollBar::valueChanged, this, &ComtradePlotWidget::updateValuesInView);
    connect(tableBar, &QScrollBar::valueChanged, this, &ComtradePlotWidget::fitValueColumns);
    connect(plotBar, &QScrollBar::valueChanged, tableBar, &QScrollBar::setValue);
}

void ComtradePlotWidget::setData(const SampleTimes& keys,
    const QMap<QString, QVector<double>>& rawValues,
    const QMap<QString, QVector<double>>& scaledValues,
    const QMap<QString, QVector<QCPGraphData>>& curves,
    const QMap<QString, QVector<float>>& compactRawValues,
    const QMap<QString, RawFromCurve>& curveRawFactors,
    const QMap<QString, CurveLevels>& curveLevels,
    const QMap<QString, ColumnCurve>& columnCurves,
    bool finish)
{
    m_columnCurves = columnCurves;
    m_compactRawValues = compactRawValues;
    m_curveRawFactors = curveRawFactors;
    m_keys = keys;
    m_rawValues = rawValues;
    m_scaledValues = scaledValues;
    m_curves = curves;
    m_curveLevels = curveLevels;
    m_filling = true;
    for (int row = 0; row < m_channelNames.size(); ++row)
        onChannelNameChanged(row, m_channelNames.at(row));
    m_filling = false;
    if (finish)
        finishData();
}

void ComtradePlotWidget::fitSideMargins()
{
    if (m_axisRects.isEmpty() || !m_axisRects.first())
        return;
    double largest = 0.0;
    for (const RowCurve& row : qAsConst(m_rowCurves))
        if (row.set && std::isfinite(row.valueRange.upper))
            largest = qMax(largest, qMax(qAbs(row.valueRange.lower), qAbs(row.valueRange.upper)));
    const QCPAxis* axis = m_axisRects.first()->axis(QCPAxis::atLeft);
    const QFontMetrics metrics(axis->tickLabelFont());
    // The widest tick lies at or inside the bound; its label, negative, is no wider than the bound's.
    const int label = metrics.horizontalAdvance(m_valueTicker->tickText(-largest));
    const int needed = label + axis->tickLabelPadding() + axis->tickLengthOut() + 4;
    if (needed <= m_sideMargin)
        return;
    m_sideMargin = needed;
    for (int row = 0; row < m_axisRects.size(); ++row) {
        QCPAxisRect* rect = m_axisRects.at(row);
        if (!rect)
            continue;
        const QMargins margins = rect->margins();
        rect->setMargins(QMargins(m_sideMargin, margins.top(), m_sideMargin, margins.bottom()));
    }
    QCPAxisRect* strip = m_timeAxisPlot->axisRect();
    strip->setMargins(QMargins(m_sideMargin, 0, m_sideMargin, 0));
    m_timeAxisPlot->replot(QCustomPlot::rpQueuedReplot);
    queueReplot();
}

void ComtradePlotWidget::finishData()
{
    fitSideMargins();
    if (t1Index() >= 0) {
        updateBothCursors();
        queueReplot();
    }
    fitTableWidth();
}

void ComtradePlotWidget::fitTableWidth()
{
    if (!m_model)
        return;
    int width = 2 * m_channelTable->frameWidth() + m_channelTable->verticalHeader()->sizeHint().width()
        + m_channelTable->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_model->columnCount(); ++column)
        width += qMax(static_cast<const QAbstractItemView*>(m_channelTable)->sizeHintForColumn(column),
            m_channelTable->horizontalHeader()->sectionSizeHint(column));
    m_leftPane->setMinimumWidth(qMax(width, m_leftPane->minimumSizeHint().width()));
}

void ComtradePlotWidget::setFilePath(const QString& path)
{
    m_filePath = path;
}

const PlotChannel* ComtradePlotWidget::recordingChannel(const QString& name) const
{
    const auto at = m_channelsByName.constFind(name);
    return at == m_channelsByName.constEnd() ? nullptr : &m_recordingChannels.at(at.value());
}

bool ComtradePlotWidget::isStatusChannel(const QString& name) const
{
    const PlotChannel* channel = recordingChannel(name);
    return channel && channel->isDigital;
}

void ComtradePlotWidget::onChannelNameChanged(int row, QString newName)
{
    const PlotChannel* named = recordingChannel(newName);
    if (!m_model || !named)
        return;
    const auto column = m_columnCurves.constFind(newName);
    const auto prepared = m_curves.constFind(newName);
    if (column == m_columnCurves.constEnd() && prepared == m_curves.constEnd() && !m_scaledValues.contains(newName))
        return;
    // The first fill finds every row holding its own channel already; a row told once each would
    // hold the window for thousands of channels.
    if (!m_filling || m_model->channels().value(row).name != newName)
        m_model->updateChannel(row, *named);
    if (column != m_columnCurves.constEnd()) {
        applyCurve(row, {}, false, m_curveLevels.value(newName), column.value());
        return;
    }
    if (prepared != m_curves.constEnd()) {
        applyCurve(row, prepared.value(), named->isDigital, m_curveLevels.value(newName));
        return;
    }

    QVector<double> curve;
    if (m_dcParameters.contains(newName)) {
        const DCParameter parameter = m_dcParameters.value(newName);
        const QVector<double> raw = rawSamples(newName);
        const ComtradeAlgorithm::DcFamily family = ComtradeAlgorithm::fromIndex(m_algorithmIndex).dcFamily();
        const bool first = family == ComtradeAlgorithm::DcFamily::DcFiltering;
        if (family != ComtradeAlgorithm::DcFamily::None) {
            curve.reserve(raw.size());
            for (double r : raw)
                curve << (first
                        ? dcFilteringInstantValue(r, parameter.level, parameter.multiplier, parameter.selector)
                        : dcFiltering4InstantValue(r, parameter.level, parameter.multiplier, parameter.selector));
        }
    } else {
        curve = m_scaledValues.value(newName);
    }
    setChannelData(row, m_keys, curve);
}

void ComtradePlotWidget::setChannelData(int channelIndex, const SampleTimes& xList, QVector<double> yList)
{
    if (channelIndex < 0 || channelIndex >= m_rowCurves.size() || !m_model)
        return;
    const PlotChannel channel = m_model->channels().value(channelIndex);
    // Keys in file order are sorted already; only a recording whose times run backwards is sorted here.
    if (xList.isSorted()) {
        applyCurve(channelIndex, ViewerRecording::curve(xList, yList, channel.isDigital), channel.isDigital);
        return;
    }
    QVector<QCPGraphData> curve = ViewerRecording::curve(xList, yList, false);
    std::stable_sort(
        curve.begin(), curve.end(), [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; });
    applyCurve(channelIndex, curve, false);
}

void ComtradePlotWidget::applyCurve(int channelIndex,
    const QVector<QCPGraphData>& curve,
    bool held,
    const CurveLevels& levels,
    const ColumnCurve& column)
{
    if (channelIndex < 0 || channelIndex >= m_rowCurves.size() || channelIndex >= m_model->rowCount())
        return;
    const PlotChannel& channel = m_model->channels().at(channelIndex);
    RowCurve& row = m_rowCurves[channelIndex];
    row.curve = curve;
    row.column = column;
    row.levels = levels;
    row.held = held;
    row.set = true;
    row.prepared.clear();
    ++m_curvesStamp;

    QCPRange base(0, 0);
    if (channel.yRange > 0) {
        base = QCPRange(-channel.yRange, channel.yRange);
    } else if (!column.isEmpty()) {
        if (column.hasNumbers())
            base = QCPRange(column.lowest(), column.highest());
    } else {
        bool found = false;
        for (const QCPGraphData& point : curve) {
            if (std::isnan(point.value))
                continue;
            if (!found)
                base = QCPRange(point.value, point.value);
            else
                base.expand(point.value);
            found = true;
        }
    }
    const double m = qMax(qAbs(base.lower), qAbs(base.upper));
    double margin = 0.1 * m;
    if (!(margin > 0))
        margin = 1.0;
    row.valueRange = QCPRange(-(m + margin), m + margin);
    if (m_axisRects.at(channelIndex))
        showCurve(channelIndex);
    // A channel put into a row later may need wider labels.
    if (!m_filling)
        fitSideMargins();

    if (channelIndex == 0) {
        bool found = false;
        const QCPRange keys = numberKeyRange(m_graphs.first(), &found);
        if (found)
            m_axisRects.first()->axis(QCPAxis::atBottom)->setRange(keys);
    }
    if (t1Index() == -1 && t2Index() == -1 && !m_keys.isEmpty()) {
        const double start = m_axisRects.first()->axis(QCPAxis::atBottom)->range().lower;
        m_cursors->setPosition(ComtradeCursors::T1, 0, start);
        m_cursors->setPosition(ComtradeCursors::T2, 0, start);
    }
    if (m_filling)
        return;
    updateBothCursors();
    queueReplot();
}

void ComtradePlotWidget::showCurve(int channelIndex)
{
    QCPGraph* graph = m_graphs.at(channelIndex);
    RowCurve& row = m_rowCurves[channelIndex];
    const QColor colour = m_model->index(channelIndex, 0).data(ComtradeModel::CurveBrushRole).value<QBrush>().color();
    graph->setPen(QPen(colour));
    auto* levelled = qobject_cast<LevelledGraph*>(graph);
    // A long line read from the columns is drawn from them; a short one becomes the graph's data
    // while its row is built. Other curves are shared with the recording, not copied.
    const bool drawnFromColumns = levelled && !row.column.isEmpty() && !row.levels.isEmpty();
    if (levelled) {
        levelled->setColumnCurve(drawnFromColumns ? row.column : ColumnCurve());
        levelled->setLevels(row.levels);
    }
    if (row.column.isEmpty())
        graph->data()->set(row.curve, true);
    else if (!drawnFromColumns && row.prepared.size() == row.column.size())
        graph->data()->set(std::exchange(row.prepared, {}), true);
    else if (!drawnFromColumns)
        graph->data()->set(row.column.points(0, row.column.size()), true);
    m_cursors->setHeldValues(channelIndex, row.held);
    if (!graph->selectionDecorator())
        graph->setSelectionDecorator(new QCPSelectionDecorator);
    graph->selectionDecorator()->setPen(
        QPen(QBrush(colour), graph->pen().widthF() + 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_axisRects.at(channelIndex)->axis(QCPAxis::atLeft)->setRange(row.valueRange);
}

QVector<double> ComtradePlotWidget::scaledWindow(const QString& name, int index, int* offset) const
{
    *offset = 0;
    if (index < 0 || index >= m_keys.size())
        return {};
    const int from = qMax(0, index - m_windowReach);
    const int to = int(qMin<qint64>(qint64(index) + m_windowReach, m_keys.size() - 1));
    *offset = index - from;
    const auto column = m_columnCurves.constFind(name);
    if (column != m_columnCurves.constEnd())
        return rawSamplesAround(index, column->size(), m_windowReach, [&](int i) { return column->value(i); });
    const auto scaled = m_scaledValues.constFind(name);
    if (scaled != m_scaledValues.constEnd())
        return index < scaled->size() ? scaled->mid(from, qMin(to, scaled->size() - 1) - from + 1) : QVector<double>();
    const auto curve = m_curves.constFind(name);
    if (curve == m_curves.constEnd() || curve->isEmpty())
        return {};
    QVector<double> window;
    window.reserve(to - from + 1);
    if (curve->size() == m_keys.size() && !isStatusChannel(name)) {
        for (int i = from; i <= to; ++i)
            window << curve->at(i).value;
        return window;
    }
    // Held values: the last point at or before each sample's time carries its value.
    for (int i = from; i <= to; ++i) {
        const double key = m_keys.at(i);
        auto at = std::upper_bound(
            curve->constBegin(), curve->constEnd(), key, [](double k, const QCPGraphData& d) { return k < d.key; });
        window << (at == curve->constBegin() ? at->value : (at - 1)->value);
    }
    return window;
}

QVector<double> ComtradePlotWidget::rawWindow(const QString& name, int index) const
{
    const auto column = m_columnCurves.constFind(name);
    if (column != m_columnCurves.constEnd())
        return rawSamplesAround(index, column->size(), m_windowReach, [&](int i) { return column->raw(i); });
    const auto compact = m_compactRawValues.constFind(name);
    if (compact != m_compactRawValues.constEnd())
        return rawSamplesAround(index, compact->size(), m_windowReach, [&](int i) { return double(compact->at(i)); });
    const auto factor = m_curveRawFactors.constFind(name);
    const auto curve = m_curves.constFind(name);
    if (factor != m_curveRawFactors.constEnd() && curve != m_curves.constEnd())
        return rawSamplesAround(
            index, curve->size(), m_windowReach, [&](int i) { return factor.value()(curve->at(i).value); });
    const auto raw = m_rawValues.constFind(name);
    if (raw == m_rawValues.constEnd()) {
        // A status channel's raw samples are its states.
        int offset = 0;
        return isStatusChannel(name) ? scaledWindow(name, index, &offset) : QVector<double>();
    }
    return rawSamplesAround(index, raw->size(), m_windowReach, [&](int i) { return raw->at(i); });
}

QVector<double> ComtradePlotWidget::rawSamples(const QString& name) const
{
    const auto column = m_columnCurves.constFind(name);
    if (column != m_columnCurves.constEnd()) {
        QVector<double> values(column->size());
        for (int i = 0; i < values.size(); ++i)
            values[i] = column->raw(i);
        return values;
    }
    const auto factor = m_curveRawFactors.constFind(name);
    const auto curve = m_curves.constFind(name);
    if (factor != m_curveRawFactors.constEnd() && curve != m_curves.constEnd()) {
        QVector<double> values;
        values.reserve(curve->size());
        for (const QCPGraphData& point : *curve)
            values << factor.value()(point.value);
        return values;
    }
    const auto compact = m_compactRawValues.constFind(name);
    if (compact == m_compactRawValues.constEnd())
        return m_rawValues.value(name);
    QVector<double> values;
    values.reserve(compact->size());
    for (float value : *compact)
        values << double(value);
    return values;
}

void ComtradePlotWidget::onUpdateTValues()
{
    if (!m_model)
        return;
    m_channelTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Every row's values are out of date now; those near the view are worked out at once, the
    // others as they are scrolled to.
    ++m_valuesStamp;
    m_model->setCycleNote(cycleNote());
    if (m_rowStamps.size() != m_model->rowCount())
        m_rowStamps = QVector<quint32>(m_model->rowCount(), 0);
    updateValuesInView();
}

QString ComtradePlotWidget::cycleNote() const
{
    // Where the rate gives no whole number of samples a cycle (a recorder that follows the line
    // frequency), the values take the nearest whole number; the tip says so for each cursor.
    QStringList lines;
    const struct
    {
        const char* name;
        int index;
    } cursors[] = { { "T1", t1Index() }, { "T2", t2Index() } };
    for (const auto& cursor : cursors) {
        if (cursor.index < 0 || !m_cycles.roundedAt(cursor.index))
            continue;
        lines << tr("%1: one cycle taken as %2 samples (%3 at the recording's rate)")
                     .arg(QLatin1String(cursor.name))
                     .arg(m_cycles.at(cursor.index))
                     .arg(QLocale().toString(m_cycles.exactAt(cursor.index), 'f', 2));
    }
    return lines.join(QLatin1Char('\n'));
}

void ComtradePlotWidget::updateValuesInView()
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const int count = m_model->rowCount();
    if (m_rowStamps.size() != count)
        m_rowStamps = QVector<quint32>(count, 0);
    if (m_allValues) {
        computeValueRows(qBound(0, m_valuesFirst, count), qMin(count - 1, m_valuesLast));
        return;
    }
    int top = 0;
    int bottom = 0;
    rowsInView(&top, &bottom);
    // What the table shows is worked out at once; the rows a screenful beyond each edge follow, a
    // few a turn, so that a jump over thousands of channels does not hold the window.
    computeValueRows(top, bottom);
    m_valuesTimer->start();
}

void ComtradePlotWidget::rowsInView(int* top, int* bottom) const
{
    const int count = m_model ? m_model->rowCount() : 0;
    *top = qBound(0, m_channelTable->rowAt(0), qMax(0, count - 1));
    // A table not shown yet has no height of its own: it may get the screen's.
    const QScreen* where = screen();
    const int height = m_channelTable->isVisible() || !where
        ? m_channelTable->viewport()->height()
        : qMax(m_channelTable->viewport()->height(), where->size().height());
    int last = m_channelTable->rowAt(height - 1);
    // The view reaches below the last row, or is not laid out yet: the rows it can hold.
    if (last < 0)
        last = *top + height / ViewerGeometry::RowHeight;
    *bottom = qMin(count - 1, last);
}

void ComtradePlotWidget::fillValuesNearView()
{
    if (!m_model || m_model->rowCount() == 0 || m_rowStamps.size() != m_model->rowCount())
        return;
    // The rows in the table's view and a screenful beyond each edge.
    constexpr int kBeyond = 64;
    constexpr int kSlice = 8;
    constexpr qint64 kBudgetMs = 15;
    int top = 0;
    int bottom = 0;
    rowsInView(&top, &bottom);
    const int first = qMax(0, top - kBeyond);
    const int last = qMin(m_model->rowCount() - 1, bottom + kBeyond);
    QElapsedTimer clock;
    clock.start();
    // Below the view first, then above it.
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? bottom + 1 : first;
        const int to = pass == 0 ? last : top - 1;
        for (int row = from; row <= to; row += kSlice) {
            if (!computeValueRows(row, qMin(to, row + kSlice - 1)))
                continue;
            if (clock.elapsed() >= kBudgetMs) {
                m_valuesTimer->start();
                return;
            }
        }
    }
}

bool ComtradePlotWidget::computeValueRows(int first, int last)
{
    const QStringList names = tValueKindNames();
    const QString& instant = names.at(TValueInstant);
    int changedFirst = -1;
    int changedLast = -1;
    QMap<QString, double> t1Values;
    QMap<QString, double> t2Values;
    for (int row = qMax(0, first); row <= last && row < m_rowStamps.size(); ++row) {
        if (m_rowStamps.at(row) == m_valuesStamp)
            continue;
        m_rowStamps[row] = m_valuesStamp;
        const PlotChannel& channel = m_model->channels().at(row);
        // Each cursor's values come from the samples around it; the calculations look a cycle ahead
        // and 11 samples back.
        int t1At = 0;
        int t2At = 0;
        const QVector<double> values1 = scaledWindow(channel.name, t1Index(), &t1At);
        const QVector<double> values2 = scaledWindow(channel.name, t2Index(), &t2At);
        const QVector<double> raw1 = rawWindow(channel.name, t1Index());
        const QVector<double> raw2 = rawWindow(channel.name, t2Index());
        const bool t1Valid = t1At < values1.size() && t1At < raw1.size();
        const bool t2Valid = t2At < values2.size() && t2At < raw2.size();
        t1Values.clear();
        t2Values.clear();
        if (channel.isDigital) {
            if (t1Valid)
                t1Values.insert(instant, values1.at(t1At));
            if (t2Valid)
                t2Values.insert(instant, values2.at(t2At));
        } else if (t1Valid && t2Valid) {
            computeCursorValues(t1Values, channel, t1At, values1, raw1, m_kinds, m_algorithmIndex, m_dcParameters,
                m_cycles.at(t1Index()), names);
            computeCursorValues(t2Values, channel, t2At, values2, raw2, m_kinds, m_algorithmIndex, m_dcParameters,
                m_cycles.at(t2Index()), names);
        }
        m_model->setCursorValues(row, t1Values, t2Values);
        if (changedFirst < 0)
            changedFirst = row;
        changedLast = row;
    }
    if (changedFirst < 0)
        return false;
    m_model->cursorValuesChanged(changedFirst, changedLast);
    fitValueColumns();
    return true;
}

void ComtradePlotWidget::fitValueColumns()
{
    // The values change with every cursor step; their columns only grow, so the table stands still
    // while the cursors move and a wider value (a raw value in the thousands) never wraps or is cut.
    QHeaderView* header = m_channelTable->horizontalHeader();
    bool grown = false;
    for (int column :
        { int(ComtradeModel::CategoryColumn), int(ComtradeModel::T1Column), int(ComtradeModel::T2Column) }) {
        const int width = qMax(static_cast<const QAbstractItemView*>(m_channelTable)->sizeHintForColumn(column),
            header->sectionSizeHint(column));
        if (width > header->sectionSize(column)) {
            header->resizeSection(column, width);
            grown = true;
        }
    }
    if (grown)
        fitTableWidth();
}

void ComtradePlotWidget::onSort()
{
    qDebug() << "Comtrade resort channels";
    ComtradeSortChannelDialog dialog(this);
    dialog.setChannelNames(m_channelNames);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList order = dialog.channelNames();
    qDebug() << "New channel order:" << order;
    const int rows = m_model ? m_model->rowCount() : 0;
    // The rows take their new channels first; the cursor values and the plot follow once, not once
    // per row (a recording of thousands of channels held the window for minutes).
    m_filling = true;
    for (int row = 0; row < order.size() && row < rows; ++row)
        onChannelNameChanged(row, order.at(row));
    m_filling = false;
    if (t1Index() >= 0)
        updateBothCursors();
    queueReplot();
}

void ComtradePlotWidget::onSetting()
{
    qDebug() << "Comtrade settings";
    ComtradeSettingsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_kinds = dialog.kindOrder();
    if (m_model)
        m_model->setKinds(m_kinds);
    qDebug() << "The order of T1/T2 Values changed to:";
    for (int kind : qAsConst(m_kinds))
        qDebug() << tValueKindName(kind);
    onUpdateTValues();
}

void ComtradePlotWidget::setStartTime(const QDateTime& start, int microseconds)
{
    m_startTime = start;
    m_startMicroseconds = qBound(0, microseconds, 999);
    m_timeTicker->setStartTime(start, m_startMicroseconds);
    if (!m_keys.isEmpty()) {
        const QString range
            = QStringLiteral("[%1, %2]").arg(formatTime(qint64(m_keys.first())), formatTime(qint64(m_keys.last())));
        m_rangeLabel->setText(range);
        m_rangeLabel->setToolTip(range);
        const QString duration = formatDuration(qint64(m_keys.last()));
        m_durationLabel->setText(duration);
        m_durationLabel->setToolTip(duration);
    }
    // The cursors' time labels follow the start; their values, from the samples, stay as they are.
    updateBothCursors(false);
}

void ComtradePlotWidget::setTriggerTime(qint64 us)
{
    if (us < 0) {
        if (m_triggerMark) {
            m_timeAxisPlot->removeItem(m_triggerLabel);
            m_timeAxisPlot->removeItem(m_triggerMark);
            m_triggerMark = nullptr;
            m_triggerLabel = nullptr;
        }
        m_timeAxisPlot->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    QCPAxisRect* strip = m_timeAxisPlot->axisRect();
    if (!m_triggerMark) {
        // A dashed line across the strip, in a colour of neither cursor, with its word at the top.
        const QColor colour(QStringLiteral("#C05800"));
        m_triggerMark = new QCPItemLine(m_timeAxisPlot);
        m_triggerMark->setPen(QPen(QBrush(colour), 1.0, Qt::DashLine));
        for (QCPItemPosition* position : { m_triggerMark->start, m_triggerMark->end }) {
            position->setType(QCPItemPosition::ptPlotCoords);
            position->setAxes(strip->axis(QCPAxis::atTop), strip->axis(QCPAxis::atLeft));
        }
        m_triggerLabel = new QCPItemText(m_timeAxisPlot);
        m_triggerLabel->setClipToAxisRect(true);
        m_triggerLabel->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_triggerLabel->position->setParentAnchor(m_triggerMark->end);
        m_triggerLabel->position->setType(QCPItemPosition::ptAbsolute);
        m_triggerLabel->position->setCoords(2, 0);
        m_triggerLabel->setColor(colour);
        QFont labelFont = font();
        labelFont.setPointSize(9);
        m_triggerLabel->setFont(labelFont);
        m_triggerLabel->setText(tr("Trigger"));
        // Placed once the strip is laid out for the picture being drawn: before the layout its
        // rectangle and the mark's pixel are those of the last picture (none, or another width).
        connect(m_timeAxisPlot, &QCustomPlot::afterLayout, this, &ComtradePlotWidget::placeTriggerLabel,
            Qt::UniqueConnection);
    }
    const QCPRange values = strip->axis(QCPAxis::atLeft)->range();
    m_triggerMark->start->setCoords(double(us), values.lower);
    m_triggerMark->end->setCoords(double(us), values.upper);
    m_timeAxisPlot->replot(QCustomPlot::rpQueuedReplot);
}

void ComtradePlotWidget::placeTriggerLabel()
{
    if (!m_triggerMark)
        return;
    // The word right of the mark, or left of it where the strip ends first: never cut. Where
    // neither side holds it (a strip narrower than twice the word), the side with more room.
    const QCPAxisRect* strip = m_timeAxisPlot->axisRect();
    const double x = strip->axis(QCPAxis::atTop)->coordToPixel(m_triggerMark->end->coords().x());
    const QMargins padding = m_triggerLabel->padding();
    const int width = QFontMetrics(m_triggerLabel->font()).horizontalAdvance(m_triggerLabel->text()) + padding.left()
        + padding.right() + 2;
    const double roomRight = strip->rect().right() + 1 - (x + 2);
    const double roomLeft = x - 2 - strip->rect().left();
    const bool left = roomRight < width && roomLeft > roomRight;
    m_triggerLabel->setPositionAlignment((left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    m_triggerLabel->position->setCoords(left ? -2 : 2, 0);
}

void ComtradePlotWidget::setNotices(const QStringList& notices)
{
    m_noticeLabel->setText(notices.join(QLatin1Char('\n')));
    m_noticeLabel->setVisible(!notices.isEmpty());
}

QString ComtradePlotWidget::formatTime(qint64 us) const
{
    if (us < 0)
        return QString();
    const qint64 time = us + m_startMicroseconds;
    return m_startTime.addMSecs(time / 1000).toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('.')
        + QStringLiteral("%1").arg(time % 1000, 3, 10, QLatin1Char('0'));
}

QString ComtradePlotWidget::formatDuration(qint64 us) const
{
    if (us < 0)
        return QString();
    return QLocale().toString(double(us / 1000) + double(us % 1000) / 1000.0, 'f', 3) + tr(" ms");
}

void ComtradePlotWidget::onExportImage()
{
    const QString folder = QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), "FaultRecord/Images");
    if (!ensureDirectory(folder))
        return;
    const QString proposed = QStringLiteral("%1/%2.png").arg(folder, QFileInfo(m_filePath).baseName());
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Export Waveform"), proposed, tr("PNG Image (*.png);;JPEG Image (*.jpg)"));
    if (path.isEmpty())
        return;
    exportImageTo(path);
}

void ComtradePlotWidget::exportImageTo(const QString& path)
{
    if (m_export) {
        qWarning() << "An image export is under way; not begun:" << path;
        return;
    }
    const char* format = waveformImageFormat(path, this);
    if (!format)
        return;
    m_export.reset(new ImageExport);
    m_export->path = path;
    m_export->format = format;
    m_export->stamp = m_valuesStamp;
    m_export->plotWidth = m_plotHost->width();
    QTimer::singleShot(0, this, &ComtradePlotWidget::exportStep);
}

QPixmap ComtradePlotWidget::composeImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot)
{
    return composeWaveformImage(table, strip, plot);
}

bool ComtradePlotWidget::saveImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot, const QString& path)
{
    return saveWaveformImage(table, strip, plot, path);
}
