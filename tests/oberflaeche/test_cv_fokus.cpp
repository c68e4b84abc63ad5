// A refused CV value in the real window: leaving the field for another shows one box,
// then the field has its old text and the focus again.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(CvFokus, AbgelehnterWertBeimKlickInsNaechsteFeld) {
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst qt_dialoge;
    formular::dienste().dialog = &qt_dialoge;
    hauptfenster::Hauptfenster h;
    for (int i : {328, 329, 330, 331}) h.sprachtexte[size_t(i)] = QStringLiteral("<%1>").arg(i);
    auto& cv10 = h.konfig.txt_cv[10];
    auto& cv11 = h.konfig.txt_cv[11];
    cv10.set_text("5");
    cv11.set_text("3");
    for (auto* f : {&cv10, &cv11})
        for (formular::Steuerelement* e = f; e; e = e->eltern()) e->set_visible(true);

    oberflaeche::FormularFenster fenster(h);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* w10 = qobject_cast<QLineEdit*>(fenster.widget_von(&cv10));
    auto* w11 = qobject_cast<QLineEdit*>(fenster.widget_von(&cv11));
    ASSERT_TRUE(w10 && w11);

    // Every box that comes up is counted and closed.
    QStringList boxen;
    QTimer schliesser;
    QObject::connect(&schliesser, &QTimer::timeout, [&] {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxen << b->text();
            b->accept();
        }
    });
    schliesser.start(20);

    QTest::mouseClick(w10, Qt::LeftButton);
    QTest::keyClick(w10, Qt::Key_End);
    QTest::keyClick(w10, Qt::Key_Backspace);
    QTest::keyClicks(w10, "31");
    ASSERT_EQ(cv10.text(), "31");
    QTest::mouseClick(w11, Qt::LeftButton);
    QTest::qWait(200);

    EXPECT_EQ(boxen, QStringList{"<328>1 - 30<330>"});
    EXPECT_EQ(cv10.text(), "5");
    EXPECT_EQ(w10->text(), "5");
    EXPECT_EQ(cv11.text(), "3");
    EXPECT_EQ(fenster.focusWidget(), w10);
    EXPECT_EQ(h.fokus(), &cv10);

    // The window active again: the focus is in CV010, and its accepted old value leaves
    // for CV011 without a box.
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    EXPECT_EQ(QApplication::focusWidget(), w10);
    QTest::mouseClick(w11, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(boxen.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w11);
    EXPECT_EQ(cv10.text(), "5");
}

// Another window taking the focus is no leaving of the field: no check, no box.
TEST(CvFokus, FensterwechselPrueftNicht) {
    testhilfen::DiensteFuerTest dienste;  // a box would be unscripted and fail the test
    hauptfenster::Hauptfenster h;
    auto& cv10 = h.konfig.txt_cv[10];
    cv10.set_text("5");
    for (formular::Steuerelement* e = &cv10; e; e = e->eltern()) e->set_visible(true);
    oberflaeche::FormularFenster fenster(h);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    auto* w10 = fenster.widget_von(&cv10);
    QTest::mouseClick(w10, Qt::LeftButton);
    QTest::keyClicks(w10, "9");
    ASSERT_EQ(cv10.text(), "59");

    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    EXPECT_EQ(cv10.text(), "59");
    EXPECT_EQ(h.fokus(), &cv10);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());

    // Back in the window the field still knows its text from before the typing.
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    EXPECT_EQ(h.cv_text_vorher, "5");
}

}  // namespace
