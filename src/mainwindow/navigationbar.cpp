/*
 * Builds the side bar as three stacked parts: page buttons, a stretching filler and shortcut
 * buttons. Both kinds of button come from createButton, which widens the bar for the label. The
 * two add methods then give them different click behaviour and put them in separate lists. A page
 * click goes through checkOnly before buttonToggled is emitted, while a shortcut click is passed
 * straight on. Later changes of font, style or text come in through event and lead to fitButtons,
 * which shares m_barWidth with createButton; neither of them narrows the bar.
 */
#include "mainwindow/navigationbar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_mainLayout(new QVBoxLayout(this))
    , m_pageLayout(new QVBoxLayout)
    , m_shortcutLayout(new QVBoxLayout)
{
    // shortcutTriggered carries the button, also across queued connections.
    qRegisterMetaType<QToolButton*>();
    setObjectName(QStringLiteral("NavigationBar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setAttribute(Qt::WA_StyledBackground, true);

    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_pageLayout->setSpacing(0);
    m_shortcutLayout->setSpacing(0);
    m_mainLayout->addLayout(m_pageLayout);
    // Its colours are the application style sheet's (#NavigationBar): a sheet of the bar's own would
    // make the bar and its buttons be styled again whenever the bar is placed.
    auto* filler = new QWidget(this);
    filler->setObjectName(QStringLiteral("navigationFiller"));
    // The filler takes the spare height, which keeps the page buttons at the top and the shortcuts
    // at the bottom.
    filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    filler->setAttribute(Qt::WA_StyledBackground, true);
    m_mainLayout->addWidget(filler);
    m_mainLayout->addLayout(m_shortcutLayout);

    setFixedWidth(m_barWidth);
}

QToolButton* NavigationBar::createButton(const QString& id, const QString& text, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setProperty("id", id);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setIconSize(QSize(20, 20));

    // Label width plus 30 pixels: a 100 pixel label wants 130, so a bar of 120 grows to 130, while
    // a label of 80 wants 110 and changes nothing.
    const int wanted = QFontMetrics(font()).horizontalAdvance(text) + 30;
    if (wanted > m_barWidth) {
        m_barWidth = wanted;
        qDebug() << "Navigation bar width changed to" << m_barWidth;
        setFixedWidth(m_barWidth);
    }
    return button;
}

bool NavigationBar::event(QEvent* event)
{
    // Polished, shown, or a button renamed (the connect button shows the device): measure again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::StyleChange
        || event->type() == QEvent::FontChange)
        fitButtons();
    return QWidget::event(event);
}

void NavigationBar::fitButtons()
{
    // Starting from the present width means the bar can grow here but not shrink. Sizes are set
    // only where they differ, because a new minimum height or fixed width asks for another layout
    // pass, which leads back here through event.
    int width = m_barWidth;
    for (QToolButton* button : m_pageButtons + m_shortcutButtons) {
        const QSize hint = button->sizeHint();
        if (button->minimumHeight() < hint.height())
            button->setMinimumHeight(hint.height());
        width = qMax(width, hint.width());
    }
    if (width != m_barWidth) {
        m_barWidth = width;
        setFixedWidth(m_barWidth);
    }
}

QToolButton* NavigationBar::addButton(const QString& id, const QString& text, const QIcon& icon)
{
    QToolButton* button = createButton(id, text, icon);
    connect(button, &QToolButton::clicked, this, [this, button, id] {
        // A click on the page already checked has just unchecked it. checkOnly checks it again, so
        // the signal carries true for that click too.
        checkOnly(button);
        emit buttonToggled(id, button->isChecked());
    });
    m_pageLayout->addWidget(button);
    m_pageButtons.append(button);
    return button;
}

QToolButton* NavigationBar::addShortcutButton(const QString& id, const QString& text, const QIcon& icon)
{
    QToolButton* button = createButton(id, text, icon);
    button->setCheckable(false);
    connect(button, &QToolButton::clicked, this, [this, button, id] { emit shortcutTriggered(id, button); });
    m_shortcutLayout->addWidget(button);
    m_shortcutButtons.append(button);
    return button;
}

void NavigationBar::selectFirstButton()
{
    if (m_pageButtons.isEmpty())
        return;
    QToolButton* first = m_pageButtons.first();
    // Setting the check mark in code does not emit clicked, so the signal has to be emitted by
    // hand below.
    first->setChecked(true);
    checkOnly(first);
    emit buttonToggled(first->property("id").toString(), true);
}

// The button has to be in m_pageButtons: any other pointer, null included, leaves every page
// button unchecked.
void NavigationBar::checkOnly(QToolButton* button)
{
    for (QToolButton* b : qAsConst(m_pageButtons))
        b->setChecked(b == button);
}
