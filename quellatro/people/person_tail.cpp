// The tail goal: a person follows a target person, finds out where it is, goes to its last
// known position, patrols and tails it once close; on foot or riding a vehicle. Also the
// watch of a target by a front tail goal and the one-tick run of a tail goal's sub goal.
#include <cstdlib>

#include "city/city.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/people.h"
#include "people/action.h"
#include "people/person.h"
#include "people/task.h"

namespace {

// Without a city the step is 1, which also keeps the division in SightTick valid.
int TickStep() { return g_pCity ? g_pCity->m_TickStep : 1; }

/// The side a person tails for: 15 the law, 0..3 its gang; -1 for kinds that do not tail.
int TailingSide(CPerson& p) {
    if (p.m_Kind == 18 || p.m_Kind == 20) return 15;
    if (p.m_Kind == 28 || p.m_Kind == 31)
        if (CGangMember* m = AsGangMember(&p)) return m->GetGang();
    return -1;
}

/// The sight check falls on every (32 / speed)th tick, staggered.
bool SightTick(const CPerson& p) {
    // At step 4 the check falls on every 8th phase, at step 1 on every 32nd. A step above 32 would
    // divide to 0 and break the modulo, hence the lower limit of 1.
    const int every = std::max(1, 32 / TickStep());
    return (p.m_TickPhase + 16) % every == 0;
}

/// The living target of a tail goal, a replaced one followed by its id; null when none.
CEntity* LiveTarget(CTailGoal& t) {
    auto* target = dynamic_cast<CEntity*>(t.m_pTarget);
    if (target && target->GetStatus() != kAlive) {
        // The replacement is written back to the goal, so later ticks start from it. If none is
        // alive, the goal's target becomes null.
        auto* r = g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(target->m_Id)) : nullptr;
        target = (r && r->GetStatus() == kAlive) ? r : nullptr;
        t.m_pTarget = target;
    }
    return target;
}

// An x of -1 marks a last position that was never set.
bool HasLastPos(const CTailGoal& t) { return t.m_LastPos.m_X != -1; }

bool SameTile(const CMapPos& a, const CMapPos& b) { return a.m_X == b.m_X && a.m_Y == b.m_Y; }

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

/// A walk sub goal heading away from a position.
bool HeadsAway(const CAction* a, const CMapPos& from, const CMapPos& to) {
    if (!a || a->m_Kind != GOAL_WALK) return false;
    // One opposing axis is enough: with the goal at a larger x, sx is 1 and a walk with m_dx -1
    // heads away. An axis the walk does not use is skipped, since 0 would otherwise match -0.
    const int sx = Sign(from.DeltaX(to)), sy = Sign(from.DeltaY(to));
    return (a->m_Data.m_Walk.m_dx && a->m_Data.m_Walk.m_dx == -sx) || (a->m_Data.m_Walk.m_dy && a->m_Data.m_Walk.m_dy == -sy);
}

}  // namespace

void CPerson::TailStep() { RunTail(false); }

void CPerson::TailInVehicle() { RunTail(true); }

// Runs one tick of the tail: check the target, settle the phase from what is seen, act on the
// phase, then tick the sub step. Phase 0 chooses the start, 1 asks around, 2 goes to the last
// known position, 3 searches a little further and 4 stays with the target.
void CPerson::RunTail(bool riding) {
    CAction* front = FrontStep();
    if (!front || front->m_Kind != GOAL_TAIL || !front->m_Data.m_Tail.m_pSubQueue) return;
    const int side = TailingSide(*this);
    if (side < 0) return;
    CTailGoal& t = front->m_Data.m_Tail;
    CActionQueue* nested = t.m_pSubQueue;
    auto endTail = [&]() {
        // Riding, the vehicle stops first; the tail stays until the person is out.
        if (riding && BreakOffInteraction()) return;
        // This frees the tail step, and with it t and nested must no longer be used, so callers
        // return straight after endTail. The front test keeps a step that came in front meanwhile
        // from being deleted instead.
        if (FrontStep() == front) delete m_pTask->m_Steps.PopFront();
        UpdateAnimation();
    };
    // Throws the old sub plan away and plans anew. Riding, TailMoveTo does this, as the vehicle
    // may first have to stop and let the person out.
    auto replan = [&](const CMapPos& to) {
        if (riding) {
            TailMoveTo(to, 1);
            return;
        }
        nested->Clear();
        nested->PlanWalk(m_Pos, to, 1, 0);
        ShareSubPlan();
        UpdateAnimation();
    };
    CEntity* target = LiveTarget(t);
    if (!target) {
        endTail();
        return;
    }
    if (SightTick(*this)) {
        // The flag remembers the last result, so an event goes out only when sight is gained or
        // lost and not at each check.
        if (t.m_Settings & TAIL_IN_SIGHT) {
            if (!IsNear(target)) {
                t.m_Settings &= ~TAIL_IN_SIGHT;
                React(this, 5);
            }
        } else if (FindTargetNear(g_pCity ? g_pCity->FindObjectById(target->m_Id) : nullptr)) {
            t.m_Settings |= TAIL_IN_SIGHT;
            React(this, 2);
        }
    }
    auto* targetPerson = AsPerson(target);
    // The law's side 15 is ruled out first, because side & 3 would turn it into gang 3.
    const bool gangSees = side != 15 && targetPerson && targetPerson->m_abSeenBy[side & 3] != 0;
    const bool reached = (m_pTask->m_Order.m_nSeenBy > 0) || (SameTile(target->m_Pos, m_Pos) && m_Pos.IsOnBuildingTile());
    if (reached) {
        if (riding) BreakOffInteraction();
        // The sub plan is cleared only on entering phase 4; clearing it each tick would wipe out
        // the walk or wait that phase makes.
        if (t.m_Phase != 4) {
            t.m_Phase = 4;
            nested->Clear();
        }
        ShareSubPlan();
        UpdateAnimation();
    } else if (t.m_Phase == 4 && target->m_Pos.IsOnBuildingTile()) {
        // The target was lost into a building, so the tail goes back to phase 2 with that building
        // as its goal. The sub step is ticked here because the return skips the switch.
        t.m_Phase = 2;
        t.m_LastPos = target->m_Pos;
        replan(t.m_LastPos);
        TickSubGoal(front);
        return;
    } else if (gangSees && t.m_Phase != 2) {
        // The queue is left empty on purpose: phase 2 below sees that in the same tick and plans
        // the walk to the position just stored.
        t.m_Phase = 2;
        t.m_LastPos = target->m_Pos;
        nested->Clear();
        ShareSubPlan();
        UpdateAnimation();
    }
    // The start value is three bits, 0 to 7; phase 0 accepts 1 to 4 and ends the tail for the
    // others.
    const int start = static_cast<int>((t.m_Settings >> TAIL_START_SHIFT) & 7), mode = static_cast<int>(t.m_Settings & TAIL_MODE_MASK);
    switch (t.m_Phase) {
        case 0:
            if (start == 0 || start >= 5) {
                endTail();
                return;
            }
            if (start <= 3) {
                if (!HasLastPos(t)) {
                    endTail();
                    return;
                }
                // No walk is planned here. The next tick finds phase 2 with an empty queue and
                // plans it from the last position.
                t.m_Phase = 2;
                break;
            }
            if (side == 15) {
                if (!HasLastPos(t)) {
                    endTail();
                    return;
                }
                t.m_Phase = 2;
                t.m_LastPos = target->m_Pos;
                replan(t.m_LastPos);
            } else {
                // A gang goes straight for a target it can place; anyone else is asked about first.
                const CGangMember* member = AsGangMember(target);
                const CGangster* gangster = target->m_Kind == 28 ? AsGangster(target) : nullptr;
                // Placeable are targets outside the gangs, kind 30, a kind 28 gangster who runs a
                // business, and members of gang 15 other than kind 29. All others go through the
                // asking phase, even with a last position.
                const bool placeable = !member || target->m_Kind == 30 ||
                                       (gangster && (gangster->m_GangsterFlags & GANGSTER_RUNS_BUSINESS)) ||
                                       (member->GetGang() == 15 && target->m_Kind != 29);
                if (HasLastPos(t) && placeable) {
                    t.m_Phase = 2;
                    t.m_LastPos = target->m_Pos;
                    replan(t.m_LastPos);
                } else {
                    t.m_Phase = 1;
                    TickSubGoal(front);
                    return;
                }
            }
            break;
        case 1:
            // Asking moves on only when the previous wait and walk are used up.
            if (!nested->GetCount()) {
                // Away from a hiring site the follower asks where to meet the target; at one
                // he rates the site, and a poor one sends him on to look elsewhere.
                // The walk is shared and set going, or the follower would stand on it; riding,
                // the ride takes him there.
                auto walkTo = [&](const CMapPos& meet) {
                    if (riding) {
                        TailMoveTo(meet, 1);
                        return;
                    }
                    nested->PlanWalk(m_Pos, meet, 1, 0);
                    ShareSubPlan();
                    UpdateAnimation();
                };
                if (!m_Pos.IsTargetBusiness()) {
                    // On foot walkTo does not clear the queue, unlike replan, so this wait
                    // survives beside the walk. Riding, TailMoveTo clears it.
                    nested->PushFrontWait(0, 80);
                    walkTo(GetApproachPoint(targetPerson));
                } else {
                    // Rating 0 looks for another meeting point without naming the target, 1 asks
                    // for the target's own, 2 goes directly to the target, and anything else ends
                    // the tail.
                    const int rate = CanRecruitAt(m_Pos, targetPerson);
                    if (rate == 0 || rate == 1) {
                        const CMapPos meet = GetApproachPoint(rate == 0 ? nullptr : targetPerson);
                        // While the next point is again a business the phase stays 1 and he will
                        // ask there too. Any other point counts as a lead, so phase 2 takes over.
                        if (rate == 0 || meet.IsTargetBusiness()) nested->PushFrontWait(0, 80);
                        else t.m_LastPos = target->m_Pos, t.m_Phase = 2;
                        walkTo(meet);
                    } else if (rate == 2) {
                        t.m_LastPos = target->m_Pos;
                        t.m_Phase = 2;
                        replan(t.m_LastPos);
                    } else {
                        endTail();
                        return;
                    }
                }
            }
            break;
        case 2:
            if (gangSees) {
                if (nested->GetCount()) {
                    // A walk under way is replanned only when the target is nearer than the old
                    // goal: at distance 200 against 500 he turns, at 600 he walks on. The newest
                    // position is stored either way and serves once the walk is done.
                    if (m_Pos.Distance(target->m_Pos) < m_Pos.Distance(t.m_LastPos)) {
                        t.m_LastPos = target->m_Pos;
                        replan(t.m_LastPos);
                    }
                    t.m_LastPos = target->m_Pos;
                } else {
                    replan(t.m_LastPos);
                }
            } else if (!nested->GetCount()) {
                if (!SameTile(m_Pos, t.m_LastPos)) {
                    replan(t.m_LastPos);
                } else {
                    // The last position is reached without finding the target, so one more walk of
                    // 20 towards it is tried before the search is given up.
                    t.m_Phase = 3;
                    CMapPos toward = m_Pos;
                    toward.MoveTowards(target->m_Pos, 20);
                    replan(toward);
                }
            }
            break;
        case 3:
            if (!nested->GetCount()) {
                // Only a gang tail that began with start 4 returns to asking; the others end here.
                if (start == 4 && side != 15) {
                    t.m_Phase = 1;
                    nested->Clear();
                } else {
                    endTail();
                    return;
                }
            }
            break;
        case 4:
            if (!reached) {
                // The target is no longer reached and is not in a building. Phase 2 goes on from
                // the last stored position on the next tick.
                t.m_Phase = 2;
                nested->Clear();
                break;
            }
            t.m_LastPos = target->m_Pos;
            if (mode == 1) {
                FollowAtDistance(front, target, riding);
            } else if (mode == 3 || mode == 4) {
                // An attack aims at the party the target walks with: a hood's is his crew
                // leader's, a policeman's his squad leader's. The gang's boss is elsewhere.
                CMapPos aim = target->m_Pos;
                if (mode == 3) {
                    const CPerson* superior = nullptr;
                    if (auto* h = dynamic_cast<CHood*>(target); h && target->m_Kind == 29) superior = h->m_pCrewLeader;
                    else if (auto* p = dynamic_cast<CPoliceman*>(target); p && (target->m_Kind == 17 || target->m_Kind == 19))
                        superior = p->m_pLeader;
                    // Only the distance test for mode 3 uses this aim. The walk still goes to
                    // m_LastPos, which is the target's own position.
                    if (superior) aim = superior->m_Pos;
                }
                const bool onMyBuilding = SameTile(target->m_Pos, m_Pos) && m_Pos.IsOnBuildingTile();
                const bool done = mode == 3 ? PartyCanHitFrom(aim) : PartyWithinOneTile(target->m_Pos);
                if (done || onMyBuilding) {
                    endTail();
                    return;
                }
                // Planning only when there is no sub step or it leads away lets a useful walk run
                // on, although the target's position is stored anew each tick.
                if (!nested->GetCount()) replan(t.m_LastPos);
                else if (HeadsAway(nested->Front(), m_Pos, t.m_LastPos)) replan(t.m_LastPos);
            } else {
                endTail();
                return;
            }
            break;
        default: break;
    }
    // The phases above may have put a ride or another step in front, and then this tail must not
    // be ticked.
    if (FrontStep() == front) TickSubGoal(front);
}

// Keeps a loose distance with two limits, so that small moves do not make the follower start and
// stop. A waiting one sets off beyond 288 on either axis, a walking one stops within 191 on both.
// At 250 each goes on with what it was doing.
void CPerson::FollowAtDistance(CAction* front, CEntity* target, bool riding) {
    CTailGoal& t = front->m_Data.m_Tail;
    CActionQueue* nested = t.m_pSubQueue;
    CAction* sub = nested->Front();
    const int dx = std::abs(m_Pos.DeltaX(target->m_Pos)), dy = std::abs(m_Pos.DeltaY(target->m_Pos));
    auto walkThere = [&]() {
        if (riding) {
            TailMoveTo(t.m_LastPos, 1);
            return;
        }
        nested->Clear();
        nested->PlanWalk(m_Pos, t.m_LastPos, 1, 0);
    };
    if (sub && sub->m_Kind == GOAL_STOP) {
        if (!(dx <= 288 && dy < 289)) walkThere();
    } else if (sub && sub->m_Kind == GOAL_WALK) {
        if (dx > 191 || dy > 191) {
            if (HeadsAway(sub, m_Pos, t.m_LastPos)) walkThere();
        } else if (PartyOnStreetOrInside()) {
            // The party must be on the street or inside before the walk is broken off; until then
            // the walk continues even at close range.
            nested->Clear();
            nested->PushFrontWait(0, 16);
        }
        ShareSubPlan();
    } else {
        walkThere();
        ShareSubPlan();
    }
    UpdateAnimation();
}

// Sends a tailing person to a position. With a car and more than 10 whole tiles to go, WalkTo
// takes over; otherwise a present ride is broken off or a walk is planned.
void CPerson::TailMoveTo(const CMapPos& pos, int flag) {
    if (GetCar() && static_cast<int>(m_Pos.Distance(pos)) / MAP_SUB_UNITS > 10) {
        WalkTo(pos);
        return;
    }
    if (BreakOffInteraction()) {
        CAction* f = FrontStep();
        // The ride is still in front until the person is out, so no walk is planned yet.
        if (f && f->m_Kind == GOAL_VEHICLE) return;
    }
    if (!m_pTask) return;
    CActionQueue* q = &m_pTask->m_Steps;
    CAction* f = q->Front();
    // Under a tail the walk belongs in its sub queue. Clearing the task's own queue would delete
    // the tail itself.
    if (f && f->m_Kind == GOAL_TAIL && f->m_Data.m_Tail.m_pSubQueue) q = f->m_Data.m_Tail.m_pSubQueue;
    q->Clear();
    q->PlanWalk(m_Pos, pos, flag, 0);
    ShareSubPlan();
    UpdateAnimation();
}

// The watch of a subordinate: it plans no movement of its own, but tells its superior with event 2
// when the target comes into sight and event 5 when it is lost. The sight flag is kept even
// without a superior.
void CPerson::WatchTarget() {
    CAction* front = FrontStep();
    if (!front || front->m_Kind != GOAL_TAIL) return;
    CTailGoal& t = front->m_Data.m_Tail;
    CEntity* target = LiveTarget(t);
    if (target && SightTick(*this)) {
        CEntity* superior = nullptr;
        if (m_Kind == 17 || m_Kind == 19) {
            if (auto* p = dynamic_cast<CPoliceman*>(this)) superior = p->m_pLeader;
        } else if (m_Kind == 29) {
            if (auto* h = dynamic_cast<CHood*>(this)) superior = h->m_pTeamLeader;
        }
        if (t.m_Settings & TAIL_IN_SIGHT) {
            if (!IsNear(target)) {
                t.m_Settings &= ~TAIL_IN_SIGHT;
                if (superior) superior->React(target, 5);
            }
        } else if (FindTargetNear(g_pCity ? g_pCity->FindObjectById(target->m_Id) : nullptr)) {
            t.m_Settings |= TAIL_IN_SIGHT;
            if (superior) superior->React(target, 2);
        }
    }
    // The superior's reaction may have changed this person's steps, so the front is compared again
    // before it is used.
    if (FrontStep() == front) TickSubGoal(front);
}

// Lends the first sub step to the task's main queue, lets the ordinary Tick run it there, and puts
// it back if it is still unfinished. Returns 1 when a sub step ran and 0 when there was none.
int CPerson::TickSubGoal(CAction* goal) {
    if (!goal || goal->m_Kind != GOAL_TAIL || !goal->m_Data.m_Tail.m_pSubQueue || !m_pTask) return 0;
    CActionQueue* nested = goal->m_Data.m_Tail.m_pSubQueue;
    CAction* sub = nested->PopFront();
    if (!sub) {
        nested->PushFrontWait(1, 0);
        // Tick is not called on this path, so the phase that SightTick tests is moved on by hand.
        ++m_TickPhase;
        return 0;
    }
    CTask* task = m_pTask;
    task->m_Steps.PushFront(sub);
    // The action and animation entry are kept over UpdateAnimation, which would otherwise restart
    // the movement each time the sub step is lent out.
    const uint8_t action = m_Variant, entry = m_AnimEntry;
    UpdateAnimation();
    m_Variant = action;
    m_AnimEntry = entry;
    // Cleared only for the nested call, so that Tick can tell it from the person's regular one,
    // and set again straight after.
    m_dwPersonFlags.m_bOuterTick = 0;
    Tick();
    m_dwPersonFlags.m_bOuterTick = 1;
    // Tick may have replaced the task or finished the sub step. The step is therefore looked for
    // by address and not touched unless found; a finished one is gone, and the next call takes its
    // successor.
    if (m_pTask == task) {
        for (CAction* a = task->m_Steps.Front(); a; a = a->m_pNext)
            if (a == sub) {
                task->m_Steps.Remove(sub);
                nested->PushFront(sub);
                break;
            }
    }
    return 1;
}

// For these five order types the tail is run in place of dropping the step, and RunTail itself
// decides when it ends. For the others the front step is deleted; an empty queue gives null, which
// delete ignores.
void CPerson::EndCurrentStep() {
    if (!m_pTask) return;
    const int type = m_pTask->m_Order.m_Type;
    if (type == 15 || type == 20 || type == 24 || type == 26 || type == 29) {
        if (GetCar())
            TailInVehicle();
        else TailStep();
        return;
    }
    delete m_pTask->m_Steps.PopFront();
}
