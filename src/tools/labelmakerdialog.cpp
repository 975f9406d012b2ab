#include "tools/labelmakerdialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

LabelMakerDialog::LabelMakerDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Label Maker"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(600, 400);
}
