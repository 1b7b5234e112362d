/* Stands in for the recording library: logs its arguments to FAKE_TTS_LOG and answers
   FAKE_RECORD_RESULT (0 when unset). */
#include "PowerTTS_M.h"

#include <stdio.h>
#include <stdlib.h>

int32_t RecordTTS(const ArgRecordTTS* a)
{
    const char* path = getenv("FAKE_TTS_LOG");
    FILE* f = path ? fopen(path, "a") : NULL;
    if (f) {
        fprintf(f, "RecordTTS [%s] %d %d [%s] [%s] [%s]\n", a->aText, a->aLanguage, a->aSpeaker, a->aFile, a->aDBPath, a->aTagStr);
        fclose(f);
    }
    const char* r = getenv("FAKE_RECORD_RESULT");
    return r ? (int32_t)strtol(r, NULL, 10) : 0;
}
