#pragma once
// The started main window on screen and active, for tests of what a user does in the real
// window (keys, clicks, what is drawn where).

#include "hilfen/gestartet.h"
#include "oberflaeche/formular_ansicht.h"

#include <QTest>

#include <memory>

namespace testhilfen {

class GezeigtesFenster : public GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        zeigen();
    }
    void TearDown() override { fenster.reset(); }

    // Shows the window; a fixture that sets up more before it calls this from its SetUp.
    void zeigen() {
        fenster = std::make_unique<oberflaeche::FormularFenster>(h);
        fenster->show();
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    }

    std::unique_ptr<oberflaeche::FormularFenster> fenster;
};

}  // namespace testhilfen
