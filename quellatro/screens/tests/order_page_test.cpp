// The resources page's record: its reset, the give and take-back buttons by stock, holder and
// the cap of 200, the shop's prices and buy button, the single holders' one vehicle, the holder
// buttons of the roster slots, and the vehicle operations by code.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "law/lawyer.h"
#include "map/people.h"
#include "screens/order_page.h"
#include "screen_fixture.h"

namespace {

// Checks the record behind the resources page by setting up stock, cash, prices and vehicles,
// opening a sub-page on the screen and reading the bytes it fills in. Button bytes read 0 for
// enabled and 2 for disabled, and a tab reads 1 while it is open. The page copies its numbers when
// it opens, so a test that changes the world opens the page again before reading. Vehicles belong
// to the fixture, while the gang, the holders and the lists only point at them. The last tests
// call the vehicle operations directly and then close the tabs.
class ResourcesPage : public ScreenPages {
protected:
    // Both lieutenants have to exist before RefreshRoster, which fills the roster the page takes
    // its holders from. The first one is the holder whose counts the tests set and read.
    void SetUp() override {
        ScreenPages::SetUp();
        m_lieutenant = m_world.Lieutenant(1);
        m_world.Lieutenant(2);
        m_screen->RefreshRoster();
        m_screen->m_OrderPage.Reset();
    }
    // m_vehicles belongs to this class and is destroyed before the base fixture's members, so the
    // lists in the world are emptied first and are not left pointing at freed vehicles.
    void TearDown() override {
        m_lieutenant->m_Vehicles.RemoveAll();
        m_world.leader.m_Vehicles.RemoveAll();
        ScreenPages::TearDown();
    }
    /// A vehicle by its code (0 car, 1 fast car, 3 truck), owned by the test.
    CVehicle* Vehicle(int code) {
        // A truck is a type of its own, while the other codes are cars told apart by m_Model.
        if (code == 3) {
            m_vehicles.push_back(std::make_unique<CTruck>());
        } else {
            auto car = std::make_unique<CCar>();
            car->m_Model = static_cast<uint8_t>(code);
            m_vehicles.push_back(std::move(car));
        }
        return m_vehicles.back().get();
    }
    /// Sets the gang's stock and the holder's count of page item k.
    void SetItem(int k, int stock, int held) {
        // k is the page's item number, not the index into m_Stock; kEquipmentField translates it
        // for both sides, so the gang and the holder are set for the same item.
        m_world.leader.m_Stock[kEquipmentField[k]] = stock;
        m_lieutenant->m_Stock[kEquipmentField[k]] = held;
    }
    COrderPage& Page() { return m_screen->m_OrderPage; }

    CLieutenant* m_lieutenant = nullptr;
    std::vector<std::unique_ptr<CVehicle>> m_vehicles;
};

TEST_F(ResourcesPage, ResetLeavesBothTabsAndPriceButtonsDisabled) {
    COrderPage& p = Page();
    // These fields are dirtied first so that the zeros below show Reset clearing them and not just
    // their starting values.
    p.m_abGiveEquipment[3] = 1;
    p.m_nPrice = 90;
    p.m_bBuying = 1;
    p.Reset();
    EXPECT_EQ(p.m_bVehicleTab, 2);
    EXPECT_EQ(p.m_bEquipmentTab, 2);
    EXPECT_EQ(p.m_bEquipmentPrice, 2);
    EXPECT_EQ(p.m_bVehiclePrice, 2);
    EXPECT_EQ(p.m_abGiveEquipment[3], 0);
    EXPECT_EQ(p.m_nPrice, 0);
    EXPECT_EQ(p.m_bBuying, 0);
    EXPECT_EQ(p.m_pHolderName, nullptr);
}

// Item k of the page reads the gang's and the member's fields 1, 5, 4, 3, 2, 6.
TEST_F(ResourcesPage, ItemsPairTheStockAndEquipmentFieldsInThePagesOrder) {
    for (int f = 0; f < 6; ++f) {
        // Each field gets a value of its own, so a swapped pair shows up: item 1 must read field
        // 4, which is 14 for the gang and 24 for the lieutenant.
        m_world.leader.m_Stock[f] = 10 + f;
        m_lieutenant->m_Stock[f] = 20 + f;
    }
    m_screen->OpenEquipmentPage();
    const int field[6] = {0, 4, 3, 2, 1, 5};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Page().m_abStock[k], 10 + field[k]) << k;
        EXPECT_EQ(Page().m_abHolderCounts[k], 20 + field[k]) << k;
    }
}

TEST_F(ResourcesPage, GiveAndTakeBackFollowStockHolderAndTheCap) {
    // give and take are button states. stockHas and holderHas are 1 only when the matching move is
    // possible, so stock 5 against a holder at 200 gives stockHas 0. mark is 2 when the holder is
    // at the cap of 200.
    struct Case {
        int stock, held;
        uint8_t give, stockHas, take, holderHas, mark;
    } cases[] = {
        {0, 0, 2, 0, 2, 0, 0},      // nothing either side
        {5, 0, 0, 1, 2, 0, 0},      // stock only
        {0, 3, 2, 0, 0, 1, 0},      // holder only
        {5, 200, 2, 0, 0, 1, 2},    // the holder is full whatever the stock
        {200, 3, 0, 1, 2, 0, 0},    // a full stock takes nothing back
        {200, 200, 2, 0, 2, 0, 2},  // both full
        {199, 1, 0, 1, 0, 1, 0},
    };
    // The page has six items and there are seven cases, so the first six are checked in one
    // opening and the last goes through item 0 in a second one.
    for (int k = 0; k < 6; ++k) SetItem(k, cases[k].stock, cases[k].held);
    m_screen->OpenEquipmentPage();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Page().m_abGiveEquipment[k], cases[k].give);
        EXPECT_EQ(Page().m_abStockHas[k], cases[k].stockHas);
        EXPECT_EQ(Page().m_abTakeEquipment[k], cases[k].take);
        EXPECT_EQ(Page().m_abHolderHas[k], cases[k].holderHas);
        EXPECT_EQ(Page().m_abEquipmentMarks[k], cases[k].mark);
    }
    SetItem(0, cases[6].stock, cases[6].held);
    m_screen->OpenEquipmentPage();
    EXPECT_EQ(Page().m_abGiveEquipment[0], 0);
    EXPECT_EQ(Page().m_abTakeEquipment[0], 0);
    EXPECT_EQ(Page().m_abActions[0], 2);
    EXPECT_EQ(Page().m_abActions[1], 2);
    EXPECT_EQ(Page().m_bEquipmentTab, 1);
    EXPECT_EQ(Page().m_bEquipmentTransfer, 1);
    EXPECT_EQ(m_screen->m_nLeftMode, 10);
    EXPECT_EQ(m_screen->m_nRightMode, 10);
    EXPECT_EQ(Text(Page().m_pHolderName), std::string(m_lieutenant->GetFirstName()) + " " + m_lieutenant->GetSurname());
}

TEST_F(ResourcesPage, BuyIsDisabledExactlyWhenTheCashIsBelowThePrice) {
    m_world.world.m_EquipmentPrices[2] = 500;
    struct Case {
        int32_t cash;
        uint8_t buy;
    } cases[] = {{499, 2}, {500, 0}, {501, 0}, {-1, 2}, {-600, 2}};
    // The compare must be signed: -600 is still below 500, though its size is larger than the
    // price. Cash equal to the price is enough to buy.
    for (const Case& c : cases) {
        m_world.leader.m_Cash = c.cash;
        m_screen->OpenEquipmentShop();
        // UpdatePrice works from the selected item, so the item is set before the call.
        Page().m_nItem = 2;
        Page().UpdatePrice();
        EXPECT_EQ(Page().m_bBuy, c.buy) << c.cash;
        EXPECT_EQ(Page().m_nPrice, 500);
        EXPECT_EQ(Page().m_abEquipmentMarks[2], 1);
        EXPECT_EQ(Page().m_bEquipmentPrice, 0);
        EXPECT_EQ(Page().m_bBuying, 1);
        // A change on the holder's side while buying checks the cash again.
        Page().UpdateEquipment(m_lieutenant);
        EXPECT_EQ(Page().m_bBuy, c.buy) << c.cash;
        EXPECT_EQ(Page().m_bSell, 0);
    }
}

TEST_F(ResourcesPage, SellingOffersHalfThePriceRoundedDown) {
    m_world.world.m_EquipmentPrices[1] = 301;
    m_world.world.m_VehiclePrices[2] = 1999;
    m_screen->OpenEquipmentShop();
    Page().m_nItem = 1;
    Page().StartSelling();
    // 301 / 2 gives 150 and, further down, 1999 / 2 gives 999. StartSelling takes the equipment
    // price or the vehicle price according to which shop is open.
    EXPECT_EQ(Page().m_nPrice, 150);
    EXPECT_EQ(Page().m_bSelling, 1);
    EXPECT_EQ(Page().m_bBuying, 0);
    m_screen->OpenVehicleShop();
    EXPECT_EQ(Page().m_bEquipmentShop, 0) << "only the opened sub-page is open";
    Page().m_nVehicleKind = 2;
    Page().StartSelling();
    EXPECT_EQ(Page().m_nPrice, 999);
}

TEST_F(ResourcesPage, HolderButtonsOfEmptyRosterSlotsAreDisabled) {
    m_screen->OpenEquipmentPage();
    // The fixture made two lieutenants, so slots 0 and 1 are enabled and the other six are
    // disabled.
    const uint8_t expected[8] = {0, 0, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Page().m_abHolderButtons[i], expected[i]) << i;
}

TEST_F(ResourcesPage, LieutenantVehiclesCountByKindAgainstTheGangs) {
    // Vehicle codes and page kinds differ: code 0 is kind 0, code 3 is kind 1 and code 1 is kind
    // 2. The gang has kinds 0 and 1 to give, and the lieutenant has only kind 2 to give back.
    m_world.leader.m_Vehicles.AddUnique(Vehicle(0));
    m_world.leader.m_Vehicles.AddUnique(Vehicle(0));
    m_world.leader.m_Vehicles.AddUnique(Vehicle(3));
    m_lieutenant->m_Vehicles.AddUnique(Vehicle(1));
    m_screen->OpenVehiclePage();
    const COrderPage& p = Page();
    EXPECT_EQ(p.m_abGangVehicles[0], 2);
    EXPECT_EQ(p.m_abGangVehicles[1], 1) << "a truck is the page's kind 1";
    EXPECT_EQ(p.m_abGangVehicles[2], 0);
    EXPECT_EQ(p.m_abHolderVehicles[2], 1) << "a car of sub-kind 1 is the page's kind 2";
    const uint8_t give[3] = {0, 0, 2}, take[3] = {2, 2, 0};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(p.m_abGiveVehicle[v], give[v]) << v;
        EXPECT_EQ(p.m_abTakeVehicle[v], take[v]) << v;
    }
    EXPECT_EQ(p.m_bVehicleTab, 1);
    EXPECT_EQ(p.m_bVehicleTransfer, 1);
}

TEST_F(ResourcesPage, AnAccountantOrLawyerWithAVehicleCannotGetAnother) {
    auto* a = m_world.Make<CAccountant>(26, 7);
    m_world.leader.m_pAccountant = a;
    auto* lawyer = m_world.Make<CLawyer>(27, 8);
    m_world.leader.m_pLawyer = lawyer;
    m_world.leader.m_Vehicles.AddUnique(Vehicle(0));
    m_world.leader.m_Vehicles.AddUnique(Vehicle(1));
    // Holder kind 1 is the accountant and 2 the lawyer. The gang holds codes 0 and 1, which are
    // page kinds 0 and 2, so kind 1 cannot be given even before the holder has a vehicle.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        Page().m_bHolderKind = static_cast<uint8_t>(kind);
        m_screen->OpenVehiclePage();
        EXPECT_EQ(Page().m_abGiveVehicle[0], 0) << "without a vehicle the gang's vehicles decide";
        EXPECT_EQ(Page().m_abGiveVehicle[1], 2);
        EXPECT_EQ(Page().m_abGiveVehicle[2], 0);
        // The truck is reached only through the holder's pointer and is not in the gang's list.
        // One held vehicle of any kind blocks all three give buttons, and only its own kind can be
        // taken back.
        CVehicle* held = Vehicle(3);
        if (kind == 1) a->m_pVehicle = held;
        else lawyer->m_pCar = held;
        m_screen->OpenVehiclePage();
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(Page().m_abGiveVehicle[v], 2) << v;
            EXPECT_EQ(Page().m_abVehicleMarks[v], 2) << v;
            EXPECT_EQ(Page().m_abHolderVehicles[v], v == 1 ? 1 : 0) << v;
        }
        EXPECT_EQ(Page().m_abTakeVehicle[1], 0);
        EXPECT_EQ(Page().m_pHolderName, nullptr) << "a single holder's opening shows no lieutenant's name";
    }
    // The vehicles and persons are owned elsewhere in the fixture, so the pointers to them are
    // cleared before anything is destroyed.
    a->m_pVehicle = nullptr;
    lawyer->m_pCar = nullptr;
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(ResourcesPage, VehicleOperationsMatchOnlyTheirCode) {
    CVehicle* car = Vehicle(0);
    CVehicle* fast = Vehicle(1);
    CVehicle* truck = Vehicle(3);
    EXPECT_EQ(VehicleHasCode(car, 0), 1);
    EXPECT_EQ(VehicleHasCode(fast, 1), 1);
    EXPECT_EQ(VehicleHasCode(truck, 3), 1);
    EXPECT_EQ(VehicleHasCode(truck, 1), 0);
    EXPECT_EQ(VehicleHasCode(nullptr, 0), 0);
    // The cast holds because Vehicle(0) makes a CCar. Model 2 matches none of the codes, so the
    // three answers add up to 0.
    auto* police = static_cast<CCar*>(Vehicle(0));
    police->m_Model = 2;
    EXPECT_EQ(VehicleHasCode(police, 0) + VehicleHasCode(police, 1) + VehicleHasCode(police, 3), 0)
        << "a police car has no code";
    CList<CVehicle> from, to;
    from.AddUnique(truck);
    from.AddUnique(car);
    from.AddUnique(fast);
    EXPECT_EQ(CountVehiclesOfCode(from, 0), 1);
    // Moving code 0 takes the car out of three, leaving the truck and the fast car. Taking code 3
    // then leaves the fast car, and removing code 1 empties the list.
    MoveVehicleFromList(from, to, 0);
    EXPECT_EQ(from.m_Count, 2);
    EXPECT_EQ(CountVehiclesOfCode(to, 0), 1);
    MoveVehicleFromList(from, to, 0);
    EXPECT_EQ(to.m_Count, 1) << "nothing of that code is left";
    CVehicle* out = nullptr;
    TakeVehicleFromList(from, &out, 3);
    EXPECT_EQ(out, truck);
    RemoveVehicleFromList(from, 1);
    EXPECT_EQ(from.m_Count, 0);
    // The fast car was just removed from the list and is used again here, so removal must only
    // unlink a vehicle and not free it.
    CVehicle* holder = fast;
    MoveHolderVehicleToList(holder, to, 3);
    EXPECT_EQ(holder, fast) << "another code leaves the holder";
    // The code matches this time, so the holder's pointer becomes null and the list grows to two:
    // the car moved earlier and this one.
    MoveHolderVehicleToList(holder, to, 1);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(to.m_Count, 2);
    holder = truck;
    ClearHolderVehicle(holder, 3);
    EXPECT_EQ(holder, nullptr);
    // Selling: out of the list or holder and out of the gang's vehicles.
    CGangLeader& g = m_world.leader;
    // The gang's list now holds the car and the truck. Discarding code 0 takes the car out of both
    // lists, leaving one, and discarding the holder's truck leaves none. The fixture still owns
    // both objects, so discarding must not free them.
    g.m_Vehicles.AddUnique(car);
    g.m_Vehicles.AddUnique(truck);
    g.DiscardVehicleFromList(to, 0);
    EXPECT_EQ(CountVehiclesOfCode(to, 0), 0);
    EXPECT_EQ(g.m_Vehicles.m_Count, 1);
    holder = truck;
    g.DiscardHolderVehicle(holder, 3);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(g.m_Vehicles.m_Count, 0);
}

TEST_F(ResourcesPage, EndingATabClosesItsSubPagesAndGivesUpThePurchase) {
    m_screen->OpenEquipmentShop();
    Page().m_nItem = 4;
    m_world.world.m_EquipmentPrices[4] = 80;
    // This fills in the price and the item's mark, so the checks after EndEquipmentTab show a
    // purchase in progress being cleared. An open tab goes back to 0, enabled.
    Page().UpdatePrice();
    m_screen->EndEquipmentTab();
    EXPECT_EQ(Page().m_bEquipmentShop, 0);
    EXPECT_EQ(Page().m_nPrice, 0);
    EXPECT_EQ(Page().m_bEquipmentTab, 0);
    EXPECT_EQ(Page().m_bEquipmentPrice, 2);
    EXPECT_EQ(Page().m_abEquipmentMarks[4], 0);
    Page().m_bVehicleTab = 2;
    m_screen->EndVehicleTab();
    EXPECT_EQ(Page().m_bVehicleTab, 2) << "a disabled tab stays disabled";
}

}  // namespace
