/*
 * Drives modal dialogs from a 10 ms timer that also fires inside their own exec() loops. Each poll
 * compares the active modal widget with the last one handled; a new one is recorded with its title
 * and label texts, then gets the next queued action or the default. The static methods build those
 * actions as closures holding copies of their arguments, since they run later than the call that
 * made them. An action must be queued before the poll that finds its dialog, because a dialog is
 * handled once per stay on top.
 */
#include "support/modaldialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

ModalDialogAnswerer::ModalDialogAnswerer(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer.start(10);
}

void ModalDialogAnswerer::enqueue(const Action& action)
{
    m_queue.append(action);
}

bool ModalDialogAnswerer::waitForSeen(int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop, which is what lets poll() add to the list meanwhile.
    while (m_seen.size() < count && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return m_seen.size() >= count;
}

int ModalDialogAnswerer::seenCount(const QString& title, const QString& text) const
{
    int count = 0;
    for (const Seen& seen : m_seen) {
        if (seen.title == title && seen.labels.join(QLatin1Char(' ')).contains(text))
            ++count;
    }
    return count;
}

void ModalDialogAnswerer::poll()
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active || !active->isVisible()) {
        // With no modal widget up, the last one is forgotten, so the same dialog object counts as
        // new when it is shown again.
        m_lastActive = nullptr;
        return;
    }
    if (active == m_lastActive)
        return;
    m_lastActive = active;

    Seen seen;
    seen.className = QString::fromLatin1(active->metaObject()->className());
    seen.objectName = active->objectName();
    seen.title = active->windowTitle();
    const auto labels = active->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (!label->text().isEmpty())
            seen.labels.append(label->text());
    }
    m_seen.append(seen);

    if (m_passive)
        return;
    // The action leaves the queue before it runs, so a dialog it opens gets the next entry and not
    // this one again.
    Action action = m_queue.isEmpty() ? m_default : m_queue.takeFirst();
    if (!action)
        return;
    // The action may open a nested modal dialog whose exec() runs inside this call; the timer keeps
    // firing in that loop, and the nested dialog is answered from there.
    m_timer.stop();
    QPointer<ModalDialogAnswerer> self(this);
    // The zero timer fires in whichever event loop runs next: the exec() of a dialog the action
    // opens, or the outer loop once the action has returned.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_timer.start(10);
    });
    action(active);
}

namespace {

QString cleanAbsolute(const QString& path)
{
    // Makes two spellings of a path comparable: with /tmp as the current folder, "a/../b.txt" and
    // "b.txt" both become "/tmp/b.txt".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Puts path into the dialog as a user would, then accepts once the dialog has held it for a whole
// event turn: while it still loads the folder it may select a file of its own (a name it proposed,
// one that exists), and an accept in between would take that name instead.
void chooseWhenSettled(QPointer<QFileDialog> dialog, const QString& path, int turnsLeft, bool heldBefore)
{
    if (!dialog || !dialog->isVisible())
        return;
    const bool holds = cleanAbsolute(dialog->selectedFiles().value(0)) == cleanAbsolute(path);
    // Acceptance needs two checks in a row that find the path, 10 ms apart. If the first check
    // sets it and the second finds it, the third accepts; a dialog that changes the name in
    // between starts the count again.
    if (holds && heldBefore) {
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        return;
    }
    if (turnsLeft <= 0) {
        qWarning("ModalDialogAnswerer: the file dialog does not keep %s (it holds %s)", qPrintable(path),
            qPrintable(dialog->selectedFiles().value(0)));
        QMetaObject::invokeMethod(dialog, "accept");
        return;
    }
    if (!holds) {
        dialog->selectFile(path);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
    }
    QTimer::singleShot(
        10, dialog, [dialog, path, turnsLeft, holds] { chooseWhenSettled(dialog, path, turnsLeft - 1, holds); });
}

} // namespace

ModalDialogAnswerer::Action ModalDialogAnswerer::chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            qWarning() << "ModalDialogAnswerer: expected a file dialog, got" << w;
            return;
        }
        // 1000 turns of 10 ms give the dialog at least ten seconds to settle before the warning
        // and the forced accept.
        chooseWhenSettled(dialog, path, 1000, false);
    };
}

ModalDialogAnswerer::Action ModalDialogAnswerer::accept()
{
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->accept();
    };
}

ModalDialogAnswerer::Action ModalDialogAnswerer::reject()
{
    return [](QWidget* w) {
        // A modal widget need not be a QDialog; one that is not has no reject() and is closed
        // instead.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
}

ModalDialogAnswerer::Action ModalDialogAnswerer::click(const QString& objectNameOrText)
{
    return [objectNameOrText](QWidget* w) {
        QAbstractButton* target = w->findChild<QAbstractButton*>(objectNameOrText);
        if (!target) {
            const auto buttons = w->findChildren<QAbstractButton*>();
            for (QAbstractButton* b : buttons) {
                // The text is compared whole, with its mnemonic sign: a button labelled "&Save" is
                // found by "&Save", not by "Save".
                if (b->text() == objectNameOrText) {
                    target = b;
                    break;
                }
            }
        }
        if (target)
            target->click();
        else
            qWarning("ModalDialogAnswerer: no button %s", qPrintable(objectNameOrText));
    };
}

ModalDialogAnswerer::Action ModalDialogAnswerer::typeAndClick(const QString& text, const QString& button)
{
    const Action clickIt = click(button);
    return [text, clickIt](QWidget* w) {
        if (auto* edit = w->findChild<QLineEdit*>()) {
            edit->selectAll();
            edit->del();
            // Real key events pass through the edit's validator and input mask and emit
            // textEdited(), which setText() would not.
            QTest::keyClicks(edit, text);
        }
        clickIt(w);
    };
}
