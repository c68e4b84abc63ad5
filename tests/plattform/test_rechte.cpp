// A file the program replaces keeps the permissions it had: a project the user made
// private (0600) must not come back readable by everyone. Every writer of the program,
// on the system's file calls and on Qt's file classes (the kern without a file service).
// (A changed sound's raw file on the card is deleted before it is converted again: a new
// file, not a replaced one.)

#include "datenkabel/diagnose.h"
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

namespace {

using formular::Antwort;
using testhilfen::lesen;
using testhilfen::schreiben;

// The system's file calls on a card that is a plain folder of the temporary tree: it has
// no volume of its own to check.
class OhneVolumes : public plattform::SystemDateien {
public:
    // Answers "no volume" for every path, so the checks that compare the card's volume against the
    // card root have nothing to compare.
    std::optional<std::uint64_t> volume(const QString&) const override { return std::nullopt; }
};

// 'x' bytes with the version written over five bytes at offset 4. The card holds "V1.00" and the
// PC "V2.00", so the card's firmware differs and is replaced.
QByteArray firmware(const char* version) {
    QByteArray b(499744, 'x');
    b.replace(4, 5, version);
    return b;
}

// param: true = the system's file calls, false = Qt's file classes.
class Rechte : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(basis.isValid() && quellen.isValid());
        pc = basis.path() + "/pc/";
        karte = basis.path() + "/karte/";
        ASSERT_TRUE(QDir().mkpath(pc) && QDir().mkpath(karte));
        // With the parameter false, no file service is set, so the writers fall back to Qt's file
        // classes.
        formular::dienste().dateien = GetParam() ? &dateien : nullptr;
        formular::dienste().programmordner = pc;
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        // Each language text becomes its number in angle brackets, so a status caption such as
        // "<705>" shows which text was set.
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        // The card folder is registered as a removable drive of 512 MiB, and `sd_laufwerk_pruefen`
        // must then accept it as the card.
        dienste.laufwerke.wechsel_hinzufuegen(karte, "KARTE", 512 * 1024 * 1024);
        h.sd_laufwerk = karte;
        sound::sd_laufwerk_pruefen(h);
        ASSERT_TRUE(h.sd_karte_vorhanden);
    }
    void TearDown() override {
        // Clears the global file-service pointer, which would otherwise still point at this
        // fixture's `dateien` after it is destroyed.
        projekt::regional_setzen(std::nullopt);
        formular::dienste().dateien = nullptr;
    }
    // Writes an 8-bit mono WAV of `bytes` samples into `quellen` and makes it the slot's source
    // file.
    void wav(int slot, const QString& name, int bytes) {
        const QString pfad = quellen.filePath(name);
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(bytes, char(0x90)))));
        h.soundtabelle[slot].filename = pfad;
    }

    // Declared before `h`, so `dienste` is constructed first and destroyed last.
    testhilfen::DiensteFuerTest dienste;
    OhneVolumes dateien;
    QTemporaryDir basis, quellen;
    QString pc, karte;
    hauptfenster::Hauptfenster h;
};

TEST_P(Rechte, ErsetzteDateiBehaeltIhreRechte) {
    struct Fall {
        const char* name;
        QString alt;  // the file the writer replaces
        std::function<void()> vorbereiten;
        std::function<void()> ausfuehren;
    };
    const QString projekt = pc + "p.qtx-4-m";
    // Queues the save dialog's answer before the click, because the menu entry asks for the file
    // name while it runs.
    auto sequenz_export = [&](formular::Menueeintrag& eintrag, const QString& pfad) {
        dienste.dialog.antworte_speichern(pfad);
        eintrag.benutzer_klick();
    };
    const Fall faelle[] = {
        {"settings file", pc + "soundmodul.ini", {}, [&] { ASSERT_TRUE(projekt::einstellungen_speichern(h)); }},
        {"settings key", pc + "soundmodul.ini", {},
         [&] { ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"PORT", "3"}})); }},
        {"project", projekt, [&] { dienste.dialog.antworte_meldung(Antwort::Nein); },  // no copies of the sounds
         [&] { ASSERT_TRUE(projekt::projekt_speichern(h, projekt, false)); }},
        {"copy of a sound", pc + "a.wav",
         [&] {
             dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds
             dienste.dialog.antworte_meldung(Antwort::Ja);  // replace a.wav there
         },
         [&] { ASSERT_TRUE(projekt::projekt_speichern(h, projekt, false)); }},
        {"output sequence export", pc + "x.a_seq", {}, [&] { sequenz_export(h.mnu_a_sequenz[5], pc + "x.a_seq"); }},
        {"function sequence export", pc + "x.f_seq", {}, [&] { sequenz_export(h.mnu_f_sequenz[3], pc + "x.f_seq"); }},
        {"servo sequence export", pc + "x.s_seq", {}, [&] { sequenz_export(h.mnu_s_sequenz[3], pc + "x.s_seq"); }},
        {"configuration image", pc + "bild.cfg", {}, [&] { ASSERT_TRUE(sound::konfiguration_speichern(h, pc + "bild.cfg")); }},
        {"card: config.cfg", karte + "config.cfg", {}, [&] { sound::sd_konfiguration_schreiben(h); }},
        {"card: a_seq.cfg", karte + "a_seq.cfg", {}, [&] { sound::sd_konfiguration_schreiben(h); }},
        {"card: f_seq.cfg", karte + "f_seq.cfg", {}, [&] { sound::sd_konfiguration_schreiben(h); }},
        {"card: firmware.bin of another version", karte + "firmware.bin",
         [&] {
             // A PC firmware of another version than the card's, so the card's file is written
             // again after the "Ok" message.
             ASSERT_TRUE(schreiben(pc + "firmware.bin", firmware("V2.00")));
             dienste.dialog.antworte_meldung(Antwort::Ok);  // the card had another version
         },
         [&] { sound::sd_konfiguration_schreiben(h); }},
        {"card: defrag.cfg", karte + "defrag.cfg", {}, [&] { sound::sd_defrag_zaehler(h); }},
        {"card: sounds.cfg", karte + "sounds.cfg", {}, [&] { sound::sounds_uebertragen(h, 0); }},
        {"card: backup copy", karte + "backup/a.wav", {}, [&] { ASSERT_TRUE(sound::sd_backup_schreiben(h)); }},
        {"card: projekt.bak", karte + "projekt.bak", {}, [&] { ASSERT_TRUE(sound::sd_projekt_sichern(h)); }},
        {"diagnosis recording", pc + "x.dat", [&] { dienste.dialog.antworte_speichern(pc + "x.dat"); },
         [&] {
             // Three recorded sentences start a recording. The click on the recording button then
             // ends it and saves it to x.dat, as answered in the preparation.
             datenkabel::Diagnose d(h);
             testhilfen::drei_saetze_aufnehmen(h, d, dienste.uhr);
             ASSERT_TRUE(d.aufzeichnung_laeuft);
             datenkabel::diagnose_aufnahme_klick(d);
         }},
        {"import from the card: project", pc + "neu.qtx-4-m",
         [&] {
             // A card backup naming one sound, b.wav, with its raw file. The import writes the
             // project named by the save answer and the sound b.wav next to it.
             ASSERT_TRUE(schreiben(karte + "projekt.bak", "[SOUNDMODUL]\r\nVERSION=QTX-4-M V1\r\n\r\n[SOUND001]\r\nFILENAME=b.wav\r\n"));
             ASSERT_TRUE(schreiben(karte + "001.raw", QByteArray(6000, 'r')));
             dienste.dialog.antworte_speichern(pc + "neu.qtx-4-m");
         },
         [&] {
             h.mnu_datei_import_from_sd.benutzer_klick();
             // The import's status text must appear, replacing the "vorher" set before each case.
             ASSERT_EQ(h.lab_status.caption(), "<705>");
         }},
        {"import from the card: sound", pc + "b.wav",
         [&] {
             ASSERT_TRUE(schreiben(karte + "projekt.bak", "[SOUNDMODUL]\r\nVERSION=QTX-4-M V1\r\n\r\n[SOUND001]\r\nFILENAME=b.wav\r\n"));
             ASSERT_TRUE(schreiben(karte + "001.raw", QByteArray(6000, 'r')));
             dienste.dialog.antworte_speichern(pc + "neu.qtx-4-m");
             dienste.dialog.antworte_meldung(Antwort::Ja);  // replace b.wav
         },
         [&] {
             h.mnu_datei_import_from_sd.benutzer_klick();
             ASSERT_EQ(h.lab_status.caption(), "<705>");
         }},
    };
    // 0600 is set through the owner flags. Qt also reports the matching user flags for a file
    // owned by the current user, so both sets are expected.
    const auto privat = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (const QString& ordner : {pc, karte}) {
            QDir d(ordner);
            // Every case starts from empty PC and card folders, hidden files included, and no
            // backup folder, so files from earlier cases cannot change what a writer does.
            for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(d.filePath(n));
            QDir(ordner + "backup").removeRecursively();
        }
        // Slot 21 is the first gear's normal sound, without which the image asks.
        wav(1, "a.wav", 5000);
        // b.wav is small, 100 samples against a.wav's 5000.
        wav(21, "b.wav", 100);
        h.zustand.projektdatei = projekt;
        // The import asks nothing about an unchanged project.
        h.zustand.projekt_geaendert = !QString(f.name).startsWith("import");
        // Reset per case, since the check after the action expects no transfer error from this
        // case alone.
        h.uebertragung_fehler = 0;
        h.lab_status.set_caption("vorher");
        sound::sounds_pruefen(h);
        // The signatures make slot 1 changed, so its raw file is written again.
        const QByteArray alt = f.alt.endsWith("sounds.cfg") ? QByteArray("alt 1 100\r\n")
                               : f.alt.endsWith("firmware.bin") ? firmware("V1.00")
                                                               : QByteArray("die alte Datei");
        // Creates the folder of the old file first, which the backup-copy case needs for
        // "backup/".
        ASSERT_TRUE(QDir().mkpath(projekt::pfad_von(f.alt)));
        ASSERT_TRUE(schreiben(f.alt, alt));
        // Makes the old file private before the writer replaces it. The next line checks that the
        // permission took.
        ASSERT_TRUE(QFile::setPermissions(f.alt, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_EQ(QFile::permissions(f.alt), privat);
        // Only the dialogs of this case are searched for error boxes.
        dienste.dialog.aufrufe.clear();
        if (f.vorbereiten) f.vorbereiten();

        f.ausfuehren();

        EXPECT_EQ(h.uebertragung_fehler, 0);
        // The content must change, which proves the writer replaced this file rather than leaving
        // it alone.
        EXPECT_NE(lesen(f.alt), alt) << "the file was written";
        EXPECT_EQ(QFile::permissions(f.alt), privat);
        QStringList boxen;
        // Any dialog text containing "Error" or "Path" fails the case, and all such texts are
        // listed in the message.
        for (const auto& a : dienste.dialog.aufrufe)
            if (a.text.contains("Error") || a.text.contains("Path")) boxen << a.text;
        EXPECT_TRUE(boxen.isEmpty()) << boxen.join("\n").toStdString();
    }
}

// Runs the whole table twice, with the suites named "System" and "Qt" after the parameter.
INSTANTIATE_TEST_SUITE_P(Dateidienste, Rechte, testing::Bool(),
                         [](const auto& info) { return info.param ? "System" : "Qt"; });

}  // namespace
