/*
 * Changes to a gang's runners and to the buildings they run, in two halves. The screen's entry
 * methods only pack a person, a tile or a value into a record and post it; the game state changes
 * when ApplyBuildingAction is called with the unpacked arguments. That function looks the person
 * or plot up afresh and returns 1 if it acted, 0 if the target doesn't qualify or the id isn't
 * handled here.
 */
#include "orders/building_actions.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "map/building.h"
#include "map/plot.h"
#include "orders/person_actions.h"
#include "screens/game_screen.h"

namespace {

CPlot* PlotAt(int x, int y) { return g_pCity ? PlotOf(g_pCity->GetTile(x, y)) : nullptr; }

// A gang's person for the runner's wage and the sacking.
CGangMember* Runner(CMapObject* o) {
    // Someone without a boss counts as no runner, so the sacking below can pass m_pBoss on without
    // testing it.
    CGangMember* m = AsGangMember(o);
    return m && m->m_pBoss ? m : nullptr;
}

}  // namespace

uint16_t OpenSwitchValue(uint16_t v, int on) {
    return on ? static_cast<uint16_t>(v | kPlotOpen) : static_cast<uint16_t>((v & ~kPlotOpen) | kPlotClosed);
}
uint16_t ShutDownValue(uint16_t v) { return static_cast<uint16_t>((v & ~kPlotOpen) | kPlotClosed | kPlotAbandoned); }
uint16_t ForSaleValue(uint16_t v) { return static_cast<uint16_t>((v & ~kPlotOpen) | kPlotClosed | kPlotHandOver); }

int ApplyBuildingAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    switch (id) {
        case kActRunnerWage: {
            CGangMember* m = Runner(a.ref[0]);
            if (!m) return 0;
            // The limit is applied here and not on posting, so a record may carry any number: -5
            // becomes 0, and anything above kMostWage becomes kMostWage.
            m->SetWage(std::clamp(a.value, 0, kMostWage));
            return 1;
        }
        case kActSackRunner: {
            CGangMember* m = Runner(a.ref[0]);
            if (!m) return 0;
            // Must come before the sacking, while the member's id can still be read. The screen
            // may be null.
            if (s) s->DropTargetPerson(m->m_Id);
            SackGangMember(m->m_pBoss, m);
            return 1;
        }
        case kActTakeOver: {
            // Only a gang's leader takes a building over this way.
            CPlot* plot = PlotAt(a.x, a.y);
            CGangLeader* leader = a.ref[0] && a.ref[0]->m_Kind == 30 ? dynamic_cast<CGangLeader*>(a.ref[0]) : nullptr;
            if (!plot || !leader) return 0;
            plot->SetRunner(leader);
            return 1;
        }
        default: break;
    }
    // The remaining actions all name their target by tile; without a plot there, nothing changes.
    CPlot* plot = PlotAt(a.x, a.y);
    if (!plot) return 0;
    // Closing and opening go through the business's own operations: a gangster who ran it
    // hands it back to his boss.
    if (id == kActOpenSwitch) a.byte0 ? ReopenBusiness(plot) : ShutDownBusiness(plot);
    if (id == kActShutDown) ShutDownBusiness(plot);
    // Read only after the business calls above, so that flag changes they make are kept and not
    // overwritten with an older value.
    const uint16_t v = plot->GetPlotFlags();
    switch (id) {
        case kActOpenSwitch: plot->SetPlotFlags(OpenSwitchValue(v, a.byte0)); return 1;
        case kActFlagSwitch: plot->SetFlagBit1(a.byte0); return 1;
        case kActShutDown: plot->SetPlotFlags(ShutDownValue(v)); return 1;
        case kActSellBusiness: plot->SetPlotFlags(ForSaleValue(v)); return 1;
        default: return 0;
    }
}

// The entries: the building window's values travel in the record, which the screen keeps for
// the local application.

namespace {

// Any nonzero flag travels as 1, so 4 and 1 give the same record.
void PostTile(CGameScreen* s, int id, int32_t x, int32_t y, int flag = 0, CMapObject* person = nullptr) {
    PersonActionArgs a;
    a.ref[0] = person;
    a.x = x;
    a.y = y;
    a.byte0 = flag ? 1 : 0;
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::ActSetWage(CGangMember* member, int32_t wage) {
    if (!member) return;
    PersonActionArgs a;
    a.ref[0] = member;
    a.value = wage;
    PostPersonAction(MakePersonActionRecord(kActRunnerWage, a));
}
void CGameScreen::ActToggleOpen(int32_t x, int32_t y, int32_t on) { PostTile(this, kActOpenSwitch, x, y, on); }
void CGameScreen::ActToggleFlag(int32_t x, int32_t y, int32_t on) { PostTile(this, kActFlagSwitch, x, y, on); }
void CGameScreen::ActShutDown(int32_t x, int32_t y) { PostTile(this, kActShutDown, x, y); }
void CGameScreen::ActSell(int32_t x, int32_t y) { PostTile(this, kActSellBusiness, x, y); }
void CGameScreen::ActSack(CGangMember* member) {
    if (!member) return;
    PersonActionArgs a;
    a.ref[0] = member;
    PostPersonAction(MakePersonActionRecord(kActSackRunner, a));
}
void CGameScreen::ActTakeCharge(CGangLeader* leader, int32_t x, int32_t y) {
    if (leader) PostTile(this, kActTakeOver, x, y, 0, leader);
}
