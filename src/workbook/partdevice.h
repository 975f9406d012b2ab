#pragma once

#include <QIODevice>

#include <memory>

// The bytes of a package part as the workbook reader takes them: passed on in the blocks asked
// for, so that a large part is never held whole, and at most maxSize of them, however many the
// inflating device behind gives (what a package declares is not trusted). Past that, and when the
// inflating device fails (a damaged deflate stream), reads fail and say which it was.
class PartDevice : public QIODevice
{
public:
    PartDevice(std::unique_ptr<QIODevice> inflated, qint64 maxSize);
    ~PartDevice() override;

    bool isSequential() const override { return true; }
    // The part holds more than maxSize bytes.
    bool exceeded() const { return m_exceeded; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::unique_ptr<QIODevice> m_inflated;
    const qint64 m_maxSize;
    qint64 m_read = 0;
    bool m_exceeded = false;
};
