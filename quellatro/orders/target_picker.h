// The target picker of the order panel: the candidate persons and premises an order can be
// aimed at, by category and sorted by name, as the local player's gang sees the city, and the
// paged selection over them (modes, categories, sub-choices, filters, rows, name search and the
// highlight on the maps). It never owns the persons or tiles it lists.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/bit_grid.h"
#include "map/plot.h"

class CEntity;
class CGangLeader;
class CGameScreen;
class CMapTile;
class CTextLabel;
class CTextField;

/// A listed person and his id: rows and picks find him again by id, so a person the
/// simulation has removed since the lists were built is skipped rather than read.
struct TargetPerson {
    CEntity* person = nullptr;
    int32_t id = -1;
};

class CTargetPicker {
public:
    static constexpr int kPersonLists = 60;
    static constexpr int kPremisesLists = 55;
    static constexpr int kListCount = kPersonLists + kPremisesLists;
    static constexpr int kRows = 11;
    /// The persons of the player's lawyer's cases: those the gang pays.
    static constexpr int kLawyerCases = 8;

    /// The highlight grid over the city's tiles; the lists wait for Reset.
    CTargetPicker();
    ~CTargetPicker();
    CTargetPicker(const CTargetPicker&) = delete;
    CTargetPicker& operator=(const CTargetPicker&) = delete;

    // Lists ----------------------------------------------------------------------------------
    /// Forgets the lists (without freeing them), clears the selection and takes the player's
    /// gang and the four gangs from the city; the filter back to everything.
    void Reset();
    void FreeLists();
    /// Redraws each row label there is; the last result (1 when there is none).
    int RedrawRows();
    /// Builds what is not built yet, then chooses the modes.
    void Prepare();
    void BuildPersonLists();
    void BuildPremisesLists();
    /// List 30 from the player's lieutenant list alone.
    void RebuildOwnLieutenants();
    /// The lawyer's cases list.
    void RebuildLawyerCases();
    /// Lists 11..17, 30 and 41..47.
    void RebuildGangLists();
    /// "Surname, First name", with glyph 141 in front for a known, unassigned gang member
    /// whose bit 6 is set; the colour 0 or the palette colour of a known member's gang. The
    /// text lives in a shared buffer until the next call.
    const char* DescribePersonRow(CEntity* person, uint8_t* colour);

    // Selection ------------------------------------------------------------------------------
    void SetFilter(const uint8_t filter[16], CEntity* const* allowed, int32_t count);
    void ClearFilter();
    /// Keeps in the filter only the sub-choices with a candidate in the person set (mode 0)
    /// or inside the area (mode 1), and rebuilds byte 0.
    void NarrowFilter(CEntity* const* persons, int32_t count, const CBitGrid* area, uint8_t filter[16]);
    void EnterPersonMode();
    void EnterPremisesMode();
    void EnterOwnMode();
    void EnterBribedMode();
    void ChooseModes();
    /// Resolve the category and sub-choice of modes 0..3 to a list and show it; 0 when the
    /// automatic choice finds nothing.
    int SelectPersonList();
    int SelectPremisesList();
    int SelectOwnList();
    int SelectBribedList();
    void ShowPersons(const TargetPerson* list, int32_t count);
    void ShowPremises(CMapTile* const* list, int32_t count);
    /// The name entry of the picker's own field; 1 when an entry was found.
    int FindByName(int32_t window, const char* text);
    void GetSelectedPremises(int* category, EconomicsRef* record);

    /// The listed person at an index of a person list, found again by id; null when gone.
    CEntity* ListedPerson(int list, int index) const;
    /// The shown person at an index, found again by id; null when gone or outside.
    CEntity* ShownPerson(int index) const;
    CMapTile* ShownPremises(int index) const;
    /// The list a mode, category and sub-choice show (-1 none).
    static int ListOf(int mode, int category, int subChoice);
    int32_t Count(int list) const { return list >= 0 && list < kListCount ? m_anCounts[list] : 0; }
    const CBitGrid* TileGrid(int list) const;
    int32_t ShownCount() const { return m_nMode == 1 ? m_nShownPremisesCount : m_nShownCount; }
    /// The next selection of the current mode.
    int SelectCurrentMode();

    // Fields, in the picker's order ----------------------------------------------------------
    std::vector<TargetPerson> m_aPersonLists[kPersonLists];
    std::vector<CMapTile*> m_aPremisesLists[kPremisesLists];
    CBitGrid m_aTileGrids[kPremisesLists];
    uint8_t m_bPersonListsBuilt = 0;
    uint8_t m_bPremisesListsBuilt = 0;
    int32_t m_anCounts[kListCount] = {};
    int32_t m_anFill[kListCount] = {};
    uint32_t m_dwPlayerBit = 1;
    int32_t m_nPlayerGang = 0;
    CGangLeader* m_apGangs[4] = {};
    int32_t m_nTilesWide = 200;

    uint8_t m_bOpen = 0;
    int32_t m_nCategory = 0;
    uint8_t m_abCategoryStates[10] = {};
    int32_t m_nSubChoice = 0;
    uint8_t m_abSubChoiceStates[10] = {};
    /// Close (173), page up (174), page down (175).
    uint8_t m_abButtonStates[3] = {};
    CTextLabel* m_apRowLabels[kRows] = {};
    uint8_t m_abRowMarks[kRows] = {};
    uint8_t m_abRowColours[kRows] = {};
    uint8_t m_abRowFlagA[kRows] = {};
    uint8_t m_abRowFlagB[kRows] = {};
    std::vector<TargetPerson> m_ShownPersons;
    int32_t m_nShownCount = 0;
    int32_t m_nTopRow = 0;
    int32_t m_nSelected = 0;
    CTextField* m_pNameField = nullptr;
    uint8_t m_bSelectionValid = 0;
    /// 0 persons, 1 premises, 2 own people, 3 bribed persons.
    int32_t m_nMode = 0;
    std::vector<CMapTile*> m_ShownPremises;
    int32_t m_nShownPremisesCount = 0;
    uint8_t m_abModeStates[4] = {};
    const CBitGrid* m_pShownGrid = nullptr;
    uint8_t m_bNothingToChoose = 0;
    /// One of m_abButtonStates while held, else null.
    uint8_t* m_pPressed = nullptr;
    CBitGrid m_Highlight;
    uint8_t m_abFilter[16] = {};
    CGameScreen* m_pScreen = nullptr;
    /// The allowed persons, sorted by id.
    std::vector<TargetPerson> m_Allowed;
    uint8_t m_bAllowedGiven = 0;
    int32_t m_nShownIndex = -1;
    /// How often the builds and the filters reset let the loading video move on.
    int32_t m_nVideoPumps = 0;

private:
    template <class Visit>
    void VisitPersons(Visit&& visit, bool gangsOnly);
    void AllocatePersonLists(int first, int last);
    void SortPersonList(int list);
    void FreePersonList(int list);
    int SelectInMode(int mode);
    bool AllowedHas(const TargetPerson& p) const;
    const CBitGrid* ShowArea() const;
};

/// The sort orders of the lists: surnames, then first names, byte by byte unsigned; the
/// premises by their economics record names.
int32_t ComparePersonNames(const void* a, const void* b, void* picker);
int32_t ComparePremisesNames(const void* a, const void* b, void* picker);
/// The name of a tile's economics record ("" for none).
const char* PremisesName(CMapTile* tile);
/// Two names byte by byte as unsigned characters, a shorter name first on a common start.
int CompareNameBytes(const char* a, const char* b);
/// 1 on the frame a key of the key table goes down; wasDown keeps its last state.
int TakeKeyPress(uint8_t& wasDown, uint8_t code);
