// Series extremes, the stadium's attendance records and the four minutes charts.
#pragma once

#include <cstdint>

struct RastPort;

/// The largest value of a series of 32-bit values and/or bytes (either may be null); a byte
/// beyond the result wins over the word at the same place. -99,999,999 for an empty series.
int32_t Reihe_Maximum(const int32_t* words, const uint8_t* bytes, int32_t length);
/// The smallest by the same rule, from 99,999,999.
int32_t Reihe_Minimum(const int32_t* words, const uint8_t* bytes, int32_t length);
/// With draw set prints the current manager's attendance block into the picture; returns the
/// match line of record cell (column, row), empty when there is none.
const char* Zuschauer_Rekorde(RastPort* picture, int32_t draw, int32_t column, int32_t row);
/// The four minutes charts of the current manager (bar pieces loaded by the caller).
void Minuten_Balken_Zeichnen(RastPort* picture);
/// Colour index of a minutes bar of value v in chart c with the series' extremes.
int32_t Minuten_Balken_Farbe(int32_t chart, int32_t v, int32_t hi, int32_t lo);
