// The README's headless examples, played as a reader would play them: each input script it
// writes with `cat > FILE <<'END'` and the command that runs it with `scripts/run`, here on the
// test's own installation. Each must reach what its text promises and end by itself, so that
// the README cannot drift from the programs.
#include <string>
#include <vector>

#include "program_run.h"

namespace {

struct Example {
    std::string script;   ///< the input script's lines
    std::string command;  ///< the command line that plays it (its continuation lines joined)
};

/// Every example of the README whose command starts `program` through scripts/run.
std::vector<Example> readmeExamples(const std::string& program) {
    const std::string text = readText(fs::path(PROJECT_SOURCE_PATH) / "README.md");
    std::vector<Example> found;
    for (size_t at = text.find("cat > "); at != std::string::npos; at = text.find("cat > ", at + 1)) {
        const size_t start = text.find("<<'END'\n", at);
        const size_t end = text.find("\nEND\n", start);
        if (start == std::string::npos || end == std::string::npos) break;
        const std::string file = text.substr(at + 6, text.find(' ', at + 6) - at - 6);
        Example e;
        e.script = text.substr(start + 8, end + 1 - start - 8);
        // The command: from the line naming the script's file to the end of the code block.
        const size_t block = text.find("```", end);
        const size_t use = text.find("HOST_INPUT_SCRIPT=" + file, end);
        if (use == std::string::npos || use > block) continue;
        const size_t line = text.rfind('\n', use) + 1;
        std::string command = text.substr(line, block - line);
        for (size_t cont; (cont = command.find("\\\n")) != std::string::npos;) command.replace(cont, 2, " ");
        command = command.substr(0, command.find('\n'));
        e.command = command;
        if (command.find("scripts/run " + program) != std::string::npos) found.push_back(std::move(e));
    }
    return found;
}

/// Plays each of the program's examples: it runs on the virtual clock, ends by itself with 0
/// and writes `reached` on the debug channels `log`.
void playExamples(const std::string& program, const char* generator, const char* log, const std::string& reached) {
    const std::vector<Example> examples = readmeExamples(program);
    ASSERT_FALSE(examples.empty()) << "no example of " << program;
    const Installation inst(program, generator);
    ASSERT_TRUE(inst.ready()) << readText(inst.root() / "generate.log");
    int n = 0;
    for (const Example& e : examples) {
        SCOPED_TRACE(e.command);
        EXPECT_NE(e.command.find("HOST_BACKEND=headless"), std::string::npos);
        EXPECT_NE(e.command.find("HOST_VIRTUAL_CLOCK=1"), std::string::npos) << "repeatable only on the virtual clock";
        const size_t frames = e.command.find("HOST_SCREENSHOT_DIR=");
        ASSERT_NE(frames, std::string::npos);
        const std::string folder = e.command.substr(frames + 20, e.command.find(' ', frames) - frames - 20);
        EXPECT_NE(folder.find(program), std::string::npos) << "each example keeps its frames in a folder of its own";
        setenv("HOST_LOG", log, 1);
        const Installation::Run run = inst.play("example" + std::to_string(n++), e.script, {}, false);
        unsetenv("HOST_LOG");
        EXPECT_EQ(run.code, 0) << "it ends by itself\n" << run.output;
        EXPECT_NE(run.output.find(reached), std::string::npos) << run.output;
        EXPECT_FALSE(run.frameFiles.empty());
    }
}

TEST(ReadmeExamples, TheStrategyExampleReachesTheCityMapAndEnds) {
    playExamples("quellatro", DATAKIT_QUELLATRO_EXE, "weekly:debug", "log strip of the city map");
}

TEST(ReadmeExamples, TheFootballExampleReachesTheFirstTurnAndEnds) {
    playExamples("qv57", DATAKIT_QV57_EXE, "turn:debug", "turn of manager 0 begins");
}

}  // namespace
