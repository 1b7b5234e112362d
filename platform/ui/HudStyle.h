#pragma once
#include <QColor>

// The one palette of the program's dark, slightly translucent controls.
namespace ui::hud {

inline const QColor panelFill { 0x26, 0x2A, 0x30, 0xE0 };
inline const QColor panelOutline { 0xFF, 0xFF, 0xFF, 0x50 };
constexpr float panelRadius = 6;

inline const QColor buttonTop { 0x4A, 0x4F, 0x57 };
inline const QColor buttonBottom { 0x30, 0x34, 0x3A };
constexpr float buttonRadius = 4;
constexpr int hotLighter = 112;  // percent
constexpr int downDarker = 125;  // percent
constexpr float disabledOpacity = 0.4f;

inline const QColor text { 0xFF, 0xFF, 0xFF };
inline const QColor focus { 0xFF, 0xFF, 0xFF, 0xB0 };

inline const QColor grooveTop { 0xFF, 0xFF, 0xFF, 0xFF };
inline const QColor grooveBottom { 0x00, 0x00, 0x00, 0x00 };
inline const QColor grooveStroke { 0x00, 0x00, 0x00, 0x82 };
constexpr float grooveRadius = 3;
constexpr float grooveMargin = 4;
inline const QColor thumbFill { 0xFF, 0xFF, 0xFF, 0x80 };
inline const QColor thumbHotFill { 0xFF, 0xFF, 0xFF, 0xB0 };
inline const QColor thumbStroke { 0x00, 0x00, 0x00, 0x80 };
constexpr float thumbSize = 12;
// The thumb fades to its hot fill while the mouse is over it, and back, in this time.
constexpr int thumbFadeMs = 100;

// The glow around a track bar that has the keyboard focus: its colour, its opacity, and how soft it
// is; the softness gives how far (in pixels) it spreads: softness x 10, twice over.
inline const QColor glow { 0xE0, 0xE0, 0xE0, 0xFF };
constexpr float glowOpacity = 0.8f;
constexpr float glowSoftness = 0.2f;

// Fields that take input (number box, text box, combo box, memo, list box): a darker well.
inline const QColor fieldFill { 0x14, 0x16, 0x1A, 0xE0 };
inline const QColor fieldOutline { 0xFF, 0xFF, 0xFF, 0x50 };
constexpr float fieldRadius = 3;
inline const QColor selection { 0x4A, 0x90, 0xD9, 0xC0 };
inline const QColor hotRow { 0xFF, 0xFF, 0xFF, 0x28 };
inline const QColor dimText { 0xFF, 0xFF, 0xFF, 0x90 };
inline const QColor checkMark { 0xFF, 0xFF, 0xFF };
inline const QColor captionText { 0xFF, 0xFF, 0xFF };
constexpr float captionHeight = 26;
constexpr float gripSize = 12;
inline const QColor shadow { 0x00, 0x00, 0x00, 0x60 };
constexpr float shadowReach = 6;

} // namespace ui::hud
