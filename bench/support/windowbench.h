#pragma once

class ConnectionDialog;
class QTemporaryDir;

// What the benchmarks that drive the main window against the simulated device share.
namespace WindowBench {

// True when no interface but loopback is up: the fixed ports are then ours alone.
bool isolated();

// Keeps debug and info lines off the figures; prints the rest to stderr.
void installQuietMessages();

// Points the settings store and the working directory into the folder, with an empty logs/app.log
// and the English interface.
void useFolder(const QTemporaryDir& folder);

// The connection dialog the window has open, if any.
ConnectionDialog* openConnectionDialog();

} // namespace WindowBench
