/*
 * Runs the process's one speech engine through a single object guarded by a mutex. initialise
 * starts the engine on the first call, records which of the languages have voice data and then
 * only marks the object open; terminate only marks it closed. speak checks the open flag and the
 * language, sets voice and prosody, then runs synthesis synchronously. The engine's sample
 * callback hands each block to the caller's handler through a thread-local pointer.
 */
#include "Synth.h"
#include "PowerTTS_M.h"
#include "Voices.h"

#include <espeak-ng/speak_lib.h>

namespace powertts {

namespace {

// The engine calls back on the thread that speaks; the handler of that speech is kept here.
thread_local const Synth::BlockHandler* CurrentBlock = nullptr;

// Returning 1 asks the engine to stop synthesis, so a handler that returns false ends the speech;
// 0 lets it go on.
int OnSamples(short* wav, int count, espeak_EVENT*)
{
    if (!wav || count <= 0 || !CurrentBlock)
        return 0;
    return (*CurrentBlock)(reinterpret_cast<const int16_t*>(wav), count) ? 0 : 1;
}

}

Synth& Synth::instance()
{
    static Synth synth;
    return synth;
}

bool Synth::initialise()
{
    std::lock_guard g(m_lock);
    // A positive rate means an earlier call already started the engine, so reopening skips
    // espeak_Initialize.
    if (m_sampleRate > 0) {
        m_open = true;
        return true;
    }
    // Never let missing voice data end the host program.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return false;
    espeak_SetSynthCallback(OnSamples);
    // A language counts as present only if its plain voice can be selected now.
    for (int l = 0; l < LanguageCount; ++l)
        m_languages[l] = espeak_SetVoiceByName(VoiceLanguage(l)) == EE_OK;
    m_sampleRate = rate;
    m_open = true;
    return true;
}

void Synth::terminate()
{
    std::lock_guard g(m_lock);
    m_open = false;
}

bool Synth::hasLanguage(int language) const
{
    return language >= 0 && language < LanguageCount && m_languages[language];
}

int Synth::speak(const std::string& text, int language, int speaker, const Prosody& prosody, const BlockHandler& block)
{
    std::lock_guard g(m_lock);
    if (!m_open)
        return PTTS_ERR_NOT_INITIALISED;
    if (!hasLanguage(language))
        return PTTS_ERR_NO_VOICE;
    // Tries the language with the speaker's variant first, then falls back to the plain language
    // voice.
    if (espeak_SetVoiceByName(VoiceName(language, speaker).c_str()) != EE_OK
        && espeak_SetVoiceByName(VoiceLanguage(language)) != EE_OK)
        return PTTS_ERR_NO_VOICE;
    espeak_SetParameter(espeakRATE, EspeakRate(prosody.speed), 0);
    espeak_SetParameter(espeakVOLUME, EspeakVolume(prosody.volume), 0);
    espeak_SetParameter(espeakPITCH, EspeakPitch(prosody.pitch), 0);
    CurrentBlock = &block;
    // Plain text, never markup: a "<" typed by the user is read, not obeyed.
    const espeak_ERROR e = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // Cleared after the synchronous call so that no callback outside speak reaches a handler that
    // is gone.
    CurrentBlock = nullptr;
    return e == EE_OK ? PTTS_OK : PTTS_ERR_SYNTHESIS;
}

}
