// The order dialog's candidate pickers: the default filter of each candidate list (which
// categories and sub-lists of the target picker an order choice may offer), and the openers of
// the picker and the business type list on one candidate list.
#include "orders/candidate_pickers.h"

#include <cstring>

#include "city/city.h"
#include "orders/business_type_list.h"
#include "orders/target_picker.h"
#include "screens/game_screen.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

namespace {

// Bytes 1..15 of the default filters of lists 0..23; G, H and G40 stand for the rival-gang
// bits, H with bits 0 and 1, G40 with bit 6.
enum : int16_t { G = -1, H = -2, G40 = -3 };
constexpr int16_t kDefaultFilters[24][15] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},  // explore
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x04, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00},  // protection
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xF9, 0xF9, 0xF9, 0x00, 0x00, 0x00, 0x00},  // extortion
    {0xFF, 0xFF, 0xFF, H, 0x0A, 0xFF, 0x0E, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
     0xFF},  // building attack
    {0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},  // purchase
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // ambush
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x06, 0x06, 0x06, 0x00, 0x02, 0x02, 0x02},  // patrol
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // street
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x02, 0x02, 0x02, 0x00, 0x02, 0x02, 0x00},  // run
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x06, 0x06, 0x06, 0x00, 0x02, 0x02, 0x02},  // guard
    {0xFF, 0xFF, 0xFF, H, 0x0A, 0xFF, 0xFF, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},     // assault
    {0xFF, 0xFF, 0xFF, H, 0x0A, 0xFF, 0xFF, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},  // intimidation
    {0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00},  // donation
    {0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x0D, 0x06, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00},  // bribe
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
     0x00},  // lawyer bribe
    {0x00, 0x00, 0x00, G40, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00,
     0x00},  // recruit hoods
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00,
     0x00},  // recruit accountants
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00,
     0x00},  // recruit lawyers
    {0xFF, 0xFF, 0xFF, H, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},     // raid
    {0x00, 0x00, 0x00, H, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00},     // kidnap
    {0xFF, 0xFF, 0xFF, H, 0x0A, 0xFF, 0xFF, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},     // kill
    {0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF},  // police
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x04, 0x04, 0x04, 0x00, 0x00, 0x00,
     0x00},  // protection-adjust
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00},  // audit
};

bool IsPremisesList(int list) {
    return (list >= 0 && list <= 9) || list == 18 || list == 21 || list == 22 || list == 24;
}

bool IsPersonList(int list) {
    return (list >= 10 && list <= 17) || list == 19 || list == 20;
}

// Byte 0 from the other bytes: bit 0 when a person byte is set, bit 1 when a premises byte is.
void SetModeByte(uint8_t f[16]) {
    bool persons = false, premises = false;
    for (int i = 1; i <= 8; ++i) persons = persons || f[i];
    for (int i = 9; i <= 15; ++i) premises = premises || f[i];
    f[0] = static_cast<uint8_t>((persons ? 1 : 0) | (premises ? 2 : 0));
}

}  // namespace

uint8_t RivalGangBits(int playerCode) {
    uint8_t g = 0x3C;
    if (playerCode >= 0 && playerCode <= 3) g = static_cast<uint8_t>(g & ~(1u << (2 + playerCode)));
    return g;
}

void CGameScreen::DefaultCandidateFilter(int32_t list) {
    if (list < 0 || list >= 24) return;
    const uint8_t g = RivalGangBits(g_pCity ? g_pCity->GetGangCode(PlayerGangNumber()) : 0);
    uint8_t* f = m_abCandidateFilters[list];
    for (int i = 0; i < 15; ++i) {
        const int16_t v = kDefaultFilters[list][i];
        f[1 + i] = static_cast<uint8_t>(v == G ? g : v == H ? (g | 3) : v == G40 ? (g | 0x40) : v);
    }
}

void CGameScreen::NarrowCandidateFilter(int32_t list) {
    uint8_t* f = m_abCandidateFilters[list];
    // The audit picker has a filter of its own; its list's bytes are only kept.
    if (list == kTargetsAudit) {
        SetModeByte(f);
        return;
    }
    const std::vector<CEntity*> candidates = m_OrderOverlay.LiveCandidates(list);
    m_TargetPicker.NarrowFilter(candidates.data(), static_cast<int32_t>(candidates.size()),
                                &m_OrderOverlay.Grid(list), f);
}

void CGameScreen::ResetCandidateFilters() {
    CTargetPicker& p = m_TargetPicker;
    for (int list = 0; list < 24; ++list) DefaultCandidateFilter(list);
    // The export picker offers the warehouses the player runs: the run list's bytes.
    std::memcpy(m_abCandidateFilters[kTargetsExport] + 1, m_abCandidateFilters[kTargetsRun] + 1, 15);
    PumpLoadingVideo();
    ++p.m_nVideoPumps;
    if (!p.m_bPersonListsBuilt || !p.m_bPremisesListsBuilt) p.Prepare();
    for (int list = 0; list < kTargetSetCount; ++list) NarrowCandidateFilter(list);
}

int CGameScreen::OpenCandidatePicker(int32_t list) {
    CTargetPicker& p = m_TargetPicker;
    if (list < 0 || list >= kTargetSetCount) return 0;
    const std::vector<CEntity*> candidates = m_OrderOverlay.LiveCandidates(list);
    p.m_pScreen = this;
    p.SetFilter(m_abCandidateFilters[list], candidates.data(), static_cast<int32_t>(candidates.size()));
    p.m_nCategory = -1;
    ShowTargetPicker(1);
    if (IsPremisesList(list)) {
        p.EnterPremisesMode();
        if (p.SelectPremisesList()) {
            p.m_abModeStates[1] = 1;
            RefreshPremisesRows();
            ShowPremisesOnMap(-1);
            return 1;
        }
    } else if (IsPersonList(list)) {
        p.EnterPersonMode();
        if (p.SelectPersonList()) {
            p.m_abModeStates[0] = 1;
            RefreshPickerRows();
            ShowPersonOnMap(-1);
            return 1;
        }
    }
    ShowTargetPicker(0);
    return 0;
}

int CGameScreen::OpenAuditPicker() {
    CTargetPicker& p = m_TargetPicker;
    uint8_t filter[16] = {4};
    p.m_pScreen = this;
    p.SetFilter(filter, nullptr, 0);
    p.EnterOwnMode();
    p.m_nCategory = -1;
    ShowTargetPicker(1);
    if (p.SelectOwnList()) {
        RefreshPickerRows();
        ShowPersonOnMap(-1);
        return 1;
    }
    ShowTargetPicker(0);
    return 0;
}

int CGameScreen::OpenRecruitPicker(int32_t kind) {
    const int list = kind == 26   ? kTargetsRecruitAccountants
                     : kind == 27 ? kTargetsRecruitLawyers
                                  : kTargetsRecruitHoods;
    return OpenCandidatePicker(list);
}

int CGameScreen::OpenBusinessTypeList() {
    CBusinessTypeList& b = m_BusinessTypeList;
    b.SetLimits(m_OrderOverlay.m_nDefaultSetUpKind, m_OrderOverlay.m_bKind0Available);
    ShowBusinessTypeList(1);
    b.EnterDefaults();
    b.m_bSelectionValid = 0;
    b.m_nCategory = -1;
    if (b.SelectCategory()) {
        RefreshBusinessTypeRows();
        return 1;
    }
    ShowBusinessTypeList(0);
    return 0;
}

void CGameScreen::PrepareOrderPickers() {
    // The builds read the whole world.
    host::CriticalSectionLock hold(WorldLock);
    m_TargetPicker.FreeLists();
    m_TargetPicker.Reset();
    m_TargetPicker.m_pScreen = this;
    m_TargetPicker.Prepare();
    ResetCandidateFilters();
}

void CGameScreen::FreeOrderPickers() {
    ShowTargetPicker(0);
    ShowBusinessTypeList(0);
    m_TargetPicker.FreeLists();
    m_BusinessTypeList.FreeRows();
}
