/*
 * Carries out the Help menu's actions and two File menu entries: it builds the web addresses on
 * one shared host, opens the manual picked by edition and language, starts the external updater
 * with a one-argument command line, and shows the about box. Every opening goes through the opener
 * service of formular::dienste() and is silently dropped when no opener is set. verbinden ties
 * these routines to the menu items and must run after the menus exist.
 */
#include "hauptfenster/hilfe.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include <QDir>

#include <QFileInfo>

namespace hauptfenster::hilfe {

namespace {

// cr separates the lines of the manual's error box; crlf ends each line of the about box's name
// block.
const QString cr = QStringLiteral("\r");
const QString crlf = QStringLiteral("\r\n");

// Every web address here but link 2 is the https scheme, the shared host and a path.
QString auf_host(const char* pfad) {
    return QStringLiteral("https://") + QLatin1String(host) + QLatin1String(pfad);
}

// Street, town, web and e-mail lines of the two about-box variants.
struct Anschrift {
    const char* firma;
    const char* strasse;
    const char* ort;
    const char* email;
};
// The about box takes this variant unless HALLBERG is set; that flag also hides the logos and
// swaps the web line.
constexpr Anschrift eigene{"VARNIK-Dodizidodi", "Musterstra\u00dfe 1", "12345 Musterstadt",
                           "info@varnik.invalid"};
constexpr Anschrift hallberg{"Hallberg GmbH && Co. KG", "Beispielweg 2", "54321 Beispielstadt",
                             "service@hallberg.invalid"};
constexpr const char* hallberg_web = "www.hallberg.invalid";

// Without an opener service nothing happens, and whether the opening worked is ignored.
void oeffnen(const QString& ziel) {
    if (auto* o = formular::dienste().oeffner) o->oeffnen(ziel);
}

}  // namespace

// Addresses of the three Help link items; any other number gives an empty string.
QString link_adresse(int nr) {
    switch (nr) {
        case 0: return auf_host("/modellbau/forum/viewforum.php?f=30");
        case 1: return auf_host("/modellbau/forum/viewforum.php?f=8");
        case 2: return QString::fromLatin1(sozialseite);
        default: return QString();
    }
}

QString sound_center_adresse() { return auf_host("/modellbau/sound-center/index.php"); }
QString sound_download_adresse() { return auf_host("/modellbau/sound-center/download.php"); }
// The updater fetches program code there: only over https.
QString update_ordner_adresse() { return auf_host("/modellbau/service/updater/qtx-4-m/"); }

// The edition wins over the language: HALLBERG always gives its own manual. Otherwise only
// Deutsch, English and Francais have a file; e.g. a language found at start-up gives an empty
// path, which handbuch_oeffnen reports as an error.
QString handbuch_pfad(const Hauptfenster& h) {
    QString datei;
    if (h.HALLBERG)
        datei = QStringLiteral("Soundmodul_Klavix 1.pdf");
    else if (h.sprache == QLatin1String("Deutsch"))
        datei = QStringLiteral("Soundfahrtregler_QTX-4-M.pdf");
    else if (h.sprache == QLatin1String("English"))
        datei = QStringLiteral("Soundfahrtregler_QTX-4-M_GB.pdf");
    else if (h.sprache == QLatin1String("Francais"))
        datei = QStringLiteral("Soundfahrtregler_QTX-4-M_FR.pdf");
    return datei.isEmpty() ? QString() : formular::dienste().programmordner + datei;
}

// The error box also appears when the opener is missing or reports failure; it names the path in
// the system's separators.
void handbuch_oeffnen(Hauptfenster& h) {
    const QString pfad = handbuch_pfad(h);
    auto* o = formular::dienste().oeffner;
    // A path that is no file is never handed on: the system might read it as something else.
    if (!pfad.isEmpty() && QFileInfo(pfad).isFile() && o && o->oeffnen(pfad)) return;
    formular::meldung(h.text(322) + cr + cr + h.text(323) + cr + h.text(324) + cr + cr + h.text(325) +
                          QDir::toNativeSeparators(pfad) + h.text(326),
                      h.text(327), formular::Symbol::Fehler);
}

// Joining with " *" gives every field a leading star, the first carrying its own, so the line
// reads "*QTX-4-M Tonarix *<last word of tonarix_version> *…". For example, a tonarix_version of
// "Tonarix 1.0a" yields the field "1.0a". The window id is 0 without a dialog service, and every
// language but Deutsch sends "gb".
QString updater_befehlszeile(const Hauptfenster& h, int modus) {
    long long kennung = 0;
    if (auto* d = formular::dienste().dialog) kennung = d->fensterkennung(h);
    const QStringList felder{QStringLiteral("*QTX-4-M Tonarix"),
                             h.tonarix_version.section(QLatin1Char(' '), -1),
                             QStringLiteral("QTX-4-M Tonarix.exe"),
                             QString::number(kennung),
                             update_ordner_adresse(),
                             QString::number(modus),
                             h.sprache == QLatin1String("Deutsch") ? QStringLiteral("de") : QStringLiteral("gb")};
    return felder.join(QStringLiteral(" *"));
}

// The updater is looked for under two names, the first one preferred, with ".exe" only on Windows.
// If neither file exists, or there is no opener, the call does nothing. The whole command line
// goes as a single argument, with the program folder as the working directory.
void updater_starten(const Hauptfenster& h, int modus) {
    auto* o = formular::dienste().oeffner;
    if (!o) return;
    const QString ordner = formular::dienste().programmordner;
#ifdef Q_OS_WIN
    const QString endung = QStringLiteral(".exe");
#else
    const QString endung;
#endif
    QString programm = ordner + QStringLiteral("U_p_d_a_t_e_r") + endung;
    if (!QFileInfo(programm).isFile()) programm = ordner + QStringLiteral("Updater") + endung;
    if (!QFileInfo(programm).isFile()) return;
    o->starten(programm, {updater_befehlszeile(h, modus)}, ordner);
}

Infofenster::Infofenster(const Hauptfenster& h)
    : Formular(QStringLiteral("frm_info")),
      lab_programm(anlegen<formular::Bezeichnung>(QStringLiteral("lab_programm"), -1, nullptr, {120, 150, 4080, 330})),
      lab_name(anlegen<formular::Bezeichnung>(QStringLiteral("lab_name"), -1, nullptr, {960, 600, 2400, 780})),
      lab_www(anlegen<formular::Bezeichnung>(QStringLiteral("lab_www"), -1, nullptr, {960, 1500, 2400, 255})),
      lab_email(anlegen<formular::Bezeichnung>(QStringLiteral("lab_email"), -1, nullptr, {960, 1800, 2400, 255})),
      Image1(anlegen<formular::Bild>(QStringLiteral("Image1"), -1, nullptr, {120, 600, 720, 780})),
      Image2(anlegen<formular::Bild>(QStringLiteral("Image2"), -1, nullptr, {3480, 600, 720, 780})),
      cmdOK(anlegen<formular::Schaltflaeche>(QStringLiteral("cmdOK"), -1, nullptr, {1560, 2340, 1200, 375})) {
    // The box keeps its size: a fixed border and no maximise.
    fester_rahmen = true;
    maximieren_erlaubt = false;
    // The box's outer size less its borders and title bar.
    set_geometrie({0, 0, 4320, 2940});
    set_caption(h.tonarix_version);
    lab_programm.set_caption(h.tonarix_version);
    lab_programm.set_ausrichtung(2);
    lab_programm.set_schrift({QStringLiteral("MS Sans Serif"), 12, true, false, false});
    // The firm, street and town lines and the e-mail line come from one variant, so they always
    // match.
    const Anschrift& a = h.HALLBERG ? hallberg : eigene;
    lab_name.set_caption(QString::fromUtf8(a.firma) + crlf + QString::fromUtf8(a.strasse) + crlf +
                         QString::fromUtf8(a.ort) + crlf);
    lab_name.set_ausrichtung(2);
    lab_name.set_schrift({QStringLiteral("MS Sans Serif"), 9.75, false, false, false});
    lab_www.set_caption(h.HALLBERG ? QString::fromLatin1(hallberg_web)
                                   : QLatin1String(host) + QStringLiteral("/modellbau"));
    lab_email.set_caption(QString::fromUtf8(a.email));
    // Both clickable labels get the same alignment, blue foreground and font.
    for (formular::Bezeichnung* l : {&lab_www, &lab_email}) {
        l->set_ausrichtung(2);
        l->set_vordergrund(formular::rgb(0, 0, 255));
        l->set_schrift({QStringLiteral("MS Sans Serif"), 8.25, false, false, true});
    }
    // The logos are the maker's pictures: their boxes stay empty.
    Image1.set_visible(!h.HALLBERG);
    Image2.set_visible(!h.HALLBERG);
    Image1.set_rahmen_linie(false);
    Image2.set_rahmen_linie(false);
    cmdOK.set_caption(QStringLiteral("OK"));
    // OK only hides the box. It serves as both the default and the cancel button, so Enter and
    // Escape act the same.
    cmdOK.bei_klick = [this] { set_sichtbar(false); };
    standardknopf = &cmdOK;
    abbruchknopf = &cmdOK;
    // The label's text is a bare host: with its scheme it can only open as a web page.
    lab_www.bei_klick = [this] { oeffnen(QStringLiteral("https://") + lab_www.caption()); };
    lab_email.bei_klick = [this] { oeffnen(QStringLiteral("mailto:") + lab_email.caption()); };
    // The dialogs' outline along the client area's edges (95 and 440 twips short of the
    // box's outer size would put its right and bottom lines half a pixel outside).
    bei_zeichnen = [this] { umriss(formular::rgb(64, 64, 64)); };
}

// The box lives only for this call; without a dialog service it is built but never shown.
void info_zeigen(Hauptfenster& h) {
    Infofenster info(h);
    info.zentrieren(h.geometrie());
    if (auto* d = formular::dienste().dialog) d->modal_zeigen(info);
}

// The lambdas hold h by reference, so the window must outlive its menu items. Link items that were
// not built are skipped by hat(i).
void verbinden(Hauptfenster& h) {
    h.mnu_hilfe_bedienungsanleitung.bei_klick = [&h] { handbuch_oeffnen(h); };
    for (int i = 0; i <= 2; ++i)
        if (h.mnu_hilfe_url.hat(i)) h.mnu_hilfe_url[i].bei_klick = [i] { oeffnen(link_adresse(i)); };
    h.mnu_datei_sound_center.bei_klick = [] { oeffnen(sound_center_adresse()); };
    // The download page in the system's browser: the program has no web view of its own.
    h.mnu_datei_sounds_laden.bei_klick = [] { oeffnen(sound_download_adresse()); };
    h.mnu_datei_update_manuell.bei_klick = [&h] { updater_starten(h, modus_manuell); };
    h.mnu_hilfe_info.bei_klick = [&h] { info_zeigen(h); };
}

}  // namespace hauptfenster::hilfe
