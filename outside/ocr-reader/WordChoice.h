#pragma once
// One page read twice, by the Korean and by the English model, made one text: for each word of a
// line the reading that suits it. Korean read by the English model comes out as confident Latin
// garbage, English read by the Korean model as digits and signs; each model is sure of its own
// script, so Hangul the Korean model reads stays Korean unless the English model is clearly surer of
// its own reading there, and everything else is the English reading.
#include "MixedWord.h"
#include "PageText.h"

namespace reader {

// `readAgain` reads a stretch of the page again with the English model alone; without it, the
// English reading of the line stands in for it (`symbolsOfLine`).
PageText chooseWords(const PageText& korean, const PageText& english, const ReadAgain& readAgain = {});

// The share of a text's letters that are Hangul syllables (spaces and signs do not count).
double hangulShare(const std::string& utf8);

}
