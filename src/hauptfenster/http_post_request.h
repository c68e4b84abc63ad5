#pragma once
// The project upload: one HTTPS POST of multipart form data with the project file and two
// form variables, sent to the maker's upload script.

#include "formular/dienste.h"

#include <QByteArray>
#include <QString>

namespace hauptfenster {

class Hauptfenster;

namespace upload {

inline constexpr const char* pfad = "/modellbau/service/projekt_upload/projekt_upload.php";
inline constexpr const char* grenze = "AaB03x";
// Seconds without any progress after which the upload gives up.
inline constexpr int zeitlimit_s = 30;
// The whole exchange may take this long, plus a second for every 16 KB sent (a slow line):
// a server that trickles its reply cannot keep the locked window waiting for ever.
inline constexpr int gesamtzeit_s = 60;
// The upload script answers with a short page; a reply this long is no answer of it.
inline constexpr qint64 groesste_antwort = 256 * 1024;

// The request body: the file part (named by its bare file name, never the local path,
// whose folders often name the user), then the two variables, every line ending CR LF.
QByteArray rumpf(const QString& dateiname, const QByteArray& daten, const QString& variable1,
                 const QString& variable2);

// Sends the file at datei to https://host + pfad. True when the request was sent and the
// reply read to its end, whatever it says; antwort then holds the reply (or what came
// before a failure). A file that cannot be read fails before any connection.
// abbruch (when given) tells a reply given up for its length or its time.
bool http_post_datei(const QString& host, const QString& pfad, const QString& datei, const QString& variable1,
                     const QString& variable2, QString& antwort, int zeitlimit_ms = zeitlimit_s * 1000,
                     formular::Httpdienst::Abbruch* abbruch = nullptr);

// F10: asks before anything leaves the computer, then sends the project file as last saved
// and tells whether the server took it ("Upload OK" / "Upload Error!").
void projekt_hochladen(Hauptfenster& h, const QString& host, int zeitlimit_ms = zeitlimit_s * 1000);

}  // namespace upload
}  // namespace hauptfenster
