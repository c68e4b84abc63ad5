// The toolbar, the update item and the keys the main window handles itself: what runs,
// what a locked window ignores, the rate keys and what they store.

#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"
#include "hilfen/wav.h"
#include "projekt/einstellungen.h"

#include <QDir>
#include <QFile>

using formular::Symbol;
using hauptfenster::Hauptfenster;

namespace {

constexpr int F10 = 121, F11 = 122, F12 = 123;
constexpr int ALT = formular::umschalt::alt, SHIFT = formular::umschalt::shift;

class Menues : public testhilfen::GestartetesFenster {
protected:
    // Sends a key as the window's key preview does; true when the window consumed it.
    bool taste(int code, int shift) { return h.benutzer_taste_runter(code, shift); }
    QByteArray einstellungen() const { return testhilfen::lesen(projekt::einstellungsdatei()); }
    // Counts the runs of a menu item, enabled so that a click reaches it.
    int& zaehlen(formular::Menueeintrag& m) {
        auto& n = zaehler[&m];
        m.set_enabled(true);
        m.bei_klick = [&n] { ++n; };
        return n;
    }
    std::map<const formular::Menueeintrag*, int> zaehler;
};

TEST_F(Menues, JederToolbarknopfRuftDenBefehlSeinesMenuepunkts) {
    struct Fall {
        int knopf;
        formular::Menueeintrag* menue;
    };
    const Fall faelle[] = {{2, &h.mnu_datei_neu},
                           {3, &h.mnu_datei_oeffnen},
                           {4, &h.mnu_datei_speichern},
                           {5, &h.mnu_datei_speichernunter},
                           {6, &h.mnu_datei_print_funktionsbelegung},
                           {9, &h.mnu_datei_config_rs232},
                           {11, &h.mnu_hilfe_soundsimulation},
                           {12, &h.mnu_hilfe_bedienungsanleitung}};
    for (const Fall& f : faelle) zaehlen(*f.menue);
    for (const Fall& f : faelle) {
        h.Toolbar1[f.knopf].benutzer_klick();
        EXPECT_EQ(zaehler[f.menue], 1) << "button " << f.knopf;
    }
    // Separators do nothing, and no other command ran.
    for (int n : {1, 7, 10}) {
        EXPECT_TRUE(h.Toolbar1[n].trenner());
        h.Toolbar1[n].benutzer_klick();
    }
    for (const Fall& f : faelle) EXPECT_EQ(zaehler[f.menue], 1) << "button " << f.knopf;
}

TEST_F(Menues, GesperrtTunToolbarUndF10BisF12NichtsAltBAberSchon) {
    int& neu = zaehlen(h.mnu_datei_neu);
    int& diagnose = zaehlen(h.mnu_hilfe_diagnose);
    h.bedienung_sperren();
    h.Toolbar1[2].benutzer_klick();
    EXPECT_TRUE(taste(F11, 0));
    EXPECT_TRUE(taste(F12, 0));
    EXPECT_TRUE(taste(F10, 0));
    EXPECT_EQ(neu, 0);
    EXPECT_EQ(diagnose, 0);
    EXPECT_FALSE(h.pruefmodus);
    EXPECT_TRUE(dienste.laufwerke.namen.empty());
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    taste('B', ALT);
    EXPECT_TRUE(h.ratentasten_scharf);
    EXPECT_EQ(h.lab_status.caption(), "Baudrate: 1500000");

    // Once the long operation has ended, the same click runs its command.
    h.bedienung_freigeben();
    h.Toolbar1[2].benutzer_klick();
    EXPECT_EQ(neu, 1);
}

TEST_F(Menues, RatentastenErstNachAltBUndNurVomHauptblock) {
    const QByteArray vorher = einstellungen();
    taste('7', ALT);
    EXPECT_EQ(h.rs232_baudrate, 1500000);
    EXPECT_EQ(einstellungen(), vorher);
    taste('B', ALT | SHIFT);  // not Alt alone: nothing
    EXPECT_FALSE(h.ratentasten_scharf);
    taste('7', ALT);
    EXPECT_EQ(h.rs232_baudrate, 1500000);

    taste('B', ALT);
    taste(formular::taste::ziffernblock_0 + 7, ALT);  // the number pad's 7
    EXPECT_EQ(h.rs232_baudrate, 1500000);
    taste('7', ALT);
    EXPECT_EQ(h.rs232_baudrate, 460800);
    EXPECT_EQ(h.lab_status.caption(), "Baudrate: 460800");
    EXPECT_TRUE(einstellungen().contains("BAUDRATE=460800")) << einstellungen().constData();
    // No item of the rate menu shows 460800, and the keys leave the ticks alone.
    EXPECT_TRUE(h.mnu_datenkabel_baud[5].checked());
    taste('7', 0);  // without Alt: an ordinary key
    taste('0', ALT);
    EXPECT_EQ(h.rs232_baudrate, 1500000);
}

TEST_F(Menues, F12AuchMitShiftOeffnetDieDiagnoseImPruefmodus) {
    int& diagnose = zaehlen(h.mnu_hilfe_diagnose);
    EXPECT_TRUE(taste(F12, SHIFT));
    EXPECT_TRUE(h.pruefmodus);
    EXPECT_EQ(diagnose, 1);
}

TEST_F(Menues, DiagnoseknopfDesKabelrahmensOeffnetDieKabeldiagnose) {
    int& diagnose = zaehlen(h.mnu_hilfe_diagnose);
    h.cmd_m_lnk_3[1].klick();
    EXPECT_EQ(diagnose, 1);
    EXPECT_FALSE(h.pruefmodus);
}

TEST_F(Menues, F11BenenntNurEineVorhandeneKarteUndSchreibtSie) {
    // No card in the chosen drive: no label, and the write says so.
    h.sd_laufwerk = programmordner.path() + "/fehlt/";
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_TRUE(taste(F11, ALT));
    EXPECT_TRUE(dienste.laufwerke.namen.empty());
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);

    const QString karte = programmordner.path() + "/karte/";
    ASSERT_TRUE(QDir().mkpath(karte));
    dienste.laufwerke.wechsel_hinzufuegen(karte, "ALT", 7948206080.0);
    h.sd_laufwerk = karte;
    // The loop sound of gear 1, so the drive-sound table warns of nothing.
    h.soundtabelle[21].filename = programmordner.path() + "/fg1.wav";
    ASSERT_TRUE(testhilfen::wav_anlegen(h.soundtabelle[21].filename));
    dienste.dialog.aufrufe.clear();
    taste(F11, 0);
    ASSERT_EQ(dienste.laufwerke.namen.size(), 1u);
    EXPECT_EQ(dienste.laufwerke.namen[0], (std::pair<QString, QString>{karte, "QTX-4-M"}));
    EXPECT_TRUE(QFile::exists(karte + "config.cfg"));
}

TEST_F(Menues, UpdatepunktSchaltetUmUndSchreibtDieGanzenEinstellungen) {
    h.sprache = "English";
    h.recent_liste[0] = "/projekte/kipper.qtx-4-m";
    const bool vorher = h.mnu_datei_update_automatic.checked();
    QFile::remove(projekt::einstellungsdatei());
    h.mnu_datei_update_automatic.benutzer_klick();
    EXPECT_NE(h.mnu_datei_update_automatic.checked(), vorher);
    const QByteArray geschrieben = einstellungen();
    // The same file as the full settings write makes from nothing.
    ASSERT_TRUE(QFile::remove(projekt::einstellungsdatei()));
    ASSERT_TRUE(projekt::einstellungen_speichern(h));
    EXPECT_EQ(geschrieben, einstellungen());
    EXPECT_TRUE(geschrieben.contains("kipper.qtx-4-m"));
    EXPECT_TRUE(geschrieben.contains("English"));
}

TEST_F(Menues, PunkteUndKnoepfeOhneBefehlSindGesperrt) {
    // A fresh window: whatever has no command yet is offered disabled.
    Hauptfenster f;
    for (formular::Menueeintrag* m : {&f.mnu_datei_print_funktionsbelegung, &f.mnu_hilfe_info,
                                      &f.mnu_hilfe_bedienungsanleitung, &f.mnu_datei_update_manuell})
        EXPECT_EQ(m->enabled(), bool(m->bei_klick)) << m->voller_name().toStdString();
    // Every toolbar button has its command now.
    for (int n : {2, 3, 4, 5, 6, 11, 12}) EXPECT_TRUE(f.Toolbar1[n].enabled()) << n;
    EXPECT_EQ(f.mnu_datei_config_rs232.kurzbefehl(), "F5");
    EXPECT_EQ(f.mnu_hilfe_diagnose.kurzbefehl(), "F6");
}

}  // namespace
