#pragma once
// The system's default applications for documents and addresses, and detached programs.

#include "formular/dienste.h"

namespace plattform {

class SystemOeffner : public formular::Oeffnerdienst {
public:
    bool oeffnen(const QString& ziel) override;
    bool starten(const QString& programm, const QStringList& argumente, const QString& ordner) override;
};

}  // namespace plattform
