// tonarix_seitenbilder FOLDER: starts the main window as the program does, shows every
// main page, every configuration sub-page and every tab of their sub-strips, in German
// and in English, and writes a PNG of the window for each into FOLDER. It also lists
// captions that do not fit their control and controls that touch their frame's border,
// one line each, so a layout slip shows without looking at every picture.
//
// A tool for looking at the pages, not part of the program: it drives the real form
// and the real Qt window (FormularFenster) and grabs it with QWidget::grab.

#include "formular/warten_qt.h"
#include "formular/zeitgeber_qt.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/hilfe.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <set>

using namespace formular;

namespace {

bool gezeigt(const Steuerelement* e) {
    for (; e; e = e->eltern())
        if (!e->visible()) return false;
    return true;
}

class Fotograf {
public:
    Fotograf(hauptfenster::Hauptfenster& h, oberflaeche::FormularFenster& f, QString ordner)
        : h_(h), f_(f), ordner_(std::move(ordner)) {}

    void alle_seiten(const QString& sprache) {
        sprache_ = sprache;
        for (int s = 0; s < h_.xts_main.anzahl(); ++s) {
            h_.xts_main.set_aktiver_tab(s);
            if (s != 5) {
                foto(QStringLiteral("%1").arg(s + 1));
                continue;
            }
            for (int k = 0; k < h_.xts_konfig.anzahl(); ++k) {
                h_.xts_konfig.set_aktiver_tab(k);
                const QString name = QStringLiteral("6_%1").arg(k + 1, 2, 10, QLatin1Char('0'));
                foto(name);
                unterleisten(name, {});
            }
            h_.xts_konfig.set_aktiver_tab(0);
        }
        h_.xts_main.set_aktiver_tab(0);
    }

    // The sequence editors in use: outputs ticked, the list open over a level, the step
    // picker over a function and the list over a duration.
    void sequenzen_in_arbeit(const QString& sprache) {
        sprache_ = sprache;
        auto& s = h_.sequenzelemente;
        h_.xts_main.set_aktiver_tab(5);
        h_.xts_konfig.set_aktiver_tab(9);
        h_.xts_ausgaenge.set_aktiver_tab(3);
        for (int i : {0, 1, 13, 15})
            if (!s.chk_aseq_ausgang[i].ist_an()) s.chk_aseq_ausgang[i].benutzer_klick();
        QCoreApplication::processEvents();
        s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 4, 3);
        foto(QStringLiteral("a_seq_liste"));
        s.tab_seq.benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
        foto(QStringLiteral("a_seq_dauer"));
        h_.xts_konfig.set_aktiver_tab(11);
        s.opt_f_sequenz[2].benutzer_klick();
        s.tab_f_seq.benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
        foto(QStringLiteral("f_seq_picker"));
        s.tab_f_seq.benutzer_maus_runter({1, 0, 0, 0}, 5, 3);
        foto(QStringLiteral("f_seq_dauer"));
        h_.xts_ausgaenge.set_aktiver_tab(0);
        h_.xts_konfig.set_aktiver_tab(0);
        h_.xts_main.set_aktiver_tab(0);
    }

    int befunde = 0;

private:
    // Every tab of each shown sub-strip, and of the strips those tabs show in turn.
    void unterleisten(const QString& name, std::set<const Registerleiste*> besucht) {
        std::vector<Registerleiste*> leisten;
        for (Steuerelement* e : h_.elemente())
            if (e->art() == Art::Registerleiste && e != &h_.xts_main && e != &h_.xts_konfig &&
                gezeigt(e) && !besucht.count(static_cast<Registerleiste*>(e)))
                leisten.push_back(static_cast<Registerleiste*>(e));
        for (Registerleiste* r : leisten) {
            if (!gezeigt(r)) continue;
            besucht.insert(r);
            for (int t = 1; t < r->anzahl(); ++t) {
                r->set_aktiver_tab(t);
                const QString n = QStringLiteral("%1_%2_%3").arg(name, r->name()).arg(t + 1);
                foto(n);
                unterleisten(n, besucht);
            }
            r->set_aktiver_tab(0);
        }
    }

public:
    // Each menu of the bar opened, drawn into a picture of the window's top part.
    void menues(const QString& sprache) {
        sprache_ = sprache;
        QMenuBar* leiste = f_.menuBar();
        int n = 0;
        for (QAction* a : leiste->actions()) {
            QMenu* m = a->menu();
            if (!m || !a->isVisible()) continue;
            const QPoint unten = leiste->mapTo(&f_, leiste->actionGeometry(a).bottomLeft());
            m->popup(f_.mapToGlobal(unten));
            QCoreApplication::processEvents();
            QPixmap bild = f_.grab(QRect(0, 0, f_.width(), std::max(unten.y() + m->height() + 10, 160)));
            QPainter p(&bild);
            p.drawPixmap(unten, m->grab());
            p.end();
            bild.save(QStringLiteral("%1/%2_menue_%3.png").arg(ordner_, sprache_).arg(++n));
            m->hide();
            QCoreApplication::processEvents();
        }
    }

private:
    void foto(const QString& name) {
        QCoreApplication::processEvents();
        const QString datei = QStringLiteral("%1/%2_%3.png").arg(ordner_, sprache_, name);
        f_.grab().save(datei);
        pruefen(name);
    }

    void melden(const QString& seite, const QWidget* w, const QString& was) {
        ++befunde;
        QTextStream(stdout) << sprache_ << " " << seite << ": " << w->objectName() << " " << was << "\n";
    }

    // Captions wider than their control, controls on or beyond their frame's border.
    void pruefen(const QString& seite) {
        for (QWidget* w : f_.flaeche()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&f_) || w->objectName().isEmpty()) continue;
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
                        melden(seite, w, QStringLiteral("tab %1 \"%2\" cut").arg(i).arg(t->tabText(i)));
            }
            if (!text.trimmed().isEmpty() && noetig > w->width())
                melden(seite, w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(noetig).arg(w->width()));
            if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget())) {
                const int oben = g->fontMetrics().height() / 2 + 1;
                const QRect r = w->geometry();
                if (r.top() <= oben || r.left() < 2 || r.right() > g->width() - 3 || r.bottom() > g->height() - 3)
                    melden(seite, w, QStringLiteral("on or beyond the border of %1 (%2,%3 %4x%5 in %6x%7)")
                                         .arg(g->objectName()).arg(r.x()).arg(r.y()).arg(r.width())
                                         .arg(r.height()).arg(g->width()).arg(g->height()));
            }
        }
    }

    hauptfenster::Hauptfenster& h_;
    oberflaeche::FormularFenster& f_;
    QString ordner_, sprache_;
};

// The about box as it opens over the main window.
void info_bild(oberflaeche::QtDialogdienst& dialog, hauptfenster::Hauptfenster& h, const QString& datei) {
    hauptfenster::hilfe::Infofenster info(h);
    info.set_sichtbar(true);
    auto& fenster = dialog.fenster(info);
    QCoreApplication::processEvents();
    fenster.grab().save(datei);
    info.set_sichtbar(false);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "use: tonarix_seitenbilder FOLDER\n";
        return 2;
    }
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(ordner);
    oberflaeche::programmschrift_setzen(app);
    if (QScreen* s = QGuiApplication::primaryScreen()) oberflaeche::bildschirm_dpi() = s->logicalDotsPerInchX();

    // The language files beside the executable's folder, in a program folder of our own,
    // so the settings file written at the end goes nowhere that matters.
    QTemporaryDir programmordner;
    for (const QString& sprache : {QStringLiteral("Deutsch"), QStringLiteral("English")})
        QFile::copy(QCoreApplication::applicationDirPath() + "/../" + sprache + ".lang",
                    programmordner.filePath(sprache + ".lang"));

    SystemUhr uhr;
    QtWarter warter(uhr);
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    auto& d = dienste();
    d.uhr = &uhr;
    d.warter = &warter;
    d.dialog = &dialog;
    d.textmass = &textmass;
    d.programmordner = programmordner.path() + "/";
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        d.bildschirm_breite = int(oberflaeche::px_zu_twips(s->geometry().width()));
        d.bildschirm_hoehe = int(oberflaeche::px_zu_twips(s->geometry().height()));
    }

    ZeitgeberTreiber zeitgeber;
    hauptfenster::Hauptfenster h;
    auto& fenster = dialog.fenster(h);
    dialog.besitzer = [&dialog, &h]() -> QWidget* { return dialog.vorhandenes_fenster(h); };
    h.form_load();

    Fotograf foto(h, fenster, ordner);
    h.sprache_waehlen(0);
    foto.alle_seiten(QStringLiteral("de"));
    foto.menues(QStringLiteral("de"));
    info_bild(dialog, h, ordner + "/de_info.png");
    foto.sequenzen_in_arbeit(QStringLiteral("de"));
    h.sprache_waehlen(1);
    foto.alle_seiten(QStringLiteral("en"));
    foto.menues(QStringLiteral("en"));
    info_bild(dialog, h, ordner + "/en_info.png");
    foto.sequenzen_in_arbeit(QStringLiteral("en"));
    QTextStream(stdout) << foto.befunde << " findings; pictures in " << ordner << "\n";
    return 0;
}
