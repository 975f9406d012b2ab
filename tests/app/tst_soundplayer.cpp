#include "app/soundplayer.h"

#include <QtTest>

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void playsOrStaysSilentWithoutCrashing();
};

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

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
