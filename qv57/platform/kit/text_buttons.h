// Text buttons: 72 x 16 plates in eleven colours, drawn as pull-down lists and as the buttons of
// dialog boxes, and polled like the icon buttons.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

constexpr int Text_Button_Colours = 11;
/// Faces gfx.bin 469 + c, the shadow plate, the hover and pressed masks (88 x 32, 8-bit) and
/// two colour layers per colour (88 x 32 at the screen depth) of "alpha1.img".
extern RastPort* Text_Button_Faces[Text_Button_Colours];
extern RastPort* Text_Button_Shadow;
extern RastPort* Text_Hover_Mask;
extern RastPort* Text_Pressed_Mask;
extern RastPort* Text_Button_Layers[Text_Button_Colours][2];
/// The text button whose highlight is on the screen, -1 for none.
extern int32_t Text_Button_Highlight;
/// The label colour of an item that is not selected (5-6-5).
constexpr int32_t Text_Button_Label_Colour = 42068;

void Load_Text_Button_Pics();
void Free_Text_Button_Pics();
/// Entry n of "alpha1.img" as an 88 x 32 picture (8-bit for 0 and 1, else the screen depth).
RastPort* Load_Alpha1_Entry(int32_t n);
void Draw_Pulldown(RastPort* picture, Button* items, int32_t count);
void Draw_Pulldown_At(RastPort* picture, Button* items, int32_t count, int32_t dx, int32_t dy);
void Draw_Pulldown_Saved(RastPort* picture, RastPort* background, Button* items, int32_t count);
void Draw_Pulldown_Item(RastPort* picture, Button* item, int32_t dx, int32_t dy);
int32_t Pulldown_Select(RastPort* screen_copy, Button* items, int32_t count, int32_t dx, int32_t dy);
int32_t Pulldown_Select_At(RastPort* screen_copy, Button* items, int32_t count, int32_t dx, int32_t dy);
