/*
 * Runs a busy popup that locks its parent window. showLoading disables the parent, starts the
 * timer, then sizes, centres and shows the popup; hideLoading, called from outside or by the
 * timer, undoes this. An event filter keeps the popup on the middle of a parent that moves or
 * resizes. The two buttons mirror offered actions: a change of such an action runs
 * updateOfferedAction, which shows or hides its button and refits the popup when that altered the
 * set of buttons.
 */
#include "mainwindow/loadingdialog.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#ifdef TORV_HAVE_X11EXTRAS
#include <QX11Info>
#endif

namespace {
// The least width and height in pixels; fitContent starts from it on each call.
constexpr int kSide = 240;
} // namespace

LoadingDialog::LoadingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_movieLabel(new QLabel(this))
    , m_movie(new QMovie(QStringLiteral(":/icon/loading2.gif"), QByteArray(), this))
    , m_messageLabel(new QLabel(QStringLiteral("正在加载..."), this))
    , m_progressBar(new QProgressBar(this))
    , m_actionButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
    , m_watched(parent)
{
    // The popup is shown again and again, so closing must not destroy it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSide, kSide);

    m_movie->setScaledSize(QSize(100, 100));
    m_movieLabel->setMovie(m_movie);
    m_movieLabel->setFixedSize(100, 100);

    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setStyleSheet(QStringLiteral("color: #444444; font-size: 13px;"));

    m_progressBar->setRange(0, 100);
    m_progressBar->setFixedHeight(6);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(
        QStringLiteral("QProgressBar { background-color: #444; border-radius: 3px; }"
                       "QProgressBar::chunk { background-color: rgb(62,181,117); border-radius: 3px; }"));

    // Clicked only: a key pressed while the display is up must not close the connection.
    m_actionButton->setObjectName(QStringLiteral("offeredActionButton"));
    m_actionButton->setAutoDefault(false);
    m_actionButton->setFocusPolicy(Qt::NoFocus);
    m_actionButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: #111111; background-color: #f4f4f4; border: 1px solid #8c8c8c; border-radius: 6px;"
        " padding: 4px 8px; }"
        "QPushButton:hover { border-color: rgb(255, 150, 60); }"
        "QPushButton:pressed { background-color: #dcdcdc; }"));
    m_actionButton->hide();
    m_cancelButton->setObjectName(QStringLiteral("cancelActionButton"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    // Copies the first button's style sheet, which therefore has to be set before this line.
    m_cancelButton->setStyleSheet(m_actionButton->styleSheet());
    m_cancelButton->hide();
    // The button carries the text of the first enabled cancel but triggers each enabled one. Every
    // action is tested at its own turn, so one that an earlier trigger disabled is passed over, as
    // is one destroyed since it was offered, whose QPointer reads null.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        for (const QPointer<QAction>& action : qAsConst(m_cancelActions))
            if (action && action->isEnabled())
                action->trigger();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_movieLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_actionButton, 0, Qt::AlignCenter);
    layout->addWidget(m_cancelButton, 0, Qt::AlignCenter);

    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0); border-radius: 10px;"));
    // Asks the platform once; a compositing manager started or ended later changes nothing until
    // setTranslucent is called again.
    setTranslucent(translucencyShown());

    connect(&m_hideTimer, &QTimer::timeout, this, &LoadingDialog::hideLoading);
    if (m_watched)
        m_watched->installEventFilter(this);
}

// Built without TORV_HAVE_X11EXTRAS, or running on a platform other than X11, this answers true
// without asking anything.
bool LoadingDialog::translucencyShown()
{
#ifdef TORV_HAVE_X11EXTRAS
    // An X server composes see-through windows only while a compositing manager runs; without one
    // their clear parts come out black.
    if (QX11Info::isPlatformX11())
        return QX11Info::isCompositingManagerRunning();
#endif
    return true;
}

void LoadingDialog::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    // Setting the translucent background also took away the system background; opaque needs it.
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    update();
}

void LoadingDialog::paintEvent(QPaintEvent* event)
{
    if (!m_translucent) {
        // Opaque: a light card with a thin frame, so that the grey message stands out.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
        painter.setPen(QColor(0x8c, 0x8c, 0x8c));
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height. For a popup 240 wide the rectangle is cut to 239, so the frame's right edge
        // falls on pixel 239, the last one inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QDialog::paintEvent(event);
}

// Replaces the action offered so far; null offers none and hides the button. Both old connections
// go first: otherwise a click would trigger the former action as well as the new one, and changes
// of the former would still run the update.
void LoadingDialog::offerAction(QAction* action)
{
    if (m_offeredAction)
        disconnect(m_offeredAction, nullptr, this, nullptr);
    disconnect(m_actionButton, &QPushButton::clicked, nullptr, nullptr);
    m_offeredAction = action;
    if (action) {
        connect(action, &QAction::changed, this, &LoadingDialog::updateOfferedAction);
        connect(m_actionButton, &QPushButton::clicked, action, &QAction::trigger);
    }
    updateOfferedAction();
}

// Null and an action already in the list are ignored, so no action is connected twice.
void LoadingDialog::offerCancel(QAction* action)
{
    if (!action || m_cancelActions.contains(action))
        return;
    m_cancelActions.append(action);
    connect(action, &QAction::changed, this, &LoadingDialog::updateOfferedAction);
    updateOfferedAction();
}

QAction* LoadingDialog::enabledCancel() const
{
    for (const QPointer<QAction>& action : m_cancelActions)
        if (action && action->isEnabled())
            return action;
    return nullptr;
}

// Brings both buttons in line with their actions. The text is copied even while the action is
// disabled, so it is right when the button appears; with no action the button is hidden and keeps
// its last text.
void LoadingDialog::updateOfferedAction()
{
    bool changed = false;
    const struct
    {
        QAction* action;
        QPushButton* button;
    } offers[] = { { m_offeredAction, m_actionButton }, { enabledCancel(), m_cancelButton } };
    for (const auto& offer : offers) {
        const bool offered = offer.action && offer.action->isEnabled();
        if (offer.action)
            offer.button->setText(offer.action->text());
        // isHidden() tells the button's own flag, whereas isVisible() is false for every child
        // while the popup itself is hidden. An action enabled before the popup is shown thus
        // counts once as a change, not at each call.
        if (offered == !offer.button->isHidden())
            continue;
        offer.button->setVisible(offered);
        changed = true;
    }
    if (!changed)
        return;
    fitContent();
    // A hidden popup need not be moved here: showLoading centres it before showing it.
    if (isVisible() && m_watched)
        centreOnParent();
}

// Square as long as the button's text fits in it; wider where it does not, the message wrapping
// at the width.
void LoadingDialog::fitContent()
{
    // The width is settled first because the wrapped message's height depends on it. A button hint
    // of 300 with margins of 10 on each side gives 320; without a shown button the width is back
    // at 240. The fixed size keeps the user from resizing the popup.
    const QMargins margins = layout()->contentsMargins();
    int width = kSide;
    for (const QPushButton* button : { m_actionButton, m_cancelButton })
        if (!button->isHidden())
            width = qMax(width, button->sizeHint().width() + margins.left() + margins.right());
    int height = kSide;
    if (layout()->hasHeightForWidth())
        height = qMax(height, layout()->totalHeightForWidth(width));
    setFixedSize(width, height);
}

// A call while the popup is up restarts the time in full. Calls do not add up: a single
// hideLoading ends the display however often this ran.
void LoadingDialog::showLoading(int msec)
{
    if (m_watched) {
        m_watched->setEnabled(false);
        // Disabling the parent disabled this window, too; the offered action stays in reach.
        setEnabled(true);
    }
    m_hideTimer.start(msec);
    hide();
    fitContent();
    if (m_watched)
        centreOnParent();
    show();
    raise();
    activateWindow();
}

// The timer is not single-shot, so without the stop it would fire again after each interval and
// enable the parent anew. The parent ends up enabled whatever its state was before showLoading.
void LoadingDialog::hideLoading()
{
    m_hideTimer.stop();
    if (m_watched)
        m_watched->setEnabled(true);
    hide();
}

void LoadingDialog::setMessage(const QString& text)
{
    m_messageLabel->setText(text);
}

void LoadingDialog::setProgress(int value)
{
    // QProgressBar ignores a value outside its range, so with the 0 to 100 set in the constructor
    // a value of 120 leaves the bar as it was.
    m_progressBar->setValue(value);
}

QString LoadingDialog::message() const
{
    return m_messageLabel->text();
}

// The animation runs while the dialog is shown; hidden, it would decode its frames for nobody.
void LoadingDialog::showEvent(QShowEvent* event)
{
    m_movie->start();
    QDialog::showEvent(event);
}

void LoadingDialog::hideEvent(QHideEvent* event)
{
    m_movie->stop();
    QDialog::hideEvent(event);
}

// Only watches: the event goes on to the parent as usual. The popup follows the parent while
// hidden, too.
bool LoadingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        centreOnParent();
    return QDialog::eventFilter(watched, event);
}

// Needs a parent; the callers make sure of one. A parent window at x 100 and 1000 wide has its
// centre at 599, so a popup 240 wide goes to x 479.
void LoadingDialog::centreOnParent()
{
    const QPoint centre = m_watched->geometry().center();
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}
