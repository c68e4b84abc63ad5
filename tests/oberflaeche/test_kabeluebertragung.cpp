// The data-cable transfer as a user starts it: the real window, its transfer button and
// its message boxes, the real serial port on the emulated controller. What the controller
// stores is what the SD write puts on a card; a second run sends no sound; a pulled
// cable gives one box.

#include "datenkabel/schnittstelle.h"
#include "formular/warten_qt.h"
#include "geraet/dateien.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "plattform/seriell.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/sounds.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Schnittstellen : datenkabel::Schnittstellendienst {
    QStringList ports() const override { return {}; }
    QStringList usb_ports() const override { return {}; }
    bool vorhanden(const QString& n) const override { return QFileInfo::exists(n); }
    bool com_nummern() const override { return false; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<plattform::QtSeriellerPort>();
    }
};

TEST(Kabeluebertragung, MitDemKnopfImFenster) {
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst qt_dialoge;
    formular::SystemUhr uhr;
    formular::QtWarter warter(uhr);
    Schnittstellen schnittstellen;
    QTemporaryDir programm, quellen, sd;
    ASSERT_TRUE(programm.isValid() && quellen.isValid() && sd.isValid());
    auto& d = formular::dienste();
    d.dialog = &qt_dialoge;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &schnittstellen;
    d.programmordner = programm.path() + "/";

    geraet::Steuergeraet geraet;
    geraet::Karte karte(geraet);
    hauptfenster::Hauptfenster h;
    h.form_load();
    h.rs232_port = 1;
    h.rs232_geraet = geraet.pfad();
    h.rs232_baudrate = 1500000;
    for (int slot : {1, 21, 77}) {
        QByteArray daten(6000 + slot, '\0');
        for (int i = 0; i < daten.size(); ++i) daten[i] = char((i * slot) & 0xFF);
        const QString pfad = quellen.filePath(QString::number(slot) + ".wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 16, daten)));
        h.soundtabelle[slot].filename = pfad;
    }

    auto& knopf = h.cmd_daten_uebertragen[1];
    for (formular::Steuerelement* e = &knopf; e; e = e->eltern()) e->set_visible(true);
    oberflaeche::FormularFenster fenster(h);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QWidget* w = fenster.widget_von(&knopf);
    ASSERT_NE(w, nullptr);

    QStringList boxen;
    QTimer schliesser;
    QObject::connect(&schliesser, &QTimer::timeout, [&] {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxen << b->text();
            b->accept();
        }
    });
    schliesser.start(20);
    auto gesendet = [&] {
        QStringList n;
        for (const QByteArray& k : karte.koepfe()) n << QString::fromLatin1(k.mid(5).constData());
        return n;
    };

    QTest::mouseClick(w, Qt::LeftButton);
    ASSERT_EQ(h.uebertragung_fehler, 0) << boxen.join("\n").toStdString();
    EXPECT_TRUE(boxen.isEmpty()) << boxen.join("\n").toStdString();
    const QStringList erste = gesendet();
    EXPECT_EQ(erste, QStringList({"projekt.bak", "001.raw", "021.raw", "077.raw", "sounds.cfg", "config.cfg", "a_seq.cfg",
                                  "f_seq.cfg", "projekt.bak"}));
    EXPECT_FALSE(h.Comm1->port_open());
    EXPECT_TRUE(w->isEnabled());

    // The SD write of the same project.
    h.sd_laufwerk = sd.path();
    h.sd_karte_vorhanden = true;
    sound::sd_konfiguration_schreiben(h);
    sound::sounds_uebertragen(h, 0);
    ASSERT_EQ(h.uebertragung_fehler, 0);
    ASSERT_TRUE(sound::sd_projekt_sichern(h));
    for (const QString& name : erste) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(karte.datei(name), testhilfen::lesen(QDir(sd.path()).filePath(name)));
    }

    // Again: the signatures and the configuration, no sound.
    karte.protokoll_leeren();
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(gesendet(),
              QStringList({"projekt.bak", "sounds.cfg", "config.cfg", "a_seq.cfg", "f_seq.cfg", "projekt.bak"}));

    // A changed sound and the cable pulled while it goes: the report, then that the
    // controller's card holds no project copy now; the port closed.
    h.soundtabelle[77].volume = 80;
    karte.stoerung({geraet::Stoerstelle::Auflegen, 1, "077.raw"});
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(boxen.size(), 2) << boxen.join("\n").toStdString();
    EXPECT_EQ(boxen[1], h.text(284));
    EXPECT_FALSE(h.Comm1->port_open());
    EXPECT_TRUE(w->isEnabled());
}

}  // namespace
