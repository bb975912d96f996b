/*
 * Runs the order card, from a choice in the order menu to the showing and editing of queued
 * orders. A setup table says which targets, selection mode and picker a choice uses, and
 * SetUpChoice applies it to new and edited orders alike. The shared state lies in m_OrderOverlay:
 * the selected tiles, the target person, the marks for what is still missing and the button
 * states. A change of selection or person updates the marks, and ApplyOkRule turns them into the
 * OK button's state. Most buttons are armed by the press and act on the release.
 */
#include "orders/order_dialog.h"

#include <algorithm>
#include <cstdio>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "mapview/location_description.h"
#include "mapview/map_windows.h"
#include "orders/business_type_list.h"
#include "orders/candidate_pickers.h"
#include "orders/order_levels.h"
#include "orders/order_lists.h"
#include "orders/recruit_orders.h"
#include "orders/target_picker.h"
#include "people/accountant.h"
#include "people/gang_member.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"
#include "ui/mouse_pointer.h"

namespace {

using S = OrderChoiceSetup;

// Indexes of the card's full button states.
enum { kCancel, kOptionA, kOptionB, kOptionC, kOptionD, kOk, kPeople };
// Indexes of its short button states: edit (196), next (194), previous (193).
enum { kEdit, kNext, kPrevious };

// These bits tell the maps which grid a message brings: ShowChoiceTargets sends kGrid1 with
// m_pGridA, ShowOrderSelection sends kGrid3 with m_pGridC. Bit and pointer have to be changed
// together.
constexpr uint32_t kGrid1 = 1u << 1, kGrid3 = 1u << 3;
/// The maps' view bits of the candidate mask (grid 1) and of the selection (grid 3).
constexpr uint32_t kCandidatesShown = 0x1, kSelectionShown = 0x4;
/// The view bit of the gangs' territory borders.
constexpr uint32_t kTerritoryBorders = 0x800;

const char* const kLineElements[4] = {"Order title", "Order line 1", "Order line 2", "Order line 3"};

// The target set is narrowed to a signed byte, with -1 for a choice that has none. The flags keep
// their defaults here, and the caller sets them afterwards.
S Setup(int targets, S::Select select, S::Picker picker) {
    S s;
    s.targets = static_cast<int8_t>(targets);
    s.select = select;
    s.picker = picker;
    return s;
}

// True also for choices 11 and 14, which take a territory or a person, so the selection may hold
// an area although this says yes.
bool IsPersonChoice(int choice) {
    const S s = GetOrderChoiceSetup(choice);
    return s.select == S::kPerson || s.select == S::kTerritoryOrPerson;
}

// The order menu entry of a choice: (page, button) of the lieutenants' pages, (entry, -1)
// of the staff panels; (-1, -1) for none.
void MenuEntryOf(int choice, int32_t* page, int32_t* button) {
    static const int kFirst[4] = {1, 8, 13, 18};
    *page = *button = -1;
    // Walks down from the last page to the first one that starts at or below the choice: 15 is
    // less than 18 but not less than 13, so it gives page 2, button 2. The range check keeps the
    // walk from running past page 0. Choice 29 shares entry 28; 27 and 30 have no entry and leave
    // -1.
    if (choice >= 1 && choice <= 23) {
        int p = 3;
        while (choice < kFirst[p]) --p;
        *page = p;
        *button = choice - kFirst[p];
    } else if (choice == 24 || choice == 25 || choice == 26 || choice == 28) {
        *page = choice;
    } else if (choice == 29) {
        *page = 28;
    }
}

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

}  // namespace

// One row per choice. Setup returns a whole new struct, so the flags must be set after the
// assignment or they would be lost. Choices 27 to 30 and unknown numbers come back with the
// struct's defaults.
OrderChoiceSetup GetOrderChoiceSetup(int choice) {
    S s;
    switch (choice) {
        case 1: s = Setup(kTargetsPurchase, S::kLocation, S::kPremises), s.flash = 1; break;
        case 2: s = Setup(-1, S::kBusinessSite, S::kBusinessTypes); break;
        case 3: s = Setup(kTargetsRun, S::kLocation, S::kPremises); break;
        case 4:
            s = Setup(kTargetsProtection, S::kTerritory, S::kPremises);
            s.flash = s.teamArea = s.areaOrPerson = s.optionC = 1;
            break;
        case 5:
            s = Setup(kTargetsProtectionAdjust, S::kTerritory, S::kPremises);
            s.flash = s.teamArea = s.areaOrPerson = 1;
            break;
        case 6: s = Setup(kTargetsExport, S::kLocation, S::kPremises); break;
        case 7: s = Setup(kTargetsDonation, S::kPerson, S::kPersons); break;
        case 8: s = Setup(kTargetsGuard, S::kLocation, S::kPremises), s.optionC = 1; break;
        case 9:
            s = Setup(kTargetsPatrol, S::kTerritory, S::kPremises);
            s.flash = s.teamArea = s.areaOrPerson = s.optionC = 1;
            break;
        case 10: s = Setup(kTargetsExplore, S::kTerritory, S::kPremises), s.areaOrPerson = 1; break;
        case 11: s = Setup(kTargetsRecruitHoods, S::kTerritoryOrPerson, S::kRecruit); break;
        case 12: s = Setup(kTargetsStreet, S::kLocation, S::kPremises); break;
        case 13: s = Setup(kTargetsBribe, S::kPerson, S::kPersons); break;
        case 14: s = Setup(kTargetsIntimidation, S::kTerritoryOrPerson, S::kPersons); break;
        case 15: s = Setup(kTargetsExtortion, S::kTerritory, S::kPremises); break;
        case 16: s = Setup(kTargetsRaid, S::kLocation, S::kPremises); break;
        case 17: s = Setup(kTargetsKidnap, S::kPerson, S::kPersons); break;
        case 18:
        case 20:
        case 21: s = Setup(kTargetsBuildingAttack, S::kLocation, S::kPremises), s.optionB = 1; break;
        case 19: s = Setup(kTargetsAssault, S::kPerson, S::kPersons); break;
        case 22: s = Setup(kTargetsKill, S::kPerson, S::kPersons); break;
        case 23: s = Setup(kTargetsAmbush, S::kTerritory, S::kPremises), s.areaOrPerson = 1; break;
        case 24: s = Setup(kTargetsAudit, S::kPerson, S::kAudit); break;
        case 25: s = Setup(kTargetsLawyerBribe, S::kPerson, S::kPersons); break;
        case 26: s = Setup(kTargetsPolice, S::kTerritory, S::kPremises); break;
        default: break;
    }
    return s;
}

// Lines, maps and the recipient ------------------------------------------------------------------

void CGameScreen::SetOrderLine(int line, const std::string& text) {
    if (line < 0 || line > 3) return;
    COrderTargetOverlay& o = m_OrderOverlay;
    o.m_asLines[line] = text;
    CTextLabel*& label = o.m_apLines[line];
    if (label) label->Free();
    delete label;
    label = CreateTextItem(Layout(kLayoutOrder).Text(kLineElements[line]), text.c_str(), 0);
}

void CGameScreen::SendOrderMaps(uint32_t operation, uint32_t bits, CBitGrid* grid1, CBitGrid* selection) {
    int type = 0;
    for (CWindow* map : {m_pOverviewMap, m_pSmallMap}) {
        // The type counts up before the null check, so the small map keeps type 1 even when there
        // is no overview map.
        const int t = type++;
        if (!map) continue;
        SendMapView(map, t, operation);
        // A window of another class still gets the operation through SendMapView, but not the bits
        // and grids.
        auto* m = dynamic_cast<CMapWindowBase*>(map);
        if (!m) continue;
        CViewFlagMessage message;
        message.m_Op = operation;
        message.m_Bits = bits;
        message.m_pGridA = grid1;
        message.m_pGridC = selection;
        m->SetViewFlags(&message);
    }
}

// The selection's view bit set with its grid: without it the maps draw nothing of what the
// player picks.
void CGameScreen::ShowOrderSelection(uint32_t mode) {
    SendOrderMaps(uint32_t{kViewSet} | mode | kGrid3, kSelectionShown, nullptr,
                  &m_OrderOverlay.m_SelectionGrid);
}

// The maps forget the candidate mask and the selection with their bits, so that neither is
// drawn, nor read, once the dialog lets them go.
void CGameScreen::LeaveOrderSelectionModes() {
    SendOrderMaps(uint32_t{kViewClear} | kOrderModeLeave, kCandidatesShown | kSelectionShown, nullptr,
                  nullptr);
}

void CGameScreen::ShowChoiceTargets() {
    SendOrderMaps(kViewSet | kGrid1, kCandidatesShown, &m_OrderOverlay.m_CandidateMask, nullptr);
}

void CGameScreen::CentreMapsOnSelection() {
    int x = 0, y = 0;
    if (!m_OrderOverlay.m_SelectionGrid.Centroid(&x, &y)) return;
    // Turns a tile into the map point at its middle, a tile being 96 units wide: tile 5 gives 5 *
    // 96 + 48 = 528. When there is no centroid the maps stay where they are.
    if (m_pOverviewMap) m_pOverviewMap->CentreOn(x * 96 + 48, y * 96 + 48, 4);
    if (m_pSmallMap) m_pSmallMap->CentreOn(x * 96 + 48, y * 96 + 48, 3);
}

CGangster* CGameScreen::OrderLieutenant() const { return SelectedLieutenant(); }

// Works from m_nCarrierClass, so that has to be set first. The name shown is the chosen hood's if
// there is one, else the recipient's own; with neither the line is emptied.
void CGameScreen::SetOrderRecipientLine(int32_t chosen) {
    COrderTargetOverlay& o = m_OrderOverlay;
    CGangMember* recipient = nullptr;
    CGangMember* member = nullptr;
    o.m_pChosenMember = nullptr;
    switch (o.m_nCarrierClass) {
        case 1: {
            recipient = OrderLieutenant();
            if (m_nLeftSlot >= 0 && m_nLeftSlot < 8) {
                const CRosterSlot& slot = m_Roster[m_nLeftSlot];
                const int f = slot.m_nSelectedFollower;
                // Normally the follower must be marked as selected. A nonzero `chosen` drops that
                // condition, for ShowQueuedOrder, which has just looked up the member the order
                // was given to.
                if (f >= 0 && f < slot.m_nFollowers && (slot.m_Followers[f].m_bSelected || chosen))
                    member = slot.m_Followers[f].m_pPerson;
                // The lieutenant counts as one beside his followers: with 3 followers at most 4
                // people can go, or fewer if the choice allows fewer.
                o.m_nMaxPeople = std::min(slot.m_nFollowers + 1, GetChoiceMaxPeople());
            }
            o.m_pChosenMember = member;
            break;
        }
        case 2: recipient = CurrentAccountant(), o.m_nMaxPeople = 1; break;
        case 3: recipient = CurrentLawyer(), o.m_nMaxPeople = 1; break;
        default: break;
    }
    CGangMember* named = member ? member : recipient;
    char text[96] = "";
    if (named) std::snprintf(text, sizeof text, "\"%s\" %s", named->GetNickname(), named->GetSurname());
    SetOrderLine(0, text);
    // The state counts the people beyond the first, so 0 means one person. ShowQueuedOrder
    // therefore has to write an order's own number after calling this method.
    o.m_abFullStates[kPeople] = 0;
}

// Opening and closing -----------------------------------------------------------------------------

void HideRecruitKinds(CGameScreen& s) {
    COrderTargetOverlay& o = s.m_OrderOverlay;
    // The screens repaint only what is marked: without the mark the buttons stay on the page.
    if (o.m_bKindChoice) s.InvalidateRowPicture(s.Layout(kLayoutLieutenantsRight).Row("Target kinds"));
    o.m_bKindChoice = 0;
}

// Opening only raises the two flags and leaves the contents to the caller. Closing undoes the
// whole dialog: pickers, amount, recruit kinds, map modes and the police highlight, so it can be
// called from whatever state the card is in.
void CGameScreen::SetOrderDialogOpen(int32_t open) {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (open) {
        o.m_bShowsCard = 1;
        m_bOrderDialogOpen = 1;
        return;
    }
    o.m_bShowsCard = o.m_bFullCard = 0;
    m_bOrderDialogOpen = 0;
    o.m_bGivingOrder = o.m_bPickingPerson = 0;
    o.m_nCarrierClass = 0;
    // While an order menu entry is highlighted its page stays selected; only the button on it is
    // let go.
    if (m_nOrderMenuHighlight < 0) m_anSelection[2] = -1;
    m_anSelection[4] = -1;
    ShowTargetPicker(0);
    ShowBusinessTypeList(0);
    ShowFrontChooser(0);
    m_TargetPicker.ClearFilter();
    HideRecruitKinds(*this);
    HideOrderAmount();
    o.m_bOptionBox = 0;
    LeaveOrderSelectionModes();
    if (m_nLeftMode == 2 || m_nLeftMode == 4)
        InvalidateRect(Layout(kLayoutOrder).Sprite("Order card").x, Layout(kLayoutOrder).Sprite("Order card").y, 80,
                       80);
    m_bHover = 0;
    HidePoliceCategory();
}

// Sets the choice up on the dialog's targets, selection mode and picker; `keep` keeps the
// selection, the person and the values of an order being edited.
static void SetUpChoice(CGameScreen& s, bool keep) {
    // The order of the steps matters. The target set comes first because the maps are then sent
    // the candidate mask, and the team's territory is cut to that mask at the end. Callers must
    // have set m_nChoice, and with `keep` also the level, the person and the selection, as
    // ShowQueuedOrder does.
    COrderTargetOverlay& o = s.m_OrderOverlay;
    const int choice = o.m_nChoice;
    const S setup = GetOrderChoiceSetup(choice);
    if (!keep) o.m_SelectionGrid.ClearAll();
    // Choices 26 and 11 choose their targets in their own way. ShowPoliceCategoryAll already sends
    // the mask to the maps, which is why 26 is left out of the ShowChoiceTargets call below.
    if (choice == 26) {
        s.ShowPoliceCategoryAll();
    } else if (choice == 11) {
        o.ShowRecruitKind(keep ? o.m_bTargetKind : 29);
    } else if (setup.targets >= 0) {
        o.ShowTargetSet(setup.targets);
    }
    if (setup.targets >= 0 && choice != 26) s.ShowChoiceTargets();
    // The attention flash: the gangs' territory borders, blinking, which the player switches
    // off again with the maps' own territory button.
    if (setup.flash) s.SendOrderMaps(kViewSet, kTerritoryBorders, nullptr, nullptr);
    // The option buttons come here in state 2, which ignores presses. A choice that has the option
    // makes it usable with 0; an edited order keeps the value ShowQueuedOrder read from its flags.
    if (setup.optionB) o.m_abFullStates[kOptionB] = keep ? o.m_abFullStates[kOptionB] : 0;
    if (setup.optionC) o.m_abFullStates[kOptionC] = keep ? o.m_abFullStates[kOptionC] : 0;
    if (setup.areaOrPerson) o.m_bAreaOrPerson = 1;
    switch (setup.select) {
        case S::kLocation:
            s.SetOrderLine(2, keep ? o.m_asLines[2] : "Select location");
            // Makes OnOrderSelectionChanged treat the selection as one place and not as a
            // territory.
            o.m_bWantsLocation = 1;
            if (!keep) o.m_bAreaMissing = 1;
            s.ShowOrderSelection(kOrderModeLocation);
            break;
        case S::kBusinessSite:
            if (!keep) {
                o.m_bBusinessSiteMissing = 1;
                s.SetOrderLine(2, "Select location");
            }
            s.ShowOrderSelection(0);
            break;
        case S::kTerritory:
        case S::kTerritoryOrPerson: {
            // Has to be set before the prompt is chosen, which asks for a person only when this is
            // on.
            if (choice == 14) o.m_bPickingPerson = 1;
            if (choice == 11) {
                o.m_bPickingPerson = 1;
                // Marked for the repaint, or the kind buttons would answer presses unseen.
                if (!o.m_bKindChoice) s.InvalidateRowPicture(s.Layout(kLayoutLieutenantsRight).Row("Target kinds"));
                o.m_bKindChoice = 1;
                if (!keep) {
                    o.m_bTargetKind = 29;
                    o.m_bPersonMissing = o.m_bAreaMissing = 1;
                }
            }
            const char* prompt = o.m_bPickingPerson && choice != 11 ? "Select territory / person"
                                 : choice == 11 && o.m_bTargetKind == 29 ? "Select territory / hood"
                                                                          : "Select territory";
            // An edited order gets the prompt only when it has neither a person nor selected
            // tiles; otherwise its own text stays.
            if (!keep || (!o.m_pTargetPerson && o.m_SelectionGrid.IsEmpty())) s.SetOrderLine(2, prompt);
            if (choice == 26) o.m_bAreaMissing = keep ? o.m_bAreaMissing : 1;
            // Choice 5 has its own map mode; of the rest, those with m_bAreaOrPerson set use the
            // mixed mode and the others plain areas.
            s.ShowOrderSelection(choice == 5 ? kOrderModeProtection
                                 : o.m_bAreaOrPerson ? kOrderModeAreaOrPerson
                                                     : kOrderModeArea);
            break;
        }
        case S::kPerson:
            s.SetOrderLine(2, "Select person");
            o.m_bPersonMissing = 1;
            o.m_bPickingPerson = 1;
            if (!keep) o.m_pTargetPerson = nullptr;
            s.ShowOrderSelection(kOrderModePerson);
            break;
        case S::kNone: break;
    }
    switch (setup.picker) {
        case S::kPremises: s.OpenCandidatePicker(choice == 26 ? int{kTargetsPolice} : int{setup.targets}); break;
        case S::kPersons: s.OpenCandidatePicker(setup.targets); break;
        case S::kRecruit:
            s.ShowRecruitTitle(o.m_bTargetKind);
            s.OpenRecruitPicker(o.m_bTargetKind);
            break;
        case S::kAudit: s.OpenAuditPicker(); break;
        case S::kBusinessTypes: s.OpenBusinessTypeList(); break;
        case S::kNoPicker: break;
    }
    if (choice == 5) {
        // The level runs from 0 to 4 and a new order starts in the middle, at 2. At either end one
        // of the two arrows gets state 2: level 0 blocks the first, level 4 the second, and at 2
        // both are free.
        if (!keep) o.m_nLevel = 2;
        o.m_bOptionBox = 1;
        o.m_nOptionIndicator = o.m_nLevel;
        o.m_abOptionStates[0] = o.m_nLevel == 0 ? 2 : 0;
        o.m_abOptionStates[1] = o.m_nLevel == 4 ? 2 : 0;
        s.ShowOrderLevel();
    }
    if (choice == 28 && !keep) s.ShowOrderAmount(GetCampaignCost(), "Cost $%i", true);
    // These choices need no target, so OK is ready at once. For the others it keeps the 2 from
    // OpenOrderChoice until a selection or a person makes ApplyOkRule run.
    if (choice >= 27 && choice <= 30) o.m_abFullStates[kOk] = 0;
    // Starts a new order on the lieutenant's own territory. That is kept by blocks, so it is
    // turned into tiles first and then cut to the tiles the choice allows. Without a lieutenant
    // the selection stays empty, and the last call shows the prompt and blocks OK.
    if (setup.teamArea && !keep) {
        if (auto* l = dynamic_cast<CLieutenant*>(s.OrderLieutenant())) {
            o.m_SelectionGrid = o.BlocksToInteriors(l->m_TerritoryGrid);
            o.m_SelectionGrid &= o.m_CandidateMask;
        }
        s.ShowOrderSelection(choice == 5 ? kOrderModeProtection : kOrderModeAreaOrPerson);
        s.OnOrderSelectionChanged();
    }
}

void CGameScreen::OpenOrderChoice() {
    COrderTargetOverlay& o = m_OrderOverlay;
    const int32_t page = m_anSelection[2], button = m_anSelection[4];
    // On pages 0 to 3 the button decides: page 1, button 2 is choice 10. For 24 to 30 the page
    // number is itself the choice. Anything else gives 0 and leaves the dialog untouched.
    int choice = page >= 0 && page <= 3 ? OrderChoiceOfButton(page, button) : page >= 24 && page <= 30 ? page : 0;
    if (choice == 0) return;
    o.m_nChoice = choice;
    o.m_nCarrierClass = GetOrderChoiceCarrier(choice);
    // 1.
    SetOrderRecipientLine(0);
    SetOrderLine(1, GetOrderChoiceName(choice));
    SetOrderLine(2, "");
    SetOrderLine(3, "");
    // 2.
    o.m_bFullCard = 1;
    o.m_bGivingOrder = 1;
    // All marks are cleared before SetUpChoice raises those the new choice needs. One left over
    // from the previous choice would keep OK blocked with nothing on the card to explain it.
    o.m_bAreaMissing = o.m_bWantsLocation = o.m_bPickingPerson = o.m_bPersonMissing = 0;
    o.m_bBusinessSiteMissing = o.m_bFrontMissing = o.m_bAreaOrPerson = 0;
    o.m_pTargetPerson = nullptr;
    HideRecruitKinds(*this);
    // -1 marks a new order; cancelling then has no queued order to deal with.
    o.m_nQueuedKey = -1;
    o.m_abFullStates[kOptionA] = o.m_abFullStates[kOptionD] = 0;
    o.m_abFullStates[kOptionB] = o.m_abFullStates[kOptionC] = 2;
    o.m_abFullStates[kOk] = 2;
    o.m_abFullStates[kCancel] = 0;
    o.m_nCost = 0;
    HideOrderAmount();
    o.m_bOptionBox = 0;
    ShowBusinessTypeList(0);
    ShowFrontChooser(0);
    ShowTargetPicker(0);
    if (m_nLeftMode == 8) HidePoliceCategory();
    // 3.
    SetUpChoice(*this, false);
}

// The selection ------------------------------------------------------------------------------------

void CGameScreen::ApplyOkRule() {
    // One missing item is enough to block OK. State 2 makes OrderDialogPress ignore the button, so
    // code that changes a mark must call this afterwards or the button lags behind.
    COrderTargetOverlay& o = m_OrderOverlay;
    const bool missing = o.m_bAreaMissing || o.m_bPersonMissing || o.m_bBusinessSiteMissing || o.m_bFrontMissing;
    o.m_abFullStates[kOk] = missing ? 2 : 0;
}

// Takes one of three routes: a person under the selection, a single place, or a territory. The
// person's route ends early; the other two meet at ApplyOkRule.
void CGameScreen::OnOrderSelectionChanged() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return;
    const int choice = o.m_nChoice;
    CBitGrid& sel = o.m_SelectionGrid;
    // 1.
    if (o.m_bPickingPerson && choice != 11 && o.CountReachableSelected() < 2) {
        CEntity* found = nullptr;
        for (int y = 0; y < sel.GetHeight() && !found; ++y)
            for (int x = 0; x < sel.GetWidth() && !found; ++x)
                if (sel.TestBit(x, y)) found = o.CandidateAt(x, y);
        if (found) {
            o.m_pTargetPerson = found;
            o.m_bAreaMissing = 0;
        } else {
            o.m_pTargetPerson = nullptr;
            // Choice 14 can do with either target, so finding nobody leaves it without one and the
            // area is marked as missing.
            if (choice == 14) {
                SetOrderLine(2, "Select territory / person");
                o.m_bAreaMissing = 1;
            }
        }
        ApplyOkRule();
        return;
    }
    const S setup = GetOrderChoiceSetup(choice);
    if (o.m_bWantsLocation) {
        // 2.
        if (choice == 12) {
            SetOrderLine(1, "Go to");
            SetOrderLine(3, "");
        }
        int x = 0, y = 0;
        // Without a tile the amount and the option box go as well, since they belonged to the
        // place selected before.
        if (sel.IsEmpty() || !sel.FindSetCell(&x, &y)) {
            SetOrderLine(2, "Select location");
            o.m_bAreaMissing = 1;
            HideOrderAmount();
            o.m_bOptionBox = 0;
            SetOrderLine(3, "");
        } else {
            // The first selected tile in reading order.
            for (int ty = 0, done = 0; ty < sel.GetHeight() && !done; ++ty)
                for (int tx = 0; tx < sel.GetWidth(); ++tx)
                    if (sel.TestBit(tx, ty)) {
                        // `done` ends the outer loop, as the break leaves only the inner one. The
                        // result replaces the cell FindSetCell gave.
                        x = tx, y = ty, done = 1;
                        break;
                    }
            CMapTile* t = TileAt(x, y);
            const int kind = t ? t->GetKind() : 0;
            if (kind >= 2) {
                SetOrderLine(2, PremisesName(t));
            } else if (kind == 1) {
                SetOrderLine(2, "Free site");
            } else {
                const std::vector<std::string> lines = BreakLines(
                    m_pSmallFont, GoToPlace(x, y), Layout(kLayoutOrder).Text("Order line 1").width, 3, 0);
                for (int i = 0; i < 3; ++i) SetOrderLine(1 + i, i < static_cast<int>(lines.size()) ? lines[i] : "");
            }
            o.m_bAreaMissing = 0;
            if (choice == 1 && o.m_bFullCard) {
                auto* plot = PlotOf(t);
                // A tile outside kinds 1 to 10, or one without a plot, is shown at a cost of 0.
                ShowOrderAmount(plot && kind >= 1 && kind <= 10 ? plot->GetDistrictValue() : 0, "Cost $%i");
            }
        }
    } else if (setup.select == S::kTerritory || setup.select == S::kTerritoryOrPerson) {
        // 3.
        if (sel.IsEmpty()) {
            // A recruit of another kind than a hood is looked for by territory alone.
            SetOrderLine(2, choice == 11
                                ? (o.m_bTargetKind == 29 ? "Select territory / hood" : "Select territory")
                            : o.m_bPickingPerson ? "Select territory / person"
                                                 : "Select territory");
            o.m_bAreaMissing = 1;
        } else {
            SetOrderLine(2, "Territory selected");
            o.m_bAreaMissing = 0;
            // Territory and person exclude each other for these choices: picking tiles drops the
            // person and the demand for one.
            if (choice == 11 || choice == 14) {
                o.m_pTargetPerson = nullptr;
                o.m_bPersonMissing = 0;
            }
        }
    }
    // 4.
    ApplyOkRule();
}

// Where a picked person goes depends on the left page: to the intelligence list, to the bribe
// page, or to the order card. Only the last route changes the order, and only for a full card
// whose choice takes a person.
void CGameScreen::SetOrderTargetPerson(CEntity* person) {
    COrderTargetOverlay& o = m_OrderOverlay;
    // Beside the diplomacy page the picker names a known hood: his row comes into view.
    if (m_nLeftMode == 14) {
        if (auto* m = dynamic_cast<CGangMember*>(person)) ScrollIntelToPerson(m);
        return;
    }
    if ((m_nLeftMode == 7 && m_nOpenTab == 2) || (m_nLeftMode == 8 && m_nOpenTab == 5)) {
        if (auto* p = dynamic_cast<CPerson*>(person)) ShowBribeTarget(p);
        return;
    }
    const int choice = o.m_nChoice;
    if (!o.m_bFullCard || !IsPersonChoice(choice)) return;
    o.m_SelectionGrid.ClearAll();
    if (person) {
        const int x = person->m_Pos.m_X, y = person->m_Pos.m_Y;
        if (CMapTile* t = TileAt(x, y)) {
            const int kind = t->GetKind();
            auto* plot = PlotOf(t);
            // On a tile of kind 2 the selection shows him only if the plot carries the player's
            // gang flag. Without it nothing is marked on the map, yet he still becomes the target.
            const bool premisesOk = kind != 2 || (plot && plot->HasGangFlag(PlayerGangNumber()));
            if (kind >= 1 && kind <= 10 && premisesOk) {
                o.m_SelectionGrid.SetBit(x, y);
                t->VisitBlock(o.m_SelectionGrid, x, y);
            }
        }
    }
    o.m_pTargetPerson = person;
    if (person) {
        ShowOrderTargetPerson();
        if (choice == 14) o.m_bAreaMissing = 0;
        if (choice == 11) {
            // Picking somebody for choice 11 always means a hood, so the kind goes back to 29 even
            // if another was set before, and the title follows.
            o.m_bTargetKind = 29;
            ShowRecruitTitle(29);
            o.m_bAreaMissing = 0;
        }
        if (choice == 11 || choice == 14) ShowOrderSelection(kOrderModeAreaOrPerson);
    } else {
        SetOrderLine(2, "Select person");
        o.m_bPersonMissing = 1;
        if (choice == 14) o.m_bAreaMissing = 1;
        // The amount for these three depends on the person, so it is taken away with him.
        if (choice == 7 || choice == 13 || choice == 25) {
            o.m_nCost = 0;
            HideOrderAmount();
            SetOrderLine(3, "");
        }
    }
    ApplyOkRule();
}

// Names the target and clears the person mark. On a full card it also works out the amount: for
// choice 7 the land value of the plot where he lives, 0 without one; for 13 and 25 his witness
// weight against the player's gang. Other choices show no amount.
void CGameScreen::ShowOrderTargetPerson() {
    COrderTargetOverlay& o = m_OrderOverlay;
    CEntity* p = o.m_pTargetPerson;
    if (!p) return;
    char text[96];
    std::snprintf(text, sizeof text, "%s %s", p->GetFirstName(), p->GetSurname());
    SetOrderLine(2, text);
    o.m_bPersonMissing = 0;
    const int choice = o.m_nChoice;
    if (!o.m_bFullCard) return;
    if (choice == 7) {
        auto* home = PlotOf(TileAt(p->m_HomeX, p->m_HomeY));
        ShowOrderAmount(home ? home->GetLandValue() : 0, "$%i");
    } else if (choice == 13 || choice == 25) {
        ShowOrderAmount(p->GetWitnessWeight(PlayerGangNumber()), "With $%i");
    } else {
        HOST_LOG("orders", Debug, "order target: %s", text);
        return;
    }
    HOST_LOG("orders", Debug, "order target: %s, amount %d", text, static_cast<int>(o.m_nCost));
}

void CGameScreen::OnPremisesPicked(int32_t value) {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bFullCard || o.m_nChoice != 1) return;
    int category = 0;
    EconomicsRef record;
    m_TargetPicker.GetSelectedPremises(&category, &record);
    // The value packs a block, its column in the high 16 bits and its row in the low ones:
    // 0x00030005 is column 3, row 5.
    const int bx = (value >> 16) & 0xFFFF, by = value & 0xFFFF;
    int x = 0, y = 0;
    // If the block has no tile that fits, the selection stays as it was.
    if (!o.FindCategoryTileInBlock(bx, by, category, record.IsNone() ? nullptr : &record, &x, &y)) return;
    o.m_SelectionGrid.SetBit(x, y);
    ShowOrderSelection(kOrderModeLocation);
    OnOrderSelectionChanged();
}

void CGameScreen::RefreshOrderDialog() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return;
    // Without a recipient class no order can be under way, so the card drops back to showing the
    // queue.
    if (o.m_nCarrierClass == 0) o.m_bFullCard = 0;
    if (o.m_bFullCard) SetOrderRecipientLine(0);
    else ShowQueuedOrder(-1, nullptr);
}

// Showing and editing queued orders ---------------------------------------------------------------

void CGameScreen::ShowQueuedOrder(int32_t key, COrder* order) {
    // Shows an order for reading only: a given one, or with a null `order` one looked up in the
    // recipient's list by key or by the shown index. The marks and editing flags are cleared
    // first, because EditQueuedOrder builds on the state left here.
    COrderTargetOverlay& o = m_OrderOverlay;
    SetOrderLine(2, "");
    SetOrderLine(3, "");
    o.m_bFullCard = o.m_bGivingOrder = 0;
    o.m_bAreaMissing = o.m_bPersonMissing = o.m_bBusinessSiteMissing = o.m_bFrontMissing = 0;
    o.m_bWantsLocation = o.m_bPickingPerson = o.m_bAreaOrPerson = 0;
    o.m_abFullStates[kOptionB] = o.m_abFullStates[kOptionC] = 2;
    if (m_nLeftMode == 8) m_anSelection[4] = -1;
    int32_t index = o.m_nShownIndex, count = 1;
    CGangMember* shownMember = nullptr;
    bool fromTeam = false;
    if (!order) {
        int cls = o.m_nCarrierClass;
        // The left page settles the recipient class, since closing the dialog sets it to 0 and the
        // old value may be gone.
        if (m_nLeftMode == 3) cls = 1;
        else if (m_nLeftMode == 7) cls = 2;
        else if (m_nLeftMode == 8) cls = 3;
        o.m_nCarrierClass = cls;
        if (cls == 1 || cls == 3) {
            auto* l = dynamic_cast<CLieutenant*>(OrderLieutenant());
            CGangMember* lawyer = CurrentLawyer();
            const std::vector<int32_t> keys =
                cls == 1 ? (l ? TeamOrderKeys(l) : std::vector<int32_t>{})
                         : (lawyer ? LawyerOrderKeys(lawyer) : std::vector<int32_t>{});
            if (keys.empty()) return SetOrderDialogOpen(0);
            count = static_cast<int32_t>(keys.size());
            // The list may have become shorter since the last showing: index 4 with three orders
            // left becomes 2. A key that is found then overrides the index; an unknown key leaves
            // it alone.
            index = std::clamp(index, 0, count - 1);
            if (key != -1)
                for (int32_t i = 0; i < count; ++i)
                    if (keys[i] == key) index = i;
            order = cls == 1 ? l->FindOrder(keys[index]) : FindLawyerOrder(lawyer, keys[index]);
            if (cls == 1) shownMember = TeamOrderMember(l, keys[index]), fromTeam = true;
        } else if (cls == 2) {
            CGangMember* a = CurrentAccountant();
            count = a ? a->m_Tasks.GetCount() : 0;
            if (index >= count || !a || !a->m_Tasks.m_pHead) return SetOrderDialogOpen(0);
            order = &a->m_Tasks.m_pHead->m_Order;
        }
        if (!order) return SetOrderDialogOpen(0);
        o.m_nShownIndex = index;
        o.m_nShownCount = count;
        // Opening only raises flags, so nothing set up above is lost.
        SetOrderDialogOpen(1);
    }
    const int choice = COrderTargetOverlay::OrderTypeToChoice(order->m_Type);
    if (choice != 0) {
        o.m_nChoice = choice;
        o.m_nCarrierClass = GetOrderChoiceCarrier(choice);
        const S setup = GetOrderChoiceSetup(choice);
        o.SelectOrderArea(*order);
        // m_nSeenBy serves as the order's figure here: a level from 0 to 4 for choice 5, and a sum
        // of money for types that OrderAmountFormat has a format for.
        o.m_nCost = order->m_nSeenBy;
        if (choice == 5) {
            o.m_nLevel = std::clamp<int32_t>(order->m_nSeenBy, 0, 4);
            o.m_nOptionIndicator = o.m_nLevel;
            ShowOrderLevel();
        } else if (const char* format = OrderAmountFormat(order->m_Type)) {
            ShowOrderAmount(order->m_nSeenBy, format, order->m_Type == 40);
        }
        // The target may be a map object that is no person; the cast then gives null and the line
        // for a person is skipped.
        o.m_pTargetPerson = dynamic_cast<CEntity*>(order->m_pTarget);
        if (o.m_pTargetPerson && IsPersonChoice(choice)) {
            char text[96];
            std::snprintf(text, sizeof text, "%s %s", o.m_pTargetPerson->GetFirstName(), o.m_pTargetPerson->GetSurname());
            SetOrderLine(2, text);
        } else if (setup.select == S::kTerritory || setup.select == S::kTerritoryOrPerson) {
            SetOrderLine(2, "Territory selected");
        }
        if (choice == 11) {
            o.m_bTargetKind = order->m_ParamC;
            ShowRecruitTitle(order->m_ParamC);
        }
        if (choice == 2) {
            o.m_bBusinessClass = order->m_ParamD;
            o.m_nBusinessType = order->m_ParamE;
            o.m_nFrontX = order->m_PosB.m_X;
            o.m_nFrontY = order->m_PosB.m_Y;
            BusinessTypeEntry e;
            e.record = CBusinessTypeList::GetRecord(o.m_nBusinessType, o.m_bBusinessClass);
            SetOrderLine(1, CBusinessTypeList::EntryName(e));
        }
        if (choice == 12) SetOrderLine(1, "Go to");
        // Options are unpacked from the flag bits: 1 for A, 2 for B, 8 for D and 9 for C. Flags of
        // 0x204 have bits 2 and 9 set, so B and C would be on. B and C are read only if the choice
        // has them, otherwise their state 2 stays.
        if (setup.optionB) o.m_abFullStates[kOptionB] = (order->m_Flags >> 2) & 1;
        if (setup.optionC) o.m_abFullStates[kOptionC] = (order->m_Flags >> 9) & 1;
        ShowOrderSelection(0);
        CentreMapsOnSelection();
    }
    if (fromTeam && m_nLeftSlot >= 0 && m_nLeftSlot < 8) {
        // The member the order was given to is the slot's selected one.
        CRosterSlot& slot = m_Roster[m_nLeftSlot];
        bool found = false;
        for (int f = 0; shownMember && f < slot.m_nFollowers && f < 9; ++f)
            if (slot.m_Followers[f].m_pPerson == shownMember) slot.m_nSelectedFollower = f, found = true;
        // Passes 1 when the member is still among the followers, so that he is named even if his
        // slot entry is not marked as selected.
        SetOrderRecipientLine(found ? 1 : 0);
    }
    // Comes after SetOrderRecipientLine, which sets the number back to 0. An order for three
    // people gives state 2; values of 0 or less also end at 0.
    o.m_abFullStates[kPeople] = static_cast<uint8_t>(order->m_ParamB > 0 ? order->m_ParamB - 1 : 0);
    o.m_abFullStates[kOptionA] = (order->m_Flags >> 1) & 1;
    o.m_abFullStates[kOptionD] = (order->m_Flags >> 8) & 1;
    // The arrows stop at the ends of the list; with a single order both are blocked.
    o.m_abShortStates[kPrevious] = o.m_nShownIndex == 0 ? 2 : 0;
    o.m_abShortStates[kNext] = o.m_nShownIndex < o.m_nShownCount - 1 ? 0 : 2;
    o.m_nQueuedKey = -1;
    // Choices 2, 11 and 12 have a title of their own, and choice 0 would only read "NOTHING".
    if (choice != 0 && choice != 2 && choice != 11 && choice != 12) SetOrderLine(1, GetOrderChoiceName(choice));
}

void CGameScreen::EditQueuedOrder(int32_t key) {
    COrderTargetOverlay& o = m_OrderOverlay;
    // -9999 asks for the order now on the card. Its key is looked up by the shown index in the
    // recipient's list; if the index is out of range, or the recipient keeps no such list, the key
    // stays -1.
    if (key == -9999) {
        key = -1;
        if (o.m_nCarrierClass == 1) {
            if (auto* l = dynamic_cast<CLieutenant*>(OrderLieutenant())) {
                const std::vector<int32_t> keys = TeamOrderKeys(l);
                if (o.m_nShownIndex >= 0 && o.m_nShownIndex < static_cast<int32_t>(keys.size())) key = keys[o.m_nShownIndex];
            }
        } else if (o.m_nCarrierClass == 3) {
            if (CGangMember* lawyer = CurrentLawyer()) {
                const std::vector<int32_t> keys = LawyerOrderKeys(lawyer);
                if (o.m_nShownIndex >= 0 && o.m_nShownIndex < static_cast<int32_t>(keys.size())) key = keys[o.m_nShownIndex];
            }
            if (o.m_nChoice == 26) {
                CLawyerPages& l = m_LawyerPages;
                // Fills the category states, so it has to run before the search for the first
                // category that is not in state 2. When all eleven are blocked, k ends at 11 and
                // is set to 0 to stay inside the array.
                BuildPoliceCategoryGrids();
                int k = 0;
                while (k < 11 && l.m_abCategoryStates[k] == 2) ++k;
                if (k == 11) k = 0;
                l.m_abCategoryStates[k] = 1;
                l.m_nCategory = k;
            }
        }
    }
    // From here on the card belongs to an existing order; the cancel button tests this key against
    // -1 to tell an edit from a new order.
    o.m_nQueuedKey = key;
    RequestCancelOrder();
    o.m_bFullCard = o.m_bGivingOrder = 1;
    o.m_bAreaMissing = 0;
    o.m_nMaxPeople = o.m_nCarrierClass == 1 ? o.m_nMaxPeople : 1;
    // The team may have shrunk since the order was given: state 4, five people, with at most three
    // now possible becomes 2.
    if (o.m_abFullStates[kPeople] > std::max(0, o.m_nMaxPeople - 1))
        o.m_abFullStates[kPeople] = static_cast<uint8_t>(std::max(0, o.m_nMaxPeople - 1));
    SetUpChoice(*this, true);
    const int choice = o.m_nChoice;
    if (choice == 11 || choice == 14 || (choice >= 27 && choice <= 30)) ApplyOkRule();
    MenuEntryOf(choice, &m_anSelection[2], &m_anSelection[4]);
    // The order menu follows the edited order. The highlight also keeps the page selected if the
    // dialog is closed, as SetOrderDialogOpen checks it.
    m_nOrderMenuHighlight = m_anSelection[2];
}

// The dialog's buttons ------------------------------------------------------------------------------

void CGameScreen::OrderDialogPress() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return;
    const int32_t c = m_nCommand;
    uint8_t* s = o.m_abFullStates;
    // Only arms the button: state 1 shows it pressed, and OrderDialogRelease acts later. The click
    // sounds on a blocked button too, but nothing is armed.
    auto pend = [&](uint8_t& state) {
        PlayClickSample();
        if (state == 2) return;
        state = 1;
        o.m_nPendingButton = c;
    };
    // Options change on the press itself and need no release.
    auto toggle = [&](uint8_t& state) {
        PlayClickSample();
        if (state != 2) state = state ? 0 : 1;
    };
    switch (c) {
        case 187: return pend(s[kCancel]);
        case 191: return pend(s[kOk]);
        case 193: return pend(o.m_abShortStates[kPrevious]);
        case 194: return pend(o.m_abShortStates[kNext]);
        case 195: return pend(o.m_bNewOrderButton);
        case 196: return pend(o.m_abShortStates[kEdit]);
        case 188: return toggle(s[kOptionA]);
        case 190: return toggle(s[kOptionD]);
        // B and C share one button on the card, and the one that is not blocked gets the press. If
        // both are blocked, toggle leaves C as it is.
        case 189: return toggle(s[kOptionB] != 2 ? s[kOptionB] : s[kOptionC]);
        case 192:
            // The state is one less than the number of people, so with a maximum of 4 it stops at
            // 3.
            if (s[kPeople] < o.m_nMaxPeople - 1) {
                PlayClickSample();
                ++s[kPeople];
            }
            return;
        case 197:
        case 198: return OrderLevelPress();
        case 754:
        case 755:
        case 756: return RecruitKindPress();
        default: return;
    }
}

// Has to be called repeatedly while a button is held, since it watches both for the mouse leaving
// the armed button and for the release.
void CGameScreen::OrderDialogRelease() {
    COrderTargetOverlay& o = m_OrderOverlay;
    uint8_t* s = o.m_abFullStates;
    // The secondary button on the people button takes one away, once per press.
    if (MouseRightButton && o.m_bShowsCard && m_nCommand == 192) {
        // m_bSecondaryDown stays set until the button comes up; without it one press would take a
        // person away at each call.
        if (!o.m_bSecondaryDown && s[kPeople] > 0) {
            PlayClickSample();
            --s[kPeople];
        }
        o.m_bSecondaryDown = 1;
    } else if (!MouseRightButton) {
        o.m_bSecondaryDown = 0;
    }
    const int32_t pending = o.m_nPendingButton;
    if (!pending) return;
    // The last branch stands for 196, the one armed command not tested by name. A new button armed
    // in OrderDialogPress needs a branch here, or it would clear the edit button's state.
    uint8_t* state = pending == 187   ? &s[kCancel]
                     : pending == 191 ? &s[kOk]
                     : pending == 193 ? &o.m_abShortStates[kPrevious]
                     : pending == 194 ? &o.m_abShortStates[kNext]
                     : pending == 195 ? &o.m_bNewOrderButton
                                      : &o.m_abShortStates[kEdit];
    if (g_LeftButtonState) {
        // Off the pressed button it comes up without acting.
        if (HitOrderCard() != pending) *state = 0, o.m_nPendingButton = 0;
        return;
    }
    *state = 0;
    // State and pending command are reset before the action runs, because the action may set the
    // button's state anew, as ShowQueuedOrder does with the arrows.
    o.m_nPendingButton = 0;
    switch (pending) {
        case 187:
            if (o.m_nCarrierClass == 1) m_anSelection[4] = -1;
            // Only an edited order has a key here; a new one is simply dropped.
            if (o.m_nQueuedKey != -1) RequestCancelOrder();
            ShowTargetPicker(0);
            ShowBusinessTypeList(0);
            ShowFrontChooser(0);
            m_TargetPicker.ClearFilter();
            HideRecruitKinds(*this);
            HideOrderAmount();
            o.m_bOptionBox = 0;
            LeaveOrderSelectionModes();
            // Goes back to the recipient's queue, and closes the dialog if that is empty.
            ShowQueuedOrder(-1, nullptr);
            break;
        case 191: BuildOrder(); break;
        case 193:
            // The arrow is blocked at the first order, so the index does not fall below 0 this
            // way.
            --o.m_nShownIndex;
            ShowQueuedOrder(-1, nullptr);
            break;
        case 194:
            ++o.m_nShownIndex;
            ShowQueuedOrder(-1, nullptr);
            break;
        case 195:
            m_nOrderMenuHighlight = -1;
            SetOrderDialogOpen(0);
            m_anSelection[2] = m_anSelection[4] = -1;
            break;
        case 196: EditQueuedOrder(-9999); break;
        default: break;
    }
}

// Employ police ------------------------------------------------------------------------------------

void CGameScreen::BuildPoliceCategoryGrids() {
    // Collects, for eleven kinds of order, the tiles that the lieutenants' queued team orders aim
    // at. A category begins in state 2, nothing to choose, and becomes 0 with its first tile or
    // area.
    COrderTargetOverlay& o = m_OrderOverlay;
    CLawyerPages& l = m_LawyerPages;
    const int w = o.m_SelectionGrid.GetWidth(), h = o.m_SelectionGrid.GetHeight();
    for (int k = 0; k < 11; ++k) {
        o.m_aSpareGrids[k].Resize(w, h);
        o.m_aSpareGrids[k].ClearAll();
        l.m_abCategoryStates[k] = 2;
    }
    auto mark = [&](int k, int x, int y) {
        // A position off the map marks nothing and leaves the category blocked.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        o.m_aSpareGrids[k].SetBit(x, y);
        l.m_abCategoryStates[k] = 0;
    };
    auto area = [&](int k, const CBitGrid& a) {
        // Joins only grids of the selection's own size; an empty area must not unlock the
        // category.
        if (a.GetWidth() == w && a.GetHeight() == h && !a.IsEmpty()) {
            o.m_aSpareGrids[k].Union(a);
            l.m_abCategoryStates[k] = 0;
        }
    };
    for (int slot = 0; slot < 8; ++slot) {
        auto* lt = dynamic_cast<CLieutenant*>(m_Roster[slot].m_pLieutenant);
        if (!lt) continue;
        ForEachTeamOrder(lt, [&](COrder& order) {
            const CMapPos& p = order.m_TargetPos;
            const CMapObject* t = order.m_pTarget;
            switch (order.m_Type) {
                case 41:
                    if (t) mark(0, t->m_Pos.m_X, t->m_Pos.m_Y);
                    break;
                case 18: area(1, order.m_Area); break;
                // This type may aim at one person or at a territory, so the target decides whether
                // a tile or the whole area is marked.
                case 19:
                    if (t) mark(2, t->m_Pos.m_X, t->m_Pos.m_Y);
                    else area(2, order.m_Area);
                    break;
                case 23:
                    // The area of this type is stored by blocks and has to be turned into tiles
                    // before it can be joined. One whose width is not the block grid's is passed
                    // over.
                    if (order.m_Area.GetWidth() == o.m_BlockGrid.GetWidth()) area(5, o.BlocksToInteriors(order.m_Area));
                    break;
                case 20: mark(3, p.m_X, p.m_Y); break;
                case 24: mark(6, p.m_X, p.m_Y); break;
                case 26: mark(8, p.m_X, p.m_Y); break;
                case 21: mark(4, p.m_X, p.m_Y); break;
                case 25: mark(7, p.m_X, p.m_Y); break;
                case 27: mark(9, p.m_X, p.m_Y); break;
                case 28: mark(10, p.m_X, p.m_Y); break;
                default: break;
            }
        });
    }
    for (int k = 0; k < 11; ++k) VisitMarkedTiles(o.m_aSpareGrids[k]);
}

void CGameScreen::ShowPoliceCategory() {
    // The clamp keeps a stray category number inside the eleven grids.
    const int k = std::clamp<int32_t>(m_LawyerPages.m_nCategory, 0, 10);
    CBitGrid& g = m_OrderOverlay.m_aSpareGrids[k];
    // Before BuildPoliceCategoryGrids has run, the grid may differ in size from the highlight; the
    // highlight is then emptied instead of taking over the wrong size.
    if (g.GetWidth() == m_HighlightGrid.GetWidth() && g.GetHeight() == m_HighlightGrid.GetHeight()) m_HighlightGrid = g;
    else m_HighlightGrid.ClearAll();
    SendOrderMaps(1u << 29, 0, nullptr, nullptr);
}

void CGameScreen::ShowPoliceCategoryAll() {
    // The mask must be opened to all targets before ShowChoiceTargets sends it to the maps.
    m_OrderOverlay.AllowAllTargets();
    ShowPoliceCategory();
    ShowChoiceTargets();
}

void CGameScreen::HidePoliceCategory() {
    // Emptied before the maps are told, so that they find no old highlight in the grid.
    m_HighlightGrid.ClearAll();
    SendOrderMaps(1u << 23, 0, nullptr, nullptr);
}
