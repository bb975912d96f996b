// The program's first start on a machine: the data files summed into the checksum that network
// players compare, and the defaults of the registry settings, while a small dialog asks the
// user to wait.
#pragma once

#include <cstdint>

namespace host {
class Window;
}

/// The data files summed on the first run, relative to the installation folder, in order; a
/// null entry ends the table.
extern const char* const kDataChecksumFiles[];

/// Runs the first-run step unless "FirstTime" says it has run: 1 when it ran, 0 otherwise.
int32_t RunFirstTimeSetup(void* instance);
/// Reads "Checksum": 1 when it exists as a number.
int32_t ReadDataChecksum(uint32_t* value);
/// The little-endian 32-bit words of one file added up; the 1-3 bytes after the last whole
/// word do not count. A missing ".txt" file is read as its ".xtx" form; a missing file is 0.
uint32_t SumFileWords(const char* name);
/// The sum over the whole table, without the registry.
uint32_t ComputeDataChecksum();
/// Writes the defaults of the program's settings.
void WriteRegistryDefaults();
/// The wait dialog's procedure: centres it on the screen and keeps it on top.
bool FirstRunDialogProc(host::Window& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
