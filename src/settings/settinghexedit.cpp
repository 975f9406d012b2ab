/*
 * Parses the editor's text as a hex word and repaints the field on each text change, using the
 * same parse for the colour as for the value handed out.
 */
#include "settings/settinghexedit.h"

#include <QRegularExpression>
#include <QToolTip>

namespace {

// The editor's look while its text is no word: the red of a cell the device would refuse.
const char* const kNotAWordStyle = "QLineEdit { background-color: red; }";

} // namespace

SettingHexEdit::SettingHexEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &SettingHexEdit::showWhetherWord);
}

uint SettingHexEdit::word(bool* ok) const
{
    // The pattern runs first because toUInt with base 16 would also take "0x1F" or surrounding
    // spaces; eight digits reach at most FFFFFFFF, which fits 32 bits.
    static const QRegularExpression hexWord(QStringLiteral("^[0-9A-Fa-f]{1,%1}$").arg(kMaxDigits));
    bool read = hexWord.match(text()).hasMatch();
    const uint value = read ? text().toUInt(&read, 16) : 0;
    if (ok)
        *ok = read;
    return read ? value : 0;
}

bool SettingHexEdit::hasWord() const
{
    bool ok = false;
    word(&ok);
    return ok;
}

void SettingHexEdit::explainRefusal()
{
    const QString message
        = tr("A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.").arg(kMaxDigits).arg(m_range);
    // geometry() is in the parent's coordinates, so the parent maps it to the screen.
    QWidget* anchor = parentWidget() ? parentWidget() : this;
    QToolTip::showText(anchor->mapToGlobal(geometry().bottomLeft()), message, anchor);
}

void SettingHexEdit::showWhetherWord()
{
    // Clearing the field also turns it red, since an empty text is no word.
    setStyleSheet(hasWord() ? QString() : QString::fromLatin1(kNotAWordStyle));
}
