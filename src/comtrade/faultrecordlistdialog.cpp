/*
 * Lists fault records in a table with an upload button per record and reports the chosen one as an
 * index into the caller's lists; it does not close itself on a choice. The constructor pairs the
 * two lists entry by entry, leaves out entries without a time, and finally sizes the window from
 * the filled table. That sizing reads the cells, the buttons and the layout's margins, so it has
 * to come after all of them are in place.
 */
#include "comtrade/faultrecordlistdialog.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

FaultRecordListDialog::FaultRecordListDialog(const QStringList& fans, const QStringList& datetimes, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("DFR"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/analog-data.png")));
    resize(600, 360);

    // Both lists are read at the same index, so the shorter one sets the limit: 5 numbers and 4
    // times give 4.
    const int count = qMin(fans.size(), datetimes.size());
    m_table->setRowCount(count);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({ tr("Fault Number"), tr("Fault Time"), tr("Action") });
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(2, 130);
    m_table->verticalHeader()->setDefaultSectionSize(36);
    m_table->verticalHeader()->setVisible(true);

    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (datetimes.at(i).trimmed().isEmpty())
            continue;
        m_table->setItem(row, 0, new QTableWidgetItem(fans.at(i)));
        m_table->setItem(row, 1, new QTableWidgetItem(datetimes.at(i)));
        auto* button = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"), m_table);
        button->setStyleSheet(QStringLiteral("margin: 1px 10px;"));
        // The button reports i, not row, because skipped entries shift the rows: with the times ""
        // and "T", the second record stands in row 0 and still emits 1.
        connect(button, &QPushButton::clicked, this, [this, i] { emit uploadRequested(i); });
        m_table->setCellWidget(row, 2, button);
        ++row;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    fitToContents();
}

void FaultRecordListDialog::fitToContents()
{
    // 600 x 360, 130 px and 36 px are where the list starts; at a large font the time, the titles
    // and the buttons need more, and the column, the rows and the window grow to them.
    ensurePolished();
    QHeaderView* header = m_table->horizontalHeader();
    int buttonWidth = 0;
    int buttonHeight = 0;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // cellWidget gives null for a row without a button, which then adds nothing to the sizes.
        if (QWidget* button = m_table->cellWidget(row, 2)) {
            // The button's style sheet keeps 10 px free on either side and 1 px above and below.
            buttonWidth = qMax(buttonWidth, button->sizeHint().width() + 2 * 10);
            buttonHeight = qMax(buttonHeight, button->sizeHint().height() + 2 * 1);
        }
    }
    m_table->setColumnWidth(2, std::max({ 130, buttonWidth, header->sectionSizeHint(2) }));
    // The largest need wins: with a button height of 30 and a font height of 30, the row becomes
    // max(36, 30, 38) = 38.
    const int rowHeight = std::max({ 36, buttonHeight, m_table->fontMetrics().height() + 8 });
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_table->resizeColumnToContents(0);

    // The cast is needed because sizeHintForColumn is public in QAbstractItemView but protected in
    // the table classes.
    const int timeWidth
        = qMax(static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(1), header->sectionSizeHint(1));
    const int frame = 2 * m_table->frameWidth();
    // The scroll bar's width is counted even when none is shown, so that its appearance does not
    // take room from the time.
    const int tableWidth = m_table->verticalHeader()->sizeHint().width() + header->sectionSize(0) + timeWidth
        + header->sectionSize(2) + frame + m_table->verticalScrollBar()->sizeHint().width();
    // An empty list still gets the height of one row.
    const int tableHeight = header->sizeHint().height() + rowHeight * qMax(1, m_table->rowCount()) + frame;
    const QMargins margins = layout()->contentsMargins();
    QSize wanted(tableWidth + margins.left() + margins.right(), tableHeight + margins.top() + margins.bottom());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableSize());
    const int tableRoom = wanted.width() - margins.left() - margins.right();
    // Narrower than its columns the list would cut the time again; a long list scrolls instead, and
    // one wider than the screen scrolls sideways with the time whole.
    m_table->setMinimumWidth(tableRoom);
    // A stretched column would shrink to the room left. Made interactive it keeps timeWidth: with
    // 900 px needed and 780 available, the table scrolls by the difference.
    if (tableRoom < tableWidth) {
        header->setSectionResizeMode(1, QHeaderView::Interactive);
        m_table->setColumnWidth(1, timeWidth);
    }
    // The starting size is the lower limit: 450 x 500 becomes 600 x 500.
    resize(wanted.expandedTo(QSize(600, 360)));
}
