#pragma once

#include <QString>

class ConnectionDialog;
class MainWindow;
class QTemporaryDir;

// What the benchmarks that drive the main window against the simulated device share.
namespace WindowBench {

// Refuses, with a line on stderr, unless no interface but loopback is up (the fixed ports are then
// ours alone). Otherwise keeps debug and info lines off the figures and points the settings store
// and the working directory into the folder, with an empty logs/app.log and the English interface.
bool prepare(const char* program, const QTemporaryDir& folder);

// The number of runs the first argument asks for (at least 1), else three.
int runCount(int argc, char* argv[]);

// New Connection of the window, and its dialog filled in for Ethernet to the address or for the
// serial port at 38400 baud (WindowProbe); Connect is left to the caller.
ConnectionDialog* fillConnectionDialog(MainWindow& window, bool serial, const QString& address);

struct Run
{
    qint64 ms = -1; // -1: no deviceConfigurationReady within 120 s
    int replies = 0; // received blocks in the traffic log
};

// One connection of a fresh main window, from the click on Connect (Ethernet to the address, or the
// serial port at 38400 baud) to deviceConfigurationReady.
Run connectToReady(bool serial, const QString& address);

} // namespace WindowBench
