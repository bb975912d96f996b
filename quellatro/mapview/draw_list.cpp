// The draw list of one rectangle: a record for every tile, building, map object, shadow and
// occupant that can reach into it, sorted nearest first and drawn record by record. Because
// the blitters only fill empty pixels, the list's order is what the player sees.
#include "city/city.h"
#include "foundation/sort_array.h"
#include "map/map_tile.h"
#include "map/tile_effect.h"
#include "net/net_session.h"
#include "people/person.h"
#include "shell/draw_record.h"

namespace {

// Modulo values of the walk are taken of the value plus this, so they are never negative.
constexpr int32_t kBias = 96000;

// Marks the records whose object is a tile (their spare word), so that a tile is never drawn
// as a map object.
constexpr int32_t kTileRecord = 1;

// SortArray passes the addresses of two list slots, so each argument points to a record pointer.
// Sorting moves these pointers and leaves the records where they are.
int32_t CompareRecords(const void* a, const void* b, void*) {
    return CDrawRecord::Compare(*static_cast<CDrawRecord* const*>(a), *static_cast<CDrawRecord* const*>(b));
}

// A tile effect is drawn by the list when it is visible; effects of a source's second part
// are those of the turned view.
bool EffectShown(const CMapObject* o, int32_t turned) {
    // The cast gives null for an object of another type, which counts as not shown, as does an
    // m_Facing of zero.
    const auto* e = dynamic_cast<const CTileEffect*>(o);
    if (!e || !e->m_Facing) return false;
    return turned ? e->m_SecondPart != 0 : e->m_SecondPart == 0;
}

}  // namespace

// Takes over the record whatever the outcome: it enters the list, or is released here when the
// list is full. Callers can ignore the result, but must not touch the record after a 0.
int city::AddDrawRecord(CDrawRecord* record) {
    if (!record) return 0;
    if (m_DrawListCount >= kDrawListCapacity) {
        record->ClearLink();
        record->Free();
        return 0;
    }
    m_DrawList[m_DrawListCount++] = record;
    return 1;
}

// Releases the listed records and resets the count, so a second call in a row does nothing.
void city::ClearDrawList() {
    for (int32_t i = 0; i < m_DrawListCount; ++i) {
        auto* r = static_cast<CDrawRecord*>(m_DrawList[i]);
        m_DrawList[i] = nullptr;
        if (!r) continue;
        r->ClearLink();
        r->Free();
    }
    m_DrawListCount = 0;
}

// Frees the records of the last pass first, then collects, sorts and draws. The new records stay
// listed after drawing, with their tile and object pointers, until the list is cleared again.
void city::DrawMapRect(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned, const CMapPoint cut[4],
                       int32_t mainMap) {
    ClearDrawList();
    m_Render.m_P1 = cut[0];
    m_Render.m_P2 = cut[1];
    m_Render.m_Q3 = cut[2];
    m_Render.m_Q4 = cut[3];
    m_Render.m_MainMap = mainMap;
    CollectTiles(s, r, columns, rows, turned);
    SortDrawList();
    DrawList(s, r, columns, rows, turned, mainMap);
}

void city::CollectTiles(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned) {
    // Rounds s down to a multiple of 192 and r to one of 96; kBias is a multiple of both, so it
    // leaves the remainders unchanged. With s = 500 and r = 100, s0 is 384 and r0 is 96, which
    // gives tx = 1 and ty = 3. With s = -50 the remainder is 142 and s0 is -192.
    const int32_t s0 = s - (s + kBias) % 192, r0 = r - (r + kBias) % 96;
    int32_t tx = (s0 / 2 - r0) / 96, ty = (s0 / 2 + r0) / 96;
    const int32_t step = turned ? -1 : 1;
    auto visit = [&](int32_t x, int32_t y, int32_t column, int32_t row) {
        if (x < 0 || y < 0 || x >= 5 * m_BlocksWide || y >= 5 * m_BlocksHigh) return;
        CMapTile* tile = GetTile(x, y);
        if (!tile) return;
        CollectTileObjects(tile, turned, column, row);
        CDrawRecord* record = CDrawRecord::Allocate();
        if (record) {
            record->InitTile(tile, column, row, turned);
            record->m_Spare1 = kTileRecord;
            AddDrawRecord(record);
        }
        // 255 means that the tile has no overlay piece.
        if (tile->m_Spare != 255) {
            CDrawRecord* piece = CDrawRecord::Allocate();
            if (piece) {
                piece->InitTileOverlay(tile, column, row, turned);
                piece->m_Spare1 = kTileRecord;
                AddDrawRecord(piece);
            }
        }
    };
    // Stepping x and y together moves s by 192, or six columns. Moving tx back by one step shifts
    // s by half of that, so the interleaved second row starts at column -3; moving ty on then
    // brings the next pass back to column 0. The 16 extra rows take in tiles past the lower edge
    // whose pictures may reach up into the rectangle.
    for (int32_t row = turned ? 3 : 0; row < rows + 16; row += 3) {
        int32_t x = tx, y = ty;
        for (int32_t column = 0; column < columns; column += 6, x += step, y += step) visit(x, y, column, row);
        tx -= step;
        x = tx, y = ty;
        for (int32_t column = -3; column < columns; column += 6, x += step, y += step) visit(x, y, column, row + 2);
        ty += step;
    }
}

// On a street tile, objects get a shadow record and their own, while effects and occupants get no
// shadow. On other tiles just visible effects and kinds 6, 9 and 10 are listed, without shadows.
void city::CollectTileObjects(CMapTile* tile, int32_t turned, int32_t column, int32_t row) {
    auto add = [&](CMapObject* o, bool shadow, int32_t occupant) {
        if (shadow) {
            CDrawRecord* r = CDrawRecord::Allocate();
            if (r) {
                r->InitAt(CMapPos(o->m_Pos.m_X, o->m_Pos.m_Y, static_cast<int8_t>(o->m_Pos.m_SubX),
                                  static_cast<int8_t>(o->m_Pos.m_SubY)),
                          o, column, row, turned);
                AddDrawRecord(r);
            }
        }
        CDrawRecord* r = CDrawRecord::Allocate();
        if (r) {
            r->InitObject(o, column, row, turned, occupant);
            AddDrawRecord(r);
        }
    };
    const bool network = g_pNetSession && g_pNetSession->IsNetworkGame();
    CMapObject* o = nullptr;
    if (tile->GetKind() == kTileStreet) {
        for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
            // The tile's list can yield an object whose position names another tile; skipping it
            // here keeps it from being listed by both.
            if (o->m_Pos.m_X != tile->m_X || o->m_Pos.m_Y != tile->m_Y) continue;
            if (o->m_Kind >= 15) {
                // Collecting has a side effect on the simulation: without a network game, a
                // person's avoidance runs here, before the record is made.
                if (!network)
                    if (CPerson* p = AsPerson(o)) p->CheckAvoidance();
                add(o, true, 0);
            } else if (o->m_Kind == 4) {
                if (EffectShown(o, turned)) add(o, false, 0);
            } else {
                add(o, true, 0);
            }
        }
        for (int more = tile->FirstOccupant(&o); more; more = tile->NextOccupant(&o)) add(o, false, 1);
        return;
    }
    for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) {
        if (o->m_Kind == 4) {
            if (EffectShown(o, turned)) add(o, false, 0);
        } else if (o->m_Kind == 6 || o->m_Kind == 9 || o->m_Kind == 10) {
            add(o, false, 0);
        }
    }
}

void city::SortDrawList() {
    SortArray(m_DrawList, static_cast<size_t>(m_DrawListCount), sizeof(void*), CompareRecords, nullptr);
}

void city::DrawList(int32_t s, int32_t r, int32_t columns, int32_t rows, int32_t turned, int32_t mainMap) {
    int32_t sx = (s + kBias) % 192, sy = (r + kBias) % 96;
    // The turned view measures the offsets from the opposite side: sx = 116 becomes 76 and sy = 4
    // becomes 188. CollectTiles numbers the turned rows from 3, which the larger sy and the three
    // added rows go with.
    if (turned) {
        sx = 192 - sx;
        sy = 192 - sy;
        rows += 3;
    }
    m_Render.m_SubX = sx;
    m_Render.m_SubY = sy;
    // Every picture of the rectangle lies in the phase of the tiles' cells.
    m_Render.m_CellPhaseX = (-sx) & 31;
    // The mask gives a phase of 0 to 15 even for a negative operand: sy = 4 gives 12.
    m_Render.m_CellPhaseY = (-sy) & 15;
    for (int32_t i = 0; i < m_DrawListCount; ++i) {
        const auto* rec = static_cast<const CDrawRecord*>(m_DrawList[i]);
        switch (rec->m_Kind) {
        case kDrawBuilding:
            DrawBuildingTile(static_cast<CMapTile*>(rec->m_pObject), rec->m_ScreenA, rec->m_ScreenB, sx, sy, turned,
                             mainMap, columns, rows);
            break;
        case kDrawStreet:
            // Streets share the building routine but pass 0 for the main map flag, whichever map
            // is being drawn.
            DrawBuildingTile(static_cast<CMapTile*>(rec->m_pObject), rec->m_ScreenA, rec->m_ScreenB, sx, sy, turned,
                             0, columns, rows);
            break;
        case kDrawShadow:
            DrawShadow(static_cast<CMapObject*>(rec->m_pObject), rec->m_ScreenA, rec->m_ScreenB, sx, sy, turned);
            break;
        case kDrawTileOverlay: {
            auto* tile = static_cast<CMapTile*>(rec->m_pObject);
            // Read as a signed byte, so values from 128 to 254 turn negative and draw nothing: 200
            // becomes -56.
            const int32_t extra = static_cast<int8_t>(tile->m_Spare);
            const std::vector<int16_t>& pieces = m_MapGraphics.m_ObjectPieces;
            if (extra >= 0 && static_cast<size_t>(extra) < pieces.size())
                PlacePiece(pieces[static_cast<size_t>(extra)], turned ? 1 : 0, rec->m_ScreenA, rec->m_ScreenB, 0, sx,
                           sy, columns, rows, tile);
            break;
        }
        case kDrawObject:
        case kDrawTileEffect:
        case kDrawVehicle:
        case kDrawOccupant:
        case kDrawTall:
        case kDrawAmbient: {
            // A tile of a kind the records do not class has no sprite of its own.
            if (rec->m_Spare1 == kTileRecord) break;
            // m_pObject holds a tile in some records and a map object in others, so this cast
            // relies on the mark tested above.
            auto* o = static_cast<CMapObject*>(rec->m_pObject);
            DrawObjectSprite(o, rec->m_ScreenA, rec->m_ScreenB, o->m_Pos.m_X, o->m_Pos.m_Y, sx, sy, turned);
            break;
        }
        default: break;
        }
    }
}
