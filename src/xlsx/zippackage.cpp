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

ZipPackage::~ZipPackage() = default;

WorkbookPackage::ReadResult ZipPackage::readPart(const QString& path, QByteArray* data, qint64 maxSize) const
{
    data->clear();
    const KArchiveEntry* entry = m_zip->directory()->entry(path);
    if (!entry || !entry->isFile())
        return Missing;
    const auto* file = static_cast<const KArchiveFile*>(entry);
    if (file->size() > maxSize)
        return TooLarge;
    std::unique_ptr<QIODevice> device(file->createDevice());
    if (!device)
        return Unreadable;
    // The sizes a package declares are not trusted: the inflated bytes are counted. A damaged
    // deflate stream ends in a failed read, not in atEnd(); what was read then fails to parse.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 count = device->read(buffer, sizeof buffer);
        if (count <= 0)
            break;
        if (data->size() + count > maxSize) {
            data->clear();
            return TooLarge;
        }
        data->append(buffer, int(count));
    }
    return Read;
}
