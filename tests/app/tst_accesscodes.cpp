/*
 * Tests the two codes that guard operations: the operation code, which is read back from the
 * settings as it is, and the second password, of which only a salted digest record is stored. Each
 * test starts from an emptied store and therefore sees the defaults until it writes a value of its
 * own. The data slots fill a table, and the slot of the same name runs once for each row.
 */
#include "app/accesscodes.h"
#include "app/settingsmanager.h"
#include "support/testappfolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class TestAccessCodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void operationCodeComesFromSettings();
    void defaultSecondPassword_data();
    void defaultSecondPassword();
    void defaultRecordIsTheDigestOf31();
    void newSecondPasswordIsStoredAsSaltedDigestOnly();
    void malformedRecordMatchesNothing_data();
    void malformedRecordMatchesNothing();
    void handleIsNotTheSecret();

private:
    TestAppFolder m_folder;
};

// QtTest calls this before every test and every data row, so a code stored by one cannot decide
// the result of the next.
void TestAccessCodes::init()
{
    SettingsManager::instance()->clear();
}

void TestAccessCodes::operationCodeComesFromSettings()
{
    // The store was just emptied, so this is the value for an absent key. The last check shows
    // that a stored value takes its place at once.
    QCOMPARE(AccessCodes::operationCode(), QString("74"));
    QVERIFY(AccessCodes::verify(AccessCodes::operationCode(), "74"));
    // The comparison is exact: a trailing blank is not trimmed, and a matching beginning is not
    // enough.
    QVERIFY(!AccessCodes::verify("74", "74 "));
    QVERIFY(!AccessCodes::verify("74", "7"));
    SettingsManager::instance()->setValue("Security/OperationCode", "2580");
    QCOMPARE(AccessCodes::operationCode(), QString("2580"));
}

void TestAccessCodes::defaultSecondPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("31") << "31" << true;
    QTest::newRow("trailing blank") << "31 " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("74") << "74" << false;
    QTest::newRow("313") << "313" << false;
}

void TestAccessCodes::defaultSecondPassword()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(AccessCodes::verifySecondPassword(typed), accepted);
    // secondPassword() returns a handle that stands for the password. verify() has to recognise it
    // and check the digest, so both ways must agree on every row.
    QCOMPARE(AccessCodes::verify(AccessCodes::secondPassword(), typed), accepted);
}

void TestAccessCodes::defaultRecordIsTheDigestOf31()
{
    // The same record as Python's hashlib.pbkdf2_hmac("sha256", b"31", salt, 100000) gives, which the
    // README tells administrators to use.
    const QByteArray salt = QByteArray::fromHex("4f67bbebf26f4edf1934c04c393b8de8");
    // The record joins scheme, iterations, salt and digest with dollar signs. The 16 bytes of salt
    // become 32 hex digits and the 32 bytes of SHA-256 output become 64.
    QCOMPARE(AccessCodes::digestRecord("31", salt, 100000),
        QString("pbkdf2-sha256$100000$4f67bbebf26f4edf1934c04c393b8de8$"
                "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457"));
}

void TestAccessCodes::newSecondPasswordIsStoredAsSaltedDigestOnly()
{
    // An empty password is refused. Once a new one is accepted, the default stops working, and
    // letter case counts.
    QVERIFY(!AccessCodes::setSecondPassword(QString()));
    QVERIFY(AccessCodes::setSecondPassword("Relay#2026"));
    QVERIFY(AccessCodes::verifySecondPassword("Relay#2026"));
    QVERIFY(!AccessCodes::verifySecondPassword("31"));
    QVERIFY(!AccessCodes::verifySecondPassword("relay#2026"));

    const QString first = SettingsManager::instance()->value("Security/SecondPassword").toString();
    QVERIFY(QRegularExpression("^pbkdf2-sha256\\$100000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$").match(first).hasMatch());

    // Looks at the raw file, not at the store's view of it. Finding the key name first proves that
    // the record has reached the file; otherwise an empty file would pass the check that the
    // password is absent.
    QFile file(SettingsManager::instance()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    QVERIFY(ini.contains("SecondPassword"));
    QVERIFY(!ini.contains("Relay#2026"));

    // A fresh salt every time: the same password never gives the same record.
    QVERIFY(AccessCodes::setSecondPassword("Relay#2026"));
    // With the password unchanged, only a different salt can make the records differ.
    QVERIFY(SettingsManager::instance()->value("Security/SecondPassword").toString() != first);
}

void TestAccessCodes::malformedRecordMatchesNothing_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("plain text") << "31";
    QTest::newRow("other scheme") << "md5$1$00$00";
    // This row and the next two keep the salt and digest of the default record, so the iteration
    // count alone makes them malformed.
    QTest::newRow("zero iterations") << "pbkdf2-sha256$0$4f67bbebf26f4edf1934c04c393b8de8$"
                                        "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457";
    QTest::newRow("iterations beyond the cap") << "pbkdf2-sha256$1000001$4f67bbebf26f4edf1934c04c393b8de8$"
                                                  "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457";
    // 99999999999 does not fit into 32 bits. Reading it has to fail, not wrap round to a count
    // that looks usable.
    QTest::newRow("iterations beyond int") << "pbkdf2-sha256$99999999999$4f67bbebf26f4edf1934c04c393b8de8$"
                                              "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457";
    QTest::newRow("short digest") << "pbkdf2-sha256$100000$4f67bbebf26f4edf1934c04c393b8de8$46b1";
    QTest::newRow("no salt")
        << "pbkdf2-sha256$100000$$46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457";
}

void TestAccessCodes::malformedRecordMatchesNothing()
{
    QFETCH(QString, record);
    SettingsManager::instance()->setValue("Security/SecondPassword", record);
    // Has to be announced before the call that logs it. QtTest also fails the test if the warning
    // never comes, so the message text is part of what is checked.
    QTest::ignoreMessage(QtWarningMsg, "The stored second password is malformed; set it again.");
    // Types the default password on purpose: a record that cannot be read must not bring the
    // default back.
    QVERIFY(!AccessCodes::verifySecondPassword("31"));
}

void TestAccessCodes::handleIsNotTheSecret()
{
    // The handle goes through code in place of the password, so it must be recognisable without
    // containing the password.
    const QString handle = AccessCodes::secondPassword();
    QVERIFY(AccessCodes::isSecondPassword(handle));
    QVERIFY(!AccessCodes::isSecondPassword("31"));
    QVERIFY(!handle.contains("31"));
    // Typing the handle itself does not pass.
    QVERIFY(!AccessCodes::verify(handle, handle));
}

QTEST_GUILESS_MAIN(TestAccessCodes)
#include "tst_accesscodes.moc"
