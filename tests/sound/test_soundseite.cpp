// The sound rows: output and sequence boxes, play modes, the volume field, the file-name
// field, delete and play, the hints; the choice of a file through the picker or the
// system dialog, with the partner files of the sound functions.

#include "sound_fixture.h"

#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "projekt/neues_projekt.h"
#include "sound/soundauswahl.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFile>

#include <functional>

using formular::Symbol;
using sound::Soundauswahl;

namespace {

// Fixture for the sound rows; zeilen_slot maps each row to a slot depending on the page shown, so
// the helpers resolve a row's slot at the moment they are called.
class Soundzeilen : public testhilfen::SoundTest {
protected:
    hauptfenster::Soundzeilen& z() { return h.zeilen; }
    projekt::Soundslot& slot_von(int zeile) { return h.soundtabelle[h.zeilen_slot[size_t(zeile)]]; }
    // chk_ausgang and chk_sequenz hold one pointer per box number, each to a control array indexed
    // by row.
    formular::Kontrollkasten& ausgang(int zeile, int n) { return (*z().chk_ausgang[size_t(n)])[zeile]; }
    formular::Kontrollkasten& sequenz(int zeile, int k) { return (*z().chk_sequenz[size_t(k)])[zeile]; }
    // Clears both change flags and the status line, so a test sees only what its own action marks.
    void unmarkiert() {
        h.zustand.projekt_geaendert = false;
        h.zustand.sounds_geaendert = false;
        h.lab_status.set_caption(QString());
    }
    // Marked means the project flag is set and a status text is shown.
    bool markiert() const { return h.zustand.projekt_geaendert && !h.lab_status.caption().isEmpty(); }
    // Shows sound page n (1..5).
    void seite(int n) {
        // Tabs count from 0, pages from 1; seite_anzeigen fills the rows for the new tab.
        h.xts_main.set_aktiver_tab(n - 1);
        h.seite_anzeigen();
    }
    // The row of the page shown that edits slot s.
    int zeile_von(int s) const {
        // Gives −1 when no row of the shown page edits slot s.
        for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i)
            if (h.zeilen_slot[size_t(i)] == s) return i;
        return -1;
    }
    QString ordner(const QString& name) {
        // Creates the folder below the source folder if needed and returns its path.
        const QString p = quellen.filePath(name);
        QDir().mkpath(p);
        return p;
    }
};

TEST_F(Soundzeilen, AusgangsUndSequenzkaestenSetzenIhrBitUndMarkieren) {
    struct Fall {
        bool sequenz;
        int n;
        std::int16_t ausgang_vorher, sequenz_vorher;
        std::int16_t ausgang_nachher, sequenz_nachher;
    };
    // Output box n sets bit n−1, so box 16 sets 0x8000, stored as −32768; sequence box k sets bit
    // k+7, box 1 giving 0x0100 and box 4 giving 0x0800; neither kind touches the other mask.
    const Fall faelle[] = {
        {false, 16, 0, 0, std::int16_t(-32768), 0},  // box 16 is the sign bit
        {false, 1, 0x0100, 0, 0x0101, 0},
        {false, 14, 0, 0x0800, 0x2000, 0x0800},
        {true, 3, 0x1234, 0, 0x1234, 0x0400},  // the output mask is untouched
        {true, 1, std::int16_t(-1), 0x0800, std::int16_t(-1), 0x0900},
        {true, 4, 0, 0, 0, std::int16_t(0x0800)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << (f.sequenz ? "sequence " : "output ") << f.n);
        slot_von(2).ausgang = f.ausgang_vorher;
        slot_von(2).sequenz = f.sequenz_vorher;
        // The redraw shows the stored masks, so the chosen box must start unticked.
        h.seite_anzeigen();
        unmarkiert();
        auto& kasten = f.sequenz ? sequenz(2, f.n) : ausgang(2, f.n);
        ASSERT_EQ(kasten.wert(), 0);
        kasten.benutzer_klick();
        EXPECT_EQ(slot_von(2).ausgang, f.ausgang_nachher);
        EXPECT_EQ(slot_von(2).sequenz, f.sequenz_nachher);
        EXPECT_TRUE(markiert());
        // A box click marks the project but not the sounds, since no file or volume changed.
        EXPECT_FALSE(h.zustand.sounds_geaendert);
        // The second click clears the same bit and restores both masks exactly.
        kasten.benutzer_klick();  // and back
        EXPECT_EQ(slot_von(2).ausgang, f.ausgang_vorher);
        EXPECT_EQ(slot_von(2).sequenz, f.sequenz_vorher);
    }
}

TEST_F(Soundzeilen, ModusOptionSetztModeUndMarkiert) {
    seite(3);
    const int i = zeile_von(106);
    ASSERT_GE(i, 0);
    // Slot 106's row shows option 3, and clicking it stores mode 2.
    ASSERT_TRUE((*z().opt_mode[3])[i].visible());
    unmarkiert();
    (*z().opt_mode[3])[i].benutzer_klick();
    EXPECT_EQ(h.soundtabelle[106].mode, 2);
    EXPECT_TRUE(markiert());
}

TEST_F(Soundzeilen, RollenUeberZeilenMarkiertNichts) {
    // Values a redraw could disturb; the largest mask, 74 × 37 = 2738, fits an int16.
    for (int s = 1; s <= 74; ++s) {
        h.soundtabelle[s].volume = std::int16_t(150 + s);
        h.soundtabelle[s].ausgang = std::int16_t(s * 37);
        h.soundtabelle[s].sequenz = 0x0500;
    }
    seite(1);
    unmarkiert();
    // Scrolling refills the rows from the slots; that filling must neither write back into the
    // slots nor set a change flag.
    for (int pos : {5, 17, 40, 0}) {
        z().scroll_sound->set_wert(pos);
        h.seite_anzeigen();
    }
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_FALSE(h.zustand.sounds_geaendert);
    EXPECT_TRUE(h.lab_status.caption().isEmpty());
    for (int s = 1; s <= 74; ++s) {
        ASSERT_EQ(h.soundtabelle[s].volume, 150 + s);
        ASSERT_EQ(h.soundtabelle[s].ausgang, std::int16_t(s * 37));
    }
}

TEST_F(Soundzeilen, LautstaerkeWirdBeimVerlassenGeprueft) {
    struct Fall {
        const char* text;
        bool angenommen;
        int volume;
    };
    // Only 10 to 300 is taken, leading zeros allowed ("0150" is 150); an empty field is refused
    // like an out-of-range number.
    const Fall faelle[] = {{"9", false, 120}, {"301", false, 120}, {"", false, 120},
                           {"10", true, 10},  {"300", true, 300},  {"0150", true, 150}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        slot_von(0).volume = 120;
        h.seite_anzeigen();
        unmarkiert();
        auto& feld = z().txt_volume[0];
        feld.benutzer_fokus_erhalten();
        feld.benutzer_text(f.text);
        // While typing the slot keeps its volume; the change marks.
        EXPECT_EQ(slot_von(0).volume, 120);
        EXPECT_TRUE(markiert());
        EXPECT_TRUE(h.zustand.sounds_geaendert);
        const size_t boxen = dienste.dialog.aufrufe.size();
        // A refused value raises a box that must be answered; focus and typed text stay so the
        // user can correct them.
        if (!f.angenommen) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        feld.benutzer_fokus_verloren();
        EXPECT_EQ(slot_von(0).volume, f.volume);
        if (f.angenommen) {
            EXPECT_EQ(dienste.dialog.aufrufe.size(), boxen);
        } else {
            ASSERT_EQ(dienste.dialog.aufrufe.size(), boxen + 1);
            const auto& box = dienste.dialog.aufrufe.back();
            EXPECT_EQ(box.text, "<328>10 - 300<330>");
            EXPECT_EQ(box.titel, "<331>");
            EXPECT_EQ(box.symbol, Symbol::Fehler);
            EXPECT_TRUE(feld.hat_fokus());
            EXPECT_EQ(feld.text(), f.text);  // the text stays as typed
        }
    }
}

TEST_F(Soundzeilen, LautstaerkeMeldungPrueftNichtNochEinmal) {
    auto& feld = z().txt_volume[0];
    feld.benutzer_fokus_erhalten();
    feld.benutzer_text("5");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    // The box takes the focus while it is up: that leaving checks nothing.
    dienste.dialog.bei_aufruf = [&](const testhilfen::SkriptDialog::Aufruf&) {
        feld.benutzer_fokus_verloren();
    };
    feld.benutzer_fokus_verloren();
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
}

TEST_F(Soundzeilen, LautstaerkeNimmtNurZiffern) {
    auto& feld = z().txt_volume[0];
    // A refused key comes back as 0; backspace passes, and pasted text keeps only its digits.
    EXPECT_EQ(feld.benutzer_zeichen('a'), 0);
    EXPECT_EQ(feld.benutzer_zeichen('-'), 0);
    EXPECT_EQ(feld.benutzer_zeichen('.'), 0);
    EXPECT_EQ(feld.benutzer_zeichen('7'), '7');
    EXPECT_EQ(feld.benutzer_zeichen(formular::taste::zurueck), formular::taste::zurueck);
    EXPECT_EQ(feld.benutzer_zeichenfolge("1a2,5"), "125");
}

TEST_F(Soundzeilen, DateinamensfeldErgaenztDenProjektordner) {
    h.zustand.projektordner = "/home/anna/Projekte/Lkw/";
    struct Fall {
        const char* eingabe;
        const char* filename;
    };
    // A relative input gets the project folder in front; a drive letter, a UNC path or a leading
    // slash counts as absolute and stays as typed; empty stays empty.
    const Fall faelle[] = {
        {"motor.wav", "/home/anna/Projekte/Lkw/motor.wav"},
        {"sounds/hupe.wav", "/home/anna/Projekte/Lkw/sounds/hupe.wav"},
        {"C:\\Sounds\\hupe.wav", "C:\\Sounds\\hupe.wav"},
        {"\\\\server\\sounds\\hupe.wav", "\\\\server\\sounds\\hupe.wav"},
        {"/media/karte/hupe.wav", "/media/karte/hupe.wav"},
        {"", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        EXPECT_EQ(sound::dateiname_aus_eingabe(f.eingabe, h.zustand.projektordner), f.filename);
        // A different text first lets the typed input count as a change.
        z().txt_filename[1].set_text("x");
        unmarkiert();
        z().txt_filename[1].benutzer_text(f.eingabe);
        EXPECT_EQ(slot_von(1).filename, f.filename);
        // A typed path changes the project, so leaving asks to save it.
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
    unmarkiert();
    // Any key in the name field also marks the sounds as changed.
    EXPECT_EQ(z().txt_filename[1].benutzer_zeichen('q'), 'q');
    EXPECT_TRUE(h.zustand.sounds_geaendert);
    // A file of the project folder is shown by name and gets its folder back on a redraw.
    slot_von(1).filename = "/home/anna/Projekte/Lkw/motor.wav";
    // The redraw shows the name relative to the project folder but keeps the full path in the
    // slot.
    h.seite_anzeigen();
    EXPECT_EQ(z().txt_filename[1].text(), "motor.wav");
    EXPECT_EQ(slot_von(1).filename, "/home/anna/Projekte/Lkw/motor.wav");
}

TEST_F(Soundzeilen, LoeschenLeertDenSlotUndSetztLautstaerke100) {
    // One second of silence at volume 150, so deleting visibly resets volume and length.
    wav(h.zeilen_slot[3], "leer.wav", 1, 22050, 8, QByteArray(22050, '\x80'), 150);
    h.seite_anzeigen();
    ASSERT_EQ(z().txt_volume[3].text(), "150");
    unmarkiert();
    z().cmd_delete[3].klick();
    EXPECT_TRUE(slot_von(3).filename.isEmpty());
    EXPECT_EQ(slot_von(3).volume, 100);
    EXPECT_EQ(z().txt_volume[3].text(), "100");
    EXPECT_EQ(z().lab_laenge[3].caption(), "0:00,000");
    EXPECT_TRUE(markiert());
    EXPECT_TRUE(h.zustand.sounds_geaendert);
    // The reset values survive a redraw, so they were stored in the slot and not only in the
    // controls.
    h.seite_anzeigen();
    EXPECT_EQ(z().txt_volume[3].text(), "100");
    EXPECT_TRUE(z().txt_filename[3].text().isEmpty());
}

TEST_F(Soundzeilen, AbspielenGibtDieDateiDemKlangdienst) {
    const QString pfad = wav(h.zeilen_slot[0], "a.wav", 1, 22050, 8, "\x80\x80");
    // Row 1's slot is empty, so its button plays nothing.
    h.soundtabelle[h.zeilen_slot[1]].filename.clear();
    z().cmd_play[1].klick();
    z().cmd_play[0].klick();
    z().cmd_play[0].klick();
    // Each click on a filled row plays again, with nothing skipped for a repeat.
    EXPECT_EQ(dienste.klang.gespielt, QStringList({pfad, pfad}));
    // Without a sound service a click must return quietly; nothing else is checked.
    formular::dienste().klang = nullptr;  // no sound service: silence
    z().cmd_play[0].klick();
}

TEST_F(Soundzeilen, HinweiseNennenZeileUndSteuerelement) {
    seite(3);
    // Output 14's hint takes its name from txt_a_name[13], index n−1; output 2 has no name and
    // gets no parentheses.
    h.konfig.txt_a_name[13].set_text("Blinker links");
    // The row description without its last character is the name every hint embeds.
    const QString n = h.zeilen.lab_beschreibung[0].caption().chopped(1);
    ASSERT_FALSE(n.isEmpty());
    auto hinweis = [&](formular::Steuerelement& e) {
        h.lab_ausgeloest.set_caption("alt");
        e.benutzer_maus_ueber();
        return h.lab_ausgeloest.caption();
    };
    EXPECT_EQ(hinweis(ausgang(0, 14)), "<191><51> 14 (Blinker links)<192>" + n + "<193>");
    EXPECT_EQ(hinweis(ausgang(0, 2)), "<191><51> 2<192>" + n + "<193>");
    EXPECT_EQ(hinweis(sequenz(0, 2)), "<191><425>2<192>" + n + "<193>");
    EXPECT_EQ(hinweis(sequenz(0, 3)), "<191><466>1<192>" + n + "<193>");
    EXPECT_EQ(hinweis(z().cmd_open[0]), "<182>" + n + "<183>");
    EXPECT_EQ(hinweis(z().cmd_delete[0]), "<184>" + n + "<185>");
    EXPECT_EQ(hinweis(z().cmd_play[0]), "<186>" + n + "<187>");
    EXPECT_EQ(hinweis(z().txt_volume[0]), "<342>" + n + "'");
    EXPECT_EQ(hinweis((*z().opt_mode[4])[0]), "<188>" + n + "<189><50><190>");
    EXPECT_EQ(hinweis(z().txt_filename[0]), n + "<180>\r\n\r\n" + h.zeilen_hinweis[0]);
    // Controls without a hint empty the hint line instead of leaving the old text.
    EXPECT_EQ(hinweis(z().lab_laenge[0]), "");
    EXPECT_EQ(hinweis(h.pic_sounds), "");
    h.lab_ausgeloest.set_caption("alt");
    h.benutzer_maus_ueber();
    EXPECT_EQ(h.lab_ausgeloest.caption(), "") << "the window background empties the hint too";
    seite(1);
    // On page 1 the open button's hint starts with a different text.
    EXPECT_TRUE(hinweis(z().cmd_open[0]).startsWith("<181>"));
}

// ---------------------------------------------------------------- the file choice

TEST(Partnerdateien, MarkerWerdenExaktUndUeberallErsetzt) {
    // Files that exist; the second group holds the ones a search ignoring letter case would
    // wrongly accept.
    const QStringList vorhanden = {
        "/s/motor_schleife.wav", "/s/motor_start.wav", "/s/motor_stop.wav", "/start/a_schleife.wav",
        "/schleife/a_schleife.wav", "/s/Start_schleife.wav",
        // what a search that ignored the letter case would find
        "/s/Motor_Start.wav", "/s/Motor_schleife.wav", "/s/Motor_stop.wav", "/s/START_schleife.wav",
        "/s/schleife_schleife.wav", "/s/START_stop.wav", "/s/stop_stop.wav",
    };
    auto existiert = [&](const QString& p) { return vorhanden.contains(p); };
    using L = std::vector<std::pair<int, QString>>;
    struct Fall {
        int slot;
        const char* pfad;
        L partner;
    };
    // Slots 100–102 and 103–105 each form a start, loop and stop trio; the chosen file's lowercase
    // marker is replaced throughout its path, folders included, to name the partners, and slots 99
    // and 106 belong to no trio.
    const Fall faelle[] = {
        {100, "/s/motor_start.wav", {{101, "/s/motor_schleife.wav"}, {102, "/s/motor_stop.wav"}}},
        {103, "/s/motor_start.wav", {{104, "/s/motor_schleife.wav"}, {105, "/s/motor_stop.wav"}}},
        {104, "/s/motor_schleife.wav", {{103, "/s/motor_start.wav"}, {105, "/s/motor_stop.wav"}}},
        {102, "/s/motor_stop.wav", {{100, "/s/motor_start.wav"}, {101, "/s/motor_schleife.wav"}}},
        // the folder's marker is replaced too: only the partner whose file exists counts
        {100, "/start/a_start.wav", {{101, "/schleife/a_schleife.wav"}}},
        // a capital letter is no marker
        {100, "/s/Motor_Start.wav", {}},
        {100, "/s/START_start.wav", {{101, "/s/START_schleife.wav"}, {102, "/s/START_stop.wav"}}},
        {101, "/s/Start_schleife.wav", {{102, "/s/Start_stop.wav"}}},  // does not exist
        {99, "/s/motor_start.wav", {}},
        {106, "/s/motor_start.wav", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.slot << " " << f.pfad);
        // Each case lists every candidate, and the expectation keeps only those whose file exists.
        L erwartet;
        for (const auto& p : f.partner)
            if (existiert(p.second)) erwartet.push_back(p);
        // The existence check is passed in as a callback, so no real files are involved.
        EXPECT_EQ(sound::partnerdateien(f.slot, f.pfad, existiert), erwartet);
    }
}

TEST_F(Soundzeilen, PickerWaehltDateiMitPartnernUndFrischtAllesAuf) {
    // Replacing the marker in folder and file name turns start_sounds/kran_start.wav into
    // schleife_sounds/kran_schleife.wav for slot 101, not the file beside it; slot 102's candidate
    // stop_sounds/kran_stop.wav does not exist.
    const QString o = ordner("start_sounds");
    testhilfen::wav_anlegen(o + "/kran_start.wav");
    testhilfen::wav_anlegen(o + "/kran_schleife.wav");
    ordner("schleife_sounds");
    testhilfen::wav_anlegen(quellen.filePath("schleife_sounds/kran_schleife.wav"));
    testhilfen::wav_anlegen(o + "/kran_Stop.WAV");
    // Neither notiz.txt nor the subfolder may appear in the file list.
    testhilfen::wav_anlegen(o + "/notiz.txt");
    ordner("start_sounds/unter");
    h.zustand.soundordner = o + "/";
    // With preview on, selecting a file plays it.
    h.sound_vorschau = true;
    seite(3);
    const int i = zeile_von(100);
    ASSERT_GE(i, 0);
    const QString bleibt = quellen.filePath("bleibt.wav");
    testhilfen::wav_anlegen(bleibt);
    // Slot 102's file must survive, since its partner path does not exist.
    h.soundtabelle[102].filename = bleibt;
    unmarkiert();

    // The handler runs when the picker is shown modally and works it like a user.
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& p = static_cast<Soundauswahl&>(f);
        EXPECT_EQ(p.name(), "frm_sound_select");
        EXPECT_EQ(p.caption(), "<366> (" + z().lab_beschreibung[i].caption().chopped(1) + ")");
        EXPECT_EQ(p.cmd_oeffnen.caption(), "<531>");
        EXPECT_EQ(p.cmd_abbrechen.caption(), "<532>");
        EXPECT_EQ(p.lab_dateiname.caption(), "<533>");
        EXPECT_EQ(p.chk_sound_preview.caption(), "<543>");
        EXPECT_EQ(p.chk_sound_preview.wert(), 1);
        EXPECT_EQ(p.gelisteter_ordner(), o);
        EXPECT_EQ(p.lab_path.caption(), QDir::toNativeSeparators(o + "/"));
        // "*.wav" in any letter case, sorted without regard to case
        EXPECT_EQ(p.File1.eintraege(), QStringList({"kran_schleife.wav", "kran_start.wav", "kran_Stop.WAV"}));
        EXPECT_EQ(p.Dir1.eintraege().back().trimmed(), "unter");
        EXPECT_FALSE(p.cmd_oeffnen.enabled());  // no file named yet
        // Index 1 of the sorted list is kran_start.wav.
        p.File1.benutzer_waehlt(1);
        EXPECT_EQ(p.txt_filename.text(), "kran_start.wav");
        EXPECT_EQ(dienste.klang.gespielt, QStringList({o + "/kran_start.wav"}));
        EXPECT_TRUE(p.cmd_oeffnen.enabled());
        p.cmd_oeffnen.klick();
        EXPECT_FALSE(p.sichtbar());
    });
    const int stopps = dienste.klang.stopps;
    // Mouse button 1 on the open button shows the picker.
    z().cmd_open[i].benutzer_maus_runter({1, 0, 0, 0});
    ASSERT_TRUE(dienste.dialog.alles_beantwortet());
    EXPECT_GT(dienste.klang.stopps, stopps);  // the preview ends with the window

    EXPECT_EQ(h.soundtabelle[100].filename, o + "/kran_start.wav");
    EXPECT_EQ(h.soundtabelle[101].filename, quellen.filePath("schleife_sounds/kran_schleife.wav"));
    EXPECT_EQ(h.soundtabelle[102].filename, bleibt);  // "kran_Stop" is no partner
    EXPECT_EQ(h.zustand.soundordner, o + "/");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_TRUE(h.zustand.sounds_geaendert);
    EXPECT_FALSE(h.lab_status.caption().isEmpty());
    // The check ran, the page shows the file, the function names know it.
    EXPECT_EQ(h.soundtabelle[100].abtastrate, 22050);
    // The full path is shown because the file lies outside the project folder.
    EXPECT_EQ(z().txt_filename[i].text(), o + "/kran_start.wav");
    ASSERT_TRUE(h.frm_funktionsauswahl);
    EXPECT_TRUE(h.frm_funktionsauswahl->opt_funktion[1].tooltip().contains("(kran_schleife.wav)"));
}

// A picker that keeps its function while the slot behind it is emptied names no file any
// more, however the slot was emptied; the dialog's option and the random sounds' labels
// follow too.
TEST_F(Soundzeilen, NamenFolgenDenGeleertenSlots) {
    using editoren::funktionen::funktion_2_cmb;
    auto& picker = h.konfig.uctr_funktion[252];  // Prop #16: New keeps it
    struct Fall {
        const char* was;
        std::function<void()> leeren;
    };
    const Fall faelle[] = {
        {"New", [&] { projekt::neues_projekt(h); }},
        {"deleted in its row",
         [&] {
             seite(3);
             z().cmd_delete[zeile_von(104)].klick();
         }},
        {"its file gone at the check",
         [&] {
             QFile::remove(h.soundtabelle[104].filename);
             dienste.dialog.antworte_meldung(formular::Antwort::Ok);
             sound::sounds_pruefen(h);
         }},
        {"its path typed away",
         [&] {
             seite(3);
             auto& feld = z().txt_filename[zeile_von(104)];
             feld.benutzer_text(QString());
             feld.benutzer_fokus_verloren();
         }},
    };
    // Each case refills slots 104 and 90 and gives the picker function 2; after
    // slotnamen_auffrischen it names slot 104's file.
    for (const Fall& f : faelle) {
        wav(104, "Hupe.wav", 1, 22050, 8, QByteArray(100, '\x80'));
        wav(90, "Regen.wav", 1, 22050, 8, QByteArray(100, '\x80'));
        picker.set_funktion_nr(2);
        sound::slotnamen_auffrischen(h);
        ASSERT_EQ(picker.funktion(), "<125> 2 (Hupe.wav)") << f.was;
        ASSERT_EQ(h.Label1[136].caption(), "(Regen.wav)");
        // After emptying, the picker keeps its function number but loses the name and tooltip.
        f.leeren();
        EXPECT_TRUE(h.soundtabelle[104].filename.isEmpty()) << f.was;
        EXPECT_EQ(picker.funktion_nr(), 2) << f.was;
        EXPECT_EQ(picker.funktion(), "<125> 2") << f.was;
        EXPECT_EQ(picker.tooltip(), "") << f.was;
        EXPECT_EQ(h.frm_funktionsauswahl->opt_funktion[2].tooltip(), funktion_2_cmb(h, 2)) << f.was;
        // Label 136 follows slot 90: empty if the emptying cleared slot 90 as well, otherwise its
        // file name.
        EXPECT_EQ(h.Label1[136].caption(), h.soundtabelle[90].filename.isEmpty() ? "" : "(Regen.wav)") << f.was;
        EXPECT_TRUE(dienste.dialog.alles_beantwortet()) << f.was;
    }
}

TEST_F(Soundzeilen, AbbrechenUndSchliessenAendernNichts) {
    const QString o = ordner("wavs");
    testhilfen::wav_anlegen(o + "/a.wav");
    // Values the picker must leave alone when nothing is opened.
    h.zustand.soundordner = "/anderswo/";
    h.soundtabelle[h.zeilen_slot[0]].filename = "/vorher.wav";
    unmarkiert();
    auto bedienen = [&](bool schliessfeld) {
        // schliessfeld is captured by value because the handler is stored and runs after bedienen
        // has returned.
        return [&, schliessfeld](formular::Formular& f) {
            auto& p = static_cast<Soundauswahl&>(f);
            p.ordner_oeffnen(o);
            p.File1.benutzer_waehlt(0);
            ASSERT_TRUE(p.cmd_oeffnen.enabled());
            if (schliessfeld)
                EXPECT_TRUE(p.benutzer_schliessen());
            else
                p.cmd_abbrechen.klick();
            EXPECT_FALSE(p.sichtbar());
        };
    };
    for (bool schliessfeld : {false, true}) {
        SCOPED_TRACE(schliessfeld);
        dienste.dialog.erwarte_modal(bedienen(schliessfeld));
        z().txt_filename[0].benutzer_klick();  // a click into the field opens the picker too
        ASSERT_TRUE(dienste.dialog.alles_beantwortet());
        // Cancel and the close box alike leave slot, sound folder and flags unchanged.
        EXPECT_EQ(h.soundtabelle[h.zeilen_slot[0]].filename, "/vorher.wav");
        EXPECT_EQ(h.zustand.soundordner, "/anderswo/");
        EXPECT_FALSE(h.zustand.projekt_geaendert);
        EXPECT_FALSE(h.zustand.sounds_geaendert);
    }
}

TEST_F(Soundzeilen, PickerOeffnetNurEineDatei) {
    const QString o = ordner("wavs");
    // A folder named like a WAV file.
    ordner("wavs/ordner.wav");
    testhilfen::wav_anlegen(o + "/a.wav");
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& p = static_cast<Soundauswahl&>(f);
        p.ordner_oeffnen(o);
        EXPECT_EQ(p.File1.eintraege(), QStringList({"a.wav"}));  // a folder is no file
        // An empty name, a folder and a missing file each leave open disabled, and a click on it
        // then sets no result.
        for (const char* name : {"", "ordner.wav", "fehlt.wav"}) {
            SCOPED_TRACE(name);
            p.txt_filename.benutzer_text(name);
            EXPECT_FALSE(p.cmd_oeffnen.enabled());
            p.cmd_oeffnen.klick();
            EXPECT_TRUE(p.ergebnis.isEmpty());
        }
        p.txt_filename.benutzer_text("a.wav");
        EXPECT_TRUE(p.cmd_oeffnen.enabled());
        p.File1.benutzer_doppelklick(0);  // a double click opens
        EXPECT_FALSE(p.sichtbar());
    });
    z().cmd_open[0].benutzer_maus_runter({1, 0, 0, 0});
    EXPECT_EQ(slot_von(0).filename, o + "/a.wav");
}

TEST_F(Soundzeilen, OhneVorschauSpieltEinKlickNichts) {
    const QString o = ordner("wavs");
    testhilfen::wav_anlegen(o + "/a.wav");
    // With preview off the box shows 0 and a selection plays nothing.
    h.sound_vorschau = false;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& p = static_cast<Soundauswahl&>(f);
        p.ordner_oeffnen(o);
        EXPECT_EQ(p.chk_sound_preview.wert(), 0);
        p.File1.benutzer_waehlt(0);
        EXPECT_EQ(p.txt_filename.text(), "a.wav");
        EXPECT_TRUE(dienste.klang.gespielt.isEmpty());
        p.chk_sound_preview.benutzer_klick();  // the box is the program's setting
        EXPECT_TRUE(h.sound_vorschau);
        p.File1.benutzer_waehlt(0);  // the same file again plays it now
        EXPECT_EQ(dienste.klang.gespielt, QStringList({o + "/a.wav"}));
        p.cmd_abbrechen.klick();
    });
    z().cmd_open[0].benutzer_maus_runter({1, 0, 0, 0});
}

TEST_F(Soundzeilen, OrdnerUndLaufwerkeDesPickers) {
    const QString o = ordner("a/b");
    ordner("a/b/c");
    ordner("a/b/D");
    testhilfen::wav_anlegen(quellen.filePath("a/x.wav"));
    // Two drives are registered with the fixture's drive service; the second path does not exist,
    // so that drive is not ready.
    dienste.laufwerke.laufwerke["/"] = {3, "", 0};
    dienste.laufwerke.laufwerke["/gibt/es/nicht/"] = {2, "KARTE", 0};
    // Built directly, with a translator that renders text n as "<n>" and the program's preview
    // setting.
    Soundauswahl p([](int n) { return "<" + QString::number(n) + ">"; }, h.sound_vorschau);
    ASSERT_TRUE(p.ordner_oeffnen(o));
    // The folder list runs from the root down to the open folder, then its subfolders, c before D
    // whatever the case.
    const QStringList pfade = p.ordnerpfade();
    EXPECT_EQ(pfade.front(), "/");
    EXPECT_EQ(pfade.mid(pfade.size() - 3), QStringList({o, o + "/c", o + "/D"}));
    EXPECT_EQ(p.Dir1.list_index(), int(pfade.size()) - 3);
    // A click on a folder above lists its files without opening it.
    p.Dir1.benutzer_waehlt(int(pfade.size()) - 4);
    EXPECT_EQ(p.File1.eintraege(), QStringList({"x.wav"}));
    EXPECT_EQ(p.offener_ordner(), o);
    // A double click opens it.
    p.Dir1.benutzer_doppelklick(int(pfade.size()) - 4);
    EXPECT_EQ(p.offener_ordner(), quellen.filePath("a"));
    // Opening a missing folder fails and keeps the current one.
    EXPECT_FALSE(p.ordner_oeffnen(quellen.filePath("fehlt")));
    EXPECT_EQ(p.offener_ordner(), quellen.filePath("a"));

    // A drive that is not ready shows the system's text and leaves the lists alone.
    const QStringList wurzeln = p.laufwerkswurzeln();
    const int karte = int(wurzeln.indexOf("/gibt/es/nicht/"));
    ASSERT_GE(karte, 0);
    const int vorher = p.Drive1.list_index();
    const QStringList dir_vorher = p.Dir1.eintraege();
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    // The card drive is not ready: a box with the system text appears, and drive choice and folder
    // list stay as they were.
    p.Drive1.benutzer_waehlt(karte);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, Soundauswahl::laufwerk_nicht_bereit("/gibt/es/nicht/"));
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
    EXPECT_EQ(p.Drive1.list_index(), vorher);
    EXPECT_EQ(p.Dir1.eintraege(), dir_vorher);
    // Choosing the root drive opens its root.
    p.Drive1.benutzer_waehlt(int(wurzeln.indexOf("/")));
    EXPECT_EQ(p.offener_ordner(), "/");
}

TEST_F(Soundzeilen, AndereMaustasteOeffnetDenSystemdialog) {
    // Mouse button 2 opens the system's file dialog instead of the picker.
    const QString datei = quellen.filePath("hupe.wav");
    testhilfen::wav_anlegen(datei);
    h.zustand.soundordner = quellen.path() + "/";
    dienste.dialog.antworte_oeffnen(datei);
    z().cmd_open[0].benutzer_maus_runter({2, 0, 0, 0});
    const auto& a = dienste.dialog.aufrufe.at(0);
    EXPECT_EQ(a.auswahl.startordner, quellen.path() + "/");
    EXPECT_EQ(a.auswahl.standard_endung, "wav");
    EXPECT_EQ(a.auswahl.filter, "<281>");
    EXPECT_EQ(slot_von(0).filename, datei);
    unmarkiert();
    // An empty answer is a cancel: the slot keeps its file and nothing is marked.
    dienste.dialog.antworte_oeffnen("");  // cancelled
    z().cmd_open[0].benutzer_maus_runter({2, 0, 0, 0});
    EXPECT_EQ(slot_von(0).filename, datei);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

}  // namespace
