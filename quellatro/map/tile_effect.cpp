// Tile-effect sources and the pooled tile effects they spawn.
#include "map/tile_effect.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/pools.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "shell/sound_manager.h"

using namespace mapio;

// Plays the damage animation of a hit building by spawning pooled pictures onto map tiles. A
// source picks one or two sequences from the damage level, and each Update runs one step of them,
// adding new effects to the tiles and to the city's list. Each effect then advances through
// Animate until its frames run out. Sources keep tile places beside the pointers and look the
// tiles up again before use, so a replaced building leaves no stale pointer.
int32_t g_TileEffectSerial = 0;

namespace {

// The session start registers this head with the pool registry.
void* g_FreeTileEffects = nullptr;

// Records come from their pool (32 a block); the free-list link is the record's last field.
const PoolSpec& TileEffectLayout() {
    static const PoolSpec layout = [] {
        // The link offset is measured on a real object, because offsetof is not guaranteed for a
        // class with virtual functions.
        static const CTileEffect probe;
        size_t link = static_cast<size_t>(reinterpret_cast<const char*>(&probe.m_pPoolNext) -
                                          reinterpret_cast<const char*>(&probe));
        return PoolSpec{sizeof(CTileEffect), 32, link};
    }();
    return layout;
}

const CMapGraphics* Graphics() { return g_pCity ? &g_pCity->m_MapGraphics : nullptr; }

CMapCell* CellOf(CMapTile* t) { return t ? t->GetCell() : nullptr; }

int PutTileRef(CBuffer& s, const CMapTile* t) {
    if (!t) return PutI32(s, 0);
    int ok = PutI32(s, 1);
    ok &= PutU8(s, t->m_X);
    ok &= PutU8(s, t->m_Y);
    return ok;
}

// Reads what PutTileRef wrote: a 32-bit flag, then x and y as bytes if the flag is not 0. A stored
// null succeeds with t null. Without a city the coordinates are still read, which keeps the stream
// in step.
int GetTileRef(CBuffer& s, CMapTile*& t) {
    int32_t present = 0;
    t = nullptr;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    uint8_t x = 0, y = 0;
    int ok = GetU8(s, x);
    ok &= GetU8(s, y);
    if (ok && g_pCity) t = g_pCity->GetTile(x, y);
    return ok;
}

}  // namespace

void** CTileEffect::FreeListHead() { return &g_FreeTileEffects; }

void* CTileEffect::Allocate() { return PoolTakeRecord(&g_FreeTileEffects, TileEffectLayout()); }

void CTileEffect::Free(void* rec) {
    if (rec) PoolReleaseRecord(&g_FreeTileEffects, rec, TileEffectLayout());
}

CTileEffect::CTileEffect() {
    m_Kind = 4;
    m_XOffset = 0;
    m_YOffset = 0;
    m_SecondPart = 0;
    m_Serial = 0;
    m_Facing = 1;
    m_pPoolNext = nullptr;
}

CTileEffect::~CTileEffect() { RemoveFromTile(); }

// With 5 frames, a call at frame 3 moves to 4 and returns 1; the next call stays at 4, takes the
// effect off its tile and returns 0. Without graphics or with an empty set, the first call ends
// the effect.
int CTileEffect::Animate() {
    const CMapGraphics* g = Graphics();
    int n = g ? g->GetEffectFrameCount(m_AnimSet) : 0;
    int next = m_Frame + 1;
    if (next < n) {
        m_Frame = static_cast<uint8_t>(next);
        return 1;
    }
    m_Frame = static_cast<uint8_t>(n > 0 ? n - 1 : 0);
    RemoveFromTile();
    return 0;
}

int CTileEffect::SaveFields(CBuffer& s) {
    int ok = PutI32(s, m_XOffset);
    ok &= PutI32(s, m_YOffset);
    ok &= PutI32(s, m_Serial);
    ok &= PutU8(s, m_SecondPart);
    ok &= PutU8(s, m_Facing);
    return ok;
}

int CTileEffect::LoadFields(CBuffer& s) {
    int ok = GetI32(s, m_XOffset);
    ok &= GetI32(s, m_YOffset);
    ok &= GetI32(s, m_Serial);
    ok &= GetU8(s, m_SecondPart);
    ok &= GetU8(s, m_Facing);
    return ok;
}

int CTileEffect::Save(CBuffer& s) {
    int ok = CMapObject::Save(s);
    // A braced list is evaluated left to right, and the fields are written even when the base part
    // failed; Load mirrors this order.
    return AllInOrder({ok, SaveFields(s)});
}

int CTileEffect::Load(CBuffer& s) {
    int ok = CMapObject::Load(s);
    return AllInOrder({ok, LoadFields(s)});
}

int CTileEffect::SaveWorld(CBuffer& s) {
    int ok = CMapObject::SaveWorld(s);
    return AllInOrder({ok, SaveFields(s)});
}

int CTileEffect::LoadWorld(CBuffer& s) {
    int ok = CMapObject::LoadWorld(s);
    return AllInOrder({ok, LoadFields(s)});
}

CTileEffectSource::CTileEffectSource() = default;

CTileEffectSource::CTileEffectSource(CPlot* building) {
    if (!building) return;
    int level = building->GetDamageLevel();
    if (level != 2 && level != 3) return;
    m_pBuilding = building;
    if (g_pSoundManager) g_pSoundManager->PlayEffectCue(building->m_X * 96, building->m_Y * 96);
    // Detach takes this one back, so a source set up here needs exactly one Detach.
    if (CMapCell* c = CellOf(building)) ++c->m_EffectCount;
    m_Active = 1;
    if (level == 2) {
        m_pFirstTile = building;
        m_FirstAnim = 0;
        m_SecondAnim = -1;
        m_Facing = 0;
    } else {
        city* c = g_pCity;
        m_pFirstTile = c ? c->GetTile(building->m_X - 1, building->m_Y) : nullptr;
        m_pSecondTile = c ? c->GetTile(building->m_X + 1, building->m_Y) : nullptr;
        m_FirstAnim = 1;
        m_SecondAnim = 1;
        m_Spare = 0;
        m_Facing = 1;
    }
    if (m_FirstAnim == -1) m_pFirstTile = nullptr;
    if (m_SecondAnim == -1) m_pSecondTile = nullptr;
    // This must follow the final choice of tiles: Update begins with Refind, which overwrites the
    // three pointers from the noted places.
    NotePlaces();
}

void CTileEffectSource::NotePlaces() {
    CMapTile* tiles[3] = {m_pBuilding, m_pFirstTile, m_pSecondTile};
    for (int i = 0; i < 3; ++i) {
        m_Places[i][0] = tiles[i] ? tiles[i]->m_X : -1;
        m_Places[i][1] = tiles[i] ? tiles[i]->m_Y : -1;
    }
}

void CTileEffectSource::Refind() {
    CMapTile** tiles[3] = {&m_pBuilding, &m_pFirstTile, &m_pSecondTile};
    for (int i = 0; i < 3; ++i)
        *tiles[i] = (m_Places[i][0] >= 0 && g_pCity) ? g_pCity->GetTile(m_Places[i][0], m_Places[i][1]) : nullptr;
}

int CTileEffectSource::RunPart(CMapTile* tile, int32_t anim, bool second) {
    const CMapGraphics* g = Graphics();
    const CDamageAnimation* seq = g ? g->GetDamageAnimation(anim) : nullptr;
    // Both parts share m_Step, so the shorter sequence stops here while the longer goes on: with 3
    // and 5 frames, steps 3 and 4 run the longer part alone.
    if (!tile || !seq || m_Step < 0 || m_Step >= seq->GetFrameCount()) return 0;
    const CDamageFrame& step = seq->m_Frames[static_cast<size_t>(m_Step)];
    if (step.m_Refresh && m_pBuilding)
        if (CMapCell* c = CellOf(m_pBuilding)) c->RefreshInnerBuildings();
    for (int i = 0; i < step.GetCount(); ++i) {
        // One word packs three values: 0x03020005 gives set 5 from the low 16 bits, m_Anim 2 from
        // the next byte and frame 3 from the top byte.
        uint32_t start = static_cast<uint32_t>(step.m_Starts[static_cast<size_t>(i)]);
        CTileEffect* e = new CTileEffect;
        // The class's operator new is noexcept, so a null result skips the constructor and arrives
        // here; the remaining starts of this step are then dropped.
        if (!e) break;
        e->m_Serial = ++g_TileEffectSerial;
        e->m_AnimSet = static_cast<int16_t>(start & 0xFFFF);
        e->m_Anim = static_cast<uint8_t>(start >> 16);
        e->m_Frame = static_cast<uint8_t>(start >> 24);
        e->m_XOffset = step.m_XOffsets[static_cast<size_t>(i)];
        e->m_YOffset = step.m_YOffsets[static_cast<size_t>(i)] - 48;
        e->m_Pos.m_X = tile->m_X;
        e->m_Pos.m_Y = tile->m_Y;
        e->m_Pos.m_SubX = second ? 44 : 52;
        e->m_Pos.m_SubY = second ? 52 : 44;
        e->m_SecondPart = second ? 1 : 0;
        e->m_Facing = m_Facing;
        tile->AddObject(e);
        if (g_pCity) g_pCity->m_TileEffects.AddUnique(e);
    }
    // A step without starts still counts as run, so an empty frame inside a sequence does not end
    // it.
    return 1;
}

int CTileEffectSource::Update() {
    Refind();
    int ran = RunPart(m_pFirstTile, m_FirstAnim, false);
    // Using |= instead of || makes the second part run even when the first did; m_Step moves on if
    // either ran.
    ran |= RunPart(m_pSecondTile, m_SecondAnim, true);
    if (!ran) return 0;
    ++m_Step;
    return 1;
}

void CTileEffectSource::Detach() {
    // The count was raised once when the source was set up; it never wraps below 0.
    Refind();
    CMapCell* c = CellOf(m_pBuilding);
    if (c && c->m_EffectCount > 0) --c->m_EffectCount;
}

int CTileEffectSource::Save(CBuffer& s) {
    // PutTileRef reads coordinates through the pointers, so they have to be current first.
    Refind();
    int ok = PutI32(s, m_FirstAnim);
    ok &= PutI32(s, m_SecondAnim);
    ok &= PutI32(s, g_TileEffectSerial);
    ok &= PutI32(s, m_Step);
    ok &= PutI32(s, m_Active);
    ok &= PutI32(s, m_Spare);
    ok &= PutU8(s, m_Facing);
    ok &= PutTileRef(s, m_pBuilding);
    ok &= PutTileRef(s, m_pFirstTile);
    ok &= PutTileRef(s, m_pSecondTile);
    return ok;
}

int CTileEffectSource::Load(CBuffer& s) {
    int32_t serial = g_TileEffectSerial;
    int ok = GetI32(s, m_FirstAnim);
    ok &= GetI32(s, m_SecondAnim);
    ok &= GetI32(s, serial);
    ok &= GetI32(s, m_Step);
    ok &= GetI32(s, m_Active);
    ok &= GetI32(s, m_Spare);
    ok &= GetU8(s, m_Facing);
    g_TileEffectSerial = serial;
    ok &= GetTileRef(s, m_pBuilding);
    ok &= GetTileRef(s, m_pFirstTile);
    ok &= GetTileRef(s, m_pSecondTile);
    // Without this the next Refind would replace the loaded tiles with those at the old places.
    NotePlaces();
    return ok;
}
