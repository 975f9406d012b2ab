#include "views/analogviewwidget.h"

#include "appgui/lazyiconengine.h"
#include "device/devicetemplate.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "views/analoggroupmodel.h"
#include "views/analogrows.h"
#include "views/tablepage.h"
#include "widgets/columnfit.h"
#include "widgets/tableexportdialog.h"

#include <QDebug>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
// Where the value and unit columns start, widened to what their titles and rows need.
constexpr int kValueWidth = 150;
constexpr int kUnitWidth = 100;

// The steps of the page's polls; a protection read goes on to the angles, a freeze to the counters.
enum PollStep
{
    ProtectValuesStep = 1,
    ProtectAnglesStep,
    InterrogationStep,
    FreezeStep,
    PulseValuesStep,
};
} // namespace

AnalogViewWidget::AnalogViewWidget(QWidget* parent)
    : PollingPage(true, parent) // the window starts with this page
    , m_updateTimer(new QTimer(this))
    , m_tabWidget(new QTabWidget(this))
    , m_protectModel(new AnalogGroupModel(this))
    , m_measureModel(new AnalogGroupModel(this))
    , m_pulseModel(new AnalogGroupModel(this))
    , m_poll(new AwaitedReply(this))
{
    m_tabWidget->addTab(
        new QWidget, LazyIconEngine::fromFile(QStringLiteral(":/icon/value-protect.png")), tr("PROT VAL"));
    m_tabWidget->addTab(
        new QWidget, LazyIconEngine::fromFile(QStringLiteral(":/icon/value-measure.png")), tr("MEA VAL"));
    m_tabWidget->addTab(
        new QWidget, LazyIconEngine::fromFile(QStringLiteral(":/icon/value-pulse.png")), tr("PULS VAL"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);

    connect(m_updateTimer, &QTimer::timeout, this, &AnalogViewWidget::onUpdateData);
    // The page shows nothing of a poll that got no answer: the next tick asks again.
    connect(m_poll, &AwaitedReply::expired, this, [](int, const QString& what, int seconds) {
        qInfo().noquote() << "No answer to" << what << "within" << seconds << "s; the next poll asks again.";
    });
    m_updateTimer->start(ReplyWait::ms(UpdateInterval));

    // The page's own buttons; connected once here, so a new connection does not add a second save.
    connect(this, &AnalogViewWidget::saveProtRequested, this, &AnalogViewWidget::onSaveProtect, Qt::UniqueConnection);
    connect(this, &AnalogViewWidget::saveMeaRequested, this, &AnalogViewWidget::onSaveMeasure, Qt::UniqueConnection);
    connect(this, &AnalogViewWidget::savePulsRequested, this, &AnalogViewWidget::onSavePulse, Qt::UniqueConnection);

    m_tabWidget->setCurrentIndex(MeasureTab);
    for (Tab tab : { ProtectTab, MeasureTab, PulseTab })
        m_pages[tab].makeWhenCurrent(m_tabWidget, tab);
}

QWidget* AnalogViewWidget::buildPage(Tab tab)
{
    auto* table = new QTableView;
    AnalogGroupModel* model = m_protectModel;
    void (AnalogViewWidget::*saveSignal)() = &AnalogViewWidget::saveProtRequested;
    if (tab == ProtectTab) {
        m_protectTable = table;
    } else if (tab == MeasureTab) {
        m_measureTable = table;
        model = m_measureModel;
        saveSignal = &AnalogViewWidget::saveMeaRequested;
    } else {
        m_pulseTable = table;
        model = m_pulseModel;
        saveSignal = &AnalogViewWidget::savePulsRequested;
    }
    TablePage::setUpTable(table);
    auto* save = new QPushButton(LazyIconEngine::fromFile(QStringLiteral(":/icon/save.png")), tr("Save"));
    save->setObjectName(QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, saveSignal);
    QWidget* page = TablePage::build(table, { save }, tr("Operation"), m_tabWidget->widget(tab));
    table->setModel(model);
    const int widths[] = { 0, kValueWidth, kUnitWidth, kUnitWidth };
    for (int c = 1; c < 4; ++c)
        table->setColumnWidth(c, widths[c]);
    keepColumnsWhole(table);
    TablePage::placePanel(page, table, [table] { return ColumnFit::widthNeeded(table, 0, 0); });
    return page;
}

void AnalogViewWidget::keepColumnsWhole(QTableView* table)
{
    // The value, unit and angle are read whole, as wide as they and their titles are; the name
    // column fills the rest, and where that is little the names are elided (whole in their tool
    // tips) down to what the title needs.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ColumnFit::keepWidenedToContents(table, { 1, 2, 3 });
    ColumnFit::fillGivingWay(table, 0, 0);
}

QTableView* AnalogViewWidget::table(Tab tab) const
{
    m_pages[tab].get();
    return tab == ProtectTab ? m_protectTable : tab == MeasureTab ? m_measureTable : m_pulseTable;
}

void AnalogViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    connect(d, &IEC103MessageDispatcher::protectValueReady, this, &AnalogViewWidget::onProtectValueReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::protectAngleReady, this, &AnalogViewWidget::onProtectAngleReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::yaoCeValuesReady, this, &AnalogViewWidget::onYaoCeValueReady,
        Qt::UniqueConnection);
    connect(d, &IEC103MessageDispatcher::pulseFreezed, this, &AnalogViewWidget::onPulseFreezed, Qt::UniqueConnection);
    connect(
        d, &IEC103MessageDispatcher::pulseValueReady, this, &AnalogViewWidget::onPulseValueReady, Qt::UniqueConnection);
}

void AnalogViewWidget::setProtectModel(AnalogGroupModel* model)
{
    QTableView* shown = table(ProtectTab);
    shown->setModel(model);
    keepColumnsWhole(shown);
}

void AnalogViewWidget::setMeasureModel(AnalogGroupModel* model)
{
    QTableView* shown = table(MeasureTab);
    shown->setModel(model);
    keepColumnsWhole(shown);
}

void AnalogViewWidget::setPulseModel(AnalogGroupModel* model)
{
    QTableView* shown = table(PulseTab);
    shown->setModel(model);
    keepColumnsWhole(shown);
}

void AnalogViewWidget::onUpdateData()
{
    if (!connected || !dispatcher())
        return;
    // A freeze the device never confirmed within its wait may still hold the counters: it is undone
    // first, whatever page or tab is shown now.
    if (m_poll->awaited() != FreezeStep && std::exchange(m_freezeUnconfirmed, false))
        sendRequest(dispatcher()->pulseUnfreezeRequest(), "the pulse unfreeze");
    if (!pollingEnabled)
        return;
    // One poll at a time: the next goes out once the last one is answered or its wait is over, so
    // a device that is slow to answer is not sent a request on every tick.
    if (m_poll->awaited() != AwaitedReply::None)
        return;
    qDebug() << "Uploading analog data...";
    switch (m_tabWidget->currentIndex()) {
    case ProtectTab:
        poll(ProtectValuesStep, dispatcher()->protectValueRequest(), "the protection values read");
        break;
    case MeasureTab:
        poll(InterrogationStep, dispatcher()->generalInterrogationRequest(), "the general interrogation");
        break;
    case PulseTab:
        m_freezeUnconfirmed = poll(FreezeStep, dispatcher()->pulseFreezeRequest(), "the pulse freeze");
        break;
    default:
        break;
    }
}

bool AnalogViewWidget::poll(int step, const QByteArray& request, const char* what)
{
    if (!sendRequest(request, what))
        return false;
    m_poll->expect(step, QString::fromLatin1(what));
    return true;
}

void AnalogViewWidget::onProtectValueReady(const QStringList& indexes, const QStringList& values)
{
    // New values keep the angles read for them before, until the angle read below brings new ones.
    QHash<uint, double> angles;
    for (const Analog& old : m_protectModel->group().analogs()) {
        if (old.hasAngle() && !angles.contains(old.ioa()))
            angles.insert(old.ioa(), old.angle());
    }
    QList<Analog> rows = AnalogRows::fromAnalogues(indexes, values, G_protectList);
    for (Analog& row : rows) {
        const auto angle = angles.constFind(row.ioa());
        if (angle != angles.constEnd())
            row.setAngle(*angle);
    }
    m_protectModel->setGroup(AnalogGroup(QString(), rows));
    // Only the answer to the page's own read goes on to the angles: a late one, or one another
    // asked for, starts nothing.
    if (m_poll->take(ProtectValuesStep) && dispatcher())
        poll(ProtectAnglesStep, dispatcher()->protectAngleRequest(), "the protection angles read");
}

void AnalogViewWidget::onProtectAngleReady(const QStringList& indexes, const QStringList& values)
{
    m_poll->take(ProtectAnglesStep);
    if (indexes.isEmpty() || indexes.size() != values.size())
        return;
    m_protectModel->setShowAngle(true);
    QList<Analog> rows = m_protectModel->group().analogs();
    QHash<uint, int> rowOfEntry;
    for (int r = rows.size() - 1; r >= 0; --r)
        rowOfEntry.insert(rows.at(r).ioa(), r); // the first row of an entry wins
    for (int i = 0; i < indexes.size(); ++i) {
        const int r = rowOfEntry.value(indexes.at(i).toUInt(), -1);
        if (r >= 0)
            rows[r].setAngle(values.at(i).toDouble());
    }
    m_protectModel->setGroup(AnalogGroup(QString(), rows));
}

void AnalogViewWidget::onYaoCeValueReady(const QStringList& indexes, const QStringList& values)
{
    m_poll->take(InterrogationStep);
    if (indexes.isEmpty() || values.isEmpty())
        return;
    m_measureModel->setGroup(AnalogGroup(QString(), AnalogRows::fromAnalogues(indexes, values, G_analogueList)));
}

void AnalogViewWidget::onPulseFreezed()
{
    m_freezeUnconfirmed = false;
    if (!dispatcher())
        return;
    // A confirmation no longer awaited reads nothing; the counters it froze are let go.
    if (m_poll->take(FreezeStep))
        poll(PulseValuesStep, dispatcher()->pulseValueRequest(), "the pulse values read");
    // The unfreeze goes out right behind the read, which the device answers first, from the frozen
    // counters: a read answer that never comes leaves nothing frozen.
    sendRequest(dispatcher()->pulseUnfreezeRequest(), "the pulse unfreeze");
}

void AnalogViewWidget::onPulseValueReady(const QStringList& indexes, const QStringList& values)
{
    m_poll->take(PulseValuesStep);
    m_pulseModel->setGroup(AnalogGroup(QString(), AnalogRows::fromPulses(indexes, values, G_pulseList)));
}

void AnalogViewWidget::save(QTableView* table, const char* logText)
{
    qDebug() << logText;
    TableExportDialog::Options options;
    TableExportDialog::run(this, table, m_tabWidget->tabText(m_tabWidget->currentIndex()), options);
}

void AnalogViewWidget::onSaveProtect()
{
    save(table(ProtectTab), "Save Protect value");
}

void AnalogViewWidget::onSaveMeasure()
{
    save(table(MeasureTab), "Save Measure value");
}

void AnalogViewWidget::onSavePulse()
{
    save(table(PulseTab), "Save Pulse value");
}

void AnalogViewWidget::linkChanged(LinkState state)
{
    PollingPage::linkChanged(state);
    clearAllTable();
}

void AnalogViewWidget::clearAllTable()
{
    m_poll->reset();
    m_freezeUnconfirmed = false;
    m_protectModel->setShowAngle(false);
    m_protectModel->clear();
    m_measureModel->clear();
    m_pulseModel->clear();
}
