#pragma once

#include <QtPlugin>

class QObject;

// What SoundPlayer asks of the sound backend. The backend lives in a plugin of its own
// (libtorv-sound.so beside the program), so that Qt Multimedia and the libraries it maps are loaded
// at the first sound and not at start-up.
class SoundBackend
{
public:
    virtual ~SoundBackend() = default;

    virtual void playConnected() = 0;
    virtual void playDisconnected() = 0;
};

// The plugin's root object: makes a backend, a QObject owned by parent.
class SoundBackendFactory
{
public:
    virtual ~SoundBackendFactory() = default;

    virtual QObject* createBackend(QObject* parent) = 0;
};

#define TORV_SOUND_BACKEND_IID "org.torv.SoundBackend/1.0"
#define TORV_SOUND_BACKEND_FACTORY_IID "org.torv.SoundBackendFactory/1.0"
Q_DECLARE_INTERFACE(SoundBackend, TORV_SOUND_BACKEND_IID)
Q_DECLARE_INTERFACE(SoundBackendFactory, TORV_SOUND_BACKEND_FACTORY_IID)
