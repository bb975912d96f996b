// The programs' single-byte code pages (Windows 1252 and DOS 437) against Unicode: the one table
// of each, used by the host at its edges (SDL text, window titles, message boxes) and by the
// data generators that draw the programs' fonts.
#pragma once

#include <cstdint>

#include "host/window.h"

namespace host {

/// The Unicode character of a code page byte; bytes below 0x80 are themselves, and the bytes
/// the code page leaves without a character give 0.
char32_t unicodeOfByte(CodePage page, uint8_t byte);

}  // namespace host
