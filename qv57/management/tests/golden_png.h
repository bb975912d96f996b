// The club screens' PNG goldens: the headless screen compared with its stored picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "datakit/bytes.h"
#include "host/display.h"
#include "platform/display/display.h"
#include "test_paths.h"

namespace managementtest {

/// Compares the shown screen with golden/<name>.png; a missing golden (or QV57_GOLDEN_UPDATE)
/// writes it. HOST_SCREENSHOT_DIR also keeps a copy there.
inline void golden_png(const std::string& name) {
    Wait_Vbl(1);
    const auto dir = std::filesystem::temp_directory_path();
    const std::string shot = (dir / ("qv57-" + name + ".png")).string();
    ASSERT_TRUE(host::saveScreenshot(shot));
    const std::string path =
        std::string(PROJECT_SOURCE_PATH) + "/qv57/management/tests/golden/" + name + ".png";
    const auto made = datakit::readFile(shot);
    std::filesystem::remove(shot);
    if (const char* keep = std::getenv("HOST_SCREENSHOT_DIR"))
        datakit::writeFile(std::filesystem::path(keep) / (name + ".png"), made);
    if (!std::filesystem::exists(path) || std::getenv("QV57_GOLDEN_UPDATE")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(datakit::writeFile(path, made));
        return;
    }
    EXPECT_EQ(made, datakit::readFile(path)) << "screen differs from " << path;
}

}  // namespace managementtest
