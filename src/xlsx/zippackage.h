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

    ReadResult readPart(const QString& path, QByteArray* data, qint64 maxSize) const override;

private:
    explicit ZipPackage(std::unique_ptr<KZip> zip);

    std::unique_ptr<KZip> m_zip;
};
