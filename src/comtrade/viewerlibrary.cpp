/*
 * Finds the viewer backend and hands out the same pointer from then on, trying linked-in plugins
 * before the plugin file. Only success is remembered, so after a failure the next call runs the
 * whole search again.
 */
#include "comtrade/viewerlibrary.h"

#include "comtrade/recordingviewerbackend.h"

#include <QDir>
#include <QPluginLoader>
#include <QtDebug>

namespace {
const char* const pluginName = "torv-viewer";
} // namespace

QString ViewerLibrary::fileName()
{
    return QStringLiteral("lib%1.so").arg(QLatin1String(pluginName));
}

RecordingViewerBackend* ViewerLibrary::backend(QString* error)
{
    // Asked on the window's thread only.
    static RecordingViewerBackend* loaded = nullptr;
    if (loaded)
        return loaded;

    const QObjectList linked = QPluginLoader::staticInstances();
    for (QObject* instance : linked) {
        if (auto* backend = qobject_cast<RecordingViewerBackend*>(instance))
            return loaded = backend;
    }
    // The plugin stays loaded for the life of the program: its viewers are its objects.
    QPluginLoader loader(QString::fromLatin1(pluginName));
    // The loader going out of scope does not unload the library, so the instance outlives it.
    QObject* instance = loader.instance();
    if (auto* backend = qobject_cast<RecordingViewerBackend*>(instance))
        return loaded = backend;

    // Built for the message only; the loader was given the bare name.
    const QString path
        = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName());
    // An instance here means the library loaded but its root object failed the cast, so the loader
    // has no error to report.
    const QString reason = instance ? tr("it is no viewer library") : loader.errorString();
    const QString text = tr("Recordings cannot be shown: the library %1 did not load (%2).").arg(path, reason);
    qWarning().noquote() << text;
    if (error)
        *error = text;
    return nullptr;
}
