// The program settings file soundmodul.ini and the recent-files list.

#include "datenkabel/verbindung.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ini_datei.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace hauptfenster {

namespace {

using projekt::IniDatei;

projekt::Kodierung kodierung() {
#ifdef Q_OS_WIN
    return projekt::Kodierung::Ansi;
#else
    // It holds local paths and never travels.
    return projekt::Kodierung::Utf8;
#endif
}

// The leading decimal number of a value; empty or non-numeric counts as 0.
double fuehrende_zahl(const QString& text) {
    QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int ziffern_start = i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (i == ziffern_start) return 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    return t.left(i).toDouble();
}

QString lesen(const IniDatei& ini, const char* abschnitt, const char* schluessel) {
    // Paths outgrow the 254 characters of the other values (deep folders); a cut one would
    // name another file or none.
    const QLatin1StringView a(abschnitt);
    const int puffer = (a == QLatin1StringView("FILES") || a == QLatin1StringView("PATH"))
                           ? projekt::puffer_lang
                           : projekt::puffer_einstellungen;
    return ini.wert(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel), QString(), puffer);
}

bool ist_absolut(const QString& pfad) {
    return pfad.indexOf(QStringLiteral(":\\"), 1) >= 1 || pfad.contains(QStringLiteral("\\\\")) ||
           QDir::isAbsolutePath(pfad);
}

}  // namespace

QString Hauptfenster::einstellungsdatei() const {
    const QString ordner = formular::dienste().programmordner;
    QFileInfo fi(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    if (fi.isDir() && fi.isWritable()) return QDir(fi.filePath()).filePath(QStringLiteral("soundmodul.ini"));
    QString konfig = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(konfig);
    return QDir(konfig).filePath(QStringLiteral("soundmodul.ini"));
}

void Hauptfenster::einstellungen_laden() {
    const QString programmordner = formular::dienste().programmordner;
    const IniDatei ini = IniDatei::lesen(einstellungsdatei(), kodierung());

    // 1. Last file; a relative one lies in the program folder.
    QString letzte = lesen(ini, "FILES", "LASTFILE");
    zustand.projektdatei = (letzte.isEmpty() || ist_absolut(letzte)) ? letzte : programmordner + letzte;

    // 2. Recent files and their menu items.
    for (int i = 0; i < 8; ++i)
        recent_liste[size_t(i)] = lesen(ini, "FILES", qPrintable("RECENT_" + QString::number(i + 1)));
    recent_menue_zeigen();

    // 3. Folders.
    zustand.projekt_startordner = lesen(ini, "PATH", "PROJECT");
    if (zustand.projekt_startordner.isEmpty()) zustand.projekt_startordner = programmordner;
    zustand.soundordner = lesen(ini, "PATH", "SOUND");
    if (zustand.soundordner.isEmpty()) zustand.soundordner = programmordner;
    zustand.sequenz_ordner = lesen(ini, "PATH", "SEQUENCE");
    if (zustand.sequenz_ordner.isEmpty()) zustand.sequenz_ordner = zustand.projekt_startordner;

    // 4. Language name (old files store a digit) and its menu tick.
    QString sp = lesen(ini, "SETTINGS", "LANGUAGE");
    static const char* codes[] = {"Deutsch", "English", "Francais", "Dansk"};
    if (sp.size() == 1 && sp[0] >= '0' && sp[0] <= '3') sp = QString::fromLatin1(codes[sp[0].unicode() - '0']);
    sprache = sp;
    sprachmenue_markieren();

    // 5..7. Preview, SD drive and card size.
    sound_vorschau = fuehrende_zahl(lesen(ini, "SETTINGS", "SOUND-PREVIEW")) != 0;
    sd_laufwerk = lesen(ini, "SD-CARD", "DRIVE");
    sd_groesse = fuehrende_zahl(lesen(ini, "SD-CARD", "SIZE"));
    if (sd_groesse == 0) sd_groesse = 1e9;
    cmb_sd_size.set_text(QLocale().toString(sd_groesse / 1e9, 'g', 15) + " GB");

    // The Bluetooth PIN a new project gets; kept here rather than in the program.
    bt_pin_vorgabe = lesen(ini, "SETTINGS", "BT_PIN_DEFAULT");
    if (bt_pin_vorgabe.isEmpty()) bt_pin_vorgabe = QStringLiteral("6093");

    // 8. Automatic update check: 0 means on.
    mnu_datei_update_automatic.set_checked(fuehrende_zahl(lesen(ini, "UPDATES", "MODE")) == 0);

    // 9. Port; where ports have no number, the device name stands beside it.
    double port = fuehrende_zahl(lesen(ini, "RS232", "PORT"));
    rs232_port = (port >= 0 && port <= 32) ? int(port) : 0;
    rs232_geraet = lesen(ini, "RS232", "DEVICE");

    // 10. Rate of the data phase: only one the menu or a service key can set, else the
    // default; only a rate with a menu item ticks one.
    double rate = fuehrende_zahl(lesen(ini, "RS232", "BAUDRATE"));
    rs232_baudrate = datenkabel::rate_erlaubt(rate) ? int(rate) : datenkabel::standard_rate;
    for (size_t i = 0; i < datenkabel::menue_raten.size(); ++i)
        if (datenkabel::menue_raten[i] == rs232_baudrate) mnu_datenkabel_baud[int(i)].set_checked(true);
}

bool Hauptfenster::einstellungen_speichern() {
    const QString datei = einstellungsdatei();
    QString fehler;
    IniDatei ini = IniDatei::lesen(datei, kodierung(), &fehler);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!fehler.isEmpty()) return false;
    auto s = [&](const char* abschnitt, const char* schluessel, const QString& wert) {
        ini.setzen(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel), wert);
    };
    s("RS232", "BAUDRATE", QString::number(rs232_baudrate));
    s("FILES", "LASTFILE", zustand.projektdatei);
    s("PATH", "PROJECT", zustand.projekt_startordner);
    s("PATH", "SEQUENCE", zustand.sequenz_ordner);
    s("PATH", "SOUND", zustand.soundordner);
    s("SETTINGS", "LANGUAGE", sprache);
    s("SD-CARD", "DRIVE", sd_laufwerk);
    s("SD-CARD", "SIZE", QString::number(sd_groesse, 'f', 0));
    s("UPDATES", "MODE", mnu_datei_update_automatic.checked() ? QStringLiteral("0") : QStringLiteral("1"));
    s("SETTINGS", "SOUND-PREVIEW", sound_vorschau ? QStringLiteral("1") : QStringLiteral("0"));
    s("SETTINGS", "BT_PIN_DEFAULT", bt_pin_vorgabe);
    for (int i = 0; i < 8; ++i)
        s("FILES", qPrintable("RECENT_" + QString::number(i + 1)), recent_liste[size_t(i)]);
    // A failed write is not reported; the next write tries again.
    return ini.speichern(datei);
}

bool einstellungen_schreiben(const Hauptfenster& h, const QString& abschnitt,
                             const std::vector<std::pair<QString, QString>>& werte) {
    const QString datei = h.einstellungsdatei();
    QString fehler;
    IniDatei ini = IniDatei::lesen(datei, kodierung(), &fehler);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!fehler.isEmpty()) return false;
    for (const auto& [schluessel, wert] : werte) ini.setzen(abschnitt, schluessel, wert);
    return ini.speichern(datei);
}

void Hauptfenster::recent_liste_aktualisieren() {
    const QString& pfad = zustand.projektdatei;
    if (recent_liste[0] == pfad) return;
    int k = 7;  // not found: the oldest entry drops off
    for (int i = 1; i < 8; ++i)
        if (recent_liste[size_t(i)] == pfad) {
            k = i;
            break;
        }
    for (int i = k; i > 0; --i) recent_liste[size_t(i)] = recent_liste[size_t(i - 1)];
    recent_liste[0] = pfad;
    // Reading back a file that was not written would bring back the old LASTFILE and
    // rename the project in memory; then only the menu follows the list.
    if (!einstellungen_speichern()) {
        recent_menue_zeigen();
        return;
    }
    // The names just written stay as they are in memory even where the file cannot carry
    // them (a trailing blank, a line break, a character outside the file's code page):
    // a project renamed by the read-back would be saved into some other file.
    const QString datei = zustand.projektdatei;
    const auto liste = recent_liste;
    einstellungen_laden();
    zustand.projektdatei = datei;
    recent_liste = liste;
    recent_menue_zeigen();
}

void Hauptfenster::recent_menue_zeigen() {
    for (int i = 0; i < 8; ++i) {
        auto& m = mnu_datei_recent[i];
        const QString& pfad = recent_liste[size_t(i)];
        m.set_visible(!pfad.isEmpty());
        if (!pfad.isEmpty()) m.set_caption(QString::number(i + 1) + ": " + QString(pfad).replace("&", "&&"));
    }
}

}  // namespace hauptfenster
