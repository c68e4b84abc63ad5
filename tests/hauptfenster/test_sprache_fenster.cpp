// The shipped languages on the running windows: English shows no German left from the
// layout, and a change of language leaves every text as a fresh start in that language.

#include "datenkabel/brenvik.h"
#include "datenkabel/diagnose.h"
#include "datenkabel/fernfunktionen.h"
#include "editoren/funktionsauswahl.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "hilfen/beschriftungen.h"
#include "hilfen/fakes.h"
#include "sound/soundauswahl.h"
#include "sound/soundsimulation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using hauptfenster::Hauptfenster;

// A program folder with the shipped language files, started in one language.
class Sprachen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        for (const char* name : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name, ordner.filePath(name)));
        formular::dienste().programmordner = ordner.path() + "/";
    }
    std::unique_ptr<Hauptfenster> starten(const QString& sprache) {
        QFile ini(ordner.filePath("soundmodul.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[SETTINGS]\r\nLANGUAGE=" + sprache.toUtf8() + "\r\n");
        ini.close();
        auto h = std::make_unique<Hauptfenster>();
        h->form_load();
        EXPECT_EQ(h->sprache, sprache);
        return h;
    }
    // The main window and the dialog it keeps loaded. A picture is drawn anew when its page
    // is shown; the gear diagram of a fresh start still shows the gears before the project.
    static std::map<QString, QString> fenster_texte(const Hauptfenster& h, bool bilder = true) {
        auto nehmen = [bilder](const formular::Steuerelement& e) { return bilder || e.art() != formular::Art::Bild; };
        auto t = testhilfen::beschriftungen(h, nehmen);
        if (h.frm_funktionsauswahl) t.merge(testhilfen::beschriftungen(*h.frm_funktionsauswahl, nehmen));
        return t;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
};

// Opens every other window as its command does (or builds it and loads its texts where
// the command needs a device) and collects its texts while it is there.
std::map<QString, QString> dialog_texte(Hauptfenster& h, testhilfen::DiensteFuerTest& dienste) {
    std::map<QString, QString> alle;
    auto nehmen = [&](formular::Formular& f) { alle.merge(testhilfen::beschriftungen(f)); };
    auto modal = [&](const std::function<void()>& oeffnen) {
        dienste.dialog.erwarte_modal([&](formular::Formular& f) {
            nehmen(f);
            f.set_sichtbar(false);
        });
        oeffnen();
    };
    modal([&] { hauptfenster::hilfe::info_zeigen(h); });
    modal([&] { datenkabel::diagnose_karte_oeffnen(h); });
    {
        datenkabel::Fernfunktionen f(h);
        datenkabel::fernfunktionen_einlesen(f);
        nehmen(f);
    }
    {
        datenkabel::Brenvik b(h);
        datenkabel::brenvik_laden(b);
        nehmen(b);
    }
    {
        sound::Soundsimulation s(h, nullptr);
        nehmen(s);
    }
    {
        bool vorschau = false;
        sound::Soundauswahl s([&h](int n) { return h.text(n); }, vorschau);
        nehmen(s);
    }
    return alle;
}

TEST_F(Sprachen, EnglischZeigtKeinDeutschAusDemLayout) {
    auto h = starten("English");
    const auto nur_deutsch = testhilfen::nur_deutsche_woerter();
    ASSERT_TRUE(nur_deutsch.count("lautstärke"));
    auto texte = fenster_texte(*h);
    texte.merge(dialog_texte(*h, dienste));
    // What stays as it is: frames the pages never show, the popup menus' own captions
    // (only their items show), the partner firm's test window with its own fixed texts,
    // the maker's address, and product names in the fixed lists.
    const QStringList nie_gezeigt{"fra_config(15)", "fra_config(19)", "fra_config(39)", "fra_config(40)"};
    std::set<QString> auf_nie_gezeigtem;
    for (const formular::Steuerelement* e : h->elemente())
        for (const formular::Steuerelement* r = e->eltern(); r; r = r->eltern())
            if (nie_gezeigt.contains(r->voller_name())) auf_nie_gezeigtem.insert("frm_main." + e->voller_name());
    const QStringList bleibt{"frm_main.mnu_a_seq", "frm_main.mnu_f_seq", "frm_main.mnu_s_seq", "frm_rs232_brenvik.",
                             "frm_info.lab_name", "frm_main.cmb_nautic_typ.item", "frm_main.cmb_nautic2_typ.item",
                             "frm_main.cmb_pad_typ("};
    for (const auto& [wo, text] : texte) {
        const QString element = wo.section(QLatin1Char('.'), 0, 1);
        if (auf_nie_gezeigtem.count(element) ||
            std::any_of(bleibt.begin(), bleibt.end(), [&](const QString& b) { return wo.startsWith(b); }))
            continue;
        const QStringList funde = testhilfen::deutsch_in(text, nur_deutsch);
        EXPECT_TRUE(funde.isEmpty()) << wo.toStdString() << " \"" << text.toStdString() << "\": "
                                     << funde.join(", ").toStdString();
    }
}

// Started in one language, changed to the other and back or only once: every text reads
// as at a fresh start in the language chosen last, also on the pages not shown.
TEST_F(Sprachen, WechselGleichtEinemFrischenStart) {
    struct Fall {
        const char* start;
        std::vector<int> menue;  // items of the language menu clicked in turn
        const char* ziel;
    };
    for (const Fall& fall : {Fall{"English", {0}, "Deutsch"}, Fall{"Deutsch", {1}, "English"},
                             Fall{"English", {0, 1}, "English"}}) {
        const auto frisch = fenster_texte(*starten(fall.ziel), false);
        auto h = starten(fall.start);
        for (int nr : fall.menue) h->mnu_sprache_nr[nr].benutzer_klick();
        ASSERT_EQ(h->sprache, fall.ziel);
        EXPECT_EQ(dienste.dialog.sprache, fall.ziel) << "the dialogs' own words follow";
        const auto gewechselt = fenster_texte(*h, false);
        for (const auto& [wo, text] : frisch) {
            auto it = gewechselt.find(wo);
            EXPECT_EQ((it == gewechselt.end() ? QString() : it->second).toStdString(), text.toStdString())
                << fall.start << " -> " << fall.ziel << ": " << wo.toStdString();
        }
        for (const auto& [wo, text] : gewechselt)
            EXPECT_TRUE(frisch.count(wo)) << fall.start << " -> " << fall.ziel << ": " << wo.toStdString()
                                          << " \"" << text.toStdString() << "\" not there at a fresh start";
    }
}

// The sound pages name the project folder they show beside it, in bold.
TEST_F(Sprachen, ProjektordnerHatSeineBeschriftung) {
    auto h = starten("English");
    auto* titel = dynamic_cast<formular::Bezeichnung*>(h->finden("lab_projektordner"));
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->caption(), "Project folder:");
    EXPECT_TRUE(titel->schrift().fett);
    EXPECT_EQ(titel->eltern(), &h->pic_sounds);
    EXPECT_EQ(titel->oben(), h->lab_projekt.oben());
    EXPECT_LE(titel->geometrie().rechts(), h->lab_projekt.links());
    EXPECT_TRUE(titel->wirklich_sichtbar());
}

// No drive chosen: the label names no drive and follows the language at once.
TEST_F(Sprachen, SdLabelOhneLaufwerk) {
    auto h = starten("English");
    ASSERT_TRUE(h->sd_laufwerk.isEmpty());
    EXPECT_EQ(h->lab_sdcard.caption(), h->text(340));
    EXPECT_FALSE(h->text(340).isEmpty());
    h->mnu_sprache_nr[0].benutzer_klick();
    EXPECT_EQ(h->lab_sdcard.caption(), h->text(340));
    EXPECT_EQ(h->sprache, "Deutsch");
}

// The access key of a caption as the menus take it: the character after the first "&"
// that is not "&&"; 0 for none.
QChar zugriffstaste(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

// In every language shipped (and in the layout's own captions), no two entries of the menu
// bar, nor two items of one menu, share an access key: Alt+letter opens one menu, the
// letter chooses one item.
TEST_F(Sprachen, ZugriffstastenJedesMenuesEindeutig) {
    const QDir sprachen(QStringLiteral(TONARIX_QUELLEN "/sprachen"));
    QStringList namen{QString()};
    for (const QString& datei : sprachen.entryList({QStringLiteral("*.lang")}, QDir::Files)) {
        QFile::remove(ordner.filePath(datei));
        ASSERT_TRUE(QFile::copy(sprachen.filePath(datei), ordner.filePath(datei)));
        namen << QFileInfo(datei).completeBaseName();
    }
    ASSERT_GE(namen.size(), 3) << "German and English at least";
    for (const QString& sprache : namen) {
        SCOPED_TRACE(sprache.isEmpty() ? std::string("layout") : sprache.toStdString());
        std::unique_ptr<Hauptfenster> h;
        if (sprache.isEmpty()) {
            h = std::make_unique<Hauptfenster>();
        } else {
            h = starten(sprache);
        }
        // The menu bar is the items without a parent; each item's own items are a menu.
        std::map<const formular::Steuerelement*, std::vector<const formular::Menueeintrag*>> menues;
        for (const formular::Steuerelement* e : h->elemente()) {
            if (e->art() != formular::Art::Menueeintrag) continue;
            auto* m = static_cast<const formular::Menueeintrag*>(e);
            if (m->caption() != QLatin1String("-")) menues[e->eltern()].push_back(m);
        }
        int mit_taste = 0;
        for (const auto& [menue, eintraege] : menues) {
            std::map<QChar, const formular::Menueeintrag*> vergeben;
            for (const formular::Menueeintrag* m : eintraege) {
                const QChar t = zugriffstaste(m->caption());
                if (t.isNull()) continue;
                ++mit_taste;
                const auto [it, neu] = vergeben.emplace(t, m);
                EXPECT_TRUE(neu) << "Alt+" << QString(t).toStdString() << ": " << it->second->caption().toStdString()
                                 << " and " << m->caption().toStdString() << " in "
                                 << (menue ? menue->voller_name().toStdString() : std::string("the menu bar"));
            }
        }
        EXPECT_GE(mit_taste, 15) << "the captions carry their access keys";
    }
}

}  // namespace
