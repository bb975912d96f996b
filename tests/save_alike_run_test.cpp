// The strategy game started in two installations whose folders differ, a new game played to its
// management screens on each and saved into a slot: both programs write the same file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "datakit/install_path.h"
#include "program_run.h"

TEST(SaveAlikeRun, TwoProgramsSaveTheSameNewGameByteForByte) {
    const Installation first("quellatro", DATAKIT_QUELLATRO_EXE);
    // The second lies a longer way down, so a folder name reaching the file would show.
    const fs::path deeper = fs::temp_directory_path() / ("save-alike-" + std::string(40, 'x') + "-" +
                                                         fs::read_symlink("/proc/self").filename().string());
    fs::create_directories(deeper);
    const char* tmp = std::getenv("TMPDIR");
    const std::string kept = tmp ? tmp : "";
    setenv("TMPDIR", deeper.c_str(), 1);
    const Installation second("quellatro", DATAKIT_QUELLATRO_EXE);
    if (tmp) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_TRUE(first.ready()) << readText(first.root() / "generate.log");
    ASSERT_TRUE(second.ready()) << readText(second.root() / "generate.log");
    const std::string script = strategyNewGame() + screensUp() + saveIntoSlot(1, "alike");
    Installation::Run a;
    std::thread other([&] { a = first.play("run", script, {}, false); });
    const Installation::Run b = second.play("run", script, {}, false);
    other.join();
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    const std::string x = readText(datakit::installPath(first.install(), "Saved Games\\alike.01"));
    const std::string y = readText(datakit::installPath(second.install(), "Saved Games\\alike.01"));
    ASSERT_FALSE(x.empty()) << a.output;
    EXPECT_TRUE(x == y) << "saves of " << x.size() << " and " << y.size() << " bytes differ";
    std::error_code ec;
    fs::remove_all(deeper, ec);
}
