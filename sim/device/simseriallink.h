#pragma once

#include <QElapsedTimer>
#include <QObject>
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

private:
    void onReadable();
    void write(const QByteArray& bytes);
    // Hands queued bytes to the port no faster than the line carries them (8N1: 10 bits a byte):
    // a pseudo-terminal itself would pass a whole reply at once.
    void pace();
    void writeNow(const QByteArray& bytes);

    SimDevice* m_device;
    QString m_tag;
    QString m_path;
    int m_fd = -1;
    int m_slaveFd = -1; // held open so the master never reads EIO while the tool's port is closed
    QSocketNotifier* m_notifier = nullptr;
    SimSession* m_session = nullptr;
    int m_baudRate = 9600;
    QByteArray m_pending;
    QTimer m_paceTimer;
    QElapsedTimer m_paceClock;
    qint64 m_paced = 0; // bytes written since m_paceClock started
};
