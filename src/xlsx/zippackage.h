#pragma once

#include "workbook/workbookbackend.h"

#include <memory>

class KZip;

// A workbook's zip package, read with KArchive's KZip.
class ZipPackage : public WorkbookPackage
{
public:
    // Null when the file is no zip package.
    static ZipPackage* open(const QString& path);
    ~ZipPackage() override;

    QIODevice* openPart(const QString& path, qint64 maxSize, ReadResult* result) const override;

private:
    explicit ZipPackage(std::unique_ptr<KZip> zip);

    std::unique_ptr<KZip> m_zip;
};
