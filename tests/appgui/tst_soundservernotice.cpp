// The sound backend's complaints about a missing server, said once however often it tries again,
// while every other message still reaches the handler beneath.
#include "appgui/soundservernotice.h"

#include <QStringList>
#include <QtTest>

namespace {
QStringList& received()
{
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    received() << message;
}
} // namespace

class TestSoundServerNotice : public QObject
{
    Q_OBJECT

private slots:
    void complaintsAreSaidOnce();
};

void TestSoundServerNotice::complaintsAreSaidOnce()
{
    const QtMessageHandler before = qInstallMessageHandler(capture);
    SoundServerNotice::install();
    SoundServerNotice::install(); // a second player installs nothing more
    for (int attempt = 0; attempt < 3; ++attempt) {
        qWarning("PulseAudioService: pa_context_connect() failed");
        qWarning("PulseAudioService: Unable to create new pulseaudio context");
        qDebug("Playing connected sound.");
    }
    qInstallMessageHandler(before);

    QCOMPARE(received().count("PulseAudioService: pa_context_connect() failed"), 1);
    QCOMPARE(received().count("PulseAudioService: Unable to create new pulseaudio context"), 1);
    QCOMPARE(received().count("Playing connected sound."), 3);
    QCOMPARE(received().filter("No sound server").size(), 1);
    QCOMPARE(received().size(), 6);
    QCOMPARE(received().at(1).left(15), QStringLiteral("No sound server"));
}

QTEST_GUILESS_MAIN(TestSoundServerNotice)
#include "tst_soundservernotice.moc"
