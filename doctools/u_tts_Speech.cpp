/*
 * Drives the speech engine for the speech window and follows its progress messages. Play, Pause,
 * Restart and Stop call the engine. Notify turns each WM_TTS_NOTIFY into the playing state.
 * ButtonStates derives the allowed buttons from that state, and repeat plays the text again from
 * Notify.
 */
#include "doctools/u_tts_Speech.h"
#include "doctools/unitPowerTTS.h"

bool TTTSSpeech::Play()
{
    const QString text = OnText ? OnText() : QString();
    // An empty text would end at once and, with repeat on, start again for ever.
    if (text.trimmed().isEmpty() || !PowerTTS)
        return false;
    // The engine posts its progress to FWindow as WM_TTS_NOTIFY. The voice index is turned into
    // the engine's speaker number first.
    const bool started = PowerTTS->PlayTTS(FWindow, WM_TTS_NOTIFY, text, OnTagString ? OnTagString() : QString(),
        static_cast<TTSLanguageType>(FTTSLanguage), SpeakerOf(FTTSVoice));
    // A start is counted as pending until its message arrives, and it clears any earlier Stop so
    // the new speech may repeat.
    if (started) {
        ++FPendingStarts;
        FStopped = false;
    } else if (PowerTTS->NoSoundOutput()) {
        TellNoSound();
    }
    return started;
}

void TTTSSpeech::TellNoSound()
{
    // Once: every later try would end the same way until the sound comes back.
    if (FNoSoundTold)
        return;
    FNoSoundTold = true;
    if (OnNoSoundOutput)
        OnNoSoundOutput();
}

void TTTSSpeech::Pause()
{
    if (PowerTTS)
        PowerTTS->PauseTTS();
}

void TTTSSpeech::Restart()
{
    if (PowerTTS)
        PowerTTS->RestartTTS();
}

void TTTSSpeech::Stop()
{
    FStopped = true;
    if (PowerTTS)
        PowerTTS->StopTTS();
}

void TTTSSpeech::Notify(intptr_t AWParam, intptr_t ALParam)
{
    // The output went away while speaking.
    if (AWParam == -1 && ALParam == PTTS_ERR_AUDIO)
        TellNoSound();
    // While a start is pending, every message other than 1 belongs to an earlier speech and is
    // dropped. Each 1 uses up one pending start: after two quick Plays, two 1s must arrive before
    // a 2 or 4 counts.
    if (FPendingStarts > 0) {
        if (AWParam != 1)
            return;
        --FPendingStarts;
    }
    switch (AWParam) {
    case -1:
        FTTSState = tsStop;
        break;
    case 1:
    case 3:
        FTTSState = tsPlay;
        break;
    case 2:
        FTTSState = tsPause;
        break;
    case 4:
        FTTSState = tsStop;
        // A Stop after the latest start keeps an end already on its way from replaying.
        if (FTTSRepeat && !FStopped)
            Play();
        break;
    default:
        break;
    }
}

// Play and the attributes are allowed only when stopped, Pause and Stop only while playing, and
// Restart only while paused.
TTTSButtonStates TTTSSpeech::ButtonStates() const
{
    TTTSButtonStates s;
    s.Play = FTTSState == tsStop;
    s.Pause = FTTSState == tsPlay;
    s.Stop = FTTSState == tsPlay;
    s.Restart = FTTSState == tsPause;
    s.Attributes = FTTSState == tsStop;
    return s;
}
