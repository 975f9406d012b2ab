#include TORV_FUZZ_HEADER
#ifdef TORV_FUZZ_REPLAY_HEADER
#include TORV_FUZZ_REPLAY_HEADER
#endif
#include "support/fuzzcorpus.h"

#include <QRandomGenerator>
#include <QtTest>

// Replays the committed corpus of one fuzz entry (TORV_FUZZ_HEADER) through it, so every build checks
// that none of its inputs crashes or breaks an invariant, also without the fuzzer; then cheap
// mutations of each: truncation and changed bytes. An entry may tune them in fuzz/<name>fuzzreplay.h.
#ifndef TORV_FUZZ_MIN_INPUTS
#define TORV_FUZZ_MIN_INPUTS 5
#endif
#ifndef TORV_FUZZ_CUT_DIVISOR // truncations (1 + size / divisor) bytes apart
#define TORV_FUZZ_CUT_DIVISOR 200
#endif
#ifndef TORV_FUZZ_MUTATIONS // changed single bytes per input
#define TORV_FUZZ_MUTATIONS 40
#endif
#ifndef TORV_FUZZ_FIRST_MUTABLE // bytes before it stay as they are
#define TORV_FUZZ_FIRST_MUTABLE 0
#endif
#if !defined(TORV_FUZZ_MUTATED_BYTE) && !defined(TORV_FUZZ_MUTATION_BYTES) // the bytes put in
#define TORV_FUZZ_MUTATION_BYTES '0', 'F', ' ', '\n', ':', '[', '\0', char(0xFF), char(random.bounded(256))
#endif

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
    QVERIFY2(inputs.size() >= TORV_FUZZ_MIN_INPUTS, "the seed corpus is missing");
    for (const QByteArray& input : inputs)
        run(input);
}

void TestFuzzCorpus::mutatedCorpus()
{
    QRandomGenerator random(20261216);
    for (const QByteArray& input : readFuzzCorpus(QStringLiteral(TORV_CORPUS_DIR))) {
        for (int cut = 0; cut <= input.size(); cut += 1 + input.size() / TORV_FUZZ_CUT_DIVISOR)
            run(input.left(cut));
        for (int n = 0; n < TORV_FUZZ_MUTATIONS && input.size() > 1; ++n) {
            QByteArray mutated = input;
            const int at = TORV_FUZZ_FIRST_MUTABLE + random.bounded(mutated.size() - TORV_FUZZ_FIRST_MUTABLE);
#ifdef TORV_FUZZ_MUTATED_BYTE
            mutated[at] = TORV_FUZZ_MUTATED_BYTE;
#else
            const char options[] = { TORV_FUZZ_MUTATION_BYTES };
            mutated[at] = options[random.bounded(int(sizeof options))];
#endif
            run(mutated);
        }
    }
}

#ifdef TORV_FUZZ_WIDGETS
QTEST_MAIN(TestFuzzCorpus)
#else
QTEST_GUILESS_MAIN(TestFuzzCorpus)
#endif
#include "tst_fuzzcorpus.moc"
