#pragma once

#include <QMetaType>

// The kind of a device link, as the connection flow passes it on.
enum class ConnectionType
{
    Serial = 0,
    Tcp = 1,
};

Q_DECLARE_METATYPE(ConnectionType)
