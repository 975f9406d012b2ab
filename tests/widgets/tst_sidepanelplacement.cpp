#include "support/fitcheck.h"
#include "widgets/flowlayout.h"
#include "widgets/sidepanelarea.h"
#include "widgets/sidepanelplacement.h"
#include "widgets/wrapbutton.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A page as the setting tabs build it: a table asking for a fixed width, and beside it a panel of
// two groups of buttons, the first with a labelled field and a separator.
struct Page
{
    QWidget widget;
    QTableWidget* table = nullptr;
    SidePanelArea* area = nullptr;
    SidePanelPlacement* placement = nullptr;
    QList<QWidget*> items;
    int tableNeeds = 500;

    explicit Page(int pointSize)
    {
        QFont font = widget.font();
        font.setPointSize(pointSize);
        widget.setFont(font);
        auto* layout = new QHBoxLayout(&widget);
        // The page takes any width it is given, as one inside a window does.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        table = new QTableWidget(30, 3, &widget);
        layout->addWidget(table, 1);
        auto* panel = new QWidget;
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        area = new SidePanelArea(panel, &widget);
        layout->addWidget(area);

        auto* operation = new QGroupBox(QStringLiteral("Operation"), panel);
        auto* flow = new FlowLayout(operation);
        auto* row = new QFormLayout;
        row->setRowWrapPolicy(QFormLayout::WrapLongRows);
        auto* spin = new QSpinBox(operation);
        row->addRow(new QLabel(QStringLiteral("Active Group:"), operation), spin);
        flow->addLayout(row);
        items << spin;
        for (const char* text : { "Upload Active Group", "Switch Active Group" })
            items << addButton(flow, text, operation);
        auto* line = new QFrame(operation);
        line->setFrameShape(QFrame::HLine);
        flow->addSeparator(line);
        for (const char* text : { "Upload", "Download", "Save", "Open" })
            items << addButton(flow, text, operation);
        panelLayout->addWidget(operation);

        auto* words = new QGroupBox(QStringLiteral("Control Word"), panel);
        auto* wordFlow = new FlowLayout(words);
        for (const char* text : { "BI Control Word", "BO Control Word", "LED Control Word" })
            items << addButton(wordFlow, text, words);
        panelLayout->addWidget(words);
        panelLayout->addStretch();
        placement = new SidePanelPlacement(layout, table, area, [this] { return tableNeeds; });
    }

    static QWidget* addButton(FlowLayout* flow, const char* text, QWidget* parent)
    {
        auto* button = new WrapButton(QIcon(), QString::fromLatin1(text), parent);
        flow->addWidget(button);
        return button;
    }

    void resizeTo(int width)
    {
        widget.resize(width, 600);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestSidePanelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void besideStacksBelowFlows();
    void placementFollowsWidthAlone();
    void belowLeavesTableTheHeight();
};

// Beside the table every item has a row of its own, as wide as the column; below it the items share
// rows, the separator is hidden and starts a row, and the column's width is the same either way.
void TestSidePanelPlacement::besideStacksBelowFlows()
{
    Page page(11);
    page.tableNeeds = 300;
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    page.resizeTo(1200);
    QVERIFY(!page.area->isBelow());
    const int column = page.area->columnWidth();
    QSet<int> tops;
    for (QWidget* item : qAsConst(page.items)) {
        QVERIFY2(!tops.contains(item->y()), qPrintable(item->objectName()));
        tops.insert(item->mapTo(&page.widget, QPoint()).y());
    }
    const QList<QPushButton*> buttons = page.area->widget()->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        QCOMPARE(button->width(), buttons.first()->width());
    QVERIFY(page.area->widget()->findChild<QFrame*>(QString(), Qt::FindChildrenRecursively)->isVisible());

    page.tableNeeds = 1200;
    page.placement->update();
    page.resizeTo(1200);
    QVERIFY(page.area->isBelow());
    QCOMPARE(page.area->columnWidth(), column);
    QVERIFY(page.area->y() >= page.table->geometry().bottom());
    QCOMPARE(page.area->width(), page.table->width());
    // "Upload" and "Download" stand on one row, after the row the separator ended.
    QCOMPARE(page.items.at(3)->y(), page.items.at(4)->y());
    QVERIFY(page.items.at(3)->y() > page.items.at(2)->y());
    const QStringList problems = FitCheck().problems(&page.widget);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// Narrowing the page moves the panel below where the table would get less than it needs beside
// it, and widening it moves it back at the same width: the placement at a width is the same coming
// from either side, so a resize never swings it to and fro.
void TestSidePanelPlacement::placementFollowsWidthAlone()
{
    Page page(20);
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    page.resizeTo(1600);
    QVERIFY(!page.area->isBelow());
    QVERIFY(page.table->width() >= page.tableNeeds);
    QHash<int, bool> narrowing;
    for (int width = 1600; width >= 500; width -= 20) {
        page.resizeTo(width);
        narrowing.insert(width, page.area->isBelow());
        if (!page.area->isBelow())
            QVERIFY2(page.table->width() >= page.tableNeeds, qPrintable(QString::number(width)));
    }
    QVERIFY(page.area->isBelow());
    for (int width = 500; width <= 1600; width += 20) {
        page.resizeTo(width);
        QVERIFY2(page.area->isBelow() == narrowing.value(width), qPrintable(QString::number(width)));
    }
    QVERIFY(!page.area->isBelow());
}

// Below the table the panel takes at most two fifths of the page's height; what does not fit
// scrolls, its buttons whole.
void TestSidePanelPlacement::belowLeavesTableTheHeight()
{
    Page page(28);
    page.tableNeeds = 2000;
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    page.resizeTo(700);
    QVERIFY(page.area->isBelow());
    QVERIFY(page.area->height() <= page.widget.height() * 2 / 5);
    QVERIFY(page.table->height() >= page.widget.height() / 2);
    QVERIFY(page.area->verticalScrollBar()->isVisible());
    const QStringList problems = FitCheck().problems(&page.widget);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(TestSidePanelPlacement)
#include "tst_sidepanelplacement.moc"
