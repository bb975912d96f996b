// The diplomacy screen's pages: rivals and stances, the weekly news box, choosing a stance at
// home and in a network game, the checked stance command, the purchase text and its price, the
// intelligence lists' sort and buying.
#include "screens/diplomacy_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gang/gangster.h"
#include "net/net_session.h"
#include "orders/target_picker.h"
#include "people/informant.h"
#include "screen_fixture.h"

namespace {

// Builds a four-gang world for the page tests and gives short access to the pages and gangs. Tests
// change the gangs or informants directly, then call RefreshStances, ShowInformants or
// BuildIntelLists so the pages take over the new state, and only then read the page's fields. The
// local gang sits in slot 0 and the rivals in slots 1 to 3, so rival index i means slot i + 1
// unless a test moves the player to another gang.
class DiplomacyPages : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        // The three lists are first names, surnames and nicknames, and Name picks one entry from
        // each by index. Using the slot for all three makes slot 1 Bugs "Bugsy" Moran and slot 2
        // Dutch Schultz, which the expected texts rely on.
        m_world.Names({"Al", "Bugs", "Dutch", "Lucky"}, {"Capone", "Moran", "Schultz", "Luciano"},
                      {"Scarface", "Bugsy", "Dutchman", "Lucky"});
        m_world.leader.m_Id = 500;
        m_world.Name(&m_world.leader, 0, 0, 0);
        for (int slot = 1; slot < 4; ++slot) m_world.Name(m_world.Rival(slot, 500 + slot), slot, slot, slot);
    }
    CDiplomacyPages& Pages() { return m_screen->m_DiplomacyPages; }
    /// Members of a gang the local gang does not know yet, each of that Intelligence.
    std::vector<CGangster*> Strangers(CGangLeader* gang, int n, int intelligence, int firstId) {
        std::vector<CGangster*> made;
        for (int i = 0; i < n; ++i) {
            CGangster* m = m_world.Make<CGangster>(28, firstId + i);
            m->m_bIntelligence = static_cast<uint8_t>(intelligence);
            gang->m_Members2.AddUnique(m);
            made.push_back(m);
        }
        return made;
    }
    CGangLeader* Gang(int slot) { return m_world.world.m_Gangs[slot]; }
};

TEST_F(DiplomacyPages, RivalsAreTheOtherSlotsWithTheirStancesTowardTheLocalGang) {
    // A gang's stance array is indexed by the gang it is directed at, so element 0 is what gang 2
    // feels about the local gang. It shows up at rival index 1, because slot 0 is skipped.
    Gang(2)->m_abStance[0] = 4;
    Gang(2)->m_abLastStance[0] = 3;
    Gang(3)->SetStatus(2);
    Pages().RefreshStances();
    EXPECT_EQ(Pages().m_apRivals[0], Gang(1));
    EXPECT_EQ(Pages().m_apRivals[2], Gang(3));
    EXPECT_EQ(Pages().m_abRivalStance[1], 4);
    EXPECT_EQ(Pages().m_abRivalLastStance[1], 3);
    EXPECT_EQ(Pages().m_abColourSlot[0], 255) << "the local gang has no rival slot";
    EXPECT_EQ(Pages().m_abColourSlot[3], 2);
    // Slot 0 is marked because it is the local gang, slot 3 because its status was set to 2 above.
    const uint8_t gone[4] = {1, 0, 0, 1};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Pages().m_abGone[c], gone[c]) << c;
    // GetRivalStance takes a gang slot, not a rival index: slot 2 gives 4, the value stored at
    // m_abRivalStance[1].
    EXPECT_EQ(Pages().GetRivalStance(2), 4);
    // With the local gang in slot 2 the rivals are slots 0, 1 and 3.
    m_world.world.m_pPlayerGang = Gang(2);
    Pages().RefreshStances();
    EXPECT_EQ(Pages().m_apRivals[0], Gang(0));
    EXPECT_EQ(Pages().m_apRivals[1], Gang(1));
    EXPECT_EQ(Pages().m_apRivals[2], Gang(3));
    m_world.world.m_pPlayerGang = &m_world.leader;
}

TEST(StanceNews, EveryChangeHasItsSentence) {
    // Rows are last week's stance and columns the present one. The diagonal must be an empty
    // string and not null, since EXPECT_STREQ tells the two apart. The sentence for 4 to 3 has no
    // trailing space, unlike the others.
    const char* table[5][5] = {
        {"", "%s has canceled the alliance! ", "%s has canceled the alliance! ", "%s has canceled the alliance! ",
         "%s is after our blood! "},
        {"%s has offered an alliance! ", "", "%s has told us to stay away! ", "%s has told us to stay away! ",
         "%s is after our blood! "},
        {"%s has offered an alliance! ", "%s wants to make peace! ", "", "%s has told us to stay away! ",
         "%s is after our blood! "},
        {"%s has offered an alliance! ", "%s wants to make peace! ", "%s has called a Cease-Fire! ", "",
         "%s is after our blood! "},
        {"%s has offered an alliance! ", "%s wants to make peace! ", "%s has called a Cease-Fire! ",
         "%s has called off the war!", ""},
    };
    for (int last = 0; last < 5; ++last)
        for (int now = 0; now < 5; ++now) EXPECT_STREQ(StanceChangeText(last, now), table[last][now]) << last << now;
}

TEST_F(DiplomacyPages, FirstWeekBoxListsEveryRivalsStance) {
    Gang(1)->m_abStance[0] = 3;
    Pages().RefreshStances();
    m_screen->ShowDiplomacyNews();
    ASSERT_GE(Pages().m_nMessageBox, 0);
    const std::string& news = Pages().m_News;
    EXPECT_EQ(news.substr(0, 2), "\x02\x08") << "the colour byte of gang code 1";
    // The literal is split before "Aggression" because a hex escape takes in every hex digit that
    // follows, and the A would otherwise become part of the last \x01.
    EXPECT_NE(news.find("\"Bugsy\" Moran:\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01" "Aggression\n"), std::string::npos);
    EXPECT_NE(news.find("\"Lucky\" Luciano:"), std::string::npos);
    // One line for each of the three rivals, the last one also ending in a newline.
    EXPECT_EQ(std::count(news.begin(), news.end(), '\n'), 3);
}

TEST_F(DiplomacyPages, LaterWeeksReportOnlyLivingRivalsThatChanged) {
    // With a week number of 5 the box turns from a full listing into a report of changes, and
    // stays closed when last and present stances agree.
    m_world.world.m_WeekNumber = 5;
    Pages().RefreshStances();
    m_screen->ShowDiplomacyNews();
    EXPECT_EQ(Pages().m_nMessageBox, -1) << "no change, no box";
    Gang(1)->m_abLastStance[0] = 3, Gang(1)->m_abStance[0] = 4;
    Gang(2)->m_abLastStance[0] = 4, Gang(2)->m_abStance[0] = 3;
    // A change from 1 to 0 would normally read as an offered alliance. The status of 2 set below
    // keeps this gang out, so the test fails if gone rivals are reported.
    Gang(3)->m_abLastStance[0] = 1, Gang(3)->m_abStance[0] = 0;
    Gang(3)->SetStatus(2);
    Pages().RefreshStances();
    m_screen->ShowDiplomacyNews();
    ASSERT_GE(Pages().m_nMessageBox, 0);
    // The newline stands only between the sentences, not after the last, and rivals appear here
    // with first name and surname instead of the nickname used in the first week.
    EXPECT_EQ(Pages().m_News, "Bugs Moran is after our blood! \nDutch Schultz has called off the war!");
}

TEST_F(DiplomacyPages, ChoosingTheRequestedStanceSendsNothing) {
    Pages().RefreshStances();
    // With no informant selected, ChooseStance sets the stance requested toward the gang slot in
    // m_nGroup. Requests start at 1, so the first choice below changes nothing and the second is a
    // real change.
    Pages().m_nGroup = 1;
    m_screen->ChooseStance(1);
    EXPECT_EQ(m_world.leader.m_abRequestedStance[1], 1);
    m_screen->ChooseStance(4);
    EXPECT_EQ(m_world.leader.m_abRequestedStance[1], 4);
    EXPECT_EQ(Pages().GetRequestedStance(1), 4);
    EXPECT_EQ(m_world.leader.m_abRequestedStance[2], 1) << "only the selected gang";
}

TEST_F(DiplomacyPages, InANetworkGameTheStanceTravelsAsGameCommand45) {
    CNetSession session(nullptr);
    session.ResetForHost(300);
    g_pNetSession = &session;
    Pages().RefreshStances();
    Pages().m_nGroup = 2;
    m_screen->ChooseStance(1);
    EXPECT_TRUE(session.m_GameCommands.empty()) << "the stance already requested";
    m_screen->ChooseStance(3);
    ASSERT_EQ(session.m_GameCommands.size(), 1u);
    // The bytes are copied out of the queue so they stay valid whatever ApplyCommand does with the
    // session.
    const std::vector<uint8_t> sent = session.m_GameCommands.back();
    ASSERT_EQ(sent.size(), 20u);
    EXPECT_EQ(sent[0], 45) << "the command id";
    EXPECT_EQ(sent[16], 2) << "the other gang's number";
    EXPECT_EQ(sent[17], 3) << "the stance";
    EXPECT_EQ(m_world.leader.m_abRequestedStance[2], 1) << "set when the command comes back";
    // Hands the queued bytes back by hand, as if the command had made its round trip. Only this
    // step changes the requested stance, from 1 to 3.
    m_screen->ApplyCommand(sent.data(), static_cast<uint32_t>(sent.size()));
    EXPECT_EQ(m_world.leader.m_abRequestedStance[2], 3);
    // The session is local to this test, so the global pointer must not keep its address once the
    // test ends.
    g_pNetSession = nullptr;
}

TEST_F(DiplomacyPages, PurchaseTextNamesWhatTheInformantKnowsWithItsPrice) {
    CInformant* inf = m_world.Informant(40);
    m_world.Name(inf, 2, 3, 0);
    // Half of a knowledge of 3 rounds down, which is why gang 1 counts 1 hood below and gang 2
    // counts 3.
    inf->m_bKnowledge = 3;
    // Five strangers in gang 1 let him name half his knowledge, nine in gang 2 all of it; no
    // hoods are for hire.
    Strangers(Gang(1), 5, 100, 600);
    Strangers(Gang(2), 9, 40, 620);
    Pages().RefreshStances();
    m_screen->ShowInformants();
    EXPECT_EQ(inf->GetKnownCount(1), 1) << "the counts are worked out for the local gang";
    EXPECT_EQ(inf->GetKnownCount(2), 3);
    Pages().m_nInformant = 0;
    m_screen->ShowPurchaseText();
    EXPECT_EQ(Pages().m_PurchaseText, "Dutch Luciano asks which gangs you want information on.");
    EXPECT_EQ(Pages().m_nPrice, 0);
    // While an informant is selected, ChooseStance flips purchase toggles instead of setting a
    // stance: 0 to 3 are the gang slots and 4 is the hoods for hire.
    m_screen->ChooseStance(1);
    m_screen->ChooseStance(4);
    EXPECT_EQ(Pages().m_PurchaseText, "I know 1 of Moran's hoods and no available hoods.");
    // Favour equal to hostility is a net hostility of 128: twice a quarter of the Intelligence.
    EXPECT_EQ(Pages().m_nPrice, 2 * (100 / 4));
    m_screen->ChooseStance(0);
    EXPECT_EQ(Pages().m_abToggles[0], 0) << "the local gang's own toggle does nothing";
    m_screen->ChooseStance(2);
    EXPECT_EQ(Pages().m_PurchaseText, "I know 1 of Moran's hoods, 3 of Schultz's hoods and no available hoods.");
    // The second click on 4 switches it off again, and the clause about available hoods leaves the
    // text.
    m_screen->ChooseStance(4);
    EXPECT_EQ(Pages().m_PurchaseText, "I know 1 of Moran's hoods and 3 of Schultz's hoods.");
    // Gang 1 adds one hood of Intelligence 100, 2 * 25 = 50. Gang 2 adds three of 40, so 120 / 4 =
    // 30, doubled to 60. The total is 110.
    EXPECT_EQ(Pages().m_nPrice, 2 * (100 / 4) + 2 * (120 / 4));
    std::string shown;
    for (CTextLabel* l : Pages().m_apPurchase) shown += Text(l);
    EXPECT_EQ(shown, Pages().m_PurchaseText) << "the lines hold the whole text";
    // One short of the price gives a buy state of 2. Cash equal to the price is enough and gives
    // 0.
    m_world.leader.m_Cash = Pages().m_nPrice - 1;
    m_screen->ShowPurchaseText();
    EXPECT_EQ(Pages().m_bBuy, 2);
    m_world.leader.m_Cash = Pages().m_nPrice;
    m_screen->ShowPurchaseText();
    EXPECT_EQ(Pages().m_bBuy, 0);
}

TEST_F(DiplomacyPages, ThePriceFollowsTheInformantsStandingTowardTheBuyer) {
    CInformant* inf = m_world.Informant(40);
    inf->m_bKnowledge = 1;
    Strangers(Gang(1), 8, 200, 600);
    struct Case {
        int hostility, favour, price;
    } cases[] = {{0, 96, 50}, {0, 94, 75}, {0, 33, 75}, {0, 31, 100}, {200, 0, 100}};
    for (const Case& c : cases) {
        inf->m_Hostility[0] = static_cast<uint8_t>(c.hostility);
        inf->m_Favour[0] = static_cast<uint8_t>(c.favour);
        Pages().RefreshStances();
        m_screen->ShowInformants();
        Pages().m_nInformant = 0;
        // ChooseStance flips the toggle, so it is cleared first to make sure each case switches
        // the gang on rather than off.
        Pages().m_abToggles[1] = 0;
        m_screen->ChooseStance(1);
        EXPECT_EQ(Pages().m_nPrice, c.price) << c.hostility << " " << c.favour;
    }
}

TEST_F(DiplomacyPages, IntelligenceListsSortEachSkillWithoutSwappingEquals) {
    CGangLeader* rival = Gang(1);
    CGangMember* people[4];
    // The two equal values of 30 belong to people 0 and 2, and must keep that order between the 50
    // and the 10. Intelligence rises with the index instead, so the two sort keys give different
    // orders.
    const int firearms[4] = {30, 50, 30, 10};
    for (int i = 0; i < 4; ++i) {
        CGangster* m = m_world.Make<CGangster>(28, 600 + i);
        m->m_Skills[kFirearms] = static_cast<uint8_t>(firearms[i]);
        m->m_bIntelligence = static_cast<uint8_t>(10 * i);
        m->m_dwMemberFlags.m_nKnownTo = 1;  // known to gang 0
        rival->m_Members.AddUnique(m);
        people[i] = m;
    }
    CGangster* unknown = m_world.Make<CGangster>(28, 700);
    rival->m_Members.AddUnique(unknown);
    Pages().RefreshStances();
    Pages().m_bRebuild = 1;  // the screens built the lists as they came up, before these people
    Pages().BuildIntelLists();
    EXPECT_EQ(Pages().m_anIntelCount[1], 4) << "only the people the local gang knows";
    EXPECT_EQ(Pages().m_anIntelCount[2], 0);
    // The first index is the gang slot and the second the sort key, where 3 is firearms and 0 is
    // Intelligence. Both lists run from highest to lowest.
    CGangMember** byFirearms = Pages().m_apIntel[1][3];
    const CGangMember* expected[4] = {people[1], people[0], people[2], people[3]};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(byFirearms[i], expected[i]) << i;
    CGangMember** byIntelligence = Pages().m_apIntel[1][0];
    EXPECT_EQ(byIntelligence[0], people[3]);
    EXPECT_EQ(Pages().m_bRebuild, 0);
    Pages().m_nGroup = 1;
    Pages().m_nSortKey = 3;
    m_screen->ShowIntelRows();
    EXPECT_EQ(Pages().m_IntelRows[0].person, people[1]);
    EXPECT_EQ(Pages().m_abScroll[0], 2);
    EXPECT_EQ(Pages().m_abScroll[1], 2) << "four fit on the page";
    // Person 2 is third in the firearms order, so the first row moves to 2. Only he and person 3
    // remain to be shown, which leaves the third row empty, and the upward scroll control becomes
    // usable.
    m_screen->ScrollIntelToPerson(people[2]);
    EXPECT_EQ(Pages().m_nFirstRow, 2);
    EXPECT_EQ(Pages().m_IntelRows[0].person, people[2]);
    EXPECT_EQ(Pages().m_IntelRows[2].person, nullptr);
    EXPECT_EQ(Pages().m_abScroll[0], 0);
}

TEST_F(DiplomacyPages, BuyingPaysTheInformantAndMakesEveryShownInformantBusy) {
    CInformant* a = m_world.Informant(41);
    CInformant* b = m_world.Informant(42);
    a->m_bKnowledge = 3;
    b->m_bConsulted = 1;
    const std::vector<CGangster*> strangers = Strangers(Gang(2), 9, 40, 620);
    Pages().RefreshStances();
    m_screen->ShowInformants();
    EXPECT_EQ(Pages().m_Informants[0].informant, a);
    EXPECT_EQ(Pages().m_Informants[1].informant, nullptr) << "one who sold this week is not shown";
    EXPECT_EQ(Pages().m_Informants[1].state, 2);
    Pages().m_nInformant = 0;
    m_screen->ChooseStance(2);
    // The purchase follows the toggles. The selected group decides whose hoods the picker lists
    // afterwards.
    Pages().m_nGroup = 2;
    m_world.leader.m_Cash = 1000;
    m_screen->BuyInformation();
    EXPECT_EQ(m_world.leader.m_Cash, 1000 - 2 * (120 / 4));
    EXPECT_EQ(Pages().m_nInformant, -1);
    EXPECT_EQ(Pages().m_Informants[0].state, 2);
    EXPECT_EQ(a->m_bConsulted, 1);
    // The first three strangers, in the gang's order, are known to the player's gang now.
    for (size_t i = 0; i < strangers.size(); ++i)
        EXPECT_EQ(strangers[i]->IsKnownToGang(0) != 0, i < 3) << i;
    EXPECT_EQ(Pages().m_anIntelCount[2], 3) << "the intelligence lists show them";
    // The picker beside the page lists the selected gang's hoods the gang now knows.
    const CTargetPicker& picker = m_screen->m_TargetPicker;
    EXPECT_EQ(picker.m_nCategory, 3);
    // The picker's sub-choice is the gang slot plus 2, so gang 2 gives 4.
    EXPECT_EQ(picker.m_nSubChoice, 2 + 2);
    ASSERT_EQ(picker.ShownCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NE(picker.m_apRowLabels[row], nullptr) << row;
        // Checks only that each row holds one of the three newly known hoods, because the picker's
        // order need not be the gang's.
        EXPECT_NE(std::find(strangers.begin(), strangers.begin() + 3, picker.ShownPerson(row)),
                  strangers.begin() + 3)
            << row;
    }
    EXPECT_EQ(picker.m_apRowLabels[3], nullptr);
    EXPECT_EQ(m_screen->m_bPickerShown, 1);
    // A hood clicked in the picker's third row becomes the first of the page's rows.
    m_screen->m_nLeftMode = 14;
    Pages().m_nSortKey = 0;
    CGangMember** sorted = Pages().m_apIntel[2][0];
    const auto* picked = dynamic_cast<const CGangMember*>(picker.ShownPerson(2));
    // All three have the same Intelligence, so the position is looked up rather than assumed. A
    // hood missing from the list would give 3 and stop the test at the next line.
    const int at = static_cast<int>(std::find(sorted, sorted + 3, picked) - sorted);
    ASSERT_LT(at, 3);
    // Starts the page on a different row from the expected one, so the check below cannot pass
    // unless the click really scrolls.
    Pages().m_nFirstRow = at == 0 ? 1 : 0;
    // Picker row clicks arrive as command 176 plus the row, so this is the third row, the same one
    // read through ShownPerson(2).
    m_screen->m_nCommand = 176 + 2;
    m_screen->OnTargetPickerClick();
    EXPECT_EQ(Pages().m_nFirstRow, at);
    EXPECT_EQ(Pages().m_IntelRows[0].person, picked);
    m_screen->m_nLeftMode = 3;
    // Not offered again this week; once the week is over he is.
    m_screen->ShowInformants();
    EXPECT_EQ(Pages().m_Informants[0].state, 2);
    // NewWeek ends the informant's busy state, and the next ShowInformants offers him again.
    a->NewWeek();
    m_screen->ShowInformants();
    EXPECT_EQ(Pages().m_Informants[0].informant, a);
    EXPECT_EQ(Pages().m_Informants[0].state, 0);
}

// An informant the city has lost since the page last showed him leaves his row empty: the
// row kept him, and buying made the gone informant busy through it.
TEST_F(DiplomacyPages, AnInformantTheCityLostIsNoLongerOnHisRow) {
    CInformant* a = m_world.Informant(41);
    CInformant* b = m_world.Informant(42);
    a->m_bKnowledge = 3;
    Strangers(Gang(2), 9, 40, 620);
    Pages().RefreshStances();
    m_screen->ShowInformants();
    ASSERT_EQ(Pages().m_Informants[1].informant, b);
    Pages().m_nInformant = 1;
    // He is taken off the city's list before being deleted, so that the list never holds a pointer
    // to freed memory. ShowInformants must then fill the rows from the list and not from what they
    // held before.
    m_world.world.m_Informants.Remove(b);
    delete b;
    m_screen->ShowInformants();
    EXPECT_EQ(Pages().m_Informants[0].informant, a);
    EXPECT_EQ(Pages().m_Informants[1].informant, nullptr);
    EXPECT_EQ(Pages().m_Informants[1].state, 2) << "nobody to choose";
    EXPECT_EQ(Pages().m_nInformant, -1) << "the gone informant is no longer selected";
    Pages().m_nInformant = 0;
    m_screen->ChooseStance(2);
    // The second informant is freed by now, so the purchase may mark only the one still on a row.
    m_screen->BuyInformation();
    EXPECT_EQ(a->m_bConsulted, 1);
}

}  // namespace

// The screens come up with the rival-gang page filled for the week: the rivals and their
// stances, a row for every gang and the informants who are free to sell.
// The diplomacy page comes up with the picker beside it, on the known hoods of its group.
TEST_F(DiplomacyPages, EnteringThePageOpensThePickerOnItsGroupsKnownHoods) {
    const std::vector<CGangster*> known = Strangers(Gang(2), 2, 30, 640);
    // Strangers start out unknown to the local gang. Without this the picker would have nobody to
    // list.
    for (CGangster* m : known) m->SetKnownToGang(0);
    m_screen->EnterScreens();
    Pages().m_nGroup = 2;
    // Switching to mode 14 is what opens the picker, after the group is set, so its sub-choice is
    // 2 + 2 = 4.
    m_screen->SetPanelMode(14, 14);
    const CTargetPicker& picker = m_screen->m_TargetPicker;
    EXPECT_EQ(picker.m_bOpen, 1);
    EXPECT_EQ(picker.m_nCategory, 3);
    EXPECT_EQ(picker.m_nSubChoice, 4);
    EXPECT_EQ(picker.ShownCount(), 2);
    m_screen->SetPanelMode(3, 2);
    EXPECT_EQ(picker.m_bOpen, 0) << "and goes with it";
}

TEST_F(DiplomacyPages, EnteringTheScreensFillsTheRivalGangPage) {
    CInformant* informant = m_world.Informant(41);
    Gang(2)->m_abStance[0] = 4;
    // The test makes no RefreshStances, ShowInformants or BuildIntelLists call of its own, so
    // everything checked below must come from EnterScreens.
    m_screen->EnterScreens();
    EXPECT_EQ(Pages().m_apRivals[0], Gang(1));
    EXPECT_EQ(Pages().m_abRivalStance[1], 4);
    // The gang rows are indexed by slot, unlike m_apRivals, where slot 1 is entry 0.
    EXPECT_EQ(Text(Pages().m_GangRows[1].nickname), "\"Bugsy\"");
    EXPECT_EQ(Text(Pages().m_GangRows[3].surname), "Luciano");
    EXPECT_EQ(Pages().m_Informants[0].informant, informant);
    EXPECT_EQ(Pages().m_bRebuild, 0) << "the intelligence lists are built";
}
