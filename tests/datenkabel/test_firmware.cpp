// The firmware update over the cable and the throttle-setup reset against the emulated
// controller, on a clock that jumps over the routine's fixed pauses: the version
// compare, the question, the write and read-back of firmware.tmp, the install command
// only after a matching copy, the faults of each step, the two cable commands that run
// it first, and the reset's three outcomes.

#include "uebertragung_hilfen.h"

#include "datenkabel/firmware.h"
#include "datenkabel/kabelbefehle.h"
#include "geraet/firmware.h"
#include "hilfen/wav.h"
#include "projekt/soundmodul.h"
#include "sound/sd_karte.h"
#include "sprungzeit.h"

using formular::Antwort;
using geraet::Resetantwort;
using geraet::Rueckgelesen;

namespace {

const QByteArray installieren("\xAA\x08\x00\x00", 4);

// An image of the shipped size with its version text at bytes 4..8.
QByteArray bild(const char* version) {
    QByteArray b = kabeltest::zufallsbytes(int(sound::firmware_groesse), 7);
    b.replace(4, 5, QByteArray(version).leftJustified(5, ' ', true));
    return b;
}

// Records whether the data-cable menu (a part of the busy lock) was ever disabled.
struct Sperrbeobachter : formular::Beobachter {
    explicit Sperrbeobachter(formular::Steuerelement& e) : e(e) { e.anmelden(this); }
    ~Sperrbeobachter() override { e.abmelden(this); }
    void modell_geaendert(formular::Steuerelement&, formular::Aenderung) override {
        gesperrt = gesperrt || !e.enabled();
    }
    formular::Steuerelement& e;
    bool gesperrt = false;
};

class Firmware : public kabeltest::Karte {
protected:
    void SetUp() override {
        Karte::SetUp();
        auto p = std::make_unique<kabeltest::ZaehlenderPort>();
        warter.port = p.get();
        h->Comm1 = std::move(p);
        auto& d = formular::dienste();
        d.uhr = &sprunguhr;
        d.warter = &warter;
        fw.version("123a ");  // the standard reply's
        // Gear 1 has its sound, so the configuration image is built without a question.
        ASSERT_TRUE(quellen.isValid());
        const QString wav = quellen.filePath("21.wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(wav, testhilfen::wav_bytes(1, 22050, 16, kabeltest::zufallsbytes(1600, 21))));
        h->soundtabelle[21].filename = wav;
    }
    void TearDown() override {
        // The port goes with the window; the clock must not look at it afterwards.
        warter.port = nullptr;
        Karte::TearDown();
    }
    void programm_bild(const QByteArray& b) {
        ASSERT_TRUE(testhilfen::schreiben(formular::dienste().programmordner + "firmware.bin", b));
    }
    // Opens the link as the commands do, then forgets the bytes of that identify.
    void verbunden() {
        ASSERT_TRUE(datenkabel::rs232_port_open(*h));
        ASSERT_TRUE(geraet.warte_auf_empfang(4, 5000));
        geraet.empfangen_leeren();
    }
    QStringList gesendet() const {
        QStringList n;
        for (const QByteArray& k : karte.koepfe()) n << QString::fromLatin1(k.mid(5).constData());
        return n;
    }
    bool temp_leer() const { return QDir(projekt::temp_pfad()).entryList(QDir::Files).isEmpty(); }

    QTemporaryDir quellen;
    kabeltest::Sprunguhr sprunguhr;
    kabeltest::Sprungwarter warter{sprunguhr, geraet};
    geraet::Firmware fw{geraet, karte};
};

struct Fall {
    const char* name;
    QByteArray kennung;          // the identify reply the routine gets
    std::optional<Antwort> frage;  // the answer to the question; none: no question
    Rueckgelesen rueckgabe;
    int fehler;                  // uebertragung_fehler afterwards
    const char* bericht;         // in the one report box; nullptr: no report
    bool installiert;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Aktualisieren : public Firmware, public ::testing::WithParamInterface<Fall> {};

TEST_P(Aktualisieren, NurEineGleicheKopieWirdInstalliert) {
    const Fall& f = GetParam();
    const QByteArray image = bild("217b ");
    programm_bild(image);
    fw.rueckgabe(f.rueckgabe);
    verbunden();
    geraet.kennung(f.kennung);
    if (f.frage) dienste.dialog.antworte_meldung(*f.frage);
    if (f.bericht) dienste.dialog.antworte_meldung(Antwort::Ok);
    kabeltest::Mitschrift status(h->lab_status);

    datenkabel::firmware_aktualisieren(*h);

    EXPECT_EQ(h->uebertragung_fehler, f.fehler);
    const auto& boxen = dienste.dialog.aufrufe;
    ASSERT_EQ(boxen.size(), size_t(f.frage.has_value()) + size_t(f.bericht != nullptr));
    if (f.frage) {
        EXPECT_EQ(boxen[0].text, "<452> (V1.23a)\r\n\r\n<580>\r\n\r\n<455>\r\n\r\n<456>");
        EXPECT_EQ(boxen[0].symbol, formular::Symbol::Fehler);
        EXPECT_EQ(boxen[0].knoepfe, formular::Knoepfe::OkAbbrechen);
    }
    if (f.bericht) {
        EXPECT_TRUE(boxen.back().text.startsWith("<574>\r\n")) << boxen.back().text.toStdString();
        EXPECT_TRUE(boxen.back().text.contains(f.bericht)) << boxen.back().text.toStdString();
        EXPECT_EQ(h->lab_status.caption(), "");
    }
    const QByteArray e = geraet.empfangen();
    if (f.frage != Antwort::Ok) {
        EXPECT_EQ(e, datenkabel::kennung_rahmen) << "nothing after the identify";
        EXPECT_TRUE(gesendet().isEmpty());
    } else {
        ASSERT_EQ(karte.koepfe().size(), 1u);
        EXPECT_EQ(karte.koepfe()[0], QByteArray("\x67\x00\x07\xA0\x20", 5) + "firmware.tmp" + QByteArray(1, '\0'));
        ASSERT_EQ(karte.datenphasen().size(), 1u);
        EXPECT_EQ(karte.datenphasen()[0].baud, 115200);
        ASSERT_EQ(karte.lesekoepfe().size(), 1u);
        EXPECT_EQ(karte.lesekoepfe()[0].mid(5, 13), "firmware.tmp" + QByteArray(1, '\0'));
        EXPECT_TRUE(status.texte.contains("<581>firmware.bin"));
        EXPECT_TRUE(status.texte.contains("<582>firmware.bin"));
    }
    EXPECT_EQ(e.endsWith(installieren), f.installiert);
    EXPECT_EQ(fw.installationen(), f.installiert ? 1 : 0);
    if (f.installiert) {
        EXPECT_EQ(fw.installiert(), image);
        EXPECT_EQ(status.texte.mid(status.texte.size() - 2), QStringList({"<583>", "<584>"}));
    } else {
        EXPECT_FALSE(status.texte.contains("<584>"));
    }
    EXPECT_TRUE(temp_leer()) << "no temporary file stays";
    EXPECT_TRUE(h->Comm1->port_open());
    EXPECT_EQ(geraet.baudrate(), 115200);
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
    EXPECT_FALSE(h->bar_fortschritt[0].visible());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Aktualisieren,
    ::testing::Values(
        Fall{"GleicheVersion", geraet::kennung_mit_version("217b "), std::nullopt, Rueckgelesen::Treu, 0, nullptr, false},
        Fall{"Abgebrochen", geraet::standard_kennung(), Antwort::Abbrechen, Rueckgelesen::Treu, 0, nullptr, false},
        Fall{"Installiert", geraet::standard_kennung(), Antwort::Ok, Rueckgelesen::Treu, 0, nullptr, true},
        Fall{"KopieKuerzer", geraet::standard_kennung(), Antwort::Ok, Rueckgelesen::Kuerzer, -1,
             "State: 609\r\nError: 609\r\n<744>", false},
        Fall{"KopieGekippt", geraet::standard_kennung(), Antwort::Ok, Rueckgelesen::Gekippt, -1,
             "State: 609\r\nError: 609\r\n<744>", false},
        // Refused before a byte of it is received.
        Fall{"LaengeZuGross", geraet::standard_kennung(), Antwort::Ok, Rueckgelesen::Laenger, -1, "State: 508", false},
        Fall{"RuecklesenStumm", geraet::standard_kennung(), Antwort::Ok, Rueckgelesen::Stumm, -1, "State: 506", false},
        // Too short is a silent controller: said in words, the codes after them.
        Fall{"Kennung15Zeichen", geraet::standard_kennung().left(15), std::nullopt, Rueckgelesen::Treu, -1,
             "<574>\r\n<735>\r\n<247>\r\n<248>\r\n\r\nState: 603\r\nError: 603", false},
        Fall{"KennungOhneCode1", "\x02" + geraet::standard_kennung().mid(1), std::nullopt, Rueckgelesen::Treu, -1,
             "State: 604", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two cable commands offer the update before anything else and stop on a failure;
// without a whole image they go on as before and no image byte leaves.
TEST_F(Firmware, DieKabelbefehleFragenZuerst) {
    struct Befehlsfall {
        const char* name;
        std::optional<QByteArray> image;  // firmware.bin beside the program
        std::optional<Antwort> frage;
        Rueckgelesen rueckgabe;
        bool alles;  // the whole project instead of the configuration
        QStringList dateien;
        int fehler;
    };
    const QStringList konfig{"config.cfg", "a_seq.cfg", "f_seq.cfg"};
    const Befehlsfall faelle[] = {
        {"OhneBild", std::nullopt, std::nullopt, Rueckgelesen::Treu, false, konfig, 0},
        {"BildEinByteZuKurz", bild("217b ").chopped(1), std::nullopt, Rueckgelesen::Treu, false, konfig, 0},
        {"Installiert", bild("217b "), Antwort::Ok, Rueckgelesen::Treu, false, QStringList{"firmware.tmp"} + konfig, 0},
        {"Fehlschlag", bild("217b "), Antwort::Ok, Rueckgelesen::Kuerzer, false, {"firmware.tmp"}, -1},
        {"AllesAbgelehnt", bild("217b "), Antwort::Abbrechen, Rueckgelesen::Treu, true,
         QStringList{"projekt.bak", "021.raw", "sounds.cfg"} + konfig + QStringList{"projekt.bak"}, 0},
    };
    for (const Befehlsfall& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(formular::dienste().programmordner + "firmware.bin");
        if (f.image) programm_bild(*f.image);
        fw.rueckgabe(f.rueckgabe);
        karte.leeren();
        geraet.empfangen_leeren();
        dienste.dialog.aufrufe.clear();
        h->lab_status.set_caption("");
        if (f.frage) dienste.dialog.antworte_meldung(*f.frage);
        if (f.fehler) dienste.dialog.antworte_meldung(Antwort::Ok);

        if (f.alles) datenkabel::daten_uebertragen(*h);
        else datenkabel::konfiguration_uebertragen(*h);

        EXPECT_EQ(h->uebertragung_fehler, f.fehler);
        EXPECT_EQ(gesendet(), f.dateien);
        EXPECT_EQ(dienste.dialog.aufrufe.size(), size_t(f.frage.has_value()) + size_t(f.fehler != 0));
        // The firmware exchange comes right after the open's identify.
        if (f.frage) {
            EXPECT_EQ(geraet.empfangen().left(8), datenkabel::kennung_rahmen + datenkabel::kennung_rahmen);
        }
        EXPECT_FALSE(h->Comm1->port_open());
        EXPECT_TRUE(h->mnu_datenkabel.enabled()) << "unlocked";
        EXPECT_TRUE(temp_leer());
        // After an install the command's own outcome goes below "update finished".
        if (f.frage == Antwort::Ok && !f.fehler) {
            EXPECT_EQ(h->lab_status.caption(), "<584>\r\n<601>");
        }
    }
}

TEST_F(Firmware, KabelGezogenBeimSenden) {
    programm_bild(bild("217b "));
    karte.stoerung({geraet::Stoerstelle::Auflegen, 3, "firmware.tmp"});
    dienste.dialog.antworte_meldung(Antwort::Ok);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    datenkabel::konfiguration_uebertragen(*h);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u) << "the question and one report";
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("<602>\r\n<603>\r\n\r\nState: 408\r\nError: 8020\r\n"))
        << dienste.dialog.aufrufe[1].text.toStdString();
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_FALSE(geraet.empfangen().contains(installieren));
    EXPECT_EQ(gesendet(), QStringList({"firmware.tmp"}));
    EXPECT_TRUE(temp_leer());
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
}

// The reset from its menu item: one write of a zero byte and the frame, the reply's
// first character decides, and the port is closed and the window free on every outcome.
TEST_F(Firmware, GassetupZuruecksetzen) {
    struct Resetfall {
        Resetantwort antwort;
        const char* box;  // nullptr: status line 713
    };
    for (const Resetfall& f : {Resetfall{Resetantwort::Gut, nullptr}, Resetfall{Resetantwort::Falsch, "<265>\r\n\r\n<267>"},
                               Resetfall{Resetantwort::Stumm, "<265>\r\n\r\n<266>"}}) {
        SCOPED_TRACE(f.box ? f.box : "713");
        fw.reset(f.antwort);
        geraet.empfangen_leeren();
        dienste.dialog.aufrufe.clear();
        h->lab_status.set_caption("");
        if (f.box) dienste.dialog.antworte_meldung(Antwort::Ok);
        const std::int64_t start = sprunguhr.ms();
        std::int64_t box_ms = 0;
        dienste.dialog.bei_aufruf = [&](const auto&) { box_ms = sprunguhr.ms() - start; };
        ASSERT_TRUE(h->mnu_datenkabel_reset.enabled());
        h->mnu_datenkabel_reset.benutzer_klick();

        EXPECT_EQ(geraet.empfangen(), datenkabel::kennung_rahmen + QByteArray("\x00\xAA\x11\x00\x00", 5));
        EXPECT_FALSE(h->Comm1->port_open());
        EXPECT_TRUE(h->mnu_datenkabel.enabled());
        EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
        EXPECT_EQ(h->uebertragung_fehler, 0);
        EXPECT_EQ(h->fehler_status, 351) << "the open's";
        if (f.box) {
            ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
            EXPECT_EQ(dienste.dialog.aufrufe[0].text, f.box);
            EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<289>");
            EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler);
            // The open takes 0.8 s; a silent controller is given its whole second on top.
            if (f.antwort == Resetantwort::Stumm) EXPECT_GE(box_ms, 1800);
            else EXPECT_LT(box_ms, 1800);
        } else {
            EXPECT_TRUE(dienste.dialog.aufrufe.empty());
            EXPECT_EQ(h->lab_status.caption(), "<713>");
        }
    }
}

TEST_F(Firmware, ResetOhnePortSendetNichtsUndSperrtNie) {
    h->rs232_port = 0;
    Sperrbeobachter sperre(h->mnu_datenkabel);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h->mnu_datenkabel_reset.benutzer_klick();
    EXPECT_FALSE(sperre.gesperrt);
    EXPECT_TRUE(geraet.empfangen().isEmpty());
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u) << "the open says that no cable was found";
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("<604>"));
    EXPECT_EQ(fw.resets(), 0);
}

}  // namespace
