// Start-up (loading the main window) and exit (unloading it).

#include "hauptfenster/hauptfenster.h"

#include "datenkabel/verbindung.h"
#include "projekt/dateibefehle.h"
#include "projekt/einstellungen.h"
#include "projekt/neues_projekt.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "editoren/ausgaenge.h"
#include "editoren/eingaben.h"
#include "editoren/funktionen.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/servos.h"
#include "sound/konfigurationsabbild.h"
#include "sound/sd_karte.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace hauptfenster {

using formular::rgb;

namespace {

const char* const nautic_typen[] = {
    "Hallberg 2230, Multikanal",
    "Robbe 8084, 8101, 8413, F1511",
    "VARNIK DXL-16-R",
    "VARNIK DXL-16-G",
    "VARNIK DXL-24-G",
    "Mergen/CP 12-K Multiswitch",
    "Mergen/CP 16-K Multiswitch",
    "VARNIK TRV-16-R",
    "VARNIK TRV-16-G",
    "VARNIK TRV-24-G",
    "HVT-8-C f\u00fcr CARSON 14-K",
    "HVT-10-C f\u00fcr CARSON 14-K",
    "HVT-8-C-LCD f\u00fcr CARSON 14-K",
    "Manuelle Einstellung",
};

QStringList prop_liste() {
    QStringList l{QStringLiteral("-")};
    for (int i = 1; i <= 8; ++i) l << "Prop #" + QString::number(i);
    return l;
}

}  // namespace

void Hauptfenster::feste_listen_fuellen() {
    auto& k = konfig;
    const QStringList prop = prop_liste();
    auto prop_fuellen = [&](Liste& l) {
        l.set_eintraege(prop);
        l.set_list_index(0);
    };
    prop_fuellen(*k.cmb_prop_volume);
    for (int i = 0; i <= 5; ++i) prop_fuellen(k.cmb_servo_direkt[i]);
    prop_fuellen(*k.cmb_fahrsound_2);
    prop_fuellen(k.cmb_motor[0]);
    prop_fuellen(k.cmb_motor[1]);

    // Layout entries; the language replaces their texts. The volume increase offers what
    // the controller knows, each entry labelled with the value it receives.
    if (k.cmb_lautstaerkereduzierung->anzahl() == 0) {
        QStringList l{QStringLiteral("-")};
        for (size_t i = 1; i < sound::vollgas_lautstaerke.size(); ++i)
            l << QString::number(sound::vollgas_lautstaerke[i]) + " %";
        k.cmb_lautstaerkereduzierung->set_eintraege(l);
    }
    k.cmb_lautstaerkereduzierung->set_list_index(2);
    if (k.cmb_lichtflackern->anzahl() == 0)
        k.cmb_lichtflackern->set_eintraege({"aus", "schwach", "mittel", "stark"});
    k.cmb_lichtflackern->set_list_index(0);
    if (k.cmb_gluehlampeneffekt->anzahl() == 0)
        k.cmb_gluehlampeneffekt->set_eintraege({"schwach", "mittel", "stark"});
    k.cmb_gluehlampeneffekt->set_list_index(1);

    QStringList n1, n2;
    for (int i = 0; i < 14; ++i) {
        QString t = QString::fromUtf8(nautic_typen[i]);
        n1 << t;
        n2 << (i >= 10 && i <= 12 ? t.left(t.size() - 4) + "14-Ch" : t);
    }
    k.cmb_nautic_typ->set_eintraege(n1);
    k.cmb_nautic2_typ->set_eintraege(n2);

    QStringList pwm;
    for (int p = 0; p <= 100; p += 2) pwm << QString::number(p) + "%";
    for (int i = 0; i <= 15; ++i) k.cmb_pwm[i].set_eintraege(pwm);
    for (int i = 0; i <= 17; ++i) k.txt_a_name[i].set_text(QString());
    k.cmb_lichtschalter[0].set_eintraege({"6", "5", "4", "3", "2", "1", "0"});
    k.cmb_lichtschalter[1].set_eintraege({"0", "-1", "-2", "-3", "-4"});
    k.cmb_battleunit->set_eintraege({"-", "Torro / Taigen", "Heng Long"});
    cmb_sd_size.set_eintraege({"1 GB", "2 GB", "4 GB", "8 GB", "16 GB", "32 GB", "64 GB", "128 GB"});
}

void Hauptfenster::sprachmenue_aufbauen() {
    QDir ordner(formular::dienste().programmordner);
    QStringList dateien =
        ordner.entryList({QStringLiteral("*.lang")}, QDir::Files | QDir::Readable, QDir::NoSort);
    // Folder listings come in no fixed order on every system; sort by name.
    std::sort(dateien.begin(), dateien.end(), [](const QString& a, const QString& b) {
        int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    weitere_sprachen.clear();
    for (const QString& datei : dateien) {
        QString name = datei.left(datei.size() - 5);  // without ".lang", exact case
        if (name.isEmpty() || name == QLatin1String("Deutsch") || name == QLatin1String("English"))
            continue;
        int nr = 2 + int(weitere_sprachen.size());
        mnu_sprache_nr.anlegen(nr, &mnu_sprache).set_caption(name);
        weitere_sprachen << name;
    }
    sprachmenue_verbinden();
}

void Hauptfenster::form_load() {
    auto& d = formular::dienste();

    // Edition flag, version, caption.
    HALLBERG = false;
    programmversion = Programmversion{};
    tonarix_version = QStringLiteral("QTX-4-M Tonarix V%1.%2%3%4")
                          .arg(programmversion.major)
                          .arg(programmversion.minor)
                          .arg(programmversion.revision)
                          .arg(programmversion.buchstabe);
    set_caption(tonarix_version);

    // Lock.
    bedienung_sperren();

    // Centre, 200 twips above the middle.
    {
        auto g = geometrie();
        g.links = (d.bildschirm_breite - g.breite) / 2;
        g.oben = (d.bildschirm_hoehe - (g.hoehe + d.fensterrahmen_hoehe)) / 2 - 200;
        set_geometrie(g);
    }

    // Page containers.
    for (Bild* b : {&pic_sounds, &pic_konfig_1, &pic_notiz}) {
        b->set_rahmen_linie(false);
        b->set_hintergrund(formular::systemfarbe_knopf);
    }
    pic_label_sound.set_rahmen_linie(false);
    pic_lichtschalter.set_rahmen_linie(false);
    pic_sounds.set_position(16 * 15, 52 * 15);
    pic_konfig_1.set_position(16 * 15, 50 * 15);
    pic_notiz.set_position(16 * 15, 50 * 15);

    // Tab strips: colours, places, fixed captions.
    struct Platz {
        Registerleiste* leiste;
        int links, oben;
    };
    const Platz plaetze[] = {
        {&xts_main, 8 * 15, 27 * 15}, {&xts_konfig, 0, 30},      {&xts_prop, 130, 410},
        {&xts_a_seq, 270, 820},       {&xts_servo, 140, 410},    {&xts_nautic, 140, 410},
        {&xts_fahrsound, 140, 410},   {&xts_f_seq, 140, 410},    {&xts_ausgaenge, 140, 410},
        {&xts_steuerpads, 140, 410},  {&xts_motoren, 140, 410},  {&xts_gaskurve, 140, 240},
    };
    for (const auto& p : plaetze) {
        p.leiste->aktiv_hintergrund = formular::systemfarbe_knopf;
        p.leiste->aktiv_text = rgb(0, 0, 240);
        p.leiste->hover_farbe = rgb(251, 253, 251);
        p.leiste->set_position(p.links, p.oben);
    }
    for (int i = 0; i <= 5; ++i) xts_prop.set_tab_caption(i, "Prop #" + QString::number(i + 3));
    xts_servo.set_tab_caption(0, QStringLiteral("Servosequenz 1 + 2"));
    xts_servo.set_tab_caption(1, QStringLiteral("Servo 1 + 2"));
    xts_servo.set_tab_caption(2, QStringLiteral("Servo 3 + 4"));
    xts_nautic.set_tab_caption(0, QStringLiteral("Nautic/Multiswitch 1"));
    xts_nautic.set_tab_caption(1, QStringLiteral("Nautic/Multiswitch 2"));

    // Empty labels, memory bar, hidden popup menus.
    lab_status.set_caption(QString());
    lab_ausgeloest.set_caption(QString());
    lab_fg.set_caption(QString());
    lab_projekt.set_caption(QString());
    Label1[266].set_caption(QString());
    konfig.lab_prop_verfuegbar->set_caption(QString());
    txt_projektnotiz.set_text(QString());
    shp_speicher[1].set_groesse(1, shp_speicher[1].hoehe());
    mnu_a_seq.set_visible(false);
    mnu_s_seq.set_visible(false);
    mnu_f_seq.set_visible(false);

    // Fixed lists.
    feste_listen_fuellen();

    // Language menu from the language files beside the program.
    sprachmenue_aufbauen();

    // Settings, then the language.
    const auto einstellungen = projekt::einstellungen_laden(*this);
    // The PIN field's layout text is a program setting, not a value built into the program.
    konfig.txt_cv[126].set_text(bt_pin_vorgabe);
    sprache_anwenden();

    // SD drive label and menu tick.
    sound::sd_label_beim_start(*this);
    sound::sd_laufwerk_markieren(*this);

    // Port list; selecting the stored port stores it again.
    datenkabel::port_liste_fuellen(*this);

    // Empty sound table.
    soundtabelle.beim_start_leeren();

    // Even sound rows coloured.
    const auto zeile_farbe = rgb(204, 201, 248);
    const auto feld_farbe = rgb(236, 233, 248);
    for (int i = 0; i < Soundzeilen::anzahl; i += 2) {
        zeilen.pic_sound[i].set_hintergrund(zeile_farbe);
        zeilen.lab_beschreibung[i].set_hintergrund(zeile_farbe);
        for (int m = 1; m <= 4; ++m) (*zeilen.opt_mode[size_t(m)])[i].set_hintergrund(zeile_farbe);
        for (int n = 1; n <= 16; ++n) (*zeilen.chk_ausgang[size_t(n)])[i].set_hintergrund(zeile_farbe);
        for (int n = 1; n <= 4; ++n) (*zeilen.chk_sequenz[size_t(n)])[i].set_hintergrund(zeile_farbe);
        zeilen.lab_laenge[i].set_hintergrund(zeile_farbe);
        zeilen.txt_filename[i].set_hintergrund(feld_farbe);
        zeilen.txt_volume[i].set_hintergrund(feld_farbe);
    }

    // The proportional-channel pickers lie in groups of twelve over 84..95.
    for (int g = 0; g <= 13; ++g)
        for (int k = 0; k <= 11; ++k) {
            auto& ziel = konfig.uctr_funktion[96 + 12 * g + k];
            const auto& vorlage = konfig.uctr_funktion[84 + k];
            ziel.set_position(vorlage.links(), vorlage.oben());
        }

    // Default sequence records.
    sequenzen.standard_setzen();

    // Show the window; load the function selection dialog once.
    set_sichtbar(true);
    projekt::warten(0);
    editoren::funktionen::funktionsauswahl_vorladen(*this);
    // A settings file far too big for one was not read: said over the window, in its language.
    if (einstellungen == projekt::Dateiinhalt::Stand::ZuGross)
        formular::meldung(projekt::zu_gross_meldung(text(576), projekt::einstellungsdatei(),
                                                    projekt::groesste_einstellungsdatei),
                          QString(), formular::Symbol::Warnung);

    // The last project, else a new one.
    bool vorhanden = false;
    if (!zustand.projektdatei.isEmpty()) {
        QFileInfo fi(zustand.projektdatei);
        vorhanden = fi.exists() && fi.isFile();
    }
    // A last project that is refused starts a new one: going on would leave a
    // half-set project under a name that a later Save would overwrite unasked.
    if (!vorhanden || !projekt::projekt_laden(*this, zustand.projektdatei)) {
        zustand.projekt_geaendert = false;
        projekt::neues_projekt(*this);
    }

    // Column titles and sequence grids.
    sound::spaltentitel_zeichnen(*this);
    editoren::ausgaenge::a_seq_tabelle_aufbauen(*this);
    editoren::funktionssequenzen::f_seq_tabelle_aufbauen(*this);
    editoren::servos::s_seq_tabelle_aufbauen(*this);

    // Serial port settings.
    Comm1->set_settings(QStringLiteral("115200,N,8,1"));

    // First tabs.
    for (Registerleiste* x : {&xts_main, &xts_konfig, &xts_prop, &xts_a_seq}) x->set_aktiver_tab(0);
    editoren::kanaele::prop_kanal_anzeigen(*this);

    // Clean state, simulation menu, drive watch.
    zustand.projekt_geaendert = false;
    // (only once the item has its window: until then it stays disabled)
    mnu_hilfe_soundsimulation.set_enabled(bool(mnu_hilfe_soundsimulation.bei_klick));
    Timer1.set_intervall(1000);
    Timer1.set_enabled(true);

    // Unlock.
    bedienung_freigeben();

    // Control-pad pickers coloured in groups of twelve.
    const formular::Farbe farben[] = {rgb(255, 192, 192), rgb(192, 255, 192), rgb(255, 255, 192),
                                      rgb(192, 192, 255)};
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 12; ++k) {
            konfig.uctr_funktion[277 + 12 * g + k].set_hintergrund(farben[g]);
            konfig.uctr_funktion[389 + 12 * g + k].set_hintergrund(farben[g]);
        }
}

bool Hauptfenster::form_unload() {
    // A command still runs on this window (its waits let the close box through): ending
    // the program now would cut its waits short, a card or a transfer half written. The
    // exit comes when the command lets go of the window.
    if (befehl_haelt_fenster()) {
        schliessen_angefragt = true;
        return false;
    }
    // A value typed and not yet left is part of what the question offers to save. One out of
    // range is not checked first, or its box would keep the window open even for a user who
    // wants to discard it: No discards it with the other changes, Yes saves, and the save's
    // check shows the box and keeps the window. Typing marks the project changed, so in an
    // unchanged project such a value came from the file, and the window closes unasked.
    if (editoren::eingabe_abgelehnt(*this)) {
        if (!projekt::aenderungen_fragen(*this)) return false;
    } else if (!editoren::eingaben_uebernehmen(*this) || !projekt::aenderungen_fragen(*this)) {
        return false;
    }
    auto& d = formular::dienste();
    projekt::einstellungen_speichern(*this);
    if (d.klang) d.klang->stop_alle();
    Timer1.set_enabled(false);
    set_sichtbar(false);
    return true;
}

}  // namespace hauptfenster
