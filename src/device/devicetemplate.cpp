/*
 * Holds the shared template tables as globals and returns them to their starting state on request.
 * Tables and maps start empty, while the page list and the extended keyword list start as copies
 * of two defaults. The clearing leaves the constant G_controlWordKeyList as it is.
 */
#include "device/devicetemplate.h"

#include <QtDebug>

namespace {
// Both defaults must stand above the globals copied from them: statics in one source file are
// initialised in order of definition, so a default defined later would be copied before it is
// constructed.
const QStringList DefaultSettingsPages
    = { QStringLiteral("Device"), QStringLiteral("System"), QStringLiteral("Factory") };
const QStringList DefaultExtendedKeywords = { QStringLiteral("DO"), QStringLiteral("LED") };
} // namespace

QList<Analogue> G_protectList;
QList<Analogue> G_analogueList;
QList<Digital> G_digitalList;
QList<Relay> G_relayList;
QList<Pulse> G_pulseList;
QList<Record> G_recordList;

const QStringList G_controlWordKeyList = { QStringLiteral("BO"), QStringLiteral("BI"), QStringLiteral("LED"),
    QStringLiteral("FUNC"), QStringLiteral("COMM") };
QMap<QString, QStringList> G_controlWordColumnHeaders;
QMap<QString, QStringList> G_controlWordRowHeaders;
QMap<QString, QStringList> G_nfMaps;
QStringList G_settingsPageToShow = DefaultSettingsPages;
QStringList G_controlWordKeyListExtended = DefaultExtendedKeywords;
QMap<QString, QStringList> G_controlWordColumnHeadersForExtended;

void clearTemplateConfiguration()
{
    qDebug() << "Clearing old device template configurations.";
    G_protectList.clear();
    G_analogueList.clear();
    G_digitalList.clear();
    G_relayList.clear();
    G_pulseList.clear();
    G_recordList.clear();
    G_controlWordColumnHeaders.clear();
    G_controlWordRowHeaders.clear();
    G_nfMaps.clear();
    G_controlWordColumnHeadersForExtended.clear();
    G_settingsPageToShow = DefaultSettingsPages;
    G_controlWordKeyListExtended = DefaultExtendedKeywords;
}
