// The resources page's record and sub-page openers, and the vehicle operations by code.
#include "screens/order_page.h"

#include <cstdio>

#include "city/city.h"
#include "map/people.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "screens/game_screen.h"
#include "gang/lieutenant.h"
#include "law/lawyer.h"
#include "shell/text_label.h"

// Items 1 to 4 run in the reverse order of the stock fields: item 1 reads field 4 and item 4 reads
// field 1. The same table serves the gang's stock and a lieutenant's.
const int kEquipmentField[6] = {0, 4, 3, 2, 1, 5};

namespace {

// The ceiling of each count shown on the page. It must stay at or below 255, since the counts are
// stored in uint8_t fields.
constexpr int kCap = 200;

// Null until there is a city; the page's methods then treat the gang as having no stock and no
// vehicles.
CGangLeader* PlayerGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// Clamps before narrowing, so 260 becomes 200 instead of wrapping to 4, and -3 becomes 0.
uint8_t Capped(int32_t n) { return static_cast<uint8_t>(n < 0 ? 0 : n > kCap ? kCap : n); }

// The page's vehicle kind of each vehicle code (2 is no code).
int CodeOfPageKind(int kind) { return kind == 0 ? 0 : kind == 1 ? 3 : 1; }

}  // namespace

// The kind is tested before the cast, because m_Model is read through CCar, which is used for kind
// 13 alone. A car of a model other than 0 or 1 has no place on the page and gives -1.
int VehiclePageKind(const CVehicle* v) {
    if (!v) return -1;
    if (v->m_Kind == 12) return 1;
    if (v->m_Kind != 13) return -1;
    const uint8_t model = static_cast<const CCar*>(v)->m_Model;
    return model == 0 ? 0 : model == 1 ? 2 : -1;
}

// Compares codes by way of the page kind: a truck is page kind 1 and so code 3. A null or unlisted
// vehicle has kind -1 and matches no code, which lets callers pass an empty holder.
int VehicleHasCode(const CVehicle* v, int code) {
    const int kind = VehiclePageKind(v);
    return kind >= 0 && CodeOfPageKind(kind) == code ? 1 : 0;
}

// Unlike the page's own counts, this total is not capped at 200.
int CountVehiclesOfCode(CList<CVehicle>& list, int code) {
    int n = 0;
    for (CVehicle* v : list) n += VehicleHasCode(v, code);
    return n;
}

void TakeVehicleFromList(CList<CVehicle>& list, CVehicle** out, int code) {
    // Cleared first, so a null result tells the caller that no vehicle matched.
    if (out) *out = nullptr;
    for (CVehicle* v : list)
        if (VehicleHasCode(v, code)) {
            // The list changes while it is being walked, so the function must return right after
            // the removal. The vehicle itself is not deleted.
            list.Remove(v);
            if (out) *out = v;
            return;
        }
}

void RemoveVehicleFromList(CList<CVehicle>& list, int code) { TakeVehicleFromList(list, nullptr, code); }

void MoveVehicleFromList(CList<CVehicle>& from, CList<CVehicle>& to, int code) {
    CVehicle* v = nullptr;
    TakeVehicleFromList(from, &v, code);
    // With no match v stays null and neither list changes.
    if (v) to.AddUnique(v);
}

void MoveHolderVehicleToList(CVehicle*& holder, CList<CVehicle>& list, int code) {
    if (!VehicleHasCode(holder, code)) return;
    // The holder is a reference to the owner's pointer, so the vehicle must be added before that
    // pointer is cleared.
    list.AddUnique(holder);
    holder = nullptr;
}

void ClearHolderVehicle(CVehicle*& holder, int code) {
    if (VehicleHasCode(holder, code)) holder = nullptr;
}

// The vehicle leaves both the given list and the gang's own list before it is taken out of the
// world, so neither still points to it by then.
void CGangLeader::DiscardVehicleFromList(CList<CVehicle>& list, int code) {
    CVehicle* v = nullptr;
    TakeVehicleFromList(list, &v, code);
    if (!v) return;
    m_Vehicles.Remove(v);
    v->RemoveFromWorld();
}

void CGangLeader::DiscardHolderVehicle(CVehicle*& holder, int code) {
    if (!VehicleHasCode(holder, code)) return;
    // A copy is needed because holder refers to the owner's pointer, which is cleared before the
    // vehicle is used again.
    CVehicle* v = holder;
    holder = nullptr;
    m_Vehicles.Remove(v);
    v->RemoveFromWorld();
}

// The record -------------------------------------------------------------------------------------

void COrderPage::Reset() {
    CTextLabel* label = m_pHolderName;
    // The field is cleared before the label is deleted, so it does not hold a dead pointer in
    // between.
    m_pHolderName = nullptr;
    delete label;
    m_bSpare = 0;
    m_bVehicleTab = m_bEquipmentTab = 2;
    m_bEquipmentTransfer = m_bEquipmentShop = m_bVehicleTransfer = m_bVehicleShop = 0;
    for (int k = 0; k < 6; ++k)
        m_abGiveEquipment[k] = m_abStockHas[k] = m_abTakeEquipment[k] = m_abHolderHas[k] = m_abEquipmentMarks[k] =
            m_abStock[k] = m_abHolderCounts[k] = 0;
    for (int v = 0; v < 3; ++v)
        m_abGiveVehicle[v] = m_abGangHasVehicle[v] = m_abTakeVehicle[v] = m_abHolderHasVehicle[v] = m_abVehicleMarks[v] =
            m_abGangVehicles[v] = m_abHolderVehicles[v] = 0;
    m_abActions[0] = m_abActions[1] = 0;
    m_bBuy = m_bSell = 0;
    m_bEquipmentPrice = m_bVehiclePrice = 2;
    m_nPrice = m_nSpare = 0;
    m_bBuying = m_bSelling = 0;
    m_nItem = m_nVehicleKind = 0;
    for (uint8_t& b : m_abHolderButtons) b = 0;
    m_nHolderSlot = 0;
    for (uint8_t& b : m_abSpare) b = 0;
    m_bHolderKind = 0;
}

void COrderPage::FreeLabel() {
    delete m_pHolderName;
    // Clearing the pointer allows a second call, such as the destructor's, and makes
    // ShowHolderName create a new label next time.
    m_pHolderName = nullptr;
}

// Must run before UpdateEquipment when the stock has changed, because HolderRule reads m_abStock
// and may then override the give states set here. An item with no stock gets a disabled give
// button.
void COrderPage::UpdateStock() {
    const CGangLeader* g = PlayerGang();
    for (int k = 0; k < 6; ++k) {
        m_abStock[k] = g ? Capped(g->m_Stock[kEquipmentField[k]]) : 0;
        m_abGiveEquipment[k] = m_abStock[k] == 0 ? 2 : 0;
        m_abStockHas[k] = m_abStock[k] != 0 ? 1 : 0;
    }
}

void COrderPage::CountGangVehicles() {
    CGangLeader* g = PlayerGang();
    for (int v = 0; v < 3; ++v) m_abGangVehicles[v] = 0;
    if (g)
        for (CVehicle* v : g->m_Vehicles) {
            const int kind = VehiclePageKind(v);
            // The cap is tested before the increment, so the byte stops at 200 and cannot wrap.
            // Vehicles of kind -1 are left out, which also keeps the index in range.
            if (kind >= 0 && m_abGangVehicles[kind] < kCap) ++m_abGangVehicles[kind];
        }
    for (int v = 0; v < 3; ++v) {
        m_abGiveVehicle[v] = m_abGangVehicles[v] == 0 ? 2 : 0;
        m_abGangHasVehicle[v] = m_abGangVehicles[v] != 0 ? 1 : 0;
    }
}

void COrderPage::HolderRule(int holderCount, int stock, uint8_t& take, uint8_t& has, uint8_t& stockHas, uint8_t& give,
                            uint8_t& mark) {
    // A return needs something to return and room in the stock; a holder at the cap takes no more.
    const bool back = holderCount > 0 && stock < kCap;
    // A holder with 3 while the stock stands at 200 cannot return one: take is 2 and has is 0.
    // With 150 in stock, take is 0 and has is 1.
    take = back ? 0 : 2;
    has = back ? 1 : 0;
    // The last three outputs are written only at the cap. Below it they keep what the stock or
    // vehicle count set before, so that count has to come first.
    if (holderCount >= kCap) {
        stockHas = 0;
        give = 2;
        mark = 2;
    }
}

void COrderPage::UpdateShopButtons() {
    // Both action buttons are disabled on each refresh, whether or not a purchase is under way.
    m_abActions[0] = m_abActions[1] = 2;
    if (!m_bBuying) return;
    const CGangLeader* g = PlayerGang();
    // Cash equal to the price is enough: with a price of 100, 99 disables the button and 100
    // enables it.
    m_bBuy = g && g->m_Cash < m_nPrice ? 2 : 0;
    m_bSell = 0;
}

void COrderPage::UpdateEquipment(CGangMember* member) {
    // Only a lieutenant carries equipment: his team's own stock.
    const CLieutenant* l = AsLieutenant(member);
    for (int k = 0; k < 6; ++k) {
        // A member who is not a lieutenant counts as holding nothing, so the take buttons come out
        // disabled.
        m_abHolderCounts[k] = l ? Capped(l->m_Stock[kEquipmentField[k]]) : 0;
        HolderRule(m_abHolderCounts[k], m_abStock[k], m_abTakeEquipment[k], m_abHolderHas[k], m_abStockHas[k],
                   m_abGiveEquipment[k], m_abEquipmentMarks[k]);
    }
    UpdateShopButtons();
}

// Relies on CountGangVehicles having filled m_abGangVehicles, since HolderRule checks it for room
// and overrides the give states.
void COrderPage::CountVehicles(CGangMember* member) {
    for (uint8_t& n : m_abHolderVehicles) n = 0;
    if (CLieutenant* l = AsLieutenant(member))
        for (CVehicle* v : l->m_Vehicles) {
            const int kind = VehiclePageKind(v);
            if (kind >= 0 && m_abHolderVehicles[kind] < kCap) ++m_abHolderVehicles[kind];
        }
    for (int v = 0; v < 3; ++v)
        HolderRule(m_abHolderVehicles[v], m_abGangVehicles[v], m_abTakeVehicle[v], m_abHolderHasVehicle[v],
                   m_abGangHasVehicle[v], m_abGiveVehicle[v], m_abVehicleMarks[v]);
    UpdateShopButtons();
}

void COrderPage::UpdateSingleHolder(const CVehicle* vehicle) {
    const int held = VehiclePageKind(vehicle);
    for (int v = 0; v < 3; ++v) {
        // A held truck has page kind 1 and gives the counts 0, 1, 0. An empty holder gives -1,
        // which equals no index, so the three counts are 0.
        m_abHolderVehicles[v] = v == held ? 1 : 0;
        const bool back = m_abHolderVehicles[v] > 0 && m_abGangVehicles[v] < kCap;
        m_abTakeVehicle[v] = back ? 0 : 2;
        m_abHolderHasVehicle[v] = back ? 1 : 0;
    }
    // A single holder keeps one vehicle.
    if (vehicle)
        for (int v = 0; v < 3; ++v) {
            // This depends on the pointer and not on the page kind, so a vehicle the page does not
            // list still fills the holder's one place.
            m_abGiveVehicle[v] = 2;
            m_abGangHasVehicle[v] = 0;
            m_abVehicleMarks[v] = 2;
        }
    m_abActions[0] = m_abActions[1] = 2;
    // A price of 0 means that nothing has been chosen yet. If the chosen kind is marked
    // unavailable during a purchase, the buy, sell and price buttons are disabled instead.
    if (m_abVehicleMarks[m_nVehicleKind] != 2 && m_nPrice != 0) {
        m_bBuy = m_bSell = 0;
    } else if (m_bBuying) {
        m_bBuy = m_bSell = 2;
        m_bVehiclePrice = 2;
    }
}

void COrderPage::UpdateAccountantVehicle(CGangMember* accountant) {
    auto* a = dynamic_cast<CAccountant*>(accountant);
    // Someone who is not an accountant is handled as a holder without a vehicle.
    UpdateSingleHolder(a ? a->m_pVehicle : nullptr);
}

void COrderPage::UpdateLawyerVehicle(CGangMember* lawyer) {
    const CLawyer* l = AsLawyer(lawyer);
    UpdateSingleHolder(l ? l->m_pCar : nullptr);
}

// Starts or refreshes a purchase at the full city price. The shop flags decide whether m_nItem or
// m_nVehicleKind is used as the index, so the choice must be stored before the call.
void COrderPage::UpdatePrice() {
    m_bBuy = 0;
    const CGangLeader* g = PlayerGang();
    if (m_bEquipmentShop) {
        m_bEquipmentPrice = 0;
        m_nPrice = g_pCity ? g_pCity->m_EquipmentPrices[m_nItem] : 0;
        // Clearing first leaves the new choice as the single mark set to 1.
        ClearEquipmentMarks();
        m_abEquipmentMarks[m_nItem] = 1;
    } else if (m_bVehicleShop) {
        m_bVehiclePrice = 0;
        m_nPrice = g_pCity ? g_pCity->m_VehiclePrices[m_nVehicleKind] : 0;
        ClearVehicleMarks();
        m_abVehicleMarks[m_nVehicleKind] = 1;
    }
    if (g && g->m_Cash < m_nPrice) m_bBuy = 2;
    m_bSell = 0;
    m_bSelling = 0;
    m_bBuying = 1;
}

// Selling pays half the city price in whole numbers, so a price of 75 gives 37. Without a city the
// price is 0.
void COrderPage::StartSelling() {
    if (m_bEquipmentShop) m_nPrice = (g_pCity ? g_pCity->m_EquipmentPrices[m_nItem] : 0) / 2;
    else if (m_bVehicleShop) m_nPrice = (g_pCity ? g_pCity->m_VehiclePrices[m_nVehicleKind] : 0) / 2;
    m_bSelling = 1;
    m_bBuy = m_bSell = 0;
    m_bBuying = 0;
}

// Also clears the unavailable marks (2), so UpdateEquipment has to run afterwards to set them
// again for a holder at the cap.
void COrderPage::ClearEquipmentMarks() {
    for (uint8_t& m : m_abEquipmentMarks) m = 0;
}

void COrderPage::ClearVehicleMarks() {
    for (uint8_t& m : m_abVehicleMarks) m = 0;
}

void COrderPage::ReleaseEquipmentButtons() {
    for (int k = 0; k < 6; ++k) {
        // Pressed buttons go back to enabled, while disabled ones stay as they are.
        if (m_abTakeEquipment[k] != 2) m_abTakeEquipment[k] = 0;
        if (m_abEquipmentMarks[k] != 2) m_abEquipmentMarks[k] = 0;
    }
}

void COrderPage::ReleaseVehicleButtons() {
    for (int v = 0; v < 3; ++v) {
        if (m_abTakeVehicle[v] != 2) m_abTakeVehicle[v] = 0;
        if (m_abVehicleMarks[v] != 2) m_abVehicleMarks[v] = 0;
    }
}

// The sub-pages ---------------------------------------------------------------------------------

CGangMember* CGameScreen::ResourceHolder() {
    // The slot may lie beyond the roster, so it is checked before indexing; callers must accept
    // null.
    if (m_OrderPage.m_nHolderSlot < 0 || m_OrderPage.m_nHolderSlot >= m_nRosterCount) return nullptr;
    return m_Roster[m_OrderPage.m_nHolderSlot].m_pLieutenant;
}

void CGameScreen::ShowHolderName() {
    CGangMember* l = ResourceHolder();
    char name[64];
    std::snprintf(name, sizeof name, "%s %s", l ? l->GetFirstName() : "", l ? l->GetSurname() : "");
    const ScreenTextElement& e = Layout(kLayoutResources).Text("Holder name");
    // The label is created once and afterwards only gets new text, so changing the holder does not
    // allocate another.
    if (!m_OrderPage.m_pHolderName) m_OrderPage.m_pHolderName = CreateTextItem(e, name, 0);
    else m_OrderPage.m_pHolderName->SetText(name, e.colour2, e.colour, host::Rect{0, 0, e.width, e.height});
}

void CGameScreen::ResetEquipmentPage() {
    InvalidateElement(Layout(kLayoutResources).Sprite("Price box"));
    m_OrderPage.m_bEquipmentPrice = m_OrderPage.m_bVehiclePrice = 2;
    m_OrderPage.ClearEquipmentMarks();
    m_OrderPage.ClearVehicleMarks();
}

void CGameScreen::EndEquipmentTab() {
    COrderPage& p = m_OrderPage;
    p.m_bEquipmentTransfer = p.m_bEquipmentShop = 0;
    p.m_nPrice = 0;
    // An open tab goes back to enabled, but a disabled one must stay disabled.
    if (p.m_bEquipmentTab != 2) p.m_bEquipmentTab = 0;
    ResetEquipmentPage();
}

void CGameScreen::EndVehicleTab() {
    COrderPage& p = m_OrderPage;
    p.m_bVehicleTransfer = p.m_bVehicleShop = 0;
    p.m_nPrice = 0;
    if (p.m_bVehicleTab != 2) p.m_bVehicleTab = 0;
    ResetEquipmentPage();
}

// Steps 1 to 3 of opening a sub-page: the resources pages, a purchase under way given up, only
// the opened sub-page's flag set.
void CGameScreen::OpenResourcesSubPage(int which) {
    SetPanelMode(10, 10);
    COrderPage& p = m_OrderPage;
    // The old price is the sign of a deal under way, so it has to be tested before it is set to 0
    // below.
    if (p.m_nPrice != 0) ResetEquipmentPage();
    p.m_bEquipmentTransfer = which == 0;
    p.m_bEquipmentShop = which == 1;
    p.m_bVehicleTransfer = which == 2;
    p.m_bVehicleShop = which == 3;
    p.m_nPrice = 0;
    if (which < 2) p.m_bEquipmentTab = 1;
    else p.m_bVehicleTab = 1;
}

void CGameScreen::EnableHolderButtons() {
    // With a roster of 3, buttons 0 to 2 are enabled and 3 to 7 disabled.
    for (int i = 0; i < 8; ++i) m_OrderPage.m_abHolderButtons[i] = i < m_nRosterCount ? 0 : 2;
}

void CGameScreen::OpenEquipmentPage() {
    OpenResourcesSubPage(0);
    ShowHolderName();
    // The stock comes first because the holder's rules are worked out from it.
    m_OrderPage.UpdateStock();
    m_OrderPage.UpdateEquipment(ResourceHolder());
    EnableHolderButtons();
}

void CGameScreen::OpenEquipmentShop() {
    OpenResourcesSubPage(1);
    // The marks are cleared before UpdateEquipment, which sets them to 2 for a holder at the cap;
    // the other order would lose that.
    m_OrderPage.ClearEquipmentMarks();
    ShowHolderName();
    m_OrderPage.UpdateEquipment(ResourceHolder());
    EnableHolderButtons();
}

// The vehicle sub-pages after their first steps: the holder kind decides.
void CGameScreen::ShowVehicleHolder() {
    COrderPage& p = m_OrderPage;
    if (p.m_bHolderKind == 1) {
        p.UpdateAccountantVehicle(CurrentAccountant());
        return;
    }
    if (p.m_bHolderKind == 2) {
        p.UpdateLawyerVehicle(CurrentLawyer());
        return;
    }
    ShowHolderName();
    p.CountVehicles(ResourceHolder());
    EnableHolderButtons();
}

void CGameScreen::OpenVehiclePage() {
    OpenResourcesSubPage(2);
    // The gang's counts must be fresh before ShowVehicleHolder applies the holder's rules to them.
    m_OrderPage.CountGangVehicles();
    ShowVehicleHolder();
}

void CGameScreen::OpenVehicleShop() {
    OpenResourcesSubPage(3);
    m_OrderPage.ClearVehicleMarks();
    ShowVehicleHolder();
}

// The order panel's life cycle -------------------------------------------------------------------

void COrderPanel::Reset() {
    // The pointers are dropped without being freed, so a panel that still owns blocks or labels
    // needs Free first.
    for (uint8_t*& b : m_apBlocks) b = nullptr;
    for (CTextLabel*& l : m_apOptions) l = nullptr;
    for (uint8_t& s : m_abSelected) s = 0;
    for (int32_t& c : m_anCounters) c = 0;
    for (void*& p : m_apPointers) p = nullptr;
    for (uint8_t& f : m_abFlags) f = 0;
    m_nIndex = -1;
}

void COrderPanel::Free() {
    // Each pointer is cleared as it is freed, so Free can run again, as it does from the
    // destructor.
    for (uint8_t*& b : m_apBlocks) delete[] b, b = nullptr;
    for (CTextLabel*& l : m_apOptions) delete l, l = nullptr;
}

void COrderPanel::RedrawLabels(host::Window*) {
    for (CTextLabel* l : m_apOptions)
        if (l) l->Redraw();
}
