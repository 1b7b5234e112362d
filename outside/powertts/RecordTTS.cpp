// The recording library: speaks a text into a WAV file through the speech engine, with its own
// start and end of the engine.
#include "PowerTTS_M.h"

int32_t RecordTTS(const ArgRecordTTS* args)
{
    if (!args || !args->aText || !args->aFile || !*args->aFile)
        return PTTS_ERR_ARGUMENT;
    int32_t result = PTTS_Initialize();
    if (result == PTTS_OK)
        result = PTTS_TextToFile(args->aLanguage, args->aSpeaker, 0, 0, 0, args->aText, args->aFile, args->aTagStr, nullptr);
    PTTS_UnInitialize();
    return result;
}
