// A one-value options text file: a table of option names with a byte each, of which there is
// a single option whose name is empty. Nothing in the game reads or writes it.
#pragma once

#include <cstdint>

/// 0 when the file cannot be opened; else 1, the value reset and set from the file's lines.
int ReadOptions(const char* fileName);
/// Replaces the file with one "name value" line per option; 0 when it cannot be created.
int WriteOptions(const char* fileName);
/// The value of the option with exactly that name; 0 when there is none.
int32_t GetOption(const char* name);
/// 1 when the option exists (its value becomes the byte value), else 0.
int SetOption(const char* name, int32_t value);
