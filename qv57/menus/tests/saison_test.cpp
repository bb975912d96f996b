// The season menu's option rules and its frame copy, without a screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "menus/saison_menue.h"
#include "menus_fixture.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/system/program_main.h"

namespace {

// Sums the flags instead of testing them, so the result is a head count only while each flag is 0
// or 1. The tests use it on groups: 1 means a single choice, 0 an empty group.
int selected(const Button* list, std::initializer_list<int> entries) {
    int n = 0;
    for (int i : entries) n += list[i].selected;
    return n;
}

// The three switch lists and the page entry are globals that outlive a test. Each test therefore
// starts from what Start_Season_Switches sets and hands the earlier values back at the end, so the
// tests can run in any order.
class SeasonOptions : public ::testing::Test {
protected:
    void SetUp() override {
        for (Button& b : Tabellen_Schalter) m_table.push_back(b.selected);
        for (Button& b : Staerken_Schalter) m_strength.push_back(b.selected);
        for (Button& b : Paarungen_Schalter) m_pairs.push_back(b.selected);
        m_page = Menue_Eintrag[Menue_Saison];
        // Comes after the copies above; called earlier, it would make TearDown restore the start
        // values instead of the earlier ones.
        menustest::Start_Season_Switches();
    }
    void TearDown() override {
        for (size_t i = 0; i < m_table.size(); ++i) Tabellen_Schalter[i].selected = m_table[i];
        for (size_t i = 0; i < m_strength.size(); ++i) Staerken_Schalter[i].selected = m_strength[i];
        for (size_t i = 0; i < m_pairs.size(); ++i) Paarungen_Schalter[i].selected = m_pairs[i];
        Menue_Eintrag[Menue_Saison] = m_page;
    }
    std::vector<uint8_t> m_table, m_strength, m_pairs;
    int32_t m_page = 0;
};

TEST_F(SeasonOptions, InitialSelectionsAndFirstPage) {
    EXPECT_EQ(Menue_Eintrag[Menue_Saison], 7);
    // View 0 of the group 0, 3, 6 is on, and so are all three sort keys 1, 4, 7. The tests below
    // count from this state.
    const uint8_t table[9] = {1, 1, 0, 0, 1, 1, 0, 1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Tabellen_Schalter[i].selected, table[i]) << i;
    const uint8_t strength[12] = {1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Staerken_Schalter[i].selected, strength[i]) << i;
    // Of these only 5 is on: the group 0, 1, 3, 4 starts with nothing chosen.
    const uint8_t pairs[7] = {0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Paarungen_Schalter[i].selected, pairs[i]) << i;
    EXPECT_EQ(Tabellen_Schalter[6].x, 142);
    EXPECT_EQ(Staerken_Schalter[11].y, 454);
}

TEST_F(SeasonOptions, TableViewGroupAndSortKeys) {
    EXPECT_TRUE(Tabellen_Option_Waehlen(3));
    // Entry 0 was on at the start, so a count of 1 shows that choosing 3 also switched 0 off.
    EXPECT_EQ(selected(Tabellen_Schalter, {0, 3, 6}), 1);
    EXPECT_TRUE(Tabellen_Schalter[3].selected);
    EXPECT_FALSE(Tabellen_Option_Waehlen(3)) << "the view already chosen";
    // The last sort key switched off switches all three on again.
    EXPECT_TRUE(Tabellen_Option_Waehlen(1));
    // With 1 already off, this leaves 7 as the only key. Choosing 7 next would empty the group,
    // and the count goes from 1 to 3 instead of 0.
    EXPECT_TRUE(Tabellen_Option_Waehlen(4));
    EXPECT_EQ(selected(Tabellen_Schalter, {1, 4, 7}), 1);
    EXPECT_TRUE(Tabellen_Option_Waehlen(7));
    EXPECT_EQ(selected(Tabellen_Schalter, {1, 4, 7}), 3);
    // "Alle Spiele" clears the forecast and the range.
    Tabellen_Schalter[2].selected = Tabellen_Schalter[8].selected = 1;
    // Switched off by hand, because 5 starts on and the choice should have something to change.
    Tabellen_Schalter[5].selected = 0;
    EXPECT_TRUE(Tabellen_Option_Waehlen(5));
    EXPECT_EQ(Tabellen_Schalter[5].selected, 1);
    EXPECT_EQ(selected(Tabellen_Schalter, {2, 8}), 0);
    // A change clears "Computertip".
    Tabellen_Schalter[2].selected = 1;
    EXPECT_TRUE(Tabellen_Option_Waehlen(2));
    EXPECT_EQ(Tabellen_Schalter[2].selected, 0);
}

TEST_F(SeasonOptions, StrengthGroupsNeverEmpty) {
    // "O-Wert" goes off with any of the eight and comes back with all of them.
    EXPECT_TRUE(Staerken_Option_Waehlen(1));
    // One choice moves two entries: 1 goes off and takes 2 with it. Choosing 2 then brings back 1
    // as well, which Staerken_Werte_Alle confirms.
    EXPECT_EQ(Staerken_Schalter[1].selected, 0);
    EXPECT_EQ(Staerken_Schalter[2].selected, 0);
    EXPECT_TRUE(Staerken_Option_Waehlen(2));
    EXPECT_EQ(Staerken_Werte_Alle(), 1);
    EXPECT_EQ(Staerken_Schalter[2].selected, 1);
    // Each group of four refills when its last member goes.
    for (int i : {0, 3, 6}) Staerken_Option_Waehlen(i);
    // Three of the four are off and only 9 is left, so the next choice is the one that refills the
    // group.
    EXPECT_EQ(selected(Staerken_Schalter, {0, 3, 6, 9}), 1);
    Staerken_Option_Waehlen(9);
    EXPECT_EQ(selected(Staerken_Schalter, {0, 3, 6, 9}), 4);
    // All four were on, so the first three choices leave only 10. The fourth refills the group,
    // hence 4 and not 0.
    for (int i : {1, 4, 7, 10}) Staerken_Option_Waehlen(i);
    EXPECT_EQ(selected(Staerken_Schalter, {1, 4, 7, 10}), 4);
    // "Alle Spieler" and "Eingesetzte": exactly one of them.
    Staerken_Option_Waehlen(8);
    // Entry 8 starts off and 11 on. Choosing 8 swaps them, and choosing 8 again swaps them back.
    EXPECT_EQ(Staerken_Schalter[8].selected, 1);
    EXPECT_EQ(Staerken_Schalter[11].selected, 0);
    Staerken_Option_Waehlen(8);
    EXPECT_EQ(Staerken_Schalter[11].selected, 1);
    Staerken_Option_Waehlen(11);
    EXPECT_EQ(Staerken_Schalter[8].selected + Staerken_Schalter[11].selected, 1);
    EXPECT_TRUE(Staerken_Option_Waehlen(5));
    EXPECT_EQ(Staerken_Schalter[5].selected, 1);
}

TEST_F(SeasonOptions, FixturesGroupToggleAndPair) {
    Paarungen_Option_Waehlen(1);
    Paarungen_Option_Waehlen(4);
    // 1 was chosen first and 4 after it; the count of 1 shows that 4 replaced it.
    EXPECT_EQ(selected(Paarungen_Schalter, {0, 1, 3, 4}), 1);
    EXPECT_EQ(Paarungen_Schalter[4].selected, 1);
    Paarungen_Option_Waehlen(2);
    EXPECT_EQ(Paarungen_Schalter[2].selected, 1);
    Paarungen_Option_Waehlen(2);
    EXPECT_EQ(Paarungen_Schalter[2].selected, 0);
    // 5 is on from the start, so choosing 6 has to clear it.
    Paarungen_Option_Waehlen(6);
    EXPECT_EQ(Paarungen_Schalter[5].selected, 0);
    EXPECT_EQ(Paarungen_Schalter[6].selected, 1);
    Paarungen_Option_Waehlen(5);
    EXPECT_EQ(Paarungen_Schalter[5].selected + Paarungen_Schalter[6].selected, 1);
}

TEST_F(SeasonOptions, DeselectClearsTheFirstEntries) {
    // The second argument is a count from the front of the list: 2 clears entries 0 and 1, both on
    // at the start, and 4 keeps its flag.
    Saison_Optionen_Abwaehlen(Tabellen_Schalter, 2);
    EXPECT_EQ(selected(Tabellen_Schalter, {0, 1}), 0);
    EXPECT_EQ(Tabellen_Schalter[4].selected, 1);
}

}  // namespace
