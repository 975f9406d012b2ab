/*
 * Builds a message box with two buttons and, if seconds is above zero, counts down to an automatic
 * reject. A one-second timer drives updateCountdown, which rewrites the text through showText
 * until the count runs out. Each new text, the first show and each resize lead to fitTextHeight,
 * which adapts the label's minimum height to the wrapped text. m_timer doubles as the sign that a
 * countdown exists: it stays null without one.
 */
#include "widgets/autoclosedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AutoCloseDialog::AutoCloseDialog(const QString& title,
    const QString& text,
    const QIcon& icon,
    int seconds,
    const QString& okText,
    const QString& cancelText,
    QWidget* parent)
    : QDialog(parent)
    , m_iconLabel(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_baseText(text)
    , m_remaining(seconds)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/about.png")));
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_textLabel->setWordWrap(true);
    // Plain text keeps characters such as "<" in a message visible instead of having them read as
    // markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!icon.isNull())
        m_iconLabel->setPixmap(icon.pixmap(QSize(48, 48), QIcon::Normal, QIcon::Off));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Without an icon the label is left out of the row and hidden; as a child of the dialog it
    // would otherwise appear at its top left corner.
    if (!icon.isNull())
        row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    else
        m_iconLabel->hide();
    row->addWidget(m_textLabel, 1, Qt::AlignTop);

    auto* okButton = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), okText.isEmpty() ? tr("OK") : okText);
    auto* cancelButton
        = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), cancelText.isEmpty() ? tr("Cancel") : cancelText);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton->setMinimumWidth(80);
    cancelButton->setMinimumWidth(80);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The timer has to exist before showText below, which adds the remaining seconds only if
    // m_timer is set.
    if (seconds > 0) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &AutoCloseDialog::updateCountdown);
        m_timer->start(1000);
    }
    showText();

    setMinimumWidth(580);
    // The minimum height (80 pixels at least) comes from the layout, which always asks more and holds
    // the whole text: an explicit one would keep the window from growing with its text.
}

void AutoCloseDialog::updateCountdown()
{
    // With 3 seconds the box opens showing 3, the ticks change it to 2 and then 1, and the third
    // tick closes it without ever showing 0.
    --m_remaining;
    if (m_remaining <= 0) {
        if (m_timer)
            m_timer->stop();
        reject();
        return;
    }
    showText();
}

void AutoCloseDialog::showText()
{
    if (m_timer)
        m_textLabel->setText(m_baseText + tr(" (%1s)").arg(m_remaining));
    else
        m_textLabel->setText(m_baseText);
    fitTextHeight();
}

void AutoCloseDialog::fitTextHeight()
{
    // Until shown the text has no width of its own yet.
    if (!isVisible())
        return;
    const int needed = m_textLabel->heightForWidth(m_textLabel->width());
    // The test for a changed height ends the recursion: a new minimum can resize the dialog, and
    // resizeEvent calls this method again. Since it compares for difference, the minimum also
    // falls when a wider window needs fewer lines.
    if (needed > 0 && m_textLabel->minimumHeight() != needed) {
        m_textLabel->setMinimumHeight(needed);
        // Applies the new minimum at once instead of at the next pass of the event loop.
        layout()->activate();
    }
}

void AutoCloseDialog::showEvent(QShowEvent* event)
{
    // The base class goes first; by then the dialog counts as visible, which fitTextHeight
    // requires.
    QDialog::showEvent(event);
    fitTextHeight();
}

void AutoCloseDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitTextHeight();
}
