/*
 * Keeps enumerated options in the order they were added and searches them from the front; repeated
 * values or texts are accepted, and each gets its own row in the model.
 */
#include "device/enumitemlist.h"

#include <QStandardItemModel>

void EnumItemList::addItem(int value, const QString& text)
{
    m_items.append(EnumItem(value, text));
}

QString EnumItemList::textOf(int value) const
{
    for (const EnumItem& item : m_items) {
        if (item.value() == value)
            return item.text();
    }
    return QString();
}

int EnumItemList::valueOf(const QString& text) const
{
    for (const EnumItem& item : m_items) {
        if (item.text() == text)
            return item.value();
    }
    return -1;
}

QStandardItemModel* EnumItemList::createModel(QObject* parent) const
{
    auto* model = new QStandardItemModel(parent);
    for (const EnumItem& item : m_items) {
        auto* row = new QStandardItem(item.text());
        row->setData(item.value(), Qt::UserRole);
        // The model takes ownership of the row and deletes it with itself.
        model->appendRow(row);
    }
    return model;
}
