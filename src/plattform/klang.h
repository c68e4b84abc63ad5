#pragma once
// The system sound player for WAV previews: no audio device means silence, never a crash.

#include "formular/dienste.h"

#include <memory>

class QSoundEffect;

namespace plattform {

class SystemKlang : public formular::Klangdienst {
public:
    SystemKlang();
    ~SystemKlang() override;
    void abspielen(const QString& wav_datei) override;
    void stop_alle() override;

private:
    std::unique_ptr<QSoundEffect> effekt_;
};

}  // namespace plattform
