/*
 * Wires and serves the sound rows of the main window. Row i maps through zeilen_slot to an entry
 * of soundtabelle, and each click, key or focus change on a row control writes straight into that
 * slot. The handlers check zeilen_fuellen, so filling the rows from the slots does not mark the
 * project as changed. Choosing a file goes through sounddatei_waehlen, which also fills the
 * partner slots found by partnerdateien. It then refreshes the check, the page and every label
 * that names a slot's file through slotnamen_auffrischen. The drawing functions paint the column
 * titles of the sound page and of the light-switch table.
 */
#include "sound/soundseite.h"

#include "editoren/funktionen.h"
#include "editoren/grafiklabel.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/soundauswahl.h"
#include "sound/sounds.h"

#include <cmath>
#include <memory>
#include <utility>

namespace sound {

namespace {

using hauptfenster::Hauptfenster;

// Line break inside hint texts; written twice to leave an empty line between a row's name text and
// its stored hint.
const QString crlf = QStringLiteral("\r\n");

// A row's label without its closing colon.
QString zeilenname(const Hauptfenster& h, int i) {
    // Row captions end in a colon; chop(1) drops the last character, whatever it is.
    QString n = h.zeilen.lab_beschreibung[i].caption();
    n.chop(1);
    return n;
}

// Row i is not slot i: zeilen_slot holds which soundtabelle entry the row shows, so every row
// handler writes through this mapping.
projekt::Soundslot& slot_der_zeile(Hauptfenster& h, int i) {
    return h.soundtabelle[h.zeilen_slot[size_t(i)]];
}

// The change marking of the row handlers: the status line, then the project is changed.
void markieren(Hauptfenster& h) {
    h.status_konfiguration_changed();
    h.zustand.projekt_geaendert = true;
}

// Output box n (1..16) stands for bit n-1 of the slot's ausgang mask: output 3 is 0x0004 and
// output 16 is 0x8000. The mask is worked on unsigned and stored back as int16, so with output 16
// on the stored value is negative.
void ausgang_geklickt(Hauptfenster& h, int i, int n) {
    auto& slot = slot_der_zeile(h, i);
    auto maske = std::uint16_t(slot.ausgang);
    const auto bit = std::uint16_t(1u << (n - 1));
    // The bit follows the box's current state instead of flipping, so repeated events for the same
    // state leave the mask unchanged.
    maske = (*h.zeilen.chk_ausgang[size_t(n)])[i].ist_an() ? std::uint16_t(maske | bit)
                                                           : std::uint16_t(maske & ~bit);
    slot.ausgang = std::int16_t(maske);
    if (!h.zeilen_fuellen) markieren(h);
}

// Sequence box k (1..4) uses bits 8..11 of sequenz: k = 1 gives 1 << 8 = 0x0100 and k = 4 gives
// 0x0800. The lower byte is left as it is.
void sequenz_geklickt(Hauptfenster& h, int i, int k) {
    auto& slot = slot_der_zeile(h, i);
    auto maske = std::uint16_t(slot.sequenz);
    const auto bit = std::uint16_t(1u << (7 + k));
    maske = (*h.zeilen.chk_sequenz[size_t(k)])[i].ist_an() ? std::uint16_t(maske | bit)
                                                           : std::uint16_t(maske & ~bit);
    slot.sequenz = std::int16_t(maske);
    if (!h.zeilen_fuellen) markieren(h);
}

void modus_gewaehlt(Hauptfenster& h, int i, int k) {
    // Only an option that is now on writes the mode. The mode is k - 1, so options 1..4 give modes
    // 0..3.
    if (!(*h.zeilen.opt_mode[size_t(k)])[i].wert()) return;
    slot_der_zeile(h, i).mode = std::int16_t(k - 1);
    if (!h.zeilen_fuellen) markieren(h);
}

void volumen_verlassen(Hauptfenster& h, int i) {
    // The message box takes the focus; that is no second leaving of the field.
    if (h.sound.volumen_meldung_offen) return;
    volumen_uebernehmen(h, i);
}

// Clearing a row resets the file name, the length caption and the volume (to 100) in both the
// controls and the slot, then reruns the check and the names. Unlike the click handlers, it marks
// the project even while zeilen_fuellen is set.
void loeschen(Hauptfenster& h, int i) {
    h.zeilen.txt_filename[i].set_text(QString());
    slot_der_zeile(h, i).filename.clear();
    h.zeilen.lab_laenge[i].set_caption(QStringLiteral("0:00,000"));
    h.zeilen.txt_volume[i].set_text(QStringLiteral("100"));
    slot_der_zeile(h, i).volume = 100;
    sounds_pruefen(h);
    slotnamen_auffrischen(h);
    markieren(h);
    h.zustand.sounds_geaendert = true;
}

// Shows the hint for the control under the mouse in lab_ausgeloest; an unknown control name gives
// an empty hint.
void hinweis_zeigen(Hauptfenster& h, int i, const QString& steuerelement) {
    h.lab_ausgeloest.set_caption(zeilenhinweis(h, i, steuerelement));
}

}  // namespace

QString dateiname_aus_eingabe(const QString& text, const QString& projektordner) {
    // A text containing ":\" is taken as a path with a drive and kept as typed. Every other text,
    // an empty one included, goes to projekt::soundpfad_ergaenzen with the project folder.
    if (text.contains(QStringLiteral(":\\"))) return text;
    return projekt::soundpfad_ergaenzen(text, projektordner);
}

// The slot is written only for a valid volume. On a bad one the slot keeps its old volume while
// the field keeps the typed text.
bool volumen_uebernehmen(Hauptfenster& h, int i) {
    auto& feld = h.zeilen.txt_volume[i];
    int wert = 0;
    if (volumen_gueltig(feld.text(), &wert)) {
        slot_der_zeile(h, i).volume = std::int16_t(wert);
        return true;
    }
    // The flag is raised around the message box so that volumen_verlassen ignores the focus loss
    // the box causes. Without it the refusal would run again from its own focus change.
    h.sound.volumen_meldung_offen = true;
    formular::meldung(h.text(328) + QStringLiteral("10 - 300") + h.text(330), h.text(331),
                      formular::Symbol::Fehler);
    h.sound.volumen_meldung_offen = false;
    // Focus returns to the field with the refused text still in it.
    feld.fokus_setzen();
    return false;
}

bool volumen_gueltig(const QString& text, int* wert) {
    // Only the leading number of the text counts: "150abc" gives 150 and passes, while "5" or
    // "400" fail. The value written is what projekt::runden_gerade gives within 10..300.
    const double v = projekt::fuehrende_zahl(text);
    if (v < 10 || v > 300) return false;
    // wert may be null when only validity is asked.
    if (wert) *wert = int(*projekt::runden_gerade(v, 10, 300));
    return true;
}

QString zeilenhinweis(const Hauptfenster& h, int i, const QString& s) {
    const QString n = zeilenname(h, i);
    auto t = [&h](int nr) { return h.text(nr); };
    // The file field and the label both show the row name, text 180, an empty line and the row's
    // stored hint from zeilen_hinweis.
    if (s == QLatin1String("txt_filename") || s == QLatin1String("lab_beschreibung"))
        return n + t(180) + crlf + crlf + h.zeilen_hinweis[size_t(i)];
    // The open button's text depends on the page: page 1 uses text 181, every other page text 182.
    if (s == QLatin1String("cmd_open")) return t(h.seite == 1 ? 181 : 182) + n + t(183);
    if (s == QLatin1String("cmd_delete")) return t(184) + n + t(185);
    if (s == QLatin1String("cmd_play")) return t(186) + n + t(187);
    if (s == QLatin1String("txt_volume")) return t(342) + n + QStringLiteral("'");
    // The digits after the 8-character prefix give k, so "opt_mode2" picks text 48.
    if (s.startsWith(QLatin1String("opt_mode"))) {
        const int k = s.mid(8).toInt();
        return t(188) + n + t(189) + t(46 + k) + t(190);
    }
    // "chk_ausgang14" gives nr 14. The configured name of output 14 is txt_a_name[13], and it is
    // added in brackets only when that field exists and is not empty.
    if (s.startsWith(QLatin1String("chk_ausgang"))) {
        const int nr = s.mid(11).toInt();
        QString a = t(191) + t(51) + QStringLiteral(" ") + QString::number(nr);
        const auto& namen = h.konfig.txt_a_name;
        if (namen.hat(nr - 1) && !namen[nr - 1].text().isEmpty())
            a += QStringLiteral(" (") + namen[nr - 1].text() + QStringLiteral(")");
        return a + t(192) + n + t(193);
    }
    // Sequence boxes 1 and 2 use text 425 with the numbers 1 and 2; boxes 3 and 4 use text 466,
    // again numbered 1 and 2.
    if (s.startsWith(QLatin1String("chk_sequenz"))) {
        const int k = s.mid(11).toInt();
        const QString art = k <= 2 ? t(425) : t(466);
        return t(191) + art + QString::number(k <= 2 ? k : k - 2) + t(192) + n + t(193);
    }
    return QString();
}

void wav_abspielen(const QString& pfad) {
    // An empty path plays nothing, and without a sound service the call is skipped.
    if (pfad.isEmpty()) return;
    if (auto* k = formular::dienste().klang) k->abspielen(pfad);
}

// For slot 100 and the path "zug_start.wav", "start" becomes "schleife" for slot 101 and "stop"
// for slot 102. For slot 102 the offsets are -2 and -1, leading back to 100 and 101. Slots
// 103..105 work the same way with the second triple.
std::vector<std::pair<int, QString>> partnerdateien(int slot, const QString& pfad,
                                                    const std::function<bool(const QString&)>& existiert) {
    struct Ersetzung {
        const char* von;
        const char* nach;
        int abstand;
    };
    static const Ersetzung start[] = {{"start", "schleife", 1}, {"start", "stop", 2}};
    static const Ersetzung schleife[] = {{"schleife", "start", -1}, {"schleife", "stop", 1}};
    static const Ersetzung stop[] = {{"stop", "start", -2}, {"stop", "schleife", -1}};
    const Ersetzung* e = nullptr;
    switch (slot) {
        case 100: case 103: e = start; break;
        case 101: case 104: e = schleife; break;
        case 102: case 105: e = stop; break;
        default: return {};
    }
    std::vector<std::pair<int, QString>> l;
    for (int k = 0; k < 2; ++k) {
        const QString von = QLatin1String(e[k].von);
        // The match is case-sensitive, so "Start" in the path finds no partner. replace changes
        // every occurrence of the marker, folder names included.
        if (!pfad.contains(von, Qt::CaseSensitive)) continue;
        QString partner = pfad;
        partner.replace(von, QLatin1String(e[k].nach), Qt::CaseSensitive);
        // A candidate is listed only when existiert reports the file, so a missing partner leaves
        // its slot untouched.
        if (existiert(partner)) l.emplace_back(slot + e[k].abstand, partner);
    }
    return l;
}

void sounddatei_waehlen(Hauptfenster& h, int zeile, int knopf) {
    auto* dialog = formular::dienste().dialog;
    QString ergebnis;
    // The left button opens the sound picker. Any other button opens the system dialog, which
    // needs the dialog service.
    if (knopf == 1) {
        // Made for this choice and gone with it; its end stops a preview still playing.
        Soundauswahl f([&h](int n) { return h.text(n); }, h.sound_vorschau);
        f.set_caption(h.text(366) + QStringLiteral(" (") + zeilenname(h, zeile) + QStringLiteral(")"));
        f.zentrieren(h.geometrie());
        f.laufwerk_von(h.zustand.soundordner);
        f.ordner_oeffnen(h.zustand.soundordner);
        // Without a dialog service the picker is never shown and its ergebnis is taken as it
        // stands.
        if (dialog) dialog->modal_zeigen(f);
        ergebnis = f.ergebnis;
    } else if (dialog) {
        formular::Dateiauswahl a;
        a.startordner = h.zustand.soundordner;
        a.standard_endung = QStringLiteral("wav");
        a.filter = h.text(281);
        ergebnis = dialog->datei_oeffnen(a);
    }
    // An empty result means cancel: no slot, folder or flag changes.
    if (ergebnis.isEmpty()) return;

    const int s = h.zeilen_slot[size_t(zeile)];
    h.soundtabelle[s].filename = ergebnis;
    // The folder of the chosen file becomes the start folder of the next choice.
    h.zustand.soundordner = projekt::pfad_von(ergebnis);
    // Partner files overwrite their slots' file names without asking.
    for (const auto& [partner, pfad] : partnerdateien(s, ergebnis, projekt::ist_datei))
        h.soundtabelle[partner].filename = pfad;

    sounds_pruefen(h);
    h.seite_anzeigen();
    h.status_konfiguration_changed();
    slotnamen_auffrischen(h);
    h.zustand.sounds_geaendert = true;
    h.zustand.projekt_geaendert = true;
}

// Handlers capture h by reference and the row index by value, so the main window must outlive the
// controls that hold them.
void soundzeilen_verbinden(Hauptfenster& h) {
    auto& z = h.zeilen;
    for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i) {
        // Output boxes 1..16, and sequence and mode controls 1..4, are indexed from 1 in their
        // control arrays.
        for (int n = 1; n <= 16; ++n) {
            auto& c = (*z.chk_ausgang[size_t(n)])[i];
            c.bei_klick = [&h, i, n] { ausgang_geklickt(h, i, n); };
            c.bei_maus_ueber = [&h, i, n] { hinweis_zeigen(h, i, "chk_ausgang" + QString::number(n)); };
        }
        for (int k = 1; k <= 4; ++k) {
            auto& c = (*z.chk_sequenz[size_t(k)])[i];
            c.bei_klick = [&h, i, k] { sequenz_geklickt(h, i, k); };
            c.bei_maus_ueber = [&h, i, k] { hinweis_zeigen(h, i, "chk_sequenz" + QString::number(k)); };
            auto& o = (*z.opt_mode[size_t(k)])[i];
            o.bei_klick = [&h, i, k] { modus_gewaehlt(h, i, k); };
            o.bei_maus_ueber = [&h, i, k] { hinweis_zeigen(h, i, "opt_mode" + QString::number(k)); };
        }

        auto& vol = z.txt_volume[i];
        vol.bei_zeichen = [](int& c) {
            // Only digits and the back key keep their code; every other character code is set to
            // 0.
            if (c != formular::taste::zurueck && (c < '0' || c > '9')) c = 0;
        };
        // Typing a volume marks the project at once. The value itself is checked and stored only
        // when the field is left.
        vol.bei_aenderung = [&h] {
            if (h.zeilen_fuellen) return;
            markieren(h);
            h.zustand.sounds_geaendert = true;
        };
        vol.bei_fokus_verloren = [&h, i] { volumen_verlassen(h, i); };
        vol.bei_maus_ueber = [&h, i] { hinweis_zeigen(h, i, QStringLiteral("txt_volume")); };

        auto& datei = z.txt_filename[i];
        // The slot's file name follows every change of the text, also while the rows are being
        // filled; only the marking waits for zeilen_fuellen to be clear.
        datei.bei_aenderung = [&h, i] {
            slot_der_zeile(h, i).filename =
                dateiname_aus_eingabe(h.zeilen.txt_filename[i].text(), h.zustand.projektordner);
            // A path typed is a change of the project, or leaving would not ask to save it.
            if (!h.zeilen_fuellen) h.zustand.projekt_geaendert = h.sound.namen_veraltet = true;
        };
        // The names follow a typed path once the field is left.
        datei.bei_fokus_verloren = [&h] {
            // exchange reads and clears the flag in one step, so the names are refreshed once per
            // edit and not on every focus loss.
            if (!std::exchange(h.sound.namen_veraltet, false)) return;
            slotnamen_auffrischen(h);
        };
        // Any key in the file field sets sounds_geaendert, even a key that changes nothing.
        datei.bei_zeichen = [&h](int&) { h.zustand.sounds_geaendert = true; };
        // Clicking into the file field opens the picker, as the left button on the open button
        // does.
        datei.bei_klick = [&h, i] { sounddatei_waehlen(h, i, 1); };
        datei.bei_maus_ueber = [&h, i] { hinweis_zeigen(h, i, QStringLiteral("txt_filename")); };
        z.lab_beschreibung[i].bei_maus_ueber = [&h, i] {
            hinweis_zeigen(h, i, QStringLiteral("lab_beschreibung"));
        };

        // The pressed mouse button is passed on and decides between the picker and the system
        // dialog.
        z.cmd_open[i].bei_maus_runter = [&h, i](const formular::Mausereignis& m) {
            sounddatei_waehlen(h, i, m.knopf);
        };
        z.cmd_open[i].bei_maus_ueber = [&h, i] { hinweis_zeigen(h, i, QStringLiteral("cmd_open")); };
        z.cmd_delete[i].bei_klick = [&h, i] { loeschen(h, i); };
        z.cmd_delete[i].bei_maus_ueber = [&h, i] { hinweis_zeigen(h, i, QStringLiteral("cmd_delete")); };
        z.cmd_play[i].bei_klick = [&h, i] { wav_abspielen(slot_der_zeile(h, i).filename); };
        z.cmd_play[i].bei_maus_ueber = [&h, i] { hinweis_zeigen(h, i, QStringLiteral("cmd_play")); };

        // Parts outside the row controls clear the hint line.
        auto leer = [&h] { h.lab_ausgeloest.set_caption(QString()); };
        z.lab_laenge[i].bei_maus_ueber = leer;
        z.pic_sound[i].bei_maus_ueber = leer;
    }
    auto leer = [&h] { h.lab_ausgeloest.set_caption(QString()); };
    h.pic_sounds.bei_maus_ueber = leer;
    h.pic_label_sound.bei_maus_ueber = leer;
    h.lab_projekt.bei_maus_ueber = leer;
    h.bei_maus_ueber = leer;
}

void spaltentitel_zeichnen(Hauptfenster& h) {
    // Run from the window's paint too: no events run here, and a picture whose titles
    // are the same as before is not painted again.
    auto& titel = h.pic_label_sound;
    titel.set_skala_pixel();
    titel.neu_zeichnen([&h, &titel] {
        // Pages 6 and above get no titles, and the picture stays empty.
        if (h.seite >= 6) return;
        // Titles sit 5 units above the bottom of the scale, rounded to a whole pixel.
        const double y = std::nearbyint(titel.skala_hoehe() - 5);
        auto t = [&](double x, const QString& text) { editoren::label_zeichnen(titel, x, y, text, 90, 8); };
        // Only page 3 gets the four mode titles, at x 6, 20, 34 and 48.
        if (h.seite == 3)
            for (int m = 0; m < 4; ++m) t(6 + 14 * m, h.text(47 + m));
        // Outputs 1..16 are placed 14 apart, from x 69 to x 279.
        for (int n = 1; n <= 16; ++n) t(69 + 14 * (n - 1), h.text(51) + QStringLiteral(" %1").arg(n));
        for (int k = 1; k <= 2; ++k) {
            // The two sequence pairs go at 303/317 and 343/357, followed by two single titles at
            // 389 and 435.
            t(303 + 14 * (k - 1), h.text(432) + QStringLiteral(" %1").arg(k));
            t(343 + 14 * (k - 1), h.text(465) + QStringLiteral(" %1").arg(k));
        }
        t(389, h.text(52));
        t(435, h.text(53));
    });
    lichtschalter_titel_zeichnen(h);
}

void lichtschalter_titel_zeichnen(Hauptfenster& h) {
    auto& titel = h.pic_lichtschalter;
    titel.set_skala_pixel();
    titel.neu_zeichnen([&h, &titel] {
        const QString automatisch = h.text(615);
        const QString spalten[] = {h.text(202), h.text(411), h.text(412), h.text(413), h.text(414),
                                   h.text(415), h.text(60) + automatisch, h.text(61) + automatisch,
                                   h.text(555) + automatisch, h.text(611), h.text(612), h.text(613),
                                   h.text(614)};
        // Thirteen titles, 27 apart, from x 4 to x 328, all at y 135.
        for (int i = 0; i < 13; ++i) editoren::label_zeichnen(titel, 4 + 27 * i, 135, spalten[i], 90, 9);
    });
}

QString zufallsound_beschriftung(const QString& name) {
    if (name.isEmpty()) return QString();
    // Names over 15 characters are cut to their first 19 and end in "...)". A name of 16..19
    // characters therefore shows whole, followed by the dots.
    if (name.size() > 15) return QLatin1Char('(') + name.left(19) + QStringLiteral("...)");
    return QLatin1Char('(') + name + QLatin1Char(')');
}

void slotnamen_auffrischen(Hauptfenster& h) {
    editoren::funktionen::funktionsnamen_aktualisieren(h);
    beschriftungen_aktualisieren(h);
}

void beschriftungen_aktualisieren(Hauptfenster& h) {
    // Only the indexes that uctr_funktion has among 6..275 get a tooltip.
    for (int k = 6; k <= 275; ++k)
        if (h.konfig.uctr_funktion.hat(k)) {
            auto& w = h.konfig.uctr_funktion[k];
            w.set_tooltip(editoren::funktionen::funktion_soundname(h, w.funktion_nr()));
        }
    for (int k = 0; k < 8; ++k) {
        // Random sound k is slot 90 + k with the label Label1[136 + k], so slot 93 goes to
        // Label1[139].
        const QString name = projekt::dateiname_von(h.soundtabelle[90 + k].filename);
        auto& label = h.Label1[136 + k];
        label.set_caption(zufallsound_beschriftung(name));
        // Only a shortened name needs its whole form in the tooltip.
        label.set_tooltip(name.size() > 15 ? name : QString());
    }
}

}  // namespace sound
