// The lawyer screen's pages: the city's most wanted with their gang colours, the court list of
// the gang's dealings with the police, the FBI and the court (one entry at a time, a suspect's
// repeated extortions, intimidations and kind-7 crimes merged into one entry that marks every
// place), the detail box the entries are written into, the election's candidates and the
// campaign's cost. The screen set owns one.
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"

class CTextLabel;
class CPortrait;
class CPerson;
class CCrimeEvent;
class CWeeklyCase;

/// One entry of the court list; the list owns it and its places.
struct CCourtEntry {
    CCourtEntry* m_pPrev = nullptr;
    CCourtEntry* m_pNext = nullptr;
    /// 0 wanted, 1 arrested, 2 case dropped, 3 in court.
    uint8_t m_bKind = 0;
    /// 0 the police, 1 the FBI.
    uint8_t m_bAgency = 0;
    CPerson* m_pPerson = nullptr;
    CCrimeEvent* m_pCrime = nullptr;
    CWeeklyCase* m_pCase = nullptr;
    /// The further places of merged crimes, at tile resolution; null until a crime is merged.
    CBitGrid* m_pPlaces = nullptr;
};

class CLawyerPages {
public:
    CLawyerPages();
    ~CLawyerPages();
    CLawyerPages(const CLawyerPages&) = delete;
    CLawyerPages& operator=(const CLawyerPages&) = delete;

    /// Every field cleared (nothing freed), the eleven category types stored.
    void Reset();
    void FreeAll();
    void RedrawAll();
    /// The entries of the police's and the FBI's crime events and of the week's court cases
    /// that concern the local gang.
    void BuildCourtList();
    /// Appends a copy of the entry, or merges it into the entry of the same suspect and kind
    /// for the same extortion-like crime kind.
    void AddCourtEntry(const CCourtEntry& entry);
    CCourtEntry* FindCourtEntry(const CCourtEntry& entry);
    void ClearCourtList();

    CTextLabel* m_apCard[5] = {};
    CPortrait* m_pCardPortrait = nullptr;
    uint8_t m_bCardFlags = 0;
    int32_t m_nCategory = 0;
    uint8_t m_abCategoryStates[11] = {};
    /// The crime category row's second state set, used while the first pop-up choice is open.
    uint8_t m_abCategoryStates2[11] = {};
    /// The six lawyer tabs (719 to 724) and the four vehicle buttons (729 to 732).
    uint8_t m_abTabStates[6] = {};
    uint8_t m_abVehicleStates[4] = {};
    uint8_t m_abWitnessFilter[16] = {};
    CBitGrid m_WitnessGrid;
    CCrimeEvent* m_pCourtCase = nullptr;
    int32_t m_nDefendant = 0;
    CTextLabel* m_apWantedFirst[6] = {};
    CTextLabel* m_apWantedNick[6] = {};
    CTextLabel* m_apWantedSurname[6] = {};
    CPortrait* m_apWantedPortraits[6] = {};
    uint8_t m_abWantedColours[6] = {};
    uint8_t m_bMostWanted = 0;
    /// Lines 1 to 5, the defendant, the judge and the attorney.
    CTextLabel* m_apDetail[5] = {};
    CTextLabel* m_pDefendant = nullptr;
    CTextLabel* m_pJudge = nullptr;
    CTextLabel* m_pAttorney = nullptr;
    uint8_t m_bDetailBox = 0;
    uint8_t m_bCourtView = 0;
    uint8_t m_abCategoryTypes[11] = {};
    int32_t m_anCategoryCounts[11] = {};
    int32_t m_nCrimeIndex = 0;
    uint8_t m_bElection = 0;
    CTextLabel* m_apCandidates[6] = {};
    CPortrait* m_apCandidatePortraits[6] = {};
    int32_t m_anPolls[6] = {};
    uint8_t m_abCandidateColours[6] = {};
    CPerson** m_ppWitnesses = nullptr;
    int32_t m_nWitnesses = 0;
    CCourtEntry* m_pCourtHead = nullptr;
    int32_t m_nCourtCount = 0;
    CCourtEntry* m_pCourtCurrent = nullptr;
    /// The buttons the court pages disable: back (223), forward (224), the defendants (226, 227).
    uint8_t m_bBack = 0, m_bForward = 0, m_bPrevDefendant = 0, m_bNextDefendant = 0;
};

/// The palette colour of a person's gang (3 for a person in no gang).
uint8_t GangColourOf(const CPerson* person);
/// The player's gang's orders of the type in the last week's report (it selects them).
int32_t LastWeekCrimeCount(int orderType);
/// What the campaign costs the local gang: the values of the blocks where it is present, / 4.
int32_t GetCampaignCost();
