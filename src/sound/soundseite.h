#pragma once
// The sound pages: the 22 sound rows and what they do, the sound file choice with its
// partner files, and the drawn parts (column titles, labels that name sounds).

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// Wires the handlers of every sound row, of the hint line and of the page pictures.
void soundzeilen_verbinden(hauptfenster::Hauptfenster& h);

// The FILENAME a row's typed text stands for: a path with a drive (":\"), a network
// prefix ("\\") or absolute for the platform stays as it is; an empty text stays empty;
// any other name lies in the project folder.
QString dateiname_aus_eingabe(const QString& text, const QString& projektordner);

// The volume a row's text stands for (its leading digits, an empty text 0), when it is
// within 10..300.
bool volumen_gueltig(const QString& text, int* wert = nullptr);

// Row i's volume field as leaving it does: a volume within 10..300 goes into the row's
// slot; any other is refused with its box, keeps its text as typed and takes the focus
// back (false).
bool volumen_uebernehmen(hauptfenster::Hauptfenster& h, int zeile);

// The hint a row control shows in lab_ausgeloest. steuerelement is the control's name
// ("txt_filename", "chk_ausgang14", "opt_mode2", ...); empty for no hint.
QString zeilenhinweis(const hauptfenster::Hauptfenster& h, int zeile, const QString& steuerelement);

// Plays a WAV file through the sound service, replacing what plays; silent without one.
void wav_abspielen(const QString& pfad);

// The slots 100..105 hold start, loop and stop of two sound functions. For a path chosen
// for one of them: each partner slot and the path with the marker replaced (exact lower
// case, anywhere in the path), for the partners whose file exists.
std::vector<std::pair<int, QString>> partnerdateien(
    int slot, const QString& pfad, const std::function<bool(const QString&)>& existiert);

// The mouse-down on a row's open button: the left button (knopf 1) opens the picker
// frm_sound_select, any other the system's open dialog. The file chosen goes into the
// row's slot with its partners; then the check, the page, the labels and the function
// names are refreshed.
void sounddatei_waehlen(hauptfenster::Hauptfenster& h, int zeile, int knopf);

// Draws the column titles, turned upwards, above the sound rows of the page shown
// (pic_label_sound, empty on the configuration and notes pages) and above the light-switch
// table (pic_lichtschalter, on every call).
void spaltentitel_zeichnen(hauptfenster::Hauptfenster& h);
// The light-switch table's thirteen column titles alone; spaltentitel_zeichnen draws them
// too. Call it (or spaltentitel_zeichnen) when the table is rebuilt.
void lichtschalter_titel_zeichnen(hauptfenster::Hauptfenster& h);
// The caption of a random sound's name label: "(" name ")", a name over 15 characters
// cut to 19 and followed by "...)"; empty without a name.
QString zufallsound_beschriftung(const QString& name);
// Puts each sound picker's file name into its tooltip (pickers 6..275) and the file names
// of the eight random sounds beside them (Label1 136..143; a shortened name whole in the
// tooltip).
void beschriftungen_aktualisieren(hauptfenster::Hauptfenster& h);
// After slots changed (New, a load, a sound chosen, typed, deleted or refused by the
// check): everything that names a slot's file, the function names of the pickers and the
// selection dialog with their tooltips, and the random sounds' labels.
void slotnamen_auffrischen(hauptfenster::Hauptfenster& h);

}  // namespace sound
