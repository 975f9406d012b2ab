#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Editor of the channel column: a drop-down list of every channel of the recording. Choosing one only
// reports it; the viewer puts that channel into the row.
class ChannelComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ChannelComboDelegate(const QStringList& channelNames, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void channelNameChanged(int row, QString newChannel) const;

private:
    QStringList m_channelNames;
};
