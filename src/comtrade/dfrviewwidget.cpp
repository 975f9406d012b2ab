#include "comtrade/dfrviewwidget.h"

#include "app/settingsmanager.h"
#include "comtrade/comtrademodel.h"
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/viewerrecording.h"
#include "widgets/autoclosedialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
const QString kWaveDirKey = QStringLiteral("DFR/WaveDir");
}

DFRViewWidget::DFRViewWidget(QWidget* parent)
    : DevicePage(parent)
    , m_tabWidget(new QTabWidget(this))
{
    m_uploadTimer.setSingleShot(true);
    connect(&m_uploadTimer, &QTimer::timeout, this, &DFRViewWidget::onUploadTimedOut);
    // An uploaded recording opens in the tab that is current when its files have been written.
    connect(this, &DFRViewWidget::recordingSaved, this, &DFRViewWidget::openRecording);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabWidget);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setMovable(true);

    auto* corner = new QWidget(m_tabWidget);
    auto* cornerLayout = new QHBoxLayout(corner);
    // The corner is no taller than the tab bar: the button keeps its padding at the sides only.
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    cornerLayout->setSpacing(2);
    cornerLayout->addStretch();
    auto* newTab = new QToolButton(corner);
    newTab->setObjectName(QStringLiteral("newTabButton"));
    newTab->setText(QStringLiteral("+"));
    newTab->setToolTip(tr("New Tab"));
    newTab->setCursor(Qt::PointingHandCursor);
    newTab->setAutoRaise(true);
    newTab->setStyleSheet(
        QStringLiteral("QToolButton { font-weight: bold; padding: 0px 4px; margin-left: 4px; border: 1px solid #ccc;"
                       " border-radius: 2px; background: #f2f2f2; } QToolButton:hover { background: #e0e0e0; }"));
    cornerLayout->addWidget(newTab, 0, Qt::AlignTop);
    m_tabWidget->setCornerWidget(corner, Qt::TopRightCorner);

    connect(newTab, &QToolButton::clicked, this, &DFRViewWidget::addNewTab);
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, &DFRViewWidget::onTabCloseRequested);
    addNewTab();
}

void DFRViewWidget::addNewTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* toolbar = new QToolBar(page);
    QAction* open = toolbar->addAction(QIcon(QStringLiteral(":/icon/open.png")), tr("Open"));
    open->setObjectName(QStringLiteral("openAction"));
    QAction* upload = toolbar->addAction(QIcon(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    upload->setObjectName(QStringLiteral("uploadAction"));
    connect(open, &QAction::triggered, this, &DFRViewWidget::onOpen);
    connect(upload, &QAction::triggered, this, &DFRViewWidget::onUpload);
    layout->addWidget(toolbar);
    auto* hint = new QLabel(tr("Please open the recording or upload the recording."), page);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint, 1);
    m_tabWidget->setCurrentIndex(m_tabWidget->addTab(page, tr("Tab")));
}

void DFRViewWidget::onTabCloseRequested(int index)
{
    QWidget* page = m_tabWidget->widget(index);
    if (!page)
        return;
    m_tabWidget->removeTab(index);
    page->deleteLater();
    if (m_tabWidget->count() == 0)
        addNewTab();
}

void DFRViewWidget::onOpen()
{
    const QString defaultFolder
        = QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("FaultRecord/WaveFiles"));
    const QString folder = SettingsManager::instance()->value(kWaveDirKey, defaultFolder).toString();
    const QString file = QFileDialog::getOpenFileName(this, tr("DFR"), folder, tr("cfg file (*.cfg)"));
    if (file.isEmpty())
        return;
    openRecording(file);
    SettingsManager::instance()->setValue(kWaveDirKey, QFileInfo(file).absolutePath());
}

bool DFRViewWidget::openRecording(const QString& cfgPath)
{
    // REC.CFG is read with REC.dat and REC.hdr.
    ComtradeReader reader;
    if (!reader.parse(cfgPath, ComtradeReader::siblingPath(cfgPath, QStringLiteral("dat")),
            ComtradeReader::siblingPath(cfgPath, QStringLiteral("hdr")))) {
        qWarning() << "Failed to load COMTRADE data." << cfgPath << reader.errorString();
        QString text = tr("Failed to load COMTRADE data.");
        if (!reader.errorString().isEmpty())
            text += QLatin1Char('\n') + reader.errorString();
        AutoCloseDialog box(tr("Error"), text, QIcon(QStringLiteral(":/icon/failure.png")), 10);
        box.exec();
        return false;
    }
    if (!reader.warningString().isEmpty())
        qWarning() << cfgPath << reader.warningString();
    const ViewerRecording recording = ViewerRecording::fromRecording(reader.config(), reader.samples());

    auto* viewer = new ComtradePlotWidget;
    // The model lives as long as its viewer.
    auto* model = new ComtradeModel(viewer);
    model->setChannels(recording.channels);
    viewer->setModel(model, recording.channelNames, reader.config().comtradeAlgorithm);
    viewer->setDcParameters(recording.dcParameters);
    viewer->setData(recording.keys, recording.rawValues, recording.scaledValues);
    viewer->setFilePath(cfgPath);
    viewer->setStartTime(reader.config().datetime);

    const int index = m_tabWidget->currentIndex();
    replaceTab(m_tabWidget, index, viewer, QFileInfo(cfgPath).fileName());
    m_tabWidget->setTabToolTip(index, cfgPath);
    m_tabWidget->setTabIcon(index, QIcon(QStringLiteral(":/icon/comtrade.png")));
    return true;
}

void DFRViewWidget::replaceTab(QTabWidget* tabs, int index, QWidget* page, const QString& label)
{
    if (!tabs || !page || index < 0 || index >= tabs->count())
        return;
    QWidget* old = tabs->widget(index);
    tabs->removeTab(index);
    if (old)
        old->deleteLater();
    tabs->insertTab(index, page, label);
    tabs->setCurrentIndex(index);
}
