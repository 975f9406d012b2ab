#pragma once

#include <QLabel>

class QTimer;

// Busy sign: a row of dots, one green, the others faint grey, the green one moving on every tick.
// It animates from construction; owners that want it idle call stop() right after creating it.
class LoadingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LoadingLabel(QWidget* parent = nullptr);

    // Runs the animation; msec > 0 stops it again after msec milliseconds, msec <= 0 cancels a limit.
    void start(int msec);
    // Stops the animation and clears the text.
    void stop();
    void setDotCount(int count);
    void setInterval(int msec);

    bool isAnimating() const;

public slots:
    void updateDots();

private:
    int m_index = 0;
    int m_count = 5;
    QTimer* m_animationTimer;
    QTimer* m_stopTimer;
};
