// The table of "config.ini" keys: the texts stored files depend on, the defaults a reader gets while
// a key is absent, and the store reading and writing through it.
#include "app/settingsmanager.h"
#include "support/testappfolder.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QtTest>

// Lets the enum travel through the test table, which stores its columns by meta type.
Q_DECLARE_METATYPE(SettingKey)

class TestSettingKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysAndDefaults_data();
    void keysAndDefaults();
    void everyKeyOnce();

private:
    // Held by pointer so that initTestCase decides when the folder is made. It goes away with the
    // test object.
    QScopedPointer<TestAppFolder> m_folder;
};

// QtTest runs this before it asks for any rows, so the folder is there before the store is first
// used.
void TestSettingKey::initTestCase()
{
    m_folder.reset(new TestAppFolder);
}

void TestSettingKey::keysAndDefaults_data()
{
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<QString>("text");
    // What a reader gets while the key is absent. An invalid QVariant means there is no default,
    // which differs from the empty string expected for the SREC folder.
    QTest::addColumn<QVariant>("absent");
    const auto row = [](const char* name, SettingKey key, const char* text, const QVariant& absent) {
        QTest::newRow(name) << key << QString::fromLatin1(text) << absent;
    };
    // Worked out at run time because this default follows the locale of the machine.
    row("language", SettingKey::Language, "Application/Language", QLocale::languageToString(QLocale().language()));
    row("font", SettingKey::Font, "Application/Font", QStringLiteral("Microsoft YaHei UI"));
    row("font size", SettingKey::FontSize, "Application/FontSize", 11);
    row("geometry", SettingKey::WindowGeometry, "MainWindow/Geometry", QVariant());
    row("state", SettingKey::WindowState, "MainWindow/State", QVariant());
    row("link type", SettingKey::ConnectionType, "Connection/ConnectionType", true);
    row("address", SettingKey::LastIp, "Connection/LastIP", QStringLiteral("192.168.1.2"));
    row("serial port", SettingKey::LastSerialPort, "Connection/LastSerialPort", QVariant());
    row("baud rate", SettingKey::LastBaudRate, "Connection/LastBaudRate", QStringLiteral("19200"));
    row("SREC folder", SettingKey::SrecFolder, "DeviceUpgrade/SrecDir", QString());
    // This default depends on where the test program lies, so it cannot be a fixed text either.
    row("wave folder", SettingKey::WaveFolder, "DFR/WaveDir",
        QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord/WaveFiles"));
    row("operation code", SettingKey::OperationCode, "Security/OperationCode", QStringLiteral("74"));
    row("second password", SettingKey::SecondPassword, "Security/SecondPassword",
        QStringLiteral("pbkdf2-sha256$100000$4f67bbebf26f4edf1934c04c393b8de8$"
                       "46b1d00396942d85caa0a298351ac8eb35cb43a9b5b79db9b0b24c8532ab9457"));
}

void TestSettingKey::keysAndDefaults()
{
    QFETCH(SettingKey, key);
    QFETCH(QString, text);
    QFETCH(QVariant, absent);
    SettingsManager* store = SettingsManager::instance();
    QCOMPARE(SettingKeys::text(key), text);
    // Removed by its text and then read by its enum value: the default comes back only if both
    // name the same entry.
    store->remove(text);
    QCOMPARE(store->value(key), absent);

    // What is written through the table lands under the key's text in the file.
    store->setValue(key, QStringLiteral("stored"));
    // Brings the value to the file before a separate QSettings object looks it up there by text
    // alone.
    store->sync();
    QCOMPARE(QSettings(store->fileName(), QSettings::IniFormat).value(text).toString(), QStringLiteral("stored"));
    QCOMPARE(store->value(key).toString(), QStringLiteral("stored"));
    // Leaves the key absent again, so the stored word does not reach later tests.
    store->remove(text);
}

void TestSettingKey::everyKeyOnce()
{
    QStringList texts;
    for (SettingKey key : SettingKeys::all())
        texts << SettingKeys::text(key);
    // One for each row of the table above, so a new key needs a row there and a higher number
    // here. The second count drops if two keys share a text, in which case they would overwrite
    // each other's values.
    QCOMPARE(texts.size(), 13);
    texts.removeDuplicates();
    QCOMPARE(texts.size(), 13);
}

QTEST_GUILESS_MAIN(TestSettingKey)
#include "tst_settingkey.moc"
