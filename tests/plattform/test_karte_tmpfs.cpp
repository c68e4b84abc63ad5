// The whole write command onto a real volume: a tmpfs mounted under /media, found by the
// system's drive layer as a card. Needs root for the mount; skipped otherwise.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "plattform/dateien.h"
#include "plattform/laufwerke.h"
#include "projekt/regional.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/sounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

class TmpfsKarte : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
        wurzel = QStringLiteral("/media/tonarix-test-%1/").arg(getpid());
        ASSERT_TRUE(QDir().mkpath(wurzel));
        if (mount("tonarix", QFile::encodeName(wurzel).constData(), "tmpfs", 0, "size=64m") != 0) {
            QDir().rmdir(wurzel);
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        }
        eingehaengt = true;
        ASSERT_TRUE(programmordner.isValid() && quellen.isValid());
        auto& d = formular::dienste();
        d.programmordner = programmordner.path() + "/";
        d.laufwerke = &laufwerke;
        QByteArray fw(499744, 'f');
        fw.replace(4, 5, "V9.99");
        QFile f(d.programmordner + "firmware.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(fw) == fw.size());
        f.close();
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        for (int s : {1, 21}) {
            const QString pfad = quellen.filePath(QString::number(s) + ".wav");
            ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(4000, char(s)))));
            h.soundtabelle[s].filename = pfad;
        }
        h.sd_laufwerk = wurzel;
    }
    void TearDown() override {
        projekt::regional_setzen(std::nullopt);
        if (eingehaengt) umount2(QFile::encodeName(wurzel).constData(), MNT_DETACH);
        if (!wurzel.isEmpty()) QDir().rmdir(wurzel);
    }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemLaufwerke laufwerke;
    QTemporaryDir programmordner;
    QTemporaryDir quellen;
    QString wurzel;
    bool eingehaengt = false;
    hauptfenster::Hauptfenster h;
};

TEST_F(TmpfsKarte, ProjektAufDieKarteSchreiben) {
    h.Timer1.bei_tick();
    ASSERT_TRUE(h.sd_karte_vorhanden);
    EXPECT_EQ(h.sd_groesse, 64.0 * 1024 * 1024);
    EXPECT_EQ(h.fra_sdcard.caption(), "<333> (0,0 GB)");

    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(h.lab_status.caption(), "<347>");
    QStringList liste;
    for (const QFileInfo& fi : QDir(wurzel).entryInfoList(QDir::Files, QDir::Name))
        liste << fi.fileName() + " " + QString::number(fi.size());
    RecordProperty("dateien", liste.join(", ").toStdString());
    EXPECT_EQ(liste, (QStringList{"001.raw 8000", "021.raw 8000", "a_seq.cfg 5056", "config.cfg 2705",
                                  "defrag.cfg 3", "f_seq.cfg 896", "firmware.bin 499744", "plk.cfg 6",
                                  "projekt.bak " + QString::number(QFileInfo(wurzel + "projekt.bak").size()),
                                  "sounds.cfg " + QString::number(QFileInfo(wurzel + "sounds.cfg").size())}));

    EXPECT_EQ(QDir(wurzel + "backup").entryList(QDir::Files, QDir::Name),
              (QStringList{"1.wav", "21.wav", "sounds.cfg"}));

    // A RAM disk below /media is no card to format.
    const auto ziel = laufwerke.formatziel(wurzel);
    EXPECT_TRUE(ziel.geraet.isEmpty());
    EXPECT_FALSE(ziel.fehler.isEmpty());

    // A write-protected card: one box, with the write-protection hint, and nothing reported done.
    ASSERT_EQ(mount("tonarix", QFile::encodeName(wurzel).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    h.lab_status.set_caption(QString());
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.contains("Error: 70")) << dienste.dialog.aufrufe[0].text.toStdString();
    EXPECT_EQ(h.lab_status.caption(), "");
    EXPECT_TRUE(h.mnu_sdcard.enabled());

    // The backup on it: nothing to copy, and its box names the signature step.
    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(sound::sd_backup_schreiben(h));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("State: 303\r\nError: 70\r\n"))
        << dienste.dialog.aufrufe[0].text.toStdString();
    EXPECT_EQ(h.lab_status.caption(), "");
}

// Yes to formatting a volume that is no card to format (a RAM disk below /media): the box
// says why, and the write the user wanted after a format does not go on without one.
TEST_F(TmpfsKarte, JaZumFormatierenOhneFormatierbareKarte) {
    h.Timer1.bei_tick();
    ASSERT_TRUE(h.sd_karte_vorhanden);
    ASSERT_TRUE(testhilfen::schreiben(wurzel + "defrag.cfg", "100\r\n"));
    dienste.dialog.antworte_meldung(formular::Antwort::Ja);
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    const QString box = dienste.dialog.aufrufe[1].text;
    EXPECT_TRUE(box.startsWith("<341>\r\n\r\n") && box.contains("not a removable card")) << box.toStdString();
    EXPECT_EQ(testhilfen::lesen(wurzel + "defrag.cfg"), "100\r\n") << "the count as it was";
    EXPECT_EQ(QDir(wurzel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(" ").toStdString(), "defrag.cfg");
    EXPECT_NE(h.lab_status.caption().toStdString(), "<347>");
}

// ------------------------------------------------------------ a card that fills or goes

// The system's file layer with a hook before each new file, and the highest use of the
// volume seen after each write into one.
class Beobachtete : public formular::Dateidienst {
public:
    plattform::SystemDateien echt;
    std::function<void()> vor_anlegen;  // runs before the new file is made
    std::function<void()> nach_schreiben;
    QStringList eingesetzt;  // each file as it took its place

    std::unique_ptr<formular::NeueDatei> anlegen(const QString& ordner, const QString& wie,
                                                 formular::Dateiergebnis& e) override {
        if (vor_anlegen) vor_anlegen();
        auto neu = echt.anlegen(ordner, wie, e);
        if (!neu) return neu;
        return std::make_unique<Neu>(*this, std::move(neu));
    }
    std::optional<std::uint64_t> volume(const QString& pfad) const override { return echt.volume(pfad); }
    formular::Dateiergebnis loeschen(const QString& pfad) override { return echt.loeschen(pfad); }
    formular::Dateiergebnis ordner_anlegen(const QString& pfad) override { return echt.ordner_anlegen(pfad); }
    void reste_entfernen(const QString& ordner) override { echt.reste_entfernen(ordner); }

private:
    struct Neu : formular::NeueDatei {
        Neu(Beobachtete& d, std::unique_ptr<formular::NeueDatei> e) : dienst(d), echt(std::move(e)) {}
        formular::Dateiergebnis schreiben(const char* daten, qint64 laenge) override {
            const auto e = echt->schreiben(daten, laenge);
            if (dienst.nach_schreiben) dienst.nach_schreiben();
            return e;
        }
        formular::Dateiergebnis einsetzen(const QString& ziel) override {
            const auto e = echt->einsetzen(ziel);
            if (e.gut()) dienst.eingesetzt << ziel;
            return e;
        }
        Beobachtete& dienst;
        std::unique_ptr<formular::NeueDatei> echt;
    };
};

std::int64_t belegt(const QString& ordner) {
    struct statvfs st {};
    if (statvfs(QFile::encodeName(ordner).constData(), &st) != 0) return -1;
    return std::int64_t(st.f_blocks - st.f_bfree) * std::int64_t(st.f_frsize);
}
std::int64_t frei(const QString& ordner) {
    struct statvfs st {};
    if (statvfs(QFile::encodeName(ordner).constData(), &st) != 0) return -1;
    return std::int64_t(st.f_bavail) * std::int64_t(st.f_frsize);
}

// The card is a tmpfs of its own, bind-mounted under /media where the program finds it:
// unmounting the card leaves what it held to be looked at.
class Kartenschreiben : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
        ASSERT_TRUE(basis.isValid() && quellen.isValid() && programmordner.isValid());
        speicher = basis.path() + "/speicher/";
        ASSERT_TRUE(QDir().mkpath(speicher));
        if (mount("tonarix", QFile::encodeName(speicher).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        speicher_haengt = true;
        wurzel = QStringLiteral("/media/tonarix-voll-%1/").arg(getpid());
        ASSERT_TRUE(QDir().mkpath(wurzel));
        ASSERT_TRUE(einstecken());

        auto& d = formular::dienste();
        d.programmordner = programmordner.path() + "/";
        d.laufwerke = &laufwerke;
        d.dateien = &dateien;
        QByteArray fw(499744, 'f');
        fw.replace(4, 5, "V9.99");
        ASSERT_TRUE(testhilfen::schreiben(d.programmordner + "firmware.bin", fw));
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        h.zustand.projektdatei = quellen.filePath("p.qtx-4-m");
        h.sd_laufwerk = wurzel;
        dienste.dialog.unbenutzte_pruefen = false;
    }
    void TearDown() override {
        projekt::regional_setzen(std::nullopt);
        formular::dienste().dateien = nullptr;
        if (karte_haengt) umount2(QFile::encodeName(wurzel).constData(), MNT_DETACH);
        if (!wurzel.isEmpty()) QDir().rmdir(wurzel);
        if (speicher_haengt) umount2(QFile::encodeName(speicher).constData(), MNT_DETACH);
    }

    bool einstecken() {
        karte_haengt = mount(QFile::encodeName(speicher).constData(), QFile::encodeName(wurzel).constData(), nullptr,
                             MS_BIND, nullptr) == 0;
        return karte_haengt;
    }
    void ziehen() {
        umount2(QFile::encodeName(wurzel).constData(), MNT_DETACH);
        karte_haengt = false;
    }

    void sound(int slot, const QString& name, int bytes) {
        const QString pfad = quellen.filePath(name);
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(bytes, char(0x40 + slot)))));
        h.soundtabelle[slot].filename = pfad;
    }
    // The first project, written onto an empty card with room to spare; then the second
    // one, whose write is the one looked at: slot 1 grows, slot 3 shrinks, slot 5 is new,
    // slot 7 is emptied, slot 21 (the first gear's sound) stays.
    void karte_vorbereiten() {
        QDir(speicher).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(speicher));
        sound(1, "a.wav", 20000);
        sound(3, "c.wav", 30000);
        sound(7, "g.wav", 10000);
        sound(21, "b.wav", 5000);
        h.soundtabelle[5].filename.clear();
        ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
        sound(1, "a2.wav", 50001);
        sound(3, "c2.wav", 8001);
        sound(5, "e.wav", 12001);
        h.soundtabelle[7].filename.clear();
    }
    // The write command with this many Ok answers at hand; true when it reported the
    // card written.
    bool schreiben_lassen(int antworten) {
        dienste.dialog.aufrufe.clear();
        for (int i = 0; i < antworten; ++i) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        h.Timer1.bei_tick();
        h.cmd_daten_uebertragen[0].benutzer_klick();
        fehlerboxen = 0;
        for (const auto& a : dienste.dialog.aufrufe) fehlerboxen += a.symbol == formular::Symbol::Fehler;
        while (dienste.dialog.offen() > 0) dienste.dialog.meldung("", "", formular::Symbol::Keins, formular::Knoepfe::Ok);
        return h.uebertragung_fehler == 0 && h.lab_status.caption() == "<347>";
    }
    QString boxen() const {
        QStringList t;
        for (const auto& a : dienste.dialog.aufrufe)
            if (!a.text.isEmpty()) t << a.text;
        return t.join("\n---\n");
    }
    // Every sound the card's config.cfg names is on it, and every sound its sounds.cfg
    // vouches for is there whole.
    void karte_stimmig() {
        const QByteArray c = testhilfen::lesen(speicher + "config.cfg");
        ASSERT_EQ(c.size(), 2705);
        for (int s = 1; s <= 163; ++s) {
            if (std::uint8_t(c[2377 + 2 * s]) & 0x80) {
                EXPECT_TRUE(QFileInfo(speicher + sound::rohname(s)).isFile()) << "config.cfg names slot " << s;
            }
        }
        const QList<QByteArray> zeilen = testhilfen::lesen(speicher + "sounds.cfg").split('\n');
        for (int s = 1; s <= std::min<int>(163, int(zeilen.size())); ++s) {
            const QList<QByteArray> felder = zeilen[s - 1].trimmed().split(' ');
            if (zeilen[s - 1].startsWith(' ') || felder.size() < 3) continue;
            // At 44100 Hz a lone value at the end becomes one sample more than the count.
            const qint64 samples = felder[felder.size() - 2].toLongLong();
            const qint64 roh = QFileInfo(speicher + sound::rohname(s)).size();
            if (h.soundtabelle[s].abtastrate == 44100 && roh == 2 * samples + 2) continue;
            EXPECT_EQ(roh, 2 * samples) << "sounds.cfg line " << s;
        }
    }
    // Leaves exactly `bytes` free on the card.
    void frei_lassen(std::int64_t bytes) {
        const std::int64_t mehr = frei(speicher) - bytes;
        ASSERT_GE(mehr, 0);
        QFile f(speicher + "fueller");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(f.write(QByteArray(qsizetype(mehr), 'f')), mehr);
        f.close();
        ASSERT_EQ(frei(speicher), bytes);
    }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemLaufwerke laufwerke;
    Beobachtete dateien;
    QTemporaryDir basis, quellen, programmordner;
    QString speicher, wurzel;
    bool speicher_haengt = false, karte_haengt = false;
    int fehlerboxen = 0;
    hauptfenster::Hauptfenster h;
};

// The card fills, or is pulled, before each file the write makes; and the write meets a
// card with exactly the room it needs, and one block less. Afterwards the card names only
// sounds it holds, the message says why, and a write that fits is never refused.
TEST_F(Kartenschreiben, VollOderGezogenAnJederStelle) {
    // A write with room to spare: the files it makes, in order, and the most room it took.
    karte_vorbereiten();
    const std::int64_t vorher = belegt(speicher);
    std::int64_t hoechst = vorher;
    dateien.eingesetzt.clear();
    dateien.nach_schreiben = [&] { hoechst = std::max(hoechst, belegt(speicher)); };
    ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
    dateien.nach_schreiben = nullptr;
    const QByteArray neue_kopie = testhilfen::lesen(speicher + "projekt.bak");
    QStringList folge;
    for (const QString& pfad : dateien.eingesetzt) folge << QDir(wurzel).relativeFilePath(pfad);
    const std::int64_t braucht = hoechst - vorher;
    RecordProperty("dateien", folge.join(", ").toStdString());
    RecordProperty("braucht", std::to_string(braucht));
    ASSERT_GT(folge.size(), 10);
    // The sounds come before what names them.
    const auto stelle = [&](const char* name) { return folge.indexOf(name); };
    EXPECT_LT(std::max({stelle("001.raw"), stelle("003.raw"), stelle("005.raw")}), folge.lastIndexOf("sounds.cfg"));
    EXPECT_LT(folge.lastIndexOf("sounds.cfg"), stelle("config.cfg"));
    EXPECT_LT(stelle("config.cfg"), stelle("projekt.bak"));
    EXPECT_EQ(folge.back(), "defrag.cfg");
    const std::int64_t block = 4096;

    enum class Art { Frei, Voll, Gezogen };
    struct Fall {
        QString name;
        Art art;
        int bei;  // Frei: bytes left; Voll, Gezogen: before the bei-th new file (0: before the command)
    };
    std::vector<Fall> faelle{{"exactly the room it needs", Art::Frei, int(braucht)},
                             {"one block short", Art::Frei, int(braucht - block)},
                             {"full before it", Art::Voll, 0}};
    for (int k = 1; k <= folge.size(); ++k) {
        faelle.push_back({"full at " + folge[k - 1], Art::Voll, k});
        faelle.push_back({"pulled at " + folge[k - 1], Art::Gezogen, k});
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        if (!karte_haengt) {
            ASSERT_TRUE(einstecken());
        }
        karte_vorbereiten();
        const QString zaehler = testhilfen::lesen(speicher + "defrag.cfg");
        if (f.art == Art::Frei) frei_lassen(f.bei);
        if (f.art == Art::Voll && f.bei == 0) frei_lassen(0);
        const auto alt = testhilfen::baum(speicher);
        int angelegt = 0;
        dateien.vor_anlegen = [&] {
            if (++angelegt != f.bei) return;
            if (f.art == Art::Voll) frei_lassen(0);
            if (f.art == Art::Gezogen) ziehen();
        };
        const bool geschrieben = schreiben_lassen(3);
        dateien.vor_anlegen = nullptr;
        const QString text = boxen();

        karte_stimmig();
        // The card's project copy is this write's, or the last one's on a card this write
        // left as it was, or there is none.
        if (QFileInfo::exists(speicher + "projekt.bak")) {
            EXPECT_TRUE(testhilfen::lesen(speicher + "projekt.bak") == neue_kopie || testhilfen::baum(speicher) == alt)
                << "a project copy beside the sounds of another write";
        }
        EXPECT_FALSE(text.contains("Unknown error")) << text.toStdString();
        if (f.art == Art::Gezogen) {
            EXPECT_TRUE(QDir(wurzel).isEmpty()) << "nothing of the card on the PC's disk";
        }
        if (f.name == "exactly the room it needs" || f.name == "full at defrag.cfg") {
            // A count the card cannot take is left as it was, silently.
            EXPECT_TRUE(geschrieben) << text.toStdString();
            continue;
        }
        if (f.name == "one block short") {
            // The controller's files fit: what does not is left out, silently for the
            // count, named in a box for projekt.bak and the backup.
            EXPECT_EQ(fehlerboxen, 0) << text.toStdString();
            EXPECT_EQ(h.uebertragung_fehler, 0);
            if (geschrieben) {
                EXPECT_EQ(testhilfen::lesen(speicher + "defrag.cfg"), zaehler) << "the count alone left out";
            } else {
                EXPECT_TRUE(text.startsWith("<215>")) << text.toStdString();
            }
            continue;
        }
        EXPECT_FALSE(geschrieben);
        EXPECT_NE(h.lab_status.caption(), "<347>");
        EXPECT_EQ(fehlerboxen, 1) << text.toStdString();
        EXPECT_EQ(testhilfen::lesen(speicher + "defrag.cfg"), zaehler) << "a write that failed is not counted";
        if (f.art == Art::Frei || f.bei == 0) {
            EXPECT_TRUE(text.startsWith("<508>") && text.contains("<510>\r\n\r\n<511>")) << text.toStdString();
            EXPECT_TRUE(testhilfen::baum(speicher) == alt) << "a refused write leaves the card as it was";
        } else if (f.art == Art::Voll) {
            EXPECT_TRUE(text.contains("Error: 61") && text.contains("<741>")) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains("Error: 71") && text.contains("<585>")) << text.toStdString();

        }
        if (f.art != Art::Frei && f.bei > 0) {
            EXPECT_EQ(text.contains("<283>"), !QFileInfo::exists(speicher + "projekt.bak"))
                << "the box says whether the card holds a project copy: " << text.toStdString();
        }
    }
}

// Qt's file classes (where the program has no file layer of its own) cut a write short
// on a card that fills without saying why; the message still says the card is full.
TEST_F(Kartenschreiben, VolleKarteMitQtsDateiklassen) {
    formular::dienste().dateien = nullptr;
    karte_vorbereiten();
    bool gefuellt = false;
    dienste.warter.bei_durchlauf = [&] {
        if (!gefuellt && h.lab_status.caption().startsWith("<285> 'a2.wav'")) {
            gefuellt = true;
            frei_lassen(80 * 1024);
        }
    };
    EXPECT_FALSE(schreiben_lassen(3));
    dienste.warter.bei_durchlauf = nullptr;
    ASSERT_TRUE(gefuellt);
    const QString text = boxen();
    EXPECT_EQ(fehlerboxen, 1) << text.toStdString();
    EXPECT_TRUE(text.contains("Error: 61") && text.contains("<741>")) << text.toStdString();
    EXPECT_FALSE(text.contains("Unknown error")) << text.toStdString();
    karte_stimmig();
    EXPECT_EQ(QFileInfo(speicher + "001.raw").size(), 40000) << "the old sound stays until the new one is whole";
}

// What the room check plans is what the write takes, on a real card: with exactly the room
// the controller's files take they are written (the backup only when it fits too), with a
// block less nothing is. Each card below is one way the plan could count wrong.
TEST_F(Kartenschreiben, PlanUndSchreibenBrauchenGleichVielPlatz) {
    constexpr std::int64_t block = 4096;
    // The WAV sources take 8-bit mono at 22050 Hz: a raw sound is twice the WAV's data.
    const auto roh_bloecke = [&](int slot, const QString& name, int bloecke) { sound(slot, name, bloecke * int(block) / 2); };
    struct Fall {
        const char* name;
        std::function<void()> vorbereiten;  // the card and the project before the write looked at
        std::int64_t steuer_bloecke;        // the controller's files' room worked out by hand (0: not)
        const char* nie = nullptr;          // a file the write has no reason to make
    };
    const Fall faelle[] = {
        // Both sounds give room back: the smaller goes first (+5, then -5 + 20), so at its
        // fullest the write takes 15 blocks (less the old project copy, which goes before
        // them); the larger first would take 20.
        {"sounds that give room back",
         [&] {
             QDir(speicher).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(speicher));
             roh_bloecke(1, "a.wav", 40);
             roh_bloecke(3, "c.wav", 10);
             sound(21, "b.wav", 5000);
             ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
             roh_bloecke(1, "a2.wav", 20);
             roh_bloecke(3, "c2.wav", 5);
         },
         15},
        // 40961 values at 44100 Hz become 20481 samples, two bytes past the 10 blocks the
        // sample count of 20480 names: the sound takes 11.
        {"a 44.1 kHz sound at a block edge",
         [&] {
             QDir(speicher).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(speicher));
             sound(21, "b.wav", 5000);
             const QString pfad = quellen.filePath("e.wav");
             ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 44100, 16, QByteArray(2 * 40961, char(3)))));
             h.soundtabelle[5].filename = pfad;
         },
         0},
        // The link goes, but the file it names stays: replacing it gives no room back.
        {"a link in place of a raw sound",
         [&] {
             QDir(speicher).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(speicher));
             sound(1, "a.wav", 4000);
             sound(21, "b.wav", 5000);
             ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
             ASSERT_TRUE(testhilfen::schreiben(speicher + "gross.dat", QByteArray(60 * block, 'g')));
             ASSERT_TRUE(QFile::remove(speicher + "001.raw"));
             ASSERT_TRUE(QFile::link(wurzel + "gross.dat", speicher + "001.raw"));
             roh_bloecke(1, "a2.wav", 30);
         },
         0},
        // The backup copies only what changed: the large sound of slot 21 is in it already.
        {"a large sound the backup holds already",
         [&] {
             QDir(speicher).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(speicher));
             sound(1, "a.wav", 4000);
             sound(21, "b.wav", 120000);
             ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
             sound(1, "a2.wav", 4000);
         },
         0, "backup/b.wav"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (int s = 1; s <= 163; ++s) h.soundtabelle[s].filename.clear();
        // With room to spare: the most the controller's files took, and the whole write.
        f.vorbereiten();
        const std::int64_t vorher = belegt(speicher);
        const std::int64_t alte_kopie = (QFileInfo(speicher + "projekt.bak").size() + block - 1) / block * block;
        std::vector<std::pair<int, std::int64_t>> proben;  // files in place so far, room taken
        dateien.eingesetzt.clear();
        dateien.nach_schreiben = [&] { proben.push_back({int(dateien.eingesetzt.size()), belegt(speicher) - vorher}); };
        ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
        dateien.nach_schreiben = nullptr;
        const int kopie = int(dateien.eingesetzt.indexOf(wurzel + "projekt.bak"));
        if (f.nie) {
            EXPECT_FALSE(dateien.eingesetzt.contains(wurzel + f.nie)) << f.nie;
        }
        ASSERT_GT(kopie, 0);
        std::int64_t steuer = 0, ganz = 0;
        for (const auto& [eingesetzt, bytes] : proben) {
            ganz = std::max(ganz, bytes);
            if (eingesetzt < kopie) steuer = std::max(steuer, bytes);
        }
        RecordProperty(std::string(f.name), std::to_string(steuer) + " / " + std::to_string(ganz));
        if (f.steuer_bloecke) {
            EXPECT_EQ(steuer, std::max<std::int64_t>(0, f.steuer_bloecke * block - alte_kopie));
        }

        struct Raum {
            const char* name;
            std::int64_t frei;
        } raeume[] = {{"room for all", ganz}, {"room for the controller's files", steuer},
                      {"a block less", steuer - block}};
        for (const Raum& r : raeume) {
            SCOPED_TRACE(r.name);
            // What the old copy gives back may hold the controller's files: no room less.
            if (r.frei < 0) continue;
            f.vorbereiten();
            frei_lassen(r.frei);
            const auto alt = testhilfen::baum(speicher);
            const bool geschrieben = schreiben_lassen(1);
            const QString text = boxen();
            EXPECT_EQ(fehlerboxen, r.frei < steuer ? 1 : 0) << text.toStdString();
            if (r.frei < steuer) {
                EXPECT_FALSE(geschrieben);
                EXPECT_TRUE(text.startsWith("<508>") && text.contains("<510>")) << text.toStdString();
                EXPECT_TRUE(testhilfen::baum(speicher) == alt) << "a refused write leaves the card as it was";
                continue;
            }
            EXPECT_EQ(h.uebertragung_fehler, 0) << text.toStdString();
            karte_stimmig();
            if (r.frei >= ganz) {
                EXPECT_TRUE(geschrieben) << text.toStdString();
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            } else {
                EXPECT_EQ(h.lab_status.caption(), "<215>");
                EXPECT_TRUE(text.startsWith("<215>")) << text.toStdString();
            }
        }
    }
}

// A write killed while a file waited under its temporary name left it on the card, where
// the user cannot see it. The next write removes such files from the folders it writes
// into before it measures the room: a card with room for the write only without them
// takes it whole. A file of that pattern in another folder stays.
TEST_F(Kartenschreiben, ResteAbgebrochenerSchreibvorgaengeMachenPlatz) {
    karte_vorbereiten();
    const std::int64_t vorher = belegt(speicher);
    std::int64_t hoechst = vorher;
    dateien.nach_schreiben = [&] { hoechst = std::max(hoechst, belegt(speicher)); };
    ASSERT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
    dateien.nach_schreiben = nullptr;
    constexpr std::int64_t block = 4096;
    const std::int64_t braucht = (hoechst - vorher + block - 1) / block * block;

    karte_vorbereiten();
    ASSERT_TRUE(testhilfen::schreiben(speicher + ".tonarix-k1ll3d.tmp", QByteArray(qsizetype(braucht - block), 't')));
    ASSERT_TRUE(testhilfen::schreiben(speicher + "backup/.tonarix-2.tmp", QByteArray(block, 't')));
    ASSERT_TRUE(QDir().mkpath(speicher + "musik"));
    ASSERT_TRUE(testhilfen::schreiben(speicher + "musik/.tonarix-3.tmp", "bleibt"));
    frei_lassen(0);
    EXPECT_TRUE(schreiben_lassen(0)) << boxen().toStdString();
    EXPECT_FALSE(QFileInfo::exists(speicher + ".tonarix-k1ll3d.tmp"));
    EXPECT_FALSE(QFileInfo::exists(speicher + "backup/.tonarix-2.tmp"));
    EXPECT_EQ(testhilfen::lesen(speicher + "musik/.tonarix-3.tmp"), "bleibt");
    karte_stimmig();
}

// Nothing outside the card is opened through a link on it: not a file a link in the root
// names (the last step puts the card's files onto the device), not the folder a backup
// link names (the scan for the earlier module's project files). Seen by the system's
// notice of every open in the folder outside.
TEST_F(Kartenschreiben, NichtsWirdDurchEinenLinkGeoeffnet) {
    const QString draussen = basis.path() + "/draussen/";
    ASSERT_TRUE(QDir().mkpath(draussen));
    ASSERT_TRUE(testhilfen::schreiben(draussen + "notiz.txt", "eigen"));
    ASSERT_TRUE(testhilfen::schreiben(draussen + "alt.plk", "eigen"));
    const int wache = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(wache, 0);
    ASSERT_GE(inotify_add_watch(wache, QFile::encodeName(draussen).constData(), IN_OPEN), 0);
    const auto geoeffnet = [&] {
        QStringList namen;
        alignas(inotify_event) char puffer[4096];
        for (ssize_t n; (n = ::read(wache, puffer, sizeof puffer)) > 0;)
            for (char* p = puffer; p < puffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                namen << (e->len ? QString::fromLocal8Bit(e->name) : QStringLiteral("(the folder)"));
                p += sizeof(inotify_event) + e->len;
            }
        return namen.join(", ").toStdString();
    };
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        bool geschrieben;
    } faelle[] = {
        {"a link in the root to a file elsewhere",
         [&] { ASSERT_TRUE(QFile::link(draussen + "notiz.txt", speicher + "notiz.txt")); }, true},
        {"backup a link to a folder elsewhere",
         [&] {
             ASSERT_TRUE(QDir(speicher + "backup").removeRecursively());
             ASSERT_TRUE(QFile::link(draussen, speicher + "backup"));
         },
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        karte_vorbereiten();
        f.anrichten();
        geoeffnet();
        EXPECT_EQ(schreiben_lassen(f.geschrieben ? 0 : 1), f.geschrieben) << boxen().toStdString();
        EXPECT_EQ(geoeffnet(), "");
    }
    // Nor does the drive layer follow a link it is handed.
    ASSERT_TRUE(QFile::link(draussen + "notiz.txt", speicher + "notiz.txt"));
    EXPECT_TRUE(laufwerke.auf_geraet_schreiben(wurzel, {wurzel + "notiz.txt"}).gut());
    EXPECT_EQ(geoeffnet(), "");
    ::close(wache);
}

TEST(Einhaengetabelle, FelderUndMaskierteLeerzeichen) {
    const auto l = plattform::einhaengetabelle_lesen(
        "/dev/sdb1 /media/anna/MEINE\\040KARTE vfat rw,nosuid 0 0\n"
        "server:/x /mnt/netz nfs4 rw 0 0\n"
        "kaputt\n");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].geraet, "/dev/sdb1");
    EXPECT_EQ(l[0].wurzel, "/media/anna/MEINE KARTE");
    EXPECT_EQ(l[0].dateisystem, "vfat");
    EXPECT_FALSE(l[0].gemessen) << "the table asks no volume";
    EXPECT_EQ(l[1].wurzel, "/mnt/netz");
}

}  // namespace
