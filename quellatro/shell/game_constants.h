// The 138 numbers of Data\Constants.txt that tune the people of the city. They keep their
// values from one session to the next; every session start reads them again.
#pragma once

#include <cstdint>

inline constexpr int kGameConstantCount = 138;

/// Constant number n, 1-based as the file counts them (0 outside 1..138).
int32_t GameConstant(int n);
void SetGameConstant(int n, int32_t value);

/// Reads Data\Constants.txt: 1 only when the file was read and all 138 numbers were found. A
/// number that could not be read leaves its constant as it was.
int LoadConstants();
