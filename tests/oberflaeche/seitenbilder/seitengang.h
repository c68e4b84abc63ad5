#pragma once
// Walking the main window through every page and checking what it shows: shared by the
// picture tool and the test of the pages' look.

#include "formular/elemente.h"
#include "formular/gitter.h"
#include "hauptfenster/hauptfenster.h"
#include "oberflaeche/formular_ansicht.h"
#include "sound/sd_karte.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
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
// with its name ("1", "1_sd_groesse", "1_hinweis_oeffnen", "6_03",
// "6_10_xts_ausgaenge_4_xts_a_seq_2").
inline void alle_zeigen(hauptfenster::Hauptfenster& h, const std::function<void(const QString&)>& bei) {
    for (int s = 0; s < h.xts_main.anzahl(); ++s) {
        h.xts_main.set_aktiver_tab(s);
        if (s != 5) {
            bei(QStringLiteral("%1").arg(s + 1));
            if (s == 0) {
                // The card-size list as a press on the SD frame's caption opens it; the
                // size shown chosen again closes it.
                h.fra_sdcard.benutzer_maus_runter({1, 0, 1000, 100});
                bei(QStringLiteral("1_sd_groesse"));
                if (h.cmb_sd_size.visible()) h.cmb_sd_size.benutzer_waehlt(std::max(h.cmb_sd_size.list_index(), 0));
                // The pointer on the first row's open button: its hint names both buttons.
                h.zeilen.cmd_open[0].benutzer_maus_ueber();
                bei(QStringLiteral("1_hinweis_oeffnen"));
                h.lab_ausgeloest.set_caption(QString());
            }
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

// A card reader with one card mounted at wurzel; karte.typ 0: the card was pulled.
class Kartenleser : public formular::Laufwerksdienst {
public:
    formular::Laufwerksangaben angaben(const QString& w) const override {
        return w == wurzel ? karte : formular::Laufwerksangaben{0, {}, 0};
    }
    QStringList wechseldatentraeger() const override {
        return karte.typ == 2 ? QStringList{wurzel} : QStringList{};
    }

    QString wurzel = QStringLiteral("/media/SDCARD/");
    formular::Laufwerksangaben karte{2, {}, 4e9};
};

// The SD frame on the first page as the watch shows it for a card at the reader's mount
// folder: one without a volume label ("1_sd_ohne_name"), one with a long label
// ("1_sd_mit_name"), none ("1_sd_ohne_karte"). The drive chosen before is chosen again.
inline void sd_zustaende(hauptfenster::Hauptfenster& h, Kartenleser& leser,
                         const std::function<void(const QString&)>& bei) {
    const QString vorher = h.sd_laufwerk;
    h.xts_main.set_aktiver_tab(0);
    h.sd_laufwerk = leser.wurzel;
    const struct {
        const char* name;
        formular::Laufwerksangaben karte;
    } zustaende[] = {{"1_sd_ohne_name", {2, {}, 4e9}},
                     {"1_sd_mit_name", {2, QStringLiteral("LKW SOUND"), 32e9}},
                     {"1_sd_ohne_karte", {0, {}, 0}}};
    for (const auto& z : zustaende) {
        leser.karte = z.karte;
        sound::sd_laufwerk_pruefen(h);
        bei(QString::fromLatin1(z.name));
    }
    h.sd_laufwerk = vorher;
    sound::sd_laufwerk_pruefen(h);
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
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // A wrapped caption fits when its lines fit: no word wider than the label, no
            // more lines than its height holds.
            const QRect r = fm.boundingRect(QRect(0, 0, w->width(), 10000), Qt::TextWordWrap, l->text());
            if (!l->text().trimmed().isEmpty() && (r.width() > w->width() || r.height() > w->height()))
                melden(w, QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                              .arg(l->text()).arg(r.width()).arg(r.height()).arg(w->width()).arg(w->height()));
        } else if (auto* t = qobject_cast<QTabBar*>(w); t && t->count() > 0) {
            // Every tab in view and its caption whole in the room the style gives it.
            for (const QToolButton* b : t->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                if (b->isVisibleTo(t)) {
                    melden(w, QStringLiteral("scrolls: its tabs are wider than the strip"));
                    break;
                }
            for (int i = 0; i < t->count(); ++i) {
                QStyleOptionTab o;
                o.initFrom(t);
                o.shape = t->shape();
                o.rect = t->tabRect(i);
                o.text = t->tabText(i);
                const int breite = fm.size(Qt::TextShowMnemonic, o.text).width();
                const int platz = t->style()->subElementRect(QStyle::SE_TabBarTabText, &o, t).width();
                if (o.rect.left() < 0 || o.rect.right() >= t->width())
                    melden(w, QStringLiteral("tab %1 \"%2\" out of view").arg(i).arg(o.text));
                else if (platz < breite)
                    melden(w, QStringLiteral("tab %1 \"%2\" cut: needs %3 px, has %4")
                                  .arg(i).arg(o.text).arg(breite).arg(platz));
            }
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

// What a control takes of the window, in flaeche's coordinates: its rectangle cut by its
// containers; a box or option without a caption only its box, since the rest of its
// rectangle shows nothing and takes no click.
inline QRect belegt(QWidget* w, QWidget* flaeche) {
    QRect r(w->mapTo(flaeche, QPoint(0, 0)), w->size());
    if (auto* b = qobject_cast<QAbstractButton*>(w);
        b && !qobject_cast<QPushButton*>(w) && b->text().trimmed().isEmpty()) {
        QStyleOptionButton o;
        o.initFrom(w);
        const auto teil = qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
        r = w->style()->subElementRect(teil, &o, w).translated(r.topLeft());
    }
    for (QWidget* p = w->parentWidget(); p && p != flaeche; p = p->parentWidget())
        r &= QRect(p->mapTo(flaeche, QPoint(0, 0)), p->size());
    return r;
}

// Whether the part s (flaeche's coordinates) of a one-line caption of a label, box or
// option lies only on its blanks or outside its text: a field or lamp set into the gap
// of a sentence, or beside a right-aligned text.
inline bool nur_auf_leerraum(QWidget* w, const QRect& s, QWidget* flaeche) {
    QString text;
    int links = w->mapTo(flaeche, QPoint(0, 0)).x();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap()) return false;
        text = l->text();
        const int rest = l->width() - fm.horizontalAdvance(text);
        if (l->alignment() & Qt::AlignRight) links += rest;
        else if (l->alignment() & Qt::AlignHCenter) links += rest / 2;
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QPushButton*>(w)) {
        const bool option = qobject_cast<QRadioButton*>(w);
        const QStyle* st = w->style();
        text = b->text();
        links += st->pixelMetric(option ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
                 st->pixelMetric(option ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
        // The box itself is never a gap.
        if (s.left() < links) return false;
    } else {
        return false;
    }
    for (const QChar c : text) {
        const int breite = fm.horizontalAdvance(c);
        if (!c.isSpace() && links + breite > s.left() && links <= s.right()) return false;
        links += breite;
    }
    return true;
}

// Shown controls of the window that lie on top of another shown control, one line each.
// Not a cover, and why:
// - a control inside a frame or picture: its container holds it;
// - hidden controls: they neither cover nor can be covered;
// - an overlap of one pixel: neighbours laid out edge to edge in twips share a pixel
//   after rounding;
// - a drawing: a shape (a label with a colour and no text) with captions (labels without
//   a colour of their own) or further shapes on it;
// - a grid's cell editor: a list or picker placed on the grid's current cell;
// - a control on the blanks of a one-line caption, or beside its text (the number field
//   in the gap of a box's sentence, a lamp at the start of a status line).
inline QStringList ueberdeckungen(const oberflaeche::FormularFenster& fenster) {
    using formular::Art;
    QWidget* flaeche = fenster.flaeche();
    const formular::Formular* form = fenster.formular();
    if (!form) return {};
    struct Gezeigt {
        const formular::Steuerelement* e;
        QWidget* w;
        QRect r;
    };
    std::vector<Gezeigt> gezeigt;
    for (const formular::Steuerelement* e : form->elemente()) {
        QWidget* w = fenster.widget_von(e);
        if (!w || !flaeche->isAncestorOf(w) || !w->isVisibleTo(flaeche)) continue;
        if (const QRect r = belegt(w, flaeche); !r.isEmpty()) gezeigt.push_back({e, w, r});
    }
    auto form_ = [](const formular::Steuerelement* e) {
        return e->art() == Art::Bezeichnung && static_cast<const formular::Bezeichnung*>(e)->caption().isEmpty() &&
               e->hintergrund() != formular::keine_farbe;
    };
    auto beschriftung = [](const formular::Steuerelement* e) {
        return e->art() == Art::Bezeichnung && e->hintergrund() == formular::keine_farbe;
    };
    auto zelleneditor = [](const formular::Steuerelement* e, const formular::Steuerelement* g) {
        if (g->art() != Art::Gitter || e->eltern() != g->eltern() ||
            (e->art() != Art::Liste && e->art() != Art::Funktionswahl))
            return false;
        const auto& gitter = static_cast<const formular::Gitter&>(*g);
        const int x = e->geometrie().links - g->geometrie().links - gitter.spalten_position(gitter.spalte());
        const int y = e->geometrie().oben - g->geometrie().oben - gitter.zeilen_position(gitter.zeile());
        return x >= 0 && x < gitter.spaltenbreite(gitter.spalte()) && y >= 0 && y < gitter.zeilenhoehe(gitter.zeile());
    };
    // Containers from the surface down: the one of two controls drawn later, at the
    // first container where their paths part, lies on top.
    auto pfad = [flaeche](QWidget* w) {
        std::vector<QWidget*> p;
        for (; w && w != flaeche; w = w->parentWidget()) p.insert(p.begin(), w);
        return p;
    };
    QStringList befunde;
    for (std::size_t i = 0; i < gezeigt.size(); ++i)
        for (std::size_t j = i + 1; j < gezeigt.size(); ++j) {
            const QRect s = gezeigt[i].r & gezeigt[j].r;
            if (s.width() <= 1 || s.height() <= 1) continue;
            QWidget* a = gezeigt[i].w;
            QWidget* b = gezeigt[j].w;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const auto pa = pfad(a), pb = pfad(b);
            std::size_t n = 0;
            while (pa[n] == pb[n]) ++n;
            const QObjectList folge = (n ? pa[n - 1] : flaeche)->children();
            const bool b_oben = folge.indexOf(pb[n]) > folge.indexOf(pa[n]);
            const Gezeigt& oben = b_oben ? gezeigt[j] : gezeigt[i];
            const Gezeigt& unten = b_oben ? gezeigt[i] : gezeigt[j];
            if (form_(unten.e) && (form_(oben.e) || beschriftung(oben.e))) continue;
            if (zelleneditor(oben.e, unten.e) || nur_auf_leerraum(unten.w, s, flaeche)) continue;
            befunde << QStringLiteral("%1 covers %2 (%3x%4 px)")
                           .arg(oben.e->voller_name(), unten.e->voller_name())
                           .arg(s.width())
                           .arg(s.height());
        }
    return befunde;
}

}  // namespace seitenbilder
