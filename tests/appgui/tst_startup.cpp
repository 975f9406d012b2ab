/*
 * Runs the start-up choice of language, font and style sheet against prepared settings and checks
 * the outcome. The two data tables give a stored value and the value it should settle to; the test
 * functions put the stored value into the shared settings store, call Startup, then compare both
 * the returned value and what the store holds afterwards. Because that store outlasts a row, its
 * keys are removed before the next values go in.
 */
#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void language_data();
    void language();
    void font_data();
    void font();
    void styleSheetMissingIsReported();

private:
    // Built with the test object, so it exists before a test function first asks for the settings
    // store, and it lasts until the run ends.
    TestAppFolder m_folder;
};

void TestStartup::language_data()
{
    QTest::addColumn<QLocale::Language>("system");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QString>("appFile");

    // An invalid QVariant means no stored value: language() then leaves the key removed instead of
    // writing an empty one.
    const QVariant none;
    QTest::newRow("no config, English system") << QLocale::English << none << "English" << false << ":/translations/app_en.qm";
    QTest::newRow("no config, Russian system") << QLocale::Russian << none << "Russian" << false << ":/translations/app_ru.qm";
    QTest::newRow("no config, German system") << QLocale::German << none << "Chinese" << true << ":/translations/app_zh.qm";
    QTest::newRow("several words") << QLocale::German << QVariant("English (United States)") << "English" << false
                                   << ":/translations/app_en.qm";
    // The stored "english" is accepted and kept as it is, but the choice of translation files
    // matches case, so it gets the Chinese pair.
    QTest::newRow("lower case kept, Chinese pair") << QLocale::English << QVariant("english") << "english" << false
                                                   << ":/translations/app_zh.qm";
    QTest::newRow("German stored") << QLocale::English << QVariant("German") << "Chinese" << true
                                   << ":/translations/app_zh.qm";
    QTest::newRow("Chinese stored") << QLocale::English << QVariant("Chinese") << "Chinese" << false
                                    << ":/translations/app_zh.qm";
}

void TestStartup::language()
{
    QFETCH(QLocale::Language, system);
    QFETCH(QVariant, stored);
    QFETCH(QString, settled);
    QFETCH(bool, warns);
    QFETCH(QString, appFile);

    QLocale::setDefault(QLocale(system));
    SettingsManager* store = SettingsManager::instance();
    store->remove("Application/Language");
    if (stored.isValid())
        store->setValue("Application/Language", stored);

    // The expected warning has to be announced before the call that logs it; if it never comes,
    // the row fails.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, "Unsupported language.");
    QCOMPARE(Startup::settleLanguage(), settled);
    QCOMPARE(store->value("Application/Language").toString(), settled);
    QCOMPARE(Startup::translationFiles(settled).application, appFile);
    // The replacement works on a copy, as replace() changes the string in place:
    // ":/translations/app_ru.qm" becomes ":/translations/qt_ru.qm".
    QCOMPARE(Startup::translationFiles(settled).qt, QString(appFile).replace("app_", "qt_"));
    QLocale::setDefault(QLocale::c());
}

void TestStartup::font_data()
{
    QTest::addColumn<QVariant>("family");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QString>("settledFamily");
    QTest::addColumn<int>("settledSize");
    QTest::addColumn<bool>("warns");

    const QVariant none;
    QTest::newRow("defaults") << none << none << "Microsoft YaHei UI" << 11 << false;
    QTest::newRow("accepted family") << QVariant("Tahoma") << QVariant(14) << "Tahoma" << 14 << false;
    QTest::newRow("unknown family") << QVariant("Consolas") << none << "Microsoft YaHei UI" << 11 << true;
    QTest::newRow("case matters") << QVariant("arial") << none << "Microsoft YaHei UI" << 11 << true;
    // Sizes below 8 are raised to 8, while an absent size gives 11.
    QTest::newRow("too small") << none << QVariant(5) << "Microsoft YaHei UI" << 8 << false;
    QTest::newRow("large kept") << none << QVariant(20) << "Microsoft YaHei UI" << 20 << false;
    // Text that is no number reads as 0, so it ends at the minimum of 8 and not at the default of
    // 11.
    QTest::newRow("not a number") << none << QVariant("big") << "Microsoft YaHei UI" << 8 << false;
}

void TestStartup::font()
{
    QFETCH(QVariant, family);
    QFETCH(QVariant, size);
    QFETCH(QString, settledFamily);
    QFETCH(int, settledSize);
    QFETCH(bool, warns);

    SettingsManager* store = SettingsManager::instance();
    store->remove("Application/Font");
    store->remove("Application/FontSize");
    if (family.isValid())
        store->setValue("Application/Font", family);
    if (size.isValid())
        store->setValue("Application/FontSize", size);

    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No such font family:"));
    const QFont font = Startup::settleFont();
    // QFont::family() gives the requested name, so this holds even where the font is not
    // installed.
    QCOMPARE(font.family(), settledFamily);
    QCOMPARE(font.pointSize(), settledSize);
    QCOMPARE(store->value("Application/Font").toString(), settledFamily);
    QCOMPARE(store->value("Application/FontSize").toInt(), settledSize);
}

void TestStartup::styleSheetMissingIsReported()
{
    // The application object is shared by the tests; starting with no sheet lets the last check
    // show that the failed load set none.
    qApp->setStyleSheet(QString());
    QTest::ignoreMessage(QtWarningMsg, "Load qss failed");
    QVERIFY(!Startup::applyStyleSheet(*qApp, ":/qss/missing.qss"));
    QVERIFY(qApp->styleSheet().isEmpty());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
