// The hood's eyes and trigger finger: the scans of the tiles around it, the persons it notices
// and makes its targets, the choice of an opponent, the gunfight step by its phases, a single
// shot on the hit and damage tables, pacing with the boss, its reactions and its attack.
#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/angles.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/task.h"
#include "shell/sound_manager.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

namespace {

// Falls back to 1 without a city or with a step of 0, because the gunfight adds this value to
// frames and multiplies distances by it; a 0 would freeze both.
int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

// Guards each gang number used as an array index here. GetGang() can answer 15, which would run
// past the four entries.
bool ValidGang(int g) { return g >= 0 && g <= 3; }

bool IsFighter(int kind) { return kind == 28 || kind == 29 || kind == 31; }

CMessageLog* LogOf(int g) { return g_pCity && ValidGang(g) ? g_pCity->m_MessageLogs[g] : nullptr; }

// Both the cast and the division cut off the fraction, so anything nearer than one tile counts as
// distance 0 in the hit and damage tables.
int WholeTiles(const CMapPos& a, const CMapPos& b) { return static_cast<int>(a.Distance(b)) / MAP_SUB_UNITS; }

/// Visits the persons on a tile: each person, and the passengers of a car or truck.
template <class Visit>
void ForEachPersonOn(CMapTile* tile, Visit visit) {
    // A false answer from visit ends the walk over this one tile. A caller that goes over several
    // tiles has to keep its own flag to stop the outer loop.
    CMapObject* o = nullptr;
    for (int more = tile->FirstObject(&o); more && o; more = tile->NextObject(&o)) {
        if (o->m_Kind == 12 || o->m_Kind == 13) {
            if (auto* v = dynamic_cast<CVehicle*>(o))
                for (CPerson* p : v->m_Passengers)
                    if (p && p->m_Kind >= 16 && !visit(p)) return;
        } else if (o->m_Kind >= 16) {
            if (CPerson* p = AsPerson(o); p && !visit(p)) return;
        }
    }
}

/// The tiles of the 19 x 19 square round (x, y), ring by ring from the centre; stops when
/// visit answers false.
template <class Visit>
void ForEachSquareTile(int x, int y, Visit visit) {
    // Ring r has 8r tiles, so the nine rings and the centre make 1 + 360 = 361 = 19 x 19 visits,
    // nearer rings first.
    if (!visit(x, y)) return;
    for (int r = 1; r <= 9; ++r) {
        for (int j = -r; j <= r; ++j) {
            if (!visit(x - r, y + j)) return;
            if (!visit(x + r, y + j)) return;
        }
        // The two columns above already include the corners, so the rows run from 1 - r to r - 1;
        // otherwise each corner would be visited twice. For r = 1 that gives 6 column tiles and 2
        // row tiles.
        for (int k = 1 - r; k <= r - 1; ++k) {
            if (!visit(x + k, y - r)) return;
            if (!visit(x + k, y + r)) return;
        }
    }
}

}  // namespace

// ---- scans ----

void CHood::LookAround() {
    // Pruning comes before the scan, because a full list takes no new target.
    PruneTargets();
    CAction* front = FrontStep();
    if (!front) {
        ScanSquare();
        return;
    }
    switch (front->m_Kind) {
        case GOAL_WALK: ScanAhead(front->m_Data.m_Walk.m_dx, front->m_Data.m_Walk.m_dy); break;
        case GOAL_STOP:
        case GOAL_SHOOT:
        case GOAL_TAIL:
        case GOAL_SCAN: ScanSquare(); break;
        default: break;
    }
}

void CHood::VisitSquareTiles(int x, int y, const std::function<void(int, int)>& visit) {
    ForEachSquareTile(x, y, [&visit](int tx, int ty) {
        visit(tx, ty);
        return true;
    });
}

void CHood::VisitAheadTiles(int x, int y, int dx, int dy, const std::function<void(int, int)>& visit) {
    // Straight walk: the own line is 5 tiles deep, and four lines on each side are 4 deep, 5 + 32
    // = 37 tiles. Swapping dx and dy gives the sideways direction: walking (1, 0), the lines start
    // at (x, y + s) and (x, y - s).
    if (dx == 0 || dy == 0) {
        for (int n = 0; n <= 4; ++n) visit(x + n * dx, y + n * dy);
        for (int s = 1; s <= 4; ++s)
            for (int n = 0; n <= 3; ++n) {
                visit(x + s * dy + n * dx, y + s * dx + n * dy);
                visit(x - s * dy + n * dx, y - s * dx + n * dy);
            }
        return;
    }
    for (int n = 0; n <= 3; ++n) visit(x + n * dx, y + n * dy);
    // Diagonal walk: a and b are the starting tiles of the lines on either side, moved in stair
    // steps. For (1, 1), a goes to (x+1, y), (x+1, y-1), (x+2, y-1) and b mirrors it. Each step
    // reaches the next neighbouring diagonal, so six steps leave no gaps and no repeats: 4 + 6 * 8
    // = 52 tiles.
    int ax = x, ay = y, bx = x, by = y;
    for (int i = 1; i <= 6; ++i) {
        if (i % 2) {
            ax += dx;
            by += dy;
        } else {
            ay -= dy;
            bx -= dx;
        }
        for (int n = 0; n <= 3; ++n) {
            visit(bx + n * dx, by + n * dy);
            visit(ax + n * dx, ay + n * dy);
        }
    }
}

void CHood::ScanSquare() {
    VisitSquareTiles(m_Pos.m_X, m_Pos.m_Y, [this](int x, int y) { ScanTile(x, y); });
}

void CHood::ScanAhead(int dx, int dy) {
    VisitAheadTiles(m_Pos.m_X, m_Pos.m_Y, dx, dy, [this](int x, int y) { ScanTile(x, y); });
}

void CHood::ScanTile(int x, int y) {
    CMapTile* tile = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    // Persons on tiles of another kind go unnoticed by the scans. FindTargetNear has no such
    // filter and leaves that to the street line test in SeesSought.
    if (!tile || tile->GetKind() != kTileStreet) return;
    ForEachPersonOn(tile, [this](CPerson* p) {
        ConsiderPerson(p);
        return true;
    });
}

// Does not start the sighting countdown itself. Callers test m_abSeenBy first and call this before
// TakeTarget, which starts the countdown; the other way round, no sighting would be recorded.
void CHood::RecordSighting(CPerson* other, bool speech) {
    const int g = GetGang();
    if (CMessageLog* log = LogOf(g)) log->AddSightingMessage(this, other);
    if (g_pLastWeekReport) g_pLastWeekReport->AddSighting(this, other, nullptr);
    if (!speech || !m_pBoss || !m_pBoss->IsPlayerGang()) return;
    // Speech only for the local player: its line comes from the run-time generator.
    const int line = 2 + (SystemRandom() & 1);
    if (g_pSoundManager)
        g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY,
                                 line, GetSex(), 0, 0, 0, 0);
}

void CHood::ConsiderPerson(CPerson* other) {
    const int g = GetGang();
    if (!ValidGang(g) || !other || other == this || !other->IsAlive() || IsTarget(other) ||
        !m_Pos.IsStreetLineClear(other->m_Pos, 1))
        return;
    // The values -1 and 15 name no gang under fire. A shooter firing at a third gang is noted in
    // the own gang's log, and the checks below still go on for him.
    const int shooting = other->GetShootingTargetGang();
    if (shooting != 15 && shooting != -1 && shooting != g) {
        CAction* front = other->FrontStep();
        if (front && front->m_Kind == GOAL_SHOOT && front->m_Data.m_Shoot.m_pTarget)
            if (CMessageLog* log = LogOf(g)) log->AddFightMessage(other, other->m_Pos);
    }
    // Whoever fires at the own gang becomes a target at once, without the stealth roll and
    // whatever his kind.
    if (shooting == g) {
        TakeTarget(other);
        return;
    }
    const bool seeAll = g_pCity && g_pCity->m_bSeeEverybody;
    if (IsFighter(other->m_Kind)) {
        CHood* fighter = AsHood(other);
        if (!fighter) return;
        const int theirs = fighter->GetGang();
        if (theirs == 15 || theirs == g) return;
        if (seeAll) {
            TakeTarget(other);
            return;
        }
        if (!fighter->IsKnownToGang(g)) return;
        // The fighter stays unnoticed when the roll does not exceed his stealth. With intelligence
        // 20 against stealth 40 the random part must be 21 to 62, which is 42 chances in 63;
        // against stealth below 20 he is seen every time.
        const int roll = GameRandom() % 63 + m_bIntelligence;
        if (roll <= fighter->m_Skills[kStealth]) return;
        if (other->m_abSeenBy[g] == 0) RecordSighting(other, true);
        TakeTarget(other);
        return;
    }
    if (seeAll) TakeTarget(other);
}

// ---- choosing and finding targets ----

CPerson* CHood::ChooseTarget(CPerson* previous) {
    // Works in two stages: a previous opponent first replaces the target list with those of his
    // party who are near, then a fresh scan adds to it and the nearest target worth fighting wins.
    // Having targets is not enough: the result is null when stance and hostility rule all of them
    // out.
    const int g = GetGang();
    if (previous) {
        ForgetTargets();
        CPerson* found[10] = {};
        int n = 0;
        auto add = [&](CPerson* p) {
            // Holds at most ten candidates; later ones and those not near are left out. The order
            // of adding matters, since the loop below takes the first ones.
            if (p && n < 10 && IsNear(p)) found[n++] = p;
        };
        auto addAll = [&](auto& list) {
            for (auto* p : list) add(p);
        };
        auto addParty = [&](CGangster* leader, CPerson* alone) {
            // A member without a leader stands for a party of one.
            if (!leader) {
                add(alone);
                return;
            }
            add(leader);
            addAll(leader->m_Followers);
        };
        auto addSquad = [&](CPerson* lieutenant) {
            auto* police = dynamic_cast<CPoliceLieutenant*>(lieutenant);
            if (!police) return;
            add(police);
            addAll(police->m_Squad);
        };
        switch (previous->m_Kind) {
            case 17:
            case 19:
                if (auto* cop = dynamic_cast<CPoliceman*>(previous)) addSquad(cop->m_pLeader);
                break;
            case 18:
            case 20: addSquad(previous); break;
            case 29:
                if (CHood* hood = AsHood(previous)) addParty(hood->m_pCrewLeader, hood);
                break;
            case 28: addParty(AsGangster(previous), previous); break;
            case 31:
                // A lieutenant who is his own team leader brings his own followers. Otherwise the
                // party is that of his crew leader, or himself alone when he has none.
                if (auto* l = dynamic_cast<CLieutenant*>(previous)) addParty(l->m_pTeamLeader == l ? l : l->m_pCrewLeader, l);
                break;
            default: add(previous); break;
        }
        // Stops once three targets are listed. The list was emptied above, so a leader added first
        // goes in ahead of his followers, and the scan below can still find others.
        for (int i = 0; i < n && GetTargetCount() < 3; ++i) {
            CPerson* p = found[i];
            // The qualified call goes past the hood's own IsTarget, which answers 0 while a
            // sighting countdown runs and could hide that the person is already listed.
            if (CEntity::IsTarget(p)) continue;
            CGangMember* m = AsGangMember(p);
            // Has to come before TakeTarget, which starts the countdown that this test reads.
            // Unlike in ConsiderPerson, no speech goes with the sighting.
            if (m && ValidGang(g) && p->m_abSeenBy[g] == 0 && m->GetGang() != g) {
                if (CMessageLog* log = LogOf(g)) log->AddSightingMessage(this, p);
                if (g_pLastWeekReport) g_pLastWeekReport->AddSighting(this, p, nullptr);
            }
            TakeTarget(p);
        }
    }
    LookAround();
    CPerson* best = nullptr;
    // The distance is the sum of both axes and must be below 10, so a target 5 tiles off on each
    // axis is passed over although IsNear accepts it. On a tie the earlier one in the list stays.
    int bestDistance = 10;
    for (int i = 0; i < GetTargetCount(); ++i) {
        CPerson* p = AsPerson(m_Targets[i]);
        if (!p) continue;
        // Somebody firing at the own gang is fought whatever the stance. Persons outside the
        // gangs, such as policemen, can qualify in no other way.
        bool keep = p->GetShootingTargetGang() == g;
        if (!keep) {
            CGangMember* m = AsGangMember(p);
            const int theirs = m ? m->GetGang() : 15;
            if (m && ValidGang(theirs) && theirs != g && m_pBoss) {
                // Loyalty lowers the wish to fight and 16 is added: hostility 60 with loyalty 80
                // gives 60 - 10 + 16 = 66, enough for stance 3. A loyalty of 128 just cancels the
                // 16.
                const int h = GetNetHostility(theirs) - m_bLoyalty / 8 + 16;
                switch (m_pBoss->m_abStance[theirs]) {
                    case 4: keep = true; break;
                    case 3: keep = h > 50; break;
                    case 2:
                        // Territory is kept in blocks of 5 x 5 tiles, so tile (12, 7) belongs to
                        // block (2, 1). Inside the own territory 51 is enough, elsewhere it takes
                        // 201.
                        keep = (m_pBoss->m_Territory.TestBit(p->m_Pos.m_X / 5, p->m_Pos.m_Y / 5) && h >= 51) || h >= 201;
                        break;
                    default: break;
                }
            }
        }
        if (!keep || !p->IsAlive()) continue;
        const int d = std::abs(p->m_Pos.m_X - m_Pos.m_X) + std::abs(p->m_Pos.m_Y - m_Pos.m_Y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

// Decides whether a person found on the square is really noticed. Kinds outside 26 to 31 need just
// a clear street line; of the rest, the fighters must also lose the stealth roll. The person is
// not made a target here, so the countdown is not started either.
int CHood::SeesSought(CPerson* person) {
    if (!person->IsAlive() || IsTarget(person) || !m_Pos.IsStreetLineClear(person->m_Pos, 1)) return 0;
    const int k = person->m_Kind;
    if (k < 26 || k > 31) return 1;
    const int g = GetGang();
    const bool fresh = ValidGang(g) && person->m_abSeenBy[g] == 0;
    if (k == 26 || k == 27 || k == 30) {
        if (fresh) RecordSighting(person, false);
        return 1;
    }
    const CHood* fighter = AsHood(person);
    const int stealth = fighter ? fighter->m_Skills[kStealth] : 0;
    // The same roll as in ConsiderPerson, drawn anew on each call, so a fighter missed now may be
    // seen on the next try.
    if (GameRandom() % 63 + m_bIntelligence <= stealth) return 0;
    if (fresh) RecordSighting(person, false);
    return 1;
}

CPerson* CHood::FindTargetNear(CMapObject* target) {
    CPerson* person = AsPerson(target);
    if (!person) return nullptr;
    // A person already in the list is returned without a search, a sight line or a roll.
    if (CEntity::IsTarget(person)) return person;
    bool found = false;
    ForEachSquareTile(m_Pos.m_X, m_Pos.m_Y, [&](int x, int y) {
        CMapTile* tile = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
        if (tile)
            ForEachPersonOn(tile, [&](CPerson* p) {
                // The flag is overwritten for each person, which works because both loops stop as
                // soon as it is true. Going on after the match would reset it.
                found = p == person;
                return !found;
            });
        return !found;
    });
    return found && SeesSought(person) ? person : nullptr;
}

int CHood::CanHitFrom(const CMapPos& pos) {
    if (!m_Pos.IsStreetLineClear(pos, 1)) return 0;
    const int distance = static_cast<int>(m_Pos.Distance(pos));
    // For this order type closeness alone decides, below 48 sub-units, and the weapon's hit table
    // is not asked.
    if (m_pTask && m_pTask->m_Order.m_Type == 24) return distance < 48;
    return g_pCity && g_pCity->m_Combat.GetHit(m_WeaponKind, distance / MAP_SUB_UNITS) > 0;
}

// ---- the gunfight ----

void CHood::CombatState(int phase) {
    CAction* front = FrontStep();
    if (front && front->m_Kind == GOAL_SHOOT) {
        CShootGoal& s = front->m_Data.m_Shoot;
        m_ShotsFired = 0;
        const int old = s.m_Phase;
        // Aiming uses sixteen directions and moving about uses eight. Going back and forth between
        // facing and shooting keeps the sixteen, so the switch is made just on entering or leaving
        // that pair.
        if ((old == SHOOT_GET_OUT_GUN || old == SHOOT_MOVING) && phase == SHOOT_FACING) UseSixteenDirections();
        if ((old == SHOOT_FACING && phase == SHOOT_PUT_AWAY) ||
            (old == SHOOT_SHOOTING && (phase == SHOOT_MOVING || phase == SHOOT_PUT_AWAY)))
            UseEightDirections();
        s.m_Phase = static_cast<uint8_t>(phase);
        switch (phase) {
            case SHOOT_SPLIT_UP:
                m_AnimRow = NormalRow();
                SetAction(ACTION_RUN);
                break;
            case SHOOT_GET_OUT_GUN:
                m_AnimRow = m_WeaponKind;
                SetAction(ACTION_GET_OUT);
                break;
            case SHOOT_FACING:
                m_AnimRow = m_WeaponKind;
                SetAction(8);
                break;
            case SHOOT_SHOOTING:
                m_AnimRow = m_WeaponKind;
                SetAction(ACTION_USE);
                break;
            // The animation row is left as it is, because TickShoot reads it at the end of the run
            // to tell whether the gun is already drawn. The count of 10 is the distance to run, in
            // tick steps, while a shot is already possible.
            case SHOOT_MOVING:
                SetAction(ACTION_RUN);
                s.m_Count = 10;
                break;
            case SHOOT_PUT_AWAY:
                m_AnimRow = m_WeaponKind;
                SetAction(ACTION_PUT_AWAY);
                break;
            default: break;
        }
    }
    const int directions = DirectionCount();
    // The new action may have fewer directions or frames than the last one, so indexes out of its
    // range are brought back before anything draws with them.
    if (m_Anim >= directions || m_Anim2 >= directions) UseEightDirections();
    if (m_Frame >= FrameCount()) m_Frame = 0;
}

// On a result of 0 the step has been dropped, so the caller must return without touching the goal
// data again. Phases not named below just go on with the new target.
int CHood::NewOpponent(CAction* front, CPerson* opponent) {
    CShootGoal& s = front->m_Data.m_Shoot;
    s.m_pTarget = opponent;
    if (s.m_Phase > SHOOT_PUT_AWAY) {
        DropFront();
        return 0;
    }
    if (s.m_Phase == SHOOT_SHOOTING || s.m_Phase == SHOOT_MOVING) CombatState(SHOOT_FACING);
    else if (s.m_Phase == SHOOT_PUT_AWAY) CombatState(SHOOT_GET_OUT_GUN);
    return 1;
}

void CHood::TickShoot(CAction* front) {
    CShootGoal& s = front->m_Data.m_Shoot;
    // Order of the tick: settle on an opponent, deal with having none, then run the current phase.
    // Each path that drops the front step returns or leaves the switch at once, because s refers
    // into that step.
    CountDownSightings();
    ++m_TickPhase;
    CPerson* opponent = AsPerson(s.m_pTarget);
    if (opponent) {
        // An existing opponent is checked again on every eighth tick; without one, a choice is
        // made on every tick.
        if ((m_TickPhase & 7) == 0) {
            CPerson* next = opponent;
            if (!next->IsAlive()) {
                // The id may by now belong to another, living object, which then takes over as the
                // opponent. If not, the dead man's party is searched for the next one.
                CPerson* again = g_pCity ? AsPerson(g_pCity->FindObjectById(next->m_Id)) : nullptr;
                next = (again && again->IsAlive()) ? again : ChooseTarget(opponent);
            }
            if (next && !IsNear(next)) next = ChooseTarget(next);
            if (next != opponent) {
                if (next && !NewOpponent(front, next)) return;
                s.m_pTarget = next;
                opponent = next;
            }
        }
    } else if (CPerson* next = ChooseTarget(nullptr)) {
        if (!NewOpponent(front, next)) return;
        opponent = next;
    }
    // After this block a null opponent is left just in the put-away phase or an unknown one. The
    // phases that read the opponent's position rely on that.
    if (!opponent) {
        if (s.m_Phase >= SHOOT_GET_OUT_GUN && s.m_Phase <= SHOOT_SHOOTING) {
            CombatState(SHOOT_PUT_AWAY);
        } else if (s.m_Phase == SHOOT_SPLIT_UP || s.m_Phase == SHOOT_MOVING) {
            DropFront();
            return;
        }
    }
    const int step = TickStep();
    switch (s.m_Phase) {
        case SHOOT_SPLIT_UP: {
            if (!m_Pos.IsStreetLineClear(opponent->m_Pos, 1)) {
                // Clearing the target makes the next tick choose afresh; if nobody is found, the
                // step is dropped there.
                s.m_pTarget = nullptr;
                return;
            }
            CGangster* boss = m_Kind == 29 ? m_pCrewLeader : nullptr;
            // A hood closer than 16 sub-units to his boss first runs directly away from him, 4
            // sub-units per tick step, so that the two do not fire from one spot. If the way is
            // not walkable he starts fighting where he is.
            if (boss && m_Pos.Distance(boss->m_Pos) < 16) {
                const uint8_t angle = boss->m_Pos.AngleTo(m_Pos);
                const CMapPos next = MovedBy(m_Pos, AngleStepX(angle, 4 * step), AngleStepY(angle, 4 * step));
                if (next.IsWalkable()) {
                    FaceTowards(next);
                    SetAction(ACTION_RUN);
                    AdvanceFrame();
                    MoveOnMap(next, true);
                    return;
                }
            }
            CombatState(CanHitFrom(opponent->m_Pos) ? SHOOT_GET_OUT_GUN : SHOOT_MOVING);
            break;
        }
        case SHOOT_GET_OUT_GUN:
            // Compared before adding, so the frame does not pass the end of the animation even
            // with a large tick step.
            if (m_Frame + step >= FrameCount()) CombatState(SHOOT_FACING);
            else m_Frame = static_cast<uint8_t>(m_Frame + step);
            break;
        case SHOOT_FACING:
            if (TurnTowards(opponent->m_Pos)) CombatState(SHOOT_SHOOTING);
            break;
        case SHOOT_SHOOTING: {
            int frame = m_Frame + step;
            if ((m_TickPhase & 15) == 0) ApplyToArea(10, 3, 0, 0);
            if (frame >= FrameCount()) frame = 0;
            m_Frame = static_cast<uint8_t>(frame);
            if (CSoundManager::IsTriggerFrame(m_AnimRow, m_Variant, m_Frame)) ++m_ShotsFired;
            // One shot falls for each pass of the animation, when the frame wraps to 0. With 6
            // frames and a step of 2 the frames run 2, 4, 0, and the third tick fires.
            if (m_Frame != 0) break;
            if (!Shoot(opponent)) {
                // After a miss he aims again, since the opponent may have moved, or runs after him
                // when he has left the range.
                CombatState(IsInWeaponRange(opponent->m_Pos) ? SHOOT_FACING : SHOOT_MOVING);
                break;
            }
            // The crime is reported before Die, while the victim still counts as alive.
            if (opponent->IsAlive()) {
                COrder& order = m_pTask->m_Order;
                const uint8_t type = order.m_Type;
                // The order is lent to ReportCrime under another type and gets its own back below.
                // No path between may return early, or the task would go on with the wrong order.
                order.m_Type = 26;
                ReportCrime(&order, opponent);
                CGangMember* victim = AsGangMember(opponent);
                const int theirs = victim ? victim->GetGang() : 15;
                if (victim && opponent->m_Kind != 30 && ValidGang(theirs) && ValidGang(GetGang()))
                    if (CGangLeader* leader = g_pCity ? g_pCity->m_Gangs[theirs] : nullptr)
                        leader->AdjustGangByteMin106(GetGang(), 33);
                order.m_Type = type;
            }
            opponent->Die();
            // The shot may have ended this step (the victim's death tells the boss).
            if (FrontStep() != front) return;
            CPerson* next = ChooseTarget(opponent);
            s.m_pTarget = next;
            // When the next one cannot be hit from here, the gun is put away first and the
            // put-away phase then leads to moving. Without a next one the phase stays, and the
            // following tick looks again or puts the gun away.
            if (next) CombatState(CanHitFrom(next->m_Pos) ? SHOOT_FACING : SHOOT_PUT_AWAY);
            break;
        }
        case SHOOT_MOVING: {
            const uint8_t angle = m_Pos.AngleTo(opponent->m_Pos);
            const CMapPos next = MovedBy(m_Pos, AngleStepX(angle, 4 * step), AngleStepY(angle, 4 * step));
            if (next.IsOnStreet(1)) {
                SetAction(ACTION_RUN);
                FaceTowards(next);
                AdvanceFrame();
                // Stops at 0, because the count is an unsigned byte: 3 less a step of 4 would wrap
                // to 255 and prolong the run.
                s.m_Count = static_cast<uint8_t>(s.m_Count > step ? s.m_Count - step : 0);
                MoveOnMap(next, true);
            } else {
                CPerson* other = ChooseTarget(opponent);
                // The way is blocked and nobody better is at hand, so the fight is given up. With
                // no candidate at all the step stays and the next tick tries again.
                if (other == opponent) {
                    DropFront();
                    return;
                }
                if (!other) return;
                s.m_pTarget = other;
                opponent = other;
            }
            if (CanHitFrom(opponent->m_Pos)) {
                // A gun still in hand from the last shots goes straight to facing; a normal row
                // means it has to be drawn first.
                if (s.m_Count == 0)
                    CombatState((m_AnimRow != ROW_NORMAL && m_AnimRow != ROW_ALT) ? SHOOT_FACING : SHOOT_GET_OUT_GUN);
            } else {
                // The rest of the run is cancelled while no shot is possible, so he stops at the
                // first spot from which he can hit. The full count applies just when he could hit
                // from the start.
                s.m_Count = 0;
            }
            break;
        }
        case SHOOT_PUT_AWAY:
            if (m_Frame + step < FrameCount()) {
                m_Frame = static_cast<uint8_t>(m_Frame + step);
            } else if (!opponent) {
                m_AnimRow = NormalRow();
                SetAction(ACTION_STAND);
                m_Frame = 0;
                DropFront();
            } else {
                CombatState(SHOOT_MOVING);
            }
            break;
        default:
            m_Frame = 0;
            m_AnimRow = NormalRow();
            SetAction(ACTION_STAND);
            DropFront();
            break;
    }
}

// Resolves the shot but does not kill: on 1 the caller reports the crime and calls Die.
int CHood::Shoot(CPerson* opponent) {
    // The opponent learns of the attack before the roll, so a miss provokes him too.
    opponent->React(this, 4);
    const int d = WholeTiles(m_Pos, opponent->m_Pos);
    int c = 0;
    if (opponent->m_Kind == 17 || opponent->m_Kind == 19) {
        c = static_cast<CPoliceman*>(opponent)->m_Skill / 8 + 1;
    } else if (const CHood* h = IsFighter(opponent->m_Kind) ? AsHood(opponent) : nullptr) {
        c = h->m_Skills[kStealth] / 8 + 1;
    } else {
        c = GameRandom() % 4 + 1;
    }
    const int hit = g_pCity ? g_pCity->m_Combat.GetHit(m_WeaponKind, d) : 0;
    const int f = GameRandom() % 40 + 80;
    const int roll = GameRandom() % 100 + 1;
    // The chance grows with the table's hit value and with firearms, and shrinks with c. Hit 50, f
    // 100, firearms 40 and stealth 24 give 50 * 100 * 6 / 400 = 75, so rolls 1 to 74 hit. A hit
    // value of 0 can never succeed, as the roll is at least 1.
    if (roll < hit * f * (m_Skills[kFirearms] / 8 + 1) / (c * 100)) {
        const int damage = g_pCity ? g_pCity->m_Combat.GetDamage(m_WeaponKind, d) : 0;
        // Damage 3 and 4 kill. 0 to 2 leave a shot mark just as a miss does, and values outside
        // the table's range leave none.
        if (damage == 3 || damage == 4) return 1;
        if (damage < 0 || damage > 2) return 0;
    }
    if (CMapTile* tile = g_pCity ? g_pCity->GetTile(opponent->m_Pos.m_X, opponent->m_Pos.m_Y) : nullptr)
        tile->PlaceShotImpact(opponent->m_Pos);
    return 0;
}

void CHood::UpdateAnimation() {
    CAction* front = FrontStep();
    if (!front) return;
    if (front->m_Kind == GOAL_SHOOT && !IsArmed()) {
        // A shoot step without a weapon is removed and the next step gets its turn. The repeated
        // call ends because each round takes one step off the queue.
        delete Steps()->PopFront();
        UpdateAnimation();
        return;
    }
    if (m_AnimRow == m_WeaponKind && front->m_Kind != GOAL_SHOOT) m_AnimRow = NormalRow();
    CPerson::UpdateAnimation();
}

void CHood::Attack(CEntity* target) {
    if (m_dwMemberFlags.m_bHeld || !IsAlive() || GetShootingTargetGang() != -1 || !target || !IsArmed())
        return;
    // Somebody already in a gunfight or busy with a vehicle keeps his front step.
    if (CAction* front = FrontStep(); front && (front->m_Kind == GOAL_SHOOT || front->m_Kind == GOAL_VEHICLE)) return;
    EnsureTask();
    // The shoot step goes in front of the current ones, so the work under way is kept and can go
    // on after the fight.
    m_pTask->m_Steps.PushFrontShoot(target);
    UpdateAnimation();
}

// ---- pacing ----

void CHood::ChooseGait() {
    if (m_dwMemberFlags.m_bHeld) {
        CGangMember::KeepPace();
        return;
    }
    if (!IsAlive() || !m_pCrewLeader) return;
    auto walkOf = [](const CPerson* p) -> CAction* {
        CAction* a = p->FrontStep();
        // A tailing member walks by the steps of the tail's own queue, so the walk is looked up
        // there. That queue may be empty, hence the null check below.
        if (a && a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue) a = a->m_Data.m_Tail.m_pSubQueue->Front();
        return a;
    };
    CAction* mine = walkOf(this);
    if (!mine || mine->m_Kind != GOAL_WALK) return;
    PaceWith(m_pCrewLeader, mine, walkOf(m_pCrewLeader));
}

// ---- reactions ----

void CHood::React(CEntity* source, uint8_t code) {
    // The checks run from the most binding state to the least: death, no gang, an order that
    // ignores events, close combat, interaction, then custody. Moving one changes which events
    // still reach the log or the boss.
    if (!IsAlive() || source == this) return;
    if (GetGang() == 15) {
        CPerson::React(source, code);
        return;
    }
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && (m_pTask->m_Order.m_Flags & (1u << 8))) return;
    const bool personal = code == 13 || code == 17 || code == 18 || code == 19;
    if (IsInCloseCombat()) {
        if (personal) CPerson::React(source, code);
        return;
    }
    const bool held = m_dwMemberFlags.m_bHeld;
    auto underAttack = [this] {
        if (CMessageLog* log = LogOf(GetGang())) log->AddUnderAttackMessage(this);
    };
    if (IsInInteraction()) {
        if (code != 4) return;
        underAttack();
        // During an interaction he cannot fight himself, so the boss is told, provided the hood is
        // armed and not held.
        if (!held && IsArmed() && m_pCrewLeader) m_pCrewLeader->React(source, 3);
        return;
    }
    CAction* front = FrontStep();
    if (code == 1) {
        // The wait is cut to its last unit rather than removed, so the step ends in its usual way.
        if (front && front->m_Kind == GOAL_STOP) front->m_Data.m_Stop.m_nDuration = 1;
        else if (front && front->m_Kind == GOAL_WAIT_NEAR) front->m_Data.m_WaitNear.m_nDuration = 1;
        return;
    }
    if (personal) {
        CPerson::React(source, code);
        return;
    }
    if (code != 0 && code != 4) return;
    // Comes before the custody check, so that an attack on a held member is still logged.
    if (code == 4) underAttack();
    if (held) return;
    // The last test depends on the order of the goal constants: a goal added after GOAL_SCAN will
    // also block the reaction.
    if (front && (front->m_Kind == GOAL_SHOOT || front->m_Kind == GOAL_DIE || front->m_Kind == GOAL_FLEE ||
                  front->m_Kind > GOAL_SCAN))
        return;
    CHood* fighter = source && IsFighter(source->m_Kind) ? AsHood(source) : nullptr;
    if (!fighter) return;
    // Trouble with a member of the own gang is passed to the boss with code 0 and does not lead to
    // an attack from here.
    if (fighter->GetGang() == GetGang()) {
        if (m_pCrewLeader) m_pCrewLeader->React(source, 0);
    } else if (m_Kind == 29 && code == 4) {
        // A hood without a boss answers the attack himself.
        if (m_pCrewLeader) m_pCrewLeader->React(source, 3);
        else Attack(source);
    }
}
