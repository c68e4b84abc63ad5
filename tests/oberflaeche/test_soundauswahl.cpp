// The sound file picker on screen: opened modally by a row's open button, its lists as
// list boxes, a click that previews, a double click that chooses and closes; the hint
// line following the mouse over a row.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/dateibefehle.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "sound/soundauswahl.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The Qt window service, with Save as answered and message boxes recorded, not shown.
class Fensterdienst : public oberflaeche::QtDialogdienst {
public:
    // Every box is only recorded and answered Ok, so code that asks the user goes on as if
    // confirmed; the tests read meldungen to check that no box appeared.
    formular::Antwort meldung(const QString& text, const QString&, formular::Symbol,
                              formular::Knoepfe) override {
        meldungen << text;
        return formular::Antwort::Ok;
    }
    // Save as returns speichern_as, which stays empty until a test sets it, so saving goes to the
    // path the test chose without any dialog on screen.
    QString datei_speichern(const formular::Dateiauswahl&) override { return speichern_als; }
    QStringList meldungen;
    QString speichern_als;
};

class SoundauswahlFenster : public testing::Test {
protected:
    // The language file is copied into the temporary program folder before the services point
    // there, so sprache_anwenden finds it and the captions come out German, which the test checks
    // with "Öffnen".
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/Deutsch.lang"),
                                ordner.path() + "/Deutsch.lang"));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &fenster;
        d.textmass = &textmass;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        h->sprache = "Deutsch";
        h->sprache_anwenden();
        // With the German locale the lengths read with a decimal comma, as in "0:01,000".
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        haupt = &fenster.fenster(*h);
        haupt->show();
    }
    // The main form goes first, and the locale is reset so that later tests do not inherit the
    // German setting.
    void TearDown() override {
        h.reset();
        projekt::regional_setzen(std::nullopt);
    }

    // The owning form is searched among all forms and its existing window asked for the widget, so
    // this returns nullptr for a form that has no window yet.
    QWidget* widget_von(const formular::Steuerelement& e) {
        for (formular::Formular* f : formular::Formular::alle())
            if (auto* w = fenster.vorhandenes_fenster(*f); w && e.formular() == f) return w->widget_von(&e);
        return nullptr;
    }

    testhilfen::DiensteFuerTest dienste;
    Fensterdienst fenster;
    oberflaeche::QtTextmass textmass;
    QTemporaryDir ordner;
    QTemporaryDir wavs;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    oberflaeche::FormularFenster* haupt = nullptr;
};

TEST_F(SoundauswahlFenster, KlickSpieltVorDoppelklickWaehlt) {
    // The test expects the picker to list only the two WAV files whatever the case of the
    // extension, with a.WAV first, and to leave c.txt out.
    for (const char* n : {"b.wav", "a.WAV", "c.txt"}) testhilfen::wav_anlegen(wavs.filePath(n));
    h->zustand.soundordner = wavs.path() + "/";
    h->sound_vorschau = true;
    bool gesehen = false;
    // This runs inside the picker's modal loop; a failing ASSERT leaves only this lambda, not the
    // test.
    auto bedienen = [&](sound::Soundauswahl* p) {
        auto* w = fenster.vorhandenes_fenster(*p);
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(static_cast<QPushButton*>(widget_von(p->cmd_oeffnen))->text(), "\u00d6ffnen");
        auto* liste = qobject_cast<QListWidget*>(widget_von(p->File1));
        ASSERT_NE(liste, nullptr) << (widget_von(p->File1) ? widget_von(p->File1)->metaObject()->className() : "none");
        ASSERT_EQ(liste->count(), 2);
        EXPECT_EQ(liste->item(0)->text(), "a.WAV");
        const QPoint b = liste->visualItemRect(liste->item(1)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, b);
        EXPECT_EQ(p->txt_filename.text(), "b.wav");
        // A second click on the same row must play the file again, so gespielt holds the path
        // twice.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, b);  // the same file again
        EXPECT_EQ(dienste.klang.gespielt, QStringList({wavs.filePath("b.wav"), wavs.filePath("b.wav")}));
        // When TONARIX_BILD names a file, a picture of the picker is saved there.
        if (const QString bild = qEnvironmentVariable("TONARIX_BILD"); !bild.isEmpty()) w->grab().save(bild);
        gesehen = true;
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(0)).center());
        EXPECT_EQ(p->ergebnis, wavs.filePath("a.WAV")) << p->txt_filename.text().toStdString();
    };
    // The press below blocks until the picker closes, so the picker is worked from a zero timer
    // that fires once its modal loop runs. If an assertion stopped early, Cancel is clicked so the
    // press can return.
    QTimer::singleShot(0, [&] {
        auto* p = static_cast<sound::Soundauswahl*>(formular::Formular::nach_name("frm_sound_select"));
        ASSERT_NE(p, nullptr);
        bedienen(p);
        if (p == formular::Formular::nach_name("frm_sound_select") && p->sichtbar()) p->cmd_abbrechen.klick();
    });
    auto* knopf = widget_von(h->zeilen.cmd_open[0]);
    ASSERT_NE(knopf, nullptr);
    // A press, not a click: the call returns only after the picker has closed.
    QTest::mousePress(knopf, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(gesehen);
    // zeilen_slot maps a row on screen to its slot in soundtabelle.
    EXPECT_EQ(h->soundtabelle[h->zeilen_slot[0]].filename, wavs.filePath("a.WAV"));
    EXPECT_EQ(formular::Formular::nach_name("frm_sound_select"), nullptr);  // gone with the choice
    EXPECT_TRUE(h->zustand.projekt_geaendert);
}

// As a user would: a WAV for each of three rows through the picker, an output box and a
// volume set with mouse and keys, Save as, and the project read again.
TEST_F(SoundauswahlFenster, WaehlenEinstellenSpeichernWiederOeffnen) {
    // Mono, 22050 Hz, 8-bit, so each byte is a sample; 22050*(i+1) bytes of the 8-bit midpoint
    // give 1, 2 and 3 seconds, for example row 2 with 66150/22050 = 3, shown as "0:03,000".
    QStringList namen{"motor.wav", "hupe.wav", "horn.wav"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(testhilfen::wav_anlegen(wavs.filePath(namen[i]),
                                            testhilfen::wav_bytes(1, 22050, 8, QByteArray(22050 * (i + 1), '\x80'))));
    h->zustand.soundordner = wavs.path() + "/";
    for (int zeile = 0; zeile < 3; ++zeile) {
        // zeile is captured by value because the loop moves on; namen and the fixture by
        // reference.
        QTimer::singleShot(0, [&, zeile] {
            auto* p = static_cast<sound::Soundauswahl*>(formular::Formular::nach_name("frm_sound_select"));
            ASSERT_NE(p, nullptr);
            auto* liste = qobject_cast<QListWidget*>(widget_von(p->File1));
            ASSERT_NE(liste, nullptr);
            // The row is looked up by name, so the click does not depend on the order of the list.
            const int i = int(p->File1.eintraege().indexOf(namen[zeile]));
            const QPoint stelle = liste->visualItemRect(liste->item(i)).center();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, stelle);
            QTest::mouseClick(static_cast<QPushButton*>(widget_von(p->cmd_oeffnen)), Qt::LeftButton);
        });
        QTest::mouseClick(widget_von(h->zeilen.cmd_open[zeile]), Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_EQ(h->soundtabelle[h->zeilen_slot[size_t(zeile)]].filename, wavs.filePath(namen[zeile]));
    }
    EXPECT_EQ(h->zeilen.lab_laenge[0].caption(), "0:01,000");
    EXPECT_EQ(h->zeilen.lab_laenge[2].caption(), "0:03,000");
    // The picker has just closed; the key presses below need the main window active again.
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt));
    auto* kasten = widget_von((*h->zeilen.chk_ausgang[5])[1]);
    QTest::mouseClick(kasten, Qt::LeftButton, {}, QPoint(kasten->width() / 2, kasten->height() / 2));
    auto* lautstaerke = widget_von(h->zeilen.txt_volume[2]);
    // End and three Backspaces clear the last three characters; the test expects "2x50" to end up
    // as 250 with the letter refused.
    QTest::mouseClick(lautstaerke, Qt::LeftButton);
    QTest::keyClick(lautstaerke, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(lautstaerke, Qt::Key_Backspace);
    QTest::keyClicks(lautstaerke, "2x50");  // the letter is refused
    // Clicking another row's field takes the focus away and commits the typed volume; no recorded
    // box means it was accepted.
    QTest::mouseClick(widget_von(h->zeilen.txt_volume[0]), Qt::LeftButton);
    EXPECT_TRUE(fenster.meldungen.isEmpty()) << fenster.meldungen.join(" | ").toStdString();
    const int s0 = h->zeilen_slot[0], s1 = h->zeilen_slot[1], s2 = h->zeilen_slot[2];
    EXPECT_EQ(h->soundtabelle[s1].ausgang, 0x10);
    EXPECT_EQ(h->soundtabelle[s2].volume, 250);
    EXPECT_TRUE(h->zustand.projekt_geaendert);

    fenster.speichern_als = ordner.filePath("lkw.plk");
    ASSERT_TRUE(projekt::speichern_unter_befehl(*h)) << fenster.meldungen.join(" | ").toStdString();
    ASSERT_TRUE(QFile::exists(fenster.speichern_als));

    // A fresh window is loaded from the saved file, and the slots s0 to s2 of the first window are
    // used on it, which relies on rows mapping to the same slots after form_load.
    auto neu = std::make_unique<hauptfenster::Hauptfenster>();
    neu->form_load();
    ASSERT_TRUE(projekt::projekt_laden(*neu, fenster.speichern_als));
    for (int zeile = 0; zeile < 3; ++zeile)
        EXPECT_EQ(neu->soundtabelle[neu->zeilen_slot[size_t(zeile)]].filename, wavs.filePath(namen[zeile]));
    EXPECT_EQ(neu->soundtabelle[s0].laengentext, "0:01,000");
    EXPECT_EQ(neu->soundtabelle[s1].ausgang, 0x10);
    EXPECT_EQ(neu->soundtabelle[s2].volume, 250);
    EXPECT_EQ(neu->zeilen.txt_volume[2].text(), "250");
    EXPECT_EQ((*neu->zeilen.chk_ausgang[5])[1].wert(), 1);
}

TEST_F(SoundauswahlFenster, HinweisZeileFolgtDerMaus) {
    // The window is sized and exposed first so its widgets are laid out before the enter events
    // arrive.
    haupt->resize(haupt->sizeHint());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt));
    auto* kasten = widget_von((*h->zeilen.chk_ausgang[3])[1]);
    ASSERT_NE(kasten, nullptr);
    // An Enter event is sent directly instead of moving the mouse; over output box 3 the hint line
    // names " 3", and over a length label it goes empty.
    QEvent rein(QEvent::Enter);
    QCoreApplication::sendEvent(kasten, &rein);
    EXPECT_TRUE(h->lab_ausgeloest.caption().contains(" 3")) << h->lab_ausgeloest.caption().toStdString();
    QCoreApplication::sendEvent(widget_von(h->zeilen.lab_laenge[1]), &rein);
    EXPECT_TRUE(h->lab_ausgeloest.caption().isEmpty());
}

}  // namespace
