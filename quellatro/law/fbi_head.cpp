// The FBI head: set-up at the headquarters with the pool of agents, replacement on death, the
// lookups into his people, the staff walk, the ticks he drives and his saved form.
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "host/log.h"
#include "law/fbi.h"
#include "law/law_io.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"

using namespace mapio;

namespace {

int Draw(int n) { return n > 0 ? GameRandom() % n : 0; }
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Elements are taken from the front until none is left, so ownership passes over whole. Die
// empties the old head's lists this way, and his destructor then finds nothing in them to delete.
template <class T>
void MoveAll(CList<T>& from, CList<T>& to) {
    while (T* o = from.m_Head ? from.m_Head->m_Element : nullptr) {
        from.Remove(o);
        to.AddUnique(o);
    }
}

uint32_t BytesLeft(CBuffer& s) {
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    // A position past the end gives 0; the unsigned subtraction would otherwise wrap to a huge
    // number.
    return at < size ? size - at : 0;
}

// A count of records of at least `least` bytes each: 0 when the stream cannot hold them.
int GetCount(CBuffer& s, int32_t& n, uint32_t least) {
    if (!GetI32(s, n)) return 0;
    if (n < 0) n = 0;
    // The product is taken in 64 bits: 300,000,000 records of 20 bytes make 6,000,000,000 bytes,
    // which in 32 bits would wrap to a lower figure.
    return static_cast<uint64_t>(n) * least <= BytesLeft(s);
}

}  // namespace

CFbiHead::~CFbiHead() {
    // The headquarters must not keep a runner who is gone.
    if (g_pCity && g_pCity->m_ppCells)
        if (CMapTile* tile = g_pCity->GetTile(m_HeadquartersPos.m_X, m_HeadquartersPos.m_Y)) tile->ReleaseRunner(this);
    for (CCrimeEvent* e : m_CrimeEvents) e->Destroy();
    m_CrimeEvents.DeleteAll();
    m_Investigators.DeleteAll();
    m_Agents.DeleteAll();
    m_LooseVehicles.DeleteAll();
    // The prisoners are not owned, so the list is emptied without deleting them.
    m_Prisoners.RemoveAll();
}

void CFbiHead::SetUpPerson() {
    CPerson::Initialise();
    m_Kind = 34;
    m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->m_Names.PickName(m_FirstName, m_Surname, GetEthnicGroup(), GetSex());
        g_pCity->PickPersonAppearance(this);
    }
    // Gives 128 to 207, which Zeal() reads back.
    m_OwnerFlag = static_cast<uint8_t>(128 + GameRandom() % 80);
    if (g_pCity) m_HeadquartersPos = g_pCity->m_CivicSites[1];
    if (CMapTile* tile = g_pCity ? g_pCity->GetTile(m_HeadquartersPos.m_X, m_HeadquartersPos.m_Y) : nullptr)
        if (auto* plot = PlotOf(tile); plot && tile->GetKind() == kTileMunicipal) plot->SetRunner(this);
    SetPosition(m_HeadquartersPos);
    m_HomeX = static_cast<uint8_t>(m_HeadquartersPos.m_X);
    m_HomeY = static_cast<uint8_t>(m_HeadquartersPos.m_Y);
}

void CFbiHead::Initialise() {
    SetUpPerson();
    for (int i = 0; i < GameConstant(10); ++i) {
        auto* a = new CFbiAgent;
        a->Initialise();
        a->SetPosition(m_HeadquartersPos);
        a->m_HomeX = static_cast<uint8_t>(m_HeadquartersPos.m_X);
        a->m_HomeY = static_cast<uint8_t>(m_HeadquartersPos.m_Y);
        a->m_pHead = this;
        // A pool agent has no leader, so his ReportSighting posts nothing and his event code 4
        // goes unanswered.
        a->m_pLeader = nullptr;
        m_Agents.AddUnique(a);
    }
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, GameConstant(52) + Draw(GameConstant(51)));
        SetFavour(g, GameConstant(25) + Draw(GameConstant(25)));
        SetAttitude(g, GetAttitudeGoal(g));
    }
    HOST_LOG("law", Debug, "FBI head %s %s at the headquarters (%d, %d), %d agents", GetFirstName(), GetSurname(),
             m_HeadquartersPos.m_X, m_HeadquartersPos.m_Y, m_Agents.m_Count);
}

void CFbiHead::InitialiseReplacement() {
    SetUpPerson();
    // One leaning is drawn for the head, and each gang strays from it by -32 to +31, clamped to a
    // byte. With h = 250 and a draw of 60 the hostility is 278, cut to 255; with f = 10 and a draw
    // of 5 the favour is -17, raised to 0.
    const int h = 128 + GameRandom() % 128;
    const int f = GameRandom() % 128;
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, Clamp255(h - 32 + GameRandom() % 64));
        SetFavour(g, Clamp255(f - 32 + GameRandom() % 64));
        SetAttitude(g, GetAttitudeGoal(g));
    }
}

void CFbiHead::Die() {
    // A second call on a head already dead stops here, so he gets only one successor.
    if (GetStatus() != kAlive) return;
    auto* next = new CFbiHead;
    if (g_pCity) g_pCity->m_pFbiHead = next;
    next->InitialiseReplacement();
    MoveAll(m_Prisoners, next->m_Prisoners);
    MoveAll(m_LooseVehicles, next->m_LooseVehicles);
    MoveAll(m_CrimeEvents, next->m_CrimeEvents);
    // Investigators and team agents are pointed at the new head before MoveAll, because it empties
    // the list that this loop walks. The same order holds for the pool below.
    for (CFbiLieutenant* l : m_Investigators) {
        l->m_pHead = next;
        for (CPoliceman* m : l->m_Squad)
            if (auto* a = dynamic_cast<CFbiAgent*>(m)) a->m_pHead = next;
    }
    MoveAll(m_Investigators, next->m_Investigators);
    for (CFbiAgent* a : m_Agents) a->m_pHead = next;
    MoveAll(m_Agents, next->m_Agents);
    for (int g = 0; g < 4; ++g) {
        next->m_AlertCountdown[g] = m_AlertCountdown[g];
        next->m_AlertsLastWeek[g] = m_AlertsLastWeek[g];
        next->m_AlertsThisWeek[g] = m_AlertsThisWeek[g];
    }
    next->m_HeadquartersPos = m_HeadquartersPos;
    if (g_pCity)
        for (CGangLeader* gang : g_pCity->m_Gangs)
            if (gang) gang->m_nSuspicion = 0;
    if (g_pLastWeekReport) g_pLastWeekReport->AddNewFbiHead(static_cast<CPerson*>(next));
    // The dead head is not deleted here, and he leaves the world only after everything he owned
    // has been handed on.
    SetStatus(kDead);
    RemoveFromWorld();
}

void CFbiHead::Tick() {
    // An investigator's tick can take him off the list (his death) or add his heir to it.
    std::vector<CFbiLieutenant*> all;
    for (CFbiLieutenant* l : m_Investigators) all.push_back(l);
    // An heir who joins during the loop is not in the copy and first ticks in the next call. An
    // investigator who has left the list can still be reached through the copy, so he must not be
    // deleted while it is in use.
    for (CFbiLieutenant* l : all) l->Tick();
}

void CFbiHead::TickVehicles() {
    for (CVehicle* v : m_LooseVehicles) v->Tick();
    // A car is ticked through its investigator, so it must not stand in the loose list as well, or
    // it would tick twice.
    for (CFbiLieutenant* l : m_Investigators)
        if (l->m_pCar) l->m_pCar->Tick();
}

int CFbiHead::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    return static_cast<uint8_t>(m_Hostility[g] - m_Favour[g] + GameConstant(78));
}

void CFbiHead::ResolveReferences() {
    CPerson::ResolveReferences();
    KeepLivingPrisoners(m_Prisoners);
    for (CCrimeEvent* e : m_CrimeEvents) e->Revalidate();
    for (CFbiLieutenant* l : m_Investigators) l->ResolveReferences();
    for (CFbiAgent* a : m_Agents) a->ResolveReferences();
}

// Each investigator searches his own team, so the squads need no loop here. Crime events and
// prisoners are not searched.
CMapObject* CFbiHead::FindById(int32_t id) {
    if (m_Id == id) return static_cast<CPerson*>(this);
    for (CFbiLieutenant* l : m_Investigators)
        if (CMapObject* o = l->FindInTeam(id)) return o;
    for (CFbiAgent* a : m_Agents)
        if (a->m_Id == id) return a;
    for (CVehicle* v : m_LooseVehicles)
        if (v->m_Id == id) return v;
    return nullptr;
}

int CFbiHead::CountStaff() {
    // Starts at 1 for the head himself, whom the staff walk leaves out. Two investigators with
    // squads of 3 and 0 and a pool of 10 count as 1 + 4 + 1 + 10 = 16, while the walk visits 15.
    int n = 1;
    for (CFbiLieutenant* l : m_Investigators) n += 1 + l->m_Squad.m_Count;
    return n + m_Agents.m_Count;
}

// The staff walk keeps its place in the lists' own cursors.
int CFbiHead::FirstStaff() {
    // List 0 is the investigators with their squads and list 1 the pool; m_pWalkInvestigator is
    // set only while the walk is inside a squad. Moving one of these lists' cursors during the
    // walk loses its place. The result is 0 when there is nobody to visit.
    m_pWalkInvestigator = nullptr;
    m_Investigators.m_Cursor = m_Investigators.m_Head;
    if (m_Investigators.m_Cursor) {
        m_WalkList = 0;
        return 1;
    }
    m_WalkList = 1;
    m_Agents.m_Cursor = m_Agents.m_Head;
    return m_Agents.m_Cursor ? 1 : 0;
}

CPerson* CFbiHead::GetStaff() {
    if (m_WalkList == 1) return m_Agents.GetCurrent();
    if (m_pWalkInvestigator) return m_pWalkInvestigator->m_Squad.GetCurrent();
    return m_Investigators.GetCurrent();
}

int CFbiHead::NextStaff() {
    if (m_WalkList == 1) {
        if (!m_Agents.m_Cursor) return 0;
        m_Agents.m_Cursor = m_Agents.m_Cursor->m_Next;
        return m_Agents.m_Cursor ? 1 : 0;
    }
    if (m_pWalkInvestigator) {
        CList<CPoliceman>& squad = m_pWalkInvestigator->m_Squad;
        if (squad.m_Cursor) squad.m_Cursor = squad.m_Cursor->m_Next;
        if (squad.m_Cursor) return 1;
        // The squad is used up. The investigators' cursor still stands on its leader, so the step
        // below moves on to the next one.
        m_pWalkInvestigator = nullptr;
    } else if (CFbiLieutenant* l = m_Investigators.GetCurrent()) {
        // The investigator himself was the last one given, so his squad comes next. With A leading
        // a1, B alone and p in the pool, the order is A, a1, B, p.
        l->m_Squad.m_Cursor = l->m_Squad.m_Head;
        if (l->m_Squad.m_Cursor) {
            m_pWalkInvestigator = l;
            return 1;
        }
    }
    if (m_Investigators.m_Cursor) m_Investigators.m_Cursor = m_Investigators.m_Cursor->m_Next;
    if (m_Investigators.m_Cursor) return 1;
    m_WalkList = 1;
    m_Agents.m_Cursor = m_Agents.m_Head;
    return m_Agents.m_Cursor ? 1 : 0;
}

CFbiLieutenant* CFbiHead::PromoteRandomAgent() {
    // An empty pool must stop here, since the draw below takes a modulo by the count.
    if (!m_Agents.m_Count) return nullptr;
    CListNode<CFbiAgent>* node = m_Agents.GetAt(static_cast<uint32_t>(GameRandom() % m_Agents.m_Count));
    CFbiAgent* g = node ? node->m_Element : nullptr;
    if (!g) return nullptr;
    auto* l = new CFbiLieutenant;
    l->AssignFrom(*g);
    l->m_pHead = this;
    // The position is kept before the agent leaves the world, and the investigator is set there
    // only afterwards. This method does not itself add him to m_Investigators.
    const CMapPos at = g->m_Pos;
    m_Agents.Remove(g);
    g->RemoveFromWorld();
    // The copy takes the agent's place on the map.
    l->CPerson::SetPosition(at);
    return l;
}

CVehicle* CFbiHead::MakeCar(CMapPos& destination) {
    auto* car = new CCar;
    car->SetModel(0);
    car->ParkNear(m_HeadquartersPos);
    car->SetDestination(destination);
    car->m_Flags |= 4;
    // The car is not entered in m_LooseVehicles here, so TickVehicles does not reach it until the
    // caller has stored it.
    return car;
}

// ---- saved form ----

int CFbiHead::Save(CBuffer& s) {
    int ok = AllInOrder({CVehicleOwner::SaveVehicles(s), CPerson::Save(s), PutPos(s, m_HeadquartersPos),
                         s.Write(m_AlertsLastWeek, 4), s.Write(m_AlertsThisWeek, 4), s.Write(m_AlertCountdown, 4)});
    for (int32_t v : m_SuspicionRise) ok &= PutI32(s, v);
    // Each prosecution takes eight bytes: the kind, three zero bytes and the four of the evidence.
    // Load skips the same three.
    for (const CProsecution& r : m_Prosecutions)
        ok &= AllInOrder({PutU8(s, r.m_CrimeKind), PutU8(s, 0), PutU16(s, 0), PutI32(s, r.m_Evidence)});
    ok &= PutU32(s, m_PurgePending);
    ok &= PutI32(s, m_CrimeEvents.m_Count);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->Save(s);
    ok &= PutI32(s, m_Investigators.m_Count);
    for (CFbiLieutenant* l : m_Investigators) ok &= l->Save(s);
    ok &= PutI32(s, m_Agents.m_Count);
    for (CFbiAgent* a : m_Agents) ok &= a->Save(s);
    ok &= PutI32(s, m_LooseVehicles.m_Count);
    // The kind goes ahead of the record because Load must know which class to create before it can
    // read the rest.
    for (CVehicle* v : m_LooseVehicles) ok &= AllInOrder({PutU8(s, v->m_Kind), v->Save(s)});
    return ok;
}

int CFbiHead::Load(CBuffer& s) {
    int ok = AllInOrder({CVehicleOwner::LoadVehicles(s), CPerson::Load(s), GetPos(s, m_HeadquartersPos),
                         s.Read(m_AlertsLastWeek, 4), s.Read(m_AlertsThisWeek, 4), s.Read(m_AlertCountdown, 4)});
    for (int32_t& v : m_SuspicionRise) ok &= GetI32(s, v);
    for (CProsecution& r : m_Prosecutions) {
        uint8_t pad[3];
        ok &= AllInOrder({GetU8(s, r.m_CrimeKind), s.Read(pad, 3), GetI32(s, r.m_Evidence)});
    }
    ok &= GetU32(s, m_PurgePending);
    // Every count is bounded by the bytes left: each record takes at least the bytes given.
    int32_t n = 0;
    if (!ok || !GetCount(s, n, 20)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* e = new CCrimeEvent;
        ok &= e->Load(s);
        m_CrimeEvents.AddUnique(e);
    }
    if (!ok || !GetCount(s, n, 8)) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* l = new CFbiLieutenant;
        ok &= l->Load(s);
        // The investigator joins the list even when his load failed, so the head owns him and the
        // destructor frees him.
        m_Investigators.AddUnique(l);
    }
    if (!ok || !GetCount(s, n, 8)) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* a = new CFbiAgent;
        ok &= a->Load(s);
        m_Agents.AddUnique(a);
    }
    if (!ok || !GetCount(s, n, 1)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        // Only 12 (truck) and 13 (car) can be created; another kind ends the load, as its record
        // could not be read.
        if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
        CVehicle* v = kind == 13 ? static_cast<CVehicle*>(new CCar) : new CTruck;
        m_LooseVehicles.AddUnique(v);
        if (!v->Load(s)) return 0;
    }
    return ok;
}

// The owned lists need no counts here, because Load has rebuilt them already; both passes must
// walk them in the same order. The prisoners are not owned, so they are written as a count and
// ids.
int CFbiHead::SaveRefs(CBuffer& s) {
    int ok = CPerson::SaveRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->SaveRefs(s);
    for (CFbiLieutenant* l : m_Investigators) ok &= l->SaveRefs(s);
    for (CFbiAgent* a : m_Agents) ok &= a->SaveRefs(s);
    ok &= PutI32(s, m_Prisoners.m_Count);
    for (CPerson* p : m_Prisoners) ok &= PutI32(s, p->m_Id);
    for (CVehicle* v : m_LooseVehicles) ok &= v->SaveRefs(s);
    return ok;
}

int CFbiHead::LoadRefs(CBuffer& s) {
    int ok = CPerson::LoadRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->LoadRefs(s);
    for (CFbiLieutenant* l : m_Investigators) ok &= l->LoadRefs(s);
    for (CFbiAgent* a : m_Agents) ok &= a->LoadRefs(s);
    int32_t n = 0;
    // Each prisoner is a four-byte id looked up among existing objects, so the persons must have
    // been loaded before this pass.
    if (!ok || !GetCount(s, n, 4)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        // An id that no longer names anybody is dropped.
        if (CPerson* p = AsPerson(lawio::FindObject(id))) m_Prisoners.AddUnique(p);
    }
    for (CVehicle* v : m_LooseVehicles) ok &= v->LoadRefs(s);
    return ok;
}
