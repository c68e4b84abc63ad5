// The hourglass while a project is read or written, and the normal pointer after it,
// however the load or the save ends.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/projekt_laden.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using formular::Antwort;
using formular::Mauszeiger;
using hauptfenster::Hauptfenster;

namespace {

class Mauszeigerfolge : public testing::Test {
protected:
    // Each test starts with an empty temporary program folder, a loaded main window and no pointer
    // changes recorded from start-up.
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ablage.isValid());
        // The services' program folder, with its trailing slash, is pointed at the temporary
        // folder before the window is built and loaded.
        formular::dienste().programmordner = programmordner.path() + "/";
        fenster = std::make_unique<Hauptfenster>();
        fenster->form_load();
        // Every pass of pending events notes the pointer shown at that moment.
        dienste.warter.bei_durchlauf = [this] { waehrend.push_back(dienste.dialog.zeiger_jetzt()); };
        // The hook is set only after form_load, and this clear drops the pointer changes start-up
        // made, so front() in a test is the first change the load or save itself made.
        dienste.dialog.zeiger.clear();
    }
    // The window is released first, while the test services it was built with still exist.
    void TearDown() override { fenster.reset(); }

    // True when at least one event pass during the call saw the hourglass; no pass at all counts
    // as no hourglass.
    bool sanduhr_waehrend() const {
        return !waehrend.empty() &&
               std::find(waehrend.begin(), waehrend.end(), Mauszeiger::Sanduhr) != waehrend.end();
    }

    // Declared first, so it is built before the window and destroyed after it.
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    QTemporaryDir ablage;
    std::unique_ptr<Hauptfenster> fenster;
    // One entry per pass of pending events, in order, each the pointer shown at that pass.
    std::vector<Mauszeiger> waehrend;
};

TEST_F(Mauszeigerfolge, SpeichernUndLaden) {
    const QString pfad = ablage.path() + "/p.qtx-4-m";
    ASSERT_TRUE(projekt::projekt_speichern(*fenster, pfad, false));
    EXPECT_TRUE(sanduhr_waehrend());
    // Whatever the save did, the pointer ends as the normal one.
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), Mauszeiger::Normal);

    // Both records are reset so the load's checks see only the load.
    waehrend.clear();
    dienste.dialog.zeiger.clear();
    ASSERT_TRUE(projekt::projekt_laden(*fenster, pfad));
    EXPECT_TRUE(sanduhr_waehrend());
    ASSERT_FALSE(dienste.dialog.zeiger.empty());
    // The load sets the hourglass before any other pointer change.
    EXPECT_EQ(dienste.dialog.zeiger.front(), Mauszeiger::Sanduhr);
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), Mauszeiger::Normal);
}

TEST_F(Mauszeigerfolge, AbgelehnteDateiUndMisslungenesSpeichern) {
    const QString fremd = ablage.path() + "/fremd.qtx-4-m";
    QFile f(fremd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A VERSION entry that names another device, so the load refuses the file.
    f.write("[SOUNDMODUL]\r\nVERSION=anderes Geraet\r\n");
    f.close();
    // Ok answers the message the failed load or save shows, so it does not block the test.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_laden(*fenster, fremd));
    ASSERT_FALSE(dienste.dialog.zeiger.empty());
    EXPECT_EQ(dienste.dialog.zeiger.front(), Mauszeiger::Sanduhr);
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), Mauszeiger::Normal);

    // The target is a folder: the save fails after it began building the file.
    dienste.dialog.zeiger.clear();
    const QString ordner = ablage.path() + "/ordner.qtx-4-m";
    ASSERT_TRUE(QDir().mkpath(ordner));
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern(*fenster, ordner, false));
    // The save changed the pointer at least once before failing, and it still ends as normal.
    EXPECT_FALSE(dienste.dialog.zeiger.empty());
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), Mauszeiger::Normal);
}

}  // namespace
