#pragma once

#include <QScrollArea>

// The whole content of a top-level window in a scroll area that is as large as the content wants:
// it scrolls only where the screen has less room than that, so that a window whose content is taller
// or wider than the screen (a large font, a long translation) still fits the screen and every part
// of it can be reached. The window's own layout holds only this area, without margins.
//
//     auto* area = new WindowScrollArea(content, window);
class WindowScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    WindowScrollArea(QWidget* content, QWidget* window);

    // The content's size hint, with the scroll bars it needs where the window's screen is smaller.
    QSize sizeHint() const override;
};
