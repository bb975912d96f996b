// The installation's empty save folders, as the installer made them: the load pages list them
// and the first weekly save writes into "Saved Games".
#include <filesystem>
#include <system_error>

#include "datakit/generator.h"

namespace datakit::quellatro {

DATAKIT_GENERATOR(quellatro, save_folders) {
    std::error_code error;
    for (const char* folder : {"Saved Games", "Multiplayer Saved Games"}) {
        std::filesystem::create_directories(dir / folder, error);
        if (error) return false;
    }
    return true;
}

}  // namespace datakit::quellatro
