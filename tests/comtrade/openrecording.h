#pragma once

#include "comtrade/dfrviewwidget.h"

#include <QSignalSpy>
#include <QString>

// Opens a recording into the page's current tab and waits until the open has ended; true when the
// recording stands in its tab.
inline bool openRecordingAndWait(DFRViewWidget& page, const QString& cfgPath, int timeoutMs = 60000)
{
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    page.openRecording(cfgPath);
    if (opened.isEmpty() && !opened.wait(timeoutMs))
        return false;
    return opened.first().at(1).toBool();
}
