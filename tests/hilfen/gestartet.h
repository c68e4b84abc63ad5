#pragma once
// A main window started as the program starts it, in a program folder of its own
// (no language or settings file unless a test puts one there) and with every
// service faked. Fixtures of tests on a running window derive from it.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace testhilfen {

class GestartetesFenster : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        h.form_load();
    }

    // Declared in this order so the window goes first and the services come back last.
    DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    hauptfenster::Hauptfenster h;
};

}  // namespace testhilfen
