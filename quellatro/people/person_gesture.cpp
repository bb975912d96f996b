// Idle gestures of the plain citizens (a stumble, a look round, a sit-down on a bench, a smoke)
// and the meeting of groups in the street.
#include <algorithm>

#include "city/city.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "people/action.h"
#include "people/person.h"
#include "people/person_group.h"
#include "people/task.h"

namespace {

// Without a city a tick counts as 1, so that durations still run down.
int TickStep() { return g_pCity ? g_pCity->m_TickStep : 1; }

int Coin() { return GameRandom() & 1; }

/// The neighbouring tile a gesture faces, from the tile's place in its 5 x 5 block; `away`
/// reverses every direction.
CMapPos GestureFacingTile(const CMapPos& at, bool away) {
    CMapPos t = at;
    // With s = 1 the tile lies outside the block, with s = -1 inside it. For X = 10, Y = 14, sx is
    // 0 and sy is 4, giving tile 9, 15, or 11, 13 when reversed. The middle rows leave Y alone.
    const int sx = at.m_X % 5, sy = at.m_Y % 5, s = away ? -1 : 1;
    auto vertical = [&]() {
        if (sy == 0) t.m_Y = static_cast<int16_t>(at.m_Y - s);
        else if (sy == 4) t.m_Y = static_cast<int16_t>(at.m_Y + s);
    };
    if (sx == 0) {
        t.m_X = static_cast<int16_t>(at.m_X - s);
        vertical();
    } else if (sx == 4) {
        t.m_X = static_cast<int16_t>(at.m_X + s);
        vertical();
    } else if (sy == 0 || sy == 4) {
        vertical();
    } else {
        // In the inner 3 x 3 tiles no edge is near, so a random diagonal is taken and `away` has
        // no effect.
        t.m_X = static_cast<int16_t>(at.m_X + (Coin() ? 1 : -1));
        t.m_Y = static_cast<int16_t>(at.m_Y + (Coin() ? 1 : -1));
    }
    return t;
}

// A cell covers 5 x 5 tiles. The -1 for no cell matches none of the block types StartIdleGesture
// tests for.
int BlockTypeAt(const CMapPos& p) {
    CMapCell* c = g_pCity ? g_pCity->GetCell(p.m_X / 5, p.m_Y / 5) : nullptr;
    return c ? c->m_Type : -1;
}

}  // namespace

// A state machine in which g.m_Variant names the gesture and m_Variant, the current action, names
// its stage. UpdateAnimation sets the first stage and the counters; each call here advances the
// stage by one tick or moves to the next, until finish ends the step.
void CPerson::TickGesture(CAction* front) {
    CGestureGoal& g = front->m_Data.m_Gesture;
    const int step = TickStep();
    // g lies inside the step that EndStep ends, so it must not be used after finish; the code
    // leaves the switch straight after calling it.
    auto finish = [&]() {
        m_Frame = 0;
        EndStep();
        m_dwPersonFlags.m_bGestureCooldown = 1;
    };
    auto holdWhileDuration = [&]() -> bool {
        // Held at the last frame while the duration runs down; true once it has run out.
        PlayToEnd();
        if (m_Frame < FrameCount() - 1) return false;
        // The duration starts to fall only after the last frame is reached. Comparing with step
        // before subtracting keeps the byte from wrapping: 3 left with a step of 4 counts as run
        // out instead of becoming 255.
        if (g.m_ByteA > step) {
            g.m_ByteA = static_cast<uint8_t>(g.m_ByteA - step);
            return false;
        }
        return true;
    };
    auto loopWhileDuration = [&]() -> bool {
        // Loops; each end of the cycle lowers the duration; true when it is used up.
        const int f = m_Frame + step;
        if (f < FrameCount()) {
            m_Frame = static_cast<uint8_t>(f);
            return false;
        }
        // The overshoot carries into the next cycle: frame 9 of 10 with step 2 goes on at frame 1.
        // Here the duration falls once per cycle, not once per tick as in holdWhileDuration, so
        // the same m_ByteA lasts far longer.
        m_Frame = static_cast<uint8_t>(f % FrameCount());
        if (g.m_ByteA > step) {
            g.m_ByteA = static_cast<uint8_t>(g.m_ByteA - step);
            return false;
        }
        return true;
    };
    switch (g.m_Variant) {
        case 0:
        case 1: {
            // Variant 0 runs 28 then 19, variant 1 runs 17 then 20. The first action is held for
            // the duration; the second plays once and ends the gesture.
            const uint8_t first = g.m_Variant == 0 ? 28 : 17, second = g.m_Variant == 0 ? 19 : 20;
            if (m_Variant == first) {
                if (holdWhileDuration()) {
                    SetAction(second);
                    m_Frame = 0;
                }
            } else if (PlayToEnd()) {
                finish();
            }
            break;
        }
        case 2:
            if (m_Variant == 33) {
                if (PlayToEnd()) {
                    SetAction(34);
                    m_Frame = 0;
                }
            } else if (m_Variant == 34) {
                // Action 34 is a still picture, so the frame is pinned to 0 while the duration
                // falls. Action 35 therefore starts at frame 0 without a reset of its own.
                m_Frame = 0;
                if (g.m_ByteA > step) g.m_ByteA = static_cast<uint8_t>(g.m_ByteA - step);
                else SetAction(35);
            } else if (PlayToEnd()) {
                finish();
            }
            break;
        case 3:
            if (m_Variant == ACTION_STAND) {
                // The first tick turns the seated person out of the block. Copying the
                // sub-position makes the difference to t that of the tiles alone.
                CMapPos t = GestureFacingTile(m_Pos, false);
                t.m_SubX = m_Pos.m_SubX;
                t.m_SubY = m_Pos.m_SubY;
                FaceTowards(t);
                m_AnimRow = ROW_SEATED;
                SetAction(ACTION_GET_OUT);
                m_Frame = 0;
            } else if (m_Variant == ACTION_GET_OUT) {
                if (PlayToEnd()) {
                    SetAction(ACTION_USE);
                    m_Frame = 0;
                }
            } else if (m_Variant == ACTION_USE) {
                // The stages run get out, use, put away; only the middle one lasts for the
                // duration.
                if (loopWhileDuration()) {
                    SetAction(ACTION_PUT_AWAY);
                    m_Frame = 0;
                }
            } else if (PlayToEnd()) {
                // Each further round starts again at the first stage with a new duration of 8 to
                // 15. A count of 2 here gives two more rounds, three in all.
                if (g.m_ByteB) {
                    --g.m_ByteB;
                    g.m_ByteA = static_cast<uint8_t>(8 + (GameRandom() & 7));
                    SetAction(ACTION_GET_OUT);
                    m_Frame = 0;
                } else {
                    // The seated row was forced on the person, so it has to be replaced before the
                    // gesture ends.
                    m_AnimRow = NormalRow();
                    finish();
                }
            }
            break;
        case 4:
            if (m_Variant == 36) {
                if (PlayToEnd()) {
                    SetAction(37);
                    m_Frame = 0;
                }
            } else if (m_Variant == 37) {
                if (loopWhileDuration()) {
                    SetAction(38);
                    m_Frame = 0;
                }
            } else if (PlayToEnd()) {
                finish();
            }
            break;
        case 5:
            if (loopWhileDuration()) finish();
            break;
        case 6:
            // The duration is a pause before the animation: the frame doesn't move until it has
            // run out. Then the action plays through, and m_ByteB decides on another pause and
            // play.
            if (g.m_ByteA > step) {
                g.m_ByteA = static_cast<uint8_t>(g.m_ByteA - step);
            } else if (PlayToEnd()) {
                if (g.m_ByteB) {
                    --g.m_ByteB;
                    g.m_ByteA = static_cast<uint8_t>(16 + (GameRandom() & 15));
                    m_Frame = 0;
                } else {
                    finish();
                }
            }
            break;
        case 7: {
            // Closes one round of variant 7. A draw of 1 or 2 leads to action 39 or 40, a draw of
            // 0 repeats the action passed as `keep`; the new duration of 16 to 31 serves whichever
            // stage holds next.
            auto repeatOrEnd = [&](uint8_t keep) {
                if (!g.m_ByteB) {
                    finish();
                    return;
                }
                --g.m_ByteB;
                g.m_ByteA = static_cast<uint8_t>(16 + (GameRandom() & 15));
                const int r = GameRandom() % 3;
                const uint8_t next = r == 1 ? 39 : (r == 2 ? 40 : keep);
                if (next != m_Variant) SetAction(next);
                m_Frame = 0;
            };
            // Look is only a mark for the first tick here. The person turns into the block,
            // opposite to the sit-down, and goes on standing.
            if (m_Variant == ACTION_LOOK) {
                CMapPos t = GestureFacingTile(m_Pos, true);
                t.m_SubX = m_Pos.m_SubX;
                t.m_SubY = m_Pos.m_SubY;
                FaceTowards(t);
                SetAction(ACTION_STAND);
            } else if (m_Variant == ACTION_STAND) {
                if (holdWhileDuration()) repeatOrEnd(ACTION_STAND);
            } else if (m_Variant == 39 || m_Variant == 40) {
                if (PlayToEnd()) {
                    // The odd and even actions form two separate chains, 39, 43, 41 and 40, 44,
                    // 42. The middle action is held for the duration, the outer ones play once.
                    SetAction(m_Variant == 39 ? 43 : 44);
                    m_Frame = 0;
                }
            } else if (m_Variant == 43 || m_Variant == 44) {
                if (holdWhileDuration()) {
                    SetAction(m_Variant == 43 ? 41 : 42);
                    m_Frame = 0;
                }
            } else if (m_Variant == 41 || m_Variant == 42) {
                if (PlayToEnd()) repeatOrEnd(m_Variant);
            } else {
                // An action that belongs to no stage ends the gesture, so the step can't block the
                // queue.
                finish();
            }
            break;
        }
        default: finish(); break;
    }
}

// For persons of kind 16 with a task, a chance of 1 in 128 at each call. The cooldown is set only
// once the draw succeeds, and the gesture goes in front of the queue so that the interrupted steps
// follow it.
void CPerson::StartGesture() {
    if (m_Kind != 16 || !m_pTask || m_dwPersonFlags.m_bGestureCooldown) return;
    if (GameRandom() % 128 != 0) return;
    m_dwPersonFlags.m_bGestureCooldown = 1;
    if (CAction* a = new CAction(GOAL_GESTURE)) {
        a->m_Data.m_Gesture.m_Variant = static_cast<uint8_t>(GameRandom() % 2 == 0 ? 1 : 0);
        m_pTask->m_Steps.PushFront(a);
    }
    // Needed at once: it gives the new front step its action and duration, without which
    // TickGesture would start in the wrong stage.
    UpdateAnimation();
}

void CPerson::StartIdleGesture() {
    // A person is considered at one tick phase in 32, and then drawn with a chance of 1 in 8.
    if ((m_TickPhase & 31) != 0 || m_Kind != 16 || !m_pTask || m_dwPersonFlags.m_bGestureCooldown) return;
    if ((GameRandom() & 7) != 0) return;
    // The cooldown is set before the variant is known, so a draw that ends in no gesture blocks
    // further tries as well.
    m_dwPersonFlags.m_bGestureCooldown = 1;
    int variant = -1;
    // A sit-down needs a bench's row; anyone else draws again.
    for (;;) {
        // Of 32 values, 4 give variant 2 or 5, 7 give the sit-down, 5 give variant 5 and 5 give
        // variant 6. The other 11 depend on the block type and may give nothing.
        const int r = GameRandom() & 31;
        if (r <= 3) variant = m_bSpriteVariant == 0 ? 2 : 5;
        else if (r >= 7 && r <= 13) variant = 3;
        else if (r >= 17 && r <= 21) variant = 5;
        else if (r >= 22 && r <= 26) variant = 6;
        else {
            const int type = BlockTypeAt(m_Pos);
            const bool open = (type >= 15 && type <= 18) || type == 49 || type == 55 || (type >= 68 && type <= 70);
            variant = open ? 7 : -1;
        }
        // Only a sit-down without the seated row is redrawn. The other results, including -1,
        // leave the loop.
        if (variant != 3 || m_AnimRow == ROW_SEATED) break;
    }
    if (variant < 0) return;
    CActionQueue& q = m_pTask->m_Steps;
    auto gesture = [&]() {
        if (CAction* a = new CAction(GOAL_GESTURE)) {
            a->m_Data.m_Gesture.m_Variant = static_cast<uint8_t>(variant);
            q.PushFront(a);
        }
    };
    if (variant == 3 || variant == 7) {
        const int sx = m_Pos.m_X % 5, sy = m_Pos.m_Y % 5;
        CMapPos spot = m_Pos;
        // The sub-positions are held in signed bytes, so values up to 127 fit.
        auto either = [] { return static_cast<int8_t>(Coin() ? 84 : 12); };
        auto band = [] { return static_cast<int8_t>(16 + GameRandom() % 64); };
        if (variant == 3) {
            // The low edge of the block takes 84 and the high edge 12. A person at sx = 0, sy = 4
            // sits at 84, 12; on a middle row the Y side is a coin toss.
            auto edgeY = [&] { return static_cast<int8_t>(sy == 0 ? 84 : (sy == 4 ? 12 : either())); };
            if (sx == 0) spot.m_SubX = 84, spot.m_SubY = edgeY();
            else if (sx == 4) spot.m_SubX = 12, spot.m_SubY = edgeY();
            else if (sy == 0) spot.m_SubX = either(), spot.m_SubY = 84;
            else if (sy == 4) spot.m_SubX = either(), spot.m_SubY = 12;
            else spot.m_SubX = either(), spot.m_SubY = either();
        } else {
            // On a side edge the spot also leaves the corner tile, one tile along Y towards the
            // middle of the block: sy 0 becomes 1 and sy 4 becomes 3.
            auto shiftY = [&] {
                if (sy == 0) spot.m_Y = static_cast<int16_t>(spot.m_Y + 1);
                else if (sy == 4) spot.m_Y = static_cast<int16_t>(spot.m_Y - 1);
            };
            if (sx == 0 || sx == 4) {
                spot.m_SubX = static_cast<int8_t>(sx == 0 ? 72 : 24);
                spot.m_SubY = band();
                shiftY();
            } else if (sy == 0 || sy == 4) {
                spot.m_SubX = band();
                spot.m_SubY = static_cast<int8_t>(sy == 0 ? 72 : 24);
            } else {
                spot.m_SubX = band();
                spot.m_SubY = band();
            }
        }
        // The steps are planned last to first: the way back, then the gesture, then the way out,
        // which ends up in front. Another order would play the gesture in the wrong place.
        q.PlanDirectWalk(spot, m_Pos, 0, 0);
        gesture();
        q.PlanDirectWalk(m_Pos, spot, 0, 0);
    } else {
        gesture();
    }
    UpdateAnimation();
}

CPerson* CPerson::FindGroupMember(const CMapPos& pos, int r) {
    if (!g_pCity) return nullptr;
    // Three coin tosses choose the scanning order, eight in all, so that no side of the square is
    // favoured when several tiles are occupied.
    const bool xFirst = Coin(), xUp = Coin(), yUp = Coin();
    // The square includes the middle tile: r = 2 gives 5 x 5 = 25 tiles.
    const int n = 2 * r + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = xFirst ? i : j, b = xFirst ? j : i;
            const int x = pos.m_X + (xUp ? r - a : a - r), y = pos.m_Y + (yUp ? r - b : b - r);
            CMapTile* t = g_pCity->GetTile(x, y);
            if (!t || t->GetKind() != kTileStreet || !t->m_pOccupants) continue;
            // The search ends at the first occupied street tile, and only the head of its
            // occupants is looked at.
            return AsPerson(t->m_pOccupants);
        }
    return nullptr;
}

void CPerson::JoinNearbyGroup(CPersonGroup* group, CPerson* other) {
    // A person who is already in a group stays there; JoinGroup is the one that changes groups.
    if (m_pGroup || !group) return;
    EnsureTask();
    group->AddMember(this);
    m_pGroup = group;
    CMapPos spot;
    group->m_Spiral.Next(spot);
    m_pTask->m_Steps.Clear();
    m_pTask->m_Order.SetStage(0);
    // The wait of 127 to 254 is pushed before the walk is planned, so that the walk comes first
    // and the wait begins on the spot.
    m_pTask->m_Steps.PushFrontWaitFor(0, 127 + (GameRandom() & 127), other);
    // One person in eight goes at speed 1, the rest at 0.
    m_pTask->m_Steps.PlanWalk(m_Pos, spot, GameRandom() % 8 == 0 ? 1 : 0, 0);
    UpdateAnimation();
}

void CPerson::JoinGroup(CPersonGroup* group, CMapObject* target) {
    if (!group) return;
    EnsureTask();
    // The old group must be left while m_pGroup still points to it; the pointer is overwritten
    // just below.
    if (m_pGroup) {
        m_pGroup->RemoveMember(this);
        m_pGroup->MarkEmpty();
    }
    group->AddMember(this);
    m_pGroup = group;
    CMapPos spot;
    group->m_Spiral.Next(spot);
    m_pTask->m_Steps.Clear();
    m_pTask->m_Order.SetStage(0);
    // Queued behind the walk as in JoinNearbyGroup, but the wait is a fixed 12000 and the walk is
    // made at speed 1.
    m_pTask->m_Steps.PushFrontWaitFor(0, 12000, target);
    m_pTask->m_Steps.PlanWalk(m_Pos, spot, 1, 0);
    UpdateAnimation();
}
