// The text box: words fed in one by one, wrapped at the box's right edge with German
// hyphenation, centred or justified, stopped at a bottom limit, shortened around an
// obstacle rectangle.
#pragma once

#include <cstdint>

struct RastPort;

/// The one text box of the program.
struct Text_Box_State {
    int16_t x, y;
    uint8_t flags;  ///< 1 centre, 2 justify, 4 stay in the small area (y above 93 moves up 7)
    char line[1000];
    int32_t words;
    int32_t bottom;  ///< 0 = no limit
    uint8_t full;    ///< a line would have passed the bottom limit
    int32_t obstacle_left = -1, obstacle_right, obstacle_top, obstacle_bottom;
    int32_t printed;    ///< characters of the lines before the current one, each with its break
    int32_t added;      ///< characters the box added itself: justification blanks, hyphens
    int32_t gaps[200];  ///< line length behind each word, where the gap after it begins
    int32_t cursor;     ///< the text entry's cursor relative to the current line
};
extern Text_Box_State Text_Box;

int16_t Text_Wort_Ausgeben(RastPort* rp, const char* word, int32_t width, int32_t x, int32_t y, int32_t kind,
                           int32_t flags, int32_t colour);
uint8_t Text_Umbrechen(RastPort* rp, const char* text, int32_t width, int32_t colour);
void Print_Centered(RastPort* rp, const char* text, int32_t x1, int32_t x2, int32_t y, int32_t colour);

