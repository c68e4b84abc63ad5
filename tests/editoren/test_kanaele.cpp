// The channel lists and their sharing rule, and the proportional-channel page.

#include "editoren/kanaele.h"
#include "hauptfenster/sprache.h"
#include "hilfen/gestartet.h"

#include <array>
#include <vector>

namespace {

using formular::Liste;

// The ten channel lists in a fixed order: volume, drive sound 2, M3, M4, then
// cmb_servo_direkt 0..5 (0, 1 infrared-module servos, 2..5 servos 1..4).
enum { Vol, Fs2, M3, M4, Ir1, Ir2, S1, S2, S3, S4, Listen };

// Language texts are "T" plus their number so a caption shows which text was picked; the changed
// flag is cleared so the tests see only their own edits.
class Kanaele : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        for (int n : {95, 497, 498, 499, 500, 524, 525, 528, 529, 700, 701})
            h.sprachtexte[size_t(n)] = "T" + QString::number(n);
        h.zustand.projekt_geaendert = false;
    }
    // Maps the enum's order onto the lists: from Ir1 on the index runs into cmb_servo_direkt
    // starting at 0.
    Liste& liste(int i) {
        auto& k = h.konfig;
        switch (i) {
            case Vol: return *k.cmb_prop_volume;
            case Fs2: return *k.cmb_fahrsound_2;
            case M3: return k.cmb_motor[0];
            case M4: return k.cmb_motor[1];
            default: return k.cmb_servo_direkt[i - Ir1];
        }
    }
    // Takes every list's index in the enum's order, so one comparison checks a whole row of the
    // sharing table.
    std::array<int, Listen> kanaele() {
        std::array<int, Listen> a{};
        for (int i = 0; i < Listen; ++i) a[size_t(i)] = liste(i).list_index();
        return a;
    }
    // Pickers 84..263 are 15 channels (2..16) of 12 each: channel c starts at 84 + 12 * (c - 2),
    // so channel 5 holds 120..131.
    std::vector<int> sichtbare_picker() {
        std::vector<int> v;
        for (int n = 84; n <= 263; ++n)
            if (h.konfig.uctr_funktion[n].visible()) v.push_back(n);
        return v;
    }
    // Tab c - 3 shows channel c: channel 3 is tab 0, channel 5 tab 2.
    void kanal_zeigen(int c) {
        h.xts_prop.set_aktiver_tab(c - 3);
        editoren::kanaele::prop_kanal_anzeigen(h);
    }
};

// Each case presets lists as a file could hold them, then the user picks one channel. The rows
// show the rule: a pick clears that channel in lists it does not share with; motors share with
// each other and with drive sound 2, servos among themselves, the two infrared lists never give
// theirs up, and channel 8 and 0 ("-") clear nothing.
TEST_F(Kanaele, TeilenTabelle) {
    struct Fall {
        const char* was;
        std::vector<std::pair<int, int>> vorher;  // list, channel, set without the rule
        int liste, kanal;
        std::array<int, Listen> danach;
    };
    //                                                    Vol Fs2 M3 M4 Ir1 Ir2 S1 S2 S3 S4
    const Fall faelle[] = {
        {"volume takes servo 2 and M4 off", {{S2, 3}, {M4, 3}}, Vol, 3, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the motors share", {{M3, 4}}, M4, 4, {0, 0, 4, 4, 0, 0, 0, 0, 0, 0}},
        {"motor and drive sound 2 share", {{Fs2, 4}}, M3, 4, {0, 4, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"servos share", {{S1, 2}, {Ir1, 2}}, S4, 2, {0, 0, 0, 0, 2, 0, 2, 0, 0, 2}},
        {"a servo takes volume, drive sound 2 and motors", {{Vol, 7}, {Fs2, 7}, {M3, 7}, {M4, 7}},
         S3, 7, {0, 0, 0, 0, 0, 0, 0, 0, 7, 0}},
        {"the infrared lists never give way", {{Ir2, 3}}, Vol, 3, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
        {"but take others' channels", {{Vol, 3}}, Ir2, 3, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
        {"drive sound 2 takes volume and servos", {{Vol, 1}, {S1, 1}, {M4, 1}}, Fs2, 1,
         {0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"channel 8 is shared by all", {{S1, 8}, {M3, 8}}, Vol, 8, {8, 0, 8, 0, 0, 0, 8, 0, 0, 0}},
        {"- clears nothing", {{Vol, 0}, {S1, 0}}, Vol, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Fall& f : faelle) {
        // Index 0 clears nothing, so resetting every list cannot disturb the others.
        for (int i = 0; i < Listen; ++i) liste(i).set_list_index(0);
        // Preset without the rule, as a file could hold it.
        for (auto [l, c] : f.vorher) {
            // The click handler is detached so the preset runs no sharing rule, and restored so
            // the user's pick below does.
            auto klick = liste(l).bei_klick;
            liste(l).bei_klick = nullptr;
            liste(l).set_list_index(c);
            liste(l).bei_klick = klick;
        }
        // Cleared after the preset, so only the pick itself must set it.
        h.zustand.projekt_geaendert = false;
        liste(f.liste).benutzer_waehlt(f.kanal);
        EXPECT_EQ(kanaele(), f.danach) << f.was;
        EXPECT_TRUE(h.zustand.projekt_geaendert) << f.was;
    }
}

// Channel 5 is held by Nautic 1 and control pad 1, channel 6 by Nautic 2 and pad 2; giving a list
// channel 5 unticks both channel-5 systems and leaves channel 6's, volume on 5 unticks TRUPO too,
// and M3 on 6 unticks both channel-6 systems.
TEST_F(Kanaele, Kanal5Und6SchaltenIhreSystemeAus) {
    auto& k = h.konfig;
    k.chk_cv005[4].set_wert(1);  // Nautic 1
    k.chk_cv476[6].set_wert(1);  // control pad 1 (ticking it unticks nothing)
    k.chk_cv008[3].set_wert(1);  // Nautic 2
    k.chk_cv476[7].set_wert(1);
    ASSERT_TRUE(k.chk_cv005[4].ist_an() && k.chk_cv476[6].ist_an());
    liste(S1).benutzer_waehlt(5);
    EXPECT_FALSE(k.chk_cv005[4].ist_an());
    EXPECT_FALSE(k.chk_cv476[6].ist_an());
    EXPECT_TRUE(k.chk_cv008[3].ist_an()) << "channel 6 stays with its systems";
    EXPECT_FALSE(k.uctr_funktion[6].enabled()) << "the Nautic 1 rows are disabled again";

    k.chk_cv005[1].set_wert(1);  // TRUPO
    liste(Vol).benutzer_waehlt(5);
    EXPECT_FALSE(k.chk_cv005[1].ist_an());

    liste(M3).benutzer_waehlt(6);
    EXPECT_FALSE(k.chk_cv008[3].ist_an());
    EXPECT_FALSE(k.chk_cv476[7].ist_an());
}

TEST_F(Kanaele, SeiteZeigtZwoelfPickerUndDenGrund) {
    auto& k = h.konfig;
    k.chk_cv005[4].set_wert(1);
    // Servo 1 on 5 unticks Nautic 1, so the servo is the only holder and the reason reads "Prop #5
    // T528".
    liste(S1).benutzer_waehlt(5);
    kanal_zeigen(5);
    const std::vector<int> kanal5{120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131};
    EXPECT_EQ(sichtbare_picker(), kanal5);
    EXPECT_EQ(k.lab_prop_verfuegbar->caption(), "Prop #5 T528");
    EXPECT_EQ(k.fra_config[17].caption(), "T955");
    for (int n : kanal5) EXPECT_FALSE(k.uctr_funktion[n].enabled()) << n;

    // A channel nobody holds: its pickers enabled, no reason.
    kanal_zeigen(3);
    // Channel 3's twelve pickers start at 84 + 12 = 96; channel 5's are hidden again.
    EXPECT_EQ(sichtbare_picker().front(), 96);
    EXPECT_EQ(sichtbare_picker().size(), 12u);
    EXPECT_EQ(k.lab_prop_verfuegbar->caption(), "");
    EXPECT_TRUE(k.uctr_funktion[96].enabled());
    EXPECT_TRUE(k.uctr_funktion[120].visible() == false);

    // A holder whose reason the language leaves without a text still holds its channel.
    liste(S1).benutzer_waehlt(0);
    k.chk_cv476[6].set_wert(1);  // control pad 1 on Prop #5
    h.sprachtexte[700] = QString();
    kanal_zeigen(5);
    EXPECT_EQ(k.lab_prop_verfuegbar->caption(), "");
    for (int n : kanal5) EXPECT_FALSE(k.uctr_funktion[n].enabled()) << n;
}

// Every picker of every channel reads, from its column's captions above it and its row's
// letter left of it, as the printout names it: "In position" "A" "(static)" and so on, all
// inside the assignment frame.
TEST_F(Kanaele, JederPickerHatSpaltenUndZeilenbeschriftung) {
    auto& k = h.konfig;
    for (int n : {343, 344, 345, 346, 352}) h.sprachtexte[size_t(n)] = "T" + QString::number(n);
    // Writes the texts set just above into the window's captions, so the column labels read "T343"
    // and so on.
    hauptfenster::sprachtexte_schreiben(h, h.name());
    const auto& rahmen = k.fra_config[17];
    std::vector<const formular::Bezeichnung*> labels;
    for (formular::Steuerelement* e : h.elemente())
        if (e->art() == formular::Art::Bezeichnung && e->eltern() == &rahmen && e->visible())
            labels.push_back(static_cast<const formular::Bezeichnung*>(e));
    for (const auto* l : labels) {
        const auto& g = l->geometrie();
        EXPECT_TRUE(g.links >= 60 && g.oben >= 200 && g.rechts() <= rahmen.breite() - 60 &&
                    g.unten() <= rahmen.hoehe() - 60)
            << l->voller_name().toStdString() << " lies outside its frame";
    }
    const char* const buchstaben[] = {"A", "B", "C", "D"};
    for (int c = 2; c <= 16; ++c)
        for (int p = 0; p < 12; ++p) {
            const auto& w = k.uctr_funktion[84 + 12 * (c - 2) + p].geometrie();
            QStringList oben;
            QString links;
            // The row letter is the nearest label ending left of the picker whose middle lies
            // within 60 of the picker's middle.
            int naechst = 1 << 30;
            for (const auto* l : labels) {
                const auto& g = l->geometrie();
                if (g.links == w.links && g.unten() <= w.oben) oben << l->caption();
                const int abstand = w.links - g.rechts();
                if (std::abs(g.oben + g.hoehe / 2 - (w.oben + w.hoehe / 2)) <= 60 && abstand >= 0 && abstand < naechst) {
                    naechst = abstand;
                    links = l->caption();
                }
            }
            // Pickers go in groups of four: group p / 4 gives the column's top caption T343 +
            // group and below it T352 for group 0 or T346 for the others; p % 4 gives the row
            // letter A..D.
            const int gruppe = p / 4;
            EXPECT_EQ((oben.join(' ') + " " + links).toStdString(),
                      QString("T%1 T%2 %3").arg(343 + gruppe).arg(gruppe == 0 ? 352 : 346).arg(buchstaben[p % 4]).toStdString())
                << "channel " << c << " picker " << p;
        }
}

// Where several hold a channel, the table shows the later one in this order wins: TRUPO over
// Nautic 1, a pad over TRUPO or Nautic 2, a servo over Bluetooth or volume, drive sound 2 over a
// servo, a motor over drive sound 2; an unheld channel gives an empty reason.
TEST_F(Kanaele, GrundTabelleEinSpaetererGewinnt) {
    auto& k = h.konfig;
    using editoren::kanaele::prop_belegt_grund;
    struct Fall {
        const char* was;
        std::function<void()> setzen;
        int kanal;
        const char* grund;
    };
    // Sets a list with its click handler detached, so two holders can share a channel the rule
    // would have split.
    auto ohne_regel = [](Liste& l, int c) {
        auto klick = l.bei_klick;
        l.bei_klick = nullptr;
        l.set_list_index(c);
        l.bei_klick = klick;
    };
    const Fall faelle[] = {
        {"Nautic 1", [&] { k.chk_cv005[4].set_wert(1); }, 5, "T498"},
        {"TRUPO", [&] { k.chk_cv005[1].set_wert(1); }, 5, "T499"},
        {"TRUPO and pad 1", [&] { k.chk_cv005[1].set_wert(1); k.chk_cv476[6].set_wert(1); }, 5, "T700"},
        {"Nautic 2", [&] { k.chk_cv008[3].set_wert(1); }, 6, "T500"},
        {"Nautic 2 and pad 2", [&] { k.chk_cv008[3].set_wert(1); k.chk_cv476[7].set_wert(1); }, 6, "T701"},
        {"Bluetooth", [&] { k.chk_cv477[3].set_wert(1); }, 8, "T529"},
        {"Bluetooth and a servo", [&] { k.chk_cv477[3].set_wert(1); liste(S2).benutzer_waehlt(8); }, 8,
         "Prop #8 T528"},
        {"volume", [&] { liste(Vol).benutzer_waehlt(4); }, 4, "Prop #4 T524"},
        {"pad 1 and volume", [&] { k.chk_cv476[6].set_wert(1); ohne_regel(liste(Vol), 5); }, 5, "Prop #5 T524"},
        {"volume and servo", [&] { ohne_regel(liste(Vol), 4); ohne_regel(liste(Ir1), 4); }, 4, "Prop #4 T528"},
        {"servo and drive sound 2", [&] { ohne_regel(liste(S1), 4); ohne_regel(liste(Fs2), 4); }, 4,
         "Prop #4 T497"},
        {"drive sound 2 and motor", [&] { liste(Fs2).benutzer_waehlt(7); liste(M4).benutzer_waehlt(7); }, 7,
         "Prop #7 T525"},
        {"another channel", [&] { liste(Vol).benutzer_waehlt(4); }, 3, ""},
    };
    for (const Fall& f : faelle) {
        // Every list and every system box the table uses is cleared before each case, so only that
        // case's holders count.
        for (int i = 0; i < Listen; ++i) liste(i).set_list_index(0);
        for (int b : {1, 4}) k.chk_cv005[b].set_wert(0);
        for (int b : {6, 7}) k.chk_cv476[b].set_wert(0);
        k.chk_cv008[3].set_wert(0);
        k.chk_cv477[3].set_wert(0);
        f.setzen();
        EXPECT_EQ(prop_belegt_grund(h, f.kanal), f.grund) << f.was;
    }
    // Bluetooth leaves a servo on Prop #8 where it is.
    EXPECT_EQ(liste(S2).list_index(), 0);
    liste(S2).benutzer_waehlt(8);
    k.chk_cv477[3].set_wert(1);
    EXPECT_EQ(liste(S2).list_index(), 8);
}

// Clicking any box of chk_cv142 or chk_cv148 must mark the project changed; the flag is cleared
// before each click so each box is checked on its own.
TEST_F(Kanaele, InversionMarkiertGeaendert) {
    for (auto* kaesten : {&h.konfig.chk_cv142, &h.konfig.chk_cv148})
        for (auto& [b, kasten] : *kaesten) {
            h.zustand.projekt_geaendert = false;
            kasten->benutzer_klick();
            EXPECT_TRUE(h.zustand.projekt_geaendert) << kasten->voller_name().toStdString();
        }
}

}  // namespace
