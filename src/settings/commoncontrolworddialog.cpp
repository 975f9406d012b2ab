/*
 * Puts a check grid above OK and Cancel buttons and writes nothing back itself: edits reach the
 * caller's model at once, even if the dialog is then cancelled, so the caller should take over the
 * model's values only after acceptance.
 */
#include "settings/commoncontrolworddialog.h"

#include "settings/checktablemodel.h"
#include "settings/checktableview.h"
#include "widgets/dialogbuttons.h"

#include <QPushButton>
#include <QVBoxLayout>

CommonControlWordDialog::CommonControlWordDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_view = new CheckTableView(this);
    layout->addWidget(m_view);
    const DialogButtons buttons = makeDialogButtons(this, tr("OK"), tr("Cancel"));
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CommonControlWordDialog::setModel(CheckTableModel* model, int mode)
{
    m_model = model;
    m_view->setModel(model, mode);
}
