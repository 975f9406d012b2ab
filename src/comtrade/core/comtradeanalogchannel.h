#pragma once

#include <QString>

// One analog line of a .cfg: y = a * x + b in the channel's unit.
struct ComtradeAnalogChannel
{
    int index = 0;
    QString name;
    QString phase;
    QString unit;
    double a = 1.0;
    double b = 0.0;
};
