// The toolbar, the menu items without a subsystem of their own, and the keys the main
// window handles itself. Each command is the one the matching menu item runs.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "datenkabel/verbindung.h"
#include "editoren/eingaben.h"
#include "formular/dienste.h"
#include "hauptfenster/funktionsbelegung.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hauptfenster/http_post_request.h"
#include "projekt/einstellungen.h"
#include "sound/sd_karte.h"
#include "sound/soundsimulation.h"

namespace hauptfenster {

namespace {

struct Knopf {
    const char* schluessel;  // "" for a separator
    const char* bild;
    const char* tooltip;     // the layout's; the language replaces it
};

// Toolbar1(1..12) in order.
constexpr Knopf knoepfe[] = {
    {"", "", ""},
    {"New", "neu", "Neues Projekt"},
    {"Open", "oeffnen", "Projekt \u00f6ffnen"},
    {"Save", "speichern", "Projekt speichern"},
    {"Save_as", "speichern_unter", "Projekt speichern unter"},
    {"Print", "drucken", "Projekteinstellungen drucken"},
    {"", "", ""},
    {"SD_Card", "sd_karte", "Projektdaten auf SD-Karte speichern"},
    {"Datenkabel", "datenkabel", "Projektdaten mit Datenkabel \u00fcbertragen"},
    {"", "", ""},
    {"Sound_Simulation", "simulation", "Sound-Simulation"},
    {"PDF", "handbuch", "Bedienungsanleitung"},
};

// The toolbar button's menu item, where it has one.
Menueeintrag* menue_von(Hauptfenster& h, const QString& schluessel) {
    if (schluessel == QLatin1String("New")) return &h.mnu_datei_neu;
    if (schluessel == QLatin1String("Open")) return &h.mnu_datei_oeffnen;
    if (schluessel == QLatin1String("Save")) return &h.mnu_datei_speichern;
    if (schluessel == QLatin1String("Save_as")) return &h.mnu_datei_speichernunter;
    if (schluessel == QLatin1String("Print")) return &h.mnu_datei_print_funktionsbelegung;
    if (schluessel == QLatin1String("Datenkabel")) return &h.mnu_datei_config_rs232;
    if (schluessel == QLatin1String("Sound_Simulation")) return &h.mnu_hilfe_soundsimulation;
    if (schluessel == QLatin1String("PDF")) return &h.mnu_hilfe_bedienungsanleitung;
    return nullptr;
}

// The window is locked (a long operation runs): the File menu is disabled with it.
bool gesperrt(const Hauptfenster& h) { return h.bedienung_gesperrt(); }

void f11_sd_transfer(Hauptfenster& h) {
    // The label only on a card that is really there and removable; a refusal is ignored.
    sound::sd_laufwerk_pruefen(h);
    if (h.sd_karte_vorhanden)
        if (auto* d = formular::dienste().laufwerke) d->name_setzen(sound::sd_wurzel(h), QStringLiteral("QTX-4-M"));
    sound::sd_projekt_schreiben(h);
}

}  // namespace

void Hauptfenster::menues_verbinden() {
    for (int n = 1; n <= 12; ++n) {
        const Knopf& k = knoepfe[n - 1];
        auto& b = Toolbar1.anlegen(n, &tbr_main);
        b.set_schluessel(QString::fromUtf8(k.schluessel));
        b.set_trenner(b.schluessel().isEmpty());
        b.set_bild(QString::fromUtf8(k.bild));
        b.set_tooltip(QString::fromUtf8(k.tooltip));
        b.bei_klick = [this, n] { werkzeugleiste_klick(n); };
    }
    mnu_datei_config_rs232.set_kurzbefehl(QStringLiteral("F5"));
    mnu_hilfe_diagnose.set_kurzbefehl(QStringLiteral("F6"));
    mnu_datei_update_automatic.bei_klick = [this] {
        mnu_datei_update_automatic.set_checked(!mnu_datei_update_automatic.checked());
        projekt::einstellungen_speichern(*this);
    };
    bei_taste_runter = [this](int& code, int shift) { taste_runter(code, shift); };
    // Every menu command (the File, SD, cable, language and help items, the recent files,
    // the popup menus) takes the value being typed first, and a refused value stops it:
    // a menu takes no focus from the field.
    vor_befehl = [this] { return editoren::eingaben_uebernehmen(*this); };
    mnu_datei_print_funktionsbelegung.bei_klick = [this] { funktionsbelegung_drucken(*this); };
    // The diagnosis windows and the partner test (F12 sets the test mode before it clicks).
    mnu_hilfe_diagnose.bei_klick = [this] { datenkabel::diagnose_kabel_oeffnen(*this, pruefmodus); };
    mnu_hilfe_diagnose_sd.bei_klick = [this] { datenkabel::diagnose_karte_oeffnen(*this); };
    mnu_hilfe_brenvik.bei_klick = [this] { datenkabel::brenvik_oeffnen(*this); };
    mnu_hilfe_rs232_function.bei_klick = [this] { datenkabel::fernfunktionen_oeffnen(*this); };
    mnu_hilfe_soundsimulation.bei_klick = [this] { sound::soundsimulation_oeffnen(*this); };
    cmd_m_lnk_3[1].bei_klick = [this] {
        mnu_hilfe_diagnose.klick();
        tabs_auffrischen();
    };
}

// Items and buttons whose command is not in the program yet stay disabled, so nothing
// offers a command that does nothing; run after every subsystem has wired its items.
void Hauptfenster::befehle_ohne_handler_sperren() {
    for (Menueeintrag* m :
         {&mnu_datei_print_funktionsbelegung, &mnu_datei_tonarix_laden, &mnu_datei_update_manuell,
          &mnu_datei_sounds_laden, &mnu_datei_sound_center, &mnu_datei_config_rs232, &mnu_hilfe_diagnose,
          &mnu_hilfe_rs232_function, &mnu_datenkabel_reset, &mnu_hilfe_brenvik,
          &mnu_hilfe_bedienungsanleitung, &mnu_hilfe_soundsimulation, &mnu_hilfe_info})
        if (!m->bei_klick) m->set_enabled(false);
    for (int i = 0; i <= 2; ++i)
        if (mnu_hilfe_url.hat(i) && !mnu_hilfe_url[i].bei_klick) mnu_hilfe_url[i].set_enabled(false);
    for (int n = 1; n <= 12; ++n)
        if (Menueeintrag* m = menue_von(*this, Toolbar1[n].schluessel()); m && !m->bei_klick)
            Toolbar1[n].set_enabled(false);
}

void Hauptfenster::werkzeugleiste_klick(int knopf) {
    if (gesperrt(*this) || !Toolbar1.hat(knopf)) return;
    // A toolbar button takes no focus from the field being typed.
    if (!editoren::eingaben_uebernehmen(*this)) return;
    const QString& schluessel = Toolbar1[knopf].schluessel();
    if (schluessel == QLatin1String("SD_Card")) {
        cmd_daten_uebertragen[0].klick();
        return;
    }
    if (Menueeintrag* m = menue_von(*this, schluessel)) m->klick();
}

void Hauptfenster::taste_runter(int& code, int shift) {
    using formular::taste::f1;
    if (soundzeilen_taste(code, shift)) {
        code = 0;
        return;
    }
    const int f10 = f1 + 9, f11 = f1 + 10, f12 = f1 + 11;
    if (code == f10 || code == f11 || code == f12) {
        // Consumed whatever else is held; a locked window does nothing.
        const int taste = code;
        code = 0;
        if (gesperrt(*this)) return;
        // The key leaves the focus in the field being typed; a refused value stops the
        // command before anything (not even the card's label) changes.
        if (!editoren::eingaben_uebernehmen(*this)) return;
        if (taste == f11) f11_sd_transfer(*this);
        if (taste == f12) {
            pruefmodus = true;
            mnu_hilfe_diagnose.klick();
        }
        if (taste == f10) upload::projekt_hochladen(*this, QString::fromLatin1(hilfe::host));
        return;
    }
    if (shift != formular::umschalt::alt) return;
    if (code == 'B') {
        ratentasten_scharf = true;
        lab_status.set_caption(QStringLiteral("Baudrate: ") + QString::number(rs232_baudrate));
        return;
    }
    // Digits of the main keyboard only: the number pad has codes of its own.
    if (ratentasten_scharf && code >= '0' && code <= '9') {
        rs232_baudrate = datenkabel::tasten_raten[size_t(code - '0')];
        lab_status.set_caption(QStringLiteral("Baudrate: ") + QString::number(rs232_baudrate));
        projekt::einstellungen_schreiben(QStringLiteral("RS232"),
                                         {{QStringLiteral("BAUDRATE"), QString::number(rs232_baudrate)}});
    }
}

}  // namespace hauptfenster
