// The keys that move the focus, in the real windows: Tab and Shift+Tab walk every control
// shown and enabled, once each, in the window's visual order and back; no field's key
// filter sees them. Ctrl+A selects a field's text; Enter takes a field's value as leaving
// it does.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/seitenbilder/seitengang.h"
#include "sound/soundauswahl.h"
#include "sound/soundsimulation.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using formular::Art;
using formular::Steuerelement;
using oberflaeche::FormularFenster;

// What a user works with the keyboard: no labels, frames, pictures, bars or scroll bars.
bool eingabe(const Steuerelement* e) {
    switch (e->art()) {
        case Art::Textfeld:
        case Art::Kontrollkasten:
        case Art::Optionsfeld:
        case Art::Liste:
        case Art::Schieberegler:
        case Art::Schaltflaeche:
        case Art::Funktionswahl:
        case Art::Gitter:
        case Art::Registerleiste: return true;
        default: return false;
    }
}

// The input controls the window shows and lets the user work now.
std::map<QWidget*, const Steuerelement*> erreichbar(const FormularFenster& f) {
    std::map<QWidget*, const Steuerelement*> m;
    for (const Steuerelement* e : f.formular()->elemente()) {
        QWidget* w = f.widget_von(e);
        if (eingabe(e) && w && w->isVisibleTo(&f) && w->isEnabled()) m[w] = e;
    }
    return m;
}

// Presses Tab (or Shift+Tab) from a focus outside every control until the focus comes
// back to the first control reached: the controls in the order the focus visited them.
std::vector<QWidget*> gang(FormularFenster& f, bool vor, std::size_t hoechstens, QString& fehler) {
    f.flaeche()->setFocus(Qt::OtherFocusReason);
    std::vector<QWidget*> besucht;
    for (std::size_t i = 0; i <= hoechstens + 1; ++i) {
        QWidget* jetzt = QApplication::focusWidget();
        if (vor)
            QTest::keyClick(jetzt ? jetzt : &f, Qt::Key_Tab);
        else
            QTest::keyClick(jetzt ? jetzt : &f, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* neu = QApplication::focusWidget();
        if (!besucht.empty() && neu == besucht.front()) return besucht;
        if (!neu || neu == jetzt) {
            fehler = QStringLiteral("the focus stays on %1").arg(jetzt ? jetzt->objectName() : "nothing");
            return besucht;
        }
        besucht.push_back(neu);
    }
    fehler = QStringLiteral("the focus never comes back to the first control");
    return besucht;
}

std::vector<const Steuerelement*> vorfahren(const Steuerelement* e) {
    std::vector<const Steuerelement*> v;
    for (; e; e = e->eltern()) v.insert(v.begin(), e);
    return v;
}

// Findings against the visual order: each container's controls follow one another, and
// of two controls in a container the later one never lies above the earlier one in the
// same column, nor left of it on the same line (compared by the parts of the container
// that hold them).
QStringList ordnungsfehler(const std::vector<const Steuerelement*>& kette) {
    QStringList befunde;
    std::map<const Steuerelement*, std::vector<int>> im_container;
    for (int i = 0; i < int(kette.size()); ++i)
        for (const Steuerelement* c = kette[size_t(i)]->eltern(); c; c = c->eltern()) im_container[c].push_back(i);
    for (const auto& [c, stellen] : im_container)
        if (stellen.back() - stellen.front() + 1 != int(stellen.size()))
            befunde << c->voller_name() + " is left and entered again";
    std::vector<std::vector<const Steuerelement*>> pfade;
    for (const Steuerelement* e : kette) pfade.push_back(vorfahren(e));
    for (std::size_t i = 0; i < kette.size(); ++i) {
        const auto& pa = pfade[i];
        for (std::size_t j = i + 1; j < kette.size(); ++j) {
            const auto& pb = pfade[j];
            std::size_t n = 0;
            while (n < pa.size() && n < pb.size() && pa[n] == pb[n]) ++n;
            if (n == pa.size() || n == pb.size()) continue;
            const formular::Rechteck a = pa[n]->geometrie(), b = pb[n]->geometrie();
            const bool spalte = b.links < a.rechts() && a.links < b.rechts();
            const bool zeile = b.oben < a.unten() && a.oben < b.unten();
            if ((spalte && b.unten() <= a.oben) || (zeile && b.rechts() <= a.links))
                befunde << kette[j]->voller_name() + " comes after " + kette[i]->voller_name();
        }
    }
    return befunde;
}

// One window's walk both ways: every reachable control once, in visual order, and Shift+Tab
// the same way back. vorbereiten(vor) runs before each way (rows that scroll are put where
// that way scrolls them no further); each way is checked against the controls shown then,
// the way back against the way there on the controls both showed.
void kette_pruefen(FormularFenster& f, const QString& wo, const std::function<void(bool vor)>& vorbereiten = {}) {
    SCOPED_TRACE(wo.toStdString());
    if (vorbereiten) vorbereiten(true);
    QCoreApplication::processEvents();
    const auto soll = erreichbar(f);
    QString fehler;
    const auto vor = gang(f, true, soll.size(), fehler);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    std::vector<const Steuerelement*> kette;
    std::set<QWidget*> gesehen;
    for (QWidget* w : vor) {
        const auto it = soll.find(w);
        EXPECT_NE(it, soll.end()) << w->objectName().toStdString() << " is no control the window shows";
        EXPECT_TRUE(gesehen.insert(w).second) << w->objectName().toStdString() << " twice";
        if (it != soll.end()) kette.push_back(it->second);
    }
    for (const auto& [w, e] : soll)
        EXPECT_TRUE(gesehen.count(w)) << e->voller_name().toStdString() << " never reached";
    int gemeldet = 0;
    for (const QString& b : ordnungsfehler(kette))
        if (++gemeldet <= 5) ADD_FAILURE() << b.toStdString();
    if (vorbereiten) vorbereiten(false);
    QCoreApplication::processEvents();
    const auto soll_rueck = erreichbar(f);
    const auto rueck = gang(f, false, soll_rueck.size(), fehler);
    ASSERT_TRUE(fehler.isEmpty()) << "back: " << fehler.toStdString();
    const std::set<QWidget*> zurueck_gesehen(rueck.begin(), rueck.end());
    EXPECT_EQ(zurueck_gesehen.size(), rueck.size()) << "back: a control twice";
    for (const auto& [w, e] : soll_rueck)
        EXPECT_TRUE(zurueck_gesehen.count(w)) << "back: " << e->voller_name().toStdString() << " never reached";
    auto beide = [&](const std::vector<QWidget*>& weg) {
        std::vector<QWidget*> v;
        for (QWidget* w : weg)
            if (soll.count(w) && soll_rueck.count(w)) v.push_back(w);
        return v;
    };
    const auto hin = beide(vor), her = beide(rueck);
    EXPECT_TRUE(std::equal(hin.rbegin(), hin.rend(), her.begin(), her.end())) << "Shift+Tab is not Tab backwards";
}

// Tab past the last sound row shown scrolls on, Shift+Tab before the first back: the rows
// at the end of their list for Tab, at its start for Shift+Tab.
void zeilen_ans_ende(hauptfenster::Hauptfenster& h, bool vor) {
    auto& bar = *h.zeilen.scroll_sound;
    if (h.seite <= 5 && bar.visible()) bar.set_wert(vor ? bar.maximum() : bar.minimum());
}

void aktivieren(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Every control Tab reaches shows that it has the focus: its picture with the focus differs
// from its picture without.
void fokus_sichtbar_pruefen(FormularFenster& f, const QString& wo) {
    SCOPED_TRACE(wo.toStdString());
    QCoreApplication::processEvents();
    const auto soll = erreichbar(f);
    f.flaeche()->setFocus(Qt::OtherFocusReason);
    std::map<QWidget*, QImage> ohne;
    for (const auto& [w, e] : soll) ohne[w] = w->grab().toImage();
    for (std::size_t i = 0; i < soll.size(); ++i) {
        QWidget* jetzt = QApplication::focusWidget();
        QTest::keyClick(jetzt ? jetzt : &f, Qt::Key_Tab);
        QWidget* neu = QApplication::focusWidget();
        const auto it = soll.find(neu);
        if (it == soll.end()) continue;
        if (neu->grab().toImage() == ohne[neu])
            ADD_FAILURE() << it->second->voller_name().toStdString() << " (" << neu->metaObject()->className()
                          << ") shows no focus";
    }
}

// The main window after start-up, with both language files beside the program.
class Fokus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        for (const char* sprache : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + sprache, ordner.filePath(sprache)));
        formular::dienste().programmordner = ordner.path() + "/";
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        for (int i : {328, 329, 330, 331}) h->sprachtexte[size_t(i)] = QStringLiteral("<%1>").arg(i);
        fenster = std::make_unique<FormularFenster>(*h);
        aktivieren(*fenster);
        dienste.dialog.aufrufe.clear();
    }
    QWidget* widget(const Steuerelement& e) const { return fenster->widget_von(&e); }

    // Every dialog of the program in a real window of its own, shown and active.
    void jeder_dialog(const std::function<void(FormularFenster&, const QString&)>& pruefen) {
        auto& hf = *h;
        ASSERT_NE(hf.frm_funktionsauswahl, nullptr);
        bool vorschau = false;
        std::vector<std::unique_ptr<formular::Formular>> eigene;
        eigene.push_back(std::make_unique<datenkabel::Diagnose>(hf));
        eigene.push_back(std::make_unique<datenkabel::Fernfunktionen>(hf));
        eigene.push_back(std::make_unique<datenkabel::Brenvik>(hf));
        eigene.push_back(std::make_unique<sound::Soundsimulation>(hf, nullptr));
        eigene.push_back(std::make_unique<hauptfenster::hilfe::Infofenster>(hf));
        eigene.push_back(std::make_unique<sound::Soundauswahl>([](int) { return QString(); }, vorschau));
        std::vector<formular::Formular*> dialoge{hf.frm_funktionsauswahl.get()};
        for (auto& f : eigene) dialoge.push_back(f.get());
        for (formular::Formular* d : dialoge) {
            FormularFenster w(*d);
            d->set_sichtbar(true);
            aktivieren(w);
            pruefen(w, d->name());
            d->set_sichtbar(false);
        }
    }

    QTemporaryDir ordner;
    testhilfen::DiensteFuerTest dienste;  // a box nobody expects fails the test
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    std::unique_ptr<FormularFenster> fenster;
};

TEST_F(Fokus, TabGehtDurchJedeSeiteInSichtbarerFolgeUndZurueck) {
    int seiten = 0;
    seitenbilder::alle_zeigen(*h, [&](const QString& name) {
        ++seiten;
        kette_pruefen(*fenster, name, [&](bool vor) { zeilen_ans_ende(*h, vor); });
    });
    EXPECT_EQ(seiten, 49);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << "walking the focus shows no box";
}

TEST_F(Fokus, TabGehtDurchJedenDialog) {
    jeder_dialog([](FormularFenster& w, const QString& name) {
        EXPECT_FALSE(erreichbar(w).empty()) << name.toStdString();
        kette_pruefen(w, name);
    });
}

TEST_F(Fokus, JedesSteuerelementZeigtDenFokus) {
    seitenbilder::alle_zeigen(*h, [&](const QString& name) {
        zeilen_ans_ende(*h, true);
        fokus_sichtbar_pruefen(*fenster, name);
    });
    jeder_dialog([](FormularFenster& w, const QString& name) { fokus_sichtbar_pruefen(w, name); });
}

// Tab goes along a row before it goes down: in a 2x2 grid of fields the first row left to
// right, then the second, on the form and inside a frame; Shift+Tab the same way back.
TEST(FokusKette, ZweiMalZweiFelderErstDieZeileDannDieNaechste) {
    for (const bool im_rahmen : {false, true}) {
        SCOPED_TRACE(im_rahmen ? "in a frame" : "on the form");
        formular::Formular form("frm_gitter");
        form.set_geometrie({0, 0, 6000, 2400});
        formular::Steuerelement* rahmen =
            im_rahmen ? &form.anlegen<formular::Rahmen>("fra_gitter", -1, nullptr, {60, 60, 5800, 2200}) : nullptr;
        // Made column by column, so the order they were made in cannot pass for the rows.
        for (int spalte = 0; spalte < 2; ++spalte)
            for (int zeile = 0; zeile < 2; ++zeile)
                form.anlegen<formular::Textfeld>("txt_feld", 2 * zeile + spalte, rahmen,
                                                 {300 + 2700 * spalte, 400 + 700 * zeile, 2400, 300});
        form.set_sichtbar(true);
        FormularFenster f(form);
        aktivieren(f);
        QString fehler;
        const auto vor = gang(f, true, 4, fehler);
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        QStringList namen;
        for (QWidget* w : vor) namen << w->objectName();
        EXPECT_EQ(namen.join(" ").toStdString(), "txt_feld(0) txt_feld(1) txt_feld(2) txt_feld(3)");
        const auto rueck = gang(f, false, 4, fehler);
        EXPECT_TRUE(std::equal(vor.rbegin(), vor.rend(), rueck.begin(), rueck.end())) << "Shift+Tab is not Tab backwards";
    }
}

// A control that cannot take the focus for a moment keeps its place: the program hides or
// disables the focused field, or the frame around it, and the focus goes to the next field
// (not the first), Tab and Shift+Tab go on from the field's place, and the field has the
// focus again when it comes back with the focus still where that left it.
TEST(FokusKette, EinFeldDasKurzWegIstBehaeltSeinenPlatz) {
    formular::Formular form("frm_weg");
    form.set_geometrie({0, 0, 9000, 1800});
    form.anlegen<formular::Textfeld>("txt_a", -1, nullptr, {150, 300, 1800, 300});
    auto& rahmen = form.anlegen<formular::Rahmen>("fra_b", -1, nullptr, {2100, 150, 2400, 900});
    auto& b = form.anlegen<formular::Textfeld>("txt_b", -1, &rahmen, {150, 300, 1800, 300});
    form.anlegen<formular::Textfeld>("txt_c", -1, nullptr, {4650, 300, 1800, 300});
    form.anlegen<formular::Textfeld>("txt_d", -1, nullptr, {150, 1200, 1800, 300});
    form.set_sichtbar(true);
    FormularFenster f(form);
    aktivieren(f);
    using Schritt = std::function<void()>;
    auto tab = [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Tab); };
    auto zurueck = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Backtab,
                        Qt::ShiftModifier);
    };
    struct Fall {
        const char* was;
        std::vector<Schritt> schritte;
        const char* fokus;
    };
    const std::vector<Fall> faelle = {
        {"field disabled", {[&] { b.set_enabled(false); }}, "txt_c"},
        {"field hidden", {[&] { b.set_visible(false); }}, "txt_c"},
        {"field disabled and enabled", {[&] { b.set_enabled(false); }, [&] { b.set_enabled(true); }}, "txt_b"},
        {"field hidden and shown", {[&] { b.set_visible(false); }, [&] { b.set_visible(true); }}, "txt_b"},
        {"frame disabled, Tab", {[&] { rahmen.set_enabled(false); }, tab}, "txt_c"},
        {"frame disabled, Shift+Tab", {[&] { rahmen.set_enabled(false); }, zurueck}, "txt_a"},
        {"frame hidden, Shift+Tab", {[&] { rahmen.set_visible(false); }, zurueck}, "txt_a"},
        {"frame disabled and enabled", {[&] { rahmen.set_enabled(false); }, [&] { rahmen.set_enabled(true); }},
         "txt_b"},
        {"frame disabled, Tab, enabled", {[&] { rahmen.set_enabled(false); }, tab, [&] { rahmen.set_enabled(true); }},
         "txt_c"},
        {"field disabled, Tab, enabled", {[&] { b.set_enabled(false); }, tab, [&] { b.set_enabled(true); }},
         "txt_d"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        for (auto* e : std::initializer_list<formular::Steuerelement*>{&rahmen, &b}) {
            e->set_enabled(true);
            e->set_visible(true);
        }
        f.widget_von(&b)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), f.widget_von(&b));
        for (const Schritt& s : fall.schritte) s();
        QWidget* jetzt = QApplication::focusWidget();
        EXPECT_EQ((jetzt ? jetzt->objectName() : QString("nothing")).toStdString(), fall.fokus);
    }
}

// Every kind of field: Tab or Shift+Tab, then a digit, and the field left keeps its text.
TEST(FokusFelder, TabUndZifferLandenNieImVerlassenenFeld) {
    using hauptfenster::Hauptfenster;
    struct Fall {
        const char* was;
        std::function<void(Hauptfenster&)> seite;
        std::function<formular::Textfeld&(Hauptfenster&)> feld;
        const char* text;
    };
    // Sub-page k of the configuration page, then the tab of a sub-strip.
    using Leiste = formular::Registerleiste& (*)(Hauptfenster&);
    auto konfig = [](int k, Leiste leiste = nullptr, int tab = 0) {
        return [=](Hauptfenster& h) {
            h.xts_main.set_aktiver_tab(5);
            h.xts_konfig.set_aktiver_tab(k);
            if (leiste) leiste(h).set_aktiver_tab(tab);
        };
    };
    const Leiste ausgaenge = [](Hauptfenster& h) -> formular::Registerleiste& { return h.xts_ausgaenge; };
    const Leiste servo = [](Hauptfenster& h) -> formular::Registerleiste& { return h.xts_servo; };
    const Leiste motoren = [](Hauptfenster& h) -> formular::Registerleiste& { return h.xts_motoren; };
    const std::vector<Fall> faelle = {
        {"CV field", konfig(0), [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_cv[210]; }, "80"},
        {"sound-row volume", [](Hauptfenster& h) { h.xts_main.set_aktiver_tab(0); },
         [](Hauptfenster& h) -> formular::Textfeld& { return h.zeilen.txt_volume[3]; }, "250"},
        {"sound-row file name", [](Hauptfenster& h) { h.xts_main.set_aktiver_tab(2); },
         [](Hauptfenster& h) -> formular::Textfeld& { return h.zeilen.txt_filename[1]; }, "brumm.wav"},
        {"output-sequence header", konfig(9, ausgaenge, 3), [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_cv[351]; }, "1"},
        {"function-sequence header", konfig(11),
         [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_cv[353]; }, "12"},
        {"servo-sequence steps", konfig(10, servo, 0), [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_cv[401]; }, "4"},
        {"output name",
         [&](Hauptfenster& h) {
             konfig(9, ausgaenge, 0)(h);
             h.konfig.cmb_ausgang[2].set_list_index(1);  // a switched output has a name
         }, [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_a_name[2]; }, "Licht"},
        {"throttle point", konfig(1, motoren, 0), [](Hauptfenster& h) -> formular::Textfeld& { return h.konfig.txt_gas_v[4]; }, "40"},
        {"notes", [](Hauptfenster& h) { h.xts_main.set_aktiver_tab(6); },
         [](Hauptfenster& h) -> formular::Textfeld& { return h.txt_projektnotiz; }, "Notiz"},
    };
    for (const Fall& fall : faelle) {
        for (const bool vor : {true, false}) {
            SCOPED_TRACE(std::string(fall.was) + (vor ? " Tab" : " Shift+Tab"));
            testhilfen::DiensteFuerTest dienste;
            QTemporaryDir ordner;
            formular::dienste().programmordner = ordner.path() + "/";
            Hauptfenster h;
            h.form_load();
            formular::Textfeld& feld = fall.feld(h);
            fall.seite(h);
            feld.set_text(QString::fromUtf8(fall.text));
            FormularFenster fenster(h);
            aktivieren(fenster);
            QWidget* w = fenster.widget_von(&feld);
            ASSERT_TRUE(w && w->isVisibleTo(&fenster)) << "the field is not shown";
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), w);
            if (vor)
                QTest::keyClick(w, Qt::Key_Tab);
            else
                QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* neu = QApplication::focusWidget();
            EXPECT_NE(neu, w) << "the focus stays in the field";
            QTest::keyClick(neu ? neu : w, Qt::Key_5);
            EXPECT_EQ(feld.text().toStdString(), fall.text);
            const auto* z = qobject_cast<QLineEdit*>(w);
            const auto* m = qobject_cast<QPlainTextEdit*>(w);
            EXPECT_EQ((z ? z->text() : m->toPlainText()).toStdString(), fall.text) << "in the widget";
        }
    }
}

// No key handler of a field or of the form's key preview sees Tab or Shift+Tab, and no
// key filter Ctrl+A.
TEST(FokusTasten, KeinTastenhandlerSiehtTabUndKeinFilterStrgA) {
    formular::Formular form("frm_tasten");
    form.set_geometrie({0, 0, 6000, 3000});
    form.key_preview = true;
    auto& a = form.anlegen<formular::Textfeld>("txt_a", -1, nullptr, {150, 150, 2000, 300});
    auto& b = form.anlegen<formular::Textfeld>("txt_b", -1, nullptr, {150, 600, 2000, 300});
    std::vector<int> gesehen;
    form.bei_taste_runter = [&](int& c, int) { gesehen.push_back(c); };
    form.bei_taste_hoch = [&](int& c, int) { gesehen.push_back(c); };
    for (auto* t : {&a, &b}) {
        t->bei_taste_runter = [&](int& c, int) { gesehen.push_back(c); };
        t->bei_taste_hoch = [&](int& c, int) { gesehen.push_back(c); };
        t->bei_zeichen = [&](int& z) { gesehen.push_back(z); };
    }
    form.set_sichtbar(true);
    FormularFenster f(form);
    aktivieren(f);
    f.widget_von(&a)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f.widget_von(&a), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.widget_von(&b));
    QTest::keyClick(f.widget_von(&b), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.widget_von(&a));
    EXPECT_EQ(std::count(gesehen.begin(), gesehen.end(), formular::taste::tab), 0);
    EXPECT_TRUE(a.text().isEmpty() && b.text().isEmpty());

    // Ctrl+A selects, and the key filter never gets its control character.
    a.set_text("abc");
    a.bei_zeichen = [&](int& z) {
        gesehen.push_back(z);
        z = 0;
    };
    QTest::keyClick(f.widget_von(&a), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.widget_von(&a))->selectedText().toStdString(), "abc");
    EXPECT_EQ(std::count(gesehen.begin(), gesehen.end(), 1), 0);
}

TEST_F(Fokus, StrgAWaehltDenTextEinesZahlenfelds) {
    h->xts_main.set_aktiver_tab(5);
    h->xts_konfig.set_aktiver_tab(0);
    auto& cv = h->konfig.txt_cv[210];
    cv.set_text("80");
    auto* w = qobject_cast<QLineEdit*>(widget(cv));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->selectedText().toStdString(), "80");
    QTest::keyClicks(w, "55");
    EXPECT_EQ(cv.text().toStdString(), "55") << "what is typed replaces the selection";
}

// Enter runs the range check of leaving the field, the focus staying: a refused value
// shows the box and the old text returns; a value taken is the new old text.
TEST_F(Fokus, EnterNimmtDenWertWieBeimVerlassen) {
    h->xts_main.set_aktiver_tab(5);
    h->xts_konfig.set_aktiver_tab(0);
    auto& cv = h->konfig.txt_cv[210];
    cv.set_text("80");
    auto* w = qobject_cast<QLineEdit*>(widget(cv));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    auto eingeben = [&](const char* text) {
        w->selectAll();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    };
    const std::string box = "<328>10 - 100<330>";

    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    eingeben("150");
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(), box);
    EXPECT_EQ(cv.text().toStdString(), "80");
    EXPECT_EQ(w->text().toStdString(), "80");
    EXPECT_EQ(QApplication::focusWidget(), w);

    eingeben("55");
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u) << "a value in range is taken without a box";
    EXPECT_EQ(cv.text().toStdString(), "55");
    EXPECT_EQ(QApplication::focusWidget(), w);

    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    eingeben("5");
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(cv.text().toStdString(), "55") << "the value Enter took comes back, not the one from before";

    // A rule that rewrites the value: the PIN gets its four digits.
    h->xts_konfig.set_aktiver_tab(0);
    auto& pin = h->konfig.txt_cv[126];
    auto* p = qobject_cast<QLineEdit*>(widget(pin));
    ASSERT_TRUE(p && p->isVisibleTo(fenster.get()));
    QTest::mouseClick(p, Qt::LeftButton);
    p->selectAll();
    QTest::keyClicks(p, "7");
    QTest::keyClick(p, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pin.text().toStdString(), "0007");
    EXPECT_EQ(QApplication::focusWidget(), p);

    // A sound row's volume.
    h->xts_main.set_aktiver_tab(0);
    auto& vol = h->zeilen.txt_volume[0];
    auto* v = qobject_cast<QLineEdit*>(widget(vol));
    ASSERT_TRUE(v && v->isVisibleTo(fenster.get()));
    QTest::mouseClick(v, Qt::LeftButton);
    v->selectAll();
    QTest::keyClicks(v, "301");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 3u);
    EXPECT_EQ(dienste.dialog.aufrufe[2].text.toStdString(), "<328>10 - 300<330>");
    EXPECT_EQ(QApplication::focusWidget(), v);
}

}  // namespace
