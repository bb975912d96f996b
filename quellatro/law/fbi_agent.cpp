// The FBI agent: set-up, the territory record, copies, its saved form and where its street
// life differs from the policeman's (no payroll, sightings told to the investigator, the
// territory sampled every 32 ticks).
#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "law/fbi.h"
#include "law/law_io.h"
#include "map/stream_io.h"
#include "people/action.h"
#include "people/gang_member.h"
#include "shell/game_constants.h"

using namespace mapio;

namespace {

// A range of zero or less gives 0 without drawing, which also keeps the modulo from dividing by
// zero.
int Draw(int n) { return n > 0 ? GameRandom() % n : 0; }

int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

}  // namespace

// ---- the territory record ----

void CFbiRecord::SetHeat(int g, int heat) {
    if (g < 0 || g > 3) return;
    const int shift = 8 + 4 * g;
    // The gang's old four bits are cleared before the new ones go in, and the mask keeps a heat
    // above 15 from spilling into the next gang's bits. For gang 2 the shift is 16, so bits 16 to
    // 19 change.
    m_Territory = (m_Territory & ~(15u << shift)) | ((static_cast<uint32_t>(heat) & 15u) << shift);
}

// Tiles are grouped in blocks of five, so position (12, 7) tests block (2, 1). Bits are only added
// here, and several gangs can match one block; EndTerritoryWeek empties them.
void CFbiRecord::NoteTerritory(const CMapPos& pos) {
    if (!g_pCity) return;
    for (int g = 0; g < 4; ++g) {
        const CGangLeader* gang = g_pCity->m_Gangs[g];
        if (gang && gang->m_Territory.TestBit(pos.m_X / 5, pos.m_Y / 5)) m_Territory |= 1u << g;
    }
}

void CFbiRecord::EndTerritoryWeek() {
    // With gangs 0 and 1 seen this week (3) and gang 1 last week (2), gang 1 goes to heat 10,
    // while gangs 0, 2 and 3 each lose one if they have any.
    const int now = TerritoryWeek(), before = TerritoryLastWeek();
    for (int g = 0; g < 4; ++g) {
        if ((now >> g) & (before >> g) & 1) SetHeat(g, 10);
        else if (Heat(g) > 0) SetHeat(g, Heat(g) - 1);
    }
    // This week's bits become last week's and the low four are emptied; the mask leaves the heat
    // from bit 8 up alone.
    m_Territory = (m_Territory & ~0xFFu) | static_cast<uint32_t>(now << 4);
}

namespace fbi {

/// Steps 1 to 5 of an agent's set-up, shared by the investigator.
void SetUpAgent(CPoliceman& a) {
    // The qualified call matters: a virtual one would reach the agent's override, which calls this
    // function again without end.
    a.CPerson::Initialise();
    a.m_Kind = 19;
    a.m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->m_Names.PickName(a.m_FirstName, a.m_Surname, a.GetEthnicGroup(), 0);
        g_pCity->PickPersonAppearance(&a);
    }
    a.m_bSpriteVariant = 0;
    const int level = g_pCity ? g_pCity->m_SetupLevel : 1;
    const int base = level == 0 ? 80 : level == 2 ? 128 : 100;
    // The highest sum is 128 + 127 = 255, so it fits the byte. At level 0 the skill ends at 207,
    // so WeaponForSkill cannot give weapon 3 there; at level 2 all three weapons are possible.
    a.m_Skill = static_cast<uint8_t>(base + GameRandom() % 128);
    a.m_Aim = static_cast<uint8_t>(20 + GameRandom() % 36);
    a.m_Toughness = static_cast<uint8_t>(20 + GameRandom() % 36);
    a.m_WeaponKind = CFbiAgent::WeaponForSkill(a.m_Skill);
    a.m_AnimRow = a.m_WeaponKind;
    for (int g = 0; g < 4; ++g) {
        a.SetHostility(g, GameConstant(46) + Draw(GameConstant(45)));
        a.SetFavour(g, GameConstant(24) + Draw(GameConstant(23)));
        // The goal is worked out from hostility and favour, so both must be set first.
        a.SetAttitude(g, static_cast<uint8_t>(a.GetAttitudeGoal(g)));
    }
}

int SaveAgent(CBuffer& s, CPoliceman& a, const CFbiRecord& r) {
    const uint32_t t = r.m_Territory;
    // Three bytes hold the whole territory record, 8 bits of weeks and 16 of heat. The braced list
    // is evaluated from left to right, so this is the stream's order, and LoadAgent must match it.
    return AllInOrder({a.CPerson::Save(s), PutU8(s, a.m_Skill), PutU8(s, a.m_Aim), PutU8(s, a.m_Toughness),
                       PutU8(s, a.m_WeaponKind), PutU8(s, static_cast<uint8_t>(t)), PutU8(s, static_cast<uint8_t>(t >> 8)),
                       PutU8(s, static_cast<uint8_t>(t >> 16)), a.m_SuspendedTasks.Save(s)});
}

int LoadAgent(CBuffer& s, CPoliceman& a, CFbiRecord& r) {
    uint8_t b[3] = {};
    const int ok = AllInOrder({a.CPerson::Load(s), GetU8(s, a.m_Skill), GetU8(s, a.m_Aim), GetU8(s, a.m_Toughness),
                               GetU8(s, a.m_WeaponKind), GetU8(s, b[0]), GetU8(s, b[1]), GetU8(s, b[2]),
                               a.m_SuspendedTasks.Load(s)});
    r.m_Territory = b[0] | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16;
    a.m_ShotsFired = 0;
    return ok;
}

int SaveAgentRefs(CBuffer& s, CPoliceman& a, const CFbiRecord& r) {
    return AllInOrder({a.CPerson::SaveRefs(s), a.m_SuspendedTasks.SaveRefs(s), lawio::PutRef(s, a.m_pLeader),
                       lawio::PutRef(s, static_cast<const CEntity*>(static_cast<const COfficial*>(r.m_pHead)))});
}

int LoadAgentRefs(CBuffer& s, CPoliceman& a, CFbiRecord& r) {
    int ok = AllInOrder({a.CPerson::LoadRefs(s), a.m_SuspendedTasks.LoadRefs(s), lawio::GetRef(s, a.m_pLeader)});
    // The head is written and read back as a COfficial; the cast then leaves null when the
    // official found is no CFbiHead, without making the load fail.
    COfficial* head = nullptr;
    ok &= lawio::GetRef(s, head);
    r.m_pHead = dynamic_cast<CFbiHead*>(head);
    return ok;
}

int AttitudeGoal(const CEntity& e, int g) {
    if (g < 0 || g > 3) return 0;
    return static_cast<uint8_t>(e.GetHostility(g) - e.GetFavour(g) + GameConstant(76));
}

/// The person-level copy and the agent's fields; the kind is the caller's.
void CopyAgent(CPoliceman& to, CFbiRecord& toRecord, const CPoliceman& from, const CFbiRecord& record) {
    to.CPerson::CopyFrom(from);
    to.m_Skill = from.m_Skill;
    to.m_WeaponKind = from.m_WeaponKind;
    to.m_SuspendedTasks = from.m_SuspendedTasks;
    to.m_pLeader = from.m_pLeader;
    toRecord.m_pHead = record.m_pHead;
    toRecord.m_Territory = record.m_Territory;
}

/// The agent's tick where it differs from the policeman's: the territory every 32 ticks and
/// the walk leg's own timings; the rest is the policeman's.
void StreetTick(CPoliceman& a, CFbiRecord& r) {
    if (a.GetStatus() != kDead && a.m_pTask) {
        if ((a.m_TickPhase & 31) == 0) r.NoteTerritory(a.m_Pos);
        CAction* front = a.FrontStep();
        if (front && front->m_Kind == GOAL_WALK) {
            if ((a.m_TickPhase & 31) == 16) {
                a.PruneTargets();
                a.ScanByStep();
            }
            // With a tick step of 3 this runs every 6 phases; a step above 20 divides to 0, and
            // the max keeps the modulo valid.
            if (a.m_TickPhase % std::max(1, 20 / TickStep()) == 0) a.KeepPace();
            if (a.m_TickPhase % 18 == 0) a.ProcessPendingEvent();
            if ((a.m_TickPhase & 63) == 0) {
                CGangMember* m = AsGangMember(a.FindNearestTarget(nullptr));
                if (m && m->m_Kind >= 26 && m->m_Kind <= 31 && m->m_Kind != 30 && m->m_dwMemberFlags.m_bFlaggedForArrest) {
                    a.StartPursuit(m);
                    return;
                }
            }
            // The calls above can change the task, so the saved step is only compared here, not
            // read. If it is no longer in front, this tick ends.
            if (!a.m_pTask || a.FrontStep() != front) return;
            const int16_t x = a.m_Pos.m_X, y = a.m_Pos.m_Y;
            // The person's tick is called directly, so the policeman's own tick does not run on a
            // walk leg; the area effect follows only when the tile has changed.
            a.CPerson::Tick();
            if (a.m_Pos.m_X != x || a.m_Pos.m_Y != y) a.ApplyToArea(1, 1, 9, 0);
            return;
        }
    }
    a.CPoliceman::Tick();
}

/// The agent's answer to an event; the investigator answers the codes above his own this way.
void AgentReact(CPoliceman& a, CEntity* source, uint8_t code) {
    if (!a.IsAlive() || source == &a || a.IsInInteraction()) return;
    CPerson* person = AsPerson(source);
    CAction* front = a.FrontStep();
    switch (code) {
        case 0:
        case 10:
            if (front && (front->m_Kind == GOAL_SHOOT || front->m_Kind == GOAL_DIE || front->m_Kind == GOAL_FLEE ||
                          front->m_Kind >= GOAL_THROW))
                return;
            // When the source's kind is 17 to 20, which takes in the FBI's own 19 and 20, the
            // agent goes after the nearest of his own targets and not after the source.
            if (person && person->m_Kind >= 17 && person->m_Kind <= 20) a.StartPursuit(a.FindNearestTarget(nullptr));
            else if (a.IsNear(person)) a.StartPursuit(person);
            return;
        case 1:
            if (front && front->m_Kind == GOAL_STOP) front->m_Data.m_Stop.m_nDuration = 1;
            else if (front && front->m_Kind == GOAL_WAIT_NEAR) front->m_Data.m_WaitNear.m_nDuration = 1;
            return;
        case 4:
            // In a team the leader answers the shots; the agent does not set off on its own.
            if (a.m_pLeader) a.m_pLeader->React(source, 3);
            return;
        default: return;
    }
}

}  // namespace fbi

// ---- the agent ----

void CFbiAgent::Initialise() { fbi::SetUpAgent(*this); }

// The object is passed twice, once as policeman and once as record, so that the helpers also fit
// the investigator, who joins the record to another police class.
int CFbiAgent::Save(CBuffer& s) { return fbi::SaveAgent(s, *this, *this); }
int CFbiAgent::Load(CBuffer& s) { return fbi::LoadAgent(s, *this, *this); }
int CFbiAgent::SaveRefs(CBuffer& s) { return fbi::SaveAgentRefs(s, *this, *this); }
int CFbiAgent::LoadRefs(CBuffer& s) { return fbi::LoadAgentRefs(s, *this, *this); }

int CFbiAgent::GetAttitudeGoal(int g) { return fbi::AttitudeGoal(*this, g); }

void CFbiAgent::StreetTick() { fbi::StreetTick(*this, *this); }

void CFbiAgent::AssignFrom(const CPoliceman& other, const CFbiRecord& record, bool reset) {
    fbi::CopyAgent(*this, *this, other, record);
    m_Kind = 19;
    if (reset) ResetAttitudes();
}

void CFbiAgent::ConsiderTarget(CPerson* person) {
    CGangMember* member = AsGangMember(person);
    if (!member || !member->IsAlive() || CEntity::IsTarget(member)) return;
    if (member->m_dwMemberFlags.m_bHeld) {
        // A held member is a target only while he fights.
        CAction* front = member->FrontStep();
        if (!front || front->m_Kind != GOAL_SHOOT) return;
    }
    if (!m_Pos.IsStreetLineClear(member->m_Pos, 0)) return;
    // The list closes at three, and IsTarget above has already turned away a member who is on it.
    const int n = GetTargetCount();
    if (n >= 3) return;
    m_Targets[n] = member;
    SetTargetCount(n + 1);
}

void CFbiAgent::React(CEntity* source, uint8_t code) { fbi::AgentReact(*this, source, code); }

int CFbiAgent::ReportSighting(CPerson* person) {
    // The agent takes nothing on himself: the sighting goes to the leader as event 7, and the
    // answer is 0 with or without a leader.
    if (m_pLeader && person) m_pLeader->PostEvent(person, 7);
    return 0;
}

void CFbiAgent::LeaveAgency() {
    if (m_pHead) m_pHead->m_Agents.Remove(this);
}
