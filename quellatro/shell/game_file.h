// File reading and message boxes as the picture, font and video code of the shell use them:
// whole files by their DOS names, boxes over the active window with the cursor shown first.
#pragma once

#include <cstdint>
#include <vector>

#include "host/dialog.h"

/// Reads a whole file by its DOS name (resolved case-insensitively under the installation).
bool ReadGameFile(const char* name, std::vector<uint8_t>& out);
/// A message box over the active window with an OK button; shows the cursor first.
void ShowShellMessage(const char* text, const char* caption, host::MessageBoxIcon icon = host::MessageBoxIcon::None);
