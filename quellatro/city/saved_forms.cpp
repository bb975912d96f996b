// The saved-game records of the gangs, the two law officials and the condition trees, in the
// stream's little-endian field form; references are ids, resolved through the city.
#include "city/saved_forms.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/shot_impact.h"
#include "map/stream_io.h"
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
        case 27: {
            // The lawyer keeps the gang-member record until its own class comes.
            CGangMember* lawyer = new CGangMember;
            lawyer->m_Kind = 27;
            return lawyer;
        }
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

/// A presence flag and an id; the object found for it (null for 0 or an id nobody has).
int GetId(CBuffer& s, CMapObject*& out) {
    int32_t present = 0, id = 0;
    out = nullptr;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    if (present != 1 || !GetI32(s, id)) return 0;
    out = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
    return 1;
}

template <class T>
int GetPerson(CBuffer& s, T*& out) {
    CMapObject* o = nullptr;
    const int ok = GetId(s, o);
    out = dynamic_cast<T*>(o);
    return ok;
}

int PutText(CBuffer& s, const char* text, uint32_t size) {
    char field[32] = {};
    std::strncpy(field, text, size - 1);
    return s.Write(field, size);
}

int GetText(CBuffer& s, char* text, uint32_t size) {
    const int ok = s.Read(text, size);
    text[size - 1] = '\0';
    return ok;
}

/// A count that the stream can hold at `least` bytes an entry; -1 when it cannot.
int32_t GetCount(CBuffer& s, uint32_t least) {
    int32_t n = 0;
    if (!GetI32(s, n) || n < 0 || uint64_t(n) * least > BytesLeft(s)) return -1;
    return n;
}

bool IsMemberCode(unsigned code) { return code == 26 || code == 27 || code == 28 || code == 29 || code == 31; }

/// A counted list of persons, each with its type code.
template <class T>
int SaveCoded(CBuffer& s, CList<T>& list) {
    int ok = PutI32(s, list.m_Count);
    for (T* p : list) ok &= AllInOrder({PutU8(s, p->m_Kind), p->Save(s)});
    return ok;
}

/// Reads such a list; 0 at once for a code `accept` refuses or a count the stream cannot hold.
template <class T, class Accept>
int LoadCoded(CBuffer& s, CList<T>& list, Accept accept) {
    const int32_t n = GetCount(s, 2);
    if (n < 0) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t code = 0;
        if (!GetU8(s, code) || !accept(code)) return 0;
        T* p = dynamic_cast<T*>(MakeObjectOfCode(code));
        if (!p) return 0;
        ok &= LoadKeepingKind(*p, s);
        list.AddUnique(p);
    }
    return ok;
}

template <class T>
int ListRefs(CBuffer& s, CList<T>& list, bool save) {
    int ok = 1;
    for (T* p : list) ok &= save ? p->SaveRefs(s) : p->LoadRefs(s);
    return ok;
}

int Bytes(CBuffer& s, bool save, void* p, uint32_t n) { return save ? s.Write(p, n) : s.Read(p, n); }
int Word(CBuffer& s, bool save, int32_t& v) { return save ? PutI32(s, v) : GetI32(s, v); }
int Byte(CBuffer& s, bool save, uint8_t& v) { return save ? PutU8(s, v) : GetU8(s, v); }
int Pos(CBuffer& s, bool save, CMapPos& p) { return save ? PutPos(s, p) : GetPos(s, p); }

/// The gang's own fields, both ways.
int GangFields(CBuffer& s, CGangLeader& g, bool save) {
    int ok = Byte(s, save, g.m_GangNumber);
    ok &= Bytes(s, save, g.m_szShortName, sizeof g.m_szShortName);
    for (char* name : {g.m_szFirstName, g.m_szSurname, g.m_szNickname})
        ok &= save ? PutText(s, name, 14) : GetText(s, name, 14);
    if (!save) g.m_szShortName[sizeof g.m_szShortName - 1] = '\0';
    for (int32_t* v : {&g.m_Cash, &g.m_Budget, &g.m_Manpower, &g.m_nEndBonus, &g.m_nStraightWeeks,
                       &g.m_HeadlineMilestones, &g.m_BestBlocks, &g.m_BestManpower, &g.m_BestAssets,
                       &g.m_BestIncome, &g.m_GameEndKind})
        ok &= Word(s, save, *v);
    for (int32_t& v : g.m_Stock) ok &= Word(s, save, v);
    for (int32_t& v : g.m_anIncome) ok &= Word(s, save, v);
    for (int32_t& v : g.m_anExpense) ok &= Word(s, save, v);
    for (int32_t& v : g.m_anScoreCarry) ok &= Word(s, save, v);
    for (int32_t& v : g.m_Power) ok &= Word(s, save, v);
    for (uint8_t* a : {g.m_abStance, g.m_abRequestedStance, g.m_abLastStance, g.m_abDiplomacyLevel, g.m_AttitudeSeeds})
        ok &= Bytes(s, save, a, 4);
    for (uint8_t* b : {&g.m_bElectionCandidate, &g.m_bFlagByte, &g.m_bEliminated, &g.m_bMayor, &g.m_WageState})
        ok &= Byte(s, save, *b);
    ok &= AllInOrder({Pos(s, save, g.m_BasePos), Pos(s, save, g.m_BasePos2)});
    return ok;
}

}  // namespace

// The saved game keeps one coded list of a gang's people: its free members, then the crew
// leaders that belong to no lieutenant (a headquarters' first member among them). A load sorts
// the crew leaders (code 28) back onto their own list, so their references resolve.
int SaveGangPeople(CBuffer& s, CGangLeader& g) {
    int ok = PutI32(s, g.m_Members.m_Count + g.m_Gangsters.m_Count);
    for (CGangMember* p : g.m_Members) ok &= AllInOrder({PutU8(s, p->m_Kind), p->Save(s)});
    for (CGangster* p : g.m_Gangsters) ok &= AllInOrder({PutU8(s, p->m_Kind), p->Save(s)});
    return ok;
}

int LoadGangPeople(CBuffer& s, CGangLeader& g) {
    if (!LoadCoded(s, g.m_Members, IsMemberCode)) return 0;
    std::vector<CGangster*> leaders;
    for (CGangMember* p : g.m_Members)
        if (p->m_Kind == 28)
            if (CGangster* c = dynamic_cast<CGangster*>(p)) leaders.push_back(c);
    for (CGangster* c : leaders) {
        g.m_Members.Remove(c);
        g.m_Gangsters.AddUnique(c);
    }
    return 1;
}

int SaveGang(CBuffer& s, CGangLeader& g) {
    int ok = AllInOrder({g.Save(s), g.SaveVehicles(s), GangFields(s, g, true), SaveGangPeople(s, g)});
    ok &= PutU8(s, g.m_pAccountant ? 1 : 0);
    if (g.m_pAccountant) ok &= g.m_pAccountant->Save(s);
    return AllInOrder({ok, g.m_GoalTree.Save(s)});
}

int LoadGang(CBuffer& s, CGangLeader& g) {
    int ok = AllInOrder({LoadKeepingKind(g, s), g.LoadVehicles(s), GangFields(s, g, false)});
    if (!LoadGangPeople(s, g)) return 0;
    uint8_t accountant = 0;
    if (!GetU8(s, accountant) || accountant > 1) return 0;
    if (accountant) {
        g.m_pAccountant = new CAccountant;
        ok &= LoadKeepingKind(*g.m_pAccountant, s);
    }
    return ok && g.m_GoalTree.Load(s);
}

int SaveGangRefs(CBuffer& s, CGangLeader& g) {
    int ok = AllInOrder({g.SaveRefs(s), ListRefs(s, g.m_Members, true), ListRefs(s, g.m_Gangsters, true)});
    if (g.m_pAccountant) ok &= g.m_pAccountant->SaveRefs(s);
    return AllInOrder({ok, g.m_GoalTree.SaveRefs(s)});
}

int LoadGangRefs(CBuffer& s, CGangLeader& g) {
    int ok = AllInOrder({g.LoadRefs(s), ListRefs(s, g.m_Members, false), ListRefs(s, g.m_Gangsters, false)});
    if (g.m_pAccountant) ok &= g.m_pAccountant->LoadRefs(s);
    if (!ok || !g.m_GoalTree.LoadRefs(s)) return 0;
    g.m_GoalTree.Revalidate();
    return 1;
}

// Each official saves himself, with his people, events and cars.
int SaveOfficial(CBuffer& s, COfficial& o) { return o.Save(s); }

int LoadOfficial(CBuffer& s, COfficial& o) { return LoadKeepingKind(o, s); }

int SaveOfficialRefs(CBuffer& s, COfficial& o) { return o.SaveRefs(s); }

int LoadOfficialRefs(CBuffer& s, COfficial& o) { return o.LoadRefs(s); }

int SaveCondTrees(CBuffer& s, const CCondTreeStore& trees) { return PutI32(s, trees.m_Count); }
int LoadCondTrees(CBuffer& s, CCondTreeStore& trees) { return GetI32(s, trees.m_Count); }

}  // namespace savedforms
