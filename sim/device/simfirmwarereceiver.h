#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "protocol/iec103constants.h"

// CRC-16/MODBUS: init 0xFFFF, reflected polynomial 0xA001, no final XOR.
quint16 simCrc16Modbus(const char* data, int length);

// The device end of the firmware download: connection test, data, end of transmission, burn.
class SimFirmwareReceiver
{
public:
    // The acknowledgement for one framed packet (T, command, "YES"), or a refusal
    // (T, command, "NO", 00) with *problem set when the packet is bad.
    QByteArray handle(const QByteArray& packet, QString* problem);

    // A refusal for this packet without looking at it (a test knob).
    static QByteArray refusal(const QByteArray& packet);

    // The stored records, each as the SREC line it came from ("S1130000...").
    QStringList records() const { return m_records; }
    int endCount() const { return m_endCount; }
    bool downloadComplete() const { return m_complete; }
    bool burned() const { return m_burned; }
    void reset();

private:
    QStringList m_records;
    bool m_fresh = true;
    bool m_complete = false;
    bool m_burned = false;
    int m_endCount = -1;
};
