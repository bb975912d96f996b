// The saved game's record of a gang: its own fields, then every person and vehicle it owns
// inline, the trackers and the goal tree; the references follow in the pass after the whole
// world exists, with the sites as tile positions. A record comes from a file: the load stops at
// the first failed read, checks every count against the bytes left and every grid's size, and
// ends every text field.
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/buffer.h"
#include "gang/gangster.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/target_tracker.h"

using namespace mapio;
using savedforms::BytesLeft;
using savedforms::LoadKeepingKind;

namespace {

/// The least bytes a person's, a vehicle's and a tracker's record takes: a count above what
/// the bytes left can hold at this size is no count of a game that ran.
constexpr uint32_t kLeastPerson = 16;
constexpr uint32_t kLeastVehicle = 8;
constexpr uint32_t kLeastTracker = 4;

/// The two grid shapes a gang keeps, the city's 40 x 32 blocks and its 200 x 160 tiles; a
/// loaded grid must have the one of its slot, since the gang combines it with the city's grids.
bool IsGangGridShape(const CBitGrid& g, int width, int height) {
    const bool known = (width == 40 && height == 32) || (width == 200 && height == 160);
    return known && g.GetWidth() == width && g.GetHeight() == height;
}

/// The gang's plain fields one after another, in either direction; a failed transfer ends the
/// rest, so a damaged record is not read on from the middle of a field.
class FieldRun {
public:
    FieldRun(CBuffer& s, bool save) : m_S(s), m_Save(save) {}
    FieldRun& U8(uint8_t& v) { return Do([&] { return m_Save ? PutU8(m_S, v) : GetU8(m_S, v); }); }
    FieldRun& I32(int32_t& v) { return Do([&] { return m_Save ? PutI32(m_S, v) : GetI32(m_S, v); }); }
    FieldRun& U32(uint32_t& v) { return Do([&] { return m_Save ? PutU32(m_S, v) : GetU32(m_S, v); }); }
    FieldRun& Words(int32_t* v, int n) {
        for (int i = 0; i < n; ++i) I32(v[i]);
        return *this;
    }
    FieldRun& Bytes(uint8_t* p, uint32_t n) { return Do([&] { return m_Save ? m_S.Write(p, n) : m_S.Read(p, n); }); }
    /// A fixed text field; the last byte is always the end of the text.
    FieldRun& Text(char* p, uint32_t n) {
        p[n - 1] = '\0';
        return Do([&] { return m_Save ? m_S.Write(p, n) : m_S.Read(p, n); }).End(p, n);
    }
    FieldRun& Pos(CMapPos& p) { return Do([&] { return m_Save ? PutPos(m_S, p) : GetPos(m_S, p); }); }
    /// A grid; a loaded one must have the shape the gang keeps it in.
    FieldRun& Grid(CBitGrid& g, int width, int height) {
        return Do([&] { return m_Save ? g.Save(&m_S) : g.Load(&m_S) && IsGangGridShape(g, width, height); });
    }
    int Ok() const { return m_Ok; }

private:
    template <class F>
    FieldRun& Do(F f) {
        if (m_Ok) m_Ok = f() ? 1 : 0;
        return *this;
    }
    FieldRun& End(char* p, uint32_t n) {
        p[n - 1] = '\0';
        return *this;
    }
    CBuffer& m_S;
    bool m_Save;
    int m_Ok = 1;
};

/// A count the bytes left can hold at `least` bytes an entry; -1 when they cannot.
int32_t GetCount(CBuffer& s, uint32_t least) {
    int32_t n = 0;
    if (!GetI32(s, n) || n < 0 || uint64_t(n) * least > BytesLeft(s)) return -1;
    return n;
}

template <class L>
int SaveList(CBuffer& s, CList<L>& list) {
    if (!PutI32(s, list.m_Count)) return 0;
    for (L* m : list)
        if (!m->Save(s)) return 0;
    return 1;
}

/// A counted list of members of one class. A member read in part is still listed, so that the
/// gang frees it with the others.
template <class T, class L>
int LoadList(CBuffer& s, CList<L>& list) {
    const int32_t n = GetCount(s, kLeastPerson);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        T* m = new T;
        const int ok = LoadKeepingKind(*m, s);
        list.AddUnique(m);
        if (!ok) return 0;
    }
    return 1;
}

template <class L>
int ListRefs(CBuffer& s, CList<L>& list, bool save) {
    for (L* m : list)
        if (!(save ? m->SaveRefs(s) : m->LoadRefs(s))) return 0;
    return 1;
}

int SaveSites(CBuffer& s, CList<CMapTile>& list) {
    if (!PutI32(s, list.m_Count)) return 0;
    for (CMapTile* t : list)
        if (!PutU8(s, t->m_X) || !PutU8(s, t->m_Y)) return 0;
    return 1;
}

/// A site list; a tile whose kind does not belong in the list is read and dropped.
int LoadSites(CBuffer& s, CList<CMapTile>& list, int kind, int otherKind = -1) {
    const int32_t n = GetCount(s, 2);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t x = 0, y = 0;
        if (!GetU8(s, x) || !GetU8(s, y)) return 0;
        CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
        if (!t) continue;
        const int k = t->GetKind();
        if (k == kind || k == otherKind) list.AddUnique(t);
    }
    return 1;
}

/// A member slot (the accountant, the lawyer): presence, then the member's own record.
int SaveSlot(CBuffer& s, CGangMember* slot) {
    if (!PutI32(s, slot ? 1 : 0)) return 0;
    return slot ? slot->Save(s) : 1;
}

template <class T>
int LoadSlot(CBuffer& s, T*& slot, unsigned code) {
    int32_t present = 0;
    if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
    if (!present) return 1;
    T* made = dynamic_cast<T*>(savedforms::MakeObjectOfCode(code));
    if (!made) return 0;
    delete slot;
    slot = made;
    return LoadKeepingKind(*slot, s);
}

bool IsRecruitCode(unsigned code) { return code == 26 || code == 27 || code == 28 || code == 29 || code == 31; }

/// The plain fields up to the accountant, and those between the lawyer and the person records.
int LeadingFields(CGangLeader& g, CBuffer& s, bool save) {
    FieldRun f(s, save);
    f.Text(g.m_szFirstName, 14).Text(g.m_szSurname, 14).Text(g.m_szNickname, 14);
    f.Pos(g.m_BasePos).Pos(g.m_BasePos2).Words(g.m_GoalCounts, 61).Words(g.m_Stock, 6).U8(g.m_WageState);
    f.Words(g.m_PlanningWords, 2).U8(g.m_bElectionCandidate).U8(g.m_bFlagByte).U8(g.m_bEliminated);
    f.I32(g.m_SpareInt).I32(g.m_BestBlocks).I32(g.m_BestManpower).I32(g.m_BestAssets).I32(g.m_BestIncome);
    f.I32(g.m_nHiddenFunds).I32(g.m_HeadlineMilestones).I32(g.m_nStraightWeeks).Words(g.m_Power, 4);
    return f.Ok();
}

int MiddleFields(CGangLeader& g, CBuffer& s, bool save) {
    FieldRun f(s, save);
    f.Bytes(g.m_AttitudeSeeds, 4).Bytes(g.m_abStance, 4).Bytes(g.m_abRequestedStance, 4);
    f.Bytes(g.m_abLastStance, 4).Bytes(g.m_abDiplomacyLevel, 4);
    CGangCharacter& c = g.m_Character;
    f.Bytes(c.m_Traits, 4).U8(c.m_Aggression).U8(c.m_Volatility).U8(c.m_Level);
    f.I32(g.m_Cash).I32(g.m_Budget).I32(g.m_Manpower).Bytes(g.m_PerGangBytes, 16).Bytes(g.m_LastHostility, 4);
    f.I32(g.m_anIncome[kLegalIncome]).I32(g.m_anIncome[kIllegalIncome]).I32(g.m_anIncome[kSales]);
    f.I32(g.m_anExpense[kWagesPaid]).I32(g.m_anExpense[kBribes]).I32(g.m_anExpense[kPurchases]);
    f.I32(g.m_anCharge[kTaxDue]).I32(g.m_anCharge[kTaxPaid]).I32(g.m_anExpense[kOtherCosts]);
    f.I32(g.m_WeekMarker).Words(g.m_Counters, 2).U32(g.m_CreationTick).U32(g.m_PlanningFlags);
    const int bw = g.m_Territory.GetWidth(), bh = g.m_Territory.GetHeight();
    f.Grid(g.m_KnownTerritory, bw, bh).Grid(g.m_Territory, bw, bh);
    f.Grid(g.m_TileGridB, g.m_TileGridA.GetWidth(), g.m_TileGridA.GetHeight());
    return f.Ok();
}

/// What the city's game end, the law and the screens keep in the gang besides its own record.
int CityFields(CGangLeader& g, CBuffer& s, bool save) {
    FieldRun f(s, save);
    f.I32(g.m_GameEndKind).I32(g.m_nEndBonus).Words(g.m_anScoreCarry, 6).U8(g.m_bMayor).U8(g.m_StatusFlags);
    f.Bytes(g.m_abGrudge, 4).I32(g.m_nTakings);
    return f.Ok();
}

}  // namespace

int CGangLeader::Save(CBuffer& s) {
    if (!LeadingFields(*this, s, true) || !SaveSlot(s, m_pAccountant) || !SaveSlot(s, m_pLawyer) ||
        !MiddleFields(*this, s, true) || !PutI32(s, static_cast<int32_t>(m_RelationRecords.size())))
        return 0;
    for (uint64_t r : m_RelationRecords)
        if (!s.Write(&r, 8)) return 0;
    if (!FieldRun(s, true).Text(m_szShortName, sizeof m_szShortName).Ok() || !CVehicleOwner::SaveVehicles(s) ||
        !CGangMember::Save(s) || !PutU8(s, m_GangNumber) || !SaveList(s, m_Lieutenants) ||
        !SaveList(s, m_Lieutenants2) || !SaveList(s, m_Gangsters) || !SaveList(s, m_Members) ||
        !SaveList(s, m_Members2) || !PutI32(s, m_Candidates.m_Count))
        return 0;
    for (CGangMember* m : m_Candidates)
        if (!PutU8(s, m->m_Kind) || !m->Save(s)) return 0;
    if (!PutI32(s, m_Vehicles.m_Count)) return 0;
    for (CVehicle* v : m_Vehicles)
        if (!PutU8(s, v->m_Kind) || !v->Save(s)) return 0;
    if (!PutI32(s, static_cast<int32_t>(m_NotedIds.size()))) return 0;
    for (int32_t id : m_NotedIds)
        if (!PutI32(s, id)) return 0;
    if (!PutI32(s, m_Trackers.m_Count)) return 0;
    for (CTargetTracker* t : m_Trackers)
        if (!t->Save(s)) return 0;
    return m_GoalTree.Save(s) && CityFields(*this, s, true);
}

int CGangLeader::Load(CBuffer& s) {
    if (!LeadingFields(*this, s, false) || !LoadSlot(s, m_pAccountant, 26) || !LoadSlot(s, m_pLawyer, 27) ||
        !MiddleFields(*this, s, false))
        return 0;
    int32_t n = GetCount(s, 8);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint64_t r = 0;
        if (!s.Read(&r, 8)) return 0;
        m_RelationRecords.push_back(r);
    }
    if (!FieldRun(s, false).Text(m_szShortName, sizeof m_szShortName).Ok() || !CVehicleOwner::LoadVehicles(s) ||
        !CGangMember::Load(s))
        return 0;
    // The kind byte decides how the city treats the object: the leader's record must keep it.
    if (m_Kind != 30) {
        m_Kind = 30;
        return 0;
    }
    if (!GetU8(s, m_GangNumber) || m_GangNumber > 3) return 0;
    if (!LoadList<CLieutenant>(s, m_Lieutenants) || !LoadList<CLieutenant>(s, m_Lieutenants2) ||
        !LoadList<CGangster>(s, m_Gangsters) || !LoadList<CHood>(s, m_Members) || !LoadList<CHood>(s, m_Members2))
        return 0;
    // A recruit of a kind the gang does not hire cannot be read past: the load ends with 0.
    if ((n = GetCount(s, 1 + kLeastPerson)) < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind) || !IsRecruitCode(kind)) return 0;
        CGangMember* m = dynamic_cast<CGangMember*>(savedforms::MakeObjectOfCode(kind));
        if (!m) return 0;
        const int ok = LoadKeepingKind(*m, s);
        m_Candidates.AddUnique(m);
        if (!ok) return 0;
    }
    if ((n = GetCount(s, 1 + kLeastVehicle)) < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
        CVehicle* v = kind == 12 ? static_cast<CVehicle*>(new CTruck) : static_cast<CVehicle*>(new CCar);
        const int ok = LoadKeepingKind(*v, s);
        m_Vehicles.AddUnique(v);
        if (!ok) return 0;
    }
    if ((n = GetCount(s, 4)) < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        if (!GetI32(s, id)) return 0;
        m_NotedIds.push_back(id);
    }
    if ((n = GetCount(s, kLeastTracker)) < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* t = new CTargetTracker;
        const int ok = t->Load(s);
        m_Trackers.AddUnique(t);
        if (!ok) return 0;
    }
    if (!m_GoalTree.Load(s)) return 0;
    m_Selection.RemoveAll();
    m_Selection2.RemoveAll();
    return CityFields(*this, s, false);
}

int CGangLeader::SaveRefs(CBuffer& s) {
    if (!CGangMember::SaveRefs(s) || !SaveSites(s, m_RunBuildings) || !SaveSites(s, m_Premises) ||
        !SaveSites(s, m_OwnedBuildings))
        return 0;
    if (m_pAccountant && !m_pAccountant->SaveRefs(s)) return 0;
    if (m_pLawyer && !m_pLawyer->SaveRefs(s)) return 0;
    if (!ListRefs(s, m_Lieutenants, true) || !ListRefs(s, m_Lieutenants2, true) || !ListRefs(s, m_Gangsters, true) ||
        !ListRefs(s, m_Members, true) || !ListRefs(s, m_Members2, true) || !ListRefs(s, m_Candidates, true) ||
        !ListRefs(s, m_Vehicles, true))
        return 0;
    for (CTargetTracker* t : m_Trackers)
        if (!t->SaveRefs(s)) return 0;
    return m_GoalTree.SaveRefs(s) && SaveSites(s, m_Warehouses) && SaveSites(s, m_Charities);
}

int CGangLeader::LoadRefs(CBuffer& s) {
    if (!CGangMember::LoadRefs(s) || !LoadSites(s, m_RunBuildings, 3, 9) || !LoadSites(s, m_Premises, 2) ||
        !LoadSites(s, m_OwnedBuildings, 3, 9))
        return 0;
    if (m_pAccountant && !m_pAccountant->LoadRefs(s)) return 0;
    if (m_pLawyer && !m_pLawyer->LoadRefs(s)) return 0;
    if (!ListRefs(s, m_Lieutenants, false) || !ListRefs(s, m_Lieutenants2, false) ||
        !ListRefs(s, m_Gangsters, false) || !ListRefs(s, m_Members, false) || !ListRefs(s, m_Members2, false) ||
        !ListRefs(s, m_Candidates, false) || !ListRefs(s, m_Vehicles, false))
        return 0;
    for (CTargetTracker* t : m_Trackers)
        if (!t->LoadRefs(s)) return 0;
    if (!m_GoalTree.LoadRefs(s, this)) return 0;
    m_GoalTree.Revalidate();
    return LoadSites(s, m_Warehouses, 6) && LoadSites(s, m_Charities, 7);
}
