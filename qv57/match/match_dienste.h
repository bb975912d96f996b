// A small service of the match code that the pre-match screen uses: the club's full name.
#pragma once

#include <cstdint>

/// The club's full name; a ':' in the stored name expands to text 1154.
char* Vereinsname_Text(int32_t club, char* text, int32_t size);
