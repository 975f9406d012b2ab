#pragma once

#include <QLineEdit>

// The hex editor of a control word. A word of up to eight hex digits (32 bits) is taken inside or
// outside the setting's range: the table then shows the word as typed, red where the device would
// refuse it. No key is dropped: a text that is no such word (a ninth digit, a character that is no
// hex digit) stays as typed, the editor turns red, and it is never read in part; committing it is
// refused with a message naming the range.
class SettingHexEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 8;

    explicit SettingHexEdit(QWidget* parent = nullptr);

    // The range as the table shows it, for the messages.
    void setRangeText(const QString& range) { m_range = range; }
    QString rangeText() const { return m_range; }

    // The text read as a hex word: one to eight hex digits and nothing else; ok is false otherwise.
    uint word(bool* ok = nullptr) const;
    bool hasWord() const;
    // Shows, below the editor, why the text is not taken.
    void explainRefusal();

private:
    void showWhetherWord();

    QString m_range;
};
