#include TORV_FUZZ_HEADER
#include "support/fuzzcorpus.h"

#include <QRandomGenerator>
#include <QtTest>

// Replays the committed corpus of one fuzz entry (TORV_FUZZ_HEADER) through it, so every build checks
// that none of its inputs crashes or breaks an invariant, also without the fuzzer; then cheap
// mutations of each: truncation and changed bytes.
class TestFuzzCorpus : public QObject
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
    TORV_FUZZ_ONE_INPUT(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

} // namespace

void TestFuzzCorpus::initTestCase()
{
    TORV_FUZZ_QUIET_LOG();
}

void TestFuzzCorpus::corpus()
{
    const QList<QByteArray> inputs = readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR));
    QVERIFY2(inputs.size() >= 5, "the seed corpus is missing");
    for (const QByteArray& input : inputs)
        run(input);
}

void TestFuzzCorpus::mutatedCorpus()
{
    QRandomGenerator random(20261216);
    for (const QByteArray& input : readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR))) {
        for (int cut = 0; cut <= input.size(); cut += 1 + input.size() / 200)
            run(input.left(cut));
        for (int n = 0; n < 40 && input.size() > 1; ++n) {
            QByteArray mutated = input;
            const int at = random.bounded(mutated.size());
            const char options[] = { '0', 'F', ' ', '\n', ':', '[', '\0', char(0xFF), char(random.bounded(256)) };
            mutated[at] = options[random.bounded(int(sizeof options))];
            run(mutated);
        }
    }
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
