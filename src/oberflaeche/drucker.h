#pragma once
// Printing on Qt: the print dialog for the job, then the items drawn on the chosen printer.

#include "formular/dienste.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QWidget>

#include <functional>

namespace oberflaeche {

class QtDrucker : public formular::Druckdienst {
public:
    bool drucken(const QString& dokumentname, const std::vector<formular::Druckposten>& posten) override;
    // The window the print dialog belongs to.
    std::function<QWidget*()> besitzer = [] { return nullptr; };
    // Sets the printer up for the job: false when the user cancelled. The print dialog
    // unless replaced (tests choose a PDF file without a dialog).
    std::function<bool(QPrinter&)> einrichten;
};

// Draws the items on the device: Arial 10 pt (or its metric twin), the first line 10 mm
// below the top of the printable area, a new page for a line that does not fit. False when
// the device could not be painted on.
bool posten_zeichnen(QPagedPaintDevice& geraet, const std::vector<formular::Druckposten>& posten);

}  // namespace oberflaeche
