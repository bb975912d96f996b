// The policeman on the street, tick by tick: the scans for gang members while he waits and
// walks, the choice of a target, the pursuit and the gunfight by its phases, a single shot on
// the hit and damage tables, his reactions, the pace behind his squad's leader, and his death,
// after which the body lies and leaves every police list.
#include <cstdlib>

#include "city/city.h"
#include "foundation/angles.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "shell/sound_manager.h"

namespace {

// Acts on the step at the front of a policeman's task on each tick. Scans gather up to three gang
// members as targets, FindNearestTarget picks one and StartPursuit puts a new task in place of the
// old. In a shoot step TickShootGoal checks the target and then runs one phase, while
// SetPursuitPhase changes phase, animation and counters together. A die step ends in LieDead,
// which takes him off the police lists. Reactions and helpers can replace or free the front step,
// so callers must compare it again before they go on using it.
int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

/// Ticks between pace checks: 20 at the slowest speed, fewer as the tick step grows.
int PaceInterval() { return std::max(1, 20 / TickStep()); }

bool IsFighter(int kind) { return kind == 28 || kind == 29 || kind == 31; }

bool IsLaw(int kind) { return kind >= 17 && kind <= 20; }

// Fractions are cut off, so a target just under three tiles away is looked up in the combat tables
// at 2.
int WholeTiles(const CMapPos& a, const CMapPos& b) { return static_cast<int>(a.Distance(b)) / MAP_SUB_UNITS; }

/// Bit 7 of a member's status word: never taken as a target.
bool NeverTarget(const CMapObject* o) {
    const auto* m = o && o->IsGangMember() ? dynamic_cast<const CGangMember*>(o) : nullptr;
    return m && m->m_dwMemberFlags.m_bHeld;
}

CShootGoal* ShootOf(CPerson* p) {
    CAction* front = p ? p->FrontStep() : nullptr;
    return front && front->m_Kind == GOAL_SHOOT ? &front->m_Data.m_Shoot : nullptr;
}

/// The walk leg at the front, looking into a nested step.
CAction* WalkLegOf(const CPerson* p) {
    CAction* a = p->FrontStep();
    if (a && a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue) a = a->m_Data.m_Tail.m_pSubQueue->Front();
    return a && a->m_Kind == GOAL_WALK ? a : nullptr;
}

template <class Visit>
void ForEachGangMemberOn(int x, int y, Visit visit) {
    CMapTile* tile = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!tile) return;
    CMapObject* o = nullptr;
    for (int more = tile->FirstObject(&o); more && o; more = tile->NextObject(&o))
        if (CGangMember* m = AsGangMember(o)) visit(m);
}

}  // namespace

// ---- tests on people ----

int CPoliceman::IsNear(const CEntity* e) {
    // Null, the dead and held members are never near, so callers may pass on the result of
    // AsPerson unchecked. The range is a square: nine tiles off on both axes still counts if the
    // line is clear.
    if (!e || !e->IsAlive() || NeverTarget(e)) return 0;
    return std::abs(e->m_Pos.m_X - m_Pos.m_X) < 10 && std::abs(e->m_Pos.m_Y - m_Pos.m_Y) < 10 &&
           m_Pos.IsStreetLineClear(e->m_Pos, 0);
}

void CPoliceman::PruneTargets() {
    int i = 0;
    while (i < GetTargetCount()) {
        CEntity* t = m_Targets[i];
        if (!t || !t->IsAlive() || !IsNear(t)) RemoveTarget(i, false);
        else ++i;
    }
}

int CPoliceman::CanHitFrom(const CMapPos& pos) {
    // The line runs from his own place to pos, so the shoot goal passes the place of the target,
    // not one he might shoot from. A hit value of 0 at that distance is a no.
    return m_Pos.IsStreetLineClear(pos, 0) && g_pCity && g_pCity->m_Combat.GetHit(m_WeaponKind, WholeTiles(m_Pos, pos)) > 0;
}

int CPoliceman::InWeaponRange(CPerson* target) {
    if (!target) return 0;
    // Only distance counts here, not a clear line; after a shot that does not kill, it decides
    // whether he fires again from where he stands or moves closer.
    const int d = WholeTiles(m_Pos, target->m_Pos);
    switch (m_WeaponKind) {
        case 1:
        case 3: return d <= 4;
        case 2: return d <= 2;
        case 9: return d <= 1;
        case 10: return d <= 3;
        default: return 0;
    }
}

void CPoliceman::AddTarget(CPerson* person) {
    // The count holds two bits: a fourth target would wrap it to none.
    const int n = GetTargetCount();
    if (!person || n >= 3 || CEntity::IsTarget(person)) return;
    m_Targets[n] = person;
    SetTargetCount(n + 1);
}

void CPoliceman::ConsiderTarget(CPerson* person) {
    CGangMember* member = AsGangMember(person);
    if (!member) return;
    // A member already in a gunfight is added at once, even without a clear line or from a gang on
    // the payroll. The others must pass the tests below.
    if (member->GetShootingTargetGang() != -1) {
        AddTarget(member);
        return;
    }
    if (IsOnPayroll(member->GetGang()) || !member->IsAlive() || CEntity::IsTarget(member)) return;
    const CMemberFlags& f = member->m_dwMemberFlags;
    // A flagged or wanted member who is not held goes on to the line test. Anyone else, a held one
    // included, needs a shoot step at the front.
    if (!(f.m_bFlaggedForArrest || f.m_bWanted) || f.m_bHeld) {
        CAction* front = member->FrontStep();
        if (!front || front->m_Kind != GOAL_SHOOT) return;
    }
    if (!m_Pos.IsStreetLineClear(member->m_Pos, 0)) return;
    AddTarget(member);
}

// ---- scans ----

void CPoliceman::ScanTile(int x, int y) {
    CMapTile* tile = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    if (!tile || tile->GetKind() != kTileStreet) return;
    ForEachGangMemberOn(x, y, [this](CGangMember* m) { ConsiderTarget(m); });
}

void CPoliceman::ScanAround() {
    CHood::VisitSquareTiles(m_Pos.m_X, m_Pos.m_Y, [this](int x, int y) { ScanTile(x, y); });
}

void CPoliceman::ScanAhead(int dx, int dy) {
    const int x = m_Pos.m_X, y = m_Pos.m_Y;
    // A walk along an axis covers five tiles ahead, his own included, and on either side four rows
    // of four. Walking with dx 1 from 20, 20 he sees x 20 to 24 on his row and x 20 to 23 on rows
    // 16 to 19 and 21 to 24.
    if (dx == 0 || dy == 0) {
        for (int k = 0; k <= 4; ++k) ScanTile(x + k * dx, y + k * dy);
        for (int s = 1; s <= 4; ++s)
            for (int k = 0; k <= 3; ++k) {
                ScanTile(x + k * dx - s * dy, y + k * dy - s * dx);
                ScanTile(x + k * dx + s * dy, y + k * dy + s * dx);
            }
        return;
    }
    for (int k = 0; k <= 3; ++k) ScanTile(x + k * dx, y + k * dy);
    for (int i = 1; i <= 6; ++i) {
        // Each i starts one more line on both sides of the diagonal. The uneven offsets, 1 and 0,
        // 1 and 1, 2 and 1, fill the tiles that purely diagonal steps would leave out.
        const int a = (i + 1) / 2, b = i / 2;
        for (int k = 0; k <= 3; ++k) {
            ScanTile(x - b * dx + k * dx, y + a * dy + k * dy);
            ScanTile(x + a * dx + k * dx, y - b * dy + k * dy);
        }
    }
}

void CPoliceman::ScanByStep() {
    CAction* front = FrontStep();
    if (!front) return;
    // Standing or shooting he looks all round, walking only ahead.
    switch (front->m_Kind) {
        case GOAL_STOP:
        case GOAL_SHOOT:
        case GOAL_SCAN: ScanAround(); break;
        case GOAL_WALK: ScanAhead(front->m_Data.m_Walk.m_dx, front->m_Data.m_Walk.m_dy); break;
        default: break;
    }
}

CPerson* CPoliceman::FindOnTile(int x, int y, CMapObject* object) {
    CPerson* found = nullptr;
    ForEachGangMemberOn(x, y, [&](CGangMember* m) {
        if (!found && m == object && m->IsAlive() && m_Pos.IsStreetLineClear(m->m_Pos, 0)) found = m;
    });
    return found;
}

CPerson* CPoliceman::FindTargetNear(CMapObject* object) {
    CPerson* found = nullptr;
    if (!object) return nullptr;
    CHood::VisitSquareTiles(m_Pos.m_X, m_Pos.m_Y, [&](int x, int y) {
        if (!found) found = FindOnTile(x, y, object);
    });
    return found;
}

CPerson* CPoliceman::FindNearestTarget(CPerson* member) {
    // With a member given, the list is built anew from his whole crew; with null the targets
    // already held are kept and only pruned and added to.
    if (member) {
        SetTargetCount(0);
        CGangster* leader = nullptr;
        if (member->m_Kind == 28) {
            leader = AsGangster(member);
        } else if (member->m_Kind == 29) {
            if (CHood* h = AsHood(member)) leader = h->m_pCrewLeader;
        } else if (member->m_Kind == 31) {
            if (auto* l = dynamic_cast<CLieutenant*>(member))
                leader = l->m_pTeamLeader == l ? l : l->m_pCrewLeader;
        }
        CPerson* found[10] = {};
        int n = 0;
        auto collect = [&](CPerson* p) {
            if (p && n < 10 && IsNear(p)) found[n++] = p;
        };
        if (leader) {
            collect(leader);
            for (CGangMember* f : leader->m_Followers) collect(f);
        } else if (IsFighter(member->m_Kind)) {
            collect(member);
        }
        // The leader was collected first, so he gets a place before his followers; AddTarget
        // refuses whoever comes after the third.
        for (int i = 0; i < n && i < 4; ++i) AddTarget(found[i]);
    }
    PruneTargets();
    ScanByStep();
    if (CPerson* source = AsPerson(m_pPendingSource);
        source && m_PendingCode == 0 && IsFighter(source->m_Kind) && IsNear(source)) {
        // Someone behind a pending event of code 0 goes before all others. The event is cleared
        // here, or ProcessPendingEvent would answer it a second time.
        m_pPendingSource = nullptr;
        return source;
    }
    CPerson* best = nullptr;
    // Distances along both axes are summed here and 10 or more is out: at 6 and 5 tiles off a
    // member is near, yet with 11 he is not picked. On a tie the earlier entry stays.
    int bestDistance = 10;
    for (int i = 0; i < GetTargetCount(); ++i) {
        CPerson* p = AsPerson(m_Targets[i]);
        if (!p || !p->IsAlive()) continue;
        const int d = std::abs(p->m_Pos.m_X - m_Pos.m_X) + std::abs(p->m_Pos.m_Y - m_Pos.m_Y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

// ---- pursuit ----

void CPoliceman::StartPursuit(CPerson* target) {
    // A man already in a gunfight keeps his target. Null is accepted because FindNearestTarget may
    // find nobody.
    if (!IsAlive() || !target || GetShootingTargetGang() != -1) return;
    COrder order(0, 1);
    order.m_Type = 3;
    order.m_pTarget = target;
    auto* task = new CTask;
    task->SetOrder(order);
    task->Plan(m_Pos);
    if (m_pTask) {
        m_pTask->m_Steps.Clear();
        m_SuspendedTasks.PushFront(m_pTask);
    }
    m_pTask = task;
    UpdateAnimation();
}

void CPoliceman::SetPursuitPhase(int phase) {
    if (CShootGoal* s = ShootOf(this)) {
        m_Frame = 0;
        m_ShotsFired = 0;
        // With the weapon's row already showing, the gun is out and drawing it is skipped.
        if (phase == SHOOT_GET_OUT_GUN && m_AnimRow == m_WeaponKind) phase = SHOOT_FACING;
        const int old = s->m_Phase;
        // Drawing the gun ends in sixteen directions for aiming; leaving the aim for the put-away
        // or a run goes back to eight.
        if (old == SHOOT_GET_OUT_GUN && phase == SHOOT_FACING) UseSixteenDirections();
        if ((old == SHOOT_FACING && phase == SHOOT_PUT_AWAY) ||
            (old == SHOOT_SHOOTING && (phase == SHOOT_MOVING || phase == SHOOT_PUT_AWAY)))
            UseEightDirections();
        s->m_Phase = static_cast<uint8_t>(phase);
        switch (phase) {
            case SHOOT_SPLIT_UP: SetAction(ACTION_RUN); break;
            case SHOOT_GET_OUT_GUN: SetAction(ACTION_GET_OUT); break;
            case SHOOT_FACING: SetAction(8); break;
            case SHOOT_SHOOTING: SetAction(ACTION_USE); break;
            case SHOOT_MOVING:
                SetAction(m_AnimRow != ROW_NORMAL && m_AnimRow != ROW_ALT ? 50 : ACTION_RUN);
                s->m_Count = 10;
                break;
            case SHOOT_PUT_AWAY: SetAction(ACTION_PUT_AWAY); break;
            default: break;
        }
    }
    // The new row or action may have fewer directions or frames than the old one, so the indexes
    // are brought back into range.
    const int directions = DirectionCount();
    if (m_Anim >= directions || m_Anim2 >= directions) UseEightDirections();
    if (m_Frame >= FrameCount()) m_Frame = 0;
}

int CPoliceman::TryHit(CPerson* target) {
    // The target reacts before the dice are thrown, so a miss provokes him as much as a hit.
    target->React(this, 4);
    const int d = WholeTiles(m_Pos, target->m_Pos);
    const int h = g_pCity ? g_pCity->m_Combat.GetHit(m_WeaponKind, d) : 0;
    int defence = 0;
    if (target->m_Kind == 17 || target->m_Kind == 19) {
        defence = static_cast<CPoliceman*>(target)->m_Toughness / 8 + 1;
    } else if (CHood* hood = IsFighter(target->m_Kind) ? AsHood(target) : nullptr) {
        defence = hood->m_Skills[kStealth] / 8 + 1;
    } else {
        defence = 1 + GameRandom() % 4;
    }
    const int factor = 80 + GameRandom() % 40;
    // A table value of 50, a factor of 100, aim 16 and a defence of 4 give 50 * 100 * 3 / 400 =
    // 37. The roll must stay below that, so 1 to 36 hit.
    const int chance = h * factor * (m_Aim / 8 + 1) / (defence * 100);
    const bool hit = 1 + GameRandom() % 100 < chance;
    if (hit) {
        const int damage = g_pCity ? g_pCity->m_Combat.GetDamage(m_WeaponKind, d) : 0;
        // Damage 3 or 4 kills, and the 1 tells the caller to call Die. From 0 to 2 the shot ends
        // like a miss, with an impact placed on the target's tile.
        if (damage == 3 || damage == 4) return 1;
        if (damage < 0 || damage > 2) return 0;
    }
    if (CMapTile* tile = g_pCity ? g_pCity->GetTile(target->m_Pos.m_X, target->m_Pos.m_Y) : nullptr)
        tile->PlaceShotImpact(target->m_Pos);
    return 0;
}

// ---- the tick ----

void CPoliceman::Tick() {
    const int directions = DirectionCount();
    if (m_Anim >= directions || m_Anim2 >= directions) {
        m_Anim = 0;
        m_Anim2 = 4;
    }
    if (GetStatus() == kDead) return;
    if (!m_pTask) {
        UpdateAnimation();
        return;
    }
    CAction* front = FrontStep();
    if (!front) {
        // An empty plan gets a wait and order type 4, which the squad's IsReady counts as ready.
        m_pTask->m_Steps.PushFrontWait(1, 0);
        m_pTask->m_Order.m_Type = 4;
        UpdateAnimation();
        return;
    }
    switch (front->m_Kind) {
        case GOAL_STOP:
            // The phase counter spreads the work: scans come every 32 ticks and events every 16,
            // offset by 8 so that they do not fall on the same tick.
            ++m_TickPhase;
            if ((m_TickPhase & 31) == 0) {
                PruneTargets();
                ScanByStep();
            }
            if ((m_TickPhase & 15) == 8) {
                ProcessPendingEvent();
                // The reaction may have started a pursuit, and front is then no longer the current
                // step.
                if (FrontStep() != front) return;
            }
            CPerson::Tick();
            break;
        case GOAL_WALK: {
            if ((m_TickPhase & 31) == 16) {
                PruneTargets();
                ScanByStep();
            }
            if (m_TickPhase % PaceInterval() == 0) KeepPace();
            if ((m_TickPhase & 15) == 0) ProcessPendingEvent();
            if ((m_TickPhase & 63) == 0) {
                CPerson* found = FindNearestTarget(nullptr);
                CGangMember* m = AsGangMember(found);
                if (m && (IsFighter(m->m_Kind) || m->m_Kind == 26 || m->m_Kind == 27) && m->m_dwMemberFlags.m_bFlaggedForArrest) {
                    StartPursuit(m);
                    return;
                }
                if (ReportSighting(found)) return;
            }
            // Compared after the move, so that ApplyToArea runs when he enters a new tile and not
            // for each small step within one.
            const int16_t x = m_Pos.m_X, y = m_Pos.m_Y;
            CPerson::Tick();
            if (m_Pos.m_X != x || m_Pos.m_Y != y) ApplyToArea(1, 1, 9, 0);
            break;
        }
        case GOAL_SHOOT: TickShootGoal(front); break;
        case GOAL_DIE: TickFall(front); break;
        case GOAL_TAIL:
            if (m_TickPhase % 12 == 0) {
                PruneTargets();
                ScanByStep();
            }
            if (m_TickPhase % PaceInterval() == 0) KeepPace();
            if ((m_TickPhase & 15) == 8) ProcessPendingEvent();
            if (FrontStep() == front) WatchTarget();
            break;
        case GOAL_VEHICLE: TickRide(front); break;
        default: CPerson::Tick(); break;
    }
}

void CPoliceman::TickRide(CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* car = dynamic_cast<CVehicle*>(g.m_pVehicle);
    // Frees the step that g and front refer to, so neither may be used after it.
    auto drop = [this] {
        if (CActionQueue* q = Steps()) delete q->PopFront();
    };
    // Phase 1 waits for the door and boards, 2 is the ride, 3 waits for the door and gets out
    // beside it. This method does not leave phase 2 on its own.
    switch (g.m_Phase) {
        case 1:
            if (!car) {
                drop();
            } else if (car->IsDoorOpen(g.m_ByteC)) {
                g.m_Phase = 2;
                RemoveFromTile();
            } else {
                car->OpenDoor(g.m_ByteC);
            }
            break;
        case 2: {
            const uint8_t old = m_TickPhase++;
            if ((old & 31) == 31) {
                PruneTargets();
                ScanByStep();
            }
            if ((m_TickPhase & 15) == 8) ProcessPendingEvent();
            CVehicle* leaderCar = m_pLeader ? m_pLeader->m_pCar : nullptr;
            // He was taken off his tile when he boarded, so his position can simply follow the car
            // without any move on the map.
            if ((m_Kind == 17 || m_Kind == 19) && leaderCar) m_Pos = leaderCar->m_Pos;
            break;
        }
        case 3:
            if (!car) {
                drop();
            } else if (car->IsDoorOpen(g.m_ByteC)) {
                SetPosition(car->GetDoorPosition(g.m_ByteC));
                drop();
            } else {
                car->OpenDoor(g.m_ByteC);
            }
            break;
        default:
            drop();
            UpdateAnimation();
            break;
    }
}

// ---- the shoot goal ----

void CPoliceman::EndShootGoal() {
    CActionQueue* q = Steps();
    if (!q) return;
    CAction* a = q->PopFront();
    // The fight may have moved him, so a walk that comes next is planned from where he is now.
    q->ReplanFirstWalk(m_Pos);
    delete a;
    UpdateAnimation();
}

void CPoliceman::TickShootGoal(CAction* front) {
    CShootGoal& s = front->m_Data.m_Shoot;
    ++m_TickPhase;
    // A new target moves a fight in progress back to facing it; the put-away gets the gun out.
    auto retarget = [&](CPerson* next) {
        s.m_pTarget = next;
        if (s.m_Phase > SHOOT_PUT_AWAY) return false;
        if (s.m_Phase == SHOOT_SHOOTING || s.m_Phase == SHOOT_MOVING) SetPursuitPhase(SHOOT_FACING);
        else if (s.m_Phase == SHOOT_PUT_AWAY) SetPursuitPhase(SHOOT_GET_OUT_GUN);
        return true;
    };
    CPerson* target = AsPerson(s.m_pTarget);
    if (!target) {
        target = FindNearestTarget(nullptr);
        if (target && !retarget(target)) {
            EndShootGoal();
            return;
        }
    } else if ((m_TickPhase & 7) == 0) {
        CPerson* next = target;
        if (!next->IsAlive()) {
            // An object no longer alive may have a successor under the same id; that one is looked
            // for first, and only then someone else nearby.
            CPerson* again = AsPerson(lawio::FindObject(next->m_Id));
            next = again && again->IsAlive() ? again : FindNearestTarget(again);
            s.m_pTarget = next;
        } else if (!IsNear(next)) {
            next = FindNearestTarget(next);
            if (next && next != target && !retarget(next)) {
                EndShootGoal();
                return;
            }
            s.m_pTarget = next;
        }
        target = next;
    }
    // Past this block target can be null only in the put-away phase, so the other phases use it
    // unchecked.
    if (!target) {
        if (s.m_Phase == SHOOT_SPLIT_UP || s.m_Phase == SHOOT_MOVING || s.m_Phase > SHOOT_PUT_AWAY) {
            EndShootGoal();
            return;
        }
        if (s.m_Phase != SHOOT_PUT_AWAY) SetPursuitPhase(SHOOT_PUT_AWAY);
    }
    const int step = TickStep();
    switch (s.m_Phase) {
        case SHOOT_SPLIT_UP: {
            if (!m_Pos.IsStreetLineClear(target->m_Pos, 0)) {
                s.m_pTarget = nullptr;
                return;
            }
            // Squad members spread out from their leader before drawing.
            if ((m_Kind == 17 || m_Kind == 19) && m_pLeader && m_Pos.Distance(m_pLeader->m_Pos) < 16) {
                // The angle is taken from the leader towards him, so the step leads away. A tick
                // step of 2 asks for a move of 8 units.
                const uint8_t angle = m_pLeader->m_Pos.AngleTo(m_Pos);
                const CMapPos next = MovedBy(m_Pos, AngleStepX(angle, 4 * step), AngleStepY(angle, 4 * step));
                if (next.IsWalkable()) {
                    FaceTowards(next);
                    SetAction(ACTION_RUN);
                    AdvanceFrame();
                    MoveOnMap(next, true);
                    return;
                }
            }
            SetPursuitPhase(CanHitFrom(target->m_Pos) ? SHOOT_GET_OUT_GUN : SHOOT_MOVING);
            break;
        }
        case SHOOT_GET_OUT_GUN:
            if (m_Frame + step >= FrameCount()) SetPursuitPhase(SHOOT_FACING);
            else m_Frame = static_cast<uint8_t>(m_Frame + step);
            break;
        case SHOOT_FACING:
            if (TurnTowards(target->m_Pos)) SetPursuitPhase(SHOOT_SHOOTING);
            break;
        case SHOOT_SHOOTING: {
            int frame = m_Frame + step;
            if ((m_TickPhase & 15) == 0) ApplyToArea(10, 3, 0, 0);
            if (frame >= FrameCount()) frame = 0;
            m_Frame = static_cast<uint8_t>(frame);
            if (CSoundManager::IsTriggerFrame(m_AnimRow, m_Variant, m_Frame)) ++m_ShotsFired;
            // One shot is decided per run of the animation, at its wrap to 0: with 8 frames and a
            // step of 2 it goes 2, 4, 6, 0 and the fourth tick calls TryHit.
            if (m_Frame != 0) break;
            if (!TryHit(target)) {
                SetPursuitPhase(InWeaponRange(target) ? SHOOT_FACING : SHOOT_MOVING);
                break;
            }
            target->Die();
            // The death may have told the leader, whose answer can replace this step.
            if (FrontStep() != front) return;
            // Passing the victim makes his crew the first choice for the next target. With nobody
            // found the target is null, and the next tick searches once more before the gun is put
            // away.
            CPerson* next = FindNearestTarget(target);
            s.m_pTarget = next;
            if (next) SetPursuitPhase(CanHitFrom(next->m_Pos) ? SHOOT_FACING : SHOOT_PUT_AWAY);
            break;
        }
        case SHOOT_MOVING: {
            const uint8_t angle = m_Pos.AngleTo(target->m_Pos);
            const CMapPos next = MovedBy(m_Pos, AngleStepX(angle, 4 * step), AngleStepY(angle, 4 * step));
            if (next.IsOnStreet(1)) {
                SetAction(ACTION_RUN);
                FaceTowards(next);
                AdvanceFrame();
                // From 10 at a step of 4 it runs 6, 2, 0, so he may stop and aim on the third
                // tick.
                s.m_Count = static_cast<uint8_t>(s.m_Count > step ? s.m_Count - step : 0);
                MoveOnMap(next, true);
            } else {
                CPerson* other = FindNearestTarget(target);
                if (other == target) {
                    EndShootGoal();
                    return;
                }
                s.m_pTarget = other;
                if (!other) return;
                target = other;
            }
            if (CanHitFrom(target->m_Pos)) {
                if (s.m_Count == 0)
                    SetPursuitPhase(m_AnimRow != ROW_NORMAL && m_AnimRow != ROW_ALT ? SHOOT_FACING : SHOOT_GET_OUT_GUN);
            } else {
                // Without a line of fire the run need not last any longer: he stops on the first
                // tick that gives one.
                s.m_Count = 0;
            }
            break;
        }
        case SHOOT_PUT_AWAY:
            if (target) {
                SetPursuitPhase(SHOOT_MOVING);
                break;
            }
            [[fallthrough]];
        default:
            // An FBI agent goes back to his ordinary row; a policeman keeps his weapon's.
            m_AnimRow = m_Kind == 19 || m_Kind == 20 ? NormalRow() : m_WeaponKind;
            SetAction(ACTION_STAND);
            m_Frame = 0;
            EndShootGoal();
            break;
    }
}

// ---- death ----

void CPoliceman::Die() {
    const uint32_t state = GetStatus();
    if (state != kAlive && state != kBurning) return;
    CAction* front = FrontStep();
    // The leader is told before the base death runs, while the front step still shows whom this
    // man was after. A shoot target counts only if it is also the target of his order.
    if (front && m_pLeader) {
        if (front->m_Kind == GOAL_SHOOT && front->m_Data.m_Shoot.m_pTarget &&
            front->m_Data.m_Shoot.m_pTarget == m_pTask->m_Order.m_pTarget) {
            m_pLeader->React(static_cast<CEntity*>(AsPerson(front->m_Data.m_Shoot.m_pTarget)), 5);
        } else if (front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pTarget &&
                   (front->m_Data.m_Tail.m_Settings & TAIL_IN_SIGHT)) {
            m_pLeader->React(static_cast<CEntity*>(AsPerson(front->m_Data.m_Tail.m_pTarget)), 5);
            front->m_Data.m_Tail.m_Settings &= ~TAIL_IN_SIGHT;
        }
    }
    CPerson::Die();
}

void CPoliceman::TickFall(CAction* front) {
    CDieGoal& g = front->m_Data.m_Die;
    ++m_TickPhase;
    const int count = FrameCount();
    const int frame = m_Frame + TickStep();
    // The body slides on as it falls; the frame is held to the last one so that a large tick step
    // does not ask for a length past the end.
    const int length = StepLength(std::min(frame, count - 1)) * TickStep();
    const CMapPos next = MovedBy(m_Pos, g.m_dx * length, g.m_dy * length);
    if (g_pCity && g_pCity->GetTile(next.m_X, next.m_Y)) MoveOnMap(next, false);
    if (frame < count - 1) {
        m_Frame = static_cast<uint8_t>(frame);
        return;
    }
    m_Frame = static_cast<uint8_t>(count - 1);
    // The first run through the frames ends in the death animation, the second in LieDead; a man
    // in the burning row goes there directly.
    if (!g.m_State && m_AnimRow != ROW_BURNING) {
        g.m_State = 1;
        // Variants 23 to 26 halve the direction, 13 becoming 6, and the others round it down to an
        // even one, 5 becoming 4. m_Anim2 is then the opposite direction, 6 giving 2.
        if (m_Variant >= 23 && m_Variant <= 26) m_Anim = static_cast<uint8_t>(m_Anim / 2);
        else m_Anim = static_cast<uint8_t>(m_Anim & ~1u);
        m_Anim2 = static_cast<uint8_t>((m_Anim + 4) % 8);
        SetAction(ACTION_DEATH);
        m_Frame = 0;
        return;
    }
    LieDead();
}

void CPoliceman::LieDead() {
    SetStatus(kDead);
    SetTargetCount(0);
    city* c = g_pCity;
    if (CMapTile* t = c ? c->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr) {
        t->SetMark(static_cast<uint8_t>(t->GetMark() | 2));
        t->RemoveObject(this);
        t->AddOccupant(this);
    }
    // He is only queued for deletion here, because the lines below still use the object.
    if (c) c->m_DeleteQueue.AddUnique(this);
    LeaveAgency();
    if (m_pLeader) m_pLeader->m_Squad.Remove(this);
    if (CActionQueue* q = Steps()) q->Clear();
    m_SuspendedTasks.DeleteAll();
    m_pLeader = nullptr;
    if (auto* self = dynamic_cast<CPoliceLieutenant*>(this)) {
        self->m_Squad.RemoveAll();
        self->m_pPrisoner = nullptr;
        self->m_pCrimeEvent = nullptr;
    }
}

void CPoliceman::LeaveAgency() {
    if (m_pChief) m_pChief->m_Reserve.Remove(this);
}

void CPoliceLieutenant::LeaveAgency() {
    if (!m_pChief) return;
    // After a succession this takes the dead leader off the list where Die has already entered his
    // successor.
    for (int i = 0; i < CPoliceChief::kDutyLists; ++i) m_pChief->DutyList(i).Remove(this);
    m_pChief->m_Reserve.Remove(this);
}

// ---- reactions ----

void CPoliceman::React(CEntity* source, uint8_t code) {
    if (!IsAlive() || source == this || IsInInteraction()) return;
    CPerson* person = AsPerson(source);
    CAction* front = FrontStep();
    switch (code) {
        case 0:
        case 10: {
            if (CGangMember* m = AsGangMember(person)) {
                // A member of a gang on the payroll who is shooting at another gang member is left
                // alone.
                CShootGoal* fight = ShootOf(m);
                if (fight && AsGangMember(fight->m_pTarget) && IsOnPayroll(m->GetGang())) return;
            }
            if (front && (front->m_Kind == GOAL_SHOOT || front->m_Kind == GOAL_DIE || front->m_Kind == GOAL_FLEE ||
                          front->m_Kind >= GOAL_THROW))
                return;
            // An event from another policeman means joining his fight: the search starts from the
            // crew of his living target, or from whoever is around if he has none.
            if (person && IsLaw(person->m_Kind)) {
                CShootGoal* fight = ShootOf(person);
                CPerson* theirs = fight ? AsPerson(fight->m_pTarget) : nullptr;
                StartPursuit(FindNearestTarget(theirs && theirs->IsAlive() ? theirs : nullptr));
            } else if (IsNear(person)) {
                StartPursuit(person);
            }
            break;
        }
        case 1:
            if (front && front->m_Kind == GOAL_STOP) front->m_Data.m_Stop.m_nDuration = 1;
            else if (front && front->m_Kind == GOAL_WAIT_NEAR) front->m_Data.m_WaitNear.m_nDuration = 1;
            break;
        case 4:
            // Unlike code 0, this is answered whatever his front step is, though StartPursuit
            // still leaves a gunfight as it is. The leader hears of it as code 3.
            if (person && IsLaw(person->m_Kind)) StartPursuit(FindNearestTarget(nullptr));
            else if (IsNear(person)) StartPursuit(person);
            if (m_pLeader) m_pLeader->React(source, 3);
            break;
        default: break;
    }
}

void CPoliceman::ProcessPendingEvent() {
    if (!IsAlive() || !m_pPendingSource) return;
    React(m_pPendingSource, m_PendingCode);
    m_pPendingSource = nullptr;
}

int CPoliceman::ReportSighting(CPerson* person) {
    // Only a man with no task or on a type 14 order reports. The sighting goes into the leader's
    // queue, and the 0 lets the walk in Tick continue.
    if (m_pLeader && person && (!m_pTask || m_pTask->m_Order.m_Type == 14)) m_pLeader->PostEvent(person, 7);
    return 0;
}

void CPoliceman::UpdateAnimation() {
    CAction* front = FrontStep();
    if (!front) return;
    if (front->m_Kind == GOAL_SHOOT) m_AnimRow = m_WeaponKind;
    CPerson::UpdateAnimation();
}

// ---- the pace behind the leader ----

void CPoliceman::KeepPace() {
    if (!IsAlive() || !m_pLeader || !m_pTask) return;
    CAction* mine = WalkLegOf(this);
    if (!mine) return;
    CPoliceLieutenant* leader = m_pLeader;
    CAction* theirs = leader->m_pTask ? WalkLegOf(leader) : nullptr;
    // Columns here: 0 standing, 1 walking; e is the leader's lead along his walk's axis.
    const CWalkGoal& w = mine->m_Data.m_Walk;
    // Leads are compared only when both walk along an axis; a diagonal on either side falls back
    // to a fixed action.
    const bool straight = theirs && !(w.m_dx && w.m_dy) && !(theirs->m_Data.m_Walk.m_dx && theirs->m_Data.m_Walk.m_dy);
    int e = 0;
    if (theirs) {
        const CWalkGoal& l = theirs->m_Data.m_Walk;
        // Multiplying by the direction makes ahead positive: a leader walking west, 70 units
        // further west, gives -70 * -1 = 70.
        e = l.m_dx ? m_Pos.DeltaX(leader->m_Pos) * l.m_dx : m_Pos.DeltaY(leader->m_Pos) * l.m_dy;
    }
    auto wait = [this] {
        if (!m_Pos.IsWalkable()) return;
        m_pTask->m_Steps.PushFrontWait(0, 20);
        UpdateAnimation();
    };
    const int column = m_Variant;
    if (mine->m_Flags) {
        if (leader->m_pTask && straight) {
            // The two limits differ so that he does not flicker between paces: at a lead of 50
            // column 0 stays 0 and column 1 stays 1.
            if (column == 0 && e >= 65) SetAction(1);
            else if (column == 1 && e < -32) SetAction(0);
        } else {
            SetAction(1);
        }
        return;
    }
    if (!straight || theirs->m_Flags) {
        SetAction(0);
        return;
    }
    switch (column) {
        case 0:
            if (e >= 65) SetAction(1);
            else if (e < -64) wait();
            break;
        case 1:
            if (e < -32) wait();
            SetAction(std::abs(e) > 31 ? 1 : 0);
            break;
        // A lead of 32 to 42 changes nothing here, so he keeps his pace until the gap has clearly
        // opened or closed.
        case 2:
            if (e > 42) SetAction(1);
            if (std::abs(e) <= 31) SetAction(0);
            break;
        default: break;
    }
}
