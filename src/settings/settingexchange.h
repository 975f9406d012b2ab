#pragma once

#include "device/settingsgroup.h"
#include "protocol/awaitedreply.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class IEC103MessageDispatcher;

// What one setting tab says to the device: the upload chain of six requests (group selection,
// names, units, precisions, ranges, values), the download (group selection, check frame, execute
// frame) and the read and switch of the active group. Each request is sent from the handler of the
// reply before it, and the exchange acts only on the reply it waits for: the dispatcher's setting
// signals reach every tab (and the fault-record page shares the group selection), so a reply for
// this group that nobody here asked for must never start a write. An exchange ends with its last
// reply, a failure, the reply wait running out (noAnswer), or a new link (end).
//
// The tab shows what the exchange reports; the exchange sends through the tab's link (Sender) and
// takes the write frames from the tab's table (WriteFrame).
class SettingExchange : public QObject
{
    Q_OBJECT

public:
    // What the exchange is waiting for.
    enum Step
    {
        Idle = AwaitedReply::None,
        UploadGroupCheck,
        UploadNames,
        UploadUnits,
        UploadPrecisions,
        UploadRanges,
        UploadValues,
        DownloadGroupCheck,
        DownloadCheck,
        DownloadExecute,
        ActiveGroupRead,
        ActiveGroupSwitch,
    };

    // Hands a built request to the link; false when it did not go out (what names it in the log).
    using Sender = std::function<bool(const QByteArray& request, const char* what)>;
    // The setting write of the table: the check frame (check true) or the execute frame; empty when
    // the table cannot be written.
    using WriteFrame = std::function<QByteArray(bool check)>;

    // activeGroup: the tab reads and switches the active group (it takes those replies).
    SettingExchange(bool activeGroup, Sender send, WriteFrame writeFrame, QObject* parent = nullptr);

    // Ends any exchange and takes the replies of dispatcher (Qt::UniqueConnection).
    void setDispatcher(IEC103MessageDispatcher* dispatcher);

    Step step() const { return Step(m_reply->awaited()); }

    void upload(uchar group);
    void download(uchar group);
    void readActiveGroup();
    void switchActiveGroup(uchar group);
    // Ends the exchange under way, if any; nothing is reported.
    void end();

signals:
    // The upload got this far (20, 40, 60, 80 percent).
    void progress(int percent);
    // The last reply of an upload: the group as read, its id still to be set, and the width of its
    // unsigned values.
    void uploaded(const SettingsGroup& group, uchar valueWidth);
    // The write frame could not be built; nothing more was sent.
    void writeRefused();
    // The download's last reply: written is true only for the acknowledgement of the execute frame.
    void downloaded(bool written);
    void activeGroupRead(int group);
    // group is -1 when the device refused the switch.
    void activeGroupSwitched(int group);
    // A request of the exchange could not go out; the exchange has ended.
    void stopped();
    // No reply came to step within seconds; the exchange has ended.
    void noAnswer(SettingExchange::Step step, int seconds);

private:
    void begin(Step step, const QByteArray& request, const char* what);
    void advance(Step next, const QByteArray& request, const char* what);
    // Sends a request of the running exchange; when it cannot go out, the exchange ends at once.
    bool sendInExchange(const QByteArray& request, const char* what);
    // True when the exchange waits for exactly this reply of its own group.
    bool expects(Step step, uchar replyGroup) const;
    void onExpired(int step);
    // Sends the write frame after the reply to the step before it; false when it cannot be built.
    bool sendWriteFrame(bool check);

    void onActiveSettingGroupReady(int group);
    void onActiveSettingGroupDownloadReady(int group);
    void onSettingGroupCheckReady(uchar group);
    void onSettingNameReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingUnitReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingPrecisionReady(uchar group, const QStringList& indexes, const QStringList& values);
    void onSettingRangeReady(uchar group,
        const QStringList& indexes,
        const QStringList& mins,
        const QStringList& maxs,
        const QStringList& exactMins,
        const QStringList& exactMaxs);
    void onSettingValueReady(uchar group,
        const QStringList& indexes,
        const QStringList& values,
        uchar widthForUInt,
        const QStringList& exactValues);
    void onSettingDownloadCheckReady(uchar group);
    void onSettingDownloadReady(uchar group, bool success);

    // The working copy of the upload chain: the row of an entry, appended when new.
    int rowOfEntry(QList<Setting>& settings, uint entry, const Setting& fresh);
    static bool entryOf(const QStringList& indexes, int i, uint* entry);

    bool m_activeGroup;
    Sender m_send;
    WriteFrame m_writeFrame;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    AwaitedReply* m_reply;
    uchar m_group = 0; // the group of the exchange under way
    SettingsGroup m_working;
    QVector<uint> m_entries; // entry number of each setting of m_working, from the reply that added it
    int m_nextRowGuess = 0;
};
