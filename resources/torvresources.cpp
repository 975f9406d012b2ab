#include "resources/torvresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
void initTorvResources()
{
    Q_INIT_RESOURCE(torv);
    Q_INIT_RESOURCE(translations);
}
