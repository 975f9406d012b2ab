#pragma once

#include "widgets/deferred.h"
#include "widgets/devicepage.h"

#include <QVector>

class AwaitedReply;
class QPushButton;
class QTabWidget;

// Page "BO TEST": two buttons per relay output of the template, ten rows. A click asks for the
// operation code and pulses the relay's first (left) or second (right) command on the device.
class BOControlWidget : public DevicePage
{
    Q_OBJECT

public:
    explicit BOControlWidget(QWidget* parent = nullptr);

    // Relabels the buttons from the relay names of the template; buttons without a name are hidden.
    void updateButtons();

    // Stores the flag; whatever the page waited for on the old link never comes.
    void setConnected(bool isConnected);
    // Follows the link; the buttons are relabelled once the device's configuration is loaded.
    void setLinkState(LinkState state) override;

    const QVector<QPushButton*>& buttons() const
    {
        m_tabWidget.get();
        return m_buttons;
    }

    static constexpr int kRelayRows = 10;

public slots:
    void onBOControlReady(bool success);
    void onOutputButtonClicked(int row, int column);

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* buildTabs();
    QWidget* createTestPage();

    // The tab with the output buttons, made when the page is first shown or the buttons asked for.
    mutable Deferred<QTabWidget> m_tabWidget { [this] { return buildTabs(); } };
    QVector<QPushButton*> m_buttons;
    AwaitedReply* m_control;
};
