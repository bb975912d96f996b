// The steps of the gangster's orders: the protocol they share (hold for the hoods, approach,
// arrive, fail, halt, timed work) and the simple orders: going somewhere, guarding, exploring,
// going to a site or back to base, patrolling and ambushing, tailing, waiting and exporting
// goods. Types without a step routine of their own close at once; the business, collection,
// person and building orders are in gangster_orders.cpp.
#include <cstdlib>
#include <vector>

#include "ai/ai_economy.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/crime_tables.h"
#include "foundation/random.h"
#include "foundation/spiral_walk.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "gang/step_tools.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "movement/ai_delivery.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "shell/sound_manager.h"
#include "weekly/message_log.h"

namespace {

enum Speech { kTargetDestroyed1 = 4, kGetLoaded = 20, kUnload = 21, kGuardBusiness = 24 };

using gangsteps::SameTile;
using gangsteps::TickStep;
using gangsteps::TileAt;
using gangsteps::WorkTime;

/// The gang's economy, which keeps the lorries of its transport jobs.
CAiEconomy* EconomyOf(CGangLeader* gang) {
    // The mask keeps the index within the four entries, 0 to 3. Without a gang or a city there is
    // no economy, and both callers check for null.
    return gang && g_pCity ? &g_pCity->m_AiEconomies[gang->m_GangNumber & 3] : nullptr;
}

/// The lorry of the first transport job leaving the warehouse, with the job's destination tile.
CVehicle* WaitingTransport(CGangLeader* gang, const CMapPos& warehouse, CMapPos& destination) {
    CAiEconomy* economy = EconomyOf(gang);
    int dx = 0, dy = 0;
    CVehicle* lorry = economy ? economy->FindJobAt(TileAt(warehouse), dx, dy) : nullptr;
    // The destination is written just when a lorry was found, so otherwise the caller's value
    // stands. 48, 48 is the same place within the tile that StepGoTo uses for home.
    if (lorry) destination = CMapPos(static_cast<int16_t>(dx), static_cast<int16_t>(dy), 48, 48);
    return lorry;
}

/// The lorry's job is dealt with at its far end; 1 when the lorry belongs to one of the jobs.
int HandBackTransport(CGangLeader* gang, CVehicle* lorry) {
    if (CAiEconomy* economy = EconomyOf(gang))
        for (CAiDelivery* job : economy->m_Deliveries)
            // Completed here, the job is not delivered again when the lorry stands at its end.
            if (job && job->m_pVehicle == lorry) return economy->CompleteJob(*job);
    return 0;
}

}  // namespace

// ---- the shared protocol ----

void CGangster::HoldForHoods() {
    // Puts a wait before the other steps and leaves the stage alone, so the next run of the step
    // routine enters the same case and asks again.
    m_pTask->m_Steps.PushFrontWait(1, 0);
    UpdateAnimation();
}

// On 0 the wait has already been queued. A caller must return at once without changing the stage,
// or the step would be skipped while the hoods are still on their way.
int CGangster::HoodsReady() {
    if (IsPartyReady()) return 1;
    HoldForHoods();
    return 0;
}

void CGangster::ApproachSite() {
    COrder& o = m_pTask->m_Order;
    // TravelToTarget takes its goal from the order, so the order briefly points to a place outside
    // the site. Putting the site back matters: stage 1 looks for the entrance from it, not from
    // the street.
    const CMapPos remembered = o.m_TargetPos;
    if (o.m_TargetPos.IsOnBuildingTile()) o.m_TargetPos.MoveOutsideSiteFor(GetGang());
    TravelToTarget();
    o.m_TargetPos = remembered;
    o.SetStage(1);
}

void CGangster::NotifyTarget() {
    const CMapPos& t = m_pTask->m_Order.m_TargetPos;
    ApplyToTile(t.m_X, t.m_Y, 11, 3, 0);
}

// Returns 0 when there is no entrance, when work cannot go unseen or when the law watches; 2 when
// a called-off order was halted; 1 when the party is walking to the door. Just the last sets stage
// 2, so a caller must deal with 0 itself and leave 2 alone.
int CGangster::Arrive(int facing, bool unseen, bool watched) {
    COrder& o = m_pTask->m_Order;
    // The party walks to the door; the order keeps the site itself as its target.
    const CMapPos site = o.m_TargetPos;
    CMapPos door = site;
    if (!door.MoveToSiteEntrance(GetGang())) return 0;
    if (unseen && !CanWorkUnseen(site)) return 0;
    if (watched && IsLawWatching(site)) return 0;
    // The flag is cleared before Halt, so the calling off is acted on once. It comes after the
    // checks above, so a site without an entrance gives 0 even when the order was called off.
    if (o.m_Flags & ORDER_CALLED_OFF) {
        o.m_Flags &= ~ORDER_CALLED_OFF;
        Halt();
        return 2;
    }
    o.m_TargetPos = door;
    WalkPartyToTarget(facing);
    // Must be put back before NotifyTarget, which reads the order's target and is meant to reach
    // the site, not the door.
    o.m_TargetPos = site;
    NotifyTarget();
    o.SetStage(2);
    return 1;
}

void CGangster::Speak(int line, int answer, const CEntity* voice) {
    // Speech is for the player's gang; the steps of the other gangs run through here silently. The
    // position is turned into sub-units, and without a second voice the answer's sex is passed as
    // 0.
    if (!m_pBoss || !m_pBoss->IsPlayerGang() || !g_pSoundManager) return;
    g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY,
                                 line, GetSex(), answer, voice ? voice->GetSex() : 0, 0, 0);
}

void CGangster::FailureSpeech() {
    // Heard only: the choice comes from the machine's own generator.
    Speak(kTargetDestroyed1 + (SystemRandom() & 1));
}

void CGangster::FailureReport() {
    const int g = GetGang();
    if (!m_pBoss || !m_pTask || g < 0 || g > 3 || !g_pCity) return;
    // Just orders with the team or the gathering flag get a message; a gangster's other orders
    // fail with speech alone.
    if (!(m_pTask->m_Order.m_Flags & (ORDER_TEAM | ORDER_GATHERING))) return;
    if (CMessageLog* log = g_pCity->m_MessageLogs[g])
        log->AddOrderFailedMessage(this, m_pTask->m_Order.m_Type);
}

// Marks the order done but does not close it: the next run of the step routine finds ORDER_DONE
// and closes the task there. Callers return right after it.
void CGangster::Fail() {
    FailureSpeech();
    FailureReport();
    m_pTask->m_Order.m_Flags |= ORDER_DONE;
}

// ---- dispatch by type ----

void CGangster::RunStepRoutine() {
    // A target promoted, demoted, arrested or taken away since the last step has left its id to
    // the object that replaced it: the order follows that one.
    if (auto* e = dynamic_cast<CEntity*>(m_pTask->m_Order.m_pTarget); e && e->GetStatus() == kDeleted)
        m_pTask->m_Order.CheckTarget();
    const int type = m_pTask->m_Order.m_Type;
    // A go-to order without a target is an empty one and is thrown away. A called-off order is let
    // through, because stage 0 of StepGoTo picks the place for it. The return is needed, as there
    // is no task left to step.
    if (type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1 &&
        !(m_pTask->m_Order.m_Flags & ORDER_CALLED_OFF)) {
        delete m_pTask;
        m_pTask = nullptr;
        return;
    }
    switch (type) {
        case 0:
            StepGoTo();
            break;
        case 1:
            StepGuard();
            break;
        case 12:
            StepExplore();
            break;
        case 13:
            StepGoToSite();
            break;
        case 14:
        case 23:
            StepPatrol();
            break;
        case 16:
            StepReturnToBase();
            break;
        case 29:
            StepTail();
            break;
        case 30:
            StepWait();
            break;
        case 31:
            StepExportGoods();
            break;
        case 2:
            StepRun();
            break;
        case 6:
            StepBuy();
            break;
        case 7:
            StepCollectProtection();
            break;
        case 8:
            StepDonate();
            break;
        case 9:
            StepSetUp();
            break;
        case 17:
            StepBribe();
            break;
        case 18:
            StepExtort();
            break;
        case 19:
            StepIntimidate();
            break;
        case 20:
            StepKidnap();
            break;
        case 21:
            StepRaid();
            break;
        case 24:
        case 26:
            StepAttackPerson();
            break;
        case 25:
        case 27:
        case 28:
            StepAttackBuilding();
            break;
        case 15:
            StepRecruit();
            break;
        default:
            // Type 4 ends here too: StepGoTo gives it to a finished gathering, so the task closes
            // on the run after its short wait.
            CloseTask();
            break;
    }
}

void CGangster::StepGoTo() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        // The two flags decide what follows the arrival. One of them alone turns the order into
        // plain waiting; neither, or both with ORDER_WAITING_FOR_HOODS, reports to the team leader
        // first; both without it lead to a short wait and then the end.
        const bool team = (o.m_Flags & ORDER_TEAM) != 0, gathering = (o.m_Flags & ORDER_GATHERING) != 0;
        if (o.m_Flags & ORDER_CALLED_OFF) {
            CloseTask();
        } else if (team != gathering) {
            // The same task goes on as type 30. The stage must go back to 0, where StepWait places
            // the party, and ORDER_DONE must go, so that the changed order starts as an unfinished
            // one.
            o.m_Type = 30;
            o.SetStage(0);
            o.m_Flags &= ~ORDER_DONE;
        } else if (!gathering || (o.m_Flags & ORDER_WAITING_FOR_HOODS)) {
            // The party is at the meeting place: the team leader books the shared order.
            if (m_pTeamLeader) m_pTeamLeader->OnOrderReport(o, this);
            o.m_Type = 30;
            o.SetStage(0);
            // The flag added here later sends StepWait into its short waits, in which it keeps
            // asking the team leader for a new plan.
            o.m_Flags = (o.m_Flags & ~ORDER_DONE) | ORDER_WAITING_FOR_HOODS;
        } else {
            m_pTask->m_Steps.PushFrontWait(0, 32);
            // RunStepRoutine has no case for type 4, so after the 32 of waiting the order falls to
            // its default and is closed.
            o.m_Type = 4;
            UpdateAnimation();
        }
        return;
    }
    switch (o.GetStage()) {
        case 0:
            // This is the retreat: it does not wait for the hoods, and it chooses its own target.
            // The choice is 15 away from the danger, else 15 towards home when that is at least
            // 1440 off on either axis, else 15 in a random direction.
            if (o.m_Flags & ORDER_CALLED_OFF) {
                CMapPos target = m_Pos;
                // The boss's base serves as home; a gangster without a boss goes by his own home
                // position.
                const int gx = m_pBoss ? m_pBoss->m_BasePos.m_X : m_HomeX;
                const int gy = m_pBoss ? m_pBoss->m_BasePos.m_Y : m_HomeY;
                const CMapPos home(static_cast<int16_t>(gx), static_cast<int16_t>(gy), 48, 48);
                // Away from the danger first; with none near, home or anywhere.
                if (const CMapPos danger = FindDangerCentre(); danger != m_Pos) {
                    target.MoveAwayFrom(danger, 15);
                    HOST_LOG("gang", Debug, "gang %d retreat from danger at %d,%d", GetGang(), danger.m_X,
                             danger.m_Y);
                } else if (std::abs(m_Pos.DeltaX(home)) >= 1440 || std::abs(m_Pos.DeltaY(home)) >= 1440)
                    target.MoveTowards(home, 15);
                else
                    target.MoveRandomDirection(15);
                CMapPos journey = target;
                // Nobody can end a flight inside a closed block, so the way is planned to a place
                // outside, while the order gets the chosen target back once the planning is done.
                if (journey.IsOnBuildingTile()) journey.MoveOutsideSiteFor(GetGang());
                o.m_TargetPos = journey;
                if (IsInInteraction()) {
                    TravelToTarget();
                } else {
                    m_pTask->m_bPlanned = 0;
                    m_pTask->Plan(m_Pos);
                    ShareTask();
                    UpdateAnimation();
                }
                o.m_TargetPos = target;
                o.SetStage(1);
                return;
            }
            if (o.m_TargetPos.m_X == -1) {
                o.m_Flags |= ORDER_DONE;
                return;
            }
            if (!HoodsReady()) return;
            if (GetSplitState() == 1) o.m_Flags |= ORDER_RUN;
            ApproachSite();
            return;
        case 1:
            // A retreat has no door to find, so it skips the arrival; stage 2 waits for the hoods
            // and the order then closes in the done branch.
            if (o.m_Flags & ORDER_CALLED_OFF) {
                o.SetStage(2);
                return;
            }
            if (!HoodsReady()) return;
            // Unlike Arrive, this moves the order's own target to the entrance, and NotifyTarget
            // then works on that tile.
            if (o.m_TargetPos.MoveToSiteEntrance(GetGang())) {
                WalkPartyToTarget(0);
                NotifyTarget();
                o.SetStage(2);
            } else {
                FailureSpeech();
                // Failing ends in the same done branch as arriving, so the party still waits or
                // reports from where it stands. The log is told just when the target lies on a
                // building tile.
                o.m_Flags |= ORDER_DONE;
                if (o.m_TargetPos.IsOnBuildingTile()) FailureReport();
            }
            return;
        case 2:
            if (HoodsReady()) o.m_Flags |= ORDER_DONE;
            return;
        default:
            // An unexpected stage ends the order instead of leaving the gangster without a next
            // step.
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepGuard() {
    COrder& o = m_pTask->m_Order;
    // Done means on post here, not finished. While the gangster stands on the target tile the
    // order waits 12000 at a time and stays open; the flag stays set, so each run comes back to
    // this check.
    if (o.m_Flags & ORDER_DONE) {
        CMapPos door = o.m_TargetPos;
        if (SameTile(o.m_TargetPos, m_Pos)) {
            m_pTask->m_Steps.PushFrontWait(0, 12000);
            UpdateAnimation();
        } else if (door.MoveToSiteEntrance(GetGang())) {
            // He has been drawn off his post, by a fight for example. As long as the entrance can
            // still be found the order starts again from the journey; otherwise it closes.
            o.m_Flags &= ~ORDER_DONE;
            o.SetStage(0);
        } else {
            CloseTask();
        }
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            if (SameTile(o.m_TargetPos, m_Pos))
                o.m_Flags |= ORDER_DONE;
            else
                ApproachSite();
            return;
        case 1:
            if (!HoodsReady()) return;
            // The target itself becomes the entrance tile, and that is the tile the done branch
            // later compares with m_Pos to see whether he is still at his post.
            if (!o.m_TargetPos.MoveToSiteEntrance(GetGang())) {
                Fail();
            } else if (o.m_Flags & ORDER_CALLED_OFF) {
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
            } else {
                WalkPartyToTarget(0);
                Speak(kGuardBusiness);
                NotifyTarget();
                o.SetStage(2);
            }
            return;
        case 2:
            if (HoodsReady()) o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepExplore() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            // The stages run in a circle, 0 to 3 and back here, one building each time round.
            // Getting the own position back means there is nothing left to explore, and that ends
            // the order.
            o.m_TargetPos = FindTargetTileNear();
            if (o.m_TargetPos == m_Pos) {
                o.SetStage(4);
                o.m_Flags |= ORDER_DONE;
            } else {
                ApproachSite();
            }
            return;
        case 1: {
            if (!HoodsReady()) return;
            // Exploring asks to work unseen. Just 0 is handled: 1 has already moved to stage 2,
            // and 2 has halted the order. After a failure stage 0 looks for another building.
            if (Arrive(10, true) == 0) {
                FailureSpeech();
                if (auto* b = PlotOf(TileAt(m_Pos)))
                    b->SetPlotFlags(static_cast<uint16_t>(b->GetPlotFlags() | 2u));
                o.SetStage(0);
            }
            return;
        }
        case 2:
            // Inside the building: the work starts with the full working time.
            SetPosition(o.m_TargetPos);
            o.m_nParamA = static_cast<uint16_t>(WorkTime(12));
            o.SetStage(3);
            return;
        case 3: {
            if (o.m_nParamA > 0) {
                // The remainder is worked out as an int and held at 0, because the counter is an
                // unsigned 16-bit number: 3 left with a tick of 5 gives -2, which would be stored
                // as 65534 and start a very long wait.
                const int left = o.m_nParamA - TickStep();
                o.m_nParamA = static_cast<uint16_t>(left > 0 ? left : 0);
                if (o.m_nParamA > 0) return;
            }
            const int g = GetGang();
            if (auto* b = PlotOf(TileAt(m_Pos))) {
                // The reward comes when the working time has run out, so a gangster called away
                // earlier has learnt nothing about the place or the man who runs it.
                b->SetGangFlag(g);
                CEntity* runner = b->GetRunner();
                if (runner && (runner->m_Kind == 28 || runner->m_Kind == 30 || runner->m_Kind == 31))
                    if (auto* m = dynamic_cast<CGangMember*>(runner)) m->SetKnownToGang(g);
            }
            // Premises hidden behind this front are found by a quiet enough visitor.
            ExplorePremises(m_Pos);
            // Marks the tile in the order's second area, which keeps a record of the places this
            // order has explored.
            o.m_AreaB.SetBit(m_Pos.m_X, m_Pos.m_Y);
            o.m_nParamA = static_cast<uint16_t>(WorkTime(12));
            o.SetStage(0);
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepGoToSite() {
    COrder& o = m_pTask->m_Order;
    // Types 13 and 16 share this routine, the second through StepReturnToBase, and the order type
    // is all that tells them apart.
    const bool home = o.m_Type == 16;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            // With m_bViewed set the party does not go straight home but to a random building
            // within 25. This must come before the SameTile test, which has to judge the new
            // target.
            if (home && m_dwMemberFlags.m_bViewed) o.m_TargetPos.RandomBuildingNear(25);
            if (SameTile(o.m_TargetPos, m_Pos)) {
                o.SetStage(2);
                o.m_Flags |= ORDER_DONE;
            } else {
                ApproachSite();
            }
            return;
        case 1:
            if (!HoodsReady()) return;
            // For the way home the entrance is not looked up at all: the test stops at home, the
            // target stays as it is, and this stage cannot fail.
            if (home || o.m_TargetPos.MoveToSiteEntrance(GetGang())) {
                WalkPartyToTarget(0);
                NotifyTarget();
                o.SetStage(2);
            } else {
                o.m_Flags |= ORDER_DONE;
            }
            return;
        case 2:
            if (HoodsReady()) o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepReturnToBase() {
    StepGoToSite();
}

void CGangster::StepPatrol() {
    COrder& o = m_pTask->m_Order;
    // Tested on every run and before the done check, so an emptied area ends the patrol in the
    // same run, at whatever stage it stands.
    if (o.m_Area.IsEmpty()) o.m_Flags |= ORDER_DONE;
    if (o.m_Flags & ORDER_DONE) {
        // Type 14 closes at once, while type 23 first waits until the hoods have gathered.
        if (o.m_Type == 14 || HoodsReady()) CloseTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            o.m_TargetPos = PickRandomAreaPoint();
            // Set before the travelling starts, so the next run, after the walk, finds stage 1 and
            // goes on to another point.
            o.SetStage(1);
            // On a type 14 patrol a gangster with a car goes to the point with WalkTo, while in
            // the other cases TravelToTarget decides how he gets there.
            if (o.m_Type == 14 && m_pCar)
                WalkTo(o.m_TargetPos);
            else
                TravelToTarget();
            return;
        case 1:
            if (o.m_Flags & ORDER_CALLED_OFF) {
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
            } else {
                // Goes back for a new random point, so a patrol has no end of its own: it lasts
                // until it is called off, replaced or left without an area.
                o.SetStage(0);
            }
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepTail() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    // The tail is set up once, at stage 0. Coming back here at a later stage means the tail goal
    // has run out, so the order is done.
    if (o.GetStage() != 0) {
        o.m_Flags |= ORDER_DONE;
        return;
    }
    if (!HoodsReady()) return;
    o.m_nSeenBy = 0;
    o.SetStage(1);
    m_pTask->m_Steps.PushFrontSubQueue(o.m_pTarget, o.m_TargetPos, 1, GetSplitState() != 0 ? 3 : 4);
    CAction* tail = m_pTask->m_Steps.Front();
    auto* target = dynamic_cast<CPerson*>(o.m_pTarget);
    // The goal just pushed should be at the front; the kind is checked because m_Tail is valid for
    // a tail goal alone.
    if (tail && tail->m_Kind == GOAL_TAIL) {
        uint32_t& settings = tail->m_Data.m_Tail.m_Settings;
        // Brings the in-sight mark into line with where the target is now, before ShareTask deals
        // with the party. If he is found, the whole party counts as seeing him: 3 followers give
        // 4. Later changes come through the recount in React.
        if ((settings & TAIL_IN_SIGHT) && !IsNear(target)) {
            settings &= ~TAIL_IN_SIGHT;
            o.m_nSeenBy = 0;
        } else if (!(settings & TAIL_IN_SIGHT) && target && FindTargetNear(target)) {
            settings |= TAIL_IN_SIGHT;
            o.m_nSeenBy = m_Followers.m_Count + 1;
        }
    }
    ShareTask();
    UpdateAnimation();
}

void CGangster::StepWait() {
    COrder& o = m_pTask->m_Order;
    if (o.GetStage() == 0) {
        // The waiting place is wherever the gangster stands now, whatever target the order had
        // before it was turned into a wait.
        o.m_TargetPos = m_Pos;
        if (GetSplitState() == 1) o.m_Flags |= ORDER_RUN;
        if (!PartyOnStreetOrInside()) {
            CMapPos start = o.m_TargetPos;
            if (start.IsOpenStreetTile())
                start.SnapToWalkableQuadrant();
            else
                start.FindNearestStreet();
            CSpiralWalk spiral;
            // One spiral serves the whole party: the gangster takes its first place and each
            // follower the next one, so they spread out round the start instead of piling up on
            // one spot.
            spiral.Init(start);
            CMapPos to;
            spiral.Next(to);
            m_pTask->m_Steps.Clear();
            m_pTask->m_Steps.PlanWalk(m_Pos, to, 0, 0);
            UpdateAnimation();
            for (CGangMember* f : FollowersNow(m_Followers)) {
                // A follower may have no task yet, and the next line already uses it.
                f->EnsureTask();
                f->m_pTask->m_Steps.Clear();
                spiral.Next(to);
                f->m_pTask->m_Steps.PlanWalk(f->m_Pos, to, 0, 0);
                f->UpdateAnimation();
            }
        }
        o.SetStage(1);
        return;
    }
    // Neither branch sets ORDER_DONE, so waiting goes on until another order takes its place. A
    // party waiting for its next team order asks the leader to plan again every 32, drops its
    // queued tasks and is soon ready; any other waits 12000 at a time.
    if (o.m_Flags & ORDER_WAITING_FOR_HOODS) {
        if (m_pTeamLeader) m_pTeamLeader->m_bReplan = 1;
        m_pTask->m_Steps.PushFrontWait(0, 32);
        UpdateAnimation();
        m_Tasks.DeleteAll();
    } else {
        m_pTask->m_Steps.PushFrontWait(0, 12000);
        UpdateAnimation();
    }
}

void CGangster::StepExportGoods() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    // Holds the order by reference, so it looks at the current target. It is asked at the start
    // and again on arrival, as the tile may have changed during the journey.
    auto isWarehouse = [&o] {
        CMapTile* t = TileAt(o.m_TargetPos);
        return t && t->GetKind() == kTileWarehouse;
    };
    switch (o.GetStage()) {
        case 0:
            if (!isWarehouse()) {
                Fail();
                return;
            }
            TravelToTarget();
            o.SetStage(1);
            return;
        case 1: {
            if (o.m_Flags & ORDER_CALLED_OFF) {
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
                return;
            }
            Speak(kGetLoaded);
            if (!isWarehouse()) {
                Fail();
                return;
            }
            // Starts as the present target and is overwritten by WaitingTransport when it finds a
            // lorry.
            CMapPos destination = o.m_TargetPos;
            CVehicle* truck = WaitingTransport(m_pBoss, o.m_TargetPos, destination);
            // Nothing waits to be loaded: the order fails as with no warehouse at all.
            if (!truck) {
                Fail();
                return;
            }
            // From here on the order's target is the far end of the transport, no longer the
            // warehouse. The lorry becomes the gangster's car before WalkTo, and its flag bit 4
            // stays set until stage 2 clears it.
            o.m_TargetPos = destination;
            m_pCar = truck;
            truck->m_Flags |= 4u;
            WalkTo(destination);
            o.SetStage(2);
            return;
        }
        case 2: {
            // The car is looked up afresh, since the gangster may have lost it on the way; without
            // it the delivery counts as failed.
            auto* truck = dynamic_cast<CVehicle*>(m_pCar);
            if (truck) {
                truck->m_Flags &= ~4u;
                truck->DropFirstStep();
            }
            // Succeeds just when the lorry still belongs to one of the gang's jobs. Fail is not
            // called otherwise, because ORDER_DONE is set below for both outcomes.
            if (truck && HandBackTransport(m_pBoss, truck)) {
                Speak(kUnload);
                o.SetStage(3);
            } else {
                FailureSpeech();
                FailureReport();
            }
            o.m_Flags |= ORDER_DONE;
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::Retreat(CPerson* other) {
    // A party already retreating keeps its way; otherwise each new scare would throw away the
    // flight and begin another.
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && (m_pTask->m_Order.m_Flags & ORDER_CALLED_OFF)) return;
    HOST_LOG("gang", Debug, "gang %d party retreats, order type %d", GetGang(),
             m_pTask ? m_pTask->m_Order.m_Type : -1);
    CTask retreat;
    retreat.m_Order.m_Type = 0;
    // ORDER_CALLED_OFF is what makes a go-to order a retreat: StepGoTo picks the place to run to
    // and closes the order at the end, and React lets nothing but code 6 through meanwhile.
    retreat.m_Order.m_Flags |= ORDER_RUN | ORDER_CALLED_OFF;
    ReplaceTask(retreat);
    // In these cases the new order alone has to do: stage 0 of StepGoTo travels in its own way
    // during an interaction, and with no opponent there is nobody to flee from.
    if (IsInInteraction() || !other) return;
    // Comes after ReplaceTask, so the flight belongs to the retreat and not to the order just
    // dropped. The followers flee from the same person, each from his own place.
    FleeFrom(other);
    for (CGangMember* f : FollowersNow(m_Followers)) f->FleeFrom(other);
}
