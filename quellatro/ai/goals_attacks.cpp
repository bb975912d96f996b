// The goals with which a computer gang fights the other gangs: choosing the rivals to weaken,
// the attack on one rival (its leader, its main income, its suspicion with the law, its lead
// in the game), attacks on buildings and people it knows of, taking over a rival's protection
// and hiring a rival's known members.
#include "ai/goals_attacks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/attack_methods.h"
#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "people/accountant.h"

using namespace goalmap;

namespace {

// Turns what a gang knows of its rivals into order proposals. PlanMakeThemWeak starts a goal 26
// for each rival worth attacking, and PlanAttackEnemy starts the narrower attack goals, handing
// the rival's number down in the first type data byte, where RivalOf reads it. Those goals draw a
// method or score targets, then put orders into the list; thin knowledge leads to goal 29. Draws
// come from the game's shared generator, so the order of calls affects later results.
int OwnNumber(const CGoal& goal) { return goal.m_pGang->m_GangNumber & 3; }

/// The rival of the goal (its first type data byte); -1 when that is no gang number.
int RivalOf(const CGoal& goal) { return goal.m_TypeData[0] < 4 ? goal.m_TypeData[0] : -1; }

// A number outside 0..3 counts as peace, which keeps the callers from attacking it.
int StatusTowards(const CGangLeader& gang, int g) { return g >= 0 && g < 4 ? static_cast<int>(gang.m_abStance[g]) : static_cast<int>(kPeace); }

CGangLeader* LeaderOf(int g) { return g_pCity ? g_pCity->GetGangLeader(g) : nullptr; }

/// A gang whose leader is in the world and neither dying, dead nor replaced.
bool IsActive(int g) {
    CGangLeader* l = LeaderOf(g);
    return l && l->GetStatus() == 0;
}

CMapPos TilePos(const CMapTile* t) { return CMapPos(t->m_X, t->m_Y, 48, 48); }

CGoalOrder* ProposeAt(CGoal& goal, CList<CGoalOrder>& list, int orderType, const CMapPos& pos) {
    CGoalOrder* p = goal.NewOrder(orderType);
    p->m_Order.m_TargetPos = pos;
    CGoal::Propose(list, p);
    return p;
}

CGoalOrder* ProposeOn(CGoal& goal, CList<CGoalOrder>& list, int orderType, CMapObject* target) {
    CGoalOrder* p = goal.NewOrder(orderType);
    p->m_Order.m_pTarget = target;
    p->m_Order.m_TargetPos = target->m_Pos;
    CGoal::Propose(list, p);
    return p;
}

CMapPos EntranceOf(const CMapTile* t) {
    int x = t->m_X, y = t->m_Y;
    GetEntrancePosition(x, y);
    return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
}

/// The business building a premises fronts for; null for anything else.
CMapTile* FrontOf(CMapTile* t) {
    auto* p = dynamic_cast<CBusinessPremises*>(t);
    // A negative x means that the premises have no front.
    if (!p || p->m_FrontPos.m_X < 0) return nullptr;
    CMapTile* f = TileAt(p->m_FrontPos.m_X, p->m_FrontPos.m_Y);
    return KindAt(f) == kTileBusiness ? f : nullptr;
}

int PlotAttackCount(CMapTile* t, int g) {
    auto* p = PlotOf(t);
    // Takes two bits at position 2 * g, for gang 2 bits 4 and 5, so the result lies in 0..3.
    return p ? (p->GetAttackCount(g) >> (2 * g)) & 3 : 0;
}

/// The blocks of the tiles set in a 40 x 32 grid.
CBitGrid BlocksOf(CList<CMapTile>& tiles) {
    CBitGrid g(40, 32);
    for (CMapTile* t : tiles)
        if (t) g.SetBit(t->m_X / 5, t->m_Y / 5);
    return g;
}

CBitGrid Tiles(const CBitGrid& blocks) {
    CBitGrid g(200, 160);
    g.ScaleFrom(blocks);
    return g;
}

/// The candidates in the list's random-pivot sort, as every list of the game is sorted: it
/// draws its pivots from the game's generator, so the draws that follow depend on it, and
/// candidates of equal scores come in the order it leaves them.
void SortCandidates(std::vector<CAttackCandidate>& c) {
    if (c.size() < 2) return;
    CList<CAttackCandidate> list;
    // The list holds pointers into c. Their addresses differ, so AddUnique keeps candidates with
    // equal contents, but c must not be resized until the sorted copy is made.
    for (CAttackCandidate& a : c) list.AddUnique(&a);
    list.Sort([](CAttackCandidate* const* pivot, CAttackCandidate* const* other,
                 void*) { return CompareAttackScores(**pivot, **other); },
              nullptr);
    std::vector<CAttackCandidate> sorted;
    sorted.reserve(c.size());
    for (const CAttackCandidate* a : list) sorted.push_back(*a);
    // Emptied before c gets new storage, so that the list holds no pointers to the old elements.
    list.Clear();
    c = std::move(sorted);
}

/// Proposes the order type at the rival's known run buildings and then its known premises,
/// 27 proposals in all but the second list's first.
void HitKnownSites(CGoal& goal, CRivalIntel& intel, CList<CGoalOrder>& list, int orderType) {
    int n = 0;
    for (CList<CMapTile>* sites : {&intel.m_KnownRunBuildings, &intel.m_KnownPremises})
        for (CMapTile* t : *sites) {
            if (!t) continue;
            ProposeAt(goal, list, orderType, TilePos(t));
            // Leaves only the inner loop, and n runs on: with 30 known run buildings and 5
            // premises, 27 proposals are followed by one more, 28 in all.
            if (++n >= 27) break;
        }
}

}  // namespace

int32_t CompareAttackScores(const CAttackCandidate& a, const CAttackCandidate& b) {
    return a.score > b.score ? -1 : a.score < b.score ? 1 : 0;
}

int32_t AttackBuildingScore(int32_t value, int32_t distance, int attacks, bool war) {
    // Near, valuable and seldom attacked sites score highest. A value of 50 at distance 100 with
    // one earlier attack gives 200 * 50 / 200 = 50, and 130 at war. Beyond a distance of 300 the
    // base score turns negative.
    const auto score = static_cast<int32_t>(static_cast<int64_t>(300 - distance) * value / ((attacks + 1) * 100));
    return war ? score + 80 : score;
}

int32_t MemberRating(CGangMember* m) { return m ? m->GetAverageSkill() : 0; }

int MemberAttackCount(CGangMember* m, int g) { return m ? m->GetContactLevel(g) : 0; }

// A positive answer means y is the better recruit. Under one boss, skill less an eighth of the net
// hostility decides: 40 with hostility 16 gives 38 and beats 41 with hostility 32, which gives 37.
// Under different bosses, skill is ignored and the member of the less disliked gang wins.
int32_t CompareRecruitCandidates(CGangLeader& gang, CGangMember* x, CGangMember* y) {
    const int own = gang.m_GangNumber & 3;
    if (x->m_pBoss == y->m_pBoss) {
        const int32_t ax = MemberRating(x) - x->GetNetHostility(own) / 8;
        const int32_t ay = MemberRating(y) - y->GetNetHostility(own) / 8;
        return ay > ax ? 1 : ay < ax ? -1 : 0;
    }
    auto dislike = [&](CGangMember* m) {
        const int g = m->GetGang();
        return gang.GetHostility(g) - gang.GetFavour(g);
    };
    const int dx = dislike(x), dy = dislike(y);
    return dy < dx ? 1 : dy > dx ? -1 : 0;
}

// Keeps to one goal 29 at a time. Callers put a rival's number in the low bits and add 0x40 when
// they lack sites or territory.
void CGoal::AskForInfo(int selector, CList<CGoalOrder>& list) {
    if (HasGoalOfType(29)) return;
    const uint8_t r = RunChild(29, list, [selector](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(selector); });
    if (r != 0) m_bPlanned = 1;
}

uint8_t CGoal::PlanMakeThemWeak(CList<CGoalOrder>& list) {
    BeginReplanning();
    Trace("\tRe-Planning make them weak");
    if (!m_pGang || !g_pCity) return 0;
    bool marked[4] = {};
    // The gang itself and the rivals already covered by a child of type 26 are marked, so no rival
    // gets a second attack goal.
    marked[OwnNumber(*this)] = true;
    for (int i = 0; i < m_ChildCount; ++i)
        if (m_Children[i]->m_Type == 26 && RivalOf(*m_Children[i]) >= 0) marked[RivalOf(*m_Children[i])] = true;
    bool planned = false;
    // Each round marks one more gang, so the loop ends. The strongest rival gets priority offset
    // 0, the next 4, then 8.
    for (int step = 0;; step += 4) {
        int best = -1;
        for (int g = 0; g < 4; ++g) {
            if (marked[g] || !g_pCity->m_GangActive[g] || StatusTowards(*m_pGang, g) <= kPeace) continue;
            // The strict test leaves equal powers to the lower gang number.
            if (best < 0 || m_pGang->m_Power[g] > m_pGang->m_Power[best]) best = g;
        }
        if (best < 0) break;
        marked[best] = true;
        const uint8_t r = RunChild(26, list, [best, step](CGoal& c) {
            c.m_TypeData[0] = static_cast<uint8_t>(best);
            c.m_PriorityOffset = step;
        });
        if (r != 0) planned = true;
    }
    if (planned) {
        Trace("\tPlanned");
        return 1;
    }
    // Children from earlier turns still count: the goal fails only when nothing was started now
    // and none of them remain.
    if (!m_ChildCount) {
        Trace("\tFailed");
        return 0;
    }
    Trace("\tNot planned but waiting for children");
    return 1;
}

uint8_t CGoal::PlanAttackEnemy(CList<CGoalOrder>& list) {
    BeginReplanning();
    const int t = RivalOf(*this);
    // Once there is peace or the rival's leader is gone, the whole subtree is dropped and the goal
    // answers 2 instead of failing.
    if (!m_pGang || !g_pCity || t < 0 || StatusTowards(*m_pGang, t) <= kPeace || !IsActive(t)) {
        DeleteChildren();
        m_bPlanned = 1;
        m_bReplan = 0;
        return 2;
    }
    char line[96];
    std::snprintf(line, sizeof line, "Planning attack on gang %d", t + 1);
    Trace(line);
    // Starts a child of the type unless one exists, so replanning does not pile up duplicates.
    auto against = [&](int type) {
        if (!HasGoalOfType(type)) RunChild(type, list, [t](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(t); });
    };
    against(60);
    const int income = m_pGang->m_RivalIntel[t].m_StatusCode;
    char name[64];
    FormatGoalTypeName(name, income);
    std::snprintf(line, sizeof line, "Their income type = %s", name);
    Trace(line);
    // m_StatusCode is used directly as a goal type here; 54 to 57 are the attacks on robbery,
    // illegal business, protection and legal income. Another value adds no income attack.
    if (income >= 54 && income <= 57) against(income);
    against(58);
    against(59);
    return m_ChildCount ? 1 : 0;
}

uint8_t CGoal::PlanAttackGL(CList<CGoalOrder>& list) {
    const int t = RivalOf(*this);
    if (!m_pGang || t < 0 || !IsActive(t)) return 2;
    CGangLeader* leader = LeaderOf(t);
    CMapTile* hq = TileAt(leader->m_BasePos.m_X, leader->m_BasePos.m_Y);
    auto* plot = PlotOf(hq);
    // The strike needs the headquarters tile to be premises that carry this gang's mark; without
    // it the goal answers 0.
    const bool flagged = KindAt(hq) == kTilePremises && plot && plot->HasGangFlag(OwnNumber(*this));
    const int status = StatusTowards(*m_pGang, t);
    if ((status != kAggression && status != kWar) || !flagged) return 0;
    CGoalOrder* p = NewOrder(26);
    p->m_Order.m_pTarget = leader;
    OrderPeople(p->m_Order) = 4;
    p->m_Order.m_TargetPos = leader->m_BasePos;
    Propose(list, p);
    return 2;
}

uint8_t CGoal::PlanAttackBuildings(CList<CGoalOrder>& list) {
    m_bPlanned = 0;
    if (!m_pGang || !g_pCity) return 0;
    const int own = OwnNumber(*this);
    std::vector<CAttackCandidate> candidates;
    std::vector<int> people;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy)
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    const int kind = KindAt(t);
                    if (kind != kTilePremises && kind != kTileBusiness) continue;
                    auto* plot = PlotOf(t);
                    if (!plot || !plot->HasGangFlag(own)) continue;
                    const int runner = t->GetRunnerGang();
                    // Sites without a gang as runner, or run by this gang itself, are passed over.
                    // This also keeps the number valid for the status lookup below.
                    if (runner == 15 || runner == own || runner < 0 || runner > 3) continue;
                    const int status = StatusTowards(*m_pGang, runner);
                    if (status != kAggression && status != kWar) continue;
                    if (plot->GetIdleWeeks() != 0 || plot->GetLevel() != 0) continue;
                    CMapPos door;
                    // A site without a reachable door is no target. The door found here, not the
                    // tile, is what the distance from the base is measured to.
                    if (!HasReachableDoor(t, own, &door)) continue;
                    int32_t value = 0;
                    if (kind == kTilePremises) {
                        auto* p = dynamic_cast<CBusinessPremises*>(t);
                        // Premises are valued by the profit of their illegal business and
                        // buildings by a market percentage; both then go through the same score
                        // and compete in one list.
                        value = p ? g_pCity->m_IllegalEconomy.GetProfit(p->m_BusinessType) : 0;
                    } else if (auto* b = BuildingOf(t)) {
                        value = MarketPercent(b->GetBusinessType());
                    }
                    const int a = PlotAttackCount(t, own);
                    const int32_t d = static_cast<int32_t>(m_pGang->m_BasePos.Distance(door));
                    candidates.push_back({1, t, nullptr, AttackBuildingScore(value, d, a, status == kWar)});
                }
    if (!candidates.empty()) {
        SortCandidates(candidates);
        // The limit counts people, not orders. With manpower 10 it is 6, and orders of 2, 2, 1 and
        // 3 people all go out, because the sum is 5 before the last one.
        const int32_t limit = m_pGang->GetManpower() / 2 + 1;
        static constexpr int kTypes[3] = {27, 25, 28};
        int32_t sum = 0;
        for (const CAttackCandidate& c : candidates) {
            if (sum >= limit) break;
            CMapTile* t = c.tile;
            CGoalOrder* p = NewOrder(kTypes[GameRandom() % 3]);
            p->m_Order.m_TargetPos = TilePos(t);
            // Each earlier attack adds one person, so an order asks for 1 to 4.
            const int n = PlotAttackCount(t, own) + 1;
            OrderPeople(p->m_Order) = static_cast<uint8_t>(n);
            sum += n;
            Propose(list, p);
        }
        m_bPlanned = 1;
    }
    // The child is started only if no goal 29 exists, and the 0x40 bit is added to this goal's own
    // first byte.
    if (!HasGoalOfType(29) &&
        RunChild(29, list, [this](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(m_TypeData[0] | 0x40); }) == 1)
        m_bPlanned = 1;
    // Open children keep the goal alive with 1; orders without children finish it with 2.
    return m_ChildCount ? 1 : m_bPlanned ? 2 : 0;
}

uint8_t CGoal::PlanAttackPeople(CList<CGoalOrder>& list) {
    m_bPlanned = 0;
    if (!m_pGang || !g_pCity) return 0;
    const int own = OwnNumber(*this);
    // A first byte naming the gang itself ends the goal. Otherwise the byte does not narrow the
    // search: every rival at aggression or war is looked through.
    if (m_TypeData[0] == own) return 0;
    std::vector<CAttackCandidate> candidates;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* rival = LeaderOf(g);
        const int status = StatusTowards(*m_pGang, g);
        if (g == own || !rival || (status != kAggression && status != kWar)) continue;
        const int hostility = m_pGang->GetNetHostility(g);
        CList<CGangMember> members;
        rival->CollectMembers(&members);
        for (CGangMember* m : members) {
            if (!m || !m->IsKnownToGang(own)) continue;
            CMapTile* at = TileAt(m->m_Pos.m_X, m->m_Pos.m_Y);
            const int kind = KindAt(at);
            auto* plot = PlotOf(at);
            // A known member is a target only while he stands on a plot that carries this gang's
            // mark.
            if (kind < 1 || kind > 10 || !plot || !plot->HasGangFlag(own)) continue;
            const int base = m->m_Kind == 26 || m->m_Kind == 27 ? 12 : m->m_Kind == 31 ? 24 : 0;
            // Higher ranks and skill raise the score, hostility and earlier attacks lower it. Kind
            // 31 with hostility 80, rating 40 and one earlier attack gives (24 - 10 + 40) / 2 =
            // 27.
            const int32_t score = (base - hostility / 8 + MemberRating(m)) / (MemberAttackCount(m, own) + 1);
            candidates.push_back({0, nullptr, m, score});
        }
    }
    if (!candidates.empty()) {
        SortCandidates(candidates);
        // A quarter of the manpower plus one, against half for buildings; here too the last order
        // may pass the limit.
        const int32_t limit = m_pGang->GetManpower() / 4 + 1;
        int32_t sum = 0;
        for (const CAttackCandidate& c : candidates) {
            if (sum >= limit) break;
            CGangMember* m = c.person;
            int type = 26;
            // Members rated below 32 get type 24 in four draws out of five. For stronger ones no
            // number is drawn and type 26 stays.
            if (MemberRating(m) < 32 && GameRandom() % 100 >= 20) type = 24;
            CGoalOrder* p = ProposeOn(*this, list, type, m);
            const int n = MemberAttackCount(m, own) + 1;
            OrderPeople(p->m_Order) = static_cast<uint8_t>(n);
            sum += n;
        }
        m_bPlanned = 1;
    }
    if (!HasGoalOfType(29))
        RunChild(29, list, [this](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(m_TypeData[0] | 0x80); });
    return AttackAnswer();
}

uint8_t CGoal::PlanRecruitKnown(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    CGangLeader& gang = *m_pGang;
    const int own = OwnNumber(*this);
    // At level 1 the gang needs more than 25 people, and even then goes on in only one of eight
    // draws. The draw is skipped when manpower is too low.
    if (gang.GetManpower() <= 30 - 5 * gang.m_Character.m_Level || (GameRandom() & 7) != 0) return 2;
    CGangMember* chosen = nullptr;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* rival = LeaderOf(g);
        if (g == own || !rival || StatusTowards(gang, g) == kPeace) continue;
        CList<CGangMember> members;
        rival->CollectMembers(&members);
        for (CGangMember* m : members) {
            if (!m) continue;
            const auto* crew = m->m_Kind == 28 ? dynamic_cast<CGangster*>(m) : nullptr;
            // A gangster of kind 28 qualifies unless he runs a business; kinds 29 and 31 qualify
            // without that test.
            const bool fits = (m->m_Kind == 28 && !(crew && (crew->m_GangsterFlags & GANGSTER_RUNS_BUSINESS))) ||
                              m->m_Kind == 29 || m->m_Kind == 31;
            if (!fits || m->GetHostility(own) - m->GetFavour(own) >= 64 || !m->IsKnownToGang(own)) continue;
            // A candidate replaces the choice only when he compares strictly better, so the first
            // of equals stays.
            if (!chosen || CompareRecruitCandidates(gang, chosen, m) > 0) chosen = m;
        }
    }
    if (!chosen) return 2;
    const int32_t wage = chosen->GetWageDemand(chosen->m_Kind);
    // The wage must be strictly below the budget. Otherwise a child goal 1 is asked for the full
    // wage, and no offer is made this turn.
    if (wage >= gang.m_Budget) {
        const uint8_t r = RunChild(1, list, [wage](CGoal& c) { c.SetDataInt(0, wage); }, true);
        if (r == 0) return 0;
        m_bPlanned = 1;
        return 1;
    }
    // Taken off at the time of the proposal, so goals that plan later this turn cannot spend the
    // same money.
    gang.m_Budget -= wage;
    CGoalOrder* p = NewOrder(15);
    p->m_Order.m_pTarget = chosen;
    p->m_Order.m_TargetPos = chosen->m_Pos;
    Propose(list, p);
    return 2;
}

uint8_t CGoal::PlanTakeOverProtection(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    const int own = OwnNumber(*this);
    CGangLeader* choice = nullptr;
    for (int g = 0; g < 4; ++g) {
        if (g == own || StatusTowards(*m_pGang, g) == kPeace) continue;
        if (!choice || m_pGang->GetHostility(g) > m_pGang->GetHostility(choice->m_GangNumber & 3)) choice = LeaderOf(g);
    }
    if (!choice) return 0;
    // Uses the rival's real territory rather than what is known of it, enlarged from blocks to
    // tiles for the split.
    CBitGrid area = Tiles(choice->m_Territory);
    SplitAreaIntoOrders(area, 18, list);
    return 2;
}

uint8_t CGoal::PlanAttackRobbery(CList<CGoalOrder>& list) {
    const int t = RivalOf(*this);
    if (!m_pGang || t < 0) return 0;
    m_PriorityOffset -= 1;
    // Both splits work on 40 x 32 block grids: the known territory is one already, while the
    // robbery targets are tiles and pass through BlocksOf.
    SplitAreaIntoBatches(m_pGang->m_RivalIntel[t].m_KnownTerritory, list, 8);
    CList<CMapTile> targets;
    FindRobberyTargets(targets);
    if (targets.m_Count) SplitAreaIntoBatches(BlocksOf(targets), list, 10);
    return 2;
}

// Carries out one strike method against the known sites. The caller's n runs on across two
// strikes, so the second starts with what the first has used. A type 55 goal strikes at premises
// and, in methods 0, 1 and 3, at the business fronting for them as well.
void CGoal::StrikeIncome(int method, CList<CMapTile>& known, CList<CGoalOrder>& list, int& n) {
    const bool premises = m_Type == 55;
    switch (method) {
        case 0:
            for (CMapTile* e : known) {
                if (!e) continue;
                ProposeAt(*this, list, 28, TilePos(e));
                ++n;
                if (CMapTile* front = premises ? FrontOf(e) : nullptr) ProposeAt(*this, list, 28, TilePos(front)), ++n;
                // Tested after the site and its front together, so 26 proposals can become 28.
                if (n >= 27) break;
            }
            break;
        case 1: {
            auto killRunner = [&](CMapTile* site) {
                auto* plot = PlotOf(site);
                CEntity* runner = plot ? plot->GetRunner() : nullptr;
                if (!runner) return;
                // ProposeOn has filled in the runner's own position; it is replaced by one on the
                // same tile with 48, 48 as the point within it.
                ProposeOn(*this, list, 26, runner)->m_Order.m_TargetPos =
                    CMapPos(runner->m_Pos.m_X, runner->m_Pos.m_Y, 48, 48);
                ++n;
            };
            for (CMapTile* e : known) {
                if (!e) continue;
                killRunner(e);
                if (CMapTile* front = premises ? FrontOf(e) : nullptr) killRunner(front);
                if (n >= 18) break;
            }
            break;
        }
        case 2: {
            CBitGrid area = BlocksOf(known);
            SplitAreaIntoOrders(area, 12, list);
            break;
        }
        case 3:
            for (CMapTile* e : known) {
                if (!e) continue;
                // Premises are aimed at by their tile, buildings by their entrance.
                ProposeAt(*this, list, 21, premises ? TilePos(e) : EntranceOf(e));
                ++n;
                if (CMapTile* front = premises ? FrontOf(e) : nullptr) ProposeAt(*this, list, 21, EntranceOf(front)), ++n;
                if (n >= 27) break;
            }
            break;
        case 4: {
            const CBitGrid blocks = BlocksOf(known);
            std::vector<CMapTile*> free;
            for (int cx = 0; cx < 40; ++cx)
                for (int cy = 0; cy < 32; ++cy) {
                    if (!blocks.TestBit(cx, cy)) continue;
                    for (int dx = 1; dx <= 3; ++dx)
                        for (int dy = 1; dy <= 3; ++dy) {
                            CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                            const int kind = KindAt(t);
                            if (kind != kTileBusiness && kind != kTileCivilian) continue;
                            auto* b = BuildingOf(t);
                            // Keeps buildings in the rival's blocks whose runner gang is 15 and
                            // which are not linked to another building.
                            if ((b && b->GetLinkedBuilding()) || t->GetRunnerGang() != 15) continue;
                            free.push_back(t);
                        }
                }
            for (int i = 0; i < 27 && !free.empty(); ++i) {
                const size_t at = GameRandom() % free.size();
                CMapTile* t = free[at];
                // Drawing without putting back: a site is hit at most once, and the loop ends
                // early when fewer than 27 are free.
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
                ProposeAt(*this, list, premises ? 25 : 28, TilePos(t))->m_Order.m_Flags |= 4u;
            }
            break;
        }
        default: break;
    }
}

namespace {

uint8_t PlanIncomeAttack(CGoal& goal, CList<CGoalOrder>& list) {
    const int t = RivalOf(goal);
    if (!goal.m_pGang || t < 0) return 0;
    CRivalIntel& intel = goal.m_pGang->m_RivalIntel[t];
    CList<CMapTile>& known = goal.m_Type == 55 ? intel.m_KnownPremises : intel.m_KnownRunBuildings;
    // With nothing known, neither a method is drawn nor a strike made, and the goal goes straight
    // on to asking for information.
    if (known.m_Count) {
        const int status = StatusTowards(*goal.m_pGang, t);
        const int first = DrawAttackMethod(goal.m_Type, status, static_cast<int>(GameRandom() % 10));
        int n = 0;
        // War brings a second strike, whose method is derived from the first one instead of being
        // drawn.
        for (int strike = 0; strike < (status == kWar ? 2 : 1); ++strike) {
            goal.StrikeIncome(strike == 0 ? first : SecondStrikeMethod(first), known, list, n);
            goal.m_bPlanned = 1;
        }
    }
    if (known.m_Count < 3) goal.AskForInfo(t | 0x40, list);
    return goal.AttackAnswer();
}

}  // namespace

uint8_t CGoal::PlanAttackIBusiness(CList<CGoalOrder>& list) { return PlanIncomeAttack(*this, list); }

uint8_t CGoal::PlanAttackLegal(CList<CGoalOrder>& list) { return PlanIncomeAttack(*this, list); }

uint8_t CGoal::PlanAttackProtection(CList<CGoalOrder>& list) {
    const int t = RivalOf(*this);
    if (!m_pGang || t < 0) return 0;
    CRivalIntel& intel = m_pGang->m_RivalIntel[t];
    const CBitGrid& known = intel.m_KnownTerritory;
    const int status = StatusTowards(*m_pGang, t);
    const int first = DrawAttackMethod(56, status, static_cast<int>(GameRandom() % 10));
    for (int strike = 0; strike < (status == kWar ? 2 : 1); ++strike) {
        switch (strike == 0 ? first : SecondStrikeMethod(first)) {
            case 0: {
                // Works on a copy, since clearing cells in the original would wipe the gang's
                // knowledge of the rival.
                CBitGrid work(known);
                static constexpr int kByLevel[3] = {27, 28, 25};
                CMapPos cell;
                while (work.RandomSetCell(&cell)) {
                    const int type = kByLevel[std::min<int>(m_pGang->m_Character.m_Level, 2)];
                    const int x = cell.m_X, y = cell.m_Y;
                    // The cells are blocks here, so up to 11 by 11 blocks share one order. The
                    // bounds are clamped to the grid: cell (2, 30) clears x 0..7 and y 25..31.
                    work.ClearRect(std::max(0, x - 5), std::max(0, y - 5), std::min(work.GetWidth() - 1, x + 5),
                                   std::min(work.GetHeight() - 1, y + 5));
                    // Turns the block into its corner tile, from which a free tile is then
                    // searched.
                    CMapPos target(static_cast<int16_t>(5 * x), static_cast<int16_t>(5 * y), 48, 48);
                    FindNearbyFreeTile(target);
                    ProposeAt(*this, list, type, target);
                }
                break;
            }
            case 1:
                for (int i = 0; i < 27 && intel.m_KnownOwnedBuildings.m_Count; ++i) {
                    const int at = static_cast<int>(GameRandom() % static_cast<uint32_t>(intel.m_KnownOwnedBuildings.m_Count));
                    CMapTile* picked = nullptr;
                    int k = 0;
                    for (CMapTile* e : intel.m_KnownOwnedBuildings)
                        if (k++ == at) picked = e;
                    // The building leaves the intel list for good, not just for this loop. That
                    // prevents a second pick, and the shrinking count can end the loop before 27.
                    intel.m_KnownOwnedBuildings.Remove(picked);
                    if (picked) ProposeAt(*this, list, 21, EntranceOf(picked));
                }
                m_bPlanned = 1;
                break;
            case 2:
                // Lowered for these batches alone and restored after them, so a second strike
                // plans at the normal offset.
                m_PriorityOffset -= 1;
                SplitAreaIntoBatches(known, list, 8);
                m_PriorityOffset += 1;
                m_bPlanned = 1;
                break;
            case 3: {
                CBitGrid area = Tiles(known);
                SplitAreaIntoOrders(area, 18, list);
                m_bPlanned = 1;
                break;
            }
            default: break;
        }
    }
    CGangLeader* rival = LeaderOf(t);
    const int theirs = rival ? rival->m_Territory.CountSet() : 0;
    // Information is asked for when less than a third is known: with 30 blocks held by the rival,
    // at 9 or fewer.
    if (known.CountSet() < theirs / 3) AskForInfo(t | 0x40, list);
    return AttackAnswer();
}

uint8_t CGoal::PlanRaiseSuspicion(CList<CGoalOrder>& list) {
    const int t = RivalOf(*this);
    CGangLeader* rival = t >= 0 ? LeaderOf(t) : nullptr;
    // A rival found here also means that g_pCity is set, because LeaderOf answers null without a
    // city.
    if (m_pGang && rival && g_pCity->m_pFbiHead) {
        if (RunChild(57, list, [t](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(t); }) != 0) m_bPlanned = 1;
        if (rival->m_pAccountant) {
            ProposeOn(*this, list, 26, rival->m_pAccountant);
            m_bPlanned = 1;
        }
    }
    return AttackAnswer();
}

// Each way to win is tested on its own, so a rival close to two of them draws two sets of
// proposals in one turn. The knowledge check at the end runs even if his leader's status is not 0.
uint8_t CGoal::PlanStopThemWinning(CList<CGoalOrder>& list) {
    const int t = RivalOf(*this);
    CGangLeader* rival = t >= 0 ? LeaderOf(t) : nullptr;
    if (!m_pGang || !rival) return AttackAnswer();
    CRivalIntel& intel = m_pGang->m_RivalIntel[t];
    if (rival->GetStatus() == 0) {
        m_PriorityOffset = -4;
        auto extort = [&] {
            CBitGrid area = Tiles(intel.m_KnownTerritory);
            SplitAreaIntoOrders(area, 18, list);
            m_bPlanned = 1;
        };
        auto bomb = [&] {
            HitKnownSites(*this, intel, list, 25);
            m_bPlanned = 1;
        };
        const int status = StatusTowards(*m_pGang, t);
        if (g_pCity->m_GoalType == 1 &&
            rival->m_Territory.CountSet() > static_cast<int64_t>(g_pCity->m_GoalBlocks) * 80 / 100) {
            // A cease-fire allows only the extortion orders; at aggression or war a coin toss
            // chooses between those and hitting known sites. Peace adds nothing here.
            if (status == kCeaseFire) {
                extort();
            } else if (status == kAggression || status == kWar) {
                if (GameRandom() & 1) {
                    HitKnownSites(*this, intel, list, 28);
                    m_bPlanned = 1;
                } else {
                    extort();
                }
            }
        }
        if (g_pCity->m_GoalType == 2 && rival->GetAssets() > static_cast<int64_t>(g_pCity->m_GoalAssets) * 80 / 100) {
            if (GameRandom() & 1) HitKnownSites(*this, intel, list, 25);
            else SplitAreaIntoBatches(intel.m_KnownTerritory, list, 8);
            m_bPlanned = 1;
        }
        if (rival->m_bElectionCandidate) {
            switch (GameRandom() % 3) {
                case 0: extort(); break;
                case 1:
                    // A rival without a lawyer gets the bombing instead, so this draw still leads
                    // to orders being tried.
                    if (rival->m_pLawyer) {
                        ProposeOn(*this, list, 26, rival->m_pLawyer);
                        m_bPlanned = 1;
                    } else {
                        bomb();
                    }
                    break;
                default: bomb(); break;
            }
        }
        if (rival->m_nStraightWeeks > 0) {
            switch (GameRandom() % 3) {
                case 0: SplitAreaIntoBatches(intel.m_KnownTerritory, list, 8); break;
                case 1: HitKnownSites(*this, intel, list, 25); break;
                default: {
                    CBitGrid area(intel.m_KnownTerritory);
                    SplitAreaIntoOrders(area, 12, list);
                    break;
                }
            }
            m_bPlanned = 1;
        }
    }
    // The rival's true counts are compared with the known ones; falling short in any of the three
    // is enough to ask for information.
    if (rival->m_RunBuildings.m_Count > intel.m_KnownRunBuildings.m_Count ||
        rival->m_Premises.m_Count > intel.m_KnownPremises.m_Count ||
        rival->m_Territory.CountSet() > intel.m_KnownTerritory.CountSet())
        AskForInfo(t | 0x40, list);
    return AttackAnswer();
}

// A lambda without captures converts to a plain function pointer, which lets a CGoal method be
// returned as a GoalHandlerFn.
#define HANDLER(method) [](CGoal& g, CList<CGoalOrder>& l) -> uint8_t { return g.method(l); }

GoalHandlerFn AttackGoalHandler(int type) {
    switch (type) {
        case 23: return HANDLER(PlanMakeThemWeak);
        case 26: return HANDLER(PlanAttackEnemy);
        case 27: return HANDLER(PlanAttackBuildings);
        case 28: return HANDLER(PlanAttackPeople);
        case 47: return HANDLER(PlanRecruitKnown);
        case 48: return HANDLER(PlanTakeOverProtection);
        case 54: return HANDLER(PlanAttackRobbery);
        case 55: return HANDLER(PlanAttackIBusiness);
        case 56: return HANDLER(PlanAttackProtection);
        case 57: return HANDLER(PlanAttackLegal);
        case 58: return HANDLER(PlanRaiseSuspicion);
        case 59: return HANDLER(PlanStopThemWinning);
        case 60: return HANDLER(PlanAttackGL);
        // The null tells the type table that the row belongs to another family and is to be left
        // unchanged.
        default: return nullptr;
    }
}

#undef HANDLER
