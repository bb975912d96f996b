// SDL stays behind the host: no program, datakit or host interface file names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Layering, SdlAppearsOnlyInTheSdlBackend) {
    namespace fs = std::filesystem;
    const fs::path root = PROJECT_SOURCE_PATH;
    const char* folders[] = {"quellatro",        "qv57", "datakit", "host/include", "host/src/common",
                             "host/src/headless"};
    for (const char* folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            EXPECT_EQ(s.find("SDL_"), std::string::npos) << entry.path();
            EXPECT_EQ(s.find("<SDL"), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
