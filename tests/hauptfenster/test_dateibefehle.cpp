// New, Open, a recent file and exit ask the same question before they discard a
// changed project; and a newcomer's first evening: start, change, save as, exit, start again.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/cv_katalog.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/dateibefehle.h"
#include "projekt/neues_projekt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using formular::Antwort;
using hauptfenster::Hauptfenster;

namespace {

// Neu, Oeffnen and Recent are menu clicks; Beenden is form_unload, the only one whose result
// ausfuehren passes on.
enum class Befehl { Neu, Oeffnen, Recent, Beenden };
enum class Ja { Gespeichert, Abgebrochen };

class Dateibefehle : public ::testing::Test {
protected:
    // The program folder points into the temporary folder, so the settings the window reads and
    // writes stay there; texts 271..274 become "<n>" markers so the question can be checked by
    // number.
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = ordner.path() + "/";
        fenster = std::make_unique<Hauptfenster>();
        fenster->form_load();
        for (int n : {271, 272, 273, 274}) fenster->sprachtexte[size_t(n)] = QString("<%1>").arg(n);
    }
    void TearDown() override { fenster.reset(); }

    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // A saved project "anderes" to open, then the current one changed.
    void vorbereiten(bool mit_datei) {
        // CV 10 is "7" in the saved file and "9" in the changed project, so after the command CV
        // 10 tells which project is loaded.
        projekt::cv_setzen(*fenster, 10, "7");
        ASSERT_TRUE(projekt::projekt_speichern(*fenster, pfad("anderes.qtx-4-m"), false));
        projekt::neues_projekt(*fenster);
        // Without a file the project has never been saved, so Yes leads to a save-as dialog
        // instead of saving to aktuell.
        if (mit_datei) {
            fenster->zustand.projektdatei = pfad("aktuell.qtx-4-m");
            fenster->zustand.projektordner = ordner.path() + "/";
        }
        projekt::cv_setzen(*fenster, 10, "9");
        fenster->zustand.projekt_geaendert = true;
        // Recent entry 0 points to the saved project, so Recent loads the same file as Open.
        fenster->recent_liste[0] = pfad("anderes.qtx-4-m");
    }

    bool ausfuehren(Befehl b) {
        switch (b) {
            case Befehl::Neu: fenster->mnu_datei_neu.benutzer_klick(); return true;
            case Befehl::Oeffnen: fenster->mnu_datei_oeffnen.benutzer_klick(); return true;
            case Befehl::Recent: fenster->mnu_datei_recent[0].benutzer_klick(); return true;
            case Befehl::Beenden: return fenster->form_unload();
        }
        return false;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    std::unique_ptr<Hauptfenster> fenster;
};

struct Fall {
    const char* name;
    Befehl befehl;
    Antwort antwort;
    bool mit_datei;
    // Whether the command goes on past the question and discards the changed project.
    bool geht_weiter;
};

// Every command with each of the three answers; Yes appears twice, once with a file to save to and
// once with a save-as that is cancelled.
TEST_F(Dateibefehle, JaNeinAbbrechenFuerJedenBefehl) {
    const Fall faelle[] = {
        {"New, Cancel", Befehl::Neu, Antwort::Abbrechen, true, false},
        {"New, No", Befehl::Neu, Antwort::Nein, true, true},
        {"New, Yes, saved", Befehl::Neu, Antwort::Ja, true, true},
        {"New, Yes, save as cancelled", Befehl::Neu, Antwort::Ja, false, false},
        {"Open, Cancel", Befehl::Oeffnen, Antwort::Abbrechen, true, false},
        {"Open, No", Befehl::Oeffnen, Antwort::Nein, true, true},
        {"Open, Yes, saved", Befehl::Oeffnen, Antwort::Ja, true, true},
        {"Open, Yes, save as cancelled", Befehl::Oeffnen, Antwort::Ja, false, false},
        {"Recent, Cancel", Befehl::Recent, Antwort::Abbrechen, true, false},
        {"Recent, No", Befehl::Recent, Antwort::Nein, true, true},
        {"Recent, Yes, saved", Befehl::Recent, Antwort::Ja, true, true},
        {"Recent, Yes, save as cancelled", Befehl::Recent, Antwort::Ja, false, false},
        {"Exit, Cancel", Befehl::Beenden, Antwort::Abbrechen, true, false},
        {"Exit, No", Befehl::Beenden, Antwort::Nein, true, true},
        {"Exit, Yes, saved", Befehl::Beenden, Antwort::Ja, true, true},
        {"Exit, Yes, save as cancelled", Befehl::Beenden, Antwort::Ja, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Removed first, so a file there afterwards can only come from this case's Yes.
        QFile::remove(pfad("aktuell.qtx-4-m"));
        // A fresh window per case; the settings in the folder carry over, but vorbereiten sets
        // everything the checks rely on.
        SetUp();
        vorbereiten(f.mit_datei);
        dienste.dialog.aufrufe.clear();
        const QString vorher = fenster->zustand.projektdatei;
        dienste.dialog.antworte_meldung(f.antwort);
        // Yes without a file opens save-as, answered with an empty path, which these cases treat
        // as cancelling the save.
        if (f.antwort == Antwort::Ja && !f.mit_datei) dienste.dialog.antworte_speichern(QString());
        // Only an Open that goes on shows its file dialog; Recent takes its path from the list.
        if (f.geht_weiter && f.befehl == Befehl::Oeffnen) dienste.dialog.antworte_oeffnen(pfad("anderes.qtx-4-m"));

        const bool ergebnis = ausfuehren(f.befehl);
        EXPECT_TRUE(dienste.dialog.alles_beantwortet());
        ASSERT_FALSE(dienste.dialog.aufrufe.empty());
        const auto& frage = dienste.dialog.aufrufe.front();
        EXPECT_EQ(frage.titel, "<271>");
        // With a file the text is "<273>", the file's path and "<274>"; without one just "<272>".
        EXPECT_EQ(frage.text, f.mit_datei ? "<273>" + vorher + "<274>" : QString("<272>"));
        EXPECT_EQ(frage.knoepfe, formular::Knoepfe::JaNeinAbbrechen);

        const bool gespeichert = QFile::exists(pfad("aktuell.qtx-4-m"));
        // Saved only for Yes with a file: the cancelled save-as writes nothing, and No and Cancel
        // never save.
        EXPECT_EQ(gespeichert, f.antwort == Antwort::Ja && f.mit_datei);
        // Cancelled in either way: path, changed mark and CV 10 stay as before, and exit reports
        // false so the window stays open.
        if (!f.geht_weiter) {
            // Nothing lost: the changed project is still there as it was.
            EXPECT_TRUE(fenster->zustand.projekt_geaendert);
            EXPECT_EQ(fenster->zustand.projektdatei, vorher);
            EXPECT_EQ(fenster->konfig.txt_cv[10].text(), "9");
            if (f.befehl == Befehl::Beenden) {
                EXPECT_FALSE(ergebnis);
            }
            continue;
        }
        switch (f.befehl) {
            case Befehl::Neu:
                // New leaves an unnamed, unchanged project.
                EXPECT_TRUE(fenster->zustand.projektdatei.isEmpty());
                EXPECT_FALSE(fenster->zustand.projekt_geaendert);
                break;
            case Befehl::Oeffnen:
            case Befehl::Recent:
                EXPECT_EQ(fenster->zustand.projektdatei, pfad("anderes.qtx-4-m"));
                // "7" shows the saved project was loaded, not the changed one.
                EXPECT_EQ(fenster->konfig.txt_cv[10].text(), "7");
                EXPECT_FALSE(fenster->zustand.projekt_geaendert);
                break;
            case Befehl::Beenden: EXPECT_TRUE(ergebnis); break;
        }
    }
}

TEST_F(Dateibefehle, UnveraendertFragtNiemand) {
    ASSERT_TRUE(projekt::projekt_speichern(*fenster, pfad("anderes.qtx-4-m"), false));
    projekt::neues_projekt(*fenster);
    // An unchanged project asks no question: the single recorded call is the file dialog, and exit
    // goes through at once.
    dienste.dialog.antworte_oeffnen(QString());
    fenster->mnu_datei_oeffnen.benutzer_klick();
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u) << "the open dialog comes at once";
    EXPECT_TRUE(fenster->form_unload());
}

// A project inside the backup folder of the SD drive is refused with an error box, the second call
// after the file dialog; the same path loads once sd_laufwerk points elsewhere.
TEST_F(Dateibefehle, BackupOrdnerDerSdKarteWirdAbgelehnt) {
    QDir(ordner.path()).mkpath("karte/backup");
    const QString backup = pfad("karte/backup/projekt.qtx-4-m");
    ASSERT_TRUE(projekt::projekt_speichern(*fenster, backup, false));
    projekt::neues_projekt(*fenster);
    fenster->sd_laufwerk = ordner.path() + "/karte/";
    dienste.dialog.antworte_oeffnen(backup);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    fenster->mnu_datei_oeffnen.benutzer_klick();
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.dialog.aufrufe[1].symbol, formular::Symbol::Fehler);
    EXPECT_TRUE(fenster->zustand.projektdatei.isEmpty()) << "nothing was loaded";

    // The same folder name elsewhere loads.
    fenster->sd_laufwerk = ordner.path() + "/andere/";
    dienste.dialog.antworte_oeffnen(backup);
    fenster->mnu_datei_oeffnen.benutzer_klick();
    EXPECT_EQ(fenster->zustand.projektdatei, backup);
}

TEST_F(Dateibefehle, FehlendeRecentDateiBleibtInDerListe) {
    fenster->sprachtexte[631] = "<631>";
    fenster->sprachtexte[632] = "<632>";
    vorbereiten(true);
    const QString vorher = fenster->zustand.projektdatei;
    const QString weg = pfad("weg.qtx-4-m");
    fenster->recent_liste[2] = weg;
    dienste.dialog.aufrufe.clear();
    // The answers are used in order: No to the unsaved-changes question, then Ok to the box for
    // the missing file.
    dienste.dialog.antworte_meldung(Antwort::Nein);  // the unsaved-changes question
    dienste.dialog.antworte_meldung(Antwort::Ok);    // the loader's box for a missing file
    fenster->mnu_datei_recent[2].benutzer_klick();
    EXPECT_TRUE(dienste.dialog.alles_beantwortet());
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    const auto& box = dienste.dialog.aufrufe[1];
    // The text is text 632 followed by "!".
    EXPECT_EQ(box.text, "<632>!");
    EXPECT_EQ(box.titel, "<631>");
    EXPECT_EQ(box.symbol, formular::Symbol::Fehler);
    // The previous project stays as it was, changes and all; the entry stays in the list.
    EXPECT_EQ(fenster->recent_liste[2], weg);
    EXPECT_EQ(fenster->zustand.projektdatei, vorher);
    EXPECT_EQ(fenster->konfig.txt_cv[10].text(), "9");
    EXPECT_TRUE(fenster->zustand.projekt_geaendert);
    // The next Open starts in the process's current folder.
    fenster->zustand.projekt_geaendert = false;
    dienste.dialog.antworte_oeffnen(QString());
    fenster->mnu_datei_oeffnen.benutzer_klick();
    ASSERT_EQ(dienste.dialog.aufrufe.back().art, testhilfen::SkriptDialog::Art::Oeffnen);
    QString aktuell = QDir::currentPath();
    // The start folder is compared with a trailing slash.
    if (!aktuell.endsWith('/')) aktuell += '/';
    EXPECT_EQ(dienste.dialog.aufrufe.back().auswahl.startordner, aktuell);
}

TEST_F(Dateibefehle, ErsterAbendEinesNeulings) {
    // Start (done in SetUp), change a setting, save as, exit, start again.
    fenster->konfig.txt_cv[10].benutzer_text("8");
    // benutzer_text is not relied on to mark the project, so the mark is set by hand.
    fenster->zustand.projekt_geaendert = true;  // as the field's edit handler will mark it
    const QString datei = pfad("mein_lkw.qtx-4-m");
    dienste.dialog.antworte_speichern(datei);
    ASSERT_TRUE(projekt::speichern_unter_befehl(*fenster));
    EXPECT_FALSE(fenster->zustand.projekt_geaendert);
    EXPECT_TRUE(fenster->form_unload()) << "saved: exit asks nothing";
    // The saved bytes are kept to check that the second exit does not rewrite the file.
    const QByteArray gespeichert = [&] {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A new window reads the settings the first one left in the program folder: the last file is
    // reopened, it heads the recent list and names the caption.
    fenster = std::make_unique<Hauptfenster>();
    fenster->form_load();
    EXPECT_EQ(fenster->zustand.projektdatei, datei);
    EXPECT_EQ(fenster->konfig.txt_cv[10].text(), "8");
    EXPECT_FALSE(fenster->zustand.projekt_geaendert);
    EXPECT_EQ(fenster->recent_liste[0], datei);
    EXPECT_TRUE(fenster->mnu_datei_recent[0].visible());
    EXPECT_TRUE(fenster->caption().endsWith(" - mein_lkw.qtx-4-m"));
    // Exit without a change asks nothing and leaves the file as it was.
    EXPECT_TRUE(fenster->form_unload());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), gespeichert);
}

}  // namespace
