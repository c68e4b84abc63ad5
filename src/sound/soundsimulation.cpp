/*
 * Simulates the project's sounds in a modal window. soundsimulation_oeffnen builds the window, and
 * soundsimulation_laden loads a buffer for each slot file into the mixer and reads the CVs the
 * simulation uses. The dialog then runs, and soundsimulation_schliessen stops everything. Two
 * drive-sound channels track their playing slot in aktueller_slot and aktueller_slot_2, while 30
 * buttons, partly also reached by F1..F10 and the digit keys, play additional sounds from slot 100
 * on. A sound that must be followed by another leaves a continuation in wartende, and
 * h.fehler_status holds the number of the current step for the load error box.
 */
#include "sound/soundsimulation.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "projekt/regional.h"
#include "sound/fahrsoundtabelle.h"

#include <QFileInfo>

namespace sound {

namespace {

using formular::Rechteck;

const QString zeilenumbruch = QStringLiteral("\r\n");

// Thrown by a load step: the number and text the load error box shows.
struct Ladefehler {
    int nummer;
    QString text;
};

// Slot numbers outside 1..simulation_slots count as having no file, so callers may pass 0 or a
// slot out of range.
bool hat_datei(const Soundsimulation& f, int slot) {
    return slot >= 1 && slot <= simulation_slots && !f.h.soundtabelle[slot].filename.isEmpty();
}

QString dateiname(const Soundsimulation& f, int slot) {
    // Backslashes become slashes so that QFileInfo finds the file name of a Windows-style path on
    // every platform.
    return QFileInfo(QString(f.h.soundtabelle[slot].filename).replace('\\', '/')).fileName();
}

// A pending wait, or at once when the slot has no buffer: it plays as no length.
void warten_auf(Soundsimulation& f, int slot, int kanal, std::function<void()> danach) {
    if (!f.puffer[size_t(slot)]) {
        danach();
        return;
    }
    // The continuation stays in wartende until it is run or schliessen clears the list. It
    // captures the window by reference.
    f.wartende.push_back({slot, kanal, std::move(danach)});
}

void spielen(Soundsimulation& f, int slot, bool schleife) {
    // A slot skipped at load, because its file was too large, has no buffer and plays nothing.
    if (f.puffer[size_t(slot)]) f.klang.abspielen(slot, schleife);
}

// Channel 1 uses aktueller_slot and lab_sound_fs; any other channel number uses the second pair.
void kanal_abspielen(Soundsimulation& f, int kanal, int slot, bool schleife, bool warten,
                     std::function<void()> danach) {
    if (!hat_datei(f, slot)) return;
    // fehler_status records the step now running: 5 is a drive sound.
    f.h.fehler_status = 5;
    int& aktuell = kanal == 1 ? f.aktueller_slot : f.aktueller_slot_2;
    formular::Bezeichnung& label = kanal == 1 ? f.lab_sound_fs : f.lab_sound_fs_2;
    aktuell = slot;
    label.set_caption(dateiname(f, slot));
    spielen(f, slot, schleife);
    // A looping sound, or one played without waiting, runs no continuation, and danach is dropped.
    if (schleife || !warten) return;
    warten_auf(f, slot, kanal, [&f, kanal, slot, danach = std::move(danach)] {
        int& a = kanal == 1 ? f.aktueller_slot : f.aktueller_slot_2;
        // Another sound may have taken the channel meanwhile; it keeps it.
        if (a == slot) {
            a = 0;
            (kanal == 1 ? f.lab_sound_fs : f.lab_sound_fs_2).set_caption(QString());
        }
        if (danach) danach();
    });
}

formular::Rechteck tw(int x, int y, int b, int hoehe) { return {x, y, b, hoehe}; }

void neutralmarke(formular::Bezeichnung& linie, const formular::Schieberegler& regler, double x) {
    const auto& r = regler.geometrie();
    // The zero mark is 30 wide and centred on x rounded to a whole unit. It reaches 60 above and
    // below the slider, so x = 2295.6 gives a left edge of 2281.
    linie.set_geometrie({int(x + 0.5) - 15, r.oben - 60, 30, r.hoehe + 120});
}

void ladefehler_melden(Soundsimulation& f, const Ladefehler& e, const QString& pfad) {
    auto& h = f.h;
    formular::mauszeiger(formular::Mauszeiger::Normal);
    QString text = h.text(439) + zeilenumbruch + zeilenumbruch + QStringLiteral("State: ") +
                   QString::number(h.fehler_status) + zeilenumbruch + QStringLiteral("Error: ") +
                   QString::number(e.nummer) + zeilenumbruch + e.text;
    // Only a failure in step 2, reading the files, adds the path of the failing file and two more
    // texts.
    if (h.fehler_status == 2)
        text += zeilenumbruch + zeilenumbruch + QStringLiteral("File: ") + pfad + zeilenumbruch +
                zeilenumbruch + h.text(544) + zeilenumbruch + h.text(545);
    formular::meldung(text, h.text(365), formular::Symbol::Keins);
}

}  // namespace

// klang binds to the given sound service or to the window's own Mischer, so eigener_mischer must
// be initialised before klang. The Mischer is created only when k is null.
Soundsimulation::Soundsimulation(hauptfenster::Hauptfenster& fenster, Simulationsklang* k)
    : Formular(QStringLiteral("frm_soundsimulation")),
      h(fenster),
      eigener_mischer(k ? nullptr : std::make_unique<Mischer>()),
      klang(k ? *k : *eigener_mischer),
      fra_fahrsound(anlegen<formular::Rahmen>("fra_fahrsound", -1, nullptr, tw(120, 120, 5055, 2415))),
      fra_fahrsound_2(anlegen<formular::Rahmen>("fra_fahrsound_2", -1, nullptr, tw(120, 2640, 5055, 2415))),
      fra_zusatzsound(anlegen<formular::Rahmen>("fra_zusatzsound", -1, nullptr, tw(120, 5160, 5055, 1815))),
      sli_speed(anlegen<formular::Schieberegler>("sli_speed", -1, &fra_fahrsound, tw(240, 720, 4575, 435))),
      sli_speed_2(anlegen<formular::Schieberegler>("sli_speed_2", -1, &fra_fahrsound_2, tw(240, 720, 4575, 435))),
      cmd_fahrsound(anlegen<formular::Schaltflaeche>("cmd_fahrsound", -1, &fra_fahrsound, tw(1560, 240, 1935, 375))),
      cmd_fahrsound_2(
          anlegen<formular::Schaltflaeche>("cmd_fahrsound_2", -1, &fra_fahrsound_2, tw(1560, 240, 1935, 375))),
      line_null(anlegen<formular::Bezeichnung>("line_null", -1, &fra_fahrsound)),
      line_null_2(anlegen<formular::Bezeichnung>("line_null_2", -1, &fra_fahrsound_2)),
      lab_sound_sim(*this, QStringLiteral("lab_sound_sim")),
      lab_speed(anlegen<formular::Bezeichnung>("lab_speed", -1, &fra_fahrsound, tw(1680, 1560, 1215, 255))),
      lab_sound_fs(anlegen<formular::Bezeichnung>("lab_sound_fs", -1, &fra_fahrsound, tw(1680, 1920, 3255, 255))),
      lab_freq(anlegen<formular::Bezeichnung>("lab_freq", -1, &fra_fahrsound, tw(3480, 1560, 1335, 255))),
      lab_speed_2(anlegen<formular::Bezeichnung>("lab_speed_2", -1, &fra_fahrsound_2, tw(1680, 1560, 1215, 255))),
      lab_sound_fs_2(
          anlegen<formular::Bezeichnung>("lab_sound_fs_2", -1, &fra_fahrsound_2, tw(1680, 1920, 3255, 255))),
      lab_freq_2(anlegen<formular::Bezeichnung>("lab_freq_2", -1, &fra_fahrsound_2, tw(3480, 1560, 1335, 255))),
      cmd_zusatzsound(*this, QStringLiteral("cmd_zusatzsound")),
      lab_sound(anlegen<formular::Bezeichnung>("lab_sound", -1, &fra_zusatzsound, tw(1680, 1380, 3255, 255))),
      cmd_exit(anlegen<formular::Schaltflaeche>("cmd_exit", -1, nullptr, tw(1800, 7200, 1695, 375))),
      Timer1(anlegen<formular::Zeitgeber>("Timer1")) {
    fester_rahmen = true;
    maximieren_erlaubt = false;
    key_preview = true;
    // 5295 twips wide outside; the client area is made tall enough for cmd_exit, which the
    // layout puts at 7200.
    set_geometrie({0, 0, 5295 - 90, 7695});

    // Both speed sliders run 0..255 with a small step of 1 and a large step of 16, the same scale
    // the zero marks are placed on.
    for (auto* r : {&sli_speed, &sli_speed_2}) {
        r->set_bereich(0, 255);
        r->set_schritte(1, 16);
    }
    for (auto* l : {&line_null, &line_null_2}) l->set_hintergrund(formular::rgb(0, 192, 0));
    lab_freq.set_visible(false);
    lab_freq_2.set_visible(false);
    // The texts of each drive-sound frame: sound, speed, reverse, forward.
    struct Platz {
        int index;
        formular::Rahmen* rahmen;
        Rechteck geo;
        int ausrichtung;
    };
    // Indexes 0 and 7 are the sound labels, 1 and 8 the speed labels, 2 and 6 reverse on the left,
    // and 3 and 5 forward on the right with alignment 1. Index 4 belongs to the additional-sound
    // frame. soundsimulation_laden sets their texts by these indexes.
    const Platz plaetze[] = {
        {0, &fra_fahrsound, tw(240, 1920, 1335, 255), 0},    {1, &fra_fahrsound, tw(240, 1560, 1335, 255), 0},
        {2, &fra_fahrsound, tw(240, 1200, 1695, 255), 0},    {3, &fra_fahrsound, tw(3120, 1200, 1695, 255), 1},
        {4, &fra_zusatzsound, tw(240, 1380, 1335, 255), 0},  {5, &fra_fahrsound_2, tw(3120, 1200, 1695, 255), 1},
        {6, &fra_fahrsound_2, tw(240, 1200, 1695, 255), 0},  {7, &fra_fahrsound_2, tw(240, 1920, 1335, 255), 0},
        {8, &fra_fahrsound_2, tw(240, 1560, 1335, 255), 0},
    };
    for (const Platz& p : plaetze) lab_sound_sim.anlegen(p.index, p.rahmen, p.geo).set_ausrichtung(p.ausrichtung);
    for (int i = 0; i < 30; ++i) {
        // Ten buttons per row in three rows: button 13 sits at x 1560, y 600 and is captioned 14.
        auto& b = cmd_zusatzsound.anlegen(i, &fra_zusatzsound, tw(120 + 480 * (i % 10), 240 + 360 * (i / 10), 495, 255));
        b.set_caption(QString::number(i + 1));
        // Only the left mouse button plays; other buttons do nothing.
        b.bei_maus_runter = [this, i](const formular::Mausereignis& m) {
            if (m.knopf == 1) zusatzsound_runter(*this, i);
        };
        b.bei_maus_hoch = [this, i](const formular::Mausereignis& m) {
            if (m.knopf == 1) zusatzsound_hoch(*this, i);
        };
    }
    // Timer1 stays off until soundsimulation_laden succeeds.
    Timer1.set_intervall(10);

    cmd_fahrsound.bei_klick = [this] { cmd_fahrsound_klick(*this); };
    cmd_fahrsound_2.bei_klick = [this] { cmd_fahrsound_2_klick(*this); };
    sli_speed.bei_scroll = [this] { sli_speed_scroll(*this); };
    sli_speed_2.bei_scroll = [this] { sli_speed_2_scroll(*this); };
    // Closing first stops all sounds and then hides the window.
    cmd_exit.bei_klick = [this] {
        soundsimulation_schliessen(*this);
        set_sichtbar(false);
    };
    Timer1.bei_tick = [this] { simulation_tick(*this); };
    bei_taste_runter = [this](int& code, int) {
        const int i = taste_zu_knopf(code);
        // Buttons 0 and 1 ignore further key downs while they are still held; the other buttons
        // are guarded by gedrueckt in zusatzsound_runter. A key press is passed on as a left mouse
        // down.
        if (i < 0 || (i <= 1 && gehalten[size_t(i)])) return;
        cmd_zusatzsound[i].benutzer_maus_runter({1, 0, 0, 0});
    };
    bei_taste_hoch = [this](int& code, int) {
        const int i = taste_zu_knopf(code);
        if (i >= 0) cmd_zusatzsound[i].benutzer_maus_hoch({1, 0, 0, 0});
    };
    // Unloading the window also stops everything.
    bei_entladen = [this](bool&) { soundsimulation_schliessen(*this); };
    standardknopf = &cmd_exit;
    abbruchknopf = &cmd_exit;
    // The dialogs' outline along the client area's edges: this window's client area is
    // taller than the outer size less the title bar, so the outer size would put the
    // bottom line outside it.
    bei_zeichnen = [this] { umriss(formular::rgb(64, 64, 64)); };
}

// Closing runs only once, so the destructor after an earlier close does nothing more.
Soundsimulation::~Soundsimulation() { soundsimulation_schliessen(*this); }

// F1..F10 give buttons 0..9, "1".."9" give 10..18 and "0" gives 19, so buttons 20..29 have no key.
int taste_zu_knopf(int code) {
    if (code == '0') return 19;
    if (code >= '1' && code <= '9') return 10 + code - '1';
    if (code >= formular::taste::f1 && code <= formular::taste::f1 + 9) return code - formular::taste::f1;
    return -1;
}

// fehler_status marks the step: 1 is the captions, 2 reading the files, 3 the drive-sound table
// and 4 the CVs.
bool soundsimulation_laden(Soundsimulation& f) {
    auto& h = f.h;
    QString pfad;
    try {
        // Both drive sounds start off on each load.
        f.fahrsound_an = false;
        f.fahrsound_2_an = false;
        h.fehler_status = 1;

        f.set_caption(h.text(365));
        f.fra_fahrsound.set_caption(h.text(19));
        f.fra_fahrsound_2.set_caption(h.text(19) + QStringLiteral(" 2"));
        f.fra_zusatzsound.set_caption(h.text(20));
        for (int i : {0, 4, 7}) f.lab_sound_sim[i].set_caption(h.text(361));
        for (int i : {1, 8}) f.lab_sound_sim[i].set_caption(h.text(228));
        for (int i : {2, 6}) f.lab_sound_sim[i].set_caption(h.text(148));
        for (int i : {3, 5}) f.lab_sound_sim[i].set_caption(h.text(147));
        f.cmd_fahrsound.set_caption(h.text(362));
        f.cmd_fahrsound_2.set_caption(h.text(572));
        f.cmd_exit.set_caption(h.text(45));
        for (auto* l : {&f.lab_sound, &f.lab_sound_fs, &f.lab_sound_fs_2}) l->set_caption(QString());

        h.fehler_status = 2;
        {
            formular::Sanduhr sanduhr;
            Puffersatz satz;
            // A missing file aborts the whole load with error 53. A file over
            // groesste_simulationsdatei is skipped and gets no buffer. A file that fails to load
            // aborts with error 75 and the loader's reason.
            for (int s = 1; s <= simulation_slots; ++s) {
                if (!hat_datei(f, s)) continue;
                pfad = h.soundtabelle[s].filename;
                const QFileInfo info(QString(pfad).replace('\\', '/'));
                if (!info.exists()) throw Ladefehler{53, QStringLiteral("File not found")};
                if (info.size() > groesste_simulationsdatei) continue;
                auto p = std::make_shared<Klangpuffer>();
                QString warum;
                if (!klangpuffer_laden(info.filePath(), *p, warum)) throw Ladefehler{75, warum};
                satz[size_t(s)] = std::move(p);
            }
            // Buffers are collected in a local set and handed over only after every file has
            // loaded, so a failure leaves the earlier buffers in place. The window keeps its own
            // copy of the set to know which slots have a buffer.
            f.puffer = satz;
            f.klang.puffer_setzen(std::move(satz));
        }

        h.fehler_status = 3;
        try {
            fahrsoundtabelle(h);
        } catch (const Abbildfehler& e) {
            throw Ladefehler{Abbildfehler::nummer, abbildfehler_text(h, e)};
        }

        h.fehler_status = 4;
        const auto& a = h.konfigurationsabbild;
        const auto& r1 = f.sli_speed.geometrie();
        // The mark sits over the slider at the value of a[44]. With a width of 4575 the usable
        // span is 4155, so a[44] = 128 puts the mark 210 + 2085.6 = 2295.6 right of the slider's
        // left edge.
        neutralmarke(f.line_null, f.sli_speed, r1.links + 210 + a[44] * (r1.breite - 420) / 255.0);
        f.nullpunkt_2 = nullpunkt_2_aus(projekt::cv_lesen(h, 96));
        // CV values are read as their leading number; CVs 97 and 98 go through dezimal_lesen
        // instead.
        const auto zahl = [&h](int cv) { return int(projekt::fuehrende_zahl(projekt::cv_lesen(h, cv))); };
        f.cv12 = zahl(12);
        f.cv13 = zahl(13);
        f.cv204 = zahl(204);
        f.cv95 = zahl(95);
        f.cv97 = dezimal_lesen(projekt::cv_lesen(h, 97));
        f.cv98 = dezimal_lesen(projekt::cv_lesen(h, 98));
        const auto& r2 = f.sli_speed_2.geometrie();
        neutralmarke(f.line_null_2, f.sli_speed_2, r2.links + 210 + f.nullpunkt_2 * (r2.breite - 420) / 255.0 + 20);

        // The timer starts last, after every buffer and CV is in place.
        f.stand_2_aktiv = true;
        f.Timer1.set_enabled(true);
        formular::mauszeiger(formular::Mauszeiger::Normal);
        return true;
    } catch (const Ladefehler& e) {
        ladefehler_melden(f, e, pfad);
        soundsimulation_schliessen(f);
        return false;
    }
}

void soundsimulation_schliessen(Soundsimulation& f) {
    // geschlossen makes this run once: cmd_exit, unloading and the destructor may all call it.
    if (f.geschlossen) return;
    f.geschlossen = true;
    f.Timer1.set_enabled(false);
    // Every wait ends; nothing of the window runs after this.
    f.wartende.clear();
    // Each slot with a buffer is stopped and rewound before the mixer's set is emptied.
    for (int s = 1; s <= simulation_slots; ++s)
        if (f.puffer[size_t(s)]) sound_stoppen(f, s);
    f.klang.puffer_setzen({});
    f.puffer = {};
}

void soundsimulation_oeffnen(hauptfenster::Hauptfenster& h) {
    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    // The simulation service, when there is one, takes the place of the window's own mixer.
    Soundsimulation f(h, formular::dienste().simulation);
    f.zentrieren(h.geometrie());
    // A failed load has already shown its box and closed, so the window is not shown.
    if (!soundsimulation_laden(f)) return;
    if (auto* d = formular::dienste().dialog) d->modal_zeigen(f);
    // Closing is repeated after the dialog ends; it does nothing if cmd_exit already closed.
    soundsimulation_schliessen(f);
    formular::mauszeiger(formular::Mauszeiger::Normal);
}

void fahrsound_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten,
                         std::function<void()> danach) {
    kanal_abspielen(f, 1, slot, schleife, warten, std::move(danach));
}

void fahrsound_2_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten,
                           std::function<void()> danach) {
    kanal_abspielen(f, 2, slot, schleife, warten, std::move(danach));
}

void zusatzsound_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten, bool melden,
                           std::function<void()> danach) {
    // Additional sounds wait on channel 0 in wartende and share lab_sound.
    if (!hat_datei(f, slot)) return;
    auto& h = f.h;
    h.fehler_status = 7;
    const QString& pfad = h.soundtabelle[slot].filename;
    // The size is checked here because an oversized file has no buffer; melden decides whether the
    // user sees the box.
    if (QFileInfo(QString(pfad).replace('\\', '/')).size() > groesste_simulationsdatei) {
        if (melden) formular::meldung(h.text(259) + zeilenumbruch + pfad, h.text(365), formular::Symbol::Fehler);
        return;
    }
    // Slots up to 9 play without a caption, and sound_stoppen clears the caption under the same
    // rule.
    if (slot > 9) f.lab_sound.set_caption(dateiname(f, slot));
    spielen(f, slot, schleife);
    if (schleife || !warten) return;
    warten_auf(f, slot, 0, [&f, danach = std::move(danach)] {
        f.lab_sound.set_caption(QString());
        if (danach) danach();
    });
}

void fahrsound_stoppen(Soundsimulation& f, int slot, int kanal) {
    // Slot 0 means the channel is idle.
    if (slot <= 0 || !hat_datei(f, slot)) return;
    f.h.fehler_status = 6;
    // Stopping also rewinds, so the next play of the slot starts from its beginning.
    if (f.puffer[size_t(slot)]) {
        f.klang.stoppen(slot);
        f.klang.zurueckspulen(slot);
    }
    (kanal == 1 ? f.aktueller_slot : f.aktueller_slot_2) = 0;
}

void sound_stoppen(Soundsimulation& f, int slot) {
    f.h.fehler_status = 8;
    if (slot >= 1 && slot <= simulation_slots && f.puffer[size_t(slot)]) {
        f.klang.stoppen(slot);
        f.klang.zurueckspulen(slot);
    }
    if (slot > 9) f.lab_sound.set_caption(QString());
}

void cmd_fahrsound_klick(Soundsimulation& f) {
    auto& h = f.h;
    // Switching off stops slot 5 and the channel's current sound, then plays slot 4 once, waited
    // on. Switching on resets gas_vorher and abstand_vorher to 0 and plays slot 2, or slot 1 when
    // slot 2 has no file.
    if (f.fahrsound_an) {
        f.fahrsound_an = false;
        f.cmd_fahrsound.set_caption(h.text(362));
        sound_stoppen(f, 5);
        fahrsound_stoppen(f, f.aktueller_slot, 1);
        fahrsound_abspielen(f, 4, false, true);
    } else {
        f.fahrsound_an = true;
        f.cmd_fahrsound.set_caption(h.text(363));
        f.gas_vorher = 0;
        f.abstand_vorher = 0;
        fahrsound_stoppen(f, f.aktueller_slot, 1);
        fahrsound_abspielen(f, hat_datei(f, 2) ? 2 : 1, false, true);
    }
}

// After stopping its current sound, the second channel plays slot 10 when switched on and slot 15
// when switched off.
void cmd_fahrsound_2_klick(Soundsimulation& f) {
    f.fahrsound_2_an = !f.fahrsound_2_an;
    f.cmd_fahrsound_2.set_caption(f.h.text(f.fahrsound_2_an ? 573 : 572));
    fahrsound_stoppen(f, f.aktueller_slot_2, 2);
    fahrsound_2_abspielen(f, f.fahrsound_2_an ? 10 : 15, false, true);
}

void zusatzsound_runter(Soundsimulation& f, int i) {
    // Buttons 0 and 1 drive the triples 100..102 and 103..105, so button 1 gives start 103 and
    // loop 104. The start plays and is waited on; the loop then starts only if the button is still
    // held and no end sound runs. Without a start file the loop starts at once.
    if (i <= 1) {
        const int start = 100 + 3 * i, schleife = start + 1;
        f.gehalten[size_t(i)] = true;
        auto weiter = [&f, i, schleife] {
            if (hat_datei(f, schleife) && f.gehalten[size_t(i)] && !f.ende_laeuft[size_t(i)])
                zusatzsound_abspielen(f, schleife, true);
        };
        if (hat_datei(f, start))
            zusatzsound_abspielen(f, start, false, true, true, weiter);
        else
            weiter();
        return;
    }
    // gedrueckt blocks a second down before the up, as key repeat would send.
    if (f.gedrueckt[size_t(i)]) return;
    f.gedrueckt[size_t(i)] = true;
    // Buttons 2..29 map to slots 106..133. Modes 2 and 3 loop; modes 0 and 1 play once without
    // waiting.
    const int slot = i + 104;
    if (!hat_datei(f, slot)) return;
    const int mode = f.h.soundtabelle[slot].mode;
    zusatzsound_abspielen(f, slot, mode >= 2, false, true);
}

void zusatzsound_hoch(Soundsimulation& f, int i) {
    f.gedrueckt[size_t(i)] = false;
    if (i <= 1) {
        // On release the loop stops and the end sound plays without the size box. gehalten stays
        // true until the end finishes, so a new key press of that button is ignored meanwhile.
        const int schleife = 101 + 3 * i, ende = schleife + 1;
        if (hat_datei(f, schleife)) sound_stoppen(f, schleife);
        auto fertig = [&f, i] {
            f.ende_laeuft[size_t(i)] = false;
            f.gehalten[size_t(i)] = false;
        };
        if (hat_datei(f, ende)) {
            f.ende_laeuft[size_t(i)] = true;
            zusatzsound_abspielen(f, ende, false, true, false, fertig);
        } else {
            fertig();
        }
        return;
    }
    const int slot = i + 104;
    if (!hat_datei(f, slot)) return;
    const int mode = f.h.soundtabelle[slot].mode;
    // Modes 1 and 3 stop on release. Mode 2 plays the slot once more without looping and waits on
    // it. Mode 0 plays on to its own end.
    if (mode == 1 || mode == 3)
        sound_stoppen(f, slot);
    else if (mode == 2)
        zusatzsound_abspielen(f, slot, false, true);
}

}  // namespace sound
