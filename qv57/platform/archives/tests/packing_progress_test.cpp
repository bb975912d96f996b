// The packer's progress: the game's own line redrawn over itself, and the data generator's one
// line for a whole run of packed pictures, redrawn on a terminal and in quarters in a log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datakit/qv57/archives.h"
#include "platform/archives/packer.h"

namespace {

using datakit::qv57::PackingProgress;
using Bytes = std::vector<uint8_t>;

// Picture-like rows that pack slowly enough to report many steps.
Bytes rows(size_t n) {
    Bytes b(n);
    uint32_t s = uint32_t(n);
    for (size_t i = 0; i < n; ++i) b[i] = (i % 64) < 40 ? uint8_t(i / 640) : uint8_t((s = s * 1664525u + 1013904223u) >> 28);
    return b;
}

TEST(PackingProgress, TheGameRedrawsItsLineOnEveryPercent) {
    const Bytes in = rows(60000);
    Bytes out(in.size());
    testing::internal::CaptureStdout();
    Pack(in.data(), out.data(), uint32_t(in.size()));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown.rfind("Packe daten: 0%\r", 0), 0u);
    EXPECT_NE(shown.find("Packe daten: 50%\r"), std::string::npos);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.back(), '\r');
}

TEST(PackingProgress, ALogGetsAPlainLineAtEachQuarterOfTheWholeRun) {
    testing::internal::CaptureStdout();
    {
        PackingProgress run(60000 + 20000, false);
        datakit::qv57::imgFile(rows(60000), true);
        datakit::qv57::imgFile(rows(20000), true);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Packe daten: 25%\nPacke daten: 50%\nPacke daten: 75%\nPacke daten: 100%\n");
}

TEST(PackingProgress, ATerminalSeesOneLineRedrawnAndEndedOnce) {
    testing::internal::CaptureStdout();
    {
        PackingProgress run(60000 + 20000, true);
        datakit::qv57::imgFile(rows(60000), true);
        datakit::qv57::imgFile(rows(20000), true);
    }
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown.rfind("\rPacke daten: ", 0), 0u);
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\r'), 20);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
    EXPECT_NE(shown.find("\rPacke daten: 75%"), std::string::npos);
    const std::string end = "\rPacke daten: 100%\n";
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

TEST(PackingProgress, PackingOutsideARunIsSilent) {
    testing::internal::CaptureStdout();
    datakit::qv57::imgFile(rows(30000), true);
    {
        PackingProgress nothing(0, false);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
