#pragma once
// A page's two readings parted into a top and a bottom half that the word choice takes apart, on
// two cores at once, giving what it gives the page whole.
#include "PageText.h"

#include <optional>

namespace reader {

struct PageHalves {
    PageText korean[2], english[2];
};

// Parted at the top of a line of the Korean reading, as near its middle line as can be, where
// every line of both readings lies wholly above or wholly below and the Korean lines above come
// first: the word choice pairs only lines that overlap and puts a line the English reading alone
// found before the first line below it, so neither half's choice depends on the other. None where
// no such place is, or fewer than two lines.
std::optional<PageHalves> pageHalves(const PageText& korean, const PageText& english);

}
