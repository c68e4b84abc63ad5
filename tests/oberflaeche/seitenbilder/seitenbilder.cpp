// tonarix_seitenbilder FOLDER: starts the main window as the program does, shows every
// main page, every configuration sub-page and every tab of their sub-strips, in German
// and in English, and writes a PNG of the window for each into FOLDER. It also lists
// captions that do not fit their control, controls that touch their frame's border and
// controls that lie on top of another, one line each, so a layout slip shows without looking at every picture.
//
// Then it plays the function picker through as a user would, in each language: a click
// on a switch-row picker of the Nautic page opens the selection dialog (checked centred
// over the window, pictured, its captions checked), a double click chooses a function,
// the picker shows its name; the project is saved, a new one made, the saved one opened
// again, and the name is back. A step that fails is printed and counts as a finding.
//
// A tool for looking at the pages, not part of the program: it drives the real form
// and the real Qt window (FormularFenster) and grabs it with QWidget::grab.

#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "datenkabel/pruefprogramm.h"
#include "editoren/fahrsound.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "editoren/motoren.h"
#include "formular/warten_qt.h"
#include "oberflaeche/seitenbilder/seitengang.h"
#include "formular/zeitgeber_qt.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hauptfenster/http_post_request.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"
#include "projekt/dateibefehle.h"
#include "projekt/neues_projekt.h"
#include "projekt/projekt_laden.h"
#include "hilfen/wav.h"
#include "sound/soundauswahl.h"
#include "sound/soundseite.h"
#include "sound/sounds.h"
#include "sound/soundsimulation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <set>

using namespace formular;

namespace {

class Fotograf {
public:
    // One picture of whatever window the photographer holds, in the given language.
    void einzelbild(const QString& sprache, const QString& name) {
        sprache_ = sprache;
        foto(name);
    }
    Fotograf(hauptfenster::Hauptfenster& h, oberflaeche::FormularFenster& f,
             oberflaeche::QtDialogdienst& dialog, QString ordner)
        : h_(h), f_(f), dialog_(dialog), ordner_(std::move(ordner)) {}

    void alle_seiten(const QString& sprache) {
        sprache_ = sprache;
        seitenbilder::alle_zeigen(h_, [this](const QString& name) { foto(name); });
        seitenbilder::sd_zustaende(h_, leser, [this](const QString& name) { foto(name); });
    }

    // What the SD frame is shown of a card; installed by main.
    seitenbilder::Kartenleser leser;

    // The picker played through on picker k of the Nautic 1 switch rows, choosing nr.
    void auswahl_durchspielen(int k, int nr) {
        using editoren::funktionen::funktion_2_cmb;
        auto& w = h_.konfig.uctr_funktion[k];
        auto& d = *h_.frm_funktionsauswahl;
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(6);
        h_.xts_nautic.set_aktiver_tab(0);
        // The switch rows take functions only while their Nautic switch is on.
        for (Kontrollkasten* an : {&h_.konfig.chk_cv005[4], &h_.konfig.chk_cv008[3]})
            if (!an->ist_an()) an->benutzer_klick();
        QCoreApplication::processEvents();
        QWidget* box = f_.widget_von(&w);
        auto* fenster = dialog_.vorhandenes_fenster(d);
        if (!box || !box->isVisible() || !fenster) return fehler("picker or dialog window missing");
        if (!w.enabled() || !box->isEnabled()) return fehler("the picker is disabled");
        const QString name = funktion_2_cmb(h_, nr);
        // While the dialog runs modally: look at it, then choose with a double click.
        bool offen = false;
        // The timers die with this call: a click that opened nothing leaves none behind.
        QObject wache;
        QTimer::singleShot(300, &wache, [&] {
            offen = fenster->isVisible() && fenster->isModal();
            const QPoint mitte = fenster->frameGeometry().center() - f_.frameGeometry().center();
            if (!offen) fehler("the dialog did not open modally");
            if (std::abs(mitte.x()) > 20 || std::abs(mitte.y()) > 20)
                fehler(QStringLiteral("the dialog is %1,%2 px off the window's centre").arg(mitte.x()).arg(mitte.y()));
            for (int g = 0; g < 7; ++g)
                if (QWidget* r = fenster->widget_von(&d.fra_funktionsauswahl[g]); !r || !r->isVisible())
                    fehler(QStringLiteral("group frame %1 not shown").arg(g));
            int gruen = 0;
            for (const auto& [n, o] : d.opt_funktion)
                if (o->hintergrund() == editoren::funktionen::Funktionsauswahl::markierung) ++gruen;
            if (gruen != 1) fehler(QStringLiteral("%1 options marked green").arg(gruen));
            fenster->grab().save(QStringLiteral("%1/%2_auswahl.png").arg(ordner_, sprache_));
            pruefen(QStringLiteral("auswahl"), *fenster);
            QWidget* option = fenster->widget_von(&d.opt_funktion[nr]);
            if (!option) return fehler("option missing");
            QTest::mouseDClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
            // A dialog that stays open would hold the tool: close it.
            QTimer::singleShot(300, &wache, [&] {
                if (fenster->isVisible()) {
                    fehler("the double click did not close the dialog");
                    d.set_sichtbar(false);
                }
            });
        });
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
        QCoreApplication::processEvents();
        if (!offen) return;
        if (w.funktion_nr() != nr || w.funktion() != name || box->accessibleName() != name)
            fehler(QStringLiteral("picker shows %1 \"%2\" after choosing %3 \"%4\"")
                       .arg(w.funktion_nr()).arg(w.funktion()).arg(nr).arg(name));
        foto(QStringLiteral("6_07_gewaehlt"));

        // Saved, replaced by a new project, opened again.
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("probe.qtx-4-m"));
        h_.zustand.projektdatei = datei;
        h_.zustand.datei_fremd = false;
        if (!projekt::projekt_speichern_befehl(h_)) return fehler("saving failed");
        projekt::neues_projekt(h_);
        if (w.funktion_nr() != 0) fehler("a new project kept the function");
        if (!projekt::projekt_laden(h_, datei)) return fehler("opening failed");
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(6);
        QCoreApplication::processEvents();
        if (w.funktion_nr() != nr || w.funktion() != name || box->accessibleName() != name)
            fehler(QStringLiteral("reopened, the picker shows %1 \"%2\"").arg(w.funktion_nr()).arg(w.funktion()));
        foto(QStringLiteral("6_07_wieder_geoeffnet"));
        projekt::neues_projekt(h_);
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
    }

    // Pages in states their rules set: the mixer's fixed-value differential, a battery
    // preset.
    void zustaende() {
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(1);
        h_.konfig.opt_cv_478[7].benutzer_klick();
        foto(QStringLiteral("6_02_mischer_fester_wert"));
        h_.xts_konfig.set_aktiver_tab(0);
        h_.konfig.cmb_akku->benutzer_waehlt(15);
        foto(QStringLiteral("6_01_akku_vorgabe"));
        h_.xts_main.set_aktiver_tab(0);
    }

    // The bus page with its lists set, then the channel page with a bus receiver: every
    // channel tab up to Prop #16.
    void kanaele_mit_bus(const QString& sprache) {
        sprache_ = sprache;
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(5);
        h_.konfig.chk_cv476[1].benutzer_klick();
        // The bus page with every list on a channel, the longest entries among them.
        for (int n = 0; n < 16; ++n) h_.konfig.cmb_sbus[n].benutzer_waehlt(16 - n);
        h_.xts_konfig.set_aktiver_tab(4);
        foto(QStringLiteral("6_05_bus_listen"));
        for (int n = 0; n < 16; ++n) h_.konfig.cmb_sbus[n].benutzer_waehlt(0);
        h_.xts_konfig.set_aktiver_tab(5);
        // A channel held by the direct volume shows its reason over disabled pickers.
        h_.konfig.cmb_prop_volume->benutzer_waehlt(4);
        for (int t = 0; t < h_.xts_prop.anzahl(); ++t) {
            h_.xts_prop.set_aktiver_tab(t);
            foto(QStringLiteral("6_06_bus_%1").arg(t + 3, 2, 10, QLatin1Char('0')));
        }
        h_.xts_prop.set_aktiver_tab(0);
        h_.konfig.cmb_prop_volume->benutzer_waehlt(0);
        h_.konfig.chk_cv476[1].benutzer_klick();
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
        h_.zustand.projekt_geaendert = false;
    }

    // The servo page with servo 1 on extended travel and a position outside the
    // normal range (its label red), and the outputs page with two functions that take
    // parameters.
    void servo_und_ausgaenge(const QString& sprache) {
        sprache_ = sprache;
        auto& k = h_.konfig;
        h_.xts_main.set_aktiver_tab(5);
        k.chk_cv006[4].benutzer_klick();
        k.sli_servo[1].benutzer_scrollt(2200);
        h_.xts_konfig.set_aktiver_tab(10);
        h_.xts_servo.set_aktiver_tab(1);
        foto(QStringLiteral("6_11_servoweg"));
        h_.xts_servo.set_aktiver_tab(0);
        k.chk_cv006[4].benutzer_klick();
        k.cmb_ausgang[2].benutzer_waehlt(17);
        k.cmb_ausgang[13].benutzer_waehlt(40);
        h_.xts_konfig.set_aktiver_tab(9);
        foto(QStringLiteral("6_10_parameter"));
        k.cmb_ausgang[2].benutzer_waehlt(0);
        k.cmb_ausgang[13].benutzer_waehlt(0);
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
        h_.zustand.projekt_geaendert = false;
    }

    // The sequence editors in use: outputs ticked, the list open over a level, the step
    // picker over a function and the list over a duration.
    void sequenzen_in_arbeit(const QString& sprache) {
        sprache_ = sprache;
        auto& s = h_.sequenzelemente;
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(9);
        h_.xts_ausgaenge.set_aktiver_tab(3);
        for (int i : {0, 1, 13, 15})
            if (!s.chk_aseq_ausgang[i].ist_an()) s.chk_aseq_ausgang[i].benutzer_klick();
        QCoreApplication::processEvents();
        s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 4, 3);
        foto(QStringLiteral("a_seq_liste"));
        s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
        foto(QStringLiteral("a_seq_dauer"));
        h_.xts_konfig.set_aktiver_tab(11);
        s.opt_f_sequenz[2].benutzer_klick();
        s.tab_f_seq.benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
        foto(QStringLiteral("f_seq_picker"));
        s.tab_f_seq.benutzer_maus_runter({1, 0, 0, 0}, 5, 3);
        foto(QStringLiteral("f_seq_dauer"));
        h_.xts_ausgaenge.set_aktiver_tab(0);
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
    }

    // The gear diagram mid-drag with its hover text and a live marker, the channel
    // diagram while a threshold is dragged, and the memory bar a quarter full.
    void diagramme(const QString& sprache) {
        sprache_ = sprache;
        auto& k = h_.konfig;
        auto griff = [](const editoren::Diagramm& d, int cv) {
            for (const auto& g : d.griffe)
                if (g.cv == cv) return Mausereignis{1, 0, (g.links + g.rechts) / 2, (g.oben + g.unten) / 2};
            return Mausereignis{};
        };
        h_.sd_groesse = 4e9;
        h_.sound.sounds_speicherbedarf = 1000000000;
        sound::speicherbelegung_anzeigen(h_);
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(2);
        k.cmb_fg_vw->benutzer_waehlt(3);
        k.cmb_fg_rw->benutzer_waehlt(2);
        h_.diagnose_aktiv = true;
        h_.fg_live_position = QStringLiteral("190");
        editoren::fahrsound::draw_fg(h_);
        Mausereignis m = griff(h_.fg_diagramm, 26);
        k.pic_fg->benutzer_maus_bewegt(m);
        k.pic_fg->benutzer_maus_runter(m);
        m.y -= 400;
        k.pic_fg->benutzer_maus_bewegt(m);
        foto(QStringLiteral("6_03_gang_ziehen"));
        k.pic_fg->benutzer_maus_hoch(m);
        h_.diagnose_aktiv = false;
        editoren::fahrsound::draw_fg(h_);
        // Five narrow gears each way with their speeds at the top and at 200 %: names,
        // percentages and handles side by side (New below puts the gears back).
        k.cmb_fg_vw->benutzer_waehlt(4);
        k.cmb_fg_rw->benutzer_waehlt(4);
        for (int cv = 24; cv <= 43; ++cv) k.txt_cv[cv].set_text(QString::number(cv % 2 ? 200 : 300));
        editoren::fahrsound::draw_fg(h_);
        foto(QStringLiteral("6_03_fuenf_gaenge"));
        h_.xts_konfig.set_aktiver_tab(5);
        m = griff(h_.prop_diagramm, 135);
        k.pic_prop->benutzer_maus_bewegt(m);
        k.pic_prop->benutzer_maus_runter(m);
        m.y -= 300;
        k.pic_prop->benutzer_maus_bewegt(m);
        foto(QStringLiteral("6_06_kanal_ziehen"));
        k.pic_prop->benutzer_maus_hoch(m);
        h_.soundtabelle[90].filename = QStringLiteral("/wav/hupe.wav");
        h_.soundtabelle[93].filename = QStringLiteral("/wav/tuerschlagen_hinten_links.wav");
        sound::beschriftungen_aktualisieren(h_);
        h_.xts_konfig.set_aktiver_tab(3);
        foto(QStringLiteral("6_04_namen"));
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(2);
        foto(QStringLiteral("3_speicher"));
        h_.xts_main.set_aktiver_tab(0);
        projekt::neues_projekt(h_);
    }

    // A servo-sequence list open over a position, light-switch marks, a bent curve 2.
    void servo_licht_gas(const QString& sprache) {
        sprache_ = sprache;
        auto& k = h_.konfig;
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(10);
        h_.xts_servo.set_aktiver_tab(0);
        QCoreApplication::processEvents();
        h_.sequenzelemente.tab_servo_seq[0].benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
        foto(QStringLiteral("s_seq_liste"));
        h_.sequenzelemente.cmb_servo_seq[0].set_visible(false);
        h_.xts_konfig.set_aktiver_tab(9);
        h_.xts_ausgaenge.set_aktiver_tab(2);
        k.cmb_lichtschalter[1].benutzer_waehlt(2);
        foto(QStringLiteral("lichtschalter"));
        k.cmb_lichtschalter[1].benutzer_waehlt(0);
        h_.xts_ausgaenge.set_aktiver_tab(0);
        h_.xts_konfig.set_aktiver_tab(1);
        h_.xts_motoren.set_aktiver_tab(0);
        h_.xts_gaskurve.set_aktiver_tab(1);
        const int vorwaerts[] = {25, 40, 50, 58, 65, 72, 80, 87, 94, 100};
        const int rueckwaerts[] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90};
        for (int i = 0; i < 10; ++i) {
            k.txt_gas_v[10 + i].set_text(QString::number(vorwaerts[i]));
            k.txt_gas_r[10 + i].set_text(QString::number(rueckwaerts[i]));
        }
        editoren::motoren::gaskurve_zeichnen(h_);
        foto(QStringLiteral("gaskurve_2"));
        for (int i = 0; i < 10; ++i) {
            k.txt_gas_v[10 + i].set_text(QString::number(10 * (i + 1)));
            k.txt_gas_r[10 + i].set_text(QString::number(10 * (i + 1)));
        }
        h_.xts_gaskurve.set_aktiver_tab(0);
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
        h_.zustand.projekt_geaendert = false;
    }

    int befunde = 0;

private:
    void fehler(const QString& was) {
        ++befunde;
        QTextStream(stdout) << sprache_ << " picker: " << was << "\n";
    }

public:
    // Each menu of the bar opened, drawn into a picture of the window's top part.
    void menues(const QString& sprache) {
        sprache_ = sprache;
        QMenuBar* leiste = f_.menuBar();
        int n = 0;
        for (QAction* a : leiste->actions()) {
            QMenu* m = a->menu();
            if (!m || !a->isVisible()) continue;
            const QPoint unten = leiste->mapTo(&f_, leiste->actionGeometry(a).bottomLeft());
            m->popup(f_.mapToGlobal(unten));
            QCoreApplication::processEvents();
            QPixmap bild = f_.grab(QRect(0, 0, f_.width(), std::max(unten.y() + m->height() + 10, 160)));
            QPainter p(&bild);
            p.drawPixmap(unten, m->grab());
            p.end();
            bild.save(QStringLiteral("%1/%2_menue_%3.png").arg(ordner_, sprache_).arg(++n));
            m->hide();
            QCoreApplication::processEvents();
        }
    }

private:
    void foto(const QString& name) {
        QCoreApplication::processEvents();
        const QString datei = QStringLiteral("%1/%2_%3.png").arg(ordner_, sprache_, name);
        f_.grab().save(datei);
        pruefen(name, f_);
    }

    void pruefen(const QString& seite, const oberflaeche::FormularFenster& fenster) {
        for (const QString& b : seitenbilder::befunde(fenster.flaeche()) + seitenbilder::ueberdeckungen(fenster)) {
            ++befunde;
            QTextStream(stdout) << sprache_ << " " << seite << ": " << b << "\n";
        }
    }

    hauptfenster::Hauptfenster& h_;
    oberflaeche::FormularFenster& f_;
    oberflaeche::QtDialogdienst& dialog_;
    QString ordner_, sprache_;
};

// The sound file picker over a folder of a few WAVs, one chosen.
int picker_foto(hauptfenster::Hauptfenster& h, oberflaeche::QtDialogdienst& dialog, const QString& ordner,
                const QString& sprache) {
    QTemporaryDir wavs;
    QDir(wavs.path()).mkpath(QStringLiteral("Fahrger\u00e4usche"));
    for (const char* n : {"motor_start.wav", "motor_schleife.wav", "motor_stop.wav", "Hupe.WAV"})
        QFile(wavs.filePath(QString::fromLatin1(n))).open(QIODevice::WriteOnly);
    bool vorschau = false;
    sound::Soundauswahl p([&h](int n) { return h.text(n); }, vorschau);
    p.set_caption(h.text(366) + QStringLiteral(" (Motor Start)"));
    p.laufwerk_von(wavs.path());
    p.ordner_oeffnen(wavs.path());
    p.File1.benutzer_waehlt(1);
    auto& fenster = dialog.fenster(p);
    dialog.zeigen(p);
    Fotograf f(h, fenster, dialog, ordner);
    f.einzelbild(sprache, QStringLiteral("soundauswahl"));
    return f.befunde;
}

// The about box as it opens over the main window.
void info_bild(oberflaeche::QtDialogdienst& dialog, hauptfenster::Hauptfenster& h, const QString& datei) {
    hauptfenster::hilfe::Infofenster info(h);
    info.set_sichtbar(true);
    auto& fenster = dialog.fenster(info);
    QCoreApplication::processEvents();
    fenster.grab().save(datei);
    info.set_sichtbar(false);
}

// The remote-functions window as it opens (no controller behind it: no frame is sent).
int fernfunktionen_bild(hauptfenster::Hauptfenster& h, oberflaeche::QtDialogdienst& dialog, const QString& ordner,
                        const QString& sprache) {
    datenkabel::Fernfunktionen f(h);
    datenkabel::fernfunktionen_einlesen(f);
    f.zentrieren(h.geometrie());
    auto& fenster = dialog.fenster(f);
    dialog.zeigen(f);
    Fotograf foto(h, fenster, dialog, ordner);
    foto.einzelbild(sprache, QStringLiteral("fernfunktionen"));
    f.set_sichtbar(false);
    return foto.befunde;
}

// The diagnosis window in production-test mode after three records of a controller whose
// motor 2, output 12 and setup key never showed: those rows and the total read NIO.
int pruefspalte_bild(hauptfenster::Hauptfenster& h, oberflaeche::QtDialogdienst& dialog, const QString& ordner,
                     const QString& sprache) {
    auto satz = [](int k) {
        QByteArray b(256, '\0');
        b[0] = char(0x03);
        auto u16 = [&b](int i, int v) {
            b[i] = char(std::uint16_t(v) >> 8);
            b[i + 1] = char(v & 0xFF);
        };
        const int c = k == 0 ? 0 : k == 1 ? 100 : -100;
        u16(17, c * 10);
        u16(19, c);
        for (int i = 21; i <= 24; ++i) b[i] = char(c);
        u16(94, k == 0 ? 0 : 600);
        u16(60, 711);
        u16(64, 671);
        for (int i = 78; i <= 93; ++i) b[i] = char(i != 89);
        return b;
    };
    h.pruefmodus = true;
    h.diagnose_quelle = 0;
    int befunde = 0;
    {
        datenkabel::Diagnose d(h);
        d.zentrieren(h.geometrie());
        datenkabel::diagnose_aktivieren(d);
        d.Timer1.set_enabled(false);
        for (int k = 0; k < 3; ++k) {
            h.rs232_antwort = satz(k);
            datenkabel::diagnose_anzeigen(d);
            datenkabel::pruefprogramm_auswerten(d);
        }
        auto& fenster = dialog.fenster(d);
        dialog.zeigen(d);
        Fotograf foto(h, fenster, dialog, ordner);
        foto.einzelbild(sprache, QStringLiteral("pruefprogramm"));
        befunde = foto.befunde;
        d.set_sichtbar(false);
    }
    h.pruefmodus = false;
    h.diagnose_aktiv = false;
    return befunde;
}

// The question F10 asks before the upload, over a saved project; answered No.
void upload_frage_bild(hauptfenster::Hauptfenster& h, const QString& datei) {
    QTemporaryDir ordner;
    const QString projekt = ordner.filePath(QStringLiteral("Mein Lkw.plk"));
    QFile f(projekt);
    f.open(QIODevice::WriteOnly);
    f.write("[Projekt]\r\n");
    f.close();
    const QString vorher = h.zustand.projektdatei;
    h.zustand.projektdatei = projekt;
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&warten, datei] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        warten.stop();
        box->grab().save(datei);
        box->button(QMessageBox::No)->click();
    });
    warten.start(100);
    hauptfenster::upload::projekt_hochladen(h, QString::fromLatin1(hauptfenster::hilfe::host));
    h.zustand.projektdatei = vorher;
}

// The sound simulation in use: drive sound 1 running at part throttle, an extra sound
// held; silent (the window's own mixer), its ticks run by hand.
void simulation_bild(oberflaeche::QtDialogdienst& dialog, hauptfenster::Hauptfenster& h, const QString& datei) {
    QTemporaryDir wavs;
    const auto vorher = h.soundtabelle;
    const QByteArray ton = testhilfen::wav_bytes(1, 22050, 16, QByteArray(44100, '\x10'));
    for (const auto& [slot, name] : {std::pair{21, "FG1_normal.wav"}, {110, "Hupe.wav"}}) {
        const QString pfad = wavs.filePath(QString::fromLatin1(name));
        testhilfen::wav_anlegen(pfad, ton);
        h.soundtabelle[slot].filename = pfad;
        h.soundtabelle[slot].abtastrate = 22050;
    }
    sound::Soundsimulation f(h, nullptr);
    f.zentrieren(h.geometrie());
    if (!sound::soundsimulation_laden(f)) return;
    f.Timer1.tick();
    f.cmd_fahrsound.klick();
    f.sli_speed.benutzer_scrollt(190);
    for (int i = 0; i < 70; ++i) f.Timer1.tick();
    f.cmd_zusatzsound[6].benutzer_maus_runter({1, 0, 0, 0});
    f.set_sichtbar(true);
    auto& fenster = dialog.fenster(f);
    QCoreApplication::processEvents();
    fenster.grab().save(datei);
    f.set_sichtbar(false);
    sound::soundsimulation_schliessen(f);
    h.soundtabelle = vorher;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "use: tonarix_seitenbilder FOLDER\n";
        return 2;
    }
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(ordner);
    oberflaeche::programmschrift_setzen(app);
    if (QScreen* s = QGuiApplication::primaryScreen()) oberflaeche::bildschirm_dpi() = s->logicalDotsPerInchX();

    // The language files beside the executable's folder, in a program folder of our own,
    // so the settings file written at the end goes nowhere that matters.
    QTemporaryDir programmordner;
    for (const QString& sprache : {QStringLiteral("Deutsch"), QStringLiteral("English")})
        QFile::copy(QCoreApplication::applicationDirPath() + "/../" + sprache + ".lang",
                    programmordner.filePath(sprache + ".lang"));

    SystemUhr uhr;
    QtWarter warter(uhr);
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    auto& d = dienste();
    d.uhr = &uhr;
    d.warter = &warter;
    d.dialog = &dialog;
    d.textmass = &textmass;
    d.programmordner = programmordner.path() + "/";
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        d.bildschirm_breite = int(oberflaeche::px_zu_twips(s->geometry().width()));
        d.bildschirm_hoehe = int(oberflaeche::px_zu_twips(s->geometry().height()));
    }

    ZeitgeberTreiber zeitgeber;
    hauptfenster::Hauptfenster h;
    auto& fenster = dialog.fenster(h);
    dialog.besitzer = [&dialog, &h]() -> QWidget* { return dialog.vorhandenes_fenster(h); };
    h.form_load();

    Fotograf foto(h, fenster, dialog, ordner);
    d.laufwerke = &foto.leser;
    h.sprache_waehlen(0);
    foto.alle_seiten(QStringLiteral("de"));
    foto.menues(QStringLiteral("de"));
    foto.kanaele_mit_bus(QStringLiteral("de"));
    foto.servo_und_ausgaenge(QStringLiteral("de"));
    foto.diagramme(QStringLiteral("de"));
    info_bild(dialog, h, ordner + "/de_info.png");
    upload_frage_bild(h, ordner + "/de_upload_frage.png");
    simulation_bild(dialog, h, ordner + "/de_simulation.png");
    int befunde = picker_foto(h, dialog, ordner, QStringLiteral("de"));
    befunde += fernfunktionen_bild(h, dialog, ordner, QStringLiteral("de"));
    befunde += pruefspalte_bild(h, dialog, ordner, QStringLiteral("de"));
    foto.auswahl_durchspielen(6, 45);
    foto.sequenzen_in_arbeit(QStringLiteral("de"));
    foto.servo_licht_gas(QStringLiteral("de"));
    h.sprache_waehlen(1);
    foto.alle_seiten(QStringLiteral("en"));
    foto.menues(QStringLiteral("en"));
    foto.kanaele_mit_bus(QStringLiteral("en"));
    foto.servo_und_ausgaenge(QStringLiteral("en"));
    foto.diagramme(QStringLiteral("en"));
    info_bild(dialog, h, ordner + "/en_info.png");
    upload_frage_bild(h, ordner + "/en_upload_frage.png");
    simulation_bild(dialog, h, ordner + "/en_simulation.png");
    befunde += picker_foto(h, dialog, ordner, QStringLiteral("en"));
    befunde += fernfunktionen_bild(h, dialog, ordner, QStringLiteral("en"));
    befunde += pruefspalte_bild(h, dialog, ordner, QStringLiteral("en"));
    foto.auswahl_durchspielen(17, 130);
    foto.zustaende();
    foto.sequenzen_in_arbeit(QStringLiteral("en"));
    foto.servo_licht_gas(QStringLiteral("en"));
    QTextStream(stdout) << foto.befunde + befunde << " findings; pictures in " << ordner << "\n";
    return 0;
}
