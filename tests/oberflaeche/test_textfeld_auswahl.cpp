// A selection set by the program reaches the text widget, also a multi-line one;
// a text the user edits keeps the caret where the user put it.

#include "formular/formular.h"
#include "oberflaeche/formular_ansicht.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace formular;
using oberflaeche::FormularFenster;

namespace {

struct Feldformular : Formular {
    Feldformular() : Formular("frm_feld") {
        set_geometrie({0, 0, 6000, 4500});
        zeile = &anlegen<Textfeld>("txt_zeile", -1, nullptr, {150, 150, 3000, 300});
        notiz = &anlegen<Textfeld>("txt_notiz", -1, nullptr, {150, 600, 4500, 3000});
        notiz->set_mehrzeilig(true);
    }
    Textfeld* zeile;
    Textfeld* notiz;
};

TEST(TextfeldAuswahl, MehrzeiligZaehltZeilenendenAlsEinZeichen) {
    Feldformular m;
    FormularFenster f(m);
    auto* w = qobject_cast<QPlainTextEdit*>(f.widget_von(m.notiz));
    ASSERT_NE(w, nullptr);
    m.notiz->set_text("ab\r\ncd\r\nef");
    const struct {
        int start, laenge;
        int anfang, ende;  // in the widget
        const char* gewaehlt;
    } faelle[] = {
        {0, 10, 0, 8, "ab\u2029cd\u2029ef"},
        {4, 2, 3, 5, "cd"},
        {1, 4, 1, 4, "b\u2029c"},
        {8, 0, 6, 6, ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.start);
        m.notiz->set_auswahl(fall.start, fall.laenge);
        const QTextCursor c = w->textCursor();
        EXPECT_EQ(c.selectionStart(), fall.anfang);
        EXPECT_EQ(c.selectionEnd(), fall.ende);
        EXPECT_EQ(c.selectedText(), QString::fromUtf8(fall.gewaehlt));
    }
    EXPECT_EQ(m.notiz->text(), "ab\r\ncd\r\nef") << "selecting changes no text";
}

TEST(TextfeldAuswahl, TippenBehaeltDenCursorTrotzGekuerzterAuswahl) {
    Feldformular m;
    FormularFenster f(m);
    f.show();
    auto* w = qobject_cast<QLineEdit*>(f.widget_von(m.zeile));
    ASSERT_NE(w, nullptr);
    m.zeile->set_text("abcdef");
    m.zeile->set_auswahl(6, 0);  // the caret at the end, as the sound rows put it
    EXPECT_EQ(w->cursorPosition(), 6);
    w->setFocus();
    w->setCursorPosition(3);
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_EQ(m.zeile->text(), "abdef");
    EXPECT_EQ(w->cursorPosition(), 2) << "the shortened text clamps the model's caret, not the user's";
    QTest::keyClick(w, Qt::Key_X);
    EXPECT_EQ(m.zeile->text(), "abxdef");
    // A selection the program sets afterwards still moves the caret.
    m.zeile->set_auswahl(0, 2);
    EXPECT_EQ(w->selectedText(), "ab");
}

// A handler that refuses what the user pasted (the project note over its limit) puts the
// old text back; the widget shows that, not the refused paste.
TEST(TextfeldAuswahl, AbgewiesenesEinfuegenVerschwindetAusDemFeld) {
    Feldformular m;
    FormularFenster f(m);
    f.show();
    auto* w = qobject_cast<QPlainTextEdit*>(f.widget_von(m.notiz));
    ASSERT_NE(w, nullptr);
    m.notiz->set_text("alt\r\nzwei");
    m.notiz->bei_aenderung = [&] {
        if (m.notiz->benutzer_eingabe() && m.notiz->text().size() > 12) m.notiz->set_text("alt\r\nzwei");
    };
    w->setFocus();
    w->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText("viel zu lang");
    w->paste();
    EXPECT_EQ(m.notiz->text(), "alt\r\nzwei");
    EXPECT_EQ(w->toPlainText(), "alt\nzwei");
    // What fits goes in.
    QGuiApplication::clipboard()->setText("!");
    w->paste();
    EXPECT_EQ(m.notiz->text(), "alt\r\nzwei!");
}

}  // namespace
