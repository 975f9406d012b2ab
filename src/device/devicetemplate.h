#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The device template configuration: what the tool shows for the data points a device reports by
// index only. Filled by DeviceConfiguration from a template workbook and then from the device;
// read by the views. GUI thread only.

// A protection or measured value: value = raw × cc2 when useMultiply, else raw ÷ cc2.
struct Analogue
{
    QString name;
    QString unit;
    double cc2 = 1.0;
    bool useMultiply = true;
};

struct Pulse
{
    QString name;
    QString unit;
    double cc2 = 1000.0;
};

// A binary input.
struct Digital
{
    QString name;
};

// One relay output and its two names.
struct Relay
{
    QString name1;
    QString name2;
};

// A report type; its position in G_recordList is the name index report rows refer to.
struct Record
{
    QString name;
};

extern QList<Analogue> G_protectList;
extern QList<Analogue> G_analogueList;
extern QList<Digital> G_digitalList;
extern QList<Relay> G_relayList;
extern QList<Pulse> G_pulseList;
extern QList<Record> G_recordList;

// "BO", "BI", "LED", "FUNC", "COMM": the control-word units and the sheets of their headers.
extern const QStringList G_controlWordKeyList;
extern QMap<QString, QStringList> G_controlWordColumnHeaders;
extern QMap<QString, QStringList> G_controlWordRowHeaders;
// Option lists of enumerated settings by unit, each option "number:text".
extern QMap<QString, QStringList> G_nfMaps;
extern QStringList G_settingsPageToShow;
extern QStringList G_controlWordKeyListExtended;
extern QMap<QString, QStringList> G_controlWordColumnHeadersForExtended;

// Empties the entry tables and the maps and restores the default pages and extended keywords.
void clearTemplateConfiguration();
