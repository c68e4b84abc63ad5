// Which control shows which language text: the whole table of the main window and the
// function selection dialog, written out here on its own, against a started window in a
// language whose text n reads "<n>". A number given to the wrong control, two numbers
// swapped, a control left out or a wrong piece around a number all show.

#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/sprache.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"
#include "editoren/funktionsauswahl.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include <iostream>
#include <optional>

#include <vector>

namespace {

using formular::Art;
using formular::Steuerelement;

enum class Was { Caption, Tooltip, Reiter, Eintrag, Titel };

// Controls of one name and what their elements show, in a short notation:
// "element: text; element: text; ..." where an element is a number, a range "a..b" or
// absent (a control without index), and a text is pieces joined by "+": a number is that
// language text, "quoted" a literal, $a the number of the shown output sequence, $gb the
// card size in GB, $z the suffix of the output lists, $k the channel the channel page
// shows (its frame takes the number when the page is drawn again). A range "a..b: x..y" gives element
// a text x, a + 1 text x + 1 and so on. For tabs and list entries the element is the tab
// or the entry; `index` then names the control of an array (-1: none).
struct Gruppe {
    // Looked up with `index` by `finden`. For a Titel group it is only a label, since `gezeigt`
    // then reads the form's caption without looking the control up.
    const char* name;
    Was was;
    const char* texte;
    // The control index for Reiter and Eintrag groups, whose elements are tabs or entries. Caption
    // and Tooltip groups ignore it, because each element there is itself the control index.
    int index = -1;
    // Null means the main window itself. Otherwise the test fetches the form of this name through
    // `sprachformular`, and the test stops if none comes back.
    const char* formular = nullptr;
};

// Splits at `trenner` outside double quotes.
QStringList teilen(const QString& s, QChar trenner) {
    // Example: `0: "a;b"; 1: 5` split at ';' gives `0: "a;b"` and ` 1: 5`. The quote marks stay in
    // the pieces for `text_von` to strip. A trailing separator leaves an empty last piece, and an
    // empty string gives one empty piece.
    QStringList teile;
    QString jetzt;
    bool zitat = false;
    for (QChar c : s) {
        // The quote toggles before the separator test, so a separator inside "..." is kept as
        // text. An unclosed quote keeps the rest of the string in one piece.
        if (c == u'"') zitat = !zitat;
        if (c == trenner && !zitat) {
            teile << jetzt;
            jetzt.clear();
        } else {
            jetzt += c;
        }
    }
    teile << jetzt;
    return teile;
}

// The run-time parts of texts, filled in for $a, $gb, $z and $k, each used as is.
struct Werte {
    QString aseq, gb, zusatz, kanal;
};

// Example: `19 + " 2"` splits at '+' into `19 ` and ` " 2"`. Trimmed, these give `<19>` and ` 2`,
// so the result is `<19> 2`. A '+' inside quotes is not a split point, so `466 + " 1 + 2"` becomes
// `<466> 1 + 2`.
QString text_von(const QString& rezept, const Werte& w) {
    QString t;
    for (QString stueck : teilen(rezept, u'+')) {
        stueck = stueck.trimmed();
        // Trimming only removes spaces outside the quotes, and `mid` then drops the first and last
        // character. Spaces inside the literal, such as the leading one in `" 2"`, survive.
        if (stueck.startsWith(u'"')) t += stueck.mid(1, stueck.size() - 2);
        else if (stueck == "$a") t += w.aseq;
        else if (stueck == "$gb") t += w.gb;
        else if (stueck == "$z") t += w.zusatz;
        else if (stueck == "$k") t += w.kanal;
        else {
            // Any other piece must be a language text number. It becomes `<n>`, which is what the
            // test's language file makes text n read.
            bool zahl = false;
            const int n = stueck.toInt(&zahl);
            // A piece that is no number is reported here and still adds `<0>`, so the table stays
            // checkable past the bad piece.
            EXPECT_TRUE(zahl) << "bad piece " << stueck.toStdString();
            t += "<" + QString::number(n) + ">";
        }
    }
    return t;
}

// One expected text for one element, with the element read as `Gruppe` describes.
struct Erwartung {
    int element;  // -1: a control without index
    QString text;
};

// Splits the group's texts at ';' and then each entry at ':', both outside quotes, so `" 1:"`
// stays whole. Example: `2..9: 79..86` gives element 2 `<79>`, element 3 `<80>` … element 9
// `<86>`. `0..21: 366` gives 22 elements, each `<366>`.
std::vector<Erwartung> erwartungen(const char* texte, const Werte& w) {
    std::vector<Erwartung> e;
    // Static, so the pattern is built once for all groups. The \s* lets a range stand with spaces
    // around it, since the right side is not trimmed.
    static const QRegularExpression bereich(R"(^\s*(\d+)\.\.(\d+)\s*$)");
    for (const QString& eintrag : teilen(QString::fromUtf8(texte), u';')) {
        const QStringList seiten = teilen(eintrag, u':');
        // An entry without a colon names a control without index, such as `"12"` for
        // `mnu_datei_beenden`.
        if (seiten.size() == 1) {
            e.push_back({-1, text_von(seiten[0], w)});
            continue;
        }
        // More than one colon outside quotes is reported. The entry is still read from its first
        // two sides.
        EXPECT_EQ(seiten.size(), 2) << eintrag.toStdString();
        const QString links = seiten[0].trimmed(), rechts = seiten[1];
        const auto b = bereich.match(links);
        const int von = b.hasMatch() ? b.captured(1).toInt() : links.toInt();
        const int bis = b.hasMatch() ? b.captured(2).toInt() : von;
        // Only the start of a range on the right is used. Each element takes that number plus its
        // distance from the left start, so the end of the right range is never compared.
        const auto r = bereich.match(rechts);
        for (int el = von; el <= bis; ++el)
            e.push_back({el, r.hasMatch() ? "<" + QString::number(r.captured(1).toInt() + el - von) + ">"
                                          : text_von(rechts, w)});
    }
    return e;
}

// The text the property shows; nullopt when there is no such control.
std::optional<QString> gezeigt(formular::Formular& f, const QString& name, int index, Was was, int teil) {
    // The title belongs to the form, not to a control, so the name is not looked up. A Titel group
    // cannot count as missing.
    if (was == Was::Titel) return f.caption();
    // Index -1 asks for a control that is not part of an array.
    Steuerelement* e = f.finden(name, index);
    if (!e) return std::nullopt;
    switch (was) {
    case Was::Tooltip:
        return e->tooltip();
    case Was::Reiter:
        // A control of the wrong kind counts as absent, not as showing a wrong text.
        if (e->art() != Art::Registerleiste) return std::nullopt;
        return static_cast<formular::Registerleiste*>(e)->tab_caption(teil);
    case Was::Eintrag: {
        if (e->art() != Art::Liste) return std::nullopt;
        auto* l = static_cast<formular::Liste*>(e);
        // An entry past the list's end yields a marker text instead of nullopt. The element then
        // counts as checked and shows up in the wrong-text report with the list's actual size in
        // view.
        if (teil >= l->anzahl()) return QStringLiteral("(no entry %1)").arg(teil);
        return l->eintrag(teil);
    }
    case Was::Caption:
        // The caption is read through the concrete class of each kind. Any kind not listed here
        // has no caption to compare and counts as absent.
        switch (e->art()) {
        case Art::Menueeintrag: return static_cast<formular::Menueeintrag*>(e)->caption();
        case Art::Rahmen: return static_cast<formular::Rahmen*>(e)->caption();
        case Art::Bezeichnung: return static_cast<formular::Bezeichnung*>(e)->caption();
        case Art::Kontrollkasten: return static_cast<formular::Kontrollkasten*>(e)->caption();
        case Art::Optionsfeld: return static_cast<formular::Optionsfeld*>(e)->caption();
        case Art::Schaltflaeche: return static_cast<formular::Schaltflaeche*>(e)->caption();
        case Art::Funktionswahl: return static_cast<formular::Funktionswahl*>(e)->caption();
        default: return std::nullopt;
        }
    // Listed only so every enumerator has a case. Titel has already returned above.
    case Was::Titel:
        break;
    }
    return std::nullopt;
}

// Returns the fixed rows below plus rows generated for numbered controls and for the 16 output and
// bus channel lists.
std::vector<Gruppe> tafel() {
    std::vector<Gruppe> g = {
        // Menus.
        {"mnu_datei", Was::Caption, "\"&\" + 0"},
        {"mnu_datei_beenden", Was::Caption, "12"},
        {"mnu_sdcard", Was::Caption, "1"},
        {"mnu_sdcard_format", Was::Caption, "341"},
        {"mnu_sprache", Was::Caption, "2"},
        {"mnu_datenkabel", Was::Caption, "575"},
        {"mnu_hilfe", Was::Caption, "3"},
        {"mnu_datenkabel_speed", Was::Caption, "669"},
        {"mnu_datei_neu", Was::Caption, "4"},
        {"mnu_datenkabel_reset", Was::Caption, "712"},
        {"mnu_datei_oeffnen", Was::Caption, "5"},
        {"mnu_hilfe_bedienungsanleitung", Was::Caption, "16"},
        {"mnu_datei_speichern", Was::Caption, "6"},
        {"mnu_hilfe_diagnose", Was::Caption, "17"},
        {"mnu_datei_speichernunter", Was::Caption, "7"},
        {"mnu_hilfe_diagnose_sd", Was::Caption, "424"},
        {"mnu_datei_import_from_sd", Was::Caption, "702"},
        {"mnu_hilfe_soundsimulation", Was::Caption, "364"},
        {"mnu_datei_print_funktionsbelegung", Was::Caption, "445"},
        {"mnu_hilfe_rs232_function", Was::Caption, "537"},
        {"mnu_datei_config_rs232", Was::Caption, "268"},
        {"mnu_hilfe_info", Was::Caption, "18"},
        {"mnu_datei_update_automatic", Was::Caption, "8"},
        {"mnu_datei_sounds_laden", Was::Caption, "10"},
        {"mnu_datei_update_manuell", Was::Caption, "9"},
        {"mnu_datei_sound_center", Was::Caption, "75"},
        {"mnu_datei_tonarix_laden", Was::Caption, "11"},
        {"mnu_a_sequenz", Was::Caption, "0: 430; 1: 431; 3: 435; 5: 437; 6: 438"},
        {"mnu_s_sequenz", Was::Caption, "0: 430; 1: 431; 3: 437; 4: 438"},
        {"mnu_f_sequenz", Was::Caption, "0: 430; 1: 431; 3: 437; 4: 438"},

        // Tab strips.
        {"xts_main", Was::Reiter, "0: 19; 1: 19 + \" 2\"; 2: 20; 3: 22; 4: 489; 5: 23; 6: 21"},
        {"xts_konfig", Was::Reiter,
         "0: 24; 1: 222; 2: 29; 3: 27; 4: \"S-BUS/ZRBD\"; 5: 25; 6: 28; 7: 358; 8: 706; 9: 223; 10: 380; 11: 630"},
        {"xts_servo", Was::Reiter, "0: 466 + \" 1 + 2\""},
        {"xts_fahrsound", Was::Reiter, "0: 19; 1: 19 + \" 2\""},
        {"xts_ausgaenge", Was::Reiter, "0: 223; 1: 410; 2: 534; 3: 96"},
        {"xts_gaskurve", Was::Reiter, "0: 101 + \" 1\"; 1: 101 + \" 2\""},
        {"xts_steuerpads", Was::Reiter, "0: 706 + \" 1\"; 1: 706 + \" 2\""},
        {"xts_motoren", Was::Reiter, "0: 715 + \" M1 + M2\"; 1: 715 + \" M3 + M4\""},
        {"xts_a_seq", Was::Reiter,
         "0: 354 + \" 1\"; 1: 354 + \" 2\"; 2: 354 + \" 3\"; 3: 354 + \" 4\"; 4: 354 + \" 5\"; 5: 354 + \" 6\"; "
         "6: 354 + \" 7\"; 7: 354 + \" 8\""},
        {"xts_f_seq", Was::Reiter,
         "0: 354 + \" 1\"; 1: 354 + \" 2\"; 2: 354 + \" 3\"; 3: 354 + \" 4\"; 4: 354 + \" 5\"; 5: 354 + \" 6\"; "
         "6: 354 + \" 7\"; 7: 354 + \" 8\""},

        // Frames.
        {"fra_status", Was::Caption, "30"},
        {"fra_m_lnk_3", Was::Caption, "575"},
        {"fra_sdcard", Was::Caption, "333 + \" (\" + $gb + \" GB)\""},
        {"fra_config", Was::Caption,
         "0: 32; 1: 128; 2: 376; 3: 606; 5: 609; 6: 33; 7: 97; 8: 14; 10: 35; 11: 101; 12: 41; 13: 19 + \" 2\"; "
         "14: 42; 16: 37; 17: 95 + $k; 18: 33; 19: 34; 20: 516; 21: 489; 22: 38 + \"1\"; 23: 40; 24: 39; "
         "25: 38 + \"2\"; 26: 40; 27: 39; 28: 359; 29: 516; 30: 223; 31: 410; 32: 534; 33: 425 + $a; 37: 459; "
         "38: 460; 43: 715 + \" M3\"; 46: 731; 47: 715 + \" M4\"; 48: 721; 49: 725"},

        // Buttons and tooltips.
        {"cmd_daten_uebertragen", Was::Caption, "0: 43; 1: 577"},
        {"cmd_m_lnk_3", Was::Caption, "1: 578"},
        {"cmd_reset", Was::Caption, "6..16: 691"},
        {"cmd_open", Was::Tooltip, "0..21: 366"},
        {"cmd_delete", Was::Tooltip, "0..21: 367"},
        {"cmd_play", Was::Tooltip, "0..21: 368"},
        // The toolbar's buttons by position: New, Open, Save, Save_as, Print, SD_Card,
        // Datenkabel, Sound_Simulation, PDF.
        {"Toolbar1", Was::Tooltip, "2: 4; 3: 5; 4: 6; 5: 7; 6: 445; 8: 43; 9: 268; 11: 365; 12: 16"},

        {"Label1", Was::Caption,
         "0: 149; 1: 150; 2..9: 79..86; 10: 163; 11: 116; 12: 117; 13: 113 + \" 1:\"; 14: 113 + \" 2:\"; "
         "15: 113 + \" 3:\"; 16: 113 + \" 4:\"; 17: 113 + \" 5:\"; 18: 113 + \" 6:\"; 19: 113 + \" 7:\"; "
         "20: 113 + \" 8:\"; 21: 87; 22: 88; 23: 162; 24: 89; 25: 90; 26: 159; 27: 160; 28: 118; 29: 119; "
         "30: 115; 31: 121; 32: 120; 33: 139; 34: 114; 43: 138; 44..49: 140..145; 50: 165; "
         "51: 146 + \" \" + 147 + \":\"; 52: 146 + \" \" + 148 + \":\"; 63: 151; 70: 166; 71: 103; 72: 377; "
         "73: 382; 74: 383 + \" #1:\"; 75: 383 + \" #2:\"; 76: 383 + \" #3:\"; 77: 383 + \" #4:\"; 78: 228; "
         "79: 388; 80: 389; 81: 392; 82: 382; 83: 383 + \" #1:\"; 84: 383 + \" #2:\"; 85: 383 + \" #3:\"; "
         "86: 383 + \" #4:\"; 87: 228; 88: 388; 89: 389; 102: 349 + \" 1\"; 103: 349 + \" 2\"; 104: 426; "
         "105: 427; 106: 428; 107: 426; 108: 389; 109: 388; 110: 228; 111..118: 138..145; 119: 495; 120: 426; "
         "121: 196 + \" \" + $a + \":\"; 122: 383 + \" #4:\"; 123: 517; 124: 519; 125: 520; 126: 521; 127: 518; "
         "128: 518; 129: 77; 130: 76; 131: 523; 132: 517; 144: 559; 145: 151; 146: 149; 147: 560; 151: 563; "
         "153: 383 + \" #3:\"; 154: 383 + \" #2:\"; 155: 383 + \" #1:\"; 156: 382; 157: 382; "
         "158: 383 + \" #1:\"; 159: 383 + \" #2:\"; 160: 383 + \" #3:\"; 161: 383 + \" #4:\"; 162: 228; "
         "163: 388; 164: 389; 165: 111 + \":\"; 167: 559; 168: 111 + \":\"; 169: 606 + \" 1\"; "
         "170: 607 + \" 1:\"; 171: 607 + \" 2:\"; 172: 607 + \" 3:\"; 173: 607 + \" 3:\"; 174: 607 + \" 2:\"; "
         "175: 607 + \" 1:\"; 176: 606 + \" 2\"; 177: 607 + \" 3:\"; 178: 607 + \" 2:\"; 179: 607 + \" 1:\"; "
         "180: 606 + \" 3\"; 181: 607 + \" 3:\"; 182: 607 + \" 2:\"; 183: 607 + \" 1:\"; 184: 606 + \" 4\"; "
         "185: 165; 186: 166; 187: 559; 188: 419; 189: 420; 190: 421; 191: 617 + \" +:\"; 192: 617 + \" -:\"; "
         "193: 624; 194: 626; 195: 428; 196: 427; 197: 426; 202: 104; 203: 638; 204: 355; 205: 356; 206: 357; "
         "212: 626 + \":\"; 213: 626 + \":\"; 214: 724; 221: 651 + \" \" + 653; 222: 651 + \" \" + 654; "
         "223: 651 + \" \" + 652; 225: 673; 243: 527; 245: 527; 248: 678; 249: 678 + \":\"; 250: 695; "
         "252: 707 + \"1\"; 253: 521; 254: 520; 255: 707 + \"2\"; 256: 521; 257: 520; 258: 68; 259: 707 + \"2\"; "
         "260: 521; 261: 520; 262: 707 + \"1\"; 263: 521; 264: 520; 265: 31; 267: 710; 268: 710; 269: 520; "
         "270: 521; 271: 707 + \"1\"; 272: 520; 273: 521; 274: 707 + \"2\"; 275: 520; 276: 521; "
         "277: 707 + \"2\"; 278: 520; 279: 521; 280: 707 + \"1\"; 281: 714; 282: 527; 283: 527; 288: 662"},

        {"lab_prop_belegung", Was::Caption, "0: 343; 1: 344; 2: 345; 3: 346; 4: 346; 5: 352"},
        {"lab_ausgang_funktion", Was::Caption, "348"},
        {"lab_ausgang_helligkeit", Was::Caption, "350"},
        {"lab_fortschritt", Was::Caption, "2: 0 + \":\"; 3: 587"},

        // Check boxes and option buttons.
        {"chk_cv004", Was::Caption, "0: 501; 1: 502; 2: 99; 3: 98; 4: 664; 5: 513; 7: 161"},
        {"chk_cv005", Was::Caption, "0: 164; 1: 74; 2: 197; 3: 351; 4: 72; 5: 137; 6: 384; 7: 385"},
        {"chk_cv006", Was::Caption, "0: 378; 1: 379; 4: 393; 5: 393; 6: 403; 7: 403"},
        {"chk_cv007", Was::Caption, "0: 405; 1: 195"},
        {"chk_cv008", Was::Caption, "1: 618; 2: 458; 3: 73; 4: 137; 5: 494; 6: 506; 7: 507"},
        {"chk_cv009", Was::Caption, "0: 461; 1: 462"},
        {"chk_cv470", Was::Caption, "1: 536; 2: 542; 3: 567; 4: 164; 5: 561; 6: 562"},
        {"chk_cv471", Was::Caption, "4: 393; 5: 393; 6: 403; 7: 403"},
        {"chk_cv472", Was::Caption, "0: 620; 1: 623; 3: 634; 4: 635; 7: 526"},
        {"chk_cv475", Was::Caption, "2: 155; 3: 657; 4: 655; 5: 655"},
        {"chk_cv476", Was::Caption, "0: 728; 1: 676; 2: 677; 3: 675; 4: 635; 5: 696; 6: 708; 7: 709"},
        {"chk_cv477", Was::Caption, "0: 697; 1: 698; 2: 699; 3: 726; 4: 655; 5: 655; 6: 729"},
        {"chk_servoweg", Was::Caption, "0..1: 393"},
        {"chk_a_seq_sofortstopp", Was::Caption, "434"},
        {"chk_anker_auto", Was::Caption, "504"},
        {"chk_blinker_auto_off", Was::Caption, "102"},
        {"chk_bremslichtnachleuchten", Was::Caption, "100"},
        {"chk_nautic_memory", Was::Caption, "0..23: 448"},
        {"chk_nautic2_memory", Was::Caption, "0..23: 448"},
        {"opt_cv_473", Was::Caption, "0: 14 + \" \" + 105; 1: 14 + \" \" + 106; 2: 14 + \" \" + 107; 3: 14 + \" \" + 108"},
        {"opt_cv_474", Was::Caption,
         "0: 97 + \" \" + 105; 1: 97 + \" \" + 106; 2: 97 + \" \" + 107; 3: 97 + \" \" + 108; 4: 35 + \" \" + 105; "
         "5: 35 + \" \" + 647; 6: 35 + \" \" + 107; 7: 35 + \" \" + 648"},
        {"opt_cv_478", Was::Caption,
         "0: 643; 1: 644 + \" #1\"; 2: 644 + \" #2\"; 3: 644 + \" #3\"; 4: 644 + \" #4\"; 5: 645; 6: 649; 7: 650"},
        {"opt_servo1", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo2", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo3", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo4", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo1_s", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo2_s", Was::Caption, "0: 390; 1: 391"},
        {"opt_servo1_seq", Was::Caption, "0: 463; 1: 464"},
        {"opt_servo2_seq", Was::Caption, "0: 463; 1: 464"},
        {"opt_f_sequenz", Was::Caption, "0: 463; 2: 464"},
        {"opt_motor_m3", Was::Caption, "0: 600; 1: 608"},
        {"opt_motor_m4", Was::Caption, "0: 600; 1: 608"},
        {"opt_zufallsound", Was::Caption, "0: 565; 1: 564"},

        // Lists.
        {"cmb_port", Was::Eintrag, "0: 579"},
        {"cmb_lautstaerkereduzierung", Was::Eintrag, "0: 78"},
        {"cmb_lichtflackern", Was::Eintrag, "0..3: 105..108"},
        {"cmb_gluehlampeneffekt", Was::Eintrag, "0..2: 106..108"},
        {"cmb_nautic_typ", Was::Eintrag, "13: 39"},
        {"cmb_nautic2_typ", Was::Eintrag, "13: 39"},
        {"cmb_akku", Was::Eintrag,
         "0: 674; 1: \"LiPo 2S   7,4 V\"; 2: \"LiPo 3S 11,1 V\"; 3: \"LiPo 4S 14,8 V\"; 4: \"NiCd / NiMh   6,0 V\"; "
         "5: \"NiCd / NiMh   7,2 V\"; 6: \"NiCd / NiMh   8,4 V\"; 7: \"NiCd / NiMh   9,6 V\"; "
         "8: \"NiCd / NiMh 10,8 V\"; 9: \"NiCd / NiMh 12,0 V\"; 10: \"NiCd / NiMh 13,2 V\"; "
         "11: \"NiCd / NiMh 14,4 V\"; 12: \"NiCd / NiMh 15,6 V\"; 13: \"NiCd / NiMh 16,8 V\"; "
         "14: \"LiFe 2S   6,6 V\"; 15: \"LiFe 3S   9,9 V\"; 16: \"LiFe 4S 13,2 V\"; 17: \"LiFe 5S 16,5 V\"; "
         "18: \"Pb   6,0 V\"; 19: \"Pb 12,0 V\""},

        // The function selection dialog.
        {"frm_funktionsauswahl", Was::Titel, "592", -1, "frm_funktionsauswahl"},
        {"fra_funktionsauswahl", Was::Caption, "0: 20; 1: 26; 2: 593; 3: 489; 4: 380; 5: 715 + \" M3 + M4\"; 6: 222",
         -1, "frm_funktionsauswahl"},
    };
    // Rows of numbered controls: their numbers are part of the texts.
    static std::vector<QByteArray> halter;  // keeps the generated texts alive
    // `Gruppe` holds only a `const char*`, so each generated text is stored in the static `halter`
    // and stays alive while the returned table is used. A call to `tafel` adds to `halter` and
    // never clears it.
    auto dazu = [&](const char* name, Was was, QByteArray texte, int index = -1) {
        halter.push_back(std::move(texte));
        g.push_back({name, was, halter.back().constData(), index});
    };
    QByteArray ausgang, label4, trupo;
    // Element i reads `<51> i+1:`. For example, element 0 is `<51> 1:` and element 15 is `<51>
    // 16:`.
    for (int i = 0; i < 16; ++i) ausgang += QByteArray::number(i) + ": 51 + \" " + QByteArray::number(i + 1) + ":\"; ";
    // Two elements per k. For k = 0, element 0 is `<122> 1 <123>:` and element 1 is `<122> 1
    // <124>:`. For k = 11 they are elements 22 and 23. `Label4` and `Label6` take the same texts.
    for (int k = 0; k < 12; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        label4 += QByteArray::number(2 * k) + ": 122 + \" " + n + " \" + 123 + \":\"; ";
        label4 += QByteArray::number(2 * k + 1) + ": 122 + \" " + n + " \" + 124 + \":\"; ";
    }
    // Elements 0..14 end in "A:" and elements 15..29 end in "D:". For example, element 0 is
    // `1<360>A:` and element 29 is `15<360>D:`.
    for (int i = 0; i < 15; ++i) {
        trupo += QByteArray::number(i) + ": \"" + QByteArray::number(i + 1) + "\" + 360 + \"A:\"; ";
        trupo += QByteArray::number(15 + i) + ": \"" + QByteArray::number(i + 1) + "\" + 360 + \"D:\"; ";
    }
    // Drops the trailing "; " of each text. Left in place, the last piece would be empty, and
    // `text_von` would report it as a bad number.
    ausgang.chop(2), label4.chop(2), trupo.chop(2);
    dazu("lab_ausgang", Was::Caption, ausgang);
    dazu("Label4", Was::Caption, label4);
    dazu("Label6", Was::Caption, label4);
    dazu("lab_trupo", Was::Caption, trupo);
    // The sixteen output lists and the sixteen bus channel lists.
    QByteArray sbus = "0: \"-\"";
    // Gives 17 entries: 0 is "-", and entry n reads `S-BUS / ZRBD <226> n`.
    for (int n = 1; n <= 16; ++n) sbus += "; " + QByteArray::number(n) + ": \"S-BUS / ZRBD \" + 226 + \" " + QByteArray::number(n) + "\"";
    // Each of the 16 arrays gets its own group, so a fault names the list by its index. Entries
    // 1..3 carry the suffix $z, and `619 + 611` joins two texts with no space.
    for (int liste = 0; liste < 16; ++liste) {
        dazu("cmb_ausgang", Was::Eintrag,
             "0: \"-\"; 1: 55 + $z; 2: 56 + $z; 3: 57 + $z; 4: 58; 5: 202; 6..10: 411..415; 11: 61; 12: 60; 13: 62; "
             "14: 63; 15: 203; 16: 204; 17: 416; 18: 417; 19..22: 550..553; 23: 64; 24: 65; 25: 568; 26: 66; "
             "27: 67; 28..39: 477..488; 40: 418 + \" \" + 636; 41: 418 + \" \" + 637; 42: 619 + 611; "
             "43: 619 + 613; 44: 619 + 614; 45: 619 + 612; 46: 658",
             liste);
        dazu("cmb_sbus", Was::Eintrag, sbus, liste);
    }
    return g;
}

// Supplies the started window `h` and the temporary `programmordner` that the test uses.
class SprachtafelImFenster : public testhilfen::GestartetesFenster {};

TEST_F(SprachtafelImFenster, JedesSteuerelementZeigtSeinenText) {
    // Gives every text 0..sprachtext_max the value `<n>` in CRLF lines, for example `12=<12>`. Any
    // text that reaches a control thus shows its own number.
    QByteArray datei;
    for (int n = 0; n <= hauptfenster::sprachtext_max; ++n)
        datei += QByteArray::number(n) + "=<" + QByteArray::number(n) + ">\r\n";
    ASSERT_TRUE(testhilfen::schreiben(programmordner.path() + "/English.lang", datei));
    // The values some texts carry: output sequence 3, a card of 2 * 10^9 bytes, and the
    // output lists' suffix with neither TRUPO nor Nautic ticked.
    h.a_seq_nr = 3;
    // The expected $gb is formatted as 2.0 with one decimal in the system locale, without group
    // separators. It reads "2.0" in an English locale and "2,0" where the decimal mark is a comma.
    h.sd_groesse = 2e9;
    // Unticks these three boxes, where present, so the output lists' suffix is " (Sound, Prop)".
    for (auto [name, index] : {std::pair{"chk_cv005", 1}, {"chk_cv005", 4}, {"chk_cv008", 3}})
        if (auto* e = h.finden(name, index)) static_cast<formular::Kontrollkasten*>(e)->set_wert(0);
    QLocale ort = QLocale::system();
    ort.setNumberOptions(QLocale::OmitGroupSeparator);
    // $k is the active tab of `xts_prop` plus 3, matching tab captions that start at "Prop #3".
    const Werte werte{"3", ort.toString(2.0, 'f', 1), " (Sound, Prop)", QString::number(h.xts_prop.aktiver_tab() + 3)};
    h.sprache = "English";
    h.sprache_anwenden();
    // Stops the test if the language file was not taken up. Every control would otherwise fail
    // alike and bury the report.
    ASSERT_EQ(h.text(750), "<750>");

    // Names the controls the window does not hold yet. Below, they are matched by the part of a
    // target before its first space.
    const QStringList bekannt_fehlend = hauptfenster::fehlende_sprachziele(h);
    int geprueft = 0;
    QStringList falsch, fehlend;
    for (const Gruppe& gr : tafel()) {
        // A group with a form name is checked against that dialog's form, and all others against
        // the main window `h`.
        formular::Formular* f = gr.formular ? hauptfenster::sprachformular(h, QString::fromLatin1(gr.formular)) : &h;
        ASSERT_NE(f, nullptr) << gr.formular;
        for (const Erwartung& e : erwartungen(gr.texte, werte)) {
            // For tabs and list entries, the element is the tab or entry and the control index
            // comes from the group. For all other kinds, the element is the control index.
            const bool teil = gr.was == Was::Reiter || gr.was == Was::Eintrag;
            const int index = teil ? gr.index : e.element;
            // Builds a label such as `Label1(13)`, `cmb_ausgang(3) [42]` or `mnu_datei`.
            const QString ziel = QString::fromLatin1(gr.name) + (index >= 0 ? QStringLiteral("(%1)").arg(index) : "") +
                                 (teil ? QStringLiteral(" [%1]").arg(e.element) : "");
            const auto ist = gezeigt(*f, QString::fromLatin1(gr.name), index, gr.was, e.element);
            // Absent controls are gathered here and judged against the known list after the loop,
            // not failed one by one.
            if (!ist) {
                fehlend << ziel;
                continue;
            }
            ++geprueft;
            // A report line then reads, for example, `Label1(13): "<113> 2:" instead of "<113>
            // 1:"`.
            if (*ist != e.text) falsch << ziel + ": \"" + *ist + "\" instead of \"" + e.text + "\"";
        }
    }
    EXPECT_TRUE(falsch.isEmpty()) << falsch.join("\n").toStdString();
    // Only controls the window does not hold yet may be missing.
    QStringList unerwartet;
    for (const QString& z : fehlend)
        if (!bekannt_fehlend.contains(z.section(' ', 0, 0))) unerwartet << z;
    EXPECT_TRUE(unerwartet.isEmpty()) << unerwartet.join(", ").toStdString();
    // Catches a run in which only a few targets were compared, for example because many turned out
    // to be known missing.
    EXPECT_GT(geprueft, 900);
    std::cout << geprueft << " texts checked, " << fehlend.size() << " controls not in the window yet\n";
}

}  // namespace
