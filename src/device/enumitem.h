#pragma once

#include <QString>

// One option of an enumerated value: its number and its text.
class EnumItem
{
public:
    EnumItem() = default;
    EnumItem(int value, const QString& text);

    int value() const { return m_value; }
    QString text() const { return m_text; }

private:
    int m_value = 0;
    QString m_text;
};
