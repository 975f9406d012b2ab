#pragma once

#include <QStatusBar>

// A status bar whose message, given less room than it needs left of the permanent fields, is drawn
// cut at the end with an ellipsis instead of clipped; the full message is then the bar's tool tip.
// Everything else is QStatusBar's: showMessage, currentMessage, the fields and their frames.
class ElidingStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit ElidingStatusBar(QWidget* parent = nullptr);

    // Where the message is drawn: from the leading edge to the first visible permanent field.
    QRect messageRect() const;
    // The message as drawn in messageRect(); empty when there is none.
    QString shownMessage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateToolTip();
};
