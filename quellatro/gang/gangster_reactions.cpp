// How a gangster's party answers what happens round it: the events other persons post become
// messages to the gang's log, a fight, a retreat, a pursuit or a new Killing or Tailing task;
// and the checks of the place round the gangster (fighters and law near, whether the law
// watches, where the danger is) that the order steps use as well.
#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "movement/vehicle.h"
#include "orders/order_choices.h"
#include "people/action.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"

namespace {

// Null before a city exists. IsBuildingTile turns that null into false, so the place checks then
// take their street branch, which finds no tiles either.
CMapTile* TileAt(const CMapPos& p) { return g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr; }

// Relies on the order of the tile kinds: a kind added between kTilePlot and kTileCityLimit counts
// as a building here, and the place checks then look at that one tile instead of the street round
// it.
bool IsBuildingTile(const CMapTile* t) { return t && t->m_Kind >= kTilePlot && t->m_Kind <= kTileCityLimit; }

// Kind 30 is left out on purpose of the counts: ExplorePremises accepts it as a runner, but it
// adds nothing to a gang's fighting strength.
bool IsFighterKind(int k) { return k == 28 || k == 29 || k == 31; }
bool IsLawKind(int k) { return k >= 17 && k <= 20; }

// Gangs 0 to 3 have a log. The number 15, which GangOf gives a person without a gang, ends in
// null, so callers test the pointer before they write.
CMessageLog* LogFor(int g) { return g_pCity && g >= 0 && g <= 3 ? g_pCity->m_MessageLogs[g] : nullptr; }

/// Calls f(person) for every person standing on the tile.
template <class F>
void ForEachOnTile(int x, int y, F f) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!t) return;
    CMapObject* o = nullptr;
    // The callback runs while the tile's object list is being walked. The callbacks in this file
    // look and count; one that moved a person would change the list in mid-walk.
    for (int more = t->FirstObject(&o); more; more = t->NextObject(&o))
        if (auto* p = dynamic_cast<CPerson*>(o)) f(p);
}

/// Calls f(person) for every person on the street tiles of the square round the place.
template <class F>
void ForEachOnStreetAround(const CMapPos& at, int r, F f) {
    // The square has sides of 2r + 1 tiles, so r = 10 covers 21 by 21. Distance is not measured
    // and sight is not tested here: callers add IsStreetLineClear themselves.
    for (int y = at.m_Y - r; y <= at.m_Y + r; ++y)
        for (int x = at.m_X - r; x <= at.m_X + r; ++x) {
            CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
            if (t && t->m_Kind == kTileStreet) ForEachOnTile(x, y, f);
        }
}

/// The law officer's gang-pay mark as the gang's lawyer sees it; nobody without a lawyer.
bool InPayOf(const CPerson* officer, const CGangLeader* gang, int g) {
    // Without a lawyer a paid officer looks like any other, so he counts against the gang in
    // CountLawNear and as a watcher in IsLawWatching.
    if (!gang || !gang->m_pLawyer) return false;
    const auto* p = dynamic_cast<const CPoliceman*>(officer);
    return p && p->IsOnPayroll(g);
}

CPoliceLieutenant* LeaderOf(const CPerson* officer) {
    const auto* p = dynamic_cast<const CPoliceman*>(officer);
    return p ? p->m_pLeader : nullptr;
}

/// The party leader of a gang fighter: the gangster, a hood's boss; a boss-less hood is its
/// own leader.
CPerson* PartyLeader(CPerson* p) {
    if (!p) return nullptr;
    // Just hoods are redirected, so an event caused by a hood is answered by weighing the man who
    // leads him. Any other kind stands for itself.
    if (p->m_Kind == 29) {
        CHood* h = AsHood(p);
        return h && h->m_pCrewLeader ? static_cast<CPerson*>(h->m_pCrewLeader) : p;
    }
    return p;
}

// Zero is also the go-to order's own type, so a caller cannot tell a person without a task from
// one who is going somewhere.
int TaskTypeOf(const CPerson* p) { return p && p->m_pTask ? p->m_pTask->m_Order.m_Type : 0; }

/// The front step, looked into a tail goal's own list.
CAction* InnerFront(CPerson* p) {
    // A party member who tails by car has the vehicle step inside the tail goal's list, so looking
    // at the outer front alone would miss it. With an empty inner list the tail goal itself is
    // returned.
    CAction* f = p ? p->FrontStep() : nullptr;
    if (f && f->m_Kind == GOAL_TAIL && f->m_Data.m_Tail.m_pSubQueue && f->m_Data.m_Tail.m_pSubQueue->Front())
        return f->m_Data.m_Tail.m_pSubQueue->Front();
    return f;
}

// Walks the whole queue, because the tail goal may stand behind other steps.
bool SeesTailTarget(CPerson* p) {
    CActionQueue* q = p ? p->Steps() : nullptr;
    if (!q) return false;
    CAction* a = nullptr;
    for (int more = q->GetFirst(a); more; more = q->GetNext(a))
        if (a->m_Kind == GOAL_TAIL && (a->m_Data.m_Tail.m_Settings & TAIL_IN_SIGHT)) return true;
    return false;
}

}  // namespace

// ---- place checks ----

int CGangster::CountGangFightersNear(int gang) {
    // 15 means no gang, so the persons without one are never added up as if they were a side.
    if (gang == 15 || !g_pCity) return 0;
    int n = 0;
    auto count = [&](CPerson* p) {
        const CGangMember* m = AsGangMember(p);
        if (IsFighterKind(p->m_Kind) && m && m->GetGang() == gang && p->IsAlive()) ++n;
    };
    CMapTile* here = TileAt(m_Pos);
    // Inside a building the walls bound the view, so the one tile is counted. On the street it is
    // the square of radius 10, cut down to those with a clear line to the gangster.
    if (IsBuildingTile(here)) {
        ForEachOnTile(m_Pos.m_X, m_Pos.m_Y, count);
        return n;
    }
    ForEachOnStreetAround(m_Pos, 10, [&](CPerson* p) {
        // The gangster is counted without the line test, so he is part of his own gang's number.
        // RespondToLaw and Balance build on that.
        if (p == this || p->m_Pos.IsStreetLineClear(m_Pos, 0)) count(p);
    });
    return n;
}

// Counts the law as opponents, not as witnesses: kinds 17 and 19 need a leader to count, and pay
// takes kinds 17 and 18 out but not 19 or 20. The street radius is 5, against 10 in IsLawWatching.
int CGangster::CountLawNear(const CMapPos& place) {
    const int g = GetGang();
    int n = 0;
    auto count = [&](CPerson* p) {
        switch (p->m_Kind) {
            case 17:
                if (LeaderOf(p) && !InPayOf(p, m_pBoss, g)) ++n;
                break;
            case 18:
                if (!InPayOf(p, m_pBoss, g)) ++n;
                break;
            case 19:
                if (LeaderOf(p)) ++n;
                break;
            case 20:
                ++n;
                break;
            default:
                break;
        }
    };
    if (IsBuildingTile(TileAt(place))) {
        ForEachOnTile(place.m_X, place.m_Y, count);
        return n;
    }
    ForEachOnStreetAround(place, 5, [&](CPerson* p) {
        if (p->m_Pos.IsStreetLineClear(place, 0)) count(p);
    });
    return n;
}

int CGangster::IsLawWatching(const CMapPos& place) {
    // The killing orders made by ReplaceWithKilling carry this flag, so a fight already chosen is
    // not held up by the law looking on.
    if (m_pTask && (m_pTask->m_Order.m_Flags & ORDER_UNCHECKED)) return 0;
    const int g = GetGang();
    // The officer the order is about does not count as a watcher.
    CMapObject* target = m_pTask ? m_pTask->m_Order.m_pTarget : nullptr;
    const CPerson* exempt = nullptr;
    if (auto* t = dynamic_cast<CPerson*>(target)) {
        // For a squad member the exemption goes to his leader, and through him to the whole squad.
        // With a target of kind 17 under leader L, both L and the others led by L are passed over,
        // while another squad still counts.
        if (t->m_Kind == 18 || t->m_Kind == 20) exempt = t;
        else if (t->m_Kind == 17 || t->m_Kind == 19) exempt = LeaderOf(t);
    }
    bool watched = false;
    auto look = [&](CPerson* p) {
        if (watched || !IsLawKind(p->m_Kind) || !p->IsAlive()) return;
        const bool squad = p->m_Kind == 17 || p->m_Kind == 19;
        // The test for a null exempt is needed: an officer without a leader gives null too, and
        // would otherwise match an order that exempts nobody.
        if (squad ? (exempt && LeaderOf(p) == exempt) : p == exempt) return;
        // The same pay rule as in CountLawNear: kinds 19 and 20 watch whatever the payroll says.
        if ((p->m_Kind == 17 || p->m_Kind == 18) && InPayOf(p, m_pBoss, g)) return;
        watched = true;
    };
    if (IsBuildingTile(TileAt(place))) {
        ForEachOnTile(place.m_X, place.m_Y, look);
    } else {
        ForEachOnStreetAround(place, 10, [&](CPerson* p) {
            if (p->m_Pos.IsStreetLineClear(place, 0)) look(p);
        });
    }
    return watched ? 1 : 0;
}

CMapPos CGangster::FindDangerCentre() {
    CMapTile* here = TileAt(m_Pos);
    // The gangster's own position is the answer for no danger. StepGoTo compares the result with
    // m_Pos to tell whether there is anything to run from.
    if (!here || IsBuildingTile(here)) return m_Pos;
    const int g = GetGang();
    int64_t sx = 0, sy = 0;
    int n = 0;
    ForEachOnStreetAround(m_Pos, 3, [&](CPerson* p) {
        if (p == this || !p->IsAlive() || !p->m_Pos.IsStreetLineClear(m_Pos, 0)) return;
        // Law counts by its presence, paid or not. A rival fighter counts when his shooting target
        // is this gang, so armed bystanders do not bend the direction of the flight.
        bool danger = IsLawKind(p->m_Kind);
        if (!danger && IsFighterKind(p->m_Kind)) {
            const CGangMember* m = AsGangMember(p);
            danger = m && m->GetGang() != g && p->GetShootingTargetGang() == g;
        }
        if (!danger) return;
        // Positions are summed in sub-units so that the average keeps its place inside the tile.
        // Persons at the start of tiles 10 and 11 average to the middle of tile 10; averaging tile
        // numbers alone would lose that half.
        sx += p->m_Pos.m_X * MAP_SUB_UNITS + p->m_Pos.m_SubX;
        sy += p->m_Pos.m_Y * MAP_SUB_UNITS + p->m_Pos.m_SubY;
        ++n;
    });
    if (n == 0) return m_Pos;
    const int64_t mx = sx / n, my = sy / n;
    return CMapPos(static_cast<int16_t>(mx / MAP_SUB_UNITS), static_cast<int16_t>(my / MAP_SUB_UNITS),
                   static_cast<int8_t>(mx % MAP_SUB_UNITS), static_cast<int8_t>(my % MAP_SUB_UNITS));
}

int CGangster::IsOutnumbering(const CMapPos& position) {
    // Off a building tile the answer is yes without counting anybody.
    if (!IsBuildingTile(TileAt(position))) return 1;
    const int g = GetGang();
    int r = 0;
    ForEachOnTile(position.m_X, position.m_Y, [&](CPerson* p) {
        const CGangMember* m = AsGangMember(p);
        if ((p->m_Kind == 28 || p->m_Kind == 29) && m && m->GetGang() != g) ++r;
    });
    // Asks for five of the own party to four rivals. With 4 followers the left side is 5 * 4 = 20,
    // enough for 4 rivals (20) but not for 5 (25). Followers are taken from the roll, wherever
    // they stand.
    return (m_Followers.m_Count + 1) * 4 >= r * 5 ? 1 : 0;
}

int CGangster::ExplorePremises(const CMapPos& position) {
    // Plots are blocks of 5 by 5 tiles and the premises are looked up at the middle one. For x =
    // 13 this gives 13 - 3 + 2 = 12, as it does for each x from 10 to 14.
    const int cx = position.m_X - position.m_X % 5 + 2, cy = position.m_Y - position.m_Y % 5 + 2;
    auto* premises = dynamic_cast<CBusinessPremises*>(g_pCity ? g_pCity->GetTile(cx, cy) : nullptr);
    if (!premises || premises->GetKind() != kTilePremises) return 0;
    // Premises are entered through their front: their own tile is never the visitor's.
    if (premises->m_FrontPos.m_X != position.m_X || premises->m_FrontPos.m_Y != position.m_Y) return 0;
    // Stealth and the number of defenders are added and must reach 61: stealth 55 with 6 defenders
    // finds the premises, with 5 defenders it makes 60 and finds nothing.
    if (m_Skills[kStealth] + premises->CountDefenders() < 61) return 0;
    const int g = GetGang();
    premises->SetGangFlag(g);
    CEntity* runner = premises->GetRunner();
    if (runner && (runner->m_Kind == 28 || runner->m_Kind == 30))
        if (CGangMember* m = AsGangMember(runner)) m->SetKnownToGang(g);
    return 1;
}

int CGangster::ReportToRunner(const CMapPos& position) {
    CMapTile* t = TileAt(position);
    if (!IsBuildingTile(t)) return 0;
    CEntity* runner = t->TileRunner();
    // The runner must think better than 200 of the gang; exactly 200 is still refused. The result
    // tells the caller whether a report was made.
    if (!runner || runner->GetAttitude(GetGang()) <= 200) return 0;
    VictimReport(runner);
    return 1;
}

// ---- the fight choices ----

int CGangster::PartyStrength(int otherGang) {
    // The mood that Balance and StartTailing add to the head count; a higher number makes the
    // party bolder. On a patrol of type 14, against a gang with net hostility 200, a gangster of
    // intelligence 20 gets 2 + 1 = 3, and one of intelligence 40 gets 2.
    int s = 0;
    if (m_pTask) {
        const int t = m_pTask->m_Order.m_Type;
        s = (t == 0 || t == 14) ? 2 : 1;
        if (m_pTask->m_Order.m_Flags & ORDER_UNCHECKED) --s;
    }
    if (GetNetHostility(otherGang) > 128) ++s;
    if (m_bIntelligence > 32) --s;
    return (s < 0 || s > 3) ? 3 : s;
}

namespace {

int GangOf(const CPerson* p) {
    // The 15 for persons without a gang makes CountGangFightersNear return 0 and keeps LogFor from
    // finding a log.
    const CGangMember* m = AsGangMember(const_cast<CPerson*>(p));
    return m ? m->GetGang() : 15;
}

}  // namespace

// The target must not be null, since its position is read here. Type 26 leads to StepAttackPerson,
// and the unchecked flag makes IsLawWatching answer 0 for as long as the order lasts.
void CGangster::ReplaceWithKilling(CPerson* target) {
    CTask kill;
    kill.m_Order.m_Type = 26;
    kill.m_Order.m_pTarget = target;
    kill.m_Order.m_TargetPos = target->m_Pos;
    kill.m_Order.m_Flags |= ORDER_UNCHECKED;
    ReplaceTask(kill);
}

void CGangster::RespondToLaw(CPerson* officer) {
    // An officer who cannot be seen along the street is no reason to fight or to run.
    if (!officer || !m_Pos.IsStreetLineClear(officer->m_Pos, 0)) return;
    if (IsArmed()) {
        const int b = CountGangFightersNear(GetGang());
        // The whole-number division works in groups of four. One to three own fighters give 0, so
        // the party retreats; 4 to 7 give 5 and take on up to 4 of the law; 8 give 10 and take on
        // up to 9.
        if (CountLawNear(m_Pos) < (b / 4) * 5) {
            // A killing already under way is kept, so repeated events do not start the order
            // afresh each time.
            if (!m_pTask || m_pTask->m_Order.m_Type != 26) ReplaceWithKilling(officer);
            return;
        }
    }
    Retreat(officer);
}

void CGangster::RespondToRival(CPerson* rival, int rivalTaskType, int code) {
    if (!rival) return;
    const int c = OrderTypeClass(rivalTaskType);
    const int d = rival->GetShootingTargetGang();
    const int own = GetGang();
    // With the law looking on, a rival is answered just when he is shooting at this gang.
    if (IsLawWatching(m_Pos) && d != own) return;
    // f is what this party is doing: 0 fighting, 1 fleeing, 2 anything else, 3 tailing. An order
    // of type 26 counts as fighting whatever its front step is.
    int f = 2;
    bool tailingThis = false;
    if (m_pTask) {
        if (m_pTask->m_Order.m_Type == 26) {
            f = 0;
        } else if (CAction* front = FrontStep()) {
            if (front->m_Kind == GOAL_SHOOT) f = 0;
            else if (front->m_Kind == GOAL_FLEE) f = 1;
            else if (front->m_Kind == GOAL_TAIL) {
                f = 3;
                tailingThis = front->m_Data.m_Tail.m_pTarget == rival;
            }
        }
    }
    // g is the rival's side of the same table: 0 shooting, 1 fleeing, 2 without an order, 3 with
    // one. The front step overrules the order type, since it shows what he is doing now.
    int g = rivalTaskType != 0 ? 3 : 2;
    if (CAction* front = rival->FrontStep()) {
        if (front->m_Kind == GOAL_SHOOT) g = 0;
        else if (front->m_Kind == GOAL_FLEE) g = 1;
    }
    // The event came from the own side, so there is no rival to weigh. The party looks for a
    // target of its own instead, unless it is already fighting.
    if (GangOf(rival) == own || rival == this) {
        if (f != 0)
            if (CPerson* t = ChooseTarget(nullptr)) Attack(t);
        return;
    }
    // A fleeing party (f = 1) falls to the default and goes on fleeing.
    switch (f) {
        case 0:
            // A party in a fight whose rival runs turns from shooting to tailing him, if
            // StartTailing finds it strong enough.
            if (g == 0) Engage(rival, code);
            else if (g == 1) StartTailing(rival);
            return;
        case 2:
            if (g == 0) Engage(rival, code);
            else if (g == 2) KillIdleRival(rival);
            else if (g == 3 && c < 2) KillBusyRival(rival);
            else if (g == 3) Engage(rival, code);
            return;
        case 3:
            // If the tailed man himself shoots or flees, the tail goes on. A party tailing
            // somebody else is drawn away just by a rival who shoots.
            if (tailingThis) {
                if (g == 3 && c < 2) KillTailedRival(rival);
                else if (g == 3) Engage(rival, code);
            } else if (g == 0) {
                Engage(rival, code);
            }
            return;
        default:
            return;
    }
}

namespace {

/// The balance of a meeting: own mood and fighters against the rival's, negative when the
/// rival's side is the larger.
int Balance(CGangster* me, CPerson* rival) {
    const int rg = GangOf(rival);
    // Mood 2 with 3 own fighters near and 2 of the rival's gives 2 + 3 + 1 - 2 = 4, just enough
    // for the attack in code 0 of Engage.
    return me->PartyStrength(rg) + me->CountGangFightersNear(me->GetGang()) + 1 - me->CountGangFightersNear(rg);
}

}  // namespace

void CGangster::Engage(CPerson* rival, int code) {
    if (!rival) return;
    const int d = rival->GetShootingTargetGang();
    // A fight is logged before the party decides, so the message appears even when it then does
    // nothing or runs. 15 and -1 are passed over as no gang being shot at.
    if (m_pBoss && d != 15 && d != -1)
        if (CMessageLog* log = LogFor(GetGang())) log->AddFightMessage(this, rival->m_Pos);
    const int l = Balance(this, rival);
    switch (code) {
        case 0:
            // Nobody forces this fight, so a weaker or unarmed party simply carries on with its
            // order.
            if (l >= 4 && IsArmed()) Attack(rival);
            return;
        case 3:
        case 4:
            // Here the party cannot stay out of it: it attacks from a balance of 3, one less than
            // above, and below that or unarmed it retreats.
            if (l < 3 || !IsArmed()) Retreat(rival);
            else Attack(rival);
            return;
        case 9:
            if (IsArmed()) ReplaceWithKilling(rival);
            return;
        default:
            return;
    }
}

void CGangster::StartTailing(CPerson* rival) {
    CGangster* leader = AsGangster(rival);
    const int followers = leader ? leader->m_Followers.m_Count : 0;
    // Weighs the rival's own followers instead of all his gang's fighters near. Mood 1 with 4 own
    // fighters against 2 followers makes 3, the least that starts a tail.
    const int l = PartyStrength(GangOf(rival)) + CountGangFightersNear(GetGang()) - followers;
    if (l < 3) return;
    CTask t;
    t.m_Order.m_Type = 29;
    t.m_Order.m_pTarget = rival;
    ReplaceTask(t);
}

void CGangster::KillIdleRival(CPerson* rival) {
    const int rg = GangOf(rival);
    // The range test must come before m_abStance is read, because GangOf can give 15. A stance
    // below 2 leaves a rival who does nothing alone.
    if (!m_pBoss || rg < 0 || rg > 3 || m_pBoss->m_abStance[rg] < 2) return;
    if (Balance(this, rival) >= 3 && IsArmed()) ReplaceWithKilling(rival);
}

void CGangster::KillBusyRival(CPerson* rival) {
    // The price rises with what is at stake: 3 for an idle rival, 4 for a busy one, 6 when the
    // party would give up a tail for it.
    if (Balance(this, rival) >= 4 && IsArmed()) ReplaceWithKilling(rival);
}

void CGangster::KillTailedRival(CPerson* rival) {
    if (Balance(this, rival) >= 6 && IsArmed()) ReplaceWithKilling(rival);
}

// ---- the events ----

void CGangster::React(CEntity* source, uint8_t code) {
    // The guards run from the strongest state to the weakest: dead, own event, retreating, running
    // a business, close combat, IsInInteraction. Each lets through the few codes it can handle, so
    // moving one changes which events reach the main switch.
    if (!IsAlive()) return;
    // Codes 2 and 5 pass even from the gangster himself, because they lead to the recount of who
    // sees the tailed person, and he is one of those counted.
    if (source == this && code != 2 && code != 5) return;
    // A called-off go-to order is the retreat that Retreat sets up. Nothing but code 6 may disturb
    // it, or each new shot would turn the party round again.
    if (code != 6 && m_pTask && m_pTask->m_Order.m_Type == 0 && (m_pTask->m_Order.m_Flags & ORDER_CALLED_OFF)) return;
    const int own = GetGang();
    auto* person = dynamic_cast<CPerson*>(source);
    if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) {
        if (code != 22 || !m_pBoss) return;
        if (CMessageLog* log = LogFor(own)) {
            // Kind 18 is reported as a police raid; any other source, a missing one included, as
            // an FBI raid.
            if (source && source->m_Kind == 18) log->AddPoliceRaidMessage(this);
            else log->AddFbiRaidMessage(this);
        }
        return;
    }
    if (IsInCloseCombat()) {
        if (code == 13 || code == 17 || code == 18 || code == 19) CHood::React(source, code);
        return;
    }
    const bool assigned = m_dwMemberFlags.m_bHeld != 0;
    // Counts afresh over the gangster and his followers instead of adding or subtracting one, so a
    // repeated event cannot make the number drift.
    auto recount = [this] {
        if (!m_pTask) return;
        int n = SeesTailTarget(this) ? 1 : 0;
        for (CGangMember* f : m_Followers) n += SeesTailTarget(f) ? 1 : 0;
        m_pTask->m_Order.m_nSeenBy = n;
    };
    auto underAttack = [&] {
        if (!m_pBoss) return;
        if (CMessageLog* log = LogFor(own)) log->AddUnderAttackMessage(this);
    };
    if (IsInInteraction()) {
        switch (code) {
            case 2:
            case 5:
                recount();
                return;
            case 6: {
                // At stage 6 the order's target is told as well, with no source named.
                if (m_pTask && m_pTask->m_Order.m_pTarget && m_pTask->m_Order.GetStage() == 6)
                    if (auto* t = dynamic_cast<CEntity*>(m_pTask->m_Order.m_pTarget)) t->React(nullptr, 6);
                if (m_GangsterFlags & GANGSTER_WEEK_BIT) {
                    if (m_pTask) m_pTask->m_Steps.Clear();
                    return;
                }
                CAction* front = InnerFront(this);
                if (!front || front->m_Kind != GOAL_VEHICLE) return;
                // The followers are switched first and the gangster last; he then leaves the car's
                // passenger list. Members whose front step is not a vehicle step are left alone.
                for (CGangMember* f : m_Followers)
                    if (CAction* ff = InnerFront(f); ff && ff->m_Kind == GOAL_VEHICLE) ff->m_Data.m_Vehicle.m_Phase = 3;
                front->m_Data.m_Vehicle.m_Phase = 3;
                if (auto* car = dynamic_cast<CVehicle*>(m_pCar)) car->m_Passengers.Remove(this);
                return;
            }
            case 4:
                underAttack();
                [[fallthrough]];
            case 3:
                if (!assigned && IsArmed())
                    if (auto* car = dynamic_cast<CVehicle*>(m_pCar)) car->PlanToDestination();
                return;
            default:
                return;
        }
    }
    // Passes 0 as the rival's order type, so RespondToRival treats him as idle unless his front
    // step says he is shooting or fleeing.
    auto respond = [&](int c) {
        if (!person) return;
        if (IsLawKind(person->m_Kind)) RespondToLaw(person);
        else if (person->m_Kind == 28 || person->m_Kind == 31) RespondToRival(person, 0, c);
        else if (person->m_Kind == 29) RespondToRival(PartyLeader(person), 0, c);
    };
    auto notices = [&](CPerson* p) {
        const CHood* h = AsHood(p);
        // A roll of 0 to 63 plus intelligence must beat the other's stealth. Intelligence 20
        // against stealth 50 needs a roll of 31 or more. The callers test rivalLeader first, so no
        // number is drawn for anybody else.
        return static_cast<int>(GameRandom() % 64) + m_bIntelligence > (h ? h->m_Skills[kStealth] : 0);
    };
    auto selfDefence = [&](int rivalTaskType) {
        (void)rivalTaskType;
        if (IsLawWatching(m_Pos) && GetShootingTargetGang() != own) return;
        // A party already shooting, or on a killing order, keeps the target it has.
        if (FrontStep() && FrontStep()->m_Kind == GOAL_SHOOT) return;
        if (m_pTask && m_pTask->m_Order.m_Type == 26) return;
        if (CPerson* t = ChooseTarget(nullptr)) Attack(t);
    };
    auto rivalLeader = [&](CPerson* p) {
        return p && (p->m_Kind == 28 || p->m_Kind == 31) && GangOf(p) != own;
    };
    switch (code) {
        case 0:
            // A guard keeps his post when shots are heard near him; code 4, an attack on himself,
            // still gets an answer.
            if ((m_pTask && m_pTask->m_Order.m_Type == 1) || assigned) return;
            if (m_pBoss && person) {
                const int d = person->GetShootingTargetGang();
                if (d != -1 && d != own && GangOf(person) != own && m_Pos.IsStreetLineClear(person->m_Pos, 0))
                    if (CMessageLog* log = LogFor(own)) log->AddFightMessage(this, person->m_Pos);
            }
            respond(0);
            return;
        case 3:
            if (!assigned) respond(3);
            return;
        case 4:
            if (assigned) return;
            underAttack();
            respond(4);
            return;
        case 2:
        case 5:
            recount();
            return;
        case 9:
            // Any order but guarding takes precedence over this event; without a task the gangster
            // is free to answer.
            if (m_pTask && m_pTask->m_Order.m_Type != 1) return;
            if (rivalLeader(person) && notices(person)) selfDefence(TaskTypeOf(person));
            return;
        case 12: {
            static const int kTypes[] = {12, 18, 19, 21, 25, 26, 27, 28};
            // The missing task is -1 and not 0, since 0 is a real order type; -1 can never match
            // the list.
            const int t = m_pTask ? m_pTask->m_Order.m_Type : -1;
            bool listed = false;
            for (int k : kTypes) listed |= k == t;
            if (!listed || !rivalLeader(person)) return;
            if (IsOutnumbering(person->m_Pos)) {
                CloseTask();
                CTask away;
                away.m_Order.m_Type = 0;
                away.m_Order.m_TargetPos = m_Pos;
                away.m_Order.m_TargetPos.MoveAwayFrom(person->m_Pos, 10);
                away.m_Order.m_Flags |= ORDER_RUN;
                ReplaceTask(away);
            } else if (IsArmed()) {
                ReplaceWithKilling(person);
            }
            return;
        }
        case 20:
            if (!rivalLeader(person)) return;
            // The rival's task is needed for the report entry, which takes the address of his
            // order, so a rival without one is not recorded at all.
            if (notices(person) && person->m_pTask) {
                selfDefence(TaskTypeOf(person));
                if (m_pBoss) {
                    if (CMessageLog* log = LogFor(own)) log->AddSightingMessage(this, person);
                    if (g_pLastWeekReport) g_pLastWeekReport->AddSighting(this, person, &person->m_pTask->m_Order);
                }
            }
            return;
        case 21: {
            // Old targets are dropped before the new look round, so ChooseTarget works on a fresh
            // list. The answer then follows the same kinds as respond(0), but for the person found
            // instead of the event's source.
            PruneTargets();
            LookAround();
            CPerson* found = ChooseTarget(nullptr);
            if (!found) return;
            if (IsLawKind(found->m_Kind)) RespondToLaw(found);
            else if (found->m_Kind == 28 || found->m_Kind == 31) RespondToRival(found, 0, 0);
            else if (found->m_Kind == 29) RespondToRival(PartyLeader(found), 0, 0);
            return;
        }
        // Swallowed here on purpose of the switch: without these cases the codes would reach
        // CHood::React through the default.
        case 10:
        case 23:
        case 24:
        case 25:
            return;
        default:
            CHood::React(source, code);
            return;
    }
}
