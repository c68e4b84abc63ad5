// The settings file soundmodul.ini, the recent-files list and the busy lock.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/ini_datei.h"
#include "projekt/einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using hauptfenster::Hauptfenster;

namespace {

// The fixture's h is constructed before SetUp runs, so the settings are loaded in each test after
// the program folder points to the temporary folder.
class Einstellungen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = ordner.path() + "/";
    }
    QString datei() const { return ordner.path() + "/soundmodul.ini"; }
    void schreiben(const QByteArray& inhalt) {
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QByteArray inhalt() const {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList zeilen() const {
        // Lines are split on CRLF and empty ones dropped, so blank lines in the file play no part
        // in the comparisons.
        QStringList l = QString::fromUtf8(inhalt()).split("\r\n", Qt::SkipEmptyParts);
        return l;
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    Hauptfenster h;
};

// With no file every folder defaults to the program folder, and 1500000 baud is menu entry 5.
TEST_F(Einstellungen, ErsterStartOhneDateiGibtDieVorgaben) {
    projekt::einstellungen_laden(h);
    EXPECT_TRUE(h.sprache.isEmpty());
    for (auto& [nr, m] : h.mnu_sprache_nr) EXPECT_FALSE(m->checked()) << nr;
    EXPECT_EQ(h.zustand.projekt_startordner, ordner.path() + "/");
    EXPECT_EQ(h.zustand.soundordner, ordner.path() + "/");
    EXPECT_EQ(h.zustand.sequenz_ordner, ordner.path() + "/");
    EXPECT_EQ(h.sd_groesse, 1e9);
    EXPECT_EQ(h.cmb_sd_size.text(), "1 GB");
    EXPECT_TRUE(h.mnu_datei_update_automatic.checked());
    EXPECT_EQ(h.rs232_port, 0);
    EXPECT_EQ(h.rs232_baudrate, 1500000);
    EXPECT_TRUE(h.mnu_datenkabel_baud[5].checked());
    EXPECT_EQ(h.bt_pin_vorgabe, "6093");
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(h.mnu_datei_recent[i].visible()) << i;
}

TEST_F(Einstellungen, SpracheAlsZiffer) {
    // Only the single digits 0..3 become language names; "4", "03" and names are kept as written.
    const std::pair<const char*, const char*> faelle[] = {
        {"0", "Deutsch"}, {"1", "English"}, {"2", "Francais"}, {"3", "Dansk"},
        {"4", "4"},       {"03", "03"},     {"Dansk", "Dansk"}, {"", ""},
    };
    for (const auto& [wert, sprache] : faelle) {
        schreiben(QByteArray("[SETTINGS]\r\nLANGUAGE=") + wert + "\r\n");
        projekt::einstellungen_laden(h);
        EXPECT_EQ(h.sprache.toStdString(), sprache) << wert;
    }
}

TEST_F(Einstellungen, LeseregelnDerSchluessel) {
    schreiben("[FILES]\r\nLASTFILE=projects\\a.qtx-4-m\r\nRECENT_1=C:\\R&D\\x.qtx-4-m\r\n"
              "[SETTINGS]\r\nLANGUAGE=2\r\nSOUND-PREVIEW=7abc\r\nBT_PIN_DEFAULT=1234\r\n"
              "[SD-CARD]\r\nDRIVE=/media/karte/\r\nSIZE=2000000000\r\n"
              "[UPDATES]\r\nMODE=1\r\n[RS232]\r\nPORT=33\r\nBAUDRATE=460800\r\n"
              "[PATH]\r\nPROJECT=/p/\r\nSEQUENCE=\r\n");
    projekt::einstellungen_laden(h);
    // A relative LASTFILE is joined to the program folder, backslashes kept as they are.
    EXPECT_EQ(h.zustand.projektdatei, ordner.path() + "/projects\\a.qtx-4-m");
    EXPECT_EQ(h.recent_liste[0], "C:\\R&D\\x.qtx-4-m");
    EXPECT_TRUE(h.mnu_datei_recent[0].visible());
    // The caption doubles "&" so the menu shows it as a plain character rather than a mnemonic.
    EXPECT_EQ(h.mnu_datei_recent[0].caption(), "1: C:\\R&&D\\x.qtx-4-m");
    EXPECT_FALSE(h.mnu_datei_recent[1].visible());
    EXPECT_EQ(h.sprache, "Francais");
    // "7abc" still switches the preview on.
    EXPECT_TRUE(h.sound_vorschau);
    EXPECT_EQ(h.bt_pin_vorgabe, "1234");
    EXPECT_EQ(h.sd_laufwerk, "/media/karte/");
    EXPECT_EQ(h.sd_groesse, 2e9);
    EXPECT_FALSE(h.mnu_datei_update_automatic.checked());
    EXPECT_EQ(h.rs232_port, 0) << "a port outside 0..32 counts as none";
    EXPECT_EQ(h.rs232_baudrate, 460800);
    // 460800 matches none of menu entries 0..5, so no baud rate is checked while the value itself
    // is kept.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(h.mnu_datenkabel_baud[i].checked()) << i;
    EXPECT_EQ(h.zustand.sequenz_ordner, "/p/") << "an empty SEQUENCE takes PROJECT";
}

TEST_F(Einstellungen, AbsoluteLetzteDateiBleibtWieSie) {
    // A drive letter, a UNC path, an absolute path and an empty value are taken unchanged, without
    // the program folder in front.
    for (const char* wert : {"C:\\x.qtx-4-m", "\\\\server\\share\\x.qtx-4-m", "/home/a/x.qtx-4-m", ""}) {
        schreiben(QByteArray("[FILES]\r\nLASTFILE=") + wert + "\r\n");
        projekt::einstellungen_laden(h);
        EXPECT_EQ(h.zustand.projektdatei, QString::fromUtf8(wert));
    }
}

TEST_F(Einstellungen, VolleSchreibfolgeUndFremdeSchluesselBleiben) {
    // A comment line, a foreign key and a foreign section are kept on saving.
    schreiben("; kommentar\r\n[RS232]\r\nPORT=4\r\nFUNCTION_1=17\r\n[EIGENES]\r\nX=1\r\n");
    projekt::einstellungen_laden(h);
    h.sprache = "English";
    h.zustand.projektdatei = "/p/a.qtx-4-m";
    projekt::einstellungen_speichern(h);
    const QStringList z = zeilen();
    // Keys already present keep their place, missing ones follow within their section (BAUDRATE
    // after FUNCTION_1), then the remaining sections come in a fixed order with all eight RECENT
    // keys, empty ones included.
    const QStringList erwartet{
        "; kommentar", "[RS232]", "PORT=4", "FUNCTION_1=17", "BAUDRATE=1500000", "[EIGENES]", "X=1",
        "[FILES]", "LASTFILE=/p/a.qtx-4-m", "RECENT_1=", "RECENT_2=", "RECENT_3=", "RECENT_4=",
        "RECENT_5=", "RECENT_6=", "RECENT_7=", "RECENT_8=",
        "[PATH]", "PROJECT=" + ordner.path() + "/", "SEQUENCE=" + ordner.path() + "/",
        "SOUND=" + ordner.path() + "/",
        "[SETTINGS]", "LANGUAGE=English", "SOUND-PREVIEW=0", "BT_PIN_DEFAULT=6093",
        "[SD-CARD]", "DRIVE=", "SIZE=1000000000",
        "[UPDATES]", "MODE=0"};
    EXPECT_EQ(z, erwartet);
}

TEST_F(Einstellungen, SpracheAlsZifferWirdAlsNameGeschrieben) {
    // Saving writes the language by name, so the digit from the file does not survive.
    schreiben("[SETTINGS]\r\nLANGUAGE=2\r\n");
    projekt::einstellungen_laden(h);
    projekt::einstellungen_speichern(h);
    auto ini = projekt::IniDatei::lesen(datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("SETTINGS", "LANGUAGE"), "Francais");
}

TEST_F(Einstellungen, PortWirdBeiJederAenderungGespeichert) {
    schreiben("[RS232]\r\nPORT=7\r\n[X]\r\nY=1\r\n");
    projekt::einstellungen_laden(h);
    QStringList ports{"-"};
    // Entry 0 is "-", so a list index equals the port number: index 3 is port 3.
    for (int i = 1; i <= 32; ++i) ports << QString::number(i);
    h.cmb_port.set_eintraege(ports);
    h.cmb_port.set_list_index(h.rs232_port);
    auto ini = projekt::IniDatei::lesen(datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("RS232", "PORT"), "7");
    // Picking a port writes it at once, and the file's other sections stay.
    h.cmb_port.benutzer_waehlt(3);
    EXPECT_EQ(h.rs232_port, 3);
    ini = projekt::IniDatei::lesen(datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("RS232", "PORT"), "3");
    EXPECT_EQ(ini.wert("X", "Y"), "1");
}

TEST_F(Einstellungen, RecentListeBewegtSichWieVerlangt) {
    projekt::einstellungen_laden(h);
    auto oeffnen = [&](const QString& p) {
        h.zustand.projektdatei = p;
        projekt::recent_liste_aktualisieren(h);
    };
    for (int i = 1; i <= 8; ++i) oeffnen(QString("/p/%1.qtx-4-m").arg(i));
    EXPECT_EQ(h.recent_liste[0], "/p/8.qtx-4-m");
    EXPECT_EQ(h.recent_liste[7], "/p/1.qtx-4-m");

    // The newest again: nothing is written.
    QFile::remove(datei());
    oeffnen("/p/8.qtx-4-m");
    EXPECT_FALSE(QFile::exists(datei()));

    // Entry 5 (index 4) to the front, the others keep their order.
    oeffnen("/p/4.qtx-4-m");
    EXPECT_EQ(h.recent_liste[0], "/p/4.qtx-4-m");
    EXPECT_EQ(h.recent_liste[1], "/p/8.qtx-4-m");
    EXPECT_EQ(h.recent_liste[4], "/p/5.qtx-4-m");
    EXPECT_EQ(h.recent_liste[5], "/p/3.qtx-4-m");
    // Letter case counts.
    oeffnen("/p/4.QTX-4-M");
    EXPECT_EQ(h.recent_liste[1], "/p/4.qtx-4-m");
    // A ninth file drops the oldest; the file and the menu follow.
    EXPECT_EQ(h.recent_liste[7], "/p/2.qtx-4-m");
    oeffnen("/p/9.qtx-4-m");
    EXPECT_EQ(h.recent_liste[7], "/p/3.qtx-4-m");
    auto ini = projekt::IniDatei::lesen(datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("FILES", "RECENT_1"), "/p/9.qtx-4-m");
    EXPECT_EQ(h.mnu_datei_recent[0].caption(), "1: /p/9.qtx-4-m");
}

TEST_F(Einstellungen, UngeschriebeneEinstellungenBenennenDasProjektNichtUm) {
    // A settings file that cannot be written (here a folder stands in its place):
    // the project in memory keeps its name and the menu still follows the list.
    ASSERT_TRUE(QDir().mkdir(datei()));
    projekt::einstellungen_laden(h);
    h.zustand.projektdatei = "/neu/neu.qtx-4-m";
    projekt::recent_liste_aktualisieren(h);
    EXPECT_EQ(h.zustand.projektdatei, "/neu/neu.qtx-4-m");
    EXPECT_EQ(h.mnu_datei_recent[0].caption(), "1: /neu/neu.qtx-4-m");
}

// Makes a folder unwritable for this process. Root writes wherever the mode bits say
// no, so there the folder becomes a read-only bind mount of itself.
class NurLesbar {
public:
    explicit NurLesbar(const QString& ordner) : pfad_(QFile::encodeName(ordner)) {
        if (::geteuid() == 0) {
            // Root ignores the mode bits, so the folder is bound onto itself and that bind
            // remounted read-only.
            if (::mount(pfad_.constData(), pfad_.constData(), nullptr, MS_BIND, nullptr) != 0) return;
            // Marked right after the first mount, so aufheben unmounts even when the read-only
            // remount fails.
            gebunden_ = true;
            if (::mount(nullptr, pfad_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return;
        } else if (::chmod(pfad_.constData(), 0555) != 0) {
            return;
        }
        // Only counts as done when the folder really reports unwritable; otherwise the tests using
        // it are skipped.
        gut_ = !QFileInfo(ordner).isWritable();
    }
    ~NurLesbar() { aufheben(); }
    bool gut() const { return gut_; }
    void aufheben() {
        // A lazy unmount, which detaches the mount even if something in it is still open; without
        // a mount the mode goes back to 0755.
        if (gebunden_) ::umount2(pfad_.constData(), MNT_DETACH);
        else ::chmod(pfad_.constData(), 0755);
        gebunden_ = gut_ = false;
    }

private:
    QByteArray pfad_;
    bool gebunden_ = false;
    bool gut_ = false;
};

// The user's configuration folder in a folder of the test's own.
class Konfigordner {
public:
    // XDG_CONFIG_HOME points into a temporary folder, so the configuration location resolves there
    // instead of the user's own.
    Konfigordner() : alt_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner_.path())); }
    ~Konfigordner() {
        // An empty old value is taken as unset and the variable removed rather than set to empty.
        if (alt_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", alt_);
    }
    QString datei() const {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("soundmodul.ini");
    }

private:
    QTemporaryDir ordner_;
    QByteArray alt_;
};

// The settings are one file for the whole run: a program folder that turns read-only
// meanwhile leaves the running settings and the file as they were, silently, and the
// next write once it is writable again goes into the same file.
TEST_F(Einstellungen, ProgrammordnerWirdSchreibgeschuetzt) {
    Konfigordner konfig;
    // Guards that the configuration file lies under the temporary folder before anything can be
    // written there.
    ASSERT_TRUE(konfig.datei().startsWith(QFileInfo(qgetenv("XDG_CONFIG_HOME")).filePath()));
    schreiben("[RS232]\r\nPORT=5\r\nDEVICE=/dev/ttyTEST\r\nBAUDRATE=600000\r\n"
              "[SETTINGS]\r\nLANGUAGE=Deutsch\r\n[FILES]\r\nRECENT_1=/p/alt.qtx-4-m\r\n");
    projekt::einstellungen_laden(h);
    ASSERT_EQ(h.rs232_port, 5);
    const QByteArray vorher = inhalt();
    {
        NurLesbar nur_lesbar(ordner.path());
        if (!nur_lesbar.gut()) GTEST_SKIP() << "the folder cannot be made read-only here";
        h.zustand.projektdatei = "/p/neu.qtx-4-m";
        projekt::recent_liste_aktualisieren(h);
        // The write fails and reports false, without a dialog and without falling back to the
        // configuration folder.
        EXPECT_FALSE(projekt::einstellungen_schreiben("RS232", {{"PORT", "9"}}));

        EXPECT_EQ(h.rs232_port, 5);
        EXPECT_EQ(h.rs232_geraet, "/dev/ttyTEST");
        EXPECT_EQ(h.rs232_baudrate, 600000);
        EXPECT_EQ(h.sprache, "Deutsch");
        EXPECT_EQ(h.zustand.projektdatei, "/p/neu.qtx-4-m");
        EXPECT_EQ(h.mnu_datei_recent[0].caption(), "1: /p/neu.qtx-4-m");
        EXPECT_EQ(inhalt(), vorher);
        EXPECT_FALSE(QFileInfo::exists(konfig.datei())) << "no second settings file";
        EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    }
    // The folder is writable again after the scope: the next change goes into the same file, with
    // the update made while read-only now in RECENT_2.
    h.zustand.projektdatei = "/p/dritte.qtx-4-m";
    projekt::recent_liste_aktualisieren(h);
    EXPECT_EQ(h.rs232_port, 5);
    EXPECT_EQ(h.rs232_geraet, "/dev/ttyTEST");
    const auto ini = projekt::IniDatei::lesen(datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("FILES", "RECENT_1"), "/p/dritte.qtx-4-m");
    EXPECT_EQ(ini.wert("FILES", "RECENT_2"), "/p/neu.qtx-4-m");
    EXPECT_EQ(ini.wert("RS232", "PORT"), "5");
    EXPECT_FALSE(QFileInfo::exists(konfig.datei()));
}

// A program folder read-only at start-up sends the settings into the user's
// configuration folder, and there they stay when the folder becomes writable.
TEST_F(Einstellungen, SchreibgeschuetzterProgrammordnerBeimStart) {
    Konfigordner konfig;
    const QString programm = ordner.path() + "/nur_lesbar";
    ASSERT_TRUE(QDir().mkdir(programm));
    // Read-only from the start, so the settings are written to the configuration folder from the
    // first write on.
    formular::dienste().programmordner = programm + "/";
    {
        NurLesbar nur_lesbar(programm);
        if (!nur_lesbar.gut()) GTEST_SKIP() << "the folder cannot be made read-only here";
        projekt::einstellungen_laden(h);
        ASSERT_TRUE(projekt::einstellungen_schreiben("RS232", {{"PORT", "6"}}));
        h.zustand.projektdatei = "/p/a.qtx-4-m";
        projekt::recent_liste_aktualisieren(h);
        EXPECT_EQ(h.rs232_port, 6);
    }
    // The folder is writable again, yet the settings stay in the configuration folder and no file
    // appears in the program folder.
    h.zustand.projektdatei = "/p/b.qtx-4-m";
    projekt::recent_liste_aktualisieren(h);
    EXPECT_EQ(h.rs232_port, 6);
    EXPECT_FALSE(QFileInfo::exists(programm + "/soundmodul.ini"));
    const auto ini = projekt::IniDatei::lesen(konfig.datei(), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("FILES", "RECENT_1"), "/p/b.qtx-4-m");
    EXPECT_EQ(ini.wert("FILES", "RECENT_2"), "/p/a.qtx-4-m");
    EXPECT_EQ(ini.wert("RS232", "PORT"), "6");
}

// A settings file is a few kilobytes. One of hundreds of megabytes took minutes and
// gigabytes at every start: beyond its limit it is not read, and not written either, so
// none of its keys is lost; the port stored at each change is kept out too.
TEST_F(Einstellungen, DateiUeberDerGrenzeWirdWederGelesenNochUeberschrieben) {
    using Stand = projekt::Dateiinhalt::Stand;
    // Exactly the limit and one byte more: the first is read, the second is refused.
    for (const qint64 groesse : {projekt::groesste_einstellungsdatei, projekt::groesste_einstellungsdatei + 1}) {
        SCOPED_TRACE(groesse);
        const bool zu_gross = groesse > projekt::groesste_einstellungsdatei;
        schreiben("[SETTINGS]\r\nLANGUAGE=Deutsch\r\n[RS232]\r\nPORT=3\r\n; ");
        {
            QFile f(datei());
            // resize fills with zero bytes, lengthening the comment line that ends the text.
            ASSERT_TRUE(f.resize(groesse));  // the rest of the comment is zeros
        }
        Hauptfenster frisch;
        EXPECT_EQ(projekt::einstellungen_laden(frisch), zu_gross ? Stand::ZuGross : Stand::Gelesen);
        EXPECT_EQ(frisch.sprache, zu_gross ? "" : "Deutsch");
        EXPECT_EQ(frisch.rs232_port, zu_gross ? 0 : 3);

        // Too big: saving and a single key write are refused, so the file keeps its size and its
        // beginning.
        if (zu_gross) {
            frisch.sprache = "English";
            EXPECT_FALSE(projekt::einstellungen_speichern(frisch));
            EXPECT_FALSE(projekt::einstellungen_schreiben("RS232", {{"PORT", "5"}}));
            EXPECT_EQ(QFileInfo(datei()).size(), groesse);
            EXPECT_TRUE(inhalt().startsWith("[SETTINGS]\r\nLANGUAGE=Deutsch\r\n"));
        }
    }
}

TEST(Bedienung, SperreIstNichtGezaehlt) {
    testhilfen::DiensteFuerTest dienste;
    Hauptfenster h;
    // Locked twice, released once: the lock does not count, so one release enables everything
    // again.
    h.bedienung_sperren();
    h.bedienung_sperren();
    EXPECT_FALSE(h.mnu_datei.enabled());
    EXPECT_FALSE(h.xts_main.enabled());
    // Some tabs stay usable while the controls are locked.
    EXPECT_TRUE(h.xts_ausgaenge.enabled());
    EXPECT_TRUE(h.xts_gaskurve.enabled());
    EXPECT_FALSE(h.zeilen.cmd_play[21].enabled());
    EXPECT_FALSE(h.cmd_m_lnk_3[1].enabled());
    EXPECT_FALSE(h.cmd_daten_uebertragen[0].enabled());
    // Each lock call lets pending events run, so two calls mean at least two.
    EXPECT_GE(dienste.warter.aufrufe, 2) << "each call lets pending events run";
    h.bedienung_freigeben();
    EXPECT_TRUE(h.mnu_datei.enabled());
    EXPECT_TRUE(h.xts_motoren.enabled());
    EXPECT_TRUE(h.zeilen.cmd_open[0].enabled());
}

TEST(Bedienung, StatuszeileSchweigtBeimFuellen) {
    testhilfen::DiensteFuerTest dienste;
    Hauptfenster h;
    for (int n : {233, 234, 235, 236}) h.sprachtexte[size_t(n)] = QString("<%1>").arg(n);
    h.lab_status.set_caption("x");
    // While a load is running the status line is left as it is; afterwards it is made of texts
    // 233..236.
    h.zustand.laden_aktiv = true;
    h.status_konfiguration_changed();
    EXPECT_EQ(h.lab_status.caption(), "x");
    h.zustand.laden_aktiv = false;
    h.status_konfiguration_changed();
    EXPECT_EQ(h.lab_status.caption(), "<233><234><235><236>");
    EXPECT_FALSE(h.zustand.projekt_geaendert) << "the callers mark the project themselves";
}

}  // namespace
