#pragma once
// What the speech window does with the engine, apart from its controls: the playing state
// taken from the engine's progress messages, the buttons that state allows, and repeat.
#include "platform/core/Message.h"

#include <QString>
#include <cstdint>
#include <functional>

enum TTTSState : int32_t { tsStop = 0, tsPlay = 1, tsPause = 2 };

struct TTTSButtonStates {
    bool Play = false, Pause = false, Restart = false, Stop = false, Attributes = false;
    bool operator==(const TTTSButtonStates&) const = default;
};

class TTTSSpeech {
public:
    // AWindow receives the engine's WM_TTS_NOTIFY and hands it to Notify.
    explicit TTTSSpeech(core::WindowHandle AWindow)
        : FWindow(AWindow)
    {
    }

    // The text to read (the selection, else all the text) and the attribute tag string.
    std::function<QString()> OnText;
    std::function<QString()> OnTagString;
    // The speech cannot be heard for want of a sound output; told once.
    std::function<void()> OnNoSoundOutput;

    // Reads the text aloud; nothing happens for a text without anything to read. The state
    // follows the engine's messages, not this call.
    bool Play();
    void Pause();
    void Restart();
    void Stop();
    // AWParam the engine's state; ALParam the reason of a stop.
    void Notify(intptr_t AWParam, intptr_t ALParam = 0);
    TTTSButtonStates ButtonStates() const;

    TTTSState State() const { return FTTSState; }
    int32_t Language() const { return FTTSLanguage; }
    void SetLanguage(int32_t AValue) { FTTSLanguage = AValue; }
    int32_t Voice() const { return FTTSVoice; }
    void SetVoice(int32_t AValue) { FTTSVoice = AValue; }
    bool Repeat() const { return FTTSRepeat; }
    void SetRepeat(bool AValue) { FTTSRepeat = AValue; }

    // The engine's speaker for a voice: 3 male (0), 0 female (1).
    static int32_t SpeakerOf(int32_t AVoice) { return AVoice == 0 ? 3 : 0; }

private:
    core::WindowHandle FWindow = 0;
    TTTSState FTTSState = tsStop;
    int32_t FTTSLanguage = 0;
    int32_t FTTSVoice = 0;
    bool FTTSRepeat = false;
    // Starts asked for whose start message has not come yet: what arrives before it belongs
    // to an earlier speech.
    int FPendingStarts = 0;
    // Stop was pressed after the latest start: an end already on its way must not repeat.
    bool FStopped = false;
    bool FNoSoundTold = false;
    void TellNoSound();
};
