#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for serial tests. The program under test opens devicePath() as its
// serial port; the test plays the device on the master side with write() and read(). Both sides
// are raw (no echo, no line editing). The pair keeps its own slave descriptor open, so the master
// stays usable while the port under test is closed and reopened; closeMaster() makes the port
// see the device vanish.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    QString devicePath() const { return m_devicePath; }
    int masterFd() const { return m_master; }

    // Writes everything to the master side; false on failure.
    bool write(const QByteArray& data);
    // Waits up to `timeoutMs` for bytes on the master side.
    bool waitForReadable(int timeoutMs);
    // Collects from the master side until `expected` bytes have come or `timeoutMs` has passed.
    QByteArray read(int expected, int timeoutMs);
    // Whatever the master side holds now, without waiting.
    QByteArray readAvailable();
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    QString m_error;
};
