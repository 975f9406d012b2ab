// Icons made from PNG files through the program's icon engine: the file is read when the icon is
// first drawn or measured, and then the icon is what Qt's own engine makes of the same file.
#include "appgui/lazyiconengine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

Q_IMPORT_PLUGIN(LazyIconEnginePlugin)

namespace {

void writePng(const QString& path, QColor colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// An 8x8 PNG of one colour, rgba(200, 30, 60, 255), written without Qt's image writer.
const char kRedPng[] = "89504e470d0a1a0a0000000d4948445200000008000000080806000000c40fbe8b000000124944415478da63"
                       "382167f31f1f6618190a002dc28841d8dbb3050000000049454e44ae426082";

// Whether Qt has loaded any of its image format plugins (JPEG, GIF, SVG and the like) into this process.
bool formatPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QRgb centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

class TestLazyIconEngine : public QObject
{
    Q_OBJECT

private slots:
    // First: what runs before it must not have loaded the format plugins.
    void readsPngWithoutTheFormatPlugins();
    void fileNamedPngOfAnotherFormatShows();
    void readsTheFileWhenFirstDrawn();
    void sameAsQtsOwnEngine();
    void measuresWithoutReadingThePicture();
    void fromFileIsTheIconOfTheFile();
    void missingFileDrawsNothing();
    void copiesShareTheLoadedIcon();
};

void TestLazyIconEngine::readsPngWithoutTheFormatPlugins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex(kRedPng));
    file.close();
    QVERIFY(!formatPluginsLoaded());
    const QIcon icon(path);
    QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(8, 8) });
    QCOMPARE(centre(icon.pixmap(8, 8)), qRgb(200, 30, 60));
    QVERIFY(!formatPluginsLoaded());
}

void TestLazyIconEngine::fileNamedPngOfAnotherFormatShows()
{
    // Read as Qt's own engine reads it, by its contents.
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(qRgb(20, 40, 220));
    QVERIFY(image.save(path, "BMP"));
    const QIcon icon(path);
    QCOMPARE(icon.availableSizes(), QList<QSize> { QSize(12, 12) });
    QCOMPARE(centre(icon.pixmap(12, 12)), qRgb(20, 40, 220));
}

void TestLazyIconEngine::readsTheFileWhenFirstDrawn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    writePng(path, Qt::red, 32);
    const QIcon icon(path);
    // Replaced before anything asked for the picture: the icon shows the file as it is then.
    writePng(path, Qt::blue, 32);
    QCOMPARE(centre(icon.pixmap(16, 16)), QColor(Qt::blue).rgb());
    // Read once: later changes to the file do not reach it any more.
    writePng(path, Qt::green, 32);
    QCOMPARE(centre(icon.pixmap(16, 16)), QColor(Qt::blue).rgb());
}

void TestLazyIconEngine::sameAsQtsOwnEngine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    writePng(path, QColor(10, 200, 30), 64);
    const QIcon lazy(path);
    QIcon own;
    own.addPixmap(QPixmap(path)); // Qt's pixmap engine, the same picture
    QVERIFY(!lazy.isNull());
    QCOMPARE(lazy.availableSizes(), own.availableSizes());
    QCOMPARE(lazy.actualSize(QSize(24, 24)), own.actualSize(QSize(24, 24)));
    QCOMPARE(lazy.actualSize(QSize(128, 128)), QSize(64, 64));
    QCOMPARE(lazy.pixmap(24, 24).toImage(), own.pixmap(24, 24).toImage());
    QCOMPARE(lazy.pixmap(24, 24, QIcon::Disabled).toImage(), own.pixmap(24, 24, QIcon::Disabled).toImage());

    QImage painted(20, 20, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    lazy.paint(&painter, painted.rect());
    painter.end();
    QCOMPARE(painted.pixel(10, 10), QColor(10, 200, 30).rgb());
}

void TestLazyIconEngine::measuresWithoutReadingThePicture()
{
    // A picture wider than high, measured in every mode and state into sizes around its own, as
    // Qt's own engine measures it; measuring reads the header only, so the picture replaced
    // afterwards is the one drawn.
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.png");
    QImage wide(48, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(path, "PNG"));
    QIcon own;
    own.addPixmap(QPixmap(path));
    const QIcon lazy(path);
    for (const QSize& asked :
        { QSize(16, 16), QSize(24, 10), QSize(48, 20), QSize(100, 8), QSize(64, 64), QSize(0, 0) }) {
        for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected }) {
            for (QIcon::State state : { QIcon::Off, QIcon::On })
                QCOMPARE(lazy.actualSize(asked, mode, state), own.actualSize(asked, mode, state));
        }
    }
    wide.fill(Qt::blue);
    QVERIFY(wide.save(path, "PNG"));
    QCOMPARE(centre(lazy.pixmap(48, 20)), QColor(Qt::blue).rgb());
}

void TestLazyIconEngine::fromFileIsTheIconOfTheFile()
{
    // As QIcon(fileName): a PNG, a missing PNG, a file of another format, no file at all.
    QTemporaryDir dir;
    const QString png = dir.filePath("icon.png");
    writePng(png, QColor(200, 100, 0), 24);
    const QString bmp = dir.filePath("icon.bmp");
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 90, 180));
    QVERIFY(image.save(bmp, "BMP"));
    for (const QString& path : { png, dir.filePath("missing.png"), bmp, QString() }) {
        const QIcon made = LazyIconEngine::fromFile(path);
        const QIcon own(path);
        QCOMPARE(made.isNull(), own.isNull());
        QCOMPARE(made.availableSizes(), own.availableSizes());
        QCOMPARE(made.actualSize(QSize(16, 16)), own.actualSize(QSize(16, 16)));
        QCOMPARE(made.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
        QCOMPARE(made.pixmap(16, 16, QIcon::Disabled).toImage(), own.pixmap(16, 16, QIcon::Disabled).toImage());
    }
}

void TestLazyIconEngine::missingFileDrawsNothing()
{
    // As with Qt's own engine: the icon is not null, but has no size and draws no pixels.
    QTemporaryDir dir;
    const QIcon icon(dir.filePath("no-such-icon.png"));
    QVERIFY(!icon.isNull());
    QVERIFY(icon.pixmap(16, 16).isNull());
    QVERIFY(icon.availableSizes().isEmpty());
    QCOMPARE(icon.actualSize(QSize(16, 16)), QSize());
}

void TestLazyIconEngine::copiesShareTheLoadedIcon()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    writePng(path, Qt::red, 16);
    const QIcon first(path);
    QIcon second = first;
    second.addFile(path, QSize(16, 16), QIcon::Active); // detaches: an engine of its own
    QCOMPARE(centre(first.pixmap(16, 16)), QColor(Qt::red).rgb());
    QCOMPARE(centre(second.pixmap(16, 16, QIcon::Active)), QColor(Qt::red).rgb());
}

QTEST_MAIN(TestLazyIconEngine)
#include "tst_lazyiconengine.moc"
