// What a newcomer does first, as far as this machine can show it: a clean clone's setup finds
// every package in place, and scripts/run starts each program headless from its own data set,
// making the screenshot folder it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

struct Shell {
    int code = -1;
    std::string output;
};

/// Runs a command under bash with its output (stdout and stderr) kept in `log`.
Shell run(const std::string& command, const fs::path& log) {
    const std::string cmd = "bash -c '" + command + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    Shell s;
    s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    s.output = text.str();
    return s;
}

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("fresh_machine_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path m_root;
};

TEST_F(FreshMachine, ACleanCloneFindsEveryPackageItNeedsInstalled) {
    if (!fs::exists(fs::path(PROJECT_SOURCE_PATH) / ".git")) GTEST_SKIP() << "the sources are not a git checkout";
    const fs::path clone = m_root / "clone";
    const Shell cloned = run("git clone -q \"" PROJECT_SOURCE_PATH "\" \"" + clone.string() + "\"", m_root / "clone.log");
    ASSERT_EQ(cloned.code, 0) << cloned.output;
    const Shell setup = run("bash \"" + (clone / "scripts" / "setup").string() + "\"", m_root / "setup.log");
    EXPECT_EQ(setup.code, 0) << setup.output;
    // Everything was installed by the run that built these tests: nothing is fetched again.
    EXPECT_EQ(setup.output.find("installing"), std::string::npos) << setup.output;
}

// Each program from scripts/run, headless, on this build (its configuration kept), with a data
// set written to a folder of its own and a screenshot folder that does not exist yet.
struct Start {
    const char* program;
    const char* script;  ///< an input script that ends the program
};

class FreshMachineStart : public FreshMachine, public ::testing::WithParamInterface<Start> {};

TEST_P(FreshMachineStart, ScriptsRunStartsTheProgramHeadlessAndMakesItsScreenshotFolder) {
    const Start& s = GetParam();
    const fs::path frames = m_root / "not" / "yet" / "frames";
    std::ofstream(m_root / "input.txt") << s.script;
    fs::create_directories(m_root / "runtime");
    const std::string env = "BUILD_DIR=\"" PROJECT_BUILD_PATH "\" JOBS=1 DATA_DIR=\"" + (m_root / "data").string() +
                            "\" HOST_REGISTRY_FILE=\"" + (m_root / "registry.txt").string() + "\" XDG_RUNTIME_DIR=\"" +
                            (m_root / "runtime").string() + "\" HOST_BACKEND=headless HOST_VIRTUAL_CLOCK=1 HOST_INPUT_SCRIPT=\"" +
                            (m_root / "input.txt").string() + "\" HOST_SCREENSHOT_DIR=\"" + frames.string() +
                            "\" ASAN_OPTIONS=detect_leaks=0 ";
    const Shell started = run(env + "timeout 600 bash \"" PROJECT_SOURCE_PATH "/scripts/run\" " + s.program,
                              m_root / "run.log");
    EXPECT_EQ(started.code, 0) << started.output;
    EXPECT_NE(started.output.find("writing the default data set"), std::string::npos) << started.output;
    EXPECT_TRUE(fs::exists(frames / "frame-000001.png")) << started.output;
    EXPECT_TRUE(fs::exists(m_root / "data" / ".complete"));
    // The single-instance lock goes with the program (the build's compiler cache may keep its
    // own temporary folder there).
    for (const auto& e : fs::directory_iterator(m_root / "runtime"))
        EXPECT_NE(e.path().extension(), ".lock") << "left behind: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, FreshMachineStart,
    ::testing::Values(Start{"quellatro", "at 2000 key Escape\nafter 3000 key Escape\nafter 5000 close\nafter 1000 close\n"},
                      Start{"qv57", "frame 40 button left down\nafter 2000 button left up\nafter 5000 close\n"
                                    "after 1000 close\n"}),
    [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.program); });

}  // namespace
