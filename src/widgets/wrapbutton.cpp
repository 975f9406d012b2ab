#include "widgets/wrapbutton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The share of the screen's width a label may take on one line: a fifth leaves a table beside a
// column of such buttons the room for a name and two values at the largest font.
constexpr int kScreenShare = 5;

} // namespace

WrapButton::WrapButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
}

QString WrapButton::shownText() const
{
    const QString label = text();
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn || label.contains(QLatin1Char('\n')))
        return label;
    const QFontMetrics fm = fontMetrics();
    if (fm.size(Qt::TextShowMnemonic, label).width() <= shownOn->availableGeometry().width() / kScreenShare)
        return label;
    int best = -1;
    for (int i = 0; i < label.size(); ++i) {
        if (label.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - label.size() / 2) < qAbs(best - label.size() / 2)))
            best = i;
    }
    if (best < 0)
        return label;
    return label.left(best) + QLatin1Char('\n') + label.mid(best + 1);
}

QSize WrapButton::sizeHint() const
{
    const QSize whole = QPushButton::sizeHint();
    const QString shown = shownText();
    if (shown == text())
        return whole;
    // The style adds the same bevel, icon and margins around either label.
    const QFontMetrics fm = fontMetrics();
    const QSize line = fm.size(Qt::TextShowMnemonic, text());
    const QSize lines = fm.size(Qt::TextShowMnemonic, shown);
    return QSize(whole.width() - line.width() + lines.width(), whole.height() - line.height() + lines.height());
}

QSize WrapButton::minimumSizeHint() const
{
    return sizeHint();
}

void WrapButton::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shown;
    painter.drawControl(QStyle::CE_PushButton, option);
}

void WrapButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
