// The street lines' names: distinct entries of the two name files, drawn from the game
// generator, the lines beside the tram lines repeating their names, and files that are
// missing or too short.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/street_names.h"
#include "host/files.h"
#include "tables_fixture.h"

namespace dq = datakit::quellatro;

namespace {

// Splits at line feeds and drops one trailing carriage return, so names from CR LF text compare
// equal to the stored ones. Empty lines stay in the result, which keeps an index equal to the
// entry's number.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

class StreetNamesTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // The tests pass relative names such as Data\street.ver, so the scratch folder has to be
        // current before they load or delete files.
        host::setCurrentDirectory(m_Install.path().string());
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        const int columns[4] = {3, 12, 25, 36}, rows[4] = {4, 10, 20, 28};
        for (int i = 0; i < 4; ++i) {
            m_City->m_TramLinesX[i].m_Coord = columns[i];
            m_City->m_TramLinesY[i].m_Coord = rows[i];
        }
    }
    void TearDown() override {
        // The global pointer goes first, so it never points at a destroyed city.
        g_pCity = nullptr;
        m_City.reset();
        TablesTest::TearDown();
    }
    void WriteDefaults() {
        Write("Data\\street.ver", dq::streetNamesText(dq::kVerticalStreetNames, false));
        Write("Data\\street.hor", dq::streetNamesText(dq::kHorizontalStreetNames, true));
    }
    /// The names the lines get, worked out apart from the city: n distinct draws from the
    /// seed's sequence, each line the entry it drew.
    static std::vector<std::string> Expected(const std::vector<std::string>& entries, int n, int count,
                                             uint32_t& seed) {
        std::vector<int> drawn;
        while (int(drawn.size()) < n) {
            seed = seed * 214013u + 2531011u;
            const int e = int((seed >> 16) & 0x7FFF) % count;
            if (std::find(drawn.begin(), drawn.end(), e) == drawn.end()) drawn.push_back(e);
        }
        std::vector<std::string> names;
        // An entry past the end of the list becomes an empty name.
        for (int e : drawn) names.push_back(e < int(entries.size()) ? entries[size_t(e)] : "");
        return names;
    }
    std::unique_ptr<city> m_City;
};

TEST_F(StreetNamesTest, EveryLineGetsADistinctDrawnEntryAndTramLinesShareTheirNames) {
    WriteDefaults();
    GameRandomSeed(2024);
    ASSERT_EQ(m_City->LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);

    uint32_t seed = 2024;
    // The seed is passed by reference and runs on into the horizontal draws, so the vertical names
    // must be worked out first.
    std::vector<std::string> vert = Expected(Lines(dq::streetNamesText(509, false)), 41, 509, seed);
    for (const CTramLine& l : m_City->m_TramLinesX) vert[size_t(l.m_Coord + 1)] = vert[size_t(l.m_Coord)];
    std::vector<std::string> horz = Expected(Lines(dq::streetNamesText(448, true)), 33, 448, seed);
    for (const CTramLine& l : m_City->m_TramLinesY) horz[size_t(l.m_Coord + 1)] = horz[size_t(l.m_Coord)];

    std::set<std::string> distinctVert, distinctHorz;
    for (int i = 0; i <= 40; ++i) {
        // Checked before the comparison, because building a string from a null pointer is
        // undefined.
        ASSERT_NE(m_City->m_VertStreetNames[i], nullptr);
        EXPECT_EQ(m_City->m_VertStreetNames[i], vert[size_t(i)]) << i;
        distinctVert.insert(m_City->m_VertStreetNames[i]);
    }
    for (int j = 0; j <= 32; ++j) {
        ASSERT_NE(m_City->m_HorzStreetNames[j], nullptr);
        EXPECT_EQ(m_City->m_HorzStreetNames[j], horz[size_t(j)]) << j;
        distinctHorz.insert(m_City->m_HorzStreetNames[j]);
    }
    EXPECT_EQ(distinctVert.size(), 41u - 4u) << "only the four tram-line repeats coincide";
    EXPECT_EQ(distinctHorz.size(), 33u - 4u);
    for (const CTramLine& l : m_City->m_TramLinesX)
        EXPECT_STREQ(m_City->m_VertStreetNames[l.m_Coord + 1], m_City->m_VertStreetNames[l.m_Coord]);
}

TEST_F(StreetNamesTest, MissingOrShortFilesGiveZeroAndEmptyNames) {
    struct Case {
        const char* name;
        bool writeVertical;
        int horizontalEntries;  // -1: no file
    };
    const Case cases[] = {{"no files", false, -1}, {"no horizontal file", true, -1}, {"a short file", true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the preceding case would otherwise be loaded again.
        host::deleteFile("Data\\street.ver");
        host::deleteFile("Data\\street.hor");
        if (c.writeVertical) Write("Data\\street.ver", dq::streetNamesText(509, false));
        if (c.horizontalEntries >= 0)
            Write("Data\\street.hor", dq::streetNamesText(size_t(c.horizontalEntries), true));
        GameRandomSeed(5);
        EXPECT_EQ(m_City->LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 0);
        int empty = 0;
        for (char* n : m_City->m_VertStreetNames) {
            ASSERT_NE(n, nullptr);
            empty += n[0] == 0;
        }
        // With the vertical file present its 41 names survive the failure of the horizontal one,
        // although the result is 0.
        EXPECT_EQ(empty, c.writeVertical ? 0 : 41);
        int emptyHorz = 0;
        for (char* n : m_City->m_HorzStreetNames) {
            ASSERT_NE(n, nullptr);
            emptyHorz += n[0] == 0;
        }
        if (c.horizontalEntries < 0) {
            EXPECT_EQ(emptyHorz, 33);
        } else {
            // About 33 * 20 / 448, or one to two, of the draws should fall within the twenty
            // entries. The fixed seed makes the outcome repeatable.
            EXPECT_GT(emptyHorz, 20) << "most drawn entries lie beyond the twentieth";
            EXPECT_LT(emptyHorz, 33);
        }
    }
}

TEST_F(StreetNamesTest, ALongEntryIsCutToThirtyOneCharacters) {
    // Only entry 0 starts with X, so the first letter is enough to recognise it.
    std::string text = std::string(80, 'X') + "\r\n";
    for (int i = 1; i < 509; ++i) text += "Line " + std::to_string(i) + "\r\n";
    Write("Data\\street.ver", text);
    Write("Data\\street.hor", dq::streetNamesText(448, true));
    // Draw entry 0 for some line: a seed whose draws include 0 among the first 41.
    for (uint32_t seed = 1; seed < 5000; ++seed) {
        // A seed draws entry 0 with a chance of about 41 in 509, so a few dozen tries normally
        // suffice.
        GameRandomSeed(seed);
        m_City->LoadStreetNames("Data\\street.ver", "Data\\street.hor");
        for (char* n : m_City->m_VertStreetNames)
            if (n[0] == 'X') {
                EXPECT_EQ(std::string(n), std::string(31, 'X'));
                return;
            }
    }
    FAIL() << "no seed drew the long entry";
}

}  // namespace
