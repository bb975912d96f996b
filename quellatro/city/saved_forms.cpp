// The saved-game records of the two law officials, in the
// stream's little-endian field form; references are ids, resolved through the city.
#include "city/saved_forms.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "gang/lieutenant.h"
#include "law/crime_event.h"
#include "law/fbi.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/shot_impact.h"
#include "map/stream_io.h"
#include "movement/ai_delivery.h"
#include "movement/junction.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "weekly/weekly_cycle.h"

using namespace mapio;

namespace savedforms {

unsigned BytesLeft(CBuffer& s) {
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    return at < size ? size - at : 0;
}

int LoadKeepingKind(CMapObject& o, CBuffer& s) {
    const uint8_t kind = o.m_Kind;
    const int ok = o.Load(s);
    if (o.m_Kind == kind) return ok;
    o.m_Kind = kind;
    return 0;
}

bool RiverAndRailHold(const city& c) {
    constexpr int kMaxBlocksWide = 40, kMaxBlocksHigh = 32;
    // The railway column may be one past the last (no railway): that is the blocks wide.
    if (c.m_RailBlock < 0 || c.m_RailBlock > kMaxBlocksWide) return false;
    if (c.m_RiverTopRow > kMaxBlocksHigh * 5 + 4 || c.m_RiverBottomRow > kMaxBlocksHigh * 5 + 4) return false;
    for (const CRiverCourse& r : c.m_RiverCourse) {
        const int start = static_cast<int>((r.m_Word >> 1) & 0x7F), end = start + r.m_Offset;
        if (start > kMaxBlocksHigh || end < 0 || end > kMaxBlocksHigh) return false;
    }
    return true;
}

bool CountersHold(const city& c, int32_t nextId) {
    // Every object made takes the next id: half the range leaves a game of any length room.
    constexpr int32_t kMaxNextId = 0x3FFFFFFF;
    // The game clock adds 720,000 a week in 32 bits; past this week it would wrap.
    constexpr int32_t kMaxWeek = int32_t(0xFFFFFFFFu / 720000u);
    if (nextId < 1 || nextId > kMaxNextId || c.m_WeekNumber < 0 || c.m_WeekNumber > kMaxWeek) return false;
    // The clock's five speeds.
    constexpr uint8_t kSteps[] = {1, 2, 4, 8, 10};
    if (std::find(std::begin(kSteps), std::end(kSteps), c.m_TickStep) == std::end(kSteps)) return false;
    return c.m_GoalType <= 3;
}

bool GangsHold(const city& c) {
    // A week's takings and the assets summed over a gang's buildings stay far below this.
    constexpr int32_t kMaxCash = 1000000000;
    for (uint8_t code : c.m_GangCodes)
        if (code > 3) return false;
    for (const CGangLeader* g : c.m_Gangs)
        if (g && (g->m_Cash < -kMaxCash || g->m_Cash > kMaxCash)) return false;
    return true;
}

namespace {

// Whether following one link from the vehicle ever comes back to a vehicle already passed: the
// slow walker meets the fast one only on a loop.
bool Loops(const CVehicle* v, CVehicle* CVehicle::*link) {
    const CVehicle *slow = v, *fast = v;
    while (fast && fast->*link) {
        slow = slow->*link;
        fast = (fast->*link)->*link;
        if (fast && fast == slow) return true;
    }
    return false;
}

// A junction's queue is walked along its links, so a loop there would never end. The vehicle
// ahead is only ever looked at, one step: two vehicles in a jam may well each have the other
// ahead, and only a vehicle ahead of itself is a damaged file.
bool LinksHold(const CVehicle* v) {
    return !v ||
           (!Loops(v, &CVehicle::m_pQueueNext) && !Loops(v, &CVehicle::m_pQueuePrev) && v->m_pLeader != v);
}

template <class List>
bool ListLinksHold(const List& list) {
    for (const auto* v : list)
        if (!LinksHold(v)) return false;
    return true;
}

bool OwnerLinksHold(const CVehicleOwner& o) {
    return ListLinksHold(o.m_Cars) && ListLinksHold(o.m_Trucks);
}

bool GangLinksHold(CGangLeader& g) {
    if (!ListLinksHold(g.m_Vehicles)) return false;
    for (CList<CLieutenant>* list : {&g.m_Lieutenants, &g.m_Lieutenants2})
        for (const CLieutenant* l : *list)
            if (l && !ListLinksHold(l->m_Vehicles)) return false;
    const CLawyer* lawyer = AsLawyer(g.m_pLawyer);
    return (!g.m_pAccountant || LinksHold(g.m_pAccountant->m_pVehicle)) &&
           (!lawyer || LinksHold(lawyer->m_pCar));
}

bool PoliceLinksHold(CPoliceChief& p) {
    if (!OwnerLinksHold(p) || !ListLinksHold(p.m_LooseCars)) return false;
    for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
        for (const CPoliceLieutenant* l : p.DutyList(i))
            if (!LinksHold(l->m_pCar)) return false;
    return true;
}

bool FbiLinksHold(const CFbiHead& f) {
    if (!OwnerLinksHold(f) || !ListLinksHold(f.m_LooseVehicles)) return false;
    for (const CFbiLieutenant* l : f.m_Investigators)
        if (!LinksHold(l->m_pCar)) return false;
    return true;
}

}  // namespace

bool VehicleLinksHold(city& c) {
    if (!ListLinksHold(c.m_Trams) || !ListLinksHold(c.m_Trucks) || !ListLinksHold(c.m_Cars)) return false;
    for (CGangLeader* g : c.m_Gangs)
        if (g && !GangLinksHold(*g)) return false;
    for (const CAiEconomy& e : c.m_AiEconomies)
        for (const CAiDelivery* d : e.m_Deliveries)
            if (!LinksHold(d->m_pVehicle)) return false;
    if (c.m_pPoliceChief && !PoliceLinksHold(*c.m_pPoliceChief)) return false;
    if (c.m_pFbiHead && !FbiLinksHold(*c.m_pFbiHead)) return false;
    if (c.m_pMayor && !OwnerLinksHold(*c.m_pMayor)) return false;
    // A queue's ends may name vehicles of no list.
    for (const CJunction* j : c.m_Junctions)
        if (j && (!LinksHold(j->m_pHead) || !LinksHold(j->m_pTail))) return false;
    return true;
}

CMapObject* MakeObjectOfCode(unsigned code) {
    switch (code) {
        case 1: case 2: case 3: {
            CMapObject* o = new CMapObject;
            o->m_Kind = static_cast<uint8_t>(code);
            return o;
        }
        case 7: return new CShotImpact;
        case 8: return new CTram;
        case 9: return new CTrain;
        case 11: return new CVehicleKind11;
        case 12: return new CTruck;
        case 13: return new CCar;
        case 15: return new CEntity;
        case 16: return new CPerson;
        case 17: return new CPoliceman;
        case 18: return new CPoliceLieutenant;
        case 19: return new CFbiAgent;
        case 20: return new CFbiLieutenant;
        case 21: return new CJudge;
        case 22: return new CAttorney;
        case 24: return new CReligiousLeader;
        case 25: return new CReporter;
        case 26: return new CAccountant;
        case 27: return new CLawyer;
        case 28: return new CGangster;
        case 29: return new CHood;
        case 30: return static_cast<CGangMember*>(new CGangLeader);
        case 31: return new CLieutenant;
        case 32: return static_cast<CPerson*>(new CMayor);
        case 33: return static_cast<COfficial*>(new CPoliceChief);
        case 34: return static_cast<COfficial*>(new CFbiHead);
        case 35: return new CNewspaperEditor;
        case 36: return new CInformant;
        default: return nullptr;
    }
}

namespace {

template <class T>
int ListRefs(CBuffer& s, CList<T>& list, bool save) {
    int ok = 1;
    for (T* p : list) ok &= save ? p->SaveRefs(s) : p->LoadRefs(s);
    return ok;
}

}  // namespace

// Each official saves himself, with his people, events and cars.
int SaveOfficial(CBuffer& s, COfficial& o) { return o.Save(s); }

int LoadOfficial(CBuffer& s, COfficial& o) { return LoadKeepingKind(o, s); }

int SaveOfficialRefs(CBuffer& s, COfficial& o) { return o.SaveRefs(s); }

int LoadOfficialRefs(CBuffer& s, COfficial& o) { return o.LoadRefs(s); }

}  // namespace savedforms
