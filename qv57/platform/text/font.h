// Bitmap fonts of the football game (".fnt"), their binding to pictures and the plain text
// printers.
#pragma once

#include <atomic>
#include <cstdint>

struct RastPort;

struct Font {
    int16_t value;        ///< the 16-bit value of the file that nothing uses
    uint8_t first, last;  ///< character codes
    int32_t height;       ///< glyph height
    uint16_t* positions;  ///< x of each glyph in the sheet
    uint8_t* widths;      ///< width of each glyph
    uint8_t* palette;     ///< the font's own 768-byte palette, or null
    int32_t ink;          ///< current ink colour of the converted sheet
    int32_t spacing;      ///< extra pixels after every character
    RastPort* sheet;      ///< the glyph sheet as read (depth marker 1)
    RastPort* converted;  ///< the sheet at the depth asked for; every printer copies from it
};

/// The process-wide 256-byte text buffer of the screens' layout lines and readers' errors.
extern char Line_Buffer[256];
/// The text buffer pictures: line and edge pictures of 640 x 50, the strip of 640 x 15.
extern RastPort* Text_Line_RP;
extern RastPort* Text_Edge_RP;
extern RastPort* Text_Strip_RP;
/// Keeps a layout or direct print from nesting.
extern uint8_t Text_Print_Busy;

Font* Open_Font(const char* path, int32_t palette_flag, int32_t depth);
Font* Free_Font(Font* font);
int Open_Text_Buffers();
void Free_Text_Buffers();
int32_t Set_Font(RastPort* rp, Font* font, int32_t mode, int32_t spacing);
void Set_Font_Color(Font* font, int32_t colour);
uint32_t Text_Width(const Font* font, const char* text);
void Print_Text(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour);
void Print_Right(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour);
void Print_Text_Direct(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour);
void Print_Centered_At(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour);
int32_t Print_Trace_Text(RastPort* rp, Font* font, const char* text, int32_t x, int32_t y, int32_t colour);

/// The colour a one-colour sheet of the given depth takes for a 5-6-5 colour.
int32_t Font_Sheet_Colour(int32_t depth, int32_t colour);
