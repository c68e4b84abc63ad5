// Writer and reader together: a project with a value other than the fresh window's in
// every section, saved, loaded into a fresh window and saved again, gives the same file.

#include "editoren/fahrsound.h"
#include "editoren/modul.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/cv_katalog.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/projektmodell.h"
#include "projekt/projekt_laden.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

using hauptfenster::Hauptfenster;
using namespace projekt;

namespace {

// A file value for every CV that the reader takes back unchanged: numbers in canonical
// form, values inside the reader's limits, distinct channels for the consumers that share
// them, a selection in every list.
QString cv_wert(Hauptfenster& h, const CvEintrag& e, int i) {
    switch (e.cv) {
        case 96: return "1,75";
        case 98: return "120";
        case 126: return "1234";
        case 212: return "6,5";
        case 213: return "7,5";
        case 262: return "35";
        case 263: return "12";
        case 473: return "4";                  // option 2
        case 474: return QString::number(4 | 32);  // options 2 and 5
        case 478: return "32";                 // option 5
        case 90: return "7";
        case 400: return "12";
        // S-BUS, so that the lists offer channels 9..16, and no Bluetooth to untick it.
        case 476: return "18";
        case 477: return "3";
        // One channel per consumer, so that no channel-sharing rule takes one away.
        case 95: return "12";
        case 216: return "2";
        case 322: return "11";
        case 323: return "4";
        case 682: return "7";
        case 683: return "13";
        case 691: return "3";
        case 695: return "8";
        case 690:
        case 694: return "0";
        default: break;
    }
    switch (e.form) {
        case Dateiform::Zahl:
        case Dateiform::Text:
        case Dateiform::Kurvenpunkt: return QString::number(5 + i % 90);
        case Dateiform::Bits: return QString::number((0x5A + 37 * i) & 0xFF);
        case Dateiform::Index:
        case Dateiform::IndexOder0: {
            const int n = static_cast<formular::Liste*>(cv_halter(h, e.cv).front())->anzahl();
            return QString::number(n > 1 ? 1 + i % (n - 1) : 0);
        }
        case Dateiform::Funktion: return QString::number(1 + i % 150);
        case Dateiform::Regler: {
            auto* s = static_cast<formular::Schieberegler*>(cv_halter(h, e.cv).front());
            const int spanne = s->maximum() - s->minimum() + 1;
            int w = s->minimum() + (37 * i) % spanne;
            if (w == s->wert()) w = w == s->maximum() ? s->minimum() : w + 1;
            return QString::number(w);
        }
        case Dateiform::Maske: return QString::number(1000 + 17 * i);
        case Dateiform::KastenZahl: return QString::number(3 + i % 7);
        case Dateiform::KastenText: return "12";
        case Dateiform::Zufall: return QString::number(1 + i % 15);
        case Dateiform::Optionsindex: return "0";
        case Dateiform::NauticCode:
        case Dateiform::Null: return "0";
    }
    return QString();
}

void projekt_fuellen(Hauptfenster& h, const QString& ordner, const QString& anderswo) {
    for (int s = 1; s <= anzahl_slots; ++s) {
        Soundslot& slot = h.soundtabelle[s];
        slot.beschreibung = "Slot " + QString::number(s) + " \u00e4\u00df";
        // Sounds in the project folder are stored by name, others with their path.
        if (s % 3 == 0)
            slot.filename = ordner + "s" + QString::number(s) + ".wav";
        else if (s % 3 == 1)
            slot.filename = anderswo + "s" + QString::number(s) + ".wav";
        // The check after loading keeps only sounds that exist.
        if (!slot.filename.isEmpty()) {
            EXPECT_TRUE(testhilfen::wav_anlegen(slot.filename));
        }
        slot.mode = std::int16_t(s % 4);
        slot.ausgang = std::int16_t(s % 2 ? -32768 + s : s * 5);
        slot.sequenz = std::int16_t((s % 16) << 8);
        slot.volume = std::int16_t(10 + s);
    }
    int i = 0;
    QString akku;
    for (const CvEintrag& e : cv_katalog()) {
        QString w = cv_wert(h, e, i++);
        if (w == cv_lesen(h, e.cv)) w = cv_wert(h, e, i);  // differ from the fresh window
        cv_setzen(h, e.cv, w);
        if (e.cv == 48) akku = w;
    }
    // Typing into the battery fields (CV212, 213) chose the manual battery type; the
    // type's preset then wrote its thresholds. Stored thresholds of their own must come
    // back over the preset, as must thresholds other than the gear counts' spreading.
    cv_setzen(h, 48, akku);
    h.zustand.laden_aktiv = true;
    cv_setzen(h, 212, "6,5");
    cv_setzen(h, 213, "7,7");
    h.zustand.laden_aktiv = false;
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        std::uint8_t* a = h.sequenzen.a_seq(n);
        for (int b = 0; b < a_seq_groesse; ++b) a[b] = std::uint8_t(1 + (n * 31 + b * 7) % 255);
        std::uint8_t* f = h.sequenzen.f_seq(n);
        for (int b = 0; b < f_seq_groesse; ++b) f[b] = std::uint8_t(1 + (n * 13 + b * 11) % 255);
        // Functions a step may hold: the loader makes any other none.
        for (int k = 1; k <= seq_schritte_max; ++k) f[f_seq_feld::funktion(k)] = std::uint8_t((n * 13 + k * 11) % 130);
        // Headers the controller takes: the loader brings any other into range.
        for (std::uint8_t* r : {a, f}) {
            r[0] = std::uint8_t(27 + n);
            r[1] = std::uint8_t(n);
            r[2] = std::uint8_t(18 + 2 * n);
        }
    }
    for (int k = 1; k <= 10; ++k)
        for (int q = 0; q < 2; ++q) {
            h.s_seq_pos[size_t(k)][size_t(q)] = "1," + QString::number(100 + 10 * k + q) + " ms";
            h.s_seq_speed[size_t(k)][size_t(q)] = "0," + QString::number(k + q) + " s";
        }
    h.txt_projektnotiz.set_text("Erste Zeile\r\nZweite Zeile\r\n\r\nNach der Leerzeile \u00fc");
    for (int j = 0; j <= 17; ++j) h.konfig.txt_a_name[j].set_text("Ausgang Nr. " + QString::number(j + 1));
}

class Rundreise : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(projektordner.isValid());
        ASSERT_TRUE(anderswo.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        regional_setzen(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { regional_setzen(std::nullopt); }
    std::unique_ptr<Hauptfenster> neues_fenster() {
        auto h = std::make_unique<Hauptfenster>();
        h->form_load();
        return h;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    QTemporaryDir projektordner;
    QTemporaryDir anderswo;
};

TEST_F(Rundreise, SpeichernLadenSpeichernGibtDieselbeDatei) {
    const QString ordner = projektordner.path() + "/";
    const QString pfad = ordner + "rundreise.qtx-4-m";

    // Both windows hold a project that records diagnosis data: each shows its
    // information box once.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    auto a = neues_fenster();
    const QByteArray leer = projekt_dokument(*a, ordner, false).als_bytes();
    projekt_fuellen(*a, ordner, anderswo.path() + "/");
    const IniDatei erste = projekt_dokument(*a, ordner, false);
    ASSERT_TRUE(erste.speichern(pfad));

    auto b = neues_fenster();
    ASSERT_TRUE(projekt::projekt_laden(*b, pfad));
    const QByteArray zweite = projekt_dokument(*b, ordner, false).als_bytes();

    EXPECT_EQ(zweite, erste.als_bytes());

    const auto vorgabe = editoren::modul::akkuvorgabe(erste.wert("CV", "CV048").toInt());
    ASSERT_FALSE(vorgabe.laden.isEmpty());
    EXPECT_NE(erste.wert("CV", "CV213"), vorgabe.laden);
    EXPECT_NE(erste.wert("CV", "CV212"), vorgabe.unterspannung);
    for (const auto& [liste, erste_schwelle, vorwaerts] : {std::tuple{"CV014", 16, true}, {"CV015", 20, false}}) {
        const auto verteilt = editoren::fahrsound::schwellen_verteilen(
            erste.wert("CV", liste).toInt() + 1, erste.wert("CV", "CV044").toInt(), vorwaerts);
        bool anders = false;
        for (int i = 0; i < 4; ++i)
            anders |= erste.wert("CV", cv_schluessel(erste_schwelle + i)).toInt() != verteilt[size_t(i)];
        EXPECT_TRUE(anders) << liste;
    }

    // The file is worth comparing: every section and nearly every CV differs from a fresh
    // window's (the fixed zeros, the one-entry pad lists and bit 3 of CV472 cannot).
    const IniDatei frisch = IniDatei::aus_bytes(leer);
    QStringList gleich;
    for (const CvEintrag& e : cv_katalog()) {
        const QString k = cv_schluessel(e.cv);
        if (frisch.wert("CV", k) == erste.wert("CV", k)) gleich << k;
    }
    EXPECT_EQ(gleich, (QStringList{"CV350", "CV354", "CV902", "CV959"}));
    for (const char* abschnitt : {"SOUND001", "SOUND163", "A_SEQ 08", "F_SEQ 08", "S_SEQ_POS_2",
                                  "S_SEQ_SPEED_1", "Projekt-Notizen", "Ausgangs-Bemerkung"}) {
        const QStringList schluessel = erste.schluessel(abschnitt);
        ASSERT_FALSE(schluessel.isEmpty()) << abschnitt;
        bool anders = false;
        for (const QString& k : schluessel) anders |= frisch.wert(abschnitt, k) != erste.wert(abschnitt, k);
        EXPECT_TRUE(anders) << abschnitt;
    }
    // The channels beyond 8 came back with the bus receiver.
    EXPECT_EQ(b->xts_prop.anzahl(), 14);
    EXPECT_EQ(b->konfig.cmb_fahrsound_2->list_index(), 12);
    EXPECT_EQ(b->konfig.cmb_servo_direkt[2].list_index(), 11);
    EXPECT_EQ(b->konfig.cmb_servo_direkt[5].list_index(), 13);
    EXPECT_EQ(b->txt_projektnotiz.text(), a->txt_projektnotiz.text());
    EXPECT_EQ(b->soundtabelle[3].filename, ordner + "s3.wav");
    EXPECT_EQ(b->soundtabelle[4].filename, anderswo.path() + "/s4.wav");
}

}  // namespace

namespace {

class SequenzRundreise : public Rundreise {
protected:
    std::unique_ptr<Hauptfenster> fenster_mit_sprache() {
        for (const char* n : {"Deutsch.lang", "English.lang"})
            QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + n, programmordner.path() + "/" + n);
        auto h = neues_fenster();
        h->sprache = "Deutsch";
        h->sprache_anwenden();
        return h;
    }
};

// Sequences edited in the editors go into their records when saved and come back byte
// for byte.
TEST_F(SequenzRundreise, BearbeiteteSequenzenKommenByteGleichZurueck) {
    const QString pfad = projektordner.path() + "/seq.qtx-4-m";
    auto a = fenster_mit_sprache();
    auto& s = a->sequenzelemente;
    a->xts_a_seq.benutzer_waehlt(2);
    a->konfig.txt_cv[350].set_text("4");
    s.chk_aseq_ausgang[6].benutzer_klick();
    s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 3, 2);
    s.cmb_seq.benutzer_waehlt(30);
    s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 4, 1);
    s.cmb_seq.benutzer_waehlt(100);
    s.chk_a_seq_sofortstopp.benutzer_klick();  // taken over by the save
    a->xts_f_seq.benutzer_waehlt(1);
    a->konfig.txt_cv[353].set_text("5");
    s.tab_f_seq.benutzer_maus_runter({1, 0, 0, 0}, 4, 2);
    ASSERT_TRUE(projekt_speichern(*a, pfad, false));
    EXPECT_EQ(a->sequenzen.a_seq(3)[a_seq_feld::sofortstopp], 1);
    EXPECT_EQ(a->sequenzen.a_seq(3)[a_seq_feld::schritte], 4);
    EXPECT_EQ(a->sequenzen.f_seq(2)[f_seq_feld::schritte], 5);

    auto b = fenster_mit_sprache();
    ASSERT_TRUE(projekt::projekt_laden(*b, pfad));
    EXPECT_EQ(b->sequenzen.a_seq_daten, a->sequenzen.a_seq_daten);
    EXPECT_EQ(b->sequenzen.f_seq_daten, a->sequenzen.f_seq_daten);
    EXPECT_EQ(b->sequenzen.a_seq(3)[a_seq_feld::pegel_index(7, 2)], 30);
    EXPECT_EQ(b->sequenzen.a_seq(3)[a_seq_feld::dauer + 2], 101);
    EXPECT_EQ(b->sequenzen.f_seq(2)[f_seq_feld::ein_aus(3)], 1);
}

// A saved project that no commit could have written (a sequence run once with an older
// loop end, an on/off byte of 2) is written as the editor shows it.
TEST_F(SequenzRundreise, SpeichernUebernimmtDieGezeigteFunktionssequenz) {
    const QString ordner = projektordner.path() + "/";
    const QString pfad = ordner + "alt.qtx-4-m";
    auto a = fenster_mit_sprache();
    std::uint8_t* f = a->sequenzen.f_seq(1);
    f[f_seq_feld::schritte] = 7;
    f[f_seq_feld::schleife_ende] = 3;
    f[f_seq_feld::ein_aus(1)] = 2;
    ASSERT_TRUE(projekt_dokument(*a, ordner, false).speichern(pfad));

    auto b = fenster_mit_sprache();
    ASSERT_TRUE(projekt::projekt_laden(*b, pfad));
    EXPECT_EQ(b->sequenzen.f_seq(1)[f_seq_feld::schleife_ende], 3) << "loading changes nothing";
    ASSERT_TRUE(projekt_speichern(*b, pfad, false));
    EXPECT_EQ(b->sequenzen.f_seq(1)[f_seq_feld::schleife_ende], 7);
    EXPECT_EQ(b->sequenzen.f_seq(1)[f_seq_feld::ein_aus(1)], 1);
    const IniDatei gespeichert = IniDatei::aus_bytes(testhilfen::lesen(pfad));
    EXPECT_EQ(gespeichert.wert("F_SEQ 01", "LOOP_STOP"), "7");
    EXPECT_EQ(gespeichert.wert("F_SEQ 01", "S01"), "0;1;1;");
}

}  // namespace

namespace {

// The note holds what a project file gives back: its reader keeps 65534 characters, a line
// break counting as one. A longer text typed or pasted is refused where it is entered, one
// at the limit comes back whole, and a file holding more (written by hand, or by an older
// program) is cut only with a word to the user and the project marked changed.
class Notiz : public Rundreise {
protected:
    // Lines of 99 characters, each with its line break: 100 characters each in the file.
    static QString zeilen(int anzahl) {
        QString t;
        for (int i = 0; i < anzahl; ++i) t += QString(99, QChar(u'a' + i % 26)) + "\r\n";
        return t;
    }
    QString pfad() const { return projektordner.path() + "/notiz.qtx-4-m"; }
};

TEST_F(Notiz, LaengererTextWirdAbgewiesenDieGrenzeKommtGanzZurueck) {
    auto a = neues_fenster();
    a->sprachtexte[640] = "At most %1 characters";
    auto& notiz = a->txt_projektnotiz;
    a->zustand.projekt_geaendert = false;

    // 70,000 characters pasted: refused whole, said so, nothing changed.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    notiz.benutzer_text(zeilen(700));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "At most 65534 characters");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Warnung);
    EXPECT_EQ(notiz.text(), "");
    EXPECT_FALSE(a->zustand.projekt_geaendert);

    // Exactly at the limit it is taken; one character more typed is not.
    const QString grenze = zeilen(655) + QString(34, u'z');
    ASSERT_EQ(projekt::notiz_laenge_in_datei(grenze), 65534);
    notiz.benutzer_text(grenze);
    EXPECT_EQ(notiz.text(), grenze);
    EXPECT_TRUE(a->zustand.projekt_geaendert);
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    notiz.benutzer_text(grenze + "!");
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(notiz.text(), grenze);

    // Saved and loaded, nothing is lost and nothing is said.
    ASSERT_TRUE(projekt_speichern(*a, pfad(), false));
    auto b = neues_fenster();
    ASSERT_TRUE(projekt::projekt_laden(*b, pfad()));
    EXPECT_EQ(b->txt_projektnotiz.text(), grenze);
    EXPECT_FALSE(b->zustand.projekt_geaendert);
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);

    // A note already over the limit (set by code) can always be shortened.
    notiz.set_text(zeilen(700));
    notiz.benutzer_text(zeilen(699));
    EXPECT_EQ(notiz.text(), zeilen(699));
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);
}

TEST_F(Notiz, LaengereNotizInDerDateiWirdSichtbarGekuerzt) {
    QByteArray wert;
    for (int i = 0; i < 700; ++i) wert += QByteArray(99, char('a' + i % 26)) + char(25);
    ASSERT_TRUE(testhilfen::schreiben(pfad(), "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n"
                                              "[Projekt-Notizen]\r\nNotiz=" + wert + "\r\n"));
    auto h = neues_fenster();
    h->sprachtexte[641] = "Only %1 characters were read";
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    ASSERT_TRUE(projekt::projekt_laden(*h, pfad()));

    EXPECT_EQ(h->txt_projektnotiz.text(), zeilen(655) + QString(34, QChar(u'a' + 655 % 26)));
    EXPECT_TRUE(h->zustand.projekt_geaendert);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text,
              QDir::toNativeSeparators(pfad()) + "\r\n\r\nOnly 65534 characters were read");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Warnung);
}

}  // namespace
