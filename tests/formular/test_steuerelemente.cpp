// Event semantics of the headless controls: a value set from code runs the
// handler synchronously, the value already held runs nothing, and handlers nest.

#include "formular/formular.h"
#include "formular/warten_qt.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace formular;

namespace {

// One control kind as the table sees it: how to make one (holding wert_a), hang a
// handler on its value event, and set it to the held value or to others.
struct Art_ {
    // Also the test-name suffix that the generator in INSTANTIATE_TEST_SUITE_P hands to
    // googletest, so it must hold only letters, digits and underscores.
    const char* name;
    // Must leave the control holding the value setze_a sets: DerGehalteneWertLoestNichtsAus
    // expects setze_a right after creation to run no handler.
    std::function<Steuerelement&(Formular&, const QString&)> anlegen;
    // Hangs a no-argument callback on the kind's value event, adapting the event's own signature
    // where it differs, as for the tab strip.
    std::function<void(Steuerelement&, std::function<void()>)> handler;
    std::function<void(Steuerelement&)> setze_a;  // the value it starts with
    std::function<void(Steuerelement&)> setze_b;  // another value
    // EinHandlerDerSichSelbstSetztHoertBeimGehaltenenWertAuf falls back to setze_b when this is
    // null.
    std::function<void(Steuerelement&)> setze_c;  // a third one; null where the kind has none
    // True exactly when the control holds the value setze_b sets; handlers call it to see what is
    // stored while they run.
    std::function<bool(Steuerelement&)> hat_b;
};
// googletest calls this to print a parameter in failure messages, so a failing case shows the
// kind's name rather than the struct's raw bytes.
void PrintTo(const Art_& f, std::ostream* os) { *os << f.name; }

// Unchecked downcast; it is valid because each table row only casts to the type its own anlegen
// created.
template <class T>
T& als(Steuerelement& e) {
    return static_cast<T&>(e);
}

// Each row's lambdas name one control type throughout, and setze_a, setze_b and setze_c set three
// different values, so setting them in turn is always a change.
std::vector<Art_> arten() {
    std::vector<Art_> v;
    v.push_back({"Textfeld",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     auto& t = f.anlegen<Textfeld>(n);
                     // Set before any handler is attached, so it raises nothing the tests count
                     // and makes "a" the held start value.
                     t.set_text("a");
                     return t;
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Textfeld>(e).bei_aenderung = h; },
                 [](Steuerelement& e) { als<Textfeld>(e).set_text("a"); },
                 [](Steuerelement& e) { als<Textfeld>(e).set_text("b"); },
                 [](Steuerelement& e) { als<Textfeld>(e).set_text("c"); },
                 [](Steuerelement& e) { return als<Textfeld>(e).text() == "b"; }});
    v.push_back({"Kontrollkasten",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     return f.anlegen<Kontrollkasten>(n);
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Kontrollkasten>(e).bei_klick = h; },
                 [](Steuerelement& e) { als<Kontrollkasten>(e).set_wert(0); },
                 [](Steuerelement& e) { als<Kontrollkasten>(e).set_wert(1); },
                 [](Steuerelement& e) { als<Kontrollkasten>(e).set_wert(2); },
                 [](Steuerelement& e) { return als<Kontrollkasten>(e).wert() == 1; }});
    v.push_back({"Optionsfeld",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     return f.anlegen<Optionsfeld>(n);
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Optionsfeld>(e).bei_klick = h; },
                 [](Steuerelement& e) { als<Optionsfeld>(e).set_wert(false); },
                 [](Steuerelement& e) { als<Optionsfeld>(e).set_wert(true); },
                 nullptr,
                 [](Steuerelement& e) { return als<Optionsfeld>(e).wert(); }});
    v.push_back({"Liste",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     auto& l = f.anlegen<Liste>(n);
                     // Three entries so that indexes 1 and 2 exist; setze_a uses -1, the
                     // no-selection index, which a fresh list must already hold.
                     l.set_eintraege({"x", "y", "z"});
                     return l;
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Liste>(e).bei_klick = h; },
                 [](Steuerelement& e) { als<Liste>(e).set_list_index(-1); },
                 [](Steuerelement& e) { als<Liste>(e).set_list_index(1); },
                 [](Steuerelement& e) { als<Liste>(e).set_list_index(2); },
                 [](Steuerelement& e) { return als<Liste>(e).list_index() == 1; }});
    v.push_back({"Schieberegler",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     return f.anlegen<Schieberegler>(n);
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Schieberegler>(e).bei_aenderung = h; },
                 [](Steuerelement& e) { als<Schieberegler>(e).set_wert(0); },
                 [](Steuerelement& e) { als<Schieberegler>(e).set_wert(4); },
                 [](Steuerelement& e) { als<Schieberegler>(e).set_wert(7); },
                 [](Steuerelement& e) { return als<Schieberegler>(e).wert() == 4; }});
    v.push_back({"Bildlaufleiste",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     return f.anlegen<Bildlaufleiste>(n);
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Bildlaufleiste>(e).bei_aenderung = h; },
                 [](Steuerelement& e) { als<Bildlaufleiste>(e).set_wert(0); },
                 [](Steuerelement& e) { als<Bildlaufleiste>(e).set_wert(3); },
                 [](Steuerelement& e) { als<Bildlaufleiste>(e).set_wert(9); },
                 [](Steuerelement& e) { return als<Bildlaufleiste>(e).wert() == 3; }});
    v.push_back({"Funktionswahl",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     return f.anlegen<Funktionswahl>(n);
                 },
                 [](Steuerelement& e, std::function<void()> h) { als<Funktionswahl>(e).bei_aenderung = h; },
                 [](Steuerelement& e) { als<Funktionswahl>(e).set_funktion_nr(0); },
                 [](Steuerelement& e) { als<Funktionswahl>(e).set_funktion_nr(17); },
                 [](Steuerelement& e) { als<Funktionswahl>(e).set_funktion_nr(200); },
                 [](Steuerelement& e) { return als<Funktionswahl>(e).funktion_nr() == 17; }});
    v.push_back({"Registerleiste",
                 [](Formular& f, const QString& n) -> Steuerelement& {
                     auto& r = f.anlegen<Registerleiste>(n);
                     // Four tabs so that tabs 2 and 3, used by setze_b and setze_c, exist; tab 0
                     // is the start value.
                     r.set_anzahl(4);
                     return r;
                 },
                 [](Steuerelement& e, std::function<void()> h) {
                     // bei_wechsel passes the previous tab index; the adapter drops it.
                     als<Registerleiste>(e).bei_wechsel = [h](int) { h(); };
                 },
                 [](Steuerelement& e) { als<Registerleiste>(e).set_aktiver_tab(0); },
                 [](Steuerelement& e) { als<Registerleiste>(e).set_aktiver_tab(2); },
                 [](Steuerelement& e) { als<Registerleiste>(e).set_aktiver_tab(3); },
                 [](Steuerelement& e) { return als<Registerleiste>(e).aktiver_tab() == 2; }});
    return v;
}

// googletest builds a fresh fixture for each test and kind, so every case starts with a new form
// and an empty trace.
class Ereignisregel : public testing::TestWithParam<Art_> {
protected:
    Formular f{"frm_test"};
    std::vector<QString> spur;
};

TEST_P(Ereignisregel, DerGehalteneWertLoestNichtsAus) {
    auto& a = GetParam();
    Steuerelement& e = a.anlegen(f, "e");
    int n = 0;
    a.handler(e, [&] { ++n; });
    a.setze_a(e);
    EXPECT_EQ(n, 0);
    // The first setze_b is a change and runs the handler once; the second repeats the held value.
    a.setze_b(e);
    a.setze_b(e);
    EXPECT_EQ(n, 1) << "setting the value held a second time must run nothing";
}

TEST_P(Ereignisregel, EinNeuerWertLaeuftSynchronMitDemNeuenWert) {
    auto& a = GetParam();
    Steuerelement& e = a.anlegen(f, "e");
    int n = 0;
    bool sah_neuen_wert = false;
    // The handler reads the control through hat_b while the setter is still on the stack, which
    // checks that the value is stored before the event runs.
    a.handler(e, [&] {
        ++n;
        sah_neuen_wert = a.hat_b(e);
    });
    a.setze_b(e);
    EXPECT_EQ(n, 1);  // before set returns: synchronous
    EXPECT_TRUE(sah_neuen_wert) << "the handler must see the value already stored";
    a.setze_a(e);
    // Back to the start value: a change for every kind but the option button,
    // whose clearing raises nothing.
    EXPECT_EQ(n, QString(a.name) == "Optionsfeld" ? 1 : 2);
}

TEST_P(Ereignisregel, EinHandlerDerEinAnderesElementSetztLaeuftVerschachtelt) {
    auto& a = GetParam();
    Steuerelement& x = a.anlegen(f, "x");
    Steuerelement& y = a.anlegen(f, "y");
    // Nesting shows in the order: y's entry must land between x's two entries, so y's handler runs
    // to its end inside the setze_b call made from x's handler.
    a.handler(x, [&] {
        spur.push_back("x an");
        a.setze_b(y);
        spur.push_back("x aus");
    });
    a.handler(y, [&] { spur.push_back("y"); });
    a.setze_b(x);
    EXPECT_EQ(spur, (std::vector<QString>{"x an", "y", "x aus"}));
}

TEST_P(Ereignisregel, EinHandlerDerSichSelbstSetztHoertBeimGehaltenenWertAuf) {
    auto& a = GetParam();
    Steuerelement& e = a.anlegen(f, "e");
    int n = 0;
    // b -> c recurses once; c -> c is held and stops. An option button has no third
    // value: setting the value it holds from its own click runs nothing.
    auto& weiter = a.setze_c ? a.setze_c : a.setze_b;
    a.handler(e, [&] {
        ++n;
        // An ASSERT inside a void lambda returns only from the lambda, which skips weiter, so a
        // control that kept raising stops after its fifth run instead of overflowing the stack.
        ASSERT_LT(n, 5) << "runaway recursion";
        weiter(e);
    });
    // Trace with a third value: setze_b runs the handler (n = 1), which sets c and runs it again
    // (n = 2); setting c a second time is held and runs nothing. Without a third value, setze_b
    // inside its own handler is already held, leaving n = 1.
    a.setze_b(e);
    EXPECT_EQ(n, a.setze_c ? 2 : 1);
}

// ValuesIn copies the rows arten() returns, and the generator turns each name into the suffix,
// e.g. Elemente/Ereignisregel.DerGehalteneWertLoestNichtsAus/Textfeld.
INSTANTIATE_TEST_SUITE_P(Elemente, Ereignisregel, testing::ValuesIn(arten()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- kind-specific rules ---------------------------------------------------

// Enter in a field: its LostFocus, then GotFocus again, unless the rule sent the focus to
// another control.
TEST(Textfeld, BestaetigenVerlaesstUndBetrittDasFeld) {
    Formular f("frm");
    auto& t = f.anlegen<Textfeld>("txt_a");
    auto& anderes = f.anlegen<Textfeld>("txt_b");
    std::vector<QString> ablauf;
    t.bei_fokus = [&] { ablauf.push_back("erhalten"); };
    t.bei_fokus_verloren = [&] { ablauf.push_back("verloren"); };
    // Gives the field the focus and then clears the trace, so only the events of the confirmation
    // are compared.
    t.benutzer_fokus_erhalten();
    ablauf.clear();
    t.benutzer_bestaetigt();
    EXPECT_EQ(ablauf, (std::vector<QString>{"verloren", "erhalten"}));
    // With the default rule, the form's focus is back on the confirmed field.
    EXPECT_EQ(f.fokus(), &t);

    // The rule puts the focus back on the field itself: it has it anew all the same.
    t.bei_fokus_verloren = [&] {
        ablauf.push_back("verloren");
        // Setting the focus to the field from inside its own LostFocus still yields GotFocus once,
        // not twice.
        t.fokus_setzen();
    };
    ablauf.clear();
    t.benutzer_bestaetigt();
    EXPECT_EQ(ablauf, (std::vector<QString>{"verloren", "erhalten"}));

    // The rule sends the focus elsewhere: the field is left.
    t.bei_fokus_verloren = [&] {
        ablauf.push_back("verloren");
        // Moving the focus to another control from LostFocus suppresses the field's GotFocus, and
        // the form's focus stays on that control.
        anderes.fokus_setzen();
    };
    ablauf.clear();
    t.benutzer_bestaetigt();
    EXPECT_EQ(ablauf, std::vector<QString>{"verloren"});
    EXPECT_EQ(f.fokus(), &anderes);
}

TEST(Optionsfeld, NurDieNeuGewaehlteOptionMeldetIhrenKlick) {
    Formular f("frm");
    auto& g = f.neue_optionsgruppe();
    std::vector<Optionsfeld*> o;
    std::vector<QString> spur;
    for (int i = 0; i < 3; ++i) {
        // Three buttons share the name "opt", differ by index 0, 1 and 2, and all join one group.
        auto& x = f.anlegen<Optionsfeld>("opt", i);
        x.set_gruppe(&g);
        // i is captured by value, so each handler reports its own button's index after the loop
        // has ended.
        x.bei_klick = [&spur, i] { spur.push_back("klick " + QString::number(i)); };
        o.push_back(&x);
    }
    // Setting true from code is a change for button 0 and raises its click; the user click on
    // button 2 then raises only button 2's click and clears button 0 silently.
    o[0]->set_wert(true);
    o[2]->benutzer_klick();
    EXPECT_EQ(spur, (std::vector<QString>{"klick 0", "klick 2"}));
    EXPECT_FALSE(o[0]->wert());
    EXPECT_FALSE(o[1]->wert());
    EXPECT_TRUE(o[2]->wert());
    EXPECT_EQ(g.gewaehlt(), 2);

    // Clearing the selected one leaves the group empty and raises nothing.
    o[2]->set_wert(false);
    // Clearing the selected button empties the group (-1), and the trace keeps its two clicks.
    EXPECT_EQ(g.gewaehlt(), -1);
    EXPECT_EQ(spur.size(), 2u);
}

TEST(Optionsfeld, DerKlickSiehtDieAnderenSchonGeloescht) {
    Formular f("frm");
    auto& g = f.neue_optionsgruppe();
    auto& a = f.anlegen<Optionsfeld>("a");
    auto& b = f.anlegen<Optionsfeld>("b");
    a.set_gruppe(&g);
    b.set_gruppe(&g);
    a.set_wert(true);
    // -2 is not a value gewaehlt() is expected to give here, so it shows whether the handler ran
    // at all.
    int gewaehlt_im_klick = -2;
    b.bei_klick = [&] { gewaehlt_im_klick = g.gewaehlt(); };
    // gewaehlt() giving 1 inside b's click (b chosen, a cleared) shows that the group is updated
    // before the click handler runs.
    b.set_wert(true);
    EXPECT_EQ(gewaehlt_im_klick, 1);
}

TEST(Liste, BenutzerWaehltDenselbenEintragUndLoestErneutAus) {
    Formular f("frm");
    auto& l = f.anlegen<Liste>("cmb");
    l.set_eintraege({"a", "b", "c"});
    int n = 0;
    l.bei_klick = [&] { ++n; };
    // A user choice raises the click even when it repeats the current entry, unlike
    // set_list_index, which treats the held index as no change.
    l.benutzer_waehlt(1);
    EXPECT_EQ(n, 1);
    l.benutzer_waehlt(1);
    EXPECT_EQ(n, 2) << "choosing the same entry again is a click";
    l.set_list_index(1);
    EXPECT_EQ(n, 2) << "from code the same index runs nothing";
    // 7 lies past the three entries: the choice is ignored, no click runs, and the selection stays
    // at 1 with text "b".
    l.benutzer_waehlt(7);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(l.list_index(), 1);
    EXPECT_EQ(l.text(), "b");
}

TEST(Liste, EntfernenUndLeerenLoesenNichtsAus) {
    Formular f("frm");
    auto& l = f.anlegen<Liste>("cmb");
    l.set_eintraege({"a", "b", "c", "d"});
    l.set_list_index(2);
    int n = 0;
    l.bei_klick = [&] { ++n; };

    l.entfernen(0);  // an entry before the selection: the selection moves with it
    EXPECT_EQ(l.list_index(), 1);
    EXPECT_EQ(l.text(), "c");
    l.entfernen(1);  // the selected one
    // Removing the selected entry leaves no selection and an empty text, without a click; {a, b,
    // c, d} minus a and c leaves {b, d}.
    EXPECT_EQ(l.list_index(), -1);
    EXPECT_EQ(l.text(), "");
    EXPECT_EQ(l.eintraege(), (QStringList{"b", "d"}));

    l.set_list_index(1);
    // The single click counted comes from this set_list_index; none of the removals raised one.
    EXPECT_EQ(n, 1);
    // Emptying the list and filling it again keep -1 and raise nothing, so n stays 1.
    l.leeren();
    EXPECT_EQ(l.list_index(), -1);
    EXPECT_EQ(l.anzahl(), 0);
    l.set_eintraege({"x"});
    EXPECT_EQ(l.list_index(), -1);
    EXPECT_EQ(n, 1);
}

TEST(Liste, EinfuegenVorDerAuswahlBehaeltDenEintrag) {
    Formular f("frm");
    auto& l = f.anlegen<Liste>("cmb");
    l.set_eintraege({"a", "b"});
    l.set_list_index(1);
    l.set_eintrag_daten(1, 42);
    // Inserting at 0 moves the selected "b" from 1 to 2, and the entry data 42 set for it moves
    // along with it.
    l.einfuegen(0, "neu");
    EXPECT_EQ(l.list_index(), 2);
    EXPECT_EQ(l.text(), "b");
    EXPECT_EQ(l.eintrag_daten(2), 42);
}

TEST(Schieberegler, WerteWerdenInDenBereichGeholt) {
    Formular f("frm");
    auto& s = f.anlegen<Schieberegler>("sld");
    // The range is set before the handler is attached, so any adjustment it makes is not recorded.
    s.set_bereich(-5, 20);
    std::vector<int> gesehen;
    s.bei_aenderung = [&] { gesehen.push_back(s.wert()); };
    // 99 is clamped to 20, which is a change and is recorded as 20.
    s.set_wert(99);
    s.set_wert(50);  // clamps to the 20 already held
    // -99 clamps to -5, another change.
    s.set_wert(-99);
    EXPECT_EQ(gesehen, (std::vector<int>{20, -5}));

    // A narrower range moves the value into it, which is a change.
    s.set_wert(15);
    // Narrowing to 0..10 clamps the held 15 to 10 and runs the change handler, as the last
    // recorded value shows.
    s.set_bereich(0, 10);
    EXPECT_EQ(s.wert(), 10);
    EXPECT_EQ(gesehen, (std::vector<int>{20, -5, 15, 10}));
}

TEST(Schieberegler, BenutzerScrolltMeldetScrollDannAenderung) {
    Formular f("frm");
    auto& s = f.anlegen<Bildlaufleiste>("vsc");
    s.set_bereich(0, 100);
    std::vector<QString> spur;
    s.bei_scroll = [&] { spur.push_back("scroll " + QString::number(s.wert())); };
    s.bei_aenderung = [&] { spur.push_back("change " + QString::number(s.wert())); };
    // Each user scroll raises scroll with the value already stored, then raises change only when
    // the value moved: 30 changes, 30 again does not, and 500 is clamped to 100 before both
    // events.
    s.benutzer_scrollt(30);
    s.benutzer_scrollt(30);   // thumb held in place: scroll only
    s.benutzer_scrollt(500);  // clamped
    EXPECT_EQ(spur, (std::vector<QString>{"scroll 30", "change 30", "scroll 30", "scroll 100",
                                          "change 100"}));
    EXPECT_TRUE(s.senkrecht());
}

TEST(Registerleiste, VorWechselWechselUndAbbruch) {
    Formular f("frm");
    auto& r = f.anlegen<Registerleiste>("xts");
    r.set_anzahl(3);
    std::vector<QString> spur;
    bool abbrechen = false;
    // The before handler sees the old and new index while the old tab is still active and can veto
    // through ab; the change handler gets the old index with the new tab already active.
    r.bei_vor_wechsel = [&](int alt, int neu, bool& ab) {
        spur.push_back(QString("vor %1->%2 aktiv %3").arg(alt).arg(neu).arg(r.aktiver_tab()));
        ab = abbrechen;
    };
    r.bei_wechsel = [&](int alt) {
        spur.push_back(QString("wechsel von %1 aktiv %2").arg(alt).arg(r.aktiver_tab()));
    };

    // Setting the tab that is already active returns true and raises neither event.
    EXPECT_TRUE(r.set_aktiver_tab(0));
    EXPECT_TRUE(spur.empty()) << "the active tab raises nothing";

    // A user choice runs the before handler and then the change handler, in that order.
    EXPECT_TRUE(r.benutzer_waehlt(2));
    EXPECT_EQ(spur, (std::vector<QString>{"vor 0->2 aktiv 0", "wechsel von 0 aktiv 2"}));

    spur.clear();
    abbrechen = true;
    // A veto makes the call return false, keeps tab 2 and skips the change handler.
    EXPECT_FALSE(r.set_aktiver_tab(1));
    EXPECT_EQ(r.aktiver_tab(), 2);
    EXPECT_EQ(spur, (std::vector<QString>{"vor 2->1 aktiv 2"}));

    spur.clear();
    // Indexes outside 0..2 return false before either handler runs.
    EXPECT_FALSE(r.set_aktiver_tab(3));  // no such tab
    EXPECT_FALSE(r.set_aktiver_tab(-1));
    EXPECT_TRUE(spur.empty());
}

TEST(Registerleiste, EinWechselImWechselBleibtDerLetzte) {
    Formular f("frm");
    auto& r = f.anlegen<Registerleiste>("xts");
    r.set_anzahl(4);
    // Redirects only while on tab 1; when the inner call lands on 3, the handler runs again, sees
    // 3 and stops.
    r.bei_wechsel = [&](int) {
        if (r.aktiver_tab() == 1) r.set_aktiver_tab(3);  // a handler that redirects
    };
    // Expected false from the outer call with tab 3 active afterwards: the last switch made inside
    // the handlers is the one that stays.
    EXPECT_FALSE(r.set_aktiver_tab(1));
    EXPECT_EQ(r.aktiver_tab(), 3);
}

TEST(Menueeintrag, GesperrterEintragIgnoriertKlicks) {
    Formular f("frm");
    auto& m = f.anlegen<Menueeintrag>("mnu");
    int n = 0;
    m.bei_klick = [&] { ++n; };
    // klick() from code counts while enabled; once disabled, neither the user click nor klick()
    // reaches the handler, leaving n at 1.
    m.klick();
    m.set_enabled(false);
    m.benutzer_klick();
    m.klick();
    EXPECT_EQ(n, 1);
}

TEST(Verschachtelung, KetteUeberVerschiedeneArten) {
    // A list handler writes a text field whose handler ticks a box: the whole chain
    // has run before set_list_index returns.
    Formular f("frm");
    auto& l = f.anlegen<Liste>("cmb");
    auto& t = f.anlegen<Textfeld>("txt");
    auto& k = f.anlegen<Kontrollkasten>("chk");
    l.set_eintraege({"a", "b"});
    std::vector<QString> spur;
    l.bei_klick = [&] {
        spur.push_back("liste an");
        t.set_text(l.text());
        // k.wert() is read after t.set_text returns, so it already shows the 1 the text handler
        // set.
        spur.push_back("liste aus, kasten " + QString::number(k.wert()));
    };
    t.bei_aenderung = [&] {
        spur.push_back("text " + t.text());
        k.set_wert(1);
    };
    k.bei_klick = [&] { spur.push_back("kasten"); };
    l.set_list_index(1);
    // Trace: the list handler starts, sets the text to "b", the text handler ticks the box, the
    // box handler runs, and only then does the list handler finish.
    EXPECT_EQ(spur, (std::vector<QString>{"liste an", "text b", "kasten", "liste aus, kasten 1"}));
}

// ---- arrays, lookup, observers -------------------------------------------

TEST(Steuerfeld, IndexUndNamen) {
    Formular f("frm");
    // An array of text fields sharing the name txt_cv, with each element addressed by its index.
    Steuerfeld<Textfeld> txt_cv(f, "txt_cv");
    auto& e = txt_cv.anlegen(200);
    EXPECT_EQ(&txt_cv[200], &e);
    // An element's full name is the array name with the index in parentheses; a control outside an
    // array keeps its bare name.
    EXPECT_EQ(e.voller_name(), "txt_cv(200)");
    EXPECT_EQ(e.index(), 200);
    EXPECT_TRUE(txt_cv.hat(200));
    EXPECT_FALSE(txt_cv.hat(201));
    EXPECT_EQ(f.anlegen<Bezeichnung>("lab_status").voller_name(), "lab_status");

    // A missing index throws std::out_of_range, and its message carries the full name, here
    // txt_cv(201).
    try {
        (void)txt_cv[201];
        ADD_FAILURE() << "a missing index must throw";
    } catch (const std::out_of_range& x) {
        EXPECT_NE(std::string(x.what()).find("txt_cv(201)"), std::string::npos) << x.what();
    }
    // Creating an index that already exists throws std::logic_error and leaves the count at 1.
    EXPECT_THROW(txt_cv.anlegen(200), std::logic_error);
    EXPECT_EQ(txt_cv.anzahl(), 1);
}

TEST(Formular, FindenNachNameUndIndex) {
    Formular f("frm");
    Steuerfeld<Kontrollkasten> chk(f, "chk_cv004");
    auto& k3 = chk.anlegen(3);
    auto& einzeln = f.anlegen<Textfeld>("txt_notiz");
    // finden needs the index for an array element. Without it, with a missing index, with
    // different letter case or with an unknown name, it returns nullptr.
    EXPECT_EQ(f.finden("chk_cv004", 3), &k3);
    EXPECT_EQ(f.finden("chk_cv004", 4), nullptr);
    EXPECT_EQ(f.finden("chk_cv004"), nullptr) << "an array element is not found without its index";
    EXPECT_EQ(f.finden("txt_notiz"), &einzeln);
    EXPECT_EQ(f.finden("TXT_NOTIZ"), nullptr);
    EXPECT_EQ(f.finden("gibt_es_nicht"), nullptr);
    // Each control knows the form it was created in.
    EXPECT_EQ(einzeln.formular(), &f);
}

// Observer that logs each notification as the control's full name and the kind of change; anzahl
// counts the entries of one kind.
struct Protokollant : Beobachter {
    std::vector<std::pair<QString, Aenderung>> meldungen;
    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        meldungen.emplace_back(e.voller_name(), was);
    }
    int anzahl(Aenderung was) const {
        return int(std::count_if(meldungen.begin(), meldungen.end(),
                                 [was](const auto& m) { return m.second == was; }));
    }
};

TEST(Beobachter, WirdBenachrichtigtUndErfaehrtVomEnde) {
    Protokollant p;
    {
        Formular f("frm");
        auto& rahmen = f.anlegen<Rahmen>("fra");
        // Created with index 2 inside the frame, so its full name is txt(2).
        auto& t = f.anlegen<Textfeld>("txt", 2, &rahmen);
        t.anmelden(&p);
        // Registering the same observer twice still yields one notice per change.
        t.anmelden(&p);  // once is enough
        t.set_text("x");
        // The second set_text repeats the held value and sends no notice, so one Wert notice and
        // one Eigenschaft notice remain.
        t.set_text("x");
        t.set_enabled(false);
        EXPECT_EQ(p.anzahl(Aenderung::Wert), 1);
        EXPECT_EQ(p.anzahl(Aenderung::Eigenschaft), 1);
        // Cleared before the form goes out of scope, so the only entry left afterwards is the
        // removal notice sent when the form is destroyed.
        p.meldungen.clear();
    }
    // p is declared outside the block and outlives the form, which lets it receive that notice.
    ASSERT_EQ(p.meldungen.size(), 1u);
    EXPECT_EQ(p.meldungen[0].first, "txt(2)");
    EXPECT_EQ(p.meldungen[0].second, Aenderung::Entfernt);
}

TEST(Beobachter, AbgemeldeteHoerenNichtsMehr) {
    Formular f("frm");
    Protokollant p, q;
    auto& k = f.anlegen<Kontrollkasten>("chk");
    k.anmelden(&p);
    k.anmelden(&q);
    // Only q stays registered, so only q sees the box's change.
    k.abmelden(&p);
    k.set_wert(1);
    EXPECT_TRUE(p.meldungen.empty());
    EXPECT_EQ(q.meldungen.size(), 1u);
    // f is declared before p and q and so is destroyed after them; unregistering q keeps the
    // form's removal notice from reaching an observer that no longer exists.
    k.abmelden(&q);
}

// A redraw tells the views once, and not at all when it drew what was there.
TEST(Bild, NeuZeichnenMeldetNurEineAenderung) {
    Formular f("frm");
    Protokollant p;
    auto& b = f.anlegen<Bild>("pic");
    b.anmelden(&p);
    // neu_zeichnen runs the lambda to record the drawing commands; they replace the picture's
    // earlier commands, so two remain after each redraw.
    auto zeichnen = [&b](double x) {
        b.neu_zeichnen([&b, x] {
            b.linie(0, 0, x, 10, rgb(0, 0, 0));
            b.text(x, 0, "A", Schrift{}, rgb(0, 0, 0), 90, 11);
        });
    };
    zeichnen(5);
    EXPECT_EQ(p.anzahl(Aenderung::Zeichnung), 1);
    ASSERT_EQ(b.befehle().size(), 2u);
    // The text command's last argument is kept as pixelhoehe.
    EXPECT_EQ(b.befehle()[1].pixelhoehe, 11);
    // Drawing the same commands again sends no Zeichnung notice; moving x to 6 does.
    zeichnen(5);
    EXPECT_EQ(p.anzahl(Aenderung::Zeichnung), 1) << "the same drawing is no change";
    zeichnen(6);
    EXPECT_EQ(p.anzahl(Aenderung::Zeichnung), 2);
    EXPECT_EQ(b.befehle().size(), 2u) << "a redraw starts from a cleared picture";
    // p is declared after f and destroyed first, so it is unregistered before the picture goes
    // away.
    b.abmelden(&p);
}

// ---- the real wait -------------------------------------------------------

TEST(QtWarter, NullSekundenVerarbeitetAnstehendeEreignisse) {
    SystemUhr uhr;
    QtWarter w(uhr);
    QObject ziel;
    int gelaufen = 0;
    // Two pending events, a queued call and a zero-interval timer; neither may run before the wait
    // processes events.
    QMetaObject::invokeMethod(&ziel, [&] { ++gelaufen; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &ziel, [&] { ++gelaufen; });
    EXPECT_EQ(gelaufen, 0);
    // warten(0) still makes one pass over the pending events and runs both.
    w.warten(0);
    EXPECT_EQ(gelaufen, 2);
    w.warten(-1);  // negative: one pass as well, nothing left to run
    EXPECT_EQ(gelaufen, 2);
}

TEST(QtWarter, WartetMindestensDieZeit) {
    SystemUhr uhr;
    QtWarter w(uhr);
    const auto start = uhr.ms();
    // The argument is in seconds: 0.05 must take at least 50 ms on the clock.
    w.warten(0.05);
    EXPECT_GE(uhr.ms() - start, 50);
}

TEST(QtWarter, AufweckenBeendetDasWartenFrueh) {
    SystemUhr uhr;
    QtWarter w(uhr);
    QObject ziel;
    // Posted from the first pass, so it runs inside the waiting loop.
    QMetaObject::invokeMethod(
        &ziel,
        [&] { QMetaObject::invokeMethod(&ziel, [&] { w.aufwecken(); }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
    // The outer queued call runs in the first pass and posts aufwecken, which can then run only
    // inside the waiting loop; the 1000 ms bound lies well below the 2 s asked for.
    const auto start = uhr.ms();
    w.warten(2.0);
    EXPECT_LT(uhr.ms() - start, 1000);
}

TEST(QtWarter, AufweckenImErstenDurchlaufGehtNichtVerloren) {
    // Data that arrives while the pending events are processed must end the wait too.
    SystemUhr uhr;
    QtWarter w(uhr);
    QObject ziel;
    // The wake is queued before the wait begins and runs during its first pass over pending
    // events.
    QMetaObject::invokeMethod(&ziel, [&] { w.aufwecken(); }, Qt::QueuedConnection);
    const auto start = uhr.ms();
    w.warten(2.0);
    EXPECT_LT(uhr.ms() - start, 1000);
}

TEST(QtWarter, AufweckenInEinerVerschachteltenWartezeitWecktAuchDieAeussere) {
    // A timer runs a pause inside a wait for data; the data come during the pause.
    SystemUhr uhr;
    QtWarter w(uhr);
    QObject ziel;
    // After 10 ms the timer starts an inner 0.2 s wait, and 10 ms into it aufwecken runs; the
    // outer 5 s wait must end as well, checked against 2500 ms.
    QTimer::singleShot(10, &ziel, [&] {
        QTimer::singleShot(10, &ziel, [&] { w.aufwecken(); });
        w.warten(0.2);
    });
    const auto start = uhr.ms();
    w.warten(5.0);
    EXPECT_LT(uhr.ms() - start, 2500);
}

}  // namespace
