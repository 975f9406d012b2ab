#include "tools/logviewerwidget.h"

#include "widgets/autoclosedialog.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

LogViewerWidget::LogViewerWidget(QWidget* parent)
    : QWidget(parent)
    , m_view(new QPlainTextEdit(this))
    , m_refreshTimer(new QTimer(this))
{
    m_view->setReadOnly(true);
    m_refreshTimer->setInterval(3000);
    connect(m_refreshTimer, &QTimer::timeout, this, &LogViewerWidget::refresh);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void LogViewerWidget::openLogFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AutoCloseDialog box(tr("Error"), tr("Failed to open log file:\n%1").arg(path), QIcon(":/icon/failure.png"), 3);
        box.exec();
        return;
    }
    m_path = path;
    m_view->setPlainText(QString::fromUtf8(file.readAll()));
    m_position = file.pos();
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    m_refreshTimer->start();
}

void LogViewerWidget::clearView()
{
    m_view->clear();
}

QString LogViewerWidget::plainText() const
{
    return m_view->toPlainText();
}

void LogViewerWidget::refresh()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    if (file.size() < m_position)
        m_position = 0; // rotated
    file.seek(m_position);
    const QByteArray more = file.readAll();
    m_position = file.pos();
    if (!more.isEmpty())
        m_view->appendPlainText(QString::fromUtf8(more).chopped(more.endsWith('\n') ? 1 : 0));
}
