// datakit-<program> DIR: writes a complete installation folder (with its CD folder) for the
// default game of one program.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "datakit/generator.h"

namespace {

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: datakit-%s DIR\n"
                 "Writes the default installation of %s, with its CD folder, into DIR.\n"
                 "A folder whose name starts with '-' is given as ./NAME.\n",
                 DATAKIT_PROGRAM, DATAKIT_PROGRAM);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    // An option is never taken for a folder name.
    if (argc != 2 || argv[1][0] == '-') {
        usage(stderr);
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
