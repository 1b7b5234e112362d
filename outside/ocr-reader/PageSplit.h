#pragma once
// Where one page can be cut in two so that two engines read it side by side.

struct Pix;

namespace reader {

// A row inside a blank band between two lines of text, as near the middle of the page as such a
// band lies within its middle half; -1 when there is none, and the page is read whole.
int splitRow(Pix* page);

}
