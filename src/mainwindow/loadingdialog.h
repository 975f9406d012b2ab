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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
};
