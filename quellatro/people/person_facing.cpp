// The geometry of a walking person: the direction indexes of the 8- and 16-direction animation
// sets, facing and turning, and the choice of action, row and animation for the front step.
#include <cstdlib>

#include "city/city.h"
#include "law/officials.h"
#include "map/people.h"
#include "people/action.h"
#include "people/person.h"
#include "people/task.h"

namespace {

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

/// The signed sector -8..8 of a difference, for the 16-direction sets.
int Sector(int dx, int dy) {
    // The signs are taken before the absolute values drop them: sx says left or right. The sign of
    // dy has no part in the result, so DirectionOf must pick the upper or lower half itself.
    const int sx = Sign(dx), ax = std::abs(dx), ay = std::abs(dy);
    if (ay > ax) {
        // The bands are quarters of the longer axis, found without division or angles. For dx =
        // 30, dy = 100, q is 25; 30 reaches one quarter but not two, so the sector is 2. With dx =
        // -60 it reaches two quarters and the sector is -3.
        const int q = ay >> 2;
        if (dx == 0) return 0;
        if (ax >= 3 * q) return sx * 4;
        if (ax >= 2 * q) return sx * 3;
        if (ax >= q) return sx * 2;
        return sx;
    }
    const int q = ax >> 2;
    // This test must come before the quarters. With ax below 4, q is 0 and a level difference
    // would pass ay >= 3 * q and come out as 4 instead of 8. Two equal positions also end here:
    // the sign is 0, so the sector is 0.
    if (dy == 0) return sx * 8;
    // Near the diagonal both halves of the function meet at sector 4. From there the number rises
    // to 7 as the line flattens: dx = -100, dy = 30 gives q = 25 and sector -6.
    if (ay >= 3 * q) return sx * 4;
    if (ay >= 2 * q) return sx * 5;
    if (ay >= q) return sx * 6;
    return sx * 7;
}

/// The facing index for a difference in a set of `count` directions; the back-facing too.
void DirectionOf(int dx, int dy, int count, int& facing, int& back) {
    // The direction tables live in the city, so without one both indexes get a defined value of 0.
    if (!g_pCity) {
        facing = back = 0;
        return;
    }
    if (count >= 16) {
        const int s = Sector(dx, dy);
        // The sectors unfold into 32 table entries around 15. For dx = 30, s is 2, so dy = 100
        // reads entry 15 + 10 = 25 and dy = -100 reads entry 15 - 10 = 5. Sectors 8 and -8 arise
        // only when dy is 0, which takes the plus sign, so the index stays within 0..31.
        facing = g_pCity->m_Dir16BySector[15 + (s + 8) * (dy < 0 ? -1 : 1)];
        // Half a turn on, wrapped by the mask: facing 12 has the back 4.
        back = (facing + 8) & 15;
        return;
    }
    // A clearly longer axis swallows the shorter one, so small sideways offsets don't give a
    // diagonal: dx = 10, dy = 30 becomes 0, 30 because 15 > 10. The two tests can't clear both
    // axes, since a dx already set to 0 fails the second one.
    if (std::abs(dy) / 2 > std::abs(dx)) dx = 0;
    if (std::abs(dx) / 2 > std::abs(dy)) dy = 0;
    // The two signs form a base-3 number from 0 to 8, with 4 for no difference at all. dx = 1, dy
    // = -1 gives 3 - 1 + 4 = 6. FaceStep uses the same formula on the same tables.
    const int i = 3 * Sign(dx) + Sign(dy) + 4;
    facing = g_pCity->m_DirByStep[i];
    back = g_pCity->m_BackDirByStep[i];
}

// The mask must be a power of two less one for the range to have no gaps: base 8 with mask 7 gives
// 8..15.
int RandomRange(int base, int mask) { return base + (GameRandom() & mask); }

/// The combat row of a person running into a fight.
uint8_t CombatRow(CPerson& p) {
    // For the police kinds the weapon number itself serves as the row. If the cast fails, control
    // runs on to NormalRow at the end.
    if (p.m_Kind == 17 || p.m_Kind == 19)
        if (auto* c = dynamic_cast<CPoliceman*>(&p)) return c->m_WeaponKind;
    if (p.m_Kind == 18 || p.m_Kind == 20)
        if (auto* c = dynamic_cast<CPoliceLieutenant*>(&p)) return c->m_WeaponKind;
    // Only an unarmed hood gets a special row; an armed one falls through to NormalRow.
    if (p.m_Kind == 28 || p.m_Kind == 29 || p.m_Kind == 31)
        if (CHood* m = AsHood(&p); m && !m->IsArmed()) {
            // Equal skills count for the knives. The other outcome is row 4 or 5 by a coin toss,
            // so two calls for the same person may differ.
            if (m->m_Skills[kKnives] >= m->m_Skills[kFists] || p.GetSex()) return 11;
            return static_cast<uint8_t>(4 + (GameRandom() & 1));
        }
    return p.NormalRow();
}

}  // namespace

// Front and back index are set as a pair, in the numbering of the direction count that holds at
// the time of the call. If the count shrinks later, the end of UpdateAnimation brings them back
// into range.
void CPerson::FaceTowards(const CMapPos& pos) {
    int f = 0, b = 0;
    DirectionOf(m_Pos.DeltaX(pos), m_Pos.DeltaY(pos), DirectionCount(), f, b);
    m_Anim = static_cast<uint8_t>(f);
    m_Anim2 = static_cast<uint8_t>(b);
}

// Turns by a single index per call. The result is 1 only if the person already faced the target on
// entry; the call that makes the last step still returns 0, so a caller waiting for 1 needs one
// call more.
int CPerson::TurnTowards(const CMapPos& pos) {
    const int count = DirectionCount() >= 16 ? 16 : 8;
    int target = 0, back = 0;
    DirectionOf(m_Pos.DeltaX(pos), m_Pos.DeltaY(pos), count, target, back);
    int f = m_Anim;
    if (f == target) return 1;
    const int half = count / 2;
    // Takes the shorter way round. With 8 directions, f = 1 and target 7 differ by 6, more than 4,
    // so f goes down through 0 to 7. At exactly half a turn a larger f goes down and a smaller one
    // goes up, both without crossing 0.
    if ((f > target && f - target < half + 1) || (f < target && target - f > half)) --f;
    else ++f;
    // Adding count first keeps the remainder from going negative: -1 becomes 7 of 8.
    f = (f + count) % count;
    m_Anim = static_cast<uint8_t>(f);
    m_Anim2 = static_cast<uint8_t>((f + half) & (count - 1));
    return 0;
}

// Works on whole tiles and ignores the place within the tile, so a position in the person's own
// tile counts as no difference.
void CPerson::FaceTile(const CMapPos& pos) {
    int f = 0, b = 0;
    DirectionOf(m_Pos.m_X - pos.m_X, m_Pos.m_Y - pos.m_Y, DirectionCount(), f, b);
    m_Anim = static_cast<uint8_t>(f);
    m_Anim2 = static_cast<uint8_t>(b);
}

void CPerson::FaceStep(CAction* step) {
    // These entries come from the 8-direction tables whatever the current direction count is.
    // Without a city the facing stays as it was.
    auto byStep = [&](int dx, int dy) {
        const int i = 3 * Sign(dx) + Sign(dy) + 4;
        if (!g_pCity) return;
        m_Anim = g_pCity->m_DirByStep[i];
        m_Anim2 = g_pCity->m_BackDirByStep[i];
    };
    auto convert = [&]() {
        if (m_Anim > 7 || m_Anim2 > 7) {
            m_Anim = static_cast<uint8_t>(m_Anim >> 2);
            m_Anim2 = static_cast<uint8_t>(m_Anim2 >> 2);
        }
    };
    if (!step) {
        convert();
        return;
    }
    CActionPayload& d = step->m_Data;
    switch (step->m_Kind) {
        case GOAL_WALK: byStep(d.m_Walk.m_dx, d.m_Walk.m_dy); break;
        case GOAL_DIE:
            // A fall without a direction must not go through byStep, which would read the middle
            // entry, 4, and lose the present facing.
            if (d.m_Die.m_dx || d.m_Die.m_dy) byStep(d.m_Die.m_dx, d.m_Die.m_dy);
            else convert();
            break;
        case GOAL_FLEE:
            // The person first faces the source, then half a turn is added, so that 6 becomes (6 +
            // 4) & 7 = 2. Without a source the present facing is reversed instead, again at every
            // call.
            if (d.m_Flee.m_pSource) FaceTowards(d.m_Flee.m_pSource->m_Pos);
            m_Anim = static_cast<uint8_t>((m_Anim + 4) & 7);
            m_Anim2 = static_cast<uint8_t>((m_Anim2 + 4) & 7);
            break;
        case GOAL_THROW: FaceTowards(d.m_Throw.m_Pos); break;
        case GOAL_FIRE: byStep(d.m_Fire.m_dx, d.m_Fire.m_dy); break;
        case GOAL_WAIT_NEAR:
            if (d.m_WaitNear.m_pTarget) FaceTowards(d.m_WaitNear.m_pTarget->m_Pos);
            break;
        case GOAL_CLOSE_COMBAT:
            if (d.m_Combat.m_pPartner) FaceTowards(d.m_Combat.m_pPartner->m_Pos);
            break;
        default: convert(); break;
    }
}

// Front 13 of 16 becomes 6 of 8, and the back is worked out afresh from the new front as 2; the
// old back isn't used.
void CPerson::UseEightDirections() {
    m_Anim = static_cast<uint8_t>((m_Anim / 2) & 7);
    m_Anim2 = static_cast<uint8_t>((m_Anim + 4) & 7);
}

// Doubling gives only even indexes, so going to 8 directions and back loses the odd ones: 13
// becomes 6 and then 12.
void CPerson::UseSixteenDirections() {
    m_Anim = static_cast<uint8_t>((m_Anim * 2) & 15);
    m_Anim2 = static_cast<uint8_t>((m_Anim + 8) & 15);
}

// Derives action, row, frame and facing from the front step, so it has to run after the front of
// the queue changes, as the gesture and group methods do. For a gesture it also fills the counters
// that TickGesture runs down.
void CPerson::UpdateAnimation() {
    // The cooldown that blocks new gestures has no timer; with a task it is lifted at one update
    // in eight on average. This stands before the switch so that a gesture step can set it again.
    if (m_pTask && (GameRandom() & 7) == 0) m_dwPersonFlags.m_bGestureCooldown = 0;
    CAction* step = FrontStep();
    if (step) {
        CActionPayload& d = step->m_Data;
        switch (step->m_Kind) {
            case GOAL_STOP:
            case GOAL_WAIT_NEAR:
                SetAction(ACTION_STAND);
                FaceStep(step);
                break;
            case GOAL_WALK: {
                const bool runGround = m_bGround == 37 || m_bGround == 38 || m_bGround == GROUND_OFF_MAP;
                // Running ground forces the speed to 1, and m_bGroundRun remembers this. On other
                // ground a set flag puts the speed back to 0 once; a walk planned at speed 1 that
                // never met such ground keeps its speed.
                if (runGround) {
                    d.m_Walk.m_Speed = 1;
                    m_dwPersonFlags.m_bGroundRun = 1;
                } else if (m_dwPersonFlags.m_bGroundRun) {
                    m_dwPersonFlags.m_bGroundRun = 0;
                    d.m_Walk.m_Speed = 0;
                }
                // A walk being resumed keeps its action and facing; only the speed correction
                // above applies to it.
                if (!m_dwPersonFlags.m_bResumeWalk) {
                    SetAction(d.m_Walk.m_Speed);
                    FaceStep(step);
                }
                break;
            }
            case GOAL_SHOOT: {
                static const uint8_t kByPhase[6] = {ACTION_RUN, ACTION_GET_OUT, ACTION_USE, ACTION_USE, ACTION_RUN,
                                                    ACTION_PUT_AWAY};
                // Phases 0 to 5 index the table; the check keeps a larger phase from reading past
                // its end.
                SetAction(d.m_Shoot.m_Phase < 6 ? kByPhase[d.m_Shoot.m_Phase] : uint8_t{ACTION_WALK});
                m_Frame = 0;
                // This turns by one index per update, where the other cases face their target at
                // once.
                if (d.m_Shoot.m_pTarget) TurnTowards(d.m_Shoot.m_pTarget->m_Pos);
                break;
            }
            case GOAL_DIE: {
                static const uint8_t kFalls[8] = {23, 24, 25, 26, 28, 29, 30, 31};
                // A burning person falls with action 23; others get one of eight at random. The
                // table skips 27, so the number can't be computed as 23 plus a draw.
                SetAction(m_AnimRow == ROW_BURNING ? 23 : kFalls[GameRandom() & 7]);
                m_Frame = 0;
                FaceStep(step);
                break;
            }
            case GOAL_FLEE:
                SetAction(ACTION_FLEE);
                FaceStep(step);
                break;
            case GOAL_TAIL: {
                // The walk to show lies in the tail's own queue. If that queue is missing, empty
                // or starts with something else, the present animation goes on.
                CActionQueue* nested = d.m_Tail.m_pSubQueue;
                CAction* first = nested ? nested->Front() : nullptr;
                if (first && first->m_Kind == GOAL_WALK) {
                    SetAction(first->m_Data.m_Walk.m_Speed);
                    FaceStep(first);
                }
                break;
            }
            case GOAL_SCAN:
                SetAction(ACTION_STAND);
                m_Frame = 0;
                FaceStep(step);
                break;
            case GOAL_THROW:
                SetAction(ACTION_THROW);
                FaceStep(step);
                m_Frame = 0;
                break;
            case GOAL_FIRE:
                m_AnimRow = ROW_BURNING;
                SetAction(ACTION_RUN);
                FaceStep(step);
                break;
            case GOAL_MOVE_TO_TARGET:
                SetAction(d.m_MoveTo.m_bNear);
                if (d.m_MoveTo.m_pTarget) FaceTowards(d.m_MoveTo.m_pTarget->m_Pos);
                break;
            case GOAL_CLOSE_COMBAT:
                // Only phase 7 with a partner uses the combat row. It is chosen before the action
                // and anew at each update.
                if (d.m_Combat.m_Phase == 7 && d.m_Combat.m_pPartner) {
                    m_Frame = 0;
                    m_AnimRow = CombatRow(*this);
                    SetAction(ACTION_RUN);
                    FaceStep(step);
                } else if (d.m_Combat.m_Phase == 7) {
                    SetAction(ACTION_STAND);
                } else {
                    SetAction(ACTION_STAND);
                    m_Frame = 0;
                    FaceStep(step);
                }
                break;
            case GOAL_GESTURE: {
                CGestureGoal& g = d.m_Gesture;
                m_Frame = 0;
                m_dwPersonFlags.m_bGestureCooldown = 1;
                // m_ByteA is the duration and m_ByteB the number of repeats still to come. The
                // action set for each variant must be the one TickGesture expects as its first
                // stage.
                g.m_ByteB = 0;
                switch (g.m_Variant) {
                    case 0: SetAction(28); g.m_ByteA = static_cast<uint8_t>(RandomRange(8, 7)); break;
                    case 1: SetAction(17); g.m_ByteA = static_cast<uint8_t>(RandomRange(8, 7)); break;
                    case 2: SetAction(33); g.m_ByteA = static_cast<uint8_t>(RandomRange(16, 15)); break;
                    case 3:
                        m_AnimRow = ROW_SEATED;
                        SetAction(ACTION_STAND);
                        g.m_ByteA = static_cast<uint8_t>(RandomRange(8, 7));
                        // 8 to 11 further rounds, each with its own duration.
                        g.m_ByteB = static_cast<uint8_t>(RandomRange(8, 3));
                        break;
                    case 4: SetAction(36); g.m_ByteA = static_cast<uint8_t>(RandomRange(16, 15)); break;
                    case 5:
                        SetAction(ACTION_LOOK);
                        g.m_ByteA = static_cast<uint8_t>(RandomRange(8, 7));
                        g.m_ByteB = static_cast<uint8_t>(RandomRange(4, 3));
                        break;
                    case 6:
                        SetAction(ACTION_SMOKE);
                        g.m_ByteA = static_cast<uint8_t>(RandomRange(16, 15));
                        g.m_ByteB = static_cast<uint8_t>(RandomRange(4, 7));
                        break;
                    case 7:
                        // The Stand animation with the action byte of Look: the first tick
                        // turns the person and takes Stand.
                        SetAction(ACTION_STAND);
                        m_Variant = ACTION_LOOK;
                        g.m_ByteA = static_cast<uint8_t>(RandomRange(16, 15));
                        g.m_ByteB = static_cast<uint8_t>(RandomRange(4, 7));
                        break;
                    default: break;
                }
                break;
            }
            case GOAL_HOLD:
                SetAction(ACTION_GET_OUT);
                m_Frame = 0;
                if (d.m_Hold.m_pTarget) FaceTowards(d.m_Hold.m_pTarget->m_Pos);
                break;
            default:
                SetAction(ACTION_STAND);
                m_Frame = 0;
                break;
        }
    }
    const int count = DirectionCount();
    // A change from 16 to 8 directions can leave an index too large: front 12 becomes 6 and the
    // back 2. The second test then matters only when the front was in range and the back was not.
    if (m_Anim >= count) {
        m_Anim = static_cast<uint8_t>(m_Anim / 2);
        m_Anim2 = static_cast<uint8_t>((m_Anim + 4) & 7);
    }
    if (m_Anim2 >= count) {
        m_Anim2 = static_cast<uint8_t>(m_Anim2 / 2);
        m_Anim = static_cast<uint8_t>((m_Anim2 + 4) & 7);
    }
    const int frames = FrameCount();
    // The new action may have fewer frames than the last: frame 10 of an 8-frame action becomes 2.
    if (m_Frame >= frames) m_Frame = static_cast<uint8_t>(m_Frame % frames);
}
