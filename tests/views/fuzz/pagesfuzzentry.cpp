#include "pagesfuzzentry.h"

#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "device/statusgroup.h"
#include "link/connectionmanager.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "support/heldreplylink.h"
#include "views/analoggroupmodel.h"
#include "views/analogviewwidget.h"
#include "views/biviewwidget.h"
#include "views/descrenamemodel.h"
#include "views/reportgroupmodel.h"
#include "views/reportviewwidget.h"
#include "views/statusgroupmodel.h"
#include "views/yabanviewwidget.h"

#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace {

enum Page
{
    ReportPage,
    AnalogPage,
    BinaryInputPage,
    StrapPage,
    RecordPage,
};

// Byte 0's pick of an operation (5 and 7 are every status page's read at once).
constexpr int kOperationPick = 6;

// The operations whose reply a page awaits, each started as the user starts it.
enum Operation
{
    ReportClear,
    StrapToggle,
    NameDownload,
    PulseFreeze,
};

constexpr int kStraps = 6;
constexpr int kInputNames = 8;

const QString kLink = QStringLiteral("fuzz");

// A template as a workbook gives one: names for the first entries, factors that multiply and divide.
void fillTemplate()
{
    clearTemplateConfiguration();
    for (int i = 0; i < 12; ++i) {
        G_protectList.append(
            { QStringLiteral("Protect %1").arg(i + 1), QStringLiteral("A"), i % 3 ? 0.5 : 100.0, i % 2 == 0 });
        G_analogueList.append({ QStringLiteral("Measure %1").arg(i + 1), QStringLiteral("kV"), 10.0, i % 2 == 1 });
        G_pulseList.append({ QStringLiteral("Pulse %1").arg(i + 1), QStringLiteral("kWh"), 1000.0 });
        G_digitalList.append({ QStringLiteral("Input %1").arg(i + 1) });
    }
    for (int i = 0; i < 40; ++i)
        G_recordList.append({ QStringLiteral("Report %1").arg(i) });
}

struct Pages
{
    Pages()
    {
        manager.addConnection(kLink, new HeldReplyLink({}, {}, 0));
        record.setWaveFileFolder(folder.path());
        for (DevicePage* page : all())
            page->setShown(false);
    }
    QList<DevicePage*> all() { return { &report, &analog, &inputs, &straps, &record }; }

    ConnectionManager manager;
    QTemporaryDir folder;
    ReportViewWidget report;
    AnalogViewWidget analog;
    BIViewWidget inputs;
    YaBanViewWidget straps;
    DFRViewWidget record;
};

Pages* g_pages = nullptr;

int absoluteTimeColumn(const ReportGroupModel* model)
{
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Absolute Time"))
            return c;
    }
    return -1;
}

// Each report item the dispatcher gives is a row of the page's table, its time shown as it came,
// when the page took the reply (it takes only the one its read waits for).
void checkReports(IEC103MessageDispatcher& d, ReportViewWidget& page)
{
    auto filled = std::make_shared<bool>(false);
    for (int type = 1; type <= ReportViewWidget::TypeCount; ++type)
        QObject::connect(
            page.model(Report::ReportType(type)), &QAbstractItemModel::modelReset, &d, [filled] { *filled = true; });
    // A clear of all reports empties the tables without a reply to fill them: the next reply the
    // page does not await must not be taken for one it took.
    QObject::connect(&d, &IEC103MessageDispatcher::reportClearAllReady, &page, [filled] { *filled = false; });
    QObject::connect(&d, &IEC103MessageDispatcher::reportReady, &page,
        [&page, filled](uchar type, const QStringList& nameIdx, const QStringList&, const QStringList& absoluteTime) {
            if (!std::exchange(*filled, false) || type < 1 || type > ReportViewWidget::TypeCount)
                return;
            const ReportGroupModel* model = page.model(Report::ReportType(type));
            fuzzCheck(model->rowCount() == nameIdx.size());
            const int column = absoluteTimeColumn(model);
            if (column < 0)
                return;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString shown = model->index(row, column).data().toString();
                fuzzCheck(shown == QString(absoluteTime.at(row)).replace(QLatin1Char('/'), QLatin1Char('-')));
            }
        });
}

// The record page's list dialog: the user picks the record of byte 1 (or closes the list).
void pickRecord(IEC103MessageDispatcher& d, DFRViewWidget& page, quint8 pick)
{
    QObject::connect(&d, &IEC103MessageDispatcher::faultRecordListReady, &page, [&page, pick](const QStringList& fans) {
        auto* dialog = page.findChild<FaultRecordListDialog*>();
        if (!dialog)
            return;
        if (pick == 0xFF || fans.isEmpty())
            dialog->reject();
        else
            emit dialog->uploadRequested(pick % fans.size());
    });
}

void startRead(Page page, quint8 parameter)
{
    Pages& p = *g_pages;
    switch (page) {
    case ReportPage:
        p.report.onUploadReport(Report::ReportType(parameter % ReportViewWidget::TypeCount + 1));
        break;
    case AnalogPage:
        p.analog.setShown(true);
        p.analog.onUpdateData();
        p.analog.setShown(false);
        break;
    case BinaryInputPage:
        setDeviceLanguage(parameter % 3);
        p.inputs.onUploadKaiRuName();
        break;
    case StrapPage:
        p.straps.onUploadYaBan();
        break;
    case RecordPage:
        p.record.onUpload();
        break;
    }
}

// An operation of byte 1 (bits 0-1; bits 2-7 its parameter), with the code it asks for given and its
// question answered yes. The table it starts from is there as an upload leaves it.
void startOperation(quint8 parameter)
{
    Pages& p = *g_pages;
    const FuzzDialogCloser::Accepting accepting;
    switch (Operation(parameter % 4)) {
    case ReportClear:
        p.report.onClearReport();
        break;
    case StrapToggle: {
        // Straps 1 to 6, every other one on; bits 2-7 pick the one clicked.
        QList<Status> straps;
        for (int entry = 1; entry <= kStraps; ++entry)
            straps.append(Status(QStringLiteral("Strap %1").arg(entry), entry % 2 == 1, uint(entry), QDateTime()));
        p.straps.model()->setStatusGroup(StatusGroup(QString(), straps));
        p.straps.onToggleClicked(p.straps.model()->index((parameter >> 2) % kStraps, 0));
        break;
    }
    case NameDownload: {
        // An English device (fields of 10 bytes) or, with bit 2, a Russian one (20 bytes).
        setDeviceLanguage(parameter & 0x04 ? 2 : 1);
        QStringList names;
        for (int i = 1; i <= kInputNames; ++i)
            names << QStringLiteral("BI %1").arg(i);
        p.inputs.nameModel()->setNames(names);
        p.inputs.onDownloadKaiRuName();
        break;
    }
    case PulseFreeze:
        // The pulse tab's poll freezes the counters first; the tab is the protection one again after.
        p.analog.tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
        p.analog.setShown(true);
        p.analog.onUpdateData();
        p.analog.setShown(false);
        p.analog.tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
        break;
    }
}

// Every cell of the tables the replies filled, as the views draw them.
void drawTables()
{
    Pages& p = *g_pages;
    for (const AnalogGroupModel* model : { p.analog.protectModel(), p.analog.measureModel(), p.analog.pulseModel() }) {
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                model->index(row, column).data();
        }
    }
    for (int row = 0; row < p.straps.model()->rowCount(); ++row)
        p.straps.model()->index(row, 0).data();
}

// What the record page opened goes: the tabs are closed again, their recordings freed.
void closeRecordings()
{
    DFRViewWidget& page = g_pages->record;
    while (page.isOpening())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTabWidget* tabs = page.tabWidget();
    while (tabs->count() > 1)
        page.onTabCloseRequested(tabs->count() - 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void pagesFuzzQuietLog()
{
    fuzzQuietLog();
    fuzzWidgetApplication();
    FuzzDialogCloser::install();
    if (!g_pages) {
        fillTemplate();
        setDeviceModel(QStringLiteral("FUZZ"));
        // They live to the end, with the caches they fill, so that those are never taken for a leak.
        g_pages = new Pages;
    }
}

int pagesFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const quint8 flags = data[0];
    const int pick = flags & 0x07;
    const quint8 parameter = data[1];
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), int(size - 2));

    Pages& p = *g_pages;
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    for (DevicePage* page : p.all()) {
        page->setLinkState(DevicePage::LinkState::Connected);
        page->setConnection(&p.manager, kLink, &dispatcher);
        page->setLinkState(DevicePage::LinkState::Configured);
    }
    pickRecord(dispatcher, p.record, parameter);
    if (pick <= RecordPage) {
        startRead(Page(pick), parameter);
    } else if (pick == kOperationPick) {
        startOperation(parameter);
    } else {
        for (const Page page : { ReportPage, AnalogPage, BinaryInputPage, StrapPage })
            startRead(page, parameter);
    }
    // (After the read began, which empties the table it fills.)
    checkReports(dispatcher, p.report);

    if (flags & 0x08) {
        dispatcher.processData(stream, true);
    } else {
        const int chunk = (flags >> 4) + 1;
        for (int pos = 0; pos < stream.size(); pos += chunk)
            dispatcher.processData(stream.mid(pos, chunk), false);
    }
    // The boxes the replies opened close, the record page's open ends.
    QCoreApplication::processEvents();
    drawTables();
    closeRecordings();
    for (DevicePage* page : p.all()) {
        page->setLinkState(DevicePage::LinkState::Disconnected);
        page->setConnection(&p.manager, kLink, nullptr);
    }
    return 0;
}
