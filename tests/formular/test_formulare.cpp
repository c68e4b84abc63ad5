// Forms beside the main one: the forms collection, the end of a form, timers on every
// form, handlers that rebind themselves, key filtering of typed and pasted text, and
// list indices a list does not have.

#include "formular/formular.h"
#include "formular/zeitgeber_qt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <string>

using namespace formular;

namespace {

// ---- the forms collection and the end of a form ----------------------------

struct Ende : FormularBeobachter {
    // Collects every form reported as new, the names of ended forms, and how many elements the
    // last ending form still had; beim_ende runs inside the end notice.
    std::vector<Formular*> neu;
    std::vector<QString> geendet;
    // −1 means no end has been reported yet.
    int elemente_beim_ende = -1;
    std::function<void()> beim_ende;
    void formular_neu(Formular& f) override { neu.push_back(&f); }
    void formular_endet(Formular& f) override {
        geendet.push_back(f.name());
        elemente_beim_ende = int(f.elemente().size());
        if (beim_ende) beim_ende();
    }
};

// nach_name returns the newest living form with a name. Inside the block the second frm_a hides
// the first, and once it is destroyed the first is found again. After alle_verlassen the observer
// misses frm_c, so it saw only the two frm_a, yet frm_c is listed once in alle().
TEST(Formulare, NachNameFindetDasNeuesteLebende) {
    Ende alle;
    Formular::alle_beobachten(&alle);
    auto a = std::make_unique<Formular>("frm_a");
    {
        Formular zweites_a("frm_a");
        EXPECT_EQ(Formular::nach_name("frm_a"), &zweites_a);
    }
    EXPECT_EQ(Formular::nach_name("frm_a"), a.get());
    EXPECT_EQ(Formular::nach_name("frm_b"), nullptr);
    Formular::alle_verlassen(&alle);
    Formular nicht_mehr_gehoert("frm_c");
    EXPECT_EQ(alle.neu.size(), 2u);
    a.reset();
    EXPECT_EQ(Formular::nach_name("frm_a"), nullptr);
    EXPECT_EQ(std::count(Formular::alle().begin(), Formular::alle().end(), &nicht_mehr_gehoert), 1);
}

// The end notice comes while the form still holds its two elements. An observer removed by another
// during that notice is not told.
TEST(Formulare, EndeWirdGemeldetSolangeDieElementeLeben) {
    Ende erster, zweiter;
    {
        Formular f("frm_zweit");
        f.anlegen<Textfeld>("txt");
        f.anlegen<Schaltflaeche>("cmd");
        f.anmelden(&erster);
        f.anmelden(&zweiter);
        // The first one lets go of the second while the end is being told.
        erster.beim_ende = [&] { f.abmelden(&zweiter); };
    }
    EXPECT_EQ(erster.geendet, std::vector<QString>{"frm_zweit"});
    EXPECT_EQ(erster.elemente_beim_ende, 2);
    EXPECT_TRUE(zweiter.geendet.empty()) << "an observer that left is not told";
}

// ---- handlers that replace themselves while they run -------------------------

// Each case hangs a handler on one event of one control; the handler first puts another
// handler in its own place and then still uses what it captured.
struct Neubindung {
    const char* name;
    // binden creates the control and hangs the handler on it; lesen is what the handler calls
    // after replacing itself.
    std::function<void(Formular&, std::function<void()> lesen)> binden;
    std::function<void(Formular&)> ausloesen;
};

// el casts the found control with static_cast, so the caller must name an existing control of type
// T.
template <class T>
T& el(Formular& f, const char* name) {
    return *static_cast<T*>(f.finden(name));
}

std::vector<Neubindung> neubindungen() {
    return {
        {"Kontrollkasten",
         [](Formular& f, auto lesen) {
             auto& k = f.anlegen<Kontrollkasten>("chk");
             // The handler assigns over the very std::function that is running, then calls lesen
             // through its own capture. This only works if the control keeps the running handler
             // alive until it returns.
             k.bei_klick = [&k, lesen] { k.bei_klick = [] {}; lesen(); };
         },
         [](Formular& f) { el<Kontrollkasten>(f, "chk").benutzer_klick(); }},
        {"Textfeld",
         [](Formular& f, auto lesen) {
             auto& t = f.anlegen<Textfeld>("txt");
             t.bei_aenderung = [&t, lesen] { t.bei_aenderung = nullptr; lesen(); };
         },
         [](Formular& f) { el<Textfeld>(f, "txt").benutzer_text("x"); }},
        {"Textfeld-Zeichen",
         [](Formular& f, auto lesen) {
             auto& t = f.anlegen<Textfeld>("txt");
             t.bei_zeichen = [&t, lesen](int&) { t.bei_zeichen = [](int&) {}; lesen(); };
         },
         [](Formular& f) { el<Textfeld>(f, "txt").benutzer_zeichenfolge("ab"); }},
        {"Liste",
         [](Formular& f, auto lesen) {
             auto& l = f.anlegen<Liste>("cmb");
             l.set_eintraege({"a", "b"});
             l.bei_klick = [&l, lesen] { l.bei_klick = [] {}; lesen(); };
         },
         [](Formular& f) { el<Liste>(f, "cmb").benutzer_waehlt(1); }},
        {"Schaltflaeche",
         [](Formular& f, auto lesen) {
             auto& s = f.anlegen<Schaltflaeche>("cmd");
             s.bei_klick = [&s, lesen] { s.bei_klick = [] {}; lesen(); };
         },
         [](Formular& f) { el<Schaltflaeche>(f, "cmd").benutzer_klick(); }},
        {"Zeitgeber",
         [](Formular& f, auto lesen) {
             auto& z = f.anlegen<Zeitgeber>("tmr");
             z.set_intervall(10);
             z.set_enabled(true);
             z.bei_tick = [&z, lesen] { z.bei_tick = [] {}; lesen(); };
         },
         [](Formular& f) { el<Zeitgeber>(f, "tmr").tick(); }},
        {"Registerleiste",
         [](Formular& f, auto lesen) {
             auto& r = f.anlegen<Registerleiste>("xts");
             r.set_anzahl(2);
             r.bei_vor_wechsel = [&r, lesen](int, int, bool&) { r.bei_vor_wechsel = nullptr; lesen(); };
         },
         [](Formular& f) { el<Registerleiste>(f, "xts").benutzer_waehlt(1); }},
        {"Formular",
         [](Formular& f, auto lesen) {
             f.bei_entladen = [&f, lesen](bool&) { f.bei_entladen = nullptr; lesen(); };
         },
         [](Formular& f) { f.benutzer_schliessen(); }},
    };
}

class HandlerBindetSichNeu : public testing::TestWithParam<Neubindung> {};

// daten is captured by value into lesen, so the comparison checks that the replaced handler's
// captures were still intact when lesen ran.
TEST_P(HandlerBindetSichNeu, UndLaeuftMitSeinenDatenZuEnde) {
    Formular f("frm");
    std::string gelesen;
    const std::string daten(200, 'd');  // too long to be stored inside the handler
    GetParam().binden(f, [&gelesen, daten] { gelesen = daten; });
    GetParam().ausloesen(f);
    EXPECT_EQ(gelesen, daten);
}

// Parameter names may hold only letters, digits and underscores, so "Textfeld-Zeichen" becomes
// Textfeld_Zeichen.
INSTANTIATE_TEST_SUITE_P(Elemente, HandlerBindetSichNeu, testing::ValuesIn(neubindungen()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// ---- lists: an index outside the entries --------------------------------------

TEST(Liste, IndexAusserhalbDerEintraegeWirdAbgelehnt) {
    // Each case starts from index 1 of three entries. 3, 100 and −2 are refused, keep 1 and raise
    // no click. 1 is accepted without a click because it is the index held. 2 moves and clicks
    // once. −1, no selection, is accepted and clicks once.
    struct Fall {
        int index;
        bool angenommen;
        int danach;
        int klicks;
    };
    for (const Fall& fall : std::initializer_list<Fall>{
             {3, false, 1, 0}, {100, false, 1, 0}, {-2, false, 1, 0},
             {1, true, 1, 0}, {2, true, 2, 1}, {-1, true, -1, 1}}) {
        SCOPED_TRACE(fall.index);
        Formular f("frm");
        auto& l = f.anlegen<Liste>("cmb");
        l.set_eintraege({"a", "b", "c"});
        l.set_list_index(1);
        int klicks = 0;
        l.bei_klick = [&] { ++klicks; };
        EXPECT_EQ(l.set_list_index(fall.index), fall.angenommen);
        EXPECT_EQ(l.list_index(), fall.danach);
        EXPECT_EQ(klicks, fall.klicks);
    }
}

// ---- text fields: the key filter and the length limit -------------------------

TEST(Textfeld, ZeichenUndEingefuegtesGehenDurchDenFilter) {
    Formular f("frm");
    auto& t = f.anlegen<Textfeld>("txt_cv");
    // Digits and backspace pass, a point becomes a comma, everything else is dropped,
    // control characters (Ctrl+V = 22) included.
    std::vector<int> gesehen;
    // The handler may rewrite the character through its int&; setting it to 0 drops it.
    t.bei_zeichen = [&](int& z) {
        gesehen.push_back(z);
        if (z == '.') z = ',';
        else if (z != 8 && (z < '0' || z > '9')) z = 0;
    };
    struct Fall {
        int zeichen;
        int bleibt;
    };
    for (const Fall& fall : std::initializer_list<Fall>{{'7', '7'}, {8, 8}, {'.', ','}, {'a', 0}, {22, 0}})
        EXPECT_EQ(t.benutzer_zeichen(fall.zeichen), fall.bleibt) << fall.zeichen;
    gesehen.clear();
    // From "x1.5 y2" the digits 1, 5 and 2 pass and the point becomes a comma, while x, the space
    // and y become 0. That returns "1,52", with all 7 characters offered to the handler.
    EXPECT_EQ(t.benutzer_zeichenfolge("x1.5 y2"), "1,52");
    EXPECT_EQ(gesehen.size(), 7u) << "every pasted character is offered";
    EXPECT_EQ(t.text(), "") << "filtering changes no text by itself";
    t.bei_zeichen = nullptr;
    // Without a handler the text comes back unfiltered.
    EXPECT_EQ(t.benutzer_zeichenfolge("x1"), "x1");
}

// A limit cuts only text set after it. "xyzw" becomes "xyz" with one change notice; "xyz1" cut to
// the same "xyz" brings none. A negative limit is stored as 0, and with 0 "langer text" stays
// whole, so 0 means no limit.
TEST(Textfeld, HoechstlaengeKuerztNeueTexte) {
    Formular f("frm");
    auto& t = f.anlegen<Textfeld>("txt");
    t.set_text("abcdef");
    int aenderungen = 0;
    t.bei_aenderung = [&] { ++aenderungen; };
    t.set_max_laenge(3);
    EXPECT_EQ(t.text(), "abcdef") << "a limit set later leaves the text whole";
    EXPECT_EQ(aenderungen, 0);
    t.benutzer_text("xyzw");
    EXPECT_EQ(t.text(), "xyz");
    t.benutzer_text("xyz1");
    EXPECT_EQ(aenderungen, 1) << "cut to the text held: no change";
    t.set_max_laenge(-5);
    EXPECT_EQ(t.max_laenge(), 0);
    t.set_text("langer text");
    EXPECT_EQ(t.text(), "langer text");
}

// ---- the setters' one rule: a change notifies once, the value held not at all --

TEST(Eigenschaften, AenderungMeldetEinmalGleicherWertNie) {
    struct Protokoll : Beobachter {
        int n = 0;
        void modell_geaendert(Steuerelement&, Aenderung) override { ++n; }
    };
    Formular f("frm");
    auto& t = f.anlegen<Textfeld>("txt");
    auto& b = f.anlegen<Bezeichnung>("lab");
    auto& m = f.anlegen<Menueeintrag>("mnu");
    auto& z = f.anlegen<Zeitgeber>("tmr");
    auto& k = f.anlegen<Kontrollkasten>("chk");
    const std::vector<std::pair<Steuerelement*, std::function<void()>>> setzer = {
        {&t, [&] { t.set_max_laenge(4); }},     {&t, [&] { t.set_nur_lesen(true); }},
        {&b, [&] { b.set_caption("x"); }},      {&b, [&] { b.set_ausrichtung(2); }},
        {&m, [&] { m.set_checked(true); }},     {&m, [&] { m.set_kurzbefehl("Ctrl+S"); }},
        {&z, [&] { z.set_intervall(25); }},     {&k, [&] { k.set_caption("c"); }},
        {&k, [&] { k.set_tooltip("t"); }},      {&b, [&] { b.set_vordergrund(rgb(1, 2, 3)); }},
    };
    for (size_t i = 0; i < setzer.size(); ++i) {
        SCOPED_TRACE(i);
        Protokoll p;
        setzer[i].first->anmelden(&p);
        setzer[i].second();
        setzer[i].second();
        EXPECT_EQ(p.n, 1);
        setzer[i].first->abmelden(&p);
    }
}

// ---- timers on every form ----------------------------------------------------

// Runs the event loop until bedingung holds or the time is up.
bool bis(const std::function<bool()>& bedingung, int ms = 2000) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung() && uhr.elapsed() < ms) {
        QEventLoop s;
        QTimer::singleShot(5, &s, &QEventLoop::quit);
        s.exec();
    }
    return bedingung();
}

// ticks is captured by reference, so it must outlive the form the timer belongs to.
Zeitgeber& zeitgeber(Formular& f, const char* name, int ms, int& ticks) {
    auto& z = f.anlegen<Zeitgeber>(name);
    z.set_intervall(ms);
    z.bei_tick = [&ticks] { ++ticks; };
    z.set_enabled(true);
    return z;
}

// Timers tick whether their form was made before or after the ZeitgeberTreiber, and whether they
// were created before or after it started. laufende counts enabled timers: disabling tmr_spaet
// leaves 2, and ending frm_diagnose leaves frm_main's one, which keeps ticking.
TEST(ZeitgeberTreiber, TicktAufJedemFormularAuchSpaeterAngelegt) {
    Formular vorher("frm_main");
    int t_vorher = 0, t_zweit = 0, t_spaet = 0;
    zeitgeber(vorher, "Timer1", 10, t_vorher);
    ZeitgeberTreiber treiber;
    auto zweit = std::make_unique<Formular>("frm_diagnose");
    zeitgeber(*zweit, "Timer1", 25, t_zweit);
    EXPECT_TRUE(bis([&] { return t_vorher >= 2 && t_zweit >= 2; }));
    // A timer the form makes while everything runs (an array element loaded later).
    auto& spaet = zeitgeber(*zweit, "tmr_spaet", 10, t_spaet);
    EXPECT_TRUE(bis([&] { return t_spaet >= 2; }));
    spaet.set_enabled(false);
    EXPECT_EQ(treiber.laufende(), 2);
    // The form ends: its timers go with it, the others go on.
    zweit.reset();
    EXPECT_EQ(treiber.laufende(), 1);
    const int bisher = t_vorher;
    EXPECT_TRUE(bis([&] { return t_vorher > bisher; }));
}

TEST(ZeitgeberTreiber, FormularEndetInDerEigenenZeitgebermeldung) {
    ZeitgeberTreiber treiber;
    auto f = std::make_unique<Formular>("frm_einmal");
    auto& z = f->anlegen<Zeitgeber>("Timer1");
    z.set_intervall(5);
    bool geendet = false;
    z.bei_tick = [&] {
        // reset destroys the form, and with it the timer holding this handler, while the handler
        // runs; geendet is still set afterwards through the captured reference.
        f.reset();
        geendet = true;
    };
    z.set_enabled(true);
    EXPECT_TRUE(bis([&] { return geendet; }));
    // Once the form has ended inside its own tick, no timer is left running.
    EXPECT_EQ(treiber.laufende(), 0);
    bis([] { return false; }, 30);  // let the ended timer's deferred deletion run
}

// The first tick comes after 200 ms and sets 25 ms, so the next three should follow about 3 × 25
// ms later. The bound allows 500 ms of slack beyond 200 + 75.
TEST(ZeitgeberTreiber, IntervallAenderungImTick) {
    ZeitgeberTreiber treiber;
    Formular f("frm_diagnose");
    int ticks = 0;
    auto& z = zeitgeber(f, "Timer1", 200, ticks);
    // The diagnosis poll: the first tick sets the interval to 25 ms.
    z.bei_tick = [&] {
        ++ticks;
        z.set_intervall(25);
    };
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(bis([&] { return ticks >= 4; }));
    EXPECT_LT(uhr.elapsed(), 200 + 3 * 25 + 500);
}

}  // namespace
