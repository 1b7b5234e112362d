/*
 * Maps language indices to the engine's language names and builds voice names as language plus
 * variant; for example, language 1 with speaker 4 gives "en-us+m1".
 */
#include "Voices.h"

namespace powertts {

const char* VoiceLanguage(int language)
{
    static const char* const names[LanguageCount] = { "ko", "en-us", "cmn", "ja" };
    if (language < 0 || language >= LanguageCount)
        return nullptr;
    return names[language];
}

std::string VoiceName(int language, int speaker)
{
    static const char* const female[] = { "f2", "f1", "f3" };
    static const char* const male[] = { "m3", "m1", "m2" };
    const char* lang = VoiceLanguage(language);
    if (!lang)
        return {};
    const char* variant = nullptr;
    if (speaker >= 0 && speaker < 3)
        variant = female[speaker];
    else if (speaker >= 3 && speaker < 6)
        variant = male[speaker - 3];
    else
        variant = (speaker & 1) ? male[0] : female[0];
    return std::string(lang) + "+" + variant;
}

}
