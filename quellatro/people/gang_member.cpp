// The gang member base: set-up, wages and loyalty at the week's end, the tick's ride steps,
// custody and the walk behind a custodian, betrayal, copies and the saved form.
#include "people/gang_member.h"

#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/spiral_walk.h"
#include "gang/gangster.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "people/accountant.h"
#include "people/person_group.h"
#include "shell/game_constants.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

using namespace mapio;

namespace {

// Zero or negative n gives 0 instead of a division by zero, so a spread constant of 0 simply adds
// no random part.
int Mod(int r, int n) { return n > 0 ? r % n : 0; }
int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// Gangs run from 0 to 3. The value 15, used for a member of no gang, fails this test.
bool ValidGang(int g) { return g >= 0 && g <= 3; }

// Null stands for no city, a gang out of range or an empty slot, so callers need only one test.
CGangLeader* GangSlot(int g) { return g_pCity && ValidGang(g) ? g_pCity->m_Gangs[g] : nullptr; }

CEntity* FindEntity(int32_t id) { return g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(id)) : nullptr; }

}  // namespace

// Null is written as a single 0, anything else as 1 and then the id. ReadMemberRef depends on that
// order: it reads an id only after a non-zero presence.
int CGangMember::PutRef(CBuffer& s, const CEntity* o) {
    return o ? AllInOrder({PutI32(s, 1), PutI32(s, o->m_Id)}) : PutI32(s, 0);
}

namespace {

/// A reference: presence, then the id; the object found through the city, or self when the id
/// is self's.
int ReadMemberRef(CBuffer& s, CMapObject*& out, CEntity* self) {
    int32_t present = 0, id = 0;
    int ok = GetI32(s, present);
    out = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        // Self is compared first, so a reference to the member himself resolves even without a
        // city. For other ids a missing city gives null while ok stays set, and reading goes on.
        if (ok) out = self && id == self->m_Id ? self : (g_pCity ? g_pCity->FindObjectById(id) : nullptr);
    }
    return ok;
}

}  // namespace

int CGangMember::GetRefObject(CBuffer& s, CMapObject*& out) { return ReadMemberRef(s, out, nullptr); }

int CGangMember::GetRefOrSelf(CBuffer& s, CMapObject*& out) { return ReadMemberRef(s, out, this); }

// The fields fill 32 bits without overlap: gang in bits 0-4, known-to in 8-11, week order in
// 12-16, single flags between and above, the spare byte in 24-31. A newly constructed member has
// gang 15 and the new mark, so he packs to 15 + 131072 = 131087. Saved games hold this word, so a
// changed shift here needs the same change in Unpack.
uint32_t CMemberFlags::Pack() const {
    return (m_nMemberGang & 31u) | (m_bFlaggedForArrest << 5) | (m_bWanted << 6) | (m_bHeld << 7) |
           ((m_nKnownTo & 15u) << 8) | ((m_nInWeekOrder & 31u) << 12) | (m_bNew << 17) | (m_bAllocated << 18) |
           (m_bCaptive << 19) | (m_bForceLeave << 20) | (m_bEstablished << 21) | (m_bPresetCharacter << 22) |
           (m_bViewed << 23) | ((m_nUnused & 255u) << 24);
}

void CMemberFlags::Unpack(uint32_t w) {
    m_nMemberGang = w & 31u;
    m_bFlaggedForArrest = (w >> 5) & 1u;
    m_bWanted = (w >> 6) & 1u;
    m_bHeld = (w >> 7) & 1u;
    m_nKnownTo = (w >> 8) & 15u;
    m_nInWeekOrder = (w >> 12) & 31u;
    m_bNew = (w >> 17) & 1u;
    m_bAllocated = (w >> 18) & 1u;
    m_bCaptive = (w >> 19) & 1u;
    m_bForceLeave = (w >> 20) & 1u;
    m_bEstablished = (w >> 21) & 1u;
    m_bPresetCharacter = (w >> 22) & 1u;
    m_bViewed = (w >> 23) & 1u;
    m_nUnused = (w >> 24) & 255u;
}

CGangMember::CGangMember() {
    m_Kind = 0;
    m_dwMemberFlags.Unpack(0);
    m_dwMemberFlags.m_nMemberGang = 15;
    m_dwMemberFlags.m_bNew = 1;
}

CGangMember::~CGangMember() { m_Tasks.DeleteAll(); }

// ---- set-up, attitudes and wages ----

void CGangMember::Initialise() {
    CPerson::Initialise();
    m_FlagWord = (m_FlagWord & ~1u) | (GameRandom() % 10 == 0 ? 1u : 0u);
    if (g_pCity) g_pCity->PickPersonAppearance(this);
    // Hostility and favour are set before attitude because GetAttitudeGoal works from both.
    // Hostility falls between constant 42 and constant 42 plus constant 41 less 1.
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, GameConstant(42) + Mod(GameRandom(), GameConstant(41)));
        SetFavour(g, Mod(GameRandom(), GameConstant(15)) + GameConstant(16));
        SetAttitude(g, GetAttitudeGoal(g));
    }
    m_Anim = m_Anim2 = m_Frame = 0;
    if (g_pCity) {
        g_pCity->m_Names.PickName(m_FirstName, m_Surname, GetEthnicGroup(), GetSex());
        m_bNickname = g_pCity->m_Names.RandomNickname();
    }
    m_nSuspicion = 0;
    m_dwMemberFlags.m_bWanted = 0;
    m_dwMemberFlags.m_bHeld = 0;
    m_dwMemberFlags.m_nKnownTo = 0;
    m_nWageDemand = 0;
    m_bWeeksServed = 0;
    m_nWage = 0;
    // 90 and 89 are indices into the game constants, not loyalty values. The first gives the
    // lowest loyalty and the second the width of the random spread above it.
    m_bLoyalty = static_cast<uint8_t>(GameConstant(90) + Mod(GameRandom(), GameConstant(89)));
    m_bIntelligence = static_cast<uint8_t>(GameRandom() & 255);
}

// Hostility raises the goal, favour lowers it, and standing outside the gang's territory adds 20.
// With hostility 100, favour 40 and a constant of 30, the goal is 90 inside the territory and 110
// outside.
int CGangMember::GetAttitudeGoal(int g) {
    if (!ValidGang(g)) return 0;
    const int goal = GetHostility(g) - GetFavour(g) + GameConstant(68) + (m_Pos.IsInGangTerritory(g) ? 0 : 20);
    return static_cast<uint8_t>(goal);
}

void CGangMember::ResetAttitudes() {
    for (int g = 0; g < 4; ++g) SetAttitude(g, GetAttitudeGoal(g));
}

// A kind that draws no wage returns 0. For kind 28 with skill figures of 30 and 30, hostility 60,
// favour 40 and intelligence 120, the sum is 200, a quarter of it is 50, and with the base of 50
// the wage is 100 before the 10 for each good skill.
int32_t CGangMember::WageFor(int kind) {
    int base = 0;
    switch (kind) {
        case 26: case 27: case 31: base = 100; break;
        case 28: case 29: base = 50; break;
        default: return 0;
    }
    const int own = GetGang();
    const int sum = GetAverageSkill() + GetBestSkill() + GetHostility(own) - GetFavour(own) + m_bIntelligence;
    return base + sum / 4 + 10 * CountGoodSkills();
}

int32_t CGangMember::GetWageDemand(int kind) {
    if (kind != 26 && kind != 27 && kind != 28 && kind != 29 && kind != 31) return 0;
    const int32_t f = WageFor(kind);
    // The stored demand stands until the worked-out wage passes it by more than 20. With 100
    // stored, 120 still returns 100 but 121 returns 121. Nothing is stored here; NewWeek applies
    // the same margin and keeps the result.
    return f > m_nWageDemand + 20 ? f : m_nWageDemand;
}

// The sum is made as an int and then held to 0-255, so loyalty 10 with -64 becomes 0 and does not
// wrap to a high value.
void CGangMember::AddLoyalty(int delta) { m_bLoyalty = static_cast<uint8_t>(Clamp255(m_bLoyalty + delta)); }

void CGangMember::SetKnownToGang(int g) {
    if (ValidGang(g)) m_dwMemberFlags.m_nKnownTo |= 1u << g;
}

int CGangMember::IsKnownToGang(int g) const { return ValidGang(g) ? (m_dwMemberFlags.m_nKnownTo >> g) & 1 : 0; }

int CGangMember::GetContactLevel(int g) const { return ValidGang(g) ? (m_bContactLevels >> (2 * g)) & 3 : 0; }

// Each gang has two bits in the byte. The first raise gives level 1 and any later one level 3, so
// level 2 is never set here. For gang 1, starting from an empty byte, the byte becomes 4 and then
// 12.
void CGangMember::RaiseContactLevel(int g) {
    if (!ValidGang(g)) return;
    const int level = GetContactLevel(g) == 0 ? 1 : 3;
    m_bContactLevels = static_cast<uint8_t>((m_bContactLevels & ~(3u << (2 * g))) | (unsigned(level) << (2 * g)));
}

// Both skill figures are a quarter of intelligence, 0 to 63, and no skill counts as good. With
// these values WageFor adds no skill bonus, and intelligence weighs about one and a half times in
// its sum.
int32_t CGangMember::GetAverageSkill() { return m_bIntelligence / 4; }
int32_t CGangMember::GetBestSkill() { return m_bIntelligence / 4; }
int32_t CGangMember::CountGoodSkills() { return 0; }

void CGangMember::Relay(int32_t, int32_t) {}

const char* CGangMember::GetNickname() {
    return g_pCity ? g_pCity->m_Names.GetName(m_bNickname, GetEthnicGroup(), 3, GetSex()) : "";
}

// The floor of 106 holds whatever the delta: hostility 100 with +3 ends at 106, while 120 with -5
// ends at 115.
void CPerson::AdjustGangByteMin106(int g, int delta) {
    AddHostility(g, static_cast<int16_t>(delta));
    if (GetHostility(g) < 106) SetHostility(g, 106);
}

// ---- watching ----

int CGangMember::SetSeenByGang(int g) {
    // The leader's two counts go up here and come down again in OnSpottedByGang, so the calls must
    // pair up. UpdateTerritoryGang corrects the territory count when a seen member crosses a
    // border.
    const int result = CPerson::SetSeenByGang(g);
    if (CGangLeader* l = GangSlot(g)) {
        ++l->m_nSeenMembers;
        if (m_bTerritoryGang == g) ++l->m_nSeenInTerritory;
    }
    return result;
}

// This takes back what SetSeenByGang added, using the territory gang as it stands now.
void CGangMember::OnSpottedByGang(int g) {
    CPerson::OnSpottedByGang(g);
    if (CGangLeader* l = GangSlot(g)) {
        --l->m_nSeenMembers;
        if (m_bTerritoryGang == g) --l->m_nSeenInTerritory;
    }
}

void CGangMember::UpdateTerritoryGang() {
    const uint8_t old = m_bTerritoryGang;
    // Territory is kept in blocks of 5 by 5 tiles, so position 12,7 tests block 2,1. Negative
    // positions are refused first because -3 / 5 is 0 and would test a real block. If several
    // gangs hold the block the highest number wins; if none does, the previous gang stays.
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* l = GangSlot(g); l && m_Pos.m_X >= 0 && m_Pos.m_Y >= 0 &&
                                          l->m_Territory.TestBit(m_Pos.m_X / 5, m_Pos.m_Y / 5))
            m_bTerritoryGang = static_cast<uint8_t>(g);
    if (m_bTerritoryGang == old) return;
    // Only a gang that currently sees the member has counted him, so only then is he taken from
    // the old gang's count or added to the new one's.
    if (ValidGang(old) && m_abSeenBy[old])
        if (CGangLeader* l = GangSlot(old)) --l->m_nSeenInTerritory;
    if (m_abSeenBy[m_bTerritoryGang & 3])
        if (CGangLeader* l = GangSlot(m_bTerritoryGang)) ++l->m_nSeenInTerritory;
}

// ---- the week ----

void CGangMember::NewWeek() {
    for (int i = 0; i < 4; ++i) m_Targets[i] = nullptr;
    SetTargetCount(0);
    for (uint8_t& s : m_abSeenBy) s = 0;
    m_pCustodian = nullptr;
    m_dwMemberFlags.m_bFlaggedForArrest = 0;
    m_dwMemberFlags.m_bAllocated = 0;
    m_dwMemberFlags.m_bViewed = 0;

    // The counter runs from 0 to 7 and then starts again, so every eighth week takes one offence
    // off the member's record.
    if (GetOffenceWeeks() == 7) {
        SetOffenceWeeks(0);
        if (GetOffences() > 0) SetOffences(GetOffences() - 1);
    } else {
        SetOffenceWeeks(GetOffenceWeeks() + 1);
    }

    // The pointer is cleared before DeleteTasks, so no later step can follow it to the freed task.
    delete m_pTask;
    m_pTask = nullptr;
    DeleteTasks();

    // A member with a boss starts the week standing at the base and skips CPerson::NewWeek. A held
    // member keeps his position.
    if (m_pBoss) {
        SetStatus(kAlive);
        SetAction(ACTION_STAND);
        m_Anim = m_Frame = 0;
        if (!m_dwMemberFlags.m_bHeld) SetPosition(m_pBoss->m_BasePos);
    } else {
        CPerson::NewWeek();
    }
    if (m_bWeeksServed != 255) ++m_bWeeksServed;
    // Suspicion fades by a tenth, rounded down: 95 becomes 86. Below 10 the tenth is 0 and it
    // stops falling.
    m_nSuspicion = static_cast<int16_t>(m_nSuspicion - m_nSuspicion / 10);
    if (m_nSuspicion < 0) m_nSuspicion = 0;

    if (m_pBoss) {
        m_dwMemberFlags.m_bEstablished = 1;
        const int32_t f = WageFor(m_Kind);
        // Demand is lifted to at least the wage paid, so the gap below cannot be negative. It then
        // rises to the worked-out wage only when that is more than 20 higher.
        if (m_nWageDemand < m_nWage) m_nWageDemand = m_nWage;
        if (m_nWageDemand + 20 < f) m_nWageDemand = static_cast<int16_t>(f);
        const int gap = m_nWageDemand - m_nWage;
        if (gap > 20) {
            // The percentage of the demand that is paid picks the loss of loyalty. A wage of 50
            // against a demand of 100 gives 50, which costs 16. A gap of 1 to 20 changes nothing,
            // and only a fully met demand earns the 4 points.
            const int p = m_nWage * 100 / m_nWageDemand;
            const int delta = p > 76 ? -4 : p >= 52 ? -8 : p >= 27 ? -16 : p >= 2 ? -32 : -64;
            AddLoyalty(delta);
            // WageFor counts hostility to the member's own gang, so each underpaid week also
            // pushes his worked-out wage up by about 1.
            AddHostility(GetGang(), 4);
        } else if (gap == 0) {
            AddLoyalty(4);
        }
        if (!m_dwMemberFlags.m_bHeld && (m_bLoyalty < 16 || m_dwMemberFlags.m_bForceLeave)) {
            // The id is taken before RemoveMember, and the member is then looked up again through
            // the city, so he is reported as a leaver only if he can still be found alive.
            const int32_t id = m_Id;
            m_pBoss->RemoveMember(this);
            if (CEntity* left = FindEntity(id); left && left->IsAlive() && g_pLastWeekReport)
                g_pLastWeekReport->AddLeaver(left);
        }
    }
    // The mark is cleared for held members too, so a forced departure that falls due in custody
    // lapses. This write comes after RemoveMember, which must therefore leave the object
    // allocated.
    m_dwMemberFlags.m_bForceLeave = 0;
}

// ---- the tick ----

void CGangMember::Tick() {
    if (GetStatus() == kDead) return;
    // The territory check runs on one tick phase in 64, so the territory gang and its counts can
    // lag behind the member's position.
    if ((m_TickPhase & 63) == 0) UpdateTerritoryGang();
    CAction* front = FrontStep();
    if (!m_pTask) return;
    if (!front || front->m_Kind != GOAL_VEHICLE) {
        CPerson::Tick();
        return;
    }
    // This refers into the front step, which is destroyed when the step is popped and deleted.
    // Phase 3 therefore reads the vehicle's position before dropping the step.
    CVehicleGoal& ride = front->m_Data.m_Vehicle;
    switch (ride.m_Phase) {
        case 1:
            ride.m_Phase = 2;
            RemoveFromTile();
            break;
        case 2:
            // CPerson::Tick does not run during a ride, so the phase is advanced here. Pending
            // events are handled every 16 ticks, at phases 8, 24, 40 and so on. Nothing in this
            // switch ends phase 2; the change to phase 3 must come from outside it.
            ++m_TickPhase;
            if (((m_TickPhase + 8) & 15) == 0) ProcessPendingEvent();
            break;
        case 3:
            if (ride.m_pVehicle) SetPosition(ride.m_pVehicle->m_Pos);
            delete m_pTask->m_Steps.PopFront();
            break;
        default:
            delete m_pTask->m_Steps.PopFront();
            UpdateAnimation();
            break;
    }
}

// ---- custody ----

void CGangMember::FollowCustodian(CPerson* custodian) {
    DeleteTasks();
    EnsureTask();
    m_pTask->m_Order.m_Type = 0;
    m_pTask->m_Steps.Clear();
    // A custodian who stands in no group leads the member without one.
    if (custodian && custodian->m_pGroup) {
        // He leaves his old group before the pointer is overwritten, otherwise that group would go
        // on listing him.
        if (m_pGroup) m_pGroup->RemoveMember(this);
        m_pGroup = custodian->m_pGroup;
        m_pGroup->AddMember(this);
        CMapPos p;
        m_pGroup->m_Spiral.Next(p);
        // Steps are stacked at the front, so the wait is pushed first and the walk to the group's
        // spot, planned after it, is carried out before it.
        m_pTask->m_Steps.PushFrontWaitFor(0, 12000, custodian);
        m_pTask->m_Steps.PlanWalk(m_Pos, p, 0, 0);
    } else if (custodian) {
        m_pTask->m_Steps.PushFrontWaitFor(0, 12000, custodian);
    }
    UpdateAnimation();
}

int CGangMember::BeArrested(CPerson* custodian) {
    // A member already held keeps his custodian, and no second message is logged.
    if (m_dwMemberFlags.m_bHeld) return 0;
    m_pCustodian = custodian;
    m_dwMemberFlags.m_bHeld = 1;
    const int gang = GetGang();
    if (gang != 15 && g_pCity && ValidGang(gang) && g_pCity->m_MessageLogs[gang])
        g_pCity->m_MessageLogs[gang]->AddArrestedMessage(this);
    // A member of kind 30 is marked held and reported, but his tasks and group are left as they
    // were.
    if (m_Kind == 30) return 1;
    FollowCustodian(custodian);
    return 1;
}

// Unlike BeArrested, this takes over a member who is already held, marks him captive as well and
// logs no message.
int CGangMember::JoinPerson(CPerson* person) {
    m_pCustodian = person;
    m_dwMemberFlags.m_bHeld = 1;
    m_dwMemberFlags.m_bCaptive = 1;
    FollowCustodian(person);
    return 1;
}

// The person passed in is not used: m_pCustodian keeps its earlier value, and only the steps are
// cleared, not the task.
int CGangMember::BeTakenAway(CPerson*) {
    m_dwMemberFlags.m_bHeld = 1;
    m_dwMemberFlags.m_bCaptive = 1;
    if (m_pTask) m_pTask->m_Steps.Clear();
    UpdateAnimation();
    return 1;
}

bool CGangMember::IsPrisoner() const {
    if (!g_pCity) return false;
    const auto holds = [this](const CList<CPerson>& prisoners) {
        for (CPerson* q : prisoners)
            if (q == this) return true;
        return false;
    };
    return (g_pCity->m_pPoliceChief && holds(g_pCity->m_pPoliceChief->m_Prisoners)) ||
           (g_pCity->m_pFbiHead && holds(g_pCity->m_pFbiHead->m_Prisoners));
}

void CGangMember::ChooseGait() {
    KeepPace();
}

void CGangMember::KeepPace() {
    if (!m_dwMemberFlags.m_bHeld || !IsAlive()) return;
    CPerson* c = m_pCustodian;
    // A prisoner delivered to the station or the headquarters has no custodian and stays.
    if (!c && IsPrisoner()) return;
    // This covers both a missing and a dead custodian. The prisoner test above must come first, or
    // a delivered prisoner would be released here.
    if (!c || !c->IsAlive()) {
        // The custodian is gone: the member goes back to his gang's base.
        m_dwMemberFlags.m_bHeld = 0;
        m_pCustodian = nullptr;
        DeleteTasks();
        EnsureTask();
        m_pTask->m_Order.m_Type = 16;
        if (m_pBoss) m_pTask->m_Order.m_TargetPos = m_pBoss->m_BasePos;
        m_pTask->m_Steps.Clear();
        UpdateAnimation();
        return;
    }
    CAction* mine = FrontStep();
    if (!mine || mine->m_Kind != GOAL_WALK) return;
    PaceWith(c, mine, c->FrontStep());
}

void CGangMember::PaceWith(CPerson* c, CAction* mine, CAction* theirs) {
    const CWalkGoal& leg = mine->m_Data.m_Walk;
    const bool theyWalk = theirs && theirs->m_Kind == GOAL_WALK;
    // The distance below is measured along one axis only, so a diagonal leg on either side rules
    // out fine pacing.
    const bool diagonal = (leg.m_dx && leg.m_dy) || (theyWalk && theirs->m_Data.m_Walk.m_dx && theirs->m_Data.m_Walk.m_dy);
    // d is the custodian's lead along his own direction of travel, at 96 units to a tile. Positive
    // means he is ahead: one tile east of the member and heading east gives 96, and the same spot
    // while heading west gives -96.
    int d = 0;
    if (theyWalk) {
        const CWalkGoal& t = theirs->m_Data.m_Walk;
        if (t.m_dx) d = ((c->m_Pos.m_X - m_Pos.m_X) * 96 + c->m_Pos.m_SubX - m_Pos.m_SubX) * t.m_dx;
        else d = ((c->m_Pos.m_Y - m_Pos.m_Y) * 96 + c->m_Pos.m_SubY - m_Pos.m_SubY) * t.m_dy;
    }
    // The wait goes in front of the current walk step, which stays queued and resumes afterwards.
    auto waitHere = [this] {
        m_pTask->m_Steps.PushFrontWait(0, 20);
        UpdateAnimation();
    };
    // Only a leg of speed 0 is matched closely, with waits allowed. Any other speed uses the
    // simpler rule at the end, which never stops the member.
    if (leg.m_Speed == 0) {
        if (!theyWalk || theirs->m_Data.m_Walk.m_Speed != 0 || diagonal) {
            SetAction(ACTION_WALK);
            return;
        }
        // Starting to run needs a larger lead than keeping on running, so the gait does not flip
        // back and forth. At d = 50 a walker goes on walking and a runner goes on running. Waiting
        // also needs a walkable tile, so he does not stop on one that is not.
        switch (m_Variant) {
            case ACTION_WALK:
                if (d > 64) SetAction(ACTION_RUN);
                else if (d < -64 && m_Pos.IsWalkable()) waitHere();
                break;
            case ACTION_RUN:
                if (d < -32 && m_Pos.IsWalkable()) waitHere();
                if (std::abs(d) < 32) SetAction(ACTION_WALK);
                break;
            case ACTION_STAND:
                if (d > 42) SetAction(ACTION_RUN);
                if (std::abs(d) < 32) SetAction(ACTION_WALK);
                break;
            default:
                break;
        }
        return;
    }
    if (!theyWalk || diagonal) {
        SetAction(ACTION_RUN);
        return;
    }
    // At these speeds a runner slows only once he is more than 32 units ahead; level with the
    // custodian he keeps running.
    if (m_Variant == ACTION_WALK && d > 64) SetAction(ACTION_RUN);
    else if (m_Variant == ACTION_RUN && d < -32) SetAction(ACTION_WALK);
}

// The steps are stacked in reverse: the walk back is planned first, then the wait, then the walk
// out, which is done first. The return leg aims at the current position, so he ends where he
// started. Without a spiral both ends are that same position.
void CGangMember::VisitAndReturn(CSpiralWalk* spiral, uint8_t speed, CPerson* person, uint8_t mode) {
    EnsureTask();
    CMapPos p = m_Pos;
    if (spiral) spiral->Next(p);
    CActionQueue& q = m_pTask->m_Steps;
    q.PlanWalk(p, m_Pos, speed, 0);
    if (person) q.PushFrontWaitFor(mode, 300, person);
    q.PlanWalk(m_Pos, p, speed, 0);
    UpdateAnimation();
}

// ---- leaving and removal ----

void CGangMember::LeaveGang() {
    // Nothing here takes him off the boss's own lists; only his side of the link is cut.
    m_pBoss = nullptr;
    m_dwMemberFlags.m_nMemberGang = 15;
    if (g_pCity) g_pCity->m_HirePool.AddUnique(this);
    // The hire pool owns the member now: he only leaves the map (removing him from the world
    // would also queue him for deletion, and two owners would free him twice).
    RemoveFromTile();
}

void CGangMember::RemoveFromWorld() {
    CPerson::RemoveFromWorld();
    DeleteTasks();
    m_pBoss = nullptr;
    m_pFormerBoss = nullptr;
    m_pCustodian = nullptr;
}

void CGangMember::Die() {
    m_pCustodian = nullptr;
    CPerson::Die();
}

// Stale pointers are exchanged for live objects by id. The id is read through the old pointer, so
// this must run while the old object is still allocated.
void CGangMember::ResolveReferences() {
    CPerson::ResolveReferences();
    m_Tasks.CheckTargets();
    if (m_pFormerBoss) {
        auto* found = dynamic_cast<CGangLeader*>(g_pCity ? g_pCity->FindObjectById(m_pFormerBoss->m_Id) : nullptr);
        m_pFormerBoss = (found && found->IsAlive()) ? found : nullptr;
    }
    // A custodian marked deleted is looked up again by id, while one in any other state but alive
    // is dropped. Kind 28 keeps its pointer untouched.
    if (m_Kind != 28 && m_pCustodian) {
        const uint32_t st = m_pCustodian->GetStatus();
        if (st == kDeleted) m_pCustodian = AsPerson(g_pCity ? g_pCity->FindObjectById(m_pCustodian->m_Id) : nullptr);
        else if (st != kAlive) m_pCustodian = nullptr;
    }
}

// ---- betrayal ----

int CGangMember::WouldBetray(uint8_t pressure, int32_t* members, int32_t* sites) {
    // Loyalty counts at a quarter of its value: 100 holds against pressure 25 and gives way at 26.
    // The outputs are written only on betrayal, so callers must set them beforehand. After 40
    // weeks served he gives up 5 members and 2 sites.
    if (m_bLoyalty / 4 >= pressure) return 0;
    if (members) *members = m_bWeeksServed / 8;
    if (sites) *sites = m_bWeeksServed / 16;
    return 1;
}

// Only members the gang does not yet know are offered, and the chosen one is marked known at once.
// Repeated calls therefore name someone new each time and return null when nobody is left. The
// boss himself is not offered.
CGangMember* CGangMember::BetrayMember(int g) {
    CGangLeader* boss = m_pBoss;
    if (!boss) return nullptr;
    std::vector<CGangMember*> candidates;
    auto offer = [&](auto* m) {
        if (m && !m->IsKnownToGang(g)) candidates.push_back(m);
    };
    offer(boss->m_pAccountant);
    offer(boss->m_pLawyer);
    for (CLieutenant* l : boss->m_Lieutenants) {
        offer(l);
        for (CGangMember* m : l->m_Hoods) offer(m);
        for (CGangster* gangster : l->m_SubLeaders) {
            offer(gangster);
            for (CGangMember* f : gangster->m_Followers) offer(f);
        }
    }
    if (candidates.empty()) return nullptr;
    CGangMember* chosen = candidates[static_cast<size_t>(SystemRandom()) % candidates.size()];
    chosen->SetKnownToGang(g);
    return chosen;
}

CMapTile* CGangMember::BetraySite(int g) {
    CGangLeader* boss = m_pBoss;
    if (!boss) return nullptr;
    std::vector<CPlot*> candidates;
    for (CList<CPlot>* list : {&boss->m_Sites, &boss->m_Sites2})
        for (CPlot* site : *list)
            if (site && !site->HasGangFlag(g)) candidates.push_back(site);
    if (candidates.empty()) return nullptr;
    // The empty test above keeps this remainder from dividing by zero. Flagging the chosen site
    // keeps it out of the next draw.
    CPlot* chosen = candidates[static_cast<size_t>(SystemRandom()) % candidates.size()];
    chosen->SetGangFlag(g);
    return chosen;
}

// A dead member changes nothing and returns 15; otherwise 16 points of hostility move from his own
// gang to g.
int CGangMember::SideAgainst(int g) {
    if (!IsAlive()) return 15;
    AddHostility(GetGang(), -16);
    AddHostility(g, 16);
    return 1;
}

void CGangMember::KilledByGang(int g) {
    if (!IsAlive()) return;
    if (m_pBoss && ValidGang(g)) {
        // The grudge stops at 255: 239 goes to 255 by the sum, and 240 or more is set there
        // directly. The alive test above keeps one death from being counted twice.
        uint8_t& grudge = m_pBoss->m_abGrudge[g];
        grudge = grudge >= 240 ? 255 : static_cast<uint8_t>(grudge + 16);
    }
    Die();
}

int CGangMember::CloseTargetRecord() { return m_pBoss ? m_pBoss->CloseTargetTracker(this) : 0; }

// ---- copies ----

void CGangMember::CopyFrom(const CGangMember& o) {
    CPerson::CopyFrom(o);
    m_bNickname = o.m_bNickname;
    m_pBoss = o.m_pBoss;
    m_pFormerBoss = o.m_pFormerBoss;
    m_nSuspicion = o.m_nSuspicion;
    m_nWage = o.m_nWage;
    m_bIntelligence = o.m_bIntelligence;
    m_dwMemberFlags = o.m_dwMemberFlags;
    m_Tasks = o.m_Tasks;
    m_bTerritoryGang = o.m_bTerritoryGang;
    m_nWageDemand = o.m_nWageDemand;
    m_bLoyalty = o.m_bLoyalty;
    m_bWeeksServed = o.m_bWeeksServed;
    m_Record = o.m_Record;
    m_pCustodian = o.m_pCustodian;
    m_bContactLevels = o.m_bContactLevels;
    // The copy becomes kind 29 whatever the source was, so this must stay after the base copy.
    m_Kind = 29;
}

// The member's own custodian survives the update. Attitudes are then worked out afresh from the
// hostility, favour and position he now has.
void CGangMember::CopyFromAndUpdate(const CGangMember& o) {
    CPerson* custodian = m_pCustodian;
    CopyFrom(o);
    m_pCustodian = custodian;
    ResetAttitudes();
}

// ---- saved form ----

int CGangMember::Save(CBuffer& s) {
    int ok = CPerson::Save(s);
    // The order screens' week selection and the new-member mark are not part of a saved game;
    // the running game keeps them (a save during planning must not drop the selection).
    CMemberFlags written = m_dwMemberFlags;
    written.m_nInWeekOrder = 0;
    written.m_bNew = 0;
    // The braced list is evaluated from left to right, which fixes the order of the fields. Load
    // reads the same sequence, so a field added or moved here must be matched there.
    ok &= AllInOrder({PutU8(s, static_cast<uint8_t>(m_Record)), PutU8(s, m_bNickname), PutI16(s, m_nSuspicion),
                      PutI16(s, m_nWage), PutU32(s, written.Pack()), PutU8(s, m_bIntelligence),
                      PutU8(s, m_bTerritoryGang), PutI16(s, m_nWageDemand), PutU8(s, m_bLoyalty),
                      PutU8(s, m_bWeeksServed), PutU8(s, m_bContactLevels), m_Tasks.Save(s)});
    return ok;
}

int CGangMember::Load(CBuffer& s) {
    int ok = CPerson::Load(s);
    uint8_t record = 0;
    uint32_t flags = 0;
    ok &= GetU8(s, record);
    m_Record = record;
    ok &= GetU8(s, m_bNickname);
    ok &= GetI16(s, m_nSuspicion);
    ok &= GetI16(s, m_nWage);
    // The flags are unpacked only after a good read, so a failed one leaves the earlier flags in
    // place. Later reads are still tried, and ok remembers the failure.
    if (GetU32(s, flags)) m_dwMemberFlags.Unpack(flags);
    else ok = 0;
    ok &= GetU8(s, m_bIntelligence);
    ok &= GetU8(s, m_bTerritoryGang);
    ok &= GetI16(s, m_nWageDemand);
    ok &= GetU8(s, m_bLoyalty);
    ok &= GetU8(s, m_bWeeksServed);
    ok &= GetU8(s, m_bContactLevels);
    ok &= m_Tasks.Load(s);
    return ok;
}

// References are written as ids, apart from the plain fields. LoadRefs must read them in this same
// order, once the objects they name can be found.
int CGangMember::SaveRefs(CBuffer& s) {
    return AllInOrder({CPerson::SaveRefs(s), m_Tasks.SaveRefs(s), PutRef(s, m_pBoss), PutRef(s, m_pFormerBoss),
                       PutRef(s, m_pCustodian)});
}

int CGangMember::LoadRefs(CBuffer& s) {
    int ok = CPerson::LoadRefs(s);
    ok &= m_Tasks.LoadRefs(s);
    ok &= GetRef(s, m_pBoss);
    ok &= GetRef(s, m_pFormerBoss);
    ok &= GetRef(s, m_pCustodian);
    return ok;
}
