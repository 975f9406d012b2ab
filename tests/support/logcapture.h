#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every diagnostic line of the process while it exists, from any thread, and passes each
// on to the handler that was installed before it (QtTest's, so lines still show in the output).
// One capture at a time. With `passOn` false the lines are only recorded (for loops that log a lot).
class LogCapture
{
public:
    explicit LogCapture(bool passOn = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages seen so far, each as "<Type>: <message>" (Debug, Info, Warning, Critical).
    QStringList lines() const;
    // Lines that contain `text`.
    QStringList matching(const QString& text) const;
    int count(const QString& text) const { return matching(text).size(); }
    bool contains(const QString& text) const { return count(text) > 0; }

    // The bare messages of warnings and critical messages, and of debug and info messages.
    QStringList warnings() const;
    QStringList debugs() const;

    void clear();
};
