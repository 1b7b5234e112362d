// The recording library: speaks a text into a WAV file with its own start and end of the voices.
#include "PowerTTS_M.h"
#include "Synth.h"
#include "WavFile.h"

using namespace powertts;

int32_t RecordTTS(const ArgRecordTTS* args)
{
    if (!args || !args->aText || !args->aFile || !*args->aFile)
        return PTTS_ERR_ARGUMENT;
    Synth& synth = Synth::instance();
    if (!synth.initialise())
        return PTTS_ERR_NOT_INITIALISED;
    int32_t result = PTTS_ERR_FILE;
    {
        WavFile wav;
        if (wav.open(args->aFile, synth.sampleRate())) {
            result = synth.speak(args->aText, args->aLanguage, args->aSpeaker,
                ParseTagString(args->aTagStr ? args->aTagStr : ""), [&wav](const int16_t* s, int n) { return wav.append(s, n); });
            if (!wav.finish() && result == PTTS_OK)
                result = PTTS_ERR_FILE;
        }
    }
    synth.terminate();
    return result;
}
