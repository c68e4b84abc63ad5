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

// Writes the file whole: the old one stays until the new one is complete on the card.
Dateifehler ganz_schreiben(Hauptfenster& h, int schritt, const QString& pfad, const char* daten, qint64 laenge) {
    h.fehler_status = schritt;
    const auto karte = projekt::karte_fuer(h, pfad);
    if (karte)
        if (const projekt::Ablagefehler f = projekt::karte_pruefen(*karte, projekt::pfad_von(pfad))) return dateifehler(f);
    if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) return schreibfehler(pfad, {});
    h.fehler_status = schritt + 2;
    return dateifehler(projekt::ganz_schreiben(pfad, QByteArrayView(daten, laenge), karte));
}

// The one line of defrag.cfg.
QByteArray zaehlerzeile(long long n) { return QByteArray::number(n) + "\r\n"; }

// The controller's own settings files on the card are small.
constexpr qint64 kartendatei_max = 1 << 20;

// Bytes 4 and 5 of the controller's own settings file, every other byte kept.
Dateifehler plk_schreiben(Hauptfenster& h, const QString& pfad, std::uint8_t volume) {
    const auto karte = projekt::karte_fuer(h, pfad);
    QByteArray inhalt;
    const projekt::Ablagefehler lesbar = projekt::lesbar_pruefen(karte, pfad);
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
    return dateifehler(projekt::ganz_schreiben(pfad, inhalt, karte));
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
    if (h.lab_status.caption() == h.text(347)) h.lab_status.set_caption(QString());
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

// Steps 31..43 with the image built.
void konfigurationsdateien_schreiben(Hauptfenster& h) {
    formular::Sanduhr sanduhr;
    const QString w = sd_wurzel(h);
    const auto& bild = h.konfigurationsabbild;
    const auto& seq = h.sequenzen;
    if (Dateifehler f = ganz_schreiben(h, 31, w + QStringLiteral("config.cfg"),
                                       reinterpret_cast<const char*>(bild.data()), qint64(bild.size())))
        return fehlschlag(h, f);
    if (Dateifehler f = ganz_schreiben(h, 34, w + QStringLiteral("a_seq.cfg"),
                                       reinterpret_cast<const char*>(seq.a_seq_daten.data()),
                                       qint64(seq.a_seq_daten.size())))
        return fehlschlag(h, f);
    if (Dateifehler f = ganz_schreiben(h, 37, w + QStringLiteral("f_seq.cfg"),
                                       reinterpret_cast<const char*>(seq.f_seq_daten.data()),
                                       qint64(seq.f_seq_daten.size())))
        return fehlschlag(h, f);

    h.fehler_status = 40;
    // Image byte 210 is the volume as the controller takes it: 100 + CV210 * 140 / 100.
    if (Dateifehler f = plk_schreiben(h, w + QStringLiteral("plk.cfg"), bild[210])) return fehlschlag(h, f);
    // The firmware beside the program. Without it (or with a damaged one) the card's
    // firmware is left as it is.
    const QByteArray firmware = firmware_laden();
    if (firmware.isEmpty()) {
        h.fehler_status = 43;
        return;
    }
    const QString karten_pfad = w + QStringLiteral("firmware.bin");
    QString karte;
    if (Dateifehler f = kartenversion(h, karten_pfad, karte)) return fehlschlag(h, f);
    const bool anders = karte != version_von(firmware);
    h.fehler_status = 41;
    if (anders) {
        if (Dateifehler f = ganz_schreiben(h, 41, karten_pfad, firmware.constData(), firmware.size())) {
            h.fehler_status = 41;
            return fehlschlag(h, f);
        }
        h.fehler_status = 41;
    }
    h.fehler_status = 42;
    formular::mauszeiger(formular::Mauszeiger::Normal);
    if (anders && karte != fuenf_leer)
        meldung(h.text(452) + nl + nl + h.text(453) + nl + h.text(454) + nl + nl + h.text(455) + nl + nl +
                    h.text(456),
                QString(), Symbol::Fehler);
    h.fehler_status = 43;
}

// The count of write runs in defrag.cfg, and from the hundredth on the suggestion to
// format. The count the run is to leave, less one; nullopt when a format that was chosen
// left no card (uebertragung_fehler = -1, reported).
std::optional<long long> formatfrage(Hauptfenster& h) {
    const QString pfad = sd_wurzel(h) + QStringLiteral("defrag.cfg");
    long long n = 0;
    {
        QFile f(pfad);
        if (!projekt::lesbar_pruefen(h, pfad) && f.open(QIODevice::ReadOnly)) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\d+")).match(QString::fromLatin1(f.read(64)));
            if (m.hasMatch()) n = m.captured().left(12).toLongLong();
        }
    }
    if (n < 100) return n;
    const Antwort a = meldung(h.text(260) + nl + h.text(261) + nl + h.text(262) + nl + nl + h.text(263),
                              QString(), Symbol::Frage, Knoepfe::JaNein);
    if (a != Antwort::Ja) return n - 50;
    if (sd_karte_formatieren(h)) return 0;
    if (!h.sd_karte_vorhanden) {
        // The format failed half-way or the card is gone: nothing more is written.
        h.uebertragung_fehler = -1;
        return std::nullopt;
    }
    return n - 50;
}

// Writes the count; a card that cannot take it keeps its old one.
void zaehler_schreiben(Hauptfenster& h, long long n) {
    const QString pfad = sd_wurzel(h) + QStringLiteral("defrag.cfg");
    (void)projekt::ganz_schreiben(h, pfad, zaehlerzeile(n));
}

// A size as the room message shows it; `genau` gives every byte.
QString platztext(std::int64_t bytes, bool genau) {
    const QLocale ort = projekt::regional();
    if (genau) return ort.toString(qlonglong(bytes)) + QStringLiteral(" Bytes");
    if (bytes >= 1000000) return ort.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
    return ort.toString(double(bytes) / 1e3, 'f', 1) + QStringLiteral(" KB");
}

// Whether the card has room for the whole write, planned in its order before anything is
// written: the sounds with sounds.cfg, the configuration files, the raw files of emptied
// slots deleted, projekt.bak and the backup, the count. When it has not, the message says
// so and nothing is written. A system that tells no free room leaves the full card to
// the writes, which stop without naming a sound the card lacks.
bool platz_pruefen(Hauptfenster& h, long long zaehler) {
    const auto platz = kartenplatz(h);
    if (!platz) return true;
    Kartenplan plan(platz->block);
    if (!sounds_einplanen(h, plan)) return false;
    const QString w = sd_wurzel(h);
    plan.schreiben(w + QStringLiteral("config.cfg"), std::int64_t(h.konfigurationsabbild.size()));
    plan.schreiben(w + QStringLiteral("a_seq.cfg"), std::int64_t(h.sequenzen.a_seq_daten.size()));
    plan.schreiben(w + QStringLiteral("f_seq.cfg"), std::int64_t(h.sequenzen.f_seq_daten.size()));
    const QString plk = w + QStringLiteral("plk.cfg");
    plan.schreiben(plk, std::max<std::int64_t>(plan.groesse(plk), 6));
    if (const QByteArray firmware = firmware_laden(); !firmware.isEmpty()) {
        QString karte;
        // A firmware.bin that cannot be read stops the write there; counted as replaced.
        if (kartenversion(h, w + QStringLiteral("firmware.bin"), karte) || karte != version_von(firmware))
            plan.schreiben(w + QStringLiteral("firmware.bin"), firmware.size());
    }
    for (int s = 1; s <= projekt::anzahl_slots; ++s)
        if (h.soundtabelle[s].filename.isEmpty()) plan.loeschen(w + rohname(s));
    sicherung_einplanen(h, plan);
    plan.schreiben(w + QStringLiteral("defrag.cfg"), zaehlerzeile(zaehler + 1).size());
    if (plan.spitze() <= platz->frei) return true;

    const bool genau = platztext(plan.spitze(), false) == platztext(platz->frei, false);
    meldung(h.text(508) + platztext(plan.spitze(), genau) + h.text(509) + platztext(platz->frei, genau) +
                h.text(510) + nl + nl + h.text(511),
            QString(), Symbol::Fehler);
    h.lab_status.set_caption(QString());
    h.uebertragung_fehler = -1;
    return false;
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
    if (abbild_fuer_karte(h)) konfigurationsdateien_schreiben(h);
}

void sd_defrag_zaehler(Hauptfenster& h) {
    if (const auto n = formatfrage(h)) zaehler_schreiben(h, *n + 1);
}

bool sd_karte_formatieren(Hauptfenster& h) {
    auto* d = formular::dienste().laufwerke;
    const QString w = sd_wurzel(h);
    if (!d || w.isEmpty()) return false;
    const auto ziel = d->formatziel(w);
    if (ziel.geraet.isEmpty()) {
        meldung(h.text(341) + nl + nl + ziel.fehler, QString(), Symbol::Fehler);
        return false;
    }
    const QString frage = h.text(263) + nl + nl + ziel.geraet + QStringLiteral("  [") + ziel.name +
                          QStringLiteral("]  ") + groessenzahl(ziel.groesse) + QStringLiteral(" GB");
    if (meldung(frage, QString(), Symbol::Warnung, Knoepfe::JaNein) != Antwort::Ja) return false;
    QString neu;
    QString fehler;
    {
        formular::Sanduhr sanduhr;
        fehler = d->formatieren(w, neu);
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

void sd_projekt_schreiben(Hauptfenster& h) {
    // The last write's notice does not outlive a new one, whatever becomes of it.
    if (h.lab_status.caption() == h.text(347)) h.lab_status.set_caption(QString());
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
    // First, so that formatting (when chosen) comes before anything of this run is
    // written. The count goes up only once the card was written.
    const auto zaehler = formatfrage(h);
    if (!zaehler) return;
    // From here on every write is held to the card as it is now (formatting may have
    // mounted it anew).
    const projekt::Kartenlauf kartenlauf(h);
    // The card must never name a sound it does not hold: the check empties a slot whose
    // file is gone, config.cfg is built from the checked table, and the signatures are
    // compared with the same fields. Every question comes before the first write.
    if (!sounds_frisch_pruefen(h)) return;
    if (!abbild_fuer_karte(h)) return;
    if (!platz_pruefen(h, *zaehler)) return;
    // The sounds before what names them: a write stopped anywhere leaves a config.cfg
    // whose sounds are all on the card, the old one until every new sound is whole.
    gepruefte_sounds_uebertragen(h, 0);
    if (h.uebertragung_fehler == -1) return;
    konfigurationsdateien_schreiben(h);
    if (h.uebertragung_fehler == -1) return;
    if (!leere_rohdateien_loeschen(h)) return;
    // The project copy for the import and the backup of the sources; each reports its
    // own failure, which must not end in the success message.
    if (!sd_projekt_sichern(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    zaehler_schreiben(h, *zaehler + 1);
    // Everything onto the device before the user is told the card may be pulled.
    const QString w = sd_wurzel(h);
    QStringList dateien;
    for (const QString& ordner : {w, w + QStringLiteral("backup")})
        for (const QFileInfo& fi : QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden)) dateien << fi.filePath();
    auto* d = formular::dienste().laufwerke;
    if (const auto karte = projekt::karte_fuer(h, w))
        if (const projekt::Ablagefehler f = projekt::karte_pruefen(*karte, w)) return fehlschlag(h, dateifehler(f));
    if (d && !d->auf_geraet_schreiben(w, dateien)) {
        fehlschlag(h, dateifehler({formular::Dateigrund::Geraetefehler, w, {}, true}));
        return;
    }
    h.lab_status.set_caption(h.text(347));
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
