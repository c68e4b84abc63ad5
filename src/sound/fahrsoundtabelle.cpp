#include "sound/fahrsoundtabelle.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "projekt/regional.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sound {

namespace {

// Slots of the table: the standstill sound, the start-off sound, the gear-change sounds
// into gears 2..5 and the loop sounds of gears 1..5.
constexpr int slot_stand = 3;
constexpr int slot_anfahren = 35;
constexpr std::array<int, 4> slot_schalten{37, 39, 41, 43};
constexpr std::array<int, 5> slot_gang{21, 24, 27, 30, 33};
constexpr int tonhoehe_eigen = 136;

std::uint8_t byte(double wert, int stelle) { return std::uint8_t(ganzzahl(wert, 0, 255, stelle)); }

// The running speed of the gear being driven through: the start speed plus k steps of
// (end - start, rounded) / n. It is kept as that fraction rather than summed up, so a
// pitch that lands on a half rounds as the exact quotient does.
struct Rampe {
    double S = 0;           // start speed in percent
    std::int64_t d = 0;     // end - start, rounded
    std::int64_t n = 0;     // positions over which it runs
    std::int64_t k = 0;     // steps taken

    void starten(double anfang, double ende, int schritte) {
        S = anfang;
        d = std::int64_t(std::nearbyint(ende - anfang));
        n = schritte;
        k = 0;
    }
    // A gear with no position after its delay never steps; its step is not divided out.
    void weiter() {
        if (n > 0) ++k;
    }
    // 13600 / speed, halves to even; nullopt when it does not fit a byte.
    std::optional<int> tonhoehe() const {
        const std::int64_t nn = n > 0 ? n : 1;
        if (S == std::floor(S) && std::abs(S) < 1e12 && std::abs(d) < (1ll << 31)) {
            const std::int64_t nenner = std::int64_t(S) * nn + k * d;
            if (nenner <= 0) return std::nullopt;
            const std::int64_t zaehler = 13600 * nn;
            std::int64_t q = zaehler / nenner;
            const std::int64_t r2 = 2 * (zaehler % nenner);
            if (r2 > nenner || (r2 == nenner && q % 2 == 1)) ++q;
            if (q > 255) return std::nullopt;
            return int(q);
        }
        const double t = std::nearbyint(13600.0 / (S + double(k) * double(d) / double(nn)));
        if (!std::isfinite(t) || t < 0 || t > 255) return std::nullopt;
        return int(t);
    }
};

struct Tabelle {
    Konfigurationsabbild& a;
    void setzen(int p, int slot, int tonhoehe) {
        a[size_t(fahrsound_slots + p)] = std::uint8_t(slot);
        a[size_t(fahrsound_tonhoehen + p)] = std::uint8_t(tonhoehe);
    }
    // A loop position: pitch from the running speed (a pitch that does not fit leaves
    // the byte), then the speed steps on once the delay after the gear's start is over.
    void schleife(int p, int slot, Rampe& r, bool weiter) {
        a[size_t(fahrsound_slots + p)] = std::uint8_t(slot);
        if (auto t = r.tonhoehe()) a[size_t(fahrsound_tonhoehen + p)] = std::uint8_t(*t);
        if (weiter) r.weiter();
    }
};

}  // namespace

Gangwerte fahrsound_kopf(const Cvwerte& cv, Konfigurationsabbild& a, int& fehler_status) {
    fehler_status = 200;
    const double K = cv[44], D = cv[10];
    a[44] = byte(K, 44);
    a[45] = byte(std::max(K - D, 0.0), 45);
    a[46] = byte(std::min(K + D, 255.0), 46);
    for (int i = 16; i <= 23; ++i) a[size_t(i)] = byte(cv[size_t(i)], i);

    fehler_status = 201;
    auto ganz = [&](double w, int stelle) { return int(ganzzahl(w, INT32_MIN / 4, INT32_MAX / 4, stelle)); };
    Gangwerte g;
    g.K = ganz(K, 44);
    g.D = ganz(D, 10);
    g.W = ganz(cv[11], 11);
    g.L = ganz(cv[14], 14) + 1;
    g.M = ganz(cv[15], 15) + 1;
    for (int i = 0; i < 4; ++i) {
        g.T[size_t(i)] = ganz(cv[size_t(16 + i)], 16 + i);
        g.R[size_t(i)] = ganz(cv[size_t(20 + i)], 20 + i);
    }
    for (int i = 0; i < 5; ++i) {
        g.S[size_t(i)] = cv[size_t(24 + 2 * i)];
        g.E[size_t(i)] = cv[size_t(25 + 2 * i)];
        g.Sr[size_t(i)] = cv[size_t(34 + 2 * i)];
        g.Er[size_t(i)] = cv[size_t(35 + 2 * i)];
    }
    return g;
}

void fahrsound_tabelle(Gangwerte g, Konfigurationsabbild& a, int& fehler_status) {
    // Unused thresholds lie outside 0..255 and never match a position. Their bytes
    // carry what their fields are set to, so that the image of a project is the same
    // however often it was built.
    for (int i = 0; i < 4; ++i) {
        if (g.L < i + 2) {
            g.T[size_t(i)] = 256;
            a[size_t(16 + i)] = 255;
        }
        if (g.M < i + 2) {
            g.R[size_t(i)] = -1;
            a[size_t(20 + i)] = 0;
        }
    }
    Tabelle tab{a};
    Rampe r;
    const auto& [T1, T2, T3, T4] = g.T;
    const auto& [R1, R2, R3, R4] = g.R;
    const int K = g.K, W = g.W;

    fehler_status = 202;
    const int vor = K + g.D;
    for (int p = K; p <= 255; ++p) {
        if (p < 0) continue;
        if (p < vor) tab.setzen(p, slot_stand, tonhoehe_eigen);
        if (p == vor) {
            tab.setzen(p, slot_anfahren, tonhoehe_eigen);
            r.starten(g.S[0], g.E[0], T1 - vor - W - 1);
        }
        const std::array<int, 5> beginn{vor, T1, T2, T3, T4};
        for (int k = 1; k <= 4; ++k)
            if (p == beginn[size_t(k)]) {
                tab.setzen(p, slot_schalten[size_t(k - 1)], tonhoehe_eigen);
                const int n = k < 4 ? beginn[size_t(k + 1)] - beginn[size_t(k)] - W - 1 : 255 - T4 - W;
                r.starten(g.S[size_t(k)], g.E[size_t(k)], n);
            }
        for (int k = 0; k <= 4; ++k) {
            const int ende = k < 4 ? beginn[size_t(k + 1)] : 256;
            if (beginn[size_t(k)] < p && p < ende)
                tab.schleife(p, slot_gang[size_t(k)], r, p > beginn[size_t(k)] + W);
        }
    }

    fehler_status = 203;
    const int rueck = K - g.D;
    const std::array<int, 5> beginn{rueck, R1, R2, R3, R4};
    for (int p = std::min(K, 255); p >= 0; --p) {
        if (p > rueck) tab.setzen(p, slot_stand, tonhoehe_eigen);
        if (p == rueck) {
            tab.setzen(p, slot_anfahren, tonhoehe_eigen);
            r.starten(g.Sr[0], g.Er[0], rueck - R1 - W - 1);
        }
        for (int k = 1; k <= 4; ++k)
            if (p == beginn[size_t(k)]) {
                tab.setzen(p, slot_schalten[size_t(k - 1)], tonhoehe_eigen);
                const int n = k < 4 ? beginn[size_t(k)] - beginn[size_t(k + 1)] - W - 1 : R4 - W - 1;
                r.starten(g.Sr[size_t(k)], g.Er[size_t(k)], n);
            }
        for (int k = 0; k <= 4; ++k) {
            const int ende = k < 4 ? beginn[size_t(k + 1)] : -1;
            if (ende < p && p < beginn[size_t(k)])
                tab.schleife(p, slot_gang[size_t(k)], r, p < beginn[size_t(k)] - W);
        }
    }
}

void fahrsoundtabelle(hauptfenster::Hauptfenster& h) {
    // The builder writes into CV fields whose handlers must not mark the project
    // changed; a caller that had set the flag keeps it set.
    struct Ladeschutz {
        bool& flag;
        bool vorher;
        explicit Ladeschutz(bool& f) : flag(f), vorher(f) { flag = true; }
        ~Ladeschutz() { flag = vorher; }
    } schutz(h.zustand.laden_aktiv);

    Cvwerte cv{};
    for (int n = 10; n <= 44; ++n)
        if (projekt::cv_eintrag(n))
            cv[size_t(n)] = projekt::fuehrende_zahl(projekt::cv_lesen(h, n, QLocale::c()));
    Gangwerte g = fahrsound_kopf(cv, h.konfigurationsabbild, h.fehler_status);

    const int gaenge = std::max(g.L, g.M);
    for (int i = 1; i <= gaenge; ++i) {
        if (!h.soundtabelle[3 * i + 18].filename.isEmpty()) continue;
        const QString text = h.text(251) + QString::number(gaenge) + h.text(252) +
                             QStringLiteral("\r\n\r\n") + h.text(253) + QString::number(i) +
                             h.text(254) + QStringLiteral("\r\n\r\n") + h.text(255) +
                             QStringLiteral("\r\n\r\n") + h.text(256) + QString::number(i) +
                             h.text(257);
        if (auto* dialog = formular::dienste().dialog)
            dialog->meldung(text, h.text(250), formular::Symbol::Fehler, formular::Knoepfe::Ok);
    }

    for (int i = 3; i >= 0; --i)
        if (g.L < i + 2) projekt::cv_setzen(h, 16 + i, QStringLiteral("255"));
    for (int i = 3; i >= 0; --i)
        if (g.M < i + 2) projekt::cv_setzen(h, 20 + i, QStringLiteral("0"));
    fahrsound_tabelle(g, h.konfigurationsabbild, h.fehler_status);
}

}  // namespace sound
