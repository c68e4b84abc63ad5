// The window service: a window per form that lives as long as the form, modal showing
// with a real window, the mouse pointer, and text fields that filter pasted text.

#include "formular/formular.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace formular;
using oberflaeche::FormularFenster;
using oberflaeche::QtDialogdienst;

namespace {

// A small dialog: a field and an OK button that hides the form.
struct Dialog : Formular {
    Dialog() : Formular("frm_dialog") {
        set_geometrie({0, 0, 3000, 1500});
        feld = &anlegen<Textfeld>("txt_eingabe", -1, nullptr, {120, 120, 1500, 300});
        ok = &anlegen<Schaltflaeche>("cmd_ok", -1, nullptr, {120, 600, 1200, 360});
        ok->set_caption("OK");
        ok->bei_klick = [this] { set_sichtbar(false); };
    }
    Textfeld* feld;
    Schaltflaeche* ok;
};

TEST(Fensterdienst, ModalZeigenBisDerDialogSichVerbirgt) {
    QtDialogdienst dienst;
    Dialog d;
    bool war_modal = false;
    QTimer::singleShot(0, [&] {
        FormularFenster* w = dienst.vorhandenes_fenster(d);
        ASSERT_NE(w, nullptr);
        war_modal = w->isVisible() && w->windowModality() == Qt::ApplicationModal;
        QTest::keyClicks(w->widget_von(d.feld), "42");
        QTest::mouseClick(w->widget_von(d.ok), Qt::LeftButton);
    });
    dienst.modal_zeigen(d);
    EXPECT_TRUE(war_modal);
    EXPECT_EQ(d.feld->text(), "42");
    EXPECT_FALSE(d.sichtbar());
    ASSERT_NE(dienst.vorhandenes_fenster(d), nullptr) << "a kept form keeps its window";
    EXPECT_FALSE(dienst.vorhandenes_fenster(d)->isVisible());
    EXPECT_EQ(dienst.vorhandenes_fenster(d)->windowModality(), Qt::NonModal);
}

// The pointer over the window's background, outside every control, reaches the form.
TEST(Fensterdienst, MausUeberDemHintergrundErreichtDasFormular) {
    Dialog d;
    int ueber_hintergrund = 0, ueber_feld = 0;
    d.bei_maus_ueber = [&] { ++ueber_hintergrund; };
    d.feld->bei_maus_ueber = [&] { ++ueber_feld; };
    FormularFenster w(d);
    w.show();
    QApplication::processEvents();
    ueber_hintergrund = ueber_feld = 0;
    QTest::mouseMove(w.flaeche(), QPoint(160, 80));
    QApplication::processEvents();
    EXPECT_GT(ueber_hintergrund, 0);
    EXPECT_EQ(ueber_feld, 0);
}

TEST(Fensterdienst, SchliessfeldFragtDasFormularUndEndetModal) {
    QtDialogdienst dienst;
    Dialog d;
    int fragen = 0;
    d.bei_entladen = [&](bool& abbrechen) { abbrechen = ++fragen == 1; };
    QTimer::singleShot(0, [&] {
        FormularFenster* w = dienst.vorhandenes_fenster(d);
        w->close();  // refused: the dialog stays
        EXPECT_TRUE(d.sichtbar());
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    dienst.modal_zeigen(d);
    EXPECT_EQ(fragen, 2);
    EXPECT_FALSE(d.sichtbar());
}

TEST(Fensterdienst, FormularDasImModalenLaufEndet) {
    QtDialogdienst dienst;
    auto d = std::make_unique<Dialog>();
    QPointer<FormularFenster> w;
    d->ok->bei_klick = [&] { d.reset(); };  // a form made per use, dropped by its own button
    QTimer::singleShot(0, [&] {
        w = dienst.vorhandenes_fenster(*d);
        QTest::mouseClick(w->widget_von(d->ok), Qt::LeftButton);
    });
    dienst.modal_zeigen(*d);
    EXPECT_EQ(d, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window goes with its form";
}

// The main window and a second form, each with its window from the service, used and
// closed in every order of ending; nothing may touch what has gone.
TEST(Fensterdienst, ZweitesFensterLebtSolangeSeinFormular) {
    for (int reihenfolge = 0; reihenfolge < 3; ++reihenfolge) {
        SCOPED_TRACE(reihenfolge);
        auto dienst = std::make_unique<QtDialogdienst>();
        auto haupt = std::make_unique<Formular>("frm_main");
        haupt->set_geometrie({0, 0, 6000, 4000});
        dienst->besitzer = [&]() -> QWidget* { return dienst->vorhandenes_fenster(*haupt); };
        dienst->fenster(*haupt);
        haupt->set_sichtbar(true);
        auto zweit = std::make_unique<Dialog>();
        dienst->zeigen(*zweit);
        QPointer<FormularFenster> w = dienst->vorhandenes_fenster(*zweit);
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->parent(), nullptr) << "no Qt parent may delete it behind the service";
        QTest::mouseClick(w->widget_von(zweit->ok), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        switch (reihenfolge) {
            case 0:  // the second form ends first, then the main one, then the service
                zweit.reset();
                EXPECT_TRUE(w.isNull());
                haupt.reset();
                dienst.reset();
                break;
            case 1:  // the service goes while both forms live on
                dienst.reset();
                EXPECT_TRUE(w.isNull());
                zweit->set_caption("weiter benutzbar");
                zweit->feld->set_text("x");
                zweit.reset();
                haupt.reset();
                break;
            case 2:  // the window is dropped on request and made again
                dienst->fenster_verwerfen(*zweit);
                EXPECT_TRUE(w.isNull());
                dienst->zeigen(*zweit);
                EXPECT_TRUE(dienst->vorhandenes_fenster(*zweit)->isVisible());
                haupt.reset();
                zweit.reset();
                dienst.reset();
                break;
        }
    }
}

TEST(Fensterdienst, FensterFolgtDemEndeSeinesFormularsAuchOhneDienst) {
    auto d = std::make_unique<Dialog>();
    FormularFenster w(*d);
    d->set_sichtbar(true);
    EXPECT_TRUE(w.isVisible());
    d.reset();
    EXPECT_EQ(w.formular(), nullptr);
    EXPECT_FALSE(w.isVisible());
}

TEST(Fensterdienst, SanduhrAlsUeberschreibenderZeiger) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        QtDialogdienst dienst;
        dienst.mauszeiger(Mauszeiger::Sanduhr);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        dienst.mauszeiger(Mauszeiger::Sanduhr);  // twice is still one hourglass
        dienst.mauszeiger(Mauszeiger::Normal);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        dienst.mauszeiger(Mauszeiger::Normal);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        dienst.mauszeiger(Mauszeiger::Sanduhr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a service that goes restores the pointer";
}

// ---- text fields: pasted text and Ctrl+letter through the key filter ---------

struct Feldformular : Formular {
    explicit Feldformular(bool mehrzeilig) : Formular("frm_feld") {
        set_geometrie({0, 0, 4000, 2000});
        feld = &anlegen<Textfeld>("txt_cv", 10);
        feld->set_mehrzeilig(mehrzeilig);
        feld->set_geometrie({120, 120, 3000, mehrzeilig ? 900 : 300});
        // Digits pass, a point becomes a comma, everything else (Ctrl+V too) is dropped.
        feld->bei_zeichen = [this](int& z) {
            gesehen.push_back(z);
            if (z == '.') z = ',';
            else if (z != 8 && (z < '0' || z > '9')) z = 0;
        };
    }
    Textfeld* feld;
    std::vector<int> gesehen;
};

TEST(TextfeldFilter, TippenUndEinfuegenWieDerFilterWill) {
    Feldformular m(false);
    FormularFenster f(m);
    auto* z = qobject_cast<QLineEdit*>(f.widget_von(m.feld));
    ASSERT_NE(z, nullptr);
    QTest::keyClicks(z, "1a2.");
    EXPECT_EQ(m.feld->text(), "12,");
    EXPECT_EQ(m.gesehen, (std::vector<int>{'1', 'a', '2', '.'})) << "each typed key offered once";

    QGuiApplication::clipboard()->setText("x3.y4");
    z->paste();  // as the context menu does
    EXPECT_EQ(m.feld->text(), "12,3,4");
    EXPECT_EQ(z->text(), "12,3,4");
    EXPECT_EQ(z->cursorPosition(), 6);

    // Ctrl+V reaches the filter as character 22, which this filter refuses.
    m.gesehen.clear();
    QTest::keyClick(z, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m.gesehen, std::vector<int>{22});
    EXPECT_EQ(m.feld->text(), "12,3,4");

    // Without a filter, Ctrl+V pastes unchanged.
    m.feld->bei_zeichen = nullptr;
    QTest::keyClick(z, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m.feld->text(), "12,3,4x3.y4");
}

TEST(TextfeldFilter, MehrzeiligesFeldFiltertEingefuegtes) {
    Feldformular m(true);
    FormularFenster f(m);
    auto* p = qobject_cast<QPlainTextEdit*>(f.widget_von(m.feld));
    ASSERT_NE(p, nullptr);
    QGuiApplication::clipboard()->setText("a1.b2");
    p->paste();
    EXPECT_EQ(m.feld->text(), "1,2");
    QTest::keyClicks(p, "x.");
    EXPECT_EQ(m.feld->text(), "1,2,");
}

TEST(TextfeldFilter, HoechstlaengeErreichtDasWidget) {
    Feldformular m(false);
    m.feld->bei_zeichen = nullptr;
    m.feld->set_max_laenge(3);
    FormularFenster f(m);
    auto* z = qobject_cast<QLineEdit*>(f.widget_von(m.feld));
    QTest::keyClicks(z, "abcde");
    EXPECT_EQ(m.feld->text(), "abc");
    EXPECT_EQ(z->text(), "abc");
    QGuiApplication::clipboard()->setText("xyz");
    z->selectAll();
    z->paste();
    EXPECT_EQ(z->text(), m.feld->text());
    m.feld->set_max_laenge(0);
    QTest::keyClicks(z, "12345");
    EXPECT_EQ(z->text(), m.feld->text());
    EXPECT_EQ(m.feld->text().size(), 8);
}

}  // namespace
