// The data-cable commands against the emulated controller: the configuration send, the
// whole project with its sounds (what lands on the controller is what the SD write puts
// on a card), the time estimate, and the cable pulled part-way.

#include "uebertragung_hilfen.h"

#include "datenkabel/diagnose.h"
#include "datenkabel/kabelbefehle.h"
#include "editoren/ausgangssequenzen.h"
#include "editoren/funktionssequenzen.h"
#include "geraet/fernbedienung.h"
#include "hilfen/wav.h"
#include "sprungzeit.h"
#include "projekt/soundmodul.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/sounds.h"

#include <QTimer>

#include <functional>
#include <utility>

using datenkabel::daten_uebertragen;
using datenkabel::konfiguration_uebertragen;
using formular::Antwort;
using geraet::Stoerstelle;
using kabeltest::Karte;

namespace {

QByteArray als_bytes(const auto& feld) {
    return QByteArray(reinterpret_cast<const char*>(feld.data()), qsizetype(feld.size()));
}

// The program's port, which runs a test's step once from the first events that the wait
// after the identify frame lets run: the open's 0.2 s for the reply.
class KennungsPort : public plattform::QtSeriellerPort {
public:
    void in_der_kennung(std::function<void()> schritt) { schritt_ = std::move(schritt); }

protected:
    void schreiben(const QByteArray& d) override {
        QtSeriellerPort::schreiben(d);
        if (schritt_ && d == datenkabel::kennung_rahmen) QTimer::singleShot(0, &ziel_, std::exchange(schritt_, {}));
    }

private:
    std::function<void()> schritt_;
    QObject ziel_;
};

class Befehle : public Karte {
protected:
    void SetUp() override {
        Karte::SetUp();
        ASSERT_TRUE(quellen.isValid());
        h->rs232_baudrate = 1500000;
        // Gear 1 has its sound, so the image is built without a question.
        sound(21, 800, 21);
    }
    void sound(int slot, int samples, unsigned saat, int volume = 100) {
        const QString pfad = quellen.filePath(QString::number(slot) + ".wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 16, kabeltest::zufallsbytes(samples * 2, saat))));
        h->soundtabelle[slot].filename = pfad;
        h->soundtabelle[slot].volume = std::int16_t(volume);
    }
    KennungsPort& kennungs_port() {
        auto p = std::make_unique<KennungsPort>();
        KennungsPort& port = *p;
        h->Comm1 = std::move(p);
        return port;
    }
    // The names of the files written in the transfers since the card was last emptied.
    QStringList gesendet() const {
        QStringList n;
        for (const QByteArray& k : karte.koepfe()) n << QString::fromLatin1(k.mid(5).constData());
        return n;
    }
    QTemporaryDir quellen;
};

TEST_F(Befehle, KonfigurationGehtAufDasGeraet) {
    kabeltest::Mitschrift status(h->lab_status);
    konfiguration_uebertragen(*h);
    EXPECT_EQ(h->uebertragung_fehler, 0);
    EXPECT_TRUE(status.texte.contains("<269>")) << "while it runs";
    EXPECT_EQ(h->lab_status.caption(), "<601>") << "once it is done";
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(gesendet(), QStringList({"config.cfg", "a_seq.cfg", "f_seq.cfg"}));
    EXPECT_EQ(karte.datei("config.cfg"), als_bytes(h->konfigurationsabbild));
    EXPECT_EQ(karte.datei("a_seq.cfg"), als_bytes(h->sequenzen.a_seq_daten));
    EXPECT_EQ(karte.datei("f_seq.cfg"), als_bytes(h->sequenzen.f_seq_daten));
    EXPECT_EQ(karte.datei("config.cfg")->size(), 2705);
    EXPECT_EQ(karte.datei("a_seq.cfg")->size(), 8 * 632);
    EXPECT_EQ(karte.datei("f_seq.cfg")->size(), 8 * 112);
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_TRUE(h->cmd_daten_uebertragen[1].enabled());
    EXPECT_FALSE(h->zustand.sounds_geaendert);
    EXPECT_TRUE(QDir(projekt::temp_pfad()).entryList(QDir::Files).isEmpty()) << "no temporary file stays";

    // The menu item runs the same command.
    karte.protokoll_leeren();
    h->mnu_datei_config_rs232.benutzer_klick();
    EXPECT_EQ(gesendet(), QStringList({"config.cfg", "a_seq.cfg", "f_seq.cfg"}));
    EXPECT_EQ(h->lab_status.caption(), "<601>");
}

TEST_F(Befehle, KonfigurationVerweigertNachGeaendertemSound) {
    h->zustand.sounds_geaendert = true;
    dienste.dialog.antworte_meldung(Antwort::Ok);
    konfiguration_uebertragen(*h);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<243>\r\n\r\n<245>");
    EXPECT_TRUE(gesendet().isEmpty());
    EXPECT_FALSE(h->Comm1->port_open());
}

// What is still open on the window goes over the cable as checked: a value typed and not
// yet left, the loop lowered with steps typed in another field, and the choices of the
// open cell lists.
TEST_F(Befehle, OffeneEingabenGehenGeprueftUeberDasKabel) {
    auto& k = h->konfig;
    auto& s = h->sequenzelemente;
    for (formular::Steuerelement* e0 : std::initializer_list<formular::Steuerelement*>{
             &k.txt_cv[10], &k.txt_cv[350], &s.tab_seq, &s.tab_f_seq, &s.tab_servo_seq[0]})
        for (formular::Steuerelement* e = e0; e; e = e->eltern()) e->set_visible(true);
    // Step 1's duration in both sequence grids and servo 1's step 1 position: the list over
    // the cell, and a choice in it; the servo list, open last, takes it only when left.
    const auto waehlen = [](formular::Gitter& g, int spalte, formular::Liste& l, int wahl) {
        for (int r : {3, 2}) g.benutzer_maus_runter({1, 0, 0, 0}, r, spalte);  // step 1's cell entered anew
        ASSERT_TRUE(l.visible());
        l.benutzer_waehlt(wahl);
    };
    const std::pair<const char*, std::function<void()>> befehle[] = {
        {"F5", [&] { h->mnu_datei_config_rs232.benutzer_klick(); }},
        {"Transfer project", [&] { h->cmd_daten_uebertragen[1].benutzer_klick(); }},
    };
    for (const auto& [name, ausloesen] : befehle) {
        SCOPED_TRACE(name);
        karte.protokoll_leeren();
        const int wahl = name[0] == 'F' ? 20 : 30;
        waehlen(s.tab_seq, 1, s.cmb_seq, wahl);
        waehlen(s.tab_f_seq, 3, s.cmb_f_seq, wahl);
        waehlen(s.tab_servo_seq[0], 1, s.cmb_servo_seq[0], wahl);
        const double position = projekt::zahl_aus_text(s.cmb_servo_seq[0].text());
        k.txt_cv[350].benutzer_fokus_erhalten();
        k.txt_cv[350].benutzer_text("7");
        k.txt_cv[10].benutzer_fokus_erhalten();
        k.txt_cv[10].benutzer_text("12");
        ausloesen();
        ASSERT_EQ(h->uebertragung_fehler, 0);
        const auto bild = karte.datei("config.cfg");
        ASSERT_TRUE(bild && bild->size() > 10);
        EXPECT_EQ(int((*bild)[10]), 12);
        EXPECT_EQ(std::uint8_t((*bild)[410]) * 256 + std::uint8_t((*bild)[411]), qRound(position * 750));
        const QByteArray a = karte.datei("a_seq.cfg").value_or(QByteArray());
        const QByteArray f = karte.datei("f_seq.cfg").value_or(QByteArray());
        ASSERT_GT(a.size(), projekt::a_seq_feld::dauer);
        ASSERT_GT(f.size(), projekt::f_seq_feld::dauer(1));
        EXPECT_EQ(a.left(3), QByteArray("\x07\x01\x07"));
        EXPECT_EQ(int(a[projekt::a_seq_feld::dauer]), wahl + 1);
        EXPECT_EQ(int(f[projekt::f_seq_feld::dauer(1)]), wahl + 1);
        k.txt_cv[10].benutzer_fokus_verloren();
        k.txt_cv[350].set_text("10");
        k.txt_cv[352].set_text("10");
    }
}

// A loop end that no check has seen goes over the cable checked, in both kinds of
// sequence: beyond the steps lowered to them, before the start raised to it.
TEST_F(Befehle, SchleifenendeGehtGeprueftUeberDasKabel) {
    auto& k = h->konfig;
    h->sequenzelemente.opt_f_sequenz[2].set_wert(true);  // the function sequence runs as a loop
    const std::pair<const char*, std::function<void()>> befehle[] = {
        {"F5", [&] { h->mnu_datei_config_rs232.benutzer_klick(); }},
        {"Transfer project", [&] { h->cmd_daten_uebertragen[1].benutzer_klick(); }},
    };
    const std::pair<const char*, QByteArray> enden[] = {{"20", "0a030a"}, {"2", "0a0303"}};
    for (const auto& [name, ausloesen] : befehle)
        for (const auto& [ende, kopf] : enden) {
            SCOPED_TRACE(std::string(name) + ", loop end " + ende);
            karte.protokoll_leeren();
            // Both sequences: 10 steps, the loop 3..8.
            for (int erstes : {350, 353})
                for (int i = 0; i < 3; ++i) k.txt_cv[erstes + i].set_text(QString::number(i == 0 ? 10 : i == 1 ? 3 : 8));
            editoren::ausgaenge::a_seq_uebernehmen(*h);
            editoren::funktionssequenzen::f_seq_uebernehmen(*h);
            for (int n : {352, 355}) k.txt_cv[n].set_text(ende);
            ausloesen();
            ASSERT_EQ(h->uebertragung_fehler, 0);
            for (const char* datei : {"a_seq.cfg", "f_seq.cfg"})
                EXPECT_EQ(karte.datei(datei).value_or(QByteArray()).left(3).toHex(), kopf) << datei;
        }
}

// One failed send does not stop the other two, and the command reports the failure.
TEST_F(Befehle, KonfigurationMeldetJedenFehlschlag) {
    for (const char* name : {"config.cfg", "a_seq.cfg"}) {
        SCOPED_TRACE(name);
        karte.protokoll_leeren();
        dienste.dialog.aufrufe.clear();
        karte.stoerung({Stoerstelle::BlockStumm, 0, name});
        dienste.dialog.antworte_meldung(Antwort::Ok);
        konfiguration_uebertragen(*h);
        EXPECT_EQ(h->uebertragung_fehler, -1);
        EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(gesendet(), QStringList({"config.cfg", "a_seq.cfg", "f_seq.cfg"}));
        EXPECT_TRUE(karte.datei("f_seq.cfg").has_value());
        EXPECT_EQ(h->lab_status.caption(), "") << "no word of a transfer still running";
    }
}

// The project over the cable lands as the SD write puts it on a card; a second run
// converts and sends no sound.
TEST_F(Befehle, ProjektUeberDasKabelWieAufDieKarte) {
    sound(1, 3000, 1);
    sound(2, 1500, 2, 150);
    sound(40, 100, 3);
    h->zustand.sounds_geaendert = true;

    h->cmd_daten_uebertragen[1].benutzer_klick();
    ASSERT_EQ(h->uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << "a controller without sounds.cfg is no fault";
    // The project copy behind the configuration, at the sounds' rate; before the first
    // sound one the import refuses takes the place of the controller's.
    ASSERT_EQ(gesendet(), QStringList({"projekt.bak", "001.raw", "002.raw", "021.raw", "040.raw", "sounds.cfg",
                                       "config.cfg", "a_seq.cfg", "f_seq.cfg", "projekt.bak"}));
    EXPECT_EQ(karte.koepfe().back().at(0), char(7)) << "divisor of 1500000 baud";
    ASSERT_TRUE(karte.datei("projekt.bak").has_value());
    EXPECT_TRUE(karte.datei("projekt.bak")->contains("FILENAME=1.wav\r\n")) << "the sounds by their bare names";
    EXPECT_FALSE(h->zustand.sounds_geaendert);
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(h->lab_status.caption(), "<286>\r\n<601>") << "what was done, nothing still running";

    // The same project onto a card.
    QTemporaryDir sd;
    ASSERT_TRUE(sd.isValid());
    h->sd_laufwerk = sd.path();
    h->sd_karte_vorhanden = true;
    sound::sd_konfiguration_schreiben(*h);
    sound::sounds_uebertragen(*h, 0);
    ASSERT_EQ(h->uebertragung_fehler, 0);
    ASSERT_TRUE(sound::sd_projekt_sichern(*h));
    for (const QString& name : gesendet()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray auf_karte = kabeltest::lesen(QDir(sd.path()).filePath(name));
        EXPECT_FALSE(auf_karte.isEmpty());
        EXPECT_EQ(karte.datei(name), auf_karte);
    }

    // Nothing changed: only the signatures and the configuration go again, no estimate.
    karte.protokoll_leeren();
    h->lab_status.set_caption("");
    kabeltest::Mitschrift status(h->lab_status);
    daten_uebertragen(*h);
    ASSERT_EQ(h->uebertragung_fehler, 0);
    EXPECT_EQ(gesendet(),
              QStringList({"projekt.bak", "sounds.cfg", "config.cfg", "a_seq.cfg", "f_seq.cfg", "projekt.bak"}));
    EXPECT_FALSE(status.texte.join("|").contains("<588>"));

    // One sound louder: the estimate, and that sound alone.
    karte.protokoll_leeren();
    h->soundtabelle[2].volume = 50;
    status.texte.clear();
    daten_uebertragen(*h);
    ASSERT_EQ(h->uebertragung_fehler, 0);
    EXPECT_EQ(gesendet(),
              QStringList({"projekt.bak", "sounds.cfg", "002.raw", "sounds.cfg", "config.cfg", "a_seq.cfg", "f_seq.cfg",
                           "projekt.bak"}));
    EXPECT_TRUE(status.texte.join("|").contains("<588>0:00<589>"));
    EXPECT_FALSE(h->bar_fortschritt[1].visible());
}

TEST_F(Befehle, KabelGezogenWaehrendEinesSounds) {
    sound(1, 5000, 1);
    sound(2, 5000, 2);
    karte.stoerung({Stoerstelle::Auflegen, 1, "001.raw"});
    dienste.dialog.antworte_meldung(Antwort::Ok);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    daten_uebertragen(*h);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u) << "one report, and what the card holds now";
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("<602>\r\n<603>\r\n"));
    EXPECT_EQ(dienste.dialog.aufrufe[1].text, "<284>");
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_TRUE(h->cmd_daten_uebertragen[1].enabled()) << "the window is unlocked";
    EXPECT_FALSE(karte.datei("config.cfg").has_value());
}

// The controller's card never pairs its sounds with the project copy of another transfer:
// before the first file changes the copy there is replaced by one the import refuses, and
// the project's own follows only once everything before it went. A transfer that stops in
// between says so in a box, and the import refuses that card; one that stops before the
// first change leaves the old copy with the files it belongs to.
TEST_F(Befehle, ProjektkopieNurMitDenDateienIhresLaufs) {
    struct Fall {
        const char* name;
        geraet::Stoerung stoerung;
        bool ohne_kopie;  // the card holds no usable project copy afterwards
    } faelle[] = {
        {"config.cfg not taken", {Stoerstelle::BlockStumm, 0, "config.cfg"}, true},
        {"the project copy breaks off", {Stoerstelle::BlockStumm, 1, "projekt.bak"}, true},
        {"the old copy cannot be replaced", {Stoerstelle::BlockStumm, 0, "projekt.bak"}, false},
        // Last: the emulator stays hung up.
        {"cable pulled during a sound", {Stoerstelle::Auflegen, 1, "001.raw"}, true},
    };
    QTemporaryDir sd;
    ASSERT_TRUE(sd.isValid());
    // The pauses and the time-outs of a silent controller cost nothing.
    auto port = std::make_unique<kabeltest::ZaehlenderPort>();
    kabeltest::Sprunguhr uhr;
    kabeltest::Sprungwarter warter{uhr, geraet};
    warter.port = port.get();
    h->Comm1 = std::move(port);
    auto& d = formular::dienste();
    struct Zurueck {
        formular::Dienste& d;
        kabeltest::Sprungwarter& warter;
        formular::Uhr* uhr = d.uhr;
        formular::Warter* w = d.warter;
        ~Zurueck() {
            warter.port = nullptr;
            d.uhr = uhr;
            d.warter = w;
        }
    } zurueck{d, warter};
    d.uhr = &uhr;
    d.warter = &warter;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Project A on the controller.
        karte.leeren();
        for (int s : {1, 3}) h->soundtabelle[s].filename.clear();
        sound(1, 5000, 1);
        daten_uebertragen(*h);
        ASSERT_EQ(h->uebertragung_fehler, 0);
        const auto alt_bak = karte.datei("projekt.bak"), alt_roh = karte.datei("001.raw");
        ASSERT_TRUE(alt_bak && alt_bak->contains("FILENAME=1.wav\r\n"));

        // Project B: slot 1 another sound, slot 3 new.
        sound(1, 6000, 7);
        sound(3, 800, 8);
        dienste.dialog.aufrufe.clear();
        karte.stoerung(f.stoerung);
        for (int i = 0; i < (f.ohne_kopie ? 2 : 1); ++i) dienste.dialog.antworte_meldung(Antwort::Ok);
        daten_uebertragen(*h);
        karte.stoerung({});
        EXPECT_EQ(h->uebertragung_fehler, -1);
        const QStringList boxen = berichte();
        EXPECT_EQ(boxen.size(), f.ohne_kopie ? 2 : 1) << boxen.join("\n---\n").toStdString();
        ASSERT_FALSE(boxen.isEmpty());
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler) << "the transfer report first";
        if (f.ohne_kopie) {
            EXPECT_FALSE(karte.datei("projekt.bak").value_or("").contains("VERSION=QTX-4-M"))
                << "a project's copy beside files of another transfer";
            EXPECT_EQ(boxen.value(1), "<284>");
        } else {
            EXPECT_EQ(karte.datei("projekt.bak"), alt_bak);
            EXPECT_EQ(karte.datei("001.raw"), alt_roh) << "nothing changed beside the old copy";
        }

        // The controller's card in the PC: the import takes only a copy of its files.
        QDir(sd.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sd.path()));
        for (const QString& name : karte.namen())
            ASSERT_TRUE(testhilfen::schreiben(QDir(sd.path()).filePath(name), *karte.datei(name)));
        h->sd_laufwerk = sd.path();
        h->sd_karte_vorhanden = true;
        h->zustand.projekt_geaendert = false;
        dienste.dialog.aufrufe.clear();
        if (f.ohne_kopie) {
            dienste.dialog.antworte_meldung(Antwort::Ok);
            h->mnu_datei_import_from_sd.benutzer_klick();
            EXPECT_EQ(berichte(), QStringList{"<704>!"}) << "the import refuses the card, asks nothing";
        }
    }
}

// More than five minutes: the user is asked first; the totals feed the overall bar.
TEST_F(Befehle, LangeUebertragungFragtVorher) {
    h->rs232_baudrate = 115200;
    h->lab_status.set_caption("<581>");
    datenkabel::Kabelweg kabel(*h);
    for (Antwort a : {Antwort::Nein, Antwort::Ja}) {
        dienste.dialog.antworte_meldung(a);
        EXPECT_EQ(kabel.zeit_bestaetigen(3000000), a == Antwort::Ja);
    }
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<590>\r\n9:39<589>\r\n\r\n<591>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].knoepfe, formular::Knoepfe::JaNein);
    EXPECT_TRUE(h->lab_status.caption().startsWith("<581>\r\n<588>9:39<589>"));
    EXPECT_EQ(h->uebertragung_bytes_gesamt, 6000000);
    EXPECT_EQ(h->uebertragung_bytes_offen, 6000000);
}

// No port chosen and none found: every cable command says so in the status line and a
// box, sends nothing, shows no window and leaves the window unlocked.
TEST_F(Befehle, OhneKabelSagtJederBefehlDass) {
    h->rs232_port = 0;
    h->rs232_geraet.clear();
    struct Befehl {
        const char* name;
        formular::Steuerelement* element;
    };
    for (const Befehl& b : {Befehl{"F5", &h->mnu_datei_config_rs232}, Befehl{"whole project", &h->cmd_daten_uebertragen[1]},
                            Befehl{"diagnosis", &h->mnu_hilfe_diagnose}, Befehl{"diagnosis button", &h->cmd_m_lnk_3[1]},
                            Befehl{"remote functions", &h->mnu_hilfe_rs232_function},
                            Befehl{"throttle reset", &h->mnu_datenkabel_reset}}) {
        SCOPED_TRACE(b.name);
        dienste.dialog.aufrufe.clear();
        h->lab_status.set_caption("");
        dienste.dialog.antworte_meldung(Antwort::Ok);
        if (auto* m = dynamic_cast<formular::Menueeintrag*>(b.element)) m->benutzer_klick();
        else dynamic_cast<formular::Schaltflaeche*>(b.element)->benutzer_klick();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<604>\r\n\r\n<733>\r\n\r\n<734>");
        EXPECT_EQ(h->lab_status.caption(), "<604>\r\n<733>");
        EXPECT_EQ(h->uebertragung_fehler, -1);
        EXPECT_TRUE(geraet.empfangen().isEmpty());
        EXPECT_TRUE(h->mnu_datenkabel.enabled());
        EXPECT_FALSE(h->kabel_belegt);
    }
}

// The close box is let through by the waits of a running command: the program must not
// end in the middle of it (its waits cut short, the controller half written, a window
// opened on a closed one). The exit comes once the command is done and the port closed.
TEST_F(Befehle, SchliessenWaehrendEinesKabelbefehlsWartetAufSeinEnde) {
    struct Fall {
        const char* name;
        formular::Menueeintrag* befehl;
        QStringList dateien;
        const char* fenster;  // the command's window, closed by the user
    };
    const Fall faelle[] = {
        {"F5 (busy lock)", &h->mnu_datei_config_rs232, {"config.cfg", "a_seq.cfg", "f_seq.cfg"}, nullptr},
        {"F6 (the link held before its window shows)", &h->mnu_hilfe_diagnose, {}, "frm_diagnose"},
    };
    KennungsPort& port = kennungs_port();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        karte.protokoll_leeren();
        geraet.empfangen_leeren();
        dienste.dialog.aufrufe.clear();
        h->set_sichtbar(true);
        bool abgelehnt = false, noch_da = false, versucht = false, fenster_gezeigt = false;
        port.in_der_kennung([&] {
            versucht = true;
            abgelehnt = !h->benutzer_schliessen();
            noch_da = h->sichtbar();
        });
        if (f.fenster) {
            dienste.dialog.erwarte_modal([&](formular::Formular& fenster) {
                EXPECT_EQ(fenster.name(), f.fenster);
                fenster_gezeigt = true;
                EXPECT_TRUE(h->sichtbar()) << "the main window stays while the command's window is open";
                fenster.benutzer_schliessen();
            });
        }
        f.befehl->benutzer_klick();
        port.in_der_kennung({});

        ASSERT_TRUE(versucht);
        EXPECT_TRUE(abgelehnt);
        EXPECT_TRUE(noch_da);
        EXPECT_EQ(fenster_gezeigt, f.fenster != nullptr);
        EXPECT_EQ(h->uebertragung_fehler, 0);
        EXPECT_EQ(gesendet(), f.dateien);
        EXPECT_TRUE(dienste.dialog.alles_beantwortet());
        EXPECT_FALSE(h->Comm1->port_open());
        EXPECT_FALSE(h->sichtbar()) << "closed once the command was done";
        EXPECT_FALSE(h->schliessen_angefragt);
    }
}

// One command at a time holds the link: a second one started from the events the first
// one's identify wait lets run (a double click, another menu item) sends nothing, shows
// nothing, and the first one ends as if alone, with no late "no answer".
TEST_F(Befehle, EinZweiterKabelbefehlWaehrendDerKennungTutNichts) {
    KennungsPort& port = kennungs_port();
    geraet::Fernbedienung fern(geraet);
    const QByteArray fern_an("\xAA\x04\x01\x00", 4), fern_aus("\xAA\x04\x00\x00", 4);
    auto taste = [&](int code) { h->taste_runter(code, 0); };
    const std::function<void()> f6 = [&] { h->mnu_hilfe_diagnose.benutzer_klick(); };
    const std::function<void()> fern_fenster = [&] { h->mnu_hilfe_rs232_function.benutzer_klick(); };
    struct Fall {
        const char* name;
        std::function<void()> erster, zweiter;
        const char* fenster;
        QByteArray frames;  // what the controller receives in all
    };
    const QByteArray k = datenkabel::kennung_rahmen;
    const Fall faelle[] = {
        {"F6 twice", f6, f6, "frm_diagnose", k},
        {"F6, then the diagnosis button", f6, [&] { h->cmd_m_lnk_3[1].benutzer_klick(); }, "frm_diagnose", k},
        {"F6, then F12", f6, [&] { taste(formular::taste::f1 + 11); }, "frm_diagnose", k},
        {"F6, then F5", f6, [&] { h->mnu_datei_config_rs232.benutzer_klick(); }, "frm_diagnose", k},
        {"F6, then the whole project", f6, [&] { h->cmd_daten_uebertragen[1].benutzer_klick(); }, "frm_diagnose", k},
        {"F6, then the remote functions", f6, fern_fenster, "frm_diagnose", k},
        {"F6, then the throttle reset", f6, [&] { h->mnu_datenkabel_reset.benutzer_klick(); }, "frm_diagnose", k},
        {"F6, then the partner test", f6, [&] { h->mnu_hilfe_brenvik.benutzer_klick(); }, "frm_diagnose", k},
        {"F6, then the card's diagnosis", f6, [&] { h->mnu_hilfe_diagnose_sd.benutzer_klick(); }, "frm_diagnose", k},
        {"remote functions twice", fern_fenster, fern_fenster, "frm_rs232_function", k + fern_an + fern_aus},
        {"remote functions, then F6", fern_fenster, f6, "frm_rs232_function", k + fern_an + fern_aus},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        geraet.empfangen_leeren();
        dienste.dialog.aufrufe.clear();
        h->lab_status.set_caption("");
        // The identify frame is out: the open waits its 0.2 s for the reply now.
        bool zweiter = false;
        port.in_der_kennung([&] {
            zweiter = true;
            EXPECT_TRUE(h->lab_status.caption().isEmpty()) << "no greeting yet";
            f.zweiter();
        });
        dienste.dialog.erwarte_modal([&](formular::Formular& fenster) {
            EXPECT_EQ(fenster.name(), f.fenster);
            EXPECT_FALSE(h->pruefmodus);
            fenster.benutzer_schliessen();
        });
        f.erster();
        port.in_der_kennung({});

        EXPECT_TRUE(zweiter);
        EXPECT_TRUE(dienste.dialog.alles_beantwortet());
        EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u) << "the window, no box";
        ASSERT_TRUE(geraet.warte_auf_empfang(int(f.frames.size()), 5000));
        projekt::warten(0.3);
        EXPECT_EQ(geraet.empfangen(), f.frames);
        EXPECT_FALSE(h->lab_status.caption().contains("<246>"));
        EXPECT_FALSE(h->Comm1->port_open());
        EXPECT_FALSE(h->kabel_belegt);
        EXPECT_FALSE(h->pruefmodus);
    }
}

TEST(Zeitschaetzung, MinutenUndText) {
    struct Fall {
        std::int64_t samples;
        int baud;
        double minuten;
        const char* text;
    };
    for (const Fall& f : {Fall{1000000, 1500000, 0.45333, "0:27"}, Fall{3000000, 115200, 9.6560, "9:39"},
                          Fall{1000000, 1000000, 2.26667, "2:16"}, Fall{0, 900000, 0, "0:00"}}) {
        EXPECT_NEAR(datenkabel::geschaetzte_minuten(f.samples, f.baud), f.minuten, 1e-4) << f.samples;
        EXPECT_EQ(datenkabel::minuten_text(datenkabel::geschaetzte_minuten(f.samples, f.baud)), f.text);
    }
    EXPECT_EQ(datenkabel::minuten_text(4.9999), "5:00");
}

}  // namespace
