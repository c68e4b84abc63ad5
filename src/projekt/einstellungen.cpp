// The program settings file soundmodul.ini and the recent-files list.

#include "projekt/einstellungen.h"

#include "datenkabel/verbindung.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ini_datei.h"
#include "projekt/regional.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace projekt {

using hauptfenster::Hauptfenster;

namespace {

QString lesen(const IniDatei& ini, const char* abschnitt, const char* schluessel) {
    // Paths outgrow the 254 characters of the other values (deep folders); a cut one would
    // name another file or none.
    const QLatin1StringView a(abschnitt);
    const int puffer = (a == QLatin1StringView("FILES") || a == QLatin1StringView("PATH"))
                           ? puffer_lang
                           : puffer_einstellungen;
    return ini.wert(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel), QString(), puffer);
}

bool ist_absolut(const QString& pfad) {
    return pfad.indexOf(QStringLiteral(":\\"), 1) >= 1 || pfad.contains(QStringLiteral("\\\\")) ||
           QDir::isAbsolutePath(pfad);
}

}  // namespace

Kodierung einstellungen_kodierung() {
#ifdef Q_OS_WIN
    return Kodierung::Ansi;
#else
    // It holds local paths and never travels.
    return Kodierung::Utf8;
#endif
}

QString einstellungsdatei() {
    // Chosen once, at the first use (start-up reads the settings first), and kept for the
    // run: a program folder that turns read-only later must not send the writes into
    // another file, whose read-back would then replace the running settings.
    static QString gewaehlt_fuer;
    static QString datei;
    const QString ordner = formular::dienste().programmordner;
    if (!datei.isEmpty() && gewaehlt_fuer == ordner) return datei;
    gewaehlt_fuer = ordner;
    QFileInfo fi(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    if (fi.isDir() && fi.isWritable()) {
        datei = QDir(fi.filePath()).filePath(QStringLiteral("soundmodul.ini"));
    } else {
        const QString konfig = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(konfig);
        datei = QDir(konfig).filePath(QStringLiteral("soundmodul.ini"));
    }
    return datei;
}

IniDatei einstellungen_lesen(QString* fehler, Dateiinhalt::Stand* stand) {
    return IniDatei::lesen(einstellungsdatei(), einstellungen_kodierung(), fehler, groesste_einstellungsdatei,
                           stand);
}

Dateiinhalt::Stand einstellungen_laden(Hauptfenster& h) {
    const QString programmordner = formular::dienste().programmordner;
    Dateiinhalt::Stand stand = Dateiinhalt::Stand::Fehlt;
    const IniDatei ini = einstellungen_lesen(nullptr, &stand);

    // Last file; a relative one lies in the program folder.
    QString letzte = lesen(ini, "FILES", "LASTFILE");
    h.zustand.projektdatei = (letzte.isEmpty() || ist_absolut(letzte)) ? letzte : programmordner + letzte;

    // Recent files and their menu items.
    for (int i = 0; i < 8; ++i)
        h.recent_liste[size_t(i)] = lesen(ini, "FILES", qPrintable("RECENT_" + QString::number(i + 1)));
    recent_menue_zeigen(h);

    // Folders.
    h.zustand.projekt_startordner = lesen(ini, "PATH", "PROJECT");
    if (h.zustand.projekt_startordner.isEmpty()) h.zustand.projekt_startordner = programmordner;
    h.zustand.soundordner = lesen(ini, "PATH", "SOUND");
    if (h.zustand.soundordner.isEmpty()) h.zustand.soundordner = programmordner;
    h.zustand.sequenz_ordner = lesen(ini, "PATH", "SEQUENCE");
    if (h.zustand.sequenz_ordner.isEmpty()) h.zustand.sequenz_ordner = h.zustand.projekt_startordner;

    // Language name (old files store a digit) and its menu tick.
    QString sp = lesen(ini, "SETTINGS", "LANGUAGE");
    static const char* codes[] = {"Deutsch", "English", "Francais", "Dansk"};
    if (sp.size() == 1 && sp[0] >= '0' && sp[0] <= '3') sp = QString::fromLatin1(codes[sp[0].unicode() - '0']);
    h.sprache = sp;
    h.sprachmenue_markieren();

    // Preview, SD drive and card size.
    h.sound_vorschau = fuehrende_zahl(lesen(ini, "SETTINGS", "SOUND-PREVIEW")) != 0;
    h.sd_laufwerk = lesen(ini, "SD-CARD", "DRIVE");
    h.sd_groesse = fuehrende_zahl(lesen(ini, "SD-CARD", "SIZE"));
    if (h.sd_groesse == 0) h.sd_groesse = 1e9;
    h.cmb_sd_size.set_text(QLocale().toString(h.sd_groesse / 1e9, 'g', 15) + " GB");

    // The Bluetooth PIN a new project gets; kept here rather than in the program.
    h.bt_pin_vorgabe = lesen(ini, "SETTINGS", "BT_PIN_DEFAULT");
    if (h.bt_pin_vorgabe.isEmpty()) h.bt_pin_vorgabe = QStringLiteral("6093");

    // Automatic update check: 0 means on.
    h.mnu_datei_update_automatic.set_checked(fuehrende_zahl(lesen(ini, "UPDATES", "MODE")) == 0);

    // Port; where ports have no number, the device name stands beside it.
    double port = fuehrende_zahl(lesen(ini, "RS232", "PORT"));
    h.rs232_port = (port >= 0 && port <= 32) ? int(port) : 0;
    h.rs232_geraet = lesen(ini, "RS232", "DEVICE");

    // Rate of the data phase: only one the menu or a service key can set, else the
    // default; only a rate with a menu item ticks one.
    double rate = fuehrende_zahl(lesen(ini, "RS232", "BAUDRATE"));
    h.rs232_baudrate = datenkabel::rate_erlaubt(rate) ? int(rate) : datenkabel::standard_rate;
    for (size_t i = 0; i < datenkabel::menue_raten.size(); ++i)
        if (datenkabel::menue_raten[i] == h.rs232_baudrate) h.mnu_datenkabel_baud[int(i)].set_checked(true);
    return stand;
}

bool einstellungen_speichern(Hauptfenster& h) {
    const QString datei = einstellungsdatei();
    QString fehler;
    IniDatei ini = einstellungen_lesen(&fehler);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!fehler.isEmpty()) return false;
    auto s = [&](const char* abschnitt, const char* schluessel, const QString& wert) {
        ini.setzen(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel), wert);
    };
    s("RS232", "BAUDRATE", QString::number(h.rs232_baudrate));
    s("FILES", "LASTFILE", h.zustand.projektdatei);
    s("PATH", "PROJECT", h.zustand.projekt_startordner);
    s("PATH", "SEQUENCE", h.zustand.sequenz_ordner);
    s("PATH", "SOUND", h.zustand.soundordner);
    s("SETTINGS", "LANGUAGE", h.sprache);
    s("SD-CARD", "DRIVE", h.sd_laufwerk);
    s("SD-CARD", "SIZE", QString::number(h.sd_groesse, 'f', 0));
    s("UPDATES", "MODE", h.mnu_datei_update_automatic.checked() ? QStringLiteral("0") : QStringLiteral("1"));
    s("SETTINGS", "SOUND-PREVIEW", h.sound_vorschau ? QStringLiteral("1") : QStringLiteral("0"));
    s("SETTINGS", "BT_PIN_DEFAULT", h.bt_pin_vorgabe);
    for (int i = 0; i < 8; ++i)
        s("FILES", qPrintable("RECENT_" + QString::number(i + 1)), h.recent_liste[size_t(i)]);
    // A failed write is not reported; the next write tries again.
    return ini.speichern(datei);
}

bool einstellungen_schreiben(const QString& abschnitt,
                             const std::vector<std::pair<QString, QString>>& werte) {
    const QString datei = einstellungsdatei();
    QString fehler;
    IniDatei ini = einstellungen_lesen(&fehler);
    // A file that exists but cannot be read is not overwritten: its other keys would be lost.
    if (!fehler.isEmpty()) return false;
    for (const auto& [schluessel, wert] : werte) ini.setzen(abschnitt, schluessel, wert);
    return ini.speichern(datei);
}

void recent_liste_aktualisieren(Hauptfenster& h) {
    const QString& pfad = h.zustand.projektdatei;
    if (h.recent_liste[0] == pfad) return;
    int k = 7;  // not found: the oldest entry drops off
    for (int i = 1; i < 8; ++i)
        if (h.recent_liste[size_t(i)] == pfad) {
            k = i;
            break;
        }
    for (int i = k; i > 0; --i) h.recent_liste[size_t(i)] = h.recent_liste[size_t(i - 1)];
    h.recent_liste[0] = pfad;
    // Reading back a file that was not written would bring back the old LASTFILE and
    // rename the project in memory; then only the menu follows the list.
    if (!einstellungen_speichern(h)) {
        recent_menue_zeigen(h);
        return;
    }
    // The names just written stay as they are in memory even where the file cannot carry
    // them (a trailing blank, a line break, a character outside the file's code page):
    // a project renamed by the read-back would be saved into some other file.
    const QString datei = h.zustand.projektdatei;
    const auto liste = h.recent_liste;
    einstellungen_laden(h);
    h.zustand.projektdatei = datei;
    h.recent_liste = liste;
    recent_menue_zeigen(h);
}

void recent_menue_zeigen(Hauptfenster& h) {
    for (int i = 0; i < 8; ++i) {
        auto& m = h.mnu_datei_recent[i];
        const QString& pfad = h.recent_liste[size_t(i)];
        m.set_visible(!pfad.isEmpty());
        if (!pfad.isEmpty()) m.set_caption(QString::number(i + 1) + ": " + QString(pfad).replace("&", "&&"));
    }
}

}  // namespace projekt
