// The programs' console output, converted to UTF-8 (see console.h).
#include "host/console.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "common/ui_internal.h"
#include "host/app.h"

namespace host {

namespace {

// Both public writers go through one helper, which converts before it takes the mutex the two
// streams share and flushes before it lets go, so that texts from two threads do not mix.
std::mutex& consoleMutex() {
    static std::mutex m;
    return m;
}

void write(std::FILE* to, std::string_view text) {
    const std::string utf8 = detail::codePageToUtf8(appConfig().codePage, text);
    std::lock_guard lock(consoleMutex());
    std::fwrite(utf8.data(), 1, utf8.size(), to);
    std::fflush(to);
}

}  // namespace

void consoleOut(std::string_view text) {
    write(stdout, text);
}

void consoleError(std::string_view text) {
    write(stderr, text);
}

bool consoleIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace host
