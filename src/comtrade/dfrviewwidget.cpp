#include "comtrade/dfrviewwidget.h"

#include "app/settingsmanager.h"
#include "appgui/lazyiconengine.h"
#include "comtrade/viewerlibrary.h"
#include "widgets/autoclosedialog.h"
#include "widgets/edgeelidingdelegate.h"
#include "widgets/savefiledialog.h"
#include "widgets/screenfit.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtDebug>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The loading display's own limit; an open of a recorder-sized file takes seconds.
constexpr int kOpenTimeoutMs = 300000;
// Set on the viewers the page puts into its tabs.
const char* const viewerProperty = "recordingViewer";
}

DFRViewWidget::DFRViewWidget(QWidget* parent)
    : DevicePage(parent)
    , m_upload(createUpload())
    , m_tabWidget(new QTabWidget(this))
    , m_cancelOpen(new QAction(tr("Cancel"), this))
{
#ifdef __GLIBC__
    // Blocks of a MiB and more (a recording's columns, a plot's buffers, the lines of a view) are
    // mapped on their own, so that freeing one gives it back to the system at once, whichever thread
    // frees it and whenever. The allocator would otherwise raise this threshold as such blocks are
    // freed and keep later ones in its heap until the next trim: a closed recording's memory then
    // came back a few MiB short now and then.
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1;
    Q_UNUSED(mapped)
#endif
    m_cancelOpen->setObjectName(QStringLiteral("cancelOpenAction"));
    m_cancelOpen->setEnabled(false);
    connect(m_cancelOpen, &QAction::triggered, this, &DFRViewWidget::cancelOpens);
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
    m_firstTabWithoutTools = appendTab();
}

DFRViewWidget::~DFRViewWidget()
{
    // An open under way stops before the page's members go.
    const QList<Open> opens = m_opens;
    m_opens.clear();
    for (const Open& open : opens)
        delete open.open;
}

QTabWidget* DFRViewWidget::tabWidget() const
{
    completeFirstTab();
    return m_tabWidget;
}

void DFRViewWidget::showEvent(QShowEvent* event)
{
    completeFirstTab();
    DevicePage::showEvent(event);
}

void DFRViewWidget::completeFirstTab() const
{
    if (QWidget* page = std::exchange(m_firstTabWithoutTools, nullptr).data())
        const_cast<DFRViewWidget*>(this)->addTools(page);
}

void DFRViewWidget::addNewTab()
{
    completeFirstTab();
    addTools(appendTab());
}

QWidget* DFRViewWidget::appendTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* hint = new QLabel(tr("Please open the recording or upload the recording."), page);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint, 1);
    m_tabWidget->setCurrentIndex(m_tabWidget->addTab(page, tr("Tab")));
    return page;
}

void DFRViewWidget::addTools(QWidget* page)
{
    auto* toolbar = new QToolBar(page);
    QAction* open = toolbar->addAction(LazyIconEngine::fromFile(QStringLiteral(":/icon/open.png")), tr("Open"));
    open->setObjectName(QStringLiteral("openAction"));
    QAction* upload = toolbar->addAction(LazyIconEngine::fromFile(QStringLiteral(":/icon/upload.png")), tr("Upload"));
    upload->setObjectName(QStringLiteral("uploadAction"));
    connect(open, &QAction::triggered, this, &DFRViewWidget::onOpen);
    connect(upload, &QAction::triggered, this, &DFRViewWidget::onUpload);
    qobject_cast<QBoxLayout*>(page->layout())->insertWidget(0, toolbar);
    if (page->isVisible())
        toolbar->show();
}

void DFRViewWidget::onTabCloseRequested(int index)
{
    QWidget* page = m_tabWidget->widget(index);
    if (!page)
        return;
    m_tabWidget->removeTab(index);
    // The page's memory goes back to the system once the page is gone.
    connect(page, &QObject::destroyed, this, &DFRViewWidget::releaseFreedMemory);
    page->deleteLater();
    if (m_tabWidget->count() == 0)
        addTools(appendTab());
}

namespace {
// A recording's name ends in the date and time of its record: the list's name column widens to the
// longest name of the folder shown, and the dialog with it (beyond the screen the list scrolls
// sideways), so that none is cut in the middle; each name is its own tool tip. The other columns are
// as wide as their titles and cells.
void showWholeNames(QFileDialog* dialog)
{
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!model || !list)
        return;
    // Beyond the screen the list scrolls: a size or date at its edge is elided, never cut.
    list->setItemDelegate(new EdgeElidingDelegate(list));
    const auto widen = [dialog, list] {
        QHeaderView* header = list->header();
        for (int i = 0; i < header->count(); ++i) {
            const int needs
                = qMax(header->sectionSizeHint(i), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(i));
            if (!header->isSectionHidden(i) && header->sectionSize(i) < needs)
                header->resizeSection(i, needs);
        }
        // The dialog widens with the list, as far as the screen has room.
        const int missing = header->length() - list->viewport()->width();
        if (missing > 0 && dialog->isVisible())
            dialog->resize(qMin(dialog->width() + missing, ScreenFit::room(dialog).width()), dialog->height());
    };
    widen();
    QObject::connect(model, &QFileSystemModel::directoryLoaded, list, widen);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, widen);
    QObject::connect(list, &QAbstractItemView::entered, list, [list](const QModelIndex& index) {
        list->setToolTip(index.column() == 0 ? index.data().toString() : QString());
    });
    list->setMouseTracking(true);
}
} // namespace

void DFRViewWidget::onOpen()
{
    const QString folder = SettingsManager::instance()->value(SettingKey::WaveFolder).toString();
    // The single-file form is listed too, so that choosing one says why it is not read.
    SaveFileDialog dialog(this, tr("DFR"), folder, tr("COMTRADE file (*.cfg *.cff)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    showWholeNames(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    openRecording(file);
    SettingsManager::instance()->setValue(SettingKey::WaveFolder, QFileInfo(file).absolutePath());
}

void DFRViewWidget::openRecording(const QString& cfgPath)
{
    QString error;
    RecordingViewerBackend* viewers = ViewerLibrary::backend(&error);
    if (!viewers) {
        AutoCloseDialog box(
            tr("Error"), error, QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), window());
        box.exec();
        emit recordingOpened(cfgPath, false);
        return;
    }
    completeFirstTab();
    QPointer<QWidget> tab = m_tabWidget->currentWidget();
    // A newer open for the same tab replaces one still under way.
    for (int i = 0; i < m_opens.size(); ++i) {
        if (m_opens.at(i).tab == tab) {
            finishOpen(i);
            break;
        }
    }
    QObject* open = viewers->openRecording(cfgPath, this, this);
    m_opens << Open { open, cfgPath, tab };
    setCursor(Qt::BusyCursor);
    emit progressLoading(tr("Opening the recording..."), kOpenTimeoutMs);
    m_cancelOpen->setEnabled(true);
}

int DFRViewWidget::openIndex(QObject* open) const
{
    for (int i = 0; i < m_opens.size(); ++i) {
        if (m_opens.at(i).open == open)
            return i;
    }
    return -1;
}

void DFRViewWidget::openProgress(QObject* open, int percent)
{
    // The display reaches 100 when the viewer stands; 100 would close it early.
    if (openIndex(open) >= 0)
        emit progressChange(qMin(percent, 99));
}

bool DFRViewWidget::openWanted(QObject* open)
{
    const int index = openIndex(open);
    if (index < 0)
        return false;
    const Open pending = m_opens.at(index);
    // The tab it was opened for was closed meanwhile: the recording goes with it.
    if (pending.tab && m_tabWidget->indexOf(pending.tab) >= 0)
        return true;
    finishOpen(index);
    emit recordingOpened(pending.cfgPath, false);
    releaseFreedMemory();
    return false;
}

void DFRViewWidget::openFailed(QObject* open, const QString& error)
{
    const int index = openIndex(open);
    if (index < 0)
        return;
    const QString cfgPath = m_opens.at(index).cfgPath;
    finishOpen(index);
    qWarning() << "Failed to load COMTRADE data." << cfgPath << error;
    // The box names the file and stands over the window.
    QString text = tr("Failed to load COMTRADE data.") + QLatin1Char('\n') + QDir::toNativeSeparators(cfgPath);
    if (!error.isEmpty())
        text += QLatin1Char('\n') + error;
    AutoCloseDialog box(
        tr("Error"), text, QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), window());
    box.exec();
    emit recordingOpened(cfgPath, false);
}

void DFRViewWidget::openReady(QObject* open, QWidget* viewer)
{
    const int index = openIndex(open);
    if (index < 0) {
        delete viewer;
        return;
    }
    const Open pending = m_opens.at(index);
    const int tab = m_tabWidget->indexOf(pending.tab);
    viewer->setProperty(viewerProperty, true);
    replaceTab(m_tabWidget, tab, viewer, QFileInfo(pending.cfgPath).fileName());
    m_tabWidget->setTabToolTip(tab, pending.cfgPath);
    m_tabWidget->setTabIcon(tab, QIcon(QStringLiteral(":/icon/comtrade.png")));
    finishOpen(index);
    emit recordingOpened(pending.cfgPath, true);
}

void DFRViewWidget::cancelOpens()
{
    while (!m_opens.isEmpty()) {
        const QString cfgPath = m_opens.constFirst().cfgPath;
        qInfo() << "Open cancelled:" << cfgPath;
        finishOpen(0);
        emit recordingOpened(cfgPath, false);
    }
}

void DFRViewWidget::finishOpen(int index)
{
    QObject* open = m_opens.takeAt(index).open;
    // The open stops without the window waiting for it; what it read goes back once it is gone.
    if (auto* pending = qobject_cast<RecordingViewerOpen*>(open))
        pending->discard();
    connect(open, &QObject::destroyed, this, &DFRViewWidget::releaseFreedMemory);
    if (m_opens.isEmpty()) {
        m_cancelOpen->setEnabled(false);
        unsetCursor();
        emit doneLoading();
    }
}

void DFRViewWidget::releaseFreedMemory()
{
#ifdef __GLIBC__
    // The samples of a recording are freed in many blocks below the allocator's mapping threshold;
    // without a trim the process keeps them as its own after the tab is closed. The trim walks the
    // whole heap: it runs on a thread of the pool, not the window's. It waits for the event loop's
    // next turn: a widget tells it is destroyed before its children are freed, which would
    // otherwise be freed after the trim (and kept).
    QTimer::singleShot(0, [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); });
#endif
}

void DFRViewWidget::replaceTab(QTabWidget* tabs, int index, QWidget* page, const QString& label)
{
    if (!tabs || !page || index < 0 || index >= tabs->count())
        return;
    QWidget* old = tabs->widget(index);
    tabs->removeTab(index);
    if (old) {
        // An empty tab holds nothing to give back; the reader's spent samples went back while the
        // recording was prepared.
        if (old->property(viewerProperty).toBool())
            QObject::connect(old, &QObject::destroyed, [] { releaseFreedMemory(); });
        old->deleteLater();
    }
    tabs->insertTab(index, page, label);
    tabs->setCurrentIndex(index);
}
