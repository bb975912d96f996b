// The roster of the player's lieutenants with their followers, the accountant's and the lawyer's
// cards, the skill lists and the hire lists: filled from the world with labels, portraits, skill
// levels, the wage flags and the week gauge, and the button states that follow the counts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "city/city.h"
#include "map/people.h"
#include "gang/hood.h"
#include "mapview/map_windows.h"
#include "people/accountant.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "screens/portrait.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"

namespace {

// Turns a raw value into a level from 1 to 10. Ordinary skills index it with value / 4 after
// clamping to 0..63, intelligence with value / 16, so intelligence must stay within 0..255 for the
// index to remain below 16. A skill of 22 gives index 5 and level 4.
const uint8_t kLevelTable[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};

// The skill bytes in display order (after Intelligence): Organization, Business, Firearms, Fists,
// Knives, Arson, Explosives, Intimidation, Driving, Stealth.
const GangSkill kDisplayOrder[10] = {kOrganization, kBusiness,  kFirearms,     kFists,   kKnives,
                                     kArson,        kExplosives, kIntimidation, kDriving, kStealth};

// Null both before a city exists and when the city has no player gang, so callers need only the
// one check.
CGangLeader* PlayerGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// The nickname's marker: flagged for arrest and not in custody.
bool Marked(const CGangMember* m) { return m->m_dwMemberFlags.m_bWanted && !m->m_dwMemberFlags.m_bHeld; }

// Takes the pointer by reference so that it ends up null; freeing the same label twice is then
// harmless, and the redraw loops can skip it.
void Free(CTextLabel*& l) {
    delete l;
    l = nullptr;
}

}  // namespace

// k is the display index: 0 is intelligence, 1..10 go through kDisplayOrder, hence the k - 1. It
// is not range-checked. A member who is not a CHood has no skill bytes and yields 0 for everything
// but intelligence.
int32_t SkillValueOf(const CGangMember* m, int k) {
    if (k == 0) return m->m_bIntelligence;
    const auto* h = dynamic_cast<const CHood*>(m);
    return h ? h->m_Skills[kDisplayOrder[k - 1]] : 0;
}

// The demand must exceed the wage by more than 20: at a wage of 100 a demand of 120 gives 0 and
// 121 gives 1. A null member gives 0.
int32_t WantsRaise(const CGangMember* m) { return m && m->m_nWage + 20 < m->m_nWageDemand ? 1 : 0; }

// Clamping comes before the division so that the index stays in 0..15: -5 counts as 0 and gives
// level 1, 100 counts as 63 and gives level 10.
int32_t SkillLevel(int32_t value) { return kLevelTable[(value < 0 ? 0 : value > 63 ? 63 : value) / 4]; }

// Writes eleven bytes in the order SkillValueOf uses, so the array must have room for them; m must
// not be null. Intelligence bypasses SkillLevel because its scale is four times as wide: 100 / 16
// is index 6, level 4, whereas SkillLevel would cap it at 63 and return 10.
void GetSkillLevels(uint8_t* levels, const CGangMember* m) {
    levels[0] = kLevelTable[m->m_bIntelligence / 16];
    for (int k = 1; k < 11; ++k) levels[k] = static_cast<uint8_t>(SkillLevel(SkillValueOf(m, k)));
}

// Rows -------------------------------------------------------------------------------------------

void CPersonRow::FreeLabels() {
    Free(m_pFirstName);
    Free(m_pNickname);
    Free(m_pSurname);
    Free(m_pCombined);
    Free(m_pWage);
    Free(m_pDemand);
    // The portrait is handed back to the head set it was acquired from instead of being deleted
    // here. If the set is already gone, only the pointer is dropped.
    if (m_pPortrait && CGameScreen::s_pHeads) CGameScreen::s_pHeads->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
}

void CPersonRow::RedrawLabels() {
    for (CTextLabel* l : {m_pFirstName, m_pNickname, m_pSurname, m_pCombined, m_pWage, m_pDemand})
        if (l) l->Redraw();
}

// Covers the lieutenant's own labels and portrait only. The follower rows of the slot keep theirs
// until FreeLabels is called on each row, as RefreshRoster does.
void CRosterSlot::FreeLabels() {
    Free(m_pFirstName);
    Free(m_pNickname);
    Free(m_pSurname);
    Free(m_pWage);
    Free(m_pDemand);
    if (m_pPortrait && CGameScreen::s_pHeads) CGameScreen::s_pHeads->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
}

void CRosterSlot::RedrawLabels() {
    for (CTextLabel* l : {m_pFirstName, m_pNickname, m_pSurname, m_pWage, m_pDemand})
        if (l) l->Redraw();
}

// Walks all slots and rows without looking at the counts, because an unused one has null labels,
// which RedrawLabels skips.
void CGameScreen::RedrawRosterLabels() {
    for (CRosterSlot& s : m_Roster) {
        s.RedrawLabels();
        for (CPersonRow& r : s.m_Followers) r.RedrawLabels();
    }
}

void CGameScreen::RedrawSkillRowLabels() {
    for (CPersonRow& r : m_SkillRows) r.RedrawLabels();
}

void CGameScreen::RedrawHireRowLabels() {
    for (CPersonRow& r : m_HireRows) r.RedrawLabels();
}

namespace {

// One buffer shared by Fmt, Money, Nickname and Combined. Each call overwrites the previous
// result, so a returned string must be used before the next helper runs; two of them in one
// argument list would show the same text twice.
char g_Text[200];

// The format must hold exactly one %s. A null string prints as empty, and text beyond 199
// characters is cut off.
const char* Fmt(const char* format, const char* s) {
    std::snprintf(g_Text, sizeof g_Text, format, s ? s : "");
    return g_Text;
}

const char* Money(int value) {
    std::snprintf(g_Text, sizeof g_Text, "$%i", value);
    return g_Text;
}

// The marker character goes before the opening quote only when the caller asks for it and Marked
// agrees; otherwise the plain quoted nickname is built.
const char* Nickname(CGangMember* m, bool marker) {
    if (marker && Marked(m)) std::snprintf(g_Text, sizeof g_Text, "%c`%s'", 141, m->GetNickname());
    else std::snprintf(g_Text, sizeof g_Text, "`%s'", m->GetNickname());
    return g_Text;
}

const char* Combined(CGangMember* m) {
    if (Marked(m)) std::snprintf(g_Text, sizeof g_Text, "%c`%s' %s", 141, m->GetNickname(), m->GetSurname());
    else std::snprintf(g_Text, sizeof g_Text, "`%s' %s", m->GetNickname(), m->GetSurname());
    return g_Text;
}

// At most one of the two flags is set: a captive shows status 2 even if he is also held. Status 2
// has to be assigned first because the next line reads it.
void StatusFlags(CPersonRow& r, const CGangMember* m) {
    r.m_bStatus2 = m->m_dwMemberFlags.m_bCaptive;
    r.m_bStatus1 = r.m_bStatus2 ? 0 : m->m_dwMemberFlags.m_bHeld;
}

}  // namespace

// The roster -------------------------------------------------------------------------------------

void CGameScreen::RefreshRoster() {
    // The target picker's own lieutenants follow the roster.
    if (m_TargetPicker.m_bPersonListsBuilt) m_TargetPicker.RebuildOwnLieutenants();
    // Count and person pointers are cleared before the gang is looked up, so that without a gang
    // no slot or row still points at someone from the last refresh.
    m_nRosterCount = 0;
    for (CRosterSlot& s : m_Roster) {
        s.m_pLieutenant = nullptr;
        for (CPersonRow& r : s.m_Followers) r.m_pPerson = nullptr;
    }
    CGangLeader* gang = PlayerGang();
    if (gang) {
        // Held until the end of this block, so the gang's lists cannot be changed by another
        // holder of WorldLock while slots and rows are filled from them. The button updates
        // further down run after its release.
        host::CriticalSectionLock lock(WorldLock);
        for (CLieutenant* l : gang->m_Lieutenants) {
            // The roster has eight slots; further lieutenants in the gang's list are not shown.
            if (m_nRosterCount >= 8) break;
            m_Roster[m_nRosterCount++].m_pLieutenant = l;
        }
        // Clears all slots, not just those about to be filled; otherwise a roster that shrank from
        // five to four would keep the fifth one's labels and portrait. The follower count must
        // return to 0 because fill appends at that index.
        for (CRosterSlot& s : m_Roster) {
            s.m_nFollowers = 0;
            s.FreeLabels();
            for (CPersonRow& r : s.m_Followers) r.FreeLabels();
        }
        const ScreenLayout& t = Layout(kLayoutRoster);
        for (int i = 0; i < m_nRosterCount; ++i) {
            CRosterSlot& s = m_Roster[i];
            CGangster* l = s.m_pLieutenant;
            s.m_pFirstName = CreateTextItem(t.Text("Lieutenant first name"), Fmt("%s", l->GetFirstName()), 0);
            s.m_pNickname = CreateTextItem(t.Text("Lieutenant nickname"), Nickname(l, true), 0);
            s.m_pSurname = CreateTextItem(t.Text("Lieutenant surname"), Fmt("%s", l->GetSurname()), 0);
            s.m_pWage = CreateTextItem(t.Text("Lieutenant wage"), Money(l->m_nWage), 0);
            s.m_pDemand = CreateTextItem(t.Text("Lieutenant demand"), Money(l->m_nWageDemand), 0);
            s.m_pPortrait = s_pHeads ? s_pHeads->AcquirePortrait(l) : nullptr;
            s.m_bCleared = 0;
            s.m_anCleared[0] = s.m_anCleared[1] = 0;
            s.m_bWantsRaise = static_cast<uint8_t>(WantsRaise(l));
            s.m_nWeekGauge = GetWorkloadGauge(TeamTimeOf(l));
            GetSkillLevels(s.m_abSkills, l);
            // The team's hoods first, then each member of the second list with his own team.
            auto fill = [&](CGangMember* m, bool late) {
                // Takes the next free row and raises the count in one step, which also makes the
                // layout name one-based: the first row uses "Follower 1". There is no bound check
                // here, so callers must test for fewer than nine followers before each call.
                CPersonRow& r = s.m_Followers[s.m_nFollowers++];
                if (late) r.FreeLabels();
                char name[16];
                std::snprintf(name, sizeof name, "Follower %d", s.m_nFollowers);
                r.m_pCombined = CreateTextItem(t.Text(name), Combined(m), 0);
                r.m_pFirstName = CreateTextItem(t.Text("Follower first name"), Fmt("%s", m->GetFirstName()), 0);
                r.m_pSurname = CreateTextItem(t.Text("Follower surname"), Fmt("%s", m->GetSurname()), 0);
                // For late rows the separate nickname label leaves the marker out, while the
                // combined label above still carries it.
                r.m_pNickname = CreateTextItem(t.Text("Follower nickname"), Nickname(m, !late), 0);
                r.m_pWage = CreateTextItem(t.Text("Follower wage"), Money(m->m_nWage), 0);
                r.m_pDemand = CreateTextItem(t.Text("Follower demand"), Money(m->m_nWageDemand), 0);
                r.m_pPerson = m;
                r.m_pPortrait = s_pHeads ? s_pHeads->AcquirePortrait(m) : nullptr;
                r.m_bWantsRaise = static_cast<uint8_t>(WantsRaise(m));
                GetSkillLevels(r.m_abSkills, m);
            };
            // His own party and the team's free hoods.
            CLieutenant* lt = AsLieutenant(l);
            // Without a CLieutenant the second entry merely repeats the first to fill the list;
            // the break at the end of the first pass keeps those followers from being entered
            // twice.
            for (CList<CGangMember>* team : {&l->m_Followers, lt ? &lt->m_Hoods : &l->m_Followers}) {
                for (CGangMember* m : *team) {
                    // Leaves only the inner loop. The second list then meets the same test at its
                    // first member, so nine rows are the limit for both lists together.
                    if (s.m_nFollowers >= 9) break;
                    if (m->m_Kind == 29) fill(m, false);
                }
                if (!lt) break;
            }
            // These members share the nine rows with the hoods entered above, so a full team
            // leaves no room for them. Each sub-leader is followed directly by his own followers,
            // with no test of their kind.
            for (CGangster* g : SubLeadersOf(l)) {
                if (s.m_nFollowers >= 9) break;
                fill(g, true);
                if (g)
                    for (CGangMember* m : g->m_Followers) {
                        if (s.m_nFollowers >= 9) break;
                        fill(m, true);
                    }
            }
        }
    }
    // Without a gang the button states, skill and hire lists and order counts below are left as
    // they were.
    if (!gang) return;
    // Button states that follow the roster.
    if (m_nLeftMode == 3) {
        // State 2 means disabled. The switch needs two lieutenants to move between, and only the
        // states 0 and 2 are exchanged, so a button in another state such as 1 is left alone.
        if (m_bSlotSwitchButton == 2 && m_nRosterCount >= 2) m_bSlotSwitchButton = 0;
        else if (m_bSlotSwitchButton == 0 && m_nRosterCount < 2) m_bSlotSwitchButton = 2;
    }
    // A full roster has no slot for another lieutenant, so promotion is disabled. Once there is
    // room, the left button's state of 2 decides for both, and the right one is reset along with
    // it.
    if (m_nRosterCount >= 8) {
        m_bPromoteButton = 2;
        if (m_nRightMode == 3 || m_nRightMode == 5) m_bRightPromoteButton = 2;
    } else if (m_bPromoteButton == 2) {
        m_bPromoteButton = 0;
        m_bRightPromoteButton = 0;
    }
    // The slot test must stay ahead of the array access, since a negative m_nRightSlot means no
    // slot is chosen. Nine followers is the limit that the filling above observes too.
    const bool canAdd = m_nRightMode == 3 && m_nRightSlot >= 0 && m_Roster[m_nRightSlot].m_nFollowers < 9;
    if (!canAdd) m_bAddFollowerButton = 2;
    else if (m_bAddFollowerButton == 2) m_bAddFollowerButton = 0;
    if (m_bSkillListsStale) RebuildSkillLists();
    if (m_bHireListsStale) RebuildHireLists();
    // The same two lists feed the skill lists, so the button is enabled exactly when there is
    // someone to show.
    const bool members = gang->m_Members.m_Count + gang->m_Members2.m_Count > 0;
    if (members) {
        if (m_bSkillListButton == 2) m_bSkillListButton = 0;
        if (m_nRightMode == 5 && m_bScrollAreaButton == 2) m_bScrollAreaButton = 0;
    } else {
        m_bSkillListButton = 2;
        if (m_nRightMode == 5) {
            m_bScrollAreaButton = 2;
            SetPanelMode(0, 2);
        }
    }
    // An order being given may name a person who has just left the gang.
    SetOrderDialogOpen(0);
    // The orders of the whole organisation: the teams', the accountant's and the lawyer's.
    CountOrders();
    FindFirstOrder();
    m_bOrdersButton = m_Review.m_nOrderTotal == 0 ? 2 : 0;
    // The group overlay showed a team that may have changed.
    for (CWindow* map : {m_pOverviewMap, m_pSmallMap})
        if (map) MapViewMessage(map, kViewClear, 8);
}

// Empties the card and fills it again from the member. The labels array, portrait and flags are
// the caller's, passed by reference; they must hold null or live objects on entry, because the old
// ones are released first.
void CGameScreen::FillStaffCard(int group, const char* person, CTextLabel* (&labels)[5], CPortrait*& portrait,
                                uint8_t& flags, CGangMember* member) {
    for (CTextLabel*& l : labels) {
        delete l;
        l = nullptr;
    }
    if (portrait && s_pHeads) s_pHeads->ReleasePortrait(portrait);
    portrait = nullptr;
    flags = 0;
    // The return comes after the clean-up, so a null member leaves an empty card with flags 0.
    if (!member) return;
    const ScreenLayout& t = Layout(group);
    // The person's name is the prefix of the layout keys: "Accountant" leads to "Accountant first
    // name", "Accountant nickname" and so on.
    const std::string p = person;
    labels[0] = CreateTextItem(t.Text(p + " first name"), Fmt("%s", member->GetFirstName()), 0);
    labels[1] = CreateTextItem(t.Text(p + " nickname"), Nickname(member, true), 0);
    labels[2] = CreateTextItem(t.Text(p + " surname"), Fmt("%s", member->GetSurname()), 0);
    labels[3] = CreateTextItem(t.Text(p + " wage"), Money(member->m_nWage), 0);
    labels[4] = CreateTextItem(t.Text(p + " demand"), Money(member->m_nWageDemand), 0);
    portrait = s_pHeads ? s_pHeads->AcquirePortrait(member) : nullptr;
    // Captive outranks held.
    if (member->m_dwMemberFlags.m_bCaptive) flags = 2;
    else if (member->m_dwMemberFlags.m_bHeld) flags = 1;
}

void CGameScreen::RefreshAccountantCard() {
    CAccountantPages& a = m_AccountantPages;
    CGangMember* accountant = CurrentAccountant();
    a.m_pCardPerson = accountant;
    // Must run before the button states below, which read the m_bCardFlags it sets: 0 for free, 1
    // for held, 2 for captive.
    FillStaffCard(kLayoutAccountantLeft, "Accountant", a.m_apCard, a.m_pCardPortrait, a.m_bCardFlags, accountant);
    ClearAccountantChoices();
    // Without an accountant nothing may still show the last one's figures.
    if (!accountant) {
        a.FreeAccounts();
        a.FreeHistory();
        a.FreeClient();
    }
    // The card's actions: the accounts always; the target picker while it has persons to
    // choose from; the persons the gang pays while the lawyer has any; the rest need a
    // free accountant.
    const CTargetPicker& p = m_TargetPicker;
    uint8_t* b = a.m_abCardButtons;
    // All six start disabled and are enabled one by one, so the early return further down leaves
    // 3, 4 and 5 at 2 when the accountant is missing, held or captive.
    std::fill(b, b + 6, uint8_t{2});
    b[0] = 0;
    if (p.m_abModeStates[0] != 2) b[1] = 0;
    if (HasLawyer() && p.Count(CTargetPicker::kLawyerCases) > 0) b[2] = 0;
    // His order fills his week.
    m_nAccountantGauge = accountant && accountant->m_Tasks.GetCount() > 0 ? GetWorkloadGauge(kWeekWorkingTime) : 0;
    // The switch shows whether he evades the tax; a held or captive one cannot be told.
    const auto* books = dynamic_cast<const CAccountant*>(accountant);
    // The cast gives null when there is no accountant, which leads to 2 just as a held or captive
    // one does.
    a.m_abButtons[0] = books && !a.m_bCardFlags ? (books->m_bEvadesForAi ? 1 : 0) : 2;
    if (accountant) {
        ShowAccounts();
        ShowAccountantHistory();
        ShowAccountantClient();
    }
    if (!accountant || a.m_bCardFlags) return;
    b[3] = 0;
    if (books && books->m_pAudited) b[4] = 0;
    // Disabled only if the roster is empty and the picker has nothing to choose either. It uses
    // the count left by RefreshRoster, so the roster should be refreshed before this card.
    b[5] = m_nRosterCount == 0 && p.m_bNothingToChoose == 2 ? 2 : 0;
}
void CGameScreen::ClearAccountantChoices() { std::memset(m_abAccountantButtons[1], 0, 8); }

CGangMember* CGameScreen::CurrentAccountant() const {
    const CGangLeader* g = PlayerGang();
    return g ? g->m_pAccountant : nullptr;
}

CGangMember* CGameScreen::CurrentLawyer() const {
    const CGangLeader* g = PlayerGang();
    return g ? g->m_pLawyer : nullptr;
}

// Page entries -----------------------------------------------------------------------------------

void CGameScreen::EnterLieutenantsPage() {
    std::memset(m_abLieutenantButtons, 0, sizeof m_abLieutenantButtons);
    m_wLieutenantButtons = 0;
    // An open order dialog brings the page up on the second tab with a roster name selected;
    // otherwise the first tab opens, and m_bNameMark decides between name marks and team
    // selection.
    if (m_bOrderDialogOpen) {
        m_bTabB = 1;
        SelectRosterName(1);
    } else {
        m_bTabA = 1;
        if (m_bNameMark) {
            m_bActionButton = 1;
            if (m_nLeftSlot >= 0) m_Roster[m_nLeftSlot].m_bNameMark = 1;
        } else {
            m_bActionButton = 0;
            SelectRosterTeam(1);
            if (m_nLeftSlot >= 0) m_Roster[m_nLeftSlot].m_bNameMark = 0;
        }
    }
    const CGangLeader* g = PlayerGang();
    // These two tests only disable. Enabling the buttons again when members or lieutenants arrive
    // is left to RefreshRoster.
    if (!g || g->m_Members.m_Count + g->m_Members2.m_Count == 0) m_bSkillListButton = 2;
    if (m_bSlotSwitchButton == 0 && m_nRosterCount < 2) m_bSlotSwitchButton = 2;
}

void CGameScreen::EnterAccountantPage() {
    std::memset(m_abAccountantButtons, 0, sizeof m_abAccountantButtons);
    m_awAccountantButtons[0] = m_awAccountantButtons[1] = 0;
    // Passes card button 3, which RefreshAccountantCard enables only for a free accountant;
    // EnterStaffPage sets it back to 2 if he is held or captive. The lawyer's page has no such
    // button and passes null.
    EnterStaffPage(CurrentAccountant(), m_aViewStates[1], m_AccountantPages.m_abCardButtons + 3);
}

void CGameScreen::EnterLawyerPage() {
    std::memset(m_abLawyerButtons, 0, sizeof m_abLawyerButtons);
    EnterStaffPage(CurrentLawyer(), m_aViewStates[2], nullptr);
}

// The accountant's and the lawyer's pages open alike: without the person only the hire tab is
// live, a held or captive one takes no orders; the saved view follows the tabs' disabled states.
void CGameScreen::EnterStaffPage(const CGangMember* person, PageViewState& v, uint8_t* cardOrderButton) {
    if (!person) {
        m_bTabA = 1;
        m_bTabB = 2;
        m_bHireButton = 2;
        m_nViewSelector = -1;
        m_anSelection[1] = -1;
    } else if (person->m_dwMemberFlags.m_bCaptive || person->m_dwMemberFlags.m_bHeld) {
        m_bTabA = 1;
        m_bTabB = 2;
        m_bHireButton = 2;
        if (cardOrderButton) *cardOrderButton = 2;
        m_nViewSelector = -1;
        m_anSelection[1] = -1;
    } else {
        m_bHireButton = 0;
        if (m_bOrderDialogOpen) m_bTabB = 1;
        else {
            m_bTabA = 1;
            m_nViewSelector = -1;
            m_anSelection[1] = m_anSelection[2] = m_anSelection[4] = -1;
        }
    }
    m_bSkillListButton = 2;
    // Only the disabled state is carried over. A saved tab state of 1 survives while the tab is
    // usable, and a saved 2 becomes 0 once the tab is usable again.
    if (v.valid) {
        if (m_bTabA == 2) v.tabA = 2;
        else if (v.tabA == 2) v.tabA = 0;
        if (m_bTabB == 2) v.tabB = 2;
        else if (v.tabB == 2) v.tabB = 0;
    }
}

// Skill lists ------------------------------------------------------------------------------------

void CGameScreen::RebuildSkillLists() {
    if (!m_bSkillListsStale) return;
    m_bSkillListsStale = 0;
    for (int& c : m_anSkillListCount) c = 0;
    m_nGangMembers = 0;
    CGangLeader* gang = PlayerGang();
    if (gang) {
        bool first = true;
        for (CList<CGangMember>* list : {&gang->m_Members, &gang->m_Members2}) {
            // Counts everyone in both lists, so it can exceed the 96 entries that each skill list
            // holds.
            m_nGangMembers += list->m_Count;
            for (CGangMember* m : *list) {
                for (int k = 0; k < 11; ++k) {
                    CGangMember** a = m_apSkillLists[k];
                    int& n = m_anSkillListCount[k];
                    // Below 96 entries the member is appended. A full list is in descending order,
                    // so entry 95 is its lowest: a greater value replaces it, and anything else
                    // skips the sort because nothing changed.
                    if (first || n < 96) a[n++] = m;
                    else if (SkillValueOf(m, k) > SkillValueOf(a[95], k)) a[95] = m;
                    else continue;
                    // A list of one needs no sorting. For later members the exchange below
                    // restores descending order: 5, 3 and a new 4 become 5, 4, 3. Ties may still
                    // end up reordered, as a new 7 behind two 5s trades places with the first of
                    // them.
                    if (first) continue;
                    // Selection by exchange: a later entry with a greater value moves up; equal
                    // values never change places.
                    for (int w = 0; w < n; ++w)
                        for (int j = w + 1; j < n; ++j)
                            if (SkillValueOf(a[j], k) > SkillValueOf(a[w], k)) std::swap(a[j], a[w]);
                }
                // Set once for both lists together, so the first member of the second list is
                // sorted in like any other.
                first = false;
            }
        }
    }
    ShowSkillListPage();
}

void CGameScreen::ShowSkillListPage() {
    // When the gang has shrunk, the scroll goes back by one page of four rows: at scroll 8 with 8
    // members left it becomes 4, which shows the last four.
    if (m_nSkillScroll >= m_nGangMembers) m_nSkillScroll = m_nSkillScroll >= 4 ? m_nSkillScroll - 4 : 0;
    const ScreenLayout& t = Layout(kLayoutSkillRows);
    const int listCount = m_anSkillListCount[m_nSelectedSkill];
    for (int row = 0; row < 4; ++row) {
        CPersonRow& r = m_SkillRows[row];
        r.FreeLabels();
        const int i = m_nSkillScroll + row;
        // The second test matters for gangs of more than 96, where the member count runs past the
        // end of the list.
        r.m_pPerson = row < m_nGangMembers - m_nSkillScroll && i < listCount ? m_apSkillLists[m_nSelectedSkill][i] : nullptr;
        r.m_bSelected = r.m_bWageEdit = 0;
        if (!r.m_pPerson) continue;
        CGangMember* m = r.m_pPerson;
        char name[40];
        std::snprintf(name, sizeof name, "Skill row %d name", row + 1);
        r.m_pFirstName = CreateTextItem(t.Text(name), Fmt("%s", m->GetFirstName()), 0);
        std::snprintf(name, sizeof name, "Skill row %d surname", row + 1);
        r.m_pSurname = CreateTextItem(t.Text(name), Fmt("%s", m->GetSurname()), 0);
        std::snprintf(name, sizeof name, "Skill row %d nickname", row + 1);
        r.m_pNickname = CreateTextItem(t.Text(name), Nickname(m, true), 0);
        std::snprintf(name, sizeof name, "Skill row %d wage", row + 1);
        const ScreenTextElement& we = t.Text(name);
        // Created empty and then filled by SetTextCentred, whose rectangle has the element's size
        // but starts at 0, 0 and not at the element's place on the screen.
        r.m_pWage = CreateTextItem(we, nullptr, 0);
        r.m_pWage->SetTextCentred(Money(m->m_nWage), we.colour2, we.colour, host::Rect{0, 0, we.width, we.height});
        std::snprintf(name, sizeof name, "Skill row %d demand", row + 1);
        const ScreenTextElement& de = t.Text(name);
        r.m_pDemand = CreateTextItem(de, nullptr, 0);
        r.m_pDemand->SetTextCentred(Money(m->m_nWageDemand), de.colour2, de.colour, host::Rect{0, 0, de.width, de.height});
        r.m_pPortrait = s_pHeads ? s_pHeads->AcquirePortrait(m) : nullptr;
        r.m_bWantsRaise = static_cast<uint8_t>(WantsRaise(m));
        StatusFlags(r, m);
        GetSkillLevels(r.m_abSkills, m);
    }
    if (m_nRightMode == 5) {
        // These two bytes also serve the hire rows, so each page writes them only in its own panel
        // mode. The list limit counts here: with 100 members at scroll 92, 96 - 92 is not above 4,
        // and the forward button is disabled.
        m_abHireRowBytes[0] = m_nSkillScroll > 0 ? 0 : 2;
        m_abHireRowBytes[1] = (m_nGangMembers < 96 ? m_nGangMembers : 96) - m_nSkillScroll > 4 ? 0 : 2;
    }
}

// Hire lists -------------------------------------------------------------------------------------

void CGameScreen::RebuildHireLists() {
    if (!m_bHireListsStale) return;
    m_bHireListsStale = 0;
    // The arrays hold borrowed pointers, so deleting them leaves the candidates themselves alone.
    for (CGangMember**& a : m_apHireLists) delete[] a, a = nullptr;
    for (int& c : m_anHireCount) c = 0;
    CGangLeader* gang = PlayerGang();
    static const int kKinds[3] = {26, 27, 29};
    if (gang) {
        // The first pass counts per kind, the second fills arrays of just that size, so the
        // candidate list must not change in between. Candidates of any other kind appear in no
        // list.
        for (CGangMember* m : gang->m_Candidates)
            for (int k = 0; k < 3; ++k)
                if (m->m_Kind == kKinds[k]) ++m_anHireCount[k];
        for (int k = 0; k < 3; ++k) {
            m_apHireLists[k] = new CGangMember*[static_cast<size_t>(m_anHireCount[k]) + 1];
            m_abHireTabs[k] = m_anHireCount[k] ? 0 : 2;
        }
        int fill[3] = {};
        for (CGangMember* m : gang->m_Candidates)
            for (int k = 0; k < 3; ++k)
                if (m->m_Kind == kKinds[k]) m_apHireLists[k][fill[k]++] = m;
    } else {
        for (uint8_t& t : m_abHireTabs) t = 2;
    }
    // The list on show has run empty. The selection is closed, and if ShowHireLists reports
    // failure the panel changes mode and the hire button is disabled.
    if (m_nRightMode == 6 && m_anHireCount[m_nHireList] == 0) {
        CloseHireSelection();
        if (!ShowHireLists()) {
            SetPanelMode(0, 1);
            m_bHireButton = 2;
            m_nViewSelector = -1;
        }
    }
    const int count = m_anHireCount[m_nHireList];
    // Keeps the last page full where possible: with 10 candidates scroll 8 becomes 6, and with 3
    // it becomes 0.
    if (count < m_nHireScroll + 4) m_nHireScroll = count - 4 > 0 ? count - 4 : 0;
    ShowHireListPage();
}

void CGameScreen::ShowHireListPage() {
    // The scroll may lie past the end, so the loop steps back by four until it falls inside the
    // list: with 3 candidates, 10 becomes 6 and then 2. An empty list ends at 0.
    const int count = m_anHireCount[m_nHireList];
    while (m_nHireScroll > 0 && m_nHireScroll >= count) m_nHireScroll = m_nHireScroll >= 4 ? m_nHireScroll - 4 : 0;
    const ScreenLayout& t = Layout(kLayoutHireRows);
    for (int row = 0; row < 4; ++row) {
        CPersonRow& r = m_HireRows[row];
        r.FreeLabels();
        const int i = m_nHireScroll + row;
        // With a count of 0 the array is not touched, which matters because it is null when there
        // is no gang.
        r.m_pPerson = i < count ? m_apHireLists[m_nHireList][i] : nullptr;
        // The rows are reused from page to page, so the flags are cleared even for a row that
        // stays empty.
        r.m_bSelected = r.m_bWageEdit = r.m_bWantsRaise = r.m_bStatus1 = r.m_bStatus2 = 0;
        if (!r.m_pPerson) continue;
        CGangMember* m = r.m_pPerson;
        char name[40];
        std::snprintf(name, sizeof name, "Hire row %d name", row + 1);
        r.m_pFirstName = CreateTextItem(t.Text(name), Fmt("%s", m->GetFirstName()), 0);
        std::snprintf(name, sizeof name, "Hire row %d surname", row + 1);
        r.m_pSurname = CreateTextItem(t.Text(name), Fmt("%s", m->GetSurname()), 0);
        std::snprintf(name, sizeof name, "Hire row %d nickname", row + 1);
        r.m_pNickname = CreateTextItem(t.Text(name), Nickname(m, false), 0);
        std::snprintf(name, sizeof name, "Hire row %d price", row + 1);
        const ScreenTextElement& pe = t.Text(name);
        r.m_pWage = CreateTextItem(pe, nullptr, 0);
        // The candidate asks the base wage of his kind, the figure his wage box shows once hired.
        r.m_pWage->SetTextCentred(Money(m->GetBaseWage()), pe.colour2, pe.colour, host::Rect{0, 0, pe.width, pe.height});
        r.m_pPortrait = s_pHeads ? s_pHeads->AcquirePortrait(m) : nullptr;
        if (m->m_Kind == 29) GetSkillLevels(r.m_abSkills, m);
        else {
            // Only kind 29 shows all eleven levels; the others show intelligence alone. The
            // clearing removes the levels of whoever occupied this row before.
            std::memset(r.m_abSkills, 0, sizeof r.m_abSkills);
            r.m_abSkills[0] = kLevelTable[m->m_bIntelligence / 16];
        }
    }
    if (m_nRightMode == 6) {
        m_abHireRowBytes[0] = m_nHireScroll > 0 ? 0 : 2;
        // Enabled only while candidates remain below the four visible rows: 10 at scroll 5 leaves
        // 5 and enables it, scroll 6 leaves 4 and disables it.
        m_abHireRowBytes[1] = count - m_nHireScroll > 4 ? 0 : 2;
    }
}
