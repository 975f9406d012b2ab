#pragma once

#include "appgui/soundbackend.h"

#include <QObject>

class QSoundEffect;

// The sound backend on Qt Multimedia: both sounds load (asynchronously) with the first play request,
// and the sound asked for plays once it has loaded. Without a sound device nothing loads and every
// request is dropped. A request for a sound that cannot load is dropped; requests while a sound is
// still loading play it once. A sound still loading when the backend goes is left to finish loading
// on its own and is destroyed then, never while the sample cache reads it.
class SoundEffects : public QObject, public SoundBackend
{
    Q_OBJECT
    Q_INTERFACES(SoundBackend)

public:
    explicit SoundEffects(QObject* parent = nullptr);
    ~SoundEffects() override;

    void playConnected() override;
    void playDisconnected() override;

private:
    void load();
    void play(QSoundEffect* effect, bool* pending);

    QSoundEffect* m_connected = nullptr;
    QSoundEffect* m_disconnected = nullptr;
    bool m_connectedPending = false;
    bool m_disconnectedPending = false;
    bool m_silent = false; // no sound device
};
