/*
 * Fills the global device template tables in two stages: first from a workbook below the program's
 * folder, then from the device, whose replies replace the workbook's rows. loadConfiguration
 * starts both. The device stage is a chain: a reply handler takes the awaited step, requests the
 * next one and then stores its values, while onNoReply moves on when a step gets no answer. The
 * chain of names starts once both description reads are settled and the start pause is over.
 * finishUpload ends the load and emits deviceConfigurationReady; cancelLoad ends it silently.
 */
#include "device/deviceconfiguration.h"

#include "device/devicetemplate.h"
#include "device/safefilename.h"
#include "link/connectionmanager.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "workbook/workbookreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

namespace {

// The steps of the load, in the order their requests go out.
enum Step
{
    // The values index StepNames, whose slot 0 is blank because the steps begin at 1. A new step
    // needs an entry at the same place in both lists, and stepAfterLost relies on consecutive
    // values too.
    GroupFourStep = 1,
    GroupFiveStep,
    ProtectNamesStep,
    ProtectUnitsStep,
    AnalogueNamesStep,
    AnalogueFactorsStep,
    AnalogueUnitsStep,
    DigitalNamesStep,
    RelayNamesStep,
    PulseNamesStep,
    PulseFactorsStep,
    PulseUnitsStep,
    ReportNamesStep,
    // After a report-name reply: a further segment, or the normal end when none comes.
    NextSegmentStep,
};

// The read each step asks for: for the log, and (translated) for the user.
const char* const StepNames[] = {
    "",
    QT_TRANSLATE_NOOP("DeviceConfiguration", "group 4 descriptions"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "group 5 descriptions"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "protection names"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "protection units"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "analogue names"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "analogue factors"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "analogue units"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "digital names"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "relay names"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "pulse names"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "pulse factors"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "pulse units"),
    QT_TRANSLATE_NOOP("DeviceConfiguration", "report names"),
    "next report segment",
};

// The step that follows one that got no answer. The units and factors of a table are read by
// position into the names just read: without the names they are not asked for, and the table keeps
// what the workbook gave it.
int stepAfterLost(int step)
{
    // When the protection names (3) are lost, the result is 5, the analogue names, so the units
    // (4) are skipped. Lost units (4) fall to the default and also give 5, because nothing later
    // depends on them.
    switch (step) {
    case ProtectNamesStep:
        return AnalogueNamesStep;
    case AnalogueNamesStep:
        return DigitalNamesStep;
    case PulseNamesStep:
        return ReportNamesStep;
    default:
        return step + 1;
    }
}

// The groups 0xE1 to 0xEF make 15 possible segments, asked for one at a time in rising order.
constexpr quint8 FirstReportSegment = 0xE1;
constexpr quint8 LastReportSegment = 0xEF;
// Progress stays below 100 until the finish reports 100.
constexpr int MaxChainProgress = 99;

const QString EntrySheet = QStringLiteral("Sheet1");
const QString NfSheet = QStringLiteral("NF");
const QString GeneralSheet = QStringLiteral("General");

// Columns of the entry sheet.
constexpr int KeyColumn = 1; // A
// Columns count from 1, like the rows, so C is 3 and loops run up to and including the column
// count.
constexpr int NameColumn = 3; // C
constexpr int SecondColumn = 5; // E: unit, second relay name, record name
constexpr int FactorColumn = 7; // G

// Trimming makes a cell that holds only spaces count as empty, which matters because an empty cell
// ends the loops that read keys, rows and columns.
QString cell(const WorkbookSheet& sheet, int row, int column)
{
    return sheet.cellText(row, column).trimmed();
}

// The cells of a row from a column rightward, up to the first empty one.
QStringList rowValues(const WorkbookSheet& sheet, int row, int firstColumn)
{
    QStringList values;
    for (int column = firstColumn; column <= sheet.columnCount(); ++column) {
        // A gap cuts the list: cells "X", "", "Y" give only "X", so later values never shift into
        // the place of a missing one.
        const QString text = cell(sheet, row, column);
        if (text.isEmpty())
            break;
        values.append(text);
    }
    return values;
}

// The cells of a column from a row downward, up to the first empty one.
QStringList columnValues(const WorkbookSheet& sheet, int column, int firstRow)
{
    QStringList values;
    for (int row = firstRow; row <= sheet.rowCount(); ++row) {
        const QString text = cell(sheet, row, column);
        if (text.isEmpty())
            break;
        values.append(text);
    }
    return values;
}

// Numbers from the workbook or a reply; text that is not a number gives 0.
double number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

QString analogueText(const Analogue& entry)
{
    return QStringLiteral("Analogue{name='%1', unit='%2', cc2=%3, useMultiply=%4}")
        .arg(entry.name, entry.unit, QString::number(entry.cc2, 'g', 6),
            entry.useMultiply ? QStringLiteral("true") : QStringLiteral("false"));
}

// Pairs the relay names by their 1-based indexes; a missing index leaves an empty name.
QList<Relay> pairRelays(const QStringList& indexs, const QStringList& names)
{
    // With indexes {1, 3} and names {A, B} the count is 3 and the positions become {A, "", B}.
    // Taken two by two, they give the relays (A, "") and (B, "").
    QList<Relay> relays;
    if (indexs.isEmpty())
        return relays;
    // The entries are GIN entries, so the count is at most 255.
    const int count = qBound(0, indexs.last().trimmed().toInt(), 255);
    // k only moves on when its index matches position p, so the indexes must rise. After a
    // repeated or smaller index k stays put, and the remaining positions are left empty.
    QStringList positions;
    int k = 0;
    for (int p = 1; p <= count; ++p) {
        bool ok = false;
        if (k < indexs.size() && indexs.at(k).trimmed().toInt(&ok) == p && ok) {
            positions.append(names.value(k));
            ++k;
        } else {
            positions.append(QString());
        }
    }
    // An odd number of positions is allowed: value() supplies an empty second name for the last
    // relay, where at() would be out of range.
    for (int j = 0; 2 * j < positions.size(); ++j)
        relays.append({ positions.at(2 * j), positions.value(2 * j + 1) });
    return relays;
}

} // namespace

// Tries to open the file for reading and closes it again. The answer holds only for the moment of
// the call, which is why loadFromExcel still checks the reader's own error after opening.
bool isFileAccessible(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

DeviceConfiguration::DeviceConfiguration(QObject* parent)
    : QObject(parent)
    , m_reply(new AwaitedReply(this))
    , m_uploadTimer(new QTimer(this))
{
    // A wait that runs out arrives here with its step number, so onNoReply can tell a lost read
    // from the normal end of the report segments.
    connect(m_reply, &AwaitedReply::expired, this, &DeviceConfiguration::onNoReply);
    // The chain starts after the whole pause; a coarse timer may fire up to 5 % early.
    m_uploadTimer->setTimerType(Qt::PreciseTimer);
    // One timer, so that a second load within the pause starts one chain, not two.
    m_uploadTimer->setSingleShot(true);
    connect(m_uploadTimer, &QTimer::timeout, this, &DeviceConfiguration::startUpload);
}

// Only stores the target of later requests. Without a manager a load still completes, with the
// workbook's data alone.
void DeviceConfiguration::setConnection(ConnectionManager* manager, const QString& connectionId)
{
    m_connectionManager = manager;
    m_connectionId = connectionId;
}

void DeviceConfiguration::setDispatcher(IEC103MessageDispatcher* dispatcher)
{
    // Drops every connection from the old dispatcher to this object, so its replies no longer
    // reach the handlers. The new dispatcher is connected by setupConnections when a load starts.
    if (m_dispatcher && m_dispatcher != dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    m_dispatcher = dispatcher;
}

void DeviceConfiguration::setupConnections()
{
    qDebug() << "Setup connections for configurations...";
    if (!m_dispatcher)
        return;
    using D = IEC103MessageDispatcher;
    using C = DeviceConfiguration;
    // A cancelled load leaves its connections in place, so the next load would double them without
    // UniqueConnection. One report-name reply would then reach onReportNameReady twice, and the
    // second call could pass as the next segment.
    connect(m_dispatcher, &D::protectDescReady, this, &C::onProtectDescReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::alarmDescReady, this, &C::onAlarmDescReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::protectNameReady, this, &C::onProtectNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::protectUnitReady, this, &C::onProtectUnitReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::yaoCeNameReady, this, &C::onYaoCeNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::yaoCeFactorReady, this, &C::onYaoCeFactorReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::yaoCeUnitReady, this, &C::onYaoCeUnitReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::yaoXinNameReady, this, &C::onYaoXinNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::yaoKongNameReady, this, &C::onYaoKongNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::pulseNameReady, this, &C::onPulseNameReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::pulseFactorReady, this, &C::onPulseFactorReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::pulseUnitReady, this, &C::onPulseUnitReady, Qt::UniqueConnection);
    connect(m_dispatcher, &D::reportNameReady, this, &C::onReportNameReady, Qt::UniqueConnection);
}

// Emits neither progress nor the ready signal. Stopping both the reply wait and the pause timer
// keeps the old load from moving on by itself, and a reply that is still under way is left to the
// take() check in its handler.
void DeviceConfiguration::cancelLoad()
{
    if (m_loading)
        qInfo() << "Device template load stopped before its end.";
    m_reply->reset();
    m_uploadTimer->stop();
    m_descriptionsPending = false;
    m_loading = false;
}

bool DeviceConfiguration::isLoading() const
{
    return m_loading;
}

// Lists the lost reads in the order they were lost. The list outlives the load and is cleared when
// the next one starts, so it can be read from a slot of deviceConfigurationReady. Translation
// happens on the call, in the language then in use.
QStringList DeviceConfiguration::missingReads() const
{
    QStringList reads;
    for (int step : m_missing)
        reads.append(tr(StepNames[step]));
    return reads;
}

void DeviceConfiguration::loadConfiguration(const QString& model, const QString& version, const QString& language)
{
    // A load still running is over: its timers must not finish or restart this one.
    cancelLoad();

    setupConnections();
    // Clearing comes before the workbook is read because applyEntrySheet appends to the tables;
    // rows of an earlier load would otherwise stay in front of the new ones.
    clearTemplateConfiguration();
    qDebug() << "Loading device template configurations. Please wait...";
    const QString path = findConfigFile(model, version, language);
    if (!path.isEmpty()) {
        loadFromExcel(path);
        qDebug() << "Completed loading device template configurations from file.";
    } else {
        qWarning() << "Device template configuration file not found.";
        qInfo() << "Attempting to upload device template configurations from the device.";
    }
    // From here on the device stage runs by signals and timers, so the function returns while the
    // load is still going.
    m_missing.clear();
    m_loading = true;
    // The pause runs alongside the description reads instead of after them. Whichever of the two
    // ends last starts the names, through startUpload or descriptionsDone.
    m_uploadTimer->start(ReplyWait::ms(UploadDelayMs));
    // The descriptions go out at once; the names follow when both have their answer (or are given
    // up) and the pause is over.
    m_descriptionsPending = m_connectionManager && m_dispatcher;
    // Without a connection or dispatcher nothing is requested. The timer still fires, and
    // startUpload then ends the load with what the workbook gave.
    if (m_descriptionsPending)
        request(GroupFourStep);
}

// Looks for the most specific workbook first and returns an empty string when none exists. For
// model M, version V and language L the order is M_V_L, M_V_Chinese, M_L, M_Chinese, all in the
// folder M. A version match in Chinese therefore wins over a general workbook in the wanted
// language.
QString DeviceConfiguration::findConfigFile(const QString& model, const QString& version, const QString& language)
{
    qDebug() << "device" << model << "version" << version << "lang" << language;
    // Model and version come from the device: each becomes one plain file-name component.
    const QString safeModel = safeFileNameComponent(model);
    const QString safeVersion = safeFileNameComponent(version);
    const QString safeLanguage = safeFileNameComponent(language);
    const QString xlsxFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx");
    const QString folder = QStringLiteral("%1/%2").arg(xlsxFolder, safeModel);
    const QStringList candidates = {
        QStringLiteral("%1/%2_%3_%4.xlsx").arg(folder, safeModel, safeVersion, safeLanguage),
        QStringLiteral("%1/%2_%3_Chinese.xlsx").arg(folder, safeModel, safeVersion),
        QStringLiteral("%1/%2_%3.xlsx").arg(folder, safeModel, safeLanguage),
        QStringLiteral("%1/%2_Chinese.xlsx").arg(folder, safeModel),
    };
    for (const QString& candidate : candidates) {
        // The model also names the folder, so the whole path is checked against the xlsx folder,
        // not just the file name.
        if (QFileInfo(candidate).isFile() && isPathInside(candidate, xlsxFolder)) {
            qDebug() << "Found config file:" << candidate;
            return candidate;
        }
    }
    qDebug() << "No valid config file found.";
    return QString();
}

// Works in two phases: it reads all sheets into local variables, then copies them into the global
// tables. Each failure emits loadConfigFileError and returns before the second phase. The caller
// goes on with the device stage in either case.
void DeviceConfiguration::loadFromExcel(const QString& path)
{
    qDebug() << "Loading device template configurations from file:" << path;
    if (!isFileAccessible(path)) {
        qWarning() << "Excel file is currently in use or locked.";
        emit loadConfigFileError(path, QString());
        return;
    }
    WorkbookReader reader;
    reader.setEntryLimit(TemplateEntryLimit);
    const bool opened = reader.open(path);
    // Only an unreadable file is reported here. Other failures to open leave valid false and reach
    // the common error branch below.
    if (!opened && reader.error() == WorkbookReader::FileNotReadable) {
        qWarning() << "Excel file is currently in use or locked.";
        emit loadConfigFileError(path, QString());
        return;
    }

    // Every sheet is read before anything is taken, so that a workbook with a broken sheet
    // leaves the tables as they are.
    WorkbookSheet entrySheet;
    QMap<QString, WorkbookSheet> controlWordSheets;
    WorkbookSheet nfSheet;
    WorkbookSheet generalSheet;
    bool valid = opened;
    // An index of -1 means that the workbook lacks the sheet, which is allowed and leaves the
    // target null. A sheet that exists but comes back null is an error: valid turns false and the
    // later reads do nothing, so the reader's error stays that of the first failure.
    auto read = [&](int index, WorkbookSheet* sheet) {
        if (!valid || index < 0)
            return;
        *sheet = reader.sheet(index);
        valid = !sheet->isNull();
    };
    if (valid) {
        const int entryIndex = reader.sheetIndex(EntrySheet);
        // Falls back to the first sheet when none has the expected name; a workbook without sheets
        // gives -1 and is skipped.
        read(entryIndex >= 0 ? entryIndex : (reader.sheetNames().isEmpty() ? -1 : 0), &entrySheet);
        for (const QString& key : G_controlWordKeyList) {
            WorkbookSheet sheet;
            read(reader.sheetIndex(key), &sheet);
            // Absent sheets stay out of the map, so the loop that fills the header tables needs no
            // null check.
            if (!sheet.isNull())
                controlWordSheets.insert(key, sheet);
        }
        read(reader.sheetIndex(NfSheet), &nfSheet);
        read(reader.sheetIndex(GeneralSheet), &generalSheet);
    }
    if (!valid) {
        qWarning() << "Failed to load the Excel file.";
        qDebug() << reader.errorString();
        // The second argument is empty for a general failure and holds a ready message only when
        // the entry limit was exceeded.
        emit loadConfigFileError(path,
            reader.error() == WorkbookReader::TooManyEntries
                ? tr("The workbook holds more cells than a device template can (%1 at most), so it was not loaded.")
                      .arg(TemplateEntryLimit)
                : QString());
        return;
    }

    if (!entrySheet.isNull())
        applyEntrySheet(entrySheet);
    // The workbook covers progress from 10 to 30 and the device's replies continue from 32, so the
    // value does not run backwards within a load.
    emit progressUpdated(10);

    for (auto it = controlWordSheets.cbegin(); it != controlWordSheets.cend(); ++it) {
        // The first row holds the column headers from B on and column A holds the row headers from
        // row 2 on, so the corner cell A1 is not used.
        G_controlWordColumnHeaders.insert(it.key(), rowValues(it.value(), 1, 2));
        G_controlWordRowHeaders.insert(it.key(), columnValues(it.value(), 1, 2));
    }
    emit progressUpdated(20);

    if (!nfSheet.isNull()) {
        // Column A holds the key and the cells to its right are its options. The first blank key
        // ends the sheet, so rows below a gap are not read.
        for (int row = 1; !cell(nfSheet, row, 1).isEmpty(); ++row)
            G_nfMaps.insert(cell(nfSheet, row, 1), rowValues(nfSheet, row, 2));
    }
    emit progressUpdated(30);

    if (!generalSheet.isNull()) {
        for (int row = 1; !cell(generalSheet, row, 1).isEmpty(); ++row) {
            const QString key = cell(generalSheet, row, 1);
            const QStringList values = rowValues(generalSheet, row, 2);
            // Two keys are reserved and set a whole list, so a later row with the same key
            // replaces the earlier one. Any other key is taken as an extended control word with
            // its column headers.
            if (key == QLatin1String("Settings"))
                G_settingsPageToShow = values;
            else if (key == QLatin1String("ControlWord"))
                G_controlWordKeyListExtended = values;
            else
                G_controlWordColumnHeadersForExtended.insert(key, values);
        }
    }

    dumpConfiguration();
}

// Sorts the rows into tables by their key and keeps the sheet's order within each table. A row
// with an unknown key is skipped, but an empty key cell ends the reading.
void DeviceConfiguration::applyEntrySheet(const WorkbookSheet& sheet)
{
    for (int row = 1;; ++row) {
        const QString key = cell(sheet, row, KeyColumn);
        if (key.isEmpty())
            break;
        if (key == QLatin1String("Analogue")) {
            // Factors from the workbook multiply, hence the true; onYaoCeFactorReady switches this
            // off when the device sends its own.
            G_analogueList.append({ cell(sheet, row, NameColumn), cell(sheet, row, SecondColumn),
                number(cell(sheet, row, FactorColumn)), true });
        } else if (key == QLatin1String("Digital")) {
            G_digitalList.append({ cell(sheet, row, NameColumn) });
        } else if (key == QLatin1String("Relay")) {
            G_relayList.append({ cell(sheet, row, NameColumn), cell(sheet, row, SecondColumn) });
        } else if (key == QLatin1String("Pulse")) {
            // An empty factor becomes 1000, the same default that onPulseNameReady uses, while
            // text that is not a number becomes 0.
            const QString factor = cell(sheet, row, FactorColumn);
            G_pulseList.append({ cell(sheet, row, NameColumn), cell(sheet, row, SecondColumn),
                factor.isEmpty() ? 1000.0 : number(factor) });
        } else if (key == QLatin1String("Records")) {
            G_recordList.append({ cell(sheet, row, SecondColumn) });
        }
    }
}

void DeviceConfiguration::send(const QByteArray& request, const char* what)
{
    // A reply can arrive before setConnection, or after it was given no manager.
    if (!m_connectionManager) {
        qWarning() << "Device template upload: no connection to send the request for" << what;
        return;
    }
    m_connectionManager->sendRequest(m_connectionId, request, what);
}

// Starts the wait for one step. Either its handler takes the reply, or the time runs out and
// onNoReply is called with this step.
void DeviceConfiguration::awaitReply(int step, int timeoutMs)
{
    m_reply->expect(step, QLatin1String(StepNames[step]), timeoutMs);
}

// Waits under the same step and time limit as a further segment does, so its expiry also reaches
// finishUpload through onNoReply.
void DeviceConfiguration::awaitEndOfSegments()
{
    m_reply->expectEnd(NextSegmentStep, QLatin1String(StepNames[NextSegmentStep]), ReportSegmentTimeoutMs);
}

// Sends the read of one step. It is the common way forward for the reply handlers and for
// onNoReply, so a step behaves the same whether the one before it was answered or lost.
void DeviceConfiguration::request(int step)
{
    if (!m_dispatcher)
        return;
    QByteArray bytes;
    switch (step) {
    case GroupFourStep:
        bytes = m_dispatcher->protectDescRequest();
        break;
    case GroupFiveStep:
        bytes = m_dispatcher->alarmDescRequest();
        break;
    case ProtectNamesStep:
        bytes = m_dispatcher->protectNameRequest();
        break;
    case ProtectUnitsStep:
        bytes = m_dispatcher->protectUnitRequest();
        break;
    case AnalogueNamesStep:
        bytes = m_dispatcher->yaoCeNameRequest();
        break;
    case AnalogueFactorsStep:
        bytes = m_dispatcher->yaoCeFactorRequest();
        break;
    case AnalogueUnitsStep:
        bytes = m_dispatcher->yaoCeUnitRequest();
        break;
    case DigitalNamesStep:
        bytes = m_dispatcher->yaoXinNameRequest();
        break;
    case RelayNamesStep:
        bytes = m_dispatcher->yaoKongNameRequest();
        break;
    case PulseNamesStep:
        bytes = m_dispatcher->pulseNameRequest();
        break;
    case PulseFactorsStep:
        bytes = m_dispatcher->pulseFactorRequest();
        break;
    case PulseUnitsStep:
        bytes = m_dispatcher->pulseUnitRequest();
        break;
    case ReportNamesStep:
        // Starting the report names always begins at the first group. The later groups are
        // requested by onReportNameReady itself.
        m_reportSegment = FirstReportSegment;
        bytes = m_dispatcher->reportNameRequest(m_reportSegment);
        break;
    default:
        // Covers NextSegmentStep, which has no request of its own here. Returning early also
        // leaves the current wait untouched.
        return;
    }
    // The wait is set up before the bytes go out, so the step is already expected when its answer
    // arrives. It also covers a send without a connection: the step then simply runs out of time.
    awaitReply(step, ReplyTimeoutMs);
    send(bytes, StepNames[step]);
}

// Called both when the pause ends and when the descriptions are settled. The call that comes too
// early does nothing, so the names are requested once.
void DeviceConfiguration::startUpload()
{
    if (m_descriptionsPending)
        return; // the names follow the descriptions' answers
    if (!m_connectionManager || !m_dispatcher) {
        qWarning() << "Device template upload: no connection to the device; the load ends with the workbook.";
        finishUpload();
        return;
    }
    qDebug() << "Uploading device template conifgurations from the device.";
    request(ProtectNamesStep);
}

void DeviceConfiguration::descriptionsDone()
{
    m_descriptionsPending = false;
    // If the pause is still running, its timeout will call startUpload, which finds the flag
    // cleared. If it is already over, no timeout is left to do so and the start must happen here.
    if (!m_uploadTimer->isActive())
        startUpload();
}

// The signal carries no data: the answer is used only to move the chain on to group 5.
void DeviceConfiguration::onProtectDescReady()
{
    if (!m_reply->take(GroupFourStep))
        return;
    request(GroupFiveStep);
}

void DeviceConfiguration::onAlarmDescReady()
{
    if (!m_reply->take(GroupFiveStep))
        return;
    // Group 5 is the last description read, so its answer opens the way for the names.
    descriptionsDone();
}

// Replaces the protection table with the device's names, one entry per value in reply order. That
// order matters, because the units that follow are matched by position.
void DeviceConfiguration::onProtectNameReady(const QStringList& indexes, const QStringList& values)
{
    // This check stands first in each handler. A reply that is not the awaited one, such as one
    // that comes after its step was given up, must neither change a table nor send a second
    // request.
    if (!m_reply->take(ProtectNamesStep))
        return;
    // No indexes means no names to attach units to, so the units read is skipped and the table
    // keeps its contents.
    if (indexes.isEmpty()) {
        request(AnalogueNamesStep);
        return;
    }
    request(ProtectUnitsStep);
    qDebug() << "Replace local protect names with uploaded names:" << values;
    G_protectList.clear();
    // The unit stays empty and the factor neutral until the units reply fills them in; if that
    // reply is lost, the entries stay this way.
    for (const QString& name : values)
        G_protectList.append({ name, QString(), 1.0, true });
    emit progressUpdated(32);
}

void DeviceConfiguration::onProtectUnitReady(const QStringList&, const QStringList& values)
{
    if (!m_reply->take(ProtectUnitsStep))
        return;
    request(AnalogueNamesStep);
    qDebug() << "Replace local protect units with uploaded units:" << values;
    // The loop follows the table, not the reply: surplus units are ignored, and value() gives an
    // empty unit where the reply is too short.
    for (int i = 0; i < G_protectList.size(); ++i)
        G_protectList[i].unit = values.value(i);
    emit progressUpdated(38);
}

// Takes over the device's analogue names and asks for their factors, or keeps the workbook's table
// when the device has none.
void DeviceConfiguration::onYaoCeNameReady(const QStringList& names)
{
    if (!m_reply->take(AnalogueNamesStep))
        return;
    if (names.isEmpty()) {
        // The workbook's measured values stay, with their factors.
        request(DigitalNamesStep);
        return;
    }
    request(AnalogueFactorsStep);
    qDebug() << "Replace local analogue names with uploaded names:" << names;
    G_analogueList.clear();
    // The factor 1 with multiplication leaves values unchanged, which is what remains in force if
    // the factors read gets no answer.
    for (const QString& name : names)
        G_analogueList.append({ name, QString(), 1.0, true });
    emit progressUpdated(40);
}

void DeviceConfiguration::onYaoCeFactorReady(const QStringList& factors)
{
    if (!m_reply->take(AnalogueFactorsStep))
        return;
    request(AnalogueUnitsStep);
    qDebug() << "Replace local analogue factors with uploaded factors:" << factors;
    // The device's factors divide.
    for (int i = 0; i < G_analogueList.size(); ++i) {
        // A reply of "10" is stored as cc2 = 10 with useMultiply false, so the reading is divided
        // by 10. Both fields must change together, since either one alone would give a wrong
        // scale.
        G_analogueList[i].cc2 = number(factors.value(i));
        G_analogueList[i].useMultiply = false;
    }
    emit progressUpdated(45);
}

void DeviceConfiguration::onYaoCeUnitReady(const QStringList& units)
{
    if (!m_reply->take(AnalogueUnitsStep))
        return;
    request(DigitalNamesStep);
    qDebug() << "Replace local analogue units with uploaded units:" << units;
    // Units are matched by position, so this table must not be reordered between the names reply
    // and this one.
    for (int i = 0; i < G_analogueList.size(); ++i)
        G_analogueList[i].unit = units.value(i);
    emit progressUpdated(50);
}

void DeviceConfiguration::onYaoXinNameReady(const QStringList& names)
{
    if (!m_reply->take(DigitalNamesStep))
        return;
    request(RelayNamesStep);
    qDebug() << "Replace local digital names with uploaded names:" << names;
    // Unlike the analogue names, an empty reply also empties this table. The workbook's entries
    // stay only when no reply comes at all.
    G_digitalList.clear();
    for (const QString& name : names)
        G_digitalList.append({ name });
    emit progressUpdated(55);
}

void DeviceConfiguration::onYaoKongNameReady(const QStringList& indexs, const QStringList& names)
{
    if (!m_reply->take(RelayNamesStep))
        return;
    request(PulseNamesStep);
    qDebug() << "Replace local relay names with uploaded names:" << names;
    // The reply lists single relay positions, while the table holds two names per relay, so the
    // list is paired before it replaces the old one. A reply without indexes gives an empty table.
    G_relayList = pairRelays(indexs, names);
    emit progressUpdated(60);
}

void DeviceConfiguration::onPulseNameReady(const QStringList& names)
{
    if (!m_reply->take(PulseNamesStep))
        return;
    request(PulseFactorsStep);
    qDebug() << "Replace local pulse names with uploaded names:" << names;
    G_pulseList.clear();
    // Each pulse starts with the factor 1000, which stays if the factors read is lost.
    for (const QString& name : names)
        G_pulseList.append({ name, QString(), 1000.0 });
    emit progressUpdated(65);
}

void DeviceConfiguration::onPulseFactorReady(const QStringList& factors)
{
    if (!m_reply->take(PulseFactorsStep))
        return;
    request(PulseUnitsStep);
    qDebug() << "Replace local pulse factors with uploaded factors:" << factors;
    // Pulse entries have no multiply flag, so only the number changes here.
    for (int i = 0; i < G_pulseList.size(); ++i)
        G_pulseList[i].cc2 = number(factors.value(i));
    emit progressUpdated(70);
}

void DeviceConfiguration::onPulseUnitReady(const QStringList& units)
{
    if (!m_reply->take(PulseUnitsStep))
        return;
    // The report names are the last read of the chain and the only one that may take several
    // requests.
    request(ReportNamesStep);
    qDebug() << "Replace local pulse units with uploaded units:" << units;
    for (int i = 0; i < G_pulseList.size(); ++i)
        G_pulseList[i].unit = units.value(i);
    emit progressUpdated(75);
}

// Collects the report names segment by segment. If 0xE1 and 0xE2 hold names and 0xE3 gets no
// answer, the first two replies are appended, 0xE3 is requested, and the expired wait ends the
// load normally. An empty reply ends the series in the same way, but without a further request.
void DeviceConfiguration::onReportNameReady(const QStringList& names)
{
    // The first segment is awaited as ReportNamesStep and the later ones as NextSegmentStep, so
    // either is accepted. Keeping them apart lets onNoReply report a missing first answer but not
    // a missing later one.
    if (!m_reply->take(ReportNamesStep) && !m_reply->take(NextSegmentStep))
        return;
    // Only the groups 0xE1 to 0xEF hold report names. After the read of the group beyond them a
    // names reply answers another group than the one asked (a device that ignores the group
    // would otherwise be read round and round): it is dropped, and the wait for a further segment
    // ends the load as usual.
    if (m_reportSegment > LastReportSegment) {
        qDebug() << "Report names after the last report segment ignored:" << names;
        awaitEndOfSegments();
        return;
    }
    // Cleared on the first segment only, since later segments add to the list. The workbook's
    // records therefore stay until the device has answered at least once.
    if (m_reportSegment == FirstReportSegment)
        G_recordList.clear();
    // A segment without names ends the segments: the usual wait after a segment ends the load.
    if (names.isEmpty()) {
        qDebug().noquote() << QStringLiteral("End of the report segments: segment 0x%1 holds no names.")
                                  .arg(m_reportSegment, 2, 16, QLatin1Char('0'));
        // Moving past the last group makes any names that still arrive fall into the branch above,
        // which drops them.
        m_reportSegment = LastReportSegment + 1;
        awaitEndOfSegments();
        return;
    }
    qDebug().noquote() << QStringLiteral("New report segment: 0x%1, names: %2")
                              .arg(m_reportSegment, 2, 16, QLatin1Char('0'))
                              .arg(names.join(QStringLiteral(", ")));
    for (const QString& name : names)
        G_recordList.append({ name });
    // Raised before the request below, which asks for the new group. After 0xEF the value is 0xF0,
    // which marks the end of the range.
    ++m_reportSegment;
    if (m_reportSegment > LastReportSegment) {
        // The read of the group after them still goes out; whatever it gets, the wait ends the load.
        qDebug().noquote() << QStringLiteral("End of the report segments: all of 0x%1 to 0x%2 hold names.")
                                  .arg(FirstReportSegment, 2, 16, QLatin1Char('0'))
                                  .arg(LastReportSegment, 2, 16, QLatin1Char('0'));
        awaitEndOfSegments();
    } else {
        // The segment after the last one with names has none: the wait then ends the load normally.
        awaitReply(NextSegmentStep, ReportSegmentTimeoutMs);
    }
    // Sent directly and not through request(), which would start again at the first group.
    send(m_dispatcher->reportNameRequest(m_reportSegment), "report names");
    // After the first segment the number is 0xE2, so 2 * 226 - 373 gives 79, following the 75 of
    // the pulse units. Each segment adds 2 until 0xEC gives 99, where the cap holds the value for
    // the remaining ones.
    emit progressUpdated(qMin(2 * int(m_reportSegment) - 373, MaxChainProgress));
}

// Decides how the load goes on after a wait has run out. A lost read costs its own data and
// whatever depends on it, but does not stop the load.
void DeviceConfiguration::onNoReply(int step)
{
    // Silence after a segment is the normal end, so it is not recorded as a missing read.
    if (step == NextSegmentStep) {
        finishUpload();
        return;
    }
    m_missing.append(step);
    qWarning().noquote() << QStringLiteral("Device template upload: no reply to the %1 read (step %2); the load "
                                           "goes on without it.")
                                .arg(QLatin1String(StepNames[step]))
                                .arg(step);
    // The names must wait for the pause as well, so this goes through descriptionsDone and not
    // straight to the next step. A lost group 4 needs no such case: the last line requests group
    // 5.
    if (step == GroupFiveStep) {
        descriptionsDone();
        return;
    }
    // This is the last read. The next number would be NextSegmentStep, for which request() does
    // nothing, and the load would never end.
    if (step == ReportNamesStep) {
        finishUpload();
        return;
    }
    request(stepAfterLost(step));
}

// Common end for a complete load, a load with lost reads and one without a connection. The state
// is reset before the signals go out, so a slot that asks isLoading() gets false.
void DeviceConfiguration::finishUpload()
{
    m_uploadTimer->stop();
    m_reply->reset();
    m_descriptionsPending = false;
    m_loading = false;
    if (!m_missing.isEmpty())
        qWarning().noquote() << "Device template load ended without these reads:" << missingReads().join(", ");
    // Listeners get the full progress first and then the ready signal, by which time the tables
    // hold their final contents.
    emit progressUpdated(100);
    emit deviceConfigurationReady();
    dumpConfiguration();
    // Replies that arrive after the load no longer reach the handlers. This is why each load has
    // to call setupConnections again.
    if (m_dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
}

// Writes all template tables to the debug log and changes nothing. It runs after the workbook was
// taken over and again at the end, so the two dumps show what the device replaced.
void DeviceConfiguration::dumpConfiguration() const
{
    qDebug() << "========= Protect =========";
    // qAsConst keeps the range loop from detaching the global list, which would copy it if its
    // data were shared.
    for (const Analogue& entry : qAsConst(G_protectList))
        qDebug() << analogueText(entry);
    qDebug() << "========= Analogue =========";
    for (const Analogue& entry : qAsConst(G_analogueList))
        qDebug() << analogueText(entry);
    qDebug() << "========= Digital =========";
    for (const Digital& entry : qAsConst(G_digitalList))
        qDebug() << QStringLiteral("Digital{name='%1'}").arg(entry.name);
    qDebug() << "========= Relay =========";
    for (const Relay& entry : qAsConst(G_relayList))
        qDebug() << QStringLiteral("Relay{name1='%1', name2='%2'}").arg(entry.name1, entry.name2);
    qDebug() << "========= Pulse =========";
    for (const Pulse& entry : qAsConst(G_pulseList))
        qDebug() << QStringLiteral("Pulse{name='%1', unit='%2', cc2=%3}")
                        .arg(entry.name, entry.unit, QString::number(entry.cc2, 'g', 6));
    qDebug() << "========= Record =========";
    for (const Record& entry : qAsConst(G_recordList))
        qDebug() << QStringLiteral("Record{name='%1'}").arg(entry.name);
    qDebug() << "========= ControlWord Headers =========";
    // Goes through the known keys and not through the header tables, so a key whose sheet was
    // absent still appears, with empty lists.
    for (const QString& key : G_controlWordKeyList) {
        qDebug() << QStringLiteral("Sheet: %1").arg(key);
        qDebug() << "  Columns:" << G_controlWordColumnHeaders.value(key);
        qDebug() << "  Rows:" << G_controlWordRowHeaders.value(key);
    }
    qDebug() << "========= NF Maps =========";
    for (auto it = G_nfMaps.cbegin(); it != G_nfMaps.cend(); ++it)
        qDebug() << QStringLiteral("Header: %1 => Options: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    qDebug() << "====== General Configuration ======";
    qDebug() << "Settings Pages to Show (G_settingsPageToShow):";
    for (const QString& page : qAsConst(G_settingsPageToShow))
        qDebug() << " - " << page;
    qDebug() << "Extended Control Word Keywords (G_controlWordKeyListExtended):";
    for (const QString& keyword : qAsConst(G_controlWordKeyListExtended))
        qDebug() << " - " << keyword;
    qDebug() << "Column Headers for Extended Control Words (G_controlWordColumnHeadersForExtended):";
    for (auto it = G_controlWordColumnHeadersForExtended.cbegin(); it != G_controlWordColumnHeadersForExtended.cend();
         ++it)
        qDebug() << "Keyword:" << it.key() << "Column Headers:" << it.value();
    qDebug() << "====== End of Configuration ======";
}
