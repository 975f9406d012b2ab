#pragma once

#include <QString>

// One product's label: the background image and where its lines of text go, in pixels of the
// upright image, and the printed size of one copy in millimetres.
struct LabelTemplate
{
    QString name;
    QString imagePath;
    int columns = 1;
    int lines = 10;
    int columnGap = 10;
    int textX = 18;
    int textY = 60;
    int lineStep = 60;
    double widthMm = 0;
    double heightMm = 0;
};
