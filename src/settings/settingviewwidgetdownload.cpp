// SettingViewWidget: the download (its frames, its start and outcome) and the active setting group.
#include "settings/settingviewwidget.h"

#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "settings/settingsgroupmodel.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The busy display of a download and of the active group's read and switch; each reply is waited
// for on its own (the common reply wait).
constexpr int kDownloadDisplayMs = 30000;
constexpr int kRestartNoticeMs = ReplyWait::LoadingMs;
constexpr int kMaxItems = 255; // NGD and the GIN entry are one byte each
constexpr int kMaxDialogGroup = 7; // the highest group the setting group dialog offers

} // namespace

QString SettingViewWidget::settingWriteProblem() const
{
    const QList<Setting> settings = model->newSettingsGroup().settings();
    if (settings.isEmpty())
        return tr("The table holds no settings to download: upload them first. Nothing was sent.");
    if (settings.size() > kMaxItems)
        return tr("The table holds %1 settings; at most 255 can be written in one frame.").arg(settings.size());
    for (const Setting& s : settings) {
        if (s.ioa() > uint(kMaxItems))
            return tr("Setting %1 has the entry number %2; only entries up to 255 can be written.")
                .arg(s.description())
                .arg(s.ioa());
        if (!std::isfinite(s.value()))
            return tr("The new value of %1 is not a number.").arg(s.description());
        const bool isFloat = s.type() == Setting::Float;
        if (!isFloat && (widthForUInt < 1 || widthForUInt > 4))
            return tr("The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.")
                .arg(widthForUInt);
        // Unsigned in the width, or negative in its two's complement: anything else would be cut. A
        // float beyond single precision would reach the device as infinity.
        if (!SettingWriteValue { 0, isFloat, s.value() }.fitsWrite(widthForUInt))
            return tr("The new value of %1 does not fit in the %2 bytes the device takes.")
                .arg(s.description())
                .arg(isFloat ? 4 : int(widthForUInt));
    }
    return QString();
}

QByteArray SettingViewWidget::buildSettingWriteFrame(bool check) const
{
    if (!settingWriteProblem().isEmpty() || !dispatcher())
        return QByteArray();
    const QList<Setting> settings = model->newSettingsGroup().settings();
    QVector<SettingWriteValue> values;
    values.reserve(settings.size());
    for (const Setting& s : settings)
        values.append({ quint8(s.ioa()), s.type() == Setting::Float, s.value() });
    return dispatcher()->settingWriteRequest(values, widthForUInt, check);
}

void SettingViewWidget::onDownload()
{
    qDebug() << "Download setting to device.";
    // The value being typed goes out with the rest, or nothing does.
    if (!commitOpenEdit())
        return;
    const QModelIndex invalid = model->firstInvalidIndex();
    if (invalid.isValid()) {
        table->scrollTo(invalid);
        showBox(
            tr("Error"), tr("There are invalid new settings in the table. Please re-enter."), ":/icon/failure.png", 10);
        return;
    }
    const QString problem = settingWriteProblem();
    if (!problem.isEmpty()) {
        qWarning() << "Download refused:" << problem;
        showBox(tr("Error"), problem, ":/icon/failure.png", 10);
        return;
    }
    // The dialog proposes the group the table was uploaded from, where its values belong.
    int picked = model->rowCount() > 0 ? int(group.groupId()) : int(groupId);
    if (groupId <= 9 && picked > kMaxDialogGroup) {
        // The dialog cannot show that group, and would propose another one in its place.
        qWarning() << "Download refused: the table belongs to group" << picked;
        showBox(tr("Error"),
            tr("This table belongs to setting group %1, but a download can write only to groups 0 to %2. Nothing "
               "was sent.")
                .arg(picked)
                .arg(kMaxDialogGroup),
            ":/icon/failure.png", 10);
        return;
    }
    if (!checkUser())
        return;
    if (!checkConnected())
        return;
    uchar g = groupId;
    if (groupId <= 9) {
        if (!askSettingGroup(this, picked))
            return;
        g = uchar(picked);
        groupId = g;
        groupSpin->setValue(picked);
    }
    emit loading(tr("Downloading..."), kDownloadDisplayMs);
    m_exchange->download(g);
}

void SettingViewWidget::onDownloaded(bool written)
{
    emit doneLoading();
    if (!written) {
        // The edits stay in the table for another attempt; nothing was written, so nothing restarts.
        showBox(tr("Download"), tr("Download failed"), ":/icon/failure.png", 10);
        return;
    }
    if (idChangable) {
        showBox(tr("Download"), tr("Download successful"), ":/icon/success.png", 3);
        followUpRead([this] { startUpload(); });
        return;
    }
    // The device restarts as soon as it has acknowledged: the link it drops while the result box is
    // read is the planned restart, not a loss. The restart notice, which closes the link and waits
    // for the device, follows the box.
    emit restartExpected();
    showBox(tr("Download"), tr("Download successful"), ":/icon/success.png", 3);
    emit loading(tr("Restarting..."), kRestartNoticeMs);
}

bool SettingViewWidget::askSettingGroup(QWidget* parent, int& group)
{
    QDialog dialog(parent);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowTitle(QObject::tr("Enter Setting Group"));
    dialog.setWindowIcon(QIcon(QStringLiteral(":/icon/rename.png")));
    dialog.resize(300, 100);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QObject::tr("Group:"), &dialog));
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("groupSpin"));
    spin->setRange(0, kMaxDialogGroup);
    spin->setSingleStep(1);
    spin->setValue(group);
    layout->addWidget(spin);
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* ok = buttons->addButton(QObject::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setIcon(QIcon(QStringLiteral(":/icon/check.png")));
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = buttons->addButton(QObject::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setIcon(QIcon(QStringLiteral(":/icon/close.png")));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    group = spin->value();
    return true;
}

// --- Active setting group ---------------------------------------------------------------------------

void SettingViewWidget::onUploadActiveSettingGroup()
{
    qDebug() << "Upload active setting group from device.";
    if (!checkConnected())
        return;
    emit loading(tr("Uploading..."), kDownloadDisplayMs);
    m_exchange->readActiveGroup();
}

void SettingViewWidget::onActiveGroupRead(int activeGroup)
{
    activeGroupSpin->setValue(activeGroup);
    emit doneLoading();
    showBox(tr("Upload Active Group"), tr("Upload Successful"), ":/icon/success.png", 3);
}

void SettingViewWidget::onDownloadActiveSettingGroup()
{
    qDebug() << "Download active setting group to device.";
    if (!commitOpenEdit())
        return;
    if (!checkUser())
        return;
    if (!checkConnected())
        return;
    int picked = 0;
    if (!askSettingGroup(this, picked))
        return;
    emit loading(tr("Downloading..."), kDownloadDisplayMs);
    m_exchange->switchActiveGroup(uchar(picked));
}

void SettingViewWidget::onActiveGroupSwitched(int activeGroup)
{
    emit doneLoading();
    if (activeGroup == -1) {
        showBox(tr("Switch Active Group"), tr("Failed to switch the active group, which has not been set before."),
            ":/icon/failure.png", 10);
        followUpRead([this] { onUploadActiveSettingGroup(); });
        return;
    }
    activeGroupSpin->setValue(activeGroup);
    showBox(tr("Switch Active Group"), tr("Switch active group successful"), ":/icon/success.png", 3);
}
