// The steps of the orders that make a gangster's party work a site or a person: running,
// buying, donating to and setting up a business; collecting protection, extorting, raiding and
// intimidating a district; bribing, intimidating, assaulting and killing a person; bombing,
// smashing up and torching a building. Each order's completion routine makes its lasting change
// when the week's orders are settled.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/step_tools.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/city_officials.h"
#include "people/person_group.h"
#include "people/target_tracker.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"

using gangsteps::IsBuildingKind;
using gangsteps::SameTile;
using gangsteps::TickStep;
using gangsteps::TileAt;
using gangsteps::WorkTime;

namespace {

// The length of a run lives in the calls to Line, not here: kOkWeak1 is used with 4, so 52 to 55,
// and kNotPaying1 follows at once with 3, so 56 to 58. A number moved or inserted can break into a
// neighbour's run.
enum Speech {
    kEnemySpotted1 = 2,
    kRaid1 = 11,
    kOffer = 13,
    kBuyPremises = 15,
    kHereForTheMoney1 = 16,
    kDonation = 19,
    kRunBusiness = 22,
    kSetUpBusiness = 23,
    kExtort1 = 25,
    kWordWanted1 = 29,
    kPubBomb1 = 32,
    kPrivBomb1 = 36,
    kPubFail = 39,
    kPrivFail = 40,
    kKill1 = 41,
    kNoPlease1 = 45,
    kOkNormal1 = 49,
    kOkWeak1 = 52,
    kNotPaying1 = 56,
    kOkKidnap = 62,
    kThankYou = 63,
    kNoBribe = 65,
    kNoKidnap = 69,
    kHuhNoWay1 = 70,
    kTargetDead1 = 74,
};

/// One of n lines from the first; heard only, so the machine's own generator chooses.
int Line(int first, int n) { return first + static_cast<int>(SystemRandom() % static_cast<uint32_t>(n)); }

CMapCell* BlockOf(const CMapPos& p) { return g_pCity ? g_pCity->GetCell(p.m_X / 5, p.m_Y / 5) : nullptr; }

// m_District is kept in an unsigned byte; without the floor at 0, taking 8 from 5 would wrap to
// 253.
void LowerGoodwill(const CMapPos& p, int amount) {
    if (CMapCell* c = BlockOf(p)) c->m_District = static_cast<uint8_t>(std::max(0, c->m_District - amount));
}

// The bits of the visits add up and are not cleared here. CollectFromBlock sets 1 for a site that
// paid and 8 for one that did not; a door that turned a tour away gives 2 or 4; ResolveAssault
// adds 4 or 16. ReportVisits and SettleIntimidating read them when the orders are settled.
void AddVisits(CPlot* plot, unsigned bits) {
    if (plot) plot->SetPlotFlags(static_cast<uint16_t>(plot->GetPlotFlags() | bits));
}

bool InState12(const CEntity* e) { return e && (e->GetStatus() == 1 || e->GetStatus() == 2); }

CPerson* TargetPerson(const COrder& o) { return dynamic_cast<CPerson*>(o.m_pTarget); }
/// Any person aimed at: the runner of a business is a person without a body on the streets.
CEntity* TargetEntity(const COrder& o) { return dynamic_cast<CEntity*>(o.m_pTarget); }

int SubTypeOf(CMapTile* t) {
    auto* c = dynamic_cast<CCharityBuilding*>(t);
    return c ? c->GetSubType() : -1;
}

/// A new business's door (premises) and the money put into it: the premises' word, a
/// building's cash, a charity's value.
void SetPlotDoorAndValue(CPlot* plot, const CMapPos& door, int32_t amount) {
    if (auto* p = dynamic_cast<CBusinessPremises*>(plot)) {
        p->m_FrontPos = door;
        p->m_Word = amount;
    }
    if (auto* b = BuildingOf(plot)) b->SetCash(amount);
    if (auto* c = dynamic_cast<CCharityBuilding*>(plot)) c->m_CharityValue = amount;
}

/// The business takes up trade with its block's goodwill.
void TradeWithGoodwill(CPlot* plot, int goodwill) {
    if (auto* p = dynamic_cast<CBusinessPremises*>(plot)) p->TradeWeek(goodwill);
    else if (auto* b = BuildingOf(plot)) b->TradeWeek(goodwill);
}

}  // namespace

// ---- shared pieces ----

void CGangster::EnterSite() {
    // The full work time goes into m_nParamA, which FirstWorkCall compares and WorkOn counts down.
    // Stage 3 is set as well, so a caller that wants another stage must set it afterwards, as
    // StepAttackPerson does with 4.
    COrder& o = m_pTask->m_Order;
    SetPosition(o.m_TargetPos);
    o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
    o.SetStage(3);
}

int CGangster::WorkOn() {
    // The count stops at 0, because it is stored in 16 unsigned bits: with 3 left and a tick of 5
    // it would otherwise become 65534. Once at 0 it goes on answering true until somebody refills
    // it.
    COrder& o = m_pTask->m_Order;
    if (o.m_nParamA > 0) {
        const int left = o.m_nParamA - TickStep();
        o.m_nParamA = static_cast<uint16_t>(left > 0 ? left : 0);
    }
    return o.m_nParamA == 0;
}

int CGangster::FirstWorkCall() const {
    // True until WorkOn takes its first tick off, so it has to be asked before WorkOn in the same
    // call. That is how a speech or a one-time effect happens once per site.
    const COrder& o = m_pTask->m_Order;
    return o.m_nParamA == WorkTime(o.m_Type);
}

void CGangster::Alarm(int radius) { ApplyToArea(radius, 2, 10, 1); }

// ---- business orders ----

void CGangster::StepRun() {
    // The order has no entering step: the work time is set on arrival and counted down at stage 2.
    // Arrive answers 1 for arrived and 0 for refused; another answer leaves everything as it is
    // for the next tick. Once done he holds the place instead of finishing the task.
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        HoldForHoods();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (HoodsReady()) ApproachSite();
            return;
        case 1: {
            if (!HoodsReady()) return;
            const int r = Arrive(0, true);
            if (r == 1) {
                Speak(kRunBusiness);
                o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
            } else if (r == 0) {
                Fail();
            }
            return;
        }
        case 2:
            m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
            if (WorkOn()) o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::SettleRun(COrder& order) {
    if (!IsAlive()) return;
    auto* site = PlotOf(TileAt(order.m_TargetPos));
    if (!site || site->GetKind() < kTilePlot || site->GetKind() > 11) return;
    // The takeover happens inside the own gang alone: a site the gang does not run by now costs
    // him the business flag.
    if (!site->IsRunByGang(GetGang())) {
        m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
        return;
    }
    CEntity* runner = site->GetRunner();
    // If the runner is this gangster himself, his flag is cleared here and set again by
    // TakeOverSite; in the reverse order he would end up without it.
    if (CGangster* g = runner && runner->m_Kind == 28 ? AsGangster(runner) : nullptr)
        g->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
    else if (!runner || runner->m_Kind != 30) {
        m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
        return;
    }
    TakeOverSite(site);
}

void CGangster::TakeOverSite(CPlot* site) {
    // Flag, runner and home change together. BeArrested finds the business again through m_HomeX
    // and m_HomeY, so a site given to him without the home would not be passed on at his arrest.
    m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
    site->SetRunner(this);
    m_HomeX = site->m_X;
    m_HomeY = site->m_Y;
}

void CGangster::StepBuy() {
    // No money moves in these steps. They establish whether the site can still be had, and
    // SettleBuying pays when the order is settled. The business flag decides how a done order
    // ends: with it he holds the place, without it the task is finished.
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        if (m_GangsterFlags & GANGSTER_RUNS_BUSINESS) HoldForHoods();
        else FinishTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (HoodsReady()) ApproachSite();
            return;
        case 1: {
            if (!HoodsReady()) return;
            CMapPos door = o.m_TargetPos;
            if (!door.MoveToSiteEntrance(GetGang())) {
                Fail();
            } else if (o.m_Flags & ORDER_CALLED_OFF) {
                // The flag is taken down as it is acted on, so one calling off gives one halt.
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
            } else if (CanWorkUnseen(o.m_TargetPos)) {
                // A rival at the site only delays the purchase: the test repeats next tick.
                Arrive(10, false);
            }
            return;
        }
        case 2:
            EnterSite();
            return;
        case 3: {
            CMapTile* t = TileAt(o.m_TargetPos);
            if (!t || t->GetKind() < kTilePlot || t->GetKind() > 11) {
                o.m_Flags |= ORDER_DONE;
                return;
            }
            // A site can be had when its runner belongs to no gang, which is the number 15, or
            // when the runner's gang does not run the tile.
            if (t->GetRunnerGang() == 15 || !t->IsRunByGang(t->GetRunnerGang())) {
                Speak(kBuyPremises);
                if (t->GetKind() == kTilePlot) {
                    m_pTask->m_Steps.PushFrontWait(0, 500);
                    UpdateAnimation();
                } else {
                    m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
                }
                o.SetStage(4);
            } else {
                FailureSpeech();
                FailureReport();
            }
            o.m_Flags |= ORDER_DONE;
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

int CGangster::SettleBuying(COrder& order) {
    // A dead buyer answers 1 and nothing is paid. The price travels in order.m_nSeenBy, and pay
    // runs on the paths that end in a purchase, after their tests.
    if (!IsAlive()) return 1;
    int x = order.m_TargetPos.m_X, y = order.m_TargetPos.m_Y;
    GetEntrancePosition(x, y);
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    // Nothing bought answers failure: the money stays with the gang.
    if (!t || t->GetKind() < kTilePlot || t->GetKind() > 11 || !m_pBoss) return 0;
    // One of the four gangs may have taken the site since the visit, the buyer's own included;
    // then the sale is off.
    for (int r = 0; r < 4; ++r)
        if (t->IsRunByGang(r)) return 0;
    auto pay = [&] {
        m_pBoss->m_Cash -= order.m_nSeenBy;
        m_pBoss->m_anExpense[kPurchases] += order.m_nSeenBy;
    };
    auto* plot = PlotOf(t);
    switch (t->GetKind()) {
        case kTilePlot: {
            CMapCell* cell = t->GetCell();
            CMapTile* made = cell ? cell->ReplaceTileAt(CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48),
                                                        kTilePlot, 0)
                                  : nullptr;
            // The cell builds only businesses: land bought stays the plot it was, now the gang's.
            auto* land = made ? PlotOf(made) : plot;
            if (!land) return 0;
            land->SetVacant(1);
            // Land goes to the boss and not to the gangster, so TakeOverSite is not called and his
            // home and business flag stay as they were.
            land->SetRunner(static_cast<CEntity*>(m_pBoss));
            pay();
            return 1;
        }
        case kTileBusiness:
        case kTileCivilian: {
            if (g_pLastWeekReport) g_pLastWeekReport->AddTakeOver(CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48), GetGang());
            auto* b = BuildingOf(t);
            if (b && b->GetBusinessType() == 139)
                if (CEntity* resident = plot->GetRunner(); resident && resident->m_Kind == 15) {
                    // The resident has to be dealt with before TakeOverSite replaces him as
                    // runner. His hostility is halved, 60 becoming 30, and his favour falls by 64.
                    resident->SetHostility(GetGang(), resident->GetHostility(GetGang()) / 2);
                    resident->AddFavour(GetGang(), -64);
                }
            pay();
            // The 32-bit price is parked in the two 16-bit coordinates of m_PosB: 70000 becomes
            // 4464 in m_X and 1 in m_Y. A low half over 32767 comes out negative, so it must be
            // masked when the price is put together again.
            order.m_PosB.m_X = static_cast<int16_t>(order.m_nSeenBy & 0xFFFF);
            order.m_PosB.m_Y = static_cast<int16_t>((order.m_nSeenBy >> 16) & 0xFFFF);
            m_pBoss->m_OwnedBuildings.AddUnique(t);
            TakeOverSite(plot);
            return 1;
        }
        case kTileWarehouse:
            pay();
            m_pBoss->m_Warehouses.AddUnique(t);
            TakeOverSite(plot);
            return 1;
        case kTileCharity:
            if (SubTypeOf(t) != 0) return 0;
            pay();
            TakeOverSite(plot);
            m_pBoss->m_Charities.AddUnique(t);
            return 1;
        default:
            return 0;
    }
}

void CGangster::StepDonate() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        FinishTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (HoodsReady()) ApproachSite();
            return;
        case 1:
            if (HoodsReady() && Arrive(10, true) == 0) Fail();
            return;
        case 2:
            EnterSite();
            return;
        case 3:
            if (FirstWorkCall()) Speak(kDonation, kThankYou, dynamic_cast<CEntity*>(o.m_pTarget));
            if (WorkOn()) {
                // The stage remains 3, which is what SettleDonation asks for before it takes the
                // money.
                o.m_Flags |= ORDER_DONE;
                if (g_pLastWeekReport) g_pLastWeekReport->AddDonation(GetGang(), o.m_nSeenBy);
            }
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::SettleDonation(COrder& order) {
    if (order.GetStage() != 3 || !m_pBoss || !g_pCity) return;
    const int g = GetGang();
    m_pBoss->m_Cash -= order.m_nSeenBy;
    m_pBoss->m_anExpense[kOtherCosts] += order.m_nSeenBy;
    // Hostility is scaled, not lowered by a fixed sum: 200 becomes 190 at 95 percent and 180 at
    // 90. Great grudges lose the most and a zero stays zero.
    auto soften = [g](CEntity* e, int percent) {
        if (e) e->SetHostility(g, e->GetHostility(g) * percent / 100);
    };
    soften(g_pCity->m_pPoliceChief, 95);
    soften(g_pCity->m_pMayor, 95);
    for (CPerson* p : g_pCity->m_Civilians) soften(p, 90);
    for (CEntity* e : g_pCity->m_Owners) soften(e, 90);
    // The donation is felt five blocks around the site in each direction, at most 11 by 11 blocks,
    // cut off at the map's edge. Goodwill rises by 16 with 255 as the ceiling, so 250 becomes 255.
    const int bx = order.m_TargetPos.m_X / 5, by = order.m_TargetPos.m_Y / 5;
    for (int y = std::max(0, by - 5); y <= std::min(g_pCity->GetBlocksHigh() - 1, by + 5); ++y)
        for (int x = std::max(0, bx - 5); x <= std::min(g_pCity->GetBlocksWide() - 1, bx + 5); ++x) {
            CMapCell* cell = g_pCity->GetCell(x, y);
            if (!cell) continue;
            cell->m_District = static_cast<uint8_t>(std::min(255, cell->m_District + 16));
            // Indices 1 to 3 pick the inner nine tiles of a five-by-five block; CollectFromBlock
            // and ReportVisits walk a block in the same way.
            for (int tx = 1; tx <= 3; ++tx)
                for (int ty = 1; ty <= 3; ++ty) {
                    CMapTile* t = cell->At(tx, ty);
                    CEntity* runner = t && IsBuildingKind(t->GetKind()) ? t->TileRunner() : nullptr;
                    if (!runner) continue;
                    if (runner->m_Kind == 15) runner->AddHostility(g, -30);
                    else if (runner->m_Kind == 24) runner->AddHostility(g, -40);
                }
        }
}

void CGangster::StepSetUp() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        // Stage 2 on a done order means that the work at the site was completed, so he holds it.
        // At another stage there is nothing to hold and the task is finished.
        if (o.GetStage() == 2) {
            m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
            HoldForHoods();
        } else {
            FinishTask();
        }
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (HoodsReady()) ApproachSite();
            return;
        case 1: {
            if (!HoodsReady()) return;
            CMapTile* t = TileAt(o.m_TargetPos);
            // The land may have changed since the order was given: a tile that is no bare plot
            // gives 0 and so takes the same way as a closed door.
            const int r = t && t->GetKind() == kTilePlot ? Arrive(0, true) : 0;
            if (r == 1) {
                Speak(kSetUpBusiness);
                o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
            } else if (r == 0) {
                Fail();
            }
            return;
        }
        case 2:
            if (WorkOn()) {
                o.m_Flags |= ORDER_DONE;
                m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
            }
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

int CGangster::SettleSetUp(COrder& order) {
    if (!IsAlive()) return 1;
    // The old tile serves for nothing but finding the cell, since it is about to be replaced; what
    // follows works on the tile that ReplaceTileAt returns. m_PosB is a true position here, the
    // door, while SettleBuying stores the price in it.
    CMapTile* old = TileAt(order.m_TargetPos);
    CMapCell* cell = old ? old->GetCell() : nullptr;
    CMapTile* t = cell ? cell->ReplaceTileAt(order.m_TargetPos, order.m_ParamD, order.m_ParamE) : nullptr;
    if (g_pLastWeekReport) g_pLastWeekReport->AddConstruction(order.m_TargetPos);
    if (!t || !m_pBoss) return 0;
    auto* plot = PlotOf(t);
    // Premises and owned businesses trade at once with the goodwill of their block. The door and
    // the money are set before that, so that the first trade finds them in place; a warehouse or a
    // charity merely ticks.
    const int goodwill = cell->m_District;
    switch (t->GetKind()) {
        case kTilePremises:
            m_pBoss->m_Premises.AddUnique(t);
            TakeOverSite(plot);
            SetPlotDoorAndValue(plot, order.m_PosB, order.m_nSeenBy);
            t->Tick();
            TradeWithGoodwill(plot, goodwill);
            break;
        case kTileBusiness:
            m_pBoss->m_OwnedBuildings.AddUnique(t);
            TakeOverSite(plot);
            SetPlotDoorAndValue(plot, order.m_PosB, order.m_nSeenBy);
            TradeWithGoodwill(plot, goodwill);
            break;
        case kTileWarehouse:
            TakeOverSite(plot);
            m_pBoss->m_Warehouses.AddUnique(t);
            t->Tick();
            break;
        case kTileCharity:
            TakeOverSite(plot);
            m_pBoss->m_Charities.AddUnique(t);
            SetPlotDoorAndValue(plot, order.m_PosB, order.m_nSeenBy);
            t->Tick();
            break;
        default:
            break;
    }
    return 1;
}

// ---- collection orders ----

void CGangster::TourToNextSite(int endStage) {
    // FindTargetTileNear answering with the party's own tile ends the tour. With endStage 4 the
    // caller's default branch marks the order done on the next call. With another value it is
    // marked here: stage 3 in particular would otherwise be taken for work at a site.
    COrder& o = m_pTask->m_Order;
    if (o.m_Type != 15 && !HoodsReady()) return;
    o.m_TargetPos = FindTargetTileNear();
    if (!SameTile(o.m_TargetPos, m_Pos)) {
        ApproachSite();
        return;
    }
    o.SetStage(endStage);
    if (endStage != 4) o.m_Flags |= ORDER_DONE;
}

// Answers 1 when the call has been dealt with and 0 from stage 2 on, where the order's own switch
// takes over. The sites are served in a loop: stage 0 finds one, stage 1 goes in, and the caller
// works it and sets stage 0 again.
int CGangster::TourStep(int endStage, const TourArrival& arrival) {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return 1;
    }
    if (o.GetStage() == 0) {
        TourToNextSite(endStage);
        return 1;
    }
    if (o.GetStage() != 1) return 0;
    if (!HoodsReady()) return 1;
    // A copy, because the mark has to reach the refused site even if Arrive changes the order's
    // target. Stage 0 then sends the party on instead of ending the order.
    const CMapPos site = o.m_TargetPos;
    if (Arrive(arrival.facing, arrival.unseen, arrival.watched) == 0) {
        if (arrival.speech) FailureSpeech();
        AddVisits(PlotOf(TileAt(arrival.markOwnTile ? m_Pos : site)), arrival.refusedBits);
        o.SetStage(0);
    }
    return 1;
}

void CGangster::StepCollectProtection() {
    // A door the party cannot use marks the site refused, so the tour goes on to the next one.
    if (TourStep(4, {0, false, false, false, false, 2})) return;
    COrder& o = m_pTask->m_Order;
    switch (o.GetStage()) {
        case 2:
            EnterSite();
            return;
        case 3:
            // One visit serves the whole block, and FirstWorkCall sees to it that the money is
            // collected once; the rest of the work time is just spent before the next leg.
            if (FirstWorkCall()) CollectFromBlock();
            if (WorkOn()) {
                o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
                o.SetStage(0);
            }
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::CollectFromBlock() {
    const int g = GetGang();
    CMapCell* cell = BlockOf(m_pTask->m_Order.m_TargetPos);
    if (!cell) return;
    const bool local = m_pBoss && m_pBoss->IsPlayerGang();
    bool asked = false, allPaid = true;
    CEntity* voice = nullptr;
    for (int tx = 1; tx <= 3; ++tx)
        for (int ty = 1; ty <= 3; ++ty) {
            auto* b = BuildingOf(cell->At(tx, ty));
            // Left out are linked buildings, sites of other owners, sites the gang runs itself,
            // and those with bit 1, which have paid already.
            if (!b || (b->GetKind() != kTileBusiness && b->GetKind() != kTileCivilian) || b->GetLinkedBuilding()) continue;
            if (b->GetOwner() != m_pBoss || b->IsRunByGang(g) || (b->GetPlotFlags() & 1u)) continue;
            CEntity* runner = b->GetRunner();
            const CMapPos at(static_cast<int16_t>(b->m_X), static_cast<int16_t>(b->m_Y), 48, 48);
            // A runner of kind 15 is asked if his net hostility is under 180 and the place can be
            // worked unseen. Otherwise no money is asked for, a runner's hostility grows by 16 and
            // the site is marked with bit 8.
            if (runner && runner->m_Kind == 15 && runner->GetNetHostility(g) < 180 && CanWorkUnseen(at)) {
                asked = true;
                voice = runner;
                // The two payments are judged by their sum: anything below 0 is a refusal, while 0
                // counts as paid and sets bit 1.
                const int32_t sum = b->CollectPayment(this, 1) + b->CollectPayment(this, 2);
                if (sum < 0) {
                    allPaid = false;
                    AddVisits(b, 8);
                    // Raised from 0 alone, so a site already at a higher level is not pulled down
                    // to 1.
                    if (local && b->GetGangLevel(g) == 0) b->SetGangLevel(g, 1);
                    VictimReport(runner);
                } else {
                    if (local) b->SetGangLevel(g, 0);
                    AddVisits(b, 1);
                    m_WeekTakings += sum;
                }
            } else {
                if (runner) runner->AddHostility(g, 16);
                AddVisits(b, 8);
                if (local && b->GetGangLevel(g) == 0) b->SetGangLevel(g, 1);
            }
        }
    (void)asked;
    Speak(Line(kHereForTheMoney1, 3), allPaid ? Line(kOkWeak1, 4) : Line(kNotPaying1, 3), voice);
}

void CGangster::StepExtort() {
    if (TourStep(4, {0, true, false, true, false, 4})) return;
    COrder& o = m_pTask->m_Order;
    switch (o.GetStage()) {
        case 2:
            EnterSite();
            // No return here: the party enters and makes its demand in the same call. EnterSite
            // has just filled the work time, so FirstWorkCall is true and the extortion is
            // resolved once, at the start of the work.
            [[fallthrough]];
        case 3: {
            if (FirstWorkCall()) {
                o.m_AreaB.SetBit(m_Pos.m_X, m_Pos.m_Y);
                CMapTile* t = TileAt(o.m_TargetPos);
                const int paid = ResolveExtortion(o.m_TargetPos);
                Speak(Line(kExtort1, 4), paid ? Line(kOkWeak1, 4) : Line(kNotPaying1, 3), t ? t->TileRunner() : nullptr);
            }
            if (WorkOn()) {
                o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
                o.SetStage(0);
            }
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepIntimidateArea() {
    if (TourStep(3, {10, true, true, true, true, 2})) return;
    COrder& o = m_pTask->m_Order;
    switch (o.GetStage()) {
        case 2:
            EnterSite();
            return;
        case 3: {
            // Here the threat comes at the end of the work time, where StepExtort makes its demand
            // at the start. Setting stage 0 right after it keeps the runner from being threatened
            // twice on one visit.
            if (!WorkOn()) return;
            CMapTile* t = TileAt(o.m_TargetPos);
            CEntity* runner = t && IsBuildingKind(t->GetKind()) ? t->TileRunner() : nullptr;
            const int ok = ResolveIntimidation(runner);
            Speak(Line(kWordWanted1, 3), ok ? Line(kOkWeak1, 4) : Line(kHuhNoWay1, 4), runner);
            o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
            o.SetStage(0);
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepRaid() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        if (HoodsReady()) FinishTask();
        return;
    }
    switch (o.GetStage()) {
        case 0:
            if (HoodsReady()) ApproachSite();
            return;
        case 1:
            if (!HoodsReady()) return;
            if (const int r = Arrive(1, true); r == 1) Speak(kRaid1);
            else if (r == 0) Fail();
            return;
        case 2:
            EnterSite();
            return;
        case 3: {
            // Loot is taken when the work time is up. The kind of building is looked at then, not
            // on arrival, so a site that is something else by that time ends the order without
            // loot and without stage 4.
            if (!WorkOn()) return;
            auto* b = BuildingOf(TileAt(o.m_TargetPos));
            if (b && (b->GetKind() == kTileBusiness || b->GetKind() == kTileCivilian)) TakeLoot(b);
            o.m_Flags |= ORDER_DONE;
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::TakeLoot(CBuilding* b) {
    COrder& o = m_pTask->m_Order;
    const int g = GetGang();
    Alarm(3);
    const int32_t loot = b->AssessTakings(m_Skills[kBusiness]);
    // The field is overwritten with the loot, so the order itself carries the sum; the same amount
    // joins the week's takings, which HandInTakings empties.
    o.m_nSeenBy = loot;
    m_WeekTakings += loot;
    o.SetStage(4);
    // A raider with a car takes the stock too, the dearest goods first, then what the
    // building's value gives as long as there is room.
    if (auto* car = dynamic_cast<CVehicle*>(m_pCar); car && car->m_pKind && m_pBoss) {
        const int capacity = car->m_pKind->m_CrateLimit;
        const int stock[3] = {b->GetCrates1(), b->GetCrates2(), b->GetCrates3()};
        for (int kind = 2; kind >= 0 && car->m_Crates < capacity; --kind)
            m_pBoss->TransferGoods(car, b, kind, stock[kind], capacity);
        // Space still left is filled by the building's worth: with a limit of 20, 15 crates aboard
        // and a district value of 1200 it is min(5, 1200 / 400 + 1) = 4 crates.
        if (car->m_Crates < capacity)
            m_pBoss->TransferGoods(car, nullptr, 1, std::min(capacity - car->m_Crates, b->GetDistrictValue() / 400 + 1),
                                   capacity);
    }
    CEntity* runner = b->GetRunner();
    // A raid on a business run by a gangster or a gang's leader raises their hostility but is not
    // reported as a crime; other runners bring a report as well.
    if (runner && runner->m_Kind == 28) {
        runner->AddHostility(g, 12);
        if (CGangMember* m = AsGangMember(runner); m && m->m_pBoss) m->m_pBoss->AdjustGangByteMin106(g, 12);
    } else if (runner && runner->m_Kind == 30) {
        runner->AddHostility(g, 16);
    } else if (runner) {
        ReportCrime(&o, runner);
        runner->AddHostility(g, 12);
    }
    if (CMapCell* cell = BlockOf(o.m_TargetPos)) {
        if (g_pCity->m_pPoliceChief) g_pCity->m_pPoliceChief->AddHostilityToGangs(cell->m_OwnedTiles, 12);
        cell->m_District = static_cast<uint8_t>(std::max(0, cell->m_District - 16));
    }
    b->SetMark(static_cast<uint8_t>(b->GetMark() | 0x50u));
}

void CGangster::SettleCollectProtection(COrder& order) {
    HandInTakings(false);
    // Order type 7 marks its area in blocks, and ReportVisits has to be told, as it then reads
    // m_Area on another grid.
    ReportVisits(order, order.m_Type == 7);
}

void CGangster::SettleExtorting(COrder& order) {
    HandInTakings(false);
    ReportVisits(order, false);
}

void CGangster::SettleRaiding(COrder&) { HandInTakings(true); }

void CGangster::SettleIntimidating(COrder& order) {
    // An order against one person is not for this report, which goes through the marked tiles.
    // Result 2 stands for a round without refusals, 11 for one with at least one, and 1 for nobody
    // to list.
    if (order.m_pTarget || !m_pBoss || !g_pCity) return;
    CList<CPerson> listed;
    int result = 2;
    for (int y = 0; y < order.m_Area.GetHeight(); ++y)
        for (int x = 0; x < order.m_Area.GetWidth(); ++x) {
            if (!order.m_Area.TestBit(x, y)) continue;
            auto* b = PlotOf(g_pCity->GetTile(x, y));
            CEntity* runner = b && IsBuildingKind(b->GetKind()) ? b->GetRunner() : nullptr;
            if (!runner || runner->m_Kind != 15) continue;
            const unsigned v = b->GetPlotFlags();
            if (v & 16u) continue;
            const bool refused = (v & 6u) != 0;
            if (refused) {
                runner->m_FlagWord &= ~(1u << 7);
                result = 11;
            } else {
                // Bit 7 of m_FlagWord tells the listed persons apart: it is set for those who gave
                // in and cleared for those who refused.
                runner->m_FlagWord |= 1u << 7;
            }
            if (auto* p = dynamic_cast<CPerson*>(runner)) listed.AddUnique(p);
        }
    m_pBoss->ReportOrderEvent(&order, listed.m_Count == 0 ? 1 : result, this, &listed);
    listed.Clear();
}

void CGangster::HandInTakings(bool raid) {
    // Takings reach m_Cash here just for a gangster without a team; a team's 300 goes to its
    // leader's m_ProtectionTakings, raid or not. The gang's totals below grow by 300 either way.
    if (m_pTeamLeader) {
        m_pTeamLeader->m_ProtectionTakings += m_WeekTakings;
    } else if (m_pBoss) {
        // No team hands this money on at the week's end, and the week's own settling finds the
        // takings already emptied: without this the gang would never see it.
        m_pBoss->m_anIncome[kIllegalIncome] += m_WeekTakings;
        m_pBoss->m_Cash += m_WeekTakings;
    }
    if (m_pBoss) {
        m_pBoss->m_nTakings += m_WeekTakings;
        m_pBoss->m_GroupWords[raid ? CGangLeader::kRaidTotal : CGangLeader::kProtectionTotal] += m_WeekTakings;
    }
    m_WeekTakings = 0;
}

void CGangster::ReportVisits(COrder& order, bool protection) {
    if (!m_pBoss || !g_pCity) return;
    const int g = GetGang();
    CList<CPerson> listed;
    int result = 2;
    auto visit = [&](CMapTile* t) {
        auto* b = PlotOf(t);
        if (!b || (b->GetKind() != kTileBusiness && b->GetKind() != kTileCivilian)) return;
        CEntity* runner = b->GetRunner();
        auto* person = dynamic_cast<CPerson*>(runner);
        if (!runner) return;
        const unsigned v = b->GetPlotFlags();
        auto list = [&](bool mark) {
            if (mark) runner->m_FlagWord |= 1u << 7;
            else runner->m_FlagWord &= ~(1u << 7);
            if (person) listed.AddUnique(person);
        };
        if (runner->m_Kind == 15) {
            // For protection bits 2 and 8, the mask 10, count as refused; for extortion it is bits
            // 2 and 4, the mask 6. A site that has paid its protection, or that the gang already
            // owns when extorting, is not listed.
            if (protection) {
                if (!(v & 10u)) {
                    if (!(v & 1u)) list(true);
                } else {
                    list(false);
                    result = 5;
                }
            } else {
                const bool owned = b->GetOwner() == m_pBoss;
                if (owned || !(v & 6u)) {
                    if (!owned) list(true);
                } else {
                    list(false);
                    result = 5;
                }
            }
        } else if (AsGangMember(runner) && AsGangMember(runner)->GetGang() == g) {
            return;
        } else {
            list(false);
            result = 5;
        }
    };
    // The same m_Area is read on two grids: a protection order marks blocks, so a bit stands for
    // nine tiles, while the other orders mark single tiles.
    if (protection) {
        for (int by = 0; by < g_pCity->GetBlocksHigh(); ++by)
            for (int bx = 0; bx < g_pCity->GetBlocksWide(); ++bx) {
                if (!order.m_Area.TestBit(bx, by)) continue;
                if (CMapCell* cell = g_pCity->GetCell(bx, by))
                    for (int tx = 1; tx <= 3; ++tx)
                        for (int ty = 1; ty <= 3; ++ty) visit(cell->At(tx, ty));
            }
    } else {
        for (int y = 0; y < order.m_Area.GetHeight(); ++y)
            for (int x = 0; x < order.m_Area.GetWidth(); ++x)
                if (order.m_Area.TestBit(x, y)) visit(g_pCity->GetTile(x, y));
    }
    m_pBoss->ReportOrderEvent(&order, listed.m_Count == 0 ? 1 : result, this, &listed);
    listed.Clear();
}

// ---- orders against a person ----

void CGangster::MeetInStreet(CPerson* target) {
    // The gangster leaves his old group first, as m_pGroup holds one at a time. The new group
    // stands where the target is and both join it, the target first; StepPersuade then waits at
    // stage 1 until the target stands still for the talk.
    if (m_pGroup) {
        m_pGroup->RemoveMember(this);
        m_pGroup = nullptr;
    }
    auto* group = new CPersonGroup;
    g_pCity->m_Groups.AddUnique(group);
    group->SetPosition(target->m_Pos);
    target->JoinGroup(group, this);
    JoinGroup(group, target);
    WalkTo(target->m_Pos);
    m_pTask->m_Order.SetStage(1);
}

void CGangster::StepPersuade(bool bribe) {
    COrder& o = m_pTask->m_Order;
    // Met at his workplace any person will do; in the street he must be a walker.
    CEntity* target = TargetEntity(o);
    CPerson* walker = dynamic_cast<CPerson*>(target);
    auto attempt = [&](CEntity* p) { return bribe ? ResolveBribe(p) : ResolveIntimidation(p); };
    auto speak = [&](int ok, CEntity* voice) {
        if (bribe) Speak(kOffer, ok ? Line(kOkNormal1, 3) : kNoBribe, voice);
        else Speak(Line(kWordWanted1, 3), ok ? Line(kOkWeak1, 4) : Line(kHuhNoWay1, 4), voice);
    };
    if (o.m_Flags & ORDER_DONE) {
        if (HoodsReady()) FinishTask();
        return;
    }
    if (o.GetStage() > 3) {
        o.m_Flags |= ORDER_DONE;
        return;
    }
    const int k = target ? target->m_Kind : -1;
    // Two ways lead through the stages. Somebody with a workplace is visited there: 0, 1, 2, 3 and
    // on success 4. A person of kind 16 is stopped in the street: MeetInStreet sets stage 1 and
    // the attempt is made there, so stages 2 and 3 are left out.
    const bool workplace = k == 15 || k == 24 || k == 25 || k == 35;
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            if (!target || (!workplace && (k != 16 || !walker))) {
                FinishTask();
                return;
            }
            if (workplace) {
                o.m_TargetPos = CMapPos(target->m_HomeX, target->m_HomeY, 0, 0);
                ApproachSite();
            } else {
                MeetInStreet(walker);
            }
            return;
        case 1:
            if (!HoodsReady()) return;
            if (workplace) {
                if (Arrive(10, true, true) == 0) {
                    if (bribe) {
                        Fail();
                    } else {
                        FailureSpeech();
                        o.m_Flags |= ORDER_DONE;
                    }
                }
                return;
            }
            if (m_pGroup && m_pGroup->m_Members.m_Count > 0 && walker && walker->IsAlive()) {
                CAction* front = walker->FrontStep();
                // GOAL_WAIT_NEAR as the front step shows that the walker has come to a stand.
                // Until then the party merely waits another 166 and the test is repeated;
                // afterwards the done flag keeps a second attempt from being made.
                if (front && front->m_Kind == GOAL_WAIT_NEAR) {
                    const int ok = attempt(walker);
                    speak(ok, walker);
                    if (ok) o.SetStage(4);
                    else if (bribe) FailureReport();
                    o.m_Flags |= ORDER_DONE;
                }
                m_pTask->m_Steps.PushFrontWaitFor(0, 166, walker);
                for (CGangMember* f : m_Followers) {
                    f->EnsureTask();
                    f->m_pTask->m_Steps.PushFrontWaitFor(0, 166, walker);
                }
                UpdateAnimation();
            } else {
                // Reached when the group has broken up as well as when the walker has died, for
                // both leave nobody to talk to.
                Speak(Line(kTargetDead1, 2));
                if (bribe) FailureReport();
                FinishTask();
            }
            return;
        case 2:
            EnterSite();
            return;
        case 3:
            if (FirstWorkCall()) {
                const int ok = attempt(target);
                speak(ok, target);
                // A refusal ends the order at once; the work time is spent just after a success,
                // and stage 4 is reached when it is over.
                if (!ok) {
                    FailureReport();
                    o.m_Flags |= ORDER_DONE;
                    return;
                }
            }
            if (WorkOn()) {
                o.SetStage(4);
                o.m_Flags |= ORDER_DONE;
            }
            return;
        default:
            return;
    }
}

void CGangster::StepBribe() { StepPersuade(true); }

void CGangster::StepIntimidate() {
    if (m_pTask->m_Order.m_pTarget) StepPersuade(false);
    else StepIntimidateArea();
}

// ---- recruiting ----

namespace {

// Line takes two from here, 67 and 68; 69 already belongs to kNoKidnap.
enum { kNoRecruit1 = 67 };

/// The nerve a recruiter shows, from which the recruiting thresholds follow: the gangster's
/// intelligence (0..255), the one byte of his that no other rule gives a meaning.
int Courage(const CGangster& g) { return g.m_bIntelligence; }

}  // namespace

int CGangster::TryRecruit(CGangMember* person) {
    const int g = GetGang();
    if (!m_pBoss || !person || person->GetGang() != 15) return 0;
    const int c = Courage(*this), h = person->GetHostility(g), m = m_pBoss->GetManpower();
    // Hostility up to half the intelligence plus 128 is put up with: at intelligence 100 the limit
    // is 178, and 179 refuses. The next test, on the best skill, concerns kind 29 alone; the two
    // after it weigh the person's skills against the gang's manpower.
    if (c / 2 + 128 < h) return 0;
    if (person->m_Kind == 29 && (GameConstant(136) + c) / 4 < person->GetBestSkill()) return 0;
    if (m + GameConstant(137) < person->GetAverageSkill()) return 0;
    if (m + GameConstant(138) < person->GetBestSkill()) return 0;
    // He leaves the city's hire pool before he is put among the gang's candidates, so he does not
    // stand in both lists.
    if (g_pCity) g_pCity->m_HirePool.Remove(person);
    m_pBoss->m_Candidates.AddUnique(person);
    person->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
    return 1;
}

void CGangster::StepRecruitArea() {
    COrder& o = m_pTask->m_Order;
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    const CMapPos site = o.m_TargetPos;
    auto nextSite = [&] {
        // The bit is cleared whether or not anybody joined; with it still set the site would
        // remain marked for a visit and the tour could come back to it.
        o.m_Area.ClearBit(site.m_X, site.m_Y);
        o.SetStage(0);
    };
    switch (o.GetStage()) {
        case 0:
            TourToNextSite(5);
            return;
        case 1: {
            if (o.m_Flags & ORDER_CALLED_OFF) {
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
                return;
            }
            if (!HoodsReady()) return;
            CMapPos door = site;
            const bool reached = door.MoveToSiteEntrance(GetGang());
            CMapTile* t = TileAt(site);
            CEntity* runner = t && IsBuildingKind(t->GetKind()) ? t->TileRunner() : nullptr;
            // A business of another gang's man or leader is passed over without a word, where a
            // blocked entrance brings the failure speech.
            CGangLeader* rival = runner && (runner->m_Kind == 28 || runner->m_Kind == 30) ? LeaderOf(runner) : nullptr;
            if (reached && rival && rival != m_pBoss) {
                nextSite();
            } else if (reached && CanWorkUnseen(site)) {
                // The target points at the door while WalkPartyToTarget runs and is put back at
                // once, since the later stages, and the bit that nextSite clears, go by the site.
                o.m_TargetPos = door;
                WalkPartyToTarget(1);
                o.m_TargetPos = site;
                NotifyTarget();
                o.SetStage(2);
            } else {
                FailureSpeech();
                nextSite();
            }
            return;
        }
        case 2:
            EnterSite();
            return;
        case 3: {
            CMapTile* t = TileAt(site);
            int joined = 0;
            CMapObject* obj = nullptr;
            // The walk over the tile's people first: a recruit leaves lists the walk does not use.
            std::vector<CGangMember*> present;
            for (int more = t ? t->FirstObject(&obj) : 0; more; more = t->NextObject(&obj))
                if (CGangMember* m = AsGangMember(obj);
                    m && (m->m_Kind == 26 || m->m_Kind == 27 || m->m_Kind == 29) && m->GetGang() == 15)
                    present.push_back(m);
            for (CGangMember* m : present) {
                if (joined == 5) break;
                if (TryRecruit(m)) {
                    ++joined;
                    ++o.m_nSeenBy;
                }
            }
            Speak(kOffer, joined ? Line(kOkNormal1, 3) : Line(kNoRecruit1, 2));
            o.SetStage(4);
            return;
        }
        case 4:
            if (!WorkOn()) return;
            o.m_nParamA = static_cast<uint16_t>(WorkTime(o.m_Type));
            nextSite();
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepRecruitPerson() {
    COrder& o = m_pTask->m_Order;
    CPerson* target = TargetPerson(o);
    if ((o.m_Flags & ORDER_DONE) || o.GetStage() > 1 || !target) {
        FinishTask();
        return;
    }
    if (o.GetStage() == 0) {
        m_pTask->m_Steps.PushFrontSubQueue(target, o.m_TargetPos, 4, 4);
        // The counter and the flag move together: when the target comes into sight m_nSeenBy gains
        // 1, and when he is lost it gives that 1 back. Changing one without the other would let
        // the count drift.
        if (CAction* tail = m_pTask->m_Steps.Front(); tail && tail->m_Kind == GOAL_TAIL) {
            uint32_t& settings = tail->m_Data.m_Tail.m_Settings;
            if ((settings & TAIL_IN_SIGHT) && !IsNear(target)) {
                settings &= ~TAIL_IN_SIGHT;
                --o.m_nSeenBy;
            } else if (!(settings & TAIL_IN_SIGHT) && FindTargetNear(target)) {
                settings |= TAIL_IN_SIGHT;
                ++o.m_nSeenBy;
            }
        }
        o.SetStage(1);
        return;
    }
    const int g = GetGang();
    CGangMember* member = AsGangMember(target);
    // Loyalty weighs for a member who has a boss. Unlike in TryRecruit, reaching the limit is
    // already a refusal: hostility 60 and loyalty 80 make 140, refused at intelligence 20 with its
    // limit of 138 but accepted at 30 with 143.
    const int contentment = member && member->m_pBoss ? member->m_bLoyalty : 0;
    if (!m_pBoss || target->GetHostility(g) + contentment >= Courage(*this) / 2 + 128) {
        Speak(kOffer, Line(kNoRecruit1, 2), target);
        FailureReport();
        o.m_Flags |= ORDER_DONE;
        return;
    }
    Speak(kOffer, Line(kOkNormal1, 3), target);
    if (member) {
        m_pBoss->m_Candidates.AddUnique(member);
        if (g_pLastWeekReport) g_pLastWeekReport->AddLeaver(member);
        // He is not taken out of his old gang here; he is flagged to leave it and listed as a
        // candidate of the new one.
        member->m_dwMemberFlags.m_bForceLeave = 1;
        member->m_dwMemberFlags.m_bEstablished = 0;
    }
    CMapPos street = target->m_Pos;
    if (street.IsOpenStreetTile())
        street.SnapToWalkableQuadrant();
    else
        street.FindNearestStreet();
    WalkTo(street);
    target->WalkTo(street);
    // Stage 2 marks consent, and SettleRecruiting asks for it together with the done flag before
    // it adds 50 to the wage demand.
    o.SetStage(2);
    o.m_Flags |= ORDER_DONE;
}

void CGangster::StepRecruit() {
    if (m_pTask->m_Order.m_pTarget) StepRecruitPerson();
    else StepRecruitArea();
}

void CGangster::SettleRecruiting(COrder& order) {
    CGangMember* m = AsGangMember(order.m_pTarget);
    if (m && m->IsAlive() && m->m_pBoss && (order.m_Flags & ORDER_DONE) && order.GetStage() == 2)
        m->m_nWageDemand = static_cast<int16_t>(m->m_nWageDemand + 50);
}

void CGangster::StepAttackPerson() {
    COrder& o = m_pTask->m_Order;
    CEntity* person = TargetEntity(o);
    const bool killing = o.m_Type == 26;
    // A plain citizen is met at his workplace; anybody else is followed, so must walk.
    const bool citizen = person && person->m_Kind == 15;
    CPerson* target = TargetPerson(o);
    if (!citizen && !target) {
        o.m_Flags |= ORDER_DONE;
    }
    if (o.m_Flags & ORDER_DONE) {
        CloseTask();
        return;
    }
    if (citizen) {
        StepAttackCitizen(person, killing);
        return;
    }
    // The stages for a victim who is followed: 0 sets out, 1 waits for contact and chooses the
    // way, 2 looks at the outcome, 3 and 4 do the deed inside a building, and 5 draws the
    // consequences of an assault.
    switch (o.GetStage()) {
        case 0: {
            const int w = m_WeaponKind;
            if (killing && w != 1 && w != 2 && w != 3 && w != 9 && w != 10) {
                // An unarmed gangster can only beat the victim.
                o.m_Type = 24;
                return;
            }
            if (!HoodsReady()) return;
            o.m_nSeenBy = 0;
            o.SetStage(1);
            m_pTask->m_Steps.PushFrontSubQueue(target, o.m_TargetPos, 3, GetSplitState() != 0 ? 3 : 4);
            ShareTask();
            UpdateAnimation();
            return;
        }
        case 1: {
            if (!target->IsAlive()) {
                Speak(Line(kTargetDead1, 2));
                if (!InState12(target)) FailureReport();
                o.m_Flags |= ORDER_DONE;
                return;
            }
            CMapTile* there = TileAt(target->m_Pos);
            // Both standing on the same building tile means that the deed happens indoors, by way
            // of Arrive and stage 3 rather than in a street fight.
            if (there && IsBuildingKind(there->GetKind()) && SameTile(target->m_Pos, m_Pos)) {
                o.m_TargetPos = target->m_Pos;
                if (!HoodsReady()) return;
                const int r = Arrive(0, true, true);
                if (r == 1) {
                    if (!killing) Speak(Line(kWordWanted1, 3));
                    o.SetStage(3);
                } else if (r == 0) {
                    FailureSpeech();
                    if (!killing || !InState12(target)) FailureReport();
                    o.m_Flags |= ORDER_DONE;
                }
                return;
            }
            // The target is lost when nobody has him in sight and he is not near. A killing goes
            // to stage 2, which reports failure for a living victim; an assault waits 160 and sets
            // out again from stage 0.
            if (o.m_nSeenBy < 1 && !IsNear(target)) {
                if (killing) {
                    o.SetStage(2);
                } else {
                    m_pTask->m_Steps.PushFrontWait(0, 160);
                    UpdateAnimation();
                    o.SetStage(0);
                    ShareTask();
                }
                return;
            }
            if (!IsStrongEnough(target)) {
                Speak(Line(kEnemySpotted1, 2));
                if (!killing || !InState12(target)) FailureReport();
                o.m_Flags |= ORDER_DONE;
                return;
            }
            if (IsLawWatching(m_Pos)) {
                Speak(Line(kEnemySpotted1, 2));
                m_pTask->m_Steps.PushFrontWait(0, killing ? 160 : 166);
                UpdateAnimation();
                o.SetStage(0);
                ShareTask();
                return;
            }
            if (killing) {
                // The order takes type 3 for as long as Plan lays out its steps and ShareTask
                // runs. It must be 26 again before the return, because the next call tells a
                // killing from an assault by the type.
                m_pTask->m_Order.m_Type = 3;
                m_pTask->m_bPlanned = 0;
                m_pTask->Plan(m_Pos);
                ShareTask();
                UpdateAnimation();
                m_pTask->m_Order.m_Type = 26;
                o.SetStage(2);
                return;
            }
            // The victim decides how he answers: 1 opens a brawl, 2 brings shots, and 0 means that
            // he keeps away and the chase starts over.
            switch (target->MeetRival(this)) {
                case 1: {
                    Speak(Line(kWordWanted1, 3));
                    CGangster* leader = AsGangster(target);
                    // StartBrawl gathers followers from a leader alone, so for a hood his crew
                    // leader is passed; otherwise the hood would be the one opponent listed.
                    if (!leader && target->m_Kind == 29) leader = AsHood(target)->m_pCrewLeader;
                    if (leader) StartBrawl(leader);
                    else StartBrawl(target);
                    o.SetStage(2);
                    return;
                }
                case 2:
                    if (!IsArmed()) {
                        // The way home replaces the task, and this order with it.
                        ReturnToBase();
                        return;
                    }
                    if (GetShootingTargetGang() == -1) Attack(target);
                    o.SetStage(0);
                    return;
                default:
                    o.SetStage(0);
                    return;
            }
        }
        case 2:
            // An assault goes on from the brawl to its consequences at stage 5. A killing is
            // judged by the victim: dead, it ends at stage 3 and spreads 200 of hostility; alive,
            // it is reported as failed.
            if (!killing) {
                o.SetStage(5);
            } else if (!target->IsAlive()) {
                o.SetStage(3);
                o.m_Flags |= ORDER_DONE;
                SpreadHostility(200, target);
            } else {
                FailureReport();
                o.m_Flags |= ORDER_DONE;
            }
            return;
        case 3:
            EnterSite();
            // Overrides the 3 that EnterSite has just set; otherwise the party would enter again
            // on every call.
            o.SetStage(4);
            return;
        case 4:
            if (!killing) {
                if (ResolveAssault(target)) {
                    o.SetStage(5);
                } else {
                    FailureReport();
                    o.m_Flags |= ORDER_DONE;
                }
            } else {
                ResolveKilling(target);
                o.SetStage(2);
            }
            return;
        case 5:
            SpreadHostility(100, target);
            if (CGangMember* m = AsGangMember(target); m && m->m_pBoss) m->m_pBoss->AdjustGangByteMin106(GetGang(), 16);
            o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepAttackCitizen(CEntity* target, bool killing) {
    COrder& o = m_pTask->m_Order;
    // A citizen is looked for at his home tile, so there is no chase and no test of strength: the
    // party goes there, enters, and settles everything in one call at stage 3.
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            o.m_TargetPos = CMapPos(target->m_HomeX, target->m_HomeY, 0, 0);
            ApproachSite();
            return;
        case 1: {
            if (!HoodsReady()) return;
            const int r = Arrive(0, true, true);
            if (r == 1) {
                Speak(killing ? Line(kKill1, 4) : Line(kWordWanted1, 3));
            } else if (r == 0) {
                FailureSpeech();
                if (!InState12(target)) FailureReport();
                o.m_Flags |= ORDER_DONE;
            }
            return;
        }
        case 2:
            EnterSite();
            return;
        case 3:
            if (!target->IsAlive()) {
                Speak(Line(kTargetDead1, 2));
                FailureReport();
            } else if (!killing) {
                // Only a beating that worked brings the order to its last step, where it counts as
                // complete for the gang's log and the team's week; one that failed is told as failed.
                const int beaten = ResolveAssault(target);
                ReportCrime(&o, target);
                if (beaten) o.SetStage(4);
                else FailureReport();
                SpreadHostility(100, target);
            } else {
                // The killing reports itself; a second report would make a second case of it.
                ResolveKilling(target);
                if (!target->IsAlive()) {
                    o.SetStage(4);
                    SpreadHostility(200, target);
                }
            }
            o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::StepKidnap() {
    COrder& o = m_pTask->m_Order;
    CPerson* target = TargetPerson(o);
    if (!target) o.m_Flags |= ORDER_DONE;
    if (o.m_Flags & ORDER_DONE) {
        FinishTask();
        return;
    }
    auto gone = [&] {
        Speak(Line(kTargetDead1, 2));
        FailureReport();
        o.m_Flags |= ORDER_DONE;
    };
    // Serves the answers of both JoinPerson and BeTakenAway: 2 is met with shots, 3 with shots or
    // fists, depending on whether the gangster is armed. Afterwards the order starts again at
    // stage 0, except when the way home has replaced the task; o must not be touched then, hence
    // the return before SetStage.
    auto answered = [&](int answer) {
        switch (answer) {
            case 2:
                if (!IsArmed()) {
                    // The way home ends the order and replaces the task.
                    FailureReport();
                    ReturnToBase();
                    return;
                }
                if (GetShootingTargetGang() == -1) Attack(target);
                break;
            case 3:
                if (IsArmed()) Attack(target);
                else StartBrawl(target);
                break;
            default:
                break;
        }
        o.SetStage(0);
    };
    switch (o.GetStage()) {
        case 0:
            if (!HoodsReady()) return;
            o.SetStage(1);
            o.m_nSeenBy = 0;
            m_pTask->m_Steps.PushFrontSubQueue(target, o.m_TargetPos, 4, 4);
            ShareTask();
            UpdateAnimation();
            return;
        case 1: {
            if (!target->IsAlive()) {
                gone();
                return;
            }
            CMapTile* there = TileAt(target->m_Pos);
            if (there && IsBuildingKind(there->GetKind()) && SameTile(target->m_Pos, m_Pos)) {
                o.m_TargetPos = target->m_Pos;
                if (!HoodsReady()) return;
                const int r = Arrive(0, true, true);
                if (r == 1) {
                    Speak(Line(kWordWanted1, 3));
                    o.SetStage(3);
                } else if (r == 0) {
                    FailureSpeech();
                    FailureReport();
                    o.m_Flags |= ORDER_DONE;
                }
                return;
            }
            if (o.m_nSeenBy < 1 && !IsNear(target)) {
                o.SetStage(2);
                return;
            }
            if (!IsStrongEnough(target)) {
                Speak(Line(kEnemySpotted1, 2));
                FailureReport();
                o.m_Flags |= ORDER_DONE;
                return;
            }
            if (IsLawWatching(m_Pos)) {
                Speak(Line(kEnemySpotted1, 2));
                m_pTask->m_Steps.PushFrontWait(0, 160);
                UpdateAnimation();
                o.SetStage(0);
                ShareTask();
                return;
            }
            CGangMember* m = AsGangMember(target);
            // Somebody who is no gang member is not asked and counts as going along.
            const int answer = m ? m->JoinPerson(this) : 1;
            if (answer == 1) {
                Speak(Line(kWordWanted1, 3));
                o.SetStage(2);
                return;
            }
            answered(answer);
            return;
        }
        case 2: {
            if (m_pGroup) {
                m_pGroup->RemoveMember(this);
                m_pGroup = nullptr;
            }
            CGangMember* m = AsGangMember(target);
            // The id is noted before the call, because the object behind target may be replaced
            // during it; afterwards the person is looked up by that id.
            const int32_t id = target->m_Id;
            const int answer = m ? m->BeTakenAway(this) : 0;
            CMapObject* now = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
            if (!now) {
                Speak(Line(kTargetDead1, 2));
                o.m_Flags |= ORDER_DONE;
                return;
            }
            // A hood taken away is promoted first: the order follows the new object of his id,
            // the old one is on its way out of the world.
            if (auto* p = dynamic_cast<CPerson*>(now)) {
                o.m_pTarget = p;
                target = p;
            }
            if (answer == 1) {
                Speak(kOkKidnap);
                // An armed gangster first holds the hostage in check at stage 4; an unarmed one
                // sets off at once with stage 5.
                o.SetStage(IsArmed() ? 4 : 5);
                return;
            }
            Speak(kNoKidnap);
            answered(answer);
            return;
        }
        case 3:
            SetPosition(o.m_TargetPos);
            o.SetStage(2);
            return;
        case 4:
            m_pTask->m_Steps.PushFrontHold(target);
            ShareTask();
            UpdateAnimation();
            o.SetStage(5);
            return;
        case 5: {
            if (!target->IsAlive()) {
                gone();
                return;
            }
            if (m_pBoss) o.m_TargetPos = m_pBoss->m_BasePos;
            TravelToTarget();
            // The walk goes to the hostage's crew leader where he has one, and for a leader
            // ShareTask follows, so that his party sets out with him.
            CPerson* hostage = target->m_Kind == 29 && AsHood(target)->m_pCrewLeader ? AsHood(target)->m_pCrewLeader : target;
            if (CGangster* hg = AsGangster(hostage)) hg->m_pCar = m_pCar;
            hostage->EnsureTask();
            // The captor's order is copied whole, target position included, and just its type is
            // then changed to 32.
            hostage->m_pTask->m_Order = o;
            hostage->m_pTask->m_Order.m_Type = 32;
            hostage->m_pTask->m_Steps.Clear();
            hostage->m_pTask->m_Steps.PlanWalk(hostage->m_Pos, o.m_TargetPos, 0, 0);
            hostage->UpdateAnimation();
            if (CGangster* hg = AsGangster(hostage)) hg->ShareTask();
            o.SetStage(6);
            return;
        }
        case 6:
            if (!HoodsReady()) return;
            CompleteKidnapping(target);
            o.m_Flags |= ORDER_DONE;
            return;
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}

void CGangster::CompleteKidnapping(CPerson* target) {
    // The hostage counts as delivered under strict conditions: both men on the tile of the boss's
    // base, the hostage alive, held, captive and in this man's custody. If one of them fails
    // nothing is recorded and stage 7 is not set, though StepKidnap marks the order done all the
    // same.
    CGangMember* hostage = AsGangMember(target);
    if (!m_pBoss || !hostage || !SameTile(m_Pos, m_pBoss->m_BasePos) || !hostage->IsAlive() ||
        !SameTile(hostage->m_Pos, m_pBoss->m_BasePos) || !hostage->m_dwMemberFlags.m_bHeld ||
        !hostage->m_dwMemberFlags.m_bCaptive || hostage->m_pCustodian != this)
        return;
    m_pTask->m_Order.SetStage(7);
    HOST_LOG("law", Debug, "gang %d kidnaps member %d of kind %d of gang %d", GetGang(),
             static_cast<int>(hostage->m_Id), hostage->m_Kind, hostage->GetGang());
    if (g_pLastWeekReport) g_pLastWeekReport->AddKidnapping(this, hostage);
    auto track = [this](CGangMember* captive) {
        for (CTargetTracker* t : m_pBoss->m_Trackers)
            if (t && t->m_pTarget == captive) return;
        auto* t = new CTargetTracker;
        t->Setup(captive, GetGang());
        m_pBoss->m_Trackers.AddUnique(t);
    };
    track(hostage);
    if (CGangster* g = AsGangster(hostage))
        for (CGangMember* f : g->m_Followers) track(f);
}

void CGangster::SettleKidnapping(COrder& order) {
    CGangMember* hostage = AsGangMember(order.m_pTarget);
    if ((order.m_Flags & ORDER_DONE) && hostage && hostage->m_pBoss)
        hostage->m_pBoss->AdjustGangByteMin106(GetGang(), 16);
}

void CGangster::SettleAssaulting(COrder& order) { SettleViolence(order); }
void CGangster::SettleKilling(COrder& order) { SettleViolence(order); }

void CGangster::SettleViolence(COrder& order) {
    // SpreadHostility is not given the order, so the settled one is placed in a passing task that
    // stands in m_pTask during the call. The real task has to be put back on every way out; an
    // early return in between would lose it. A living target spreads 50 more, a dead one nothing.
    CTask* kept = m_pTask;
    m_pTask = new CTask;
    m_pTask->m_Order = order;
    if (auto* target = dynamic_cast<CEntity*>(order.m_pTarget); target && target->IsAlive()) SpreadHostility(50, target);
    delete m_pTask;
    m_pTask = kept;
}

// ---- attacks on buildings ----

namespace {

// The alarm is the radius given to Alarm, attackType goes to the throw or the spreading effect,
// hostility to the runner's gang, goodwill is taken from the block, and weight goes to
// SpreadHostility.
struct AttackValues {
    int alarm, attackType, hostility, goodwill, weight;
};

AttackValues ValuesOf(int type) {
    // Type 25 is a bombing and 27 a smashing; a torching, 28, takes the default. A bombing weighs
    // the most, 400 against 200 and 100.
    switch (type) {
        case 25: return {15, 3, 100, 0, 400};
        case 27: return {3, 1, 33, 8, 100};
        default: return {10, 0, 66, 16, 200};
    }
}

}  // namespace

void CGangster::StrikeConsequences(int hostility) {
    COrder& o = m_pTask->m_Order;
    CMapTile* t = TileAt(o.m_TargetPos);
    CEntity* runner = t && IsBuildingKind(t->GetKind()) ? t->TileRunner() : nullptr;
    // A business run by a gangster raises the hostility of his boss; one run by somebody of kind
    // 30 raises that person's own.
    if (runner && runner->m_Kind == 28) {
        if (CGangMember* m = AsGangMember(runner); m && m->m_pBoss) m->m_pBoss->AdjustGangByteMin106(GetGang(), hostility);
    } else if (runner && runner->m_Kind == 30) {
        if (auto* leader = dynamic_cast<CPerson*>(runner)) leader->AdjustGangByteMin106(GetGang(), hostility);
    }
    if (runner && t->GetKind() != kTilePremises) ReportCrime(&o, runner);
}

void CGangster::UseBomb() {
    // The bomb comes from the team's count, else from the gang's; neither goes below 0.
    if (m_pTeamLeader && m_pTeamLeader->m_Stock[5] > 0) --m_pTeamLeader->m_Stock[5];
    else if (m_pBoss && m_pBoss->m_Stock[5] > 0) --m_pBoss->m_Stock[5];
}

CEntity* CGangster::TargetRunner() {
    CMapTile* t = TileAt(m_pTask->m_Order.m_TargetPos);
    return t && IsBuildingKind(t->GetKind()) ? t->TileRunner() : nullptr;
}

void CGangster::StepAttackBuilding() {
    COrder& o = m_pTask->m_Order;
    const int type = o.m_Type;
    const AttackValues v = ValuesOf(type);
    const bool bombing = type == 25, torching = type == 28, smashing = type == 27;
    auto check = [&] {
        return bombing ? CheckBombingObservers(o.m_TargetPos) : CheckTorchingObservers(o.m_TargetPos);
    };
    auto success = [&](bool inside) {
        StrikeConsequences(v.hostility);
        if (torching) LowerGoodwill(o.m_TargetPos, v.goodwill);
        SpreadHostility(v.weight, TargetRunner());
        Speak(inside ? Line(kPrivBomb1, 3) : Line(kPubBomb1, 4));
    };
    if (o.m_Flags & ORDER_DONE) {
        if (!bombing || HoodsReady()) FinishTask();
        return;
    }
    // ORDER_FOUR_STAGES sends the party inside to do the work; without it they throw from the far
    // side of the street. Every branch of the inner switch returns, so the stages further down
    // belong to the street attack alone.
    if (o.m_Flags & ORDER_FOUR_STAGES) {
        switch (o.GetStage()) {
            case 0:
                if (HoodsReady()) ApproachSite();
                return;
            case 1:
                if (HoodsReady() && Arrive(1, true, true) == 0) Fail();
                return;
            case 2:
                EnterSite();
                return;
            case 3: {
                if (!WorkOn()) return;
                if (smashing) {
                    // The runner is fetched before Attack and used afterwards, so the consequences
                    // fall on whoever ran the place when it was struck; the tile itself is looked
                    // up anew.
                    CEntity* runner = TargetRunner();
                    Speak(Line(kWordWanted1, 3), Line(kNoPlease1, 3), runner);
                    if (auto* plot = PlotOf(TileAt(o.m_TargetPos))) plot->Attack(3, this);
                    CMapTile* t = TileAt(o.m_TargetPos);
                    if (runner && t && t->GetKind() != kTilePremises) ReportCrime(&o, runner);
                    o.SetStage(4);
                    g_pCity->AddSpreadingEffect(1, m_Pos, &o.m_TargetPos, this, 1);
                    if (runner && runner->m_Kind == 28) {
                        if (CGangMember* m = AsGangMember(runner); m && m->m_pBoss)
                            m->m_pBoss->AdjustGangByteMin106(GetGang(), v.hostility);
                    } else if (runner && runner->m_Kind == 30) {
                        if (auto* leader = dynamic_cast<CPerson*>(runner)) leader->AdjustGangByteMin106(GetGang(), v.hostility);
                    }
                    LowerGoodwill(o.m_TargetPos, v.goodwill);
                    SpreadHostility(v.weight, runner);
                    // Asked after the hostility has been spread, so the strike itself can push the
                    // attitude over 200.
                    if (runner && runner->GetAttitude(GetGang()) > 200) ReportToRunner(o.m_TargetPos);
                    return;
                }
                // The observers are tested when the work time is over. A bomb is used up here on
                // success alone, whereas the street attack spends it either way.
                if (check()) {
                    o.SetStage(4);
                    g_pCity->AddSpreadingEffect(static_cast<uint8_t>(v.attackType), m_Pos, &o.m_TargetPos, this, 1);
                    Alarm(v.alarm);
                    if (bombing) UseBomb();
                    success(true);
                } else {
                    if (torching) Speak(Line(kPrivBomb1, 3), kPrivFail);
                    else Speak(kPrivFail);
                    FailureReport();
                    o.m_Flags |= ORDER_DONE;
                    SpreadHostility(50, TargetRunner());
                }
                return;
            }
            default:
                o.m_Flags |= ORDER_DONE;
                return;
        }
    }
    switch (o.GetStage()) {
        case 0: {
            if (!HoodsReady()) return;
            // A copy is kept because CrossStreetFromDoor shifts the target to the far side for the
            // walk. The later stages aim at the site itself, so it is restored before the stage
            // changes.
            const CMapPos site = o.m_TargetPos;
            o.m_TargetPos.CrossStreetFromDoor();
            TravelToTarget();
            o.m_TargetPos = site;
            o.SetStage(1);
            return;
        }
        case 1:
            if (!HoodsReady()) return;
            if (o.m_Flags & ORDER_CALLED_OFF) {
                o.m_Flags &= ~ORDER_CALLED_OFF;
                Halt();
                return;
            }
            // The stage stays at 1, so after a wait of 166 the street is looked at again; the
            // attack is put off, not given up.
            if (IsLawWatching(m_Pos)) {
                Speak(Line(kEnemySpotted1, 2));
                m_pTask->m_Steps.PushFrontWait(0, 166);
                UpdateAnimation();
                return;
            }
            // A smashing throws at once, as nothing about it depends on observers; its throw is
            // pushed second and so stands ahead of the wait. The other two pause for 32 and throw
            // at stage 2, when the check has decided whether the attack works.
            if (smashing) {
                m_pTask->m_Steps.PushFrontWait(0, 32);
                m_pTask->m_Steps.PushFrontThrow(o.m_TargetPos, static_cast<uint8_t>(v.attackType), 1);
                ShareTask();
            } else {
                m_pTask->m_Steps.PushFrontWait(0, 32);
            }
            UpdateAnimation();
            FaceTowards(o.m_TargetPos);
            Alarm(v.alarm);
            o.SetStage(2);
            return;
        case 2: {
            CEntity* runner = TargetRunner();
            if (smashing) {
                Speak(Line(kWordWanted1, 3), Line(kNoPlease1, 3), runner);
                StrikeConsequences(v.hostility);
                SpreadHostility(v.weight, runner);
                LowerGoodwill(o.m_TargetPos, v.goodwill);
            } else if (check()) {
                o.SetStage(3);
                m_pTask->m_Steps.PushFrontThrow(o.m_TargetPos, static_cast<uint8_t>(v.attackType), 1);
                UpdateAnimation();
                success(false);
            } else {
                // The throw is made even when the check fails; the last argument, 0 instead of 1,
                // sets it apart from one that works.
                m_pTask->m_Steps.PushFrontThrow(o.m_TargetPos, static_cast<uint8_t>(v.attackType), 0);
                UpdateAnimation();
                Speak(kPubFail);
                FailureReport();
                SpreadHostility(50, runner);
            }
            if (bombing) UseBomb();
            // Smashing has no check and so counts as carried out, at stage 3; the others got there
            // above or remain at 2 after a failure.
            if (smashing) o.SetStage(3);
            o.m_Flags |= ORDER_DONE;
            return;
        }
        default:
            o.m_Flags |= ORDER_DONE;
            return;
    }
}
