/*
 * Checks the speech wrapper against fake speech libraries that log each call and post scripted
 * progress states. Listener gathers what the wrapper posts to a window, and DebugTextsCapture
 * gathers its debug texts. Each fake variant lacks one export or makes one step fail, so each case
 * shows which operation that alone breaks. Other cases cover the pause flag, loading each language
 * once, the order of steps at the end, and recording, which shuts the engine down and starts it
 * again. The library is only made in the speech edition.
 */
#include "doctools/unitPowerTTS.h"
#include "doctools/SpeechFakes.h"

#include "platform/core/Debug.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "video/unitDefine.h"

#include "support/Pump.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A window that keeps what the engine posted to it.
struct Listener {
    std::vector<core::Message> got;
    // got is declared before window, so it exists before any message can reach the callback.
    core::MessageWindow window { [this](const core::Message& m) { got.push_back(m); } };
    // The WParam of each message is the progress state the engine reported.
    std::vector<intptr_t> states() const
    {
        std::vector<intptr_t> s;
        for (const auto& m : got)
            s.push_back(m.WParam);
        return s;
    }
};

// Catches the debug texts for its lifetime.
struct DebugTextsCapture {
    QStringList texts;
    DebugTextsCapture()
    {
        // Replaces the debug sink for the capture's lifetime. The destructor puts an empty sink
        // back.
        core::setDebugSink([this](const QString& t) { texts << t; });
    }
    ~DebugTextsCapture() { core::setDebugSink({}); }
};

std::unique_ptr<TPowerTTS_M> Engine(const char* AVariant, const QString& ARecord = FakeRecordLibrary())
{
    return std::make_unique<TPowerTTS_M>(FakeSpeechEngine(AVariant), ARecord);
}

}

TEST(TPowerTTS_M, CanUseOnlyWhenTheEngineInitialises)
{
    // no_play still initialises, so CanUse depends on initialising alone.
    const std::pair<const char*, bool> cases[] = { { "full", true }, { "no_init", false }, { "init_fails", false },
        { "no_play", true } };
    for (const auto& [variant, canUse] : cases) {
        SCOPED_TRACE(variant);
        FakeSpeechLog log;
        auto tts = Engine(variant);
        EXPECT_EQ(tts->CanUse(), canUse);
        EXPECT_FALSE(tts->IsPause());
        // No language is loaded before the first play.
        EXPECT_FALSE(tts->IsEngineLoaded());
        tts.reset();
        // Uninitialised only when initialised.
        EXPECT_EQ(log.lines().contains("UnInitialize"), canUse);
    }
}

TEST(TPowerTTS_M, WithoutTheLibraryEveryOperationFailsQuietly)
{
    Listener l;
    TPowerTTS_M tts(QStringLiteral("/nonexistent/libPowerTTS_M.so"), QStringLiteral("/nonexistent/libRecordTTS.so"));
    EXPECT_FALSE(tts.CanUse());
    EXPECT_FALSE(tts.PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("text"), QString(), ttsKorean, 3));
    EXPECT_FALSE(tts.PauseTTS());
    EXPECT_FALSE(tts.IsPause());
    EXPECT_FALSE(tts.RestartTTS());
    EXPECT_FALSE(tts.StopTTS());
    EXPECT_FALSE(tts.TextToFile(0, 0, 0, 0, 0, "a", "/tmp/none.wav", "", ""));
    // GetError answers 0 when there is no library.
    EXPECT_EQ(tts.GetError(), 0);
    EXPECT_EQ(tts.CreateThread(nullptr, nullptr, ttsKorean, 0), nullptr);
    EXPECT_FALSE(tts.IsEngineLoaded());
    // The pump shows that nothing is posted to the window later either.
    pumpFor(20);
    EXPECT_TRUE(l.got.empty());
}

TEST(TPowerTTS_M, PlayLoadsTheLanguageOnceAndHandsUtf8TextAndTheProgressToTheWindow)
{
    FakeSpeechLog log;
    // The fake posts these four states in order for a play.
    ScopedEnv script("FAKE_TTS_SCRIPT", "1,2,3,4");
    Listener l;
    auto tts = Engine("full");
    const QString korean = QString::fromUtf8("안녕하세요, 선생님 \"인용\"");
    ASSERT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, korean, QStringLiteral("<speed=\"100\"></speed>"), ttsKorean, 3));
    ASSERT_TRUE(pumpUntil([&] { return l.got.size() == 4; }));
    EXPECT_EQ(l.states(), (std::vector<intptr_t> { 1, 2, 3, 4 }));
    for (const auto& m : l.got)
        EXPECT_EQ(m.Msg, 0x464u);
    // A second play in Korean must not load the language again, so LoadEngine is logged once.
    EXPECT_TRUE(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("again"), QString(), ttsKorean, 0));
    // Korean is language 0 with the KO_KR/ subfolder of the database folder.
    EXPECT_EQ(log.calls("LoadEngine"), QStringList { QStringLiteral("LoadEngine 0 ") + tts->MasterDBPath() + "KO_KR/ 0" });
    // 1124 is 0x464 in decimal, the message each post carries. The text and the tag string reach
    // the engine unchanged inside the brackets.
    EXPECT_EQ(log.calls("PlayTTS"),
        (QStringList { QStringLiteral("PlayTTS 1124 [") + korean + "] [<speed=\"100\"></speed>] 0 3",
            QStringLiteral("PlayTTS 1124 [again] [] 0 0") }));
    EXPECT_TRUE(tts->IsEngineLoaded());
}

TEST(TPowerTTS_M, IsPauseFollowsPauseRestartStopAndPlay)
{
    FakeSpeechLog log;
    Listener l;
    auto tts = Engine("full");
    // Pausing works without anything playing.
    EXPECT_TRUE(tts->PauseTTS());
    EXPECT_TRUE(tts->IsPause());
    EXPECT_TRUE(tts->RestartTTS());
    EXPECT_FALSE(tts->IsPause());
    tts->PauseTTS();
    EXPECT_TRUE(tts->StopTTS());
    EXPECT_FALSE(tts->IsPause());
    tts->PauseTTS();
    tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("a"), QString(), ttsKorean, 3);
    EXPECT_FALSE(tts->IsPause());
    {
        // Makes the fake's PauseTTS fail while in scope. A failed pause leaves the flag down.
        ScopedEnv fail("FAKE_TTS_FAIL", "PauseTTS");
        EXPECT_FALSE(tts->PauseTTS());
        EXPECT_FALSE(tts->IsPause());
    }
    auto noPause = Engine("no_pause");
    EXPECT_FALSE(noPause->PauseTTS());
    EXPECT_FALSE(noPause->IsPause());
}

TEST(TPowerTTS_M, PlayingLanguageIsTheLatestAskedForEvenWhenPlayFails)
{
    FakeSpeechLog log;
    Listener l;
    for (const char* variant : { "full", "no_play" }) {
        SCOPED_TRACE(variant);
        auto tts = Engine(variant);
        // Korean is the playing language before any play.
        EXPECT_EQ(tts->PlayingLanguage(), ttsKorean);
        const bool played = tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("b"), QString(), ttsEnglish, 0);
        EXPECT_EQ(played, QLatin1String(variant) == QLatin1String("full"));
        // The language is taken before the play is tried, so it changes even when no_play fails.
        EXPECT_EQ(tts->PlayingLanguage(), ttsEnglish);
    }
}

TEST(TPowerTTS_M, AMissingExportFailsOnlyItsOwnOperation)
{
    struct Case {
        const char* variant;
        // loaded is false only for no_load, yet the play still succeeds there.
        bool play, pause, restart, stop, loaded;
    };
    const Case cases[] = {
        { "full", true, true, true, true, true },
        { "no_load", true, true, true, true, false },
        { "no_play", false, true, true, true, true },
        { "no_pause", true, false, true, true, true },
        { "no_restart", true, true, false, true, true },
        { "no_stop", true, true, true, false, true },
        { "no_unload", true, true, true, true, true },
        { "no_uninit", true, true, true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        FakeSpeechLog log;
        Listener l;
        auto tts = Engine(c.variant);
        EXPECT_EQ(tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("c"), QString(), ttsKorean, 3), c.play);
        EXPECT_EQ(tts->IsEngineLoaded(), c.loaded);
        EXPECT_EQ(tts->PauseTTS(), c.pause);
        EXPECT_EQ(tts->RestartTTS(), c.restart);
        EXPECT_EQ(tts->StopTTS(), c.stop);
        tts.reset();
        // Without its export no language is unloaded, and the end still uninitialises.
        EXPECT_EQ(log.calls("UnLoadEngine").size(), c.loaded && QLatin1String(c.variant) != QLatin1String("no_unload") ? 1 : 0);
    }
}

TEST(TPowerTTS_M, TheEndStopsTheSpeechThenUnloadsEnglishKoreanJapaneseChineseThenUninitialises)
{
    FakeSpeechLog log;
    ScopedEnv script("FAKE_TTS_SCRIPT", "1");
    DebugTextsCapture debug;
    Listener l;
    {
        auto tts = Engine("full");
        // Each of the four plays loads its language. With the script "1", each posts one state 1.
        for (TTSLanguageType lang : { ttsChinese, ttsKorean, ttsJapanese, ttsEnglish })
            tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("d"), QString(), lang, 0);
        EXPECT_TRUE(TPowerTTS_M::IsSpeaking());
        log.clear();
        debug.texts.clear();
    }
    // The end uses a fixed order whatever the order of playing: stop, then English 1, Korean 0,
    // Japanese 3, Chinese 2, then uninitialise.
    EXPECT_EQ(log.lines(),
        (QStringList { "StopTTS", "UnLoadEngine 1", "UnLoadEngine 0", "UnLoadEngine 3", "UnLoadEngine 2", "UnInitialize" }));
    EXPECT_EQ(debug.texts,
        (QStringList { "unloading English engine...", "unloading Korean engine...", "unloading Japanese engine...",
            "unloading Chinese engine..." }));
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
    // The stop reached the window; nothing is posted after the window is gone.
    ASSERT_TRUE(pumpUntil([&] { return l.got.size() == 5; }));
    EXPECT_EQ(l.got.back().WParam, -1);
}

TEST(TPowerTTS_M, ProgressForAWindowThatIsGoneIsDropped)
{
    FakeSpeechLog log;
    ScopedEnv script("FAKE_TTS_SCRIPT", "1,4");
    auto tts = Engine("full");
    // The handle of a window that no longer exists.
    core::WindowHandle gone = 0;
    {
        Listener l;
        gone = l.window.handle();
    }
    EXPECT_TRUE(tts->PlayTTS(gone, WM_TTS_NOTIFY, QStringLiteral("e"), QString(), ttsKorean, 0));
    pumpFor(20);
    // Speaking still ends, though the posts had no window to reach.
    EXPECT_FALSE(TPowerTTS_M::IsSpeaking());
}

TEST(TPowerTTS_M, TheVoiceDatabaseFolderIsTheProgramsOwnWhenItExists)
{
    QTemporaryDir app;
    // With no PowerTTS_M_DB folder in the program folder, the database path is empty and
    // LoadEngine gets only the language subfolder.
    sys::setAppPathForTesting(app.path() + "/");
    Listener l;
    for (bool present : { false, true }) {
        SCOPED_TRACE(present);
        if (present)
            QDir(app.path()).mkpath("PowerTTS_M_DB");
        FakeSpeechLog log;
        auto tts = Engine("full");
        const QString expected = present ? app.path() + "/PowerTTS_M_DB/" : QString();
        EXPECT_EQ(tts->MasterDBPath(), expected);
        tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("f"), QString(), ttsEnglish, 0);
        tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("f"), QString(), ttsJapanese, 0);
        // English, language 1, uses EN_US/. Japanese, language 3, gets the database folder with no
        // subfolder.
        EXPECT_EQ(log.calls("LoadEngine"), (QStringList { "LoadEngine 1 " + expected + "EN_US/ 0", "LoadEngine 3 " + expected + " 0" }));
    }
    // The program folder is put back for the other cases.
    sys::setAppPathForTesting(QString());
}

TEST(TPowerTTS_M, RecordingIsRefusedWhileSpeakingAndOtherwiseRestartsTheEngine)
{
    FakeSpeechLog log;
    ui::MessageBoxDouble boxes;
    Listener l;
    auto tts = Engine("full");
    {
        ScopedEnv script("FAKE_TTS_SCRIPT", "1");
        tts->PlayTTS(l.window.handle(), WM_TTS_NOTIFY, QStringLiteral("g"), QString(), ttsKorean, 0);
    }
    log.clear();
    // The earlier play left the engine speaking, so recording is refused without a single engine
    // call.
    EXPECT_FALSE(tts->RecordTTS(QStringLiteral("rec"), 0, 3, "/tmp/out.wav", "db/", "<speed=\"100\"></speed>"));
    EXPECT_TRUE(log.lines().isEmpty()) << "the engine was left alone";
    EXPECT_TRUE(tts->CanUse());

    tts->StopTTS();
    log.clear();
    const QString text = QString::fromUtf8("녹음할 글");
    // With speech stopped, recording unloads the one loaded language, uninitialises, records, and
    // initialises again. The engine is then usable but has no language loaded.
    EXPECT_TRUE(tts->RecordTTS(text, 0, 3, "/tmp/out.wav", "db/", "<speed=\"100\"></speed>"));
    EXPECT_EQ(log.lines(), (QStringList { "UnLoadEngine 0", "UnInitialize",
                               "RecordTTS [" + text + "] 0 3 [/tmp/out.wav] [db/] [<speed=\"100\"></speed>]", "Initialize" }));
    EXPECT_TRUE(tts->CanUse());
    EXPECT_FALSE(tts->IsEngineLoaded());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A non-zero result from the record library fails the recording and shows its code in one box.
    // The engine is initialised again all the same.
    ScopedEnv failing("FAKE_RECORD_RESULT", "5");
    EXPECT_FALSE(tts->RecordTTS(text, 0, 3, "/tmp/out.wav", "", ""));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error Code = 5"));
    EXPECT_TRUE(tts->CanUse());
}

TEST(TPowerTTS_M, RecordingWithoutTheRecordLibraryIsReported)
{
    FakeSpeechLog log;
    ui::MessageBoxDouble boxes;
    // Without the record library, recording fails with a box before the engine is touched, so it
    // is not uninitialised.
    auto tts = Engine("full", QStringLiteral("/nonexistent/libRecordTTS.so"));
    EXPECT_FALSE(tts->LoadRecordDLL());
    EXPECT_FALSE(tts->RecordTTS(QStringLiteral("x"), 0, 0, "/tmp/o.wav", "", ""));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Could not find the Record Library!! LastError = ")));
    EXPECT_TRUE(log.calls("UnInitialize").isEmpty());
}

TEST(TPowerTTS_M, TheWrapperExistsOnlyInTheSpeechEdition)
{
    // The edition is saved and restored around the loop. Only edition 2 makes PowerTTS, and
    // Finalization always leaves it null.
    const int32_t edition = ProgramEdition;
    for (int32_t e : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(e);
        ProgramEdition = e;
        unitPowerTTS::Initialization();
        EXPECT_EQ(PowerTTS != nullptr, e == 2);
        unitPowerTTS::Finalization();
        EXPECT_EQ(PowerTTS, nullptr);
    }
    ProgramEdition = edition;
}

TEST(TPowerTTS_M, AttributeTagsAreBuiltAsTheEngineReadsThem)
{
    FakeSpeechLog log;
    auto tts = Engine("full");
    // Each attribute becomes a pair of tags named for it, with the value in quotes, as the log
    // shows. A volume of 0 is passed as it is.
    EXPECT_TRUE(tts->ChangeAttr(nullptr, ttsPitch, 90));
    EXPECT_TRUE(tts->ChangeAttr(nullptr, ttsSpeed, 150));
    EXPECT_TRUE(tts->ChangeAttr(nullptr, ttsVolume, 0));
    EXPECT_EQ(log.calls("ChangeAttr"), (QStringList { "ChangeAttr <pitch=\"90\"></pitch>", "ChangeAttr <speed=\"150\"></speed>",
                                           "ChangeAttr <volume=\"0\"></volume>" }));
    // An export the fake lacks fails without a call.
    EXPECT_FALSE(tts->SetSpeed(nullptr, 100));
    EXPECT_EQ(tts->GetError(), 42);
}
