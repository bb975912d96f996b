// The order panel's state, one per game screen: the order choice being given with the dialog's
// working fields, and the target overlay: for every order choice with targets a grid over the
// city's tiles that marks where the order may be aimed and the list of candidate objects (the
// runners of the marked buildings, or persons standing in them). Picking a choice copies its
// grid into the candidate mask that the map views draw, and a click on a marked tile finds its
// candidate in the tile-to-candidate table. Everything is seen from the local player's gang.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/bit_grid.h"
#include "map/map_object.h"
#include "ui/placement_record.h"

class CTextLabel;
class CEntity;
class CGangLeader;
class COrder;
struct EconomicsRef;

/// The target sets in the order of their candidate lists.
enum TargetSet : int {
    kTargetsExplore, kTargetsProtection, kTargetsExtortion, kTargetsBuildingAttack, kTargetsPurchase,
    kTargetsAmbush, kTargetsPatrol, kTargetsStreet, kTargetsRun, kTargetsGuard, kTargetsAssault,
    kTargetsIntimidation, kTargetsDonation, kTargetsBribe, kTargetsLawyerBribe, kTargetsRecruitHoods,
    kTargetsRecruitAccountants, kTargetsRecruitLawyers, kTargetsRaid, kTargetsKidnap, kTargetsKill,
    kTargetsPolice, kTargetsProtectionAdjust, kTargetsAudit, kTargetsExport, kTargetSetCount
};

/// The business kinds that have a set-up grid: 0, 1, 3, 8 and 9, at these indexes.
enum SetUpGrid : int { kSetUpKind0, kSetUpKind1, kSetUpKind3, kSetUpKind8, kSetUpKind9, kSetUpGridCount };

class COrderTargetOverlay : public CListener {
public:
    /// Grids sized from the city's blocks (5 tiles a block), the spare grids empty.
    COrderTargetOverlay();
    ~COrderTargetOverlay() override;
    COrderTargetOverlay(const COrderTargetOverlay&) = delete;
    COrderTargetOverlay& operator=(const COrderTargetOverlay&) = delete;

    /// The choice that shows an order of the type; 0 for a type without one.
    static int OrderTypeToChoice(int type);

    // Life cycle (the game screen's).
    /// Resets the dialog fields, scans the city for every target set and sets the order
    /// buttons; expects a cleared overlay.
    void Rebuild();
    /// Scans the city for one target set again, its grid and candidates anew.
    void RescanSet(int set);
    /// Frees the candidate lists, the tile-to-candidate table and the labels; clears the mask.
    void Clear();
    /// Redraws each label there is; the last result (1 when there is none).
    int RedrawLabels();

    // Showing targets (the order dialogs and the order detail panel).
    /// The grid into the candidate mask; each candidate standing on a masked tile fills the
    /// table cells of its building's tiles that are still empty.
    void ShowTargets(CEntity* const* candidates, int32_t count, const CBitGrid& grid);
    /// A target set's own list with its grid.
    void ShowTargetSet(int set);
    /// The set-up grid of business kind 0, 1, 3, 8 or 9; other kinds nothing.
    void ShowBusinessKind(int kind);
    /// The recruit targets of person kind 29, 26 or 27; other kinds nothing.
    void ShowRecruitKind(int personKind);
    void AllowAllTargets();
    void MarkTargetBuilding(int x, int y);
    /// The selection grid as the dialog shows an order: its block area as block interiors, its
    /// tile area as it is, else the building at its position.
    void SelectOrderArea(const COrder& order);
    /// Shape 1 a cell, 3 a street piece, 8 the ring around a cell, 9 the 3 x 3 square.
    void MarkShape(int x, int y, int shape, CBitGrid* grid = nullptr);
    CBitGrid& BlocksToInteriors(const CBitGrid& blocks);
    CBitGrid& TilesToBlocks(const CBitGrid& tiles);
    /// The one interior tile of the block that is masked and of the category (and record,
    /// unless null for any); 0 unless exactly one passes.
    int FindCategoryTileInBlock(int bx, int by, int category, const EconomicsRef* record, int* x, int* y);
    int CountReachableSelected();
    int IsNearPlayerTerritory(int x, int y);
    /// The candidate of a clicked tile; null when none.
    CEntity* CandidateAt(int x, int y) const;

    // The working list of candidates, kept in ascending object id without duplicates.
    void AddCandidate(CEntity* object);
    void CollectKnownHoods();
    void AddMembersAtHome(CGangLeader* leader);
    std::vector<CEntity*> GetWorkList() const { return m_WorkList; }
    /// Empties the list; its former count.
    int32_t ReleaseWorkList();

    /// Derives the set-up grids of kinds 3, 8 and 9 from kind 1, and thins kind 0.
    void BuildSetUpGrids();
    /// Sets the 32 order button states from the targets.
    void UpdateButtonStates();

    CBitGrid& Grid(int set) { return m_aTargetGrids[set]; }
    const std::vector<CEntity*>& Candidates(int set) const { return m_aCandidates[set]; }
    /// A target set's candidates found again by id: those the simulation removed since the
    /// scan are left out, and one replaced under the same id is the new object.
    std::vector<CEntity*> LiveCandidates(int set) const;
    /// A text dump of every grid and list (the same for the same city).
    std::string Dump() const;

    // Dialog fields (the order dialogs' own; reset by Rebuild).
    int32_t m_nChoice = 0;
    int32_t m_nCarrierClass = 0;
    int32_t m_nSelectedCandidate = -1;
    uint8_t m_abDefaults[2] = {2, 2};
    int32_t m_nDialogValue = 13;
    /// The default set-up business kind and whether kind 0 has sites (UpdateButtonStates).
    int32_t m_nDefaultSetUpKind = 0;
    int32_t m_bKind0Available = 0;

    // Grids.
    CBitGrid m_BlockGrid;
    CBitGrid m_InteriorGrid;
    CBitGrid m_SelectionGrid;
    CBitGrid m_CandidateMask;
    CBitGrid m_DialogGrid;
    CBitGrid m_aTargetGrids[kTargetSetCount];
    /// The unchanged copies that claims give back within.
    CBitGrid m_ExploreCopy, m_ProtectionCopy, m_PatrolCopy, m_PoliceCopy;
    CBitGrid m_aSetUpGrids[kSetUpGridCount];
    CBitGrid m_aSpareGrids[11];

    /// Four pages of eight buttons: 0 enabled, 1 pressed, 2 disabled.
    uint8_t m_abButtonStates[32] = {};

    /// The candidate lists, exact size (empty: no storage), and their ids.
    std::vector<CEntity*> m_aCandidates[kTargetSetCount];
    std::vector<int32_t> m_aCandidateIds[kTargetSetCount];
    /// One candidate per tile (row-major), empty while not allocated.
    std::vector<CEntity*> m_TileCandidates;
    /// How often the loading video was pumped by the last rebuild.
    int32_t m_nVideoPumps = 0;

    // The order card the management screens show (the order dialogs fill it).
    uint8_t m_bShowsCard = 0;
    /// The card's full button set; the short set otherwise.
    uint8_t m_bFullCard = 0;
    /// The full set: buttons 187, 188, 189 (first picture), 189 (second picture), 190, 191
    /// and the indicator value of 192.
    uint8_t m_abFullStates[7] = {};
    /// The short set: buttons 196, 194, 193.
    uint8_t m_abShortStates[3] = {};
    /// The four text lines, owned.
    CTextLabel* m_apLines[4] = {};
    uint8_t m_bOptionBox = 0;
    uint8_t m_abOptionStates[2] = {};
    int32_t m_nOptionIndicator = 0;
    uint8_t m_bCostBox = 0;
    int32_t m_nCost = 0;
    uint8_t m_bKindChoice = 0;
    /// 26, 27 or 29.
    uint8_t m_bTargetKind = 0;
    /// The overlay's two flags: an order is being given; it picks a person for it.
    uint8_t m_bGivingOrder = 0;
    uint8_t m_bPickingPerson = 0;
    /// The order dialog's business-site-missing flag: 0 once a site for a set-up is placed.
    uint8_t m_bBusinessSiteMissing = 1;

    // The order dialog (the card's fields above: m_bShowsCard open, m_bFullCard editing, the
    // full states cancel, option A, B, C, D, OK and people, the short states edit, next and
    // previous, the option box the level, the cost box the amount, the kind choice the
    // recruit title with m_bTargetKind the recruit kind, m_bPickingPerson wants-person).
    /// The queued order being edited or waiting for the repeat answer; -1 for none.
    int32_t m_nQueuedKey = -1;
    int32_t m_nShownIndex = 0, m_nShownCount = 0;
    uint8_t m_bNewOrderButton = 0;
    int32_t m_nMaxPeople = 9;
    int32_t m_nLevel = 2;
    uint8_t m_bAreaMissing = 0, m_bPersonMissing = 0, m_bFrontMissing = 0;
    uint8_t m_bWantsLocation = 0, m_bAreaOrPerson = 0;
    CEntity* m_pTargetPerson = nullptr;
    /// The team member the order is given to; null for the whole team.
    CEntity* m_pChosenMember = nullptr;
    int32_t m_nBusinessType = 0;
    uint8_t m_bBusinessClass = 0;
    int32_t m_nFrontX = -1, m_nFrontY = -1;
    uint8_t m_bConfirmedRepeat = 0;
    /// The pressed button whose action runs on its release; 0 for none.
    int32_t m_nPendingButton = 0;
    uint8_t m_bSecondaryDown = 0;
    /// The texts of the recipient, title, prompt and info lines as last set.
    std::string m_asLines[4];
    /// The front chooser of a premises business (the screen points at it while shown), and
    /// which directions belong to one front building.
    PlacementRecord m_FrontChooser;
    uint8_t m_abFrontLinks[8][8] = {};

private:
    void ScanTargets();
    void ScanSet(int set);
    void BuildSetUpSites();
    std::vector<CEntity*> m_WorkList;
    int m_TilesWide = 200, m_TilesHigh = 160, m_BlocksWide = 40, m_BlocksHigh = 32;
};
