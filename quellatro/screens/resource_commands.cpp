// The resources page: its two halves' commands, push-button releases and the drag and drop of
// equipment and vehicles between the gang's stock, a holder and the shop.
#include "screens/game_screen.h"

#include <string>

#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Callers pass a number counted from one, because the layout's element names start there:
// Numbered("Item ", 3) gives "Item 3".
std::string Numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

// The shop's buttons 257..262 choose these items (the buttons are not in item order).
constexpr int kShopItem[6] = {1, 3, 2, 0, 5, 4};

// True for both the transfer and the shop form of the equipment page. Code that treats the two
// forms differently tests the single flags instead.
bool EquipmentOpen(const COrderPage& p) { return p.m_bEquipmentTransfer || p.m_bEquipmentShop; }
bool VehiclesOpen(const COrderPage& p) { return p.m_bVehicleTransfer || p.m_bVehicleShop; }

}  // namespace

int32_t CGameScreen::BeginItemDrag(int32_t item, const ScreenSpriteElement& element) {
    if (!IsMouseDragging() || IsCursorCarrying() || !m_bHover) return 0;
    // A sheet that is not loaded leaves the cursor bare, yet the caller still gets 1 and carries
    // on.
    if (item >= 7 && item <= 33 && m_apSheets[element.sheet])
        AttachCursorSprite(m_apSheets[element.sheet], element.frame + 1, item);
    return 1;
}

// Chooses one of the holder's items for sale. The buttons are released before the chosen one is
// marked, so the release cannot undo the mark, and StartSelling runs last, when the kind is
// already stored.
void CGameScreen::PrepareSale(int32_t item, bool vehicle) {
    COrderPage& p = m_OrderPage;
    if (vehicle) {
        p.ReleaseVehicleButtons();
        p.m_abTakeVehicle[item] = 1;
        p.m_nVehicleKind = item;
    } else {
        p.ReleaseEquipmentButtons();
        p.m_abTakeEquipment[item] = 1;
        p.m_nItem = item;
    }
    p.StartSelling();
}

// The press states lie in pairs, equipment first: with the equipment page open 267 and 268 give 0
// and 1, otherwise 2 and 3. With no page open the second pair is used, so callers test for an open
// page first.
uint8_t* CGameScreen::PagePressState(int32_t command) {
    COrderPage& p = m_OrderPage;
    const int tab = EquipmentOpen(p) ? 0 : 1;
    if (command == 267 || command == 268) return &p.m_abSpare[tab * 2 + command - 267];
    return nullptr;
}

// Handles presses on the left half. Page and holder changes happen at once, while a take-back
// button is just pressed here and does its work on release, in UpdateEquipmentPage.
void CGameScreen::OnEquipmentCommand() {
    const int32_t c = m_nCommand;
    COrderPage& p = m_OrderPage;
    auto go = [&](int32_t left, int32_t right) {
        PlayClickSample();
        SetOrderDialogOpen(0);
        SetPanelMode(left, right);
    };
    auto back = [&] {
        SetPanelMode(1, 1);
        if (m_nRightMode == 5) m_OrderPage.m_abOrderButtons[0] = 1;
        if (m_nRightMode == 6) m_nViewSelector = 5;
        m_nPrevRightMode = 2;
    };
    switch (c) {
        case 400:
            PlayClickSample();
            return BeginWeek(false);
        case 700:
            // Holder kinds 0, 1 and 2 belong to commands 700, 701 and 702, so pressing the kind
            // already shown does nothing.
            if (p.m_bHolderKind != 0) go(3, 2);
            return;
        case 701:
        case 702:
            if (p.m_bHolderKind == c - 700) return;
            if (c == 701) RefreshAccountantCard();
            else RefreshLawyerCard();
            go(3, 2);
            SetOrderDialogOpen(0);
            SetPanelMode(c == 701 ? 7 : 8, 2);
            return;
        case 703: return go(14, 14);
        case 704: return go(11, 9);
        case 705: return go(12, 12);
        case 707: return go(13, 13);
        case 706:
            go(3, 2);
            SetOrderDialogOpen(0);
            SetPanelMode(2, 2);
            return;
        case 739:
            PlayClickSample();
            if (p.m_abOrderButtons[0] == 0) {
                SetPanelMode(3, 2);
                ShowSkillLists();
            }
            return;
        case 740:
            PlayClickSample();
            // The tab value is also the button's state: 0 opens the page after ending the other
            // tab, 1 means the page is open and the press leads back, and another value gives just
            // the click.
            if (p.m_bVehicleTab == 0) {
                EndEquipmentTab();
                p.m_bHolderKind = 0;
                OpenVehiclePage();
            } else if (p.m_bVehicleTab == 1) {
                back();
            }
            return;
        case 741:
            PlayClickSample();
            if (p.m_bEquipmentTab == 0) {
                EndVehicleTab();
                p.m_bHolderKind = 0;
                OpenEquipmentPage();
            } else if (p.m_bEquipmentTab == 1) {
                back();
            }
            return;
        default:
            break;
    }
    // The even commands are the buttons, 234 to 244 for items 0 to 5, so 240 is item 3. The odd
    // ones before them are the pictures, which UpdateEquipmentPage uses for drags.
    if (c >= 234 && c <= 244 && (c - 234) % 2 == 0) {
        const int k = (c - 234) / 2;
        if (p.m_bEquipmentTransfer) {
            // State 2 is a disabled button and must not be pressed, or its release would start a
            // transfer.
            if (p.m_abTakeEquipment[k] != 2) PressButton(p.m_abTakeEquipment[k], kPressResources);
        } else if (p.m_bEquipmentShop) {
            PlayClickSample();
            PrepareSale(k, false);
        } else if (k < 3 && p.m_bVehicleTransfer) {
            // Vehicles come in three kinds, so the buttons from 240 up do nothing on the vehicle
            // page.
            if (p.m_abTakeVehicle[k] != 2) PressButton(p.m_abTakeVehicle[k], kPressResources);
        } else if (k < 3 && p.m_bVehicleShop) {
            PlayClickSample();
            PrepareSale(k, true);
        }
        return;
    }
    if (c >= 709 && c <= 717) {
        PlayClickSample();
        const int s = c - 709;
        // Command 717 gives slot 8, past the eight holders. The range test has to come first, as
        // it keeps that slot from being used as an index.
        if (s >= 8 || p.m_abHolderButtons[s] != 0) return;
        p.m_nHolderSlot = s;
        if (EquipmentOpen(p)) p.UpdateEquipment(ResourceHolder());
        else if (VehiclesOpen(p)) p.CountVehicles(ResourceHolder());
        else return;
        // A purchase goes on when the holder changes, but a sale refers to the previous holder's
        // items, so its choice and price are dropped.
        if (!p.m_bBuying) {
            ResetEquipmentPage();
            p.m_nPrice = 0;
        }
        ShowHolderName();
    }
}

// Runs the left half from the shared pointer state. What is dropped here comes from the right
// half, so it becomes a gift from the stock or a purchase; UpdateEquipmentPanel handles the
// opposite direction.
void CGameScreen::UpdateEquipmentPage() {
    COrderPage& p = m_OrderPage;
    const ScreenLayout& t = Layout(kLayoutResources);
    // 1. Releases. The two pages share the pressed button: this page takes only the release of
    // its own take-back buttons and leaves the right page's (Give, Shop, Buy, Done) to its step.
    const bool own = m_nCommand >= 234 && m_nCommand <= 244 && (m_nCommand - 234) % 2 == 0;
    const int32_t r = own ? ReleasedCommand(kPressResources) : 0;
    if (r >= 234 && r <= 244 && (r - 234) % 2 == 0) {
        const int k = (r - 234) / 2;
        // TakeBackItem and TakeBackVehicle have no parameters, so the kind has to be stored on the
        // page before the call.
        if (p.m_bEquipmentTransfer) p.m_nItem = k, TakeBackItem();
        else if (p.m_bVehicleTransfer && k < 3) p.m_nVehicleKind = k, TakeBackVehicle();
    }
    // 2. Drags of the holder's items.
    if (g_LeftButtonState && !IsCursorCarrying() && m_bHover) {
        const int32_t c = m_nCommand;
        // Each picture's command is one below its button's. Command 237 gives k = 2, which drags
        // the sprite "Item 3" under code 9.
        if (EquipmentOpen(p) && c >= 233 && c <= 243 && (c - 233) % 2 == 0) {
            const int k = (c - 233) / 2;
            // In the shop a drag also chooses the item for sale, so the sale is already set up
            // when the item is dropped on the right half.
            if (BeginItemDrag(7 + k, t.Sprite(Numbered("Item ", k + 1))) && p.m_bEquipmentShop) PrepareSale(k, false);
        } else if (VehiclesOpen(p) && (c == 233 || c == 235 || c == 237)) {
            const int v = (c - 233) / 2;
            if (BeginItemDrag(25 + v, t.Sprite(Numbered("Item ", v + 1))) && p.m_bVehicleShop) PrepareSale(v, true);
        }
    }
    // 3. Drops on the left half.
    if (!PointerOnLeftPage()) return;
    // The code's range decides the deal, and subtracting the range's start gives the kind: 21 is
    // shop item 2. Codes 7..12 and 25..27 come from this half itself and match no branch.
    const int32_t item = GetDroppedItem();
    if (item >= 13 && item <= 18 && p.m_bEquipmentTransfer) {
        // The cursor lets go before the transfer, so the pointer is free again whatever GiveItem
        // decides.
        DropCursorSprite();
        p.m_nItem = item - 13;
        GiveItem();
    } else if (item >= 19 && item <= 24 && p.m_bEquipmentShop) {
        DropCursorSprite();
        p.m_nItem = item - 19;
        BuyItem();
    } else if (item >= 28 && item <= 30 && p.m_bVehicleTransfer) {
        DropCursorSprite();
        p.m_nVehicleKind = item - 28;
        GiveVehicle();
    } else if (item >= 31 && item <= 33 && p.m_bVehicleShop) {
        DropCursorSprite();
        p.m_nVehicleKind = item - 31;
        BuyVehicle();
    }
}

// Does no more than press buttons. What they stand for happens on release, in
// UpdateEquipmentPanel, which finds them through the same kPressResources group.
void CGameScreen::OnEquipmentPanelCommand() {
    const int32_t c = m_nCommand;
    COrderPage& p = m_OrderPage;
    auto press = [&](uint8_t& state) {
        if (state != 2) PressButton(state, kPressResources);
    };
    if (EquipmentOpen(p)) {
        if (c >= 246 && c <= 256 && (c - 246) % 2 == 0) return press(p.m_abGiveEquipment[(c - 246) / 2]);
        if (c == 270) return press(p.m_bEquipmentPrice);
    }
    if (VehiclesOpen(p)) {
        // Vehicles reuse the first three equipment commands, and the open page decides which array
        // of states is meant.
        if (c == 246 || c == 248 || c == 250) return press(p.m_abGiveVehicle[(c - 246) / 2]);
        if (c == 269) return press(p.m_bVehiclePrice);
    }
    // PagePressState returns null for other commands, so the test for 267 and 268 has to stay
    // ahead of the dereference.
    if ((EquipmentOpen(p) || VehiclesOpen(p)) && (c == 267 || c == 268)) return press(*PagePressState(c));
    switch (c) {
        case 263:
        case 264: return press(p.m_abActions[c - 263]);
        case 265: return press(p.m_bBuy);
        case 266: return press(p.m_bSell);
        default: return;
    }
}

// Runs the right half. The shop's choice must come before the drag out of the shop, because that
// drag builds its code from the item the choice has stored.
void CGameScreen::UpdateEquipmentPanel() {
    COrderPage& p = m_OrderPage;
    const ScreenLayout& t = Layout(kLayoutResources);
    // 1. Releases.
    const int32_t r = ReleasedCommand(kPressResources);
    if (p.m_bEquipmentTransfer && r >= 246 && r <= 256 && (r - 246) % 2 == 0) p.m_nItem = (r - 246) / 2, GiveItem();
    else if (p.m_bEquipmentTransfer && r == 267) OpenEquipmentShop();
    else if (p.m_bVehicleTransfer && (r == 246 || r == 248 || r == 250)) p.m_nVehicleKind = (r - 246) / 2, GiveVehicle();
    else if (p.m_bVehicleTransfer && r == 267) OpenVehicleShop();
    switch (r) {
        case 265:
            // One button completes whichever deal is set up. With neither buying nor selling
            // begun, the release does nothing.
            if (p.m_bEquipmentShop) p.m_bBuying ? BuyItem() : p.m_bSelling ? SellItem() : void();
            else if (p.m_bVehicleShop) p.m_bBuying ? BuyVehicle() : p.m_bSelling ? SellVehicle() : void();
            break;
        case 266:
            p.m_nPrice = 0;
            ResetEquipmentPage();
            // Both deal buttons are disabled after the reset, so the reset cannot leave them
            // enabled.
            p.m_bBuy = p.m_bSell = 2;
            break;
        case 268:
            if (p.m_bEquipmentShop) OpenEquipmentPage();
            else if (p.m_bVehicleShop) OpenVehiclePage();
            break;
        case 269: BuyVehicle(); break;
        case 270: BuyItem(); break;
        default: break;
    }
    // These buttons are let up here, after their action has run. Only state 1 goes back to 0, so a
    // button that the action has just disabled keeps its 2.
    if (r == 268 || r == 269 || r == 270)
        if (uint8_t* s = r == 268 ? PagePressState(r) : r == 269 ? &p.m_bVehiclePrice : &p.m_bEquipmentPrice)
            if (*s == 1) *s = 0;
    const bool down = g_LeftButtonState && m_bHover;
    const int32_t c = m_nCommand;
    // 2. Drags from the stock.
    if (down && !IsCursorCarrying()) {
        // As on the left half, the pictures have the odd commands: 249 gives "Stock 3" under code
        // 15.
        if (p.m_bEquipmentTransfer && c >= 245 && c <= 255 && (c - 245) % 2 == 0)
            BeginItemDrag(13 + (c - 245) / 2, t.Sprite(Numbered("Stock ", (c - 245) / 2 + 1)));
        else if (p.m_bVehicleTransfer && (c == 245 || c == 247 || c == 249))
            BeginItemDrag(28 + (c - 245) / 2, t.Sprite(Numbered("Stock ", (c - 245) / 2 + 1)));
    }
    // 3. The shop's choice, on a press that has not moved.
    if (down && !IsMouseDragging() && c >= 257 && c <= 262) {
        if (p.m_bEquipmentShop) {
            p.ReleaseEquipmentButtons();
            // The table turns the button into the item: 257 chooses item 1 and 260 item 0. The
            // vehicle buttons are in order and need no table.
            p.m_nItem = kShopItem[c - 257];
            p.UpdatePrice();
        } else if (p.m_bVehicleShop && c <= 259) {
            p.ReleaseVehicleButtons();
            p.m_nVehicleKind = c - 257;
            p.UpdatePrice();
        }
    }
    // 4. Drags out of the shop while the deal can be made.
    if (down && !IsCursorCarrying() && p.m_bBuy != 2 && c >= 257 && c <= 262) {
        // The picture goes by the button and the code by the chosen item: button 260 drags "Choice
        // 4" with code 19, as its item is 0.
        const ScreenSpriteElement& e = t.Sprite(Numbered("Choice ", c - 257 + 1));
        if (p.m_bEquipmentShop) BeginItemDrag(19 + p.m_nItem, e);
        else if (p.m_bVehicleShop && c <= 259) BeginItemDrag(31 + c - 257, e);
    }
    // 5. Drops on the right half.
    if (PointerOnLeftPage()) return;
    const int32_t item = GetDroppedItem();
    if (item >= 7 && item <= 12 && (p.m_bEquipmentTransfer || p.m_bEquipmentShop)) {
        DropCursorSprite();
        p.m_nItem = item - 7;
        // The same drop means two things: on the transfer page the item goes back to the stock, in
        // the shop it is sold.
        p.m_bEquipmentTransfer ? TakeBackItem() : SellItem();
    } else if (item >= 25 && item <= 27 && (p.m_bVehicleTransfer || p.m_bVehicleShop)) {
        DropCursorSprite();
        p.m_nVehicleKind = item - 25;
        p.m_bVehicleTransfer ? TakeBackVehicle() : SellVehicle();
    }
}
