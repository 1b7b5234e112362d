/*
 * Wraps a speech library that is loaded at run time and whose entry points are looked up by name
 * on each call through Call. A missing library or entry point returns the caller's default value
 * instead. The constructor finds the voice database folder, initialises the engine and opens the
 * separate recording library. Voices for each language load on demand and are tracked in
 * FLanguageEngine. A process-wide Speaking flag, set from the engine's progress messages, lets
 * stopping, unloading and recording avoid cutting into a running speech. RecordTTS takes the whole
 * engine down, runs the recorder, then initialises the engine again.
 */
#include "doctools/unitPowerTTS.h"

#include "common/unitTools.h"
#include "platform/core/Debug.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "video/unitDefine.h"

#include <QDir>
#include <atomic>

// Set by unitPowerTTS::Initialization to the instance that ThePowerTTS owns; it stays nullptr
// outside that edition.
TPowerTTS_M* PowerTTS = nullptr;

const std::array<QString, 4> TTSLanguageNames = { QStringLiteral("Korean"), QStringLiteral("English"),
    QStringLiteral("Chinese"), QStringLiteral("Japanese") };
// Chinese and Japanese have an empty sub-folder, so their voices load from FMasterDBPath itself.
const std::array<QString, 4> TTSLanguageDBFolders = { QStringLiteral("KO_KR/"), QStringLiteral("EN_US/"), QString(), QString() };

namespace {

std::unique_ptr<TPowerTTS_M> ThePowerTTS;

// The engine is one per process; its progress messages tell whether it is speaking.
std::atomic<bool> Speaking { false };

using TPostMessage = void (*)(void* hUsrWnd, uint32_t uUsrMsg, intptr_t wParam, intptr_t lParam);

// Handed to the engine with every speech: it may call from any of its threads, and a window
// that is gone by then simply gets nothing.
void PostProgress(void* hUsrWnd, uint32_t uUsrMsg, intptr_t wParam, intptr_t lParam)
{
    // Paused (2) counts as speaking, so IsSpeaking covers both playing and paused; any other code
    // leaves the flag as it was.
    if (wParam == 1 || wParam == 2 || wParam == 3)
        Speaking = true;
    else if (wParam == -1 || wParam == 4)
        Speaking = false;
    // Every progress message is forwarded, whatever its code.
    core::PostMessage(reinterpret_cast<core::WindowHandle>(hUsrWnd), uUsrMsg, wParam, lParam);
}

// Relies on the enum running 0 to 3, the same range that indexes the four-entry language arrays.
bool ValidLanguage(int32_t ALanguage) { return ALanguage >= ttsKorean && ALanguage <= ttsJapanese; }

}

// The function type is deduced from the argument types, so each caller casts to the library's
// exact types, e.g. int32_t(Language). Entry points that report success as 0 get -1 as their
// missing value; those that report success as 1 get 0. Either way a missing entry point reads as
// failure.
template<typename R, typename... A>
R TPowerTTS_M::Call(const char* AName, R AMissing, A... AArgs)
{
    auto fn = HDllLib.symbol<R (*)(A...)>(AName);
    return fn ? fn(AArgs...) : AMissing;
}

TPowerTTS_M::TPowerTTS_M(const QString& ALibrary, const QString& ARecordLibrary)
{
    // The library is opened only if this object has not already loaded it.
    if (!HDllLib.isLoaded())
        HDllLib.open(ALibrary);
    FCanUse = false;
    FIsPause = false;
    // The program's own folder wins over the installed one. If neither exists the path stays
    // empty, and voices then load from the bare sub-folder, e.g. "KO_KR/".
    const QString own = sys::AppPath() + QStringLiteral("PowerTTS_M_DB/");
    // Without WorkTool only the program's own folder is considered.
    const QString installed = WorkTool ? WorkTool->GetProgramFiles() + QStringLiteral("HCILAB/PowerTTS-S/PowerTTS_M_DB/") : QString();
    if (QDir(own).exists())
        FMasterDBPath = own;
    else if (!installed.isEmpty() && QDir(installed).exists())
        FMasterDBPath = installed;
    FLanguageEngine.fill(false);
    // False when the library lacks PTTS_Initialize or it returns non-zero; LoadEngine then refuses
    // every language.
    FCanUse = Initialize();
    FRecordLibrary = ARecordLibrary.isEmpty() ? sys::AppPath() + QStringLiteral("RecordTTS.dll") : ARecordLibrary;
    LoadRecordDLL();
}

TPowerTTS_M::~TPowerTTS_M()
{
    // The speech and its worker end before any voice goes, so nothing runs in a library being freed.
    if (IsSpeaking())
        StopTTS();
    // Each of the four languages is unloaded; UnLoadEngine skips those not loaded.
    for (TTSLanguageType l : { ttsEnglish, ttsKorean, ttsJapanese, ttsChinese })
        UnLoadEngine(l, false);
    // Uninitialise only after an initialisation that succeeded.
    if (FCanUse)
        Call<int32_t>("PTTS_UnInitialize", -1);
    HDllLib.close();
    FreeRecordDLL();
}

bool TPowerTTS_M::Initialize()
{
    auto init = HDllLib.symbol<int32_t (*)()>("PTTS_Initialize");
    // The engine reports success as 0.
    return init && init() == 0;
}

bool TPowerTTS_M::IsSpeaking() { return Speaking; }

bool TPowerTTS_M::LoadEngine(TTSLanguageType Language, const QString& DbDir, bool, TTSLoadOnMemory LoadOnMemory)
{
    // Already loaded also returns false, so false does not always mean failure.
    if (!FCanUse || !ValidLanguage(Language) || FLanguageEngine[Language])
        return false;
    core::OutputDebugString(QStringLiteral("loading ") + TTSLanguageNames[Language] + QStringLiteral(" engine..."));
    // The UTF-8 copy lives in a local so its pointer stays valid for the whole call.
    const QByteArray dir = DbDir.toUtf8();
    // A failed load leaves the flag false, so a later call tries again.
    FLanguageEngine[Language] = Call<int32_t>("PTTS_LoadEngine", -1, int32_t(Language), dir.constData(), int32_t(LoadOnMemory)) == 0;
    return FLanguageEngine[Language];
}

bool TPowerTTS_M::LoadEngine(TTSLanguageType Language, bool AShowMsg, TTSLoadOnMemory LoadOnMemory)
{
    // Checked here because the language indexes TTSLanguageDBFolders before the other overload
    // validates it.
    if (!ValidLanguage(Language))
        return false;
    return LoadEngine(Language, FMasterDBPath + TTSLanguageDBFolders[Language], AShowMsg, LoadOnMemory);
}

void TPowerTTS_M::UnLoadEngine(TTSLanguageType Language, bool)
{
    // Without the unload entry point the flag stays set.
    if (!ValidLanguage(Language) || !FLanguageEngine[Language] || !HDllLib.rawSymbol("PTTS_UnLoadEngine"))
        return;
    // The engine's stop waits for its worker: no pause is needed before the voice goes.
    if (IsSpeaking() && FPlayingLanguage == Language)
        StopTTS();
    // Cleared before the library call and whatever it returns.
    FLanguageEngine[Language] = false;
    core::OutputDebugString(QStringLiteral("unloading ") + TTSLanguageNames[Language] + QStringLiteral(" engine..."));
    Call<int32_t>("PTTS_UnLoadEngine", -1, int32_t(Language));
}

bool TPowerTTS_M::PlayTTS(core::WindowHandle hUsrWnd, uint32_t uUsrMsg, const QString& TextBuf, const QString& ATagString,
    TTSLanguageType Language, int32_t Speaker)
{
    // Recorded first so that UnLoadEngine can tell whether the current speech uses a voice being
    // removed.
    FPlayingLanguage = Language;
    // The voice loads on demand from disk; the result is not checked, so playback is tried even
    // when loading fails.
    LoadEngine(Language, true, ttsOnDisk);
    using TPlay = int32_t (*)(void*, uint32_t, const char*, const char*, int32_t, int32_t, TPostMessage);
    auto play = HDllLib.symbol<TPlay>("PTTS_PlayTTS");
    bool result = false;
    // Reset so that NoSoundOutput describes only this call; a missing entry point leaves it false.
    FNoSoundOutput = false;
    if (play) {
        const QByteArray text = TextBuf.toUtf8();
        const QByteArray tags = ATagString.toUtf8();
        const int32_t code = play(reinterpret_cast<void*>(hUsrWnd), uUsrMsg, text.constData(), tags.constData(), int32_t(Language),
            Speaker, PostProgress);
        result = code == 0;
        // Only the PTTS_ERR_AUDIO code (5) sets it; other failures leave it false.
        FNoSoundOutput = code == PTTS_ERR_AUDIO;
    }
    // A new speech is never paused, even when it failed to start.
    FIsPause = false;
    return result;
}

bool TPowerTTS_M::PauseTTS()
{
    // A failed pause also clears FIsPause.
    FIsPause = Call<int32_t>("PTTS_PauseTTS", -1) == 0;
    return FIsPause;
}

bool TPowerTTS_M::RestartTTS()
{
    const bool result = Call<int32_t>("PTTS_RestartTTS", -1) == 0;
    FIsPause = false;
    return result;
}

bool TPowerTTS_M::StopTTS()
{
    const bool result = Call<int32_t>("PTTS_StopTTS", -1) == 0;
    // Cleared whether or not the stop succeeded.
    FIsPause = false;
    return result;
}

bool TPowerTTS_M::IsEngineLoaded() const
{
    for (bool loaded : FLanguageEngine)
        if (loaded)
            return true;
    return false;
}

// Returns nullptr when the entry point is missing.
void* TPowerTTS_M::CreateThread(void* AInParam, TPttsCallBack CallBack, TTSLanguageType Language, int32_t SpeakerID)
{
    return Call<void*>("PTTS_CreateThread", nullptr, AInParam, CallBack, int32_t(Language), SpeakerID);
}

void TPowerTTS_M::DeleteThread(void* pThread)
{
    if (auto fn = HDllLib.symbol<void (*)(void*)>("PTTS_DeleteThread"))
        fn(pThread);
}

bool TPowerTTS_M::ChangeAttr(void* pThread, const QString& Value)
{
    const QByteArray v = Value.toUtf8();
    // These per-thread calls report success as 1.
    return Call<int32_t>("PTTS_ChangeAttr", 0, pThread, v.constData()) == 1;
}

bool TPowerTTS_M::ChangeAttr(void* pThread, TTSTagType tagType, int32_t Value)
{
    // Indexed by TTSTagType, which runs 0 to 2.
    static const char* const names[] = { "speed", "pitch", "volume" };
    if (tagType < ttsSpeed || tagType > ttsVolume)
        return false;
    const QString name = QLatin1String(names[tagType]);
    // For example ttsPitch with 110 gives <pitch="110"></pitch>.
    return ChangeAttr(pThread, QStringLiteral("<%1=\"%2\"></%1>").arg(name).arg(Value));
}

bool TPowerTTS_M::ChangeSpeaker(void* pThread, int32_t Speaker) { return Call<int32_t>("PTTS_ChangeSpeaker", 0, pThread, Speaker) == 1; }
bool TPowerTTS_M::SetPitch(void* pThread, int32_t Value) { return Call<int32_t>("PTTS_SetPitch", 0, pThread, Value) == 1; }
bool TPowerTTS_M::SetSpeed(void* pThread, int32_t Value) { return Call<int32_t>("PTTS_SetSpeed", 0, pThread, Value) == 1; }
bool TPowerTTS_M::SetVolume(void* pThread, int32_t Value) { return Call<int32_t>("PTTS_SetVolume", 0, pThread, Value) == 1; }

void TPowerTTS_M::GetEngineInfo(TTSLanguageType Language, tagPowerTTSEngineInfo& Info)
{
    if (auto fn = HDllLib.symbol<void (*)(int32_t, tagPowerTTSEngineInfo*)>("PTTS_GetEngineInfo"))
        fn(int32_t(Language), &Info);
}

void TPowerTTS_M::GetDBInfo(TTSLanguageType Language, int32_t SpeakerID, tagPowerTTSDBInfo& Info)
{
    if (auto fn = HDllLib.symbol<void (*)(int32_t, int32_t, tagPowerTTSDBInfo*)>("PTTS_GetDBInfo"))
        fn(int32_t(Language), SpeakerID, &Info);
}

bool TPowerTTS_M::TextToSpeech(void* pThread, const QString& Value, bool bTagged)
{
    const QByteArray v = Value.toUtf8();
    return Call<int32_t>("PTTS_TextToSpeech", 0, pThread, v.constData(), int32_t(bTagged ? 1 : 0)) == 1;
}

void TPowerTTS_M::StopTextToSpeech(void* pThread)
{
    if (auto fn = HDllLib.symbol<void (*)(void*)>("PTTS_StopTextToSpeech"))
        fn(pThread);
}

bool TPowerTTS_M::TextToFile(int32_t Language, int32_t Speaker, int32_t Format, int32_t Encoding, int32_t SamplingRate,
    const QString& TextBuf, const QString& OutFilename, const QString& TagString, const QString& UsrDictFileName)
{
    // Text goes as UTF-8, and file names in the local file-system encoding.
    const QByteArray text = TextBuf.toUtf8(), out = QFile::encodeName(OutFilename), tags = TagString.toUtf8(),
                     dict = QFile::encodeName(UsrDictFileName);
    return Call<int32_t>("PTTS_TextToFile", -1, Language, Speaker, Format, Encoding, SamplingRate, text.constData(),
               out.constData(), tags.constData(), dict.constData())
        == 0;
}

// 0 when the entry point is missing.
int32_t TPowerTTS_M::GetError() { return Call<int32_t>("PTTS_GetError", 0); }

bool TPowerTTS_M::LoadRecordDLL()
{
    if (!hRecDll.isLoaded())
        hRecDll.open(FRecordLibrary);
    // Looked up even when opening failed, in which case it stays null.
    PttsRecordTTS = hRecDll.symbol<DllRecordTTS>("RecordTTS");
    return PttsRecordTTS != nullptr;
}

void TPowerTTS_M::FreeRecordDLL()
{
    // Cleared before closing so that no pointer into the freed library remains.
    PttsRecordTTS = nullptr;
    hRecDll.close();
}

bool TPowerTTS_M::RecordTTS(const QString& AText, int32_t ALanguage, int32_t ASpeaker, const QString& AFileName,
    const QString& ADBPath, const QString& ATagString)
{
    if (!hRecDll.isLoaded() || !PttsRecordTTS) {
        ui::MessageBox::error(QStringLiteral("Could not find the Record Library!! LastError = ") + hRecDll.errorString());
        return false;
    }
    // Recording takes the engine down and up again, which would cut a speech short.
    if (IsSpeaking()) {
        core::OutputDebugString(QStringLiteral("recording refused while speaking"));
        return false;
    }
    const QByteArray text = AText.toUtf8(), file = QFile::encodeName(AFileName), db = QFile::encodeName(ADBPath),
                     tags = ATagString.toUtf8();
    // The argument pointers refer to the local byte arrays, which outlive the call.
    ArgRecordTTS args { text.constData(), ALanguage, ASpeaker, file.constData(), db.constData(), tags.constData() };
    // Every voice goes and the engine is uninitialised before the recorder runs. Voices are not
    // reloaded afterwards; PlayTTS loads them again on demand.
    for (TTSLanguageType l : { ttsKorean, ttsEnglish, ttsJapanese, ttsChinese })
        UnLoadEngine(l, false);
    if (FCanUse)
        Call<int32_t>("PTTS_UnInitialize", -1);
    const int32_t result = PttsRecordTTS(&args);
    // FCanUse follows the new initialisation, whatever the recording returned.
    FCanUse = Initialize();
    if (result != 0)
        ui::MessageBox::error(QStringLiteral("Error Code = ") + QString::number(result));
    return result == 0;
}

namespace unitPowerTTS {

void Initialization()
{
    // Only edition 2 creates the engine.
    if (ProgramEdition != 2)
        return;
    ThePowerTTS = std::make_unique<TPowerTTS_M>();
    PowerTTS = ThePowerTTS.get();
}

void Finalization()
{
    if (ProgramEdition != 2)
        return;
    // The global pointer is cleared before the object is destroyed.
    PowerTTS = nullptr;
    ThePowerTTS.reset();
}

}
