// The police chief: set-up, replacement on death, the lookups into his people, the staff walk,
// his small operations and his saved form.
#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "host/log.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"

using namespace mapio;

namespace {

// A count of zero or less gives 0 without calling the generator, so a game constant of 0 used as
// the range cannot cause a division by zero.
int Draw(int n) { return n > 0 ? GameRandom() % n : 0; }
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

CPoliceChief::CPoliceChief() { m_Kind = 33; }

// Crime events get their Destroy call before they are deleted with their list. The prisoners and
// the district lists are left alone: the units in the district lists are patrol units that a duty
// list already holds.
CPoliceChief::~CPoliceChief() {
    for (CCrimeEvent* e : m_CrimeEvents) e->Destroy();
    m_CrimeEvents.DeleteAll();
    m_LooseCars.DeleteAll();
    for (int i = 0; i < kDutyLists; ++i) DutyList(i).DeleteAll();
    m_Reserve.DeleteAll();
    for (auto& list : m_WatchLists) list.DeleteAll();
}

// The place of a list in this table is part of the saved form, since Save and Load go through the
// lists by index, and it also sets the order of the staff walk. An index out of range falls back
// to the guard squads.
CList<CPoliceLieutenant>& CPoliceChief::DutyList(int i) {
    CList<CPoliceLieutenant>* lists[kDutyLists] = {&m_GuardSquads, &m_PatrolUnits, &m_Investigators, &m_BackupSquads,
                                                   &m_PostedSquads};
    return *lists[i >= 0 && i < kDutyLists ? i : 0];
}

// Shared by the first chief and a replacement. The station position has to be settled before he is
// placed and his home is noted. Without a city it keeps the value it had, and the name, appearance
// and plot steps are skipped.
void CPoliceChief::SetUpPerson() {
    CPerson::Initialise();
    m_Kind = 33;
    m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->m_Names.PickName(m_FirstName, m_Surname, GetEthnicGroup(), GetSex());
        g_pCity->PickPersonAppearance(this);
    }
    m_Anim = 0;
    m_Frame = 0;
    m_OwnerFlag = static_cast<uint8_t>(128 + GameRandom() % 128);
    if (g_pCity) m_StationPos = g_pCity->m_CivicSites[0];
    // He becomes the plot's runner only if the station tile exists, carries a plot and is of kind
    // 8, the kind that GetWatchList pairs with its municipal types.
    if (CMapTile* tile = g_pCity ? g_pCity->GetTile(m_StationPos.m_X, m_StationPos.m_Y) : nullptr)
        if (auto* plot = PlotOf(tile); plot && tile->GetKind() == 8) plot->SetRunner(this);
    SetPosition(m_StationPos);
    m_HomeX = static_cast<uint8_t>(m_StationPos.m_X);
    m_HomeY = static_cast<uint8_t>(m_StationPos.m_Y);
}

void CPoliceChief::Initialise() {
    SetUpPerson();
    for (int i = 0; i < GameConstant(9); ++i) {
        Recruit();
        if (!m_Reserve.m_Cursor) m_Reserve.m_Cursor = m_Reserve.m_Head;
    }
    const int strictness = g_pCity ? g_pCity->m_PoliceStrictness : 1;
    for (int g = 0; g < 4; ++g) {
        const bool human = g_pNetSession && g_pNetSession->IsNetworkGame() && g_pNetSession->IsHumanGang(g);
        int hostility = 0, favour = 0;
        // Human gangs in a network game are tested first, so the city's strictness has no effect
        // on them. This draw gives hostility 128..255 and favour 0..127, against 128..191 and
        // 64..127 at strictness 1, which is also the value assumed without a city.
        if (human || strictness > 2) {
            hostility = 128 + GameRandom() % 128;
            favour = GameRandom() % 128;
        } else if (strictness == 0) {
            hostility = GameRandom() % 128;
            favour = 64 + GameRandom() % 128;
        } else if (strictness == 1) {
            hostility = 128 + GameRandom() % 64;
            favour = 64 + GameRandom() % 64;
        } else {
            // The strictest police stay hostile: the draw stops at 255 rather than wrapping to
            // a friendly 0..3.
            hostility = Clamp255(196 + GameRandom() % 64);
            favour = GameRandom() % 64;
        }
        SetHostility(g, hostility);
        SetFavour(g, favour);
        // The goal is worked out from hostility and favour, so both must be stored before the
        // attitude is set.
        SetAttitude(g, GetAttitudeGoal(g));
    }
    HOST_LOG("law", Debug, "police chief %s %s at the station (%d, %d), %d in reserve", GetFirstName(), GetSurname(),
             m_StationPos.m_X, m_StationPos.m_Y, m_Reserve.m_Count);
}

// One base for hostility and one for favour are drawn for the man, then varied for each gang by
// -32..31 and held to 0..255: a base of 240 with +31 makes 271 and is stored as 255. Nobody is
// recruited here, because Die moves the old staff over.
void CPoliceChief::InitialiseReplacement() {
    SetUpPerson();
    const int h = GameConstant(48) + Draw(GameConstant(47));
    const int f = GameConstant(22) + Draw(GameConstant(21));
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, Clamp255(h + GameRandom() % 64 - 32));
        SetFavour(g, Clamp255(f + GameRandom() % 64 - 32));
        SetAttitude(g, GetAttitudeGoal(g));
    }
}

// The status test makes a second call do nothing. The successor is put in the city and set up
// first, then takes over the people, cars and events, and only after that is the old chief marked
// dead and taken from the world.
void CPoliceChief::Die() {
    if (GetStatus() != kAlive) return;
    auto* next = new CPoliceChief;
    if (g_pCity) g_pCity->m_pPoliceChief = next;
    next->InitialiseReplacement();
    // Each round takes the head and removes it before adding it to the successor, so the loop ends
    // when the list is empty and no iterator is held across a removal. The loops below work the
    // same way.
    while (CPerson* p = m_Prisoners.m_Head ? m_Prisoners.m_Head->m_Element : nullptr) {
        m_Prisoners.Remove(p);
        next->m_Prisoners.AddUnique(p);
    }
    while (CVehicle* v = m_LooseCars.m_Head ? m_LooseCars.m_Head->m_Element : nullptr) {
        m_LooseCars.Remove(v);
        next->m_LooseCars.AddUnique(v);
    }
    while (CCrimeEvent* e = m_CrimeEvents.m_Head ? m_CrimeEvents.m_Head->m_Element : nullptr) {
        m_CrimeEvents.Remove(e);
        next->m_CrimeEvents.AddUnique(e);
    }
    for (int i = 0; i < kDutyLists; ++i) {
        CList<CPoliceLieutenant>& from = DutyList(i);
        while (CPoliceLieutenant* l = from.m_Head ? from.m_Head->m_Element : nullptr) {
            from.Remove(l);
            next->DutyList(i).AddUnique(l);
            l->m_pChief = next;
            // Squad members are reached through their lieutenant and not through a list of the
            // chief's own. Without this step they would go on pointing at the dead chief.
            for (CPoliceman* member : l->m_Squad) member->m_pChief = next;
        }
    }
    while (CPoliceman* p = m_Reserve.m_Head ? m_Reserve.m_Head->m_Element : nullptr) {
        m_Reserve.Remove(p);
        next->m_Reserve.AddUnique(p);
        p->m_pChief = next;
    }
    for (int g = 0; g < 4; ++g) next->m_GangAreaPatrols[g] = m_GangAreaPatrols[g];
    for (int x = 0; x < kDistrictsX; ++x)
        for (int y = 0; y < kDistrictsY; ++y) {
            // These lists only refer to units that the duty lists handed over above, so the
            // references are copied and then dropped from the old chief.
            next->m_DistrictPatrols[x][y].RemoveAll();
            for (CPoliceLieutenant* unit : m_DistrictPatrols[x][y]) next->m_DistrictPatrols[x][y].AddUnique(unit);
            m_DistrictPatrols[x][y].RemoveAll();
        }
    next->m_StationPos = m_StationPos;
    if (g_pLastWeekReport) g_pLastWeekReport->AddNewPoliceChief(static_cast<CPerson*>(next));
    SetStatus(kDead);
    RemoveFromWorld();
}

// The chief himself is tried first, then the teams, the reserve and the loose cars. Prisoners and
// crime events are not searched, and an id that fits none of them gives null.
CMapObject* CPoliceChief::FindById(int32_t id) {
    if (m_Id == id) return static_cast<CPerson*>(this);
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i))
            if (CMapObject* o = l->FindInTeam(id)) return o;
    for (CPoliceman* p : m_Reserve)
        if (p->m_Id == id) return p;
    for (CVehicle* v : m_LooseCars)
        if (v->m_Id == id) return v;
    return nullptr;
}

// The count starts at 1 for the chief. Lieutenants with squads of 3 and 0 and a reserve of 5 give
// 1 + 4 + 1 + 5 = 11. The staff walk visits the same people except the chief.
int CPoliceChief::CountStaff() {
    int n = 1;
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) n += 1 + l->m_Squad.m_Count;
    return n + m_Reserve.m_Count;
}

// The staff walk keeps its place in the lists' own cursors, as the weekly planning expects.
int CPoliceChief::FirstStaff() {
    m_pWalkLeader = nullptr;
    // NextStaffList steps the index before it looks, so -1 makes list 0 the first one tried.
    m_WalkList = -1;
    return NextStaffList();
}

// Skips empty lists and stops with the cursor on the head of the next one that has people. Index
// kDutyLists stands for the reserve, which comes last. When nothing is left the index is parked
// there with an empty cursor, so further NextStaff calls keep returning 0.
int CPoliceChief::NextStaffList() {
    while (++m_WalkList <= kDutyLists) {
        if (m_WalkList == kDutyLists) {
            m_Reserve.m_Cursor = m_Reserve.m_Head;
            if (m_Reserve.m_Cursor) return 1;
        } else {
            CList<CPoliceLieutenant>& list = DutyList(m_WalkList);
            list.m_Cursor = list.m_Head;
            if (list.m_Cursor) return 1;
        }
    }
    m_WalkList = kDutyLists;
    return 0;
}

CPerson* CPoliceChief::GetStaff() {
    if (m_WalkList == kDutyLists) return m_Reserve.GetCurrent();
    if (m_WalkList < 0 || m_WalkList > kDutyLists) return nullptr;
    // A walk leader is set only while the walk is inside his squad. Otherwise the current person
    // is the lieutenant under the list's cursor.
    if (m_pWalkLeader) return m_pWalkLeader->m_Squad.GetCurrent();
    return DutyList(m_WalkList).GetCurrent();
}

// A lieutenant comes before his squad: A with members a1 and a2, followed by B, is walked as A,
// a1, a2, B. The place is held in the lists' cursors, so a second walk, or other code moving those
// cursors, would upset one in progress.
int CPoliceChief::NextStaff() {
    if (m_WalkList == kDutyLists) {
        if (!m_Reserve.m_Cursor) return 0;
        m_Reserve.m_Cursor = m_Reserve.m_Cursor->m_Next;
        return m_Reserve.m_Cursor ? 1 : 0;
    }
    if (m_WalkList < 0 || m_WalkList > kDutyLists) return 0;
    CList<CPoliceLieutenant>& list = DutyList(m_WalkList);
    if (m_pWalkLeader) {
        CList<CPoliceman>& squad = m_pWalkLeader->m_Squad;
        if (squad.m_Cursor) squad.m_Cursor = squad.m_Cursor->m_Next;
        if (squad.m_Cursor) return 1;
        // The squad is used up. The list's cursor still stands on its lieutenant, so the step
        // below moves on to the next one.
        m_pWalkLeader = nullptr;
    } else if (CPoliceLieutenant* leader = list.GetCurrent()) {
        leader->m_Squad.m_Cursor = leader->m_Squad.m_Head;
        if (leader->m_Squad.m_Cursor) {
            m_pWalkLeader = leader;
            return 1;
        }
    }
    if (list.m_Cursor) list.m_Cursor = list.m_Cursor->m_Next;
    if (list.m_Cursor) return 1;
    return NextStaffList();
}

// Takes a person out of whichever list holds him and returns 1, or 0 if he is not found. He is not
// put in the reserve himself, so the caller has to place him; only the squad of a released
// lieutenant goes there. Each removal is followed by a return, because the loop cannot go on over
// a changed list.
int CPoliceChief::ReleaseFromDuty(CPerson* person) {
    if (!person) return 0;
    for (int i = 0; i < kDutyLists; ++i) {
        CList<CPoliceLieutenant>& list = DutyList(i);
        for (CPoliceLieutenant* l : list) {
            if (l == person) {
                while (CPoliceman* m = l->m_Squad.m_Head ? l->m_Squad.m_Head->m_Element : nullptr) {
                    l->m_Squad.Remove(m);
                    m->m_pLeader = nullptr;
                    m_Reserve.AddUnique(m);
                }
                if (&list == &m_Investigators) l->ClearInvestigating();
                list.Remove(l);
                return 1;
            }
            for (CPoliceman* m : l->m_Squad)
                if (m == person) {
                    l->m_Squad.Remove(m);
                    m->m_pLeader = nullptr;
                    return 1;
                }
        }
    }
    for (CPoliceman* p : m_Reserve)
        if (p == person) {
            m_Reserve.Remove(p);
            return 1;
        }
    return 0;
}

CVehicle* CPoliceChief::MakePoliceCar(CMapPos& destination) {
    CVehicle* car = NewPoliceCar();
    car->SetDestination(destination);
    return car;
}

// Lists 0..12 belong to business types and 13..23 to municipal ones, so municipal type 7, at index
// 4, uses list 17. Type 139 shares list 10 with type 131. The -1 entry is skipped so that it
// cannot match a type. Null means the type is not watched, and the planners then pass the tile by.
CList<CWatchRecord>* CPoliceChief::GetWatchList(int tileKind, int type) {
    static constexpr int kBusinessTypes[] = {3, 31, 33, 47, 52, 65, 115, 67, 68, 102, 131, -1, 142};
    static constexpr int kMunicipalTypes[] = {0, 1, 2, 3, 7, 5, 6, 8, 10, 12, 13};
    if (tileKind == 3) {
        if (type == 139) return &m_WatchLists[10];
        for (int i = 0; i < 13; ++i)
            if (i != 11 && kBusinessTypes[i] == type) return &m_WatchLists[i];
    } else if (tileKind == 8) {
        for (int i = 0; i < 11; ++i)
            if (kMunicipalTypes[i] == type) return &m_WatchLists[13 + i];
    }
    return nullptr;
}

void CPoliceChief::Tick() {
    // A leader's tick can take him off his list (his death) or add his heir to it.
    std::vector<CPoliceLieutenant*> leaders;
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) leaders.push_back(l);
    // Walking the copy means that an heir added during this pass gets his first tick in the next
    // one.
    for (CPoliceLieutenant* l : leaders) l->Tick();
}

void CPoliceChief::TickVehicles() {
    for (CVehicle* v : m_LooseCars) v->Tick();
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i))
            if (l->m_pCar) l->m_pCar->Tick();
}

// The suspended tasks stay where they are and only lose their steps. Lieutenants and the reserve
// are covered; squad members are not visited.
void CPoliceChief::ClearStaffSteps() {
    auto clear = [](CPoliceman* p) {
        CTask* t = nullptr;
        for (int more = p->m_SuspendedTasks.GetFirst(t); more; more = p->m_SuspendedTasks.GetNext(t))
            if (t) t->m_Steps.Clear();
    };
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) clear(l);
    for (CPoliceman* p : m_Reserve) clear(p);
}

void CPoliceChief::ResolveReferences() {
    CPerson::ResolveReferences();
    KeepLivingPrisoners(m_Prisoners);
    for (CCrimeEvent* e : m_CrimeEvents) e->Revalidate();
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) l->ResolveReferences();
    // The dead are gathered first and removed afterwards, so the reserve is not changed while it
    // is being walked.
    std::vector<CPoliceman*> gone;
    for (CPoliceman* p : m_Reserve) {
        p->ResolveReferences();
        if (!p->IsAlive()) gone.push_back(p);
    }
    // Nothing else owns a policeman taken off the reserve: the city's deletion queue frees him.
    for (CPoliceman* p : gone) {
        m_Reserve.Remove(p);
        if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(p);
    }
    for (auto& column : m_DistrictPatrols)
        for (CList<CPoliceLieutenant>& list : column) {
            std::vector<CPoliceLieutenant*> units;
            for (CPoliceLieutenant* u : list) units.push_back(u);
            for (CPoliceLieutenant* u : units) {
                if (u->IsAlive()) continue;
                list.Remove(u);
                // A successor is found under the dead unit's id. The lookup may also give nothing
                // or a dead object, hence both tests before he takes the place in the district.
                auto* successor = dynamic_cast<CPoliceLieutenant*>(lawio::FindObject(u->m_Id));
                if (successor && successor->IsAlive()) list.AddUnique(successor);
            }
        }
}

// Grows in a straight line with net hostility: at 0 only the first constant counts, at 255 the
// whole second one is added. The division truncates, so with a second constant of 100 a net
// hostility of 128 adds 12800 / 255 = 50.
int32_t CPoliceChief::GetWitnessWeight(int g) {
    return GameConstant(119) + GetNetHostility(g) * GameConstant(120) / 255;
}

// The sum is reduced to a byte, so 260 becomes 4 and -6 becomes 250. A gang number that is not
// valid gives 0.
int CPoliceChief::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    return static_cast<uint8_t>(m_Hostility[g] - m_Favour[g] + GameConstant(74));
}

// ---- saved form ----

int CWatchRecord::Save(CBuffer& s) {
    // The field order must match Load. Members are left to SaveRefs, because they are links to
    // people saved elsewhere.
    return AllInOrder({PutU8(s, m_Duty), PutI32(s, m_Quiet), PutI32(s, m_Wanted), PutPos(s, m_Pos)});
}

int CWatchRecord::Load(CBuffer& s) {
    return AllInOrder({GetU8(s, m_Duty), GetI32(s, m_Quiet), GetI32(s, m_Wanted), GetPos(s, m_Pos)});
}

namespace {

template <class T>
int PutIds(CBuffer& s, CList<T>& list) {
    int ok = PutI32(s, list.m_Count);
    for (T* o : list) ok &= PutI32(s, o->m_Id);
    return ok;
}

// The sizes are unsigned, so a position at or past the end must give 0 and not a huge difference.
uint32_t BytesLeft(CBuffer& s) {
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    return at < size ? size - at : 0;
}

// A count of records of at least `least` bytes each: 0 when the stream cannot hold them.
int GetCount(CBuffer& s, int32_t& n, uint32_t least) {
    if (!GetI32(s, n)) return 0;
    if (n < 0) n = 0;
    // The product is taken in 64 bits, because a large count times the record size could wrap in
    // 32 bits and pass the test. A count of 1000 with at least 20 bytes each needs 20000 bytes
    // left.
    return static_cast<uint64_t>(n) * least <= BytesLeft(s);
}

// Ids whose object is of class T are appended; others (gone, or of another class) are left out.
template <class T>
int GetIds(CBuffer& s, CList<T>& list) {
    int32_t n = 0;
    if (!GetCount(s, n, 4)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        if (T* o = dynamic_cast<T*>(lawio::FindObject(id))) list.AddUnique(o);
    }
    return ok;
}

}  // namespace

int CWatchRecord::SaveRefs(CBuffer& s) { return PutIds(s, m_Members); }
int CWatchRecord::LoadRefs(CBuffer& s) { return GetIds(s, m_Members); }

// Writes what the chief's lists hold, each list after its count. Links between objects go into
// SaveRefs as ids. Load reads in exactly this order, so a change here has to be made there as
// well.
int CPoliceChief::Save(CBuffer& s) {
    int ok = AllInOrder({CVehicleOwner::SaveVehicles(s), CPerson::Save(s), PutPos(s, m_StationPos)});
    for (int32_t n : m_GangAreaPatrols) ok &= PutI32(s, n);
    ok &= PutI32(s, m_CrimeEvents.m_Count);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->Save(s);
    for (int i = 0; i < kDutyLists; ++i) {
        ok &= PutI32(s, DutyList(i).m_Count);
        for (CPoliceLieutenant* l : DutyList(i)) ok &= l->Save(s);
    }
    ok &= PutI32(s, m_Reserve.m_Count);
    for (CPoliceman* p : m_Reserve) ok &= p->Save(s);
    ok &= PutI32(s, m_LooseCars.m_Count);
    // The kind byte goes ahead of the vehicle because Load must know which class to create before
    // it can read the rest.
    for (CVehicle* v : m_LooseCars) ok &= AllInOrder({PutU8(s, v->m_Kind), v->Save(s)});
    for (auto& list : m_WatchLists) {
        ok &= PutI32(s, list.m_Count);
        for (CWatchRecord* r : list) ok &= r->Save(s);
    }
    return ok;
}

int CPoliceChief::Load(CBuffer& s) {
    int ok = AllInOrder({CVehicleOwner::LoadVehicles(s), CPerson::Load(s), GetPos(s, m_StationPos)});
    for (int32_t& n : m_GangAreaPatrols) ok &= GetI32(s, n);
    // Every count is bounded by the bytes left: each record takes at least the bytes given.
    int32_t n = 0;
    if (!ok || !GetCount(s, n, 20)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* e = new CCrimeEvent;
        ok &= e->Load(s);
        // The event joins its list even if its load failed, so that the list still owns it and the
        // destructor frees it. The other records read here are treated alike.
        m_CrimeEvents.AddUnique(e);
    }
    for (int d = 0; d < kDutyLists && ok; ++d) {
        if (!GetCount(s, n, 8)) return 0;
        for (int32_t i = 0; i < n && ok; ++i) {
            auto* l = new CPoliceLieutenant;
            ok &= l->Load(s);
            DutyList(d).AddUnique(l);
        }
    }
    if (!ok || !GetCount(s, n, 8)) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* p = new CPoliceman;
        ok &= p->Load(s);
        m_Reserve.AddUnique(p);
    }
    if (!ok || !GetCount(s, n, 1)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        // Only 13, a car, and 12, a truck, can be built. Any other kind ends the load, since the
        // length of what follows is then unknown.
        if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
        CVehicle* v = kind == 13 ? static_cast<CVehicle*>(new CCar) : new CTruck;
        m_LooseCars.AddUnique(v);
        if (!v->Load(s)) return 0;
    }
    for (auto& list : m_WatchLists) {
        if (!GetCount(s, n, 15)) return 0;
        for (int32_t i = 0; i < n; ++i) {
            auto* r = new CWatchRecord;
            ok &= r->Load(s);
            list.AddUnique(r);
        }
    }
    return ok;
}

int CPoliceChief::SaveRefs(CBuffer& s) {
    int ok = CPerson::SaveRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->SaveRefs(s);
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) ok &= l->SaveRefs(s);
    for (CPoliceman* p : m_Reserve) ok &= p->SaveRefs(s);
    ok &= PutIds(s, m_Prisoners);
    for (CVehicle* v : m_LooseCars) ok &= v->SaveRefs(s);
    for (auto& column : m_DistrictPatrols)
        for (CList<CPoliceLieutenant>& list : column) ok &= PutIds(s, list);
    for (auto& list : m_WatchLists)
        for (CWatchRecord* r : list) ok &= r->SaveRefs(s);
    return ok;
}

// Runs after Load, because it walks the lists rebuilt there to know how many records to read, and
// because ids can be matched only to objects that already exist. The order is that of SaveRefs.
int CPoliceChief::LoadRefs(CBuffer& s) {
    int ok = CPerson::LoadRefs(s);
    for (CCrimeEvent* e : m_CrimeEvents) ok &= e->LoadRefs(s);
    for (int i = 0; i < kDutyLists; ++i)
        for (CPoliceLieutenant* l : DutyList(i)) ok &= l->LoadRefs(s);
    for (CPoliceman* p : m_Reserve) ok &= p->LoadRefs(s);
    if (!ok || !GetIds(s, m_Prisoners)) return 0;
    for (CVehicle* v : m_LooseCars) ok &= v->LoadRefs(s);
    for (auto& column : m_DistrictPatrols)
        for (CList<CPoliceLieutenant>& list : column)
            if (!GetIds(s, list)) return 0;
    for (auto& list : m_WatchLists)
        for (CWatchRecord* r : list)
            if (!r->LoadRefs(s)) return 0;
    return ok;
}
