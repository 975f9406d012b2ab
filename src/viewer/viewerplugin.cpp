#include "viewer/viewerplugin.h"

#include "viewer/recordingopen.h"

#ifdef QT_STATICPLUGIN
// Linked into a test or a benchmark, the plugin registers itself, and ViewerLibrary takes it before
// it looks for the file.
Q_IMPORT_PLUGIN(ViewerPlugin)
#endif

QObject* ViewerPlugin::openRecording(const QString& cfgPath, QWidget* page, RecordingViewerClient* client)
{
    return new RecordingOpen(cfgPath, page, client);
}
