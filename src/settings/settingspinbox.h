#pragma once

#include <QAbstractSpinBox>

#include <functional>

// The number editor of a setting. The arrows and the up and down keys step within the setting's
// range, but a number typed stays exactly as typed, inside or outside the range and on or off the
// step: the table then shows it (red where the device would refuse it), never another number.
// No key is dropped: a text that is not one plain number ("1ю5", "1e3", "1,000" where the comma
// is the group separator) stays as typed, the editor turns red, and it is never read in part.
class SettingSpinBox : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SettingSpinBox(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    void setSingleStep(double step);
    double singleStep() const { return m_singleStep; }

    // Why the device would not take a number that reads (empty when it would): a number its wire
    // type cannot carry as the editor shows it. The editor holds no value while this gives a reason.
    using Refusal = std::function<QString(double value)>;
    void setRefusal(Refusal refusal);
    // The reason the number typed is not taken; empty when it is, or when the text is no number.
    QString refusal() const;

    // Shows value with the editor's decimals.
    void setValue(double value);
    // The text read as a number in the editor's locale; ok is false when it is no number.
    double value(bool* ok = nullptr) const;
    // True when the text is a number the editor takes.
    bool hasValue() const;
    // The text as typed.
    QString text() const;
    void setText(const QString& text);
    // The number's text with the editor's decimals, without group separators.
    QString textFromValue(double value) const;

    // A typed text read as one plain number: an optional sign, digits and at most one decimal point,
    // which is the locale's decimal point or "." where the point groups no thousands. A group separator
    // is never read (in a locale whose decimal point is "." a comma makes the text no number, and in
    // one that groups with the point the point does), nor an exponent, a space inside or any other
    // character; ok is false for those, for an empty text and for a lone sign or point. Zero is
    // returned without a sign.
    static double readNumber(const QString& text, const QLocale& locale, bool* ok);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // Steps from the number shown, within the range; a text that is no number stays as it is and
    // stepRefused is emitted.
    void stepBy(int steps) override;

signals:
    void stepRefused();

protected:
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void showWhetherNumber();

private:
    double m_minimum = 0;
    double m_maximum = 99.99;
    int m_decimals = 0;
    double m_singleStep = 1;
    Refusal m_refusal;
    bool m_pressed = false;
    bool m_refusedWhilePressed = false;
};
