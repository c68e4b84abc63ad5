// Reads the line the program set on the slave: a pty master's termios is its slave's.
// termios2 gives any rate, custom ones too; it clashes with <termios.h>, so it lives here.

#include "geraet/steuergeraet.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace geraet {

Leitungszustand leitung_lesen(int fd) {
    Leitungszustand z;
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return z;
    z.baud = int(t.c_ospeed);
    switch (t.c_cflag & CSIZE) {
        case CS5: z.datenbits = 5; break;
        case CS6: z.datenbits = 6; break;
        case CS7: z.datenbits = 7; break;
        default: z.datenbits = 8; break;
    }
    if (!(t.c_cflag & PARENB)) z.paritaet = 'N';
    else if (t.c_cflag & CMSPAR) z.paritaet = (t.c_cflag & PARODD) ? 'M' : 'S';
    else z.paritaet = (t.c_cflag & PARODD) ? 'O' : 'E';
    z.stoppbits = (t.c_cflag & CSTOPB) ? 2 : 1;
    z.rts_cts = (t.c_cflag & CRTSCTS) != 0;
    z.xon_xoff = (t.c_iflag & (IXON | IXOFF)) != 0;
    z.roh = !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_oflag & OPOST) &&
            !(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IGNBRK | BRKINT | PARMRK));
    return z;
}

}  // namespace geraet
