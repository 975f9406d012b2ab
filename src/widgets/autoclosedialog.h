#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;
class QTimer;

// The program's message box: icon, word-wrapped text, OK and Cancel, and an optional countdown shown
// after the text as " (%1s)" in the interface language. At zero the box closes as if Cancel had been pressed, so an
// unanswered question counts as "no". exec() returns Accepted only for OK.
class AutoCloseDialog : public QDialog
{
    Q_OBJECT

public:
    AutoCloseDialog(const QString& title,
        const QString& text,
        const QIcon& icon,
        int seconds,
        const QString& okText = QString(),
        const QString& cancelText = QString(),
        QWidget* parent = nullptr);

public slots:
    void updateCountdown();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showText();
    // A window does not follow its word-wrapped text by itself: the text's height at the width it
    // has becomes its minimum, so no line of a long message (a path, a translation) is cut.
    void fitTextHeight();

    QLabel* m_iconLabel;
    QLabel* m_textLabel;
    QTimer* m_timer = nullptr;
    QString m_baseText;
    int m_remaining;
};
