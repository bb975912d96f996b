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
                 "       datakit-%s --variant NAME DIR\n"
                 "Writes the default installation of %s, with its CD folder, into DIR;\n"
                 "with a variant, that variant of it (a test's fixture).\n"
                 "A folder whose name starts with '-' is given as ./NAME.\n",
                 DATAKIT_PROGRAM, DATAKIT_PROGRAM, DATAKIT_PROGRAM);
}

}  // namespace

// Exits with 0 on success or requested help, 1 when the folder, the installation or the variant
// fails, and 2 for bad arguments.
int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    const char* variant = nullptr;
    if (argc == 4 && std::strcmp(argv[1], "--variant") == 0) {
        variant = argv[2];
        // Both forms now have DIR in argv[1]: `--variant small out` goes from argc 4 to 2, with
        // "out" in argv[1].
        argv += 2, argc -= 2;
    }
    // An option is never taken for a folder name.
    if (argc != 2 || argv[1][0] == '-') {
        usage(stderr);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code this does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "datakit: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    if (!datakit::generateInstallation(DATAKIT_PROGRAM, dir)) return 1;
    // The variant changes a finished installation, so it must come second. Without one, the `||`
    // stops early and the result is 0.
    return !variant || datakit::applyVariant(DATAKIT_PROGRAM, variant, dir) ? 0 : 1;
}
