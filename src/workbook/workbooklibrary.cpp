/*
 * Looks up the workbook backend and hands out the same pointer from then on. backend() tries the
 * plugins linked into the program before it loads one by name. A failure leaves the stored pointer
 * null, so the next call searches again, and failureText() relies on that same call to tell a
 * library problem from any other.
 */
#include "workbook/workbooklibrary.h"

#include "workbook/workbookbackend.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QPluginLoader>
#include <QtDebug>

namespace {
const char* const pluginName = "torv-workbook";
} // namespace

QString WorkbookLibrary::fileName()
{
    return QStringLiteral("lib%1.so").arg(QLatin1String(pluginName));
}

WorkbookBackend* WorkbookLibrary::backend(QString* error)
{
    // Writers and readers may be used on any thread.
    static QMutex mutex;
    static WorkbookBackend* loaded = nullptr;
    // Held through the whole search, so a second thread waits for the first one's result.
    QMutexLocker lock(&mutex);
    if (loaded)
        return loaded;

    const QObjectList linked = QPluginLoader::staticInstances();
    for (QObject* instance : linked) {
        if (auto* backend = qobject_cast<WorkbookBackend*>(instance))
            return loaded = backend;
    }
    // The plugin stays loaded for the life of the program.
    QPluginLoader loader(QString::fromLatin1(pluginName));
    QObject* instance = loader.instance();
    if (auto* backend = qobject_cast<WorkbookBackend*>(instance))
        return loaded = backend;

    const QString path
        = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName());
    // An instance that fails the cast did load, so the loader has no error to give for it.
    const QString reason = instance ? tr("it is no workbook library") : loader.errorString();
    const QString text = tr("Workbooks cannot be written or read: the library %1 did not load (%2).").arg(path, reason);
    qWarning().noquote() << text;
    if (error)
        *error = text;
    return nullptr;
}

QString WorkbookLibrary::failureText(const QString& otherwise)
{
    QString why;
    return backend(&why) ? otherwise : why;
}
