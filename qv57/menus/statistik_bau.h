// The building steps the further-statistics screens share: bars in the interface colours,
// the blend over the background, the table font and the scroll slider's removal.
#pragma once

#include <cstdint>

struct RastPort;

namespace statistik {

constexpr int32_t kW = 440, kX = 100, kY = 60;
constexpr int32_t kText = 0x0821;

/// Interface colour n as a 16-bit pixel.
uint16_t farbe(int32_t n);
/// A bar of interface colour n, with a fly-in area of its own when asked.
void flaeche(RastPort* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, bool area = true);
/// The bars of p blended over the background's table area (mode 2, weight 11) into p.
void blenden(RastPort* p, int32_t h, RastPort* background);
void tisch_schrift(RastPort* picture);
void text_ebene_leeren(int32_t h);
/// Copies the background's slider area (545, 155, 20 x 176) to the screen.
void slider_entfernen();
/// Shows the table with the settings' transition at (100, 60) and leaves it in the screen picture.
void zeigen(RastPort* p, RastPort* screen, int32_t h, int32_t mode = 0);
/// A picture of the screen depth, cleared.
RastPort* bild(int32_t w, int32_t h);
/// The common start of a screen: its name traced, the slider removed, the fly-in list emptied
/// (with one area over the whole table when asked); the cleared 440 x 340 table picture.
RastPort* anfangen(const char* name, bool whole_area);
/// The text layer t laid over the table p, p shown and freed.
void abschliessen(RastPort* p, RastPort* t, RastPort* screen, int32_t mode);
/// The current manager (0-3).
int manager();

}  // namespace statistik
