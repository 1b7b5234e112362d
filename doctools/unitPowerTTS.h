#pragma once
// The text-to-speech engine: an outside library loaded at run time, whose every entry point is
// looked up at each call. A missing library or entry point makes the operation a quiet failure.
#include "platform/core/Message.h"
#include "platform/sys/DynamicLibrary.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

enum TTSLanguageType : int32_t { ttsKorean = 0, ttsEnglish = 1, ttsChinese = 2, ttsJapanese = 3 };
enum TTSLoadOnMemory : int32_t { ttsOnDisk = 0, ttsOnMemory = 1 };
enum TTSTagType : int32_t { ttsSpeed = 0, ttsPitch = 1, ttsVolume = 2 };

// Posted by the engine to the window given to PlayTTS; WParam: -1 stopped, 1 and 3 playing,
// 2 paused, 4 finished.
constexpr uint32_t WM_TTS_NOTIFY = core::WM_USER + 100;
// The engine's answer (and the LParam of a stop) when no sound output can be opened.
constexpr int32_t PTTS_ERR_AUDIO = 5;

// Records exchanged with the engine, in this platform's native layout.
struct tagSynRes {
    uint32_t NumBytes;
    void* pData;
    void* pReserved;
    int8_t Status;
};
#pragma pack(push, 1)
struct tagPowerTTSEngineInfo {
    char szProduct[40];
    char szVersion[40];
    char szLanguage[20];
    char chCodingScheme;
    char szAPIVersion[40];
};
struct tagPowerTTSDBInfo {
    int32_t nSPeakerID;
    char szSpeaker[20];
    char szLanguage[20];
    int32_t nSamplingRate;
};
#pragma pack(pop)
struct ArgRecordTTS {
    const char* aText;
    int32_t aLanguage;
    int32_t aSpeaker;
    const char* aFile;
    const char* aDBPath;
    const char* aTagStr;
};

using TPttsCallBack = int32_t (*)(void* pInParam, tagSynRes* pResult);
using DllRecordTTS = int32_t (*)(ArgRecordTTS* AArgRecordTTS);

// Per language: its name and its voice-database sub-folder.
extern const std::array<QString, 4> TTSLanguageNames;
extern const std::array<QString, 4> TTSLanguageDBFolders;

class TPowerTTS_M {
public:
    // The libraries to load; tests point them at fakes. An empty record library is the program
    // folder's "RecordTTS.dll".
    explicit TPowerTTS_M(const QString& ALibrary = QStringLiteral("PowerTTS_M.dll"), const QString& ARecordLibrary = QString());
    ~TPowerTTS_M();
    TPowerTTS_M(const TPowerTTS_M&) = delete;
    TPowerTTS_M& operator=(const TPowerTTS_M&) = delete;

    bool LoadEngine(TTSLanguageType Language, const QString& DbDir, bool AShowMsg, TTSLoadOnMemory LoadOnMemory);
    bool LoadEngine(TTSLanguageType Language, bool AShowMsg, TTSLoadOnMemory LoadOnMemory);
    void UnLoadEngine(TTSLanguageType Language, bool AShowMsg);
    // Progress arrives as WM_TTS_NOTIFY (uUsrMsg) at hUsrWnd; the result says only whether the
    // engine took the text.
    bool PlayTTS(core::WindowHandle hUsrWnd, uint32_t uUsrMsg, const QString& TextBuf, const QString& ATagString,
        TTSLanguageType Language, int32_t Speaker);
    bool PauseTTS();
    bool RestartTTS();
    bool StopTTS();
    bool IsEngineLoaded() const;
    // The latest PlayTTS found no sound output to speak into.
    bool NoSoundOutput() const { return FNoSoundOutput; }

    void* CreateThread(void* AInParam, TPttsCallBack CallBack, TTSLanguageType Language, int32_t SpeakerID);
    void DeleteThread(void* pThread);
    bool ChangeAttr(void* pThread, const QString& Value);
    bool ChangeAttr(void* pThread, TTSTagType tagType, int32_t Value);
    bool ChangeSpeaker(void* pThread, int32_t Speaker);
    bool SetPitch(void* pThread, int32_t Value);
    bool SetSpeed(void* pThread, int32_t Value);
    bool SetVolume(void* pThread, int32_t Value);
    void GetEngineInfo(TTSLanguageType Language, tagPowerTTSEngineInfo& Info);
    void GetDBInfo(TTSLanguageType Language, int32_t SpeakerID, tagPowerTTSDBInfo& Info);
    bool TextToSpeech(void* pThread, const QString& Value, bool bTagged);
    void StopTextToSpeech(void* pThread);
    bool TextToFile(int32_t Language, int32_t Speaker, int32_t Format, int32_t Encoding, int32_t SamplingRate,
        const QString& TextBuf, const QString& OutFilename, const QString& TagString, const QString& UsrDictFileName);
    int32_t GetError();
    // Refused while a speech plays or is paused, which recording would end.
    bool RecordTTS(const QString& AText, int32_t ALanguage, int32_t ASpeaker, const QString& AFileName,
        const QString& ADBPath, const QString& ATagString);
    bool LoadRecordDLL();
    void FreeRecordDLL();

    bool CanUse() const { return FCanUse; }
    bool IsPause() const { return FIsPause; }
    TTSLanguageType PlayingLanguage() const { return FPlayingLanguage; }
    QString MasterDBPath() const { return FMasterDBPath; }
    void* OwnerControl() const { return FOwnerControl; }
    void SetOwnerControl(void* AValue) { FOwnerControl = AValue; }
    // A speech is playing or paused, as the engine's progress messages tell.
    static bool IsSpeaking();

private:
    template<typename R, typename... A>
    R Call(const char* AName, R AMissing, A... AArgs);
    bool Initialize();

    sys::DynamicLibrary hRecDll;
    DllRecordTTS PttsRecordTTS = nullptr;
    sys::DynamicLibrary HDllLib;
    void* FOwnerControl = nullptr;
    QString FMasterDBPath;
    TTSLanguageType FPlayingLanguage = ttsKorean;
    std::array<bool, 4> FLanguageEngine {};
    bool FCanUse = false;
    bool FIsPause = false;
    bool FNoSoundOutput = false;
    TPttsCallBack OnPTTSCallBack = nullptr;
    QString FRecordLibrary;
};

// Exists only in the text-to-speech edition.
extern TPowerTTS_M* PowerTTS;
namespace unitPowerTTS {
void Initialization();
void Finalization();
}
