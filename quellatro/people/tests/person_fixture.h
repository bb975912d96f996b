// Persons on the walk city with animations to count: every action of every row has its own
// animation of 8 facings (or 16) with a few frames of a fixed step length, so that a test can
// follow frames, steps and facings exactly.
#pragma once

#include <memory>
#include <vector>

#include "map/map_tile.h"
#include "map/street_tile.h"
#include "people/action.h"
#include "people/person.h"
#include "people/person_group.h"
#include "people/task.h"
#include "walk_city.h"

/// Every column of every row plays the animation of the same number: `frames` frames of
/// `step` sub-units in `facings` facings.
inline void LoadPeopleAnimations(city& c, int frames = 4, int step = 4, int facings = 8) {
    CSpriteAnimationSet& set = c.m_SpriteBank.m_Definition;
    set.m_AnimationCount = CAnimTable::kColumns;
    set.m_Animations.assign(CAnimTable::kColumns, CSpriteAnimation{});
    for (CSpriteAnimation& a : set.m_Animations) {
        a.m_FacingCount = static_cast<uint8_t>(facings);
        a.m_Facings.assign(static_cast<size_t>(facings), CSpriteFrames{});
        for (CSpriteFrames& f : a.m_Facings) {
            f.m_FrameCount = static_cast<uint8_t>(frames);
            f.m_FrameBytes.assign(static_cast<size_t>(frames), static_cast<uint8_t>(step));
        }
    }
    for (int r = 0; r < CAnimTable::kRows; ++r)
        for (int a = 0; a < CAnimTable::kColumns; ++a) c.m_Actions.m_Entries[r][a] = static_cast<int16_t>(a);
}

class PeopleTest : public WalkCityTest {
protected:
    void SetUp() override {
        WalkCityTest::SetUp();
        LoadPeopleAnimations(*m_City);
    }
    void TearDown() override {
        for (auto& p : m_Made)
            if (p) {
                m_City->m_Civilians.Remove(p.get());
                m_City->m_DeleteQueue.Remove(p.get());
                p->RemoveFromTile();
            }
        m_City->m_Groups.DeleteAll();
        m_Made.clear();
        WalkCityTest::TearDown();
    }
    /// A person of the class standing at pos with an empty task, owned by the test.
    template <class T = CPerson>
    T* Make(const CMapPos& pos) {
        auto* p = new T;
        m_Made.emplace_back(p);
        p->m_pTask = new CTask;
        p->SetPosition(pos);
        p->SetAction(ACTION_STAND);
        return p;
    }
    /// The first walkable place of a street tile of the piece, scanning the map; unset when none.
    CMapPos StreetOfPiece(int piece, int sub = 48) const {
        for (int y = 5; y < 155; ++y)
            for (int x = 5; x < 195; ++x) {
                CMapTile* t = m_City->GetTile(x, y);
                if (!t || t->GetKind() != kTileStreet || static_cast<CStreetTile*>(t)->m_Piece != piece) continue;
                for (int sx : {sub, 96 - sub, 24, 72})
                    for (int sy : {sub, 96 - sub, 24, 72}) {
                        CMapPos p = At(x, y, sx, sy);
                        if (p.IsWalkable()) return p;
                    }
            }
        return CMapPos();
    }
    CAction* Walk(CPerson* p, int dx, int dy, const CMapPos& end, uint8_t speed = 0) {
        auto* a = new CAction(GOAL_WALK);
        a->m_Data.m_Walk.m_dx = static_cast<int8_t>(dx);
        a->m_Data.m_Walk.m_dy = static_cast<int8_t>(dy);
        a->m_Data.m_Walk.m_EndPos = end;
        a->m_Data.m_Walk.m_Speed = speed;
        p->m_pTask->m_Steps.PushFront(a);
        return a;
    }
    std::vector<std::unique_ptr<CPerson>> m_Made;
};
