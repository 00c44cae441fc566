// The dialog's layout is given in twips; the view places its widgets in pixels at 96 dpi.
#pragma once

namespace vexil::dialog {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace vexil::dialog
