#pragma once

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

    const QVector<QPushButton*>& buttons() const { return m_buttons; }

    static constexpr int kRelayRows = 10;

public slots:
    void onBOControlReady(bool success);
    void onOutputButtonClicked(int row, int column);

protected:
    void connectDispatcher(IEC103MessageDispatcher* dispatcher) override;

private:
    QWidget* createTestPage();

    QTabWidget* m_tabWidget;
    QVector<QPushButton*> m_buttons;
    AwaitedReply* m_control;
};
