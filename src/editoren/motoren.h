#pragma once
// Sub-page 2: mixer, motor inversion, load control, inertia, hand brake, throttle curves
// and the motors M3, M4 (frames 5..8, 10, 11, 43, 47).

#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::motoren {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Click of a mixer option: which of CV702, CV703 and the steering inversion when
// reversing the chosen mixer type uses; marks the project changed.
void mischer_anwenden(hauptfenster::Hauptfenster& h);

// Redraws the throttle curve of the active curve tab into pic_gas (twips): axes, ticks
// every 10 %, the forward curve up right, the reverse curve mirrored down left.
void gaskurve_zeichnen(hauptfenster::Hauptfenster& h);

// Tab switch of xts_gaskurve: shows the fields of the chosen curve and draws it.
void gaskurve_umschalten(hauptfenster::Hauptfenster& h);

// A curve point's text as the field keeps it: the leading whole number without leading
// zeros, none as "0", above 100 as "100".
QString gaskurvenpunkt(const QString& text);

// Wires the curve tab and the 40 point fields (gaskurven.cpp).
void gaskurven_verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::motoren
