// The headless backend's run of a program's entry (see program_run.cpp).
#pragma once

#include <functional>

namespace host::detail {

/// Runs programMain on its own thread and returns its result, keeping the virtual clock and
/// playing the input script the settings ask for meanwhile; 2 without starting the program when
/// the input script cannot be read.
int runProgramThread(std::function<int()> programMain);

/// True once a run on the virtual clock has played its whole input script (at once when it has
/// none): nobody will ever press anything again.
bool inputScriptEnded();

}  // namespace host::detail
