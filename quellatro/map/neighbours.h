// Small stand-ins for the services of the map views, sound stage, message logs and constants
// that the map classes call. Each keeps the state and
// records the calls the map classes make, so that the tests can see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/damage_graphics.h"
#include "map/map_object.h"

/// A tile's graphics record: a stack of layer pieces and raises, the location type, the two
/// cut pieces and the overlay mask.
class CTileGraphic {
public:
    CTileGraphic() = default;
    CTileGraphic(const CTileGraphic& o) { Assign(o); }
    CTileGraphic& operator=(const CTileGraphic& o) { Assign(o); return *this; }

    void Assign(const CTileGraphic& o);
    void Free() { m_Pieces.clear(); m_Raises.clear(); }
    /// Sets the location type to a kind and variant; out-of-range values change nothing.
    void SetVariant(int kind, int variant);
    /// Clears the overlay mask (level 3 would rebuild the stack as ruins).
    void Rebuild(int level);
    void SetOverlayMask(int all);
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    int GetLayerCount() const { return static_cast<int>(m_Pieces.size()); }

    std::vector<int16_t> m_Pieces;
    std::vector<uint8_t> m_Raises;
    int16_t m_Location = 0;
    int16_t m_UpperCut = 0;
    int16_t m_GroundCut = 0;
    uint8_t m_OverlayMask = 0;
};

/// One call of CMapGraphics::AssignTileGraphic as the map classes made it.
struct TileGraphicCall {
    const CTileGraphic* record;
    int kind;
    int variant;
    int storeys;
    int upper;
    const CTileGraphic* source;
};

/// The city's map graphics set; without loaded pictures it records the assignments.
class CMapGraphics {
public:
    /// Gives a tile's record the picture of a kind (group) and variant. An upper flag of 2
    /// draws its random bit first, as the full set does before it looks at its tables.
    void AssignTileGraphic(CTileGraphic& record, int kind, int variant, int storeys, int upper,
                           const CTileGraphic* source);

    /// Reads graphics\Damage.dat anew; 0 when the file is missing or bad (nothing changes then).
    int LoadDamage(const char* fileName);
    int ReadDamage(CBuffer& b);
    /// Effect sequence i, null when there is none.
    const CDamageAnimation* GetDamageAnimation(int i) const;
    /// Frame count of a damage animation set: the count of its sprite list, 0 when there is none.
    int GetEffectFrameCount(int set) const;

    std::vector<TileGraphicCall> m_Calls;
    bool m_Record = false;
    int32_t m_DamageAnimCount = 0;
    std::vector<CDamageAnimation> m_DamageAnims;
    uint8_t m_DamageSpriteListCount = 0;
    std::vector<CSpriteImageList> m_DamageSpriteLists;
};

class CEntity;

/// A gang's message log (recorded posts), knowing the gang slot it belongs to.
class CMessageLog {
public:
    explicit CMessageLog(uint8_t gang = 0) : m_Gang(gang) {}
    /// Empties the log.
    void Reset() { m_Posts.clear(); }
    struct Post {
        int kind;
        const CEntity* from;
        const CEntity* about;
    };
    void AddSightingMessage(const CEntity* witness, const CEntity* seen) { m_Posts.push_back({7, witness, seen}); }
    void AddPoliceRaidMessage(const CEntity* witness) { m_Posts.push_back({4, witness, nullptr}); }
    void AddFbiRaidMessage(const CEntity* witness) { m_Posts.push_back({5, witness, nullptr}); }
    uint8_t m_Gang = 0;
    std::vector<Post> m_Posts;
};

