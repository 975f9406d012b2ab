// Paints boolean cells into an image with a fixed style and checks where text and icon land.
#include "views/booltextdelegate.h"

#include "support/testappfolder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QtTest>

namespace {
// Paints one cell for a given boolean and icon pair, then measures which pixel columns carry ink
// on each side of the delegate's text offset. The placement test splits the picture at that
// offset: ink to its left must be the icon, ink from there on must be the text. The helper paints
// on white with a white base colour, so a pixel that isn't white was drawn by the delegate.
const QRect kCell(0, 0, 120, 24);

// The columns (left to right) in which a painted pixel differs from the background.
QPair<int, int> inkColumns(const QImage& image, int from, int to, QRgb background)
{
    // Both stay -1 if the range holds no ink, which the caller uses to tell a missing icon from a
    // drawn one. The end of the range is exclusive while the returned last column is inclusive:
    // ink in columns 30 to 90 gives 30 and 90.
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                // One differing pixel settles the column, so the rest of it need not be read.
                break;
            }
        }
    }
    return { first, last };
}
} // namespace

class TestBoolTextDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placement_data();
    void placement();

private:
    QImage paint(BoolTextDelegate& delegate, const QVariant& value);
    TestAppFolder m_folder;
    QScopedPointer<QStyle> m_style;
};

void TestBoolTextDelegate::initTestCase()
{
    // This instance belongs to the test and only supplies the palette. QApplication takes
    // ownership of the style it is given, so it gets an instance of its own. Sharing one would
    // delete it twice.
    m_style.reset(QStyleFactory::create("Fusion"));
    QVERIFY(m_style);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

QImage TestBoolTextDelegate::paint(BoolTextDelegate& delegate, const QVariant& value)
{
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 1), value, Qt::DisplayRole);
    // The image is exactly as large as the cell, so text too long for the cell can't show up
    // outside it.
    QImage image(kCell.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = kCell;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette = m_style->standardPalette();
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    // The same font is used for the expected width in placement, so the two measurements agree on
    // any machine.
    option.font = QFont(QApplication::font());
    option.fontMetrics = QFontMetrics(option.font);
    delegate.paint(&painter, option, model.index(0, 1));
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

void TestBoolTextDelegate::placement_data()
{
    QTest::addColumn<QString>("trueIcon");
    QTest::addColumn<QString>("falseIcon");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("iconShown");
    QTest::newRow("binary input on: warning icon") << ":/icon/warning2.png"
                                                   << "" << true << true;
    QTest::newRow("binary input off: no icon") << ":/icon/warning2.png"
                                               << "" << false << false;
    QTest::newRow("strap off: close icon") << ":/icon/check.png"
                                           << ":/icon/close.png" << false << true;
    QTest::newRow("report: no icons") << ""
                                      << "" << true << false;
}

void TestBoolTextDelegate::placement()
{
    QFETCH(QString, trueIcon);
    QFETCH(QString, falseIcon);
    QFETCH(bool, value);
    QFETCH(bool, iconShown);
    // An empty name stands for no icon at all, so the delegate gets a null QIcon and not one made
    // from an empty path.
    const QIcon on = trueIcon.isEmpty() ? QIcon() : QIcon(trueIcon);
    const QIcon off = falseIcon.isEmpty() ? QIcon() : QIcon(falseIcon);
    BoolTextDelegate delegate("Occurred", "Disappeared", on, off);
    const QImage image = paint(delegate, value);
    const QRgb white = qRgb(255, 255, 255);

    const auto icon = inkColumns(image, 0, BoolTextDelegate::TextOffset, white);
    // Any ink left of the text offset counts as the icon, so text that starts too early would fail
    // the rows that expect none.
    QCOMPARE(icon.first >= 0, iconShown);
    if (iconShown)
        QVERIFY2(icon.second < BoolTextDelegate::IconWidth, qPrintable(QString::number(icon.second)));

    // The text starts within a pixel or two of its fixed offset, icon or not, and fits the cell.
    const auto text = inkColumns(image, BoolTextDelegate::TextOffset, kCell.width(), white);
    // The scan starts at the offset, so this can fail only with -1, when no text was drawn.
    QVERIFY(text.first >= BoolTextDelegate::TextOffset);
    QVERIFY2(text.first <= BoolTextDelegate::TextOffset + 3, qPrintable(QString::number(text.first)));
    const int expected = QFontMetrics(QApplication::font()).horizontalAdvance(value ? "Occurred" : "Disappeared");
    // The inked span is slightly narrower than the advance because of the space around the glyphs,
    // hence the tolerance of 3 pixels. A cut or elided text would miss it by far more.
    QVERIFY(qAbs((text.second - text.first) - expected) <= 3);
}

QTEST_MAIN(TestBoolTextDelegate)
#include "tst_booltextdelegate.moc"
