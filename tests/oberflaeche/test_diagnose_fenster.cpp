// The diagnosis window on screen, live against the emulated controller on a pty, in
// German and English: values arrive, a recording is made and played back, and no caption
// or value is cut. The partner test window on screen in both languages. With
// TONARIX_BILDER set, pictures of them are written into that folder.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/schnittstelle.h"
#include "formular/warten_qt.h"
#include "formular/zeitgeber_qt.h"
#include "geraet/diagnose_saetze.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "editoren/funktionen.h"
#include "projekt/einstellungen.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "plattform/seriell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>

namespace {

struct PtyPorts : datenkabel::Schnittstellendienst {
    QStringList ports() const override { return {}; }
    QStringList usb_ports() const override { return {}; }
    bool vorhanden(const QString& n) const override { return QFileInfo::exists(n); }
    bool com_nummern() const override { return false; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<plattform::QtSeriellerPort>();
    }
};

// The Qt windows, with the file dialogs answered by the test.
struct Fenster : oberflaeche::QtDialogdienst {
    QString speichern_als, oeffnen;
    QString datei_speichern(const formular::Dateiauswahl&) override { return speichern_als; }
    QString datei_oeffnen(const formular::Dateiauswahl&) override { return oeffnen; }
};

class DiagnoseFenster : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        const QString sprache = QString::fromLatin1(GetParam());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + sprache + ".lang",
                                ordner.path() + "/" + sprache + ".lang"));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &fenster;
        d.textmass = &textmass;
        d.uhr = &uhr;
        d.warter = &warter;
        d.schnittstellen = &ports;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        h->sprache = sprache;
        h->sprache_anwenden();
        h->rs232_port = 1;
        h->rs232_geraet = geraet.pfad();
        geraet::status_antworten(geraet, [](int n, const geraet::Rahmen& r) { return geraet::bewegter_satz(n, r.befehl); });
    }
    void TearDown() override { h.reset(); }

    // Texts that do not fit the widget that shows them.
    QStringList abgeschnitten(const formular::Formular& d) {
        QStringList fehler;
        auto* w = fenster.vorhandenes_fenster(d);
        if (!w) return {"no window"};
        for (formular::Steuerelement* e : d.elemente()) {
            QWidget* q = w->widget_von(e);
            if (!q || !e->wirklich_sichtbar()) continue;
            const QFontMetrics fm = q->fontMetrics();
            QString text;
            int platz = q->width();
            if (auto* l = qobject_cast<QLabel*>(q)) {
                text = l->text();
            } else if (auto* b = qobject_cast<QAbstractButton*>(q)) {
                text = b->text();
                platz -= qobject_cast<QPushButton*>(q) ? 8 : 20;
            } else if (auto* g = qobject_cast<QGroupBox*>(q)) {
                text = g->title();
                platz -= 16;
            } else if (auto* t = qobject_cast<QLineEdit*>(q)) {
                text = t->text();
                platz -= 6;
            }
            if (!text.isEmpty() && fm.horizontalAdvance(text) > platz)
                fehler << e->voller_name() + " \"" + text + "\" needs " + QString::number(fm.horizontalAdvance(text)) +
                              " of " + QString::number(platz);
        }
        return fehler;
    }
    void bild(const formular::Formular& d, const QString& name) {
        const QString ziel = qEnvironmentVariable("TONARIX_BILDER");
        if (ziel.isEmpty()) return;
        QDir().mkpath(ziel);
        auto* w = fenster.vorhandenes_fenster(d);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->grab().save(ziel + "/" + name + "_" + GetParam() + ".png"));
    }

    testhilfen::DiensteFuerTest dienste;
    Fenster fenster;
    oberflaeche::QtTextmass textmass;
    formular::SystemUhr uhr;
    formular::QtWarter warter{uhr};
    PtyPorts ports;
    formular::ZeitgeberTreiber zeitgeber;
    geraet::Steuergeraet geraet;
    QTemporaryDir ordner;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
};

TEST_P(DiagnoseFenster, ZeigtLiveWerteZeichnetAufSpieltAbUndSchneidetNichtsAb) {
    const QString aufnahme = ordner.path() + "/aufnahme.dat";
    fenster.speichern_als = aufnahme;
    fenster.oeffnen = aufnahme;
    datenkabel::Diagnose* offen = nullptr;
    QStringList live_fehler, wiedergabe_fehler;
    int live_saetze = 0;
    qint64 groesse = -1;
    QString zeit;

    // Steps 100 ms apart, counted from when the window is there (opening the port with
    // identify takes its own time first).
    int schritt = 0;
    int saetze_ab = 0;
    double rate = 0;
    QElapsedTimer gemessen;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (!offen) offen = dynamic_cast<datenkabel::Diagnose*>(formular::Formular::nach_name("frm_diagnose"));
        if (!offen) return;
        switch (++schritt) {
            case 3:
                saetze_ab = offen->saetze_gezeigt;
                gemessen.start();
                break;
            case 8: offen->cmd_diagnose_record.klick(); break;
            case 19:
                live_saetze = offen->saetze_gezeigt;
                rate = (live_saetze - saetze_ab) * 1000.0 / double(gemessen.elapsed());
                live_fehler = abgeschnitten(*offen);
                bild(*offen, "diagnose_live");
                offen->cmd_diagnose_record.klick();
                groesse = QFileInfo(aufnahme).size();
                offen->cmd_diagnose_play.klick();
                offen->sli_diagnose.benutzer_scrollt(offen->sli_diagnose.maximum() / 2 + 1);
                zeit = offen->lab_time.caption();
                break;
            case 23:
                wiedergabe_fehler = abgeschnitten(*offen);
                bild(*offen, "diagnose_wiedergabe");
                offen->cmd_diagnose_play.klick();
                offen->cmd_exit.klick();
                takt.stop();
                break;
        }
    });
    takt.start(100);
    datenkabel::diagnose_kabel_oeffnen(*h);

    EXPECT_FALSE(h->diagnose_aktiv);
    // The exchange alone takes 22.6 ms at 115200 baud; painting the window adds about 2 ms.
    // The rate goal is the benchmark's (bench_diagnose): here only that polling goes on
    // with the window on screen, on a machine of any speed or load.
    std::printf("records shown per second with the window on screen: %.1f\n", rate);
    EXPECT_GE(rate, 10);
    EXPECT_TRUE(live_fehler.isEmpty()) << live_fehler.join("\n").toStdString();
    EXPECT_TRUE(wiedergabe_fehler.isEmpty()) << wiedergabe_fehler.join("\n").toStdString();
    // About 1.1 s recorded at up to 20 records a second (fewer when polls come slower).
    EXPECT_EQ(groesse % 256, 0);
    EXPECT_GE(groesse / 256, 8);
    EXPECT_LE(groesse / 256, 25);
    EXPECT_TRUE(zeit.startsWith("000")) << zeit.toStdString();
}

TEST_P(DiagnoseFenster, BrenvikTestMitFestenTextenDemFunktionsnamenUndDemPort) {
    geraet::Steuergeraet geraet6;
    ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"DEVICE6", geraet6.pfad()}}));
    QStringList fehler;
    QStringList texte;
    QTimer::singleShot(1500, [&] {
        auto* b = dynamic_cast<datenkabel::Brenvik*>(formular::Formular::nach_name("frm_rs232_brenvik"));
        ASSERT_NE(b, nullptr);
        fehler = abgeschnitten(*b);
        texte << b->cmd_rs232.caption() << b->cmd_function[1].caption() << b->cmd_function[0].caption()
              << b->lab_speed.caption() << b->lab_volume.caption() << b->uctr_funktion[0].funktion()
              << b->lab_port.caption();
        bild(*b, "brenvik");
        b->benutzer_schliessen();
    });
    datenkabel::brenvik_oeffnen(*h);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
    EXPECT_EQ(texte, QStringList({"statisch", "ein", "aus", "Geschwindigkeit", QString::fromUtf8("Lautstärke"),
                                  editoren::funktionen::funktion_2_cmb(*h, 66), "Port 6: " + geraet6.pfad()}));
    EXPECT_FALSE(texte[5].isEmpty());
    EXPECT_GE(geraet6.empfangen().size(), 3 * 12) << "speed frames went out";
}

INSTANTIATE_TEST_SUITE_P(Sprachen, DiagnoseFenster, testing::Values("Deutsch", "English"));

// The keys while every poll rewrites the window: the fields, and the frame of the digital
// switches, which each record disables and enables again.
class DiagnoseTasten : public DiagnoseFenster {};

// Tab and Shift+Tab walk the whole chain both ways, Close included, the focus staying on
// each control it was put on through the polls after the key and showing on the digital
// switches; Enter on a field neither closes the window nor ends the recording.
TEST_P(DiagnoseTasten, TabUndEnterWaehrendDieWerteLaufen) {
    fenster.speichern_als = ordner.path() + "/tasten.dat";
    datenkabel::Diagnose* offen = nullptr;
    oberflaeche::FormularFenster* w = nullptr;
    // The controls by name: the window is gone when they are compared.
    std::vector<std::string> kette, vor, rueck;
    auto name = [](const QWidget* x) { return x ? x->objectName().toStdString() : std::string("nothing"); };
    auto druecken = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* ziel = QApplication::focusWidget();
        QTest::keyClick(ziel && ziel->window() == w ? ziel : static_cast<QWidget*>(w), k, m);
    };
    auto enter_auf = [&](const formular::Steuerelement& feld, Qt::Key k) {
        return [&, k, f = &feld] {
            w->widget_von(f)->setFocus(Qt::TabFocusReason);
            druecken(k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(offen->sichtbar()) << "Enter on " << f->voller_name().toStdString() << " closed the window";
        };
    };
    auto bleibt_offen = [&](const char* wie) {
        return [&, wie] {
            SCOPED_TRACE(wie);
            EXPECT_TRUE(offen->sichtbar()) << "Enter closed the window";
            EXPECT_TRUE(offen->aufzeichnung_laeuft) << "Enter ended the recording";
        };
    };

    // Each step runs between two polls, once a whole poll has run since the step before.
    std::deque<std::function<void()>> schritte;  // grows while it runs
    schritte.push_back([&] { w->activateWindow(); });
    schritte.push_back([&] {
        EXPECT_TRUE(w->isActiveWindow());
        for (QWidget* x : w->fokuskette()) kette.push_back(name(x));
        ASSERT_TRUE(offen->fra_nautic.enabled()) << "the records show the digital switches";
        for (const char* soll : {"txt_nautic", "cmd_exit"})
            ASSERT_NE(std::find(kette.begin(), kette.end(), soll), kette.end()) << soll;
        w->flaeche()->setFocus(Qt::OtherFocusReason);
        const std::size_t n = kette.size();
        for (std::size_t i = 0; i <= n; ++i) {
            schritte.push_back([&] { druecken(Qt::Key_Tab); });
            schritte.push_back([&] { vor.push_back(name(QApplication::focusWidget())); });
        }
        for (std::size_t i = 0; i < n; ++i) {
            schritte.push_back([&] { druecken(Qt::Key_Backtab, Qt::ShiftModifier); });
            schritte.push_back([&] { rueck.push_back(name(QApplication::focusWidget())); });
        }
        // The focus shows on the digital switches through the polls: their picture with
        // the focus differs from the same record's picture without.
        schritte.push_back([&] { w->widget_von(&offen->txt_nautic)->setFocus(Qt::TabFocusReason); });
        schritte.push_back([&] {
            QWidget* t = w->widget_von(&offen->txt_nautic);
            EXPECT_EQ(QApplication::focusWidget(), t);
            const QImage mit = t->grab().toImage();
            w->flaeche()->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(t->grab().toImage() != mit) << "the digital switches show no focus";
        });
        schritte.push_back([&] { offen->cmd_diagnose_record.klick(); });
        schritte.push_back(enter_auf(offen->txt_prop_wert[0], Qt::Key_Return));
        schritte.push_back(bleibt_offen("Enter on a channel's field"));
        schritte.push_back(enter_auf(offen->txt_nautic, Qt::Key_Enter));
        schritte.push_back(bleibt_offen("Enter on the digital switches"));
        schritte.push_back([&] { offen->cmd_exit.klick(); });
    });

    std::size_t schritt = 0;
    int gesehen = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (!offen) offen = dynamic_cast<datenkabel::Diagnose*>(formular::Formular::nach_name("frm_diagnose"));
        if (!offen || offen->abfrage_laeuft || offen->saetze_gezeigt <= gesehen) return;
        if (!w) w = fenster.vorhandenes_fenster(*offen);
        if (!w || !w->isVisible()) return;
        gesehen = offen->saetze_gezeigt;
        if (schritt < schritte.size()) schritte[schritt++]();
        if (schritt == schritte.size() || testing::Test::HasFatalFailure()) {
            takt.stop();
            if (offen->sichtbar()) offen->cmd_exit.klick();
        }
    });
    takt.start(2);
    // A window the keys never close is closed after a minute.
    QTimer::singleShot(60000, [&] {
        if (offen && offen->sichtbar()) {
            ADD_FAILURE() << "the steps did not end";
            offen->cmd_exit.klick();
        }
    });
    datenkabel::diagnose_kabel_oeffnen(*h);
    ASSERT_FALSE(kette.empty());
    EXPECT_EQ(schritt, schritte.size()) << "the window went before the keys were done";

    // Tab from outside every control: the chain, and round to its first control again;
    // Shift+Tab from there: the chain backwards.
    std::vector<std::string> soll_vor = kette;
    soll_vor.push_back(kette.front());
    const std::vector<std::string> soll_rueck(kette.rbegin(), kette.rend());
    const auto vergleichen = [](const char* taste, const std::vector<std::string>& ist,
                                const std::vector<std::string>& soll) {
        for (std::size_t i = 0; i < soll.size(); ++i)
            if (i >= ist.size() || ist[i] != soll[i]) {
                ADD_FAILURE() << taste << " " << i + 1 << " leaves the focus on " << (i < ist.size() ? ist[i] : "-")
                              << ", not " << soll[i];
                return;
            }
    };
    vergleichen("Tab", vor, soll_vor);
    vergleichen("Shift+Tab", rueck, soll_rueck);
}

INSTANTIATE_TEST_SUITE_P(Englisch, DiagnoseTasten, testing::Values("English"));

}  // namespace
