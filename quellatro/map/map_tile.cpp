// Map tile: object chains, weekly clean-up, shot impacts, categories, ownership questions
// and the tile's save-game record.
#include "map/map_tile.h"

#include <vector>

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/shot_impact.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"

using namespace mapio;

namespace {

// The most objects a tile record can name: each needs at least its 13 bytes.
constexpr uint32_t kObjectRecordSize = 13;

CGangLeader* BossOf(CMapObject* runner) {
    if (CGangLeader* l = AsGangLeader(runner)) return l;
    if (CGangMember* m = AsGangMember(runner)) return m->m_pBoss;
    return nullptr;
}

// A runner counts as a gang member for the ownership questions when it is of kinds 28..31.
CGangMember* GangRunner(CMapObject* runner) {
    if (!runner || runner->m_Kind < 28 || runner->m_Kind > 31) return nullptr;
    return AsGangMember(runner);
}

}  // namespace

int PlayerGangNumber() { return g_pCity ? g_pCity->m_PlayerSlot : 0; }

CMapTile::CMapTile() = default;

CMapTile::~CMapTile() {
    // The ground objects go with their tile (a street tile has freed its own already); persons
    // and vehicles belong to their lists and are only unlinked.
    for (CMapObject* o = m_pObjects; o;) {
        CMapObject* next = o->m_pNext;
        o->m_pNext = nullptr;
        if (o->m_Kind <= 3) delete o;
        o = next;
    }
    m_pObjects = nullptr;
    ReleaseOccupants();
    m_Graphics.Free();
}

int CMapTile::Reset() {
    m_Kind = kTileDefault;
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 13, 0, 2, 2, nullptr);
    return 1;
}

CMapCell* CMapTile::GetCell() const { return g_pCity ? g_pCity->GetCell(m_X / 5, m_Y / 5) : nullptr; }

void CMapTile::SetMark(uint8_t mark) {
    m_Mark = mark;
    if (CMapCell* c = GetCell()) {
        if (mark) ++c->m_MarkCount;
        else c->m_MarkCount = 0;
    }
}

int CMapTile::AddObject(CMapObject* o) {
    if (!o) return 0;
    for (CMapObject* p = m_pObjects; p; p = p->m_pNext)
        if (p == o) return 0;
    o->m_pNext = m_pObjects;
    m_pObjects = o;
    return 1;
}

namespace {
int Unlink(CMapObject*& head, CMapObject* o) {
    for (CMapObject** pp = &head; *pp; pp = &(*pp)->m_pNext)
        if (*pp == o) {
            *pp = o->m_pNext;
            o->m_pNext = nullptr;
            return 1;
        }
    return 0;
}
}  // namespace

int CMapTile::RemoveObject(CMapObject* o) { return o ? Unlink(m_pObjects, o) : 0; }

int CMapTile::AddOccupant(CMapObject* o) {
    if (!o) return 0;
    for (CMapObject* p = m_pOccupants; p; p = p->m_pNext)
        if (p == o) return 0;
    o->m_pNext = m_pOccupants;
    m_pOccupants = o;
    return 1;
}

int CMapTile::RemoveOccupant(CMapObject* o) { return o ? Unlink(m_pOccupants, o) : 0; }

void CMapTile::ReleaseOccupants() {
    while (CMapObject* o = m_pOccupants) {
        m_pOccupants = o->m_pNext;
        o->m_pNext = nullptr;
        if (o->m_Kind != 30 && g_pCity) g_pCity->m_DeleteQueue.AddUnique(o);
    }
}

int CMapTile::FirstObject(CMapObject** out) const {
    if (out) *out = m_pObjects;
    return m_pObjects != nullptr;
}

int CMapTile::NextObject(CMapObject** io) const {
    if (!io || !*io) return 0;
    *io = (*io)->m_pNext;
    return *io != nullptr;
}

int CMapTile::FirstOccupant(CMapObject** out) const {
    if (out) *out = m_pOccupants;
    return m_pOccupants != nullptr;
}

int CMapTile::NextOccupant(CMapObject** io) const { return NextObject(io); }

void CMapTile::CleanObjects(bool weekly) {
    city* c = g_pCity;
    CMapObject* o = m_pObjects;
    while (o) {
        bool remove = false;
        if (weekly && ((o->m_Kind <= 3 && o->m_AnimSet == 31) || o->m_Kind == 7)) {
            if (c) c->m_DeleteQueue.AddUnique(o);
            remove = true;
        } else if (o->m_Pos.m_X != -1 && (o->m_Pos.m_X != m_X || o->m_Pos.m_Y != m_Y)) {
            remove = true;
        } else if (o->m_Kind >= 16) {
            remove = true;
        } else if (o->m_Kind >= 12 && o->m_Kind <= 14) {
            // A road vehicle nothing holds any more (the city finds it by its own id while one
            // of its lists does) leaves with its route.
            CVehicle* v = dynamic_cast<CVehicle*>(o);
            bool ownerGone = !c || !v || c->FindObjectById(v->m_Id) != v;
            if (ownerGone) {
                if (v) v->m_Route.Clear();
                RemoveObject(o);
                o->RemoveFromWorld();
                remove = true;
            } else if (!weekly || (c && ListContains(c->m_DeleteQueue, o))) {
                remove = true;
            }
        }
        if (remove) {
            RemoveObject(o);
            o = m_pObjects;
        } else {
            o = o->m_pNext;
        }
    }
}

void CMapTile::Tick() {
    ReleaseOccupants();
    CleanObjects(true);
}

void CMapTile::PurgeObjects() { CleanObjects(false); }

void CMapTile::Assign(const CMapTile& other) {
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Spare = other.m_Spare;
    m_pObjects = other.m_pObjects;
    m_pOccupants = other.m_pOccupants;
    m_Graphics.Assign(other.m_Graphics);
    m_Mark = other.m_Mark;
    m_Kind = kTileDefault;
}

namespace {
int ClampSub(int base, int r) {
    int v = static_cast<int8_t>(static_cast<uint8_t>(base + (r % 48) - 24));
    return v < 0 ? 0 : (v > 95 ? 95 : v);
}
}  // namespace

void CMapTile::PlaceShotImpact(const CMapPos& pos) {
    CShotImpact* s = new CShotImpact;
    if (!s) return;
    s->m_Pos.m_X = m_X;
    s->m_Pos.m_Y = m_Y;
    int rx = GameRandom();
    s->m_Pos.m_SubX = static_cast<uint8_t>(ClampSub(pos.m_SubX, rx));
    int ry = GameRandom();
    s->m_Pos.m_SubY = static_cast<uint8_t>(ClampSub(pos.m_SubY, ry));
    AddObject(s);
    if (g_pCity) g_pCity->m_ShotImpacts.AddUnique(s);
}

int CMapTile::GetCategory() {
    uint8_t k = GetKind();
    if (k >= 1 && k <= 10) return PlotCategory();
    return 8;
}

int CMapTile::GetCellByte(int g) {
    CMapCell* c = GetCell();
    return (c && g >= 0 && g <= 3) ? c->m_OwnedTiles[g] : 0;
}

namespace {
bool IsBuildingKind(uint8_t k) { return k >= 1 && k <= 10; }
}

int CMapTile::GetControllingGang() {
    if (!IsBuildingKind(GetKind())) return -1;
    CGangLeader* owner = TileOwner();
    if (owner && g_pCity)
        for (int g = 0; g < 4; ++g)
            if (g_pCity->m_Gangs[g] == owner) return g;
    if (CGangMember* m = GangRunner(TileRunner())) {
        int g = m->m_Kind == 30 ? static_cast<CGangLeader*>(m)->m_GangNumber : m->GetGang();
        if (g >= 0 && g <= 3) return g;
    }
    return -1;
}

int CMapTile::GetRunnerGang() {
    if (!IsBuildingKind(GetKind())) return 15;
    CGangMember* m = GangRunner(TileRunner());
    if (!m) return 15;
    return m->m_Kind == 30 ? static_cast<CGangLeader*>(m)->m_GangNumber : m->GetGang();
}

int CMapTile::GetOwnerGang() {
    if (!IsBuildingKind(GetKind())) return 15;
    CGangLeader* o = TileOwner();
    return o ? o->m_GangNumber : 15;
}

int CMapTile::IsRunByGang(int g) {
    if (!IsBuildingKind(GetKind())) return 0;
    return GangRunner(TileRunner()) && GetRunnerGang() == g;
}

int CMapTile::IsRunByPlayer() {
    if (!IsBuildingKind(GetKind()) || !g_pCity) return 0;
    CGangMember* m = GangRunner(TileRunner());
    if (!m) return 0;
    CGangLeader* player = g_pCity->m_pPlayerGang;
    return player && BossOf(m) == player;
}

int CMapTile::IsRunByRival() {
    if (!IsBuildingKind(GetKind()) || !g_pCity) return 0;
    CGangMember* m = GangRunner(TileRunner());
    if (!m) return 0;
    return BossOf(m) != g_pCity->m_pPlayerGang;
}

int CMapTile::IsOwnedByGang(int g) {
    if (!IsBuildingKind(GetKind())) return 0;
    CGangLeader* o = TileOwner();
    return o && o->m_GangNumber == g;
}

int CMapTile::IsOwnedByPlayer() {
    if (!IsBuildingKind(GetKind()) || !g_pCity) return 0;
    CGangLeader* o = TileOwner();
    return o && o == g_pCity->m_pPlayerGang;
}

int CMapTile::IsOwnedByRival() {
    if (!IsBuildingKind(GetKind())) return 0;
    CGangLeader* o = TileOwner();
    return o && o->m_GangNumber != PlayerGangNumber();
}

int CMapTile::SaveTilePart(CBuffer& s) {
    uint32_t n = 0;
    for (CMapObject* o = m_pObjects; o; o = o->m_pNext)
        if (o->m_Kind <= 3) ++n;
    RecordOut<8> head;
    head.U8(m_Kind);
    head.U8(m_X);
    head.U8(m_Y);
    head.U8(m_Spare);
    head.U32(n);
    int ok = head.Put(s);
    for (CMapObject* o = m_pObjects; o; o = o->m_pNext)
        if (o->m_Kind <= 3) ok &= o->Save(s);
    ok &= PutU8(s, m_Mark);
    ok &= m_Graphics.Save(s);
    return ok;
}

int CMapTile::LoadTilePart(CBuffer& s) {
    int ok = AllInOrder({GetU8(s, m_Kind), GetU8(s, m_X), GetU8(s, m_Y), GetU8(s, m_Spare)});
    uint32_t n = 0;
    ok &= GetU32(s, n);
    if (ok) {
        // A count the remaining bytes cannot hold is a damaged record, not a reason to
        // allocate millions of objects.
        uint32_t left = s.GetSize() - s.GetPosition();
        if (n > left / kObjectRecordSize) {
            ok = 0;
        } else {
            // The chain is rebuilt in its saved order (each object goes in at the head).
            std::vector<CMapObject*> loaded;
            for (uint32_t i = 0; i < n; ++i) {
                CMapObject* o = new CMapObject;
                int r = o->Load(s);
                // Load may already have put the object on a tile by its own position.
                if (g_pCity)
                    if (CMapTile* t = g_pCity->GetTile(o->m_Pos.m_X, o->m_Pos.m_Y)) t->RemoveObject(o);
                // Only ground objects travel with their tile; any other kind is a damaged record.
                if (!r || o->m_Kind > 3) {
                    delete o;
                    ok = 0;
                    break;
                }
                o->m_Pos.m_X = m_X;
                o->m_Pos.m_Y = m_Y;
                loaded.push_back(o);
            }
            for (auto o = loaded.rbegin(); o != loaded.rend(); ++o) AddObject(*o);
        }
    }
    ok &= GetU8(s, m_Mark);
    ok &= m_Graphics.Load(s);
    return ok;
}

int CMapTile::Save(CBuffer& s) { return SaveTilePart(s); }
int CMapTile::Load(CBuffer& s) { return LoadTilePart(s); }
