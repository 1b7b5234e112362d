#pragma once
#include <string>

namespace powertts {

constexpr int LanguageCount = 4; // Korean, English, Chinese, Japanese

// The voice engine's language name, or nullptr for an unknown language.
const char* VoiceLanguage(int language);
// Language plus a female (speaker 0 to 2) or male (3 to 5) variant; other speakers take the
// language's first female or male variant by parity.
std::string VoiceName(int language, int speaker);

}
