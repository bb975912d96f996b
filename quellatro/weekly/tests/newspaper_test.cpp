// The newspaper on the management screen with a small city: its phrases, the stories and
// headlines of scripted weeks, the order of precedence of the front page, the milestones, the
// title, the pages and the buttons.
#include "weekly/newspaper.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "host/display.h"
#include "ui/window_manager.h"
#include "law/crime_event.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/premises.h"
#include "people/city_officials.h"
#include "shell/text.h"
#include "weekly/last_week_report.h"
#include "gang/hood.h"
#include "named_gangs.h"
#include "../../screens/tests/screen_fixture.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using N = CNewspaper;

// Copies the text with its final zero into a new[] array. The city's name tables hold such arrays,
// so a test that changes a name must delete[] the old one first and must not put a literal in its
// place.
char* Owned(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// A block is 5 tiles wide. 17 / 5 = 3 remainder 2 and 35 / 5 = 7 remainder 0, so the tile lies on
// the edge line of row 7, part way between Avenue 3 and Avenue 4.
const char* const kOnStreet7 = "on Street 7 between Avenue 3 & Avenue 4";  // tile (17, 35)
// Here both remainders are 2 (37 / 5 = 7 remainder 2), so the tile is inside block (3, 7) and the
// phrase names the two avenues and two streets around it.
const char* const kCentre37 = "at the center of Avenue 3, Street 7, Avenue 4 & Street 8";  // tile (17, 37)

// Fixture for the tests that need a city. It builds the map, four named leaders and a last-week
// report that the paper reads through g_pLastWeekReport. A test fills the report or calls one of
// the screen's Add...Story methods, composes if needed, and reads the result back through Section,
// Headline and Sub. The base class supplies m_world and m_screen, so its SetUp must run first.
class Newspaper : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        city& c = C();
        c.CreateCells();
        // Names are stored in capitals on purpose: the phrases must turn "AVENUE 3" into "Avenue
        // 3". There is one name more than there are blocks each way, 41 for 40 and 33 for 32,
        // because the last block needs a street on its far side too.
        for (int i = 0; i <= 40; ++i) c.m_VertStreetNames[i] = Owned("AVENUE " + std::to_string(i));
        for (int j = 0; j <= 32; ++j) c.m_HorzStreetNames[j] = Owned("STREET " + std::to_string(j));
        for (int k = 0; k < 4; ++k) c.m_TramLinesX[k].m_Coord = c.m_TramLinesY[k].m_Coord = 99;
        // The filler values keep the city quiet: type 2 is not a newspaper block (that is 7), and
        // district 100 is well above the average of 40 under which a priest appeals for funds.
        // Tests change only the blocks they are about.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) c.GetCell(x, y)->m_Type = 2, c.GetCell(x, y)->m_District = 100;
        NameLeader(&m_world.leader, 0);
        // The player's base stands at tile (0, 0). The title test depends on it, since the nearest
        // newspaper is measured from there.
        m_world.leader.m_BasePos = CMapPos(0, 0, 48, 48);
        for (int g = 1; g < 4; ++g) {
            // m_world.rivals owns the leaders, while the city's m_Gangs gets plain pointers.
            // Growing the vector moves only the unique_ptrs, so the pointers already handed out
            // stay good.
            m_world.rivals.push_back(std::make_unique<CGangLeader>());
            CGangLeader* l = m_world.rivals.back().get();
            l->m_GangNumber = static_cast<uint8_t>(g);
            NameLeader(l, g);
            c.m_Gangs[g] = l;
        }
        // Any week but 0 will do for most tests. Week 0 has a fixed opening headline, and the
        // later ones draw a national headline when nothing better happened.
        c.m_WeekNumber = 3;
        // The paper takes its news from this global, so it must be set before the first Compose of
        // a test.
        g_pLastWeekReport = &m_report;
        m_report.m_nRows = 1;
        // With 100 blocks in the city a gang's territory count is also its percentage: 60 blocks
        // read as 60 %.
        m_report.m_nBlockCount = 100;
    }
    void TearDown() override {
        // The screen is torn down while the report can still be reached. The pointer is cleared
        // afterwards because m_report dies with the fixture and the global would be left pointing
        // at it.
        ScreenPages::TearDown();
        g_pLastWeekReport = nullptr;
    }
    city& C() { return m_world.world; }
    CGangLeader* Gang(int g) { return C().GetGangLeader(g); }
    CNewspaper& Paper() { return m_screen->m_Newspaper; }
    void Compose() { m_screen->RefreshNewspaper(); }
    // Story codes and display positions differ: code 6 (deaths) stands at position 4 and code 2
    // (law) at position 1. Stories wants the position, so tests give the code and the conversion
    // is done here.
    std::vector<std::string> Section(int code) { return Paper().Stories(N::DisplayIndex(code)); }
    // A null headline becomes "(none)", so that a test can compare strings without checking the
    // pointer first.
    std::string Headline() { return Paper().m_pszHeadline ? Paper().m_pszHeadline : "(none)"; }
    std::string Sub() { return Paper().m_pszSubHeadline ? Paper().m_pszSubHeadline : "(none)"; }

    // Replaces the map tile at (x, y) with t and returns it with its own type. The block takes the
    // tile over, so t must come from new, and a later Put on the same tile deletes it and leaves
    // older pointers to it dangling.
    template <class T>
    T* Put(int x, int y, T* t) {
        // The slot is held by reference so that the new pointer lands in the block itself. Tile
        // (17, 35) is slot (2, 0) of block (3, 7).
        CMapTile*& slot = C().GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = uint8_t(x);
        t->m_Y = uint8_t(y);
        return t;
    }
    // Puts a plot on the tile and gives it a name record with five wordings. The names passed in
    // end in a space, because the number of the wording is joined straight on: "the bank " gives
    // "the bank 0" to "the bank 4".
    CPlot* Building(int x, int y, const char* names) {
        auto* p = Put(x, y, new CPlot);
        p->m_Kind = 1;
        auto* r = new CBuildingNameRecord;
        // The record's slot 0 is left empty. Wording 2, as asked of GetBuildingName, is the text
        // that ends in "2" and stands in slot 3.
        for (int i = 0; i < 5; ++i) r->m_Texts[i + 1] = std::string(names) + std::to_string(i);
        // The record is found by its tile: x in the upper 16 bits, y in the lower. For (17, 35)
        // that is 17 * 65536 + 35 = 1114147.
        r->m_Key = x * 65536 + y;
        C().m_BuildingNames.push_back(r);
        return p;
    }
    /// A business the report tells of (a club).
    CPlot* Notable(int x, int y) {
        auto* b = Put(x, y, new CBuilding);
        b->m_Kind = 3;
        b->m_BusinessType = 31;
        return b;
    }
    /// A person of the test, owned here.
    CPerson* Person(int kind, int sex = 0) {
        // Persons live until the fixture ends, so reports, events and plots may keep plain
        // pointers to them during a test.
        m_people.push_back(std::make_unique<CPerson>());
        CPerson* p = m_people.back().get();
        p->m_Kind = static_cast<uint8_t>(kind);
        // Bit 0 of the flag word is the sex, 0 for a man and 1 for a woman. It is only or-ed in,
        // which is enough for a new person.
        p->m_FlagWord |= static_cast<uint32_t>(sex);
        return p;
    }
    /// n plain citizens shot at (17, 37), women and men in turn.
    void Casualties(int n) {
        for (int i = 0; i < n; ++i) {
            // i & 1 makes the first casualty a man, the second a woman and so on. The gallery test
            // relies on this pattern to tell who is shown in which place.
            CPerson* p = Person(16, i & 1);
            p->m_Id = 500 + i;
            p->m_Pos = CMapPos(17, 37, 48, 48);
            // The second argument is the cause of death. 1 is told as a fire, while 0 and 2 are
            // both told as "killed in the incident".
            m_report.AddCasualty(p, 2);
        }
    }
    /// A newspaper block at block (bx, by) run by the person.
    void NewspaperBlock(int bx, int by, CEntity* runner) {
        // The title search goes by the block type, and the runner of the plot then tells whose
        // paper it is. The plot goes on the middle tile: block (10, 10) gives tile (52, 52).
        C().GetCell(bx, by)->m_Type = 7;
        auto* plot = Put(bx * 5 + 2, by * 5 + 2, new CPlot);
        plot->m_Kind = 1;
        plot->m_pRunner = runner;
    }
    /// A gang worker of the gang.
    CGangMember* Worker(int gang) {
        m_world.people.push_back(std::make_unique<CHood>());
        // m_world owns the worker, and his gang follows from m_pBoss. He is not put on the
        // leader's m_Members list, so a test that needs him there must add him and take him off
        // again.
        CGangMember* m = m_world.people.back().get();
        m->m_Kind = 29;
        m->m_pBoss = Gang(gang);
        return m;
    }
    // The report that g_pLastWeekReport points to between SetUp and TearDown.
    CLastWeekReport m_report;
    std::vector<std::unique_ptr<CPerson>> m_people;
};

// Phrases ------------------------------------------------------------------------------------------

TEST(NewspaperPhrases, LetterCaseGoesByTheCodePage) {
    struct Case {
        const char* in;
        const char* mixed;
    };
    // A capital stays only where a word starts and another capital follows. So MAIN gives Main,
    // but "On" and a lone "A" go to small letters. A hyphen starts a new word (SMITH gives Smith),
    // an apostrophe does not, and as the O before it has no capital next to it, O'NEIL ends up all
    // small. Accented capitals count as letters like the others.
    const Case cases[] = {
        {"On MAIN STREET", "on Main Street"},
        {"the BROOKLYN river", "the Brooklyn river"},
        {"STREET 7", "Street 7"},
        {"O'NEIL-SMITH AVE.", "o'neil-Smith Ave."},
        {"\xC9\xC9" "COLE", "\xC9\xE9" "cole"},
        {"A", "a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        N::MakeMixedCase(s);
        EXPECT_EQ(s, c.mixed) << c.in;
    }
    // The ranges: 0xD7 and 0xF7 (the multiplication and division signs), 0xDF and 0xFF stay.
    EXPECT_EQ(N::ToUpperLatin1(0xE9), 0xC9);
    EXPECT_EQ(N::ToUpperLatin1(0xF7), 0xF7);
    EXPECT_EQ(N::ToUpperLatin1(0xFF), 0xFF);
    // Upper and lower case lie 0x20 apart: 0xFE - 0x20 = 0xDE, the last pair of the range.
    EXPECT_EQ(N::ToUpperLatin1(0xFE), 0xDE);
    EXPECT_EQ(N::ToLowerLatin1(0xD7), 0xD7);
    EXPECT_EQ(N::ToLowerLatin1(0xDE), 0xFE);
    EXPECT_EQ(N::ToLowerLatin1(0xDF), 0xDF);
    EXPECT_FALSE(N::IsUpperLatin1(0xD7));
    // One text with an accented letter, the division sign and plain letters goes up and back down.
    // The sign sits in the middle of the small letters' range and must come through both ways
    // unchanged.
    std::string t = "caf\xE9 \xF7 z";
    N::UpperCaseText(t);
    EXPECT_EQ(t, "CAF\xC9 \xF7 Z");
    N::LowerCaseText(t);
    EXPECT_EQ(t, "caf\xE9 \xF7 z");
}

TEST(NewspaperPhrases, ChargeTables) {
    struct Case {
        int kind;
        const char* full;
        const char* brief;
    };
    // The short form differs from the full one only for kinds 18, 19, 44 and 58 here. Kinds 59 and
    // 0 show the fallback on either side of the tables, which is also what a null event gets.
    const Case cases[] = {
        {18, "crimes against the community", "extortion"},
        {19, "crimes against the community", "intimidation"},
        {37, "the alleged evasion of taxes", "the alleged evasion of taxes"},
        {41, "the alleged corruption of officials", "the alleged corruption of officials"},
        {44, "illegal activities in contravention of the law", "illegal activities"},
        {58, "illegal activities in contravention of the law", "illegal activities"},
        {59, "crimes against the community", "crimes against the community"},
        {0, "crimes against the community", "crimes against the community"},
    };
    for (const Case& c : cases) {
        CCrimeEvent e;
        e.m_Kind = static_cast<uint8_t>(c.kind);
        EXPECT_EQ(N::GetChargePhrase(&e), c.full) << c.kind;
        EXPECT_EQ(N::GetShortChargePhrase(&e), c.brief) << c.kind;
    }
    EXPECT_EQ(N::GetChargePhrase(nullptr), "crimes against the community");
}

TEST_F(Newspaper, NamesAndRoles) {
    CGangLeader* l = Gang(1);
    struct Case {
        int kind;
        const char* name;
    };
    // Kinds 26, 29 and 31 are gang people and are given with their nickname, a reporter (25) and
    // the mayor (32) without it. The same leader object is used throughout, so only the kind can
    // make the difference.
    for (const Case& c : {Case{26, "First1 `Nick1' Last1"}, Case{29, "First1 `Nick1' Last1"},
                          Case{31, "First1 `Nick1' Last1"}, Case{25, "First1 Last1"}, Case{32, "First1 Last1"}}) {
        l->m_Kind = static_cast<uint8_t>(c.kind);
        EXPECT_EQ(N::FormatPersonName(l), c.name) << c.kind;
    }
    struct Role {
        int kind, sex, known;
        const char* word;
    };
    // For accountants, lawyers and gangsters the role is shown only when the player's gang knows
    // the person; otherwise the word is just Man or Woman. Public offices and the gang leader are
    // named although the known bit is 0.
    const Role roles[] = {
        {17, 0, 0, "Policeman"}, {20, 0, 0, "FBI agent"}, {21, 0, 0, "Judge"},       {22, 0, 0, "Attorney"},
        {23, 1, 0, "Business woman"}, {23, 0, 0, "Business man"}, {24, 0, 0, "Priest"}, {25, 0, 0, "Reporter"},
        {26, 0, 1, "Accountant"}, {26, 0, 0, "Man"}, {27, 1, 1, "Lawyer"},         {27, 1, 0, "Woman"},
        {28, 0, 1, "Gangster"},   {29, 1, 0, "Woman"}, {31, 0, 1, "Gangster"},     {30, 0, 0, "Gang leader"},
        {32, 0, 0, "Mayor"},      {33, 0, 0, "Police chief"}, {34, 0, 0, "FBI director"}, {35, 0, 0, "Editor"},
        {36, 0, 0, "Informant"},  {16, 1, 0, "Woman"}, {16, 0, 0, "Man"},
    };
    for (const Role& r : roles) {
        l->m_Kind = static_cast<uint8_t>(r.kind);
        // Bit 0 is cleared before the new sex is set, or the first woman in the table would leave
        // every later role a woman.
        l->m_FlagWord = (l->m_FlagWord & ~1u) | static_cast<uint32_t>(r.sex);
        l->m_dwMemberFlags.m_nKnownTo = r.known ? 1u : 0u;  // gang 0 is the player's
        EXPECT_STREQ(N::GetRoleName(l), r.word) << r.kind << " " << r.known;
    }
    // The loop left the leader as a plain citizen, so he is made a male gang leader again before
    // the fixture is torn down.
    l->m_Kind = 30;
    l->m_FlagWord &= ~1u;
}

TEST_F(Newspaper, PlacesBuildingsAndStreets) {
    EXPECT_EQ(N::GetLocationPhrase(CMapPos(17, 37, 10, 10)), kCentre37);
    EXPECT_EQ(N::GetLocationPhrase(CMapPos(17, 35, 48, 48)), kOnStreet7);
    // A premises the player's gang has not flagged is placed, and named, at its front.
    auto* premises = Put(16, 36, new CBusinessPremises);
    premises->m_Kind = 2;
    // The premises stands on (16, 36) but its front is on (17, 35), where the named building is.
    // The two tiles give different phrases, so the checks can tell which of them was used.
    premises->m_FrontPos = CMapPos(17, 35, 48, 48);
    Building(17, 35, "front ");
    EXPECT_EQ(N::GetLocationPhrase(CMapPos(16, 36, 48, 48)), kOnStreet7);
    EXPECT_EQ(N::GetBuildingName(CMapPos(16, 36, 48, 48), 2), "front 2");
    // Once the player's gang has its flag on the premises, its own tile counts: (16, 36) reads as
    // a corner, and as no name record has that key the name is "Unknown".
    premises->SetGangFlag(0);
    EXPECT_EQ(N::GetLocationPhrase(CMapPos(16, 36, 48, 48)), "on the corner of Avenue 3 & Street 7");
    EXPECT_EQ(N::GetBuildingName(CMapPos(16, 36, 48, 48), 2), "Unknown");
    EXPECT_EQ(N::GetStreetPhrase(7), "Street 7");
    // The name in the table is a new[] array, so it is released before it is replaced. The new one
    // has no capitals to mix, and the phrase raises only its first letter.
    delete[] C().m_HorzStreetNames[9];
    C().m_HorzStreetNames[9] = Owned("the hill");
    EXPECT_EQ(N::GetStreetPhrase(9), "The hill");
    // A street without a name: the place cannot be named and reads as nothing.
    delete[] C().m_HorzStreetNames[7];
    C().m_HorzStreetNames[7] = nullptr;
    EXPECT_EQ(N::GetLocationPhrase(CMapPos(17, 35, 48, 48)), "");
    EXPECT_EQ(N::GetStreetPhrase(7), "");
}

TEST_F(Newspaper, LongNamesAreNeverCut) {
    // 300 characters are far more than any street name, so a phrase that went through a small
    // fixed buffer would come out shorter here.
    const std::string longName(300, 'X');
    delete[] C().m_HorzStreetNames[7];
    C().m_HorzStreetNames[7] = Owned(longName);
    EXPECT_EQ(N::GetStreetPhrase(7), "X" + std::string(299, 'x'));
    CCrimeEvent e;
    // An event takes ten perpetrators. 1 + i % 3 goes round the three rivals, whose names are all
    // equally long, which keeps the sum below simple.
    for (int i = 0; i < 10; ++i) e.AddPerpetrator(Gang(1 + i % 3));
    m_screen->AddTrialStory(&e, 2);
    const std::vector<std::string> law = Section(2);
    ASSERT_EQ(law.size(), 1u);
    // Ten names of 20 characters, nine separators ", " and 46 characters of verdict make 200 + 18
    // + 46 = 264. The full stop at the end belongs to the wording for several defendants.
    EXPECT_EQ(law[0].size(), 10 * std::strlen("First1 `Nick1' Last1") + 9 * 2 + std::strlen(" found guilty of crimes against the community."));
}

// The story store and the front page ---------------------------------------------------------------

TEST_F(Newspaper, StoriesGoToTheirSectionsAndOnlyTheFirstHeadlineCounts) {
    // The store is emptied first so that the counts below come from this test alone.
    Paper().Free();
    // Only codes 1 to 6 have a section. Codes 0 and 7 are offered as well and must be dropped: the
    // counts add up to 7, six stories and the second death.
    for (int code = 0; code <= 7; ++code) m_screen->AddNewsStory(code, "story " + std::to_string(code));
    m_screen->AddNewsStory(6, "second death");
    EXPECT_THAT(Paper().m_anStoryCounts, ElementsAre(1, 1, 1, 1, 2, 1));
    EXPECT_THAT(Section(6), ElementsAre("story 6", "second death"));
    EXPECT_TRUE(Section(0).empty());
    // The return value tells whether the headline was taken: 1 for the first, 0 once the front
    // page is held. The refused call brings a leader along, and the picture must stay null all the
    // same.
    EXPECT_EQ(m_screen->SetNewsFrontPage("ONE", "first", nullptr), 1);
    EXPECT_EQ(m_screen->SetNewsFrontPage("TWO", "second", Gang(1)), 0);
    EXPECT_EQ(Headline(), "ONE");
    EXPECT_EQ(Sub(), "first");
    EXPECT_EQ(Paper().m_pPicture, nullptr);
    // Freeing leaves the button states, page indexes, the shown section and the front-page flag.
    CNewspaper& n = Paper();
    // Values other than the usual ones are set, so that a Free which reset any of these fields
    // would be noticed.
    n.m_anPageIndex[2] = 3, n.m_abSectionButtons[1] = 1, n.m_bFrontPage = 0, n.m_nSection = 2, n.m_bNext = 0;
    n.Free();
    EXPECT_EQ(n.m_pszHeadline, nullptr);
    EXPECT_EQ(n.m_pszSubHeadline, nullptr);
    EXPECT_THAT(n.m_anStoryCounts, ElementsAre(0, 0, 0, 0, 0, 0));
    for (CTextLabel* l : n.m_apLabels) EXPECT_EQ(l, nullptr);
    for (char** pages : n.m_appPages) EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(n.m_anPageIndex[2], 3);
    EXPECT_EQ(n.m_abSectionButtons[1], 1);
    EXPECT_EQ(n.m_bFrontPage, 0);
    EXPECT_EQ(n.m_nSection, 2);
    EXPECT_EQ(n.m_bNext, 0);
    // After Free every label is null, and redrawing must cope with that.
    n.RedrawLabels();
}

// Scripted weeks -------------------------------------------------------------------------------------

TEST_F(Newspaper, AnEmptyWeekHasTheDefaultHeadlineAndSixEmptySections) {
    C().m_WeekNumber = 0;
    Compose();
    EXPECT_EQ(Headline(), "GANG WARFARE COMES TO TOWN!");
    EXPECT_EQ(Sub(), "CITY IN CORRUPTION SCANDAL AS PROHIBITION TAKES HOLD");
    EXPECT_THAT(Paper().m_anStoryCounts, ElementsAre(0, 0, 0, 0, 0, 0));
    // A section without stories still gets a page list, one that holds just the closing null. Code
    // that walks the pages can therefore start without asking whether there are any.
    for (char** pages : Paper().m_appPages) {
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages[0], nullptr);
    }
    EXPECT_EQ(Paper().m_pPicture, nullptr);
    // A city without a newspaper block reads the Post.
    EXPECT_EQ(Text(Paper().m_apLabels[N::kTitleLabel]), "New Temperance Post");
    EXPECT_EQ(Paper().m_bTitleIndex, 0);
    EXPECT_EQ(Paper().m_bMasthead, 0);
}

TEST_F(Newspaper, LaterWeeksDrawTheNationalHeadlineFromTheSystemNumbers) {
    // The order matters: the low three bits of the random number are the index into this table.
    static const char* const kHeadlines[8] = {
        "GANG WARFARE \"SET TO RISE\"!", "THE WAVE ACROSS AMERICA!", "THE WOMEN OF AMERICA MARCH!",
        "DRY STATES \"MOST AT RISK\"!",  "VIOLENCE ACROSS THE NATION!", "DRY WORKERS WORK BETTER",
        "DEATH FOR SALE!",               "CRIME IN AMERICA \"HAS DOUBLED\"!"};
    for (uint32_t seed : {1u, 7u, 12345u}) {
        // The test seeds the generator, takes the number itself, then seeds again so that Compose
        // meets the same one. This holds only as long as Compose draws no other system number
        // before the headline.
        SystemRandomSeed(seed);
        const int expected = SystemRandom() & 7;
        SystemRandomSeed(seed);
        Compose();
        EXPECT_EQ(Headline(), kHeadlines[expected]) << seed;
    }
}

TEST_F(Newspaper, TwoDeadLeadersComeFirstAndTheFirstTakesTheFrontPage) {
    CPerson* plain = Person(16);
    plain->m_Id = 77;
    plain->m_Pos = CMapPos(17, 37, 48, 48);
    // The citizen is reported first on purpose: the Deaths section must still list the leaders
    // ahead of him. He has no name here, so his line starts with the space that parts first name
    // and surname.
    m_report.AddCasualty(plain, 2);
    Gang(1)->m_Pos = CMapPos(17, 35, 48, 48);
    Gang(2)->m_Pos = CMapPos(17, 35, 48, 48);
    m_report.AddCasualty(Gang(1), 2);
    m_report.AddCasualty(Gang(2), 0);
    Compose();
    EXPECT_EQ(Headline(), "LOCAL WARLORD DEAD!");
    EXPECT_EQ(Sub(), "FIRST1 `NICK1' LAST1 KILLED ON STREET 7");
    EXPECT_NE(Paper().m_pPicture, nullptr);
    ASSERT_NE(Paper().m_pDeadLeader, nullptr);
    // Both leaders died, but the front page goes to the first one reported and the second gets
    // only his line in the section.
    EXPECT_EQ(Paper().m_pDeadLeader->m_Id, Gang(1)->m_Id);
    EXPECT_THAT(Section(6), ElementsAre("The following people lost their lives in the previous week",
                                        std::string("First1 `Nick1' Last1, killed in the incident ") + kOnStreet7,
                                        std::string("First2 `Nick2' Last2, killed in the incident ") + kOnStreet7,
                                        std::string(" , killed in the incident ") + kCentre37));
}

// A load or a new city sets the panels up again: the paper is composed from the week then in
// the records, opened at its first pages.
TEST_F(Newspaper, ReopeningThePanelsComposesThePaperAnew) {
    // Thirty deaths fill more than one page, so page index 1 set below is a page that exists, and
    // its return to 0 is the work of reopening.
    Casualties(30);
    Compose();
    m_screen->OpenNewspaper();
    const int deaths = N::DisplayIndex(6);
    Paper().m_anPageIndex[deaths] = 1;
    const std::string before = Headline();
    Gang(1)->m_Pos = CMapPos(17, 35, 48, 48);
    m_report.AddCasualty(Gang(1), 2);
    // The leader's death was added after the last Compose. It can reach the headline only if the
    // panels compose again instead of showing the old paper.
    m_screen->ReopenPanels();
    EXPECT_NE(Headline(), before);
    EXPECT_EQ(Headline(), "LOCAL WARLORD DEAD!");
    EXPECT_EQ(Paper().m_anPageIndex[deaths], 0);
}

TEST_F(Newspaper, ADeathInABuildingIsToldByItsCause) {
    Building(17, 35, "the bank ");
    Gang(1)->m_Pos = CMapPos(17, 35, 48, 48);
    // Cause 1 is a fire. The section line gives the building in wording 2 with the place after it,
    // while the sub-headline leaves the building out and has only the street, in capitals.
    m_report.AddCasualty(Gang(1), 1);
    Compose();
    EXPECT_EQ(Sub(), "FIRST1 `NICK1' LAST1 DIES IN FIRE ON STREET 7");
    EXPECT_THAT(Section(6), ElementsAre(::testing::_, std::string("First1 `Nick1' Last1, killed in the fire the bank 2 ") + kOnStreet7));
}

TEST_F(Newspaper, DeadWorkersAreNamedFromTheNameTable) {
    m_world.Names({"Al", "Bugs"}, {"Capone", "Moran"}, {"Scarface", "Bugsy"});
    CGangMember* hood = Worker(1);
    // The numbers pick first name, surname and nickname from the tables: 1, 0, 1 is Bugs, Capone,
    // Bugsy. The citizen below has a nickname index too, but as kind 16 he is printed without it.
    m_world.Name(hood, 1, 0, 1);
    hood->m_Id = 61;
    hood->m_Pos = CMapPos(17, 37, 48, 48);
    CPerson* citizen = m_world.Name(Person(16), 0, 1, 0);
    citizen->m_Id = 62;
    citizen->m_Pos = CMapPos(17, 37, 48, 48);
    m_report.AddCasualty(hood, 2);
    m_report.AddCasualty(citizen, 2);
    Compose();
    EXPECT_THAT(Section(6), ElementsAre(::testing::_, std::string("Bugs `Bugsy' Capone, killed in the incident ") + kCentre37,
                                        std::string("Al Moran, killed in the incident ") + kCentre37));
    EXPECT_EQ(N::FormatNameTableName(1, 1, 0, 0, 0), "Bugs `Scarface' Moran");
    // A nickname index of -1 means none, and the quotes are left out with it.
    EXPECT_EQ(N::FormatNameTableName(1, 1, -1, 0, 0), "Bugs Moran");
    // The death of a hood is told in the section, but only a leader's death makes this headline.
    EXPECT_NE(Headline(), "LOCAL WARLORD DEAD!");
}

TEST_F(Newspaper, ABankruptcyHoldsTheFrontPageOverALeadersArrest) {
    // The arrest is reported first, yet the bankruptcy gets the front page: precedence goes by the
    // kind of news and not by the order of reporting. The arrest still has its story, and with no
    // crime event it uses the general charge.
    m_report.AddArrest(Gang(1)->m_Id, nullptr);
    m_report.AddBankruptcy(Gang(2));
    Compose();
    EXPECT_EQ(Headline(), "BROKE!");
    EXPECT_EQ(Sub(), "FIRST2 `NICK2' LAST2 DECLARED BANKRUPT!");
    EXPECT_THAT(Section(2), ElementsAre("First1 `Nick1' Last1 was arrested in connection with crimes against the community"));
}

TEST_F(Newspaper, AnArrestOnATipOff) {
    auto* chief = new CPoliceChief;
    C().m_pPoliceChief = chief;
    CCrimeEvent* e = chief->CreateCrimeEvent(37);
    m_report.AddArrest(Gang(1)->m_Id, e);
    // The event's id in the report is what makes this a tip-off. It has to be the id of the very
    // event the arrest names, which is why it is read from e.
    m_report.AddCrimeEventId(e->m_Id);
    Compose();
    EXPECT_THAT(Section(2), ElementsAre("Following a tip off concerning the alleged evasion of taxes, First1 `Nick1' Last1 was arrested"));
    EXPECT_EQ(Headline(), "GANGLAND BOSS ARRESTED!");
    EXPECT_EQ(Sub(), "FIRST1 `NICK1' LAST1 TAKEN INTO CUSTODY ON \"TRUMPED UP\" CHARGES!");
    EXPECT_NE(Paper().m_pPicture, nullptr);
}

TEST_F(Newspaper, ThreeNewPoliceChiefsMakeOneStoryOfTheLast) {
    // Three chiefs in one week leave one story, that of the last, Gang(3). The F.B.I. head is a
    // separate office and does not replace it.
    for (int g = 1; g <= 3; ++g) m_report.AddNewPoliceChief(Gang(g));
    m_report.AddNewFbiHead(Gang(1));
    Compose();
    EXPECT_THAT(Section(3),
                ElementsAre("The new police chief, First3 `Nick3' Last3, was sworn in to office this week, in a ceremony held at the City Hall",
                            "The new F.B.I. head, First1 `Nick1' Last1, was sworn in to office this week, in a ceremony held at the City Hall"));
}

TEST_F(Newspaper, DonationsAreSummedPerGangInGangOrder) {
    // Gang 2 gives 100 + 25 = 125 in two entries with gang 0 in between, so the test sees both the
    // summing and the sorting: gang 0 comes first although it was reported second.
    m_report.AddDonation(2, 100);
    m_report.AddDonation(0, 50);
    m_report.AddDonation(2, 25);
    Compose();
    EXPECT_THAT(Section(4), ElementsAre("Civic Leaders rejoice as First0 `Nick0' Last0 donates $50 to worthy causes",
                                        "Civic Leaders rejoice as First2 `Nick2' Last2 donates $125 to worthy causes"));
}

TEST_F(Newspaper, TheAppealAveragesOnlyTheBlocksInsideTheMap) {
    // Near the corner the square holds 6 x 6 blocks of the map: counting the 85 outside ones
    // as poor would bring an average of 45 below 40.
    struct Case {
        uint8_t district;
        size_t stories;
    };
    // Inside the map the average is the district value itself, and 45 brings no appeal while 39
    // does. With the 85 outside blocks counted as 0, 45 * 36 / 121 would be about 13 and the first
    // case would wrongly bring a story.
    for (const Case& c : {Case{45, 0}, Case{39, 1}}) {
        // These 36 blocks are the whole of the square that lies on the map. All other blocks keep
        // the fixture's 100, so one counted by mistake would raise the average.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) C().GetCell(x, y)->m_District = c.district;
        auto* priest = new CReligiousLeader;
        // The home is given in tiles: (2, 3) lies in block (0, 0), hence Street 0 in the story.
        priest->m_HomeX = 2;
        priest->m_HomeY = 3;
        C().m_Civilians.AddUnique(priest);
        Compose();
        ASSERT_EQ(Section(4).size(), c.stories) << int(c.district);
        if (c.stories) {
            EXPECT_THAT(Section(4)[0], HasSubstr(" appeals for funds to raise the quality of life around the district of Street 0"));
        }
        // The priest is taken off the list before he is deleted, so the next case starts with one
        // priest and no dangling entry.
        C().m_Civilians.Remove(priest);
        delete priest;
    }
}

// One case of who runs the newspaper near a taken-over business: whether the player reads about
// the take-over, and which of the four gangs have their flag on the building afterwards.
struct HideCase {
    const char* name;
    int runnerGang;  // -1: no gang worker
    bool reported;
    bool flags[4];
};

// Runs the fixture once for each HideCase.
class TakeOvers : public Newspaper, public ::testing::WithParamInterface<HideCase> {};

TEST_P(TakeOvers, ANewspaperOfAnotherGangHidesItsNeighbourhood) {
    const HideCase& c = GetParam();
    // The two arms have different types, so one is cast to CEntity* to give the conditional a
    // common type.
    NewspaperBlock(10, 10, c.runnerGang < 0 ? Person(16) : static_cast<CEntity*>(Worker(c.runnerGang)));
    Notable(62, 52);    // block (12, 10), two blocks away
    Notable(150, 120);  // far from it
    m_report.AddTakeOver(CMapPos(62, 52, 48, 48), 1);
    m_report.AddTakeOver(CMapPos(150, 120, 48, 48), 2);
    Compose();
    const std::vector<std::string> business = Section(5);
    // The far take-over is reported in every case, the near one only if the paper beside it is the
    // player's or no gang's. That is why back() is the far story whether there are one or two.
    ASSERT_EQ(business.size(), c.reported ? 2u : 1u);
    EXPECT_THAT(business.back(), HasSubstr("was taken over following a successful bid by First2 `Nick2' Last2"));
    if (c.reported) {
        EXPECT_THAT(business[0], HasSubstr("was taken over following a successful bid by First1 `Nick1' Last1"));
    }
    auto* near = static_cast<CPlot*>(C().GetTile(62, 52));
    auto* far = static_cast<CPlot*>(C().GetTile(150, 120));
    for (int g = 0; g < 4; ++g) {
        // A gang's paper passes the news near it to that gang alone: with gang 3 as runner only
        // flag 3 is set. If no gang runs it, all four get the flag, as they do for the building
        // far away.
        EXPECT_EQ(near->HasGangFlag(g) != 0, c.flags[g]) << "gang " << g;
        EXPECT_TRUE(far->HasGangFlag(g)) << "gang " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, TakeOvers,
                         ::testing::Values(HideCase{"player", 0, true, {true, false, false, false}},
                                           HideCase{"rival", 3, false, {false, false, false, true}},
                                           HideCase{"nobody", -1, true, {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Newspaper, AConstructionNamesItsRunner) {
    CPlot* plot = Notable(17, 35);
    // The builder in the story is the plot's runner, as the report itself holds only the place. No
    // name record was made for this tile, which gives "Unknown".
    plot->m_pRunner = Gang(3);
    m_report.AddConstruction(CMapPos(17, 35, 48, 48));
    Compose();
    EXPECT_THAT(Section(5), ElementsAre(std::string("First3 `Nick3' Last3 completed construction this week Unknown ") + kOnStreet7));
}

TEST_F(Newspaper, TheMayorWarnsAfterMoreThanEightBombingsOrMurders) {
    struct Case {
        int bombings, murders;
        uint8_t hostility[4];
        const char* story;
    };
    // The two counts are not added: 8 bombings and 8 murders stay silent although they make 16,
    // while 9 of either kind is enough. The hostility values, one per gang, then choose whom the
    // mayor names: gang 1 with 9 against 3. A null story means no warning at all, an empty one a
    // headline without a story.
    const Case cases[] = {
        {8, 8, {0, 9, 0, 0}, nullptr},
        {9, 0, {0, 9, 3, 0}, "Mayor declares 'First1 `Nick1' Last1 highlighted as prime target for immediate action'"},
        {0, 9, {5, 9, 9, 0}, ""},  // a tie at the top: no target, the headline still
    };
    for (const Case& c : cases) {
        auto* mayor = new CMayor;
        std::memcpy(mayor->m_Hostility, c.hostility, 4);
        C().m_pMayor = mayor;
        // Each case has its own police chief, since his events are what is counted and those of an
        // earlier case would push the next one over the limit.
        auto* chief = new CPoliceChief;
        C().m_pPoliceChief = chief;
        for (int i = 0; i < c.bombings + c.murders; ++i) {
            CCrimeEvent* e = chief->CreateCrimeEvent(i < c.bombings ? 25 : 26);
            // 0x20 is bit 5, which makes the event news and lets it count.
            e->m_StatusWord |= 0x20;
        }
        // Events without bit 5 or 6 do not count (a new event starts at news age 2).
        for (int i = 0; i < 3; ++i) chief->CreateCrimeEvent(25)->SetNewsAge(0);
        Compose();
        const std::vector<std::string> politics = Section(3);
        if (!c.story) {
            EXPECT_NE(Headline(), "MAYOR SLAMS THE MOB");
            EXPECT_TRUE(politics.empty());
        } else {
            EXPECT_EQ(Headline(), "MAYOR SLAMS THE MOB");
            EXPECT_EQ(Sub(), "CITY HALL VOWS TO REMOVE \"CERTAIN UNDESIRABLES\"");
            // Tells the empty string of the tie apart from a real story; null was dealt with
            // above.
            if (*c.story) {
                EXPECT_THAT(politics, ElementsAre(c.story));
            } else {
                EXPECT_TRUE(politics.empty());
            }
        }
        delete C().m_pPoliceChief;
        C().m_pPoliceChief = nullptr;
        delete C().m_pMayor;
        C().m_pMayor = nullptr;
    }
}

TEST_F(Newspaper, ComposingTwiceAgesTheTipOffsTwice) {
    m_report.AddCrimeEventId(41);
    Compose();
    // Composing is not free of side effects: each call ages the ids of the tip-offs by one. A
    // second refresh in the same week therefore counts as another week for them.
    Compose();
    ASSERT_EQ(m_report.m_CrimeEventIds.size(), 1u);
    EXPECT_EQ(m_report.m_CrimeEventIds[0].m_Age, 2);
}

// Section stories --------------------------------------------------------------------------------------

TEST_F(Newspaper, CrimeEventStories) {
    Building(17, 35, "the bank ");
    struct Case {
        int kind;
        int targetKind;  // 0: no target
        bool dead;
        const char* story;  // null: none
    };
    const std::string at = kOnStreet7;
    // Bombs and fires are news by themselves, and a dead target is put in front by role. A murder
    // needs a target who is dead, and kind 27 brings no story even then. The gangster (29) is
    // called "Man" because the player's gang does not know him.
    const Case cases[] = {
        {25, 0, false, "Bomb explodes the bank 2 "},
        {25, 17, true, "Policeman dies in explosion the bank 2, "},
        {26, 17, false, nullptr},
        {26, 22, true, "Attorney killed the bank 2 "},
        {28, 0, false, "Fire blazes the bank 2 "},
        {28, 29, true, "Man dies in fire the bank 2, "},
        {27, 17, true, nullptr},
    };
    for (const Case& c : cases) {
        Paper().Free();
        CCrimeEvent e;
        e.m_Kind = static_cast<uint8_t>(c.kind);
        e.m_Pos = CMapPos(17, 35, 48, 48);
        // 0x40 is bit 6 alone. The murder further down uses 0x20, bit 5, so each of the two is
        // shown to be enough.
        e.m_StatusWord = 0x40;
        if (c.targetKind) {
            CPerson* p = Person(c.targetKind);
            if (c.dead) p->SetStatus(kDead);
            e.SetTarget(p);
        }
        m_screen->AddCrimeEventStory(&e);
        if (c.story) {
            EXPECT_THAT(Section(1), ElementsAre(c.story + at)) << c.kind;
        } else {
            EXPECT_TRUE(Section(1).empty()) << c.kind;
        }
    }
    // A murder off any building.
    Paper().Free();
    CCrimeEvent e;
    e.m_Kind = 26;
    e.m_Pos = CMapPos(17, 37, 48, 48);
    e.m_StatusWord = 0x20;
    CPerson* p = Person(23, 1);
    p->SetStatus(kDead);
    e.SetTarget(p);
    m_screen->AddCrimeEventStory(&e);
    EXPECT_THAT(Section(1), ElementsAre(std::string("Business woman killed ") + kCentre37));
    // Without bit 5 or 6 no story.
    Paper().Free();
    // 0x1F sets bits 0 to 4 and leaves 5 and 6 clear. The event is otherwise the one that has just
    // made a story.
    e.m_StatusWord = 0x1F;
    m_screen->AddCrimeEventStory(&e);
    EXPECT_TRUE(Section(1).empty());
}

TEST_F(Newspaper, TrialStories) {
    struct Case {
        int defendants;
        int outcome;
        const char* story;
        const char* headline;
        const char* sub;
    };
    // Outcome 1 is an acquittal, 2 a conviction, 3 a dropped case. Several defendants are joined
    // by commas and the story ends in a full stop, but the headline names only the first. Without
    // defendants a dropped case still has a story and no headline, and a conviction has neither.
    const Case cases[] = {
        {1, 1, "First1 `Nick1' Last1 innocent! Jury declares not guilty of crimes against the community",
         "CITY BENEFACTOR RELEASED!", "FIRST1 `NICK1' LAST1 RELEASED AMID CLAIMS OF FALSE PROSECUTION!"},
        {2, 1, "First1 `Nick1' Last1, First2 `Nick2' Last2 innocent! Jury declares not guilty of crimes against the community.",
         "CITY BENEFACTOR RELEASED!", "FIRST1 `NICK1' LAST1 RELEASED AMID CLAIMS OF FALSE PROSECUTION!"},
        {1, 2, "First1 `Nick1' Last1 found guilty of crimes against the community", "MOBSTER CONVICTED!",
         "FIRST1 `NICK1' LAST1 SENT DOWN!"},
        {3, 2,
         "First1 `Nick1' Last1, First2 `Nick2' Last2, First3 `Nick3' Last3 found guilty of crimes against the community.",
         "MOBSTER CONVICTED!", "FIRST1 `NICK1' LAST1 SENT DOWN!"},
        {0, 3, "Case dropped regarding crimes against the community", nullptr, nullptr},
        {1, 3, "First1 `Nick1' Last1 case dropped regarding crimes against the community", "MOBSTER CASE COLLAPSES!",
         "FIRST1 `NICK1' LAST1 FREED!"},
        {2, 3, "First1 `Nick1' Last1, First2 `Nick2' Last2 case dropped regarding crimes against the community.",
         "MOBSTER CASE COLLAPSES!", "FIRST1 `NICK1' LAST1 FREED!"},
        {0, 2, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Paper().Free();
        CCrimeEvent e;
        for (int i = 0; i < c.defendants; ++i) e.AddPerpetrator(Gang(1 + i));
        m_screen->AddTrialStory(&e, c.outcome);
        if (c.story) {
            EXPECT_THAT(Section(2), ElementsAre(c.story));
        } else {
            EXPECT_TRUE(Section(2).empty());
        }
        EXPECT_EQ(Headline(), c.headline ? c.headline : "(none)");
        EXPECT_EQ(Sub(), c.sub ? c.sub : "(none)");
        EXPECT_EQ(Paper().m_pPicture, nullptr);
    }
    // Eleven defendants: the event records ten, and ten are named.
    Paper().Free();
    CCrimeEvent e;
    for (int i = 0; i < 11; ++i) e.AddPerpetrator(Gang(1 + i % 3));
    m_screen->AddTrialStory(&e, 2);
    ASSERT_EQ(Section(2).size(), 1u);
    size_t names = 0;
    // Counts the nicknames by their opening quote. The ++at steps past the match just found;
    // without it find would return the same place for ever.
    for (size_t at = 0; (at = Section(2)[0].find("`Nick", at)) != std::string::npos; ++at) ++names;
    EXPECT_EQ(names, 10u);
}

TEST_F(Newspaper, ElectionStories) {
    CElection& el = C().m_Election;
    el.m_pCandidate1 = Gang(1);
    el.m_pCandidate2 = Gang(2);
    el.m_CandidateCount = 2;
    // The same week as the city's, which SetUp puts at 3.
    el.m_Week = 3;
    struct Case {
        int32_t a, b;
        const char* story;
    };
    // Equal polls read as "level", with the first candidate first. Otherwise the one ahead is
    // named first with the difference: 55 - 40 = 15 points, although he is the second candidate.
    for (const Case& c : {Case{40, 40, "First1 `Nick1' Last1 level with First2 `Nick2' Last2"},
                          Case{40, 55, "First2 `Nick2' Last2 15 points ahead of First1 `Nick1' Last1 in recent poll"}}) {
        Paper().Free();
        el.m_anPoll[0] = c.a;
        el.m_anPoll[1] = c.b;
        m_screen->AddElectionStory();
        EXPECT_THAT(Section(3), ElementsAre(c.story));
    }
    // The election is emptied again so that it keeps no pointers to the leaders after the test.
    el.m_pCandidate1 = el.m_pCandidate2 = nullptr;
    el.m_CandidateCount = 0;
    el.m_Week = 0;
}

TEST_F(Newspaper, GangElectionStories) {
    struct Case {
        int type;
        const char *story, *headline, *sub;
    };
    const Case cases[] = {
        {15, "First1 `Nick1' Last1 enters election race, declaring that the \"Time for change is now\"",
         "MOB BOSS RUNS FOR OFFICE", "FIRST1 `NICK1' LAST1 EXPRESSES WISH \"TO SERVE THE NATION\""},
        {16, "First1 `Nick1' Last1 declares \"I've had enough of crime!\"", "\"I'M GOING STRAIGHT!\"",
         "FIRST1 `NICK1' LAST1 DECALRES INTENT AT PRESS CONFERENCE"},
        {17, "First1 `Nick1' Last1 bows out of election campaign", "ONE LESS IN THE RACE!",
         "FIRST1 `NICK1' LAST1 STATES THAT \"NOW IS NOT THE TIME\""},
        {18, "First1 `Nick1' Last1 returns: \"I am back!\"", "BLUFF!", "FIRST1 `NICK1' LAST1 RETURNS TO THE WAR"},
    };
    for (const Case& c : cases) {
        Paper().Free();
        m_screen->AddGangElectionStory(c.type, 1);
        // Gang 7 does not exist, and the call must do nothing: the section still holds exactly one
        // story.
        m_screen->AddGangElectionStory(c.type, 7);  // no such gang
        EXPECT_THAT(Section(3), ElementsAre(c.story));
        EXPECT_EQ(Headline(), c.headline);
        EXPECT_EQ(Sub(), c.sub);
    }
}

TEST_F(Newspaper, RaidsAndTheElectionCalled) {
    Paper().Free();
    m_screen->AddRaidStory(17, 35, 0);
    // The last argument says whether somebody was led away, which adds the second sentence.
    m_screen->AddRaidStory(17, 35, 1);
    EXPECT_THAT(Section(2), ElementsAre(std::string("F.B.I. raid closes down illegal operation ") + kOnStreet7,
                                        std::string("F.B.I. raid closes down illegal operation  ") + kOnStreet7 +
                                            ". A person was led away for questioning"));
    // There is no mayor in the city here, and that is what makes the story speak of his death.
    // With a mayor in office the same flag reads as the end of his term, as the next test shows.
    C().m_Election.m_bHold = 1;
    m_screen->AddElectionCalledStory();
    EXPECT_THAT(Section(3), ElementsAre("Election called following the death of the mayor"));
    EXPECT_EQ(Headline(), "ELECTION CALLED AS MAYOR DIES!");
    C().m_Election.m_bHold = 0;
}

TEST_F(Newspaper, TheCrackdownAndAnElectionAtTheEndOfTerm) {
    struct Case {
        int payroll[2];
        bool story;
    };
    // The officers on the lawyers' payrolls count; the crime events naming a lawyer do not.
    for (const Case& c : {Case{{50, 50}, false}, Case{{50, 51}, true}}) {
        Paper().Free();
        CLawyer lawyers[2];
        for (int i = 0; i < 2; ++i) {
            for (int n = 0; n < c.payroll[i]; ++n) lawyers[i].m_Payroll.AddUnique(new CPayrollRecord);
            // 200 is over the limit by itself, so the first case would fail if these were counted.
            lawyers[i].m_CaseCount = 200;
            Gang(1 + i)->m_pLawyer = &lawyers[i];
        }
        m_screen->AddCrackdownStory();
        // The lawyers are local to the loop body, so the leaders must let go of them before they
        // are destroyed.
        for (int i = 0; i < 2; ++i) Gang(1 + i)->m_pLawyer = nullptr;
        if (c.story) {
            EXPECT_THAT(Section(2), ElementsAre("FBI crackdown: officers dismissed"));
            EXPECT_EQ(Headline(), "ROTTEN TO THE CORE!");
            EXPECT_EQ(Sub(), "FBI FIND \"CORRUPTION THROUGHOUT THE POLICE FORCE\"!");
        } else {
            EXPECT_TRUE(Section(2).empty());
            EXPECT_EQ(Headline(), "(none)");
        }
    }
    Paper().Free();
    C().m_pMayor = new CMayor;
    C().m_Election.m_bHold = 1;
    m_screen->AddElectionCalledStory();
    EXPECT_THAT(Section(3), ElementsAre("End of term signals the run for office!"));
    EXPECT_EQ(Headline(), "IT'S ELECTION TIME!");
    EXPECT_EQ(Sub(), "THE RACE FOR OFFICE BEGINS!");
    C().m_Election.m_bHold = 0;
}

// Milestones and the other headlines -------------------------------------------------------------------

TEST_F(Newspaper, TerritoryMilestones) {
    // 60 % passes three marks at once, bits 0 to 2 (0x7), and the headline names the highest, 50
    // %. Gang 2 with 25 % passes two (0x3), and they are recorded in the same issue although gang
    // 1 has the headline. Gang 3 has the most but its leader is dead, so it gets neither headline
    // nor bits.
    m_report.m_History[0][1].territory = 60;  // from 5 % last week, nothing recorded
    m_report.m_History[0][2].territory = 25;
    m_report.m_History[0][3].territory = 75;
    Gang(3)->SetStatus(kDead);
    Compose();
    EXPECT_EQ(Headline(), "MOBSTER TAKES CONTROL!");
    EXPECT_EQ(Sub(), "CITY HALL CLAIMS \"FIRST1 `NICK1' LAST1 INFLUENCES 50% OF CITY\"");
    EXPECT_EQ(Gang(1)->m_HeadlineMilestones, 0x7);
    EXPECT_EQ(Gang(2)->m_HeadlineMilestones, 0x3);
    EXPECT_EQ(Gang(3)->m_HeadlineMilestones, 0);
    // Recorded bits are not announced again.
    Compose();
    // The history has not changed, so only the bits recorded by the first Compose can keep the
    // headline away.
    EXPECT_NE(Headline(), "MOBSTER TAKES CONTROL!");
}

TEST_F(Newspaper, AMilestoneUnderAnotherHeadlineIsNotRecorded) {
    m_report.m_History[0][1].manpower = 80;
    m_report.AddBankruptcy(Gang(2));
    Compose();
    EXPECT_EQ(Headline(), "BROKE!");
    EXPECT_EQ(Gang(1)->m_HeadlineMilestones, 0);
    // This drops the bankruptcy but leaves the history row, so the 80 hoods are still there to be
    // announced. Had the first Compose recorded them, the news would have been lost.
    m_report.ClearEntries();
    Compose();
    EXPECT_EQ(Headline(), "MOBSTER'S PRIVATE ARMY!");
    EXPECT_EQ(Sub(), "FIRST1 `NICK1' LAST1 EMPLOYS 75 HOODS TO MAINTAIN CONTROL!");
    // Manpower has its marks from bit 18 up. 80 hoods pass two of them, and the sub-headline gives
    // the higher, 75.
    EXPECT_EQ(Gang(1)->m_HeadlineMilestones, 0x3 << 18);
}

TEST_F(Newspaper, AssetAndIncomeWordings) {
    struct Case {
        int32_t assets;
        const char *headline, *sub;
    };
    const Case cases[] = {
        {500000, "THE GOOD LIFE!", "FBI CLAIM THAT \"FIRST1 `NICK1' LAST1 HAS $500,000 STASHED AWAY\"!"},
        {1000000, "MAKING A MILLION!", "FBI CERTAIN THAT \"FIRST1 `NICK1' LAST1 HAS MADE $1,000,000 FROM CRIME\"!"},
        {2500000, "ANOTHER MILLION!", "FBI BELIEVE THAT \"FIRST1 `NICK1' LAST1 HAS MADE MORE THAN $2,500,000\""},
    };
    for (const Case& c : cases) {
        // The bits are cleared so that each sum is news again; otherwise the marks passed by a
        // smaller sum would stay recorded.
        Gang(1)->m_HeadlineMilestones = 0;
        m_report.m_History[0][1].assets = c.assets;
        Compose();
        EXPECT_EQ(Headline(), c.headline);
        EXPECT_EQ(Sub(), c.sub);
    }
    // Assets go back to 0 so that they cannot take the front page from the income. The income
    // entries are summed: 20000 + 5000 = 25000.
    m_report.m_History[0][1].assets = 0;
    Gang(2)->m_anIncome[0] = 20000;
    Gang(2)->m_anIncome[1] = 5000;
    Compose();
    EXPECT_EQ(Headline(), "CRIME DOES NOT PAY?");
    EXPECT_EQ(Sub(), "FBI CLAIM THAT FIRST2 `NICK2' LAST2 \"TAKES MORE THAN $25,000 EACH WEEK\"");
}

TEST_F(Newspaper, TheTopHitmanMakesTheHeadlineEveryFreeWeek) {
    CGangMember* lucky = Worker(2);
    // Bit 0 is the sex, so the value 14 is shifted past it: 14 << 1 = 28 leaves bit 0 at 0.
    lucky->m_FlagWord |= 14u << 1;
    // Worker sets only the boss, so the man is put on the gang's list by hand here. He is owned by
    // m_world, and the test takes him off the list again at the end.
    Gang(2)->m_Members.AddUnique(lucky);
    // Unlike the milestones this news is not recorded as told, so the second issue brings it
    // again.
    for (int week = 0; week < 2; ++week) {
        Compose();
        EXPECT_EQ(Headline(), "LUCKY'S IN TOWN!");
        EXPECT_EQ(Sub(), "FIRST2 `NICK2' LAST2 ENTICES TOP HITMAN TO JOIN GANG");
        EXPECT_NE(Paper().m_pPicture, nullptr);
    }
    Gang(2)->m_Members.Remove(lucky);
}

TEST_F(Newspaper, SeizureAndTheVictimsGallery) {
    // The first leader is the one who lost his empire, the second the one who seized it and is
    // named.
    m_report.AddSeizure(Gang(1), Gang(2));
    Compose();
    EXPECT_EQ(Headline(), "LOCAL WARLORD DEAD!");
    EXPECT_EQ(Sub(), "FIRST2 `NICK2' LAST2 SEIZES CONTROL OF EX-MOBSTERS EMPIRE!");
    m_report.ClearEntries();
    // One more than the gallery's eight places, so the ninth victim has a line in the section but
    // no portrait.
    Casualties(9);
    Compose();
    EXPECT_EQ(Headline(), "VICTIMS OF HATE!");
    EXPECT_EQ(Sub(), "THE LATEST DEATH TOLL IN THE GANG WARS");
    EXPECT_EQ(Paper().m_pPicture, nullptr);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(Paper().m_apGallery[i], nullptr);
        // The id is the place in the gallery, 0 to 7, and not the victim's own id of 500 and up.
        // The sex follows the victim, alternating as Casualties made them.
        EXPECT_EQ(Paper().m_apGallery[i]->m_Id, i);
        EXPECT_EQ(Paper().m_apGallery[i]->GetSex(), i & 1);
        EXPECT_NE(Paper().m_apGalleryPortraits[i], nullptr);
    }
    // The opening line and nine deaths.
    EXPECT_EQ(Section(6).size(), 10u);
}

// The title and the pages ---------------------------------------------------------------------------------

TEST_F(Newspaper, TheTitleFollowsTheNearestNewspaper) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> blocks;  // row-major order matters for equal distances
        int ownBlock;                               // index run by the player's gang, -1 none
        const char* title;
        int index, masthead;
    };
    // The title follows the part of the map the paper stands in: 2 for the right half plus 1 for
    // the lower half. So (5, 20) gives 1, (25, 2) gives 2 and (20, 16) gives 3. Blocks (24, 4) and
    // (4, 24) are equally far from the base at (0, 0), and the one in the upper row wins. The
    // player's own paper wins over a nearer one of a rival.
    const Case cases[] = {
        {"tribune", {{20, 16}}, -1, "New Temperance Tribune", 3, 0},
        {"times", {{5, 20}, {30, 20}}, -1, "New Temperance Times", 1, 1},
        {"herald", {{25, 2}}, -1, "New Temperance Herald", 2, 1},
        {"equal distances", {{24, 4}, {4, 24}}, -1, "New Temperance Herald", 2, 1},
        {"own paper further away", {{1, 1}, {30, 30}}, 1, "New Temperance Tribune", 3, 0},
    };
    for (const Case& c : cases) {
        // Every block goes back to type 2, which removes the newspapers of the case before.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) C().GetCell(x, y)->m_Type = 2;
        for (size_t i = 0; i < c.blocks.size(); ++i)
            NewspaperBlock(c.blocks[i].first, c.blocks[i].second,
                           static_cast<int>(i) == c.ownBlock ? static_cast<CEntity*>(Worker(0)) : Worker(1));
        Compose();
        EXPECT_EQ(Text(Paper().m_apLabels[N::kTitleLabel]), c.title) << c.name;
        EXPECT_EQ(Paper().m_bTitleIndex, c.index) << c.name;
        EXPECT_EQ(Paper().m_bMasthead, c.masthead) << c.name;
    }
}

// Stands in for the measuring of a wrapped text: 10 units for each line. An empty text counts as
// one line.
int32_t Lines(const char* text) {
    int32_t n = 1;
    for (const char* p = text; *p; ++p) n += *p == '\n';
    return n * 10;
}

// A paper before its first issue: nothing held, every button off but the close button, the
// section names in display order.
TEST(NewspaperPages, AFreshPaperHoldsNothingAndHasItsButtonsOff) {
    const CNewspaper n;
    // In the button fields 0 means ready, 1 pressed or shown, and 2 disabled.
    EXPECT_THAT(n.m_anStoryCounts, Each(0));
    EXPECT_THAT(n.m_anPageIndex, Each(0));
    EXPECT_THAT(n.m_abSectionButtons, Each(2));
    EXPECT_EQ(n.m_bFrontPage, 2);
    EXPECT_EQ(n.m_bClose, 0);
    EXPECT_EQ(n.m_bPrevious, 2);
    EXPECT_EQ(n.m_bNext, 2);
    EXPECT_EQ(n.m_nSection, 0);
    EXPECT_THAT(n.m_apLabels, Each(nullptr));
    EXPECT_THAT(n.m_apStories, Each(nullptr));
    EXPECT_THAT(n.m_appPages, Each(nullptr));
    EXPECT_THAT(n.m_apGallery, Each(nullptr));
    EXPECT_EQ(n.m_pszHeadline, nullptr);
    EXPECT_EQ(n.m_pszSubHeadline, nullptr);
    EXPECT_EQ(n.m_pPicture, nullptr);
    EXPECT_EQ(n.m_pDeadLeader, nullptr);
    EXPECT_EQ(n.m_pPressed, nullptr);
    EXPECT_THAT(std::vector<std::string>(std::begin(n.m_apszSectionNames), std::end(n.m_apszSectionNames)),
                ElementsAre("Business Moves", "Law Enforcement", "Crimes", "Charitable Acts", "Deaths", "Political News"));
}

TEST(NewspaperPages, WholeStoriesAreJoinedByABlankLine) {
    struct Case {
        std::vector<std::string> stories;
        std::vector<std::string> pages;
    };
    // A page holds 50 units, that is five lines. Three short stories with blank lines between them
    // are exactly five; a fourth would make seven, so it starts a new page. A story of six lines
    // is too tall for any page but is not split: it gets a page to itself and nothing is joined to
    // it.
    const Case cases[] = {
        {{"a", "b", "c"}, {"a\n\nb\n\nc"}},
        {{"a", "b", "c", "d"}, {"a\n\nb\n\nc", "d"}},
        {{"1\n2\n3\n4\n5\n6", "b"}, {"1\n2\n3\n4\n5\n6", "b"}},
        {{"a", "1\n2\n3\n4\n5\n6", "b"}, {"a", "1\n2\n3\n4\n5\n6", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The vector has its full size from the start, so the addresses linked through m_pNext do
        // not move.
        std::vector<CNewspaperStory> nodes(c.stories.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].m_Text = c.stories[i];
            nodes[i].m_pNext = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        }
        char** pages = N::FitStoriesToPages(nodes.empty() ? nullptr : &nodes[0], 50, Lines);
        std::vector<std::string> got;
        // The page array ends with a null pointer, also when the list of stories was empty.
        for (char** p = pages; *p; ++p) got.push_back(*p);
        EXPECT_EQ(got, c.pages);
        EXPECT_EQ(N::CountPages(pages), static_cast<int32_t>(c.pages.size()));
        N::FreePages(pages);
        // FreePages takes the pointer by reference and sets it to null.
        EXPECT_EQ(pages, nullptr);
    }
}

TEST_F(Newspaper, SectionsPagesAndButtons) {
    // Enough deaths for two pages of Deaths at least, one raid, nothing else.
    Casualties(30);
    m_report.AddRaid(Put(17, 35, new CPlot), 0);
    Compose();
    m_screen->OpenNewspaper();
    CNewspaper& n = Paper();
    EXPECT_EQ(n.m_bFrontPage, 1);
    // By display position, only Law Enforcement (1) and Deaths (4) have stories and can be opened.
    // The other four stay disabled.
    EXPECT_THAT(n.m_abSectionButtons, ElementsAre(2, 0, 2, 2, 0, 2));
    const int deaths = N::DisplayIndex(6);
    ASSERT_GE(N::CountPages(n.m_appPages[deaths]), 2);
    m_screen->SelectNewsSection(deaths);
    // m_nSection is the display position plus one, so that 0 can stand for the front page.
    EXPECT_EQ(n.m_nSection, deaths + 1);
    EXPECT_EQ(n.m_bFrontPage, 0);
    EXPECT_THAT(n.m_abSectionButtons, ElementsAre(2, 0, 2, 2, 1, 2));
    // On the first page "previous" is disabled and "next" is ready; after the turn below
    // "previous" becomes ready as well.
    EXPECT_EQ(n.m_bPrevious, 2);
    EXPECT_EQ(n.m_bNext, 0);
    EXPECT_EQ(Text(n.m_apLabels[N::kSectionNameLabel]), "Deaths");
    EXPECT_EQ(Text(n.m_apLabels[N::kSectionTextLabel]), n.m_appPages[deaths][0]);
    m_screen->NextNewsPage();
    EXPECT_EQ(n.m_anPageIndex[deaths], 1);
    EXPECT_EQ(n.m_bPrevious, 0);
    EXPECT_EQ(Text(n.m_apLabels[N::kSectionTextLabel]), n.m_appPages[deaths][1]);
    // The shown section again keeps its page; another section and back keeps it too.
    m_screen->SelectNewsSection(deaths);
    EXPECT_EQ(n.m_anPageIndex[deaths], 1);
    m_screen->SelectNewsSection(1);
    EXPECT_THAT(Text(n.m_apLabels[N::kSectionTextLabel]), HasSubstr("F.B.I. raid closes down illegal operation"));
    // The raid fills a single page, so there is nothing to turn to.
    EXPECT_EQ(n.m_bNext, 2);
    m_screen->SelectNewsSection(deaths);
    EXPECT_EQ(n.m_anPageIndex[deaths], 1);
    // Position 6, one past the last section, leads back to the front page.
    m_screen->SelectNewsSection(6);
    EXPECT_EQ(n.m_bFrontPage, 1);
    EXPECT_EQ(n.m_nSection, 0);
    EXPECT_THAT(n.m_abSectionButtons, ElementsAre(2, 0, 2, 2, 0, 2));
    // A new issue starts every section on its first page, buttons disabled until shown.
    Compose();
    EXPECT_THAT(n.m_anPageIndex, ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_THAT(n.m_abSectionButtons, ElementsAre(2, 2, 2, 2, 2, 2));
}

TEST_F(Newspaper, TheSubHeadlineIsPlacedByItsWrappedHeight) {
    CText* font = m_screen->m_pSmallFont;
    ASSERT_NE(font, nullptr);
    const int32_t line = font->GetLineHeight();
    ASSERT_GT(line, 0);
    Paper().Free();
    // One line, two lines (the caption is 200 pixels wide), more: the classes 0, 1 and 2, and
    // the height the last line stands at.
    struct Case {
        int words;
        uint8_t lineClass;
        int32_t lowest, highest;
    };
    // The class is the number of line breaks, held at 2, and the height is that of the lines above
    // the last one: 0 for one line, one line height for two. For 40 words only bounds are given,
    // as the exact number of lines depends on the font.
    for (const Case c : {Case{1, 0, 0, 0}, Case{8, 1, line, line}, Case{40, 2, 2 * line, 100 * line}}) {
        Paper().Free();
        // Free has set the labels to null, so each round makes new ones before the layout writes
        // to them. The loop variable is a reference so that they are stored in the paper.
        for (CTextLabel*& l : Paper().m_apLabels) l = new CTextLabel(font);
        std::string sub;
        for (int i = 0; i < c.words; ++i) sub += i ? " WORD" : "WORD";
        m_screen->SetNewsFrontPage("HEAD", sub, nullptr);
        m_screen->LayOutFrontPage();
        EXPECT_EQ(Paper().m_bLineClass, c.lineClass) << c.words;
        EXPECT_EQ(Text(Paper().m_apLabels[N::kSubHeadlineLabel]), sub);
        EXPECT_GE(Paper().m_nSubHeadlineHeight, c.lowest) << c.words;
        EXPECT_LE(Paper().m_nSubHeadlineHeight, c.highest) << c.words;
    }
}

TEST_F(Newspaper, PageButtonsActOnReleaseOverThemOnly) {
    Casualties(30);
    Compose();
    m_screen->OpenNewspaper();
    const int deaths = N::DisplayIndex(6);
    // The section buttons send 101 plus the display position, so Deaths is 105. Command 109 is the
    // "next" button.
    m_screen->m_nCommand = 101 + deaths;
    m_screen->OnNewspaperCommand();
    ASSERT_EQ(Paper().m_bNext, 0);
    // Pressed, then the pointer leaves the button: no page turn.
    m_screen->m_nPrevCommand = 0;
    m_screen->m_nCommand = 109;
    m_screen->OnNewspaperCommand();
    EXPECT_EQ(Paper().m_bNext, 1);
    // Last command 109, now 0, with the mouse button still held: the pointer has slid off. The
    // button springs back to 0, and letting go outside it must not turn the page.
    m_screen->m_nPrevCommand = 109;
    m_screen->m_nCommand = 0;
    g_LeftButtonState = 1;
    m_screen->UpdateNewspaperPage();
    EXPECT_EQ(Paper().m_bNext, 0);
    g_LeftButtonState = 0;
    m_screen->UpdateNewspaperPage();
    EXPECT_EQ(Paper().m_anPageIndex[deaths], 0);
    // Pressed and released over it: the page turns.
    m_screen->m_nCommand = 109;
    m_screen->OnNewspaperCommand();
    // Now the command is 109 both before and at the release, and g_LeftButtonState is still 0 from
    // above, so this update counts as a click.
    m_screen->m_nPrevCommand = 109;
    m_screen->UpdateNewspaperPage();
    EXPECT_EQ(Paper().m_anPageIndex[deaths], 1);
}

}  // namespace

// The paper as the player sees it: front page and sections at each width. With
// HOST_SCREENSHOT_DIR set the pictures are kept for looking at.
class NewspaperPictures : public Newspaper, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Newspaper::SetUp();
        // The base SetUp has already opened a screen. It is destroyed and closed first, then
        // another is made at the width of this case; the city and the report stay as they were set
        // up.
        DestroyWindowAt(m_index);
        m_index = -1;
        Close();
        m_screen = Create(GetParam());
    }
    void Show(const std::string& name) {
        RefreshScreen();
        // The windows are updated several times before the flip, so the picture is taken after the
        // panel has had turns to draw itself.
        for (int i = 0; i < 3; ++i) UpdateWindows();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            // ASSERT_TRUE returns from the function when it fails, which is why Show has to return
            // void.
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/newspaper-" + name + "-" + std::to_string(GetParam()) + ".png"));
        }
    }
};

TEST_P(NewspaperPictures, FrontPageAndSections) {
    Building(17, 35, "the Blue Moon club ");
    Gang(1)->m_Pos = CMapPos(17, 35, 48, 48);
    m_report.AddCasualty(Gang(1), 0);
    Casualties(3);
    m_report.AddArrest(Gang(2)->m_Id, nullptr);
    m_report.AddDonation(0, 2500);
    m_report.AddRaid(Put(17, 36, new CPlot), 1);
    // The player's own paper in block (20, 16) gives the title "Tribune", index 3 in the title
    // test.
    NewspaperBlock(20, 16, Worker(0));
    Compose();
    m_screen->SetPanelMode(11, 11);
    m_screen->OpenNewspaper();
    // The leader's death outranks the arrest of the other leader, which is reported in the same
    // week and still fills the law section shown below.
    EXPECT_EQ(Headline(), "LOCAL WARLORD DEAD!");
    EXPECT_EQ(Text(Paper().m_apLabels[N::kTitleLabel]), "New Temperance Tribune");
    Show("front");
    for (int code : {6, 2}) {
        m_screen->SelectNewsSection(N::DisplayIndex(code));
        EXPECT_EQ(Paper().m_bFrontPage, 0);
        Show(std::string("section-") + std::to_string(code));
    }
}

// The parameter is the screen width. It is also part of the picture's file name, so the three runs
// do not overwrite one another.
INSTANTIATE_TEST_SUITE_P(Widths, NewspaperPictures, ::testing::Values(640, 800, 1024));
