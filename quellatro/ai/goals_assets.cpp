// The goals with which a computer gang looks after what it owns: "Assets" with its review of
// lawyer cases, wages, businesses, headquarters and hostile owners, and "New HQ".
#include "ai/goals_assets.h"

#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "ai/goals_business.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "law/lawyer.h"
#include "law/lawyer_forget.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/premises.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"

using namespace goalmap;

namespace {

// Keeps a gang's holdings in order in one pass that shares a single budget. PlanAssets starts the
// protection goal, then drops lawyer cases, settles wages, opens or closes businesses, checks both
// bases and deals with hostile owners. Raises and bribes are taken from m_Budget at once, so
// earlier steps have first call on the money and what is lacking becomes a child goal of type 1.
// CheckHeadquarters asks for goal 43 when no base is at hand, and PlanNewHq searches for a site or
// for the means to get one.
constexpr uint32_t kDismissBit = 1u << 7;
constexpr uint32_t kLeaveBit = 1u << 18;
constexpr uint16_t kMustMove = 0x20;  // a headquarters or hideaway that must move
constexpr uint16_t kActive = kPlotOpen;

/// The raise of a member's wage to his demand, when the budget covers the difference.
void Raise(CGangLeader& gang, CGangMember* m) {
    const int32_t rise = m->m_nWageDemand - m->m_nWage;
    // The test is strict: a rise of 30 passes with a budget of 31 but not with 30. A demand below
    // the wage gives a negative rise, so with a budget of 0 or more the wage falls and the
    // difference returns to the budget.
    if (rise < gang.m_Budget) {
        gang.m_Budget -= rise;
        m->SetWage(m->m_nWageDemand);
    }
}

void MarkLeaving(CGangMember* m, int limit) {
    if (m->m_nSuspicion > limit) m->m_dwMemberFlags.Unpack(m->m_dwMemberFlags.Pack() | kLeaveBit);
}

int IsInTerritory(const CGangLeader& gang, const CMapPos& p) {
    // Tiles become blocks of 5 by 5. The signs are tested first because integer division rounds
    // towards zero, so tile -3 would otherwise count as block 0.
    return p.m_X >= 0 && p.m_Y >= 0 && gang.m_Territory.TestBit(p.m_X / 5, p.m_Y / 5);
}

int IsActive(CPlot* p) { return p->HasPlotFlag(kActive); }

/// Clears the active mark; a gangster who ran the place stops and his leader runs it.
void Deactivate(CPlot* p) {
    p->SetPlotFlag(kActive, false);
    auto* g = dynamic_cast<CGangster*>(p->GetRunner());
    // Only a gangster of kind 28 is taken off the place; another runner stays. His flag and the
    // plot's runner change together so that the two agree.
    if (g && g->m_Kind == 28) {
        g->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
        p->SetRunner(g->m_pBoss);
    }
}

/// A site fit for a headquarters or hideaway: headquarters premises of level 0 not marked to
/// move and without another gang's mark.
bool MarkedByOther(CPlot* p, int own) {
    for (int g = 0; g < 4; ++g)
        if (g != own && p->HasGangFlag(g)) return true;
    return false;
}
CMapTile* UsableBase(CGangLeader& gang) {
    for (CMapTile* t : gang.m_Premises) {
        auto* p = dynamic_cast<CBusinessPremises*>(t);
        if (p && p->m_BusinessType == 10 && !p->HasPlotFlag(kMustMove) && p->GetLevel() == 0 &&
            !MarkedByOther(p, gang.m_GangNumber & 3))
            return t;
    }
    return nullptr;
}

/// The tiles of the area inside the square of half-width r around the position.
int TilesNear(const CBitGrid& area, const CMapPos& at, int r) {
    int n = 0;
    for (int x = at.m_X - r; x <= at.m_X + r; ++x)
        for (int y = at.m_Y - r; y <= at.m_Y + r; ++y) n += area.TestBit(x, y);
    return n;
}

}  // namespace

// Answers 1 on every path, even without a gang or city. m_bPlanned follows the children instead:
// an answer of 1 sets it, 2 clears it and 0 leaves it as it was.
uint8_t CGoal::PlanAssets(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 1;
    CGangLeader& gang = *m_pGang;
    const int g = gang.m_GangNumber & 3;
    BeginReplanning();
    const uint8_t protection = RunChild(18, list);
    if (protection == 1) m_bPlanned = 1;
    if (protection == 2) m_bPlanned = 0;
    PruneLawyerCases(list);
    ReviewWages(list);
    RunBusinesses(list);
    CheckHeadquarters(list);
    bool moneyAsked = false;
    if (CountHostileOwners(list) >= 1) {
        // The press or the church that turns the owners: the editor or religious leader whose
        // reach covers most of the territory.
        CBitGrid territory(200, 160);
        // The territory is kept in 40 x 32 blocks, while offices and churches lie on tiles, so it
        // is enlarged to 200 x 160 before tiles are counted.
        territory.ScaleFrom(gang.m_Territory);
        const int level = gang.m_Character.m_Level;
        CPerson* chosen = nullptr;
        CMapPos chosenAt;
        int best = 0;
        auto consider = [&](CPerson* p, const CMapPos& at, int reach) {
            // The bar rises with the level: at level 1 a person's hostility must be above 192
            // before he is considered.
            if (!p || p->GetHostility(g) - 32 * level <= 160) return;
            const int n = TilesNear(territory, at, reach);
            // Starting from 0 with a strict test, somebody whose reach covers none of the
            // territory is not chosen, and the first of equals stays.
            if (n > best) best = n, chosen = p, chosenAt = at;
        };
        for (CNewspaperEditor* e : g_pCity->m_Editors)
            if (e) consider(e, e->m_Office, 50);
        for (CPerson* p : g_pCity->m_Civilians)
            if (auto* r = dynamic_cast<CReligiousLeader*>(p); r && p->m_Kind == 24) consider(r, r->m_Church, 25);
        if (chosen) {
            const int32_t price = chosen->GetWitnessWeight(g);
            if (price < gang.m_Budget) {
                gang.m_Budget -= price;
                CGoalOrder* bribe = NewOrder(17);
                bribe->m_Order.m_pTarget = chosen;
                bribe->m_Order.m_TargetPos = chosenAt;
                // The price travels to the order in m_nSeenBy; the budget has already been charged
                // for it.
                bribe->m_Order.m_nSeenBy = price;
                Propose(list, bribe);
            } else {
                const uint8_t r = RunChild(1, list, [price](CGoal& c) { c.SetDataInt(0, price); });
                if (r == 1) m_bPlanned = 1;
                if (r == 2) m_bPlanned = 0;
                // A request that got any answer but 0 blocks the wage request below, so one pass
                // does not ask for money twice.
                moneyAsked = r != 0;
            }
        }
    }
    // Money for the wages only when the bill exceeds the income, at full width.
    const int64_t shortfall = static_cast<int64_t>(gang.GetWageBill()) - gang.m_anIncome[kLegalIncome] -
                              gang.m_anIncome[kIllegalIncome];
    if (!moneyAsked && !HasGoalOfType(1) && shortfall > 0)
        RunChild(1, list, [](CGoal& c) { c.SetDataInt(0, 10000000); });
    return 1;
}

// Returns a separate vector, so a caller may change the payroll while walking the result. A member
// who is not a lawyer gives an empty one.
std::vector<CPerson*> LawyerCasePersons(CGangMember* lawyer) {
    std::vector<CPerson*> persons;
    if (CLawyer* l = AsLawyer(lawyer))
        for (CPayrollRecord* r : l->m_Payroll)
            if (r && r->m_pPerson) persons.push_back(r->m_pPerson);
    return persons;
}

void CGoal::PruneLawyerCases(CList<CGoalOrder>&) {
    if (!m_pGang || !g_pCity || !m_pGang->m_pLawyer) return;
    CGangLeader& gang = *m_pGang;
    const int g = gang.m_GangNumber & 3;
    int32_t sum = 0, n = 0;
    if (CPoliceChief* chief = g_pCity->m_pPoliceChief)
        for (CPoliceLieutenant* o : chief->DutyList(0))
            if (o && IsInTerritory(gang, o->m_Pos)) sum += o->GetHostility(g), ++n;
    // The yardstick is the mean hostility of the lieutenants of duty list 0 who stand in the
    // territory, or 0 when there are none.
    const int32_t average = n ? sum / n : 0;
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (CPerson* p : LawyerCasePersons(gang.m_pLawyer)) {
            if (!p) continue;
            const int h = p->GetHostility(g);
            // A person stays if he is in the territory and his hostility is below 129 or no higher
            // than the average. With an average of 140, 150 is dropped and 135 stays; with an
            // average of 0, 129 is enough to go.
            if (!IsInTerritory(gang, p->m_Pos) || (h >= 129 && h > average)) {
                // The outer loop ends after a pass that drops nobody, so it depends on this call
                // taking the person off the payroll.
                LawyerForgetPerson(gang.m_pLawyer, p);
                dropped = true;  // from the head again
                break;
            }
        }
    }
}

ReviewAction ReviewWagesAction(int rate, int level) {
    static constexpr ReviewAction kTable[4][3] = {
        {kReviewNothing, kReviewNothing, kReviewKill},
        {kReviewNothing, kReviewRelease, kReviewKill},
        {kReviewRelease, kReviewRemove, kReviewKill},
        {kReviewRemove, kReviewKill, kReviewKill},
    };
    if (level < 0 || level >= 3) return kReviewNothing;
    // A rate of 10 still falls in band 0 and 11 in band 1. A rate of 25 at level 1 reads row 2,
    // column 1, which is kReviewRemove.
    const int band = rate <= 10 ? 0 : rate <= 20 ? 1 : rate <= 30 ? 2 : 3;
    return kTable[band][level];
}

// The order of the groups is the order of claims on the budget: lawyer and accountant, members,
// gangsters, then lieutenants with their teams. Late groups get raises from what is left.
void CGoal::ReviewWages(CList<CGoalOrder>&) {
    if (!m_pGang) return;
    CGangLeader& gang = *m_pGang;
    const int level = gang.m_Character.m_Level;
    // Suspicion above this marks a man as leaving: 160 at level 0, 180 at level 1.
    const int limit = 20 * level + 160;
    for (CGangMember* m : {gang.m_pLawyer, static_cast<CGangMember*>(gang.m_pAccountant)}) {
        if (!m) continue;
        if (m->m_dwMemberFlags.Pack() & kDismissBit) gang.RemoveMember(m);
        else Raise(gang, m);
    }
    for (CGangMember* m : gang.m_Members)
        if (m) Raise(gang, m), MarkLeaving(m, limit);
    // Walks a copy, because KillMember and RemoveMember can change the gang's own list during the
    // loop.
    std::vector<CGangster*> gangsters;
    for (CGangster* c : gang.m_Gangsters)
        if (c) gangsters.push_back(c);
    for (CGangster* c : gangsters) {
        Raise(gang, c);
        if (!(c->m_GangsterFlags & 2u)) continue;
        // What he kept back of last week's takings, as the week's end settled both: the week's
        // own takings are empty by the time the gang plans. Nothing taken in is no rate at all.
        const int32_t rate =
            c->m_LastTakings == 0 ? 0 : static_cast<int32_t>(int64_t{c->m_LastSkim} * 100 / c->m_LastTakings);
        switch (ReviewWagesAction(rate, level)) {
            case kReviewKill: gang.KillMember(c); break;
            case kReviewRemove: gang.RemoveMember(c); break;
            case kReviewRelease: {
                c->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
                auto* p = PlotOf(TileAt(c->m_HomeX, c->m_HomeY));
                const int k = KindAt(p);
                // The place is looked up at the gangster's home tile, so the runner is compared
                // first; a place somebody else runs keeps its runner.
                if (p && k >= 1 && k <= 11 && p->GetRunner() == c) p->SetRunner(&gang);
                break;
            }
            case kReviewNothing: break;
        }
    }
    for (CList<CLieutenant>* lists : {&gang.m_Lieutenants, &gang.m_Lieutenants2})
        for (CLieutenant* l : *lists) {
            if (!l) continue;
            Raise(gang, l), MarkLeaving(l, limit);
            for (CList<CGangMember>* team : {&l->m_Hoods, &l->m_Captured})
                for (CGangMember* m : *team)
                    if (m) Raise(gang, m), MarkLeaving(m, limit);
        }
}

void CGoal::RunBusinesses(CList<CGoalOrder>& list) {
    if (!m_pGang) return;
    CGangLeader& gang = *m_pGang;
    auto review = [&](CPlot* p, int32_t profit) {
        // A profit of 0 counts as worth running. A closed place is opened and gets an order
        // whoever runs it, an open one gets an order only if the leader himself runs it, and an
        // open place with a loss is closed.
        if (profit >= 0) {
            if (!IsActive(p)) {
                p->SetPlotFlag(kActive, true);
            } else if (p->GetRunner() != &gang) {
                return;
            }
            CGoalOrder* run = NewOrder(2);
            run->m_Order.m_TargetPos = CMapPos(p->m_X, p->m_Y, 48, 48);
            Propose(list, run);
        } else if (IsActive(p)) {
            Deactivate(p);
        }
    };
    // Both lists are copied first, since opening, closing and changing runners must not disturb
    // the walk.
    std::vector<CMapTile*> sites;
    for (CMapTile* t : gang.m_RunBuildings) sites.push_back(t);
    for (CMapTile* t : sites)
        if (auto* b = BuildingOf(t)) review(b, b->GetWeekProfit());
    sites.clear();
    for (CMapTile* t : gang.m_Premises) sites.push_back(t);
    for (CMapTile* t : sites)
        // The premises' illegal profit of the week, booked to the takings of the gangster who runs
        // them; nothing while no gangster runs them.
        if (auto* p = dynamic_cast<CBusinessPremises*>(t); p && p->m_BusinessType != 10) review(p, p->PaySkim());
}

void CGoal::CheckHeadquarters(CList<CGoalOrder>& list) {
    m_bReplan = 1;
    if (!m_pGang) return;
    CGangLeader& gang = *m_pGang;
    const int own = gang.m_GangNumber & 3;
    auto mustMove = [&](CPlot* p) {
        // Another gang's mark alone moves the base in one check out of twenty. The number is drawn
        // only when the first two tests fail and such a mark exists, so reordering the tests would
        // change the game's random sequence.
        return p->HasPlotFlag(kMustMove) || p->GetLevel() != 0 || (MarkedByOther(p, own) && GameRandom() % 20 == 0);
    };
    CMapTile* hqTile = TileAt(gang.m_BasePos.m_X, gang.m_BasePos.m_Y);
    auto* hq = PlotOf(hqTile);
    if (hq && hq->GetKind() == kTilePremises && !HasGoalOfType(42) && mustMove(hq)) {
        // A fitting site already owned is used at once; otherwise one goal 43 serves both bases,
        // and a second is not started while it stands.
        if (CMapTile* to = UsableBase(gang)) gang.SetHeadquarters(to);
        else if (!HasGoalOfType(43)) RunChild(43, list);
    }
    auto* hide = PlotOf(TileAt(gang.m_BasePos2.m_X, gang.m_BasePos2.m_Y));
    // hqTile is the tile from before any move above, so a hideaway that shared it is not handled a
    // second time.
    if (hide && hide->GetKind() == kTilePremises && hide != hqTile && !HasGoalOfType(44) && mustMove(hide)) {
        if (CMapTile* to = UsableBase(gang)) gang.SetHideaway(to);
        else if (!HasGoalOfType(43)) RunChild(43, list);
    }
}

// Counting has side effects: owners within the limit lose the gang's level on their plot, and
// hostile ones lead to proposals chosen by the gang's level. With a first trait of 10 the limit is
// 170.
int CGoal::CountHostileOwners(CList<CGoalOrder>& list) {
    m_PriorityOffset = 2;
    if (!m_pGang) return 0;
    CGangLeader& gang = *m_pGang;
    const int g = gang.m_GangNumber & 3;
    const int limit = 3 * gang.m_Character.m_Traits[0] + 140;
    CBitGrid area(200, 160);
    int count = 0;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            if (!gang.m_Territory.TestBit(cx, cy)) continue;
            // Only the inner 3 by 3 tiles of a 5 by 5 block are visited. Linked parts and tiles
            // that are not a plot's own entrance are skipped, so that a large building is not
            // counted for each of its tiles.
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    auto* p = PlotOf(TileAt(cx * 5 + dx, cy * 5 + dy));
                    const int k = KindAt(p);
                    if (!p || k < 1 || k > 11 || ((k == kTileBusiness || k == kTileCivilian) && p->LinkedMain()) ||
                        !IsOwnEntrance(p))
                        continue;
                    CEntity* runner = p->GetRunner();
                    if (!runner || runner->m_Kind != 15 || !p->IsOwnedByGang(g)) continue;
                    if (runner->GetNetHostility(g) > limit) {
                        area.SetBit(p->m_X, p->m_Y);
                        ++count;
                    } else {
                        p->SetGangLevel(g, 0);
                    }
                }
        }
    if (count == 0) return 0;
    const int level = gang.m_Character.m_Level;
    // Level 0 spreads type 19 orders over the area, level 1 proposes type 28 and level 2 type 25.
    // A higher level proposes nothing here but still returns the count.
    if (level == 0) {
        SplitAreaIntoOrders(area, 19, list);
    } else if (level <= 2) {
        const int type = level == 1 ? 28 : 25;
        CMapPos at;
        while (area.RandomSetCell(&at)) {
            CGoalOrder* p = NewOrder(type);
            // Clears 11 by 11 tiles, so close neighbours share one order and the loop runs out of
            // cells. It comes before the search for a free tile, which can move the position off
            // the picked cell.
            area.ClearRect(at.m_X - 5, at.m_Y - 5, at.m_X + 5, at.m_Y + 5);
            FindNearbyFreeTile(at);
            p->m_Order.m_TargetPos = at;
            Propose(list, p);
        }
    }
    return count;
}

uint8_t CGoal::PlanNewHq(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    m_TypeData[0] = 10;
    bool shortOfMoney = false;
    int32_t shortfall = 0;
    // Sites among the gang's own premises come first; free centre plots are tried only when those
    // give no answer.
    for (int phase = 0; phase < 2; ++phase) {
        CList<CSiteRecord> sites;
        if (phase == 0) FindOwnPremisesNearBases(sites);
        else FindFreeCentrePlotsNearBases(sites);
        uint8_t answer = 0;
        if (sites.m_Count) {
            ScoreSitesForIllegalKind(sites, 10);
            sites.Sort(CompareSiteScores, this);
            answer = ProposeForSites(sites, phase == 1, list, shortOfMoney, shortfall);
        }
        // The records are deleted before the early return, so neither phase leaves any behind.
        sites.DeleteAll();
        if (answer) return answer;
    }
    // With no proposal made, a lack of money becomes goal 1 for the missing sum; otherwise goal 14
    // is started to widen the territory. A child that answers 0 makes this goal fail too.
    const uint8_t r = shortOfMoney ? RunChild(1, list, [shortfall](CGoal& c) { c.SetDataInt(0, shortfall); }, true)
                                   : RunChild(14, list, [](CGoal& c) { c.SetDataShort(0, 4); }, true);
    if (r == 0) return 0;
    m_bPlanned = 1;
    return 1;
}
