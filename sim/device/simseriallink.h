#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSocketNotifier>
#include <QTimer>

class SimDevice;
class SimSession;

// The device's serial port: a pseudo-terminal it creates (the tool opens its slave) or an
// existing device path. Answers the hello and then each request once; never writes unasked.
class SimSerialLink : public QObject
{
    Q_OBJECT

public:
    SimSerialLink(SimDevice* device, const QString& tag, QObject* parent = nullptr);
    ~SimSerialLink() override;

    // path empty: create a pseudo-terminal; its slave path is serialPath().
    bool open(const QString& path, int baudRate, QString* error);
    QString serialPath() const { return m_path; }

    // Paces both directions at the baud rate (10 bit times a byte, 8N1), as a real line does: a
    // request reaches the device when its last byte would have arrived, a reply leaves when its
    // last byte would have been sent. A pseudo-terminal alone moves bytes at once. Off by default.
    void setPaced(bool paced) { m_paced = paced; }

private:
    void onReadable();
    void write(const QByteArray& bytes);
    void writeNow(const QByteArray& bytes);
    // When the line is free again after `bytes` more bytes, queued behind what it already carries.
    qint64 lineTime(qint64* freeAt, int bytes);
    void deliverDue();
    void sendDue();

    SimDevice* m_device;
    QString m_tag;
    QString m_path;
    int m_fd = -1;
    int m_slaveFd = -1; // held open so the master never reads EIO while the tool's port is closed
    QSocketNotifier* m_notifier = nullptr;
    SimSession* m_session = nullptr;
    int m_baudRate = 9600;
    bool m_paced = false;
    QElapsedTimer m_clock;
    qint64 m_rxFreeAt = 0;
    qint64 m_txFreeAt = 0;
    QList<QPair<qint64, QByteArray>> m_incoming;
    QList<QPair<qint64, QByteArray>> m_outgoing;
    QTimer m_rxTimer;
    QTimer m_txTimer;
};
