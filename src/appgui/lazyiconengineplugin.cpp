#include "appgui/lazyiconengineplugin.h"

#include "appgui/lazyiconengine.h"

QIconEngine* LazyIconEnginePlugin::create(const QString&)
{
    // QIcon hands the file to the engine's addFile right after; with no engine it takes its own.
    return LazyIconEngine::bypassed() ? nullptr : new LazyIconEngine;
}
