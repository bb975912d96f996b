// The speech player of the interview and the draw screens: a script of tokens becomes a list
// of speech samples that is played in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One sample a script names: its file name and data folder.
struct Sprach_Sample {
    std::string name;
    int32_t folder;
};
/// The samples a script names, at most ten, in the order of its tokens.
std::vector<Sprach_Sample> Sprache_Samples(const char* script);
/// Set when the right button ended the speech.
extern uint8_t Sprache_Abgebrochen;
