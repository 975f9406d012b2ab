#include "fuzz/comtradefuzzentry.h"
#include "support/fuzzcorpus.h"

#include <QRandomGenerator>
#include <QtTest>

// Replays the committed COMTRADE fuzz corpus through the fuzz entry, so every build checks that none
// of its recordings crashes the reader or breaks an invariant, also without the fuzzer.
class TestComtradeFuzzCorpus : public QObject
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
    comtradeFuzzOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

} // namespace

void TestComtradeFuzzCorpus::initTestCase()
{
    comtradeFuzzQuietLog();
}

void TestComtradeFuzzCorpus::corpus()
{
    const QList<QByteArray> inputs = readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR));
    QVERIFY2(inputs.size() >= 10, "the seed corpus is missing");
    for (const QByteArray& input : inputs)
        run(input);
}

void TestComtradeFuzzCorpus::mutatedCorpus()
{
    // Truncation at every byte, flipped bytes and digits turned into large counts.
    QRandomGenerator random(20261216);
    for (const QByteArray& input : readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR))) {
        for (int cut = 0; cut <= input.size(); cut += 1 + input.size() / 400)
            run(input.left(cut));
        for (int n = 0; n < 40 && input.size() > 1; ++n) {
            QByteArray mutated = input;
            const int at = random.bounded(mutated.size());
            const char options[] = { '9', ',', '\n', 'A', '\0', char(0xFF), char(random.bounded(256)) };
            mutated[at] = options[random.bounded(int(sizeof options))];
            run(mutated);
        }
    }
}

QTEST_GUILESS_MAIN(TestComtradeFuzzCorpus)
#include "tst_comtradefuzzcorpus.moc"
