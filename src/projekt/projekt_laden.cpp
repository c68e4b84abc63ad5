// The project reader: a project file into the sound table, the CV holders, the sequence
// records, the servo tables, the note and the output names, then the refresh of every view.
//
// Reading is tolerant: a missing key reads as an empty value and gets its default, a value
// its target cannot take is skipped, and whatever the file does not feed keeps what it held.
// The order of the CV rows matters: writing a holder runs its handler, which may preset
// settings that later rows then overwrite. The rows are read twice, so that what is loaded
// does not depend on the project open before (einstellungen_nochmals).

#include "projekt/projekt_laden.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "editoren/servos.h"
#include "editoren/bus.h"
#include "projekt/ansi_text.h"
#include "projekt/cv_katalog.h"
#include "projekt/einstellungen.h"
#include "projekt/ini_datei.h"
#include "projekt/konvertierung.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "editoren/ausgaenge.h"
#include "editoren/bus.h"
#include "editoren/freigaben.h"
#include "editoren/funktionen.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/nautic.h"
#include "editoren/servos.h"
#include "sound/sounds.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <stdexcept>

namespace projekt {

using formular::Funktionswahl;
using formular::Liste;
using formular::Schieberegler;
using formular::Textfeld;
using hauptfenster::Hauptfenster;

bool version_akzeptiert(const QString& version) {
    return version.startsWith(QStringLiteral("QTX-4-M "), Qt::CaseInsensitive) ||
           version.startsWith(QStringLiteral("PLK-QA-5"), Qt::CaseInsensitive);
}

qsizetype notiz_laenge_in_datei(const QString& notiz) { return in_ansi(zeilenumbruch_kodieren(notiz)).size(); }

bool ist_datei(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    const QFileInfo fi(pfad);
    return fi.exists() && fi.isFile();
}

QString soundpfad_ergaenzen(const QString& filename, const QString& projektpfad) {
    if (filename.isEmpty()) return filename;
    if (filename.indexOf(QStringLiteral(":\\"), 1) >= 1) return filename;
    if (filename.contains(QStringLiteral("\\\\"))) return filename;
    // A leading ":" would be a Qt resource, which a stored name never is.
    if (!filename.startsWith(u':') && QDir::isAbsolutePath(filename)) return filename;
    return pfad_von(projektpfad) + filename;
}

QString rohtext(const QString& wert, const QString& vorgabe) { return wert.isEmpty() ? vorgabe : wert; }

std::optional<double> regionale_zahl(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double w = locale.toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return w;
}

std::optional<int> listenelement(const QStringList& elemente, int m) {
    if (m < 1 || m > elemente.size()) return 0;
    return ganzzahl_aus(elemente[m - 1]);
}

namespace {

// A progress step on bar 1; the sound stage writes its own labels without the blank.
void fortschritt(Hauptfenster& h, int wert) {
    h.bar_fortschritt[1].set_wert(wert);
    h.lab_fortschritt[1].set_caption(QString::number(wert) + QStringLiteral(" %"));
    warten(0);
}

// The reader's access to one open file and the window it fills.
class Leser {
public:
    Leser(Hauptfenster& h, const IniDatei& d, const QString& pfad)
        : h_(h), d_(d), pfad_(pfad), loc_(regional()) {}

    void sounds();
    void cv_teil1();
    void ausgangssequenzen();
    void funktionssequenzen();
    void servosequenzen();
    void cv_teil2();
    void einstellungen_nochmals();

private:
    QString cv(int n) const { return d_.wert(QStringLiteral("CV"), cv_schluessel(n)); }

    template <class T>
    T& halter(int n) const {
        const auto v = cv_halter(h_, n);
        T* t = v.empty() ? nullptr : dynamic_cast<T*>(v.front());
        if (!t)
            throw std::logic_error(("no holder for " + cv_schluessel(n)).toStdString());
        return *t;
    }
    Textfeld& feld(int n) const { return halter<Textfeld>(n); }

    // CVs von..bis by their catalogue rows' read rules.
    void lesen(int von, int bis = -1, int schritt = 1) {
        for (int n = von; n <= (bis < 0 ? von : bis); n += schritt)
            cv_einlesen(h_, n, cv(n), h_.version_plk, loc_);
    }
    // A slider read, then its value label written whether the value was taken or not.
    void regler(int von, int bis = -1, int schritt = 1) {
        for (int n = von; n <= (bis < 0 ? von : bis); n += schritt) {
            lesen(n);
            editoren::servos::servo_regler_beschriften(h_, cv_eintrag(n)->index);
        }
    }
    void lenkschwellen();
    void gaskurve(int kurve);

    Hauptfenster& h_;
    const IniDatei& d_;
    const QString& pfad_;
    const QLocale loc_;
    bool nochmals_ = false;
};

void Leser::sounds() {
    auto& zustand = h_.zustand;
    for (int s = 1; s <= anzahl_slots; ++s) {
        const QString abschnitt = QStringLiteral("SOUND") + QString::number(s).rightJustified(3, u'0');
        auto w = [&](const char* k) { return d_.wert(abschnitt, QString::fromLatin1(k)); };
        Soundslot& slot = h_.soundtabelle[s];
        slot.beschreibung = w("BESCHREIBUNG");
        // A path may be longer than an ordinary value (deep folders); cut it would name
        // no file.
        slot.filename = soundpfad_ergaenzen(
            d_.wert(abschnitt, QStringLiteral("FILENAME"), QString(), puffer_lang), pfad_);
        if (auto z = ganzzahl_aus(w("AUSGANG"))) slot.ausgang = std::int16_t(*z);
        if (auto z = ganzzahl_aus(w("SEQUENZ"))) slot.sequenz = std::int16_t(*z);
        if (auto z = ganzzahl_aus(w("MODE"))) slot.mode = std::int16_t(*z);
        // An SD import carries the volumes already applied on the card.
        if (zustand.sd_import_aktiv)
            slot.volume = 100;
        else if (auto z = ganzzahl_aus(w("VOLUME")))
            slot.volume = std::int16_t(*z <= 9 ? 100 : *z);
        const int stufe = 30 * s / anzahl_slots;
        if (stufe % 10 == 0) {
            h_.bar_fortschritt[1].set_wert(stufe);
            h_.lab_fortschritt[1].set_caption(QString::number(stufe) + QStringLiteral("%"));
        }
        warten(0);
    }
}

// The steering thresholds: on and off must both be numbers, not one apart and not both
// 10; otherwise they get their defaults, and "off" is at least 5.
void Leser::lenkschwellen() {
    lesen(262, 265);
    auto& ein = feld(262);
    auto& aus = feld(263);
    auto zahl = [&](const Textfeld& f) { return regionale_zahl(f.text(), loc_); };
    auto vorgabe = [&] {
        ein.set_text(QStringLiteral("40"));
        aus.set_text(QStringLiteral("10"));
    };
    if (!zahl(ein) || !zahl(aus) || *zahl(aus) - *zahl(ein) == 1) vorgabe();
    if (!zahl(aus) || *zahl(aus) < 5) aus.set_text(QStringLiteral("10"));
    if (!zahl(ein) || !zahl(aus) || (*zahl(ein) == 10 && *zahl(aus) == 10)) vorgabe();
}

// A curve with a point below 1 is broken: the rest is not read and the curve is reset.
void Leser::gaskurve(int kurve) {
    for (int i = 0; i < 10; ++i) {
        const int v = 750 + 20 * kurve + i, r = v + 10;
        lesen(v);
        lesen(r);
        if (fuehrende_zahl(cv(v)) < 1 || fuehrende_zahl(cv(r)) < 1) {
            h_.xts_gaskurve.set_aktiver_tab(kurve);
            h_.konfig.cmd_reset[4].klick();
            return;
        }
    }
}

// The order matters: a holder's handler may preset settings that later CVs overwrite.
void Leser::cv_teil1() {
    lesen(44);
    // Servos 3 and 4 take their options once their output boxes are read, and the bus
    // receiver boxes (CV476 bits 0..2) have their rule before the other bits.
    for (int n : {4, 5, 6, 7, 8, 9, 470, 471}) lesen(n);
    editoren::servos::servo34_optionen_anwenden(h_);
    for (int n : {472, 473, 474, 475}) lesen(n);
    {
        const auto z = ganzzahl_aus(cv(476));
        if (z) cv_bits_setzen(h_, 476, *z, 0, 2);
        editoren::bus::empfaenger_optionen_anwenden(h_, 0);
        if (z) cv_bits_setzen(h_, 476, *z, 3, 7);
    }
    lesen(477, 478);
    // Driving sound, gears and their values.
    lesen(10, 13);
    lesen(14, 15);
    lesen(16, 43);
    lesen(47);
    // Battery, smoke, driving sound 2.
    lesen(48);
    lesen(91, 98);
    // Nautic pickers, row by row of both switches, and the memory boxes.
    for (int i = 0; i < 24; ++i) {
        lesen(50 + i);
        lesen(360 + i);
    }
    for (int n : {351, 352, 353, 355, 356, 357}) lesen(n);
    if (!nochmals_) fortschritt(h_, 40);
    // Nautic manual settings and types, random sounds, channel thresholds.
    lesen(82, 89);
    lesen(392, 399);
    lesen(90);
    lesen(400);
    lesen(100, 123);
    lesen(130, 141);
    lesen(590, 613);
    lesen(878, 901);
    // Channel inversion, outputs and their parameters.
    lesen(142);
    lesen(148);
    lesen(150, 161);
    lesen(620, 623);
    lesen(162, 173);
    lesen(630, 633);
    lesen(174, 197);
    lesen(640, 643);
    lesen(650, 653);
    lesen(124, 126);
    lesen(198, 201);
    if (!nochmals_) fortschritt(h_, 50);
    // Lights, volume, battery thresholds, ship, steering thresholds.
    lesen(202, 214);
    lesen(216);
    lesen(218, 219);
    lenkschwellen();
    // Channel, TRUPO pickers.
    lesen(220, 255);
    lesen(512, 583);
    lesen(806, 877);
    lesen(270, 299);
    // Servos 1 and 2, then 3 and 4.
    regler(300, 318, 2);
    regler(320, 321);
    lesen(322, 325);
    regler(660, 678, 2);
    regler(680, 681);
    lesen(682, 685);
    if (!nochmals_) fortschritt(h_, 60);
}

void Leser::cv_teil2() {
    // Servo-sequence steps, trigger delays, motors M3 and M4, mixer, battle unit.
    lesen(401, 402);
    lesen(480, 487);
    lesen(690);
    lesen(694);
    lesen(691);
    lesen(695);
    lesen(692);
    lesen(696);
    lesen(702, 703);
    lesen(706);
    // Multi-function pickers, light switch, throttle curves.
    lesen(710, 721);
    lesen(726, 748);
    // No rule of another setting writes a curve's points: read once, with its reset.
    if (!nochmals_) {
        gaskurve(0);
        gaskurve(1);
    }
    // Bus channels, control pads, digital switches.
    lesen(790, 805);
    lesen(902, 950);
    lesen(959, 1007);
    lesen(1024, 1087);
}

// Every setting read once more, in the same order. While the first pass filled the holders,
// the rules their clicks run met the previous project's values wherever a later key had not
// been read yet (a box that blocks another, the bit read after its partner) and did not run
// where a holder already held the file's value (a channel list taking its channel): either
// way a value of the file could be lost or kept by what was open before. Now every rule
// meets the file's values, a value a rule took away is set again, and of two settings that
// exclude each other the one read later wins as in a single reading. What the handlers
// preset for later keys was overwritten in the first pass and is not preset again.
void Leser::einstellungen_nochmals() {
    nochmals_ = true;
    cv_teil1();
    cv_teil2();
    nochmals_ = false;
}

// A sequence byte: values that a byte cannot hold are skipped.
void byte_setzen(std::uint8_t& ziel, std::optional<int> wert) {
    if (wert && *wert >= 0 && *wert <= 255) ziel = std::uint8_t(*wert);
}
std::optional<int> mindestens(std::optional<int> z, int grenze, int ersatz) {
    if (z && *z < grenze) return ersatz;
    return z;
}
QString zweistellig(int n) { return QString::number(n).rightJustified(2, u'0'); }
// A step's function: one no step may hold (no function has the number, or it is a function
// sequence; a damaged file) is none, so that it never reaches the card as it came. One a
// byte cannot hold is skipped like any byte.
std::optional<int> schrittfunktion(std::optional<int> z) {
    if (z && *z <= 255 && !editoren::funktionssequenzen::schrittfunktion(*z)) return 0;
    return z;
}

void Leser::ausgangssequenzen() {
    namespace af = a_seq_feld;
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        warten(0);
        const QString abschnitt = QStringLiteral("A_SEQ ") + zweistellig(n);
        auto w = [&](const QString& k) { return d_.wert(abschnitt, k); };
        auto zahl = [&](const char* k) { return ganzzahl_aus(w(QString::fromLatin1(k))); };
        std::uint8_t* r = h_.sequenzen.a_seq(n);
        byte_setzen(r[af::schritte], mindestens(zahl("STEPS"), 1, 10));
        byte_setzen(r[af::schleife_start], mindestens(zahl("LOOP_START"), 1, 1));
        byte_setzen(r[af::schleife_ende], mindestens(zahl("LOOP_STOP"), 1, 10));
        // A damaged header is not written on as it came.
        sequenzkopf_klemmen(r[af::schritte], r[af::schleife_start], r[af::schleife_ende]);
        byte_setzen(r[af::sofortstopp], mindestens(zahl("SOFORTSTOP"), 1, 0));
        const QStringList ausgaenge = w(QStringLiteral("AUSGANG")).split(u';');
        for (int m = 1; m <= 16; ++m)
            byte_setzen(r[af::ausgang_benutzt + m - 1], mindestens(listenelement(ausgaenge, m), 0, 0));
        const QStringList dauer = w(QStringLiteral("DAUER")).split(u';');
        for (int k = 1; k <= seq_schritte_max; ++k)
            byte_setzen(r[af::dauer + k - 1], mindestens(listenelement(dauer, k), 1, 1));
        for (int k = 1; k <= seq_schritte_max; ++k) {
            const QStringList pegel = w(QLatin1Char('S') + zweistellig(k) + QStringLiteral("_A")).split(u';');
            for (int m = 1; m <= 16; ++m)
                byte_setzen(r[af::pegel_index(m, k)], mindestens(listenelement(pegel, m), 0, 0));
        }
    }
}

void Leser::funktionssequenzen() {
    namespace ff = f_seq_feld;
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        warten(0);
        const QString abschnitt = QStringLiteral("F_SEQ ") + zweistellig(n);
        auto w = [&](const QString& k) { return d_.wert(abschnitt, k); };
        auto zahl = [&](const char* k) { return ganzzahl_aus(w(QString::fromLatin1(k))); };
        std::uint8_t* r = h_.sequenzen.f_seq(n);
        byte_setzen(r[ff::schritte], mindestens(zahl("STEPS"), 1, 10));
        byte_setzen(r[ff::schleife_start], mindestens(zahl("LOOP_START"), 1, 1));
        byte_setzen(r[ff::schleife_ende], mindestens(zahl("LOOP_STOP"), 1, 10));
        byte_setzen(r[ff::modus], mindestens(zahl("OPTION"), 1, 0));
        sequenzkopf_klemmen(r[ff::schritte], r[ff::schleife_start], r[ff::schleife_ende]);
        // Step function numbers are stored in today's numbering whatever the version.
        for (int k = 1; k <= seq_schritte_max; ++k) {
            const QStringList e = w(QLatin1Char('S') + zweistellig(k)).split(u';');
            byte_setzen(r[ff::funktion(k)], schrittfunktion(mindestens(listenelement(e, 1), 0, 0)));
            byte_setzen(r[ff::ein_aus(k)], mindestens(listenelement(e, 2), 0, 0));
            byte_setzen(r[ff::dauer(k)], mindestens(listenelement(e, 3), 1, 1));
        }
    }
}

void Leser::servosequenzen() {
    for (int k = 1; k <= 10; ++k) {
        const QString s = QLatin1Char('S') + zweistellig(k);
        for (int q = 0; q < 2; ++q) {
            const QString nr = QString::number(q + 1);
            h_.s_seq_pos[size_t(k)][size_t(q)] =
                rohtext(d_.wert(QStringLiteral("S_SEQ_POS_") + nr, s), s_seq_pos_standard);
            h_.s_seq_speed[size_t(k)][size_t(q)] =
                rohtext(d_.wert(QStringLiteral("S_SEQ_SPEED_") + nr, s), s_seq_speed_standard);
        }
    }
}

}  // namespace

void projekt_laden_abschluss(Hauptfenster& h, const IniDatei& datei, const QString& pfad) {
    auto& z = h.zustand;
    auto& k = h.konfig;
    // The note and the output names. A note longer than the reader keeps (written by hand, or
    // by a program that let it grow) is cut to it, and the user is told once the load is done.
    QString notiz = datei.wert(QStringLiteral("Projekt-Notizen"), QStringLiteral("Notiz"), QString(),
                               std::numeric_limits<int>::max());
    const bool notiz_gekuerzt = notiz.size() > notiz_hoechstlaenge;
    if (notiz_gekuerzt) notiz.truncate(notiz_hoechstlaenge);
    h.txt_projektnotiz.set_text(zeilenumbruch_dekodieren(notiz));
    for (int i = 0; i <= 17; ++i)
        k.txt_a_name[i].set_text(datei.wert(QStringLiteral("Ausgangs-Bemerkung"),
                                            QStringLiteral("Ausgang ") + zweistellig(i), QString(),
                                            puffer_lang));
    // A project of the earlier module gets this module's defaults.
    const bool plk = pfad.endsWith(QStringLiteral(".plk"), Qt::CaseSensitive);
    if (plk) plk_vorgaben_anwenden(h);
    fortschritt(h, 90);
    // The project takes the file's name; an earlier module's file is renamed to this
    // module's extension (only the extension changes, never a folder that holds ".plk").
    z.projektdatei = plk ? pfad.chopped(4) + QStringLiteral(".qtx-4-m") : pfad;
    z.datei_fremd = plk && QFileInfo::exists(z.projektdatei);
    h.set_caption(fenstertitel(h.tonarix_version, z.projektdatei));
    z.projektordner = pfad_von(pfad);
    projektordner_zeigen(h);
    z.projekt_startordner = z.projektordner;
    z.soundordner = z.projektordner;
    // The WAV check, the page shown, the recent list and the rows the activation boxes
    // allow.
    sound::sounds_pruefen(h);
    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    h.seite_anzeigen();
    recent_liste_aktualisieren(h);
    // The rebuilds below do nothing while laden_aktiv is set.
    z.laden_aktiv = false;
    z.datei_wird_gelesen = false;
    // Function names and sound labels, the sequences shown (none was shown, so nothing is
    // committed), the enabled states by the settings read (with the channel page), the
    // servo-sequence grids and the light switch.
    sound::slotnamen_auffrischen(h);
    h.a_seq_nr = 11;
    editoren::ausgaenge::a_seq_umschalten(h);
    h.f_seq_nr = 11;
    editoren::funktionssequenzen::f_seq_umschalten(h);
    editoren::freigaben_anwenden(h);
    editoren::servos::s_seq_tabelle_aufbauen(h);
    editoren::ausgaenge::lichtschalter_tabelle_anzeigen(h);
    // A clean state; the progress bar goes away after a moment at 100 %.
    h.lab_status.set_caption(QString());
    z.projekt_geaendert = false;
    z.sounds_geaendert = false;
    z.sd_import_aktiv = false;
    formular::mauszeiger(formular::Mauszeiger::Normal);
    fortschritt(h, 100);
    warten(0.2);
    h.bar_fortschritt[1].set_visible(false);
    h.lab_fortschritt[1].set_visible(false);
    warten(0);
    // The note shown is not the file's: the project is changed, and a save keeps only it.
    if (notiz_gekuerzt) {
        z.projekt_geaendert = true;
        h.status_konfiguration_changed();
        QString text = h.text(641);
        if (text.contains(QLatin1String("%1"))) text = text.arg(notiz_hoechstlaenge);
        formular::meldung(QDir::toNativeSeparators(pfad) + QStringLiteral("\r\n\r\n") + text, QString(),
                          formular::Symbol::Warnung);
    }
}

bool projekt_laden(Hauptfenster& h, const QString& pfad) {
    h.lab_status.set_caption(h.text(443));
    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    Dateiinhalt::Stand stand = Dateiinhalt::Stand::Fehlt;
    const IniDatei datei = IniDatei::lesen(pfad, Kodierung::Ansi, nullptr, groesste_projektdatei, &stand);
    const QString version = datei.wert(QStringLiteral("SOUNDMODUL"), QStringLiteral("VERSION"));
    // A file that is no project of this module or the earlier one is refused and leaves
    // the project as it was.
    if (!version_akzeptiert(version)) {
        formular::mauszeiger(formular::Mauszeiger::Normal);
        if (auto* dialog = formular::dienste().dialog) {
            if (stand == Dateiinhalt::Stand::ZuGross)
                dialog->meldung(zu_gross_meldung(h.text(576), pfad, groesste_projektdatei), h.text(631),
                                formular::Symbol::Fehler, formular::Knoepfe::Ok);
            else if (version.isEmpty())
                dialog->meldung(h.text(632) + QStringLiteral("!"), h.text(631), formular::Symbol::Fehler,
                                formular::Knoepfe::Ok);
            else
                dialog->meldung(h.text(297) + QStringLiteral(" '") + pfad + QStringLiteral("'!"), h.text(137),
                                formular::Symbol::Fehler, formular::Knoepfe::Ok);
        }
        h.lab_status.set_caption(h.text(631) + QStringLiteral("."));
        h.zustand.sd_import_aktiv = false;
        return false;
    }
    // Progress on bar 1 alone, at the left edge and wide.
    {
        auto& balken = h.bar_fortschritt[1];
        balken.set_position(120, balken.oben());
        balken.set_groesse(5415, balken.hoehe());
        balken.set_wert(0);
        h.lab_fortschritt[1].set_caption(QStringLiteral("0%"));
        balken.set_visible(true);
        h.lab_fortschritt[1].set_visible(true);
        warten(0);
    }
    h.version_plk = version_aus(version);
    h.zustand.datei_wird_gelesen = true;
    h.zustand.laden_aktiv = true;
    // Sounds, settings, sequences, settings again, in the file's order of reading; then all
    // settings once more.
    Leser leser(h, datei, pfad);
    leser.sounds();
    leser.cv_teil1();
    leser.ausgangssequenzen();
    fortschritt(h, 70);
    leser.funktionssequenzen();
    fortschritt(h, 80);
    leser.servosequenzen();
    leser.cv_teil2();
    leser.einstellungen_nochmals();
    projekt_laden_abschluss(h, datei, pfad);
    return true;
}

}  // namespace projekt
