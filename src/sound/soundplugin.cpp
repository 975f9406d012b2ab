/*
 * Hands out a new SoundEffects, owned by the given parent.
 */
#include "sound/soundplugin.h"

#include "sound/soundeffects.h"

QObject* SoundPlugin::createBackend(QObject* parent)
{
    return new SoundEffects(parent);
}
