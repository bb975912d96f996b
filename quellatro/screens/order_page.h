// The resources page's record: the counts it shows of the gang's stock and a holder's equipment
// and vehicles, and the state of every button, recomputed from the gang, the holder and the
// city's prices after each change; and the operations that move, count and discard vehicles by
// their code. The screen set owns one.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CTextLabel;
class CGangMember;
class CGangLeader;
class CVehicle;

/// A page button's state: 0 enabled, 1 pressed, 2 disabled; a tab is 1 while open.
/// A mark: 0 clear, 1 chosen, 2 unavailable.
class COrderPage {
public:
    COrderPage() = default;
    ~COrderPage() { FreeLabel(); }
    COrderPage(const COrderPage&) = delete;
    COrderPage& operator=(const COrderPage&) = delete;

    /// Every field to its idle value: both tabs disabled, both price buttons disabled.
    void Reset();
    void FreeLabel();
    void UpdateStock();
    void CountGangVehicles();
    void UpdateEquipment(CGangMember* member);
    void CountVehicles(CGangMember* member);
    void UpdateAccountantVehicle(CGangMember* accountant);
    void UpdateLawyerVehicle(CGangMember* lawyer);
    void UpdatePrice();
    void StartSelling();
    void ClearEquipmentMarks();
    void ClearVehicleMarks();
    void ReleaseEquipmentButtons();
    void ReleaseVehicleButtons();

    uint8_t m_bSpare = 0;
    uint8_t m_bVehicleTab = 2;
    uint8_t m_bEquipmentTab = 2;
    uint8_t m_bEquipmentTransfer = 0, m_bEquipmentShop = 0;
    uint8_t m_abGiveEquipment[6] = {};
    uint8_t m_abStockHas[6] = {};
    uint8_t m_abTakeEquipment[6] = {};
    uint8_t m_abHolderHas[6] = {};
    uint8_t m_abEquipmentMarks[6] = {};
    uint8_t m_abActions[2] = {};
    uint8_t m_bBuy = 0, m_bSell = 0;
    uint8_t m_bEquipmentPrice = 2, m_bVehiclePrice = 2;
    uint8_t m_abStock[6] = {};
    uint8_t m_abHolderCounts[6] = {};
    uint8_t m_bVehicleTransfer = 0, m_bVehicleShop = 0;
    uint8_t m_abGiveVehicle[3] = {};
    uint8_t m_abGangHasVehicle[3] = {};
    uint8_t m_abTakeVehicle[3] = {};
    uint8_t m_abHolderHasVehicle[3] = {};
    uint8_t m_abVehicleMarks[3] = {};
    uint8_t m_abGangVehicles[3] = {};
    uint8_t m_abHolderVehicles[3] = {};
    int32_t m_nPrice = 0;
    int32_t m_nSpare = 0;
    uint8_t m_bBuying = 0, m_bSelling = 0;
    int32_t m_nItem = 0;
    int32_t m_nVehicleKind = 0;
    uint8_t m_abHolderButtons[8] = {};
    int32_t m_nHolderSlot = 0;
    uint8_t m_abSpare[4] = {};
    CTextLabel* m_pHolderName = nullptr;
    /// 0 a lieutenant, 1 the accountant, 2 the lawyer.
    uint8_t m_bHolderKind = 0;
    /// The order buttons of the pages (739 to 745).
    uint8_t m_abOrderButtons[7] = {};

    /// The Members, Vehicles and Equipment row as this page shows it: its Vehicles and Equipment
    /// buttons are the page's two tabs, so what they show is what pressing them does.
    void ResourcesRowStates(uint8_t (&states)[3]) const {
        states[0] = m_abOrderButtons[0];
        states[1] = m_bVehicleTab;
        states[2] = m_bEquipmentTab;
    }

private:
    /// The take-back rules and the 200 cap of one item or vehicle kind.
    static void HolderRule(int holderCount, int stock, uint8_t& take, uint8_t& has, uint8_t& stockHas, uint8_t& give,
                           uint8_t& mark);
    /// The action buttons, and the buy and sell buttons while buying.
    void UpdateShopButtons();
    void UpdateSingleHolder(const CVehicle* vehicle);
};

/// The page's field of each gang stock and member equipment field for page item 0..5.
extern const int kEquipmentField[6];
/// The page's vehicle kind 0..2 of a vehicle (car of sub-kind 0, truck, car of sub-kind 1); -1 for others.
int VehiclePageKind(const CVehicle* vehicle);
/// 1 when the vehicle has the code (0 car of sub-kind 0, 1 car of sub-kind 1, 3 truck).
int VehicleHasCode(const CVehicle* vehicle, int code);
int CountVehiclesOfCode(CList<CVehicle>& list, int code);
/// The first vehicle of the code in `from` goes to the end of `to`.
void MoveVehicleFromList(CList<CVehicle>& from, CList<CVehicle>& to, int code);
/// A single holder's vehicle of the code goes to the list (once).
void MoveHolderVehicleToList(CVehicle*& holder, CList<CVehicle>& list, int code);
/// The first vehicle of the code is taken out of the list, and handed out.
void TakeVehicleFromList(CList<CVehicle>& list, CVehicle** out, int code);
void RemoveVehicleFromList(CList<CVehicle>& list, int code);
void ClearHolderVehicle(CVehicle*& holder, int code);

namespace host {
class Window;
}

/// The order panel record of the order dialogs, whose life cycle the screen set runs: five
/// owned memory blocks, an option list of 11 labels with their selection bytes, counters,
/// pointers and flags, and one index that is -1 when nothing is chosen.
class COrderPanel {
public:
    COrderPanel() = default;
    ~COrderPanel() { Free(); }
    COrderPanel(const COrderPanel&) = delete;
    COrderPanel& operator=(const COrderPanel&) = delete;

    /// Everything zero (nothing freed), the index -1.
    void Reset();
    /// Frees the five blocks and the 11 labels.
    void Free();
    void FreePanel() { Free(); }
    /// Renders the 11 labels again after a display change.
    void RedrawLabels(host::Window* window);

    uint8_t* m_apBlocks[5] = {};
    CTextLabel* m_apOptions[11] = {};
    uint8_t m_abSelected[11] = {};
    int32_t m_anCounters[4] = {};
    void* m_apPointers[2] = {};
    uint8_t m_abFlags[4] = {};
    int32_t m_nIndex = -1;
};
