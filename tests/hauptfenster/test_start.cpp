// Start-up of the main window in its fixed order, and the exit with its
// unsaved-changes question.

#include "datenkabel/schnittstelle.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/einstellungen.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using formular::Antwort;
using formular::rgb;
using hauptfenster::Hauptfenster;

namespace {

// Points the program folder at a fresh temporary directory for each test, so each test starts with
// only the files it writes itself.
class Start : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        // The trailing slash is part of the folder path the services hold.
        formular::dienste().programmordner = programmordner.path() + "/";
    }

    // Creates a file holding only a "[Sprache]" line. The language tests below need such a file to
    // exist but not to carry any text.
    void datei_anlegen(const QString& name) {
        QFile f(programmordner.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Sprache]\r\n");
    }

    // Exit texts as the language would set them.
    void exit_texte() {
        // Text 272 is the question without a file name. Texts 273 and 274 go before and after the
        // project path.
        fenster->sprachtexte[271] = "Tonarix beenden";
        fenster->sprachtexte[272] = "Das Projekt wurde ge\u00e4ndert. Speichern?";
        fenster->sprachtexte[273] = "Das Projekt ";
        fenster->sprachtexte[274] = " wurde ge\u00e4ndert. Speichern?";
    }

    // Declared in this order so the window goes first and the services come back last.
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    // Built before `SetUp` runs, so the folder is set up between construction and the `form_load`
    // each test calls.
    std::unique_ptr<Hauptfenster> fenster = std::make_unique<Hauptfenster>();
};

// What start-up has done by a given moment, as far as the window shows it.
struct Moment {
    // Read from the window by `jetzt`. The meanings are: shown; file menu disabled; file menu
    // caption in Dansk; first port entry in Dansk; `Timer1` enabled; second progress bar shown
    // while loading; and the number of dialogs so far.
    bool sichtbar, gesperrt, sprache_da, ports_da, uhr_an, laedt;
    size_t dialoge;
};

class StartAblauf : public Start {
protected:
    // The settings name the language "Dansk", port 3 and a last project; the Dansk
    // texts read "da" and their number.
    void SetUp() override {
        Start::SetUp();
        QByteArray texte;
        // Dansk text i reads "da" followed by i, so "&da0" and "da579" below show that Dansk texts
        // 0 and 579 were applied.
        for (int i = 0; i <= 750; ++i) texte += QByteArray::number(i) + "=da" + QByteArray::number(i) + "\r\n";
        schreiben("Dansk.lang", texte);
        schreiben("soundmodul.ini", "[SETTINGS]\r\nLANGUAGE=Dansk\r\n[RS232]\r\nPORT=3\r\n[FILES]\r\nLASTFILE=" +
                                        projekt().toUtf8() + "\r\n");
        // Records a `Moment` at every event pass start-up lets run, so `verlauf` shows the order
        // of the steps.
        dienste.warter.bei_durchlauf = [this] { verlauf.push_back(jetzt()); };
    }
    void schreiben(const QString& name, const QByteArray& inhalt) {
        QFile f(programmordner.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QString projekt() const { return programmordner.filePath("zuletzt.qtx-4-m"); }
    Moment jetzt() const {
        const auto& h = *fenster;
        return {h.sichtbar(),
                !h.mnu_datei.enabled(),
                h.mnu_datei.caption() == "&da0",
                h.cmb_port.anzahl() >= 1 && h.cmb_port.eintraege().front() == "da579",
                h.Timer1.enabled(),
                h.bar_fortschritt[1].visible(),
                dienste.dialog.aufrufe.size()};
    }
    // Every event pass start-up lets run, in order.
    std::vector<Moment> verlauf;
};

TEST_F(StartAblauf, SpracheVorDemFensterFensterVorDemProjektUhrZuletzt) {
    schreiben("zuletzt.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\nCV010=9\r\n");
    fenster->form_load();

    // Needs at least a first, a middle and a last pass for the order checks below.
    ASSERT_GE(verlauf.size(), 3u);
    // Locked first, before anything is shown or translated.
    EXPECT_TRUE(verlauf.front().gesperrt);
    EXPECT_FALSE(verlauf.front().sichtbar);
    EXPECT_FALSE(verlauf.front().sprache_da);
    bool geladen = false;
    for (size_t i = 0; i < verlauf.size(); ++i) {
        const Moment& m = verlauf[i];
        SCOPED_TRACE(i);
        // The settings chose the language, and it stands before the window shows.
        if (m.sichtbar) {
            EXPECT_TRUE(m.sprache_da && m.ports_da);
        }
        // The visible progress bar marks project loading, which must come with the window shown,
        // still locked, and the drive watch still off.
        if (m.laedt) {
            geladen = true;
            EXPECT_TRUE(m.sichtbar && m.gesperrt && !m.uhr_an);
        }
        // The drive watch starts after everything else, the unlock only.
        if (i + 1 < verlauf.size()) {
            EXPECT_FALSE(m.uhr_an);
        }
    }
    EXPECT_TRUE(geladen) << "the last project is read after the window is shown";
    EXPECT_TRUE(verlauf.back().uhr_an && !verlauf.back().gesperrt);

    // The last project, not a new one.
    EXPECT_EQ(fenster->konfig.txt_cv[10].text(), "9");
    EXPECT_EQ(fenster->zustand.projektdatei, projekt());
    EXPECT_FALSE(fenster->zustand.projekt_geaendert);
    // The list holds the ports present (none here): COM3 keeps its number on Windows and is
    // offered; elsewhere a number without a device name names no port.
    EXPECT_EQ(fenster->cmb_port.list_index(), datenkabel::com_nummern() ? 1 : 0);
    EXPECT_TRUE(fenster->Timer1.laeuft());
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

TEST_F(StartAblauf, AbgelehntesProjektMeldetSichInDerSpracheImOffenenFenster) {
    // A version line the program does not take makes it refuse the project.
    schreiben("zuletzt.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=XYZ 1.0\r\n");
    std::optional<Moment> bei_meldung;
    dienste.dialog.bei_aufruf = [&](const auto&) { bei_meldung = jetzt(); };
    dienste.dialog.antworte_meldung(Antwort::Ok);
    fenster->form_load();

    // A single message appears, titled with Dansk text 137 and naming the file in quotes between
    // text 297 and '!'.
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "da137");
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "da297 '" + projekt() + "'!");
    ASSERT_TRUE(bei_meldung);
    // At the message, the window is shown and locked, and the timer is off. Afterwards start-up
    // still finishes: the timer runs and the menu is unlocked.
    EXPECT_TRUE(bei_meldung->sichtbar);
    EXPECT_TRUE(bei_meldung->gesperrt);
    EXPECT_FALSE(bei_meldung->uhr_an);
    EXPECT_TRUE(fenster->Timer1.laeuft());
    EXPECT_TRUE(fenster->mnu_datei.enabled());
}

// A settings file far too big for one is not read; the window, once shown, says which file
// and why, in English here since the language it named was not read either.
TEST_F(StartAblauf, RiesigeEinstellungsdateiMeldetSichImOffenenFenster) {
    const QString ini = programmordner.filePath("soundmodul.ini");
    {
        QFile f(ini);
        // One byte over the limit. A resize makes the file that large without writing its bytes.
        ASSERT_TRUE(f.resize(projekt::groesste_einstellungsdatei + 1));  // sparse
    }
    std::optional<Moment> bei_meldung;
    dienste.dialog.bei_aufruf = [&](const auto&) { bei_meldung = jetzt(); };
    dienste.dialog.antworte_meldung(Antwort::Ok);
    fenster->form_load();

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    // Stays in English, because the Dansk choice sat in the file that was not read.
    EXPECT_EQ(dienste.dialog.aufrufe[0].text,
              "The file is larger than 2 MB and is not read:\r\n\r\n" + QDir::toNativeSeparators(ini));
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Warnung);
    ASSERT_TRUE(bei_meldung);
    EXPECT_TRUE(bei_meldung->sichtbar);
    EXPECT_FALSE(bei_meldung->sprache_da);
    // Nothing of it was taken: no last project, a new one instead.
    EXPECT_TRUE(fenster->zustand.projektdatei.isEmpty());
    // The oversized file is left as it was.
    EXPECT_EQ(QFileInfo(ini).size(), projekt::groesste_einstellungsdatei + 1);
}

// With no settings file, the PIN field shows 6093. A second window, started after
// BT_PIN_DEFAULT=2468 is written, shows 2468.
TEST_F(Start, PinFeldNimmtDieVorgabeDerEinstellungen) {
    fenster->form_load();
    EXPECT_EQ(fenster->konfig.txt_cv[126].text(), "6093");

    QFile f(programmordner.filePath("soundmodul.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SETTINGS]\r\nBT_PIN_DEFAULT=2468\r\n");
    f.close();
    auto zweites = std::make_unique<Hauptfenster>();
    zweites->form_load();
    EXPECT_EQ(zweites->konfig.txt_cv[126].text(), "2468");
}

TEST_F(Start, VersionUndTitel) {
    // Set before start-up, which must clear it.
    fenster->HALLBERG = true;
    fenster->form_load();
    EXPECT_EQ(fenster->tonarix_version, "QTX-4-M Tonarix V1.00a");
    EXPECT_EQ(fenster->caption(), "QTX-4-M Tonarix V1.00a");
    EXPECT_FALSE(fenster->HALLBERG);
    // "V1.00a" is expected as major 1, minor 0, revision 0 and letter "a".
    EXPECT_EQ(fenster->programmversion.major, 1);
    EXPECT_EQ(fenster->programmversion.minor, 0);
    EXPECT_EQ(fenster->programmversion.revision, 0);
    EXPECT_EQ(fenster->programmversion.buchstabe, "a");
    EXPECT_TRUE(fenster->sichtbar());
}

// Window 15285 x 9840 twips, placed at left (W − 15285) / 2 and top (H − 9840) / 2 − 200. For the
// first case: (19215 − 15285) / 2 = 1965 and (15360 − 9840) / 2 − 200 = 2560.
TEST_F(Start, FensterSitzt200TwipsUeberDerMitte) {
    struct {
        int breite, hoehe, links, oben;
    } faelle[] = {
        {19215, 15360, 1965, 2560},
        {15285, 9840, 0, -200},
        // A screen smaller than the window: the edges lie outside it.
        {12001, 8000, -1642, -1120},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.breite);
        formular::dienste().bildschirm_breite = f.breite;
        formular::dienste().bildschirm_hoehe = f.hoehe;
        // A new window per case, so each start-up reads the screen size just set.
        Hauptfenster h;
        h.form_load();
        EXPECT_EQ(h.geometrie(), (formular::Rechteck{f.links, f.oben, 15285, 9840}));
    }
}

TEST_F(Start, FesteListen) {
    fenster->form_load();
    auto& k = fenster->konfig;

    // Nine entries: "-" and Prop #1..#8. All ten listed lists must hold them and start at entry 0.
    const QStringList prop{"-", "Prop #1", "Prop #2", "Prop #3", "Prop #4",
                           "Prop #5", "Prop #6", "Prop #7", "Prop #8"};
    std::vector<formular::Liste*> prop_listen{k.cmb_prop_volume, k.cmb_fahrsound_2,
                                              &k.cmb_motor[0], &k.cmb_motor[1]};
    for (int i = 0; i <= 5; ++i) prop_listen.push_back(&k.cmb_servo_direkt[i]);
    for (auto* l : prop_listen) {
        EXPECT_EQ(l->eintraege(), prop) << l->voller_name().toStdString();
        EXPECT_EQ(l->list_index(), 0) << l->voller_name().toStdString();
    }
    EXPECT_EQ(k.cmb_lautstaerkereduzierung->list_index(), 2);
    EXPECT_EQ(k.cmb_lichtflackern->list_index(), 0);
    EXPECT_EQ(k.cmb_gluehlampeneffekt->list_index(), 1);
    EXPECT_EQ(k.cmb_gluehlampeneffekt->anzahl(), 3) << "entries 0..2 take language texts 106..108";

    const QStringList& n1 = k.cmb_nautic_typ->eintraege();
    const QStringList& n2 = k.cmb_nautic2_typ->eintraege();
    // Both lists hold 14 entries and differ only at 10..12, "14-K" against "14-Ch". The loop below
    // checks that all the others are equal.
    ASSERT_EQ(n1.size(), 14);
    ASSERT_EQ(n2.size(), 14);
    EXPECT_EQ(n1[0], "Hallberg 2230, Multikanal");
    EXPECT_EQ(n1[10], "HVT-8-C f\u00fcr CARSON 14-K");
    EXPECT_EQ(n1[11], "HVT-10-C f\u00fcr CARSON 14-K");
    EXPECT_EQ(n1[12], "HVT-8-C-LCD f\u00fcr CARSON 14-K");
    EXPECT_EQ(n2[10], "HVT-8-C f\u00fcr CARSON 14-Ch");
    EXPECT_EQ(n2[11], "HVT-10-C f\u00fcr CARSON 14-Ch");
    EXPECT_EQ(n2[12], "HVT-8-C-LCD f\u00fcr CARSON 14-Ch");
    EXPECT_EQ(n1[13], "Manuelle Einstellung");
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13}) EXPECT_EQ(n1[i], n2[i]) << i;

    for (int i = 0; i <= 15; ++i) {
        const auto& pwm = k.cmb_pwm[i].eintraege();
        // 51 entries in steps of 2 %: entry i reads 2·i %, so entry 1 is "2%", entry 25 is "50%"
        // and entry 50 is "100%".
        ASSERT_EQ(pwm.size(), 51) << i;
        EXPECT_EQ(pwm.front(), "0%");
        EXPECT_EQ(pwm[1], "2%");
        EXPECT_EQ(pwm[25], "50%");
        EXPECT_EQ(pwm.back(), "100%");
    }
    EXPECT_EQ(k.cmb_lichtschalter[0].eintraege(), (QStringList{"6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(k.cmb_lichtschalter[1].eintraege(), (QStringList{"0", "-1", "-2", "-3", "-4"}));
    EXPECT_EQ(k.cmb_battleunit->eintraege(), (QStringList{"-", "Torro / Taigen", "Heng Long"}));
    EXPECT_EQ(fenster->cmb_sd_size.eintraege(),
              (QStringList{"1 GB", "2 GB", "4 GB", "8 GB", "16 GB", "32 GB", "64 GB", "128 GB"}));
}

TEST_F(Start, ListenWerdenBeimZweitenStartNichtVerdoppelt) {
    // Clearing first: the layout lists hold nothing twice whatever was there before.
    fenster->konfig.cmb_lichtschalter[0].hinzufuegen("alt");
    // Entries that were already there must be gone after start-up, leaving exactly 7 and 51.
    fenster->konfig.cmb_pwm[3].hinzufuegen("alt");
    fenster->form_load();
    EXPECT_EQ(fenster->konfig.cmb_lichtschalter[0].anzahl(), 7);
    EXPECT_EQ(fenster->konfig.cmb_pwm[3].anzahl(), 51);
}

TEST_F(Start, AusgangsnamenWerdenGeleert) {
    for (int i = 0; i <= 17; ++i) fenster->konfig.txt_a_name[i].set_text("Licht");
    fenster->form_load();
    for (int i = 0; i <= 17; ++i) EXPECT_EQ(fenster->konfig.txt_a_name[i].text(), "") << i;
}

// `u[84..95]` are the templates. `u[96..263]` form 14 groups of 12, since 96 + 12·13 + 11 = 263.
// Entry k of each group must take the position of template k.
TEST_F(Start, FunktionswahlenDerPropKanaeleLiegenUebereinander) {
    auto& u = fenster->konfig.uctr_funktion;
    std::vector<std::pair<int, int>> vorlagen;
    for (int k = 0; k <= 11; ++k) vorlagen.emplace_back(u[84 + k].links(), u[84 + k].oben());
    // Each group placed apart, as a layout might have it.
    for (int p = 96; p <= 263; ++p) u[p].set_position(20000 + p, 30000 + p);
    fenster->form_load();
    for (int g = 0; g <= 13; ++g)
        for (int k = 0; k <= 11; ++k) {
            const auto& p = u[96 + 12 * g + k];
            ASSERT_EQ(p.links(), vorlagen[size_t(k)].first) << p.voller_name().toStdString();
            ASSERT_EQ(p.oben(), vorlagen[size_t(k)].second) << p.voller_name().toStdString();
        }
    for (int k = 0; k <= 11; ++k) {
        EXPECT_EQ(u[84 + k].links(), vorlagen[size_t(k)].first);
        EXPECT_EQ(u[84 + k].oben(), vorlagen[size_t(k)].second);
    }
}

TEST_F(Start, FarbenDerSoundzeilenUndSteuerpads) {
    fenster->form_load();
    auto& z = fenster->zeilen;
    for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i) {
        SCOPED_TRACE(i);
        // Even rows (0, 2, …) carry the two colours, and odd rows carry none.
        const bool gerade = i % 2 == 0;
        const auto zeile = gerade ? rgb(204, 201, 248) : formular::keine_farbe;
        const auto feld = gerade ? rgb(236, 233, 248) : formular::keine_farbe;
        EXPECT_EQ(z.pic_sound[i].hintergrund(), zeile);
        EXPECT_EQ((*z.opt_mode[4])[i].hintergrund(), zeile);
        EXPECT_EQ((*z.chk_ausgang[16])[i].hintergrund(), zeile);
        EXPECT_EQ((*z.chk_sequenz[1])[i].hintergrund(), zeile);
        EXPECT_EQ(z.lab_laenge[i].hintergrund(), zeile);
        EXPECT_EQ(z.txt_filename[i].hintergrund(), feld);
        EXPECT_EQ(z.txt_volume[i].hintergrund(), feld);
    }
    auto& u = fenster->konfig.uctr_funktion;
    // Spot checks of the function fields' background colours at these indices.
    EXPECT_EQ(u[277].hintergrund(), rgb(255, 192, 192));
    EXPECT_EQ(u[288].hintergrund(), rgb(255, 192, 192));
    EXPECT_EQ(u[289].hintergrund(), rgb(192, 255, 192));
    EXPECT_EQ(u[312].hintergrund(), rgb(255, 255, 192));
    EXPECT_EQ(u[324].hintergrund(), rgb(192, 192, 255));
    EXPECT_EQ(u[389].hintergrund(), rgb(255, 192, 192));
    EXPECT_EQ(u[436].hintergrund(), rgb(192, 192, 255));
}

TEST_F(Start, EndetUnveraendertMitLaufenderLaufwerksueberwachung) {
    // Filling the lists runs their handlers, which mark the project as the real
    // pages do; start-up must end clean all the same.
    fenster->konfig.cmb_prop_volume->bei_klick = [this] { fenster->zustand.projekt_geaendert = true; };
    fenster->mnu_hilfe_soundsimulation.set_enabled(false);
    fenster->mnu_hilfe_soundsimulation.bei_klick = [] {};
    fenster->Timer1.set_enabled(false);
    // Start-up must set the interval back to 1000 and start the timer, whatever it was before.
    fenster->Timer1.set_intervall(0);
    fenster->form_load();
    EXPECT_FALSE(fenster->zustand.projekt_geaendert);
    EXPECT_TRUE(fenster->mnu_hilfe_soundsimulation.enabled());
    EXPECT_TRUE(fenster->Timer1.enabled());
    EXPECT_EQ(fenster->Timer1.intervall(), 1000);
    EXPECT_TRUE(fenster->Timer1.laeuft());
    EXPECT_EQ(fenster->Comm1->settings(), "115200,N,8,1");
}

TEST_F(Start, OhneVorhandeneLetzteDateiEinNeuesProjekt) {
    // A last-project path that does not exist leads to a new project, with paths empty and the
    // bare version as caption.
    fenster->zustand.projektdatei = programmordner.filePath("fehlt.qtx-4-m");
    fenster->form_load();
    EXPECT_EQ(fenster->zustand.projektdatei, "");
    EXPECT_EQ(fenster->zustand.projektordner, "");
    EXPECT_EQ(fenster->caption(), fenster->tonarix_version);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << "a new project at start-up asks nothing";
}

TEST_F(Start, ErsteRegisterkarten) {
    // All four tab strips start on tab 3. Start-up must put each on tab 0.
    for (auto* x : {&fenster->xts_main, &fenster->xts_konfig, &fenster->xts_prop, &fenster->xts_a_seq})
        x->set_aktiver_tab(3);
    int wechsel = 0;
    // Start-up must change the main tab strip exactly once, reporting 3 as the old tab.
    fenster->xts_main.bei_wechsel = [&](int alt) {
        EXPECT_EQ(alt, 3);
        ++wechsel;
    };
    fenster->form_load();
    for (auto* x : {&fenster->xts_main, &fenster->xts_konfig, &fenster->xts_prop, &fenster->xts_a_seq})
        EXPECT_EQ(x->aktiver_tab(), 0) << x->name().toStdString();
    EXPECT_EQ(wechsel, 1);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(fenster->xts_prop.tab_caption(i), "Prop #" + QString::number(i + 3));
    EXPECT_EQ(fenster->xts_servo.tab_caption(0), "Servosequenz 1 + 2");
    EXPECT_EQ(fenster->xts_nautic.tab_caption(1), "Nautic/Multiswitch 2");
}

// ---- language menu -------------------------------------------------------

QStringList menue(const Hauptfenster& h) {
    QStringList l;
    // Collects the language menu's captions in key order. It checks that the keys run 0, 1, 2 …
    // without gaps and that each item hangs under `mnu_sprache`.
    for (const auto& [nr, e] : h.mnu_sprache_nr) {
        EXPECT_EQ(nr, l.size()) << "menu items numbered without gaps";
        EXPECT_EQ(e->eltern(), &h.mnu_sprache);
        l << e->caption();
    }
    return l;
}

TEST_F(Start, SprachmenueOhneSprachdateien) {
    fenster->form_load();
    // With no language files, only the two built-in entries appear.
    EXPECT_EQ(menue(*fenster), (QStringList{"Deutsch", "English"}));
}

TEST_F(Start, DeutschUndEnglischBringenKeinenEintrag) {
    datei_anlegen("Deutsch.lang");
    datei_anlegen("English.lang");
    fenster->form_load();
    EXPECT_EQ(menue(*fenster), (QStringList{"Deutsch", "English"}));
    // Files for the two built-in languages add no menu entries and no further languages.
    EXPECT_TRUE(fenster->weitere_sprachen.isEmpty());
}

TEST_F(Start, EineWeitereSpracheWirdEintragZwei) {
    datei_anlegen("Deutsch.lang");
    datei_anlegen("English.lang");
    datei_anlegen("Dansk.lang");
    fenster->form_load();
    EXPECT_EQ(menue(*fenster), (QStringList{"Deutsch", "English", "Dansk"}));
    EXPECT_EQ(fenster->mnu_sprache_nr[2].caption(), "Dansk");
}

TEST_F(Start, SprachenNachNamenOhneGrossUndKleinschreibung) {
    // Only files ending in ".lang" count. "Liesmich.txt", "Alt.lang.bak" and the directory
    // "Ordner.lang" are skipped.
    for (const char* n : {"polski.lang", "Zulu.lang", "Dansk.lang", "aaa.lang", "deutsch.lang",
                          "English.lang", "Liesmich.txt", "Alt.lang.bak"})
        datei_anlegen(n);
    ASSERT_TRUE(QDir(programmordner.path()).mkdir("Ordner.lang"));
    fenster->form_load();
    // The name is taken in its exact case, so "deutsch" is a language of its own.
    EXPECT_EQ(menue(*fenster),
              (QStringList{"Deutsch", "English", "aaa", "Dansk", "deutsch", "polski", "Zulu"}));
    // Further languages are sorted ignoring case and follow Deutsch and English.
    EXPECT_EQ(fenster->weitere_sprachen, (QStringList{"aaa", "Dansk", "deutsch", "polski", "Zulu"}));
}

// ---- exit ----------------------------------------------------------------

TEST_F(Start, UnveraendertEndetOhneFrage) {
    fenster->form_load();
    // With no changes, exit returns true without asking. It stops the sound once, hides the window
    // and stops the timer.
    EXPECT_TRUE(fenster->form_unload());
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(dienste.klang.stopps, 1);
    EXPECT_FALSE(fenster->sichtbar());
    EXPECT_FALSE(fenster->Timer1.laeuft());
}

struct Exitfall {
    const char* fall;
    bool mit_datei;
    Antwort antwort;
    // Whether `form_unload` is expected to return true and close the window.
    bool endet;
};
// Gives each case its `fall` name in test output.
void PrintTo(const Exitfall& f, std::ostream* os) { *os << f.fall; }

class Beenden : public Start, public testing::WithParamInterface<Exitfall> {};

TEST_P(Beenden, FragtNachUngespeichertenAenderungen) {
    const auto& f = GetParam();
    fenster->form_load();
    exit_texte();
    const QString datei = "C:\\Modelle\\Tiger.qtx-4-m";
    if (f.mit_datei) fenster->zustand.projektdatei = datei;
    fenster->zustand.projekt_geaendert = true;
    dienste.dialog.antworte_meldung(f.antwort);
    if (f.antwort == Antwort::Ja) {
        // Yes saves: a project without a file asks for one, and the user cancels.
        // (Until Save is built it fails without asking, which must keep the program open too.)
        dienste.dialog.antworte_speichern("");
        // The queued save answer may go unused, since Save fails without asking.
        dienste.dialog.unbenutzte_pruefen = false;
    }

    EXPECT_EQ(fenster->form_unload(), f.endet);

    ASSERT_GE(dienste.dialog.aufrufe.size(), 1u);
    // The first dialog must be the exit question, whatever follows it.
    const auto& frage = dienste.dialog.aufrufe[0];
    EXPECT_EQ(frage.art, testhilfen::SkriptDialog::Art::Meldung);
    EXPECT_EQ(frage.titel, "Tonarix beenden");
    // With a file, the question is text 273 + the path + text 274. Without one, it is text 272
    // alone.
    EXPECT_EQ(frage.text, f.mit_datei
                              ? "Das Projekt " + datei + " wurde ge\u00e4ndert. Speichern?"
                              : QString("Das Projekt wurde ge\u00e4ndert. Speichern?"));
    EXPECT_EQ(frage.knoepfe, formular::Knoepfe::JaNeinAbbrechen);
    EXPECT_EQ(frage.symbol, formular::Symbol::Frage);

    // The sound stops, the window hides and the timer stops only when the program ends.
    EXPECT_EQ(dienste.klang.stopps, f.endet ? 1 : 0);
    EXPECT_EQ(fenster->sichtbar(), !f.endet);
    EXPECT_EQ(fenster->Timer1.laeuft(), !f.endet);
    if (!f.endet) {
        // Staying open changes nothing.
        EXPECT_TRUE(fenster->zustand.projekt_geaendert);
        EXPECT_EQ(fenster->zustand.projektdatei, f.mit_datei ? datei : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Antworten, Beenden,
    testing::Values(Exitfall{"nein_ohne_datei", false, Antwort::Nein, true},
                    Exitfall{"nein_mit_datei", true, Antwort::Nein, true},
                    Exitfall{"abbrechen_ohne_datei", false, Antwort::Abbrechen, false},
                    Exitfall{"abbrechen_mit_datei", true, Antwort::Abbrechen, false},
                    Exitfall{"ja_speichern_misslingt", false, Antwort::Ja, false}),
    [](const auto& info) { return std::string(info.param.fall); });

TEST_F(Start, SchliessfeldUndMenueBefehlGehenUeberDieFrage) {
    fenster->form_load();
    exit_texte();
    fenster->zustand.projekt_geaendert = true;

    // The close box with Cancel keeps the window open.
    dienste.dialog.antworte_meldung(Antwort::Abbrechen);
    EXPECT_FALSE(fenster->benutzer_schliessen());
    EXPECT_TRUE(fenster->sichtbar());

    dienste.dialog.antworte_meldung(Antwort::Nein);
    // The File menu's exit goes through the same question, and No closes. Two dialogs in all, and
    // one sound stop.
    fenster->mnu_datei_beenden.klick();
    EXPECT_FALSE(fenster->sichtbar());
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.klang.stopps, 1);
}

}  // namespace
