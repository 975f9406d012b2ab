/*
 * Hidden descendants are searched too, and a label's mnemonic ampersand counts in the comparison.
 */
#include "support/buttonwithtext.h"

#include <QPushButton>

QPushButton* buttonWithText(QWidget* root, const QString& text)
{
    const auto buttons = root->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
