#include "projekt/projekt_schreiben.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/seiten.h"
#include "projekt/ansi_text.h"
#include "projekt/cv_katalog.h"
#include "projekt/einstellungen.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "editoren/ausgaenge.h"
#include "editoren/eingaben.h"
#include "editoren/funktionssequenzen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace projekt {

using formular::Antwort;
using formular::Knoepfe;
using formular::Symbol;
using hauptfenster::Hauptfenster;

namespace {

QString zahl(int n, int stellen) { return QStringLiteral("%1").arg(n, stellen, 10, QChar(u'0')); }

// Byte values each followed by ";" (the file's list form, which ends with ";").
QString liste(const std::uint8_t* anfang, int anzahl, int schritt = 1) {
    QString t;
    t.reserve(anzahl * 4);
    for (int i = 0; i < anzahl; ++i) {
        t += QString::number(anfang[i * schritt]);
        t += QLatin1Char(';');
    }
    return t;
}

void cv_teil_schreiben(Hauptfenster& h, IniDatei& d, int teil) {
    static const QString abschnitt = QStringLiteral("CV");
    for (const CvEintrag& e : cv_katalog())
        if (e.teil == teil) d.setzen(abschnitt, cv_schluessel(e.cv), cv_lesen(h, e.cv));
}

// Creates and deletes a file of a name nobody else uses: the folder can be written to,
// and no file of the user's is touched.
bool ordner_beschreibbar(const QString& ordner) {
    QTemporaryFile probe(ordner + QStringLiteral("tonarix_probe_XXXXXX.tst"));
    probe.setAutoRemove(false);
    if (!probe.open()) return false;
    probe.close();
    return probe.remove();
}

// What laufwerk_daten takes for the volume the path lies on: a drive letter, or the
// mount root with its trailing "/".
QString laufwerk_von(const QString& pfad) {
    if (pfad.size() >= 2 && pfad[1] == QLatin1Char(':')) return pfad.left(1);
    const auto* laufwerke = formular::dienste().laufwerke;
    if (!laufwerke) return QString();
    const QString ordner = pfad_von(pfad);
    const QString wurzel = laufwerke->wurzel_von(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    if (wurzel.size() >= 2 && wurzel[1] == QLatin1Char(':')) return wurzel.left(1);
    return wurzel;
}

QString zeigbar(const QString& pfad) { return QDir::toNativeSeparators(pfad); }

// The same file under two names (links followed); names of missing files only when equal.
bool gleiche_datei(const QString& a, const QString& b) {
    if (a == b) return true;
    const QString x = QFileInfo(a).canonicalFilePath(), y = QFileInfo(b).canonicalFilePath();
    return !x.isEmpty() && x == y;
}

void fehler_zeigen(Hauptfenster& h, int nummer, const QString& text) {
    if (auto* dialog = formular::dienste().dialog)
        dialog->meldung(QStringLiteral("State: ") + QString::number(h.fehler_status) +
                            QStringLiteral("\r\nError: ") + QString::number(nummer) +
                            QStringLiteral("\r\n") + text,
                        QString(), Symbol::Fehler, Knoepfe::Ok);
}

bool frage(const QString& text, const QString& titel) {
    auto* dialog = formular::dienste().dialog;
    return dialog && dialog->meldung(text, titel, Symbol::Frage, Knoepfe::JaNein) == Antwort::Ja;
}

struct Dateifehler {
    int nummer = 0;
    QString text;
};

// Copies through a new file beside the target, so an existing file of that name is
// replaced only by a complete copy. The copy keeps the source's modification time, which
// the sound page shows.
bool datei_kopieren(Hauptfenster& h, const QString& von, const QString& nach, Dateifehler& f) {
    // A device or a FIFO named in a damaged project file would be read without end or
    // block for good.
    if (QFileInfo::exists(von) && !ist_datei(von)) {
        f = {int(QFileDevice::OpenError), QStringLiteral("Not a file: ") + zeigbar(von)};
        return false;
    }
    QFile quelle(von);
    if (!quelle.open(QIODevice::ReadOnly)) {
        f = {int(quelle.error()), quelle.errorString() + QStringLiteral(": ") + zeigbar(von)};
        return false;
    }
    Ganzdatei ziel(nach, karte_fuer(h, nach));
    while (!ziel.fehler() && !quelle.atEnd()) {
        const QByteArray stueck = quelle.read(1 << 20);
        if (quelle.error() != QFileDevice::NoError) {
            f = {int(quelle.error()), quelle.errorString() + QStringLiteral(": ") + zeigbar(von)};
            return false;
        }
        ziel.schreiben(stueck);
    }
    if (!ziel.abschliessen()) {
        f = {ziel.fehler().nummer(), fehlertext(h, ziel.fehler())};
        return false;
    }
    QFile kopie(nach);
    if (kopie.open(QIODevice::ReadWrite))
        kopie.setFileTime(quelle.fileTime(QFileDevice::FileModificationTime),
                          QFileDevice::FileModificationTime);
    return true;
}

// What FILENAME holds for a sound in the interactive form: the bare name in the target
// folder, else the path as held.
QString geschriebener_name(const QString& datei, const QString& zielordner) {
    if (!datei.isEmpty() && gleicher_ordner(pfad_von(datei), zielordner)) return dateiname_von(datei);
    return datei;
}

// Two regular files with the same bytes.
bool gleicher_inhalt(const QString& a, const QString& b) {
    if (!ist_datei(a) || !ist_datei(b)) return false;
    QFile x(a), y(b);
    if (x.size() != y.size() || !x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly)) return false;
    while (!x.atEnd()) {
        const QByteArray s = x.read(1 << 20), t = y.read(1 << 20);
        if (s.isEmpty() || s != t) return false;
    }
    return y.atEnd();
}

// At most this many lines name what the file cannot hold; the rest is "...".
constexpr int gezeigte_zeilen = 12;

QString zeilen_zeigen(const QStringList& zeilen) {
    QStringList l = zeilen.mid(0, gezeigte_zeilen);
    if (zeilen.size() > gezeigte_zeilen) l << QStringLiteral("...");
    return l.join(QStringLiteral("\r\n"));
}

// The typed texts of the project that the file cannot hold, one line each: the field,
// then the characters that would become '?'.
QStringList texte_ausserhalb(Hauptfenster& h) {
    QStringList zeilen;
    auto pruefen = [&zeilen](const QString& feld, const QString& text) {
        if (!in_ansi_haltbar(text))
            zeilen << feld + QStringLiteral(": ") + nicht_in_ansi(text).join(QLatin1Char(' '));
    };
    for (int s = 1; s <= anzahl_slots; ++s) pruefen(h.text(316) + zahl(s, 3), h.soundtabelle[s].beschreibung);
    for (const CvEintrag& e : cv_katalog()) pruefen(cv_schluessel(e.cv), cv_lesen(h, e.cv));
    for (int zeile = 1; zeile <= 10; ++zeile)
        for (size_t q = 0; q < 2; ++q) {
            const QString nr = QString::number(q + 1) + QLatin1Char('/') + QString::number(zeile);
            pruefen(h.text(466) + QLatin1Char(' ') + nr, h.s_seq_pos[size_t(zeile)][q]);
            pruefen(h.text(466) + QLatin1Char(' ') + nr, h.s_seq_speed[size_t(zeile)][q]);
        }
    pruefen(h.text(21), h.txt_projektnotiz.text());
    for (int i = 0; i <= 17; ++i)
        pruefen(i < 16 ? h.text(51) + QLatin1Char(' ') + QString::number(i + 1)
                       : QStringLiteral("Motor M") + QString::number(i - 13),
                h.konfig.txt_a_name[i].text());
    return zeilen;
}

// Two names of the same sound: one file, or two files with the same bytes.
bool gleicher_klang(const QString& a, const QString& b) { return gleiche_datei(a, b) || gleicher_inhalt(a, b); }

// The folder's entries by their names without regard to letter case.
std::set<QString> eintraege(const QString& ordner) {
    std::set<QString> da;
    for (const QString& n : QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                   QDir::System))
        da.insert(n.toCaseFolded());
    return da;
}

struct Vergeben {
    QString name;
    size_t besitzer;  // the first wish that has this name (itself, or one of the same sound)
};

// The rule every copy of the project's sounds is named by, in the project folder and on
// the card: a wish keeps its name unless a wish of a different sound has it (letter case
// ignored, as the card and Windows compare names); then it takes the name of a wish of
// the same sound, or the first "name_2.wav", "name_3.wav", ... nobody has and `frei`
// leaves it. A name belongs to the first wish that has it and that `frei` leaves it to,
// so no renamed sound takes a name a later wish keeps.
std::vector<Vergeben> namen_vergeben(const QStringList& wuensche, const std::function<bool(size_t, size_t)>& gleich,
                                     const std::function<bool(size_t, const QString&)>& frei) {
    const auto schluessel = [](const QString& name) { return name.toCaseFolded(); };
    std::map<QString, size_t> besitzer;
    for (size_t i = 0; i < size_t(wuensche.size()); ++i)
        if (frei(i, wuensche[qsizetype(i)])) besitzer.try_emplace(schluessel(wuensche[qsizetype(i)]), i);
    std::vector<Vergeben> namen;
    for (size_t i = 0; i < size_t(wuensche.size()); ++i) {
        const QString& name = wuensche[qsizetype(i)];
        const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
        const QString stamm = punkt > 0 ? name.left(punkt) : name;
        const QString endung = punkt > 0 ? name.mid(punkt) : QString();
        for (int n = 1;; ++n) {
            const QString kandidat = n == 1 ? name : stamm + QLatin1Char('_') + QString::number(n) + endung;
            const auto it = besitzer.find(schluessel(kandidat));
            if (it != besitzer.end()) {
                if (it->second != i && !gleich(it->second, i)) continue;
                namen.push_back({kandidat, it->second});
                break;
            }
            if (frei(i, kandidat)) {
                besitzer.emplace(schluessel(kandidat), i);
                namen.push_back({kandidat, i});
                break;
            }
        }
    }
    return namen;
}

// A sound whose FILENAME the file cannot hold, and the name of its copy in the target
// folder.
struct Haltbarer_name {
    int slot;
    QString name;
    bool kopieren;  // false: the copy is there already, made for an earlier slot or found
};

// Names the file can hold, never a different file that is in the target folder: a sound
// chosen twice gets one copy, a file there with the same bytes is the copy.
std::vector<Haltbarer_name> haltbare_namen(const Hauptfenster& h, const QString& zielordner) {
    const std::set<QString> da = eintraege(zielordner);
    std::vector<int> plaetze;
    QStringList wuensche;
    for (int s = 1; s <= anzahl_slots; ++s) {
        const QString& datei = h.soundtabelle[s].filename;
        if (datei.isEmpty() || in_ansi_haltbar(geschriebener_name(datei, zielordner))) continue;
        plaetze.push_back(s);
        wuensche << ansi_dateiname(dateiname_von(datei));
    }
    const auto quelle = [&](size_t i) -> const QString& { return h.soundtabelle[plaetze[i]].filename; };
    const auto namen = namen_vergeben(
        wuensche, [&](size_t a, size_t b) { return gleicher_klang(quelle(a), quelle(b)); },
        [&](size_t i, const QString& name) {
            return !da.count(name.toCaseFolded()) || gleicher_inhalt(zielordner + name, quelle(i));
        });
    // The first slot of a sound in slot order makes its copy.
    std::set<size_t> gemacht;
    std::vector<Haltbarer_name> l;
    for (size_t i = 0; i < plaetze.size(); ++i) {
        const bool erster = gemacht.insert(namen[i].besitzer).second;
        l.push_back({plaetze[i], namen[i].name, erster && !da.count(namen[i].name.toCaseFolded())});
    }
    return l;
}

// A sound from another folder and where the save puts it in the target folder.
struct Kopie {
    int slot;
    QString name;
    // The slot of the target folder whose file is this sound already, or 0.
    int dort;
    // The sound from elsewhere that takes the same place: the first of the same sound.
    size_t erste;
    // The name is that sound's own file name: a file there is one no slot uses. Any other
    // name is either free or a file with this sound's bytes.
    bool eigener_name;
};

// The copies of the sounds from other folders (slots `fremde`, in that order): a sound
// keeps its file name unless a slot's file in the target folder or an earlier copy of a
// different sound has it; then it takes the name of the same sound there, or a name of
// its own that no file in the folder has. A file of its own name that no slot uses is
// left to the question whether to replace it.
std::vector<Kopie> kopien_planen(const Hauptfenster& h, const QString& zielordner, const std::vector<int>& fremde) {
    std::vector<int> plaetze;
    for (int s = 1; s <= anzahl_slots; ++s) {
        const QString& datei = h.soundtabelle[s].filename;
        if (!datei.isEmpty() && gleicher_ordner(pfad_von(datei), zielordner)) plaetze.push_back(s);
    }
    const size_t eigene = plaetze.size();
    plaetze.insert(plaetze.end(), fremde.begin(), fremde.end());
    QStringList wuensche;
    for (int s : plaetze) wuensche << dateiname_von(h.soundtabelle[s].filename);
    const std::set<QString> da = eintraege(zielordner);
    const auto quelle = [&](size_t i) -> const QString& { return h.soundtabelle[plaetze[i]].filename; };
    const auto namen = namen_vergeben(
        wuensche, [&](size_t a, size_t b) { return gleicher_klang(quelle(a), quelle(b)); },
        [&](size_t i, const QString& name) {
            if (name == wuensche[qsizetype(i)]) return true;
            return !da.count(name.toCaseFolded()) || (i >= eigene && gleicher_inhalt(zielordner + name, quelle(i)));
        });
    std::vector<Kopie> l;
    for (size_t i = eigene; i < plaetze.size(); ++i) {
        const size_t b = namen[i].besitzer;
        l.push_back({plaetze[i], namen[i].name, b < eigene ? plaetze[b] : 0, b < eigene ? i - eigene : b - eigene,
                     namen[i].name == wuensche[qsizetype(b)]});
    }
    return l;
}

}  // namespace

void ablehnung_zeigen(Hauptfenster& h, const QString& ordner) {
    if (auto* dialog = formular::dienste().dialog)
        dialog->meldung(h.text(276) + zeigbar(ordner) + h.text(277) + QStringLiteral("\r\n\r\n") +
                            h.text(278),
                        h.text(275), Symbol::Warnung, Knoepfe::Ok);
}

bool gleicher_ordner(const QString& a, const QString& b) {
    QString x = a, y = b;
    x.replace(QLatin1Char('\\'), QLatin1Char('/'));
    y.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (x.compare(y, Qt::CaseInsensitive) != 0) return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    if (x == y) return true;
    // A bare name in the file is read back from the project's folder: names that differ in
    // case only count as one folder when they really lead to the same one.
    const QFileInfo fx(x), fy(y);
    return fx.isDir() && fy.isDir() && fx.canonicalFilePath() == fy.canonicalFilePath();
#endif
}

bool ordner_schreibgeschuetzt(const QString& ordner) {
    const QFileInfo info(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    if (!info.isDir()) return false;
    const auto schreiben = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & schreiben) == 0;
}

void projektordner_zeigen(Hauptfenster& h) {
    formular::Schrift fett = h.lab_projekt.schrift();
    fett.fett = true;
    const formular::Textmass* mass = formular::dienste().textmass;
    h.lab_projekt.set_caption(ordner_beschriftung(
        h.zustand.projektordner, h.lab_projekt.breite(),
        [&](const QString& t) { return mass ? mass->breite(t, fett) : 0; }));
}

std::array<QString, anzahl_slots + 1> kartennamen(const Soundtabelle& t) {
    std::vector<int> plaetze;
    QStringList wuensche;
    for (int s = 1; s <= anzahl_slots; ++s)
        if (!t[s].filename.isEmpty()) {
            plaetze.push_back(s);
            // A name the file cannot hold is written as one it can: "?" in its place would
            // make two sounds one, under a name Windows refuses.
            wuensche << ansi_dateiname(dateiname_von(t[s].filename));
        }
    const auto namen = namen_vergeben(
        wuensche,
        [&](size_t a, size_t b) {
            const Soundslot &x = t[plaetze[a]], &y = t[plaetze[b]];
            return x.filename == y.filename && x.volume == y.volume;
        },
        [](size_t, const QString&) { return true; });
    std::array<QString, anzahl_slots + 1> ergebnis;
    for (size_t i = 0; i < plaetze.size(); ++i) ergebnis[size_t(plaetze[i])] = namen[i].name;
    return ergebnis;
}

IniDatei projekt_dokument(Hauptfenster& h, const QString& zielordner, bool stumm) {
    IniDatei d(Kodierung::Ansi);

    h.fehler_status = 5;
    d.setzen(QStringLiteral("SOUNDMODUL"), QStringLiteral("VERSION"), h.tonarix_version);
    std::array<QString, anzahl_slots + 1> karte;
    if (stumm) karte = kartennamen(h.soundtabelle);
    for (int s = 1; s <= anzahl_slots; ++s) {
        const Soundslot& slot = h.soundtabelle[s];
        const QString abschnitt = QStringLiteral("SOUND") + zahl(s, 3);
        const QString datei = stumm ? karte[size_t(s)] : geschriebener_name(slot.filename, zielordner);
        d.setzen(abschnitt, QStringLiteral("BESCHREIBUNG"), slot.beschreibung);
        d.setzen(abschnitt, QStringLiteral("FILENAME"), datei);
        d.setzen(abschnitt, QStringLiteral("AUSGANG"), QString::number(slot.ausgang));
        d.setzen(abschnitt, QStringLiteral("SEQUENZ"), QString::number(slot.sequenz));
        d.setzen(abschnitt, QStringLiteral("MODE"), QString::number(slot.mode));
        d.setzen(abschnitt, QStringLiteral("VOLUME"), QString::number(slot.volume));
    }

    h.fehler_status = 6;
    cv_teil_schreiben(h, d, 1);

    h.fehler_status = 7;
    cv_teil_schreiben(h, d, 2);
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        warten(0);
        const std::uint8_t* r = h.sequenzen.a_seq(n);
        const QString abschnitt = QStringLiteral("A_SEQ ") + zahl(n, 2);
        d.setzen(abschnitt, QStringLiteral("STEPS"), QString::number(r[a_seq_feld::schritte]));
        d.setzen(abschnitt, QStringLiteral("LOOP_START"), QString::number(r[a_seq_feld::schleife_start]));
        d.setzen(abschnitt, QStringLiteral("LOOP_STOP"), QString::number(r[a_seq_feld::schleife_ende]));
        d.setzen(abschnitt, QStringLiteral("SOFORTSTOP"), QString::number(r[a_seq_feld::sofortstopp]));
        d.setzen(abschnitt, QStringLiteral("AUSGANG"), liste(r + a_seq_feld::ausgang_benutzt, 16));
        d.setzen(abschnitt, QStringLiteral("DAUER"), liste(r + a_seq_feld::dauer, seq_schritte_max));
        // A step's 16 levels lie 36 bytes apart, one block per output.
        for (int k = 1; k <= seq_schritte_max; ++k)
            d.setzen(abschnitt, QStringLiteral("S") + zahl(k, 2) + QStringLiteral("_A"),
                     liste(r + a_seq_feld::pegel_index(1, k), 16, seq_schritte_max));
    }

    h.fehler_status = 9;
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        warten(0);
        const std::uint8_t* r = h.sequenzen.f_seq(n);
        const QString abschnitt = QStringLiteral("F_SEQ ") + zahl(n, 2);
        d.setzen(abschnitt, QStringLiteral("STEPS"), QString::number(r[f_seq_feld::schritte]));
        d.setzen(abschnitt, QStringLiteral("LOOP_START"), QString::number(r[f_seq_feld::schleife_start]));
        d.setzen(abschnitt, QStringLiteral("LOOP_STOP"), QString::number(r[f_seq_feld::schleife_ende]));
        d.setzen(abschnitt, QStringLiteral("OPTION"), QString::number(r[f_seq_feld::modus]));
        for (int k = 1; k <= seq_schritte_max; ++k)
            d.setzen(abschnitt, QStringLiteral("S") + zahl(k, 2), liste(r + f_seq_feld::funktion(k), 3));
    }
    for (int zeile = 1; zeile <= 10; ++zeile) {
        const QString schluessel = QStringLiteral("S") + zahl(zeile, 2);
        d.setzen(QStringLiteral("S_SEQ_POS_1"), schluessel, h.s_seq_pos[size_t(zeile)][0]);
        d.setzen(QStringLiteral("S_SEQ_POS_2"), schluessel, h.s_seq_pos[size_t(zeile)][1]);
        d.setzen(QStringLiteral("S_SEQ_SPEED_1"), schluessel, h.s_seq_speed[size_t(zeile)][0]);
        d.setzen(QStringLiteral("S_SEQ_SPEED_2"), schluessel, h.s_seq_speed[size_t(zeile)][1]);
    }
    cv_teil_schreiben(h, d, 3);
    d.setzen(QStringLiteral("Projekt-Notizen"), QStringLiteral("Notiz"),
             zeilenumbruch_kodieren(h.txt_projektnotiz.text()));
    for (int i = 0; i <= 17; ++i)
        d.setzen(QStringLiteral("Ausgangs-Bemerkung"), QStringLiteral("Ausgang ") + zahl(i, 2),
                 h.konfig.txt_a_name[i].text());
    return d;
}

bool projekt_speichern(Hauptfenster& h, const QString& pfad, bool stumm) {
    if (!stumm) {
        // Open inputs are taken over and checked (a refused value writes nothing), the
        // shown sequences go into their records, and the focus leaves the fields.
        if (!editoren::eingaben_uebernehmen(h)) return false;
        h.cmb_port.fokus_setzen();
        editoren::ausgaenge::a_seq_uebernehmen(h);
        editoren::funktionssequenzen::f_seq_uebernehmen(h);
    }

    const QString zielordner = pfad_von(pfad);
    // On the card not even the probe goes through a link or onto a card gone meanwhile.
    if (const auto karte = karte_fuer(h, pfad))
        if (const Ablagefehler f = karte_pruefen(*karte, zielordner)) {
            h.fehler_status = 4;
            fehler_zeigen(h, f.nummer(), fehlertext(h, f));
            return false;
        }
    const bool beschreibbar = ordner_beschreibbar(zielordner);
    laufwerk_daten(laufwerk_von(pfad));
    const bool usb_stick = laufwerk_name == QLatin1String("USB-STICK");
    if (!beschreibbar || ordner_schreibgeschuetzt(zielordner) || usb_stick) {
        ablehnung_zeigen(h, zielordner);
        return false;
    }

    if (!stumm) {
        h.lab_status.set_caption(h.text(505));
        warten(0);
    }
    const formular::Sanduhr sanduhr;  // until the save returns, however it ends

    // A failed save names no file that was not written: projektdatei, caption and recent
    // list stay, the project stays marked changed, and the project folder goes back to
    // the one of that file if copying had moved it.
    const QString ordner_vorher = h.zustand.projektordner;
    auto fehlschlag = [&](int nummer, const QString& text) {
        fehler_zeigen(h, nummer, text);
        if (!stumm) {
            if (h.zustand.projektordner != ordner_vorher) {
                h.zustand.projektordner = ordner_vorher;
                h.seite_anzeigen();
            }
            h.lab_status.set_caption(QString());
        }
        return false;
    };

    // What the file cannot hold is named before anything is written. A typed text keeps
    // the rest of it with '?' in place of the characters named, or the save stops so the
    // text can be changed; a sound is kept by a copy under a name the file holds, or is
    // written as it is (the slot is empty when the file is opened again), or the save stops.
    if (!stumm) {
        h.fehler_status = 1;
        if (const QStringList texte = texte_ausserhalb(h); !texte.isEmpty() &&
            !frage(h.text(314) + QStringLiteral("\r\n\r\n") + zeilen_zeigen(texte) + QStringLiteral("\r\n\r\n") +
                       h.text(315),
                   h.text(320))) {
            h.lab_status.set_caption(QString());
            return false;
        }
        if (const auto namen = haltbare_namen(h, zielordner); !namen.empty()) {
            QStringList zeilen;
            for (const Haltbarer_name& n : namen) {
                const Soundslot& slot = h.soundtabelle[n.slot];
                zeilen << zahl(n.slot, 3) +
                              (slot.beschreibung.isEmpty() ? QString() : QLatin1Char(' ') + slot.beschreibung) +
                              QStringLiteral(": ") + zeigbar(slot.filename) + QStringLiteral(" \u2192 ") + n.name;
            }
            auto* dialog = formular::dienste().dialog;
            const Antwort a = dialog ? dialog->meldung(h.text(317) + QStringLiteral("\r\n\r\n") + zeilen_zeigen(zeilen) +
                                                           QStringLiteral("\r\n\r\n") + h.text(318) +
                                                           zeigbar(zielordner) + h.text(319),
                                                       h.text(306), Symbol::Frage, Knoepfe::JaNeinAbbrechen)
                                     : Antwort::Abbrechen;
            if (a != Antwort::Ja && a != Antwort::Nein) {
                h.lab_status.set_caption(QString());
                return false;
            }
            if (a == Antwort::Ja) {
                h.fehler_status = 2;
                for (const Haltbarer_name& n : namen) {
                    Soundslot& slot = h.soundtabelle[n.slot];
                    const QString kopie = zielordner + n.name;
                    Dateifehler f;
                    if (n.kopieren && !datei_kopieren(h, slot.filename, kopie, f)) return fehlschlag(f.nummer, f.text);
                    slot.filename = kopie;
                    h.zustand.projekt_geaendert = true;
                }
                h.zustand.projektordner = zielordner;
                h.seite_anzeigen();
            }
        }
    }

    h.fehler_status = 1;
    // Slots whose sound lies in another folder; one whose path the file cannot hold was
    // offered its copy above.
    std::vector<int> fremde;
    for (int s = 1; s <= anzahl_slots; ++s) {
        const QString& datei = h.soundtabelle[s].filename;
        if (!datei.isEmpty() && !gleicher_ordner(pfad_von(datei), zielordner) &&
            in_ansi_haltbar(geschriebener_name(datei, zielordner)))
            fremde.push_back(s);
    }

    h.fehler_status = 2;
    if (!stumm && !fremde.empty() &&
        frage(h.text(308) + QStringLiteral("\r\n\r\n") + h.text(309) + zeigbar(zielordner) + h.text(310),
              h.text(306))) {
        // No copy replaces a file a slot uses or this save has written: a sound whose name
        // another one has there is copied under a name of its own, the same sound in two
        // slots once, and a file nobody uses is replaced only when the user says so.
        const std::vector<Kopie> plan = kopien_planen(h, zielordner, fremde);
        std::map<size_t, std::optional<QString>> gelegt;  // first of a sound -> its place, or declined
        for (size_t i = 0; i < plan.size(); ++i) {
            const Kopie& k = plan[i];
            Soundslot& slot = h.soundtabelle[k.slot];
            std::optional<QString> ziel;
            if (k.dort) {
                ziel = h.soundtabelle[k.dort].filename;
            } else if (const auto frueher = gelegt.find(k.erste); frueher != gelegt.end()) {
                ziel = frueher->second;
            } else {
                const QString kopie = zielordner + k.name;
                if (!QFileInfo::exists(kopie) || !k.eigener_name) {
                    ziel = kopie;
                } else if (frage(h.text(292) + zeigbar(kopie) + h.text(311) + h.text(244) + QStringLiteral("\r\n\r\n") +
                                     h.text(312) + zeigbar(slot.filename) + h.text(270) +
                                     hauptfenster::soundzeilen_name(h, k.slot) + h.text(282),
                                 h.text(307))) {
                    ziel = kopie;
                }
                // A file under a name of its own that is there already holds this sound.
                Dateifehler f;
                if (ziel && (k.eigener_name || !QFileInfo::exists(kopie)) &&
                    !datei_kopieren(h, slot.filename, kopie, f))
                    return fehlschlag(f.nummer, f.text);
                gelegt.emplace(k.erste, ziel);
            }
            if (!ziel) continue;
            slot.filename = *ziel;
            h.zustand.projekt_geaendert = true;
        }
        h.zustand.projektordner = zielordner;
        h.seite_anzeigen();
    }

    // The old file stays untouched: the new one goes into a temporary file beside it that
    // replaces it only once it is complete and flushed.
    h.fehler_status = 3;
    h.fehler_status = 4;
    Ganzdatei datei(pfad, karte_fuer(h, pfad));
    if (datei.fehler()) return fehlschlag(datei.fehler().nummer(), fehlertext(h, datei.fehler()));

    // Pending events run while the file is built, and the lock leaves the pages' fields
    // open: a change made meanwhile may miss the file, so it keeps the project marked.
    const bool geaendert = h.zustand.projekt_geaendert;
    if (!stumm) h.zustand.projekt_geaendert = false;
    IniDatei dokument;
    try {
        dokument = projekt_dokument(h, zielordner, stumm);
    } catch (const std::exception& e) {
        if (!stumm) h.zustand.projekt_geaendert |= geaendert;
        return fehlschlag(0, QString::fromLocal8Bit(e.what()));
    }
    const bool mitten_geaendert = !stumm && h.zustand.projekt_geaendert;
    if (!stumm) h.zustand.projekt_geaendert |= geaendert;

    h.fehler_status = 10;
    if (!datei.schreiben(dokument.als_bytes()) || !datei.abschliessen())
        return fehlschlag(datei.fehler().nummer(), fehlertext(h, datei.fehler()));

    if (!stumm) {
        h.fehler_status = 11;
        h.zustand.projektdatei = pfad;
        h.zustand.datei_fremd = false;
        h.set_caption(fenstertitel(h.tonarix_version, pfad));
        h.zustand.projektordner = zielordner;
        projektordner_zeigen(h);
        h.seite_anzeigen();
        recent_liste_aktualisieren(h);
        h.zustand.projekt_geaendert = mitten_geaendert;
        h.lab_status.set_caption(QString());
    }
    return true;
}

}  // namespace projekt
