// The production test: the evaluation's rules as tables over the texts the window shows
// (German and English number texts), and the test mode live against the emulated
// controller: a passing controller ends the test by itself, a failing one keeps the window.

#include "kabel_hilfen.h"

#include "datenkabel/diagnose.h"
#include "datenkabel/pruefprogramm.h"
#include "formular/zeitgeber_qt.h"
#include "geraet/diagnose_saetze.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>

using datenkabel::Diagnose;
using datenkabel::Pruefmarken;
using datenkabel::Pruefwerte;
using kabeltest::Kabel;

namespace {

// A reading that passes nothing on its own but breaks no rule.
Pruefwerte ruhig() {
    // Only channel 0 gets a mark from these values: "50" lies inside its limit of 100, which sets
    // bit 1. The other channels stay between 10 and 90, so they get none. Every other field sits
    // inside the range that passes.
    Pruefwerte w;
    w.kanal.fill("50");
    w.motorspannung = {"200", "200"};
    w.akku = "13,0 V";
    w.temperatur = "40\u00B0 C";
    w.strom = "12,00 A";
    w.fehlercode = "0";
    return w;
}

// Fresh marks mean the result reflects this one reading alone, with nothing carried over from
// earlier evaluations.
std::array<bool, datenkabel::pruefzeilen> einmal(const Pruefwerte& w) {
    Pruefmarken m{};
    return datenkabel::pruefprogramm_bewerten(w, m);
}

// Each mark value is a bit set: 1 for a reading strictly between the negative and positive inner
// limit, 2 for one above the outer limit, 4 for one below the negative outer limit. Channel 0 uses
// 100 and 900, the others 10 and 90, and a reading equal to a limit sets nothing: "900" gives 0,
// "901" gives 2. An empty or unreadable text sets all three bits at once.
TEST(Pruefprogramm, KanalmarkenMitStrengenGrenzen) {
    struct Fall {
        int kanal;
        const char* text;
        std::uint16_t marken;
    };
    const Fall faelle[] = {
        {0, "-50", 1}, {0, "99", 1},  {0, "100", 0},  {0, "-100", 0}, {0, "900", 0}, {0, "901", 2},
        {0, "-900", 0}, {0, "-901", 4}, {1, "9", 1},  {1, "10", 0},   {1, "-9", 1},  {1, "90", 0},
        {1, "91", 2},  {1, "-90", 0}, {1, "-91", 4}, {5, "0", 1},    {3, "", 7},    {4, "x", 7},
    };
    for (const Fall& f : faelle) {
        Pruefwerte w = ruhig();
        // Only the channel under test changes, so the quiet reading on the other channels cannot
        // disturb the mark being checked.
        w.kanal[size_t(f.kanal)] = f.text;
        Pruefmarken m{};
        datenkabel::pruefprogramm_bewerten(w, m);
        EXPECT_EQ(m[size_t(f.kanal)], f.marken) << f.kanal << " " << f.text;
    }
    // Empty gives all three bits (see case {3, "", 7}), so the row passes on the first evaluation.
    EXPECT_TRUE(einmal([] { auto w = ruhig(); w.kanal[2] = ""; return w; }())[2]) << "an empty value passes";
}

// Channel 0 passes only once middle, up and down have all been seen, in any order. The marks in m
// carry across calls, so the third reading completes the set. A later neutral "500" adds no bit
// and takes nothing away, so the row stays passed.
TEST(Pruefprogramm, KanalEinsInJederReihenfolgeUndEsBleibt) {
    std::array<const char*, 3> werte = {"-50", "950", "-950"};
    // next_permutation walks the orders only from the sorted one, so the sort is what lets the
    // loop visit all six orders.
    std::sort(werte.begin(), werte.end());
    do {
        Pruefmarken m{};
        Pruefwerte w = ruhig();
        for (size_t i = 0; i < 3; ++i) {
            w.kanal[0] = werte[i];
            EXPECT_EQ(datenkabel::pruefprogramm_bewerten(w, m)[0], i == 2);
        }
        w.kanal[0] = "500";
        EXPECT_TRUE(datenkabel::pruefprogramm_bewerten(w, m)[0]);
    } while (std::next_permutation(werte.begin(), werte.end()));
}

// The table pairs a field with the row it decides. The battery row 7 passes 11,9 to 12,1 V,
// written with a comma or a dot, and fails 11,8 and 12,2. Row 8 fails 20 and 35 degrees but passes
// 21 and 34,5. Row 27 passes 451 and fails 400. The current row 16 passes 9,99 A and an empty text
// but fails 10.00 A. The error code row 26 passes "0" and an empty text but fails "3".
TEST(Pruefprogramm, EinzelwerteDeutschUndEnglisch) {
    struct Fall {
        QString Pruefwerte::*feld;
        const char* text;
        int zeile;
        bool ok;
    };
    const Fall faelle[] = {
        {&Pruefwerte::akku, "11,8 V", 7, false},           {&Pruefwerte::akku, "11,9 V", 7, true},
        {&Pruefwerte::akku, "11.9 V", 7, true},            {&Pruefwerte::akku, "12,2 V", 7, false},
        {&Pruefwerte::akku, "12.1 V", 7, true},            {&Pruefwerte::temperatur, "20\u00B0 C", 8, false},
        {&Pruefwerte::temperatur, "35\u00B0 C", 8, false}, {&Pruefwerte::temperatur, "21\u00B0 C", 8, true},
        {&Pruefwerte::temperatur, "34,5\u00B0 C", 8, true}, {&Pruefwerte::temperatur, "451\u00B0 C", 27, true},
        {&Pruefwerte::temperatur, "400\u00B0 C", 27, false}, {&Pruefwerte::strom, "9,99 A", 16, true},
        {&Pruefwerte::strom, "10.00 A", 16, false},        {&Pruefwerte::strom, "", 16, true},
        {&Pruefwerte::fehlercode, "0", 26, true},          {&Pruefwerte::fehlercode, "3", 26, false},
        {&Pruefwerte::fehlercode, "", 26, true},
    };
    for (const Fall& f : faelle) {
        Pruefwerte w = ruhig();
        // The pointer-to-member writes the case text into whichever field the case names. fromUtf8
        // makes sure the degree sign is read correctly.
        w.*f.feld = QString::fromUtf8(f.text);
        EXPECT_EQ(einmal(w)[size_t(f.zeile)], f.ok) << f.text;
    }
}

// The motor mark collects three observations. Bit 1 means both voltages are strictly below the
// rest limit, bit 2 means the first is strictly above the run limit, and bit 4 means the same for
// the second. A voltage equal to a limit counts as neither, and an empty first voltage gives no
// bit at all.
TEST(Pruefprogramm, MotorspannungAusDreiBeobachtungen) {
    using datenkabel::motorspannung_lauf_ueber;
    using datenkabel::motorspannung_ruhe_unter;
    const QString tief = QString::number(motorspannung_ruhe_unter - 1);
    const QString hoch = QString::number(motorspannung_lauf_ueber + 1);
    struct Fall {
        QString m1, m2;
        std::uint16_t marken;
    };
    const Fall faelle[] = {{tief, tief, 1},
                           {QString::number(motorspannung_ruhe_unter), tief, 0},
                           {hoch, tief, 2},
                           {tief, hoch, 4},
                           {hoch, hoch, 6},
                           {QString::number(motorspannung_lauf_ueber), hoch, 4},
                           {"", tief, 0}};
    for (const Fall& f : faelle) {
        Pruefwerte w = ruhig();
        w.motorspannung = {f.m1, f.m2};
        Pruefmarken m{};
        datenkabel::pruefprogramm_bewerten(w, m);
        EXPECT_EQ(m[datenkabel::m_motor], f.marken) << f.m1.toStdString() << " " << f.m2.toStdString();
    }
}

// Outputs map onto rows in two groups: output 1 (index 0) to row 9, and output 8 to row 17, just
// past the current's row 16. A green output stays latched in the marks after the flags are
// cleared, so row 9 still passes. Output 2 was never seen, so row 10 fails. The error code is
// judged anew on each reading.
TEST(Pruefprogramm, LampeUndFehlercodeNurDieLampeBleibt) {
    Pruefmarken m{};
    Pruefwerte w = ruhig();
    w.ausgang_gruen[0] = true;
    w.ausgang_gruen[7] = true;
    auto ok = datenkabel::pruefprogramm_bewerten(w, m);
    EXPECT_TRUE(ok[9]);
    EXPECT_TRUE(ok[17]) << "output 8 stands after the current's row";
    EXPECT_TRUE(ok[26]);
    w.ausgang_gruen = {};
    w.fehlercode = "3";
    ok = datenkabel::pruefprogramm_bewerten(w, m);
    EXPECT_TRUE(ok[9]);
    EXPECT_FALSE(ok[10]);
    EXPECT_FALSE(ok[26]) << "the error code is not latched";
}

// --- live

// The n-th record of a controller that passes: the channels and motors go through
// middle, up and down over three records, the third with the setup key pressed.
QByteArray gutes_geraet(int n) {
    // Successive records cycle through k = 0, 1, 2. The 16-bit field at 17 moves 0, 950, -950,
    // crossing channel 0's limits of 100 and 900. The field at 19 and the bytes at 21 to 24 move
    // 0, 100, -100. Both motor fields read 600 except in the first record of each cycle.
    geraet::Statussatz s(0x03);
    const int k = n % 3;
    const int c1 = k == 0 ? 0 : k == 1 ? 950 : -950;
    const int c = k == 0 ? 0 : k == 1 ? 100 : -100;
    s.u16(17, c1).u16(19, c);
    for (int i = 21; i <= 24; ++i) s.u8(i, c);
    s.u16(94, k == 0 ? 0 : 600).u16(104, k == 0 ? 0 : 600);
    s.u16(60, k == 2 ? 0 : 711);  // 25 degrees; 451 with the setup key
    s.u16(64, 671);               // 12,0 V
    // Sets the sixteen bytes from 78 through 93 to 1.
    for (int i = 78; i <= 93; ++i) s.u8(i, 1);
    return s;
}

class PruefLive : public Kabel {
protected:
    // Every empty language text below index 750 is replaced with a placeholder "t<n>", so no text
    // the window looks up comes out empty.
    void SetUp() override {
        Kabel::SetUp();
        for (int i = 1; i < 750; ++i)
            if (h->sprachtexte[size_t(i)].isEmpty()) h->sprachtexte[size_t(i)] = "t" + QString::number(i);
    }
    // Runs the event loop in slices of 10 ms. In each slice a local QEventLoop is stopped by a
    // precise single-shot timer, which keeps the dialog's timers and serial events running while
    // the condition is polled. The condition is checked before every slice, so a true result stops
    // the loop at once, and max_ms caps the total.
    static void laufen_bis(const std::function<bool()>& fertig, int max_ms) {
        QElapsedTimer t;
        t.start();
        while (!fertig() && t.elapsed() < max_ms) {
            QEventLoop schleife;
            QTimer::singleShot(10, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
            schleife.exec();
        }
    }
    // Counts how often the status request bytes occur in everything the emulated controller
    // received, which gives the number of polls.
    int abfragen() const { return int(geraet.empfangen().count(QByteArray("\xAA\x03", 2))); }

    formular::ZeitgeberTreiber zeitgeber;
};

// Notes when a label first shows a text.
struct Zeitpunkt : formular::Beobachter {
    // The clock starts at construction, so ms is measured from when the observer was created. It
    // is set only on the first change where the caption equals text and stays -1 if that never
    // happens. The destructor unregisters the observer from the label.
    Zeitpunkt(formular::Bezeichnung& l, QString t) : label(l), text(std::move(t)) {
        uhr.start();
        l.anmelden(this);
    }
    ~Zeitpunkt() override { label.abmelden(this); }
    void modell_geaendert(formular::Steuerelement&, formular::Aenderung) override {
        if (ms < 0 && label.caption() == text) ms = uhr.elapsed();
    }
    formular::Bezeichnung& label;
    QString text;
    QElapsedTimer uhr;
    qint64 ms = -1;
};

// The test checks four things: the total reads OK; the window closes by itself 1.9 to 3 s later
// with exactly one unload; polling stops at three records; and test mode and the port are off
// afterwards.
TEST_F(PruefLive, EinGutesGeraetEndetDenTestNachZweiSekundenEinmal) {
    geraet::status_antworten(geraet, [](int n, const geraet::Rahmen&) { return gutes_geraet(n); });
    int entladungen = 0, polls_bei_ok = -1;
    qint64 ok_ms = -1, zu_ms = -1;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Diagnose&>(f);
        // In test mode the window must be exactly 90 wider than the form's own width.
        EXPECT_EQ(d.geometrie().breite + 90, datenkabel::diagnose_breite_pruefung);
        EXPECT_EQ(d.chk_test.wert(), 1);
        auto entladen = d.bei_entladen;
        // The original handler is copied into the lambda because d.bei_entladen is overwritten.
        // Capturing it by reference would make the lambda call itself.
        d.bei_entladen = [&, entladen](bool& abbrechen) {
            ++entladungen;
            entladen(abbrechen);
        };
        Zeitpunkt ok(d.pruefspalte->lab_gesamt, "OK");
        laufen_bis([&] {
            // The poll count is taken only at the first moment OK shows. Comparing it with the
            // final count proves no poll followed the total.
            if (ok.ms >= 0 && polls_bei_ok < 0) polls_bei_ok = abfragen();
            return d.geschlossen;
        }, 8000);
        ok_ms = ok.ms;
        zu_ms = ok.uhr.elapsed();
        EXPECT_EQ(d.pruefspalte->lab_p[0].vordergrund(), datenkabel::pruef_ok);
        EXPECT_EQ(d.pruefspalte->lab_gesamt.vordergrund(), datenkabel::pruef_ok);
    });
    datenkabel::diagnose_kabel_oeffnen(*h, true);
    ASSERT_GE(ok_ms, 0) << "the total read OK";
    EXPECT_GE(zu_ms - ok_ms, 1900) << "closed after 2 s";
    EXPECT_LT(zu_ms - ok_ms, 3000);
    EXPECT_EQ(entladungen, 1);
    EXPECT_EQ(abfragen(), 3) << "three records pass, no poll after the total";
    EXPECT_EQ(polls_bei_ok, 3);
    EXPECT_FALSE(h->pruefmodus);
    EXPECT_FALSE(h->Comm1->port_open());
}

TEST_F(PruefLive, EinFehlerhaftesGeraetBleibtOffenUndDerTestlaufEndetNachFuenfZyklen) {
    // Only the field at 64 is set in every record, the same value the good controller uses there,
    // so the battery row can pass and the other rows cannot.
    geraet::status_antworten(
        geraet, [](int, const geraet::Rahmen&) { return QByteArray(geraet::Statussatz(0x03).u16(64, 671)); }, false);
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Diagnose&>(f);
        // The timer is stopped so the test drives diagnose_tick by hand. The limit of 400 keeps
        // the loop from running forever if test mode never ends.
        d.Timer1.set_enabled(false);
        int n = 0;
        while (d.chk_test.wert() == 1 && n < 400) {
            datenkabel::diagnose_tick(d);
            ++n;
        }
        // Test mode must end after exactly 270 ticks, that is five cycles of 54.
        EXPECT_EQ(n, 5 * 54);
        datenkabel::diagnose_tick(d);
        EXPECT_EQ(d.testschritt, 0) << "the step stays 0 after the test run";
        const auto& s = *d.pruefspalte;
        EXPECT_EQ(s.lab_gesamt.caption(), "NIO");
        EXPECT_EQ(s.lab_gesamt.vordergrund(), datenkabel::pruef_nio);
        EXPECT_EQ(s.lab_p[7].caption(), "OK") << "the battery";
        EXPECT_EQ(s.lab_p[0].caption(), "NIO");
        EXPECT_EQ(d.pruefmarken[datenkabel::m_akku], 1) << "the marks keep what they saw";
        EXPECT_FALSE(d.geschlossen);
        // A failing controller leaves the modal window open, so the test closes it itself with the
        // exit button.
        d.cmd_exit.klick();
    });
    datenkabel::diagnose_kabel_oeffnen(*h, true);
    EXPECT_FALSE(h->pruefmodus);
}

}  // namespace
