// The real window in the program's font and style, on every page, configuration
// sub-page and sub-strip tab, in German and English: no caption wider than its control,
// no control on its frame's border, none lying on top of another. The same check the
// picture tool prints.

#include "datenkabel/verbindung.h"
#include "editoren/funktionsauswahl.h"
#include "formular/gitter.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/seitenbilder/seitengang.h"
#include "oberflaeche/twips.h"
#include "plattform/seriell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QFile>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program's style and font for one test, the test program's again after it.
struct Programmstil {
    // Saves the current style's name and font before programmschrift_setzen changes them, so the
    // destructor can put both back.
    Programmstil() : stil(QApplication::style()->name()), schrift(QApplication::font()) {
        oberflaeche::programmschrift_setzen(*qApp);
    }
    ~Programmstil() {
        // The style is rebuilt from its saved name, because only the name was kept, not the style
        // object itself.
        QApplication::setStyle(QStyleFactory::create(stil));
        QApplication::setFont(schrift);
    }
    QString stil;
    QFont schrift;
};

// The real main window in the program's style, with both language files beside it.
class EchtesFenster : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the DPI to 96 before the window is built, so the pixel sizes checked below do not
        // depend on the machine's screen.
        oberflaeche::bildschirm_dpi() = 96;
        ASSERT_TRUE(ordner.isValid());
        // Both language files go into the temporary folder, which becomes the program folder
        // below; if either copy fails, SetUp stops before the window exists.
        for (const char* sprache : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + sprache, ordner.filePath(sprache)));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &dialog;
        d.textmass = &textmass;
        // The services must be set before the main window is made, since the window and form_load
        // use them.
        h = std::make_unique<hauptfenster::Hauptfenster>();
        fenster = &dialog.fenster(*h);
        // The dialog service asks this for an owner window; it returns the window already built
        // for h.
        dialog.besitzer = [this]() -> QWidget* { return dialog.vorhandenes_fenster(*h); };
        // form_load runs last, once the services and the window are all in place.
        h->form_load();
    }

    // Declared first, so it is destroyed last: the test program's style and font come back only
    // after the window and h are gone.
    Programmstil stil;
    QTemporaryDir ordner;
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    oberflaeche::FormularFenster* fenster = nullptr;
};

TEST_F(EchtesFenster, BeschriftungenPassenUndNichtsLiegtAufRahmenOderSteuerelementen) {
    auto& h = *this->h;
    auto& fenster = *this->fenster;
    seitenbilder::Kartenleser leser;
    formular::dienste().laufwerke = &leser;
    int seiten = 0;
    for (int sprache = 0; sprache < 2; ++sprache) {
        h.sprache_waehlen(sprache);
        // Called once for each state the two helpers show: it counts the state, lets pending
        // layout finish, and reports every border or caption finding and every cover as a failure
        // tagged with language and state name.
        const auto pruefen = [&](const QString& name) {
            ++seiten;
            QCoreApplication::processEvents();
            for (const QString& b : seitenbilder::befunde(fenster.flaeche()) + seitenbilder::ueberdeckungen(fenster))
                ADD_FAILURE() << h.sprache.toStdString() << " " << name.toStdString() << ": " << b.toStdString();
        };
        seitenbilder::alle_zeigen(h, pruefen);
        seitenbilder::sd_zustaende(h, leser, pruefen);
    }
    formular::dienste().laufwerke = &dienste.laufwerke;
    // The number of states per language is fixed, so a page or SD state that stops being shown
    // fails here even if all the others look right.
    EXPECT_EQ(seiten, 2 * (49 + 3));
    // The selection dialog too.
    if (auto* auswahl = h.frm_funktionsauswahl ? dialog.vorhandenes_fenster(*h.frm_funktionsauswahl) : nullptr)
        for (const QString& b : seitenbilder::befunde(auswahl->flaeche()) + seitenbilder::ueberdeckungen(*auswahl))
            ADD_FAILURE() << "dialog: " << b.toStdString();
    else
        ADD_FAILURE() << "no selection dialog";
}

// The bus page's channel lists show their whole entries ("S-BUS / ZRBD Channel 16"), not
// a cut "S-B...".
TEST_F(EchtesFenster, BuslistenZeigenIhreEintraegeGanz) {
    auto& h = *this->h;
    auto& fenster = *this->fenster;
    for (int sprache = 0; sprache < 2; ++sprache) {
        h.sprache_waehlen(sprache);
        // Page 5 and its sub-page 4 (both 0-based) are where the sixteen cmb_sbus lists lie.
        h.xts_main.set_aktiver_tab(5);
        h.xts_konfig.set_aktiver_tab(4);
        QCoreApplication::processEvents();
        for (int n = 0; n < 16; ++n) {
            auto* liste = qobject_cast<QComboBox*>(fenster.widget_von(&h.konfig.cmb_sbus[n]));
            ASSERT_NE(liste, nullptr);
            ASSERT_TRUE(liste->isVisibleTo(&fenster));
            // The style option is filled the way the combo box fills it for itself, frame
            // included, so subControlRect returns the edit field the box really draws.
            QStyleOptionComboBox opt;
            opt.initFrom(liste);
            opt.frame = liste->hasFrame();
            // The style draws the entry one pixel inside each side of the edit field.
            const int platz =
                liste->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, liste).width() - 2;
            for (int i = 0; i < liste->count(); ++i)
                EXPECT_LE(liste->fontMetrics().horizontalAdvance(liste->itemText(i)), platz)
                    << h.sprache.toStdString() << " cmb_sbus(" << n << "): " << liste->itemText(i).toStdString();
        }
    }
}

// The port list shows a device path whole ("/dev/ttyUSB10", not a cut "/dev/ttyUSI"), and
// opened, a long one too.
TEST_F(EchtesFenster, PortlisteZeigtDenGeraetepfadGanz) {
    // A fake port source: four device paths, the last one far longer than the field.
    struct Ports : plattform::SystemSchnittstellen {
        QStringList ports() const override {
            return {"/dev/ttyACM10", "/dev/ttyUSB9", "/dev/ttyUSB10",
                    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};
        }
    } ports;
    formular::dienste().schnittstellen = &ports;
    auto& h = *this->h;
    // Makes /dev/ttyUSB10 the chosen device before the list is filled, as the case the field must
    // show whole.
    h.rs232_port = 1;
    h.rs232_geraet = "/dev/ttyUSB10";
    datenkabel::port_liste_fuellen(h);
    QCoreApplication::processEvents();
    auto* liste = qobject_cast<QComboBox*>(fenster->widget_von(&h.cmb_port));
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(liste->isVisibleTo(fenster));
    QStyleOptionComboBox opt;
    opt.initFrom(liste);
    opt.frame = liste->hasFrame();
    const int platz =
        liste->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, liste).width() - 2;
    // Only entries 1 to 3 must fit the closed field; every entry is checked again below in the
    // opened view.
    for (int i = 1; i <= 3; ++i)
        EXPECT_LE(liste->fontMetrics().horizontalAdvance(liste->itemText(i)), platz) << liste->itemText(i).toStdString();
    // Of the page's findings, only those about the port list or the frame named here count for
    // this test.
    for (const QString& b : seitenbilder::befunde(fenster->flaeche()))
        if (b.startsWith("cmb_port") || b.startsWith("fra_m_lnk_3")) ADD_FAILURE() << b.toStdString();
    liste->showPopup();
    QAbstractItemView* offen = liste->view();
    ASSERT_TRUE(offen->isVisible());
    // When open, the list's view must be at least as wide as each row needs, the long by-id path
    // included.
    for (int i = 0; i < liste->count(); ++i)
        EXPECT_GE(offen->viewport()->width(), offen->sizeHintForIndex(offen->model()->index(i, 0)).width())
            << liste->itemText(i).toStdString();
    liste->hidePopup();
    // ports is local to this test, so the service must not keep pointing at it afterwards.
    formular::dienste().schnittstellen = nullptr;
}

// A tab strip gives its tabs the style's own room beside their captions while they fit,
// else shares out what the strip's width leaves, so no caption is cut and no scroll
// arrows show; only captions wider than the strip even then scroll, and the check says so.
TEST(SeitenAussehen, ReiterTeilenDenPlatzDerLeiste) {
    Programmstil stil;
    const QStringList texte{"Sound module", "Speed controller", "Driving sound", "Function sequences"};
    int noetig = 0;
    QWidget probe;
    const QFontMetrics fm = probe.fontMetrics();
    // The text each tab needs: the width of each caption, added up over all four.
    for (const QString& t : texte) noetig += fm.size(Qt::TextShowMnemonic, t).width();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    // Fusion's horizontal room per tab, which the first case expects beside each caption.
    const int eigener = fusion->pixelMetric(QStyle::PM_TabBarTabHSpace);
    const struct {
        int breite;
        bool eigener_rand;
        const char* befund;
    } faelle[] = {
        {noetig + 4 * eigener + 40, true, ""},
        {noetig + 4 * 10, false, ""},
        {noetig - 10, false, "xts_probe scrolls: its tabs are wider than the strip"},
    };
    for (const auto& f : faelle) {
        QWidget flaeche;
        // The area is 20 px wider than the strip, so the strip does not touch its right edge.
        flaeche.resize(f.breite + 20, 100);
        auto* t = new QTabBar(&flaeche);
        t->setObjectName("xts_probe");
        t->setDrawBase(false);
        t->setExpanding(false);
        t->setUsesScrollButtons(true);
        t->setElideMode(Qt::ElideNone);
        for (const QString& text : texte) t->addTab(text);
        t->setGeometry(0, 0, f.breite, 25);
        flaeche.show();
        QCoreApplication::processEvents();
        for (int i = 0; f.eigener_rand && i < t->count(); ++i)
            EXPECT_EQ(t->tabRect(i).width(), fm.size(Qt::TextShowMnemonic, texte[i]).width() + eigener) << i;
        const QStringList befunde = seitenbilder::befunde(&flaeche);
        const std::string alle = befunde.join("; ").toStdString();
        // An empty expected text counts as no finding: the list must then neither contain it nor
        // hold anything at all.
        EXPECT_EQ(befunde.contains(f.befund), *f.befund != 0) << f.breite << ": " << alle;
        EXPECT_EQ(befunde.isEmpty(), !*f.befund) << f.breite << ": " << alle;
    }
}

// The cover check on small windows: what covers, and what its rules let lie on another.
TEST(SeitenAussehen, UeberdeckungenNachDenRegelnDerPruefung) {
    using namespace formular;
    Programmstil stil;
    oberflaeche::bildschirm_dpi() = 96;
    testhilfen::DiensteFuerTest dienste;
    // A caption with a wide run of spaces between its two letters, so a field can sit in that gap
    // without touching any text.
    const QString luecke = "A" + QString(40, QLatin1Char(' ')) + "B";
    struct Fall {
        const char* was;
        std::function<void(Formular&)> bauen;
        QStringList befunde;
    } faelle[] = {
        {"two fields, the later on top",
         [](Formular& f) {
             // At 96 dpi, 15 twips make 1 px: txt_b starts at 1200, so the overlap is 300 by 300
             // twips, the 20x20 px expected.
             f.anlegen<Textfeld>("txt_a", -1, nullptr, {0, 0, 1500, 300});
             f.anlegen<Textfeld>("txt_b", -1, nullptr, {1200, 0, 1500, 300});
         },
         {"txt_b covers txt_a (20x20 px)"}},
        {"brought to the front",
         [](Formular& f) {
             auto& a = f.anlegen<Textfeld>("txt_a", -1, nullptr, {0, 0, 1500, 300});
             f.anlegen<Textfeld>("txt_b", -1, nullptr, {1200, 0, 1500, 300});
             // Raising txt_a swaps which field covers the other; the overlap stays the same size.
             a.nach_vorn();
         },
         {"txt_a covers txt_b (20x20 px)"}},
        {"a control in another frame",
         [](Formular& f) {
             auto& a = f.anlegen<Rahmen>("fra_a", -1, nullptr, {0, 0, 3000, 1500});
             f.anlegen<Liste>("cmb_a", -1, &a, {1500, 300, 1200, 315});
             // fra_b starts 600 twips (40 px) before fra_a ends, over the full 1500 (100 px)
             // height; cmb_a spans 1500 to 2700, so 300 by 315 twips (20x21 px) of it lies under
             // fra_b.
             f.anlegen<Rahmen>("fra_b", -1, nullptr, {2400, 0, 3000, 1500});
         },
         {"fra_b covers fra_a (40x100 px)", "fra_b covers cmb_a (20x21 px)"}},
        {"its own frame, hidden, one pixel",
         [](Formular& f) {
             auto& r = f.anlegen<Rahmen>("fra_a", -1, nullptr, {0, 0, 3000, 1500});
             f.anlegen<Textfeld>("txt_a", -1, &r, {120, 300, 1500, 300});
             // txt_a ends at 1620, so txt_b overlaps it by 15 twips, one pixel, which is let pass;
             // hidden txt_c is not counted either.
             f.anlegen<Textfeld>("txt_b", -1, &r, {1605, 300, 1000, 300});
             f.anlegen<Textfeld>("txt_c", -1, &r, {120, 300, 1500, 300}).set_visible(false);
         },
         {}},
        {"a shape with a caption and a fill, a list under a shape",
         [](Formular& f) {
             f.anlegen<Liste>("cmb_a", -1, nullptr, {0, 600, 1500, 315});
             f.anlegen<Bezeichnung>("shp_a", -1, nullptr, {0, 0, 1500, 255}).set_hintergrund(rgb(255, 255, 255));
             f.anlegen<Bezeichnung>("shp_b", -1, nullptr, {0, 0, 600, 255}).set_hintergrund(rgb(0, 0, 255));
             f.anlegen<Bezeichnung>("lab_a", -1, nullptr, {300, 15, 900, 225}).set_caption("50 %");
             // Shapes and a caption may lie on each other; only white shp_c over cmb_a is
             // reported, over 1500 by 255 twips, that is 100x17 px.
             f.anlegen<Bezeichnung>("shp_c", -1, nullptr, {0, 600, 1500, 255}).set_hintergrund(rgb(255, 255, 255));
         },
         {"shp_c covers cmb_a (100x17 px)"}},
        {"a field in the gap of a box's caption, and on its words",
         [&luecke](Formular& f) {
             f.anlegen<Kontrollkasten>("chk_a", -1, nullptr, {0, 0, 3000, 255}).set_caption(luecke);
             // txt_a lies in the caption's gap and is let pass; txt_b lies on chk_b's run of W's
             // and is reported, over 600 by 255 twips (40x17 px).
             f.anlegen<Textfeld>("txt_a", -1, nullptr, {600, 0, 600, 255});
             f.anlegen<Kontrollkasten>("chk_b", -1, nullptr, {0, 600, 3000, 255}).set_caption(QString(30, 'W'));
             f.anlegen<Textfeld>("txt_b", -1, nullptr, {600, 600, 600, 255});
         },
         {"txt_b covers chk_b (40x17 px)"}},
        {"a list on the grid's current cell, and on another",
         [](Formular& f) {
             auto& g = f.anlegen<Gitter>("tab_a", -1, nullptr, {0, 0, 3000, 1500});
             g.set_spalten(3);
             g.set_zeilen(4);
             // Row 2, column 1 is the current cell: a list on it is let pass, while cmb_b on row
             // 1, column 2 is reported.
             g.set_zeile(2);
             g.set_spalte(1);
             f.anlegen<Liste>("cmb_a", -1, nullptr,
                              {g.spalten_position(1) + 40, g.zeilen_position(2) + 40, 900, 315});
             f.anlegen<Liste>("cmb_b", -1, nullptr,
                              {g.spalten_position(2) + 40, g.zeilen_position(1) + 40, 900, 315});
         },
         {"cmb_b covers tab_a"}},
    };
    for (const auto& fall : faelle) {
        Formular f("frm_probe");
        // Each case gets a fresh 9000 by 6000 twip form, 600x400 px, and its own window.
        f.set_geometrie({0, 0, 9000, 6000});
        fall.bauen(f);
        oberflaeche::FormularFenster fenster(f);
        QStringList befunde = seitenbilder::ueberdeckungen(fenster);
        // The size of a cover on a grid follows the style's borders: its name is enough.
        for (QString& b : befunde)
            if (b.contains("tab_a")) b = b.section(" (", 0, 0);
        EXPECT_EQ(befunde.join("; ").toStdString(), fall.befunde.join("; ").toStdString()) << fall.was;
    }
}

}  // namespace
