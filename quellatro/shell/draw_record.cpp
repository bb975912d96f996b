#include "shell/draw_record.h"

#include <cstddef>

#include "city/city.h"
#include "foundation/pools.h"
#include "map/entity.h"
#include "map/map_object.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"

namespace {

// The records come from blocks of 10 and are chained through their link field. The session
// start registers the head with the pool registry.
void* g_FreeDrawRecords = nullptr;

constexpr PoolSpec kDrawRecordLayout{sizeof(CDrawRecord), 10, offsetof(CDrawRecord, m_pLink)};

// Street pieces up to this number lie flat and are drawn after everything else.
constexpr int kFlatStreetPieces = 55;

// How one pair of sort classes is decided.
enum Rule : uint8_t {
    kBasic,          // river column, then depth key
    kBasicAddress,   // ... then the object's address
    kBasicEffect,    // ... then the effects' order value, larger first
    kBefore,         // a in front
    kAfter,          // a behind
    kByTileX,        // objects against overlays: by tile x, the overlay first at equal x
    kEntitiesFirst,  // shadows: of persons first, then basic, then address
    kEntityOrder,    // occupants: basic, then non-entities behind, then the lower id
    kDepth           // depth key alone
};

// Row: a's sort class, column: b's.
constexpr Rule kRules[10][10] = {
    {kBasicAddress, kBasic, kBasic, kBasic, kBefore, kBefore, kBefore, kByTileX, kByTileX, kAfter},
    {kBasic, kBasicEffect, kBasic, kBasic, kBefore, kBefore, kBefore, kByTileX, kByTileX, kAfter},
    {kBasic, kBasic, kBasic, kBasic, kBefore, kBefore, kBefore, kByTileX, kByTileX, kAfter},
    {kBasic, kBasic, kBasic, kBasic, kBefore, kBefore, kBefore, kByTileX, kByTileX, kAfter},
    {kAfter, kAfter, kAfter, kAfter, kEntitiesFirst, kBefore, kBefore, kAfter, kAfter, kAfter},
    {kAfter, kAfter, kAfter, kAfter, kAfter, kBasic, kAfter, kAfter, kAfter, kAfter},
    {kAfter, kAfter, kAfter, kAfter, kAfter, kBefore, kEntityOrder, kAfter, kAfter, kAfter},
    {kByTileX, kByTileX, kByTileX, kByTileX, kBefore, kBefore, kBefore, kDepth, kAfter, kAfter},
    {kByTileX, kByTileX, kByTileX, kByTileX, kBefore, kBefore, kBefore, kBefore, kDepth, kAfter},
    {kBefore, kBefore, kBefore, kBefore, kBefore, kBefore, kBefore, kBefore, kBefore, kDepth},
};

int32_t Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int32_t BasicOrder(const CDrawRecord* a, const CDrawRecord* b) {
    const int32_t r = a->m_RiverColumn;
    const int32_t ax = a->m_Pos.m_X, bx = b->m_Pos.m_X;
    if (ax < r && r <= bx) return -1;
    if (bx < r && r <= ax) return 1;
    return Sign(int64_t(a->m_DepthKey) - b->m_DepthKey);
}

int32_t AddressOrder(const CDrawRecord* a, const CDrawRecord* b) {
    const auto pa = reinterpret_cast<uintptr_t>(a->m_pObject), pb = reinterpret_cast<uintptr_t>(b->m_pObject);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

const CEntity* EntityOf(const CDrawRecord* r) {
    const auto* o = static_cast<const CMapObject*>(r->m_pObject);
    if (!o || o->m_Kind < 15) return nullptr;
    return dynamic_cast<const CEntity*>(o);
}

int32_t ByTileX(const CDrawRecord* a, const CDrawRecord* b) {
    const bool aOverlay = a->m_Kind == kDrawTileOverlay || a->m_Kind == kDrawTall;
    if (aOverlay) return a->m_Pos.m_X <= b->m_Pos.m_X ? -1 : 1;
    return a->m_Pos.m_X < b->m_Pos.m_X ? -1 : 1;
}

}  // namespace

int32_t DrawRecordRiverColumn() { return g_pCity ? g_pCity->m_RailBlock : 0; }

int32_t DrawRecordEffectOrder(const CMapObject* effect) {
    const auto* e = dynamic_cast<const CTileEffect*>(effect);
    return e ? e->m_Serial : 0;
}

void** CDrawRecord::FreeListHead() { return &g_FreeDrawRecords; }

CDrawRecord* CDrawRecord::Allocate() {
    return static_cast<CDrawRecord*>(PoolTakeRecord(&g_FreeDrawRecords, kDrawRecordLayout));
}

void CDrawRecord::Free() { PoolReleaseRecord(&g_FreeDrawRecords, this, kDrawRecordLayout); }

void CDrawRecord::Fill(int32_t kind, void* object, const CMapPos& pos, int32_t screenA, int32_t screenB,
                       int32_t mirror) {
    m_Kind = kind;
    m_pObject = object;
    m_Pos = pos;
    m_ScreenA = screenA;
    m_ScreenB = screenB;
    m_MapX = pos.m_X * MAP_SUB_UNITS + pos.m_SubX;
    m_MapY = pos.m_Y * MAP_SUB_UNITS + pos.m_SubY;
    m_DepthKey = m_MapX - m_MapY;
    m_RiverColumn = 5 * DrawRecordRiverColumn() + 2;
    m_Spare1 = 0;
    m_Spare2 = 0;
    m_pLink = nullptr;
    if (mirror) {
        m_MapX = -m_MapX;
        m_MapY = -m_MapY;
        m_DepthKey = -m_DepthKey;
        m_RiverColumn = -m_RiverColumn;
        m_Pos.m_X = static_cast<int16_t>(-m_Pos.m_X);
        m_Pos.m_Y = static_cast<int16_t>(-m_Pos.m_Y);
    }
}

void CDrawRecord::InitObject(CMapObject* object, int32_t screenA, int32_t screenB, int32_t mirror, int32_t marker) {
    CMapPos pos(object->m_Pos.m_X, object->m_Pos.m_Y, static_cast<int8_t>(object->m_Pos.m_SubX),
                static_cast<int8_t>(object->m_Pos.m_SubY));
    int32_t kind = kDrawObject;
    switch (object->m_Kind) {
    case 4: kind = kDrawTileEffect; break;
    case 6: kind = kDrawAmbient; break;
    case 8: case 11: case 12: case 13: case 14: kind = kDrawVehicle; break;
    case 9: case 10:
        kind = kDrawTall;
        pos.m_Y = static_cast<int16_t>(pos.m_Y + 1);
        break;
    default: break;
    }
    if (marker) kind = kDrawOccupant;
    Fill(kind, object, pos, screenA, screenB, mirror);
}

void CDrawRecord::InitTile(CMapTile* tile, int32_t screenA, int32_t screenB, int32_t mirror) {
    const uint8_t tileKind = tile->GetKind();
    int32_t kind = kDrawObject;
    if (tileKind <= kTileDefault) {
        kind = kDrawBuilding;
        if (tileKind == kTileStreet) {
            const auto* street = dynamic_cast<const CStreetTile*>(tile);
            if (street && street->m_Piece <= kFlatStreetPieces) kind = kDrawStreet;
        }
    }
    Fill(kind, tile, CMapPos(tile->m_X, tile->m_Y, 48, 48), screenA, screenB, mirror);
}

void CDrawRecord::InitAt(const CMapPos& pos, CMapObject* object, int32_t screenA, int32_t screenB, int32_t mirror) {
    Fill(kDrawShadow, object, pos, screenA, screenB, mirror);
}

void CDrawRecord::InitTileOverlay(CMapTile* tile, int32_t screenA, int32_t screenB, int32_t mirror) {
    Fill(kDrawTileOverlay, tile, CMapPos(tile->m_X, tile->m_Y, 48, 48), screenA, screenB, mirror);
}

int32_t CDrawRecord::Compare(const CDrawRecord* a, const CDrawRecord* b) {
    if (a->m_Kind < 0 || a->m_Kind > 9 || b->m_Kind < 0 || b->m_Kind > 9) return 0;
    int32_t r = 0;
    switch (kRules[a->m_Kind][b->m_Kind]) {
    case kBasic: return BasicOrder(a, b);
    case kBasicAddress:
        r = BasicOrder(a, b);
        return r ? r : AddressOrder(a, b);
    case kBasicEffect:
        r = BasicOrder(a, b);
        if (r) return r;
        return Sign(int64_t(DrawRecordEffectOrder(static_cast<const CMapObject*>(b->m_pObject))) -
                    DrawRecordEffectOrder(static_cast<const CMapObject*>(a->m_pObject)));
    case kBefore: return -1;
    case kAfter: return 1;
    case kByTileX: return ByTileX(a, b);
    case kEntitiesFirst: {
        const bool ea = EntityOf(a) != nullptr, eb = EntityOf(b) != nullptr;
        if (ea != eb) return ea ? -1 : 1;
        r = BasicOrder(a, b);
        return r ? r : AddressOrder(a, b);
    }
    case kEntityOrder: {
        r = BasicOrder(a, b);
        if (r) return r;
        const CEntity* ea = EntityOf(a);
        if (!ea) return 1;
        const CEntity* eb = EntityOf(b);
        if (!eb) return -1;
        return Sign(int64_t(ea->m_Id) - eb->m_Id);
    }
    case kDepth: return Sign(int64_t(a->m_DepthKey) - b->m_DepthKey);
    }
    return 0;
}
