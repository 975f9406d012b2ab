// Setting ranges as the device holds them, against the simulated device in-process, served from a
// data file. Random range ends of every kind (singles of six to nine significant digits at every
// exponent, subnormals included, in GDD type 6 and 7, on float settings of one to six decimals and
// on whole-number settings): the device's own value at either end and inside is not red and goes
// back bit for bit, also through a saved and reopened workbook; the "Value Range" column (and the
// workbook's) shows each end with the setting's decimals; one step beyond either end, typed, is red
// and nothing is sent. Seeded: TORV_SEED=<n> replays a run; a failure prints the seed and the case.
#include "settingtabonsim.h"

#include "device/deviceglobals.h"
#include "device/devicetemplate.h"
#include "protocol/bytetext.h"
#include "protocol/genericasdu.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevicedata.h"
#include "support/edgesingles.h"
#include "support/modaldialoganswerer.h"
#include "support/seededrun.h"
#include "support/testappfolder.h"
#include "workbook/workbookreader.h"
#include "workbook/workbooksheet.h"

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const char* const kLocales[] = { "C", "de_DE", "ru_RU", "fr_FR" };
constexpr int kFloatRanges = 55; // three rows each: the value at the minimum, at the maximum, inside
constexpr int kWholeRanges = 25;
constexpr int kRounds = 3; // uploads of a table of these ranges per locale
constexpr int kWidth = 4; // the device's unsigned width: whole numbers up to 2^32 - 1
// The largest single a width of four bytes holds (2^32 - 256).
constexpr double kLargestWholeSingle = 4294967040.0;

// Singles in their order as numbers (-0 just below 0).
quint32 orderKey(float f)
{
    const quint32 bits = EdgeSingles::bits(f);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

float fromOrderKey(quint32 key)
{
    return EdgeSingles::single((key & 0x80000000u) ? key & 0x7FFFFFFFu : ~key);
}

// A single of six to nine significant digits: a pattern of any exponent (0, the subnormals, to 254),
// taken to that many digits.
float significantSingle(QRandomGenerator& random, quint32 sign, int exponent)
{
    for (;;) {
        const float pattern = EdgeSingles::single(sign | (quint32(exponent) << 23) | (random.generate() & 0x7FFFFFu));
        const int digits = 6 + random.bounded(4);
        const float f = float(QString::number(double(pattern), 'e', digits - 1).toDouble());
        if (std::isfinite(f))
            return f;
        exponent = random.bounded(255);
    }
}

// A whole-number single of six to nine significant digits that four bytes hold.
float wholeSingle(QRandomGenerator& random)
{
    const int digits = 6 + random.bounded(4);
    const int magnitude = digits - 1 + random.bounded(10 - digits + 1); // 10^5 to 4 * 10^9
    const double mantissa = std::pow(10.0, digits - 1) + random.bounded(9.0 * std::pow(10.0, digits - 1));
    const double whole = std::floor(mantissa) * std::pow(10.0, magnitude - digits + 1);
    return float(std::min(whole, kLargestWholeSingle));
}

// One range of a setting and the three rows that hold a value of it.
struct RangeCase
{
    bool whole = false;
    int decimals = 0;
    quint8 valueType = 7;
    quint8 rangeType = 7;
    float minimum = 0;
    float maximum = 0;
    double values[3] = { 0, 0, 0 }; // at the minimum, at the maximum, inside
};

RangeCase floatCase(QRandomGenerator& random)
{
    RangeCase c;
    c.decimals = 1 + random.bounded(6);
    c.valueType = quint8(6 + random.bounded(2));
    c.rangeType = quint8(6 + random.bounded(2));
    const quint32 sign = quint32(random.bounded(2)) << 31;
    const int exponent = random.bounded(255);
    const float a = significantSingle(random, sign, exponent);
    // Half of the ranges keep to one sign and exponent, the rest span any two.
    const float b = random.bounded(2)
        ? significantSingle(random, sign, exponent)
        : significantSingle(random, quint32(random.bounded(2)) << 31, random.bounded(255));
    c.minimum = std::min(a, b);
    c.maximum = std::max(a, b);
    const quint32 low = orderKey(c.minimum);
    const quint32 high = orderKey(c.maximum);
    const float inside
        = high - low > 1 ? fromOrderKey(low + 1 + quint32(random.bounded(double(high - low - 1)))) : c.minimum;
    c.values[0] = double(c.minimum);
    c.values[1] = double(c.maximum);
    c.values[2] = double(inside);
    return c;
}

RangeCase wholeCase(QRandomGenerator& random)
{
    RangeCase c;
    c.whole = true;
    c.rangeType = quint8(6 + random.bounded(2));
    const float a = random.bounded(8) ? wholeSingle(random) : 0.0f;
    const float b = wholeSingle(random);
    c.minimum = std::min(a, b);
    c.maximum = std::max(a, b);
    c.values[0] = double(c.minimum);
    c.values[1] = double(c.maximum);
    c.values[2] = std::floor(double(c.minimum) + random.bounded(double(c.maximum) - double(c.minimum) + 1));
    return c;
}

QString caseText(const RangeCase& c)
{
    return QStringLiteral("%1 range [%2, %3] (patterns %4, %5, GDD %6), value GDD %7, %8 decimals")
        .arg(c.whole ? "whole" : "float")
        .arg(double(c.minimum), 0, 'g', 9)
        .arg(double(c.maximum), 0, 'g', 9)
        .arg(EdgeSingles::bits(c.minimum), 8, 16, QLatin1Char('0'))
        .arg(EdgeSingles::bits(c.maximum), 8, 16, QLatin1Char('0'))
        .arg(c.rangeType)
        .arg(c.whole ? 3 : c.valueType)
        .arg(c.decimals);
}

// The device's data file: group 0 holds three settings per range, entries from 1.
QByteArray dataFile(const QList<RangeCase>& cases)
{
    QJsonArray settings;
    int entry = 0;
    for (const RangeCase& c : cases) {
        for (double value : c.values) {
            ++entry;
            QJsonObject s { { "entry", entry }, { "name", QStringLiteral("R%1").arg(entry) }, { "unit", "" },
                { "width", 12 }, { "decimals", c.decimals }, { "min", double(c.minimum) }, { "max", double(c.maximum) },
                { "step", c.whole ? 1.0 : std::pow(10.0, -c.decimals) }, { "value", value },
                { "rangeType", c.rangeType } };
            if (!c.whole)
                s.insert("floatType", c.valueType);
            settings.append(s);
        }
    }
    const QJsonObject group { { "id", "00" }, { "settings", settings } };
    const QJsonObject root { { "settingWidth", kWidth }, { "activeGroup", 0 },
        { "settingGroups", QJsonArray { group } } };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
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

QString rangeText(const RangeCase& c, const QLocale& locale)
{
    return QStringLiteral("[%1, %2]")
        .arg(shown(double(c.minimum), c.decimals, locale), shown(double(c.maximum), c.decimals, locale));
}

// The first number at the setting's decimals beyond an end (above the maximum when up, below the
// minimum otherwise) that the device compares as beyond it.
double stepBeyond(const RangeCase& c, bool up)
{
    if (c.whole)
        return up ? double(c.maximum) + 1 : double(c.minimum) - 1;
    const float end = up ? c.maximum : c.minimum;
    const float largest = std::numeric_limits<float>::max();
    const double step = std::pow(10.0, -c.decimals);
    // The next single out, or where the singles end.
    double x = std::fabs(end) == largest && (end > 0) == up ? std::copysign(std::ldexp(1.0, 128), double(end))
                                                            : double(std::nextafter(end, up ? largest : -largest));
    auto onDecimals = [&c](double v) {
        const double d = QLocale::c().toString(v, 'f', c.decimals).toDouble();
        return d == 0 ? 0.0 : d;
    };
    x = onDecimals(x);
    for (int i = 0; i < 4 && !(up ? float(x) > end : float(x) < end); ++i)
        x = onDecimals(up ? x + step : x - step);
    return x;
}

quint32 seed()
{
    return SeededRun::seed(20270114u);
}

// A tab on the device: uploaded, saved, opened, downloaded unedited.
struct Tab : SettingTabOnSim
{
    using SettingTabOnSim::SettingTabOnSim;

    // A download of a table with a red cell: empty when it was refused with the error box and
    // nothing was sent.
    QString refusedDownload()
    {
        const int sent = loop.sentCount();
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        view.onDownload();
        if (!answerer.waitForSeen(1))
            return QStringLiteral("no box");
        QTest::qWait(20);
        const ModalDialogAnswerer::Seen& box = answerer.seen().first();
        if (answerer.seen().size() != 1 || box.title != QLatin1String("Error")
            || !box.labels.join(QLatin1Char(' ')).contains(QStringLiteral("There are invalid new settings")))
            return QStringLiteral("the box was \"%1: %2\"").arg(box.title, box.labels.join(QLatin1Char(' ')));
        if (loop.sentCount() != sent)
            return QStringLiteral("%1 requests went out").arg(loop.sentCount() - sent);
        return QString();
    }

    bool red(int row) const
    {
        return model()->data(model()->index(row, SettingsGroupModel::NewValueColumn), Qt::BackgroundRole)
            == QColor(Qt::red);
    }
};

// The table after an upload (or an open): every row unmarked, its value and range with the
// setting's decimals.
QString checkTable(const Tab& tab, const QList<RangeCase>& cases, const QLocale& locale)
{
    if (tab.model()->rowCount() != 3 * cases.size())
        return QStringLiteral("%1 rows, expected %2").arg(tab.model()->rowCount()).arg(3 * cases.size());
    for (int row = 0; row < tab.model()->rowCount(); ++row) {
        const RangeCase& c = cases.at(row / 3);
        const QString value = shown(c.values[row % 3], c.decimals, locale);
        const QModelIndex cell = tab.model()->index(row, SettingsGroupModel::NewValueColumn);
        if (tab.model()->data(cell, Qt::BackgroundRole).isValid())
            return QStringLiteral("row %1, %2, value %3: marked without an edit")
                .arg(row)
                .arg(caseText(c))
                .arg(c.values[row % 3], 0, 'g', 17);
        if (tab.text(row, SettingsGroupModel::RangeColumn) != rangeText(c, locale))
            return QStringLiteral("row %1, %2: \"Value Range\" shows \"%3\", expected \"%4\"")
                .arg(row)
                .arg(caseText(c), tab.text(row, SettingsGroupModel::RangeColumn), rangeText(c, locale));
        if (tab.text(row, SettingsGroupModel::ValueColumn) != value
            || tab.text(row, SettingsGroupModel::NewValueColumn) != value)
            return QStringLiteral("row %1, %2: the value shows \"%3\" / \"%4\", expected \"%5\"")
                .arg(row)
                .arg(caseText(c), tab.text(row, SettingsGroupModel::ValueColumn),
                    tab.text(row, SettingsGroupModel::NewValueColumn), value);
    }
    return QString();
}

// The executing write carries each value in the bytes the device sent it in, and the device holds
// it again.
QString checkWrittenBack(const Tab& tab, const QList<RangeCase>& cases)
{
    const QList<QByteArray> frames = tab.loop.device.receivedRequests(QStringLiteral("setting-execute"));
    if (frames.size() != 1)
        return QStringLiteral("%1 executing writes").arg(frames.size());
    const GenericAsdu asdu = parseGenericAsdu(frames.first());
    if (asdu.items.size() != 3 * cases.size())
        return QStringLiteral("%1 values written, expected %2").arg(asdu.items.size()).arg(3 * cases.size());
    const SimSettingGroup* held = tab.loop.device.data().group(0);
    for (int row = 0; row < asdu.items.size(); ++row) {
        const RangeCase& c = cases.at(row / 3);
        const double value = c.values[row % 3];
        char bytes[4];
        if (c.whole)
            qToLittleEndian<quint32>(quint32(value), bytes);
        else
            qToLittleEndian<quint32>(EdgeSingles::bits(float(value)), bytes);
        const QByteArray want(bytes, 4);
        const GenericDataItem& item = asdu.items.at(row);
        const bool typeRight = c.whole ? item.gddType == 3 && item.gddSize == kWidth : item.gddType == 6;
        if (!typeRight || item.data != want)
            return QStringLiteral("row %1, %2: read %3, written type %4 %5")
                .arg(row)
                .arg(caseText(c), bytesToHexText(want))
                .arg(item.gddType)
                .arg(bytesToHexText(item.data));
        const double now = held->settings.at(row).value;
        if (c.whole ? now != value : EdgeSingles::bits(float(now)) != EdgeSingles::bits(float(value)))
            return QStringLiteral("row %1, %2: the device holds %3 after the write")
                .arg(row)
                .arg(caseText(c))
                .arg(now, 0, 'g', 17);
    }
    return QString();
}

} // namespace

class TestSettingRangeRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void rangesAreTheDevicesSingles_data();
    void rangesAreTheDevicesSingles();

private:
    QScopedPointer<TestAppFolder> m_folder;
};

void TestSettingRangeRoundTrip::initTestCase()
{
    SeededRun::dropTipRaiseWarnings(true);
    m_folder.reset(new TestAppFolder);
    setDeviceModel(QStringLiteral("SIM-R1"));
    G_controlWordKeyListExtended = QStringList { "DO", "LED" };
    G_nfMaps.clear();
}

void TestSettingRangeRoundTrip::cleanupTestCase()
{
    SeededRun::dropTipRaiseWarnings(false);
}

void TestSettingRangeRoundTrip::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QToolTip::hideText();
}

void TestSettingRangeRoundTrip::rangesAreTheDevicesSingles_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* locale : kLocales)
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestSettingRangeRoundTrip::rangesAreTheDevicesSingles()
{
    QFETCH(QString, locale);
    const QLocale l = localeNamed(locale);
    QLocale::setDefault(l);
    const quint32 runSeed = seed() ^ qHash(QString(QTest::currentDataTag()));
    QRandomGenerator random(runSeed);
    QElapsedTimer clock;
    clock.start();
    int round = 0;
    auto fail = [&](const QString& what) {
        return qPrintable(QStringLiteral("seed %1 (TORV_SEED=%2), locale %3, round %4: %5")
                              .arg(runSeed)
                              .arg(seed())
                              .arg(locale)
                              .arg(round)
                              .arg(what));
    };
    int typed = 0;
    int nudged = 0;
    for (; round < kRounds; ++round) {
        // Every kind, in the first round with the ends six digits got wrong first: seven digits of a
        // two-decimal float, and a whole range of float elements.
        QList<RangeCase> cases;
        if (round == 0) {
            RangeCase millions;
            millions.decimals = 2;
            millions.minimum = 1234567.0f;
            millions.maximum = 9999999.0f;
            millions.values[0] = 1234567.0;
            millions.values[1] = 9999999.0;
            millions.values[2] = 6324169.5;
            cases << millions;
            RangeCase whole;
            whole.whole = true;
            whole.maximum = 1234567.0f;
            whole.values[1] = 1234567.0;
            whole.values[2] = 1234566.0;
            cases << whole;
        }
        while (cases.size() < kFloatRanges)
            cases << floatCase(random);
        while (cases.size() < kFloatRanges + kWholeRanges)
            cases << wholeCase(random);

        // The device as its data file describes it, the file read exactly.
        const QString path = m_folder->filePath(QStringLiteral("ranges-%1-%2.json").arg(locale).arg(round));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dataFile(cases));
        file.close();
        SimDeviceData data = simDefaultDevice();
        QString error;
        QVERIFY2(simLoadDeviceData(path, &data, &error), qPrintable(error));
        for (int row = 0; row < 3 * cases.size(); ++row) {
            const RangeCase& c = cases.at(row / 3);
            const SimSetting& s = data.group(0)->settings.at(row);
            QVERIFY2(EdgeSingles::bits(s.min) == EdgeSingles::bits(c.minimum)
                    && EdgeSingles::bits(s.max) == EdgeSingles::bits(c.maximum)
                    && (c.whole ? s.value == c.values[row % 3]
                                : EdgeSingles::bits(float(s.value)) == EdgeSingles::bits(float(c.values[row % 3])))
                    && s.rangeType == c.rangeType,
                fail(QStringLiteral("row %1, %2: the data file did not read back as written")
                         .arg(row)
                         .arg(caseText(c))));
        }

        Tab tab(data);
        tab.view.resize(1000, 600);
        tab.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab.view));
        QVERIFY(tab.upload());
        QString failure = checkTable(tab, cases, l);
        QVERIFY2(failure.isEmpty(), fail(failure));

        // Saved and opened again: the workbook holds the range texts; nothing reads as an edit.
        const QString book = m_folder->filePath(QStringLiteral("ranges-%1-%2.xlsx").arg(locale).arg(round));
        {
            ModalDialogAnswerer answerer;
            answerer.enqueue(ModalDialogAnswerer::chooseFile(book));
            answerer.enqueue(ModalDialogAnswerer::reject()); // saved; the folder stays closed
            tab.view.onSave();
            QVERIFY(answerer.waitForSeen(2));
            QVERIFY2(answerer.anySeen(QStringLiteral("Save"), QStringLiteral("saved successfully")), fail("not saved"));
        }
        {
            WorkbookReader reader;
            QVERIFY2(reader.open(book), qPrintable(reader.errorString()));
            const WorkbookSheet sheet = reader.sheet(0);
            QCOMPARE(sheet.cellText(2, 5),
                tab.model()->headerData(SettingsGroupModel::RangeColumn, Qt::Horizontal).toString());
            for (int row = 0; row < 3 * cases.size(); ++row) {
                const RangeCase& c = cases.at(row / 3);
                QVERIFY2(sheet.cellText(row + 3, 5) == rangeText(c, l),
                    fail(QStringLiteral("row %1, %2: the workbook holds the range \"%3\", expected \"%4\"")
                             .arg(row)
                             .arg(caseText(c), sheet.cellText(row + 3, 5), rangeText(c, l))));
            }
        }
        {
            ModalDialogAnswerer answerer;
            answerer.enqueue(ModalDialogAnswerer::accept()); // "Open success."
            QSignalSpy opened(&tab.view, &SettingViewWidget::workbookOpened);
            tab.view.openWorkbook(book);
            QVERIFY(opened.wait(20000));
            QVERIFY2(opened.first().at(1).toBool(), fail("not opened"));
        }
        const QModelIndex modified = tab.model()->firstModifiedIndex();
        QVERIFY2(!modified.isValid(),
            fail(QStringLiteral("row %1, %2 reads as modified after Open: \"%3\"")
                     .arg(modified.row())
                     .arg(caseText(cases.value(modified.row() / 3)),
                         tab.text(modified.row(), SettingsGroupModel::NewValueColumn))));
        failure = checkTable(tab, cases, l);
        QVERIFY2(failure.isEmpty(), fail(QStringLiteral("after Open: ") + failure));

        // Downloaded as opened: the device's bytes, and the same table read back.
        failure = tab.download();
        QVERIFY2(failure.isEmpty(), fail(failure));
        failure = checkWrittenBack(tab, cases);
        QVERIFY2(failure.isEmpty(), fail(failure));
        failure = checkTable(tab, cases, l);
        QVERIFY2(failure.isEmpty(), fail(QStringLiteral("after the read-back: ") + failure));

        // One step beyond either end, typed: beyond the maximum into the row at the minimum, beyond the
        // minimum into the row at the maximum (the row at an end shows that end, and typing what a row
        // shows keeps its value).
        QTableView* table = tab.view.tableView();
        auto enter = [&](int row, const QString& text) {
            const QModelIndex cell = tab.model()->index(row, SettingsGroupModel::NewValueColumn);
            table->scrollTo(cell);
            table->setCurrentIndex(cell);
            table->edit(cell);
            auto* spin = qobject_cast<SettingSpinBox*>(table->indexWidget(cell));
            if (!spin)
                return QStringLiteral("no editor");
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, text);
            QTest::keyClick(spin, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (auto* open = qobject_cast<SettingSpinBox*>(table->indexWidget(cell)))
                return QStringLiteral("the editor stayed open: \"%1\"").arg(open->refusal());
            return QString();
        };
        QList<int> redRows;
        QHash<int, double> typedBeyond;
        for (int k = 0; k < cases.size(); ++k) {
            const RangeCase& c = cases.at(k);
            for (bool up : { true, false }) {
                const int row = 3 * k + (up ? 0 : 1);
                double beyond = stepBeyond(c, up);
                // The number the row shows for its own value (-0.000 is 0) is that value, typed or not: in
                // a range narrower than a step the first edit beyond the end is the step after it.
                if (beyond == QLocale::c().toDouble(shown(c.values[row % 3], c.decimals, QLocale::c()))) {
                    beyond += (up ? 1 : -1) * std::pow(10.0, -c.decimals);
                    beyond = QLocale::c().toDouble(QLocale::c().toString(beyond, 'f', c.decimals));
                    ++nudged;
                }
                const QString text = shown(beyond, c.decimals, l);
                const QString what = QStringLiteral("row %1, %2, typed \"%3\" beyond the %4")
                                         .arg(row)
                                         .arg(caseText(c), text, up ? "maximum" : "minimum");
                failure = enter(row, text);
                QVERIFY2(failure.isEmpty(), fail(what + QStringLiteral(": ") + failure));
                QVERIFY2(tab.text(row, SettingsGroupModel::NewValueColumn) == text,
                    fail(what
                        + QStringLiteral(": shows \"%1\"").arg(tab.text(row, SettingsGroupModel::NewValueColumn))));
                QVERIFY2(tab.red(row), fail(what + QStringLiteral(": not red")));
                redRows << row;
                typedBeyond.insert(row, beyond);
            }
        }
        failure = tab.refusedDownload();
        QVERIFY2(
            failure.isEmpty(), fail(QStringLiteral("a download with %1 red rows: ").arg(redRows.size()) + failure));
        // Alone in the table, each of a few of them stops the download by itself.
        for (int n = 0; n < 3 && !redRows.isEmpty(); ++n) {
            const int keep = redRows.at(random.bounded(redRows.size()));
            for (int row : qAsConst(redRows))
                tab.model()->setData(tab.model()->index(row, SettingsGroupModel::NewValueColumn),
                    row == keep ? typedBeyond.value(row) : cases.at(row / 3).values[row % 3]);
            QCOMPARE(tab.model()->invalidCount(), 1);
            failure = tab.refusedDownload();
            QVERIFY2(failure.isEmpty(),
                fail(QStringLiteral("row %1, %2 alone: ").arg(keep).arg(caseText(cases.at(keep / 3))) + failure));
        }
        typed += redRows.size();
    }
    qInfo().noquote() << kRounds * (kFloatRanges + kWholeRanges) << "ranges in" << kRounds << "uploads," << typed
                      << "typed beyond an end (" << nudged << "a step further, the end's own text being the row's) in"
                      << locale << "in" << clock.elapsed() << "ms";
}

QTEST_MAIN(TestSettingRangeRoundTrip)
#include "tst_settingrangeroundtrip.moc"
