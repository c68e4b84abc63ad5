// The project reader: a project file into the sound table, the CV holders, the sequence
// records, the servo tables, the note and the output names, then the refresh of every view.
//
// Reading is tolerant: a missing key reads as an empty value and gets its default, a value
// its target cannot take is skipped, and whatever the file does not feed keeps what it held.
// The order of the CV rows matters: writing a holder runs its handler, which may preset
// settings that later rows then overwrite.

#include "projekt/projekt_laden.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "projekt/einstellungen.h"
#include "projekt/ini_datei.h"
#include "projekt/konvertierung.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "editoren/ausgaenge.h"
#include "editoren/bus.h"
#include "editoren/funktionen.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/nautic.h"
#include "editoren/servos.h"
#include "sound/sounds.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFileInfo>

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
    Liste& liste(int n) const { return halter<Liste>(n); }

    // --- the reading rules of the CV rows
    void katalog(int n) { cv_setzen(h_, n, cv(n), loc_); }
    void zahltext_lesen(int n) { feld(n).set_text(zahltext(cv(n), loc_)); }
    void roh(int n, const QString& vorgabe = QString()) { feld(n).set_text(rohtext(cv(n), vorgabe)); }
    // A list index the list does not have is skipped; -1 selects no entry.
    static void index_setzen(Liste& l, std::optional<int> i) {
        if (i && *i >= -1 && *i < l.anzahl()) l.set_list_index(*i);
    }
    enum class Minus { Bleibt, EinsZuNull, NegativZuNull };
    static std::optional<int> korrigiert(std::optional<int> z, Minus regel) {
        if (!z) return z;
        if (regel == Minus::EinsZuNull && *z == -1) return 0;
        if (regel == Minus::NegativZuNull && *z < 0) return 0;
        return z;
    }
    void listenindex(int n, Minus regel = Minus::Bleibt) {
        index_setzen(liste(n), korrigiert(ganzzahl_aus(cv(n)), regel));
    }
    void funktion(int n, Minus regel) {
        auto z = korrigiert(ganzzahl_aus(cv(n)), regel);
        if (!z) return;
        halter<Funktionswahl>(n).set_funktion_nr(convert_funktion(*z, h_.version_plk));
    }
    struct Grenzen {
        int min, max, ersatz;  // a value outside min..max becomes ersatz
    };
    // A slider value outside the slider's range is skipped; the label is written anyway.
    void regler(int n, std::optional<Grenzen> g = std::nullopt) {
        auto& s = halter<Schieberegler>(n);
        if (auto z = ganzzahl_aus(cv(n))) {
            int w = (g && (*z < g->min || *z > g->max)) ? g->ersatz : *z;
            if (w >= s.minimum() && w <= s.maximum()) s.set_wert(w);
        }
        editoren::servos::servo_regler_beschriften(h_, cv_eintrag(n)->index);
    }
    void bits(int n) { katalog(n); }
    // A field that should hold a number: the number read as the leading number.
    void zahl_mit_ersatz(int n, bool (*ersetzen)(double), const QString& ersatz) {
        const double w = fuehrende_zahl(cv(n));
        feld(n).set_text(ersetzen(w) ? ersatz : zahl_regional(w, loc_));
    }
    QString regional_formatiert(double w, int nachkommastellen) const {
        QString t = formatieren(w, 1, nachkommastellen);
        return t.replace(QLatin1Char('.'), dezimaltrenner(loc_));
    }
    void schwellen(int von, int bis);
    void lenkschwellen();
    void gaskurve(int kurve);

    Hauptfenster& h_;
    const IniDatei& d_;
    const QString& pfad_;
    const QLocale loc_;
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

// Four switching thresholds per channel; a stored 1 is what a broken older file holds.
void Leser::schwellen(int von, int bis) {
    static const char* const ersatz[] = {"60", "20", "20", "60"};
    for (int n = von; n <= bis; ++n) {
        roh(n, QStringLiteral("1"));
        auto& f = feld(n);
        if (regionale_zahl(f.text(), loc_) == 1.0)
            f.set_text(QString::fromLatin1(ersatz[(n - von) % 4]));
    }
}

void Leser::lenkschwellen() {
    for (int n = 262; n <= 265; ++n) roh(n);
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
    auto& abbiegen = feld(265);
    if (abbiegen.text().isEmpty()) abbiegen.set_text(QStringLiteral("100"));
}

// A curve with a point below 1 is broken: the rest is not read and the curve is reset.
void Leser::gaskurve(int kurve) {
    for (int i = 0; i < 10; ++i) {
        const int v = 750 + 20 * kurve + i, r = v + 10;
        zahltext_lesen(v);
        zahltext_lesen(r);
        if (fuehrende_zahl(cv(v)) < 1 || fuehrende_zahl(cv(r)) < 1) {
            h_.xts_gaskurve.set_aktiver_tab(kurve);
            h_.konfig.cmd_reset[4].klick();
            return;
        }
    }
}

void Leser::cv_teil1() {
    // 1
    zahltext_lesen(44);
    // 2
    for (int n : {4, 5, 6, 7, 8, 9, 470, 471}) bits(n);
    editoren::servos::servo34_optionen_anwenden(h_);
    for (int n : {472, 473, 474, 475}) bits(n);
    {
        const auto z = ganzzahl_aus(cv(476));
        if (z) cv_bits_setzen(h_, 476, *z, 0, 2);
        editoren::bus::empfaenger_optionen_anwenden(h_, 0);
        if (z) cv_bits_setzen(h_, 476, *z, 3, 7);
    }
    for (int n : {477, 478}) bits(n);
    // 3, 4
    for (int n = 10; n <= 13; ++n) roh(n, QStringLiteral("1"));
    listenindex(14);
    listenindex(15);
    // 5
    for (int n = 16; n <= 43; ++n) zahltext_lesen(n);
    zahltext_lesen(47);
    // 6..9
    listenindex(48);
    for (int n = 91; n <= 93; ++n) roh(n, QStringLiteral("0"));
    zahltext_lesen(94);
    listenindex(95);
    // 10: the centre of driving sound 2 in ms.
    {
        auto z = regionale_zahl(cv(96), loc_);
        double w = (!z || *z > 2 || *z < 1) ? 1.5 : *z;
        feld(96).set_text(regional_formatiert(w, 2));
    }
    // 11, 12
    zahl_mit_ersatz(97, [](double w) { return w < 1; }, QStringLiteral("5"));
    zahl_mit_ersatz(98, [](double w) { return w < 60; }, QStringLiteral("150"));
    // 13: the Nautic pickers keep a stored -1.
    for (int i = 0; i < 24; ++i) {
        funktion(50 + i, Minus::Bleibt);
        funktion(360 + i, Minus::Bleibt);
    }
    // 14, 15
    for (int n : {351, 352, 353, 355, 356, 357}) bits(n);
    fortschritt(h_, 40);
    // 16
    for (int n = 82; n <= 89; ++n) roh(n, QStringLiteral("1"));
    for (int n = 392; n <= 399; ++n) roh(n, QStringLiteral("1"));
    // 17, 18
    katalog(90);
    katalog(400);
    for (int n = 100; n <= 107; ++n) katalog(n);
    // 19, 20
    for (int n = 108; n <= 123; ++n) roh(n, QStringLiteral("1"));
    schwellen(130, 141);
    schwellen(590, 613);
    schwellen(878, 901);
    // 21..23
    bits(142);
    bits(148);
    auto ausgang = [&](int n) {
        auto z = korrigiert(ganzzahl_aus(cv(n)), Minus::EinsZuNull);
        if (z) z = convert_ausgang(*z, h_.version_plk);
        index_setzen(liste(n), z);
    };
    for (int n = 150; n <= 161; ++n) ausgang(n);
    for (int n = 620; n <= 623; ++n) ausgang(n);
    for (int n = 162; n <= 173; ++n) listenindex(n, Minus::EinsZuNull);
    for (int n = 630; n <= 633; ++n) listenindex(n, Minus::EinsZuNull);
    // 24..27
    for (int n = 174; n <= 197; ++n) roh(n, QStringLiteral("1"));
    for (int n = 640; n <= 643; ++n) roh(n, QStringLiteral("1"));
    for (int n = 650; n <= 653; ++n) roh(n, QStringLiteral("1"));
    listenindex(124);
    funktion(125, Minus::EinsZuNull);
    // The PIN keeps its leading zeros on screen.
    if (auto z = korrigiert(ganzzahl_aus(cv(126)), Minus::EinsZuNull))
        feld(126).set_text(formatieren(*z, 4, 0));
    // 28..30
    bits(198);
    bits(199);
    katalog(200);
    katalog(201);
    fortschritt(h_, 50);
    // 31..34
    for (int n = 202; n <= 208; ++n) roh(n, QStringLiteral("1"));
    listenindex(209);
    zahl_mit_ersatz(210, [](double w) { return w == 0; }, QStringLiteral("100"));
    listenindex(211);
    // 35: battery thresholds in volts.
    for (int n : {212, 213}) {
        double w = zahl_aus_text(cv(n));
        if (w > 14 || w < 4.5) w = n == 212 ? 5.0 : 5.5;
        feld(n).set_text(regional_formatiert(w, 1));
    }
    // 36..39
    katalog(214);
    listenindex(216);
    zahl_mit_ersatz(218, [](double w) { return w == 0; }, QStringLiteral("30"));
    zahltext_lesen(219);
    // 40
    lenkschwellen();
    // 41
    for (auto [von, bis] : std::initializer_list<std::pair<int, int>>{{220, 255}, {512, 583}, {806, 877}, {270, 299}})
        for (int n = von; n <= bis; ++n) funktion(n, Minus::EinsZuNull);
    // 42..44: servos 1 and 2.
    for (int n = 300; n <= 318; n += 2) regler(n);
    regler(320);
    regler(321);
    listenindex(322, Minus::NegativZuNull);
    listenindex(323, Minus::NegativZuNull);
    zahltext_lesen(324);
    zahltext_lesen(325);
    // 45..48: servos 3 and 4.
    for (int n = 660; n <= 678; n += 2) regler(n, Grenzen{700, 2300, 1500});
    regler(680, Grenzen{1, 20, 10});
    regler(681, Grenzen{1, 20, 10});
    listenindex(682, Minus::NegativZuNull);
    listenindex(683, Minus::NegativZuNull);
    zahltext_lesen(684);
    zahltext_lesen(685);
    fortschritt(h_, 60);
}

void Leser::cv_teil2() {
    // 49, 50
    for (int n : {401, 402}) {
        const QString w = cv(n);
        const auto z = regionale_zahl(w, loc_);
        feld(n).set_text(!z || *z == 0 ? QStringLiteral("2") : w);
    }
    for (int n = 480; n <= 487; ++n) roh(n);
    // 51..55
    katalog(690);
    katalog(694);
    listenindex(691, Minus::NegativZuNull);
    listenindex(695, Minus::NegativZuNull);
    zahltext_lesen(692);
    zahltext_lesen(696);
    roh(702, QStringLiteral("100"));
    roh(703, QStringLiteral("100"));
    listenindex(706, Minus::EinsZuNull);
    // 56..58
    for (int n = 710; n <= 721; ++n) funktion(n, Minus::EinsZuNull);
    listenindex(726);
    listenindex(727);
    for (int n = 728; n <= 748; n += 2)
        if (auto z = korrigiert(ganzzahl_aus(cv(n)), Minus::EinsZuNull))
            cv_setzen(h_, n, QString::number(*z), loc_);
    // 59, 60
    gaskurve(0);
    gaskurve(1);
    // 61: a bus channel the list does not offer means none.
    for (int n = 790; n <= 805; ++n) {
        auto& l = liste(n);
        auto z = ganzzahl_aus(cv(n));
        if (z && (*z == -1 || *z >= l.anzahl())) z = 0;
        index_setzen(l, z);
    }
    // 62..65: a pad type list has one entry, which only 0 selects.
    auto pad_typ = [&](int n) {
        auto& l = liste(n);
        if (ganzzahl_aus(cv(n)) == 0 && l.anzahl() > 0) l.set_list_index(0);
    };
    pad_typ(902);
    for (int n = 903; n <= 950; ++n) funktion(n, Minus::EinsZuNull);
    pad_typ(959);
    for (int n = 960; n <= 1007; ++n) funktion(n, Minus::EinsZuNull);
    for (int n = 1024; n <= 1087; ++n) funktion(n, Minus::EinsZuNull);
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
        // Step function numbers are stored in today's numbering whatever the version.
        for (int k = 1; k <= seq_schritte_max; ++k) {
            const QStringList e = w(QLatin1Char('S') + zweistellig(k)).split(u';');
            byte_setzen(r[ff::funktion(k)], mindestens(listenelement(e, 1), 0, 0));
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
                rohtext(d_.wert(QStringLiteral("S_SEQ_POS_") + nr, s), QStringLiteral("1,500 ms"));
            h_.s_seq_speed[size_t(k)][size_t(q)] =
                rohtext(d_.wert(QStringLiteral("S_SEQ_SPEED_") + nr, s), QStringLiteral("0,1 s"));
        }
    }
}

}  // namespace

void projekt_laden_abschluss(Hauptfenster& h, const IniDatei& datei, const QString& pfad) {
    auto& z = h.zustand;
    auto& k = h.konfig;
    // C1, C2
    h.txt_projektnotiz.set_text(zeilenumbruch_dekodieren(
        datei.wert(QStringLiteral("Projekt-Notizen"), QStringLiteral("Notiz"), QString(), puffer_lang)));
    for (int i = 0; i <= 17; ++i)
        k.txt_a_name[i].set_text(datei.wert(QStringLiteral("Ausgangs-Bemerkung"),
                                            QStringLiteral("Ausgang ") + zweistellig(i), QString(),
                                            puffer_lang));
    // C3
    const bool plk = pfad.endsWith(QStringLiteral(".plk"), Qt::CaseSensitive);
    if (plk) plk_vorgaben_anwenden(h);
    // C4
    fortschritt(h, 90);
    // C5..C8: only the extension changes, never a folder that happens to hold ".plk".
    z.projektdatei = plk ? pfad.chopped(4) + QStringLiteral(".qtx-4-m") : pfad;
    z.datei_fremd = plk && QFileInfo::exists(z.projektdatei);
    h.set_caption(fenstertitel(h.tonarix_version, z.projektdatei));
    z.projektordner = pfad_von(pfad);
    projektordner_zeigen(h);
    z.projekt_startordner = z.projektordner;
    z.soundordner = z.projektordner;
    // C9..C13
    sound::sounds_pruefen(h);
    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    h.seite_anzeigen();
    recent_liste_aktualisieren(h);
    editoren::nautic::nautic_trupo_freigeben(h);
    // C14: the rebuilds below do nothing while laden_aktiv is set.
    z.laden_aktiv = false;
    z.datei_wird_gelesen = false;
    // C15..C18
    editoren::funktionen::funktionsnamen_aktualisieren(h);
    h.a_seq_nr = 11;
    editoren::ausgaenge::a_seq_umschalten(h);
    h.f_seq_nr = 11;
    editoren::funktionssequenzen::f_seq_umschalten(h);
    editoren::kanaele::prop_kanal_anzeigen(h);
    editoren::servos::s_seq_tabelle_aufbauen(h);
    editoren::ausgaenge::lichtschalter_tabelle_anzeigen(h);
    sound::beschriftungen_aktualisieren(h);
    // C19, C20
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
}

bool projekt_laden(Hauptfenster& h, const QString& pfad) {
    // 1, 2
    h.lab_status.set_caption(h.text(443));
    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    const bool lesbar =
        ist_datei(pfad) && QFileInfo(pfad).size() <= groesste_projektdatei;
    const IniDatei datei = lesbar ? IniDatei::lesen(pfad, Kodierung::Ansi) : IniDatei();
    const QString version = datei.wert(QStringLiteral("SOUNDMODUL"), QStringLiteral("VERSION"));
    // 3: a refused file leaves the project as it was.
    if (!version_akzeptiert(version)) {
        formular::mauszeiger(formular::Mauszeiger::Normal);
        if (auto* dialog = formular::dienste().dialog) {
            if (version.isEmpty())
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
    // 4: bar 1 alone, at the left edge and wide.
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
    // 5, 6
    h.version_plk = version_aus(version);
    h.zustand.datei_wird_gelesen = true;
    h.zustand.laden_aktiv = true;
    // 7..12
    Leser leser(h, datei, pfad);
    leser.sounds();
    leser.cv_teil1();
    leser.ausgangssequenzen();
    fortschritt(h, 70);
    leser.funktionssequenzen();
    fortschritt(h, 80);
    leser.servosequenzen();
    leser.cv_teil2();
    // 13
    projekt_laden_abschluss(h, datei, pfad);
    return true;
}

}  // namespace projekt
