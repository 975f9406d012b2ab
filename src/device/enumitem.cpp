/*
 * Builds one enumerated option from its number and its text.
 */
#include "device/enumitem.h"

EnumItem::EnumItem(int value, const QString& text)
    : m_value(value)
    , m_text(text)
{
}
