#include "settings/settingspinbox.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

// The text with the other usual decimal point: "." where the locale takes ",", and the reverse.
QString otherDecimalPoint(const QString& text, const QLocale& locale)
{
    QString other = text;
    if (locale.decimalPoint() == QLatin1Char(','))
        return other.replace(QLatin1Char('.'), QLatin1Char(','));
    return other.replace(QLatin1Char(','), QLatin1Char('.'));
}

bool numberCharacter(QChar c, const QLocale& locale)
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('+')
        || c == QLatin1Char('-') || c == locale.decimalPoint() || c == locale.negativeSign()
        || c == locale.positiveSign();
}

} // namespace

SettingSpinBox::SettingSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void SettingSpinBox::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void SettingSpinBox::setDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, 15);
}

void SettingSpinBox::setSingleStep(double step)
{
    m_singleStep = step;
}

QString SettingSpinBox::textFromValue(double value) const
{
    QString text = locale().toString(value, 'f', m_decimals);
    return text.remove(locale().groupSeparator());
}

void SettingSpinBox::setValue(double value)
{
    setText(textFromValue(value));
}

QString SettingSpinBox::text() const
{
    return lineEdit()->text();
}

void SettingSpinBox::setText(const QString& text)
{
    lineEdit()->setText(text);
}

double SettingSpinBox::value(bool* ok) const
{
    const QString text = lineEdit()->text().trimmed();
    bool read = false;
    double number = locale().toDouble(text, &read);
    if (!read)
        number = locale().toDouble(otherDecimalPoint(text, locale()), &read);
    read = read && std::isfinite(number);
    if (ok)
        *ok = read;
    return read ? number : 0;
}

bool SettingSpinBox::hasValue() const
{
    bool ok = false;
    value(&ok);
    return ok;
}

QValidator::State SettingSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    for (const QChar c : qAsConst(input)) {
        if (!numberCharacter(c, locale()))
            return QValidator::Invalid;
    }
    bool ok = false;
    locale().toDouble(input, &ok);
    if (!ok)
        locale().toDouble(otherDecimalPoint(input, locale()), &ok);
    // Anything else made of number characters ("", "-", "1.") may still become a number: it stays.
    return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

void SettingSpinBox::fixup(QString& input) const
{
    // The text is never changed behind the user's back.
    Q_UNUSED(input)
}

void SettingSpinBox::stepBy(int steps)
{
    bool ok = false;
    const double current = value(&ok);
    double next = ok ? current + steps * m_singleStep : (steps > 0 ? m_minimum : m_maximum);
    next = qBound(m_minimum, next, m_maximum);
    setValue(next);
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SettingSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    bool ok = false;
    const double current = value(&ok);
    if (!ok)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (current < m_maximum)
        enabled |= StepUpEnabled;
    if (current > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}
