// Random sequences of what a user does in a "New Value" editor (keys of every kind, paste, the arrows,
// PageUp/PageDown, the wheel, the step buttons, Escape, Return, Tab, focus moves and clicks into the
// table), in six locales. After each sequence the table holds exactly the number the editor last
// showed (read in that locale), or the typed text, red, or the old value; and the setting write built
// from the table carries exactly that number. Seeded: TORV_SEED=<n> replays a run, and a failure
// prints the seed, the locale and every step of the sequence.
#include "settingtable.h"

#include "device/settingsgroup.h"
#include "protocol/iec103messagedispatcher.h"
#include "settings/settinghexedit.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "support/editorinput.h"
#include "support/seededrun.h"
#include "support/testappfolder.h"

#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

constexpr int kSequencesPerKind = 10002; // 1667 in each of the six locales
constexpr int kUnsignedWidth = 4;
const char* const kLocales[] = { "C", "en_US", "ru_RU", "de_DE", "fr_FR", "zh_CN" };

Setting makeSetting(
    const char* name, Setting::SettingType type, double value, double minimum, double maximum, double step, int entry)
{
    return Setting(QString::fromLatin1(name), QString(), value, maximum, minimum, step, entry, type);
}

// The settings of the table: number rows first, then the control words.
QList<Setting> tableSettings()
{
    return { makeSetting("OC1 Pickup", Setting::Float, 5, 0.05, 100, 2, 1),
        makeSetting("EF Delay", Setting::Float, 0.5, 0, 20, 3, 2),
        makeSetting("Angle", Setting::Float, -30, -120, 120, 1, 3),
        makeSetting("VT Ratio", Setting::Integer, 100, 1, 60000, 0, 4),
        makeSetting("Offset", Setting::Integer, 0, -5, 5, 0, 5),
        makeSetting("Trip Mask", Setting::Bitmask, 255, 0, 65535, 0, 6),
        makeSetting("Wide Mask", Setting::Bitmask, 0x12345678, 0, 4294967295.0, 0, 7) };
}
constexpr int kFirstHexRow = 5;

// The reading the editors promise, written down apart from them: after trimming, an optional sign,
// digits and at most one decimal point (the locale's, or "." where "." groups no thousands), at least
// one digit; nothing else. Zero has no sign.
bool oracleNumber(const QString& typed, const QLocale& locale, double* number)
{
    QString text = typed.trimmed();
    QString points = QRegularExpression::escape(QString(locale.decimalPoint()));
    if (locale.groupSeparator() != QLatin1Char('.') && locale.decimalPoint() != QLatin1Char('.'))
        points += QStringLiteral("|\\.");
    static QHash<QString, QRegularExpression> cache;
    auto found = cache.find(points);
    if (found == cache.end())
        found = cache.insert(
            points, QRegularExpression(QStringLiteral("^([-+]?)([0-9]*)(?:(?:%1)([0-9]*))?$").arg(points)));
    const QRegularExpressionMatch m = found->match(text);
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return false;
    const QString plain = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2))
        + QLatin1Char('.') + m.captured(3) + QLatin1Char('0');
    bool ok = false;
    const double n = plain.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return false;
    *number = n == 0 ? 0.0 : n;
    return true;
}

bool oracleWord(const QString& text, double* word)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!hex.match(text).hasMatch())
        return false;
    *word = double(text.toUInt(nullptr, 16));
    return true;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The value bytes of one setting in the write, as the device must get them.
QByteArray encoded(const Setting& s, double value)
{
    char bytes[4];
    quint32 bits = 0;
    if (s.type() == Setting::Float) {
        const float f = float(value);
        std::memcpy(&bits, &f, sizeof bits);
        qToLittleEndian<quint32>(bits, bytes);
        return QByteArray(bytes, 4);
    }
    bits = quint32(quint64(qint64(std::trunc(value))));
    qToLittleEndian<quint32>(bits, bytes);
    return QByteArray(bytes, kUnsignedWidth);
}

struct Table : SettingTable<SettingsGroupModel>
{
    Table()
        : SettingTable(tableSettings(), 320)
    {
    }

    QModelIndex cell(int row) const { return model.index(row, SettingsGroupModel::NewValueColumn); }
};

// What a user can do; each draws its own details from the generator.
enum class Act
{
    Type,
    Backspace,
    Delete,
    SelectAll,
    Paste,
    Cursor,
    UpDown,
    PageUpDown,
    Wheel,
    StepButton,
    Escape,
    Return,
    Tab,
    FocusTable,
    ClickOtherRow,
    FocusEditor,
};

// Weights of the acts, in the order above: mostly typing.
const int kWeights[] = { 40, 5, 4, 4, 4, 5, 5, 3, 5, 3, 2, 4, 2, 3, 2, 3 };

const QString& alphabet()
{
    // Digits, signs, points, commas, spaces of three kinds, an apostrophe, Latin and Cyrillic letters.
    static const QString chars = QString::fromUtf8("0123456789012345-+..,, \u00A0\u202F'aeEfFxX\u044E\u0431");
    return chars;
}

class Runner
{
public:
    Runner(Table& table, QRandomGenerator& random, const QLocale& locale)
        : m_table(table)
        , m_random(random)
        , m_locale(locale)
    {
    }

    // Runs one sequence on row; an empty text when every check held, otherwise what went wrong.
    QString run(int row, int length)
    {
        m_row = row;
        m_steps.clear();
        m_setting = tableSettings().at(row);
        m_expected = m_table.model.newSettingsGroup().settings().at(row).value();
        QString failure;
        for (int i = 0; i < length && failure.isEmpty(); ++i)
            failure = step();
        if (failure.isEmpty())
            failure = finish();
        // The closed editors, gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!failure.isEmpty())
            return QStringLiteral("%1\n  row %2 (%3), steps: %4")
                .arg(failure)
                .arg(row)
                .arg(m_setting.description(), m_steps.join(QStringLiteral(" | ")));
        return QString();
    }

private:
    QWidget* editor() const { return m_table.view.indexWidget(m_table.cell(m_row)); }
    bool hex() const { return m_setting.type() == Setting::Bitmask; }

    QString editorText(QWidget* w) const
    {
        if (auto* spin = qobject_cast<SettingSpinBox*>(w))
            return spin->text();
        if (auto* edit = qobject_cast<SettingHexEdit*>(w))
            return edit->text();
        return QString();
    }

    bool readsAs(const QString& text, double* number) const
    {
        return hex() ? oracleWord(text, number) : oracleNumber(text, m_locale, number);
    }

    QWidget* open()
    {
        if (QWidget* w = editor())
            return w;
        m_table.view.setCurrentIndex(m_table.cell(m_row));
        m_table.view.edit(m_table.cell(m_row));
        QWidget* w = editor();
        if (w) {
            w->setFocus();
            m_steps << QStringLiteral("(open \"%1\")").arg(editorText(w));
        }
        return w;
    }

    // Keys go where the focus is: the editor, or the table when the focus left an editor that was
    // kept open.
    QWidget* keyTarget(QWidget* w) const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == w || w->isAncestorOf(focus))
            return w;
        return focus;
    }

    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(w), k, modifiers);
    }

    QString randomText(int maximum)
    {
        QString text;
        const int n = m_random.bounded(maximum + 1);
        for (int i = 0; i < n; ++i)
            text += alphabet().at(m_random.bounded(alphabet().size()));
        return text;
    }

    Act pick()
    {
        int total = 0;
        for (int w : kWeights)
            total += w;
        int r = m_random.bounded(total);
        for (int i = 0; i < int(sizeof kWeights / sizeof kWeights[0]); ++i) {
            if (r < kWeights[i])
                return Act(i);
            r -= kWeights[i];
        }
        return Act::Type;
    }

    // One act, then the checks that it allows.
    QString step()
    {
        QWidget* w = open();
        if (!w)
            return QStringLiteral("no editor opened");
        const QString before = editorText(w);
        const bool hadFocus = w->hasFocus() || w->isAncestorOf(QApplication::focusWidget());
        double number = 0;
        const bool wasNumber = readsAs(before, &number);
        bool stepping = false;
        bool unfocusedWheel = false;
        const Act act = pick();
        switch (act) {
        case Act::Type: {
            const QChar c = alphabet().at(m_random.bounded(alphabet().size()));
            m_steps << QStringLiteral("type '%1'").arg(c);
            QTest::sendKeyEvent(QTest::Click, keyTarget(w), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            break;
        }
        case Act::Backspace:
            m_steps << QStringLiteral("Backspace");
            key(w, Qt::Key_Backspace);
            break;
        case Act::Delete:
            m_steps << QStringLiteral("Delete");
            key(w, Qt::Key_Delete);
            break;
        case Act::SelectAll:
            m_steps << QStringLiteral("Ctrl+A");
            key(w, Qt::Key_A, Qt::ControlModifier);
            break;
        case Act::Paste: {
            const QString text = randomText(6);
            m_steps << QStringLiteral("paste \"%1\"").arg(text);
            QApplication::clipboard()->setText(text);
            key(w, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Act::Cursor: {
            const Qt::Key keys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End };
            const Qt::Key k = keys[m_random.bounded(4)];
            // QTest::toString hands over a copy of its own, which is ours to free.
            const QScopedArrayPointer<char> name(QTest::toString(k));
            m_steps << QString::fromLatin1(name.data());
            key(w, k);
            break;
        }
        case Act::UpDown:
        case Act::PageUpDown: {
            const bool up = m_random.bounded(2) == 0;
            const Qt::Key k
                = act == Act::UpDown ? (up ? Qt::Key_Up : Qt::Key_Down) : (up ? Qt::Key_PageUp : Qt::Key_PageDown);
            m_steps << (act == Act::UpDown ? (up ? "Up" : "Down") : (up ? "PageUp" : "PageDown"));
            stepping = hadFocus;
            key(w, k);
            break;
        }
        case Act::Wheel: {
            const int notches = m_random.bounded(2) == 0 ? 1 : -1;
            m_steps << QStringLiteral("wheel %1%2").arg(notches > 0 ? "+" : "").arg(notches);
            stepping = hadFocus;
            unfocusedWheel = !hadFocus;
            EditorInput::turnWheel(w, notches);
            break;
        }
        case Act::StepButton: {
            auto* spin = qobject_cast<SettingSpinBox*>(w);
            if (!spin) {
                m_steps << QStringLiteral("(no step buttons)");
                break;
            }
            const bool up = m_random.bounded(2) == 0;
            m_steps << (up ? "step button up" : "step button down");
            stepping = true;
            EditorInput::clickStepButton(spin, up);
            break;
        }
        case Act::Escape:
            m_steps << QStringLiteral("Escape");
            key(w, Qt::Key_Escape);
            break;
        case Act::Return:
            m_steps << QStringLiteral("Return");
            key(w, Qt::Key_Return);
            break;
        case Act::Tab:
            m_steps << QStringLiteral("Tab");
            key(w, Qt::Key_Tab);
            break;
        case Act::FocusTable:
            m_steps << QStringLiteral("focus to the table");
            m_table.view.setFocus();
            break;
        case Act::ClickOtherRow: {
            const int other = (m_row + 1 + m_random.bounded(m_table.model.rowCount() - 1)) % m_table.model.rowCount();
            m_steps << QStringLiteral("click row %1").arg(other);
            const QRect rect = m_table.view.visualRect(m_table.model.index(other, 0));
            QTest::mouseClick(m_table.view.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            break;
        }
        case Act::FocusEditor:
            m_steps << QStringLiteral("focus to the editor");
            w->setFocus();
            break;
        }
        // Return commits in an event of its own.
        if (act == Act::Return)
            QCoreApplication::processEvents();

        QWidget* after = editor();
        if (after != w) {
            // Closed: by Escape the old value stays; otherwise the text it held, when it reads.
            m_steps.last() += QStringLiteral(" (closed)");
            double typed = 0;
            if (act != Act::Escape && readsAs(before, &typed))
                m_expected = typed;
            return checkTable();
        }
        const QString now = editorText(w);
        m_steps.last() += QStringLiteral(" -> \"%1\"").arg(now);
        if (unfocusedWheel && now != before)
            return QStringLiteral("a wheel turned over an editor without focus changed it");
        if (stepping && !wasNumber && now != before)
            return QStringLiteral("a step changed a text that is no number");
        if (stepping && wasNumber && now != before) {
            double stepped = 0;
            if (!readsAs(now, &stepped))
                return QStringLiteral("a step from a number showed no number");
            if (stepped < m_setting.minimum() || stepped > m_setting.maximum())
                return QStringLiteral("a step went outside the range");
        }
        // While the editor is open the table keeps what it held.
        const double held = m_table.model.newSettingsGroup().settings().at(m_row).value();
        if (!sameBits(held, m_expected))
            return QStringLiteral("the table changed to %1 with the editor open").arg(held, 0, 'g', 17);
        return QString();
    }

    // The end of a sequence: what Download does with an editor left open.
    QString finish()
    {
        QWidget* w = editor();
        if (!w)
            return QString();
        const QString text = editorText(w);
        m_steps << QStringLiteral("commit as Download does");
        const bool taken = m_table.delegate.commitOpenEditor(&m_table.view);
        double typed = 0;
        const bool reads = readsAs(text, &typed);
        if (taken != reads)
            return QStringLiteral("commit of \"%1\" gave %2").arg(text).arg(taken);
        if (taken) {
            if (editor())
                return QStringLiteral("the committed editor stayed open");
            m_expected = typed;
            return checkTable();
        }
        if (editorText(editor()) != text)
            return QStringLiteral("a refused commit changed the text");
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_Escape);
        if (editor())
            return QStringLiteral("Escape left the editor open");
        return checkTable();
    }

    // The table holds m_expected, shows it as a number that reads back to it in the locale (red
    // where the device refuses it), and the write carries its bytes.
    QString checkTable() const
    {
        const Setting held = m_table.model.newSettingsGroup().settings().at(m_row);
        if (!sameBits(held.value(), m_expected))
            return QStringLiteral("the table holds %1, expected %2")
                .arg(held.value(), 0, 'g', 17)
                .arg(m_expected, 0, 'g', 17);
        const QString shown = m_table.model.data(m_table.cell(m_row)).toString();
        double read = 0;
        const bool readsBack = hex() ? oracleWord(shown, &read) : oracleNumber(shown, m_locale, &read);
        if (!readsBack)
            return QStringLiteral("the table shows \"%1\", which does not read").arg(shown);
        if (encoded(held, read) != encoded(held, m_expected))
            return QStringLiteral("the table shows \"%1\" for %2").arg(shown).arg(m_expected, 0, 'g', 17);
        const bool red = m_table.model.data(m_table.cell(m_row), Qt::BackgroundRole).value<QColor>() == QColor(Qt::red);
        const bool inRange = m_setting.type() == Setting::Float
            ? float(m_expected) >= float(m_setting.minimum()) && float(m_expected) <= float(m_setting.maximum())
            : m_expected >= m_setting.minimum() && m_expected <= m_setting.maximum();
        if (!inRange && !red)
            return QStringLiteral("%1 outside the range is not red").arg(shown);
        if (red)
            return QString();
        // The write, as Download builds it from the table.
        QVector<SettingWriteValue> values;
        const QList<Setting> settings = m_table.model.newSettingsGroup().settings();
        for (const Setting& s : settings)
            values.append({ quint8(s.ioa()), s.type() == Setting::Float, s.value() });
        const QByteArray frame = m_dispatcher.settingWriteRequest(values, kUnsignedWidth, true);
        // The header and the count, then per setting the group, entry and KOD, the GDD (type, size,
        // number) and the value.
        int at = frame.size();
        for (int i = 0, offset = 8; i < settings.size() && offset < frame.size(); ++i) {
            const int size = quint8(frame.at(offset + 4));
            if (i == m_row)
                at = offset + 6;
            offset += 6 + size;
        }
        const QByteArray want = encoded(held, m_expected);
        if (frame.mid(at, want.size()) != want)
            return QStringLiteral("the write carries %1 for \"%2\", expected %3")
                .arg(QString::fromLatin1(frame.mid(at, want.size()).toHex(' ')), shown,
                    QString::fromLatin1(want.toHex(' ')));
        return QString();
    }

    Table& m_table;
    QRandomGenerator& m_random;
    QLocale m_locale;
    IEC103MessageDispatcher m_dispatcher;
    int m_row = 0;
    Setting m_setting;
    double m_expected = 0;
    QStringList m_steps;
};

quint32 seed()
{
    return SeededRun::seed(20261217u);
}

} // namespace

class TestSettingEditorSequences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sequences_data();
    void sequences();

private:
    TestAppFolder m_folder;
};

void TestSettingEditorSequences::initTestCase()
{
    SeededRun::dropTipRaiseWarnings(true);
}

void TestSettingEditorSequences::cleanupTestCase()
{
    SeededRun::dropTipRaiseWarnings(false);
}

void TestSettingEditorSequences::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QToolTip::hideText();
}

void TestSettingEditorSequences::sequences_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("hex");
    for (const char* locale : kLocales) {
        QTest::newRow(qPrintable(QStringLiteral("%1 number").arg(locale))) << QString::fromLatin1(locale) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 hex").arg(locale))) << QString::fromLatin1(locale) << true;
    }
}

void TestSettingEditorSequences::sequences()
{
    QFETCH(QString, locale);
    QFETCH(bool, hex);
    const QLocale l = locale == QLatin1String("C") ? QLocale::c() : QLocale(locale);
    QLocale::setDefault(l);
    const quint32 runSeed = seed() ^ qHash(QString(QTest::currentDataTag()));
    QRandomGenerator random(runSeed);
    Table table;
    QApplication::setActiveWindow(&table.view);
    QVERIFY(QTest::qWaitForWindowActive(&table.view));
    Runner runner(table, random, l);
    const int count = kSequencesPerKind / int(sizeof kLocales / sizeof kLocales[0]);
    const int rows = table.model.rowCount();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        const int row = hex ? kFirstHexRow + random.bounded(rows - kFirstHexRow) : random.bounded(kFirstHexRow);
        const QString failure = runner.run(row, 1 + random.bounded(14));
        if (!failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1 (TORV_SEED=%2), locale %3, sequence %4: %5")
                                 .arg(runSeed)
                                 .arg(seed())
                                 .arg(locale)
                                 .arg(i)
                                 .arg(failure)));
    }
    qInfo().noquote() << count << (hex ? "hex" : "number") << "sequences in" << locale << "in" << clock.elapsed()
                      << "ms";
}

QTEST_MAIN(TestSettingEditorSequences)
#include "tst_settingeditorsequences.moc"
