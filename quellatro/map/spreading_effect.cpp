// Fire bombs, thrown objects, bombs and fires: their flight, their lifetimes and what they do
// where they land.
#include "map/spreading_effect.h"

#include <cstdlib>
#include <vector>

#include "city/city.h"
#include "foundation/angles.h"
#include "foundation/in_order.h"
#include "foundation/map_pos.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/stream_io.h"

using namespace mapio;

// The height climbs to 37 at index 20 and is still 21 at index 34, so an effect reaches its target
// above the ground.
const uint8_t kSpreadingArc[35] = {0,  4,  8,  12, 15, 18, 21, 23, 25, 27, 29, 31, 32, 33, 34, 35, 36, 36,
                                   36, 36, 37, 36, 36, 36, 36, 35, 34, 33, 32, 31, 29, 27, 25, 23, 21};

namespace {

CMapPos ToPos(const CMapPos& p) {
    return CMapPos(p.m_X, p.m_Y, static_cast<int8_t>(p.m_SubX), static_cast<int8_t>(p.m_SubY));
}

CMapPos FromWide(const CMapPosWide& w) {
    CMapPos p;
    p.m_X = w.m_X;
    p.m_Y = w.m_Y;
    p.m_SubX = static_cast<uint8_t>(w.m_SubX);
    p.m_SubY = static_cast<uint8_t>(w.m_SubY);
    return p;
}

/// The position moved by sub-units and normalised.
CMapPos Moved(const CMapPos& p, int dx, int dy) {
    // The sums are made in 16 bits because a byte would wrap before the carry into the next tile:
    // sub-x 5 moved by -10 is -5 here but 251 as a uint8_t.
    CMapPosWide w(p.m_X, p.m_Y, static_cast<int16_t>(p.m_SubX + dx), static_cast<int16_t>(p.m_SubY + dy));
    w.Normalize();
    return FromWide(w);
}

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

CMapTile* TileAt(const CMapPos& p) { return g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr; }

int Speed() { return g_pCity ? g_pCity->m_TickStep : 1; }

// A missing tile counts as no building, so callers that need the tile itself must test it
// separately.
bool IsBuilding(const CMapTile* t) { return t && t->m_Kind >= 1 && t->m_Kind <= 11; }

}  // namespace

CSpreadingEffect::CSpreadingEffect() { m_Kind = 5; }

CSpreadingEffect::~CSpreadingEffect() { RemoveFromTile(); }

// The result is at least 1 even without a city or for an empty animation, because callers use it
// as a divisor.
int CSpreadingEffect::FrameCount() const {
    int n = g_pCity ? g_pCity->GetFrameCount(m_AnimSet, m_Variant, m_Anim) : 1;
    return n > 0 ? n : 1;
}

// With a target the effect flies; without one it stays where it is put, and m_Total is the time it
// waits or burns.
void CSpreadingEffect::Init(uint8_t type, const CMapPos& pos, const CMapPos* target, CEntity* attacker,
                            int32_t damagesBuildings) {
    m_Pos = pos;
    m_pAttacker = attacker;
    m_DamagesBuildings = damagesBuildings;
    m_EffectType = type;
    if (target) {
        CMapPos from = ToPos(pos), to = ToPos(*target);
        // The start is shifted along one axis only: y when both positions share a tile column,
        // otherwise x.
        if (pos.m_X == target->m_X) m_Pos = Moved(pos, 0, 10 * from.CompareY(to));
        else m_Pos = Moved(pos, 10 * from.CompareX(to), 0);
        if (type == kEffectFireBomb) m_AnimSet = 10;
        else if (type == kEffectThrown || type == kEffectBomb) m_AnimSet = 11;
        if (CMapTile* t = TileAt(m_Pos)) t->AddObject(this);
        // The angle is taken from the shifted start, so that the steps and m_Total describe the
        // path really flown.
        from = ToPos(m_Pos);
        uint8_t angle = from.AngleTo(to);
        m_StepX = static_cast<int16_t>(AngleStepX(angle, 12));
        m_StepY = static_cast<int16_t>(AngleStepY(angle, 12));
        int32_t dx = from.DeltaX(to), dy = from.DeltaY(to);
        // The flight time is the distance divided by the step on the axis with the larger step,
        // which keeps rounding small and never divides by zero. A distance of 240 with a step of
        // 12 gives 20 units of progress.
        if (std::abs(m_StepY) >= std::abs(m_StepX)) m_Total = m_StepY ? dy / m_StepY : 1;
        else m_Total = m_StepX ? dx / m_StepX : 1;
        m_Progress = 0;
        // The two signs form an index from 0 to 8, with 4 for no offset. A positive dx with a
        // negative dy gives 3 - 1 + 4 = 6.
        int dir = 3 * Sign(dx) + Sign(dy) + 4;
        if (g_pCity) {
            m_Anim = g_pCity->m_DirByStep[dir];
            m_Anim2 = g_pCity->m_BackDirByStep[dir];
        }
        return;
    }
    if (type == kEffectFireBomb) m_AnimSet = 10;
    else if (type == kEffectFire) m_AnimSet = 12;
    else if (type == kEffectBomb) m_AnimSet = 11;
    // A patch of fire is scattered up to 14 sub-units either way on both axes, and starts on a
    // random frame. Its lifetime is 20 plus a remainder of 25, so a remainder of 7 gives 27.
    if (type == kEffectFire) {
        int ax = GameRandom() % 15;
        int dx = GameRandom() % 2 == 0 ? ax : -ax;
        int ay = GameRandom() % 15;
        int dy = GameRandom() % 2 == 0 ? ay : -ay;
        m_Pos = Moved(m_Pos, dx, dy);
        if (CMapTile* t = TileAt(m_Pos)) t->AddObject(this);
        m_Progress = 0;
        m_Total = GameRandom() % 25 + 20;
        m_Frame = static_cast<uint8_t>(GameRandom() % FrameCount());
        return;
    }
    if (CMapTile* t = TileAt(m_Pos)) t->AddObject(this);
    m_Progress = 0;
    // This is the waiting time of an effect without a target. At a tick step of 1 the count is
    // reached on the 166th update.
    m_Total = 166;
}

void CSpreadingEffect::MoveBy(int dx, int dy) {
    CMapPos to = Moved(m_Pos, dx, dy);
    // The old tile is looked up through m_Pos, so the effect must be unlinked before the position
    // changes. If there is no tile at the new place, the effect moves there without being linked
    // anywhere.
    if (to.m_X != m_Pos.m_X || to.m_Y != m_Pos.m_Y) {
        if (CMapTile* old = TileAt(m_Pos)) old->RemoveObject(this);
        m_Pos = to;
        if (CMapTile* t = TileAt(m_Pos)) t->AddObject(this);
        return;
    }
    m_Pos = to;
}

// Callers add speed to m_Progress first; the arc index and the shortened last move both rely on
// that order.
void CSpreadingEffect::Fly(int speed) {
    m_Frame = static_cast<uint8_t>((m_Frame + speed) % FrameCount());
    // The last move may overshoot the total: the arc is read at its last entry then.
    int index = m_Total > 0 ? static_cast<int>(static_cast<int64_t>(m_Progress) * 34 / m_Total) : 34;
    if (index > 34) index = 34;
    if (index < 0) index = 0;
    // Progress 10 of 20 gives index 340 / 20 = 17, a height of 36.
    m_Height = kSpreadingArc[index];
    // The last move covers only what was left of the path. With a total of 20 and a speed of 6,
    // going from 18 to 24 gives 6 - 4 = 2 units, which ends at 20. Later calls move by nothing.
    int e = m_Progress < m_Total ? speed : speed - (m_Progress - m_Total);
    if (e < 0) e = 0;
    MoveBy(e * m_StepX, e * m_StepY);
}

// A flying bomb uses variant 0 in the air and variant 1 for the burst after landing. One that does
// not move keeps its variant, waits until m_Total and then plays its frames to the end.
int CSpreadingEffect::UpdateFireBomb(int speed) {
    m_Progress += speed;
    bool moves = m_StepX != 0 || m_StepY != 0;
    if (moves && m_Variant == 0) Fly(speed);
    if (m_Progress < m_Total) return 1;
    // Landing only switches the animation and restarts it at frame 0; the burst begins to advance
    // on the next tick.
    if (moves && m_Variant == 0) {
        m_Variant = 1;
        m_Anim = 0;
        m_Anim2 = 0;
        m_Frame = 0;
        m_Height = 0;
        return 1;
    }
    // The harm is done when the frames run out, not on landing. With 8 frames, frame 6 and speed 2
    // give 8, which ends the effect.
    int n = FrameCount();
    int frame = m_Frame + speed;
    if (frame < n) {
        m_Frame = static_cast<uint8_t>(frame);
        return 1;
    }
    m_Frame = static_cast<uint8_t>(frame % n);
    CMapTile* t = TileAt(m_Pos);
    // On a building tile the persons around are spared, and the building is attacked only if
    // m_DamagesBuildings is set.
    if (!IsBuilding(t)) {
        BurnAround();
    } else if (m_DamagesBuildings) {
        if (CPlot* p = PlotOf(t)) p->Attack(kAttackArson, m_pAttacker);
    }
    RemoveFromTile();
    return 0;
}

int CSpreadingEffect::UpdateThrown(int speed) {
    m_Progress += speed;
    Fly(speed);
    // Reaching the total exactly keeps the object for one more tick, in which Fly moves it by
    // nothing.
    if (m_Progress <= m_Total) return 1;
    CMapTile* t = TileAt(m_Pos);
    if (IsBuilding(t) && m_DamagesBuildings) {
        if (CPlot* p = PlotOf(t)) p->Attack(kAttackSmash, m_pAttacker);
        // A cell spans five tiles each way, so tile 23 lies in cell 4. The refresh follows the
        // attack so that it sees the building's new state.
        if (CMapCell* c = g_pCity ? g_pCity->GetCell(m_Pos.m_X / 5, m_Pos.m_Y / 5) : nullptr) c->RefreshInnerBuildings();
    }
    RemoveFromTile();
    return 0;
}

// A fire loops variant 0 for its lifetime, then plays variant 1 once and ends. It harms nobody
// here.
int CSpreadingEffect::UpdateFire(int speed) {
    int n = FrameCount();
    if (m_Variant == 0) {
        m_Frame = static_cast<uint8_t>((m_Frame + speed) % n);
        // Progress is tested before it is advanced: with a total of 20 and a speed of 5, the fifth
        // tick is the one that switches.
        if (m_Progress >= m_Total) {
            m_Variant = 1;
            m_Anim = 0;
            m_Anim2 = 0;
            m_Frame = 0;
        }
        m_Progress += speed;
        return 1;
    }
    int frame = m_Frame + speed;
    if (frame < n) {
        m_Frame = static_cast<uint8_t>(frame);
        return 1;
    }
    RemoveFromTile();
    return 0;
}

// A bomb has no burst phase: it goes off on the tick that reaches m_Total, whether it flew there
// or lay waiting.
int CSpreadingEffect::UpdateBomb(int speed) {
    m_Progress += speed;
    if (m_StepX != 0 || m_StepY != 0) Fly(speed);
    if (m_Progress < m_Total) return 1;
    CMapTile* t = TileAt(m_Pos);
    if (!t) return 0;
    if (!IsBuilding(t)) {
        BlastAround();
    } else if (m_DamagesBuildings) {
        if (CPlot* p = PlotOf(t)) p->Attack(kAttackBomb, m_pAttacker);
    }
    RemoveFromTile();
    return 0;
}

int CSpreadingEffect::Update() {
    int speed = Speed();
    switch (m_EffectType) {
    case kEffectFireBomb: return UpdateFireBomb(speed);
    case kEffectThrown: return UpdateThrown(speed);
    case kEffectFire: return UpdateFire(speed);
    case kEffectBomb: return UpdateBomb(speed);
    default: return 0;
    }
}

void CSpreadingEffect::Around(bool blast) {
    if (!g_pCity) return;
    // The persons are gathered first: dying or catching fire may change the tile chains.
    std::vector<CPerson*> hit;
    CMapPos here = ToPos(m_Pos);
    // The eight neighbouring tiles are searched too, since a person close by may stand across a
    // tile border.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            CMapTile* t = g_pCity->GetTile(m_Pos.m_X + dx, m_Pos.m_Y + dy);
            if (!t) continue;
            CMapObject* o = nullptr;
            for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
                if (!o || o->m_Kind <= 15) continue;
                CMapPos at = ToPos(o->m_Pos);
                // The limit applies to x and y separately, so the area is a square: offsets of 39
                // and 39 are still hit.
                if (std::abs(here.DeltaX(at)) >= 40 || std::abs(here.DeltaY(at)) >= 40) continue;
                if (CPerson* p = AsPerson(o)) hit.push_back(p);
            }
        }
    // The pointers are used after earlier calls to Die or SetOnFire, so those must not delete
    // another gathered person.
    for (CPerson* p : hit) {
        if (blast) p->Die();
        else p->SetOnFire();
    }
}

void CSpreadingEffect::BurnAround() { Around(false); }

void CSpreadingEffect::BlastAround() { Around(true); }

// The order and widths, 14 bytes in total, must match LoadFields. A failed write does not stop the
// later ones but makes the result 0.
int CSpreadingEffect::SaveFields(CBuffer& s) {
    int ok = PutI16(s, m_StepX);
    ok &= PutI16(s, m_StepY);
    ok &= PutU8(s, m_EffectType);
    ok &= PutU8(s, m_Height);
    ok &= PutI32(s, m_Progress);
    ok &= PutI32(s, m_Total);
    return ok;
}

int CSpreadingEffect::LoadFields(CBuffer& s) {
    int ok = GetI16(s, m_StepX);
    ok &= GetI16(s, m_StepY);
    ok &= GetU8(s, m_EffectType);
    ok &= GetU8(s, m_Height);
    ok &= GetI32(s, m_Progress);
    ok &= GetI32(s, m_Total);
    return ok;
}

int CSpreadingEffect::Save(CBuffer& s) {
    int ok = CMapObject::Save(s);
    return AllInOrder({ok, SaveFields(s)});
}

int CSpreadingEffect::Load(CBuffer& s) {
    int ok = CMapObject::Load(s);
    return AllInOrder({ok, LoadFields(s)});
}

int CSpreadingEffect::SaveWorld(CBuffer& s) {
    int ok = CMapObject::SaveWorld(s);
    return AllInOrder({ok, SaveFields(s)});
}

int CSpreadingEffect::LoadWorld(CBuffer& s) {
    int ok = CMapObject::LoadWorld(s);
    return AllInOrder({ok, LoadFields(s)});
}

// The record is a flag of 0 alone, or a flag of 1 followed by the attacker's id.
int CSpreadingEffect::SaveRefs(CBuffer& s) {
    const CEntity* a = m_pAttacker;
    if (!a) return PutI32(s, 0);
    int ok = PutI32(s, 1);
    return AllInOrder({ok, PutI32(s, a->m_Id)});
}

int CSpreadingEffect::LoadRefs(CBuffer& s) {
    int32_t present = 0;
    m_pAttacker = nullptr;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    int32_t id = -1;
    if (!GetI32(s, id)) return 0;
    // The attacker must already be findable in the city. An unknown id, or an object that is not a
    // CEntity, leaves null and still counts as success.
    if (g_pCity) m_pAttacker = dynamic_cast<CEntity*>(g_pCity->FindObjectById(id));
    return 1;
}
