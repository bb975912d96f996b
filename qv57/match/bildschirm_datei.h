// The screenshot file and the release of the file picker's pictures.
#pragma once

#include <cstdint>

struct RastPort;
struct Scroll_View;

/// Writes 640 x 480 5-6-5 pixels (rows from the top) as an uncompressed 24-bit Targa file;
/// 1 when written, 0 when the file cannot be created or a write or the close fails (the
/// partial file is then removed).
int32_t Write_Tga(const uint16_t* pixels, const char* file_name);

/// The file picker's picture slots; the picker keeps its pictures in 20-24.
constexpr int Picker_Slot_Anzahl = 25;
extern RastPort* Picker_Bilder[Picker_Slot_Anzahl];
/// The picker's list view.
extern Scroll_View Picker_Liste;
/// Frees the picker's five pictures (slots 20, 23, 24, 21, 22) and its list view.
void Picker_Pictures_Release();
