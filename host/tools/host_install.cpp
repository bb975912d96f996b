// host-install <program> <installdir>: does what the programs' installers did to the
// machine, so that a generated installation starts like an installed one.
//   quellatro: the program's registry key with the installation folder (PATH) and the CD
//              drive letter (DRIVE), and the system's Audio CD verb that its CD player
//              suspends while it runs.
//   qv57:      nothing in the registry (its installation level is the qv57.cfg file that
//              the data set carries); only the folder is checked.
// Settings the player changed are kept: only the installer's own values are (re)written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/files.h"
#include "host/registry.h"

namespace {

constexpr const char* kQuellatroKey = "SOFTWARE\\Pembrill\\Quellatro";

bool installQuellatro() {
    host::setRegistryProgram("quellatro");
    host::RegKey key;
    if (host::regCreateKey(host::kHkeyLocalMachine, kQuellatroKey, host::kKeyAllAccess, &key) !=
        host::RegStatus::Success) {
        std::fprintf(stderr, "host-install: cannot create the key in %s\n", host::registryFile().c_str());
        return false;
    }
    host::regCloseKey(key);
    // The installation is drive C: as the program sees it, and the program starts there.
    const bool ok = host::regWriteString(host::kHkeyLocalMachine, kQuellatroKey, "PATH", "C:\\") &&
                    host::regWriteDword(host::kHkeyLocalMachine, kQuellatroKey, "DRIVE",
                                        static_cast<uint32_t>(host::cdDriveLetter()));
    if (!ok) {
        std::fprintf(stderr, "host-install: cannot write %s\n", host::registryFile().c_str());
        return false;
    }

    // Windows ships the Audio CD verb as "play"; create it only where it is missing.
    bool created = false;
    if (host::regCreateKey(host::kHkeyClassesRoot, "AudioCD\\shell", host::kKeyAllAccess, &key, &created) ==
        host::RegStatus::Success) {
        uint32_t size = 0;
        if (host::regQueryValue(key, "", nullptr, nullptr, &size) == host::RegStatus::FileNotFound)
            host::regSetValue(key, "", host::RegType::Sz, "play", 5);
        host::regCloseKey(key);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "quellatro") != 0 && std::strcmp(argv[1], "qv57") != 0)) {
        std::fprintf(stderr, "usage: host-install quellatro|qv57 <installdir>\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(argv[2], ec)) {
        std::fprintf(stderr, "host-install: %s is not a folder\n", argv[2]);
        return 1;
    }
    host::setInstallDir(argv[2]);
    if (std::strcmp(argv[1], "quellatro") == 0) return installQuellatro() ? 0 : 1;
    return 0;
}
