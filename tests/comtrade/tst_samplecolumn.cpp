/*
 * Checks a column of doubles that picks its own storage: values are appended one by one, the kind
 * changes when a value no longer fits, and reading back must return exactly what went in. The
 * data-driven test pairs inputs with the kind they must end in, mostly at the borders between
 * kinds. The other two cover the independence of copies and the memory held while growing, where
 * no squeeze has trimmed the spare room.
 */
#include "comtrade/core/samplecolumn.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets QTest carry the enum in a QVariant, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(SampleColumn::Kind)

class TestSampleColumn : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryValueInTheNarrowestKind_data();
    void keepsEveryValueInTheNarrowestKind();
    void copiesShareUntilOneChanges();
    void growsByItsOwnCapacityAlone();
};

void TestSampleColumn::keepsEveryValueInTheNarrowestKind_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<SampleColumn::Kind>("kind");
    using K = SampleColumn::Kind;
    QTest::newRow("empty") << QVector<double> {} << K::Line;
    QTest::newRow("constant state") << QVector<double>(1000, 1.0) << K::Line;
    // A fraction can be a line when the step is zero; the row with steps of 0.5 below cannot.
    QTest::newRow("constant fraction") << QVector<double>(5, 0.1) << K::Line;
    QTest::newRow("times a fixed interval apart") << QVector<double> { 0, 833, 1666, 2499 } << K::Line;
    // The steps are 833, 834 and 832, so the values are stored, and all fit 16 bits.
    QTest::newRow("one time off the line") << QVector<double> { 0, 833, 1667, 2499 } << K::Int16;
    QTest::newRow("a fraction step is no line") << QVector<double> { 0, 0.5, 1.0 } << K::Float;
    QTest::newRow("states") << QVector<double> { 0, 0, 1, 0, -1 } << K::Int8;
    QTest::newRow("16-bit samples") << QVector<double> { 0, -32768, 32767, 5 } << K::Int16;
    QTest::newRow("beyond 16 bits") << QVector<double> { 1, 2, 40000 } << K::Int32;
    // Too large for 32-bit integers, yet 5e9 is 9765625 * 512, and 9765625 is below 2^24, so a
    // single holds it exactly.
    QTest::newRow("times beyond 32 bits") << QVector<double> { 0, 1, 5e9 } << K::Float;
    QTest::newRow("times beyond single precision") << QVector<double> { 0, 1, 5000000001.0 } << K::Double;
    QTest::newRow("fractions single precision holds") << QVector<double> { 1.5, -0.25, 3 } << K::Float;
    QTest::newRow("fractions it does not") << QVector<double> { 1, 0.1, 2 } << K::Double;
    // Int32 and Float each hold values the other does not.
    QTest::newRow("integer beyond 2^24, then a fraction") << QVector<double> { 1, 2, 16777217, 0.5 } << K::Double;
    QTest::newRow("fraction, then an integer single holds") << QVector<double> { 1, 0.5, 70000 } << K::Float;
    QTest::newRow("line of large integers") << QVector<double> { 4e15, 4e15 + 3, 4e15 + 6 } << K::Line;
    // The steps are an even 1e15, but 1e16 is past 2^53, where doubles no longer hold every
    // integer.
    QTest::newRow("line beyond 2^53 is stored") << QVector<double> { 9e15, 1e16, 1.1e16 } << K::Double;
    // The 5000 values run from 0 to 14997 in steps of 3; then 7 comes instead of 15000, so the
    // values already taken must survive the move to 16-bit storage.
    QTest::newRow("line that breaks late") << [] {
        QVector<double> v;
        for (int i = 0; i < 5000; ++i)
            v << i * 3.0;
        v << 7;
        return v;
    }() << K::Int16;
    QTest::newRow("extremes") << QVector<double> { std::numeric_limits<double>::max(), -1e-300, 0 } << K::Double;
}

void TestSampleColumn::keepsEveryValueInTheNarrowestKind()
{
    QFETCH(QVector<double>, values);
    QFETCH(SampleColumn::Kind, kind);
    SampleColumn column;
    for (double v : values)
        QVERIFY(column.append(v));
    // Drops spare capacity first, since the byte count below must match the values exactly.
    column.squeeze();
    QCOMPARE(column.kind(), kind);
    QCOMPARE(column.size(), values.size());
    QCOMPARE(column.bytes(), qint64(values.size()) * SampleColumn::elementSize(kind));
    QVector<double> copied(values.size());
    column.copyTo(copied.data(), 0, values.size());
    // Compared with ==, because QCOMPARE on doubles tolerates a small relative difference.
    for (int i = 0; i < values.size(); ++i) {
        // Exactly the value appended, not one near it.
        QVERIFY2(column.at(i) == values.at(i) && copied.at(i) == values.at(i), qPrintable(QString::number(i)));
    }
    // A copy from the middle, starting at index 1, needs at least three values.
    if (values.size() > 2) {
        double part[2];
        column.copyTo(part, 1, 2);
        QVERIFY(part[0] == values.at(1) && part[1] == values.at(2));
    }
}

void TestSampleColumn::copiesShareUntilOneChanges()
{
    SampleColumn a;
    for (int i = 0; i < 100; ++i)
        a.append(i % 7);
    SampleColumn b = a;
    // The fraction forces b out of Int8 while a, which shared its values, must keep both kind and
    // size.
    b.append(0.5);
    for (int i = 0; i < 100; ++i)
        b.append(1000);
    QCOMPARE(a.size(), 100);
    QCOMPARE(a.kind(), SampleColumn::Kind::Int8);
    QCOMPARE(b.kind(), SampleColumn::Kind::Float);
    QCOMPARE(b.size(), 201);
    for (int i = 0; i < 100; ++i)
        QVERIFY(a.at(i) == i % 7 && b.at(i) == i % 7);
    QVERIFY(b.at(100) == 0.5 && b.at(200) == 1000);
    b.truncate(50);
    QCOMPARE(b.size(), 50);
    // Must land at index 50, where the old value was 50 % 7 = 1, so a leftover would show.
    b.append(3);
    QVERIFY(b.at(50) == 3);
}

void TestSampleColumn::growsByItsOwnCapacityAlone()
{
    // While a file is read, a column takes at most half again the bytes its values need (and room
    // for a few), whatever its length: thousands of short columns must not take twice their values.
    for (int count : { 20, 100, 1000, 54321 }) {
        SampleColumn column;
        for (int i = 0; i < count; ++i) {
            // Alternating signs break any line from the third value on, and 300 needs 16 bits,
            // hence two bytes a value below.
            QVERIFY(column.append(i % 2 ? 300 : -300));
            const qint64 needed = qint64(column.size()) * 2;
            // Checked after each append, to catch the moments of growth: at 100 values the limit
            // is 200 + 100 + 34 = 334 bytes.
            QVERIFY2(column.bytes() <= needed + needed / 2 + 16 * 2 + 2,
                qPrintable(QStringLiteral("%1 values: %2 bytes").arg(column.size()).arg(column.bytes())));
        }
    }
}

QTEST_GUILESS_MAIN(TestSampleColumn)
#include "tst_samplecolumn.moc"
