// Float settings as the wire carries them, against the simulated device in-process. Random
// single-precision patterns of every kind (GDD type 6 and 7, one to six decimals, ranges from a
// few units to the whole single range, every exponent and subnormals), read from the device and
// written back unedited, reach it again bit for bit, also through a saved and reopened workbook;
// random typed values near the limits of single precision (six to nine significant digits, the
// range's ends, powers of two) and whole numbers at the limits of their width are refused, with the
// nearest value the device can hold, or reach the device as the table showed them. In six locales.
// Seeded: TORV_SEED=<n> replays a run; a failure prints the seed, the locale and the value.
#include "settingtabonsim.h"

#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "settings/settingviewwidget.h"
#include "settings/settingworkbookimport.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simsettings.h"
#include "support/buttonwithtext.h"
#include "support/edgesingles.h"
#include "support/modaldialoganswerer.h"
#include "support/seededrun.h"
#include "support/testappfolder.h"

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

const char* const kLocales[] = { "C", "en_US", "de_DE", "ru_RU", "fr_FR", "zh_CN" };
constexpr int kRowsPerRound = 250; // NGD and the entry are one byte each

// A float setting as a device may define it.
struct Kind
{
    quint8 gdd;
    int decimals;
    float minimum;
    float maximum;
};

const Kind kKinds[] = {
    { 7, 1, -180.0f, 180.0f },
    { 6, 2, 0.05f, 100.0f },
    { 7, 2, 0.0f, 9999999.0f },
    { 6, 2, -9999999.0f, 9999999.0f },
    { 7, 3, 0.0f, 100000.0f },
    { 6, 4, 0.5f, 1.5f },
    { 7, 6, -1.0f, 1.0f },
    { 6, 1, -3.4e38f, 3.4e38f },
    { 7, 3, 0.0f, 4294967296.0f },
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

QByteArray bytesOf(float f)
{
    char bytes[4];
    qToLittleEndian<quint32>(EdgeSingles::bits(f), bytes);
    return QByteArray(bytes, 4);
}

// A finite pattern inside the kind's range, its exponent drawn first so that every one occurs.
float randomPattern(const Kind& kind, QRandomGenerator& random)
{
    for (;;) {
        const quint32 sign = quint32(random.bounded(2)) << 31;
        const quint32 exponent = quint32(random.bounded(255)) << 23; // 0 (subnormal) to 254
        const float f = EdgeSingles::single(sign | exponent | (random.generate() & 0x7FFFFF));
        if (f >= kind.minimum && f <= kind.maximum)
            return f;
    }
}

// The patterns every run tries where the range has them: signed zeros, subnormals, the largest
// single, singles half a hundredth off a hundredth, the ends of the range.
QList<float> edgePatterns(const Kind& kind)
{
    const QList<float> all
        = { 0.0f, -0.0f, EdgeSingles::single(1), EdgeSingles::single(0x807FFFFF), std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max(), 1000000.125f, 12345.669921875f, 8388609.0f, 16777216.0f, kind.minimum,
              kind.maximum, std::nextafter(kind.maximum, 0.0f), std::nextafter(kind.minimum, kind.maximum) };
    QList<float> in;
    for (float f : all) {
        if (f >= kind.minimum && f <= kind.maximum)
            in << f;
    }
    return in;
}

SimSetting simFloat(int entry, const Kind& kind, float value)
{
    SimSetting s;
    s.entry = quint8(entry);
    s.name = QStringLiteral("F%1").arg(entry);
    s.width = 12;
    s.decimals = quint8(kind.decimals);
    s.min = kind.minimum;
    s.max = kind.maximum;
    s.step = float(std::pow(10.0, -kind.decimals));
    s.value = double(value);
    s.floatType = kind.gdd;
    return s;
}

SimSetting simWhole(int entry, float maximum, double value)
{
    SimSetting s;
    s.entry = quint8(entry);
    s.name = QStringLiteral("W%1").arg(entry);
    s.width = 10;
    s.min = 0;
    s.max = maximum;
    s.value = value;
    return s;
}

SimDeviceData deviceWith(const QList<SimSetting>& settings, int width)
{
    SimDeviceData d;
    SimSettingGroup g;
    g.id = 0;
    g.settings = settings;
    d.settingGroups << g;
    d.settingWidth = width;
    d.activeGroup = 0;
    return d;
}

quint32 seed()
{
    return SeededRun::seed(20261218u);
}

QLocale localeNamed(const QString& name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// A number as the table shows it in the locale: the decimals, no group separators.
QString shown(double value, int decimals, const QLocale& locale)
{
    return locale.toString(value, 'f', decimals).remove(locale.groupSeparator());
}

// A tab on the device: uploaded, downloaded unedited or as edited, read back.
struct Tab : SettingTabOnSim
{
    using SettingTabOnSim::SettingTabOnSim;

    // The value bytes of each item of the executing write.
    QList<QByteArray> written() const
    {
        QList<QByteArray> out;
        const QList<QByteArray> frames = loop.device.receivedRequests(QStringLiteral("setting-execute"));
        if (frames.size() != 1)
            return out;
        const GenericAsdu asdu = parseGenericAsdu(frames.first());
        for (const GenericDataItem& item : asdu.items)
            out << (item.gddType == 6 && item.gddSize == 4 ? item.data : QByteArray("not a float"));
        return out;
    }
};

// A round of random patterns: the settings and the patterns they hold.
struct PatternRound
{
    QList<SimSetting> settings;
    QList<float> patterns;
};

PatternRound patternRound(QRandomGenerator& random, bool withEdges)
{
    PatternRound round;
    if (withEdges) {
        for (const Kind& kind : kKinds) {
            for (float f : edgePatterns(kind)) {
                round.settings << simFloat(round.settings.size() + 1, kind, f);
                round.patterns << f;
            }
        }
    }
    while (round.settings.size() < kRowsPerRound) {
        const Kind& kind = kKinds[random.bounded(kKindCount)];
        const float f = randomPattern(kind, random);
        round.settings << simFloat(round.settings.size() + 1, kind, f);
        round.patterns << f;
    }
    return round;
}

// The table after an upload: each row shows the device's pattern with the setting's decimals (not
// six significant digits), unmarked, in both value columns.
QString checkShown(const Tab& tab, const PatternRound& round, const QLocale& locale)
{
    for (int row = 0; row < round.patterns.size(); ++row) {
        const float f = round.patterns.at(row);
        const QString want = shown(double(f), round.settings.at(row).decimals, locale);
        if (tab.text(row, SettingsGroupModel::ValueColumn) != want
            || tab.text(row, SettingsGroupModel::NewValueColumn) != want)
            return QStringLiteral("row %1 (pattern %2) shows \"%3\" / \"%4\", expected \"%5\"")
                .arg(row)
                .arg(EdgeSingles::bits(f), 8, 16, QLatin1Char('0'))
                .arg(tab.text(row, SettingsGroupModel::ValueColumn), tab.text(row, SettingsGroupModel::NewValueColumn),
                    want);
        if (tab.model()
                ->data(tab.model()->index(row, SettingsGroupModel::NewValueColumn), Qt::BackgroundRole)
                .isValid())
            return QStringLiteral("row %1 (pattern %2) is marked unedited").arg(row).arg(EdgeSingles::bits(f), 8, 16);
    }
    return QString();
}

// The write the device got carries the patterns it sent, and it holds them again.
QString checkWrittenBack(const Tab& tab, const PatternRound& round)
{
    const QList<QByteArray> written = tab.written();
    if (written.size() != round.patterns.size())
        return QStringLiteral("the device got %1 values in %2 executing writes, expected %3")
            .arg(written.size())
            .arg(tab.loop.device.receivedRequests(QStringLiteral("setting-execute")).size())
            .arg(round.patterns.size());
    const SimSettingGroup* held = tab.loop.device.data().group(0);
    for (int row = 0; row < round.patterns.size(); ++row) {
        const float f = round.patterns.at(row);
        if (written.at(row) != bytesOf(f))
            return QStringLiteral("row %1 (GDD %2, %3 decimals): read %4, written %5")
                .arg(row)
                .arg(round.settings.at(row).floatType)
                .arg(round.settings.at(row).decimals)
                .arg(bytesToHexText(bytesOf(f)), bytesToHexText(written.at(row)));
        if (EdgeSingles::bits(float(held->settings.at(row).value)) != EdgeSingles::bits(f))
            return QStringLiteral("row %1: the device holds %2 after the write")
                .arg(row)
                .arg(held->settings.at(row).value);
    }
    return QString();
}

} // namespace

class TestSettingWireRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void unchangedFloatsGoBackBitForBit_data();
    void unchangedFloatsGoBackBitForBit();
    void typedValuesAreRefusedOrReachTheDeviceAsShown_data();
    void typedValuesAreRefusedOrReachTheDeviceAsShown();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestSettingWireRoundTrip::initTestCase()
{
    SeededRun::dropTipRaiseWarnings(true);
    m_folder.reset(new TestAppFolder);
    setDeviceModel(QStringLiteral("SIM-R1"));
    G_controlWordKeyListExtended = QStringList { "DO", "LED" };
    G_nfMaps.clear();
}

void TestSettingWireRoundTrip::cleanupTestCase()
{
    SeededRun::dropTipRaiseWarnings(false);
}

void TestSettingWireRoundTrip::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QToolTip::hideText();
}

void TestSettingWireRoundTrip::unchangedFloatsGoBackBitForBit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("workbook"); // through Save and Open of a settings workbook
    for (const char* locale : kLocales) {
        QTest::newRow(locale) << QString::fromLatin1(locale) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 workbook").arg(locale))) << QString::fromLatin1(locale) << true;
    }
}

void TestSettingWireRoundTrip::unchangedFloatsGoBackBitForBit()
{
    QFETCH(QString, locale);
    QFETCH(bool, workbook);
    const QLocale l = localeNamed(locale);
    QLocale::setDefault(l);
    const quint32 runSeed = seed() ^ qHash(QString(QTest::currentDataTag()));
    QRandomGenerator random(runSeed);
    const int rounds = 4;
    QElapsedTimer clock;
    clock.start();
    int patterns = 0;
    for (int i = 0; i < rounds; ++i) {
        const PatternRound round = patternRound(random, i == 0);
        patterns += round.patterns.size();
        Tab tab(deviceWith(round.settings, 2));
        QVERIFY(tab.upload());
        auto fail = [&](const QString& what) {
            return qPrintable(QStringLiteral("seed %1 (TORV_SEED=%2), locale %3, round %4: %5")
                                  .arg(runSeed)
                                  .arg(seed())
                                  .arg(locale)
                                  .arg(i)
                                  .arg(what));
        };
        QString failure = checkShown(tab, round, l);
        QVERIFY2(failure.isEmpty(), fail(failure));
        if (workbook) {
            const QString path = m_folder->filePath(QStringLiteral("%1-round%2.xlsx").arg(locale).arg(i));
            ModalDialogAnswerer answerer;
            answerer.enqueue(ModalDialogAnswerer::chooseFile(path));
            answerer.enqueue(ModalDialogAnswerer::reject()); // saved; the folder stays closed
            tab.view.onSave();
            QVERIFY(answerer.waitForSeen(2));
            QVERIFY2(answerer.anySeen(QStringLiteral("Save"), QStringLiteral("saved successfully")), fail("not saved"));
            QCOMPARE(SettingWorkbookImport::importFile(path, tab.model()), SettingWorkbookImport::Imported);
            // The workbook's texts are the table's: nothing reads as an edit, nothing as refused.
            const QModelIndex modified = tab.model()->firstModifiedIndex();
            QVERIFY2(!modified.isValid(),
                fail(QStringLiteral("row %1 (pattern %2, %3 decimals) reads as modified after Open: \"%4\"")
                         .arg(modified.row())
                         .arg(EdgeSingles::bits(round.patterns.value(modified.row())), 8, 16, QLatin1Char('0'))
                         .arg(round.settings.value(modified.row()).decimals)
                         .arg(tab.text(modified.row(), SettingsGroupModel::NewValueColumn))));
            QCOMPARE(tab.model()->invalidCount(), 0);
            failure = checkShown(tab, round, l);
            QVERIFY2(failure.isEmpty(), fail(failure));
        }
        failure = tab.download();
        QVERIFY2(failure.isEmpty(), fail(failure));
        failure = checkWrittenBack(tab, round);
        QVERIFY2(failure.isEmpty(), fail(failure));
        failure = checkShown(tab, round, l);
        QVERIFY2(failure.isEmpty(), fail(QStringLiteral("after the read-back: ") + failure));
    }
    qInfo().noquote() << patterns << "patterns" << (workbook ? "through a workbook" : "") << "in" << locale << "in"
                      << clock.elapsed() << "ms";
}

void TestSettingWireRoundTrip::typedValuesAreRefusedOrReachTheDeviceAsShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    for (const char* locale : kLocales) {
        for (int width : { 2, 4 })
            QTest::newRow(qPrintable(QStringLiteral("%1 width %2").arg(locale).arg(width)))
                << QString::fromLatin1(locale) << width;
    }
}

namespace {

// A typed text near the limits of single precision, in the range, on the step, in C form.
double typedFloat(const Kind& kind, QRandomGenerator& random)
{
    const double step = std::pow(10.0, -kind.decimals);
    const double top = std::min(double(kind.maximum), 1e10);
    const double bottom = std::max(double(kind.minimum), -1e10);
    double v = 0;
    switch (random.bounded(3)) {
    case 0: {
        // Six to nine significant digits, at any magnitude the range has.
        const int digits = 6 + random.bounded(4);
        const int magnitude = random.bounded(int(std::log10(std::max(std::fabs(top), 1.0))) + 2);
        const double mantissa = std::pow(10.0, digits - 1) + random.bounded(9.0 * std::pow(10.0, digits - 1));
        v = mantissa * std::pow(10.0, magnitude - digits);
        if (random.bounded(2) && bottom < 0)
            v = -v;
        break;
    }
    case 1:
        // The range's ends, and a few steps inside them.
        v = random.bounded(2) ? top - random.bounded(4) * step : bottom + random.bounded(4) * step;
        break;
    default: {
        // Powers of two, and a few steps beside them.
        const int most = int(std::floor(std::log2(std::max(std::fabs(top), 1.0))));
        v = std::ldexp(1.0, random.bounded(most + 11) - 10) + (random.bounded(5) - 2) * step;
        break;
    }
    }
    v = std::round(v / step) * step;
    return std::max(bottom, std::min(top, v));
}

// The same for a whole number of the width: at and beside its limit, or anywhere below.
double typedWhole(int width, QRandomGenerator& random)
{
    const double limit = std::ldexp(1.0, 8 * width) - 1;
    if (random.bounded(2))
        return limit + random.bounded(7) - 3;
    return std::floor(random.bounded(limit));
}

// The nearest value a refusal names: the number at its end.
QString namedNearest(const QString& refusal)
{
    QString text = refusal.trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.section(QLatin1Char(' '), -1);
}

} // namespace

void TestSettingWireRoundTrip::typedValuesAreRefusedOrReachTheDeviceAsShown()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    const QLocale l = localeNamed(locale);
    QLocale::setDefault(l);
    const quint32 runSeed = seed() ^ qHash(QString(QTest::currentDataTag()));
    QRandomGenerator random(runSeed);

    // Float rows of every kind but the widest (whose steps no typing reaches), then whole numbers.
    QList<SimSetting> settings;
    QList<double> typed;
    // A range beyond what four bytes carry, so that the width refuses a number typed beyond it, not
    // the range (the device's maximum is its single exactly: 1e10 is 9999998976).
    const double wholeMaximum = 1e10;
    while (settings.size() < 150) {
        const Kind& kind = kKinds[random.bounded(kKindCount - 2)];
        settings << simFloat(settings.size() + 1, kind, double(kind.minimum));
        typed << typedFloat(kind, random);
    }
    while (settings.size() < 180) {
        settings << simWhole(settings.size() + 1, float(wholeMaximum), 0);
        typed << typedWhole(width, random);
    }
    Tab tab(deviceWith(settings, width));
    tab.view.resize(1000, 600);
    tab.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.view));
    QVERIFY(tab.upload());
    QTableView* table = tab.view.tableView();

    auto fail = [&](int row, const QString& what) {
        return qPrintable(QStringLiteral("seed %1 (TORV_SEED=%2), locale %3, width %4, row %5 (%6 decimals, range "
                                         "[%7, %8]) typed %9: %10")
                              .arg(runSeed)
                              .arg(seed())
                              .arg(locale)
                              .arg(width)
                              .arg(row)
                              .arg(settings.at(row).decimals)
                              .arg(double(settings.at(row).min), 0, 'g', 9)
                              .arg(double(settings.at(row).max), 0, 'g', 9)
                              .arg(typed.at(row), 0, 'f', settings.at(row).decimals)
                              .arg(what));
    };
    // Types text into the row's editor and presses Return: the editor that stays open, or nullptr.
    auto enter = [&](int row, const QString& text) -> SettingSpinBox* {
        const QModelIndex cell = tab.model()->index(row, SettingsGroupModel::NewValueColumn);
        table->scrollTo(cell);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(cell));
        if (!spin)
            return nullptr;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
        return qobject_cast<SettingSpinBox*>(table->indexWidget(cell));
    };

    QStringList expected;
    int refused = 0;
    for (int row = 0; row < settings.size(); ++row) {
        const int decimals = settings.at(row).decimals;
        const QString text = shown(typed.at(row), decimals, l);
        SettingSpinBox* open = enter(row, text);
        if (open) {
            // Refused: only where the device could not give the text back, with a value it can.
            const QString refusal = open->refusal();
            QVERIFY2(!refusal.isEmpty(), fail(row, QStringLiteral("the editor stayed open without a reason")));
            const bool whole = decimals == 0;
            const bool justified = whole ? typed.at(row) > std::ldexp(1.0, 8 * width) - 1
                                         : shown(double(float(typed.at(row))), decimals, l) != text;
            QVERIFY2(justified, fail(row, QStringLiteral("refused as \"%1\"").arg(refusal)));
            const QString nearest = namedNearest(refusal);
            open->setFocus();
            QTest::keyClick(open, Qt::Key_Escape);
            ++refused;
            QVERIFY2(!enter(row, nearest),
                fail(row, QStringLiteral("the nearest value named, %1, was refused too").arg(nearest)));
        }
        expected << tab.text(row, SettingsGroupModel::NewValueColumn);
        QVERIFY2(tab.model()->mayDownload(row), fail(row, QStringLiteral("taken, but red")));
    }
    const QString failure = tab.download();
    if (!failure.isEmpty()) {
        const QList<Setting> rows = tab.model()->newSettingsGroup().settings();
        for (int row = 0; row < rows.size(); ++row) {
            QString why;
            if (!simSettingValueFits(settings.at(row), double(float(rows.at(row).value())), &why))
                qWarning() << "row" << row << why;
        }
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (int row = 0; row < settings.size(); ++row) {
        // What the device holds now, as it reads back: what the table showed before the download.
        QVERIFY2(tab.text(row, SettingsGroupModel::ValueColumn) == expected.at(row),
            fail(row,
                QStringLiteral("showed \"%1\", the device holds \"%2\"")
                    .arg(expected.at(row), tab.text(row, SettingsGroupModel::ValueColumn))));
    }
    qInfo().noquote() << settings.size() << "typed values in" << locale << "width" << width << ":" << refused
                      << "refused";
}

QTEST_MAIN(TestSettingWireRoundTrip)
#include "tst_settingwireroundtrip.moc"
