/*
 * Shows a log file in a read-only view and follows it while it grows. openLogFile loads the whole
 * text and starts a timer, and each tick has refreshLog append what was written after
 * lastPosition. The file stays open between ticks, so on Unix the end of a log that was renamed
 * can still be read before the viewer moves to the new file of that name. Pausing stops only the
 * timer; the file and the position are kept, and resuming goes on from there.
 */
#include "tools/logviewerwidget.h"

#include "tools/keywordhighlighter.h"
#include "widgets/autoclosedialog.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
constexpr int RefreshMs = 3000;
}

LogViewerWidget::LogViewerWidget(QWidget* parent)
    : QWidget(parent)
    , textView(new QPlainTextEdit(this))
    , refreshTimer(new QTimer(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/logs.png")));
    setWindowTitle(tr("Log Viewer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    textView->setReadOnly(true);
    textView->setContextMenuPolicy(Qt::CustomContextMenu);
    textView->setWordWrapMode(QTextOption::NoWrap);
    // The view lays out appended lines after they came: following the log, it keeps its end in
    // view once it has.
    connect(textView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (autoScroll)
            textView->verticalScrollBar()->setValue(maximum);
    });
    // The document becomes the parent and deletes the highlighter with itself, so no pointer is
    // kept.
    new KeywordHighlighter(textView->document());
    QFont font = textView->font();
    font.setFamily(QStringLiteral("Courier New"));
    textView->setFont(font);
    connect(textView, &QWidget::customContextMenuRequested, this, &LogViewerWidget::showContextMenu);

    auto* toolBar = new QToolBar(this);
    connect(toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-in.png")), tr("Zoom In")), &QAction::triggered, this,
        [this] { setFontSize(textView->font().pointSize() + 1); });
    // Stops at 1 because a font does not accept a point size of 0.
    connect(toolBar->addAction(QIcon(QStringLiteral(":/icon/zoom-out.png")), tr("Zoom Out")), &QAction::triggered, this,
        [this] { setFontSize(qMax(1, textView->font().pointSize() - 1)); });
    toolBar->addSeparator();
    QAction* autoScrollAction = toolBar->addAction(QIcon(QStringLiteral(":/icon/auto-scroll.png")), tr("Auto Scroll"));
    autoScrollAction->setCheckable(true);
    autoScrollAction->setChecked(true);
    // The flag is flipped here, not read from the action, so its initial value has to agree with
    // the check mark set above. setChecked does not emit triggered, so the handler does not call
    // itself.
    connect(autoScrollAction, &QAction::triggered, this, [this, autoScrollAction] {
        autoScroll = !autoScroll;
        autoScrollAction->setChecked(autoScroll);
    });
    connect(toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-up.png")), tr("Scroll to Top")), &QAction::triggered,
        this, [this] { textView->moveCursor(QTextCursor::Start); });
    connect(toolBar->addAction(QIcon(QStringLiteral(":/icon/arrow-down.png")), tr("Scroll to Bottom")),
        &QAction::triggered, this, &LogViewerWidget::moveCursorToEnd);
    toolBar->addSeparator();
    connect(toolBar->addAction(QIcon(QStringLiteral(":/icon/clear.png")), tr("Clear")), &QAction::triggered, this,
        &LogViewerWidget::clearView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(textView);
    // The timer is connected but not started here; a tick that comes while no file is open does
    // nothing.
    connect(refreshTimer, &QTimer::timeout, this, &LogViewerWidget::refreshLog);
}

void LogViewerWidget::setFontSize(int points)
{
    QFont font = textView->font();
    font.setPointSize(points);
    textView->setFont(font);
}

void LogViewerWidget::moveCursorToEnd()
{
    // The last line in view from its start: the date and time that begin each line stay in view
    // however long the line.
    textView->moveCursor(QTextCursor::End);
    textView->moveCursor(QTextCursor::StartOfLine);
}

// Closes the previous file first, since a QFile must not be renamed to another path while open. On
// failure the file stays closed, which makes refreshLog return at once, and the failure argument
// chooses between a message in the view and a dialog.
void LogViewerWidget::openLogFile(const QString& path, OpenFailure failure)
{
    logPath = path;
    viewedLogFile.close();
    viewedLogFile.setFileName(path);
    if (!viewedLogFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString message = tr("Failed to open log file:\n%1").arg(path);
        if (failure == OpenFailure::InView) {
            // A placeholder shows only in an empty view, so the old text has to go first.
            textView->clear();
            textView->setPlaceholderText(message);
            return;
        }
        AutoCloseDialog box(
            tr("Error"), message, QIcon(QStringLiteral(":/icon/failure.png")), 3, QString(), QString(), this);
        box.exec();
        return;
    }
    textView->setPlaceholderText(QString());
    QTextStream in(&viewedLogFile);
    QString text = in.readAll();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the next refresh starts a paragraph of its own
    textView->setPlainText(text);
    moveCursorToEnd();
    // readAll has gone to the end of the file, so the next refresh begins with the first byte
    // after the text shown.
    lastPosition = viewedLogFile.pos();
    refreshTimer->start(RefreshMs);
}

// Empties the view only. lastPosition stays, so the lines cleared do not come back with the next
// refresh, and the log itself is not touched.
void LogViewerWidget::clearView()
{
    textView->clear();
}

QString LogViewerWidget::plainText() const
{
    return textView->toPlainText();
}

bool LogViewerWidget::isRefreshing() const
{
    return refreshTimer->isActive();
}

// Compares the file held open with the one the path names now. After a rename the handle still
// leads to the old file, while the path leads to the new one, so the two differ.
bool LogViewerWidget::pathWasReplaced() const
{
#ifdef Q_OS_UNIX
    struct stat open
    {
    };
    struct stat named
    {
    };
    // Without data on the open file it counts as replaced, which makes refreshLog try to open the
    // path again.
    if (::fstat(viewedLogFile.handle(), &open) != 0)
        return true;
    if (::stat(QFile::encodeName(logPath).constData(), &named) != 0)
        return false; // between the logger's rename and its new file: try again next time
    // An inode number is unique only within its file system, so the device has to match as well.
    return open.st_ino != named.st_ino || open.st_dev != named.st_dev;
#else
    // Without this comparison refreshLog stays with the open file and starts over only when that
    // shrinks.
    return false;
#endif
}

void LogViewerWidget::appendText(QString text)
{
    // A tick without new text leaves the cursor alone, and with it the reader's selection and
    // place.
    if (text.isEmpty())
        return;
    // appendPlainText starts a paragraph itself, so a final line break would add an empty line.
    // Only one is removed: "a\n\n" keeps its blank line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    textView->appendPlainText(text);
    if (autoScroll)
        moveCursorToEnd();
}

void LogViewerWidget::refreshLog()
{
    if (!viewedLogFile.isOpen())
        return;
    // Asked once, before reading. If the log is renamed during the read, this tick still treats
    // the file as current and the next one makes the switch, so the lines written in between are
    // read from the old file first.
    const bool replaced = pathWasReplaced();
    // With lastPosition at 500 and a size of 120, reading goes on from 0. A replaced file is left
    // out, as only its remaining lines are wanted.
    if (!replaced && viewedLogFile.size() < lastPosition) {
        // Truncated in place: start again from the top.
        lastPosition = 0;
    }
    if (!viewedLogFile.seek(lastPosition))
        return;
    QTextStream in(&viewedLogFile);
    appendText(in.readAll());
    lastPosition = viewedLogFile.pos();
    if (!replaced)
        return;
    // Rotated: the rest of the old file is shown; go on with the file the path names now.
    QFile next(logPath);
    // Tried with a second QFile, so that a new log that cannot be opened yet leaves the old one
    // open and the next tick tries again.
    if (!next.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    viewedLogFile.close();
    viewedLogFile.setFileName(logPath);
    if (!viewedLogFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    qInfo().noquote() << "Log viewer follows the new" << logPath;
    lastPosition = 0;
    QTextStream fresh(&viewedLogFile);
    appendText(fresh.readAll());
    lastPosition = viewedLogFile.pos();
}

// Resuming reads at once, so the lines written during the pause do not wait for the first tick.
void LogViewerWidget::toggleRefresh()
{
    if (!refreshTimer->isActive()) {
        refreshLog();
        refreshTimer->start(RefreshMs);
        // The action exists only after the context menu has been opened once; showContextMenu
        // gives it the right text for the timer's state when it creates it.
        if (pauseAction) {
            pauseAction->setText(tr("Pause Refresh"));
            pauseAction->setIcon(QIcon(QStringLiteral(":/icon/stop-refresh.png")));
        }
    } else {
        refreshTimer->stop();
        if (pauseAction) {
            pauseAction->setText(tr("Resume Refresh"));
            pauseAction->setIcon(QIcon(QStringLiteral(":/icon/refresh.png")));
        }
    }
}

// Builds the menu on the first request and reuses it; toggleRefresh then keeps the text and icon
// of the pause action up to date.
void LogViewerWidget::showContextMenu(const QPoint&)
{
    if (!contextMenu) {
        contextMenu = new QMenu(this);
        const bool running = refreshTimer->isActive();
        pauseAction = contextMenu->addAction(
            QIcon(running ? QStringLiteral(":/icon/stop-refresh.png") : QStringLiteral(":/icon/refresh.png")),
            running ? tr("Pause Refresh") : tr("Resume Refresh"));
        connect(pauseAction, &QAction::triggered, this, &LogViewerWidget::toggleRefresh);
        contextMenu->addSeparator();
        clearViewAction = contextMenu->addAction(QIcon(QStringLiteral(":/icon/clear.png")), tr("Clear View"));
        connect(clearViewAction, &QAction::triggered, this, &LogViewerWidget::clearView);
    }
    // exec expects a global position, which the cursor gives directly, so the position passed in,
    // relative to the view, is not used.
    contextMenu->exec(QCursor::pos());
}
