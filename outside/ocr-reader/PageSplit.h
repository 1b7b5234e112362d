#pragma once
// Where one page can be cut in two so that two engines read it side by side.

struct Pix;

namespace reader {

// A row inside a blank band between two paragraphs (half as wide again as the usual gap between
// lines, or more), as near the middle of the page as such a band lies within its middle half; -1
// when there is none, and the page is read whole. Cut there, the halves read as the whole page
// does; cut between two lines of one paragraph, the engine would end a paragraph there.
int splitRow(Pix* page);

}
