/*
 * Shows a caller's check model in a table above OK and Cancel. The buttons only close the dialog
 * with their result: it holds the model by pointer and neither applies nor reverts changes to it.
 * Until setModel is called, model() is null.
 */
#include "settings/bicontrolworddialog.h"

#include "settings/checktableview.h"
#include "settings/exclusivechecktablemodel.h"
#include "widgets/dialogbuttons.h"

#include <QPushButton>
#include <QVBoxLayout>

BIControlWordDialog::BIControlWordDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/word-bi.png")));
    setWindowTitle(tr("BI Control Word"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_view = new CheckTableView(this);
    layout->addWidget(m_view);
    const DialogButtons buttons = makeDialogButtons(this, tr("OK"), tr("Cancel"));
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void BIControlWordDialog::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    // A call with either pointer null keeps the whole earlier connection, its id included.
    if (!manager || !dispatcher)
        return;
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
}

void BIControlWordDialog::setModel(ExclusiveCheckTableModel* model)
{
    m_model = model;
    m_view->setModel(model, 1);
}
