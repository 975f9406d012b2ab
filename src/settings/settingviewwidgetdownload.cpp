// SettingViewWidget: the download (its frames, its start and outcome) and the active setting group.
#include "settings/settingviewwidget.h"

#include "protocol/genericasdu.h"
#include "protocol/iec103constants.h"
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
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The busy display of a download and of the active group's read and switch; each reply is waited
// for on its own (the common reply wait).
constexpr int kDownloadDisplayMs = 30000;
constexpr int kRestartNoticeMs = ReplyWait::LoadingMs;
constexpr int kMaxItems = 255; // NGD and the GIN entry are one byte each
constexpr int kMaxDialogGroup = 7; // the highest group the setting group dialog offers

QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

QString SettingViewWidget::settingWriteProblem() const
{
    const QList<Setting> settings = model->newSettingsGroup().settings();
    if (settings.size() > kMaxItems)
        return tr("The table holds %1 settings; at most 255 can be written in one frame.").arg(settings.size());
    for (const Setting& s : settings) {
        if (s.ioa() > uint(kMaxItems))
            return tr("Setting %1 has the entry number %2; only entries up to 255 can be written.")
                .arg(s.description())
                .arg(s.ioa());
        if (!std::isfinite(s.value()))
            return tr("The new value of %1 is not a number.").arg(s.description());
        if (s.type() == Setting::Float)
            continue;
        if (widthForUInt < 1 || widthForUInt > 4)
            return tr("The device reported a value width of %1 bytes; only 1 to 4 bytes can be written.")
                .arg(widthForUInt);
        // Unsigned in the width, or negative in its two's complement: anything else would be cut.
        const qint64 v = qint64(std::trunc(s.value()));
        const int bits = 8 * widthForUInt;
        if (v < -(qint64(1) << (bits - 1)) || v > (qint64(1) << bits) - 1)
            return tr("The new value of %1 does not fit in the %2 bytes the device takes.")
                .arg(s.description())
                .arg(widthForUInt);
    }
    return QString();
}

QByteArray SettingViewWidget::buildSettingWriteFrame(bool check) const
{
    if (!settingWriteProblem().isEmpty() || !dispatcher())
        return QByteArray();
    const QList<Setting> settings = model->newSettingsGroup().settings();
    GenericAsdu asdu;
    asdu.typ = iec103::typ::GenericData;
    asdu.vsq = iec103::VsqSingle;
    asdu.cot = iec103::cot::GenericWrite;
    asdu.addr = dispatcher()->deviceAddress();
    asdu.fun = iec103::FunGeneric;
    asdu.inf = check ? iec103::inf::WriteWithConfirm : iec103::inf::WriteWithExecute;
    asdu.rii = check ? iec103::rii::WriteCheck : iec103::rii::WriteExecute;
    asdu.ngd = quint8(settings.size());
    for (const Setting& s : settings) {
        GenericDataItem item;
        item.group = iec103::group::Settings;
        item.entry = quint8(s.ioa());
        item.kod = iec103::kod::Value;
        item.gddNumber = 1;
        if (s.type() == Setting::Float) {
            const float f = float(s.value());
            quint32 bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            item.gddType = iec103::gdd::Float;
            item.gddSize = 4;
            item.data = littleEndian(bits, 4);
        } else {
            // Truncated toward zero; a negative value goes out in two's complement of the width.
            const qint64 v = qint64(std::trunc(s.value()));
            item.gddType = iec103::gdd::Unsigned;
            item.gddSize = widthForUInt;
            item.data = littleEndian(quint32(quint64(v)), widthForUInt);
        }
        asdu.items.append(item);
    }
    return serializeGenericAsdu(asdu);
}

void SettingViewWidget::onDownload()
{
    qDebug() << "Download setting to device.";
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
        followUpRead([this] { onUpload(); });
        return;
    }
    // The device restarts as soon as it has acknowledged: announce it before the result box, so
    // that the link the device drops meanwhile is taken for the planned restart, not for a loss.
    emit loading(tr("Restarting..."), kRestartNoticeMs);
    showBox(tr("Download"), tr("Download successful"), ":/icon/success.png", 3);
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
