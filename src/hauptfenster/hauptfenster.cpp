/*
 * Builds the main window and its grid of sound rows. Soundzeilen creates the rows' control arrays,
 * places them row by row inside the sound page, and maps a control to its row and column and back.
 * The Hauptfenster constructor creates the menus through m(), then the tab strips, pages, status,
 * SD card and cable frames, and sets their first layout and visibility. It then lets the
 * data-cable, project, sound, page and editor modules attach their handlers to the finished
 * controls. alle_registerleisten lists the tab strips.
 */
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"

#include "datenkabel/verbindung.h"
#include "editoren/ausgaenge.h"
#include "editoren/bus.h"
#include "editoren/cv_felder.h"
#include "editoren/fahrsound.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/modul.h"
#include "editoren/motoren.h"
#include "editoren/nautic.h"
#include "editoren/servos.h"
#include "editoren/steuerpads.h"
#include "editoren/trupo.h"
#include "editoren/zufallsounds.h"
#include "projekt/dateibefehle.h"
#include "projekt/neues_projekt.h"
#include "sound/sd_karte.h"
#include "sound/soundseite.h"

namespace hauptfenster {

using formular::Rechteck;

// Each named array starts empty, and its members are made per row below with anlegen, so index i
// of every array belongs to the same sound row.
Soundzeilen::Soundzeilen(formular::Formular& f, formular::Steuerelement* seite)
    : pic_sound(f, "pic_sound"),
      lab_beschreibung(f, "lab_beschreibung"),
      txt_filename(f, "txt_filename"),
      lab_laenge(f, "lab_laenge"),
      txt_volume(f, "txt_volume"),
      cmd_open(f, "cmd_open"),
      cmd_delete(f, "cmd_delete"),
      cmd_play(f, "cmd_play") {
    // opt_mode, chk_ausgang and chk_sequenz are filled from index 1, so slot 0 stays unused. The
    // unique_ptrs keep each array at a fixed heap address, so these raw pointers stay valid when
    // an ownership vector grows.
    for (int m = 1; m <= 4; ++m) {
        opt_besitz_.push_back(
            std::make_unique<Steuerfeld<Optionsfeld>>(f, "opt_mode" + QString::number(m)));
        opt_mode[size_t(m)] = opt_besitz_.back().get();
    }
    for (int n = 1; n <= 16; ++n) {
        chk_besitz_.push_back(
            std::make_unique<Steuerfeld<Kontrollkasten>>(f, "chk_ausgang" + QString::number(n)));
        chk_ausgang[size_t(n)] = chk_besitz_.back().get();
    }
    for (int n = 1; n <= 4; ++n) {
        chk_besitz_.push_back(
            std::make_unique<Steuerfeld<Kontrollkasten>>(f, "chk_sequenz" + QString::number(n)));
        chk_sequenz[size_t(n)] = chk_besitz_.back().get();
    }
    // Row layout in twips within pic_sounds: the rows start below the hint area and
    // the column titles.
    const int zeilenhoehe = 240;
    const int sequenz_links[] = {11910, 12120, 12480, 12690};
    const int modus_links[] = {7440, 7650, 7860, 8040};
    // Row i sits at y = 1440 + 240 * i, so row 2 sits at 1920. Every control made after the row
    // picture is placed relative to it.
    for (int i = 0; i < anzahl; ++i) {
        auto& zeile = pic_sound.anlegen(i, seite, {0, 1440 + i * zeilenhoehe, 14415, 255});
        zeile.set_rahmen_linie(false);
        lab_beschreibung.anlegen(i, &zeile, {0, 0, 2295, 255});
        txt_filename.anlegen(i, &zeile, {2280, 0, 3855, 285});
        // The buttons are created in the order open, play, delete, but their x positions put
        // delete between open and play; element() numbers the columns by position.
        cmd_open.anlegen(i, &zeile, {6240, 0, 300, 255}).set_caption(QStringLiteral("..."));
        cmd_play.anlegen(i, &zeile, {6960, 0, 300, 255}).set_caption(QStringLiteral(">"));
        cmd_delete.anlegen(i, &zeile, {6600, 0, 300, 255}).set_caption(QStringLiteral("X"));
        for (int n = 1; n <= 16; ++n) {
            // The output boxes sit at 8400, at 8640, and then 210 apart from 8820, so box 16
            // stands at 8820 + 13 * 210 = 11550, before the sequence boxes from 11910. The boxes
            // reach 30 twips above the row and end 30 twips below its 255-twip height.
            const int links = n == 1 ? 8400 : n == 2 ? 8640 : 8820 + 210 * (n - 3);
            (*chk_ausgang[size_t(n)]).anlegen(i, &zeile, {links, -30, 255, 315});
        }
        for (int n = 1; n <= 4; ++n)
            (*chk_sequenz[size_t(n)]).anlegen(i, &zeile, {sequenz_links[n - 1], -30, 255, 315});
        // Each row gets a new option group, so the four mode options of one row belong together
        // and no two rows share a group.
        auto& gruppe = f.neue_optionsgruppe();
        for (int m = 1; m <= 4; ++m) {
            auto& o = (*opt_mode[size_t(m)]).anlegen(i, &zeile, {modus_links[m - 1], 0, 255, 255});
            o.set_gruppe(&gruppe);
        }
        // The volume field ends at 13080 + 375 = 13455, which leaves 45 twips before the length
        // label.
        txt_volume.anlegen(i, &zeile, {13080, 0, 375, 285});
        // The length stands clear of the volume field.
        lab_laenge.anlegen(i, &zeile, {13500, 0, 855, 255});
    }
    // The scroll bar is made once, outside the row loop; it starts at the first row's top (1440)
    // and sits at the rows' right edge.
    scroll_sound = &f.anlegen<formular::Bildlaufleiste>("scroll_sound", -1, seite,
                                                        {14400, 1440, 255, 5295});
}

formular::Steuerelement& Soundzeilen::element(int zeile, int spalte) const {
    if (spalte == 0) return txt_filename[zeile];
    if (spalte == 1) return cmd_open[zeile];
    if (spalte == 2) return cmd_delete[zeile];
    if (spalte == 3) return cmd_play[zeile];
    if (spalte <= 7) return (*opt_mode[size_t(spalte - 3)])[zeile];
    if (spalte <= 23) return (*chk_ausgang[size_t(spalte - 7)])[zeile];
    if (spalte <= 27) return (*chk_sequenz[size_t(spalte - 23)])[zeile];
    return txt_volume[zeile];
}

// This inverts element(): the control's own array index is taken as the row, then each column's
// control is compared by address. A control from outside the grid, or one whose index is outside
// 0..anzahl-1, gives nullopt.
std::optional<std::pair<int, int>> Soundzeilen::stelle(const formular::Steuerelement& e) const {
    const int zeile = e.index();
    if (zeile < 0 || zeile >= anzahl) return std::nullopt;
    for (int spalte = 0; spalte < spalten; ++spalte)
        if (&element(zeile, spalte) == &e) return std::pair(zeile, spalte);
    return std::nullopt;
}

// vorher runs before the entry is created, so everything it creates comes earlier in creation
// order than this entry. An empty vorher is skipped.
Menueeintrag& Hauptfenster::m(const QString& name, Menueeintrag* eltern, const QString& caption,
                              const std::function<void()>& vorher) {
    if (vorher) vorher();
    auto& e = anlegen<Menueeintrag>(name, -1, eltern);
    e.set_caption(caption);
    return e;
}

// A separator is an entry with the caption "-", the same form the sequence popups below use for
// theirs.
void Hauptfenster::trenner(const QString& name, Menueeintrag& eltern) {
    anlegen<Menueeintrag>(name, -1, &eltern).set_caption(QStringLiteral("-"));
}

// Members are initialised in the order the class declares them, whatever the order of the list
// here, so the menu tree grows in declaration order. The vorher lambdas of m() insert separators
// and arrays just before the next entry. For example, bar4, the eight recent-file entries and bar3
// are made before Beenden, and the drive letters before the cable menu.
Hauptfenster::Hauptfenster()
    : Formular("frm_main"),
      mnu_datei_recent(*this, "mnu_datei_recent"),
      mnu_sdcard_lw(*this, "mnu_sdcard_lw"),
      mnu_datenkabel_baud(*this, "mnu_datenkabel_baud"),
      mnu_sprache_nr(*this, "mnu_sprache_nr"),
      mnu_hilfe_url(*this, "mnu_hilfe_url"),
      mnu_a_sequenz(*this, "mnu_a_sequenz"),
      mnu_s_sequenz(*this, "mnu_s_sequenz"),
      mnu_f_sequenz(*this, "mnu_f_sequenz"),
      mnu_datei(m("mnu_datei", nullptr, "&Datei")),
      mnu_datei_neu(m("mnu_datei_neu", &mnu_datei, "&Neues Projekt erstellen")),
      mnu_datei_oeffnen(m("mnu_datei_oeffnen", &mnu_datei, "Projekt \u00f6&ffnen")),
      mnu_datei_speichern(m("mnu_datei_speichern", &mnu_datei, "Projekt &speichern")),
      mnu_datei_speichernunter(m("mnu_datei_speichernunter", &mnu_datei, "Projekt speichern &unter")),
      mnu_datei_import_from_sd(
          m("mnu_datei_import_from_sd", &mnu_datei, "Projekt von SD-Karte importieren")),
      mnu_datei_print_funktionsbelegung(m("mnu_datei_print_funktionsbelegung", &mnu_datei,
                                          "Funktionsbelegung des Projektes &drucken")),
      mnu_datei_tonarix_laden(m("mnu_datei_tonarix_laden", &mnu_datei,
                                "U&pdates aus dem Internet laden",
                                [this] { trenner("mnu_datei_bar1", mnu_datei); })),
      mnu_datei_update_automatic(
          m("mnu_datei_update_automatic", &mnu_datei, "Automatisch auf Updates pr\u00fcfen")),
      mnu_datei_update_manuell(
          m("mnu_datei_update_manuell", &mnu_datei, "Jetzt manuell auf Updates pr\u00fcfen")),
      mnu_datei_sounds_laden(m("mnu_datei_sounds_laden", &mnu_datei, "Sounds aus dem &Internet laden",
                               [this] { trenner("mnu_datei_bar2", mnu_datei); })),
      mnu_datei_sound_center(m("mnu_datei_sound_center", &mnu_datei, "Sound-Center \u00f6ffnen")),
      mnu_datei_beenden(m("mnu_datei_beenden", &mnu_datei, "&Beenden",
                          [this] {
                              trenner("mnu_datei_bar4", mnu_datei);
                              // These captions hold only the numbers 1: to 8:.
                              for (int i = 0; i < 8; ++i)
                                  mnu_datei_recent.anlegen(i, &mnu_datei)
                                      .set_caption(QString::number(i + 1) + ":");
                              trenner("mnu_datei_bar3", mnu_datei);
                          })),
      mnu_sdcard(m("mnu_sdcard", nullptr, "&SD-Karte")),
      mnu_hilfe_diagnose_sd(m("mnu_hilfe_diagnose_sd", &mnu_sdcard, "Diagnose SD-&Karte")),
      mnu_sdcard_format(m("mnu_sdcard_format", &mnu_sdcard, "SD-Karte formatieren")),
      mnu_datenkabel(m("mnu_datenkabel", nullptr, "Daten&kabel",
                       [this] {
                           trenner("mnu_sdcard_bar0", mnu_sdcard);
                           // This makes twenty-three drives: i = 0 gives D:, and i = 22 gives 'D'
                           // + 22, which is Z:. They go under the SD card menu and are made before
                           // the cable menu itself.
                           for (int i = 0; i <= 22; ++i)
                               mnu_sdcard_lw.anlegen(i, &mnu_sdcard)
                                   .set_caption(QString(QChar('D' + i)) + ":");
                       })),
      mnu_datenkabel_speed(m("mnu_datenkabel_speed", &mnu_datenkabel,
                             "\u00dcbertragungsgeschwindigkeit")),
      mnu_datei_config_rs232(m("mnu_datei_config_rs232", &mnu_datenkabel,
                               "&Konfiguration mit Datenkabel \u00fcbertragen",
                               [this] {
                                   const char* raten[] = {"  115200 Baud", "  300000 Baud",
                                                          "  600000 Baud", "  900000 Baud",
                                                          "1200000 Baud", "1500000 Baud"};
                                   // The six rates become entries 0..5 under the speed submenu,
                                   // which was made just before this lambda runs.
                                   for (int i = 0; i < 6; ++i)
                                       mnu_datenkabel_baud.anlegen(i, &mnu_datenkabel_speed)
                                           .set_caption(QString::fromLatin1(raten[i]));
                               })),
      mnu_hilfe_diagnose(m("mnu_hilfe_diagnose", &mnu_datenkabel, "Diagnose &Datenkabel")),
      mnu_hilfe_rs232_function(m("mnu_hilfe_rs232_function", &mnu_datenkabel,
                                 "Funktionen am Soundmodul \u00fcber Datenkabel ausl\u00f6sen",
                                 [this] { trenner("mnu_datenkabel_bar0", mnu_datenkabel); })),
      mnu_datenkabel_reset(
          m("mnu_datenkabel_reset", &mnu_datenkabel, "Gaskanal-&Setup zur\u00fccksetzen")),
      mnu_hilfe_brenvik(m("mnu_hilfe_brenvik", &mnu_datenkabel, "Brenvik-Test")),
      mnu_sprache(m("mnu_sprache", nullptr, "Spr&ache")),
      mnu_hilfe(m("mnu_hilfe", nullptr, "&Hilfe",
                  [this] {
                      // Language entries 0 and 1 go under the language menu and are made before
                      // the Help menu.
                      mnu_sprache_nr.anlegen(0, &mnu_sprache).set_caption("Deutsch");
                      mnu_sprache_nr.anlegen(1, &mnu_sprache).set_caption("English");
                  })),
      mnu_hilfe_bedienungsanleitung(
          m("mnu_hilfe_bedienungsanleitung", &mnu_hilfe, "&Bedienungsanleitung")),
      mnu_hilfe_soundsimulation(m("mnu_hilfe_soundsimulation", &mnu_hilfe, "&Sound-Simulation",
                                  [this] {
                                      trenner("mnu_hilfe_bar3", mnu_hilfe);
                                      const char* urls[] = {"Forum: QTX-4-M Support", "Forum: FAQ",
                                                            "Facebook"};
                                      // The three link entries 0..2 sit between bar3 and bar1, all
                                      // made before the Sound-Simulation entry.
                                      for (int i = 0; i < 3; ++i)
                                          mnu_hilfe_url.anlegen(i, &mnu_hilfe)
                                              .set_caption(QString::fromLatin1(urls[i]));
                                      trenner("mnu_hilfe_bar1", mnu_hilfe);
                                  })),
      mnu_hilfe_info(m("mnu_hilfe_info", &mnu_hilfe, "&Info",
                       [this] { trenner("mnu_hilfe_bar2", mnu_hilfe); })),
      mnu_a_seq(m("mnu_a_seq", nullptr, "Ausgangs-Sequenz")),
      mnu_s_seq(m("mnu_s_seq", nullptr, "Servo-Sequenz",
                  [this] {
                      // Although this runs for mnu_s_seq, it fills the output-sequence popup
                      // mnu_a_seq with seven items, of which items 2 and 4 are separators. In the
                      // same way, the next lambda fills mnu_s_seq's popup.
                      const char* t[] = {"Schritt l\u00f6schen", "Schritt einf\u00fcgen", "-",
                                         "Diesen Ausgang zu einem anderen Ausgang kopieren", "-",
                                         "Sequenz exportieren", "Sequenz importieren"};
                      for (int i = 0; i < 7; ++i)
                          mnu_a_sequenz.anlegen(i, &mnu_a_seq).set_caption(QString::fromUtf8(t[i]));
                  })),
      mnu_f_seq(m("mnu_f_seq", nullptr, "Funktions-Sequenz",
                  [this] {
                      const char* t[] = {"Schritt l\u00f6schen", "Schritt einf\u00fcgen", "-",
                                         "Sequenz exportieren", "Sequenz importieren"};
                      for (int i = 0; i < 5; ++i)
                          mnu_s_sequenz.anlegen(i, &mnu_s_seq).set_caption(QString::fromUtf8(t[i]));
                  })),
      tbr_main(anlegen<Werkzeugleiste>("tbr_main", -1, nullptr, {0, 0, 15285, 390})),
      Toolbar1(*this, "Toolbar1"),
      xts_main(anlegen<Registerleiste>("xts_main", -1, nullptr, {120, 405, 15000, 345})),
      pic_sounds(anlegen<Bild>("pic_sounds", -1, nullptr, {240, 780, 14805, 7050})),
      pic_konfig_1(anlegen<Bild>("pic_konfig_1", -1, nullptr, {240, 750, 14805, 7080})),
      pic_notiz(anlegen<Bild>("pic_notiz", -1, nullptr, {240, 750, 14805, 7080})),
      pic_label_sound(anlegen<Bild>("pic_label_sound", -1, &pic_sounds, {7350, 0, 7095, 1455})),
      pic_lichtschalter(anlegen<Bild>("pic_lichtschalter", -1, nullptr, {0, 0, 0, 0})),
      xts_konfig(anlegen<Registerleiste>("xts_konfig", -1, &pic_konfig_1, {0, 30, 14700, 380})),
      // As wide as the page: with a bus receiver it holds the fourteen tabs Prop #3..#16.
      xts_prop(anlegen<Registerleiste>("xts_prop", -1, &pic_konfig_1, {130, 410, 14440, 360})),
      xts_a_seq(anlegen<Registerleiste>("xts_a_seq", -1, &pic_konfig_1, {270, 820, 13600, 360})),
      xts_servo(anlegen<Registerleiste>("xts_servo", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_nautic(anlegen<Registerleiste>("xts_nautic", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_fahrsound(anlegen<Registerleiste>("xts_fahrsound", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_f_seq(anlegen<Registerleiste>("xts_f_seq", -1, &pic_konfig_1, {140, 410, 11500, 360})),
      xts_ausgaenge(anlegen<Registerleiste>("xts_ausgaenge", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_steuerpads(anlegen<Registerleiste>("xts_steuerpads", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_motoren(anlegen<Registerleiste>("xts_motoren", -1, &pic_konfig_1, {140, 410, 8000, 360})),
      xts_gaskurve(anlegen<Registerleiste>("xts_gaskurve", -1, nullptr, {140, 240, 5000, 360})),
      Label1(*this, "Label1"),
      konfig(*this, &pic_konfig_1, Label1),
      zeilen(*this, &pic_sounds),
      sequenzelemente(*this, konfig),
      lab_ausgeloest(anlegen<Bezeichnung>("lab_ausgeloest", -1, &pic_sounds, {0, 120, 6135, 735})),
      lab_fg(anlegen<Bezeichnung>("lab_fg", -1, nullptr, {0, 0, 0, 0})),
      lab_projekt(anlegen<Bezeichnung>("lab_projekt", -1, &pic_sounds, {2280, 840, 4900, 615})),
      txt_projektnotiz(anlegen<Textfeld>("txt_projektnotiz", -1, &pic_notiz, {120, 360, 14415, 6375})),
      shp_speicher(*this, "shp_speicher"),
      fra_status(anlegen<Rahmen>("fra_status", -1, nullptr, {240, 7920, 9000, 1100})),
      lab_status(anlegen<Bezeichnung>("lab_status", -1, &fra_status, {120, 240, 8700, 780})),
      bar_fortschritt(*this, "bar_fortschritt"),
      lab_fortschritt(*this, "lab_fortschritt"),
      fra_sdcard(anlegen<Rahmen>("fra_sdcard", -1, nullptr, {9360, 7920, 2800, 1100})),
      lab_sdcard(anlegen<Bezeichnung>("lab_sdcard", -1, &fra_sdcard, {120, 300, 1320, 255})),
      fra_m_lnk_3(anlegen<Rahmen>("fra_m_lnk_3", -1, nullptr, {12280, 7920, 2765, 1100})),
      cmb_port(anlegen<Liste>("cmb_port", -1, &fra_m_lnk_3, {600, 300, 2045, 315})),
      cmb_sd_size(anlegen<Liste>("cmb_sd_size", -1, &fra_sdcard, {1500, 270, 1180, 315})),
      cmd_daten_uebertragen(*this, "cmd_daten_uebertragen"),
      cmd_m_lnk_3(*this, "cmd_m_lnk_3"),
      Timer1(anlegen<Zeitgeber>("Timer1")) {
    set_caption(QString());
    set_geometrie({0, 0, 15285, 9840});
    fester_rahmen = true;
    maximieren_erlaubt = false;
    key_preview = true;

    // Popup sequence menus: the function sequence menu shares the servo captions.
    {
        // mnu_f_seq is the last entry made through m(), so no later vorher can fill it, and its
        // items are added here.
        const char* t[] = {"Schritt l\u00f6schen", "Schritt einf\u00fcgen", "-",
                           "Sequenz exportieren", "Sequenz importieren"};
        for (int i = 0; i < 5; ++i)
            mnu_f_sequenz.anlegen(i, &mnu_f_seq).set_caption(QString::fromUtf8(t[i]));
    }

    xts_main.set_anzahl(7);
    xts_konfig.set_anzahl(12);
    xts_prop.set_anzahl(6);  // Prop #3..#8; the bus receiver rule adds the rest
    xts_a_seq.set_anzahl(8);
    xts_servo.set_anzahl(3);
    xts_nautic.set_anzahl(2);
    xts_fahrsound.set_anzahl(2);
    xts_f_seq.set_anzahl(8);
    xts_ausgaenge.set_anzahl(4);
    xts_steuerpads.set_anzahl(2);
    xts_motoren.set_anzahl(2);
    xts_gaskurve.set_anzahl(2);
    // These three controls are created above without their final parent and are moved into
    // konfig's frames here in the body, where konfig is fully constructed.
    xts_gaskurve.set_eltern(&konfig.fra_config[11]);
    // The gear diagram's hover text, under the diagram.
    lab_fg.set_eltern(&konfig.fra_config[14]);
    lab_fg.set_geometrie({3380, 3930, 2900, 420});
    lab_fg.set_wortumbruch(true);
    // The light-switch column titles stand over the grid's light columns (its label
    // column is 900 twips wide), their feet on the grid's top edge.
    pic_lichtschalter.set_eltern(&konfig.fra_config[32]);
    pic_lichtschalter.set_geometrie({1020, 230, 5295, 2065});
    // The sub-strips and two of the three pages start hidden. pic_sounds, xts_main and xts_konfig
    // keep their state, and xts_konfig lies inside the hidden pic_konfig_1.
    for (auto* x : {&xts_prop, &xts_a_seq, &xts_servo, &xts_nautic, &xts_fahrsound, &xts_f_seq,
                    &xts_ausgaenge, &xts_steuerpads, &xts_motoren})
        x->set_visible(false);
    pic_konfig_1.set_visible(false);
    pic_notiz.set_visible(false);

    // Label1 is the array handed to konfig. Index 135 goes onto the note page, above the note
    // text, which starts at y 360.
    Label1.anlegen(135, &pic_notiz, {120, 120, 14415, 195});
    // The hint area holds three lines; the folder label breaks after a folder name.
    lab_ausgeloest.set_wortumbruch(true);
    lab_projekt.set_wortumbruch(true);
    // The folder label's bold caption beside it (the language writes its text).
    {
        auto& titel = anlegen<Bezeichnung>(QStringLiteral("lab_projektordner"), -1, &pic_sounds, {0, 840, 1695, 255});
        titel.set_caption(QStringLiteral("Projektordner:"));
        // schrift() is taken into a local copy, so the bold flag takes effect only when
        // set_schrift writes it back.
        auto fett = titel.schrift();
        fett.fett = true;
        titel.set_schrift(fett);
    }
    // A long status message takes up to three lines of the status frame.
    lab_status.set_wortumbruch(true);
    txt_projektnotiz.set_mehrzeilig(true);
    txt_projektnotiz.set_schrift({QStringLiteral("Courier New"), 9, false, false, false});
    // The size list, called up from the frame's caption, takes the memory bar's place
    // while it is open.
    cmb_sd_size.set_visible(false);
    // The memory bar beside the drive: outline (the whole card), fill, and the share used
    // centred over it. The drive's label before it has room for an eleven-letter volume
    // label ("SOUNDMODULE", "E: [SDCARD]").
    shp_speicher.anlegen(0, &fra_sdcard, {1500, 300, 1180, 255}).set_hintergrund(formular::rgb(255, 255, 255));
    shp_speicher.anlegen(1, &fra_sdcard, {1500, 300, 1180, 255}).set_hintergrund(formular::rgb(120, 170, 255));
    {
        // The share label is index 266 of Label1. It is inset 40 twips inside the bar (1540
        // against 1500) and brought to the front of the two shapes.
        auto& anteil = Label1.anlegen(266, &fra_sdcard, {1540, 320, 1100, 215});
        anteil.set_ausrichtung(2);
        anteil.set_transparent(true);
        anteil.nach_vorn();
    }

    // The port list's caption, which the cable messages name; the same in every language.
    anlegen<Bezeichnung>(QStringLiteral("lab_port"), -1, &fra_m_lnk_3, {120, 345, 435, 255})
        .set_caption(QStringLiteral("Port:"));

    // The two progress bars sit at y 600 and 840 and start hidden.
    bar_fortschritt.anlegen(0, &fra_status, {840, 600, 4695, 195}).set_visible(false);
    bar_fortschritt.anlegen(1, &fra_status, {840, 840, 4695, 195}).set_visible(false);
    for (int i = 0; i < 4; ++i) {
        // Labels 0 and 1 stand right of the bars at x 5600, and labels 2 and 3 left of them at x
        // 120, each on a bar's line. For example, i = 3 gives {120, 840}, beside bar 1.
        Rechteck r = i < 2 ? Rechteck{5600, 600 + 240 * i, 700, 195}
                           : Rechteck{120, 600 + 240 * (i - 2), 700, 195};
        lab_fortschritt.anlegen(i, &fra_status, r).set_visible(false);
    }
    // Only indices 0 and 1 of cmd_daten_uebertragen and index 1 of cmd_m_lnk_3 exist. The busy
    // lock in bedienung.cpp enables and disables exactly these, so a new index here stays outside
    // the lock unless it is added there too.
    cmd_daten_uebertragen.anlegen(0, &fra_sdcard, {120, 660, 2560, 345});
    cmd_daten_uebertragen.anlegen(1, &fra_m_lnk_3, {120, 660, 1700, 345});
    cmd_m_lnk_3.anlegen(1, &fra_m_lnk_3, {1860, 660, 785, 345});

    // ZeitgeberTreiber passes the interval to QTimer as milliseconds, so the SD drive check runs
    // about once a second while the timer runs.
    Timer1.set_intervall(1000);
    Timer1.bei_tick = [this] { sound::sd_laufwerk_pruefen(*this); };
    Comm1 = datenkabel::port_anlegen();
    datenkabel::verbinden(*this);
    // Beenden takes the same route as a close that angefragtes_schliessen in bedienung.cpp carries
    // out.
    mnu_datei_beenden.bei_klick = [this] { benutzer_schliessen(); };
    menues_verbinden();
    // The unload is cancelled whenever form_unload returns false.
    bei_entladen = [this](bool& abbrechen) { abbrechen = !form_unload(); };
    projekt::neu_und_ruecksetzen_verbinden(*this);
    projekt::dateibefehle_verbinden(*this);
    sound::sd_verbinden(*this);
    sound::soundzeilen_verbinden(*this);
    seiten_verbinden();
    // The behaviour all CV fields share, then the rules of the configuration sub-pages,
    // in tab order.
    editoren::cv_felder::verbinden(*this);
    editoren::modul::verbinden(*this);
    editoren::motoren::verbinden(*this);
    editoren::fahrsound::verbinden(*this);
    editoren::zufallsounds::verbinden(*this);
    editoren::bus::verbinden(*this);
    editoren::kanaele::verbinden(*this);
    editoren::nautic::verbinden(*this);
    editoren::trupo::verbinden(*this);
    editoren::steuerpads::verbinden(*this);
    editoren::ausgaenge::verbinden(*this);
    editoren::ausgaenge::a_seq_verbinden(*this);
    editoren::servos::verbinden(*this);
    editoren::funktionssequenzen::verbinden(*this);
    editoren::funktionen::verbinden(*this);
    hilfe::verbinden(*this);
    // This call stays after every verbinden call above, so all the handlers they attach are in
    // place when it runs.
    befehle_ohne_handler_sperren();
}

Hauptfenster::~Hauptfenster() = default;

// Returns twelve strips in a fixed order. A strip added to the form appears here only if it is
// added to this list.
std::vector<Registerleiste*> Hauptfenster::alle_registerleisten() const {
    return {&xts_main,  &xts_konfig,    &xts_prop,     &xts_a_seq,
            &xts_servo, &xts_nautic,    &xts_fahrsound, &xts_f_seq,
            &xts_ausgaenge, &xts_gaskurve, &xts_steuerpads, &xts_motoren};
}

}  // namespace hauptfenster
