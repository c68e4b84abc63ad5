#pragma once
// The cable fixture with the controller's card (commands 0x06 and 0x07) behind the
// emulator, a started window and language texts that name their numbers.

#include "datenkabel/dateiuebertragung.h"
#include "geraet/dateien.h"
#include "hilfen/dateien.h"
#include "kabel_hilfen.h"

#include <QDir>
#include <QFile>

#include <random>

namespace kabeltest {

// Bytes that include the frame start and the flow-control characters.
inline QByteArray zufallsbytes(int n, unsigned saat = 1) {
    std::mt19937 z(saat);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char(z() & 0xFF);
    if (n > 2) b[0] = char(0xAA), b[1] = char(0x11), b[2] = char(0x13);
    return b;
}

using testhilfen::lesen;
using testhilfen::schreiben;

class Karte : public Kabel {
protected:
    void SetUp() override {
        Kabel::SetUp();
        h->form_load();
        for (int n = 0; n <= 750; ++n) h->sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        h->rs232_port = 1;
        h->rs232_geraet = geraet.pfad();
        ASSERT_TRUE(lokal.isValid());
    }
    // A file in a local folder.
    QString datei(const QString& name, const QByteArray& inhalt) {
        const QString pfad = QDir(lokal.path()).filePath(name);
        QDir().mkpath(QFileInfo(pfad).path());
        EXPECT_TRUE(schreiben(pfad, inhalt));
        return pfad;
    }
    // The reports shown so far, each once.
    QStringList berichte() const {
        QStringList b;
        for (const auto& a : dienste.dialog.aufrufe) b << a.text;
        return b;
    }

    geraet::Karte karte{geraet};
    QTemporaryDir lokal;
};

}  // namespace kabeltest
