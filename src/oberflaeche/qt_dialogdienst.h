#pragma once
// The window service on Qt widgets: message boxes, questions, file dialogs, the mouse
// pointer, and one window per form that is shown, modally or not.

#include "formular/dienste.h"
#include "formular/formular.h"

#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace oberflaeche {

class FormularFenster;

class QtDialogdienst : public formular::Dialogdienst, private formular::FormularBeobachter {
public:
    QtDialogdienst();
    ~QtDialogdienst() override;
    QtDialogdienst(const QtDialogdienst&) = delete;
    QtDialogdienst& operator=(const QtDialogdienst&) = delete;

    // The window that owns the dialogs (the main window once it exists).
    std::function<QWidget*()> besitzer = [] { return nullptr; };

    formular::Antwort meldung(const QString& text, const QString& titel, formular::Symbol symbol,
                              formular::Knoepfe knoepfe) override;
    QString datei_oeffnen(const formular::Dateiauswahl& a) override;
    QString datei_speichern(const formular::Dateiauswahl& a) override;
    std::optional<QString> eingabe(const QString& text, const QString& titel,
                                   const QString& vorgabe) override;
    void modal_zeigen(formular::Formular& f) override;
    long long fensterkennung(const formular::Formular& f) const override;
    void zeigen(formular::Formular& f) override;
    void mauszeiger(formular::Mauszeiger z) override;
    void menue_zeigen(formular::Menueeintrag& menue) override;
    // Loads Qt's own translation (qtbase) of the language from Qt's translations folder;
    // a language Qt does not know, or has no translation of, keeps Qt's English.
    void sprache_gewaehlt(const QString& sprache) override;

    // The window of a form, made on first use. It lives until the form ends, until
    // fenster_verwerfen, or until this service goes, whichever comes first.
    FormularFenster& fenster(formular::Formular& f);
    // The window if the form has one now, else nullptr.
    FormularFenster* vorhandenes_fenster(const formular::Formular& f) const;
    void fenster_verwerfen(formular::Formular& f);

private:
    void formular_endet(formular::Formular& f) override;

    std::map<const formular::Formular*, std::unique_ptr<FormularFenster>> fenster_;
    bool sanduhr_ = false;
    QTranslator qt_uebersetzung_;
    bool uebersetzung_geladen_ = false;
};

// The language a language file's name stands for: its name in that language or in
// English, letter case and accents aside ("Deutsch", "Francais", "Espanol", "Danish");
// std::nullopt for a name no language has.
std::optional<QLocale> sprache_als_locale(const QString& sprache);

// "Name (*.x)|*.x|All|*.*" as the program stores filters -> Qt's ";;" form.
QString qt_filter(const QString& filter);

}  // namespace oberflaeche
