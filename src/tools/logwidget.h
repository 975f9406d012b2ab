#pragma once

#include "tools/logentry.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSet>
#include <QWidget>

class QAction;
class QActionGroup;
class QLabel;
class QPlainTextEdit;
class QToolBar;

// One traffic log (UDP, TCP or serial): every frame sent or received as a timestamped hex entry,
// coloured by direction, with given byte positions marked; filtered, saved as text or HTML, and a
// selection handed to the ASDU parser.
class LogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LogWidget(QWidget* parent = nullptr);

    void appendMessage(const QByteArray& data, bool isSend, const QSet<int>& highlightPositions);
    QString plainText() const;
    int entryCount() const { return entries.size(); }
    // 100000 in use; a test may lower it.
    void setMaxEntries(int count) { maxEntries = qMax(1, count); }

signals:
    void newParseRequest(QByteArray data);

public slots:
    void zoomIn();
    void zoomOut();
    void saveLog();
    void saveHtml();
    void clearLog();
    void filterAll();
    void filterSend();
    void filterRecv();
    void updateLogView();
    QString generateHtml(QString prefix, QByteArray data, QColor bgColor, QSet<int> highlightPositions);
    void updateLogCountLabel();
    bool shouldDisplay(bool isSend);
    void copySelectedText();
    void parseSelectedText();
    void scrollToTop();
    void scrollToBottom();

private:
    void showContextMenu(const QPoint& pos);
    void appendToView(const LogEntry& entry);
    void dropOldestFromView();
    void moveCursorToEnd();
    QString chooseSavePath(const QString& caption, const QString& filter);
    void writeFile(const QString& path, const QString& content);

    QList<LogEntry> entries;
    int maxEntries = 100000;
    int filterMode = 0;
    // A plain-text view: its line layout drops the oldest entry in constant time, where a rich-text
    // view would lay out every remaining entry again.
    QPlainTextEdit* textEdit;
    QToolBar* toolBar;
    QLabel* countLabel;
    QAction* autoScrollAction;
    QActionGroup* filterGroup;
    // Blocks each shown entry takes in the document, oldest first, so the oldest can leave the
    // view without a rebuild.
    QList<int> shownBlocks;
    // Entries due in the view while it is hidden and follows the end: laid out once it is shown
    // (or read), where every one would otherwise be laid out and scrolled to unseen.
    QList<LogEntry> pendingView;
    void showPending();

protected:
    void showEvent(QShowEvent* event) override;
};
