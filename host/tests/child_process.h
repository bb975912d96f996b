// Child-process entry points of a test executable. A test that needs a fresh process (another
// backend, a display of its own) runs this executable again with HOST_TEST_CHILD naming the
// entry; only that child registers the entry as a test, so ctest never lists it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace hosttest {

class ChildEntry {
public:
    ChildEntry(const char* suite, const char* name, void (*body)(), const char* file, int line) {
        const char* wanted = std::getenv("HOST_TEST_CHILD");
        if (!wanted || std::string(wanted) != std::string(suite) + "." + name) return;
        testing::RegisterTest(suite, name, nullptr, nullptr, file, line, [body]() -> testing::Test* {
            return new Body(body);
        });
    }

private:
    class Body : public testing::Test {
    public:
        explicit Body(void (*body)()) : m_body(body) {}
        void TestBody() override { m_body(); }

    private:
        void (*m_body)();
    };
};

/// The command line (for std::system) that runs this executable's child entry "Suite.Name";
/// `environment` holds the child's extra variables ("A=1 B=2"), put after the entry's own.
inline std::string childCommand(const std::string& entry, const std::string& environment = {}) {
    return "env HOST_TEST_CHILD=" + entry + " " + environment + " /proc/" + std::to_string(::getpid()) +
           "/exe --gtest_filter=" + entry;
}

}  // namespace hosttest

/// HOST_CHILD_ENTRY(SdlChild, Run) { ...the child's work... }
#define HOST_CHILD_ENTRY(suite, name)                                                          \
    static void suite##_##name##_child();                                                      \
    static const hosttest::ChildEntry suite##_##name##_entry(#suite, #name, suite##_##name##_child, \
                                                             __FILE__, __LINE__);              \
    static void suite##_##name##_child()
