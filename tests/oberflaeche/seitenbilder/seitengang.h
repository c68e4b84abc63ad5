#pragma once
// Walking the main window through every page and checking what it shows: shared by the
// picture tool and the test of the pages' look.

#include "formular/elemente.h"
#include "hauptfenster/hauptfenster.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

namespace seitenbilder {

inline bool gezeigt(const formular::Steuerelement* e) {
    for (; e; e = e->eltern())
        if (!e->visible()) return false;
    return true;
}

// Every tab of each shown sub-strip, and of the strips those tabs show in turn.
inline void unterleisten(hauptfenster::Hauptfenster& h, const QString& name,
                         std::set<const formular::Registerleiste*> besucht,
                         const std::function<void(const QString&)>& bei) {
    using formular::Registerleiste;
    std::vector<Registerleiste*> leisten;
    for (formular::Steuerelement* e : h.elemente())
        if (e->art() == formular::Art::Registerleiste && e != &h.xts_main && e != &h.xts_konfig &&
            gezeigt(e) && !besucht.count(static_cast<Registerleiste*>(e)))
            leisten.push_back(static_cast<Registerleiste*>(e));
    for (Registerleiste* r : leisten) {
        if (!gezeigt(r)) continue;
        besucht.insert(r);
        for (int t = 1; t < r->anzahl(); ++t) {
            r->set_aktiver_tab(t);
            const QString n = QStringLiteral("%1_%2_%3").arg(name, r->name()).arg(t + 1);
            bei(n);
            unterleisten(h, n, besucht, bei);
        }
        r->set_aktiver_tab(0);
    }
}

// Shows every main page, configuration sub-page and sub-strip tab in turn and calls bei
// with its name ("1", "6_03", "6_10_xts_ausgaenge_4_xts_a_seq_2").
inline void alle_zeigen(hauptfenster::Hauptfenster& h, const std::function<void(const QString&)>& bei) {
    for (int s = 0; s < h.xts_main.anzahl(); ++s) {
        h.xts_main.set_aktiver_tab(s);
        if (s != 5) {
            bei(QStringLiteral("%1").arg(s + 1));
            continue;
        }
        for (int k = 0; k < h.xts_konfig.anzahl(); ++k) {
            h.xts_konfig.set_aktiver_tab(k);
            const QString name = QStringLiteral("6_%1").arg(k + 1, 2, 10, QLatin1Char('0'));
            bei(name);
            unterleisten(h, name, {}, bei);
        }
        h.xts_konfig.set_aktiver_tab(0);
    }
    h.xts_main.set_aktiver_tab(0);
}

// Captions wider than their control and controls on or beyond their frame's border
// among the shown widgets under flaeche, one line each.
inline QStringList befunde(QWidget* flaeche) {
QStringList liste;
auto melden = [&liste](const QWidget* w, const QString& was) { liste << w->objectName() + " " + was; };
    for (QWidget* w : flaeche->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(flaeche) || w->objectName().isEmpty()) continue;
        const QFontMetrics fm = w->fontMetrics();
        int noetig = 0;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
            text = l->text();
            noetig = fm.horizontalAdvance(text);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            noetig = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 12;
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            text = b->text();
            noetig = fm.horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 4;
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Box, the gap beside it, the caption.
            text = b->text();
            const bool option = qobject_cast<QRadioButton*>(w);
            const QStyle* st = w->style();
            noetig = st->pixelMetric(option ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
                     st->pixelMetric(option ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing) +
                     fm.horizontalAdvance(text);
            // A tall control wraps its caption: it fits when the lines fit.
            const int rest = w->width() - (noetig - fm.horizontalAdvance(text));
            if (w->height() >= 2 * fm.height() &&
                fm.boundingRect(QRect(0, 0, rest, 10000), Qt::TextWordWrap, text).height() <= w->height())
                noetig = 0;
        } else if (auto* t = qobject_cast<QTabBar*>(w); t && t->count() > 0) {
            for (int i = 0; i < t->count(); ++i)
                if (t->tabRect(i).width() < fm.horizontalAdvance(t->tabText(i)))
                    melden(w, QStringLiteral("tab %1 \"%2\" cut").arg(i).arg(t->tabText(i)));
        }
        if (!text.trimmed().isEmpty() && noetig > w->width())
            melden(w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(noetig).arg(w->width()));
        if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget())) {
            const int oben = g->fontMetrics().height() / 2 + 1;
            const QRect r = w->geometry();
            if (r.top() <= oben || r.left() < 2 || r.right() > g->width() - 3 || r.bottom() > g->height() - 3)
                melden(w, QStringLiteral("on or beyond the border of %1 (%2,%3 %4x%5 in %6x%7)")
                                     .arg(g->objectName()).arg(r.x()).arg(r.y()).arg(r.width())
                                     .arg(r.height()).arg(g->width()).arg(g->height()));
        }
    }
    return liste;
}

}  // namespace seitenbilder
