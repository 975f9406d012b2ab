/*
 * Polls and shows the binary-input states, and reads, edits and writes back the names the device
 * gives those inputs. A timer asks for the states and the reply refills the state table, with
 * names looked up in the global G_digitalList. A name transfer is a chain in which each reply slot
 * sends the next request: an upload writes the language, reads the names, then reads the
 * descriptions into G_digitalList; a download writes the language, then the names as check and as
 * execute, and ends with a fresh upload. The step held in m_nameTransfer decides whether a reply
 * moves the chain on, so expect must come before the matching send.
 */
#include "views/biviewwidget.h"

#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/languages.h"
#include "protocol/replywait.h"
#include "views/booltextdelegate.h"
#include "views/descrenamemodel.h"
#include "views/statusgroupmodel.h"
#include "views/tablepage.h"
#include "widgets/autoclosedialog.h"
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

BIViewWidget::BIViewWidget(QWidget* parent)
    : PollingPage(false, parent)
    , m_statusModel(new StatusGroupModel(this))
    , m_nameModel(new DescRenameModel(this))
    , m_updateTimer(new QTimer(this))
    , m_nameTransfer(new AwaitedReply(this))
    , m_descriptions(new AwaitedReply(this))
{
    // The layout stays empty until buildTabs fetches it through layout() and adds the tabs.
    new QVBoxLayout(this);
    connect(m_updateTimer, &QTimer::timeout, this, &BIViewWidget::onUpdateData);
    // The timer runs for the page's whole life; onUpdateData decides on each tick whether a
    // request goes out, so connecting or switching tabs needs no restart.
    m_updateTimer->start(ReplyWait::ms(UpdateInterval));
    m_statusModel->setShowAction(false);
    // A lost reply means different things by step: a read left nothing behind, while a write may
    // have reached the device although its answer did not come back.
    connect(m_nameTransfer, &AwaitedReply::expired, this, [this](int step, const QString& what, int seconds) {
        const bool upload = step == UploadLanguage || step == UploadNames;
        showNoAnswer(what, seconds,
            upload ? tr("The names were not read; the table stays empty.")
                   : tr("The device may not have taken the new names: upload them to see what it holds."));
    });
    // This wait is separate from m_nameTransfer because the upload has already been reported as
    // successful when the descriptions are asked for; its expiry leaves the uploaded names in
    // place.
    connect(m_descriptions, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(what, seconds, tr("The binary-input states keep the names they had."));
    });
}

QTabWidget* BIViewWidget::buildTabs()
{
    // Runs once, through m_tabWidget; until then m_statusTable and m_nameTable are null, which is
    // why nameTable() asks for the tabs first.
    auto* tabs = new QTabWidget(this);
    layout()->addWidget(tabs);
    m_statusTable = new QTableView;
    m_nameTable = new QTableView;

    auto* save = new QPushButton(QIcon(QStringLiteral(":/icon/save.png")), tr("Save"));
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, &BIViewWidget::onSaveYaoXin);
    QWidget* statusPage = TablePage::build(m_statusTable, { save }, tr("Operation"));
    tabs->addTab(statusPage, QIcon(QStringLiteral(":/icon/list.png")), tr("BI DISPLAY"));

    auto* upload = new QPushButton(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    upload->setObjectName(QStringLiteral("uploadButton"));
    connect(upload, &QPushButton::clicked, this, &BIViewWidget::onUploadKaiRuName);
    auto* download = new QPushButton(QIcon(QStringLiteral(":/icon/download.png")), tr("Download"));
    download->setObjectName(QStringLiteral("downloadButton"));
    connect(download, &QPushButton::clicked, this, &BIViewWidget::onDownloadKaiRuName);
    QWidget* namePage = TablePage::build(m_nameTable, { upload, download }, tr("Operation"));
    tabs->addTab(namePage, QIcon(QStringLiteral(":/icon/rename.png")), tr("BI NAME"));

    for (QTableView* table : { m_statusTable, m_nameTable })
        TablePage::setUpTable(table);
    // The "New Name" cell the user moves to opens its editor at once.
    m_nameTable->setEditTriggers(m_nameTable->editTriggers() | QAbstractItemView::CurrentChanged);

    // Column 1 holds the state: a true one is drawn as "1" with a warning icon, a false one as "0"
    // without an icon. onSaveYaoXin hands the same column and texts to the export.
    m_statusTable->setItemDelegateForColumn(1,
        new BoolTextDelegate(
            QStringLiteral("1"), QStringLiteral("0"), QIcon(QStringLiteral(":/icon/warning2.png")), QIcon(), this));
    m_statusTable->setModel(m_statusModel);
    m_nameTable->setModel(m_nameModel);
    // The columns share the table's width; a state is read whole, names are elided where they are
    // longer than their share.
    ColumnFit::keepStretchedWhole(m_statusTable, { 1 });
    ColumnFit::keepStretchedWhole(m_nameTable, {});
    QTableView* statusTable = m_statusTable;
    TablePage::placePanel(
        statusPage, statusTable, [statusTable] { return ColumnFit::stretchedWidthNeeded(statusTable); });
    QTableView* nameTable = m_nameTable;
    TablePage::placePanel(namePage, nameTable, [nameTable] { return ColumnFit::stretchedWidthNeeded(nameTable); });
    // Qt does not show a child that is added to a parent already visible, and that is the case
    // when showEvent triggers the build, so the tabs are shown explicitly.
    if (isVisible())
        tabs->show();
    return tabs;
}

void BIViewWidget::showEvent(QShowEvent* event)
{
    // Called for its side effect: the tabs must exist before the base class handles the show.
    m_tabWidget.get();
    DevicePage::showEvent(event);
}

void BIViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    // Waits begun on an earlier dispatcher are dropped, so a reply from the new one cannot
    // continue an old transfer.
    m_nameTransfer->reset();
    m_descriptions->reset();
    // Qt::UniqueConnection keeps a repeated call with the same dispatcher from connecting twice;
    // otherwise each reply would run its slot twice.
    connect(
        d, &IEC103MessageDispatcher::yaoXinValuesReady, this, &BIViewWidget::onYaoXinValueReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::deviceLanguageReady, this, &BIViewWidget::onDeviceLanguageReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::deviceKaiRuNameReady, this, &BIViewWidget::onDeviceKaiRuNameReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::deviceKaiRuNameDownloadCheckReady, this,
        &BIViewWidget::onDeviceKaiRuNameDownloadCheckReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::deviceKaiRuNameDownloadReady, this,
        &BIViewWidget::onDeviceKaiRuNameDownloadReady, Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::yaoXinNameReady, this, &BIViewWidget::onYaoXinNameReady, Qt::UniqueConnection);
}

void BIViewWidget::linkChanged(LinkState state)
{
    setConnected(state == LinkState::Connected);
}

void BIViewWidget::setConnected(bool isConnected)
{
    // The flag alone pauses and resumes polling. Both waits end here too, so a transfer cut off by
    // a link change is not continued on the next link.
    connected = isConnected;
    m_nameTransfer->reset();
    m_descriptions->reset();
    clearAllTable();
}

void BIViewWidget::clearAllTable()
{
    m_statusModel->clear();
    m_nameModel->clear();
}

void BIViewWidget::onUpdateData()
{
    // The flags are tested before the tabs are touched, so a tick on an unconnected or paused page
    // does not get as far as asking for them.
    if (!connected || !pollingEnabled || m_tabWidget->currentIndex() != DisplayTab || !dispatcher())
        return;
    qDebug() << "Uploading BI data...";
    sendRequest(dispatcher()->generalInterrogationRequest(), "the general interrogation");
}

void BIViewWidget::onYaoXinValueReady(const QStringList& indexes, const QStringList& values)
{
    // A reply with fewer states than shown (a spontaneous report of one input, or measured values
    // only) would shrink the table: the next interrogation brings them all.
    if (values.size() < m_statusModel->rowCount())
        return;
    QList<Status> rows;
    const QDateTime now = QDateTime::currentDateTime();
    // The shorter list limits the rows: with 40 entries in G_digitalList and 64 values, the first
    // 40 values are shown.
    const int count = qMin(G_digitalList.size(), values.size());
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Entry numbers count from 1, so entry 3 takes the name at position 2. A missing or
        // non-numeric index becomes 0 and gives a row with an empty name. Rows keep the order of
        // the reply, not that of the entries.
        const int entry = indexes.value(i).toInt();
        const QString name = entry >= 1 && entry <= G_digitalList.size() ? G_digitalList.at(entry - 1).name : QString();
        // A negative entry is raised to 0 first, as the conversion to uint would turn it into a
        // huge number.
        rows.append(Status(name, StatusGroupModel::stateFromText(values.at(i)), uint(qMax(0, entry)), now));
    }
    m_statusModel->setStatusGroup(StatusGroup(QString(), rows));
}

void BIViewWidget::onSaveYaoXin()
{
    qDebug() << "Save BI DISPLAY";
    TableExportDialog::Options options;
    options.boolColumn = 1;
    options.trueText = QStringLiteral("1");
    options.falseText = QStringLiteral("0");
    QTabWidget* tabs = m_tabWidget.get();
    TableExportDialog::run(this, m_statusTable, tabs->tabText(tabs->currentIndex()), options);
}

int BIViewWidget::nameFieldBytes()
{
    // Names are encoded in GB2312, where a Latin letter takes one byte and a Cyrillic one two: ten
    // Cyrillic letters need the 20 bytes, ten Latin ones fit in 10.
    return languageName(deviceLanguage()) == QLatin1String("English") ? 10 : 20;
}

// Returns true when the action must stop; the message box has been closed by then, since exec
// blocks.
bool BIViewWidget::refuseChineseDevice()
{
    qDebug() << "The Device is using Language:" << languageName(deviceLanguage());
    if (deviceLanguage() != Languages::Chinese)
        return false;
    AutoCloseDialog box(tr("Error"), tr("Unable to modify BI name when the device language is set to Chinese."),
        QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
    box.exec();
    return true;
}

void BIViewWidget::onUploadKaiRuName()
{
    // The checks come before the table is cleared, so a refused upload leaves the names and edits
    // as they are.
    if (refuseChineseDevice() || !checkConnected() || !dispatcher())
        return;
    m_nameModel->clear();
    // The wait is set before the request is sent, so that the reply finds its step already
    // awaited. The names themselves are asked for in onDeviceLanguageReady.
    m_nameTransfer->expect(UploadLanguage, tr("the device language write"));
    sendRequest(dispatcher()->deviceLanguageRequest(languageName(deviceLanguage())), "the device language write");
    emit loading(tr("Uploading..."), ReplyWait::LoadingMs);
}

void BIViewWidget::onDownloadKaiRuName()
{
    if (refuseChineseDevice())
        return;
    auto refuse = [this](const QString& text) {
        AutoCloseDialog box(
            tr("Download"), text, QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
        box.exec();
    };
    bool tooLong = false;
    // An empty model passes this check, since there is no name to fail it; the row count is
    // therefore tested separately below.
    if (!m_nameModel->validateNewNames(&tooLong, nameFieldBytes())) {
        refuse(tooLong
                ? tr("Failed to change BI name.\nThe new name exceeds 10 characters.\nPlease try again.")
                : tr("Failed to change BI name.\nThe new name contains unsupported characters.\nPlease try again."));
        return;
    }
    // Nothing goes out, not even the language write, when there is no name to write.
    if (m_nameModel->rowCount() == 0) {
        refuse(tr("There are no names to download.\nUpload the names first."));
        return;
    }
    // buildNameWriteAsdu returns an empty array above this limit, so the user is told here, before
    // anything is sent.
    if (m_nameModel->rowCount() > MaxNames) {
        refuse(tr("Failed to change BI name.\nThe device takes at most 255 names in one write."));
        return;
    }
    // The operation code is asked for last, once the names are known to be writable, so nobody
    // enters it for a write that would be refused anyway.
    if (!checkUser() || !checkConnected() || !dispatcher())
        return;
    // An upload starts with the same language write; only the step set here makes its reply lead
    // to a name write instead of a read.
    m_nameTransfer->expect(DownloadLanguage, tr("the device language write"));
    sendRequest(dispatcher()->deviceLanguageRequest(languageName(deviceLanguage())), "the device language write");
    emit loading(tr("Downloading..."), ReplyWait::LoadingMs);
}

// Both transfers get this one signal. The take that succeeds ends the language wait and the branch
// opens the next one; when neither step is awaited, the reply is ignored.
void BIViewWidget::onDeviceLanguageReady()
{
    if (!dispatcher())
        return;
    if (m_nameTransfer->take(UploadLanguage)) {
        m_nameTransfer->expect(UploadNames, tr("the binary-input names read"));
        sendRequest(dispatcher()->deviceKaiRuNameRequest(), "the binary-input names read");
    } else if (m_nameTransfer->take(DownloadLanguage)) {
        m_nameTransfer->expect(DownloadCheck, tr("the binary-input names write (check)"));
        sendRequest(buildNameWriteAsdu(true), "the binary-input names write (check)");
    }
}

void BIViewWidget::onDeviceKaiRuNameReady(const QStringList&, const QStringList& names)
{
    // The names are used in the order they come; their indexes are ignored.
    if (!m_nameTransfer->take(UploadNames) || !dispatcher())
        return;
    m_nameModel->setNames(names);
    // The user sees the upload finish now, while the descriptions are still on their way; they
    // only update the names in the state table.
    m_descriptions->expect(DescriptionNames, tr("the binary-input descriptions read"));
    sendRequest(dispatcher()->yaoXinNameRequest(), "the binary-input descriptions read");
    emit doneLoading();
    showOutcome(tr("Upload"), true, tr("Upload successful"));
}

void BIViewWidget::onYaoXinNameReady(const QStringList& names)
{
    // The descriptions this page asked for after a name upload: the state table takes the device's
    // names from its next refresh on.
    if (!m_descriptions->take(DescriptionNames))
        return;
    qDebug() << "Replace local digital names with uploaded names:" << names;
    QList<Digital> digitals;
    digitals.reserve(names.size());
    for (const QString& name : names)
        digitals.append(Digital { name });
    // The whole list is replaced, not merged. Its new length also becomes the upper limit for the
    // rows onYaoXinValueReady builds.
    G_digitalList = digitals;
}

void BIViewWidget::onDeviceKaiRuNameDownloadCheckReady()
{
    if (!m_nameTransfer->take(DownloadCheck) || !dispatcher())
        return;
    // Only an awaited check confirmation gets here, so the executing write never goes out without
    // one. It is built again from the names in the model, this time with check off.
    m_nameTransfer->expect(DownloadExecute, tr("the binary-input names write (execute)"));
    sendRequest(buildNameWriteAsdu(false), "the binary-input names write (execute)");
}

// During the execute step either result ends the transfer. During the check step only a failure
// does: a success then leaves the wait untouched, because the second take is not reached.
void BIViewWidget::onDeviceKaiRuNameDownloadReady(bool success)
{
    // A refused check write is answered like a refused execution.
    if (!m_nameTransfer->take(DownloadExecute) && !(!success && m_nameTransfer->take(DownloadCheck)))
        return;
    emit doneLoading();
    if (success)
        showOutcome(tr("Download"), true, tr("Download successful"));
    else
        showOutcome(tr("Download"), false, tr("Download failed"));
    // Runs after success and failure alike, since the device's own names are what the table should
    // show. The upload clears the typed names first.
    followUpRead([this] { onUploadKaiRuName(); });
}

QByteArray BIViewWidget::buildNameWriteAsdu(bool check) const
{
    const QStringList names = m_nameModel->newNames();
    // An empty result stands for no names, too many names or no dispatcher.
    if (names.isEmpty() || names.size() > MaxNames || !dispatcher())
        return QByteArray();
    const int field = nameFieldBytes();
    QList<QByteArray> fields;
    fields.reserve(names.size());
    for (const QString& name : names) {
        // Blanks fill the field after the name's whole characters.
        QByteArray data = DescRenameModel::encodedName(name, field);
        // The count cannot be negative, as encodedName has already cut the name to the field. A
        // four-letter Cyrillic name takes 8 bytes of a 20-byte field and gets 12 blanks.
        data.append(QByteArray(field - data.size(), ' '));
        fields.append(data);
    }
    return dispatcher()->kaiRuNameWriteRequest(fields, check);
}
