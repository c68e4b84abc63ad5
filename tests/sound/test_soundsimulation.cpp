// The sound simulation window on the window's own silent mixer: every tick of Timer1 mixes
// 10 ms, so sound lengths are ticks (a 0.1 s sound lasts 10). The engine over the
// drive-sound table of a new project (K = 127: 122 and 132 drive-off slot 35, 123..131
// standing slot 3, the rest gear loop 21), the players and buttons, loading and closing.

#include "projekt/cv_katalog.h"
#include "sound/fahrsoundtabelle.h"
#include "sound/soundsimulation.h"
#include "sound_fixture.h"

#include <QFile>

namespace {

using sound::Soundsimulation;

// Each test writes short constant WAV files into sound-table slots of the fixture's project h with
// ton, opens a fresh Soundsimulation through oeffnen, and then advances time only by calling
// Timer1.tick itself, so every length and step count is exact. The usual order is: fill slots,
// call oeffnen, click cmd_fahrsound (or press a channel-2 or extra-sound button), tick once so the
// throttle parks at neutral, then move a slider with benutzer_scrollt and tick. Results are read
// from the window's fields (gas, aktueller_slot, beschleunigung, captions) and from spielt, which
// asks the window's mixer. Because h outlives each oeffnen, loops clear the slots a previous case
// filled before filling their own.
class Simulation : public testhilfen::SoundTest {
protected:
    // Gear 1's loop sound, or the table builder warns about it.
    void SetUp() override {
        // The base SetUp runs first so that h and the sound folder exist before ton writes into
        // them.
        SoundTest::SetUp();
        ton(21, 200);
    }
    // A constant 16-bit mono sound of the given length in ms.
    void ton(int slot, int ms, int rate = 22050, int mode = 0) {
        // Integer sample count: 22050 Hz and 200 ms give 4410 samples, 44100 Hz and 100 ms give
        // 4410 as well; the product is divided last, so short lengths are not lost to truncation.
        const int n = rate * ms / 1000;
        // Every byte is 0x10, so every 16-bit sample has the same value; the tests only ask
        // whether and how long a slot plays.
        QByteArray d(2 * n, '\x10');
        wav(slot, QString("s%1.wav").arg(slot), 1, rate, 16, d);
        // The table entry's rate and mode are set beside the file; mode decides what an extra
        // sound does on release, as ZusatzsoundBeimLoslassenNachModus shows.
        h.soundtabelle[slot].abtastrate = rate;
        h.soundtabelle[slot].mode = std::int16_t(mode);
    }
    Soundsimulation& oeffnen() {
        // Each call replaces the window held in f, which destroys the previous one, so a loop can
        // open one window per case.
        f = std::make_unique<Soundsimulation>(h, nullptr);
        // EXPECT rather than ASSERT, so a failed load still returns the window and the test's
        // later checks report what went wrong.
        EXPECT_TRUE(sound::soundsimulation_laden(*f));
        f->Timer1.tick();  // the timer runs from the load on: both throttles park at neutral
        return *f;
    }
    void ticks(int n) {
        // n ticks mix n times 10 ms; ticks(12) covers a 100 ms sound with two ticks to spare.
        for (int i = 0; i < n; ++i) f->Timer1.tick();
    }
    bool spielt(int slot) const { return f->klang.spielt(slot); }
    // Reads the configuration image at offset fahrsound_tonhoehen plus throttle position p, the
    // value frequenz_aus_tonhoehe turns into the frequency shown in lab_freq.
    int tonhoehe(int p) const { return h.konfigurationsabbild[size_t(sound::fahrsound_tonhoehen + p)]; }

    // Owns the window of the current case; oeffnen replaces it.
    std::unique_ptr<Soundsimulation> f;
};

TEST_F(Simulation, GasLaeuftEinenSchrittProTick) {
    struct Fall {
        const char* name;
        bool anfahrgeraeusch;
        int ticks;
    };
    // Slot 35 of 0.5 s plays while the throttle climbs on; without it position 132 is
    // stepped over.
    for (const Fall& fall : {Fall{"slot 35 playing", true, 128}, Fall{"slot 35 empty", false, 127}}) {
        // h persists across cases, so slot 35 from the previous case is cleared before this one
        // decides whether to fill it.
        h.soundtabelle[35].filename.clear();
        ton(21, 200);
        if (fall.anfahrgeraeusch) ton(35, 500);
        auto& s = oeffnen();
        // Clicking starts the drive sound; one tick later the throttle stands at neutral 127.
        s.cmd_fahrsound.klick();
        ticks(1);
        EXPECT_EQ(s.gas, 127);
        // The slider jumps to 255 at once, but gas follows it by one position per tick, which the
        // loop below counts.
        s.sli_speed.benutzer_scrollt(255);
        int n = 0;
        bool anfahrt = false;
        // The bound of 300 ends the loop if gas never reaches 255, so a fault fails the count
        // instead of hanging.
        while (s.gas < 255 && n < 300) {
            ticks(1);
            ++n;
            anfahrt = anfahrt || spielt(35);
        }
        // From 127 to 255 is 128 steps; with slot 35 empty position 132 is skipped, leaving 128 -
        // 1 = 127 ticks.
        EXPECT_EQ(n, fall.ticks) << fall.name;
        EXPECT_EQ(anfahrt, fall.anfahrgeraeusch) << fall.name;
        EXPECT_EQ(s.aktueller_slot, 21) << fall.name;
        EXPECT_TRUE(spielt(21));
        // lab_speed shows the distance from neutral: 255 - 127 = 128.
        EXPECT_EQ(s.lab_speed.caption(), "128");
    }
}

TEST_F(Simulation, LeererSchaltsoundAmEndeBleibtImBereich) {
    ton(21, 200);
    auto& s = oeffnen();
    // Position 255 is pointed at slot 43, which no ton call here fills, so the last step lands on
    // a slot without a sound.
    h.konfigurationsabbild[size_t(sound::fahrsound_slots + 255)] = 43;
    s.cmd_fahrsound.klick();
    ticks(1);
    // gas is set one step below the top, so the next ticks reach position 255 and its empty slot;
    // the checks show neither gas nor slider run past 255.
    s.gas = 254;
    s.sli_speed.set_wert(255);
    ticks(3);
    EXPECT_EQ(s.gas, 255);
    EXPECT_EQ(s.sli_speed.wert(), 255);
}

TEST_F(Simulation, ZurueckInNeutralWaehrendAnfahrt) {
    ton(21, 200);
    ton(35, 1000);
    ton(36, 100);
    auto& s = oeffnen();
    s.cmd_fahrsound.klick();
    ticks(1);
    // 133 lies just past drive-off position 132, so within 5 ticks gas reaches 132 and the 1 s
    // slot 35 starts.
    s.sli_speed.benutzer_scrollt(133);
    ticks(5);
    ASSERT_EQ(s.aktueller_slot, 35);
    // The switch happens inside benutzer_scrollt, with no tick: moving back to neutral while slot
    // 35 plays stops it and starts slot 36.
    s.sli_speed.benutzer_scrollt(127);
    EXPECT_EQ(s.aktueller_slot, 36);
    EXPECT_FALSE(spielt(35));
    EXPECT_TRUE(spielt(36));
}

TEST_F(Simulation, Varianten) {
    struct Fall {
        const char* name;
        std::vector<int> gefuellt;  // filled besides 21
        int schieber;            // where the throttle goes
        int beschleunigung;
        int soll;
    };
    // Reverse is any position below 122; it uses slot 51 if that holds a file and the gear loop 21
    // if not; beschleunigung 1 picks slot 22, 2 picks slot 20.
    const Fall faelle[] = {
        {"reverse, slot 51 empty", {}, 100, 0, 21},
        {"reverse variant", {51}, 100, 0, 51},
        {"accelerating, slot 22 empty", {}, 150, 1, 21},
        {"accelerating", {22}, 150, 1, 22},
        {"decelerating", {20}, 150, 2, 20},
    };
    for (const Fall& fall : faelle) {
        // Clears the variant slots a previous case filled, since h persists.
        for (int s : {20, 22, 51}) h.soundtabelle[s].filename.clear();
        // 44100 Hz is used throughout, so the frequency check below is computed at that rate.
        ton(21, 200, 44100);
        for (int slot : fall.gefuellt) ton(slot, 200, 44100);
        auto& s = oeffnen();
        s.cmd_fahrsound.klick();
        ticks(1);
        s.sli_speed.benutzer_scrollt(fall.schieber);
        // Time for gas to reach the slider, one step per tick, plus two: 100 gives 27 + 2 = 29
        // ticks, 150 gives 23 + 2 = 25.
        ticks(std::abs(fall.schieber - 127) + 2);
        // The driving state is set directly and takt reset to 0, so the one tick that follows
        // picks the slot from this state instead of judging it anew from a steady throttle.
        s.beschleunigung = fall.beschleunigung;
        s.takt = 0;
        ticks(1);
        EXPECT_EQ(s.aktueller_slot, fall.soll) << fall.name;
        // lab_freq must show frequenz_aus_tonhoehe of 44100 and the table value for the current
        // gas.
        EXPECT_EQ(s.lab_freq.caption().toInt(), sound::frequenz_aus_tonhoehe(44100, tonhoehe(s.gas))) << fall.name;
    }
}

// The driving state is judged every 20 ticks from the change of distance to neutral:
// accelerating above CV13, decelerating below -CV12, the brake sound below -CV204.
TEST_F(Simulation, FahrzustandUeber20TicksUndBremsgeraeusch) {
    struct Fall {
        const char* was;
        int von, nach;        // the throttle settles at von, then runs to nach
        const char* cv12;
        const char* cv13;
        const char* cv204;
        int beschleunigung;  // judged after 20 ticks (change 20)
        bool bremse;
    };
    // After 20 ticks the distance changes by 20: +20 beats CV13 15 but not 25; -20 lies below -15
    // (decelerating) and below -CV204 -10 (brake), but not below -25.
    const Fall faelle[] = {
        {"rising above CV13", 140, 255, "25", "15", "30", 1, false},
        {"rising, CV13 not reached", 140, 255, "15", "25", "30", 0, false},
        {"falling below -CV12, brake sound", 200, 140, "15", "25", "10", 2, true},
        {"falling, CV12 not reached", 200, 140, "25", "15", "30", 0, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        projekt::cv_setzen(h, 12, fall.cv12);
        projekt::cv_setzen(h, 13, fall.cv13);
        projekt::cv_setzen(h, 204, fall.cv204);
        // Slot 6 is the brake sound checked below.
        ton(6, 100);
        auto& s = oeffnen();
        s.cmd_fahrsound.klick();
        ticks(1);
        s.sli_speed.benutzer_scrollt(fall.von);
        // 150 ticks let gas settle at von, at most 73 steps from 127, and leave several judgements
        // with no change, so beschleunigung is 0.
        ticks(150);
        ASSERT_EQ(s.beschleunigung, 0);
        while (s.takt != 0) ticks(1);
        const int start = s.gas;
        s.sli_speed.benutzer_scrollt(fall.nach);
        ticks(19);
        // One position per tick: 19 ticks move gas by exactly 19.
        EXPECT_EQ(std::abs(s.gas - start), 19);
        EXPECT_EQ(s.beschleunigung, 0) << "not judged before the 20th tick";
        EXPECT_FALSE(spielt(6));
        ticks(1);
        EXPECT_EQ(s.beschleunigung, fall.beschleunigung);
        EXPECT_EQ(spielt(6), fall.bremse);
    }
}

// Reversing loops slot 5 until the throttle goes forward again; switching the drive sound
// off stops it and plays the shut-down sound of slot 4 once.
TEST_F(Simulation, RueckfahrgeraeuschUndAbstellen) {
    ton(4, 100);
    ton(5, 100);
    auto& s = oeffnen();
    s.cmd_fahrsound.klick();
    ticks(1);
    // 100 lies below 122, so gas reverses; 60 ticks are 600 ms, six lengths of the 100 ms slot 5.
    s.sli_speed.benutzer_scrollt(100);
    ticks(60);
    ASSERT_LT(s.gas, 122) << "reversing in gear 1";
    EXPECT_TRUE(spielt(5)) << "still playing after several of its lengths";
    // A forward position; 60 ticks later the reversing loop must have stopped.
    s.sli_speed.benutzer_scrollt(160);
    ticks(60);
    EXPECT_FALSE(spielt(5));

    s.sli_speed.benutzer_scrollt(100);
    ticks(60);
    ASSERT_TRUE(spielt(5));
    // The second click switches the drive sound off; the checks after it run without a tick, so
    // stopping and the start of slot 4 happen in the click itself.
    s.cmd_fahrsound.klick();
    EXPECT_EQ(s.cmd_fahrsound.caption(), "<362>");
    EXPECT_FALSE(spielt(5));
    EXPECT_FALSE(spielt(21));
    EXPECT_TRUE(spielt(4));
    EXPECT_EQ(s.aktueller_slot, 4);
    // 120 ms outlast the 100 ms slot 4; then no slot is current and aktueller_slot falls to 0.
    ticks(12);
    EXPECT_FALSE(spielt(4));
    EXPECT_EQ(s.aktueller_slot, 0);
}

// Slider 2 follows slider 1 only while drive sound 2 is on and takes channel 1 (CV95 entry 1).
TEST_F(Simulation, Schieber2FolgtSchieber1NachCv95) {
    struct Fall {
        int cv95;
        bool fahrsound_2;
        bool folgt;
    };
    // Only CV95 1 with drive sound 2 on makes slider 2 follow; CV95 0 and 2, or drive sound 2 off,
    // leave it where it was.
    for (const Fall& fall : {Fall{1, true, true}, Fall{1, false, false}, Fall{0, true, false}, Fall{2, true, false}}) {
        SCOPED_TRACE(testing::Message() << "CV95 " << fall.cv95 << ", drive sound 2 " << fall.fahrsound_2);
        projekt::cv_setzen(h, 95, QString::number(fall.cv95));
        auto& s = oeffnen();
        s.cmd_fahrsound.klick();
        if (fall.fahrsound_2) s.cmd_fahrsound_2.klick();
        ticks(1);
        // Slider 2's value before the move, so a slider that does not follow is shown to stay put.
        const int vorher = s.sli_speed_2.wert();
        s.sli_speed.benutzer_scrollt(200);
        EXPECT_EQ(s.sli_speed_2.wert(), fall.folgt ? 200 : vorher);
    }
}

// Slider 2 back inside nullpunkt_2 +- CV97 while its drive-off sound plays: slot 14 instead.
// A band with decimals, 10,5, takes 138 in and leaves 139 out.
TEST_F(Simulation, Schieber2ZurueckInsTotband) {
    struct Fall {
        const char* cv97;
        int wert;
        bool anhalten;
    };
    // With CV97 10 and nullpunkt_2 128 the band runs from 118 to 138, so 139 and 117 lie outside;
    // 10,5 widens it to 117.5..138.5, taking 138 but not 139.
    const Fall faelle[] = {{"10", 138, true},  {"10", 118, true},   {"10", 128, true},   {"10", 139, false},
                           {"10", 117, false}, {"10,5", 138, true}, {"10,5", 139, false}};
    // Written once before the loop: slot 12 is the 1 s drive-off of channel 2 and slot 14 the
    // sound played on returning to the band.
    ton(12, 1000);
    ton(14, 100);
    for (const auto& [cv97, wert, anhalten] : faelle) {
        SCOPED_TRACE(testing::Message() << "CV97 " << cv97 << ", slider " << wert);
        projekt::cv_setzen(h, 97, cv97);
        auto& s = oeffnen();
        ASSERT_EQ(s.nullpunkt_2, 128);
        s.cmd_fahrsound_2.klick();
        // 145 lies outside the band, so after 20 ticks drive-off slot 12 plays on channel 2.
        s.sli_speed_2.benutzer_scrollt(145);
        ticks(20);
        ASSERT_EQ(s.aktueller_slot_2, 12);
        s.sli_speed_2.benutzer_scrollt(wert);
        // The switch happens inside benutzer_scrollt, with no tick in between.
        EXPECT_EQ(s.aktueller_slot_2, anhalten ? 14 : 12);
        EXPECT_EQ(spielt(12), !anhalten);
        EXPECT_EQ(spielt(14), anhalten);
    }
}

// An extra sound on release, by its play mode: 0 plays on, 1 and 3 stop, 2 ends its pass.
TEST_F(Simulation, ZusatzsoundBeimLoslassenNachModus) {
    struct Fall {
        int mode;
        bool nach_loslassen, spaeter;
    };
    for (const Fall& fall :
         {Fall{0, true, false}, Fall{1, false, false}, Fall{2, true, false}, Fall{3, false, false}}) {
        SCOPED_TRACE(fall.mode);
        // Extra-sound button 2 plays slot 106, button b playing slot b + 104 as
        // TastenBedienenIhreKnoepfe shows.
        ton(106, 500, 22050, fall.mode);
        auto& s = oeffnen();
        auto& knopf = s.cmd_zusatzsound[2];
        // The first field 1 is the left button; Modus2LaeuftBisZumEndeDesDurchgangs shows that 2
        // plays nothing.
        knopf.benutzer_maus_runter({1, 0, 0, 0});
        ticks(5);
        ASSERT_TRUE(spielt(106));
        knopf.benutzer_maus_hoch({1, 0, 0, 0});
        EXPECT_EQ(spielt(106), fall.nach_loslassen);
        // 600 ms outlast the 500 ms sound, so no mode is still playing.
        ticks(60);
        EXPECT_EQ(spielt(106), fall.spaeter);
    }
}

// Keys work the buttons shown: "0" the twentieth, "1".."9" the eleventh to nineteenth,
// F1..F10 the first ten.
TEST_F(Simulation, TastenBedienenIhreKnoepfe) {
    const int f1 = formular::taste::f1;
    // Keys with no button, such as 'A', give -1.
    const std::pair<int, int> faelle[] = {{'0', 19}, {'1', 10}, {'9', 18}, {f1 + 2, 2}, {f1 + 9, 9}, {'A', -1}};
    for (auto [taste, knopf] : faelle) EXPECT_EQ(sound::taste_zu_knopf(taste), knopf) << taste;
    // Fills slots 106..133 so each of buttons 2..29 has a 500 ms sound.
    for (int knopf = 2; knopf < 30; ++knopf) ton(knopf + 104, 500);
    auto& s = oeffnen();
    for (auto [taste, knopf] : {std::pair{'0', 19}, {'5', 14}}) {
        s.benutzer_taste_runter(taste, 0);
        // Only the slot of the mapped button plays: '0' slot 123, '5' slot 118.
        for (int b = 2; b < 30; ++b) EXPECT_EQ(spielt(b + 104), b == knopf) << char(taste) << " button " << b;
        s.benutzer_taste_hoch(taste, 0);
        // Release and 600 ms let the 500 ms sound end before the next key is tried.
        ticks(60);
    }
}

TEST_F(Simulation, Rechenregeln) {
    // At 22050 Hz the value 68 gives 44100, twice the rate; 0 gives 0 Hz at any rate.
    EXPECT_EQ(sound::frequenz_aus_tonhoehe(22050, 68), 44100);
    EXPECT_EQ(sound::frequenz_aus_tonhoehe(44100, 64), 93712);  // 93712.5 to even
    EXPECT_EQ(sound::frequenz_aus_tonhoehe(44100, 0), 0);
    // Both a decimal comma and a decimal point are read: "1.30" gives 78 as "1,30" would.
    const std::pair<const char*, int> nullpunkte[] = {{"1,10", 26}, {"1,50", 128}, {"1.30", 78}, {"2,00", 255}, {"1", 1}};
    for (const auto& [text, soll] : nullpunkte) EXPECT_EQ(sound::nullpunkt_2_aus(text), soll) << text;
}

TEST_F(Simulation, Fahrsound2MitTotband) {
    projekt::cv_setzen(h, 97, "10");
    ton(11, 200);
    ton(12, 100);
    ton(13, 200, 22050);
    ton(14, 100);
    auto& s = oeffnen();
    ASSERT_EQ(s.nullpunkt_2, 128);
    s.cmd_fahrsound_2.klick();
    // 138 is the top edge of the band 118..138, so slot 11 keeps playing and drive-off slot 12
    // does not start.
    s.sli_speed_2.benutzer_scrollt(138);
    ticks(12);
    EXPECT_EQ(s.aktueller_slot_2, 11);
    EXPECT_FALSE(spielt(12));
    // 139 leaves the band, and on the next tick drive-off slot 12 becomes current.
    s.sli_speed_2.benutzer_scrollt(139);
    ticks(1);
    EXPECT_EQ(s.aktueller_slot_2, 12);
    ticks(5);
    EXPECT_EQ(s.aktueller_slot_2, 12);
    EXPECT_FALSE(spielt(13));
    // After 13 ticks in all, past the 100 ms of slot 12, slot 13 takes over.
    ticks(7);
    EXPECT_EQ(s.aktueller_slot_2, 13);
    EXPECT_TRUE(spielt(13));
    EXPECT_FALSE(spielt(12));
    // Slot 13 was written at 22050 Hz, and lab_freq_2 shows that rate.
    EXPECT_EQ(s.lab_freq_2.caption(), "22050");
}

TEST_F(Simulation, OhneSoundsBewegenSichDieAnzeigen) {
    h.soundtabelle[21].filename.clear();
    // With slot 21 emptied, building the table shows a warning box, answered with Ok here.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);  // gear 1 has no loop sound
    auto& s = oeffnen();
    EXPECT_EQ(s.caption(), "<365>");
    EXPECT_EQ(s.fra_fahrsound_2.caption(), "<19> 2");
    EXPECT_EQ(s.cmd_zusatzsound[29].caption(), "30");
    EXPECT_TRUE(s.key_preview);
    EXPECT_FALSE(s.lab_freq.visible());
    // The neutral mark of channel 1 stands over byte 44 of the image (127).
    const auto& r = s.sli_speed.geometrie();
    // The mark's centre, 15 px right of its left edge, must lie 127/255 of the way along the
    // slider's width less 2 * 210 px, within 1 px.
    EXPECT_NEAR(s.line_null.geometrie().links + 15, r.links + 210 + 127 * (r.breite - 420) / 255.0, 1);
    s.cmd_fahrsound.klick();
    s.sli_speed.benutzer_scrollt(140);
    ticks(20);
    // Position 132 (drive-off, no sound) was stepped over, and the slider with it.
    EXPECT_EQ(s.lab_speed.caption(), "14");
    // gas and slider end at 141, one past the 140 asked for, and lab_speed shows 141 - 127 = 14.
    EXPECT_EQ(s.sli_speed.wert(), 141);
    s.cmd_zusatzsound[5].benutzer_maus_runter({1, 0, 0, 0});
    s.cmd_zusatzsound[5].benutzer_maus_hoch({1, 0, 0, 0});
    // Pressing an extra-sound button with no sounds loaded still leaves the project unmarked.
    EXPECT_FALSE(h.zustand.projekt_geaendert);  // the table is rebuilt without marking
}

TEST_F(Simulation, DreiteiligerSoundMitTaste) {
    // Button 0, worked by F1, uses three slots: start 100, loop 101, end 102.
    ton(100, 100);
    ton(101, 100);
    ton(102, 100);
    auto& s = oeffnen();
    const int f1 = formular::taste::f1;
    s.benutzer_taste_runter(f1, 0);
    EXPECT_TRUE(spielt(100));
    ticks(5);
    // A second key-down while the key is held, as key repeat gives.
    s.benutzer_taste_runter(f1, 0);  // key repeat restarts nothing
    // 110 ms in all outlast the 100 ms start, so the loop slot 101 follows it.
    ticks(6);
    EXPECT_FALSE(spielt(100));
    EXPECT_TRUE(spielt(101));
    ticks(30);
    EXPECT_TRUE(spielt(101));
    // Release ends the loop at once and starts end slot 102; gehalten[0] stays true until slot 102
    // ends.
    s.benutzer_taste_hoch(f1, 0);
    EXPECT_FALSE(spielt(101));
    EXPECT_TRUE(spielt(102));
    EXPECT_TRUE(s.gehalten[0]);
    ticks(12);
    EXPECT_FALSE(spielt(102));
    EXPECT_FALSE(s.gehalten[0]);
}

TEST_F(Simulation, KnopfLosgelassenWaehrendDesStarts) {
    // Button 1 uses slots 103..105 for start, loop and end.
    ton(103, 100);
    ton(104, 100);
    ton(105, 100);
    auto& s = oeffnen();
    s.cmd_zusatzsound[1].benutzer_maus_runter({1, 0, 0, 0});
    ticks(3);
    // Released after 30 ms while the start still plays: end slot 105 starts at once, and loop slot
    // 104 never plays in the 300 ms that follow.
    s.cmd_zusatzsound[1].benutzer_maus_hoch({1, 0, 0, 0});
    EXPECT_TRUE(spielt(105));
    bool schleife = false;
    for (int i = 0; i < 30; ++i) {
        ticks(1);
        schleife = schleife || spielt(104);
    }
    EXPECT_FALSE(schleife);
    EXPECT_FALSE(s.gehalten[1]);
}

TEST_F(Simulation, Modus2LaeuftBisZumEndeDesDurchgangs) {
    ton(106, 100, 22050, 2);
    auto& s = oeffnen();
    auto& knopf = s.cmd_zusatzsound[2];
    knopf.benutzer_maus_runter({2, 0, 0, 0});  // the right button plays nothing
    EXPECT_FALSE(spielt(106));
    knopf.benutzer_maus_runter({1, 0, 0, 0});
    // 250 ms outlast the 100 ms sound, yet mode 2 keeps it playing while the button is held.
    ticks(25);
    EXPECT_TRUE(spielt(106));
    knopf.benutzer_maus_hoch({1, 0, 0, 0});
    // After release the sound still plays, since its pass runs to its end; the pass ends within
    // 120 ms.
    ticks(4);
    EXPECT_TRUE(spielt(106));  // its pass ends first
    ticks(8);
    EXPECT_FALSE(spielt(106));
    EXPECT_EQ(s.lab_sound.caption(), "");
}

TEST_F(Simulation, AnlassgeraeuschKaltstartWennWarmstartFehlt) {
    for (bool warm : {false, true}) {
        // Clears slot 2 after the warm case, since h persists; slot 2 is used when filled and slot
        // 1 otherwise.
        h.soundtabelle[2].filename.clear();
        ton(1, 100);
        if (warm) ton(2, 100);
        auto& s = oeffnen();
        s.cmd_fahrsound.klick();
        EXPECT_EQ(s.aktueller_slot, warm ? 2 : 1);
        EXPECT_EQ(s.cmd_fahrsound.caption(), "<363>");
        ticks(5);
        // For the 100 ms of the start sound the throttle is held at 127 even after 50 ms.
        EXPECT_EQ(s.gas, 127);  // parked while the start sound plays
        ticks(10);
        // After 150 ms the start sound is over and no slot is current.
        EXPECT_EQ(s.aktueller_slot, 0);
    }
}

TEST_F(Simulation, ZuGrosseDateiEineMeldungJeDruck) {
    const QString pfad = quellen.filePath("gross.wav");
    {
        QFile d(pfad);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        // One byte over groesste_simulationsdatei; resize makes the length without writing the
        // bytes.
        ASSERT_TRUE(d.resize(sound::groesste_simulationsdatei + 1));  // sparse
    }
    h.soundtabelle[106].filename = pfad;
    h.soundtabelle[106].mode = 2;
    auto& s = oeffnen();
    // The file is too large, so the load leaves slot 106 without a buffer.
    EXPECT_FALSE(s.puffer[106]);
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    s.cmd_zusatzsound[2].benutzer_maus_runter({1, 0, 0, 0});
    s.cmd_zusatzsound[2].benutzer_maus_hoch({1, 0, 0, 0});
    ticks(3);
    // One press gives exactly one message, even with three ticks after it.
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<259>\r\n" + pfad);
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler);
}

TEST_F(Simulation, LadefehlerSchliesstDasFenster) {
    // Slot 7 gets a 32000 Hz file with two data bytes; loading it fails.
    wav(7, "kaputt.wav", 1, 32000, 16, "ab");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    // Built directly and loaded without oeffnen, so no tick runs before the check.
    Soundsimulation s(h, nullptr);
    EXPECT_FALSE(sound::soundsimulation_laden(s));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const QString& text = dienste.dialog.aufrufe[0].text;
    EXPECT_TRUE(text.startsWith("<439>\r\n\r\nState: 2\r\nError: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("File: " + h.soundtabelle[7].filename + "\r\n\r\n<544>\r\n<545>"));
    // A failed load leaves the window closed and its timer stopped.
    EXPECT_TRUE(s.geschlossen);
    EXPECT_FALSE(s.Timer1.enabled());
}

TEST_F(Simulation, SchliessenStopptAllesUndBeendetWartende) {
    ton(21, 200);
    ton(35, 1000);
    ton(110, 1000);
    auto& s = oeffnen();
    s.cmd_fahrsound.klick();
    ticks(1);
    s.sli_speed.benutzer_scrollt(132);
    ticks(5);
    // Button 6 plays slot 110; it stays held, and wartende is not empty while it is.
    s.cmd_zusatzsound[6].benutzer_maus_runter({1, 0, 0, 0});
    ASSERT_TRUE(spielt(35));
    ASSERT_TRUE(spielt(110));
    ASSERT_FALSE(s.wartende.empty());
    // Closing must stop every slot, empty wartende and stop the timer.
    s.cmd_exit.klick();
    EXPECT_FALSE(s.sichtbar());
    EXPECT_TRUE(s.wartende.empty());
    EXPECT_FALSE(s.Timer1.enabled());
    for (int slot : {21, 35, 110}) EXPECT_FALSE(spielt(slot)) << slot;
    const int slider = s.sli_speed.wert();
    // A stray tick after closing moves nothing: the slider keeps its value.
    s.Timer1.tick();
    EXPECT_EQ(s.sli_speed.wert(), slider);
}

TEST_F(Simulation, MenuepunktOeffnetDasFenster) {
    EXPECT_TRUE(h.mnu_hilfe_soundsimulation.enabled());
    bool gesehen = false;
    // The callback runs when the window is shown modally; clicking cmd_exit in it closes the
    // window so that klick below returns.
    dienste.dialog.erwarte_modal([&](formular::Formular& form) {
        gesehen = form.name() == "frm_soundsimulation";
        static_cast<Soundsimulation&>(form).cmd_exit.klick();
    });
    h.mnu_hilfe_soundsimulation.klick();
    EXPECT_TRUE(gesehen);
}

}  // namespace
