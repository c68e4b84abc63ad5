// A user's work on its way to disk and back: names that the settings file cannot carry,
// sound paths longer than an ordinary value, changes made while a save runs, sounds copied
// into the project folder, sound "files" that are devices or FIFOs, files far too big to be
// projects, and an earlier module's project next to the file it converts to.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/cv_katalog.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "projekt/dateibefehle.h"
#include "projekt/einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <memory>

using formular::Antwort;
using formular::Symbol;
using hauptfenster::Hauptfenster;

namespace {

using testhilfen::lesen;

void anlegen(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    f.write(inhalt);
}

std::string s(const QString& t) { return t.toStdString(); }

class Dateisicherheit : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ablage.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        formular::dienste().programme_ordner.clear();
        fenster = std::make_unique<Hauptfenster>();
        fenster->form_load();
        for (int i : {271, 272, 273, 274, 275, 276, 277, 278, 279, 292, 306, 307, 308, 309, 310, 311,
                      312, 313, 631, 632})
            h().sprachtexte[size_t(i)] = QStringLiteral("<%1>").arg(i);
    }
    void TearDown() override { fenster.reset(); }

    Hauptfenster& h() { return *fenster; }
    QString ordner() const { return ablage.path() + "/"; }

    // Declared first so that the window goes before the services come back.
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    QTemporaryDir ablage;
    std::unique_ptr<Hauptfenster> fenster;
};

// The settings file is written and read back after every save and load. A name it cannot
// carry as it stands (a deep path beyond its old 254-character reads, a blank at the end)
// must not rename the project in memory: the next Save would write some other file.
TEST_F(Dateisicherheit, NameDesProjektsUeberstehtDieEinstellungsdatei) {
    QString tief = ordner();
    while (tief.size() < 320) tief += QStringLiteral("Ordner mit einem langen Namen/");
    struct Fall {
        QString pfad;
        bool nach_neustart;  // the settings file gives it back to the next start, too
    } faelle[] = {
        {tief + "Tieflader.qtx-4-m", true},
        {ordner() + "Blank am Ende.qtx-4-m ", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(s(f.pfad));
        ASSERT_TRUE(QDir().mkpath(projekt::pfad_von(f.pfad)));
        projekt::cv_setzen(h(), 10, "7");
        h().zustand.projekt_geaendert = true;
        ASSERT_TRUE(projekt::projekt_speichern(h(), f.pfad, false));
        EXPECT_EQ(s(h().zustand.projektdatei), s(f.pfad));
        EXPECT_EQ(s(h().recent_liste[0]), s(f.pfad));

        // The next Save goes to the same file, and to no other.
        projekt::cv_setzen(h(), 10, "8");
        EXPECT_TRUE(projekt::projekt_speichern_befehl(h()));
        EXPECT_TRUE(projekt::IniDatei::lesen(f.pfad).wert("CV", "CV010") == "8");
        EXPECT_EQ(QDir(projekt::pfad_von(f.pfad)).entryList(QDir::Files).size(), 1);

        // A load names the project the same way.
        ASSERT_TRUE(projekt::projekt_laden(h(), f.pfad));
        EXPECT_EQ(s(h().zustand.projektdatei), s(f.pfad));
        EXPECT_EQ(s(h().recent_liste[0]), s(f.pfad));

        if (f.nach_neustart) {
            ASSERT_TRUE(projekt::einstellungen_speichern(h()));  // as at exit
            Hauptfenster danach;
            projekt::einstellungen_laden(danach);
            EXPECT_EQ(s(danach.zustand.projektdatei), s(f.pfad));
            EXPECT_EQ(s(danach.recent_liste[0]), s(f.pfad));
            EXPECT_EQ(s(danach.zustand.projekt_startordner), s(projekt::pfad_von(f.pfad)));
        }
    }
}

// A sound outside the project folder is stored with its whole path, which a deep folder
// makes longer than the 299 characters of an ordinary value. Cut, it would name no file,
// and the next save would store the broken name for good.
TEST_F(Dateisicherheit, TieferSoundpfadKommtGanzZurueck) {
    QString tief = ordner() + "Sounds/";
    while (tief.size() < 400) tief += QStringLiteral("Originalsounds vom Hersteller/");
    const QString wav = tief + "Scania R730 V8 Leerlauf.wav";
    ASSERT_TRUE(testhilfen::wav_anlegen(wav));
    const QString pfad = ordner() + "lkw.qtx-4-m";
    h().soundtabelle[7].filename = wav;
    h().soundtabelle[7].beschreibung = QString(299, u'b');
    dienste.dialog.antworte_meldung(Antwort::Nein);  // do not copy
    ASSERT_TRUE(projekt::projekt_speichern(h(), pfad, false));

    h().soundtabelle[7].filename.clear();
    ASSERT_TRUE(projekt::projekt_laden(h(), pfad));
    EXPECT_EQ(s(h().soundtabelle[7].filename), s(wav));
    EXPECT_EQ(h().soundtabelle[7].beschreibung.size(), 299);
}

// The save lets pending events run while it builds the file, and the busy lock leaves the
// page's fields open. A change made then to a part already written is not in the file: the
// project must stay marked changed, or exit would drop the change without asking.
TEST_F(Dateisicherheit, AenderungWaehrendDesSpeichernsBleibtUngespeichert) {
    const QString pfad = ordner() + "lkw.qtx-4-m";
    h().zustand.projektdatei = pfad;
    h().soundtabelle[5].volume = 40;
    h().zustand.projekt_geaendert = true;
    bool geaendert = false;
    dienste.warter.bei_durchlauf = [&] {
        if (h().fehler_status == 7 && !geaendert) {
            // What an edit of the sound page does: the value, then the changed mark.
            h().soundtabelle[5].volume = 60;
            h().zustand.projekt_geaendert = true;
            geaendert = true;
        }
    };
    ASSERT_TRUE(projekt::projekt_speichern_befehl(h()));
    ASSERT_TRUE(geaendert);
    EXPECT_EQ(s(projekt::IniDatei::lesen(pfad).wert("SOUND005", "VOLUME")), "40");
    EXPECT_TRUE(h().zustand.projekt_geaendert);
    EXPECT_EQ(s(h().zustand.projektdatei), s(pfad));

    // Without a change meanwhile the save leaves the project unchanged.
    dienste.warter.bei_durchlauf = nullptr;
    ASSERT_TRUE(projekt::projekt_speichern_befehl(h()));
    EXPECT_EQ(s(projekt::IniDatei::lesen(pfad).wert("SOUND005", "VOLUME")), "60");
    EXPECT_FALSE(h().zustand.projekt_geaendert);
}

// Two slots whose sounds have the same name in different folders: the second copy would
// replace the first one a moment after it was made, and the first slot would play the
// second slot's sound. The second sound is copied under a name of its own.
TEST_F(Dateisicherheit, GleichnamigeSoundsAusZweiOrdnernErsetzenSichNicht) {
    const QString proj = ordner() + "proj/";
    ASSERT_TRUE(QDir().mkpath(proj));
    anlegen(ordner() + "lkw/hupe.wav", "RIFF-lkw");
    anlegen(ordner() + "bus/hupe.wav", "RIFF-bus");
    anlegen(ordner() + "lkw/motor.wav", "RIFF-motor");
    h().soundtabelle[1].filename = ordner() + "lkw/hupe.wav";
    h().soundtabelle[2].filename = ordner() + "bus/hupe.wav";
    h().soundtabelle[3].filename = ordner() + "lkw/motor.wav";
    dienste.dialog.antworte_meldung(Antwort::Ja);  // copy the sounds: only this question
    ASSERT_TRUE(projekt::projekt_speichern(h(), proj + "x.qtx-4-m", false));

    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(s(h().soundtabelle[1].filename), s(proj + "hupe.wav"));
    EXPECT_EQ(lesen(proj + "hupe.wav"), "RIFF-lkw");
    // The other sound of that name gets one of its own beside it.
    EXPECT_EQ(s(h().soundtabelle[2].filename), s(proj + "hupe_2.wav"));
    EXPECT_EQ(lesen(proj + "hupe_2.wav"), "RIFF-bus");
    EXPECT_EQ(s(h().soundtabelle[3].filename), s(proj + "motor.wav"));
    const projekt::IniDatei datei = projekt::IniDatei::lesen(proj + "x.qtx-4-m");
    EXPECT_EQ(s(datei.wert("SOUND001", "FILENAME")), "hupe.wav");
    EXPECT_EQ(s(datei.wert("SOUND002", "FILENAME")), "hupe_2.wav");
}

#ifdef Q_OS_UNIX
// A FILENAME may name a device or a FIFO (a damaged or hostile project file). Copying one
// would fill the disk from /dev/zero or wait for good on the FIFO; it is refused like a
// sound that cannot be read, and the old project file stays.
TEST_F(Dateisicherheit, SoundDerKeineDateiIstWirdNichtKopiert) {
    const QString fifo = ordner() + "fifo.wav";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString proj = ordner() + "proj/";
    anlegen(proj + "x.qtx-4-m", "alt");
    for (const QString& quelle : {QStringLiteral("/dev/null"), QStringLiteral("/dev/zero"), fifo}) {
        SCOPED_TRACE(s(quelle));
        dienste.dialog.aufrufe.clear();
        h().soundtabelle[1].filename = quelle;
        h().zustand.projekt_geaendert = true;
        dienste.dialog.antworte_meldung(Antwort::Ja);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        EXPECT_FALSE(projekt::projekt_speichern(h(), proj + "x.qtx-4-m", false));
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
        EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("State: 2\r\nError: "));
        EXPECT_TRUE(dienste.dialog.aufrufe[1].text.contains(quelle));
        EXPECT_EQ(dienste.dialog.aufrufe[1].symbol, Symbol::Fehler);
        EXPECT_EQ(lesen(proj + "x.qtx-4-m"), "alt");
        EXPECT_EQ(QDir(proj).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(s(h().soundtabelle[1].filename), s(quelle));
        EXPECT_TRUE(h().zustand.projekt_geaendert);
    }
}
#endif

// Reading a file of gigabytes would take the memory of the machine (and the unsaved work
// of the evening with it). A file far bigger than any project is refused, saying so, and
// the current project stays.
TEST_F(Dateisicherheit, RiesigeDateiIstKeinProjekt) {
    h().sprachtexte[576] = "<576 %1>";
    const QString riesig = ordner() + "riesig.qtx-4-m";
    anlegen(riesig, "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\nCV010=9\r\n");
    {
        QFile f(riesig);
        ASSERT_TRUE(f.resize(projekt::groesste_projektdatei + 1));  // sparse: costs nothing
    }
    const QString klein = ordner() + "klein.qtx-4-m";
    anlegen(klein, "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\nCV010=9\r\n");
    {
        QFile f(klein);
        ASSERT_TRUE(f.resize(projekt::groesste_projektdatei));
    }

    projekt::cv_setzen(h(), 10, "7");
    h().zustand.projektdatei = ordner() + "aktuell.qtx-4-m";
    h().zustand.projekt_geaendert = true;
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_laden(h(), riesig));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(s(dienste.dialog.aufrufe[0].text), s("<576 4 MB>\r\n\r\n" + QDir::toNativeSeparators(riesig)));
    EXPECT_EQ(s(dienste.dialog.aufrufe[0].titel), "<631>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
    EXPECT_EQ(s(h().lab_status.caption()), "<631>.");
    EXPECT_EQ(s(projekt::cv_lesen(h(), 10)), "7");
    EXPECT_EQ(s(h().zustand.projektdatei), s(ordner() + "aktuell.qtx-4-m"));
    EXPECT_TRUE(h().zustand.projekt_geaendert);

    // The largest file still taken is read as a project.
    EXPECT_TRUE(projekt::projekt_laden(h(), klein));
    EXPECT_EQ(s(projekt::cv_lesen(h(), 10)), "9");
}

// An earlier module's project becomes the file of the same name with the new extension.
// When that file is already there (the same project converted on an earlier evening and
// worked on since), Save must not replace it unasked: it asks for a name.
TEST_F(Dateisicherheit, FruehereModuldateiErsetztKeinVorhandenesProjekt) {
    const QByteArray plk = "[SOUNDMODUL]\r\nVERSION=PLK-QA-5 V0.90\r\n[CV]\r\nCV010=3\r\n";
    const QString alt = ordner() + "Panzer.plk";
    const QString neu = ordner() + "Panzer.qtx-4-m";
    anlegen(alt, plk);
    anlegen(neu, "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\nCV010=9\r\n");
    const QByteArray abendarbeit = lesen(neu);

    ASSERT_TRUE(projekt::projekt_laden(h(), alt));
    EXPECT_EQ(s(h().zustand.projektdatei), s(neu));
    projekt::cv_setzen(h(), 10, "4");
    h().zustand.projekt_geaendert = true;

    // Save asks for the name; cancelling it writes nothing.
    dienste.dialog.antworte_speichern(QString());
    EXPECT_FALSE(projekt::projekt_speichern_befehl(h()));
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(lesen(neu) == abendarbeit);
    EXPECT_TRUE(h().zustand.projekt_geaendert);

    // The question before exit takes the same way.
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_speichern(QString());
    EXPECT_FALSE(projekt::aenderungen_fragen(h()));
    EXPECT_TRUE(lesen(neu) == abendarbeit);

    // Once saved under a name of the user's choice, Save writes that file without asking.
    dienste.dialog.antworte_speichern(ordner() + "Panzer 2.qtx-4-m");
    EXPECT_TRUE(projekt::projekt_speichern_befehl(h()));
    EXPECT_TRUE(lesen(neu) == abendarbeit);
    dienste.dialog.aufrufe.clear();
    projekt::cv_setzen(h(), 10, "5");
    EXPECT_TRUE(projekt::projekt_speichern_befehl(h()));
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_TRUE(projekt::IniDatei::lesen(ordner() + "Panzer 2.qtx-4-m").wert("CV", "CV010") == "5");

    // Without a file of the new name, Save writes it at once.
    QFile::remove(neu);
    ASSERT_TRUE(projekt::projekt_laden(h(), alt));
    EXPECT_TRUE(projekt::projekt_speichern_befehl(h()));
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_TRUE(QFile::exists(neu));
    EXPECT_EQ(lesen(alt), plk);
}

}  // namespace
