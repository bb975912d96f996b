// Map-object placement, removal and its 13-byte record; the listener base.
#include "map/map_object.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/map_tile.h"
#include "map/stream_io.h"

using namespace mapio;

CMapObject::CMapObject() = default;

// The destructor deliberately does not unlink: owners take objects off their tiles first.
CMapObject::~CMapObject() = default;

int CMapObject::SetPosition(const CMapPos& pos) {
    city* c = g_pCity;
    if (c && m_Pos.m_X != -1 && m_Pos.m_Y != -1) {
        if (CMapTile* old = c->GetTile(m_Pos.m_X, m_Pos.m_Y)) old->RemoveObject(this);
    }
    m_Pos = pos;
    CMapTile* t = c ? c->GetTile(pos.m_X, pos.m_Y) : nullptr;
    if (!t) return 0;
    t->AddObject(this);
    return 1;
}

void CMapObject::RemoveFromWorld() {
    city* c = g_pCity;
    if (!c || !c->m_ppCells) return;
    if (CMapTile* t = c->GetTile(m_Pos.m_X, m_Pos.m_Y)) {
        t->RemoveObject(this);
        t->RemoveOccupant(this);
    }
    c->m_DeleteQueue.AddUnique(this);
}

int CMapObject::RemoveFromTile() {
    city* c = g_pCity;
    if (!c || !c->m_ppCells) return 0;
    CMapTile* t = c->GetTile(m_Pos.m_X, m_Pos.m_Y);
    if (!t) return 0;
    t->RemoveObject(this);
    return t->RemoveOccupant(this);
}

CMapObject& CMapObject::Assign(const CMapObject& other) {
    m_Kind = other.m_Kind;
    SetPosition(other.m_Pos);
    m_AnimSet = other.m_AnimSet;
    m_Anim = other.m_Anim;
    m_Frame = other.m_Frame;
    m_Anim2 = other.m_Anim2;
    m_Variant = other.m_Variant;
    return *this;
}

int CMapObject::SaveBase(CBuffer& s) const {
    return AllInOrder({PutU8(s, m_Anim), PutU8(s, m_Anim2), PutU8(s, m_Frame), PutI16(s, m_AnimSet),
                       PutU8(s, m_Variant), PutU8(s, m_Kind), m_Pos.Write(&s)});
}

int CMapObject::LoadBase(CBuffer& s) {
    return AllInOrder({GetU8(s, m_Anim), GetU8(s, m_Anim2), GetU8(s, m_Frame), GetI16(s, m_AnimSet),
                       GetU8(s, m_Variant), GetU8(s, m_Kind), m_Pos.Read(&s)});
}

void CMapObject::EnterLoadedTile() {
    if (m_Pos.m_X == -1 || m_Pos.m_Y == -1 || m_Kind == 15 || !g_pCity) return;
    if (CMapTile* t = g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y)) t->AddObject(this);
}

int CMapObject::Save(CBuffer& s) { return SaveBase(s); }

int CMapObject::Load(CBuffer& s) {
    // An object loaded in place (the city's train is built on its rail before its record is
    // read) leaves its tile first: its link would otherwise splice that tile's chain onto the
    // chain of the tile it is loaded onto, and the rest of the first chain would be lost.
    RemoveFromTile();
    int ok = LoadBase(s);
    EnterLoadedTile();
    return ok;
}

int CMapObject::SaveWorld(CBuffer& s) { return SaveBase(s); }

int CMapObject::LoadWorld(CBuffer& s) {
    RemoveFromTile();
    int ok = LoadBase(s);
    EnterLoadedTile();
    return ok;
}

int32_t CListener::Notify(int32_t, void*, int32_t) { return 1; }

int CListener::NotifyListener(int32_t event, void* object, int32_t value) {
    if (!m_pListener) return 0;
    m_pListener->Notify(event, object, value);
    return 1;
}
