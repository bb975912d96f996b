// World records of entities, persons and the civilians: the entity's fields without the
// in-memory flag bit 7, the current task in its world form, and each civilian's own fields.
// The writers bring a person's links up to date as they go: targets pruned, the group let go.
#include <cstdint>

#include "city/city.h"
#include "city/linked_object.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/entity.h"
#include "map/stream_io.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/task.h"
#include "persistence/world_file.h"
#include "persistence/world_records.h"

using namespace mapio;
using savedforms::BytesLeft;

namespace {

/// The entity's bit fields in file order: (first status bit, width).
constexpr int kStatusFields[10][2] = {{0, 6}, {6, 2}, {8, 3}, {11, 1}, {12, 3}, {15, 1}, {24, 3}, {16, 4}, {20, 4}, {30, 2}};

uint8_t Bits(uint32_t word, int lo, int n) { return static_cast<uint8_t>((word >> lo) & ((1u << n) - 1)); }

void SetBits(uint32_t& word, uint8_t v, int lo, int n) {
    const uint32_t mask = ((1u << n) - 1) << lo;
    word = (word & ~mask) | ((static_cast<uint32_t>(v) << lo) & mask);
}

int PutInts(CBuffer& s, const int32_t (&v)[4]) {
    return AllInOrder({PutI32(s, v[0]), PutI32(s, v[1]), PutI32(s, v[2]), PutI32(s, v[3])});
}
int GetInts(CBuffer& s, int32_t (&v)[4]) {
    return AllInOrder({GetI32(s, v[0]), GetI32(s, v[1]), GetI32(s, v[2]), GetI32(s, v[3])});
}

/// The smallest person record: 13 + 35 entity bytes, 6 mobile bytes, 18 person bytes.
constexpr unsigned kMinPersonBytes = 13 + 35 + 6 + 18;

/// Whether the ethnic group and name indexes name entries of the city's name table (any
/// value while no table is loaded).
bool HasTableName(const CEntity& e) {
    const CNameTable* names = g_pCity ? &g_pCity->m_Names : nullptr;
    if (!names || names->m_nGroupCount <= 0) return true;
    const int group = e.GetEthnicGroup();
    if (group >= names->m_nGroupCount || size_t(group) >= names->m_Groups.size()) return false;
    const CNameGroup& g = names->m_Groups[size_t(group)];
    const auto& first = e.GetSex() ? g.m_FemaleNames : g.m_MaleNames;
    return e.m_FirstName < first.size() && e.m_Surname < g.m_Surnames.size();
}

}  // namespace

namespace worldfile {

uint8_t InformantByte(int32_t id) {
    // The SystemRandom rule seeded with the id: every machine that loads the world agrees.
    const uint32_t seed = static_cast<uint32_t>(id) * 214013u + 2531011u;
    return static_cast<uint8_t>(1 + ((seed >> 16) & 0x7FFF) % 3);
}

}  // namespace worldfile

// ---- entities ----

int CEntity::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({CMapObject::SaveWorld(s), PutU8(s, m_TickPhase), s.Write(m_Hostility, 4),
                         s.Write(m_Favour, 4), s.Write(m_Attitude, 4), PutU8(s, m_FirstName), PutU8(s, m_Surname),
                         PutI32(s, m_Id), PutU8(s, m_HomeX), PutU8(s, m_HomeY)});
    for (const auto& f : kStatusFields) ok &= PutU8(s, Bits(m_Status, f[0], f[1]));
    return AllInOrder({ok, PutU8(s, Bits(m_FlagWord, 0, 1)), PutU8(s, Bits(m_FlagWord, 1, 4)), PutU8(s, m_PendingCode),
                       PutU8(s, Bits(m_Status, 27, 3))});
}

int CEntity::LoadWorld(CBuffer& s) {
    int ok = AllInOrder({CMapObject::LoadWorld(s), GetU8(s, m_TickPhase), s.Read(m_Hostility, 4),
                         s.Read(m_Favour, 4), s.Read(m_Attitude, 4), GetU8(s, m_FirstName), GetU8(s, m_Surname),
                         GetI32(s, m_Id.Ref()), GetU8(s, m_HomeX), GetU8(s, m_HomeY)});
    CLoadedIds::Note(m_Id);
    for (const auto& f : kStatusFields) {
        uint8_t v = 0;
        ok &= GetU8(s, v);
        SetBits(m_Status, v, f[0], f[1]);
    }
    uint8_t sex = 0, ethnic = 0, life = 0;
    ok &= AllInOrder({GetU8(s, sex), GetU8(s, ethnic), GetU8(s, m_PendingCode), GetU8(s, life)});
    SetBits(m_FlagWord, sex, 0, 1);
    SetBits(m_FlagWord, ethnic, 1, 4);
    // The life status last: what came before may not count for an entity that is gone.
    SetBits(m_Status, life, 27, 3);
    return ok && HasTableName(*this);
}

// The saved game's writer: targets pruned for the living, none for the rest, and no pending
// source for an entity that is not active.
int CEntity::SaveWorldRefs(CBuffer& s) { return CEntity::SaveRefs(s); }

int CEntity::LoadWorldRefs(CBuffer& s) {
    CMapObject* source = nullptr;
    uint8_t n = 0;
    // A source or target is an entity: anything else is damage.
    int ok = AllInOrder({worldfile::GetRef(s, source), GetU8(s, n)}) && AsLinked(source, m_pPendingSource);
    // Only the low two bits of the count are the count.
    n &= 3;
    for (CEntity*& t : m_Targets) t = nullptr;
    for (int i = 0; i < n && ok; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id) && FindLinked(id, m_Targets[i]);
    }
    SetTargetCount(ok ? n : 0);
    return ok;
}

// ---- moving entities ----

int CMobileEntity::SaveWorld(CBuffer& s) {
    int ok = AllInOrder(
        {CEntity::SaveWorld(s), PutU8(s, m_AnimRow), PutU8(s, m_AnimEntry), PutI32(s, m_pTask ? 1 : 0)});
    if (m_pTask) ok &= m_pTask->SaveWorld(s);
    return ok;
}

int CMobileEntity::LoadWorld(CBuffer& s) {
    int32_t present = 0;
    int ok = AllInOrder({CEntity::LoadWorld(s), GetU8(s, m_AnimRow), GetU8(s, m_AnimEntry), GetI32(s, present)});
    delete m_pTask;
    m_pTask = nullptr;
    if (!ok || present == 0) return ok;
    if (present != 1) return 0;
    m_pTask = new CTask;
    return m_pTask->LoadWorld(s);
}

int CMobileEntity::SaveWorldRefs(CBuffer& s) {
    int ok = CEntity::SaveWorldRefs(s);
    if (m_pTask) ok &= m_pTask->SaveRefs(s);
    return ok;
}

int CMobileEntity::LoadWorldRefs(CBuffer& s) {
    int ok = CEntity::LoadWorldRefs(s);
    if (m_pTask) ok &= m_pTask->LoadRefs(s);
    return ok;
}

// ---- persons ----

int CPerson::SaveWorld(CBuffer& s) { return AllInOrder({CMobileEntity::SaveWorld(s), SavePersonFields(s, false)}); }

int CPerson::LoadWorld(CBuffer& s) {
    int ok = AllInOrder({CMobileEntity::LoadWorld(s), LoadPersonFields(s)});
    // The graphic variant picks one of a set's four pictures, the graphic number one of the
    // loaded looks.
    if (m_bSpriteVariant > 3) ok = 0;
    if (const int16_t looks = g_pCity ? g_pCity->m_SpriteBank.m_LookCount : 0; looks > 0 && (m_AnimSet < 0 || m_AnimSet >= looks))
        ok = 0;
    LieAmongOccupants();
    return ok;
}

// The group is never written: a loaded world forms its groups again.
int CPerson::SaveWorldRefs(CBuffer& s) {
    const int ok = AllInOrder({CMobileEntity::SaveWorldRefs(s), PutI32(s, 0)});
    m_pGroup = nullptr;
    return ok;
}

int CPerson::LoadWorldRefs(CBuffer& s) {
    int32_t present = 0, id = 0;
    int ok = AllInOrder({CMobileEntity::LoadWorldRefs(s), GetI32(s, present)});
    m_pGroup = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        if (ok && g_pCity) m_pGroup = g_pCity->FindGroupById(id);
    }
    return ok;
}

// ---- civilians ----

int CInformant::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({CPerson::SaveWorld(s), PutI32(s, m_nHaunt), PutI32(s, m_nNumber), PutU8(s, m_bNewcomer)});
    for (const CMapPos& h : m_Haunts) ok &= PutPos(s, h);
    return ok;
}

int CInformant::LoadWorld(CBuffer& s) {
    int ok = AllInOrder({CPerson::LoadWorld(s), GetI32(s, m_nHaunt), GetI32(s, m_nNumber), GetU8(s, m_bNewcomer)});
    for (CMapPos& h : m_Haunts) ok &= GetPos(s, h);
    // Only the four haunts exist.
    if (m_nHaunt < 0 || m_nHaunt > 3) ok = 0;
    m_bKnowledge = worldfile::InformantByte(m_Id);
    return ok;
}

int CJudge::SaveWorld(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorld(s), PutInts(s, m_CaseCount), PutU8(s, m_bCandidate)});
}
int CJudge::LoadWorld(CBuffer& s) {
    return AllInOrder({CPerson::LoadWorld(s), GetInts(s, m_CaseCount), GetU8(s, m_bCandidate)});
}

int CAttorney::SaveWorld(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorld(s), PutU8(s, m_bDisposition), PutInts(s, m_CaseCount)});
}
int CAttorney::LoadWorld(CBuffer& s) {
    return AllInOrder({CPerson::LoadWorld(s), GetU8(s, m_bDisposition), GetInts(s, m_CaseCount)});
}

int CReligiousLeader::SaveWorld(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorld(s), PutPos(s, m_Church), worldfile::PutBlockGrid(s, m_Parish),
                       s.Write(m_GangCounters, 4)});
}
int CReligiousLeader::LoadWorld(CBuffer& s) {
    return AllInOrder({CPerson::LoadWorld(s), GetPos(s, m_Church), worldfile::GetBlockGrid(s, m_Parish),
                       s.Read(m_GangCounters, 4)});
}

int CReporter::SaveWorld(CBuffer& s) { return CPerson::SaveWorld(s); }
int CReporter::LoadWorld(CBuffer& s) { return CPerson::LoadWorld(s); }

// The editor's id has no presence flag: a reporter without one writes -1, which names nobody.
int CReporter::SaveWorldRefs(CBuffer& s) {
    return AllInOrder({CPerson::SaveWorldRefs(s), PutI32(s, m_pEditor ? m_pEditor->m_Id : -1)});
}

int CReporter::LoadWorldRefs(CBuffer& s) {
    int32_t id = 0;
    const int ok = AllInOrder({CPerson::LoadWorldRefs(s), GetI32(s, id)});
    m_pEditor = ok && g_pCity ? dynamic_cast<CNewspaperEditor*>(g_pCity->FindObjectById(id)) : nullptr;
    return ok;
}

int CNewspaperEditor::SaveWorld(CBuffer& s) {
    int ok = AllInOrder({CPerson::SaveWorld(s), worldfile::PutBlockGrid(s, m_Beat), PutPos(s, m_Office),
                         PutI32(s, m_Reporters.m_Count)});
    for (CReporter* r : m_Reporters) ok &= r->SaveWorld(s);
    return AllInOrder({ok, s.Write(m_GangCounters, 4)});
}

int CNewspaperEditor::LoadWorld(CBuffer& s) {
    int32_t n = 0;
    int ok = AllInOrder({CPerson::LoadWorld(s), worldfile::GetBlockGrid(s, m_Beat), GetPos(s, m_Office), GetI32(s, n)});
    if (!ok || n < 0 || uint64_t(n) * kMinPersonBytes > BytesLeft(s)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CReporter* r = new CReporter;
        const int read = r->LoadWorld(s);
        if (!m_Reporters.AddUnique(r)) delete r;
        if (!read) return 0;
    }
    return s.Read(m_GangCounters, 4);
}

int CNewspaperEditor::SaveWorldRefs(CBuffer& s) {
    int ok = CPerson::SaveWorldRefs(s);
    for (CReporter* r : m_Reporters) ok &= r->SaveWorldRefs(s);
    ok &= PutI32(s, m_Stories.m_Count);
    for (CCrimeEvent* e : m_Stories) ok &= AllInOrder({PutI32(s, e->m_Agency), PutI32(s, e->m_Id)});
    return ok;
}

int CNewspaperEditor::LoadWorldRefs(CBuffer& s) {
    int ok = CPerson::LoadWorldRefs(s);
    for (CReporter* r : m_Reporters) ok &= r->LoadWorldRefs(s);
    int32_t n = 0;
    ok &= GetI32(s, n);
    if (!ok || n < 0 || uint64_t(n) * 8 > BytesLeft(s)) return 0;
    m_Stories.Clear();
    for (int32_t i = 0; i < n; ++i) {
        int32_t service = 0, id = 0;
        ok &= AllInOrder({GetI32(s, service), GetI32(s, id)});
        if (!ok || !g_pCity) continue;
        // An event that is not found is skipped.
        COfficial* head = service == 0 ? static_cast<COfficial*>(g_pCity->m_pPoliceChief)
                                       : static_cast<COfficial*>(g_pCity->m_pFbiHead);
        if (CCrimeEvent* e = head ? head->FindCrimeEvent(id) : nullptr) m_Stories.AddUnique(e);
    }
    return ok;
}

int CMayor::SaveWorld(CBuffer& s) {
    return AllInOrder({SaveWorldVehicles(s), CPerson::SaveWorld(s), PutI32(s, m_nTermWeeks)});
}

int CMayor::LoadWorld(CBuffer& s) {
    return AllInOrder({LoadWorldVehicles(s), CPerson::LoadWorld(s), GetI32(s, m_nTermWeeks)});
}
