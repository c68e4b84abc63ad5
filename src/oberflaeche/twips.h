#pragma once
// Twips <-> pixels, in one place: 1440 twips per inch, so 15 twips per pixel at 96 dpi.

#include <cmath>

namespace oberflaeche {

// The screen's logical dpi; set once at start-up from the primary screen.
double& bildschirm_dpi();

inline int twips_zu_px(double twips) { return int(std::lround(twips * bildschirm_dpi() / 1440.0)); }
inline double px_zu_twips(double px) { return px * 1440.0 / bildschirm_dpi(); }

}  // namespace oberflaeche
