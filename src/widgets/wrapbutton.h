#pragma once

#include <QPushButton>

// A push button whose label breaks onto a second line, at the space nearest its middle, where on one
// line it would take more than a fifth of the screen's width (a long translation at a large font):
// a panel of such buttons leaves the table beside it its room. text() stays the whole label; the
// label as drawn is shownText(), also the property "shownText".
class WrapButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    WrapButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
