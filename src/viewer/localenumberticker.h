#pragma once

#include <QLocale>
#include <qcustomplot.h>

// Value-axis ticker whose labels are written by its own locale, format and precision, whatever
// QCustomPlot passes in, and whose ticks stand at least a given share of the range apart.
class LocaleNumberTicker : public QCPAxisTicker
{
public:
    LocaleNumberTicker(const QLocale& locale, QChar format, int precision);

    void setNumberFormat(QChar format, int precision);
    void setLocale(const QLocale& locale);
    // The least step as a share of the axis range: a label's height with a gap over the axis's
    // height in pixels keeps neighbouring labels apart. 0 leaves the step to the tick count.
    void setLeastStepShare(double share);
    // The label of a tick.
    QString tickText(double tick) const { return m_locale.toString(tick, m_format.toLatin1(), m_precision); }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
    double getTickStep(const QCPRange& range) override;

private:
    QLocale m_locale;
    QChar m_format;
    int m_precision;
    double m_leastStepShare = 0.0;
};
