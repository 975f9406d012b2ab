#include "tools/iec103asduwidget.h"

#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "tools/asdumodel.h"
#include "tools/core/asduhextext.h"
#include "widgets/autoclosedialog.h"
#include "widgets/edgeelidingdelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

Iec103AsduWidget::Iec103AsduWidget(QWidget* parent)
    : QWidget(parent)
    , inputEdit(new QLineEdit(this))
    , parseButton(new QPushButton(QIcon(QStringLiteral(":/icon/parse.png")), tr("Parse"), this))
    , tableView(new QTableView(this))
    , model(new AsduModel(this))
    , textEdit(new QPlainTextEdit(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/model.png")));
    setWindowTitle(tr("IEC 60870-5-103 ASDU Parser"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    inputEdit->setObjectName(QStringLiteral("inputEdit"));
    inputEdit->setPlaceholderText(tr("Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ..."));
    // The example whole, however long its translation and large the font: the edit draws it inside
    // its frame, two pixels in from each side.
    const int frame = inputEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, inputEdit);
    inputEdit->setMinimumWidth(
        inputEdit->fontMetrics().horizontalAdvance(inputEdit->placeholderText()) + 2 * frame + 12);
    parseButton->setObjectName(QStringLiteral("parseButton"));
    connect(parseButton, &QPushButton::clicked, this, &Iec103AsduWidget::parseInput);

    tableView->setModel(model);
    // The table scrolls sideways inside a narrow dock: a value at its edge is elided, never cut.
    tableView->setItemDelegate(new EdgeElidingDelegate(tableView));
    tableView->setAlternatingRowColors(true);
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    textEdit->setObjectName(QStringLiteral("asduText"));
    textEdit->setReadOnly(true);
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    textEdit->setMinimumWidth(200);
    textEdit->setFont(QFont(QStringLiteral("Courier New"), 10));
    textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(textEdit, &QWidget::customContextMenuRequested, this, &Iec103AsduWidget::showTextMenu);

    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(inputEdit);
    inputRow->addWidget(parseButton);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tableView);
    splitter->addWidget(textEdit);
    // The table carries eight columns, the listing one short line per item.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(splitter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputRow);
    layout->addLayout(resultRow);
    fitColumns();
    tableView->viewport()->installEventFilter(this);
    inputEdit->installEventFilter(this);
    // However short the dock, the table shows its header and two items at the font in use.
    tableView->setMinimumHeight(tableView->horizontalHeader()->sizeHint().height()
        + 2 * tableView->verticalHeader()->defaultSectionSize() + tableView->horizontalScrollBar()->sizeHint().height()
        + 2 * tableView->frameWidth());
}

void Iec103AsduWidget::fitColumns()
{
    // Every column as wide as its title and its cells. The last one fills what the view has left,
    // but never gets less than that: wider than the view, the table scrolls sideways.
    QHeaderView* header = tableView->horizontalHeader();
    header->setStretchLastSection(false);
    tableView->resizeColumnsToContents();
    columnsWidth = header->length();
    header->setStretchLastSection(columnsWidth < tableView->viewport()->width());
}

bool Iec103AsduWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the field leaves the field, its text kept; it is not passed on to close the dock
    // around the parser.
    if (watched == inputEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        inputEdit->clearFocus();
        return true;
    }
    if (watched == tableView->viewport() && event->type() == QEvent::Resize) {
        QHeaderView* header = tableView->horizontalHeader();
        const bool stretch = columnsWidth < tableView->viewport()->width();
        if (stretch != header->stretchLastSection()) {
            if (!stretch)
                fitColumns();
            else
                header->setStretchLastSection(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Iec103AsduWidget::inputText() const
{
    return inputEdit->text();
}

QString Iec103AsduWidget::toHexString(const QByteArray& data)
{
    return bytesToHexText(data);
}

void Iec103AsduWidget::onDataChanged(const QByteArray& data)
{
    inputEdit->setText(toHexString(data));
    parseData(data);
}

void Iec103AsduWidget::parseInput()
{
    if (inputEdit->text().trimmed().isEmpty())
        return;
    parseData(asduBytesFromHexText(inputEdit->text()));
}

void Iec103AsduWidget::parseData(const QByteArray& data)
{
    const GenericAsdu asdu = parseGenericAsdu(data);
    if (!asdu.valid) {
        AutoCloseDialog box(tr("Parse Error"), tr("Failed to parse the ASDU. Please check the hex format and length."),
            QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
        box.exec();
        return;
    }
    model->setAsdu(asdu);
    fitColumns();
    textEdit->setPlainText(genericAsduToText(asdu));
}

void Iec103AsduWidget::showTextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* selectAll = menu.addAction(QIcon(QStringLiteral(":/icon/select-all.png")), tr("Select All"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, textEdit, &QPlainTextEdit::selectAll);
    QAction* copy = menu.addAction(QIcon(QStringLiteral(":/icon/copy.png")), tr("Copy"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, textEdit, &QPlainTextEdit::copy);
    menu.exec(textEdit->mapToGlobal(pos));
}
