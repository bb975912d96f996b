// The review pages of the lieutenants screen: one item of the open list at a time in the
// detail box, the person's names and portrait beside it, the order's details or the spot on
// the map, and the page buttons' states. Views: 0 the organisation's orders, 1 last week's
// order events, 2 departures and 3 events of one gang (chosen by the gang tabs), 4 the gang's
// captives.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/lieutenant.h"
#include "host/log.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "orders/order_lists.h"
#include "people/gang_member.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "weekly/last_week_report.h"

namespace {

// The detail box's buttons: previous and next item, go to order, previous and next spot,
// repeat order, close.
enum { kPrevItem, kNextItem, kGoTo, kPrevSpot, kNextSpot, kRepeat };
// The widest a detail line may be.
constexpr int kDetailChars = 39;
// A report position that is not known to the player.
constexpr int kNoPosition = 255;

// Null when there is no report, so callers test the result before using it.
CLastWeekReport* Report() { return g_pLastWeekReport; }

CGangLeader* PlayerGang() { return g_pCity ? g_pCity->m_pPlayerGang : nullptr; }

// Null for a slot outside 0..7, for an empty slot and for an occupant of another class, so one
// test covers all three.
CLieutenant* SlotLieutenant(CRosterSlot* roster, int slot) {
    return slot >= 0 && slot < 8 ? dynamic_cast<CLieutenant*>(roster[slot].m_pLieutenant) : nullptr;
}

// Any of the status bits 27 to 29 counts as dead. A null entity is not dead.
bool Dead(const CEntity* p) { return p && (p->m_Status >> 27) & 7u; }

// The gang number of gang code i; -1 when no gang has the code.
int GangOfCode(int code) {
    const CGangLeader* g = g_pCity ? g_pCity->FindGangLeaderByCode(static_cast<uint8_t>(code)) : nullptr;
    return g ? g->m_GangNumber : -1;
}

// A null name becomes an empty string, which lets callers pass a getter's result straight in.
std::string Limited(const char* s) { return std::string(s ? s : "").substr(0, kDetailChars); }

// A nickname in quotation marks for a gang member, else nothing.
std::string Nickname(CEntity* p) {
    // The quotation marks count towards the line's limit. A member without a nickname gives an
    // empty pair of marks.
    auto* m = p && p->IsGangMember() ? dynamic_cast<CGangMember*>(p) : nullptr;
    return m ? Limited(("\"" + std::string(m->GetNickname() ? m->GetNickname() : "") + "\"").c_str()) : std::string();
}

// The report's cursor onto the page's entry at the index.
void ReportTo(CLastWeekReport* r, int32_t index) {
    // The selection must be made beforehand. The report can only be stepped, so index 3 means
    // First and then three times Next; the end is not tested here.
    r->First();
    for (int32_t i = 0; i < index; ++i) r->Next();
}

const COrder& EmptyOrder() {
    // One shared object that lives until the program ends, so its address can be handed out as a
    // current order. It is const because its users share it.
    static const COrder empty;
    return empty;
}

}  // namespace

// Lines and portraits ---------------------------------------------------------------------------------

namespace {

// The index is also the line's place in m_apDetail, so the two must keep the same order.
const char* const kFirstColumn[5] = {"Detail line 1", "Detail line 2", "Detail line 3", "Detail line 4",
                                     "Detail line 5"};

}  // namespace

void CGameScreen::MarkMapSpot(int x, int y) {
    // CentreOnHighlight takes no coordinates, so the tile has to be marked first.
    HighlightTile(x, y, false);
    CentreOnHighlight();
}

// Clears the marks and passes the empty grid on at once. ShowDeparturePage makes the two calls
// itself, because it sets a new mark between them.
void CGameScreen::ClearMapHighlights() {
    ClearMapHighlight();
    SendHighlight();
}

// Counts and rewinds ----------------------------------------------------------------------------------

void CGameScreen::CountOrders() {
    // There are ten groups: 0..7 are the roster's slots, 8 is the accountant and 9 the lawyer. A
    // place with nobody in it counts as 0. The current group and index are left alone, so
    // OpenInformation can check whether they still fit.
    CReviewPages& v = m_Review;
    v.m_nOrderTotal = 0;
    for (int g = 0; g < 8; ++g) {
        CLieutenant* l = SlotLieutenant(m_Roster, g);
        v.m_anOrderCounts[g] = l ? static_cast<int32_t>(TeamOrderKeys(l).size()) : 0;
    }
    CGangMember* a = CurrentAccountant();
    v.m_anOrderCounts[8] = a ? a->m_Tasks.GetCount() : 0;
    CGangMember* lawyer = CurrentLawyer();
    v.m_anOrderCounts[9] = lawyer ? static_cast<int32_t>(LawyerOrderKeys(lawyer).size()) : 0;
    for (int32_t n : v.m_anOrderCounts) v.m_nOrderTotal += n;
}

int CGameScreen::FindFirstOrder() {
    CReviewPages& v = m_Review;
    // Stops at the first group that has orders. With counts 0, 0, 3 that is group 2. If no group
    // has one, the group ends at 10, which ShowOrderPage takes as nothing to show.
    v.m_nOrderIndex = 0;
    v.m_nOrderGroup = 0;
    while (v.m_nOrderGroup < 10 && v.m_anOrderCounts[v.m_nOrderGroup] == 0) ++v.m_nOrderGroup;
    return v.m_nOrderGroup < 10 ? 1 : 0;
}

void CGameScreen::ResetEventPage() {
    CReviewPages& v = m_Review;
    v.m_nEventCount = v.m_nEventCursor = v.m_nSpotIndex = v.m_nSpotCount = 0;
    if (CLastWeekReport* r = Report()) {
        r->SelectPage(0);
        r->First();
        v.m_nEventCount = r->GetPageCount();
    }
}

namespace {

// Per gang code the number of the report's entries that the selection picks.
template <class Select>
int32_t CountPerGang(int32_t (&counts)[4], int32_t (&cursors)[4], Select select) {
    // Fills the counts for gang codes 0..3 and sets the cursors back. Each count needs its own
    // selection, so the report is left on the last gang counted and must be selected again before
    // entries are read.
    int32_t total = 0;
    CLastWeekReport* r = Report();
    for (int i = 0; i < 4; ++i) {
        // Cleared before the test below, so that a code without a gang does not keep an older
        // count.
        counts[i] = cursors[i] = 0;
        const int gang = GangOfCode(i);
        if (!r || gang < 0) continue;
        select(r, gang);
        counts[i] = r->GetPageCount();
        total += counts[i];
    }
    return total;
}

// Plain functions, because RewindPerGang takes its selection as a function pointer.
void SelectDepartures(CLastWeekReport* r, int gang) { r->SelectDepartedOfGang(gang); }
void SelectGangEvents(CLastWeekReport* r, int gang) { r->SelectTargetsOfGang(gang); }

}  // namespace

void CGameScreen::CountDepartures() {
    CReviewPages& v = m_Review;
    v.m_nDepartureTotal = CountPerGang(v.m_anDepartureCounts, v.m_anDepartureCursors, SelectDepartures);
    // The departures and the gang events share this tab number, so counting either sets the tab
    // for both.
    v.m_nGang = 0;
}

void CGameScreen::CountGangEvents() {
    CReviewPages& v = m_Review;
    v.m_nGangEventTotal = CountPerGang(v.m_anGangEventCounts, v.m_anGangEventCursors, SelectGangEvents);
    v.m_nGang = 0;
}

// Throws away what was built for the targets and takes the number of trackers again. The three
// vectors run in parallel, one element per tracker, and are indexed by the target cursor.
void CGameScreen::ResetTargetPage() {
    CReviewPages& v = m_Review;
    const CGangLeader* g = PlayerGang();
    v.m_nTargetCount = g ? g->m_Trackers.m_Count : 0;
    v.m_nTargetCursor = 0;
    v.m_TargetEntries.assign(static_cast<size_t>(v.m_nTargetCount), {});
    v.m_TargetEntriesBuilt.assign(static_cast<size_t>(v.m_nTargetCount), 0);
    v.m_TargetEntryCursors.assign(static_cast<size_t>(v.m_nTargetCount), 0);
}

int CGameScreen::RewindEvents() {
    CReviewPages& v = m_Review;
    CLastWeekReport* r = Report();
    // Without a report the count is cleared too, so ShowEventPage shows its empty form.
    if (!r) return v.m_nEventCount = 0;
    r->SelectPage(0);
    v.m_nEventCount = r->GetPageCount();
    if (v.m_nEventCount == 0) return 0;
    // The page's cursor and the report's own are set to the start together; the stepping methods
    // move them in step from here.
    v.m_nEventCursor = v.m_nSpotIndex = 0;
    r->First();
    return 1;
}

namespace {

int RewindPerGang(int32_t (&counts)[4], int32_t (&cursors)[4], int32_t total, int32_t* gang,
                  void (*select)(CLastWeekReport*, int)) {
    // With nothing to show, the chosen gang stays as it was and the report is not touched.
    if (total == 0 || !Report()) return 0;
    for (int32_t& c : cursors) c = 0;
    *gang = 0;
    while (*gang < 3 && counts[*gang] == 0) ++*gang;
    // The search above picks the first gang with entries and goes no further than 3: counts 0, 0,
    // 5, 1 give gang 2. The tab number is a gang code, while the report selects by gang number,
    // hence the translation.
    const int number = GangOfCode(*gang);
    if (number >= 0) {
        // The counting has left the report on another gang's entries, so the selection is made
        // again before First.
        select(Report(), number);
        Report()->First();
    }
    return 1;
}

}  // namespace

int CGameScreen::RewindDepartures() {
    CReviewPages& v = m_Review;
    // The counts are taken again first, because counting also clears the cursors and the rewind
    // relies on the new numbers.
    v.m_nDepartureTotal = CountPerGang(v.m_anDepartureCounts, v.m_anDepartureCursors, SelectDepartures);
    return RewindPerGang(v.m_anDepartureCounts, v.m_anDepartureCursors, v.m_nDepartureTotal, &v.m_nGang,
                         SelectDepartures);
}

int CGameScreen::RewindGangEvents() {
    CReviewPages& v = m_Review;
    v.m_nGangEventTotal = CountPerGang(v.m_anGangEventCounts, v.m_anGangEventCursors, SelectGangEvents);
    return RewindPerGang(v.m_anGangEventCounts, v.m_anGangEventCursors, v.m_nGangEventTotal, &v.m_nGang,
                         SelectGangEvents);
}

int CGameScreen::RewindTargets() {
    CReviewPages& v = m_Review;
    // Relies on the count taken by ResetTargetPage, as there is no report behind this view.
    if (v.m_nTargetCount == 0) return 0;
    v.m_nTargetCursor = 0;
    return 1;
}

void CGameScreen::SelectDepartureGang(int32_t gang) {
    CReviewPages& v = m_Review;
    // Each gang keeps its own position, so returning to a tab shows the entry it was left on. A
    // code without a gang changes no selection, but its count is 0 and the page comes up empty.
    if (gang < 0 || gang > 3 || !Report()) return;
    v.m_nGang = gang;
    const int number = GangOfCode(gang);
    if (number >= 0) {
        Report()->SelectDepartedOfGang(number);
        // The report has one cursor for its current selection, so the gang's saved position has to
        // be walked to again.
        ReportTo(Report(), v.m_anDepartureCursors[gang]);
    }
    ShowDeparturePage();
}

void CGameScreen::SelectGangEventGang(int32_t gang) {
    CReviewPages& v = m_Review;
    // Works like SelectDepartureGang, with the gang events' selection and cursors.
    if (gang < 0 || gang > 3 || !Report()) return;
    v.m_nGang = gang;
    const int number = GangOfCode(gang);
    if (number >= 0) {
        Report()->SelectTargetsOfGang(number);
        ReportTo(Report(), v.m_anGangEventCursors[gang]);
    }
    ShowGangEventPage();
}

// Lookups ------------------------------------------------------------------------------------------------

CGangMember* CGameScreen::GetOrderPerson() {
    // Null for the accountant's and the lawyer's groups, and for an index past the present list.
    // The keys are read afresh on every call, so the index is checked against them and not against
    // the stored count.
    const CReviewPages& v = m_Review;
    CLieutenant* l = v.m_nOrderGroup < 8 ? SlotLieutenant(m_Roster, v.m_nOrderGroup) : nullptr;
    if (!l) return nullptr;
    const std::vector<int32_t> keys = TeamOrderKeys(l);
    if (v.m_nOrderIndex < 0 || v.m_nOrderIndex >= static_cast<int32_t>(keys.size())) return nullptr;
    return TeamOrderMember(l, keys[static_cast<size_t>(v.m_nOrderIndex)]);
}

// Null is returned for a group outside 0..9 and for nothing else; a missing order within a valid
// group gives the shared empty order. The caller does not own the result.
const COrder* CGameScreen::GetCurrentOrder() {
    const CReviewPages& v = m_Review;
    const int32_t g = v.m_nOrderGroup, i = v.m_nOrderIndex;
    if (g < 0 || g > 9) return nullptr;
    const COrder* order = nullptr;
    if (g < 8) {
        CLieutenant* l = SlotLieutenant(m_Roster, g);
        // The index counts places in the list of keys, and the key then finds the order itself.
        const std::vector<int32_t> keys = l ? TeamOrderKeys(l) : std::vector<int32_t>{};
        if (i >= 0 && i < static_cast<int32_t>(keys.size()))
            order = l->FindOrder(keys[static_cast<size_t>(i)]);
    } else if (g == 8) {
        // Walked from the nearer end of the task list.
        CGangMember* a = CurrentAccountant();
        const int32_t n = a ? a->m_Tasks.GetCount() : 0;
        if (a && i >= 0 && i < n) {
            CTask* t = nullptr;
            // With 10 tasks and index 7, 10 - 7 = 3 is less than 7, so the walk starts at the tail
            // and takes two steps back, from 9 to 7. The test of t ends the walk early if the list
            // is shorter than its count.
            if (n - i < i) {
                t = a->m_Tasks.m_pTail;
                for (int32_t k = n - 1; t && k > i; --k) t = t->m_pPrev;
            } else {
                t = a->m_Tasks.m_pHead;
                for (int32_t k = 0; t && k < i; ++k) t = t->m_pNext;
            }
            if (t) order = &t->m_Order;
        }
    } else {
        CGangMember* lawyer = CurrentLawyer();
        const std::vector<int32_t> keys = lawyer ? LawyerOrderKeys(lawyer) : std::vector<int32_t>{};
        if (i >= 0 && i < static_cast<int32_t>(keys.size()))
            order = FindLawyerOrder(lawyer, keys[static_cast<size_t>(i)]);
    }
    // An order removed since the counts were taken reads as an empty one.
    return order ? order : &EmptyOrder();
}

CEntity* CGameScreen::GetOrderWorker() {
    const int32_t g = m_Review.m_nOrderGroup;
    if (g == 8) return CurrentAccountant();
    if (g == 9) return CurrentLawyer();
    // A team member with the order comes first. Otherwise the slot's lieutenant stands for it, and
    // the range test keeps group 10, the sign for no orders, away from the roster.
    if (CGangMember* m = GetOrderPerson()) return m;
    return g >= 0 && g < 8 ? m_Roster[g].m_pLieutenant : nullptr;
}

// Showing ----------------------------------------------------------------------------------------------

void CGameScreen::ShowOrderPage() {
    CReviewPages& v = m_Review;
    m_bDetailBox = 1;
    m_bCourtView = 0;
    // The portraits of the item shown before are given back first. The pointers are cleared in any
    // case, so that no released portrait is drawn or released twice.
    for (CPortrait*& p : m_apDetailPortraits) {
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    // Group 10 and a total of 0 both lead to an empty box, for which ShowOrderDetail gets two
    // nulls.
    const bool any = v.m_nOrderGroup >= 0 && v.m_nOrderGroup < 10 && v.m_nOrderTotal > 0;
    ShowOrderDetail(any ? GetOrderWorker() : nullptr, any ? GetCurrentOrder() : nullptr);
    uint8_t* d = m_abDetailStates;
    // State 0 is a usable button and 2 a disabled one, here and on the other pages.
    d[kPrevItem] = any && HasPrevOrderItem() ? 0 : 2;
    d[kNextItem] = any && HasNextOrderItem() ? 0 : 2;
    d[kGoTo] = any ? 0 : 2;
    // These three belong to other views, so they are disabled even when an order is shown.
    d[kRepeat] = d[kPrevSpot] = d[kNextSpot] = 2;
}

void CGameScreen::ShowEventPage() {
    CReviewPages& v = m_Review;
    CLastWeekReport* r = Report();
    m_bDetailBox = 1;
    uint8_t* d = m_abDetailStates;
    // Disabled at the start; ShowEventSpot enables the spot buttons later if the event has more
    // than one spot.
    d[kGoTo] = 2;
    d[kPrevSpot] = d[kNextSpot] = 2;
    for (CPortrait*& p : m_apDetailPortraits) {
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    CLawyerPages& l = m_LawyerPages;
    // A missing report, an empty page and a report without a current entry look the same: blank
    // lines and no usable button.
    if (!r || v.m_nEventCount == 0 || !r->GetCursor()) {
        HOST_LOG("screens", Debug, "last week's events: none");
        ShowOrderDetail(nullptr, nullptr);
        SetDetailLine(l.m_pDefendant, "Detail defendant", "");
        SetDetailLine(l.m_pJudge, "Detail judge", "");
        SetDetailLine(l.m_pAttorney, "Detail attorney", "");
        m_bCourtView = 0;
        d[kPrevItem] = d[kNextItem] = d[kRepeat] = 2;
        return;
    }
    const COrder* order = r->GetCurrentRecord();
    // Runs before the lines are set below, so that their text wins over anything it writes to the
    // same lines.
    ShowOrderDetail(r->GetCurrentPerson(), order);
    // The test keeps the description from being made when debug output is off.
    if (host::logEnabled("screens", host::LogLevel::Debug)) {
        const char* text = r->DescribeCurrent();
        HOST_LOG("screens", Debug, "last week's event %d of %d: type %d, outcome class %d: %s", v.m_nEventCursor + 1,
                 v.m_nEventCount, r->GetCurrentType(), r->GetOutcomeClass(), text ? text : "");
        if (order) HOST_LOG("screens", Debug, "last week's event's order: type %d", order->m_Type);
    }
    // Kept on the page because HasNextEventSpot and the spot buttons compare against it.
    v.m_nSpotCount = r->GetParticipantCount();
    // An event is shown by its spots unless its outcome class is 1 or it has none. In the first
    // form the court lines hold the description, in the second the fifth detail line does.
    if (r->GetOutcomeClass() != 1 && v.m_nSpotCount > 0) {
        v.m_nSpotIndex = 0;
        // The page's spot index and the report's must agree before ShowEventSpot asks for the
        // position.
        r->SetParticipantIndex(0);
        SetDetailLine(l.m_apDetail[4], kFirstColumn[4], "");
        ShowEventSpot();
        m_bCourtView = 1;
    } else {
        SetDetailLine(l.m_pDefendant, "Detail defendant", "");
        SetDetailLine(l.m_pJudge, "Detail judge", "");
        SetDetailLine(l.m_pAttorney, "Detail attorney", "");
        // The description is the title; what fits the box's line.
        const char* text = r->DescribeCurrent();
        const std::vector<std::string> title =
            BreakLines(m_pSmallFont, text ? text : "", Layout(kLayoutLawyerRight).Text(kFirstColumn[4]).width, 1,
                       kDetailChars);
        // One line at most was asked for, and an empty description may give none, so the first
        // element is tested for.
        SetDetailLine(l.m_apDetail[4], kFirstColumn[4], title.empty() ? "" : title[0].c_str());
        m_bCourtView = 0;
        // In this case m_nSeenBy is read as a sum of money, whatever its name says, and written
        // out as the amount taken.
        if (r->GetOutcomeClass() == 1 && order && order->m_Type == 21) {
            char money[32], text2[48];
            FormatMoneyText(money, order->m_nSeenBy);
            std::snprintf(text2, sizeof text2, "%s taken", money);
            SetDetailLine(l.m_apDetail[3], kFirstColumn[3], text2);
        }
    }
    // With a single event, cursor 0 and count 1, both buttons are disabled.
    d[kPrevItem] = v.m_nEventCursor > 0 ? 0 : 2;
    d[kNextItem] = v.m_nEventCursor + 1 < v.m_nEventCount ? 0 : 2;
    d[kRepeat] = CanRepeatEventOrder() ? 0 : 2;
}

void CGameScreen::ShowEventSpot() {
    CReviewPages& v = m_Review;
    CLastWeekReport* r = Report();
    CLawyerPages& l = m_LawyerPages;
    CMapPos spot;
    // A spot without a position clears the map, so that the mark of the spot shown before does not
    // stay.
    if (r && r->GetParticipantPosition(&spot)) MarkMapSpot(spot.m_X, spot.m_Y);
    else ClearMapHighlights();
    const char* text = r ? r->DescribeCurrent() : nullptr;
    const int width = Layout(kLayoutLieutenantsLeft).Text("Court line 1").width;
    // The description is broken into at most three lines. The helper below gives an empty text for
    // missing ones, which wipes what the previous spot left; its pointers are good as long as this
    // vector lives.
    const std::vector<std::string> lines = BreakLines(m_pSmallFont, text ? text : "", width, 3, kDetailChars);
    auto line = [&](size_t i) { return i < lines.size() ? lines[i].c_str() : ""; };
    SetDetailLine(l.m_pDefendant, "Detail defendant", line(0));
    SetDetailLine(l.m_pJudge, "Detail judge", line(1));
    SetDetailLine(l.m_pAttorney, "Detail attorney", line(2));
    uint8_t* d = m_abDetailStates;
    // With three spots, index 0 disables the first button, index 2 the second, and index 1 leaves
    // both usable.
    d[kPrevSpot] = v.m_nSpotIndex == 0 ? 2 : 0;
    d[kNextSpot] = v.m_nSpotIndex + 1 >= v.m_nSpotCount ? 2 : 0;
}

namespace {

// Names of a person in three lines: first name, nickname, surname; on a departure page a
// person outside the gangs has his surname moved up.
void PersonLines(CEntity* p, bool moveUp, std::string* out) {
    // Writes three strings, so out needs room for at least three. A null person gives three empty
    // ones.
    out[0] = p ? Limited(p->GetFirstName()) : "";
    out[1] = Nickname(p);
    out[2] = p ? Limited(p->GetSurname()) : "";
    // A person outside the gangs has no nickname, so the second line would be blank; moving the
    // surname up closes the gap.
    if (moveUp && p && !p->IsGangMember()) {
        out[1] = out[2];
        out[2].clear();
    }
}

}  // namespace

void CGameScreen::ShowDeparturePage() {
    CReviewPages& v = m_Review;
    CLastWeekReport* r = Report();
    CLawyerPages& l = m_LawyerPages;
    m_bDetailBox = 1;
    m_bCourtView = 0;
    for (CPortrait*& p : m_apDetailPortraits) {
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    // A tab without entries is disabled. The same states serve the gang tabs of both gang views
    // and the four actions of the captives' page, so each page sets them again.
    for (int i = 0; i < 4; ++i) m_abPopupStates[0][i] = v.m_anDepartureCounts[i] == 0 ? 2 : 0;
    const int g = v.m_nGang;
    const int32_t count = v.m_anDepartureCounts[g], cursor = v.m_anDepartureCursors[g];
    // Both start as unknown, so a call that leaves them alone is not taken for a position at 0, 0.
    int32_t x = kNoPosition, y = kNoPosition;
    CEntity* person = count > 0 && r ? dynamic_cast<CEntity*>(r->GetCurrentObject(&x, &y)) : nullptr;
    std::string lines[5];
    PersonLines(person, true, lines);
    if (person) {
        // The page knows two fates, so whoever is not dead is shown as a deserter.
        lines[3] = Dead(person) ? "(DEAD)" : "(DESERTED)";
        if (s_pHeads) m_apDetailPortraits[0] = s_pHeads->AcquirePortrait(person);
    }
    for (int i = 0; i < 5; ++i) SetDetailLine(l.m_apDetail[i], kFirstColumn[i], lines[i].c_str());
    // The grid is cleared, marked and then sent once, so the old mark goes even when the new
    // position is unknown.
    ClearMapHighlight();
    if (person && x != kNoPosition && y != kNoPosition) m_HighlightGrid.SetBit(x, y);
    SendHighlight();
    if (person) CentreOnHighlight();
    uint8_t* d = m_abDetailStates;
    d[kPrevItem] = cursor > 0 ? 0 : 2;
    d[kNextItem] = cursor + 1 < count ? 0 : 2;
    d[kGoTo] = d[kRepeat] = d[kPrevSpot] = d[kNextSpot] = 2;
}

void CGameScreen::ShowGangEventPage() {
    CReviewPages& v = m_Review;
    CLastWeekReport* r = Report();
    CLawyerPages& l = m_LawyerPages;
    m_bDetailBox = 1;
    for (CPortrait*& p : m_apDetailPortraits) {
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    for (int i = 0; i < 4; ++i) m_abPopupStates[0][i] = v.m_anGangEventCounts[i] == 0 ? 2 : 0;
    const int g = v.m_nGang;
    const int32_t count = v.m_anGangEventCounts[g], cursor = v.m_anGangEventCursors[g];
    // A count of 0 keeps the report from being asked, since its selection may still belong to
    // another gang.
    CEntity* person = count > 0 && r ? r->GetTargetPerson() : nullptr;
    const COrder* order = count > 0 && r ? r->GetCurrentRecord() : nullptr;
    // Comes before both branches, as either may put a new mark on the map.
    ClearMapHighlights();
    std::string names[5];
    PersonLines(person, false, names);
    // With an order, the order takes the detail lines, so the person moves to the court lines and
    // the second portrait. Without one, the person has the detail lines and the first portrait,
    // and the place is marked.
    if (order) {
        SetDetailLine(l.m_pDefendant, "Detail defendant", names[0].c_str());
        SetDetailLine(l.m_pJudge, "Detail judge", names[1].c_str());
        SetDetailLine(l.m_pAttorney, "Detail attorney", names[2].c_str());
        if (person && s_pHeads) m_apDetailPortraits[1] = s_pHeads->AcquirePortrait(person);
        m_bCourtView = 1;
        ShowOrderDetail(person, order);
    } else {
        // The last two names are empty, which clears the fourth and fifth lines.
        for (int i = 0; i < 5; ++i) SetDetailLine(l.m_apDetail[i], kFirstColumn[i], names[i].c_str());
        if (person && s_pHeads) m_apDetailPortraits[0] = s_pHeads->AcquirePortrait(person);
        m_bCourtView = 0;
        int32_t x = kNoPosition, y = kNoPosition;
        // The person is set only when there is a report, so r needs no test of its own here.
        if (person && r->GetCurrentPosition(&x, &y) && x != kNoPosition && y != kNoPosition) MarkMapSpot(x, y);
    }
    uint8_t* d = m_abDetailStates;
    d[kPrevItem] = cursor > 0 ? 0 : 2;
    d[kNextItem] = cursor + 1 < count ? 0 : 2;
    d[kGoTo] = d[kRepeat] = d[kPrevSpot] = d[kNextSpot] = 2;
}

namespace {

CTargetTracker* TrackerAt(const CGangLeader* g, int32_t index) {
    // Walks the list from its start, so a step costs as much as the index is large. An index past
    // the end gives null.
    if (!g || index < 0) return nullptr;
    int32_t i = 0;
    for (CTargetTracker* t : g->m_Trackers)
        if (i++ == index) return t;
    return nullptr;
}

}  // namespace

void CGameScreen::ShowTargetPage() {
    CReviewPages& v = m_Review;
    CLawyerPages& l = m_LawyerPages;
    m_bDetailBox = 1;
    for (CPortrait*& p : m_apDetailPortraits) {
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    // The tracker is looked up anew each time, by its place in the player's list.
    const CTargetTracker* t = v.m_nTargetCount > 0 ? TrackerAt(PlayerGang(), v.m_nTargetCursor) : nullptr;
    uint8_t* a = m_abPopupStates[0];
    // A state other than 0 means the captive's fate is settled, and then all four actions are
    // disabled.
    const bool fate = t && t->m_bState != 0;
    for (int i = 0; i < 4; ++i) a[i] = t && !fate ? 0 : 2;
    // A captive who has talked cannot be made to do so again, while the other actions stay open.
    if (t && t->m_bTalked && !fate) a[1] = 2;
    ClearMapHighlights();
    CEntity* person = t ? t->m_pTarget : nullptr;
    std::string lines[5];
    PersonLines(person, false, lines);
    for (int i = 0; i < 3; ++i) SetDetailLine(l.m_apDetail[i], kFirstColumn[i], lines[i].c_str());
    const ScreenTextElement& status = Layout(kLayoutLawyerRight).Text(kFirstColumn[3]);
    // The line is made on first use and kept. It is not set through SetDetailLine because its text
    // is centred in the element's own rectangle.
    if (!l.m_apDetail[3]) l.m_apDetail[3] = CreateTextItem(status, "", 0);
    l.m_apDetail[3]->SetTextCentred(!t ? "" : t->m_bState == 1 ? "(Released)" : t->m_bState == 2 ? "(Killed)" : "",
                                    status.colour2, status.colour, host::Rect{0, 0, status.width, status.height});
    SetDetailLine(l.m_apDetail[4], kFirstColumn[4], "");
    if (person && s_pHeads) m_apDetailPortraits[0] = s_pHeads->AcquirePortrait(person);
    const size_t k = static_cast<size_t>(v.m_nTargetCursor);
    // Entries built earlier are shown again at once when the player comes back to this captive,
    // and the action that builds them is disabled.
    if (t && k < v.m_TargetEntriesBuilt.size() && v.m_TargetEntriesBuilt[k]) {
        a[0] = 2;
        ShowTargetEntry();
        m_bCourtView = 1;
    } else {
        m_bCourtView = 0;
    }
    uint8_t* d = m_abDetailStates;
    d[kPrevItem] = v.m_nTargetCursor > 0 ? 0 : 2;
    d[kNextItem] = v.m_nTargetCursor + 1 < v.m_nTargetCount ? 0 : 2;
    d[kGoTo] = d[kRepeat] = 2;
    // With the court view open, ShowTargetEntry has already set the spot buttons, and they must
    // not be overwritten.
    if (!m_bCourtView) d[kPrevSpot] = d[kNextSpot] = 2;
}

void CGameScreen::BuildTargetEntries() {
    CReviewPages& v = m_Review;
    const size_t k = static_cast<size_t>(v.m_nTargetCursor);
    // Each captive's entries are built once. Without the test of the built flag a second call
    // would add them all again.
    if (v.m_nTargetCount <= 0 || k >= v.m_TargetEntriesBuilt.size() || v.m_TargetEntriesBuilt[k]) return;
    const CTargetTracker* t = TrackerAt(PlayerGang(), v.m_nTargetCursor);
    if (!t || !t->m_bTalked) return;
    std::vector<CReviewTargetEntry>& entries = v.m_TargetEntries[k];
    // An entry holds either a person's id or a position, with -1 for the part not used. People
    // come first, then places. The id is kept and not the pointer, so a person who has gone is
    // noticed when the entry is shown.
    for (CGangMember* m : t->m_Associates)
        if (m) entries.push_back({m->m_Id, -1, -1});
    for (CMapPos* p : t->m_Places)
        if (p) entries.push_back({-1, p->m_X, p->m_Y});
    // Set even when nothing was found, so that an empty result counts as finished too.
    v.m_TargetEntriesBuilt[k] = 1;
    v.m_TargetEntryCursors[k] = 0;
    // Without entries the court view stays as it was, and the action is still disabled below.
    if (!entries.empty()) {
        ShowTargetEntry();
        m_bCourtView = 1;
    }
    m_abPopupStates[0][0] = 2;
}

void CGameScreen::ShowTargetEntry() {
    CReviewPages& v = m_Review;
    CLawyerPages& l = m_LawyerPages;
    // Only the second portrait changes with the entry. The first is the captive's own and stays.
    if (m_apDetailPortraits[1] && s_pHeads) s_pHeads->ReleasePortrait(m_apDetailPortraits[1]);
    m_apDetailPortraits[1] = nullptr;
    const size_t k = static_cast<size_t>(v.m_nTargetCursor);
    const std::vector<CReviewTargetEntry>* entries = k < v.m_TargetEntries.size() ? &v.m_TargetEntries[k] : nullptr;
    const int32_t count = entries ? static_cast<int32_t>(entries->size()) : 0;
    // std::clamp needs an upper bound not below the lower one, so it is skipped for an empty list,
    // where count - 1 would be -1.
    const int32_t cursor = count > 0 ? std::clamp(v.m_TargetEntryCursors[k], 0, count - 1) : 0;
    std::string lines[3];
    if (count > 0) {
        const CReviewTargetEntry& e = (*entries)[static_cast<size_t>(cursor)];
        // The person is looked up by id on every showing. One who is no longer in the city gives
        // null, fails the test for a place as well, and leaves the lines blank.
        CMapObject* o = e.m_PersonId >= 0 && g_pCity ? g_pCity->FindObjectById(e.m_PersonId) : nullptr;
        if (auto* person = dynamic_cast<CEntity*>(o)) {
            std::string names[3];
            PersonLines(person, false, names);
            std::copy(std::begin(names), std::end(names), lines);
            if (s_pHeads) m_apDetailPortraits[1] = s_pHeads->AcquirePortrait(person);
        } else if (e.m_PersonId < 0) {
            // A tile without a plot leaves the name blank, but the place is still marked on the
            // map.
            auto* plot = g_pCity ? PlotOf(g_pCity->GetTile(e.m_X, e.m_Y)) : nullptr;
            if (plot) lines[0] = Limited(plot->GetName(0));
            MarkMapSpot(e.m_X, e.m_Y);
        }
    }
    SetDetailLine(l.m_pDefendant, "Detail defendant", lines[0].c_str());
    SetDetailLine(l.m_pJudge, "Detail judge", lines[1].c_str());
    SetDetailLine(l.m_pAttorney, "Detail attorney", lines[2].c_str());
    uint8_t* d = m_abDetailStates;
    // An empty list has cursor 0 and count 0, which disables both buttons.
    d[kPrevSpot] = cursor == 0 ? 2 : 0;
    d[kNextSpot] = cursor + 1 >= count ? 2 : 0;
}

// Stepping --------------------------------------------------------------------------------------------

namespace {

// The limit is tested first, then the report moves, and the cursor follows only if it did, so the
// two cannot drift apart. With count 4 and cursor 3 a step forward is refused, as 3 + 1 is not
// below 4.
int StepPerGang(CLastWeekReport* r, int32_t count, int32_t& cursor, int delta) {
    if (!r || (delta > 0 ? cursor + 1 >= count : cursor <= 0)) return 0;
    if (!(delta > 0 ? r->Next() : r->Previous())) return 0;
    cursor += delta;
    return 1;
}

/// The nearest group past g in the direction with orders, or -1.
int OrderGroupBeyond(const CReviewPages& v, int g, int delta) {
    // The step is taken before the first test, so g itself is never the answer. With counts 2, 0,
    // 0, 1 the next group after 0 is 3.
    for (g += delta; g >= 0 && g < 10; g += delta)
        if (v.m_anOrderCounts[g] > 0) return g;
    return -1;
}

// Group 10 means that no orders were found. It must be ruled out before the group is used as an
// index into the counts.
bool OrderCursorValid(const CReviewPages& v) { return v.m_nOrderGroup >= 0 && v.m_nOrderGroup <= 9; }

}  // namespace

int CGameScreen::HasNextOrderItem() {
    const CReviewPages& v = m_Review;
    if (!OrderCursorValid(v)) return 0;
    // There is more if this group has a later order or if a later group has one at all.
    return v.m_nOrderIndex + 1 < v.m_anOrderCounts[v.m_nOrderGroup] || OrderGroupBeyond(v, v.m_nOrderGroup, 1) >= 0;
}

int CGameScreen::HasPrevOrderItem() {
    const CReviewPages& v = m_Review;
    if (!OrderCursorValid(v)) return 0;
    return v.m_nOrderIndex > 0 || OrderGroupBeyond(v, v.m_nOrderGroup, -1) >= 0;
}

int CGameScreen::NextOrderItem() {
    CReviewPages& v = m_Review;
    if (!HasNextOrderItem()) return 0;
    if (v.m_nOrderIndex + 1 < v.m_anOrderCounts[v.m_nOrderGroup]) {
        ++v.m_nOrderIndex;
    } else {
        // HasNextOrderItem has already found such a group, so -1 cannot come back here and be used
        // as an index.
        v.m_nOrderGroup = OrderGroupBeyond(v, v.m_nOrderGroup, 1);
        v.m_nOrderIndex = 0;
    }
    return 1;
}

int CGameScreen::PrevOrderItem() {
    CReviewPages& v = m_Review;
    if (!HasPrevOrderItem()) return 0;
    if (v.m_nOrderIndex > 0) {
        --v.m_nOrderIndex;
    } else {
        v.m_nOrderGroup = OrderGroupBeyond(v, v.m_nOrderGroup, -1);
        // Going back enters a group at its last order, so a group of three starts at index 2.
        v.m_nOrderIndex = v.m_anOrderCounts[v.m_nOrderGroup] - 1;
    }
    return 1;
}

int CGameScreen::HasNextEventItem() { return Report() && m_Review.m_nEventCursor + 1 < m_Review.m_nEventCount; }
int CGameScreen::HasPrevEventItem() { return Report() && m_Review.m_nEventCursor > 0; }
int CGameScreen::NextEventItem() {
    // The page's cursor moves only after the report has moved, and a failed step changes neither.
    if (!HasNextEventItem() || !Report()->Next()) return 0;
    ++m_Review.m_nEventCursor;
    return 1;
}
int CGameScreen::PrevEventItem() {
    if (!HasPrevEventItem() || !Report()->Previous()) return 0;
    --m_Review.m_nEventCursor;
    return 1;
}

int CGameScreen::HasNextEventSpot() { return Report() && m_Review.m_nSpotIndex + 1 < m_Review.m_nSpotCount; }
int CGameScreen::HasPrevEventSpot() { return Report() && m_Review.m_nSpotIndex > 0; }
int CGameScreen::NextEventSpot() {
    if (!HasNextEventSpot()) return 0;
    // The index is raised before it is passed on, so the page and the report end on the same spot.
    Report()->SetParticipantIndex(++m_Review.m_nSpotIndex);
    return 1;
}
int CGameScreen::PrevEventSpot() {
    if (!HasPrevEventSpot()) return 0;
    Report()->SetParticipantIndex(--m_Review.m_nSpotIndex);
    return 1;
}

int CGameScreen::HasNextDepartureItem() {
    const CReviewPages& v = m_Review;
    // Compares the open tab's own cursor and count; the other gangs' positions have no part in it.
    return Report() && v.m_anDepartureCursors[v.m_nGang] + 1 < v.m_anDepartureCounts[v.m_nGang];
}
int CGameScreen::HasPrevDepartureItem() { return Report() && m_Review.m_anDepartureCursors[m_Review.m_nGang] > 0; }
int CGameScreen::NextDepartureItem() {
    CReviewPages& v = m_Review;
    // The cursor goes in by reference and is changed by StepPerGang itself.
    return StepPerGang(Report(), v.m_anDepartureCounts[v.m_nGang], v.m_anDepartureCursors[v.m_nGang], 1);
}
int CGameScreen::PrevDepartureItem() {
    CReviewPages& v = m_Review;
    return StepPerGang(Report(), v.m_anDepartureCounts[v.m_nGang], v.m_anDepartureCursors[v.m_nGang], -1);
}

int CGameScreen::HasNextGangEventItem() {
    const CReviewPages& v = m_Review;
    return Report() && v.m_anGangEventCursors[v.m_nGang] + 1 < v.m_anGangEventCounts[v.m_nGang];
}
int CGameScreen::HasPrevGangEventItem() { return Report() && m_Review.m_anGangEventCursors[m_Review.m_nGang] > 0; }
int CGameScreen::NextGangEventItem() {
    CReviewPages& v = m_Review;
    return StepPerGang(Report(), v.m_anGangEventCounts[v.m_nGang], v.m_anGangEventCursors[v.m_nGang], 1);
}
int CGameScreen::PrevGangEventItem() {
    CReviewPages& v = m_Review;
    return StepPerGang(Report(), v.m_anGangEventCounts[v.m_nGang], v.m_anGangEventCursors[v.m_nGang], -1);
}

// The captives come from the player's trackers, so these four need no report and move nothing but
// the cursor.
int CGameScreen::HasNextTargetItem() { return m_Review.m_nTargetCursor + 1 < m_Review.m_nTargetCount; }
int CGameScreen::HasPrevTargetItem() { return m_Review.m_nTargetCursor > 0; }
int CGameScreen::NextTargetItem() { return HasNextTargetItem() ? (++m_Review.m_nTargetCursor, 1) : 0; }
int CGameScreen::PrevTargetItem() { return HasPrevTargetItem() ? (--m_Review.m_nTargetCursor, 1) : 0; }

int CGameScreen::HasNextTargetEntry() {
    const CReviewPages& v = m_Review;
    const size_t k = static_cast<size_t>(v.m_nTargetCursor);
    // The range test keeps k inside the parallel vectors. The size is made signed, so that an
    // empty list compares properly as 0.
    return k < v.m_TargetEntries.size() && v.m_TargetEntryCursors[k] + 1 < static_cast<int32_t>(v.m_TargetEntries[k].size());
}
int CGameScreen::HasPrevTargetEntry() {
    const CReviewPages& v = m_Review;
    const size_t k = static_cast<size_t>(v.m_nTargetCursor);
    return k < v.m_TargetEntries.size() && v.m_TargetEntryCursors[k] > 0;
}
int CGameScreen::NextTargetEntry() {
    return HasNextTargetEntry() ? (++m_Review.m_TargetEntryCursors[static_cast<size_t>(m_Review.m_nTargetCursor)], 1) : 0;
}
int CGameScreen::PrevTargetEntry() {
    return HasPrevTargetEntry() ? (--m_Review.m_TargetEntryCursors[static_cast<size_t>(m_Review.m_nTargetCursor)], 1) : 0;
}

// The page buttons: the open view's step, then its item shown again.
int CGameScreen::ReviewNext() {
    // Returns 1 when the item has changed. At the end of a list nothing is drawn again, so the
    // page stays as it was; a closed review bar, view -1, gives 0.
    switch (m_Review.m_nView) {
        case 0: return NextOrderItem() ? (ShowOrderPage(), 1) : 0;
        case 1: return NextEventItem() ? (ShowEventPage(), 1) : 0;
        case 2: return NextDepartureItem() ? (ShowDeparturePage(), 1) : 0;
        case 3: return NextGangEventItem() ? (ShowGangEventPage(), 1) : 0;
        case 4: return NextTargetItem() ? (ShowTargetPage(), 1) : 0;
        default: return 0;
    }
}

int CGameScreen::ReviewPrev() {
    switch (m_Review.m_nView) {
        case 0: return PrevOrderItem() ? (ShowOrderPage(), 1) : 0;
        case 1: return PrevEventItem() ? (ShowEventPage(), 1) : 0;
        case 2: return PrevDepartureItem() ? (ShowDeparturePage(), 1) : 0;
        case 3: return PrevGangEventItem() ? (ShowGangEventPage(), 1) : 0;
        case 4: return PrevTargetItem() ? (ShowTargetPage(), 1) : 0;
        default: return 0;
    }
}

int CGameScreen::ReviewNextSpot() {
    // Only the events and the captives have something to step through within one item, namely
    // spots and entries.
    switch (m_Review.m_nView) {
        case 1: return NextEventSpot() ? (ShowEventSpot(), 1) : 0;
        case 4: return NextTargetEntry() ? (ShowTargetEntry(), 1) : 0;
        default: return 0;
    }
}

int CGameScreen::ReviewPrevSpot() {
    switch (m_Review.m_nView) {
        case 1: return PrevEventSpot() ? (ShowEventSpot(), 1) : 0;
        case 4: return PrevTargetEntry() ? (ShowTargetEntry(), 1) : 0;
        default: return 0;
    }
}

// Going to an order and repeating one ----------------------------------------------------------------

void CGameScreen::GoToOrder() {
    CReviewPages& v = m_Review;
    const int32_t g = v.m_nOrderGroup;
    if (v.m_nView != 0 || g < 0 || g > 9 || v.m_anOrderCounts[g] == 0) return;
    // Stays -1 for the accountant, whose tasks are reached by position, and also when the list has
    // become shorter than the index.
    int32_t key = -1;
    if (g < 8) {
        SetPanelMode(0, 2);
        // The lieutenant is chosen after the panel has changed, and the keys are read after that.
        SelectLieutenant(g);
        CLieutenant* l = SlotLieutenant(m_Roster, g);
        const std::vector<int32_t> keys = l ? TeamOrderKeys(l) : std::vector<int32_t>{};
        if (v.m_nOrderIndex < static_cast<int32_t>(keys.size())) key = keys[static_cast<size_t>(v.m_nOrderIndex)];
    } else if (g == 8) {
        // The card as the accountant tab would show it.
        RefreshAccountantCard();
        SetPanelMode(7, 2);
    } else {
        RefreshLawyerCard();
        SetPanelMode(8, 2);
        CGangMember* lawyer = CurrentLawyer();
        const std::vector<int32_t> keys = lawyer ? LawyerOrderKeys(lawyer) : std::vector<int32_t>{};
        if (v.m_nOrderIndex < static_cast<int32_t>(keys.size())) key = keys[static_cast<size_t>(v.m_nOrderIndex)];
    }
    ClearOrderMarks();
    SelectRosterName(1);
    // The review bar closes.
    v.m_nView = m_nViewSelector = -1;
    m_anSelection[0] = m_anSelection[1] = -1;
    m_bDetailBox = m_bCourtView = 0;
    // The position is handed over before ShowQueuedOrder is called, which itself gets just the
    // key.
    m_OrderOverlay.m_nShownIndex = v.m_nOrderIndex;
    ShowQueuedOrder(key, nullptr);
}

namespace {

// Calls fn(x, y) for every spot of the report's current entry, then puts the report's spot
// index back.
template <class Fn>
void EachEventSpot(CLastWeekReport* r, Fn&& fn) {
    if (!r) return;
    // Asking for a position means moving the report's spot index. It is remembered so that the
    // spot on show is the same afterwards.
    const int32_t kept = r->m_nParticipant, spots = r->GetParticipantCount();
    for (int32_t i = 0; i < spots; ++i) {
        r->SetParticipantIndex(i);
        CMapPos p;
        // Spots without a position are passed over, so fn may be called fewer times than there are
        // spots.
        if (r->GetParticipantPosition(&p)) fn(p.m_X, p.m_Y);
    }
    r->SetParticipantIndex(kept);
}

void AddTileFootprint(CBitGrid& grid, int x, int y) {
    // A position without a tile, or no city at all, leaves the grid as it is.
    if (CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr) t->VisitBlock(grid, x, y);
}

}  // namespace

const COrder* CGameScreen::GetEventRecord() {
    CLastWeekReport* r = Report();
    return r ? r->GetCurrentRecord() : nullptr;
}

CEntity* CGameScreen::GetEventPerson() {
    CLastWeekReport* r = Report();
    return r ? r->GetCurrentPerson() : nullptr;
}

int CGameScreen::SelectEventSpots() {
    CLastWeekReport* r = Report();
    // Accepts the same events that ShowEventPage shows by their spots: those with at least one
    // spot and an outcome class other than 1.
    if (!r || !r->GetCursor() || r->GetOutcomeClass() == 1 || r->GetParticipantCount() <= 0) return 0;
    m_Review.m_nSpotCount = r->GetParticipantCount();
    m_Review.m_nSpotIndex = 0;
    return 1;
}

void CGameScreen::MarkEventBlocks(CBitGrid& grid) {
    grid.ClearAll();
    // A block is five tiles wide and high, so tile 12, 7 falls into block 2, 1. Several spots in
    // one block set the same bit.
    EachEventSpot(Report(), [&](int x, int y) { grid.SetBit(x / 5, y / 5); });
}

void CGameScreen::MarkEventTiles(CBitGrid& grid) {
    grid.ClearAll();
    EachEventSpot(Report(), [&](int x, int y) {
        // The spot's own bit is set apart from the footprint, so it is marked even where no tile
        // is found.
        grid.SetBit(x, y);
        AddTileFootprint(grid, x, y);
    });
}

// Decides whether the repeat button is usable. Each test rules out one reason against it, and they
// run from the record itself to its target, its flag, the chosen lieutenant and its spots.
int CGameScreen::CanRepeatEventOrder() {
    CLastWeekReport* r = Report();
    const COrder* order = r ? r->GetCurrentRecord() : nullptr;
    if (!order || r->GetOutcomeClass() == 1 || order->m_Type == 15) return 0;
    // A target that is a person must be alive and still be found in the city. Other kinds of
    // target are not tested here.
    if (const auto* target = dynamic_cast<const CEntity*>(order->m_pTarget))
        if (Dead(target) || !g_pCity || !g_pCity->FindObjectById(target->m_Id)) return 0;
    // Bit 0 marks a record that may still be repeated; SpendEventRecord takes it away.
    if (!(order->m_Flags & 1u) || !SelectedLieutenant()) return 0;
    const bool spots = r->GetParticipantCount() > 0;
    // The area of these types is made again from the event's spots, so without a spot there would
    // be nothing to order.
    if (order->m_Type == 7 || order->m_Type == 18 || (order->m_Type == 19 && !order->m_pTarget)) return spots ? 1 : 0;
    return 1;
}

int CGameScreen::RepeatEventOrder() {
    CLastWeekReport* r = Report();
    const COrder* record = r ? r->GetCurrentRecord() : nullptr;
    if (!record || !SelectedLieutenant()) return 0;
    // The changes below are made on a copy, so last week's record stays as it was.
    COrder copy = *record;
    // The area is made again from the event's spots.
    if (copy.m_Type == 7) {
        // Type 7 has its area in blocks, the types in the next branch in tiles. The split must
        // match the one in CanRepeatEventOrder.
        MarkEventBlocks(copy.m_Area);
    } else if (copy.m_Type == 18 || (copy.m_Type == 19 && !copy.m_pTarget)) {
        copy.m_Area.ClearAll();
        EachEventSpot(Report(), [&](int x, int y) { AddTileFootprint(copy.m_Area, x, y); });
    } else if (copy.m_Type == 26) {
        copy.m_nSeenBy = 0;
    }
    COrderTargetOverlay& o = m_OrderOverlay;
    // Type 36 gives class 2 and types 38 to 41 give class 3. The others, 37 among them, give class
    // 1.
    o.m_nCarrierClass = copy.m_Type == 36 ? 2 : copy.m_Type >= 38 && copy.m_Type <= 41 ? 3 : 1;
    o.m_pChosenMember = nullptr;
    // An order already pending is overwritten in place, and a new one is made only when there is
    // none.
    if (!m_pPendingOrder) m_pPendingOrder = new COrder;
    // The copied record carries last week's progress, so the stage goes back to the start and the
    // second area is emptied.
    copy.SetStage(0);
    copy.m_AreaB.ClearAll();
    *m_pPendingOrder = copy;
    // The target is found again by its id.
    if (const auto* target = dynamic_cast<const CEntity*>(copy.m_pTarget))
        m_pPendingOrder->m_pTarget = g_pCity ? g_pCity->FindObjectById(target->m_Id) : nullptr;
    // The flag is dropped from the new order only. The record in the report keeps its own until
    // SpendEventRecord is called.
    m_pPendingOrder->m_Flags &= ~1u;
    // The issue reads the dialog's choice, selection and target as if the order had been given
    // there: the bomb it moves, the target grid that gives up the selected tiles.
    o.m_nChoice = COrderTargetOverlay::OrderTypeToChoice(copy.m_Type);
    o.SelectOrderArea(*m_pPendingOrder);
    o.m_pTargetPerson = dynamic_cast<CEntity*>(m_pPendingOrder->m_pTarget);
    // Through the host in a network game.
    SubmitOrder();
    return 1;
}

void CGameScreen::SpendEventRecord() {
    // The report's current record is the event on show only in view 1. In the gang views the
    // cursor belongs to another selection, whose record must not be changed.
    if (m_Review.m_nView != 1) return;
    CLastWeekReport* r = Report();
    COrder* record = r ? r->GetCurrentRecord() : nullptr;
    if (!record) return;
    record->m_Flags &= ~1u;
    // With the flag gone CanRepeatEventOrder returns 0, so the button goes to state 2.
    m_abDetailStates[kRepeat] = CanRepeatEventOrder() ? 0 : 2;
}

// The information pages' entry points --------------------------------------------------------------------

void CGameScreen::OpenInformation(int32_t category) {
    CReviewPages& v = m_Review;
    // Stored first, because the page and spot buttons choose their step by this number.
    v.m_nView = category;
    switch (category) {
        case 0:
            CountOrders();
            // The player returns to the order last looked at if it still fits the new counts, else
            // to the first one. Index 4 in a group that now has 3 orders starts over. The range
            // test must come before the counts are indexed.
            if (v.m_nOrderGroup < 0 || v.m_nOrderGroup > 9 || v.m_anOrderCounts[v.m_nOrderGroup] == 0 ||
                v.m_nOrderIndex >= v.m_anOrderCounts[v.m_nOrderGroup])
                FindFirstOrder();
            ShowOrderPage();
            break;
        case 1:
            // Unlike the orders, the events start from the first one at every opening.
            RewindEvents();
            ShowEventPage();
            break;
        case 2:
            RewindDepartures();
            // The rewind has picked the first gang with entries, and the marked tab has to follow
            // it.
            m_anSelection[0] = v.m_nGang;
            ShowDeparturePage();
            break;
        case 3:
            RewindGangEvents();
            m_anSelection[0] = v.m_nGang;
            ShowGangEventPage();
            break;
        case 4:
            // What captives have told is kept from one opening to the next as long as the number
            // of trackers is the same; a reset would throw the built entries away.
            if (static_cast<int32_t>(v.m_TargetEntriesBuilt.size()) != (PlayerGang() ? PlayerGang()->m_Trackers.m_Count : 0))
                ResetTargetPage();
            RewindTargets();
            ShowTargetPage();
            break;
        default: break;
    }
}

void CGameScreen::StepInformation(int32_t command) {
    // Commands 223 to 228 follow the order of the detail box's button states, so 226 belongs to
    // state 3, the previous spot.
    switch (command) {
        case 223: ReviewPrev(); break;
        case 224: ReviewNext(); break;
        case 225: GoToOrder(); break;
        case 226: ReviewPrevSpot(); break;
        case 227: ReviewNextSpot(); break;
        case 228:
            // The full test is made here again, because RepeatEventOrder itself asks only for a
            // record and a chosen lieutenant.
            if (m_Review.m_nView == 1 && CanRepeatEventOrder()) RepeatEventOrder();
            break;
        case 743:
            if (m_Review.m_nView == 4) BuildTargetEntries();
            break;
        default: break;
    }
}
