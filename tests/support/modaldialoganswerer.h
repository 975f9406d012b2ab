#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers modal dialogs for a test. It polls qApp->activeModalWidget() every few milliseconds (so it
// works inside the dialogs' own exec() loops and in nested ones) and, each time a modal widget becomes
// active that it has not just acted on, records it and applies the next queued action to it.
// With the queue empty it only records (or, with setDefaultAction, applies a default).
//
//     ModalDialogAnswerer answerer;
//     answerer.enqueue(ModalDialogAnswerer::typeAndClick("74", "okButton"));
//     QCOMPARE(dialog.exec(), int(QDialog::Accepted));
//
// A dialog counts as new again after it has lost the top place to a nested dialog, so a sequence
// "type a wrong code and press OK", "close the error box", "type the right code" is three actions.
class ModalDialogAnswerer : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget*)>;

    struct Seen
    {
        QString className;
        QString objectName;
        QString title;
        QStringList labels; // texts of the dialog's QLabels, in child order
    };

    explicit ModalDialogAnswerer(QObject* parent = nullptr);

    void enqueue(const Action& action);
    void setDefaultAction(const Action& action) { m_default = action; }

    // Records each dialog without acting while true (for dialogs a test wants to watch run out).
    void setPassive(bool passive) { m_passive = passive; }

    const QList<Seen>& seen() const { return m_seen; }
    // How many of the dialogs seen had this title and, joined by blanks, labels containing text.
    int seenCount(const QString& title, const QString& text = QString()) const;
    bool anySeen(const QString& title, const QString& text = QString()) const { return seenCount(title, text) > 0; }
    int pending() const { return m_queue.size(); }
    // Waits (processing events) until at least count dialogs were seen; false on timeout.
    bool waitForSeen(int count, int timeoutMs = 20000);

    static Action accept();
    static Action reject();
    // Clicks the QAbstractButton with this object name or, failing that, this text.
    static Action click(const QString& objectNameOrText);
    // Types text into the first QLineEdit (replacing what it holds), then clicks the named button.
    static Action typeAndClick(const QString& text, const QString& button);
    // Picks `path` in a QFileDialog (open or save) and accepts it once the dialog has held it for a
    // whole event turn (a dialog still loading its folder may select a name of its own meanwhile).
    static Action chooseFile(const QString& path);

private:
    void poll();

    QTimer m_timer;
    QList<Action> m_queue;
    Action m_default;
    QList<Seen> m_seen;
    QPointer<QWidget> m_lastActive;
    bool m_passive = false;
};
