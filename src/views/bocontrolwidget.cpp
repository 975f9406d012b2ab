/*
 * Lets the user test the device's binary outputs with a fixed grid of buttons, two per relay. The
 * buttons are built once with numbered labels and later renamed or hidden from G_relayList when
 * the link reports Configured. Their position in m_buttons, row * 2 + column, ties together grid
 * cell, relay name and request. A click starts one wait in m_control, and only the reply to that
 * wait shows an outcome.
 */
#include "views/bocontrolwidget.h"

#include "device/devicetemplate.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Must differ from AwaitedReply::None, which is 0 and means that nothing is awaited.
constexpr int ControlStep = 1;

// A device name shown on a button: "&" would otherwise be taken as a mnemonic.
QString buttonText(const QString& name)
{
    // replace works in place, hence the copy. "A&B" becomes "A&&B", which the button draws as
    // "A&B".
    QString text = name;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

BOControlWidget::BOControlWidget(QWidget* parent)
    : DevicePage(parent)
    , m_control(new AwaitedReply(this))
{
    new QVBoxLayout(this);
    // Without an answer the output may still have operated, so the text asks for a look at it
    // rather than for a retry.
    connect(m_control, &AwaitedReply::expired, this, [this](int, const QString& what, int seconds) {
        showNoAnswer(what, seconds, tr("The device may have run the test: check the output before trying again."));
    });
}

QTabWidget* BOControlWidget::buildTabs()
{
    auto* tabs = new QTabWidget(this);
    layout()->addWidget(tabs);
    tabs->addTab(createTestPage(), QIcon(QStringLiteral(":/icon/kaichu-chuandong.png")), tr("BO TEST"));
    // Needed when showEvent triggers the build: the page is visible by then, and Qt leaves
    // children added later hidden.
    if (isVisible())
        tabs->show();
    return tabs;
}

void BOControlWidget::showEvent(QShowEvent* event)
{
    m_tabWidget.get();
    DevicePage::showEvent(event);
}

QWidget* BOControlWidget::createTestPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* grid = new QWidget(page);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(10);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The number of buttons does not depend on the template; updateButtons hides those without a
    // relay name, and relays beyond the tenth get no button.
    for (int i = 0; i < 2 * kRelayRows; ++i) {
        auto* button = new QPushButton(
            QIcon(QStringLiteral(":/icon/switch.png")), QStringLiteral("%1 %2").arg(tr("BO")).arg(i + 1), grid);
        button->setObjectName(QStringLiteral("boButton%1").arg(i + 1));
        button->setIconSize(QSize(26, 26));
        button->setMinimumSize(160, 40);
        // The order of appending matters: updateButtons and onOutputButtonClicked compute
        // positions in this list.
        m_buttons.append(button);
        const int r = i / 2;
        const int c = i % 2;
        gridLayout->addWidget(button, r, c);
        // Row and column are captured by value, so each button keeps its own pair: button 6 (i =
        // 5) reports row 2, column 1.
        connect(button, &QPushButton::clicked, this, [this, r, c] { onOutputButtonClicked(r, c); });
    }
    row->addStretch();
    row->addWidget(grid);
    row->addStretch();
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    return page;
}

void BOControlWidget::connectDispatcher(IEC103MessageDispatcher* d)
{
    m_control->reset();
    connect(
        d, &IEC103MessageDispatcher::boControlReady, this, &BOControlWidget::onBOControlReady, Qt::UniqueConnection);
}

void BOControlWidget::setLinkState(LinkState state)
{
    // Only these two states touch the flag and the wait; Configured relabels the buttons and
    // leaves both alone.
    if (state == LinkState::Connected || state == LinkState::Disconnected)
        setConnected(state == LinkState::Connected);
    else if (state == LinkState::Configured)
        updateButtons();
}

void BOControlWidget::setConnected(bool isConnected)
{
    connected = isConnected;
    m_control->reset();
}

void BOControlWidget::updateButtons()
{
    // Builds the buttons if need be; before that m_buttons is empty and the loop would label
    // nothing.
    m_tabWidget.get();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons.at(i);
        // With 3 relays, buttons 0 to 5 take their names and 6 to 19 are hidden; button 5 shows
        // name2 of relay 2.
        if (i < 2 * G_relayList.size()) {
            const Relay& relay = G_relayList.at(i / 2);
            const QString name = i % 2 ? relay.name2 : relay.name1;
            button->setText(buttonText(name));
            // Also brings back a button that an earlier template had hidden.
            button->setVisible(!name.isEmpty());
        } else {
            button->hide();
        }
    }
}

void BOControlWidget::onOutputButtonClicked(int row, int column)
{
    if (!checkUser() || !checkConnected() || !dispatcher())
        return;
    // value returns null for a position outside the list, so the log line tests the pointer.
    const QPushButton* button = m_buttons.value(row * 2 + column);
    qDebug() << "BO" << (button ? button->text() : QString()) << "clicked.";
    m_control->expect(ControlStep, tr("the binary-output test"));
    // The request counts from 1: row 2, column 1 goes out as relay 3, command 2.
    sendRequest(dispatcher()->boControlRequest(uchar(row + 1), uchar(column + 1)), "the binary-output test");
    emit loading(tr("Running..."), ReplyWait::LoadingMs);
}

void BOControlWidget::onBOControlReady(bool success)
{
    // A reply nobody waits for, or one that comes after the wait expired, shows no outcome.
    if (!m_control->take(ControlStep))
        return;
    emit doneLoading();
    showOutcome(tr("BO TEST"), success, success ? tr("Operation Successful") : tr("Operation Failed"));
}
