/*
 * Builds the two buttons as children of the given parent, lines them up in a row behind a stretch
 * and hands back plain pointers to all three.
 */
#include "widgets/dialogbuttons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

namespace {
QPushButton* makeButton(QWidget* parent, const char* icon, const QString& text, const char* name)
{
    auto* button = new QPushButton(QIcon(QString::fromLatin1(icon)), text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(80);
    return button;
}
} // namespace

DialogButtons makeDialogButtons(QWidget* parent, const QString& okText, const QString& cancelText)
{
    DialogButtons buttons;
    buttons.ok = makeButton(parent, ":/icon/check.png", okText, "okButton");
    buttons.cancel = makeButton(parent, ":/icon/close.png", cancelText, "cancelButton");
    buttons.ok->setDefault(true);
    // The row has no parent yet: the caller adds it to a layout of its own, which then owns it.
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}
