/*
 * Checks the table model that turns plot channels into cell texts, tool tips and colours, along
 * with the two reorder dialogs and the combo box delegate used around it. The tests fill a model
 * with channels made by the helpers below, set the order of the value kinds where it matters, and
 * read the outcome through data and its roles. The T1 and T2 columns come from the channel's
 * t1Values and t2Values. The default locale is shared by the whole process: initTestCase sets it
 * to C, and a test that changes it has to set it back.
 */
#include "comtrade/core/wavecalculations.h"
#include "viewer/channelcombodelegate.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradesettingsdialog.h"
#include "viewer/comtradesortchanneldialog.h"

#include <QComboBox>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {
// T1 has three kinds and T2 only RMS, so one channel shows both a present value and a missing one.
// RMS carries a fourth decimal to make the rounding visible: 70.7107 becomes 70.711.
PlotChannel analog(const QString& name, const QString& phase)
{
    PlotChannel channel;
    channel.name = name;
    channel.unit = QStringLiteral("A");
    channel.phase = phase;
    channel.t1Values = { { QStringLiteral("RMS"), 70.7107 }, { QStringLiteral("Phase"), 90.0 },
        { QStringLiteral("Raw Value"), 1234.5 } };
    channel.t2Values = { { QStringLiteral("RMS"), 2.5 } };
    return channel;
}

// A digital channel carries only its instant value at each cursor; unit and phase stay at their
// defaults.
PlotChannel digital(const QString& name, double t1, double t2)
{
    PlotChannel channel;
    channel.name = name;
    channel.isDigital = true;
    channel.t1Values = { { QStringLiteral("Instant Value"), t1 } };
    channel.t2Values = { { QStringLiteral("Instant Value"), t2 } };
    return channel;
}

// The 13 kinds in ascending order, from RMS as 0 to Raw Value as 12. Tests that want another order
// start from this list and move entries.
QList<int> defaultKinds()
{
    QList<int> kinds;
    for (int kind = 0; kind < 13; ++kind)
        kinds << kind;
    return kinds;
}

// Moves the list row from to the place of row to, as a drag in the list does.
void moveRow(ReorderListDialog& dialog, int from, int to)
{
    auto* model = qobject_cast<QStandardItemModel*>(dialog.listView()->model());
    QVERIFY(model);
    // takeRow hands the items over without deleting them, and insertRow gives them back to the
    // model. The target row counts in the list that already lacks the taken row.
    const QList<QStandardItem*> row = model->takeRow(from);
    model->insertRow(to, row);
}
}

class TestComtradeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headersAndFlags();
    void analogRowShowsTheFirstThreeKinds();
    void reorderedKindsChangeTheRow();
    void digitalRowShowsInstantValuesWhateverTheOrder();
    void toolTipListsEveryKindWithAValue();
    void userRoleMapsEveryT1Key();
    void phasesStayBelow360();
    void numbersFollowTheDefaultLocale();
    void phaseColours_data();
    void phaseColours();
    void invalidIndexesAndRowsAreEmpty();
    void updateChannelReplacesOneRow();
    void settingsDialogOffersTheDefaultOrder();
    void settingsDialogReadsTheDraggedOrder();
    void sortDialogReturnsTheRowsInOrder();
    void comboOffersEveryChannelAndReportsTheChoice();
};

void TestComtradeModel::initTestCase()
{
    // Fixes the decimal point and leaves out group separators, so that the expected texts do not
    // depend on the machine's settings.
    QLocale::setDefault(QLocale::c());
}

void TestComtradeModel::headersAndFlags()
{
    ComtradeModel model;
    // The tester listens to the model's signals and checks its consistency after each change,
    // reporting through QtTest. It is attached before the channels are set, so it sees that change
    // too.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 4);
    const QStringList titles = { "Channel", "Category", "T1", "T2" };
    for (int column = 0; column < 4; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), titles.at(column));
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    // Row headers count from 1 and do not look at the number of rows: the model is still empty
    // here, yet section 41 gives 42.
    QCOMPARE(model.headerData(41, Qt::Vertical).toInt(), 42);

    model.setChannels({ analog("IA", "A") });
    // Only the channel name can be edited, which is what lets a delegate open its combo box there
    // and nowhere else in the row.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    for (int column = 1; column < 4; ++column)
        QCOMPARE(model.flags(model.index(0, column)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void TestComtradeModel::analogRowShowsTheFirstThreeKinds()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A") });
    model.setKinds(defaultKinds());
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("IA"));
    // Of the 13 kinds in the order only the first three get a line, whether or not the channel has
    // a value for them.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("RMS\nPhase\nInstant Value"));
    // Kinds without a value show five blanks.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("70.711\n90.000\n     "));
    // T2 has no phase. The blank lines keep each value level with its kind in the category column.
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("2.500\n     \n     "));
    // The value column sets its own alignment, while the category column leaves it to the view.
    QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QVERIFY(!model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor("#CCE8CF"));
    QCOMPARE(model.data(model.index(0, 3), ComtradeModel::DigitalRole).toBool(), false);
}

void TestComtradeModel::reorderedKindsChangeTheRow()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A") });
    QList<int> kinds = defaultKinds();
    // Moves Raw Value to the front, so the order becomes 12, 0, 1, 2 and so on.
    kinds.move(12, 0);
    model.setKinds(kinds);
    // Instant Value has slipped to fourth place and is no longer shown; the values in the next
    // column follow the same order.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Raw Value\nRMS\nPhase"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("1234.500\n70.711\n90.000"));
}

void TestComtradeModel::digitalRowShowsInstantValuesWhateverTheOrder()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ digital("Trip", 1, 0), digital("Start", 0, 1) });
    QList<int> kinds = defaultKinds();
    // The same move that changes an analog row above must leave digital rows as they are.
    kinds.move(12, 0);
    model.setKinds(kinds);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Instant Value"));
    // A digital state is written as a whole number, without the three decimals of analog values.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("1"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("0"));
    QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("1"));
    QCOMPARE(model.data(model.index(0, 0), ComtradeModel::DigitalRole).toBool(), true);
    PlotChannel empty = digital("None", 0, 0);
    // Without a T1 value a digital cell reads 0, where an analog one would show blanks.
    empty.t1Values.clear();
    model.setChannels({ empty });
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("0"));
}

void TestComtradeModel::toolTipListsEveryKindWithAValue()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A") });
    model.setKinds(defaultKinds());
    // A kind is listed when T1 has a value for it. A value missing at T2 appears as 0.000 here,
    // unlike the blanks in the cell, and Instant Value, which has none at T1, gets no line.
    const QString tip = QStringLiteral("RMS: T1=70.711 • T2=2.500\nPhase: T1=90.000 • T2=0.000\n"
                                       "Raw Value: T1=1234.500 • T2=0.000");
    for (int column = 1; column < 4; ++column)
        QCOMPARE(model.data(model.index(0, column), Qt::ToolTipRole).toString(), tip);
    // The name column has no tip.
    QVERIFY(model.data(model.index(0, 0), Qt::ToolTipRole).toString().isEmpty());

    // The cycle the values take ends the tip of an analog row with values, and only there.
    model.setCycleNote(QStringLiteral("T1: one cycle taken as 48 samples (47.90 at the recording's rate)"));
    QCOMPARE(model.data(model.index(0, 2), Qt::ToolTipRole).toString(), tip + "\n" + model.cycleNote());
    model.setChannels({ digital("Trip", 1, 0) });
    QVERIFY(!model.data(model.index(0, 2), Qt::ToolTipRole).toString().contains(model.cycleNote()));

    PlotChannel none = analog("IB", "B");
    // T2 still has its RMS and the cycle note is still set, but with no T1 values the tip stays
    // empty.
    none.t1Values.clear();
    model.setChannels({ none });
    QVERIFY(model.data(model.index(0, 2), Qt::ToolTipRole).toString().isEmpty());
}

void TestComtradeModel::phasesStayBelow360()
{
    // A phase a hair below 360 degrees is 0 at three decimals, in the cell, the tip and the user role;
    // 359.999 stays; other kinds are not phases.
    ComtradeModel model;
    PlotChannel channel = analog("IA", "A");
    // Both kinds get the same number to show the difference: RMS rounds to 360.000, while Phase
    // wraps to 0.000.
    channel.t1Values = { { QStringLiteral("RMS"), 359.9997 }, { QStringLiteral("Phase"), 359.9997 } };
    // 359.9993 rounds down to 359.999, so there is nothing to wrap.
    channel.t2Values = { { QStringLiteral("RMS"), 1.0 }, { QStringLiteral("Phase"), 359.9993 } };
    model.setChannels({ channel });
    model.setKinds(defaultKinds());
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("360.000\n0.000\n     "));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1.000\n359.999\n     "));
    QVERIFY(model.data(model.index(0, 2), Qt::ToolTipRole).toString().contains("Phase: T1=0.000 • T2=359.999"));
    // Numbers in this role are padded with blanks to seven characters, the width of 359.999.
    QCOMPARE(model.data(model.index(0, 2), Qt::UserRole).toMap().value("Phase").toString(),
        QStringLiteral("T1=  0.000 • T2=359.999"));
}

void TestComtradeModel::userRoleMapsEveryT1Key()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A") });
    // No kind order has been set, so the map's content depends on the channel's T1 values alone.
    const QVariantMap map = model.data(model.index(0, 2), Qt::UserRole).toMap();
    // QVariantMap sorts its keys by character code, so RMS comes before Raw Value: capital M sorts
    // before small a.
    QCOMPARE(map.keys(), QStringList({ "Phase", "RMS", "Raw Value" }));
    QCOMPARE(map.value("RMS").toString(), QStringLiteral("T1= 70.711 • T2=  2.500"));
    QCOMPARE(map.value("Phase").toString(), QStringLiteral("T1= 90.000 • T2=  0.000"));
}

void TestComtradeModel::numbersFollowTheDefaultLocale()
{
    // Set before the model is made, so that the model meets the German default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    PlotChannel channel = analog("IA", "A");
    channel.t1Values = { { QStringLiteral("RMS"), 12345.5 } };
    model.setChannels({ channel });
    model.setKinds(defaultKinds());
    // Set back before the comparison, since a failing QCOMPARE leaves the function at once and
    // would pass the German default on to later tests. It also shows that the model keeps the
    // locale it met earlier.
    QLocale::setDefault(QLocale::c());
    // Only the first line, the RMS, is compared; the channel has no other value.
    QCOMPARE(model.data(model.index(0, 2)).toString().section('\n', 0, 0), QStringLiteral("12.345,500"));
}

void TestComtradeModel::phaseColours_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QColor>("colour");
    // Phases go by A, B, C or by R, S, T, and both namings share their colours. The rows mix upper
    // and lower case because case does not matter.
    QTest::newRow("A") << "A" << QColor("#FFFF00");
    QTest::newRow("r") << "r" << QColor("#FFFF00");
    QTest::newRow("b") << "b" << QColor("#00FF00");
    QTest::newRow("S") << "S" << QColor("#00FF00");
    QTest::newRow("C") << "C" << QColor("#FF0000");
    QTest::newRow("t") << "t" << QColor("#FF0000");
    QTest::newRow("N") << "N" << QColor(Qt::blue);
    QTest::newRow("0") << "0" << QColor(Qt::blue);
    // A phase that is empty or none of the six letters gets blue.
    QTest::newRow("none") << "" << QColor(Qt::blue);
}

void TestComtradeModel::phaseColours()
{
    QFETCH(QString, phase);
    QFETCH(QColor, colour);
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("X", phase) });
    // The curve colour has a role of its own; the cell background stays the same whatever the
    // phase.
    const QBrush brush = model.data(model.index(0, 2), ComtradeModel::CurveBrushRole).value<QBrush>();
    QCOMPARE(brush.color(), colour);
    QCOMPARE(brush.style(), Qt::SolidPattern);
}

void TestComtradeModel::invalidIndexesAndRowsAreEmpty()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A") });
    ComtradeModel other;
    QAbstractItemModelTester otherTester(&other, QAbstractItemModelTester::FailureReportingMode::QtTest);
    other.setChannels({ analog("IA", "A"), analog("IB", "B") });
    QVERIFY(!model.data(QModelIndex()).isValid());
    // Row 1 exists in the other model but not in this one, which must answer with an invalid value
    // instead of reading past its channels.
    QVERIFY(!model.data(other.index(1, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    QCOMPARE(model.rowCount(), 1);
}

void TestComtradeModel::updateChannelReplacesOneRow()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A"), analog("IB", "B") });
    // Attached after the channels are set, so it counts only what updateChannel emits.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updateChannel(1, digital("Trip", 1, 1));
    QCOMPARE(changed.count(), 1);
    // The single signal spans columns 0 to 3 of the row, as a new channel can change every cell in
    // it.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 3));
    QCOMPARE(model.channels().at(1).name, QStringLiteral("Trip"));
    QVERIFY(model.channels().at(1).isDigital);
    QCOMPARE(model.channels().at(0).name, QStringLiteral("IA"));
    // With two channels the valid rows are 0 and 1. Rows 2 and -1 lie just outside and are ignored
    // without a signal.
    model.updateChannel(2, digital("X", 0, 0));
    model.updateChannel(-1, digital("X", 0, 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.rowCount(), 2);
}

void TestComtradeModel::settingsDialogOffersTheDefaultOrder()
{
    ComtradeSettingsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Comtrade Settings"));
    QCOMPARE(dialog.size(), QSize(400, 600));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.kindOrder(), defaultKinds());
    QCOMPARE(dialog.rowTexts().first(), QStringLiteral("RMS"));
    QCOMPARE(dialog.rowTexts().last(), QStringLiteral("Raw Value"));
    QCOMPARE(dialog.listView()->dragDropMode(), QAbstractItemView::InternalMove);
    const auto* model = qobject_cast<QStandardItemModel*>(dialog.listView()->model());
    // Without the drop flag on the items a dragged row can only land between others, not on top of
    // one and replace it. They cannot be edited either, which matters because the order is read
    // from their texts.
    QCOMPARE(model->item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
}

void TestComtradeModel::settingsDialogReadsTheDraggedOrder()
{
    ComtradeSettingsDialog dialog;
    // Raw Value goes from the last row to the first, the same move as in the expected list below.
    moveRow(dialog, 12, 0);
    QList<int> expected = defaultKinds();
    expected.move(12, 0);
    QCOMPARE(dialog.kindOrder(), expected);
    // A text that names no kind reads as kind 0.
    auto* model = qobject_cast<QStandardItemModel*>(dialog.listView()->model());
    model->item(1)->setText(QStringLiteral("Something else"));
    QCOMPARE(dialog.kindOrder().at(1), 0);
    // A new dialog starts from the default order again.
    ComtradeSettingsDialog again;
    QCOMPARE(again.kindOrder(), defaultKinds());
}

void TestComtradeModel::sortDialogReturnsTheRowsInOrder()
{
    ComtradeSortChannelDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reorder the channels"));
    dialog.setChannelNames({ "IA", "IB", "UA" });
    moveRow(dialog, 2, 0);
    QCOMPARE(dialog.channelNames(), QStringList({ "UA", "IA", "IB" }));
    // A second call replaces the earlier names instead of adding to them.
    dialog.setChannelNames({ "X" });
    QCOMPARE(dialog.channelNames(), QStringList({ "X" }));
}

void TestComtradeModel::comboOffersEveryChannelAndReportsTheChoice()
{
    ComtradeModel model;
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setChannels({ analog("IA", "A"), analog("IB", "B") });
    // The delegate has its own list of names, which may hold more than the table shows: UA has no
    // row in the model.
    ChannelComboDelegate delegate({ "IA", "IB", "UA" });
    QWidget parent;
    auto* combo = qobject_cast<QComboBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(1, 0)));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    // Selects the name of the row's channel; the signal spy comes after this, so it records only
    // the choice reported later.
    delegate.setEditorData(combo, model.index(1, 0));
    QCOMPARE(combo->currentText(), QStringLiteral("IB"));
    QSignalSpy chosen(&delegate, &ChannelComboDelegate::channelNameChanged);
    // The name the combo already shows is still reported.
    delegate.setModelData(combo, &model, model.index(1, 0));
    QCOMPARE(chosen.count(), 1);
    // The signal carries the row first and then the chosen name; acting on it is left to the
    // receiver.
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("IB"));
    // The model itself does not change.
    QCOMPARE(model.channels().at(1).name, QStringLiteral("IB"));

    // This name is not among the three the delegate offers.
    PlotChannel unknown = analog("Other", "");
    model.updateChannel(0, unknown);
    delegate.setEditorData(combo, model.index(0, 0));
    // With no matching entry the combo box keeps its earlier selection instead of being cleared.
    QCOMPARE(combo->currentText(), QStringLiteral("IB"));
}

// The dialogs and the combo box are widgets, so the test needs a full application.
QTEST_MAIN(TestComtradeModel)
#include "tst_comtrademodel.moc"
