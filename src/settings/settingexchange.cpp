/*
 * Runs the request and reply chains that upload a setting group, download one, and read or switch
 * the active group. One step at a time is awaited in m_reply: a request sets the step, and a
 * handler drops any reply that does not fit it. An upload goes through group check, names, units,
 * precisions, ranges and values, filling m_working, while m_entries holds the entry number of each
 * row. A download goes through group check, check frame and execute frame. A chain finishes with a
 * result signal, or with one for a time-out, a failed send or a refused write.
 */
#include "settings/settingexchange.h"

#include "device/devicetemplate.h"
#include "protocol/iec103messagedispatcher.h"

#include <QDebug>

#include <cmath>
#include <utility>

namespace {

// Lets two lists of unequal length be walked together: past the end of one, the fallback stands
// in.
QString elementAt(const QStringList& list, int i, const QString& fallback)
{
    return i < list.size() ? list.at(i) : fallback;
}

} // namespace

SettingExchange::SettingExchange(bool activeGroup, Sender send, WriteFrame writeFrame, QObject* parent)
    : QObject(parent)
    , m_activeGroup(activeGroup)
    , m_send(std::move(send))
    , m_writeFrame(std::move(writeFrame))
    , m_reply(new AwaitedReply(this))
{
    connect(m_reply, &AwaitedReply::expired, this, &SettingExchange::onExpired);
}

void SettingExchange::setDispatcher(IEC103MessageDispatcher* d)
{
    // A new link: whatever this exchange waited for will never come on it.
    end();
    m_dispatcher = d;
    if (!d)
        return;
    // Setting the same dispatcher again must not connect the slots twice, or one reply would be
    // handled two times.
    const auto unique = Qt::UniqueConnection;
    using D = IEC103MessageDispatcher;
    using E = SettingExchange;
    // Without this flag the active group replies are not connected, so reading or switching the
    // active group would get no answer here.
    if (m_activeGroup) {
        connect(d, &D::activeSettingGroupReady, this, &E::onActiveSettingGroupReady, unique);
        connect(d, &D::activeSettingGroupDownloadReady, this, &E::onActiveSettingGroupDownloadReady, unique);
    }
    connect(d, &D::settingGroupCheckReady, this, &E::onSettingGroupCheckReady, unique);
    connect(d, &D::settingNameReady, this, &E::onSettingNameReady, unique);
    connect(d, &D::settingValueReady, this, &E::onSettingValueReady, unique);
    connect(d, &D::settingUnitReady, this, &E::onSettingUnitReady, unique);
    connect(d, &D::settingPrecisionReady, this, &E::onSettingPrecisionReady, unique);
    connect(d, &D::settingRangeReady, this, &E::onSettingRangeReady, unique);
    connect(d, &D::settingDownloadCheckReady, this, &E::onSettingDownloadCheckReady, unique);
    connect(d, &D::settingDownloadReady, this, &E::onSettingDownloadReady, unique);
}

// --- Bookkeeping ------------------------------------------------------------------------------------

void SettingExchange::begin(Step step, const QByteArray& request, const char* what)
{
    // The step is set before sending because a failed send ends the wait; the other way round, the
    // wait would start after the failure and run to its time-out.
    m_reply->expect(step);
    sendInExchange(request, what);
}

void SettingExchange::advance(Step next, const QByteArray& request, const char* what)
{
    // Each reply of the chain gets the whole wait.
    m_reply->expect(next);
    sendInExchange(request, what);
}

void SettingExchange::end()
{
    m_reply->reset();
}

void SettingExchange::onExpired(int step)
{
    qWarning() << "Setting exchange of group" << int(m_group) << "timed out waiting in step" << step;
    // This range test relies on the upload steps being declared in chain order, from the group
    // check to the values. A time-out elsewhere leaves the working group alone.
    if (step >= UploadGroupCheck && step <= UploadValues) {
        // Half a table would look like the whole group: nothing of it stays.
        m_working = SettingsGroup();
        m_entries.clear();
    }
    emit noAnswer(Step(step), m_reply->seconds());
}

bool SettingExchange::sendInExchange(const QByteArray& request, const char* what)
{
    // On false the wait is over and stopped() has been emitted, so a caller only has to return.
    if (m_send(request, what))
        return true;
    // Nothing that could answer went out: end the wait now rather than at the time-out.
    qWarning() << "Setting exchange of group" << int(m_group) << "stopped:" << what << "was not sent.";
    end();
    emit stopped();
    return false;
}

bool SettingExchange::expects(Step step, uchar replyGroup) const
{
    // Both must match: while the units of group 3 are awaited, a units reply of group 2 and a
    // names reply of group 3 are both ignored.
    return m_reply->isAwaiting(step) && replyGroup == m_group;
}

// --- Upload chain -----------------------------------------------------------------------------------

void SettingExchange::upload(uchar group)
{
    // The group is kept for the whole chain, as later requests are built from it and replies are
    // compared with it.
    m_group = group;
    m_working = SettingsGroup();
    m_entries.clear();
    begin(UploadGroupCheck, m_dispatcher ? m_dispatcher->settingGroupCheckRequest(group) : QByteArray(),
        "settingGroupCheckRequest");
}

bool SettingExchange::entryOf(const QStringList& indexes, int i, uint* entry)
{
    if (i >= indexes.size())
        return false;
    // On failure the caller's entry stays untouched, which lets the names reply preset a fallback
    // number.
    bool ok = false;
    const uint e = indexes.at(i).trimmed().toUInt(&ok);
    if (ok)
        *entry = e;
    return ok;
}

int SettingExchange::rowOfEntry(QList<Setting>& settings, uint entry, const Setting& fresh)
{
    // Replies list the entries in the names reply's order: look there first.
    const int guess = m_nextRowGuess;
    // With entries 10, 11, 12 and a reply listing 10 and 12, the first guess hits row 0; the next
    // finds 11 in row 1, so the search returns row 2 and the guess moves to 3.
    if (guess >= 0 && guess < m_entries.size() && m_entries.at(guess) == entry) {
        m_nextRowGuess = guess + 1;
        return guess;
    }
    const int row = m_entries.indexOf(entry);
    if (row >= 0) {
        m_nextRowGuess = row + 1;
        return row;
    }
    // An entry the names reply did not list: a row of its own with an empty description.
    settings.append(fresh);
    // Settings and entries grow together: row i of one must always belong to row i of the other.
    m_entries.append(entry);
    return m_entries.size() - 1;
}

void SettingExchange::onSettingNameReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(UploadNames, g))
        return;
    m_reply->expect(UploadUnits);
    // The next request goes out before this reply is unpacked. If it fails, the chain has stopped
    // and the reply is not worth storing.
    if (!sendInExchange(m_dispatcher->settingUnitRequest(m_group), "settingUnitRequest"))
        return;

    m_working = SettingsGroup();
    m_entries.clear();
    for (int i = 0; i < values.size(); ++i) {
        Setting s;
        s.setDescription(values.at(i));
        // An index that is absent or not a number falls back to the position counted from 1:
        // indexes "5", "x", "9" give entries 5, 2 and 9.
        uint entry = uint(i + 1);
        entryOf(indexes, i, &entry);
        // An entry listed again is the same setting: its first name stands. A second row of it would
        // get no value of its own and write 0 over the device's value on download.
        if (m_entries.contains(entry))
            continue;
        m_working.addSetting(s);
        m_entries.append(entry);
    }
    emit progress(20);
}

// Ranges, units and precisions are joined to the rows by entry number, so that an item the
// dispatcher had to leave out (a malformed range) drops only itself instead of moving the rest.
void SettingExchange::onSettingUnitReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(UploadUnits, g))
        return;
    m_reply->expect(UploadPrecisions);
    if (!sendInExchange(m_dispatcher->settingPrecisionRequest(m_group), "settingPrecisionRequest"))
        return;

    // The rows are edited in a copy and take effect with setSettings() below; rows added by
    // rowOfEntry() get into the working group the same way.
    QList<Setting> settings = m_working.settings();
    for (Setting& s : settings)
        s.setUnit(QString());
    // Each reply starts again at its first entry, so the guess must return to row 0.
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        const int row = rowOfEntry(settings, entry, Setting());
        settings[row].setUnit(values.at(i));
    }
    m_working.setSettings(settings);
    emit progress(40);
}

void SettingExchange::onSettingPrecisionReady(uchar g, const QStringList& indexes, const QStringList& values)
{
    if (!expects(UploadPrecisions, g))
        return;
    m_reply->expect(UploadRanges);
    if (!sendInExchange(m_dispatcher->settingRangeRequest(m_group), "settingRangeRequest"))
        return;

    QList<Setting> settings = m_working.settings();
    // Rows that this reply leaves out keep 0 decimals, which makes them integers when the types
    // are set.
    for (Setting& s : settings)
        s.setStep(0);
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        // "width, decimals": the second part is the number of decimals.
        const QStringList parts = values.at(i).split(QLatin1Char(','));
        // "6, 2" gives a step of 2, while "6" or "6, x" gives 0. The step holds the number of
        // decimals here, not an increment.
        double step = 0;
        if (parts.size() == 2) {
            bool ok = false;
            const uint decimals = parts.at(1).trimmed().toUInt(&ok);
            step = ok ? decimals : 0;
        }
        Setting fresh;
        fresh.setStep(0);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setStep(step);
    }
    m_working.setSettings(settings);
    emit progress(60);
}

void SettingExchange::onSettingRangeReady(uchar g,
    const QStringList& indexes,
    const QStringList& shownMins,
    const QStringList& shownMaxs,
    const QStringList& exactMins,
    const QStringList& exactMaxs)
{
    if (!expects(UploadRanges, g))
        return;
    m_reply->expect(UploadValues);
    if (!sendInExchange(m_dispatcher->settingValueRequest(m_group), "settingValueRequest"))
        return;

    // The exact texts, where the reply came with them: the ends are the device's singles, which six
    // significant digits would move (9999999 to 10000000, letting 10000000 pass as inside).
    const bool exact = exactMins.size() == shownMins.size() && exactMaxs.size() == shownMaxs.size();
    // The exact lists are used only when both have the length of the shown ones, so minimum and
    // maximum come from the same kind of text.
    const QStringList& mins = exact ? exactMins : shownMins;
    const QStringList& maxs = exact ? exactMaxs : shownMaxs;

    QList<Setting> settings = m_working.settings();
    // The widest limits come first, so an entry without a range in the reply still accepts values
    // from 0 to 99999999.
    for (Setting& s : settings) {
        s.setMinimum(0);
        s.setMaximum(99999999);
    }
    m_nextRowGuess = 0;
    // The longer list sets the count: with 3 minimums and 2 maximums, the third entry gets its own
    // minimum and the default maximum.
    const int n = qMax(mins.size(), maxs.size());
    for (int i = 0; i < n; ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        Setting fresh;
        fresh.setStep(1);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setMinimum(elementAt(mins, i, QStringLiteral("0")).trimmed().toDouble());
        settings[row].setMaximum(elementAt(maxs, i, QStringLiteral("99999999")).trimmed().toDouble());
    }
    m_working.setSettings(settings);
    emit progress(80);
}

void SettingExchange::onSettingValueReady(
    uchar g, const QStringList& indexes, const QStringList& shown, uchar width, const QStringList& exact)
{
    if (!expects(UploadValues, g))
        return;
    // This is the last reply of the upload, so the wait ends here and no further request follows.
    end();
    // The exact texts, where the reply came with them: six significant digits would change a float
    // that is written back unedited.
    const QStringList& values = exact.size() == shown.size() ? exact : shown;

    QList<Setting> settings = m_working.settings();
    for (Setting& s : settings)
        s.setValue(0);
    m_nextRowGuess = 0;
    for (int i = 0; i < values.size(); ++i) {
        uint entry = 0;
        if (!entryOf(indexes, i, &entry))
            continue;
        // Only an entry that no earlier reply named uses these presets; its minimum and maximum
        // are both 1.
        Setting fresh;
        fresh.setStep(1);
        fresh.setMinimum(1);
        fresh.setMaximum(1);
        const int row = rowOfEntry(settings, entry, fresh);
        settings[row].setValue(values.at(i).trimmed().toDouble());
    }

    // Types are set last because they need the unit and the decimals, which came in separate
    // replies. Later tests override earlier ones: bitmask wins over enumeration, and enumeration
    // over float or integer. A step of 2 alone gives Float, but with a unit starting with "NF" the
    // row becomes EnumType.
    for (int row = 0; row < settings.size(); ++row) {
        Setting& s = settings[row];
        s.setIoa(m_entries.at(row));
        const double step = s.step();
        Setting::SettingType type = (step != 0 || std::isnan(step)) ? Setting::Float : Setting::Integer;
        const QString unit = s.unit();
        if (unit.startsWith(QLatin1String("NF")))
            type = Setting::EnumType;
        // Plain keys must equal the whole unit, extended keys only its beginning. An empty
        // extended key is skipped because every unit starts with it, which would turn all rows
        // into bitmasks.
        bool bitmask = G_controlWordKeyList.contains(unit);
        for (const QString& key : qAsConst(G_controlWordKeyListExtended))
            bitmask |= !key.isEmpty() && unit.startsWith(key);
        if (bitmask)
            type = Setting::Bitmask;
        s.setType(type);
        s.setValueWidth(width);
    }
    m_working.setSettings(settings);
    m_working.setGroupId(m_group);
    emit uploaded(m_working, width);
}

void SettingExchange::onSettingGroupCheckReady(uchar g)
{
    // Upload and download open with the same group check, so the awaited step alone tells which
    // chain this reply continues.
    if (expects(UploadGroupCheck, g)) {
        advance(UploadNames, m_dispatcher->settingNameRequest(m_group), "settingNameRequest");
        return;
    }
    if (expects(DownloadGroupCheck, g))
        sendWriteFrame(true);
}

// --- Download ---------------------------------------------------------------------------------------

void SettingExchange::download(uchar group)
{
    m_group = group;
    begin(DownloadGroupCheck, m_dispatcher ? m_dispatcher->settingGroupCheckRequest(group) : QByteArray(),
        "settingGroupCheckRequest");
}

bool SettingExchange::sendWriteFrame(bool check)
{
    // The callback is asked twice in a download, with true for the check frame and with false for
    // the execute frame. An empty frame at either point cancels the download with writeRefused().
    const QByteArray frame = m_writeFrame(check);
    if (frame.isEmpty()) {
        end();
        emit writeRefused();
        return false;
    }
    if (check)
        advance(DownloadCheck, frame, "setting check frame");
    else
        advance(DownloadExecute, frame, "setting execute frame");
    return true;
}

void SettingExchange::onSettingDownloadCheckReady(uchar g)
{
    // The execute frame goes out only after the device has answered the check frame for this
    // group.
    if (expects(DownloadCheck, g))
        sendWriteFrame(false);
}

void SettingExchange::onSettingDownloadReady(uchar g, bool success)
{
    // Either step is accepted, so that a refusal of the check frame ends the download at once
    // instead of waiting for the time-out.
    if (!expects(DownloadCheck, g) && !expects(DownloadExecute, g))
        return;
    // Only the acknowledgement of the execute frame means the values were written; a positive
    // answer to the check frame itself is not one.
    const bool written = success && step() == DownloadExecute;
    // The step had to be read before this reset, as it decides whether the success counts as
    // written.
    end();
    emit downloaded(written);
}

// --- Active setting group ---------------------------------------------------------------------------

void SettingExchange::readActiveGroup()
{
    // m_group is left alone here: the active group is what the reply tells, so there is no group
    // to compare it with.
    begin(ActiveGroupRead, m_dispatcher ? m_dispatcher->activeSettingGroupRequest() : QByteArray(),
        "activeSettingGroupRequest");
}

void SettingExchange::switchActiveGroup(uchar group)
{
    begin(ActiveGroupSwitch, m_dispatcher ? m_dispatcher->activeSettingGroupDownloadRequest(group) : QByteArray(),
        "activeSettingGroupDownloadRequest");
}

void SettingExchange::onActiveSettingGroupReady(int group)
{
    // The reply is matched by step alone, so an active group report that nobody asked for is
    // dropped.
    if (!m_reply->take(ActiveGroupRead))
        return;
    emit activeGroupRead(group);
}

void SettingExchange::onActiveSettingGroupDownloadReady(int group)
{
    if (!m_reply->take(ActiveGroupSwitch))
        return;
    // The group passed on is the one in the reply, not the one requested; a receiver that cares
    // has to compare them.
    emit activeGroupSwitched(group);
}
