#include "sound/sd_karte.h"

#include "editoren/eingaben.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/kartenplan.h"
#include "sound/konfigurationsabbild.h"
#include "sound/rohdatei.h"
#include "sound/sd_sicherung.h"
#include "sound/sound_intern.h"
#include "sound/sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace sound {

namespace {

const QString fuenf_leer = QStringLiteral("     ");

void fehlschlag(Hauptfenster& h, const Dateifehler& f) {
    meldung(fehlermeldung(h, f), QString(), Symbol::Fehler);
    h.lab_status.set_caption(QString());
    h.uebertragung_fehler = -1;
}

// The drive as the label and the menu show it: the letter, or the root without its "/".
QString anzeige(const QString& laufwerk) {
    if (projekt::ist_laufwerksbuchstabe(laufwerk)) return laufwerk.left(1);
    QString w = laufwerk;
    while (w.size() > 1 && (w.endsWith(QLatin1Char('/')) || w.endsWith(QLatin1Char('\\')))) w.chop(1);
    return w;
}

// The same drive, whichever way it was written.
bool gleiches_laufwerk(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return anzeige(a).compare(anzeige(b), projekt::ist_laufwerksbuchstabe(a) ? Qt::CaseInsensitive
                                                                              : Qt::CaseSensitive) == 0;
}

void sd_befehle_freigeben(Hauptfenster& h, bool frei) {
    h.mnu_datei_import_from_sd.set_enabled(frei);
    h.mnu_sdcard_format.set_enabled(frei);
    h.mnu_hilfe_diagnose_sd.set_enabled(frei);
    if (h.Toolbar1.hat(8)) h.Toolbar1[8].set_enabled(frei);
    // The lock disables the SD menu with the transfer button; a tick during a long
    // operation must not open the button again.
    const bool gesperrt = !h.mnu_sdcard.enabled();
    h.cmd_daten_uebertragen[0].set_enabled(frei && !gesperrt);
}

// A drive item: the letter with the volume label in brackets; a mount folder names the
// card itself, so its brackets only come with a label the system knows.
QString menuetext(const QString& laufwerk, const QString& volume, double groesse) {
    const QString zahl = QStringLiteral("(") + groessenzahl(groesse) + QStringLiteral(" GB)");
    if (volume.isEmpty() && !projekt::ist_laufwerksbuchstabe(laufwerk))
        return anzeige(laufwerk) + QLatin1Char(' ') + zahl;
    return anzeige(laufwerk) + QStringLiteral(": [") + volume + QStringLiteral("] ") + zahl;
}

QString rahmentitel(const Hauptfenster& h, double bytes) {
    return h.text(333) + QStringLiteral(" (") + groessenzahl(bytes) + QStringLiteral(" GB)");
}

// The one line of defrag.cfg.
QByteArray zaehlerzeile(long long n) { return QByteArray::number(n) + "\r\n"; }

// The controller's own settings files on the card are small.
constexpr qint64 kartendatei_max = 1 << 20;

// The controller's own settings file with bytes 4 and 5 set, every other byte kept.
Dateifehler plk_inhalt(Hauptfenster& h, const QString& pfad, bool leer, std::uint8_t volume, QByteArray& inhalt) {
    inhalt.clear();
    const auto karte = projekt::karte_fuer(h, pfad);
    const projekt::Ablagefehler lesbar = leer ? projekt::Ablagefehler{formular::Dateigrund::Fehlt, pfad, {}, true}
                                              : projekt::lesbar_pruefen(karte, pfad);
    if (lesbar && lesbar.grund != formular::Dateigrund::Fehlt) return dateifehler(lesbar);
    if (!lesbar) {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) return lesefehler(pfad, f.errorString());
        inhalt = f.read(kartendatei_max + 1);
        if (f.error() != QFileDevice::NoError) return lesefehler(pfad, f.errorString());
        if (inhalt.size() > kartendatei_max)
            return {fehlernummer::ungueltiges_format, QStringLiteral("Invalid file format: ") + QDir::toNativeSeparators(pfad)};
    }
    if (inhalt.size() < 6) inhalt.append(6 - inhalt.size(), '\0');
    inhalt[4] = char(volume);
    inhalt[5] = char(1);
    return {};
}

}  // namespace

QByteArray firmware_laden() {
    QByteArray firmware;
    QFile f(formular::dienste().programmordner + QStringLiteral("firmware.bin"));
    if (projekt::ist_datei(f.fileName()) && f.size() == firmware_groesse && f.open(QIODevice::ReadOnly))
        firmware = f.readAll();
    if (firmware.size() != firmware_groesse) firmware.clear();
    return firmware;
}

QString version_von(const QByteArray& bytes) { return QString::fromLatin1(bytes.mid(4, 5)); }

QString groessenzahl(double bytes) {
    const auto gb = projekt::runden_gerade(bytes / 1e9, 0, std::numeric_limits<std::int32_t>::max());
    QLocale ort = projekt::regional();
    ort.setNumberOptions(QLocale::OmitGroupSeparator);
    return ort.toString(double(gb.value_or(0)), 'f', 1);
}

QString sd_wurzel(const Hauptfenster& h) {
    const QString& l = h.sd_laufwerk;
    if (l.isEmpty()) return QString();
    if (projekt::ist_laufwerksbuchstabe(l)) return l.left(1) + QStringLiteral(":/");
    QString w = QDir::fromNativeSeparators(l);
    if (!w.endsWith(QLatin1Char('/'))) w += QLatin1Char('/');
    return w;
}

// ---------------------------------------------------------------- drive choice and watch

void sd_menue_aufbauen(Hauptfenster& h) {
    auto& wurzeln = h.sound.sd_menue_wurzeln;
    wurzeln.fill(QString());
#ifdef Q_OS_WIN
    for (int i = 0; i <= 22; ++i) wurzeln[size_t(i)] = QString(QChar('D' + i));
#else
    // No drive letters here: the items stand for the removable volumes mounted now.
    if (auto* d = formular::dienste().laufwerke) {
        const QStringList l = d->wechseldatentraeger();
        for (int i = 0; i < l.size() && i <= 22; ++i) wurzeln[size_t(i)] = l[i];
    }
#endif
    for (int i = 0; i <= 22; ++i) {
        auto& item = h.mnu_sdcard_lw[i];
        const QString& w = wurzeln[size_t(i)];
        item.set_visible(!w.isEmpty());
        if (w.isEmpty()) {
            item.set_caption(QString());
            item.set_enabled(false);
            continue;
        }
        projekt::laufwerk_daten(w);
        if (projekt::laufwerk_typ == QLatin1String("Removable") &&
            projekt::laufwerk_name != QLatin1String("USB-STICK")) {
            item.set_caption(menuetext(w, projekt::laufwerk_name, projekt::laufwerk_groesse));
            item.set_enabled(true);
        } else {
            item.set_caption(anzeige(w) + QStringLiteral(":"));
            item.set_enabled(false);
        }
    }
    // The list is the volumes of this moment, in their order: the tick goes with the path.
    sd_laufwerk_markieren(h);
}

void sd_laufwerk_waehlen(Hauptfenster& h, int i) {
    if (i < 0 || i > 22 || !h.mnu_sdcard_lw[i].enabled()) return;
    const QString& w = h.sound.sd_menue_wurzeln[size_t(i)];
    if (w.isEmpty()) return;
    h.sd_laufwerk = w;
    sd_laufwerk_markieren(h);
    // Label, size and memory bar follow the card chosen now, not a second later.
    sd_laufwerk_pruefen(h);
}

void sd_laufwerk_markieren(Hauptfenster& h) {
    for (int i = 0; i <= 22; ++i) {
        const QString& w = h.sound.sd_menue_wurzeln[size_t(i)];
        // Before the menu was first opened the items only hold their captions.
        const QString fuer = w.isEmpty() ? h.mnu_sdcard_lw[i].caption().section(QLatin1Char(':'), 0, 0) : w;
        h.mnu_sdcard_lw[i].set_checked(gleiches_laufwerk(fuer, h.sd_laufwerk));
    }
}

QString sd_kartenname(const QString& laufwerk, const QString& volume) {
    if (!volume.isEmpty()) return volume;
    const QString w = anzeige(QDir::fromNativeSeparators(laufwerk));
    const QString letzter = w.section(QLatin1Char('/'), -1);
    return letzter.isEmpty() ? w : letzter;
}

QString sd_labeltext(const QString& laufwerk, bool karte, const QString& volume, const QString& keine_karte) {
    if (projekt::ist_laufwerksbuchstabe(laufwerk))
        return anzeige(laufwerk) + (karte ? QStringLiteral(": [") + volume + QStringLiteral("]")
                                          : QStringLiteral(": ") + keine_karte);
    return karte ? sd_kartenname(laufwerk, volume) : keine_karte;
}

namespace {

// A mount folder is named in the tooltip, since the label shows the card's name only.
void sd_label_setzen(Hauptfenster& h, const QString& text) {
    h.lab_sdcard.set_caption(text);
    const bool ordner = !h.sd_laufwerk.isEmpty() && !projekt::ist_laufwerksbuchstabe(h.sd_laufwerk);
    const QString pfad = QDir::toNativeSeparators(h.sd_laufwerk);
    h.lab_sdcard.set_tooltip(ordner ? text + QStringLiteral(" (") + pfad + QStringLiteral(")") : QString());
}

}  // namespace

void sd_hinweis_loeschen(Hauptfenster& h, Sdhinweis anlass) {
    const QString t = h.lab_status.caption();
    if (t.isEmpty()) return;
    // The write's outcomes say the card may now be removed: true only while it is in.
    const bool schreiben = t == h.text(347) || t == h.text(215) || t == h.text(353);
    const bool import = t == h.text(705) || t == h.text(704) || t == h.text(704) + QLatin1Char('.');
    if ((schreiben && anlass != Sdhinweis::import) || (import && anlass == Sdhinweis::import))
        h.lab_status.set_caption(QString());
}

void sd_laufwerk_pruefen(Hauptfenster& h) {
    projekt::laufwerk_daten(h.sd_laufwerk);
    if (projekt::laufwerk_typ == QLatin1String("Removable") && projekt::laufwerk_groesse > 0) {
        sd_label_setzen(h, sd_labeltext(h.sd_laufwerk, true, projekt::laufwerk_name, h.text(340)));
        const bool andere_groesse = h.sd_groesse != projekt::laufwerk_groesse;
        h.sd_groesse = projekt::laufwerk_groesse;
        // Another card (or another size): the memory bar shows this card's share.
        if (andere_groesse) speicherbelegung_anzeigen(h);
        h.sd_karte_vorhanden = true;
        sd_befehle_freigeben(h, true);
        const QString titel = rahmentitel(h, h.sd_groesse);
        if (titel != h.sound.sd_titel_alt) {
            h.fra_sdcard.set_caption(titel);
            h.sound.sd_titel_alt = titel;
        }
        return;
    }
    sd_ohne_karte_zeigen(h);
    h.sd_karte_vorhanden = false;
    sd_befehle_freigeben(h, false);
    sd_hinweis_loeschen(h, Sdhinweis::karte_fort);
    h.sound.sd_titel_alt.clear();
}

void sd_ohne_karte_zeigen(Hauptfenster& h) { sd_label_setzen(h, sd_labeltext(h.sd_laufwerk, false, {}, h.text(340))); }

void sd_label_beim_start(Hauptfenster& h) {
    if (h.sd_laufwerk.isEmpty()) return sd_ohne_karte_zeigen(h);
    // Not asked yet: the drive alone, until the watch's first look.
    sd_label_setzen(h, projekt::ist_laufwerksbuchstabe(h.sd_laufwerk) ? anzeige(h.sd_laufwerk) + QStringLiteral(":")
                                                                       : sd_kartenname(h.sd_laufwerk, QString()));
}

void sd_groessenliste_zeigen(Hauptfenster& h, bool zeigen) {
    h.cmb_sd_size.set_visible(zeigen);
    for (auto* e : {&h.shp_speicher[0], &h.shp_speicher[1], &h.Label1[266]}) e->set_visible(!zeigen);
}

void sd_groesse_waehlen(Hauptfenster& h) {
    bool ok = false;
    const double gb = h.cmb_sd_size.text().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (ok) {
        h.sd_groesse = gb * 1e9;
        h.fra_sdcard.set_caption(rahmentitel(h, h.sd_groesse));
        speicherbelegung_anzeigen(h);
    }
    sd_groessenliste_zeigen(h, false);
}

// ---------------------------------------------------------------- files on the card

namespace {

// The image for config.cfg (step 30); false when it could not be built (reported).
bool abbild_fuer_karte(Hauptfenster& h) {
    formular::Sanduhr sanduhr;
    h.fehler_status = 30;
    try {
        konfiguration_erstellen(h);
    } catch (const Abbildfehler& e) {
        fehlschlag(h, {Abbildfehler::nummer, abbildfehler_text(h, e)});
        return false;
    }
    return true;
}

// The version text of the card's firmware.bin: five blanks without one. A file there that
// cannot be read is a failure.
Dateifehler kartenversion(Hauptfenster& h, const QString& pfad, QString& version) {
    version = fuenf_leer;
    // A FIFO or a device of that name would block the read for good.
    const projekt::Ablagefehler lesbar = projekt::lesbar_pruefen(h, pfad);
    if (lesbar && lesbar.grund != formular::Dateigrund::Fehlt) return dateifehler(lesbar);
    QFile f(pfad);
    if (!lesbar && f.open(QIODevice::ReadOnly)) version = version_von(f.read(9));
    return {};
}

// The configuration files with the image built: config.cfg, a_seq.cfg, f_seq.cfg, the
// volume in plk.cfg and, when the card holds another version, firmware.bin. False when the
// card's plk.cfg or firmware.bin cannot be read (reported).
bool konfiguration_einplanen(Hauptfenster& h, Kartenschreiben& k) {
    const QString w = sd_wurzel(h);
    const auto datei = [&k](int pfad, int zustand, const QString& name, const QByteArray& inhalt) {
        Kartenschritt s{Kartenschritt::Art::datei, steuergeraet, zustand, name};
        s.zustand_pfad = pfad;
        s.inhalt = inhalt;
        s.bytes = inhalt.size();
        k.hinzu(s);
        return &k.schritte.back();
    };
    const auto bytes = [](const auto& feld) {
        return QByteArray(reinterpret_cast<const char*>(feld.data()), qsizetype(feld.size()));
    };
    const auto& bild = h.konfigurationsabbild;
    datei(31, 33, QStringLiteral("config.cfg"), bytes(bild));
    datei(34, 36, QStringLiteral("a_seq.cfg"), bytes(h.sequenzen.a_seq_daten));
    datei(37, 39, QStringLiteral("f_seq.cfg"), bytes(h.sequenzen.f_seq_daten));

    h.fehler_status = 40;
    // Image byte 210 is the volume as the controller takes it: 100 + CV210 * 140 / 100.
    QByteArray plk;
    if (Dateifehler f = plk_inhalt(h, w + QStringLiteral("plk.cfg"), k.leer, bild[210], plk)) {
        fehlschlag(h, f);
        return false;
    }
    datei(40, 40, QStringLiteral("plk.cfg"), plk);
    // The firmware beside the program. Without it (or with a damaged one) the card's
    // firmware is left as it is.
    const QByteArray firmware = firmware_laden();
    if (firmware.isEmpty()) return true;
    QString karte = fuenf_leer;
    if (!k.leer)
        if (Dateifehler f = kartenversion(h, w + QStringLiteral("firmware.bin"), karte)) {
            fehlschlag(h, f);
            return false;
        }
    if (karte != version_von(firmware))
        datei(41, 41, QStringLiteral("firmware.bin"), firmware)->firmware_hinweis = karte != fuenf_leer;
    return true;
}

// The count of write runs in defrag.cfg, and from the hundredth on the suggestion to
// format. Yes (confirmed) leaves the formatting to the caller; No puts the question off
// by 50 runs and stores that count, this run included, at once.
struct Zaehlstand {
    long long n = 0;           // the count read
    bool formatieren = false;  // the user chose to format the card
    bool gespeichert = false;  // this run's count is on the card already
    bool unmoeglich = false;   // Yes, but the drive cannot be formatted (reported)
    formular::Laufwerksdienst::Formatziel ziel;  // the card the user confirmed
};

QString zaehlerpfad(const Hauptfenster& h) { return sd_wurzel(h) + QStringLiteral("defrag.cfg"); }

// Writes the count; a card that cannot take it keeps its old one.
void zaehler_schreiben(Hauptfenster& h, long long n) { (void)projekt::ganz_schreiben(h, zaehlerpfad(h), zaehlerzeile(n)); }

Zaehlstand formatfrage(Hauptfenster& h) {
    const QString pfad = zaehlerpfad(h);
    Zaehlstand z;
    {
        QFile f(pfad);
        if (!projekt::lesbar_pruefen(h, pfad) && f.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\d+")).match(QString::fromLatin1(f.read(64)));
            if (m.hasMatch()) z.n = m.captured().left(12).toLongLong();
        }
    }
    if (z.n < 100) return z;
    const Antwort a = meldung(h.text(260) + nl + h.text(261) + nl + h.text(262) + nl + nl + h.text(263),
                              QString(), Symbol::Frage, Knoepfe::JaNein);
    if (a == Antwort::Ja) {
        const Formatantwort f = sd_formatieren_fragen(h, z.ziel);
        z.formatieren = f == Formatantwort::ja;
        // A format asked for and impossible is no No: the count stays as it was.
        z.unmoeglich = f == Formatantwort::unmoeglich;
        if (f != Formatantwort::nein) return z;
    }
    z.n -= 50;
    zaehler_schreiben(h, z.n + 1);
    z.gespeichert = true;
    return z;
}

// A size as the room message shows it; `genau` gives every byte.
QString platztext(std::int64_t bytes, bool genau) {
    const QLocale ort = projekt::regional();
    if (genau) return ort.toString(qlonglong(bytes)) + QStringLiteral(" Bytes");
    if (bytes >= 1000000) return ort.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
    return ort.toString(double(bytes) / 1e3, 'f', 1) + QStringLiteral(" KB");
}

// "needs X free; the card has Y", with every byte where the rounded figures look alike.
QString bedarfstext(const Hauptfenster& h, int vor, std::int64_t braucht, int mitte, std::int64_t frei) {
    const bool genau = platztext(braucht, false) == platztext(frei, false);
    return h.text(vor) + platztext(braucht, genau) + h.text(mitte) + platztext(frei, genau);
}

// The whole write in its order, before its first byte: the sounds with sounds.cfg, the
// configuration files, the raw files of emptied slots deleted, projekt.bak and the backup,
// the count (`zaehlerwert`; none when 0). False when something on the card could not be
// read (reported).
bool karte_planen(Hauptfenster& h, Kartenschreiben& k, long long zaehlerwert) {
    if (!sounds_einplanen(h, k)) return false;
    if (!konfiguration_einplanen(h, k)) return false;
    leere_einplanen(h, k);
    projektkopie_einplanen(h, k);
    sicherung_einplanen(h, k);
    if (zaehlerwert > 0) {
        Kartenschritt z{Kartenschritt::Art::datei, zaehler, 0, QStringLiteral("defrag.cfg")};
        z.inhalt = zaehlerzeile(zaehlerwert);
        z.bytes = z.inhalt.size();
        z.fehler_egal = true;
        k.hinzu(z);
    }
    // Everything onto the device before the user is told the card may be pulled: the
    // configuration's last state, the write complete.
    k.hinzu({Kartenschritt::Art::aufs_geraet, steuergeraet, 43, QString()});
    return true;
}

// What the room allows: the parts to write, or nullopt when the controller's files do not
// fit (reported). A system that tells no free room leaves the full card to the writes,
// which stop without naming a sound the card lacks. The box says what became of the card:
// `gemacht`, it was formatted already (then no advice to format it); `gezaehlt`, No to
// formatting stored the count; a write planned for the formatted card is judged by the
// room it would have once formatted, and says so.
struct Raumwahl {
    int teile = alle_teile;
    std::int64_t ganz = 0;  // what the controller's files with projekt.bak and the backup need
    std::int64_t frei = 0;
};

std::optional<Raumwahl> platz_waehlen(Hauptfenster& h, const Kartenschreiben& k,
                                      const std::optional<formular::Laufwerksdienst::Platz>& platz, bool gemacht,
                                      bool gezaehlt) {
    Raumwahl r;
    if (!platz) return r;
    const QString w = sd_wurzel(h);
    r.frei = platz->frei;
    // The card as it will be once formatted: its whole data area but the root folder.
    if (k.leer && !gemacht) {
        if (platz->gesamt <= 0) return r;
        r.frei = std::max<std::int64_t>(platz->gesamt - platz->block, 0);
    }
    const std::int64_t noetig = bedarf(k, w, platz->block, steuergeraet);
    if (noetig > r.frei) {
        QString text;
        if (gemacht)
            text = bedarfstext(h, 508, noetig, 509, r.frei) + h.text(321) + nl + nl + h.text(332);
        else if (k.leer)
            text = bedarfstext(h, 508, noetig, 290, r.frei) + h.text(510) + nl + nl + h.text(332);
        else
            text = bedarfstext(h, 508, noetig, 509, r.frei) + h.text(gezaehlt ? 288 : 510) + nl + nl + h.text(511);
        meldung(text, QString(), Symbol::Fehler);
        h.lab_status.set_caption(QString());
        h.uebertragung_fehler = -1;
        return std::nullopt;
    }
    r.teile = passende_teile(k, w, platz->block, r.frei);
    r.ganz = bedarf(k, w, platz->block, steuergeraet | projektkopie | sicherung);
    return r;
}

}  // namespace

void sd_konfiguration_schreiben(Hauptfenster& h) {
    if (!h.sd_karte_vorhanden) {
        meldung(h.text(339), QString(), Symbol::Fehler);
        // The caller must not go on as if the card had been written.
        h.uebertragung_fehler = -1;
        return;
    }
    // What is still open on the window belongs on the card, checked.
    if (!editoren::eingaben_uebernehmen(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    const projekt::Kartenlauf kartenlauf(h);
    if (!abbild_fuer_karte(h)) return;
    Kartenschreiben k;
    if (!konfiguration_einplanen(h, k) || !schritte_ausfuehren(h, k, steuergeraet)) return;
    h.fehler_status = 43;
}

void sd_defrag_zaehler(Hauptfenster& h) {
    Zaehlstand z = formatfrage(h);
    if (z.gespeichert) return;
    // Formatting was asked for and did not happen: the card may be another one, or
    // unusable; nothing more is written.
    if (z.unmoeglich || (z.formatieren && !sd_formatieren_ausfuehren(h, z.ziel))) {
        h.uebertragung_fehler = -1;
        return;
    }
    if (z.formatieren) z.n = 0;
    zaehler_schreiben(h, z.n + 1);
}

namespace {

// A card as the confirmation names it: "/dev/sdb1  [KARTE]  8,0 GB".
QString kartenangabe(const formular::Laufwerksdienst::Formatziel& z) {
    return z.geraet + QStringLiteral("  [") + z.name + QStringLiteral("]  ") + groessenzahl(z.groesse) +
           QStringLiteral(" GB");
}

}  // namespace

Formatantwort sd_formatieren_fragen(Hauptfenster& h, formular::Laufwerksdienst::Formatziel& ziel) {
    auto* d = formular::dienste().laufwerke;
    const QString w = sd_wurzel(h);
    ziel = {};
    if (!d || w.isEmpty()) return Formatantwort::unmoeglich;
    ziel = d->formatziel(w);
    if (ziel.geraet.isEmpty()) {
        meldung(h.text(341) + nl + nl + ziel.fehler, QString(), Symbol::Fehler);
        return Formatantwort::unmoeglich;
    }
    const QString frage = h.text(263) + nl + nl + kartenangabe(ziel);
    return meldung(frage, QString(), Symbol::Warnung, Knoepfe::JaNein) == Antwort::Ja ? Formatantwort::ja
                                                                                        : Formatantwort::nein;
}

bool sd_formatieren_ausfuehren(Hauptfenster& h, const formular::Laufwerksdienst::Formatziel& bestaetigt) {
    auto* d = formular::dienste().laufwerke;
    const QString w = sd_wurzel(h);
    if (!d || w.isEmpty()) return false;
    // Only the card the user confirmed: one put in its place since is left alone.
    const auto jetzt = d->formatziel(w);
    if (!jetzt.gleiche_karte(bestaetigt)) {
        meldung(h.text(341) + nl + nl + h.text(447) + nl + kartenangabe(bestaetigt) + nl + nl + h.text(512) + nl +
                    (jetzt.geraet.isEmpty() ? jetzt.fehler : kartenangabe(jetzt)),
                QString(), Symbol::Fehler);
        return false;
    }
    QString neu;
    QString fehler;
    {
        formular::Sanduhr sanduhr;
        fehler = d->formatieren(w, bestaetigt, neu);
    }
    // The card may come back under another root; the watch finds it there.
    if (fehler.isEmpty() && !neu.isEmpty()) h.sd_laufwerk = neu;
    sd_laufwerk_markieren(h);
    sd_laufwerk_pruefen(h);
    if (!fehler.isEmpty()) {
        meldung(h.text(341) + nl + nl + fehler, QString(), Symbol::Fehler);
        return false;
    }
    return true;
}

bool sd_karte_formatieren(Hauptfenster& h) {
    formular::Laufwerksdienst::Formatziel ziel;
    return sd_formatieren_fragen(h, ziel) == Formatantwort::ja && sd_formatieren_ausfuehren(h, ziel);
}

void sd_projekt_schreiben(Hauptfenster& h) {
    // The last write's notice does not outlive a new one, whatever becomes of it.
    sd_hinweis_loeschen(h, Sdhinweis::schreiben);
    // A refused value stops the command before anything on the card is touched.
    if (!editoren::eingaben_uebernehmen(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    h.uebertragung_fehler = 0;
    h.bedienung_sperren();
    struct Freigabe {
        Hauptfenster& h;
        ~Freigabe() {
            h.bedienung_freigeben();
            // The unlock enables the transfer button; without a card it stays off.
            sd_laufwerk_pruefen(h);
        }
    } freigabe{h};
    sd_laufwerk_pruefen(h);
    if (!h.sd_karte_vorhanden) {
        meldung(h.text(339), QString(), Symbol::Fehler);
        h.uebertragung_fehler = -1;
        return;
    }
    // Every question comes before the first change of the card: the sound check (it
    // empties a slot whose file is gone, so the card never names a sound it does not
    // hold), the image for config.cfg built from the checked table, and formatting last,
    // so that no other box comes between its confirmation and the format (done once the
    // write is known to fit the formatted card; planning for it asks nothing of the card).
    std::optional<projekt::Kartenlauf> kartenlauf;
    kartenlauf.emplace(h);
    if (!sounds_frisch_pruefen(h)) return;
    if (!abbild_fuer_karte(h)) return;
    const Zaehlstand z = formatfrage(h);
    if (z.unmoeglich) {
        h.uebertragung_fehler = -1;
        return;
    }

    // The whole write, once: the room check and the writes below read the same steps.
    Kartenschreiben k;
    k.leer = z.formatieren;
    if (!karte_planen(h, k, z.gespeichert ? 0 : z.formatieren ? 1 : z.n + 1)) return;
    // What killed writes left in the write's folders takes room the write may use.
    if (!k.leer) reste_entfernen(h, k);
    auto raum = platz_waehlen(h, k, kartenplatz(h), false, z.gespeichert);
    if (!raum) return;
    if (z.formatieren) {
        kartenlauf.reset();
        if (!sd_formatieren_ausfuehren(h, z.ziel)) {
            h.uebertragung_fehler = -1;
            return;
        }
        // Formatting may have mounted the card anew; from here on it is held to that one,
        // whose real room decides.
        kartenlauf.emplace(h);
        raum = platz_waehlen(h, k, kartenplatz(h), true, false);
        if (!raum) return;
    }
    // A backup that could not be planned is reported by the run: the controller's files go
    // on the card, but the write is neither counted nor called complete.
    const int teile = raum->teile;
    if (!schritte_ausfuehren(h, k, teile)) {
        h.uebertragung_fehler = -1;
        return;
    }
    QStringList weg;
    if (!(teile & projektkopie)) weg << QStringLiteral("projekt.bak");
    if (!(teile & sicherung)) weg << QStringLiteral("backup");
    if (weg.isEmpty()) {
        h.lab_status.set_caption(h.text(347));
        return;
    }
    // The controller has what it needs; what the room left out is named, with the room
    // the whole write would have needed.
    h.lab_status.set_caption(h.text(215));
    formular::mauszeiger(formular::Mauszeiger::Normal);
    // The old projekt.bak went before the first controller file: there is none now.
    const QString ohne_kopie = teile & projektkopie ? QString() : h.text(283) + nl + nl;
    meldung(h.text(215) + nl + nl + h.text(216) + nl + weg.join(nl) + nl + nl + ohne_kopie +
                bedarfstext(h, 217, raum->ganz, 218, raum->frei) + h.text(221),
            QString(), Symbol::Warnung);
}

void sd_verbinden(Hauptfenster& h) {
    h.mnu_sdcard.bei_klick = [&h] { sd_menue_aufbauen(h); };
    for (int i = 0; i <= 22; ++i)
        if (h.mnu_sdcard_lw.hat(i)) h.mnu_sdcard_lw[i].bei_klick = [&h, i] { sd_laufwerk_waehlen(h, i); };
    h.mnu_sdcard_format.bei_klick = [&h] {
        h.bedienung_sperren();
        sd_karte_formatieren(h);
        h.bedienung_freigeben();
        sd_laufwerk_pruefen(h);
    };
    h.cmb_sd_size.bei_klick = [&h] { sd_groesse_waehlen(h); };
    // A press on the frame's caption offers the size list.
    h.fra_sdcard.bei_maus_runter = [&h](const formular::Mausereignis& m) {
        if (m.y < 200 && m.x > 700 && m.x < 1700) sd_groessenliste_zeigen(h, true);
    };
    h.cmd_daten_uebertragen[0].bei_klick = [&h] { sd_projekt_schreiben(h); };
    h.mnu_datei_import_from_sd.bei_klick = [&h] { sd_projekt_importieren(h); };
}

}  // namespace sound
