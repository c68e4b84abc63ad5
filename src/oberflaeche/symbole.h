#pragma once
// The program's own toolbar pictures, drawn at the size asked for.

#include <QIcon>
#include <QString>

namespace oberflaeche {

// A picture by its name in the toolbar ("neu", "oeffnen", "speichern", "speichern_unter",
// "drucken", "sd_karte", "datenkabel", "simulation", "handbuch"); an empty icon for others.
QIcon werkzeug_symbol(const QString& name);

}  // namespace oberflaeche
