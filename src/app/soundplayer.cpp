/*
 * Starts loading two sounds from the program's resources at construction and plays them on
 * request; the isLoaded() checks keep an early request from sounding late.
 */
#include "app/soundplayer.h"

#include <QUrl>

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
    m_connected.setSource(QUrl(QStringLiteral("qrc:/sound/connected.wav")));
    m_connected.setVolume(0.8);
    m_disconnected.setSource(QUrl(QStringLiteral("qrc:/sound/disconnected.wav")));
    m_disconnected.setVolume(0.8);
}

void SoundPlayer::playConnected()
{
    if (m_connected.isLoaded())
        m_connected.play();
}

void SoundPlayer::playDisconnected()
{
    if (m_disconnected.isLoaded())
        m_disconnected.play();
}
