#pragma once

#include <QString>

// One frame of a traffic log: its finished HTML fragment, built once at arrival, and its direction.
struct LogEntry
{
    QString html;
    bool isSend = false;
};
