// The sound simulation's engine: every 10 ms it moves each channel's throttle one step
// toward its slider and picks the drive sound from the drive-sound table of the image.

#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "projekt/regional.h"
#include "sound/fahrsoundtabelle.h"
#include "sound/soundsimulation.h"

#include <algorithm>
#include <cstdlib>

namespace sound {

namespace {

// Slots outside 1..simulation_slots count as having no file, so callers can probe slot+30 or
// slot±1 without checking the range themselves.
bool hat_datei(const Soundsimulation& f, int slot) {
    return slot >= 1 && slot <= simulation_slots && !f.h.soundtabelle[slot].filename.isEmpty();
}

// A slot out of range gives rate 0, which frequenz_aus_tonhoehe turns into frequency 0, so no
// frequency is set for it.
int abtastrate(const Soundsimulation& f, int slot) {
    return slot >= 1 && slot <= simulation_slots ? f.h.soundtabelle[slot].abtastrate : 0;
}

// A pending wait of the channel (its sound plays to its end before the channel goes on).
bool kanal_wartet(const Soundsimulation& f, int kanal) {
    return std::any_of(f.wartende.begin(), f.wartende.end(), [kanal](const auto& w) { return w.kanal == kanal; });
}

// Moves a throttle one step toward its slider; true when it rose.
bool naeher(int& gas, int ziel) {
    // Moves by exactly one: gas 10 toward 12 becomes 11 and returns true; gas 12 toward 10 becomes
    // 11 and returns false; equal values return false.
    if (ziel < gas) --gas;
    if (gas < ziel) {
        ++gas;
        return true;
    }
    return false;
}

void kanal_1(Soundsimulation& f) {
    const auto& a = f.h.konfigurationsabbild;
    // a[44] serves as the throttle's neutral position: the shown speed is gas minus it, and at or
    // above it counts as forward.
    const int N = a[44];
    if (!f.fahrsound_an || f.aktueller_slot == 1 || f.aktueller_slot == 2) {
        f.lab_speed.set_caption(QStringLiteral("0"));
        f.sli_speed.set_wert(N);
        f.gas = N;
        return;
    }
    // Only a rise this tick counts as steigend; a fall or standing still both give false.
    const bool steigend = naeher(f.gas, f.sli_speed.wert());
    const int angezeigt = f.gas - N;
    f.lab_speed.set_caption(QString::number(angezeigt));
    const bool vorwaerts = f.gas >= N;
    // Forward, slot 5 is stopped on every tick; below neutral it is started only on a slot change.
    if (vorwaerts) sound_stoppen(f, 5);

    // The table is consulted only when the throttle or the acceleration state changed since the
    // last tick.
    if (f.beschleunigung != f.beschleunigung_vorher || f.gas != f.gas_vorher) {
        f.beschleunigung_vorher = f.beschleunigung;
        const int richtung = steigend ? 1 : -1;
        // The image holds the slot for each throttle value at fahrsound_slots + gas and its pitch
        // at fahrsound_tonhoehen + gas.
        int slot = a[size_t(fahrsound_slots + f.gas)];
        if (!hat_datei(f, slot) && slot > 34) {
            // A gear-change or drive-off position without a sound is stepped over;
            // the throttle stays within the table.
            f.gas = std::clamp(f.gas + richtung, 0, 255);
            f.sli_speed.set_wert(f.sli_speed.wert() + richtung);
        }
        // Looked up again because the step-over above may have moved gas.
        slot = a[size_t(fahrsound_slots + f.gas)];
        const int tonhoehe = a[size_t(fahrsound_tonhoehen + f.gas)];
        // Below neutral, slots 20..49 switch to the variant 30 above when it has a file, e.g. 22
        // to 52.
        if (slot > 19 && slot < 50 && angezeigt < 0 && hat_datei(f, slot + 30)) slot += 30;
        // In 20..34 and 50..64 the acceleration state picks a neighbour that has a file: state 1
        // gives the next slot and state 2 the one before, e.g. 22 becomes 23 or 21.
        if ((slot >= 20 && slot <= 34) || (slot >= 50 && slot <= 64)) {
            if (f.beschleunigung == 1 && hat_datei(f, slot + 1))
                ++slot;
            else if (f.beschleunigung == 2 && hat_datei(f, slot - 1))
                --slot;
        }
        // A pitch of 0 gives no frequency: the voice keeps its last.
        const int frequenz = frequenz_aus_tonhoehe(abtastrate(f, slot), tonhoehe);
        if (frequenz > 0) {
            f.lab_freq.set_caption(QString::number(frequenz));
            if (hat_datei(f, slot)) f.klang.frequenz_setzen(slot, frequenz);
        }
        if (slot != f.aktueller_slot) {
            if (vorwaerts || slot == 3)
                sound_stoppen(f, 5);
            else
                zusatzsound_abspielen(f, 5, true);
            fahrsound_stoppen(f, f.aktueller_slot, 1);
            // Slots 35..44 start with a closing action that moves the slider one more step in
            // richtung, so the throttle keeps travelling past those positions.
            if (slot < 35 || slot > 44) {
                fahrsound_abspielen(f, slot, true);
            } else {
                // Toward neutral the return variant one above plays.
                if (vorwaerts != steigend) ++slot;
                fahrsound_abspielen(f, slot, false, true, [&f, richtung] {
                    f.sli_speed.set_wert(f.sli_speed.wert() + richtung);
                });
            }
        }
    }

    // Every 20 ticks the distance from neutral is compared with the last sample. From 30 to 20
    // gives aenderung -10: with cv204 8 slot 6 plays, and with cv12 5 and cv13 5 the state becomes
    // 2.
    if (++f.takt >= 20) {
        f.takt = 0;
        const int abstand = std::abs(f.gas - N);
        const int aenderung = abstand - f.abstand_vorher;
        if (aenderung < -f.cv204) zusatzsound_abspielen(f, 6, false);
        f.beschleunigung = 0;
        if (aenderung > f.cv13)
            f.beschleunigung = 1;
        else if (aenderung < -f.cv12)
            f.beschleunigung = 2;
        f.abstand_vorher = abstand;
    }
    f.gas_vorher = f.gas;
}

void kanal_2(Soundsimulation& f) {
    // Channel 2 has its own neutral nullpunkt_2 and resets to it while off or while slot 10 is
    // current.
    if (!f.fahrsound_2_an || f.aktueller_slot_2 == 10) {
        f.lab_speed_2.set_caption(QStringLiteral("0"));
        f.sli_speed_2.set_wert(f.nullpunkt_2);
        f.gas_2 = f.nullpunkt_2;
        return;
    }
    naeher(f.gas_2, f.sli_speed_2.wert());
    const int wert = f.gas_2 - f.nullpunkt_2;
    f.lab_speed_2.set_caption(QString::number(wert));
    // While the drive-off or stop sound plays out, the channel starts nothing new.
    if (kanal_wartet(f, 2)) return;
    const Dezimalwert& band = f.cv97;
    // Rounds |wert| - cv97 in the band's own denominator, so cv97 is a dead band: with cv97 2.5
    // (25/10) and wert -7, (70-25)/10 = 4.5 rounds to 4.
    const std::int64_t ausschlag =
        std::max<std::int64_t>(0, gerade_runden(std::abs(wert) * band.nenner - band.zaehler, band.nenner));
    int schleife = 11;
    if (ausschlag > 0) {
        // If the drive-off sound left a wait, the channel returns now and the closing action sets
        // fahrt_2_aktiv later; otherwise it is set at once.
        if (!f.fahrt_2_aktiv) {
            fahrsound_stoppen(f, f.aktueller_slot_2, 2);
            fahrsound_2_abspielen(f, 12, false, true, [&f] { f.fahrt_2_aktiv = true; });
            if (kanal_wartet(f, 2)) return;
            f.fahrt_2_aktiv = true;
        }
        f.stand_2_aktiv = false;
        const Dezimalwert& v = f.cv98;
        // Equals rate13 × (1 + (cv98 - 100)(ausschlag - 1)/12700): with rate 22050, cv98 150 and
        // ausschlag 128 this gives 1.5 × 22050 = 33075, and ausschlag 1 leaves the rate unchanged.
        const std::int64_t nenner = 12700 * v.nenner;
        const std::int64_t zaehler =
            std::int64_t(abtastrate(f, 13)) * (nenner + (v.zaehler - 100 * v.nenner) * (ausschlag - 1));
        const std::int64_t frequenz = gerade_runden(zaehler, nenner);
        f.lab_freq_2.set_caption(QString::number(frequenz));
        if (frequenz > 0 && hat_datei(f, 13)) f.klang.frequenz_setzen(13, int(frequenz));
        schleife = 13;
    } else {
        if (!f.stand_2_aktiv) {
            fahrsound_stoppen(f, f.aktueller_slot_2, 2);
            fahrsound_2_abspielen(f, 14, false, true, [&f] { f.stand_2_aktiv = true; });
            if (kanal_wartet(f, 2)) return;
            f.stand_2_aktiv = true;
        }
        f.fahrt_2_aktiv = false;
    }
    // Slot 13 loops while driving and slot 11 while standing; it is requested again on every tick.
    fahrsound_2_abspielen(f, schleife, true);
}

}  // namespace

// Reads an optional sign, then digits with at most one "," or "." as zaehler/nenner, stopping at
// the first other character. "-2,50" gives -250/100 and "12.3.4" gives 123/10. Digits stop being
// read once nenner reaches 10^9.
Dezimalwert dezimal_lesen(const QString& text) {
    Dezimalwert d;
    const QString t = text.trimmed();
    int i = 0;
    bool negativ = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativ = t[i++] == '-';
    bool nachkomma = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == ',' || c == '.') && !nachkomma) {
            nachkomma = true;
        } else if (c.isDigit() && d.nenner < 1000000000) {
            d.zaehler = d.zaehler * 10 + c.digitValue();
            if (nachkomma) d.nenner *= 10;
        } else {
            break;
        }
    }
    if (negativ) d.zaehler = -d.zaehler;
    return d;
}

// Rounds half to even after shifting a negative remainder up. 5/2 gives 2, 7/2 gives 4, and -5/2
// first becomes q -3, r 1, a tie with odd q, so -2.
std::int64_t gerade_runden(std::int64_t zaehler, std::int64_t nenner) {
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    std::int64_t q = zaehler / nenner, r = zaehler % nenner;
    if (r < 0) {
        --q;
        r += nenner;
    }
    if (2 * r > nenner || (2 * r == nenner && (q & 1))) ++q;
    return q;
}

int nullpunkt_2_aus(const QString& cv96) {
    const Dezimalwert d = dezimal_lesen(cv96);
    // Equals round((x - 1) × 255 + 1) for the value x: "1.5" gives 128.5, which rounds to 128, "1"
    // gives 1 and "0" gives -254, clamped to 0.
    const std::int64_t n = gerade_runden((d.zaehler - d.nenner) * 255 + d.nenner, d.nenner);
    // 2.00 would give 256, one beyond the slider.
    return int(std::clamp<std::int64_t>(n, 0, 255));
}

int frequenz_aus_tonhoehe(int abtastrate, int tonhoehe) {
    if (tonhoehe <= 0) return 0;
    // Rate × 136 / pitch, rounded half to even: rate 22050 at pitch 136 gives 22050, and at pitch
    // 100 it gives 29988.
    return int(gerade_runden(std::int64_t(abtastrate) * 136, tonhoehe));
}

void wartende_pruefen(Soundsimulation& f) {
    // A step may leave new waits or end the window; those wait for the next tick.
    std::vector<Soundsimulation::Warten> fertig;
    // Finished waits are moved out before any action runs, so an action that adds waits never
    // disturbs this loop.
    for (auto it = f.wartende.begin(); it != f.wartende.end();) {
        if (!f.klang.spielt(it->slot)) {
            fertig.push_back(std::move(*it));
            it = f.wartende.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& w : fertig) {
        // Once an action closes the window, the remaining finished actions are dropped.
        if (f.geschlossen) return;
        w.danach();
    }
}

void simulation_tick(Soundsimulation& f) {
    if (f.geschlossen) return;
    if (f.eigener_mischer) {
        // Silent: the window's own mixer runs on the ticks' time.
        static thread_local std::int16_t still[2 * misch_rate / 100];
        f.eigener_mischer->mischen(still, misch_rate / 100);
    }
    wartende_pruefen(f);
    // An action run by wartende_pruefen may have closed the window.
    if (f.geschlossen) return;
    kanal_1(f);
    kanal_2(f);
}

void sli_speed_scroll(Soundsimulation& f) {
    const auto& a = f.h.konfigurationsabbild;
    const int v = f.sli_speed.wert();
    if (v >= a[45] && v <= a[46] && (f.aktueller_slot == 35 || f.aktueller_slot == 65)) {
        fahrsound_stoppen(f, f.aktueller_slot, 1);
        fahrsound_abspielen(f, 36, false, true);
    }
    // With cv95 1, slider 2 follows slider 1 as long as channel 2 is on.
    if (f.fahrsound_2_an && f.cv95 == 1) f.sli_speed_2.set_wert(v);
}

void sli_speed_2_scroll(Soundsimulation& f) {
    const Dezimalwert& band = f.cv97;
    // Distance from nullpunkt_2 scaled by the band's denominator, so it compares directly with
    // cv97: with cv97 2.5 a distance of 2 gives 20 ≤ 25, inside the band.
    const std::int64_t abstand = std::abs(f.sli_speed_2.wert() - f.nullpunkt_2) * band.nenner;
    if (abstand <= band.zaehler && f.aktueller_slot_2 == 12) {
        fahrsound_stoppen(f, f.aktueller_slot_2, 2);
        fahrsound_2_abspielen(f, 14, false, true);
    }
}

}  // namespace sound
