#pragma once

#include <QLabel>

// The connection lamp of the status bar: a 16 x 16 circle, green for state 1 (connected) and red for
// every other state.
class StatusIndicator : public QLabel
{
    Q_OBJECT

public:
    explicit StatusIndicator(QWidget* parent = nullptr);

    void setStatus(int state);
    int status() const { return m_state; }

private:
    void draw();

    int m_state = 0;
};
