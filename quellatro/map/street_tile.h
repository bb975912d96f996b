// Street tiles: the ring and crossings of the blocks, with the street piece that picks their
// picture, the class derived from it, the lane word kept by the traffic, and the shaped tiles
// that belong to a node of the street network and create its junction.
#pragma once

#include <cstdint>

#include "map/map_tile.h"

class CStreetTile : public CMapTile {
public:
    CStreetTile();
    ~CStreetTile() override;
    CStreetTile* ToStreet() override { return this; }
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override { return Load(s); }
    int SaveWorld(CBuffer& s) override { return Save(s); }

    /// Deletes the plain decorations standing on the tile.
    void DeleteDecorations();
    int SetGraphicVariant(int variant);
    void SetClassBit() { m_Class |= 1; }
    void AddDecorations();
    void AddStreetFurniture();
    int IsShaped() const { return (m_Word >> 4) & 1; }

    uint8_t m_Class = 0;
    uint8_t m_Piece = 54;
    uint32_t m_Word = 0;
};

/// A street tile at a node of the street network (a corner of the block grid).
class CStreetTileShaped : public CStreetTile {
public:
    CStreetTileShaped();
    int Load(CBuffer& s) override;
    int Save(CBuffer& s) override;
    int LoadWorld(CBuffer& s) override { return Load(s); }
    int SaveWorld(CBuffer& s) override { return Save(s); }

    void ChooseShape(int x, int y);
    void Assign(CStreetTile& other);
    int GetShape() const { return (m_Shape >> 2) & 7; }
    int GetNode() const { return (m_Shape >> 5) & 0x7FF; }

    uint32_t m_Shape = 0;
};

/// Street class of a street piece.
int StreetClassOfPiece(int piece);

/// Replaces a building tile's position by the tile through which it is entered; returns 1.
int GetEntrancePosition(int& x, int& y);
