// The player of the headless games: each planning phase given through the game screen's own
// routines as a player gives it (the order menu's choices, the recruit kind's button, the target
// picker's rows or the map, OK, the repeat warning answered; a purchase and a promotion on the
// management pages) and the week-end's hires. Each step
// returns a text of what was done and of every queued order, for comparing runs. In a network
// game an action waits for its command to come back from the host: `settle` is called after each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/plot.h"
#include "orders/equipment_actions.h"
#include "orders/order_lists.h"
#include "orders/target_picker.h"
#include "orders/tests/order_menu.h"
#include "people/accountant.h"
#include "people/task.h"
#include "screens/game_screen.h"

namespace scriptedplayer {

/// Runs after each action of the player: nothing in a game without a network.
using Settle = std::function<void(CGameScreen&)>;

// The week-end pages: every recruit the week's recruiting found, hired one by one from the
// candidates' list.
inline std::string HireRecruits(city& c, const Settle& settle = {}) {
    std::ostringstream out;
    CGangLeader* gang = c.m_pPlayerGang;
    CGameScreen s(0, 0, 640, 480);
    while (gang->m_Candidates.m_Count > 0) {
        s.m_pHireCandidate = gang->m_Candidates.GetAt(0)->m_Element;
        const int32_t id = s.m_pHireCandidate->m_Id, before = gang->m_Candidates.m_Count;
        const int kind = s.m_pHireCandidate->m_Kind;
        s.HireCandidateAsMember();
        if (settle) settle(s);
        out << "hired " << id << ' ' << before - gang->m_Candidates.m_Count << " kind " << kind << " staff "
            << (gang->m_pLawyer ? gang->m_pLawyer->m_Id : 0) << ',' << (gang->m_pAccountant ? gang->m_pAccountant->m_Id : 0)
            << '\n';
        if (gang->m_Candidates.m_Count == before) break;
    }
    return out.str();
}

// Every order queued for the gang's teams.
inline std::string QueuedOrders(CGangLeader& gang) {
    std::ostringstream out;
    for (CLieutenant* l : gang.m_Lieutenants)
        ForEachTeamOrder(l, [&](COrder& q) {
            out << "queued " << l->m_Id << ": " << int(q.m_Type) << " at " << q.m_TargetPos.m_X << ','
                << q.m_TargetPos.m_Y << " area " << q.m_Area.CountSet() << " people " << int(q.m_ParamB)
                << " target " << (q.m_pTarget ? 1 : 0) << '\n';
        });
    return out.str();
}

// One planning phase of the player; the text lists what was done and every queued order.
inline std::string PlayerTurn(city& c, int week, const Settle& settle = {}) {
    std::ostringstream out;
    CGangLeader* gang = c.m_pPlayerGang;
    auto screen = std::make_unique<CGameScreen>(0, 0, 640, 480);
    CGameScreen& s = *screen;
    s.m_OrderOverlay.Rebuild();
    s.PrepareOrderPickers();
    s.RefreshRoster();
    // The management pages: a free hood promoted in the first week, a weapon bought for the
    // first lieutenant (the payload's price is not the one charged: the city's is).
    if (week == 1 && gang->m_Members.m_Count > 0) {
        const int before = gang->m_Lieutenants.m_Count;
        s.m_pSkillPerson = gang->m_Members.GetAt(0)->m_Element;
        s.PromoteMember();
        if (settle) settle(s);
        out << "promoted " << gang->m_Lieutenants.m_Count - before << '\n';
        s.RefreshRoster();
    }
    if (s.m_nRosterCount > 0) {
        const int32_t cash = gang->m_Cash;
        s.m_OrderPage.m_nHolderSlot = 0;
        s.m_OrderPage.m_nItem = week % 6;
        s.m_OrderPage.m_nPrice = 1;
        s.BuyItem();
        if (settle) settle(s);
        out << "bought " << week % 6 << " for " << cash - gang->m_Cash << " listed " << ItemPrice(week % 6) << '\n';
    }
    // The orders: each lieutenant on the lieutenants page, one choice from the order menu, its
    // target from the picker's rows or the map, OK.
    COrderTargetOverlay& o = s.m_OrderOverlay;
    auto open = [&](int page, int button) { ordermenu::Open(s, page, button); };
    auto onMap = [&](int set, int nth, int* x, int* y) { return ordermenu::NthOfSet(o.Grid(set), nth, x, y); };
    // A click on the map selects the whole building under the pointer, its entrance with it.
    auto pick = [&](int x, int y) {
        o.m_SelectionGrid.SetBit(x, y);
        CMapTile* t = c.GetTile(x, y);
        if (auto* plot = dynamic_cast<CPlot*>(t); plot && t->GetKind() >= 1 && t->GetKind() <= 10)
            plot->MarkBuildingTiles(&o.m_SelectionGrid, x, y);
    };
    auto teamOrders = [&] {
        int n = 0;
        for (CLieutenant* l : gang->m_Lieutenants) ForEachTeamOrder(l, [&](COrder&) { ++n; });
        return n;
    };
    s.m_nLeftMode = 3;
    for (int slot = 0; slot < s.m_nRosterCount && slot < 3; ++slot) {
        s.m_nLeftSlot = slot;
        int x = 0, y = 0;
        switch ((week + slot) % 4) {
            case 0:  // guard the business the picker lists at the week's row
                open(1, 0);
                if (CTargetPicker& p = s.m_TargetPicker; p.m_bOpen && p.ShownCount() > 0) {
                    p.m_nSelected = week % p.ShownCount();
                    p.m_bSelectionValid = 1;
                    s.RunPickerSelection();
                    out << "picker rows " << p.ShownCount() << '\n';
                }
                if (o.m_SelectionGrid.IsEmpty() && onMap(kTargetsGuard, week, &x, &y)) {
                    pick(x, y);
                    s.OnOrderSelectionChanged();
                }
                break;
            case 1:  // explore a block of the explore targets
                open(1, 2);
                if (onMap(kTargetsExplore, week, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.Notify(12, nullptr, 0);
                }
                break;
            case 2: {  // recruit: a hood the recruiting picker lists at the week's row, or a lawyer
                       // or an accountant by the kind's button, at one of the kind's places
                static const int kKinds[] = {29, 27, 26};
                const int kind = kKinds[week % 3];
                open(1, 3);
                if (kind != 29) {
                    s.m_nCommand = kind == 27 ? 755 : 754;
                    s.OrderDialogPress();
                }
                if (CTargetPicker& p = s.m_TargetPicker; p.m_bOpen && p.ShownCount() > 0) {
                    p.m_nSelected = week % p.ShownCount();
                    p.m_bSelectionValid = 1;
                    s.RunPickerSelection();
                    out << "picker rows " << p.ShownCount() << '\n';
                }
                const int set = kind == 29 ? kTargetsRecruitHoods : kind == 27 ? kTargetsRecruitLawyers : kTargetsRecruitAccountants;
                if (o.m_SelectionGrid.IsEmpty() && !o.m_pTargetPerson && onMap(set, week, &x, &y)) {
                    pick(x, y);
                    s.Notify(12, nullptr, 0);
                }
                out << "recruit kind " << int(o.m_bTargetKind) << '\n';
                break;
            }
            default:  // go to a street
                open(1, 4);
                if (onMap(kTargetsStreet, week * 7, &x, &y)) {
                    o.m_SelectionGrid.SetBit(x, y);
                    s.Notify(14, nullptr, 0);
                }
                break;
        }
        out << "slot " << slot << " choice " << o.m_nChoice << " '" << o.m_asLines[1] << "' '" << o.m_asLines[2] << "'\n";
        ordermenu::Confirm(s);
        if (settle) settle(s);
        // A go-to given twice: the second is questioned and answered, yes in one week, no in the
        // next.
        if ((week + slot) % 4 == 3 && onMap(kTargetsStreet, week * 7, &x, &y)) {
            const int before = teamOrders();
            open(1, 4);
            o.m_SelectionGrid.SetBit(x, y);
            s.Notify(14, nullptr, 0);
            ordermenu::Confirm(s);
            if (settle) settle(s);
            const int box = s.m_nRepeatBox, asked = teamOrders();
            const bool yes = week / 4 % 2 == 0;
            if (box >= 0) s.Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(box)), yes ? 2 : 3);
            if (settle) settle(s);
            out << "repeat warned " << (box >= 0) << " answered " << (yes ? "yes" : "no") << " orders " << before << ','
                << asked << ',' << teamOrders() << '\n';
        }
    }
    s.SetOrderDialogOpen(0);
    s.FreeOrderPickers();
    o.Clear();
    // Leaving the screens for the week's play: the report starts again.
    s.OnClose();
    screen.reset();
    return out.str() + QueuedOrders(*gang);
}

}  // namespace scriptedplayer
