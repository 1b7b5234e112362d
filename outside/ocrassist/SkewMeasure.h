#pragma once
// How far the text lines of a page are turned, measured on the letters alone.
struct Pix;

namespace ocrassist {

// Skew of the text lines in degrees, counter-clockwise positive, within about ten degrees either
// way; 0 when the page shows too little text to tell (a blank page, a picture, a word or two).
double measuredSkew(Pix* page);

}
