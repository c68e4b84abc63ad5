#pragma once
// Writing a file whole: the one way every writer of the program puts a file onto a disk
// or a card. The bytes go into a new file beside the target; only when all of them are
// written and on the device does that file take the target's name, so a failure at any
// step leaves the old file as it was, and the failure names the file and the reason.
//
// The card chosen in the SD menu is a place of its own. Nothing on it is followed
// through a link: a folder on the way that is a link is refused, a link where the file
// belongs is replaced by the file, and only regular files are read from it. Each step
// checks that the card is still the volume it was when the operation began, so a card
// pulled or unmounted meanwhile stops the work before anything lands on the PC's disk
// under its mount folder. On the PC a link at the target is the user's own: the file is
// written where it points.

#include "formular/dienste.h"
#include "projekt/projektmodell.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

// Why a file could not be written, read or deleted, and which one.
struct Ablagefehler {
    formular::Dateigrund grund = formular::Dateigrund::Keiner;
    QString pfad;        // the file or folder the reason is about
    QString systemtext;  // the system's own words, where it gave them
    bool auf_karte = false;
    explicit operator bool() const { return grund != formular::Dateigrund::Keiner; }
    // The error number of the program's boxes: 61 full, 70 read-only or access denied,
    // 52 a name the file system refuses, 71 card gone, 75 a link or no regular file,
    // 76 not there, 57 a device error.
    int nummer() const;
    // The kind and the path as the boxes' error line shows them: "Disk full: E:\001.raw".
    QString zeile() const;
};

// The reason in the user's language ("The card is full."); empty for none.
QString ursache_text(const hauptfenster::Hauptfenster& h, const Ablagefehler& f);
// zeile(), a line break and ursache_text.
QString fehlertext(const hauptfenster::Hauptfenster& h, const Ablagefehler& f);

// The card's root with a trailing "/" for the drive in sd_laufwerk ("E:/", a mount root).
QString karten_wurzel(const QString& laufwerk);

// The card a file at `pfad` lies on: the card of the running SD command, or the card
// chosen now; nullopt when the path is not on it.
std::optional<Karte> karte_fuer(const hauptfenster::Hauptfenster& h, const QString& pfad);

// While it lives, every card write of one command is held to the volume the card had
// when it began. Nested ones keep the outer one's card.
class Kartenlauf {
public:
    explicit Kartenlauf(hauptfenster::Hauptfenster& h);
    ~Kartenlauf();
    Kartenlauf(const Kartenlauf&) = delete;
    Kartenlauf& operator=(const Kartenlauf&) = delete;

private:
    hauptfenster::Hauptfenster& h_;
    bool eigene_ = false;
};

// Whether `ordner` is a folder on the card as it began: every folder from the root down
// a real folder (no link) and the card still the same volume, mounted.
Ablagefehler karte_pruefen(const Karte& k, const QString& ordner);

// A regular file to read: on the card also no link, in real folders of the card.
Ablagefehler lesbar_pruefen(const std::optional<Karte>& k, const QString& pfad);
Ablagefehler lesbar_pruefen(const hauptfenster::Hauptfenster& h, const QString& pfad);

// Deletes a file (a link itself); on the card only inside the card as it began.
Ablagefehler loeschen(const std::optional<Karte>& k, const QString& pfad);
// Deletes the temporary files killed writes left in the folder (Dateidienst::reste_entfernen);
// on the card only in a real folder of the card as it began.
void reste_entfernen(const std::optional<Karte>& k, const QString& ordner);
// Creates a folder; on the card a link or a file of that name is refused.
Ablagefehler ordner_anlegen(const std::optional<Karte>& k, const QString& pfad);

// One file written whole. Any failure is kept: every later call does nothing and
// returns false, and the old file stays as it was. Dropped before abschliessen, the new
// file is deleted again.
class Ganzdatei {
public:
    // What a link at the target means on the PC: the user's own (folgen), or a name that
    // came from elsewhere and is simply replaced (ersetzen, as on the card).
    enum class Verknuepfung { folgen, ersetzen };
    explicit Ganzdatei(const QString& ziel, std::optional<Karte> karte = std::nullopt,
                       Verknuepfung verknuepfung = Verknuepfung::folgen);
    ~Ganzdatei();
    Ganzdatei(const Ganzdatei&) = delete;
    Ganzdatei& operator=(const Ganzdatei&) = delete;

    bool schreiben(QByteArrayView daten);
    // Onto the device and in place of the target.
    bool abschliessen();

    qint64 geschrieben() const { return geschrieben_; }
    const Ablagefehler& fehler() const { return fehler_; }
    const QString& ziel() const { return ziel_; }

private:
    bool melden(const formular::Dateiergebnis& e);
    bool karte_gut();

    QString ziel_;      // as the caller named it
    QString ort_;       // where it is written: on the PC a link at the target resolved
    std::optional<Karte> karte_;
    std::unique_ptr<formular::NeueDatei> neu_;
    qint64 geschrieben_ = 0;
    bool fertig_ = false;
    Ablagefehler fehler_;
};

// The whole file in one go.
Ablagefehler ganz_schreiben(const QString& ziel, QByteArrayView daten, std::optional<Karte> karte = std::nullopt);
// With the card found from the window (karte_fuer).
Ablagefehler ganz_schreiben(const hauptfenster::Hauptfenster& h, const QString& ziel, QByteArrayView daten);

}  // namespace projekt
