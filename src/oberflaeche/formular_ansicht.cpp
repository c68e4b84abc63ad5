#include "oberflaeche/formular_ansicht.h"

#include "oberflaeche/bild_ansicht.h"
#include "oberflaeche/fokusrahmen.h"
#include "oberflaeche/gitter_ansicht.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/symbole.h"
#include "oberflaeche/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygon>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QTextCursor>
#include <QToolBar>
#include <QWindow>

namespace oberflaeche {

using namespace formular;

double& bildschirm_dpi() {
    static double dpi = 96.0;
    return dpi;
}

QString beschriftung_ohne_kuerzel(const QString& caption) {
    // "&x" marks an access key and "&&" is a literal "&".
    QString t;
    t.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
        }
        t += caption[i];
    }
    return t;
}

static QColor als_qcolor(Farbe f) {
    if (f == systemfarbe_knopf) return QApplication::palette().color(QPalette::Button);
    return QColor(int(farbe_rot(f)), int(farbe_gruen(f)), int(farbe_blau(f)));
}

static int qt_taste_zu_code(const QKeyEvent* k) {
    int key = k->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (k->modifiers() & Qt::KeypadModifier) ? taste::ziffernblock_0 + (key - Qt::Key_0)
                                                      : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return taste::f1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return taste::zurueck;
        case Qt::Key_Tab: return taste::tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return taste::enter;
        case Qt::Key_Escape: return taste::escape;
        case Qt::Key_Delete: return taste::entfernen;
        case Qt::Key_PageUp: return taste::bild_auf;
        case Qt::Key_PageDown: return taste::bild_ab;
        case Qt::Key_End: return taste::ende;
        case Qt::Key_Home: return taste::pos1;
        case Qt::Key_Left: return taste::links;
        case Qt::Key_Up: return taste::hoch;
        case Qt::Key_Right: return taste::rechts;
        case Qt::Key_Down: return taste::runter;
        default: return 0;
    }
}

static int qt_umschalt(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= umschalt::shift;
    if (m & Qt::ControlModifier) s |= umschalt::strg;
    if (m & Qt::AltModifier) s |= umschalt::alt;
    return s;
}

// Tab and Shift+Tab move the focus (FormularFenster::focusNextPrevChild); no key
// handler of a form or a control sees them.
static bool fokustaste(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Ctrl+A alone selects a field's whole text.
static bool alles_waehlen(const QKeyEvent* k) {
    return k->key() == Qt::Key_A &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::KeyboardModifiers(Qt::ControlModifier);
}

// ---------------------------------------------------------------- Ansicht
Ansicht::Ansicht(Steuerelement& e, QWidget* w) : modell_(&e), widget_(w) {
    e.anmelden(this);
    if (widget_) {
        widget_->installEventFilter(this);
        widget_->setObjectName(e.voller_name());
        eigenschaften_zeigen();
    }
}

Ansicht::~Ansicht() {
    if (modell_) modell_->abmelden(this);
}

void Ansicht::modell_geaendert(Steuerelement&, Aenderung was) {
    if (was == Aenderung::Entfernt) {
        modell_ = nullptr;
        return;
    }
    if (!widget_) return;
    if (was == Aenderung::Fokus) {
        widget_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (was == Aenderung::Eigenschaft) eigenschaften_zeigen();
    wert_zeigen();
}

void Ansicht::eigenschaften_zeigen() {
    if (!modell_ || !widget_) return;
    // Hiding, disabling or moving the widget takes the focus from it or from a control
    // inside it (a frame disabled and enabled again while the record is shown).
    const QPointer<QWidget> fokus = widget_->window()->focusWidget();
    const bool fokus_drin = fokus && (fokus == widget_ || widget_->isAncestorOf(fokus));
    if (container_widget) {
        QWidget* soll = container_widget(modell_->eltern());
        if (soll && widget_->parentWidget() != soll) widget_->setParent(soll);
    }
    const auto& g = modell_->geometrie();
    widget_->setGeometry(twips_zu_px(g.links), twips_zu_px(g.oben), twips_zu_px(g.breite),
                         twips_zu_px(g.hoehe));
    widget_->setEnabled(modell_->enabled());
    widget_->setVisible(modell_->visible());
    if (auto* fenster = qobject_cast<FormularFenster*>(widget_->window())) {
        if (fokus_drin && fokus && fenster->focusWidget() != fokus) fenster->fokus_verdraengt(fokus, fenster->focusWidget());
        fenster->verdraengten_fokus_zurueck();
    }
    if (modell_->z_ordnung() != gezeigte_z_) {
        gezeigte_z_ = modell_->z_ordnung();
        widget_->raise();
    }
    widget_->setToolTip(modell_->tooltip());
    widget_->setFont(qt_schrift(modell_->schrift()));
    if (modell_->hintergrund() != keine_farbe) {
        // Only the role the control itself fills: a palette role set on a container
        // spreads to its children, and a container's grey must not reach the fields.
        QPalette p = widget_->palette();
        const QColor c = als_qcolor(modell_->hintergrund());
        switch (modell_->art()) {
            case Art::Textfeld:
            case Art::Liste: p.setColor(QPalette::Base, c); break;
            case Art::Schaltflaeche:
            case Art::Funktionswahl: p.setColor(QPalette::Button, c); break;
            default:
                // Buttons such as options fill with their background role, Button.
                p.setColor(QPalette::Window, c);
                p.setColor(widget_->backgroundRole(), c);
                widget_->setAutoFillBackground(true);
                break;
        }
        widget_->setPalette(p);
    }
    if (modell_->vordergrund() != keine_farbe) {
        // The text colour of an enabled control: a disabled one keeps the greyed text.
        QPalette p = widget_->palette();
        const QColor c = als_qcolor(modell_->vordergrund());
        for (QPalette::ColorGroup gruppe : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                p.setColor(gruppe, rolle, c);
        widget_->setPalette(p);
    }
}

bool Ansicht::eventFilter(QObject* o, QEvent* e) {
    if (o == widget_ && modell_) {
        // Qt also sends Enter to a container when the pointer leaves a child for it.
        if (e->type() == QEvent::Enter) modell_->benutzer_maus_ueber();
        if (!modell_) return QObject::eventFilter(o, e);
        if (e->type() == QEvent::FocusIn) modell_->benutzer_fokus_erhalten();
        if (e->type() == QEvent::FocusOut) {
            auto* f = static_cast<QFocusEvent*>(e);
            // A popup or another window (a message box) taking the focus leaves the
            // control focused: no LostFocus.
            if (f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason)
                modell_->benutzer_fokus_verloren();
        }
    }
    return QObject::eventFilter(o, e);
}

namespace {
QString barrierefreier_name(const QString& label);

// ---------------------------------------------------------------- kinds
// A multi-line field whose pasted and dropped text goes through the field's key filter.
class Mehrzeilenfeld : public QPlainTextEdit {
public:
    Mehrzeilenfeld(QWidget* eltern, std::function<QString(const QString&)> filter)
        : QPlainTextEdit(eltern), filter_(std::move(filter)) {
        setTabChangesFocus(true);
    }

protected:
    void insertFromMimeData(const QMimeData* m) override {
        if (!m->hasText()) return QPlainTextEdit::insertFromMimeData(m);
        insertPlainText(filter_(m->text()));
    }

private:
    std::function<QString(const QString&)> filter_;
};

// Length of the common start and the common end of two texts, not overlapping.
std::pair<qsizetype, qsizetype> gemeinsame_raender(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype vorn = 0;
    while (vorn < n && a[vorn] == b[vorn]) ++vorn;
    qsizetype hinten = 0;
    while (hinten < n - vorn && a[a.size() - 1 - hinten] == b[b.size() - 1 - hinten]) ++hinten;
    return {vorn, hinten};
}

class TextfeldAnsicht : public Ansicht {
public:
    TextfeldAnsicht(Textfeld& t, QWidget* eltern)
        : Ansicht(t, t.mehrzeilig()
                         ? static_cast<QWidget*>(new Fokusrahmen<Mehrzeilenfeld>(
                               eltern, [this](const QString& s) { return gefiltert(s); }))
                         : static_cast<QWidget*>(new QLineEdit(eltern))),
          t_(t) {
        if (auto* z = zeile()) {
            QObject::connect(z, &QLineEdit::textEdited, this, [this](const QString& s) { bearbeitet(s); });
        } else if (auto* m = mehr()) {
            QObject::connect(m, &QPlainTextEdit::textChanged, this, [this] {
                if (!modell_ || zeige_) return;
                t_.benutzer_text(mehr()->toPlainText().replace("\n", "\r\n"));
                if (modell_) wert_zeigen();
            });
        }
        widget_->setAccessibleName(t.voller_name());
        wert_zeigen();
    }

    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        // A new text clamps the model's selection to its length; that is no selection
        // set by the program, so the caret stays where the user put it.
        if (was == Aenderung::Wert && modell_) gezeigte_auswahl_ = {t_.auswahl_start(), t_.auswahl_laenge()};
        Ansicht::modell_geaendert(e, was);
    }

protected:
    void wert_zeigen() override {
        if (!modell_) return;
        zeige_ = true;
        if (auto* z = zeile()) {
            // A limit set after a longer text leaves that text whole, as in the model.
            const int grenze = t_.max_laenge() > 0 ? std::max(t_.max_laenge(), int(t_.text().size()))
                                                   : 32767;
            if (z->maxLength() != grenze) z->setMaxLength(grenze);
            if (z->text() != t_.text()) {
                QSignalBlocker b(z);
                z->setText(t_.text());
            }
            z->setReadOnly(t_.nur_lesen());
            // Only a selection the program set moves the caret; typing must not.
            if (t_.auswahl_start() != gezeigte_auswahl_.first ||
                t_.auswahl_laenge() != gezeigte_auswahl_.second) {
                gezeigte_auswahl_ = {t_.auswahl_start(), t_.auswahl_laenge()};
                if (t_.auswahl_laenge() > 0)
                    z->setSelection(t_.auswahl_start(), t_.auswahl_laenge());
                else
                    z->setCursorPosition(t_.auswahl_start());
            }
        } else if (auto* m = mehr()) {
            QString soll = t_.text();
            soll.replace("\r\n", "\n");
            if (m->toPlainText() != soll) {
                QSignalBlocker b(m);
                const int stelle = m->textCursor().position();
                m->setPlainText(soll);
                QTextCursor c = m->textCursor();
                c.setPosition(std::min<int>(stelle, int(soll.size())));
                m->setTextCursor(c);
            }
            m->setReadOnly(t_.nur_lesen());
            if (t_.auswahl_start() != gezeigte_auswahl_.first ||
                t_.auswahl_laenge() != gezeigte_auswahl_.second) {
                gezeigte_auswahl_ = {t_.auswahl_start(), t_.auswahl_laenge()};
                // The model counts CR LF as two characters, the widget's "\n" as one.
                const int anfang = widget_stelle(t_.auswahl_start());
                const int ende = widget_stelle(t_.auswahl_start() + t_.auswahl_laenge());
                QTextCursor c = m->textCursor();
                c.setPosition(anfang);
                c.setPosition(ende, QTextCursor::KeepAnchor);
                QSignalBlocker b(m);
                m->setTextCursor(c);
            }
        }
        zeige_ = false;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget_) getippt_ = false;
        if (o == widget_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
            fokustaste(static_cast<QKeyEvent*>(e)))
            return Ansicht::eventFilter(o, e);
        if (o == widget_ && modell_ && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && widget_->rect().contains(
                static_cast<QMouseEvent*>(e)->position().toPoint())) {
            // The release ends the widget's own handling first; the click may open a window.
            const bool weiter = Ansicht::eventFilter(o, e);
            QPointer<QWidget> w = widget_;
            QMetaObject::invokeMethod(this, [this, w] { if (w && modell_) t_.benutzer_klick(); },
                                      Qt::QueuedConnection);
            return weiter;
        }
        // X11 auto-repeat sends press/release pairs; a held key has one release only.
        if (o == widget_ && modell_ && e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = qt_taste_zu_code(k);
            if (code && !k->isAutoRepeat()) t_.benutzer_taste_hoch(code, qt_umschalt(k->modifiers()));
        }
        if (o == widget_ && modell_ && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = qt_taste_zu_code(k);
            if (code) t_.benutzer_taste_runter(code, qt_umschalt(k->modifiers()));
            if (!modell_) return true;
            if (alles_waehlen(k)) {
                // Never a character for the key filter.
                if (auto* l = zeile()) l->selectAll();
                if (auto* m = mehr()) m->selectAll();
                return true;
            }
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (enter && zeile()) {
                // The key is typed as ever; then the value is taken as leaving the field takes
                // it, and the key goes on to the window (its default button).
                if (const int zeichen = getipptes_zeichen(k); zeichen > 0) t_.benutzer_zeichen(zeichen);
                if (modell_) t_.benutzer_bestaetigt();
                if (!modell_) return true;
                k->ignore();
                return true;
            }
            const int zeichen = getipptes_zeichen(k);
            if (zeichen > 0) {
                const int z = t_.benutzer_zeichen(zeichen);
                if (!modell_ || z == 0) return true;
                if (z != zeichen) {
                    // The filter put another character in place of the typed one.
                    getippt_ = true;
                    if (auto* l = zeile()) l->insert(QString(QChar(char16_t(z))));
                    if (auto* m = mehr()) m->insertPlainText(QString(QChar(char16_t(z))));
                    getippt_ = false;
                    return true;
                }
                // The widget inserts what the filter passed; that edit needs no second look.
                getippt_ = true;
            }
        }
        return Ansicht::eventFilter(o, e);
    }

private:
    // The character a key press types, as the key filter sees it: Ctrl+A..Ctrl+Z are
    // the control characters 1..26, so a filter can refuse Ctrl+V or Ctrl+C.
    static int getipptes_zeichen(const QKeyEvent* k) {
        const auto mod = k->modifiers();
        if ((mod & Qt::ControlModifier) && !(mod & Qt::AltModifier)) {
            if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) return 1 + (k->key() - Qt::Key_A);
            return 0;
        }
        const QString s = k->text();
        return s.size() == 1 ? s[0].unicode() : 0;
    }

    QString gefiltert(const QString& eingefuegt) {
        return modell_ && t_.bei_zeichen ? t_.benutzer_zeichenfolge(eingefuegt) : eingefuegt;
    }

    // An edit of a single-line field. Text the key filter has not seen (pasted,
    // dropped, undone) goes through it now; then the widget shows what the model took.
    void bearbeitet(const QString& s) {
        if (!modell_) return;
        QString neu = s;
        if (!getippt_ && t_.bei_zeichen) {
            const QString alt = t_.text();
            const auto [vorn, hinten] = gemeinsame_raender(alt, s);
            const QString rein = s.mid(vorn, s.size() - vorn - hinten);
            if (!rein.isEmpty()) {
                const QString durch = gefiltert(rein);
                if (!modell_) return;
                if (durch != rein) {
                    neu = s.left(vorn) + durch + s.right(hinten);
                    QSignalBlocker b(zeile());
                    zeile()->setText(neu);
                    zeile()->setCursorPosition(int(vorn + durch.size()));
                }
            }
        }
        getippt_ = false;
        t_.benutzer_text(neu);
        if (modell_) wert_zeigen();
    }

    // Position in the widget's text of model position `stelle`.
    int widget_stelle(int stelle) const {
        const QString& t = t_.text();
        int paare = 0;
        for (int i = 0; i + 1 < t.size() && i < stelle; ++i)
            if (t[i] == QLatin1Char('\r') && t[i + 1] == QLatin1Char('\n')) ++paare;
        return stelle - paare;
    }
    QLineEdit* zeile() const { return qobject_cast<QLineEdit*>(widget_); }
    QPlainTextEdit* mehr() const { return qobject_cast<QPlainTextEdit*>(widget_); }
    Textfeld& t_;
    bool zeige_ = false;
    bool getippt_ = false;  // the edit under way is a key the filter already passed
    std::pair<int, int> gezeigte_auswahl_{-1, -1};
};

// A check box or option button whose caption wraps onto further lines when it is wider
// than the control and the control is tall enough, as the layout's controls do.
template <class Knopf, QStyle::PrimitiveElement Kasten, QStyle::SubElement Platz>
class UmbruchKnopf : public Knopf {
public:
    using Knopf::Knopf;

protected:
    void paintEvent(QPaintEvent* e) override {
        const QFontMetrics fm = this->fontMetrics();
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        const QRect kasten = this->style()->subElementRect(Platz, &opt, this);
        const QRect text(kasten.right() + 1 + this->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing), 0,
                         this->width() - kasten.right() - 1, this->height());
        if (this->height() < 2 * fm.height() || fm.horizontalAdvance(this->text()) <= text.width())
            return Knopf::paintEvent(e);
        QPainter p(this);
        opt.rect = kasten;
        this->style()->drawPrimitive(Kasten, &opt, &p, this);
        p.setPen(this->palette().color(this->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        p.drawText(text, flags, this->text());
        if (this->hasFocus()) {
            QStyleOptionFocusRect f;
            f.initFrom(this);
            f.rect = p.boundingRect(text, flags, this->text()).adjusted(-1, 0, 1, 0) & this->rect();
            this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
        }
    }
};
using Kasten = UmbruchKnopf<QCheckBox, QStyle::PE_IndicatorCheckBox, QStyle::SE_CheckBoxIndicator>;
using Option = UmbruchKnopf<QRadioButton, QStyle::PE_IndicatorRadioButton, QStyle::SE_RadioButtonIndicator>;

class KontrollkastenAnsicht : public Ansicht {
public:
    KontrollkastenAnsicht(Kontrollkasten& k, QWidget* eltern)
        : Ansicht(k, new Kasten(eltern)), k_(k) {
        auto* c = static_cast<QCheckBox*>(widget_);
        c->setTristate(false);
        QObject::connect(c, &QCheckBox::clicked, this, [this] {
            if (modell_) k_.benutzer_klick();
            if (modell_) wert_zeigen();
        });
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* c = static_cast<QCheckBox*>(widget_);
        QSignalBlocker b(c);
        c->setText(beschriftung_ohne_kuerzel(k_.caption()));
        c->setAccessibleName(beschriftung_ohne_kuerzel(k_.caption()));
        c->setCheckState(k_.wert() == 1 ? Qt::Checked
                                        : (k_.wert() == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
    }

private:
    Kontrollkasten& k_;
};

class OptionsfeldAnsicht : public Ansicht {
public:
    OptionsfeldAnsicht(Optionsfeld& o, QWidget* eltern) : Ansicht(o, new Option(eltern)), o_(o) {
        auto* r = static_cast<QRadioButton*>(widget_);
        r->setAutoExclusive(false);  // the model keeps the group
        QObject::connect(r, &QRadioButton::clicked, this, [this] {
            if (modell_) o_.benutzer_klick();
            if (modell_) wert_zeigen();
        });
        wert_zeigen();
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == widget_ && modell_ && e->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            o_.benutzer_doppelklick();
            return true;
        }
        return Ansicht::eventFilter(obj, e);
    }
    void wert_zeigen() override {
        auto* r = static_cast<QRadioButton*>(widget_);
        QSignalBlocker b(r);
        r->setText(beschriftung_ohne_kuerzel(o_.caption()));
        r->setAccessibleName(beschriftung_ohne_kuerzel(o_.caption()));
        r->setChecked(o_.wert());
    }

private:
    Optionsfeld& o_;
};

// A drop-down that says when the user opens it, before its entries show (the list may
// change them then). The program's style opens it as wide as its longest entry.
class Aufklappliste : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beim_aufklappen;
    void showPopup() override {
        if (beim_aufklappen) beim_aufklappen();
        QComboBox::showPopup();
    }
};

class ListenAnsicht : public Ansicht {
public:
    ListenAnsicht(Liste& l, QWidget* eltern) : Ansicht(l, new Aufklappliste(eltern)), l_(l) {
        auto* c = static_cast<Aufklappliste*>(widget_);
        c->beim_aufklappen = [this] {
            if (modell_) l_.benutzer_aufklappen();
        };
        // Choosing the same entry again reaches the model only through activated.
        QObject::connect(c, &QComboBox::activated, this, [this](int i) {
            if (modell_) l_.benutzer_waehlt(i);
            if (modell_) wert_zeigen();
        });
        c->setAccessibleName(l.voller_name());
        eintraege_zeigen();
    }
    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        if (was == Aenderung::Eintraege && modell_) eintraege_zeigen();
        Ansicht::modell_geaendert(e, was);
    }

protected:
    void eintraege_zeigen() {
        auto* c = static_cast<QComboBox*>(widget_);
        QSignalBlocker b(c);
        c->clear();
        c->addItems(l_.eintraege());
        wert_zeigen();
    }
    void wert_zeigen() override {
        auto* c = static_cast<QComboBox*>(widget_);
        QSignalBlocker b(c);
        // Qt would select a neighbour; the model may hold no selection at all.
        c->setCurrentIndex(l_.list_index());
    }

private:
    Liste& l_;
};

// A list box: every entry shown; a click chooses (also the chosen entry again), a double
// click reaches the model as such.
class ListenfeldAnsicht : public Ansicht {
public:
    ListenfeldAnsicht(Liste& l, QWidget* eltern) : Ansicht(l, new Fokusrahmen<QListWidget>(eltern)), l_(l) {
        auto* w = static_cast<QListWidget*>(widget_);
        w->setUniformItemSizes(true);
        w->viewport()->installEventFilter(this);
        QObject::connect(w, &QListWidget::currentRowChanged, this, [this](int i) {
            if (!modell_ || i < 0) return;
            gewaehlt_ = true;  // the click that follows is the same choice
            l_.benutzer_waehlt(i);
            if (modell_) wert_zeigen();
        });
        QObject::connect(w, &QListWidget::itemClicked, this, [this, w](QListWidgetItem* it) {
            const bool schon = gewaehlt_;
            gewaehlt_ = false;
            if (!modell_ || schon) return;
            l_.benutzer_waehlt(w->row(it));
            if (modell_) wert_zeigen();
        });
        w->setAccessibleName(l.voller_name());
        eintraege_zeigen();
    }
    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        if (was == Aenderung::Eintraege && modell_) eintraege_zeigen();
        Ansicht::modell_geaendert(e, was);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QListWidget*>(widget_);
        if (widget_ && o == w->viewport() && e->type() == QEvent::MouseButtonPress) gewaehlt_ = false;
        // The double click on an entry, whatever came before it.
        if (widget_ && modell_ && o == w->viewport() && e->type() == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                if (QListWidgetItem* it = w->itemAt(m->position().toPoint())) {
                    l_.benutzer_doppelklick(w->row(it));
                    return true;
                }
            }
        }
        return Ansicht::eventFilter(o, e);
    }
    void eintraege_zeigen() {
        auto* w = static_cast<QListWidget*>(widget_);
        QSignalBlocker b(w);
        w->clear();
        w->addItems(l_.eintraege());
        wert_zeigen();
    }
    void wert_zeigen() override {
        auto* w = static_cast<QListWidget*>(widget_);
        QSignalBlocker b(w);
        w->setCurrentRow(l_.list_index());
        if (l_.list_index() < 0) w->clearSelection();
        if (auto* it = w->currentItem()) w->scrollToItem(it);
    }

private:
    Liste& l_;
    bool gewaehlt_ = false;
};

class ReglerAnsicht : public Ansicht {
public:
    ReglerAnsicht(Schieberegler& s, QWidget* eltern)
        : Ansicht(s, s.art() == Art::Bildlaufleiste
                         ? static_cast<QWidget*>(new QScrollBar(
                               s.senkrecht() ? Qt::Vertical : Qt::Horizontal, eltern))
                         : static_cast<QWidget*>(new QSlider(
                               s.senkrecht() ? Qt::Vertical : Qt::Horizontal, eltern))),
          s_(s) {
        auto* r = static_cast<QAbstractSlider*>(widget_);
        // A user scroll is actionTriggered; the new position is sliderPosition().
        QObject::connect(r, &QAbstractSlider::actionTriggered, this, [this, r](int) {
            QMetaObject::invokeMethod(this, [this, r] {
                if (modell_) s_.benutzer_scrollt(r->value());
                if (modell_) wert_zeigen();
            }, Qt::QueuedConnection);
        });
        r->setAccessibleName(s.voller_name());
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* r = static_cast<QAbstractSlider*>(widget_);
        QSignalBlocker b(r);
        r->setRange(s_.minimum(), s_.maximum());
        r->setSingleStep(s_.kleine_schritte());
        r->setPageStep(s_.grosse_schritte());
        r->setValue(s_.wert());
    }

private:
    Schieberegler& s_;
};

class BezeichnungAnsicht : public Ansicht {
public:
    BezeichnungAnsicht(Bezeichnung& b, QWidget* eltern) : Ansicht(b, new QLabel(eltern)), b_(b) {
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* l = static_cast<QLabel*>(widget_);
        l->setTextFormat(Qt::PlainText);
        l->setText(beschriftung_ohne_kuerzel(b_.caption()));
        l->setAccessibleName(l->text());
        // A field takes its label's text as its accessible name.
        if (QWidget* feld = l->buddy()) feld->setAccessibleName(barrierefreier_name(l->text()));
        l->setWordWrap(b_.wortumbruch());
        l->setAlignment(b_.ausrichtung() == 1 ? Qt::AlignRight | Qt::AlignTop
                        : b_.ausrichtung() == 2 ? Qt::AlignHCenter | Qt::AlignTop
                                                : Qt::AlignLeft | Qt::AlignTop);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget_ && modell_ && e->type() == QEvent::MouseButtonRelease) b_.benutzer_klick();
        return Ansicht::eventFilter(o, e);
    }

private:
    Bezeichnung& b_;
};

// A frame as a group box draws it: the caption stands on the top border line, which
// runs through the middle of the caption's height, so the frame's contents lie below it.
class RahmenWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm = fontMetrics();
        const int oben = fm.height() / 2;
        const QRect r = rect().adjusted(0, oben, -2, -2);
        // Etched line: a dark line with a light one beside it.
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(r.translated(1, 1));
        if (title().isEmpty()) return;
        const QRect text(rahmen_text_links, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        p.fillRect(text, palette().brush(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    }

private:
    static constexpr int rahmen_text_links = 6;
};

class RahmenAnsicht : public Ansicht {
public:
    RahmenAnsicht(Rahmen& r, QWidget* eltern) : Ansicht(r, new RahmenWidget(eltern)), r_(r) {
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* g = static_cast<QGroupBox*>(widget_);
        g->setTitle(beschriftung_ohne_kuerzel(r_.caption()));
        g->setAccessibleName(g->title());
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget_ && modell_ && e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            r_.benutzer_maus_runter({m->button() == Qt::RightButton ? 2 : 1, qt_umschalt(m->modifiers()),
                                     px_zu_twips(m->position().x()), px_zu_twips(m->position().y())});
        }
        return Ansicht::eventFilter(o, e);
    }

private:
    Rahmen& r_;
};

class RegisterAnsicht : public Ansicht {
public:
    RegisterAnsicht(Registerleiste& r, QWidget* eltern) : Ansicht(r, new QTabBar(eltern)), r_(r) {
        auto* t = static_cast<QTabBar*>(widget_);
        t->setDrawBase(false);
        t->setExpanding(false);
        // More tabs than the strip is wide: scroll arrows, never cut captions.
        t->setUsesScrollButtons(true);
        t->setElideMode(Qt::ElideNone);
        QObject::connect(t, &QTabBar::currentChanged, this, [this](int i) {
            if (!modell_ || zeige_) return;
            r_.benutzer_waehlt(i);
            if (modell_) wert_zeigen();  // snaps back when the switch was cancelled
        });
        t->setAccessibleName(r.voller_name());
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* t = static_cast<QTabBar*>(widget_);
        zeige_ = true;
        while (t->count() > r_.anzahl()) t->removeTab(t->count() - 1);
        while (t->count() < r_.anzahl()) t->addTab(QString());
        for (int i = 0; i < r_.anzahl(); ++i)
            t->setTabText(i, beschriftung_ohne_kuerzel(r_.tab_caption(i)).replace("&", "&&"));
        // Only the active tab carries the active colour; the others fall back to the palette.
        for (int i = 0; i < r_.anzahl(); ++i)
            t->setTabTextColor(i, i == r_.aktiver_tab() ? als_qcolor(r_.aktiv_text) : QColor());
        t->setCurrentIndex(r_.aktiver_tab());
        zeige_ = false;
    }

private:
    Registerleiste& r_;
    bool zeige_ = false;
};

class BalkenAnsicht : public Ansicht {
public:
    BalkenAnsicht(Fortschrittsbalken& b, QWidget* eltern) : Ansicht(b, new QProgressBar(eltern)), b_(b) {
        static_cast<QProgressBar*>(widget_)->setTextVisible(false);
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* p = static_cast<QProgressBar*>(widget_);
        p->setRange(b_.minimum(), b_.maximum());
        p->setValue(b_.wert());
    }

private:
    Fortschrittsbalken& b_;
};

// A push button pressed from the keyboard (Space released, its access key) reports that
// press, not a click: the model runs what a left click runs. Enter goes on to the window,
// which presses the focused button or the default one.
class Druckknopf : public QPushButton {
public:
    explicit Druckknopf(QWidget* eltern) : QPushButton(eltern) {
        // Down no more without Space's release (the focus went, Escape): the hold ends
        // off the button.
        connect(this, &QAbstractButton::released, this, [this] {
            if (!gehalten_) return;
            gehalten_ = false;
            // A window the press opened took the key, as it takes the mouse's release.
            if (!im_druck_ && per_taste_hoch) per_taste_hoch(false);
        });
    }
    // Enter, the access key: press, release and click at once.
    std::function<void()> per_taste;
    // Space held and let go; false: the hold ended off the button.
    std::function<void()> per_taste_runter;
    std::function<void(bool)> per_taste_hoch;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous() && isEnabled()) {
            setFocus(Qt::ShortcutFocusReason);
            if (per_taste) per_taste();
            return true;
        }
        return QPushButton::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->ignore();
            return;
        }
        if (drucktaste(e) && gehalten_) {
            // X11 repeats a held key as press/release pairs: the hold goes on.
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
        if (!drucktaste(e) || e->isAutoRepeat() || !isDown()) return;
        // Down before the press runs: a release that comes while it waits (the momentary
        // switch's frame) is the hold's end.
        gehalten_ = true;
        im_druck_ = true;
        const QPointer<Druckknopf> selbst(this);
        if (per_taste_runter) per_taste_runter();
        if (selbst) im_druck_ = false;
    }
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        if (!hasFocus()) return;
        // The style marks a focused button as it marks the default one: a focus frame
        // inside tells them apart.
        QPainter p(this);
        QStyleOptionButton knopf;
        initStyleOption(&knopf);
        QStyleOptionFocusRect f;
        f.QStyleOption::operator=(knopf);
        f.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &knopf, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (drucktaste(e) && gehalten_) {
            e->accept();
            if (e->isAutoRepeat()) return;
            gehalten_ = false;
            setDown(false);
            if (per_taste_hoch) per_taste_hoch(true);
            return;
        }
        QPushButton::keyReleaseEvent(e);
    }

private:
    static bool drucktaste(const QKeyEvent* e) { return e->key() == Qt::Key_Space || e->key() == Qt::Key_Select; }
    bool gehalten_ = false;  // down by Space, not yet let go
    bool im_druck_ = false;  // the press's command runs
};

class SchaltflaechenAnsicht : public Ansicht {
public:
    SchaltflaechenAnsicht(Schaltflaeche& s, QWidget* eltern) : Ansicht(s, new Druckknopf(eltern)), s_(s) {
        auto* b = static_cast<Druckknopf*>(widget_);
        QObject::connect(b, &QPushButton::clicked, this, [this] { if (modell_) s_.benutzer_klick(); });
        b->per_taste = [this] { if (modell_) s_.benutzer_tastendruck(); };
        b->per_taste_runter = [this] { if (modell_) s_.benutzer_taste_runter(); };
        b->per_taste_hoch = [this](bool auf_dem_knopf) { if (modell_) s_.benutzer_taste_hoch(auf_dem_knopf); };
        wert_zeigen();
    }

protected:
    void wert_zeigen() override {
        auto* b = static_cast<QPushButton*>(widget_);
        b->setText(s_.caption());
        b->setAccessibleName(beschriftung_ohne_kuerzel(s_.caption()));
        // The button Enter presses looks so.
        const Formular* f = s_.formular();
        b->setDefault(f && f->standardknopf == &s_);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == widget_ && modell_ &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
            auto* m = static_cast<QMouseEvent*>(e);
            const int knopf = m->button() == Qt::RightButton ? 2 : m->button() == Qt::MiddleButton ? 4 : 1;
            Mausereignis me{knopf, qt_umschalt(m->modifiers()), px_zu_twips(m->position().x()),
                            px_zu_twips(m->position().y())};
            const Qt::MouseButton gedrueckt = m->button();
            if (e->type() == QEvent::MouseButtonPress) {
                s_.benutzer_maus_runter(me);
                // A window the press opened took the release: the button must not stay down.
                if (!modell_ || !(QGuiApplication::mouseButtons() & gedrueckt)) return true;
            } else {
                s_.benutzer_maus_hoch(me);
            }
        }
        return Ansicht::eventFilter(o, e);
    }

private:
    Schaltflaeche& s_;
};

// The function picker: a white bordered box with the function's name and an arrow at its
// right end, drawn here; a click anywhere on it asks the owner to open the dialog.
class Funktionsbox : public QWidget {
public:
    Funktionsbox(Funktionswahl& f, QWidget* eltern) : QWidget(eltern), f_(&f) {
        setFocusPolicy(Qt::StrongFocus);
    }
    void loesen() { f_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Farbe grund = f_ && f_->hintergrund() != keine_farbe ? f_->hintergrund() : rgb(255, 255, 255);
        const QRect box(0, 0, width(), std::min(height(), twips_zu_px(300)));
        p.fillRect(box, als_qcolor(grund));
        p.setPen(QColor(0, 0, 0));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        // The arrow: a small raised square with a downward triangle.
        const int seite = std::min(twips_zu_px(285), box.height());
        const QRect pfeil(box.right() - seite + 1, 0, seite, seite);
        p.fillRect(pfeil.adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(pfeil.adjusted(1, 1, -2, -2));
        const QPoint m = pfeil.center();
        const int a = std::max(2, seite / 5);
        p.setBrush(isEnabled() ? QColor(0, 0, 0) : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(m.x() - a, m.y() - a / 2), QPoint(m.x() + a, m.y() - a / 2),
                                QPoint(m.x(), m.y() + a / 2 + 1)}));
        if (!f_) return;
        p.setPen(isEnabled() ? QColor(0, 0, 0) : palette().color(QPalette::Disabled, QPalette::WindowText));
        const QRect text(twips_zu_px(80), twips_zu_px(40), pfeil.left() - twips_zu_px(80), box.height() - twips_zu_px(40));
        if (hasFocus()) {
            // Focused, as a closed drop-down list shows it: its name on the highlight colour.
            p.fillRect(QRect(2, 2, pfeil.left() - 3, box.height() - 4), palette().color(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        }
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, f_->funktion());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (f_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) f_->benutzer_klick();
    }
    // The keys that open a closed drop-down list open the dialog.
    void keyPressEvent(QKeyEvent* e) override {
        const bool alt_runter = e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier);
        if (f_ && (e->key() == Qt::Key_Space || e->key() == Qt::Key_F4 || alt_runter)) f_->benutzer_klick();
        else QWidget::keyPressEvent(e);
    }

private:
    Funktionswahl* f_;
};

class FunktionswahlAnsicht : public Ansicht {
public:
    FunktionswahlAnsicht(Funktionswahl& f, QWidget* eltern) : Ansicht(f, new Funktionsbox(f, eltern)), f_(f) {
        wert_zeigen();
    }
    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        if (was == Aenderung::Entfernt) static_cast<Funktionsbox*>(widget_)->loesen();
        Ansicht::modell_geaendert(e, was);
        if (widget_ && was != Aenderung::Entfernt) widget_->update();
    }

protected:
    void wert_zeigen() override {
        if (!modell_) return;
        widget_->setAccessibleName(f_.funktion().isEmpty() ? f_.voller_name() : f_.funktion());
        widget_->update();
    }

private:
    Funktionswahl& f_;
};

QString barrierefreier_name(const QString& label) {
    QString t = label.trimmed();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

class LeereAnsicht : public Ansicht {
public:
    explicit LeereAnsicht(Steuerelement& e) : Ansicht(e, nullptr) {}
};

// A toolbar: a flat strip at the control's place; its buttons add their actions to it.
class WerkzeugleisteAnsicht : public Ansicht {
public:
    WerkzeugleisteAnsicht(Werkzeugleiste& w, QWidget* eltern) : Ansicht(w, leiste(eltern)) {}

private:
    static QToolBar* leiste(QWidget* eltern) {
        auto* t = new QToolBar(eltern);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(20, 20));
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return t;
    }
};

// One toolbar button: an action of its toolbar, in the order the buttons were made.
class WerkzeugknopfAnsicht : public Ansicht {
public:
    WerkzeugknopfAnsicht(Werkzeugknopf& k, QWidget* eltern) : Ansicht(k, nullptr), k_(&k) {
        auto* leiste = qobject_cast<QToolBar*>(eltern);
        if (!leiste) return;
        aktion_ = k.trenner() ? leiste->addSeparator() : leiste->addAction(QString());
        aktion_->setObjectName(k.voller_name());
        QObject::connect(aktion_, &QAction::triggered, this, [this] {
            if (modell_ && k_->enabled()) k_->benutzer_klick();
        });
        zeigen();
    }
    ~WerkzeugknopfAnsicht() override {
        if (aktion_) delete aktion_.data();
    }
    void modell_geaendert(Steuerelement& e, Aenderung was) override {
        Ansicht::modell_geaendert(e, was);
        zeigen();
    }

private:
    void zeigen() {
        if (!modell_ || !aktion_) return;
        if (!aktion_->isSeparator()) {
            aktion_->setIcon(werkzeug_symbol(k_->bild()));
            aktion_->setText(k_->tooltip().isEmpty() ? k_->schluessel() : k_->tooltip());
            aktion_->setToolTip(k_->tooltip());
        }
        aktion_->setEnabled(k_->enabled());
        aktion_->setVisible(k_->visible());
    }
    Werkzeugknopf* k_;
    QPointer<QAction> aktion_;
};

}  // namespace

std::unique_ptr<Ansicht> ansicht_fuer(Steuerelement& e, QWidget* eltern) {
    switch (e.art()) {
        case Art::Textfeld: return std::make_unique<TextfeldAnsicht>(static_cast<Textfeld&>(e), eltern);
        case Art::Kontrollkasten:
            return std::make_unique<KontrollkastenAnsicht>(static_cast<Kontrollkasten&>(e), eltern);
        case Art::Optionsfeld:
            return std::make_unique<OptionsfeldAnsicht>(static_cast<Optionsfeld&>(e), eltern);
        case Art::Liste:
            if (static_cast<Liste&>(e).listenfeld())
                return std::make_unique<ListenfeldAnsicht>(static_cast<Liste&>(e), eltern);
            return std::make_unique<ListenAnsicht>(static_cast<Liste&>(e), eltern);
        case Art::Schieberegler:
        case Art::Bildlaufleiste:
            return std::make_unique<ReglerAnsicht>(static_cast<Schieberegler&>(e), eltern);
        case Art::Bezeichnung:
            return std::make_unique<BezeichnungAnsicht>(static_cast<Bezeichnung&>(e), eltern);
        case Art::Rahmen: return std::make_unique<RahmenAnsicht>(static_cast<Rahmen&>(e), eltern);
        case Art::Bild: return std::make_unique<BildAnsicht>(static_cast<Bild&>(e), eltern);
        case Art::Registerleiste:
            return std::make_unique<RegisterAnsicht>(static_cast<Registerleiste&>(e), eltern);
        case Art::Fortschrittsbalken:
            return std::make_unique<BalkenAnsicht>(static_cast<Fortschrittsbalken&>(e), eltern);
        case Art::Schaltflaeche:
            return std::make_unique<SchaltflaechenAnsicht>(static_cast<Schaltflaeche&>(e), eltern);
        case Art::Funktionswahl:
            return std::make_unique<FunktionswahlAnsicht>(static_cast<Funktionswahl&>(e), eltern);
        case Art::Werkzeugleiste:
            return std::make_unique<WerkzeugleisteAnsicht>(static_cast<Werkzeugleiste&>(e), eltern);
        case Art::Werkzeugknopf:
            return std::make_unique<WerkzeugknopfAnsicht>(static_cast<Werkzeugknopf&>(e), eltern);
        case Art::Gitter: return gitter_ansicht(static_cast<Gitter&>(e), eltern);
        case Art::Menueeintrag:
        case Art::Zeitgeber: return std::make_unique<LeereAnsicht>(e);
    }
    return std::make_unique<LeereAnsicht>(e);
}

// ---------------------------------------------------------------- window
// Keeps one QAction (or a menu's action) in step with its menu item.
class FormularFenster::MenueAnsicht : public Beobachter {
public:
    MenueAnsicht(Menueeintrag& m, QAction* a) : m_(&m), a_(a) {
        m.anmelden(this);
        zeigen();
        // Qt flips a checkable action's tick itself when it is chosen; the tick is the
        // model's, which may keep it (a chosen drive chosen again).
        if (a) ausgeloest_ = QObject::connect(a, &QAction::triggered, a, [this] { zeigen(); });
    }
    ~MenueAnsicht() override {
        QObject::disconnect(ausgeloest_);
        if (m_) m_->abmelden(this);
    }
    void modell_geaendert(Steuerelement&, Aenderung was) override {
        if (was == Aenderung::Entfernt) {
            m_ = nullptr;
            return;
        }
        zeigen();
    }
    void zeigen() {
        if (!m_ || !a_) return;
        if (!a_->isSeparator()) {
            a_->setText(m_->caption());
            a_->setCheckable(m_->checked() || a_->isCheckable());
            a_->setChecked(m_->checked());
        }
        a_->setEnabled(m_->enabled());
        a_->setVisible(m_->visible());
        if (!m_->kurzbefehl().isEmpty()) a_->setShortcut(QKeySequence(m_->kurzbefehl()));
    }

private:
    Menueeintrag* m_;
    QPointer<QAction> a_;
    QMetaObject::Connection ausgeloest_;
};

namespace {
// The window's client area: paints the form's own drawing under the controls.
class Flaeche : public QWidget {
public:
    Flaeche(QWidget* eltern, const std::function<Formular*()>& formular)
        : QWidget(eltern), formular_(formular) {
        // The background tells the form where the pointer is (hover hints end there).
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (Formular* f = formular_()) f->benutzer_maus_ueber();
        QWidget::mouseMoveEvent(e);
    }
    void enterEvent(QEnterEvent* e) override {
        if (Formular* f = formular_()) f->benutzer_maus_ueber();
        QWidget::enterEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        Formular* f = formular_();
        if (!f) return;
        f->benutzer_malt();
        QPainter p(this);
        // Layout pixels are 15 twips; a line includes both its end points.
        auto px = [](double v) { return twips_zu_px(v * 15); };
        for (const Zeichenbefehl& z : f->zeichnung()) {
            p.setPen(QPen(QColor(int(farbe_rot(z.farbe)), int(farbe_gruen(z.farbe)), int(farbe_blau(z.farbe))), 0));
            p.drawLine(px(z.x1), px(z.y1), px(z.x2), px(z.y2));
        }
    }

private:
    std::function<Formular*()> formular_;
};
}  // namespace

FormularFenster::FormularFenster(Formular& f, QWidget* eltern) : QMainWindow(eltern), formular_(&f) {
    flaeche_ = new Flaeche(this, [this] { return formular_; });
    setCentralWidget(flaeche_);
    // A container's view must exist before its children's: walk the tree from the top.
    std::function<void(Steuerelement*)> anlegen = [&](Steuerelement* e) {
        ansicht_anlegen(e);
        for (Steuerelement* k : e->kinder()) anlegen(k);
    };
    for (Steuerelement* e : f.elemente())
        if (!e->eltern()) anlegen(e);
    // Stacking: a higher z lies on top.
    std::vector<std::pair<int, QWidget*>> stapel;
    for (auto& [e, a] : ansichten_)
        if (a->widget()) stapel.push_back({e->z_ordnung(), a->widget()});
    std::sort(stapel.begin(), stapel.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [z, w] : stapel) w->raise();

    beschriftungen_zuordnen();
    menues_bauen();
    f.anmelden(this);
    fenster_abgleichen();
}

void FormularFenster::beschriftungen_zuordnen() {
    // The label of a field is the one in the same container that ends just left of it
    // on the same line, or else the one right above it.
    std::map<const Steuerelement*, std::vector<const Bezeichnung*>> labels;
    for (Steuerelement* e : formular_->elemente())
        if (e->art() == Art::Bezeichnung) labels[e->eltern()].push_back(static_cast<Bezeichnung*>(e));
    for (Steuerelement* e : formular_->elemente()) {
        if (e->art() != Art::Textfeld && e->art() != Art::Liste && e->art() != Art::Funktionswahl &&
            e->art() != Art::Schieberegler)
            continue;
        const auto& g = e->geometrie();
        const Bezeichnung* bester = nullptr;
        int abstand = 1 << 30;
        for (const Bezeichnung* l : labels[e->eltern()]) {
            const auto& lg = l->geometrie();
            if (l->caption().trimmed().isEmpty()) continue;
            int mitte_l = lg.oben + lg.hoehe / 2, mitte_f = g.oben + g.hoehe / 2;
            int d = -1;
            if (std::abs(mitte_l - mitte_f) <= std::max(g.hoehe, lg.hoehe) / 2 && lg.rechts() <= g.links + 60 &&
                g.links - lg.rechts() < 3000)
                d = g.links - lg.rechts();
            else if (lg.unten() <= g.oben + 30 && g.oben - lg.unten() < 300 && lg.links < g.rechts() &&
                     lg.rechts() > g.links)
                d = 5000 + g.oben - lg.unten();
            if (d >= 0 && d < abstand) {
                abstand = d;
                bester = l;
            }
        }
        if (!bester) continue;
        auto* label = qobject_cast<QLabel*>(widget_von(bester));
        QWidget* feld = widget_von(e);
        if (!label || !feld || label->buddy()) continue;
        label->setBuddy(feld);
        feld->setAccessibleName(barrierefreier_name(label->text()));
    }
}

FormularFenster::~FormularFenster() {
    qApp->removeEventFilter(this);
    if (formular_) formular_->abmelden(this);
    menue_ansichten_.clear();
    ansichten_.clear();
}

void FormularFenster::formular_endet(Formular&) {
    // The controls still exist: the views let go of them now, the widgets stay empty.
    qApp->removeEventFilter(this);
    menue_ansichten_.clear();
    ansichten_.clear();
    formular_ = nullptr;
    hide();
}

void FormularFenster::ansicht_anlegen(Steuerelement* e) {
    if (e->art() == Art::Menueeintrag) return;
    QWidget* eltern_widget = flaeche_;
    if (e->eltern()) {
        QWidget* w = widget_von(e->eltern());
        if (w) eltern_widget = w;
    }
    auto a = ansicht_fuer(*e, eltern_widget);
    a->container_widget = [this](const Steuerelement* c) {
        return c ? widget_von(c) : flaeche_;
    };
    ansichten_[e] = std::move(a);
}

void FormularFenster::element_neu(Steuerelement& e) {
    if (!formular_) return;
    if (e.art() != Art::Menueeintrag) {
        ansicht_anlegen(&e);
        return;
    }
    // Menu items loaded later: rebuild the menu bar once the current work is done.
    if (menue_neu_geplant_) return;
    menue_neu_geplant_ = true;
    QMetaObject::invokeMethod(this, [this] {
        menue_neu_geplant_ = false;
        menues_bauen();
    }, Qt::QueuedConnection);
}

QWidget* FormularFenster::widget_von(const Steuerelement* e) const {
    auto it = ansichten_.find(e);
    return it == ansichten_.end() ? nullptr : it->second->widget();
}

Steuerelement* FormularFenster::element_von(const QWidget* w) const {
    for (; w && w != this; w = w->parentWidget())
        for (const auto& [e, a] : ansichten_)
            if (a->widget() == w) return a->modell();
    return nullptr;
}

void FormularFenster::menue_fuellen(QMenu* menue, Steuerelement* eintrag) {
    for (Steuerelement* k : eintrag->kinder()) {
        if (k->art() != Art::Menueeintrag) continue;
        auto* m = static_cast<Menueeintrag*>(k);
        if (m->caption() == QLatin1String("-")) {
            menue_ansichten_.push_back(std::make_unique<MenueAnsicht>(*m, menue->addSeparator()));
            continue;
        }
        bool hat_kinder = false;
        for (auto* kk : m->kinder())
            if (kk->art() == Art::Menueeintrag) hat_kinder = true;
        if (hat_kinder) {
            QMenu* unter = menue->addMenu(m->caption());
            unter->setObjectName(m->voller_name());
            menue_ansichten_.push_back(std::make_unique<MenueAnsicht>(*m, unter->menuAction()));
            menue_fuellen(unter, m);
            continue;
        }
        QAction* a = menue->addAction(m->caption());
        a->setObjectName(m->voller_name());
        QObject::connect(a, &QAction::triggered, this, [m] { m->benutzer_klick(); });
        menue_ansichten_.push_back(std::make_unique<MenueAnsicht>(*m, a));
    }
}

void FormularFenster::menues_bauen() {
    menue_ansichten_.clear();
    menuBar()->clear();
    if (!formular_) return;
    bool hat_menue = false;
    for (Steuerelement* e : formular_->elemente()) {
        if (e->art() != Art::Menueeintrag || e->eltern()) continue;
        auto* m = static_cast<Menueeintrag*>(e);
        QMenu* menue = menuBar()->addMenu(m->caption());
        menue->setObjectName(m->voller_name());
        // Opening a menu is its click: the SD menu rebuilds its drive items then.
        QObject::connect(menue, &QMenu::aboutToShow, this, [m] { m->benutzer_klick(); });
        menue_ansichten_.push_back(std::make_unique<MenueAnsicht>(*m, menue->menuAction()));
        menue_fuellen(menue, m);
        hat_menue = true;
    }
    menuBar()->setVisible(hat_menue);
}
void FormularFenster::formular_geaendert(Formular&) { fenster_abgleichen(); }

void FormularFenster::fenster_abgleichen() {
    if (!formular_) return;
    setWindowTitle(formular_->caption());
    flaeche_->update();
    const auto& g = formular_->geometrie();
    flaeche_->setFixedSize(twips_zu_px(g.breite), twips_zu_px(g.hoehe));
    if (dialog_) {
        // A minimised modal dialog would leave its owner blocked with nothing to see.
        const Qt::WindowFlags flags =
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (windowFlags() != flags) setWindowFlags(flags);
    } else if (formular_->fester_rahmen) {
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        if (formular_->maximieren_erlaubt) flags |= Qt::WindowMaximizeButtonHint;
        if (windowFlags() != flags) setWindowFlags(flags);
    }
    if (formular_->fester_rahmen) layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(twips_zu_px(g.links), twips_zu_px(g.oben));
    if (formular_->sichtbar() != isVisible()) setVisible(formular_->sichtbar());
    // The key preview sees every key of the window first.
    if (formular_->key_preview) qApp->installEventFilter(this);
}

void FormularFenster::als_dialog(QWidget* besitzer) {
    if (!besitzer || besitzer->window() == this) return;
    if (!dialog_) {
        dialog_ = true;
        fenster_abgleichen();
    }
    // The flags are set first: changing them later makes a new native window, which
    // would lose the owner.
    winId();
    besitzer->window()->winId();
    if (windowHandle() && besitzer->window()->windowHandle())
        windowHandle()->setTransientParent(besitzer->window()->windowHandle());
}

bool FormularFenster::eventFilter(QObject* o, QEvent* e) {
    if (formular_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        isActiveWindow()) {
        auto* w = qobject_cast<QWidget*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        if (w && w->window() == this && w->isWidgetType() && !fokustaste(k)) {
            int code = qt_taste_zu_code(k);
            const int shift = qt_umschalt(k->modifiers());
            if (e->type() == QEvent::KeyPress) {
                if (code && formular_->benutzer_taste_runter(code, shift)) return true;
            } else if (code && !k->isAutoRepeat()) {
                // X11 auto-repeat sends press/release pairs; only the real release counts.
                if (formular_->benutzer_taste_hoch(code, shift)) return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

namespace {
// A container's child that holds controls of the focus chain, at its place.
struct Platz {
    Rechteck r;
    std::vector<QWidget*> kette;
};

// a lies above b in b's column, or left of b on b's line.
bool liegt_vor(const Rechteck& a, const Rechteck& b) {
    const bool spalte = a.links < b.rechts() && b.links < a.rechts();
    const bool zeile = a.oben < b.unten() && b.oben < a.unten();
    return (spalte && a.unten() <= b.oben) || (zeile && a.rechts() <= b.links);
}

// Cuts the places into bands along lines that cross none of them, top to bottom, and a
// single band into columns left to right, each part ordered the same way in turn. Places
// no such line parts (lying on top of each other) go one by one: first the one that no
// other lies before, the top left one where each has one.
void ordnen(std::vector<const Platz*> v, std::vector<QWidget*>& aus) {
    if (v.size() == 1) {
        aus.insert(aus.end(), v.front()->kette.begin(), v.front()->kette.end());
        return;
    }
    for (const bool senkrecht : {true, false}) {
        auto anfang = [senkrecht](const Platz* p) { return senkrecht ? p->r.oben : p->r.links; };
        auto ende = [&](const Platz* p) {
            return std::max(anfang(p) + 1, senkrecht ? p->r.unten() : p->r.rechts());
        };
        std::stable_sort(v.begin(), v.end(), [&](const Platz* a, const Platz* b) { return anfang(a) < anfang(b); });
        std::vector<std::vector<const Platz*>> teile;
        int bis = 0;
        for (const Platz* p : v) {
            if (teile.empty() || anfang(p) >= bis) teile.emplace_back();
            teile.back().push_back(p);
            bis = teile.back().size() == 1 ? ende(p) : std::max(bis, ende(p));
        }
        if (teile.size() > 1) {
            for (auto& t : teile) ordnen(std::move(t), aus);
            return;
        }
    }
    std::stable_sort(v.begin(), v.end(), [](const Platz* a, const Platz* b) {
        return std::pair(a->r.oben, a->r.links) < std::pair(b->r.oben, b->r.links);
    });
    auto erster = std::find_if(v.begin(), v.end(), [&v](const Platz* p) {
        return std::none_of(v.begin(), v.end(), [p](const Platz* q) { return q != p && liegt_vor(q->r, p->r); });
    });
    if (erster == v.end()) erster = v.begin();
    aus.insert(aus.end(), (*erster)->kette.begin(), (*erster)->kette.end());
    v.erase(erster);
    if (!v.empty()) ordnen(std::move(v), aus);
}
}  // namespace

void FormularFenster::kette_anhaengen(const std::vector<Steuerelement*>& geschwister, std::vector<QWidget*>& kette,
                                      const QWidget* anker) const {
    std::vector<Platz> plaetze;
    for (Steuerelement* e : geschwister) {
        QWidget* w = widget_von(e);
        const bool zum_anker = w && anker && (w == anker || w->isAncestorOf(anker));
        if (!w || (!w->isVisibleTo(this) && !zum_anker)) continue;
        Platz p{e->geometrie(), {}};
        if ((w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) || w == anker) p.kette.push_back(w);
        if (!e->kinder().empty()) kette_anhaengen(e->kinder(), p.kette, anker);
        if (!p.kette.empty()) plaetze.push_back(std::move(p));
    }
    if (plaetze.empty()) return;
    std::vector<const Platz*> v;
    for (const Platz& p : plaetze) v.push_back(&p);
    ordnen(std::move(v), kette);
}

std::vector<QWidget*> FormularFenster::fokuskette() const { return kette_um(nullptr); }

std::vector<QWidget*> FormularFenster::kette_um(const QWidget* anker) const {
    std::vector<QWidget*> kette;
    if (!formular_) return kette;
    std::vector<Steuerelement*> oben;
    for (Steuerelement* e : formular_->elemente())
        if (!e->eltern()) oben.push_back(e);
    kette_anhaengen(oben, kette, anker);
    return kette;
}

bool FormularFenster::focusNextPrevChild(bool next) {
    // The control the focus is in, or the one a hide or disable took it from. It keeps its
    // place in the chain while it cannot take the focus itself: Qt asks for the next
    // control when it hides or disables the focused one, and the keys go on from there.
    QWidget* fokus = focusWidget();
    Steuerelement* e = element_von(fokus ? fokus : verdraengt_.data());
    QWidget* anker = e ? widget_von(e) : nullptr;
    const auto kann_fokus = [this](const QWidget* w) { return w->isEnabled() && w->isVisibleTo(this); };
    // Qt moving the focus off a control it hides or disables, not a key.
    const bool verlassen = fokus && anker && !kann_fokus(anker);
    // The form may move the focus itself (rows that scroll on to their next entry).
    if (formular_ && e && formular_->benutzer_fokus_weiter(*e, next)) {
        if (!verlassen) verdraengt_.clear();
        return true;
    }
    const std::vector<QWidget*> kette = kette_um(anker);
    const auto jetzt = std::find(kette.begin(), kette.end(), anker);
    QWidget* ziel = nullptr;
    if (jetzt == kette.end()) {
        if (kette.empty()) return false;
        ziel = next ? kette.front() : kette.back();
    } else {
        const std::size_t n = kette.size(), i = std::size_t(jetzt - kette.begin());
        ziel = kette[(i + (next ? 1 : n - 1)) % n];
    }
    if (ziel == anker && !kann_fokus(anker)) return false;
    if (!verlassen) verdraengt_.clear();
    ziel->setFocus(verlassen ? Qt::OtherFocusReason : next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FormularFenster::fokus_verdraengt(QWidget* weg, QWidget* jetzt) {
    verdraengt_ = weg;
    ersatz_ = jetzt;
}

void FormularFenster::verdraengten_fokus_zurueck() {
    if (!verdraengt_) return;
    // The user (or the program) moved the focus on meanwhile: it stays there.
    if (focusWidget() != ersatz_.data()) {
        verdraengt_.clear();
        return;
    }
    if (!verdraengt_->isEnabled() || !verdraengt_->isVisibleTo(this)) return;
    QWidget* w = verdraengt_;
    verdraengt_.clear();
    w->setFocus(Qt::OtherFocusReason);
}

void FormularFenster::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool ohne = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (formular_ && ohne && (enter || e->key() == Qt::Key_Escape)) {
        const bool genutzt =
            enter ? formular_->benutzer_enter(element_von(focusWidget())) : formular_->benutzer_escape();
        if (genutzt) {
            e->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

void FormularFenster::closeEvent(QCloseEvent* e) {
    if (!formular_ || !formular_->sichtbar()) {
        e->accept();
        return;
    }
    if (formular_->benutzer_schliessen())
        e->accept();
    else
        e->ignore();
}

}  // namespace oberflaeche
