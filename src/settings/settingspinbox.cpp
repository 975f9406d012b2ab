#include "settings/settingspinbox.h"

#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace {

// The editor's look while its text is no number: the red of a cell the device would refuse.
const char* const kNotANumberStyle = "QLineEdit { background-color: red; }";

} // namespace

SettingSpinBox::SettingSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // A wheel turned over the table scrolls it: the editor takes the wheel only once it has the focus.
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SettingSpinBox::showWhetherNumber);
}

void SettingSpinBox::showWhetherNumber()
{
    lineEdit()->setStyleSheet(hasValue() ? QString() : QString::fromLatin1(kNotANumberStyle));
}

double SettingSpinBox::readNumber(const QString& input, const QLocale& locale, bool* ok)
{
    *ok = false;
    const QString text = input.trimmed();
    // The text rewritten for the C locale, character by character; anything else ends the reading.
    QString plain;
    plain.reserve(text.size() + 1);
    int digits = 0;
    bool point = false;
    // Where the point groups thousands ("1.000" in German), it is no decimal point either.
    const bool pointIsDecimal = locale.groupSeparator() != QLatin1Char('.');
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int native = c.unicode() - locale.zeroDigit().unicode();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += c;
            ++digits;
        } else if (native >= 0 && native <= 9) {
            plain += QLatin1Char(char('0' + native));
            ++digits;
        } else if (i == 0 && (c == QLatin1Char('-') || c == locale.negativeSign())) {
            plain += QLatin1Char('-');
        } else if (i == 0 && (c == QLatin1Char('+') || c == locale.positiveSign())) {
            continue;
        } else if (!point && ((pointIsDecimal && c == QLatin1Char('.')) || c == locale.decimalPoint())) {
            point = true;
            plain += QLatin1Char('.');
        } else {
            return 0;
        }
    }
    if (digits == 0)
        return 0;
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    bool read = false;
    const double number = QLocale::c().toDouble(plain, &read);
    if (!read || !std::isfinite(number))
        return 0;
    *ok = true;
    // "-0" is zero: the device would otherwise get the float with only its sign bit set.
    return number == 0 ? 0.0 : number;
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
    bool read = false;
    const double number = readNumber(lineEdit()->text(), locale(), &read);
    if (ok)
        *ok = read;
    return number;
}

void SettingSpinBox::setRefusal(Refusal refusal)
{
    m_refusal = std::move(refusal);
    showWhetherNumber();
}

QString SettingSpinBox::refusal() const
{
    bool ok = false;
    const double number = value(&ok);
    return ok && m_refusal ? m_refusal(number) : QString();
}

bool SettingSpinBox::hasValue() const
{
    bool ok = false;
    value(&ok);
    return ok && refusal().isEmpty();
}

QValidator::State SettingSpinBox::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    // Every key stays: a text that is no number is kept as typed and shown red (showWhetherNumber),
    // so no key the user pressed vanishes and the digits left over never form another number.
    bool ok = false;
    readNumber(input, locale(), &ok);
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
    if (!ok) {
        // A text that is no number has no value to step from: it stays as typed, with the reason.
        // A step button says so once it is let go: the release would take a tip shown before away.
        if (m_pressed)
            m_refusedWhilePressed = true;
        else
            emit stepRefused();
        return;
    }
    setValue(qBound(m_minimum, current + steps * m_singleStep, m_maximum));
    lineEdit()->selectAll();
}

void SettingSpinBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QAbstractSpinBox::mousePressEvent(event);
}

void SettingSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractSpinBox::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_refusedWhilePressed) {
        m_refusedWhilePressed = false;
        emit stepRefused();
    }
}

void SettingSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // Left to the table, which scrolls: the editor only sits under the pointer.
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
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
