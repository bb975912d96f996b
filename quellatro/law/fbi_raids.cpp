// The FBI's raid pass at the end of the head's week: raids on gang leaders with a prosecution
// record, accountants and members flagged, investigators for cases and arrest squads for solved
// ones, the purge of the gangs' bribed policemen, and the raids on stock-holding sites.
#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "law/fbi.h"
#include "law/lawyer_forget.h"
#include "law/lawyer_payroll.h"
#include "map/building.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"

namespace {

// Gives 0 to n - 1, and 0 when n is zero or negative, which avoids a division by zero.
int Random(int n) { return n > 0 ? static_cast<int>(GameRandom() % n) : 0; }

const CCrimeKind* KindRow(int kind) {
    return g_pCity && kind >= 0 && kind < kCrimeKindCount ? &g_pCity->m_CrimeKinds[kind] : nullptr;
}

template <class T>
T* RandomOf(CList<T>& list) {
    // An empty list gives null. Callers that use the result directly must check the count first,
    // as OrganiseArrest's loop does.
    if (!list.m_Count) return nullptr;
    CListNode<T>* node = list.GetAt(static_cast<uint32_t>(Random(list.m_Count)));
    return node ? node->m_Element : nullptr;
}

// The fixed 63 is a floor under a runner's three skills. Skills of 20, 30 and 40 give 153, so
// RaidStockpiles looks at his sites only when Zeal is above 153. No runner counts as 0.
int RunnerStrength(CGangster* r) {
    return r ? r->m_Skills[kBusiness] + r->m_Skills[kStealth] + r->m_Skills[kOrganization] + 63 : 0;
}

CGangster* GangsterRunner(CPlot* site) {
    auto* r = site ? dynamic_cast<CGangster*>(site->GetRunner()) : nullptr;
    return r && r->m_Kind == 28 ? r : nullptr;
}

// Gives unattended events with a status from Solved to 7 an investigator, which relies on the
// numeric order of the statuses. It repeats the test in PlanRaids because investigators promoted
// during that loop may be the first ones available.
void AssignInvestigators(CFbiHead& head) {
    for (CCrimeEvent* e : head.m_CrimeEvents) {
        const int status = e->GetStatus();
        if (!e->m_pInvestigator && status >= Solved && status <= 7 && head.m_Investigators.m_Count)
            e->m_pInvestigator = RandomOf(head.m_Investigators);
    }
}

}  // namespace

// The order of the steps matters, since they draw on the same pool of agents: cases and arrests
// take theirs before the stockpile raids do.
void CFbiHead::PlanRaids() {
    if (!g_pCity) return;
    // 1.
    for (int g = 0; g < 4; ++g) {
        CGangLeader* L = g_pCity->m_Gangs[g];
        if (!L || !L->IsAlive() || L->m_dwMemberFlags.m_bHeld) continue;
        CProsecution& record = m_Prosecutions[g];
        const CCrimeKind* row = KindRow(record.m_CrimeKind);
        // Crime kind 0 stands for no charge. It has to be tested separately, because KindRow
        // accepts 0 as a valid index.
        if (record.m_CrimeKind && row && row->m_bSeriousness > 0) {
            CrimeTrace("Organised a riad to arrest gang leader %d for %s\r\n", g + 1, row->m_szName.c_str());
            CCrimeEvent* e = CreateCrimeEvent(record.m_CrimeKind);
            e->m_Evidence = record.m_Evidence;
            e->AddPerpetrator(L);
            // Wiped once the evidence has been copied to the event, so the same charge does not
            // raise another raid next week.
            record = CProsecution();
            e->SetStatus(Solved);
            e->m_Pos = L->m_BasePos;
            L->m_dwMemberFlags.m_bWanted = 1;
        }
        if (CAccountant* A = L->m_pAccountant) {
            const CCrimeKind* k37 = KindRow(37);
            const int weight = k37 ? k37->m_bEventWeight : 0;
            // Example: 6 ledger weeks of weight 5 and Zeal 140 make 170. Intelligence 40 sets the
            // bar at 20 + 150 = 170, which is not passed; a seventh week gives 175 and he is
            // wanted.
            if (A->CountLedgerWeeks() * weight + Zeal() > static_cast<uint8_t>(A->m_bIntelligence / 2) + 150) {
                CrimeTrace("Flagging accountant %d for arrest\r\n", g + 1);
                A->m_dwMemberFlags.m_bWanted = 1;
            }
        }
    }
    // 2.
    std::vector<CCrimeEvent*> events;
    // Works from a copy of the list, so changes to the head's events during the loop cannot upset
    // the walk.
    for (CCrimeEvent* e : m_CrimeEvents) events.push_back(e);
    for (CCrimeEvent* e : events) {
        const int status = e->GetStatus();
        if (!e->m_pInvestigator && status >= Solved && status <= 7 && m_Investigators.m_Count)
            e->m_pInvestigator = RandomOf(m_Investigators);
        if (status == Pending && e->m_Kind < 44) {
            // The test NewWeek uses to solve a case, with Zeal in place of the investigator's
            // skill. Zeal 120 and evidence 110 need a draw of 26 or more. Failing leaves the event
            // Pending.
            if (Random(32) + Zeal() + e->m_Evidence > 255) OpenInvestigation(e);
        } else if (status == Pending) {
            auto* site = PlotOf(g_pCity->GetTile(e->m_Pos.m_X, e->m_Pos.m_Y));
            CGangster* r = site && site->GetKind() == kTilePremises ? GangsterRunner(site) : nullptr;
            // 15 stands for no gang. It fails the range test below, which keeps the index into
            // m_SuspicionRise within 0 to 3.
            const int gang = r ? r->GetGang() : 15;
            if (r && gang >= 0 && gang < 4 &&
                m_SuspicionRise[gang] + Zeal() + e->m_Evidence > r->m_Skills[kOrganization] + r->m_Skills[kBusiness] + 180)
                OpenInvestigation(e);
        } else if (status == Solved) {
            OrganiseArrest(e);
        }
    }
    // 3.
    AssignInvestigators(*this);
    // 4.
    const int start = Random(4);
    CList<CGangMember> members;
    for (int i = 0; i < 4; ++i)
        if (CGangLeader* gang = g_pCity->m_Gangs[(start + i) % 4]) gang->CollectMembers(&members);
    for (CGangMember* m : members) {
        // More than 10 offences is certain to flag a member. Otherwise suspicion must beat a draw
        // of 200 to 263: 200 never does, 232 does half the time, and 264 would every time.
        if (m->GetOffences() > 10) m->m_dwMemberFlags.m_bFlaggedForArrest = 1;
        else if (Random(64) + 200 < m->m_nSuspicion) m->m_dwMemberFlags.m_bWanted = 1;
    }
    members.RemoveAll();
    // 5.
    CheckPayroll();
    // 6.
    RaidStockpiles();
}

// Without an agent to promote the event keeps its status, so a Pending one can be tried again on a
// later pass.
void CFbiHead::OpenInvestigation(CCrimeEvent* event) {
    if (!event) return;
    CFbiLieutenant* l = PromoteRandomAgent();
    if (!l) return;
    COrder order(0, 1);
    order.m_Type = 33;
    l->AddOrder(&order);
    // The link must be made both ways: at the week's end NewWeek drops a case whose
    // m_pInvestigator is not the investigator holding it.
    l->m_pCrimeEvent = event;
    event->m_pInvestigator = l;
    m_Investigators.AddUnique(l);
    event->SetStatus(BeingInvestigated);
    HOST_LOG("law", Debug, "FBI investigator %d opens crime %d of kind %d", static_cast<int>(l->m_Id),
             static_cast<int>(event->m_Id), event->m_Kind);
}

void CFbiHead::OrganiseArrest(CCrimeEvent* event) {
    if (!event || !g_pCity) return;
    CFbiLieutenant* l = PromoteRandomAgent();
    if (!l) return;
    COrder order(0, 1);
    order.m_Type = 21;
    order.m_Flags |= 16;
    order.m_TargetPos = event->m_Pos;
    l->AddOrder(&order);
    l->m_pCrimeEvent = event;
    m_Investigators.AddUnique(l);
    HOST_LOG("law", Debug, "FBI investigator %d leads the arrest for crime %d of kind %d",
             static_cast<int>(l->m_Id), static_cast<int>(event->m_Id), event->m_Kind);
    // Takes up to seven agents out of the pool, so none serves in two squads. A pool of four gives
    // a squad of four, and an empty one leaves the investigator on his own.
    for (int i = 0; i < 7 && m_Agents.m_Count; ++i) {
        CFbiAgent* a = RandomOf(m_Agents);
        m_Agents.Remove(a);
        a->m_pLeader = l;
        l->m_Squad.AddUnique(a);
    }
    if (CMapTile* tile = g_pCity->GetTile(event->m_Pos.m_X, event->m_Pos.m_Y)) {
        CMapObject* o = nullptr;
        // Marks the gang members standing on the site at this moment as wanted. Those who arrive
        // later are not touched by this.
        for (int more = tile->FirstObject(&o); more && o; more = tile->NextObject(&o))
            if (o->m_Kind >= 26 && o->m_Kind <= 31)
                if (CGangMember* m = AsGangMember(o)) m->m_dwMemberFlags.m_bWanted = 1;
    }
    auto* truck = new CTruck;
    truck->m_AnimSet = 17;
    truck->ParkNear(m_HeadquartersPos);
    truck->m_Flags |= 4;
    l->m_pCar = truck;
}

void CFbiHead::RaidStockpiles() {
    if (!g_pCity) return;
    std::vector<CBuilding*> third, second;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* gang = g_pCity->m_Gangs[g];
        if (!gang || !gang->IsAlive()) continue;
        for (CPlot* site : gang->m_Sites) {
            CGangster* r = GangsterRunner(site);
            auto* b = BuildingOf(site);
            // Sites whose runner is at least as strong as Zeal are left alone, as are sites
            // without a runner of kind 28.
            if (!r || !b || RunnerStrength(r) >= Zeal()) continue;
            const int stock = b->GetStock1() + b->GetStock2() + b->GetStock3();
            // Free room plus stock gives the full capacity. A capacity of zero is raised to 1
            // because it is the divisor below.
            int room = b->GetFreeRoom1() + b->GetSharedFreeSpace() + b->GetFreeSpace3() + stock;
            if (room == 0) room = 1;
            // Compares fullness in whole tenths plus a draw of 0 to 9. Stock 30 in a capacity of
            // 50 gives 6, so draws of 5 to 9 pass, half the time. At 1 tenth or less nothing
            // passes. A site holding both crate types goes into both lists.
            if (Random(10) + stock * 10 / room > 10) {
                if (b->GetCrates3() > 0) third.push_back(b);
                if (b->GetCrates2() > 0) second.push_back(b);
            }
        }
    }
    const auto stronger = [](CBuilding* a, CBuilding* b) {
        return RunnerStrength(GangsterRunner(a)) > RunnerStrength(GangsterRunner(b));
    };
    // The strongest runners come first, as each arrest uses up agents and later sites may find
    // none left. Equal runners keep the order in which they were gathered.
    std::stable_sort(third.begin(), third.end(), stronger);
    std::stable_sort(second.begin(), second.end(), stronger);
    const auto raid = [this](const std::vector<CBuilding*>& sites, int kind) {
        for (CBuilding* b : sites) {
            CCrimeEvent* e = CreateCrimeEvent(kind);
            if (CGangster* r = GangsterRunner(b)) e->AddPerpetrator(r);
            e->m_Pos.m_X = b->m_X;
            e->m_Pos.m_Y = b->m_Y;
            OrganiseArrest(e);
        }
    };
    raid(third, 59);
    raid(second, 60);
}

void CFbiHead::CheckPayroll() {
    CPoliceChief* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr;
    // The purge takes two passes. This one counts policemen on at least one gang's payroll, one
    // count per man, and more than 100 sets the flag. The purge itself waits for the next call.
    if (!m_PurgePending) {
        int bribed = 0;
        if (chief)
            chief->ForEachStaff([&bribed](CPerson* p) {
                auto* cop = dynamic_cast<CPoliceman*>(p);
                if (cop && (cop->IsOnPayroll(0) || cop->IsOnPayroll(1) || cop->IsOnPayroll(2) || cop->IsOnPayroll(3))) ++bribed;
            });
        if (bribed > 100) m_PurgePending = 1;
        return;
    }
    // Cleared before the work, so the next pass goes back to counting.
    m_PurgePending = 0;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* gang = g_pCity ? g_pCity->m_Gangs[g] : nullptr;
        CGangMember* W = gang ? gang->m_pLawyer : nullptr;
        if (!W) continue;
        // Zeal sets the share of each lawyer's list to remove. Zeal 128 with 40 people gives 5120
        // / 512 = 10, and small lists can round down to none.
        const int n = Zeal() * LawyerPayrollCount(W) / 512;
        for (int i = 0; i < n; ++i) {
            // Counted again on each round because the list may have shrunk, and the draw must stay
            // within its present length.
            const int count = LawyerPayrollCount(W);
            if (!count) break;
            CPerson* P = LawyerPayrollPerson(W, Random(count));
            if (!P) continue;
            // The payroll and the chief let go of him before he leaves the world at the end of the
            // round.
            LawyerForgetPerson(P);
            if (chief) chief->ReleaseFromDuty(P);
            if (auto* leader = dynamic_cast<CPoliceLieutenant*>(P)) {
                // The leader leaves the streets with his car, and his case waits for another
                // investigator instead of staying under investigation by nobody.
                if (leader->m_pCar) {
                    leader->m_pCar->m_Passengers.RemoveAll();
                    leader->m_pCar->RemoveFromWorld();
                    leader->m_pCar = nullptr;
                }
                if (CCrimeEvent* e = leader->m_pCrimeEvent; e && e->m_pInvestigator == leader) {
                    e->m_pInvestigator = nullptr;
                    if (e->GetStatus() == BeingInvestigated) e->SetStatus(Pending);
                }
                leader->m_pCrimeEvent = nullptr;
            }
            P->RemoveFromWorld();
        }
    }
}
