// Commentary codes of the goal scenes: up to four sample file names from one code, and the
// release of the match presentation's work pictures.
#pragma once

#include <cstdint>

struct RastPort;

/// Fills up to four 13-byte slots; returns the character where the scan stopped.
int32_t Parse_Scene_Comment(const char* code, char (*slots)[13]);
void Free_Presentation_Pictures();

/// The match presentation's text picture and its 180 x 80 picture.
extern RastPort* Presentation_Pictures[2];
