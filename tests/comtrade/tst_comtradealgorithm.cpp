// The recording's algorithm in its three forms: the device's flags, the .hdr text and the DC formulas
// it selects (with the index the cursor calculations take).
#include "comtrade/core/comtradealgorithm.h"

#include <QtTest>

using Family = ComtradeAlgorithm::DcFamily;
Q_DECLARE_METATYPE(ComtradeAlgorithm::DcFamily)

class TestComtradeAlgorithm : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void unknownIsDft_data();
    void unknownIsDft();
};

void TestComtradeAlgorithm::forms_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<Family>("family");
    QTest::newRow("DFT") << 1 << "DFT" << 0 << Family::None;
    QTest::newRow("90-Degree") << 2 << "90-Degree" << 1 << Family::None;
    QTest::newRow("DCFiltering") << 4 << "DCFiltering" << 2 << Family::DcFiltering;
    QTest::newRow("DCFiltering,DFT") << 5 << "DCFiltering,DFT" << 3 << Family::DcFiltering;
    QTest::newRow("DCFiltering,90-Degree") << 6 << "DCFiltering,90-Degree" << 4 << Family::DcFiltering;
    QTest::newRow("DCFiltering4") << 8 << "DCFiltering4" << 5 << Family::DcFiltering4;
    QTest::newRow("DCFiltering4,DFT") << 9 << "DCFiltering4,DFT" << 6 << Family::DcFiltering4;
    QTest::newRow("DCFiltering4,90-Degree") << 10 << "DCFiltering4,90-Degree" << 7 << Family::DcFiltering4;
}

// Each form leads to the same algorithm, and back to every other form.
void TestComtradeAlgorithm::forms()
{
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(Family, family);
    for (const ComtradeAlgorithm& a : { ComtradeAlgorithm::fromFlags(flags), ComtradeAlgorithm::fromText(text),
             ComtradeAlgorithm::fromIndex(index) }) {
        QCOMPARE(a.flags(), flags);
        QCOMPARE(a.text(), text);
        QCOMPARE(a.index(), index);
        QCOMPARE(a.dcFamily(), family);
    }
}

void TestComtradeAlgorithm::unknownIsDft_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("none given") << 0 << "" << -1;
    QTest::newRow("DFT and 90-Degree together") << 3 << "DFT,90-Degree" << 8;
    QTest::newRow("both DC filterings") << 12 << "DCFiltering,DCFiltering4" << 100;
    QTest::newRow("other letter case") << -1 << "dcfiltering" << -100;
}

// What the device does not report, a text no recording carries and an index past the last: DFT,
// without DC formulas.
void TestComtradeAlgorithm::unknownIsDft()
{
    QFETCH(int, flags);
    QFETCH(QString, text);
    QFETCH(int, index);
    for (const ComtradeAlgorithm& a : { ComtradeAlgorithm::fromFlags(flags), ComtradeAlgorithm::fromText(text),
             ComtradeAlgorithm::fromIndex(index) }) {
        QCOMPARE(a.text(), QString("DFT"));
        QCOMPARE(a.index(), 0);
        QCOMPARE(a.dcFamily(), Family::None);
    }
}

QTEST_GUILESS_MAIN(TestComtradeAlgorithm)
#include "tst_comtradealgorithm.moc"
