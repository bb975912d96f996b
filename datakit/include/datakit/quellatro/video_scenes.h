// The strategy game's videos drawn by code and coded as Smacker files: the publisher's logo,
// the introduction, the city videos shown while a session loads, and the end-of-game
// cut-scenes, all in the game's palette with captions in the generated fonts.
#pragma once

#include <cstdint>
#include <string_view>

#include "datakit/smacker.h"

namespace datakit::quellatro {

/// The publisher's logo: the name fading in on black (a new palette on each fade step).
SmackerVideo logoVideo();
/// The introduction at 320 x 240 (the player doubles it): the city at night, a car driving
/// along the street, the game's title.
SmackerVideo introVideo();
/// A loading video of the given size: the city with windows lighting up one after another.
SmackerVideo cityVideo(uint32_t width, uint32_t height);
/// A cut-scene of an outcome: its scene and caption; `part` 0 is the first, 1 the one queued after.
SmackerVideo cutSceneVideo(std::string_view outcome, int part);

/// The fourteen outcome names of the end codes 2..15.
extern const char* const kOutcomeNames[14];

}  // namespace datakit::quellatro
