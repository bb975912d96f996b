// Program errors: a notice with the error number for codes of 100 and above, one at a time.
#include "platform/program_error.h"

#include <cstdio>

#include "platform/seams.h"

namespace {
bool showing = false;
// The platform modules raise their program errors through the hook.
const bool hooked = (Program_Error_Hook = Program_Error, true);
}  // namespace

void Program_Error(int32_t code) {
    if (code < 100 || showing) return;
    showing = true;
    std::printf("PROGFEHLERNR: %ld\n", static_cast<long>(code));
    std::fflush(stdout);
    showing = false;
}
