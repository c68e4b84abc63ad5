// The SD card on a temporary folder: the configuration files and their bytes, plk.cfg,
// the firmware, the write counter, the drive menu and watch against a fake drive list,
// and the whole write command, also with the card pulled at every point of it.

#include "sound_fixture.h"
#include "hilfen/dateien.h"

#include "projekt/cv_katalog.h"
#include "sound/sd_karte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

using formular::Antwort;
using formular::Symbol;

namespace {

using testhilfen::firmware;
using testhilfen::lesen;
using testhilfen::schreiben;

class Karte : public testhilfen::KartenTest {
protected:
    void SetUp() override {
        KartenTest::SetUp();
        // The loop sound of gear 1, so the drive-sound table warns about nothing.
        h.soundtabelle[21].filename = "/sounds/fg1.wav";
    }
    QStringList dateien() const { return QDir(wurzel).entryList(QDir::Files, QDir::Name); }
    int fehlerboxen() const {
        int n = 0;
        for (const auto& a : dienste.dialog.aufrufe) n += a.symbol == Symbol::Fehler;
        return n;
    }
};

TEST_F(Karte, SchreibtDieKonfigurationsdateienByteGenau) {
    projekt::cv_setzen(h, 210, "100");
    sound::sd_konfiguration_schreiben(h);
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(h.fehler_status, 43);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(dateien(), (QStringList{"a_seq.cfg", "config.cfg", "f_seq.cfg", "plk.cfg"}));
    const auto& bild = h.konfigurationsabbild;
    EXPECT_EQ(lesen(datei("config.cfg")), QByteArray(reinterpret_cast<const char*>(bild.data()), 2705));
    EXPECT_EQ(bild[210], 240);
    const auto& a = h.sequenzen.a_seq_daten;
    const auto& f = h.sequenzen.f_seq_daten;
    EXPECT_EQ(lesen(datei("a_seq.cfg")), QByteArray(reinterpret_cast<const char*>(a.data()), 5056));
    EXPECT_EQ(lesen(datei("f_seq.cfg")), QByteArray(reinterpret_cast<const char*>(f.data()), 896));
    EXPECT_EQ(lesen(datei("plk.cfg")), QByteArray("\x00\x00\x00\x00\xF0\x01", 6));

    // A second run replaces the files whole; an existing plk.cfg changes in bytes 4 and 5 only.
    QByteArray plk(64, '\0');
    for (int i = 0; i < 64; ++i) plk[i] = char(0xA0 + i);
    ASSERT_TRUE(schreiben(datei("plk.cfg"), plk));
    ASSERT_TRUE(schreiben(datei("config.cfg"), QByteArray(9000, 'z')));
    projekt::cv_setzen(h, 210, "0");
    sound::sd_konfiguration_schreiben(h);
    plk[4] = char(100);
    plk[5] = char(1);
    EXPECT_EQ(lesen(datei("plk.cfg")), plk);
    EXPECT_EQ(lesen(datei("config.cfg")).size(), 2705);
}

TEST_F(Karte, OffeneServolisteKommtAufDieKarte) {
    auto& s = h.sequenzelemente;
    s.tab_servo_seq[0].benutzer_maus_runter({1, 0, 0, 0}, 2, 2);  // step 1's time
    ASSERT_TRUE(s.cmb_servo_seq[0].visible());
    s.cmb_servo_seq[0].benutzer_waehlt(49);  // 5,0 s
    sound::sd_konfiguration_schreiben(h);
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(std::uint8_t(lesen(datei("config.cfg")).at(450)), 50);
}

TEST_F(Karte, BildfehlerNenntDieEinstellung) {
    h.konfig.txt_cv[10].set_text("256");
    dienste.dialog.antworte_meldung(Antwort::Ok);
    sound::sd_konfiguration_schreiben(h);
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_TRUE(dateien().isEmpty());
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(),
              "State: 101\r\nError: 6\r\nOverflow (configuration byte 10)\r\n<711> Nullpunkttotbereich");
}

TEST_F(Karte, FirmwareNurBeiAndererVersion) {
    struct Fall {
        const char* name;
        const char* programm;  // nullptr: none beside the program
        const char* karte;     // nullptr: none on the card
        bool ersetzt;
        bool box;
    } faelle[] = {
        {"same version: untouched", "V2.05", "V2.05", false, false},
        {"none on the card: written", "V2.05", nullptr, true, false},
        {"older on the card: replaced", "V2.05", "V2.01", true, true},
        {"none beside the program: card left alone", nullptr, "V2.01", false, false},
        {"none anywhere", nullptr, nullptr, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(formular::dienste().programmordner + "firmware.bin");
        QFile::remove(datei("firmware.bin"));
        if (f.programm) programm_firmware(firmware(f.programm));
        // The card's copy differs in its body, so an untouched one is told from a rewritten one.
        if (f.karte) {
            ASSERT_TRUE(schreiben(datei("firmware.bin"), firmware(f.karte, 'k')));
        }
        dienste.dialog.aufrufe.clear();
        if (f.box) dienste.dialog.antworte_meldung(Antwort::Ok);
        sound::sd_konfiguration_schreiben(h);
        EXPECT_EQ(h.uebertragung_fehler, 0);
        const QByteArray auf_karte = lesen(datei("firmware.bin"));
        if (f.ersetzt)
            EXPECT_EQ(auf_karte, firmware(f.programm));
        else
            EXPECT_EQ(auf_karte, f.karte ? firmware(f.karte, 'k') : QByteArray());
        ASSERT_EQ(dienste.dialog.aufrufe.size(), f.box ? 1u : 0u);
        if (f.box) {
            EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
            EXPECT_EQ(dienste.dialog.aufrufe[0].text,
                      "<452>\r\n\r\n<453>\r\n<454>\r\n\r\n<455>\r\n\r\n<456>");
        }
    }
}

TEST_F(Karte, OhneKarteOderOhneOrdnerWirdNichtsGeschrieben) {
    // No card: the refusal counts as a failure.
    h.sd_karte_vorhanden = false;
    dienste.dialog.antworte_meldung(Antwort::Ok);
    sound::sd_konfiguration_schreiben(h);
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<339>");
    EXPECT_TRUE(dateien().isEmpty());

    // The card went between the watch's tick and the write: one State/Error box.
    h.sd_karte_vorhanden = true;
    h.uebertragung_fehler = 0;
    h.lab_status.set_caption("etwas");
    ASSERT_TRUE(QDir(wurzel).removeRecursively());
    dienste.dialog.antworte_meldung(Antwort::Ok);
    sound::sd_konfiguration_schreiben(h);
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("State: 31\r\nError: 76\r\n"))
        << dienste.dialog.aufrufe[1].text.toStdString();
    EXPECT_EQ(h.lab_status.caption(), "");
}

TEST_F(Karte, SchreibzaehlerUndFormatVorschlag) {
    struct Fall {
        const char* name;
        const char* vorher;  // nullptr: no defrag.cfg
        std::vector<Antwort> antworten;  // the suggestion, then the format confirmation
        const char* nachher;
        bool formatiert;
    } faelle[] = {
        {"no file", nullptr, {}, "1\r\n", false},
        {"no number", "leer\r\n", {}, "1\r\n", false},
        {"99: no question yet", "99\r\n", {}, "100\r\n", false},
        {"100, No: put off by 50", "100\r\n", {Antwort::Nein}, "51\r\n", false},
        {"100, Yes: formatted, counted anew", "100\r\n", {Antwort::Ja, Antwort::Ja}, "1\r\n", true},
        {"100, Yes, then not confirmed", "100\r\n", {Antwort::Ja, Antwort::Nein}, "51\r\n", false},
    };
    dienste.laufwerke.bei_formatieren = [this](const QString&, QString&) {
        for (const QString& d : dateien()) QFile::remove(datei(d));
        return QString();
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(datei("defrag.cfg"));
        ASSERT_TRUE(schreiben(datei("alt.raw"), "alt"));
        if (f.vorher) {
            ASSERT_TRUE(schreiben(datei("defrag.cfg"), f.vorher));
        }
        dienste.dialog.aufrufe.clear();
        dienste.laufwerke.formatiert.clear();
        for (Antwort a : f.antworten) dienste.dialog.antworte_meldung(a);
        sound::sd_defrag_zaehler(h);
        EXPECT_EQ(lesen(datei("defrag.cfg")), f.nachher);
        EXPECT_EQ(dienste.laufwerke.formatiert.size(), f.formatiert ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(datei("alt.raw")), !f.formatiert);
        EXPECT_EQ(h.uebertragung_fehler, 0);
        if (f.antworten.size() == 2) {
            // The confirmation names the device, its label and its size.
            EXPECT_EQ(dienste.dialog.aufrufe[1].text, "<263>\r\n\r\n/dev/sdx1  [KARTE]  8,0 GB");
        }
    }
}

TEST_F(Karte, FormatierenVerweigertWasKeineKarteIst) {
    dienste.laufwerke.laufwerke[wurzel].typ = 3;
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(sound::sd_karte_formatieren(h));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<341>\r\n\r\nnot a card");
    EXPECT_TRUE(dienste.laufwerke.formatiert.isEmpty());
}

TEST_F(Karte, NachDemFormatierenWirdDieKarteWiedergefunden) {
    const QString neu = ordner.path() + "/neu/";
    ASSERT_TRUE(QDir().mkpath(neu));
    dienste.laufwerke.bei_formatieren = [&](const QString& alt, QString& neue_wurzel) {
        dienste.laufwerke.laufwerke.erase(alt);
        dienste.laufwerke.wechsel_hinzufuegen(neu, "KARTE", 7948206080.0);
        neue_wurzel = neu;
        return QString();
    };
    dienste.dialog.antworte_meldung(Antwort::Ja);
    EXPECT_TRUE(sound::sd_karte_formatieren(h));
    EXPECT_EQ(h.sd_laufwerk, neu);
    EXPECT_TRUE(h.sd_karte_vorhanden);
}

// ------------------------------------------------------------ drive menu and watch

TEST_F(Karte, LaufwerksmenueUndWahl) {
    auto& l = dienste.laufwerke;
    l.laufwerke.clear();
    l.wechsel_hinzufuegen("/media/a/", "KARTE", 7948206080.0);
    l.wechsel_hinzufuegen("/media/b/", "USB-STICK", 8e9);
    l.wechsel_hinzufuegen("/media/c/", "", 0);
    l.wechsel_hinzufuegen("/media/d/", "ZWEI", 2.5e9);
    h.sd_laufwerk = "/media/d/";
    h.mnu_sdcard.benutzer_klick();
    struct {
        const char* caption;
        bool enabled;
    } erwartet[] = {{"/media/a: [KARTE] (8,0 GB)", true},
                    {"/media/b:", false},
                    {"/media/c (0,0 GB)", true},
                    {"/media/d: [ZWEI] (2,0 GB)", true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.mnu_sdcard_lw[i].caption(), erwartet[i].caption);
        EXPECT_EQ(h.mnu_sdcard_lw[i].enabled(), erwartet[i].enabled);
        EXPECT_TRUE(h.mnu_sdcard_lw[i].visible());
    }
    EXPECT_FALSE(h.mnu_sdcard_lw[4].visible());
    // Ticks stay until a choice.
    h.mnu_sdcard_lw[1].benutzer_klick();  // disabled: nothing
    EXPECT_EQ(h.sd_laufwerk, "/media/d/");
    h.mnu_sdcard_lw[0].benutzer_klick();
    EXPECT_EQ(h.sd_laufwerk, "/media/a/");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.mnu_sdcard_lw[i].checked(), i == 0) << i;
}

// The tick, the label and the memory bar go with the card chosen, by its path: another
// card mounted before it in the list, a card that leaves the list and comes back, start-up.
TEST_F(Karte, HakenUndBalkenFolgenDerGewaehltenKarte) {
    auto& l = dienste.laufwerke;
    l.laufwerke.clear();
    h.sound.sounds_speicherbedarf = 1000000000;
    l.wechsel_hinzufuegen("/media/CARD1/", "CARD1", 4e9);
    h.mnu_sdcard.benutzer_klick();
    h.mnu_sdcard_lw[0].benutzer_klick();
    EXPECT_EQ(h.sd_laufwerk, "/media/CARD1/");
    EXPECT_EQ(h.lab_sdcard.caption().toStdString(), "CARD1");
    EXPECT_EQ(h.Label1[266].caption().toStdString(), "25,00 %") << "the bar follows the choice at once";

    const auto gehakt = [&] {
        QStringList l;
        for (int i = 0; i <= 22; ++i)
            if (h.mnu_sdcard_lw[i].checked()) l << h.mnu_sdcard_lw[i].caption();
        return l.join(" | ").toStdString();
    };
    const struct {
        const char* name;
        std::vector<std::tuple<const char*, const char*, double>> karten;
        const char* haken;
    } schritte[] = {
        {"a card mounted before it", {{"/media/AAA/", "", 8e9}, {"/media/CARD1/", "CARD1", 4e9}},
         "/media/CARD1: [CARD1] (4,0 GB)"},
        {"its card gone", {{"/media/AAA/", "", 8e9}}, ""},
        {"back behind two others",
         {{"/media/AAA/", "", 8e9}, {"/media/BBB/", "B", 2e9}, {"/media/CARD1/", "CARD1", 4e9}},
         "/media/CARD1: [CARD1] (4,0 GB)"},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.name);
        l.laufwerke.clear();
        for (const auto& [w, name, groesse] : s.karten) l.wechsel_hinzufuegen(w, name, groesse);
        h.mnu_sdcard.benutzer_klick();
        EXPECT_EQ(gehakt(), s.haken);
        EXPECT_EQ(h.sd_laufwerk, "/media/CARD1/");
    }
    // Choosing the other card moves tick, label, size and bar together.
    h.mnu_sdcard_lw[0].benutzer_klick();
    EXPECT_EQ(gehakt(), "/media/AAA (8,0 GB)");
    EXPECT_EQ(h.lab_sdcard.caption().toStdString(), "AAA");
    EXPECT_EQ(h.sd_groesse, 8e9);
    EXPECT_EQ(h.Label1[266].caption().toStdString(), "12,50 %");
    // The same folder with a larger card in it: the watch's next look redraws the bar.
    l.wechsel_hinzufuegen("/media/AAA/", "", 16e9);
    h.Timer1.bei_tick();
    EXPECT_EQ(h.Label1[266].caption().toStdString(), "6,25 %");
    // At start-up, before the menu was opened, the items hold drive letters only.
    for (int i = 0; i <= 22; ++i) h.mnu_sdcard_lw[i].set_caption(QString(QChar('D' + i)) + ":");
    h.sound.sd_menue_wurzeln.fill(QString());
    h.sd_laufwerk = "F";
    sound::sd_laufwerk_markieren(h);
    EXPECT_EQ(gehakt(), "F:");
}

TEST_F(Karte, LaufwerkswaechterJedeSekunde) {
    auto& l = dienste.laufwerke;
    struct Schritt {
        const char* name;
        bool karte;
        double groesse;
        bool gesperrt;
        const char* label;
        bool vorhanden;
        bool uebertragen;  // the transfer button
        const char* rahmen;
    } schritte[] = {
        {"card in", true, 7948206080.0, false, "KARTE", true, true, "<333> (8,0 GB)"},
        {"same card: caption not set again", true, 7948206080.0, false, "KARTE", true, true, "gemalt"},
        {"pulled", false, 0, false, "<340>", false, false, "gemalt"},
        {"back in: caption again", true, 7948206080.0, false, "KARTE", true, true, "<333> (8,0 GB)"},
        {"larger card", true, 16e9, false, "KARTE", true, true, "<333> (16,0 GB)"},
        {"reader without a medium", true, 0, false, "<340>", false, false, "gemalt"},
        {"locked window", true, 16e9, true, "KARTE", true, false, "<333> (16,0 GB)"},
        {"locked, pulled", false, 0, true, "<340>", false, false, "gemalt"},
    };
    h.sound.sd_titel_alt.clear();
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        l.laufwerke.erase(wurzel);
        if (s.karte) l.wechsel_hinzufuegen(wurzel, "KARTE", s.groesse);
        if (s.gesperrt) h.bedienung_sperren(); else h.bedienung_freigeben();
        h.lab_status.set_caption("<347>");
        h.fra_sdcard.set_caption("gemalt");
        h.Timer1.bei_tick();
        EXPECT_EQ(h.lab_sdcard.caption(), s.label);
        // The folder watched stays at hand.
        EXPECT_EQ(h.lab_sdcard.tooltip(), QString(s.label) + " (" + QDir::toNativeSeparators(wurzel) + ")");
        EXPECT_EQ(h.sd_karte_vorhanden, s.vorhanden);
        EXPECT_EQ(h.cmd_daten_uebertragen[0].enabled(), s.uebertragen);
        for (auto* m : {&h.mnu_sdcard_format, &h.mnu_hilfe_diagnose_sd, &h.mnu_datei_import_from_sd})
            EXPECT_EQ(m->enabled(), s.vorhanden) << m->name().toStdString();
        EXPECT_EQ(h.fra_sdcard.caption(), s.rahmen);
        if (s.vorhanden) {
            EXPECT_EQ(h.sd_groesse, s.groesse);
        }
        // The "written" notice goes with the card.
        EXPECT_EQ(h.lab_status.caption(), s.vorhanden ? "<347>" : "");
    }
}

// The label names the card, never a mount folder cut by the label's width: its volume
// label, else the folder's last part; a drive letter keeps its letter.
TEST(SdLabel, KartennameStattOrdner) {
    const struct {
        const char* laufwerk;
        bool karte;
        const char* volume;
        const char* text;
    } faelle[] = {
        {"/media/SDCARD/", true, "", "SDCARD"},
        {"/media/SDCARD", true, "", "SDCARD"},
        {"/media/user/SDCARD/", true, "LKW SOUND", "LKW SOUND"},
        {"/run/media/u/3A1F-0C2B//", true, "", "3A1F-0C2B"},
        {"/", true, "", "/"},
        {"/media/SDCARD/", false, "", "<340>"},
        {"", false, "", "<340>"},
        {"E", true, "KARTE", "E: [KARTE]"},
        {"E:\\", true, "", "E: []"},
        {"e", false, "", "e: <340>"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(sound::sd_labeltext(f.laufwerk, f.karte, f.volume, "<340>").toStdString(), f.text)
            << f.laufwerk << " " << f.karte << " " << f.volume;
}

// Before the watch's first look the label names the drive chosen, as short as the watch does.
TEST_F(Karte, LabelBeimStart) {
    for (const auto& [laufwerk, text, tipp] :
         {std::tuple{"E", "E:", ""}, {"/media/SDCARD/", "SDCARD", "SDCARD (/media/SDCARD/)"}, {"", "<340>", ""}}) {
        h.sd_laufwerk = laufwerk;
        sound::sd_label_beim_start(h);
        EXPECT_EQ(h.lab_sdcard.caption(), text) << laufwerk;
        EXPECT_EQ(h.lab_sdcard.tooltip(), tipp) << laufwerk;
    }
}

// Outside Windows there is no drive letter: without a chosen drive the label says only
// that there is no card.
TEST_F(Karte, OhneGewaehltesLaufwerkNurKeineKarte) {
    h.sd_laufwerk.clear();
    h.Timer1.bei_tick();
    EXPECT_FALSE(h.sd_karte_vorhanden);
    EXPECT_EQ(h.lab_sdcard.caption(), "<340>");
}

TEST_F(Karte, GroessenlisteOhneKarte) {
    dienste.laufwerke.laufwerke.clear();
    h.Timer1.bei_tick();
    struct {
        double x, y;
        bool zeigt;
    } klicks[] = {{1000, 100, true}, {700, 100, false}, {1700, 100, false}, {1000, 200, false}, {1699, 0, true}};
    // The list opens in the memory bar's place: the bar hides while it is open.
    const std::vector<formular::Steuerelement*> balken{&h.shp_speicher[0], &h.shp_speicher[1], &h.Label1[266]};
    EXPECT_FALSE(h.cmb_sd_size.visible()) << "hidden until called";
    for (const auto& k : klicks) {
        sound::sd_groessenliste_zeigen(h, false);
        h.fra_sdcard.benutzer_maus_runter({1, 0, k.x, k.y});
        EXPECT_EQ(h.cmb_sd_size.visible(), k.zeigt) << k.x << "," << k.y;
        for (auto* e : balken) EXPECT_EQ(e->visible(), !k.zeigt) << e->voller_name().toStdString();
    }
    h.cmb_sd_size.set_text("16 GB");
    EXPECT_EQ(h.sd_groesse, 16e9);
    EXPECT_EQ(h.fra_sdcard.caption(), "<333> (16,0 GB)");
    EXPECT_FALSE(h.cmb_sd_size.visible());
    for (auto* e : balken) EXPECT_TRUE(e->visible()) << e->voller_name().toStdString();
    h.Timer1.bei_tick();
    EXPECT_EQ(h.sd_groesse, 16e9) << "without a card the chosen size stays";
}

// ------------------------------------------------------------ the write command

class Schreibbefehl : public Karte {
protected:
    void SetUp() override {
        Karte::SetUp();
        wav(1, "a.wav", 1, 22050, 8, QByteArray(3000, char(0x90)));
        wav(21, "b.wav", 1, 22050, 8, QByteArray(5000, char(0x70)));
        programm_firmware(firmware("V3.00"));
        h.zustand.projekt_geaendert = true;
    }
};

TEST_F(Schreibbefehl, SchreibtAllesUndLegtEsAufDasGeraet) {
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    const QStringList erwartet{"001.raw",   "021.raw",      "a_seq.cfg", "config.cfg",  "defrag.cfg",
                               "f_seq.cfg", "firmware.bin", "plk.cfg",   "projekt.bak", "sounds.cfg"};
    EXPECT_EQ(dateien(), erwartet);
    EXPECT_EQ(lesen(datei("defrag.cfg")), "1\r\n");
    ASSERT_EQ(dienste.laufwerke.auf_geraet.size(), 1u);
    EXPECT_EQ(dienste.laufwerke.auf_geraet[0].first, wurzel);
    QStringList gesichert;
    for (const QString& p : dienste.laufwerke.auf_geraet[0].second) gesichert << QFileInfo(p).fileName();
    gesichert.sort();
    // The backup's files too.
    QStringList alle = erwartet + QStringList{"a.wav", "b.wav", "sounds.cfg"};
    alle.sort();
    EXPECT_EQ(gesichert, alle);
    EXPECT_EQ(h.lab_status.caption(), "<347>");
    EXPECT_TRUE(h.mnu_sdcard.enabled()) << "unlocked at the end";
    EXPECT_TRUE(h.cmd_daten_uebertragen[0].enabled());
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

TEST_F(Schreibbefehl, KarteNenntKeinenSoundDenSieNichtHat) {
    // Slot 1 went onto the card once; then its WAV vanished from the PC.
    h.soundtabelle[1].ausgang = 0x0005;
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    ASSERT_TRUE(QFileInfo::exists(datei("001.raw")));
    const auto slotwoerter = [&](int s) {
        const QByteArray c = lesen(datei("config.cfg"));
        return std::vector<int>{std::uint8_t(c[2048 + 2 * s]), std::uint8_t(c[2049 + 2 * s]),
                                std::uint8_t(c[2376 + 2 * s]), std::uint8_t(c[2377 + 2 * s])};
    };
    ASSERT_EQ(slotwoerter(1), (std::vector<int>{0, 5, 0, 0x80}));

    ASSERT_TRUE(QFile::remove(h.soundtabelle[1].filename));
    dienste.dialog.antworte_meldung(Antwort::Ok);  // the missing-file question
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(h.lab_status.caption(), "<347>");
    EXPECT_EQ(h.soundtabelle[1].filename, "");
    EXPECT_FALSE(QFileInfo::exists(datei("001.raw")));
    EXPECT_EQ(slotwoerter(1), (std::vector<int>{0, 0, 0, 0})) << "config.cfg names no sound for slot 1";
    EXPECT_EQ(slotwoerter(21), (std::vector<int>{0, 0, 0, 0x84}));
}

TEST_F(Schreibbefehl, GeraetVerweigertDasSichern) {
    dienste.laufwerke.geraet_antwort = {formular::Dateigrund::Geraetefehler, "Input/output error"};
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_EQ(fehlerboxen(), 1);
    EXPECT_NE(h.lab_status.caption(), "<347>");
}

TEST_F(Schreibbefehl, FormatierenKommtVorDemSchreiben) {
    ASSERT_TRUE(schreiben(datei("defrag.cfg"), "100\r\n"));
    ASSERT_TRUE(schreiben(datei("fremd.raw"), "x"));
    QStringList beim_formatieren;
    dienste.laufwerke.bei_formatieren = [&](const QString&, QString&) {
        beim_formatieren = dateien();
        for (const QString& d : dateien()) QFile::remove(datei(d));
        return QString();
    };
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ja);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(beim_formatieren, (QStringList{"defrag.cfg", "fremd.raw"}));
    EXPECT_EQ(lesen(datei("defrag.cfg")), "1\r\n");
    EXPECT_TRUE(QFileInfo::exists(datei("config.cfg")));
    EXPECT_TRUE(QFileInfo::exists(datei("021.raw")));
    EXPECT_FALSE(QFileInfo::exists(datei("fremd.raw")));
}

// A raw sound gone from the card (deleted by hand) is written again, though its line in
// sounds.cfg is unchanged: config.cfg names it.
TEST_F(Schreibbefehl, FehlendeRohdateiKommtWiederAufDieKarte) {
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    const QByteArray roh = lesen(datei("001.raw"));
    ASSERT_EQ(roh.size(), 6000);
    ASSERT_TRUE(QFile::remove(datei("001.raw")));
    ASSERT_TRUE(schreiben(datei("021.raw"), "MARKE"));
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(lesen(datei("001.raw")), roh);
    EXPECT_EQ(lesen(datei("021.raw")), "MARKE") << "a sound on the card is not converted again";
}

// A card without the room the whole write needs is left as it is, and the message says
// how much is needed, how much is free, that nothing changed and what to do.
TEST_F(Schreibbefehl, ZuWenigPlatzAendertNichts) {
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    wav(1, "a2.wav", 1, 22050, 8, QByteArray(300000, char(0x91)));
    const auto vorher = testhilfen::baum(wurzel);
    struct Fall {
        const char* name;
        std::int64_t frei;
        const char* text;  // the message's pattern; nullptr: written
    } faelle[] = {
        {"far too little", 81920, "^<508>[0-9]+,[0-9] KB<509>81,9 KB<510>\r\n\r\n<511>$"},
        {"none", 0, "^<508>[0-9]+,[0-9] KB<509>0,0 KB<510>\r\n\r\n<511>$"},
        {"enough", 10000000, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{f.frei, 4096};
        dienste.dialog.aufrufe.clear();
        h.lab_status.set_caption("vorher");
        if (f.text) dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        if (!f.text) {
            EXPECT_EQ(h.uebertragung_fehler, 0);
            EXPECT_EQ(lesen(datei("001.raw")).size(), 600000);
            continue;
        }
        EXPECT_EQ(h.uebertragung_fehler, -1);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_TRUE(QRegularExpression(f.text).match(dienste.dialog.aufrufe[0].text).hasMatch())
            << dienste.dialog.aufrufe[0].text.toStdString();
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
        EXPECT_EQ(h.lab_status.caption(), "");
        EXPECT_TRUE(testhilfen::baum(wurzel) == vorher) << "nothing on the card changed";
        EXPECT_TRUE(h.mnu_sdcard.enabled());
    }
}

// A write that stops early leaves neither the last write's notice nor a count behind.
TEST_F(Schreibbefehl, AbgebrochenNichtGezaehltUndNichtGemeldet) {
    struct Fall {
        const char* name;
        std::function<void()> stoeren;
        int boxen;
    };
    const Fall faelle[] = {
        {"the WAV check refuses a sound",
         [&] { wav(5, "x.wav", 1, 48000, 8, "abc"); }, 1},
        {"the image cannot be built", [&] { h.konfig.txt_cv[10].set_text("256"); }, 1},
        // A larger sound: the room the old project copy gives back would hold the same write.
        {"too little room",
         [&] {
             wav(1, "a2.wav", 1, 22050, 8, QByteArray(300000, char(0x91)));
             dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{4096, 4096};
         },
         1},
        {"a folder where config.cfg belongs", [&] {
             QFile::remove(datei("config.cfg"));
             ASSERT_TRUE(QDir().mkpath(datei("config.cfg/x")));
         }, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        h.soundtabelle[5].filename.clear();
        h.konfig.txt_cv[10].set_text("0");
        dienste.laufwerke.platz.reset();
        dienste.dialog.aufrufe.clear();
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(h.lab_status.caption(), "<347>");
        ASSERT_EQ(lesen(datei("defrag.cfg")), "1\r\n");

        f.stoeren();
        for (int i = 0; i < f.boxen; ++i) dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        EXPECT_EQ(h.uebertragung_fehler, -1);
        EXPECT_EQ(fehlerboxen(), f.boxen);
        EXPECT_NE(h.lab_status.caption(), "<347>") << "no success text after a failure";
        EXPECT_EQ(lesen(datei("defrag.cfg")), "1\r\n") << "only a write that wrote the card is counted";
    }
}

TEST_F(Schreibbefehl, KarteGezogenAnJederStelle) {
    // Pull the card at event pass k of the command, for every k until it no longer
    // reaches a pass before the end.
    h.zustand.projekt_geaendert = false;
    dienste.dialog.unbenutzte_pruefen = false;
    for (int k = 1; k < 200; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(QDir().mkpath(wurzel));
        for (const QString& d : dateien()) QFile::remove(datei(d));
        dienste.dialog.aufrufe.clear();
        for (int i = 0; i < 5; ++i) dienste.dialog.antworte_meldung(Antwort::Ok);
        int pass = 0;
        bool gezogen = false;
        dienste.warter.bei_durchlauf = [&] {
            if (++pass == k) {
                gezogen = true;
                QDir(wurzel).removeRecursively();
            }
        };
        h.cmd_daten_uebertragen[0].benutzer_klick();
        dienste.warter.bei_durchlauf = nullptr;
        const int boxen = fehlerboxen();
        while (dienste.dialog.offen() > 0) dienste.dialog.meldung("", "", Symbol::Keins, formular::Knoepfe::Ok);
        if (!gezogen) {
            EXPECT_EQ(h.uebertragung_fehler, 0);
            EXPECT_GT(k, 3) << "the command lets events run while it writes";
            break;
        }
        // Pulled after the last write the card may already hold everything.
        if (h.uebertragung_fehler == 0) continue;
        EXPECT_EQ(boxen, 1);
        EXPECT_NE(h.lab_status.caption(), "<347>");
        EXPECT_FALSE(h.zustand.projekt_geaendert);
        EXPECT_TRUE(h.mnu_sdcard.enabled()) << "unlocked after the failure";
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------ what must fit

// The controller's files are what must fit: the sounds, sounds.cfg, config.cfg and the
// other configuration files, the firmware. projekt.bak and the backup follow when there is
// room for them; when there is not, the controller's files are written all the same and a
// box names what was left out. With Yes to formatting the room is that of the formatted
// card, judged before it is formatted.
TEST_F(Schreibbefehl, NurDieReglerdateienMuessenPassen) {
    enum class Ergebnis { abgelehnt, ohne_sicherung, ganz };
    struct Fall {
        const char* name;
        std::int64_t raum;  // free, or free once formatted
        bool formatieren;
        Ergebnis erwartet;
        bool alter_ton = false;  // the card holds a raw sound of 1 MB at 021.raw
    } faelle[] = {
        {"sounds do not fit", 700000, false, Ergebnis::abgelehnt},
        {"sounds fit, backup does not (1,2 MB free)", 1200000, false, Ergebnis::ohne_sicherung},
        {"sounds fit, backup does not", 2000000, false, Ergebnis::ohne_sicherung},
        {"both fit", 12000000, false, Ergebnis::ganz},
        {"formatted: sounds do not fit", 700000, true, Ergebnis::abgelehnt},
        {"formatted: sounds fit, backup does not", 2000000, true, Ergebnis::ohne_sicherung},
        {"formatted: both fit", 12000000, true, Ergebnis::ganz},
        // The old sound goes with the format: it gives no room back to the new one.
        {"formatted: would fit only beside what the card holds now", 1200000, true, Ergebnis::abgelehnt, true},
    };
    // One 44.1 kHz 16-bit stereo WAV: 4 MB as WAV, 1 MB as raw sound.
    h.soundtabelle[1].filename.clear();
    wav(21, "gross.wav", 2, 44100, 16, QByteArray(4000000, char(0x11)));
    h.zustand.projektdatei = quellen.filePath("modell.qtx");
    testhilfen::FalscheDateien falsche;
    formular::dienste().dateien = &falsche;
    const std::int64_t block = 4096;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        // A card that held another project: the same firmware, a file of its own, and the
        // count at which the format question comes.
        ASSERT_TRUE(schreiben(datei("firmware.bin"), firmware("V3.00")));
        ASSERT_TRUE(schreiben(datei("alt.dat"), "alt"));
        ASSERT_TRUE(schreiben(datei("defrag.cfg"), "100\r\n"));
        if (f.alter_ton) {
            ASSERT_TRUE(schreiben(datei("021.raw"), QByteArray(1000000, 'r')));
        }
        dienste.laufwerke.formatiert.clear();
        dienste.dialog.aufrufe.clear();
        if (f.formatieren) {
            // Nearly full now; the room once formatted.
            dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{block, block, f.raum + block};
            falsche.platz = 0;
            dienste.laufwerke.bei_formatieren = [&](const QString&, QString&) {
                QDir(wurzel).removeRecursively();
                QDir().mkpath(wurzel);
                dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{f.raum, block, f.raum + block};
                falsche.platz = f.raum;
                return QString();
            };
            dienste.dialog.antworte_meldung(Antwort::Ja);
            dienste.dialog.antworte_meldung(Antwort::Ja);
        } else {
            dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{f.raum, block, 8000000000};
            falsche.platz = f.raum;
            dienste.laufwerke.bei_formatieren = nullptr;
            dienste.dialog.antworte_meldung(Antwort::Nein);
        }
        if (f.erwartet != Ergebnis::ganz) dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(dienste.dialog.offen(), 0);
        const auto& boxen = dienste.dialog.aufrufe;
        const QString letzte = boxen.empty() ? QString() : boxen.back().text;
        const bool formatiert = !dienste.laufwerke.formatiert.isEmpty();
        switch (f.erwartet) {
            case Ergebnis::abgelehnt:
                EXPECT_EQ(h.uebertragung_fehler, -1);
                EXPECT_FALSE(formatiert) << "refused before the card is formatted";
                // No stored the count; Yes judged the room the card would have once formatted.
                EXPECT_TRUE(QRegularExpression(QString(f.formatieren ? "^<508>[0-9,]+ MB<290>[0-9,]+ %1<510>\r\n\r\n<332>$"
                                                                     : "^<508>[0-9,]+ MB<509>[0-9,]+ %1<288>\r\n\r\n<511>$")
                                                   .arg(f.alter_ton ? "MB" : "KB"))
                                .match(letzte)
                                .hasMatch())
                    << letzte.toStdString();
                EXPECT_TRUE(QFileInfo::exists(datei("alt.dat")));
                EXPECT_EQ(QFileInfo::exists(datei("021.raw")), f.alter_ton);
                EXPECT_FALSE(QFileInfo::exists(datei("config.cfg")));
                EXPECT_EQ(h.lab_status.caption(), "");
                break;
            case Ergebnis::ohne_sicherung:
            case Ergebnis::ganz: {
                EXPECT_EQ(h.uebertragung_fehler, 0);
                EXPECT_EQ(formatiert, f.formatieren);
                EXPECT_EQ(QFileInfo::exists(datei("alt.dat")), !f.formatieren);
                EXPECT_EQ(QFileInfo(datei("021.raw")).size(), 1000000);
                EXPECT_EQ(lesen(datei("config.cfg")).size(), 2705);
                EXPECT_TRUE(QFileInfo::exists(datei("sounds.cfg")));
                EXPECT_EQ(lesen(datei("firmware.bin")), firmware("V3.00"));
                EXPECT_EQ(fehlerboxen(), 0) << letzte.toStdString();
                const bool ganz = f.erwartet == Ergebnis::ganz;
                EXPECT_EQ(QFileInfo::exists(datei("backup/gross.wav")), ganz);
                EXPECT_TRUE(QFileInfo::exists(datei("projekt.bak"))) << "the project copy is small and fits";
                if (ganz) {
                    EXPECT_EQ(h.lab_status.caption(), "<347>");
                    EXPECT_EQ(boxen.size(), f.formatieren ? 2u : 1u) << "the questions alone";
                    break;
                }
                EXPECT_EQ(h.lab_status.caption(), "<215>") << "no claim of a complete write";
                EXPECT_EQ(boxen.back().symbol, Symbol::Warnung);
                EXPECT_TRUE(QRegularExpression("^<215>\r\n\r\n<216>\r\nbackup\r\n\r\n<217>[0-9,]+ MB<218>[0-9,]+ [KM]B<221>$")
                                .match(letzte)
                                .hasMatch())
                    << letzte.toStdString();
                break;
            }
        }
        // No is stored at once, Yes counts anew once the card was formatted and written.
        const char* zaehler = !f.formatieren ? "51\r\n" : f.erwartet == Ergebnis::abgelehnt ? "100\r\n" : "1\r\n";
        EXPECT_EQ(lesen(datei("defrag.cfg")), zaehler);
    }
    formular::dienste().dateien = nullptr;
}

// No to the format question counts at once: a write that then stops does not ask again.
TEST_F(Schreibbefehl, NeinZumFormatierenGiltSofort) {
    ASSERT_TRUE(schreiben(datei("defrag.cfg"), "100\r\n"));
    dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{4096, 4096, 8000000000};
    dienste.dialog.antworte_meldung(Antwort::Nein);
    dienste.dialog.antworte_meldung(Antwort::Ok);  // too little room
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_EQ(lesen(datei("defrag.cfg")), "51\r\n");

    dienste.laufwerke.platz.reset();
    dienste.dialog.aufrufe.clear();
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << "no question again";
    EXPECT_EQ(lesen(datei("defrag.cfg")), "52\r\n");
    EXPECT_EQ(h.lab_status.caption(), "<347>");
}

// A refusal for room says what became of the card: nothing, only the count that No to
// formatting stored, nothing though formatting was chosen (judged by the room the card
// would have once formatted), or formatted and then nothing written. Advice to format only
// where formatting is still to come.
TEST_F(Schreibbefehl, DieAblehnungSagtWasAusDerKarteWurde) {
    using Platz = formular::Laufwerksdienst::Platz;
    const std::int64_t block = 4096, gross = 10000000;
    struct Fall {
        const char* name;
        const char* zaehler;  // defrag.cfg before
        std::vector<Antwort> antworten;  // the format question and its confirmation
        Platz platz;
        std::optional<Platz> formatiert;  // the room after formatting
        const char* text;
        const char* zaehler_danach;  // nullptr: the card holds nothing
    } faelle[] = {
        {"no question", "5\r\n", {}, {81920, block, gross}, {}, "^<508>[0-9,]+ KB<509>81,9 KB<510>\r\n\r\n<511>$", "5\r\n"},
        {"No to formatting", "100\r\n", {Antwort::Nein}, {81920, block, gross}, {},
         "^<508>[0-9,]+ KB<509>81,9 KB<288>\r\n\r\n<511>$", "51\r\n"},
        {"too small even once formatted", "100\r\n", {Antwort::Ja, Antwort::Ja}, {block, block, 81920 + block}, {},
         "^<508>[0-9,]+ KB<290>81,9 KB<510>\r\n\r\n<332>$", "100\r\n"},
        {"formatted, then too small", "100\r\n", {Antwort::Ja, Antwort::Ja}, {block, block, gross},
         Platz{81920, block, gross}, "^<508>[0-9,]+ KB<509>81,9 KB<321>\r\n\r\n<332>$", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        ASSERT_TRUE(schreiben(datei("alt.dat"), "alt"));
        ASSERT_TRUE(schreiben(datei("defrag.cfg"), f.zaehler));
        const auto vorher = testhilfen::baum(wurzel);
        dienste.laufwerke.platz = f.platz;
        dienste.laufwerke.formatiert.clear();
        dienste.laufwerke.bei_formatieren = [&](const QString&, QString&) {
            QDir(wurzel).removeRecursively();
            QDir().mkpath(wurzel);
            dienste.laufwerke.platz = f.formatiert;
            return QString();
        };
        dienste.dialog.aufrufe.clear();
        for (Antwort a : f.antworten) dienste.dialog.antworte_meldung(a);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.lab_status.set_caption("vorher");
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(dienste.dialog.offen(), 0);
        EXPECT_EQ(h.uebertragung_fehler, -1);
        const auto& box = dienste.dialog.aufrufe.back();
        EXPECT_EQ(box.symbol, Symbol::Fehler);
        EXPECT_TRUE(QRegularExpression(f.text).match(box.text).hasMatch()) << box.text.toStdString();
        EXPECT_EQ(h.lab_status.caption(), "");
        EXPECT_EQ(dienste.laufwerke.formatiert.isEmpty(), !f.formatiert.has_value());
        auto nachher = testhilfen::baum(wurzel);
        if (!f.zaehler_danach) {
            EXPECT_TRUE(nachher.empty()) << "formatted, and nothing written";
            continue;
        }
        EXPECT_EQ(lesen(datei("defrag.cfg")), f.zaehler_danach);
        nachher[datei("defrag.cfg")] = f.zaehler;
        EXPECT_TRUE(nachher == vorher) << "nothing else on the card changed";
    }
}

// Each step of the write names its own state code when it fails, the backup's with the
// words that the controller's files are on the card.
TEST_F(Schreibbefehl, JederSchrittNenntSeinenZustand) {
    h.zustand.projektdatei = quellen.filePath("modell.qtx");
    testhilfen::FalscheDateien falsche;
    formular::dienste().dateien = &falsche;
    falsche.einsetzen_grund = formular::Dateigrund::Geraetefehler;
    const struct {
        const char* datei;
        int zustand;
    } faelle[] = {
        {"001.raw", 61},   {"sounds.cfg", 62}, {"config.cfg", 33},        {"a_seq.cfg", 36},
        {"f_seq.cfg", 39}, {"plk.cfg", 40},    {"firmware.bin", 41},      {"backup/a.wav", 302},
        {"backup/sounds.cfg", 303},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        falsche.einsetzen_nur = QStringList{f.datei};
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(fehlerboxen(), 1);
        const QString text = dienste.dialog.aufrufe.back().text;
        const QString anfang = "State: " + QString::number(f.zustand) + "\r\nError: 57\r\nDevice I/O error: " +
                               QDir::toNativeSeparators(datei(f.datei));
        EXPECT_TRUE(text.startsWith(anfang)) << text.toStdString();
        EXPECT_EQ(text.endsWith("\r\n\r\n<353>"), f.zustand >= 300) << text.toStdString();
        EXPECT_EQ(h.uebertragung_fehler, -1);
    }
    formular::dienste().dateien = nullptr;
}

// The room the whole write needs, named when the backup is left out, is that of every
// file it writes but the count: each in the card's blocks, the backup's included.
TEST_F(Schreibbefehl, DerGanzeBedarfZaehltDieSicherungMit) {
    wav(22, "gross.wav", 1, 22050, 16, QByteArray(400000, char(0x21)));
    h.zustand.projektdatei = quellen.filePath("modell.qtx");
    const std::int64_t block = 4096;
    dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{100000000, block, 8000000000};
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    std::int64_t ganz = 0;
    for (const auto& [pfad, inhalt] : testhilfen::baum(wurzel))
        if (pfad != datei("defrag.cfg")) ganz += (inhalt.size() + block - 1) / block * block;
    ASSERT_GT(ganz, 2 * 400000) << "the backup is in it";

    // The same write onto an empty card one byte too small for it all.
    QDir(wurzel).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(wurzel));
    dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{ganz - 1, block, 8000000000};
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const QLocale ort = projekt::regional();
    EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(),
              ("<215>\r\n\r\n<216>\r\nbackup\r\n\r\n<217>" + ort.toString(qlonglong(ganz)) + " Bytes<218>" +
               ort.toString(qlonglong(ganz - 1)) + " Bytes<221>")
                  .toStdString());
    EXPECT_EQ(h.lab_status.caption(), "<215>");
}

// What the system said when the card's data were put onto the device, through the same
// reasons as every write, with the state code of the write's end.
TEST_F(Schreibbefehl, GeraetVerweigertDasSichernMitSeinemGrund) {
    const QString karte = QDir::toNativeSeparators(wurzel);
    const struct {
        const char* name;
        formular::Dateiergebnis antwort;
        QString rest;  // the box after "State: 43\r\nError: "
    } faelle[] = {
        {"full", {formular::Dateigrund::Voll, "No space left on device"}, "61\r\nDisk full: " + karte + "\r\n<741>"},
        {"read-only", {formular::Dateigrund::Nurlesbar, "Read-only file system"},
         "70\r\nPermission denied: " + karte + "\r\n<227>\r\n\r\n<449>\r\n<450>\r\n<451>"},
        {"device error", {formular::Dateigrund::Geraetefehler, "Input/output error"},
         "57\r\nDevice I/O error: " + karte + "\r\nInput/output error"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        dienste.laufwerke.geraet_antwort = f.antwort;
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(), ("State: 43\r\nError: " + f.rest).toStdString());
        EXPECT_EQ(h.uebertragung_fehler, -1);
        EXPECT_EQ(h.lab_status.caption(), "");
    }
}

// The write's notices say the card may now be removed: they go when it is pulled. Other
// texts in the status line stay.
TEST_F(Karte, HinweiseDesSchreibensGehenMitDerKarte) {
    const struct {
        const char* vorher;
        const char* nachher;
    } faelle[] = {
        {"<347>", ""}, {"<215>", ""}, {"<353>", ""}, {"<705>", "<705>"}, {"<233><234><235><236>", "<233><234><235><236>"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher);
        dienste.laufwerke.wechsel_hinzufuegen(wurzel, "KARTE", 7948206080.0);
        h.Timer1.bei_tick();
        ASSERT_TRUE(h.sd_karte_vorhanden);
        h.lab_status.set_caption(f.vorher);
        h.Timer1.bei_tick();
        EXPECT_EQ(h.lab_status.caption().toStdString(), f.vorher) << "the card is still in";
        dienste.laufwerke.laufwerke.erase(wurzel);
        h.Timer1.bei_tick();
        ASSERT_FALSE(h.sd_karte_vorhanden);
        EXPECT_EQ(h.lab_status.caption().toStdString(), f.nachher);
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------ formatting in the write

// The format question is the last box before the card is formatted: the sound check's
// boxes come before it. The card formatted then gets the whole backup, whatever the
// backup's sounds.cfg said before.
TEST_F(Schreibbefehl, FormatierenFolgtSeinerBestaetigung) {
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    ASSERT_TRUE(QFileInfo::exists(datei("backup/a.wav")) && QFileInfo::exists(datei("backup/b.wav")));
    ASSERT_TRUE(schreiben(datei("defrag.cfg"), "100\r\n"));
    h.soundtabelle[5].filename = quellen.filePath("fehlt.wav");  // the sound check asks about it

    QString zuletzt_gefragt;
    dienste.laufwerke.bei_formatieren = [&](const QString&, QString&) {
        zuletzt_gefragt = dienste.dialog.aufrufe.back().text;
        QDir(wurzel).removeRecursively();
        QDir().mkpath(wurzel);
        return QString();
    };
    dienste.dialog.aufrufe.clear();
    for (Antwort a : {Antwort::Ok, Antwort::Ja, Antwort::Ja}) dienste.dialog.antworte_meldung(a);
    h.cmd_daten_uebertragen[0].benutzer_klick();

    QStringList boxen;
    for (const auto& a : dienste.dialog.aufrufe) boxen << a.text.left(5);
    EXPECT_EQ(boxen.join(" ").toStdString(), "<292> <260> <263>") << "the sound check's box first";
    EXPECT_EQ(zuletzt_gefragt.toStdString(), "<263>\r\n\r\n/dev/sdx1  [KARTE]  8,0 GB") << "no other box between";
    EXPECT_EQ(h.lab_status.caption().toStdString(), "<347>");
    EXPECT_EQ(lesen(datei("defrag.cfg")), "1\r\n");
    EXPECT_EQ(QDir(datei("backup")).entryList(QDir::Files, QDir::Name).join(" ").toStdString(), "a.wav b.wav sounds.cfg");
}

// Yes to formatting formats the card the confirmation named or nothing: a drive that is
// no card to format, or another card behind the root by the time the user said Yes
// (swapped while the box was open), stops the write with a box and the count as it was.
TEST_F(Schreibbefehl, FormatiertNurDieBestaetigteKarte) {
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    auto& l = dienste.laufwerke;
    struct Fall {
        const char* name;
        std::function<void()> vor_der_frage;  // before the format question
        std::function<void()> beim_ja;        // while the confirmation is open
        const char* box;                      // the last box
    };
    const Fall faelle[] = {
        {"no card to format", [&] { l.nicht_formatierbar = "a RAM disk"; }, nullptr, "<341>\r\n\r\na RAM disk"},
        {"another label", nullptr, [&] { l.laufwerke[wurzel].name = "ANDERE"; },
         "<341>\r\n\r\n<447>\r\n/dev/sdx1  [KARTE]  8,0 GB\r\n\r\n<512>\r\n/dev/sdx1  [ANDERE]  8,0 GB"},
        {"another size", nullptr, [&] { l.laufwerke[wurzel].groesse = 16e9; },
         "<341>\r\n\r\n<447>\r\n/dev/sdx1  [KARTE]  8,0 GB\r\n\r\n<512>\r\n/dev/sdx1  [KARTE]  16,0 GB"},
        {"another device", nullptr, [&] { l.geraete[wurzel] = "/dev/sdy1"; },
         "<341>\r\n\r\n<447>\r\n/dev/sdx1  [KARTE]  8,0 GB\r\n\r\n<512>\r\n/dev/sdy1  [KARTE]  8,0 GB"},
        {"the card pulled", nullptr, [&] { l.laufwerke.erase(wurzel); },
         "<341>\r\n\r\n<447>\r\n/dev/sdx1  [KARTE]  8,0 GB\r\n\r\n<512>\r\nnot a card"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(schreiben(datei("defrag.cfg"), "100\r\n"));
        const auto vorher = testhilfen::baum(wurzel);
        l.wechsel_hinzufuegen(wurzel, "KARTE", 7948206080.0);
        l.geraete.clear();
        l.nicht_formatierbar.clear();
        l.formatiert_als.clear();
        sound::sd_laufwerk_pruefen(h);
        if (f.vor_der_frage) f.vor_der_frage();
        dienste.dialog.bei_aufruf = [&](const testhilfen::SkriptDialog::Aufruf& a) {
            if (f.beim_ja && a.text.startsWith("<263>\r\n\r\n/dev/")) f.beim_ja();
        };
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ja);
        if (f.beim_ja) dienste.dialog.antworte_meldung(Antwort::Ja);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        dienste.dialog.bei_aufruf = nullptr;

        EXPECT_EQ(l.formatiert_als.join(", ").toStdString(), "") << "formatted";
        ASSERT_FALSE(dienste.dialog.aufrufe.empty());
        EXPECT_EQ(dienste.dialog.aufrufe.back().text.toStdString(), f.box);
        EXPECT_EQ(dienste.dialog.aufrufe.back().symbol, Symbol::Fehler);
        EXPECT_EQ(h.uebertragung_fehler, -1);
        EXPECT_NE(h.lab_status.caption().toStdString(), "<347>");
        EXPECT_TRUE(testhilfen::baum(wurzel) == vorher) << "the card as it was, the count too";
    }
    // The menu's command is held to the same rule.
    l.wechsel_hinzufuegen(wurzel, "KARTE", 7948206080.0);
    sound::sd_laufwerk_pruefen(h);
    dienste.dialog.bei_aufruf = [&](const testhilfen::SkriptDialog::Aufruf& a) {
        if (a.text.startsWith("<263>")) l.laufwerke[wurzel].name = "ANDERE";
    };
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.mnu_sdcard_format.benutzer_klick();
    dienste.dialog.bei_aufruf = nullptr;
    EXPECT_EQ(l.formatiert_als.join(", ").toStdString(), "") << "formatted from the menu";
    EXPECT_TRUE(dienste.dialog.aufrufe.back().text.contains("<447>"));
}

}  // namespace
