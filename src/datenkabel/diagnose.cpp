/*
 * Builds and runs the diagnosis window, which either polls the controller over the cable
 * (diagnose_quelle 0) or plays back recorded records from a file or the card's diagnose.dat
 * (diagnose_quelle 1). diagnose_kabel_oeffnen and diagnose_karte_oeffnen claim the link with
 * Kabelbelegung, and zeigen centres the window, activates it and shows it modally. Timer1 drives
 * diagnose_tick, which calls diagnose_abfragen to send a frame and store the reply in
 * h.rs232_antwort, and diagnose_anzeigen decodes that reply into the fields. A recording writes
 * throttled records into a Ganzdatei that replaces the chosen file only when closed, and playback
 * reads one record from disk per slider position. Closing runs through abfrage_laeuft,
 * schliessen_angefordert and geschlossen, so a close that arrives during a poll waits until the
 * poll has returned.
 */
#include "datenkabel/diagnose.h"

#include "datenkabel/pruefprogramm.h"
#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "editoren/fahrsound.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace datenkabel {

namespace {

using formular::Rechteck;

// The layout is drawn in pixels of 15 twips.
Rechteck px(int x, int y, int b, int hoehe) { return {x * 15, y * 15, b * 15, hoehe * 15}; }

// What the window adds around its client area (borders, title bar), in twips.
constexpr int rand_breite = 90;
// Both margins are subtracted from diagnose_breite and diagnose_hoehe, so set_geometrie receives
// the size of the client area.
constexpr int rand_hoehe = 465;

constexpr int zeile = 18;  // row pitch in pixels
// Field height in pixels, one below the row pitch, so stacked fields leave a one-pixel gap.
constexpr int feld_h = 17;

// Rows of fra_divers: label index -> fixed caption or language text.
enum Divers {
    // Each value is also the row of its caption and field, at y = 16 + zeile * index; for example
    // d_tabelle (9) lies at 16 + 18 * 9 = 178 px. d_anzahl (12) sizes the caption table.
    d_firmware, d_temperatur, d_poti, d_akku, d_akkuschwelle, d_strom, d_fehlercode,
    d_lautstaerke, d_geschwindigkeit, d_tabelle, d_hysterese, d_sound, d_anzahl
};

// Prefixed to every status text so it starts to the right of shp_online, which sits over the left
// end of lab_status (label from x 6, lamp from x 8 to 20).
const QString sieben = QStringLiteral("       ");

// Only the first character of the project's decimal separator is used.
QChar dezimal() { return projekt::dezimaltrenner().at(0); }

// Both must hold: the port object exists and its port is open.
bool kabel_offen(const Diagnose& d) { return d.h.Comm1 && d.h.Comm1->port_open(); }

// Named single field: a read-only box with a white background under eltern.
Textfeld& feld(Diagnose& d, const QString& name, formular::Steuerelement* eltern, const Rechteck& r) {
    auto& t = d.anlegen<Textfeld>(name, -1, eltern, r);
    t.set_nur_lesen(true);
    t.set_hintergrund(formular::rgb(255, 255, 255));
    return t;
}

// The same for element i of a control array.
Textfeld& feld(Diagnose& d, Steuerfeld<Textfeld>& f, int i, formular::Steuerelement* eltern, const Rechteck& r) {
    auto& t = f.anlegen(i, eltern, r);
    t.set_nur_lesen(true);
    t.set_hintergrund(formular::rgb(255, 255, 255));
    return t;
}

// Turns a label into an indicator lamp (border, lampe_aus colour) and returns it, so it can wrap
// anlegen inside the member initializer list.
Bezeichnung& lampe(Bezeichnung& l) {
    l.set_hintergrund(lampe_aus);
    l.set_rahmen_linie(true);
    return l;
}

void lampe_setzen(Bezeichnung& l, bool an) { l.set_hintergrund(an ? lampe_an : lampe_aus); }

// Status line: the indent plus language text number text.
void status(Diagnose& d, int text) { d.lab_status.set_caption(sieben + d.h.text(text)); }

// The gear diagram follows the live position while its frame is shown.
void getriebe_neu_zeichnen(Diagnose& d) { editoren::fahrsound::draw_fg(d.h); }

bool getriebe_sichtbar(const Diagnose& d) {
    // hat(14) is tested before [14] is read; the diagram counts as visible only when its frame is
    // really visible and the main window is shown.
    return d.h.konfig.fra_config.hat(14) && d.h.konfig.fra_config[14].wirklich_sichtbar() && d.h.sichtbar();
}

QString zeit_text(std::int64_t satz, int pro_sekunde) {
    // Formats a record index with festkomma against the rate in records per second and adds " s";
    // a rate below 1 is raised to 1 before it is passed on.
    return festkomma(satz, std::max(1, pro_sekunde), 3, 3, dezimal()) + QStringLiteral(" s");
}

// The pulse-width bar: white, a pale blue bar over the share of the width, the text in
// black in the middle.
void balken_zeichnen(Bild& b, const QString& text, int prozent) {
    b.leeren();
    const formular::Schrift s = b.schrift();
    const auto* mass = formular::dienste().textmass;
    // Without the text measuring service the width is estimated at 90 twips per character.
    const int tb = mass ? mass->breite(text, s) : int(text.size()) * 90;
    const int th = 195;
    // Centres the text and moves it 30 twips up and left. Example: a 1320-twip-wide picture (88
    // px) with text 450 wide gives x = 660 - 225 - 30 = 405.
    const double x = b.breite() / 2.0 - tb / 2.0 - 30;
    const double y = b.hoehe() / 2.0 - th / 2.0 - 30;
    b.kasten(0, 0, b.breite(), b.hoehe(), formular::rgb(255, 255, 255), true);
    // The bar width is a share of the whole width, so 50 % covers 660 of 1320 twips; at 0 % or
    // below no bar is drawn.
    if (prozent > 0) b.kasten(0, 0, b.breite() * prozent / 100.0, b.hoehe(), formular::rgb(176, 176, 255), true);
    // The clamp keeps text wider than the picture starting at its left edge rather than at a
    // negative position.
    b.text(std::max(0.0, x), std::max(0.0, y), text, s, formular::rgb(0, 0, 0));
}

void pruefmodus_breite(Diagnose& d) {
    auto g = d.geometrie();
    // The window is wider in test mode than otherwise; the width is reapplied on each activation.
    g.breite = (d.h.pruefmodus ? diagnose_breite_pruefung : diagnose_breite) - rand_breite;
    d.set_geometrie(g);
}

// The recording's failure: the file and the reason.
void aufnahme_melden(Diagnose& d, const projekt::Ablagefehler& f) {
    const QString worte = projekt::ursache_text(d.h, f);
    // When the error has no language text, its own line text is shown under the path.
    formular::meldung(f.pfad + "\r\n" + (worte.isEmpty() ? f.zeile() : worte), d.caption(), formular::Symbol::Fehler);
}

// Puts the records written so far in place of the chosen file.
void aufnahme_schliessen(Diagnose& d) {
    // The file is moved out first, so d.aufzeichnung is empty even when closing fails. A later
    // call, such as the destructor's, then finds nothing to close.
    std::unique_ptr<projekt::Ganzdatei> datei = std::move(d.aufzeichnung);
    if (datei && !datei->abschliessen()) aufnahme_melden(d, datei->fehler());
}

void aufnahme_stoppen(Diagnose& d) {
    // The flag is cleared before the file is closed, so no further poll writes into it.
    d.aufzeichnung_laeuft = false;
    d.cmd_diagnose_record.set_caption(d.h.text(679));
    d.cmd_diagnose_play.set_enabled(true);
    aufnahme_schliessen(d);
}

void wiedergabe_stoppen(Diagnose& d) {
    d.cmd_diagnose_play.set_caption(d.h.text(681));
    d.cmd_diagnose_record.set_enabled(true);
    d.wiedergabe_laeuft = false;
    // Polling resumes once playback ends; the slider is disabled and returns to its first
    // position.
    d.Timer1.set_enabled(true);
    d.sli_diagnose.set_enabled(false);
    d.sli_diagnose.set_wert(1);
}

// Takes a file for the slider: only its length now, each record when it is shown.
bool datei_laden(Diagnose& d, const QString& pfad) {
    QFile f(pfad);
    // Only the path and the size are kept. The QFile closes when the function returns, and
    // diagnose_satz_zeigen reopens the path for each record.
    if (!projekt::ist_datei(pfad) || !f.open(QIODevice::ReadOnly)) return false;
    d.wiedergabe_pfad = pfad;
    d.wiedergabe_laenge = f.size();
    return true;
}

int ganze_saetze(const Diagnose& d) {
    // Counts whole records only, so a trailing partial record is ignored (2.5 records of bytes
    // gives 2). The count is clamped to int because the slider range is int.
    return int(std::min<qint64>(d.wiedergabe_laenge / diagnosesatz_laenge, std::numeric_limits<int>::max()));
}

void karte_laden(Diagnose& d) {
    // Without a card drive there is nothing to load, and the slider keeps its range.
    if (d.h.sd_laufwerk.isEmpty()) return;
    const QString pfad = QDir(d.h.sd_laufwerk).filePath(QStringLiteral("diagnose.dat"));
    // The card's log only as a regular file on the card, never behind a link.
    if (projekt::lesbar_pruefen(d.h, pfad) || !datei_laden(d, pfad)) return;
    // The range is at least 1..1 even for a file shorter than one record; the current slider
    // position is then shown.
    d.sli_diagnose.set_bereich(1, std::max(1, ganze_saetze(d)));
    diagnose_satz_zeigen(d, d.sli_diagnose.wert());
}

// The link after a failed poll: closed, opened again, emptied. No identify; nothing is
// opened again once the window was asked to close.
void neu_verbinden(Diagnose& d) { rs232_neu_verbinden(d.h, [&d] { return d.schliessen_angefordert; }); }

// A close asked for during the poll ends it: no reconnect, nothing shown, the window goes.
bool schliessen_wenn_angefordert(Diagnose& d) {
    // Returns true when it has ended the poll, and the caller must return at once. abfrage_laeuft
    // is cleared first so that the unload reached through diagnose_schliessen does not defer the
    // close again.
    if (!d.schliessen_angefordert) return false;
    d.abfrage_laeuft = false;
    diagnose_schliessen(d);
    return true;
}

void aufzeichnen(Diagnose& d, const QByteArray& satz) {
    // Recordings play at 20 records a second; polls come faster, so each 1/20 s of the
    // recording takes the first record that arrives in it.
    const auto* uhr = formular::dienste().uhr;
    // Without a clock every reply is written, because the check below needs uhr.
    const std::int64_t jetzt = uhr ? uhr->ms() : 0;
    // Example at 20 records a second: start 10000 ms, record 3 is due at 10000 + 3 * 1000 / 20 =
    // 10150 ms. A reply at 10120 is dropped and one at 10160 becomes record 3.
    const std::int64_t faellig =
        d.aufzeichnung_start_ms + std::int64_t(d.aufzeichnung_satz) * 1000 / aufzeichnung_saetze_pro_sekunde;
    if (uhr && jetzt < faellig) return;
    // The record is stored as received, with the echo byte first, cut to one record's length.
    const QByteArray daten = satz.left(diagnosesatz_laenge);
    if (!d.aufzeichnung->schreiben(daten)) {
        // Like every file that fails, the recording does not replace the old one.
        const projekt::Ablagefehler fehler = d.aufzeichnung->fehler();
        d.aufzeichnung.reset();
        aufnahme_stoppen(d);
        aufnahme_melden(d, fehler);
        return;
    }
    // Shows the time of the record just written, then advances to the next slot.
    d.lab_time.set_caption(zeit_text(d.aufzeichnung_satz, aufzeichnung_saetze_pro_sekunde));
    ++d.aufzeichnung_satz;
}

}  // namespace

// Members are initialised in declaration order. Frames are created before the controls placed in
// them, and the control arrays start empty and are filled in the body. The English and German
// captions set here are replaced by language texts in diagnose_aktivieren.
Diagnose::Diagnose(hauptfenster::Hauptfenster& fenster)
    : Formular(QStringLiteral("frm_diagnose")),
      h(fenster),
      fra_prop(anlegen<Rahmen>("fra_prop", -1, nullptr, px(4, 4, 316, 330))),
      lab_prop(*this, "lab_prop"),
      pic_prop(*this, "pic_prop"),
      txt_prop_wert(*this, "txt_prop_wert"),
      lab_prop_modus(*this, "lab_prop_modus"),
      txt_prop_neutral(*this, "txt_prop_neutral"),
      fra_motor(anlegen<Rahmen>("fra_motor", -1, nullptr, px(324, 4, 290, 168))),
      lab_motor_kopf(*this, "lab_motor_kopf"),
      lab_motor_zeile(*this, "lab_motor_zeile"),
      txt_m_spannung(*this, "txt_m_spannung"),
      txt_m_soll(*this, "txt_m_soll"),
      txt_m_ist(*this, "txt_m_ist"),
      txt_m_bremse(*this, "txt_m_bremse"),
      txt_m_pwm(*this, "txt_m_pwm"),
      txt_m_strom(*this, "txt_m_strom"),
      lab_lastregelung(anlegen<Bezeichnung>("lab_lastregelung", -1, &fra_motor, px(6, 147, 100, feld_h))),
      shp_lastregelung(lampe(anlegen<Bezeichnung>("shp_lastregelung", -1, &fra_motor, px(106, 149, 12, 12)))),
      lab_handbremse(anlegen<Bezeichnung>("lab_handbremse", -1, &fra_motor, px(146, 147, 100, feld_h))),
      shp_handbremse(lampe(anlegen<Bezeichnung>("shp_handbremse", -1, &fra_motor, px(246, 149, 12, 12)))),
      fra_servoausgaenge(anlegen<Rahmen>("fra_servoausgaenge", -1, nullptr, px(4, 338, 316, 60))),
      lab_servo(*this, "lab_servo"),
      txt_servo(*this, "txt_servo"),
      fra_divers(anlegen<Rahmen>("fra_divers", -1, nullptr, px(324, 176, 290, 236))),
      lab_divers(*this, "lab_divers"),
      txt_firmware(feld(*this, "txt_firmware", &fra_divers, px(126, 16 + zeile * d_firmware, 60, feld_h))),
      txt_temperatur(feld(*this, "txt_temperatur", &fra_divers, px(126, 16 + zeile * d_temperatur, 60, feld_h))),
      txt_poti(feld(*this, "txt_poti", &fra_divers, px(126, 16 + zeile * d_poti, 60, feld_h))),
      txt_akku(feld(*this, "txt_akku", &fra_divers, px(126, 16 + zeile * d_akku, 60, feld_h))),
      txt_akkuschwelle(feld(*this, "txt_akkuschwelle", &fra_divers, px(126, 16 + zeile * d_akkuschwelle, 60, feld_h))),
      txt_strom(feld(*this, "txt_strom", &fra_divers, px(126, 16 + zeile * d_strom, 60, feld_h))),
      txt_lautstaerke(feld(*this, "txt_lautstaerke", &fra_divers, px(126, 16 + zeile * d_lautstaerke, 60, feld_h))),
      txt_geschwindigkeit(
          feld(*this, "txt_geschwindigkeit", &fra_divers, px(126, 16 + zeile * d_geschwindigkeit, 38, feld_h))),
      txt_geschwindigkeit_2(
          feld(*this, "txt_geschwindigkeit_2", &fra_divers, px(166, 16 + zeile * d_geschwindigkeit, 38, feld_h))),
      txt_tabelle(feld(*this, "txt_tabelle", &fra_divers, px(126, 16 + zeile * d_tabelle, 38, feld_h))),
      txt_tabelle_speed(*this, "txt_tabelle_speed"),
      txt_hysterese(feld(*this, "txt_hysterese", &fra_divers, px(126, 16 + zeile * d_hysterese, 38, feld_h))),
      txt_sound(*this, "txt_sound"),
      txt_fehlercode(feld(*this, "txt_fehlercode", &fra_divers, px(126, 16 + zeile * d_fehlercode, 38, feld_h))),
      fra_ausgaenge(anlegen<Rahmen>("fra_ausgaenge", -1, nullptr, px(4, 402, 316, 114))),
      lab_ausgang(*this, "lab_ausgang"),
      shp_ausgang(*this, "shp_ausgang"),
      chk_test(anlegen<Kontrollkasten>("chk_test", -1, &fra_ausgaenge, px(8, 92, 80, feld_h))),
      fra_nautic(anlegen<Rahmen>("fra_nautic", -1, nullptr, px(4, 520, 610, 76))),
      txt_nautic(anlegen<Textfeld>("txt_nautic", -1, &fra_nautic, px(6, 16, 506, 54))),
      cmd_nautic_lesen(anlegen<Schaltflaeche>("cmd_nautic_lesen", -1, &fra_nautic, px(518, 16, 82, 23))),
      fra_sdcard(anlegen<Rahmen>("fra_sdcard", -1, nullptr, px(324, 416, 290, 100))),
      sli_diagnose(anlegen<Schieberegler>("sli_diagnose", -1, &fra_sdcard, px(6, 18, 196, 24))),
      lab_time(anlegen<Bezeichnung>("lab_time", -1, &fra_sdcard, px(206, 22, 76, feld_h))),
      cmd_diagnose_record(anlegen<Schaltflaeche>("cmd_diagnose_record", -1, &fra_sdcard, px(6, 50, 136, 25))),
      cmd_diagnose_play(anlegen<Schaltflaeche>("cmd_diagnose_play", -1, &fra_sdcard, px(146, 50, 136, 25))),
      cmd_exit(anlegen<Schaltflaeche>("cmd_exit", -1, nullptr, px(512, 602, 100, 25))),
      lab_status(anlegen<Bezeichnung>("lab_status", -1, nullptr, px(6, 606, 496, feld_h))),
      shp_online(lampe(anlegen<Bezeichnung>("shp_online", -1, nullptr, px(8, 608, 12, 12)))),
      fra_pruefprogramm(anlegen<Rahmen>("fra_pruefprogramm", -1, nullptr, px(624, 4, 156, 592))),
      Timer1(anlegen<Zeitgeber>("Timer1")) {
    set_caption(QStringLiteral("Diagnose"));
    fester_rahmen = true;
    maximieren_erlaubt = false;
    // The form sees keys before its controls, so the space handler below can take the space bar
    // from any focused control.
    key_preview = true;
    set_geometrie({0, 0, diagnose_breite - rand_breite, diagnose_hoehe - rand_hoehe});

    // Sixteen channel rows, each with a caption, a pulse bar picture, a value field, a mode label
    // and a neutral field.
    for (int c = 0; c < 16; ++c) {
        const int y = 16 + zeile * c;
        lab_prop.anlegen(c, &fra_prop, px(6, y, 66, feld_h)).set_caption("Kanal #" + QString::number(c + 1) + ":");
        auto& b = pic_prop.anlegen(c, &fra_prop, px(74, y, 88, feld_h));
        b.set_hintergrund(formular::rgb(255, 255, 255));
        feld(*this, txt_prop_wert, c, &fra_prop, px(166, y, 44, feld_h));
        auto& m = lab_prop_modus.anlegen(c, &fra_prop, px(214, y + 1, 18, feld_h));
        m.set_ausrichtung(2);
        feld(*this, txt_prop_neutral, c, &fra_prop, px(236, y, 70, feld_h));
    }

    const char* const koepfe[] = {"M1", "M2", "M3", "M4"};
    const char* const zeilen[] = {"Motorspannung:", "Sollwert:", "Istwert:", "PWM:", "Brems-PWM:", "Strom:"};
    // The motor grid has four columns, M1 to M4, and six rows: voltage, setpoint, actual value,
    // PWM, brake PWM and current.
    for (int i = 0; i < 4; ++i) {
        auto& k = lab_motor_kopf.anlegen(i, &fra_motor, px(92 + 49 * i, 16, 47, feld_h));
        k.set_caption(QString::fromLatin1(koepfe[i]));
        k.set_ausrichtung(2);
    }
    for (int r = 0; r < 6; ++r)
        lab_motor_zeile.anlegen(r, &fra_motor, px(6, 34 + zeile * r, 86, feld_h)).set_caption(QString::fromUtf8(zeilen[r]));
    // Voltage, setpoint, actual value and brake PWM exist only for M1 and M2 (indices 0 and 1).
    for (int i = 0; i < 2; ++i) {
        const int x = 92 + 49 * i;
        feld(*this, txt_m_spannung, i, &fra_motor, px(x, 32, 47, feld_h));
        feld(*this, txt_m_soll, i, &fra_motor, px(x, 32 + zeile, 47, feld_h));
        feld(*this, txt_m_ist, i, &fra_motor, px(x, 32 + 2 * zeile, 47, feld_h));
        feld(*this, txt_m_bremse, i, &fra_motor, px(x, 32 + 4 * zeile, 47, feld_h));
    }
    // PWM exists for all four motors, and current only for M3 and M4 (indices 2 and 3);
    // diagnose_anzeigen fills them to match.
    for (int i = 0; i < 4; ++i) feld(*this, txt_m_pwm, i, &fra_motor, px(92 + 49 * i, 32 + 3 * zeile, 47, feld_h));
    for (int i = 2; i < 4; ++i) feld(*this, txt_m_strom, i, &fra_motor, px(92 + 49 * i, 32 + 5 * zeile, 47, feld_h));
    lab_lastregelung.set_caption(QStringLiteral("Lastregelung:"));
    lab_handbremse.set_caption(QStringLiteral("Handbremse:"));

    // The servos form a 2 x 2 grid: i % 2 picks the column and i / 2 the row. Servo 4 (i 3), for
    // example, sits at x 160, y 36.
    for (int i = 0; i < 4; ++i) {
        const int x = 6 + 154 * (i % 2);
        const int y = 16 + 20 * (i / 2);
        lab_servo.anlegen(i, &fra_servoausgaenge, px(x, y + 1, 56, feld_h)).set_caption("Servo " + QString::number(i + 1) + ":");
        feld(*this, txt_servo, i, &fra_servoausgaenge, px(x + 58, y, 80, feld_h));
    }

    // Captions indexed by the Divers values, so the order must follow the enum.
    const char* const divers[d_anzahl] = {"Firmware:", "Temperatur:", "Lautstärkepoti:", "Akkuspannung:",
                                          "Akkuschwelle:", "Ausgangsstrom:", "Fehlercode:", "Lautstärke (Software):",
                                          "Geschwindigkeit:", "Tab-Pos / Speed:", "Hysteresis.:", "Sound-Nr.:"};
    for (int i = 0; i < d_anzahl; ++i)
        lab_divers.anlegen(i, &fra_divers, px(6, 17 + zeile * i, 118, feld_h)).set_caption(QString::fromUtf8(divers[i]));
    // The two speed fields of the table row sit right of txt_tabelle at x 166 and 206; the sound
    // row holds four fields 40 px apart.
    for (int i = 0; i < 2; ++i) feld(*this, txt_tabelle_speed, i, &fra_divers, px(166 + 40 * i, 16 + zeile * d_tabelle, 38, feld_h));
    for (int i = 0; i < 4; ++i) feld(*this, txt_sound, i, &fra_divers, px(126 + 40 * i, 16 + zeile * d_sound, 38, feld_h));

    // The outputs form four columns of four: i / 4 picks the column and i % 4 the row. Output 6 (i
    // 5), for example, sits at x 83, y 34.
    for (int i = 0; i < 16; ++i) {
        const int x = 6 + 77 * (i / 4);
        const int y = 16 + zeile * (i % 4);
        lab_ausgang.anlegen(i, &fra_ausgaenge, px(x, y + 1, 62, feld_h)).set_caption("Ausgang " + QString::number(i + 1) + ":");
        lampe(shp_ausgang.anlegen(i, &fra_ausgaenge, px(x + 63, y + 3, 12, 12)));
    }
    chk_test.set_caption(QStringLiteral("Test"));

    txt_nautic.set_mehrzeilig(true);
    txt_nautic.set_nur_lesen(true);
    txt_nautic.set_hintergrund(formular::rgb(255, 255, 255));
    // The Nautic frame and its button stay disabled until a displayed record selects Nautic or
    // switch content.
    fra_nautic.set_enabled(false);
    cmd_nautic_lesen.set_enabled(false);

    sli_diagnose.set_bereich(1, 1);
    sli_diagnose.set_wert(1);
    sli_diagnose.set_enabled(false);
    lab_time.set_caption(QStringLiteral("000.000 s"));
    shp_online.set_hintergrund(lampe_rot);
    fra_pruefprogramm.set_caption(QString::fromUtf8("Prüfprogramm"));
    pruefspalte = std::make_unique<Pruefspalte>(*this);
    // Kept as a callable member; diagnose_tick calls it only when it is set and test mode is on.
    pruefprogramm_auswerten = [](Diagnose& d) { datenkabel::pruefprogramm_auswerten(d); };
    // The first tick comes after 200 ms, and diagnose_tick then shortens the interval to 25 ms.
    Timer1.set_intervall(200);

    cmd_exit.bei_klick = [this] { diagnose_schliessen(*this); };
    // The button only sets a flag. The next displayed record of Nautic kind fills the text and
    // clears the flag.
    cmd_nautic_lesen.bei_klick = [this] { nautic_anfordern = true; };
    cmd_diagnose_record.bei_klick = [this] { diagnose_aufnahme_klick(*this); };
    cmd_diagnose_play.bei_klick = [this] { diagnose_wiedergabe_klick(*this); };
    sli_diagnose.bei_scroll = [this] { diagnose_satz_zeigen(*this, sli_diagnose.wert()); };
    Timer1.bei_tick = [this] { diagnose_tick(*this); };
    // Closing the window runs through diagnose_entladen, which can cancel the close while a poll
    // is under way.
    bei_entladen = [this](bool& abbrechen) { diagnose_entladen(*this, abbrechen); };
    // Escape closes; the window has no default button, so Enter presses only a focused button.
    abbruchknopf = &cmd_exit;
    bei_taste_runter = [this](int& code, int) {
        // Space toggles the Test box; the code is set to 0 so no control also acts on the key.
        if (code == ' ') {
            code = 0;
            chk_test.set_wert(chk_test.wert() == 1 ? 0 : 1);
        }
    };
    bei_zeichnen = [this] { umriss(formular::rgb(64, 64, 64)); };
}

// Finishes an unfinished recording so that it still replaces the chosen file.
Diagnose::~Diagnose() { aufnahme_schliessen(*this); }

void diagnose_aktivieren(Diagnose& d) {
    auto& h = d.h;
    d.lab_status.set_caption(QString());
    projekt::warten(0);
    // The timer stays off while the captions are set and is switched on again below only for a
    // live source.
    d.Timer1.set_enabled(false);

    d.fra_prop.set_caption(h.text(220));
    d.fra_servoausgaenge.set_caption(h.text(380));
    d.fra_motor.set_caption(h.text(69));
    d.fra_ausgaenge.set_caption(h.text(223));
    d.fra_divers.set_caption(h.text(224));
    d.fra_nautic.set_caption(h.text(225));
    for (int c = 0; c < 16; ++c) d.lab_prop[c].set_caption(h.text(226) + "#" + QString::number(c + 1) + ":");
    for (int i = 0; i < 16; ++i) d.lab_ausgang[i].set_caption(h.text(51) + " " + QString::number(i + 1) + ":");
    // Only these rows get language texts; the other rows keep the captions from the constructor.
    const std::pair<int, int> divers[] = {{d_fehlercode, 667}, {d_akkuschwelle, 668}, {d_temperatur, 71},
                                          {d_geschwindigkeit, 228}, {d_lautstaerke, 229}, {d_akku, 231},
                                          {d_strom, 232}, {d_poti, 663}};
    for (const auto& [zeile_nr, text] : divers) d.lab_divers[zeile_nr].set_caption(h.text(text));
    const std::pair<int, int> motor[] = {{0, 156}, {1, 157}, {2, 158}, {4, 633}, {5, 719}};
    for (const auto& [zeile_nr, text] : motor) d.lab_motor_zeile[zeile_nr].set_caption(h.text(text));
    d.lab_divers[d_sound].set_caption(QStringLiteral("Sound-") + h.text(429) + QLatin1Char(':'));
    d.fra_pruefprogramm.set_caption(h.text(402));
    if (d.pruefspalte) pruefspalte_beschriften(*d.pruefspalte, h);
    d.lab_lastregelung.set_caption(h.text(97) + ":");
    d.lab_handbremse.set_caption(h.text(35) + ":");
    d.cmd_exit.set_caption(h.text(45));
    d.cmd_nautic_lesen.set_caption(h.text(46));
    // The button captions show whether a recording or playback is running.
    d.cmd_diagnose_record.set_caption(h.text(d.aufzeichnung_laeuft ? 680 : 679));
    d.cmd_diagnose_play.set_caption(h.text(d.wiedergabe_laeuft ? 682 : 681));

    d.cmd_exit.fokus_setzen();
    h.diagnose_aktiv = true;
    pruefmodus_breite(d);
    if (h.pruefmodus) d.chk_test.set_wert(1);

    // A close request or test marks left from an earlier showing would otherwise carry over.
    d.schliessen_angefordert = false;
    d.pruefmarken.fill(0);
    lampe_setzen(d.shp_lastregelung, false);
    lampe_setzen(d.shp_handbremse, false);

    // Live source: polling through Timer1 and the recording rate for times. Card source: no
    // polling, record and play disabled, 100 records a second, and the card's diagnose.dat is
    // loaded at once.
    if (h.diagnose_quelle == 0) {
        d.fra_sdcard.set_caption(h.text(683));
        d.sli_diagnose.set_enabled(false);
        d.saetze_pro_sekunde = aufzeichnung_saetze_pro_sekunde;
        d.Timer1.set_enabled(true);
    } else {
        d.fra_sdcard.set_caption(h.text(241));
        d.sli_diagnose.set_enabled(true);
        d.saetze_pro_sekunde = 100;
        d.cmd_diagnose_record.set_enabled(false);
        d.cmd_diagnose_play.set_enabled(false);
        d.Timer1.set_enabled(false);
        karte_laden(d);
        status(d, 689);
    }
}

void diagnose_tick(Diagnose& d) {
    // The first tick came after 200 ms; later ticks every 25 ms.
    d.Timer1.set_intervall(25);
    // A tick that arrives while a poll still waits for its reply returns at once.
    if (d.abfrage_laeuft) return;
    diagnose_abfragen(d);
    // The poll may have closed the window, and then nothing more may run.
    if (d.geschlossen) return;
    // The test program and the gear diagram run only after a poll that left the cable open and
    // reported no failure.
    if (kabel_offen(d) && d.h.uebertragung_fehler != -1) {
        if (d.h.pruefmodus && d.pruefprogramm_auswerten) d.pruefprogramm_auswerten(d);
        if (!d.geschlossen && getriebe_sichtbar(d)) getriebe_neu_zeichnen(d);
    }
}

void diagnose_abfragen(Diagnose& d) {
    auto& h = d.h;
    if (d.abfrage_laeuft) return;
    h.uebertragung_fehler = 0;
    // A poll is no step of a transfer: a pulled cable is reported without a step code.
    h.fehler_status = 0;
    d.abfrage_laeuft = true;

    // With Test unticked the sequence restarts, so the controller receives step 0.
    if (d.chk_test.wert() != 1) {
        d.testschritt = 0;
        d.testphase = 0;
        d.testzyklen = 0;
    } else {
        // The phase grows by 0.15 per poll and its whole part (1 to 7) is the step sent. While the
        // phase is below 1, the previous step is sent again, so step 8 continues after a restart
        // until the phase reaches 1.
        d.testphase += 0.15;
        const int ganz = int(std::floor(d.testphase));
        if (ganz >= 1 && ganz <= 7) {
            d.testschritt = ganz;
        } else if (ganz >= 8) {
            d.testschritt = 8;
            d.testphase = 0;
            ++d.testzyklen;
            if (d.testzyklen >= 5 && h.pruefmodus) d.chk_test.set_wert(0);
        }
    }

    // The reply's first byte must echo this code, 0x03 in test mode and 0x02 otherwise.
    const char code = h.pruefmodus ? 0x03 : 0x02;
    // Old bytes in the receive buffer would otherwise be read as the start of this reply.
    rs232_leeren(h);
    QByteArray rahmen;
    // Frame AA, command code, test step, 0.
    rahmen.append(char(0xAA)).append(code).append(char(d.testschritt)).append('\0');
    rs232_senden(h, rahmen);
    ++d.abfragen_gesendet;
    // Waits up to 0.5 s for one whole record.
    const QByteArray antwort = rs232_in(h, diagnosesatz_laenge, 0.5);

    // A close asked for during the wait ends the poll here, before any reconnect.
    if (schliessen_wenn_angefordert(d)) return;
    if (antwort != timeout_marke) {
        d.timeout_zaehler = 0;
    } else {
        // The counters stop at 255. A single timeout only reconnects; from the second in a row the
        // link is shown as lost and uebertragung_fehler becomes -1, except during playback.
        d.timeout_zaehler = std::min(d.timeout_zaehler + 1, 255);
        neu_verbinden(d);
        if (schliessen_wenn_angefordert(d)) return;
        if (d.timeout_zaehler > 1 && !d.wiedergabe_laeuft) {
            h.uebertragung_fehler = -1;
            d.shp_online.set_hintergrund(lampe_rot);
            status(d, 686);
        }
    }
    // After a timeout the echo is not checked, so one missed reply is counted once.
    if (d.timeout_zaehler != 0 || antwort.startsWith(code)) {
        d.echo_zaehler = 0;
    } else {
        d.echo_zaehler = std::min(d.echo_zaehler + 1, 255);
        neu_verbinden(d);
        if (schliessen_wenn_angefordert(d)) return;
        if (d.echo_zaehler > 1 && !d.wiedergabe_laeuft) {
            h.uebertragung_fehler = -1;
            d.shp_online.set_hintergrund(lampe_rot);
            status(d, 687);
        }
    }
    // Cleared before the display, so a close asked for during the display is carried out at once.
    d.abfrage_laeuft = false;

    // Only a reply that came in time and echoed the code is recorded and shown.
    if (d.timeout_zaehler == 0 && d.echo_zaehler == 0 && !d.geschlossen) {
        h.lab_status.set_caption(QString());
        d.shp_online.set_hintergrund(lampe_an);
        if (d.aufzeichnung_laeuft && d.aufzeichnung) {
            aufzeichnen(d, antwort);
            status(d, 685);
        } else {
            status(d, 684);
        }
        // diagnose_anzeigen reads the record from h.rs232_antwort, not from its argument.
        h.rs232_antwort = antwort;
        diagnose_anzeigen(d);
    }
    // A close asked for after the last check is carried out now that the poll is over.
    if (d.schliessen_angefordert) diagnose_schliessen(d);
}

void diagnose_anzeigen(Diagnose& d) {
    auto& h = d.h;
    const Diagnoseanzeige a = diagnosesatz_lesen(h.rs232_antwort, dezimal());
    // After decoding, the stored reply loses its first byte.
    h.rs232_antwort = h.rs232_antwort.mid(1);
    ++d.saetze_gezeigt;

    // A channel's controls are enabled when the record marks it present. Optional values overwrite
    // only when given, so missing ones keep their last text.
    for (int c = 0; c < 16; ++c) {
        const Kanalanzeige& k = a.kanal[size_t(c)];
        for (formular::Steuerelement* e : std::initializer_list<formular::Steuerelement*>{
                 &d.lab_prop[c], &d.pic_prop[c], &d.txt_prop_wert[c], &d.txt_prop_neutral[c]})
            e->set_enabled(k.vorhanden);
        if (k.puls) balken_zeichnen(d.pic_prop[c], *k.puls, k.balken_prozent);
        if (k.neutral) d.txt_prop_neutral[c].set_text(*k.neutral);
        if (k.neutral_tooltip) d.txt_prop_neutral[c].set_tooltip(*k.neutral_tooltip);
        if (k.wert) d.txt_prop_wert[c].set_text(*k.wert);
        if (k.modus) d.lab_prop_modus[c].set_caption(*k.modus);
        d.lab_prop_modus[c].set_visible(k.modus_sichtbar);
    }
    for (int i = 0; i < 4; ++i) d.txt_servo[i].set_text(a.servo[size_t(i)]);
    for (int i = 0; i < 16; ++i) lampe_setzen(d.shp_ausgang[i], a.ausgang[size_t(i)]);
    d.txt_temperatur.set_text(a.temperatur);
    d.txt_poti.set_text(a.poti);
    d.txt_akku.set_text(a.akku);
    d.txt_akkuschwelle.set_text(a.akkuschwelle);
    d.txt_fehlercode.set_text(a.fehlercode);
    d.txt_strom.set_text(a.ausgangsstrom);
    d.txt_firmware.set_text(a.firmware);
    d.txt_lautstaerke.set_text(a.lautstaerke);
    d.txt_geschwindigkeit.set_text(a.geschwindigkeit);
    d.txt_geschwindigkeit_2.set_text(a.geschwindigkeit2);
    d.txt_tabelle.set_text(a.tabelle[0]);
    // The table position also goes to the gear diagram; diagnose_tabellenposition reads it back
    // from txt_tabelle.
    editoren::fahrsound::live_position_setzen(d.h, a.tabelle[0]);
    d.txt_tabelle_speed[0].set_text(a.tabelle[1]);
    d.txt_tabelle_speed[1].set_text(a.tabelle[2]);
    d.txt_hysterese.set_text(a.hysterese);
    for (int i = 0; i < 4; ++i) d.txt_sound[i].set_text(a.sound_nr[size_t(i)]);
    for (int m = 0; m < 2; ++m) {
        const Motoranzeige& mo = a.motor[size_t(m)];
        d.txt_m_spannung[m].set_text(mo.spannung);
        d.txt_m_soll[m].set_text(mo.sollwert);
        d.txt_m_ist[m].set_text(mo.istwert);
        d.txt_m_pwm[m].set_text(mo.pwm);
        d.txt_m_bremse[m].set_text(mo.brems_pwm);
    }
    // Motors 3 and 4 have only PWM and current, filled into columns 2 and 3.
    for (int m = 0; m < 2; ++m) {
        d.txt_m_pwm[m + 2].set_text(a.motor34_pwm[size_t(m)]);
        d.txt_m_strom[m + 2].set_text(a.motor34_strom[size_t(m)]);
    }
    lampe_setzen(d.shp_lastregelung, a.lastregelung);
    lampe_setzen(d.shp_handbremse, a.handbremse);

    switch (a.unten) {
        case Diagnoseanzeige::Unten::Nautic:
            // The Nautic text is taken only once a read was asked for, by the button or by
            // playback, and the request is then cleared. During live polling the text therefore
            // changes once per click.
            if (d.nautic_anfordern) {
                d.fra_nautic.set_caption(h.text(225));
                d.fra_nautic.set_enabled(true);
                d.cmd_nautic_lesen.set_enabled(true);
                d.txt_nautic.set_text(a.nautic_text);
                d.nautic_anfordern = false;
            }
            break;
        // Both kinds disable the read button. The switch kind reopens the frame with its own
        // caption and text, and no content leaves the frame disabled with its old text.
        case Diagnoseanzeige::Unten::Schalter:
        case Diagnoseanzeige::Unten::Nichts:
            d.fra_nautic.set_enabled(false);
            d.cmd_nautic_lesen.set_enabled(false);
            if (a.unten == Diagnoseanzeige::Unten::Schalter) {
                // The 64 states of the digital switches of the bus receiver.
                d.fra_nautic.set_caption(h.text(731));
                d.fra_nautic.set_enabled(true);
                d.txt_nautic.set_text(a.schalter_text);
            }
            break;
    }
}

void diagnose_aufnahme_klick(Diagnose& d) {
    auto& h = d.h;
    // A second click stops a running recording and closes its file.
    if (d.aufzeichnung_laeuft) {
        aufnahme_stoppen(d);
        return;
    }
    auto* dlg = formular::dienste().dialog;
    // Without the dialog service a click does nothing.
    if (!dlg) return;
    formular::Dateiauswahl a;
    a.dateiname = diagnose_dateiname(QDateTime::currentDateTime());
    a.standard_endung = QStringLiteral("dat");
    a.filter = h.text(690);
    a.muss_existieren = false;
    const QString pfad = dlg->datei_speichern(a);
    if (pfad.isEmpty()) return;
    // The old file of that name stays until the recording is complete.
    auto datei = std::make_unique<projekt::Ganzdatei>(pfad, projekt::karte_fuer(h, pfad));
    // A file that cannot be prepared is reported, and no recording starts.
    if (datei->fehler()) {
        aufnahme_melden(d, datei->fehler());
        return;
    }
    d.aufzeichnung = std::move(datei);
    d.aufzeichnung_laeuft = true;
    d.cmd_diagnose_record.set_caption(h.text(680));
    d.cmd_diagnose_play.set_enabled(false);
    d.aufzeichnung_satz = 0;
    const auto* uhr = formular::dienste().uhr;
    // Start of the 1/20 s slots that aufzeichnen uses; 0 without a clock, where the throttle is
    // unused anyway.
    d.aufzeichnung_start_ms = uhr ? uhr->ms() : 0;
}

void diagnose_wiedergabe_klick(Diagnose& d) {
    auto& h = d.h;
    // A second click stops playback and resumes polling.
    if (d.wiedergabe_laeuft) {
        wiedergabe_stoppen(d);
        return;
    }
    auto* dlg = formular::dienste().dialog;
    if (!dlg) return;
    formular::Dateiauswahl a;
    a.standard_endung = QStringLiteral("dat");
    a.filter = h.text(690);
    const QString pfad = dlg->datei_oeffnen(a);
    if (pfad.isEmpty()) return;
    // A file that cannot be taken is reported by its path only.
    if (!datei_laden(d, pfad)) {
        formular::meldung(pfad, d.caption(), formular::Symbol::Fehler);
        return;
    }
    // A file from the card is the controller's log, 100 records a second. On the card means
    // what it means to every reader and writer of the card: inside its folder, with the
    // system's letter-case rule, not merely a path that begins with the same letters.
    d.saetze_pro_sekunde = projekt::karte_fuer(h, pfad) ? 100 : 20;
    d.cmd_diagnose_play.set_caption(h.text(682));
    d.cmd_diagnose_record.set_enabled(false);
    d.wiedergabe_laeuft = true;
    // Polling stops during playback, and the online lamp turns red because no live data is shown.
    d.Timer1.set_enabled(false);
    d.shp_online.set_hintergrund(lampe_rot);
    status(d, 688);
    d.sli_diagnose.set_enabled(true);
    // The slider covers one position per whole record and starts at the first.
    d.sli_diagnose.set_bereich(1, std::max(1, ganze_saetze(d)));
    d.sli_diagnose.set_wert(1);
    diagnose_satz_zeigen(d, 1);
}

void diagnose_satz_zeigen(Diagnose& d, int n) {
    // A file shorter than one record and positions outside 1..record count are ignored.
    if (d.wiedergabe_laenge < diagnosesatz_laenge || n < 1 || n > ganze_saetze(d)) return;
    // A placeholder stands where the echo would be; the 256th byte is the next one's first,
    // a zero after the file's last byte.
    QFile f(d.wiedergabe_pfad);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(n - 1) * diagnosesatz_laenge + 1)) return;
    QByteArray satz = f.read(diagnosesatz_laenge);
    if (satz.isEmpty()) return;  // the file went or shrank since it was opened
    // A short last read is padded with zeros to one record.
    satz.resize(diagnosesatz_laenge, '\0');
    // The leading zero byte is the placeholder for the echo and is what diagnose_anzeigen drops
    // after decoding.
    d.h.rs232_antwort = QByteArray(1, '\0') + satz;
    // Each record shown from a file also refreshes the Nautic text.
    d.nautic_anfordern = true;
    diagnose_anzeigen(d);
    getriebe_neu_zeichnen(d);
    // Record n is shown at the time of index n - 1, so record 1 is at zero.
    d.lab_time.set_caption(zeit_text(n - 1, d.saetze_pro_sekunde));
}

void diagnose_entladen(Diagnose& d, bool& abbrechen) {
    auto& h = d.h;
    // A window that has already unloaded needs nothing more.
    if (d.geschlossen) return;
    // abbrechen keeps the window open until the running poll reaches schliessen_wenn_angefordert.
    if (d.abfrage_laeuft) {
        // The close is taken once; the poll on its way ends, closes the port and the
        // window, and nothing opens the port again. A second close only waits with it.
        abbrechen = true;
        if (d.schliessen_angefordert) return;
        if (d.aufzeichnung_laeuft) aufnahme_stoppen(d);
        if (d.wiedergabe_laeuft) wiedergabe_stoppen(d);
        d.Timer1.set_enabled(false);
        d.schliessen_angefordert = true;
        return;
    }
    if (d.aufzeichnung_laeuft) aufnahme_stoppen(d);
    if (d.wiedergabe_laeuft) wiedergabe_stoppen(d);
    d.Timer1.set_enabled(false);
    // The port is closed after a 0.1 s pause, and the diagnosis and test mode flags are reset.
    if (kabel_offen(d)) {
        pause(0.1);
        h.Comm1->set_port_open(false);
    }
    h.diagnose_aktiv = false;
    h.pruefmodus = false;
    d.geschlossen = true;
    // Redrawn once more so the gear diagram no longer follows the window that is gone.
    getriebe_neu_zeichnen(d);
}

void diagnose_schliessen(Diagnose& d) {
    // After the unload only hiding is left; otherwise the window is asked to close as by the user,
    // which runs the unload handler.
    if (d.geschlossen) {
        d.set_sichtbar(false);
        return;
    }
    d.benutzer_schliessen();
}

namespace {

void zeigen(hauptfenster::Hauptfenster& h) {
    // The window lives only for this call and is destroyed on return; its destructor finishes any
    // recording.
    auto d = std::make_unique<Diagnose>(h);
    auto g = d->geometrie();
    const auto& m = h.geometrie();
    // Centres the window over the main window.
    g.links = m.links + (m.breite - g.breite) / 2;
    g.oben = m.oben + (m.hoehe - g.hoehe) / 2;
    d->set_geometrie(g);
    diagnose_aktivieren(*d);
    // Returns when the modal window is hidden or closed.
    if (auto* dlg = formular::dienste().dialog) dlg->modal_zeigen(*d);
    // The window may have been hidden without its unload (the service ended it).
    if (!d->geschlossen) {
        bool abbrechen = false;
        // abfrage_laeuft is cleared so the unload is not deferred to a poll that will not come; it
        // then closes the port and resets the flags.
        d->abfrage_laeuft = false;
        diagnose_entladen(*d, abbrechen);
    }
}

}  // namespace

namespace {
// The test mode of the diagnosis holding the link: F12 sets h.pruefmodus before its
// click, also when that click finds the link taken.
std::optional<bool> haltender_pruefmodus;
}  // namespace

void diagnose_kabel_oeffnen(hauptfenster::Hauptfenster& h, bool pruefung) {
    // Kabelbelegung claims the link for this scope. When the link is taken, h.pruefmodus is
    // restored to the mode of the diagnosis that holds it, undoing what F12 set.
    Kabelbelegung belegung(h);
    if (!belegung) {
        h.pruefmodus = haltender_pruefmodus.value_or(false);
        return;
    }
    haltender_pruefmodus = pruefung;
    struct Ende {
        // Clears the holder's mode on every return, including a failed port open.
        ~Ende() { haltender_pruefmodus.reset(); }
    } ende;
    h.pruefmodus = pruefung;
    h.diagnose_quelle = 0;
    // When the port does not open, test mode is cleared and no window is shown.
    if (!rs232_port_open(h)) {
        h.pruefmodus = false;
        return;
    }
    zeigen(h);
}

void diagnose_karte_oeffnen(hauptfenster::Hauptfenster& h) {
    // No port is needed, but the window closes the port when it goes.
    Kabelbelegung belegung(h);
    // When the link is taken by another user, the card window is not shown either.
    if (!belegung) return;
    h.diagnose_quelle = 1;
    zeigen(h);
}

// The live window's table position; none when no diagnosis is active, no window of that name
// exists, or the field is not an integer.
std::optional<int> diagnose_tabellenposition(const hauptfenster::Hauptfenster& h) {
    if (!h.diagnose_aktiv) return std::nullopt;
    auto* d = dynamic_cast<Diagnose*>(formular::Formular::nach_name(QStringLiteral("frm_diagnose")));
    if (!d) return std::nullopt;
    bool ok = false;
    const int v = d->txt_tabelle.text().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString diagnose_dateiname(const QDateTime& zeit) {
    // yyMMdd_HHmm: six date digits, an underscore and four time digits, used as the default name
    // offered for a recording.
    return QStringLiteral("diagnose_") + zeit.toString(QStringLiteral("yyMMdd_HHmm")) + QStringLiteral(".dat");
}

}  // namespace datenkabel
