#pragma once

#include "views/pollingpage.h"
#include "widgets/deferred.h"

#include <QStringList>

class AwaitedReply;
class DescRenameModel;
class QTabWidget;
class QTableView;
class QTimer;
class StatusGroupModel;

// Page "BI": the binary-input states, refreshed by a general interrogation every 3000 ms while the
// page and its "BI DISPLAY" tab are shown, and the device's renameable binary-input names, uploaded,
// edited and downloaded as one generic write (check, then execute) after the operation code.
class BIViewWidget : public PollingPage
{
    Q_OBJECT

public:
    enum Tab
    {
        DisplayTab,
        NameTab
    };

    explicit BIViewWidget(QWidget* parent = nullptr);

    // Stores the flag and empties both tables, on every change of the link.
    void setConnected(bool connected);
    bool isConnected() const { return connected; }

    // The name write: with confirmation (check) or with execution. Empty when the names cannot be
    // encoded in one ASDU (more than 255).
    QByteArray buildNameWriteAsdu(bool check) const;
    // The bytes of one name's field on this device: 10 on an English device, 20 on any other.
    static int nameFieldBytes();
    static constexpr int MaxNames = 255;

    StatusGroupModel* statusModel() const { return m_statusModel; }
    DescRenameModel* nameModel() const { return m_nameModel; }
    QTabWidget* tabWidget() const { return m_tabWidget.get(); }
    QTableView* nameTable() const
    {
        m_tabWidget.get();
        return m_nameTable;
    }
    // The page polls every 3000 ms (through ReplyWait's test scale).
    static constexpr int UpdateInterval = 3000;

public slots:
    void onUpdateData();
    void onYaoXinValueReady(const QStringList& indexes, const QStringList& values);
    void onSaveYaoXin();
    void onUploadKaiRuName();
    void onDownloadKaiRuName();
    void onDeviceLanguageReady();
    void onDeviceKaiRuNameReady(const QStringList& indexes, const QStringList& names);
    void onDeviceKaiRuNameDownloadCheckReady();
    void onDeviceKaiRuNameDownloadReady(bool success);
    void onYaoXinNameReady(const QStringList& names);
    void clearAllTable();

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void linkChanged(LinkState state) override;
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* buildTabs();
    // The steps of a name transfer, each waiting for one reply.
    enum Step
    {
        UploadLanguage = 1,
        UploadNames,
        DescriptionNames,
        DownloadLanguage,
        DownloadCheck,
        DownloadExecute
    };
    bool refuseChineseDevice();

    // The two tabs, made when the page is first shown or they are asked for.
    mutable Deferred<QTabWidget> m_tabWidget { [this] { return buildTabs(); } };
    QTableView* m_statusTable = nullptr;
    QTableView* m_nameTable = nullptr;
    StatusGroupModel* m_statusModel;
    DescRenameModel* m_nameModel;
    QTimer* m_updateTimer;
    AwaitedReply* m_nameTransfer;
    AwaitedReply* m_descriptions;
};
