// The speech engine's exports: voices from espeak-ng, sound through GStreamer.
#include "PowerTTS_M.h"
#include "Playback.h"
#include "Synth.h"
#include "Voices.h"
#include "WavFile.h"

#include <atomic>
#include <mutex>

using namespace powertts;

namespace {

// Every export but PTTS_GetError holds this lock for its whole call, so starting, stopping and
// unloading never overlap.
std::mutex Api; // one export at a time
// Atomic because PTTS_GetError reads it without taking Api.
std::atomic<int32_t> LastError { PTTS_OK };
// The languages PTTS_LoadEngine has accepted; PTTS_PlayTTS refuses any other, and
// PTTS_UnInitialize clears them all.
bool Loaded[LanguageCount] = {};

Playback& ThePlayback()
{
    // Built on first use; its destructor stops any speech still running.
    static Playback playback;
    return playback;
}

int32_t Result(int32_t code)
{
    // Every result, success included, becomes the last error.
    LastError = code;
    return code;
}

bool ValidLanguage(int32_t language) { return language >= 0 && language < LanguageCount; }

}

int32_t PTTS_Initialize(void)
{
    std::lock_guard g(Api);
    return Result(Synth::instance().initialise() ? PTTS_OK : PTTS_ERR_NOT_INITIALISED);
}

int32_t PTTS_UnInitialize(void)
{
    std::lock_guard g(Api);
    // The worker is ended and waited for before the voices go.
    ThePlayback().stop();
    for (bool& l : Loaded)
        l = false;
    Synth::instance().terminate();
    return Result(PTTS_OK);
}

// The database folder and the memory flag are not used: loading only checks that the synthesiser
// has the language, then marks it.
int32_t PTTS_LoadEngine(int32_t language, const char*, int32_t)
{
    std::lock_guard g(Api);
    if (!Synth::instance().initialised())
        return Result(PTTS_ERR_NOT_INITIALISED);
    if (!ValidLanguage(language) || !Synth::instance().hasLanguage(language))
        return Result(PTTS_ERR_NO_VOICE);
    Loaded[language] = true;
    return Result(PTTS_OK);
}

int32_t PTTS_UnLoadEngine(int32_t language)
{
    std::lock_guard g(Api);
    if (!ValidLanguage(language))
        return Result(PTTS_ERR_ARGUMENT);
    // Only a speech in this language is stopped; a speech in another plays on.
    if (ThePlayback().active() && ThePlayback().language() == language)
        ThePlayback().stop();
    Loaded[language] = false;
    return Result(PTTS_OK);
}

int32_t PTTS_PlayTTS(void* hUsrWnd, uint32_t uUsrMsg, const char* text, const char* tagString, int32_t language,
    int32_t speaker, PttsPostMessage post)
{
    std::lock_guard g(Api);
    if (!Synth::instance().initialised())
        return Result(PTTS_ERR_NOT_INITIALISED);
    if (!ValidLanguage(language) || !Loaded[language])
        return Result(PTTS_ERR_ENGINE_NOT_LOADED);
    // An empty text or a missing post function is refused before start would end the speech
    // already playing.
    if (!text || !*text || !post)
        return Result(PTTS_ERR_ARGUMENT);
    const Prosody prosody = ParseTagString(tagString ? tagString : "");
    // start reports through post; a speech still playing is ended first and reports PTTS_STOPPED.
    return Result(ThePlayback().start(text, language, speaker, prosody, Listener { hUsrWnd, uUsrMsg, post }));
}

int32_t PTTS_PauseTTS(void)
{
    std::lock_guard g(Api);
    return Result(ThePlayback().pause());
}

int32_t PTTS_RestartTTS(void)
{
    std::lock_guard g(Api);
    return Result(ThePlayback().resume());
}

int32_t PTTS_StopTTS(void)
{
    std::lock_guard g(Api);
    return Result(ThePlayback().stop());
}

int32_t PTTS_TextToFile(int32_t language, int32_t speaker, int32_t format, int32_t encoding, int32_t samplingRate,
    const char* text, const char* outFile, const char* tagString, const char*)
{
    std::lock_guard g(Api);
    Synth& synth = Synth::instance();
    if (!synth.initialised())
        return Result(PTTS_ERR_NOT_INITIALISED);
    // Only WAV with 16-bit PCM at the engine's own rate is written; a rate of 0 means that rate.
    if (format != 0 || encoding != 0 || (samplingRate != 0 && samplingRate != synth.sampleRate()) || !text || !outFile
        || !*outFile)
        return Result(PTTS_ERR_ARGUMENT);
    // The voice is busy speaking aloud; it cannot also speak into a file.
    if (ThePlayback().active())
        return Result(PTTS_ERR_BUSY);
    // Opened before speaking, so a destination that cannot be written fails before any synthesis.
    WavFile wav;
    if (!wav.open(outFile, synth.sampleRate()))
        return Result(PTTS_ERR_FILE);
    const int spoken = synth.speak(text, language, speaker, ParseTagString(tagString ? tagString : ""),
        [&wav](const int16_t* s, int n) { return wav.append(s, n); });
    // The file is finished even when speaking failed, and a synthesis error takes precedence over
    // a write error.
    const bool written = wav.finish();
    if (spoken != PTTS_OK)
        return Result(spoken);
    return Result(written ? PTTS_OK : PTTS_ERR_FILE);
}

// Reads without the lock, so it answers even while another export runs.
int32_t PTTS_GetError(void) { return LastError; }
