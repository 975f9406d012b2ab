#pragma once

#include <QObject>
#include <QString>

class LoadingDialog;
class LoadingLabel;
class QAction;
class QWidget;

// The display of a long operation: the busy popup over the main window, with or without its
// progress bar, and the dots in the status bar, shown together for at most the operation's time. A
// new display while one is shown replaces its message and time.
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
    LoadingDialog* m_dialog;
    LoadingLabel* m_dots;
};
