// The sound file picker on screen: opened modally by a row's open button, its lists as
// list boxes, a click that previews, a double click that chooses and closes; the hint
// line following the mouse over a row.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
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

class SoundauswahlFenster : public testing::Test {
protected:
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
        haupt = &fenster.fenster(*h);
        haupt->show();
    }
    void TearDown() override { h.reset(); }

    QWidget* widget_von(const formular::Steuerelement& e) {
        for (formular::Formular* f : formular::Formular::alle())
            if (auto* w = fenster.vorhandenes_fenster(*f); w && e.formular() == f) return w->widget_von(&e);
        return nullptr;
    }

    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst fenster;
    oberflaeche::QtTextmass textmass;
    QTemporaryDir ordner;
    QTemporaryDir wavs;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    oberflaeche::FormularFenster* haupt = nullptr;
};

TEST_F(SoundauswahlFenster, KlickSpieltVorDoppelklickWaehlt) {
    for (const char* n : {"b.wav", "a.WAV", "c.txt"}) testhilfen::wav_anlegen(wavs.filePath(n));
    h->zustand.soundordner = wavs.path() + "/";
    h->sound_vorschau = true;
    bool gesehen = false;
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
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, b);  // the same file again
        EXPECT_EQ(dienste.klang.gespielt, QStringList({wavs.filePath("b.wav"), wavs.filePath("b.wav")}));
        if (const QString bild = qEnvironmentVariable("TONARIX_BILD"); !bild.isEmpty()) w->grab().save(bild);
        gesehen = true;
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(0)).center());
        EXPECT_EQ(p->ergebnis, wavs.filePath("a.WAV")) << p->txt_filename.text().toStdString();
    };
    QTimer::singleShot(0, [&] {
        auto* p = static_cast<sound::Soundauswahl*>(formular::Formular::nach_name("frm_sound_select"));
        ASSERT_NE(p, nullptr);
        bedienen(p);
        if (p == formular::Formular::nach_name("frm_sound_select") && p->sichtbar()) p->cmd_abbrechen.klick();
    });
    auto* knopf = widget_von(h->zeilen.cmd_open[0]);
    ASSERT_NE(knopf, nullptr);
    QTest::mousePress(knopf, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(h->soundtabelle[h->zeilen_slot[0]].filename, wavs.filePath("a.WAV"));
    EXPECT_EQ(formular::Formular::nach_name("frm_sound_select"), nullptr);  // gone with the choice
    EXPECT_TRUE(h->zustand.projekt_geaendert);
}

TEST_F(SoundauswahlFenster, HinweisZeileFolgtDerMaus) {
    haupt->resize(haupt->sizeHint());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt));
    auto* kasten = widget_von((*h->zeilen.chk_ausgang[3])[1]);
    ASSERT_NE(kasten, nullptr);
    QEvent rein(QEvent::Enter);
    QCoreApplication::sendEvent(kasten, &rein);
    EXPECT_TRUE(h->lab_ausgeloest.caption().contains(" 3")) << h->lab_ausgeloest.caption().toStdString();
    QCoreApplication::sendEvent(widget_von(h->zeilen.lab_laenge[1]), &rein);
    EXPECT_TRUE(h->lab_ausgeloest.caption().isEmpty());
}

}  // namespace
