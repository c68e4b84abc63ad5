// The real window in the program's font and style, on every page, configuration
// sub-page and sub-strip tab, in German and English: no caption wider than its control,
// no control on its frame's border. The same check the picture tool prints.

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
#include <QComboBox>
#include <QStyleOptionComboBox>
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

TEST(SeitenAussehen, BeschriftungenPassenUndNichtsLiegtAufEinemRahmen) {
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
            for (const QString& b : seitenbilder::befunde(fenster.flaeche()))
                ADD_FAILURE() << h.sprache.toStdString() << " " << name.toStdString() << ": " << b.toStdString();
        });
    }
    EXPECT_EQ(seiten, 2 * 47);
    // The selection dialog too.
    if (auto* auswahl = h.frm_funktionsauswahl ? dialog.vorhandenes_fenster(*h.frm_funktionsauswahl) : nullptr)
        for (const QString& b : seitenbilder::befunde(auswahl->flaeche())) ADD_FAILURE() << "dialog: " << b.toStdString();
    else
        ADD_FAILURE() << "no selection dialog";
}

// The bus page's channel lists show their whole entries ("S-BUS / ZRBD Channel 16"), not
// a cut "S-B...".
TEST(SeitenAussehen, BuslistenZeigenIhreEintraegeGanz) {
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
    for (int sprache = 0; sprache < 2; ++sprache) {
        h.sprache_waehlen(sprache);
        h.xts_main.set_aktiver_tab(5);
        h.xts_konfig.set_aktiver_tab(4);
        QCoreApplication::processEvents();
        for (int n = 0; n < 16; ++n) {
            auto* liste = qobject_cast<QComboBox*>(fenster.widget_von(&h.konfig.cmb_sbus[n]));
            ASSERT_NE(liste, nullptr);
            ASSERT_TRUE(liste->isVisibleTo(&fenster));
            QStyleOptionComboBox opt;
            opt.initFrom(liste);
            opt.frame = liste->hasFrame();
            const int platz =
                liste->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, liste).width();
            for (int i = 0; i < liste->count(); ++i)
                EXPECT_LE(liste->fontMetrics().horizontalAdvance(liste->itemText(i)), platz)
                    << h.sprache.toStdString() << " cmb_sbus(" << n << "): " << liste->itemText(i).toStdString();
        }
    }
}

}  // namespace
