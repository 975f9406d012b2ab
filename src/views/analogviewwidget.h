#pragma once

#include "views/pollingpage.h"
#include "widgets/deferred.h"

#include <QStringList>

class AnalogGroupModel;
class AwaitedReply;
class QTabWidget;
class QTableView;
class QTimer;

// Page "SAMP INFO": protection values with their angles, measured values and pulse counters. While
// connected and shown it asks every 3000 ms for the current tab's values, one poll at a time: no
// request goes out while the last one waits for its reply (for the common reply wait at most).
// Every reply refreshes its table, whoever asked for it; only an awaited one goes on to the next step
// of its poll (the angles after the protection values, the counters after a freeze).
class AnalogViewWidget : public PollingPage
{
    Q_OBJECT

public:
    enum Tab
    {
        ProtectTab,
        MeasureTab,
        PulseTab
    };

    explicit AnalogViewWidget(QWidget* parent = nullptr);

    void setProtectModel(AnalogGroupModel* model);
    void setMeasureModel(AnalogGroupModel* model);
    void setPulseModel(AnalogGroupModel* model);

    AnalogGroupModel* protectModel() const { return m_protectModel; }
    AnalogGroupModel* measureModel() const { return m_measureModel; }
    AnalogGroupModel* pulseModel() const { return m_pulseModel; }
    QTabWidget* tabWidget() const { return m_tabWidget; }
    // The page polls every 3000 ms (through ReplyWait's test scale).
    static constexpr int UpdateInterval = 3000;

signals:
    void saveProtRequested();
    void saveMeaRequested();
    void savePulsRequested();

public slots:
    void onUpdateData();
    void onProtectValueReady(const QStringList& indexes, const QStringList& values);
    void onProtectAngleReady(const QStringList& indexes, const QStringList& values);
    void onYaoCeValueReady(const QStringList& indexes, const QStringList& values);
    void onPulseFreezed();
    void onPulseValueReady(const QStringList& indexes, const QStringList& values);
    void onSaveProtect();
    void onSaveMeasure();
    void onSavePulse();
    void clearAllTable();

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void linkChanged(LinkState state) override;

private:
    QWidget* buildPage(Tab tab);
    static void keepColumnsWhole(QTableView* table);
    QTableView* table(Tab tab) const;
    void save(QTableView* table, const char* logText);
    // Sends a poll's request and awaits its reply as step; false when it did not go out.
    bool poll(int step, const QByteArray& request, const char* what);

    // Each tab's table and button, made when the tab is first the current one or its table is
    // asked for.
    QTableView* m_protectTable = nullptr;
    QTableView* m_measureTable = nullptr;
    QTableView* m_pulseTable = nullptr;
    mutable Deferred<QWidget> m_pages[3] = { Deferred<QWidget>([this] { return buildPage(ProtectTab); }),
        Deferred<QWidget>([this] { return buildPage(MeasureTab); }),
        Deferred<QWidget>([this] { return buildPage(PulseTab); }) };
    QTimer* m_updateTimer;
    QTabWidget* m_tabWidget;
    AnalogGroupModel* m_protectModel;
    AnalogGroupModel* m_measureModel;
    AnalogGroupModel* m_pulseModel;
    // The poll waiting for its reply.
    AwaitedReply* m_poll;
    // A pulse freeze went out and its acknowledgement has not come.
    bool m_freezeUnconfirmed = false;
};
