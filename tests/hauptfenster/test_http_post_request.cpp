// The project upload: the request body byte for byte, the question before anything is
// sent, what is sent, and which replies count as accepted.

#include "hauptfenster/hilfe.h"
#include "hauptfenster/http_post_request.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"

#include <QDir>
#include <QFile>

using formular::Antwort;
using formular::Knoepfe;
using formular::Symbol;
namespace upload = hauptfenster::upload;

namespace {

// The body must carry a NUL and a high byte unchanged; the length 9 is passed explicitly so the
// NUL does not end the data.
TEST(UploadRumpf, ByteFuerByte) {
    const QByteArray daten("[A]\r\nx=\0\xff", 9);
    const QByteArray golden =
        QByteArray("--AaB03x\r\n"
                   // Quotes in the name could end the header line: they become '_'.
                   "Content-Disposition: form-data; name=\"datei\"; filename=\"M\xfcller _Lkw_.plk\"\r\n"
                   "Content-Transfer-Encoding: binary\r\n"
                   "Content-Type: application/octet-stream\r\n"
                   "\r\n") +
        daten +
        QByteArray("\r\n"
                   "--AaB03x\r\n"
                   "Content-Disposition: form-data; name=\"variable1\"\r\n"
                   "\r\n"
                   "eins\r\n"
                   "--AaB03x\r\n"
                   "Content-Disposition: form-data; name=\"variable2\"\r\n"
                   "\r\n"
                   "\r\n"
                   "--AaB03x--");
    // The third and fourth arguments become the parts variable1 and variable2; an empty value
    // still gets its part with an empty line. Only the last boundary ends with "--".
    EXPECT_EQ(upload::rumpf("M\u00fcller \"Lkw\".plk", daten, "eins", ""), golden);
}

class Upload : public testhilfen::GestartetesFenster {
protected:
    // Every upload test starts with a saved project file that exists on disk and is the window's
    // current project.
    void SetUp() override {
        GestartetesFenster::SetUp();
        // Text 749 gets a template so the question's exact wording can be compared, with %1 as the
        // file and %2 as the host.
        h.sprachtexte[749] = "Send %1 to %2?";
        datei = programmordner.filePath("Projekte/Mein Lkw.plk");
        ASSERT_TRUE(QDir().mkpath(programmordner.filePath("Projekte")));
        ASSERT_TRUE(testhilfen::schreiben(datei, "[Gespeichert]\r\n"));
        h.zustand.projektdatei = datei;
    }
    QString host() const { return QString::fromLatin1(hauptfenster::hilfe::host); }
    // F10 is formed as f1 + 9. taste_runter takes the code by reference, and a zero afterwards
    // shows the window handled the key.
    void f10() {
        int code = formular::taste::f1 + 9;
        h.taste_runter(code, 0);
        EXPECT_EQ(code, 0);
    }
    QString datei;
};

TEST_F(Upload, FragtZuerstUndSendetDieGespeicherteDatei) {
    // Unsaved changes do not reach the server: the file as last saved goes.
    h.txt_projektnotiz.set_text("nicht gespeichert");
    // The marker sits between 5000 bytes on either side, so it counts wherever it appears in the
    // reply.
    dienste.http.antwort = {true, QByteArray(5000, 'x') + "***OK***" + QByteArray(5000, 'y')};
    bool gesperrt = false;
    // This runs at the moment of the request and records whether the file menu was disabled then.
    dienste.http.bei_anfrage = [&] { gesperrt = !h.mnu_datei.enabled(); };
    // Dialog answers are used in order: Ja answers the question, Ok closes the result box.
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    f10();

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    const auto& frage = dienste.dialog.aufrufe[0];
    // The question shows the path with native separators and the host from hilfe::host.
    EXPECT_EQ(frage.text, "Send " + QDir::toNativeSeparators(datei) + " to " + host() + "?");
    EXPECT_EQ(frage.knoepfe, Knoepfe::JaNeinVorgabeNein);
    EXPECT_EQ(frage.symbol, Symbol::Frage);
    EXPECT_EQ(dienste.dialog.aufrufe[1].text, "Upload OK");
    EXPECT_EQ(dienste.dialog.aufrufe[1].titel, "");
    EXPECT_EQ(dienste.dialog.aufrufe[1].symbol, Symbol::Keins);

    ASSERT_EQ(dienste.http.anfragen.size(), 1u);
    const auto& a = dienste.http.anfragen[0];
    EXPECT_EQ(a.adresse, "https://" + host() + "/modellbau/service/projekt_upload/projekt_upload.php");
    ASSERT_EQ(a.kopf.size(), 1u);
    EXPECT_EQ(a.kopf[0].first, "Content-Type");
    EXPECT_EQ(a.kopf[0].second, "multipart/form-data, boundary=AaB03x");
    // Only the file's saved content is in the body; the unsaved note text does not appear.
    EXPECT_EQ(a.rumpf, upload::rumpf("Mein Lkw.plk", "[Gespeichert]\r\n", "", ""));
    EXPECT_EQ(a.zeitlimit_ms, 30000);
    // A reply is a short page, and the whole exchange has its time.
    EXPECT_EQ(a.grenzen.hoechstens, 256 * 1024);
    // The overall limit grows with the body: 60000 ms plus 1 ms per 16 bytes, so a 16000-byte body
    // gives 61000 ms.
    EXPECT_EQ(a.grenzen.gesamt_ms, 60000 + int(a.rumpf.size() / 16));
    // Locked while the server answers, free again afterwards.
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(h.mnu_datei.enabled());
}

TEST_F(Upload, AntwortEntscheidet) {
    struct Fall {
        const char* was;
        formular::Httpdienst::Antwort antwort;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"marker", {true, "***OK***"}, "Upload OK"},
        {"marker in other case", {true, "***ok***"}, "Upload Error!"},
        {"no marker", {true, "<html>Fehler</html>"}, "Upload Error!"},
        {"marker but the reply broke off", {false, "***OK***"}, "Upload Error!"},
        {"nothing came", {false, ""}, "Upload Error!"},
        // Given up by its limits: the box says why.
        {"reply too long", {false, "***OK***", formular::Httpdienst::Abbruch::ZuGross},
         "Upload Error!\r\n\r\nOver 256 KB or too slow"},
        {"reply too slow", {false, "", formular::Httpdienst::Abbruch::ZuLangsam},
         "Upload Error!\r\n\r\nOver 256 KB or too slow"},
    };
    // %1 is filled with 256, the reply limit of 256 * 1024 bytes expressed in KB.
    h.sprachtexte[639] = "Over %1 KB or too slow";
    for (const Fall& f : faelle) {
        // Calls are cleared each round, so index 1 is always this round's result box.
        dienste.dialog.aufrufe.clear();
        dienste.http.antwort = f.antwort;
        dienste.dialog.antworte_meldung(Antwort::Ja);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        f10();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u) << f.was;
        EXPECT_EQ(dienste.dialog.aufrufe[1].text, f.meldung) << f.was;
    }
}

TEST_F(Upload, OhneJaOderOhneDateiGehtNichtsHinaus) {
    // No: nothing sent, nothing more said.
    dienste.dialog.antworte_meldung(Antwort::Nein);
    f10();
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.http.anfragen.empty());

    // Never saved, or the file is gone: the error at once, no question, no request.
    for (const QString& pfad : {QString(), programmordner.filePath("weg.plk")}) {
        dienste.dialog.aufrufe.clear();
        h.zustand.projektdatei = pfad;
        dienste.dialog.antworte_meldung(Antwort::Ok);
        f10();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u) << pfad.toStdString();
        EXPECT_EQ(dienste.dialog.aufrufe[0].text, "Upload Error!");
    }
    EXPECT_TRUE(dienste.http.anfragen.empty());

    // A locked window takes no F10.
    h.zustand.projektdatei = datei;
    // No answer is queued here, and no request may follow.
    h.bedienung_sperren();
    f10();
    EXPECT_TRUE(dienste.http.anfragen.empty());
}

}  // namespace
