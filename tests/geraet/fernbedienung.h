#pragma once
// The emulated controller's remote mode: it answers remote mode on/off (0x04) and
// switching a function (0x05) with a 256-byte reply echoing the code, and keeps what the
// frames did, so a test sees which functions are left on.
//
//     geraet::Fernbedienung fern(g);
//     ... the program works the remote-functions window ...
//     EXPECT_FALSE(fern.fernmodus());
//     EXPECT_TRUE(fern.an().empty());

#include "geraet/steuergeraet.h"

#include <memory>
#include <mutex>
#include <set>

namespace geraet {

class Fernbedienung {
public:
    explicit Fernbedienung(Steuergeraet& g) : z_(std::make_shared<Zustand>()) {
        // The handlers run on the emulator's thread and may outlive this object.
        auto z = z_;
        g.befehl(0x04, [z](const Rahmen& r, Antwort& a) {
            {
                std::lock_guard l(z->m);
                z->fernmodus = r.p1 != 0;
            }
            a.senden(QByteArray(256, char(0x04)));
        });
        g.befehl(0x05, [z](const Rahmen& r, Antwort& a) {
            {
                std::lock_guard l(z->m);
                if (r.p2 != 0)
                    z->an.insert(r.p1);
                else
                    z->an.erase(r.p1);
            }
            a.senden(QByteArray(256, char(0x05)));
        });
    }

    bool fernmodus() const {
        std::lock_guard l(z_->m);
        return z_->fernmodus;
    }
    // The functions switched on and not off again.
    std::set<int> an() const {
        std::lock_guard l(z_->m);
        return z_->an;
    }

private:
    struct Zustand {
        std::mutex m;
        bool fernmodus = false;
        std::set<int> an;
    };
    std::shared_ptr<Zustand> z_;
};

}  // namespace geraet
