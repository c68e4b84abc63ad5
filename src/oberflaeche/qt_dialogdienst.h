#pragma once
// Message boxes, questions, file dialogs and modal forms on Qt widgets.

#include "formular/dienste.h"

#include <QWidget>

#include <functional>

namespace oberflaeche {

class QtDialogdienst : public formular::Dialogdienst {
public:
    // The window that owns the dialogs (the main window once it exists).
    std::function<QWidget*()> besitzer = [] { return nullptr; };

    formular::Antwort meldung(const QString& text, const QString& titel, formular::Symbol symbol,
                              formular::Knoepfe knoepfe) override;
    QString datei_oeffnen(const formular::Dateiauswahl& a) override;
    QString datei_speichern(const formular::Dateiauswahl& a) override;
    std::optional<QString> eingabe(const QString& text, const QString& titel,
                                   const QString& vorgabe) override;
    void modal_zeigen(formular::Formular& f) override;
    void zeigen(formular::Formular& f) override;
};

// "Name (*.x)|*.x|All|*.*" as the program stores filters -> Qt's ";;" form.
QString qt_filter(const QString& filter);

}  // namespace oberflaeche
