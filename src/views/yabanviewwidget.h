#pragma once

#include "device/statusgroup.h"
#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QStringList>

class AwaitedReply;
class BoolButtonDelegate;
class QTabWidget;
class QTableView;
class StatusGroupModel;

// Page "LINKS": the soft straps (group 14) with their states and a button per row that switches a
// strap to the opposite state after the operation code; the table is uploaded again after a switch.
class YaBanViewWidget : public DevicePage
{
    Q_OBJECT

public:
    explicit YaBanViewWidget(QWidget* parent = nullptr);

    // While set, the next values reply lays the table's columns out anew; set on every change of
    // the link.
    bool layoutPending = true;

    void setLinkState(LinkState state) override;

    StatusGroupModel* model() const { return m_model; }
    QTableView* table() const
    {
        m_tabWidget.get();
        return m_table;
    }

signals:
    void uploadYaBanRequested();
    void saveYaBanRequested();

public slots:
    void onUploadYaBan();
    void onSaveYaBan();
    void onYaBanNameReady(const QStringList& indexes, const QStringList& values);
    void onYaBanValueReady(const QStringList& indexes, const QStringList& values);
    void onYaBanToggleReady(uchar id, bool success);
    void onToggleClicked(const QModelIndex& index);
    void clearAllTable();

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* buildTabs();

    // The tab with the table and buttons, made when the page is first shown or the table asked for.
    mutable Deferred<QTabWidget> m_tabWidget { [this] { return buildTabs(); } };
    QTableView* m_table = nullptr;
    StatusGroupModel* m_model;
    BoolButtonDelegate* m_buttonDelegate;
    StatusGroup m_nameGroup;
    AwaitedReply* m_toggle;
    AwaitedReply* m_read; // the names and values of an upload
};
