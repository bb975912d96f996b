// The 3-D kit's files: models, actor trees, material libraries, pixel maps (one 5-5-5 picture,
// or many 8-bit ones with their sizes), shade tables and the 256-colour palette. The formats are
// the kit's own; the scene data set is written with the save functions below.
//
// Paths are the programs' DOS paths (files.h). Files are replaced atomically when saved. Every
// file starts with four identifying bytes and a 16-bit version (1), then little-endian fields:
// 16- and 32-bit integers, IEEE 32-bit floats, and names as a length byte (at most kMaxName)
// and that many bytes. References to other objects are by name, resolved when a file is read
// through the registries (findModel, findMaterial) and the lookup hooks (findTexture,
// findShadeTable); a name that is not found leaves the reference empty.
//
//   pixel maps  "Q3DP" version, count (16-bit); per map: name, type (8-bit: 0 5-5-5, 2 8-bit),
//               width, height (16-bit), then the rows without padding
//   palette     "Q3DC" version, 256 colours 0x00RRGGBB (32-bit)
//   materials   "Q3DL" version, count (16-bit); per material: name, flags (32-bit), ambient,
//               diffuse, specular, power (floats), colour (32-bit, 0x00RRGGBB), index base and
//               range (8-bit), the names of blend table, texture and shade table, and the six
//               floats of the texture matrix (row by row)
//   models      "Q3DM" version, count (16-bit); per model: name, the names of the materials its
//               faces use (16-bit count, names), vertex count (32-bit, at most 65,536), face
//               count (32-bit), vertices as x, y, z, u, v (floats), faces as three vertex
//               indices and a material number (16-bit each, 0xFFFF: none)
//   actors      "Q3DA" version, count of trees (16-bit), each tree depth first; per actor: name,
//               kind (8-bit, ActorKind), the twelve floats of its transform (row by row), model
//               and material names, for a camera its field of view (16-bit), near, far and
//               aspect (floats), for a light its attenuation (float), then its child count
//               (16-bit) and its children
//
// Files come from outside and are checked whole before anything is made: counts, sizes,
// indices, name lengths, the kinds, finite floats, nesting (at most kMaxActorDepth) and that
// the file ends where its data do. A bad or missing file gives nothing (null or an empty list)
// and leaves no object behind. What is read is not registered (the caller registers it);
// materials read are updated. Saving what was read gives back the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/scene3d.h"

namespace host::scene3d {

inline constexpr int kMaxName = 63;
inline constexpr int kMaxModelsPerFile = 1000;
inline constexpr int kMaxMaterialsPerFile = 200;
inline constexpr int kMaxPixelMapsPerFile = 4096;
inline constexpr int kMaxActorsPerFile = 20000;
inline constexpr int kMaxActorDepth = 32;
inline constexpr size_t kMaxVerticesPerModel = 65536;
inline constexpr size_t kMaxFacesPerModel = 1u << 20;

using Palette = std::array<uint32_t, 256>;

/// One 5-5-5 picture (a texture or background).
PixelMap* loadPixelMap15(std::string_view dosPath);
bool savePixelMap15(std::string_view dosPath, const PixelMap& map);
/// Many 8-bit pictures, each with its own size (the players' figures).
std::vector<PixelMap*> loadPixelMaps8(std::string_view dosPath);
bool savePixelMaps8(std::string_view dosPath, std::span<const PixelMap* const> maps);
/// A shade table, stored as one 256 x 64 5-5-5 picture.
ShadeTable* loadShadeTable(std::string_view dosPath);
bool saveShadeTable(std::string_view dosPath, const ShadeTable& table);

bool loadPalette(std::string_view dosPath, Palette& out);
bool savePalette(std::string_view dosPath, const Palette& palette);

std::vector<Material*> loadMaterials(std::string_view dosPath);
bool saveMaterials(std::string_view dosPath, std::span<const Material* const> materials);

std::vector<Model*> loadModels(std::string_view dosPath);
bool saveModels(std::string_view dosPath, std::span<const Model* const> models);

/// The trees of the file, each a top actor with its subtree.
std::vector<Actor*> loadActors(std::string_view dosPath);
bool saveActors(std::string_view dosPath, std::span<const Actor* const> trees);

}  // namespace host::scene3d
