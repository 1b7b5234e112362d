#pragma once
#include <QString>
#include <QStringList>

namespace media {

enum class SoundResult {
    Played,     // played to its end
    Missing,    // no such file
    Unplayable, // not a sound this player reads
    NoOutput,   // no audio output could be opened (no sound card, no sound server)
    TimedOut,   // still playing when the wait gave up; it was stopped
};

// Plays sound files to their end while the caller waits.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual SoundResult playAndWait(const QString& file, int timeoutMs) = 0;
};

// Plays a WAV file and waits until it has ended, at most `timeoutMs`, so that a machine whose
// audio output hangs never freezes the caller.
SoundResult PlaySoundAndWait(const QString& file, int timeoutMs);

// The real player with a chosen output element ("autoaudiosink" in the program).
SoundResult PlayWavFile(const QString& file, int timeoutMs, const char* sinkFactory = "autoaudiosink");

// Installs a player (nullptr: the real one). The caller keeps ownership.
void setSoundPlayer(SoundPlayer* player);
SoundPlayer* soundPlayer();

// Test double: records every file it is asked to play and answers `answer`.
// Installs itself for its lifetime and puts the previous player back afterwards.
class SoundPlayerDouble final : public SoundPlayer {
public:
    SoundPlayerDouble();
    ~SoundPlayerDouble() override;
    SoundPlayerDouble(const SoundPlayerDouble&) = delete;
    SoundPlayerDouble& operator=(const SoundPlayerDouble&) = delete;

    SoundResult playAndWait(const QString& file, int timeoutMs) override;

    QStringList played;
    SoundResult answer = SoundResult::Played;

private:
    SoundPlayer* m_previous = nullptr;
};

}
