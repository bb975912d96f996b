/*
 * Applies the equipment page's item and vehicle actions to the world and posts them from the
 * screen. The entries read the page's selection into a record; ApplyEquipmentAction sends it to
 * ItemAction, for a lieutenant's stock, or to VehicleAction, whose FindHolder also accepts the
 * accountant and the lawyer. Both take the gang from the holder himself and look prices up again
 * rather than use the one in the record. A refused action returns 0 before anything is changed; an
 * accepted one goes through the refitting step and, when there is a screen, updates the page's
 * figures.
 */
#include "orders/equipment_actions.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "law/lawyer.h"
#include "movement/vehicle_kinds.h"
#include "orders/game_commands.h"
#include "orders/person_actions.h"
#include "orders/roster_actions.h"
#include "people/accountant.h"
#include "screens/game_screen.h"
#include "screens/order_page.h"

namespace {

constexpr int kRows = 6, kChoices = 3;
constexpr int kHolderLieutenant = 0, kHolderAccountant = 1, kHolderLawyer = 2;
// The vehicle code of each choice: car 0, truck 3, roadster 1.
constexpr int kChoiceCode[kChoices] = {0, 3, 1};
constexpr uint32_t kGangVehicle = 4;


// A vehicle holder of the record: the lieutenant, the accountant or the lawyer of a gang.
struct Holder {
    CGangLeader* gang = nullptr;
    CLieutenant* lieutenant = nullptr;
    CGangMember* person = nullptr;
    // The accountant's or lawyer's one vehicle slot, held by address so that an action can fill or
    // empty the field itself. It stays null for a lieutenant, who keeps a list.
    CVehicle** single = nullptr;
};

// Resolves the record's person under the holder kind it claims. He must have a boss and really
// hold that post in the boss's gang; otherwise the result has a null gang, which VehicleAction
// tests. Failures return an empty Holder, so a half-checked one never gets out.
Holder FindHolder(CMapObject* o, int kind) {
    Holder h;
    CGangMember* m = AsGangMember(o);
    CGangLeader* g = m ? m->m_pBoss : nullptr;
    if (!g) return h;
    if (kind == kHolderLieutenant) {
        h.lieutenant = AsLieutenant(o);
        if (LieutenantGang(h.lieutenant) != g) return {};
    } else if (kind == kHolderAccountant) {
        if (!g->m_pAccountant || g->m_pAccountant != m) return {};
        h.single = &g->m_pAccountant->m_pVehicle;
    } else if (kind == kHolderLawyer) {
        CLawyer* lawyer = AsLawyer(m);
        if (!lawyer || g->m_pLawyer != m) return {};
        h.single = &lawyer->m_pCar;
    } else {
        return {};
    }
    h.gang = g;
    h.person = m;
    return h;
}

// The accountant gets no refit here. For the lawyer a null screen is replaced by the one on the
// window layer, and the second argument tells the two cases apart: 1 when the caller passed a
// screen, 0 when it was looked up.
void RefitHolder(const Holder& h, CGameScreen* s) {
    if (h.lieutenant) return RefitLieutenant(h.lieutenant, s);
    if (h.person != h.gang->m_pLawyer) return;
    CGameScreen* here = s ? s : FindGameScreen();
    if (here) here->RefitLawyerOrders(h.person, s ? 1 : 0);
}

// Choice 1 makes a truck; 0 and 2 both make a car, with model 0 and model 1. The caller has
// already limited the choice to 0..2.
CVehicle* NewVehicle(int choice) {
    if (choice == 1) {
        auto* truck = new CTruck;
        truck->m_AnimSet = 17;
        return truck;
    }
    auto* car = new CCar;
    car->SetModel(choice == 0 ? 0 : 1);
    return car;
}

void ShowEquipment(CGameScreen* s, CGangMember* holder) {
    COrderPage& p = s->m_OrderPage;
    p.UpdateStock();
    p.UpdateEquipment(holder);
}

void ShowVehicles(CGameScreen* s, const Holder& h) {
    COrderPage& p = s->m_OrderPage;
    p.CountGangVehicles();
    if (h.lieutenant) p.CountVehicles(h.lieutenant);
    else if (h.person == h.gang->m_pLawyer) p.UpdateLawyerVehicle(h.person);
    else p.UpdateAccountantVehicle(h.person);
}

int ItemAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    CLieutenant* l = AsLieutenant(a.ref[0]);
    CGangLeader* g = LieutenantGang(l);
    if (!g) return 0;
    const int row = a.byte0;
    // Any other row names no count: nothing moves, but the orders are fitted all the same.
    if (row < kRows) {
        const int k = kEquipmentField[row];
        int32_t& mine = l->m_Stock[k];
        int32_t& stock = g->m_Stock[k];
        switch (id) {
            case kActGiveItem:
                if (stock < 1) return 0;
                // One item changes sides, so the sum of the two counts stays the same: a stock of
                // 5 and 2 of his own become 4 and 3.
                --stock, ++mine;
                break;
            case kActTakeItem:
                if (mine < 1) return 0;
                ++stock, --mine;
                break;
            case kActBuyItem: {
                const int32_t price = ItemPrice(row);
                if (g->m_Cash < price) return 0;
                // A bought item goes straight to the lieutenant; the gang's stock is not touched.
                g->m_Cash -= price;
                ++mine;
                break;
            }
            case kActSellItem:
                if (mine < 1) return 0;
                // Whole-number division drops the odd half: an item priced 25 brings 12.
                g->m_Cash += SalePrice(ItemPrice(row));
                --mine;
                break;
            default: return 0;
        }
    }
    RefitLieutenant(l, s);
    if (s) {
        ShowEquipment(s, l);
        // The count is read after the sale: when the lieutenant's last item of the row has just
        // gone, the page's sell and price fields are reset.
        if (id == kActSellItem && row < kRows && l->m_Stock[kEquipmentField[row]] == 0) {
            s->m_OrderPage.m_bSell = 2;
            s->m_OrderPage.m_bEquipmentPrice = 2;
            s->m_OrderPage.m_nPrice = 0;
        }
    }
    return 1;
}

int VehicleAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    const Holder h = FindHolder(a.ref[0], a.byte1);
    const int choice = a.byte0;
    if (!h.gang || choice >= kChoices) return 0;
    const int code = kChoiceCode[choice];
    CGangLeader* g = h.gang;
    switch (id) {
        case kActGiveVehicle:
            // A lieutenant's list can take a further vehicle, whereas the single slot is filled
            // only when it is empty, so a vehicle already there is not overwritten.
            if (h.lieutenant) MoveVehicleFromList(g->m_Vehicles, h.lieutenant->m_Vehicles, code);
            else if (!*h.single) TakeVehicleFromList(g->m_Vehicles, h.single, code);
            break;
        case kActTakeVehicle:
            if (h.lieutenant) MoveVehicleFromList(h.lieutenant->m_Vehicles, g->m_Vehicles, code);
            else MoveHolderVehicleToList(*h.single, g->m_Vehicles, code);
            break;
        case kActBuyVehicle: {
            const int32_t price = VehiclePrice(choice);
            // Cash is tested before the vehicle is created, so a refusal leaves nothing to undo.
            if (g->m_Cash < price) return 0;
            g->m_Cash -= price;
            CVehicle* v = NewVehicle(choice);
            v->ParkNear(g->m_BasePos);
            v->m_Flags |= kGangVehicle;
            if (h.lieutenant) {
                h.lieutenant->m_Vehicles.AddUnique(v);
            } else {
                // The vehicle being replaced goes to the gang's list first; overwriting the slot
                // alone would lose the pointer to it.
                if (*h.single) g->m_Vehicles.AddUnique(*h.single);
                *h.single = v;
            }
            break;
        }
        case kActSellVehicle: {
            const bool has = h.lieutenant ? CountVehiclesOfCode(h.lieutenant->m_Vehicles, code) > 0
                                          : VehicleHasCode(*h.single, code) != 0;
            // Tested before the cash is paid, so a holder without a vehicle of this kind earns
            // nothing.
            if (!has) return 0;
            g->m_Cash += SalePrice(VehiclePrice(choice));
            if (h.lieutenant) g->DiscardVehicleFromList(h.lieutenant->m_Vehicles, code);
            else g->DiscardHolderVehicle(*h.single, code);
            break;
        }
        default: return 0;
    }
    RefitHolder(h, s);
    if (s) ShowVehicles(s, h);
    return 1;
}

}  // namespace

int32_t ItemPrice(int row) { return g_pCity && row >= 0 && row < kRows ? g_pCity->m_EquipmentPrices[row] : 0; }
int32_t VehiclePrice(int choice) {
    return g_pCity && choice >= 0 && choice < kChoices ? g_pCity->m_VehiclePrices[choice] : 0;
}

// Relies on the item ids lying at or below kActSellItem and the vehicle ids above it; an item
// action numbered higher would be handled as a vehicle action.
int ApplyEquipmentAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    return id <= kActSellItem ? ItemAction(id, a, s) : VehicleAction(id, a, s);
}

// The entries -------------------------------------------------------------------------------

namespace {

// Sets no gang byte, since ItemAction takes the gang from the lieutenant. The page's price goes
// along in value, but the charge comes from ItemPrice when the action is applied.
void PostItem(CGameScreen* s, int id) {
    COrderPage& p = s->m_OrderPage;
    CGangMember* holder = s->ResourceHolder();
    if (!holder) return;
    PersonActionArgs a;
    a.ref[0] = holder;
    a.byte0 = static_cast<uint8_t>(p.m_nItem);
    a.value = p.m_nPrice;
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

void PostVehicle(CGameScreen* s, int id) {
    COrderPage& p = s->m_OrderPage;
    // The page's holder kind picks the person and also travels in byte1, where FindHolder checks
    // the person against it. Any kind other than accountant or lawyer falls to ResourceHolder.
    CGangMember* holder = p.m_bHolderKind == kHolderAccountant ? s->CurrentAccountant()
                          : p.m_bHolderKind == kHolderLawyer  ? s->CurrentLawyer()
                                                              : s->ResourceHolder();
    if (!holder) return;
    PersonActionArgs a;
    a.ref[0] = holder;
    a.byte0 = static_cast<uint8_t>(p.m_nVehicleKind);
    a.byte1 = p.m_bHolderKind;
    a.value = p.m_nPrice;
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::GiveItem() { PostItem(this, kActGiveItem); }
void CGameScreen::TakeBackItem() { PostItem(this, kActTakeItem); }
void CGameScreen::BuyItem() { PostItem(this, kActBuyItem); }
void CGameScreen::SellItem() { PostItem(this, kActSellItem); }
void CGameScreen::GiveVehicle() { PostVehicle(this, kActGiveVehicle); }
void CGameScreen::TakeBackVehicle() { PostVehicle(this, kActTakeVehicle); }
void CGameScreen::BuyVehicle() { PostVehicle(this, kActBuyVehicle); }
void CGameScreen::SellVehicle() { PostVehicle(this, kActSellVehicle); }
