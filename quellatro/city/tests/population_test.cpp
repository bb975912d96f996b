// The population tables: character generation, names and the close-combat moves.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "city/cart_table.h"
#include "city/char_gen.h"
#include "city/name_table.h"
#include "datakit/quellatro/people_tables.h"
#include "datakit/quellatro/world_tables.h"
#include "foundation/buffer.h"
#include "foundation/packed_file.h"
#include "map/people.h"
#include "tables_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// The tables are filled through files: the datakit helpers encode the rows, Write stores them, and
// the tables' own loaders read them back, so each test also passes through the parser.
class PopulationTest : public TablesTest {
protected:
    void LoadCharGen(const std::vector<dq::CharGenRow>& rows) {
        Write("data\\Character Generation.txt", dq::charGenText(rows));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_CharGen.Load("data\\Character Generation.txt"), 1);
    }
    /// Profiles whose bases name them: profile p gives Intelligence 10 p and skill i 10 p + i.
    static std::vector<dq::CharGenRow> Named(std::initializer_list<int> weights) {
        std::vector<dq::CharGenRow> rows;
        int p = 0;
        for (int w : weights) {
            dq::CharGenRow r;
            r.weight = w;
            r.intelligenceBase = 10 * p;
            // Profile 2 gets skills 20 to 29, so a value read back tells both the profile and the
            // skill. The ranges keep the row's defaults, under which the result is expected to be
            // exactly the base.
            for (int i = 0; i < 10; ++i) r.skillBase[i] = 10 * p + i;
            rows.push_back(r);
            ++p;
        }
        return rows;
    }
    void LoadNames(const dq::NamesData& d) {
        Write("Data\\Names\\Names.dat", dq::packedNamesFile(d));
        ASSERT_EQ(m_Names.Load(), 1);
    }

    CCharGenTable m_CharGen;
    CNameTable m_Names;
};

TEST_F(PopulationTest, ADrawnProfileFollowsTheWeights) {
    LoadCharGen(Named({5, 0, 3}));
    EXPECT_EQ(m_CharGen.m_nTotalWeight, 8);
    // Draws 0..4 land on profile 0, 5 on profile 1 (its weight is 0: the walk stops as r
    // reaches 0), 6 and 7 on profile 2.
    const int expected[8] = {0, 0, 0, 0, 0, 1, 2, 2};
    for (int draw = 0; draw < 8; ++draw) {
        SCOPED_TRACE(draw);
        // The seed is searched for so that the first draw has the wanted remainder by the total
        // weight 8. All eight outcomes are thus reached without relying on chance.
        GameRandomSeed(SeedWhere([&](int32_t v) { return v % 8 == draw; }));
        CGangster g;
        m_CharGen.Apply(&g, -1);
        EXPECT_EQ(g.m_bIntelligence, 10 * expected[draw]);
        EXPECT_EQ(g.m_Skills[9], 10 * expected[draw] + 9);
    }
}

TEST_F(PopulationTest, KindsDecideWhatTheProfileSets) {
    std::vector<dq::CharGenRow> rows = Named({1, 1});
    rows[1].intelligenceRange = 50;
    for (int i = 0; i < 10; ++i) rows[1].skillRange[i] = 20 + i;
    LoadCharGen(rows);
    struct Case {
        int kind;
        bool skills;
    } cases[] = {{26, false}, {27, false}, {28, true}, {29, true}, {30, false}, {31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const uint32_t seed = 1234;
        // Twelve draws cover the longest case: one for Intelligence, ten for the skills and one
        // more to show where the generator stands afterwards. Seeding again below makes Apply see
        // the same sequence.
        const std::vector<int32_t> r = Draws(seed, 12);
        GameRandomSeed(seed);
        CHood m;
        m.m_Kind = static_cast<uint8_t>(c.kind);
        // The preset 200 lies outside what this profile can give, as skill 9 reaches at most 19 +
        // 28 = 47. A skill still at 200 was therefore not written.
        for (uint8_t& s : m.m_Skills) s = 200;
        // An explicit profile takes no weight draw: the first draw is the Intelligence's.
        m_CharGen.Apply(&m, 1);
        EXPECT_EQ(m.m_bIntelligence, 10 + r[0] % 50);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(m.m_Skills[i], c.skills ? 10 + i + r[size_t(1 + i)] % (20 + i) : 200) << i;
        // The next draw shows how many were used: index 11 after Intelligence and ten skills,
        // index 1 after Intelligence alone.
        EXPECT_EQ(GameRandom(), r[c.skills ? 11 : 1]) << "one draw each";
    }
}

TEST_F(PopulationTest, ATableWithoutWeightOrRangeDrawsNothing) {
    std::vector<dq::CharGenRow> rows = Named({0, 0});
    rows[1].intelligenceRange = 0;
    rows[1].skillRange[3] = 0;
    LoadCharGen(rows);
    CGangster g;
    g.m_bIntelligence = 77;
    g.m_Skills[3] = 55;
    // Peeking leaves the generator where it is, so equal values before and after mean that Apply
    // took no draw.
    const int32_t before = GameRandomPeek();
    m_CharGen.Apply(&g, -1);
    EXPECT_EQ(GameRandomPeek(), before) << "a total weight of 0 makes no draw";
    EXPECT_EQ(g.m_bIntelligence, 77);
    m_CharGen.Apply(&g, 1);
    EXPECT_EQ(g.m_bIntelligence, 77) << "a range of 0 changes nothing";
    EXPECT_EQ(g.m_Skills[3], 55);
    EXPECT_EQ(g.m_Skills[4], 14) << "the other skills are drawn";
    // Neither an index past the two profiles nor a null gangster may be followed. These calls have
    // no check of their own; they only have to return.
    m_CharGen.Apply(&g, 5);  // beyond the profiles
    m_CharGen.Apply(nullptr, 0);
    // The text announces three profiles but ends within the first, so Load reports failure while
    // the count already stands at 3. Free then has to reset both count and total.
    Write("data\\Character Generation.txt", "3\n1 0 1\n");
    EXPECT_EQ(m_CharGen.Load("data\\Character Generation.txt"), 0);
    EXPECT_EQ(m_CharGen.m_nCount, 3) << "a short file still allocates every profile";
    m_CharGen.Free();
    EXPECT_EQ(m_CharGen.m_nTotalWeight, 0);
    EXPECT_EQ(m_CharGen.m_nCount, 0);
}

TEST_F(PopulationTest, WeightsAndValuesBeyondTheirBoundsAreRefused) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer even though
        // their parameter is auto.
        void (*damage)(std::vector<dq::CharGenRow>&);
    };
    const Case cases[] = {
        {"weights whose sum leaves 32 bits", [](auto& r) { r[0].weight = r[1].weight = 0x7FFFFFFF; }},
        {"a negative weight", [](auto& r) { r[1].weight = -5; }},
        {"an Intelligence base at the top of 32 bits", [](auto& r) { r[0].intelligenceBase = 0x7FFFFFF0; }},
        {"a skill range at the bottom of 32 bits", [](auto& r) { r[1].skillRange[9] = int32_t(0x80000000u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are built anew for each case, so one case's damage does not carry over to the
        // next.
        std::vector<dq::CharGenRow> rows = Named({3, 5});
        c.damage(rows);
        Write("data\\Character Generation.txt", dq::charGenText(rows));
        EXPECT_EQ(m_CharGen.Load("data\\Character Generation.txt"), 0);
        EXPECT_GE(m_CharGen.m_nTotalWeight, 0);
        // The valid weights are 3 and 5, so 5 is the most that one remaining profile can add. In
        // the first case this also means that neither of the 0x7FFFFFFF weights may stay in the
        // total.
        EXPECT_LE(m_CharGen.m_nTotalWeight, 5) << "the refused profile weighs nothing";
        // Drawing from what is left stays defined.
        CGangster g;
        for (int i = 0; i < 8; ++i) m_CharGen.Apply(&g, -1);
    }
}

TEST_F(PopulationTest, PickNameHandsOutEveryCombinationBeforeOneRepeats) {
    dq::NamesData d;
    // The lists are male names, female names and surnames. Two male names and three surnames give
    // 2 * 3 = 6 combinations, the number of picks before the marks must start again.
    d.groups.push_back({{"Al", "Bo"}, {"Cy", "Di"}, {"Ames", "Bates", "Cole"}});
    d.nicknames = {"Ace"};
    LoadNames(d);
    uint8_t f = 0, s = 0;
    m_Names.PickName(f, s, 0, 1);  // one female name is in use throughout
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 6; ++i) {
        m_Names.PickName(f, s, 0, 0);
        EXPECT_TRUE(seen.insert({f, s}).second) << "pick " << i << " repeats";
        EXPECT_LT(f, 2);
        EXPECT_LT(s, 3);
    }
    EXPECT_EQ(m_Names.m_Groups[0].m_MaleMarks.CountSet(), 6);
    // The seventh pick finds every combination in use: the male marks start again.
    m_Names.PickName(f, s, 0, 0);
    // The restart clears the six marks and then sets the one for the new pick, which leaves 1 and
    // not 0.
    EXPECT_EQ(m_Names.m_Groups[0].m_MaleMarks.CountSet(), 1);
    EXPECT_TRUE(m_Names.m_Groups[0].m_MaleMarks.TestBit(f, s));
    EXPECT_EQ(m_Names.m_Groups[0].m_FemaleMarks.CountSet(), 1) << "the female marks are untouched";

    // A group or sex without names draws nothing.
    const int32_t before = GameRandomPeek();
    // The value 9 is outside both lists, so finding it afterwards shows that the output was left
    // alone for a group that doesn't exist.
    f = s = 9;
    m_Names.PickName(f, s, 1, 0);
    m_Names.PickName(f, s, -1, 0);
    EXPECT_EQ(GameRandomPeek(), before);
    EXPECT_EQ(f, 9);
}

TEST_F(PopulationTest, GetNameByKind) {
    const dq::NamesData d = dq::defaultNames();
    LoadNames(d);
    EXPECT_EQ(m_Names.m_nGroupCount, 14);
    EXPECT_EQ(m_Names.m_nNicknameCount, int32_t(d.nicknames.size()));
    // Kind 1 gives a first name by sex, kind 2 a surname whatever the sex, and kind 3 a nickname
    // whatever the group, hence the 99. Other kinds, an index past the list, and group 14, one
    // past the last, give an empty string.
    struct Case {
        int index, group, kind, female;
        std::string name;
    } cases[] = {
        {1, 3, 1, 0, d.groups[3].male[1]},    {2, 3, 1, 1, d.groups[3].female[2]},
        {4, 7, 2, 1, d.groups[7].surnames[4]}, {5, 99, 3, 0, d.nicknames[5]},
        {0, 0, 4, 0, ""},                      {0, 0, 0, 0, ""},
        {200, 0, 1, 0, ""},                    {0, 14, 2, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(m_Names.GetName(c.index, c.group, c.kind, c.female), c.name) << c.kind;
    GameRandomSeed(3);
    EXPECT_EQ(m_Names.RandomNickname(), Draws(3, 1)[0] % int(d.nicknames.size()));
}

TEST_F(PopulationTest, TheNamesFileIsCheckedAgainstItsBytes) {
    const dq::NamesData d = dq::defaultNames();
    const std::vector<uint8_t> plain = dq::namesBytes(d);
    // Stray bytes after the last record (as the packer's fill bits give) are ignored.
    Write("Data\\Names\\Names.dat", dq::packedNamesFile(d));
    EXPECT_EQ(m_Names.Load(), 1);
    // Offset 0 holds the number of groups and offset 4 the length of the first list. Each case
    // overwrites one of these four-byte numbers in an otherwise valid file.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"17 groups", 0, 17},
        {"a list longer than 256", 4, 257},
        {"a list past the data", 4, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = plain;
        // The number is written with its lowest byte first: 257 becomes the bytes 1, 1, 0, 0.
        for (int i = 0; i < 4; ++i) b[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
        // A length of 200 is within the limit of 256, so the data must be shortened as well. What
        // is left after the two numbers is room for ten entries of 32 bytes, far fewer than the
        // 200 claimed.
        if (c.value == 200) b.resize(4 + 4 + 32 * 10);
        // The damaged bytes packed as the program packs them.
        CPackedFile f;
        f.SetData(b.data(), uint32_t(b.size()));
        ASSERT_EQ(f.Save("Data\\Names\\Names.dat", 0), 1);
        EXPECT_EQ(m_Names.Load(), 0);
    }
    EXPECT_EQ(m_Names.LoadFile("Data\\Names\\missing.dat"), 0);
    EXPECT_EQ(m_Names.m_nGroupCount, 0);
}

TEST_F(PopulationTest, MarksAreSavedLoadedAndCleared) {
    LoadNames(dq::defaultNames());
    uint8_t f, s;
    // Twenty picks over 14 groups visit groups 0 to 5 twice. As 14 is even, the second visit asks
    // for the same sex, so even groups get male marks and odd ones female marks.
    for (int i = 0; i < 20; ++i) m_Names.PickName(f, s, i % 14, i % 2);
    CBuffer saved;
    ASSERT_EQ(m_Names.SaveMarks(saved), 1);

    CNameTable other;
    Write("Data\\Names\\Names.dat", dq::packedNamesFile(dq::defaultNames()));
    ASSERT_EQ(other.Load(), 1);
    // Saving leaves the buffer's position at the end, so it must be set back before the marks can
    // be read. The same holds for the second attempt below.
    saved.Seek(0);
    ASSERT_EQ(other.LoadMarks(saved), 1);
    for (int g = 0; g < 14; ++g) {
        EXPECT_TRUE(other.m_Groups[size_t(g)].m_MaleMarks == m_Names.m_Groups[size_t(g)].m_MaleMarks) << g;
        EXPECT_TRUE(other.m_Groups[size_t(g)].m_FemaleMarks == m_Names.m_Groups[size_t(g)].m_FemaleMarks) << g;
    }
    other.ClearMarks();
    for (const CNameGroup& g : other.m_Groups) EXPECT_EQ(g.m_MaleMarks.CountSet() + g.m_FemaleMarks.CountSet(), 0);

    // Marks of other names do not fit and are refused.
    dq::NamesData small;
    small.groups.push_back({{"A"}, {"B"}, {"C"}});
    LoadNames(small);
    saved.Seek(0);
    EXPECT_EQ(m_Names.LoadMarks(saved), 0);
    CNameTable empty;
    CBuffer nothing;
    EXPECT_EQ(empty.SaveMarks(nothing), 1);
    EXPECT_EQ(nothing.GetSize(), 0u) << "no groups, nothing written";
}

TEST_F(PopulationTest, TheCloseCombatTableKeepsFourOfFiveNumbersAndRoundTrips) {
    const std::vector<dq::CartMoveRow> moves = dq::defaultCartMoves();
    Write("Data\\CART.txt", dq::cartText(moves));
    CCartTable t;
    ASSERT_EQ(t.Load("Data\\CART.txt"), 1);
    ASSERT_EQ(t.m_nCount, 16);
    for (int m = 0; m < 16; ++m)
        for (int list = 0; list < 4; ++list) {
            // The trace number joins both indices: 153 is move 15, list 3.
            SCOPED_TRACE(m * 10 + list);
            const std::vector<dq::CartVariantRow>& want = moves[size_t(m)].lists[list];
            ASSERT_EQ(t.m_Moves[size_t(m)].m_abCounts[list], want.size());
            // An empty list would let the loop below pass without comparing anything.
            ASSERT_FALSE(want.empty());
            for (size_t v = 0; v < want.size(); ++v) {
                const CCartVariant& got = t.m_Moves[size_t(m)].m_Lists[list][v];
                EXPECT_EQ(got.m_bReaction, want[v].reaction);
                EXPECT_EQ(got.m_bLength, want[v].length);
                EXPECT_EQ(got.m_bPushFlags, want[v].pushFlags);
                EXPECT_EQ(got.m_bMaxLoss, want[v].maxLoss);
            }
        }

    // Saving, loading and saving again must give the same bytes, which shows that Load keeps
    // everything that Save writes.
    CBuffer first;
    ASSERT_EQ(t.Save(first), 1);
    first.Seek(0);
    CCartTable back;
    ASSERT_EQ(back.Load(first), 1);
    CBuffer second;
    ASSERT_EQ(back.Save(second), 1);
    ASSERT_EQ(second.GetSize(), first.GetSize());
    uint8_t *a, *b;
    uint32_t na, nb;
    first.GetData(&a, &na);
    second.GetData(&b, &nb);
    EXPECT_EQ(std::vector<uint8_t>(a, a + na), std::vector<uint8_t>(b, b + nb));
    // Move 0 in the saved form: count, then the four count bytes in list order 0, 1, 2, 3.
    for (int list = 0; list < 4; ++list) EXPECT_EQ(a[4 + list], moves[0].lists[list].size());

    CBuffer cut;
    // The last byte is left off, so everything up to the final variant is valid. Load must still
    // refuse it and leave no moves behind, though back held a full table before.
    cut.SetData(a, na - 1);
    EXPECT_EQ(back.Load(cut), 0);
    EXPECT_EQ(back.m_nCount, 0);
    // Read lowest byte first this is a count of 0x7FFFFFFF with no data after it, so Load has to
    // check the count against the bytes that are there.
    const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    cut.SetData(huge, 4);
    EXPECT_EQ(back.Load(cut), 0);
}

}  // namespace
