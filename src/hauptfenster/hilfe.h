#pragma once
// Help: the manual, the maker's web pages, the about box and the start of the updater.

#include "formular/formular.h"

#include <QString>

namespace hauptfenster {

class Hauptfenster;

namespace hilfe {

// The maker's web host: one host serves the forum, the sound pages, the update folder and
// the project upload. Under .invalid until the real one is known.
inline constexpr const char* host = "www.varnik.invalid";
inline constexpr const char* sozialseite = "https://www.facebook.com/";

// The address of help link 0..2 (support forum, FAQ forum, social page); empty for others.
QString link_adresse(int nr);
QString sound_center_adresse();
QString sound_download_adresse();
QString update_ordner_adresse();

// The manual of the current language (or of the HALLBERG variant) in the program folder;
// empty where the language has none.
QString handbuch_pfad(const Hauptfenster& h);
// Opens the manual in the system's viewer; when it is missing or cannot be shown, an
// error box names the file.
void handbuch_oeffnen(Hauptfenster& h);

// The updater's command line: seven fields joined by " *".
QString updater_befehlszeile(const Hauptfenster& h, int modus);
// Starts the updater of the program folder; errors are ignored, nothing waits for it.
void updater_starten(const Hauptfenster& h, int modus);
// The mode the manual update command passes.
inline constexpr int modus_manuell = 1;

// The about box frm_info.
class Infofenster : public formular::Formular {
public:
    explicit Infofenster(const Hauptfenster& h);
    formular::Bezeichnung& lab_programm;
    formular::Bezeichnung& lab_name;
    formular::Bezeichnung& lab_www;
    formular::Bezeichnung& lab_email;
    formular::Bild& Image1;
    formular::Bild& Image2;
    formular::Schaltflaeche& cmdOK;
};

// Shows the about box modally, centred on the main window.
void info_zeigen(Hauptfenster& h);

// Wires the Help menu's items and the File menu's web and update items.
void verbinden(Hauptfenster& h);

}  // namespace hilfe
}  // namespace hauptfenster
