#pragma once
// Every text a form shows, by where it stands: the window caption, each control's caption
// and tooltip, list entries, tab captions, grid cells and the texts drawn into pictures.
// Two windows that show the same read the same; a German word is easy to find in it.

#include "formular/formular.h"
#include "formular/gitter.h"
#include "hauptfenster/sprache.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <set>

namespace testhilfen {

inline QString beschriftung_von(const formular::Steuerelement& e) {
    using formular::Art;
    switch (e.art()) {
        case Art::Kontrollkasten: return static_cast<const formular::Kontrollkasten&>(e).caption();
        case Art::Optionsfeld: return static_cast<const formular::Optionsfeld&>(e).caption();
        case Art::Bezeichnung: return static_cast<const formular::Bezeichnung&>(e).caption();
        case Art::Rahmen: return static_cast<const formular::Rahmen&>(e).caption();
        case Art::Menueeintrag: return static_cast<const formular::Menueeintrag&>(e).caption();
        case Art::Schaltflaeche: return static_cast<const formular::Schaltflaeche&>(e).caption();
        case Art::Funktionswahl: return static_cast<const formular::Funktionswahl&>(e).caption();
        default: return {};
    }
}

// "form.name(index).what" -> text, empty texts left out; with nehmen, only the controls
// it accepts.
inline std::map<QString, QString> beschriftungen(
    const formular::Formular& f, const std::function<bool(const formular::Steuerelement&)>& nehmen = {}) {
    using formular::Art;
    std::map<QString, QString> alle;
    auto merken = [&](const QString& wo, const QString& text) {
        if (!text.isEmpty()) alle[f.name() + QLatin1Char('.') + wo] = text;
    };
    merken(QStringLiteral("caption"), f.caption());
    for (const formular::Steuerelement* e : f.elemente()) {
        if (nehmen && !nehmen(*e)) continue;
        const QString n = e->voller_name();
        merken(n, beschriftung_von(*e));
        merken(n + QStringLiteral(".tooltip"), e->tooltip());
        if (e->art() == Art::Liste) {
            const auto& l = static_cast<const formular::Liste&>(*e);
            for (int i = 0; i < l.anzahl(); ++i) merken(n + QStringLiteral(".item%1").arg(i), l.eintrag(i));
        } else if (e->art() == Art::Registerleiste) {
            const auto& r = static_cast<const formular::Registerleiste&>(*e);
            for (int i = 0; i < r.anzahl(); ++i) merken(n + QStringLiteral(".tab%1").arg(i), r.tab_caption(i));
        } else if (e->art() == Art::Gitter) {
            const auto& g = static_cast<const formular::Gitter&>(*e);
            for (int r = 0; r < g.zeilen(); ++r)
                for (int c = 0; c < g.spalten(); ++c)
                    merken(n + QStringLiteral(".cell%1_%2").arg(r).arg(c), g.text_matrix(r, c));
        } else if (e->art() == Art::Bild) {
            int k = 0;
            for (const auto& b : static_cast<const formular::Bild&>(*e).befehle())
                if (b.typ == formular::Zeichenbefehl::Typ::Text) merken(n + QStringLiteral(".text%1").arg(k++), b.text);
        }
    }
    return alle;
}

// The words of the shipped German texts that the shipped English texts never use:
// a caption in English that holds one of them still shows the layout's German.
inline std::set<QString> nur_deutsche_woerter() {
    auto woerter = [](const char* name) {
        std::set<QString> w;
        QFile f(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name);
        if (!f.open(QIODevice::ReadOnly)) return w;
        for (const auto& [nr, text] : hauptfenster::sprachdatei_lesen(f.readAll()))
            for (auto m = QRegularExpression(QStringLiteral("\\p{L}{2,}")).globalMatch(text); m.hasNext();)
                w.insert(m.next().captured().toLower());
        return w;
    };
    std::set<QString> deutsch = woerter("Deutsch.lang");
    for (const QString& e : woerter("English.lang")) deutsch.erase(e);
    return deutsch;
}

// The German words (and letters) in a text, empty when it reads as English.
inline QStringList deutsch_in(const QString& text, const std::set<QString>& nur_deutsch) {
    QStringList funde;
    for (auto m = QRegularExpression(QStringLiteral("\\p{L}+")).globalMatch(text); m.hasNext();) {
        const QString w = m.next().captured();
        if (nur_deutsch.count(w.toLower()) || w.contains(QRegularExpression(QStringLiteral("[äöüÄÖÜß]"))))
            funde << w;
    }
    return funde;
}

}  // namespace testhilfen
