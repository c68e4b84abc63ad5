/*
 * Builds the controller's configuration image from the window's settings and stores it as a file.
 * abbildquelle first copies the settings into plain numbers, so that abbild_bauen reads nothing
 * from the window but calls the drive-sound table as one of its stages. abbild_bauen zeroes the
 * image and fills it stage by stage, setting fehler_status before each stage, so that an
 * Abbildfehler thrown inside can be placed. Every checked write goes through the Bauer helper and
 * ganzzahl, which round and range-check the value and throw with the image offset.
 * konfiguration_speichern catches that error and names the setting behind the byte through
 * einstellung_von_byte.
 */
#include "sound/konfigurationsabbild.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "projekt/ganzdatei.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "sound/fahrsoundtabelle.h"
#include "editoren/ausgaenge.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/seitenhilfen.h"


#include <algorithm>
#include <cmath>
#include <type_traits>

namespace sound {

// abbild_bauen fills the window's image in place, and konfiguration_speichern passes its data()
// and size() as the file's bytes; both need the member to be exactly this array type.
static_assert(std::is_same_v<decltype(hauptfenster::Hauptfenster::konfigurationsabbild),
                             Konfigurationsabbild>);

Abbildfehler::Abbildfehler(int stelle_)
    : std::runtime_error("value does not fit the configuration image"), stelle(stelle_) {}

QString Abbildfehler::text() const {
    return QStringLiteral("Overflow (configuration byte %1)").arg(stelle);
}

std::int64_t ganzzahl(double wert, std::int64_t min, std::int64_t max, int stelle) {
    // NaN and infinities cannot be rounded, so they fail at once with the byte concerned.
    if (!std::isfinite(wert)) throw Abbildfehler(stelle);
    // A product such as 1.015 * 100 lands a hair beside the half it stands for.
    const double r = std::nearbyint(std::abs(wert) < 1e9 ? std::round(wert * 2.0e6) / 2.0e6 : wert);
    // The check follows the rounding, so for 0..255 a value of 255.4 gives 255, while 255.6 rounds
    // to 256 and throws.
    if (r < double(min) || r > double(max)) throw Abbildfehler(stelle);
    return std::int64_t(r);
}

namespace {

using Bild = Konfigurationsabbild;

// Reads CVs from the source and writes encoded bytes into the image. Every write is checked by
// ganzzahl with the image offset as stelle, so one bad value stops the whole build.
struct Bauer {
    const Abbildquelle& q;
    Bild& a;

    double cv(int n) const { return q.cv[size_t(n)]; }
    // The CV as an integer; beyond a quarter of the int range it throws with the CV number as
    // stelle.
    int ganz(int n) const { return int(ganzzahl(cv(n), INT32_MIN / 4, INT32_MAX / 4, n)); }
    // Bit b of the CV's whole value: CV5 = 18 has bits 1 and 4 set.
    bool bit(int n, int b) const { return (ganz(n) >> b) & 1; }

    void byte(int stelle, double wert) { a[size_t(stelle)] = std::uint8_t(ganzzahl(wert, 0, 255, stelle)); }
    // The CV number is also its image offset: CV n lands unchanged in byte n, checked to fit
    // 0..255.
    void plain(int stelle) { byte(stelle, cv(stelle)); }
    void plain(int von, int bis) {
        for (int n = von; n <= bis; ++n) plain(n);
    }
    // A 16-bit value high byte first; a negative one in two's complement.
    void wort(int stelle, double wert) {
        // Signed and unsigned input share one range: 65534 and -2 both pass through the same
        // 16-bit pattern and give the same two bytes.
        const auto w = std::int16_t(std::uint16_t(ganzzahl(wert, -32768, 65535, stelle)));
        a[size_t(stelle)] = std::uint8_t(projekt::hi_byte(w));
        a[size_t(stelle + 1)] = std::uint8_t(projekt::lo_byte(w));
    }
    void vorzeichenbyte(int stelle, double wert) {
        // A value from -128 to 127 stored as its low byte, so -1 becomes 255.
        a[size_t(stelle)] = std::uint8_t(ganzzahl(wert, -128, 127, stelle) & 0xFF);
    }
    // The selected index of a list; no entry chosen does not fit the image.
    int index(int n) const {
        const int i = ganz(n);
        if (i < 0) throw Abbildfehler(n);
        return i;
    }
    template <size_t N>
    void aus_liste(int stelle, const std::array<int, N>& werte) {
        const int i = index(stelle);
        // The list index picks the stored value: index 2 of {8, 12, 18} stores 18; an index past
        // the table throws.
        if (i >= int(N)) throw Abbildfehler(stelle);
        a[size_t(stelle)] = std::uint8_t(werte[size_t(i)]);
    }
};

// Nautic blocks: 32 positions, rows 1..24 at positions 0..23.
constexpr int nautic1 = 50, nautic2 = 360;
using Merker = std::array<bool, 32>;

// Types 7..9 have all-zero rows in the decoder table below, and only they turn function 45/46 rows
// into remembered rows.
bool trv_modul(int typ) { return typ >= 7 && typ <= 9; }

// Decoder settings by module type; the manual type takes the CVs of the block.
constexpr std::array<std::array<int, 8>, 13> decoder{{
    {142, 255, 124, 142, 38, 101, 2, 8},   // 0
    {38, 255, 79, 101, 131, 188, 1, 8},    // 1
    {38, 255, 79, 101, 124, 188, 1, 8},    // 2
    {142, 255, 124, 142, 38, 101, 2, 8},   // 3
    {142, 255, 124, 142, 38, 101, 1, 12},  // 4
    {142, 255, 124, 142, 38, 101, 1, 12},  // 5
    {142, 255, 124, 142, 38, 101, 1, 16},  // 6
    {0, 0, 0, 0, 0, 0, 0, 0},              // 7
    {0, 0, 0, 0, 0, 0, 0, 0},              // 8
    {0, 0, 0, 0, 0, 0, 0, 0},              // 9
    {154, 225, 124, 154, 38, 101, 2, 8},   // 10
    {154, 225, 124, 154, 38, 101, 2, 10},  // 11
    {154, 225, 124, 154, 38, 101, 2, 8},   // 12
}};
// One past the table's last row: decoder_setzen copies the block's own CVs for this type, so index
// 13 never reads the table.
constexpr int typ_manuell = 13;

// Rearranges a block's rows for decoders that number their switches otherwise; the
// memory flags move with their rows, a position that becomes 0 keeps its flag.
void nautic_umbauen(Bild& a, int basis, int typ, Merker& m) {
    // Rows and flags are copied before moving, so each swap reads the original values rather than
    // one already overwritten.
    std::array<std::uint8_t, 32> alt{};
    for (int p = 0; p < 32; ++p) alt[size_t(p)] = a[size_t(basis + p)];
    const Merker m_alt = m;
    auto nach = [&](int ziel, int quelle) {
        a[size_t(basis + ziel)] = alt[size_t(quelle)];
        m[size_t(ziel)] = m_alt[size_t(quelle)];
    };
    switch (typ) {
        case 1:
        case 2: {
            // Switches 1..8 reversed: switch k takes switch 9 - k.
            const int paare[4][2] = {{0, 14}, {2, 12}, {4, 10}, {6, 8}};
            // Each switch has two positions: switch 1 (positions 0,1) trades with switch 8
            // (14,15), switch 2 with switch 7, and so on. Rows from position 16 on stay where they
            // are.
            for (const auto& pa : paare)
                for (int d = 0; d < 2; ++d) {
                    nach(pa[0] + d, pa[1] + d);
                    nach(pa[1] + d, pa[0] + d);
                }
            break;
        }
        case 5: {
            const int ziel[12] = {1, 3, 7, 5, 9, 11, 13, 15, 19, 17, 23, 21};
            // Row r goes to position ziel[r]: row 2 to position 7, row 3 to 5. The even positions
            // 0..14 are then zeroed; their flags are left as they were.
            for (int r = 0; r < 12; ++r) nach(ziel[r], r);
            for (int p = 0; p <= 14; p += 2) a[size_t(basis + p)] = 0;
            break;
        }
        case 6: {
            nach(3, 0);
            nach(1, 1);
            // Row 0 goes to position 3 and row 1 stays at 1; rows 2..15 go to the odd positions
            // 5..31 (row 2 to 5, row 15 to 31). Every even position then holds 0.
            for (int r = 3; r <= 16; ++r) nach(2 * r - 1, r - 1);
            for (int p = 0; p <= 30; p += 2) a[size_t(basis + p)] = 0;
            break;
        }
        default: break;
    }
}

void maske_schreiben(Bild& a, int stelle, const Merker& m) {
    std::uint32_t wert = 0;
    for (int j = 0; j < 32; ++j)
        if (m[size_t(j)]) wert |= 1u << j;
    // Flag j is bit j of a 32-bit value written high byte first: byte stelle carries flags 24..31
    // and stelle+3 carries flags 0..7, so with only flag 0 set the bytes read 0, 0, 0, 1.
    for (int i = 0; i < 4; ++i) a[size_t(stelle + i)] = std::uint8_t(wert >> (24 - 8 * i));
}

// A TRUPO row that counts as remembered: a real function other than the momentary ones.
bool trupo_merken(int funktion) {
    // Function 3 counts as remembered; 0..2 and 50, 69, 70 and 73 do not.
    return funktion > 2 && funktion != 50 && funktion != 69 && funktion != 70 && funktion != 73;
}

}  // namespace

void abbild_bauen(const Abbildquelle& q, Konfigurationsabbild& a, int& fehler_status,
                  const std::function<void()>& fahrsound) {
    Bauer b{q, a};

    fehler_status = 100;
    // Any byte that no stage writes stays 0.
    a.fill(0);

    fehler_status = 101;
    a[0] = 102;
    // A version part above 255 throws with stelle 1, 2 or 3.
    for (int i = 0; i < 3; ++i) b.byte(1 + i, q.version[size_t(i)]);
    b.plain(4, 9);
    b.plain(470, 478);
    b.plain(10, 13);
    // The stored value is one above the list index: the first entry is stored as 1.
    b.byte(14, b.index(14) + 1);
    b.byte(15, b.index(15) + 1);

    fehler_status = 102;
    {
        const double v = b.cv(47);
        // Negative values are scaled by 1.5 around 100: -10 gives 85, 20 gives 120, and -68 gives
        // -2, which throws.
        b.byte(47, v < 0 ? v * 1.5 + 100 : v + 100);
    }
    b.plain(91, 95);
    b.plain(97);
    // 1.015 times 100 gives 101.5, stored as 102 (see ganzzahl).
    b.byte(96, b.cv(96) * 100);
    // A CV of 60 is stored as 0; below 60 the byte cannot hold it and the build throws.
    b.byte(98, b.cv(98) - 60);
    b.plain(100, 107);
    for (int n = 108; n <= 123; ++n) {
        const double v = b.cv(n);
        // Values above 60 are compressed by five: 100 is stored as 68, and 61 as 60.
        b.byte(n, v < 61 ? v : 60 + (v - 60) / 5);
    }
    b.aus_liste(124, std::array<int, 3>{8, 12, 18});
    b.plain(125);
    b.wort(126, b.cv(126));
    // Switching thresholds, four per channel: the upper two stored as 256 - value.
    for (auto [von, bis] : {std::pair{130, 141}, std::pair{590, 613}, std::pair{878, 901}})
        for (int n = von; n <= bis; ++n)
            b.byte(n, (n - von) % 4 < 2 ? b.cv(n) : 256 - b.cv(n));
    b.plain(142);
    b.plain(148);
    b.plain(150, 199);
    b.plain(620, 623);
    b.plain(630, 633);
    b.plain(640, 643);
    b.plain(650, 653);
    b.plain(200);
    // A 0 is stored as 1; the value is checked before the max, so a CV above 255 still throws.
    b.byte(201, std::max<double>(1, double(ganzzahl(b.cv(201), 0, 255, 201))));
    b.plain(202);
    b.byte(203, b.ganz(203) == 255 ? 254 : b.cv(203));
    b.plain(204, 208);
    b.aus_liste(209, std::array<int, 4>{255, 12, 10, 8});
    // 50 is stored as 170; 111 gives 255.4, stored as 255, while 112 gives 256.8 and throws.
    b.byte(210, 100 + b.cv(210) * 140 / 100);
    b.aus_liste(211, vollgas_lautstaerke);
    // A CV of 1.0 gives 13.975…, stored as 14.
    b.byte(212, b.cv(212) / 0.071554252);
    b.byte(213, b.cv(213) / 0.071554252);
    b.plain(214);
    b.plain(216);
    {
        int titel = 0;
        // The highest t from 1 to 29 whose slot 133 + t holds a file, so empty slots below it do
        // not lower the count; 0 when none does.
        for (int t = 1; t <= 29; ++t)
            if (q.soundslots[size_t(133 + t)].datei) titel = t;
        a[217] = std::uint8_t(titel);
    }
    b.plain(218, 219);
    b.plain(220, 255);
    b.plain(512, 583);
    b.plain(806, 877);
    b.plain(262, 265);
    b.plain(270, 299);
    for (int basis : {300, 660}) {
        // The ten words at basis..basis+19 are scaled by 0.75, so 1500 is stored as 1125.
        for (int i = 0; i < 10; ++i) b.wort(basis + 2 * i, b.cv(basis + 2 * i) * 0.75);
        for (int s = 0; s < 2; ++s) {
            const int stelle = basis + 20 + s, v = b.ganz(stelle);
            // Only 17..20 are remapped, to 18, 20, 25 and 30; every other value is stored as it
            // is.
            b.byte(stelle, v == 20 ? 30 : v == 19 ? 25 : v == 18 ? 20 : v == 17 ? 18 : v);
        }
        b.plain(basis + 22, basis + 23);
        b.vorzeichenbyte(basis + 24, b.cv(basis + 24));
        b.vorzeichenbyte(basis + 25, b.cv(basis + 25));
    }
    b.plain(401, 402);
    for (int s = 0; s < 2; ++s)
        for (int k = 1; k <= 10; ++k) {
            // Step k of sequence s takes the word at 408 + 20s + 2k (410..429, then 430..449) and
            // the time byte at 449 + 10s + k (450..469); einstellung_von_byte reads the same
            // layout back.
            const int stelle = 408 + 20 * s + 2 * k;
            // The position in ms is first checked as µs, then scaled: 1.5 ms is 1500, stored as
            // 1125. A time of 2.5 s is stored as 25.
            const double us = double(ganzzahl(q.s_seq_pos_ms[size_t(k)][size_t(s)] * 1000, -32768,
                                              65535, stelle));
            b.wort(stelle, us * 0.75);
            b.byte(449 + 10 * s + k, q.s_seq_zeit_s[size_t(k)][size_t(s)] * 10);
        }
    // CV090 and CV400 hold list indexes here; index 13 is the manual type, and any higher index
    // throws.
    const int typ1 = b.index(90), typ2 = b.index(400);
    if (typ1 > typ_manuell) throw Abbildfehler(90);
    if (typ2 > typ_manuell) throw Abbildfehler(400);
    Merker m1{}, m2{};
    for (int r = 0; r < 24; ++r) {
        b.plain(nautic1 + r);
        b.plain(nautic2 + r);
        // Memory boxes: CV353 holds rows 1..8, CV352 rows 9..16, CV351 rows 17..24.
        const int box = 353 - r / 8, box2 = 357 - r / 8;
        const int f1 = b.ganz(nautic1 + r), f2 = b.ganz(nautic2 + r);
        // A row counts as remembered when its box bit is set, or when its function is 45 or 46 on
        // a TRV module type.
        m1[size_t(r)] = b.bit(box, r % 8) || ((f1 == 45 || f1 == 46) && trv_modul(typ1));
        m2[size_t(r)] = b.bit(box2, r % 8) || ((f2 == 45 || f2 == 46) && trv_modul(typ2));
    }

    fehler_status = 103;
    // Rows are reordered with their flags before the eight decoder bytes go into basis+32..39,
    // which is 82..89 for the first block and 392..399 for the second: the same CVs the manual
    // type copies in place.
    auto decoder_setzen = [&](int basis, int typ, int manuell, Merker& m) {
        nautic_umbauen(a, basis, typ, m);
        for (int i = 0; i < 8; ++i) {
            if (typ == typ_manuell)
                b.byte(basis + 32 + i, b.cv(manuell + i));
            else
                a[size_t(basis + 32 + i)] = std::uint8_t(decoder[size_t(typ)][size_t(i)]);
        }
    };
    decoder_setzen(nautic1, typ1, 82, m1);
    decoder_setzen(nautic2, typ2, 392, m2);
    // The list index has done its work by now; the byte is replaced by the code nautic_code gives
    // for it.
    a[90] = std::uint8_t(projekt::nautic_code(typ1));
    a[400] = std::uint8_t(projekt::nautic_code(typ2));
    // With bit 1 of CV5 set, positions 0..29 of the first mask follow the TRUPO functions in CVs
    // 270..299 instead of the block's own flags; positions 30 and 31 keep theirs.
    if (b.bit(5, 1))
        for (int i = 0; i < 15; ++i) {
            m1[size_t(2 * i)] = trupo_merken(b.ganz(270 + i));
            m1[size_t(2 * i + 1)] = trupo_merken(b.ganz(285 + i));
        }
    // The masks take bytes 350..353 and 354..357, after every flag has been settled.
    maske_schreiben(a, 350, m1);
    maske_schreiben(a, 354, m2);
    // Divided by ten, halves to even: 125 is stored as 12.
    for (int n = 480; n <= 487; ++n) b.byte(n, b.cv(n) / 10);
    b.plain(690, 692);
    b.plain(694, 696);
    b.plain(702, 703);
    b.plain(706);
    b.plain(710, 721);
    // List index 0 is stored as 6; index 7 would give -1 and throws.
    b.byte(726, 6 - b.index(726));
    {
        const int i = b.index(727);
        // Index 0 is stored as 0, any other index i as 256 - i, so 1 becomes 255.
        b.byte(727, i == 0 ? 0 : 256 - i);
    }
    for (int r = 0; r <= 10; ++r) b.wort(728 + 2 * r, b.cv(728 + 2 * r));
    // Bytes 740 and 741 were just written as the word at 740; this fixed pair replaces them only
    // when no function picker holds 45 or 46.
    if (!q.lichtschalter_funktion) {
        a[740] = 1;
        a[741] = 192;
    }
    // A 0 in any of these bytes is stored as 1.
    for (int n = 750; n <= 789; ++n) b.byte(n, std::max<double>(1, double(ganzzahl(b.cv(n), 0, 255, n))));
    b.plain(790, 805);
    b.plain(902);
    b.plain(903, 950);
    b.plain(959);
    b.plain(960, 1007);
    b.plain(1024, 1087);
    // TRV modules on an enabled Nautic block are driven in TRUPO mode.
    if (b.bit(5, 4) && trv_modul(typ1)) {
        // Byte 5 gets bit 4 cleared and bit 1 set. Rows 270..299 take the first block's rows as
        // reordered above; bytes 486, 487 and 134..137, written earlier, are overwritten.
        a[5] = std::uint8_t((a[5] & ~0x10) | 0x02);
        for (int i = 0; i < 15; ++i) {
            a[size_t(270 + i)] = a[size_t(nautic1 + 2 * i)];
            a[size_t(285 + i)] = a[size_t(nautic1 + 2 * i + 1)];
        }
        a[486] = 22;
        a[487] = 10;
        a[134] = 50, a[135] = 49, a[136] = 206, a[137] = 205;
    }
    if (b.bit(8, 3) && trv_modul(typ2)) {
        // For the second block, byte 8 gets bit 3 cleared and bit 0 set, with the same fixed
        // bytes; its rows are not copied.
        a[8] = std::uint8_t((a[8] & ~0x08) | 0x01);
        a[486] = 22;
        a[487] = 10;
        a[138] = 50, a[139] = 49, a[140] = 206, a[141] = 205;
    }

    fehler_status = 104;
    // The drive-sound table may be left out by passing an empty function.
    if (fahrsound) fahrsound();

    fehler_status = 105;
    // Slot s writes its output word at 2048 + 2s and its flag word at 2376 + 2s; slot 163 ends at
    // byte 2703.
    for (int s = 1; s <= 163; ++s) {
        const auto& slot = q.soundslots[size_t(s)];
        std::uint16_t ausgang = 0, flags = 0;
        if (slot.datei) {
            ausgang = slot.ausgang;
            // Only a slot with a file brings its sequence and mode; the range bits below are set
            // whether it has one or not.
            flags = std::uint16_t(slot.sequenz | 0x80 | (slot.mode & 3));
        }
        if ((s >= 20 && s <= 34) || (s >= 50 && s <= 64)) flags |= 0x04;
        if ((s >= 35 && s <= 46) || (s >= 65 && s <= 74)) flags |= 0x08;
        if (s == 7 || s == 8 || s == 16 || s == 17) flags |= 0x03;
        // For these three slots the low two bits are cleared, even when the slot's mode set them.
        if (s == 47 || s == 48 || s == 75) flags &= std::uint16_t(~0x03);
        a[size_t(2048 + 2 * s)] = std::uint8_t(ausgang >> 8);
        a[size_t(2049 + 2 * s)] = std::uint8_t(ausgang & 0xFF);
        a[size_t(2376 + 2 * s)] = std::uint8_t(flags >> 8);
        a[size_t(2377 + 2 * s)] = std::uint8_t(flags & 0xFF);
    }

    fehler_status = 106;
    const bool bus = b.bit(476, 0) || b.bit(476, 1) || b.bit(476, 2);
    const int benutzt[] = {b.ganz(216), q.ir_servo_kanal[0], q.ir_servo_kanal[1], b.ganz(322),
                           b.ganz(323), b.ganz(682), b.ganz(683), b.ganz(95), b.ganz(691),
                           b.ganz(695)};
    // Channel c's byte is 487 + c, so 488..503. Channels 3..8 are free, 9..16 only with one of
    // bits 0..2 of CV476, and 1 and 2 never; any channel one of the listed settings names is
    // taken.
    for (int c = 1; c <= 16; ++c) {
        bool frei = c >= 3 && (c <= 8 || bus);
        for (int k : benutzt)
            if (k == c) frei = false;
        a[size_t(487 + c)] = frei ? 1 : 0;
    }
    // The bytes of channels 5, 6 and 8 are cleared again when these bits are set, whatever the
    // loop gave them.
    if (b.bit(5, 4) || b.bit(5, 1) || b.bit(476, 6)) a[492] = 0;
    if (b.bit(8, 3) || b.bit(476, 7)) a[493] = 0;
    if (b.bit(477, 3)) a[495] = 0;
}

namespace {

// The caption a user knows a control by, without the colon that ends a row's caption.
QString beschriftung(const formular::Steuerelement& e) {
    QString t;
    // A checkbox or option button has its own caption; any other control takes the caption of the
    // label to its left.
    if (e.art() == formular::Art::Kontrollkasten)
        t = static_cast<const formular::Kontrollkasten&>(e).caption();
    else if (e.art() == formular::Art::Optionsfeld)
        t = static_cast<const formular::Optionsfeld&>(e).caption();
    else if (const formular::Bezeichnung* b = editoren::beschriftung_links(e))
        t = b->caption();
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

// "tab – frame": the tab of the configuration page and the innermost captioned frame.
QString seite_von(hauptfenster::Hauptfenster& h, const formular::Steuerelement& e) {
    QString rahmen;
    // The search climbs the parents to the first frame whose caption is not empty; frames without
    // a caption are passed over.
    for (const formular::Steuerelement* a = e.eltern(); a && rahmen.isEmpty(); a = a->eltern())
        if (a->art() == formular::Art::Rahmen)
            rahmen = static_cast<const formular::Rahmen*>(a)->caption().simplified();
    // Tab numbers start at 1, so 0 means the control stands on no tab.
    const int tab = h.konfig.seite_von(e);
    const QString seite = tab > 0 ? h.xts_konfig.tab_caption(tab - 1).simplified() : QString();
    // With both names, and different, the result is "tab – frame"; otherwise it is whichever one
    // is not empty.
    if (seite.isEmpty() || rahmen.isEmpty() || rahmen == seite) return seite.isEmpty() ? rahmen : seite;
    return seite + QStringLiteral(" \u2013 ") + rahmen;
}

}  // namespace

QString einstellung_von_byte(hauptfenster::Hauptfenster& h, int stelle) {
    const formular::Steuerelement* halter = nullptr;
    QString name;
    if (stelle >= 410 && stelle < 470) {
        // Servo sequences 1 and 2: two position bytes per step, then a time byte per step.
        const bool position = stelle < 450;
        // Position bytes 410..449 hold two bytes per step, time bytes 450..469 one: byte 431 gives
        // sequence j = 1, step 1, and byte 455 gives sequence 0, step 6, shown as "06".
        const int j = position ? (stelle - 410) / 20 : (stelle - 450) / 10;
        const int k = position ? (stelle - 410) % 20 / 2 + 1 : (stelle - 450) % 10 + 1;
        halter = &h.sequenzelemente.tab_servo_seq[j];
        name = h.text(position ? 383 : 433) + QStringLiteral(" (") + h.text(429) + QLatin1Char(' ') +
               QString::number(k).rightJustified(2, u'0') + QLatin1Char(')');
    } else {
        // Bytes 45 and 46 are the neutral band around CV044; only CV010 can move them out.
        const int cv = stelle == 45 || stelle == 46 ? 10 : stelle;
        if (!projekt::cv_eintrag(cv)) return QString();
        // The first control found gives the tab and frame even without a caption; the name comes
        // from the first one that has a caption.
        for (const formular::Steuerelement* e : projekt::cv_halter(h, cv)) {
            if (!e) continue;
            if (!halter) halter = e;
            name = beschriftung(*e);
            if (!name.isEmpty()) break;
        }
    }
    if (!halter) return QString();
    QStringList zeilen;
    if (!name.isEmpty()) zeilen << h.text(711) + QLatin1Char(' ') + name;
    if (const QString seite = seite_von(h, *halter); !seite.isEmpty())
        zeilen << h.text(750) + QLatin1Char(' ') + seite;
    // The lines are joined with CRLF, as the rest of the box text is.
    return zeilen.join(QStringLiteral("\r\n"));
}

QString abbildfehler_text(hauptfenster::Hauptfenster& h, const Abbildfehler& e) {
    const QString einstellung = einstellung_von_byte(h, e.stelle);
    // Without a known setting the box shows the byte's text alone.
    return einstellung.isEmpty() ? e.text() : e.text() + QStringLiteral("\r\n") + einstellung;
}

Abbildquelle abbildquelle(hauptfenster::Hauptfenster& h) {
    Abbildquelle q;
    const QLocale c = QLocale::c();
    // Each CV of the catalogue is read in the C locale and only its leading number is kept; the
    // lines after it replace the values that are read otherwise.
    for (const auto& e : projekt::cv_katalog())
        q.cv[size_t(e.cv)] = projekt::fuehrende_zahl(projekt::cv_lesen(h, e.cv, c));
    // Decimal fields may show either separator and a unit.
    for (int n : {96, 212, 213}) q.cv[size_t(n)] = projekt::zahl_aus_text(projekt::cv_lesen(h, n, c));
    for (int n : {90, 400})
        q.cv[size_t(n)] = static_cast<formular::Liste*>(projekt::cv_halter(h, n).front())->list_index();
    auto& k = h.konfig;
    q.version = {h.programmversion.major, h.programmversion.minor, h.programmversion.revision};
    for (int i = 0; i < 2; ++i) q.ir_servo_kanal[size_t(i)] = k.cmb_servo_direkt[i].list_index();
    for (int r = 1; r <= 10; ++r)
        for (int s = 0; s < 2; ++s) {
            q.s_seq_pos_ms[size_t(r)][size_t(s)] = projekt::zahl_aus_text(h.s_seq_pos[size_t(r)][size_t(s)]);
            q.s_seq_zeit_s[size_t(r)][size_t(s)] =
                projekt::zahl_aus_text(h.s_seq_speed[size_t(r)][size_t(s)]);
        }
    // Only function pickers numbered 6..437 count toward the light-switch flag.
    for (const auto& [nr, w] : k.uctr_funktion)
        if (nr >= 6 && nr <= 437 && (w->funktion_nr() == 45 || w->funktion_nr() == 46))
            q.lichtschalter_funktion = true;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        const auto& slot = h.soundtabelle[s];
        auto& z = q.soundslots[size_t(s)];
        z.datei = !slot.filename.isEmpty();
        z.mode = slot.mode;
        z.ausgang = std::uint16_t(slot.ausgang);
        z.sequenz = std::uint16_t(slot.sequenz);
    }
    return q;
}

void konfiguration_erstellen(hauptfenster::Hauptfenster& h) {
    // The stage is 100 already while the sequences are committed and the settings read.
    h.fehler_status = 100;
    // The sequences are committed first so that the values read next include what their editors
    // show.
    editoren::ausgaenge::a_seq_uebernehmen(h);
    editoren::funktionssequenzen::f_seq_uebernehmen(h);
    const Abbildquelle q = abbildquelle(h);
    abbild_bauen(q, h.konfigurationsabbild, h.fehler_status, [&] { fahrsoundtabelle(h); });
}

bool konfiguration_speichern(hauptfenster::Hauptfenster& h, const QString& pfad) {
    // Shows the box with the stage that failed and the error number, then gives false; without a
    // dialog service the failure is silent.
    auto fehler = [&](int nummer, const QString& text) {
        if (auto* dialog = formular::dienste().dialog)
            dialog->meldung(QStringLiteral("State: ") + QString::number(h.fehler_status) +
                                QStringLiteral("\r\nError: ") + QString::number(nummer) +
                                QStringLiteral("\r\n") + text,
                            QString(), formular::Symbol::Fehler, formular::Knoepfe::Ok);
        return false;
    };
    try {
        konfiguration_erstellen(h);
    } catch (const Abbildfehler& f) {
        // Only an image error is caught here; the image stays partly built.
        return fehler(Abbildfehler::nummer, abbildfehler_text(h, f));
    }
    const auto& a = h.konfigurationsabbild;
    // The whole 2705-byte image is written as one file; an error it returns is reported with its
    // own number and text.
    if (const projekt::Ablagefehler f = projekt::ganz_schreiben(
            h, pfad, QByteArrayView(reinterpret_cast<const char*>(a.data()), qsizetype(a.size()))))
        return fehler(f.nummer(), projekt::fehlertext(h, f));
    return true;
}

}  // namespace sound
