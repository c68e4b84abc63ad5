#pragma once
// The services a window asks for. The program wires Qt implementations in; tests
// wire fakes that answer questions, choose files or let time pass instantly.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace datenkabel {
class Schnittstellendienst;
}
namespace sound {
class Simulationsklang;
}

namespace formular {

class Formular;
class Menueeintrag;
struct Schrift;

enum class Symbol { Keins, Fehler, Frage, Warnung, Information };
// JaNeinVorgabeNein: Yes and No with No as the default button (Enter declines).
enum class Knoepfe { Ok, OkAbbrechen, JaNein, JaNeinAbbrechen, WiederholenAbbrechen, JaNeinVorgabeNein };
enum class Antwort { Ok, Abbrechen, Ja, Nein, Wiederholen };
// The mouse pointer over every window of the program.
enum class Mauszeiger { Normal, Sanduhr };

struct Dateiauswahl {
    QString titel;
    QString filter;          // "Text (*.txt)|*.txt|All (*.*)|*.*" as the program stores it
    int filter_index = 1;    // 1-based
    QString standard_endung; // without the point
    QString startordner;
    QString dateiname;       // proposed name
    bool ueberschreiben_fragen = true;
    bool muss_existieren = true;
};

class Dialogdienst {
public:
    virtual ~Dialogdienst() = default;
    virtual Antwort meldung(const QString& text, const QString& titel, Symbol symbol,
                            Knoepfe knoepfe) = 0;
    // Full path of the chosen file; empty when cancelled.
    virtual QString datei_oeffnen(const Dateiauswahl& a) = 0;
    virtual QString datei_speichern(const Dateiauswahl& a) = 0;
    // std::nullopt when cancelled.
    virtual std::optional<QString> eingabe(const QString& text, const QString& titel,
                                           const QString& vorgabe) = 0;
    // Shows a form modally and returns when it is hidden again (or ends).
    virtual void modal_zeigen(Formular& f) = 0;
    // Shows a form modelessly.
    virtual void zeigen(Formular& f) = 0;
    // The hourglass while the program is busy, or the normal pointer again.
    virtual void mauszeiger(Mauszeiger) {}
    // The system's number for the form's window (0 when it has none).
    virtual long long fensterkennung(const Formular&) const { return 0; }
    // Opens the items below a (hidden) menu as a popup at the pointer and returns once it
    // closed; a chosen item's click has run by then.
    virtual void menue_zeigen(Menueeintrag& menue) { (void)menue; }
    // The program's language changed (its name, as the language menu shows it): the
    // dialogs' own words (Yes, No, Cancel, the file dialogs) follow it where they can.
    virtual void sprache_gewaehlt(const QString& sprache) { (void)sprache; }
};

// A monotonic clock in milliseconds.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual std::int64_t ms() const = 0;
};

// Lets pending window events run. warten() returns after at least the given
// time; at least one pass of event processing always happens.
class Warter {
public:
    virtual ~Warter() = default;
    virtual void warten(double sekunden) = 0;
    // Ends a running wait early (a port reports data); the caller re-checks its condition.
    virtual void aufwecken() {}
};

// Width in twips of a text in a font; the folder label and some layouts measure with it.
class Textmass {
public:
    virtual ~Textmass() = default;
    virtual int breite(const QString& text, const Schrift& schrift) const = 0;
};

}  // namespace formular

namespace formular {

// Why a file operation failed, in the terms the messages use.
enum class Dateigrund {
    Keiner,
    Voll,               // no space left on the volume (or the user's quota)
    Schreibgeschuetzt,  // access denied: a folder or file the program may not write
    Nurlesbar,          // the volume is mounted read-only (a card's write-protect switch)
    NameAbgelehnt,      // the file system takes no file of that name (its characters, its length)
    Verknuepfung,       // a symbolic link where a file or folder belongs
    KeineDatei,         // something other than a regular file (folder, FIFO, device)
    Fehlt,              // the folder or the file is not there
    Gewechselt,         // the volume is no longer the one the operation began on
    Geraetefehler,      // the device reported a read or write error
    Sonstiger,
};

struct Dateiergebnis {
    Dateigrund grund = Dateigrund::Keiner;
    QString systemtext;  // the system's own description, when it gave one
    bool gut() const { return grund == Dateigrund::Keiner; }
};

// What the operating system tells about a drive or mounted volume.
struct Laufwerksangaben {
    int typ = 1;       // 0 missing, 1 unknown, 2 removable, 3 fixed, 4 remote, 5 CD, 6 RAM disk
    QString name;      // volume label
    double groesse = 0;  // total bytes
};

class Laufwerksdienst {
public:
    virtual ~Laufwerksdienst() = default;
    // wurzel: a mount root ("/media/user/CARD/") or a Windows root ("E:\").
    virtual Laufwerksangaben angaben(const QString& wurzel) const = 0;
    // Mounted removable volumes and volumes under /media, /run/media, /mnt.
    virtual QStringList wechseldatentraeger() const = 0;
    // The drives a file picker offers, by root with a trailing "/": the drive letters on
    // Windows ("C:/"), elsewhere "/" and the roots of the volumes mounted from devices or
    // under /media, /run/media, /mnt. No volume is asked, so a dead network mount never
    // blocks the list.
    virtual QStringList alle_laufwerke() const { return {QStringLiteral("/")}; }
    // The root of the volume a folder lies on ("/media/user/CARD/", "/", "E:/"); empty
    // when it is not known.
    virtual QString wurzel_von(const QString& ordner) const {
        (void)ordner;
        return QString();
    }
    // The room left on the volume at wurzel for the program's files and the unit a file's
    // size takes room in (its blocks or clusters); nullopt when the system does not tell.
    struct Platz {
        std::int64_t frei = 0;
        std::int64_t block = 1;
        std::int64_t gesamt = 0;  // the volume's data area; 0 when not told
    };
    virtual std::optional<Platz> freier_platz(const QString& wurzel) const {
        (void)wurzel;
        return std::nullopt;
    }
    // Puts what was written onto the device before the user may pull the card: each
    // file's data, then the whole volume. The reason when the device refused.
    virtual Dateiergebnis auf_geraet_schreiben(const QString& wurzel, const QStringList& dateien) {
        (void)wurzel;
        (void)dateien;
        return {};
    }
    // What formatting the volume at wurzel would erase. geraet stays empty when the
    // volume is not a removable card; fehler then says why.
    struct Formatziel {
        QString geraet;  // "/dev/mmcblk0p1"
        QString name;    // volume label
        double groesse = 0;
        QString fehler;
        // The same card as far as the user can tell: device, label and size.
        bool gleiche_karte(const Formatziel& o) const {
            return !geraet.isEmpty() && geraet == o.geraet && name == o.name && groesse == o.groesse;
        }
    };
    virtual Formatziel formatziel(const QString& wurzel) const {
        (void)wurzel;
        return {{}, {}, 0, QStringLiteral("Formatting is not available on this system.")};
    }
    // Formats the volume at wurzel with its label kept and mounts it again, but only while
    // it is still the card `bestaetigt` (formatziel's answer the user confirmed). On
    // success neue_wurzel is where it is mounted now; otherwise the result is the error text.
    virtual QString formatieren(const QString& wurzel, const Formatziel& bestaetigt, QString& neue_wurzel) {
        (void)wurzel;
        (void)bestaetigt;
        (void)neue_wurzel;
        return QStringLiteral("Formatting is not available on this system.");
    }
    // Gives the removable card at wurzel a new volume label; false when it is no such
    // card or the system refused.
    virtual bool name_setzen(const QString& wurzel, const QString& name) {
        (void)wurzel;
        (void)name;
        return false;
    }
};

// A new file written beside its target under a name nobody else uses. It takes the
// target's place only through einsetzen; dropped before that, it is deleted again.
class NeueDatei {
public:
    virtual ~NeueDatei() = default;
    // All bytes or an error; nothing is kept in a buffer of the program.
    virtual Dateiergebnis schreiben(const char* daten, qint64 laenge) = 0;
    // The data onto the device, then the file takes the name `ziel` in its folder: a file
    // of that name is replaced, a link of that name is replaced itself (never followed).
    // The folder's entry is put onto the device too.
    virtual Dateiergebnis einsetzen(const QString& ziel) = 0;
};

// The file system as the writers need it.
class Dateidienst {
public:
    virtual ~Dateidienst() = default;
    // A new empty file in the folder `ordner`. Its permissions are those of `wie` when that names an existing file, else
    // those of a newly created file. Null with the reason when it cannot be made.
    virtual std::unique_ptr<NeueDatei> anlegen(const QString& ordner, const QString& wie, Dateiergebnis& e) = 0;
    // The volume the path lies on (a link itself, not its target); nullopt when nothing
    // is there.
    virtual std::optional<std::uint64_t> volume(const QString& pfad) const = 0;
    // Deletes a file, or a link itself; the folder's entry is put onto the device too.
    virtual Dateiergebnis loeschen(const QString& pfad) = 0;
    // Creates one folder.
    virtual Dateiergebnis ordner_anlegen(const QString& pfad) = 0;
    // Deletes in the folder `ordner` the temporary files killed writes left (those of our
    // name pattern that no running write holds). A folder that is a link is not followed;
    // nothing else is touched.
    virtual void reste_entfernen(const QString& ordner) = 0;
};

// Playing sounds the system player started (preview); stop_alle ends them.
class Klangdienst {
public:
    virtual ~Klangdienst() = default;
    virtual void abspielen(const QString& wav_datei) = 0;
    virtual void stop_alle() = 0;
};

// Hands documents and addresses to the system's default application, and starts other
// programs. Nothing waits for what it started.
class Oeffnerdienst {
public:
    virtual ~Oeffnerdienst() = default;
    // A file path ("/x/manual.pdf") or an address with its scheme ("https://...",
    // "mailto:..."); false when the system could not open it.
    virtual bool oeffnen(const QString& ziel) = 0;
    // Starts programm with the arguments in the folder, without a shell between.
    virtual bool starten(const QString& programm, const QStringList& argumente, const QString& ordner) = 0;
};

// One HTTPS POST. Returns once the reply was read to its end or the request failed.
class Httpdienst {
public:
    virtual ~Httpdienst() = default;
    // Why a request was given up by its limits (other failures are Keiner with ok false).
    enum class Abbruch { Keiner, ZuGross, ZuLangsam };
    struct Antwort {
        bool ok = false;    // sent and the whole reply read
        QByteArray daten;   // the reply body, or what came before the failure (at most the limit)
        Abbruch abbruch = Abbruch::Keiner;
    };
    // A request fails when nothing moves for ohne_fortschritt_ms, when the whole exchange
    // takes longer than gesamt_ms (a server trickling a byte now and then keeps the first
    // alive, never the second), and when the reply body grows past hoechstens bytes (what
    // came so far is kept; more is never held in memory).
    struct Grenzen {
        int ohne_fortschritt_ms = 0;
        int gesamt_ms = 0;
        qint64 hoechstens = 0;
    };
    // adresse is "https://host[:port]/path"; any other scheme fails without a connection.
    // The server's certificate is checked and no check failure is ignored: a failed check
    // sends nothing. kopf holds extra header lines (name, value). The caller stays in the
    // call meanwhile; window events go on, so the caller locks what must not run.
    virtual Antwort post(const QString& adresse, const std::vector<std::pair<QByteArray, QByteArray>>& kopf,
                         const QByteArray& rumpf, const Grenzen& grenzen) = 0;
};

// One text of a printout: on a line of the document, at a distance from the left edge of
// the printable area. Lines follow one another; a line number no item uses is a blank line.
struct Druckposten {
    enum class Stil { Normal, Fett, Ueberschrift };  // Ueberschrift: bold and underlined
    int zeile = 0;
    double x_mm = 0;
    QString text;
    Stil stil = Stil::Normal;
};

// Printing on a printer the user chooses.
class Druckdienst {
public:
    virtual ~Druckdienst() = default;
    // Shows the print dialog for this one job (the system's default printer stays as it
    // is), then prints the items in one font, the first line 10 mm from the top; a line
    // that does not fit starts a new page. False when the dialog was cancelled or failed
    // (nothing printed) or the printer could not be opened.
    virtual bool drucken(const QString& dokumentname, const std::vector<Druckposten>& posten) = 0;
};

// Program-wide services. The program installs the real ones in main(); tests their fakes.
struct Dienste {
    Dialogdienst* dialog = nullptr;
    Uhr* uhr = nullptr;
    Warter* warter = nullptr;
    Textmass* textmass = nullptr;
    Laufwerksdienst* laufwerke = nullptr;
    Klangdienst* klang = nullptr;
    Oeffnerdienst* oeffner = nullptr;
    Httpdienst* http = nullptr;
    Druckdienst* drucker = nullptr;
    // Writing files whole; without it the writers use Qt's file classes, with no data
    // synced to the device and no check of the card's volume.
    Dateidienst* dateien = nullptr;
    datenkabel::Schnittstellendienst* schnittstellen = nullptr;
    // The sound simulation's output; without it the window mixes silently on its own.
    sound::Simulationsklang* simulation = nullptr;
    QString programmordner;  // folder of the executable, "/" separated, with trailing "/"
    QString programme_ordner;  // the system's program-files folder; empty where there is none
    int bildschirm_breite = 19200;  // screen size in twips (1280 x 1024 px at 96 dpi)
    // Vertical pixels per logical inch of the screen the pictures are drawn on.
    int bildschirm_dpi_senkrecht = 96;
    int bildschirm_hoehe = 15360;
    // What a main window's title bar, menu bar and borders add to its client height, in
    // twips: the window is centred by its outer height.
    int fensterrahmen_hoehe = 0;
};

Dienste& dienste();

// A message box through the window service. Without one (a run with no window) nobody
// can answer: the result is ohne_dialog.
Antwort meldung(const QString& text, const QString& titel, Symbol symbol, Knoepfe knoepfe = Knoepfe::Ok,
                Antwort ohne_dialog = Antwort::Abbrechen);

// Sets the pointer through the window service, when there is one.
void mauszeiger(Mauszeiger z);

// The hourglass while it lives; the normal pointer again when it goes, on every way out.
class Sanduhr {
public:
    Sanduhr() { mauszeiger(Mauszeiger::Sanduhr); }
    ~Sanduhr() { mauszeiger(Mauszeiger::Normal); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

}  // namespace formular
