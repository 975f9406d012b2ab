// The upload half of the fault-record page: list, transfer, names, DC parameters, files.
#include "comtrade/dfrviewwidget.h"

#include "app/pathhelpers.h"
#include "app/settingsmanager.h"
#include "comtrade/core/comtradewriter.h"
#include "comtrade/core/wavecalculations.h"
#include "comtrade/faultrecordlistdialog.h"
#include "device/deviceglobals.h"
#include "device/safefilename.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "protocol/replywait.h"
#include "widgets/autoclosedialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QIcon>

#include <algorithm>

namespace {

// Setting group 80 holds three parameters per DC channel: selector, level, multiplier.
constexpr uchar DcParameterGroup = 80;
// The busy displays of the list request and of the transfer: they end with the list or the
// transfer, at the latest one reply wait after the device fell silent.
constexpr int ListDisplayMs = ReplyWait::LoadingMs;
constexpr int TransferDisplayMs = 600000;

QStringList withoutEqualsSigns(QStringList names)
{
    for (QString& name : names)
        name.remove(QLatin1Char('='));
    return names;
}

} // namespace

void DFRViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    using D = IEC103MessageDispatcher;
    connect(d, &D::faultRecordAnalogChannelNameReady, this, &DFRViewWidget::onFaultRecordAnalogChannelNameReady,
        Qt::UniqueConnection);
    connect(d, &D::faultRecordDigitalChannelNameReady, this, &DFRViewWidget::onFaultRecordDigitalChannelNameReady,
        Qt::UniqueConnection);
    connect(d, &D::faultRecordListReady, this, &DFRViewWidget::onFaultRecordListReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordSelectionReady, this, &DFRViewWidget::onFaultRecordSelectionReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordDigitalChannelValueRequestReady, this,
        &DFRViewWidget::onFaultRecordDigitalChannelValueRequestReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordDigitalChannelOriginalValueReady, this,
        &DFRViewWidget::onFaultRecordDigitalChannelOriginalValueReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordDigitalChannelModifiedValueReady, this,
        &DFRViewWidget::onFaultRecordDigitalChannelModifiedValueReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordDigitalChannelValueReady, this, &DFRViewWidget::onFaultRecordDigitalChannelValueReady,
        Qt::UniqueConnection);
    connect(d, &D::faultRecordAnalogChannelValueRequestReady, this,
        &DFRViewWidget::onFaultRecordAnalogChannelValueRequestReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordAnalogChannelNewArrivedValueReady, this,
        &DFRViewWidget::onFaultRecordAnalogChannelNewArrivedValueReady, Qt::UniqueConnection);
    connect(d, &D::faultRecordAnalogChannelValueReady, this, &DFRViewWidget::onFaultRecordAnalogChannelValueReady,
        Qt::UniqueConnection);
    connect(d, &D::settingGroupCheckReady, this, &DFRViewWidget::onSettingGroupCheckReady, Qt::UniqueConnection);
    connect(d, &D::settingValueReady, this, &DFRViewWidget::onSettingValueReady, Qt::UniqueConnection);

    // A link that goes away mid-upload ends the upload at once, not after the busy display's time-out.
    if (connectionManager()) {
        if (ConnectionInterface* link = connectionManager()->connection(connectionId()))
            connect(link, &ConnectionInterface::disconnected, this, &DFRViewWidget::onLinkLost, Qt::UniqueConnection);
    }
}

bool DFRViewWidget::isUploading() const
{
    return m_choosing || m_reply->awaited() != Step::Idle;
}

void DFRViewWidget::setStep(Step step)
{
    // Each reply of the transfer gets the whole wait.
    m_choosing = false;
    if (step == Step::Idle)
        m_reply->reset();
    else
        m_reply->expect(step, stepName(step));
}

QString DFRViewWidget::stepName(Step step)
{
    switch (step) {
    case Step::List:
        return tr("the fault record list read");
    case Step::Selection:
        return tr("the fault selection");
    case Step::TagsReady:
        return tr("the disturbance data request");
    case Step::OriginalStates:
    case Step::StateChanges:
    case Step::TagsEnd:
        return tr("the status channel transfer");
    case Step::ChannelReady:
        return tr("the channel acknowledgement");
    case Step::ChannelValues:
        return tr("the channel values read");
    case Step::AnalogNames:
        return tr("the analog channel names read");
    case Step::DigitalNames:
        return tr("the digital channel names read");
    case Step::DcGroupCheck:
        return tr("the DC parameter group selection");
    case Step::DcValues:
        return tr("the DC parameter values read");
    case Step::Idle:
        break;
    }
    return QString();
}

void DFRViewWidget::send(const QByteArray& request, const char* what)
{
    if (dispatcher() && sendRequest(request, what))
        return;
    // The link went away before its loss was told (the user closed it between two requests): the
    // upload ends as it does when the loss is told first, in so many words.
    qWarning() << "Fault record upload stopped: cannot send" << what;
    endForLostLink();
}

void DFRViewWidget::onUpload()
{
    if (!checkConnected())
        return;
    if (m_listDialog)
        m_listDialog->close();
    emit loading(tr("Uploading..."), ListDisplayMs);
    setStep(Step::List);
    send(dispatcher() ? dispatcher()->faultRecordListRequest() : QByteArray(), "fault record list request");
}

void DFRViewWidget::onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes)
{
    if (!awaits(Step::List))
        return;
    if (fans.size() != datetimes.size()) {
        qWarning() << "Mismatch in fault record list sizes.";
        return;
    }
    // The list dialog waits for the user, however long.
    setStep(Step::Idle);
    m_choosing = true;

    auto* dialog = new FaultRecordListDialog(fans, datetimes, this);
    dialog->setWindowFlag(Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &FaultRecordListDialog::uploadRequested, this,
        [this, fans, datetimes](int record) { onRecordChosen(fans, datetimes, record); });
    connect(dialog, &QDialog::rejected, this, [this] { m_choosing = false; });
    m_listDialog = dialog;
    emit doneLoading();
    // Shown without a nested event loop: replies of other pages keep arriving while it is open.
    dialog->open();
}

void DFRViewWidget::onRecordChosen(const QStringList& fans, const QStringList& datetimes, int record)
{
    if (!checkConnected())
        return;
    m_record = FaultRecordData();
    m_record.fan = int(fans.value(record).toUInt(nullptr, 10));
    m_record.faultTime = parseLocalStamp(datetimes.value(record));
    if (m_listDialog)
        m_listDialog->accept();
    // The selection's reply is waited for as busily as the list was.
    emit loading(tr("Uploading..."), ListDisplayMs);
    setStep(Step::Selection);
    send(dispatcher()->faultRecordSelectionRequest(ushort(m_record.fan)), "fault selection");
}

void DFRViewWidget::onFaultRecordSelectionReady(uchar /*TOV*/,
    ushort /*FAN*/,
    ushort /*NOF*/,
    ushort NOC,
    ushort /*NOE*/,
    ushort INT,
    uchar hour,
    uchar minute,
    ushort msecond)
{
    if (!awaits(Step::Selection))
        return;
    emit progressLoading(tr("Uploading..."), TransferDisplayMs);
    m_record.hour = hour;
    m_record.minute = minute;
    m_record.msecond = msecond;
    m_record.interval = INT;
    m_noc = NOC;
    emit progressChange(10);
    setStep(Step::TagsReady);
    send(dispatcher()->faultRecordDataRequest(ushort(m_record.fan)), "disturbance data request");
}

void DFRViewWidget::onFaultRecordDigitalChannelValueRequestReady()
{
    if (!awaits(Step::TagsReady))
        return;
    emit progressChange(15);
    setStep(Step::OriginalStates);
    send(dispatcher()->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void DFRViewWidget::onFaultRecordDigitalChannelOriginalValueReady(const QStringList& originalStates)
{
    if (!awaits(Step::OriginalStates))
        return;
    m_record.digitalChannelOriginalValues = originalStates;
    qDebug() << "Original States of digital channels:" << originalStates;
    emit progressChange(20);
    setStep(Step::StateChanges);
    send(dispatcher()->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void DFRViewWidget::onFaultRecordDigitalChannelModifiedValueReady(
    const QStringList& waveIds, const QStringList& digitalIds, const QStringList& newStates)
{
    if (!awaits(Step::StateChanges))
        return;
    m_record.digitalChannelWaveIds = waveIds;
    m_record.digitalChannelIds = digitalIds;
    m_record.digitalChannelNewStates = newStates;
    emit progressChange(25);
    setStep(Step::TagsEnd);
    send(dispatcher()->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void DFRViewWidget::onFaultRecordDigitalChannelValueReady()
{
    if (!awaits(Step::TagsEnd))
        return;
    m_acc = 1;
    m_record.analogChannelValues.clear();
    m_record.analogChannelFactors.clear();
    m_record.dcParameterTexts.clear();
    emit progressChange(30);
    setStep(Step::ChannelReady);
    send(dispatcher()->faultRecordChannelAck(ushort(m_record.fan), uchar(m_acc)), "channel acknowledgement");
}

void DFRViewWidget::onFaultRecordAnalogChannelValueRequestReady(float /*fFull1*/, float /*fFull2*/, float cc2)
{
    if (!awaits(Step::ChannelReady))
        return;
    m_record.analogChannelFactors.append(cc2);
    setStep(Step::ChannelValues);
    send(dispatcher()->faultRecordAnalogChannelValueRequest(ushort(m_record.fan), uchar(m_acc)), "channel request");
}

void DFRViewWidget::onFaultRecordAnalogChannelNewArrivedValueReady(const QStringList& values)
{
    if (!awaits(Step::ChannelValues))
        return;
    // The blocks of channel ACC go into one entry, in arrival order.
    if (m_acc == m_record.analogChannelValues.size())
        m_record.analogChannelValues.last().append(values);
    else
        m_record.analogChannelValues.append(values);
    m_reply->restart();
    send(dispatcher()->faultRecordAnalogChannelValueRequest(ushort(m_record.fan), uchar(m_acc)), "channel request");
}

void DFRViewWidget::onFaultRecordAnalogChannelValueReady()
{
    if (!awaits(Step::ChannelValues))
        return;
    if (m_noc == 0) {
        emit progressChange(100);
        failUpload(tr("The recorded waveform data is invalid."));
        return;
    }
    emit progressChange(35 + (m_acc * 60) / m_noc);
    ++m_acc;
    if (m_acc <= m_noc) {
        setStep(Step::ChannelReady);
        send(dispatcher()->faultRecordChannelAck(ushort(m_record.fan), uchar(m_acc)), "channel acknowledgement");
        return;
    }
    m_acc = 1;
    setStep(Step::AnalogNames);
    send(dispatcher()->faultRecordAnalogChannelNameRequest(), "analog channel names");
}

void DFRViewWidget::onFaultRecordAnalogChannelNameReady(const QStringList& channelNames)
{
    if (!awaits(Step::AnalogNames))
        return;
    m_record.analogChannelNames = withoutEqualsSigns(channelNames);
    emit progressChange(96);
    setStep(Step::DigitalNames);
    send(dispatcher()->faultRecordDigitalChannelNameRequest(), "digital channel names");
}

void DFRViewWidget::onFaultRecordDigitalChannelNameReady(const QStringList& channelNames)
{
    if (!awaits(Step::DigitalNames))
        return;
    m_record.digitalChannelNames = withoutEqualsSigns(channelNames);
    emit progressChange(97);
    if (m_record.analogChannelValues.isEmpty()) {
        emit progressChange(100);
        qWarning() << "Analog channel data does not exist!";
        failUpload(tr("The recorded waveform data is invalid."));
        return;
    }
    if (hasDcChannel(m_record.analogChannelNames)) {
        setStep(Step::DcGroupCheck);
        send(dispatcher()->settingGroupCheckRequest(DcParameterGroup), "setting group 80 selection");
        return;
    }
    emit progressChange(100);
    finishUpload();
}

void DFRViewWidget::onSettingGroupCheckReady(uchar group)
{
    if (!awaits(Step::DcGroupCheck) || group != DcParameterGroup)
        return;
    emit progressChange(98);
    setStep(Step::DcValues);
    send(dispatcher()->settingValueRequest(DcParameterGroup), "setting group 80 values");
}

void DFRViewWidget::onSettingValueReady(uchar group, const QStringList& /*indexes*/, const QStringList& values)
{
    if (!awaits(Step::DcValues) || group != DcParameterGroup)
        return;
    emit progressChange(99);
    // Three values per DC channel, in the order of the DC channels among the analog names.
    int offset = 0;
    for (const QString& name : qAsConst(m_record.analogChannelNames)) {
        if (!isDcChannel(name))
            continue;
        if (offset + 2 < values.size()) {
            m_record.dcParameterTexts.insert(
                name, QStringLiteral("%1,%2,%3").arg(values.at(offset), values.at(offset + 1), values.at(offset + 2)));
            offset += 3;
        }
    }
    emit progressChange(100);
    finishUpload();
}

void DFRViewWidget::finishUpload()
{
    setStep(Step::Idle);
    saveWaveFiles();
}

void DFRViewWidget::failUpload(const QString& text)
{
    setStep(Step::Idle);
    AutoCloseDialog box(tr("Upload"), text, QIcon(QStringLiteral(":/icon/warning.png")), 10);
    box.exec();
}

void DFRViewWidget::onLinkLost()
{
    if (m_listDialog)
        m_listDialog->close();
    endForLostLink();
}

void DFRViewWidget::endForLostLink()
{
    if (!isUploading())
        return;
    const bool transferring = !m_choosing;
    setStep(Step::Idle);
    if (!transferring)
        return;
    qWarning() << "Fault record upload stopped: the link to the device was lost.";
    emit doneLoading();
    AutoCloseDialog box(tr("Upload"), tr("The link to the device was lost. The fault record was not saved."),
        QIcon(QStringLiteral(":/icon/warning.png")), 10);
    box.exec();
}

void DFRViewWidget::onUploadTimedOut(int step)
{
    // A late reply must not start a save: the upload is over, with nothing written.
    qWarning() << "Fault record upload stopped: the device did not answer.";
    m_record = FaultRecordData();
    showNoAnswer(stepName(Step(step)), m_reply->seconds(),
        step == Step::List ? QString() : tr("The fault record was not saved."));
}

QString DFRViewWidget::generateCfg() const
{
    return ::generateCfg(m_record);
}

QString DFRViewWidget::generateHdr() const
{
    return ::generateHdr(m_record);
}

QString DFRViewWidget::waveFileFolder()
{
    return QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/WaveFiles"));
}

QString DFRViewWidget::waveFilePath(const QString& folder, const QString& deviceModel, int fan, const QDateTime& time)
{
    const QString name = safeFileNameComponent(QStringLiteral("%1@[%2]@%3")
                                                   .arg(safeFileNameComponent(deviceModel))
                                                   .arg(fan)
                                                   .arg(time.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    const QString path = QStringLiteral("%1/%2.cfg").arg(folder, name);
    if (!isPathInside(path, folder)) {
        qWarning() << "Wave file path outside its folder:" << path;
        return QString();
    }
    return path;
}

void DFRViewWidget::saveWaveFiles()
{
    m_record.deviceModel = deviceModel();
    m_record.algorithmFlags = deviceComtradeAlgorithm();
    const QString folder = m_waveFolder.isEmpty() ? waveFileFolder() : m_waveFolder;
    const QString cfgPath = ensureDirectory(folder)
        ? waveFilePath(folder, m_record.deviceModel, m_record.fan, m_record.faultTime)
        : QString();
    if (cfgPath.isEmpty()) {
        qWarning() << "Cannot save wave files into" << folder;
    } else {
        SettingsManager::instance()->setValue(SettingKey::WaveFolder, folder);
        const QByteArray cfg = encodeText(generateCfg());
        const QByteArray dat = generateDat(m_record);
        const QByteArray hdr = encodeText(generateHdr());
        const bool hasSamples = std::any_of(m_record.analogChannelValues.cbegin(), m_record.analogChannelValues.cend(),
            [](const QStringList& values) { return !values.isEmpty(); });
        QString error;
        if (dat.isEmpty() && hasSamples) {
            // The writer refuses a .dat beyond what one buffer holds; an empty file must not pass as saved.
            error = QStringLiteral("the .dat text could not be built");
        } else if (writeRecordingFiles(cfgPath, cfg, dat, hdr, &error)) {
            emit recordingSaved(cfgPath);
            return;
        }
        qWarning() << "Wave files not saved:" << error;
    }
    AutoCloseDialog box(tr("Error"), tr("Unable to save wave files."), QIcon(QStringLiteral(":/icon/failure.png")), 10);
    box.exec();
}
