#include "sound/soundeffects.h"

#include <QAudioDeviceInfo>
#include <QSoundEffect>
#include <QUrl>
#include <QtDebug>

SoundEffects::SoundEffects(QObject* parent)
    : QObject(parent)
{
}

SoundEffects::~SoundEffects()
{
    // A sound still loading is being read on the sample cache's own thread; destroying its effect
    // then races that thread (and can block the caller for good). Such an effect is handed off and
    // lives on until its loading ends, whatever its outcome; one that has loaded goes with us.
    for (QSoundEffect* effect : { m_connected, m_disconnected }) {
        if (!effect)
            continue;
        disconnect(effect, nullptr, this, nullptr);
        effect->stop();
        if (effect->status() != QSoundEffect::Loading)
            continue;
        effect->setParent(nullptr);
        connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() != QSoundEffect::Loading)
                effect->deleteLater();
        });
    }
}

void SoundEffects::load()
{
    if (m_connected || m_silent)
        return;
    // Without a sound device (no audio server) an effect never ends loading: it would be handed off
    // at the end and never freed. Nothing is loaded then, and every request is dropped.
    if (QAudioDeviceInfo::defaultOutputDevice().isNull()) {
        qDebug() << "No sound output device; the sounds stay silent.";
        m_silent = true;
        return;
    }
    const auto make = [this](const char* source, bool* pending) {
        auto* effect = new QSoundEffect(this);
        effect->setVolume(0.8);
        connect(effect, &QSoundEffect::statusChanged, this, [effect, pending] {
            if (!*pending || effect->status() == QSoundEffect::Loading)
                return;
            *pending = false;
            if (effect->isLoaded())
                effect->play();
        });
        effect->setSource(QUrl(QString::fromLatin1(source)));
        return effect;
    };
    m_connected = make("qrc:/sound/connected.wav", &m_connectedPending);
    m_disconnected = make("qrc:/sound/disconnected.wav", &m_disconnectedPending);
}

void SoundEffects::play(QSoundEffect* effect, bool* pending)
{
    if (!effect)
        return;
    if (effect->isLoaded())
        effect->play();
    else if (effect->status() == QSoundEffect::Loading)
        *pending = true; // plays once loaded; further requests meanwhile add nothing
}

void SoundEffects::playConnected()
{
    load();
    play(m_connected, &m_connectedPending);
}

void SoundEffects::playDisconnected()
{
    load();
    play(m_disconnected, &m_disconnectedPending);
}
