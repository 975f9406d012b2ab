#pragma once

#include "widgets/devicepage.h"

#include <QString>

class QTabWidget;

// Page "DFR": the disturbance recordings. A row of closable, movable tabs; an empty tab offers Open
// and Upload, and a recording opened from disk or uploaded from the device turns the current tab
// into a waveform viewer.
//
// The page and its tabs are in dfrviewwidget.cpp; the upload from the device and the writing of the
// COMTRADE files in dfrviewwidgetupload.cpp.
class DFRViewWidget : public DevicePage
{
    Q_OBJECT

public:
    explicit DFRViewWidget(QWidget* parent = nullptr);

    // Appends an empty tab titled "Tab" and makes it current.
    void addNewTab();
    // Shows the recording of that .cfg file in the current tab; the .dat and .hdr beside it share its
    // base name. A recording that cannot be read leaves the tabs as they were. True when shown.
    bool openRecording(const QString& cfgPath);
    // Puts page in place of the tab at index under label and makes it current; the old page is
    // deleted later. Nothing happens for a null tabs or page or an index outside the tabs.
    static void replaceTab(QTabWidget* tabs, int index, QWidget* page, const QString& label);

    QTabWidget* tabWidget() const { return m_tabWidget; }

public slots:
    void onTabCloseRequested(int index);
    void onOpen();

private:
    QTabWidget* m_tabWidget = nullptr;
};
