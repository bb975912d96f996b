// The diplomacy screen's pages: the local gang's stances toward its three rivals and theirs
// toward it, the message box that reports each week's changes, and the intelligence side where
// informants sell what they know of the gangs' hoods and of the hoods for hire, with the known
// hoods of each group sorted by any of the eleven skills. The screen set owns one.
#pragma once

#include <cstdint>
#include <string>

class CTextLabel;
class CPortrait;
class CGangLeader;
class CGangMember;
class CInformant;

/// The stances' names by value 0..4.
extern const char* const kStanceNames[5];
/// The sentence that reports a rival's change of stance from `last` to `now` ("%s" his name).
const char* StanceChangeText(int last, int now);

class CDiplomacyPages {
public:
    CDiplomacyPages() { Reset(); }
    ~CDiplomacyPages() { FreeAll(); }
    CDiplomacyPages(const CDiplomacyPages&) = delete;
    CDiplomacyPages& operator=(const CDiplomacyPages&) = delete;

    /// Every field cleared: no informant, no message box, the rebuild flag set; intelligence
    /// off in a network game.
    void Reset();
    /// Closes the message box; gives back every portrait; frees the items and the lists.
    void FreeAll();
    void RedrawAll();
    void RefreshStances();
    /// The local gang's requested stance toward the gang with that code.
    int32_t GetRequestedStance(int code) const;
    void SetRequestedStance(int code, int stance);
    /// That gang's current stance toward the local gang.
    int32_t GetRivalStance(int code) const;
    void BuildIntelLists();
    /// The known people of a group (0..3 a gang by code, 4 the hoods for hire).
    int32_t CountKnown(int group);
    /// Writes up to n of them; the number written.
    int32_t CollectKnown(int group, CGangMember** out, int32_t n);
    void FreeIntelLists();

    CGangLeader* m_apRivals[3] = {};
    uint8_t m_abRivalLastStance[3] = {};
    uint8_t m_abRivalStance[3] = {};
    CGangLeader* m_apByCode[4] = {};
    /// By colour index: the gang's rival slot 0..2, 255 for the local gang.
    uint8_t m_abColourSlot[4] = {};
    /// By gang code: the gang is dead or is the local one.
    uint8_t m_abGone[4] = {};
    int32_t m_nMessageBox = -1;
    int32_t m_nLocalColour = 0;
    int32_t m_nGroup = 0, m_nFirstRow = 0, m_nSortKey = 0;
    CGangMember** m_apIntel[5][11] = {};
    int32_t m_anIntelCount[5] = {};
    uint8_t m_bRebuild = 1;
    struct GangRow {
        CTextLabel* firstName = nullptr;
        CTextLabel* nickname = nullptr;
        CTextLabel* surname = nullptr;
        CTextLabel* gangName = nullptr;
        CPortrait* portrait = nullptr;
    } m_GangRows[4];
    struct IntelRow {
        CTextLabel* firstName = nullptr;
        CTextLabel* surname = nullptr;
        CTextLabel* nickname = nullptr;
        CPortrait* portrait = nullptr;
        CGangMember* person = nullptr;
        uint8_t raise = 0, custody = 0, dead = 0;
        uint8_t skills[11] = {};
        /// The row is open on the rival members page.
        uint8_t detail = 0;
    } m_IntelRows[4];
    uint8_t m_abScroll[2] = {};
    struct InformantRow {
        CTextLabel* firstName = nullptr;
        CTextLabel* surname = nullptr;
        CPortrait* portrait = nullptr;
        CInformant* informant = nullptr;
        uint8_t state = 2;
    } m_Informants[3];
    int32_t m_nInformant = -1;
    /// Gang codes 0..3 and the hoods for hire (4).
    uint8_t m_abToggles[5] = {};
    CTextLabel* m_apPurchase[7] = {};
    int32_t m_nPrice = 0;
    uint8_t m_bPriceShown = 0;
    uint8_t m_bBuy = 2;
    uint8_t m_bSecondButton = 2;
    uint8_t m_bIntelDisabled = 0;
    // What the diplomacy page draws and tests besides: the intelligence panel stands while
    // intelligence is not disabled, and its informant panel while an informant is selected.
    /// The five group buttons (709 to 713), button 708 and the choice row of the picker: its
    /// people (736) or places (737) on the intelligence side.
    uint8_t m_abGroupStates[5] = {};
    uint8_t m_bIntelButton = 0;
    uint8_t m_abChoiceStates[2] = {};
    /// The texts last given to the news box and the purchase box.
    std::string m_News;
    std::string m_PurchaseText;

private:
    void FreeGangRow(GangRow& r);
    void FreeIntelRow(IntelRow& r);
    void FreeInformantRow(InformantRow& r);
};

