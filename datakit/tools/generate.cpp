// datakit-<program> DIR: writes a complete installation folder (with its CD folder) for the
// default game of one program.
#include <cstdio>
#include <filesystem>

#include "datakit/generator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datakit-%s DIR\n", DATAKIT_PROGRAM);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "datakit: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    return datakit::generateInstallation(DATAKIT_PROGRAM, dir) ? 0 : 1;
}
