#include "oberflaeche/schrift.h"

#include "oberflaeche/twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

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
