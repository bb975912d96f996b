// Hand-to-hand fights: the close-combat step's phases as the person tick runs them, and the
// decisions inside an exchange from the close-combat table: whether a blow lands, the
// attacker's move, the defender's reaction and what it costs, and the attacker's push-back.
#include <algorithm>
#include <cstdlib>

#include "city/cart_table.h"
#include "city/city.h"
#include "foundation/angles.h"
#include "law/officials.h"
#include "map/people.h"
#include "people/action.h"
#include "people/person.h"
#include "people/task.h"

namespace {

// Layout of the step's bit word: flags in bits 0, 1, 8 and 9, the facing in bits 3 to 7, the
// stamina in 10 to 13 and the posture in 14 and 15. Stamina therefore runs from 0 to 15. Posture 0
// is standing, 1 kneeling and 2 down.
enum : uint32_t {
    kFront = 1u << 0,
    kFollowUp = 1u << 1,
    kFacingShift = 3,
    kFacingMask = 31u << kFacingShift,
    kPush = 1u << 8,
    kLands = 1u << 9,
    kStaminaShift = 10,
    kStaminaMask = 15u << kStaminaShift,
    kPostureShift = 14,
    kPostureMask = 3u << kPostureShift,
};

int TickStep() { return g_pCity ? g_pCity->m_TickStep : 1; }

uint32_t FacingBits(const CCloseCombatGoal& c) { return (c.m_Bits & kFacingMask) >> kFacingShift; }
// The old field is masked out first, and the new value is cut to its width so that it cannot spill
// into the flags beside it.
void SetFacingBits(CCloseCombatGoal& c, int f) {
    c.m_Bits = (c.m_Bits & ~kFacingMask) | ((static_cast<uint32_t>(f) & 31u) << kFacingShift);
}
uint32_t Stamina(const CCloseCombatGoal& c) { return (c.m_Bits & kStaminaMask) >> kStaminaShift; }
void SetStamina(CCloseCombatGoal& c, uint32_t v) { c.m_Bits = (c.m_Bits & ~kStaminaMask) | ((v & 15u) << kStaminaShift); }
uint32_t Posture(const CCloseCombatGoal& c) { return (c.m_Bits & kPostureMask) >> kPostureShift; }
void SetPosture(CCloseCombatGoal& c, uint32_t v) { c.m_Bits = (c.m_Bits & ~kPostureMask) | ((v & 3u) << kPostureShift); }

/// The partner's close-combat step, when its front step is one.
CCloseCombatGoal* CombatOf(CPerson* p) {
    // The result points into the partner's step, so it is good only as long as that step exists.
    CAction* f = p ? p->FrontStep() : nullptr;
    return (f && f->m_Kind == GOAL_CLOSE_COMBAT) ? &f->m_Data.m_Combat : nullptr;
}

/// The step directions in the order of the facing indexes.
const int kDirX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// Odd indexes lie along an axis and even ones along a diagonal: 1 is (-1, 0), 2 is (-1, -1).
const int kDirY[8] = {1, 0, -1, -1, -1, 0, 1, 1};

// Moves a position by sub-units and carries into the tile in both directions. Negative sums round
// down: sub-unit 5 moved by -10 gives -5, which becomes one tile less and sub-unit 91.
CMapPos Offset(const CMapPos& p, int dx, int dy) {
    CMapPos r = p;
    int x = r.m_SubX + dx, y = r.m_SubY + dy;
    r.m_SubX = 0;
    r.m_SubY = 0;
    // Carry whole tiles first so the sub-units fit their byte.
    r.m_X = static_cast<int16_t>(r.m_X + (x >= 0 ? x / MAP_SUB_UNITS : -((-x + MAP_SUB_UNITS - 1) / MAP_SUB_UNITS)));
    r.m_Y = static_cast<int16_t>(r.m_Y + (y >= 0 ? y / MAP_SUB_UNITS : -((-y + MAP_SUB_UNITS - 1) / MAP_SUB_UNITS)));
    x = ((x % MAP_SUB_UNITS) + MAP_SUB_UNITS) % MAP_SUB_UNITS;
    y = ((y % MAP_SUB_UNITS) + MAP_SUB_UNITS) % MAP_SUB_UNITS;
    r.m_SubX = static_cast<int8_t>(x);
    r.m_SubY = static_cast<int8_t>(y);
    return r;
}

/// The hit-table row of an animation row; -1 for none.
int HitRowOf(int row) {
    switch (row) {
        case 0: return 4;
        case 1: return 2;
        case 2: return 3;
        case 3: return 1;
        case 4: case 5: return 5;
        case 9: case 10: return 0;
        case 11: return 6;
        default: return -1;
    }
}

int Odd() { return GameRandom() & 1; }

// Turns both animation directions and the stored facing by the same amount, so that they stay in
// step. The double remainder keeps a negative turn in range: direction 1 turned by -3 of 8 gives
// 6.
void Turn(CPerson& b, CCloseCombatGoal& s, int n) {
    const int count = b.DirectionCount();
    auto wrap = [count](int v) { return ((v % count) + count) % count; };
    b.m_Anim = static_cast<uint8_t>(wrap(b.m_Anim + n));
    b.m_Anim2 = static_cast<uint8_t>(wrap(b.m_Anim2 + n));
    SetFacingBits(s, wrap(static_cast<int>(FacingBits(s)) + n));
}

}  // namespace

// The table's base chance is scaled by a random 80 to 119 percent and the attacker's factor, then
// divided by the defender's. With 50 from the table, 100 percent, factor 3 against 2, it is 50 *
// 100 * 3 / 200 = 75, and a roll of 1 to 100 must be below that.
int CCartTable::HitTest(CPerson* a, CPerson* d) {
    if (!a || !d || !g_pCity) return 0;
    const int distance = static_cast<int>(a->m_Pos.Distance(d->m_Pos));
    int c = 1;
    // Only a hood's skill in fists or knives raises the factor above 1, and only with the matching
    // animation row.
    if (CHood* m = AsHood(a)) {
        if (a->m_AnimRow == 0 || a->m_AnimRow == 4 || a->m_AnimRow == 5) c = m->m_Skills[kFists] / 8 + 1;
        else if (a->m_AnimRow == 11) c = m->m_Skills[kKnives] / 8 + 1;
    }
    int f = 0;
    if (d->m_Kind == 17 || d->m_Kind == 19) {
        auto* p = dynamic_cast<CPoliceman*>(d);
        f = (p ? p->m_Skill : 0) / 32 + 1;
    } else if ((d->m_Kind == 28 || d->m_Kind == 29 || d->m_Kind == 31) && AsHood(d)) {
        f = AsHood(d)->m_Skills[kStealth] / 8 + 1;
    } else {
        // Defenders without a skill used here get a random factor of 1 to 4, at the cost of one
        // extra random draw.
        f = 1 + GameRandom() % 4;
    }
    // Takes up the percentage in the random scale, so the final result compares directly with a
    // roll out of 100.
    f *= 100;
    const int row = HitRowOf(a->m_AnimRow);
    if (row < 0) {
        // Two draws are thrown away so that this exit uses as many random numbers as the full
        // calculation below.
        GameRandom();
        GameRandom();
        return 0;
    }
    // The distance goes in as whole tiles of 96 sub-units: 95 is still column 0.
    const int e = g_pCity->m_Combat.GetHitByRow(row, distance / 96);
    const int rf = GameRandom();
    const int rg = GameRandom();
    return rg % 100 + 1 < e * (rf % 40 + 80) * c / f ? 1 : 0;
}

void CCartTable::ChooseAttack(CPerson* a, CAction* step) {
    if (!a || !step) return;
    CCloseCombatGoal& s = step->m_Data.m_Combat;
    SetFacingBits(s, a->m_Anim);
    CPerson* p = AsPerson(s.m_pPartner);
    CCloseCombatGoal* ps = CombatOf(p);
    if (!p) return;
    // An attacker facing along a diagonal first steps aside, unless the partner is down.
    if ((a->m_Anim & 1) == 0 && !(ps && Posture(*ps) == 2)) {
        const int r = GameRandom();
        a->FaceTowards(p->m_Pos);
        // Takes a neighbouring direction; halving it selects one of four axis steps. From
        // direction 2 it is 1 or 3, which gives (-1, 0) or (0, -1), and the step is 5 sub-units
        // long.
        const int d = (a->m_Anim + (r % 2 == 0 ? -1 : 1) + 8) & 7;
        static const int kSideX[4] = {-1, 0, 1, 0}, kSideY[4] = {0, -1, 0, 1};
        const CMapPos to = Offset(a->m_Pos, 5 * kSideX[d >> 1], 5 * kSideY[d >> 1]);
        if (CActionQueue* q = a->Steps()) q->PlanWalk(a->m_Pos, to, 0, 0);
        a->UpdateAnimation();
        // The walk now lies in front of the fight step. Back in phase 0, the step chooses its
        // attack afresh when its turn returns.
        s.m_Phase = 0;
        return;
    }
    const int hit = HitTest(a, p);
    s.m_Bits = hit ? (s.m_Bits | kLands) : (s.m_Bits & ~kLands);
    if (ps) {
        // Only a standing partner's facing follows his animation; a kneeling or fallen one keeps
        // the facing stored for him.
        if (Posture(*ps) == 0) SetFacingBits(*ps, p->m_Anim);
        const int f = static_cast<int>(FacingBits(*ps)) & 7;
        const int diff = std::abs(f - a->m_Anim);
        // Directions run in a circle of eight, so 7 and 0 differ by 7 and are neighbours. Nearly
        // equal directions mean the attacker looks the same way as the partner and is behind him.
        if (diff < 2 || diff > 6) {
            // Behind the partner: aim at where it lies or stands.
            int reach = 0;
            if (Posture(*ps) == 2) reach = (p->m_Variant == 22 || p->m_Variant == 28) ? 27 : (p->m_Variant == 23 ? 19 : 0);
            a->FaceTowards(Offset(p->m_Pos, reach * kDirX[f], reach * kDirY[f]));
            // FaceTowards may have changed the attacker's direction, so front or behind is decided
            // again from the new one.
            const int now = std::abs(f - a->m_Anim);
            s.m_Bits = (now < 2 || now > 6) ? (s.m_Bits & ~kFront) : (s.m_Bits | kFront);
            SetFacingBits(s, a->m_Anim);
        } else {
            s.m_Bits |= kFront;
        }
    } else {
        s.m_Bits |= kFront;
    }
    const uint32_t posture = ps ? Posture(*ps) : 0;
    int strength = 0;
    // A standing partner draws strength 0 or 1, a kneeling one 1 or 2, and one who is down gets 3.
    if (posture == 0) strength = Odd() ? 1 : 0;
    else if (posture == 1) strength = Odd() ? 2 : 1;
    else if (posture == 2) strength = 3;
    CHood* member = AsHood(a);
    // Needs weapon kind 9 or 10, a blow that lands and a partner with exactly one point of stamina
    // left.
    const bool finisher = member && (member->m_WeaponKind == 9 || member->m_WeaponKind == 10) && ps && Stamina(*ps) == 1 && hit;
    int move = 0;
    const int row = a->m_AnimRow;
    if (row == 0 || row == 11) {
        const int hard = row == 0 ? 9 : 11;
        switch (strength) {
            case 0: move = row == 0 ? (Odd() ? 2 : 1) : 4; break;
            case 1: move = row == 0 ? 5 : 7; break;
            // Odd comes first in the test, so the random number is drawn whether or not a finisher
            // is possible.
            case 2: move = (Odd() && finisher) ? 12 : hard; break;
            default: move = (Odd() && finisher) ? 15 : 14; break;
        }
    } else if (row == 4 || row == 5) {
        switch (strength) {
            case 0: move = Odd() ? 3 : 0; break;
            case 1: move = 6; break;
            case 2: {
                const int r = GameRandom() % 3;
                move = r == 0 ? 8 : (r == 1 ? 10 : (finisher ? 12 : (Odd() ? 8 : 10)));
                break;
            }
            default: {
                const int r = GameRandom() % 3;
                move = r == 0 ? 13 : (r == 1 ? (finisher ? 15 : (Odd() ? 13 : 14)) : 14);
                break;
            }
        }
    }
    // The move number, not the animation, is kept here; it selects the table entry for the
    // variant.
    s.m_Count = static_cast<uint8_t>(move);
    uint8_t action = 7;
    switch (move) {
        case 1: action = 11; break;
        case 2: case 4: action = 15; break;
        case 3: action = 8; break;
        case 5: case 7: case 9: case 11: action = 16; break;
        case 6: case 10: action = 9; break;
        case 12: case 15: action = 14; break;
        case 14:
            action = 12;
            // This move is played along an axis only: an even direction goes back by one, 2 to 1,
            // and the second direction is set opposite, here to 5.
            if ((a->m_Anim & 1) == 0) {
                a->m_Anim = static_cast<uint8_t>((a->m_Anim + 7) & 7);
                a->m_Anim2 = static_cast<uint8_t>((a->m_Anim + 4) & 7);
            }
            break;
        default: break;
    }
    // A miss picks list 0 from behind or 1 from the front. A hit uses list 3 either way and clears
    // the front flag.
    int list = (s.m_Bits & kFront) ? 1 : 0;
    if (hit) {
        s.m_Bits &= ~kFront;
        list = 3;
    }
    const CCartVariant* v = Variant(move, list, s.m_ByteD);
    // Number of frames until the blow, counted down in phase 1. Without a variant it is 0, and the
    // blow falls on the next tick of that phase.
    s.m_ByteC = v ? v->m_bLength : 0;
    s.m_Bits = (v && (v->m_bPushFlags & 1)) ? (s.m_Bits | kPush) : (s.m_Bits & ~kPush);
    a->SetAction(action);
}

const CCartVariant* CCartTable::Variant(int move, int list, uint8_t& index) const {
    // A list the table leaves empty has no variant to draw: the exchange goes on without one.
    if (move < 0 || static_cast<size_t>(move) >= m_Moves.size() || list < 0 || list > 3) return nullptr;
    const std::vector<CCartVariant>& l = m_Moves[static_cast<size_t>(move)].m_Lists[list];
    if (l.empty()) return nullptr;
    // `index` is written only when a variant is drawn; after a null result it still holds its old
    // value.
    index = static_cast<uint8_t>(GameRandom() % static_cast<int>(l.size()));
    return &l[index];
}

// Picks the defender's reaction, takes the stamina it costs and updates posture and facing.
// Returns the reaction code, -1 when the table has no variant, or 0 when there is no attacker in a
// fight step.
int CCartTable::ChooseReaction(CPerson* b, CAction* step) {
    if (!b || !step) return 0;
    CCloseCombatGoal& s = step->m_Data.m_Combat;
    const bool fallen = b->m_Variant == 23;
    if (fallen) s.m_ByteD = 0;
    CPerson* a = AsPerson(s.m_pPartner);
    CCloseCombatGoal* as = CombatOf(a);
    if (!as) return 0;
    as->m_Bits &= ~kFollowUp;
    // Copied after the follow-up flag is cleared, so writing it back with the flag added changes
    // nothing else in the attacker's word.
    const uint32_t attackerWord = as->m_Bits;
    const int c = std::abs(static_cast<int>(FacingBits(s)) - static_cast<int>(FacingBits(*as)));
    s.m_Bits = (c < 2 || c > 6) ? (s.m_Bits & ~kFront) : (s.m_Bits | kFront);
    // The list number is made of two bits, front as 1 and landed as 2: a blow that lands from
    // behind reads list 2.
    const int list = ((s.m_Bits & kFront) ? 1 : 0) + ((s.m_Bits & kLands) ? 2 : 0);
    const CCartVariant* v = Variant(s.m_Count, list, s.m_ByteD);
    int loss = 0;
    // The loss is 1 up to the variant's maximum, and a blow that lands takes it off with a floor
    // of zero: stamina 3 less 5 leaves 0. The floor is needed because the field has four bits and
    // would wrap.
    if (v && v->m_bMaxLoss) loss = GameRandom() % v->m_bMaxLoss + 1;
    if (s.m_Bits & kLands) {
        const int stamina = static_cast<int>(Stamina(s));
        SetStamina(s, loss < stamina ? static_cast<uint32_t>(stamina - loss) : 0u);
    }
    const int code = v ? v->m_bReaction : -1;
    s.m_Count = static_cast<uint8_t>(v ? v->m_bReaction : s.m_Count);
    const uint32_t posture = Posture(s);
    auto writeAttacker = [&]() { as->m_Bits = attackerWord | kFollowUp; };
    // The attacker gets the follow-up flag only on the change to lying down. A blow at someone
    // already down does not send him over again.
    auto followUp = [&]() {
        if (posture != 2) writeAttacker();
        SetPosture(s, 2);
    };
    // True for facings 3 to 5 apart. The turn is 6 minus that difference, so 3 turns by 3, 4 by 2
    // and 5 by 1.
    const bool turnable = c > 2 && c < 6 && (s.m_Bits & kFront);
    uint8_t action = b->m_Variant;
    switch (code) {
        case 0: action = 2; SetPosture(s, 0); break;
        case 1: action = (s.m_Bits & kFront) ? 32 : 27; SetPosture(s, 0); break;
        case 2: action = 33; SetPosture(s, 1); break;
        case 3:
            action = 17;
            SetPosture(s, 1);
            if (turnable) Turn(*b, s, 6 - c);
            break;
        case 4:
            action = 28;
            followUp();
            if (turnable) Turn(*b, s, 6 - c);
            break;
        case 5:
            action = 23;
            if (posture != 2) writeAttacker();
            SetPosture(s, 2);
            // The mask 6 makes the opposite direction even, so the body lies along a diagonal:
            // direction 1 gives 5 and then 4.
            SetFacingBits(s, (b->m_Anim + 4) & 6);
            break;
        case 6:
            // Leaves before SetAction, so a defender who is already fallen keeps his animation and
            // frame.
            if (fallen) return code;
            action = 22;
            followUp();
            break;
        case 8: action = 21; SetPosture(s, 1); break;
        case 9: action = 18; followUp(); break;
        case 10: action = 20; SetPosture(s, 0); break;
        case 11:
        case 12:
            action = code == 11 ? 48 : 19;
            // In the fallen animation the two directions change places, and the stored facing must
            // follow the new first one.
            if (fallen) {
                std::swap(b->m_Anim, b->m_Anim2);
                SetFacingBits(s, b->m_Anim);
            }
            if (posture == 2) writeAttacker();
            SetPosture(s, code == 11 ? 1 : 0);
            break;
        default: break;
    }
    b->SetAction(action);
    s.m_ByteC = static_cast<uint8_t>(b->FrameCount());
    // Code 7 keeps the current action and also its frame, so the running animation is not
    // restarted.
    if (code != 7) b->m_Frame = 0;
    return code;
}

// Repositions the attacker after an exchange, according to the partner's posture: over to one who
// is down, or a short step for one standing or kneeling. The fight step then starts again at phase
// 0.
void CCartTable::PushBack(CPerson* a, CAction* step) {
    if (!a || !step) return;
    CCloseCombatGoal& s = step->m_Data.m_Combat;
    s.m_Bits &= ~kFollowUp;
    CPerson* p = AsPerson(s.m_pPartner);
    CCloseCombatGoal* ps = CombatOf(p);
    CActionQueue* q = a->Steps();
    if (!ps || !q) return;
    const uint32_t posture = Posture(*ps);
    if (posture == 2) {
        const int f = static_cast<int>(FacingBits(*ps)) & 7;
        const bool axis = kDirX[f] == 0 || kDirY[f] == 0;
        // Draws and discards a number for the axis directions, so the random sequence advances
        // here as well.
        if (axis) GameRandom();
        // The offset is applied to each axis. Diagonally, 19 on both comes to about 27, the same
        // distance as straight along one.
        const int reach = axis ? 27 : 19;
        const CMapPos target = Offset(a->m_Pos, reach * kDirX[f], reach * kDirY[f]);
        // Over to the body, fight on there, then back.
        q->Remove(step);
        // Everything is put in at the front, so the order is built backwards: the way back first,
        // then the fight, then the way out.
        q->PlanWalk(target, a->m_Pos, 0, 0);
        q->PushFront(step);
        q->PlanWalk(a->m_Pos, target, 0, 0);
    } else if (posture != 3) {
        const int side = Odd() ? 1 : -1;
        const int d = ((static_cast<int>(FacingBits(s)) + side) % 8 + 8) % 8;
        static const int kBackX[4] = {-1, 0, 1, 0}, kBackY[4] = {0, -1, 0, 1};
        if (auto* walk = new CAction(GOAL_WALK)) {
            walk->m_Data.m_Walk.m_dx = static_cast<int8_t>(kBackX[d >> 1]);
            walk->m_Data.m_Walk.m_dy = static_cast<int8_t>(kBackY[d >> 1]);
            walk->m_Data.m_Walk.m_EndPos = Offset(a->m_Pos, 10 * kBackX[d >> 1], 10 * kBackY[d >> 1]);
            // The wait goes in before the walk, so the walk is taken first and the wait for the
            // partner follows it.
            q->PushFrontWaitFor(0, 1, p);
            q->PushFront(walk);
        }
    }
    a->UpdateAnimation();
    s.m_Phase = 0;
}

// One tick of the fight. Phase 7 closes in on the partner, 0 chooses an attack, 1 counts down to
// the blow, 2 plays out the move and decides who goes on, and 4 and 5 play a reaction and hold its
// pose. Once EndStep has run, the step's data must not be used again.
void CPerson::TickCloseCombat(CAction* front) {
    ++m_TickPhase;
    CCloseCombatGoal& c = front->m_Data.m_Combat;
    CPerson* partner = AsPerson(c.m_pPartner);
    if (partner) {
        const uint32_t st = partner->GetStatus();
        if (st == kDying || st == kDead || st == kDeleted) {
            EndStep();
            return;
        }
        CCloseCombatGoal* other = CombatOf(partner);
        // Both steps must name each other. If the partner has left or fights someone else, the
        // link is cut and the next tick runs phase 7 without a partner.
        if (!other || other->m_pPartner != this) {
            c.m_pPartner = nullptr;
            c.m_Phase = 7;
            return;
        }
    } else {
        c.m_Phase = 7;
    }
    CCartTable* table = g_pCity ? &g_pCity->m_CartTable : nullptr;
    const int step = TickStep();
    auto endFight = [&]() {
        // The posture is copied out before EndStep because `c` lies inside the step that is being
        // ended.
        m_dwPersonFlags.m_nKnockDown = (c.m_Bits & kPostureMask) >> kPostureShift;
        EndStep();
    };
    auto attackAgain = [&]() {
        c.m_Phase = 0;
        // Phase 0 is set first because PushBack may return without touching it.
        if ((c.m_Bits & kFollowUp) && table) table->PushBack(this, front);
    };
    switch (c.m_Phase) {
        case 0:
            // Must come before ChooseAttack, which sets the phase back to 0 when it queues a side
            // step.
            c.m_Phase = 1;
            if (table) table->ChooseAttack(this, front);
            // After a side step the front step is a different one, so the partner is not told of
            // an attack that has not begun.
            if (FrontStep() == front && partner) partner->React(this, 13);
            m_Frame = 0;
            break;
        case 1:
            // Frames are counted by the city's tick step: with 7 left and a step of 3 the count
            // goes 7, 4, 1, and the next tick strikes.
            if (step < c.m_ByteC) {
                c.m_ByteC = static_cast<uint8_t>(c.m_ByteC - step);
                PlayToEnd();
                break;
            }
            c.m_ByteC = 0;
            c.m_Phase = 2;
            if (partner) partner->React(this, 17);
            [[fallthrough]];
        case 2: {
            if (!PlayToEnd()) {
                c.m_ByteC = static_cast<uint8_t>(std::max(0, c.m_ByteC - step));
                break;
            }
            // The animation being over is not enough; the frame count must have run down too.
            if (c.m_ByteC > step) {
                c.m_ByteC = static_cast<uint8_t>(c.m_ByteC - step);
                break;
            }
            if (c.m_Bits & kPush) {
                // With stamina left the fighter attacks again at once. At zero the partner is told
                // and staggers, and the fight ends.
                if (Stamina(c)) {
                    attackAgain();
                } else {
                    if (partner) {
                        partner->React(this, 19);
                        partner->Stagger();
                    }
                    endFight();
                }
            } else if (partner && partner->m_Kind != 15 && partner->m_Kind != 16) {
                // A partner who can fight back is sent his event while this fighter waits in phase
                // 3. Kinds 15 and 16 do not get that turn.
                partner->React(this, 18);
                c.m_Phase = 3;
                m_Frame = 0;
            } else if (!(c.m_Bits & kLands)) {
                // A plain citizen who was missed runs away.
                if (partner) {
                    partner->React(this, 19);
                    partner->FleeFrom(this);
                }
                endFight();
            } else {
                // A citizen who was hit is attacked again without an exchange of roles.
                attackAgain();
            }
            break;
        }
        case 4:
            if (PlayToEnd()) {
                c.m_Phase = 5;
                const uint32_t posture = Posture(c);
                // Standing and kneeling have a resting pose of their own; in another posture the
                // current action stays. The last frame is shown in each case.
                if (posture == 0 || posture == 1) {
                    SetFacingBits(c, m_Anim);
                    SetAction(posture == 0 ? ACTION_STAND : ACTION_KNEEL);
                } else {
                    SetAction(m_Variant);
                }
                m_Frame = static_cast<uint8_t>(FrameCount() - 1);
            }
            break;
        case 5:
            // The pose is held while any stamina is left; at zero the partner is told and the
            // fight ends.
            if (Stamina(c)) break;
            if (partner) partner->React(this, 19);
            endFight();
            break;
        case 7: {
            AdvanceFrame();
            if (!partner) {
                m_Frame = static_cast<uint8_t>(FrameCount() - 1);
                // Kind 16 gives up and staggers when left without a partner; the others stay on
                // their last frame.
                if (m_Kind == 16) {
                    EndStep();
                    Stagger();
                }
                break;
            }
            const int dx = m_Pos.DeltaX(partner->m_Pos), dy = m_Pos.DeltaY(partner->m_Pos);
            // Both axes must be within 10 sub-units before the fight can start.
            if (std::abs(dx) > 10 || std::abs(dy) > 10) {
                const uint8_t angle = m_Pos.AngleTo(partner->m_Pos);
                int sx = AngleStepX(angle, 4), sy = AngleStepY(angle, 4);
                if (sx > std::abs(dx) || sy > std::abs(dy)) {
                    // The last bit of the run stops 10 sub-units short of the partner.
                    sx = sx > 0 ? std::abs(dx) - 10 : (sx < 0 ? 10 - std::abs(dx) : 0);
                    sy = sy > 0 ? std::abs(dy) - 10 : (sy < 0 ? 10 - std::abs(dy) : 0);
                }
                MoveOnMap(Offset(m_Pos, sx, sy), false);
                break;
            }
            CCloseCombatGoal* other = CombatOf(partner);
            // Whoever arrives strikes first, except a citizen: he waits in phase 6 and the partner
            // begins in phase 0.
            const bool citizen = m_Kind == 15 || m_Kind == 16;
            c.m_Phase = citizen ? 6 : 0;
            if (other) other->m_Phase = citizen ? 0 : 6;
            FaceTowards(partner->m_Pos);
            UpdateAnimation();
            if (!other) {
                EndStep();
                break;
            }
            partner->FaceTowards(m_Pos);
            partner->UpdateAnimation();
            SetFacingBits(*other, m_Anim);
            // Sets all four bits of the field, which is the full stamina of 15.
            c.m_Bits |= kStaminaMask;
            m_Frame = 0;
            break;
        }
        // Goes to phase 1 without a new choice, so the move and frame count already in the step
        // are used.
        case 8:
            m_Frame = 0;
            c.m_Phase = 1;
            break;
        default: break;  // 3 Defend, 6 Undefined: the partner's events move it on
    }
}
