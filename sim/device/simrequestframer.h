#pragma once

#include <QByteArray>
#include <QString>

// Cuts the bytes a link delivers into whole requests: bare ASDUs (VSQ 0x81 in byte 1) and
// firmware-download packets (command E1..E4 in byte 1). A request may arrive in pieces or glued
// to the next one; a start that is neither is malformed and the buffered bytes are dropped.
class SimRequestFramer
{
public:
    enum class Result
    {
        Frame,
        NeedMore,
        Malformed
    };

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // One request off the front of the buffer. On Malformed, *frame holds the dropped bytes.
    Result next(QByteArray* frame, QString* reason);
    QByteArray takePending();
    bool isEmpty() const { return m_buffer.isEmpty(); }
    void clear() { m_buffer.clear(); }

    // The longest data packet accepted: a serial packet of 80 S3 lines is about 21 KiB.
    static constexpr int MaxPacket = 65536;

private:
    // Length of the request at the front, 0 while more bytes are needed, -1 when malformed.
    int frameLength(QString* reason) const;
    int asduLength(QString* reason) const;
    int firmwareLength(QString* reason) const;

    QByteArray m_buffer;
};
