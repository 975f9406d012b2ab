/*
 * Shows the straps in a table, reads them in two steps and switches single ones. An upload asks
 * for the names, keeps them in m_nameGroup when they arrive, then asks for the values and joins
 * both by position into the model's rows. m_read guards these two replies and m_toggle the answer
 * to a switch; a reply that its guard does not take is dropped. An answered switch starts a new
 * upload, and a change of the link empties the table and ends both waits.
 */
#include "views/yabanviewwidget.h"

#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "views/boolbuttondelegate.h"
#include "views/booltextdelegate.h"
#include "views/statusgroupmodel.h"
#include "views/tablepage.h"
#include "widgets/columnfit.h"
#include "widgets/tableexportdialog.h"

#include <QDateTime>
#include <QDebug>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The narrowest the name column gets where the page is short of width: the header's minimum section.
constexpr int kNameFloor = 100;
// ToggleStep and NamesStep may share the number 1 because they are used on different AwaitedReply
// objects, m_toggle and m_read. The two steps of m_read must differ, or a names reply could pass
// for the values.
constexpr int ToggleStep = 1;
constexpr int NamesStep = 1;
constexpr int ValuesStep = 2;
}

YaBanViewWidget::YaBanViewWidget(QWidget* parent)
    : DevicePage(parent)
    , m_model(new StatusGroupModel(this))
    , m_buttonDelegate(new BoolButtonDelegate(this))
    , m_toggle(new AwaitedReply(this))
    , m_read(new AwaitedReply(this))
{
    // The layout stays empty until buildTabs adds the tab widget to it through layout().
    new QVBoxLayout(this);
    connect(m_buttonDelegate, &BoolButtonDelegate::buttonClicked, this, &YaBanViewWidget::onToggleClicked);
    // The third column has to exist before buildTabs sets its width and fits it to its title.
    m_model->setShowAction(true);

    connect(this, &YaBanViewWidget::uploadYaBanRequested, this, &YaBanViewWidget::onUploadYaBan, Qt::UniqueConnection);
    // Serves both steps of an upload: whether the names or the values fail to come, the table is
    // emptied and the user is told which read got no answer.
    connect(m_read, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        m_model->clear();
        showNoAnswer(what, seconds, tr("The soft straps were not read; the table stays empty."));
    });
    // The switch may still come: its late acknowledgement reads the table again (see onYaBanToggleReady).
    connect(m_toggle, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(
            what, seconds, tr("The device may have switched the strap: the table is read again when it answers."));
    });
    connect(this, &YaBanViewWidget::saveYaBanRequested, this, &YaBanViewWidget::onSaveYaBan, Qt::UniqueConnection);
}

QTabWidget* YaBanViewWidget::buildTabs()
{
    auto* tabs = new QTabWidget(this);
    layout()->addWidget(tabs);
    m_table = new QTableView;

    auto* upload = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    upload->setObjectName(QStringLiteral("uploadButton"));
    connect(upload, &QPushButton::clicked, this, &YaBanViewWidget::uploadYaBanRequested);
    auto* save = new QPushButton(QIcon(QStringLiteral(":/icon/save.png")), tr("Save"));
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, &YaBanViewWidget::saveYaBanRequested);
    QWidget* page = TablePage::build(m_table, { upload, save }, tr("Operation"));
    tabs->addTab(page, QIcon(QStringLiteral(":/icon/fomu.png")), tr("LINKS"));

    // Sets a delegate for the whole table; the delegates set for single columns below take
    // precedence over it in their columns.
    TablePage::setUpTable(m_table);
    m_table->setItemDelegateForColumn(1,
        new BoolTextDelegate(tr("Enable"), tr("Disable"), QIcon(QStringLiteral(":/icon/check.png")),
            QIcon(QStringLiteral(":/icon/close.png")), this));
    m_table->setItemDelegateForColumn(BoolButtonDelegate::ButtonColumn, m_buttonDelegate);

    // The model must be set before the widths: without it the header has no sections, and
    // setColumnWidth would have nothing to act on.
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setMinimumSectionSize(kNameFloor);
    // Only a starting width, since fillGivingWay below resizes column 0 to the room the others
    // leave.
    m_table->setColumnWidth(0, 480);
    m_table->setColumnWidth(1, 120);
    m_table->setColumnWidth(2, 120);
    // Before the first upload, too, each column at least as wide as its title at the font in use.
    ColumnFit::widenToContents(m_table, { 0, 1, 2 });
    // The name column fills the rest from the start; where that is little it gives way, elided, so
    // that each strap's state and its switch stay in view.
    ColumnFit::fillGivingWay(m_table, 0, kNameFloor);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QTableView* table = m_table;
    TablePage::placePanel(page, table, [table] { return ColumnFit::widthNeeded(table, 0, kNameFloor); });
    // The tabs may be built while the page is already on screen, and a child added then stays
    // hidden until it is shown.
    if (isVisible())
        tabs->show();
    return tabs;
}

void YaBanViewWidget::showEvent(QShowEvent* event)
{
    m_tabWidget.get();
    DevicePage::showEvent(event);
}

void YaBanViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    // Waits begun before this dispatcher was connected are ended first. The unique connections let
    // the same dispatcher be connected again without a reply running its slot twice.
    m_toggle->reset();
    m_read->reset();
    connect(
        d, &IEC103MessageDispatcher::yaBanNameReady, this, &YaBanViewWidget::onYaBanNameReady, Qt::UniqueConnection);
    connect(
        d, &IEC103MessageDispatcher::yaBanValueReady, this, &YaBanViewWidget::onYaBanValueReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::yaBanToggleReady, this, &YaBanViewWidget::onYaBanToggleReady,
        Qt::UniqueConnection);
}

void YaBanViewWidget::setLinkState(LinkState state)
{
    DevicePage::setLinkState(state);
    // Both ends of a link change empty the table, so states read over an earlier link are not
    // shown for the next one. Other link states leave the rows as they are.
    if (state == LinkState::Connected || state == LinkState::Disconnected) {
        clearAllTable();
        layoutPending = true;
    }
}

void YaBanViewWidget::clearAllTable()
{
    m_toggle->reset();
    m_read->reset();
    m_model->clear();
}

void YaBanViewWidget::onUploadYaBan()
{
    if (!checkConnected() || !dispatcher())
        return;
    emit loading(tr("Uploading..."), ReplyWait::LoadingMs);
    m_model->clear();
    // The wait is set up before the request goes out, so that even an immediate reply finds it;
    // onYaBanNameReady drops a names reply that is not awaited.
    m_read->expect(NamesStep, tr("the soft-strap names read"));
    sendRequest(dispatcher()->yaBanNameRequest(), "the soft-strap names read");
}

void YaBanViewWidget::onYaBanNameReady(const QStringList&, const QStringList& values)
{
    if (!m_read->take(NamesStep))
        return;
    m_read->expect(ValuesStep, tr("the soft-strap values read"));
    if (dispatcher())
        sendRequest(dispatcher()->yaBanValueRequest(), "the soft-strap values read");
    QList<Status> names;
    names.reserve(values.size());
    // The names arrive in the second list. Their order is all that ties them to the values later,
    // so none may be skipped or sorted here.
    for (const QString& name : values) {
        Status status;
        status.setDescription(name);
        names.append(status);
    }
    m_nameGroup = StatusGroup(QString(), names);
}

void YaBanViewWidget::onYaBanValueReady(const QStringList& indexes, const QStringList& values)
{
    if (!m_read->take(ValuesStep))
        return;
    const QList<Status> names = m_nameGroup.statuses();
    const QDateTime now = QDateTime::currentDateTime();
    QList<Status> rows;
    rows.reserve(values.size());
    // The values decide the number of rows. With three values and two names the third row gets an
    // empty name; with two values and three names the last name is unused. A value without an
    // index gets entry number 0.
    for (int i = 0; i < values.size(); ++i) {
        rows.append(Status(i < names.size() ? names.at(i).description() : QString(),
            StatusGroupModel::stateFromText(values.at(i)), indexes.value(i).toUInt(), now));
    }
    m_model->setStatusGroup(StatusGroup(QString(), rows));
    // m_table is null until the tabs are built, and a values reply can come before the page was
    // ever shown.
    m_tabWidget.get();
    QHeaderView* header = m_table->horizontalHeader();
    // Only the first reply after a link change lays the columns out; later uploads keep the widths
    // they find.
    if (layoutPending) {
        layoutPending = false;
        // widenToContents never narrows, so the widths go back to 120 first; otherwise a column
        // once widened would stay that wide after the need for it is gone.
        m_table->setColumnWidth(1, 120);
        m_table->setColumnWidth(2, 120);
        const QFontMetrics metrics = m_table->fontMetrics();
        // The minimum is measured from the "Disable" text and the offset at which the delegate
        // draws it, so the column has room for that word even if no row shows it.
        TablePage::widenToContents(
            m_table, { 1 }, metrics.horizontalAdvance(tr("Disable")) + BoolTextDelegate::TextOffset + 8);
        TablePage::widenToContents(
            m_table, { BoolButtonDelegate::ButtonColumn }, BoolButtonDelegate::minimumCellWidth(metrics));
        ColumnFit::fillGivingWay(m_table, 0, kNameFloor);
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    emit doneLoading();
}

void YaBanViewWidget::onToggleClicked(const QModelIndex& index)
{
    if (!checkUser() || !checkConnected() || !dispatcher() || !index.isValid())
        return;
    // The index is the clicked button's cell, so name and state come from columns 0 and 1 of the
    // same row. A strap that is on yields true and is sent 1; one that is off is sent 2.
    const QString name = index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
    const bool state = index.sibling(index.row(), 1).data(Qt::DisplayRole).toBool();
    const uint entry = index.data(StatusGroupModel::IoaRole).toUInt();
    qDebug() << "Toggling Link" << entry << name << "status to" << (state ? "false" : "true");
    m_toggle->expect(ToggleStep, tr("the soft-strap switch"));
    // Double point: 1 switches off, 2 switches on.
    sendRequest(dispatcher()->yaBanToggleRequest(uchar(entry), state ? 1 : 2), "the soft-strap switch");
    emit loading(tr("Executing..."), ReplyWait::LoadingMs);
}

// Sorts an answer into one of three cases: late, after the wait had expired; awaited; or neither,
// which is ignored. The late case is tested first and shows no outcome box, because the user has
// already been told that no answer came.
void YaBanViewWidget::onYaBanToggleReady(uchar id, bool success)
{
    if (m_toggle->takeLate(ToggleStep)) {
        // The switch the user was told got no answer has come after all: the table shows the state
        // from before it, so read it again (unless the user is already reading it).
        qDebug() << "Late answer to the switch of LINK" << id << (success ? "(done)" : "(refused)");
        if (m_read->awaited() == AwaitedReply::None)
            followUpRead([this] { onUploadYaBan(); });
        return;
    }
    if (!m_toggle->take(ToggleStep))
        return;
    // The loading display disables the window, and with it a box shown inside: end it first; the
    // upload below shows its own.
    emit doneLoading();
    if (success) {
        emit updateStatusMessage(tr("LINK MODIFY OK"));
        qDebug() << "LINK:" << id << "toggled.";
        showOutcome(tr("LINKS"), true, tr("LINK MODIFY OK"));
    } else {
        emit updateStatusMessage(tr("Operation Failed"));
        qDebug() << "Failed to toggle LINK" << id;
        showOutcome(tr("LINKS"), false, tr("Operation Failed"));
    }
    // The table is read again after a refusal as well, so it shows what the device reports and not
    // what the click intended.
    followUpRead([this] { onUploadYaBan(); });
}

void YaBanViewWidget::onSaveYaBan()
{
    qDebug() << "Save LINKS";
    TableExportDialog::Options options;
    // Column 2 holds nothing but the button text "Operate". Column 1 holds a bool, for which the
    // export gets the same two words that the table's delegate was given.
    options.hiddenColumns = { 2 };
    options.boolColumn = 1;
    options.trueText = tr("Enable");
    options.falseText = tr("Disable");
    TableExportDialog::run(this, table(), m_tabWidget->tabText(m_tabWidget->currentIndex()), options);
}
