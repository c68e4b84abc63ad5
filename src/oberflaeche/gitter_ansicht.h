#pragma once
// The view of a grid: a QTableWidget whose headers are the grid's fixed row and column.

#include "formular/gitter.h"
#include "oberflaeche/formular_ansicht.h"

#include <memory>

class QWidget;

namespace oberflaeche {

std::unique_ptr<Ansicht> gitter_ansicht(formular::Gitter& g, QWidget* eltern);

}  // namespace oberflaeche
