#include "appgui/soundplayer.h"

#include <QAudioDeviceInfo>
#include <QSoundEffect>
#include <QtTest>

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void backendLoadsAtTheFirstSound();
    void playsOrStaysSilentWithoutCrashing();
    void destroyingWithAPlayPendingNeverBlocks();
    void withoutASoundDeviceNothingIsLeftLoading();
};

static bool backendMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtorv-sound.so");
}

void TestSoundPlayer::backendLoadsAtTheFirstSound()
{
    // Start-up leaves the backend and Qt Multimedia behind it unloaded: a player that has not
    // played yet has not loaded it, and the first sound loads it from beside the program.
    SoundPlayer player;
    QVERIFY(!backendMapped());
    player.playConnected();
    QVERIFY(backendMapped());
}

void TestSoundPlayer::playsOrStaysSilentWithoutCrashing()
{
    // Machines under test have no sound device, and the bundle may lack the sounds: either way a
    // play request is dropped quietly, before and after loading ends.
    SoundPlayer player;
    player.playConnected();
    player.playDisconnected();
    QTest::qWait(200);
    player.playConnected();
    player.playDisconnected();
    auto* second = new SoundPlayer(&player);
    second->playConnected();
    delete second;
}

void TestSoundPlayer::destroyingWithAPlayPendingNeverBlocks()
{
    // The main window goes while its first sound is still loading on the sample cache's thread:
    // over and over, at once and after a little event processing, as a window closed early does.
    for (int i = 0; i < 200; ++i) {
        auto* player = new SoundPlayer;
        player->playConnected();
        if (i % 2)
            player->playDisconnected();
        if (i % 4 == 3)
            QCoreApplication::processEvents();
        delete player;
    }
    QTest::qWait(100);
    SoundPlayer survivor; // the cache still serves a new player afterwards
    survivor.playConnected();
    QTest::qWait(50);
}

void TestSoundPlayer::withoutASoundDeviceNothingIsLeftLoading()
{
    if (!QAudioDeviceInfo::defaultOutputDevice().isNull())
        QSKIP("this machine has a sound device");
    // An effect made without a device stays loading for good, and one still loading when the player
    // goes is never freed: none is made.
    SoundPlayer player;
    player.playConnected();
    player.playDisconnected();
    QVERIFY(player.findChildren<QSoundEffect*>().isEmpty());
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
