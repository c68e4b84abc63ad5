#pragma once
// Fakes of the services in formular::dienste(), shared by every test program.
//
// Typical use:
//
//     testhilfen::DiensteFuerTest dienste;           // installs every fake below
//     dienste.dialog.antworte_meldung(formular::Antwort::Nein);
//     fenster.form_unload();
//     ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
//     EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "Beenden");
//
// Time never passes on its own: FalscherWarter moves FalscheUhr forward, so a
// 10 s wait costs nothing. A dialog nobody scripted fails the test.

#include "formular/dienste.h"
#include "formular/formular.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <map>
#include <optional>
#include <vector>

namespace testhilfen {

// A monotonic clock the test sets or moves forward.
class FalscheUhr : public formular::Uhr {
public:
    std::int64_t ms() const override { return jetzt; }
    void setzen(std::int64_t ms) { jetzt = ms; }
    void vorstellen(std::int64_t ms) { jetzt += ms; }
    std::int64_t jetzt = 0;
};

// warten(s) runs one "event pass" (bei_durchlauf), then moves the fake clock on.
// With takt_ms = 0 the clock jumps to the end of the wait at once; with takt_ms > 0
// it moves in steps of that size with a pass after each step, so a hook can let a
// reply "arrive" part-way through. A pass runs at the end of every wait as well
// (the real wait also processes what came in by its deadline), and warten(0) or
// a negative time is exactly one pass. aufwecken() from inside a pass ends the
// wait after that pass without moving the clock further.
class FalscherWarter : public formular::Warter {
public:
    explicit FalscherWarter(FalscheUhr& uhr) : uhr_(uhr) {}

    void warten(double sekunden) override {
        ++aufrufe;
        zeiten.push_back(sekunden);
        const std::int64_t start = uhr_.jetzt;
        const std::int64_t dauer =
            sekunden > 0 ? std::int64_t(std::ceil(sekunden * 1000.0 - 1e-9)) : 0;
        ++tiefe_;
        for (;;) {
            durchlauf();
            if (geweckt_) {
                geweckt_ = false;
                break;
            }
            const std::int64_t rest = start + dauer - uhr_.jetzt;
            if (rest <= 0) break;
            uhr_.vorstellen(takt_ms > 0 ? std::min(takt_ms, rest) : rest);
        }
        --tiefe_;
    }

    void aufwecken() override {
        ++weckrufe;
        if (tiefe_ > 0) geweckt_ = true;
    }

    // Called on every event pass; may change anything a real event could.
    std::function<void()> bei_durchlauf;
    // Also let real posted Qt events run on each pass (queued calls, zero timers).
    bool qt_ereignisse = false;
    std::int64_t takt_ms = 0;

    int aufrufe = 0;                // warten() calls
    int durchlaeufe = 0;            // event passes over all calls
    int weckrufe = 0;               // aufwecken() calls
    std::vector<double> zeiten;     // the seconds of every call, in order
    double summe() const {
        double s = 0;
        for (double z : zeiten) s += z > 0 ? z : 0;
        return s;
    }

private:
    void durchlauf() {
        ++durchlaeufe;
        if (qt_ereignisse) QCoreApplication::processEvents();
        if (bei_durchlauf) bei_durchlauf();
    }
    FalscheUhr& uhr_;
    int tiefe_ = 0;
    bool geweckt_ = false;
};

// Answers message boxes and file and input dialogs from a script, in order.
// Every call is recorded in aufrufe. A call whose kind does not match the next
// scripted answer, or that finds the script empty, fails the test (ADD_FAILURE)
// and gets a cancelling answer. Answers left unused fail the test when the
// dialog is destroyed (set unbenutzte_pruefen = false to allow that).
class SkriptDialog : public formular::Dialogdienst {
public:
    enum class Art { Meldung, Oeffnen, Speichern, Eingabe, Modal };

    struct Aufruf {
        Art art;
        QString text;    // message or input prompt
        QString titel;   // box title, dialog title
        formular::Symbol symbol = formular::Symbol::Keins;
        formular::Knoepfe knoepfe = formular::Knoepfe::Ok;
        formular::Dateiauswahl auswahl;  // file dialogs
        QString vorgabe;                 // input box default
        formular::Formular* formular = nullptr;  // modal forms
    };

    ~SkriptDialog() override {
        if (unbenutzte_pruefen && !skript_.empty())
            ADD_FAILURE() << skript_.size() << " scripted dialog answer(s) never asked for; next: "
                          << name(skript_.front().art);
    }

    void antworte_meldung(formular::Antwort a) { skript_.push_back({Art::Meldung, a, {}, {}, {}}); }
    // "" = the user cancelled.
    void antworte_oeffnen(const QString& pfad) { skript_.push_back({Art::Oeffnen, {}, pfad, {}, {}}); }
    void antworte_speichern(const QString& pfad) {
        skript_.push_back({Art::Speichern, {}, pfad, {}, {}});
    }
    // std::nullopt = the user cancelled.
    void antworte_eingabe(std::optional<QString> t) {
        skript_.push_back({Art::Eingabe, {}, {}, std::move(t), {}});
    }
    // modal_zeigen runs this while the form is "shown", then returns.
    void erwarte_modal(std::function<void(formular::Formular&)> bedienen) {
        skript_.push_back({Art::Modal, {}, {}, {}, std::move(bedienen)});
    }

    bool alles_beantwortet() const { return skript_.empty(); }
    int offen() const { return int(skript_.size()); }

    formular::Antwort meldung(const QString& text, const QString& titel, formular::Symbol symbol,
                              formular::Knoepfe knoepfe) override {
        aufgerufen({Art::Meldung, text, titel, symbol, knoepfe, {}, {}, nullptr});
        auto s = naechste(Art::Meldung, text);
        return s ? s->antwort : formular::Antwort::Abbrechen;
    }
    QString datei_oeffnen(const formular::Dateiauswahl& d) override {
        aufgerufen({Art::Oeffnen, {}, d.titel, {}, {}, d, {}, nullptr});
        auto s = naechste(Art::Oeffnen, d.titel);
        return s ? s->pfad : QString();
    }
    QString datei_speichern(const formular::Dateiauswahl& d) override {
        aufgerufen({Art::Speichern, {}, d.titel, {}, {}, d, {}, nullptr});
        auto s = naechste(Art::Speichern, d.titel);
        return s ? s->pfad : QString();
    }
    std::optional<QString> eingabe(const QString& text, const QString& titel,
                                   const QString& vorgabe) override {
        aufgerufen({Art::Eingabe, text, titel, {}, {}, {}, vorgabe, nullptr});
        auto s = naechste(Art::Eingabe, text);
        return s ? s->eingabe : std::nullopt;
    }
    void modal_zeigen(formular::Formular& f) override {
        aufgerufen({Art::Modal, {}, f.name(), {}, {}, {}, {}, &f});
        auto s = naechste(Art::Modal, f.name());
        if (s && s->bedienen) s->bedienen(f);
    }
    // Modeless showing is no question: only recorded, in gezeigt.
    void zeigen(formular::Formular& f) override { gezeigt.push_back(&f); }
    // Popup menus are recorded in menues; the test clicks the item it wants itself.
    void menue_zeigen(formular::Menueeintrag& m) override { menues.push_back(&m); }
    void sprache_gewaehlt(const QString& s) override { sprache = s; }
    // Pointer changes are recorded in zeiger, in order.
    void mauszeiger(formular::Mauszeiger z) override { zeiger.push_back(z); }
    // The pointer shown now: the last one set, normal before any.
    formular::Mauszeiger zeiger_jetzt() const {
        return zeiger.empty() ? formular::Mauszeiger::Normal : zeiger.back();
    }

    std::vector<Aufruf> aufrufe;
    std::vector<formular::Formular*> gezeigt;
    std::vector<formular::Menueeintrag*> menues;
    QString sprache;  // the language the program told the dialogs last
    std::vector<formular::Mauszeiger> zeiger;
    // Runs at every call, while the dialog is "open": a test can look at the state then.
    std::function<void(const Aufruf&)> bei_aufruf;
    bool unbenutzte_pruefen = true;

    static const char* name(Art a) {
        switch (a) {
            case Art::Meldung: return "meldung";
            case Art::Oeffnen: return "datei_oeffnen";
            case Art::Speichern: return "datei_speichern";
            case Art::Eingabe: return "eingabe";
            case Art::Modal: return "modal_zeigen";
        }
        return "?";
    }

private:
    void aufgerufen(const Aufruf& a) {
        aufrufe.push_back(a);
        if (bei_aufruf) bei_aufruf(a);
    }

    struct Antwortschritt {
        Art art;
        formular::Antwort antwort = formular::Antwort::Abbrechen;
        QString pfad;
        std::optional<QString> eingabe;
        std::function<void(formular::Formular&)> bedienen;
    };

    std::optional<Antwortschritt> naechste(Art art, const QString& wofuer) {
        if (skript_.empty()) {
            ADD_FAILURE() << "unexpected " << name(art) << ": \"" << wofuer.toStdString() << "\"";
            return std::nullopt;
        }
        if (skript_.front().art != art) {
            ADD_FAILURE() << "expected " << name(skript_.front().art) << ", got " << name(art)
                          << ": \"" << wofuer.toStdString() << "\"";
            return std::nullopt;  // the scripted answer stays for the call it was meant for
        }
        Antwortschritt s = std::move(skript_.front());
        skript_.pop_front();
        return s;
    }

    std::deque<Antwortschritt> skript_;
};

// Drives from a map root -> what the system says about it. A root not in the map
// is a letter without a drive: type 1 "unknown", no label, size 0.
// Writes files with Qt's file classes and fails where a test says: a new file takes at
// most `platz` bytes in all before it reports the volume full, and putting one in place
// fails with `einsetzen_grund` when that is set. Installed by the tests that need it.
class FalscheDateien : public formular::Dateidienst {
public:
    std::int64_t platz = std::numeric_limits<std::int64_t>::max();
    formular::Dateigrund einsetzen_grund = formular::Dateigrund::Keiner;
    // Set: einsetzen_grund only for targets whose path ends in one of these ("config.cfg",
    // "backup/a.wav").
    QStringList einsetzen_nur;
    int angelegt = 0;

    std::unique_ptr<formular::NeueDatei> anlegen(const QString& ordner, const QString& wie,
                                                 formular::Dateiergebnis& e) override {
        (void)wie;
        e = {};
        const QString pfad = QDir(ordner).filePath(QStringLiteral(".falsch-%1.tmp").arg(++angelegt));
        auto neu = std::make_unique<Neu>(*this, pfad);
        if (!neu->datei.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            e.grund = formular::Dateigrund::Schreibgeschuetzt;
            return nullptr;
        }
        return neu;
    }
    std::optional<std::uint64_t> volume(const QString&) const override { return std::nullopt; }
    formular::Dateiergebnis loeschen(const QString& pfad) override {
        formular::Dateiergebnis e;
        if (!QFile::remove(pfad)) e.grund = formular::Dateigrund::Sonstiger;
        return e;
    }
    formular::Dateiergebnis ordner_anlegen(const QString& pfad) override {
        formular::Dateiergebnis e;
        if (!QDir().mkdir(pfad)) e.grund = formular::Dateigrund::Sonstiger;
        return e;
    }
    // Records each folder cleaned of left temporary files.
    void reste_entfernen(const QString& ordner) override { entfernt << ordner; }
    QStringList entfernt;

private:
    struct Neu : formular::NeueDatei {
        Neu(FalscheDateien& d, const QString& pfad) : dienst(d), datei(pfad) {}
        ~Neu() override {
            if (!eingesetzt) datei.remove();
        }
        formular::Dateiergebnis schreiben(const char* daten, qint64 laenge) override {
            formular::Dateiergebnis e;
            if (laenge > dienst.platz) {
                e.grund = formular::Dateigrund::Voll;
                return e;
            }
            dienst.platz -= laenge;
            if (datei.write(daten, laenge) != laenge) e.grund = formular::Dateigrund::Sonstiger;
            return e;
        }
        formular::Dateiergebnis einsetzen(const QString& ziel) override {
            formular::Dateiergebnis e;
            bool gemeint = dienst.einsetzen_nur.isEmpty();
            for (const QString& n : dienst.einsetzen_nur) gemeint = gemeint || ziel.endsWith(QLatin1Char('/') + n);
            if (gemeint) e.grund = dienst.einsetzen_grund;
            if (!e.gut()) return e;
            datei.close();
            if (QFileInfo(ziel).exists() || QFileInfo(ziel).isSymLink()) QFile::remove(ziel);
            if (!datei.rename(ziel)) e.grund = formular::Dateigrund::Sonstiger;
            eingesetzt = e.gut();
            return e;
        }
        FalscheDateien& dienst;
        QFile datei;
        bool eingesetzt = false;
    };
};

class FalscheLaufwerke : public formular::Laufwerksdienst {
public:
    formular::Laufwerksangaben angaben(const QString& wurzel) const override {
        gefragt.push_back(wurzel);
        auto it = laufwerke.find(wurzel);
        return it == laufwerke.end() ? formular::Laufwerksangaben{} : it->second;
    }
    // The removable ones (type 2), in the map's order.
    QStringList wechseldatentraeger() const override {
        QStringList l;
        for (const auto& [wurzel, a] : laufwerke)
            if (a.typ == 2) l << wurzel;
        return l;
    }
    // "/" and every root of the map, in the map's order.
    QStringList alle_laufwerke() const override {
        QStringList l{QStringLiteral("/")};
        for (const auto& [wurzel, a] : laufwerke)
            if (!l.contains(wurzel)) l << wurzel;
        return l;
    }
    // The longest known root the folder lies under, else "/".
    QString wurzel_von(const QString& ordner) const override {
        QString beste = QStringLiteral("/");
        for (const auto& [wurzel, a] : laufwerke)
            if (ordner.startsWith(wurzel) && wurzel.size() > beste.size()) beste = wurzel;
        return beste;
    }
    void wechsel_hinzufuegen(const QString& wurzel, const QString& name, double groesse) {
        laufwerke[wurzel] = formular::Laufwerksangaben{2, name, groesse};
    }

    // Records what was to be put onto the device and answers geraet_antwort (the device
    // refuses with its reason when that is set).
    formular::Dateiergebnis auf_geraet_schreiben(const QString& wurzel, const QStringList& dateien) override {
        auf_geraet.push_back({wurzel, dateien});
        return geraet_antwort;
    }
    // The room a card has: none told unless a test sets it.
    std::optional<Platz> platz;
    std::optional<Platz> freier_platz(const QString&) const override { return platz; }
    // A removable one is a card with its label and size, on the device `geraete` names
    // ("/dev/sdx1" unless set); none while nicht_formatierbar holds a reason.
    Formatziel formatziel(const QString& wurzel) const override {
        auto it = laufwerke.find(wurzel);
        if (it == laufwerke.end() || it->second.typ != 2) return {{}, {}, 0, QStringLiteral("not a card")};
        if (!nicht_formatierbar.isEmpty()) return {{}, {}, 0, nicht_formatierbar};
        const auto g = geraete.find(wurzel);
        return {g == geraete.end() ? QStringLiteral("/dev/sdx1") : g->second, it->second.name, it->second.groesse, {}};
    }
    // Formats whatever is at wurzel (the card confirmed or not), recorded with its device
    // in formatiert_als; runs bei_formatieren (which may empty the folder or move the
    // card); done without one.
    QString formatieren(const QString& wurzel, const Formatziel& bestaetigt, QString& neue_wurzel) override {
        (void)bestaetigt;
        formatiert << wurzel;
        formatiert_als << formatziel(wurzel).geraet + QStringLiteral("  [") + formatziel(wurzel).name + u']';
        return bei_formatieren ? bei_formatieren(wurzel, neue_wurzel) : QString();
    }

    // Records the label; a removable one takes it.
    bool name_setzen(const QString& wurzel, const QString& name) override {
        namen.push_back({wurzel, name});
        auto it = laufwerke.find(wurzel);
        return it != laufwerke.end() && it->second.typ == 2;
    }

    std::map<QString, formular::Laufwerksangaben> laufwerke;
    std::vector<std::pair<QString, QString>> namen;  // every label set, in order
    mutable QStringList gefragt;  // every root asked for, in order
    std::vector<std::pair<QString, QStringList>> auf_geraet;
    formular::Dateiergebnis geraet_antwort;
    QStringList formatiert;
    QStringList formatiert_als;  // "/dev/sdx1  [KARTE]"
    std::function<QString(const QString&, QString&)> bei_formatieren;
    std::map<QString, QString> geraete;
    QString nicht_formatierbar;
};

class FalscherKlang : public formular::Klangdienst {
public:
    void abspielen(const QString& wav_datei) override { gespielt << wav_datei; }
    void stop_alle() override { ++stopps; }
    QStringList gespielt;
    int stopps = 0;
};

// Every character is zeichen_twips wide (bold ones fett_twips), so wrap tests
// can count in characters.
class FesteZeichenbreite : public formular::Textmass {
public:
    int breite(const QString& text, const formular::Schrift& s) const override {
        return int(text.size()) * (s.fett ? fett_twips : zeichen_twips);
    }
    int zeichen_twips = 100;
    int fett_twips = 100;
};

// Records what was to be opened or started; oeffnen_gelingt = false: the system refuses.
class FalscherOeffner : public formular::Oeffnerdienst {
public:
    bool oeffnen(const QString& ziel) override {
        geoeffnet << ziel;
        return oeffnen_gelingt;
    }
    bool starten(const QString& programm, const QStringList& argumente, const QString& ordner) override {
        gestartet.push_back({programm, argumente, ordner});
        return true;
    }
    struct Start {
        QString programm;
        QStringList argumente;
        QString ordner;
    };
    QStringList geoeffnet;
    std::vector<Start> gestartet;
    bool oeffnen_gelingt = true;
};

// Records every request and answers it with antwort; nothing goes on the network.
class FalscherHttp : public formular::Httpdienst {
public:
    struct Anfrage {
        QString adresse;
        std::vector<std::pair<QByteArray, QByteArray>> kopf;
        QByteArray rumpf;
        int zeitlimit_ms = 0;
        Grenzen grenzen;
    };
    Antwort post(const QString& adresse, const std::vector<std::pair<QByteArray, QByteArray>>& kopf,
                 const QByteArray& rumpf, const Grenzen& grenzen) override {
        anfragen.push_back({adresse, kopf, rumpf, grenzen.ohne_fortschritt_ms, grenzen});
        if (bei_anfrage) bei_anfrage();
        return antwort;
    }
    std::vector<Anfrage> anfragen;
    Antwort antwort{true, {}};
    // Runs while the request is "on the wire": a test can look at the window then.
    std::function<void()> bei_anfrage;
};

// Records the printouts; abbrechen = true: the user cancels the print dialog.
class FalscherDrucker : public formular::Druckdienst {
public:
    bool drucken(const QString& dokumentname, const std::vector<formular::Druckposten>& posten) override {
        ++dialoge;
        if (abbrechen) return false;
        gedruckt.push_back({dokumentname, posten});
        return true;
    }
    struct Druck {
        QString name;
        std::vector<formular::Druckposten> posten;
    };
    int dialoge = 0;
    bool abbrechen = false;
    std::vector<Druck> gedruckt;
};

// Installs the fakes above into formular::dienste() and puts the previous
// services back on destruction. programmordner, screen size and the other plain
// values may be changed freely through formular::dienste(); they come back too.
class DiensteFuerTest {
public:
    DiensteFuerTest() : warter(uhr), vorher_(formular::dienste()) {
        auto& d = formular::dienste();
        d.dialog = &dialog;
        d.uhr = &uhr;
        d.warter = &warter;
        d.textmass = &textmass;
        d.laufwerke = &laufwerke;
        d.klang = &klang;
        d.oeffner = &oeffner;
        d.http = &http;
        d.drucker = &drucker;
    }
    ~DiensteFuerTest() { formular::dienste() = vorher_; }
    DiensteFuerTest(const DiensteFuerTest&) = delete;
    DiensteFuerTest& operator=(const DiensteFuerTest&) = delete;

    FalscheUhr uhr;
    FalscherWarter warter;
    SkriptDialog dialog;
    FesteZeichenbreite textmass;
    FalscheLaufwerke laufwerke;
    FalscherKlang klang;
    FalscherOeffner oeffner;
    FalscherHttp http;
    FalscherDrucker drucker;

private:
    formular::Dienste vorher_;
};

}  // namespace testhilfen
