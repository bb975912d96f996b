// The person tick: the animation, the periodic slots and the execution of the front step of
// the task's plan, kind by kind (waits, walk legs with the pavement and traffic rules, falls and
// death, flight, fire, tram rides, closing in, waiting near and close combat). A plain citizen
// whose plan runs empty chooses its next errand here. Gestures are person_gesture.cpp.
#include <algorithm>
#include <cstdlib>

#include "city/city.h"
#include "foundation/angles.h"
#include "gang/hood.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "weekly/message_log.h"
#include "map/people.h"
#include "map/street_tile.h"
#include "movement/tram.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "people/action.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person.h"
#include "people/person_group.h"
#include "people/task.h"

namespace {

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The time factor of one tick call: frames, walking distance and wait counters are scaled by it,
// so they stay in proportion when a call stands for more than one step. Without a city it is 1.
int TickStep() { return g_pCity ? g_pCity->m_TickStep : 1; }

const CSpriteAnimation* AnimOf(const CPerson& p) {
    if (!g_pCity) return nullptr;
    const auto& anims = g_pCity->m_SpriteBank.m_Definition.m_Animations;
    return p.m_AnimEntry < anims.size() ? &anims[p.m_AnimEntry] : nullptr;
}

// Picks the frame set for the current facing. A facing number beyond the animation's list falls
// back to facing 0, while an animation without facings gives null, which the callers turn into
// defaults.
const CSpriteFrames* FramesOf(const CPerson& p) {
    const CSpriteAnimation* a = AnimOf(p);
    if (!a || a->m_Facings.empty()) return nullptr;
    return &a->m_Facings[p.m_Anim < a->m_Facings.size() ? p.m_Anim : 0];
}

/// A position from absolute sub-units.
CMapPos FromSubUnits(int x, int y) {
    auto split = [](int v, int16_t& tile, int8_t& sub) {
        // Rounds down, not towards zero, so the sub-unit part is never negative. For v = -1 the
        // tile is -1 and the sub-unit is MAP_SUB_UNITS - 1, where plain division would give tile 0
        // and sub-unit -1.
        int t = v >= 0 ? v / MAP_SUB_UNITS : -((-v + MAP_SUB_UNITS - 1) / MAP_SUB_UNITS);
        tile = static_cast<int16_t>(t);
        sub = static_cast<int8_t>(v - t * MAP_SUB_UNITS);
    };
    CMapPos p;
    split(x, p.m_X, p.m_SubX);
    split(y, p.m_Y, p.m_SubY);
    return p;
}

int AbsX(const CMapPos& p) { return p.m_X * MAP_SUB_UNITS + p.m_SubX; }
int AbsY(const CMapPos& p) { return p.m_Y * MAP_SUB_UNITS + p.m_SubY; }

CStreetTile* StreetAt(int x, int y) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    return (t && t->GetKind() == kTileStreet) ? StreetOf(t) : nullptr;
}

/// The quadrant value of a street piece: 0 road, 1 pavement, other values open.
int QuadrantValue(int piece, int qx, int qy) {
    if (!g_pCity || piece < 0 || piece >= kStreetPieceCount) return 0;
    // Each piece takes four entries, ordered by x half and then y half: piece 5 with qx 1 and qy 0
    // reads entry 22. A number outside the piece range has already been answered with 0, the same
    // value as road.
    return g_pCity->m_QuadrantOpen[static_cast<size_t>(piece * 4 + qx * 2 + qy)];
}

bool StreetUpTo54(int x, int y) {
    CStreetTile* s = StreetAt(x, y);
    return s && s->m_Piece <= 54;
}

}  // namespace

// --- Animation helpers ---

int CPerson::DirectionCount() const {
    const CSpriteAnimation* a = AnimOf(*this);
    return a && a->m_FacingCount ? a->m_FacingCount : 8;
}

// Never returns 0, even with no animation loaded, because callers divide by the result and use the
// count less one as the last frame.
int CPerson::FrameCount() const {
    const CSpriteFrames* f = FramesOf(*this);
    return f && f->m_FrameCount ? f->m_FrameCount : 1;
}

int CPerson::StepLength(int frame) const {
    const CSpriteFrames* f = FramesOf(*this);
    if (!f || frame < 0 || static_cast<size_t>(frame) >= f->m_FrameBytes.size()) return 0;
    // The byte is read as signed, so a frame may move the person backwards along its direction. A
    // frame outside the table moves it nowhere.
    return static_cast<int8_t>(f->m_FrameBytes[static_cast<size_t>(frame)]);
}

void CPerson::AdvanceFrame() {
    const int n = FrameCount();
    int f = m_Frame + TickStep();
    // The remainder keeps the steps beyond the end instead of restarting at 0: with 8 frames,
    // frame 7 and a tick step of 2, the next frame is 1.
    if (f >= n) f %= n;
    m_Frame = static_cast<uint8_t>(f);
}

// Plays once and then holds the last frame. It returns 1 on the call that would run past the end,
// so with a tick step of 1 the last frame is reached one call before the end is reported.
int CPerson::PlayToEnd() {
    const int n = FrameCount();
    const int f = m_Frame + TickStep();
    if (f >= n) {
        m_Frame = static_cast<uint8_t>(n - 1);
        return 1;
    }
    m_Frame = static_cast<uint8_t>(f);
    return 0;
}

CActionQueue* CPerson::Steps() const { return m_pTask ? &m_pTask->m_Steps : nullptr; }

CAction* CPerson::FrontStep() const { return m_pTask ? m_pTask->m_Steps.Front() : nullptr; }

void CPerson::EnsureTask() {
    if (!m_pTask) m_pTask = new CTask;
}

// Deletes the front step, so a handler that calls this must not touch its step pointer, or a
// reference into the step's data, afterwards. The animation is updated once the next step is at
// the front.
void CPerson::EndStep() {
    if (CActionQueue* q = Steps()) delete q->PopFront();
    UpdateAnimation();
}

// Keeps the tile object lists in line with the position. The lists change only when the tile does,
// and the old tile is looked up through m_Pos, so m_Pos must be assigned last. With ground false,
// m_bGround keeps its value, as when a falling body slides.
void CPerson::MoveOnMap(const CMapPos& pos, bool ground) {
    if (pos.m_X != m_Pos.m_X || pos.m_Y != m_Pos.m_Y) {
        CMapTile* old = g_pCity ? g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr;
        CMapTile* next = g_pCity ? g_pCity->GetTile(pos.m_X, pos.m_Y) : nullptr;
        if (old) old->RemoveObject(this);
        if (next) next->AddObject(this);
        if (ground) {
            CStreetTile* s = (next && next->GetKind() == kTileStreet) ? StreetOf(next) : nullptr;
            m_bGround = s ? s->m_Piece : uint8_t{GROUND_OFF_STREET};
        }
    }
    m_Pos = pos;
}

// --- The tick ---

void CPerson::Tick() {
    const int count = DirectionCount();
    // The two facing numbers may come from an animation with more directions than the current one.
    // Both are reset together so that they remain a valid pair, four apart.
    if (m_Anim >= count || m_Anim2 >= count) {
        m_Anim = 0;
        m_Anim2 = 4;
    }
    if (GetStatus() == kDead) return;
    // In single player the map drawing runs the avoidance of the persons it draws; a network
    // game cannot depend on what is on each screen, so the tick runs it.
    if (g_pCity && g_pCity->m_NetworkTicks && ((m_TickPhase + 4) & 15) == 0) CheckAvoidance();
    StepTick();
}

// Runs one step of the plan. A citizen of kind 16 with an empty plan spends the tick on choosing
// an errand and returns early, without advancing m_TickPhase. Otherwise the phase advances, the
// periodic slot runs when due, and the front step is executed.
void CPerson::StepTick() {
    for (uint8_t& b : m_abSeenBy)
        if (b) --b;
    if (m_Kind == 16 && !m_pTask) m_pTask = new CTask;
    // Cleared on each tick before the step runs, because PavementBlocks sets it again while the
    // person stands on a suitable spot. A value left from an earlier tick would start a gesture in
    // the wrong place.
    m_bIdleSpot = 0;
    CAction* front = FrontStep();
    if (m_Kind == 16 && !front) {
        // The plain citizen's wander: errand, walk, wait, errand; the week's start drops it
        // at a new spot.
        COrder& order = m_pTask->m_Order;
        if (order.m_Type != 0) {
            Replan();
            return;
        }
        switch (order.GetStage()) {
            case 1:
                // In seven draws of eight the citizen walks to the target, or picks another errand
                // if the target has no street door. In the eighth it skips the walk and goes on to
                // the waiting stage.
                if ((GameRandom() & 7) != 0) {
                    if (order.m_TargetPos.HasStreetDoor()) {
                        m_pTask->Plan(m_Pos);
                        m_pTask->m_Order.SetStage(2);
                        UpdateAnimation();
                    } else {
                        Replan();
                    }
                } else {
                    order.SetStage(2);
                }
                break;
            case 2:
                // The wait varies with the draw: a draw of 40 gives 16 + 40 % 32 = 24. The stage
                // goes back to 0 at once, so when the wait is used up the default case chooses the
                // next errand.
                m_pTask->m_Steps.PushFrontWait(0, 16 + GameRandom() % 32);
                order.SetStage(0);
                UpdateAnimation();
                break;
            case 3: {
                CMapPos spot = m_Pos;
                spot.PickRandomBuildingAnywhere();
                order.SetStage(0);
                SetPosition(spot);
                break;
            }
            default: Replan(); break;
        }
        return;
    }
    ++m_TickPhase;
    if ((m_TickPhase & 15) == 0) {
        DropEmptyGroup();
        ProcessPendingEvent();
        // The pending event may have removed the task or changed its plan. The front step read at
        // the start of the tick may be gone by now, so it has to be fetched again.
        if (!m_pTask) return;
        front = FrontStep();
    }
    if (!front) return;
    if (!RunStep(front)) return;
    if (m_bIdleSpot) StartIdleGesture();
}

// Hands the front step to the handler of its kind. A result of 0 tells StepTick not to start an
// idle gesture in this tick, for example because the step has just ended or the person has died.
int CPerson::RunStep(CAction* front) {
    switch (front->m_Kind) {
        case GOAL_STOP: return TickStop(front);
        case GOAL_WALK: return TickWalk(front);
        case GOAL_DIE: TickDie(front); return 1;
        case GOAL_FLEE: return TickFlee(front);
        case GOAL_FIRE: return TickFire(front);
        case GOAL_VEHICLE: TickRide(front); return 1;
        case GOAL_MOVE_TO_TARGET: TickMoveTo(front); return 1;
        case GOAL_WAIT_NEAR: TickWaitNear(front); return 1;
        case GOAL_CLOSE_COMBAT: TickCloseCombat(front); return 0;
        case GOAL_GESTURE: TickGesture(front); return 1;
        default: return 1;  // the person kinds run the other kinds in their own tick
    }
}

// --- Waiting ---

int CPerson::TickStop(CAction* front) {
    CStopGoal& w = front->m_Data.m_Stop;
    // The end of the wait is tested at frame 0 only, so a running animation is always finished
    // first and the wait can last somewhat longer than its duration. At each later return to frame
    // 0, WaitStart chooses the next idle action.
    if (m_Frame == 0) {
        if ((w.m_Mode == 0 && w.m_nDuration <= 0) || (w.m_Mode == 1 && w.m_nDuration == 1)) {
            WaitEnd();
            // When WaitEnd has deleted the step, w refers to freed memory, so the method must
            // leave here. If the person was seated, the same step is still in front and goes on
            // with the put-away animation.
            if (FrontStep() != front) return 0;
        } else {
            WaitStart();
        }
    }
    // Only mode 0 counts down. In mode 1 the duration is left alone and the wait lasts until the
    // value is 1.
    if (w.m_Mode == 0) w.m_nDuration = static_cast<int16_t>(std::max(0, w.m_nDuration - TickStep()));
    const bool lying = m_Variant == 19 || m_Variant == 20;
    // A knocked-down person lies still until the rest of the wait is the getting-up.
    if (lying && FrameCount() < w.m_nDuration) return 1;
    const int f = m_Frame + TickStep();
    if (f >= FrameCount()) {
        if (lying) SetAction(ACTION_STAND);
        m_Frame = 0;
    } else {
        m_Frame = static_cast<uint8_t>(f);
    }
    return 1;
}

void CPerson::WaitStart() {
    if (m_Variant == 19 || m_Variant == 20) return;
    uint8_t a = m_Variant;
    if (m_AnimRow != ROW_SEATED) {
        if (m_bSpriteVariant == 0) {
            // Of the 64 draws, 10 to 63 stand and 1 to 9 look around. Draw 0 smokes, but only for
            // a person whose id is a multiple of four; the others look around.
            const int r = GameRandom() & 63;
            a = r > 9 ? ACTION_STAND : (r >= 1 ? ACTION_LOOK : ((m_Id & 3) ? ACTION_LOOK : ACTION_SMOKE));
        } else if (m_bSpriteVariant == 3) {
            // A pause in the middle of a walk, marked by m_bResumeWalk, is spent standing. Sitting
            // down is kept for the other waits of this sprite variant.
            if (m_dwPersonFlags.m_bResumeWalk) {
                a = ACTION_STAND;
            } else {
                a = ACTION_GET_OUT;
                m_AnimRow = ROW_SEATED;
            }
        } else {
            a = GameRandom() % 64 == 0 ? ACTION_LOOK : ACTION_STAND;
        }
    } else if (m_Variant == ACTION_GET_OUT) {
        a = ACTION_USE;
    } else if ((GameRandom() & 7) != 0) {
        a = m_Variant == ACTION_USE ? 8 : ACTION_USE;
    }
    SetAction(a);
    // The new action may have fewer frames than the one before, and a frame beyond its end must
    // not be kept.
    if (m_Frame >= FrameCount()) m_Frame = 0;
}

// Ends the wait in one call, or in two for a seated person. The first call only switches to the
// put-away action; TickStop plays it through and calls again at frame 0, and that second call
// removes the step.
void CPerson::WaitEnd() {
    const bool lying = m_Variant == 19 || m_Variant == 20;
    if (lying || m_AnimRow != ROW_SEATED || m_Variant == ACTION_PUT_AWAY) {
        if (CActionQueue* q = Steps()) delete q->PopFront();
        m_Frame = 0;
        // The seated row has to be left before the animation is updated for the next step.
        m_AnimRow = NormalRow();
        UpdateAnimation();
    } else {
        // Seated: the wait ends after the put-away animation.
        m_Variant = ACTION_PUT_AWAY;
        m_Frame = 0;
    }
    SetAction(m_Variant);
    if (m_Frame >= FrameCount()) m_Frame = 0;
}

// --- Walking ---

int CPerson::TickWalk(CAction* front) {
    CWalkGoal& w = front->m_Data.m_Walk;
    // Set when PavementBlocks put a wait in front of this walk. The wait changed the action, so
    // the gait and the facing are restored here, and the frame is brought into the range of the
    // walking animation. The flag is cleared once a step has been made.
    if (m_dwPersonFlags.m_bResumeWalk) {
        SetAction(w.m_Speed);
        FaceStep(front);
        m_Frame = static_cast<uint8_t>(m_Frame % FrameCount());
    }
    if (m_Pos == w.m_EndPos) {
        EndStep();
        return 1;
    }
    // Looks for a tram once in 64 phases, at phase 52, 116 and so on. After a success the walk is
    // no longer the front step, so the method returns without using it again.
    if (w.m_bTransit && ((m_TickPhase + 12) & 63) == 0 && TryCatchTram()) return 0;
    // A walker whose action is standing plays its animation but makes no progress.
    if (m_Variant == ACTION_STAND) {
        AdvanceFrame();
        return 1;
    }
    int length = StepLength(m_Frame) * TickStep();
    // In one draw of 32 the step is one sub-unit shorter, unchanged or one longer, so the stride
    // is not perfectly even.
    if (GameRandom() % 32 == 0) length += GameRandom() % 3 - 1;
    int nx = AbsX(m_Pos) + w.m_dx * length, ny = AbsY(m_Pos) + w.m_dy * length;
    const int ex = AbsX(w.m_EndPos), ey = AbsY(w.m_EndPos);
    // No overshoot: an axis that has reached or passed the end takes the end's value.
    if (Sign(ex - nx) != w.m_dx) nx = ex;
    if (Sign(ey - ny) != w.m_dy) ny = ey;
    const CMapPos next = FromSubUnits(nx, ny);
    // The pavement and traffic rules work on quadrants of one tile and run only while the person
    // stays on it. The ground and group rules run only on entering a new tile.
    if (next.m_X == m_Pos.m_X && next.m_Y == m_Pos.m_Y) {
        const COrder* order = m_pTask ? &m_pTask->m_Order : nullptr;
        const bool keepOff = order && order->m_Type == 0 && (order->m_Flags & 0x100);
        // When held up, the person keeps its old position, so the same quadrant crossing is tested
        // again after the wait.
        if (!keepOff && PavementBlocks(front, next)) return 1;
    } else {
        // Must come before the ground rule, which reads the m_bGround value that this call sets
        // for the new tile.
        MoveOnMap(next, true);
        // Ground-run rule: some grounds are crossed running.
        if (m_bGround == GROUND_OFF_MAP || m_bGround == 37 || m_bGround == 38) {
            const bool changed = w.m_Speed != 1;
            w.m_Speed = 1;
            m_dwPersonFlags.m_bGroundRun = 1;
            if (changed) UpdateAnimation();
        } else if (m_dwPersonFlags.m_bGroundRun) {
            m_dwPersonFlags.m_bGroundRun = 0;
            w.m_Speed = 0;
            UpdateAnimation();
        }
        // Group rule: a citizen who meets a group on the way joins it (and walks a new plan).
        if (m_dwPersonFlags.m_nGroupCooldown) {
            --m_dwPersonFlags.m_nGroupCooldown;
        } else if (m_Kind == 16) {
            CPerson* other = FindGroupMember(m_Pos, 1);
            if (other && other->m_pGroup && !m_pGroup) {
                JoinNearbyGroup(other->m_pGroup, other);
                m_dwPersonFlags.m_nGroupCooldown = 7;
                m_dwPersonFlags.m_bResumeWalk = 0;
                AdvanceFrame();
                // MoveOnMap has already stored the new position. Joining may have replaced the
                // plan, so the walk step is not touched after it.
                return 1;
            }
        }
    }
    m_Pos = next;
    m_dwPersonFlags.m_bResumeWalk = 0;
    AdvanceFrame();
    return 1;
}

// Applies the street rules to a move within one tile and returns 1 if the person must wait. A tile
// is split into four quadrants at sub-unit 48, so going from 47 to 48 on an axis is a crossing. A
// move that stays in its quadrant needs no traffic check and can only mark an idle spot.
int CPerson::PavementBlocks(CAction* front, const CMapPos& next) {
    const CWalkGoal& w = front->m_Data.m_Walk;
    const int oqx = m_Pos.m_SubX > 47, oqy = m_Pos.m_SubY > 47, nqx = next.m_SubX > 47, nqy = next.m_SubY > 47;
    const int g = m_bGround;
    const int oldValue = QuadrantValue(g, oqx, oqy), newValue = QuadrantValue(g, nqx, nqy);
    if (oqx == nqx && oqy == nqy) {
        if ((g <= 20 || g == GROUND_OFF_STREET) && newValue != 0 && !(g_pNetSession && g_pNetSession->IsNetworkGame()))
            m_bIdleSpot = 1;
        return 0;
    }
    // Sides are numbered as CheckTraffic expects: 0 is towards smaller y, 1 larger x, 2 larger y
    // and 3 smaller x. The value -1 means there is no traffic to look for.
    int side = -1;
    bool gesture = false;
    switch (g) {
        case 0: case 8: side = w.m_dx == 1 ? 1 : -1, gesture = w.m_dx == -1; break;
        case 1: case 9: side = w.m_dx == -1 ? 3 : -1, gesture = w.m_dx == 1; break;
        case 2: case 10: side = w.m_dy == 1 ? 2 : -1, gesture = w.m_dy == -1; break;
        case 3: case 11: side = w.m_dy == -1 ? 0 : -1, gesture = w.m_dy == 1; break;
        case 4: case 5: case 6: case 7: case 12: case 13: case 14: case 15:
            // On these pieces only stepping down from pavement to road calls for a look. The side
            // follows from the half that changed: from x half 0 to x half 1 is side 1.
            if (oldValue == 1 && newValue == 0) {
                if (oqx == 0 && nqx == 1) side = 1;
                else if (oqx == 1 && nqx == 0) side = 3;
                else if (oqy == 0 && nqy == 1) side = 2;
                else if (oqy == 1 && nqy == 0) side = 0;
            }
            break;
        default: return 0;
    }
    // The gesture belongs to the opposite direction, when the person has crossed the road and
    // steps onto the pavement.
    if (gesture && newValue == 1 && oldValue == 0) StartGesture();
    if (side >= 0 && CheckTraffic(side, m_Pos, w.m_EndPos)) {
        // The wait goes in front of the walk, which stays in the plan and continues afterwards.
        // The flag tells TickWalk to restore its gait, and tells WaitStart to keep the person
        // standing.
        if (CActionQueue* q = Steps()) q->PushFrontWait(0, 16);
        m_dwPersonFlags.m_bResumeWalk = 1;
        UpdateAnimation();
        return 1;
    }
    return 0;
}

// Returns 1 if there is traffic in the strip the person is about to cross. It tests the person's
// own tile and then up to seven tiles ahead. The look ends early at the walk's target, at a tile
// that is no street, or where the strip has a quadrant that is not road.
int CPerson::CheckTraffic(int side, const CMapPos& pos, const CMapPos& target) {
    if (side < 0 || side > 3) return 0;
    const bool across = side == 0 || side == 2;
    const int half = across ? pos.m_SubX > 47 : pos.m_SubY > 47;
    uint32_t lanes;
    // The mask depends on the direction and on the half of the tile the person is in, and the
    // masks of the two halves share no bits. Going to side 1 with m_SubY at 60 gives half 1 and
    // the mask 0xFF0000.
    if (across) lanes = half ? 0x0F0F00u : 0xF0F000u;
    else lanes = half ? 0xFF0000u : 0x00FF00u;
    if (CStreetTile* own = StreetAt(pos.m_X, pos.m_Y); own && (own->m_Word & lanes)) return 1;
    static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
    for (int n = 1; n <= 7; ++n) {
        const int x = pos.m_X + kDx[side] * n, y = pos.m_Y + kDy[side] * n;
        if (x == target.m_X && y == target.m_Y) break;
        CStreetTile* s = StreetAt(x, y);
        if (!s) break;
        const bool pavement = across ? (QuadrantValue(s->m_Piece, half, 0) || QuadrantValue(s->m_Piece, half, 1))
                                     : (QuadrantValue(s->m_Piece, 0, half) || QuadrantValue(s->m_Piece, 1, half));
        // Tested before the traffic bits, so vehicles on the tile where the crossing ends do not
        // hold the person back.
        if (pavement) break;
        if (s->m_Word & lanes) return 1;
    }
    return 0;
}

// Tries to turn a long straight walk into a tram ride. It needs a leg along one axis with more
// than 1920 sub-units to go, a line whose coordinate matches the person's tile divided by five,
// and a tram running the same way that comes up from behind.
int CPerson::TryCatchTram() {
    if (!g_pCity || !m_Pos.IsWalkable()) return 0;
    CAction* front = FrontStep();
    if (!front || front->m_Kind != GOAL_WALK) return 0;
    const CWalkGoal& w = front->m_Data.m_Walk;
    CTramLine* line = nullptr;
    int dir = 0;
    if (w.m_dy == 0 && std::abs(m_Pos.DeltaX(w.m_EndPos)) > 1920) {
        for (CTramLine& l : g_pCity->m_TramLinesY)
            if (l.m_Coord == m_Pos.m_Y / 5) line = &l;
        dir = w.m_dx;
    } else if (w.m_dx == 0 && std::abs(m_Pos.DeltaY(w.m_EndPos)) > 1920) {
        for (CTramLine& l : g_pCity->m_TramLinesX)
            if (l.m_Coord == m_Pos.m_X / 5) line = &l;
        dir = w.m_dy;
    }
    if (!line || dir == 0) return 0;
    for (CTram* tram : line->m_Trams[dir > 0 ? 0 : 1]) {
        // Coming up behind the person on the leg's axis.
        const int behind = w.m_dy == 0 ? (AbsX(m_Pos) - AbsX(tram->m_Pos)) * dir : (AbsY(m_Pos) - AbsY(tram->m_Pos)) * dir;
        // Accepts distances from 121 to 299. With the person at 1000 and a tram at 800, direction
        // 1 gives 200 and fits, while direction -1 gives -200 and fails. AddRider stands last, so
        // a tram out of range never takes on a rider.
        if (behind < 121 || behind > 299 || !tram->AddRider(this)) continue;
        m_pTask->m_Steps.ReplaceHeadWithRide(tram);
        // The point on the track level with the person: it keeps its own coordinate along the leg
        // and takes the tram's across it.
        CMapPos track = m_Pos;
        if (w.m_dy == 0) {
            track.m_Y = tram->m_Pos.m_Y;
            track.m_SubY = tram->m_Pos.m_SubY;
        } else {
            track.m_X = tram->m_Pos.m_X;
            track.m_SubX = tram->m_Pos.m_SubX;
        }
        m_pTask->m_Steps.PlanDirectWalk(m_Pos, track, 1, 0);
        UpdateAnimation();
        return 1;
    }
    return 0;
}

// --- Falling and dying ---

void CPerson::TickDie(CAction* front) {
    CDieGoal& g = front->m_Data.m_Die;
    const int count = FrameCount();
    int frame = m_Frame + TickStep();
    // The frame may already have run past the last one, so it is limited before the length is
    // looked up.
    const int length = StepLength(std::min(frame, count - 1)) * TickStep();
    const CMapPos next = FromSubUnits(AbsX(m_Pos) + g.m_dx * length, AbsY(m_Pos) + g.m_dy * length);
    // A slide that would leave the map is dropped, and the body stays where it is.
    if (g_pCity && g_pCity->GetTile(next.m_X, next.m_Y)) MoveOnMap(next, false);
    bool dies = false, burnt = false;
    if (frame < count - 1) {
        m_Frame = static_cast<uint8_t>(frame);
    } else {
        m_Frame = static_cast<uint8_t>(count - 1);
        if (!g.m_State) {
            if (m_AnimRow == ROW_BURNING) {
                dies = burnt = true;
            } else {
                g.m_State = 1;
                // The fall action decides whether the facing must be even or odd: facing 5 becomes
                // 4 after action 24 but stays 5 after action 30. This has to be worked out before
                // SetAction replaces m_Variant.
                const bool even = m_Variant >= 23 && m_Variant <= 26;
                m_Anim = static_cast<uint8_t>(even ? (m_Anim & ~1u) : (m_Anim | 1u));
                m_Anim2 = static_cast<uint8_t>((m_Anim + 4) & 7);
                SetAction(ACTION_DEATH);
                m_Frame = 0;
            }
        } else if (m_Variant == ACTION_DEATH) {
            dies = true;
        }
    }
    // LayBody empties the plan, so the step and g must not be used after this line.
    if (dies) LayBody(burnt || GetStatus() == kBurning);
    if (GetStatus() == kDead) GatherCrowd();
}

// Takes a dead person out of play. Ties to the gang are cut first, then the death is recorded, the
// body is laid on its tile, and the person is removed from the city's lists. If one of those lists
// owned it, the deletion queue takes over.
void CPerson::LayBody(bool burnt) {
    city* c = g_pCity;
    // An accountant or lawyer cleared from his boss's slot has no owner left but the queue.
    bool released = false;
    if (CGangMember* m = AsGangMember(this)) {
        if (CGangLeader* boss = m->m_pBoss) {
            if (boss->m_pAccountant == m) {
                boss->m_pAccountant = nullptr;
                released = true;
            }
            if (boss->m_pLawyer == m) {
                boss->m_pLawyer = nullptr;
                released = true;
            }
        }
        if (g_pLastWeekReport) g_pLastWeekReport->AddDeparted(this);
        m->m_Tasks.DeleteAll();
        // Read while the boss pointer is still set. The range test below guards the index into the
        // message logs.
        const int gang = m->GetGang();
        m->m_pBoss = nullptr;
        m->m_pCustodian = nullptr;
        if (c && gang >= 0 && gang <= 3 && c->m_MessageLogs[gang]) c->m_MessageLogs[gang]->AddDeadMessage(this);
    }
    // A burnt person is not entered as a gunfire casualty.
    if (!burnt && g_pLastWeekReport) g_pLastWeekReport->AddCasualty(this, CLastWeekReport::kCauseGunfire);
    SetTargetCount(0);
    SetStatus(kDead);
    if (CMapTile* t = c ? c->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr) {
        t->SetMark(static_cast<uint8_t>(t->GetMark() | 2));
        // The body moves from the tile's objects to its occupants, so it must leave the one list
        // as it joins the other.
        t->RemoveObject(this);
        t->AddOccupant(this);
    }
    if (c) {
        // The body goes with the deletion queue only when it leaves the city list that owned
        // it: editors, reporters, officials and gang leaders stay with their owners, which
        // the week revives or replaces (a second owner would delete it twice).
        bool owned = c->m_Civilians.Remove(this) != 0 || released;
        if (CGangMember* m = AsGangMember(this)) owned = c->m_HirePool.Remove(m) || owned;
        if (auto* h = dynamic_cast<CHood*>(this)) owned = c->m_HireHoods.Remove(h) || owned;
        if (auto* j = dynamic_cast<CJudge*>(this)) owned = c->m_Judges.Remove(j) || owned;
        if (auto* a = dynamic_cast<CAttorney*>(this)) owned = c->m_Attorneys.Remove(a) || owned;
        if (auto* i = dynamic_cast<CInformant*>(this)) owned = c->m_Informants.Remove(i) || owned;
        owned = c->m_LeavingPersons.Remove(this) || owned;
        if (owned) c->m_DeleteQueue.AddUnique(this);
    }
    if (CActionQueue* q = Steps()) q->Clear();
    m_pGroup = nullptr;
}

// Makes a group of kind 3 around the body, with the dead person as its first member. TickWaitNear
// takes onlookers out of groups of this kind when their wait is over.
void CPerson::GatherCrowd() {
    if (!g_pCity) return;
    if (m_pGroup) m_pGroup->RemoveMember(this);
    CPersonGroup* crowd = MakePersonGroup(3);
    if (!crowd) return;
    crowd->AddMember(this);
    g_pCity->m_Groups.AddUnique(crowd);
    // The spiral is started from its own stored position, so the group is placed before
    // InitScattered is called.
    crowd->SetPosition(m_Pos);
    crowd->m_Spiral.InitScattered(crowd->m_Spiral.m_Position, 2);
    m_pGroup = crowd;
}

// --- Flight and fire ---

int CPerson::TickFlee(CAction* front) {
    CFleeGoal& f = front->m_Data.m_Flee;
    AdvanceFrame();
    m_dwPersonFlags.m_bFleeing = 1;
    if (!f.m_bActive) {
        m_dwPersonFlags.m_bFleeing = 0;
        EndStep();
        return 0;
    }
    CMapObject* scary = f.m_pSource;
    if (!scary || std::abs(m_Pos.DeltaX(scary->m_Pos)) > 960 || std::abs(m_Pos.DeltaY(scary->m_Pos)) > 960) {
        m_dwPersonFlags.m_bFleeing = 0;
        EndStep();
        return 0;
    }
    FaceStep(front);
    // Four sub-units a tick whatever the speed.
    const uint8_t angle = scary->m_Pos.AngleTo(m_Pos);
    const CMapPos next = FromSubUnits(AbsX(m_Pos) + AngleStepX(angle, 4), AbsY(m_Pos) + AngleStepY(angle, 4));
    if ((next.m_X == m_Pos.m_X && next.m_Y == m_Pos.m_Y) || StreetUpTo54(next.m_X, next.m_Y)) {
        MoveOnMap(next, true);
        return 1;
    }
    const CMapPos escape = FindEscapeStreetFrom(scary);
    m_pTask->m_Steps.PlanWalk(m_Pos, escape, 1, 0);
    UpdateAnimation();
    // The flight step is spent once the escape walk is planned. When it comes up again, the test
    // at the top ends it.
    f.m_bActive = 0;
    return 1;
}

int CPerson::TickFire(CAction* front) {
    CFireGoal& f = front->m_Data.m_Fire;
    // The count grows by the tick step, so from 0 at one per tick it reaches 100 after 100 calls,
    // and the next call is fatal. The method returns at once after Die, because the step may no
    // longer exist.
    if (f.m_Count > 99) {
        Die();
        return 0;
    }
    f.m_Count = static_cast<uint8_t>(f.m_Count + TickStep());
    const int length = StepLength(m_Frame) * TickStep();
    const CMapPos next = FromSubUnits(AbsX(m_Pos) + f.m_dx * length, AbsY(m_Pos) + f.m_dy * length);
    AdvanceFrame();
    if (next.m_X == m_Pos.m_X && next.m_Y == m_Pos.m_Y) {
        m_Pos = next;
    } else if (StreetUpTo54(next.m_X, next.m_Y)) {
        MoveOnMap(next, true);
    } else {
        Die();
        return 0;
    }
    return 1;
}

// --- Riding a tram ---

void CPerson::TickRide(CAction* front) {
    CVehicleGoal& g = front->m_Data.m_Vehicle;
    auto* vehicle = dynamic_cast<CVehicle*>(g.m_pVehicle);
    if (!vehicle) {
        EndStep();
        return;
    }
    switch (g.m_Phase) {
        case 1: {
            RemoveFromTile();
            auto* tram = dynamic_cast<CTram*>(vehicle);
            g.m_Phase = (!tram || tram->SetRiderStop(this, g.m_Destination)) ? 2 : 3;
            break;
        }
        // The position is set directly, without MoveOnMap, because a rider is in no tile's object
        // list.
        case 2: m_Pos = vehicle->m_Pos; break;
        case 3: {
            SetPosition(vehicle->m_Pos);
            vehicle->m_Passengers.Remove(this);
            CActionQueue& q = m_pTask->m_Steps;
            // The ride is unlinked before planning so that the new plan does not contain it. It is
            // freed only at the end, because g refers to its data and the destination is still
            // read from it.
            q.Remove(front);
            COrder& order = m_pTask->m_Order;
            order.m_TargetPos = g.m_Destination;
            order.m_Type = 0;
            order.m_Flags |= ORDER_RUN;
            m_pTask->m_bPlanned = 0;
            m_pTask->Plan(m_Pos);
            UpdateAnimation();
            delete front;
            break;
        }
        default: EndStep(); break;
    }
}

// --- Closing in and standing by ---

void CPerson::TickMoveTo(CAction* front) {
    CMoveToTargetGoal& g = front->m_Data.m_MoveTo;
    CMapObject* target = g.m_pTarget;
    if (!target) {
        EndStep();
        return;
    }
    if (g.m_Countdown < 1) {
        const int dx = m_Pos.DeltaX(target->m_Pos), dy = m_Pos.DeltaY(target->m_Pos);
        const int near = g.m_bNear ? 4 : 2;
        // Closer than one step on both axes: a further step could overshoot, so the person is put
        // exactly on the target.
        if (std::abs(dx) < near && std::abs(dy) < near) {
            MoveOnMap(target->m_Pos, true);
            EndStep();
            return;
        }
        if (!m_Pos.IsStreetLineClear(target->m_Pos, 1)) {
            EndStep();
            return;
        }
        const uint8_t angle = m_Pos.AngleTo(target->m_Pos);
        g.m_StepX = static_cast<int8_t>(AngleStepX(angle, near));
        g.m_StepY = static_cast<int8_t>(AngleStepY(angle, near));
        const int sx = std::abs(g.m_StepX), sy = std::abs(g.m_StepY);
        int countdown = 15;
        // Shortens the stretch when the target is near. With dx 30, dy 0 and a step of 4 along x,
        // the countdown is 30 / 4 = 7; that covers 28, and the remaining 2 are closed by the next
        // aiming pass. The longer step is the divisor, so it is not zero.
        if (std::abs(dx) < 15 * sx || std::abs(dy) < 15 * sy) {
            if (sy < sx) countdown = std::abs(dx) / sx;
            else countdown = sy ? std::abs(dy) / sy : 15;
        }
        g.m_Countdown = static_cast<uint8_t>(std::clamp(countdown, 0, 15));
        FaceTowards(target->m_Pos);
        return;
    }
    // Countdown and distance are scaled by the same tick step, so the stretch covers the planned
    // distance at any speed.
    g.m_Countdown = static_cast<uint8_t>(std::max(0, g.m_Countdown - TickStep()));
    MoveOnMap(FromSubUnits(AbsX(m_Pos) + g.m_StepX * TickStep(), AbsY(m_Pos) + g.m_StepY * TickStep()), true);
    AdvanceFrame();
}

void CPerson::TickWaitNear(CAction* front) {
    CWaitNearGoal& w = front->m_Data.m_WaitNear;
    if (w.m_nDuration > 0) {
        // Facing and action are chosen anew each time the animation returns to frame 0. Draws 10
        // to 99 stand, 1 to 9 look around, and draw 0 may smoke, depending on the id.
        if (m_Frame == 0) {
            if (w.m_pTarget) FaceTowards(w.m_pTarget->m_Pos);
            const int r = GameRandom() % 100;
            SetAction(r == 0 ? ((m_Id & 3) ? ACTION_LOOK : ACTION_SMOKE) : (r <= 9 ? ACTION_LOOK : ACTION_STAND));
        }
        AdvanceFrame();
        w.m_nDuration = static_cast<int16_t>(w.m_nDuration - TickStep());
        return;
    }
    delete m_pTask->m_Steps.PopFront();
    m_Frame = 0;
    // Onlookers leave the crowd formed around a body when they stop waiting; groups of other kinds
    // are kept.
    if (m_pGroup && m_pGroup->m_nKind == 3) {
        m_pGroup->RemoveMember(this);
        m_pGroup = nullptr;
    }
    UpdateAnimation();
}
