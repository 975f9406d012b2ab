#pragma once

#include "workbook/workbookbackend.h"

#include <QObject>

// The root object of libtorv-workbook.so: writes workbooks with libxlsxwriter and opens their
// packages with KArchive's KZip.
class WorkbookPlugin : public QObject, public WorkbookBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TORV_WORKBOOK_BACKEND_IID)
    Q_INTERFACES(WorkbookBackend)

public:
    bool writeWorkbook(const QByteArray& path,
        const QVector<WorkbookSheetCells>& sheets,
        const QString& fontName,
        QString* error) override;
    WorkbookPackage* openPackage(const QString& path) override;
};
