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
// floating; it opens on the tool asked for and closes through its corner button or Escape. Its tools
// are made when the dock first opens or one of them is asked for: the window opens without them.
class ToolsDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit ToolsDock(QMainWindow* window);

    LogWidget* udpLog() { return tools().udpLog; }
    LogWidget* tcpLog() { return tools().tcpLog; }
    LogWidget* usbLog() { return tools().usbLog; }
    Iec103AsduWidget* asduParser() { return tools().asduParser; }
    LogViewerWidget* logViewer() { return tools().logViewer; }

    // Opens the dock where it is closed and brings the tab of tool to the front.
    void showTool(QWidget* tool);
    // A frame of the link of type: in the TCP log or the serial log. A received generic ASDU is shown
    // with the starts of its data sets highlighted.
    void logSent(ConnectionType type, const QByteArray& data);
    void logReceived(ConnectionType type, const QByteArray& data);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Makes the tools first where the dock opens (from the tools asked for or the restored window
    // state), so that it opens with them in place.
    void setVisible(bool visible) override;

signals:
    // Parse was chosen on a traffic log's selection.
    void parseRequested(const QByteArray& data);

private:
    struct Tools
    {
        LogWidget* udpLog = nullptr;
        LogWidget* tcpLog = nullptr;
        LogWidget* usbLog = nullptr;
        Iec103AsduWidget* asduParser = nullptr;
        LogViewerWidget* logViewer = nullptr;
        QTabWidget* tabs = nullptr;
    };
    // The tools, made on the first call.
    const Tools& tools();
    void buildTools();
    LogWidget* trafficLog(ConnectionType type);
    // Makes the window taller by up to `by` pixels where the screen has room; false when it did not grow.
    bool growWindow(int by);

    QMainWindow* m_window;
    Tools m_tools;
};
