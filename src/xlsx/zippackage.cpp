/*
 * Opens a zip archive and gives out its parts as devices. An object exists only for an archive
 * that opened and has a directory, so openPart uses the directory without checking it.
 */
#include "xlsx/zippackage.h"

// KZip first: the other KArchive headers need its declarations.
#include <KZip>

#include <KArchiveDirectory>
#include <KArchiveFile>

ZipPackage* ZipPackage::open(const QString& path)
{
    auto zip = std::make_unique<KZip>(path);
    if (!zip->open(QIODevice::ReadOnly) || !zip->directory())
        return nullptr;
    return new ZipPackage(std::move(zip));
}

ZipPackage::ZipPackage(std::unique_ptr<KZip> zip)
    : m_zip(std::move(zip))
{
}

// Defined here because deleting the KZip needs its full type, which the header only declares.
ZipPackage::~ZipPackage() = default;

QIODevice* ZipPackage::openPart(const QString& path, qint64 maxSize, ReadResult* result) const
{
    const KArchiveEntry* entry = m_zip->directory()->entry(path);
    if (!entry || !entry->isFile()) {
        *result = Missing;
        return nullptr;
    }
    const auto* file = static_cast<const KArchiveFile*>(entry);
    // The size is the unpacked one from the archive's directory, so an oversized part is turned
    // down before any unpacking.
    if (file->size() > maxSize) {
        *result = TooLarge;
        return nullptr;
    }
    QIODevice* device = file->createDevice();
    *result = device ? Read : Unreadable;
    return device;
}
