#pragma once
// The controller's firmware over the data cable (compared with the image beside the
// program and, after the user agrees, written, read back, compared and installed) and
// the throttle-setup reset (menu item mnu_datenkabel_reset).

#include <QByteArray>

#include <cstdint>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

using hauptfenster::Hauptfenster;

inline constexpr std::uint8_t befehl_firmware_installieren = 0x08;
inline constexpr std::uint8_t befehl_gas_reset = 0x11;

// The controller's version for the comparison with image bytes 4..8: character 11 and
// characters 13..16 of its identify reply; the displayed one is characters 10..15.
QByteArray geraeteversion(const QByteArray& kennung);
QByteArray angezeigte_version(const QByteArray& kennung);

// Expects Comm1 open with the controller identified and leaves it open. Without an image
// (firmware.bin missing or not of the image's size) it does nothing. uebertragung_fehler
// 0 when the controller is up to date, the user declined or the image was installed;
// -1 when it failed (reported; a copy that differs from the image is never installed).
// fehler_status holds the step 600..610 reached. Its temporary file firmware.tmp lives in
// the run's private folder and is gone on return, whatever happened.
void firmware_aktualisieren(Hauptfenster& h);

// The reset command: opens the link, sends the reset, shows the outcome and closes the
// port at once. Sets neither uebertragung_fehler nor fehler_status beyond the open.
void gas_setup_zuruecksetzen(Hauptfenster& h);

}  // namespace datenkabel
