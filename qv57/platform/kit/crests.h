// Clubs as crests or flags: the crest number of a club, the crest pictures in their sizes and
// files (56 x 56 crests, 24 x 24 icons, the 256 x 256 large crest, the rotating crest and the
// waving flag), importing a crest from a PCX picture or bringing back the CD's, and the five
// hand pictures of the transfer and line-up screens.
#pragma once

#include <cstdint>

struct RastPort;

constexpr int32_t Wappen_Anzahl = 131;
constexpr int32_t Wappen_Eintrag = 12544;  ///< one entry of wappen.img: 56 x 56 at 5-5-5, then at 5-6-5
constexpr int32_t Wappen_Icon_Bytes = 1152;  ///< one cell of lomemwap.img: 24 x 24 at the screen depth

/// The icon sheet (normal mode) and the small-flag strip, from start-up to the end.
extern RastPort* Wappen_Icons;
extern RastPort* Flag_Strip;

/// The crest number (1-based) of a club with a crest, else its flag number with is_flag set.
int32_t Get_Wappen_Nr(int32_t club, int32_t* is_flag);
/// The rotating crest or the waving flag of a club at the depth.
RastPort* LoadWapp(int32_t club, int32_t depth, int32_t* is_flag);
void Draw_Wappen(int32_t club, RastPort* picture, int32_t x, int32_t y);
/// Crest n; 357 draws the small-flag strip squeezed to 56 x 56.
void Draw_Wappen_Nr(int32_t n, RastPort* picture, int32_t x, int32_t y);
void Draw_Wappen_Klein(int32_t club, RastPort* picture, int32_t x, int32_t y);
void Draw_Wappen_Gross(int32_t club, RastPort* picture, int32_t x, int32_t y);
void Draw_Flagge_Klein(RastPort* picture, int32_t flag, int32_t x, int32_t y);
void Draw_Flagge(RastPort* picture, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);
void Draw_Hand(int32_t n, RastPort* picture, int32_t x, int32_t y);
void Load_Wappen_Icons();
void Free_Wappen_Icons();
void Load_Flag_Strip();
void Free_Flag_Strip();
/// Replaces a crest club's crest in all its forms by a PCX picture; false for a flag club or
/// when a file could not be written.
bool Import_Wappen(const char* pcx_path, int32_t club);
/// Copies a crest club's crest in all its forms from the CD back into the local files.
bool Restore_Wappen(int32_t club);
