#pragma once

#include <QtGlobal>

// CRC-16/MODBUS: start 0xFFFF, reflected polynomial 0xA001, no final XOR; sent low byte first.
quint16 crc16Modbus(const char* data, int length);
