#pragma once

#include <QString>
#include <QStringList>

// Helpers for tests that send datagrams or change the network. They act only when the process is
// isolated: its network namespace (tests/netns-run.sh) holds nothing but loopback and the veth
// pairs made here, so nothing sent can leave the machine.
namespace NetNamespace {

bool isIsolated();
// Creates the veth pair `first`-`second` and sets both ends up; only when isolated.
bool addVethPair(const QString& first, const QString& second, QString* error = nullptr);
// Runs "ip <arguments>"; only when isolated. On failure `error` gets the output.
bool ip(const QStringList& arguments, QString* error = nullptr);

} // namespace NetNamespace
