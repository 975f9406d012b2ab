#pragma once

#include "comtrade/core/faultrecorddata.h"
#include "comtrade/core/faultrecordupload.h"
#include "comtrade/recordingviewerbackend.h"
#include "widgets/devicepage.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class FaultRecordListDialog;
class QAction;
class QTabWidget;

// Page "DFR": the disturbance recordings. A row of closable, movable tabs; an empty tab offers Open
// and Upload, and a recording opened from disk or uploaded from the device turns the current tab
// into a waveform viewer. The page and its tabs are in dfrviewwidget.cpp. The viewers come from the
// viewer library (ViewerLibrary), loaded when the first recording is opened.
//
// The upload (dfrviewwidgetupload.cpp) runs a FaultRecordUpload: it lists the records, transfers the
// chosen one with the disturbance-data procedure, reads the channel names and, for DC channels,
// their parameters from setting group 80; the page writes the recording as COMTRADE files into
// "FaultRecord/WaveFiles", and recordingSaved then opens the .cfg in the current tab.
class DFRViewWidget : public DevicePage, private RecordingViewerClient
{
    Q_OBJECT

public:
    explicit DFRViewWidget(QWidget* parent = nullptr);
    ~DFRViewWidget() override;

    // Appends an empty tab titled "Tab" and makes it current.
    void addNewTab();
    // Opens the recording of that .cfg file into the tab current now; the .dat and .hdr beside it
    // share its base name. The files are read and prepared away from the window, which keeps
    // answering; meanwhile the page shows its loading display with the progress and a busy cursor.
    // recordingOpened tells the outcome. A recording that cannot be read leaves the tabs as they were
    // and says why in a box; one read only in part is shown with a notice of what is missing. Where
    // the viewer library cannot be loaded, a box says so and nothing is opened.
    void openRecording(const QString& cfgPath);
    // True while a recording is being read for some tab.
    bool isOpening() const { return !m_opens.isEmpty(); }
    // Cancels every open under way; enabled while one is. What was read is freed, the tabs stay as
    // they were, and recordingOpened tells each open's end.
    QAction* cancelAction() const override { return m_cancelOpen; }
    void cancelOpens();
    // Puts page in place of the tab at index under label and makes it current; the old page is
    // deleted later. Nothing happens for a null tabs or page or an index outside the tabs.
    static void replaceTab(QTabWidget* tabs, int index, QWidget* page, const QString& label);

    // The tabs, the first one with its tool bar (given at the first show or the first call here).
    QTabWidget* tabWidget() const;

    // The .cfg and .hdr texts of the recording collected by the last upload.
    QString generateCfg() const;
    QString generateHdr() const;
    // Names and writes the recording, then emits recordingSaved; a failure shows "Unable to save wave
    // files." and leaves no file of the recording.
    void saveWaveFiles();

    // The folder recordings are saved to: "FaultRecord/WaveFiles" beside the executable.
    static QString waveFileFolder();
    // Another folder in its place, for tests; empty: the default.
    void setWaveFileFolder(const QString& folder) { m_waveFolder = folder; }
    // The .cfg path of a recording in folder: one safe file name from the device model, the fault
    // number and the fault time; empty when it would not lie inside folder.
    static QString waveFilePath(const QString& folder, const QString& deviceModel, int fan, const QDateTime& faultTime);

    // What the last upload collected (for the writer and for tests).
    const FaultRecordData& uploadedRecord() const;
    bool isUploading() const;

public slots:
    void onTabCloseRequested(int index);
    void onOpen();

    void onUpload();

signals:
    // A recording was written; cfgPath names its .cfg (the .dat and .hdr lie beside it).
    void recordingSaved(const QString& cfgPath);
    // An open has ended: shown is true when the recording stands in its tab.
    void recordingOpened(const QString& cfgPath, bool shown);

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onLinkLost();
    void onUploadTimedOut(FaultRecordUpload::Step step, int seconds);

private:
    // The first tab gets its tool bar when the page is first shown or its tabs are first asked for:
    // the window starts sooner without it. Its hint is there from the start, as wide as ever, for the
    // window's width.
    void completeFirstTab() const;
    // An empty tab with its hint, made current; addTools puts the tool bar above the hint.
    QWidget* appendTab();
    void addTools(QWidget* page);
    FaultRecordUpload* createUpload();
    void onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes);
    void onRecordChosen(const QStringList& fans, const QStringList& datetimes, int record);
    static QString stepName(FaultRecordUpload::Step step);
    // Ends an upload whose link is gone: nothing saved, and the user told so.
    void endForLostLink();

    // An open under way, for the tab that was current when it began.
    struct Open
    {
        QObject* open;
        QString cfgPath;
        QPointer<QWidget> tab;
    };
    void openProgress(QObject* open, int percent) override;
    bool openWanted(QObject* open) override;
    void openFailed(QObject* open, const QString& error) override;
    void openReady(QObject* open, QWidget* viewer) override;
    int openIndex(QObject* open) const;
    // Ends an open: it is discarded, and with the last open the busy display goes.
    void finishOpen(int index);
    // Hands freed memory of a closed recording back to the system.
    static void releaseFreedMemory();

    FaultRecordUpload* m_upload;
    // While the list dialog is open the upload waits for the user's choice.
    bool m_choosing = false;
    QPointer<FaultRecordListDialog> m_listDialog;
    QString m_waveFolder;
    QTabWidget* m_tabWidget = nullptr;
    // The opens under way.
    QList<Open> m_opens;
    QAction* m_cancelOpen = nullptr;
    mutable QPointer<QWidget> m_firstTabWithoutTools;
};
