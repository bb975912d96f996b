// The gfx.bin pictures of the live match (scoreboard, pre-match screen, scene panel) and of the
// line-up screen, and the line-up symbol masks.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// Draws picture n of gfx.bin at (x, y, w, h) of its sheet; false when n is not one of these.
bool drawMatchPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// The dressing room's buttons and threat icons, the board vote's needles and panels.
bool drawTalkPicture(Picture565& sheet, int n, int x, int y, int w, int h);
/// The base colour of line-up colour number c (0-15) and its shade k of 32 (0 dark, 31 light).
uint16_t trikotFarbe(int c, int k, bool opponent);
/// The 8-bit mask sheet of the line-up symbols (315 x 438): `shirt` the xaufsym mask (shirt
/// and arms), else the yaufsym mask (shorts, socks and collar).
std::vector<uint8_t> aufsymMask(bool shirt);
constexpr int Aufsym_Breite = 315;
constexpr int Aufsym_Hoehe = 438;

}  // namespace datakit::qv57
