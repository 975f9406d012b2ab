/*
 * Builds the connection form, fills it from the settings store and runs one connection attempt at
 * a time. Edits of the address or port and a change of link type lead to validateInput, which
 * decides whether Connect is enabled. A click goes through onConnectButtonClicked, which saves the
 * choice, refuses an empty address and emits startConnecting; the panel's own slot on that signal
 * starts the timeout and the countdown. An attempt ends in restoreState, reached from onConnected,
 * from onTimeout or by a direct call. These steps share m_connecting: while it is set, the button
 * stays disabled and a further request is dropped.
 */
#include "widgets/connectionwidget.h"

#include "app/settingsmanager.h"
#include "link/ipv4text.h"
#include "protocol/iec103constants.h"
#include "protocol/replywait.h"
#include "widgets/autoclosedialog.h"
#include "widgets/loadinglabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// The device has as long to answer as any request; the countdown shows it in seconds of use.
const int kConnectTimeoutMs = ReplyWait::ReplyMs;
// Whole seconds by integer division: 15000 ms gives 15, and a remainder below one second would be
// dropped.
const int kCountdownSeconds = kConnectTimeoutMs / 1000;

// A port given by its path ("/dev/pts/3", "\\.\COM12") rather than by a listed name.
bool isDevicePath(const QString& port)
{
    return port.startsWith(QLatin1Char('/')) || port.startsWith(QLatin1String("\\\\.\\"));
}

} // namespace

// m_cpuSpin takes m_advancedBox as its parent, and members are initialized in the order the header
// declares them, so the box must stay declared before the spin box.
ConnectionWidget::ConnectionWidget(QWidget* parent, bool upgradeMode)
    : QWidget(parent)
    , m_upgradeMode(upgradeMode)
    , m_ethernetButton(new QRadioButton(tr("Ethernet"), this))
    , m_serialButton(new QRadioButton(tr("Serial Port"), this))
    , m_ipEdit(new QLineEdit(this))
    , m_findButton(new QPushButton(QIcon(QStringLiteral(":/icon/find.png")), tr("Find"), this))
    , m_portCombo(new QComboBox(this))
    , m_refreshButton(new QPushButton(QIcon(QStringLiteral(":/icon/refresh.png")), tr("Refresh"), this))
    , m_baudCombo(new QComboBox(this))
    , m_connectButton(new QPushButton(QIcon(QStringLiteral(":/icon/connect.png")), tr("Connect"), this))
    , m_advancedToggle(new QToolButton(this))
    , m_advancedBox(new QGroupBox(tr("Advanced Settings"), this))
    , m_cpuSpin(new QSpinBox(m_advancedBox))
    , m_loadingLabel(new LoadingLabel(this))
    , m_timeoutTimer(new QTimer(this))
    , m_countdownTimer(new QTimer(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/connection.png")));
    setWindowTitle(tr("New Connection"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ethernetButton->setIcon(QIcon(QStringLiteral(":/icon/ethernet.png")));
    m_serialButton->setIcon(QIcon(QStringLiteral(":/icon/USB.png")));
    m_ethernetButton->setObjectName(QStringLiteral("ethernetButton"));
    m_serialButton->setObjectName(QStringLiteral("serialButton"));
    m_ipEdit->setObjectName(QStringLiteral("ipEdit"));
    m_findButton->setObjectName(QStringLiteral("findButton"));
    m_portCombo->setObjectName(QStringLiteral("portCombo"));
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_baudCombo->setObjectName(QStringLiteral("baudCombo"));
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    m_advancedToggle->setObjectName(QStringLiteral("advancedToggle"));
    m_advancedBox->setObjectName(QStringLiteral("advancedBox"));
    m_cpuSpin->setObjectName(QStringLiteral("cpuSpin"));

    m_ipEdit->setPlaceholderText(tr("Enter IP address"));
    m_baudCombo->addItems({ QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400") });
    // This rate stands whenever the settings hold none of the three listed ones, since
    // loadSettings then leaves the selection alone.
    m_baudCombo->setCurrentText(QStringLiteral("19200"));
    m_portCombo->setMinimumContentsLength(12);
    // A port the system does not list (a pseudo-terminal, a converter without a udev entry) is typed
    // in as its device path; a typed text is used as it stands and never added to the list.
    m_portCombo->setEditable(true);
    m_portCombo->setInsertPolicy(QComboBox::NoInsert);
    m_portCombo->lineEdit()->setPlaceholderText(tr("Port or device path"));
    // Inside a dialog the first auto-default button would become its default, and Return in the
    // address field (which the field passes on) would click Find or Refresh after Connect.
    m_findButton->setAutoDefault(false);
    m_refreshButton->setAutoDefault(false);

    auto* methodBox = new QGroupBox(tr("Connection Method"), this);
    // Adding a widget to this grid makes it a child of methodBox. Both radio buttons therefore
    // share one parent, which is what makes them exclude each other.
    auto* grid = new QGridLayout(methodBox);
    grid->addWidget(m_ethernetButton, 0, 0);
    grid->addWidget(m_ipEdit, 0, 1);
    grid->addWidget(m_findButton, 0, 2);
    grid->addWidget(m_serialButton, 1, 0);
    grid->addWidget(m_portCombo, 1, 1);
    grid->addWidget(m_refreshButton, 1, 2);
    grid->addWidget(new QLabel(tr("Baud Rate:"), methodBox), 2, 0);
    grid->addWidget(m_baudCombo, 2, 1, 1, 2);
    // The label and the combo exist in upgrade mode alone and stay null otherwise, so every use of
    // them has to sit behind m_upgradeMode.
    if (m_upgradeMode) {
        m_cpuLabel = new QLabel(tr("CPU:"), methodBox);
        m_cpuCombo = new QComboBox(methodBox);
        m_cpuCombo->setObjectName(QStringLiteral("cpuCombo"));
        // The CPU value travels as item data, which onConnectButtonClicked reads back, so the
        // translated text plays no part in it.
        m_cpuCombo->addItem(tr("Main CPU"), int(iec103::firmware::MainCpu));
        m_cpuCombo->addItem(tr("Panel CPU"), int(iec103::firmware::PanelCpu));
        m_cpuCombo->setCurrentIndex(0);
        grid->addWidget(m_cpuLabel, 3, 0);
        grid->addWidget(m_cpuCombo, 3, 1, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    // Long translations of the link names never get cut off: the first column keeps its full width.
    for (int row = 0; row < grid->rowCount(); ++row) {
        // A cell without an item gives null and an item may hold no widget, so both are tested
        // before the size policy is touched.
        if (QLayoutItem* item = grid->itemAtPosition(row, 0); item && item->widget())
            item->widget()->setSizePolicy(QSizePolicy::Minimum, item->widget()->sizePolicy().verticalPolicy());
    }

    // The CPU number is neither saved nor loaded with the other choices, so each new panel starts
    // at 1.
    m_cpuSpin->setRange(1, 255);
    m_cpuSpin->setValue(1);
    auto* advancedRow = new QHBoxLayout(m_advancedBox);
    advancedRow->addWidget(new QLabel(tr("CPU Number:"), m_advancedBox));
    advancedRow->addWidget(m_cpuSpin);
    advancedRow->addStretch();
    // Hidden to match the toggle, which starts unchecked with its arrow to the right;
    // onAdvancedToggled then changes box and arrow together.
    m_advancedBox->hide();

    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setArrowType(Qt::RightArrow);
    // The arrow alone does not tell what it opens: its label stands beside it.
    m_advancedToggle->setText(m_advancedBox->title());
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advancedToggle->setAutoRaise(true);
    m_advancedToggle->setToolTip(tr("Show/Hide Advanced Settings"));

    m_loadingLabel->stop();

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_advancedToggle);
    bottomRow->addStretch();
    bottomRow->addWidget(m_loadingLabel);
    bottomRow->addStretch();
    bottomRow->addWidget(m_connectButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methodBox);
    layout->addLayout(bottomRow);
    layout->addWidget(m_advancedBox);
    // With the toggle hidden the advanced box cannot be opened here; the CPU combo supplies the
    // number instead of the spin box.
    if (m_upgradeMode) {
        layout->setContentsMargins(0, 0, 0, 0);
        m_findButton->hide();
        m_advancedToggle->hide();
    }

    m_timeoutTimer->setSingleShot(true);
    // A link the device made in time is taken first, however late this thread gets to it.
    connect(m_timeoutTimer, &QTimer::timeout, this, [this] {
        // m_connecting is tested when the callback runs, not when the timer fires: if onConnected
        // came in between, the flag is already down and no timeout is reported.
        ReplyWait::afterReceived(this, [this] {
            if (m_connecting)
                onTimeout();
        });
    });
    connect(m_countdownTimer, &QTimer::timeout, this, &ConnectionWidget::onCountdownTick);

    // One button is enough to watch: the two exclude each other, so choosing either one toggles
    // this one.
    connect(m_ethernetButton, &QRadioButton::toggled, this, &ConnectionWidget::onConnectionTypeChanged);
    connect(m_findButton, &QPushButton::clicked, this, &ConnectionWidget::onFindDevices);
    connect(m_refreshButton, &QPushButton::clicked, this, &ConnectionWidget::onRefreshSerialPorts);
    connect(m_connectButton, &QPushButton::clicked, this, &ConnectionWidget::onConnectButtonClicked);
    connect(m_ipEdit, &QLineEdit::textChanged, this, &ConnectionWidget::onIpTextChanged);
    // click() does nothing on a disabled button, so Return in the address field cannot get past
    // validateInput.
    connect(m_ipEdit, &QLineEdit::returnPressed, m_connectButton, &QPushButton::click);
    connect(m_portCombo, &QComboBox::currentTextChanged, this, &ConnectionWidget::validateInput);
    connect(m_advancedToggle, &QToolButton::toggled, this, &ConnectionWidget::onAdvancedToggled);
    // Made before any receiver outside the panel connects, so the connecting state is entered first.
    connect(this, &ConnectionWidget::startConnecting, this, &ConnectionWidget::onStartConnecting);

    loadSettings();
    m_connectButton->setFocus();
}

void ConnectionWidget::loadSettings()
{
    SettingsManager* settings = SettingsManager::instance();
    const bool ethernet = settings->value(SettingKey::ConnectionType).toBool();
    const QString lastIp = settings->value(SettingKey::LastIp).toString();
    const QString lastPort = settings->value(SettingKey::LastSerialPort).toString();
    (ethernet ? m_ethernetButton : m_serialButton)->setChecked(true);
    m_ipEdit->setText(lastIp);
    refillPorts();
    // A saved name is selected only if it is listed now. If "COM7" is gone, the selection made by
    // refillPorts stays; a saved "/dev/pts/3" is put back as text.
    const int portIndex = m_portCombo->findText(lastPort, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (portIndex >= 0)
        m_portCombo->setCurrentIndex(portIndex);
    else if (isDevicePath(lastPort)) // typed last time; a listed port that is gone is not kept
        m_portCombo->setEditText(lastPort);
    const QString lastBaud = settings->value(SettingKey::LastBaudRate).toString();
    const int baudIndex = m_baudCombo->findText(lastBaud, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (baudIndex >= 0)
        m_baudCombo->setCurrentIndex(baudIndex);
    // Called directly because toggled is emitted only on a change: the Ethernet button starts
    // unchecked, so with a saved serial choice it never fires and the fields would keep their
    // initial enabled state.
    onConnectionTypeChanged();
    validateInput();
}

void ConnectionWidget::refillPorts()
{
    // The user's pick survives the refill while its port is still listed; a typed path survives
    // as typed.
    const QString current = m_portCombo->currentText();
    // Worked out before clear(), after which no text would be found in the list. A listed "COM3"
    // gives false and is dropped if its port has vanished; an unlisted "/dev/pts/3" gives true and
    // is written back below.
    const bool typed
        = !current.isEmpty() && m_portCombo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
    m_portCombo->clear();
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        m_portCombo->addItem(info.portName());
    const int index = m_portCombo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_portCombo->setCurrentIndex(index);
    else if (typed)
        m_portCombo->setEditText(current);
}

// Runs as the panel's own receiver of startConnecting. Both timers start here, and restoreState is
// what undoes everything set in this method.
void ConnectionWidget::onStartConnecting()
{
    m_loadingLabel->start(kConnectTimeoutMs);
    m_timeoutTimer->start(ReplyWait::ms(kConnectTimeoutMs));
    // From here on validateInput leaves the button alone, so editing the address during an attempt
    // cannot enable Connect again.
    m_connecting = true;
    m_countdown = kCountdownSeconds;
    m_connectButton->setEnabled(false);
    m_connectButton->setText(tr("Connecting (%1s)").arg(m_countdown));
    m_countdownTimer->start(ReplyWait::ms(1000));
    qDebug() << "Start connecting";
}

// With a count of 15, the label shows 15 at the start and 1 after the fourteenth tick. The
// fifteenth reaches 0 and only stops this timer, so the label keeps showing 1 until restoreState
// resets it.
void ConnectionWidget::onCountdownTick()
{
    --m_countdown;
    if (m_countdown > 0) {
        m_connectButton->setText(tr("Connecting (%1s)").arg(m_countdown));
        return;
    }
    // The timeout timer, started together with this one, ends the attempt.
    m_countdownTimer->stop();
}

// Ends the attempt silently, with the same clean-up as a timeout but no message box.
void ConnectionWidget::onConnected()
{
    restoreState();
    m_timeoutTimer->stop();
}

void ConnectionWidget::onTimeout()
{
    // Comes before the box because exec() does not return until the box is closed; the panel would
    // otherwise still count as connecting behind it.
    restoreState();
    // A panel that is no longer on screen gets its state back but raises no box.
    if (!isVisible())
        return;
    const QString text = m_ethernetButton->isChecked()
        ? tr("No response received, please check the connection.")
        : tr("No response received. Please verify the connection and ensure the baud rate is correct.");
    AutoCloseDialog message(
        tr("Connection Timeout"), text, QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
    message.exec();
}

void ConnectionWidget::restoreState()
{
    m_loadingLabel->stop();
    m_timeoutTimer->stop();
    m_countdownTimer->stop();
    // Must be cleared before validateInput, which would otherwise skip the button and leave it
    // disabled after the attempt.
    m_connecting = false;
    m_connectButton->setText(tr("Connect"));
    validateInput();
}

// Fills in the address and remembers it but starts nothing; onConnectToIp is the variant that goes
// on to connect.
void ConnectionWidget::onPeerAddrReady(QString peerAddr)
{
    m_ethernetButton->setChecked(true);
    m_ipEdit->setText(Ipv4Text::withoutMappedPrefix(peerAddr));
    // Read back from the field rather than from the argument, because onIpTextChanged may have
    // removed spaces from the text.
    SettingsManager::instance()->setValue(SettingKey::LastIp, m_ipEdit->text());
}

void ConnectionWidget::onConnectToIp(QString ip)
{
    m_ethernetButton->setChecked(true);
    m_ipEdit->setText(Ipv4Text::withoutMappedPrefix(ip));
    SettingsManager::instance()->setValue(SettingKey::LastIp, m_ipEdit->text());
    // Calls the slot itself rather than clicking the button, so the button's enabled state does
    // not apply and the slot's own checks have to hold.
    onConnectButtonClicked();
}

void ConnectionWidget::onRefreshSerialPorts()
{
    refillPorts();
    validateInput();
}

// Takes the larger value for each dimension separately: a layout that needs 520 x 120 gives 520 x
// 150.
QSize ConnectionWidget::minimumSizeHint() const
{
    // 400 x 150 is what the panel starts from; at a large font its rows need more, and a fixed
    // minimum below that would let the window lay them over each other.
    return QWidget::minimumSizeHint().expandedTo(QSize(400, 150));
}

// Only enables and disables: the fields of the link not chosen keep their contents, so switching
// back brings the earlier entry into use again.
void ConnectionWidget::onConnectionTypeChanged()
{
    const bool ethernet = m_ethernetButton->isChecked();
    m_ipEdit->setEnabled(ethernet);
    m_findButton->setEnabled(ethernet);
    m_portCombo->setEnabled(!ethernet);
    m_refreshButton->setEnabled(!ethernet);
    m_baudCombo->setEnabled(!ethernet);
    if (m_upgradeMode) {
        m_cpuLabel->show();
        m_cpuCombo->show();
    }
    // The Connect button now depends on the other link's field, so it is judged anew.
    validateInput();
}

void ConnectionWidget::onFindDevices()
{
    emit startFinding(m_cpuSpin->value());
}

void ConnectionWidget::onConnectButtonClicked()
{
    // The disabled button already stops clicks during an attempt, but onConnectToIp gets here
    // without it.
    if (m_connecting)
        return;

    const bool usingNetwork = m_ethernetButton->isChecked();
    // Leading zeros are read as decimal, never as octal: "198.051.100.010" is 198.51.100.10.
    const QString ip = Ipv4Text::normalized(m_ipEdit->text());
    // The field shows the address that will really be used. When normalizing gives nothing, the
    // typed text stays so that the user can correct it.
    if (usingNetwork && !ip.isEmpty() && ip != m_ipEdit->text())
        m_ipEdit->setText(ip);

    // Saved before the address is checked, so a refused entry is remembered too. The values of
    // both links are stored, whichever one is in use.
    SettingsManager* settings = SettingsManager::instance();
    settings->setValue(SettingKey::ConnectionType, usingNetwork);
    settings->setValue(SettingKey::LastIp, m_ipEdit->text());
    settings->setValue(SettingKey::LastSerialPort, m_portCombo->currentText());
    settings->setValue(SettingKey::LastBaudRate, m_baudCombo->currentText());

    // An address that is not a valid IPv4 one (it can arrive through onConnectToIp) is refused
    // like an empty one rather than handed to the link.
    const QString addr = usingNetwork ? ip : m_portCombo->currentText();
    if (addr.isEmpty()) {
        const QString text = usingNetwork ? tr("Please enter an IP address or use the Find button.")
                                          : tr("Please select a serial port.");
        AutoCloseDialog message(
            tr("Connection Failed"), text, QIcon(QStringLiteral(":/icon/warning.png")), 10, QString(), QString(), this);
        message.exec();
        return;
    }

    if (usingNetwork)
        qDebug() << "Connecting via network to IP:" << addr << "Port:" << iec103::port::Beacon;
    else
        qDebug() << "Connecting via serial port:" << addr;

    const int cpu = m_upgradeMode ? m_cpuCombo->currentData().toInt() : m_cpuSpin->value();
    // The combo is not editable and holds only the three numeric texts, so the conversion cannot
    // fail. The rate is passed for Ethernet as well; usingNetwork tells the receiver which link is
    // meant.
    const int baudRate = m_baudCombo->currentText().toInt(nullptr, 10);
    emit startConnecting(usingNetwork, addr, baudRate, cpu);
}

void ConnectionWidget::onIpTextChanged(QString text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    if (cleaned != text) {
        const int position = m_ipEdit->cursorPosition();
        // Blocked so that setText does not call this slot again; the previous blocking state is
        // put back afterwards.
        const bool blocked = m_ipEdit->blockSignals(true);
        m_ipEdit->setText(cleaned);
        m_ipEdit->setCursorPosition(qMin(cleaned.size(), position + cleaned.size() - text.size()));
        m_ipEdit->blockSignals(blocked);
    }
    validateInput();
}

void ConnectionWidget::validateInput()
{
    if (m_ethernetButton->isChecked()) {
        const QString text = m_ipEdit->text();
        const bool valid = Ipv4Text::isValid(text);
        // An empty field is not coloured, since nothing wrong has been typed yet. The colour keeps
        // following the text during an attempt, unlike the button.
        m_ipEdit->setStyleSheet(!text.isEmpty() && !valid ? QStringLiteral("background-color: #ffcccc;") : QString());
        if (!m_connecting)
            m_connectButton->setEnabled(valid);
    } else if (!m_connecting) {
        // Any text will do for a serial port, because a device path that is not listed may be
        // typed in.
        m_connectButton->setEnabled(!m_portCombo->currentText().isEmpty());
    }
}

void ConnectionWidget::onAdvancedToggled(bool checked)
{
    m_advancedBox->setVisible(checked);
    m_advancedToggle->setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
    // The panel takes its new size first; the signal then lets the window around it follow.
    adjustSize();
    emit adjustSizeRequest();
}
