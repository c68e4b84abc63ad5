// The language texts of the main window and the function selection dialog: which
// control, which property, which text. Walked in this order by sprache_anwenden.

#include "hauptfenster/sprache.h"

namespace hauptfenster {

namespace {

using E = Spracheigenschaft;

// Builds a language-text piece: nr is the number in the language table, and no literal, window
// value or replacement is set, so the text is used exactly as the language file gives it.
Textstueck T(int nr) { return Textstueck{nr, {}, Sprachwert::keiner, {}, {}}; }
// The same, with one replacement pair: each occurrence of `ersetze` in the language text becomes
// `durch` when the text is composed. For example, T(575, " M-LNK-3", "") takes text 575 and drops
// " M-LNK-3" from it.
Textstueck T(int nr, const char* ersetze, const char* durch) {
    return Textstueck{nr, {}, Sprachwert::keiner, QString::fromUtf8(ersetze), QString::fromUtf8(durch)};
}
// A literal piece: nr -1 marks it as no language text, so the word reads the same in every
// language.
Textstueck W(const QString& wort) { return Textstueck{-1, wort, Sprachwert::keiner, {}, {}}; }
// Byte strings are read as UTF-8.
Textstueck W(const char* wort) { return W(QString::fromUtf8(wort)); }
// Writes the number in decimal, so W(3) gives "3". Used for the running numbers of tabs, labels
// and list entries.
Textstueck W(int zahl) { return W(QString::number(zahl)); }
// A piece filled from the window each time the text is composed, so the caption follows the
// window's current value. It has nr -1 and an empty word.
Textstueck V(Sprachwert w) { return Textstueck{-1, {}, w, {}, {}}; }

// Collects assignments in call order. `formular` is stamped onto every assignment added, so a
// section that switches it must switch it back, or every later assignment would name the wrong
// form.
struct Tafel {
    std::vector<Sprachzuordnung> z;
    QString formular = hauptformular;

    // The only place that appends. Index -1 means the control is no element of a control array.
    // `teil` is a tab number for Reiter, an entry number for Eintrag and 0 otherwise. Control
    // names are read as Latin-1.
    void setze(const char* name, int index, E e, int teil, Textrezept t) {
        z.push_back({formular, QString::fromLatin1(name), index, e, teil, std::move(t)});
    }
    void caption(const char* name, Textrezept t) { setze(name, -1, E::Caption, 0, std::move(t)); }
    void caption(const char* name, int index, Textrezept t) {
        setze(name, index, E::Caption, 0, std::move(t));
    }
    // Always takes an index; for Toolbar1 the index is the button's 1-based position.
    void tooltip(const char* name, int index, Textrezept t) {
        setze(name, index, E::Tooltip, 0, std::move(t));
    }
    // The strip is a single control (index -1), and the tab number travels in `teil`.
    void reiter(const char* name, int tab, Textrezept t) {
        setze(name, -1, E::Reiter, tab, std::move(t));
    }
    // `index` picks which list of a list array (-1 for a single list), and `nr` is the entry
    // number within it, stored as `teil`.
    void eintrag(const char* name, int index, int nr, Textrezept t) {
        setze(name, index, E::Eintrag, nr, std::move(t));
    }
    // Elements given as "element: language text" pairs.
    void captions(const char* name, std::initializer_list<std::pair<int, int>> paare) {
        // Each pair becomes a caption of exactly one language text with no literal around it.
        for (auto [element, nr] : paare) caption(name, element, {T(nr)});
    }
};

void menues(Tafel& t) {
    // The "&" is a literal in front of text 0, so it is there whatever the language file holds.
    t.caption("mnu_datei", {W("&"), T(0)});
    t.caption("mnu_datei_beenden", {T(12)});
    t.caption("mnu_sdcard", {T(1)});
    t.caption("mnu_sdcard_format", {T(341)});
    t.caption("mnu_sprache", {T(2)});
    // The data cable menu drops " M-LNK-3" from text 575, while the frame fra_m_lnk_3 below shows
    // text 575 unchanged.
    t.caption("mnu_datenkabel", {T(575, " M-LNK-3", "")});
    t.caption("mnu_hilfe", {T(3)});
    t.caption("mnu_datenkabel_speed", {T(669)});
    t.caption("mnu_datei_neu", {T(4)});
    t.caption("mnu_datenkabel_reset", {T(712)});
    t.caption("mnu_datei_oeffnen", {T(5)});
    t.caption("mnu_hilfe_bedienungsanleitung", {T(16)});
    t.caption("mnu_datei_speichern", {T(6)});
    t.caption("mnu_hilfe_diagnose", {T(17)});
    t.caption("mnu_datei_speichernunter", {T(7)});
    t.caption("mnu_hilfe_diagnose_sd", {T(424)});
    t.caption("mnu_datei_import_from_sd", {T(702)});
    t.caption("mnu_hilfe_soundsimulation", {T(364)});
    t.caption("mnu_datei_print_funktionsbelegung", {T(445)});
    t.caption("mnu_hilfe_rs232_function", {T(537)});
    t.caption("mnu_datei_config_rs232", {T(268)});
    t.caption("mnu_hilfe_info", {T(18)});
    t.caption("mnu_datei_update_automatic", {T(8)});
    t.caption("mnu_datei_sounds_laden", {T(10)});
    t.caption("mnu_datei_update_manuell", {T(9)});
    t.caption("mnu_datei_sound_center", {T(75)});
    t.caption("mnu_datei_tonarix_laden", {T(11)});

    // Context menus of the sequence grids.
    t.captions("mnu_a_sequenz", {{0, 430}, {1, 431}, {3, 435}, {5, 437}, {6, 438}});
    // The element numbers differ from mnu_a_sequenz: there 437 and 438 sit at 5 and 6, here at 3
    // and 4.
    t.captions("mnu_s_sequenz", {{0, 430}, {1, 431}, {3, 437}, {4, 438}});
    t.captions("mnu_f_sequenz", {{0, 430}, {1, 431}, {3, 437}, {4, 438}});
}

void registerleisten(Tafel& t) {
    // The -1 only fills position 1. The loop tests i == 1 itself and gives that tab text 19
    // followed by " 2".
    const int haupt[] = {19, -1, 20, 22, 489, 23, 21};
    for (int i = 0; i < 7; ++i)
        t.reiter("xts_main", i, i == 1 ? Textrezept{T(19), W(" 2")} : Textrezept{T(haupt[i])});

    // -1 marks tab 4, which gets the literal "S-BUS/ZRBD" in every language.
    const int konfig[] = {24, 222, 29, 27, -1, 25, 28, 358, 706, 223, 380, 630};
    for (int i = 0; i < 12; ++i)
        t.reiter("xts_konfig", i, konfig[i] < 0 ? Textrezept{W("S-BUS/ZRBD")} : Textrezept{T(konfig[i])});

    // Only tab 0 of xts_servo is assigned. Tabs 1 and 2 keep the German captions form_load sets
    // before the language is applied.
    t.reiter("xts_servo", 0, {T(466), W(" 1 + 2")});
    t.reiter("xts_fahrsound", 0, {T(19)});
    t.reiter("xts_fahrsound", 1, {T(19), W(" 2")});
    const int ausgaenge[] = {223, 410, 534, 96};
    for (int i = 0; i < 4; ++i) t.reiter("xts_ausgaenge", i, {T(ausgaenge[i])});
    t.reiter("xts_gaskurve", 0, {T(101), W(" 1")});
    t.reiter("xts_gaskurve", 1, {T(101), W(" 2")});
    t.reiter("xts_steuerpads", 0, {T(706), W(" 1")});
    t.reiter("xts_steuerpads", 1, {T(706), W(" 2")});
    t.reiter("xts_motoren", 0, {T(715), W(" M1 + M2")});
    t.reiter("xts_motoren", 1, {T(715), W(" M3 + M4")});
    // Eight tabs on each of the two strips: text 354, a blank, then i + 1, so the tabs read 1 to
    // 8.
    for (const char* leiste : {"xts_a_seq", "xts_f_seq"})
        for (int i = 0; i < 8; ++i) t.reiter(leiste, i, {T(354), W(" "), W(i + 1)});
}

void rahmen(Tafel& t) {
    t.caption("fra_status", {T(30)});
    t.caption("fra_m_lnk_3", {T(575)});
    // Text 333, then " (", the card size in GB and " GB)". The size is read from the window each
    // time the caption is composed.
    t.caption("fra_sdcard", {T(333), W(" ("), V(Sprachwert::sd_groesse_gb), W(" GB)")});
    // Elements left out of these lists (4, 9, 15, 34 to 36, 39 to 42 and others) get no text from
    // this section. Elements 44 and 45 get theirs in layouttexte.
    t.captions("fra_config", {{0, 32},   {1, 128},  {2, 376},  {3, 606},  {5, 609},  {6, 33},
                              {7, 97},   {8, 14},   {10, 35},  {11, 101}, {12, 41}});
    t.caption("fra_config", 13, {T(19), W(" 2")});
    t.captions("fra_config", {{14, 42},  {16, 37},  {17, 95},  {18, 33},  {19, 34},  {20, 516},
                              {21, 489}});
    // Elements 22 and 25 append "1" and "2" to text 38 with no blank, unlike element 13, which
    // appends " 2".
    t.caption("fra_config", 22, {T(38), W("1")});
    t.captions("fra_config", {{23, 40}, {24, 39}});
    t.caption("fra_config", 25, {T(38), W("2")});
    t.captions("fra_config", {{26, 40}, {27, 39}, {28, 359}, {29, 516}, {30, 223}, {31, 410},
                              {32, 534}});
    // Text 425 is followed directly by the shown sequence number, with no literal blank between
    // them.
    t.caption("fra_config", 33, {T(425), V(Sprachwert::a_seq_nr)});
    t.captions("fra_config", {{37, 459}, {38, 460}});
    t.caption("fra_config", 43, {T(715), W(" M3")});
    t.captions("fra_config", {{46, 731}});
    t.caption("fra_config", 47, {T(715), W(" M4")});
    t.captions("fra_config", {{48, 721}, {49, 725}});
}

void knoepfe(Tafel& t) {
    t.captions("cmd_daten_uebertragen", {{0, 43}, {1, 577}});
    t.captions("cmd_m_lnk_3", {{1, 578}});
    t.caption("cmd_draw_fg", {T(394)});
    // Elements 6 to 16 here; elements 0 to 5 get the same text 691 in layouttexte.
    for (int i = 6; i <= 16; ++i) t.caption("cmd_reset", i, {T(691)});
    // 22 elements each of cmd_open, cmd_delete and cmd_play share one tooltip per array.
    for (int i = 0; i < 22; ++i) t.tooltip("cmd_open", i, {T(366)});
    for (int i = 0; i < 22; ++i) t.tooltip("cmd_delete", i, {T(367)});
    for (int i = 0; i < 22; ++i) t.tooltip("cmd_play", i, {T(368)});
    // Toolbar buttons by their 1-based position: New, Open, Save, Save_as, Print,
    // SD_Card, Datenkabel, Sound_Simulation, PDF.
    const std::pair<int, int> toolbar[] = {{2, 4},  {3, 5},   {4, 6},    {5, 7},  {6, 445},
                                           {8, 43}, {9, 268}, {11, 365}, {12, 16}};
    // Positions 1, 7 and 10 are not in the table and get no tooltip here.
    for (auto [knopf, nr] : toolbar) t.tooltip("Toolbar1", knopf, {T(nr)});
}

void label1(Tafel& t) {
    auto L = [&](int element, Textrezept r) { t.caption("Label1", element, std::move(r)); };
    // Consecutive elements get consecutive text numbers: reihe(2, 9, 79) gives element 2 text 79,
    // element 3 text 80, and so on up to element 9 with text 86.
    auto reihe = [&](int von, int bis, int nr_von) {
        for (int e = von; e <= bis; ++e) L(e, {T(nr_von + e - von)});
    };
    // 383 " #k:" for k = 1..4 on four consecutive elements.
    auto kanaele = [&](int von) {
        // kanaele(74) gives elements 74 to 77 the captions text 383 + " #1:" through text 383 + "
        // #4:".
        for (int k = 1; k <= 4; ++k) L(von + k - 1, {T(383), W(" #" + QString::number(k) + ":")});
    };
    auto einfach = [&](std::initializer_list<std::pair<int, int>> paare) {
        for (auto [e, nr] : paare) L(e, {T(nr)});
    };

    einfach({{0, 149}, {1, 150}});
    reihe(2, 9, 79);
    einfach({{10, 163}, {11, 116}, {12, 117}});
    // Elements 13 to 20 get text 113 followed by " 1:" through " 8:".
    for (int k = 1; k <= 8; ++k) L(12 + k, {T(113), W(" " + QString::number(k) + ":")});
    einfach({{21, 87}, {22, 88}, {23, 162}, {24, 89}, {25, 90}, {26, 159}, {27, 160}, {28, 118},
             {29, 119}, {30, 115}, {31, 121}, {32, 120}, {33, 139}, {34, 114}, {43, 138}});
    // Element 44 gets text 140, up to element 49 with text 145.
    reihe(44, 49, 140);
    einfach({{50, 165}});
    L(51, {T(146), W(" "), T(147), W(":")});
    L(52, {T(146), W(" "), T(148), W(":")});
    einfach({{63, 151}, {70, 166}, {71, 103}, {72, 377}, {73, 382}});
    kanaele(74);
    einfach({{78, 228}, {79, 388}, {80, 389}, {81, 392}, {82, 382}});
    kanaele(83);
    einfach({{87, 228}, {88, 388}, {89, 389}});
    L(102, {T(349), W(" 1")});
    L(103, {T(349), W(" 2")});
    einfach({{104, 426}, {105, 427}, {106, 428}, {107, 426}, {108, 389}, {109, 388}, {110, 228}});
    // Element 111 gets text 138, up to element 118 with text 145. These are the same texts as
    // element 43 and elements 44 to 49.
    reihe(111, 118, 138);
    einfach({{119, 495}, {120, 426}});
    L(121, {T(196), W(" "), V(Sprachwert::a_seq_nr), W(":")});
    // Channels count down here: #4 at element 122, then #3, #2 and #1 at elements 153 to 155.
    // kanaele, which counts up, cannot produce this order.
    L(122, {T(383), W(" #4:")});
    einfach({{123, 517}, {124, 519}, {125, 520}, {126, 521}, {127, 518}, {128, 518}, {129, 77},
             {130, 76}, {131, 523}, {132, 517}, {144, 559}, {145, 151}, {146, 149}, {147, 560},
             {151, 563}});
    L(153, {T(383), W(" #3:")});
    L(154, {T(383), W(" #2:")});
    L(155, {T(383), W(" #1:")});
    einfach({{156, 382}, {157, 382}});
    kanaele(158);
    einfach({{162, 228}, {163, 388}, {164, 389}});
    L(165, {T(111), W(":")});
    einfach({{167, 559}});
    L(168, {T(111), W(":")});
    // Headings 606 " n", each followed by rows 607 " k:".
    const int pos[] = {1, 2, 3, 3, 2, 1, -2, 3, 2, 1, -3, 3, 2, 1, -4};
    L(169, {T(606), W(" 1")});
    // i runs from 0 to 14, so the loop writes elements 170 to 184, directly after the first
    // heading at 169.
    for (int i = 0; i < 15; ++i) {
        const int e = 170 + i;
        if (pos[i] < 0)
            L(e, {T(606), W(" " + QString::number(-pos[i]))});
        else
            L(e, {T(607), W(" " + QString::number(pos[i]) + ":")});
    }
    einfach({{185, 165}, {186, 166}, {187, 559}, {188, 419}, {189, 420}, {190, 421}});
    L(191, {T(617), W(" +:")});
    L(192, {T(617), W(" -:")});
    einfach({{193, 624}, {194, 626}, {195, 428}, {196, 427}, {197, 426}, {202, 104}, {203, 638},
             {204, 355}, {205, 356}, {206, 357}});
    L(212, {T(626), W(":")});
    L(213, {T(626), W(":")});
    einfach({{214, 724}});
    // Text 651 and a second text are joined by a literal blank. The second texts run 653, 654,
    // 652, in the order the elements need, not in number order.
    L(221, {T(651), W(" "), T(653)});
    L(222, {T(651), W(" "), T(654)});
    L(223, {T(651), W(" "), T(652)});
    einfach({{225, 673}, {243, 527}, {245, 527}, {248, 678}});
    L(249, {T(678), W(":")});
    einfach({{250, 695}});
    // 707 followed by a digit.
    auto pad = [&](int e, const char* ziffer) { L(e, {T(707), W(ziffer)}); };
    pad(252, "1");
    einfach({{253, 521}, {254, 520}});
    pad(255, "2");
    einfach({{256, 521}, {257, 520}, {258, 68}});
    pad(259, "2");
    einfach({{260, 521}, {261, 520}});
    pad(262, "1");
    // Elements 267 and 268 both get text 710.
    einfach({{263, 521}, {264, 520}, {265, 31}, {267, 710}, {268, 710}, {269, 520}, {270, 521}});
    pad(271, "1");
    einfach({{272, 520}, {273, 521}});
    pad(274, "2");
    einfach({{275, 520}, {276, 521}});
    pad(277, "2");
    einfach({{278, 520}, {279, 521}});
    pad(280, "1");
    einfach({{281, 714}, {282, 527}, {283, 527}, {288, 662}});
}

void andere_labels(Tafel& t) {
    for (int i = 0; i < 16; ++i)
        t.caption("lab_ausgang", i, {T(51), W(" "), W(i + 1), W(":")});
    for (const char* name : {"Label4", "Label6"})
        for (int k = 0; k < 12; ++k) {
            // The switch number has a blank on each side. Element 2k gets text 123 and element
            // 2k+1 gets text 124, so Label4(0) reads 122 " 1 " 123 ":" and Label4(1) reads 122 " 1
            // " 124 ":". This fills 24 elements per array.
            const QString schalter = " " + QString::number(k + 1) + " ";
            t.caption(name, 2 * k, {T(122), W(schalter), T(123), W(":")});
            t.caption(name, 2 * k + 1, {T(122), W(schalter), T(124), W(":")});
        }
    // The number stands directly before text 360, followed by "A:" with no blank, so any spacing
    // must come from text 360 itself. Elements 15 to 29 repeat the numbers 1 to 15 with "D:".
    for (int i = 0; i < 15; ++i) t.caption("lab_trupo", i, {W(i + 1), T(360), W("A:")});
    for (int i = 0; i < 15; ++i) t.caption("lab_trupo", 15 + i, {W(i + 1), T(360), W("D:")});
    t.captions("lab_prop_belegung", {{0, 343}, {1, 344}, {2, 345}, {3, 346}, {4, 346}, {5, 352}});
    t.caption("lab_ausgang_funktion", {T(348)});
    t.caption("lab_ausgang_helligkeit", {T(350)});
    // Only elements 2 and 3 of lab_fortschritt are assigned.
    t.caption("lab_fortschritt", 2, {T(0), W(":")});
    t.caption("lab_fortschritt", 3, {T(587)});
}

void kaesten(Tafel& t) {
    t.captions("chk_cv004", {{0, 501}, {1, 502}, {2, 99}, {3, 98}, {4, 664}, {5, 513}, {7, 161}});
    t.captions("chk_cv005",
               {{0, 164}, {1, 74}, {2, 197}, {3, 351}, {4, 72}, {5, 137}, {6, 384}, {7, 385}});
    t.captions("chk_cv006", {{0, 378}, {1, 379}, {4, 393}, {5, 393}, {6, 403}, {7, 403}});
    t.captions("chk_cv007", {{0, 405}, {1, 195}});
    t.captions("chk_cv008", {{1, 618}, {2, 458}, {3, 73}, {4, 137}, {5, 494}, {6, 506}, {7, 507}});
    t.captions("chk_cv009", {{0, 461}, {1, 462}});
    t.captions("chk_cv470", {{1, 536}, {2, 542}, {3, 567}, {4, 164}, {5, 561}, {6, 562}});
    t.captions("chk_cv471", {{4, 393}, {5, 393}, {6, 403}, {7, 403}});
    t.captions("chk_cv472", {{0, 620}, {1, 623}, {3, 634}});
    // Removes "1 " from text 635. At chk_cv476(4), "1 " becomes "2 " instead, so one text serves
    // two boxes with different numbers.
    t.caption("chk_cv472", 4, {T(635, "1 ", "")});
    t.captions("chk_cv472", {{7, 526}});
    t.captions("chk_cv475", {{2, 155}, {3, 657}, {4, 655}, {5, 655}});
    t.captions("chk_cv476", {{0, 728}, {1, 676}, {2, 677}, {3, 675}});
    t.caption("chk_cv476", 4, {T(635, "1 ", "2 ")});
    t.captions("chk_cv476", {{5, 696}, {6, 708}, {7, 709}});
    t.captions("chk_cv477", {{0, 697}, {1, 698}, {2, 699}, {3, 726}, {4, 655}, {5, 655}, {6, 729}});
    t.captions("chk_servoweg", {{0, 393}, {1, 393}});
    t.caption("chk_a_seq_sofortstopp", {T(434)});
    // The number fields beside these two boxes are placed by the sprachlagen rows, because their
    // sentences differ in length per language.
    t.caption("chk_anker_auto", {T(504)});
    t.caption("chk_blinker_auto_off", {T(102)});
    t.caption("chk_bremslichtnachleuchten", {T(100)});
    for (const char* name : {"chk_nautic_memory", "chk_nautic2_memory"})
        for (int i = 0; i < 24; ++i) t.caption(name, i, {T(448)});

    // k = 0 to 3 gives text 14, a blank, and texts 105 to 108. These are the texts the
    // cmb_lichtflackern entries use.
    for (int k = 0; k < 4; ++k) t.caption("opt_cv_473", k, {T(14), W(" "), T(105 + k)});
    for (int k = 0; k < 4; ++k) t.caption("opt_cv_474", k, {T(97), W(" "), T(105 + k)});
    // Elements 4 to 7 join text 35 with 105, 647, 107 and 648, not with a straight run of numbers.
    t.caption("opt_cv_474", 4, {T(35), W(" "), T(105)});
    t.caption("opt_cv_474", 5, {T(35), W(" "), T(647)});
    t.caption("opt_cv_474", 6, {T(35), W(" "), T(107)});
    t.caption("opt_cv_474", 7, {T(35), W(" "), T(648)});
    t.captions("opt_cv_478", {{0, 643}});
    // Elements 1 to 4 get text 644 followed by " #1" through " #4".
    for (int k = 1; k <= 4; ++k) t.caption("opt_cv_478", k, {T(644), W(" #" + QString::number(k))});
    t.captions("opt_cv_478", {{5, 645}, {6, 649}, {7, 650}});
    for (const char* name :
         {"opt_servo1", "opt_servo2", "opt_servo3", "opt_servo4", "opt_servo1_s", "opt_servo2_s"})
        t.captions(name, {{0, 390}, {1, 391}});
    t.captions("opt_servo1_seq", {{0, 463}, {1, 464}});
    t.captions("opt_servo2_seq", {{0, 463}, {1, 464}});
    // opt_f_sequenz uses elements 0 and 2; element 1 gets no text.
    t.captions("opt_f_sequenz", {{0, 463}, {2, 464}});
    t.captions("opt_motor_m3", {{0, 600}, {1, 608}});
    t.captions("opt_motor_m4", {{0, 600}, {1, 608}});
    t.captions("opt_zufallsound", {{0, 565}, {1, 564}});
}

void listen(Tafel& t) {
    // Index -1 names a single list. The number before the recipe is the entry to replace in place.
    t.eintrag("cmb_port", -1, 0, {T(579)});
    t.eintrag("cmb_lautstaerkereduzierung", -1, 0, {T(78)});
    // Entries 0 to 3 get texts 105 to 108. cmb_gluehlampeneffekt, on the next line, takes 106 to
    // 108 for its entries 0 to 2, the last three of the same texts.
    for (int i = 0; i < 4; ++i) t.eintrag("cmb_lichtflackern", -1, i, {T(105 + i)});
    for (int i = 0; i < 3; ++i) t.eintrag("cmb_gluehlampeneffekt", -1, i, {T(106 + i)});
    // Only entry 13 is translated, the last of the 14 entries form_load fills. The type names in
    // entries 0 to 12 are never replaced.
    t.eintrag("cmb_nautic_typ", -1, 13, {T(39)});
    t.eintrag("cmb_nautic2_typ", -1, 13, {T(39)});

    // Battery types: entry 0 is the manual setting. The entries are set in place, so the
    // selection stays and the preset rule does not run again (it would overwrite the
    // voltages a loaded project holds and mark the project changed).
    const char* const akkus[] = {
        "LiPo 2S   7,4 V",     "LiPo 3S 11,1 V",      "LiPo 4S 14,8 V",      "NiCd / NiMh   6,0 V",
        "NiCd / NiMh   7,2 V", "NiCd / NiMh   8,4 V", "NiCd / NiMh   9,6 V", "NiCd / NiMh 10,8 V",
        "NiCd / NiMh 12,0 V",  "NiCd / NiMh 13,2 V",  "NiCd / NiMh 14,4 V",  "NiCd / NiMh 15,6 V",
        "NiCd / NiMh 16,8 V",  "LiFe 2S   6,6 V",     "LiFe 3S   9,9 V",     "LiFe 4S 13,2 V",
        "LiFe 5S 16,5 V",      "Pb   6,0 V",          "Pb 12,0 V"};
    // Entry 0 takes text 674. Entries 1 to 19 are the literal battery names, the same in every
    // language.
    t.eintrag("cmb_akku", -1, 0, {T(674)});
    // The array holds 19 names, and i + 1 places them behind the manual entry.
    for (int i = 0; i < 19; ++i) t.eintrag("cmb_akku", -1, i + 1, {W(akkus[i])});

    // Output functions; the suffix names the sources the first three take.
    struct Ausgang {
        // Entry number within each cmb_ausgang list.
        int eintrag;
        Textrezept text;
    };
    // Entry 0 is a literal "-". Only entries 1 to 3 get the window's source suffix after their
    // text.
    std::vector<Ausgang> ausgang = {{0, {W("-")}},
                                    {1, {T(55), V(Sprachwert::ausgang_zusatz)}},
                                    {2, {T(56), V(Sprachwert::ausgang_zusatz)}},
                                    {3, {T(57), V(Sprachwert::ausgang_zusatz)}},
                                    {4, {T(58)}},
                                    {5, {T(202)}}};
    // Entries 6 to 10 get texts 411 to 415.
    for (int i = 6; i <= 10; ++i) ausgang.push_back({i, {T(411 + i - 6)}});
    for (auto [e, nr] : std::initializer_list<std::pair<int, int>>{
             {11, 61}, {12, 60}, {13, 62}, {14, 63}, {15, 203}, {16, 204}, {17, 416}, {18, 417}})
        ausgang.push_back({e, {T(nr)}});
    // Entries 19 to 22 get texts 550 to 553.
    for (int i = 19; i <= 22; ++i) ausgang.push_back({i, {T(550 + i - 19)}});
    for (auto [e, nr] : std::initializer_list<std::pair<int, int>>{
             {23, 64}, {24, 65}, {25, 568}, {26, 66}, {27, 67}})
        ausgang.push_back({e, {T(nr)}});
    // Entries 28 to 39 get texts 477 to 488.
    for (int i = 28; i <= 39; ++i) ausgang.push_back({i, {T(477 + i - 28)}});
    ausgang.push_back({40, {T(418), W(" "), T(636)}});
    ausgang.push_back({41, {T(418), W(" "), T(637)}});
    // Text 619 is joined directly to 611, 613, 614 and 612, with no literal blank between them.
    ausgang.push_back({42, {T(619), T(611)}});
    ausgang.push_back({43, {T(619), T(613)}});
    ausgang.push_back({44, {T(619), T(614)}});
    ausgang.push_back({45, {T(619), T(612)}});
    ausgang.push_back({46, {T(658)}});
    // 16 lists times 47 entries (0 to 46) gives 752 assignments, each list with the same recipes.
    for (int liste = 0; liste < 16; ++liste)
        for (const auto& a : ausgang) t.eintrag("cmb_ausgang", liste, a.eintrag, a.text);

    for (int liste = 0; liste < 16; ++liste) {
        t.eintrag("cmb_sbus", liste, 0, {W("-")});
        // Entries 1 to 16 read "S-BUS / ZRBD ", then text 226, a blank and n. Entry 0 is "-". Each
        // of the 16 lists gets 17 entries.
        for (int n = 1; n <= 16; ++n)
            t.eintrag("cmb_sbus", liste, n, {W("S-BUS / ZRBD "), T(226), W(" "), W(n)});
    }
}

// Captions of the layout that the lists above leave in German: a text that says the same
// where there is one, else a text of their own.
void layouttexte(Tafel& t) {
    // Together with elements 6 to 16 in knoepfe, every element from 0 to 16 shows text 691.
    for (int i = 0; i <= 5; ++i) t.caption("cmd_reset", i, {T(691)});
    t.caption("fra_config", 44, {T(706), W(" 1")});
    t.caption("fra_config", 45, {T(706), W(" 2")});
    // Every "1" in text 384 becomes "3", not only the first. Elements 8 and 9 reuse the texts of
    // elements 6 and 7 with their digits shifted.
    t.caption("chk_cv005", 8, {T(384, "1", "3")});
    t.caption("chk_cv005", 9, {T(385, "2", "4")});
    // Every ":" is dropped from text 83 for all 16 boxes.
    for (int i = 0; i < 16; ++i) t.caption("chk_gluehlampe", i, {T(83, ":", "")});
    // lab_cv is addressed by element numbers (210, 703, 692, 696), not by a running index.
    t.caption("lab_cv", 210, {T(128), W(" (%):")});
    t.caption("lab_lautstaerkereduzierung", {T(400)});
    t.caption("lab_prop_volume", {T(401)});
    t.caption("lab_cv", 703, {T(399)});
    for (int m = 0; m < 2; ++m) t.caption("lab_motor_kanal", m, {T(563)});
    t.captions("lab_cv", {{692, 228}, {696, 228}});
    t.caption("lab_projektordner", {T(595)});
    t.caption("cmd_draw_prop", {T(394)});  // says what the gear diagram's button says
}

void funktionsauswahl(Tafel& t) {
    // From here, each assignment names the function selection dialog's form.
    t.formular = QStringLiteral("frm_funktionsauswahl");
    // For Fenstertitel the control name is the form itself.
    t.setze("frm_funktionsauswahl", -1, E::Fenstertitel, 0, {T(592)});
    t.captions("fra_funktionsauswahl", {{0, 20}, {1, 26}, {2, 593}, {3, 489}, {4, 380}});
    t.caption("fra_funktionsauswahl", 5, {T(715), W(" M3 + M4")});
    t.captions("fra_funktionsauswahl", {{6, 222}});
    // Restored so that any section called after this one writes to the main window again.
    t.formular = hauptformular;
}

}  // namespace

// Built on the first call as a function-local static and returned by reference afterwards. The
// section calls fix the order in which the texts are written.
const std::vector<Sprachzuordnung>& sprachzuordnungen() {
    static const std::vector<Sprachzuordnung> tafel = [] {
        Tafel t;
        menues(t);
        registerleisten(t);
        rahmen(t);
        knoepfe(t);
        label1(t);
        andere_labels(t);
        kaesten(t);
        listen(t);
        layouttexte(t);
        funktionsauswahl(t);
        // The vector is moved out of the local Tafel, which is not used again.
        return std::move(t.z);
    }();
    return tafel;
}

// One row per language name with the positions of sprache.h. Deutsch and English differ only in
// blinker_abstand. For English, txt_cv(200).left = chk_blinker_auto_off.left + 2040.
const std::vector<Sprachlage>& sprachlagen() {
    static const std::vector<Sprachlage> lagen = {
        {QStringLiteral("Deutsch"), 1240, 2280, 3960, 540, 3855},
        {QStringLiteral("English"), 2040, 2280, 3960, 540, 3855},
        {QStringLiteral("Francais"), 2270, 2380, 4800, 510, 4855},
        {QStringLiteral("Dansk"), 1570, 1480, 3360, 540, 3355},
    };
    // Returned by reference to the single static table.
    return lagen;
}

}  // namespace hauptfenster
