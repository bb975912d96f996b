// The accountant screen's pages: the gang's accounts with the week and the FBI's suspicion, the
// accountant's eight-week history, the card of his current client and the card of a bribe
// target the order dialogs show. The screen set owns one and fills it as tabs open.
#pragma once

#include <cstdint>
#include <string>

class CTextLabel;
class CPortrait;
class CGangMember;
class CPerson;

/// The figures of the accounts page, in the order their items are created.
struct AccountFigures {
    int32_t income[3];
    int32_t totalIncome;
    int32_t totalExpenses;
    int32_t profit;
    int32_t charge[2];
    int32_t net;
    int32_t cash;
    int32_t expense1, expense2, expense4;
    int32_t property;
    int32_t assets;
    int32_t expense3;
    int32_t exposure;
    int32_t suspicion;
};

/// Number of figure items on the accounts page.
inline constexpr int kAccountItems = 17;

class CAccountantPages {
public:
    CAccountantPages() = default;
    ~CAccountantPages() { FreeAll(); }
    CAccountantPages(const CAccountantPages&) = delete;
    CAccountantPages& operator=(const CAccountantPages&) = delete;
    /// Only to clear the record from a fresh one.
    CAccountantPages& operator=(CAccountantPages&&) = default;

    /// Every field cleared; the first button disabled.
    void Reset();
    /// Frees every text item and gives the three portraits back.
    void FreeAll();
    /// Renders every text item again after the surfaces were lost.
    void RedrawAll();
    void FreeAccounts();
    void FreeHistory();
    void FreeClient();
    void FreeBribe();

    // The accountant's card (the screen set's card builder fills it).
    CTextLabel* m_apCard[5] = {};
    CPortrait* m_pCardPortrait = nullptr;
    CGangMember* m_pCardPerson = nullptr;
    uint8_t m_bCardFlags = 0;
    // The bribe target's card.
    CTextLabel* m_pBribeFirstName = nullptr;
    CTextLabel* m_pBribeSurname = nullptr;
    CTextLabel* m_pBribePayment = nullptr;
    CTextLabel* m_pBribeTotal = nullptr;
    CPortrait* m_pBribePortrait = nullptr;
    uint8_t m_bBribeHostile = 0;
    CPerson* m_pBribePerson = nullptr;
    // The history.
    CTextLabel* m_apHistory[8] = {};
    int32_t m_anHistory[8] = {};
    // The client's card: nickname, surname, the place's name, the three amounts and the wage.
    CTextLabel* m_pClientNickname = nullptr;
    CTextLabel* m_pClientSurname = nullptr;
    CTextLabel* m_pClientPlace = nullptr;
    CTextLabel* m_apClientAmounts[3] = {};
    CTextLabel* m_pClientWage = nullptr;
    CPortrait* m_pClientPortrait = nullptr;
    uint8_t m_bClientHostile = 0;
    /// The client's first amount, first minus second, second.
    int32_t m_anClientAmounts[3] = {};
    // The accounts.
    CTextLabel* m_apAccounts[20] = {};
    /// What each figure is, the suspicion's last: the labels before the amounts.
    CTextLabel* m_apAccountLabels[kAccountItems + 1] = {};
    AccountFigures m_Figures{};
    CTextLabel* m_pSuspicion = nullptr;
    CTextLabel* m_pWeek = nullptr;
    /// The accountant's running total, never below 0.
    int32_t m_nRunningTotal = 0;
    CTextLabel* m_pRunningTotal = nullptr;
    uint8_t m_bPage0Open = 0, m_bPage3Open = 0, m_bPage4Open = 0;
    /// A person card (the bribe target's) is on show.
    uint8_t m_bPersonCard = 0;
    /// Button states of the accountant screen (0 normal, 2 disabled).
    uint8_t m_abButtons[4] = {};
    /// The card's six action buttons: the five information tabs (719 to 723) and the order (729).
    uint8_t m_abCardButtons[6] = {2, 2, 2, 2, 2, 2};
};

/// The amount as FormatMoney writes it ("$1,234", "-$5").
void FormatMoneyText(char* buffer, int32_t amount);
/// The suspicion level 0..4 from the FBI's suspicion and the leader's notoriety.
int32_t SuspicionLevel(int32_t suspicion, int32_t notoriety);
/// The layout name of the label before account item `item` (0..16; 17 the suspicion).
std::string AccountLabelName(int item);
