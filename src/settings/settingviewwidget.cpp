#include "settings/settingviewwidget.h"

#include "device/devicetemplate.h"
#include "protocol/iec103messagedispatcher.h"
#include "settings/controlwordeditor.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "widgets/autoclosedialog.h"
#include "widgets/columnfit.h"
#include "widgets/edgeelidingdelegate.h"
#include "widgets/flowlayout.h"
#include "widgets/sidepanelarea.h"
#include "widgets/sidepanelplacement.h"
#include "widgets/wrapbutton.h"

#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 200;

// The busy display of an upload; each reply of the chain is waited for on its own (the common reply wait).
constexpr int kUploadDisplayMs = 20000;

QPushButton* makeButton(const QString& text, const char* icon, QWidget* parent)
{
    // A long label wraps rather than widening the panel beyond the table's share of the page.
    auto* button = new WrapButton(QIcon(QString::fromLatin1(icon)), text, parent);
    // 28 pixels at least, and never less than the label needs at the user's font.
    button->ensurePolished();
    button->setMinimumHeight(qMax(28, button->sizeHint().height()));
    return button;
}

QLayout* labelledRow(const QString& text, QWidget* field, QWidget* parent)
{
    // Beside its label, or below it where the panel is narrower than both (a long translation at a
    // large font).
    auto* row = new QFormLayout;
    row->setRowWrapPolicy(QFormLayout::WrapLongRows);
    row->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addRow(new QLabel(text, parent), field);
    return row;
}

} // namespace

SettingViewWidget::SettingViewWidget(uchar groupId, bool idChangable, QWidget* parent)
    : DevicePage(parent)
    , groupId(groupId)
    , idChangable(idChangable)
{
    m_exchange = new SettingExchange(
        idChangable, [this](const QByteArray& request, const char* what) { return sendRequest(request, what); },
        [this](bool check) { return buildSettingWriteFrame(check); }, this);
    connect(m_exchange, &SettingExchange::progress, this, &SettingViewWidget::progressChange);
    connect(m_exchange, &SettingExchange::uploaded, this, &SettingViewWidget::onUploaded);
    connect(m_exchange, &SettingExchange::writeRefused, this, &SettingViewWidget::onWriteRefused);
    connect(m_exchange, &SettingExchange::downloaded, this, &SettingViewWidget::onDownloaded);
    connect(m_exchange, &SettingExchange::activeGroupRead, this, &SettingViewWidget::onActiveGroupRead);
    connect(m_exchange, &SettingExchange::activeGroupSwitched, this, &SettingViewWidget::onActiveGroupSwitched);
    connect(m_exchange, &SettingExchange::stopped, this, &SettingViewWidget::doneLoading);
    connect(m_exchange, &SettingExchange::noAnswer, this, &SettingViewWidget::onNoAnswer);
    setupUI();
}

void SettingViewWidget::setupUI()
{
    auto* layout = new QHBoxLayout(this);
    table = new QTableView(this);
    layout->addWidget(table, 1);

    // Beside the table, the groups stand one below the other with a button on each row; below it
    // (a page too narrow for both), side by side with their buttons in rows.
    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* panelArea = new SidePanelArea(panel, this);
    layout->addWidget(panelArea);

    auto* operation = new QGroupBox(tr("Operation"), panel);
    auto* operationLayout = new FlowLayout(operation);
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
        operationLayout->addSeparator(line);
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
    auto* wordLayout = new FlowLayout(controlWordBox);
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

    connect(groupSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        // The edit in progress belongs to the group the table shows: taken first, or the switch waits.
        if (!commitOpenEdit()) {
            const QSignalBlocker blocker(groupSpin);
            groupSpin->setValue(groupId);
            return;
        }
        groupId = uchar(value);
    });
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

    // Numbers scrolled half out of view are elided, never shown as their first digits.
    table->setItemDelegate(new EdgeElidingDelegate(table));
    delegate = new SettingItemDelegate(this);
    table->setItemDelegateForColumn(1, delegate);
    table->setItemDelegateForColumn(2, delegate);
    connect(delegate, &SettingItemDelegate::bitmaskButtonClicked, this, &SettingViewWidget::onClickNewValueAtRow);

    placement = new SidePanelPlacement(layout, table, panelArea, [this] { return tableWidthNeeded(); });
    connect(header, &QHeaderView::sectionResized, placement, [this](int logical, int, int) {
        if (logical == SettingsGroupModel::ValueColumn || logical == SettingsGroupModel::NewValueColumn)
            placement->update();
    });
    // More rows take wider row numbers.
    connect(table->verticalHeader(), &QHeaderView::geometriesChanged, placement, &SidePanelPlacement::update);
}

int SettingViewWidget::tableWidthNeeded() const
{
    // Name (at the least its header asks, elided below what it shows), Value and New Value whole,
    // with the frame, the row numbers and the scroll bar beside them.
    const QHeaderView* header = table->horizontalHeader();
    int width = header->sectionSizeHint(SettingsGroupModel::NameColumn)
        + header->sectionSize(SettingsGroupModel::ValueColumn)
        + header->sectionSize(SettingsGroupModel::NewValueColumn);
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    return width + 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
}

bool SettingViewWidget::commitOpenEdit()
{
    return delegate->commitOpenEditor(table);
}

bool SettingViewWidget::openEditHoldsValue() const
{
    const QWidget* editor = SettingItemDelegate::openEditor(table);
    return !editor || SettingItemDelegate::holdsValue(editor);
}

void SettingViewWidget::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    // A new link: whatever this view waited for will never come on it.
    m_exchange->end();
    DevicePage::setConnection(manager, connectionId, dispatcher);
    controlWords->setConnection(manager, connectionId, dispatcher);
}

void SettingViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    m_exchange->setDispatcher(d);
}

void SettingViewWidget::setConnected(bool isConnected)
{
    connected = isConnected;
    m_exchange->end();
    // The table a workbook's values were meant for is emptied below.
    cancelOpen();
    // What the device held before the link changed (a restart may have changed it) is read anew.
    activeGroupSpin->setValue(-1);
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

// --- What the exchange reports ---------------------------------------------------------------------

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

void SettingViewWidget::onNoAnswer(Exchange step, int seconds)
{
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

// --- Upload chain -----------------------------------------------------------------------------------

void SettingViewWidget::onUpload()
{
    qDebug() << "Upload setting from device.";
    if (!checkConnected())
        return;
    if (!mayDiscardEdits())
        return;
    startUpload();
}

bool SettingViewWidget::mayDiscardEdits()
{
    // The value being typed is an edit as well: taken into the table where it reads, so that keeping
    // the edits keeps it there too.
    int unfinished = 0;
    if (SettingItemDelegate::openEditor(table)) {
        if (openEditHoldsValue())
            commitOpenEdit();
        else
            unfinished = 1;
    }
    const int count = model->pendingEditCount() + unfinished;
    if (count == 0)
        return true;
    const QString text = count == 1
        ? tr("1 changed value has not been downloaded. Discard it and upload the settings from the device?")
        : tr("%1 changed values have not been downloaded. Discard them and upload the settings from the device?")
              .arg(count);
    // Closed without an answer (Escape, the title bar), the box keeps them.
    AutoCloseDialog box(
        tr("Upload"), text, QIcon(QStringLiteral(":/icon/question.png")), 0, tr("Discard"), tr("Keep"), this);
    if (box.exec() == QDialog::Accepted)
        return true;
    qDebug() << "Upload cancelled: the table keeps" << count << "edits not downloaded.";
    if (QWidget* editor = SettingItemDelegate::openEditor(table))
        editor->setFocus();
    return false;
}

void SettingViewWidget::startUpload()
{
    const uchar g = groupId;
    model->clear();
    clearControlWordFlags();
    group = SettingsGroup();
    emit progressLoading(tr("Uploading..."), kUploadDisplayMs);
    m_exchange->upload(g);
}

void SettingViewWidget::onUploaded(const SettingsGroup& uploaded, uchar width)
{
    widthForUInt = width;
    group = uploaded;
    group.setIdChangable(idChangable);
    const QList<Setting> settings = group.settings();
    for (const Setting& s : settings) {
        const QString unit = s.unit();
        hasBI |= unit == QLatin1String("BI");
        hasBO |= unit == QLatin1String("BO");
        hasLED |= unit == QLatin1String("LED");
        hasFUNC |= unit == QLatin1String("FUNC");
        hasCOMM |= unit == QLatin1String("COMM");
    }

    model->setControlWordKeyListExtended(G_controlWordKeyListExtended);
    model->setSettingsGroup(group);
    emit progressChange(100);
    emit doneLoading();
    updateControlWordButtons();
    showBox(tr("Upload"), tr("Upload successful"), ":/icon/success.png", 3);
    downloadButton->setEnabled(true);
    saveButton->setEnabled(true);
    openButton->setEnabled(true);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    ColumnFit::widenToContents(table, { 1, 2, 3, 4, 5 }, 0);
    // Value and New Value are what must be read whole: in a narrow view (a long translation of the
    // panel, a large font) the names give up width, elided and whole in their tool tip, down to what
    // their header needs; the columns after New Value scroll.
    ColumnFit::yieldToColumns(table, SettingsGroupModel::NameColumn,
        { SettingsGroupModel::ValueColumn, SettingsGroupModel::NewValueColumn }, header->sectionSizeHint(0),
        kNameColumnWidth);
}

void SettingViewWidget::onWriteRefused()
{
    emit doneLoading();
    showBox(tr("Error"), settingWriteProblem(), ":/icon/failure.png", 10);
}
