// The game's lines on standard output (help text, start-up lines, notices): printf in the
// game's code page, converted by the host for the terminal.
#pragma once

/// printf to standard output; returns the bytes formatted (before the conversion).
int Std_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
