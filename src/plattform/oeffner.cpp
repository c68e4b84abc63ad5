#include "plattform/oeffner.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace plattform {

bool SystemOeffner::oeffnen(const QString& ziel) {
    if (ziel.isEmpty()) return false;
    // An address names its scheme; anything else is a local file, never guessed as a host.
    static const QRegularExpression schema(QStringLiteral("^(https?|mailto):"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QUrl url = schema.match(ziel).hasMatch() ? QUrl(ziel, QUrl::StrictMode) : QUrl::fromLocalFile(ziel);
    if (!url.isValid()) return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return QDesktopServices::openUrl(url);
}

bool SystemOeffner::starten(const QString& programm, const QStringList& argumente, const QString& ordner) {
    return QProcess::startDetached(programm, argumente, ordner);
}

}  // namespace plattform
