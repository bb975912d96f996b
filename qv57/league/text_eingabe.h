// The one text editor of the game: a zero-terminated text edited in place in a box of the
// screen, word-wrapped by the text box, with a cursor in insert or overwrite mode.
#pragma once

#include <cstdint>

struct RastPort;

/// The editor's state while it runs; the cursor drawing reads and writes it after each line.
struct Text_Eingabe_Zustand {
    uint8_t aktiv;         ///< the cursor-drawing switch: on while the editor runs
    int32_t cursor;        ///< index into the text
    uint8_t einfuegen;     ///< 1 insert, 0 overwrite
    uint8_t erste_taste;   ///< the first typed character replaces the whole text
    uint8_t vertikal;      ///< pending move: 0 none, 1 one line up, 2 one line down
    int32_t cursor_x;      ///< where the cursor was drawn last
    int32_t cursor_y;
    uint8_t x_halten;      ///< the last key was up or down: repeated moves keep the column
    int32_t farbe;         ///< cursor colour (5-6-5)
    int32_t schrift_hoehe;
    int32_t zeilen_hoehe;  ///< font height + 1
    int32_t zeilen;        ///< lines the box holds
    uint8_t text_ende;     ///< 0 printing, 1 the final pass, 2 the final pass of a text ending in a blank
};
extern Text_Eingabe_Zustand Eingabe;

/// Edits text (max_length + 1 bytes) in the box at x, y; 1 when accepted, 0 when cancelled.
/// The text is edited in place also when the player cancels.
int32_t Text_Eingabe(char* text, int32_t max_length, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t colour, int32_t cursor_colour);
/// Draws the box, the wrapped text and (while the editor runs) the cursor on the screen;
/// true when the text fits the box. The background is the picture saved at the start.
bool Text_Feld_Zeichnen(RastPort* background, const char* text, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t colour);
