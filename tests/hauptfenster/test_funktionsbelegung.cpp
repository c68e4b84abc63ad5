// The printed function assignment as items: which sections the channel options leave in,
// the rows of each, the columns and styles, and the print dialog's Cancel.

#include "editoren/funktionen.h"
#include "hauptfenster/funktionsbelegung.h"
#include "hilfen/gestartet.h"

#include <QLocale>

using formular::Druckposten;
using Stil = formular::Druckposten::Stil;
namespace spalte = hauptfenster::druckspalte;

namespace {

class Funktionsbelegung : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        // Each text number the printout uses is replaced by the marker "<n>", so expected strings
        // show which text was picked; e.g. text 95 followed by channel 3 prints as "<95>3".
        for (int n : {21, 38, 95, 214, 223, 225, 343, 344, 345, 346, 352, 359, 444, 606, 607})
            h.sprachtexte[size_t(n)] = QString("<%1>").arg(n);
        // An empty project note leaves out the notes section, so the default headings end with
        // "<223>".
        h.txt_projektnotiz.set_text(QString());
    }
    // A fixed date keeps the date item in the header predictable.
    std::vector<Druckposten> posten() { return hauptfenster::funktionsbelegung_posten(h, QDate(2026, 3, 4)); }

    // The headings in order.
    static QStringList ueberschriften(const std::vector<Druckposten>& p) {
        QStringList u;
        for (const auto& e : p)
            if (e.stil == Stil::Ueberschrift) u << e.text;
        return u;
    }
    // The lines below a heading up to the next one, each as its items "x:text" joined by
    // " | "; a blank line inside is "".
    static QStringList abschnitt(const std::vector<Druckposten>& p, const QString& ueberschrift) {
        // Rows are read from each item's zeile field, not from its position in the list. Several
        // items on one row become one string.
        QStringList zeilen;
        int kopf = -1, letzte = -1;
        for (const auto& e : p) {
            if (e.stil == Stil::Ueberschrift) {
                // Stops at the first heading after the wanted one; headings before it are skipped.
                if (kopf >= 0) break;
                // Starting letzte at the heading's own row means the row right after the heading
                // adds no blank line.
                if (e.text == ueberschrift) kopf = letzte = e.zeile;
                continue;
            }
            if (kopf < 0) continue;
            // Fills skipped rows with empty strings, e.g. heading at row 4, items at rows 5 and 7
            // give "15:…", "", "15:…".
            for (; letzte + 1 < e.zeile; ++letzte) zeilen << QString();
            const QString teil = QString::number(e.x_mm) + ":" + e.text;
            // A second item on the same row, such as the 80 mm column, is appended to the previous
            // entry with " | ".
            if (letzte == e.zeile)
                zeilen.back() += " | " + teil;
            else
                zeilen << teil;
            letzte = e.zeile;
        }
        return zeilen;
    }
    // The function text currently shown by picker number picker, compared against the printed 80
    // mm column.
    QString f(int picker) const { return h.konfig.uctr_funktion[picker].funktion(); }
};

TEST_F(Funktionsbelegung, KopfUndStandardabschnitte) {
    h.zustand.projektdatei = "/daten/lkw.plk";
    const auto p = posten();
    ASSERT_GE(p.size(), 3u);
    // The date is expected in the system locale's short format, as the second header item on row
    // 0.
    const QString datum = QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat);
    EXPECT_EQ(p[0].zeile, 0);
    EXPECT_EQ(p[0].x_mm, spalte::text);
    EXPECT_EQ(p[0].text, h.tonarix_version);
    EXPECT_EQ(p[1].zeile, 0);
    EXPECT_EQ(p[1].x_mm, spalte::datum);
    EXPECT_EQ(p[1].text, datum);
    // Row 1 stays empty; row 2 holds text 444 and the project path with native separators.
    EXPECT_EQ(p[2].zeile, 2);
    EXPECT_EQ(p[2].text, "<444> " + QDir::toNativeSeparators("/daten/lkw.plk"));
    for (int i : {0, 1, 2}) EXPECT_EQ(p[size_t(i)].stil, Stil::Fett);
    // A blank line before every heading.
    EXPECT_EQ(p[3].zeile, 4);
    EXPECT_EQ(p[3].stil, Stil::Ueberschrift);

    // With default options, channels 3 to 8 and the outputs section are printed, in that order.
    EXPECT_EQ(ueberschriften(p), QStringList({"<95>3", "<95>4", "<95>5", "<95>6", "<95>7", "<95>8", "<223>"}));
    const QStringList kanal3 = abschnitt(p, "<95>3");
    ASSERT_EQ(kanal3.size(), 12);
    // Channel c's pickers start at 12c + 60, so channel 3 reads pickers 96 to 107. Row 5 is picker
    // 101 and row 11 is picker 107.
    EXPECT_EQ(kanal3[0], "15:<343> A <352>: | 80:" + f(96));
    EXPECT_EQ(kanal3[5], "15:<344> B <346>: | 80:" + f(101));
    EXPECT_EQ(kanal3[11], "15:<345> D <346>: | 80:" + f(107));
    const QStringList ausgaenge = abschnitt(p, "<223>");
    ASSERT_EQ(ausgaenge.size(), 16);
    // The sixteen output rows pair each output label's caption at 15 mm with its combo's text at
    // 80 mm.
    EXPECT_EQ(ausgaenge[15], "15:" + h.konfig.lab_ausgang[15].caption() + " | 80:" + h.konfig.cmb_ausgang[15].text());
}

// Prop #7 and #8 without a bus receiver, row by row: the channel page offers them and the
// controller reads them.
TEST_F(Funktionsbelegung, Kanal7Und8ZeilenweiseOhneBusempfaenger) {
    const char* const buchstaben[] = {"A", "B", "C", "D"};
    for (int c : {7, 8}) {
        // Every picker of the channel gets a distinct function "F0" to "F11", so each row shows
        // which picker it read. For channel 7 these are pickers 144 to 155.
        for (int p = 0; p < 12; ++p) h.konfig.uctr_funktion[12 * c + 60 + p].set_funktion("F" + QString::number(p));
        const QStringList zeilen = abschnitt(posten(), "<95>" + QString::number(c));
        ASSERT_EQ(zeilen.size(), 12) << c;
        // Row p uses text 343 + p/4 and letter p%4, and text 352 in its first four rows and 346
        // after them. For example, p = 5 gives "<344> B <346>".
        for (int p = 0; p < 12; ++p)
            EXPECT_EQ(zeilen[p], QString("15:<%1> %2 <%3>: | 80:F%4")
                                     .arg(343 + p / 4)
                                     .arg(buchstaben[p % 4])
                                     .arg(p < 4 ? 352 : 346)
                                     .arg(p))
                << c;
    }
}

TEST_F(Funktionsbelegung, KanaloptionenBestimmenDieAbschnitte) {
    struct Fall {
        const char* was;
        std::vector<formular::Kontrollkasten*> an;
        QStringList ueberschriften;
    };
    auto& k = h.konfig;
    // The expected headings of the two switch sections and of the third section that can take
    // channel 5.
    const QString n1 = "<225> <38> 1 (<214>#5)", n2 = "<225> <38> 2 (<214>#6)", tr = "<359> (<214>#5)";
    QStringList bus_kanaele;
    // With the bus receiver, channels 3 to 16 print except channel 5, which switch 1 takes in that
    // case.
    for (int c = 3; c <= 16; ++c)
        if (c != 5) bus_kanaele << "<95>" + QString::number(c);
    // The default channel headings 3 to 8 without channel c.
    auto ohne = [](int c) {
        QStringList l;
        for (int n = 3; n <= 8; ++n)
            if (n != c) l << "<95>" + QString::number(n);
        return l;
    };
    const QStringList ohne_5_6{"<95>3", "<95>4", "<95>7", "<95>8"};
    const Fall faelle[] = {
        {"Nautic 1 takes channel 5", {&k.chk_cv005[4]}, ohne(5) + QStringList{n1, "<223>"}},
        {"TRUPO takes channel 5", {&k.chk_cv005[1]}, ohne(5) + QStringList{tr, "<223>"}},
        {"Nautic 2 takes channel 6", {&k.chk_cv008[3]}, ohne(6) + QStringList{n2, "<223>"}},
        {"both switches", {&k.chk_cv005[4], &k.chk_cv008[3]}, ohne_5_6 + QStringList{n1, n2, "<223>"}},
        {"control pad 1 takes channel 5", {&k.chk_cv476[6]}, ohne(5) + QStringList{"<223>"}},
        {"control pad 2 takes channel 6", {&k.chk_cv476[7]}, ohne(6) + QStringList{"<223>"}},
        {"the Bluetooth controller takes channel 8", {&k.chk_cv477[3]}, ohne(8) + QStringList{"<223>"}},
        {"bus receiver: 16 channels, Nautic 1 after them",
         {&k.chk_cv476[1], &k.chk_cv005[4]},
         bus_kanaele + QStringList{n1, "<223>"}},
    };
    for (const Fall& fall : faelle) {
        // Every option box used by any case is cleared first, so each case sees only its own boxes
        // ticked.
        for (auto* kasten : {&k.chk_cv005[4], &k.chk_cv005[1], &k.chk_cv008[3], &k.chk_cv476[0], &k.chk_cv476[1],
                             &k.chk_cv476[2], &k.chk_cv476[6], &k.chk_cv476[7], &k.chk_cv477[3]})
            kasten->set_wert(0);
        for (auto* kasten : fall.an) kasten->set_wert(1);
        EXPECT_EQ(ueberschriften(posten()), fall.ueberschriften) << fall.was;
    }
    // A channel list holding a channel leaves it out too.
    for (auto* kasten : {&k.chk_cv476[1], &k.chk_cv005[4]}) kasten->set_wert(0);
    // Choosing 7 in a direct-servo channel list also removes channel 7's section.
    k.cmb_servo_direkt[2].benutzer_waehlt(7);
    EXPECT_EQ(ueberschriften(posten()), ohne(7) + QStringList{"<223>"});
}

// Every picker holds a function of its own, so each printed row shows which picker it read.
TEST_F(Funktionsbelegung, JedeZeileZeigtDenPickerIhrerStelle) {
    auto& k = h.konfig;
    // Markers for all text numbers up to 750 give every named function a distinct name.
    for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = QString("<%1>").arg(n);
    std::vector<int> benannt;  // the numbers with a name of their own
    // Only function numbers with a name of their own are used, so no two pickers within 146 of
    // each other share a shown text.
    for (int nr = 1; nr <= 154; ++nr)
        if (!editoren::funktionen::funktion_2_cmb(h, nr).isEmpty()) benannt.push_back(nr);
    ASSERT_EQ(benannt.size(), 146u);
    // Picker i gets the (i mod 146)-th named number; the asserts below check that sample
    // neighbours really differ.
    for (const auto& [i, w] : k.uctr_funktion) w->set_funktion_nr(benannt[size_t(i) % benannt.size()]);
    editoren::funktionen::funktionsnamen_aktualisieren(h);
    ASSERT_NE(f(96), f(84));
    ASSERT_NE(f(54), f(55));

    auto reihe = [](int von, int bis) {
        std::vector<int> r;
        for (int i = von; i <= bis; ++i) r.push_back(i);
        return r;
    };
    struct Abschnitt {
        QString ueberschrift;
        std::vector<int> picker;
    };
    struct Fall {
        const char* was;
        std::vector<formular::Kontrollkasten*> an;
        std::vector<Abschnitt> abschnitte;
    };
    // A bus receiver prints every channel 3..16: twelve pickers each from 12c + 60.
    std::vector<Abschnitt> kanaele;
    for (int c = 3; c <= 16; ++c) kanaele.push_back({"<95>" + QString::number(c), reihe(12 * c + 60, 12 * c + 71)});
    std::vector<Abschnitt> mit_nautic = {{"<225> <38> 1 (<214>#5)", reihe(6, 29)},
                                         {"<225> <38> 2 (<214>#6)", reihe(30, 53)}};
    // Multi-function m reads pickers 264 + 3(m − 1) to 266 + 3(m − 1), e.g. m = 2 reads 267 to
    // 269. Since every picker has a function, all four sections are printed.
    for (int m = 1; m <= 4; ++m)
        mit_nautic.push_back({"<606> " + QString::number(m), reihe(264 + 3 * (m - 1), 266 + 3 * (m - 1))});
    const Fall faelle[] = {
        {"bus receiver", {&k.chk_cv476[1]}, kanaele},
        {"both nautic switches, 24 rows each", {&k.chk_cv005[4], &k.chk_cv008[3]}, mit_nautic},
        {"TRUPO", {&k.chk_cv005[1]}, {{"<359> (<214>#5)", reihe(54, 83)}}},
    };
    // List index 4 for both switch types gives their sections 24 rows, pickers 6 to 29 and 30 to
    // 53.
    k.cmb_nautic_typ->set_list_index(4);
    k.cmb_nautic2_typ->set_list_index(4);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        for (auto* kasten : {&k.chk_cv005[4], &k.chk_cv005[1], &k.chk_cv008[3], &k.chk_cv476[0], &k.chk_cv476[1],
                             &k.chk_cv476[2]})
            kasten->set_wert(0);
        for (auto* kasten : fall.an) kasten->set_wert(1);
        const auto p = posten();
        for (const Abschnitt& a : fall.abschnitte) {
            QStringList gedruckt, erwartet;
            for (const QString& zeile : abschnitt(p, a.ueberschrift))
                if (!zeile.isEmpty()) gedruckt << zeile.mid(zeile.indexOf("80:") + 3);
            for (int picker : a.picker) erwartet << f(picker);
            EXPECT_EQ(gedruckt, erwartet) << a.ueberschrift.toStdString();
        }
    }
}

TEST_F(Funktionsbelegung, NauticZeilenDesTypsMitMemory) {
    auto& k = h.konfig;
    k.chk_cv005[4].set_wert(1);
    // Row i of this section shows Label4[i] and picker 6 + i, so row 3 is picker 9.
    k.cmb_nautic_typ->set_list_index(5);  // a type with twelve rows
    k.uctr_funktion[6 + 3].set_funktion_nr(5);
    k.chk_nautic_memory[3].set_wert(1);
    const QStringList zeilen = abschnitt(posten(), "<225> <38> 1 (<214>#5)");
    ASSERT_EQ(zeilen.size(), 12);
    EXPECT_EQ(zeilen[0], "15:" + h.Label4[0].caption() + " | 80:" + f(6));
    // Ticking memory for row 3 adds an item at 50 mm between the label and the function.
    EXPECT_EQ(zeilen[3], "15:" + h.Label4[3].caption() + " | 50:<346> | 80:" + f(9));
    EXPECT_EQ(zeilen[11], "15:" + h.Label4[11].caption() + " | 80:" + f(17));
}

TEST_F(Funktionsbelegung, TrupoDreissigZeilenMitLueckeVorZeile15) {
    h.konfig.chk_cv005[1].set_wert(1);
    const QStringList zeilen = abschnitt(posten(), "<359> (<214>#5)");
    // 30 pickers, 54 to 83, plus one blank row inserted before the fifteenth-index label. From
    // there, row r shows label r − 1 and picker 53 + r.
    ASSERT_EQ(zeilen.size(), 31);
    EXPECT_EQ(zeilen[0], "15:" + h.konfig.lab_trupo[0].caption() + " | 80:" + f(54));
    EXPECT_EQ(zeilen[14], "15:" + h.konfig.lab_trupo[14].caption() + " | 80:" + f(68));
    EXPECT_EQ(zeilen[15], "");
    EXPECT_EQ(zeilen[16], "15:" + h.konfig.lab_trupo[15].caption() + " | 80:" + f(69));
    EXPECT_EQ(zeilen[30], "15:" + h.konfig.lab_trupo[29].caption() + " | 80:" + f(83));
}

TEST_F(Funktionsbelegung, MultifunktionNurInBenutzung) {
    auto& k = h.konfig;
    // A channel's picker is no multi-function's.
    k.uctr_funktion[12 * 11 + 60].set_funktion_nr(5);
    EXPECT_FALSE(ueberschriften(posten()).join(",").contains("<606>"));
    // One used picker is enough to print the whole section for multi-function 2 with all three of
    // its rows.
    k.uctr_funktion[264 + 3 + 1].set_funktion_nr(5);  // only the second picker of multi-function 2
    const auto p = posten();
    EXPECT_EQ(ueberschriften(p),
              QStringList({"<95>3", "<95>4", "<95>5", "<95>6", "<95>7", "<95>8", "<606> 2", "<223>"}));
    const QStringList zeilen = abschnitt(p, "<606> 2");
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[0], "15:<607> 1: | 80:" + f(267));
    EXPECT_EQ(zeilen[1], "15:<607> 2: | 80:" + f(268));
    EXPECT_EQ(zeilen[2], "15:<607> 3: | 80:" + f(269));
}

TEST_F(Funktionsbelegung, NotizZeilen) {
    // The note is split at CRLF; each line prints at 15 mm under heading "<21>", which comes last.
    h.txt_projektnotiz.set_text("eins\r\nzwei \u00fc\r\ndrei");
    auto p = posten();
    EXPECT_EQ(ueberschriften(p).back(), "<21>");
    EXPECT_EQ(abschnitt(p, "<21>"), QStringList({"15:eins", "15:zwei \u00fc", "15:drei"}));
    h.txt_projektnotiz.set_text(QString());
    EXPECT_EQ(ueberschriften(posten()).back(), "<223>");
}

TEST_F(Funktionsbelegung, DruckenUndAbbrechen) {
    // A cancelled print dialog counts as one dialog and sends nothing to the printer.
    dienste.drucker.abbrechen = true;
    h.mnu_datei_print_funktionsbelegung.klick();
    EXPECT_EQ(dienste.drucker.dialoge, 1);
    EXPECT_TRUE(dienste.drucker.gedruckt.empty());
    dienste.drucker.abbrechen = false;
    h.werkzeugleiste_klick(6);  // the toolbar's Print runs the same command
    ASSERT_EQ(dienste.drucker.gedruckt.size(), 1u);
    // The printed job holds the same seven default headings as posten().
    EXPECT_EQ(ueberschriften(dienste.drucker.gedruckt[0].posten).size(), 7);
}

}  // namespace
