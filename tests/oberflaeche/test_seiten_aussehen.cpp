// The real window in the program's font and style, on every page, configuration
// sub-page and sub-strip tab, in German and English: no caption wider than its control,
// no control on its frame's border, none lying on top of another. The same check the
// picture tool prints.

#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/seitenbilder/seitengang.h"
#include "oberflaeche/twips.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program's style and font for one test, the test program's again after it.
struct Programmstil {
    Programmstil() : stil(QApplication::style()->name()), schrift(QApplication::font()) {
        oberflaeche::programmschrift_setzen(*qApp);
    }
    ~Programmstil() {
        QApplication::setStyle(QStyleFactory::create(stil));
        QApplication::setFont(schrift);
    }
    QString stil;
    QFont schrift;
};

TEST(SeitenAussehen, BeschriftungenPassenUndNichtsLiegtAufRahmenOderSteuerelementen) {
    Programmstil stil;
    oberflaeche::bildschirm_dpi() = 96;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const char* sprache : {"Deutsch.lang", "English.lang"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + sprache, ordner.filePath(sprache)));
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    auto& d = formular::dienste();
    d.programmordner = ordner.path() + "/";
    d.dialog = &dialog;
    d.textmass = &textmass;

    hauptfenster::Hauptfenster h;
    auto& fenster = dialog.fenster(h);
    dialog.besitzer = [&dialog, &h]() -> QWidget* { return dialog.vorhandenes_fenster(h); };
    h.form_load();
    int seiten = 0;
    for (int sprache = 0; sprache < 2; ++sprache) {
        h.sprache_waehlen(sprache);
        seitenbilder::alle_zeigen(h, [&](const QString& name) {
            ++seiten;
            QCoreApplication::processEvents();
            for (const QString& b : seitenbilder::befunde(fenster.flaeche()) + seitenbilder::ueberdeckungen(fenster))
                ADD_FAILURE() << h.sprache.toStdString() << " " << name.toStdString() << ": " << b.toStdString();
        });
    }
    EXPECT_EQ(seiten, 2 * 48);
    // The selection dialog too.
    if (auto* auswahl = h.frm_funktionsauswahl ? dialog.vorhandenes_fenster(*h.frm_funktionsauswahl) : nullptr)
        for (const QString& b : seitenbilder::befunde(auswahl->flaeche()) + seitenbilder::ueberdeckungen(*auswahl))
            ADD_FAILURE() << "dialog: " << b.toStdString();
    else
        ADD_FAILURE() << "no selection dialog";
}

}  // namespace
