/*
 * Checks the helpers that turn control words, 16-bit masks written as hex, into sets of bit
 * numbers and back, and that read the bracketed suffixes of header texts. QtTest runs each _data
 * slot first, then the slot of the same name once per row. Two further tests pass words through a
 * CheckTableModel, so that the split of a tall column into words, the table's size and its locked
 * cells are checked together with the conversions.
 */
#include "settings/checktablemodel.h"
#include "settings/controlwordbits.h"

#include <QtTest>

class TestControlWordBits : public QObject
{
    Q_OBJECT

private slots:
    void hexOfBits_data();
    void hexOfBits();
    void splitHexWords_data();
    void splitHexWords();
    void bitsOfHex_data();
    void bitsOfHex();
    void suffixes();
    void boTwentyByThree();
    void disallowedBitShowsAsItIs();
    void colourSuffix();
};

void TestControlWordBits::hexOfBits_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<QString>("hex");
    QTest::newRow("none") << QList<int>() << "0000";
    QTest::newRow("0 and 17: three bytes made four") << QList<int> { 0, 17 } << "00020001";
    QTest::newRow("bit 7") << QList<int> { 7 } << "0080";
    QTest::newRow("bit 8") << QList<int> { 8 } << "0100";
    QTest::newRow("bit 15") << QList<int> { 15, 0 } << "8001";
    QTest::newRow("bit 16") << QList<int> { 16 } << "00010000";
    // The text grows by whole 16-bit words. Bit 40 lies in the third one (bits 32 to 47), so
    // twelve digits come out, with bit 40 as the 01 at the front and bit 1 as the 2 at the end.
    QTest::newRow("bit 40") << QList<int> { 40, 1 } << "010000000002";
    QTest::newRow("negative ignored") << QList<int> { -3, 2 } << "0004";
}

void TestControlWordBits::hexOfBits()
{
    QFETCH(QList<int>, bits);
    QFETCH(QString, hex);
    QCOMPARE(ControlWordBits::hexOfBits(QSet<int>(bits.begin(), bits.end())), hex);
}

void TestControlWordBits::splitHexWords_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("two words, lowest first") << "00020001" << 2 << QStringList { "0001", "0002" };
    QTest::newRow("padded on the left") << "1" << 2 << QStringList { "0001", "0000" };
    // Nine digits are cut to the last eight, 23456789, and read from the right: 6789 is word 0 and
    // 2345 is word 1. The leading 1 is dropped.
    QTest::newRow("cut on the left") << "123456789" << 2 << QStringList { "6789", "2345" };
    QTest::newRow("one word of a longer text") << "00020001" << 1 << QStringList { "0001" };
    QTest::newRow("three words of one") << "0000" << 3 << QStringList { "0000", "0000", "0000" };
    QTest::newRow("no count") << "FFFF" << 0 << QStringList();
    QTest::newRow("negative count") << "FFFF" << -1 << QStringList();
}

void TestControlWordBits::splitHexWords()
{
    QFETCH(QString, hex);
    QFETCH(int, count);
    QFETCH(QStringList, words);
    QCOMPARE(ControlWordBits::splitHexWords(hex, count), words);
}

void TestControlWordBits::bitsOfHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QList<int>>("bits");
    QTest::newRow("0005") << "0005" << QList<int> { 0, 2 };
    QTest::newRow("lower case") << "a0" << QList<int> { 5, 7 };
    QTest::newRow("not hex") << "zz" << QList<int>();
    QTest::newRow("empty") << "" << QList<int>();
    QTest::newRow("bit 63") << "8000000000000000" << QList<int> { 63 };
    // Seventeen digits put the 1 at bit 64, past a 64-bit number. The result is an empty set, as
    // for text that is not hex, and not the low 64 bits.
    QTest::newRow("more than 64 bits") << "10000000000000000" << QList<int>();
}

void TestControlWordBits::bitsOfHex()
{
    QFETCH(QString, hex);
    QFETCH(QList<int>, bits);
    QCOMPARE(ControlWordBits::bitsOfHex(hex), QSet<int>(bits.begin(), bits.end()));
}

void TestControlWordBits::suffixes()
{
    // A bracket counts as a suffix when it holds hex. Spare[zz] therefore keeps its text and gets
    // no entry, which leaves three entries, at indexes 0, 2 and 4. The spaces around Close and
    // before [1F] are removed too.
    const QStringList headers { "Trip[0005]", " Close ", "Alarm [1F]", "Spare[zz]", "Block[0]" };
    QCOMPARE(
        ControlWordBits::stripHexSuffixes(headers), (QStringList { "Trip", "Close", "Alarm", "Spare[zz]", "Block" }));
    const QHash<int, QSet<int>> sets = ControlWordBits::hexSuffixSets(headers);
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets.value(0), (QSet<int> { 0, 2 }));
    QCOMPARE(sets.value(2), (QSet<int> { 0, 1, 2, 3, 4 }));
    // A zero suffix allows nothing, which differs from no suffix at all.
    QVERIFY(sets.contains(4));
    QVERIFY(sets.value(4).isEmpty());
}

void TestControlWordBits::boTwentyByThree()
{
    // 20 rows need two words per column: rows 0-15 in word 0, rows 16-19 in word 1.
    CheckTableModel model;
    model.setTableSize(20, 3);
    // Two words per column, low word first: column 0 has 0x8001 and 0, column 1 has 0 and 0x0001
    // (row 16 + 0), column 2 has 0x0003 and 0x0010. The mid call below cuts out one column's pair.
    const QList<qint64> deviceWords { 0x8001, 0x0000, 0x0000, 0x0001, 0x0003, 0x0010 };
    for (int c = 0; c < 3; ++c)
        model.setCheckedRows(c, ControlWordBits::rowsOfColumnWords(deviceWords.mid(2 * c, 2)));
    QCOMPARE(model.checkedRows(0), (QSet<int> { 0, 15 }));
    QCOMPARE(model.checkedRows(1), QSet<int> { 16 });
    // Row 20 (bit 4 of word 1) is outside the 20-row table and is not shown.
    QCOMPARE(model.checkedRows(2), (QSet<int> { 0, 1 }));
    // Checking row 17 in column 1 sets bit 1 of word 1 of that column.
    QVERIFY(model.setData(model.index(17, 1), true, Qt::UserRole));
    // Row 16 was checked by the device words. Clearing it takes word 1 from 0x0003 down to 0x0002.
    QVERIFY(model.setData(model.index(16, 1), false, Qt::UserRole));
    QCOMPARE(ControlWordBits::columnWords(model.checkedRows(1), 2), (QList<uint> { 0x0000, 0x0002 }));
    QCOMPARE(ControlWordBits::columnWords(model.checkedRows(0), 2), (QList<uint> { 0x8001, 0x0000 }));
    // The count sets the length of the result, so no checked rows still give two zero words.
    QCOMPARE(ControlWordBits::columnWords({}, 2), (QList<uint> { 0, 0 }));
    QCOMPARE(ControlWordBits::columnWords({ 0, 17 }, 2), (QList<uint> { 0x0001, 0x0002 }));
}

void TestControlWordBits::disallowedBitShowsAsItIs()
{
    // Column 0 is Trip[0005]: rows 0 and 2 only. A device word with bit 1 set shows it, in a cell
    // the user cannot change, and the column packs back to the same word.
    CheckTableModel model;
    const QStringList headers { "Trip[0005]", "Close" };
    model.setHeaders(ControlWordBits::stripHexSuffixes(headers), {});
    model.setTableSize(4, 2);
    const QHash<int, QSet<int>> sets = ControlWordBits::hexSuffixSets(headers);
    // The key is the column index. Close has no suffix and so no entry, and its rows get no
    // restriction.
    for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
        model.setCheckableRows(it.key(), QVector<int>(it.value().begin(), it.value().end()));
    model.setCheckedRows(0, ControlWordBits::rowsOfColumnWords({ 0x0007 }));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Trip"));
    QCOMPARE(model.checkedRows(0), (QSet<int> { 0, 1, 2 }));
    QVERIFY(!model.flags(model.index(1, 0)).testFlag(Qt::ItemIsEnabled));
    QCOMPARE(ControlWordBits::columnWords(model.checkedRows(0), 1), QList<uint> { 0x0007 });
}

void TestControlWordBits::colourSuffix()
{
    QCOMPARE(ControlWordBits::stripColourSuffix("Run[Green]"), QStringLiteral("Run"));
    QCOMPARE(ControlWordBits::colourSuffix("Run[Green]"), QStringLiteral("Green"));
    // With the trailing space the text does not end in a bracket, so this call just trims it and
    // the suffix stays.
    QCOMPARE(ControlWordBits::stripColourSuffix("Alarm [yellow] "), QStringLiteral("Alarm [yellow]"));
    QCOMPARE(ControlWordBits::stripColourSuffix("Alarm [yellow]"), QStringLiteral("Alarm"));
    QCOMPARE(ControlWordBits::colourSuffix("Trip"), QString());
    // Digits in brackets are no colour, so a hex suffix gives an empty string here.
    QCOMPARE(ControlWordBits::colourSuffix("Trip[12]"), QString());
}

QTEST_MAIN(TestControlWordBits)
#include "tst_controlwordbits.moc"
