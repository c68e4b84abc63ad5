#include "oberflaeche/gitter_ansicht.h"

#include "oberflaeche/fokusrahmen.h"

#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>

#include <cmath>
#include <utility>

namespace oberflaeche {

using namespace formular;

namespace {

QColor farbe(Farbe f, const QColor& sonst) {
    if (f == keine_farbe) return sonst;
    if (f == systemfarbe_knopf) return QApplication::palette().color(QPalette::Button);
    return QColor(int(farbe_rot(f)), int(farbe_gruen(f)), int(farbe_blau(f)));
}

Qt::Alignment qt_ausrichtung(int a) {
    return (a == ausrichtung::mitte ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

int knopf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int umschalt_von(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= umschalt::shift;
    if (m & Qt::ControlModifier) s |= umschalt::strg;
    if (m & Qt::AltModifier) s |= umschalt::alt;
    return s;
}

// The grid's fixed row and column are the table's headers, so they stay put while the
// cells scroll. A fixed count above one is shown as one header and ordinary cells.
class GitterAnsicht : public Ansicht {
public:
    GitterAnsicht(Gitter& g, QWidget* eltern) : Ansicht(g, new Fokusrahmen<QTableWidget>(eltern)), g_(g) {
        auto* t = tabelle();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab leaves the grid like any control; the arrows move the current cell.
        t->setTabKeyNavigation(false);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        t->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        t->setWordWrap(false);
        t->setCornerButtonEnabled(false);
        // The table's own scroll to its current cell would come after the model entered the
        // cell and placed its list: the view scrolls first itself (aktuelle_zeigen).
        t->setAutoScroll(false);
        for (QHeaderView* k : {t->horizontalHeader(), t->verticalHeader()}) {
            k->setSectionResizeMode(QHeaderView::Fixed);
            k->setMinimumSectionSize(1);
            k->setSectionsClickable(false);
            k->setHighlightSections(false);
            k->viewport()->installEventFilter(this);
            k->viewport()->setMouseTracking(true);
        }
        t->viewport()->installEventFilter(this);
        t->viewport()->setMouseTracking(true);
        // Cell (0, 0) is the corner where the two headers meet: the table draws it as an
        // empty button, so it is painted here as a header with the cell's text.
        ecke_ = t->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        if (ecke_) ecke_->installEventFilter(this);
        t->setAccessibleName(g.voller_name());
        // The keyboard moves the current cell in the table; the model follows.
        QObject::connect(t, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
            if (!modell_ || zeige_ || r < 0 || c < 0) return;
            g_.benutzer_zelle_waehlen(r + fz(), c + fs());
            if (modell_) plane();
        });
        for (QScrollBar* s : {t->verticalScrollBar(), t->horizontalScrollBar()})
            QObject::connect(s, &QScrollBar::valueChanged, this, [this] {
                if (!folgt_) versatz_melden(true);
            });
        zeigen();
    }

protected:
    void wert_zeigen() override {
        aktuelle_zeigen();
        plane();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ecke_ && e->type() == QEvent::Paint) {
            ecke_malen();
            return true;
        }
        auto* t = tabelle();
        if (!modell_ || !t) return Ansicht::eventFilter(o, e);
        if (o == t && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const auto andere = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            if (k->key() == Qt::Key_Space && !(k->modifiers() & andere)) {
                // A held key is one press, as a held mouse button is.
                if (!k->isAutoRepeat()) g_.benutzer_leertaste(umschalt_von(k->modifiers()));
                return true;
            }
        }
        const bool druck = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        const bool bewegt = e->type() == QEvent::MouseMove;
        if (!druck && !bewegt) return Ansicht::eventFilter(o, e);
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        int r = -1, c = -1;
        if (o == t->viewport()) {
            const QModelIndex i = t->indexAt(p);
            if (i.isValid()) {
                r = i.row() + fz();
                c = i.column() + fs();
            }
        } else if (o == t->horizontalHeader()->viewport()) {
            const int s = t->horizontalHeader()->logicalIndexAt(p.x());
            if (s >= 0) {
                r = 0;
                c = s + fs();
            }
        } else if (o == t->verticalHeader()->viewport()) {
            const int s = t->verticalHeader()->logicalIndexAt(p.y());
            if (s >= 0) {
                r = s + fz();
                c = 0;
            }
        } else {
            return Ansicht::eventFilter(o, e);
        }
        const QPoint im_gitter = static_cast<QWidget*>(o)->mapTo(t, p);
        const Mausereignis me{bewegt ? knopf_gedrueckt(m->buttons()) : knopf(m->button()),
                              umschalt_von(m->modifiers()), px_zu_twips(im_gitter.x()),
                              px_zu_twips(im_gitter.y())};
        if (bewegt) {
            g_.benutzer_maus_bewegt(me, r, c);
            return false;
        }
        t->setFocus(Qt::MouseFocusReason);
        if (modell_) g_.benutzer_maus_runter(me, r, c);
        return true;  // the model decides which cell becomes current
    }

private:
    static int knopf_gedrueckt(Qt::MouseButtons b) {
        return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    }
    QTableWidget* tabelle() const { return static_cast<QTableWidget*>(widget_); }

    void ecke_malen() {
        QStyleOptionHeader opt;
        opt.initFrom(ecke_);
        // The button itself is disabled (it selects nothing); the corner looks like the
        // headers beside it.
        if (tabelle() && tabelle()->isEnabled()) {
            opt.state |= QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(QPalette::Active);
        }
        opt.state |= QStyle::State_Horizontal | QStyle::State_Raised;
        opt.rect = ecke_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        if (modell_) {
            opt.text = g_.text_matrix(0, 0);
            opt.textAlignment = qt_ausrichtung(g_.zell_ausrichtung(0, 0));
        }
        QStylePainter maler(ecke_);
        maler.drawControl(QStyle::CE_Header, opt);
    }
    int fz() const { return std::min(g_.feste_zeilen(), 1); }
    int fs() const { return std::min(g_.feste_spalten(), 1); }

    // Many cells change at once while an editor builds its grid: one refresh afterwards.
    void plane() {
        if (geplant_) return;
        geplant_ = true;
        QMetaObject::invokeMethod(this, [this] { zeigen(); }, Qt::QueuedConnection);
    }

    // The current cell is always shown: when it moved (a key, a click on a cell partly out
    // of sight, code), the cells scroll to it before the model's EnterCell places a list or
    // picker over it. The model hears that scroll as one it followed, not the user's.
    void aktuelle_zeigen() {
        if (!modell_ || folgt_ || zeige_) return;
        auto* t = tabelle();
        const std::pair zelle(g_.zeile(), g_.spalte());
        if (zelle == gefolgte_zelle_) return;
        const int r = zelle.first - fz(), c = zelle.second - fs();
        // A table not yet shown, or not yet grown to the cell, follows in zeigen.
        if (!t->isVisible() || r < 0 || c < 0 || r >= t->rowCount() || c >= t->columnCount()) return;
        gefolgte_zelle_ = zelle;
        if (g_.zeilenhoehe(zelle.first) == 0 || t->isRowHidden(r)) return;
        folgt_ = true;
        t->scrollTo(t->model()->index(r, c));
        folgt_ = false;
        versatz_melden(false);
    }

    // The cells moved when the headers' offsets did: a scroll bar that only follows a new
    // size moved none. At the end of its range the table shows its last row whole and its
    // first one in part, so even a move by less than a row is one.
    void versatz_melden(bool vom_benutzer) {
        if (!modell_ || zeige_) return;
        auto* t = tabelle();
        const std::pair versatz(t->verticalHeader()->offset(), t->horizontalHeader()->offset());
        if (versatz == gemeldeter_versatz_) return;
        gemeldeter_versatz_ = versatz;
        const int zeile = t->rowAt(0), spalte = t->columnAt(0);
        int oben = zeile < 0 ? fz() : zeile + fz();
        // Hidden rows just above the first one shown count as shown (they take no room).
        while (oben > g_.feste_zeilen() && g_.zeilenhoehe(oben - 1) == 0) --oben;
        const int links = spalte < 0 ? fs() : spalte + fs();
        const int oben_verdeckt = zeile < 0 ? 0 : int(std::lround(px_zu_twips(-t->rowViewportPosition(zeile))));
        const int links_verdeckt =
            spalte < 0 ? 0 : int(std::lround(px_zu_twips(-t->columnViewportPosition(spalte))));
        if (vom_benutzer)
            g_.benutzer_scrollt(oben, links, oben_verdeckt, links_verdeckt);
        else
            g_.sicht_folgt(oben, links, oben_verdeckt, links_verdeckt);
    }

    void zeigen() {
        geplant_ = false;
        if (!modell_) return;
        auto* t = tabelle();
        zeige_ = true;
        const int fz = this->fz(), fs = this->fs();
        t->setRowCount(std::max(0, g_.zeilen() - fz));
        t->setColumnCount(std::max(0, g_.spalten() - fs));
        t->horizontalHeader()->setVisible(fz > 0);
        t->verticalHeader()->setVisible(fs > 0);
        if (fz > 0) t->horizontalHeader()->setFixedHeight(twips_zu_px(g_.zeilenhoehe(0)));
        if (fs > 0) t->verticalHeader()->setFixedWidth(twips_zu_px(g_.spaltenbreite(0)));
        const QFont schrift = qt_schrift(g_.schrift());
        const QColor weiss(255, 255, 255);
        // Each row and column ends where its twips from the grid's edge end, rounded there
        // and not one by one: the model's positions (sums of twips) then fall on the cells as
        // drawn, however many lie before them.
        int bis = fs > 0 ? g_.spaltenbreite(0) : 0;
        for (int c = fs; c < g_.spalten(); ++c) {
            t->setColumnWidth(c - fs, twips_zu_px(bis + g_.spaltenbreite(c)) - twips_zu_px(bis));
            bis += g_.spaltenbreite(c);
            if (fz > 0) {
                auto* k = t->horizontalHeaderItem(c - fs);
                if (!k) t->setHorizontalHeaderItem(c - fs, k = new QTableWidgetItem);
                k->setText(g_.text_matrix(0, c));
                k->setTextAlignment(qt_ausrichtung(g_.zell_ausrichtung(0, c)));
            }
        }
        bis = fz > 0 ? g_.zeilenhoehe(0) : 0;
        for (int r = fz; r < g_.zeilen(); ++r) {
            const int hoehe = g_.zeilenhoehe(r);
            t->setRowHidden(r - fz, hoehe == 0);
            if (hoehe > 0) t->setRowHeight(r - fz, std::max(1, twips_zu_px(bis + hoehe) - twips_zu_px(bis)));
            bis += hoehe;
            if (fs > 0) {
                auto* k = t->verticalHeaderItem(r - fz);
                if (!k) t->setVerticalHeaderItem(r - fz, k = new QTableWidgetItem);
                k->setText(g_.text_matrix(r, 0));
                k->setTextAlignment(qt_ausrichtung(g_.zell_ausrichtung(r, 0)));
            }
            for (int c = fs; c < g_.spalten(); ++c) {
                auto* i = t->item(r - fz, c - fs);
                if (!i) t->setItem(r - fz, c - fs, i = new QTableWidgetItem);
                i->setText(g_.text_matrix(r, c));
                i->setTextAlignment(qt_ausrichtung(g_.zell_ausrichtung(r, c)));
                i->setBackground(farbe(g_.zell_hintergrund(r, c), weiss));
                QFont f = schrift;
                if (!g_.zell_schriftname(r, c).isEmpty()) f.setFamily(g_.zell_schriftname(r, c));
                f.setBold(g_.zell_fett(r, c));
                i->setFont(f);
            }
        }
        t->setCurrentCell(g_.zeile() - fz, g_.spalte() - fs, QItemSelectionModel::NoUpdate);
        if (ecke_) ecke_->update();
        zeige_ = false;
        aktuelle_zeigen();
        // Fewer rows or columns may have moved the cells.
        versatz_melden(true);
    }

    Gitter& g_;
    QAbstractButton* ecke_ = nullptr;
    bool zeige_ = false;
    bool geplant_ = false;
    bool folgt_ = false;
    std::pair<int, int> gefolgte_zelle_{-1, -1};
    std::pair<int, int> gemeldeter_versatz_{0, 0};
};

}  // namespace

std::unique_ptr<Ansicht> gitter_ansicht(Gitter& g, QWidget* eltern) {
    return std::make_unique<GitterAnsicht>(g, eltern);
}

}  // namespace oberflaeche
