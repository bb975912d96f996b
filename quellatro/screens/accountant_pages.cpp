// The accountant screen's pages: the accounts, the history, the client's card and the bribe
// target's card, each made of text items on the accountant page's elements.
#include "screens/accountant_pages.h"

#include <cstdio>
#include <string>

#include "city/city.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "people/accountant.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text.h"
#include "shell/text_label.h"

namespace {

// Takes the pointer by reference and nulls it, so the Free methods can run repeatedly and over
// items that were not made.
void Free(CTextLabel*& l) {
    delete l;
    l = nullptr;
}

// A portrait belongs to the face set and goes back to it instead of being deleted. Without a set
// only the pointer is cleared.
void Release(CPortrait*& p) {
    if (p && CGameScreen::s_pHeads) CGameScreen::s_pHeads->ReleasePortrait(p);
    p = nullptr;
}

// Null without a person or a face set. A portrait obtained here has to be given back through
// Release.
CPortrait* Acquire(CEntity* person) {
    return person && CGameScreen::s_pHeads ? CGameScreen::s_pHeads->AcquirePortrait(person) : nullptr;
}

// Layout element names, in the same order as the values array in ShowAccounts: the index ties an
// amount to its place on the page. Expense 4 comes before property and expense 3 after assets, so
// the numbers do not run in sequence.
const char* const kAccountNames[kAccountItems] = {
    "Accounts income 1",   "Accounts income 2",   "Accounts income 3",  "Accounts total income",
    "Accounts total expenses", "Accounts profit", "Accounts charge 1",  "Accounts charge 2",
    "Accounts net",        "Accounts cash",       "Accounts expense 1", "Accounts expense 2",
    "Accounts expense 4",  "Accounts property",   "Accounts assets",    "Accounts expense 3",
    "Accounts exposure",
};

}  // namespace

// Item 3 gives "Accounts total income label"; 17 or more gives the suspicion's label. The item
// must not be negative, as only the upper end is tested.
std::string AccountLabelName(int item) {
    return std::string(item < kAccountItems ? kAccountNames[item] : "Accounts suspicion") + " label";
}

namespace {

// Indexed by the result of SuspicionLevel, which stays within 0..4.
const char* const kSuspicionNames[5] = {"None", "Low", "Medium", "High", "Very High"};

// The 32 characters are the size FormatMoneyText writes up to. An amount it cannot format comes
// back as an empty string.
std::string Money(int32_t amount) {
    char text[32];
    FormatMoneyText(text, amount);
    return text;
}

// A limited copy of a name (first names and surnames are shown with at most 15 characters).
std::string Name(const char* s, int limit = 15) { return std::string(s ? s : "").substr(0, limit); }

CGangLeader* PlayerGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// The client is hostile when his favour toward the gang falls more than 64 below his hostility.
uint8_t Hostile(const CEntity* person, int gang) {
    // The test is strict: with hostility 100, a favour of 35 is hostile and 36, exactly 64 below,
    // is not. No person counts as not hostile.
    return person && person->GetFavour(gang) < person->GetHostility(gang) - 64 ? 1 : 0;
}

}  // namespace

// The caller's buffer must have room for 32 characters. It receives either the whole amount or an
// empty text, not a shortened amount.
void FormatMoneyText(char* buffer, int32_t amount) {
    // Measured first, then written into a buffer of exactly that size, where it fills it.
    int32_t size = 0;
    // The null buffer asks for the size alone; the second call passes that size back in with the
    // real buffer.
    FormatMoney(nullptr, amount, &size);
    char text[32];
    if (size > static_cast<int32_t>(sizeof text) || !FormatMoney(text, amount, &size)) {
        buffer[0] = 0;
        return;
    }
    std::snprintf(buffer, 32, "%s", text);
}

// Takes the higher of two scales, one from s and one from n. With s 30 and n 160 the levels are 2
// and 3, so the result is 3; with s 70 and n 60 they are 4 and 1, so it is 4. With n at 49 or less
// the result is 0 whatever s is.
int32_t SuspicionLevel(int32_t s, int32_t n) {
    // A leader nobody has heard of draws no suspicion; a notorious one draws at least his share.
    if (n <= 49) return 0;
    const int level = s == 0 ? 0 : s <= 20 ? 1 : s <= 40 ? 2 : s <= 60 ? 3 : 4;
    const int least = n <= 99 ? 1 : n <= 149 ? 2 : n <= 199 ? 3 : 4;
    return level > least ? level : least;
}

// The record -------------------------------------------------------------------------------------

void CAccountantPages::Reset() {
    *this = CAccountantPages{};
    // The assignment before this replaces the pointers without freeing what they held, so FreeAll
    // has to come first if items exist. The temporary holds only nulls, so its destructor frees
    // nothing.
    m_abButtons[0] = 2;
}

// Walks all 20 amount slots although 17 are filled; the spare ones stay null. The numbers in
// m_Figures are kept.
void CAccountantPages::FreeAccounts() {
    for (CTextLabel*& l : m_apAccounts) Free(l);
    for (CTextLabel*& l : m_apAccountLabels) Free(l);
    Free(m_pSuspicion);
    Free(m_pWeek);
}

void CAccountantPages::FreeHistory() {
    for (CTextLabel*& l : m_apHistory) Free(l);
    Free(m_pRunningTotal);
}

void CAccountantPages::FreeClient() {
    Free(m_pClientNickname);
    Free(m_pClientSurname);
    Free(m_pClientPlace);
    for (CTextLabel*& l : m_apClientAmounts) Free(l);
    Free(m_pClientWage);
    Release(m_pClientPortrait);
}

// Frees the items and the portrait only: m_pBribePerson and m_bPersonCard keep their values, so
// hiding the card is a separate step.
void CAccountantPages::FreeBribe() {
    Free(m_pBribeFirstName);
    Free(m_pBribeSurname);
    Free(m_pBribePayment);
    Free(m_pBribeTotal);
    Release(m_pBribePortrait);
}

// Also run by the destructor. Since the helpers null what they free, an earlier call does no harm.
void CAccountantPages::FreeAll() {
    for (CTextLabel*& l : m_apCard) Free(l);
    Release(m_pCardPortrait);
    FreeAccounts();
    FreeHistory();
    FreeClient();
    FreeBribe();
}

// Pages are filled as they are opened, so many of these pointers can be null. The portraits are
// not text items and are left alone.
void CAccountantPages::RedrawAll() {
    for (CTextLabel* l : m_apCard)
        if (l) l->Redraw();
    for (CTextLabel* l : m_apAccounts)
        if (l) l->Redraw();
    for (CTextLabel* l : m_apAccountLabels)
        if (l) l->Redraw();
    for (CTextLabel* l : m_apHistory)
        if (l) l->Redraw();
    for (CTextLabel* l : m_apClientAmounts)
        if (l) l->Redraw();
    for (CTextLabel* l : {m_pBribeFirstName, m_pBribeSurname, m_pBribePayment, m_pBribeTotal, m_pClientNickname,
                          m_pClientSurname, m_pClientPlace, m_pClientWage, m_pSuspicion, m_pWeek, m_pRunningTotal})
        if (l) l->Redraw();
}

// The pages -------------------------------------------------------------------------------------

void CGameScreen::ShowAccounts() {
    // The old items are freed before new ones are made, so showing the page again does not leak
    // them. Without a player gang the page is left with no items.
    CAccountantPages& p = m_AccountantPages;
    p.FreeAccounts();
    CGangLeader* g = PlayerGang();
    if (!g) return;
    AccountFigures& f = p.m_Figures;
    for (int i = 0; i < 3; ++i) f.income[i] = g->m_anIncome[i];
    f.totalIncome = f.income[0] + f.income[1] + f.income[2];
    f.totalExpenses = g->m_anExpense[0] + g->m_anExpense[1] + g->m_anExpense[2] + g->m_anExpense[3];
    f.profit = f.totalIncome - f.totalExpenses;
    f.charge[0] = g->m_anCharge[0];
    f.charge[1] = g->m_anCharge[1];
    // Only the second charge is taken off; the first is shown but does not enter the net. Income
    // 1000 and expenses 400 give a profit of 600, and a second charge of 50 leaves 550.
    f.net = f.profit - f.charge[1];
    f.cash = g->m_Cash;
    f.expense1 = g->m_anExpense[0];
    f.expense2 = g->m_anExpense[1];
    f.expense4 = g->m_anExpense[3];
    f.assets = g->GetAssets();
    // Property is what remains of the assets after cash, so both must be set before this: assets
    // 5000 and cash 1200 give 3800.
    f.property = f.assets - f.cash;
    f.expense3 = g->m_anExpense[2];
    f.exposure = g->GetUnexplainedIncome();
    const CFbiHead* fbi = g_pCity->m_pFbiHead;
    f.suspicion = fbi ? g->m_nSuspicion : 0;
    // Must follow kAccountNames item for item; a changed order here would put amounts on the wrong
    // elements without any error.
    const int32_t values[kAccountItems] = {f.income[0], f.income[1], f.income[2], f.totalIncome, f.totalExpenses,
                                           f.profit,    f.charge[0], f.charge[1], f.net,         f.cash,
                                           f.expense1,  f.expense2,  f.expense4,  f.property,    f.assets,
                                           f.expense3,  f.exposure};
    const ScreenLayout& t = Layout(kLayoutAccountantRight);
    // The temporary string behind c_str() lives until the call ends, so CreateTextItem may not
    // keep that pointer for later use.
    for (int i = 0; i < kAccountItems; ++i) p.m_apAccounts[i] = CreateTextItem(t.Text(kAccountNames[i]), Money(values[i]).c_str(), 0);
    // Runs one past the figures on purpose: index 17 is the suspicion's label, for which the array
    // has its extra slot.
    for (int i = 0; i <= kAccountItems; ++i) p.m_apAccountLabels[i] = CreateFixedTextItem(t.Text(AccountLabelName(i)));
    const int level = SuspicionLevel(f.suspicion, g->m_nSuspicion);
    p.m_pSuspicion = CreateTextItem(t.Text("Accounts suspicion"), kSuspicionNames[level], 0);
    char week[48];
    // The stored week counts from 0. Week number 4 with 20 goal weeks reads "Week 5 of 20", and
    // just "Week 5" under other goal types.
    if (g_pCity->m_GoalType == 3) std::snprintf(week, sizeof week, "Week %i of %i", g_pCity->m_WeekNumber + 1, g_pCity->m_GoalWeeks);
    else std::snprintf(week, sizeof week, "Week %i", g_pCity->m_WeekNumber + 1);
    const ScreenTextElement& we = t.Text("Accounts week");
    // Made without text, because the week is then drawn centred over the element's full width.
    p.m_pWeek = CreateTextItem(we, nullptr, 0);
    p.m_pWeek->SetTextCentred(week, we.colour2, we.colour, host::Rect{0, 0, we.width, we.height});
    HOST_LOG("screens", Debug, "accounts: income %d, expenses %d, net %d, cash %d, assets %d, %s, %s",
             f.totalIncome, f.totalExpenses, f.net, f.cash, f.assets, week, kSuspicionNames[level]);
}

void CGameScreen::ShowAccountantHistory() {
    // Leaves before FreeHistory when there is no accountant, so items already on the page remain.
    auto* a = dynamic_cast<CAccountant*>(CurrentAccountant());
    if (!a) return;
    CAccountantPages& p = m_AccountantPages;
    p.FreeHistory();
    const ScreenLayout& t = Layout(kLayoutAccountantLeft);
    char name[32];
    for (int i = 0; i < 8; ++i) {
        // The ledger is a ring of 16 weeks, read backwards from the current one. Adding 16 keeps
        // the index from going negative: in ledger week 3, i = 5 gives (3 - 5 + 16) & 15 = 14.
        p.m_anHistory[i] = a->m_Ledger[(a->m_nLedgerWeek - i + 16) & 15];
        std::snprintf(name, sizeof name, "History week %d", i + 1);
        p.m_apHistory[i] = CreateTextItem(t.Text(name), Money(p.m_anHistory[i]).c_str(), 0);
    }
    const CGangLeader* g = PlayerGang();
    p.m_nRunningTotal = g && g->m_RunningTotal > 0 ? g->m_RunningTotal : 0;
    p.m_pRunningTotal = CreateTextItem(t.Text("History total"), Money(p.m_nRunningTotal).c_str(), 0);
}

void CGameScreen::ShowAccountantClient() {
    // No accountant leaves the old card standing, while an accountant without a client gets a
    // fresh card with blank names and zero amounts.
    CGangMember* a = CurrentAccountant();
    if (!a) return;
    CAccountantPages& p = m_AccountantPages;
    p.FreeClient();
    // The client is the member whose audit the accountant is carrying out this week; the two
    // amounts are the client's takings of last week and the part of them he kept back.
    const auto* books = dynamic_cast<const CAccountant*>(a);
    CGangMember* member = books ? books->m_pAudited : nullptr;
    const auto* gangster = dynamic_cast<const CGangster*>(member);
    const int32_t first = gangster ? gangster->m_LastTakings : 0;
    const int32_t second = gangster ? gangster->m_LastSkim : 0;
    p.m_anClientAmounts[0] = first;
    // The middle amount is what is left after the part kept back: takings of 800 with 150 skimmed
    // show as 800, 650 and 150.
    p.m_anClientAmounts[1] = first - second;
    p.m_anClientAmounts[2] = second;
    const ScreenLayout& t = Layout(kLayoutAccountantLeft);
    const char* amountNames[3] = {"Client amount", "Client balance", "Client second amount"};
    for (int i = 0; i < 3; ++i)
        p.m_apClientAmounts[i] = CreateTextItem(t.Text(amountNames[i]), Money(p.m_anClientAmounts[i]).c_str(), 0);
    std::string place;
    // Without a client or the map's cells the place stays empty, but its item is still created.
    if (member && g_pCity->m_ppCells) member->m_Pos.DescribeLocation(place);
    p.m_pClientPlace = CreateTextItem(t.Text("Client place"), place.c_str(), 0);
    const char* nickname = member ? member->GetNickname() : "";
    p.m_pClientNickname = CreateTextItem(t.Text("Client nickname"), nickname, 0);
    p.m_pClientSurname = CreateTextItem(t.Text("Client surname"), member ? Name(member->GetSurname()).c_str() : "", 0);
    p.m_pClientWage = CreateTextItem(t.Text("Client wage"), Money(member ? member->m_nWage : 0).c_str(), 0);
    p.m_pClientPortrait = Acquire(member);
    const CGangLeader* g = PlayerGang();
    // The gang's colour serves as its index into the client's favour and hostility.
    p.m_bClientHostile = g ? Hostile(member, g->GetColour()) : 0;
}

// Works with a null person too: the names are blank and no portrait is acquired.
void CGameScreen::ShowBribeTarget(CPerson* person) {
    CAccountantPages& p = m_AccountantPages;
    p.FreeBribe();
    const ScreenLayout& t = Layout(kLayoutAccountantRight);
    CGangMember* lawyer = CurrentLawyer();
    p.m_pBribeFirstName = CreateTextItem(t.Text("Bribe first name"), person ? Name(person->GetFirstName()).c_str() : "", 0);
    p.m_pBribeSurname = CreateTextItem(t.Text("Bribe surname"), person ? Name(person->GetSurname()).c_str() : "", 0);
    // What the gang's lawyer pays the person each week, and all he pays.
    const CLawyer* payer = AsLawyer(lawyer);
    p.m_pBribePayment = CreateTextItem(t.Text("Bribe payment"), Money(payer ? payer->GetFee(person) : 0).c_str(), 0);
    p.m_pBribeTotal = CreateTextItem(t.Text("Bribe total"), Money(payer ? payer->TotalFees() : 0).c_str(), 0);
    p.m_pBribePortrait = Acquire(person);
    // The card only borrows the person; freeing the card does not delete him.
    p.m_pBribePerson = person;
    const CGangLeader* g = PlayerGang();
    p.m_bBribeHostile = g ? Hostile(person, g->GetColour()) : 0;
    if (!p.m_bPersonCard) p.m_bPersonCard = 1;
}

void CGameScreen::SetPersonCard(int32_t shown) { m_AccountantPages.m_bPersonCard = shown ? 1 : 0; }

// Hides what the open tab showed and marks its area for redrawing. Text items are not freed here:
// they last until their page is filled again or FreeAll runs. m_nOpenTab is left unchanged.
void CGameScreen::CloseAccountantTab() {
    CAccountantPages& p = m_AccountantPages;
    const ScreenLayout& t = Layout(kLayoutAccountantRight);
    switch (m_nOpenTab) {
        case 0:
            p.m_bPage0Open = 0;
            SetPanelMode(m_nLeftMode, 2);
            break;
        case 1: HidePickerPanel(); break;
        case 2:
            HidePickerPanel();
            ResetPickerFilter();
            // Only the flag and the screen areas change, so the card's items and person stay in
            // the record after the tab closes.
            p.m_bPersonCard = 0;
            InvalidateElement(t.Sprite("Bribe card"));
            InvalidateElement(t.Sprite("Bribe portrait frame"));
            break;
        case 3:
            p.m_bPage3Open = 0;
            // The history and client pages lie on the left layout, so they cannot use t, which is
            // the right one.
            InvalidateElement(Layout(kLayoutAccountantLeft).Sprite("History frame"));
            break;
        case 4:
            p.m_bPage4Open = 0;
            InvalidateElement(Layout(kLayoutAccountantLeft).Sprite("Client card"));
            break;
        default: break;
    }
}
