#pragma once
// A page as it would look under even light. A document camera's lamp lights the near corner of the
// sheet far more than the far one; one threshold for the whole page then takes the dim paper for
// ink, or the bright ink for paper, and whole lines vanish.
struct Pix;

namespace ocrassist {

// The page in grey. Lit unevenly, each part of it scaled so that its paper is white, ink keeping
// its contrast to the paper around it; lit evenly enough, as it is. The caller owns the result;
// nullptr on failure.
Pix* evenlyLit(Pix* page);

}
