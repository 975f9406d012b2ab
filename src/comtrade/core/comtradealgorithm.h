#pragma once

#include <QString>

// The algorithm a recording's values are worked out with. The device reports it as flags (ALGO_DFT 1,
// ALGO_90DEG 2, ALGO_DCFILTERING 4, ALGO_DCFILTERING4 8, combined), the .hdr names it as text
// ("ComtradeAlgorithm=DCFiltering,DFT"), the cursor calculations take its index, and it selects which
// DC formulas apply to a channel with DC parameters. Anything the device does not report is DFT.
class ComtradeAlgorithm
{
public:
    // Which DC formulas apply: none, the DC filtering ones or the four-sample DC filtering ones.
    enum class DcFamily
    {
        None,
        DcFiltering,
        DcFiltering4,
    };

    ComtradeAlgorithm() = default;

    static ComtradeAlgorithm fromFlags(int flags);
    // The .hdr text, compared exactly.
    static ComtradeAlgorithm fromText(const QString& text);
    // 0 "DFT" .. 7 "DCFiltering4,90-Degree".
    static ComtradeAlgorithm fromIndex(int index);

    int index() const { return m_index; }
    int flags() const;
    QString text() const;
    DcFamily dcFamily() const;

    bool operator==(const ComtradeAlgorithm& other) const { return m_index == other.m_index; }
    bool operator!=(const ComtradeAlgorithm& other) const { return m_index != other.m_index; }

private:
    explicit ComtradeAlgorithm(int index)
        : m_index(index)
    {
    }

    int m_index = 0;
};
