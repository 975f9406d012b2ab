#include "settings/bicontrolworddialog.h"
#include "settings/checktableview.h"
#include "settings/exclusivechecktablemodel.h"
#include "settings/iconcheckdelegate.h"
#include "support/modaldialoganswerer.h"
#include "support/screenshots.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"

#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

namespace {

// A BI table of 8 columns as the setting tab builds it: the last input may route to columns 0
// and 7 together (its header carried the suffix [81]).
ExclusiveCheckTableModel* makeBiModel(QObject* parent, const QList<int>& words)
{
    auto* model = new ExclusiveCheckTableModel(parent);
    model->setHeaders({ "Trip", "Close", "Alarm", "Block", "Reset", "Test", "Spare 1", "Spare 2" },
        { "BI1", "BI2", "BI3", "BI4", "BI5", "BI6 Breaker" });
    model->setTableSize(6, 8);
    model->setExceptions({ { 5, { 0, 7 } } });
    for (int r = 0; r < words.size(); ++r)
        model->setRowValue(r, words.at(r));
    return model;
}

} // namespace

class TestBIControlWordDialog : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void setConnectionNeedsBoth();
    void editEightColumns();
    void cancelIsRejected();
    void screenshots_data();
    void screenshots();

private:
    TestAppFolder m_folder;
};

void TestBIControlWordDialog::construction()
{
    BIControlWordDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("BI Control Word"));
    QVERIFY(!dialog.windowIcon().isNull());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.view());
    QCOMPARE(dialog.view()->parent(), &dialog);
    auto* ok = dialog.findChild<QPushButton*>("okButton");
    auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(!ok->icon().isNull() && !cancel->icon().isNull());
    QVERIFY(ok->minimumWidth() >= 80 && cancel->minimumWidth() >= 80);
    QVERIFY(!dialog.model());
    auto* model = makeBiModel(&dialog, {});
    dialog.setModel(model);
    QCOMPARE(dialog.model(), model);
    QCOMPARE(dialog.view()->model(), model);
    QCOMPARE(qobject_cast<IconCheckDelegate*>(dialog.view()->itemDelegate())->mode(), 1);
}

void TestBIControlWordDialog::setConnectionNeedsBoth()
{
    // The dialog only keeps the link for its caller; a half-given one is ignored without harm.
    BIControlWordDialog dialog;
    dialog.setConnection(nullptr, "tcp", nullptr);
    QCOMPARE(dialog.result(), 0);
}

void TestBIControlWordDialog::editEightColumns()
{
    BIControlWordDialog dialog;
    // BI3 has two bits set: an ordinary row shows both, as they are.
    auto* model = makeBiModel(&dialog, { 0, 0, 0x12, 0, 0, 0x81 });
    dialog.setModel(model);
    dialog.resize(800, 600);
    QCOMPARE(model->rowValue(2), 0x12);
    QCOMPARE(model->rowValue(5), 0x81);
    ModalDialogAnswerer answerer;
    answerer.enqueue([](QWidget* w) {
        auto* d = qobject_cast<BIControlWordDialog*>(w);
        QVERIFY(d);
        doubleClickCell(d->view(), 0, 1); // BI1 -> Close
        doubleClickCell(d->view(), 1, 1); // BI2 takes Close from BI1
        doubleClickCell(d->view(), 3, 4); // BI4 -> Reset
        doubleClickCell(d->view(), 3, 2); // BI4 moves to Alarm
        doubleClickCell(d->view(), 5, 3); // not allowed for BI6
        doubleClickCell(d->view(), 4, 0); // BI5 takes Trip from BI6, whose Spare 2 stays
        d->findChild<QPushButton*>("okButton")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(model->rowValue(0), 0);
    QCOMPARE(model->rowValue(1), 0x40);
    QCOMPARE(model->rowValue(2), 0x12);
    QCOMPARE(model->rowValue(3), 0x20);
    QCOMPARE(model->rowValue(4), 0x80);
    QCOMPARE(model->rowValue(5), 0x01);
    QCOMPARE(model->index(5, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("This cell cannot be checked"));
}

void TestBIControlWordDialog::cancelIsRejected()
{
    BIControlWordDialog dialog;
    dialog.setModel(makeBiModel(&dialog, { 0x80 }));
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::click("cancelButton"));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestBIControlWordDialog::screenshots_data()
{
    Screenshots::addLanguages();
}

void TestBIControlWordDialog::screenshots()
{
    QFETCH(QString, language);
    Screenshots shots;
    shots.useLanguage(language);
    BIControlWordDialog dialog;
    // BI6 Breaker also holds the bit of Spare 1, a column it may not check: a greyed tick.
    dialog.setModel(makeBiModel(&dialog, { 0x80, 0x40, 0x10, 0, 0x02, 0x83 }));
    dialog.view()->verticalHeader()->setMinimumSectionSize(50);
    dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.view()->selectionModel()->select(dialog.model()->index(3, 3), QItemSelectionModel::Select);
    dialog.resize(800, 600);
    const QString file = shots.shoot(&dialog, "bicontrolworddialog");
    QVERIFY2(!file.isEmpty(), qPrintable(language));
    if (language != QLatin1String("English"))
        QVERIFY(dialog.windowTitle() != QLatin1String("BI Control Word"));
}

QTEST_MAIN(TestBIControlWordDialog)
#include "tst_bicontrolworddialog.moc"
