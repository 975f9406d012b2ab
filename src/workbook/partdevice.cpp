#include "workbook/partdevice.h"

PartDevice::PartDevice(std::unique_ptr<QIODevice> inflated, qint64 maxSize)
    : m_inflated(std::move(inflated))
    , m_maxSize(maxSize)
{
    // The reader asks for blocks of its own: a buffer here would only copy them once more.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

PartDevice::~PartDevice() = default;

qint64 PartDevice::readData(char* data, qint64 maxSize)
{
    if (m_exceeded)
        return -1;
    // One byte beyond the limit tells a part of exactly maxSize bytes from a larger one.
    const qint64 count = m_inflated->read(data, qMin(maxSize, m_maxSize - m_read + 1));
    if (count <= 0)
        return count;
    m_read += count;
    if (m_read > m_maxSize) {
        m_exceeded = true;
        setErrorString(QStringLiteral("larger than %1 bytes").arg(m_maxSize));
        return -1;
    }
    return count;
}

qint64 PartDevice::writeData(const char* data, qint64 size)
{
    Q_UNUSED(data)
    Q_UNUSED(size)
    return -1;
}
