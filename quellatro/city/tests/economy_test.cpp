// The economy tables: their text files, saved form, randomisation, weekly drift and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "city/economy.h"
#include "datakit/quellatro/economy.h"
#include "foundation/buffer.h"
#include "tables_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// Takes an economy description through its text files into the legal and illegal tables and checks
// what arrives, then what a save and a reload preserve. Legal records lie in one array in file
// order, and each category finds its run through a first index and a count, so a category's code
// and its position can differ. The random steps, RandomiseDemand and WeeklyDrift, work in place on
// loaded records and are tested by seeding the generator and predicting its numbers. Tests load
// through LoadAll, or through one loader where a single file is at issue, before they use the
// tables.
class EconomyTest : public TablesTest {
protected:
    /// Writes the eight files of a description and loads them all; the AND of the loads.
    int LoadAll(const dq::EconomyData& d) {
        EXPECT_TRUE(dq::writeEconomy(m_Install.path(), d));
        int ok = m_Legal.LoadEconomics("Data\\economics.txt");
        // The results are joined with &= so that each load runs even after one has failed; a &&
        // chain would stop at the first failure.
        ok &= m_Legal.LoadRunningCosts("Data\\RunningCosts.txt");
        ok &= m_Legal.LoadIncomeGroups("Data\\Income Groups.txt");
        ok &= m_Legal.LoadEmptyLandCost("Data\\Empty Land Cost.txt");
        ok &= m_Legal.LoadMarketShare("Data\\Market Share.txt");
        ok &= m_Legal.LoadLandValueReductions("Data\\Land Value Reductions.txt");
        // The table goes before the profit matrix, because LoadProfit checks the profit rows that
        // the table's records name.
        ok &= m_Illegal.LoadTable("Data\\illegal economics.txt");
        ok &= m_Illegal.LoadProfit("Data\\illegal profit.txt");
        return ok;
    }
    /// A small economy: one record in each of the eight categories, in the file order given.
    static dq::EconomyData Small() {
        dq::EconomyData d = dq::defaultEconomy();
        d.groups.clear();
        // Category 4 comes before 3 on purpose: code 4 then sits at index 3 and code 3 at index 4,
        // which exposes code that takes a category for an index.
        for (int c : {0, 1, 2, 4, 3, 5, 6, 7}) {
            dq::LegalRow r;
            r.name = "Type " + std::to_string(c);
            // Demands run from 1000 for code 0 to 1700 for code 7, so a record can be told by its
            // demand, and each starts inside the range of 950 to 1700.
            r.demand = 1000 + 100 * c;
            r.demandMin = 950;
            r.demandMax = 1700;
            for (int t = 0; t < 5; ++t) r.texts[t] = "text " + std::to_string(t);
            d.groups.push_back({c, {r}});
        }
        return d;
    }
    // Copies the whole buffer, from its start whatever the read position, into a vector that tests
    // can compare or alter byte by byte.
    static std::vector<uint8_t> Bytes(CBuffer& b) {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        b.GetData(&data, &size);
        return std::vector<uint8_t>(data, data + size);
    }

    CEconomyTables m_Legal;
    CIllegalEconomy m_Illegal;
};

TEST_F(EconomyTest, TheDefaultFilesLoadFieldForField) {
    dq::EconomyData d = dq::defaultEconomy();
    d.groups[0].rows[3].supply = 5000;  // the file's supply column is never kept
    d.groups[0].rows[3].watch[2] = 7;
    d.groups[0].rows[3].g2 = 9;
    ASSERT_EQ(LoadAll(d), 1);

    // Counts the records of the groups already passed, which is the index where the next group
    // must begin in the shared array.
    size_t total = 0;
    for (const dq::LegalGroup& g : d.groups) {
        SCOPED_TRACE(g.category);
        EXPECT_EQ(m_Legal.m_nFirst[g.category], int32_t(total));
        EXPECT_EQ(m_Legal.m_nCount[g.category], int32_t(g.rows.size()));
        for (size_t i = 0; i < g.rows.size(); ++i) {
            const CEconomicsRecord& r = m_Legal.m_Records[total + i];
            EXPECT_EQ(r.m_szName, g.rows[i].name);
            EXPECT_EQ(r.m_bCategory, g.category);
            // Holds for row 3 as well, whose supply was set to 5000 in the file.
            EXPECT_EQ(r.m_nSupply, 0);
            EXPECT_EQ(r.m_nDemand, g.rows[i].demand);
            EXPECT_EQ(r.m_nLandValue, g.rows[i].landValue);
            EXPECT_EQ(r.m_bSizeClass, g.rows[i].sizeClass);
            EXPECT_EQ(r.m_apszTexts[4], g.rows[i].texts[4]);
        }
        total += g.rows.size();
    }
    EXPECT_EQ(m_Legal.GetRecordCount(), int32_t(total));
    // The third watch value of the file row goes to the base field, and g2 to its own field; both
    // were given unusual values above so that a mix-up of columns shows.
    EXPECT_EQ(m_Legal.m_Records[3].m_bWatch2Base, 7);
    EXPECT_EQ(m_Legal.m_Records[3].m_bValueG2, 9);
    EXPECT_EQ(m_Legal.m_IncomeGroups.columns, d.incomeGroups.columns);
    // The values lie row by row, so At(5, 2) is five full rows and then two columns in.
    EXPECT_EQ(m_Legal.m_IncomeGroups.At(5, 2), d.incomeGroups.values[5 * d.incomeGroups.columns + 2]);
    EXPECT_EQ(m_Legal.m_MarketShare, d.marketShare);
    EXPECT_EQ(m_Legal.m_LandValueReductions[4], d.landValueReductions[4]);
    EXPECT_EQ(m_Legal.m_bEconomyLevel, 100);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(m_Illegal.m_Records[k].m_szName, d.illegal[k].name);
        EXPECT_EQ(m_Illegal.m_Records[k].m_nStartCash, d.illegal[k].startCash);
        EXPECT_EQ(m_Illegal.m_Records[k].m_bDelivery, d.illegal[k].delivery);
        // The level is not taken from the table file; a loaded record starts at 0.
        EXPECT_EQ(m_Illegal.m_Records[k].m_nLevel, 0);
    }
    // The profit file holds the matrix column by column; memory keeps it row by row.
    EXPECT_EQ(m_Illegal.m_ProfitMatrix, d.profit);
}

TEST_F(EconomyTest, ABadShapeFailsTheLoad) {
    struct Case {
        const char* what;
        // A case alters either the description before it becomes text, or the finished text, where
        // the wanted damage cannot be expressed as data.
        void (*data)(dq::EconomyData&);
        void (*text)(std::string&);
    } cases[] = {
        {"category code 8", [](dq::EconomyData& d) { d.groups[2].category = 8; }, nullptr},
        {"category code -1", [](dq::EconomyData& d) { d.groups[0].category = -1; }, nullptr},
        {"groups beyond the record count", nullptr,
         [](std::string& text) {
             // Finds the start of the second line, the record count, and the next statement
             // replaces that line's number with 100, fewer than the groups go on to list.
             const size_t total = text.find('\n') + 1;
             text.replace(total, text.find('\n', total) - total, "100");
         }},
        {"a number that does not parse", nullptr,
         [](std::string& text) { text.replace(text.find("\t0\t"), 3, "\tx\t"); }},
        // The redevelopment's fixed start rows lie before them (a start below -1).
        {"business rows from row 126",
         [](dq::EconomyData& d) { d.groups[0].rows.resize(126, d.groups[0].rows[0]); }, nullptr},
        {"mixed-block rows from row 33",
         [](dq::EconomyData& d) {
             // The swap puts the second group first. Grown to 33 rows, it makes the group that
             // used to lead begin at row 33.
             std::swap(d.groups[0], d.groups[1]);
             d.groups[0].rows.resize(33, d.groups[0].rows[0]);
         },
         nullptr},
        {"two billion groups in a file that ends", nullptr,
         [](std::string& text) {
             // The read ends with the file, not after two billion empty groups.
             const size_t groups = text.find('\n', text.find('\n') + 1) + 1;
             // The offset is that of the third line, the number of groups. The reader has to
             // notice the end of the text instead of trusting this number.
             text.replace(groups, text.find('\n', groups) - groups, "2000000000");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from new default data, so damage does not carry over from one to the
        // next.
        dq::EconomyData d = dq::defaultEconomy();
        if (c.data) c.data(d);
        std::string text = dq::economicsText(d);
        if (c.text) c.text(text);
        Write("Data\\economics.txt", text);
        EXPECT_EQ(m_Legal.LoadEconomics("Data\\economics.txt"), 0);
    }
    // A start row of -1 is the drawn start, and loads.
    {
        dq::EconomyData d = dq::defaultEconomy();
        // With 125 rows in the first group the next one begins at row 125, one below the 126 that
        // is refused above. The pair of cases pins the limit from both sides.
        d.groups[0].rows.resize(125, d.groups[0].rows[0]);
        Write("Data\\economics.txt", dq::economicsText(d));
        EXPECT_EQ(m_Legal.LoadEconomics("Data\\economics.txt"), 1);
    }
    // The read stops at the bad group: the groups before it are in place.
    dq::EconomyData d = dq::defaultEconomy();
    d.groups[2].category = 8;
    Write("Data\\economics.txt", dq::economicsText(d));
    // A failed load is not undone: the count for category 1 is filled in, while category 2 has
    // none. A caller must go by the result and not by whether records are present.
    EXPECT_EQ(m_Legal.LoadEconomics("Data\\economics.txt"), 0);
    EXPECT_EQ(m_Legal.m_nCount[1], int32_t(d.groups[1].rows.size()));
    EXPECT_EQ(m_Legal.m_nCount[2], 0);
    EXPECT_EQ(m_Legal.LoadEconomics("Data\\missing.txt"), 0);

    dq::DistrictTable none{0, {}};
    Write("Data\\RunningCosts.txt", dq::districtTableText(none));
    EXPECT_EQ(m_Legal.LoadRunningCosts("Data\\RunningCosts.txt"), 0) << "a table needs a column";

    d = dq::defaultEconomy();
    // Rows count from 0, so an index equal to the number of rows is the first one outside the
    // matrix. LoadTable accepts it, as the matrix comes from the other file, and the check falls
    // to LoadProfit.
    d.illegal[6].profitRow = static_cast<uint8_t>(d.profitRows);
    ASSERT_TRUE(dq::writeEconomy(m_Install.path(), d));
    EXPECT_EQ(m_Illegal.LoadTable("Data\\illegal economics.txt"), 1);
    EXPECT_EQ(m_Illegal.LoadProfit("Data\\illegal profit.txt"), 0) << "a profit row beyond the matrix";
    // The columns and the values are emptied together so that the text is consistent in itself and
    // only the missing columns can cause the refusal.
    d.profitColumns = 0;
    d.profit.clear();
    Write("Data\\illegal profit.txt", dq::illegalProfitText(d));
    EXPECT_EQ(m_Illegal.LoadProfit("Data\\illegal profit.txt"), 0);
}

TEST_F(EconomyTest, LongNamesAreCutToTheirRecordAndLogged) {
    dq::EconomyData d = dq::defaultEconomy();
    // The two limits differ: a legal name keeps 31 characters and an illegal one 64, so 40 and 70
    // are each too long for their own record.
    d.groups[0].rows[0].name = std::string(40, 'L');
    d.illegal[0].name = std::string(70, 'I');
    ASSERT_EQ(LoadAll(d), 1);
    EXPECT_EQ(m_Legal.m_Records[0].m_szName, std::string(31, 'L'));
    EXPECT_EQ(m_Illegal.m_Records[0].m_szName, std::string(64, 'I'));
    // The long name must be consumed whole from the file; if its tail were left unread, the
    // columns after it would shift.
    EXPECT_EQ(m_Legal.m_Records[0].m_nLandValue, d.groups[0].rows[0].landValue) << "the fields after it";
    // One entry for each cut name, the legal one first because LoadAll loads the legal tables
    // first. A cut is reported but does not fail the load.
    ASSERT_EQ(CapturedTableLog().size(), 2u);
    EXPECT_NE(CapturedTableLog()[0].find("cut to 31"), std::string::npos);
}

TEST_F(EconomyTest, SaveThenLoadGivesTheSameBytes) {
    ASSERT_EQ(LoadAll(dq::defaultEconomy()), 1);
    // The values set from here on differ from what the text files give, so they can only reach the
    // second pair of objects through the saved form.
    m_Legal.m_bEconomyLevel = 120;
    m_Legal.m_GangRunTotals[2] = 5;
    m_Legal.m_GangOwnedTotals[3] = 6;
    // A negative trend shows that the sign survives the trip through a single byte.
    m_Legal.m_Records[10].m_cTrend = -7;
    m_Legal.m_Records[10].m_cLastRoll = 33;
    m_Legal.m_Records[10].m_anGangCounts[5] = 4;
    m_Legal.m_Records[10].m_nSupply = 192;
    m_Illegal.m_Records[3].m_anGangCounts[7] = 2;
    m_Illegal.m_Records[3].m_nStartCash = 1234;
    m_Illegal.m_Records[3].m_nLevel = 640;

    CBuffer first;
    ASSERT_EQ(m_Legal.Save(first) & m_Illegal.Save(first), 1);
    // Saving leaves the position at the end of the buffer, so it has to go back to the start
    // before the load.
    first.Seek(0);
    CEconomyTables legal;
    CIllegalEconomy illegal;
    ASSERT_EQ(legal.Load(first), 1);
    ASSERT_EQ(illegal.Load(first), 1);
    // Both loads read from one buffer in turn, so a form that is read too short or too long shows
    // up here as a position that differs from the size.
    EXPECT_EQ(first.GetPosition(), first.GetSize()) << "every byte read";
    CBuffer second;
    ASSERT_EQ(legal.Save(second) & illegal.Save(second), 1);
    // Comparing the bytes also covers the saved fields that are not checked by name below.
    EXPECT_EQ(Bytes(second), Bytes(first));
    EXPECT_EQ(legal.m_Records[10].m_cTrend, -7);
    EXPECT_EQ(legal.m_Records[10].m_cLastRoll, 33);
    EXPECT_EQ(legal.m_Records[10].m_anGangCounts[5], 4);
    EXPECT_EQ(legal.m_GangOwnedTotals[3], 6);
    EXPECT_EQ(legal.m_nFirst[kCatWarehouse], m_Legal.m_nFirst[kCatWarehouse]);
    EXPECT_EQ(illegal.m_Records[3].m_anGangCounts[7], 2);
    EXPECT_EQ(illegal.GetProfit(3), m_Illegal.GetProfit(3));
}

TEST_F(EconomyTest, TheSavedFormKeepsTheCategoryOrderAndTheLowHalvesOfIllegalCounters) {
    ASSERT_EQ(LoadAll(Small()), 1);
    CBuffer s;
    ASSERT_EQ(m_Legal.Save(s), 1);
    const std::vector<uint8_t> b = Bytes(s);
    // Puts together a 32-bit value from four bytes, lowest byte first, without depending on the
    // byte order or alignment of the machine.
    auto word = [&](size_t at) { return int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    // The file listed categories 0, 1, 2, 4, 3, ... so record i has category code order[i].
    const int order[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    for (int slot = 0; slot < 8; ++slot) {
        // Eight counts start at byte 4 and eight first indexes at byte 36, in the order of the
        // file and not of the codes. Slot 3 therefore belongs to code 4 and holds index 3; ordered
        // by code it would belong to code 3 and hold 4.
        EXPECT_EQ(word(4 + 4 * slot), 1);
        EXPECT_EQ(word(36 + 4 * slot), slot) << "first index of category " << order[slot];
    }

    // Both counters are above 65535 and lose their upper half when saved: 70000 comes back as
    // 4464, and 65600 as 65600 - 65536 = 64.
    m_Illegal.m_Records[0].m_nStartCash = 70000;
    m_Illegal.m_Records[0].m_nLevel = 65600;
    CBuffer i;
    ASSERT_EQ(m_Illegal.Save(i), 1);
    i.Seek(0);
    CIllegalEconomy back;
    ASSERT_EQ(back.Load(i), 1);
    EXPECT_EQ(back.m_Records[0].m_nStartCash, 70000 & 0xFFFF);
    EXPECT_EQ(back.m_Records[0].m_nLevel, 64);
}

TEST_F(EconomyTest, ADamagedSaveIsRefused) {
    ASSERT_EQ(LoadAll(dq::defaultEconomy()), 1);
    CBuffer legal, illegal;
    ASSERT_EQ(m_Legal.Save(legal) & m_Illegal.Save(illegal), 1);
    // Each case overwrites one byte of a good form. The lengths 32 and 65 are one more than the
    // names may hold, and 0xFF in the low byte of the first count makes that category claim at
    // least 255 records.
    struct Case {
        const char* what;
        bool illegal;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"a legal name of 32 characters", false, 100, 32},
        {"an illegal name of 65 characters", true, 0, 65},
        {"a category running past the records", false, 4, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = Bytes(c.illegal ? illegal : legal);
        b[c.at] = c.value;
        CBuffer s;
        s.SetData(b.data(), uint32_t(b.size()));
        if (c.illegal) EXPECT_EQ(CIllegalEconomy().Load(s), 0);
        else EXPECT_EQ(CEconomyTables().Load(s), 0);
    }
    // Every cut of the form fails without reading past it.
    const std::vector<uint8_t> whole = Bytes(legal);
    // Steps through the lengths by 97 to keep the test quick. It begins with an empty buffer and
    // stays below the full length, which would load.
    for (size_t n = 0; n < whole.size(); n += 97) {
        CBuffer s;
        s.SetData(whole.data(), uint32_t(n));
        EXPECT_EQ(CEconomyTables().Load(s), 0) << n;
    }
}

TEST_F(EconomyTest, RandomiseDemandTakesOneDrawPerRecordOfTheTradingCategoriesAndClamps) {
    ASSERT_EQ(LoadAll(Small()), 1);
    const uint32_t seed = 99;
    GameRandomSeed(seed);
    m_Legal.RandomiseDemand();
    // Five numbers are predicted although four are used: the next GameRandom must give the fifth,
    // which fails if the method draws once too often or too seldom.
    const std::vector<int32_t> r = Draws(seed, 5);
    EXPECT_EQ(GameRandom(), r[4]) << "four draws: categories 0, 1, 4 and 7";
    // Records by code: 0 at index 0, 1 at 1, 4 at 3, 7 at 7; the others keep their demand.
    const int index[4] = {0, 1, 3, 7};
    const int code[4] = {0, 1, 4, 7};
    for (int i = 0; i < 4; ++i) {
        // The draw scales demand by 90 to 110 percent, in whole numbers. For code 0 a remainder of
        // 0 gives 900, which is raised to 950; for code 7 a remainder of 20 gives 1870, which is
        // lowered to 1700.
        int expected = (1000 + 100 * code[i]) * (90 + r[size_t(i)] % 21) / 100;
        expected = expected < 950 ? 950 : (expected > 1700 ? 1700 : expected);
        EXPECT_EQ(m_Legal.m_Records[size_t(index[i])].m_nDemand, expected) << code[i];
    }
    // Index 2 is code 2 and index 4 is code 3, neither of which trades, so they keep 1000 + 100 *
    // code.
    EXPECT_EQ(m_Legal.m_Records[2].m_nDemand, 1200);
    EXPECT_EQ(m_Legal.m_Records[4].m_nDemand, 1300);

    // A demand far outside the range is clamped to it.
    m_Legal.m_Records[0].m_nDemand = 10;
    // The starting values make the result independent of the draw: 10 is at most 11 after scaling,
    // and 100000 is at least 90000.
    m_Legal.m_Records[1].m_nDemand = 100000;
    m_Legal.RandomiseDemand();
    EXPECT_EQ(m_Legal.m_Records[0].m_nDemand, 950);
    EXPECT_EQ(m_Legal.m_Records[1].m_nDemand, 1700);
}

TEST_F(EconomyTest, WeeklyDriftFollowsTheTrendWithoutClamping) {
    ASSERT_EQ(LoadAll(Small()), 1);
    // The roll and the trend are added in a signed byte, which is kept as the last roll, and its
    // sign decides. Negative raises demand by the step and lowers the trend by one, positive does
    // the reverse, and 0 changes neither. So -10 + 15 = 5 lowers demand and takes the trend to 16,
    // while 50 + 100 = 150 wraps to -106 and raises demand.
    struct Case {
        const char* what;
        int roll;  // wanted roll -50..50
        int8_t trend;
        int8_t lastRoll, trendAfter;
        int demandChange;
    } cases[] = {
        // step = ((950 + 1700) / 2 + 99) / 100 = 14 (one hundredth, rounded up)
        {"roll 0, trend 0: nothing but the last roll", 0, 0, 0, 0, 0},
        {"negative: demand up, trend down", -20, 0, -20, -1, 14},
        {"positive: demand down, trend up", 30, 0, 30, 1, -14},
        {"the trend adds to the roll", -10, 15, 5, 16, -14},
        {"trend 127 and a positive result wraps", -10, 127, 117, -128, -14},
        {"the sum wraps past 127 too", 50, 100, -106, 99, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEconomicsRecord& r = m_Legal.m_Records[0];
        // The four drifting records, given by index, get the same trend. Only record 0 is checked,
        // the one that uses the first draw after seeding.
        for (int i : {0, 1, 3, 7}) m_Legal.m_Records[size_t(i)].m_cTrend = c.trend;
        r.m_nDemand = 5000;  // far above the maximum: the drift does not clamp
        // Searches for a seed whose first number gives the wanted roll: for -20 the remainder by
        // 101 must be 30.
        GameRandomSeed(SeedWhere([&](int32_t v) { return v % 101 - 50 == c.roll; }));
        m_Legal.WeeklyDrift();
        EXPECT_EQ(r.m_cLastRoll, c.lastRoll);
        EXPECT_EQ(r.m_cTrend, c.trendAfter);
        EXPECT_EQ(r.m_nDemand, 5000 + c.demandChange);
    }
    EXPECT_EQ(m_Legal.m_Records[2].m_cLastRoll, 0) << "empty land does not drift";
}

// The generated data keeps a city's businesses trading: every row whose demand moves each week
// holds its demand within its range (a range of 0 to 0 drove the corner businesses' demand to 0),
// and in every district most income groups earn more than the dearest running cost there (the
// low income values that headquarters look for stay with a few groups).
TEST_F(EconomyTest, TheDefaultDataKeepsDemandInRangeAndMostBusinessesEarningInEveryDistrict) {
    const dq::EconomyData d = dq::defaultEconomy();
    for (const dq::LegalGroup& g : d.groups) {
        // The same four categories that RandomiseDemand changes; the demand of the others does not
        // move, so their range is not tested.
        if (g.category != 0 && g.category != 1 && g.category != 4 && g.category != 7) continue;
        for (const dq::LegalRow& r : g.rows) {
            EXPECT_LE(r.demandMin, r.demand) << r.name;
            EXPECT_LE(r.demand, r.demandMax) << r.name;
        }
    }
    const dq::DistrictTable& income = d.incomeGroups;
    const dq::DistrictTable& costs = d.runningCosts;
    ASSERT_EQ(income.values.size(), size_t(16 * income.columns));
    for (int row = 0; row < 16; ++row) {
        // Starting at 0 means that an income group has to earn more than nothing to count, even
        // where no cost is above 0.
        int16_t dearest = 0;
        for (int c = 0; c < costs.columns; ++c) dearest = std::max(dearest, costs.values[size_t(row * costs.columns + c)]);
        int earning = 0;
        for (int c = 0; c < income.columns; ++c) earning += income.values[size_t(row * income.columns + c)] > dearest;
        // Half the columns plus one is a strict majority: 5 of 8, or 4 of 7.
        EXPECT_GE(earning, income.columns / 2 + 1) << "district row " << row;
    }
}

TEST_F(EconomyTest, GetProfitReadsTheLevelColumn) {
    dq::EconomyData d = dq::defaultEconomy();
    ASSERT_EQ(LoadAll(d), 1);
    const int A = d.profitColumns;
    CIllegalBusinessRecord& r = m_Illegal.m_Records[4];
    const int row = r.m_bProfitRow;
    struct Case {
        int level, column;
    } cases[] = {{0, 0}, {63, 0}, {64, 1}, {64 * A - 1, A - 1}, {64 * A, A - 1}, {1 << 20, A - 1}};
    // A column spans 64 levels, and levels past the last column stay on it. Level 63 is still
    // column 0 and 64 is column 1; 64 * A would be column A, one too far, and reads A - 1.
    for (const Case& c : cases) {
        r.m_nLevel = c.level;
        EXPECT_EQ(m_Illegal.GetProfit(4), d.profit[size_t(row * A + c.column)]) << c.level;
    }
    // There are 15 records, 0 to 14, so 15 and -1 lie just outside on either side and give 0.
    EXPECT_EQ(m_Illegal.GetProfit(15), 0);
    EXPECT_EQ(m_Illegal.GetProfit(-1), 0);
    r.m_bProfitRow = static_cast<uint8_t>(d.profitRows);  // a row beyond the matrix
    EXPECT_EQ(m_Illegal.GetProfit(4), 0);
}

TEST_F(EconomyTest, ClearReturnsToTheConstructedState) {
    ASSERT_EQ(LoadAll(dq::defaultEconomy()), 1);
    // The level is moved off its starting value of 100 first, so that the check after Clear shows
    // a reset and not a value left alone.
    m_Legal.m_bEconomyLevel = 80;
    m_Legal.m_GangRunTotals[0] = 3;
    m_Legal.Clear();
    m_Illegal.Clear();
    EXPECT_EQ(m_Legal.m_bEconomyLevel, 100);
    EXPECT_EQ(m_Legal.GetRecordCount(), 0);
    // With no records left, even index 0 is out of range and gives a null pointer, which callers
    // must expect after Clear.
    EXPECT_EQ(m_Legal.GetRecord(0), nullptr);
    EXPECT_EQ(m_Legal.m_nCount[kCatCommercial], 0);
    EXPECT_EQ(m_Legal.m_GangRunTotals[0], 0);
    EXPECT_EQ(m_Legal.m_IncomeGroups.columns, 0);
    EXPECT_TRUE(m_Legal.m_MarketShare.empty());
    EXPECT_EQ(m_Illegal.m_Columns, 0);
    EXPECT_EQ(m_Illegal.m_Records[0].m_szName, "");
    EXPECT_EQ(m_Illegal.GetProfit(0), 0);
}

}  // namespace
