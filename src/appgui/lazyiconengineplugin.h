#pragma once

#include <QIconEnginePlugin>

// Puts LazyIconEngine behind QIcon(fileName) for PNG files. Linked into the program as a static
// plugin (Q_IMPORT_PLUGIN(LazyIconEnginePlugin) in its main), so that only the program uses it.
class LazyIconEnginePlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QIconEngineFactoryInterface" FILE "lazyiconengineplugin.json")

public:
    QIconEngine* create(const QString& fileName = QString()) override;
};
