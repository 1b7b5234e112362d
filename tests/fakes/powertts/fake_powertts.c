/* Stands in for the speech engine: logs every call to FAKE_TTS_LOG and, when a speech starts,
   posts the progress values listed in FAKE_TTS_SCRIPT (for example "1,2,3,4") through the
   poster it was given, from a thread of its own. A variant leaves an export out by its define. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

typedef void (*PostFn)(void* wnd, uint32_t msg, intptr_t wParam, intptr_t lParam);

static void logf_(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#include <stdarg.h>
static void logf_(const char* fmt, ...)
{
    const char* path = getenv("FAKE_TTS_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(f, fmt, ap);
    va_end(ap);
    fputc('\n', f);
    fclose(f);
}

static int result(const char* name)
{
    /* FAKE_TTS_FAIL names one export that answers 1 (failure). */
    const char* fail = getenv("FAKE_TTS_FAIL");
    return fail && strcmp(fail, name) == 0 ? 1 : 0;
}

struct Speech {
    void* wnd;
    uint32_t msg;
    PostFn post;
};

static pthread_t speaker;
static int speaking;
/* The latest speech, and whether its script left it going (so that a stop reports -1). */
static struct Speech last;
static int going;

static void* Speak(void* arg)
{
    struct Speech s = *(struct Speech*)arg;
    free(arg);
    const char* script = getenv("FAKE_TTS_SCRIPT");
    if (!script)
        return NULL;
    char* copy = strdup(script);
    for (char* tok = strtok(copy, ","); tok; tok = strtok(NULL, ",")) {
        const long v = strtol(tok, NULL, 10);
        going = v == 1 || v == 2 || v == 3;
        s.post(s.wnd, s.msg, (intptr_t)v, 0);
    }
    free(copy);
    return NULL;
}

static void Join(void)
{
    if (speaking) {
        pthread_join(speaker, NULL);
        speaking = 0;
    }
}

#ifndef FAKE_NO_INIT
EXPORT int32_t PTTS_Initialize(void)
{
    logf_("Initialize");
#ifdef FAKE_INIT_FAILS
    return 1;
#else
    return 0;
#endif
}
#endif

#ifndef FAKE_NO_UNINIT
EXPORT int32_t PTTS_UnInitialize(void) { Join(); logf_("UnInitialize"); return 0; }
#endif

#ifndef FAKE_NO_LOAD
EXPORT int32_t PTTS_LoadEngine(int32_t language, const char* db, int32_t onMemory)
{
    logf_("LoadEngine %d %s %d", language, db, onMemory);
    return result("LoadEngine");
}
#endif

#ifndef FAKE_NO_UNLOAD
EXPORT int32_t PTTS_UnLoadEngine(int32_t language) { logf_("UnLoadEngine %d", language); return 0; }
#endif

#ifndef FAKE_NO_PLAY
EXPORT int32_t PTTS_PlayTTS(void* wnd, uint32_t msg, const char* text, const char* tags, int32_t language, int32_t speaker_,
    PostFn post)
{
    Join();
    logf_("PlayTTS %u [%s] [%s] %d %d", msg, text, tags, language, speaker_);
    if (result("PlayTTS"))
        return 1;
    /* FAKE_TTS_PLAY_ERROR: the code a speech that cannot start answers (5: no sound output). */
    const char* error = getenv("FAKE_TTS_PLAY_ERROR");
    if (error && *error)
        return (int32_t)strtol(error, NULL, 10);
    struct Speech* s = malloc(sizeof *s);
    s->wnd = wnd;
    s->msg = msg;
    s->post = post;
    last = *s;
    going = 0;
    speaking = pthread_create(&speaker, NULL, Speak, s) == 0;
    if (!speaking)
        free(s);
    /* Like the real engine, the start is reported before the call returns. */
    Join();
    return 0;
}
#endif

#ifndef FAKE_NO_PAUSE
EXPORT int32_t PTTS_PauseTTS(void) { logf_("PauseTTS"); return result("PauseTTS"); }
#endif
#ifndef FAKE_NO_RESTART
EXPORT int32_t PTTS_RestartTTS(void) { logf_("RestartTTS"); return result("RestartTTS"); }
#endif
#ifndef FAKE_NO_STOP
EXPORT int32_t PTTS_StopTTS(void)
{
    Join();
    logf_("StopTTS");
    if (going && last.post) {
        going = 0;
        last.post(last.wnd, last.msg, -1, 0);
    }
    return result("StopTTS");
}
#endif

EXPORT int32_t PTTS_ChangeAttr(void* thread, const char* value)
{
    (void)thread;
    logf_("ChangeAttr %s", value);
    return 1;
}

EXPORT int32_t PTTS_GetError(void) { return 42; }
