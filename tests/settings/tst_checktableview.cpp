/*
 * Drives the check table's view as a user does, by selection, shortcuts, mouse and context menu,
 * and reads the outcome from the model. The check and uncheck actions apply to the cells selected
 * at that moment, and the model decides what a tick does, so the same view serves plain and
 * exclusive tables. Tests that send keys or clicks first wait for the window to be active or
 * exposed.
 */
#include "settings/checktablemodel.h"
#include "settings/checktableview.h"
#include "settings/exclusivechecktablemodel.h"
#include "settings/iconcheckdelegate.h"
#include "support/testappfolder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

class TestCheckTableView : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void setModelInstallsDelegate();
    void ctrlEChecksSelection();
    void exclusiveColumnKeepsLastProcessed();
    void uncheckableCellsAreNotSelected();
    void contextMenu();

private:
    static void selectCells(CheckTableView& view, const QList<QPoint>& cells);
    TestAppFolder m_folder;
};

// Each point is (column, row), the reverse of the order index() takes: { 2, 1 } is row 1, column
// 2. The old selection is cleared, then cells are added one at a time, so they need not be
// adjacent.
void TestCheckTableView::selectCells(CheckTableView& view, const QList<QPoint>& cells)
{
    view.selectionModel()->clearSelection();
    for (const QPoint& cell : cells) {
        const QModelIndex index = view.model()->index(cell.y(), cell.x());
        view.selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

void TestCheckTableView::construction()
{
    CheckTableView view;
    QCOMPARE(view.contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectItems);
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!view.alternatingRowColors());
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view.actions(), (QList<QAction*> { view.checkAction(), view.uncheckAction() }));
    QCOMPARE(view.checkAction()->text(), QStringLiteral("Check"));
    QCOMPARE(view.checkAction()->shortcut(), QKeySequence("Ctrl+E"));
    QCOMPARE(view.uncheckAction()->text(), QStringLiteral("Uncheck"));
    QCOMPARE(view.uncheckAction()->shortcut(), QKeySequence("Ctrl+U"));
    QVERIFY(!view.checkAction()->icon().isNull());
    QVERIFY(!view.uncheckAction()->icon().isNull());
    // Without a model nothing happens.
    view.checkSelected(true);
}

void TestCheckTableView::setModelInstallsDelegate()
{
    CheckTableModel model;
    model.setTableSize(2, 2);
    CheckTableView view;
    view.setModel(&model, 1);
    QCOMPARE(view.model(), &model);
    auto* delegate = qobject_cast<IconCheckDelegate*>(view.itemDelegate());
    QVERIFY(delegate);
    // A Qt view does not own its delegate, so it is the parent that frees it.
    QCOMPARE(delegate->parent(), &view);
    QCOMPARE(delegate->mode(), 1);
    // Setting the same model again still has to bring in the new mode.
    view.setModel(&model, 0);
    QCOMPARE(qobject_cast<IconCheckDelegate*>(view.itemDelegate())->mode(), 0);
}

void TestCheckTableView::ctrlEChecksSelection()
{
    CheckTableModel model;
    model.setTableSize(3, 4);
    CheckTableView view;
    view.setModel(&model, 1);
    view.show();
    view.activateWindow();
    // A window shortcut fires only in the active window; without this wait the key presses could
    // be lost.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    selectCells(view, { { 0, 0 }, { 2, 1 }, { 3, 2 } });
    QTest::keyClick(&view, Qt::Key_E, Qt::ControlModifier);
    // With 4 columns, column 0 is bit 3 (0x8), column 2 is bit 1 (0x2) and column 3 is bit 0
    // (0x1).
    QCOMPARE(model.rowValue(0), 0x8);
    QCOMPARE(model.rowValue(1), 0x2);
    QCOMPARE(model.rowValue(2), 0x1);
    // Row 1 is left out this time, so its 0x2 must survive Ctrl+U.
    selectCells(view, { { 0, 0 }, { 3, 2 } });
    QTest::keyClick(&view, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(model.rowValue(0), 0);
    QCOMPARE(model.rowValue(1), 0x2);
    QCOMPARE(model.rowValue(2), 0);
}

void TestCheckTableView::exclusiveColumnKeepsLastProcessed()
{
    ExclusiveCheckTableModel model;
    model.setTableSize(4, 3);
    CheckTableView view;
    view.setModel(&model, 1);
    view.show();
    selectCells(view, { { 1, 0 }, { 1, 2 }, { 1, 3 } });
    // Qt does not promise that selected indexes come sorted by row, so the order is taken before
    // the action runs. Each tick takes the column from the one before, which leaves the last index
    // ticked.
    const QModelIndexList order = view.selectionModel()->selectedIndexes();
    view.checkAction()->trigger();
    int checked = 0;
    for (int r = 0; r < 4; ++r)
        checked += model.index(r, 1).data(Qt::UserRole).toBool() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(order.last().data(Qt::UserRole).toBool());
}

void TestCheckTableView::uncheckableCellsAreNotSelected()
{
    CheckTableModel model;
    model.setTableSize(3, 2);
    model.setCheckableRows(0, { 1 });
    CheckTableView view;
    view.setModel(&model, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Cells without the selectable flag stay out of the selection: column 0 allows row 1 only, so
    // rows 0 and 2 are skipped there.
    view.selectAll();
    QVERIFY(!view.selectionModel()->isSelected(model.index(0, 0)));
    QVERIFY(view.selectionModel()->isSelected(model.index(1, 0)));
    view.checkSelected(true);
    QCOMPARE(model.checkedRows(0), QSet<int> { 1 });
    QCOMPARE(model.checkedRows(1), (QSet<int> { 0, 1, 2 }));
    // A click on such a cell must not select it either.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2, 0)).center());
    QVERIFY(!view.selectionModel()->isSelected(model.index(2, 0)));
}

void TestCheckTableView::contextMenu()
{
    CheckTableModel model;
    model.setTableSize(2, 2);
    CheckTableView view;
    view.setModel(&model, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    selectCells(view, { { 1, 1 } });
    QStringList texts;
    QPoint shownAt;
    // Queued before the menu is requested, because the request below returns only once the menu
    // has closed; the timer fires while the menu is open. If no popup is up, nothing is recorded
    // and the comparison of the texts fails.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            texts << action->text();
        shownAt = menu->pos();
        // Choose "Check" as the user would.
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The request carries a viewport position, while the menu's position is in screen coordinates,
    // hence the mapping in the check below.
    const QPoint pos = view.visualRect(model.index(1, 1)).center();
    emit view.customContextMenuRequested(pos);
    QCOMPARE(texts, (QStringList { "Check", "Uncheck" }));
    QCOMPARE(shownAt, view.viewport()->mapToGlobal(pos));
    QCOMPARE(model.rowValue(1), 0x1);
}

QTEST_MAIN(TestCheckTableView)
#include "tst_checktableview.moc"
