// Enter and Escape in the real windows, as a user presses them: Escape closes every window
// as its Cancel does (or its close box, where it has no such button), Enter presses the
// focused button or the window's default one; the sound picker opens a typed path, and a
// button whose command is on the mouse press works from the keyboard too.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "sound/soundauswahl.h"
#include "sound/soundsimulation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace {

using oberflaeche::FormularFenster;

// The Qt window service, with message boxes recorded, not shown.
class Fensterdienst : public oberflaeche::QtDialogdienst {
public:
    formular::Antwort meldung(const QString& text, const QString&, formular::Symbol, formular::Knoepfe) override {
        meldungen << text;
        return formular::Antwort::Ok;
    }
    QStringList meldungen;
};

class DialogTasten : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/Deutsch.lang"), ordner.filePath("Deutsch.lang")));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &fenster;
        d.textmass = &textmass;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        haupt = &fenster.fenster(*h);
        fenster.besitzer = [this]() -> QWidget* { return haupt; };
        h->form_load();
        h->sprache = "Deutsch";
        h->sprache_anwenden();
        haupt->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt));
    }
    void TearDown() override { h.reset(); }

    // Runs `bedienen` on the window of form f once it is on screen and active (the modal
    // window's own loop runs meanwhile); a window still open afterwards is hidden, so the
    // test goes on.
    void im_fenster(formular::Formular& f, const std::function<void(FormularFenster&)>& bedienen) {
        QTimer::singleShot(0, [this, &f, bedienen] {
            FormularFenster* w = fenster.vorhandenes_fenster(f);
            if (!w || !w->isVisible()) {
                ADD_FAILURE() << f.name().toStdString() << " not shown";
                return;
            }
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << f.name().toStdString() << " never active";
            bedienen(*w);
            if (fenster.vorhandenes_fenster(f) && f.sichtbar()) f.set_sichtbar(false);
        });
    }
    // The main window active again, as the window manager leaves it when a dialog closes
    // (offscreen, a window hidden keeps the activation).
    void haupt_aktivieren() {
        haupt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt));
    }
    // A key as the user presses it: to the widget that has the focus, else to the window.
    static void taste(FormularFenster& w, Qt::Key k) {
        QWidget* ziel = QApplication::focusWidget();
        QTest::keyClick(ziel && ziel->window() == &w ? ziel : &w, k);
    }
    QWidget* widget_von(const formular::Steuerelement& e) {
        auto* w = fenster.vorhandenes_fenster(*e.formular());
        return w ? w->widget_von(&e) : nullptr;
    }

    testhilfen::DiensteFuerTest dienste;
    Fensterdienst fenster;
    oberflaeche::QtTextmass textmass;
    QTemporaryDir ordner;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    FormularFenster* haupt = nullptr;
};

// Every window besides the main one: Escape closes it as its Cancel (or close box) does;
// where it has a default button, Enter with no button focused presses that one, and where
// it has none (or that one is disabled) Enter leaves the window open. The main window stays.
TEST_F(DialogTasten, EscapeSchliesstJedesFensterEnterDruecktDenStandardknopf) {
    bool vorschau = false;
    struct Fall {
        std::unique_ptr<formular::Formular> eigen;
        formular::Formular* form;
        bool enter_schliesst;  // its default button is there and enabled
    };
    std::vector<Fall> faelle;
    auto dazu = [&](std::unique_ptr<formular::Formular> f, bool standard) {
        formular::Formular* p = f.get();
        faelle.push_back({std::move(f), p, standard});
    };
    faelle.push_back({nullptr, h->frm_funktionsauswahl.get(), true});
    dazu(std::make_unique<hauptfenster::hilfe::Infofenster>(*h), true);
    dazu(std::make_unique<sound::Soundauswahl>([](int) { return QString(); }, vorschau), false);
    dazu(std::make_unique<datenkabel::Fernfunktionen>(*h), false);
    dazu(std::make_unique<datenkabel::Diagnose>(*h), false);
    dazu(std::make_unique<datenkabel::Brenvik>(*h), false);
    dazu(std::make_unique<sound::Soundsimulation>(*h, nullptr), true);

    std::set<QString> geprueft;
    for (const Qt::Key k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        for (Fall& fall : faelle) {
            formular::Formular& f = *fall.form;
            const bool schliesst = k == Qt::Key_Escape || fall.enter_schliesst;
            SCOPED_TRACE(f.name().toStdString() + (k == Qt::Key_Escape ? " Escape" : " Enter"));
            bool erreicht = false, zu = false;
            im_fenster(f, [&](FormularFenster& w) {
                erreicht = true;
                // No button focused: the key goes to the window's default or cancel button.
                w.flaeche()->setFocus(Qt::OtherFocusReason);
                taste(w, k);
                zu = !f.sichtbar();
            });
            fenster.modal_zeigen(f);
            EXPECT_TRUE(erreicht);
            EXPECT_EQ(zu, schliesst) << (schliesst ? "the window stays open" : "Enter closed the window");
            geprueft.insert(f.name());
        }
    }
    std::set<QString> alle;
    for (formular::Formular* f : formular::Formular::alle())
        if (f != h.get()) alle.insert(f->name());
    EXPECT_EQ(geprueft, alle) << "every window of the program";

    haupt_aktivieren();
    taste(*haupt, Qt::Key_Escape);
    taste(*haupt, Qt::Key_Return);
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_TRUE(fenster.meldungen.isEmpty()) << fenster.meldungen.join(" | ").toStdString();
}

// Choose function from a picker: Enter on the OK the choice has focused takes it, Enter on
// an option presses OK as well, and Escape after another choice leaves the picker as it was.
TEST_F(DialogTasten, FunktionsauswahlEnterNimmtEscapeVerwirft) {
    auto& d = *h->frm_funktionsauswahl;
    auto& picker = h->konfig.uctr_funktion[54];
    picker.set_funktion_nr(31);
    auto waehlen = [&](int nr, Qt::Key k, bool fokus_auf_option) {
        haupt_aktivieren();
        im_fenster(d, [&](FormularFenster&) {
            QWidget* o = widget_von(d.opt_funktion[nr]);
            ASSERT_NE(o, nullptr);
            QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
            EXPECT_EQ(QApplication::focusWidget(), widget_von(d.cmd_ok)) << "the choice focuses OK";
            if (fokus_auf_option) o->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), k);
            EXPECT_FALSE(d.sichtbar()) << "the dialog stays open";
        });
        picker.benutzer_klick();
    };
    waehlen(40, Qt::Key_Return, false);
    EXPECT_EQ(picker.funktion_nr(), 40);
    waehlen(45, Qt::Key_Enter, true);
    EXPECT_EQ(picker.funktion_nr(), 45);
    h->zustand.projekt_geaendert = false;
    waehlen(50, Qt::Key_Escape, false);
    EXPECT_EQ(picker.funktion_nr(), 45) << "Escape chooses nothing";
    EXPECT_FALSE(h->zustand.projekt_geaendert);
}

// The sound picker from the keyboard alone: Space on a row's open button opens it; a whole
// path typed into the file-name field enables Open and Enter takes it; Enter in the folder
// list opens the folder, in the file list it chooses the file; Escape cancels whatever
// the field holds.
TEST_F(DialogTasten, SoundauswahlNurMitDerTastatur) {
    QTemporaryDir wavs;
    ASSERT_TRUE(wavs.isValid());
    ASSERT_TRUE(QDir(wavs.path()).mkpath("anderswo/tief"));
    ASSERT_TRUE(testhilfen::wav_anlegen(wavs.filePath("liste.wav")));
    const QString weit = wavs.filePath("anderswo/tief/hupe.wav");
    ASSERT_TRUE(testhilfen::wav_anlegen(weit));
    h->zustand.soundordner = wavs.path() + "/";
    h->xts_main.set_aktiver_tab(0);
    const int slot = h->zeilen_slot[0];

    // Opens the picker with Space on the row's open button and works it, once it is on
    // screen; a picker left open is closed, so the test goes on.
    auto oeffnen = [&](const std::function<void(sound::Soundauswahl&, FormularFenster&)>& bedienen) {
        haupt_aktivieren();
        bool gesehen = false;
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            auto* p = static_cast<sound::Soundauswahl*>(formular::Formular::nach_name("frm_sound_select"));
            FormularFenster* w = p ? fenster.vorhandenes_fenster(*p) : nullptr;
            if (!w || !w->isVisible()) return;
            takt.stop();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            gesehen = true;
            bedienen(*p, *w);
            if (formular::Formular::nach_name("frm_sound_select") == p && p->sichtbar()) {
                ADD_FAILURE() << "the picker stays open";
                p->set_sichtbar(false);
            }
        });
        takt.start(10);
        QWidget* knopf = widget_von(h->zeilen.cmd_open[0]);
        ASSERT_TRUE(knopf && knopf->isVisible());
        knopf->setFocus(Qt::TabFocusReason);
        QTest::keyClick(knopf, Qt::Key_Space);
        EXPECT_TRUE(gesehen) << "Space opened no picker";
    };

    oeffnen([&](sound::Soundauswahl& p, FormularFenster&) {
        auto* feld = qobject_cast<QLineEdit*>(widget_von(p.txt_filename));
        auto* auf = widget_von(p.cmd_oeffnen);
        ASSERT_TRUE(feld && auf);
        feld->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(feld, QDir::toNativeSeparators(weit));
        EXPECT_TRUE(auf->isEnabled()) << "a typed whole path enables Open";
        QTest::keyClick(feld, Qt::Key_Return);
    });
    EXPECT_EQ(h->soundtabelle[slot].filename, weit);
    EXPECT_EQ(h->zustand.soundordner, wavs.filePath("anderswo/tief/"));

    h->zustand.soundordner = wavs.path() + "/";

    oeffnen([&](sound::Soundauswahl& p, FormularFenster&) {
        auto* ordner_liste = qobject_cast<QListWidget*>(widget_von(p.Dir1));
        ASSERT_NE(ordner_liste, nullptr);
        const int anderswo = int(p.ordnerpfade().indexOf(wavs.filePath("anderswo")));
        ASSERT_GE(anderswo, 0);
        ordner_liste->setFocus(Qt::TabFocusReason);
        while (ordner_liste->currentRow() < anderswo) QTest::keyClick(ordner_liste, Qt::Key_Down);
        QTest::keyClick(ordner_liste, Qt::Key_Return);
        EXPECT_EQ(p.offener_ordner().toStdString(), wavs.filePath("anderswo").toStdString()) << "Enter opens the folder";
        EXPECT_TRUE(p.sichtbar());
        // Back up to the folder with the file, and choose it in the file list.
        while (ordner_liste->currentRow() > 0 && p.ordnerpfade()[ordner_liste->currentRow()] != wavs.path())
            QTest::keyClick(ordner_liste, Qt::Key_Up);
        auto* dateien = qobject_cast<QListWidget*>(widget_von(p.File1));
        ASSERT_TRUE(dateien && dateien->count() == 1);
        dateien->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dateien, Qt::Key_Down);
        EXPECT_EQ(p.txt_filename.text(), "liste.wav");
        QTest::keyClick(dateien, Qt::Key_Return);
    });
    EXPECT_EQ(h->soundtabelle[slot].filename, wavs.filePath("liste.wav"));

    oeffnen([&](sound::Soundauswahl& p, FormularFenster&) {
        auto* feld = widget_von(p.txt_filename);
        feld->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(feld, weit);
        QTest::keyClick(feld, Qt::Key_Escape);
    });
    EXPECT_EQ(h->soundtabelle[slot].filename, wavs.filePath("liste.wav")) << "Escape cancels";
    EXPECT_TRUE(fenster.meldungen.isEmpty()) << fenster.meldungen.join(" | ").toStdString();
}

// Enter in a window of OK (its default button), Cancel, a list box with a double click and
// a field: it presses the focused button, is the list's double click on its current entry
// (the first one too), and presses OK only where nothing else takes it and OK can be used.
TEST(DialogEnter, DruecktDenFokussiertenKnopfDieListeOderDenStandardknopf) {
    testhilfen::DiensteFuerTest dienste;
    formular::Formular form("frm_enter");
    form.set_geometrie({0, 0, 6000, 3000});
    auto& liste = form.anlegen<formular::Liste>("lst_liste", -1, nullptr, {150, 150, 2400, 1500});
    auto& feld = form.anlegen<formular::Textfeld>("txt_feld", -1, nullptr, {3000, 150, 2400, 300});
    auto& ok = form.anlegen<formular::Schaltflaeche>("cmd_ok", -1, nullptr, {3000, 2100, 1200, 375});
    auto& abbrechen = form.anlegen<formular::Schaltflaeche>("cmd_abbrechen", -1, nullptr, {4500, 2100, 1200, 375});
    liste.set_listenfeld(true);
    liste.set_eintraege({"eins", "zwei"});
    QStringList gedrueckt;
    ok.bei_klick = [&] { gedrueckt << "OK"; };
    abbrechen.bei_klick = [&] { gedrueckt << "Cancel"; };
    liste.bei_doppelklick = [&] { gedrueckt << liste.eintrag(liste.list_index()); };
    form.set_sichtbar(true);
    FormularFenster f(form);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    struct Fall {
        const char* was;
        formular::Steuerelement* fokus;
        int eintrag;        // the list's current entry
        bool ok_bedienbar;  // OK enabled
        bool mit_standard;  // OK is the default button
        const char* soll;
    };
    const std::vector<Fall> faelle = {
        {"Cancel focused", &abbrechen, -1, true, true, "Cancel"},
        {"OK focused", &ok, -1, true, true, "OK"},
        {"field focused", &feld, -1, true, true, "OK"},
        {"field focused, OK disabled", &feld, -1, false, true, ""},
        {"field focused, no default button", &feld, -1, true, false, ""},
        {"list on its first entry", &liste, 0, true, true, "eins"},
        {"list on its second entry", &liste, 1, true, true, "zwei"},
        {"list without a current entry", &liste, -1, true, true, "OK"},
        {"list on its first entry, no default button", &liste, 0, true, false, "eins"},
    };
    for (const Fall& fall : faelle) {
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(fall.was) + (k == Qt::Key_Return ? ", Return" : ", Enter"));
            ok.set_enabled(fall.ok_bedienbar);
            form.standardknopf = fall.mit_standard ? &ok : nullptr;
            liste.set_list_index(fall.eintrag);
            gedrueckt.clear();
            QWidget* w = f.widget_von(fall.fokus);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), w);
            QTest::keyClick(w, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(gedrueckt.join(" ").toStdString(), fall.soll);
            EXPECT_TRUE(f.isVisible());
        }
    }
}

// The sound picker: Enter on the folder list's first folder opens it, and Enter on Cancel
// cancels though a file is chosen and Open is the default button.
TEST_F(DialogTasten, SoundauswahlEnterAufDemErstenOrdnerUndAufAbbrechen) {
    QTemporaryDir wavs;
    ASSERT_TRUE(wavs.isValid());
    ASSERT_TRUE(QDir(wavs.path()).mkpath("unten"));
    ASSERT_TRUE(testhilfen::wav_anlegen(wavs.filePath("unten/a.wav")));
    bool vorschau = false;
    sound::Soundauswahl p([](int) { return QString(); }, vorschau);
    p.ordner_oeffnen(wavs.filePath("unten"));
    haupt_aktivieren();
    im_fenster(p, [&](FormularFenster&) {
        auto* ordner_liste = qobject_cast<QListWidget*>(widget_von(p.Dir1));
        ASSERT_NE(ordner_liste, nullptr);
        ordner_liste->setFocus(Qt::TabFocusReason);
        while (ordner_liste->currentRow() > 0) QTest::keyClick(ordner_liste, Qt::Key_Up);
        ASSERT_EQ(p.Dir1.list_index(), 0);
        const QString erster = p.ordnerpfade().front();
        QTest::keyClick(ordner_liste, Qt::Key_Return);
        EXPECT_EQ(p.offener_ordner().toStdString(), erster.toStdString()) << "Enter opens the first folder";
        EXPECT_TRUE(p.sichtbar());

        // Back to the file, chosen; then Cancel focused.
        p.ordner_oeffnen(wavs.filePath("unten"));
        p.Dir1.benutzer_waehlt(p.Dir1.list_index());
        auto* dateien = qobject_cast<QListWidget*>(widget_von(p.File1));
        ASSERT_TRUE(dateien && dateien->count() == 1);
        dateien->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dateien, Qt::Key_Down);
        ASSERT_EQ(p.txt_filename.text(), "a.wav");
        ASSERT_TRUE(p.cmd_oeffnen.enabled());
        QWidget* abbrechen = widget_von(p.cmd_abbrechen);
        abbrechen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(abbrechen, Qt::Key_Return);
        EXPECT_FALSE(p.sichtbar()) << "Enter on Cancel leaves the picker open";
    });
    fenster.modal_zeigen(p);
    EXPECT_TRUE(p.ergebnis.isEmpty()) << "Enter on Cancel chose " << p.ergebnis.toStdString();
}

}  // namespace
