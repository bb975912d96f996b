// The shipped calendar and settings, the sizes of the tables, and the default data set the
// data kit writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "datakit/qv57/texts.h"
#include "league/basisdaten.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "world_fixture.h"

namespace {

// Checks the built-in tables directly, then writes the default data set to disk and checks it
// twice: as raw files and as the world the game makes of them. The calendar and settings tests
// need no files. The data test has to call writeData before it reads anything, and
// Basisdaten_Laden before it looks at clubs, players and referees, because those checks use the
// loaded tables.
TEST(Calendar, EveryLeagueAndCompetitionHasItsDays) {
    int league_days[5] = {}, kind_days[9] = {};
    for (int d = 0; d < 366; ++d) {
        const uint16_t w = Kalender_Vorlage[d];
        // With bit 14 set the low bits are a number and not flags: 0x4005 would otherwise count as
        // a match day of leagues 0 and 2. The second pass below compares these words whole.
        if (w & 0x4000) continue;  // the special days
        // Bits 0 to 4 stand for the leagues and bits 5 to 13 for the nine competition kinds, so
        // 0x0021 is a day of league 0 and of kind 0.
        for (int b = 0; b < 5; ++b) league_days[b] += (w >> b) & 1;
        for (int k = 0; k < 9; ++k) kind_days[k] += (w >> (5 + k)) & 1;
        if (d >= 150 && d <= 200) {
            EXPECT_EQ(w & 0x1F, 0) << "no league match in the winter break, day " << d;
        }
    }
    EXPECT_EQ(league_days[0], 34);
    EXPECT_EQ(league_days[2], 34);
    EXPECT_EQ(league_days[3], 34) << "the fifth league";
    EXPECT_EQ(league_days[4], 22) << "the foreign leagues";
    const int kinds[9] = {6, 12, 13, 9, 7, 10, 5, 6, 3};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(kind_days[k], kinds[k]) << "kind " << k;
    int indoor = 0, promotion = 0, intertoto = 0;
    for (int d = 0; d < 366; ++d) {
        indoor += Kalender_Vorlage[d] == 0x4002;
        promotion += Kalender_Vorlage[d] == 0x4004;
        intertoto += Kalender_Vorlage[d] == 0x4005;
    }
    EXPECT_EQ(indoor, 12);
    EXPECT_EQ(promotion, 6);
    EXPECT_EQ(intertoto, 12);
    EXPECT_EQ(Kalender_Vorlage[1], 0x4006);
}

TEST(Settings, TheShippedValues) {
    const uint8_t delays[20] = {0, 30, 20, 16, 26, 2, 20, 2, 5, 44, 0, 50, 20, 100, 100, 50, 200, 200, 200, 200};
    // The table has rows of nine bytes with the delay in the last one. The byte numbers further
    // down follow the same layout: 88 is row 9, column 7.
    for (int row = 0; row < 20; ++row) EXPECT_EQ(Einstellungen_Vorlage[9 * row + 8], delays[row]) << row;
    EXPECT_EQ(Einstellungen_Vorlage[88], 3);
    EXPECT_EQ(Einstellungen_Vorlage[97], 3);
    EXPECT_EQ(Einstellungen_Vorlage[141], 1);
    for (int b : {50, 78, 87, 96, 139, 148, 157}) EXPECT_EQ(Einstellungen_Vorlage[b], 0) << b;
    // The first league's table and the cup's draw are shown, the other tables and draws not.
    for (int row = 0; row < 9; ++row) EXPECT_EQ(Einstellungen_Vorlage[9 * row], row == 0 || row == 5 ? 0 : 1) << row;
}

class DefaultData : public leaguetest::WorldTest {};

TEST_F(DefaultData, TheFilesHaveTheirSizesAndTheWorldIsPlayable) {
    writeData();
    const auto blk = datakit::readFile(file("text", "textd.blk"));
    // The length is little-endian and passes through a signed 16-bit type, so a text block above
    // 32767 bytes turns negative here and fails the next check.
    const int32_t size = int16_t(uint16_t(blk[1] | blk[2] << 8));
    EXPECT_GT(size, 0);
    EXPECT_EQ(blk.size(), size_t(size) + 7);
    int texts = 0;
    // Each text ends with a zero byte, so counting the zeros after the seven header bytes counts
    // the texts.
    for (size_t i = 7; i < blk.size(); ++i) texts += blk[i] == 0;
    EXPECT_EQ(texts, 1382);
    EXPECT_EQ(datakit::readFile(file("daten", "K7.MEN")).size(), 864u);
    const auto dat = datakit::readFile(file("daten", "K7.DAT"));
    // 1408 bytes are 16 records of 88; the 704 after them come to 44 for each record.
    ASSERT_EQ(dat.size(), 1408u + 704u);
    for (int f = 0; f < 16; ++f) {
        const uint8_t* p = dat.data() + 88 * f;
        EXPECT_LT(p[0], 18) << "the keeper in the goal area";
        EXPECT_GE(p[44], 69);
        EXPECT_LE(p[44], 99);
    }
    for (size_t i = 1408; i < dat.size(); ++i) EXPECT_LE(dat[i], 4) << "small role bytes";
    const auto k7d = datakit::readFile(file("daten", "K7D.MAN"));
    const size_t optional = datakit::qv57::k7dOptionalStart(k7d);
    EXPECT_NE(k7d[optional + 400] | k7d[optional + 401] << 8, 204) << "team 200's sample number";
    const size_t capacities = optional + 838 + 5148;
    // Club 50 at byte 200 means four bytes a club; the low two are compared.
    EXPECT_NE(k7d[capacities + 200] | k7d[capacities + 201] << 8, 204) << "club 50's capacity";

    Basisdaten_Laden();
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        int positions[4] = {}, own = 0, players = 0;
        for (int s = first; s < first + count; ++s) {
            const uint16_t p = Kader_Slots[s] & 0x0FFF;
            if (p == Kein_Spieler) continue;
            ++positions[Spieler_Status[p] & 3];
            own += Get_Spieler_Nation(p) == Verein_Nation(club);
            ++players;
        }
        EXPECT_GE(positions[0], 2) << "club " << club;
        for (int pos = 1; pos < 4; ++pos) EXPECT_GE(positions[pos], 3) << "club " << club;
        // At most three players of a squad may come from another nation: with 22 players, 19 must
        // be the club's own.
        EXPECT_GE(own, players - 3) << "club " << club;
    }
    std::set<uint16_t> crests;
    bool derby = false;
    for (int c = 0; c < Anzahl_Vereine; ++c) {
        // The low nine bits are the crest number. The set drops duplicates, so its size below
        // equals the number of clubs only if no two share a crest.
        crests.insert(Team_Wappen[c] & 0x1FF);
        EXPECT_GE(Verein_Basiswert[c], 1000u);
        EXPECT_LE(Verein_Basiswert[c], 76000u);
        EXPECT_LE(Verein_Basisbyte[c], 4);
        // Visits each pair once. The first club is one of the first 168, while its partner may be
        // any later one; a distance of exactly 20, such as 12 by 16, is not yet a derby.
        for (int o = c + 1; o < Anzahl_Vereine && c < 168; ++o) {
            const double dx = Verein_Ort_X[c] - Verein_Ort_X[o], dy = Verein_Ort_Y[c] - Verein_Ort_Y[o];
            derby = derby || std::sqrt(dx * dx + dy * dy) < 20.0;
        }
    }
    EXPECT_EQ(crests.size(), size_t(Anzahl_Vereine));
    EXPECT_TRUE(derby);
    for (int i = 0; i < Anzahl_Schiedsrichter; ++i) {
        EXPECT_STRNE(Pool_Text(Name_Pool_B, Name_Pool_B_Groesse, Schiedsrichter_Name[i]), "");
        EXPECT_EQ(Schiedsrichter_Werte[i] & 0x80, 0);
    }
    for (int t = 0; t < Anzahl_Teams; ++t) {
        EXPECT_STRNE(Team_Name_Text(t), "") << t;
        // Leaves room for the terminating zero within 20 bytes.
        EXPECT_LT(std::strlen(Team_Name_Text(t)), 20u);
    }
}

}  // namespace
