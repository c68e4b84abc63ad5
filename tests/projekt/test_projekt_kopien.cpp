// The copies a save makes of sounds from other folders: never onto a file a slot uses or
// the save has just written, one copy for one sound, the question naming the slot; every
// slot holds its own bytes after the save and after the project is opened again.

#include "projekt/projekt_schreiben.h"

#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/dateibefehle.h"
#include "projekt/projekt_laden.h"
#include "sound/soundauswahl.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

using formular::Antwort;
using hauptfenster::Hauptfenster;

namespace {

using testhilfen::lesen;

// Failures print texts, not their code units.
std::string lesbar(const QString& t) { return t.toStdString(); }
std::string lesbar(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

// A WAV of its own for each mark.
QByteArray klang(char zeichen) { return testhilfen::wav_bytes(1, 22050, 8, QByteArray(6, zeichen)); }

class Kopien : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programm.isValid() && ablage.isValid());
        formular::dienste().programmordner = programm.path() + "/";
        formular::dienste().programme_ordner.clear();
        h = fenster();
    }

    static std::unique_ptr<Hauptfenster> fenster() {
        auto f = std::make_unique<Hauptfenster>();
        f->form_load();
        for (int n = 0; n <= 750; ++n) f->sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        return f;
    }

    // A path below the temporary folder; "proj/" is the project's folder.
    QString pfad(const QString& relativ) const { return ablage.path() + "/" + relativ; }
    QString proj() const { return pfad("proj/"); }
    QString projektdatei() const { return pfad("proj/lkw.qtx-4-m"); }

    void anlegen(const QString& relativ, char zeichen) {
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad(relativ), klang(zeichen))) << relativ.toStdString();
    }

    // The sound through the row's picker on the extra-sounds page, as the user chooses it.
    void waehlen(int slot, const QString& relativ) {
        h->xts_main.set_aktiver_tab(2);
        h->seite_anzeigen();
        int zeile = -1;
        for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i)
            if (h->zeilen_slot[size_t(i)] == slot) zeile = i;
        ASSERT_GE(zeile, 0) << "slot " << slot << " not shown";
        const QFileInfo datei(pfad(relativ));
        h->zustand.soundordner = datei.path() + "/";
        dienste.dialog.erwarte_modal([&](formular::Formular& form) {
            auto& p = static_cast<sound::Soundauswahl&>(form);
            const int n = int(p.File1.eintraege().indexOf(datei.fileName()));
            ASSERT_GE(n, 0) << relativ.toStdString();
            p.File1.benutzer_waehlt(n);
            p.cmd_oeffnen.klick();
        });
        sound::sounddatei_waehlen(*h, zeile, 1);
        ASSERT_EQ(h->soundtabelle[slot].filename, pfad(relativ));
    }

    // Each slot's sound as it is now, to be found again after the save: "111:A 115:B" for
    // the marks of klang, "?" for other bytes, "-" for no file.
    std::string klaenge(const Hauptfenster& f) const {
        std::string k;
        for (int slot = 1; slot <= projekt::anzahl_slots; ++slot) {
            if (f.soundtabelle[slot].filename.isEmpty()) continue;
            const QByteArray b = lesen(f.soundtabelle[slot].filename);
            char zeichen = b.isEmpty() ? '-' : b.back();
            if (b != klang(zeichen)) zeichen = b.isEmpty() ? '-' : '?';
            k += std::to_string(slot) + ":" + zeichen + " ";
        }
        return k;
    }

    // The slots hold the same bytes in this window and in a fresh one that opens the file.
    void jeder_slot_behaelt(const std::string& vorher) {
        ASSERT_EQ(vorher.find_first_of("?-"), std::string::npos) << vorher;
        EXPECT_EQ(klaenge(*h), vorher) << "after the save";
        auto b = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*b, projektdatei()));
        EXPECT_EQ(klaenge(*b), vorher) << "opened again";
    }

    // The questions asked, by title ("<306>" copy the sounds, "<307>" replace a file).
    QStringList fragen() const {
        QStringList t;
        for (const auto& a : dienste.dialog.aufrufe)
            if (a.art == testhilfen::SkriptDialog::Art::Meldung) t << a.titel;
        return t;
    }

    QStringList ordner_inhalt() const {
        QStringList l = QDir(proj()).entryList(QDir::Files);
        l.sort();
        return l;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programm;
    QTemporaryDir ablage;
    std::unique_ptr<Hauptfenster> h;
};

// Extra sound 8 and extra sound 12 named alike from two folders, saved twice: each keeps
// its sound, the second under a name of its own, and nothing is asked the second time.
TEST_F(Kopien, GleicherNameAusZweiOrdnernUeberZweiSpeicherungen) {
    anlegen("sounds/shot.wav", 'A');
    anlegen("sounds2/shot.wav", 'B');
    ASSERT_TRUE(QDir().mkpath(proj()));
    waehlen(111, "sounds/shot.wav");
    waehlen(115, "sounds2/shot.wav");
    const auto vorher = klaenge(*h);

    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_speichern(projektdatei());
    dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds
    h->mnu_datei_speichernunter.klick();
    EXPECT_EQ(lesbar(fragen()), lesbar(QStringList{"<306>"}));
    EXPECT_EQ(lesbar(h->soundtabelle[111].filename), lesbar(proj() + "shot.wav"));
    EXPECT_EQ(lesbar(h->soundtabelle[115].filename), lesbar(proj() + "shot_2.wav"));
    jeder_slot_behaelt(vorher);

    dienste.dialog.aufrufe.clear();
    h->mnu_datei_speichern.klick();
    EXPECT_EQ(lesbar(fragen()), lesbar(QStringList{}));
    EXPECT_EQ(lesbar(ordner_inhalt()), lesbar(QStringList{"lkw.qtx-4-m", "shot.wav", "shot_2.wav"}));
    jeder_slot_behaelt(vorher);
    EXPECT_FALSE(h->zustand.projekt_geaendert);
}

// What an earlier save left: extra sound 8 already in the project folder, extra sound 12
// still elsewhere under the same name. Saving copies it beside, without asking to replace.
TEST_F(Kopien, DateiImProjektordnerDieEinAndererSlotNutzt) {
    anlegen("proj/shot.wav", 'A');
    anlegen("sounds2/shot.wav", 'B');
    waehlen(111, "proj/shot.wav");
    waehlen(115, "sounds2/shot.wav");
    h->zustand.projektdatei = projektdatei();
    const auto vorher = klaenge(*h);

    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(Antwort::Ja);
    h->mnu_datei_speichern.klick();
    EXPECT_EQ(lesbar(fragen()), lesbar(QStringList{"<306>"}));
    EXPECT_EQ(lesen(proj() + "shot.wav"), klang('A'));
    EXPECT_EQ(lesbar(h->soundtabelle[115].filename), lesbar(proj() + "shot_2.wav"));
    jeder_slot_behaelt(vorher);
}

// A file of the sound's name that no slot uses: the question says so and names the slot
// whose sound would replace it.
TEST_F(Kopien, FrageNenntDenSlot) {
    anlegen("proj/shot.wav", 'X');
    anlegen("sounds2/shot.wav", 'B');
    waehlen(115, "sounds2/shot.wav");
    h->zustand.projektdatei = projektdatei();
    const auto vorher = klaenge(*h);

    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds
    dienste.dialog.antworte_meldung(Antwort::Ja);  // replace
    h->mnu_datei_speichern.klick();
    ASSERT_EQ(lesbar(fragen()), lesbar(QStringList{"<306>", "<307>"}));
    EXPECT_EQ(lesbar(dienste.dialog.aufrufe[1].text), lesbar("<292>" + QDir::toNativeSeparators(proj() + "shot.wav") +
                                                  "<311><244>\r\n\r\n<312>" +
                                                  QDir::toNativeSeparators(pfad("sounds2/shot.wav")) +
                                                  "<270><125> 12<282>"));
    EXPECT_EQ(lesbar(h->soundtabelle[115].filename), lesbar(proj() + "shot.wav"));
    jeder_slot_behaelt(vorher);
}

// The same in the program's words.
TEST_F(Kopien, FrageInDenSprachen) {
    anlegen("proj/shot.wav", 'X');
    anlegen("sounds2/shot.wav", 'B');
    struct Fall {
        const char* sprache;
        QString text;
    };
    const QString ziel = QDir::toNativeSeparators(proj() + "shot.wav");
    const QString quelle = QDir::toNativeSeparators(pfad("sounds2/shot.wav"));
    const std::vector<Fall> faelle{
        {"English", "The file '" + ziel + "' already exists. No sound of this project uses it.\r\n\r\nReplace it with '" +
                        quelle + "' (Extra sound 12)?"},
        {"Deutsch", "Die Datei '" + ziel + "' ist bereits vorhanden. Kein Sound des Projekts verwendet sie.\r\n\r\n"
                    "Soll sie durch '" + quelle + "' (Zusatzsound 12) ersetzt werden?"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sprache);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + f.sprache + ".lang",
                                programm.path() + "/" + f.sprache + ".lang"));
        h->sprache = f.sprache;
        h->sprache_anwenden();
        h->soundtabelle[115].filename = pfad("sounds2/shot.wav");
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ja);
        dienste.dialog.antworte_meldung(Antwort::Nein);
        ASSERT_TRUE(projekt::projekt_speichern(*h, projektdatei(), false));
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
        EXPECT_EQ(lesbar(dienste.dialog.aufrufe[1].text), lesbar(f.text));
        EXPECT_EQ(lesen(proj() + "shot.wav"), klang('X'));
    }
}

// Slots and files before a save, the answers to the replace questions, and where each
// slot's sound is afterwards. Every slot keeps its bytes, after the save and opened again.
TEST_F(Kopien, KeineKopieErsetztWasEinSlotNutzt) {
    struct Datei {
        const char* pfad;
        char klang;
    };
    struct Fall {
        const char* name;
        std::vector<Datei> dateien;
        std::vector<std::pair<int, const char*>> belegung;
        std::vector<Antwort> ersetzen;  // the answers to "<307>", in order
        std::vector<std::pair<int, const char*>> danach;
        std::vector<Datei> unberuehrt;  // files that must still hold these bytes
    };
    const std::vector<Fall> faelle{
        {"two folders, one name",
         {{"sounds/shot.wav", 'A'}, {"sounds2/shot.wav", 'B'}},
         {{111, "sounds/shot.wav"}, {115, "sounds2/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot_2.wav"}},
         {}},
        {"the name taken by a slot's file in the project folder",
         {{"proj/shot.wav", 'A'}, {"sounds2/shot.wav", 'B'}},
         {{111, "proj/shot.wav"}, {115, "sounds2/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot_2.wav"}},
         {{"proj/shot.wav", 'A'}}},
        {"in another letter case",
         {{"proj/Shot.WAV", 'A'}, {"sounds2/shot.wav", 'B'}},
         {{111, "proj/Shot.WAV"}, {115, "sounds2/shot.wav"}},
         {},
         {{111, "proj/Shot.WAV"}, {115, "proj/shot_2.wav"}},
         {{"proj/Shot.WAV", 'A'}}},
        {"one source in two slots",
         {{"sounds/shot.wav", 'A'}},
         {{111, "sounds/shot.wav"}, {115, "sounds/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot.wav"}},
         {}},
        {"one source in two slots, its name on a file no slot uses: replaced once",
         {{"sounds/shot.wav", 'A'}, {"proj/shot.wav", 'X'}},
         {{111, "sounds/shot.wav"}, {115, "sounds/shot.wav"}},
         {Antwort::Ja},
         {{111, "proj/shot.wav"}, {115, "proj/shot.wav"}},
         {}},
        {"one source in two slots, its name on a file no slot uses: kept",
         {{"sounds/shot.wav", 'A'}, {"proj/shot.wav", 'X'}},
         {{111, "sounds/shot.wav"}, {115, "sounds/shot.wav"}},
         {Antwort::Nein},
         {{111, "sounds/shot.wav"}, {115, "sounds/shot.wav"}},
         {{"proj/shot.wav", 'X'}}},
        {"kept, and another sound of that name gets one of its own",
         {{"sounds/shot.wav", 'A'}, {"sounds2/shot.wav", 'B'}, {"proj/shot.wav", 'X'}},
         {{111, "sounds/shot.wav"}, {115, "sounds2/shot.wav"}},
         {Antwort::Nein},
         {{111, "sounds/shot.wav"}, {115, "proj/shot_2.wav"}},
         {{"proj/shot.wav", 'X'}}},
        {"the same bytes in the project folder already",
         {{"proj/shot.wav", 'A'}, {"sounds/shot.wav", 'A'}},
         {{111, "proj/shot.wav"}, {115, "sounds/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot.wav"}},
         {}},
        {"a slot's own name is never taken",
         {{"proj/shot.wav", 'A'}, {"proj/shot_2.wav", 'C'}, {"sounds2/shot.wav", 'B'}, {"sounds3/shot_2.wav", 'D'}},
         {{111, "proj/shot.wav"}, {112, "proj/shot_2.wav"}, {115, "sounds2/shot.wav"}, {116, "sounds3/shot_2.wav"}},
         {},
         {{111, "proj/shot.wav"}, {112, "proj/shot_2.wav"}, {115, "proj/shot_3.wav"}, {116, "proj/shot_2_2.wav"}},
         {{"proj/shot.wav", 'A'}, {"proj/shot_2.wav", 'C'}}},
        {"a name of its own is never a file that is there",
         {{"proj/shot.wav", 'A'}, {"proj/shot_2.wav", 'X'}, {"sounds2/shot.wav", 'B'}},
         {{111, "proj/shot.wav"}, {115, "sounds2/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot_3.wav"}},
         {{"proj/shot_2.wav", 'X'}}},
        {"a name of its own that holds the sound already",
         {{"proj/shot.wav", 'A'}, {"proj/shot_2.wav", 'B'}, {"sounds2/shot.wav", 'B'}},
         {{111, "proj/shot.wav"}, {115, "sounds2/shot.wav"}},
         {},
         {{111, "proj/shot.wav"}, {115, "proj/shot_2.wav"}},
         {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(ablage.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(proj()));
        h = fenster();
        h->zustand.projektdatei = projektdatei();
        for (const Datei& d : f.dateien) anlegen(d.pfad, d.klang);
        for (const auto& [slot, datei] : f.belegung) h->soundtabelle[slot].filename = pfad(datei);
        const auto vorher = klaenge(*h);

        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds
        for (const Antwort a : f.ersetzen) dienste.dialog.antworte_meldung(a);
        ASSERT_TRUE(projekt::projekt_speichern(*h, projektdatei(), false));
        EXPECT_EQ(fragen().size(), 1 + f.ersetzen.size());
        for (const auto& [slot, datei] : f.danach) EXPECT_EQ(lesbar(h->soundtabelle[slot].filename), lesbar(pfad(datei))) << slot;
        for (const Datei& d : f.unberuehrt) EXPECT_EQ(lesen(pfad(d.pfad)), klang(d.klang)) << d.pfad;
        jeder_slot_behaelt(vorher);
    }
}

}  // namespace
