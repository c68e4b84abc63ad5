// The printout on a PDF printer: the pages pdftotext and pdftoppm see, the columns at their
// millimetres, the bold font, umlauts, a note running onto a second page, and Cancel.

#include "hauptfenster/funktionsbelegung.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/drucker.h"
#include "oberflaeche/qt_textmass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Waits up to 60 seconds for the program and gives back its standard output; a timeout or a
// nonzero exit code both give an empty array, so a missing or broken PDF shows up to callers as
// empty text rather than as an error.
QByteArray ausfuehren(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

// Each test gets a fresh Hauptfenster with German texts, a temporary program folder and a
// QtDrucker whose einrichten hook sends the printout to druck.pdf in that folder instead of asking
// the user.
class Druck : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp skips the whole test body, so tests of this fixture only run
        // where all three poppler tools are on the PATH.
        for (const char* p : {"pdftotext", "pdftoppm", "pdffonts"})
            if (QStandardPaths::findExecutable(p).isEmpty()) GTEST_SKIP() << p << " not installed";
        ASSERT_TRUE(ordner.isValid());
        // The language file goes into the temporary folder because programmordner is pointed there
        // on the next lines.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/Deutsch.lang"),
                                ordner.path() + "/Deutsch.lang"));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.textmass = &textmass;
        d.drucker = &drucker;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        h->sprache = "Deutsch";
        h->sprache_anwenden();
        pdf = ordner.filePath("druck.pdf");
        // A PDF without margins: the printable area's millimetres are the page's.
        drucker.einrichten = [this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            // Returning true lets the print go on; AbbrechenDrucktNichts replaces this hook with
            // one returning false to stand for Cancel.
            return true;
        };
    }
    void TearDown() override { h.reset(); }

    // The text of each page.
    QStringList seiten() const {
        // With -layout, pdftotext separates pages by form feeds and ends with one, so the trailing
        // blank pieces are dropped; with no PDF the output is empty and the list ends up empty.
        QStringList s = QString::fromUtf8(ausfuehren("pdftotext", {"-layout", pdf, "-"})).split('\f');
        while (!s.isEmpty() && s.back().trimmed().isEmpty()) s.removeLast();
        return s;
    }
    // The left edge in millimetres of the first word that is exactly wort, on whichever page.
    double links_mm(const QString& wort) const {
        // The -bbox output lists each word as an element with its xMin in PDF points, and the
        // pattern only matches a word whose whole text equals wort.
        const QString html = QString::fromUtf8(ausfuehren("pdftotext", {"-bbox", pdf, "-"}));
        const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(wort) + "</word>");
        const auto m = re.match(html);
        // Points to millimetres: one point is 1/72 inch, so xMin 42.52 gives 42.52 * 25.4 / 72 =
        // 15.0 mm. No match gives -1, which then fails EXPECT_NEAR.
        return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1;
    }

    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtTextmass textmass;
    oberflaeche::QtDrucker drucker;
    QTemporaryDir ordner;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    QString pdf;
};

TEST_F(Druck, SpaltenSchriftUndUmlaute) {
    h->konfig.chk_cv005[4].set_wert(1);  // Nautic 1
    h->konfig.chk_nautic_memory[0].set_wert(1);
    h->txt_projektnotiz.set_text("Gr\u00fc\u00dfe an M\u00fcller\r\nzweite Zeile");
    // The PDF is read straight after the click, so the printout must be written by the time klick
    // returns.
    h->mnu_datei_print_funktionsbelegung.klick();
    const QStringList s = seiten();
    ASSERT_FALSE(s.isEmpty()) << "no PDF written";
    const QString alles = s.join('\n');
    EXPECT_TRUE(alles.contains(h->tonarix_version));
    EXPECT_TRUE(alles.contains("Gr\u00fc\u00dfe an M\u00fcller"));
    EXPECT_TRUE(alles.contains(h->text(95) + "3"));
    EXPECT_FALSE(alles.contains(h->text(95) + "5")) << "Nautic 1 holds channel 5";
    EXPECT_TRUE(alles.contains("#5)"));

    // The columns, at 15, 50 and 80 mm.
    EXPECT_NEAR(links_mm(h->text(444).section(' ', 0, 0)), 15, 0.5);
    // Trimmed because links_mm only finds a word element whose text is exactly the string.
    const QString memory = h->text(346).trimmed();
    EXPECT_NEAR(links_mm(memory), 50, 0.5) << memory.toStdString();
    const QString funktion = h->konfig.uctr_funktion[96].funktion().section(' ', 0, 0);
    EXPECT_NEAR(links_mm(funktion), 80, 0.5) << funktion.toStdString();

    // Headings and header in the bold face, rows in the regular one.
    const QStringList schriften = QString::fromLatin1(ausfuehren("pdffonts", {pdf})).split('\n');
    int fett = 0, normal = 0;
    for (const QString& z : schriften)
        if (z.contains("Arial") || z.contains("Sans")) ++(z.contains("Bold") ? fett : normal);
    EXPECT_GE(fett, 1) << schriften.join('\n').toStdString();
    EXPECT_GE(normal, 1) << schriften.join('\n').toStdString();

    // Every page renders.
    const QString bild = ordner.filePath("seite");
    ausfuehren("pdftoppm", {"-r", "40", "-png", pdf, bild});
    // pdftoppm writes one PNG per page under the prefix seite, so their number must equal the page
    // count pdftotext found.
    EXPECT_EQ(QDir(ordner.path()).entryList({"seite*.png"}).size(), s.size());
    // Setting TONARIX_DRUCKBILDER keeps larger page images in that folder for looking at by eye.
    if (const QByteArray ziel = qgetenv("TONARIX_DRUCKBILDER"); !ziel.isEmpty()) {
        ausfuehren("pdftoppm", {"-r", "60", "-png", pdf, QString::fromLocal8Bit(ziel) + "/druck"});
    }
}

TEST_F(Druck, LangeNotizLaeuftAufDieNaechsteSeite) {
    QStringList notiz;
    // 120 lines joined with CRLF are more than one page holds, so the note has to break onto a
    // second page.
    for (int i = 1; i <= 120; ++i) notiz << "Notizzeile " + QString::number(i);
    h->txt_projektnotiz.set_text(notiz.join("\r\n"));
    h->mnu_datei_print_funktionsbelegung.klick();
    const QStringList s = seiten();
    ASSERT_GE(s.size(), 2);
    const QString ueberschrift = h->text(21);
    EXPECT_EQ(s.join('\n').count(ueberschrift), 1);
    EXPECT_TRUE(s.last().contains("Notizzeile 120"));
    EXPECT_FALSE(s.last().contains(ueberschrift)) << "no heading repeated";
    // Nothing is lost at the break: every line once.
    for (int i : {1, 60, 119}) EXPECT_EQ(s.join('\n').count(QRegularExpression("Notizzeile " + QString::number(i) + "\\b")), 1) << i;
}

TEST_F(Druck, AbbrechenDrucktNichts) {
    // Returning false stands for Cancel in the print dialog, so no PDF file may appear.
    drucker.einrichten = [this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return false;
    };
    h->mnu_datei_print_funktionsbelegung.klick();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The file name the print dialog offers for a PDF keeps the whole version ("V1.00a", not
// "V1"). Only the dialog on X11 offers one, so the test runs itself again there, under Xvfb.
TEST(Druckdialog, PdfNameBehaeltDieGanzeVersion) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty() || QStandardPaths::findExecutable("xauth").isEmpty())
        GTEST_SKIP() << "xvfb-run or xauth not installed";
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(umgebung);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary again under a virtual X server (-a picks a free display) with the
    // xcb platform forced, filtered to the DruckdialogX11 test.
    p.start(xvfb, {"-a", QCoreApplication::applicationFilePath(), "--gtest_filter=DruckdialogX11.*"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString ausgabe = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << ausgabe.toStdString();
    // A skipped test also exits with 0, so the summary line proves the child test really ran and
    // passed.
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
}

TEST(DruckdialogX11, DateinameAusDemDialog) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run by Druckdialog.PdfNameBehaeltDieGanzeVersion";
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    oberflaeche::QtDrucker drucker;
    formular::dienste().programmordner = ordner.path() + "/";
    formular::dienste().drucker = &drucker;
    auto h = std::make_unique<hauptfenster::Hauptfenster>();
    h->form_load();
    // The version must end in a letter suffix, or the check on the whole version in the file name
    // could not tell it from a cut one.
    ASSERT_TRUE(h->tonarix_version.contains(QRegularExpression("V[0-9]+\\.[0-9]+[a-z]$")))
        << h->tonarix_version.toStdString();

    // The dialog's own file field, read while it is open; then Cancel.
    QString vorschlag;
    QTimer suche;
    int runden = 0;
    // Polls every 50 ms for the modal print dialog; after 200 empty rounds (about 10 seconds) it
    // stops. Once found, it reads the dialog's line edit named filename, then rejects the dialog
    // so the print call returns.
    QObject::connect(&suche, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++runden > 200) suche.stop();
            return;
        }
        if (const auto* feld = dialog->findChild<QLineEdit*>("filename")) vorschlag = feld->text();
        suche.stop();
        dialog->reject();
    });
    suche.start(50);
    h->mnu_datei_print_funktionsbelegung.klick();
    // The service pointer is cleared because the local drucker goes out of scope at the end of the
    // test.
    formular::dienste().drucker = nullptr;
    // Only the name part counts, e.g. version V1.00a must give V1.00a.pdf, whatever folder the
    // dialog puts in front.
    EXPECT_EQ(QFileInfo(vorschlag).fileName().toStdString(), (h->tonarix_version + ".pdf").toStdString());
}

}  // namespace
