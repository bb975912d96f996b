// Standard output and standard error: stands in for the console that the programs' start-up
// lines and help texts were printed to.
//
// Text comes in the program's code page (AppConfig::codePage, app.h) and leaves as UTF-8, the
// encoding of the terminal, so that "für" reads right. Callable from any thread; each call
// writes its text whole and flushes it.
#pragma once

#include <string_view>

namespace host {

/// Writes the text to standard output.
void consoleOut(std::string_view text);
/// Writes the text to standard error.
void consoleError(std::string_view text);
/// True when standard output is a terminal (not a file or a pipe): progress that redraws
/// its line with a carriage return reads well only there.
bool consoleIsTerminal();

}  // namespace host
