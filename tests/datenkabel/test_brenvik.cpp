// The partner firm's test window against an emulated device on a pty as port 6, in real
// time: the frames with their times, the queue, the picker's dialog offering 0..127 only,
// closing, and a port that cannot be opened.

#include "kabel_hilfen.h"

#include "datenkabel/brenvik.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "formular/zeitgeber_qt.h"
#include "geraet/mitschrift.h"
#include "projekt/einstellungen.h"

#include <QEventLoop>
#include <QTimer>

using datenkabel::Brenvik;
using kabeltest::Kabel;

namespace {

// Every frame the tests expect is 0x01 then two bytes; rahmen(0x02, 0x7F) is 01 02 7F.
QByteArray rahmen(int a, int b) { return QByteArray(1, char(0x01)) + char(a) + char(b); }

class BrenvikTest : public Kabel {
protected:
    void SetUp() override {
        Kabel::SetUp();
        // Text 136 is "none", and every text from 1 to 749 still empty becomes "t" plus its
        // number; the fixture's own texts stay.
        h->sprachtexte[136] = "none";
        for (int i = 1; i < 750; ++i)
            if (h->sprachtexte[size_t(i)].isEmpty()) h->sprachtexte[size_t(i)] = "t" + QString::number(i);
    }
    void geraet6_einstellen() {
        // DEVICE6 names geraet6, the device the window opens as port 6.
        ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"DEVICE6", geraet6.pfad()}}));
    }
    static void laufen(int ms) {
        QEventLoop schleife;
        // Precise: a coarse timer may end a long run up to 5 % early.
        QTimer::singleShot(ms, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
        schleife.exec();
    }
    int meldungen() const {
        int n = 0;
        for (const auto& a : dienste.dialog.aufrufe) n += a.art == testhilfen::SkriptDialog::Art::Meldung;
        return n;
    }

    // A second emulator for port 6, apart from the fixture's port-1 geraet; the closing test
    // checks that port 1 saw nothing.
    geraet::Steuergeraet geraet6;
    formular::ZeitgeberTreiber zeitgeber;
};

TEST_F(BrenvikTest, RahmenImTaktUndAufEreignisseNurDerLetzteJeTick) {
    geraet6_einstellen();
    h->Comm1->set_settings("9600,N,8,1");
    geraet::Mitschrift log(geraet6);
    // Times from the log's own clock: the start of the idle phase, the start of the events, and
    // the speed change.
    double beginn = 0, ereignisse = 0, schnell = 0;
    QString port;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& b = dynamic_cast<Brenvik&>(f);
        port = b.lab_port.caption();
        EXPECT_EQ(b.uctr_funktion[0].funktion_nr(), 66);
        EXPECT_EQ(b.uctr_funktion[0].funktion(), editoren::funktionen::funktion_2_cmb(*h, 66));
        // The window opens port 6 with the line settings Comm1 holds, here 9600, not the cable's
        // usual rate.
        EXPECT_EQ(geraet6.baudrate(), 9600) << "the line settings as they stand";
        beginn = log.jetzt();
        laufen(3000);
        ereignisse = log.jetzt();
        b.cmd_function[1].klick();
        laufen(250);
        b.cmd_rs232.benutzer_maus_runter({});
        laufen(250);
        b.cmd_rs232.benutzer_maus_hoch({});
        laufen(250);
        b.sli_volume.benutzer_scrollt(8);
        laufen(250);
        b.sli_volume.benutzer_scrollt(80);
        laufen(250);
        // Two events within one tick: only the later goes out.
        b.cmd_function[1].klick();
        b.cmd_function[0].klick();
        laufen(250);
        // A device that talks back changes nothing.
        geraet6.senden(QByteArray("\x01\x01\xC2 back talk", 13));
        laufen(250);
        b.sli_speed.benutzer_scrollt(200);
        schnell = log.jetzt();
        laufen(350);
        EXPECT_TRUE(b.benutzer_schliessen());
    });
    datenkabel::brenvik_oeffnen(*h);
    EXPECT_EQ(port, "Port 6: " + geraet6.pfad());
    EXPECT_EQ(meldungen(), 0);

    const auto alle = log.rahmen(3);
    // Idle, the window repeats the speed frame 01 02 7F about ten times a second; each of the
    // first three seconds must hold 10 ± 2 of them.
    for (int s = 0; s < 3; ++s) {
        int n = 0;
        for (const auto& r : alle)
            if (r.ms >= beginn + 1000 * s && r.ms < beginn + 1000 * (s + 1)) {
                ++n;
                EXPECT_EQ(r.daten, rahmen(0x02, 0x7F));
            }
        EXPECT_NEAR(n, 10, 2) << "second " << s;
    }
    QList<QByteArray> andere;
    int speed_danach = 0, c8 = 0;
    // After the events begin, speed frames are only counted, and all others are collected in
    // order. A speed frame more than 120 ms after the change must carry 200, and one before the
    // change must still carry 0x7F; frames within the 120 ms may be either.
    for (const auto& r : alle) {
        if (r.ms < ereignisse) continue;
        if (r.daten[1] != 0x02) {
            andere << r.daten;
        } else {
            ++speed_danach;
            if (r.ms > schnell + 120) {
                EXPECT_EQ(r.daten, rahmen(0x02, 200));
                ++c8;
            } else if (r.ms < schnell) {
                EXPECT_EQ(r.daten, rahmen(0x02, 0x7F));
            }
        }
    }
    // In order: function [1] gives C2, the RS232 button down C2 and up 42, then the two volume
    // frames, then 42 alone from the two clicks in one tick. The device's talk-back adds nothing.
    EXPECT_EQ(andere, QList<QByteArray>({rahmen(0x01, 0xC2), rahmen(0x01, 0xC2), rahmen(0x01, 0x42), rahmen(0x03, 0x50),
                                         rahmen(0x03, 0x08), rahmen(0x01, 0x42)}));
    EXPECT_GE(speed_danach, 10) << "speed frames go on between the events";
    // At least two frames carrying 200 in the 350 ms after the change.
    EXPECT_GE(c8, 2);
}

TEST_F(BrenvikTest, NachDemSchliessenIstDerPortZuUndDieNaechsteKabelaktionIdentifiziert) {
    geraet6_einstellen();
    h->Comm1->set_settings("9600,N,8,1");
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        laufen(250);
        EXPECT_TRUE(f.benutzer_schliessen());
    });
    datenkabel::brenvik_oeffnen(*h);
    // On closing, the port is shut and reset to 115200,N,8,1 although it was opened at 9600.
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(h->Comm1->settings(), "115200,N,8,1");
    EXPECT_TRUE(geraet.empfangen().isEmpty()) << "nothing went out on the cable";

    // The next cable action on port 1 starts by sending kennung_rahmen at 115200.
    EXPECT_TRUE(datenkabel::rs232_port_open(*h));
    EXPECT_EQ(geraet.empfangen(), datenkabel::kennung_rahmen);
    EXPECT_EQ(geraet.baudrate(), 115200);
}

// No DEVICE6 is set, so the label shows "-" (text 579); the first tick reports 264 once, and the
// window is hidden within 600 ms.
TEST_F(BrenvikTest, OhnePort6MeldetDerErsteTickEinmalUndDasFensterSchliesst) {
    bool zu = false;
    QString port;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        port = dynamic_cast<Brenvik&>(f).lab_port.caption();
        laufen(600);
        zu = !f.sichtbar();
    });
    // The queued answer is there for the one message.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    datenkabel::brenvik_oeffnen(*h);
    EXPECT_EQ(port, "Port 6: -");
    EXPECT_TRUE(zu);
    ASSERT_EQ(meldungen(), 1);
    EXPECT_EQ(dienste.dialog.aufrufe.back().text, "Cannot open the port.");
    EXPECT_EQ(dienste.dialog.aufrufe.back().titel, "Data cable");
    EXPECT_EQ(h->Comm1->settings(), "115200,N,8,1");
}

TEST_F(BrenvikTest, DerDialogBietetNur0Bis127UndDanachWiederAlles) {
    using editoren::funktionen::Funktionsauswahl;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& b = dynamic_cast<Brenvik&>(f);
        // Opens the picker (second handler), which picks 100; the control then holds 100 and its
        // text.
        b.uctr_funktion[0].benutzer_klick();
        EXPECT_EQ(b.uctr_funktion[0].funktion_nr(), 100);
        EXPECT_EQ(b.uctr_funktion[0].funktion(), editoren::funktionen::funktion_2_cmb(*h, 100));
        b.cmd_function[1].klick();
        // With the window's [1] button, 100 + 0x80.
        EXPECT_EQ(b.wartender_rahmen, rahmen(0x01, 100 + 0x80));
        // A number that does not fit reaches the window all the same: no function frame.
        b.rahmen_wartet = false;
        // Set straight on the control, bypassing the picker: 130 produces no function frame from
        // either button or from the RS232 button.
        b.uctr_funktion[0].set_funktion_nr(130);
        b.cmd_function[0].klick();
        b.cmd_rs232.benutzer_maus_runter({});
        EXPECT_FALSE(b.rahmen_wartet);
        EXPECT_TRUE(b.benutzer_schliessen());
    });
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Funktionsauswahl&>(f);
        // The picker opens on the current function, 66; only 0..127 are enabled.
        EXPECT_EQ(d.aktuelle_wahl(), 66);
        EXPECT_EQ(d.gewaehlte_funktion, 66);
        EXPECT_TRUE(d.opt_funktion[127].enabled());
        for (int i = 128; i <= 154; ++i) EXPECT_FALSE(d.opt_funktion[i].enabled()) << i;
        d.opt_funktion[100].benutzer_doppelklick();
    });
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Funktionsauswahl&>(f);
        // Picked from the main window afterwards, 128..154 are enabled again; hiding the picker
        // closes it.
        for (int i = 128; i <= 154; ++i) EXPECT_TRUE(d.opt_funktion[i].enabled()) << i;
        d.set_sichtbar(false);
    });
    dienste.dialog.unbenutzte_pruefen = true;
    datenkabel::brenvik_oeffnen(*h);
    editoren::funktionen::funktion_waehlen(*h, 6);
    EXPECT_FALSE(h->zustand.projekt_geaendert) << "nothing of the window is stored";
}

}  // namespace
