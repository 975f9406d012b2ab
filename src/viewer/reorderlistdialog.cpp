/*
 * Shows a list whose rows are dragged into a new order, above OK and Cancel. The item model alone
 * holds that order: setRowTexts fills it, the view's internal moves rearrange it and rowTexts
 * reads it back. Cancelling does not undo the moves, so the dialog's result tells whether the
 * order is wanted.
 */
#include "viewer/reorderlistdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

ReorderListDialog::ReorderListDialog(
    const QString& title, const QString& iconPath, const QString& hint, QWidget* parent)
    : QDialog(parent)
    , m_listView(new QListView(this))
    , m_model(new QStandardItemModel(this))
{
    setWindowTitle(title);
    setWindowIcon(QIcon(iconPath));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(400, 600);

    m_listView->setModel(m_model);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setDragDropMode(QAbstractItemView::InternalMove);
    m_listView->setDragEnabled(true);
    m_listView->setAcceptDrops(true);
    m_listView->setDropIndicatorShown(true);
    m_listView->setDefaultDropAction(Qt::MoveAction);
    // Rows can be moved but not typed over, so the user changes only their order.
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setLayoutMode(QListView::Batched);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), tr("OK"), buttons);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), tr("Cancel"), buttons);
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    // The role decides which signal of the box a click raises, and the two connections below rest
    // on that.
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* label = new QLabel(hint, this);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_listView);
    layout->addWidget(buttons);
}

void ReorderListDialog::setRowTexts(const QStringList& texts)
{
    // Drops the rows of an earlier call, so a second call replaces the list instead of adding to
    // it.
    m_model->clear();
    const QIcon icon(QStringLiteral(":/icon/comtrade-sort2.png"));
    // The list of a recording's thousands of channels goes in at once, and is laid out in batches
    // between the dialog's events.
    QList<QStandardItem*> items;
    items.reserve(texts.size());
    for (const QString& text : texts) {
        auto* item = new QStandardItem(icon, text);
        // Without ItemIsDropEnabled a row takes no drop itself, so a dragged row lands between
        // others and never inside one.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
        items << item;
    }
    // The model takes ownership of the items here, each becoming a row of column 0.
    if (!items.isEmpty())
        m_model->appendColumn(items);
}

QStringList ReorderListDialog::rowTexts() const
{
    QStringList texts;
    // Follows the model's present order: A, B, C with C dragged to the top gives C, A, B.
    for (int row = 0; row < m_model->rowCount(); ++row)
        texts << m_model->index(row, 0).data(Qt::DisplayRole).toString();
    return texts;
}
