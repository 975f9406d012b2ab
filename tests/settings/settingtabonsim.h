#pragma once

#include "settingsloopback.h"

#include "settings/settingsgroupmodel.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/modaldialoganswerer.h"

#include <QDialog>
#include <QSpinBox>
#include <QStringList>
#include <QtTest>

// The protection setting tab of group 0 on a simulated device in-process: uploaded, and downloaded
// to group 0 with the read-back that follows, as a user does both through the tab's boxes.
struct SettingTabOnSim
{
    explicit SettingTabOnSim(const SimDeviceData& data)
        : loop(data)
        , view(0x00, true)
    {
        view.setTabName(QStringLiteral("PROT SET"));
        view.setConnection(&loop.manager, loop.id(), &loop.dispatcher);
        view.setConnected(true);
    }

    bool upload()
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        view.onUpload();
        return answerer.waitForSeen(1)
            && QTest::qWaitFor([this] { return view.exchange() == SettingViewWidget::Exchange::Idle; })
            && model()->rowCount() > 0;
    }

    // The download to group 0 and the read-back that follows it: empty when both ended well,
    // otherwise the boxes shown.
    QString download()
    {
        loop.device.clearReceivedRequests();
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
        answerer.enqueue([](QWidget* w) {
            w->findChild<QSpinBox*>(QStringLiteral("groupSpin"))->setValue(0);
            qobject_cast<QDialog*>(w)->accept();
        });
        answerer.enqueue(ModalDialogAnswerer::accept()); // "Download successful"
        answerer.enqueue(ModalDialogAnswerer::accept()); // "Upload successful" of the read-back
        view.onDownload();
        if (answerer.waitForSeen(4, 5000) && answerer.anySeen(QStringLiteral("Download"), QStringLiteral("successful"))
            && QTest::qWaitFor([this] { return view.exchange() == SettingViewWidget::Exchange::Idle; }))
            return QString();
        QStringList boxes;
        for (const ModalDialogAnswerer::Seen& seen : answerer.seen())
            boxes << seen.title + QStringLiteral(": ") + seen.labels.join(QLatin1Char(' '));
        return QStringLiteral("the download did not end well: %1").arg(boxes.join(QStringLiteral(" | ")));
    }

    SettingsGroupModel* model() const { return view.settingsModel(); }
    QString text(int row, int column) const { return model()->data(model()->index(row, column)).toString(); }

    SettingsLoopback loop;
    SettingViewWidget view;
};
