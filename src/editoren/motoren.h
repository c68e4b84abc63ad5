#pragma once
// Sub-page 2: mixer, motor inversion, load control, inertia, hand brake, throttle curves
// and the motors M3, M4 (frames 5..8, 10, 11, 43, 47).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::motoren {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Click of a mixer option: which of CV702, CV703 and the steering inversion when
// reversing the chosen mixer type uses; marks the project changed.
void mischer_anwenden(hauptfenster::Hauptfenster& h);

// Redraws the throttle curve of the active curve tab.
void gaskurve_zeichnen(hauptfenster::Hauptfenster& h);

// Tab switch of xts_gaskurve: shows the fields of the chosen curve.
void gaskurve_umschalten(hauptfenster::Hauptfenster& h);

}  // namespace editoren::motoren
