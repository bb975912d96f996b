// What the positional sound reads of tiles and map objects: the few fields of each kind that
// decide whether and what it sounds.
#pragma once

#include <cstdint>

class CMapObject;
class CMapTile;

struct CueTileInfo {
    int kind = 13;
    int x = 0;
    int y = 0;
    int streetPiece = 0;   ///< street graphic byte (streets)
    int businessType = -1; ///< premises and buildings
    bool linked = false;   ///< a building part of a larger one
    int subKind = 0;       ///< kind of a church, orphanage, soup kitchen or municipal building
};

struct CueObjectInfo {
    int kind = 0;
    int32_t x = 0;  ///< map position in sub-units (96 to a tile)
    int32_t y = 0;
    // Vehicles.
    uint8_t motion = 0;
    uint8_t trainMotion = 0;
    int16_t actionCode = 0;   ///< a car's running manoeuvre
    bool stateBit1 = false;   ///< a manoeuvre is running
    uint16_t stage = 0;       ///< the manoeuvre's step
    uint8_t carModel = 0;
    int carriedTargets = 0;  ///< carried police investigators whose order is at its stage 3
    // Persons.
    uint32_t status = 0;  ///< 0 Alive, 1 Dying, ...
    int woman = 0;
    uint8_t weapon = 0;
    uint8_t animation = 0;
    uint8_t frame = 0;
    uint8_t* triggerCount = nullptr;  ///< raised by trigger frames; null when the person keeps none
};

bool GetCueTileInfo(CMapTile* tile, CueTileInfo& out);
bool GetCueObjectInfo(CMapObject* object, CueObjectInfo& out);
/// How many sounds a tile makes (0..1).
int CueTileSounds(const CueTileInfo& tile);
/// How many sounds a map object of a kind makes.
int CueObjectSounds(int kind);
/// The sample a tile sounds (-1 none): R is the 100 ms random number, low3 a fresh draw's low bits.
int CueTileSample(const CueTileInfo& tile, int32_t R, int low3);
/// The world's game speed (1 without a world).
int CueTickStep();
