// Picture-font sheets: texts printed with characters drawn as a 16-bit picture, in fixed
// cells of a grid or in proportional cells marked in the sheet's first row.
#pragma once

#include <cstdint>

struct RastPort;

int32_t Sheet_Font_Index(RastPort* sheet);
int32_t Sheet_Text_Width(RastPort* sheet, const char* text);
int32_t Sheet_Char_Width(RastPort* sheet, int32_t c);
void Print_Sheet_Text(RastPort* sheet, int32_t w, int32_t h, int32_t n, int32_t a, int32_t flag,
                      RastPort* target, const char* text, int32_t x, int32_t y);
/// Forgets the registered sheets (tests).
void Sheet_Slots_Clear();
