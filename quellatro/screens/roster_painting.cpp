// The painters of the pages that show people one by one: the lieutenants page with its roster
// tabs, card, team and follower card; the skill list and the hire page on the right; and the
// rival members page of the diplomacy screen, drawn with the skill list's layout.
#include <cstdio>
#include <cstring>
#include <string>

#include "city/city.h"
#include "gang/lieutenant.h"
#include "map/people.h"
#include "screens/game_screen.h"
#include "screens/portrait.h"

namespace {

// Clamps a level to 0..12 so that it can serve as a frame index of the gauge sprites: -3 gives
// frame 0, 7 stays 7 and 15 gives 12.
int Gauge(int v) { return v < 0 ? 0 : v > 12 ? 12 : v; }

// Builds the numbered element names the layouts are asked for. Callers count from 0 and pass i +
// 1, so index 0 with "Tab gauge " gives "Tab gauge 1". The buffer holds 63 characters and a
// terminator; snprintf cuts a longer name, which would then ask for a different element.
std::string Numbered(const char* prefix, int k, const char* suffix) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%s", prefix, k, suffix);
    return name;
}

}  // namespace

// Adds up the five stock counts. When AsLieutenant gives a null pointer the sum stays 0, so the
// caller needs no check of its own.
int32_t CarriedEquipment(const CGangster* lieutenant) {
    const CLieutenant* l = AsLieutenant(lieutenant);
    int32_t carried = 0;
    if (l)
        for (int i = 0; i < 5; ++i) carried += l->m_Stock[i];
    return carried;
}

// Draws the first `count` skills, each as a label and its pips. `levels` must hold at least
// `count` bytes and the layout must number its elements from 1, because k = 0 asks for "Skill name
// 1", "Skill 1 pip" and "Skill 1 half pip".
void CGameScreen::PaintSkillGrid(int group, const char* prefix, const uint8_t* levels, int32_t count) {
    const ScreenLayout& t = Layout(group);
    const std::string p = prefix;
    for (int k = 0; k < count; ++k) {
        DrawTextItem(t.Text(p + Numbered("Skill name ", k + 1, "")), m_apFixedLabels[k], 0);
        PaintPips(t.Sprite(p + Numbered("Skill ", k + 1, " pip")), t.Sprite(p + Numbered("Skill ", k + 1, " half pip")),
                  levels[k]);
    }
}

// Lieutenants page -----------------------------------------------------------------------------

void CGameScreen::PaintLieutenantsPage() {
    // The order of the blocks decides what covers what. The tabs, pop-up rows and order detail box
    // are drawn even when the left slot is empty; the portrait and what follows it need a
    // lieutenant there.
    NotePainter("PaintLieutenantsPage");
    const ScreenLayout& left = Layout(kLayoutLieutenantsLeft);
    const ScreenLayout& roster = Layout(kLayoutRoster);
    PaintTabRow(0, 0);
    DrawElement(left.Sprite("Lieutenants page"));
    // The roster tabs.
    uint8_t tabs[8];
    // State 2 marks a tab past the end of the roster. With a roster count of 3, tabs 0 to 2 start
    // at 0 and tabs 3 to 7 at 2.
    for (int i = 0; i < 8; ++i) tabs[i] = i >= m_nRosterCount ? 2 : 0;
    const bool leftSlot = m_nLeftSlot >= 0 && m_nLeftSlot < 8;
    // Both slot numbers index arrays of eight, hence the range checks. The right slot counts only
    // while the right panel is in mode 3; otherwise a leftover number there leaves the tabs alone.
    const bool rightSlot = m_nRightMode == 3 && m_nRightSlot >= 0 && m_nRightSlot < 8;
    // The switch button swaps the states of the two slots. With left slot 0 and right slot 3, tabs
    // 0 and 3 become 2 and 1 while it is 1, and otherwise 1 and 2. The right slot is written last,
    // so it wins if both numbers are equal.
    if (m_bSlotSwitchButton == 1) {
        if (leftSlot) tabs[m_nLeftSlot] = 2;
        if (rightSlot) tabs[m_nRightSlot] = 1;
    } else {
        if (leftSlot && m_Roster[m_nLeftSlot].m_pLieutenant) tabs[m_nLeftSlot] = 1;
        if (rightSlot) tabs[m_nRightSlot] = 2;
    }
    DrawButtonRow(left.Row("Roster tabs"), tabs);
    for (int i = 0; i < 8; ++i)
        if (tabs[i] != 2) DrawElementFrame(left.Sprite(Numbered("Tab gauge ", i + 1, "")), Gauge(m_Roster[i].m_nWeekGauge));
    // The two pop-up rows.
    if (m_bTabA == 1) {
        uint8_t states[6];
        // The chosen entry is marked in a copy, so the stored states survive and apply again once
        // the selection moves on.
        std::memcpy(states, m_abPopupTabStates, 6);
        if (m_nViewSelector >= 0 && m_nViewSelector < 6) states[m_nViewSelector] = 1;
        DrawButtonRow(left.Row("Equipment list"), states);
    }
    if (m_bTabB == 1) {
        uint8_t states[4] = {};
        const int32_t group = m_anSelection[2];  // the order group the player chose
        if (group >= 0 && group < 4) states[group] = 1;
        DrawButtonRow(left.Row("Order groups"), states);
    }
    DrawButton(left.Sprite("Target"), m_bTargetButton);
    DrawButtonRow(left.Row("Order buttons"), m_OrderPage.m_abOrderButtons);
    // The order detail box.
    if (m_bDetailBox) {
        // The numbering does not follow the drawing order: 3 and 4 belong to the court buttons
        // further down, 6 to the person button. Buttons 2 to 5 are left out at state 2, while
        // back, on and person are drawn in whatever state they have.
        const uint8_t* d = m_abDetailStates;
        DrawElement(left.Sprite("Detail box"));
        DrawButton(left.Sprite("Detail back"), d[0]);
        DrawButton(left.Sprite("Detail on"), d[1]);
        if (d[2] != 2) DrawButton(left.Sprite("Detail place"), d[2]);
        if (d[5] != 2) DrawButton(left.Sprite("Detail map"), d[5]);
        CTextLabel* const* lines = m_LawyerPages.m_apDetail;
        // With a portrait the first four labels go to the "Detail portrait line" places and the
        // fifth is not shown; without one all five use the "Detail box line" places.
        if (m_apDetailPortraits[0]) {
            for (int i = 0; i < 4; ++i) DrawTextItem(left.Text(Numbered("Detail portrait line ", i + 1, "")), lines[i], 0);
            PaintPortrait(left.Sprite("Detail portrait"), m_apDetailPortraits[0]);
            DrawElement(left.Sprite("Detail portrait border"));
            DrawButton(left.Sprite("Detail person"), d[6]);
        } else {
            for (int i = 0; i < 5; ++i) DrawTextItem(left.Text(Numbered("Detail box line ", i + 1, "")), lines[i], 0);
        }
        if (m_bCourtView) {
            DrawElement(left.Sprite("Court box"));
            CTextLabel* court[3] = {m_LawyerPages.m_pDefendant, m_LawyerPages.m_pJudge, m_LawyerPages.m_pAttorney};
            const bool portrait = m_apDetailPortraits[1] != nullptr;
            for (int i = 0; i < 3; ++i)
                DrawTextItem(left.Text(Numbered(portrait ? "Court portrait line " : "Court line ", i + 1, "")), court[i], 0);
            if (portrait) PaintPortrait(left.Sprite("Court portrait"), m_apDetailPortraits[1]);
            if (m_nViewSelector == 1 || m_nViewSelector == 4) {
                if (d[3] != 2) DrawButton(left.Sprite("Court earlier"), d[3]);
                if (d[4] != 2) DrawButton(left.Sprite("Court later"), d[4]);
            }
        }
    }
    // A slot number outside 0..7 becomes a null pointer, so it leaves by the same way as an empty
    // slot.
    CRosterSlot* slot = leftSlot ? &m_Roster[m_nLeftSlot] : nullptr;
    if (!slot || !slot->m_pLieutenant) {
        // Without a lieutenant both buttons get fixed states, whatever m_bTabA and m_bTabB hold,
        // and the return keeps the code below from using an empty slot.
        DrawButton(left.Sprite("Equipment"), 1);
        DrawButton(left.Sprite("Orders"), 2);
        return;
    }
    CRosterSlot& s = *slot;
    DrawElement(left.Sprite("Lieutenant portrait frame"));
    PaintPortrait(left.Sprite("Lieutenant portrait frame"), s.m_pPortrait);
    DrawElement(left.Sprite("Lieutenant portrait border"));
    DrawElementFrame(left.Sprite("Week gauge"), Gauge(s.m_nWeekGauge));
    const int raise = s.m_bWantsRaise ? 2 : 0;
    DrawTextItem(roster.Text("Lieutenant first name"), s.m_pFirstName, raise);
    DrawTextItem(roster.Text("Lieutenant nickname"), s.m_pNickname, raise);
    DrawTextItem(roster.Text("Lieutenant surname"), s.m_pSurname, raise);
    // Entries 1, 2, 3, 4 and 6 are the lieutenant's own buttons, 8 to 12 those of the follower
    // card at the end.
    const uint8_t* b = m_abLieutenantButtons;
    DrawButton(left.Sprite("Sack"), b[1]);
    DrawButton(left.Sprite("Kill"), b[2]);
    DrawButton(left.Sprite("Demote"), b[4]);
    DrawButton(left.Sprite("Wage"), b[6]);
    // m_bTabA and m_bTabB serve twice: as the state of these buttons and, at 1, as the switch that
    // draws the pop-up rows above.
    DrawButton(left.Sprite("Equipment"), m_bTabA);
    DrawButton(left.Sprite("Orders"), m_bTabB);
    DrawButton(left.Sprite("Team"), b[3]);
    // The slot number, the equipment he carries and the entries of his crew.
    const ScreenDigitBox& n1 = left.Digits("Slot number");
    DrawNumber(n1.x, n1.y, n1.width, n1.height, n1.digits, m_nLeftSlot + 1);
    const ScreenDigitBox& n2 = left.Digits("Equipment count");
    DrawNumber(n2.x, n2.y, n2.width, n2.height, n2.digits, CarriedEquipment(s.m_pLieutenant));
    const ScreenDigitBox& n3 = left.Digits("Order count");
    DrawNumber(n3.x, n3.y, n3.width, n3.height, n3.digits, SubLeadersOf(s.m_pLieutenant).m_Count);
    DrawElement(left.Sprite("Lieutenant wage frame"));
    DrawTextItem(roster.Text("Lieutenant wage"), s.m_pWage, raise);
    DrawTextItem(roster.Text("Lieutenant demand"), s.m_pDemand, raise);
    // The skill grid, the team list and the follower card each draw the team panel and close
    // button anew. Their flags are tested separately, so if several are set the later block lies
    // over the earlier one.
    if (s.m_bNameMark) {
        DrawElement(left.Sprite("Team panel"));
        DrawButton(left.Sprite("Close"), 0);
        PaintSkillGrid(kLayoutRoster, "", s.m_abSkills, 11);
    }
    if (s.m_bTeamView) {
        DrawElement(left.Sprite("Team panel"));
        DrawButton(left.Sprite("Close"), 0);
        for (int i = 0; i < s.m_nFollowers && i < 9; ++i) {
            // Selection wins over a wanted raise: a row with both flags gets text state 1, not 2.
            const CPersonRow& r = s.m_Followers[i];
            DrawTextItem(roster.Text(Numbered("Follower ", i + 1, "")), r.m_pCombined,
                         r.m_bSelected ? 1 : r.m_bWantsRaise ? 2 : 0);
        }
    }
    // The range test must come first because the same number indexes m_Followers. The row's own
    // m_bSelected has to agree, so a leftover index alone opens no card.
    if (s.m_nSelectedFollower >= 0 && s.m_nSelectedFollower < 9 && s.m_Followers[s.m_nSelectedFollower].m_bSelected) {
        const CPersonRow& r = s.m_Followers[s.m_nSelectedFollower];
        const int fr = r.m_bWantsRaise ? 2 : 0;
        DrawElement(left.Sprite("Follower card"));
        DrawElement(left.Sprite("Team panel"));
        DrawButton(left.Sprite("Close"), 0);
        DrawElement(roster.Sprite("Follower portrait frame"));
        PaintPortrait(roster.Sprite("Follower portrait frame"), r.m_pPortrait);
        DrawElement(left.Sprite("Follower portrait border"));
        DrawTextItem(roster.Text("Follower first name"), r.m_pFirstName, fr);
        DrawTextItem(roster.Text("Follower nickname"), r.m_pNickname, fr);
        DrawTextItem(roster.Text("Follower surname"), r.m_pSurname, fr);
        DrawElement(left.Sprite("Follower wage frame"));
        DrawTextItem(roster.Text("Follower wage"), r.m_pWage, fr);
        DrawTextItem(roster.Text("Follower demand"), r.m_pDemand, fr);
        // While the order overlay shows its card, the follower's command buttons and markers are
        // held back; the portrait, wage and skills stay.
        if (!m_OrderOverlay.m_bShowsCard) {
            DrawButton(left.Sprite("Release"), b[8]);
            DrawButton(left.Sprite("Follower sack"), b[9]);
            DrawButton(left.Sprite("Follower kill"), b[10]);
            DrawButton(left.Sprite("Promote"), b[11]);
            DrawButton(left.Sprite("Follower wage"), b[12]);
            if (r.m_bStatus1) DrawElement(left.Sprite("Follower marker 1"));
            if (r.m_bStatus2) DrawElement(left.Sprite("Follower marker 2"));
        }
        PaintSkillGrid(kLayoutRoster, "", r.m_abSkills, 11);
    }
}

// Skill list, hire and rival members pages -----------------------------------------------------

void CGameScreen::PaintPersonRow(int group, const char* row, const CPersonRow& r, int32_t level, bool hire) {
    const ScreenLayout& t = Layout(group);
    // The row name is the stem of its elements' names: "Skill row 2" leads to "Skill row 2
    // portrait", "Skill row 2 wage" and so on, so the layout has to follow the same pattern.
    const std::string n = row;
    const int state = r.m_bWantsRaise ? 2 : 0;
    DrawElement(t.Sprite(n));
    const ScreenSpriteElement& face = t.Sprite(n + " portrait");
    // The selection marker goes under the frame or overlay in the first three cases, but on top of
    // overlay 3 in the last. m_bStatus2 takes precedence over m_bStatus1 and leaves out the
    // portrait.
    if (hire) {
        PaintPortrait(face, r.m_pPortrait);
        if (r.m_bSelected) DrawElement(t.Sprite(n + " marker"));
        DrawElement(t.Sprite(n + " frame"));
    } else if (r.m_bStatus1 && !r.m_bStatus2) {
        PaintPortrait(face, r.m_pPortrait);
        if (r.m_bSelected) DrawElement(t.Sprite(n + " marker"));
        DrawElement(t.Sprite(n + " overlay 1"));
    } else if (r.m_bStatus2) {
        if (r.m_bSelected) DrawElement(t.Sprite(n + " marker"));
        DrawElement(t.Sprite(n + " overlay 2"));
    } else {
        PaintPortrait(face, r.m_pPortrait);
        DrawElement(t.Sprite(n + " overlay 3"));
        if (r.m_bSelected) DrawElement(t.Sprite(n + " marker"));
    }
    DrawTextItem(t.Text(n + " name"), r.m_pFirstName, state);
    DrawTextItem(t.Text(n + " nickname"), r.m_pNickname, state);
    DrawTextItem(t.Text(n + " surname"), r.m_pSurname, state);
    // Hire rows end here: the wage label is shown as the price, and there are no pips and no
    // demand.
    if (hire) {
        DrawElement(t.Sprite(n + " price frame"));
        DrawTextItem(t.Text(n + " price"), r.m_pWage, state);
        return;
    }
    if (level >= 0) PaintPips(t.Sprite(n + " pip"), t.Sprite(n + " half pip"), level);
    DrawElement(t.Sprite(n + " wage frame"));
    DrawTextItem(t.Text(n + " wage"), r.m_pWage, state);
    DrawTextItem(t.Text(n + " demand"), r.m_pDemand, state);
}

void CGameScreen::PaintSkillListPage() {
    NotePainter("PaintSkillListPage");
    const ScreenLayout& t = Layout(kLayoutSkillList);
    // Anything outside 0..10 falls back to skill 0, which keeps the index valid for both the rows'
    // levels and the button states below.
    const int skill = m_nSelectedSkill >= 0 && m_nSelectedSkill < 11 ? m_nSelectedSkill : 0;
    DrawElement(t.Sprite("Skill clipboard"));
    for (int i = 0; i < 4; ++i)
        if (m_SkillRows[i].m_pPerson)
            PaintPersonRow(kLayoutSkillRows, Numbered("Skill row ", i + 1, "").c_str(), m_SkillRows[i],
                           m_SkillRows[i].m_abSkills[skill], false);
    DrawElement(t.Sprite("Skill panel"));
    // The hire page reads the same bytes with other meanings: h[2] is the sack button here and
    // "Hire now" there. Whatever fills them has to suit the page in view.
    const uint8_t* h = m_abHireRowBytes;
    if (h[0] != 2) DrawButton(t.Sprite("Skill scroll up"), h[0]);
    if (h[1] != 2) DrawButton(t.Sprite("Skill scroll down"), h[1]);
    uint8_t skills[11] = {};
    skills[skill] = 1;
    DrawButtonRow(t.Row("Skills"), skills);
    for (int i = 0; i < 4; ++i) {
        const CPersonRow& r = m_SkillRows[i];
        if (!r.m_bSelected) continue;
        DrawElement(t.Sprite("Skill detail"));
        PaintSkillGrid(kLayoutSkillList, "", r.m_abSkills, 11);
        DrawButton(t.Sprite("Skill row sack"), h[2]);
        DrawButton(t.Sprite("Skill row kill"), h[3]);
        DrawButton(t.Sprite("Skill row promote"), h[4]);
        DrawButton(t.Sprite("Skill row wage"), h[5]);
        DrawButton(t.Sprite("Skill row assign"), h[6]);
        // The amount shown is m_nEditedWage, not the row's wage label. The arrow states in
        // m_abWageArrows[1] are shared with the wage box of the hire page.
        if (r.m_bWageEdit) {
            DrawElement(t.Sprite("Skill wage box"));
            DrawButton(t.Sprite("Skill wage down"), m_abWageArrows[1][0]);
            DrawButton(t.Sprite("Skill wage up"), m_abWageArrows[1][1]);
            const ScreenDigitBox& d = t.Digits("Skill wage amount");
            DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, d.digits, m_nEditedWage);
            DrawElement(t.Sprite("Skill purse"));
            PaintCash(t.Digits("Skill wage cash"));
        }
    }
    DrawButton(t.Sprite("Skill back"), 0);
}

void CGameScreen::PaintHirePage() {
    NotePainter("PaintHirePage");
    const ScreenLayout& t = Layout(kLayoutHire);
    DrawElement(t.Sprite("Hire clipboard"));
    for (int i = 0; i < 4; ++i)
        if (m_HireRows[i].m_pPerson)
            PaintPersonRow(kLayoutHireRows, Numbered("Hire row ", i + 1, "").c_str(), m_HireRows[i], -1, true);
    const uint8_t* h = m_abHireRowBytes;
    if (h[0] != 2) DrawButton(t.Sprite("Hire scroll up"), h[0]);
    if (h[1] != 2) DrawButton(t.Sprite("Hire scroll down"), h[1]);
    if (m_HireRows[0].m_pPerson) DrawElement(t.Sprite("Hire panel"));
    uint8_t lists[3];
    std::memcpy(lists, m_abHireTabs, 3);
    if (m_nHireList >= 0 && m_nHireList < 3) lists[m_nHireList] = 1;
    DrawButtonRow(t.Row("Hire lists"), lists);
    if (m_nHireList == 2) DrawButton(t.Sprite("Hire all"), h[13]);
    for (int i = 0; i < 4; ++i) {
        const CPersonRow& r = m_HireRows[i];
        // The person is tested as well because its kind and base wage are read below.
        if (!r.m_bSelected || !r.m_pPerson) continue;
        DrawElement(t.Sprite("Hire detail"));
        // Kind 29 gets all eleven skills and four buttons, other kinds the first skill and two
        // buttons. "Hire now" and "Hire now other" share h[2], so one state byte serves whichever
        // is drawn.
        if (r.m_pPerson->m_Kind == 29) {
            PaintSkillGrid(kLayoutHire, "", r.m_abSkills, 11);
            DrawButton(t.Sprite("Hire as follower"), h[4]);
            DrawButton(t.Sprite("Hire close"), h[5]);
            DrawButton(t.Sprite("Hire as member"), h[6]);
            DrawButton(t.Sprite("Hire now"), h[2]);
        } else {
            PaintSkillGrid(kLayoutHire, "", r.m_abSkills, 1);
            DrawButton(t.Sprite("Hire close"), h[5]);
            DrawButton(t.Sprite("Hire now other"), h[2]);
        }
        if (r.m_bWageEdit) {
            DrawElement(t.Sprite("Hire wage box"));
            DrawButton(t.Sprite("Hire wage down"), m_abWageArrows[1][0]);
            DrawButton(t.Sprite("Hire wage up"), m_abWageArrows[1][1]);
            const ScreenDigitBox& d = t.Digits("Hire wage amount");
            DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, d.digits, r.m_pPerson->GetBaseWage());
            DrawElement(t.Sprite("Hire purse"));
            PaintCash(t.Digits("Hire wage cash"));
        }
    }
    DrawButton(t.Sprite("Hire back"), 0);
}

void CGameScreen::PaintRivalMembersPage() {
    NotePainter("PaintRivalMembersPage");
    const ScreenLayout& t = Layout(kLayoutSkillList);
    const ScreenLayout& rows = Layout(kLayoutSkillRows);
    const CDiplomacyPages& d = m_DiplomacyPages;
    // The sort key also picks the skill whose level the pips of each row show; outside 0..10 it
    // counts as 0.
    const int skill = d.m_nSortKey >= 0 && d.m_nSortKey < 11 ? d.m_nSortKey : 0;
    DrawElement(t.Sprite("Skill clipboard"));
    PaintTabRow(1, -1);
    PaintCornerButtons();
    for (int i = 0; i < 4; ++i) {
        const CDiplomacyPages::IntelRow& r = d.m_IntelRows[i];
        if (!r.person) continue;
        const std::string n = Numbered("Skill row ", i + 1, "");
        const ScreenSpriteElement& face = rows.Sprite(n + " portrait");
        DrawElement(rows.Sprite(n));
        // Repeats the drawing order of PaintPersonRow for another row type, with custody and dead
        // in the places of m_bStatus1 and m_bStatus2. A change to one has to be made in the other
        // to keep the pages alike.
        if (r.custody && !r.dead) {
            PaintPortrait(face, r.portrait);
            if (r.detail) DrawElement(rows.Sprite(n + " marker"));
            DrawElement(rows.Sprite(n + " overlay 1"));
        } else if (r.dead) {
            if (r.detail) DrawElement(rows.Sprite(n + " marker"));
            DrawElement(rows.Sprite(n + " overlay 2"));
        } else {
            PaintPortrait(face, r.portrait);
            DrawElement(rows.Sprite(n + " overlay 3"));
            if (r.detail) DrawElement(rows.Sprite(n + " marker"));
        }
        const int state = r.raise ? 2 : 0;
        DrawTextItem(rows.Text(n + " name"), r.firstName, state);
        DrawTextItem(rows.Text(n + " nickname"), r.nickname, state);
        DrawTextItem(rows.Text(n + " surname"), r.surname, state);
        PaintPips(rows.Sprite(n + " pip"), rows.Sprite(n + " half pip"), r.skills[skill]);
    }
    DrawElement(t.Sprite("Skill panel"));
    if (d.m_abScroll[0] != 2) DrawButton(t.Sprite("Skill scroll up"), d.m_abScroll[0]);
    if (d.m_abScroll[1] != 2) DrawButton(t.Sprite("Skill scroll down"), d.m_abScroll[1]);
    for (int i = 0; i < 4; ++i) {
        const CDiplomacyPages::IntelRow& r = d.m_IntelRows[i];
        if (!r.detail) continue;
        DrawElement(t.Sprite("Skill detail"));
        PaintSkillGrid(kLayoutSkillList, "", r.skills, 11);
        // The rival's people are not the player's to command.
        for (const char* b : {"Skill row sack", "Skill row kill", "Skill row promote", "Skill row wage", "Skill row assign"})
            DrawButton(t.Sprite(b), 2);
    }
    DrawButton(t.Sprite("Skill back"), 0);
    // Drawn after the rows and the detail so that it lies over them; the skill buttons follow and
    // end up on top.
    PaintPurchaseBox();
    uint8_t skills[11] = {};
    skills[skill] = 1;
    DrawButtonRow(t.Row("Skills"), skills);
}
