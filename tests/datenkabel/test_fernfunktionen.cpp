// The remote-functions window against the emulated controller on a pty, in real time:
// the stored functions, the frames of the buttons, events during a late reply, five
// failures in a row, the picker's dialog and closing.

#include "kabel_hilfen.h"

#include "datenkabel/fernfunktionen.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "geraet/fernbedienung.h"
#include "projekt/einstellungen.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>

using datenkabel::Fernfunktionen;
using kabeltest::Kabel;

namespace {

// Builds one 4-byte command frame from 0xAA, the code and two parameters, each cut to a byte by
// the char casts.
QByteArray rahmen(int code, int p1, int p2) {
    return QByteArray(1, char(0xAA)) + char(code) + char(p1) + char(p2);
}

class FernTest : public Kabel {
protected:
    void SetUp() override {
        Kabel::SetUp();
        // Fills every empty language text 1..749 with "t" and its number, so captions and messages
        // can be checked by text number, e.g. the window caption "t537".
        for (int i = 1; i < 750; ++i)
            if (h->sprachtexte[size_t(i)].isEmpty()) h->sprachtexte[size_t(i)] = "t" + QString::number(i);
    }
    // Every frame the controller received, the identify frame first.
    QList<QByteArray> rahmen_empfangen() const {
        QList<QByteArray> r;
        const QByteArray e = geraet.empfangen();
        // Slices the received bytes into 4-byte frames; a trailing partial frame is dropped.
        for (qsizetype i = 0; i + 4 <= e.size(); i += 4) r << e.mid(i, 4);
        return r;
    }
    int meldungen() const {
        int n = 0;
        // Counts only message boxes among the recorded dialog calls.
        for (const auto& a : dienste.dialog.aufrufe) n += a.art == testhilfen::SkriptDialog::Art::Meldung;
        return n;
    }
    // Opens the window over the emulator; bedienen works it while it is shown.
    void oeffnen(std::function<void(Fernfunktionen&)> bedienen) {
        // The handler runs while the window is modal; the reference cast throws std::bad_cast if
        // some other form is opened.
        dienste.dialog.erwarte_modal([bedienen](formular::Formular& f) { bedienen(dynamic_cast<Fernfunktionen&>(f)); });
        datenkabel::fernfunktionen_oeffnen(*h);
    }
    // The one-shot fires only while an event loop is spinning, such as the window waiting for a
    // reply.
    static void nach(int ms, std::function<void()> tun) { QTimer::singleShot(ms, Qt::PreciseTimer, tun); }

    // Reads the emulated controller's remote state: whether remote mode is on and which functions
    // are on.
    geraet::Fernbedienung fern{geraet};
};

TEST_F(FernTest, FrischeEinstellungenTastenUndSchliessen) {
    oeffnen([&](Fernfunktionen& w) {
        EXPECT_EQ(w.caption(), "t537");
        EXPECT_EQ(w.cmd_statisch[2].caption(), "t538");
        EXPECT_EQ(w.cmd_memory_ein[1].caption(), "t539");
        EXPECT_EQ(w.cmd_memory_aus[0].caption(), "t540");
        // With no stored settings, slots 300..302 show the defaults from fernfunktion_vorgaben.
        for (int i = 0; i < 3; ++i) {
            const int n = datenkabel::fernfunktion_vorgaben[size_t(i)];
            EXPECT_EQ(w.uctr_funktion[300 + i].funktion_nr(), n);
            EXPECT_EQ(w.uctr_funktion[300 + i].funktion(), editoren::funktionen::funktion_2_cmb(*h, n));
        }
        EXPECT_TRUE(fern.fernmodus());
        // A static button sends on at press and off at release, so its function is on only while
        // it is held.
        w.cmd_statisch[1].benutzer_maus_runter({});
        EXPECT_EQ(fern.an(), std::set<int>({1})) << "on while held";
        w.cmd_statisch[1].benutzer_maus_hoch({});
        EXPECT_TRUE(fern.an().empty());
        // Memory buttons switch a function and leave it that way: 66 on, then 31 on, then 66 off
        // leaves only 31.
        w.cmd_memory_ein[0].klick();
        w.cmd_memory_ein[2].klick();
        w.cmd_memory_aus[0].klick();
        EXPECT_EQ(fern.an(), std::set<int>({31}));
        EXPECT_TRUE(w.benutzer_schliessen());
    });
    // The identify comes first, then (4,1,0) enters remote mode, each button sends one frame, and
    // closing sends (4,0,0) to leave.
    EXPECT_EQ(rahmen_empfangen(), QList<QByteArray>({datenkabel::kennung_rahmen, rahmen(4, 1, 0), rahmen(5, 1, 1),
                                                     rahmen(5, 1, 0), rahmen(5, 66, 1), rahmen(5, 31, 1),
                                                     rahmen(5, 66, 0), rahmen(4, 0, 0)}));
    EXPECT_FALSE(fern.fernmodus());
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(meldungen(), 0);
}

TEST_F(FernTest, LoslassenUndSchliessenWaehrendEinerSpaetenAntwortKommenDanachInDerReihe) {
    bool zu_erlaubt = true;
    oeffnen([&](Fernfunktionen& w) {
        // Each reply now takes 800 ms, so the release at 300 ms and the close at 400 ms both
        // arrive while the press is still waiting.
        geraet.verzoegerung(800);
        nach(300, [&] { w.cmd_statisch[1].benutzer_maus_hoch({}); });
        nach(400, [&] { zu_erlaubt = w.benutzer_schliessen(); });
        w.cmd_statisch[1].benutzer_maus_runter({});
        EXPECT_TRUE(w.geschlossen) << "closed once the release had gone out";
    });
    // The close request itself is refused; the window shuts only after the queued release has been
    // sent, as the frame order shows.
    EXPECT_FALSE(zu_erlaubt) << "the close waited for the command";
    const auto r = rahmen_empfangen();
    EXPECT_EQ(r.mid(2), QList<QByteArray>({rahmen(5, 1, 1), rahmen(5, 1, 0), rahmen(4, 0, 0)}));
    EXPECT_TRUE(fern.an().empty()) << "the function is off again";
    EXPECT_FALSE(fern.fernmodus());
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(meldungen(), 0);
}

TEST_F(FernTest, EineZeitueberschreitungKostetNurEinNeuesVerbinden) {
    // The first code-5 command gets no reply and times out; every later one gets 256 bytes of 0x05
    // back.
    auto n = std::make_shared<std::atomic<int>>(0);
    geraet.befehl(0x05, [n](const geraet::Rahmen&, geraet::Antwort& a) {
        if ((*n)++ > 0) a.senden(QByteArray(256, char(0x05)));
    });
    oeffnen([&](Fernfunktionen& w) {
        w.cmd_memory_ein[0].klick();
        // One timeout leaves both counters at 1 and reopens the port without showing a message.
        EXPECT_EQ(w.timeout_zaehler, 1);
        EXPECT_EQ(w.echo_zaehler, 1);
        EXPECT_TRUE(h->Comm1->port_open()) << "opened again";
        w.cmd_memory_ein[0].klick();
        // A good exchange sets both counters back to 0.
        EXPECT_EQ(w.timeout_zaehler, 0);
        EXPECT_EQ(w.echo_zaehler, 0);
        EXPECT_FALSE(w.geschlossen);
        EXPECT_TRUE(w.benutzer_schliessen());
    });
    EXPECT_EQ(meldungen(), 0);
    EXPECT_EQ(rahmen_empfangen().back(), rahmen(4, 0, 0));
}

struct Fehlerfall {
    const char* name;
    bool stumm;  // else a wrong echo
    // Number of the language text expected after t265 in the report.
    int text;
};

class FernFehler : public FernTest, public ::testing::WithParamInterface<Fehlerfall> {};

TEST_P(FernFehler, FuenfFehlschlaegeInFolgeMeldenSchliessenPortUndFenster) {
    const Fehlerfall fall = GetParam();
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& w = dynamic_cast<Fernfunktionen&>(f);
        // Either the controller falls silent or it answers with 0x07 bytes instead of the expected
        // echo.
        if (fall.stumm)
            geraet.stumm(true);
        else
            geraet.befehl(0x05, [](const geraet::Rahmen&, geraet::Antwort& a) { a.senden(QByteArray(256, char(0x07))); });
        for (int k = 0; k < 4; ++k) w.cmd_memory_ein[0].klick();
        EXPECT_EQ(meldungen(), 0) << "four failures say nothing";
        EXPECT_FALSE(w.geschlossen);
        // An event waiting behind the fifth goes with the window.
        nach(300, [&] { w.cmd_memory_aus[0].klick(); });
        // The fifth failure in a row shuts the window from inside this click.
        w.cmd_memory_ein[0].klick();
        EXPECT_TRUE(w.geschlossen);
    });
    // OK for the single error report that follows.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    datenkabel::fernfunktionen_oeffnen(*h);
    ASSERT_EQ(meldungen(), 1);
    const auto& box = dienste.dialog.aufrufe.back();
    // The report is text 265, a blank line, then the case's own text.
    EXPECT_EQ(box.text, "t265\r\n\r\nt" + QString::number(fall.text));
    EXPECT_EQ(box.titel, "Data cable");
    EXPECT_EQ(box.symbol, formular::Symbol::Fehler);
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(h->uebertragung_fehler, -1);
    const auto r = rahmen_empfangen();
    // The frames are the identify, remote mode and five memory commands, with no leave-remote
    // frame and no frame for the queued click.
    EXPECT_EQ(r.size(), 2 + 5);
    EXPECT_EQ(r.back(), rahmen(5, 66, 1)) << "nothing after the fifth";
}

INSTANTIATE_TEST_SUITE_P(Fehler, FernFehler,
                         ::testing::Values(Fehlerfall{"KeineAntwort", true, 266}, Fehlerfall{"FalschesEcho", false, 267}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(FernTest, GespeicherteFunktionenUndDieWahlSofortGespeichert) {
    // Stored texts read as a number from 0 to 154. Leading blanks and trailing garbage are
    // ignored, fractions round (12.6 becomes 13), and anything out of range or unreadable gives 0.
    const std::pair<const char*, int> werte[] = {{"999", 0}, {"-1", 0}, {"155", 0}, {"154", 154}, {" 17abc", 17},
                                                 {"", 0},    {"x5", 0}, {"12.6", 13}};
    for (const auto& [text, nr] : werte) {
        ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"FUNCTION_2", QString::fromLatin1(text)}}));
        // Slot 1 reads FUNCTION_2, so slots count from 0 while keys count from 1.
        EXPECT_EQ(datenkabel::fernfunktion_gespeichert(1), nr) << text;
    }
    ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"FUNCTION_1", "999"}, {"FUNCTION_2", "124"}}));
    editoren::funktionen::funktionsauswahl_vorladen(*h);
    // Disabled here, yet the picker opened from a slot shows them enabled again.
    h->frm_funktionsauswahl->opt_funktion[125].set_enabled(false);
    h->frm_funktionsauswahl->opt_funktion[131].set_enabled(false);
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& w = dynamic_cast<Fernfunktionen&>(f);
        // The stored 999 is out of range, so the slot falls back to its default 66.
        EXPECT_EQ(w.uctr_funktion[300].funktion_nr(), 66) << "999 does not fit the frame";
        EXPECT_EQ(w.uctr_funktion[301].funktion_nr(), 124);
        EXPECT_EQ(w.uctr_funktion[302].funktion_nr(), 31);
        // Clicking the slot opens the picker, which the second expectation handles by
        // double-clicking 130.
        w.uctr_funktion[302].benutzer_klick();
        EXPECT_EQ(w.uctr_funktion[302].funktion_nr(), 130);
        EXPECT_EQ(w.uctr_funktion[302].funktion(), editoren::funktionen::funktion_2_cmb(*h, 130));
        EXPECT_EQ(einstellung("FUNCTION_3"), "130") << "on disk at once";
        // Sends the newly chosen 130, which is checked below as the third frame after the open.
        w.cmd_memory_ein[2].klick();
        EXPECT_TRUE(w.benutzer_schliessen());
    });
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<editoren::funktionen::Funktionsauswahl&>(f);
        // The picker starts on the slot's current function.
        EXPECT_EQ(d.aktuelle_wahl(), 31);
        EXPECT_EQ(d.gewaehlte_funktion, 31);
        for (int n : {66, 124, 125, 126, 127, 130, 131, 137}) EXPECT_TRUE(d.opt_funktion[n].enabled()) << n;
        d.opt_funktion[130].benutzer_doppelklick();
    });
    datenkabel::fernfunktionen_oeffnen(*h);
    EXPECT_EQ(rahmen_empfangen().mid(2, 1), QList<QByteArray>({rahmen(5, 130, 1)}));
    EXPECT_EQ(einstellung("FUNCTION_1"), "999") << "only a choice writes its key";
}

TEST_F(FernTest, OhneAntwortAufIdentifyKeinFenster) {
    // An empty identify reply counts as no answer.
    geraet.kennung(QByteArray());
    datenkabel::fernfunktionen_oeffnen(*h);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_TRUE(h->lab_status.caption().startsWith("No answer!")) << "the status line says why";
    // Only the identify frame went out, and the port is closed again.
    EXPECT_EQ(rahmen_empfangen(), QList<QByteArray>({datenkabel::kennung_rahmen}));
    EXPECT_FALSE(h->Comm1->port_open());
}

}  // namespace
