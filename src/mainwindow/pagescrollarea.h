#pragma once

#include <QScrollArea>

// Holds one page of the main window. The page keeps the width it needs, so the window grows to it
// as before; in height the page may be given less than it needs (when the tools dock is open) and
// then scrolls, rather than holding the dock down to a few lines.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // Without a page (nullptr) it takes one later with setPage: a page made inside viewport()
    // settles there without being moved.
    explicit PageScrollArea(QWidget* page, QWidget* parent = nullptr);

    void setPage(QWidget* page);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
