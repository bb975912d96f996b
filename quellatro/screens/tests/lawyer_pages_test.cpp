// The lawyer screen's pages: the court list with its merging of a suspect's repeated crimes,
// the entries' texts in the detail box and their places on the map, the defendants, the most
// wanted and the election in gang colours, the campaign's cost and closing the tabs.
#include <gtest/gtest.h>

#include <string>

#include "law/officials.h"
#include "people/city_officials.h"
#include "map/map_cell.h"
#include "screens/lawyer_pages.h"
#include "weekly/last_week_report.h"
#include "weekly/weekly_cycle.h"
#include "screen_fixture.h"

namespace {

// Shared stage for the lawyer tests: a police chief, an FBI head and two named members of gang 0,
// which stands for the player's gang. A test files crimes through one of the officials, builds a
// page and then reads the page's own fields and labels through Pages().
class LawyerPages : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        // The three tables are read side by side: Member() uses one index for first name, surname
        // and nickname, so index 1 gives Bugs, Moran and Bugsy, and index 2 Dutch Schultz. The
        // expected texts below depend on this order.
        m_world.Names({"Al", "Bugs", "Dutch", "Lucky", "Frank"}, {"Capone", "Moran", "Schultz", "Luciano", "Nitti"},
                      {"Scarface", "Bugsy", "Dutchman", "Lucky", "Enforcer"});
        m_world.world.m_CrimeKinds[18].m_szDescription = "extortion";
        m_world.world.m_CrimeKinds[24].m_szDescription = "assault";
        m_world.world.m_CrimeKinds[7].m_szDescription = "racketeering";
        m_police = new CPoliceChief;
        m_fbi = new CFbiHead;
        m_world.world.m_pPoliceChief = m_police;  // the city owns them
        m_world.world.m_pFbiHead = m_fbi;
        m_suspect = Member(1, 1);
        m_other = Member(2, 2);
    }
    // The scratch list may still hold members a test put there, so it is emptied along with its
    // count before the base fixture takes the world down.
    void TearDown() override {
        for (CPerson*& p : m_world.world.m_Scratch) p = nullptr;
        m_world.world.m_ScratchCount = 0;
        m_world.world.m_WeeklyCases.Reset();
        ScreenPages::TearDown();
    }
    // The gang is written both to the member flags and through SetGang, so the two must be kept
    // equal. Gang 15 is used below for people without a gang.
    CGangMember* Member(int id, int name, int gang = 0) {
        CGangMember* m = m_world.Name(m_world.Member(id), name, name, name);
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        m->SetGang(gang);
        return m;
    }
    // The official who creates the event decides whether the entry speaks of the police or the
    // FBI. Status 2 is an open crime, 3 a dropped case and 5 one in court; a position of -1, -1
    // means the place is not known.
    CCrimeEvent* Crime(COfficial* by, int kind, CPerson* suspect, int x, int y, uint32_t status = 2) {
        CCrimeEvent* c = by->CreateCrimeEvent(kind);
        c->AddPerpetrator(AsGangMember(suspect));
        c->m_Pos.m_X = static_cast<int16_t>(x);
        c->m_Pos.m_Y = static_cast<int16_t>(y);
        c->m_StatusWord = status;
        return c;
    }
    // Brackets around each label make blank lines visible, so a stale text in a later label cannot
    // pass unnoticed.
    std::string Detail() {
        std::string s;
        for (CTextLabel* l : m_screen->m_LawyerPages.m_apDetail) s += "[" + Text(l) + "]";
        return s;
    }
    CLawyerPages& Pages() { return m_screen->m_LawyerPages; }

    CPoliceChief* m_police = nullptr;
    CFbiHead* m_fbi = nullptr;
    CGangMember* m_suspect = nullptr;
    CGangMember* m_other = nullptr;
};

TEST_F(LawyerPages, OneSuspectsTwoExtortionsMakeOneEntryThatMarksBothPlaces) {
    Crime(m_police, 18, m_suspect, 10, 20);
    Crime(m_police, 18, m_suspect, 30, 40);
    Pages().BuildCourtList();
    ASSERT_EQ(Pages().m_nCourtCount, 1);
    CCourtEntry* e = Pages().m_pCourtHead;
    ASSERT_NE(e->m_pPlaces, nullptr);
    EXPECT_EQ(e->m_pPlaces->TestBit(30, 40), 1);
    m_screen->ShowCourtEntry();
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(10, 20), 1) << "its own place";
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(30, 40), 1) << "the merged place";
    // State 2 is a disabled button and 0 a usable one; a single entry has no neighbour on either
    // side.
    EXPECT_EQ(Pages().m_bBack, 2);
    EXPECT_EQ(Pages().m_bForward, 2);
}

TEST_F(LawyerPages, OtherKindsCustodyAndCourtCasesNeverMerge) {
    Crime(m_police, 18, m_suspect, 1, 1);
    Crime(m_police, 24, m_suspect, 2, 2);  // assault: no merging
    Crime(m_police, 24, m_suspect, 3, 3);
    Crime(m_police, 7, m_other, 4, 4);
    Crime(m_police, 7, m_other, 5, 5);
    Crime(m_fbi, 18, m_suspect, 6, 6);  // the same suspect and kind from the FBI merges as well
    // The flag sits on the person and not on the crime, so it also applies to the two racketeering
    // crimes filed above. All three come out as one entry of kind 1.
    m_other->m_dwMemberFlags.m_bHeld = 1;
    Crime(m_police, 7, m_other, 8, 8);
    Crime(m_police, 18, m_suspect, 9, 9, 5);  // in court: skipped
    // A suspect of gang 1 adds no entry, as the expected list shows.
    CCrimeEvent* rival = Crime(m_police, 18, Member(3, 3, 1), 9, 9);
    (void)rival;
    CCrimeEvent* tried = Crime(m_police, 24, m_suspect, 11, 11, 5);
    // Court entries follow the weekly cases, which are tied to a crime by its id. Two cases on the
    // same crime therefore give two entries of kind 3.
    auto* w = new CWeeklyCase;
    w->m_CrimeEventId = tried->m_Id;
    m_world.world.m_WeeklyCases.m_Cases.AddUnique(w);
    auto* w2 = new CWeeklyCase;
    w2->m_CrimeEventId = tried->m_Id;
    m_world.world.m_WeeklyCases.m_Cases.AddUnique(w2);
    Pages().BuildCourtList();
    std::vector<std::pair<int, int>> kinds;  // (entry kind, crime kind)
    for (CCourtEntry* e = Pages().m_pCourtHead; e; e = e->m_pNext) kinds.emplace_back(e->m_bKind, e->m_pCrime->m_Kind);
    // Six entries: one for the merged extortions, two for the assaults, one for the held suspect's
    // racketeering and two for the weekly cases.
    const std::vector<std::pair<int, int>> expected = {{0, 18}, {0, 24}, {0, 24}, {1, 7}, {3, 24}, {3, 24}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(Pages().m_nCourtCount, 6);
    EXPECT_EQ(Pages().m_pCourtHead->m_pNext->m_pPrev, Pages().m_pCourtHead);
    // Building leaves the head as the current entry, which is why the tests can call
    // ShowCourtEntry or NextCourtEntry straight afterwards.
    EXPECT_EQ(Pages().m_pCourtCurrent, Pages().m_pCourtHead);
}

TEST_F(LawyerPages, EntryTextsByKind) {
    CCrimeEvent* wanted = Crime(m_police, 18, m_suspect, 1, 1);
    CCrimeEvent* dropped = Crime(m_fbi, 24, m_other, 2, 2, 3);
    Pages().BuildCourtList();
    m_screen->ShowCourtEntry();
    EXPECT_EQ(Text(Pages().m_apDetail[0]) + Text(Pages().m_apDetail[1]) + Text(Pages().m_apDetail[2]),
              "Bugs Moran wanted by the police for extortion");
    // An entry keeps the kind it was given when the list was built, so after the arrest the list
    // is cleared and built again to turn "wanted" into "arrested".
    m_suspect->m_dwMemberFlags.m_bHeld = 1;
    Pages().ClearCourtList();
    Pages().BuildCourtList();
    m_screen->NextCourtEntry();
    std::string all;
    for (CTextLabel* l : Pages().m_apDetail) all += Text(l);
    EXPECT_EQ(all, "The FBI have dropped the case against Dutch Schultz for assault");
    EXPECT_EQ(Pages().m_bBack, 0);
    EXPECT_EQ(Pages().m_bForward, 2);
    m_screen->PreviousCourtEntry();
    all.clear();
    for (CTextLabel* l : Pages().m_apDetail) all += Text(l);
    EXPECT_EQ(all, "Bugs Moran arrested by the police for extortion");
    (void)wanted, (void)dropped;
}

TEST_F(LawyerPages, ACourtCaseShowsJudgeAttorneyDefendantsAndItsStatus) {
    CJudge judge;
    m_world.Name(&judge, 3, 3, 0);
    CCrimeEvent* c = Crime(m_police, 24, m_suspect, 5, 6, 5);
    c->AddPerpetrator(m_other);
    c->m_pJudge = &judge;
    auto* w = new CWeeklyCase;
    w->m_CrimeEventId = c->m_Id;
    // State 3 with outcome 2 gives the guilty verdict expected below; the table at the end of the
    // test goes through the other pairs.
    w->m_State = 3;
    w->m_Outcome = 2;
    m_world.world.m_WeeklyCases.m_Cases.AddUnique(w);
    Pages().BuildCourtList();
    m_screen->ShowCourtEntry();
    EXPECT_EQ(Pages().m_bCourtView, 1);
    EXPECT_EQ(Text(Pages().m_pJudge), "Judge: Lucky Luciano");
    EXPECT_EQ(Text(Pages().m_pAttorney), "") << "no attorney, an empty line";
    EXPECT_EQ(Text(Pages().m_apDetail[0]), "For assault.");
    EXPECT_EQ(Text(Pages().m_apDetail[4]), "Verdict: Guilty");
    EXPECT_EQ(Text(Pages().m_pDefendant), "Bugs Moran");
    EXPECT_EQ(Pages().m_bPrevDefendant, 2);
    EXPECT_EQ(Pages().m_bNextDefendant, 0);
    m_screen->NextDefendant();
    EXPECT_EQ(Text(Pages().m_pDefendant), "Dutch Schultz");
    EXPECT_EQ(Pages().m_bNextDefendant, 2);
    // A further step at the last defendant changes nothing: the index stays at 1.
    m_screen->NextDefendant();
    EXPECT_EQ(Pages().m_nDefendant, 1);
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(5, 6), 1);
    struct Status {
        uint8_t state, outcome;
        const char* text;
    } statuses[] = {{0, 0, "Status: Interrogating"}, {1, 0, "Status: Part read"}, {2, 0, "Status: Adjourned"},
                    {3, 0, "Status: No verdict"},    {3, 1, "Verdict: Not guilty"}, {3, 3, "Status: Case dropped"}};
    // The case is changed in place and shown again without rebuilding the list, so the status line
    // has to be read from the case on every show. In state 3 the outcome picks the text.
    for (const Status& s : statuses) {
        w->m_State = s.state, w->m_Outcome = s.outcome;
        m_screen->ShowCourtEntry();
        EXPECT_EQ(Text(Pages().m_apDetail[4]), s.text);
    }
}

TEST_F(LawyerPages, ACrimeWithoutAPositionShowsItsVictimsTileAndNothingOfTheLastEntry) {
    Crime(m_police, 24, m_suspect, 40, 41);
    CCrimeEvent* blind = Crime(m_police, 24, m_other, -1, -1);
    CGangMember* victim = Member(9, 4, 15);
    victim->m_Pos.m_X = 70, victim->m_Pos.m_Y = 71;
    blind->SetTarget(victim);
    // The count is taken beforehand because only messages sent by showing the entries matter here.
    const size_t sent = m_screen->m_MapViewMessages.size();
    Pages().BuildCourtList();
    m_screen->ShowCourtEntry();
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(40, 41), 1);
    m_screen->NextCourtEntry();
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(70, 71), 1);
    // The grid must be wiped between entries, or the first crime's tile would stay lit beside the
    // victim's.
    EXPECT_EQ(m_screen->m_HighlightGrid.TestBit(40, 41), 0);
    EXPECT_EQ(m_screen->m_MapViewMessages.size(), sent) << "with no map window open nothing is sent";
}

TEST_F(LawyerPages, ALongMessageIsCutAfterTheFifthLine) {
    std::string text;
    // Sixty words make 410 characters, enough to fill all five labels and leave a remainder to
    // cut.
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    m_screen->WrapDetailText(text.c_str());
    std::string shown;
    for (CTextLabel* l : Pages().m_apDetail) {
        ASSERT_FALSE(Text(l).empty());
        shown += Text(l);
    }
    EXPECT_LT(shown.size(), text.size());
    // The labels are joined without separators and still match the start of the text, so each line
    // keeps the space at which it was broken.
    EXPECT_EQ(text.compare(0, shown.size(), shown), 0) << "the first five lines, in order";
    // A short text after a long one must blank the four labels it does not reach.
    m_screen->WrapDetailText("short");
    EXPECT_EQ(Detail(), "[short][][][][]");
}

TEST_F(LawyerPages, MostWantedAndCandidatesCarryTheirGangsColours) {
    CGangMember* rival = Member(5, 3, 2);
    // Gang 2 gets code 3, so a colour looked up by the gang's number instead of its code would
    // show up as a wrong value.
    m_world.world.m_GangCodes[2] = 3;
    CJudge judge;
    m_world.Name(&judge, 4, 4, 0);
    CGangMember* loner = Member(6, 4, 15);
    // The city's notoriety list, most notorious first.
    m_world.world.m_Scratch[0] = m_suspect;
    m_world.world.m_Scratch[1] = rival;
    m_world.world.m_Scratch[2] = loner;
    m_world.world.m_ScratchCount = 3;
    m_screen->BuildMostWanted();
    EXPECT_EQ(Pages().m_abWantedColours[0], 188);
    EXPECT_EQ(Pages().m_abWantedColours[1], 209) << "the colour of the gang's code";
    EXPECT_EQ(Pages().m_abWantedColours[2], 3) << "no gang";
    EXPECT_EQ(Text(Pages().m_apWantedNick[0]), "`Bugsy'");
    // Rows past the scratch count get no label, so index 3 stays null.
    EXPECT_EQ(Pages().m_apWantedFirst[3], nullptr) << "the list holds three";
    CElection& el = m_world.world.m_Election;
    CMayor mayor;
    m_world.Name(&mayor, 0, 0, 0);
    // The gangs stand by their leaders: the player's own (gang 0) and the rival's (gang 2).
    m_world.Name(&m_world.leader, 1, 1, 1);
    m_world.leader.m_dwMemberFlags.m_nMemberGang = 0;
    CGangLeader* rivalBoss = m_world.Name(m_world.Rival(2, 77), 3, 3, 3);
    rivalBoss->m_dwMemberFlags.m_nMemberGang = 2;
    el.m_pCandidate1 = &mayor;
    el.m_pCandidate2 = &judge;
    el.AddGangCandidate(&m_world.leader);
    el.AddGangCandidate(rivalBoss);
    const int32_t polls[4] = {40, 25, 20, 15};
    for (int k = 0; k < 4; ++k) el.m_anPoll[k] = polls[k];
    m_screen->SetPanelMode(8, 2);
    m_screen->OpenElection();
    // Mayor and judge appear with title and surname, a gang's candidate with nickname and surname.
    // The two officials come first, then the gangs in the order they were added.
    EXPECT_EQ(Text(Pages().m_apCandidates[0]), "Mayor Capone");
    EXPECT_EQ(Text(Pages().m_apCandidates[1]), "Judge Nitti");
    EXPECT_EQ(Text(Pages().m_apCandidates[2]), "'Bugsy' Moran");
    // The officials have colour 0; the gangs' candidates get the same 188 and 209 as their members
    // in the most wanted list.
    const uint8_t colours[4] = {0, 0, 188, 209};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Pages().m_abCandidateColours[k], colours[k]) << k;
        EXPECT_EQ(Pages().m_anPolls[k], polls[k]);
    }
    EXPECT_EQ(Pages().m_bElection, 1);
    EXPECT_EQ(m_screen->m_nRightMode, 8);
    m_screen->m_nOpenTab = 3;
    // Closing clears the election flag, puts the right panel in mode 2 and marks no tab as open
    // with -1.
    m_screen->CloseLawyerTab();
    EXPECT_EQ(Pages().m_bElection, 0);
    EXPECT_EQ(m_screen->m_nRightMode, 2);
    EXPECT_EQ(m_screen->m_nOpenTab, -1);
    // The election points at the mayor and judge on this test's stack, so it is reset before they
    // go out of scope.
    el.Reset();
}

// The cost counts a block's value once if gang 0 owns a tile in it, however many tiles that is.
// Here (100 + 50) / 4 is 37.5, cut to 37; weighting the second block by its three tiles would give
// 62, and adding the other gang's block 101.
TEST_F(LawyerPages, CampaignCostIsAQuarterOfThePresentBlocksValues) {
    EXPECT_EQ(GetCampaignCost(), 0) << "a city without blocks costs nothing";
    city& c = m_world.world;
    c.CreateCells();
    c.ForEachCell([](CMapCell& cell) { cell.m_District = 200; });
    EXPECT_EQ(GetCampaignCost(), 0) << "the gang holds nothing";
    c.GetCell(1, 1)->m_District = 100;
    c.GetCell(2, 1)->m_District = 50;
    c.GetCell(3, 1)->m_District = 255;
    c.GetCell(1, 1)->m_OwnedTiles[0] = 1;
    c.GetCell(2, 1)->m_OwnedTiles[0] = 3;
    c.GetCell(3, 1)->m_OwnedTiles[1] = 1;  // another gang's block
    EXPECT_EQ(GetCampaignCost(), 37);
    c.FreeCells();
}

TEST_F(LawyerPages, ResetCountsEachCategorysOrdersAndDisablesEmptyOnes) {
    CLastWeekReport report;
    g_pLastWeekReport = &report;
    // Type 18 belongs to category 1 and type 28 to category 10, so these two alone end up enabled
    // with state 0.
    for (int type : {18, 18, 28}) {
        COrder o(0, 1);
        o.m_Type = static_cast<uint8_t>(type);
        report.AddOrderEvent(&o, 3, m_suspect, nullptr);
    }
    Pages().Reset();
    // The report is local to this test, so the global pointer is taken back as soon as Reset has
    // done its counting; the checks below need only the page's own arrays.
    g_pLastWeekReport = nullptr;
    EXPECT_EQ(Pages().m_anCategoryCounts[1], 2);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(Pages().m_abCategoryStates[c], c == 1 || c == 10 ? 0 : 2) << c;
    EXPECT_EQ(Pages().m_abCategoryTypes[5], 23) << "22 is not a category";
}

}  // namespace
