/*
 * Sets up, copies, saves and reloads policemen and the investigators who lead them, and keeps an
 * agency's list of crime events. A saved game takes two passes: Save and Load carry the plain
 * fields and build the squad and car, then SaveRefs and LoadRefs carry the links between objects,
 * walking the squad and car that Load created. Both sides of each pair must therefore visit the
 * same things in the same order. Hostility and favour feed the attitude goal, so those two are set
 * before attitudes are derived. A policeman passes approaches and rival meetings to his leader,
 * and the finders search the events that CreateCrimeEvent adds.
 */
#include "law/officials.h"

#include <vector>

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "law/law_io.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/gang_member.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"

using namespace mapio;

namespace {

// random % n for a constant read from the data; a 0 there draws 0 instead of dividing by it.
int Draw(int n) { return n > 0 ? GameRandom() % n : 0; }

}  // namespace

CMapObject* lawio::FindObject(int32_t id) { return g_pCity ? g_pCity->FindObjectById(id) : nullptr; }

// ---- the policeman ----

CPoliceman::CPoliceman() {
    // The kind byte is the class's from the start: the loaders refuse a record of another kind.
    m_Kind = 17;
}

CPoliceman::~CPoliceman() { m_SuspendedTasks.DeleteAll(); }

void CPoliceman::RemoveFromWorld() {
    m_pLeader = nullptr;
    CPerson::RemoveFromWorld();
    m_SuspendedTasks.DeleteAll();
}

void CPoliceman::Initialise() {
    CPerson::Initialise();
    m_Kind = 17;
    m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->m_Names.PickName(m_FirstName, m_Surname, GetEthnicGroup(), 0);
        g_pCity->PickPersonAppearance(this);
    }
    m_bSpriteVariant = 0;
    m_Anim = 0;
    m_Frame = 0;
    // Strictness 0 draws skill 0..191 with aim and toughness 5..30, and 2 draws skill 0..255 with
    // both at 15..55. Any other value, or no city, draws skill 0..219 with both at 5..40.
    const int strictness = g_pCity ? g_pCity->m_PoliceStrictness : 1;
    if (strictness == 0) {
        m_Skill = static_cast<uint8_t>(GameRandom() % 192);
        m_Aim = static_cast<uint8_t>(5 + GameRandom() % 26);
        m_Toughness = static_cast<uint8_t>(5 + GameRandom() % 26);
    } else if (strictness == 2) {
        m_Skill = static_cast<uint8_t>(GameRandom() % 256);
        m_Aim = static_cast<uint8_t>(15 + GameRandom() % 41);
        m_Toughness = static_cast<uint8_t>(15 + GameRandom() % 41);
    } else {
        m_Skill = static_cast<uint8_t>(GameRandom() % 220);
        m_Aim = static_cast<uint8_t>(5 + GameRandom() % 36);
        m_Toughness = static_cast<uint8_t>(5 + GameRandom() % 36);
    }
    // Needs the skill drawn above: 62 gives kind 9, 63 gives kind 2 and 159 gives kind 1. The
    // animation row set at the end depends on this kind in turn.
    m_WeaponKind = WeaponForSkill(m_Skill);
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, GameConstant(46) + Draw(GameConstant(45)));
        const int favour = Draw(GameConstant(19));
        SetFavour(g, favour + GameConstant(20));
        // Comes last in the loop because the goal reads the hostility and favour just set for this
        // gang.
        SetAttitude(g, static_cast<uint8_t>(GetAttitudeGoal(g)));
    }
    m_AnimRow = m_WeaponKind;
}

namespace {

// Payroll bits go in the low half and investigation bits in the high half: gangs 0 and 2 on the
// payroll (5) and gang 1 investigated (2) pack to 5 + 32 = 37.
uint8_t PackFlags(const CPoliceman& p) { return static_cast<uint8_t>((p.m_PayrollGangs & 15) | (p.m_InvestigatedGangs & 15) << 4); }

}  // namespace

int CPoliceman::Save(CBuffer& s) {
    // Braced lists are evaluated left to right, so this list is the byte order of the record. Load
    // must name the same fields in the same order.
    return AllInOrder({CPerson::Save(s), PutU8(s, m_Skill), PutU8(s, m_Aim), PutU8(s, m_Toughness), PutU8(s, m_WeaponKind),
                       m_SuspendedTasks.Save(s), PutU8(s, PackFlags(*this))});
}

int CPoliceman::Load(CBuffer& s) {
    uint8_t flags = 0;
    const int ok = AllInOrder({CPerson::Load(s), GetU8(s, m_Skill), GetU8(s, m_Aim), GetU8(s, m_Toughness),
                               GetU8(s, m_WeaponKind), m_SuspendedTasks.Load(s), GetU8(s, flags)});
    m_PayrollGangs = flags & 15;
    m_InvestigatedGangs = static_cast<uint8_t>(flags >> 4);
    return ok;
}

int CPoliceman::SaveRefs(CBuffer& s) {
    // The chief has two base classes; the casts go through COfficial to pick that base's entity
    // part, matching the COfficial pointer LoadRefs reads back.
    return AllInOrder({CPerson::SaveRefs(s), m_SuspendedTasks.SaveRefs(s), lawio::PutRef(s, m_pLeader),
                       lawio::PutRef(s, static_cast<const CEntity*>(static_cast<const COfficial*>(m_pChief)))});
}

int CPoliceman::LoadRefs(CBuffer& s) {
    int ok = AllInOrder({CPerson::LoadRefs(s), m_SuspendedTasks.LoadRefs(s), lawio::GetRef(s, m_pLeader)});
    COfficial* chief = nullptr;
    ok &= lawio::GetRef(s, chief);
    // An official who is not a police chief leaves the pointer null without failing the load.
    m_pChief = dynamic_cast<CPoliceChief*>(chief);
    return ok;
}

void CPoliceman::NewWeek() {
    m_ApproachedGangs = 0;
    CPerson::NewWeek();
}

void CPoliceman::ResolveReferences() {
    CPerson::ResolveReferences();
    // A leader no longer alive is looked up by id, since another object may now hold it. Only a
    // living investigator is accepted; otherwise the policeman is left without a leader.
    if (m_pLeader && !m_pLeader->IsAlive()) {
        auto* found = dynamic_cast<CPoliceLieutenant*>(lawio::FindObject(m_pLeader->m_Id));
        m_pLeader = found && found->IsAlive() ? found : nullptr;
    }
    m_SuspendedTasks.CheckTargets();
}

int32_t CPoliceman::GetWitnessWeight(int g) {
    // The product is taken before the integer division, so small hostilities are not lost. If
    // constant 114 were 100, a net hostility of 128 would add 12800 / 255 = 50.
    return GameConstant(113) + GetNetHostility(g) * GameConstant(114) / 255;
}

int CPoliceman::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    return static_cast<uint8_t>(m_Hostility[g] + GameConstant(72) - m_Favour[g]);
}

void CPoliceman::ResetAttitudes() {
    // The goal is a virtual call, so an investigator's attitudes follow his own formula.
    for (int g = 0; g < 4; ++g) SetAttitude(g, GetAttitudeGoal(g));
}

int CPoliceman::Approach(CGangMember* member, CSpiralWalk* meeting) {
    // The approach is noted even when there is no leader to answer it; the mark lasts until
    // NewWeek clears it.
    if (member) {
        const int g = member->GetGang();
        if (g >= 0 && g < 8) m_ApproachedGangs = static_cast<uint8_t>(m_ApproachedGangs | (1u << g));
    }
    return m_pLeader ? m_pLeader->Approach(member, meeting) : 0;
}

int CPoliceman::MeetRival(CPerson* member) { return m_pLeader ? m_pLeader->MeetRival(member) : 0; }

CPoliceman& CPoliceman::Assign(const CPoliceman& other, int variant) {
    if (variant == 1)
        CMapObject::Assign(other);
    else if (variant == 2)
        CMobileEntity::Assign(other);
    else
        CPerson::CopyFrom(other);
    if (variant >= 4) {
        m_Skill = other.m_Skill;
        m_WeaponKind = other.m_WeaponKind;
        m_SuspendedTasks = other.m_SuspendedTasks;
        m_pLeader = other.m_pLeader;
        m_pChief = other.m_pChief;
    }
    // Set after the copying, so the object ends as kind 17 whatever the source was.
    m_Kind = 17;
    if (variant == 3 || variant == 5) ResetAttitudes();
    return *this;
}

// ---- the police investigator, as far as the chief keeps him ----

int CPoliceLieutenant::Save(CBuffer& s) {
    int ok = AllInOrder({CPoliceman::Save(s), PutI32(s, m_Squad.m_Count)});
    for (CPoliceman* member : m_Squad) ok &= member->Save(s);
    ok &= PutI32(s, m_pCar ? 1 : 0);
    // The kind byte goes ahead of the car's record because Load must know which class to create
    // before it can read the rest.
    if (m_pCar) ok &= AllInOrder({PutU8(s, m_pCar->m_Kind), m_pCar->Save(s)});
    return ok;
}

int CPoliceLieutenant::Load(CBuffer& s) {
    int32_t n = 0, hasCar = 0;
    int ok = AllInOrder({CPoliceman::Load(s), GetI32(s, n)});
    // Every member's record takes bytes: a count the stream cannot hold fails the load.
    if (!ok || n < 0 || static_cast<uint32_t>(n) > s.GetSize() - s.GetPosition()) return 0;
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* member = new CPoliceman;
        ok &= member->Load(s);
        // The member joins the squad even when his record failed to load, so the squad owns him
        // and he is not leaked.
        m_Squad.AddUnique(member);
    }
    if (!ok || !GetI32(s, hasCar)) return 0;
    if (!hasCar) return 1;
    uint8_t kind = 0;
    // Only 12 (truck) and 13 (car) are accepted; another kind fails before a vehicle is created.
    if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
    m_pCar = kind == 13 ? static_cast<CVehicle*>(new CCar) : new CTruck;
    return m_pCar->Load(s);
}

int CPoliceLieutenant::SaveRefs(CBuffer& s) {
    int ok = CPoliceman::SaveRefs(s);
    for (CPoliceman* member : m_Squad) ok &= member->SaveRefs(s);
    ok &= lawio::PutRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->SaveRefs(s);
    ok &= PutI32(s, m_pCrimeEvent ? 1 : 0);
    if (m_pCrimeEvent) ok &= PutI32(s, m_pCrimeEvent->m_Id);
    return ok;
}

int CPoliceLieutenant::LoadRefs(CBuffer& s) {
    int ok = CPoliceman::LoadRefs(s);
    // Load rebuilt the squad in saved order, so each member reads back his own links.
    for (CPoliceman* member : m_Squad) ok &= member->LoadRefs(s);
    ok &= lawio::GetRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->LoadRefs(s);
    int32_t present = 0, id = 0;
    ok &= GetI32(s, present);
    m_pCrimeEvent = nullptr;
    if (present) {
        ok &= GetI32(s, id);
        // The case is saved as an id and looked up in the chief's list, so the chief's link must
        // be read first and his events already loaded. An id not found leaves the case null but
        // does not fail the load.
        if (m_pChief) m_pCrimeEvent = m_pChief->FindCrimeEvent(id);
    }
    return ok;
}

// Call it once both lists are loaded: with ids 3 and 7 in one and 5 in the other, the next event
// gets 8.
void RestartCrimeEventIds(const COfficial* first, const COfficial* second) {
    int32_t next = 0;
    for (const COfficial* o : {first, second})
        if (o)
            for (const CCrimeEvent* e : o->m_CrimeEvents)
                if (e->m_Id >= next) next = e->m_Id + 1;
    g_CrimeEventIdCounter = next;
}

void KeepLivingPrisoners(CList<CPerson>& prisoners) {
    std::vector<CPerson*> held;
    // The prisoners are copied out first because the list is emptied and refilled below. The
    // pointers are used after RemoveAll, so it must unlink the people without deleting them.
    for (CPerson* p : prisoners) held.push_back(p);
    prisoners.RemoveAll();
    for (CPerson* p : held) {
        if (p && p->IsAlive()) {
            prisoners.AddUnique(p);
        } else if (p && p->GetStatus() == kDeleted) {
            CPerson* successor = AsPerson(lawio::FindObject(p->m_Id));
            if (successor && successor->IsAlive()) prisoners.AddUnique(successor);
        }
    }
}

// ---- the agencies' crime events ----

COfficial::~COfficial() {
    // Every event is told to Destroy itself while the whole list still exists; only then are they
    // deleted.
    for (CCrimeEvent* e : m_CrimeEvents) e->Destroy();
    m_CrimeEvents.DeleteAll();
}

CCrimeEvent* COfficial::CreateCrimeEvent(int crimeKind) {
    CCrimeEvent* event = new CCrimeEvent(crimeKind);
    event->m_Agency = m_Agency;
    m_CrimeEvents.AddUnique(event);
    // An unset cursor is put at the head, while one already in use keeps its place.
    if (!m_CrimeEvents.m_Cursor) m_CrimeEvents.m_Cursor = m_CrimeEvents.m_Head;
    // The name serves only the trace line, so a kind out of range still creates an event, with an
    // empty name.
    const char* name = g_pCity && crimeKind >= 0 && crimeKind < kCrimeKindCount
                           ? g_pCity->m_CrimeKinds[crimeKind].m_szName.c_str()
                           : "";
    // The FBI's new events go unrecorded in the trace.
    if (m_Agency == 0) CrimeTrace("%6d Created a %s crime event\r\n", event->m_Id, name);
    return event;
}

CCrimeEvent* COfficial::FindCrimeEvent(int32_t id) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (event->m_Id == id) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCaseOfPerson(int32_t id) const {
    CCrimeEvent* answer = nullptr;
    for (CCrimeEvent* event : m_CrimeEvents)
        for (int i = 0; i < event->m_PerpCount; ++i) {
            const CGangMember* m = event->GetPerp(i);
            if (!m || m->m_Id != id) continue;
            // The strict comparison keeps the earlier event on a tie: statuses 3, 1, 1 return the
            // second event.
            if (!answer || event->GetStatus() < answer->GetStatus()) answer = event;
            break;
        }
    return answer;
}

namespace {

bool Lists(const CCrimeParticipant* entries, int n, const CEntity* e) {
    for (int i = 0; i < n; ++i)
        if (entries[i].m_pEntity == e) return true;
    return false;
}

}  // namespace

CCrimeEvent* COfficial::FindCrimeEventByWitness(const CPerson* person) const {
    // Entries are compared by pointer, not by id as for perpetrators, so another object with the
    // same id does not match.
    for (CCrimeEvent* event : m_CrimeEvents)
        if (person && Lists(event->m_pWitnesses, event->m_WitnessCount, person)) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCrimeEventByJuror(const CEntity* entity) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (entity && Lists(event->m_pJurors, event->m_JurorCount, entity)) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCrimeEventByJudge(const CPerson* judge) const {
    // Without the null test, asking for a null judge would return the first event that has no
    // judge yet. The attorney and investigator finders guard against the same match.
    for (CCrimeEvent* event : m_CrimeEvents)
        if (judge && event->m_pJudge == judge) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCrimeEventByAttorney(const CPerson* attorney) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (attorney && event->m_pAttorney == attorney) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCrimeEventByInvestigator(const CPerson* investigator) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (investigator && event->m_pInvestigator == investigator) return event;
    return nullptr;
}
