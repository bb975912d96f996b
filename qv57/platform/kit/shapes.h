// The interface's soft looks: the alpha-blended shapes of "alpha%d.img", framed boxes, soft
// edges, colour arithmetic on areas, drop shadows through a mask, and the six symbol pictures
// and four frame corners the screens share.
#pragma once

#include <cstdint>

struct RastPort;

/// Width and height of shape type n of Draw_Alpha and its file number; false for a type
/// without a shape (11, 12, 29, negative, above 42).
bool Alpha_Shape_Info(int32_t type, int32_t* file, int32_t* w, int32_t* h);
/// Blends shape `type` over source into target; false when the type has no shape or a
/// picture is missing.
bool Draw_Alpha(int32_t type, RastPort* source, RastPort* target);
/// Layer 0 (8-bit alpha), 1 (5-5-5) or 2 (5-6-5) of "alpha<n>.img" as a new picture, or null.
RastPort* Load_Alpha_Layer(int32_t n, int32_t layer, int32_t w, int32_t h);
/// The 80 x 96 button glow (file 2 for kind 0, 3 for kind 1) with its alpha lowered by fade.
void Draw_Alpha_Button(int32_t kind, RastPort* source, RastPort* target, int32_t fade);
/// Pixels of (x, y, w, h) whose counterpart in the text picture at (x - 100, y - 60) is 0
/// take the 5-6-5 colour.
void Fill_Mask_Colour(RastPort* target, RastPort* text, int32_t x, int32_t y, int32_t w, int32_t h,
                      int32_t colour);
void Make_Frame(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t style);
void Bevel_Frame(RastPort* target, RastPort* picture, int32_t x, int32_t y);
void Draw_Bevel_Box(RastPort* source, int32_t x, int32_t y, int32_t w, int32_t h, RastPort* target, int32_t tx,
                    int32_t ty);
void Blit_With_Margin(RastPort* source, int32_t x, int32_t y, int32_t w, int32_t h, RastPort* target, int32_t tx,
                      int32_t ty);
void Blend_Colour(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, int32_t percent);
void Darken_Area(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t percent);
void Brighten_Area(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t percent);
/// The 5-5-5 words of `pixels` whose mask word is not 0, each channel scaled to factor / 100
/// (rounded); returns `pixels`.
uint16_t* Darken_Shadowed(uint16_t* pixels, const uint16_t* mask, int32_t count, int32_t factor);
void Shadow_Mask(RastPort* mask, RastPort* target, int32_t x, int32_t y, int32_t percent);
/// Exchanges bit n of the two words.
void Swap_Bit(uint32_t* a, uint32_t* b, int32_t n);

/// The symbol pictures gfx.bin 686-691 (686 the quick-call bar's overlay) and their use counts.
constexpr int Symbol_Pic_Count = 6;
extern RastPort* Symbol_Pics[Symbol_Pic_Count];
extern int32_t Symbol_Pic_Uses[Symbol_Pic_Count];
void Get_Frame_Pics();
void Free_Frame_Pics();
/// The frame corners gfx.bin 815-818 (two for each frame style), kept from start-up to the end.
extern RastPort* Frame_Corners[4];
void Load_Frame_Corners();
void Free_Frame_Corners();

/// Counts the cells of a w x h table of 16-bit cells that differ from the fill value and traces
/// "// %d Elemente gezählt" (nothing calls it).
int32_t Count_Table_Elements(const uint16_t* table, int32_t w, int32_t h, uint16_t fill);
/// Writes the screen as "<n>.tga" with a running number (nothing calls it).
void Save_Screenshot();
