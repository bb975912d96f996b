// Whole-file reads and writes of the foundation's streams, in one place.
#pragma once

#include <cstdint>
#include <vector>

/// Reads a whole file named by a DOS-style path: -1 when it does not open, 0 when the read
/// fails, 1 when `bytes` holds it.
int FoundationReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes);
/// Writes a whole file, replacing any existing one; 1 when every byte was written.
int FoundationWriteWholeFile(const char* fileName, const uint8_t* data, uint32_t size);
