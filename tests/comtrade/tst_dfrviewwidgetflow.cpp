/*
 * Joins a simulated device and the receiving side in one process over loopback, then drives the
 * page through its widgets. A descriptor accepted by the server becomes a TcpConnection registered
 * with the manager, and the bytes it receives go to the dispatcher. The page gets the manager, the
 * connection id and the same dispatcher, so the link must be up before the page is set up.
 * Progress depends on the event loop, which is why the slow steps are polled with timeouts.
 */
#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "link/connectionmanager.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/testappfolder.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradeplotwidget.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <qcustomplot.h>

// The fault-record page against the simulated device over TCP: Upload in an empty tab lists the
// records, the chosen one is transferred, written as COMTRADE files and opened in that tab.
class TestDFRViewWidgetFlow : public QObject
{
    Q_OBJECT

private slots:
    void uploadOpensInTheCurrentTab();

private:
    TestAppFolder m_folder;
};

void TestDFRViewWidgetFlow::uploadOpensInTheCurrentTab()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    TcpServer server;
    UdpBroadcaster beacon;
    QString id;
    server.setAllowedPeer(QHostAddress("127.0.0.2"));
    // The lambdas capture locals by reference, and the id is filled in only here, when a
    // descriptor arrives.
    connect(&server, &TcpServer::nextDescriptor, this, [&](qintptr descriptor) {
        auto* link = new TcpConnection(descriptor);
        id = TcpConnection::makeId(descriptor);
        // Once the link is up, the beacon and the server have done their work and are stopped.
        connect(link, &ConnectionInterface::connected, this, [&] {
            beacon.stop();
            server.stop();
        });
        connect(link, &ConnectionInterface::dataReceived, this,
            [&](const QString&, const QByteArray& data) { dispatcher.processData(data, false); });
        manager.addConnection(id, link);
    });
    server.start(1048);
    beacon.setTargetAddress(QStringLiteral("127.0.0.2"));
    beacon.start();
    // Both conditions matter: the device must see its main link, and the id must be filled in
    // before it is passed to setConnection.
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !id.isEmpty(), 10000);

    // Declared before the page, so the page is destroyed first and the folder is removed
    // afterwards.
    QTemporaryDir waveFolder;
    DFRViewWidget page;
    page.setWaveFileFolder(waveFolder.path());
    page.setConnection(&manager, id, &dispatcher);
    page.connected = true;
    page.addNewTab();
    // Selects the added tab, so that a result opened in tab 0 by mistake would be noticed below.
    page.tabWidget()->setCurrentIndex(1);
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    page.onUpload();
    QTRY_VERIFY_WITH_TIMEOUT(page.findChild<FaultRecordListDialog*>(), 10000);
    auto* list = page.findChild<FaultRecordListDialog*>();
    QVERIFY(list->table()->rowCount() >= 1);
    auto* button = qobject_cast<QPushButton*>(list->table()->cellWidget(0, 2));
    QVERIFY(button);
    // Read before the click, so the later check of the tab title does not depend on the dialog
    // still existing.
    const QString fan = list->table()->item(0, 0)->text();
    button->click();

    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(1)), 60000);
    // Still two tabs: the plot took the place of the empty tab's widget instead of adding a third.
    QCOMPARE(page.tabWidget()->count(), 2);
    QCOMPARE(page.tabWidget()->currentIndex(), 1);
    QVERIFY(page.tabWidget()->tabText(1).endsWith(".cfg"));
    QVERIFY(page.tabWidget()->tabText(1).contains(QStringLiteral("@[%1]@").arg(fan)));
    QVERIFY(QFile::exists(page.tabWidget()->tabToolTip(1)));
    QVERIFY(page.tabWidget()->tabToolTip(1).startsWith(waveFolder.path()));
    // The first tab stayed empty.
    QVERIFY(!qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(0)));

    auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(1));
    auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
    QVERIFY(model->rowCount() > 0);
    // One graph is expected for each row of the channel table.
    QCOMPARE(viewer->graphs().size(), model->rowCount());
    QVERIFY(viewer->graphs().first()->dataCount() > 0);
    QCOMPARE(viewer->t1Index(), 0);
}

QTEST_MAIN(TestDFRViewWidgetFlow)
#include "tst_dfrviewwidgetflow.moc"
