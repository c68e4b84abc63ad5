#pragma once
// Shared by the tests of New and of the section resets: a started main window and a
// project in which every setting differs from what New and the resets give.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/cv_katalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace neuhilfen {

using hauptfenster::Hauptfenster;

// Every CV in its file form, the sequence records, the servo-sequence texts and the
// picker captions and tooltips.
struct Schnappschuss {
    std::map<int, QString> cv;
    projekt::Sequenzdaten sequenzen;
    std::array<std::array<QString, 2>, 11> s_seq_pos;
    std::array<std::array<QString, 2>, 11> s_seq_speed;
    std::map<int, std::pair<QString, QString>> wahl;  // picker -> caption, tooltip
    bool operator==(const Schnappschuss& o) const {
        return cv == o.cv && sequenzen.a_seq_daten == o.sequenzen.a_seq_daten &&
               sequenzen.f_seq_daten == o.sequenzen.f_seq_daten && s_seq_pos == o.s_seq_pos &&
               s_seq_speed == o.s_seq_speed && wahl == o.wahl;
    }
};

inline Schnappschuss schnappschuss(Hauptfenster& h) {
    Schnappschuss s;
    for (const auto& e : projekt::cv_katalog()) s.cv[e.cv] = projekt::cv_lesen(h, e.cv);
    s.sequenzen = h.sequenzen;
    s.s_seq_pos = h.s_seq_pos;
    s.s_seq_speed = h.s_seq_speed;
    for (const auto& [nr, w] : h.konfig.uctr_funktion) s.wahl[nr] = {w->caption(), w->tooltip()};
    return s;
}

// The picker that holds a CV, or nullptr.
inline formular::Funktionswahl* wahl_von(Hauptfenster& h, int cv) {
    for (auto* s : projekt::cv_halter(h, cv))
        if (auto* w = dynamic_cast<formular::Funktionswahl*>(s)) return w;
    return nullptr;
}

// Bit-field values with every bit that New or a reset changes on the other side.
inline int verstellte_bits(int cv) {
    switch (cv) {
        case 4: return 0x7F;    // bits 2, 3 set, bit 7 clear
        case 5: return 0xFB;    // bit 2 clear
        case 472: return 0x7F;  // bit 7 clear
        case 473: return 8;     // "Masseträgheit stark"
        case 474: return 136;   // "Lastregelung stark", "Handbremse hart"
        case 478: return 128;   // "Differential mit festem Wert"
        default: return 0xFF;
    }
}

// Sets every setting, every sequence, the sound table and the project state to
// values no default has, and leaves the project unchanged-flag clear.
inline void alles_verstellen(Hauptfenster& h) {
    using projekt::Dateiform;
    auto& k = h.konfig;
    // Ticking the diagnosis recording would put up its information box, once per run.
    h.diagnose_hinweis_gezeigt = true;
    for (int n = 0; n < 2; ++n)
        while (k.cmb_pad_typ[n].anzahl() < 3) k.cmb_pad_typ[n].hinzufuegen("Typ");
    for (const auto& e : projekt::cv_katalog()) {
        QString w;
        switch (e.form) {
            case Dateiform::Zahl:
            case Dateiform::Text:
            case Dateiform::Kurvenpunkt:
            case Dateiform::KastenZahl:
            case Dateiform::KastenText: w = "7"; break;
            case Dateiform::Bits: w = QString::number(verstellte_bits(e.cv)); break;
            case Dateiform::Index:
            case Dateiform::IndexOder0: w = "1"; break;
            case Dateiform::NauticCode: w = "7"; break;
            // A nautic row on function 45 would lose its Memory tick.
            case Dateiform::Funktion: w = (e.cv >= 50 && e.cv <= 73) || (e.cv >= 360 && e.cv <= 383) ? "44" : "45"; break;
            case Dateiform::Regler:
                w = (e.cv == 320 || e.cv == 321 || e.cv == 680 || e.cv == 681) ? "15" : "1700";
                break;
            case Dateiform::Maske: w = "5"; break;
            case Dateiform::Zufall: w = "15"; break;
            case Dateiform::Optionsindex: w = "0"; break;
            case Dateiform::Null: continue;
        }
        projekt::cv_setzen(h, e.cv, w);
    }
    // Typing into the battery fields (CV212, 213) chose the manual battery type.
    projekt::cv_setzen(h, 48, "1");
    for (const auto& [nr, w] : k.uctr_funktion) {
        w->set_caption("alt");
        w->set_tooltip("Tipp");
    }
    for (const auto& [nr, t] : k.txt_a_name) t->set_text("Name " + QString::number(nr));
    for (int cv = 350; cv <= 355; ++cv) k.txt_cv[cv].set_text("3");
    k.txt_cv[346].set_text("55");
    k.txt_cv[347].set_text("55");
    for (auto& zeile : h.s_seq_pos) zeile = {"2,000 ms", "1,800 ms"};
    for (auto& zeile : h.s_seq_speed) zeile = {"1,0 s", "2,0 s"};
    h.sequenzen.a_seq_daten.fill(0x77);
    h.sequenzen.f_seq_daten.fill(0x55);
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        auto& slot = h.soundtabelle[s];
        slot.beschreibung = "alt " + QString::number(s);
        slot.filename = "alt.wav";
        slot.laengentext = "9,999 s";
        slot.samplezahl = 5;
        slot.abtastrate = 44100;
        slot.mode = 2;
        slot.ausgang = 3;
        slot.sequenz = 256;
        slot.volume = 150;
        slot.dateidatum = "2020-01-01 " + QString::number(s);
    }
    h.txt_projektnotiz.set_text("Notiz");
    h.zustand.projektdatei = "/alt/alt.qtx-4-m";
    h.zustand.projektordner = "/alt/";
    h.set_caption("alt");
    h.lab_projekt.set_caption("/alt/");
    h.lab_status.set_caption(QString());
    h.zustand.projekt_geaendert = false;
    h.zustand.sounds_geaendert = true;
}

// Texts of the questions and of the changed-status line.
inline void texte_setzen(Hauptfenster& h) {
    h.sprachtexte[233] = "Konfiguration ";
    h.sprachtexte[234] = "wurde ";
    h.sprachtexte[235] = "ge\u00e4ndert";
    h.sprachtexte[236] = ".";
    h.sprachtexte[271] = "Neues Projekt";
    h.sprachtexte[272] = "Projekt speichern?";
    h.sprachtexte[273] = "Projekt ";
    h.sprachtexte[274] = " speichern?";
    h.sprachtexte[691] = "Zur\u00fccksetzen";
    h.sprachtexte[692] = "Wirklich zur\u00fccksetzen?";
}

// A started main window (start-up makes a new project) under a decimal point.
class MitFenster : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = ordner.path() + "/";
        projekt::regional_setzen(QLocale::c());
        h = std::make_unique<Hauptfenster>();
        h->form_load();
        texte_setzen(*h);
    }
    void TearDown() override {
        h.reset();
        projekt::regional_setzen(std::nullopt);
    }
    QString geaendert_text() const { return QString::fromUtf8("Konfiguration wurde ge\u00e4ndert."); }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    std::unique_ptr<Hauptfenster> h;
};

}  // namespace neuhilfen
