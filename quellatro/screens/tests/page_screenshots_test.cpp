// The page objects' text items and portraits drawn at their elements through the element
// operations, at 640 and 800: every text inside its box. With HOST_SCREENSHOT_DIR set the
// pictures are kept for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "host/display.h"
#include "law/officials.h"
#include "people/accountant.h"
#include "screens/face_set.h"
#include "gang/gangster.h"
#include "weekly/last_week_report.h"
#include "weekly/weekly_cycle.h"
#include "screens/portrait.h"
#include "ui/text_field.h"
#include "screen_fixture.h"

namespace {

// Fixture run once for each screen width, which is the test parameter. The tests fill the world,
// call the screen's Show functions to build the labels, then draw these one by one with the
// helpers below and store the result.
class PagePictures : public ScreenPages, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        m_screen = Create(GetParam());
        m_world.Names({"Al", "Bugs", "Dutch", "Lucky", "Frank"}, {"Capone", "Moran", "Schultz", "Luciano", "Nitti"},
                      {"Scarface", "Bugsy", "Dutchman", "Lucky", "Enforcer"});
        // The numbers index the name lists above, so the player's leader is Al Capone and the
        // rivals in slots 1 to 3 are Bugs Moran, Dutch Schultz and Lucky Luciano.
        m_world.Name(&m_world.leader, 0, 0, 0);
        std::snprintf(m_world.leader.m_szGangName, sizeof m_world.leader.m_szGangName, "South Side Outfit");
        for (int slot = 1; slot < 4; ++slot) {
            CGangLeader* g = m_world.Name(m_world.Rival(slot, 500 + slot), slot, slot, slot);
            // The surname goes into the gang's name, so the leader has to be named first: slot 1
            // becomes "Gang of Moran".
            std::snprintf(g->m_szGangName, sizeof g->m_szGangName, "Gang of %s", g->GetSurname());
        }
    }
    void TearDown() override {
        // The election keeps pointers to its candidates, so it is emptied before the base class
        // takes the rest down.
        m_world.world.m_Election.Reset();
        ScreenPages::TearDown();
    }
    // Draws the label at its element and checks that it stays inside the element's box.
    void Item(const ScreenLayout& t, const char* name, CTextLabel* label) {
        const ScreenTextElement& e = t.Text(name);
        // A failed ASSERT leaves this helper but not the test that called it, so the remaining
        // items are still drawn and checked.
        ASSERT_NE(label, nullptr) << name;
        // The width is measured as rendered and compared with the layout of the current screen
        // size, so a text can fit at 800 and fail at 640.
        EXPECT_LE(label->GetRenderWidth(), e.width) << name << ": \"" << Text(label) << "\"";
        m_screen->DrawTextItem(e, label, 0);
    }
    void Portrait(const ScreenLayout& t, const char* frame, CPortrait* p) {
        const ScreenSpriteElement& e = t.Sprite(frame);
        // The frame is drawn first because the head goes on top of it.
        m_screen->DrawElement(e);
        ASSERT_NE(p, nullptr) << frame;
        // The frame's border differs between the two sizes, so the head is moved in by 2 pixels at
        // 640 and by 3 at 800.
        const int inset = GetParam() == 640 ? 2 : 3;
        p->Draw(nullptr, e.x + m_screen->m_nOriginX + inset, e.y + m_screen->m_nOriginY + inset,
                host::Rect{0, 0, ScreenWidth, ScreenHeight});
    }
    // Shows the back buffer and, if a directory is set, stores it. The width is part of the file
    // name, as in "client-640.png", so the two runs of a test do not overwrite each other.
    void Keep(const char* name) {
        LoadGamePalette();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(GetParam()) + ".png"));
        }
    }
};

// Three pictures from one world: the accounts with their history, the audited client's card and
// the bribe card. The back buffer is cleared before each.
TEST_P(PagePictures, AccountsHistoryAndClientCard) {
    CGangLeader& g = m_world.leader;
    g.m_anIncome[0] = 12500, g.m_anIncome[1] = 3400, g.m_anIncome[2] = 870;
    g.m_anExpense[0] = 4100, g.m_anExpense[1] = 950, g.m_anExpense[2] = 120, g.m_anExpense[3] = 60;
    g.m_anCharge[0] = 300, g.m_anCharge[1] = 2210;
    g.m_Cash = 48250;
    g.m_RunningTotal = 6400;
    m_world.world.m_GoalType = 3, m_world.world.m_GoalWeeks = 52, m_world.world.m_WeekNumber = 11;
    // Lives on the stack, so the world's pointer to it is cleared again as soon as the accounts
    // have been built.
    CFbiHead fbi;
    g.m_nSuspicion = 120;
    m_world.world.m_pFbiHead = &fbi;
    auto* a = m_world.Name(m_world.Make<CAccountant>(26, 5), 4, 4, 4);
    g.m_pAccountant = a;
    // Runs from -900 up to 2850. The first four entries are negative (the fourth is 750 - 900 =
    // -150), so the ledger has amounts of both signs.
    for (int i = 0; i < 16; ++i) a->m_Ledger[i] = 250 * i - 900;
    a->m_nLedgerWeek = 2;
    auto* client = m_world.Name(m_world.Make<CGangster>(28, 9), 1, 3, 1);
    client->m_nWage = 85;
    client->m_LastTakings = 1500;
    client->m_LastSkim = 400;
    // ShowAccountantClient further down takes its person from here.
    a->m_pAudited = client;
    // The labels do not exist until these calls build them, and they take their figures from the
    // world at that moment, so everything above has to be in place first.
    m_screen->ShowAccounts();
    m_screen->ShowAccountantHistory();
    m_world.world.m_pFbiHead = nullptr;
    FillBack(0);
    const ScreenLayout& t = m_screen->Layout(kLayoutAccountantRight);
    m_screen->DrawElement(t.Sprite("Accounts page"));
    const CAccountantPages& p = m_screen->m_AccountantPages;
    // Matched by index with m_apAccounts, so the order is that of the array and not of the page:
    // expense 4 stands before the property and expense 3 after the assets. A name moved here would
    // test a label against the wrong box.
    const char* names[kAccountItems] = {
        "Accounts income 1", "Accounts income 2", "Accounts income 3", "Accounts total income",
        "Accounts total expenses", "Accounts profit", "Accounts charge 1", "Accounts charge 2", "Accounts net",
        "Accounts cash", "Accounts expense 1", "Accounts expense 2", "Accounts expense 4", "Accounts property",
        "Accounts assets", "Accounts expense 3", "Accounts exposure"};
    for (int i = 0; i < kAccountItems; ++i) Item(t, names[i], p.m_apAccounts[i]);
    Item(t, "Accounts suspicion", p.m_pSuspicion);
    Item(t, "Accounts week", p.m_pWeek);
    const ScreenLayout& books = m_screen->Layout(kLayoutAccountantLeft);
    m_screen->DrawElement(books.Sprite("History frame"));
    for (int i = 0; i < 8; ++i)
        Item(books, ("History week " + std::to_string(i + 1)).c_str(), p.m_apHistory[i]);
    Item(books, "History total", p.m_pRunningTotal);
    Keep("accounts-history");
    m_screen->ShowAccountantClient();
    FillBack(0);
    m_screen->DrawElement(t.Sprite("Accounts page"));
    m_screen->DrawElement(books.Sprite("Client card"));
    Portrait(books, "Client portrait frame", p.m_pClientPortrait);
    Item(books, "Client nickname", p.m_pClientNickname);
    Item(books, "Client surname", p.m_pClientSurname);
    Item(books, "Client wage", p.m_pClientWage);
    Item(books, "Client amount", p.m_apClientAmounts[0]);
    Item(books, "Client balance", p.m_apClientAmounts[1]);
    Item(books, "Client second amount", p.m_apClientAmounts[2]);
    Keep("client");
    // An unchecked cast: it relies on the world making a CLawyer for kind 27.
    auto* lawyer = static_cast<CLawyer*>(m_world.Candidate(27, 14));
    g.m_pLawyer = lawyer;
    // Two people on the payroll, with fees of 150 and 90, while the card is opened for the client
    // alone. The card has both a payment and a total to show.
    for (auto [person, fee] : {std::pair<CPerson*, int32_t>{client, 150}, {a, 90}}) {
        auto* r = new CPayrollRecord;
        r->m_pPerson = person;
        r->m_Fee = fee;
        lawyer->m_Payroll.AddUnique(r);
    }
    m_screen->ShowBribeTarget(client);
    FillBack(0);
    m_screen->DrawElement(t.Sprite("Accounts page"));
    m_screen->DrawElement(t.Sprite("Bribe card"));
    Portrait(t, "Bribe portrait frame", p.m_pBribePortrait);
    Item(t, "Bribe first name", p.m_pBribeFirstName);
    Item(t, "Bribe surname", p.m_pBribeSurname);
    Item(t, "Bribe payment", p.m_pBribePayment);
    Item(t, "Bribe total", p.m_pBribeTotal);
    Keep("bribe");
    // The leader should not keep pointers to staff that belong to the test's world once the test
    // is over.
    g.m_pAccountant = nullptr;
    g.m_pLawyer = nullptr;
}

// Draws the diplomacy page with one rival gang's people, an informant and the purchase text, then
// the message box that reports a changed stance.
TEST_P(PagePictures, DiplomacyRowsPurchaseTextAndNews) {
    CGangLeader* rival = m_world.world.m_Gangs[1];
    for (int i = 0; i < 5; ++i) {
        // The surname index runs two ahead of the first name and wraps round at five, so the
        // fourth man takes the first surname and no two share one.
        CGangster* m = m_world.Name(m_world.Make<CGangster>(28, 600 + i), i, (i + 2) % 5, i);
        m->m_Skills[kFists] = static_cast<uint8_t>(10 * i);
        // This mark sets the five apart from the eight below, who go without it.
        m->m_dwMemberFlags.m_nKnownTo = 1;
        rival->m_Members.AddUnique(m);
    }
    // Eight more the player does not know yet: enough for the informant to name three.
    for (int i = 0; i < 8; ++i) {
        CGangster* m = m_world.Make<CGangster>(28, 620 + i);
        m->m_bIntelligence = 200;
        rival->m_Members2.AddUnique(m);
    }
    CInformant* inf = m_world.Name(m_world.Informant(40), 4, 2, 0);
    inf->m_bKnowledge = 3;
    // Index 0 is the player's slot, so this is the rival's stance towards the player.
    rival->m_abStance[0] = 4;
    CDiplomacyPages& p = m_screen->m_DiplomacyPages;
    p.RefreshStances();
    m_screen->ShowGangRows();
    p.m_bRebuild = 1;  // the screens built the lists as they came up, before these people
    // The lists have to be built before the group and sort key are applied and the rows are shown
    // from them.
    p.BuildIntelLists();
    p.m_nGroup = 1;
    p.m_nSortKey = 4;
    m_screen->ShowIntelRows();
    m_screen->ShowInformants();
    p.m_nInformant = 0;
    // Three choices in a row; the purchase lines drawn further down are those that stand after the
    // last one.
    m_screen->ChooseStance(1);
    m_screen->ChooseStance(2);
    m_screen->ChooseStance(4);
    FillBack(0);
    const ScreenLayout& t = m_screen->Layout(kLayoutDiplomacy);
    m_screen->DrawElement(t.Sprite("Diplomacy left"));
    m_screen->DrawElement(t.Sprite("Rivals page"));
    for (int i = 0; i < 4; ++i) {
        // The page shows the selected gang's row alone, where all four rows stand.
        const std::string row = "Gang " + std::to_string(i + 1);
        if (i == p.m_nGroup) {
            Item(t, (row + " first name").c_str(), p.m_GangRows[i].firstName);
            Item(t, (row + " nickname").c_str(), p.m_GangRows[i].nickname);
            Item(t, (row + " surname").c_str(), p.m_GangRows[i].surname);
            Item(t, (row + " name").c_str(), p.m_GangRows[i].gangName);
        }
        // The page has four rows for the five known members, so each row drawn here has a person
        // in it.
        const std::string intel = "Intel " + std::to_string(i + 1);
        Item(t, (intel + " first name").c_str(), p.m_IntelRows[i].firstName);
        Item(t, (intel + " surname").c_str(), p.m_IntelRows[i].surname);
        Item(t, (intel + " nickname").c_str(), p.m_IntelRows[i].nickname);
    }
    Item(t, "Informant 1 first name", p.m_Informants[0].firstName);
    Item(t, "Informant 1 surname", p.m_Informants[0].surname);
    // The text does not fill every line each time, and the empty ones are left out.
    for (int i = 0; i < 7; ++i)
        if (!Text(p.m_apPurchase[i]).empty()) Item(t, ("Purchase line " + std::to_string(i + 1)).c_str(), p.m_apPurchase[i]);
    Keep("diplomacy-rows");
    m_world.world.m_WeekNumber = 3;
    // The last stance, 1, now differs from the current one, 4, which gives the news something to
    // tell.
    rival->m_abLastStance[0] = 1;
    p.RefreshStances();
    m_screen->ShowDiplomacyNews();
    // The box is a window, and this is its index; a negative one would mean that it did not open.
    ASSERT_GE(p.m_nMessageBox, 0);
    FillBack(0);
    m_screen->DrawElement(t.Sprite("Diplomacy left"));
    m_screen->DrawElement(t.Sprite("Rivals page"));
    // Drawn last, so that it lies over the page.
    GetWindowAt(p.m_nMessageBox)->Draw();
    Keep("diplomacy-news");
}

// Two pictures: the court page with a crime of the player's man, then the most wanted list
// together with the election's candidates.
TEST_P(PagePictures, CourtEntryMostWantedAndElection) {
    // A long description, so that the detail lines are tested with more than a few short words.
    m_world.world.m_CrimeKinds[18].m_szDescription = "extorting the owner of Joe's Diner on Maxwell Street";
    auto* police = new CPoliceChief;
    m_world.world.m_pPoliceChief = police;  // the city owns it
    CGangMember* suspects[4];
    for (int i = 0; i < 4; ++i) {
        suspects[i] = m_world.Name(m_world.Member(20 + i), i + 1, (i + 3) % 5, i + 1);
        // One suspect for each of the four gangs. The gang is set in the member flags as well as
        // through SetGang.
        suspects[i]->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(i);
        suspects[i]->SetGang(i);
    }
    CCrimeEvent* c = police->CreateCrimeEvent(18);
    // The first suspect belongs to gang 0, the player's. The crime must have him before the court
    // list is built.
    c->AddPerpetrator(suspects[0]);
    c->m_Pos.m_X = 20, c->m_Pos.m_Y = 30;
    c->m_StatusWord = 2;
    CLawyerPages& p = m_screen->m_LawyerPages;
    p.BuildCourtList();
    m_screen->ShowCourtEntry();
    // The most wanted list is built from the world's scratch array, so the array and its count are
    // filled just before the call.
    for (int i = 0; i < 4; ++i) m_world.world.m_Scratch[i] = suspects[i];
    m_world.world.m_ScratchCount = 4;
    m_screen->BuildMostWanted();
    FillBack(0);
    const ScreenLayout& t = m_screen->Layout(kLayoutLawyerRight);
    m_screen->DrawElement(t.Sprite("Court page"));
    m_screen->DrawElement(t.Sprite("Court panel"));
    for (int i = 0; i < 5; ++i)
        if (!Text(p.m_apDetail[i]).empty()) Item(t, ("Detail line " + std::to_string(i + 1)).c_str(), p.m_apDetail[i]);
    Keep("court-entry");
    FillBack(0);
    m_screen->DrawElement(t.Sprite("Court page"));
    for (int i = 0; i < 4; ++i) {
        const std::string slot = "Wanted " + std::to_string(i + 1);
        // Drawn directly and not through Item, because these texts carry colours of their own,
        // which Item does not pass on.
        m_screen->DrawTextItem(t.Text((slot + " first name").c_str()), p.m_apWantedFirst[i], 0, p.m_abWantedColours[i]);
        m_screen->DrawTextItem(t.Text((slot + " nickname").c_str()), p.m_apWantedNick[i], 0, p.m_abWantedColours[i]);
        m_screen->DrawTextItem(t.Text((slot + " surname").c_str()), p.m_apWantedSurname[i], 0, p.m_abWantedColours[i]);
    }
    CElection& el = m_world.world.m_Election;
    // Two candidates set by hand and two gangs added, with polls of 30, 30, 20 and 20 that make up
    // 100. All of it has to be in place before OpenElection builds the four labels.
    el.m_pCandidate1 = suspects[1];
    el.m_pCandidate2 = suspects[2];
    el.AddGangCandidate(m_world.world.m_Gangs[3]);
    el.AddGangCandidate(m_world.world.m_Gangs[1]);
    const int32_t polls[4] = {30, 30, 20, 20};
    for (int k = 0; k < 4; ++k) el.m_anPoll[k] = polls[k];
    m_screen->OpenElection();
    for (int k = 0; k < 4; ++k) {
        const ScreenTextElement& e = t.Text(("Candidate " + std::to_string(k + 1)).c_str());
        // The same width check as in Item, made here because the candidates have their own colours
        // too.
        EXPECT_LE(p.m_apCandidates[k]->GetRenderWidth(), e.width);
        m_screen->DrawTextItem(e, p.m_apCandidates[k], 0, p.m_abCandidateColours[k]);
    }
    Keep("most-wanted-election");
    // The scratch array belongs to the world, so the pointers to the suspects are taken out again,
    // along with the count.
    for (CPerson*& person : m_world.world.m_Scratch) person = nullptr;
    m_world.world.m_ScratchCount = 0;
}

// The target picker's name field keeps to its 170 pixels: fewer characters than its element
// names, rather than a field of 24 of the widest letter reaching over the right page's tabs.
TEST_P(PagePictures, ThePickersNameFieldKeepsToItsElement) {
    const ScreenTextFieldElement& e = m_screen->Layout(kLayoutPicker).Field("Target name");
    CTextField* field = m_screen->CreateTextField(e);
    ASSERT_NE(field, nullptr);
    // At 640 the layout's coordinates are screen coordinates; at 800 the page is set in by the
    // screen's origin, which has to be added before comparing with the field.
    const int x = GetParam() == 640 ? e.x : e.x + m_screen->m_nOriginX;
    EXPECT_LE(field->m_nWidth, e.pixelWidth);
    const ScreenButtonRow& tabs = m_screen->Layout(kLayoutDesk).Row("Right tabs");
    const int tabsX = tabs.x + (GetParam() == 640 ? 0 : m_screen->m_nOriginX);
    EXPECT_LE(field->m_nX + field->m_nWidth, tabsX) << "left of the page tabs";
    // The field may begin a little left of its element but not to the right of it.
    EXPECT_LE(field->m_nX, x);
    field->SetText("Bartholomew Fitzgerald");
    char text[40] = {};
    field->GetText(text, sizeof text);
    // Only checked for not being empty: the name has 22 characters and the field may hold fewer.
    EXPECT_FALSE(std::string(text).empty());
    // A text field is a window in the window table, so it is destroyed by its index there.
    DestroyWindowAt(FindWindowIndex(field));
}

// One field serves whichever lieutenant is selected: it is filled from his team's name, writes
// back to him, and is absent on other pages.
TEST_P(PagePictures, TheTeamNameFieldOfTheSelectedLieutenant) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(7), 2, 2, 2);
    l->m_pBoss = &m_world.leader;
    m_world.Name(m_world.Lieutenant(8), 3, 3, 3)->m_pBoss = &m_world.leader;
    l->SetTeamName("Dutch's boys");
    // The roster has to be rebuilt before a slot is chosen, since m_nLeftSlot is an index into it.
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->ShowTeamName(1);
    CTextField* field = m_screen->m_PersonAction.teamNameField;
    ASSERT_NE(field, nullptr);
    char text[50] = {};
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Dutch's boys");
    // The field stays on the page, left of the roster tabs.
    const ScreenButtonRow& tabs = m_screen->Layout(kLayoutLieutenantsLeft).Row("Roster tabs");
    const int tabsX = tabs.x + (GetParam() == 640 ? 0 : m_screen->m_nOriginX);
    EXPECT_LE(field->m_nX + field->m_nWidth, tabsX);
    // Each key typed into the field names the team at once; the name stays with the
    // lieutenant when another is selected.
    field->SetText("The Moran mob");
    // Changing the text alone does not tell the screen; this sends it on, as a typed key would.
    field->SendText();
    EXPECT_STREQ(l->GetTeamName(), "The Moran mob");
    m_screen->m_nLeftSlot = 1;
    m_screen->ShowTeamName(1);
    // Still the same field object, now filled for the second lieutenant, who has no team name and
    // gets the default text.
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "No name");
    EXPECT_STREQ(l->GetTeamName(), "The Moran mob");
    FillBack(0);
    m_screen->PaintLieutenantsPage();
    // The field is not part of the page's painting and has to be drawn after it.
    field->Draw();
    Keep("team-name");
    m_screen->SetPanelMode(9, 9);
    m_screen->ShowTeamName(1);
    EXPECT_EQ(m_screen->m_PersonAction.teamNameField, nullptr) << "only on the lieutenants page";
}

// The field lies over the page, not in it: leaving the lieutenants page for another keeps what
// was typed as the team's name and takes the field away; coming back brings it again.
TEST_P(PagePictures, TheTeamNameFieldGoesWithTheLieutenantsPage) {
    CLieutenant* l = m_world.Name(m_world.Lieutenant(7), 2, 2, 2);
    l->m_pBoss = &m_world.leader;
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->ShowTeamName(1);
    ASSERT_NE(m_screen->m_PersonAction.teamNameField, nullptr);
    // Set without SendText, so the lieutenant does not have this name yet. Leaving the page has to
    // store it.
    m_screen->m_PersonAction.teamNameField->SetText("Bugs gang");
    // Left and right page of each place to go to. The second keeps the right page at 2, so
    // changing the left page alone must take the field away.
    for (const auto& to : {std::pair{10, 10}, std::pair{7, 2}, std::pair{11, 9}}) {
        SCOPED_TRACE(to.first);
        m_screen->SetPanelMode(to.first, to.second);
        EXPECT_EQ(m_screen->m_PersonAction.teamNameField, nullptr);
        EXPECT_STREQ(l->GetTeamName(), "Bugs gang");
        m_screen->SetPanelMode(3, 2);
        // Fetched again each time round, because the earlier field is gone. SetPanelMode brings
        // the new one by itself, and it is filled from the stored name.
        CTextField* field = m_screen->m_PersonAction.teamNameField;
        ASSERT_NE(field, nullptr);
        char text[50] = {};
        field->GetText(text, sizeof text);
        EXPECT_STREQ(text, "Bugs gang");
    }
}

// Opens the information views of an order and of a departed member, and measures each line in the
// box it is drawn in.
TEST_P(PagePictures, ReviewPagesOfTheLieutenantsScreen) {
    CLastWeekReport report;
    // The global points to a report on the stack, so it is cleared at the end of the test.
    g_pLastWeekReport = &report;
    CLieutenant* l = m_world.Name(m_world.Lieutenant(7), 2, 2, 2);
    l->m_pBoss = &m_world.leader;
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    COrder bribe;
    bribe.m_Type = 17;
    bribe.m_nSeenBy = 250;
    bribe.m_pTarget = m_world.Name(m_world.Member(30), 4, 4, 4);
    l->AddOrder(bribe, nullptr);
    // Opens one view, paints the page and checks the lines. It is called once for each view, after
    // the data for that view has been added.
    auto show = [&](int view, const char* name) {
        m_screen->m_nViewSelector = view;
        m_screen->m_bTabA = 1;
        m_screen->OpenInformation(view);
        FillBack(0);
        m_screen->PaintLieutenantsPage();
        const ScreenLayout& t = m_screen->Layout(kLayoutLieutenantsLeft);
        // With a portrait the box has four lines, in elements of their own; without one it has
        // five. The labels are the same, so the wrong set would measure them against the wrong
        // widths.
        const bool portrait = m_screen->m_apDetailPortraits[0] != nullptr;
        for (int i = 0; i < (portrait ? 4 : 5); ++i) {
            CTextLabel* line = m_screen->m_LawyerPages.m_apDetail[i];
            if (Text(line).empty()) continue;
            const std::string element = (portrait ? "Detail portrait line " : "Detail box line ") + std::to_string(i + 1);
            EXPECT_LE(line->GetRenderWidth(), t.Text(element.c_str()).width) << name << " line " << i + 1;
        }
        Keep(name);
    };
    show(0, "review-order");
    CGangMember* gone = m_world.Name(m_world.Member(31), 3, 3, 3);
    gone->m_dwMemberFlags.m_nMemberGang = 0;
    gone->SetGang(0);
    // The man is given his gang and his death before he is entered in the report.
    gone->SetStatus(kDead);
    report.AddDeparted(gone);
    show(2, "review-departure");
    m_screen->ClearOrderMarks();
    EXPECT_EQ(m_screen->m_bDetailBox, 0) << "closing the view closes the box";
    g_pLastWeekReport = nullptr;
}

// Runs every test of the fixture at both widths.
INSTANTIATE_TEST_SUITE_P(Widths, PagePictures, ::testing::Values(640, 800));

}  // namespace
