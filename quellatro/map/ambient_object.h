// Background life on the map that has no effect on the game: ambient movers drifting
// diagonally across the city with one or two companions alongside, all bobbing up and down
// (map-object kind 6, animation set 20 of the city's sprite animation sets).
#pragma once

#include <cstdint>

#include "map/map_object.h"

/// An animated, bobbing object (kind 6).
///
/// For drawing: the object's frame in the city's sprite animation sets (m_AnimSet 20,
/// m_Variant, m_Anim, m_Frame), raised by m_Bob (kept near -10..10).
class CAmbientObject : public CMapObject {
public:
    /// Kind 6, set 20, bob 0 rising, a random frame.
    CAmbientObject();
    /// Deletes the rider; takes the object off its tile.
    ~CAmbientObject() override;
    void Initialise() override {}
    int Save(CBuffer& s) override { return SaveRecord(s, false); }
    int Load(CBuffer& s) override { return LoadRecord(s, false, 0); }
    int SaveWorld(CBuffer& s) override { return SaveRecord(s, true); }
    int LoadWorld(CBuffer& s) override { return LoadRecord(s, true, 0); }

    /// Advances the frame and the bob by the game speed.
    virtual void Animate();

    /// An attached object, owned; no object the program creates has one.
    CAmbientObject* m_pRider = nullptr;
    int32_t m_Bob = 0;
    int32_t m_BobStep = 1;  ///< -1, 0 or 1 per unit of game speed

protected:
    int SaveRecord(CBuffer& s, bool world);
    /// Reads the record; depth counts the objects this one hangs from.
    int LoadRecord(CBuffer& s, bool world, int depth);
    /// Reads a presence word and, when it is 1, a new object's record into slot.
    static int LoadAttached(CBuffer& s, bool world, int depth, CAmbientObject*& slot);
    static int SaveAttached(CBuffer& s, bool world, CAmbientObject* o);

public:
    /// Moves by sub-units, changing tiles as it goes; 1 when it ends on a tile of the map.
    int MoveBy(int dx, int dy);
};

/// An ambient object moving diagonally across the map with up to two companions.
class CAmbientMover : public CAmbientObject {
public:
    CAmbientMover();
    /// Deletes both companions, then as an ambient object.
    ~CAmbientMover() override;
    /// Gives it one or two companions and places it at random.
    void Initialise() override;
    int Save(CBuffer& s) override { return SaveMover(s, false); }
    int Load(CBuffer& s) override { return LoadMover(s, false); }
    int SaveWorld(CBuffer& s) override { return SaveMover(s, true); }
    int LoadWorld(CBuffer& s) override { return LoadMover(s, true); }

    /// A random tile and diagonal direction, the companions beside it.
    void PlaceAtRandom();
    /// Animates and moves the mover and its companions; places them anew once all are off the map.
    void Animate() override;

    int32_t m_DirX = 0;  ///< -1 or 1
    int32_t m_DirY = 0;
    CAmbientObject* m_pFirstCompanion = nullptr;
    CAmbientObject* m_pSecondCompanion = nullptr;

private:
    int SaveMover(CBuffer& s, bool world);
    int LoadMover(CBuffer& s, bool world);
};
