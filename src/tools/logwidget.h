#pragma once

#include <QByteArray>
#include <QSet>
#include <QWidget>

class QTextEdit;

// One traffic log (UDP, TCP or serial): every block sent or received as a timestamped hex entry.
// This is the log as the main window feeds it; saving and filtering come with the tools.
class LogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LogWidget(QWidget* parent = nullptr);

    void appendMessage(const QByteArray& data, bool isSend, const QSet<int>& highlightPositions);
    QString plainText() const;

signals:
    void newParseRequest(const QByteArray& data);

private:
    void onParseSelection();

    QTextEdit* m_view;
};
