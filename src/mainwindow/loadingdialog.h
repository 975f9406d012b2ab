#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QMovie;
class QProgressBar;

// Frameless busy popup (animation, message, thin progress bar) centred on its parent, which it
// disables while shown; it hides itself after the time given to showLoading.
class LoadingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingDialog(QWidget* parent = nullptr);

    void showLoading(int msec);
    void hideLoading();
    void setMessage(const QString& text);
    void setProgress(int value);
    QProgressBar* progressBar() const { return m_progressBar; }

    QString message() const;

    // Whether the platform shows see-through windows as such.
    static bool translucencyShown();
    // See-through over the parent, or opaque and light where the platform cannot show that (the
    // constructor asks the platform).
    void setTranslucent(bool translucent);
    bool isTranslucent() const { return m_translucent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void centreOnParent();

    QLabel* m_movieLabel;
    QMovie* m_movie;
    QLabel* m_messageLabel;
    QProgressBar* m_progressBar;
    QTimer m_hideTimer;
    QWidget* m_watched;
    bool m_translucent = true;
};
