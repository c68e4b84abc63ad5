// Every window besides the main one is a dialog of it: no minimise or maximise button, no
// taskbar entry of its own, kept in front of the main window; the main window can still
// be minimised.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "sound/soundauswahl.h"
#include "sound/soundsimulation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds the main form and its window first, then one of each other form, and checks every form's
// window and drawing against the main one.
TEST(Dialogfenster, JedesFensterAusserDemHauptfensterIstSeinDialog) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst dialog;
    formular::dienste().programmordner = ordner.path() + "/";
    formular::dienste().dialog = &dialog;

    hauptfenster::Hauptfenster h;
    auto& haupt = dialog.fenster(h);
    // The owner is looked up each time it is asked for; since the main window already exists, it
    // returns that window, which the loop then expects as each dialog's transient parent.
    dialog.besitzer = [&dialog, &h]() -> QWidget* { return dialog.vorhandenes_fenster(h); };
    h.form_load();

    datenkabel::Diagnose diagnose(h);
    datenkabel::Fernfunktionen fern(h);
    datenkabel::Brenvik brenvik(h);
    sound::Soundsimulation simulation(h, nullptr);
    hauptfenster::hilfe::Infofenster info(h);
    bool vorschau = false;
    sound::Soundauswahl auswahl([](int) { return QString(); }, vorschau);

    // A dialog may carry neither flag; the main window must keep the minimise one.
    const Qt::WindowFlags knoepfe = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    EXPECT_FALSE(haupt.ist_dialog());
    EXPECT_EQ(haupt.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(haupt.windowFlags() & Qt::WindowMinimizeButtonHint) << "the main window can be minimised";

    std::set<QString> geprueft;
    // Walks every registered form except the main one; the set compared afterwards requires
    // exactly these seven names, so a form added later fails the test until it is listed.
    for (formular::Formular* f : formular::Formular::alle()) {
        if (f == &h) continue;
        SCOPED_TRACE(f->name().toStdString());
        // Its own drawing (the outline) lies inside its client area, in layout pixels.
        f->benutzer_malt();
        // Geometry is in twips at 15 per layout pixel: a width of 6000 gives 400 pixels, so the
        // last allowed x is 399.
        const double rechts = f->geometrie().breite / 15.0 - 1, unten = f->geometrie().hoehe / 15.0 - 1;
        for (const auto& z : f->zeichnung())
            for (auto [x, y] : {std::pair{z.x1, z.y1}, std::pair{z.x2, z.y2}})
                EXPECT_TRUE(x >= 0 && y >= 0 && x <= rechts && y <= unten) << x << "," << y << " outside "
                                                                            << rechts << "," << unten;
        // Creates the form's Qt window here, after besitzer is set, so it gets the main window as
        // owner.
        auto& w = dialog.fenster(*f);
        geprueft.insert(f->name());
        EXPECT_TRUE(w.ist_dialog());
        EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(w.windowFlags() & knoepfe);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
        // The dialog has no widget parent, only a transient parent on its window handle.
        EXPECT_EQ(w.parentWidget(), nullptr) << "its life is the form's";
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->transientParent(), haupt.windowHandle());
    }
    EXPECT_EQ(geprueft, (std::set<QString>{"frm_funktionsauswahl", "frm_diagnose", "frm_rs232_function",
                                           "frm_rs232_brenvik", "frm_soundsimulation", "frm_info",
                                           "frm_sound_select"}));

    // Shown modally, the dialog keeps its kind and its owner.
    bool gezeigt = false;
    // The timer fires while modal_zeigen is showing the window, then hides the form so the modal
    // showing can end and the test go on.
    QTimer::singleShot(0, [&] {
        auto* w = dialog.vorhandenes_fenster(info);
        ASSERT_NE(w, nullptr);
        gezeigt = w->isVisible() && !(w->windowFlags() & knoepfe) &&
                  w->windowHandle()->transientParent() == haupt.windowHandle();
        info.set_sichtbar(false);
    });
    dialog.modal_zeigen(info);
    EXPECT_TRUE(gezeigt);
}

// Language names as the language files spell them map to a locale: case does not matter
// ("nederlands"), the English name also works, and an unknown or empty name gives no locale,
// counted here as AnyLanguage.
TEST(DialogSprache, NameDerSpracheAlsLocale) {
    struct Fall {
        const char* name;
        QLocale::Language sprache;
    } faelle[] = {{"Deutsch", QLocale::German},  {"English", QLocale::English}, {"Francais", QLocale::French},
                  {"Dansk", QLocale::Danish},    {"nederlands", QLocale::Dutch}, {"Espa\u00f1ol", QLocale::Spanish},
                  {"German", QLocale::German},   {"Klingonisch", QLocale::AnyLanguage}, {"", QLocale::AnyLanguage}};
    for (const Fall& f : faelle) {
        const auto ort = oberflaeche::sprache_als_locale(QString::fromUtf8(f.name));
        EXPECT_EQ(ort ? ort->language() : QLocale::AnyLanguage, f.sprache) << f.name;
    }
}

// The buttons of a message box in the program's language, whichever language file it is.
TEST(DialogSprache, KnoepfeDerMeldungenFolgenDerSprache) {
    // Qt's own translation files supply the German and French button texts; without them the cases
    // below could not pass.
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        << "Qt's translations are missing (Debian: qt6-translations-l10n, scripts/setup installs it)";
    oberflaeche::QtDialogdienst dialog;
    // The box is modal, so it is read from a zero timer that fires inside meldung; mnemonic '&'
    // signs are removed, the box is rejected so meldung returns, and the texts are sorted because
    // button order differs between platforms.
    auto knoepfe = [&dialog](formular::Knoepfe k) {
        QStringList texte;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) texte << b->text().remove('&');
            box->reject();
        });
        dialog.meldung("?", "", formular::Symbol::Frage, k);
        texte.sort();
        return texte;
    };
    struct Fall {
        const char* sprache;
        QStringList ja_nein_abbrechen;
    } faelle[] = {{"Deutsch", {"Abbrechen", "Ja", "Nein"}},
                  {"English", {"Cancel", "No", "Yes"}},
                  {"Francais", {"Annuler", "Non", "Oui"}},
                  {"Klingonisch", {"Cancel", "No", "Yes"}}};
    for (const Fall& f : faelle) {
        dialog.sprache_gewaehlt(f.sprache);
        EXPECT_EQ(knoepfe(formular::Knoepfe::JaNeinAbbrechen), f.ja_nein_abbrechen) << f.sprache;
    }
    // After German is chosen again, the single OK button reads "OK".
    dialog.sprache_gewaehlt("Deutsch");
    EXPECT_EQ(knoepfe(formular::Knoepfe::Ok), QStringList{"OK"});
}

}  // namespace
