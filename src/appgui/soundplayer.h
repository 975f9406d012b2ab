#pragma once

#include <QObject>

class SoundBackend;

// The short "connected" and "disconnected" sounds of the main window. The sound backend (a plugin
// of its own, with Qt Multimedia behind it) is loaded with the first play request, not before: both
// sounds then load (asynchronously), and the sound asked for plays once it has loaded. Without the
// plugin or a sound device nothing loads and every request is dropped. A request for a sound that
// cannot load is dropped; requests while a sound is still loading play it once. A sound still
// loading when the player goes is left to finish loading on its own and is destroyed then, never
// while the sample cache reads it.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    void playConnected();
    void playDisconnected();

private:
    bool load();

    SoundBackend* m_backend = nullptr;
    bool m_silent = false; // no backend
};
