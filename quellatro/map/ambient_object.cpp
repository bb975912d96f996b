// Ambient objects and movers: their animation, bobbing, diagonal drift and random placing.
#include "map/ambient_object.h"

#include "foundation/map_pos.h"

#include "city/city.h"
#include "map/map_tile.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// Attached objects nest only as deep as a saved record can sensibly hold: a corrupt file
// cannot make the loader recurse without bound.
constexpr int kMaxNesting = 8;

int Speed() { return g_pCity ? g_pCity->m_TickStep : 1; }

int FrameCountOf(const CMapObject& o) {
    int n = g_pCity ? g_pCity->GetFrameCount(o.m_AnimSet, o.m_Variant, o.m_Anim) : 1;
    return n > 0 ? n : 1;
}

CMapTile* TileAt(const CMapPos& p) { return g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr; }

CMapPos Moved(const CMapPos& p, int dx, int dy) {
    CMapPosWide w(p.m_X, p.m_Y, static_cast<int16_t>(p.m_SubX + dx), static_cast<int16_t>(p.m_SubY + dy));
    w.Normalize();
    CMapPos r;
    r.m_X = w.m_X;
    r.m_Y = w.m_Y;
    r.m_SubX = static_cast<uint8_t>(w.m_SubX);
    r.m_SubY = static_cast<uint8_t>(w.m_SubY);
    return r;
}

CMapPos At(int x, int y, int subX, int subY) {
    CMapPos p;
    p.m_X = static_cast<int16_t>(x);
    p.m_Y = static_cast<int16_t>(y);
    p.m_SubX = static_cast<uint8_t>(subX);
    p.m_SubY = static_cast<uint8_t>(subY);
    return p;
}

}  // namespace

CAmbientObject::CAmbientObject() {
    m_Kind = 6;
    m_AnimSet = 20;
    m_Frame = static_cast<uint8_t>(GameRandom() % FrameCountOf(*this));
}

CAmbientObject::~CAmbientObject() {
    delete m_pRider;
    RemoveFromTile();
}

void CAmbientObject::Animate() {
    int speed = Speed();
    m_Frame = static_cast<uint8_t>((m_Frame + speed) % FrameCountOf(*this));
    m_Bob += speed * m_BobStep;
    if (GameRandom() & 15) m_BobStep = GameRandom() % 3 - 1;
    if (m_Bob < -10) m_BobStep = 1;
    else if (m_Bob > 10) m_BobStep = -1;
}

int CAmbientObject::MoveBy(int dx, int dy) {
    CMapPos to = Moved(m_Pos, dx, dy);
    if (to.m_X != m_Pos.m_X || to.m_Y != m_Pos.m_Y) {
        if (CMapTile* old = TileAt(m_Pos)) old->RemoveObject(this);
        m_Pos = to;
        if (CMapTile* t = TileAt(m_Pos)) t->AddObject(this);
    } else {
        m_Pos = to;
    }
    // On the map means standing on a tile of it: an object that is already off the map stays
    // off it even while its tile coordinates do not change.
    return TileAt(m_Pos) != nullptr;
}

int CAmbientObject::SaveAttached(CBuffer& s, bool world, CAmbientObject* o) {
    if (!o) return PutI32(s, 0);
    int ok = PutI32(s, 1);
    ok &= world ? o->SaveWorld(s) : o->Save(s);
    return ok;
}

int CAmbientObject::LoadAttached(CBuffer& s, bool world, int depth, CAmbientObject*& slot) {
    int32_t present = 0;
    if (!GetI32(s, present)) return 0;
    delete slot;
    slot = nullptr;
    if (present == 0) return 1;
    if (present != 1 || depth >= kMaxNesting) return 0;
    slot = new CAmbientObject;
    return slot->LoadRecord(s, world, depth + 1);
}

int CAmbientObject::SaveRecord(CBuffer& s, bool world) {
    int ok = world ? CMapObject::SaveWorld(s) : CMapObject::Save(s);
    ok &= PutI32(s, m_Bob);
    ok &= PutI32(s, m_BobStep);
    ok &= SaveAttached(s, world, m_pRider);
    return ok;
}

int CAmbientObject::LoadRecord(CBuffer& s, bool world, int depth) {
    int ok = world ? CMapObject::LoadWorld(s) : CMapObject::Load(s);
    ok &= GetI32(s, m_Bob);
    ok &= GetI32(s, m_BobStep);
    if (!ok) return 0;
    return LoadAttached(s, world, depth, m_pRider);
}

CAmbientMover::CAmbientMover() { m_Frame = static_cast<uint8_t>(GameRandom() % FrameCountOf(*this)); }

CAmbientMover::~CAmbientMover() {
    delete m_pFirstCompanion;
    delete m_pSecondCompanion;
}

void CAmbientMover::Initialise() {
    int r = GameRandom() % 3;
    if (r == 0 || r == 2) m_pFirstCompanion = new CAmbientObject;
    if (r == 1 || r == 2) m_pSecondCompanion = new CAmbientObject;
    PlaceAtRandom();
}

void CAmbientMover::PlaceAtRandom() {
    int x = GameRandom() % 200;
    int y = GameRandom() % 160;
    m_DirX = (GameRandom() & 1) ? 1 : -1;
    m_DirY = (GameRandom() & 1) ? 1 : -1;
    int dir = 3 * m_DirX + m_DirY + 4;
    if (g_pCity) {
        m_Anim = g_pCity->m_DirByStep[dir];
        m_Anim2 = g_pCity->m_BackDirByStep[dir];
    }
    SetPosition(At(x, y, 48, 48));
    int a = 40 - GameRandom() % 14;
    int b = 44 + GameRandom() % 8;
    int c = 56 + GameRandom() % 14;
    // Sub-positions of the first and second companion by direction: beside the mover, across
    // its line of travel.
    int first[2], second[2];
    if (m_DirX == 1 && m_DirY == 1) {
        first[0] = a, first[1] = b, second[0] = b, second[1] = c;
    } else if (m_DirX == 1) {
        first[0] = b, first[1] = a, second[0] = a, second[1] = b;
    } else if (m_DirY == 1) {
        first[0] = c, first[1] = b, second[0] = b, second[1] = a;
    } else {
        first[0] = b, first[1] = c, second[0] = c, second[1] = b;
    }
    if (m_pFirstCompanion) {
        m_pFirstCompanion->SetPosition(At(x, y, first[0], first[1]));
        m_pFirstCompanion->m_Anim = m_Anim;
        m_pFirstCompanion->m_Anim2 = m_Anim2;
    }
    if (m_pSecondCompanion) {
        m_pSecondCompanion->SetPosition(At(x, y, second[0], second[1]));
        m_pSecondCompanion->m_Anim = m_Anim;
        m_pSecondCompanion->m_Anim2 = m_Anim2;
    }
}

void CAmbientMover::Animate() {
    CAmbientObject::Animate();
    int speed = Speed();
    int dx = speed * m_DirX * 4, dy = speed * m_DirY * 4;
    int onMap = MoveBy(dx, dy);
    for (CAmbientObject* c : {m_pFirstCompanion, m_pSecondCompanion}) {
        if (!c) continue;
        c->Animate();
        onMap |= c->MoveBy(dx, dy);
    }
    if (!onMap) PlaceAtRandom();
}

int CAmbientMover::SaveMover(CBuffer& s, bool world) {
    int ok = SaveRecord(s, world);
    ok &= PutI32(s, m_DirX);
    ok &= PutI32(s, m_DirY);
    ok &= SaveAttached(s, world, m_pFirstCompanion);
    ok &= SaveAttached(s, world, m_pSecondCompanion);
    return ok;
}

int CAmbientMover::LoadMover(CBuffer& s, bool world) {
    int ok = LoadRecord(s, world, 0);
    ok &= GetI32(s, m_DirX);
    ok &= GetI32(s, m_DirY);
    if (!ok) return 0;
    ok &= LoadAttached(s, world, 1, m_pFirstCompanion);
    if (!ok) return 0;
    return LoadAttached(s, world, 1, m_pSecondCompanion);
}
