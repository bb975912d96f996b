// The rows that show a person on the management pages: labels, portrait, marks, wage flags and
// skill levels. A row owns its labels and holds one reference to its portrait.
#pragma once

#include <cstdint>

class CTextLabel;
class CPortrait;
class CGangMember;
class CGangster;

class CPersonRow {
public:
    CPersonRow() = default;
    ~CPersonRow() { FreeLabels(); }
    CPersonRow(const CPersonRow&) = delete;
    CPersonRow& operator=(const CPersonRow&) = delete;

    /// Frees the labels and gives the portrait back.
    void FreeLabels();
    void RedrawLabels();

    CTextLabel* m_pFirstName = nullptr;
    CTextLabel* m_pNickname = nullptr;
    CTextLabel* m_pSurname = nullptr;
    CTextLabel* m_pCombined = nullptr;
    CTextLabel* m_pWage = nullptr;
    CTextLabel* m_pDemand = nullptr;
    CGangMember* m_pPerson = nullptr;
    CPortrait* m_pPortrait = nullptr;
    uint8_t m_bSelected = 0;
    /// The row under the pointer on the lieutenants page.
    uint8_t m_bHover = 0;
    uint8_t m_bWageEdit = 0;
    uint8_t m_bWantsRaise = 0;
    uint8_t m_bStatus1 = 0;  ///< status flag bit 7
    uint8_t m_bStatus2 = 0;  ///< status flag bit 19 (overrides the first)
    uint8_t m_abSkills[11] = {};
};

class CRosterSlot {
public:
    CRosterSlot() = default;
    ~CRosterSlot() { FreeLabels(); }
    CRosterSlot(const CRosterSlot&) = delete;
    CRosterSlot& operator=(const CRosterSlot&) = delete;

    /// The slot's own labels and portrait (not its rows').
    void FreeLabels();
    void RedrawLabels();

    CTextLabel* m_pFirstName = nullptr;
    CTextLabel* m_pNickname = nullptr;
    CTextLabel* m_pSurname = nullptr;
    CTextLabel* m_pWage = nullptr;
    CTextLabel* m_pDemand = nullptr;
    CGangster* m_pLieutenant = nullptr;
    CPortrait* m_pPortrait = nullptr;
    uint8_t m_bCleared = 0;
    int32_t m_nFollowers = 0;
    int32_t m_anCleared[2] = {};
    int32_t m_nWeekGauge = 0;
    uint8_t m_bWantsRaise = 0;
    uint8_t m_abSkills[11] = {};
    uint8_t m_bWageEdit = 0;
    uint8_t m_bNameMark = 0;
    uint8_t m_bPortraitMark = 0;
    /// The follower row that is open, -1 for none; the team view shows the follower lines.
    int32_t m_nSelectedFollower = -1;
    uint8_t m_bTeamView = 0;
    CPersonRow m_Followers[9];
};

/// The sum of the lieutenant's first five equipment counts (the number beside his card); 0 for
/// anybody who is not a lieutenant.
int32_t CarriedEquipment(const CGangster* lieutenant);
