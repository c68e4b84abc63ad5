#pragma once
// The main window frm_main: its controls, the project state it owns, start-up and exit.

#include "datenkabel/schnittstelle.h"
#include "editoren/diagramm.h"
#include "formular/dienste.h"
#include "formular/formular.h"
#include "hauptfenster/konfig_elemente.h"
#include "hauptfenster/sequenz_elemente.h"
#include "projekt/cv_katalog.h"
#include "projekt/projektmodell.h"
#include "sound/sounds.h"

#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace editoren::funktionen {
class Funktionsauswahl;
}

namespace hauptfenster {

using formular::Fortschrittsbalken;
using formular::Menueeintrag;
using formular::Registerleiste;
using formular::Werkzeugknopf;
using formular::Werkzeugleiste;
using formular::Zeitgeber;

// The 22 sound rows of the sound pages.
struct Soundzeilen {
    Soundzeilen(formular::Formular& f, formular::Steuerelement* seite);
    static constexpr int anzahl = 22;
    Steuerfeld<Bild> pic_sound;
    Steuerfeld<Bezeichnung> lab_beschreibung;
    Steuerfeld<Textfeld> txt_filename;
    Steuerfeld<Bezeichnung> lab_laenge;
    Steuerfeld<Textfeld> txt_volume;
    Steuerfeld<Schaltflaeche> cmd_open;
    Steuerfeld<Schaltflaeche> cmd_delete;
    Steuerfeld<Schaltflaeche> cmd_play;
    std::array<Steuerfeld<Optionsfeld>*, 5> opt_mode{};       // [1..4]
    std::array<Steuerfeld<Kontrollkasten>*, 17> chk_ausgang{};  // [1..16]
    std::array<Steuerfeld<Kontrollkasten>*, 5> chk_sequenz{};   // [1..4]
    formular::Bildlaufleiste* scroll_sound = nullptr;

    // A row's controls that take the focus, in the row's order left to right: 0 the file
    // name, 1..3 the open, delete and play buttons, 4..7 the play modes, 8..23 the output
    // boxes, 24..27 the sequence boxes, 28 the volume.
    static constexpr int spalten = 29;
    formular::Steuerelement& element(int zeile, int spalte) const;
    // Row and column of such a control; nothing for any other control.
    std::optional<std::pair<int, int>> stelle(const formular::Steuerelement& e) const;

private:
    std::vector<std::unique_ptr<Steuerfeld<Optionsfeld>>> opt_besitz_;
    std::vector<std::unique_ptr<Steuerfeld<Kontrollkasten>>> chk_besitz_;
};

struct Programmversion {
    int major = 1;
    int minor = 0;
    int revision = 0;
    QString buchstabe = QStringLiteral("a");
};

class Hauptfenster : public formular::Formular {
public:
    Hauptfenster();
    ~Hauptfenster() override;
    // The catalogue finds the CV holders among the window's controls.
    operator projekt::Cvziel() { return {*this, konfig.lichtschalter_masken}; }

    // --- start-up and exit
    void form_load();
    // Returns false when the user cancelled the exit. While a command holds the window
    // (the busy lock: a save, a card write, a cable transfer; a command holding the data
    // cable's link, its window included; an upload waiting for its reply) the exit waits
    // too: it is refused then and runs once the command let go.
    bool form_unload();
    bool upload_laeuft = false;
    bool schliessen_angefragt = false;

    // --- version and edition
    bool HALLBERG = false;
    Programmversion programmversion;
    QString tonarix_version;

    // --- project
    projekt::Projektzustand zustand;
    projekt::Soundtabelle soundtabelle;
    // Card memory, old signatures and the state of the last WAV check.
    sound::Soundzustand sound;
    projekt::Sequenzdaten sequenzen;
    // Servo sequences: text tables rows 0..10 x sequence 0..1 (row 0 is not saved);
    // their step counts are CV401 and CV402.
    std::array<std::array<QString, 2>, 11> s_seq_pos;
    std::array<std::array<QString, 2>, 11> s_seq_speed;

    // --- menus (arrays first: the items are created in menu order)
    Steuerfeld<Menueeintrag> mnu_datei_recent;
    Steuerfeld<Menueeintrag> mnu_sdcard_lw;
    Steuerfeld<Menueeintrag> mnu_datenkabel_baud;
    Steuerfeld<Menueeintrag> mnu_sprache_nr;
    Steuerfeld<Menueeintrag> mnu_hilfe_url;
    Steuerfeld<Menueeintrag> mnu_a_sequenz;
    Steuerfeld<Menueeintrag> mnu_s_sequenz;
    Steuerfeld<Menueeintrag> mnu_f_sequenz;
    Menueeintrag& mnu_datei;
    Menueeintrag& mnu_datei_neu;
    Menueeintrag& mnu_datei_oeffnen;
    Menueeintrag& mnu_datei_speichern;
    Menueeintrag& mnu_datei_speichernunter;
    Menueeintrag& mnu_datei_import_from_sd;
    Menueeintrag& mnu_datei_print_funktionsbelegung;
    Menueeintrag& mnu_datei_tonarix_laden;
    Menueeintrag& mnu_datei_update_automatic;
    Menueeintrag& mnu_datei_update_manuell;
    Menueeintrag& mnu_datei_sounds_laden;
    Menueeintrag& mnu_datei_sound_center;
    Menueeintrag& mnu_datei_beenden;
    Menueeintrag& mnu_sdcard;
    Menueeintrag& mnu_hilfe_diagnose_sd;
    Menueeintrag& mnu_sdcard_format;
    Menueeintrag& mnu_datenkabel;
    Menueeintrag& mnu_datenkabel_speed;
    Menueeintrag& mnu_datei_config_rs232;
    Menueeintrag& mnu_hilfe_diagnose;
    Menueeintrag& mnu_hilfe_rs232_function;
    Menueeintrag& mnu_datenkabel_reset;
    Menueeintrag& mnu_hilfe_brenvik;
    Menueeintrag& mnu_sprache;
    Menueeintrag& mnu_hilfe;
    Menueeintrag& mnu_hilfe_bedienungsanleitung;
    Menueeintrag& mnu_hilfe_soundsimulation;
    Menueeintrag& mnu_hilfe_info;
    Menueeintrag& mnu_a_seq;
    Menueeintrag& mnu_s_seq;
    Menueeintrag& mnu_f_seq;

    // --- toolbar and service keys (menues.cpp)
    // Toolbar1(1..12): separators 1, 7, 10; the others name their command by key.
    Werkzeugleiste& tbr_main;
    Steuerfeld<Werkzeugknopf> Toolbar1;
    // A button of the toolbar was pressed: ignored while the window is locked.
    void werkzeugleiste_klick(int knopf);
    // Form_KeyDown (the window sees every key first): F10, F11, F12, Alt+B, Alt+0..9.
    void taste_runter(int& code, int shift);
    // The rate keys Alt+0..9 work from the first Alt+B until the program ends.
    bool ratentasten_scharf = false;
    // The diagnosis opened by F12 runs the production test.
    bool pruefmodus = false;

    // --- page containers and tab strips
    Registerleiste& xts_main;
    Bild& pic_sounds;
    Bild& pic_konfig_1;
    Bild& pic_notiz;
    Bild& pic_label_sound;
    Bild& pic_lichtschalter;
    Registerleiste& xts_konfig;
    Registerleiste& xts_prop;
    Registerleiste& xts_a_seq;
    Registerleiste& xts_servo;
    Registerleiste& xts_nautic;
    Registerleiste& xts_fahrsound;
    Registerleiste& xts_f_seq;
    Registerleiste& xts_ausgaenge;
    Registerleiste& xts_steuerpads;
    Registerleiste& xts_motoren;
    Registerleiste& xts_gaskurve;
    // The twelve strips in the order start-up and the refresh walk them.
    std::vector<Registerleiste*> alle_registerleisten() const;

    // Built before konfig, whose captions are partly its elements.
    Steuerfeld<Bezeichnung> Label1;
    KonfigElemente konfig;
    Soundzeilen zeilen;
    // The sequence editors' boxes, grids, lists and mode options.
    SequenzElemente sequenzelemente;

    // --- labels, notes, memory bar
    Bezeichnung& lab_ausgeloest;
    Bezeichnung& lab_fg;
    Bezeichnung& lab_projekt;
    Textfeld& txt_projektnotiz;
    Steuerfeld<Bezeichnung> shp_speicher;

    // --- status frame
    Rahmen& fra_status;
    Bezeichnung& lab_status;
    Steuerfeld<Fortschrittsbalken> bar_fortschritt;
    Steuerfeld<Bezeichnung> lab_fortschritt;

    // --- SD card and data cable
    Rahmen& fra_sdcard;
    Bezeichnung& lab_sdcard;
    Rahmen& fra_m_lnk_3;
    Liste& cmb_port;
    Liste& cmb_sd_size;
    Steuerfeld<Schaltflaeche> cmd_daten_uebertragen;
    Steuerfeld<Schaltflaeche> cmd_m_lnk_3;

    Zeitgeber& Timer1;

    // --- the data cable (src/datenkabel/)
    std::unique_ptr<datenkabel::SeriellerPort> Comm1;
    QByteArray rs232_befehl;   // the last frame sent
    QByteArray rs232_antwort;  // the last bytes received
    int rs232_empfangen = 0;   // bytes the last rs232_in collected
    // Set when a broken connection was reported, until the controller answers again: a
    // caller adds no message of its own, and the same loss is not reported twice.
    bool rs232_verbindung_verloren = false;
    // Held by the one command that uses the link (datenkabel::Kabelbelegung).
    bool kabel_belegt = false;
    // Diagnosis (datenkabel/diagnose.h): its source (0 the cable, 1 the card's log) and
    // set while its window is open.
    int diagnose_quelle = 0;
    bool diagnose_aktiv = false;

    // --- gear and channel diagrams (editoren/gangdiagramm.cpp, editoren/kanaldiagramm.cpp)
    // The CV of the handle under the mouse and of the one dragged (0 none), shared by both.
    int hover_cv = 0;
    int drag_cv = 0;
    bool drag_aktiv = false;
    editoren::Diagramm fg_diagramm;
    editoren::Diagramm prop_diagramm;
    // The live throttle-table position the diagnosis window shows; the gear diagram marks
    // it while that window is open.
    QString fg_live_position;

    // --- program settings (soundmodul.ini)
    std::array<QString, 8> recent_liste;  // newest first
    bool sound_vorschau = false;
    QString sd_laufwerk;
    double sd_groesse = 1e9;
    // The chosen drive holds a card with a size above 0 (the drive watch keeps it).
    bool sd_karte_vorhanden = false;
    // rs232_port: 0 none; the COM number (Windows) or the port list's entry; rs232_geraet
    // is the system name it stands for (settings key DEVICE where ports have no number).
    int rs232_port = 0;
    QString rs232_geraet;
    // The device behind each entry of cmb_port ("" for none and for "Other device…"), and
    // the entry last chosen (shown again when "Other device…" is cancelled).
    QStringList rs232_geraete;
    int rs232_listenwahl = 0;
    int rs232_baudrate = 1500000;
    // Bluetooth PIN of a new project (settings key SETTINGS/BT_PIN_DEFAULT).
    QString bt_pin_vorgabe = QStringLiteral("6093");

    // The "configuration changed" notice; silent while the program fills controls.
    void status_konfiguration_changed();

    // --- routines of the window
    void bedienung_sperren();
    // Also runs an exit asked for while the window was locked.
    void bedienung_freigeben();
    bool bedienung_gesperrt() const { return !mnu_datei.enabled(); }
    // A command holds the window: the busy lock, the data cable's link, an upload waiting.
    bool befehl_haelt_fenster() const;
    // The exit asked for while a command held the window, once none holds it.
    void angefragtes_schliessen();
    void sprache_anwenden();
    // Step code of the running file operation; stays at its last value so that an
    // error box can name the step that failed.
    int fehler_status = 0;
    int uebertragung_fehler = 0;
    // Bytes of the raw sounds a cable transfer sends, and those not yet sent (overall bar).
    std::int64_t uebertragung_bytes_gesamt = 0;
    std::int64_t uebertragung_bytes_offen = 0;
    // The configuration image of the last build (sound/konfigurationsabbild.h).
    std::array<std::uint8_t, 2705> konfigurationsabbild{};
    void seite_anzeigen();
    void tabs_auffrischen();

    // Language texts 0..750 (filled by the language step).
    std::array<QString, 751> sprachtexte;
    QString text(int nr) const { return (nr >= 0 && nr <= 750) ? sprachtexte[size_t(nr)] : QString(); }
    QString sprache;
    // Language names found at start-up beyond Deutsch and English (menu items 2..).
    QStringList weitere_sprachen;
    // Wires the language menu items to sprache_waehlen (after the menu is built).
    void sprachmenue_verbinden();
    // A click on language item nr: its caption becomes the language, applied at once.
    void sprache_waehlen(int nr);
    // Ticks the language items whose caption is `sprache`, unticks the others.
    void sprachmenue_markieren();

    // The output sequence shown (1..8, 11 none).
    int a_seq_nr = 0;
    // Version number of the last project file read (100 for V1.00); older files of
    // version 80 and below number outputs and functions differently.
    int version_plk = 0;

    // The function sequence shown (1..8, 11 none).
    int f_seq_nr = 0;
    // The servo sequence (0, 1) whose grid last had the focus: its popup menu acts on it.
    int s_seq_nr = 0;

    // The function selection dialog, loaded at start-up and kept until the window ends.
    std::unique_ptr<editoren::funktionen::Funktionsauswahl> frm_funktionsauswahl;

    // --- CV fields (editoren/cv_felder.cpp)
    // The text the most recently focused CV field had when it got the focus.
    QString cv_text_vorher;
    // The text each focused CV field had at its own focus, until it loses the focus:
    // a refused value goes back to this, never to another field's text.
    std::map<int, QString> cv_text_beim_fokus;
    // Set while a range message is up: the CV fields' focus events run nothing.
    bool cv_meldung_offen = false;
    // The information box on the diagnosis recording was shown in this run.
    bool diagnose_hinweis_gezeigt = false;

    // --- main pages and configuration sub-pages (seiten.cpp)
    // The page shown: active tab of xts_main + 1 (1..5 sound pages, 6 configuration,
    // 7 project notes).
    int seite = 1;
    // Slot shown in each sound row and the hint naming what triggers it; kept as the
    // last sound page left them while another page is shown.
    std::array<int, Soundzeilen::anzahl> zeilen_slot{};
    std::array<QString, Soundzeilen::anzahl> zeilen_hinweis;
    // Set while seite_anzeigen writes the row controls: the row handlers mark nothing.
    bool zeilen_fuellen = false;
    // Captions of the switch rows of Nautic 1 and Nautic 2 (0..23, up and down of
    // switches 1..12); the sound hints name a row by them.
    Steuerfeld<Bezeichnung> Label4{*this, "Label4"};
    Steuerfeld<Bezeichnung> Label6{*this, "Label6"};
    // Shows the sub-page of the active tab of xts_konfig.
    void konfig_seite_anzeigen();
    // Tab-switch handlers of the sub-strips, also run by konfig_seite_anzeigen.
    void motoren_umschalten();
    void servo_umschalten();
    void nautic_umschalten();
    void ausgaenge_umschalten();
    void steuerpads_umschalten();
    void fahrsound_umschalten();
    // Change of the sound rows' scroll bar: pending events run, then the rows are rebuilt.
    void scroll_sound_geaendert();
    // A key in a sound row (the window sees every key first): Down and Up go to the row
    // below or above, and past the last or first row shown scroll the rows by one;
    // PageDown and PageUp scroll them as the bar's page does, Ctrl+End and Ctrl+Home to the
    // end or the start, where the focus goes to the last or first row. Every scroll is the
    // bar's own. Returns whether the key was used.
    bool soundzeilen_taste(int code, int shift);
    // Tab past the last row shown, Shift+Tab before the first, scroll on into the next slot
    // while there is one; a row control hidden or disabled under the focus hands it to the
    // next control of its row. Returns whether the focus was dealt with here.
    bool soundzeilen_fokus_weiter(formular::Steuerelement& von, bool vorwaerts);
    // Wires the page strips, the scroll bar, the notes field and the window painting;
    // run once by the constructor.
    void seiten_verbinden();

private:
    Menueeintrag& m(const QString& name, Menueeintrag* eltern, const QString& caption,
                    const std::function<void()>& vorher = {});
    void trenner(const QString& name, Menueeintrag& eltern);
    void feste_listen_fuellen();
    void sprachmenue_aufbauen();
    // Builds the toolbar and wires the menu items, toolbar and keys of menues.cpp.
    void menues_verbinden();
    void befehle_ohne_handler_sperren();
};

}  // namespace hauptfenster
