#pragma once

#include <QObject>
#include <QSoundEffect>

// The short "connected" and "disconnected" sounds of the main window. Both load at construction
// (asynchronously); a play request before a sound has loaded, or for one that cannot load, is dropped.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject* parent = nullptr);

    void playConnected();
    void playDisconnected();

private:
    QSoundEffect m_connected;
    QSoundEffect m_disconnected;
};
