// Standard output of the game (see console.h).
#include "platform/system/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/console.h"

int Std_Printf(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        host::consoleOut(std::string_view(small, static_cast<size_t>(n)));
    } else {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, again);
        host::consoleOut(std::string_view(big.data(), static_cast<size_t>(n)));
    }
    va_end(again);
    return n;
}
