#pragma once

#include "workbook/workbookreader.h"
#include "workbook/workbooksheet.h"

#include <QAtomicInt>
#include <QObject>
#include <QString>

class QThread;

// Reads the first sheet of a workbook on a thread of its own, so that the window keeps answering
// while a large or hostile package is unpacked and parsed. finished comes once, on the thread the
// load belongs to, after which the outcome can be read; cancel() makes it come soon with Cancelled.
// Deleting the load cancels it and waits for its thread.
class WorkbookLoad : public QObject
{
    Q_OBJECT

public:
    explicit WorkbookLoad(const QString& path, QObject* parent = nullptr);
    ~WorkbookLoad() override;

    // The most entries read (WorkbookReader::setEntryLimit); set before start().
    void setEntryLimit(int entries) { m_entryLimit = entries; }
    void start();
    void cancel() { m_cancel.storeRelaxed(1); }

    QString path() const { return m_path; }
    // The outcome, once finished has come.
    WorkbookReader::Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    const WorkbookSheet& sheet() const { return m_sheet; }

signals:
    void finished();

private:
    void read();
    void stopThread();

    const QString m_path;
    int m_entryLimit = WorkbookReader::DefaultEntryLimit;
    QAtomicInt m_cancel;
    QThread* m_thread = nullptr;
    // Written by the load's thread until it ends, read by the owner's after.
    WorkbookReader::Error m_error = WorkbookReader::NoError;
    QString m_errorString;
    WorkbookSheet m_sheet;
};
