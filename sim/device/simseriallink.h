#pragma once

#include <QObject>
#include <QSocketNotifier>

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

    SimDevice* m_device;
    QString m_tag;
    QString m_path;
    int m_fd = -1;
    int m_slaveFd = -1; // held open so the master never reads EIO while the tool's port is closed
    QSocketNotifier* m_notifier = nullptr;
    SimSession* m_session = nullptr;
};
