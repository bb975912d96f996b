// How a gangster's party meets force: an arrest or capture (shoot back, flee or give up),
// another party in the street (join it, shoot, brawl or keep away), being taken away, the
// pairing of a brawl, the outcome of an assault and a killing, and the observers' check that
// lets a bombing or a torching go on.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/person_group.h"
#include "shell/sound_manager.h"
#include "weekly/message_log.h"

namespace {

// A name ending in 1 starts a run of lines: kNoPlease1 is spoken with 0 to 2 added, giving 45 to
// 47, and kHuhNoWay1 with 0 to 3, giving 70 to 73. Such a run must stay unbroken.
enum Speech { kNoPlease1 = 45, kGotMe = 48, kNoArrest = 64, kHuhNoWay1 = 70 };

CMapTile* TileAt(const CMapPos& p) { return g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr; }

bool IsBuildingKind(int k) { return k >= kTilePlot && k <= kTileCityLimit; }

int GangOf(const CMapObject* o) {
    const CGangMember* m = AsGangMember(const_cast<CMapObject*>(o));
    return m ? m->GetGang() : 15;
}

/// The size of the party a person leads or belongs to; 0 for persons who have none.
int PartySize(CPerson* p) {
    // A follower answers with the whole party of his leader, so it makes no difference which of
    // them is asked: a gangster with four hoods gives 5, and so does a hood of his through
    // m_pCrewLeader. A hood without a leader counts as 1.
    if (!p) return 0;
    switch (p->m_Kind) {
        case 17:
        case 19: {
            auto* m = dynamic_cast<CPoliceman*>(p);
            return m && m->m_pLeader ? m->m_pLeader->m_Squad.m_Count + 1 : 1;
        }
        case 18:
        case 20: {
            auto* l = dynamic_cast<CPoliceLieutenant*>(p);
            return l ? l->m_Squad.m_Count + 1 : 1;
        }
        case 28:
        case 31: {
            CGangster* g = AsGangster(p);
            return g ? g->m_Followers.m_Count + 1 : 1;
        }
        case 29: {
            CHood* h = AsHood(p);
            return h && h->m_pCrewLeader ? h->m_pCrewLeader->m_Followers.m_Count + 1 : 1;
        }
        default:
            return 0;
    }
}

int Fists(CMapObject* o) {
    CHood* h = AsHood(o);
    return h ? h->m_Skills[kFists] : 0;
}

/// The front step when it is a close-combat step.
CCloseCombatGoal* FightOf(CPerson* p) {
    CAction* a = p ? p->FrontStep() : nullptr;
    return a && a->m_Kind == GOAL_CLOSE_COMBAT ? &a->m_Data.m_Combat : nullptr;
}

/// The active opponent of a close-combat step.
CPerson* ActiveOpponent(CPerson* p) {
    CCloseCombatGoal* c = FightOf(p);
    CPerson* o = c ? AsPerson(c->m_pPartner) : nullptr;
    return o && o->IsAlive() ? o : nullptr;
}

int FightCounter(const CCloseCombatGoal* c) { return static_cast<int>((c->m_Bits >> 10) & 15u); }

/// A close-combat step at the front of the person's queue, running to the opponent.
void PushFight(CPerson* p, CPerson* opponent, int direction) {
    // The person must have a task already. A null opponent is allowed and leaves a step without a
    // partner, which is what FindUnpairedOpponent looks for. m_Bits takes the counter 15 and, from
    // bit 3 up, the low five bits of the direction: direction 2 gives 15360 + 16 = 15376.
    auto* a = new CAction(GOAL_CLOSE_COMBAT);
    CCloseCombatGoal& c = a->m_Data.m_Combat;
    c.m_pPartner = opponent;
    c.m_Phase = 7;
    c.m_Bits = (15u << 10) | ((static_cast<uint32_t>(direction) & 31u) << 3);
    p->m_pTask->m_Steps.PushFront(a);
}

/// A walk to the point and, after it, a wait of 12,000 beside the person.
void WalkThenWaitBeside(CPerson* p, const CMapPos& to, CMapObject* beside) {
    // PushFrontWaitFor puts its step at the front, but the wait has to come last. It is therefore
    // made first, taken out again so that the walk is planned on an empty queue, and put behind
    // the walk.
    CActionQueue& q = p->m_pTask->m_Steps;
    q.Clear();
    q.PushFrontWaitFor(0, 12000, beside);
    CAction* wait = q.PopFront();
    q.PlanWalk(p->m_Pos, to, 0, 0);
    q.PushBack(wait);
}

}  // namespace

// ---- arrest, capture and surrender ----

void CGangster::HandOverCar() {
    // The car goes to nobody: it leaves the team's vehicles and is queued in the city for
    // deletion. m_pCar is cleared along with that, because the pointer would otherwise outlive the
    // car.
    auto* car = dynamic_cast<CVehicle*>(m_pCar);
    if (!car) return;
    if (m_pTeamLeader) m_pTeamLeader->m_Vehicles.Remove(car);
    if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(car);
    m_pCar = nullptr;
}

// BeArrested reads the score: below 20 he shoots, from 20 to 128 he flees, above that he is taken.
// A party of 3 facing 6 gets 64, since 6 - 2 > 3; with a draw of 10 and intelligence 40 the score
// is 64 + 10 + 40 - 16 = 98, so he runs. With a shot already in front the sum starts at 0 and no
// number is drawn.
int CGangster::ArrestScore(CPerson* captor) {
    const int a = PartySize(captor), o = m_Followers.m_Count + 1;
    int s = 0;
    CAction* front = FrontStep();
    if (!front || front->m_Kind != GOAL_SHOOT) {
        s = a - 2 > o ? 64 : (a + 2 < o ? -64 : 0);
        s += static_cast<int>(GameRandom() & 31u) + m_bIntelligence - 16;
    }
    if (IsGangBase(TileAt(m_Pos))) s += 100000;
    // An assignment, not an addition: whatever was worked out before, base bonus included, an
    // unarmed gangster scores 161 and is taken.
    if (!IsArmed()) s = 161;
    return s;
}

int CGangster::BeArrested(CPerson* captor) {
    if (!captor) return 0;
    const int ck = captor->m_Kind;
    if (ck != 18 && ck != 20 && ck != 28 && ck != 31) return 0;
    const int s = ArrestScore(captor);
    if (s < 20) {
        Attack(captor);
        Speak(kNoArrest);
        return 0;
    }
    // He gives the business up even when he goes on to flee. TakeOverSite made the site his home,
    // so the home tile leads to it; the runner is compared first, so that a business run by
    // somebody else by now keeps its runner.
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) {
        CMapTile* home = g_pCity ? g_pCity->GetTile(m_HomeX, m_HomeY) : nullptr;
        if (auto* b = PlotOf(home); b && IsBuildingKind(b->GetKind()) && b->GetRunner() == this)
            b->SetRunner(static_cast<CEntity*>(m_pBoss));
        m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
    }
    if (s <= 128) {
        FleeToRetreat();
        Speak(kNoArrest);
        return 0;
    }
    // The week's orders are settled while the tasks still exist, for GoWithCaptor deletes them.
    // The held flag is up just for that call and is lowered again before the arrest goes on.
    m_dwMemberFlags.m_bHeld = 1;
    SettleWeekOrders();
    m_dwMemberFlags.m_bHeld = 0;
    AnnounceCapture(ck);
    m_pCustodian = captor;
    HandOverCar();
    CHood::BeArrested(captor);
    GoWithCaptor(captor);
    return 1;
}

void CGangster::FleeToRetreat() {
    ClearAllTasks();
    m_pTask = new CTask;
    m_pTask->m_Order.m_Type = 13;
    m_pTask->m_Order.m_Flags |= ORDER_RUN;
    if (m_pBoss) m_pTask->m_Order.m_TargetPos = m_pBoss->m_BasePos2;
    ShareTask();
    UpdateAnimation();
}

int CLieutenant::BeArrested(CPerson* captor) {
    if (!captor) return 0;
    const int ck = captor->m_Kind;
    if (ck != 18 && ck != 20 && ck != 28 && ck != 31) return 0;
    // A lieutenant counts the captor's followers alone against thresholds one wider, which
    // comes to the gangster's score.
    const int d = ArrestScore(captor);
    if (d > 128) {
        AnnounceCapture(ck);
        m_pCustodian = captor;
        // His car stays in the city for anybody to take; a gangster's goes with him.
        if (auto* car = dynamic_cast<CVehicle*>(m_pCar)) {
            m_Vehicles.Remove(car);
            if (g_pCity) {
                if (auto* truck = dynamic_cast<CTruck*>(car); truck && car->m_Kind == 12)
                    g_pCity->m_Trucks.AddUnique(truck);
                else if (auto* c = dynamic_cast<CCar*>(car))
                    g_pCity->m_Cars.AddUnique(c);
            }
            m_pCar = nullptr;
        }
        m_dwMemberFlags.m_bHeld = 1;
        GoWithCaptor(captor);
        return 1;
    }
    if (d >= 20)
        FleeToRetreat();
    else
        Attack(captor);
    Speak(kNoArrest);
    return 0;
}

void CGangster::AnnounceCapture(int captorKind) {
    const int g = GetGang();
    CMessageLog* log = m_pBoss && g_pCity && g >= 0 && g <= 3 ? g_pCity->m_MessageLogs[g] : nullptr;
    if (captorKind == 18 || captorKind == 20) {
        if (log) log->AddArrestedMessage(this);
        ApplyToArea(5, 2, 24, 0);
    } else {
        if (log) log->AddKidnappedMessage(this);
        ApplyToArea(5, 2, 25, 0);
    }
}

void CGangster::GoWithCaptor(CPerson* captor) {
    for (CGangMember* f : m_Followers) {
        f->m_dwMemberFlags.m_bHeld = 1;
        if (CHood* h = AsHood(f)) h->DropWeapon();
    }
    m_Tasks.DeleteAll();
    EnsureTask();
    m_pTask->m_Order.m_Type = 0;
    m_pTask->m_Steps.Clear();
    if (m_pGroup) {
        m_pGroup->RemoveMember(this);
        m_pGroup = nullptr;
        SetSplitState(0);
    }
    CPersonGroup* group = captor->m_pGroup;
    if (group) group->AddMember(this);
    // Drawing the next spot of the group's spiral for each walker spreads the party around the
    // captor. If the captor has no group, they all head for his own position.
    auto walkBeside = [&](CPerson* p) {
        CMapPos to = captor->m_Pos;
        if (group) group->m_Spiral.Next(to);
        WalkThenWaitBeside(p, to, captor);
    };
    walkBeside(this);
    for (CGangMember* f : m_Followers) {
        f->m_pGroup = group;
        f->EnsureTask();
        f->m_pTask->m_Order.m_Type = 0;
        walkBeside(f);
        f->UpdateAnimation();
    }
    UpdateAnimation();
    Speak(kGotMe);
}

int CGangster::BeTakenAway(CPerson* taker) {
    CGangster* other = AsGangster(taker);
    if (!other) return 0;
    // An armed taker is not resisted. Against an unarmed one both parties add up their fists and a
    // draw of 0 to 15, and a tie goes to the taker: 25 + 3 against 24 + 4 is 28 on both sides, so
    // the party is taken. The answer 3 tells StepKidnap of the brawl, 1 that they go along.
    if (!other->IsArmed()) {
        int own = Fists(this), theirs = Fists(other);
        for (CGangMember* f : m_Followers) own += Fists(f);
        for (CGangMember* f : other->m_Followers) theirs += Fists(f);
        own += static_cast<int>(GameRandom() & 15u);
        theirs += static_cast<int>(GameRandom() & 15u);
        if (own > theirs) {
            StartBrawl(other);
            return 3;
        }
    }
    m_pCustodian = other;
    HandOverCar();
    // CompleteKidnapping asks for both flags and for m_pCustodian before it counts the hostage as
    // brought in, so the three belong together.
    auto capture = [](CGangMember* m) {
        m->m_dwMemberFlags.m_bHeld = 1;
        m->m_dwMemberFlags.m_bCaptive = 1;
    };
    capture(this);
    for (CGangMember* f : m_Followers) capture(f);
    m_Tasks.DeleteAll();
    EnsureTask();
    m_pTask->m_Order.m_Type = 4;
    m_pTask->m_Steps.Clear();
    m_pTask->m_bPlanned = 0;
    m_pTask->Plan(m_Pos);
    ShareTask();
    UpdateAnimation();
    return 1;
}

// ---- meeting another party ----

int CGangster::MeetRival(CPerson* other) {
    // The answer is 0 for keeping away, 1 for a brawl and 2 for shots; StepAttackPerson chooses
    // its next stage from it. A party already shooting goes on doing so, and one already at blows
    // answers 1 without being paired again.
    if (!other) return 0;
    if (GetShootingTargetGang() != -1) {
        Attack(other);
        return 2;
    }
    if (IsInCloseCombat()) return 1;
    const int og = GangOf(other);
    uint8_t m = 0;
    if (m_pTask) {
        const int t = m_pTask->m_Order.m_Type;
        m = (t == 0 || t == 14) ? 2 : 1;
        if (m_pTask->m_Order.m_Flags & ORDER_UNCHECKED) --m;
    }
    if (GetNetHostility(og) > 128) ++m;
    if (m_bIntelligence > 32) --m;
    if (m > 3) m = 3;
    CGangster* leader = AsGangster(other);
    const int theirs = (leader ? leader->m_Followers.m_Count : 0) + 1;
    const int d = (m_Followers.m_Count + 1 + m - theirs) & 255;
    if (d <= 2 && (std::abs(m_Pos.DeltaX(other->m_Pos)) >= 48 || std::abs(m_Pos.DeltaY(other->m_Pos)) >= 48)) {
        Hurry();
        return 0;
    }
    const int stance = m_pBoss && og >= 0 && og <= 3 ? m_pBoss->m_abStance[og] : 0;
    if (IsArmed() && (stance >= 3 || m_bIntelligence < 16)) {
        Attack(other);
        return 2;
    }
    StartBrawl(other);
    return 1;
}

int CGangster::JoinPerson(CPerson* other) {
    if (!other) return 0;
    const int g = GetGang();
    // One known face in the other party is enough to put him on guard. Even then he resists only
    // if IsStrongEnough agrees; a weaker party goes along and the answer is 1. Shots answer 2 and
    // a brawl 3.
    bool known = false;
    if (CGangMember* m = AsGangMember(other)) known = m->IsKnownToGang(g) != 0;
    if (CGangster* leader = AsGangster(other))
        for (CGangMember* f : leader->m_Followers) known |= f->IsKnownToGang(g) != 0;
    if (known) {
        if (IsStrongEnough(other)) {
            if (IsArmed()) {
                Attack(other);
                return 2;
            }
            StartBrawl(other);
            return 3;
        }
    }
    auto gather = [&](CPerson* p) {
        CMapPos to = other->m_Pos;
        if (other->m_pGroup) other->m_pGroup->m_Spiral.Next(to);
        WalkThenWaitBeside(p, to, other);
    };
    EnsureTask();
    gather(this);
    for (CGangMember* f : m_Followers) {
        f->EnsureTask();
        f->m_pTask->m_Order.m_Type = 0;
        gather(f);
        f->UpdateAnimation();
    }
    UpdateAnimation();
    return 1;
}

void CGangster::StartBrawl(CPerson* other) {
    if (!other) return;
    std::vector<CPerson*> opponents{other};
    if (CGangster* leader = AsGangster(other))
        for (CGangMember* f : leader->m_Followers) opponents.push_back(f);
    const int direction = m_Anim;
    // Fighters choose in turn, the gangster first, and a chosen opponent leaves the list, so
    // nobody is given out twice. With three against two the third fighter finds the list empty and
    // gets a step without a partner.
    auto pair = [&](CPerson* p) {
        p->EnsureTask();
        p->m_pTask->m_Steps.Clear();
        CPerson* opponent = nullptr;
        if (!opponents.empty()) {
            auto nearest = opponents.begin();
            for (auto it = opponents.begin(); it != opponents.end(); ++it)
                if (p->m_Pos.Distance((*it)->m_Pos) < p->m_Pos.Distance((*nearest)->m_Pos)) nearest = it;
            opponent = *nearest;
            opponents.erase(nearest);
            // An opponent already at blows with somebody else stays with him.
            if (opponent->IsInCloseCombat())
                if (CCloseCombatGoal* c = FightOf(opponent); c && c->m_pPartner != p) opponent = nullptr;
        }
        PushFight(p, opponent, direction);
        p->UpdateAnimation();
    };
    if (!IsInCloseCombat()) pair(this);
    for (CGangMember* f : FollowersNow(m_Followers))
        if (!FightOf(f)) pair(f);
}

CPerson* CGangster::FindUnpairedOpponent() {
    // An enemy is found through whoever of the own party is fighting one, then the enemy's leader,
    // then a member of that party whose fight has no partner, the leader before his followers.
    // StartBrawl leaves such steps behind when its side has more men than there are opponents.
    CPerson* enemy = IsInCloseCombat() ? ActiveOpponent(this) : nullptr;
    for (CGangMember* f : m_Followers) {
        if (enemy) break;
        enemy = ActiveOpponent(f);
    }
    if (!enemy) return nullptr;
    CGangster* leader = nullptr;
    if (enemy->m_Kind == 28) {
        leader = AsGangster(enemy);
    } else if (enemy->m_Kind == 29) {
        leader = AsHood(enemy)->m_pCrewLeader;
    } else if (enemy->m_Kind == 31) {
        auto* l = static_cast<CLieutenant*>(AsGangster(enemy));
        leader = l && l->m_pTeamLeader == l ? l : (l ? l->m_pCrewLeader : nullptr);
    }
    if (!leader || !leader->IsInCloseCombat() || !leader->m_pTask) return nullptr;
    CCloseCombatGoal* own = FightOf(leader);
    if (!own) return nullptr;
    if (!own->m_pPartner) return leader;
    for (CGangMember* f : leader->m_Followers)
        if (CCloseCombatGoal* c = FightOf(f); c && !c->m_pPartner) return f;
    return nullptr;
}

// ---- tests the order steps ask ----

int CGangster::IsStrongEnough(CPerson* other) {
    // For a gangster with two followers: normally he takes on parties of up to 3. With
    // ORDER_UNCHECKED he dares more: armed up to 6, since 2 * 2 + 2 = 6, and unarmed up to 4,
    // since 9 >= 8 but not 10.
    const int b = PartySize(other);
    if (b == 0) return 1;
    const int a = m_Followers.m_Count;
    if (!m_pTask || !(m_pTask->m_Order.m_Flags & ORDER_UNCHECKED)) return a + 1 >= b ? 1 : 0;
    if (IsArmed()) return 2 * a + 2 >= b ? 1 : 0;
    return 3 * a + 3 >= 2 * b ? 1 : 0;
}

int CGangster::IsPartyInCloseFight() {
    if (!m_pTask) return 0;
    auto fighting = [](CPerson* p) {
        static const uint8_t kActions[] = {13, 18, 22, 23, 24, 25, 26, 28, 29, 30, 31};
        CCloseCombatGoal* c = FightOf(p);
        // A step fresh from PushFight has its counter at 15 and does not count yet; it must be
        // down to 2 or less. The whole party has to pass, so one follower who is not fighting
        // makes the answer 0.
        if (!c || FightCounter(c) > 2) return false;
        return std::find(std::begin(kActions), std::end(kActions), p->m_Variant) != std::end(kActions);
    };
    if (!fighting(this)) return 0;
    for (CGangMember* f : m_Followers)
        if (!f->m_pTask || !fighting(f)) return 0;
    return 1;
}

int CGangster::HasNoFightTarget() {
    if (CCloseCombatGoal* c = FightOf(this); c && c->m_pPartner) return 0;
    for (CGangMember* f : m_Followers)
        if (CCloseCombatGoal* c = FightOf(f); c && c->m_pPartner) return 0;
    return 1;
}

// ---- assault and killing ----

namespace {

int32_t ByFists(CGangMember* const* pivot, CGangMember* const* other, void*) {
    // Positive when the other man is the better fighter. ResolveAssault gives the first followers
    // the greatest weight, so this order decides how strong the party turns out.
    return Fists(*other) - Fists(*pivot);
}

int Defence(CEntity* victim) {
    const int k = victim->m_Kind;
    if (k >= 17 && k <= 20) {
        auto* p = dynamic_cast<CPoliceman*>(victim);
        return p ? p->m_Skill >> 2 : 0;
    }
    if (k == 28 || k == 29 || k == 31) return Fists(victim);
    return 16;
}

}  // namespace

int CGangster::ResolveAssault(CEntity* victim) {
    if (!victim) return 0;
    if (m_Followers.m_Count > 1) m_Followers.Sort(ByFists, nullptr);
    // The gangster's fists count eight eighths, those of the first three followers four, two and
    // one; the fourth meets weight 0 and ends the loop. Fists 40 with followers of 30, 20 and 10
    // give (320 + 120 + 40 + 10) / 8 = 61. A tie with the defence is a failure.
    int strength = m_Skills[kFists] * 8;
    int weight = 4;
    for (CGangMember* f : m_Followers) {
        if (weight == 0) break;
        strength += Fists(f) * weight;
        weight /= 2;
    }
    strength /= 8;
    const bool local = m_pBoss && m_pBoss->IsPlayerGang();
    if (strength <= Defence(victim)) {
        VictimReport(victim);
        if (local) Speak(kHuhNoWay1 + static_cast<int>(SystemRandom() & 3u));
        return 0;
    }
    const int g = GetGang();
    if (victim->m_Kind == 15) {
        CMapTile* t = g_pCity ? g_pCity->GetTile(victim->m_HomeX, victim->m_HomeY) : nullptr;
        if (auto* home = PlotOf(t); home && IsBuildingKind(home->GetKind())) {
            // A home under another owner is merely marked with bit 4, which SettleIntimidating
            // counts as refused. One without an owner, or already the gang's, passes to m_pBoss
            // and gets bit 16, which SettleIntimidating skips.
            if (home->GetOwner() && home->GetOwner() != m_pBoss) {
                home->SetPlotFlags(static_cast<uint16_t>(home->GetPlotFlags() | 4u));
                if (local) home->SetGangLevel(g, 2);
            } else {
                victim->AddHostility(g, -32);
                victim->AddFavour(g, 32);
                home->SetPlotFlags(static_cast<uint16_t>(home->GetPlotFlags() | 16u));
                home->SetOwner(m_pBoss);
                home->SetGangLevel(g, 0);
            }
        }
    }
    if (g_pSoundManager)
        g_pSoundManager->PlayCue(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY, 3);
    if (local) Speak(kNoPlease1 + static_cast<int>(SystemRandom() % 3u));
    return 1;
}

int CGangster::ResolveKilling(CEntity* victim) {
    if (!victim) return 0;
    if (m_pBoss && m_pBoss->IsPlayerGang()) Speak(kNoPlease1 + static_cast<int>(SystemRandom() % 3u));
    victim->Die();
    // The crime is reported here, so a caller must not report the killing again.
    if (m_pTask) ReportCrime(&m_pTask->m_Order, dynamic_cast<CEntity*>(m_pTask->m_Order.m_pTarget));
    if (g_pSoundManager)
        g_pSoundManager->PlayCue(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY, 6);
    return 1;
}

// ---- observers of a bombing or a torching ----

int CGangster::StrongestObserver(const CMapPos& place, bool torching, int& strongest) {
    // Answers 0 just for a missing tile. Torching is judged against a policeman's full skill and
    // leaves out the gang's own people; bombing takes a quarter of it and counts them as -1. So a
    // policeman of skill 80 demands explosives of 20 but arson of 80.
    CMapTile* t = TileAt(place);
    if (!t) return 0;
    const int g = GetGang();
    strongest = 0;
    bool any = false;
    CMapObject* o = nullptr;
    for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
        if (!o || o == this) continue;
        int v = 0;
        const int k = o->m_Kind;
        if (k >= 17 && k <= 20) {
            auto* p = dynamic_cast<CPoliceman*>(o);
            v = p ? (torching ? p->m_Skill : p->m_Skill >> 2) : 0;
        } else if (k == 28 || k == 29 || k == 31) {
            if (GangOf(o) == g) {
                if (torching) continue;
                v = -1;
            } else {
                CHood* h = AsHood(o);
                v = h ? h->m_Skills[kStealth] : 0;
            }
        }
        // The first value replaces the 0 instead of being compared with it; otherwise a tile
        // holding nobody but the gang's own people could not come out at -1.
        strongest = any ? std::max(strongest, v) : v;
        any = true;
    }
    if (!any) strongest = 0;
    return 1;
}

int CGangster::CheckBombingObservers(const CMapPos& place) {
    int strongest = 0;
    if (!StrongestObserver(place, false, strongest)) return 0;
    if (m_Skills[kExplosives] >= strongest) return 1;
    ReportToRunner(place);
    return 0;
}

int CGangster::CheckTorchingObservers(const CMapPos& place) {
    int strongest = 0;
    if (!StrongestObserver(place, true, strongest)) return 0;
    if (m_Skills[kArson] >= strongest) return 1;
    ReportToRunner(place);
    return 0;
}
