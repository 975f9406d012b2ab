#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class LoadingDialog;
class LoadingLabel;
class QAction;
class QWidget;

// The display of a long operation: the busy popup over the main window, with or without its
// progress bar, and the dots in the status bar, shown together for at most the operation's time. A
// new display while one is shown replaces its message and time. The popup is made at the first
// display, not with the window: until then nothing is shown, and the window starts sooner.
class LoadingDisplay : public QObject
{
    Q_OBJECT

public:
    // The popup is made over window and offers wayOut (the action that ends a long wait); dots are
    // the status bar's.
    LoadingDisplay(QWidget* window, LoadingLabel* dots, QAction* wayOut);

    // The page's cancel of its work, offered while that action is enabled.
    void offerCancel(QAction* cancel);

    void show(const QString& message, int timeout, bool withProgress);
    // 100 ends the display.
    void setProgress(int value);
    void hide();

private:
    // The popup, made on the first call with everything offered so far.
    LoadingDialog* dialog();

    QWidget* m_window;
    LoadingLabel* m_dots;
    QPointer<QAction> m_wayOut;
    // The cancels offered before the popup was made, in their order.
    QVector<QPointer<QAction>> m_cancels;
    LoadingDialog* m_dialog = nullptr;
};
