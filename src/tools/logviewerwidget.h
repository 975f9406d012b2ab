#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTimer;

// Live view of the application log: shows the file and appends what is written to it every 3 s.
class LogViewerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LogViewerWidget(QWidget* parent = nullptr);

    void openLogFile(const QString& path);
    // Empties the view; the file and the refresh are untouched.
    void clearView();
    QString plainText() const;

private:
    void refresh();

    QPlainTextEdit* m_view;
    QTimer* m_refreshTimer;
    QString m_path;
    qint64 m_position = 0;
};
