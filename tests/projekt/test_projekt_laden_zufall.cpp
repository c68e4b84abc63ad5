// The project reader against damaged files: a complete project file is mutated at random
// (seeded, so a failure can be repeated) and loaded again and again into one window.
// Nothing may crash, and what the reader guarantees must hold after every load.
//
// TONARIX_ZUFALL_RUNDEN sets the number of files; the sanitizer build runs fewer.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/cv_katalog.h"
#include "projekt/projektmodell.h"
#include "projekt/projekt_laden.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <random>

using hauptfenster::Hauptfenster;

namespace {

// The sanitizer build is several times slower.
#if defined(__SANITIZE_ADDRESS__)
#define MIT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIT_ASAN 1
#endif
#endif
#ifdef MIT_ASAN
constexpr int standard_runden = 600;
#else
constexpr int standard_runden = 2000;
#endif

// Reads the round count from TONARIX_ZUFALL_RUNDEN and falls back to the build's default when the
// variable is unset, not a number, or not positive; "0" or "abc" both give 2000, or 600 under the
// sanitizer.
int runden() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TONARIX_ZUFALL_RUNDEN", &ok);
    return ok && n > 0 ? n : standard_runden;
}

// Answers every box with OK: a damaged VERSION gets its refusal box.
class StillerDialog : public formular::Dialogdienst {
public:
    // Counts every box and answers OK, so the test can check afterwards that at least one box was
    // shown.
    formular::Antwort meldung(const QString&, const QString&, formular::Symbol, formular::Knoepfe) override {
        ++meldungen;
        return formular::Antwort::Ok;
    }
    // The file choosers answer with an empty path and the input box with no value, so no load can
    // wait on a user.
    QString datei_oeffnen(const formular::Dateiauswahl&) override { return {}; }
    QString datei_speichern(const formular::Dateiauswahl&) override { return {}; }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void modal_zeigen(formular::Formular&) override {}
    void zeigen(formular::Formular&) override {}
    int meldungen = 0;
};

// Every section and key a project file holds, with plausible values.
QList<QByteArray> vollstaendiges_projekt(std::mt19937& zufall) {
    QList<QByteArray> z;
    // Every value comes from the shared generator, so adding or reordering a draw here changes
    // every later value and every mutation for the same seed.
    auto zahl = [&](int von, int bis) {
        return QByteArray::number(std::uniform_int_distribution<int>(von, bis)(zufall));
    };
    auto liste = [&](int n, int von, int bis) {
        QByteArray l;
        for (int i = 0; i < n; ++i) l += zahl(von, bis) + ";";
        return l;
    };
    z << "[SOUNDMODUL]" << "VERSION=QTX-4-M Tonarix V1.00a";
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        // Slot numbers are padded to three digits, so slot 7 gives "[SOUND007]".
        z << "[SOUND" + QByteArray::number(s).rightJustified(3, '0') + "]";
        z << "BESCHREIBUNG=Slot " + QByteArray::number(s) << "FILENAME=s" + zahl(1, 9) + ".wav"
          << "AUSGANG=" + zahl(-32768, 32767) << "SEQUENZ=" + zahl(0, 3840) << "MODE=" + zahl(0, 3)
          << "VOLUME=" + zahl(10, 300);
    }
    z << "[CV]";
    // One key per catalog entry, with values from -1 to 260, which reaches just past the range of
    // a byte.
    for (const auto& e : projekt::cv_katalog()) z << projekt::cv_schluessel(e.cv).toLatin1() + "=" + zahl(-1, 260);
    for (int n = 1; n <= 8; ++n) {
        // Sequence numbers are padded to two digits, so sequence 3 gives "[A_SEQ 03]".
        z << "[A_SEQ " + QByteArray::number(n).rightJustified(2, '0') + "]";
        z << "STEPS=" + zahl(1, 36) << "LOOP_START=" + zahl(1, 36) << "LOOP_STOP=" + zahl(1, 36)
          << "SOFORTSTOP=" + zahl(0, 1) << "AUSGANG=" + liste(16, 0, 1) << "DAUER=" + liste(36, 1, 40);
        // Each of the 36 steps gets a line of 16 values, each followed by ';'.
        for (int k = 1; k <= 36; ++k)
            z << "S" + QByteArray::number(k).rightJustified(2, '0') + "_A=" + liste(16, 0, 255);
    }
    for (int n = 1; n <= 8; ++n) {
        z << "[F_SEQ " + QByteArray::number(n).rightJustified(2, '0') + "]";
        z << "STEPS=" + zahl(1, 36) << "LOOP_START=" + zahl(1, 36) << "LOOP_STOP=" + zahl(1, 36)
          << "OPTION=" + zahl(0, 2);
        for (int k = 1; k <= 36; ++k)
            z << "S" + QByteArray::number(k).rightJustified(2, '0') + "=" + zahl(0, 154) + ";" +
                     zahl(0, 1) + ";" + zahl(1, 40) + ";";
    }
    for (const char* a : {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1", "S_SEQ_SPEED_2"}) {
        z << QByteArray("[") + a + "]";
        for (int k = 1; k <= 10; ++k) z << "S" + QByteArray::number(k).rightJustified(2, '0') + "=1,2" + zahl(0, 9) + " ms";
    }
    z << "[Projekt-Notizen]" << "Notiz=eins\x19zwei";
    z << "[Ausgangs-Bemerkung]";
    for (int i = 0; i <= 17; ++i) z << "Ausgang " + QByteArray::number(i).rightJustified(2, '0') + "=A" + zahl(0, 99);
    return z;
}

// Mutation cases 0 to 2 of mutieren draw one entry from this table uniformly, and it replaces
// everything after a line's first '='.
const QByteArray boese_werte[] = {
    "",          "-1",        "-2",        "0",          "255",       "256",        "32767",
    "32768",     "-32768",    "-32769",    "1e308",      "-1e308",    "1e-320",     "nan",
    "inf",       "2.5",       "3.5",       "-0.5",       "1,5",       "0x10",       "&H10",
    ";;;;;;;;",  "1;;-1;999", "\"\"",      "\"x",        "   ",       "9999999999", "1e5",
    "\x19\x19",  "=",         "[",         "\xff\xfe\xfd", "-",       ".",          "1.2.3",
};

// The upper bound of sizeof minus 2 drops the string's terminating NUL. The NUL written at the
// start of the literal stays selectable, so NUL bytes can reach the file.
QByteArray zufaellige_bytes(std::mt19937& zufall, int n) {
    static const char alphabet[] = "\0\r\n[]=;\"., -+0123456789eExV\x19\xff";
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += alphabet[std::uniform_int_distribution<int>(0, int(sizeof alphabet) - 2)(zufall)];
    return b;
}

// The lines come by value, so each round mutates a fresh copy and the unchanged basis is shared by
// all rounds.
QByteArray mutieren(QList<QByteArray> zeilen, std::mt19937& zufall) {
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    // Applies 1 to 12 mutations and stops early once every line has been removed.
    const int schritte = wuerfel(1, 12);
    for (int s = 0; s < schritte && !zeilen.isEmpty(); ++s) {
        const int i = wuerfel(0, int(zeilen.size()) - 1);
        // Cases 0 to 2 share one kind of mutation, so a value is replaced in three of every ten
        // steps.
        switch (wuerfel(0, 9)) {
            case 0:
            case 1:
            case 2: {  // a nasty value
                QByteArray& z = zeilen[i];
                const int gleich = int(z.indexOf('='));
                const QByteArray w = boese_werte[wuerfel(0, int(std::size(boese_werte)) - 1)];
                // A line without '=', such as a section header, is left unchanged.
                if (gleich >= 0) z = z.left(gleich + 1) + w;
                break;
            }
            case 3: zeilen.removeAt(i); break;
            // A line is copied to a random position. The bound is the size before the insert, so
            // the copy can also be appended after the last line.
            case 4: zeilen.insert(wuerfel(0, int(zeilen.size())), zeilen[i]); break;
            // Inserts a line of random bytes. It may be empty, since zero bytes can be drawn.
            case 5: zeilen.insert(i, zufaellige_bytes(zufall, wuerfel(0, 40))); break;
            case 6: {  // bytes inside a line
                QByteArray& z = zeilen[i];
                z.insert(wuerfel(0, int(z.size())), zufaellige_bytes(zufall, wuerfel(1, 5)));
                break;
            }
            case 7: {  // a damaged section header
                QByteArray& z = zeilen[i];
                // A header is either lowercased or loses its last character; lines not starting
                // with '[' are left as they are.
                if (z.startsWith('[')) z = wuerfel(0, 1) ? z.toLower() : z.chopped(1);
                break;
            }
            case 8:  // a very long value
                // Appends between 200 and 70000 bytes to the line.
                zeilen[i] += QByteArray(wuerfel(200, 70000), 'z');
                break;
            case 9:
                // The file is cut off at this line in one of ten case-9 steps, one step in a
                // hundred overall. With i at 0 the list becomes empty and the loop ends.
                if (wuerfel(0, 9) == 0) zeilen.erase(zeilen.begin() + i, zeilen.end());  // cut off
                break;
        }
    }
    // Now and then a file whose version is refused.
    if (wuerfel(0, 19) == 0 && zeilen.size() > 1) zeilen[1] = "VERSION=" + zufaellige_bytes(zufall, 8);
    // One file in four uses bare LF line ends instead of CRLF.
    QByteArray ende = wuerfel(0, 3) == 0 ? QByteArray("\n") : QByteArray("\r\n");
    return zeilen.join(ende);
}

TEST(LadenZufall, BeschaedigteDateienStuerzenNichtAb) {
    testhilfen::DiensteFuerTest dienste;
    StillerDialog dialog;
    // Routes every box the loader shows to the counting dialog.
    formular::dienste().dialog = &dialog;
    QTemporaryDir programmordner, ordner;
    ASSERT_TRUE(programmordner.isValid() && ordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    // The window is set up once and then reused for every load, so state left over from one round
    // carries into the next.
    h.form_load();

    // The seed is fixed. The base file and all mutations are drawn from one generator in sequence,
    // so round r can only be repeated by running rounds 0 to r-1 first.
    const unsigned saat = 20261216;
    std::mt19937 zufall(saat);
    const QList<QByteArray> basis = vollstaendiges_projekt(zufall);
    const QString pfad = ordner.filePath("zufall.qtx-4-m");
    int geladen = 0;
    const int n = runden();
    for (int runde = 0; runde < n; ++runde) {
        SCOPED_TRACE("seed " + std::to_string(saat) + ", round " + std::to_string(runde));
        const QByteArray inhalt = mutieren(basis, zufall);
        {
            // The scope closes the file, so its bytes are written before the loader opens it.
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inhalt);
        }
        // In about one round in ten, the load starts with SD import marked active.
        const bool sd_import = std::uniform_int_distribution<int>(0, 9)(zufall) == 0;
        h.zustand.sd_import_aktiv = sd_import;
        const bool ok = projekt::projekt_laden(h, pfad);
        geladen += ok;

        // These flags must be cleared again whether the load succeeded or not.
        ASSERT_FALSE(h.zustand.sd_import_aktiv);
        ASSERT_FALSE(h.zustand.laden_aktiv);
        ASSERT_FALSE(h.zustand.datei_wird_gelesen);
        // A refused or failed load is checked only for the cleared flags above.
        if (!ok) continue;
        ASSERT_FALSE(h.zustand.projekt_geaendert);
        ASSERT_FALSE(h.bar_fortschritt[1].visible());
        ASSERT_EQ(h.zustand.projektdatei, pfad);
        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            // After a load no volume may be below 10. A load that started with SD import set must
            // leave every volume at 100.
            ASSERT_GE(h.soundtabelle[s].volume, 10) << "slot " << s;
            if (sd_import) {
                ASSERT_EQ(h.soundtabelle[s].volume, 100) << "slot " << s;
            }
        }
        for (int q = 1; q <= projekt::anzahl_sequenzen; ++q) {
            const std::uint8_t* a = h.sequenzen.a_seq(q);
            const std::uint8_t* f = h.sequenzen.f_seq(q);
            // Step counts and all 36 step durations of each sequence must be at least 1, whatever
            // the file held.
            ASSERT_GE(a[projekt::a_seq_feld::schritte], 1);
            ASSERT_GE(f[projekt::f_seq_feld::schritte], 1);
            for (int k = 1; k <= projekt::seq_schritte_max; ++k) {
                ASSERT_GE(a[projekt::a_seq_feld::dauer + k - 1], 1);
                ASSERT_GE(f[projekt::f_seq_feld::dauer(k)], 1);
            }
        }
    }
    // The mutations must leave most files loadable, or the reader's paths go untested.
    EXPECT_GT(geladen, n * 3 / 4);
    // The refusal box is expected only when the run is long enough: each round has one chance in
    // twenty to get a damaged VERSION line.
    if (n >= 200) {
        EXPECT_GT(dialog.meldungen, 0);
    }
}

}  // namespace
