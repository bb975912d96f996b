// The graphics stack of one city tile: the location pieces drawn for it from the ground floor
// up (storeys, an upper piece, a roof), each raised by its own amount, the location type they
// came from, the two pieces the renderer puts in place of a cut building, and the overlay
// mask. The map graphics set builds it; the tile saves it with itself.
#pragma once

#include <cstdint>
#include <vector>

class CBuffer;

class CTileGraphic {
public:
    CTileGraphic() = default;
    CTileGraphic(const CTileGraphic& o) { Assign(o); }
    CTileGraphic& operator=(const CTileGraphic& o) {
        Assign(o);
        return *this;
    }

    /// A copy with arrays of its own.
    void Assign(const CTileGraphic& o);
    /// Frees the layers (count 0).
    void Free();
    /// Sets the location type to the kind's type base plus the variant and layer 0 to that
    /// type's ground piece; nothing changes when the index is outside the location types.
    void SetVariant(int kind, int variant);
    /// Clears the overlay mask; level 3 rebuilds the stack with new random pieces.
    void Rebuild(int level);
    /// Bit 0 alone, or one bit for each layer when `all` is set.
    void SetOverlayMask(int all);
    /// The save-game record; the AND of the transfers.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    int GetLayerCount() const { return static_cast<int>(m_Pieces.size()); }

    std::vector<int16_t> m_Pieces;  ///< piece numbers, ground floor first
    std::vector<uint8_t> m_Raises;  ///< raise of each layer in 32-pixel rows
    int16_t m_Location = 0;         ///< the location type
    int16_t m_UpperCut = 0;         ///< drawn in place of the top kept storey of a cut building
    int16_t m_GroundCut = 0;        ///< drawn in place of a ground floor kept alone; -1 none
    uint8_t m_OverlayMask = 0;      ///< bit i: the special overlay piece is drawn in front of layer i
};
