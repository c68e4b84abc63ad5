#pragma once
// The sound file picker frm_sound_select: a drive list, a folder list, the WAV files of
// the highlighted folder, a file-name field and a preview box. It is made for one choice
// and ends with it; `ergebnis` holds the chosen path, or stays empty when the window was
// cancelled or closed in any other way.

#include "formular/formular.h"

#include <functional>

namespace sound {

using formular::Bezeichnung;
using formular::Kontrollkasten;
using formular::Liste;
using formular::Schaltflaeche;
using formular::Textfeld;

class Soundauswahl : public formular::Formular {
public:
    // texte gives the language texts; vorschau is the program's preview setting, which
    // the preview box shows and changes.
    Soundauswahl(std::function<QString(int)> texte, bool& vorschau);
    // Whatever way the window goes, a preview still playing stops with it.
    ~Soundauswahl() override;

    Liste& Drive1;
    Liste& Dir1;
    Bezeichnung& lab_path;
    Liste& File1;
    Kontrollkasten& chk_sound_preview;
    Bezeichnung& lab_dateiname;
    Textfeld& txt_filename;
    Schaltflaeche& cmd_oeffnen;
    Schaltflaeche& cmd_abbrechen;

    // The chosen path ("/" separated); empty unless Open was used.
    QString ergebnis;

    // The drive roots Drive1 lists, in its order ("/" or "C:/", with trailing "/").
    const QStringList& laufwerkswurzeln() const { return wurzeln_; }
    // The folder of each Dir1 entry (no trailing "/" except at a root).
    const QStringList& ordnerpfade() const { return ordner_; }
    // The folder Dir1 has open, and the one File1 lists.
    const QString& offener_ordner() const { return offen_; }
    const QString& gelisteter_ordner() const { return gelistet_; }

    // Selects the drive the folder lies on (its longest root); no change when none fits.
    void laufwerk_von(const QString& ordner);
    // Opens a folder in Dir1: a folder that does not exist leaves the list as it is.
    // Returns whether it opened.
    bool ordner_oeffnen(const QString& ordner);

    // The drive not ready, as the message names it.
    static QString laufwerk_nicht_bereit(const QString& wurzel);

private:
    void laufwerk_geaendert();
    void ordner_gewaehlt();
    void datei_gewaehlt();
    void oeffnen();
    void schliessen();
    void oeffnen_pruefen();
    // The highlighted folder joined with a name; a whole path as it is.
    QString pfad_im_ordner(const QString& name) const;

    std::function<QString(int)> texte_;
    bool& vorschau_;
    QStringList wurzeln_;
    QStringList ordner_;
    QString offen_;
    QString gelistet_;
    int laufwerk_vorher_ = -1;
    bool zurueck_ = false;  // set while a refused drive goes back to the one before
};

}  // namespace sound
