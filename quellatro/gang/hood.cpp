// The hood: set-up, weapons, skills, copies, the saved form, death, arrest, being taken away
// and leaving the gang.
#include "gang/hood.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "map/stream_io.h"
#include "people/action.h"
#include "people/person_group.h"
#include "shell/game_constants.h"

using namespace mapio;

namespace {

/// A draw below n; a range of 0 (or less) draws nothing and gives 0.
int Below(int n) { return n > 0 ? GameRandom() % n : 0; }

// Gangs are numbered 0 to 3. Anything else, such as the 15 that LeaveGang sets, must be stopped
// here before it indexes a per-gang array.
bool ValidGang(int g) { return g >= 0 && g <= 3; }

/// A replaced object found again by its id, as the class it must be; null otherwise. A dead
/// leader leads nobody: the dead are deleted with the week's clearing.
template <class T>
T* FindAgain(T* old) {
    if (old && old->GetStatus() == kDead) return nullptr;
    // Only a pointer whose object is marked kDeleted is looked up again. The old object's status
    // and id are read through that pointer, so it must still be in memory when references are
    // resolved. A found object of the wrong class gives null through the cast.
    if (!old || old->GetStatus() != kDeleted) return old;
    return g_pCity ? dynamic_cast<T*>(g_pCity->FindObjectById(old->m_Id)) : nullptr;
}

bool OnMap(const CMapPos& p) {
    // The pair (-1, -1) is accepted as being nowhere on the map, whatever the sub-tile values are.
    if (p.m_X == -1 && p.m_Y == -1) return true;
    return p.m_X >= 0 && p.m_X < 200 && p.m_Y >= 0 && p.m_Y < 160 && p.m_SubX >= 0 && p.m_SubX < MAP_SUB_UNITS &&
           p.m_SubY >= 0 && p.m_SubY < MAP_SUB_UNITS;
}

}  // namespace

CHood::CHood() {
    SetTargetCount(0);
    m_Kind = 29;
}

// ---- set-up ----

void CHood::Initialise() { InitialiseFromRow(-1); }

void CHood::InitialiseFromRow(int row) {
    CGangMember::Initialise();
    m_Anim = m_Frame = m_Anim2 = 0;
    if (g_pCity) {
        g_pCity->PickPersonAppearance(this);
        g_pCity->m_CharGen.Apply(this, row);
    }
    // Weapon kinds 9 and 10 use variant 0; the others draw 1, 2 or 3. This reads m_WeaponKind, so
    // it has to come after the character generator has run.
    const int variant = (m_WeaponKind == 9 || m_WeaponKind == 10) ? 0 : 1 + GameRandom() % 3;
    m_bSpriteVariant = static_cast<uint8_t>(variant);
    // Animation sets come in blocks of four. The division drops the old variant and the new one is
    // added: set 14 with variant 1 becomes 14 / 4 * 4 + 1 = 13.
    m_AnimSet = static_cast<int16_t>(m_AnimSet / 4 * 4 + variant);
    for (int g = 0; g < 4; ++g) {
        const int hostility = GameConstant(44) + Below(GameConstant(43));
        SetHostility(g, hostility);
        SetFavour(g, GameConstant(18) + Below(GameConstant(17)));
    }
    // The attitude goals are worked out from hostility and favour, so both must be set for all
    // four gangs first.
    ResetAttitudes();
}

int CHood::GetAttitudeGoal(int g) {
    if (!ValidGang(g)) return 0;
    // Standing outside gang g's territory adds 20 to the goal, so the result depends on where the
    // hood is at the moment of the call.
    const int outside = m_Pos.IsInGangTerritory(g) ? 0 : 20;
    return static_cast<uint8_t>(outside + GetHostility(g) - GetFavour(g) + GameConstant(70));
}

void CHood::ResetAttitudes() {
    for (int g = 0; g < 4; ++g) SetAttitude(g, GetAttitudeGoal(g));
}

// ---- weapons and skills ----

void CHood::SetWeapon(int kind) {
    int variant = 0;
    if (kind >= 1 && kind <= 3) {
        m_WeaponKind = static_cast<uint8_t>(kind);
        variant = 1 + GameRandom() % 3;
    } else if (kind == 0 || kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11) {
        m_WeaponKind = static_cast<uint8_t>(kind);
    } else {
        // An unknown kind leaves the hood unarmed instead of storing a number the other weapon
        // code has no case for.
        m_WeaponKind = 0;
    }
    m_bSpriteVariant = static_cast<uint8_t>(variant);
    m_AnimSet = static_cast<int16_t>(m_AnimSet / 4 * 4 + variant);
}

// Takes the weapon out of the gang's stock as well as out of his hands. The team leader's stock
// pays first, and the boss's only when the team has no leader or none of that kind left. With
// neither, the hood is still disarmed.
void CHood::DropWeapon() {
    const int slot = StockSlot(m_WeaponKind);
    if (slot >= 0) {
        if (m_pTeamLeader && m_pTeamLeader->m_Stock[slot] > 0) --m_pTeamLeader->m_Stock[slot];
        else if (m_pBoss && m_pBoss->m_Stock[slot] > 0) --m_pBoss->m_Stock[slot];
    }
    m_WeaponKind = 0;
    m_bSpriteVariant = 0;
    m_AnimSet = static_cast<int16_t>(m_AnimSet / 4 * 4);
}

int CHood::IsInWeaponRange(const CMapPos& pos) const {
    int range = 0;
    switch (m_WeaponKind) {
        case 1: case 3: range = 5; break;
        case 2: range = 3; break;
        case 9: range = 2; break;
        case 10: range = 4; break;
        default: return 0;
    }
    // The division drops the fraction and the comparison is strict: for range 5 a quotient of 4 is
    // in range and 5 is not.
    return static_cast<int>(m_Pos.Distance(pos)) / MAP_SUB_UNITS < range;
}

int CHood::IsArmed() {
    const int k = m_WeaponKind;
    return k == 1 || k == 2 || k == 3 || k == 9 || k == 10;
}

// Answers whether the hood can do at least one of the task types whose bits are set in the mask,
// not all of them. An empty mask gives 0.
int CHood::CanDoTaskTypes(uint32_t mask) const {
    if (m_bIntelligence < 32) return 0;
    auto needs = [](int type) -> uint16_t {
        auto bits = [](std::initializer_list<int> skills) {
            uint16_t b = 0;
            for (int s : skills) b = static_cast<uint16_t>(b | (1u << s));
            return b;
        };
        switch (type) {
            case 1: return bits({kKnives});
            case 2: case 6: case 9: return bits({kBusiness, kOrganization});
            case 14: case 23: return bits({kArson, kStealth, kFirearms});
            case 18: case 19: return bits({kIntimidation});
            case 20: case 26: return bits({kStealth, kIntimidation, kFirearms});
            case 24: return bits({kFists, kStealth, kIntimidation, kKnives});
            case 25: return bits({kExplosives});
            case 28: return bits({kArson});
            default: return 0;
        }
    };
    // Remembers that the mask held a type needing no skill. The loop goes on, but the answer is
    // already certain to be 1.
    int free = 0;
    for (int t = 0; t < 32; ++t) {
        if (!(mask & (1u << t))) continue;
        const uint16_t need = needs(t);
        if (!need) {
            free = 1;
            continue;
        }
        // Every skill the type needs must be at least 20. For type 2, business 40 with
        // organization 19 fails, and the loop tries the next type in the mask.
        bool able = true;
        for (int s = 0; s < 10; ++s)
            if ((need & (1u << s)) && m_Skills[s] < 20) able = false;
        if (able) return 1;
    }
    return free;
}

// Intelligence counts as an eleventh skill at a quarter of its value. Intelligence 200 and ten
// skills of 30 give (50 + 300) / 11 = 31.
int32_t CHood::GetAverageSkill() {
    int32_t sum = m_bIntelligence / 4;
    for (uint8_t s : m_Skills) sum += s;
    return sum / 11;
}

int32_t CHood::GetBestSkill() {
    int32_t best = m_bIntelligence / 4;
    for (uint8_t s : m_Skills)
        if (s > best) best = s;
    return best;
}

// A skill of 53 counts and one of 52 does not. Intelligence is left out here, unlike in the
// average and the best.
int32_t CHood::CountGoodSkills() {
    int32_t n = 0;
    for (uint8_t s : m_Skills)
        if (s > 52) ++n;
    return n;
}

int CHood::RecordOutcome(int status) {
    if (status) ++m_Successes;
    else ++m_Failures;
    // The status goes back unchanged, so a caller can record an outcome and return it in one step.
    return status;
}

CCrimeEvent* CHood::ReportCrime(COrder* order, CEntity* victim) {
    return m_pCrewLeader ? m_pCrewLeader->ReportCrime(order, victim) : nullptr;
}

// ---- copies ----

namespace {

// A source that is not a hood has none of these fields, so the target keeps its own values.
void CopyOwnFields(CHood& to, const CGangMember& from) {
    const auto* h = dynamic_cast<const CHood*>(&from);
    if (!h) return;
    for (int i = 0; i < 10; ++i) to.m_Skills[i] = h->m_Skills[i];
    // Only the team duty bit is taken from the source; HOOD_CLOSED and any other flag stay as the
    // target had them.
    to.m_HoodFlags = (to.m_HoodFlags & ~HOOD_TEAM_DUTY) | (h->m_HoodFlags & HOOD_TEAM_DUTY);
    to.m_pTeamLeader = h->m_pTeamLeader;
    to.m_pCrewLeader = h->m_pCrewLeader;
    to.m_WeaponKind = h->m_WeaponKind;
    to.m_Failures = h->m_Failures;
    to.m_Successes = h->m_Successes;
}

/// The copy watches nobody the original watched: the original tells its targets to forget it.
void DropCopiedTargets(CEntity& e) {
    for (CEntity*& t : e.m_Targets) t = nullptr;
    e.SetTargetCount(0);
    e.m_TargetGangs = 0;
}

}  // namespace

CHood& CHood::CopyHoodFields(const CGangMember& m) {
    CopyFromAndUpdate(m);
    DropCopiedTargets(*this);
    CopyOwnFields(*this, m);
    m_Kind = 29;
    return *this;
}

CHood& CHood::AssignFrom(const CGangMember& m) {
    CopyFrom(m);
    DropCopiedTargets(*this);
    CopyOwnFields(*this, m);
    // Set after the copying, so the object is a plain hood whatever kind the source was.
    m_Kind = 29;
    ResetAttitudes();
    return *this;
}

// Unlike AssignFrom, this carries the watched targets over, with their count and packed gang bits.
// Slots beyond the source's count are set to null.
CHood& CHood::AssignFromKeepState(const CGangMember& m) {
    CopyFrom(m);
    CopyOwnFields(*this, m);
    for (int i = 0; i < 4; ++i) m_Targets[i] = i < m.GetTargetCount() ? m.m_Targets[i] : nullptr;
    SetTargetCount(m.GetTargetCount());
    m_TargetGangs = m.m_TargetGangs;
    m_Kind = 29;
    ResetAttitudes();
    return *this;
}

// ---- saved form ----

int CHood::Save(CBuffer& s) {
    // A braced list is evaluated from left to right, so this is the order of the fields in the
    // stream. Load must read them in the same order and sizes.
    return AllInOrder({CGangMember::Save(s), s.Write(m_Skills, 10), PutU8(s, m_HoodFlags & HOOD_TEAM_DUTY ? 1 : 0),
                       PutU8(s, m_HoodFlags & HOOD_CLOSED ? 1 : 0), PutU8(s, m_WeaponKind), PutU16(s, m_Failures),
                       PutU16(s, m_Successes)});
}

int CHood::Load(CBuffer& s) {
    int ok = CGangMember::Load(s);
    ok &= s.Read(m_Skills, 10);
    uint8_t duty = 0, closed = 0;
    ok &= GetU8(s, duty);
    ok &= GetU8(s, closed);
    // Just the lowest bit of each byte counts: 1 or 3 sets the flag, 0 or 2 clears it. Flags that
    // are not saved keep their present value.
    m_HoodFlags = (m_HoodFlags & ~(HOOD_TEAM_DUTY | HOOD_CLOSED)) | (duty & 1u ? HOOD_TEAM_DUTY : 0u) |
                  (closed & 1u ? HOOD_CLOSED : 0u);
    ok &= GetU8(s, m_WeaponKind);
    ok &= GetU16(s, m_Failures);
    ok &= GetU16(s, m_Successes);
    // A position off the map cannot come from a game that ran.
    if (!OnMap(m_Pos)) ok = 0;
    return ok;
}

int CHood::SaveRefs(CBuffer& s) {
    return AllInOrder({CGangMember::SaveRefs(s), PutRef(s, m_pCrewLeader), PutRef(s, m_pTeamLeader)});
}

int CHood::LoadRefs(CBuffer& s) {
    int ok = CGangMember::LoadRefs(s);
    ok &= GetRef(s, m_pCrewLeader);
    // A lieutenant leads his own team: his link names his own id.
    CMapObject* team = nullptr;
    ok &= GetRefOrSelf(s, team);
    // A reference to an object that is not a lieutenant ends up as null.
    m_pTeamLeader = dynamic_cast<CLieutenant*>(team);
    return ok;
}

// ---- the week and references ----

void CHood::NewWeek() {
    CGangMember::NewWeek();
    // The weapon is cleared directly, not through DropWeapon, so no stock is reduced at the turn
    // of the week.
    m_WeaponKind = 0;
    m_HoodFlags &= ~HOOD_TEAM_DUTY;
}

void CHood::ResolveReferences() {
    CGangMember::ResolveReferences();
    m_pTeamLeader = FindAgain(m_pTeamLeader);
    m_pCrewLeader = FindAgain(m_pCrewLeader);
}

void CHood::ProcessPendingEvent() {
    if (!IsAlive() || !m_pPendingSource) return;
    CEntity* source = m_pPendingSource;
    // Cleared before React runs, so that a new pending source set during the reaction is not wiped
    // afterwards.
    m_pPendingSource = nullptr;
    React(source, m_PendingCode);
}

// ---- targets ----

int CHood::IsTarget(const CEntity* e) {
    const int g = GetGang();
    // A person already marked as seen by this hood's gang is not reported as a target, even if he
    // is in the target list.
    if (const auto* p = dynamic_cast<const CPerson*>(e); p && ValidGang(g) && p->m_abSeenBy[g]) return 0;
    return CEntity::IsTarget(e);
}

int CHood::IsNear(const CEntity* e) {
    if (!e || e->GetStatus() != kAlive) return 0;
    const int dx = e->m_Pos.m_X - m_Pos.m_X, dy = e->m_Pos.m_Y - m_Pos.m_Y;
    // Near means within a square, not a circle: up to 9 tiles off on each axis, with a clear
    // street line between the two.
    return dx > -10 && dx < 10 && dy > -10 && dy < 10 && m_Pos.IsStreetLineClear(e->m_Pos, 1);
}

// The persons are told before the slots are emptied, since the list is the only way to reach them
// here.
void CHood::ForgetTargets() {
    const int g = GetGang();
    for (int i = 0; i < GetTargetCount(); ++i)
        if (CPerson* p = AsPerson(m_Targets[i])) p->OnSpottedByGang(g);
    for (CEntity*& t : m_Targets) t = nullptr;
    SetTargetCount(0);
    m_TargetGangs = 0;
}

void CHood::TakeTarget(CPerson* person) {
    const int n = GetTargetCount();
    // At most three targets are taken. The base class test is called on purpose: the hood's own
    // IsTarget answers 0 for a person the gang has marked as seen, which would hide one who is
    // already listed.
    if (!person || n >= 3 || CEntity::IsTarget(person)) return;
    const int g = GetGang();
    m_Targets[n] = person;
    // Each slot keeps its gang in two bits. For slot 1 and gang 2, bits 2 and 3 are cleared and 2
    // << 2 = 8 is put in.
    m_TargetGangs = static_cast<uint8_t>((m_TargetGangs & ~(3u << (2 * n))) | ((g & 3u) << (2 * n)));
    SetTargetCount(n + 1);
    if (ValidGang(g)) person->SetSeenByGang(g);
}

// ---- leaving the world and dying ----

void CHood::RemoveFromWorld() {
    m_pCrewLeader = nullptr;
    m_pTeamLeader = nullptr;
    ForgetTargets();
    CGangMember::RemoveFromWorld();
}

void CHood::Die() {
    const uint32_t status = GetStatus();
    // A hood who is neither alive nor burning is left alone, so his weapon is not taken from the
    // stock again.
    if (status != kAlive && status != kBurning) return;
    if (m_Kind == 29 && g_pCity) g_pCity->m_ExtraTickPersons.AddUnique(this);
    const int slot = StockSlot(m_WeaponKind);
    if (m_pTeamLeader) {
        if (m_HoodFlags & HOOD_TEAM_DUTY) m_pTeamLeader->m_bTeamChanged = 1;
        if (slot >= 0 && m_pTeamLeader->m_Stock[slot] > 0) {
            --m_pTeamLeader->m_Stock[slot];
            // Clearing the kind once the team's stock has paid keeps the boss's stock from paying
            // for the same weapon; the slot is worked out afresh below.
            m_WeaponKind = 0;
        }
    }
    if (m_pBoss) {
        if (const int left = StockSlot(m_WeaponKind); left >= 0 && m_pBoss->m_Stock[left] > 0) --m_pBoss->m_Stock[left];
        m_WeaponKind = 0;
    }
    ForgetTargets();
    if (m_pCrewLeader) {
        // The crew leader first hears of the death with code 21. If the dead hood was shooting at
        // his order's target, or tailing someone in sight, the leader then gets code 5 for that
        // target.
        m_pCrewLeader->React(this, 21);
        if (CAction* front = FrontStep()) {
            if (front->m_Kind == GOAL_SHOOT && front->m_Data.m_Shoot.m_pTarget &&
                front->m_Data.m_Shoot.m_pTarget == m_pTask->m_Order.m_pTarget) {
                if (auto* e = dynamic_cast<CEntity*>(front->m_Data.m_Shoot.m_pTarget)) m_pCrewLeader->React(e, 5);
            } else if (front->m_Kind == GOAL_TAIL && (front->m_Data.m_Tail.m_Settings & TAIL_IN_SIGHT) &&
                       front->m_Data.m_Tail.m_pTarget) {
                front->m_Data.m_Tail.m_Settings &= ~TAIL_IN_SIGHT;
                if (auto* e = dynamic_cast<CEntity*>(front->m_Data.m_Tail.m_pTarget)) m_pCrewLeader->React(e, 5);
            }
        }
    }
    // The base class comes last, because the steps above still need the hood's links and his
    // current task.
    CGangMember::Die();
}

// ---- arrest, being taken away, leaving ----

CGangster* CHood::Promote(CLieutenant* lieutenant, bool toLieutenant) {
    CGangster* made = nullptr;
    if (toLieutenant) {
        auto* l = new CLieutenant;
        // The copy must be made before RemoveFromWorld below, which clears the leader links and
        // the targets of this hood.
        l->AssignFrom(*this);
        if (m_pBoss) m_pBoss->m_Lieutenants.AddUnique(l);
        made = l;
    } else {
        auto* g = new CGangster;
        g->AssignFrom(*this);
        if (lieutenant) {
            lieutenant->m_SubLeaders.AddUnique(g);
            lieutenant->m_Hoods.Remove(this);
        }
        made = g;
    }
    if (m_pBoss) {
        m_pBoss->m_Members.Remove(this);
        m_pBoss->m_Members2.Remove(this);
    }
    // The new object takes the hood's place in its group and on its tile.
    if (m_pGroup) {
        m_pGroup->RemoveMember(this);
        m_pGroup->AddMember(made);
        m_pGroup = nullptr;
    }
    RemoveFromWorld();
    made->SetPosition(made->m_Pos);
    // From here the new object stands for the man. Callers go on with the returned pointer, as
    // this hood has left the world.
    return made;
}

int CHood::BeArrested(CPerson* custodian) {
    // A plain hood is not arrested himself. His crew leader takes it if he has one; otherwise he
    // is promoted, to gangster under his team leader or to lieutenant under the boss, and the
    // arrest runs on the new object. With none of the three the answer is 0.
    if (m_Kind == 29) {
        if (m_pCrewLeader) return m_pCrewLeader->BeArrested(custodian);
        if (m_pTeamLeader) return Promote(m_pTeamLeader, false)->BeArrested(custodian);
        if (m_pBoss) return Promote(nullptr, true)->BeArrested(custodian);
        return 0;
    }
    m_dwMemberFlags.m_bHeld = 1;
    m_pCustodian = custodian;
    // Needs the team leader and boss links still in place, as the weapon comes out of their stock.
    DropWeapon();
    if (m_pTeamLeader && (m_HoodFlags & HOOD_TEAM_DUTY)) m_pTeamLeader->m_bTeamChanged = 1;
    return 1;
}

int CHood::BeTakenAway(CPerson* taker) {
    if (m_Kind == 29) {
        if (m_pCrewLeader) return m_pCrewLeader->BeTakenAway(taker);
        if (m_pTeamLeader) return Promote(m_pTeamLeader, false)->BeTakenAway(taker);
        if (m_pBoss) {
            // A hood with a boss but no team goes under the boss's first lieutenant as a gangster.
            // Only when the boss has no lieutenant does he become one himself.
            CLieutenant* first = m_pBoss->m_Lieutenants.m_Head ? m_pBoss->m_Lieutenants.m_Head->m_Element : nullptr;
            return (first ? Promote(first, false) : Promote(nullptr, true))->BeTakenAway(taker);
        }
    }
    return CGangMember::BeTakenAway(taker);
}

int CHood::JoinPerson(CPerson* person) {
    return m_pCrewLeader ? m_pCrewLeader->JoinPerson(person) : CGangMember::JoinPerson(person);
}

int CHood::MeetRival(CPerson* partner) {
    return m_pCrewLeader ? m_pCrewLeader->MeetRival(partner) : CPerson::MeetRival(partner);
}

void CHood::LeaveGang() {
    // Read before the member gang is overwritten with 15, so that the 64 points of hostility go to
    // the gang he is leaving.
    const int own = GetGang();
    AddHostility(own, 64);
    // The former boss has to be stored before m_pBoss is cleared.
    m_pFormerBoss = m_pBoss;
    m_dwMemberFlags.m_nMemberGang = 15;
    m_pBoss = nullptr;
    m_pTeamLeader = nullptr;
    m_pCrewLeader = nullptr;
    if (!IsAlive()) {
        RemoveFromWorld();
    } else {
        // A living hood can be hired again, so he goes into the pool and just leaves his tile; a
        // dead one is removed from the world altogether.
        if (g_pCity) g_pCity->m_HirePool.AddUnique(this);
        RemoveFromTile();
    }
    if (m_dwMemberFlags.m_bHeld && g_pCity) g_pCity->OnGangMemberLost(this);
}
