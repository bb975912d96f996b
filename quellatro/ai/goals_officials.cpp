// The goals with which a computer gang deals with the authorities and public figures: the
// police chief and the FBI, the gang's court cases and the people in them, bribes through the
// lawyer, gifts to charity, and the editors and religious leaders who speak against it.
#include "ai/goals_officials.h"

#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "ai/goals_attacks.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "orders/order_lists.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "weekly/weekly_cases.h"

using namespace goalmap;

namespace {

// The mask keeps the answer within 0..3, so it can index four-entry tables such as the stances in
// PlanOfficials; a gang number of 5 would give 1.
int OwnNumber(const CGoal& goal) { return goal.m_pGang->m_GangNumber & 3; }

// One figure serves as the price of everyone this code pays: officials, judges, attorneys,
// witnesses, editors and religious leaders. The callers compare it with the budget themselves.
int32_t PriceFor(CEntity* person, int gang) { return person->GetWitnessWeight(gang); }

// Compares pointers only and never reads through `c`, so a goal may pass a case pointer it has
// held since an earlier turn, even if that case is gone by now.
bool IsListed(const CWeeklyCase* c) {
    if (!g_pCity || !c) return false;
    for (CWeeklyCase* k : g_pCity->m_WeeklyCases.m_Cases)
        if (k == c) return true;
    return false;
}

/// Runs the child once; any answer but 2 keeps it (a child that failed is dropped with the
/// others when it fails again).
void RunKept(CGoal& goal, int type, CList<CGoalOrder>& list) {
    // The child runs before it is attached, so while it executes it is not yet among the goal's
    // children. On an answer of 2 it is still owned here and is deleted.
    auto* child = new CGoal(type, goal.m_pGang, goal.m_pTree, 0);
    if (child->Execute(list) != 2) goal.AddChild(child);
    else delete child;
}

// The target and position are filled in before the order is proposed. Callers write the sum into
// m_nSeenBy through the returned pointer afterwards, so they count on the list keeping this very
// object.
CGoalOrder* ProposeOn(CGoal& goal, CList<CGoalOrder>& list, int orderType, CMapObject* target, const CMapPos& at) {
    CGoalOrder* p = goal.NewOrder(orderType);
    p->m_Order.m_pTarget = target;
    p->m_Order.m_TargetPos = at;
    CGoal::Propose(list, p);
    return p;
}

/// The priority of a case for the gang: what its member in the dock is worth to it; -1 when
/// a member of the gang of another kind is accused.
int CasePriority(CCrimeEvent& e, int gang) {
    // Stays 0 when no accused person belongs to the gang. PlanCase uses the number as its first
    // step, so 0 leads to no step at all.
    int f = 0;
    for (int i = 0; i < e.m_PerpCount; ++i) {
        CGangMember* m = e.GetPerp(i);
        if (!m || !m->BelongsToGang(gang)) continue;
        switch (m->m_Kind) {
            // A rating of 32 gives 1 and a rating of 33 gives 2.
            case 28: case 29: f = MemberRating(m) < 33 ? 1 : 2; break;
            case 30: f = 4; break;
            case 26: case 27: case 31: f = 3; break;
            default: return -1;
        }
    }
    return f;
}

/// The editors (at their offices) or the religious leaders (at their churches) who stand
/// against the gang, with the most of its territory within 50 tiles; null when none.
CPerson* FindHostileVoice(CGangLeader& gang, bool editors, CMapPos& at) {
    const int own = gang.m_GangNumber & 3;
    CBitGrid territory(200, 160);
    // The gang's territory is kept per map cell; scaling it to 200 by 160 lets the loops below
    // count single tiles around a position.
    territory.ScaleFrom(gang.m_Territory);
    std::vector<std::pair<CPerson*, CMapPos>> voices;
    if (editors) {
        for (CNewspaperEditor* e : g_pCity->m_Editors)
            if (e && e->m_Kind == 35) voices.emplace_back(e, e->m_Office);
    } else {
        for (CPerson* p : g_pCity->m_Civilians)
            if (auto* r = p && p->m_Kind == 24 ? dynamic_cast<CReligiousLeader*>(p) : nullptr)
                voices.emplace_back(r, r->m_Church);
    }
    CPerson* chosen = nullptr;
    int best = 0;
    for (auto& [person, pos] : voices) {
        // The bar rises with the leader's level: at level 0 a hostility of 161 is enough, at level
        // 2 it takes 225.
        if (person->GetHostility(own) - 32 * gang.m_Character.m_Level <= 160) continue;
        int n = 0;
        for (int x = std::max(0, pos.m_X - 50); x <= std::min(199, pos.m_X + 50); ++x)
            for (int y = std::max(0, pos.m_Y - 50); y <= std::min(159, pos.m_Y + 50); ++y) n += territory.TestBit(x, y);
        // Since `best` starts at 0, a voice with none of the gang's territory in reach is never
        // chosen, and on a tie the earlier one stays. `at` is written only together with a choice.
        if (n > best) best = n, chosen = person, at = pos;
    }
    return chosen;
}

}  // namespace

// The mark that a case already has a goal sits in the low byte of m_Spare. PlanCourtCases passes
// over marked cases, so two goals do not work on the same one.
int CaseLink(const CWeeklyCase* c) { return c ? c->m_Spare & 0xFF : 0; }

void SetCaseLink(CWeeklyCase* c, int on) {
    // Only the low byte is replaced; the higher bits of m_Spare keep their value.
    if (c) c->m_Spare = (c->m_Spare & ~0xFF) | (on ? 1 : 0);
}

// Not a pure query: a case whose crime event has no attorney gets the least busy one here, and
// that attorney's count for the gang goes up. The answer is 1 without a crime event and 3 when no
// attorney can be found. Callers act only on 2, which therefore also guarantees that the crime
// event exists.
int TrialOutlook(CWeeklyCase* c) {
    CCrimeEvent* e = c ? c->GetCrimeEvent() : nullptr;
    if (!e) return 1;
    if (!e->m_pAttorney) {
        CAttorney* a = CCrimeEvent::FindLeastBusyAttorney();
        if (!a) return 3;
        e->m_pAttorney = a;
        // The check keeps a gang value above 3 from indexing past the four gangs' counts.
        if (e->m_Gang <= 3) ++a->m_CaseCount[e->m_Gang];
    }
    return c->Evaluate();
}

// Looks at the inner three by three tiles of each five-tile cell; cell (2, 1) is searched at x
// 11..13 and y 6..8. Among the charities that qualify, the one with the least of the gang's
// territory around it wins, but it needs at least one such cell.
CMapTile* FindDonationSite(CGangLeader& gang) {
    if (!g_pCity) return nullptr;
    CMapTile* chosen = nullptr;
    int least = 0;
    for (int by = 0; by < 32; ++by)
        for (int bx = 0; bx < 40; ++bx)
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(bx * 5 + dx, by * 5 + dy);
                    if (KindAt(t) != kTileCharity) continue;
                    CMapPos front(t->m_X, t->m_Y, 48, 48);
                    // A charity with no position outside its building is passed over.
                    if (!front.MoveOutsideBuilding()) continue;
                    int m = 0, own = 0;
                    int64_t districts = 0;
                    for (int y = std::max(0, by - 5); y <= std::min(31, by + 5); ++y)
                        for (int x = std::max(0, bx - 5); x <= std::min(39, bx + 5); ++x) {
                            // Counts the cells of the window after clamping to the map: 121 in the
                            // interior, 36 in a corner. The site's own cell is always among them,
                            // so the division below never meets 0.
                            ++m;
                            if (CMapCell* c = g_pCity->GetCell(x, y)) districts += c->m_District;
                            own += gang.m_Territory.TestBit(x, y);
                        }
                    // The average district byte of the window must be below 192. The strict
                    // comparison keeps the first site found on a tie.
                    if (own > 0 && districts / m < 192 && (!chosen || own < least)) chosen = t, least = own;
                }
    return chosen;
}

// Child type 1 reads the wanted sum from data slot 0. The goal counts as planned only when that
// child answers 1; callers translate the other answers themselves.
uint8_t CGoal::AskForMoney(int32_t amount, CList<CGoalOrder>& list) {
    const uint8_t r = RunChild(1, list, [amount](CGoal& c) { c.SetDataInt(0, amount); });
    m_bPlanned = r == 1;
    return r;
}

uint8_t CGoal::PlanOfficials(CList<CGoalOrder>& list) {
    BeginReplanning();
    if (!m_pGang || !g_pCity) return 1;
    const int own = OwnNumber(*this);
    CPoliceChief* chief = g_pCity->m_pPoliceChief;
    if (chief) {
        int stance[4];
        // Favour offsets hostility, so a stance above 0 means the chief dislikes the gang more
        // than he favours it.
        for (int i = 0; i < 4; ++i) stance[i] = chief->GetHostility(i) - chief->GetFavour(i);
        int below = 0;
        for (int i = 0; i < 4; ++i) below += stance[i] < stance[own];
        // The leader's level shifts the stance by 64 a step. A stance of 100 becomes 164 at level
        // 2 and passes the 128 bar; at level 1 it stays 100 and counts only if all three other
        // gangs stand strictly lower.
        const int a = stance[own] + 64 * (m_pGang->m_Character.m_Level - 1);
        if ((a > 128 || (below > 2 && a > 0)) && !HasGoalOfType(38)) RunKept(*this, 38, list);
    }
    // The type check keeps a child still at work from being doubled when this goal plans again.
    if (!HasGoalOfType(34)) RunKept(*this, 34, list);
    if (chief && !HasGoalOfType(32)) RunKept(*this, 32, list);
    return 1;
}

uint8_t CGoal::PlanFbi(CList<CGoalOrder>& list) {
    bool done = false;
    CFbiHead* fbi = g_pCity ? g_pCity->m_pFbiHead : nullptr;
    // The FBI's suspicion of a gang is kept on the gang's leader.
    if (m_pGang && fbi && m_pGang->m_nSuspicion > 0)
        done = RunChild(m_pGang->m_pAccountant ? 3 : 53, list) != 0;
    if (m_ChildCount) {
        m_bPlanned = 1;
        return 1;
    }
    return done ? 2 : 0;
}

uint8_t CGoal::PlanPolice(CList<CGoalOrder>&) { return 0; }

uint8_t CGoal::PlanMayor(CList<CGoalOrder>&) { return 0; }

uint8_t CGoal::PlanPoliceChief(CList<CGoalOrder>& list) {
    CPerson* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr;
    // The bribe child comes first; the donation child runs only when the bribe answers 0.
    const uint8_t r = RunChild(36, list, [chief](CGoal& c) { c.m_pPerson = chief; });
    if (r != 0) {
        m_bPlanned = 1;
        return r;
    }
    const uint8_t d = RunChild(37, list);
    if (d != 0) m_bPlanned = 1;
    return d;
}

uint8_t CGoal::PlanBribe(CList<CGoalOrder>& list) {
    CPerson* person = m_pPerson;
    if (!person || !m_pGang) return 0;
    // Only these kinds of person can be bribed; for any other the goal ends at once with 2.
    switch (person->m_Kind) {
        case 17: case 18: case 21: case 22: case 32: case 33: break;
        default: m_bPlanned = 1; return 2;
    }
    CGangLeader& gang = *m_pGang;
    if (CGangMember* lawyer = gang.m_pLawyer) {
        const int32_t price = PriceFor(person, OwnNumber(*this));
        // The price must be strictly below the budget. With a price equal to it, the goal asks for
        // the money and answers 1 while that child is kept, or gives up with 2 when the child
        // answers 0.
        if (price >= gang.m_Budget) {
            const uint8_t r = AskForMoney(price, list);
            if (r == 0) {
                m_bPlanned = 1;
                return 2;
            }
            return 1;
        }
        gang.m_Budget -= price;
        COrder bribe(0, 1);
        bribe.m_Type = 41;
        bribe.m_pTarget = person;
        // The key identifies the order just added, so a negative check takes out this one and
        // leaves the lawyer's other orders alone.
        const int32_t key = AddLawyerOrder(lawyer, bribe);
        if (CheckLawyerOrders(lawyer) < 0) RemoveLawyerOrder(lawyer, key);
        m_bPlanned = 1;
        return 2;
    }
    // Without a lawyer, child type 39 is tried first, unless the tree already has its flag for
    // that type set.
    if (!m_pTree || !m_pTree->m_TypeFlags[39]) {
        const uint8_t r = RunChild(39, list);
        if (r != 0) {
            m_bPlanned = r == 1;
            return 1;
        }
    }
    m_bPlanned = 1;
    return 2;
}

uint8_t CGoal::PlanDonate(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CMapTile* site = FindDonationSite(*m_pGang);
    auto* plot = PlotOf(site);
    if (!plot) return 0;
    // The gift equals the land value of the charity's plot, so the site found decides the sum.
    const int32_t gift = plot->GetLandValue();
    if (gift < m_pGang->m_Budget) {
        m_pGang->m_Budget -= gift;
        CGoalOrder* p = NewOrder(8);
        p->m_Order.m_TargetPos = CMapPos(site->m_X, site->m_Y, 48, 48);
        // For this order m_nSeenBy carries the sum of the gift, as it does for the type 17 orders
        // below.
        p->m_Order.m_nSeenBy = gift;
        Propose(list, p);
        m_bPlanned = 1;
        return 2;
    }
    return AskForMoney(gift, list) == 0 ? 0 : 1;
}

uint8_t CGoal::PlanCourtCases(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    const int own = OwnNumber(*this);
    if (CPoliceChief* chief = g_pCity->m_pPoliceChief)
        for (CPoliceLieutenant* l : chief->m_Investigators)
            if (l && l->m_pCrimeEvent && l->m_pCrimeEvent->HasPerpetratorOfGang(own))
                RunChild(36, list, [l](CGoal& c) { c.m_pPerson = l; });
    for (CWeeklyCase* c : g_pCity->m_WeeklyCases.m_Cases) {
        // The outlook is asked last because it can assign an attorney; cases already marked or
        // closed are dropped before that happens.
        if (!c || CaseLink(c) || c->m_State == CWeeklyCase::kClosed || TrialOutlook(c) != 2) continue;
        CCrimeEvent* e = c->GetCrimeEvent();
        const int f = e ? CasePriority(*e, own) : 0;
        if (f < 0) return 0;
        auto* child = new CGoal(40, m_pGang, m_pTree, 0);
        // Slot 0 holds the priority. PlanCase starts its steps from it, and the replacement search
        // below compares by it.
        child->SetDataInt(0, f);
        child->m_pCase = c;
        if (m_ChildCount < kChildSlots) {
            // The case is marked only once its child has answered 1 and found a place; otherwise
            // the child is deleted and the case stays free.
            if (child->Execute(list) == 1 && AddChild(child)) SetCaseLink(c, 1);
            else delete child;
            continue;
        }
        int slot = -1;
        // With all slots taken, the first case goal of strictly lower priority gives way: a new 3
        // can replace a 2 but not another 3. The old goal is dropped only if the new one answers
        // 1.
        for (int i = 0; i < m_ChildCount && slot < 0; ++i)
            if (m_Children[i]->m_Type == 40 && m_Children[i]->GetDataInt(0) < f) slot = i;
        if (slot >= 0 && child->Execute(list) == 1) {
            // The case given up is free for another goal.
            SetCaseLink(m_Children[slot]->m_pCase, 0);
            delete m_Children[slot];
            m_Children[slot] = child;
            SetCaseLink(c, 1);
        } else {
            delete child;
        }
    }
    return m_ChildCount ? 1 : 2;
}

uint8_t CGoal::PlanCase(CList<CGoalOrder>& list) {
    // The stored pointer is checked against the city's list before anything reads through it,
    // since the case may have left the list since the last turn.
    CWeeklyCase* c = IsListed(m_pCase) ? m_pCase : nullptr;
    if (!m_pGang || !c || c->m_State == CWeeklyCase::kClosed || TrialOutlook(c) != 2) {
        m_bPlanned = 1;
        // Clearing the mark lets another goal take the case up again; a null case is accepted
        // here.
        SetCaseLink(c, 0);
        m_pCase = nullptr;
        return 2;
    }
    CGangLeader& gang = *m_pGang;
    const int own = OwnNumber(*this);
    CCrimeEvent& e = *c->GetCrimeEvent();
    bool allTied = true;
    // Stops at the first witness who is not against the gang. With no witnesses the flag stays
    // true.
    for (int i = 0; i < e.m_WitnessCount && allTied; ++i) allTied = e.m_pWitnesses[i].IsAgainstGang(own);
    // True tells that the price was within the budget, not how the bribe child fared. On false
    // nothing has been spent, and the caller may ask for money instead.
    auto bribe = [&](CPerson* person) {
        const int32_t price = PriceFor(person, own);
        if (price < gang.m_Budget) {
            gang.m_Budget -= price;
            RunChild(36, list, [person](CGoal& g) { g.m_pPerson = person; });
            return true;
        }
        return false;
    };
    const int f = GetDataInt(0);
    // A case works down from its priority through all the lower steps: 4 runs 4, 3, 2 and 1, while
    // 2 runs only 2 and 1. A value outside 1..4 runs none.
    for (int step = f >= 1 && f <= 4 ? f : 0; step >= 1; --step) {
        CAttorney* attorney = e.m_pAttorney;
        switch (step) {
            case 4:
                // The tests run in order: a judge must exist, no bribe child may be open, and only
                // when his price exceeds what the budget allows is money sought. That needs a
                // countdown above 1.
                if (e.m_pJudge && !HasGoalOfType(36) && !bribe(e.m_pJudge) && c->m_Countdown > 1 &&
                    RunChild(1, list, [&](CGoal& g) { g.SetDataInt(0, PriceFor(e.m_pJudge, own)); }) == 1)
                    m_bPlanned = 1;
                break;
            case 3:
                if (attorney && attorney->m_bDisposition > 192) ProposeOn(*this, list, 26, attorney, attorney->m_Pos);
                break;
            case 2:
                // The attorney is approached when some witness is not against the gang or when his
                // own hostility is above 100. Step 4 may already have left a bribe or money child,
                // and the type checks then prevent a second one.
                if (attorney && (!allTied || attorney->GetHostility(own) > 100) && !HasGoalOfType(36) &&
                    !bribe(attorney) && !HasGoalOfType(1))
                    RunChild(1, list, [&](CGoal& g) { g.SetDataInt(0, PriceFor(attorney, own)); });
                break;
            case 1: {
                CEntity* witness = nullptr;
                for (int i = 0; i < e.m_WitnessCount; ++i) {
                    CEntity* w = e.m_pWitnesses[i].m_pEntity;
                    if (!w || !e.m_pWitnesses[i].IsAgainstGang(own) || w->GetHostility(own) <= 0) continue;
                    // Picks the most hostile of the witnesses against the gang; on equal hostility
                    // the earlier one stays. Those with a hostility of 0 or less were passed over
                    // above.
                    if (!witness || w->GetHostility(own) > witness->GetHostility(own)) witness = w;
                }
                if (!witness) break;
                const int32_t price = PriceFor(witness, own);
                if (price < gang.m_Budget) {
                    gang.m_Budget -= price;
                    ProposeOn(*this, list, 17, witness, witness->m_Pos)->m_Order.m_nSeenBy = price;
                    break;
                }
                // When the witness cannot be paid, the leader's level decides. Level 0 also asks
                // for the price, unless a money child exists, and proposes the same order as level
                // 1; levels above 2 propose nothing.
                switch (gang.m_Character.m_Level) {
                    case 0:
                        if (!HasGoalOfType(1)) RunChild(1, list, [price](CGoal& g) { g.SetDataInt(0, price); });
                        ProposeOn(*this, list, 19, witness, witness->m_Pos);
                        break;
                    case 1: ProposeOn(*this, list, 19, witness, witness->m_Pos); break;
                    case 2: ProposeOn(*this, list, 26, witness, witness->m_Pos); break;
                    default: break;
                }
                break;
            }
            default: break;
        }
    }
    return 1;
}

namespace {

// Shared by the editor and religious goals, which differ only in whom the search looks at. The
// answer is 1 when the money child answers anything but 0; an order that has been proposed and
// paid for answers 0, just like finding nobody.
uint8_t PlanHostileVoice(CGoal& goal, CList<CGoalOrder>& list, bool editors) {
    if (!goal.m_pGang || !g_pCity) return 0;
    CGangLeader& gang = *goal.m_pGang;
    CMapPos at;
    CPerson* chosen = FindHostileVoice(gang, editors, at);
    if (!chosen) return 0;
    const int32_t price = PriceFor(chosen, gang.m_GangNumber & 3);
    if (price < gang.m_Budget) {
        gang.m_Budget -= price;
        ProposeOn(goal, list, 17, chosen, at)->m_Order.m_nSeenBy = price;
        return 0;
    }
    return goal.AskForMoney(price, list) == 0 ? 0 : 1;
}

}  // namespace

uint8_t CGoal::PlanReporters(CList<CGoalOrder>& list) { return PlanHostileVoice(*this, list, true); }

uint8_t CGoal::PlanReligious(CList<CGoalOrder>& list) { return PlanHostileVoice(*this, list, false); }

// The lambda captures nothing, which is what lets it convert to the plain function pointer
// GoalHandlerFn.
#define HANDLER(method) [](CGoal& g, CList<CGoalOrder>& l) -> uint8_t { return g.method(l); }

// Child types such as 1, 3, 39 and 53, which these goals also start, are not answered here and
// yield null. A new goal method in this group is reached only through a case added to this switch.
GoalHandlerFn OfficialsGoalHandler(int type) {
    switch (type) {
        case 31: return HANDLER(PlanOfficials);
        case 32: return HANDLER(PlanFbi);
        case 33: return HANDLER(PlanPolice);
        case 34: return HANDLER(PlanCourtCases);
        case 35: return HANDLER(PlanMayor);
        case 36: return HANDLER(PlanBribe);
        case 37: return HANDLER(PlanDonate);
        case 38: return HANDLER(PlanPoliceChief);
        case 40: return HANDLER(PlanCase);
        case 51: return HANDLER(PlanReporters);
        case 52: return HANDLER(PlanReligious);
        default: return nullptr;
    }
}

#undef HANDLER
