#include "projekt/projekt_schreiben.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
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
#include <map>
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

// A sound whose FILENAME the file cannot hold, and the name of its copy in the target
// folder.
struct Haltbarer_name {
    int slot;
    QString name;
    bool kopieren;  // false: a file of that name with the same bytes is there already
};

// Names the file can hold, unique in the target folder without regard to letter case (the
// card and Windows ignore it) and never a different file that is there: a sound chosen
// twice gets one copy.
std::vector<Haltbarer_name> haltbare_namen(const Hauptfenster& h, const QString& zielordner) {
    std::set<QString> belegt;
    for (const QString& n : QDir(zielordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                       QDir::System))
        belegt.insert(n.toCaseFolded());
    std::vector<Haltbarer_name> l;
    std::map<QString, size_t> nach_quelle;
    for (int s = 1; s <= anzahl_slots; ++s) {
        const QString& datei = h.soundtabelle[s].filename;
        if (datei.isEmpty() || in_ansi_haltbar(geschriebener_name(datei, zielordner))) continue;
        if (const auto it = nach_quelle.find(datei); it != nach_quelle.end()) {
            l.push_back({s, l[it->second].name, false});
            continue;
        }
        const QString name = ansi_dateiname(dateiname_von(datei));
        const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
        const QString stamm = punkt > 0 ? name.left(punkt) : name;
        const QString endung = punkt > 0 ? name.mid(punkt) : QString();
        for (int n = 1;; ++n) {
            const QString neu = n == 1 ? name : stamm + QLatin1Char('_') + QString::number(n) + endung;
            if (belegt.insert(neu.toCaseFolded()).second) {
                nach_quelle.emplace(datei, l.size());
                l.push_back({s, neu, true});
                break;
            }
            if (gleicher_inhalt(zielordner + neu, datei)) {
                nach_quelle.emplace(datei, l.size());
                l.push_back({s, neu, false});
                break;
            }
        }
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
    std::array<QString, anzahl_slots + 1> namen;
    const auto schluessel = [](const QString& name) { return name.toCaseFolded(); };
    const auto klang = [&t](int s) { return t[s].filename + QLatin1Char('\n') + QString::number(t[s].volume); };
    // A name the file cannot hold is written as one it can: "?" in its place would make
    // two sounds one, under a name Windows refuses.
    const auto bar = [&t](int s) { return ansi_dateiname(dateiname_von(t[s].filename)); };
    // Every bare name belongs to the first slot that has it, so that no renamed sound
    // takes a name another slot keeps.
    std::map<QString, QString> besitzer;  // name -> sound
    for (int s = 1; s <= anzahl_slots; ++s)
        if (!t[s].filename.isEmpty()) besitzer.try_emplace(schluessel(bar(s)), klang(s));
    std::map<QString, QString> umbenannt;  // sound -> its new name
    for (int s = 1; s <= anzahl_slots; ++s) {
        if (t[s].filename.isEmpty()) continue;
        const QString name = bar(s);
        if (besitzer.at(schluessel(name)) == klang(s)) {
            namen[size_t(s)] = name;
            continue;
        }
        if (const auto it = umbenannt.find(klang(s)); it != umbenannt.end()) {
            namen[size_t(s)] = it->second;
            continue;
        }
        const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
        const QString stamm = punkt > 0 ? name.left(punkt) : name;
        const QString endung = punkt > 0 ? name.mid(punkt) : QString();
        QString neu;
        for (int n = 2;; ++n) {
            neu = stamm + QLatin1Char('_') + QString::number(n) + endung;
            if (besitzer.try_emplace(schluessel(neu), klang(s)).second) break;
        }
        umbenannt.emplace(klang(s), neu);
        namen[size_t(s)] = neu;
    }
    return namen;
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

    // Copies made by this save, by target: a second sound of the same name from another
    // folder must not replace one a slot was just pointed to.
    std::vector<std::pair<QString, QString>> kopiert;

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
                    kopiert.emplace_back(kopie, slot.filename);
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
        for (int s : fremde) {
            Soundslot& slot = h.soundtabelle[s];
            const QString kopie = zielordner + dateiname_von(slot.filename);
            const auto frueher = std::find_if(kopiert.cbegin(), kopiert.cend(), [&](const auto& k) {
                return gleicher_ordner(k.first, kopie);
            });
            if (frueher != kopiert.cend() && !gleiche_datei(frueher->second, slot.filename)) continue;
            if (QFileInfo::exists(kopie) &&
                !frage(h.text(292) + zeigbar(kopie) + h.text(311) + QStringLiteral("\r\n\r\n") +
                           h.text(312) + zeigbar(slot.filename) + h.text(313),
                       h.text(307)))
                continue;
            Dateifehler f;
            if (!datei_kopieren(h, slot.filename, kopie, f)) return fehlschlag(f.nummer, f.text);
            kopiert.emplace_back(kopie, slot.filename);
            slot.filename = kopie;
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
