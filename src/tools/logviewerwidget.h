#pragma once

#include <QFile>
#include <QWidget>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTimer;

// Live view of the application log: loads the file once, then appends what the logger has added
// every 3 s, lines holding "warning" in red. When the log rotates (the file shrinks below the read
// position or the path names another file) it reads the rest of the old file and goes on with the
// new one.
class LogViewerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LogViewerWidget(QWidget* parent = nullptr);

    // Where the file cannot be opened: a box says so, or (for an open nobody asked for at that
    // moment, such as the first showing of the tools) the empty view says so.
    enum class OpenFailure
    {
        Box,
        InView
    };
    void openLogFile(const QString& path, OpenFailure failure = OpenFailure::Box);
    // Empties the view; the file and the refresh are untouched.
    void clearView();
    QString plainText() const;
    bool isRefreshing() const;

public slots:
    void refreshLog();
    void toggleRefresh();

private:
    void showContextMenu(const QPoint& pos);
    void setFontSize(int points);
    bool pathWasReplaced() const;
    void appendText(QString text);
    void moveCursorToEnd();

    QPlainTextEdit* textView;
    QTimer* refreshTimer;
    QFile viewedLogFile;
    qint64 lastPosition = 0;
    QMenu* contextMenu = nullptr;
    QAction* pauseAction = nullptr;
    QAction* clearViewAction = nullptr;
    bool autoScroll = true;
    QString logPath;
};
