// The layout of the configuration sub-pages, checked over the form model: on every tab
// of every sub-page the shown frames lie on the page without covering each other, and
// inside each shown frame the shown controls lie within its border, below the caption,
// without overlapping. A slip in the layout shows here without a screen.

#include "hauptfenster/hauptfenster.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

using formular::Art;
using formular::Rechteck;
using formular::Steuerelement;

namespace {

// The frame's border line and caption take this much at the top; the border and its
// etched line this much at the other sides.
constexpr int rand_oben = 150;
constexpr int rand = 30;

bool ueberlappen(const Rechteck& a, const Rechteck& b) {
    return a.links < b.rechts() && b.links < a.rechts() && a.oben < b.unten() && b.oben < a.unten();
}

std::string beschreibung(const Steuerelement& e) {
    const auto& g = e.geometrie();
    return e.voller_name().toStdString() + " (" + std::to_string(g.links) + "," + std::to_string(g.oben) +
           " " + std::to_string(g.breite) + "x" + std::to_string(g.hoehe) + ")";
}

std::vector<const Steuerelement*> gezeigte_kinder(const Steuerelement& c) {
    std::vector<const Steuerelement*> v;
    for (const Steuerelement* k : c.kinder())
        if (k->visible() && k->art() != Art::Zeitgeber && k->art() != Art::Menueeintrag &&
            k->breite() > 0 && k->hoehe() > 0)
            v.push_back(k);
    return v;
}

// Faults of the layout inside container c: children outside `innen`, overlapping pairs;
// shown frames among the children are checked in turn.
void pruefen(const Steuerelement& c, const Rechteck& innen, std::vector<std::string>& fehler) {
    const auto kinder = gezeigte_kinder(c);
    for (size_t i = 0; i < kinder.size(); ++i) {
        const Rechteck& g = kinder[i]->geometrie();
        if (g.links < innen.links || g.oben < innen.oben || g.rechts() > innen.rechts() ||
            g.unten() > innen.unten())
            fehler.push_back(beschreibung(*kinder[i]) + " leaves " + beschreibung(c));
        for (size_t j = i + 1; j < kinder.size(); ++j)
            if (ueberlappen(g, kinder[j]->geometrie()))
                fehler.push_back(beschreibung(*kinder[i]) + " overlaps " + beschreibung(*kinder[j]));
        if (kinder[i]->art() == Art::Rahmen)
            pruefen(*kinder[i], {rand, rand_oben, g.breite - 2 * rand, g.hoehe - rand_oben - rand}, fehler);
    }
}

class SeitenGeometrie : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        h.form_load();
        h.xts_main.set_aktiver_tab(5);
    }

    // Every fault on the page as it is shown now, named by `wo`.
    void seite_pruefen(const std::string& wo) {
        SCOPED_TRACE(wo);
        std::vector<std::string> fehler;
        const auto& seite = h.pic_konfig_1;
        pruefen(seite, {0, 0, seite.breite(), seite.hoehe()}, fehler);
        for (const std::string& f : fehler) ADD_FAILURE() << f;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    hauptfenster::Hauptfenster h;
};

TEST_P(SeitenGeometrie, RahmenUndSteuerelementeLiegenFreiInIhremRahmen) {
    const int k = GetParam();
    // The manual-setting frames show only with the Nautic type that has them.
    h.konfig.cmb_nautic_typ->set_list_index(13);
    h.konfig.cmb_nautic2_typ->set_list_index(13);
    h.xts_konfig.set_aktiver_tab(k - 1);
    seite_pruefen("sub-page " + std::to_string(k));
    // Every tab of the sub-page's own strip, and of a strip one of those tabs shows.
    for (formular::Registerleiste* x : {&h.xts_motoren, &h.xts_fahrsound, &h.xts_prop, &h.xts_nautic,
                                        &h.xts_steuerpads, &h.xts_ausgaenge, &h.xts_servo, &h.xts_gaskurve,
                                        &h.xts_a_seq, &h.xts_f_seq}) {
        if (!x->visible()) continue;
        for (int t = 0; t < x->anzahl(); ++t) {
            x->set_aktiver_tab(t);
            seite_pruefen("sub-page " + std::to_string(k) + " " + x->name().toStdString() + " tab " +
                          std::to_string(t));
        }
        x->set_aktiver_tab(0);
    }
}

INSTANTIATE_TEST_SUITE_P(Alle, SeitenGeometrie, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& i) { return "sub_page_" + std::to_string(i.param); });

}  // namespace
