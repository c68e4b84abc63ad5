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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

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

}  // namespace
