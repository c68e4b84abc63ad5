#pragma once
// What an emulated device received, with the time each piece arrived: a thread polls the
// emulator's log every millisecond or two while it lives. For devices that send no
// command frames of the controller's kind (the emulator logs their bytes all the same).

#include "geraet/steuergeraet.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace geraet {

class Mitschrift {
public:
    struct Stueck {
        double ms;  // since the Mitschrift began
        QByteArray daten;
    };

    explicit Mitschrift(const Steuergeraet& g) : g_(g), start_(std::chrono::steady_clock::now()) {
        gesehen_ = g_.empfangen().size();
        faden_ = std::thread([this] {
            while (!ende_) {
                const QByteArray alles = g_.empfangen();
                if (alles.size() > gesehen_) {
                    std::lock_guard l(m_);
                    stuecke_.push_back({jetzt(), alles.mid(gesehen_)});
                    gesehen_ = alles.size();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Mitschrift() {
        ende_ = true;
        faden_.join();
    }
    Mitschrift(const Mitschrift&) = delete;
    Mitschrift& operator=(const Mitschrift&) = delete;

    double jetzt() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    // Every piece so far cut into frames of n bytes, each with the time of the piece it
    // ended in.
    std::vector<Stueck> rahmen(int n) const {
        std::lock_guard l(m_);
        std::vector<Stueck> r;
        QByteArray rest;
        for (const auto& s : stuecke_) {
            rest += s.daten;
            while (rest.size() >= n) {
                r.push_back({s.ms, rest.left(n)});
                rest.remove(0, n);
            }
        }
        return r;
    }

private:
    const Steuergeraet& g_;
    std::chrono::steady_clock::time_point start_;
    qsizetype gesehen_ = 0;
    std::atomic<bool> ende_{false};
    mutable std::mutex m_;
    std::vector<Stueck> stuecke_;
    std::thread faden_;
};

}  // namespace geraet
