/*
 * Turns frames into HTML entries and keeps them in a bounded list, from which the view, the count
 * label and both exports are fed. A new entry goes from appendMessage into the list and then, if
 * the filter lets it through, either straight into the text view or into a queue that waits while
 * the widget is hidden. The blocks recorded for shown entries followed by the queued ones mirror
 * the filtered list in order, which is what lets the oldest entry be dropped without a rebuild.
 * Code that changes the list, the view or the queue has to keep these three in step.
 */
#include "tools/logwidget.h"

#include "app/pathhelpers.h"
#include "tools/core/asduhextext.h"
#include "widgets/autoclosedialog.h"
#include "widgets/folderopener.h"
#include "widgets/savefiledialog.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// Used twice for each entry, for the div background in the exported HTML and for the block
// background in the view, so both keep the same colours.
QColor entryColour(bool isSend)
{
    return QColor(isSend ? QStringLiteral("#e0f7fa") : QStringLiteral("#f1f8e9"));
}
} // namespace

LogWidget::LogWidget(QWidget* parent)
    : QWidget(parent)
    , textEdit(new QPlainTextEdit(this))
    , toolBar(new QToolBar(this))
    , countLabel(new QLabel(this))
    , filterGroup(new QActionGroup(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/logs.png")));
    setWindowTitle(tr("Log Viewer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    textEdit->setReadOnly(true);
    textEdit->setFont(QFont(QStringLiteral("Courier New"), 10));
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(textEdit, &QWidget::customContextMenuRequested, this, &LogWidget::showContextMenu);

    // Builds one toolbar button. A null slot leaves the action unconnected, as for Auto Scroll,
    // whose checked state is read at the moment it matters.
    const auto add = [this](const char* icon, const QString& text, void (LogWidget::*slot)()) {
        QAction* action = toolBar->addAction(QIcon(QString::fromLatin1(icon)), text);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(":/icon/zoom-in.png", tr("Zoom In"), &LogWidget::zoomIn);
    add(":/icon/zoom-out.png", tr("Zoom Out"), &LogWidget::zoomOut);
    toolBar->addSeparator();
    add(":/icon/save.png", tr("Save Text"), &LogWidget::saveLog);
    add(":/icon/export.png", tr("Export HTML"), &LogWidget::saveHtml);
    toolBar->addSeparator();
    autoScrollAction = add(":/icon/auto-scroll.png", tr("Auto Scroll"), nullptr);
    autoScrollAction->setCheckable(true);
    autoScrollAction->setChecked(true);
    add(":/icon/arrow-up.png", tr("Scroll to Top"), &LogWidget::scrollToTop);
    add(":/icon/arrow-down.png", tr("Scroll to Bottom"), &LogWidget::scrollToBottom);
    toolBar->addSeparator();
    filterGroup->setExclusive(true);
    // The braced list is evaluated left to right, so the buttons land on the toolbar in this order
    // and All becomes the first action of the group.
    for (QAction* action : { add(":/icon/all.png", tr("All"), &LogWidget::filterAll),
             add(":/icon/send.png", tr("Sent Only"), &LogWidget::filterSend),
             add(":/icon/receive.png", tr("Received Only"), &LogWidget::filterRecv) }) {
        action->setCheckable(true);
        filterGroup->addAction(action);
    }
    // All matches the initial filterMode of 0. setChecked emits toggled but not triggered, so no
    // rebuild runs here.
    filterGroup->actions().first()->setChecked(true);
    toolBar->addSeparator();
    add(":/icon/clear.png", tr("Clear"), &LogWidget::clearLog);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    toolBar->addWidget(countLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(textEdit);
    updateLogCountLabel();
}

QString LogWidget::plainText() const
{
    // Reading the text must include entries still queued for a hidden view, so they are laid out
    // first; the cast is needed because that changes the view from a const method.
    const_cast<LogWidget*>(this)->showPending();
    return textEdit->toPlainText();
}

void LogWidget::showEvent(QShowEvent* event)
{
    // Queued entries are laid out before the base class handles the event, so the log is complete
    // when it appears.
    showPending();
    QWidget::showEvent(event);
}

void LogWidget::showPending()
{
    // Returning here also leaves the cursor, and with it a selection, where it was when nothing is
    // queued.
    if (pendingView.isEmpty())
        return;
    for (const LogEntry& entry : qAsConst(pendingView))
        appendToView(entry);
    pendingView.clear();
    moveCursorToEnd();
}

void LogWidget::zoomIn()
{
    textEdit->zoomIn(1);
}

void LogWidget::zoomOut()
{
    textEdit->zoomOut(1);
}

// Writes a grey prefix line and then each byte as two hex digits and a space, so 0x3A becomes "3A
// ". Positions in highlightPositions are zero-based byte indexes, shown in bold red; an index
// beyond the data matches nothing and is ignored.
QString LogWidget::generateHtml(QString prefix, QByteArray data, QColor bgColor, QSet<int> highlightPositions)
{
    QString html;
    // Three characters per byte plus room for the fixed markup; highlighted bytes need more, and
    // the string then grows as usual.
    html.reserve(120 + data.size() * 3);
    html += QStringLiteral("<div style=\"background-color:") + bgColor.name()
        + QStringLiteral("; font-family:'Courier New';\">");
    html += QStringLiteral("<span style=\"color:gray;\">") + prefix + QStringLiteral("</span> <br/>");
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < data.size(); ++i) {
        const quint8 byte = quint8(data.at(i));
        const QChar chars[] = { QLatin1Char(digits[byte >> 4]), QLatin1Char(digits[byte & 0x0F]), QLatin1Char(' ') };
        const QString text(chars, 3);
        if (highlightPositions.contains(i))
            html += QStringLiteral("<span style=\"color:red;\"><b>") + text + QStringLiteral("</b></span>");
        else
            html += text;
    }
    html += QStringLiteral("</div>");
    return html;
}

void LogWidget::appendMessage(const QByteArray& data, bool isSend, const QSet<int>& highlightPositions)
{
    const QColor colour = entryColour(isSend);
    // Gives for example "[12:34:56.789](6)Sent:" for six bytes sent.
    const QString prefix = QStringLiteral("[%1](%2)%3:")
                               .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")))
                               .arg(data.size())
                               .arg(isSend ? tr("Sent") : tr("Received"));
    LogEntry entry { generateHtml(prefix, data, colour, highlightPositions), isSend };
    // Makes room before appending, so the list ends at no more than maxEntries. After the limit is
    // lowered from 10 to 3, a full list loses 8 entries here and the new one makes 3. The loop
    // relies on the limit being at least 1: with 0 it would go on taking from an empty list.
    while (entries.size() >= maxEntries) {
        const LogEntry oldest = entries.takeFirst();
        // An entry the filter hides is in neither the view nor the queue, so there is nothing more
        // to remove for it.
        if (!shouldDisplay(oldest.isSend))
            continue;
        // Pending entries are newer than every shown one.
        if (shownBlocks.isEmpty() && !pendingView.isEmpty())
            pendingView.removeFirst();
        else
            dropOldestFromView();
    }
    entries.append(entry);
    if (shouldDisplay(isSend)) {
        // Queued only when the view is hidden and follows the end. The entry is already in the
        // list, so the filter and the HTML export see it without any layout.
        if (!isVisible() && autoScrollAction->isChecked()) {
            pendingView.append(entry);
            updateLogCountLabel();
            return;
        }
        // Queued entries are older than this one and must enter the view before it.
        showPending();
        appendToView(entry);
        if (autoScrollAction->isChecked())
            moveCursorToEnd();
    }
    updateLogCountLabel();
}

void LogWidget::appendToView(const LogEntry& entry)
{
    QTextDocument* document = textEdit->document();
    // An empty document still counts one block, which the first entry fills, so its blocks start
    // at 0. Otherwise numbering from 0 makes the old count the number of the first new block: with
    // 4 blocks present, the entry starts at block 4.
    const int before = document->isEmpty() ? 0 : document->blockCount();
    textEdit->appendHtml(entry.html);
    // A fragment appended as a paragraph takes the block format of the paragraph before it, so
    // its own background would be lost: give its blocks the entry's colour.
    QTextCursor cursor(document->findBlockByNumber(before));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextBlockFormat format;
    format.setBackground(entryColour(entry.isSend));
    cursor.mergeBlockFormat(format);
    // Must be the exact number of blocks added, since dropOldestFromView finds the next entry by
    // it.
    shownBlocks.append(document->blockCount() - before);
}

void LogWidget::dropOldestFromView()
{
    if (shownBlocks.isEmpty())
        return;
    const int blocks = shownBlocks.takeFirst();
    QTextDocument* document = textEdit->document();
    // Blocks count from 0, so if the oldest entry takes 2 blocks, block 2 is where the next one
    // starts.
    const QTextBlock next = document->findBlockByNumber(blocks);
    QTextCursor cursor(document);
    // No following block means the dropped entry was the last one shown.
    if (!next.isValid()) {
        document->clear();
        return;
    }
    // Removing up to the next entry's start merges that entry's first block into block 0, which
    // keeps block 0's format: carry the survivor's own format over.
    const QTextBlockFormat format = next.blockFormat();
    const QTextCharFormat charFormat = next.charFormat();
    cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(format);
    cursor.setBlockCharFormat(charFormat);
}

void LogWidget::moveCursorToEnd()
{
    // Making the moved cursor current scrolls the view to it; moving without keeping the anchor
    // also drops any selection.
    QTextCursor cursor = textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    textEdit->setTextCursor(cursor);
}

// Mode 0 passes both directions, 1 sent and 2 received entries; any other value hides everything.
bool LogWidget::shouldDisplay(bool isSend)
{
    switch (filterMode) {
    case 0:
        return true;
    case 1:
        return isSend;
    case 2:
        return !isSend;
    default:
        return false;
    }
}

void LogWidget::filterAll()
{
    filterMode = 0;
    updateLogView();
}

void LogWidget::filterSend()
{
    filterMode = 1;
    updateLogView();
}

void LogWidget::filterRecv()
{
    filterMode = 2;
    updateLogView();
}

// Rebuilds the view from the full list, so entries hidden by an earlier filter come back. The cost
// grows with the number of stored entries.
void LogWidget::updateLogView()
{
    textEdit->clear();
    shownBlocks.clear();
    // Queued entries are in the list too and would appear twice if they stayed here.
    pendingView.clear();
    for (const LogEntry& entry : qAsConst(entries)) {
        if (shouldDisplay(entry.isSend))
            appendToView(entry);
    }
    if (autoScrollAction->isChecked())
        moveCursorToEnd();
    updateLogCountLabel();
}

void LogWidget::updateLogCountLabel()
{
    // Counts the stored entries whatever the filter shows.
    countLabel->setText(QStringLiteral(" %1 / %2").arg(entries.size()).arg(maxEntries));
}

void LogWidget::clearLog()
{
    textEdit->clear();
    shownBlocks.clear();
    pendingView.clear();
    entries.clear();
    updateLogCountLabel();
}

void LogWidget::scrollToTop()
{
    // Moves just the scroll bar. With Auto Scroll checked, the next displayed entry takes the view
    // back to the end.
    textEdit->verticalScrollBar()->setValue(textEdit->verticalScrollBar()->minimum());
}

void LogWidget::scrollToBottom()
{
    textEdit->verticalScrollBar()->setValue(textEdit->verticalScrollBar()->maximum());
}

void LogWidget::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QIcon(QStringLiteral(":/icon/copy.png")), tr("Copy"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(copy, &QAction::triggered, this, &LogWidget::copySelectedText);
    QAction* parse = menu.addAction(QIcon(QStringLiteral(":/icon/model.png")), tr("Parse"));
    parse->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(parse, &QAction::triggered, this, &LogWidget::parseSelectedText);
    // exec returns once the menu is closed, so the menu can live on the stack and its actions go
    // with it.
    menu.exec(textEdit->mapToGlobal(pos));
}

void LogWidget::copySelectedText()
{
    showPending();
    textEdit->copy();
}

void LogWidget::parseSelectedText()
{
    showPending();
    // The fragment's plain text has ordinary newlines, where the cursor's selectedText would give
    // Unicode paragraph separators.
    QString text = textEdit->textCursor().selection().toPlainText();
    if (text.isEmpty()) {
        qDebug() << "No text selected";
        return;
    }
    const QByteArray bytes = asduBytesFromLogSelection(text);
    qDebug() << "Bytes to parse" << bytes.toHex().toUpper();
    // Emitted without a check for an empty result, so receivers must be ready for no bytes.
    emit newParseRequest(bytes);
}

QString LogWidget::chooseSavePath(const QString& caption, const QString& filter)
{
    // Suggests a timestamped name built from the window title; both callers take an empty result
    // as nothing to save.
    return SaveFileDialog::getSaveFileName(this, caption, timestampedFilePath(windowTitle()), filter);
}

void LogWidget::writeFile(const QString& path, const QString& content)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QTextStream out(&file);
        out << content;
        out.flush();
        // The flush above pushes buffered text out so that the status covers it; commit runs only
        // if the stream reports no error.
        ok = out.status() == QTextStream::Ok && file.commit();
    }
    if (!ok) {
        qWarning().noquote() << "Failed to save" << path << ":" << file.errorString();
        AutoCloseDialog box(tr("Save"),
            tr("Failed to save the file. Please check if the file is currently open or in use."),
            QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
        box.exec();
        return;
    }
    AutoCloseDialog box(tr("Save"),
        tr("The file was saved successfully. Do you want to open the folder containing the file?") + QLatin1Char('\n')
            + path,
        QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), this);
    if (box.exec() == QDialog::Accepted)
        openFolderOf(this, path);
}

void LogWidget::saveLog()
{
    const QString path = chooseSavePath(tr("Save Text"), QStringLiteral("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    // Saves what the view holds, so the current filter applies, queued entries included.
    writeFile(path, plainText());
}

void LogWidget::saveHtml()
{
    const QString path = chooseSavePath(tr("Export HTML"), QStringLiteral("HTML Files (*.html)"));
    if (path.isEmpty())
        return;
    QString html = QStringLiteral("<html><body>");
    // Works from the stored entries rather than the view, so queued ones need no layout first; the
    // filter still applies.
    for (const LogEntry& entry : qAsConst(entries)) {
        if (shouldDisplay(entry.isSend))
            html += entry.html + QStringLiteral("<br/>");
    }
    html += QStringLiteral("</body></html>");
    writeFile(path, html);
}
