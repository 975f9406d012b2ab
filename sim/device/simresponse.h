#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct SimReply
{
    QByteArray bytes;
    bool alone = false; // the tool does not cut this type out of its stream: keep the line quiet after it
};

struct SimResponse
{
    QString kind; // request kind, "malformed" or "ignored"
    QString problem; // why a request was malformed or ignored
    QList<SimReply> replies; // in order; empty when the request gets no answer
    int delayMs = 0;
    bool disconnect = false; // drop the link after the replies
    bool restart = false; // simulate a restart after the replies
};

// Helpers for building responses.
SimResponse simMalformed(const QString& problem);
SimResponse simAnswer(const QString& kind, const QByteArray& bytes, bool alone = false);
