// Tonarix: wires the Qt implementations of the services into the forms and starts
// the main window.

#include "formular/warten_qt.h"
#include "formular/zeitgeber_qt.h"
#include "hauptfenster/hauptfenster.h"
#include "oberflaeche/drucker.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"
#include "plattform/dateien.h"
#include "plattform/http.h"
#include "plattform/klang.h"
#include "plattform/simulationsausgabe.h"
#include "plattform/laufwerke.h"
#include "plattform/oeffner.h"
#include "plattform/seriell.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tonarix"));
    app.setQuitOnLastWindowClosed(false);
    oberflaeche::programmschrift_setzen(app);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        oberflaeche::bildschirm_dpi() = s->logicalDotsPerInchX();
        formular::dienste().bildschirm_dpi_senkrecht = int(std::lround(s->logicalDotsPerInchY()));
    }

    formular::SystemUhr uhr;
    formular::QtWarter warter(uhr);
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    plattform::SystemLaufwerke laufwerke;
    plattform::SystemDateien dateien;
    plattform::SystemKlang klang;
    plattform::Simulationsausgabe simulation;
    plattform::SystemSchnittstellen schnittstellen;
    plattform::SystemOeffner oeffner;
    plattform::SystemHttp http;
    oberflaeche::QtDrucker drucker;

    auto& d = formular::dienste();
    d.uhr = &uhr;
    d.warter = &warter;
    d.dialog = &dialog;
    d.textmass = &textmass;
    d.laufwerke = &laufwerke;
#ifdef Q_OS_UNIX
    d.dateien = &dateien;  // elsewhere the writers use Qt's file classes
#endif
    d.klang = &klang;
    d.simulation = &simulation;
    d.schnittstellen = &schnittstellen;
    d.oeffner = &oeffner;
    d.http = &http;
    d.drucker = &drucker;
    d.programmordner = QCoreApplication::applicationDirPath() + "/";
#ifdef Q_OS_WIN
    d.programme_ordner = qEnvironmentVariable("ProgramFiles");
#endif
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        d.bildschirm_breite = int(oberflaeche::px_zu_twips(s->geometry().width()));
        d.bildschirm_hoehe = int(oberflaeche::px_zu_twips(s->geometry().height()));
    }
    d.fensterrahmen_hoehe = int(oberflaeche::px_zu_twips(oberflaeche::fensterrahmen_hoehe_px()));

    // Timers of every form tick from the moment the form exists.
    formular::ZeitgeberTreiber zeitgeber;
    hauptfenster::Hauptfenster haupt;
    // The window service owns every form's window, the main window's too.
    dialog.fenster(haupt);
    dialog.besitzer = [&dialog, &haupt]() -> QWidget* { return dialog.vorhandenes_fenster(haupt); };
    drucker.besitzer = dialog.besitzer;

    // Closing the main window (close box or File > Exit) ends the program once the
    // form agreed to close.
    struct Ende : formular::FormularBeobachter {
        void formular_geaendert(formular::Formular& f) override {
            if (!f.sichtbar() && gestartet) QCoreApplication::quit();
        }
        bool gestartet = false;
    } ende;
    haupt.anmelden(&ende);

    haupt.form_load();
    ende.gestartet = true;
    int rc = app.exec();
    haupt.abmelden(&ende);
    return rc;
}
