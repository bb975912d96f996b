// The generators' cache shared by the test processes: a step sequence runs once, later runs of
// it copy the same files and folders, and a folder changed by anyone else in between runs the
// step itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "datakit/scratch_dirs.h"
#include "datakit/step_cache.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Counted {
    int runs = 0;
    datakit::GeneratorFn fn(const std::string& file, const std::string& text) {
        return [this, file, text](const fs::path& dir) {
            ++runs;
            fs::create_directories((dir / file).parent_path());
            std::ofstream(dir / file, std::ios::binary) << text;
            return true;
        };
    }
};

}  // namespace

TEST(StepCache, ASequenceRunsOnceAndIsCopiedAfterwardsUnlessTheFolderWasTouched) {
    const fs::path root = datakit::scratchDir("datakit-stepcache", "root");
    fs::create_directories(root);
    ::setenv("DATAKIT_STEP_CACHE", root.c_str(), 1);
    Counted a, b;
    auto run = [&](const fs::path& dir, bool touch) {
        fs::create_directories(dir);
        EXPECT_TRUE(datakit::runStepCached("test", "a", a.fn("x/one.bin", "first"), dir));
        if (touch) std::ofstream(dir / "extra.txt") << "someone else";
        EXPECT_TRUE(datakit::runStepCached("test", "b", b.fn("two.bin", "second"), dir));
    };
    run(root / "d1", false);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
    // The same sequence into a fresh folder: both steps come from the cache.
    run(root / "d2", false);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
    EXPECT_EQ(readAll(root / "d2" / "x" / "one.bin"), "first");
    EXPECT_EQ(readAll(root / "d2" / "two.bin"), "second");
    // Another writer between the steps: the second step runs as it stands.
    run(root / "d3", true);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 2);
    EXPECT_EQ(readAll(root / "d3" / "two.bin"), "second");
    // A folder that already holds files of its own is never served from the cache.
    fs::create_directories(root / "d4");
    std::ofstream(root / "d4" / "own.txt") << "mine";
    EXPECT_TRUE(datakit::runStepCached("test", "a", a.fn("x/one.bin", "first"), root / "d4"));
    EXPECT_EQ(a.runs, 2);
    ::unsetenv("DATAKIT_STEP_CACHE");
}

TEST(StepCache, AFailedStepStoresNothing) {
    const fs::path root = datakit::scratchDir("datakit-stepcache", "fail");
    fs::create_directories(root / "d");
    ::setenv("DATAKIT_STEP_CACHE", root.c_str(), 1);
    int runs = 0;
    auto failing = [&](const fs::path&) { return ++runs, false; };
    EXPECT_FALSE(datakit::runStepCached("test", "f", failing, root / "d"));
    EXPECT_FALSE(datakit::runStepCached("test", "f", failing, root / "d"));
    EXPECT_EQ(runs, 2);
    ::unsetenv("DATAKIT_STEP_CACHE");
}

TEST(StepCache, AnEmptyFolderAStepLeavesComesBackFromTheCache) {
    const fs::path root = datakit::scratchDir("datakit-stepcache", "folders");
    fs::create_directories(root);
    ::setenv("DATAKIT_STEP_CACHE", root.c_str(), 1);
    int runs = 0;
    auto step = [&](const fs::path& dir) {
        ++runs;
        fs::create_directories(dir / "save" / "slot1");
        fs::create_directories(dir / "tmp");
        std::ofstream(dir / "data.bin", std::ios::binary) << "data";
        return true;
    };
    for (const char* name : {"d1", "d2"}) {
        fs::create_directories(root / name);
        EXPECT_TRUE(datakit::runStepCached("test", "folders", step, root / name));
        EXPECT_TRUE(fs::is_directory(root / name / "save" / "slot1")) << name;
        EXPECT_TRUE(fs::is_directory(root / name / "tmp")) << name;
        EXPECT_EQ(readAll(root / name / "data.bin"), "data") << name;
    }
    EXPECT_EQ(runs, 1);
    ::unsetenv("DATAKIT_STEP_CACHE");
}
