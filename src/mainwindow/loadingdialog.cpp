#include "mainwindow/loadingdialog.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#ifdef TORV_HAVE_X11EXTRAS
#include <QX11Info>
#endif

LoadingDialog::LoadingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_movieLabel(new QLabel(this))
    , m_movie(new QMovie(QStringLiteral(":/icon/loading2.gif"), QByteArray(), this))
    , m_messageLabel(new QLabel(QStringLiteral("正在加载..."), this))
    , m_progressBar(new QProgressBar(this))
    , m_watched(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(240, 240);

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

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_movieLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_progressBar);

    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0); border-radius: 10px;"));
    setTranslucent(translucencyShown());

    connect(&m_hideTimer, &QTimer::timeout, this, &LoadingDialog::hideLoading);
    if (m_watched)
        m_watched->installEventFilter(this);
}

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
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QDialog::paintEvent(event);
}

void LoadingDialog::showLoading(int msec)
{
    if (m_watched) {
        centreOnParent();
        m_watched->setEnabled(false);
    }
    m_hideTimer.start(msec);
    hide();
    adjustSize();
    show();
    raise();
    activateWindow();
}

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

bool LoadingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        centreOnParent();
    return QDialog::eventFilter(watched, event);
}

void LoadingDialog::centreOnParent()
{
    const QPoint centre = m_watched->geometry().center();
    move(centre.x() - width() / 2, centre.y() - height() / 2);
}
