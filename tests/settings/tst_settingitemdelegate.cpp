#include "device/devicetemplate.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <limits>

namespace {

Setting makeSetting(Setting::SettingType type,
    double value,
    double minimum,
    double maximum,
    double step = 0,
    const QString& unit = QString())
{
    return Setting(QStringLiteral("S"), unit, value, maximum, minimum, step, 1, type);
}

// Keeps every variant the delegate writes, to check its type.
class RecordingModel : public SettingsGroupModel
{
public:
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        written.append(value);
        return SettingsGroupModel::setData(index, value, role);
    }
    QList<QVariant> written;
};

// A setting table as a tab shows it: the model, the delegate on columns 1 and 2, editing on double click.
struct Table
{
    explicit Table(const QList<Setting>& settings)
    {
        SettingsGroup group;
        group.setSettings(settings);
        model.setSettingsGroup(group);
        view.setModel(&model);
        view.setItemDelegateForColumn(1, &delegate);
        view.setItemDelegateForColumn(2, &delegate);
        view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        view.horizontalHeader()->setMinimumSectionSize(100);
        view.setColumnWidth(2, 180);
        view.resize(900, 300);
        view.show();
    }

    // Opens the editor of row's "New Value" as the edit key does and returns it.
    template <typename Editor> Editor* open(int row)
    {
        view.setCurrentIndex(model.index(row, 2));
        view.edit(model.index(row, 2));
        return view.viewport()->findChild<Editor*>();
    }

    // Commits the open editor as Return does.
    void commit(QWidget* editor) { QTest::keyClick(editor, Qt::Key_Return); }

    QString newValueText(int row) const { return model.data(model.index(row, 2)).toString(); }
    QVariant newValue(int row) const { return model.newSettingsGroup().settings().at(row).value(); }

    RecordingModel model;
    SettingItemDelegate delegate;
    QTableView view;
};

} // namespace

class TestSettingItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void spinBoxBounds_data();
    void spinBoxBounds();
    void integerBeyondIntShowsTheBound();
    void floatEditor();
    void enumOptions_data();
    void enumOptions();
    void editAndCommit_data();
    void editAndCommit();
    void bitmaskField();
    void enumBeyondCapIsSpinBox();
    void decimalCommaLocale();
    void settingFromIndexWithoutModel();
    void buttonHitTest_data();
    void buttonHitTest();
    void buttonIsPainted();
    void screenshots_data();
    void screenshots();

private:
    TestAppFolder m_folder;
};

void TestSettingItemDelegate::init()
{
    clearTemplateConfiguration();
    QLocale::setDefault(QLocale::c());
}

void TestSettingItemDelegate::cleanup()
{
    clearTemplateConfiguration();
    QLocale::setDefault(QLocale::c());
}

void TestSettingItemDelegate::spinBoxBounds_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    QTest::newRow("truncated toward zero") << -5.7 << 5.7 << -5 << 5;
    QTest::newRow("plain") << 0.0 << 65535.0 << 0 << 65535;
    QTest::newRow("unsigned 32-bit maximum clamped") << 0.0 << 4294967295.0 << 0 << maxInt;
    QTest::newRow("far below int") << -1e12 << 10.0 << minInt << 10;
    QTest::newRow("NaN bounds") << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::quiet_NaN()
                                << 0 << 0;
}

void TestSettingItemDelegate::spinBoxBounds()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, low);
    QFETCH(int, high);
    Table table({ makeSetting(Setting::Integer, 0, minimum, maximum) });
    auto* spin = table.open<QSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), low);
    QCOMPARE(spin->maximum(), high);
}

void TestSettingItemDelegate::integerBeyondIntShowsTheBound()
{
    // An unsigned 32-bit setting: the editor cannot hold it, so it starts at its top, not at 0.
    Table table({ makeSetting(Setting::Integer, 4294967295.0, 0, 4294967295.0) });
    auto* spin = table.open<QSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->value(), std::numeric_limits<int>::max());
}

void TestSettingItemDelegate::floatEditor()
{
    Table table({ makeSetting(Setting::Float, 1.5, 0, 10, 3) });
    auto* spin = table.open<QDoubleSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->decimals(), 3);
    QCOMPARE(spin->singleStep(), 0.001);
    QCOMPARE(spin->minimum(), 0.0);
    QCOMPARE(spin->maximum(), 10.0);
    QCOMPARE(spin->value(), 1.5);
}

void TestSettingItemDelegate::enumOptions_data()
{
    QTest::addColumn<QStringList>("nf");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("option list, malformed skipped") << QStringList { "0:Off", "1:On", "x:y:z", "a:b", "7" } << 0.0
                                                    << 3.0 << QStringList { "0:Off", "1:On" } << QList<int> { 0, 1 };
    QTest::newRow("generated from range")
        << QStringList() << 0.0 << 3.0 << QStringList { "0:0", "1:1", "2:2", "3:3" } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("generated, fractional range")
        << QStringList() << -1.5 << 1.5 << QStringList { "-1:-1", "0:0", "1:1" } << QList<int> { -1, 0, 1 };
    QTest::newRow("empty list falls back to the range")
        << QStringList { "" } << 1.0 << 2.0 << QStringList { "1:1", "2:2" } << QList<int> { 1, 2 };
    QTest::newRow("empty range") << QStringList() << 3.0 << 2.0 << QStringList() << QList<int>();
}

void TestSettingItemDelegate::enumOptions()
{
    QFETCH(QStringList, nf);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, numbers);
    if (!nf.isEmpty())
        G_nfMaps.insert("NF1", nf == QStringList { "" } ? QStringList() : nf);
    Table table({ makeSetting(Setting::EnumType, 1, minimum, maximum, 0, "NF1") });
    auto* combo = table.open<QComboBox>(0);
    QVERIFY(combo);
    QStringList gotTexts;
    QList<int> gotNumbers;
    for (int i = 0; i < combo->count(); ++i) {
        gotTexts << combo->itemText(i);
        gotNumbers << combo->itemData(i).toInt();
        QCOMPARE(combo->itemData(i).userType(), int(QMetaType::Int));
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotNumbers, numbers);
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, QFontMetrics(combo->font()).horizontalAdvance(text));
    QCOMPARE(combo->view()->minimumWidth(), widest + 40);
}

void TestSettingItemDelegate::editAndCommit_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("storedType");
    QTest::newRow("float") << makeSetting(Setting::Float, 1.25, 0, 10, 2) << "1.25"
                           << "1.5"
                           << "1.50" << 1.5 << int(QMetaType::Double);
    QTest::newRow("float out of range clamps") << makeSetting(Setting::Float, 1.25, 0, 10, 2) << "1.25"
                                               << "99"
                                               << "9.00" << 9.0 << int(QMetaType::Double);
    QTest::newRow("integer") << makeSetting(Setting::Integer, 200, 0, 65535) << "200"
                             << "300"
                             << "300" << 300.0 << int(QMetaType::Int);
    QTest::newRow("bitmask lower case") << makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") << "0000"
                                        << "ff"
                                        << "00FF" << 255.0 << int(QMetaType::UInt);
    QTest::newRow("bitmask fifth digit refused") << makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") << "0000"
                                                 << "12345"
                                                 << "1234" << double(0x1234) << int(QMetaType::UInt);
}

void TestSettingItemDelegate::editAndCommit()
{
    QFETCH(Setting, setting);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(int, storedType);
    Table table({ setting });
    QWidget* editor = table.open<QWidget>(0);
    QVERIFY(editor);
    editor = table.view.indexWidget(table.model.index(0, 2));
    QVERIFY(editor);
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        line = editor->findChild<QLineEdit*>();
    QVERIFY(line);
    QCOMPARE(line->text(), shown);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, typed);
    table.commit(editor);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), text);
    QCOMPARE(table.newValue(0).toDouble(), stored);
    QCOMPARE(table.model.written.size(), 1);
    QCOMPARE(table.model.written.at(0).userType(), storedType);
}

void TestSettingItemDelegate::bitmaskField()
{
    Table table({ makeSetting(Setting::Bitmask, 0x12, 0, 65535, 0, "BO") });
    auto* edit = table.open<QLineEdit>(0);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("0012"));
    QTest::keyClicks(edit, "zz");
    QCOMPARE(edit->text(), QStringLiteral("0012"));
    // Return does not take an empty field, and committing it otherwise writes nothing.
    edit->clear();
    table.commit(edit);
    QVERIFY(table.view.indexWidget(table.model.index(0, 2)));
    table.delegate.setModelData(edit, &table.model, table.model.index(0, 2));
    QVERIFY(table.model.written.isEmpty());
    QCOMPARE(table.newValueText(0), QStringLiteral("0012"));

    // The delegate writes an unsigned int, through the edit role.
    QLineEdit direct;
    direct.setText("ff");
    SettingsGroupModel model;
    SettingsGroup group;
    group.setSettings({ makeSetting(Setting::Bitmask, 0, 0, 65535, 0, "BO") });
    model.setSettingsGroup(group);
    table.delegate.setModelData(&direct, &model, model.index(0, 2));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("00FF"));
}

void TestSettingItemDelegate::enumBeyondCapIsSpinBox()
{
    {
        Table table({ makeSetting(Setting::EnumType, 1, 0, 999, 0, "NF5") });
        auto* combo = table.open<QComboBox>(0);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 1000);
        QCOMPARE(combo->currentText(), QStringLiteral("1:1"));
        combo->setCurrentIndex(combo->findText("2:2"));
        table.commit(combo);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValueText(0), QStringLiteral("2"));
        QCOMPARE(table.newValue(0).toDouble(), 2.0);
    }
    {
        // The default range a device gives without a range answer.
        Table table({ makeSetting(Setting::EnumType, 7, 0, 99999999, 0, "NF5") });
        QVERIFY(!table.open<QComboBox>(0));
        auto* spin = table.view.viewport()->findChild<QSpinBox*>();
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 99999999);
        QCOMPARE(spin->value(), 7);
        spin->setValue(123456);
        table.commit(spin);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValueText(0), QStringLiteral("123456"));
    }
    {
        Table table({ makeSetting(Setting::EnumType, 7, 0, 1000, 0, "NF5") });
        QVERIFY(!table.open<QComboBox>(0));
        QVERIFY(table.view.viewport()->findChild<QSpinBox*>());
    }
    {
        // With an option list, the list is used whatever the range.
        G_nfMaps.insert("NF5", { "0:Off", "1:On" });
        Table table({ makeSetting(Setting::EnumType, 1, 0, 99999999, 0, "NF5") });
        auto* combo = table.open<QComboBox>(0);
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("1:On"));
        combo->setCurrentIndex(0);
        table.commit(combo);
        QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
        QCOMPARE(table.newValueText(0), QStringLiteral("0:Off"));
    }
}

void TestSettingItemDelegate::decimalCommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Table table(
        { makeSetting(Setting::Float, 1234.5, 0, 99999, 2), makeSetting(Setting::Integer, 1234567, 0, 9999999) });
    QCOMPARE(table.newValueText(0), QStringLiteral("1234,50"));
    auto* spin = table.open<QDoubleSpinBox>(0);
    QVERIFY(spin);
    QCOMPARE(spin->value(), 1234.5);
    spin->setValue(2.75);
    table.commit(spin);
    QTRY_VERIFY(!table.view.indexWidget(table.model.index(0, 2)));
    QCOMPARE(table.newValueText(0), QStringLiteral("2,75"));
    auto* intSpin = table.open<QSpinBox>(1);
    QVERIFY(intSpin);
    QCOMPARE(intSpin->value(), 1234567);
}

void TestSettingItemDelegate::settingFromIndexWithoutModel()
{
    QCOMPARE(SettingItemDelegate::settingFromIndex(QModelIndex()).type(), Setting::Float);
    QStandardItemModel other(1, 3);
    other.setData(other.index(0, 0), QStringLiteral("not a setting"), Qt::UserRole);
    QCOMPARE(SettingItemDelegate::settingFromIndex(other.index(0, 2)).type(), Setting::Float);
    SettingItemDelegate delegate;
    QWidget parent;
    QVERIFY(qobject_cast<QDoubleSpinBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), other.index(0, 2))));
}

void TestSettingItemDelegate::buttonHitTest_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("pressOnly");
    QTest::addColumn<bool>("emitted");
    QTest::newRow("right edge inside") << 2 << 27 << 2 << false << true;
    QTest::newRow("left edge inside") << 2 << 2 << 2 << false << true;
    QTest::newRow("one past the right edge") << 2 << 28 << 2 << false << false;
    QTest::newRow("left of the button") << 2 << 1 << 2 << false << false;
    QTest::newRow("above the button") << 2 << 10 << 1 << false << false;
    QTest::newRow("press alone") << 2 << 10 << 5 << true << false;
    QTest::newRow("value column") << 1 << 10 << 5 << false << false;
}

void TestSettingItemDelegate::buttonHitTest()
{
    QFETCH(int, column);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, pressOnly);
    QFETCH(bool, emitted);
    Table table({ makeSetting(Setting::Float, 1, 0, 2, 1), makeSetting(Setting::Bitmask, 3, 0, 65535, 0, "BO") });
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    QSignalSpy clicked(&table.delegate, &SettingItemDelegate::bitmaskButtonClicked);
    const QRect cell = table.view.visualRect(table.model.index(1, column));
    const QPoint at(cell.left() + dx, cell.top() + dy);
    if (pressOnly)
        QTest::mousePress(table.view.viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    // No editor opens from a click on the button.
    QVERIFY(!table.view.indexWidget(table.model.index(1, 2)));
    if (pressOnly)
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, {}, at);
}

void TestSettingItemDelegate::buttonIsPainted()
{
    Table table({ makeSetting(Setting::Bitmask, 0xAB, 0, 65535, 0, "BO"), makeSetting(Setting::Integer, 3, 0, 9) });
    QVERIFY(QTest::qWaitForWindowExposed(&table.view));
    const QImage image = table.view.viewport()->grab().toImage();
    const QRect withButton = SettingItemDelegate::buttonRect(table.view.visualRect(table.model.index(0, 2)));
    const QRect without = SettingItemDelegate::buttonRect(table.view.visualRect(table.model.index(1, 2)));
    const qreal ratio = image.devicePixelRatio();
    int differing = 0;
    for (int y = 0; y < withButton.height(); ++y) {
        for (int x = 0; x < withButton.width(); ++x) {
            const QPoint a = (withButton.topLeft() + QPoint(x, y)) * ratio;
            const QPoint b = (without.topLeft() + QPoint(x, y)) * ratio;
            differing += image.pixel(a) != image.pixel(b) ? 1 : 0;
        }
    }
    QVERIFY2(differing > withButton.width(), qPrintable(QString::number(differing)));
    // The hex text stays visible beside the button: the column is right-aligned.
    QCOMPARE(table.model.data(table.model.index(0, 2), Qt::TextAlignmentRole).toInt(), 0x82);
}

void TestSettingItemDelegate::screenshots_data()
{
    Screenshots::addLanguages();
}

void TestSettingItemDelegate::screenshots()
{
    QFETCH(QString, language);
    Screenshots shots;
    shots.useLanguage(language);
    G_nfMaps.insert("NF1", { "0:Off", "1:On" });
    Table table({ Setting("Phase overcurrent", "A", 1.5, 20, 0.1, 2, 1, Setting::Float),
        Setting("Delay", "ms", 300, 65535, 0, 0, 2, Setting::Integer),
        Setting("Function", "NF1", 1, 1, 0, 0, 3, Setting::EnumType),
        Setting("Trip outputs", "BO", 0x12, 65535, 0, 0, 4, Setting::Bitmask),
        Setting("Angle", "@", 45, 90, -90, 1, 5, Setting::Float) });
    // One changed value (yellow) and one out of range (red).
    table.model.setData(table.model.index(1, 2), 500);
    table.model.setData(table.model.index(4, 2), 120.0);
    table.view.setAlternatingRowColors(true);
    table.view.setColumnWidth(0, 200);
    table.view.horizontalHeader()->setStretchLastSection(true);
    table.view.resize(960, 240);
    QVERIFY(!shots.shoot(&table.view, "settingtable_edited").isEmpty());
    QCOMPARE(table.model.headerData(2, Qt::Horizontal).toString().isEmpty(), false);
}

QTEST_MAIN(TestSettingItemDelegate)
#include "tst_settingitemdelegate.moc"
