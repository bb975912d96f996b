// The programs' console lines leave in UTF-8, converted from each program's code page.
#include "host/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/headless.h"

namespace {

using namespace host;

TEST(Console, LinesAreConvertedFromTheProgramsCodePage) {
    {
        // The inner block ends this session before the next one starts with another code page.
        headless::Session session({"qv57", CodePage::Dos437});
        testing::internal::CaptureStdout();
        // In code page 437 the bytes 81, 94 and 84 are ü, ö and ä. A hex escape takes in every hex
        // digit that follows, so the letter after one must not be a digit or a to f.
        consoleOut("f\x81r, k\x94nnen, w\x84hrend\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "für, können, während\n");
        testing::internal::CaptureStderr();
        consoleError("\x8e\x99\x9a \xe1\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ÄÖÜ ß\n");
    }
    headless::Session session({"quellatro", CodePage::Windows1252});
    testing::internal::CaptureStdout();
    consoleOut("f\xfcr 5 \x80\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "für 5 €\n");
}

// Standard output replaced by another descriptor for the test's lifetime.
class StdoutOn {
public:
    explicit StdoutOn(int fd) : m_saved(::dup(STDOUT_FILENO)) {
        // Text still in the buffer belongs to the old descriptor and must leave before the switch;
        // the destructor does the same before switching back.
        std::fflush(stdout);
        ::dup2(fd, STDOUT_FILENO);
    }
    ~StdoutOn() {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved;
};

TEST(Console, OnlyATerminalCountsAsOne) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    {
        StdoutOn out(pipe[1]);
        EXPECT_FALSE(consoleIsTerminal());
    }
    ::close(pipe[0]);
    ::close(pipe[1]);

    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminals";
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    {
        // The inner block puts standard output back before the terminal is closed.
        StdoutOn out(terminal);
        EXPECT_TRUE(consoleIsTerminal());
    }
    ::close(terminal);
    ::close(master);
}

}  // namespace
