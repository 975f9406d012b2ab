// The upload half of the fault-record page: the list, the progress and the files of the record that
// FaultRecordUpload collects.
#include "comtrade/dfrviewwidget.h"

#include "app/pathhelpers.h"
#include "app/settingsmanager.h"
#include "comtrade/core/comtradewriter.h"
#include "comtrade/core/faultrecordupload.h"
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

// The busy displays of the list request and of the transfer: they end with the list or the
// transfer, at the latest one reply wait after the device fell silent.
constexpr int ListDisplayMs = ReplyWait::LoadingMs;
constexpr int TransferDisplayMs = 600000;

} // namespace

// Called from the constructor's initializer list, where m_upload is the first of the page's own
// members to be set. The lambdas and connections may therefore only keep this; the tabs and the
// other members are not there until a signal arrives later.
FaultRecordUpload* DFRViewWidget::createUpload()
{
    auto* upload = new FaultRecordUpload(
        [this](const QByteArray& request, const char* what) {
            // The dispatcher is tested first, so without one sendRequest is not called; false
            // tells the upload that its request did not go out.
            if (dispatcher() && sendRequest(request, what))
                return true;
            qWarning() << "Fault record upload stopped: cannot send" << what;
            return false;
        },
        this);
    // The link went away before its loss was told (the user closed it between two requests): the
    // upload ends as it does when the loss is told first, in so many words.
    connect(upload, &FaultRecordUpload::sendFailed, this, &DFRViewWidget::endForLostLink);
    connect(upload, &FaultRecordUpload::listReady, this, &DFRViewWidget::onFaultRecordListReady);
    // The transfer gets its own limit of 600000 ms, ten minutes, in place of the list's shorter
    // display.
    connect(upload, &FaultRecordUpload::transferStarted, this,
        [this] { emit progressLoading(tr("Uploading..."), TransferDisplayMs); });
    connect(upload, &FaultRecordUpload::progress, this, &DevicePage::progressChange);
    // saveWaveFiles reads the record back from m_upload, so the upload must still hold it when
    // this signal comes.
    connect(upload, &FaultRecordUpload::completed, this, &DFRViewWidget::saveWaveFiles);
    connect(upload, &FaultRecordUpload::invalidRecording, this, [this] {
        AutoCloseDialog box(tr("Upload"), tr("The recorded waveform data is invalid."),
            QIcon(QStringLiteral(":/icon/warning.png")), 10, QString(), QString(), window());
        box.exec();
    });
    connect(upload, &FaultRecordUpload::noAnswer, this, &DFRViewWidget::onUploadTimedOut);
    return upload;
}

void DFRViewWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    m_upload->setDispatcher(d);
    // A link that goes away mid-upload ends the upload at once, not after the busy display's time-out.
    if (connectionManager()) {
        // The unique connection keeps a second call for the same link from running onLinkLost
        // twice. It works with a member function as the slot, not with a lambda.
        if (ConnectionInterface* link = connectionManager()->connection(connectionId()))
            connect(link, &ConnectionInterface::disconnected, this, &DFRViewWidget::onLinkLost, Qt::UniqueConnection);
    }
}

// Refers to the record inside m_upload, not to a copy: a later upload can change what the caller
// sees.
const FaultRecordData& DFRViewWidget::uploadedRecord() const
{
    return m_upload->record();
}

bool DFRViewWidget::isUploading() const
{
    // The upload's step alone does not cover the time the user spends in the list, so m_choosing
    // counts as uploading too.
    return m_choosing || m_upload->step() != FaultRecordUpload::Idle;
}

// Gives the words that onUploadTimedOut puts into its message. The switch has no default, so that
// a compiler checking enum switches can point out a step added without a text; Idle gives an empty
// string.
QString DFRViewWidget::stepName(FaultRecordUpload::Step step)
{
    switch (step) {
    case FaultRecordUpload::List:
        return tr("the fault record list read");
    case FaultRecordUpload::Selection:
        return tr("the fault selection");
    case FaultRecordUpload::TagsReady:
        return tr("the disturbance data request");
    case FaultRecordUpload::OriginalStates:
    case FaultRecordUpload::StateChanges:
    case FaultRecordUpload::TagsEnd:
        return tr("the status channel transfer");
    case FaultRecordUpload::ChannelReady:
        return tr("the channel acknowledgement");
    case FaultRecordUpload::ChannelValues:
        return tr("the channel values read");
    case FaultRecordUpload::AnalogNames:
        return tr("the analog channel names read");
    case FaultRecordUpload::DigitalNames:
        return tr("the digital channel names read");
    case FaultRecordUpload::DcGroupCheck:
        return tr("the DC parameter group selection");
    case FaultRecordUpload::DcValues:
        return tr("the DC parameter values read");
    case FaultRecordUpload::Idle:
        break;
    }
    return QString();
}

void DFRViewWidget::onUpload()
{
    if (!checkConnected())
        return;
    if (m_listDialog)
        m_listDialog->close();
    emit loading(tr("Uploading..."), ListDisplayMs);
    // Cleared before the request goes out: if sending fails, endForLostLink would otherwise take
    // the user to be still choosing and end without doneLoading or a box.
    m_choosing = false;
    m_upload->requestList();
}

void DFRViewWidget::onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes)
{
    // The list dialog waits for the user, however long.
    m_choosing = true;

    auto* dialog = new FaultRecordListDialog(fans, datetimes, this);
    dialog->setWindowFlag(Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The lambda keeps its own copies of both lists, because the index the dialog reports counts
    // in exactly these lists.
    connect(dialog, &FaultRecordListDialog::uploadRequested, this,
        [this, fans, datetimes](int record) { onRecordChosen(fans, datetimes, record); });
    // Only a dismissed list clears the flag here; a chosen record goes through accept(), which
    // does not emit rejected, and onRecordChosen clears it.
    connect(dialog, &QDialog::rejected, this, [this] { m_choosing = false; });
    m_listDialog = dialog;
    emit doneLoading();
    // Shown without a nested event loop: replies of other pages keep arriving while it is open.
    dialog->open();
}

void DFRViewWidget::onRecordChosen(const QStringList& fans, const QStringList& datetimes, int record)
{
    // Without a connection the list stays open and m_choosing stays set, so the user can choose
    // again or dismiss it.
    if (!checkConnected())
        return;
    if (m_listDialog)
        m_listDialog->accept();
    // The selection's reply is waited for as busily as the list was.
    emit loading(tr("Uploading..."), ListDisplayMs);
    m_choosing = false;
    // value() gives an empty string for an index outside the list and toUInt gives 0 for text that
    // is no number, so neither stops the program: "17" selects fault 17, "x" fault 0.
    m_upload->select(int(fans.value(record).toUInt(nullptr, 10)), parseLocalStamp(datetimes.value(record)));
}

void DFRViewWidget::onLinkLost()
{
    // Closing the open list emits rejected, which clears m_choosing before endForLostLink looks at
    // it; the upload's step then decides whether there is anything left to end.
    if (m_listDialog)
        m_listDialog->close();
    endForLostLink();
}

void DFRViewWidget::endForLostLink()
{
    if (!isUploading())
        return;
    // Taken before the flag is cleared on the next line. A user who was still choosing has no
    // transfer to lose and gets no box.
    const bool transferring = !m_choosing;
    m_choosing = false;
    m_upload->end();
    if (!transferring)
        return;
    qWarning() << "Fault record upload stopped: the link to the device was lost.";
    emit doneLoading();
    // The box comes last because exec() runs a nested event loop: whatever is handled while it
    // stands finds the upload ended and the busy display gone.
    AutoCloseDialog box(tr("Upload"), tr("The link to the device was lost. The fault record was not saved."),
        QIcon(QStringLiteral(":/icon/warning.png")), 10, QString(), QString(), window());
    box.exec();
}

void DFRViewWidget::onUploadTimedOut(FaultRecordUpload::Step step, int seconds)
{
    // While the list is being read no record has been chosen yet, so the sentence about the
    // unsaved record is left out for that step.
    showNoAnswer(
        stepName(step), seconds, step == FaultRecordUpload::List ? QString() : tr("The fault record was not saved."));
}

QString DFRViewWidget::generateCfg() const
{
    // The leading :: picks the free function; the plain name would find this member, which takes
    // no argument.
    return ::generateCfg(m_upload->record());
}

QString DFRViewWidget::generateHdr() const
{
    return ::generateHdr(m_upload->record());
}

QString DFRViewWidget::waveFileFolder()
{
    return QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/WaveFiles"));
}

QString DFRViewWidget::waveFilePath(const QString& folder, const QString& deviceModel, int fan, const QDateTime& time)
{
    // The model is cleaned by itself first and the joined name once more. The time is part of the
    // name down to the millisecond, so two records of one fault number differ: 14:05:09.042 ends
    // it in 140509-042.
    const QString name = safeFileNameComponent(QStringLiteral("%1@[%2]@%3")
                                                   .arg(safeFileNameComponent(deviceModel))
                                                   .arg(fan)
                                                   .arg(time.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    const QString path = QStringLiteral("%1/%2.cfg").arg(folder, name);
    // Checked on the finished path, after all parts are joined. The empty result is what
    // saveWaveFiles takes as "cannot save".
    if (!isPathInside(path, folder)) {
        qWarning() << "Wave file path outside its folder:" << path;
        return QString();
    }
    return path;
}

void DFRViewWidget::saveWaveFiles()
{
    // A reference to the upload's own record: the model and flags set here must be in place before
    // generateCfg() and generateHdr(), which read the same record through m_upload.
    FaultRecordData& record = m_upload->record();
    record.deviceModel = deviceModel();
    record.algorithmFlags = deviceComtradeAlgorithm();
    const QString folder = m_waveFolder.isEmpty() ? waveFileFolder() : m_waveFolder;
    // The folder is created first; if that fails the path stays empty and ends in the same branch
    // as a refused name.
    const QString cfgPath
        = ensureDirectory(folder) ? waveFilePath(folder, record.deviceModel, record.fan, record.faultTime) : QString();
    if (cfgPath.isEmpty()) {
        qWarning() << "Cannot save wave files into" << folder;
    } else {
        // Remembered before anything is written, so the next Open starts in this folder even when
        // the writing fails.
        SettingsManager::instance()->setValue(SettingKey::WaveFolder, folder);
        const QByteArray cfg = encodeText(generateCfg());
        const QByteArray dat = generateDat(record);
        const QByteArray hdr = encodeText(generateHdr());
        // Tells a recording without analog values, whose empty .dat is accepted, from one whose
        // values could not be turned into text. One channel with a value is enough.
        const bool hasSamples = std::any_of(record.analogChannelValues.cbegin(), record.analogChannelValues.cend(),
            [](const QStringList& values) { return !values.isEmpty(); });
        QString error;
        if (dat.isEmpty() && hasSamples) {
            // The writer refuses a .dat beyond what one buffer holds; an empty file must not pass as saved.
            error = QStringLiteral("the .dat text could not be built");
        } else if (writeRecordingFiles(cfgPath, cfg, dat, hdr, &error)) {
            // Emitted only once the files are written, since the page opens the .cfg in response.
            // The return skips the error box, which every other path reaches.
            emit recordingSaved(cfgPath);
            return;
        }
        qWarning() << "Wave files not saved:" << error;
    }
    AutoCloseDialog box(tr("Error"), tr("Unable to save wave files."), QIcon(QStringLiteral(":/icon/failure.png")), 10,
        QString(), QString(), window());
    box.exec();
}
