#include "oberflaeche/schrift.h"

#include "oberflaeche/twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace oberflaeche {

static QString ersatzname(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") ||
        n == QLatin1String("lucida console"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    // MS Sans Serif, Microsoft Sans Serif, Arial, Tahoma and an empty name.
    return QStringLiteral("Liberation Sans");
}

QFont qt_schrift(const formular::Schrift& s) {
    QFont f(ersatzname(s.name));
    f.setStyleHint(ersatzname(s.name) == QLatin1String("Liberation Mono") ? QFont::TypeWriter
                                                                         : QFont::SansSerif);
    f.setPointSizeF(s.groesse > 0 ? s.groesse : 8.25);
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    // Widths as the layout measured them: no hinting that rounds every glyph up.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// The room beside a tab's caption (both sides together): the style's own while every
// caption of the strip fits with it, else what is left of the strip's width shared out
// evenly, so that all tabs stand side by side without scroll arrows or cut captions. The
// size of a tab and the place of its caption both come from this one figure.
int tabrand(const QTabBar* t, int eigener) {
    if (!t || t->count() == 0 || t->width() <= 0 ||
        (t->shape() != QTabBar::RoundedNorth && t->shape() != QTabBar::TriangularNorth &&
         t->shape() != QTabBar::RoundedSouth && t->shape() != QTabBar::TriangularSouth))
        return eigener;
    const QFontMetrics fm = t->fontMetrics();
    int texte = 0;
    for (int i = 0; i < t->count(); ++i) texte += fm.size(Qt::TextShowMnemonic, t->tabText(i)).width();
    // One pixel a tab for rounding; a caption keeps a few pixels to its tab's border.
    const int geteilt = (t->width() - texte) / t->count() - 1;
    return std::clamp(geteilt, twips_zu_px(6 * 15), eigener);
}

class Programmstil : public QProxyStyle {
public:
    Programmstil() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        switch (m) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return twips_zu_px(13 * 15);
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: return twips_zu_px(4 * 15);
            case PM_ButtonMargin: return twips_zu_px(4 * 15);
            case PM_TabBarTabHSpace:
                return tabrand(qobject_cast<const QTabBar*>(w), QProxyStyle::pixelMetric(m, o, w));
            default: return QProxyStyle::pixelMetric(m, o, w);
        }
    }
    // A field's text starts one pixel inside its border, as in the layout: the narrow
    // fields of the layout (a volume of 100 in 25 pixels) show their whole number.
    QRect subElementRect(SubElement e, const QStyleOption* o, const QWidget* w) const override {
        QRect r = QProxyStyle::subElementRect(e, o, w);
        if (e == SE_LineEditContents) r.adjust(-1, 0, 1, 0);
        return r;
    }
};

}  // namespace

int fensterrahmen_hoehe_px() {
    QMenuBar menue;
    menue.addMenu(QStringLiteral("X"));
    const QStyle* s = QApplication::style();
    return menue.sizeHint().height() + s->pixelMetric(QStyle::PM_TitleBarHeight) +
           2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void programmschrift_setzen(QApplication& app) {
    app.setStyle(new Programmstil);
    app.setFont(qt_schrift(formular::Schrift{}));
}

}  // namespace oberflaeche
