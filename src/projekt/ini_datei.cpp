/*
 * Parses INI text once into line records that are either slices of the decoded source text or
 * strings of their own, grouped into sections. Two open-addressing hash tables index sections and
 * key lines by case-folded name. aus_bytes splits the text and feeds each line to zeile_lesen,
 * which builds the records, the tables and each section's insertion point; lookups then go through
 * finden and zeile_finden. Writes never move a record: changed lines become texts in eigene_, new
 * lines are appended to zeilen_ and hooked into a section's Zusatz, and removals only set a flag,
 * so every stored index stays valid. fuer_zeilen gives the written order that als_bytes,
 * schluessel and abschnitt_anlegen follow.
 */
#include "projekt/ini_datei.h"

#include "projekt/ansi_text.h"
#include "projekt/ganzdatei.h"

#include <QHashFunctions>
#include <QStringDecoder>

#include <algorithm>

namespace projekt {
namespace {

// Only space and tab count as blanks; any other whitespace character is ordinary text here.
bool ist_blank(QChar c) { return c == u' ' || c == u'\t'; }

// Moves both ends inward past blanks, so "  a\t" gives "a" and an all-blank text gives an empty
// view.
QStringView ohne_blanks(QStringView s) {
    qsizetype a = 0, e = s.size();
    while (a < e && ist_blank(s[a]))
        ++a;
    while (e > a && ist_blank(s[e - 1]))
        --e;
    return s.sliced(a, e - a);
}

// An empty text is a blank line as well, because all_of over an empty range is true.
bool ist_leerzeile(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), ist_blank);
}

// The value as a caller gets it: ends at a NUL, at most puffer - 1 characters, never half a
// surrogate pair.
QString zuschneiden(QStringView v, int puffer) {
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    // A puffer of 1 or less keeps nothing; puffer_projekt (300) keeps at most 299 characters.
    const qsizetype hoechstens = std::max(0, puffer - 1);
    if (v.size() > hoechstens) {
        v.truncate(hoechstens);
        // Dropping a trailing high surrogate can leave the result one unit shorter than puffer -
        // 1.
        if (!v.isEmpty() && v.back().isHighSurrogate())
            v.chop(1);
    }
    return v.toString();
}

// These are the three bytes of the UTF-8 byte-order mark; the literal also ends in a NUL, so every
// use passes the length 3.
constexpr char bom[] = "\xEF\xBB\xBF";

}  // namespace

IniDatei::IniDatei(Kodierung kodierung) : kodierung_(kodierung) {
    // Section 0 always exists, so abschnitte_.back() and index 0 are valid even for an empty
    // document.
    abschnitte_.emplace_back();  // the lines before the first header
}

namespace {

// Names are compared as the profile functions compare them: without regard to letter case.
// Hash and comparison fold each UTF-16 unit alike, so equal names always meet.
char16_t gefaltet(QChar c) {
    // ASCII letters fold by adding 32 ('A' 0x41 becomes 'a' 0x61); every other unit goes through
    // QChar::toCaseFolded one UTF-16 unit at a time.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

bool gleich_gefaltet(QStringView a, QStringView b) {
    // Folding works unit by unit and keeps the length, so names of different length can never
    // match. Units that are already equal are not folded.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && gefaltet(a[i]) != gefaltet(b[i]))
            return false;
    return true;
}

// Seeded per process, so that no file can be made to collide on purpose.
size_t falt_hash(QStringView name, size_t h) {
    // Mixes each folded unit in with xor and multiply, then stirs the bits so that the low bits,
    // which pick the place through the mask, depend on every unit.
    for (const QChar c : name)
        h = (h ^ gefaltet(c)) * 0x100000001b3ULL;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

QStringView IniDatei::text(const Zeile& z) const {
    // Own lines keep their index into eigene_ in ab and use the whole string; slices take laenge
    // characters of quelle_.
    if (z.eigen)
        return eigene_[size_t(z.ab)];
    return QStringView(quelle_).sliced(z.ab, z.laenge);
}

size_t IniDatei::abschnitt_hash(QStringView name) const {
    return falt_hash(name, size_t(QHashSeed::globalSeed()) ^ 0xcbf29ce484222325ULL);
}

size_t IniDatei::schluessel_hash(qint32 abschnitt, QStringView name) const {
    // The section number is mixed into the seed, so the same key name in different sections
    // usually lands in different places.
    return falt_hash(name, (size_t(QHashSeed::globalSeed()) ^ 0x84222325cbf29ce4ULL) + size_t(abschnitt) * 0x9e3779b97f4a7c15ULL);
}

// The place of the entry that `passt` accepts, or the free place where it would go (its
// value 0). The table is never full: it grows at half.
template <typename Passt>
qsizetype IniDatei::platz_suchen(const Tafel& t, size_t hash, Passt passt) {
    // A table that has never had an entry has no places; -1 then reads as "missing" in finden and
    // zeile_finden.
    if (t.plaetze.empty())
        return -1;
    // The mask works because eintragen keeps the size a power of two (16, then doubling).
    const size_t maske = t.plaetze.size() - 1;
    for (size_t i = hash & maske;; i = (i + 1) & maske) {
        const qint32 w = t.plaetze[i];
        // Removed entries (-1) are stepped over and never returned. The probe always ends because
        // at most half the places are taken, so a 0 is always reached.
        if (w == 0 || (w > 0 && passt(w - 1)))
            return qsizetype(i);
    }
}

// Enters `wert` under `hash` (the caller knows it is not there yet); hash_von(wert) gives
// the hash of an entry when the table grows.
template <typename Hash>
void IniDatei::eintragen(Tafel& t, size_t hash, qint32 wert, Hash hash_von) {
    // Grows before the load passes one half. With 8 of 16 places taken, 2 * (8 + 1) = 18 > 16, so
    // the table grows to 32. Only entries above 0 are entered again, so removed places disappear
    // at this point.
    if (2 * (t.belegt + 1) > qsizetype(t.plaetze.size())) {
        std::vector<qint32> alt;
        alt.swap(t.plaetze);
        t.plaetze.assign(std::max<size_t>(16, 2 * alt.size()), 0);
        t.belegt = 0;
        for (const qint32 w : alt)
            if (w > 0)
                eintragen(t, hash_von(w - 1), w - 1, hash_von);
    }
    const size_t maske = t.plaetze.size() - 1;
    size_t i = hash & maske;
    // Stops at the first place that is not above 0, so the place of a removed entry can be reused.
    while (t.plaetze[i] > 0)
        i = (i + 1) & maske;
    // Stored as index + 1, so that 0 can mean an empty place.
    t.plaetze[i] = wert + 1;
    ++t.belegt;
}

qint32 IniDatei::finden(QStringView abschnitt) const {
    const qsizetype p = platz_suchen(abschnitt_tafel_, abschnitt_hash(abschnitt), [&](qint32 a) {
        return gleich_gefaltet(name(zeilen_[size_t(abschnitte_[size_t(a)].kopf)]), abschnitt);
    });
    return p < 0 ? -1 : abschnitt_tafel_.plaetze[size_t(p)] - 1;
}

qint32 IniDatei::zeile_finden(qint32 abschnitt, QStringView schluessel) const {
    if (abschnitt < 0)
        return -1;
    const qsizetype p = platz_suchen(schluessel_tafel_, schluessel_hash(abschnitt, schluessel), [&](qint32 z) {
        const Zeile& l = zeilen_[size_t(z)];
        // The section check is needed: the hash includes the section, but keys of two sections can
        // still collide.
        return l.abschnitt == abschnitt && gleich_gefaltet(name(l), schluessel);
    });
    return p < 0 ? -1 : schluessel_tafel_.plaetze[size_t(p)] - 1;
}

void IniDatei::schluessel_eintragen(qint32 zeile) {
    const Zeile& z = zeilen_[size_t(zeile)];
    // hash_von works the hash out again from the line record, so the table needs no stored hashes
    // when it grows.
    eintragen(schluessel_tafel_, schluessel_hash(z.abschnitt, name(z)), zeile, [this](qint32 w) {
        const Zeile& l = zeilen_[size_t(w)];
        return schluessel_hash(l.abschnitt, name(l));
    });
}

template <typename F>
void IniDatei::fuer_zeilen(const Abschnitt& a, F f) const {
    const Zusatz* z = a.zusatz < 0 ? nullptr : &zusaetze_[size_t(a.zusatz)];
    // Written order: the lines read up to the insertion point, then keys added by setzen, then the
    // rest of the lines read (comments and blanks after the last key), then appended lines (the
    // blank before a new section). The header is not included. Example: with lines k1, k2, ;c
    // read, a new k3 is written between k2 and ;c.
    for (qint32 i = a.erste; i < a.einfuege; ++i)
        f(i);
    if (z)
        for (const qint32 i : z->eingefuegt)
            f(i);
    for (qint32 i = a.einfuege; i < a.ende; ++i)
        f(i);
    if (z)
        for (const qint32 i : z->angehaengt)
            f(i);
}

IniDatei IniDatei::lesen(const QString& pfad, Kodierung kodierung, QString* fehler, qint64 hoechstens,
                         Dateiinhalt::Stand* stand) {
    Dateiinhalt inhalt = datei_lesen(pfad, hoechstens);
    // The status is passed on before the switch, so the caller gets it for every outcome,
    // including a missing file, which leaves fehler untouched.
    if (stand)
        *stand = inhalt.stand;
    QString grund;
    switch (inhalt.stand) {
    case Dateiinhalt::Stand::Gelesen:
        return aus_bytes(inhalt.daten, kodierung);
    case Dateiinhalt::Stand::Fehlt:
        return IniDatei(kodierung);
    case Dateiinhalt::Stand::KeineDatei:
        grund = QStringLiteral("It is not a regular file");
        break;
    case Dateiinhalt::Stand::ZuGross:
        grund = QStringLiteral("It is larger than ") + groesse_in_worten(hoechstens);
        break;
    case Dateiinhalt::Stand::Fehler:
        grund = inhalt.grund.isEmpty() ? QStringLiteral("It could not be read") : inhalt.grund;
        break;
    }
    if (fehler)
        *fehler = grund;
    return IniDatei(kodierung);
}

IniDatei IniDatei::aus_bytes(QByteArrayView bytes, Kodierung kodierung) {
    IniDatei d(kodierung);
    QString text;
    if (kodierung == Kodierung::Utf8) {
        // The byte-order mark is checked only for UTF-8; mit_bom_ tells als_bytes to write it
        // back.
        if (bytes.startsWith(QByteArrayView(bom, 3))) {
            d.mit_bom_ = true;
            bytes = bytes.sliced(3);
        }
        // ConvertInitialBom keeps any further leading mark as a character, so only the three bytes
        // stripped above are dropped.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                        | QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(bytes);
        // A settings file brought over from Windows is still 1252; reading it as such keeps
        // its umlauts instead of turning them into replacement characters.
        if (utf8.hasError())
            text = aus_ansi(bytes);
    } else {
        text = aus_ansi(bytes);
    }
    d.quelle_ = std::move(text);

    const QString& t = d.quelle_;
    const qsizetype n = t.size();
    qsizetype anfang = 0;
    // CR LF ends one line, and a lone CR or LF each end one. "a\r\nb\rc\n" gives a, b and c, with
    // no empty line after the final end; "a\n\n" gives "a" and "".
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (c != u'\r' && c != u'\n')
            continue;
        d.zeile_lesen(anfang, i - anfang);
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
            ++i;
        anfang = i + 1;
    }
    // The last line may have no line end at all.
    if (anfang < n)
        d.zeile_lesen(anfang, n - anfang);
    d.ueberspringen_ = false;
    return d;
}

void IniDatei::zeile_lesen(qsizetype ab, qsizetype laenge) {
    const QStringView text = QStringView(quelle_).sliced(ab, laenge);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && ist_blank(text[i]))
        ++i;
    // This is the section that is open now: the lines that follow belong to it until a new header
    // is read.
    const qint32 nummer = qint32(abschnitte_.size() - 1);

    if (i < n && text[i] == u'[') {
        // Without a ']' the line is not a header and falls through to the ordinary handling below.
        const qsizetype zu = text.indexOf(u']', i + 1);
        if (zu >= 0) {
            const QStringView roh = text.sliced(i + 1, zu - i - 1);
            const QStringView name = ohne_blanks(roh);
            // A later section of a name is never read or written: its lines stay text of the
            // section before it, so a file of repeated headers costs no records.
            ueberspringen_ = finden(name) >= 0;
            if (!ueberspringen_) {
                Zeile kopf;
                kopf.ab = ab;
                kopf.laenge = qint32(laenge);
                kopf.abschnitt = nummer + 1;
                // The position of the name is stored relative to the start of the line, as name()
                // expects.
                kopf.name_ab = qint32(name.data() - text.data());
                kopf.name_laenge = qint32(name.size());
                Abschnitt a;
                a.kopf = qint32(zeilen_.size());
                // A new section starts with an empty range right after its header; einfuege is set
                // there so that a first key goes directly below the header.
                a.erste = a.ende = a.einfuege = a.kopf + 1;
                zeilen_.push_back(kopf);
                abschnitte_.push_back(a);
                eintragen(abschnitt_tafel_, abschnitt_hash(name), nummer + 1, [this](qint32 w) {
                    return abschnitt_hash(this->name(zeilen_[size_t(abschnitte_[size_t(w)].kopf)]));
                });
                return;
            }
        }
    }

    Abschnitt& a = abschnitte_.back();
    Zeile z;
    z.ab = ab;
    z.laenge = qint32(laenge);
    z.abschnitt = nummer;
    // Key lines count only in a section that lookups use (not before the first header).
    if (nummer > 0 && !ueberspringen_ && i < n && text[i] != u';' && text[i] != u'[') {
        const qsizetype gleich = text.indexOf(u'=', i);
        // An '=' right at the first non-blank means an empty name, and such a line is ignored.
        // Example: in "  ab \t= 1" the name starts at 2, its trimmed length is 2, and the value
        // starts at 7.
        if (gleich > i) {
            // Blanks before the name are skipped already, so the name is not empty.
            z.name_ab = qint32(i);
            z.name_laenge = qint32(ohne_blanks(text.sliced(i, gleich - i)).size());
            z.wert_ab = qint32(gleich + 1);
        }
    }
    // Lines no lookup uses are kept as one run between key lines: a file of millions of
    // blank lines costs one record, not millions.
    if (z.wert_ab < 0 && a.ende > a.erste && zeilen_.back().wert_ab < 0) {
        Zeile& lauf = zeilen_.back();
        lauf.laenge = qint32(ab + laenge - lauf.ab);
        return;
    }
    const qint32 stelle = qint32(zeilen_.size());
    zeilen_.push_back(z);
    a.ende = stelle + 1;
    // A repeated key gets its own record but stays out of the table, so the first line keeps
    // answering. Any key line, repeated or not, moves einfuege past itself.
    if (z.wert_ab >= 0) {
        if (zeile_finden(nummer, name(z)) < 0)
            schluessel_eintragen(stelle);
        a.einfuege = stelle + 1;
    }
}

QString IniDatei::wert(const QString& abschnitt, const QString& schluessel, const QString& vorgabe,
                       int puffer) const {
    const qint32 z = zeile_finden(finden(abschnitt), schluessel);
    if (z < 0)
        return zuschneiden(vorgabe, puffer);
    const Zeile& l = zeilen_[size_t(z)];
    QStringView v = ohne_blanks(text(l).sliced(l.wert_ab));
    // Quotes come off only after trimming and only as a matching pair, so a lone '"' stays.
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.sliced(1, v.size() - 2);
    return zuschneiden(v, puffer);
}

bool IniDatei::hat_schluessel(const QString& abschnitt, const QString& schluessel) const {
    return zeile_finden(finden(abschnitt), schluessel) >= 0;
}

bool IniDatei::hat_abschnitt(const QString& abschnitt) const { return finden(abschnitt) >= 0; }

QStringList IniDatei::abschnitte() const {
    QStringList namen;
    // Starts at 1 to skip the lines before the first header. Repeated headers never become
    // sections, so each name appears once.
    for (size_t a = 1; a < abschnitte_.size(); ++a)
        namen.append(name(zeilen_[size_t(abschnitte_[a].kopf)]).toString());
    return namen;
}

QStringList IniDatei::schluessel(const QString& abschnitt) const {
    QStringList namen;
    const qint32 a = finden(abschnitt);
    if (a < 0)
        return namen;
    fuer_zeilen(abschnitte_[size_t(a)], [&](qint32 i) {
        const Zeile& z = zeilen_[size_t(i)];
        // Keeping only the line the table answers with lists a repeated key once. After entfernen
        // this is the later line that took over.
        if (z.wert_ab >= 0 && !z.geloescht && zeile_finden(a, name(z)) == i)
            namen.append(name(z).toString());
    });
    return namen;
}

// The caller must hook the returned index into a Zusatz or make it a header, or the line is never
// written. name_ab stays 0.
qint32 IniDatei::neue_zeile(qint32 abschnitt, QString text, qint32 name_laenge, qint32 wert_ab) {
    Zeile z;
    z.eigen = true;
    z.ab = qsizetype(eigene_.size());
    z.laenge = qint32(text.size());
    z.abschnitt = abschnitt;
    z.name_laenge = name_laenge;
    z.wert_ab = wert_ab;
    eigene_.push_back(std::move(text));
    zeilen_.push_back(z);
    return qint32(zeilen_.size() - 1);
}

qint32 IniDatei::abschnitt_anlegen(const QString& name) {
    // One blank line before each new section, unless there is nothing before it or the
    // document already ends with a blank line.
    bool blank_noetig = false;
    // Walks the sections from the last one back to find the last line that is not removed. A
    // section with a header but no such line ends in its header, which is not blank. Section 0
    // with no line means an empty document, so no blank line is needed.
    for (auto a = abschnitte_.crbegin(); a != abschnitte_.crend(); ++a) {
        qint32 letzte = -1;
        fuer_zeilen(*a, [&](qint32 i) {
            if (!zeilen_[size_t(i)].geloescht)
                letzte = i;
        });
        if (letzte >= 0) {
            // A run of ignored lines ends with its last line.
            const QStringView t = text(zeilen_[size_t(letzte)]);
            // For a run, only its last line decides; with no line end inside, ende + 1 is 0 and
            // the whole text is checked.
            const qsizetype ende = std::max(t.lastIndexOf(u'\n'), t.lastIndexOf(u'\r'));
            blank_noetig = !ist_leerzeile(t.sliced(ende + 1));
            break;
        }
        if (a->kopf >= 0) {
            blank_noetig = true;
            break;
        }
    }
    const auto zusatz_von = [this](Abschnitt& a) -> Zusatz& {
        if (a.zusatz < 0) {
            a.zusatz = qint32(zusaetze_.size());
            zusaetze_.emplace_back();
        }
        return zusaetze_[size_t(a.zusatz)];
    };
    if (blank_noetig) {
        const qint32 letzter = qint32(abschnitte_.size() - 1);
        const qint32 leer = neue_zeile(letzter, QString(), 0, -1);
        // Appended lines come after everything else in the section, including keys added later, so
        // the blank always stays directly above the new header.
        zusatz_von(abschnitte_.back()).angehaengt.push_back(leer);
    }

    const qint32 nummer = qint32(abschnitte_.size());
    Abschnitt a;
    a.kopf = neue_zeile(nummer, u'[' + name + u']', qint32(name.size()), -1);
    // neue_zeile leaves name_ab at 0; the name sits after the '['.
    zeilen_[size_t(a.kopf)].name_ab = 1;
    // The header is the newest record, so kopf + 1 equals zeilen_.size(): the section has no lines
    // that were read.
    a.erste = a.ende = a.einfuege = a.kopf + 1;
    abschnitte_.push_back(a);
    eintragen(abschnitt_tafel_, abschnitt_hash(name), nummer, [this](qint32 w) {
        return abschnitt_hash(this->name(zeilen_[size_t(abschnitte_[size_t(w)].kopf)]));
    });
    return nummer;
}

void IniDatei::setzen(const QString& abschnitt, const QString& schluessel, const QString& wert) {
    // Q_ASSERT checks only in debug builds. A ']' in a section name would end the header early
    // when the file is read again.
    Q_ASSERT(!abschnitt.contains(u']') && !abschnitt.contains(u'\r') && !abschnitt.contains(u'\n'));
    Q_ASSERT(!schluessel.isEmpty() && !schluessel.contains(u'=') && !schluessel.contains(u'\r')
             && !schluessel.contains(u'\n'));

    QString w = wert;
    if (w.contains(u'\r') || w.contains(u'\n')) {
        w.replace(u'\r', u' ');
        w.replace(u'\n', u' ');
    }

    qint32 a = finden(abschnitt);
    if (a < 0)
        a = abschnitt_anlegen(abschnitt);

    const qint32 vorhanden = zeile_finden(a, schluessel);
    if (vorhanden >= 0) {
        Zeile& z = zeilen_[size_t(vorhanden)];
        // The name keeps its spelling from the file. Example: "  Name = x" set to y becomes
        // "Name=y"; name_laenge is 4, so the value starts at 5.
        QString neu = name(z).toString() + u'=' + w;
        if (z.eigen) {
            eigene_[size_t(z.ab)] = std::move(neu);
        } else {
            z.eigen = true;
            z.ab = qsizetype(eigene_.size());
            eigene_.push_back(std::move(neu));
        }
        z.laenge = qint32(eigene_[size_t(z.ab)].size());
        z.name_ab = 0;
        z.wert_ab = z.name_laenge + 1;
        return;
    }

    const qint32 neu = neue_zeile(a, schluessel + u'=' + w, qint32(schluessel.size()), qint32(schluessel.size() + 1));
    Abschnitt& ab = abschnitte_[size_t(a)];
    if (ab.zusatz < 0) {
        ab.zusatz = qint32(zusaetze_.size());
        zusaetze_.emplace_back();
    }
    zusaetze_[size_t(ab.zusatz)].eingefuegt.push_back(neu);
    // zeile_finden found nothing, so the line is not in the table yet, as eintragen requires.
    schluessel_eintragen(neu);
}

bool IniDatei::entfernen(const QString& abschnitt, const QString& schluessel) {
    const qint32 a = finden(abschnitt);
    // A missing section gives a of -1, which zeile_finden turns into -1, so the function returns
    // before abschnitte_ is indexed with it.
    const qint32 weg = zeile_finden(a, schluessel);
    if (weg < 0)
        return false;
    zeilen_[size_t(weg)].geloescht = true;
    // A later line of the same key now answers; without one the entry is marked removed.
    qint32 spaeter = -1;
    bool danach = false;
    // Only lines after the removed one, in written order, can take over, and the first key line
    // still in place with the same folded name wins.
    fuer_zeilen(abschnitte_[size_t(a)], [&](qint32 i) {
        if (i == weg) {
            danach = true;
            return;
        }
        const Zeile& z = zeilen_[size_t(i)];
        if (danach && spaeter < 0 && z.wert_ab >= 0 && !z.geloescht && gleich_gefaltet(name(z), schluessel))
            spaeter = i;
    });
    // The removed line is still the table's entry for this key, so the search stops at its place.
    const qsizetype p = platz_suchen(schluessel_tafel_, schluessel_hash(a, schluessel),
                                     [weg](qint32 z) { return z == weg; });
    if (spaeter >= 0) {
        // The later line has the same hash: it takes the removed line's place.
        schluessel_tafel_.plaetze[size_t(p)] = spaeter + 1;
    } else {
        // Still counted as taken, so that a free place always ends a search.
        schluessel_tafel_.plaetze[size_t(p)] = -1;
    }
    return true;
}

QByteArray IniDatei::als_bytes() const {
    qsizetype laenge = 0;
    for (const Zeile& z : zeilen_)
        laenge += z.laenge + 2;
    QString alles;
    alles.reserve(laenge + laenge / 8);
    // A run of lines read with other line ends gets CR LF after each of its lines.
    const auto anfuegen = [&](QStringView t) {
        qsizetype anfang = 0;
        const qsizetype n = t.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = t[i];
            if (c != u'\r' && c != u'\n')
                continue;
            alles += t.sliced(anfang, i - anfang);
            alles += u"\r\n";
            if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
                ++i;
            anfang = i + 1;
        }
        alles += t.sliced(anfang);
        alles += u"\r\n";
    };
    for (const Abschnitt& a : abschnitte_) {
        // Section 0 has no header. Headers are never removed, so they are written without the
        // removed check.
        if (a.kopf >= 0)
            anfuegen(text(zeilen_[size_t(a.kopf)]));
        fuer_zeilen(a, [&](qint32 i) {
            const Zeile& z = zeilen_[size_t(i)];
            if (!z.geloescht)
                anfuegen(text(z));
        });
    }
    // ANSI output gets no byte-order mark; mit_bom_ counts only when writing UTF-8.
    if (kodierung_ == Kodierung::Ansi)
        return in_ansi(alles);
    QByteArray bytes = alles.toUtf8();
    if (mit_bom_)
        bytes.prepend(bom, 3);
    return bytes;
}

bool IniDatei::speichern(const QString& pfad, QString* fehler) const {
    const Ablagefehler f = schreiben(pfad);
    // A true Ablagefehler means failure. The message is its line, followed by the system text in
    // parentheses when there is one.
    if (f && fehler) *fehler = f.systemtext.isEmpty() ? f.zeile() : f.zeile() + QStringLiteral(" (") + f.systemtext + u')';
    return !f;
}

Ablagefehler IniDatei::schreiben(const QString& pfad, std::optional<Karte> karte) const {
    return ganz_schreiben(pfad, als_bytes(), std::move(karte));
}

}  // namespace projekt
