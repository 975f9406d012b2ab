/*
 * Runs the ip tool for tests, but only after checking that the process sees no interface other
 * than loopback and those created here. The names created here are kept in one set for the whole
 * process, and each ip call checks afresh, so an interface that turns up later blocks further
 * commands.
 */
#include "support/netnamespace.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QSet>

namespace {

QSet<QString>& madeHere()
{
    static QSet<QString> names;
    return names;
}

} // namespace

namespace NetNamespace {

bool isIsolated()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack) && !madeHere().contains(interface.name()))
            return false;
    }
    return true;
}

bool ip(const QStringList& arguments, QString* error)
{
    if (!isIsolated()) {
        if (error)
            *error = QStringLiteral("the network namespace is not private to this test");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ip"), arguments);
    // Failing to start, running over ten seconds, crashing and a nonzero exit code all count as
    // failure.
    const bool ok
        = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return ok;
}

bool addVethPair(const QString& first, const QString& second, QString* error)
{
    if (!ip({ "link", "add", first, "type", "veth", "peer", "name", second }, error))
        return false;
    // Both names must be recorded before the next ip() call, which would otherwise take the new
    // pair for foreign interfaces and refuse to run.
    madeHere().insert(first);
    madeHere().insert(second);
    return ip({ "link", "set", first, "up" }, error) && ip({ "link", "set", second, "up" }, error);
}

} // namespace NetNamespace
