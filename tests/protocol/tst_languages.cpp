// The one mapping between device language codes, language names and the manual's file codes, and its
// one fallback (English) for codes and names outside it.
#include "protocol/languages.h"

#include <QtTest>

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void codeToName_data();
    void codeToName();
    void nameToCodes_data();
    void nameToCodes();
};

void TestLanguages::codeToName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Chinese";
    QTest::newRow("1") << 1 << "English";
    QTest::newRow("2") << 2 << "Russian";
    QTest::newRow("unknown to the device globals (-1)") << -1 << "English";
    QTest::newRow("3") << 3 << "English";
    QTest::newRow("255") << 255 << "English";
}

void TestLanguages::codeToName()
{
    QFETCH(int, code);
    QTEST(Languages::name(code), "name");
}

void TestLanguages::nameToCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("fileCode");
    QTest::newRow("Chinese") << "Chinese" << 0 << "zh";
    QTest::newRow("English") << "English" << 1 << "en";
    QTest::newRow("Russian") << "Russian" << 2 << "ru";
    // Names compare exactly: anything else is English.
    QTest::newRow("other case") << "russian" << 1 << "en";
    QTest::newRow("with region") << "Chinese (China)" << 1 << "en";
    QTest::newRow("other language") << "German" << 1 << "en";
    QTest::newRow("empty") << QString() << 1 << "en";
}

void TestLanguages::nameToCodes()
{
    QFETCH(QString, name);
    QTEST(int(Languages::code(name)), "code");
    QTEST(Languages::fileCode(name), "fileCode");
}

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
