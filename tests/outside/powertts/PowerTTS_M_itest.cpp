// test-needs: PowerTTS_M RecordTTS
// Our speech engine, driven through the program's wrapper: voices into WAV files, and playback
// into a fake output with its progress messages.
#include "doctools/unitPowerTTS.h"

#include "platform/ui/MessageBox.h"
#include "support/FileBytes.h"
#include "support/Pump.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Paths of built libraries come from VORNVIEW_BINARY_DIR. With the variable unset, this yields a
// path such as "/libPowerTTS_M.so", which SetUp checks for.
QString Built(const char* AFile) { return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + "/" + AFile; }

// Some thirty Korean syllables in three sentences; tests double it, or repeat it fifty times, when
// a speech must last long enough to be paused or stopped midway.
const QString Sentence = QString::fromUtf8("안녕하세요. 오늘은 날씨가 아주 좋습니다. 함께 책을 읽어 봅시다.");

struct Wav {
    int rate = 0, channels = 0, bits = 0;
    qint64 samples = 0;
    int peak = 0;
    // Samples over rate: 44100 samples at 22050 Hz give 2.0 seconds. Samples count 16-bit values,
    // so this is a duration only for mono files, which the tests check. A zero rate gives 0, so a
    // length check fails instead of dividing by zero.
    double seconds() const { return rate ? double(samples) / rate : 0; }
};

// Accepts only the plain 44-byte header: RIFF, then "WAVEfmt " at byte 8 and the "data" chunk
// header at byte 36, so audio starts at byte 44. Any other file returns an all-zero Wav. Channels,
// rate, bits and data size sit at bytes 22, 24, 34 and 40.
Wav ReadWav(const QString& AFile)
{
    const QByteArray b = testfiles::ReadBytes(AFile);
    Wav w;
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
        return w;
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    w.channels = qFromLittleEndian<quint16>(p + 22);
    w.rate = int(qFromLittleEndian<quint32>(p + 24));
    w.bits = qFromLittleEndian<quint16>(p + 34);
    const quint32 bytes = qFromLittleEndian<quint32>(p + 40);
    // The data chunk must fill the rest of the file, and the RIFF size must be the data size plus
    // 36: 88200 bytes of audio give an 88244-byte file with RIFF size 88236.
    EXPECT_EQ(qint64(bytes), b.size() - 44) << "the data size matches the file";
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 4), bytes + 36);
    w.samples = bytes / 2;
    for (qint64 i = 0; i < w.samples; ++i)
        w.peak = std::max(w.peak, std::abs(int(qFromLittleEndian<qint16>(p + 44 + 2 * i))));
    return w;
}

// Records the WParam of each WM_TTS_NOTIFY that its window receives, in order, so a test can
// compare the whole sequence of states.
struct Listener {
    std::vector<intptr_t> states;
    core::MessageWindow window { [this](const core::Message& m) {
        if (m.Msg == WM_TTS_NOTIFY)
            states.push_back(m.WParam);
    } };
    // Pumps events until the most recent state equals AState or AMs runs out; a match already
    // followed by another state does not count.
    bool waitFor(intptr_t AState, int AMs = kEventBudgetMs)
    {
        return pumpUntil([&] { return !states.empty() && states.back() == AState; }, AMs);
    }
};

class Engine : public ::testing::Test {
protected:
    // The output variable is set before the wrapper is constructed, and CanUse must hold or every
    // test stops here.
    void SetUp() override
    {
        if (!QFileInfo::exists(Built("libPowerTTS_M.so")))
            GTEST_SKIP() << "the speech engine was not built";
        qputenv("POWERTTS_SINK", "fakesink sync=true");
        tts = std::make_unique<TPowerTTS_M>(Built("libPowerTTS_M.so"), Built("libRecordTTS.so"));
        ASSERT_TRUE(tts->CanUse());
    }
    // The wrapper is destroyed before the variable is cleared, so a value set by one test cannot
    // carry into the next.
    void TearDown() override
    {
        tts.reset();
        qunsetenv("POWERTTS_SINK");
    }
    // Writes AText with speaker 3 to a WAV named after the speed, so the runs at 50, 100 and 200
    // in one test keep separate files. It then reads the file back; volume and pitch stay at 100.
    Wav Speak(const QString& AText, int ASpeed, int32_t ALanguage = ttsKorean)
    {
        const QString file = dir.filePath(QStringLiteral("speech%1.wav").arg(ASpeed));
        EXPECT_TRUE(tts->TextToFile(ALanguage, 3, 0, 0, 0, AText, file,
            QStringLiteral("<speed=\"%1\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>").arg(ASpeed), QString()));
        return ReadWav(file);
    }
    QTemporaryDir dir;
    std::unique_ptr<TPowerTTS_M> tts;
};

}

TEST_F(Engine, AKoreanSentenceBecomesAWavOfPlausibleLengthAndTheSpeedScalesIt)
{
    const Wav normal = Speak(Sentence, 100);
    EXPECT_EQ(normal.channels, 1);
    EXPECT_EQ(normal.bits, 16);
    EXPECT_EQ(normal.rate, 22050);
    // Some thirty syllables: a few seconds, and not silence.
    EXPECT_GT(normal.seconds(), 2.0);
    EXPECT_LT(normal.seconds(), 12.0);
    EXPECT_GT(normal.peak, 2000);

    const double slow = Speak(Sentence, 50).seconds() / normal.seconds();
    const double fast = Speak(Sentence, 200).seconds() / normal.seconds();
    // Lengths relative to speed 100: speed 50 should take 1.6 to 2.4 times as long, and speed 200
    // between 0.4 and 0.6 times.
    EXPECT_NEAR(slow, 2.0, 0.4);
    EXPECT_NEAR(fast, 0.5, 0.1);
}

// For each of four languages, speakers 0 and 3 must each give more than 0.2 seconds of audio, and
// their two files must differ byte for byte.
TEST_F(Engine, EveryLanguageHasAMaleAndAFemaleVoice)
{
    const std::pair<TTSLanguageType, const char*> texts[] = { { ttsKorean, "안녕하세요" }, { ttsEnglish, "Good morning" },
        { ttsChinese, "你好" }, { ttsJapanese, "こんにちは" } };
    for (const auto& [language, text] : texts) {
        SCOPED_TRACE(int(language));
        Wav voices[2];
        for (int32_t speaker : { 0, 3 }) {
            const QString file = dir.filePath(QStringLiteral("v%1_%2.wav").arg(int(language)).arg(speaker));
            ASSERT_TRUE(tts->TextToFile(language, speaker, 0, 0, 0, QString::fromUtf8(text), file, QString(), QString()));
            voices[speaker ? 1 : 0] = ReadWav(file);
            EXPECT_GT(voices[speaker ? 1 : 0].seconds(), 0.2);
        }
        EXPECT_NE(testfiles::ReadBytes(dir.filePath(QStringLiteral("v%1_0.wav").arg(int(language)))),
            testfiles::ReadBytes(dir.filePath(QStringLiteral("v%1_3.wav").arg(int(language)))));
    }
}

// PlayTTS is expected to post 1, PauseTTS 2, RestartTTS 3 and StopTTS -1, each once and in that
// order; a text that plays to its end posts 1 then 4.
TEST_F(Engine, PlayPauseRestartStopPostTheirMessagesAndTheEndIsPosted)
{
    Listener l;
    QString longText;
    for (int i = 0; i < 50; ++i)
        longText += Sentence + ' ';
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, longText, QString(), ttsKorean, 3));
    ASSERT_TRUE(l.waitFor(1));
    pumpFor(150);
    ASSERT_TRUE(tts->PauseTTS());
    EXPECT_TRUE(tts->IsPause());
    ASSERT_TRUE(l.waitFor(2));
    // IsSpeaking is static and stays true while a speech is paused.
    EXPECT_TRUE(TPowerTTS_M::IsSpeaking());
    ASSERT_TRUE(tts->RestartTTS());
    ASSERT_TRUE(l.waitFor(3));
    ASSERT_TRUE(tts->StopTTS());
    // The stop waits for the speech to end: it is reported already.
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
    ASSERT_TRUE(l.waitFor(-1));
    EXPECT_EQ(l.states, (std::vector<intptr_t> { 1, 2, 3, -1 }));

    l.states.clear();
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QString::fromUtf8("네."), QString(), ttsKorean, 0));
    ASSERT_TRUE(l.waitFor(4));
    EXPECT_EQ(l.states, (std::vector<intptr_t> { 1, 4 }));
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
}

TEST_F(Engine, StoppingAPausedSpeechEndsIt)
{
    Listener l;
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, Sentence + Sentence, QString(), ttsKorean, 0));
    ASSERT_TRUE(tts->PauseTTS());
    ASSERT_TRUE(tts->StopTTS());
    ASSERT_TRUE(l.waitFor(-1));
    EXPECT_EQ(l.states, (std::vector<intptr_t> { 1, 2, -1 }));
    EXPECT_FALSE(tts->RestartTTS()) << "nothing is left to resume";
}

// Neither an empty text nor an output that cannot be created may start a speech; after 50 ms of
// pumping, no message has arrived.
TEST_F(Engine, NothingToSayOrNoOutputIsRefusedWithoutAMessage)
{
    Listener l;
    EXPECT_FALSE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QString(), QString(), ttsKorean, 0));
    // The variable changes after the wrapper was built, so this case expects PlayTTS to read it on
    // each call.
    qputenv("POWERTTS_SINK", "nosuchoutputelement");
    EXPECT_FALSE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, Sentence, QString(), ttsKorean, 0));
    pumpFor(50);
    EXPECT_TRUE(l.states.empty());
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
}

TEST_F(Engine, AnAutomaticOutputWithNoSoundDeviceIsNoOutput)
{
    // No sound sink can take these caps, so the automatic output settles on its silent stand-in,
    // as it does on a machine without any sound output.
    qputenv("POWERTTS_SINK", "autoaudiosink filter-caps=audio/x-nothing");
    Listener l;
    EXPECT_FALSE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, Sentence, QString(), ttsKorean, 0));
    // NoSoundOutput is expected to be true after this failed play and false again after the next
    // successful one.
    EXPECT_TRUE(tts->NoSoundOutput());
    pumpFor(50);
    EXPECT_TRUE(l.states.empty());
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
    // Speech into a file needs no sound output.
    EXPECT_GT(Speak(Sentence, 100).seconds(), 2.0);
    qputenv("POWERTTS_SINK", "fakesink sync=true");
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QString::fromUtf8("네."), QString(), ttsKorean, 0));
    EXPECT_FALSE(tts->NoSoundOutput());
    EXPECT_TRUE(l.waitFor(4));
}

TEST_F(Engine, RecordingWaitsForTheSpeechToEndAndLeavesTheEngineUsable)
{
    ui::MessageBoxDouble boxes;
    Listener l;
    const QString file = dir.filePath("record.wav");
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, Sentence + Sentence, QString(), ttsKorean, 0));
    // While a speech plays, RecordTTS is expected to return false and leave no file behind.
    EXPECT_FALSE(tts->RecordTTS(Sentence, ttsKorean, 3, file, QString(), QString()));
    EXPECT_FALSE(QFileInfo::exists(file));
    tts->StopTTS();
    ASSERT_TRUE(tts->RecordTTS(Sentence, ttsKorean, 3, file, QString(), QString()));
    EXPECT_GT(ReadWav(file).seconds(), 2.0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(tts->CanUse());
    l.states.clear();
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QString::fromUtf8("네."), QString(), ttsKorean, 0));
    EXPECT_TRUE(l.waitFor(4));
}

TEST_F(Engine, TheEndOfTheWrapperDuringASpeechStopsItFirst)
{
    // The listener is declared before the reset, so its window outlives the wrapper and can still
    // receive the -1 that the reset is expected to post.
    Listener l;
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, Sentence + Sentence, QString(), ttsKorean, 0));
    tts.reset();
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
    ASSERT_TRUE(l.waitFor(-1));
}
