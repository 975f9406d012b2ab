#include "appgui/soundplayer.h"

#include "appgui/soundbackend.h"
#include "appgui/soundservernotice.h"

#include <QPluginLoader>
#include <QtDebug>

namespace {

// Found beside the program (QCoreApplication::libraryPaths() starts there) as libtorv-sound.so.
const char* const backendPlugin = "torv-sound";

} // namespace

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
}

// The backend is our child and goes with us; it hands off a sound still loading itself.
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::load()
{
    if (m_backend || m_silent)
        return m_backend;
    m_silent = true;
    // Before the backend makes its first sound effect.
    SoundServerNotice::install();
    // The plugin stays loaded for the life of the program: sounds handed off while loading still
    // run its code after their player has gone.
    QPluginLoader loader(QString::fromLatin1(backendPlugin));
    auto* factory = qobject_cast<SoundBackendFactory*>(loader.instance());
    if (!factory) {
        qWarning().noquote() << "The sound backend did not load; the sounds stay silent:" << loader.errorString();
        return false;
    }
    QObject* backend = factory->createBackend(this);
    m_backend = qobject_cast<SoundBackend*>(backend);
    if (!m_backend) {
        delete backend;
        qWarning() << "The sound plugin made no sound backend; the sounds stay silent.";
        return false;
    }
    m_silent = false;
    return true;
}

void SoundPlayer::playConnected()
{
    if (load())
        m_backend->playConnected();
}

void SoundPlayer::playDisconnected()
{
    if (load())
        m_backend->playDisconnected();
}
