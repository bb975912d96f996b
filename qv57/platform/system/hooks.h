// Calls into parts of the game that live outside the platform folder. Each is a hook its
// owner may register at start; otherwise the plain default here runs.
#pragma once

#include <cstdint>

/// The program-error notice: the default writes "PROGFEHLERNR: %ld" to standard output.
using Program_Error_Fn = void (*)(int32_t code);
extern Program_Error_Fn Program_Error_Hook;
void Platform_Program_Error(int32_t code);

/// Ends the process with an exit code after stopping the background thread; every end of
/// the program that is not a normal one uses a non-zero code.
[[noreturn]] void Exit_Process(int code);
