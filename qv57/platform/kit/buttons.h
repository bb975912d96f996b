// Icon buttons: the circular 48 x 48 buttons every menu is steered with, drawn from a static
// array of records and polled once per pass of a screen's input loop.
#pragma once

#include <cstdint>

struct RastPort;

/// One icon, text or dialog button.
struct Button {
    const char* label;  ///< code page 437; '@' separates up to three lines of an icon button
    int32_t x, y;       ///< icon button 48 x 48, text button 72 x 16
    uint8_t enabled;    ///< 0: drawn ghosted, never chosen
    uint8_t selected;   ///< drawn pressed; an icon button is then not chosen again
    uint8_t colour;     ///< text buttons: colour 0-10
};

/// The icon-button pictures: face, shadow, the two 64 x 64 masks and the pressed and hover
/// colour layers.
extern RastPort* Button_Face;
extern RastPort* Button_Shadow;
extern RastPort* Button_Mask_A;
extern RastPort* Button_Mask_B;
extern RastPort* Button_Pressed_Layer;
extern RastPort* Button_Hover_Layer;
/// The button whose highlight is on the screen, -1 for none (shared by all arrays).
extern int32_t Button_Highlight;

void Load_Button_Pics();
void Free_Button_Pics();
/// Face style 0 (gfx.bin 167) or 1 (168), made transparent.
RastPort* Load_Button_Face(int32_t style);
RastPort* Load_Button_Shadow();
/// Entry n of "alpha0.img" as a 64 x 64 picture (8-bit for 0 and 1, else the screen depth).
RastPort* Load_Alpha_Shape(int32_t n);
void Print_Button_Label(RastPort* picture, const Button* button, int32_t cx, int32_t cy, int32_t colour);
void Draw_Buttons(RastPort* picture, Button* buttons, int32_t count);
/// One poll of the pointer over an array on the screen; the chosen index or -1.
int32_t Button_Select(RastPort* screen_copy, Button* buttons, int32_t count);
void Clear_Buttons(Button* buttons, int32_t count);
/// Draw_Buttons over each button's 64 x 64 area first restored from a background; in the
/// low-memory mode the selected look goes onto the screen (nothing calls it).
void Draw_Buttons_Over(RastPort* picture, RastPort* background, Button* buttons, int32_t count);
