// Blocks and the two background pictures parked in files of the temporary folder.
#pragma once

#include <cstdint>

/// Writes size bytes to the named file of the temporary folder; nothing when data is null or
/// the file cannot be created.
void Save_Tmp(const char* name, const void* data, int32_t size);
/// 1 after reading size bytes of the named file into data; 0 when data is null or the file
/// cannot be opened.
int Load_Tmp(const char* name, void* data, int32_t size);
/// Mode 1 parks Background2RP in "offscr1.tmp" and frees it; mode 2 also BackgroundRP in
/// "offscr2.tmp".
void Save_Offscreens(int32_t mode);
/// Re-creates the parked pictures and reads them back; the program ends when a picture cannot
/// be had.
void Load_Offscreens(int32_t mode);
