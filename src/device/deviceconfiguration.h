#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class AwaitedReply;
class ConnectionManager;
class IEC103MessageDispatcher;
class QTimer;
class WorkbookSheet;

// Fills the device template tables (devicetemplate.h) after each identification: first from a
// template workbook under "xlsx/<model>/" beside the executable when one matches, then from the
// device through a chain of reads whose answers replace the workbook's entries: the group 4 and 5
// descriptions at once, the names, units and factors 2 s later in either case. Every step awaits its
// reply; a reply that never comes costs that read (and the reads that only make sense after it), the
// load goes on with the next table, and missingReads() names what is missing when it ends. The
// normal end is the wait for a further report segment running out after the last report-name reply.
// Only the awaited step's reply is taken: a late one never moves the chain. GUI thread only.
class DeviceConfiguration : public QObject
{
    Q_OBJECT

public:
    // Pause between the workbook and the first request to the device. These times are as in use;
    // ReplyWait's test scale shortens them all.
    static constexpr int UploadDelayMs = 2000;
    // How long the chain waits for the reply to a step before it ends the load.
    static constexpr int ReplyTimeoutMs = 4000;
    // How long it waits after a report-name reply for the next segment.
    static constexpr int ReportSegmentTimeoutMs = 3000;
    // The most sheets, shared strings, rows and cells read from a template workbook. A template holds
    // a row for each point, report name, control word and option (a few thousand entries); the bound
    // keeps the read of a workbook that inflates to millions of cells short on the GUI thread.
    static constexpr int TemplateEntryLimit = 32768;

    explicit DeviceConfiguration(QObject* parent = nullptr);

    // Neither is owned. Requests go out through manager->sendData(connectionId, ...).
    void setConnection(ConnectionManager* manager, const QString& connectionId);
    void setDispatcher(IEC103MessageDispatcher* dispatcher);

    // Starts a load for the device; language is a languageName() ("Chinese", "English", "Russian").
    void loadConfiguration(const QString& model, const QString& version, const QString& language);

    // Stops a load under way (the link is gone): no further request goes out and no finish follows.
    void cancelLoad();
    // Between loadConfiguration and the finish.
    bool isLoading() const;
    // The reads of the last load that got no answer, as the user reads them ("analogue factors"), in
    // the order they were asked; empty when every answer came.
    QStringList missingReads() const;

    // The workbook a device would load, or an empty string; see the .cpp for the order.
    static QString findConfigFile(const QString& model, const QString& version, const QString& language);

    // Logs every table, one debug message per line.
    void dumpConfiguration() const;

signals:
    void progressUpdated(int percent);
    void deviceConfigurationReady();
    // The template workbook at filePath could not be loaded; reason says why where the file itself
    // is at fault in a way the user should know (empty: it is in use, locked or broken).
    void loadConfigFileError(QString filePath, QString reason);

private slots:
    void startUpload();
    void finishUpload();
    void onNoReply(int step);
    void onProtectDescReady();
    void onAlarmDescReady();
    void onProtectNameReady(const QStringList& indexes, const QStringList& values);
    void onProtectUnitReady(const QStringList& indexes, const QStringList& values);
    void onYaoCeNameReady(const QStringList& names);
    void onYaoCeFactorReady(const QStringList& factors);
    void onYaoCeUnitReady(const QStringList& units);
    void onYaoXinNameReady(const QStringList& names);
    void onYaoKongNameReady(const QStringList& indexs, const QStringList& names);
    void onPulseNameReady(const QStringList& names);
    void onPulseFactorReady(const QStringList& factors);
    void onPulseUnitReady(const QStringList& units);
    void onReportNameReady(const QStringList& names);

private:
    void setupConnections();
    void loadFromExcel(const QString& path);
    void applyEntrySheet(const WorkbookSheet& sheet);
    void send(const QByteArray& request, const char* what);
    // Awaits the reply to the chain step (the next report segment too: without it the names end there).
    void awaitReply(int step, int timeoutMs);
    // The report segments are over: the wait after the last one ends the load (no reply missing).
    void awaitEndOfSegments();
    // Sends the request of step and awaits its reply.
    void request(int step);
    // The descriptions are read: the names follow once the pause is over too.
    void descriptionsDone();

    ConnectionManager* m_connectionManager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    quint8 m_reportSegment = 0xE1;
    bool m_descriptionsPending = false;
    bool m_loading = false;
    QList<int> m_missing;
    AwaitedReply* m_reply;
    QTimer* m_uploadTimer;
};

// True when the file opens for reading; it is closed again at once.
bool isFileAccessible(const QString& path);
