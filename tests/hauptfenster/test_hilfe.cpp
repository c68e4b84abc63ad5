// Help: which manual opens and what the box says when it cannot, the web addresses, the
// updater's program and command line, and the about box.

#include "hauptfenster/hilfe.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"

#include <QDir>

using formular::Symbol;
namespace hilfe = hauptfenster::hilfe;

namespace {

class Hilfe : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        // Texts 322 to 327 build the error box, so the expected message shows their order.
        for (int n = 322; n <= 327; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    }
    QString im_programmordner(const QString& name) const { return programmordner.filePath(name); }
};

TEST_F(Hilfe, HandbuchNachSpracheUndVariante) {
    struct Fall {
        const char* sprache;
        bool hallberg;
        const char* datei;  // "" = none
    };
    const Fall faelle[] = {{"Deutsch", false, "Soundfahrtregler_QTX-4-M.pdf"},
                           {"English", false, "Soundfahrtregler_QTX-4-M_GB.pdf"},
                           {"Francais", false, "Soundfahrtregler_QTX-4-M_FR.pdf"},
                           {"Dansk", false, ""},
                           {"Dansk", true, "Soundmodul_Klavix 1.pdf"}};
    for (const Fall& f : faelle) {
        h.sprache = f.sprache;
        h.HALLBERG = f.hallberg;
        // An empty file name means no manual exists for that language and variant, and
        // handbuch_pfad is expected to return an empty string.
        const QString erwartet = *f.datei ? im_programmordner(f.datei) : QString();
        EXPECT_EQ(hilfe::handbuch_pfad(h), erwartet) << f.sprache;
    }
}

TEST_F(Hilfe, HandbuchOeffnetSichOderDieBoxNenntDenPfad) {
    h.sprache = "English";
    const QString pfad = im_programmordner("Soundfahrtregler_QTX-4-M_GB.pdf");
    // Missing: the box with the whole path between 325 and 326, nothing handed on.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.mnu_hilfe_bedienungsanleitung.klick();
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    // The message joins texts 322 to 326 with CR line breaks, with the full native path between
    // 325 and 326.
    EXPECT_EQ(dienste.dialog.aufrufe[0].text,
              "<322>\r\r<323>\r<324>\r\r<325>" + QDir::toNativeSeparators(pfad) + "<326>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<327>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
    EXPECT_TRUE(dienste.oeffner.geoeffnet.isEmpty());

    // No manual for the language: the same box with an empty path.
    h.sprache = "Dansk";
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.mnu_hilfe_bedienungsanleitung.klick();
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.endsWith("<325><326>"));

    // There: handed to the viewer; a viewer that fails brings the box too.
    h.sprache = "English";
    // Writing the file makes the manual exist. It is then handed to the opener with no box shown.
    ASSERT_TRUE(testhilfen::schreiben(pfad, "%PDF-1.4"));
    h.mnu_hilfe_bedienungsanleitung.klick();
    EXPECT_EQ(dienste.oeffner.geoeffnet, QStringList{pfad});
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);
    // When the opener reports failure, the same error box is shown again, making three calls.
    dienste.oeffner.oeffnen_gelingt = false;
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.mnu_hilfe_bedienungsanleitung.klick();
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 3u);
}

TEST_F(Hilfe, LinksUndSoundCenterOeffnenHttpsAdressen) {
    for (int i = 0; i <= 2; ++i) h.mnu_hilfe_url[i].klick();
    h.mnu_datei_sound_center.klick();
    h.mnu_datei_sounds_laden.klick();
    const QString host = QString::fromLatin1(hilfe::host);
    EXPECT_EQ(dienste.oeffner.geoeffnet,
              (QStringList{"https://" + host + "/modellbau/forum/viewforum.php?f=30",
                           "https://" + host + "/modellbau/forum/viewforum.php?f=8",
                           QString::fromLatin1(hilfe::sozialseite),
                           "https://" + host + "/modellbau/sound-center/index.php",
                           hilfe::sound_download_adresse()}));
    for (const QString& a : dienste.oeffner.geoeffnet) EXPECT_TRUE(a.startsWith("https://")) << a.toStdString();
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

TEST_F(Hilfe, UpdaterErsterVorZweitemKeinerIstStille) {
    h.sprache = "Deutsch";
    // With no updater program in the program folder, the menu does nothing: no start and no box.
    h.mnu_datei_update_manuell.klick();
    EXPECT_TRUE(dienste.oeffner.gestartet.empty());
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());

    ASSERT_TRUE(testhilfen::schreiben(im_programmordner("Updater"), "x"));
    ASSERT_TRUE(testhilfen::schreiben(im_programmordner("U_p_d_a_t_e_r"), "x"));
    // With both files present, the one named "U_p_d_a_t_e_r" is started from the program folder.
    h.mnu_datei_update_manuell.klick();
    ASSERT_EQ(dienste.oeffner.gestartet.size(), 1u);
    const auto& s = dienste.oeffner.gestartet[0];
    EXPECT_EQ(s.programm, im_programmordner("U_p_d_a_t_e_r"));
    EXPECT_EQ(s.ordner, formular::dienste().programmordner);
    EXPECT_EQ(s.argumente,
              QStringList{"*QTX-4-M Tonarix *V1.00a *QTX-4-M Tonarix.exe *0 *https://" +
                          QString::fromLatin1(hilfe::host) + "/modellbau/service/updater/qtx-4-m/ *1 *de"});
    h.sprache = "English";
    // The number passed in and the language code end the command line; English maps to "gb".
    EXPECT_TRUE(hilfe::updater_befehlszeile(h, 7).endsWith(" *7 *gb"));
}

TEST_F(Hilfe, InfoboxZeigtVersionUndAnschriftBeiderVarianten) {
    for (bool hallberg : {false, true}) {
        h.HALLBERG = hallberg;
        hilfe::Infofenster info(h);
        EXPECT_EQ(info.caption(), h.tonarix_version);
        EXPECT_EQ(info.lab_programm.caption(), h.tonarix_version);
        const QStringList zeilen = info.lab_name.caption().split("\r\n");
        // Each of the three address lines ends with CRLF, so the split also yields an empty fourth
        // part.
        ASSERT_EQ(zeilen.size(), 4) << hallberg;  // three lines, each ended
        EXPECT_EQ(zeilen[0], hallberg ? "Hallberg GmbH && Co. KG" : "VARNIK-Dodizidodi");
        // Both images and the web address text are shown only in the variant where HALLBERG is
        // false.
        EXPECT_EQ(info.Image1.visible(), !hallberg);
        EXPECT_EQ(info.Image2.visible(), !hallberg);
        if (!hallberg) {
            EXPECT_EQ(info.lab_www.caption(), QString::fromLatin1(hilfe::host) + "/modellbau");
        }
        dienste.oeffner.geoeffnet.clear();
        info.lab_www.benutzer_klick();
        info.lab_email.benutzer_klick();
        EXPECT_EQ(dienste.oeffner.geoeffnet,
                  (QStringList{"https://" + info.lab_www.caption(), "mailto:" + info.lab_email.caption()}));
    }
}

TEST_F(Hilfe, InfoboxModalUeberDemHauptfensterUndOkSchliesst) {
    // Geometry values are in the form's own units; the box is expected centred on them, e.g. 1000
    // + 15285/2 = 8642 across.
    h.set_geometrie({1000, 500, 15285, 9840});
    bool gesehen = false;
    // The callback runs while the box is shown modally; OK must hide it so the modal call returns.
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        gesehen = true;
        EXPECT_EQ(f.name(), "frm_info");
        const auto& g = f.geometrie();
        EXPECT_EQ(g.links + g.breite / 2, 1000 + 15285 / 2);
        EXPECT_EQ(g.oben + g.hoehe / 2, 500 + 9840 / 2);
        static_cast<hilfe::Infofenster&>(f).cmdOK.klick();
        EXPECT_FALSE(f.sichtbar());
    });
    h.mnu_hilfe_info.klick();
    EXPECT_TRUE(gesehen);
    // Confirms the queued modal expectation was used up by the menu click.
    EXPECT_TRUE(dienste.dialog.alles_beantwortet());
}

}  // namespace
