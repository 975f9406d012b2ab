#include "settings/settingviewwidget.h"

#include "device/devicetemplate.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "settings/controlwordeditor.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "widgets/autoclosedialog.h"
#include "widgets/columnfit.h"
#include "widgets/sidepanelarea.h"

#include <QDebug>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kNameColumnWidth = 200;

// The busy display of an upload; each reply of the chain is waited for on its own (replyWaitMs).
constexpr int kUploadDisplayMs = 20000;

QPushButton* makeButton(const QString& text, const char* icon, QWidget* parent)
{
    auto* button = new QPushButton(QIcon(QString::fromLatin1(icon)), text, parent);
    // 28 pixels at least, and never less than the label needs at the user's font.
    button->ensurePolished();
    button->setMinimumHeight(qMax(28, button->sizeHint().height()));
    return button;
}

QHBoxLayout* labelledRow(const QString& text, QWidget* field, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text, parent));
    row->addWidget(field, 1);
    return row;
}

QString elementAt(const QStringList& list, int i, const QString& fallback)
{
    return i < list.size() ? list.at(i) : fallback;
}

} // namespace

SettingViewWidget::SettingViewWidget(uchar groupId, bool idChangable, QWidget* parent)
    : DevicePage(parent)
    , groupId(groupId)
    , idChangable(idChangable)
{
    m_exchangeTimer = new QTimer(this);
    m_exchangeTimer->setSingleShot(true);
    connect(m_exchangeTimer, &QTimer::timeout, this, &SettingViewWidget::onExchangeTimeout);
    setupUI();
}

void SettingViewWidget::setupUI()
{
    auto* layout = new QHBoxLayout(this);
    table = new QTableView(this);
    layout->addWidget(table, 1);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SidePanelArea(panel, this));

    auto* operation = new QGroupBox(tr("Operation"), panel);
    auto* operationLayout = new QVBoxLayout(operation);
    activeGroupSpin = new QSpinBox(operation);
    activeGroupSpin->setRange(-1, 7);
    activeGroupSpin->setValue(-1);
    activeGroupSpin->setReadOnly(true);
    auto* uploadActive = makeButton(tr("Upload Active Group"), ":/icon/upload.png", operation);
    auto* switchActive = makeButton(tr("Switch Active Group"), ":/icon/swap.png", operation);
    if (idChangable) {
        operationLayout->addLayout(labelledRow(tr("Active Group:"), activeGroupSpin, operation));
        operationLayout->addWidget(uploadActive);
        operationLayout->addWidget(switchActive);
        auto* line = new QFrame(operation);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        operationLayout->addWidget(line);
    } else {
        activeGroupSpin->hide();
        uploadActive->hide();
        switchActive->hide();
    }
    groupSpin = new QSpinBox(operation);
    if (idChangable)
        groupSpin->setRange(0, 90);
    groupSpin->setValue(groupId);
    groupSpin->setReadOnly(!idChangable);
    operationLayout->addLayout(labelledRow(tr("Group:"), groupSpin, operation));
    auto* upload = makeButton(tr("Upload"), ":/icon/upload.png", operation);
    downloadButton = makeButton(tr("Download"), ":/icon/download.png", operation);
    saveButton = makeButton(tr("Save"), ":/icon/save.png", operation);
    openButton = makeButton(tr("Open"), ":/icon/open.png", operation);
    for (QPushButton* button : { upload, downloadButton, saveButton, openButton })
        operationLayout->addWidget(button);
    panelLayout->addWidget(operation);

    controlWordBox = new QGroupBox(tr("Control Word"), panel);
    auto* wordLayout = new QVBoxLayout(controlWordBox);
    biButton = makeButton(tr("BI Control Word"), ":/icon/word-bi.png", controlWordBox);
    boButton = makeButton(tr("BO Control Word"), ":/icon/word-bo.png", controlWordBox);
    ledButton = makeButton(tr("LED Control Word"), ":/icon/word-led.png", controlWordBox);
    funcButton = makeButton(tr("FUNC Control Word"), ":/icon/word-func.png", controlWordBox);
    commButton = makeButton(tr("COMM Control Word"), ":/icon/word-comm.png", controlWordBox);
    for (QPushButton* button : { biButton, boButton, ledButton, funcButton, commButton })
        wordLayout->addWidget(button);
    panelLayout->addWidget(controlWordBox);
    panelLayout->addStretch();
    updateControlWordButtons();

    downloadButton->setEnabled(false);
    saveButton->setEnabled(false);
    openButton->setEnabled(false);

    connect(groupSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) { groupId = uchar(value); });
    connect(uploadActive, &QPushButton::clicked, this, &SettingViewWidget::onUploadActiveSettingGroup);
    connect(switchActive, &QPushButton::clicked, this, &SettingViewWidget::onDownloadActiveSettingGroup);
    connect(upload, &QPushButton::clicked, this, &SettingViewWidget::onUpload);
    connect(downloadButton, &QPushButton::clicked, this, &SettingViewWidget::onDownload);
    connect(saveButton, &QPushButton::clicked, this, &SettingViewWidget::onSave);
    connect(openButton, &QPushButton::clicked, this, &SettingViewWidget::onOpen);
    connect(biButton, &QPushButton::clicked, this, &SettingViewWidget::onBI);
    connect(boButton, &QPushButton::clicked, this, &SettingViewWidget::onBO);
    connect(ledButton, &QPushButton::clicked, this, &SettingViewWidget::onLED);
    connect(funcButton, &QPushButton::clicked, this, &SettingViewWidget::onFUNC);
    connect(commButton, &QPushButton::clicked, this, &SettingViewWidget::onCOMM);

    model = new SettingsGroupModel(this);
    controlWords = new ControlWordEditor(model, this);
    table->setModel(model);
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = table->horizontalHeader();
    header->setMinimumSectionSize(100);
    const int widths[] = { kNameColumnWidth, 180, 180, 100, 100, 180 };
    for (int c = 0; c < 6; ++c)
        table->setColumnWidth(c, widths[c]);
    // One line per setting: a wrapped name or option would be cut by the row height.
    table->setWordWrap(false);
    ColumnFit::widenToContents(table, { 1, 2, 3, 4, 5 });
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setMinimumSectionSize(qMax(header->minimumSectionSize(), header->sectionSizeHint(0)));

    auto* delegate = new SettingItemDelegate(this);
    table->setItemDelegateForColumn(1, delegate);
    table->setItemDelegateForColumn(2, delegate);
    connect(delegate, &SettingItemDelegate::bitmaskButtonClicked, this, &SettingViewWidget::onClickNewValueAtRow);
}

void SettingViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    // A new link: whatever this view waited for will never come on it.
    endExchange();
    DevicePage::setConnection(manager, connectionId, dispatcher);
    controlWords->setConnection(manager, connectionId, dispatcher);
}

void SettingViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    const auto unique = Qt::UniqueConnection;
    if (idChangable) {
        connect(d, &IEC103MessageDispatcher::activeSettingGroupReady, this,
            &SettingViewWidget::onActiveSettingGroupReady, unique);
        connect(d, &IEC103MessageDispatcher::activeSettingGroupDownloadReady, this,
            &SettingViewWidget::onActiveSettingGroupDownloadReady, unique);
    }
    connect(d, &IEC103MessageDispatcher::settingGroupCheckReady, this, &SettingViewWidget::onSettingGroupCheckReady,
        unique);
    connect(d, &IEC103MessageDispatcher::settingNameReady, this, &SettingViewWidget::onSettingNameReady, unique);
    connect(d, &IEC103MessageDispatcher::settingValueReady, this, &SettingViewWidget::onSettingValueReady, unique);
    connect(d, &IEC103MessageDispatcher::settingUnitReady, this, &SettingViewWidget::onSettingUnitReady, unique);
    connect(
        d, &IEC103MessageDispatcher::settingPrecisionReady, this, &SettingViewWidget::onSettingPrecisionReady, unique);
    connect(d, &IEC103MessageDispatcher::settingRangeReady, this, &SettingViewWidget::onSettingRangeReady, unique);
    connect(d, &IEC103MessageDispatcher::settingDownloadCheckReady, this,
        &SettingViewWidget::onSettingDownloadCheckReady, unique);
    connect(
        d, &IEC103MessageDispatcher::settingDownloadReady, this, &SettingViewWidget::onSettingDownloadReady, unique);
}

void SettingViewWidget::setConnected(bool isConnected)
{
    connected = isConnected;
    endExchange();
    downloadButton->setEnabled(false);
    saveButton->setEnabled(false);
    openButton->setEnabled(false);
    clearTable();
    clearControlWordFlags();
}

bool SettingViewWidget::checkUser(const QString& password)
{
    return DevicePage::checkUser(password);
}

bool SettingViewWidget::checkUser()
{
    return DevicePage::checkUser();
}

void SettingViewWidget::clearTable()
{
    model->clear();
}

void SettingViewWidget::updateControlWordButtons()
{
    controlWordBox->setVisible(hasBI || hasBO || hasLED || hasFUNC || hasCOMM);
    biButton->setVisible(hasBI);
    boButton->setVisible(hasBO);
    ledButton->setVisible(hasLED);
    funcButton->setVisible(hasFUNC);
    commButton->setVisible(hasCOMM);
}

void SettingViewWidget::clearControlWordFlags()
{
    hasBI = hasBO = hasLED = hasFUNC = hasCOMM = false;
    updateControlWordButtons();
}

void SettingViewWidget::showBox(const QString& title, const QString& text, const char* icon, int seconds)
{
    AutoCloseDialog box(title, text, QIcon(QString::fromLatin1(icon)), seconds, QString(), QString(), this);
    box.exec();
}

// --- Exchange bookkeeping ---------------------------------------------------------------------------

int SettingViewWidget::replyWaitMs() const
{
    return qMax(1, int(ReplyWait::ms() * m_timeoutScale));
}

void SettingViewWidget::beginExchange(Exchange exchange)
{
    m_exchange = exchange;
    m_exchangeTimer->start(replyWaitMs());
}

void SettingViewWidget::advanceExchange(Exchange next)
{
    // Each reply of the chain gets the whole wait.
    m_exchange = next;
    m_exchangeTimer->start(replyWaitMs());
}

QString SettingViewWidget::stepName(Exchange step)
{
    switch (step) {
    case Exchange::UploadGroupCheck:
    case Exchange::DownloadGroupCheck:
        return tr("the setting group selection");
    case Exchange::UploadNames:
        return tr("the setting names read");
    case Exchange::UploadUnits:
        return tr("the setting units read");
    case Exchange::UploadPrecisions:
        return tr("the setting precisions read");
    case Exchange::UploadRanges:
        return tr("the setting ranges read");
    case Exchange::UploadValues:
        return tr("the setting values read");
    case Exchange::DownloadCheck:
        return tr("the setting check");
    case Exchange::DownloadExecute:
        return tr("the setting execute");
    case Exchange::ActiveGroupRead:
        return tr("the active group read");
    case Exchange::ActiveGroupSwitch:
        return tr("the active group switch");
    case Exchange::Idle:
        break;
    }
    return QString();
}

void SettingViewWidget::endExchange()
{
    m_exchange = Exchange::Idle;
    m_exchangeTimer->stop();
}

void SettingViewWidget::onExchangeTimeout()
{
    if (m_exchange == Exchange::Idle)
        return;
    const Exchange step = m_exchange;
    qWarning() << "Setting exchange of group" << int(groupId) << "timed out waiting in step" << int(step);
    endExchange();
    const int seconds = qMax(1, (replyWaitMs() + 500) / 1000);
    QString outcome;
    switch (step) {
    case Exchange::UploadGroupCheck:
    case Exchange::UploadNames:
    case Exchange::UploadUnits:
    case Exchange::UploadPrecisions:
    case Exchange::UploadRanges:
    case Exchange::UploadValues:
        // Half a table would look like the whole group: nothing of it stays.
        model->clear();
        clearControlWordFlags();
        group = SettingsGroup();
        groupEntries.clear();
        downloadButton->setEnabled(false);
        saveButton->setEnabled(false);
        outcome = tr("The settings were not read; the table stays empty.");
        break;
    case Exchange::DownloadGroupCheck:
    case Exchange::DownloadCheck:
        outcome = tr("Nothing was written; the edits stay in the table for another attempt.");
        break;
    case Exchange::DownloadExecute:
        outcome = tr("The device may have taken the settings: upload them to see what it holds.");
        break;
    case Exchange::ActiveGroupRead:
        outcome = tr("The active group was not read.");
        break;
    case Exchange::ActiveGroupSwitch:
        outcome = tr("The device may have switched the group: upload the active group to see which it uses.");
        break;
    case Exchange::Idle:
        break;
    }
    showNoAnswer(stepName(step), seconds, outcome);
}

bool SettingViewWidget::sendInExchange(const QByteArray& request, const char* what)
{
    if (sendRequest(request, what))
        return true;
    // Nothing that could answer went out: end the wait now rather than at the timeout.
    qWarning() << "Setting exchange of group" << int(groupId) << "stopped:" << what << "was not sent.";
    endExchange();
    emit doneLoading();
    return false;
}

bool SettingViewWidget::expects(Exchange step, uchar replyGroup) const
{
    return m_exchange == step && replyGroup == groupId;
}

// --- Upload chain -----------------------------------------------------------------------------------

void SettingViewWidget::onUpload()
{
    qDebug() << "Upload setting from device.";
    if (!checkConnected())
        return;
    const uchar g = groupId;
    model->clear();
    clearControlWordFlags();
    group = SettingsGroup();
    groupEntries.clear();
    emit progressLoading(tr("Uploading..."), kUploadDisplayMs);
    beginExchange(Exchange::UploadGroupCheck);
    sendInExchange(dispatcher() ? dispatcher()->settingGroupCheckRequest(g) : QByteArray(), "settingGroupCheckRequest");
}

bool SettingViewWidget::entryOf(const QStringList& indexes, int i, uint* entry)
{
    if (i >= indexes.size())
        return false;
    bool ok = false;
    const uint e = indexes.at(i).trimmed().toUInt(&ok);
    if (ok)
        *entry = e;
    return ok;
}

int SettingViewWidget::rowOfEntry(QList<Setting>& settings, uint entry, const Setting& fresh)
{
    // Replies list the entries in the names reply's order: look there first.
    const int guess = m_nextRowGuess;
    if (guess >= 0 && guess < groupEntries.size() && groupEntries.at(guess) == entry) {
        m_nextRowGuess = guess + 1;
        return guess;
    }
    const int row = groupEntries.indexOf(entry);
    if (row >= 0) {
        m_nextRowGuess = row + 1;
        return row;
    }
    // An entry the names reply did not list: a row of its own with an empty description.
    settings.append(fresh);
    groupEntries.append(entry);
    return groupEntries.size() - 1;
}

void SettingViewWidget::onSettingNameReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(Exchange::UploadNames, g))
        return;
    advanceExchange(Exchange::UploadUnits);
    if (!sendInExchange(dispatcher()->settingUnitRequest(groupId), "settingUnitRequest"))
        return;

    group = SettingsGroup();
    groupEntries.clear();
    for (int i = 0; i < values.size(); ++i) {
        Setting s;
        s.setDescription(values.at(i));
        uint entry = uint(i + 1);
        entryOf(indexes, i, &entry);
        group.addSetting(s);
        groupEntries.append(entry);
    }
    emit progressChange(20);
}

// Ranges, units and precisions are joined to the rows by entry number, so that an item the
// dispatcher had to leave out (a malformed range) drops only itself instead of moving the rest.
void SettingViewWidget::onSettingUnitReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(Exchange::UploadUnits, g))
        return;
    advanceExchange(Exchange::UploadPrecisions);
    if (!sendInExchange(dispatcher()->settingPrecisionRequest(groupId), "settingPrecisionRequest"))
        return;

    QList<Setting> settings = group.settings();
    for (Setting& s : settings)
        s.setUnit(QString());
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        const int row = rowOfEntry(settings, entry, Setting());
        settings[row].setUnit(values.at(i));
    }
    group.setSettings(settings);
    for (const Setting& s : qAsConst(settings)) {
        const QString unit = s.unit();
        hasBI |= unit == QLatin1String("BI");
        hasBO |= unit == QLatin1String("BO");
        hasLED |= unit == QLatin1String("LED");
        hasFUNC |= unit == QLatin1String("FUNC");
        hasCOMM |= unit == QLatin1String("COMM");
    }
    emit progressChange(40);
}

void SettingViewWidget::onSettingPrecisionReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(Exchange::UploadPrecisions, g))
        return;
    advanceExchange(Exchange::UploadRanges);
    if (!sendInExchange(dispatcher()->settingRangeRequest(groupId), "settingRangeRequest"))
        return;

    QList<Setting> settings = group.settings();
    for (Setting& s : settings)
        s.setStep(0);
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        // "width, decimals": the second part is the number of decimals.
        const QStringList parts = values.at(i).split(QLatin1Char(','));
        double step = 0;
        if (parts.size() == 2) {
            bool ok = false;
            const uint decimals = parts.at(1).trimmed().toUInt(&ok);
            step = ok ? decimals : 0;
        }
        Setting fresh;
        fresh.setStep(0);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setStep(step);
    }
    group.setSettings(settings);
    emit progressChange(60);
}

void SettingViewWidget::onSettingRangeReady(
    uchar g, const QStringList& indexes, const QStringList& mins, const QStringList& maxs)
{
    if (!expects(Exchange::UploadRanges, g))
        return;
    advanceExchange(Exchange::UploadValues);
    if (!sendInExchange(dispatcher()->settingValueRequest(groupId), "settingValueRequest"))
        return;

    QList<Setting> settings = group.settings();
    for (Setting& s : settings) {
        s.setMinimum(0);
        s.setMaximum(99999999);
    }
    m_nextRowGuess = 0;
    const int n = qMax(mins.size(), maxs.size());
    for (int i = 0; i < n; ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        Setting fresh;
        fresh.setStep(1);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setMinimum(elementAt(mins, i, QStringLiteral("0")).trimmed().toDouble());
        settings[row].setMaximum(elementAt(maxs, i, QStringLiteral("99999999")).trimmed().toDouble());
    }
    group.setSettings(settings);
    emit progressChange(80);
}

void SettingViewWidget::onSettingValueReady(uchar g, const QStringList& indexes, const QStringList& values, uchar width)
{
    if (!expects(Exchange::UploadValues, g))
        return;
    endExchange();

    QList<Setting> settings = group.settings();
    for (Setting& s : settings)
        s.setValue(0);
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        Setting fresh;
        fresh.setStep(1);
        fresh.setMinimum(1);
        fresh.setMaximum(1);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setValue(values.at(i).trimmed().toDouble());
    }
    widthForUInt = width;

    for (int row = 0; row < settings.size(); ++row) {
        Setting& s = settings[row];
        s.setIoa(groupEntries.at(row));
        const double step = s.step();
        Setting::SettingType type = (step != 0 || std::isnan(step)) ? Setting::Float : Setting::Integer;
        const QString unit = s.unit();
        if (unit.startsWith(QLatin1String("NF")))
            type = Setting::EnumType;
        bool bitmask = G_controlWordKeyList.contains(unit);
        for (const QString& key : qAsConst(G_controlWordKeyListExtended))
            bitmask |= !key.isEmpty() && unit.startsWith(key);
        if (bitmask)
            type = Setting::Bitmask;
        s.setType(type);
    }
    group.setSettings(settings);
    group.setGroupId(groupId);
    group.setIdChangable(idChangable);

    model->setControlWordKeyListExtended(G_controlWordKeyListExtended);
    model->setSettingsGroup(group);
    emit progressChange(100);
    emit doneLoading();
    updateControlWordButtons();
    showBox(tr("Upload"), tr("Upload successful"), ":/icon/success.png", 3);
    downloadButton->setEnabled(true);
    saveButton->setEnabled(true);
    openButton->setEnabled(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // In a narrow view (a long translation of the button panel, a large font) the stretched name column
    // may have shrunk to its minimum; the names are what the engineer reads, so the table scrolls instead.
    ColumnFit::widenToContents(table, { 0, 1, 2, 3, 4, 5 }, 0);
    if (table->columnWidth(0) < kNameColumnWidth)
        table->setColumnWidth(0, kNameColumnWidth);
}

void SettingViewWidget::onSettingGroupCheckReady(uchar g)
{
    if (expects(Exchange::UploadGroupCheck, g)) {
        advanceExchange(Exchange::UploadNames);
        sendInExchange(dispatcher()->settingNameRequest(groupId), "settingNameRequest");
        return;
    }
    if (expects(Exchange::DownloadGroupCheck, g)) {
        const QByteArray frame = buildSettingWriteFrame(true);
        if (frame.isEmpty()) {
            endExchange();
            emit doneLoading();
            showBox(tr("Error"), settingWriteProblem(), ":/icon/failure.png", 10);
            return;
        }
        advanceExchange(Exchange::DownloadCheck);
        sendInExchange(frame, "setting check frame");
    }
}
