// The crime-kind rows and the hit and damage lookups.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "city/crime_tables.h"
#include "datakit/quellatro/world_tables.h"
#include "tables_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// Reads the crime kinds into an array and the hit and damage rows into one CCombatTables, then
// compares them with the data that was written out. A hit lookup is a plain read, whereas a damage
// lookup spends one random number to pick among eight entries. The damage tests therefore seed the
// generator, predict its first number with Draws, and peek at the generator to tell whether a draw
// was made. The files must be written before the load that reads them.
class CrimeTablesTest : public TablesTest {
protected:
    /// Loads combat files of the given rows.
    int LoadCombat(const dq::CombatRows& hit, const dq::CombatRows& damage) {
        // Both files are in place before the single Load, which reads the pair. A hit row has one
        // entry per distance and a damage row has eight.
        Write("Data\\Hit Table.txt", dq::combatText(hit));
        Write("Data\\Damage Table.txt", dq::combatText(damage));
        return m_Combat.Load();
    }
    CCombatTables m_Combat;
};

TEST_F(CrimeTablesTest, TheCrimeFileGivesSixtyOneRowsInFileOrder) {
    const std::vector<dq::CrimeRow> rows = dq::defaultCrimeKinds();
    ASSERT_EQ(rows.size(), 61u);
    Write("Data\\crime.txt", dq::crimeText(rows));
    CCrimeKind kinds[kCrimeKindCount];
    ASSERT_EQ(ReadCrimeKinds(kinds, "Data\\crime.txt"), 1);
    EXPECT_EQ(kinds[0].m_szName, "NOTHING");
    EXPECT_EQ(kinds[36].m_szName, "Audit");
    // Only the low 16 bits count here: a value such as 65536 is not zero, yet it would leave a
    // duration of 0.
    EXPECT_GE(kinds[36].m_nBaseEffort & 0xFFFF, 1) << "the audit's duration";
    for (int k = 0; k < 61; ++k) {
        SCOPED_TRACE(k);
        const dq::CrimeRow& r = rows[size_t(k)];
        EXPECT_EQ(kinds[k].m_nBaseEffort, r.baseEffort);
        EXPECT_EQ(kinds[k].m_nMinTeam, r.minTeam);
        EXPECT_EQ(kinds[k].m_nMaxTeam, r.maxTeam);
        EXPECT_EQ(kinds[k].m_bEventWeight, r.eventWeight);
        EXPECT_EQ(kinds[k].m_bSeriousness, r.seriousness);
        EXPECT_EQ(kinds[k].m_bEventStage, r.eventStage);
        EXPECT_EQ(kinds[k].m_bReportCode, r.reportCode);
        EXPECT_EQ(kinds[k].m_bReportCodeLong, r.reportCodeLong);
        EXPECT_EQ(kinds[k].m_bSortRank, r.sortRank);
        EXPECT_EQ(kinds[k].m_szName, r.name);
        EXPECT_EQ(kinds[k].m_szDescription, r.description);
    }

    // A short file leaves the rows it lacks as constructed; a missing one leaves them all.
    std::vector<dq::CrimeRow> shorter(rows.begin(), rows.begin() + 10);
    // The array still holds the 61 rows of the first read, so the empty row 10 below shows that a
    // read resets the rows before filling them. The result is 0 although the ten rows present are
    // kept.
    Write("Data\\crime.txt", dq::crimeText(shorter));
    EXPECT_EQ(ReadCrimeKinds(kinds, "Data\\crime.txt"), 0);
    EXPECT_EQ(kinds[9].m_szName, rows[9].name);
    EXPECT_EQ(kinds[10].m_szName, "");
    EXPECT_EQ(kinds[10].m_nBaseEffort, 0);
    EXPECT_EQ(ReadCrimeKinds(kinds, "Data\\none.txt"), 0);
    EXPECT_EQ(kinds[0].m_szName, "");
    kinds[0].m_szName = "x";
    kinds[0].FreeTexts();
    EXPECT_EQ(kinds[0].m_szName, "");
}

// Every order a computer gang's planner can propose (types 1..43) is timed, ranked and staffed
// by the default table: the week's grouping and the lieutenants' timetables read these.
TEST_F(CrimeTablesTest, TheDefaultTableGivesEveryOrderATimeARankAndItsPeople) {
    Write("Data\\crime.txt", dq::crimeText(dq::defaultCrimeKinds()));
    CCrimeKind kinds[kCrimeKindCount];
    ASSERT_EQ(ReadCrimeKinds(kinds, "Data\\crime.txt"), 1);
    std::set<int> ranks;
    // Row 0, NOTHING, is no order and is left out; the loop ends with type 43.
    for (int k = 1; k < 44; ++k) {
        SCOPED_TRACE(kinds[k].m_szName);
        EXPECT_GT(kinds[k].m_nBaseEffort, 0);
        EXPECT_LE(kinds[k].m_nBaseEffort, 12000) << "no more than the week holds";
        ranks.insert(kinds[k].m_bSortRank);
        EXPECT_GE(kinds[k].m_nMinTeam, 1);
        EXPECT_GE(kinds[k].m_nMaxTeam, kinds[k].m_nMinTeam);
        EXPECT_FALSE(kinds[k].m_szName.empty());
    }
    // The set keeps each rank once, so a table that gave all orders the same rank would leave a
    // size of 1.
    EXPECT_GT(ranks.size(), 1u) << "the ranks order the week's groups";
}

// The person status line and the order messages name an order by its row.
TEST_F(CrimeTablesTest, TheOrderRowsCarryTheStatusLineLabels) {
    Write("Data\\crime.txt", dq::crimeText(dq::defaultCrimeKinds()));
    CCrimeKind kinds[kCrimeKindCount];
    ASSERT_EQ(ReadCrimeKinds(kinds, "Data\\crime.txt"), 1);
    const std::pair<int, const char*> labels[] = {
        {1, "Guard"},          {2, "Run"},           {3, "Kill"},           {6, "Buying"},
        {7, "Collect protection"}, {8, "Donate to"}, {9, "Set up"},         {12, "Exploring"},
        {14, "Patrolling"},    {15, "Recruiting"},   {16, "Returning to base"}, {17, "Bribing"},
        {18, "Extorting"},     {19, "Intimidating"}, {20, "Kidnapping"},    {21, "Raiding"},
        {23, "Ambushing"},     {24, "Assaulting"},   {25, "Bombing"},       {26, "Killing"},
        {27, "Smashing up"},   {28, "Torching"},     {29, "Tailing"},       {30, "Waiting"},
        {31, "Exporting goods"},
    };
    // Types absent from the list, such as 4, 5 and 22, are not checked here.
    for (const auto& [type, label] : labels) EXPECT_EQ(kinds[type].m_szName, label) << type;
}

TEST_F(CrimeTablesTest, GetHitReadsTheDistanceWithinTheRow) {
    ASSERT_EQ(LoadCombat(dq::defaultHitRows(), dq::defaultDamageRows()), 1);
    const std::vector<int32_t> row = dq::defaultHitRows()[2];  // weapon kind 1
    const int length = int(row.size());
    // Peeking does not advance the generator, so an equal value at the end shows that none of the
    // lookups between drew a number.
    const int32_t seedBefore = GameRandomPeek();
    EXPECT_EQ(m_Combat.GetHit(1, 0), row[0]);
    EXPECT_EQ(m_Combat.GetHit(1, length - 1), row.back());
    EXPECT_EQ(m_Combat.GetHit(1, length), 0);
    // 256 keeps only its low byte, 0, and so reads the first entry instead of running off the row.
    EXPECT_EQ(m_Combat.GetHit(1, 256), row[0]) << "the distance is taken as a byte";
    EXPECT_EQ(m_Combat.GetHitByRow(2, length - 1), row.back());
    EXPECT_EQ(m_Combat.GetHitByRow(2, length), 0);
    EXPECT_EQ(m_Combat.GetHitByRow(7, 0), 0) << "a row beyond the table";
    EXPECT_EQ(m_Combat.GetHitByRow(-1, 0), 0);
    EXPECT_EQ(GameRandomPeek(), seedBefore) << "no draw";
}

TEST_F(CrimeTablesTest, WeaponKindsShareRowsAndOthersHaveNone) {
    // Row r holds 100 + r at every distance, so the value names the row.
    dq::CombatRows hit, damage;
    for (int r = 0; r < 7; ++r) {
        // Four hit entries and 32 damage entries both cover distances 0 to 3, as a damage row
        // spends eight entries on each.
        hit.push_back(std::vector<int32_t>(4, 100 + r));
        damage.push_back(std::vector<int32_t>(32, 100 + r));
    }
    ASSERT_EQ(LoadCombat(hit, damage), 1);
    struct Case {
        int kind, row;
    } cases[] = {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 5}, {9, 0}, {10, 0}, {11, 6},
                 {0, -1}, {6, -1}, {7, -1}, {8, -1}, {12, -1}, {255, -1}};
    // A row of -1 is the test's own mark for a kind without a row. Kinds 4 and 5 share row 5, and
    // 9 and 10 share row 0; no kind listed reaches row 4. Kind 3 uses row 1, so both of its
    // lookups give 101.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t before = GameRandomPeek();
        EXPECT_EQ(m_Combat.GetHit(c.kind, 1), c.row < 0 ? 0 : 100 + c.row);
        EXPECT_EQ(m_Combat.GetDamage(c.kind, 1), c.row < 0 ? 0 : 100 + c.row);
        // GetHit makes no draw, so a change of the generator across both lookups comes from
        // GetDamage.
        EXPECT_EQ(GameRandomPeek() != before, c.row >= 0) << "a damage draw only with a row";
    }
}

TEST_F(CrimeTablesTest, GetDamageDrawsFromTheEightEntriesOfTheDistance) {
    dq::CombatRows hit = dq::defaultHitRows(), damage = dq::defaultDamageRows();
    // Row 2 serves weapon kind 1, and 24 entries make it cover distances 0, 1 and 2 exactly.
    damage[2].resize(24);
    for (int i = 0; i < 24; ++i) damage[2][size_t(i)] = i;  // the entry names itself
    ASSERT_EQ(LoadCombat(hit, damage), 1);
    for (int distance = 0; distance < 3; ++distance)
        for (uint32_t seed = 1; seed < 40; ++seed) {
            GameRandomSeed(seed);
            // Draws has to leave the game's generator as it was seeded, because the GetDamage that
            // follows must use this same first number.
            const int32_t r = Draws(seed, 1)[0];
            // With distance 2 and a draw whose low three bits are 5, the entry is 2 * 8 + 5 = 21.
            EXPECT_EQ(m_Combat.GetDamage(1, distance), distance * 8 + (r & 7));
        }
    const int32_t before = GameRandomPeek();
    // Distance 3 would start at entry 24, just past the end, and the lookup gives up before it
    // draws.
    EXPECT_EQ(m_Combat.GetDamage(1, 3), 0);
    EXPECT_EQ(GameRandomPeek(), before) << "no draw at distance 3";

    GameRandomSeed(5);
    const int32_t r = Draws(5, 1)[0];
    // The row form takes the first entry of the eight and not a distance, so 16 here means
    // distance 2.
    EXPECT_EQ(m_Combat.GetDamageByRow(2, 16), 16 + (r & 7));
    EXPECT_EQ(m_Combat.GetDamageByRow(2, 24), 0);
    EXPECT_EQ(m_Combat.GetDamageByRow(9, 0), 0);
}

TEST_F(CrimeTablesTest, LookupsBeyondAShortRowGiveZero) {
    // A damage row that is no multiple of eight, and a damage table shorter than the rows the
    // weapon kinds address.
    dq::CombatRows hit = dq::defaultHitRows(), damage(3, std::vector<int32_t>(10, 4));
    ASSERT_EQ(LoadCombat(hit, damage), 1);
    for (uint32_t seed = 1; seed < 60; ++seed) {
        GameRandomSeed(seed);
        const int32_t r = Draws(seed, 1)[0];
        // Distance 1 starts at entry 8 of a row of ten. Draws of 0 and 1 reach entries 8 and 9 and
        // give 4; draws of 2 to 7 point at entries 10 to 15 and give 0.
        EXPECT_EQ(m_Combat.GetDamage(3, 1), 8 + (r & 7) < 10 ? 4 : 0);
    }
    // Kind 11 uses row 6, but this damage table has three rows. The hit table keeps its own row
    // count and still answers for the same kind.
    EXPECT_EQ(m_Combat.GetDamage(11, 0), 0) << "row 6 is missing";
    EXPECT_EQ(m_Combat.GetHit(11, 0), hit[6][0]);

    // The text announces two rows, a complete one of three values and one of four that ends after
    // two.
    Write("Data\\Damage Table.txt", "2\n3\n1 2 3\n4\n1 2\n");
    EXPECT_EQ(m_Combat.Load(), 0) << "a row cut short";
    // The hit table is already in place when the damage table fails, so a result of 0 does not
    // mean that the object is empty.
    EXPECT_EQ(m_Combat.m_nHitRowCount, 7) << "what was read stays";
    Write("Data\\Damage Table.txt", "-1\n");
    EXPECT_EQ(m_Combat.Load(), 0);
    // After Free a lookup finds no rows and gives 0, so the object can still be asked.
    m_Combat.Free();
    EXPECT_EQ(m_Combat.GetHit(1, 0), 0);
}

}  // namespace
