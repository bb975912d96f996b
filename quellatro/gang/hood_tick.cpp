// The hood's tick: the front step of its task kind by kind, the periodic look-around and
// report gated by its tick counter, the fall and the lying dead with every link let go.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/task.h"
#include "shell/sound_manager.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

namespace {

// Falls back to 1 without a city or with a step of zero, so that Every can divide by the result.
int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

/// 1 when the counter is a multiple of base / tick step (a pace kept at every speed).
bool Every(int counter, int base) {
    // With a base of 20 and a tick step of 4 this gives every 5th count. A step larger than the
    // base would divide to 0, so the pace is held at 1 at least, since a remainder by 0 is
    // undefined.
    const int n = std::max(1, base / TickStep());
    return counter % n == 0;
}

}  // namespace

void CHood::Tick() {
    // A held member walks behind his custodian whatever step he is on.
    if (m_dwMemberFlags.m_bHeld) CGangMember::KeepPace();
    const int directions = DirectionCount();
    // A facing kept from an animation with more directions may lie out of range for the present
    // one. Both are then reset to a pair four apart, the same relation TickFall sets up.
    if (m_Anim >= directions || m_Anim2 >= directions) {
        m_Anim = 0;
        m_Anim2 = 4;
    }
    if (GetStatus() == kDead) return;
    if (!m_pTask) {
        if (GetStatus() == kDying) Collapse();
        else UpdateAnimation();
        return;
    }
    // A task without steps left has three outcomes: a hood no longer alive collapses, one with any
    // leader is given a wait step and order type 4, and one on the city's civilian list replans.
    // The last two still get the gang member's tick.
    CAction* front = FrontStep();
    if (!front) {
        if (!IsAlive()) {
            Collapse();
            return;
        }
        if (m_pBoss || m_pCrewLeader || m_pTeamLeader) {
            m_pTask->m_Steps.PushFrontWait(1, 0);
            m_pTask->m_Order.m_Type = 4;
            UpdateAnimation();
        } else if (g_pCity && ListContains(g_pCity->m_Civilians, static_cast<CPerson*>(this))) {
            Replan();
        }
        CGangMember::Tick();
        return;
    }
    switch (front->m_Kind) {
        case GOAL_STOP: TickWait(front); break;
        case GOAL_WALK: TickWalkLeg(front); break;
        case GOAL_SHOOT: TickShoot(front); break;
        case GOAL_DIE: TickFall(front); break;
        case GOAL_TAIL: TickTail(); break;
        case GOAL_SCAN: TickScan(); break;
        case GOAL_THROW: TickThrow(front); break;
        case GOAL_VEHICLE: TickVehicleGoal(front); break;
        case GOAL_WAIT_NEAR: TickWaitBeside(front); break;
        case GOAL_CLOSE_COMBAT: TickCloseCombatStep(front); break;
        case GOAL_HOLD: TickHoldStep(front); break;
        default: CGangMember::Tick(); break;
    }
}

// ---- shared pieces ----

void CHood::EndFront() { EndStep(); }


// Takes the front step off without going through EndStep. The queue is handed his present
// position, since he may not stand where the removed step would have left him.
void CHood::DropFront() {
    CActionQueue* q = Steps();
    if (!q) return;
    CAction* a = q->PopFront();
    q->ReplanFirstWalk(m_Pos);
    delete a;
    UpdateAnimation();
}

// Each counter stops at 0. Without the test an unsigned byte would wrap from 0 to 255.
void CHood::CountDownSightings() {
    for (uint8_t& b : m_abSeenBy)
        if (b) --b;
}

void CHood::ReportSighting() {
    CPerson* seen = ChooseTarget(nullptr);
    if (!seen) return;
    // A hood tells its boss; one without a boss, and the ranks above, react themselves.
    if (m_Kind == 29 && m_pCrewLeader) m_pCrewLeader->React(seen, 0);
    else React(seen, 0);
}

// ---- waiting and walking ----

void CHood::TickWait(CAction* front) {
    // Gang 15 gets the plain person's tick only: no looking around, no reports and no pending
    // events.
    if (GetGang() == 15) {
        CPerson::Tick();
        return;
    }
    // The masks spread the work: he looks around at phases 0, 32 and 64, reports at 0 and 64, and
    // handles pending events at 8, 24 and 40, so events never share a tick with the look-around.
    ++m_TickPhase;
    if ((m_TickPhase & 31) == 0) LookAround();
    if ((m_TickPhase & 63) == 0) ReportSighting();
    if (((m_TickPhase + 8) & 15) == 0) ProcessPendingEvent();
    // The calls above may have changed the queue, so the pointer is only compared here and not
    // read.
    if (FrontStep() == front) CGangMember::Tick();
}

void CHood::TickWalkLeg(CAction*) {
    if (GetGang() == 15) {
        CPerson::Tick();
        return;
    }
    // While walking the look-around falls on phases 16, 48 and 80, apart from the reports at 0 and
    // 64 and the events at 8, 24 and 40.
    if (((m_TickPhase + 16) & 31) == 0) LookAround();
    if (Every(m_TickPhase, 20)) ChooseGait();
    if ((m_TickPhase & 63) == 0) ReportSighting();
    if (((m_TickPhase + 8) & 15) == 0) ProcessPendingEvent();
    // The position is noted before the base tick, so that the area is touched only on ticks that
    // really moved him.
    const int16_t x = m_Pos.m_X, y = m_Pos.m_Y;
    CGangMember::Tick();
    if (m_Pos.m_X != x || m_Pos.m_Y != y) ApplyToArea(1, 1, 9, 0);
}

// The front step is remembered first. If looking around or an event puts another step in front,
// the target is not watched this tick.
void CHood::TickTail() {
    CAction* front = FrontStep();
    if (m_TickPhase % 12 == 0) LookAround();
    if (Every(m_TickPhase, 20)) ChooseGait();
    if (((m_TickPhase + 8) & 15) == 0) ProcessPendingEvent();
    if (FrontStep() == front) WatchTarget();
}

void CHood::TickScan() {
    CAction* front = FrontStep();
    if (Every(m_TickPhase, 32)) LookAround();
    // At tick step 1 events come at phases 8 and 24, between the look-arounds at 0 and 32. At step
    // 4 the paces shrink to 4 and 8, so both fall together on multiples of 8.
    if (Every(m_TickPhase + 8, 16)) {
        ProcessPendingEvent();
        if (FrontStep() != front) return;
    }
    AdvanceFrame();
}

// ---- falling and lying dead ----

void CHood::TickFall(CAction* front) {
    // The fall plays up to two animations. With m_State at 0 the first runs out and the death
    // action starts from frame 0; the second run ends in LieDead. On the burning row the first run
    // already ends there.
    CDieGoal& g = front->m_Data.m_Die;
    CountDownSightings();
    ++m_TickPhase;
    const int count = FrameCount();
    const int frame = m_Frame + TickStep();
    // The frame is clamped to the last one for the lookup, and the length is scaled by the tick
    // step so that the body slides equally far at any speed. Where no tile exists he falls on the
    // spot.
    const int length = StepLength(std::min(frame, count - 1)) * TickStep();
    const CMapPos next = MovedBy(m_Pos, g.m_dx * length, g.m_dy * length);
    if (g_pCity && g_pCity->GetTile(next.m_X, next.m_Y)) MoveOnMap(next, false);
    if (frame < count - 1) {
        m_Frame = static_cast<uint8_t>(frame);
        return;
    }
    m_Frame = static_cast<uint8_t>(count - 1);
    const bool special = m_AnimRow == ROW_BURNING;
    if (!g.m_State && !special) {
        g.m_State = 1;
        const bool even = m_Variant >= 23 && m_Variant <= 26;
        // Facings go in pairs, and the variant picks one of the pair. From facing 5, variants 23
        // to 26 give 4 with m_Anim2 at 0; the others keep 5 with m_Anim2 at 1.
        m_Anim = static_cast<uint8_t>((m_Anim / 2) * 2 + (even ? 0 : 1));
        m_Anim2 = static_cast<uint8_t>((m_Anim + 4) % 8);
        SetAction(ACTION_DEATH);
        m_Frame = 0;
        return;
    }
    LieDead(special);
}

// The log and the weekly report come first, while his status and links still stand: the casualty
// test needs the status from before kDead, and the removals below need the leader pointers to find
// their lists.
void CHood::LieDead(bool special) {
    city* c = g_pCity;
    const int gang = GetGang();
    CMessageLog* log = c && gang >= 0 && gang <= 3 ? c->m_MessageLogs[gang] : nullptr;
    if (special) {
        if (g_pLastWeekReport) g_pLastWeekReport->AddDeparted(this);
        if (log) log->AddDeadMessage(this);
    } else {
        if (log) log->AddDeadMessage(this);
        if (g_pLastWeekReport) {
            g_pLastWeekReport->AddDeparted(this);
            if (GetStatus() != kBurning) g_pLastWeekReport->AddCasualty(this, CLastWeekReport::kCauseGunfire);
        }
    }
    ForgetTargets();
    SetStatus(kDead);
    bool unowned = false;
    if (c) {
        if (m_Kind == 29) c->m_HireHoods.Remove(this);
        c->m_ExtraTickPersons.Remove(this);
    }
    // The cast relies on m_Kind naming the object's true class.
    if (m_Kind == 28) {
        auto* self = static_cast<CGangster*>(this);
        if (m_pTeamLeader) m_pTeamLeader->m_SubLeaders.Remove(self);
        if (m_pBoss) m_pBoss->m_Gangsters.Remove(self);
        unowned = true;
    } else if (m_Kind == 29) {
        if (m_pCrewLeader) m_pCrewLeader->m_Followers.Remove(this);
        if (m_pBoss)
            for (CList<CGangMember>* list : {&m_pBoss->m_Members, &m_pBoss->m_Members2, &m_pBoss->m_Candidates})
                list->Remove(this);
        if (c) {
            c->m_Civilians.Remove(this);
            c->m_HirePool.Remove(this);
            c->m_LeavingPersons.Remove(this);
        }
        if (m_pTeamLeader) {
            m_pTeamLeader->m_Hoods.Remove(this);
            m_pTeamLeader->m_Captured.Remove(this);
        }
        unowned = true;
    }
    if (CMapTile* t = c ? c->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr) {
        // The mark is ORed in so that the tile's other bits survive. The body then changes from an
        // object of the tile to an occupant.
        t->SetMark(static_cast<uint8_t>(t->GetMark() | 2));
        t->RemoveObject(this);
        t->AddOccupant(this);
    }
    // The body lies until the dead are cleared; a lieutenant's stays with his gang's list.
    if (c && unowned) c->m_DeleteQueue.AddUnique(this);
    if (CActionQueue* q = Steps()) q->Clear();
    m_pTeamLeader = nullptr;
    m_pCrewLeader = nullptr;
    m_pBoss = nullptr;
    m_pFormerBoss = nullptr;
    m_Tasks.DeleteAll();
}

// ---- throwing, riding, standing by ----

void CHood::TickThrow(CAction* front) {
    CThrowGoal& t = front->m_Data.m_Throw;
    // Capped at 255 because the frame is a byte. The throw happens on the first tick at frame 8 or
    // later, so at step 3 the frames 3 and 6 pass and 9 throws; m_State stops a second one.
    m_Frame = static_cast<uint8_t>(std::min(255, m_Frame + TickStep()));
    if (!t.m_State) {
        if (m_Frame < 8) return;
        t.m_State = 1;
        ++m_ShotsFired;
        // Nothing is launched when the aim is within 30 on both axes, though the shot has been
        // counted.
        if (std::abs(m_Pos.DeltaX(t.m_Pos)) > 30 || std::abs(m_Pos.DeltaY(t.m_Pos)) > 30)
            if (g_pCity) g_pCity->AddSpreadingEffect(t.m_ValueA, m_Pos, &t.m_Pos, this, t.m_ValueB);
        if (FrontStep() != front) return;
    }
    const int count = FrameCount();
    if (m_Frame >= count) {
        m_Frame = static_cast<uint8_t>(count - 1);
        EndFront();
    }
}

void CHood::TickVehicleGoal(CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* vehicle = dynamic_cast<CVehicle*>(g.m_pVehicle);
    CountDownSightings();
    // Phase 1 asks for the door until it is open and takes him off his tile, phase 2 is the ride,
    // and phase 3 sets him down at the door. A missing vehicle ends phases 1 and 3.
    switch (g.m_Phase) {
        case 1:
            if (!vehicle) {
                EndFront();
            } else if (vehicle->IsDoorOpen(g.m_ByteC)) {
                g.m_Phase = 2;
                RemoveFromTile();
            } else {
                vehicle->OpenDoor(g.m_ByteC);
            }
            break;
        case 2:
            ++m_TickPhase;
            if ((m_TickPhase & 31) == 0) LookAround();
            if ((m_TickPhase & 15) == 8) ProcessPendingEvent();
            if (m_Kind == 29 && m_pCrewLeader && m_pCrewLeader->m_pCar) m_Pos = m_pCrewLeader->m_pCar->m_Pos;
            break;
        case 3:
            if (!vehicle) {
                EndFront();
            } else if (vehicle->IsDoorOpen(g.m_ByteC)) {
                SetPosition(vehicle->GetDoorPosition(g.m_ByteC));
                EndFront();
            } else {
                vehicle->OpenDoor(g.m_ByteC);
            }
            break;
        default: EndFront(); break;
    }
}

void CHood::TickWaitBeside(CAction* front) {
    CWaitNearGoal& w = front->m_Data.m_WaitNear;
    ++m_TickPhase;
    if ((m_TickPhase & 31) == 0) LookAround();
    if ((m_TickPhase & 15) == 8) {
        ProcessPendingEvent();
        if (FrontStep() != front) return;
    }
    if (!w.m_Mode) {
        CGangMember::Tick();
        return;
    }
    CountDownSightings();
    // A duration of 1 ends the wait, but only with a mode set; mode 0 has already gone to the base
    // tick.
    if (w.m_nDuration == 1) {
        EndFront();
        return;
    }
    if (m_Frame == 0) {
        if (w.m_pTarget) FaceTowards(w.m_pTarget->m_Pos);
        // A new action is drawn only at frame 0. Of 100 draws, 0 gives smoking if his id divides
        // by 4 and looking otherwise, 1 to 9 give looking, and 10 to 99 standing.
        const int r = GameRandom() % 100;
        SetAction(r == 0 ? ((m_Id % 4 == 0) ? ACTION_SMOKE : ACTION_LOOK) : (r <= 9 ? ACTION_LOOK : ACTION_STAND));
    }
    AdvanceFrame();
}

void CHood::TickCloseCombatStep(CAction* front) {
    if (CSoundManager::IsTriggerFrame(m_AnimRow, m_Variant, m_Frame)) ++m_ShotsFired;
    CCloseCombatGoal& c = front->m_Data.m_Combat;
    if (c.m_Phase == 7 && !c.m_pPartner && GetGang() != 15) {
        // A hood without a boss has nobody to ask: it finds no opponent.
        CPerson* found = m_pCrewLeader ? m_pCrewLeader->FindUnpairedOpponent() : nullptr;
        c.m_pPartner = found;
        UpdateAnimation();
        if (!found && !(m_pCrewLeader && m_pCrewLeader->IsInCloseCombat())) {
            // The step is deleted only if it is still in front, and the method returns at once
            // because c refers into it.
            if (CActionQueue* q = Steps(); q && q->Front() == front) delete q->PopFront();
            return;
        }
    }
    CGangMember::Tick();
}

void CHood::TickHoldStep(CAction* front) {
    CHoldGoal& h = front->m_Data.m_Hold;
    const int count = FrameCount();
    // m_nCount holds the stage: 0 plays the animation to its last frame, 1 to 32 holds that frame,
    // and 33 or more plays the putting away and ends the step. At tick step 4 the hold runs 1, 5,
    // 9 up to 33, which is 8 ticks.
    if (h.m_nCount == 0) {
        const int f = m_Frame + TickStep();
        if (f >= count) {
            h.m_nCount = 1;
            m_Frame = static_cast<uint8_t>(count - 1);
        } else {
            m_Frame = static_cast<uint8_t>(f);
        }
    } else if (h.m_nCount <= 32) {
        h.m_nCount = static_cast<int16_t>(h.m_nCount + TickStep());
        if (h.m_nCount >= 33) {
            m_Frame = 0;
            SetAction(ACTION_PUT_AWAY);
        }
    } else {
        const int f = m_Frame + TickStep();
        if (f >= count) {
            m_Frame = 0;
            EndFront();
        } else {
            m_Frame = static_cast<uint8_t>(f);
        }
    }
}
