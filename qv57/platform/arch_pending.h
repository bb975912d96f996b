// Services of other platform modules that the archive code calls and that land separately.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct RastPort;

std::FILE* fi_fopen(const char* path, const char* mode);
size_t fi_fread(void* buffer, size_t size, size_t count, std::FILE* handle);
int fi_fclose(std::FILE* handle);
char* Make_Path(const char* name, int folder);

extern char Line_Buffer[256];
extern uint8_t Interface_Switches[30];

/// Depth of the display (15 or 16; 8 on an 8-bit screen).
int Screen_Depth();
/// Copy of a rectangle between pictures of one depth, clipped to both.
void Blit(RastPort* source, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* dest, int32_t dx, int32_t dy);
/// Nearest-neighbour scaling of a whole picture into a w x h picture.
void Blit_Scaled(RastPort* source, RastPort* dest, int32_t w, int32_t h);
/// 5-6-5 to 5-5-5 conversion of count pixels; source and destination may be the same.
void Line_565_To_555(uint16_t* destination, const uint16_t* source, int32_t count);
