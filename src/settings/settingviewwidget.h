#pragma once

#include "device/settingsgroup.h"
#include "settings/settingexchange.h"
#include "widgets/devicepage.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTableView;
class ControlWordEditor;
class SettingItemDelegate;
class SettingsGroupModel;
class SidePanelPlacement;
class WorkbookLoad;
class WorkbookSheet;
class QAction;

// One setting tab: the table of one setting group of the device, with the buttons that read it
// (upload chain of six requests), write it back (group selection, check frame, execute frame),
// read and switch the active group, edit control words bit by bit and save or open it as a
// workbook.
//
// The tab shows; its SettingExchange talks to the device and reports each exchange's outcome, which
// the tab shows in the table and in boxes.
//
// The table, the upload's outcome and the common interface are in settingviewwidget.cpp, the
// download's frames and the active group in settingviewwidgetdownload.cpp, the control-word editors
// (run by a ControlWordEditor on the tab's model) in settingviewwidgetcontrolword.cpp and the
// workbook save and open in settingviewwidgetexcel.cpp.
class SettingViewWidget : public DevicePage
{
    Q_OBJECT

public:
    // What the tab's exchange is waiting for.
    using Exchange = SettingExchange::Step;

    SettingViewWidget(uchar groupId, bool idChangable, QWidget* parent = nullptr);

    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);
    // Stores the flag, ends any exchange, empties the table, hides the control-word buttons and
    // disables Download, Save and Open: only an upload makes them usable again.
    void setConnected(bool connected);
    void setTabName(const QString& name) { tabName = name; }
    QString name() const { return tabName; }

    uchar currentGroupId() const { return groupId; }
    bool isIdChangable() const { return idChangable; }
    Exchange exchange() const { return m_exchange->step(); }
    uchar valueWidth() const { return widthForUInt; }
    QTableView* tableView() const { return table; }
    SettingsGroupModel* settingsModel() const { return model; }

    // The setting write of every table row: INF F9 / RII 01 for the check frame (check true),
    // INF FA / RII 02 for the execute frame. Empty when the table cannot be written in one ASDU;
    // settingWriteProblem says why (more than 255 rows, an entry above 255, an unsigned width
    // outside 1..4), and is empty when the table can be written.
    QByteArray buildSettingWriteFrame(bool check) const;
    QString settingWriteProblem() const;

    // Commits the "New Value" editor left open, as Download, Save and a group switch do before
    // they go on; true also when none is open. False when its text is no value: the editor stays
    // open with the reason shown, and the caller stops.
    bool commitOpenEdit();
    // False while a "New Value" editor is open whose text is no value.
    bool openEditHoldsValue() const;

    // The "Enter Setting Group" dialog (0 to 7), starting at group; true with group set when accepted.
    static bool askSettingGroup(QWidget* parent, int& group);

    // Control-word helpers.
    static QStringList stripHexSuffixes(const QStringList& headers);
    static QHash<int, QSet<int>> hexSuffixSets(const QStringList& headers);
    static QSet<int> bitsOfHex(const QString& hex);
    static QString hexOfBits(const QSet<int>& bits);
    static QStringList splitHexWords(const QString& hex, int count);
    static bool settingNamesMatch(const QStringList& names, QAbstractItemModel* model);

    // Takes the new values from a saved workbook of this group (what Open does after the file
    // dialog). The workbook is read on a thread of its own under the loading display, which offers
    // the cancel; workbookOpened tells the end, after the message box: false when it was cancelled,
    // could not be read, holds more than a setting workbook can or its names differ.
    void openWorkbook(const QString& path);
    bool isOpeningWorkbook() const { return m_workbookLoad != nullptr; }
    // Ends the open under way, if any: the table stays as it was.
    void cancelOpen();
    // The action that cancels the open (the settings page's, shared by its tabs): enabled here while
    // this tab opens a workbook.
    void setCancelOpenAction(QAction* action);

    // The request the step waits for the answer to, as the "no answer" box names it.
    static QString stepName(Exchange step);

public slots:
    void onUploadActiveSettingGroup();
    void onDownloadActiveSettingGroup();
    void onUpload();
    void onDownload();
    void onSave();
    void onOpen();
    void clearTable();
    bool checkUser(const QString& password);
    bool checkUser();

    QHash<int, QSet<int>> getCheckedCellIndexForColumn(const QString& unit);
    QHash<int, QSet<int>> getCheckedCellIndexForRow(const QVector<int>& rows);
    void onBI();
    void onBO();
    void onLED();
    void onFUNC();
    void onCOMM();
    void onLED1(int row);
    void onControlWord(int row);
    void onControlWordInSummaryTable(const QString& unit);
    void onClickNewValueAtRow(int row);
    int getControlWordColumnCount(const QString& unit);
    int getControlWordCountForColumn(const QString& unit);
    int getControlWordRowCount(const QString& unit);
    int getControlWordCountForRow(const QString& unit);
    bool isControlWordCountMatch(const QString& unit, int settingCount);
    bool isControlWordCountMatchForBI(const QString& unit, int settingCount);
    bool getSettingRangeForUnit(const QString& unit, int& firstRow, int& count);
    QVector<int> getSettingRowsForUnit(const QString& unit);
    QStringList getSettingRowsName(const QVector<int>& v);

signals:
    void workbookOpened(const QString& path, bool taken);

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;

private:
    void setupUI();
    // True when nothing typed would be lost by reloading the table, or the user agreed to discard
    // it; the open editor is committed first where it holds a value.
    bool mayDiscardEdits();
    // The upload chain, which replaces the table.
    void startUpload();
    // What the table needs to show Name, Value and New Value in view.
    int tableWidthNeeded() const;
    void updateControlWordButtons();
    void clearControlWordFlags();

    // What the exchange reports, shown.
    void onUploaded(const SettingsGroup& uploaded, uchar valueWidth);
    void onWriteRefused();
    void onDownloaded(bool written);
    void onWorkbookLoaded();
    // Takes the new values from the sheet read and shows the outcome; false when its names differ.
    bool takeWorkbookValues(const WorkbookSheet& sheet);
    void onActiveGroupRead(int activeGroup);
    void onActiveGroupSwitched(int activeGroup);
    void onNoAnswer(Exchange step, int seconds);

    void showBox(const QString& title, const QString& text, const char* icon, int seconds);

    uchar groupId;
    bool idChangable;
    QTableView* table = nullptr;
    SettingsGroupModel* model = nullptr;
    ControlWordEditor* controlWords = nullptr; // the control-word editors, on model
    SettingItemDelegate* delegate = nullptr;
    SettingsGroup group; // as the last upload read it
    QSpinBox* activeGroupSpin = nullptr;
    QSpinBox* groupSpin = nullptr;
    QPushButton* downloadButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* openButton = nullptr;
    QGroupBox* controlWordBox = nullptr;
    QPushButton* biButton = nullptr;
    QPushButton* boButton = nullptr;
    QPushButton* ledButton = nullptr;
    QPushButton* funcButton = nullptr;
    QPushButton* commButton = nullptr;
    bool hasBI = false;
    bool hasBO = false;
    bool hasLED = false;
    bool hasFUNC = false;
    bool hasCOMM = false;
    QString tabName;
    uchar widthForUInt = 2;
    SettingExchange* m_exchange = nullptr;
    // The workbook being opened, and the action that cancels it.
    WorkbookLoad* m_workbookLoad = nullptr;
    QPointer<QAction> m_cancelOpen;
    SidePanelPlacement* placement = nullptr;
};
