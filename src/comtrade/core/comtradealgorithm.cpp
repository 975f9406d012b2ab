/*
 * Translates an algorithm between flags, text and index through one constant table, whose row
 * number is the index an object stores. The accessors read the table unchecked, so the factories
 * hand out only row numbers or the default 0.
 */
#include "comtrade/core/comtradealgorithm.h"

namespace {

struct Algorithm
{
    int flags;
    const char* text;
    ComtradeAlgorithm::DcFamily family;
};

using F = ComtradeAlgorithm::DcFamily;

// In index order.
constexpr Algorithm kAlgorithms[] = {
    { 1, "DFT", F::None },
    { 2, "90-Degree", F::None },
    { 4, "DCFiltering", F::DcFiltering },
    { 5, "DCFiltering,DFT", F::DcFiltering },
    { 6, "DCFiltering,90-Degree", F::DcFiltering },
    { 8, "DCFiltering4", F::DcFiltering4 },
    { 9, "DCFiltering4,DFT", F::DcFiltering4 },
    { 10, "DCFiltering4,90-Degree", F::DcFiltering4 },
};
constexpr int kCount = int(sizeof kAlgorithms / sizeof kAlgorithms[0]);

} // namespace

// Matches the whole combination, not single bits: 5 gives index 3, while 3 or 12 has no row and
// falls back to DFT.
ComtradeAlgorithm ComtradeAlgorithm::fromFlags(int flags)
{
    for (int i = 0; i < kCount; ++i) {
        if (kAlgorithms[i].flags == flags)
            return ComtradeAlgorithm(i);
    }
    return ComtradeAlgorithm();
}

ComtradeAlgorithm ComtradeAlgorithm::fromText(const QString& text)
{
    for (int i = 0; i < kCount; ++i) {
        // A blank after the comma is enough to miss.
        if (text == QLatin1String(kAlgorithms[i].text))
            return ComtradeAlgorithm(i);
    }
    return ComtradeAlgorithm();
}

ComtradeAlgorithm ComtradeAlgorithm::fromIndex(int index)
{
    // With eight rows, -1 and 8 both become DFT instead of indexing outside the table.
    return index >= 0 && index < kCount ? ComtradeAlgorithm(index) : ComtradeAlgorithm();
}

int ComtradeAlgorithm::flags() const
{
    return kAlgorithms[m_index].flags;
}

QString ComtradeAlgorithm::text() const
{
    return QLatin1String(kAlgorithms[m_index].text);
}

ComtradeAlgorithm::DcFamily ComtradeAlgorithm::dcFamily() const
{
    return kAlgorithms[m_index].family;
}
