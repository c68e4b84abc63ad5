// A load gives the project its file holds, whatever project was open before: the rules that
// run while the settings are read (a box that blocks another, a channel list taking its
// channel) must not leave the previous project's mark on the file's values. And what a load
// gives comes back unchanged when it is saved and loaded again.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "projekt/cv_katalog.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/projektmodell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using hauptfenster::Hauptfenster;
using projekt::IniDatei;

namespace {

// Projects that set what a rule of another setting reacts to. Keys they lack read as they
// would from any file.
struct Vorgaenger {
    const char* name;
    QByteArray cv;
};
const Vorgaenger vorgaenger[] = {
    {"EasyBus on servo output 1", "CV476=32"},
    {"drive sound 2 starts with the throttle", "CV470=16|CV094=20"},
    {"one drive sound stops the other", "CV470=96"},
    {"differential with a fixed value", "CV478=128|CV702=10"},
    {"S-BUS, consumers on channels 9..16", "CV476=2|CV095=12|CV216=16|CV322=9"},
    {"volume on channel 5", "CV216=5"},
    {"drive sound 2 on channel 3", "CV095=3"},
    {"Bluetooth", "CV477=8"},
    {"servos 1 and 2 on direct control", "CV322=3|CV323=4"},
    {"hazard brake light with afterglow", "CV472=2|CV201=3|CV476=8"},
};

// The project files kept as samples: each shows a setting that a rule of another reacts to.
QStringList beispielprojekte() {
    const QDir d(QStringLiteral(TONARIX_TESTDATEN "/projekte"));
    QStringList r;
    for (const QString& n : d.entryList({"*.qtx-4-m"}, QDir::Files, QDir::Name)) r << d.filePath(n);
    return r;
}

// The keys of `ist` whose value differs from `soll`'s, with both values; every section.
QStringList unterschiede(const IniDatei& ist, const IniDatei& soll) {
    QStringList r;
    if (ist.abschnitte() != soll.abschnitte()) r << "sections: " + ist.abschnitte().join(",");
    for (const QString& a : soll.abschnitte()) {
        if (ist.schluessel(a) != soll.schluessel(a)) r << a + ": other keys";
        for (const QString& k : soll.schluessel(a))
            if (ist.wert(a, k) != soll.wert(a, k))
                r << a + "/" + k + " = " + ist.wert(a, k) + " instead of " + soll.wert(a, k);
    }
    return r;
}

class LadenNachAnderemProjekt : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_GE(beispielprojekte().size(), 8);
    }
    void TearDown() override { projekt::regional_setzen(std::nullopt); }

    std::unique_ptr<Hauptfenster> fenster() {
        auto h = std::make_unique<Hauptfenster>();
        h->form_load();
        return h;
    }
    // A copy in the test's folder, so that the file saved beside it names the same folder.
    QString kopie(const QString& pfad) {
        const QString ziel = ordner.filePath(QFileInfo(pfad).fileName());
        EXPECT_TRUE(testhilfen::schreiben(ziel, testhilfen::lesen(pfad)));
        return ziel;
    }
    QString cv_datei(const QByteArray& cv) {
        QByteArray zeilen = cv;
        zeilen.replace("|", "\r\n");
        const QString pfad = ordner.filePath("vorher.qtx-4-m");
        EXPECT_TRUE(testhilfen::schreiben(
            pfad, "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\n" + zeilen + "\r\n"));
        return pfad;
    }
    IniDatei gespeichert(Hauptfenster& h) { return projekt::projekt_dokument(h, ordner.path() + "/", false); }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    QTemporaryDir ordner;
};

TEST_F(LadenNachAnderemProjekt, GibtDasselbeProjektWieInEinemFrischenFenster) {
    for (const QString& beispiel : beispielprojekte()) {
        const QString pfad = kopie(beispiel);
        auto frisch = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*frisch, pfad));
        const IniDatei soll = gespeichert(*frisch);
        for (const Vorgaenger& v : vorgaenger) {
            SCOPED_TRACE(QFileInfo(beispiel).fileName().toStdString() + " after " + v.name);
            auto h = fenster();
            ASSERT_TRUE(projekt::projekt_laden(*h, cv_datei(v.cv)));
            ASSERT_TRUE(projekt::projekt_laden(*h, pfad));
            EXPECT_EQ(unterschiede(gespeichert(*h), soll).join("\n").toStdString(), "");
            EXPECT_FALSE(h->zustand.projekt_geaendert);
        }
    }
}

// A file holding two settings that exclude each other (no click leaves both): the one read
// later wins, whatever was open before.
TEST_F(LadenNachAnderemProjekt, VonZweiAusschliessendenGewinntDerSpaeterGelesene) {
    struct Fall {
        QByteArray cv;
        std::vector<std::pair<QString, QString>> erwartet;
    };
    const Fall faelle[] = {
        {"CV095=3|CV216=3", {{"CV095", "0"}, {"CV216", "3"}}},   // drive sound 2 and volume
        {"CV216=4|CV322=4", {{"CV216", "0"}, {"CV322", "4"}}},   // volume and servo 1
        {"CV005=22", {{"CV005", "20"}}},                         // TRUPO and Nautic 1
        {"CV476=3|CV477=8", {{"CV476", "0"}, {"CV477", "8"}}},   // two receivers and Bluetooth
        {"CV005=64|CV009=1", {{"CV005", "0"}, {"CV009", "1"}}},  // servo output 1 and its sequence
        {"CV470=48", {{"CV470", "32"}}},                         // both drive-sound options
    };
    std::vector<const Vorgaenger*> vorher{nullptr};  // first a fresh window
    for (const Vorgaenger& v : vorgaenger) vorher.push_back(&v);
    for (const Fall& f : faelle) {
        const QString pfad = ordner.filePath("beide.qtx-4-m");
        ASSERT_TRUE(testhilfen::schreiben(pfad, testhilfen::lesen(cv_datei(f.cv))));
        for (const Vorgaenger* v : vorher) {
            SCOPED_TRACE(f.cv.toStdString() + " after " + (v ? v->name : "nothing"));
            auto h = fenster();
            if (v) {
                ASSERT_TRUE(projekt::projekt_laden(*h, cv_datei(v->cv)));
            }
            ASSERT_TRUE(projekt::projekt_laden(*h, pfad));
            const IniDatei d = gespeichert(*h);
            for (const auto& [k, w] : f.erwartet) EXPECT_EQ(d.wert("CV", k), w) << k.toStdString();
        }
    }
}

// A complete project of values the controls can take, drawn at random: any bits, a list
// entry, a function, a slider position in range, one option of each group.
QByteArray zufallsprojekt(std::mt19937& zufall, Hauptfenster& h) {
    using projekt::Dateiform;
    auto z = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    QByteArray d = "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n[CV]\r\n";
    for (const projekt::CvEintrag& e : projekt::cv_katalog()) {
        QByteArray w;
        switch (e.form) {
            // Without diagnosis recording, whose first tick shows a box.
            case Dateiform::Bits: w = QByteArray::number(z(0, 255) & (e.cv == 7 ? 0xFE : 0xFF)); break;
            case Dateiform::Index:
            case Dateiform::IndexOder0: {
                // The channels 9..16 only with a bus receiver: not drawn.
                const auto* l = static_cast<formular::Liste*>(projekt::cv_halter(h, e.cv).front());
                w = QByteArray::number(z(0, std::min(l->anzahl(), 9) - 1));
                break;
            }
            case Dateiform::Funktion: w = QByteArray::number(z(0, 154)); break;
            case Dateiform::Regler: {
                const auto* s = static_cast<formular::Schieberegler*>(projekt::cv_halter(h, e.cv).front());
                // Positions within the narrow travel, which every servo has.
                w = QByteArray::number(s->maximum() > 1000 ? z(1000, 2000) : z(s->minimum(), s->maximum()));
                break;
            }
            case Dateiform::Zufall: w = QByteArray::number(z(0, 15)); break;
            case Dateiform::Optionsindex: w = QByteArray::number(z(0, 1)); break;
            case Dateiform::Maske: w = QByteArray::number(z(0, 32767)); break;
            case Dateiform::NauticCode:
            case Dateiform::Null: w = "0"; break;
            default: w = QByteArray::number(z(1, 60)); break;
        }
        if (e.cv == 473) w = QByteArray::number(1 << z(0, 3));
        if (e.cv == 474) w = QByteArray::number((1 << z(0, 3)) | (16 << z(0, 3)));
        if (e.cv == 478) w = QByteArray::number(1 << z(0, 7));
        if (e.cv == 96 || e.cv == 212 || e.cv == 213) w = "6,5";  // inside the reader's limits
        if (e.cv == 262) w = "40";                                 // the steering thresholds'
        if (e.cv == 263) w = "10";
        d += projekt::cv_schluessel(e.cv).toLatin1() + "=" + w + "\r\n";
    }
    return d;
}

// Complete projects of random settings (seeded), each loaded after another one: the same
// project as in a fresh window.
TEST_F(LadenNachAnderemProjekt, ZufaelligeProjekteNacheinander) {
    std::mt19937 zufall(20240611);
    constexpr int runden = 40;
    auto muster = fenster();
    for (int i = 0; i < runden; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i));
        const QString vorher = ordner.filePath("vorher.qtx-4-m"), pfad = ordner.filePath("projekt.qtx-4-m");
        ASSERT_TRUE(testhilfen::schreiben(vorher, zufallsprojekt(zufall, *muster)));
        ASSERT_TRUE(testhilfen::schreiben(pfad, zufallsprojekt(zufall, *muster)));
        auto frisch = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*frisch, pfad));
        auto h = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*h, vorher));
        ASSERT_TRUE(projekt::projekt_laden(*h, pfad));
        EXPECT_EQ(unterschiede(gespeichert(*h), gespeichert(*frisch)).join("\n").toStdString(), "");
    }
}

// Loaded, saved, loaded again (into the same window and into a fresh one) and saved: the
// same file, and the settings each sample is about are the file's.
TEST_F(LadenNachAnderemProjekt, GeladenGespeichertGeladenGibtDieselbeDatei) {
    for (const QString& beispiel : beispielprojekte()) {
        SCOPED_TRACE(QFileInfo(beispiel).fileName().toStdString());
        const IniDatei datei = IniDatei::aus_bytes(testhilfen::lesen(beispiel));
        auto h = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*h, kopie(beispiel)));
        const IniDatei erste = gespeichert(*h);
        for (const QString& k : datei.schluessel("CV"))
            EXPECT_EQ(erste.wert("CV", k), datei.wert("CV", k)) << k.toStdString();
        const QString zweiter_pfad = ordner.filePath("gespeichert.qtx-4-m");
        ASSERT_TRUE(erste.speichern(zweiter_pfad));
        ASSERT_TRUE(projekt::projekt_laden(*h, zweiter_pfad));
        EXPECT_EQ(unterschiede(gespeichert(*h), erste).join("\n").toStdString(), "");
        auto frisch = fenster();
        ASSERT_TRUE(projekt::projekt_laden(*frisch, zweiter_pfad));
        EXPECT_EQ(unterschiede(gespeichert(*frisch), erste).join("\n").toStdString(), "");
    }
}

}  // namespace
