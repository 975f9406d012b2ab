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
// template workbook under "xlsx/<model>/" beside the executable when one matches, then, 2 s
// later in either case, from the device through a chain of generic reads whose answers replace
// the workbook's entries. Every step of the chain awaits its reply, so a reply that never comes ends
// the load (with a warning naming the step) instead of leaving it open; the normal end is the wait
// for a further report segment running out after the last report-name reply. GUI thread only.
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

    explicit DeviceConfiguration(QObject* parent = nullptr);

    // Neither is owned. Requests go out through manager->sendData(connectionId, ...).
    void setConnection(ConnectionManager* manager, const QString& connectionId);
    void setDispatcher(IEC103MessageDispatcher* dispatcher);

    // Starts a load for the device; language is a languageName() ("Chinese", "English", "Russian").
    void loadConfiguration(const QString& model, const QString& version, const QString& language);

    // Stops a load under way (the link is gone): no further request goes out and no finish follows.
    void cancelLoad();

    // The workbook a device would load, or an empty string; see the .cpp for the order.
    static QString findConfigFile(const QString& model, const QString& version, const QString& language);

    // Logs every table, one debug message per line.
    void dumpConfiguration() const;

signals:
    void progressUpdated(int percent);
    void deviceConfigurationReady();
    void loadConfigFileError(QString filePath);

private slots:
    void startUpload();
    void finishUpload();
    void onNoReply(int step);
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
    // Awaits the reply to the chain step (the next report segment: its expiry is the normal end).
    void awaitReply(int step, int timeoutMs);

    ConnectionManager* m_connectionManager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    quint8 m_reportSegment = 0xE1;
    AwaitedReply* m_reply;
    QTimer* m_uploadTimer;
};

// True when the file opens for reading; it is closed again at once.
bool isFileAccessible(const QString& path);
