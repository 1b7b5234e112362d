/*
 * Drives TTTSSpeech against the fake engine library. What the engine was asked is read back from
 * FakeSpeechLog, and its progress messages return through a real message window. FAKE_TTS_SCRIPT
 * chooses which progress codes the fake posts after a play, and the tests pump the event loop so
 * that those queued messages arrive later. The tests fix how each code sets the state and the
 * buttons, that blank text is never played, and that repeat replays only on an end that belongs to
 * the current, unstopped speech.
 */
#include "doctools/u_tts_Speech.h"
#include "doctools/SpeechFakes.h"
#include "doctools/unitPowerTTS.h"

#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

// A speech against the fake engine, whose messages come back through a real message window.
struct Rig {
    FakeSpeechLog log;
    TPowerTTS_M engine { FakeSpeechEngine("full"), FakeRecordLibrary() };
    QString text = QStringLiteral("Read me");
    // Passes only WM_TTS_NOTIFY messages to the speech, with WParam as the code. speech is
    // constructed after window, but this lambda runs only while messages are pumped, by which time
    // speech exists.
    core::MessageWindow window { [this](const core::Message& m) {
        if (m.Msg == WM_TTS_NOTIFY)
            speech->Notify(m.WParam);
    } };
    std::unique_ptr<TTTSSpeech> speech = std::make_unique<TTTSSpeech>(window.handle());
    Rig()
    {
        // The global PowerTTS points at this rig's engine while the rig lives and is cleared in
        // the destructor, so a later test without a rig sees no engine.
        PowerTTS = &engine;
        speech->OnText = [this] { return text; };
        speech->OnTagString = [] { return QStringLiteral("<speed=\"100\"></speed>"); };
    }
    ~Rig() { PowerTTS = nullptr; }
    int plays() const { return int(log.calls("PlayTTS").size()); }
};

}

TEST(TTTSSpeech, EachProgressMessageSetsTheStateAndTheButtons)
{
    struct Case {
        intptr_t message;
        TTTSState state;
        TTTSButtonStates buttons; // play, pause, restart, stop, attributes
    };
    const TTTSButtonStates stopped { true, false, false, false, true };
    const TTTSButtonStates playing { false, true, false, true, false };
    const TTTSButtonStates paused { false, false, true, false, false };
    // In this sequence 1, 3 and 7 lead to tsPlay, 2 leads to tsPause, and -1, 4 and 0 lead to
    // tsStop. Each state comes with its own fixed set of enabled buttons.
    const Case cases[] = { { 1, tsPlay, playing }, { 2, tsPause, paused }, { 3, tsPlay, playing }, { -1, tsStop, stopped },
        { 3, tsPlay, playing }, { 7, tsPlay, playing }, { 4, tsStop, stopped }, { 0, tsStop, stopped } };
    // With handle 0 there is no window, so Notify is called directly.
    TTTSSpeech speech(0);
    EXPECT_EQ(speech.State(), tsStop);
    EXPECT_EQ(speech.ButtonStates(), stopped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        speech.Notify(c.message);
        EXPECT_EQ(speech.State(), c.state);
        EXPECT_EQ(speech.ButtonStates(), c.buttons);
    }
}

TEST(TTTSSpeech, PlayHandsTheTextTagsLanguageAndSpeakerToTheEngine)
{
    Rig r;
    r.speech->SetLanguage(1);
    r.speech->SetVoice(1);
    ASSERT_TRUE(r.speech->Play());
    r.speech->SetLanguage(0);
    r.speech->SetVoice(0);
    ASSERT_TRUE(r.speech->Play());
    // The two trailing fields follow the language and voice that were set: language 1 with voice 1
    // logs "1 0", and language 0 with voice 0 logs "0 3".
    EXPECT_EQ(r.log.calls("PlayTTS"),
        (QStringList { "PlayTTS 1124 [Read me] [<speed=\"100\"></speed>] 1 0", "PlayTTS 1124 [Read me] [<speed=\"100\"></speed>] 0 3" }));
    // Play only hands the text to the engine; the state changes when the engine's messages arrive.
    EXPECT_EQ(r.speech->State(), tsStop) << "the state waits for the engine's messages";
}

TEST(TTTSSpeech, AnEmptyOrBlankTextIsNeverPlayedNotEvenByRepeat)
{
    Rig r;
    r.speech->SetRepeat(true);
    for (const QString& blank : { QString(), QStringLiteral(" \n\t ") }) {
        r.text = blank;
        EXPECT_FALSE(r.speech->Play());
    }
    // An end message with repeat on must not replay the blank text either.
    r.speech->Notify(4);
    EXPECT_EQ(r.plays(), 0);
    EXPECT_EQ(r.speech->State(), tsStop);
}

TEST(TTTSSpeech, RepeatPlaysTheTextAgainAtTheEndOnlyWhenOn)
{
    for (bool repeat : { false, true }) {
        SCOPED_TRACE(repeat);
        Rig r;
        // The script makes the fake post code 1 and then code 4 after each play, so with repeat on
        // every end starts another round.
        ScopedEnv script("FAKE_TTS_SCRIPT", "1,4");
        r.speech->SetRepeat(repeat);
        ASSERT_TRUE(r.speech->Play());
        if (repeat) {
            // Each end starts the next round; stop after a few.
            EXPECT_TRUE(pumpUntil([&] { return r.plays() >= 3; }));
            // Once the script is cleared, the round already started gets no end, which stops the
            // chain before the rig is destroyed.
            qunsetenv("FAKE_TTS_SCRIPT");
            pumpFor(30);
        } else {
            pumpFor(30);
            EXPECT_EQ(r.plays(), 1);
            EXPECT_EQ(r.speech->State(), tsStop);
        }
    }
}

TEST(TTTSSpeech, AnEndAlreadyOnItsWayWhenStopIsPressedDoesNotRepeat)
{
    Rig r;
    r.speech->SetRepeat(true);
    {
        ScopedEnv script("FAKE_TTS_SCRIPT", "1,4");
        ASSERT_TRUE(r.speech->Play());
    }
    // The start and the end are queued; the teacher presses Stop before they are handled.
    r.speech->Stop();
    pumpFor(30);
    // Stop comes before the queued 1 and 4 are handled, so that end is not taken for a repeat and
    // only the first play reaches the log.
    EXPECT_EQ(r.plays(), 1);
    EXPECT_EQ(r.speech->State(), tsStop);
    EXPECT_EQ(r.speech->ButtonStates().Play, true);
}

TEST(TTTSSpeech, MessagesOfAnEarlierSpeechDoNotTouchTheCurrentOne)
{
    Rig r;
    r.speech->SetRepeat(true);
    {
        ScopedEnv script("FAKE_TTS_SCRIPT", "1,4");
        ASSERT_TRUE(r.speech->Play());
    }
    {
        // Play pressed again before the first speech's messages were handled.
        ScopedEnv script("FAKE_TTS_SCRIPT", "1");
        // The second Play makes the first speech's queued 1 and 4 stale. Only the second speech's
        // 1 counts, which leaves the state at tsPlay with no replay.
        ASSERT_TRUE(r.speech->Play());
    }
    pumpFor(30);
    EXPECT_EQ(r.plays(), 2) << "the earlier speech's end started nothing";
    EXPECT_EQ(r.speech->State(), tsPlay);
}

TEST(TTTSSpeech, WithoutTheEngineNothingHappensAndTheStateStaysStopped)
{
    TTTSSpeech speech(0);
    speech.OnText = [] { return QStringLiteral("text"); };
    // Without an engine, Play reports failure and Pause, Restart and Stop do nothing.
    EXPECT_FALSE(speech.Play());
    speech.Pause();
    speech.Restart();
    speech.Stop();
    EXPECT_EQ(speech.State(), tsStop);
}
