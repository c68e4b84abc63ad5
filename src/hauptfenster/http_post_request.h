#pragma once
// The project upload: one HTTPS POST of multipart form data with the project file and two
// form variables, sent to the maker's upload script.

#include <QByteArray>
#include <QString>

namespace hauptfenster {

class Hauptfenster;

namespace upload {

inline constexpr const char* pfad = "/modellbau/service/projekt_upload/projekt_upload.php";
inline constexpr const char* grenze = "AaB03x";
// Seconds without any progress after which the upload gives up.
inline constexpr int zeitlimit_s = 30;

// The request body: the file part (named by its bare file name, never the local path,
// whose folders often name the user), then the two variables, every line ending CR LF.
QByteArray rumpf(const QString& dateiname, const QByteArray& daten, const QString& variable1,
                 const QString& variable2);

// Sends the file at datei to https://host + pfad. True when the request was sent and the
// reply read to its end, whatever it says; antwort then holds the reply (or what came
// before a failure). A file that cannot be read fails before any connection.
bool http_post_datei(const QString& host, const QString& pfad, const QString& datei, const QString& variable1,
                     const QString& variable2, QString& antwort, int zeitlimit_ms = zeitlimit_s * 1000);

// F10: asks before anything leaves the computer, then sends the project file as last saved
// and tells whether the server took it ("Upload OK" / "Upload Error!").
void projekt_hochladen(Hauptfenster& h, const QString& host, int zeitlimit_ms = zeitlimit_s * 1000);

}  // namespace upload
}  // namespace hauptfenster
