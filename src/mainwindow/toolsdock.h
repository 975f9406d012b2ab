#pragma once

#include "link/connectiontype.h"

#include <QByteArray>
#include <QDockWidget>

class Iec103AsduWidget;
class LogViewerWidget;
class LogWidget;
class QMainWindow;
class QTabWidget;

// The main window's bottom "Tools" dock: the traffic logs of the beacon, the TCP link and the serial
// link, the ASDU parser and the log viewer, as tabs. It is closed or docked at the bottom, never
// floating; it opens on the tool asked for and closes through its corner button or Escape.
class ToolsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit ToolsDock(QMainWindow* window);

    LogWidget* udpLog() const { return m_udpLog; }
    LogWidget* tcpLog() const { return m_tcpLog; }
    LogWidget* usbLog() const { return m_usbLog; }
    Iec103AsduWidget* asduParser() const { return m_asduParser; }
    LogViewerWidget* logViewer() const { return m_logViewer; }

    // Opens the dock where it is closed and brings the tab of tool to the front.
    void showTool(QWidget* tool);
    // A frame of the link of type: in the TCP log or the serial log. A received generic ASDU is shown
    // with the starts of its data sets highlighted.
    void logSent(ConnectionType type, const QByteArray& data);
    void logReceived(ConnectionType type, const QByteArray& data);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogWidget* trafficLog(ConnectionType type) const;
    // Makes the window taller by up to `by` pixels where the screen has room; false when it did not grow.
    bool growWindow(int by);

    QMainWindow* m_window;
    LogWidget* m_udpLog;
    LogWidget* m_tcpLog;
    LogWidget* m_usbLog;
    Iec103AsduWidget* m_asduParser;
    LogViewerWidget* m_logViewer;
    QTabWidget* m_tabs;
};
