#pragma once
// What the gear and channel diagrams keep of their last drawing: the scale the mouse is
// mapped with and the handles the user drags, in drawing order.

#include <vector>

namespace editoren {

// A handle: its box in picture units (edges inside) and the CV it moves.
struct Griff {
    double links = 0, oben = 0, rechts = 0, unten = 0;
    int cv = 0;
};

struct Diagramm {
    double x0 = 0, kx = 0, y0 = 0, ky = 0;
    std::vector<Griff> griffe;
    // The CV of the handle drawn last whose box holds (x, y); 0 for none.
    int griff_unter(double x, double y) const {
        for (auto g = griffe.rbegin(); g != griffe.rend(); ++g)
            if (x >= g->links && x <= g->rechts && y >= g->oben && y <= g->unten) return g->cv;
        return 0;
    }
};

}  // namespace editoren
