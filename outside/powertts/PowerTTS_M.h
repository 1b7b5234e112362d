#pragma once
// The speech engine's exports. Texts are zero-terminated UTF-8; every call returns 0 on success.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PTTS_EXPORT __attribute__((visibility("default")))

// Progress reported to the window given to PTTS_PlayTTS, as the value of wParam.
enum {
    PTTS_STOPPED = -1, // stopped by the caller or by an error
    PTTS_STARTED = 1,
    PTTS_PAUSED = 2,
    PTTS_RESUMED = 3,
    PTTS_FINISHED = 4,
};

// Error codes (PTTS_GetError, and the results of the calls).
enum {
    PTTS_OK = 0,
    PTTS_ERR_NOT_INITIALISED = 1,
    PTTS_ERR_NO_VOICE = 2,
    PTTS_ERR_ENGINE_NOT_LOADED = 3,
    PTTS_ERR_ARGUMENT = 4,
    PTTS_ERR_AUDIO = 5,
    PTTS_ERR_NOT_PLAYING = 6,
    PTTS_ERR_BUSY = 7,
    PTTS_ERR_FILE = 8,
    PTTS_ERR_SYNTHESIS = 9,
};

// Posts a message to a window; it may be called from any thread, and a window that is gone
// drops it. The engine calls it with the window and message number given to PTTS_PlayTTS.
typedef void (*PttsPostMessage)(void* hUsrWnd, uint32_t uUsrMsg, intptr_t wParam, intptr_t lParam);

PTTS_EXPORT int32_t PTTS_Initialize(void);
PTTS_EXPORT int32_t PTTS_UnInitialize(void);
// Language: 0 Korean, 1 English, 2 Chinese, 3 Japanese. The database folder may be empty: the
// voices come with the engine.
PTTS_EXPORT int32_t PTTS_LoadEngine(int32_t language, const char* dbDir, int32_t loadOnMemory);
PTTS_EXPORT int32_t PTTS_UnLoadEngine(int32_t language);
// Speaker 0 to 2: female voices, 3 to 5: male voices. The tag string sets speed (50 to 200),
// volume (0 to 200) and pitch (80 to 120), all in percent: <speed="100"></speed>...
PTTS_EXPORT int32_t PTTS_PlayTTS(void* hUsrWnd, uint32_t uUsrMsg, const char* text, const char* tagString,
    int32_t language, int32_t speaker, PttsPostMessage post);
PTTS_EXPORT int32_t PTTS_PauseTTS(void);
PTTS_EXPORT int32_t PTTS_RestartTTS(void);
PTTS_EXPORT int32_t PTTS_StopTTS(void);
// Format 0 (WAV), encoding 0 (16-bit PCM), sampling rate 0 or the engine's own (22050 Hz).
PTTS_EXPORT int32_t PTTS_TextToFile(int32_t language, int32_t speaker, int32_t format, int32_t encoding,
    int32_t samplingRate, const char* text, const char* outFile, const char* tagString, const char* userDict);
PTTS_EXPORT int32_t PTTS_GetError(void);

// The recording library's one export.
typedef struct ArgRecordTTS {
    const char* aText;
    int32_t aLanguage;
    int32_t aSpeaker;
    const char* aFile;
    const char* aDBPath;
    const char* aTagStr;
} ArgRecordTTS;

PTTS_EXPORT int32_t RecordTTS(const ArgRecordTTS* args);

#ifdef __cplusplus
}
#endif
