#include "plattform/klang.h"

#include <QSoundEffect>
#include <QUrl>

namespace plattform {

SystemKlang::SystemKlang() = default;
SystemKlang::~SystemKlang() = default;

void SystemKlang::abspielen(const QString& wav_datei) {
    stop_alle();
    effekt_ = std::make_unique<QSoundEffect>();
    effekt_->setSource(QUrl::fromLocalFile(wav_datei));
    effekt_->play();
}

void SystemKlang::stop_alle() {
    if (effekt_) effekt_->stop();
    effekt_.reset();
}

}  // namespace plattform
