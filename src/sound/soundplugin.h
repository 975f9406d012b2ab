#pragma once

#include "appgui/soundbackend.h"

#include <QObject>

// The root object of libtorv-sound.so: makes the Qt Multimedia backend of SoundPlayer.
class SoundPlugin : public QObject, public SoundBackendFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TORV_SOUND_BACKEND_FACTORY_IID)
    Q_INTERFACES(SoundBackendFactory)

public:
    QObject* createBackend(QObject* parent) override;
};
