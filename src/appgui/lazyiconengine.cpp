#include "appgui/lazyiconengine.h"

#include <QImageReader>
#include <QPainter>

namespace {
bool g_bypass = false;

// Adds the image of a PNG file to icon as Qt's own engine would for a file given without a size:
// read whole, as a pixmap of its own size. Read as PNG by name, the image loads none of the image
// format plugins, which a reader that detects the format loads all of (and the first window's icons
// are all PNG). False where the file is no PNG it can read; Qt's own engine then tries it.
bool addPng(QIcon& icon, const QString& fileName, QIcon::Mode mode, QIcon::State state)
{
    if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return false;
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    icon.addPixmap(QPixmap::fromImage(image), mode, state);
    return true;
}

// The size of the picture in a PNG file, from its header alone; invalid where it is no PNG.
QSize pngSize(const QString& fileName)
{
    if (!fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QSize();
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}
} // namespace

bool LazyIconEngine::bypassed()
{
    return g_bypass;
}

QIcon LazyIconEngine::fromFile(const QString& fileName)
{
    if (g_bypass || !fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QIcon(fileName);
    QIcon icon(new LazyIconEngine);
    icon.addFile(fileName);
    return icon;
}

const QIcon& LazyIconEngine::icon()
{
    if (m_loaded)
        return m_icon;
    m_loaded = true;
    const bool wasBypassed = g_bypass;
    g_bypass = true;
    QIcon icon;
    for (const Source& source : qAsConst(m_sources)) {
        if (source.fileName.isEmpty())
            icon.addPixmap(source.pixmap, source.mode, source.state);
        else if (source.size.isValid() || !addPng(icon, source.fileName, source.mode, source.state))
            icon.addFile(source.fileName, source.size, source.mode, source.state);
    }
    g_bypass = wasBypassed;
    m_sources.clear();
    m_icon = icon;
    return m_icon;
}

void LazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize LazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // Widgets measure their icons while they are laid out, long before they draw them. An icon of
    // one PNG file measures as Qt's own engine measures the pixmap it would read: its own size,
    // scaled down into the size asked for, in any mode and state. The header tells that size; the
    // picture is read when first drawn.
    if (!m_loaded && m_sources.size() == 1 && !m_sources.first().fileName.isEmpty()
        && !m_sources.first().size.isValid()) {
        if (!m_headerRead) {
            m_headerSize = pngSize(m_sources.first().fileName);
            m_headerRead = true;
        }
        QSize own = m_headerSize;
        if (!own.isEmpty()) {
            if (own.width() > size.width() || own.height() > size.height())
                own.scale(size, Qt::KeepAspectRatio);
            return own;
        }
    }
    return icon().actualSize(size, mode, state);
}

QPixmap LazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

void LazyIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state)
{
    if (m_loaded)
        m_icon.addPixmap(pixmap, mode, state);
    else
        m_sources.append({ QString(), pixmap, QSize(), mode, state });
}

void LazyIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    if (fileName.isEmpty())
        return;
    if (m_loaded) {
        const bool wasBypassed = g_bypass;
        g_bypass = true;
        m_icon.addFile(fileName, size, mode, state);
        g_bypass = wasBypassed;
    } else {
        m_sources.append({ fileName, QPixmap(), size, mode, state });
    }
}

QString LazyIconEngine::key() const
{
    return QStringLiteral("LazyIconEngine");
}

QIconEngine* LazyIconEngine::clone() const
{
    return new LazyIconEngine(*this);
}

void LazyIconEngine::virtual_hook(int id, void* data)
{
    switch (id) {
    case QIconEngine::AvailableSizesHook: {
        auto& argument = *static_cast<QIconEngine::AvailableSizesArgument*>(data);
        argument.sizes = icon().availableSizes(argument.mode, argument.state);
        break;
    }
    case QIconEngine::IsNullHook:
        // Qt's pixmap engine is never null once made, whatever its files hold: no need to read them.
        *static_cast<bool*>(data) = m_loaded && m_icon.isNull();
        break;
    default:
        QIconEngine::virtual_hook(id, data);
        break;
    }
}
