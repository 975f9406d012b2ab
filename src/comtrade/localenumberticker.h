#pragma once

#include <QLocale>
#include <qcustomplot.h>

// Value-axis ticker whose labels are written by its own locale, format and precision, whatever
// QCustomPlot passes in.
class LocaleNumberTicker : public QCPAxisTicker
{
public:
    LocaleNumberTicker(const QLocale& locale, QChar format, int precision);

    void setNumberFormat(QChar format, int precision);
    void setLocale(const QLocale& locale);

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    QLocale m_locale;
    QChar m_format;
    int m_precision;
};
