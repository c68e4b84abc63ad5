// The function selection dialog on screen: opened modally by a picker, the green mark,
// a double click that chooses and closes, and how fast it opens.

#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using editoren::funktionen::Funktionsauswahl;

// Each test gets a fresh main window whose program folder is a temporary folder holding the German
// language file, with dialogs shown through the real Qt dialog service kept here.
class FunktionsauswahlFenster : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        // The copy must succeed before the language is applied, or the captions checked below
        // would not be the German ones.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/Deutsch.lang"),
                                ordner.path() + "/Deutsch.lang"));
        // The services are set before the main window is built, so everything it creates uses this
        // folder, dialog service and text measure.
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &fenster;
        d.textmass = &textmass;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        h->sprache = "Deutsch";
        h->sprache_anwenden();
    }
    // Resetting here makes the main window go while the dialog service and text measure it was
    // given still exist.
    void TearDown() override { h.reset(); }

    Funktionsauswahl& dialog() { return *h->frm_funktionsauswahl; }
    // Returns null when the dialog has no window yet or the control has no widget in it.
    QWidget* widget(const formular::Steuerelement& e) {
        auto* w = fenster.vorhandenes_fenster(dialog());
        return w ? w->widget_von(&e) : nullptr;
    }

    // SetUp then points the dialog and text measure of formular::dienste() at the real Qt services
    // below.
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst fenster;
    oberflaeche::QtTextmass textmass;
    QTemporaryDir ordner;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
};

// benutzer_klick runs the dialog's modal loop and returns only once the dialog closes, so every
// check on the open dialog sits in the zero-timeout callback, which fires inside that loop.
TEST_F(FunktionsauswahlFenster, PickerOeffnetModalUndDoppelklickWaehlt) {
    ASSERT_NE(fenster.vorhandenes_fenster(dialog()), nullptr) << "made at start-up";
    auto& picker = h->konfig.uctr_funktion[54];
    picker.set_funktion_nr(31);
    // Cleared so that a true at the end can only come from the choice made in the dialog.
    h->zustand.projekt_geaendert = false;

    QElapsedTimer uhr;
    // Stays -1 if the callback never ran, which the EXPECT_GE below catches.
    qint64 offen_ms = -1;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        offen_ms = uhr.elapsed();
        auto* w = fenster.vorhandenes_fenster(dialog());
        modal = w && w->isVisible() && w->windowModality() == Qt::ApplicationModal;
        auto* o40 = static_cast<QRadioButton*>(widget(dialog().opt_funktion[40]));
        ASSERT_NE(o40, nullptr);
        // The point x = 8 at half height lies on the radio indicator.
        QTest::mouseClick(o40, Qt::LeftButton, {}, QPoint(8, o40->height() / 2));
        EXPECT_EQ(dialog().aktuelle_wahl(), 40);
        EXPECT_EQ(o40->palette().color(QPalette::Window), QColor(170, 255, 170));
        // Drawn green, not only set so.
        EXPECT_EQ(o40->grab().toImage().pixelColor(o40->width() - 3, 2), QColor(170, 255, 170));
        // A screenshot of the whole dialog is saved only when the variable names a file.
        if (const QString bild = qEnvironmentVariable("TONARIX_BILD"); !bild.isEmpty()) w->grab().save(bild);
        // The double click chooses 40 and closes the dialog, ending the modal loop so
        // benutzer_klick returns.
        QTest::mouseDClick(o40, Qt::LeftButton, {}, QPoint(8, o40->height() / 2));
    });
    uhr.start();
    picker.benutzer_klick();
    std::cout << "dialog open after " << offen_ms << " ms\n";
    EXPECT_TRUE(modal);
    EXPECT_GE(offen_ms, 0);
    EXPECT_LT(offen_ms, 100);
    EXPECT_EQ(picker.funktion_nr(), 40);
    EXPECT_EQ(picker.funktion(), "Ausgang 10");
    EXPECT_TRUE(h->zustand.projekt_geaendert);
    // The window is hidden, not destroyed: it is still found and dereferenced here.
    EXPECT_FALSE(fenster.vorhandenes_fenster(dialog())->isVisible());
}

TEST_F(FunktionsauswahlFenster, SchliessfeldLaesstAllesUnveraendert) {
    auto& picker = h->konfig.uctr_funktion[6];
    picker.set_funktion_nr(66);
    h->zustand.projekt_geaendert = false;
    QTimer::singleShot(0, [&] {
        // This click only moves the mark; closing the window discards it, so the picker keeps 66.
        QTest::mouseClick(widget(dialog().opt_funktion[45]), Qt::LeftButton, {}, QPoint(8, 8));
        fenster.vorhandenes_fenster(dialog())->close();
    });
    picker.benutzer_klick();
    EXPECT_EQ(picker.funktion_nr(), 66);
    EXPECT_FALSE(h->zustand.projekt_geaendert);
    EXPECT_FALSE(dialog().sichtbar());
}

// The function-sequence step picker offers no function sequence: their options are
// disabled and drawn greyed, the others in black.
TEST_F(FunktionsauswahlFenster, GesperrteOptionenSindGrau) {
    // The darkest pixel of an option's caption, as it is drawn.
    auto dunkelster = [](QWidget* o) {
        // Scanning starts at a fifth of the width to skip the indicator, and d starts at white
        // (255).
        const QImage bild = o->grab().toImage();
        int d = 255;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = bild.width() / 5; x < bild.width(); ++x) d = std::min(d, qGray(bild.pixel(x, y)));
        return d;
    };
    struct Fall {
        int picker;
        bool sequenzen_frei;
    };
    // Picker 276 must lock the sequence numbers, 130 and above; picker 54 leaves them free.
    for (const Fall f : {Fall{276, false}, Fall{54, true}}) {
        SCOPED_TRACE(f.picker);
        QTimer::singleShot(0, [&] {
            for (int nr : {130, 133, 137, 66, 31}) {
                auto* o = static_cast<QRadioButton*>(widget(dialog().opt_funktion[nr]));
                ASSERT_NE(o, nullptr);
                // For example, with picker 276: 133 gives false || false, so disabled; 66 gives
                // true, so enabled with either picker.
                const bool frei = nr < 130 || f.sequenzen_frei;
                EXPECT_EQ(o->isEnabled(), frei) << nr;
                // A disabled option's text colour lives in the Disabled group, so that is the
                // group read.
                const QPalette::ColorGroup gruppe = frei ? QPalette::Active : QPalette::Disabled;
                EXPECT_EQ(o->palette().color(gruppe, QPalette::WindowText) == QColor(0, 0, 0), frei) << nr;
                // The gap between 60 and 90 keeps black and grey text apart.
                if (frei)
                    EXPECT_LT(dunkelster(o), 60) << nr << " black text";
                else
                    EXPECT_GT(dunkelster(o), 90) << nr << " greyed text";
            }
            // Closing ends the modal loop so benutzer_klick returns and the next case runs; f,
            // captured by reference, is still alive then.
            fenster.vorhandenes_fenster(dialog())->close();
        });
        h->konfig.uctr_funktion[f.picker].benutzer_klick();
    }
}

// The picker is a white box that shows its name; a click reaches the owner only while
// the picker is enabled.
TEST(Funktionsbox, WeisserKastenKlickNurWennFreigegeben) {
    formular::Formular f("frm_test");
    f.set_geometrie({0, 0, 4000, 1000});
    // The picker is made directly on a bare form, with no main window.
    auto& w = f.anlegen<formular::Funktionswahl>("uctr_funktion", 6, nullptr, {120, 120, 3000, 300});
    w.set_funktion("Ausgang 1");
    int klicks = 0;
    w.bei_klick = [&] { ++klicks; };
    oberflaeche::FormularFenster fenster(f);
    QWidget* box = fenster.widget_von(&w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->accessibleName(), "Ausgang 1");
    const QImage bild = box->grab().toImage();
    EXPECT_EQ(bild.pixelColor(bild.width() / 3, 2), QColor(255, 255, 255)) << "white inside the border";
    // White at row 2 but black at column 0 means the border is one pixel wide.
    EXPECT_EQ(bild.pixelColor(0, bild.height() / 2), QColor(0, 0, 0)) << "single border";
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 5));
    // Both the caption area and the arrow pass the click on.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, 5));  // the arrow
    EXPECT_EQ(klicks, 2);
    w.set_enabled(false);
    // Once disabled, the click no longer reaches bei_klick, so the count stays 2.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(klicks, 2);
}

}  // namespace
