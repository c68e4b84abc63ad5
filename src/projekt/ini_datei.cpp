#include "projekt/ini_datei.h"

#include "projekt/ansi_text.h"
#include "projekt/ganzdatei.h"

#include <QStringDecoder>

#include <algorithm>

namespace projekt {
namespace {

bool ist_blank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView ohne_blanks(QStringView s) {
    qsizetype a = 0, e = s.size();
    while (a < e && ist_blank(s[a]))
        ++a;
    while (e > a && ist_blank(s[e - 1]))
        --e;
    return s.sliced(a, e - a);
}

bool ist_leerzeile(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), ist_blank);
}

// The value as a caller gets it: ends at a NUL, at most puffer - 1 characters, never half a
// surrogate pair.
QString zuschneiden(QStringView v, int puffer) {
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    const qsizetype hoechstens = std::max(0, puffer - 1);
    if (v.size() > hoechstens) {
        v.truncate(hoechstens);
        if (!v.isEmpty() && v.back().isHighSurrogate())
            v.chop(1);
    }
    return v.toString();
}

constexpr char bom[] = "\xEF\xBB\xBF";

}  // namespace

IniDatei::IniDatei(Kodierung kodierung) : kodierung_(kodierung) {
    abschnitte_.emplace_back();  // the lines before the first header
}

QString IniDatei::falten(QStringView name) { return name.toString().toCaseFolded(); }

IniDatei IniDatei::lesen(const QString& pfad, Kodierung kodierung, QString* fehler, qint64 hoechstens,
                         Dateiinhalt::Stand* stand) {
    Dateiinhalt inhalt = datei_lesen(pfad, hoechstens);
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
        if (bytes.startsWith(QByteArrayView(bom, 3))) {
            d.mit_bom_ = true;
            bytes = bytes.sliced(3);
        }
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

    const qsizetype n = text.size();
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        d.zeile_anhaengen(text.mid(anfang, i - anfang));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        d.zeile_anhaengen(text.mid(anfang));
    return d;
}

void IniDatei::zeile_anhaengen(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && ist_blank(text[i]))
        ++i;

    if (i < n && text[i] == u'[') {
        const qsizetype zu = text.indexOf(u']', i + 1);
        if (zu >= 0) {
            Abschnitt a;
            a.kopf = text;
            a.name = ohne_blanks(QStringView(text).sliced(i + 1, zu - i - 1)).toString();
            const QString gefaltet = falten(a.name);
            a.gilt = !abschnitt_index_.contains(gefaltet);
            if (a.gilt)
                abschnitt_index_.insert(gefaltet, qsizetype(abschnitte_.size()));
            abschnitte_.push_back(std::move(a));
            return;
        }
    }

    Abschnitt& a = abschnitte_.back();
    Zeile z;
    z.text = text;
    // Lines of a later section of a name are never read or written: kept as text only, so
    // a file of a hundred thousand repeated headers costs no key records.
    if (a.gilt && i < n && text[i] != u';' && text[i] != u'[') {
        const qsizetype gleich = text.indexOf(u'=', i);
        if (gleich > i) {
            // Blanks before the name are skipped already, so the name is not empty.
            z.name_ab = int(i);
            z.name_laenge = int(ohne_blanks(QStringView(text).sliced(i, gleich - i)).size());
            z.wert_ab = gleich + 1;
        }
    }
    // Lines no lookup uses are kept as one run between key lines: a file of millions of
    // blank lines costs one string, not millions of line records.
    if (z.wert_ab < 0 && !a.zeilen.empty() && a.zeilen.back().wert_ab < 0) {
        QString& lauf = a.zeilen.back().text;
        lauf += u"\r\n";
        lauf += text;
        return;
    }
    const qsizetype stelle = qsizetype(a.zeilen.size());
    if (z.wert_ab >= 0) {
        QString gefaltet = falten(z.name());
        if (!a.schluessel_index.contains(gefaltet))
            a.schluessel_index.insert(std::move(gefaltet), stelle);
        a.einfuege_stelle = stelle + 1;
    }
    a.zeilen.push_back(std::move(z));
}

const IniDatei::Abschnitt* IniDatei::finden(const QString& abschnitt) const {
    const auto it = abschnitt_index_.constFind(falten(abschnitt));
    return it == abschnitt_index_.cend() ? nullptr : &abschnitte_[*it];
}

const IniDatei::Zeile* IniDatei::zeile_finden(const QString& abschnitt,
                                               const QString& schluessel) const {
    const Abschnitt* a = finden(abschnitt);
    if (!a)
        return nullptr;
    const auto it = a->schluessel_index.constFind(falten(schluessel));
    return it == a->schluessel_index.cend() ? nullptr : &a->zeilen[*it];
}

QString IniDatei::wert(const QString& abschnitt, const QString& schluessel, const QString& vorgabe,
                       int puffer) const {
    const Zeile* z = zeile_finden(abschnitt, schluessel);
    if (!z)
        return zuschneiden(vorgabe, puffer);
    QStringView v = ohne_blanks(QStringView(z->text).sliced(z->wert_ab));
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.sliced(1, v.size() - 2);
    return zuschneiden(v, puffer);
}

bool IniDatei::hat_schluessel(const QString& abschnitt, const QString& schluessel) const {
    return zeile_finden(abschnitt, schluessel) != nullptr;
}

bool IniDatei::hat_abschnitt(const QString& abschnitt) const { return finden(abschnitt) != nullptr; }

QStringList IniDatei::abschnitte() const {
    QStringList namen;
    for (const Abschnitt& a : abschnitte_)
        if (a.gilt)
            namen.append(a.name);
    return namen;
}

QStringList IniDatei::schluessel(const QString& abschnitt) const {
    QStringList namen;
    const Abschnitt* a = finden(abschnitt);
    if (!a)
        return namen;
    for (qsizetype i = 0; i < qsizetype(a->zeilen.size()); ++i) {
        const Zeile& z = a->zeilen[i];
        if (z.wert_ab >= 0 && !z.geloescht && a->schluessel_index.value(falten(z.name()), -1) == i)
            namen.append(z.name().toString());
    }
    return namen;
}

IniDatei::Abschnitt& IniDatei::abschnitt_anlegen(const QString& name) {
    // One blank line before each new section, unless there is nothing before it or the
    // document already ends with a blank line.
    bool blank_noetig = false;
    for (auto a = abschnitte_.crbegin(); a != abschnitte_.crend(); ++a) {
        const auto z = std::find_if(a->zeilen.crbegin(), a->zeilen.crend(),
                                    [](const Zeile& z) { return !z.geloescht; });
        if (z != a->zeilen.crend()) {
            // A run of ignored lines ends with its last line.
            blank_noetig = !ist_leerzeile(z->text.sliced(z->text.lastIndexOf(u'\n') + 1));
            break;
        }
        if (!a->kopf.isEmpty()) {
            blank_noetig = true;
            break;
        }
    }
    if (blank_noetig)
        abschnitte_.back().zeilen.push_back(Zeile{});

    Abschnitt a;
    a.name = name;
    a.kopf = u'[' + name + u']';
    a.gilt = true;
    abschnitt_index_.insert(falten(name), qsizetype(abschnitte_.size()));
    abschnitte_.push_back(std::move(a));
    return abschnitte_.back();
}

void IniDatei::setzen(const QString& abschnitt, const QString& schluessel, const QString& wert) {
    Q_ASSERT(!abschnitt.contains(u']') && !abschnitt.contains(u'\r') && !abschnitt.contains(u'\n'));
    Q_ASSERT(!schluessel.isEmpty() && !schluessel.contains(u'=') && !schluessel.contains(u'\r')
             && !schluessel.contains(u'\n'));

    QString w = wert;
    if (w.contains(u'\r') || w.contains(u'\n')) {
        w.replace(u'\r', u' ');
        w.replace(u'\n', u' ');
    }

    const auto ai = abschnitt_index_.constFind(falten(abschnitt));
    Abschnitt& a = ai == abschnitt_index_.cend() ? abschnitt_anlegen(abschnitt) : abschnitte_[*ai];

    QString gefaltet = falten(schluessel);
    const auto zi = a.schluessel_index.constFind(gefaltet);
    if (zi != a.schluessel_index.cend()) {
        Zeile& z = a.zeilen[*zi];
        z.text = z.name().toString() + u'=' + w;
        z.name_ab = 0;
        z.wert_ab = z.name_laenge + 1;
        return;
    }

    // Only non-key lines follow the insertion point, so no index of a key line moves.
    Zeile z;
    z.name_laenge = int(schluessel.size());
    z.text = schluessel + u'=' + w;
    z.wert_ab = schluessel.size() + 1;
    a.zeilen.insert(a.zeilen.begin() + a.einfuege_stelle, std::move(z));
    a.schluessel_index.insert(std::move(gefaltet), a.einfuege_stelle);
    ++a.einfuege_stelle;
}

bool IniDatei::entfernen(const QString& abschnitt, const QString& schluessel) {
    const auto ai = abschnitt_index_.constFind(falten(abschnitt));
    if (ai == abschnitt_index_.cend())
        return false;
    Abschnitt& a = abschnitte_[*ai];
    const QString gefaltet = falten(schluessel);
    const auto zi = a.schluessel_index.find(gefaltet);
    if (zi == a.schluessel_index.end())
        return false;
    const qsizetype weg = *zi;
    a.zeilen[weg].geloescht = true;
    a.schluessel_index.erase(zi);
    // A later line of the same key now answers.
    for (qsizetype i = weg + 1; i < qsizetype(a.zeilen.size()); ++i) {
        const Zeile& z = a.zeilen[i];
        if (z.wert_ab >= 0 && !z.geloescht && falten(z.name()) == gefaltet) {
            a.schluessel_index.insert(gefaltet, i);
            break;
        }
    }
    return true;
}

QByteArray IniDatei::als_bytes() const {
    qsizetype laenge = 0;
    for (const Abschnitt& a : abschnitte_) {
        laenge += a.kopf.size() + 2;
        for (const Zeile& z : a.zeilen)
            laenge += z.text.size() + 2;
    }
    QString alles;
    alles.reserve(laenge);
    for (const Abschnitt& a : abschnitte_) {
        if (!a.kopf.isEmpty()) {
            alles += a.kopf;
            alles += u"\r\n";
        }
        for (const Zeile& z : a.zeilen) {
            if (z.geloescht)
                continue;
            alles += z.text;
            alles += u"\r\n";
        }
    }
    if (kodierung_ == Kodierung::Ansi)
        return in_ansi(alles);
    QByteArray bytes = alles.toUtf8();
    if (mit_bom_)
        bytes.prepend(bom, 3);
    return bytes;
}

bool IniDatei::speichern(const QString& pfad, QString* fehler) const {
    const Ablagefehler f = schreiben(pfad);
    if (f && fehler) *fehler = f.systemtext.isEmpty() ? f.zeile() : f.zeile() + QStringLiteral(" (") + f.systemtext + u')';
    return !f;
}

Ablagefehler IniDatei::schreiben(const QString& pfad, std::optional<Karte> karte) const {
    return ganz_schreiben(pfad, als_bytes(), std::move(karte));
}

}  // namespace projekt
