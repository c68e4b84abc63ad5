// Language files, applying a language to the windows, and the language menu.

#include "hauptfenster/sprache.h"

#include "hauptfenster/hauptfenster.h"
#include "datenkabel/verbindung.h"
#include "projekt/ansi_text.h"
#include "projekt/datei_lesen.h"
#include "projekt/zahlen.h"
#include "editoren/ausgaenge.h"
#include "editoren/fahrsound.h"
#include "editoren/funktionen.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/servos.h"
#include "sound/sd_karte.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <limits>

namespace hauptfenster {

using formular::Art;
using formular::Steuerelement;

// --- language file

namespace {

// The number at the start of the text before "=": blanks and TABs before it skipped,
// an optional sign, the digits; no digits count as 0. Returns -1 for anything that
// cannot be an entry number (negative or too large).
int eintragsnummer(QStringView kopf) {
    // Examples: "  -12" gives -1, " +7abc" gives 7, "-0" gives 0 and "abc" gives 0.
    qsizetype i = 0;
    while (i < kopf.size() && (kopf[i] == u' ' || kopf[i] == u'\t')) ++i;
    bool negativ = false;
    if (i < kopf.size() && (kopf[i] == u'+' || kopf[i] == u'-')) {
        negativ = kopf[i] == u'-';
        ++i;
    }
    long long wert = 0;
    bool ziffern = false;
    for (; i < kopf.size() && kopf[i] >= u'0' && kopf[i] <= u'9'; ++i) {
        ziffern = true;
        wert = wert * 10 + (kopf[i].unicode() - u'0');
        // Checked after every digit, so a long digit run stops while the value is still small and
        // cannot overflow long long.
        if (wert > sprachtext_max) return -1;
    }
    // A head with no digits, even an empty one, counts as entry 0, so a line "=Text" sets entry 0.
    if (!ziffern) return 0;
    if (negativ && wert != 0) return -1;
    return int(wert);
}

// Lines without "=" are skipped, and only the first "=" splits, so later ones belong to the text.
// TABs are removed anywhere in the text while other blanks stay. A later line for the same number
// replaces an earlier one.
void zeile_lesen(QStringView zeile, std::map<int, QString>& eintraege) {
    const qsizetype gleich = zeile.indexOf(u'=');
    if (gleich < 0) return;
    const int nr = eintragsnummer(zeile.left(gleich));
    if (nr < 0 || nr > sprachtext_max) return;
    QString text = zeile.mid(gleich + 1).toString();
    text.remove(QLatin1Char('\t'));
    eintraege[nr] = std::move(text);
}

}  // namespace

// Text is split at CR, LF or CR LF. The loop runs one step past the end, so a last line without a
// line break is read too. Empty lines reach zeile_lesen and are skipped there.
std::map<int, QString> sprachdatei_lesen(QByteArrayView bytes) {
    const QString inhalt = projekt::aus_ansi(bytes);
    std::map<int, QString> eintraege;
    const QStringView alles(inhalt);
    qsizetype anfang = 0;
    for (qsizetype i = 0; i <= alles.size(); ++i) {
        const bool ende = i == alles.size();
        if (!ende && alles[i] != u'\r' && alles[i] != u'\n') continue;
        zeile_lesen(alles.mid(anfang, i - anfang), eintraege);
        // CR LF counts as one break: the LF is stepped over here, so "1=A\r\n2=B" gives two lines
        // and not an empty one between them.
        if (!ende && alles[i] == u'\r' && i + 1 < alles.size() && alles[i + 1] == u'\n') ++i;
        anfang = i + 1;
    }
    return eintraege;
}

// Only the numbers the file names overwrite the table; entries the file lacks keep their earlier
// text.
void sprachtexte_setzen(Sprachtabelle& tabelle, const std::map<int, QString>& eintraege) {
    for (const auto& [nr, text] : eintraege)
        if (nr >= 0 && nr <= sprachtext_max) tabelle[size_t(nr)] = text;
}

// The name becomes part of a file path in sprache_anwenden, so empty names, "..", slashes,
// backslashes and control characters are refused to keep it a single file name in the program
// folder.
bool sprachname_zulaessig(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    return true;
}

// --- the texts of the windows

namespace {

// Also false when no control of that name and index exists or when it is not a checkbox.
bool angekreuzt(const Hauptfenster& h, const char* name, int index) {
    auto* e = h.finden(QString::fromLatin1(name), index);
    return e && e->art() == Art::Kontrollkasten && static_cast<formular::Kontrollkasten*>(e)->ist_an();
}

// Bytes become gigabytes with one decimal in the system locale without group separators. When
// runden_gerade gives no value, 0 is shown.
QString sd_groesse_gb(double bytes) {
    const auto gb = projekt::runden_gerade(bytes / 1e9, 0, std::numeric_limits<std::int32_t>::max());
    QLocale ort = QLocale::system();
    ort.setNumberOptions(QLocale::OmitGroupSeparator);
    return ort.toString(double(gb.value_or(0)), 'f', 1);
}

QString wert_text(const Hauptfenster& h, Sprachwert w) {
    switch (w) {
    case Sprachwert::keiner:
        return {};
    case Sprachwert::a_seq_nr:
        // Before a sequence was first shown, the one its strip stands on.
        return QString::number(h.a_seq_nr >= 1 && h.a_seq_nr <= 8 ? h.a_seq_nr : h.xts_a_seq.aktiver_tab() + 1);
    case Sprachwert::sd_groesse_gb:
        return sd_groesse_gb(h.sd_groesse);
    // Example: with only chk_cv005(1) checked this gives " (Sound, Prop, TRUPO)"; Nautic is added
    // when chk_cv005(4) or chk_cv008(3) is checked.
    case Sprachwert::ausgang_zusatz: {
        QString z = QStringLiteral(" (Sound, Prop");
        if (angekreuzt(h, "chk_cv005", 1)) z += QStringLiteral(", TRUPO");
        if (angekreuzt(h, "chk_cv005", 4) || angekreuzt(h, "chk_cv008", 3))
            z += QStringLiteral(", Nautic");
        return z + QLatin1Char(')');
    }
    }
    return {};
}


// Whether the control can take the property; with a text, also writes it.
bool caption_setzen(Steuerelement& e, const QString* text) {
    // Each listed kind is cast to its own type to set the caption. Any other kind reports false,
    // so the caller treats the control as unfit.
    switch (e.art()) {
#define TONARIX_CAPTION(ART, TYP)                                   \
    case Art::ART:                                                  \
        if (text) static_cast<formular::TYP&>(e).set_caption(*text); \
        return true;
        TONARIX_CAPTION(Menueeintrag, Menueeintrag)
        TONARIX_CAPTION(Rahmen, Rahmen)
        TONARIX_CAPTION(Bezeichnung, Bezeichnung)
        TONARIX_CAPTION(Kontrollkasten, Kontrollkasten)
        TONARIX_CAPTION(Optionsfeld, Optionsfeld)
        TONARIX_CAPTION(Schaltflaeche, Schaltflaeche)
        TONARIX_CAPTION(Funktionswahl, Funktionswahl)
#undef TONARIX_CAPTION
    default:
        return false;
    }
}

// Example: a list of 3 entries with nr 5 gets empty entries 3 and 4, then the text as entry 5.
void eintrag_setzen(formular::Liste& l, int nr, const QString& text) {
    if (nr < l.anzahl()) {
        l.set_eintrag(nr, text);
        return;
    }
    // A list the layout left short gets the missing entries; adding fires nothing.
    while (l.anzahl() < nr) l.hinzufuegen(QString());
    l.hinzufuegen(text);
}

// Applies one assignment (text == nullptr: only checks). False when the control is
// missing or of a kind that has no such property.
bool zuordnung_anwenden(formular::Formular& f, const Sprachzuordnung& z, const QString* text) {
    // The window title needs no control, so it applies even when z.name names none.
    if (z.eigenschaft == Spracheigenschaft::Fenstertitel) {
        if (text) f.set_caption(*text);
        return true;
    }
    Steuerelement* e = f.finden(z.name, z.index);
    if (!e) return false;
    switch (z.eigenschaft) {
    case Spracheigenschaft::Caption:
        return caption_setzen(*e, text);
    case Spracheigenschaft::Tooltip:
        if (text) e->set_tooltip(*text);
        return true;
    case Spracheigenschaft::Reiter:
        // Tab captions exist only on a tab strip; any other kind counts as unfit.
        if (e->art() != Art::Registerleiste) return false;
        if (text) static_cast<formular::Registerleiste*>(e)->set_tab_caption(z.teil, *text);
        return true;
    case Spracheigenschaft::Eintrag:
        if (e->art() != Art::Liste) return false;
        if (text) eintrag_setzen(*static_cast<formular::Liste*>(e), z.teil, *text);
        return true;
    case Spracheigenschaft::Fenstertitel:
        break;
    }
    return false;
}

// Gives "name(3)" for indexed controls and the bare name for an index below 0, as the
// missing-target list shows them.
QString voller_name(const QString& name, int index) {
    return index < 0 ? name : name + "(" + QString::number(index) + ")";
}

struct Lagebezug {
    const char* name;
    int index;
};
// The controls that sprachlage_setzen moves; fehlende_sprachziele reports any of them that is
// absent.
constexpr Lagebezug lage_elemente[] = {{"chk_blinker_auto_off", -1}, {"txt_cv", 200},
                                       {"txt_cv", 201},              {"txt_cv", 214},
                                       {"Label1", 207},              {"chk_anker_auto", -1}};

}  // namespace

// The main window is matched by its own name; other forms are looked up by name and may be null.
formular::Formular* sprachformular(const Hauptfenster& h, const QString& name) {
    if (name == h.name()) return const_cast<Hauptfenster*>(&h);
    return formular::Formular::nach_name(name);
}

// Each piece adds one of three things: language text nr with an optional replacement, a computed
// value, or a fixed word. A piece with nr >= 0 uses its text even when it also carries a value.
QString text_zusammensetzen(const Hauptfenster& h, const Textrezept& rezept) {
    QString ergebnis;
    for (const auto& s : rezept) {
        if (s.nr >= 0) {
            QString t = h.text(s.nr);
            if (!s.ersetze.isEmpty()) t.replace(s.ersetze, s.durch);
            ergebnis += t;
        } else if (s.wert != Sprachwert::keiner) {
            ergebnis += wert_text(h, s.wert);
        } else {
            ergebnis += s.wort;
        }
    }
    return ergebnis;
}

void sprachtexte_schreiben(Hauptfenster& h, const QString& nur_formular) {
    for (const auto& z : sprachzuordnungen()) {
        if (!nur_formular.isEmpty() && z.formular != nur_formular) continue;
        formular::Formular* f = sprachformular(h, z.formular);
        if (!f) continue;
        // The check comes first so no text is composed for a target that cannot take it.
        if (!zuordnung_anwenden(*f, z, nullptr)) continue;
        const QString text = text_zusammensetzen(h, z.text);
        zuordnung_anwenden(*f, z, &text);
    }
}

// With several layouts for the same language, the last one in the list wins. An unknown language
// leaves every position as it is.
void sprachlage_setzen(Hauptfenster& h, const QString& sprache) {
    const Sprachlage* lage = nullptr;
    for (const auto& l : sprachlagen())
        if (l.sprache == sprache) lage = &l;
    if (!lage) return;
    auto* blinker = h.finden(QStringLiteral("chk_blinker_auto_off"));
    auto* anker = h.finden(QStringLiteral("chk_anker_auto"));
    auto* cv200 = h.finden(QStringLiteral("txt_cv"), 200);
    auto* cv201 = h.finden(QStringLiteral("txt_cv"), 201);
    auto* cv214 = h.finden(QStringLiteral("txt_cv"), 214);
    auto* label207 = h.finden(QStringLiteral("Label1"), 207);
    auto links = [](Steuerelement* e, int x) {
        if (e) e->set_position(x, e->oben());
    };
    // Example: a blinker box at 500 with blinker_abstand 2000 puts cv200 at 2500. Each move is
    // skipped when its reference control is missing.
    if (blinker) links(cv200, blinker->links() + lage->blinker_abstand);
    // The afterglow field's place is given from the frame's left edge, where its box
    // stands in the original layout (120 twips); ours may stand in another column.
    auto* nachleuchten = h.finden(QStringLiteral("chk_bremslichtnachleuchten"));
    // Example: a box at 3000 and cv201_links 1500 give 3000 - 120 + 1500 = 4380; without the box,
    // cv201_links is used as it is.
    links(cv201, (nachleuchten ? nachleuchten->links() - 120 : 0) + lage->cv201_links);
    if (anker) links(cv214, anker->links() + lage->anker_abstand);
    // The label follows cv214's new place, so this move must come after cv214's.
    if (cv214) links(label207, cv214->links() + lage->label207_abstand);
    if (anker) anker->set_groesse(lage->anker_breite, anker->hoehe());
}

// Each entry appears once. A missing form is listed by its name. For an assignment whose control
// is missing or of an unfit kind, the name gets "Form." in front outside the main window and "
// (other kind)" when the control exists. Absent layout controls come last.
QStringList fehlende_sprachziele(const Hauptfenster& h) {
    QStringList fehlend;
    auto melden = [&](const QString& n) {
        if (!fehlend.contains(n)) fehlend << n;
    };
    for (const auto& z : sprachzuordnungen()) {
        formular::Formular* f = sprachformular(h, z.formular);
        if (!f) {
            melden(z.formular);
            continue;
        }
        if (zuordnung_anwenden(*f, z, nullptr)) continue;
        QString n = voller_name(z.name, z.index);
        if (f != &h) n = z.formular + QLatin1Char('.') + n;
        if (f->finden(z.name, z.index)) n += QStringLiteral(" (other kind)");
        melden(n);
    }
    for (const auto& b : lage_elemente)
        if (!h.finden(QString::fromLatin1(b.name), b.index))
            melden(voller_name(QString::fromLatin1(b.name), b.index));
    return fehlend;
}

// Collects only the numbered texts the assignments read, not fixed words or computed values.
std::set<int> sprachzuordnung_textnummern() {
    std::set<int> nummern;
    for (const auto& z : sprachzuordnungen())
        for (const auto& s : z.text)
            if (s.nr >= 0) nummern.insert(s.nr);
    return nummern;
}

// --- the main window's part

void Hauptfenster::sprache_anwenden() {
    // A project being read fills controls; its own texts stay until it is done.
    if (zustand.datei_wird_gelesen) return;

    const QDir ordner(formular::dienste().programmordner);
    auto datei_von = [&](const QString& name) { return ordner.filePath(name + QStringLiteral(".lang")); };

    const QString gewuenscht = sprache;
    // An unusable name or a missing file falls back to English before any read. gewuenscht keeps
    // the wish so the menu is only remarked when the language changed.
    if (!sprachname_zulaessig(sprache) || !QFileInfo(datei_von(sprache)).isFile())
        sprache = QStringLiteral("English");

    // A file far bigger than any language is not read (and said so); English stands in.
    auto lesen = [&] {
        const QString pfad = datei_von(sprache);
        projekt::Dateiinhalt inhalt = projekt::datei_lesen(pfad, groesste_sprachdatei);
        if (inhalt.stand == projekt::Dateiinhalt::Stand::ZuGross)
            formular::meldung(projekt::zu_gross_meldung(text(576), pfad, groesste_sprachdatei), QString(),
                              formular::Symbol::Warnung);
        return inhalt;
    };
    // A file that cannot be read is retried once with English; if English fails, there is no
    // further try.
    projekt::Dateiinhalt inhalt = lesen();
    if (inhalt.stand != projekt::Dateiinhalt::Stand::Gelesen && sprache != QLatin1String("English")) {
        sprache = QStringLiteral("English");
        inhalt = lesen();
    }
    // The menu shows the language actually in use.
    if (sprache != gewuenscht) sprachmenue_markieren();
    // No language at all: every text stays as it is.
    if (inhalt.stand != projekt::Dateiinhalt::Stand::Gelesen) return;

    // The file's entries enter the table before the texts are composed and written below.
    sprachtexte_setzen(sprachtexte, sprachdatei_lesen(inhalt.daten));
    if (auto* dialog = formular::dienste().dialog) dialog->sprache_gewaehlt(sprache);
    sprachlage_setzen(*this, sprache);
    sprachtexte_schreiben(*this);
    lab_status.set_caption(QString());

    editoren::funktionen::funktionsnamen_aktualisieren(*this);
    sound::spaltentitel_zeichnen(*this);
    editoren::fahrsound::draw_fg(*this);
    editoren::kanaele::draw_prop(*this);
    seite_anzeigen();
    // Captions that only their page writes when it is shown follow the language at once.
    editoren::ausgaenge::lichtschalter_tabelle_anzeigen(*this);
    editoren::kanaele::prop_kanal_anzeigen(*this);
    if (!sd_karte_vorhanden) sound::sd_ohne_karte_zeigen(*this);
    datenkabel::port_liste_texte(*this);
    editoren::ausgaenge::a_seq_tabelle_aufbauen(*this);
    editoren::funktionssequenzen::f_seq_tabelle_aufbauen(*this);
    editoren::servos::s_seq_tabelle_aufbauen(*this);
    tabs_auffrischen();
}

void Hauptfenster::sprachmenue_verbinden() {
    // The key is copied into nr so each handler captures its own number; the handlers hold this,
    // so the window must outlive its menu entries.
    for (auto& [i, eintrag] : mnu_sprache_nr) {
        const int nr = i;
        eintrag->bei_klick = [this, nr] { sprache_waehlen(nr); };
    }
}

void Hauptfenster::sprache_waehlen(int nr) {
    if (!mnu_sprache_nr.hat(nr)) return;
    // The caption without its '&' accelerator is the language name, and so also the file name.
    sprache = mnu_sprache_nr[nr].caption();
    sprache.remove(QLatin1Char('&'));
    for (auto& [i, eintrag] : mnu_sprache_nr) eintrag->set_checked(i == nr);
    sprache_anwenden();
}

void Hauptfenster::sprachmenue_markieren() {
    for (auto& [i, eintrag] : mnu_sprache_nr) {
        QString name = eintrag->caption();
        name.remove(QLatin1Char('&'));
        eintrag->set_checked(name == sprache);
    }
}

}  // namespace hauptfenster
