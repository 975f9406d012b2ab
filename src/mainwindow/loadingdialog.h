#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVector>

class QAction;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

// Frameless busy popup (animation, message, thin progress bar) centred on its parent, which it
// disables while shown; it hides itself after the time given to showLoading. A button under the bar
// offers one action of the parent's for as long as that action is enabled: the way out of a long wait.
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
    void offerAction(QAction* action);
    // A second button under the first offers the cancel of the work under way (the pages' own
    // actions, each added here): shown while one of them is enabled, it triggers the enabled ones.
    void offerCancel(QAction* action);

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
    // The display ends with its work or its time, never with a key.
    void reject() override { }

private:
    void centreOnParent();
    void updateOfferedAction();
    // The first offered cancel that is enabled, or null.
    QAction* enabledCancel() const;
    void fitContent();

    QLabel* m_movieLabel;
    QMovie* m_movie;
    QLabel* m_messageLabel;
    QProgressBar* m_progressBar;
    QPushButton* m_actionButton;
    QAction* m_offeredAction = nullptr;
    QPushButton* m_cancelButton;
    QVector<QPointer<QAction>> m_cancelActions;
    QTimer m_hideTimer;
    QWidget* m_watched;
    bool m_translucent = true;
};
