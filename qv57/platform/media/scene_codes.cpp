// Goal-scene commentary codes.
#include "platform/media/scene_codes.h"

#include <cstdio>
#include <cstring>

#include "platform/display/rastport.h"

// Turns a commentary code into up to four sample file names written to the caller's slots, and
// frees the two shared work pictures, whose pointers then hold what Free_RP returns.
RastPort* Presentation_Pictures[2] = {nullptr, nullptr};

namespace {

// The character at position p, or 0 past the end of the code.
char at(const char* code, size_t length, size_t p) {
    return p < length ? code[p] : 0;
}

}  // namespace

// A code that does not begin with K gives 0. Character 1 is skipped unread, and slots that get no
// name keep their old content.
int32_t Parse_Scene_Comment(const char* code, char (*slots)[13]) {
    if (!code || code[0] != 'K' || !slots) return 0;
    const size_t length = std::strlen(code);
    size_t pos = 2;
    int filled = 0;
    while (pos < length && code[pos]) {
        const char c = code[pos];
        const size_t p = pos;
        // A reference whose fixed positions lie past the end of the code is left out.
        auto have = [&](size_t last) { return last < length; };
        if (c == 'S') {
            if (at(code, length, p + 1) == '0') {
                if (have(p + 4))
                    std::snprintf(slots[filled++], 13, "C%c%c%c.WAV", code[p + 2], code[p + 3], code[p + 4]);
            } else if (have(p + 4)) {
                std::snprintf(slots[filled++], 13, "C%c%c%c%c.WAV", code[p + 1], code[p + 2], code[p + 3],
                              code[p + 4]);
            }
        } else if (c == 'T') {
            // The longest name, such as K12Z34Z5.WAV, has 12 characters and with its end zero
            // fills the slot exactly.
            if (have(p + 14))
                std::snprintf(slots[filled++], 13, "K%c%cZ%c%cZ%c.WAV", code[p + 3], code[p + 4],
                              code[p + 13], code[p + 14], code[p + 9]);
        } else if (c == 'Z') {
            if (have(p + 4)) std::snprintf(slots[filled++], 13, "ZA%c%c.WAV", code[p + 3], code[p + 4]);
        }
        // The scan moves on by one character, not past the whole reference, so letters inside a
        // reference are examined too. After a fourth name the result is the character right behind
        // that reference's letter.
        ++pos;
        if (filled == 4) break;
    }
    return static_cast<unsigned char>(at(code, length, pos));
}

void Free_Presentation_Pictures() {
    for (RastPort*& rp : Presentation_Pictures)
        if (rp) rp = Free_RP(rp);
}
