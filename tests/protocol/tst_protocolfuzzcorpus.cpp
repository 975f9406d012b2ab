#include "fuzz/protocolfuzzentry.h"
#include "support/fuzzcorpus.h"

#include <QRandomGenerator>
#include <QtTest>

// Replays the committed fuzz corpus through the fuzz entry, so every build checks that none of its
// inputs crashes or breaks an invariant, also without the fuzzer.
class TestProtocolFuzzCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpus();
    void mutatedCorpus();
};

namespace {

void run(const QByteArray& input)
{
    protocolFuzzOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

} // namespace

void TestProtocolFuzzCorpus::initTestCase()
{
    protocolFuzzQuietLog();
}

void TestProtocolFuzzCorpus::corpus()
{
    const QList<QByteArray> inputs = readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR));
    QVERIFY2(inputs.size() >= 50, "the seed corpus is missing");
    for (const QByteArray& input : inputs)
        run(input);
}

void TestProtocolFuzzCorpus::mutatedCorpus()
{
    // A few thousand cheap mutations of every kind a fuzzer starts with: truncation, flipped bytes,
    // inflated counts.
    QRandomGenerator random(20261216);
    for (const QByteArray& input : readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR))) {
        for (int cut = 0; cut <= input.size(); ++cut)
            run(input.left(cut));
        for (int n = 0; n < 20 && input.size() > 1; ++n) {
            QByteArray mutated = input;
            const int at = 1 + random.bounded(mutated.size() - 1);
            mutated[at] = char(random.bounded(2) ? 0xFF : random.bounded(256));
            run(mutated);
        }
    }
}

QTEST_GUILESS_MAIN(TestProtocolFuzzCorpus)
#include "tst_protocolfuzzcorpus.moc"
