// Defaults of the hooks into the rest of the game.
#include "platform/system/hooks.h"

#include <cstdio>

#include "platform/system/console.h"

namespace {
// Passes program errors to a replaceable hook that prints by default, and ends the process after
// stopping the program and flushing its output.
void print_program_error(int32_t code) {
    Std_Printf("PROGFEHLERNR: %ld\n", static_cast<long>(code));
}
}  // namespace

Program_Error_Fn Program_Error_Hook = print_program_error;

void Platform_Program_Error(int32_t code) {
    // A null hook drops the notice.
    if (Program_Error_Hook) Program_Error_Hook(code);
}

#include "host/app.h"
#include "platform/system/shell.h"

[[noreturn]] void Exit_Process(int code) {
    Stop_Program();
    std::fflush(stdout);
    std::fflush(stderr);
    host::terminateProcess(code);
}
