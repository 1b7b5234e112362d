/*
 * Tests a WAV player. PlayWavFile plays through an output named by its third argument and returns
 * a SoundResult for a finished, timed-out, missing, unplayable or output-less case.
 * PlaySoundAndWait uses the desktop output unless a SoundPlayerDouble is alive, in which case the
 * double takes the call.
 */
#include "platform/media/Sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A mono 16-bit PCM WAV of silence lasting `ms`.
QString writeWav(const QTemporaryDir& dir, const QString& name, int ms)
{
    const quint32 rate = 8000;
    // 8000 samples a second of two bytes each: 60 ms gives 8000 * 2 * 60 / 1000 = 960 bytes.
    const quint32 dataBytes = rate * 2 * quint32(ms) / 1000;
    QByteArray b;
    auto u32 = [&b](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto u16 = [&b](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    b.append("RIFF");
    // The RIFF size counts what follows it: 4 bytes of "WAVE", the 24-byte format chunk and the
    // 8-byte data header make 36, plus the samples.
    u32(36 + dataBytes);
    b.append("WAVEfmt ");
    u32(16);
    // Format 1 (PCM) and one channel; the byte rate and block align below match 16-bit mono.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.append("data");
    u32(dataBytes);
    b.append(QByteArray(int(dataBytes), '\0'));
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    return path;
}

}

TEST(Sound, PlaysAShortWavToItsEnd)
{
    QTemporaryDir dir;
    const QString wav = writeWav(dir, QStringLiteral("click.wav"), 60);
    EXPECT_EQ(media::PlayWavFile(wav, 10000, "fakesink"), media::SoundResult::Played);
}

TEST(Sound, ASoundLongerThanTheWaitIsStoppedAtTheTimeOut)
{
    QTemporaryDir dir;
    const QString wav = writeWav(dir, QStringLiteral("long.wav"), 20000);
    // Twenty seconds of sound against a 200 ms wait.
    EXPECT_EQ(media::PlayWavFile(wav, 200, "fakesink"), media::SoundResult::TimedOut);
}

TEST(Sound, FailuresAreReportedNotRaised)
{
    QTemporaryDir dir;
    const QString wav = writeWav(dir, QStringLiteral("click.wav"), 60);
    QFile notWav(dir.filePath(QStringLiteral("text.wav")));
    ASSERT_TRUE(notWav.open(QIODevice::WriteOnly));
    notWav.write("this is not a sound at all, only some text standing in a file named like one");
    notWav.close();

    EXPECT_EQ(media::PlayWavFile(dir.filePath(QStringLiteral("none.wav")), 1000, "fakesink"), media::SoundResult::Missing);
    EXPECT_EQ(media::PlayWavFile(dir.filePath(QStringLiteral("text.wav")), 5000, "fakesink"), media::SoundResult::Unplayable);
    EXPECT_EQ(media::PlayWavFile(wav, 1000, "nosuchaudiosink"), media::SoundResult::NoOutput);
}

TEST(Sound, TheDesktopOutputNeverHoldsTheCallerPastTheWait)
{
    // With a sound card the click plays; without one (the test machines) the output cannot open.
    QTemporaryDir dir;
    const QString wav = writeWav(dir, QStringLiteral("click.wav"), 60);
    const media::SoundResult r = media::PlaySoundAndWait(wav, 5000);
    EXPECT_TRUE(r == media::SoundResult::Played || r == media::SoundResult::NoOutput) << int(r);
}

TEST(Sound, TheDoubleRecordsAndAnswersInsteadOfPlaying)
{
    {
        media::SoundPlayerDouble player;
        // While the double lives, PlaySoundAndWait returns its answer and records the path, so the
        // file need not exist.
        player.answer = media::SoundResult::NoOutput;
        EXPECT_EQ(media::PlaySoundAndWait(QStringLiteral("/nowhere/a.wav"), 100), media::SoundResult::NoOutput);
        EXPECT_EQ(player.played, QStringList { QStringLiteral("/nowhere/a.wav") });
    }
    // Destroying the double unregisters it, so the real player runs and reports the absent file.
    EXPECT_EQ(media::soundPlayer(), nullptr);
    EXPECT_EQ(media::PlaySoundAndWait(QStringLiteral("/nowhere/a.wav"), 100), media::SoundResult::Missing);
}
