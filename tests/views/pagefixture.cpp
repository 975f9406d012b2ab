/*
 * Joins the real main window to a simulated device and records the requests the device reports, so
 * a test can compare what a page shows with what it asked for. start() has to succeed before
 * window(), showPage() or the request lists are of use, and stop() takes everything down again.
 * readSheet() stands apart: it needs neither window nor device, only a workbook on disk and the
 * Python script that dumps it.
 */
#include "pagefixture.h"

#include "device/deviceconfiguration.h"
#include "mainwindow/mainwindow.h"
#include "protocol/replywait.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicehost.h"
#include "support/windowprobe.h"

#include "support/modaldialoganswerer.h"
#include "support/pythonscript.h"

#include <QDebug>
#include <QFileDialog>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;
// Every wait of the window at a fifth: the pages poll every 600 ms, the template chain waits 800 ms
// for each reply.
constexpr double kWaitScale = 0.2;
} // namespace

PageFixture::PageFixture() = default;

PageFixture::~PageFixture()
{
    stop();
}

// error must not be null: the failure paths write through it unchecked. A failed start leaves what
// it already made in place until stop() or the destructor removes it.
bool PageFixture::start(const SimDeviceData& data, QString* error)
{
    ReplyWait::setScaleForTesting(kWaitScale);
    if (!WindowProbe::showEnglishWindow(m_window, QSize(1280, 800))) {
        *error = QStringLiteral("the main window was never shown");
        return false;
    }

    m_device.reset(new SimDeviceHost(data));
    // Connected before the device listens, so the first request is recorded too.
    QObject::connect(
        m_device->device(), &SimDevice::requestReceived, [this](const QString& kind, const QByteArray& request) {
            m_requests.append({ kind, request });
        });
    if (!m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), error))
        return false;
    QSignalSpy ready(WindowProbe::deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    WindowProbe::connectOverEthernet(*m_window, kDeviceAddress);
    if (!QTest::qWaitFor([this] { return m_window->isConnected(); }, kConnectMs)) {
        *error = QStringLiteral("the window never connected");
        return false;
    }
    if (!ready.wait(kLoadMs)) {
        *error = QStringLiteral("the device configuration never got ready");
        return false;
    }
    // The shortened load ends within the 3 s of the "Connected" message: the window as after a load of
    // the times of use.
    if (!QTest::qWaitFor([this] { return m_window->statusBar()->currentMessage().isEmpty(); }, 5000)) {
        *error = QStringLiteral("the status message after the connect never went");
        return false;
    }
    return true;
}

// Also runs from the destructor, so a second call must do no harm: resetting empty pointers does
// nothing. The list is cleared after the device is gone, which drops requests recorded during the
// teardown. The wait scale is static and would otherwise outlast the fixture.
void PageFixture::stop()
{
    m_window.reset();
    m_device.reset();
    m_requests.clear();
    ReplyWait::setScaleForTesting(1);
}

SimDevice* PageFixture::device() const
{
    return m_device ? m_device->device() : nullptr;
}

void PageFixture::showPage(const QString& id)
{
    // An id without a button leaves the current page shown and reports nothing.
    if (QToolButton* button = WindowProbe::navigationButton(*m_window, id))
        button->click();
}

QList<QByteArray> PageFixture::requests(const QString& kind) const
{
    QList<QByteArray> out;
    for (const auto& r : m_requests) {
        if (r.first == kind)
            out.append(r.second);
    }
    return out;
}

// Pass a fresh Sheet: cells are added to those already there and maxColumn only grows.
bool PageFixture::readSheet(const QString& path, Sheet* sheet, QString* error)
{
    QByteArray json;
    if (!PythonScript::run(PythonScript::scriptPath("support/dump_workbook.py"), { path }, &json, error))
        return false;
    // Output that is no JSON object gives an empty book here, which ends below as "0 sheets".
    const QJsonObject book = QJsonDocument::fromJson(json).object();
    const QJsonArray names = book.value("sheets").toArray();
    if (names.size() != 1) {
        *error = QStringLiteral("%1 sheets").arg(names.size());
        return false;
    }
    sheet->title = names.at(0).toString();
    const QJsonObject data = book.value("data").toObject().value(sheet->title).toObject();
    for (const QJsonValue& value : data.value("cells").toArray()) {
        const QJsonArray cell = value.toArray();
        const int row = cell.at(0).toInt();
        const int column = cell.at(1).toInt();
        sheet->cells.insert({ row, column }, cell.at(3).toVariant().toString());
        // The width comes from the cells themselves, the height from the script: cells in columns
        // 1, 2 and 4 give maxColumn 4.
        sheet->maxColumn = qMax(sheet->maxColumn, column);
    }
    sheet->maxRow = data.value("max_row").toInt();
    return true;
}

std::function<void(QWidget*)> PageFixture::chooseFile(const QString& path)
{
    return ModalDialogAnswerer::chooseFile(path);
}
