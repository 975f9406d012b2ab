/*
 * Runs each byte through eight shift steps, low bit first; a length of zero returns 0xFFFF.
 */
#include "tools/core/crc16modbus.h"

quint16 crc16Modbus(const char* data, int length)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}
