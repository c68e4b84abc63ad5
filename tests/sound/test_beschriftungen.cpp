// The texts around the sounds: the turned column titles over the sound rows and the light
// switch, the pickers' tooltips and the random sounds' name labels.

#include "sound_fixture.h"

#include "sound/soundseite.h"

#include <map>

using formular::Zeichenbefehl;

namespace {

// Fixture for the texts of the sound page, on the started window where each language text reads as
// its own number in angle brackets.
class Beschriftungen : public testhilfen::SoundTest {
protected:
    // Title text by its x, all turned upwards at one y.
    static std::map<double, QString> titel(const formular::Bild& b, double y, int pixel) {
        // Keyed by x, so the map's size counts distinct columns and a later text at the same x
        // replaces an earlier one; any command that is not a text turned 90 degrees at the given y
        // and pixel height fails the test.
        std::map<double, QString> m;
        for (const auto& z : b.befehle()) {
            EXPECT_EQ(z.typ, Zeichenbefehl::Typ::Text);
            EXPECT_EQ(z.winkel, 90);
            EXPECT_EQ(z.y1, y);
            EXPECT_EQ(z.pixelhoehe, pixel);
            m[z.x1] = z.text;
        }
        return m;
    }
};

TEST_F(Beschriftungen, SpaltentitelJeSeite) {
    for (int seite = 1; seite <= 7; ++seite) {
        SCOPED_TRACE(seite);
        h.seite = seite;
        // Cleared before each call, so the light switch titles checked below come from this call's
        // drawing and not from an earlier page.
        h.pic_lichtschalter.leeren();
        sound::spaltentitel_zeichnen(h);
        const auto t = titel(h.pic_label_sound, 92, 11);
        if (seite >= 6) {
            EXPECT_TRUE(t.empty());
        } else {
            // Page 3 carries four titles more than pages 1, 2, 4 and 5, among them the ones at x 6
            // and 48.
            EXPECT_EQ(t.size(), seite == 3 ? 26u : 22u);
            EXPECT_EQ(t.count(6), seite == 3 ? 1u : 0u);
            if (seite == 3) {
                EXPECT_EQ(t.at(48), "<50>");
            }
            EXPECT_EQ(t.at(69), "<51> 1");
            EXPECT_EQ(t.at(195), "<51> 10");
            EXPECT_EQ(t.at(279), "<51> 16");
            EXPECT_EQ(t.at(317), "<432> 2");
            EXPECT_EQ(t.at(343), "<465> 1");
            EXPECT_EQ(t.at(389), "<52>");
            EXPECT_EQ(t.at(435), "<53>");
        }
        // The light switch's titles on every call, whatever page is shown.
        const auto l = titel(h.pic_lichtschalter, 135, 12);
        ASSERT_EQ(l.size(), 13u);
        EXPECT_EQ(l.at(4), "<202>");
        EXPECT_EQ(l.at(166), "<60><615>");
        EXPECT_EQ(l.at(220), "<555><615>");
        EXPECT_EQ(l.at(328), "<614>");
    }
}

// Run from the window's paint: no events run and the same titles tell no view.
TEST_F(Beschriftungen, GleicheTitelMeldenNichts) {
    struct Zaehler : formular::Beobachter {
        int n = 0;
        void modell_geaendert(formular::Steuerelement&, formular::Aenderung was) override {
            // Counts only drawing changes, the notification that a redraw with new titles sends.
            n += was == formular::Aenderung::Zeichnung;
        }
    } zaehler;
    h.seite = 3;
    sound::spaltentitel_zeichnen(h);
    h.pic_label_sound.anmelden(&zaehler);
    h.pic_lichtschalter.anmelden(&zaehler);
    // Baseline of the waiter's calls: the second drawing must process no events.
    const int gewartet = dienste.warter.aufrufe;
    sound::spaltentitel_zeichnen(h);
    EXPECT_EQ(zaehler.n, 0);
    EXPECT_EQ(dienste.warter.aufrufe, gewartet);
    // The light switch titles do not depend on the page, so only one of the two pictures reports.
    h.seite = 2;
    sound::spaltentitel_zeichnen(h);
    EXPECT_EQ(zaehler.n, 1) << "only the sound titles changed";
    // Removed before the local counter is destroyed, so neither picture keeps a pointer to it.
    h.pic_label_sound.abmelden(&zaehler);
    h.pic_lichtschalter.abmelden(&zaehler);
}

TEST_F(Beschriftungen, ZufallsoundsUndPickerTooltips) {
    // Names of 10, 17 and 25 characters: the shortest shows whole in parentheses with no tooltip,
    // the other two get "..." and the full name as tooltip, and the longest is cut to its first 19
    // characters.
    const QString zehn = "abcdef.wav", siebzehn = "abcdefghijkl1.wav", fuenfundzwanzig = "abcdefghijklmnopqrstu.wav";
    const struct {
        QString datei, caption, tooltip;
    } faelle[] = {
        {"", "", ""},
        {"/x/" + zehn, "(" + zehn + ")", ""},
        {"/x/" + siebzehn, "(" + siebzehn + "...)", siebzehn},
        {"/x/" + fuenfundzwanzig, "(" + fuenfundzwanzig.left(19) + "...)", fuenfundzwanzig},
    };
    // Slots 90 to 97 take the four cases twice over; their labels are 136 to 143.
    for (int k = 0; k < 8; ++k) h.soundtabelle[90 + k].filename = faelle[k % 4].datei;
    auto& picker = h.konfig.uctr_funktion[100];
    picker.set_funktion_nr(3);  // sound function 3: slot 106
    h.soundtabelle[106].filename = "/ordner/horn.wav";
    auto& ohne = h.konfig.uctr_funktion[101];
    // Function 40 takes no sound name, so its old tooltip "alt" must be cleared.
    ohne.set_funktion_nr(40);
    ohne.set_tooltip("alt");
    sound::beschriftungen_aktualisieren(h);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(h.Label1[136 + k].caption(), faelle[k % 4].caption);
        EXPECT_EQ(h.Label1[136 + k].tooltip(), faelle[k % 4].tooltip);
    }
    EXPECT_EQ(picker.tooltip(), "horn.wav");
    EXPECT_TRUE(ohne.tooltip().isEmpty());
    EXPECT_EQ(h.Label1[136].eltern(), &h.konfig.fra_config[16]);
}

}  // namespace
