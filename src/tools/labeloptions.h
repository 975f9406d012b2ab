#pragma once

// What a LabelRenderer writes and where the text goes (copied from the template by render).
struct LabelOptions
{
    bool exportPng = false;
    bool exportPdf = true;
    int textX = 18;
    int textY = 60;
    int lineStep = 60;
    int columns = 1;
    int columnGap = 10;
};
