// The football game's readers of world files need the world: the data kit writes the default
// base data into the scratch folder (an installation of level 1) and the game loads it once.
#pragma once

#include <memory>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "fuzz_input.h"
#include "league/basisdaten.h"
#include "datakit/qv57/menue_skript.h"

/// A bad base-data file ends the program (its readers' failure); linked with
/// --wrap=_Z10Fatal_ExitPKci, the end throws back to the target instead, before anything is
/// torn down. A target that does not catch it fails on it.
struct Program_Ended {
    const char* reason;
};
extern "C" [[noreturn]] void __wrap__Z10Fatal_ExitPKci(const char* reason, int) {
    throw Program_Ended{reason};
}

namespace fuzz {

/// The installation's session (folders and memory pool), made once with the world loaded.
inline datakit::qv57::PlatformSession& qv57World() {
    static const std::unique_ptr<datakit::qv57::PlatformSession> session = [] {
        namespace dq = datakit::qv57;
        const auto& root = scratch().dir();
        auto s = std::make_unique<dq::PlatformSession>(root);
        datakit::writeFile(root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts()));
        datakit::writeFile(root / "daten" / "K7.MEN", dq::k7Men());
        datakit::writeFile(root / "daten" / "K7.DAT", dq::k7Dat());
        dq::writeWorld(root);
        std::filesystem::create_directories(root / "save" / "spiel0");
        Zug_Skript_Aktiv = true;  // a question answers from the (empty) script
        Basisdaten_Laden();
        return s;
    }();
    return *session;
}

}  // namespace fuzz
