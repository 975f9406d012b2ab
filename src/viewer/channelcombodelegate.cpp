/*
 * Edits a table cell through a drop-down filled from a fixed list of names. The view calls
 * createEditor first, then setEditorData to select the cell's current text, and setModelData once
 * the edit is committed. The last reports the row and the chosen text through the signal before it
 * writes the text to the model.
 */
#include "viewer/channelcombodelegate.h"

#include <QAbstractItemView>
#include <QComboBox>

ChannelComboDelegate::ChannelComboDelegate(const QStringList& channelNames, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_channelNames(channelNames)
{
}

QWidget* ChannelComboDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto* combo = new QComboBox(parent);
    combo->view()->setMinimumWidth(200);
    combo->addItems(m_channelNames);
    return combo;
}

void ChannelComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const int found
        = combo->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text missing from the list gives -1 and leaves the combo on its first entry.
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void ChannelComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString text = combo->currentText();
    emit channelNameChanged(index.row(), text);
    model->setData(index, text, Qt::EditRole);
}
