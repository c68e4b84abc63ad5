#include "hauptfenster/konfig_elemente.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace hauptfenster {

using formular::Rechteck;

namespace {

struct Rahmengroesse {
    int nr, breite, hoehe;
    int seite;  // the tab of xts_konfig (1..12) whose sub-page shows the frame
};
// Sizes in twips; the placement rules of the sub-pages work on them.
constexpr Rahmengroesse rahmen_groessen[] = {
    {0, 4455, 1455, 1},    {1, 4455, 1575, 1},    {2, 4455, 2145, 1},    {3, 4455, 5055, 1},
    {4, 3540, 6550, 5},    {5, 3975, 2655, 2},    {6, 3975, 1095, 2},    {7, 3975, 1335, 2},
    {8, 3855, 1695, 2},    {10, 3855, 1695, 2},   {11, 5775, 5055, 2},   {12, 4575, 5175, 3},
    {13, 5535, 2775, 3},   {14, 6375, 5175, 3},   {15, 4455, 4695, 3},   {16, 9255, 3855, 4},
    {17, 10695, 4395, 6},  {18, 3015, 2055, 6},   {19, 7575, 3855, 6},   {20, 3015, 1335, 6},
    {21, 4455, 735, 1},    {22, 11055, 5055, 7},  {23, 3015, 975, 7},    {24, 3015, 2295, 7},
    {25, 11055, 5055, 7},  {26, 3015, 975, 7},    {27, 3015, 2295, 7},   {28, 9495, 4815, 8},
    {29, 2895, 1215, 8},   {30, 11835, 4815, 10}, {31, 13095, 5775, 10}, {32, 9615, 6060, 10},
    {33, 13875, 5280, 10}, {34, 10455, 5655, 12}, {35, 5415, 5295, 11},  {36, 5415, 5295, 11},
    {37, 5655, 4455, 11},  {38, 5655, 4455, 11},  {39, 5415, 4335, 11},  {40, 5415, 4335, 11},
    {41, 5415, 5295, 11},  {42, 5415, 5295, 11},  {43, 6135, 2730, 2},   {44, 14175, 5835, 9},
    {45, 14175, 5835, 9},  {46, 11010, 6550, 5},  {47, 6135, 2730, 2},   {48, 4455, 975, 1},
    {49, 4455, 1095, 1},
};

constexpr int kasten_hoehe = 255;
constexpr int feld_hoehe = 285;
constexpr int listen_hoehe = 315;
constexpr int knopf_hoehe = 300;
constexpr int regler_hoehe = 300;
// A caption in two lines of the page's font.
constexpr int zwei_zeilen = 420;

QString u(const char* t) { return QString::fromUtf8(t); }

// Places the controls of one frame top to bottom in columns; a control that would
// reach past the frame's lower edge starts the next column.
class Fluss {
public:
    Fluss(KonfigElemente& k, formular::Formular& f, int rahmen, int spaltenbreite = 0,
          int links = 120, int oben = 240, int luft = 30)
        : Fluss(k, f, k.fra_config[rahmen], spaltenbreite, links, oben, luft) {}
    Fluss(KonfigElemente& k, formular::Formular& f, Rahmen& rahmen, int spaltenbreite = 0,
          int links = 120, int oben = 240, int luft = 30)
        : k_(k), f_(f), r_(rahmen), breite_(spaltenbreite), x_(links), y_(oben), oben_(oben),
          luft_(luft) {
        if (breite_ <= 0) breite_ = r_.breite() - links - 120;
    }

    Rahmen& rahmen() { return r_; }
    // The next captions this flow places become these elements of Label1, in order.
    Fluss& als(std::initializer_list<int> label1) {
        label1_.insert(label1_.end(), label1);
        return *this;
    }
    // The next caption this flow places becomes a label of that name (one the language
    // writes into, where no Label1 element is given for it).
    Fluss& benannt(const char* name, int index = -1) {
        name_ = u(name);
        name_index_ = index;
        return *this;
    }
    // The next control this flow places gets room for its caption in two lines.
    Fluss& zweizeilig() {
        zweizeilig_ = true;
        return *this;
    }
    int y() const { return y_; }
    void y_setzen(int y) { y_ = y; }
    void spalte(int neue_breite = 0) {
        x_ += breite_ + 120;
        if (neue_breite > 0) breite_ = neue_breite;
        y_ = oben_;
    }

    Rechteck platz(int hoehe) {
        if (y_ != oben_ && y_ + hoehe > r_.hoehe() - 60) spalte();
        Rechteck p{x_, y_, breite_, hoehe};
        y_ += hoehe + luft_;
        return p;
    }

    Bezeichnung& beschriftung(const QString& c, const Rechteck& p) {
        // Captions placed by the flow take the indices below 1000; fixed ones lie above.
        auto& l = !name_.isEmpty() ? f_.anlegen<Bezeichnung>(std::exchange(name_, QString()), name_index_, &r_, p)
                  : reserviert()     ? label1_anlegen(p)
                                     : k_.lab_konfig.anlegen(naechster_freier(), &r_, p);
        l.set_caption(c);
        return l;
    }
    Bezeichnung& text(const char* c) { return beschriftung(u(c), platz(kasten_hoehe)); }

    Kontrollkasten& kasten(Steuerfeld<Kontrollkasten>& a, int i, const char* c) {
        auto& e = a.anlegen(i, &r_, platz(kasten_zeilen()));
        e.set_caption(u(c));
        return e;
    }
    Kontrollkasten& kasten(const char* name, const char* c) {
        auto& e = f_.anlegen<Kontrollkasten>(u(name), -1, &r_, platz(kasten_zeilen()));
        e.set_caption(u(c));
        return e;
    }
    Optionsfeld& option(Steuerfeld<Optionsfeld>& a, int i, const char* c, Optionsgruppe& g) {
        auto& e = a.anlegen(i, &r_, platz(kasten_zeilen()));
        e.set_caption(u(c));
        e.set_gruppe(&g);
        return e;
    }
    // A caption, the field of a CV and an optional caption behind the field.
    Textfeld& feld(int cv, const char* c, int breite = 600, const char* danach = nullptr,
                   int danach_breite = 0) {
        const bool zwei = std::exchange(zweizeilig_, false);
        Rechteck p = platz(zwei ? zwei_zeilen : feld_hoehe);
        int rest = danach ? danach_breite + 60 : 0;
        int lb = p.breite - breite - 60 - rest;
        if (c && *c) {
            // The first line beside the field, as a caption of one line stands.
            const Rechteck lp{p.links, p.oben + 30, lb, p.hoehe - 30};
            auto& l = reserviert() ? label1_anlegen(lp) : k_.lab_cv.anlegen(cv, &r_, lp);
            l.set_caption(u(c));
            l.set_wortumbruch(zwei);
        }
        auto& t = k_.txt_cv.anlegen(cv, &r_, {p.links + lb + 60, p.oben, breite, feld_hoehe});
        if (danach)
            beschriftung(u(danach), {t.geometrie().rechts() + 60, p.oben + 30, danach_breite, 255});
        return t;
    }
    Liste& liste(Steuerfeld<Liste>& a, int i, const char* c, int breite) {
        Rechteck p = platz(listen_hoehe);
        return a.anlegen(i, &r_, neben_beschriftung(p, c, breite));
    }
    Liste& liste(const char* name, const char* c, int breite) {
        Rechteck p = platz(listen_hoehe);
        return f_.anlegen<Liste>(u(name), -1, &r_, neben_beschriftung(p, c, breite));
    }
    Funktionswahl& wahl(int k, const char* c, int breite) {
        Rechteck p = platz(feld_hoehe);
        return k_.uctr_funktion.anlegen(k, &r_, neben_beschriftung(p, c, breite));
    }
    // A slider with its caption and, for position sliders, a value label behind it.
    Schieberegler& regler(Steuerfeld<Schieberegler>& a, int i, const char* c, int min, int max,
                          int wert, Steuerfeld<Bezeichnung>* wertanzeige) {
        Rechteck p = platz(regler_hoehe);
        const int lb = 1400, wb = 800;
        beschriftung(u(c), {p.links, p.oben + 30, lb, 255});
        auto& s = a.anlegen(i, &r_, {p.links + lb + 60, p.oben, p.breite - lb - wb - 120, regler_hoehe});
        s.set_bereich(min, max);
        s.set_wert(wert);
        if (wertanzeige) wertanzeige->anlegen(i, &r_, {s.geometrie().rechts() + 60, p.oben + 30, wb, 255});
        return s;
    }
    Schaltflaeche& knopf(int nr, int breite = 1400) {
        Rechteck p = platz(knopf_hoehe);
        p.breite = breite;
        auto& b = k_.cmd_reset.anlegen(nr, &r_, p);
        b.set_caption(u("Zur\u00fccksetzen"));
        return b;
    }

private:
    int kasten_zeilen() { return std::exchange(zweizeilig_, false) ? 2 * kasten_hoehe : kasten_hoehe; }
    Rechteck neben_beschriftung(const Rechteck& p, const char* c, int breite) {
        if (!c || !*c) return {p.links, p.oben, breite, p.hoehe};
        int lb = p.breite - breite - 60;
        beschriftung(u(c), {p.links, p.oben + 30, lb, 255});
        return {p.links + lb + 60, p.oben, breite, p.hoehe};
    }
    bool reserviert() const { return !label1_.empty(); }
    Bezeichnung& label1_anlegen(const Rechteck& p) {
        const int n = label1_.front();
        label1_.pop_front();
        return k_.Label1.anlegen(n, &r_, p);
    }
    int naechster_freier() const {
        int i = 0;
        while (k_.lab_konfig.hat(i)) ++i;
        return i;
    }

    KonfigElemente& k_;
    formular::Formular& f_;
    Rahmen& r_;
    int breite_;
    int x_, y_, oben_, luft_;
    std::deque<int> label1_;
    QString name_;
    int name_index_ = -1;
    bool zweizeilig_ = false;
};

Schaltflaeche& knopf_an(KonfigElemente& k, int nr, int rahmen, const Rechteck& p) {
    auto& b = k.cmd_reset.anlegen(nr, &k.fra_config[rahmen], p);
    b.set_caption(u("Zur\u00fccksetzen"));
    return b;
}

const char* const position_namen[] = {"Grundstellung:", "Position #1:", "Position #2:",
                                      "Position #3:", "Position #4:"};

const char* const akku_typen[] = {
    "LiPo 2S   7,4 V",     "LiPo 3S 11,1 V",      "LiPo 4S 14,8 V",      "NiCd / NiMh   6,0 V",
    "NiCd / NiMh   7,2 V", "NiCd / NiMh   8,4 V", "NiCd / NiMh   9,6 V", "NiCd / NiMh 10,8 V",
    "NiCd / NiMh 12,0 V",  "NiCd / NiMh 13,2 V",  "NiCd / NiMh 14,4 V",  "NiCd / NiMh 15,6 V",
    "NiCd / NiMh 16,8 V",  "LiFe 2S   6,6 V",     "LiFe 3S   9,9 V",     "LiFe 4S 13,2 V",
    "LiFe 5S 16,5 V",      "Pb   6,0 V",          "Pb 12,0 V",
};

// The header fields of a sequence editor: n = 0 output sequences (frame 33, fields
// 350..352), n = 1 function sequences (frame 34, fields 353..355).
void sequenzkopf(KonfigElemente& k, int n) {
    const char* const kopf[] = {"Anzahl Schritte:", "Schleife Start:", "Schleife Ende:"};
    const int label1[2][3] = {{104, 105, 106}, {197, 196, 195}};
    auto& r = k.fra_config[n == 0 ? 33 : 34];
    for (int j = 0; j < 3; ++j) {
        int cv = 350 + 3 * n + j, x = 120 + 2700 * j;
        k.Label1.anlegen(label1[n][j], &r, {x, 270, 1500, 255}).set_caption(u(kopf[j]));
        k.txt_cv.anlegen(cv, &r, {x + 1560, 240, 600, feld_hoehe});
    }
    knopf_an(k, n == 0 ? 10 : 11, n == 0 ? 33 : 34, {r.breite() - 1520, 240, 1400, knopf_hoehe});
}

}  // namespace

// Frames whose caption follows a label's: the label holds the text the language writes.
class KonfigElemente::Ueberschriften : public formular::Beobachter {
public:
    ~Ueberschriften() override {
        for (auto& [label, rahmen] : paare_) label->abmelden(this);
    }
    void folgen(Rahmen& rahmen, Bezeichnung& label) {
        paare_.emplace_back(&label, &rahmen);
        label.anmelden(this);
        rahmen.set_caption(label.caption());
    }
    void modell_geaendert(formular::Steuerelement& e, formular::Aenderung was) override {
        for (auto it = paare_.begin(); it != paare_.end(); ++it) {
            if (it->first != &e) continue;
            if (was == formular::Aenderung::Entfernt) {
                paare_.erase(it);
                return;
            }
            it->second->set_caption(it->first->caption());
            return;
        }
    }

private:
    std::vector<std::pair<Bezeichnung*, Rahmen*>> paare_;
};

KonfigElemente::~KonfigElemente() = default;

KonfigElemente::KonfigElemente(formular::Formular& f, formular::Steuerelement* seite,
                               Steuerfeld<Bezeichnung>& label1)
    : ueberschriften_(std::make_unique<Ueberschriften>()),
      fra_config(f, "fra_config"),
      fra_multifunktion(f, "fra_multifunktion"),
      txt_cv(f, "txt_cv"),
      lab_cv(f, "lab_cv"),
      lab_konfig(f, "lab_konfig"),
      Label1(label1),
      chk_cv004(f, "chk_cv004"),
      chk_cv005(f, "chk_cv005"),
      chk_cv006(f, "chk_cv006"),
      chk_cv007(f, "chk_cv007"),
      chk_cv008(f, "chk_cv008"),
      chk_cv009(f, "chk_cv009"),
      chk_cv142(f, "chk_cv142"),
      chk_cv148(f, "chk_cv148"),
      chk_cv470(f, "chk_cv470"),
      chk_cv471(f, "chk_cv471"),
      chk_cv472(f, "chk_cv472"),
      chk_cv475(f, "chk_cv475"),
      chk_cv476(f, "chk_cv476"),
      chk_cv477(f, "chk_cv477"),
      opt_cv_473(f, "opt_cv_473"),
      opt_cv_474(f, "opt_cv_474"),
      opt_cv_478(f, "opt_cv_478"),
      opt_servo1(f, "opt_servo1"),
      opt_servo2(f, "opt_servo2"),
      opt_servo3(f, "opt_servo3"),
      opt_servo4(f, "opt_servo4"),
      opt_ir_servo1(f, "opt_ir_servo1"),
      opt_ir_servo2(f, "opt_ir_servo2"),
      opt_servo1_s(f, "opt_servo1_s"),
      opt_servo2_s(f, "opt_servo2_s"),
      opt_servo1_seq(f, "opt_servo1_seq"),
      opt_servo2_seq(f, "opt_servo2_seq"),
      opt_zufallsound(f, "opt_zufallsound"),
      opt_motor_m3(f, "opt_motor_m3"),
      opt_motor_m4(f, "opt_motor_m4"),
      chk_servoweg(f, "chk_servoweg"),
      chk_nautic_memory(f, "chk_nautic_memory"),
      chk_nautic2_memory(f, "chk_nautic2_memory"),
      chk_gluehlampe(f, "chk_gluehlampe"),
      chk_zufall_stand(f, "chk_zufall_stand"),
      chk_zufall_fahrt(f, "chk_zufall_fahrt"),
      chk_zufall_fg_aus(f, "chk_zufall_fg_aus"),
      chk_zufall_fg_ein(f, "chk_zufall_fg_ein"),
      cmb_servo_direkt(f, "cmb_servo_direkt"),
      cmb_motor(f, "cmb_motor"),
      cmb_ausgang(f, "cmb_ausgang"),
      cmb_pwm(f, "cmb_pwm"),
      cmb_lichtschalter(f, "cmb_lichtschalter"),
      cmb_sbus(f, "cmb_sbus"),
      cmb_pad_typ(f, "cmb_pad_typ"),
      txt_a_name(f, "txt_a_name"),
      uctr_funktion(f, "uctr_funktion"),
      sli_servo(f, "sli_servo"),
      sli_ir_servo(f, "sli_ir_servo"),
      txt_gas_v(f, "txt_gas_v"),
      txt_gas_r(f, "txt_gas_r"),
      lab_ausgang(f, "lab_ausgang"),
      lab_trupo(f, "lab_trupo"),
      lab_servo(f, "lab_servo"),
      lab_ir_servo(f, "lab_ir_servo"),
      cmd_reset(f, "cmd_reset"),
      lab_prop_belegung(f, "lab_prop_belegung") {
    for (const auto& r : rahmen_groessen) {
        auto& rahmen = fra_config.anlegen(r.nr, seite, {0, 0, r.breite, r.hoehe});
        rahmen.set_visible(false);
    }
    modul_aufbauen(f);
    motoren_aufbauen(f);
    fahrsound_aufbauen(f);
    zufallsounds_aufbauen(f);
    bus_aufbauen(f);
    kanaele_aufbauen(f);
    nautic_aufbauen(f);
    trupo_aufbauen(f);
    steuerpads_aufbauen(f);
    ausgaenge_aufbauen(f);
    servos_aufbauen(f);
    funktionssequenzen_aufbauen(f);
    // Frames the language gives no caption keep the layout's.
    for (const auto& [nr, caption] : {std::pair{4, "S-BUS / ZRBD"}, {35, "Servo 1"}, {36, "Servo 2"},
                                      {41, "Servo 3"}, {42, "Servo 4"}, {44, "Steuerpad 1"},
                                      {45, "Steuerpad 2"}})
        fra_config[nr].set_caption(QString::fromUtf8(caption));

    // The fields' layout texts stand in the catalogue.
    projekt::layout_setzen({f, lichtschalter_masken});
    chk_cv470[1].set_wert(1);
    opt_zufallsound[1].set_wert(true);
}

int KonfigElemente::seite_von(const formular::Steuerelement& e) const {
    for (const formular::Steuerelement* a = &e; a; a = a->eltern())
        if (a->name() == fra_config.name())
            for (const auto& r : rahmen_groessen)
                if (r.nr == a->index()) return r.seite;
    return 0;
}

// Sub-page 1: module configuration, volume, battery, multi-function, WAV player, battle
// unit, Bluetooth.
void KonfigElemente::modul_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 0: module configuration.
    {
        Fluss s(k, f, 0);
        s.kasten(chk_cv477, 6, "Servoausg\u00e4nge f\u00fcr Digitalservos (10 ms)");
        s.kasten(chk_cv476, 5, "Ruzizudad EasyBus auf X5/1 (Servo 1) aktivieren");
        s.kasten(chk_cv007, 0, "Diagnose-Daten auf SD-Karte aufzeichnen");
        s.als({250}).wahl(437, "Autostart-Funktion", 2600);
    }
    // Frame 1: volume.
    {
        Fluss s(k, f, 1);
        s.feld(210, "Lautst\u00e4rke (%):");
        cmb_lautstaerkereduzierung =
            &s.benannt("lab_lautstaerkereduzierung")
                 .liste("cmb_lautstaerkereduzierung", "Lautst\u00e4rkeerh\u00f6hung bei Vollgas:", 1300);
        cmb_prop_volume =
            &s.benannt("lab_prop_volume").liste("cmb_prop_volume", "Direkte Lautst\u00e4rkeeinstellung:", 1300);
    }
    // Frame 2: battery voltage watch.
    {
        Fluss s(k, f, 2);
        cmb_akku = &s.liste("cmb_akku", nullptr, 3000);
        s.als({221}).feld(213, "Schwelle Akku laden (V):");
        s.als({223}).feld(212, "Schwelle Unterspannung (V):");
        s.kasten(chk_cv006, 0, "Bei Unterspannung: Sound ausschalten");
        s.kasten(chk_cv006, 1, "Bei Unterspannung: Aug\u00e4nge ausschalten");
        QStringList akku{QString()};  // entry 0, the manual setting, comes from the language
        for (const char* t : akku_typen) akku << u(t);
        cmb_akku->set_eintraege(akku);
    }
    // Frame 3: multi-function, one frame of its own per function. The language writes
    // the headings into Label1; each frame shows its heading as its caption.
    {
        auto& r = fra_config[3];
        // Heading and rows 1..3 of each function; from the second on the rows count down.
        const int elemente[4][4] = {
            {169, 170, 171, 172}, {176, 175, 174, 173}, {180, 179, 178, 177}, {184, 183, 182, 181}};
        constexpr int hoehe = 1140, abstand = 60;
        for (int m = 0; m < 4; ++m) {
            const int oben = 210 + m * (hoehe + abstand);
            auto& innen = fra_multifunktion.anlegen(m, &r, {120, oben, r.breite() - 240, hoehe});
            auto& kopf = Label1.anlegen(elemente[m][0], &r, {120, oben, 1500, 255});
            kopf.set_visible(false);
            ueberschriften_->folgen(innen, kopf);
            kopf.set_caption("Multi-Funktion " + QString::number(m + 1));
            Fluss s(k, f, innen, 0, 120, 195, 15);
            for (int j = 1; j <= 3; ++j)
                s.als({elemente[m][j]})
                    .wahl(264 + 3 * m + j - 1, QByteArray::number(j).append(':').constData(), 3000);
        }
    }
    // Frame 21: WAV player.
    {
        Fluss s(k, f, 21);
        s.kasten(chk_cv007, 1, "Wiedergabe nach jedem Titel stoppen");
    }
    // Frame 48: battle unit.
    {
        Fluss s(k, f, 48);
        cmb_battleunit = &s.als({119}).liste("cmb_battleunit", "Battle-Unit Typ:", 2000);
    }
    // Frame 49: Bluetooth controller. New fills the PIN from the program setting.
    {
        Fluss s(k, f, 49);
        s.kasten(chk_cv477, 3, "Bluetooth auf X2/8 aktivieren");
        s.als({214}).feld(126, "PIN:", 800);
    }

}

// Sub-page 2: mixer, motor inversion, load control, inertia, hand brake, throttle curves,
// motors M3 and M4.
void KonfigElemente::motoren_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 5: mixer. Options 6 and 7 sit on the rows where the mixer rule shows CV702.
    {
        static const char* const mischer[] = {
            "Kein Mischer, 2 getrennte Fahrtregler", "Kreuzmischer #1", "Kreuzmischer #2",
            "Kreuzmischer #3", "Kreuzmischer #4", "Differential \u00fcber Gaskurven",
            "Differential \u00fcber X2", "Differential mit festem Wert"};
        auto& g = f.neue_optionsgruppe();
        for (int i = 0; i < 8; ++i) {
            int oben = i < 6 ? 240 + 225 * i : (i == 6 ? 1590 : 1850);
            // The options beside the field of the fixed value leave room for it.
            auto& o = opt_cv_478.anlegen(i, &fra_config[5], {120, oben, i < 6 ? 3700 : 2700, 220});
            o.set_caption(u(mischer[i]));
            o.set_gruppe(&g);
        }
        // The M2 label lies under the field on the row of option 7, made first so that the
        // field stays on top of it; the mixer rule shows one of the two labels.
        lab_m2 = &lab_konfig.anlegen(1702, &fra_config[5], {2880, 1880, 975, 255});
        lab_m2->set_caption(u("% M2"));
        lab_m2->set_ausrichtung(1);
        lab_m2->set_visible(false);
        txt_cv.anlegen(702, &fra_config[5], {2880, 1590, 500, feld_hoehe});
        auto& prozent = lab_cv.anlegen(702, &fra_config[5], {3440, 1620, 300, 255});
        prozent.set_caption(u("%"));
        prozent.set_visible(false);
        // Its caption is wider than the frame leaves beside a field: two lines.
        Fluss s(k, f, 5, 0, 120, 2165);
        s.zweizeilig().feld(703, "Max. Geschwindigk. Drehen auf der Stelle (%):");
    }
    // Frame 6: channel inversion of the motors.
    {
        // The motors and their channels side by side; the steering box below takes the
        // frame's whole width.
        Fluss s(k, f, 6, 2300, 120, 240, 15);
        s.kasten(chk_cv004, 0, "Motor M1 invertieren");
        s.kasten(chk_cv004, 4, "Motor M2 invertieren");
        const int unten = s.y();
        s.spalte(1300);
        s.kasten(chk_cv142, 0, "Prop #1");
        s.kasten(chk_cv142, 1, "Prop #2");
        chk_cv004.anlegen(1, &s.rahmen(), {120, unten, s.rahmen().breite() - 240, kasten_hoehe})
            .set_caption(u("Lenkung bei R\u00fcckw\u00e4rtsfahrt invertieren"));
    }
    // Frame 7 load control, frame 10 hand brake: two groups of one array.
    {
        static const char* const last[] = {"Lastregelung aus", "Lastregelung leicht",
                                           "Lastregelung mittel", "Lastregelung stark"};
        static const char* const bremse[] = {"Handbremse aus", "Handbremse weich",
                                             "Handbremse mittel", "Handbremse hart"};
        auto& g1 = f.neue_optionsgruppe();
        Fluss s7(k, f, 7, 0, 120, 210, 15);
        for (int i = 0; i < 4; ++i) s7.option(opt_cv_474, i, last[i], g1);
        auto& g2 = f.neue_optionsgruppe();
        Fluss s10(k, f, 10, 0, 120, 240, 15);
        for (int i = 0; i < 4; ++i) s10.option(opt_cv_474, 4 + i, bremse[i], g2);
        s10.kasten(chk_cv472, 7, "Handbremse nur im Stand ein");
    }
    // Frame 8: inertia.
    {
        static const char* const traegheit[] = {"Massetr\u00e4gheit aus", "Massetr\u00e4gheit leicht",
                                                "Massetr\u00e4gheit mittel", "Massetr\u00e4gheit stark"};
        auto& g = f.neue_optionsgruppe();
        Fluss s(k, f, 8, 0, 120, 240, 15);
        for (int i = 0; i < 4; ++i) s.option(opt_cv_473, i, traegheit[i], g);
        s.kasten(chk_cv005, 2, "Notbremsung m\u00f6glich");
    }
    // Frame 11: throttle curves; the fields of curve 2 share the places of curve 1 and are
    // shown by the curve tab.
    for (int i = 0; i < 20; ++i) {
        int x = 120 + (i % 10) * 540;
        txt_gas_v.anlegen(i, &fra_config[11], {x, 3960, 500, feld_hoehe});
        txt_gas_r.anlegen(i, &fra_config[11], {x, 4290, 500, feld_hoehe});
        if (i >= 10) {
            txt_gas_v[i].set_visible(false);
            txt_gas_r[i].set_visible(false);
        }
    }
    pic_gas = &f.anlegen<Bild>("pic_gas", -1, &fra_config[11], {140, 660, 5480, 3200});
    knopf_an(k, 4, 11, {4255, 4650, 1400, knopf_hoehe});
    // Frames 43, 47: motors M3 and M4.
    for (int m = 0; m < 2; ++m) {
        Fluss s(k, f, m == 0 ? 43 : 47);
        auto& g = f.neue_optionsgruppe();
        auto& opt = m == 0 ? opt_motor_m3 : opt_motor_m4;
        s.option(opt, 0, "Motorausgang \u00fcber Funktionen links/rechts steuern", g);
        s.option(opt, 1, "Motorausgang \u00fcber einen Proportionalkanal steuern", g).set_wert(true);
        s.benannt("lab_motor_kanal", m).liste(cmb_motor, m, "Geschwindigkeit \u00fcber Kanal:", 1300);
        s.feld(m == 0 ? 692 : 696, "Geschwindigkeit:");
        Rechteck p = s.platz(feld_hoehe);
        s.beschriftung(u("Name:"), {p.links, p.oben + 30, 1000, 255});
        txt_a_name.anlegen(16 + m, &s.rahmen(), {p.links + 1060, p.oben, 2500, feld_hoehe});
    }
}

// Sub-page 3: driving sound, driving sound 2, gears.
void KonfigElemente::fahrsound_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 12: driving-sound options.
    {
        Fluss s(k, f, 12);
        s.kasten(chk_cv004, 5, "Mittelwert von M1 und M2");
        s.kasten(chk_cv004, 7, "schnelle Umschaltung");
        s.kasten(chk_cv005, 0, "Fahrsound beim Gasgeben automatisch einschalten.");
        s.als({26}).feld(12, "Schwelle f\u00fcr Verz\u00f6gern:");
        s.als({27}).feld(13, "Schwelle f\u00fcr Beschleunigen:");
        s.als({23}).zweizeilig().feld(47, "Drehzahl\u00e4nderung bei Funktion 'Fahrsound Drehzahl\u00e4nderung':");
        s.als({50, 70}).feld(202, "Ausschalten nach", 600, "Sek. im Stand", 1300);
        s.als({21}).feld(203, "Zeit f\u00fcr Warmstart:");
        s.als({22}).feld(204, "Schwelle Bremsger\u00e4usch:");
        s.als({24}).feld(208, "Schwelle Kurvenquietschen:");
        s.als({25}).feld(265, "Abbiegewarnung bis zu Geschwindigkeit:");
    }
    // Frame 13: driving sound 2.
    {
        Fluss s(k, f, 13);
        cmb_fahrsound_2 = &s.als({151}).liste("cmb_fahrsound_2", "Kanal:", 1300);
        s.kasten(chk_cv470, 4, "Fahrsound beim Gasgeben automatisch einschalten");
        s.kasten(chk_cv470, 5, "Beim Starten von Fahrsound 1 oder 2, den anderen ausschalten");
        s.kasten(chk_cv470, 6, "Beim Wechseln, Anlass- und Abstellger\u00e4usch \u00fcberspringen");
        s.als({185, 186}).feld(94, "Ausschalten nach", 600, "Sek. im Stand", 1200);
        s.als({145}).feld(96, "Nullpunkt:");
        s.als({146}).feld(97, "Nullpunkttotbereich:");
        s.als({147}).feld(98, "Max. Sound-Geschwindigkeit:");
    }
    // Frame 14: driving noises and gears (the gear diagram takes the right-hand part).
    {
        Fluss s(k, f, 14, 3200);
        s.als({63}).feld(44, "Nullpunkt:");
        s.als({0}).feld(10, "Nullpunkttotbereich:");
        s.als({1}).feld(11, "Hystersis Stand/Fahrt/G\u00e4nge:");
        cmb_fg_vw = &s.als({51}).liste("cmb_fg_vw", "G\u00e4nge vorw\u00e4rts:", 700);
        cmb_fg_rw = &s.als({52}).liste("cmb_fg_rw", "G\u00e4nge r\u00fcckw\u00e4rts:", 700);
        // The two boxes below the fields and the diagram, over the frame's whole width.
        Fluss b(k, f, 14, 0, 120, fra_config[14].hoehe() - 90 - 2 * kasten_hoehe - 30);
        b.kasten(chk_cv470, 2, "Schaltsound parallel zum Fahrsound");
        b.kasten(chk_cv008, 5, "Beim Anhalten Gangwechsel/Zur\u00fcckschalten \u00fcberspringen");
        const QStringList gaenge{"1", "2", "3", "4", "5"};
        cmb_fg_vw->set_eintraege(gaenge);
        cmb_fg_rw->set_eintraege(gaenge);
        // The diagram right of the fields, the hover text under it, its redraw button
        // beside its foot.
        pic_fg = &f.anlegen<Bild>(u("pic_fg"), -1, &fra_config[14], {3380, 240, 2900, 3650});
        cmd_draw_fg = &f.anlegen<Schaltflaeche>(u("cmd_draw_fg"), -1, &fra_config[14],
                                                {2220, 3890 - knopf_hoehe, 1000, knopf_hoehe});
        cmd_draw_fg->set_caption(u("Zeichnen"));
    }
    // Frame 15: the invisible gear values, written by the gear diagram; forward on the left,
    // reverse on the right.
    {
        Fluss s(k, f, 15, 2050, 120, 200, 10);
        for (int richtung = 0; richtung < 2; ++richtung) {
            if (richtung == 1) s.spalte();
            s.text(richtung == 0 ? "vorw\u00e4rts" : "r\u00fcckw\u00e4rts");
            for (int g = 1; g <= 4; ++g) {
                QByteArray c = "Schaltsound FG" + QByteArray::number(g) + " <--> FG" +
                               QByteArray::number(g + 1) + ":";
                s.feld(16 + 4 * richtung + g - 1, c.constData(), 450);
            }
            for (int g = 1; g <= 5; ++g) {
                int cv = 24 + 10 * richtung + 2 * (g - 1);
                QByteArray a = "FG" + QByteArray::number(g) + " Anfangsgeschwindigkeit (%):";
                QByteArray e = "FG" + QByteArray::number(g) + " Endgeschwindigkeit (%):";
                s.feld(cv, a.constData(), 450);
                s.feld(cv + 1, e.constData(), 450);
            }
        }
    }
}

// Sub-page 4: random sounds.
void KonfigElemente::zufallsounds_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 16: random sounds, one row per sound.
    {
        auto& r = fra_config[16];
        Fluss s(k, f, 16);
        const char* const spalten[] = {"Stand", "Fahrt", "FG aus", "FG ein"};
        s.als({28, 29, 32, 31, 10, 11, 12});
        // Column heads in two lines below the caption: the times' head over its two
        // fields, the box columns wide enough for the translated heads.
        constexpr int spalte = 780, zeit = 4600;
        for (int j = 0; j < 4; ++j) {
            const int x = 1700 + spalte * j;
            s.beschriftung(u(spalten[j]), {x, 390, std::min(spalte, zeit - x) - 30, 195});
        }
        s.beschriftung(u("Zeiten (Sek.)"), {zeit, 180, 1800, 195});
        s.beschriftung(u("min."), {zeit, 390, 600, 195});
        s.beschriftung(u("max."), {zeit + 700, 390, 600, 195});
        for (int i = 1; i <= 8; ++i) {
            int y = 630 + (i - 1) * 300;
            s.als({12 + i}).beschriftung("Zufallssound " + QString::number(i) + ":",
                                         {120, y + 30, 1500, 255});
            chk_zufall_stand.anlegen(i, &r, {1700, y + 15, 300, kasten_hoehe});
            chk_zufall_fahrt.anlegen(i, &r, {1700 + spalte, y + 15, 300, kasten_hoehe});
            chk_zufall_fg_aus.anlegen(i, &r, {1700 + 2 * spalte, y + 15, 300, kasten_hoehe});
            chk_zufall_fg_ein.anlegen(i, &r, {1700 + 3 * spalte, y + 15, 300, kasten_hoehe});
            txt_cv.anlegen(108 + 2 * (i - 1), &r, {zeit, y, 600, feld_hoehe});
            txt_cv.anlegen(109 + 2 * (i - 1), &r, {zeit + 700, y, 600, feld_hoehe});
            // The name of the sound's file (the sound page's labels fill it).
            Label1.anlegen(135 + i, &r, {zeit + 1360, y + 30, 3100, 255}).set_caption(u("(WAV-Name)"));
        }
        auto& g = f.neue_optionsgruppe();
        auto& o0 = opt_zufallsound.anlegen(0, &r, {120, 3060, 6600, kasten_hoehe});
        o0.set_caption(u("Zufallsound nur mit Funktion \"Zufallsound ein\""));
        o0.set_gruppe(&g);
        auto& o1 = opt_zufallsound.anlegen(1, &r, {120, 3315, 6600, kasten_hoehe});
        o1.set_caption(u("Zufallsound generell ein"));
        o1.set_gruppe(&g);
        chk_cv472.anlegen(0, &r, {120, 3570, 6600, kasten_hoehe})
            .set_caption(u("Keine Zufallssounds gleichzeitig abspielen"));
    }
}

// Sub-page 5: bus receiver and digital switches.
void KonfigElemente::bus_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 4: bus receiver.
    {
        Fluss s(k, f, 4);
        s.kasten(chk_cv476, 0, "i-BUS auf X2/8 aktivieren");
        s.kasten(chk_cv476, 1, "S-BUS auf X2/8 aktivieren");
        s.kasten(chk_cv476, 2, "ZRBD auf X2/8 aktivieren");
        // One column of lists wide enough for "S-BUS / ZRBD Channel 16": the frame is a
        // little wider and taller than its layout size for it.
        Fluss l(k, f, 4, 0, 120, s.y() + 30, 0);
        QStringList kanaele{QStringLiteral("-")};
        for (int n = 1; n <= 16; ++n) kanaele << "S-BUS / ZRBD Kanal " + QString::number(n);
        for (int n = 0; n < 16; ++n) {
            QByteArray c = "Prop #" + QByteArray::number(n + 1) + ":";
            l.liste(cmb_sbus, n, c.constData(), 2490).set_eintraege(kanaele);
        }
        l.y_setzen(l.y() + 30);
        knopf_an(k, 5, 4, {120, l.y(), 1400, knopf_hoehe});
    }
    // Frame 46: digital switches DS 1..DS 64.
    {
        auto& r = fra_config[46];
        for (int i = 0; i < 64; ++i) {
            int x = 120 + 2700 * (i / 16), y = 240 + 330 * (i % 16);
            lab_konfig.anlegen(1200 + i, &r, {x, y + 30, 500, 255})
                .set_caption("DS " + QString::number(i + 1));
            uctr_funktion.anlegen(325 + i, &r, {x + 560, y, 2080, feld_hoehe});
        }
        // As tall as the bus frame beside it, the reset buttons on one line.
        knopf_an(k, 14, 46, {9400, 6195, 1400, knopf_hoehe});
    }
}

// Sub-page 6: proportional channels.
void KonfigElemente::kanaele_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 17: proportional-channel assignment; twelve pickers per channel in one place,
    // only those of the channel shown are visible. A table: one column per kind (static,
    // short, long; captions lab_prop_belegung, the kind in brackets below), one row per
    // position A..D of the channel's travel.
    {
        auto& r = fra_config[17];
        constexpr int links = 420, breite = 2300, abstand = 2350, oben = 900, zeile = 360;
        // Caption and kind of each column: 343 with 352, 344 with 346, 345 with 346.
        const int kind[3] = {5, 3, 4};
        const char* const spalten[3] = {"In Position", "Kurz in Position", "Lang in Position"};
        const char* const arten[3] = {"(statisch)", "(Memory)", "(Memory)"};
        for (int g = 0; g < 3; ++g) {
            lab_prop_belegung.anlegen(g, &r, {links + abstand * g, 300, breite, 255}).set_caption(u(spalten[g]));
            lab_prop_belegung.anlegen(kind[g], &r, {links + abstand * g, 555, breite, 255}).set_caption(u(arten[g]));
        }
        for (int p = 0; p < 4; ++p)
            lab_konfig.anlegen(1100 + p, &r, {120, oben + zeile * p + 30, 250, 255})
                .set_caption(QString(QChar('A' + p)));
        for (int c = 84; c <= 263; ++c) {
            const int k = (c - 84) % 12;
            auto& w = uctr_funktion.anlegen(c, &r, {links + abstand * (k / 4), oben + zeile * (k % 4), breite, feld_hoehe});
            if (c > 95) w.set_visible(false);
        }
    }
    lab_prop_verfuegbar = &f.anlegen<Bezeichnung>("lab_prop_verfuegbar", -1, &fra_config[17],
                                                  {120, 4000, 7000, feld_hoehe});
    // The thresholds of the channel shown, right of its pickers.
    pic_prop = &f.anlegen<Bild>(u("pic_prop"), -1, &fra_config[17], {7500, 240, 2400, 3600});
    cmd_draw_prop = &f.anlegen<Schaltflaeche>(u("cmd_draw_prop"), -1, &fra_config[17],
                                              {9000, 3950, 1000, knopf_hoehe});
    cmd_draw_prop->set_caption(u("zeichnen"));
    cmd_draw_prop->set_visible(false);
    knopf_an(k, 0, 17, {7500, 3950, 1400, knopf_hoehe});
    knopf_an(k, 6, 17, {9100, 3950, 1400, knopf_hoehe});
    // Frame 18: inversion of channels 3..16.
    {
        // Two columns of seven, wide enough for "Prop #16".
        Fluss s(k, f, 18, 1300, 120, 200, 0);
        int n = 0;
        for (int b = 2; b < 8; ++b, ++n) {
            if (n && n % 7 == 0) s.spalte();
            s.kasten(chk_cv142, b, ("Prop #" + QByteArray::number(b + 1)).constData());
        }
        for (int b = 0; b < 8; ++b, ++n) {
            if (n % 7 == 0) s.spalte();
            s.kasten(chk_cv148, b, ("Prop #" + QByteArray::number(b + 9)).constData());
        }
    }
    // Frame 19: the invisible channel thresholds, four per channel 2..16.
    for (int c = 2; c <= 16; ++c) {
        int erster = c <= 4 ? 130 + 4 * (c - 2) : c <= 10 ? 590 + 4 * (c - 5) : 878 + 4 * (c - 11);
        int spalte = (c - 2) / 5, zeile = (c - 2) % 5;
        int x = 120 + spalte * 2460, y = 240 + zeile * 330;
        auto& l = lab_konfig.anlegen(1000 + c, &fra_config[19], {x, y + 30, 700, 255});
        l.set_caption("Prop #" + QString::number(c));
        for (int j = 0; j < 4; ++j)
            txt_cv.anlegen(erster + j, &fra_config[19], {x + 760 + 410 * j, y, 380, feld_hoehe});
    }
    // Frame 20: trigger delays of the proportional channels.
    {
        auto& r = fra_config[20];
        const char* const arten[] = {"statisch", "kurz", "lang"};
        for (int j = 0; j < 3; ++j)
            Label1.anlegen(124 + j, &r, {1100 + 600 * j, 200, 550, 195}).set_caption(u(arten[j]));
        const char* const bereiche[] = {"Bereich A/D:", "Bereich B/C:"};
        for (int z = 0; z < 2; ++z) {
            int y = 420 + 315 * z;
            Label1.anlegen(z == 0 ? 123 : 127, &r, {120, y + 30, 950, 255}).set_caption(u(bereiche[z]));
            for (int j = 0; j < 3; ++j)
                txt_cv.anlegen(480 + 3 * z + j, &r, {1100 + 600 * j, y, 550, feld_hoehe});
        }
        knopf_an(k, 1, 20, {1100, 1035, 1400, 270});
    }
}

// Sub-page 7: the two nautic switches.
void KonfigElemente::nautic_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frames 22..27: the two nautic switches: assignment rows, type, manual settings.
    for (int n = 0; n < 2; ++n) {
        const int zuordnung = n == 0 ? 22 : 25, typ = n == 0 ? 23 : 26, manuell = n == 0 ? 24 : 27;
        auto& memory = n == 0 ? chk_nautic_memory : chk_nautic2_memory;
        auto& r = fra_config[zuordnung];
        if (n == 0)
            chk_cv005.anlegen(4, &r, {120, 240, 5000, kasten_hoehe})
                .set_caption(u("Nautic 1 auf Prop #3 (X2/3) aktivieren"));
        else
            chk_cv008.anlegen(3, &r, {120, 240, 5000, kasten_hoehe})
                .set_caption(u("Nautic 2 auf Prop #4 (X2/4) aktivieren"));
        for (int z = 0; z < 24; ++z) {
            int x = 120 + (z / 12) * 5460, y = 600 + (z % 12) * 330;
            uctr_funktion.anlegen((n == 0 ? 6 : 30) + z, &r, {x + 1600, y, 2800, feld_hoehe});
            memory.anlegen(z, &r, {x + 4500, y + 15, 900, kasten_hoehe}).set_caption(u("Memory"));
        }
        knopf_an(k, n == 0 ? 7 : 8, zuordnung, {9500, 4650, 1400, knopf_hoehe});

        Fluss t(k, f, typ);
        auto& liste = t.liste(n == 0 ? "cmb_nautic_typ" : "cmb_nautic2_typ", nullptr, 2775);
        (n == 0 ? cmb_nautic_typ : cmb_nautic2_typ) = &liste;
        t.kasten(n == 0 ? chk_cv005 : chk_cv008, n == 0 ? 5 : 4, "Fehlerkorrektur");

        const char* const manuelle[] = {"Syncbit min.:",        "Syncbit max.:",
                                        "Schalter oben min.:",  "Schalter oben max.:",
                                        "Schalter unten min.:", "Schalter unten max.:",
                                        "Syncbits:",            "Schalter-Anzahl:"};
        Fluss m(k, f, manuell, 1350);
        for (int i = 0; i < 8; ++i) {
            if (i == 4) m.spalte();
            const int label1 = n == 0 ? (i == 0 ? 43 : i == 1 ? 33 : 42 + i) : 111 + i;
            m.als({label1}).feld((n == 0 ? 82 : 392) + i, manuelle[i], 490);
        }
    }
}

// Sub-page 8: TRUPO.
void KonfigElemente::trupo_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 28: TRUPO rows in three columns of ten.
    {
        auto& r = fra_config[28];
        chk_cv005.anlegen(1, &r, {120, 240, 5000, kasten_hoehe})
            .set_caption(u("TRUPO auf Prop #3 (X2/3) aktivieren"));
        for (int z = 0; z < 30; ++z) {
            int x = 120 + (z / 10) * 3100, y = 600 + (z % 10) * 330;
            lab_trupo.anlegen(z, &r, {x, y + 30, 640, 255});
            uctr_funktion.anlegen(54 + z, &r, {x + 700, y, 2300, feld_hoehe});
        }
        knopf_an(k, 9, 28, {7900, 4300, 1400, knopf_hoehe});
    }
    // Frame 29: trigger delays of TRUPO.
    {
        Fluss s(k, f, 29);
        s.als({132}).feld(486, "Bereich A/D:");
        s.als({128}).feld(487, "Bereich B/C:");
        knopf_an(k, 2, 29, {1375, 870, 1400, 285});
    }
}

// Sub-page 9: control pads.
void KonfigElemente::steuerpads_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frames 44, 45: control pads, four groups of twelve pickers each.
    for (int n = 0; n < 2; ++n) {
        const int rahmen = 44 + n, erster = n == 0 ? 277 : 389;
        auto& r = fra_config[rahmen];
        for (int i = 0; i < 48; ++i)
            uctr_funktion.anlegen(erster + i, &r,
                                  {120 + 3500 * (i / 12), 300 + 300 * (i % 12), 3300, feld_hoehe});
        chk_cv476.anlegen(6 + n, &r, {120, 4000, 5000, kasten_hoehe})
            .set_caption(u(n == 0 ? "Steuerpad auf Prop #3 (X2/3) aktivieren"
                                  : "Steuerpad auf Prop #4 (X2/4) aktivieren"));
        cmb_pad_typ.anlegen(n, &r, {5300, 4000, 3500, listen_hoehe})
            .set_eintraege({u("Ruzizudad Licht und Sound Steuerpad")});
        knopf_an(k, 15 + n, rahmen, {12600, 4000, 1400, listen_hoehe});
    }
}

// Sub-page 10: outputs, light options, light switch, output sequences.
void KonfigElemente::ausgaenge_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 30: outputs, one row per output under two column titles.
    {
        auto& r = fra_config[30];
        lab_ausgang_funktion = &f.anlegen<Bezeichnung>("lab_ausgang_funktion", -1, &r, {1180, 200, 3200, 195});
        lab_ausgang_funktion->set_caption(u("Funktion"));
        lab_ausgang_helligkeit = &f.anlegen<Bezeichnung>("lab_ausgang_helligkeit", -1, &r, {7520, 200, 900, 195});
        lab_ausgang_helligkeit->set_caption(u("Helligkeit"));
        QStringList funktionen{QStringLiteral("-")};
        for (int i = 1; i <= 46; ++i) funktionen << QString();  // texts come from the language
        for (int i = 0; i < 16; ++i) {
            int y = 420 + 270 * i, h = 255;
            lab_ausgang.anlegen(i, &r, {120, y + 15, 1000, 240})
                .set_caption("Ausgang " + QString::number(i + 1) + ":");
            cmb_ausgang.anlegen(i, &r, {1180, y, 3200, h}).set_eintraege(funktionen);
            txt_a_name.anlegen(i, &r, {4440, y, 1800, h});
            txt_cv.anlegen(i < 12 ? 174 + i : 640 + i - 12, &r, {6300, y, 550, h});
            txt_cv.anlegen(i < 12 ? 186 + i : 650 + i - 12, &r, {6910, y, 550, h});
            cmb_pwm.anlegen(i, &r, {7520, y, 900, h});
            chk_gluehlampe.anlegen(i, &r, {8480, y, 1800, h}).set_caption(u("Gl\u00fchlampeneffekt"));
        }
    }
    // Frame 31: output and light options.
    {
        // Column widths for the longest captions of either language.
        Fluss s(k, f, 31, 5040);
        s.kasten(chk_cv004, 2, "Bremslicht im Stand immer ein");
        s.kasten(chk_cv004, 3, "Warnblinker bei R\u00fcckw\u00e4rtsfahrt automatisch ein");
        s.kasten(chk_cv005, 3, "Amerikanischer Blinkermodus");
        s.kasten(chk_cv008, 1, "Tagfahrlicht \u00fcber Lichtschalter");
        s.kasten(chk_cv008, 2, "Automatisch blinken beim Lenken");
        s.kasten(chk_cv008, 6, "Kurvenlichter \u00fcber Lenkung (Prop. #2)");
        s.kasten(chk_cv008, 7, "Kurvenlichter \u00fcber Blinker");
        s.kasten(chk_cv470, 1, "Tagfahrlicht nur an, wenn auch Fahrsound an ist");
        s.kasten(chk_cv470, 3, "Abblendlicht mit Xenon-Einschalteffekt");
        s.kasten(chk_cv472, 1, "Gefahrenbremslicht beim starken Bremsen");
        s.kasten(chk_cv472, 3, "Kurvenlichter bei R\u00fcckw\u00e4rtsfahrt ein");
        s.kasten(chk_cv472, 4, "Rauchgenerator immer ein, wenn der Fahrsound ein ist");
        s.kasten(chk_cv475, 2, "Kurvenlichter sind auch Nebelscheinwerfer");
        s.kasten(chk_cv475, 3, "R\u00fcckfahrlicht nur bei Fahrt ein");
        s.kasten(chk_cv476, 3, "Warnblinker nach Gefahrenbremslicht automatisch an");
        s.kasten(chk_cv476, 4, "Rauchgenerator immer ein, wenn der Fahrsound 2 ein ist");
        s.kasten(chk_cv477, 0, "Kurvenlichter funktionieren auch, wenn das Licht aus ist");
        s.kasten(chk_cv477, 1, "Stand- und Abblendlicht immer ein, wenn Fahrsound ein ist");
        s.kasten(chk_cv477, 2, "Stand- und Abblendlicht immer ein, wenn Fahrsound 2 ein ist");
        // The middle column is wider: the language puts the ship field 3960 twips right of its box.
        s.spalte(4950);
        // A box and the field of its number side by side.
        // The fields that the language puts into a gap of their box's caption are narrow,
        // so the words after the gap stay readable.
        auto kasten_mit_feld = [&](Kontrollkasten*& kasten, const char* name, const char* c, int cv,
                                   int breite = 550) {
            kasten = &s.kasten(name, c);
            auto g = kasten->geometrie();
            kasten->set_groesse(g.breite - 610, g.hoehe);
            txt_cv.anlegen(cv, &s.rahmen(), {g.rechts() - breite, g.oben - 15, breite, feld_hoehe});
            s.y_setzen(s.y() + 30);
        };
        kasten_mit_feld(chk_blinker_auto_off, "chk_blinker_auto_off",
                        "Blinker nach           mal blinken, automatisch abschalten", 200, 390);
        kasten_mit_feld(chk_bremslichtnachleuchten, "chk_bremslichtnachleuchten",
                        "Bremslichtnachleuchten:             Sekunden", 201, 420);
        kasten_mit_feld(chk_anker_auto, "chk_anker_auto",
                        "Automatisches 'In Fahrt' / 'Vor Anker' beim Schiff:", 214);
        cmb_lichtflackern =
            &s.als({5}).liste("cmb_lichtflackern", "Lichterflackern beim Anlassen:", 1300);
        cmb_gluehlampeneffekt =
            &s.als({6}).liste("cmb_gluehlampeneffekt", "Gl\u00fchlampeneffekt:", 1300);
        // Smoke levels 1..3 are those when starting, at standstill and at full throttle.
        s.als({188}).feld(91, "Rauchgenerator Stufe 1 (%):");
        s.als({189}).feld(92, "Rauchgenerator Stufe 2 (%):");
        s.als({190}).feld(93, "Rauchgenerator Stufe 3 (%):");
        s.als({193}).feld(219, "Nachlauf f\u00fcr Rauchgenerator L\u00fcfter:");
        s.spalte(2700);
        // The right column is narrow: its captions may take two lines.
        s.als({2}).zweizeilig().feld(205, "Schwelle Bremslicht:");
        s.als({7}).zweizeilig().feld(218, "Schwelle Gefahrenbremslicht:");
        s.als({3}).zweizeilig().feld(206, "Blinktakt: an (x 10ms):");
        s.als({4}).zweizeilig().feld(207, "aus (x 10ms):");
        s.als({8}).zweizeilig().feld(262, "Lenkschwelle Blinker ein:");
        s.als({9}).zweizeilig().feld(263, "Lenkschwelle Blinker aus:");
        s.als({194}).zweizeilig().feld(264, "Lenkschwelle Kurvenlichter");
    }
    // Frame 32: light switch. The grid stands under its column titles (drawn rotated into
    // pic_lichtschalter, 2065 twips high) and grows to 11 positions; the two lists and the
    // reset button stand beside it. Its height follows the positions shown.
    {
        auto& r = fra_config[32];
        // The width takes the 14 columns and the border without a scroll bar.
        tab_ls = &f.anlegen<formular::Gitter>("tab_ls", -1, &r, {120, 2295, 6300, 3606});
        Label1.anlegen(191, &r, {6600, 2325, 1140, 255}).set_caption(u("Lichtschalter +:"));
        cmb_lichtschalter.anlegen(0, &r, {7800, 2295, 900, listen_hoehe});
        Label1.anlegen(192, &r, {6600, 2865, 1140, 255}).set_caption(u("Lichtschalter -:"));
        cmb_lichtschalter.anlegen(1, &r, {7800, 2835, 900, listen_hoehe});
        knopf_an(k, 3, 32, {6600, 5510, 1400, listen_hoehe});
    }
    // Frame 33: the header fields of the output-sequence editor (its grid fills the rest).
    sequenzkopf(k, 0);
}

// Sub-page 11: servos and servo sequences.
void KonfigElemente::servos_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frames 35, 36, 41, 42: servos 1..4; 39, 40: the infrared-module servos.
    struct Servo {
        int rahmen;
        Steuerfeld<Kontrollkasten>* ausgang;
        int ausgang_bit;
        const char* ausgang_text;
        Steuerfeld<Schieberegler>* regler;
        Steuerfeld<Bezeichnung>* anzeige;
        int erster_regler, positionen, tempo_regler;
        Steuerfeld<Optionsfeld>* sound;
        Steuerfeld<Kontrollkasten>* weg;
        int weg_bit;
        const char* weg_text;
        int grund_bit;
        Steuerfeld<Kontrollkasten>* stand;
        int stand_bit;
        int direkt;
        int prozent_cv;
        // Label1 elements of home position, positions #1..#4, speed and direct control.
        std::array<int, 7> label1;
    };
    constexpr std::array<int, 7> ohne_label1{-1, -1, -1, -1, -1, -1, -1};
    const char* const servoweg = "Erweiterter Servoweg (0,700 - 2,300ms)";
    const Servo servos[] = {
        {35, &chk_cv005, 6, "Servoausgang 1 ein", &sli_servo, &lab_servo, 0, 5, 10, &opt_servo1,
         &chk_cv006, 4, servoweg, 6, &chk_cv475, 4, 2, 324,
         {73, 74, 75, 76, 77, 78, 79}},
        {36, &chk_cv005, 7, "Servoausgang 2 ein", &sli_servo, &lab_servo, 5, 5, 11, &opt_servo2,
         &chk_cv006, 5, servoweg, 7, &chk_cv475, 5, 3, 325,
         {82, 83, 84, 85, 86, 87, 88}},
        {41, &chk_cv005, 8, "Servoausgang 3 ein", &sli_servo, &lab_servo, 12, 5, 22, &opt_servo3,
         &chk_cv471, 4, "Erweiterter Servoweg", 6, &chk_cv477, 4, 4, 684,
         {156, 155, 154, 153, 122, 110, 109}},
        {42, &chk_cv005, 9, "Servoausgang 4 ein", &sli_servo, &lab_servo, 17, 5, 23, &opt_servo4,
         &chk_cv471, 5, "Erweiterter Servoweg", 7, &chk_cv477, 5, 5, 685,
         {157, 158, 159, 160, 161, 162, 163}},
        {39, nullptr, 0, nullptr, &sli_ir_servo, &lab_ir_servo, 0, 3, 6, &opt_ir_servo1, &chk_cv007,
         4, "Erweiterter Servoweg", 6, &chk_cv475, 6, 0, 346, ohne_label1},
        {40, nullptr, 0, nullptr, &sli_ir_servo, &lab_ir_servo, 3, 3, 7, &opt_ir_servo2, &chk_cv007,
         5, "Erweiterter Servoweg", 7, &chk_cv475, 7, 1, 347, ohne_label1},
    };
    for (const Servo& sv : servos) {
        Fluss s(k, f, sv.rahmen);
        if (sv.ausgang) s.kasten(*sv.ausgang, sv.ausgang_bit, sv.ausgang_text);
        auto label1 = [&](int i) -> Fluss& {
            if (sv.label1[i] >= 0) s.als({sv.label1[i]});
            return s;
        };
        for (int p = 0; p < sv.positionen; ++p)
            label1(p).regler(*sv.regler, sv.erster_regler + p, position_namen[p], 1000, 2000, 1500,
                             sv.anzeige);
        label1(5).regler(*sv.regler, sv.tempo_regler, "Geschwindigkeit", 1, 20, 10, nullptr);
        auto& g = f.neue_optionsgruppe();
        s.option(*sv.sound, 0, "Sound bei Servobewegung", g).set_wert(true);
        s.option(*sv.sound, 1, "Sound wenn nicht in Grundstellung", g);
        s.kasten(*sv.weg, sv.weg_bit, sv.weg_text);
        s.zweizeilig().kasten(*sv.weg, sv.grund_bit,
                 "Automatisch in Grundstellung fahren, wenn keine Position gew\u00e4hlt ist")
            .set_wert(1);
        s.kasten(*sv.stand, sv.stand_bit, "\u00c4nderung nur im Stand m\u00f6glich");
        Rechteck p = s.platz(listen_hoehe);
        label1(6).beschriftung(u("Direkte Servosteuerung \u00fcber:"), {p.links, p.oben + 30, 2200, 255});
        cmb_servo_direkt.anlegen(sv.direkt, &s.rahmen(), {p.links + 2260, p.oben, 1300, listen_hoehe});
        txt_cv.anlegen(sv.prozent_cv, &s.rahmen(), {p.links + 3620, p.oben, 600, feld_hoehe});
        s.beschriftung(QStringLiteral("%"), {p.links + 4280, p.oben + 30, 300, 255});
    }
    // Frames 37, 38: servo sequences (their grids lie on the left).
    for (int j = 0; j < 2; ++j) {
        const int rahmen = 37 + j;
        Fluss s(k, f, rahmen, 2235, 3300);
        s.kasten(chk_cv009, j, j == 0 ? "Servo 1 Sequenz ein" : "Servo 2 Sequenz ein");
        s.als({j == 0 ? 107 : 120}).feld(401 + j, "Schritte:", 500);
        auto& g1 = f.neue_optionsgruppe();
        auto& seq = j == 0 ? opt_servo1_seq : opt_servo2_seq;
        s.option(seq, 0, "Einmal", g1);
        s.option(seq, 1, "Schleife", g1);
        // Beside the grid the column is narrow: these captions take two lines. The
        // extended-travel box starts ticked, as the layout has it.
        auto& weg = chk_servoweg.anlegen(j, &s.rahmen(), s.platz(2 * kasten_hoehe));
        weg.set_caption(u(servoweg));
        weg.set_wert(1);
        auto& g2 = f.neue_optionsgruppe();
        auto& sound = j == 0 ? opt_servo1_s : opt_servo2_s;
        const char* const sounds[] = {"Sound bei Servobewegung", "Sound wenn nicht in Grundstellung"};
        for (int i = 0; i < 2; ++i) {
            auto& o = sound.anlegen(i, &s.rahmen(), s.platz(2 * kasten_hoehe));
            o.set_caption(u(sounds[i]));
            o.set_gruppe(&g2);
        }
        sound[0].set_wert(true);
        s.knopf(12 + j);
    }
}

// Sub-page 12: function sequences.
void KonfigElemente::funktionssequenzen_aufbauen(formular::Formular& f) {
    auto& k = *this;
    // Frame 34: the header fields of the function-sequence editor (its grid fills the rest).
    sequenzkopf(k, 1);
    // The function picker of the function-sequence grid floats over its cells.
    uctr_funktion.anlegen(276, &fra_config[34], {120, 700, 2800, feld_hoehe}).set_visible(false);
}

Steuerfeld<Kontrollkasten>* KonfigElemente::chk_cv(int cv) {
    switch (cv) {
        case 4: return &chk_cv004;
        case 5: return &chk_cv005;
        case 6: return &chk_cv006;
        case 7: return &chk_cv007;
        case 8: return &chk_cv008;
        case 9: return &chk_cv009;
        case 142: return &chk_cv142;
        case 148: return &chk_cv148;
        case 470: return &chk_cv470;
        case 471: return &chk_cv471;
        case 472: return &chk_cv472;
        case 475: return &chk_cv475;
        case 476: return &chk_cv476;
        case 477: return &chk_cv477;
        default: return nullptr;
    }
}

}  // namespace hauptfenster
