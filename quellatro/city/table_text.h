// Small readers shared by the city's text tables: a file loaded whole into a buffer, numbers
// cut to the width of the field they fill, and text fields bounded by the record that keeps
// them. Each returns 1 or 0 so that a table's loader can AND them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CBuffer;

namespace tabletext {

/// Loads a data file (a missing .txt falls back to its scrambled twin); 0 when it cannot.
int LoadFile(CBuffer& b, const char* fileName);

/// A decimal read as 32 bits and cut to the width of the destination.
int ReadU8(CBuffer& b, uint8_t& v);
int ReadI16(CBuffer& b, int16_t& v);
int ReadI32(CBuffer& b, int32_t& v);

/// A text field up to the next tab or line end. A field longer than maxLength is cut to it
/// and the cut is logged with the file name: the records keep fixed-size names.
int ReadText(CBuffer& b, std::string& out, size_t maxLength, const char* fileName);

/// Longest display text a table field may carry.
inline constexpr size_t kTextFieldMax = 1023;

}  // namespace tabletext
