#pragma once

#include "sim/device/simdevicedata.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QScopedPointer>
#include <QString>
#include <functional>

class MainWindow;
class SimDevice;
class SimDeviceHost;
class QWidget;

// A status page driven in the real main window against the simulated device, over Ethernet in the
// test's own network namespace. start() brings up the device and the window, connects, waits for
// the loaded configuration and shortens the pages' polling.
class PageFixture
{
public:
    PageFixture();
    ~PageFixture();

    // False (with the reason in *error) when the device cannot start or the window never gets ready.
    bool start(const SimDeviceData& data, QString* error);
    void stop();

    MainWindow& window() { return *m_window; }
    SimDevice* device() const;
    // Shows the page behind the navigation button with this id ("analog", "bi", "report", ...).
    void showPage(const QString& id);
    // The requests of this kind the device received, in order, as they arrived.
    QList<QByteArray> requests(const QString& kind) const;
    int requestCount(const QString& kind) const { return requests(kind).size(); }
    // The requests of every kind the device received.
    int requestCount() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }

    // What openpyxl reads from a one-sheet workbook: its title and (row, column) -> value as text.
    struct Sheet
    {
        QString title;
        QMap<QPair<int, int>, QString> cells;
        int maxRow = 0;
        int maxColumn = 0;
    };
    static bool readSheet(const QString& path, Sheet* sheet, QString* error);
    // A modal-dialog answer for the save dialog: picks path and accepts.
    static std::function<void(QWidget*)> chooseFile(const QString& path);

private:
    QScopedPointer<SimDeviceHost> m_device;
    QScopedPointer<MainWindow> m_window;
    QList<QPair<QString, QByteArray>> m_requests;
};
