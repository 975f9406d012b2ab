#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// An icon that reads its image files when it is first drawn or measured, not when it is made. Qt's
// own engine decodes every file as soon as QIcon(fileName) is called; the program makes a few
// hundred icons at start-up for widgets that no user sees before they are needed. What the icon
// shows, its sizes and its null state are those of Qt's own engine for the same files, which does
// the work once asked (LazyIconEnginePlugin puts this engine behind QIcon for PNG files).
class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine() = default;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    void virtual_hook(int id, void* data) override;

    // Whether the files have been read (for tests).
    bool isLoaded() const { return m_loaded; }

    // While set, new PNG icons get Qt's own engine (the plugin makes none of its own).
    static bool bypassed();

    // The icon QIcon(fileName) makes, for a PNG file made without asking Qt's plugin index for the
    // engine: for the icons of the first window, that asking was as much work as all the rest of
    // making them.
    static QIcon fromFile(const QString& fileName);

private:
    struct Source
    {
        QString fileName;
        QPixmap pixmap;
        QSize size;
        QIcon::Mode mode;
        QIcon::State state;
    };

    const QIcon& icon();

    QList<Source> m_sources;
    // The size in the header of the one PNG file, read once while the picture is not.
    QSize m_headerSize;
    bool m_headerRead = false;
    QIcon m_icon;
    bool m_loaded = false;
};
