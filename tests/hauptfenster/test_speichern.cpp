// Save and Save as: the dialog, its refusals, the busy lock and what the unsaved-changes
// question learns from them.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/dateibefehle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using formular::Antwort;
using formular::Symbol;
using hauptfenster::Hauptfenster;

namespace {

// The caption prefix the tests expect back; once a project is named, the caption reads this text,
// " - " and the file name.
const QString version = QStringLiteral("QTX-4-M Tonarix V1.00a");

// Each test gets fresh temporary program and storage folders, fake dialogs and a main window whose
// unnamed project counts as changed.
class Speichern : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp ends the test, so no case writes while a temporary folder is
        // missing.
        ASSERT_TRUE(programm.isValid());
        ASSERT_TRUE(ablage.isValid());
        formular::dienste().programmordner = programm.path() + "/";
        // With no program-files folder set, Save as refuses none on that ground; the refusal cases
        // set one themselves.
        formular::dienste().programme_ordner.clear();
        h.tonarix_version = version;
        h.set_caption(version);
        // Texts 271 to 279 become "<n>", so a check shows which text number built a dialog's
        // filter, title or message, e.g. the filter "<279>".
        for (int i : {271, 272, 273, 274, 275, 276, 277, 278, 279})
            h.sprachtexte[size_t(i)] = QStringLiteral("<%1>").arg(i);
        // Start values the dialog would not give: a test can tell whether a save moved these
        // folders to the chosen file's folder or left them.
        h.zustand.projekt_startordner = "/start/";
        h.zustand.soundordner = "/sounds/";
        // Starting as changed lets a successful save show itself by clearing the flag.
        h.zustand.projekt_geaendert = true;
        h.soundtabelle[1].beschreibung = "Motor";
    }
    QString pfad(const QString& name = QStringLiteral("lkw.qtx-4-m")) const {
        return ablage.path() + "/" + name;
    }
    // The busy lock shows as the File menu being disabled.
    bool gesperrt() const { return !h.mnu_datei.enabled(); }

    // Members are built in declaration order, so the fakes exist before the window is built and
    // are destroyed after it.
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programm;
    QTemporaryDir ablage;
    Hauptfenster h;
};

// With no project file, Save opens one save dialog; writing the chosen file then names the
// project, clears the changed flag, moves both folders to the file's folder and releases the lock.
TEST_F(Speichern, NeuesProjektFragtNachDemNamenUndWirdBenannt) {
    dienste.dialog.antworte_speichern(pfad());
    h.mnu_datei_speichern.klick();

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const auto& a = dienste.dialog.aufrufe[0].auswahl;
    EXPECT_EQ(a.startordner, "/start/");
    EXPECT_EQ(a.standard_endung, "qtx-4-m");
    EXPECT_EQ(a.filter, "<279>");
    EXPECT_TRUE(QFile::exists(pfad()));
    EXPECT_EQ(h.zustand.projektdatei, pfad());
    EXPECT_EQ(h.caption(), version + " - lkw.qtx-4-m");
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.zustand.projekt_startordner, ablage.path() + "/");
    EXPECT_EQ(h.zustand.soundordner, ablage.path() + "/");
    EXPECT_FALSE(gesperrt());
    EXPECT_EQ(h.lab_status.caption(), "");
}

TEST_F(Speichern, BenanntesProjektWirdOhneDialogGeschrieben) {
    h.zustand.projektdatei = pfad();
    bool gesperrt_beim_schreiben = false;
    // The waiter runs while the save is in progress; it records the lock only while the status
    // line shows text 505, so the check is that the menu is locked while that text is shown.
    dienste.warter.bei_durchlauf = [&] {
        if (h.lab_status.caption() == h.text(505)) gesperrt_beim_schreiben = gesperrt();
    };
    // Set after the lambda is made, which is enough, because the lambda reads text 505 each time
    // it runs.
    h.sprachtexte[505] = "Speichere...";
    EXPECT_TRUE(projekt::projekt_speichern_befehl(h));
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_TRUE(QFile::exists(pfad()));
    EXPECT_TRUE(gesperrt_beim_schreiben);
    EXPECT_FALSE(gesperrt());
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.zustand.projekt_startordner, "/start/") << "no dialog chose a folder";
}

TEST_F(Speichern, AbbrechenImDialogSchreibtNichts) {
    // An empty path is the dialog's Cancel. Nothing is written and the project stays changed and
    // unnamed.
    dienste.dialog.antworte_speichern("");
    EXPECT_FALSE(projekt::projekt_speichern_befehl(h));
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(QDir(ablage.path()).isEmpty());
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_TRUE(h.zustand.projektdatei.isEmpty());
    EXPECT_EQ(h.caption(), version);
    EXPECT_EQ(h.zustand.projekt_startordner, "/start/");
}

// Save as keeps projects out of the program-files folder and out of read-only folders.
TEST_F(Speichern, SpeichernUnterLehntProgrammordnerUndSchreibgeschuetztesAb) {
    // Both "Programme" and "Programme (x86)" exist, so the cases can check that each of the two
    // folders is refused when the setting names the x86 one.
    const QString programme = ablage.path() + "/Programme";
    ASSERT_TRUE(QDir().mkpath(programme + "/Werkzeug"));
    ASSERT_TRUE(QDir().mkpath(programme + " (x86)/Werkzeug"));
    const QString nur_lesen = ablage.path() + "/nur_lesen";
    ASSERT_TRUE(QDir().mkpath(nur_lesen));
    // Read and execute but no write permission, so saving into this folder must be refused.
    ASSERT_TRUE(QFile::setPermissions(nur_lesen, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup));

    struct Fall {
        QString programme_ordner;
        QString gewaehlt;
        bool abgelehnt;
    };
    const std::vector<Fall> faelle{
        {programme + " (x86)", programme + "/Werkzeug/a.qtx-4-m", true},
        {programme + " (x86)", programme + " (x86)/Werkzeug/a.qtx-4-m", true},
        {programme, programme + "/Werkzeug/a.qtx-4-m", true},
        {"", nur_lesen + "/a.qtx-4-m", true},
        {"", programme + "/Werkzeug/a.qtx-4-m", false},  // no program-files folder: nothing refused
        {ablage.path() + "/Andere", programme + "/Werkzeug/b.qtx-4-m", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gewaehlt.toStdString());
        formular::dienste().programme_ordner = f.programme_ordner;
        h.zustand.projektdatei.clear();
        h.zustand.projekt_geaendert = true;
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_speichern(f.gewaehlt);
        // Each refusal shows one warning, and the fake needs an answer for it; accepted cases get
        // no such answer.
        if (f.abgelehnt) dienste.dialog.antworte_meldung(Antwort::Ok);

        EXPECT_EQ(projekt::speichern_unter_befehl(h), !f.abgelehnt);
        EXPECT_EQ(QFile::exists(f.gewaehlt), !f.abgelehnt);
        EXPECT_EQ(h.zustand.projekt_geaendert, f.abgelehnt);
        EXPECT_FALSE(gesperrt());
        if (f.abgelehnt) {
            ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
            const auto& box = dienste.dialog.aufrufe[1];
            EXPECT_EQ(box.titel, "<275>");
            // Text 276, the folder of the chosen file in native separators with a trailing
            // separator, text 277, a blank line, then text 278.
            EXPECT_EQ(box.text, "<276>" + QDir::toNativeSeparators(QFileInfo(f.gewaehlt).path() + "/") +
                                    "<277>\r\n\r\n<278>");
            EXPECT_EQ(box.symbol, Symbol::Warnung);
            EXPECT_TRUE(h.zustand.projektdatei.isEmpty());
        }
        // Clears the file for the next case; for refused cases there is none to remove.
        QFile::remove(f.gewaehlt);
    }
    // Gives write permission back so the temporary folder can be deleted when the test ends.
    QFile::setPermissions(nur_lesen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Speichern, MenueSpeichernUnterFragtAuchBeiBenanntemProjekt) {
    h.zustand.projektdatei = pfad("alt.qtx-4-m");
    dienste.dialog.antworte_speichern(pfad("neu.qtx-4-m"));
    h.mnu_datei_speichernunter.klick();
    // The old file never existed. It is still missing, so Save as did not write under the old name
    // as well.
    EXPECT_FALSE(QFile::exists(pfad("alt.qtx-4-m")));
    EXPECT_TRUE(QFile::exists(pfad("neu.qtx-4-m")));
    EXPECT_EQ(h.zustand.projektdatei, pfad("neu.qtx-4-m"));
}

// The unsaved-changes question goes on only when the project was really written.
TEST_F(Speichern, AenderungsfrageErfaehrtObGeschriebenWurde) {
    // Round one: Yes on a named project writes it and lets the caller go on.
    h.zustand.projektdatei = pfad();
    dienste.dialog.antworte_meldung(Antwort::Ja);
    EXPECT_TRUE(projekt::aenderungen_fragen(h));
    EXPECT_TRUE(QFile::exists(pfad()));

    h.zustand.projekt_geaendert = true;
    // This folder is never created, so the save is refused and its warning must be answered.
    h.zustand.projektdatei = ablage.path() + "/fehlt/lkw.qtx-4-m";
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ok);  // the refusal
    EXPECT_FALSE(projekt::aenderungen_fragen(h));
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // Round three: Yes on an unnamed project opens the save dialog. Cancelling it also stops the
    // caller.
    h.zustand.projektdatei.clear();
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_speichern("");
    EXPECT_FALSE(projekt::aenderungen_fragen(h));
}

}  // namespace
