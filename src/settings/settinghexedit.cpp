#include "settings/settinghexedit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolTip>

SettingHexEdit::SettingHexEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(kMaxDigits)), this));
}

uint SettingHexEdit::word(bool* ok) const
{
    bool read = false;
    const uint value = text().toUInt(&read, 16);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

void SettingHexEdit::explainRefusal()
{
    const QString message
        = tr("A control word takes up to %1 hex digits (0-9, A-F). Enter a value in %2.").arg(kMaxDigits).arg(m_range);
    QWidget* anchor = parentWidget() ? parentWidget() : this;
    QToolTip::showText(anchor->mapToGlobal(geometry().bottomLeft()), message, anchor);
}

void SettingHexEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // The text this key would leave, checked before it is typed: a refusal is said, not swallowed.
        QString next = text();
        int start = cursorPosition();
        if (hasSelectedText()) {
            start = selectionStart();
            next.remove(start, selectedText().size());
        }
        next.insert(start, typed);
        int pos = start + typed.size();
        if (validator()->validate(next, pos) == QValidator::Invalid) {
            explainRefusal();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString before = text();
    const bool paste = event->matches(QKeySequence::Paste);
    QLineEdit::keyPressEvent(event);
    if (paste && !isReadOnly() && text() == before)
        explainRefusal();
}
