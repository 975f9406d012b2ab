#pragma once

#include <QLineEdit>

// The hex editor of a control word. Up to eight hex digits (a 32-bit word) can be typed, inside or
// outside the setting's range: the table then shows the word as typed, red where the device would
// refuse it. A keystroke that cannot be taken (a ninth digit, a character that is no hex digit) is
// refused with a message naming the range, never dropped in silence.
class SettingHexEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 8;

    explicit SettingHexEdit(QWidget* parent = nullptr);

    // The range as the table shows it, for the messages.
    void setRangeText(const QString& range) { m_range = range; }
    QString rangeText() const { return m_range; }

    // The text read as a hex word; ok is false when it is empty.
    uint word(bool* ok = nullptr) const;
    // Shows, below the editor, why the text or a keystroke was not taken.
    void explainRefusal();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_range;
};
