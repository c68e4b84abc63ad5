#pragma once
// A list, table or multi-line field that has the focus shows it as a focused single-line
// field does: its frame in the highlight colour (the style marks only a list's current entry,
// an empty list has none, and a read-only text shows no caret).

#include <QEvent>
#include <QPainter>
#include <QPalette>

namespace oberflaeche {

template <class Basis>
class Fokusrahmen : public Basis {
public:
    using Basis::Basis;

protected:
    bool event(QEvent* e) override {
        const bool r = Basis::event(e);
        if (e->type() == QEvent::Paint && this->hasFocus()) {
            QPainter p(this);
            p.setPen(this->palette().color(QPalette::Highlight));
            p.drawRect(this->rect().adjusted(0, 0, -1, -1));
        }
        return r;
    }
};

}  // namespace oberflaeche
