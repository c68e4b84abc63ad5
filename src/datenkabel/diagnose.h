#pragma once
// The diagnosis window frm_diagnose: the controller's live state polled over the data
// cable (with recording into a file and playback of one), or the card's own log
// diagnose.dat stepped through with a slider. Made per use and shown modally: while it
// polls, no other cable command may use the port.

#include "datenkabel/diagnosesatz.h"
#include "formular/formular.h"
#include "projekt/ganzdatei.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

class Pruefspalte;

using formular::Bezeichnung;
using formular::Bild;
using formular::Kontrollkasten;
using formular::Rahmen;
using formular::Schaltflaeche;
using formular::Schieberegler;
using formular::Steuerfeld;
using formular::Textfeld;
using formular::Zeitgeber;

inline constexpr formular::Farbe lampe_rot = formular::rgb(255, 0, 0);
inline constexpr int diagnose_breite = 9375;          // outer width in twips
inline constexpr int diagnose_breite_pruefung = 11910;  // with the production-test column
inline constexpr int diagnose_hoehe = 10035;

class Diagnose : public formular::Formular {
public:
    explicit Diagnose(hauptfenster::Hauptfenster& h);
    ~Diagnose() override;

    hauptfenster::Hauptfenster& h;

    // --- channels
    Rahmen& fra_prop;
    Steuerfeld<Bezeichnung> lab_prop;       // "Kanal #1:".. (index channel - 1)
    Steuerfeld<Bild> pic_prop;              // pulse-width bar
    Steuerfeld<Textfeld> txt_prop_wert;
    Steuerfeld<Bezeichnung> lab_prop_modus;
    Steuerfeld<Textfeld> txt_prop_neutral;
    // --- motors M1..M4
    Rahmen& fra_motor;
    Steuerfeld<Bezeichnung> lab_motor_kopf;   // 0..3
    Steuerfeld<Bezeichnung> lab_motor_zeile;  // 0 voltage .. 5 current
    Steuerfeld<Textfeld> txt_m_spannung, txt_m_soll, txt_m_ist, txt_m_bremse;  // 0..1
    Steuerfeld<Textfeld> txt_m_pwm;    // 0..3
    Steuerfeld<Textfeld> txt_m_strom;  // 2..3
    Bezeichnung& lab_lastregelung;
    Bezeichnung& shp_lastregelung;
    Bezeichnung& lab_handbremse;
    Bezeichnung& shp_handbremse;
    // --- servos
    Rahmen& fra_servoausgaenge;
    Steuerfeld<Bezeichnung> lab_servo;
    Steuerfeld<Textfeld> txt_servo;
    // --- miscellaneous
    Rahmen& fra_divers;
    Steuerfeld<Bezeichnung> lab_divers;  // row labels, see diagnose.cpp
    Textfeld& txt_firmware;
    Textfeld& txt_temperatur;
    Textfeld& txt_poti;
    Textfeld& txt_akku;
    Textfeld& txt_akkuschwelle;
    Textfeld& txt_strom;
    Textfeld& txt_lautstaerke;
    Textfeld& txt_geschwindigkeit;
    Textfeld& txt_geschwindigkeit_2;
    Textfeld& txt_tabelle;  // the throttle-table position; the gear diagram marks it
    Steuerfeld<Textfeld> txt_tabelle_speed;  // 0..1: bytes 69 and 73
    Textfeld& txt_hysterese;
    Steuerfeld<Textfeld> txt_sound;  // 0..3
    Textfeld& txt_fehlercode;
    // --- outputs
    Rahmen& fra_ausgaenge;
    Steuerfeld<Bezeichnung> lab_ausgang;
    Steuerfeld<Bezeichnung> shp_ausgang;
    Kontrollkasten& chk_test;
    // --- nautic / switch display
    Rahmen& fra_nautic;
    Textfeld& txt_nautic;
    Schaltflaeche& cmd_nautic_lesen;
    // --- recording and playback
    Rahmen& fra_sdcard;
    Schieberegler& sli_diagnose;
    Bezeichnung& lab_time;
    Schaltflaeche& cmd_diagnose_record;
    Schaltflaeche& cmd_diagnose_play;
    Schaltflaeche& cmd_exit;
    Bezeichnung& lab_status;
    // The connection lamp, lying over the status line's leading blanks.
    Bezeichnung& shp_online;
    // The production-test column, uncovered by the wider window.
    Rahmen& fra_pruefprogramm;
    Zeitgeber& Timer1;

    // --- state
    bool abfrage_laeuft = false;
    bool schliessen_angefordert = false;
    bool aufzeichnung_laeuft = false;
    bool wiedergabe_laeuft = false;
    int saetze_pro_sekunde = 20;
    std::int32_t aufzeichnung_satz = 0;
    bool nautic_anfordern = false;
    // The file the slider steps through (a recording or the card's log) and its length when
    // it was opened; each record shown is read from it on its own, since the card's log
    // grows by 25.6 KB a second while it is on, some 90 MB an hour.
    QString wiedergabe_pfad;
    qint64 wiedergabe_laenge = 0;
    int testschritt = 0;
    double testphase = 0;
    int testzyklen = 0;
    int timeout_zaehler = 0;
    int echo_zaehler = 0;
    std::array<std::uint16_t, 27> pruefmarken{};
    // The recording, written whole: it takes the chosen name when it stops.
    std::unique_ptr<projekt::Ganzdatei> aufzeichnung;
    // When the recording started (monotonic ms): a record is written per 1/20 s slot.
    std::int64_t aufzeichnung_start_ms = 0;
    // Set once the window has closed for good.
    bool geschlossen = false;
    // The production-test evaluation, run after each good live poll in that mode
    // (pruefprogramm.h: the column's controls and the evaluation of the column).
    std::function<void(Diagnose&)> pruefprogramm_auswerten;
    std::unique_ptr<Pruefspalte> pruefspalte;
    // Polls sent and good records decoded since the window opened.
    int abfragen_gesendet = 0;
    int saetze_gezeigt = 0;
};

// Record length in bytes and the recording time base.
inline constexpr int aufzeichnung_saetze_pro_sekunde = 20;

// --- opening (the menu and the buttons call these)
// Diagnosis over the cable (F6, cmd_m_lnk_3(1)); pruefung: production-test mode (F12).
// Opens the port with identify; when that fails the window is not shown.
void diagnose_kabel_oeffnen(hauptfenster::Hauptfenster& h, bool pruefung = false);
// The card's log (SD menu); no port is needed.
void diagnose_karte_oeffnen(hauptfenster::Hauptfenster& h);

// --- the window's routines (tests call them directly)
// Each activation: captions, flags, the timer or the card's log.
void diagnose_aktivieren(Diagnose& d);
void diagnose_tick(Diagnose& d);
void diagnose_abfragen(Diagnose& d);
// Decodes the record in h.rs232_antwort (its first character is the echo or a
// placeholder) into the window; leaves rs232_antwort without its first character.
void diagnose_anzeigen(Diagnose& d);
void diagnose_aufnahme_klick(Diagnose& d);
void diagnose_wiedergabe_klick(Diagnose& d);
// Shows record n (1-based) of the file at wiedergabe_pfad.
void diagnose_satz_zeigen(Diagnose& d, int n);
// Form_Unload: abbrechen is set when a poll is running (the poll closes it later).
void diagnose_entladen(Diagnose& d, bool& abbrechen);
// cmd_exit, Escape, the end of the production test: unload, then hide.
void diagnose_schliessen(Diagnose& d);

// The live throttle-table position the gear diagram marks while the window is open.
std::optional<int> diagnose_tabellenposition(const hauptfenster::Hauptfenster& h);
// "diagnose_" + YYMMDD_HHmm + ".dat"
QString diagnose_dateiname(const QDateTime& zeit);

}  // namespace datenkabel
