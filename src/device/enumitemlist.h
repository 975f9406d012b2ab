#pragma once

#include "device/enumitem.h"

#include <QString>
#include <QVector>

class QObject;
class QStandardItemModel;

// A named list of enumerated options.
class EnumItemList
{
public:
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QVector<EnumItem> items() const { return m_items; }
    void addItem(int value, const QString& text);

    // Text of the first item with this value; empty when there is none.
    QString textOf(int value) const;
    // Value of the first item with this text; -1 when there is none.
    int valueOf(const QString& text) const;

    // One row per item: the text as display text, the value under Qt::UserRole. Owned by parent.
    QStandardItemModel* createModel(QObject* parent) const;

private:
    QString m_name;
    QVector<EnumItem> m_items;
};
