// The configuration page's captions that the language rewrites are elements of Label1:
// each sits on its frame beside its control, and the shipped English replaces the
// German layout text.

#include "hauptfenster/hauptfenster.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

using hauptfenster::Hauptfenster;

namespace {

class KonfigLabel1 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        alter_ordner = formular::dienste().programmordner;
        formular::dienste().programmordner = ordner.path() + "/";
    }
    void TearDown() override { formular::dienste().programmordner = alter_ordner; }

    void mitliefern(const char* name) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name,
                                ordner.path() + "/" + name));
    }
    void eigene_sprache(const QString& name) {
        QFile f(ordner.path() + "/" + name + ".lang");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i <= 750; ++i) f.write(QByteArray::number(i) + "=t" + QByteArray::number(i) + "\r\n");
    }
    // The configuration frame an element lies in, also through a frame inside it.
    static const formular::Steuerelement* konfigrahmen(const Hauptfenster& h, const formular::Steuerelement* e) {
        for (; e; e = e->eltern())
            for (const auto& [rnr, r] : h.konfig.fra_config)
                if (e->eltern() == r) return r;
        return nullptr;
    }
    // Label1 elements on a configuration frame, with their captions; 136..143 carry the
    // random sounds' names, not language texts.
    static std::map<int, QString> seitenlabels(const Hauptfenster& h) {
        std::map<int, QString> m;
        for (const auto& [nr, l] : h.Label1)
            if (konfigrahmen(h, l) && (nr < 136 || nr > 143)) m[nr] = l->caption();
        return m;
    }
    static std::map<int, QString> nach_sprache(const QString& sprache) {
        Hauptfenster h;
        h.sprache = sprache;
        h.sprache_anwenden();
        EXPECT_EQ(h.sprache, sprache);
        return seitenlabels(h);
    }

    QTemporaryDir ordner;
    QString alter_ordner;
};

// Each element on its frame, on the row of the control it names.
TEST_F(KonfigLabel1, ElementeSitzenNebenIhremSteuerelement) {
    Hauptfenster h;
    const struct {
        int label1;
        const char* name;  // the control on the same row, or nullptr
        int index;
        int rahmen;
        const char* layout;
    } faelle[] = {
        {250, "uctr_funktion", 437, 0, "Autostart-Funktion"},
        {221, "txt_cv", 213, 2, "Schwelle Akku laden (V):"},
        {223, "txt_cv", 212, 2, "Schwelle Unterspannung (V):"},
        {169, nullptr, 0, 3, "Multi-Funktion 1"},
        {172, "uctr_funktion", 266, 3, "3:"},
        {173, "uctr_funktion", 269, 3, "3:"},
        {183, "uctr_funktion", 273, 3, "1:"},
        {26, "txt_cv", 12, 12, "Schwelle f\u00fcr Verz\u00f6gern:"},
        {50, "txt_cv", 202, 12, "Ausschalten nach"},
        {70, "txt_cv", 202, 12, "Sek. im Stand"},
        {186, "txt_cv", 94, 13, "Sek. im Stand"},
        {151, "cmb_fahrsound_2", -1, 13, "Kanal:"},
        {147, "txt_cv", 98, 13, "Max. Sound-Geschwindigkeit:"},
        {0, "txt_cv", 10, 14, "Nullpunkttotbereich:"},
        {52, "cmb_fg_rw", -1, 14, "G\u00e4nge r\u00fcckw\u00e4rts:"},
        {20, "txt_cv", 122, 16, "Zufallssound 8:"},
        {31, nullptr, 0, 16, "FG ein"},
        {127, "txt_cv", 483, 20, "Bereich B/C:"},
        {43, "txt_cv", 82, 24, "Syncbit min.:"},
        {33, "txt_cv", 83, 24, "Syncbit max.:"},
        {118, "txt_cv", 399, 27, "Schalter-Anzahl:"},
        {128, "txt_cv", 487, 29, "Bereich B/C:"},
        {6, "cmb_gluehlampeneffekt", -1, 31, "Gl\u00fchlampeneffekt:"},
        {190, "txt_cv", 93, 31, "Rauchgenerator Stufe 3 (%):"},
        {194, "txt_cv", 264, 31, "Lenkschwelle Kurvenlichter"},
        {192, "cmb_lichtschalter", 1, 32, "Lichtschalter -:"},
        {104, "txt_cv", 350, 33, "Anzahl Schritte:"},
        {195, "txt_cv", 355, 34, "Schleife Ende:"},
        {73, "sli_servo", 0, 35, "Grundstellung:"},
        {88, "cmb_servo_direkt", 3, 36, "Direkte Servosteuerung \u00fcber:"},
        {122, "sli_servo", 16, 41, "Position #4:"},
        {162, "sli_servo", 23, 42, "Geschwindigkeit"},
        {120, "txt_cv", 402, 38, "Schritte:"},
        {214, "txt_cv", 126, 49, "PIN:"},
        {119, "cmb_battleunit", -1, 48, "Battle-Unit Typ:"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.label1);
        ASSERT_TRUE(h.Label1.hat(f.label1));
        auto& l = h.Label1[f.label1];
        EXPECT_EQ(h.finden("Label1", f.label1), &l);
        EXPECT_EQ(konfigrahmen(h, &l), &h.konfig.fra_config[f.rahmen]);
        EXPECT_TRUE(l.caption().startsWith(QString::fromUtf8(f.layout))) << l.caption().toStdString();
        if (!f.name) continue;
        auto* e = h.finden(QString::fromLatin1(f.name), f.index);
        ASSERT_NE(e, nullptr) << f.name << "(" << f.index << ")";
        EXPECT_EQ(e->eltern(), l.eltern());
        // Same row: the caption's band lies within the control's.
        EXPECT_LT(l.geometrie().oben, e->geometrie().unten());
        EXPECT_GT(l.geometrie().unten(), e->geometrie().oben);
    }
}

// Every Label1 element of the page is one the language writes.
TEST_F(KonfigLabel1, JedesElementIstEinSprachziel) {
    eigene_sprache("Probe");
    const auto layout = seitenlabels(Hauptfenster{});
    const auto probe = nach_sprache("Probe");
    ASSERT_GE(layout.size(), 100u);
    for (const auto& [nr, text] : probe) {
        SCOPED_TRACE(nr);
        EXPECT_TRUE(text.startsWith('t')) << text.toStdString();
        EXPECT_NE(text, layout.at(nr));
    }
}

// With the shipped files, English leaves no German layout caption behind; where both
// languages say the same ("min.", "PIN:") the text is no German leftover.
TEST_F(KonfigLabel1, EnglishErsetztDieDeutschenLayouttexte) {
    mitliefern("English.lang");
    mitliefern("Deutsch.lang");
    const auto layout = seitenlabels(Hauptfenster{});
    const auto englisch = nach_sprache("English");
    const auto deutsch = nach_sprache("Deutsch");
    ASSERT_EQ(englisch.size(), layout.size());
    for (const auto& [nr, text] : englisch) {
        SCOPED_TRACE(nr);
        EXPECT_FALSE(text.isEmpty());
        if (text != layout.at(nr)) continue;
        EXPECT_EQ(text, deutsch.at(nr)) << "German layout text left in English: " << text.toStdString();
    }
    EXPECT_EQ(englisch.at(221), "Threshold charge battery (V):");
    EXPECT_EQ(englisch.at(169), "Multi-function 1");
    EXPECT_EQ(englisch.at(173), "Function 3:");
    EXPECT_EQ(englisch.at(191), "Positions +:");
}

// The multi-functions are frames inside frame 3 whose captions follow their headings,
// also when the language rewrites them; the headings themselves stay hidden.
TEST_F(KonfigLabel1, MultifunktionsrahmenZeigenIhreUeberschrift) {
    mitliefern("English.lang");
    Hauptfenster h;
    const int kopf[] = {169, 176, 180, 184};
    for (int m = 0; m < 4; ++m) {
        auto& r = h.konfig.fra_multifunktion[m];
        EXPECT_EQ(r.eltern(), &h.konfig.fra_config[3]);
        EXPECT_EQ(r.caption(), "Multi-Funktion " + QString::number(m + 1));
        EXPECT_FALSE(h.Label1[kopf[m]].visible());
        for (int j = 0; j < 3; ++j) EXPECT_EQ(h.konfig.uctr_funktion[264 + 3 * m + j].eltern(), &r);
    }
    h.sprache = QStringLiteral("English");
    h.sprache_anwenden();
    EXPECT_EQ(h.konfig.fra_multifunktion[0].caption(), "Multi-function 1");
    EXPECT_EQ(h.konfig.fra_multifunktion[3].caption(), "Multi-function 4");
    h.Label1[180].set_caption(QStringLiteral("M3"));
    EXPECT_EQ(h.konfig.fra_multifunktion[2].caption(), "M3");
}

}  // namespace
