// Writing files whole on real volumes, with the system's file calls: every writer of the
// program on a full tmpfs, and a card unmounted while it is written. Mounting needs root;
// without it (or where tmpfs cannot be mounted) these tests are skipped.

#include "datenkabel/diagnose.h"
#include "datenkabel/kabelbefehle.h"
#include "datenkabel/schnittstelle.h"
#include "geraet/diagnose_saetze.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "antwortender_port.h"
#include "plattform/dateien.h"
#include "projekt/einstellungen.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "sound/konfigurationsabbild.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/sounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include <sys/mount.h>
#include <unistd.h>

namespace {

using formular::Antwort;
using testhilfen::lesen;
using testhilfen::schreiben;

bool einhaengen(const QString& ordner, const char* groesse) {
    return mount("tonarix", QFile::encodeName(ordner).constData(), "tmpfs", 0, groesse) == 0;
}
void aushaengen(const QString& ordner) { umount2(QFile::encodeName(ordner).constData(), MNT_DETACH); }

// Everything in a mounted folder goes; the folder stays.
void leeren(const QString& ordner) {
    QDir d(ordner);
    for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
}

// Takes every free block of the volume.
void fuellen(const QString& ordner) {
    QFile f(ordner + "fueller");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    ASSERT_EQ(f.write("f", 1), -1) << "the volume is full";
}

// A started window with the system's file layer, the PC's temporary folder and a card on
// tmpfs volumes of their own, and a sound on the (not full) disk.
class Volumes : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting tmpfs needs root";
        ASSERT_TRUE(basis.isValid() && quellen.isValid());
        pc = projekt::temp_pfad();
        ASSERT_FALSE(pc.isEmpty());
        karte = basis.path() + "/karte/";
        ASSERT_TRUE(QDir().mkpath(karte));
        if (!einhaengen(pc, "size=512k")) GTEST_SKIP() << "tmpfs cannot be mounted here";
        pc_haengt = true;
        ASSERT_TRUE(einhaengen(karte, "size=512k"));
        karte_haengt = true;

        formular::dienste().dateien = &dateien;
        formular::dienste().programmordner = pc;
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        dienste.laufwerke.wechsel_hinzufuegen(karte, "KARTE", 512 * 1024);
        h.sd_laufwerk = karte;
        sound::sd_laufwerk_pruefen(h);
        ASSERT_TRUE(h.sd_karte_vorhanden);
    }
    void TearDown() override {
        projekt::regional_setzen(std::nullopt);
        if (karte_haengt) aushaengen(karte);
        if (pc_haengt) aushaengen(pc);
    }
    void wav(int slot, const QString& name, int bytes) {
        const QString pfad = quellen.filePath(name);
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(bytes, char(0x90)))));
        h.soundtabelle[slot].filename = pfad;
    }
    QString boxen() const {
        QStringList t;
        for (const auto& a : dienste.dialog.aufrufe) t << a.text;
        return t.join("\n---\n");
    }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemDateien dateien;
    QTemporaryDir basis, quellen;
    QString pc, karte;
    bool pc_haengt = false, karte_haengt = false;
    hauptfenster::Hauptfenster h;
};

// Each writer on a full volume: the old file stays as it was, nothing reports done, and
// the message names the file and says why (the settings file fails silently).
TEST_F(Volumes, JederSchreiberAufVollemDatentraeger) {
    struct Fall {
        const char* name;
        QString alt;  // the file the writer fails on
        std::function<void()> vorbereiten;
        std::function<bool()> ausfuehren;  // true: reported done
        const char* grund;                 // in the message; nullptr: no message
    };
    const QString projekt = pc + "p.qtx-4-m";
    auto sequenz_export = [&](formular::Menueeintrag& eintrag, const QString& pfad) {
        h.zustand.sequenz_ordner = "/vorher/";
        dienste.dialog.antworte_speichern(pfad);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        eintrag.benutzer_klick();
        return h.zustand.sequenz_ordner != "/vorher/";
    };
    const Fall faelle[] = {
        {"settings file", pc + "soundmodul.ini", {}, [&] { return projekt::einstellungen_speichern(h); }, nullptr},
        {"project", projekt,
         [&] {
             dienste.dialog.antworte_meldung(Antwort::Nein);  // no copies of the sounds
             dienste.dialog.antworte_meldung(Antwort::Ok);
         },
         // A project that failed to save stays marked changed.
         [&] { return projekt::projekt_speichern(h, projekt, false) || !h.zustand.projekt_geaendert; }, "<742>"},
        {"copy of a sound", pc + "a.wav",
         [&] {
             dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds
             dienste.dialog.antworte_meldung(Antwort::Ja);  // replace a.wav there
             dienste.dialog.antworte_meldung(Antwort::Ok);
         },
         [&] { return projekt::projekt_speichern(h, projekt, false); }, "<742>"},
        {"output sequence export", pc + "x.a_seq", {}, [&] { return sequenz_export(h.mnu_a_sequenz[5], pc + "x.a_seq"); }, "<742>"},
        {"function sequence export", pc + "x.f_seq", {}, [&] { return sequenz_export(h.mnu_f_sequenz[3], pc + "x.f_seq"); }, "<742>"},
        {"servo sequence export", pc + "x.s_seq", {}, [&] { return sequenz_export(h.mnu_s_sequenz[3], pc + "x.s_seq"); }, "<742>"},
        {"configuration image", pc + "bild.cfg", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] { return sound::konfiguration_speichern(h, pc + "bild.cfg"); }, "<742>"},
        {"cable: temporary configuration files", pc + "config.cfg",
         [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] {
             datenkabel::konfiguration_senden(h);
             return h.uebertragung_fehler == 0;
         },
         "<742>"},
        {"card: configuration files", karte + "config.cfg", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] {
             sound::sd_konfiguration_schreiben(h);
             return h.uebertragung_fehler == 0;
         },
         "<741>"},
        {"card: signatures and raw sounds", karte + "sounds.cfg", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] {
             sound::sounds_uebertragen(h, 0);
             return h.uebertragung_fehler == 0;
         },
         "<741>"},
        {"card: backup copy", karte + "backup/a.wav", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] { return sound::sd_backup_schreiben(h); }, "<741>"},
        {"card: projekt.bak", karte + "projekt.bak", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] { return sound::sd_projekt_sichern(h); }, "<741>"},
        // The sounds go first: the old raw sound stays, and so does the config.cfg naming it.
        {"card: the write command", karte + "001.raw", [&] { dienste.dialog.antworte_meldung(Antwort::Ok); },
         [&] {
             h.cmd_daten_uebertragen[0].benutzer_klick();
             return h.lab_status.caption() == "<347>";
         },
         "<741>"},
        {"diagnosis recording", pc + "x.dat",
         [&] {
             dienste.dialog.antworte_speichern(pc + "x.dat");
             dienste.dialog.antworte_meldung(Antwort::Ok);
         },
         [&] {
             datenkabel::Diagnose d(h);
             testhilfen::drei_saetze_aufnehmen(h, d, dienste.uhr);
             // Still recording: the failed record went unnoticed.
             const bool laeuft = d.aufzeichnung_laeuft;
             if (laeuft) datenkabel::diagnose_aufnahme_klick(d);
             return laeuft;
         },
         "<742>"},
        {"import from the card", pc + "neu.qtx-4-m",
         [&] {
             ASSERT_TRUE(schreiben(karte + "projekt.bak", "[SOUNDMODUL]\r\nVERSION=QTX-4-M V1\r\n\r\n[SOUND001]\r\nFILENAME=b.wav\r\n"));
             ASSERT_TRUE(schreiben(karte + "001.raw", QByteArray(6000, 'r')));
             dienste.dialog.antworte_speichern(pc + "neu.qtx-4-m");
             dienste.dialog.antworte_meldung(Antwort::Ok);
         },
         [&] {
             h.mnu_datei_import_from_sd.benutzer_klick();
             return h.lab_status.caption() == "<705>";
         },
         "<742>"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        leeren(pc);
        leeren(karte);
        // Slot 21 is the first gear's normal sound, without which the image asks.
        wav(1, "a.wav", 5000);
        wav(21, "b.wav", 100);
        h.zustand.projekt_geaendert = false;
        h.zustand.projektdatei = projekt;
        h.uebertragung_fehler = 0;
        h.lab_status.set_caption("vorher");
        sound::sounds_pruefen(h);
        // An old file of each kind, and for the signatures one that makes slot 1 changed.
        const QByteArray alt = f.alt.endsWith("sounds.cfg") ? QByteArray("alt 1 100\r\n") : QByteArray("die alte Datei");
        ASSERT_TRUE(QDir().mkpath(projekt::pfad_von(f.alt)));
        ASSERT_TRUE(schreiben(f.alt, alt));
        dienste.dialog.aufrufe.clear();
        if (f.vorbereiten) f.vorbereiten();
        h.zustand.projekt_geaendert = true;
        if (QString(f.name) == "import from the card") h.zustand.projekt_geaendert = false;
        fuellen(pc);
        fuellen(karte);

        EXPECT_FALSE(f.ausfuehren()) << "reported done";
        EXPECT_EQ(lesen(f.alt), alt) << "the old file stays as it was";
        const QString text = boxen();
        if (!f.grund) {
            EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(f.alt)) && text.contains(f.grund)) << text.toStdString();
        EXPECT_FALSE(text.contains("Unknown error")) << text.toStdString();
        // The State/Error boxes give the error number of a full disk.
        EXPECT_TRUE(!text.contains("Error: ") || text.contains("Error: 61")) << text.toStdString();
        EXPECT_NE(h.lab_status.caption(), "<347>");
    }
}

// A card unmounted while a sound is converted onto it: its mount folder stays, on the
// PC's disk. Nothing more is written there; the message says the card went away.
TEST_F(Volumes, KarteVerschwindetMittenImSchreiben) {
    wav(1, "a.wav", 30000);
    wav(21, "b.wav", 30000);
    bool ausgehaengt = false;
    dienste.warter.bei_durchlauf = [&] {
        if (!ausgehaengt && h.lab_status.caption().startsWith("<285>")) {
            aushaengen(karte);
            ausgehaengt = true;
            karte_haengt = false;
        }
    };
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    dienste.warter.bei_durchlauf = nullptr;

    ASSERT_TRUE(ausgehaengt);
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_NE(h.lab_status.caption(), "<347>");
    const QString text = boxen();
    EXPECT_TRUE(text.contains("Error: 71") && text.contains("<585>")) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(karte + "001.raw"))) << text.toStdString();
    EXPECT_EQ(QDir(karte).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList())
        << "nothing of the card's files on the PC's disk";
}

}  // namespace
