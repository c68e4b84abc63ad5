// The Qt views mirror their models and pass user input to the models' user entry points.

#include "formular/formular.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/bild_ansicht.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace formular;
using oberflaeche::FormularFenster;

namespace {

// Builds the form shared by the tests: a frame holding a text field, a check box, two option
// buttons in one group and a three-entry list, plus a three-tab strip and a menu with one item,
// both outside the frame.
struct Testformular : Formular {
    Testformular() : Formular("frm_test") {
        set_geometrie({0, 0, 6000, 4500});
        auto& r = anlegen<Rahmen>("fra_a", -1, nullptr, {150, 150, 4500, 3000});
        text = &anlegen<Textfeld>("txt_a", -1, &r, {150, 300, 1500, 300});
        kasten = &anlegen<Kontrollkasten>("chk_a", 3, &r, {150, 750, 1500, 300});
        // The single & marks an access key and && stands for a literal ampersand; the tests expect
        // the widget to show "Licht & Ton".
        kasten->set_caption("&Licht && Ton");
        // Both option buttons join this group, so choosing one clears the other, which the input
        // test checks.
        auto& g = neue_optionsgruppe();
        for (int i = 0; i < 2; ++i) {
            option[i] = &anlegen<Optionsfeld>("opt_a", i, &r, {150, 1200 + 300 * i, 1500, 300});
            option[i]->set_gruppe(&g);
        }
        liste = &anlegen<Liste>("cmb_a", -1, &r, {1800, 300, 1500, 300});
        liste->set_eintraege({"eins", "zwei", "drei"});
        leiste = &anlegen<Registerleiste>("xts_a", -1, nullptr, {150, 3300, 3000, 360});
        leiste->set_anzahl(3);
        menue = &anlegen<Menueeintrag>("mnu_a", -1, nullptr);
        menue->set_caption("&Datei");
        punkt = &anlegen<Menueeintrag>("mnu_a_x", -1, menue);
        punkt->set_caption("&Neu");
    }
    // Pointers to the controls the constructor creates, so tests can reach them by role instead of
    // by name.
    Textfeld* text;
    Kontrollkasten* kasten;
    Optionsfeld* option[2];
    Liste* liste;
    Registerleiste* leiste;
    Menueeintrag* menue;
    Menueeintrag* punkt;
};

// Looks up the view's widget for a control and casts it to W; if the widget is missing or of
// another kind, the failed expectation names the control and nullptr comes back.
template <class W>
W* widget(FormularFenster& f, Steuerelement* e) {
    auto* w = qobject_cast<W*>(f.widget_von(e));
    EXPECT_NE(w, nullptr) << e->voller_name().toStdString();
    return w;
}

// A change made on the model shows in its widget, and the widget's own signal does not call the
// model's handlers a second time.
TEST(Ansichten, ModellZuWidgetOhneRueckkopplung) {
    Testformular m;
    FormularFenster f(m);
    int klicks = 0;
    m.kasten->bei_klick = [&] { ++klicks; };
    // set_wert runs the model's own click handler once, so the count is 1 before the view is even
    // checked.
    m.kasten->set_wert(1);
    EXPECT_EQ(klicks, 1);
    auto* c = widget<QCheckBox>(f, m.kasten);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(c->text(), "Licht & Ton") << "access key dropped, && shown as one &";
    EXPECT_EQ(klicks, 1) << "the view never reports the model's own change back";

    m.text->set_text("abc");
    EXPECT_EQ(widget<QLineEdit>(f, m.text)->text(), "abc");
    m.liste->set_list_index(2);
    EXPECT_EQ(widget<QComboBox>(f, m.liste)->currentIndex(), 2);
    // Removing the selected entry leaves the combo with no selection rather than moving to a
    // neighbouring entry.
    m.liste->entfernen(2);
    EXPECT_EQ(widget<QComboBox>(f, m.liste)->currentIndex(), -1) << "no neighbour gets selected";
    EXPECT_EQ(widget<QComboBox>(f, m.liste)->count(), 2);
}

// Simulated user input changes the model's value and runs its handlers.
TEST(Ansichten, BenutzereingabeErreichtDasModell) {
    Testformular m;
    FormularFenster f(m);
    f.show();
    int klicks = 0, aenderungen = 0, liste_klicks = 0;
    m.kasten->bei_klick = [&] { ++klicks; };
    m.text->bei_aenderung = [&] { ++aenderungen; };
    m.liste->bei_klick = [&] { ++liste_klicks; };

    QTest::mouseClick(widget<QCheckBox>(f, m.kasten), Qt::LeftButton);
    EXPECT_EQ(m.kasten->wert(), 1);
    EXPECT_EQ(klicks, 1);

    auto* zeile = widget<QLineEdit>(f, m.text);
    zeile->setFocus();
    QTest::keyClicks(zeile, "xy");
    EXPECT_EQ(m.text->text(), "xy");
    // Each typed character is a separate change, so "xy" gives two.
    EXPECT_EQ(aenderungen, 2);

    // Choosing the selected entry again still reaches the model.
    auto* c = widget<QComboBox>(f, m.liste);
    // The counter is reset after set_list_index, so only the re-activation below is counted.
    m.liste->set_list_index(1);
    liste_klicks = 0;
    // Emitted directly because choosing the current index again does not change currentIndex.
    emit c->activated(1);
    EXPECT_EQ(liste_klicks, 1);

    // Option buttons without a caption are clicked on their indicator.
    auto* o1 = widget<QRadioButton>(f, m.option[1]);
    // x = 6 lies on the indicator, since the option button has no caption to click on.
    QTest::mouseClick(o1, Qt::LeftButton, {}, QPoint(6, o1->height() / 2));
    EXPECT_TRUE(m.option[1]->wert());
    auto* o0 = widget<QRadioButton>(f, m.option[0]);
    QTest::mouseClick(o0, Qt::LeftButton, {}, QPoint(6, o0->height() / 2));
    EXPECT_FALSE(m.option[1]->wert());
    EXPECT_FALSE(widget<QRadioButton>(f, m.option[1])->isChecked());
}

// A field takes its accessible name from the label beside it, without the trailing colon, and
// follows later caption changes.
TEST(Ansichten, FeldTraegtDenNamenSeinerBeschriftung) {
    Testformular m;
    // The label ends at 1350 and the field starts at 1400 on almost the same row, so the field
    // counts as having this label beside it.
    auto& l = m.anlegen<Bezeichnung>("lab_x", -1, nullptr, {150, 3000, 1200, 255});
    l.set_caption("Lautst\u00e4rke:");
    auto& t = m.anlegen<Textfeld>("txt_x", -1, nullptr, {1400, 2980, 800, 300});
    FormularFenster f(m);
    EXPECT_EQ(f.widget_von(&t)->accessibleName(), "Lautst\u00e4rke");
    l.set_caption("Volume:");
    EXPECT_EQ(f.widget_von(&t)->accessibleName(), "Volume");
    // A check box uses its own caption, with the access-key marker removed.
    EXPECT_EQ(f.widget_von(m.kasten)->accessibleName(), "Licht & Ton");
}

// A held key gives one release only: auto-repeated release events are not passed on to the form.
TEST(Ansichten, GehalteneTasteHatEinLoslassen) {
    Testformular m;
    // key_preview lets the form's key handlers see keys sent to the text field.
    m.key_preview = true;
    FormularFenster f(m);
    f.show();
    QApplication::setActiveWindow(&f);
    std::vector<std::pair<char, int>> spur;
    m.bei_taste_runter = [&](int& c, int) { spur.push_back({'v', c}); };
    m.bei_taste_hoch = [&](int& c, int) { spur.push_back({'^', c}); };
    QWidget* ziel = f.widget_von(m.text);
    ziel->setFocus();
    // What X11 sends for a held key: repeated press/release pairs, then the real release.
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent wieder_runter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
    QKeyEvent wieder_hoch(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
    QKeyEvent hoch(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    // Sent in X11 order: press, repeated release, repeated press, final release. The expected
    // trace keeps both presses and drops the repeated release.
    for (QKeyEvent* e : {&runter, &wieder_hoch, &wieder_runter, &hoch}) QApplication::sendEvent(ziel, e);
    // Activation is checked only after the events are sent, and the test is skipped when the
    // platform never activates the window.
    if (!f.isActiveWindow()) GTEST_SKIP() << "the platform gives the window no activation";
    EXPECT_EQ(spur, (std::vector<std::pair<char, int>>{{'v', 'A'}, {'v', 'A'}, {'^', 'A'}}));
}

TEST(Ansichten, AbgebrochenerTabwechselSpringtZurueck) {
    Testformular m;
    FormularFenster f(m);
    // Only a change to tab 2 is cancelled, so the strip must stay on tab 1 both in the model and
    // in the widget.
    m.leiste->bei_vor_wechsel = [](int, int neu, bool& abbrechen) { abbrechen = neu == 2; };
    auto* t = widget<QTabBar>(f, m.leiste);
    t->setCurrentIndex(1);
    EXPECT_EQ(m.leiste->aktiver_tab(), 1);
    t->setCurrentIndex(2);
    EXPECT_EQ(m.leiste->aktiver_tab(), 1);
    EXPECT_EQ(t->currentIndex(), 1);
}

TEST(Ansichten, MenuesFolgenDemModell) {
    Testformular m;
    FormularFenster f(m);
    int klicks = 0;
    m.punkt->bei_klick = [&] { ++klicks; };
    // Each menu item's action carries the item's name as its object name.
    QAction* a = f.findChild<QAction*>("mnu_a_x");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(klicks, 1);
    m.punkt->set_enabled(false);
    EXPECT_FALSE(a->isEnabled());
    m.punkt->set_caption("&Anders");
    EXPECT_EQ(a->text(), "&Anders");
    // Hiding the top-level menu hides its action in the menu bar.
    m.menue->set_visible(false);
    EXPECT_FALSE(f.menuBar()->actions().front()->isVisible());
    // Items loaded later appear once the pending events ran.
    m.anlegen<Menueeintrag>("mnu_a_y", -1, m.menue).set_caption("Neu dazu");
    QCoreApplication::processEvents();
    EXPECT_NE(f.findChild<QAction*>("mnu_a_y"), nullptr);
}

TEST(Ansichten, HauptfensterHatSeineFesteGroesse) {
    testhilfen::DiensteFuerTest dienste;
    // Set before the window is built, so the expected pixel sizes hold for 96 dpi.
    oberflaeche::bildschirm_dpi() = 96;
    hauptfenster::Hauptfenster h;
    FormularFenster f(h);
    EXPECT_EQ(f.flaeche()->width(), 1019);
    EXPECT_EQ(f.flaeche()->height(), 656);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Every control kind got its widget, containers hold their children.
    auto* rahmen = f.widget_von(&h.konfig.fra_config[11]);
    ASSERT_NE(rahmen, nullptr);
    EXPECT_EQ(f.widget_von(&h.xts_gaskurve)->parentWidget(), rahmen);
    // The grey outline of the client area, from (0, 0) to (1018, 655).
    const QImage bild = f.flaeche()->grab().toImage();
    // These points lie on the top, right, bottom and left edges of that outline.
    for (QPoint p : {QPoint(0, 0), QPoint(500, 0), QPoint(1018, 300), QPoint(500, 655), QPoint(0, 655)})
        EXPECT_EQ(bild.pixelColor(p), QColor(64, 64, 64)) << p.x() << "," << p.y();
}

TEST(Ansichten, AnzeigelisteWirdGemalt) {
    Testformular m;
    auto& b = m.anlegen<Bild>("pic_a", -1, nullptr, {0, 0, 1500, 1500});  // 100 x 100 px
    // A scale of 0..10 over 100 px gives 10 px per unit. The filled box covers 0..50 px, so
    // (20,20) is red and (70,20) stays white; the line at 9 lies at y = 90.
    b.set_skala(0, 0, 10, 10);
    b.kasten(0, 0, 5, 5, rgb(255, 0, 0), true);
    b.linie(0, 9, 10, 9, rgb(0, 0, 255));
    QImage bild(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    oberflaeche::anzeigeliste_malen(p, b);
    p.end();
    EXPECT_EQ(bild.pixelColor(20, 20), QColor(255, 0, 0));
    EXPECT_EQ(bild.pixelColor(70, 20), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(50, 90), QColor(0, 0, 255));
}

}  // namespace

// Toolbar buttons become actions in index order, with a separator as its own action, and their
// enabled state and tooltip follow the model.
TEST(Ansichten, WerkzeugleisteZeigtIhreKnoepfeInReihenfolge) {
    formular::Formular m("frm_test");
    auto& leiste = m.anlegen<formular::Werkzeugleiste>("tbr", -1, nullptr, {0, 0, 6000, 390});
    auto& a = m.anlegen<formular::Werkzeugknopf>("knopf", 1, &leiste);
    a.set_bild("neu");
    a.set_tooltip("Neues Projekt");
    m.anlegen<formular::Werkzeugknopf>("knopf", 2, &leiste).set_trenner(true);
    auto& b = m.anlegen<formular::Werkzeugknopf>("knopf", 3, &leiste);
    b.set_bild("sd_karte");
    int klicks = 0;
    a.bei_klick = [&] { ++klicks; };
    b.bei_klick = [&] { ++klicks; };
    FormularFenster f(m);
    auto* t = f.findChild<QToolBar*>("tbr");
    ASSERT_NE(t, nullptr);
    const QList<QAction*> aktionen = t->actions();
    ASSERT_EQ(aktionen.size(), 3);
    // The action's name is the button's name followed by its index in parentheses.
    EXPECT_EQ(aktionen[0]->objectName(), "knopf(1)");
    EXPECT_TRUE(aktionen[1]->isSeparator());
    EXPECT_FALSE(aktionen[0]->icon().isNull());
    EXPECT_EQ(aktionen[0]->toolTip(), "Neues Projekt");
    aktionen[0]->trigger();
    EXPECT_EQ(klicks, 1);
    // A disabled button shows disabled and runs nothing.
    b.set_enabled(false);
    EXPECT_FALSE(aktionen[2]->isEnabled());
    aktionen[2]->trigger();
    EXPECT_EQ(klicks, 1);
    a.set_tooltip("New project");
    EXPECT_EQ(aktionen[0]->toolTip(), "New project");
}
