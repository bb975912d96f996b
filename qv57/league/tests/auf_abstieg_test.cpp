// Promotion and relegation: the exchange of two clubs' numbers with everything that belongs to
// them, the season turn's moves between the levels, forced relegations and a dissolved club,
// and the promotion round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "game_fixture.h"
#include "league/auf_abstieg.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/system/memory.h"

namespace {

// These tests run the club exchange, the season turn and the promotion round on a freshly started
// game. Before the test body, SetUp gives each of the teams 0 to 167 its own number as a tag;
// afterwards Team_Herkunft[number] tells which club now holds that number. A season turn test
// fills in results with ranked, sets the manager, the promotion round's record and Lcg_State,
// calls Auf_Abstieg and compares tags. The tables are globals, so whatever a test needs must be
// set after SetUp and before the call under test.
class Promotion : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        // Each club carries its own number as a tag that moves with it.
        for (int t = 0; t < 168; ++t) Team_Herkunft[t] = uint16_t(t);
        std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
    }
    void TearDown() override {
        Wettbewerbe_Zuruecksetzen();
        GameTest::TearDown();
    }
    /// A finished season in which the club of the lower number wins every match.
    static void ranked(int league) {
        // The matchday count is halved because Paarungen_Holen takes the length of one half of the
        // season as well as the matchday, which counts from 1.
        const int first = Liga_Erster_Verein[league], half = Liga_Spieltage[league] / 2;
        for (int d = 0; d < Liga_Spieltage[league]; ++d) {
            uint16_t pairs[20];
            Paarungen_Holen(pairs, d + 1, half, Liga_Plan(league), first);
            // A matchday has ten result bytes whatever the league's size, hence d * 10 + m. The
            // first club's goals are in the upper four bits: the pair 3, 7 gives 0x10 and the pair
            // 7, 3 gives 0x01, so club 3 wins both times.
            for (int m = 0; m < Liga_Groesse[league] / 2; ++m)
                Liga_Ergebnisse[league][d * 10 + m] = pairs[2 * m] < pairs[2 * m + 1] ? 0x10 : 0x01;
        }
        Liga_Spieltag[league] = Liga_Spieltage[league];
    }
    static void all_ranked() {
        for (int l = 0; l < 5; ++l) ranked(l);
    }
    // Collects the clubs that now hold the league's numbers. The numbers of a league stay fixed
    // and the clubs move through them, so a tag absent from the set has left the league.
    static std::set<int> tags_of(int league) {
        std::set<int> tags;
        for (int i = 0; i < Liga_Groesse[league]; ++i) tags.insert(Team_Herkunft[Liga_Erster_Verein[league] + i]);
        return tags;
    }
};

struct Tabelle_Bytes {
    const char* name;
    const void* data;
    size_t bytes;
};

// Lengths are in bytes: a count times 2 or 4 for 16-bit or 32-bit entries, and sizeof only where
// the name is an array. A table added here is covered by the double exchange test without further
// changes.
std::vector<Tabelle_Bytes> keyed_tables() {
    return {
        {"Team_Name", Team_Name, 2 * Anzahl_Teams},
        {"Team_Bonus", Team_Bonus, size_t(Anzahl_Teams)},
        {"Team_Trikot", Team_Trikot, sizeof Team_Trikot},
        {"Team_Wappen", Team_Wappen, 2 * Anzahl_Teams},
        {"Team_Sprachnummer", Team_Sprachnummer, 2 * Anzahl_Teams},
        {"Team_Taktik", Team_Taktik, 2 * Anzahl_Teams},
        {"Team_Merkmale", Team_Merkmale, 2 * Anzahl_Teams},
        {"Team_Herkunft", Team_Herkunft, 2 * Anzahl_Teams},
        {"Verein_Kurzname", Verein_Kurzname, 2 * Anzahl_Vereine},
        {"Verein_Basiswert", Verein_Basiswert, 4 * Anzahl_Vereine},
        {"Verein_Dauerkarten", Verein_Dauerkarten, sizeof Verein_Dauerkarten},
        {"Verein_Dauerkartenpreis", Verein_Dauerkartenpreis, sizeof Verein_Dauerkartenpreis},
        {"Verein_Text", Verein_Text, 2 * Anzahl_Vereine},
        {"Verein_Ort_X", Verein_Ort_X, 2 * Anzahl_Vereine},
        {"Verein_Ort_Y", Verein_Ort_Y, 2 * Anzahl_Vereine},
        {"Verein_Rekorde", Verein_Rekorde, size_t(Rekorde_Groesse)},
        {"Verein_Stadion", Verein_Stadion, sizeof Verein_Stadion},
        {"Tabellenverlauf", Tabellenverlauf, size_t(Tabellenverlauf_Groesse) * Anzahl_Ligavereine},
        {"Kader_Slots", Kader_Slots, 2 * size_t(Slot_Tabelle_Groesse)},
        {"Liga_Sieger", Liga_Sieger, sizeof Liga_Sieger},
        {"Ligapokal_Teilnehmer", Ligapokal_Teilnehmer, sizeof Ligapokal_Teilnehmer},
        {"Pokal_Teilnehmer", Pokal_Teilnehmer, sizeof Pokal_Teilnehmer},
        {"UEFA_Teilnehmer", UEFA_Teilnehmer, sizeof UEFA_Teilnehmer},
        {"Titeltraeger", Titeltraeger, sizeof Titeltraeger},
        {"Manager_Daten", Manager_Daten, sizeof Manager_Daten},
        {"Manager_Verein_Info", Manager_Verein_Info, sizeof Manager_Verein_Info},
        {"Angebote", Angebote, sizeof Angebote},
        {"Transferliste", Transferliste, sizeof Transferliste},
    };
}

// Copies the tables' bytes in the order of keyed_tables, so index i means the same table in both.
// The explicit length keeps zero bytes inside the strings; a null table gives an empty one.
std::vector<std::string> snapshot() {
    std::vector<std::string> s;
    for (const auto& t : keyed_tables())
        s.emplace_back(t.data ? std::string(static_cast<const char*>(t.data), t.bytes) : std::string());
    return s;
}

TEST_F(Promotion, ExchangingTwiceChangesNothingAndOnceMovesEverything) {
    struct Case {
        uint16_t a, b;
        bool squads;
    } cases[] = {{3, 20, true}, {95, 130, true}, {10, 150, false}, {150, 160, false}};
    // Each round plants both clubs in tables that refer to clubs by number, then takes the
    // snapshot, so the second exchange must restore these references too.
    for (const Case& c : cases) {
        Pokal_Teilnehmer[7] = c.a;
        Titeltraeger[1] = c.b;
        Manager_U16_Setzen(0, MD::Verein, c.a);
        Manager_U16_Setzen(1, MD::Vereinsliste + 4, c.b);
        Manager_Verein_Info[2][c.a][0] = 0x21;
        Angebote[4][8] = 1;
        // The club number is stored low byte first; the largest c.a here is 150, so the high byte
        // is 0.
        Angebote[4][2] = uint8_t(c.a);
        Angebote[4][3] = 0;
        // Three fields share the word: bits 0-11 hold 0x123, ten bits from 12 one club and ten
        // bits from 22 the other. For 3 and 20 this is 0x05003123, and 0x00C14123 after the
        // exchange.
        Transferliste[9] = 0x123u | uint32_t(c.a) << 12 | uint32_t(c.b) << 22;
        Verein_Stadion[c.a][50] = 77;
        Verein_Stadion[c.b][50] = 11;
        uint16_t fa, fb;
        uint8_t na, nb;
        Get_Kader_Bereich(c.a, &fa, &na);
        Get_Kader_Bereich(c.b, &fb, &nb);
        // The third squad slot stands for the whole squad; it is read only when the club has slots
        // at all.
        const uint16_t squad_a = na ? Kader_Slots[fa + 2] : 0;
        const auto before = snapshot();
        Vereine_Tauschen(c.a, c.b);
        EXPECT_EQ(Team_Herkunft[c.b], c.a);
        EXPECT_EQ(Verein_Stadion[c.b][50], 77) << "the stadium goes with the club";
        EXPECT_EQ(Pokal_Teilnehmer[7], c.b);
        EXPECT_EQ(Titeltraeger[1], c.a);
        EXPECT_EQ(Manager_Verein(0), c.b) << "the manager goes with the club";
        EXPECT_EQ(Manager_U16(1, MD::Vereinsliste + 4), c.a);
        EXPECT_EQ(Manager_Verein_Info[2][c.b][0], 0x21);
        EXPECT_EQ(Angebote[4][2], c.b);
        if (c.squads) {
            EXPECT_EQ(Kader_Slots[fb + 2], squad_a) << "the squad goes with the club";
            EXPECT_EQ(Transferliste[9], 0x123u | uint32_t(c.b) << 12 | uint32_t(c.a) << 22);
        } else if (nb == 0 && na) {
            EXPECT_EQ(Kader_Slots[fa + 2], squad_a) << "no squad exchange with a club outside the leagues";
        }
        Vereine_Tauschen(c.a, c.b);
        const auto after = snapshot();
        const auto tables = keyed_tables();
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_TRUE(before[i] == after[i]) << tables[i].name << " after exchanging " << c.a << " and " << c.b << " twice";
    }
    const auto before = snapshot();
    Vereine_Tauschen(5, 200);
    EXPECT_TRUE(before == snapshot()) << "a team of 168 or above exchanges nothing";
}

TEST_F(Promotion, TheSeasonTurnMovesTheClubsBetweenTheLevels) {
    Manager_U16_Setzen(0, MD::Verein, 8);
    all_ranked();
    Lcg_State = 100000;  // no club is dissolved
    // The records are plain bytes, so a 16-bit club number is written low byte first.
    auto put16 = [](int record, int offset, uint16_t v) {
        Wettbewerbe[record][offset] = uint8_t(v);
        Wettbewerbe[record][offset + 1] = uint8_t(v >> 8);
    };
    // The winner comes from league 3 (numbers from 54) and the runner-up from league 2 (from 36).
    // They go up beside the two champions 36 and 54, so four clubs of league 1 must make room.
    put16(35, WB::Sieger, 55);
    put16(35, WB::Zweiter, 37);
    const uint16_t squad_89 = Kader_Slots[16 * 89 + 8 * 90];
    // Squads have 24 slots here, so club 17 starts at 408. It changes places with 18, and its
    // first player is expected at 24 * 18 = 432 afterwards.
    const uint16_t squad_17 = Kader_Slots[24 * 17];
    Auf_Abstieg();
    struct Case {
        int number, tag;
    } cases[] = {
        {15, 20}, {16, 19}, {17, 18}, {18, 17}, {19, 16}, {20, 15},  // last against first
        {35, 37}, {34, 36}, {33, 55}, {32, 54},                      // the promotion round pays off
        {37, 35}, {36, 34}, {55, 33}, {54, 32},
        {53, 72}, {52, 73}, {71, 74}, {70, 75},  // the fourth level's best four go up
        {72, 53}, {73, 52}, {74, 71}, {75, 70},
        {0, 0},   {14, 14}, {8, 8},  {31, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(Team_Herkunft[c.number], c.tag) << "number " << c.number;
    for (int number = 87; number <= 89; ++number)
        EXPECT_GE(Team_Herkunft[number], 138) << "a further club takes number " << number;
    // The three clubs that dropped out must turn up among the numbers 138 to 167, which shows they
    // were exchanged and not overwritten. Which number each one gets is left open.
    const std::set<int> gone = {87, 88, 89};
    int found = 0;
    for (int t = 138; t < 168; ++t) found += gone.count(Team_Herkunft[t]) != 0;
    EXPECT_EQ(found, 3);
    EXPECT_EQ(Kader_Slots[16 * 89 + 8 * 90], squad_89) << "no squads change at the lowest level";
    EXPECT_EQ(Kader_Slots[24 * 18], squad_17) << "league clubs take their squads along";
    EXPECT_EQ(Manager_Verein(0), 8);
    EXPECT_EQ(Manager_Daten[0][MD::Liga], 0);
}

TEST_F(Promotion, WithoutAPromotionRoundTwoPairsChange) {
    Manager_U16_Setzen(0, MD::Verein, 8);
    all_ranked();
    Lcg_State = 100000;
    // Both bytes of the winner are cleared; with winner 0 only the champions 36 and 54 go up,
    // against 35 and 34.
    Wettbewerbe[35][WB::Sieger] = Wettbewerbe[35][WB::Sieger + 1] = 0;
    Auf_Abstieg();
    EXPECT_EQ(Team_Herkunft[35], 36);
    EXPECT_EQ(Team_Herkunft[34], 54);
    EXPECT_EQ(Team_Herkunft[33], 33) << "only two relegated clubs of league 1 go down";
    EXPECT_EQ(Team_Herkunft[32], 32);
}

TEST_F(Promotion, ForcedRelegations) {
    struct Case {
        uint16_t club;
        std::set<int> down;
        int news;
    } cases[] = {
        {8, {8, 16, 17}, 1},    // seventh or worse and at risk: forced down, one place less
        {3, {15, 16, 17}, 0},   // sixth or better is never forced down
        {16, {15, 16, 17}, 1},  // a forced relegation counts against the places
    };
    for (const Case& c : cases) {
        // SetUp has already run for the first case; the later ones need a new game, since the turn
        // before has moved clubs and written news.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        Manager_U16_Setzen(0, MD::Verein, c.club);
        // The season's fees reached the expense limit of the pending condition.
        Manager_Daten[0][MD::Auflage] = 0x40 | 10;
        Manager_I32_Setzen(0, MD::Transferausgaben, 1000000);
        all_ranked();
        Lcg_State = 100000;
        Auf_Abstieg();
        // Tags equal numbers before the turn, so the tags 0 to 17 missing from league 0 are the
        // clubs that went down.
        std::set<int> down;
        for (int t = 0; t < 18; ++t)
            if (!tags_of(0).count(t)) down.insert(t);
        EXPECT_EQ(down, c.down) << "club " << c.club;
        EXPECT_EQ(news_with("Schwerer R"), c.news) << "club " << c.club;
    }
}

TEST_F(Promotion, ADissolvedClubGoesDownWithItsNews) {
    Manager_U16_Setzen(0, MD::Verein, 8);
    all_ranked();
    Lcg_State = 12500;  // the draw for league 0 is 0, the one for league 1 is not
    Auf_Abstieg();
    std::set<int> down;
    for (int t = 0; t < 18; ++t)
        if (!tags_of(0).count(t)) down.insert(t);
    // This must stop the test on a wrong count, because begin() of an empty set may not be
    // dereferenced below.
    ASSERT_EQ(down.size(), 3u);
    EXPECT_TRUE(down.count(17) && down.count(16));
    // The set is sorted and holds 16 and 17, so its smallest entry is the third club, the
    // dissolved one. It uses up one of the three places, and 15 stays up unless it is the one
    // drawn.
    const int dissolved = *down.begin();
    EXPECT_GE(dissolved, 10);
    EXPECT_LE(dissolved, 15);
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would become part of it.
    EXPECT_EQ(news_with("Gro\xE1" "e Trauer"), 1);
}

TEST_F(Promotion, ThePromotionRoundTakesTheSecondAndThirdOfBothRegionalLeagues) {
    for (int l = 2; l <= 3; ++l) {
        Liga_Spieltag[l] = 34;
        for (int i = 0; i < 18; ++i) {
            // A history word packs three matchdays of five bits each. Matchday 34 is in word (34 -
            // 1) / 3 = 11 with remainder 0, so its place is in the lowest bits, at byte 2 * 11.
            uint8_t* w = Tabellenverlauf + Tabellenverlauf_Groesse * (Liga_Erster_Verein[l] + i) + 2 * 11;
            w[0] = uint8_t(i), w[1] = 0;
        }
    }
    std::fill(std::begin(Aktive_Wettbewerbe), std::end(Aktive_Wettbewerbe), 20);
    Aufstiegsrunde_Anlegen();
    // Places count from 0 and club i of a league was given place i, so second and third are 36 +
    // 1, 36 + 2, 54 + 1 and 54 + 2.
    const uint16_t field[4] = {37, 38, 55, 56};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Hallen_Teilnehmer[i], field[i]);
    for (uint16_t r : Hallen_Ergebnisse) EXPECT_EQ(r, NICHT_GESPIELT);
    EXPECT_NE(std::find(std::begin(Aktive_Wettbewerbe), std::end(Aktive_Wettbewerbe), AUFSTIEGSRUNDE),
              std::end(Aktive_Wettbewerbe));
}

TEST_F(Promotion, ANewGamesClubChoiceMovesTheClubIntoTheChosenLeague) {
    // The game from the fixture's SetUp is dropped and only the base SetUp is run again, because
    // the league answer has to be in place before newGame uses it.
    TearDown();
    GameTest::SetUp();
    // The answer is one higher than the league number: 3 selects league 2.
    Menue_Antworten.Liga[0] = 3;  // league 2
    newGame(1, 2, 4, 5);
    EXPECT_EQ(Get_Liga(Manager_Verein(0)), 2);
    // Team_Merkmale moves along when two clubs are exchanged, so finding the mark at the manager's
    // number shows that he was not simply given another club.
    EXPECT_EQ(Team_Merkmale[Manager_Verein(0)] & 0x1000, 0x1000) << "the marked club itself moved";
}

}  // namespace
