#pragma once

#include <QString>

// One status line of a .cfg.
struct ComtradeDigitalChannel
{
    int index = 0;
    QString name;
};
