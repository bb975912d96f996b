// The painters of the staff and record pages: the accountant's and the lawyer's pages with their
// cards and boxes, the accounts and the court pages on the right, the resources page with its
// equipment and vehicle boxes, and the full-page newspaper, week report, save-and-load and
// diplomacy screens.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "city/city.h"
#include "law/lawyer.h"
#include "map/people.h"
#include "people/accountant.h"
#include "people/informant.h"
#include "screens/game_screen.h"
#include "screens/portrait.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"

namespace {

// Builds the layout's element names from a number, so "Slot ", 3 and " name" give "Slot 3 name".
// The spaces belong to the prefix and suffix and must match the layout's names. Anything past 63
// characters is cut off.
std::string Numbered(const char* prefix, int k, const char* suffix = "") {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%s", prefix, k, suffix);
    return name;
}

// Limits a value to the frames 0 to 12 before it picks a picture: -3 gives 0, 7 stays 7 and 15
// gives 12.
int Frame12(int v) { return v < 0 ? 0 : v > 12 ? 12 : v; }

// 1 when the accountant or the lawyer has his vehicle (each holds at most one).
int HasVehicle(const CGangMember* m) {
    // The two professions keep their vehicle in different fields, so the accountant is tried first
    // and anyone else is asked for as a lawyer. The const_cast is there because AsLawyer is handed
    // a non-const pointer; the result is only read.
    if (const auto* a = dynamic_cast<const CAccountant*>(m)) return a->m_pVehicle ? 1 : 0;
    const CLawyer* l = AsLawyer(const_cast<CGangMember*>(m));
    return l && l->m_pCar ? 1 : 0;
}

}  // namespace

// Staff cards ---------------------------------------------------------------------------------

void CGameScreen::PaintStaffCard(int group, const char* person, CTextLabel* const* labels, CPortrait* portrait,
                                 const CGangMember* member, uint8_t flags) {
    // Every element is looked up by the person's word plus a fixed ending, so "Accountant" finds
    // "Accountant wage frame" in the group's layout. The labels must come in the order first name,
    // nickname, surname, wage, demand.
    const ScreenLayout& t = Layout(group);
    const std::string p = person;
    // Without a member the empty card is the whole picture; the labels and the portrait are not
    // touched, so they may be null then.
    if (!member) {
        DrawElement(t.Sprite(p + " empty card"));
        return;
    }
    const ScreenSpriteElement& face = t.Sprite(p + " portrait frame");
    DrawElement(face);
    // Bit 0 wins over bit 1, so flags of 3 draw the same as 1. Bit 1 alone shows its overlay
    // without a portrait, and 0 gives the plain card with the third overlay.
    if (flags & 1) {
        PaintPortrait(face, portrait);
        DrawElement(t.Sprite(p + " overlay 1"));
    } else if (flags & 2) {
        DrawElement(t.Sprite(p + " overlay 2"));
    } else {
        PaintPortrait(face, portrait);
        DrawElement(t.Sprite(p + " overlay 3"));
    }
    DrawElement(t.Sprite(p + " portrait border"));
    // The gauge is chosen by comparing the name, so any word other than "Accountant" shows the
    // lawyer's figure.
    DrawElementFrame(t.Sprite(p + " gauge"), Frame12(p == "Accountant" ? m_nAccountantGauge : m_nLawyerGauge));
    // A wish for a raise puts the names, the wage and the demand all in text state 2; otherwise
    // they are in state 0.
    const int state = WantsRaise(member) ? 2 : 0;
    DrawTextItem(t.Text(p + " first name"), labels[0], state);
    DrawTextItem(t.Text(p + " nickname"), labels[1], state);
    DrawTextItem(t.Text(p + " surname"), labels[2], state);
    DrawElement(t.Sprite(p + " wage frame"));
    DrawTextItem(t.Text(p + " wage"), labels[3], state);
    DrawTextItem(t.Text(p + " demand"), labels[4], state);
    const ScreenDigitBox& v = t.Digits(p + " vehicle");
    DrawNumber(v.x, v.y, v.width, v.height, v.digits, HasVehicle(member));
    // The buffer takes the full set of 11 skill levels, though the card shows only the first of
    // them as pips.
    uint8_t levels[11] = {};
    GetSkillLevels(levels, member);
    PaintPips(t.Sprite(p + " pip"), t.Sprite(p + " half pip"), levels[0]);
}

// Accountant ---------------------------------------------------------------------------------

void CGameScreen::PaintAccountantPage() {
    // Paints from the back forward: the page, the button rows, the staff card, then the boxes that
    // open over them. The buttons come from the left layout even where a box itself is laid out on
    // the right.
    NotePainter("PaintAccountantPage");
    const ScreenLayout& t = Layout(kLayoutAccountantLeft);
    const ScreenLayout& r = Layout(kLayoutAccountantRight);
    const CAccountantPages& a = m_AccountantPages;
    // This is the first row of the accountant's buttons. PaintLawyerPage reads entry 9 of the same
    // row for its Client button, so the numbering is shared.
    const uint8_t* b = m_abAccountantButtons[0];
    PaintTabRow(0, 1);
    DrawElement(t.Sprite("Accountant page"));
    DrawElement(t.Sprite("Accountant ledger"));
    if (m_bTabA == 1) {
        uint8_t states[5];
        // The states are copied so that lighting the chosen view does not change the stored ones.
        // A selector of 2 lights the third button, and a value outside 0 to 4 lights none.
        std::memcpy(states, a.m_abCardButtons, 5);
        if (m_nViewSelector >= 0 && m_nViewSelector < 5) states[m_nViewSelector] = 1;
        DrawButtonRow(t.Row("Equipment list"), states);
    }
    if (m_bTabB == 1) {
        // This row is handed a single state, so it can have just one button. It takes the sixth
        // card state, after the five used by the equipment list, and is lit when the first
        // selection is 0.
        uint8_t state = a.m_abCardButtons[5];
        if (m_anSelection[0] == 0) state = 1;
        DrawButtonRow(t.Row("Order groups"), &state);
    }
    DrawButton(t.Sprite("Target"), m_bTargetButton);
    DrawButtonRow(t.Row("Order buttons"), m_OrderPage.m_abOrderButtons);
    DrawButton(t.Sprite("Equipment"), m_bTabA);
    DrawButton(t.Sprite("Orders"), m_bTabB);
    PaintStaffCard(kLayoutAccountantLeft, "Accountant", a.m_apCard, a.m_pCardPortrait, CurrentAccountant(), a.m_bCardFlags);
    DrawButton(t.Sprite("Sack"), b[1]);
    DrawButton(t.Sprite("Kill"), b[2]);
    DrawButton(t.Sprite("Wage"), b[6]);
    DrawButton(t.Sprite("Hire"), a.m_abButtons[0]);
    if (a.m_bPersonCard) {
        DrawElement(r.Sprite("Bribe card"));
        // The frame element serves twice: it tells PaintPortrait where to draw, and then it is
        // drawn itself so that it lies over the edges of the portrait. The client card below does
        // the same.
        PaintPortrait(r.Sprite("Bribe portrait frame"), a.m_pBribePortrait);
        DrawElement(r.Sprite("Bribe portrait frame"));
        // A hostile person's names are drawn in state 2, while the payment and the total keep
        // state 0.
        const int kept = a.m_bBribeHostile ? 2 : 0;
        DrawTextItem(r.Text("Bribe first name"), a.m_pBribeFirstName, kept);
        DrawTextItem(r.Text("Bribe surname"), a.m_pBribeSurname, kept);
        DrawTextItem(r.Text("Bribe payment"), a.m_pBribePayment, 0);
        DrawTextItem(r.Text("Bribe total"), a.m_pBribeTotal, 0);
        DrawButton(t.Sprite("Client"), b[9]);
    }
    if (a.m_bPage3Open) {
        DrawElement(t.Sprite("History frame"));
        // The labels count from 0 and the layout's names from 1, so entry 0 goes to "History week
        // 1" and entry 7 to "History week 8".
        for (int i = 0; i < 8; ++i)
            DrawTextItem(t.Text(Numbered("History week ", i + 1)), a.m_apHistory[i], 0);
        DrawTextItem(t.Text("History total"), a.m_pRunningTotal, 0);
        DrawButton(t.Sprite("Close"), 0);
    }
    if (a.m_bPage4Open) {
        DrawElement(t.Sprite("Client card"));
        PaintPortrait(t.Sprite("Client portrait frame"), a.m_pClientPortrait);
        DrawElement(t.Sprite("Client portrait frame"));
        const int hostile = a.m_bClientHostile ? 2 : 0;
        DrawTextItem(t.Text("Client nickname"), a.m_pClientNickname, hostile);
        DrawTextItem(t.Text("Client surname"), a.m_pClientSurname, hostile);
        DrawTextItem(t.Text("Client place"), a.m_pClientPlace, hostile);
        DrawTextItem(t.Text("Client wage"), a.m_pClientWage, 0);
        // The names stand in the order of m_apClientAmounts; reordering one without the other
        // would put the figures in the wrong places.
        const char* amounts[3] = {"Client amount", "Client balance", "Client second amount"};
        for (int i = 0; i < 3; ++i) DrawTextItem(t.Text(amounts[i]), a.m_apClientAmounts[i], 0);
    }
}

void CGameScreen::PaintAccountsPage() {
    NotePainter("PaintAccountsPage");
    const ScreenLayout& t = Layout(kLayoutAccountantRight);
    const CAccountantPages& a = m_AccountantPages;
    DrawElement(t.Sprite("Accounts page"));
    DrawButton(t.Sprite("Accounts back"), 0);
    // The figures depend on the open page, but the notice about the wages further down is drawn
    // either way.
    if (a.m_bPage0Open) {
        // This list, the values below and m_apAccounts are matched by position. The order is not
        // the numeric one: expense 4 is at index 12 and expense 3 at index 15, in both lists. A
        // new item has to go to the same place in all three.
        static const char* const kNames[kAccountItems] = {
            "Accounts income 1", "Accounts income 2", "Accounts income 3", "Accounts total income",
            "Accounts total expenses", "Accounts profit", "Accounts charge 1", "Accounts charge 2", "Accounts net",
            "Accounts cash", "Accounts expense 1", "Accounts expense 2", "Accounts expense 4", "Accounts property",
            "Accounts assets", "Accounts expense 3", "Accounts exposure"};
        const AccountFigures& f = a.m_Figures;
        const int32_t values[kAccountItems] = {f.income[0], f.income[1], f.income[2], f.totalIncome, f.totalExpenses,
                                               f.profit,    f.charge[0], f.charge[1], f.net,         f.cash,
                                               f.expense1,  f.expense2,  f.expense4,  f.property,    f.assets,
                                               f.expense3,  f.exposure};
        for (int i = 0; i < kAccountItems; ++i) PaintAmount(t.Text(kNames[i]), a.m_apAccounts[i], values[i]);
        for (int i = 0; i <= kAccountItems; ++i) DrawTextItem(t.Text(AccountLabelName(i)), a.m_apAccountLabels[i], 0);
        DrawTextItem(t.Text("Accounts suspicion"), a.m_pSuspicion, 0);
        DrawTextItem(t.Text("Accounts week"), a.m_pWeek, 0);
    }
    // The outcome of the last wage payment: 0 not paid, 1 half paid, 2 paid in full.
    const CGangLeader* g = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    // Without a city or a player's gang the wages count as paid in full, so no notice appears.
    const int paid = g ? g->m_WageState : 2;
    if (paid == 0) DrawElement(t.Sprite("Wages unpaid"));
    else if (paid == 1) DrawElement(t.Sprite("Wages half paid"));
}

// Lawyer ---------------------------------------------------------------------------------------

void CGameScreen::PaintLawyerPage() {
    // Besides the lawyer's own state this page draws the first two election candidates and, when
    // it is open, the accountant pages' bribe card. PaintCasesPage draws the other candidates.
    NotePainter("PaintLawyerPage");
    const ScreenLayout& t = Layout(kLayoutLawyerLeft);
    const ScreenLayout& r = Layout(kLayoutLawyerRight);
    const CLawyerPages& l = m_LawyerPages;
    const uint8_t* b = m_abLawyerButtons;
    PaintTabRow(0, 2);
    DrawElement(t.Sprite("Lawyer page"));
    DrawElement(t.Sprite("Lawyer brief"));
    if (m_bTabA == 1) {
        uint8_t states[6];
        // Works on a copy, as on the accountant's page, but with six tabs, so a selector of 5 is
        // valid here.
        std::memcpy(states, l.m_abTabStates, 6);
        if (m_nViewSelector >= 0 && m_nViewSelector < 6) states[m_nViewSelector] = 1;
        DrawButtonRow(t.Row("Lawyer tabs"), states);
    }
    if (m_bTabB == 1) {
        uint8_t states[4];
        std::memcpy(states, l.m_abVehicleStates, 4);
        const int v = m_anSelection[0];
        // Turns the selected order into one of four buttons: 25 to 28 give 0 to 3, 29 shares
        // button 3 with 28, and 30 shares button 2 with 27. Any other value gives -1 and lights
        // nothing.
        const int lit = v >= 25 && v <= 28 ? v - 25 : v == 29 ? 3 : v == 30 ? 2 : -1;
        if (lit >= 0) states[lit] = 1;
        DrawButtonRow(t.Row("Order groups"), states);
    }
    DrawButton(t.Sprite("Target"), m_bTargetButton);
    DrawButtonRow(t.Row("Order buttons"), m_OrderPage.m_abOrderButtons);
    PaintStaffCard(kLayoutLawyerLeft, "Lawyer", l.m_apCard, l.m_pCardPortrait, CurrentLawyer(), l.m_bCardFlags);
    DrawButton(t.Sprite("Sack"), b[1]);
    DrawButton(t.Sprite("Kill"), b[2]);
    DrawButton(t.Sprite("Wage"), b[6]);
    DrawButton(t.Sprite("Equipment"), m_bTabA);
    DrawButton(t.Sprite("Orders"), m_bTabB);
    // The panel and its text lines are placed by the right layout, while the buttons that work it
    // come from the left one.
    if (l.m_bDetailBox) {
        DrawElement(r.Sprite("Court panel"));
        DrawButton(t.Sprite("Detail"), l.m_bBack);
        DrawButton(t.Sprite("Close"), l.m_bForward);
        for (int i = 0; i < 5; ++i) DrawTextItem(r.Text(Numbered("Detail line ", i + 1)), l.m_apDetail[i], 0);
        // The defendant box is part of the detail box, so the court view shows nothing while the
        // detail box is closed.
        if (l.m_bCourtView) {
            DrawElement(r.Sprite("Defendant box"));
            DrawTextItem(r.Text("Detail defendant"), l.m_pDefendant, 0);
            DrawTextItem(r.Text("Detail judge"), l.m_pJudge, 0);
            DrawTextItem(r.Text("Detail attorney"), l.m_pAttorney, 0);
            DrawButton(t.Sprite("Earlier"), l.m_bPrevDefendant);
            DrawButton(t.Sprite("Later"), l.m_bNextDefendant);
        }
    }
    if (l.m_bElection)
        for (int k = 0; k < 2; ++k)
            if (l.m_apCandidates[k]) {
                const std::string c = Numbered("Candidate ", k + 1);
                // The portrait's element is drawn again after the portrait so that it lies over
                // it; the badge, the rule, the poll figure and the name follow on top.
                DrawElement(r.Sprite(c + " box"));
                PaintPortrait(r.Sprite(c + " portrait"), l.m_apCandidatePortraits[k]);
                DrawElement(r.Sprite(c + " portrait"));
                DrawElement(r.Sprite(c + " badge"));
                DrawElement(r.Sprite(c + " rule"));
                const ScreenDigitBox& d = r.Digits(c + " poll");
                DrawNumberTrailGlyph(d.x, d.y, d.width, d.height, d.digits, l.m_anPolls[k]);
                DrawTextItem(r.Text(c), l.m_apCandidates[k], 0, l.m_abCandidateColours[k]);
            }
    // The bribe card is state of the accountant pages but can be open beside the lawyer as well.
    // The block repeats the one in PaintAccountantPage, with the accountant's layouts fetched
    // here, so the two should be changed together.
    if (m_AccountantPages.m_bPersonCard) {
        const ScreenLayout& ar = Layout(kLayoutAccountantRight);
        const CAccountantPages& a = m_AccountantPages;
        DrawElement(ar.Sprite("Bribe card"));
        PaintPortrait(ar.Sprite("Bribe portrait frame"), a.m_pBribePortrait);
        DrawElement(ar.Sprite("Bribe portrait frame"));
        const int kept = a.m_bBribeHostile ? 2 : 0;
        DrawTextItem(ar.Text("Bribe first name"), a.m_pBribeFirstName, kept);
        DrawTextItem(ar.Text("Bribe surname"), a.m_pBribeSurname, kept);
        DrawTextItem(ar.Text("Bribe payment"), a.m_pBribePayment, 0);
        DrawTextItem(ar.Text("Bribe total"), a.m_pBribeTotal, 0);
        DrawButton(Layout(kLayoutAccountantLeft).Sprite("Client"), m_abAccountantButtons[0][9]);
    }
}

// The court page is the background, and the wanted list and the election are drawn over it. The
// two tests are independent; if both flags were set, the election page would be painted last.
void CGameScreen::PaintCasesPage() {
    NotePainter("PaintCasesPage");
    const ScreenLayout& t = Layout(kLayoutLawyerRight);
    const CLawyerPages& l = m_LawyerPages;
    DrawElement(t.Sprite("Court page"));
    if (l.m_bMostWanted) {
        DrawElement(t.Sprite("Wanted page"));
        DrawButton(t.Sprite("Court back"), 0);
        for (int k = 0; k < 6; ++k) {
            // The portrait decides whether a place is filled: without one, the slot, the frame and
            // the three names are all left out.
            if (!l.m_apWantedPortraits[k]) continue;
            const std::string w = Numbered("Wanted ", k + 1);
            DrawElement(t.Sprite(w + " slot"));
            PaintPortrait(t.Sprite(w + " portrait"), l.m_apWantedPortraits[k]);
            DrawElement(t.Sprite(w + " portrait"));
            // The three names share the person's own colour entry, passed beside the text state.
            DrawTextItem(t.Text(w + " first name"), l.m_apWantedFirst[k], 0, l.m_abWantedColours[k]);
            DrawTextItem(t.Text(w + " nickname"), l.m_apWantedNick[k], 0, l.m_abWantedColours[k]);
            DrawTextItem(t.Text(w + " surname"), l.m_apWantedSurname[k], 0, l.m_abWantedColours[k]);
        }
    }
    if (l.m_bElection) {
        DrawElement(t.Sprite("Election page"));
        DrawButton(t.Sprite("Court back"), 0);
        // Starts at 2 because PaintLawyerPage draws the first two. The numbering carries on, so
        // index 2 is "Candidate 3".
        for (int k = 2; k < 6; ++k) {
            if (!l.m_apCandidates[k]) continue;
            const std::string c = Numbered("Candidate ", k + 1);
            DrawElement(t.Sprite(c + " box"));
            PaintPortrait(t.Sprite(c + " portrait"), l.m_apCandidatePortraits[k]);
            DrawElement(t.Sprite(c + " portrait"));
            DrawElement(t.Sprite(c + " badge"));
            DrawElement(t.Sprite(c + " rule"));
            const ScreenDigitBox& d = t.Digits(c + " poll");
            DrawNumberTrailGlyph(d.x, d.y, d.width, d.height, d.digits, l.m_anPolls[k]);
            DrawTextItem(t.Text(c), l.m_apCandidates[k], 0, l.m_abCandidateColours[k]);
        }
    }
}

// Resources ------------------------------------------------------------------------------------

void CGameScreen::PaintResourcesPage() {
    // The left half of the resources screen: whose equipment is being handled, and a box with what
    // he holds. The holder kind selects the card, with 1 for the accountant, 2 for the lawyer and
    // any other value for the lieutenants' roster. PaintResourcesRightPage draws the other side of
    // the exchange.
    NotePainter("PaintResourcesPage");
    const ScreenLayout& t = Layout(kLayoutResources);
    const ScreenLayout& lt = Layout(kLayoutLieutenantsLeft);
    const COrderPage& p = m_OrderPage;
    // Kinds 0 to 2 are also the numbers of their tabs; a higher kind passes -1 in place of a tab
    // number.
    PaintTabRow(0, p.m_bHolderKind <= 2 ? p.m_bHolderKind : -1);
    DrawElement(t.Sprite("Resources page"));
    // The equipment list keeps its place from the lieutenants page, but here every one of its
    // buttons is drawn in state 2, the disabled one.
    const uint8_t disabled[6] = {2, 2, 2, 2, 2, 2};
    DrawButtonRow(lt.Row("Equipment list"), disabled);
    DrawButton(lt.Sprite("Target"), m_bTargetButton);
    uint8_t row[3];
    // The order page works the states out at each painting, so they are not kept in a field; the
    // buffer must match the row's three buttons.
    m_OrderPage.ResourcesRowStates(row);
    DrawButtonRow(t.Row("Resources buttons"), row);
    if (p.m_bHolderKind == 1) {
        const CAccountantPages& a = m_AccountantPages;
        const ScreenLayout& at = Layout(kLayoutAccountantLeft);
        // Passing 0 for the flags gives the plain card with the portrait, whatever flags the
        // accountant's own page has stored.
        PaintStaffCard(kLayoutAccountantLeft, "Accountant", a.m_apCard, a.m_pCardPortrait, CurrentAccountant(), 0);
        // The card's buttons are drawn so that it looks complete, but in state 2, as disabled.
        for (const char* b : {"Sack", "Kill", "Wage", "Hire"}) DrawButton(at.Sprite(b), 2);
    } else if (p.m_bHolderKind == 2) {
        const CLawyerPages& l = m_LawyerPages;
        const ScreenLayout& lw = Layout(kLayoutLawyerLeft);
        PaintStaffCard(kLayoutLawyerLeft, "Lawyer", l.m_apCard, l.m_pCardPortrait, CurrentLawyer(), 0);
        for (const char* b : {"Sack", "Kill", "Wage", "Equipment", "Orders"}) DrawButton(lw.Sprite(b), 2);
    } else {
        uint8_t tabs[8];
        std::memcpy(tabs, p.m_abHolderButtons, 8);
        const int sel = p.m_nHolderSlot;
        // Lighting the selected tab comes before the gauges are drawn. The loop below skips tabs
        // in state 2, so the selected tab gets its gauge even if its stored state was 2.
        if (sel >= 0 && sel < 8) tabs[sel] = 1;
        DrawButtonRow(lt.Row("Roster tabs"), tabs);
        for (int i = 0; i < 8; ++i)
            if (tabs[i] != 2) DrawElementFrame(lt.Sprite(Numbered("Tab gauge ", i + 1)), Frame12(m_Roster[i].m_nWeekGauge));
        // The slot number is tested before it indexes the roster, and a slot without a lieutenant
        // gets its tabs but no card.
        if (sel >= 0 && sel < 8 && m_Roster[sel].m_pLieutenant) {
            const CRosterSlot& s = m_Roster[sel];
            const ScreenLayout& roster = Layout(kLayoutRoster);
            DrawElement(lt.Sprite("Lieutenant portrait frame"));
            PaintPortrait(lt.Sprite("Lieutenant portrait frame"), s.m_pPortrait);
            DrawElement(lt.Sprite("Lieutenant portrait border"));
            DrawElementFrame(lt.Sprite("Week gauge"), Frame12(s.m_nWeekGauge));
            const int raise = s.m_bWantsRaise ? 2 : 0;
            // The names are placed by the roster layout, while the rest of the card uses the
            // lieutenants' left page.
            DrawTextItem(roster.Text("Lieutenant first name"), s.m_pFirstName, raise);
            DrawTextItem(roster.Text("Lieutenant nickname"), s.m_pNickname, raise);
            DrawTextItem(roster.Text("Lieutenant surname"), s.m_pSurname, raise);
            const uint8_t* b = m_abLieutenantButtons;
            DrawButton(lt.Sprite("Sack"), b[1]);
            DrawButton(lt.Sprite("Kill"), b[2]);
            DrawButton(lt.Sprite("Demote"), b[4]);
            DrawButton(lt.Sprite("Wage"), b[6]);
            DrawButton(lt.Sprite("Team"), b[3]);
            const ScreenDigitBox& n1 = lt.Digits("Slot number");
            // Slots count from 0 inside and from 1 on the screen, so slot 4 is shown as 5.
            DrawNumber(n1.x, n1.y, n1.width, n1.height, n1.digits, sel + 1);
            const ScreenDigitBox& n2 = lt.Digits("Equipment count");
            DrawNumber(n2.x, n2.y, n2.width, n2.height, n2.digits, CarriedEquipment(s.m_pLieutenant));
            const ScreenDigitBox& n3 = lt.Digits("Order count");
            // The number in this box is the count that SubLeadersOf gives for the lieutenant.
            DrawNumber(n3.x, n3.y, n3.width, n3.height, n3.digits, SubLeadersOf(s.m_pLieutenant).m_Count);
        }
    }
    // The count also tells the two uses apart: 6 means equipment and takes the "Take item"
    // buttons, anything else the "Take vehicle" ones. The pictures and numbers use the "Item"
    // elements in both cases, so three vehicles stand in the places of the first three items. The
    // three arrays must hold at least count entries.
    auto rows = [&](int count, const uint8_t* pictures, const uint8_t* buttons, const uint8_t* counts) {
        for (int k = 0; k < count; ++k) {
            DrawElementFrame(t.Sprite(Numbered("Item ", k + 1)), pictures[k]);
            DrawButton(t.Sprite(Numbered(count == 6 ? "Take item " : "Take vehicle ", k + 1)), buttons[k]);
            const ScreenDigitBox& d = t.Digits(Numbered("Item ", k + 1, " count"));
            DrawNumber(d.x, d.y, d.width, d.height, d.digits, counts[k]);
        }
    };
    // Giving and trading both need to show what the holder has, so either mode opens the box. The
    // right page tells the two modes apart.
    if (p.m_bEquipmentTransfer || p.m_bEquipmentShop) {
        DrawElement(t.Sprite("Equipment box"));
        rows(6, p.m_abEquipmentMarks, p.m_abTakeEquipment, p.m_abHolderCounts);
    }
    if (p.m_bVehicleTransfer || p.m_bVehicleShop) {
        DrawElement(t.Sprite("Vehicle box"));
        rows(3, p.m_abVehicleMarks, p.m_abTakeVehicle, p.m_abHolderVehicles);
    }
}

// The other side of the exchange: in transfer mode the gang's stock with its Give buttons, in shop
// mode the choice of goods and the price box. The left page shows the matching counts of the
// holder.
void CGameScreen::PaintResourcesRightPage() {
    NotePainter("PaintResourcesRightPage");
    const ScreenLayout& t = Layout(kLayoutResources);
    const COrderPage& p = m_OrderPage;
    // The counterpart of the lambda in PaintResourcesPage, with "Stock" elements and Give buttons.
    // Here too a count of 6 selects the equipment names.
    auto rows = [&](int count, const uint8_t* pictures, const uint8_t* buttons, const uint8_t* counts) {
        for (int k = 0; k < count; ++k) {
            DrawElementFrame(t.Sprite(Numbered("Stock ", k + 1)), pictures[k]);
            DrawButton(t.Sprite(Numbered(count == 6 ? "Give stock " : "Give vehicle ", k + 1)), buttons[k]);
            const ScreenDigitBox& d = t.Digits(Numbered("Stock ", k + 1, " count"));
            DrawNumber(d.x, d.y, d.width, d.height, d.digits, counts[k]);
        }
    };
    if (p.m_bEquipmentTransfer) {
        DrawElement(t.Sprite("Stock page"));
        DrawElement(t.Sprite("Equipment heading"));
        rows(6, p.m_abStockHas, p.m_abGiveEquipment, p.m_abStock);
        DrawButton(t.Sprite("Done"), p.m_bEquipmentTab);
    }
    // Uses the same stock page and places as the equipment above, so with both modes on the
    // vehicles would be painted over the equipment.
    if (p.m_bVehicleTransfer) {
        DrawElement(t.Sprite("Stock page"));
        DrawElement(t.Sprite("Vehicle heading"));
        rows(3, p.m_abGangHasVehicle, p.m_abGiveVehicle, p.m_abGangVehicles);
        DrawButton(t.Sprite("Vehicles done"), p.m_bVehicleTab);
    }
    if (p.m_bEquipmentShop) {
        DrawElement(t.Sprite("Choice panel"));
        DrawElement(t.Sprite("Choice heading"));
        // The marks are used as button states here, whereas the left page uses the same values as
        // frame numbers for the item pictures. A new mark value has to make sense in both.
        for (int k = 0; k < 6; ++k) DrawButton(t.Sprite(Numbered("Choice ", k + 1)), p.m_abEquipmentMarks[k]);
        DrawButton(t.Sprite("Close"), p.m_bEquipmentTab);
    }
    if (p.m_bVehicleShop) {
        DrawElement(t.Sprite("Choice panel"));
        DrawElement(t.Sprite("Choice heading"));
        for (int k = 0; k < 3; ++k) DrawButton(t.Sprite(Numbered("Choice ", k + 1)), p.m_abVehicleMarks[k]);
        DrawButton(t.Sprite("Vehicle shop close"), p.m_bVehicleTab);
    }
    // The price box needs an open shop and a price other than 0; with nothing priced, the Buy and
    // Sell buttons are missing too.
    if (p.m_nPrice && (p.m_bEquipmentShop || p.m_bVehicleShop)) {
        DrawElement(t.Sprite("Price box"));
        // One state serves both price buttons. The equipment shop goes first if both shops are
        // open.
        const uint8_t price = p.m_bEquipmentShop ? p.m_bEquipmentPrice : p.m_bVehiclePrice;
        DrawButton(t.Sprite("Price less"), price);
        DrawButton(t.Sprite("Price more"), price);
        const ScreenDigitBox& d = t.Digits("Price");
        // The box comes from this layout but the digit pictures from the shared group's "Clip
        // amount", unlike the purchase box of the diplomacy page, which uses the digits of its own
        // "Price" box.
        const ScreenSpriteElement& clip = Layout(kLayoutSharedGroup).Digits("Clip amount").digits;
        DrawNumberLeadGlyph(d.x, d.y, d.width, d.height, clip, p.m_nPrice);
        DrawElement(t.Sprite("Price purse"));
        PaintCash(t.Digits("Price cash"));
        DrawElement(t.Sprite("Buy panel"));
        DrawButton(t.Sprite("Buy"), p.m_bBuy);
        DrawButton(t.Sprite("Sell"), p.m_bSell);
    }
}

// Newspaper, week report, save and load ----------------------------------------------------------

void CGameScreen::PaintNewspaperPage() {
    // The background and the tab rows are common; after that the page is either the front page or
    // one of the sections. Several positions depend on the height of the text, so the labels must
    // hold their text before this is called.
    NotePainter("PaintNewspaperPage");
    const ScreenLayout& t = Layout(kLayoutNews);
    const CNewspaper& n = m_Newspaper;
    DrawElement(t.Sprite("Newspaper left"));
    DrawElement(t.Sprite("Newspaper right"));
    DrawElement(t.Sprite("News article"));
    PaintTabRow(0, -1);
    PaintTabRow(1, 0);
    DrawButton(t.Sprite("News begin week"), 0);
    DrawButton(t.Sprite("News help pointer"), 0);
    // Places a picture directly under a label: with the text at y 120 and 30 high, the picture
    // gets y 150. A missing label counts as height 0. The element is a copy, so the layout keeps
    // its own position.
    auto below = [&](const char* picture, const char* label, int k) {
        const ScreenTextElement& e = t.Text(label);
        CTextLabel* l = n.m_apLabels[k];
        ScreenSpriteElement p = t.Sprite(picture);
        p.y = static_cast<int16_t>(e.y + (l ? l->GetHeight() : 0));
        return p;
    };
    uint8_t row[7];
    // The states are worked out by the newspaper for both kinds of page; the front page and the
    // sections just use different rows to show them.
    n.ButtonRowStates(row);
    if (n.m_bFrontPage == 1) {
        DrawButtonRow(t.Row("News sections"), row);
        DrawElementFrame(t.Sprite("Masthead"), Frame12(n.m_bTitleIndex));
        DrawElementFrame(t.Sprite("Masthead variant"), Frame12(n.m_bMasthead));
        DrawButton(t.Sprite("News button"), n.m_bClose);
        DrawTextItem(t.Text("Caption 1"), n.m_apLabels[CNewspaper::kTitleLabel], 0);
        // The rules that frame a sub-headline of two lines, or of more.
        if (n.m_bLineClass == 1) DrawElement(t.Sprite("Marker 1a")), DrawElement(t.Sprite("Marker 1b"));
        else if (n.m_bLineClass == 2) DrawElement(t.Sprite("Marker 2a")), DrawElement(t.Sprite("Marker 2b"));
        const bool portrait = n.m_pPicture != nullptr;
        // The sub-headline takes its portrait position only when there is a picture and the line
        // class is 0. With any other class it uses the ordinary position, even with a portrait.
        const bool beside = portrait && n.m_bLineClass == 0;
        DrawTextItem(t.Text(portrait ? "Caption 2 portrait" : "Caption 2"), n.m_apLabels[CNewspaper::kHeadlineLabel], 0);
        const char* sub = beside ? "Caption 3 portrait" : "Caption 3";
        // A headline that wraps to more lines than its box holds pushes the sub-headline down.
        ScreenTextElement subText = t.Text(sub);
        // Must be the same element the headline was drawn with above, since its y is the base for
        // the shift. With the headline at 100 and 40 high, a sub-headline laid out at 130 moves to
        // 142; one laid out at 150 stays there.
        const ScreenTextElement& head = t.Text(portrait ? "Caption 2 portrait" : "Caption 2");
        if (const CTextLabel* h = n.m_apLabels[CNewspaper::kHeadlineLabel]; h && !beside)
            subText.y = static_cast<int16_t>(std::max<int>(subText.y, head.y + h->GetHeight() + 2));
        DrawTextItem(subText, n.m_apLabels[CNewspaper::kSubHeadlineLabel], 0);
        if (portrait) PaintPortrait(t.Sprite("Front portrait"), n.m_pPicture), DrawElement(t.Sprite("Front portrait"));
        // One portrait is enough to make it a gallery, which then takes the place of the front
        // picture.
        bool gallery = false;
        for (CPortrait* p : n.m_apGalleryPortraits) gallery = gallery || p;
        if (!gallery) {
            ScreenSpriteElement p = below("Front picture", sub, CNewspaper::kSubHeadlineLabel);
            // The lambda used the layout's y, so the shift of the sub-headline is added here, with
            // a gap of 3. If the text is 20 high and moved from 130 to 142, the picture goes from
            // 150 to 165, which is 3 under the text.
            p.y = static_cast<int16_t>(p.y + 3 + subText.y - t.Text(sub).y);
            DrawElement(p);
        } else {
            for (int k = 0; k < 8; ++k)
                if (n.m_apGalleryPortraits[k])
                    PaintPortrait(t.Sprite(Numbered("Gallery ", k + 1)), n.m_apGalleryPortraits[k]);
        }
    } else {
        // The sections show the same states as the front page through a second row of buttons.
        DrawButtonRow(t.Row("News sections 2"), row);
        DrawTextItem(t.Text("Caption 4"), n.m_apLabels[CNewspaper::kSectionNameLabel], 0);
        DrawElement(t.Sprite("Section rule"));
        DrawButton(t.Sprite("News button"), n.m_bClose);
        DrawElement(t.Sprite("Section title"));
        DrawElement(t.Sprite("Section mark"));
        DrawElement(t.Sprite("Section frame"));
        DrawTextItem(t.Text("Caption 5"), n.m_apLabels[CNewspaper::kSectionTextLabel], 0);
        // The picture follows the end of the article text, so a longer article pushes it down.
        DrawElement(below("Section picture", "Caption 5", CNewspaper::kSectionTextLabel));
        DrawButton(t.Sprite("Page back"), n.m_bPrevious);
        DrawButton(t.Sprite("Page on"), n.m_bNext);
    }
    // The strip at the bottom is drawn just at a screen width of exactly 1024.
    if (ScreenWidth == 1024) DrawElement(Layout(kLayoutPageBottom).Sprite("Page bottom"));
}

void CGameScreen::PaintGraphsPage() {
    NotePainter("PaintGraphsPage");
    const ScreenLayout& t = Layout(kLayoutGraph);
    const CWeekReportPanel& w = m_WeekReport;
    PaintTabRow(0, -1);
    PaintTabRow(1, 1);
    PaintCornerButtons();
    DrawElement(t.Sprite("Report left"));
    DrawElement(t.Sprite("Report right"));
    DrawTextItem(t.Text("Report title"), w.m_pTitle, 0);
    // The order is that of m_abButtons, so a name's position is its button's index there.
    static const char* const kButtons[11] = {"Line graph",    "Bar chart",    "Own gang",        "All gangs",
                                             "Power graph",   "Assets graph", "Territory graph", "Manpower graph",
                                             "Loyalty graph", "Crimes graph", "Suspicion graph"};
    for (int i = 0; i < 11; ++i) DrawButton(t.Sprite(kButtons[i]), w.m_abButtons[i]);
    for (int i = 0; i < 4; ++i) DrawTextItem(t.Text(Numbered("Legend ", i + 1)), w.m_apLegend[i], 0);
    // The graph is a ready-made surface; until there is one, the page appears with its titles and
    // buttons alone.
    if (w.m_pGraph && g_pDisplayDevice) {
        const ScreenTextElement& g = t.Text("Report graph");
        // The graph goes straight to the device and not through the element painters, so the
        // page's origin is added by hand. Its size comes from the text element, which serves here
        // as a plain rectangle.
        g_pDisplayDevice->BltFastToBackKeyed(w.m_pGraph, g.x + m_nOriginX, g.y + m_nOriginY, 0, 0, g.width, g.height);
    }
}

// The six main buttons are there throughout; the three panels and the slot list appear according
// to their own flags, and the list is painted last.
void CGameScreen::PaintSaveLoadPage() {
    NotePainter("PaintSaveLoadPage");
    const ScreenLayout& t = Layout(kLayoutSaveLoad);
    const CSaveSlotPanel& s = m_SaveSlots;
    // Buttons are known by command number, and the states are stored from command 100 on: 124
    // reads entry 24. The highest number used here is 140, so the array must reach entry 40, and a
    // command under 100 must not be passed.
    auto state = [&](int command) { return s.m_abButtons[command - 100]; };
    auto button = [&](const char* name, int command) { DrawButton(t.Sprite(name), state(command)); };
    PaintTabRow(0, -1);
    PaintTabRow(1, 3);
    PaintCornerButtons();
    DrawElement(t.Sprite("Options left"));
    DrawElement(t.Sprite("Options right"));
    button("Save", 100);
    button("Load", 101);
    button("Game", 105);
    button("Sound", 124);
    button("Music", 127);
    button("Objectives", 140);
    if (s.m_abPanels[0]) {
        DrawElement(t.Sprite("Options panel"));
        // The five options are the commands 128 to 132, and the text lines beside them number four
        // and have states of their own.
        for (int k = 0; k < 5; ++k) button(Numbered("Option ", k + 1).c_str(), 128 + k);
        for (int k = 0; k < 4; ++k) DrawTextItem(t.Text(Numbered("Option line ", k + 1)), s.m_apOptionLines[k], s.m_abOptionStates[k]);
    }
    if (s.m_abPanels[1]) {
        DrawElement(t.Sprite("Sound panel"));
        // A copy of the element, so that moving the knob does not shift the layout. The stored
        // slider value is added to y as it is: a knob laid out at 200 with a value of 15 is drawn
        // at 215, and a larger value puts it lower.
        ScreenSpriteElement knob = t.Sprite("Slider sound");
        knob.y = static_cast<int16_t>(knob.y + s.m_anSliders[0]);
        DrawElement(knob);
        knob = t.Sprite("Slider music");
        knob.y = static_cast<int16_t>(knob.y + s.m_anSliders[1]);
        DrawElement(knob);
        button("Sound on", 125);
        button("Music on", 126);
        button("Test sound", 139);
    }
    if (s.m_abPanels[2]) {
        DrawElement(t.Sprite("Game panel"));
        button("Quit game", 106);
        button("New city", 107);
        button("Restart", 108);
    }
    // Everything from here on belongs to the slot list; anything that should show without the list
    // has to be drawn before this line.
    if (!s.m_bListOpen) return;
    DrawElement(t.Sprite("Slot list"));
    for (int k = 0; k < 12; ++k) {
        // A slot's name and date share one state, so they are highlighted together.
        DrawTextItem(t.Text(Numbered("Slot ", k + 1, " name")), s.m_apSlotNames[k], s.m_abSlotStates[k]);
        DrawTextItem(t.Text(Numbered("Slot ", k + 1, " date")), s.m_apSlotDates[k], s.m_abSlotStates[k]);
    }
    const int chosen = s.m_nSelected;
    // The selection counts from 1, as the layout's names do, so 0 means that no slot is chosen and
    // 12 is the last.
    if (chosen > 0 && chosen <= 12) {
        // With the flag set, marker 0 is drawn along with the slot's own marker; otherwise the
        // chosen box is drawn and the name is written in it.
        if (s.m_bMarkerFlag) {
            DrawElement(t.Sprite("Slot marker 0"));
            DrawElement(t.Sprite(Numbered("Slot marker ", chosen)));
        } else {
            DrawElement(t.Sprite("Slot chosen"));
            DrawElement(t.Sprite(Numbered("Slot marker ", chosen)));
            DrawTextItem(t.Text("Chosen slot"), s.m_pSelectedName, 0);
        }
    }
    if (s.m_bHideArrows) {
        DrawElement(t.Sprite("List cover"));
    } else if (state(103) == 1) {
        // The later button is painted on top where the two meet. When Confirm is in state 1 it
        // comes second, and in the other branch Clear does.
        button("Clear slot", 104);
        button("Confirm slot", 103);
    } else {
        button("Confirm slot", 103);
        button("Clear slot", 104);
    }
}

// Diplomacy -----------------------------------------------------------------------------------

void CGameScreen::PaintDiplomacyPage() {
    // The left side of the diplomacy screen: gang tabs, the informant panel, then the stance panel
    // with the chosen leader. An informant and a group can both be set; the informant then takes
    // the highlight, but the leader's part is still drawn for the group.
    NotePainter("PaintDiplomacyPage");
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    const CDiplomacyPages& d = m_DiplomacyPages;
    PaintTabRow(0, 3);
    DrawElement(t.Sprite("Diplomacy left"));
    // Any number outside 0 to 2 becomes -1, so the tests below need only one comparison before
    // indexing the three informants.
    const int informant = d.m_nInformant >= 0 && d.m_nInformant < 3 ? d.m_nInformant : -1;
    uint8_t groups[5];
    std::memcpy(groups, d.m_abGroupStates, 5);
    // A gang tab is lit just when no informant is selected, so that the two rows do not both show
    // a choice.
    if (informant < 0 && d.m_nGroup >= 0 && d.m_nGroup < 5) groups[d.m_nGroup] = 1;
    DrawButtonRow(t.Row("Rival gangs"), groups);
    // The row gets the address of a single byte, so it must have exactly one button.
    DrawButtonRow(t.Row("Intelligence"), &d.m_bIntelButton);
    DrawElement(t.Sprite("Diplomacy crest"));
    // When intelligence is disabled the whole informant part goes, the tabs as well as the panel.
    if (!d.m_bIntelDisabled) {
        if (informant >= 0) {
            const CDiplomacyPages::InformantRow& r = d.m_Informants[informant];
            DrawElement(t.Sprite("Informant panel"));
            DrawElement(t.Sprite("Informant panel title"));
            // What he can name of each gang; nothing of the player's own or of a gang gone.
            for (int code = 0; code < 4; ++code) {
                const CGangLeader* g = d.m_apByCode[code];
                // The gang's own number, masked to 0 to 3, asks the informant for the count, while
                // the loop's code picks the picture; the two numbers need not be equal. Without an
                // informant or a gang the value is 0.
                const int known = r.informant && g && !d.m_abGone[code] ? r.informant->GetKnownCount(g->m_GangNumber & 3) : 0;
                DrawElementFrame(t.Sprite(Numbered("Informant value ", code + 1)), Frame12(known));
            }
            // The fifth value has no gang behind it in this loop, so it stays at frame 0.
            DrawElementFrame(t.Sprite("Informant value 5"), 0);
            for (int k = 0; k < 5; ++k)
                if (d.m_abToggles[k]) DrawElement(t.Sprite(Numbered("Purchase mark ", k + 1)));
            PaintPortrait(t.Sprite("Informant portrait"), r.portrait);
            DrawElement(t.Sprite("Informant portrait"));
            // Each informant has text places of his own, so the second one uses "Informant 2 first
            // name", while the portrait and the panel are common to all three.
            DrawTextItem(t.Text(Numbered("Informant ", informant + 1, " first name")), r.firstName, 0);
            DrawTextItem(t.Text(Numbered("Informant ", informant + 1, " surname")), r.surname, 0);
            DrawElement(t.Sprite("Informant rule 1"));
            DrawElement(t.Sprite("Informant rule 2"));
            for (int k = 0; k < 7; ++k) DrawTextItem(t.Text(Numbered("Purchase line ", k + 1)), d.m_apPurchase[k], 0);
            // Beside the rival members the purchase box is theirs to draw.
            if (m_nRightMode != 14) PaintPurchaseBox();
        }
        uint8_t tabs[3];
        // The states are gathered from the informants' rows into one array for the button row; the
        // selected one is then lit in this copy.
        for (int i = 0; i < 3; ++i) tabs[i] = d.m_Informants[i].state;
        if (informant >= 0) tabs[informant] = 1;
        DrawButtonRow(t.Row("Informant tabs"), tabs);
    }
    DrawElement(t.Sprite("Stance panel"));
    DrawElement(t.Sprite("Stance title"));
    for (const char* b : {"Alliance", "Peace", "Cease fire", "Aggression", "War"}) DrawButton(t.Sprite(b), 0);
    const int group = d.m_nGroup;
    // There are five gang tabs but only four gang rows: group 4 lights its tab above and leaves
    // the stance panel without a leader.
    if (group >= 0 && group < 4) {
        const CDiplomacyPages::GangRow& g = d.m_GangRows[group];
        PaintPortrait(t.Sprite("Leader portrait"), g.portrait);
        DrawElement(t.Sprite("Leader portrait"));
        const std::string row = Numbered("Gang ", group + 1);
        DrawTextItem(t.Text(row + " first name"), g.firstName, 0);
        DrawTextItem(t.Text(row + " nickname"), g.nickname, 0);
        DrawTextItem(t.Text(row + " surname"), g.surname, 0);
        DrawTextItem(t.Text(row + " name"), g.gangName, 0);
        const CGangLeader* leader = d.m_apByCode[group];
        // The arrest picture has to come after the portrait and its frame, as it is laid over
        // them.
        if (leader && leader->IsJailed()) DrawElement(t.Sprite("Leader arrested"));
        DrawElement(t.Sprite("Leader rule"));
        // The stances are shown toward the rivals only.
        if (d.m_abColourSlot[group] != 255) {
            // The requested stance has one place for all gangs, while the rival's own stance has a
            // place for each, so group 2 uses "Rival stance 3".
            DrawElementFrame(t.Sprite("Requested stance"), Frame12(d.GetRequestedStance(group)));
            DrawElementFrame(t.Sprite(Numbered("Rival stance ", group + 1)), Frame12(d.GetRivalStance(group)));
        }
    }
}

// Checks for itself that a price is shown and an informant selected, so a caller needs no test
// first. PaintDiplomacyPage calls it except in right mode 14, which keeps the box from being
// painted twice.
void CGameScreen::PaintPurchaseBox() {
    const CDiplomacyPages& d = m_DiplomacyPages;
    if (!d.m_bPriceShown || d.m_nInformant < 0) return;
    const ScreenLayout& t = Layout(kLayoutDiplomacy);
    DrawElement(t.Sprite("Purchase box"));
    const ScreenDigitBox& o = t.Digits("Price");
    // The digit pictures come from the box's own element here.
    DrawNumberLeadGlyph(o.x, o.y, o.width, o.height, o.digits, d.m_nPrice);
    DrawElement(t.Sprite("Purchase purse"));
    PaintCash(t.Digits("Purchase cash"));
    DrawElement(t.Sprite("Purchase frame"));
    DrawButton(t.Sprite("Buy"), d.m_bBuy);
    DrawButton(t.Sprite("Purchase close"), d.m_bSecondButton);
}
