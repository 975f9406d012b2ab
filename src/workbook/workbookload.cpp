/*
 * Reads a workbook's first sheet on a thread of its own. start() creates the thread, read() runs
 * on it and fills the sheet and error fields, and finished() is emitted after the thread has been
 * joined. No lock guards those fields, so they are to be read only after that signal.
 */
#include "workbook/workbookload.h"

#include "workbook/workbooklibrary.h"

#include <QThread>

WorkbookLoad::WorkbookLoad(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
}

WorkbookLoad::~WorkbookLoad()
{
    // Asked for before the wait, which could otherwise last as long as the whole read.
    cancel();
    stopThread();
}

void WorkbookLoad::start()
{
    if (m_thread)
        return;
    // The library is loaded here, once, rather than on the reading thread.
    WorkbookLibrary::backend();
    m_thread = QThread::create([this] { read(); });
    m_thread->setObjectName(QStringLiteral("WorkbookLoad"));
    connect(m_thread, &QThread::finished, this, [this] {
        // Clears m_thread before the signal, so a slot may call start() again.
        stopThread();
        emit finished();
    });
    m_thread->start();
}

void WorkbookLoad::read()
{
    WorkbookReader reader;
    reader.setEntryLimit(m_entryLimit);
    reader.setCancelFlag(&m_cancel);
    if (reader.open(m_path))
        m_sheet = reader.sheet(0);
    m_error = reader.error();
    m_errorString = reader.errorString();
    // A workbook without sheets opens, but has no first sheet to give.
    if (m_error == WorkbookReader::NoError && m_sheet.isNull()) {
        m_error = WorkbookReader::NotWorkbook;
        m_errorString = QStringLiteral("The workbook has no sheet: %1").arg(m_path);
    }
}

void WorkbookLoad::stopThread()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
