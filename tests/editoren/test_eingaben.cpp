// What every command that writes the project runs first: a value typed and not yet left
// is checked (a refused one stops the command with nothing written anywhere), and what
// an open list holds reaches the file. The same before every switch of the page shown and
// every other command: each kind of field with a rule for its leaving, left by no click
// into another field.

#include "datenkabel/schnittstelle.h"
#include "editoren/ausgangssequenzen.h"
#include "editoren/eingaben.h"
#include "editoren/funktionen.h"
#include "editoren/funktionssequenzen.h"
#include "projekt/ini_datei.h"
#include "projekt/projektmodell.h"
#include "projekt/soundmodul.h"
#include "sound/sound_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <functional>

namespace {

using formular::Antwort;
namespace af = projekt::a_seq_feld;
namespace ff = projekt::f_seq_feld;

// A cable port that counts the attempts to open it and never opens.
class ZaehlenderPort : public datenkabel::SeriellerPort {
public:
    explicit ZaehlenderPort(int& oeffnungen) : oeffnungen_(oeffnungen) {}

protected:
    bool oeffnen(const QString&, const datenkabel::Leitung&, QString& fehler) override {
        ++oeffnungen_;
        fehler = QStringLiteral("no cable");
        return false;
    }
    void schliessen() override {}
    bool ist_offen() const override { return false; }
    bool leitung_setzen(const datenkabel::Leitung&) override { return true; }
    void schreiben(const QByteArray&) override {}
    QByteArray lesen() override { return {}; }
    int wartend() const override { return 0; }
    Rate rate_setzen(int) override { return Rate::Gesetzt; }

private:
    int& oeffnungen_;
};

struct Befehl {
    const char* name;
    std::function<void()> ausloesen;
};

// A card, a port that counts its openings and a project folder: where every command may
// write, so that a test sees whether it did.
class Befehlsumgebung : public testhilfen::KartenTest {
protected:
    void SetUp() override {
        KartenTest::SetUp();
        // Gear 1 has its sound, so the card's image is built without a question.
        wav(21, "b.wav", 1, 22050, 8, QByteArray(500, char(0x70)));
        h.Comm1 = std::make_unique<ZaehlenderPort>(oeffnungen);
        h.rs232_port = 1;
        projekt = ordner.path() + "/projekt/";
        ASSERT_TRUE(QDir().mkpath(projekt));
        h.zustand.projektdatei = projekt + "lkw.qtx-4-m";
    }

    int oeffnungen = 0;
    QString projekt;
};

class Eingaben : public Befehlsumgebung {
protected:
    void SetUp() override {
        Befehlsumgebung::SetUp();
        if (HasFatalFailure()) return;
        h.zustand.sequenz_ordner = projekt;
        feld(10).set_text("5");
        // The fields and grids are on pages that are shown.
        for (formular::Steuerelement* e : std::initializer_list<formular::Steuerelement*>{
                 &feld(10), &feld(350), &feld(353), &servoraster(), &h.sequenzelemente.tab_seq,
                 &h.sequenzelemente.tab_f_seq})
            for (; e; e = e->eltern()) e->set_visible(true);
        h.zustand.projekt_geaendert = false;
    }

    formular::Textfeld& feld(int n) { return h.konfig.txt_cv[n]; }
    formular::Gitter& servoraster() { return h.sequenzelemente.tab_servo_seq[0]; }
    // The list over step 1's duration (output and function sequence) or position (servo 1),
    // opened with the cell's value and not yet left.
    formular::Liste& liste_oeffnen(int art) {
        auto& s = h.sequenzelemente;
        formular::Gitter* g[] = {&s.tab_seq, &s.tab_f_seq, &servoraster()};
        formular::Liste* l[] = {&s.cmb_seq, &s.cmb_f_seq, &s.cmb_servo_seq[0]};
        for (formular::Liste* x : l) x->set_visible(false);
        // From another cell, so that step 1's is entered anew.
        for (int r : {3, 2}) g[art]->benutzer_maus_runter({1, 0, 0, 0}, r, art == 1 ? 3 : 1);
        EXPECT_TRUE(l[art]->visible()) << art;
        return *l[art];
    }
    // A choice in the open servo list.
    void waehlen(const QString& text) {
        auto& l = liste_oeffnen(2);
        ASSERT_TRUE(l.eintraege().contains(text));
        l.benutzer_waehlt(int(l.eintraege().indexOf(text)));
    }
    void eingeben(int n, const QString& text) {
        feld(n).benutzer_fokus_erhalten();
        feld(n).benutzer_text(text);
    }
    // Every command that writes the project somewhere.
    std::vector<Befehl> befehle() {
        formular::Werkzeugknopf* sd = nullptr;
        for (const auto& [n, k] : h.Toolbar1)
            if (k->schluessel() == "SD_Card") sd = k;
        EXPECT_NE(sd, nullptr);
        return {
            {"Save", [this] { h.mnu_datei_speichern.benutzer_klick(); }},
            {"Save as", [this] { h.mnu_datei_speichernunter.benutzer_klick(); }},
            {"SD button", [this] { h.cmd_daten_uebertragen[0].benutzer_klick(); }},
            {"SD toolbar", [sd] { sd->benutzer_klick(); }},
            {"F11", [this] { h.benutzer_taste_runter(formular::taste::f1 + 10, 0); }},
            {"F5", [this] { h.mnu_datei_config_rs232.benutzer_klick(); }},
            {"Transfer project", [this] { h.cmd_daten_uebertragen[1].benutzer_klick(); }},
            {"output-sequence export", [this] { h.mnu_a_sequenz[5].benutzer_klick(); }},
            {"function-sequence export", [this] { h.mnu_f_sequenz[3].benutzer_klick(); }},
            {"servo-sequence export", [this] { h.mnu_s_sequenz[3].benutzer_klick(); }},
            {"output-sequence tabs", [this] { h.xts_a_seq.benutzer_waehlt(3); }},
            {"function-sequence tabs", [this] { h.xts_f_seq.benutzer_waehlt(3); }},
        };
    }
    QStringList auf_der_karte() const { return QDir(wurzel).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    QStringList im_projektordner() const { return QDir(projekt).entryList(QDir::Files); }
    QStringList meldungen() const {
        QStringList m;
        for (const auto& a : dienste.dialog.aufrufe) m << a.text;
        return m;
    }

};

// A value out of range stops every command before it writes, asks or opens anything,
// whatever list is open; the range box is shown and the field has its old text and the
// focus again, and the sequence tabs stay.
TEST_F(Eingaben, AbgelehnterWertHaeltJedenBefehlAuf) {
    struct Fall {
        const char* name;
        int feld;
        const char* neu;
        bool fokus;  // typed into the field, which still has the focus
        const char* bereich;
    };
    const Fall faelle[] = {
        {"CV010 being typed", 10, "0", true, "1 - 30"},
        {"steps being typed", 350, "99", true, "1 - 36"},
        {"function-sequence steps being typed", 353, "0", true, "1 - 36"},
        {"steps put there without a check", 350, "37", false, "1 - 36"},
    };
    const char* listen[] = {"no list", "output-sequence list", "function-sequence list", "servo list"};
    for (const Befehl& b : befehle())
        for (const Fall& f : faelle)
            for (int liste = -1; liste < 3; ++liste) {
                SCOPED_TRACE(std::string(b.name) + ", " + f.name + ", " + listen[liste + 1]);
                const QString alt = feld(f.feld).text();
                if (liste >= 0) liste_oeffnen(liste);
                dienste.dialog.aufrufe.clear();
                if (f.fokus) {
                    eingeben(f.feld, f.neu);
                } else {
                    h.cmb_port.benutzer_fokus_erhalten();
                    feld(f.feld).set_text(f.neu);
                }
                dienste.dialog.antworte_meldung(Antwort::Ok);
                b.ausloesen();
                EXPECT_EQ(meldungen(), QStringList{"<328>" + QString(f.bereich) + "<330>"});
                EXPECT_EQ(feld(f.feld).text(), alt);
                EXPECT_TRUE(feld(f.feld).hat_fokus());
                EXPECT_TRUE(im_projektordner().isEmpty());
                EXPECT_TRUE(auf_der_karte().isEmpty());
                EXPECT_TRUE(dienste.laufwerke.namen.empty()) << "not even the card's label";
                EXPECT_EQ(oeffnungen, 0);
                EXPECT_EQ(h.sequenzen.a_seq(1)[af::schritte], 10);
                EXPECT_EQ(h.sequenzen.f_seq(1)[ff::schritte], 10);
                EXPECT_EQ(h.xts_a_seq.aktiver_tab(), 0);
                EXPECT_EQ(h.xts_f_seq.aktiver_tab(), 0);
                feld(f.feld).benutzer_fokus_verloren();  // its old value is accepted
            }
}

// Closing the window with a value out of range still asks whether to save: No discards the
// changes and ends, Cancel keeps the window as it was, Yes shows the range box from the
// save's check and keeps the window, with nothing saved. A project nobody changed (the
// value came from the file: typing marks the project changed) closes unasked.
TEST_F(Eingaben, AbgelehnterWertLaesstDasFensterSchliessen) {
    auto& volume = h.zeilen.txt_volume[0];
    for (formular::Steuerelement* e = &volume; e; e = e->eltern()) e->set_visible(true);
    struct Wert {
        const char* name;
        std::function<void()> setzen;
        formular::Textfeld* feld;
        const char* bereich;
        QString danach;  // the field's text after the range box
    };
    const Wert werte[] = {
        {"CV010 being typed", [this] { eingeben(10, "0"); }, &feld(10), "1 - 30", "5"},
        {"volume being typed",
         [&volume] {
             volume.benutzer_fokus_erhalten();
             volume.benutzer_text("5");
         },
         &volume, "10 - 300", "5"},
        {"steps put there without a check",
         [this] {
             h.cmb_port.benutzer_fokus_erhalten();
             feld(350).set_text("37");
         },
         &feld(350), "1 - 36", "10"},
    };
    const QString frage = "<273>" + h.zustand.projektdatei + "<274>";
    const int vol_vorher = h.soundtabelle[h.zeilen_slot[0]].volume;
    for (const Wert& w : werte)
        for (Antwort a : {Antwort::Abbrechen, Antwort::Ja, Antwort::Nein}) {
            SCOPED_TRACE(std::string(w.name) + ", answer " + std::to_string(int(a)));
            h.set_sichtbar(true);
            h.zustand.projekt_geaendert = false;
            const QString alt = w.feld->text();
            w.setzen();
            ASSERT_TRUE(h.zustand.projekt_geaendert);
            dienste.dialog.aufrufe.clear();
            dienste.dialog.antworte_meldung(a);
            if (a == Antwort::Ja) dienste.dialog.antworte_meldung(Antwort::Ok);

            const bool endet = h.benutzer_schliessen();

            EXPECT_EQ(endet, a == Antwort::Nein);
            EXPECT_EQ(h.sichtbar(), !endet);
            QStringList erwartet{frage};
            if (a == Antwort::Ja) erwartet << "<328>" + QString(w.bereich) + "<330>";
            EXPECT_EQ(meldungen(), erwartet);
            EXPECT_TRUE(im_projektordner().isEmpty()) << "nothing saved";
            EXPECT_EQ(h.soundtabelle[h.zeilen_slot[0]].volume, vol_vorher);
            if (a == Antwort::Ja) {
                EXPECT_EQ(w.feld->text(), w.danach);
            } else if (a == Antwort::Abbrechen) {
                EXPECT_NE(w.feld->text(), alt) << "as typed";
                EXPECT_TRUE(h.zustand.projekt_geaendert);
            }
            if (w.feld != &feld(350) && !endet) {
                EXPECT_TRUE(w.feld->hat_fokus());
            }
            // Back to a value in range, left.
            w.feld->set_text(alt);
            if (w.feld->hat_fokus()) w.feld->benutzer_fokus_verloren();
            h.cmb_port.benutzer_fokus_erhalten();
        }

    // The same value from the file in a project nobody changed: closed unasked.
    h.set_sichtbar(true);
    h.zustand.laden_aktiv = true;
    feld(10).set_text("0");
    h.zustand.laden_aktiv = false;
    feld(10).benutzer_fokus_erhalten();
    h.zustand.projekt_geaendert = false;
    dienste.dialog.aufrufe.clear();
    EXPECT_TRUE(h.benutzer_schliessen());
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_FALSE(h.sichtbar());
}

// A loop start or end that no check has seen (put there while its field had no focus)
// and makes no header the controller takes is checked before a command writes anything,
// the fields in their order: beyond the steps it is lowered to them, and a loop start
// after the end takes the end with it. The file and the card get the header the fields
// then show.
TEST_F(Eingaben, SchleifeAusserhalbWirdVorJedemBefehlGeprueft) {
    struct Fall {
        const char* name;
        int feld;             // the steps are 10, the loop 3..8
        const char* text;     // put into the field
        const char* abschnitt;
        const char* karte;
        QByteArray kopf;      // steps, loop start, loop end afterwards
    };
    const Fall faelle[] = {
        {"output-sequence loop end beyond the steps", 352, "20", "A_SEQ 01", "a_seq.cfg", QByteArray("\x0a\x03\x0a", 3)},
        {"output-sequence loop end before the start", 352, "2", "A_SEQ 01", "a_seq.cfg", QByteArray("\x0a\x03\x03", 3)},
        {"output-sequence loop start beyond the steps", 351, "20", "A_SEQ 01", "a_seq.cfg", QByteArray("\x0a\x0a\x0a", 3)},
        {"function-sequence loop end beyond the steps", 355, "20", "F_SEQ 01", "f_seq.cfg", QByteArray("\x0a\x03\x0a", 3)},
        {"function-sequence loop end before the start", 355, "2", "F_SEQ 01", "f_seq.cfg", QByteArray("\x0a\x03\x03", 3)},
        {"function-sequence loop start beyond the steps", 354, "20", "F_SEQ 01", "f_seq.cfg", QByteArray("\x0a\x0a\x0a", 3)},
    };
    const auto b = befehle();
    const Befehl schreiber[] = {
        {"Save", [&] {
             dienste.dialog.antworte_meldung(Antwort::Nein);  // the sounds stay where they are
             b[0].ausloesen();
         }},
        b[2],
        b[4],
    };
    h.sequenzelemente.opt_f_sequenz[2].set_wert(true);  // the function sequence runs as a loop
    for (const Befehl& w : schreiber)
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.name);
            QFile::remove(h.zustand.projektdatei);
            QDir(wurzel).removeRecursively();
            QDir().mkpath(wurzel);
            const int erstes = f.feld < 353 ? 350 : 353;
            for (int i = 0; i < 3; ++i) feld(erstes + i).set_text(QString::number(i == 0 ? 10 : i == 1 ? 3 : 8));
            editoren::ausgaenge::a_seq_uebernehmen(h);
            editoren::funktionssequenzen::f_seq_uebernehmen(h);
            h.cmb_port.benutzer_fokus_erhalten();
            feld(f.feld).set_text(f.text);
            w.ausloesen();
            EXPECT_TRUE(dienste.dialog.alles_beantwortet());
            EXPECT_TRUE(meldungen().filter("<328>").isEmpty()) << "within the steps is no refusal";
            QByteArray felder;
            for (int i = 0; i < 3; ++i) felder += char(feld(erstes + i).text().toInt());
            EXPECT_EQ(felder.toHex(), f.kopf.toHex()) << "the fields";
            if (w.name == std::string("Save")) {
                const auto d = projekt::IniDatei::lesen(h.zustand.projektdatei);
                EXPECT_EQ(d.wert(f.abschnitt, "STEPS"), QString::number(f.kopf[0]));
                EXPECT_EQ(d.wert(f.abschnitt, "LOOP_START"), QString::number(f.kopf[1]));
                EXPECT_EQ(d.wert(f.abschnitt, "LOOP_STOP"), QString::number(f.kopf[2]));
            } else {
                EXPECT_EQ(testhilfen::lesen(wurzel + f.karte).left(3).toHex(), f.kopf.toHex()) << "on the card";
            }
            dienste.dialog.aufrufe.clear();
        }
}

// What is open and valid goes into what each command writes.
TEST_F(Eingaben, OffeneEingabenErreichenDieDatei) {
    const QString karte_bak = wurzel + "projekt.bak";
    struct Schreiber {
        const char* name;
        std::function<void()> ausloesen;
        QString datei;  // the project file the command writes
    };
    const auto b = befehle();
    const Schreiber schreiber[] = {
        // The sounds stay where they are.
        {"Save", [&] {
             dienste.dialog.antworte_meldung(Antwort::Nein);
             b[0].ausloesen();
         }, h.zustand.projektdatei},
        {"Save as", [&] {
             dienste.dialog.antworte_speichern(projekt + "als.qtx-4-m");
             dienste.dialog.antworte_meldung(Antwort::Nein);
             b[1].ausloesen();
         }, projekt + "als.qtx-4-m"},
        {"SD button", b[2].ausloesen, karte_bak},
        {"SD toolbar", b[3].ausloesen, karte_bak},
        {"F11", b[4].ausloesen, karte_bak},
    };
    for (size_t i = 0; i < std::size(schreiber); ++i) {
        const Schreiber& s = schreiber[i];
        SCOPED_TRACE(s.name);
        QFile::remove(s.datei);
        // A choice in each cell list, another for each command; the servo list, last, takes
        // its choice only when left.
        const int wahl = 20 + int(i);
        liste_oeffnen(0).benutzer_waehlt(wahl);
        liste_oeffnen(1).benutzer_waehlt(wahl);
        auto& servoliste = liste_oeffnen(2);
        const QString position = servoliste.eintrag(wahl);
        servoliste.benutzer_waehlt(wahl);
        // The steps of output sequence 1 lowered and not yet left, and CV010 typed.
        eingeben(350, "7");
        eingeben(10, "12");
        s.ausloesen();
        EXPECT_TRUE(dienste.dialog.alles_beantwortet());
        const auto d = projekt::IniDatei::lesen(s.datei);
        EXPECT_EQ(d.wert("CV", "CV010"), "12");
        EXPECT_EQ(d.wert("S_SEQ_POS_1", "S01"), position);
        EXPECT_EQ(d.wert("A_SEQ 01", "DAUER").section(';', 0, 0), QString::number(wahl + 1));
        EXPECT_EQ(d.wert("F_SEQ 01", "S01").section(';', 2, 2), QString::number(wahl + 1));
        EXPECT_EQ(d.wert("A_SEQ 01", "STEPS"), "7");
        EXPECT_EQ(d.wert("A_SEQ 01", "LOOP_STOP"), "7") << "the loop ends within the steps";
        if (s.datei == karte_bak) {
            const QByteArray bild = testhilfen::lesen(wurzel + "config.cfg");
            ASSERT_GT(bild.size(), 10);
            EXPECT_EQ(int(bild[10]), 12);
            const QByteArray a = testhilfen::lesen(wurzel + "a_seq.cfg");
            const QByteArray f = testhilfen::lesen(wurzel + "f_seq.cfg");
            ASSERT_GT(a.size(), af::dauer);
            ASSERT_GT(f.size(), ff::dauer(1));
            EXPECT_EQ(a.left(3), QByteArray("\x07\x01\x07"));
            EXPECT_EQ(int(a[af::dauer]), wahl + 1);
            EXPECT_EQ(int(f[ff::dauer(1)]), wahl + 1);
            EXPECT_EQ(std::uint8_t(bild[410]) * 256 + std::uint8_t(bild[411]),
                      qRound(projekt::zahl_aus_text(position) * 750));
        }
        // Back to the start for the next command.
        feld(10).benutzer_fokus_verloren();
        feld(10).set_text("5");
        feld(350).set_text("10");
        feld(352).set_text("10");
    }

    // The exports write what the open lists and the fields hold.
    waehlen("1,800 ms");
    eingeben(350, "3");
    dienste.dialog.antworte_speichern(projekt + "s.s_seq");
    b[9].ausloesen();
    EXPECT_TRUE(testhilfen::lesen(projekt + "s.s_seq").contains("\r\n1,800 ms\t"));
    dienste.dialog.antworte_speichern(projekt + "a.a_seq");
    b[7].ausloesen();
    EXPECT_TRUE(testhilfen::lesen(projekt + "a.a_seq").startsWith("3\t1\t3\t\r\n"));
}

// Answers every box with No and every file dialog with a cancel, shows modal windows by
// doing nothing, and records all of it.
class NachsichtigerDialog : public formular::Dialogdienst {
public:
    formular::Antwort meldung(const QString& text, const QString&, formular::Symbol, formular::Knoepfe) override {
        meldungen << text;
        return Antwort::Nein;
    }
    QString datei_oeffnen(const formular::Dateiauswahl&) override { return {}; }
    QString datei_speichern(const formular::Dateiauswahl&) override { return {}; }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&) override { return {}; }
    void modal_zeigen(formular::Formular& f) override { modal << f.name(); }
    void zeigen(formular::Formular&) override {}
    QStringList meldungen, modal;
};

// A field being typed: where it stands, what is typed into it and how to see that the
// value arrived.
enum Art { Nullpunkt, Schritte, Ausgangsname, Lautstaerke, Dateiname };
struct Feldart {
    const char* name;
    bool soundzeile;  // on a sound page, else on a configuration sub-page
    const char* gut;
    const char* schlecht;  // nullptr: its leaving refuses nothing
    const char* bereich;
};
const Feldart feldarten[] = {
    {"CV044", false, "130", "999", "0 - 255"},
    {"steps of the output sequence", false, "7", "99", "1 - 36"},
    {"output name", false, "Blinker", nullptr, nullptr},
    {"sound row volume", true, "250", "5", "10 - 300"},
    {"sound row file name", true, "hupe.wav", nullptr, nullptr},
};
enum Weg { Seitentab, Unterseite, Rollen, Speichern, F11, F5, Simulation, Schliessen };
const char* const wegnamen[] = {"page tab", "sub-page tab", "row scroll", "toolbar Save",
                                "F11",      "F5",           "simulation", "close"};

struct Fall {
    Art art;
    Weg weg;
    bool gut;
};

std::vector<Fall> alle_faelle() {
    std::vector<Fall> l;
    for (int a = Nullpunkt; a <= Dateiname; ++a)
        for (int w = Seitentab; w <= Schliessen; ++w) {
            // The sub-pages and the rows' scroll bar are not shown with the other page.
            if ((w == Unterseite && feldarten[a].soundzeile) || (w == Rollen && !feldarten[a].soundzeile)) continue;
            l.push_back({Art(a), Weg(w), true});
            if (feldarten[a].schlecht) l.push_back({Art(a), Weg(w), false});
        }
    return l;
}

class Uebernahme : public Befehlsumgebung, public testing::WithParamInterface<Fall> {
protected:
    void SetUp() override {
        Befehlsumgebung::SetUp();
        if (HasFatalFailure()) return;
        h.zustand.projektordner = projekt;
        ASSERT_TRUE(testhilfen::wav_anlegen(projekt + "hupe.wav",
                                            testhilfen::wav_bytes(1, 22050, 8, QByteArray(500, char(0x70)))));
        // A picker names the sound function of slot 106 and another output 3: their names
        // show what the file-name field and the output name took.
        picker().set_funktion_nr(GetParam().art == Dateiname ? 3 : 33);
        editoren::funktionen::funktionsnamen_aktualisieren(h);
        formular::dienste().dialog = &dialog;

        const Art art = GetParam().art;
        if (feldarten[art].soundzeile) {
            h.xts_main.set_aktiver_tab(art == Lautstaerke ? 0 : 2);
        } else {
            // Output 3 switched plainly, so that it has a name field.
            h.konfig.cmb_ausgang[2].set_list_index(1);
            h.xts_main.set_aktiver_tab(5);
            h.xts_konfig.set_aktiver_tab(art == Nullpunkt ? 2 : 9);
            if (art != Nullpunkt) h.xts_ausgaenge.set_aktiver_tab(art == Schritte ? 3 : 0);
        }
        h.seite_anzeigen();
        if (feldarten[art].soundzeile) {
            zeile = art == Lautstaerke ? 0 : 9;
            slot = h.zeilen_slot[size_t(zeile)];
            ASSERT_EQ(slot, art == Lautstaerke ? 1 : 106);
        }
        ASSERT_TRUE(feld().wirklich_sichtbar()) << feld().voller_name().toStdString();
        alt = feld().text();
        volume = h.soundtabelle[slot].volume;
        h.zustand.projekt_geaendert = h.zustand.sounds_geaendert = false;
    }

    void TearDown() override {
        formular::dienste().dialog = &dienste.dialog;
        KartenTest::TearDown();
    }

    formular::Textfeld& feld() {
        switch (GetParam().art) {
            case Nullpunkt: return h.konfig.txt_cv[44];
            case Schritte: return h.konfig.txt_cv[350];
            case Ausgangsname: return h.konfig.txt_a_name[2];
            case Lautstaerke: return h.zeilen.txt_volume[zeile];
            case Dateiname: break;
        }
        return h.zeilen.txt_filename[zeile];
    }
    formular::Funktionswahl& picker() { return h.konfig.uctr_funktion[54]; }
    void werkzeug(const char* schluessel) {
        for (const auto& [n, k] : h.Toolbar1)
            if (k->schluessel() == schluessel) return k->benutzer_klick();
        ADD_FAILURE() << schluessel;
    }
    struct Lage {
        int seite, unterseite, erste;  // the tabs and the slot in row 0
    };
    Lage lage() const { return {h.xts_main.aktiver_tab(), h.xts_konfig.aktiver_tab(), h.zeilen_slot[0]}; }

    // Moves on without a click into another field.
    void weiter(Weg w) {
        const bool soundseite = feldarten[GetParam().art].soundzeile;
        switch (w) {
            case Seitentab: h.xts_main.benutzer_waehlt(soundseite ? 1 : 0); break;
            case Unterseite: h.xts_konfig.benutzer_waehlt(GetParam().art == Nullpunkt ? 0 : 1); break;
            case Rollen: h.zeilen.scroll_sound->benutzer_scrollt(5); break;
            case Speichern: werkzeug("Save"); break;
            case F11: h.benutzer_taste_runter(formular::taste::f1 + 10, 0); break;
            case F5: h.mnu_datei_config_rs232.benutzer_klick(); break;
            case Simulation: werkzeug("Sound_Simulation"); break;
            case Schliessen: h.benutzer_schliessen(); break;
        }
    }
    // What the switch or the command leaves behind.
    bool geschehen(Weg w, const Lage& vorher) {
        switch (w) {
            case Seitentab: return h.xts_main.aktiver_tab() != vorher.seite;
            case Unterseite: return h.xts_konfig.aktiver_tab() != vorher.unterseite;
            case Rollen: return h.zeilen.scroll_sound->wert() == 5 && h.zeilen_slot[0] != vorher.erste;
            case Speichern: return QFileInfo::exists(h.zustand.projektdatei);
            case F11: return QFileInfo::exists(wurzel + "config.cfg");
            // With a sound row changed the command refuses to send, with its own box.
            case F5: return oeffnungen > 0 || dialog.meldungen.filter("<243>").size() == 1;
            case Simulation: return dialog.modal.contains("frm_soundsimulation");
            case Schliessen: return !h.sichtbar();
        }
        return false;
    }
    // The typed value is where the field's rule puts it.
    void angekommen(const QString& wert) {
        switch (GetParam().art) {
            case Nullpunkt: EXPECT_EQ(h.konfig.txt_cv[44].text(), wert); break;
            case Schritte: EXPECT_EQ(h.konfig.txt_cv[352].text(), wert) << "the loop ends within the steps"; break;
            case Ausgangsname:
            case Dateiname:
                EXPECT_EQ(picker().funktion(), editoren::funktionen::funktion_2_cmb(h, picker().funktion_nr()));
                EXPECT_TRUE(picker().funktion().contains(wert)) << picker().funktion().toStdString();
                break;
            case Lautstaerke: EXPECT_EQ(h.soundtabelle[slot].volume, wert.toInt()); break;
        }
    }

    NachsichtigerDialog dialog;
    QString alt;
    int zeile = 0, slot = 0, volume = 0;
};

// A value typed and not left, then a switch or a command: in range it arrives where the
// field's rule puts it and the switch or command goes on; out of range the field's box
// alone comes up, the field keeps the focus and the switch or command does not happen.
TEST_P(Uebernahme, VorJedemWechselUndBefehl) {
    const Fall& f = GetParam();
    const Feldart& a = feldarten[f.art];
    feld().benutzer_fokus_erhalten();
    feld().benutzer_text(f.gut ? a.gut : a.schlecht);
    const Lage vorher = lage();
    weiter(f.weg);
    if (f.gut) {
        EXPECT_TRUE(dialog.meldungen.filter("<328>").isEmpty()) << dialog.meldungen.join('|').toStdString();
        EXPECT_TRUE(geschehen(f.weg, vorher));
        angekommen(a.gut);
        // Back on its page the row shows what its slot took.
        if (f.weg == Seitentab && a.soundzeile) {
            h.xts_main.benutzer_waehlt(vorher.seite);
            EXPECT_EQ(feld().text(), a.gut);
        }
        return;
    }
    if (f.weg == Schliessen) {
        // The close asks first (answered No) and ends without taking the value.
        EXPECT_EQ(dialog.meldungen, QStringList{"<273>" + h.zustand.projektdatei + "<274>"});
        EXPECT_TRUE(geschehen(f.weg, vorher));
        EXPECT_EQ(h.soundtabelle[slot].volume, volume);
        EXPECT_EQ(feld().text(), a.schlecht);
        return;
    }
    EXPECT_EQ(dialog.meldungen, QStringList{"<328>" + QString(a.bereich) + "<330>"});
    EXPECT_FALSE(geschehen(f.weg, vorher));
    EXPECT_EQ(lage().seite, vorher.seite);
    EXPECT_EQ(lage().unterseite, vorher.unterseite);
    EXPECT_EQ(lage().erste, vorher.erste);
    EXPECT_TRUE(feld().hat_fokus());
    EXPECT_TRUE(dialog.modal.isEmpty());
    EXPECT_TRUE(h.sichtbar());
    EXPECT_TRUE(QDir(wurzel).isEmpty());
    EXPECT_EQ(oeffnungen, 0);
    // A CV field goes back to its old text; a volume stays as typed and the slot keeps its own.
    if (a.soundzeile) {
        EXPECT_EQ(feld().text(), a.schlecht);
        EXPECT_EQ(h.soundtabelle[slot].volume, volume);
    } else {
        EXPECT_EQ(feld().text(), alt);
    }
}

INSTANTIATE_TEST_SUITE_P(Felder, Uebernahme, testing::ValuesIn(alle_faelle()),
                         [](const testing::TestParamInfo<Fall>& i) {
                             std::string n = std::string(feldarten[i.param.art].name) + "_" +
                                             wegnamen[i.param.weg] + (i.param.gut ? "_in_range" : "_refused");
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The simulation builds its image from the fields: a neutral point typed out of the byte's
// range is the field's own refusal, before any image is built.
TEST_F(Eingaben, SimulationPrueftDenNullpunktVorDemAbbild) {
    auto& cv44 = feld(44);
    for (formular::Steuerelement* e = &cv44; e; e = e->eltern()) e->set_visible(true);
    eingeben(44, "999");
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.mnu_hilfe_soundsimulation.benutzer_klick();
    EXPECT_EQ(meldungen(), QStringList{"<328>0 - 255<330>"});
    EXPECT_TRUE(dienste.dialog.alles_beantwortet()) << "no simulation window";
    EXPECT_EQ(cv44.text(), "127");
}

// The last sequence of each kind is checked like the first: with sequence 8 shown and its
// step count out of range, the close asks whether to save before any range box, and a
// switch of its tabs shows the box and stays on sequence 8.
TEST_F(Eingaben, LetzteSequenzWirdVorSchliessenUndWechselGeprueft) {
    struct Fall {
        const char* name;
        formular::Registerleiste& tabs;
        int feld;
    };
    const Fall faelle[] = {{"output sequence 8", h.xts_a_seq, 350}, {"function sequence 8", h.xts_f_seq, 353}};
    const QString frage = "<273>" + h.zustand.projektdatei + "<274>";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.tabs.benutzer_waehlt(7);
        ASSERT_EQ(f.tabs.aktiver_tab(), 7);
        h.cmb_port.benutzer_fokus_erhalten();
        feld(f.feld).set_text("37");
        h.set_sichtbar(true);
        h.zustand.projekt_geaendert = true;
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Abbrechen);
        EXPECT_FALSE(h.benutzer_schliessen());
        EXPECT_EQ(meldungen().join(" | ").toStdString(), frage.toStdString()) << "the question first";
        EXPECT_TRUE(h.sichtbar());

        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        f.tabs.benutzer_waehlt(2);
        EXPECT_EQ(meldungen().join(" | ").toStdString(), "<328>1 - 36<330>");
        EXPECT_EQ(f.tabs.aktiver_tab(), 7);
        EXPECT_EQ(feld(f.feld).text(), "10");
    }
}

// An open cell list whose choice its cell shows has nothing to take: a page switch or a
// command after a save leaves the project unchanged.
TEST_F(Eingaben, OffeneListeOhneNeueWahlMarkiertNichts) {
    for (int art = 0; art < 3; ++art) {
        SCOPED_TRACE(art);
        liste_oeffnen(art);
        h.zustand.projekt_geaendert = false;
        h.xts_motoren.benutzer_waehlt(1 - h.xts_motoren.aktiver_tab());
        h.mnu_datei_update_automatic.benutzer_klick();
        EXPECT_FALSE(h.zustand.projekt_geaendert);
    }
    // A choice not yet taken is taken and marks.
    waehlen("1,800 ms");
    h.zustand.projekt_geaendert = false;
    h.xts_motoren.benutzer_waehlt(1 - h.xts_motoren.aktiver_tab());
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.s_seq_pos[1][0], "1,800 ms");
}

// A value taken by a command while the field keeps the focus is the one a later refusal
// in that focus goes back to, not the text from before the command.
TEST_F(Eingaben, UebernommenerWertIstDerNeueAlteWert) {
    eingeben(10, "12");
    h.mnu_datei_update_automatic.benutzer_klick();
    EXPECT_TRUE(meldungen().isEmpty());
    feld(10).benutzer_text("0");
    dienste.dialog.antworte_meldung(Antwort::Ok);
    feld(10).benutzer_fokus_verloren();
    EXPECT_EQ(meldungen(), QStringList{"<328>1 - 30<330>"});
    EXPECT_EQ(feld(10).text(), "12");
}

}  // namespace
