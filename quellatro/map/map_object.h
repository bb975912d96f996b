// The root of everything that stands on the city map and is not a tile, and the small
// listener base through which windows, logs and overlays pass notifications.
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "map/list_walk.h"

/// Anything standing on a map tile: persons, vehicles, effects, decorations.
class CMapObject {
public:
    CMapObject();
    virtual ~CMapObject();

    /// Moves the object, taking it off its old tile and onto the new one; 0 off the map.
    virtual int SetPosition(const CMapPos& pos);
    /// Leaves the map and joins the city's deletion queue (nothing without a map).
    virtual void RemoveFromWorld();
    /// First set-up of a new object; subclasses draw their random values here.
    virtual void Initialise() {}
    virtual int Save(CBuffer& s);
    virtual int Load(CBuffer& s);
    virtual int LoadRefs(CBuffer&) { return 1; }
    virtual int SaveRefs(CBuffer&) { return 1; }
    virtual int LoadWorld(CBuffer& s);
    virtual int SaveWorld(CBuffer& s);
    virtual int LoadWorldRefs(CBuffer&) { return 1; }
    virtual int SaveWorldRefs(CBuffer&) { return 1; }

    /// Takes the object off its tile's chains without queueing it; 1 when it was an occupant.
    int RemoveFromTile();
    CMapObject& Assign(const CMapObject& other);
    int IsGangMember() const { return m_Kind >= 26 && m_Kind <= 31; }

    CMapPos m_Pos;
    uint8_t m_Kind = 3;
    int16_t m_AnimSet = 0;
    uint8_t m_Anim = 0;
    uint8_t m_Frame = 0;
    uint8_t m_Anim2 = 0;
    /// The variant within the animation set; a person keeps its current action here (the
    /// animation table's column), so the action travels in the object's record.
    uint8_t m_Variant = 0;
    /// Next object on the tile chain this object stands in (also a pool's free-list link).
    CMapObject* m_pNext = nullptr;

protected:
    int SaveBase(CBuffer& s) const;
    int LoadBase(CBuffer& s);
    /// Joins the tile chain of the loaded position (plain citizens stay off every chain).
    void EnterLoadedTile();
};

/// An object with one listener to which it passes (event, object, value) notifications.
class CListener {
public:
    CListener() = default;
    virtual ~CListener() = default;
    virtual int32_t Notify(int32_t event, void* object, int32_t value);

    int SetListener(CListener* listener) {
        m_pListener = listener;
        return 1;
    }
    int NotifyListener(int32_t event, void* object, int32_t value);
    int32_t Dispatch(int32_t event, void* object, int32_t value) { return Notify(event, object, value); }

    CListener* m_pListener = nullptr;
};
