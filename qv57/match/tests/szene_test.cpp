// The match engine: grid primitives, whole seeded scenes and their recordings, and the ball
// carrier's rules for shots beyond the goal line, keepers, possession and offside.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>

#include "match/minuten.h"
#include "szene_fixture.h"

namespace {

using matchtest::SceneTest;

// Folds each byte in by xor before the multiply and lets the unsigned product wrap, so both the
// value and the position of a byte count. An empty range returns the start value. The golden
// recording test depends on these exact constants.
uint64_t fnv(const uint8_t* p, int32_t n) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

TEST(Grid, LinesRunFromStartToEnd) {
    struct Case {
        int x0, y0, x1, y1, count;
    } cases[] = {{0, 0, 0, 0, 1}, {0, 12, 42, 12, 43}, {10, 5, 13, 15, 11}, {30, 20, 20, 18, 11}, {5, 5, 6, 6, 2}};
    // A line holds one cell more than its longer axis spans: 10,5 to 13,15 covers 3 columns and 10
    // rows, hence 11 cells. The longest case needs 43 of the 51 buffer places.
    for (const Case& c : cases) {
        uint8_t xs[51], ys[51];
        const int n = Linie_Berechnen(xs, ys, c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(n, c.count) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(xs[0], c.x0);
        EXPECT_EQ(ys[0], c.y0);
        EXPECT_EQ(xs[n - 1], c.x1);
        EXPECT_EQ(ys[n - 1], c.y1);
        // Both bytes are promoted to int before the subtraction, so a step to the left or upward
        // gives -1 and not 255.
        for (int i = 1; i < n; ++i) {
            EXPECT_LE(std::abs(xs[i] - xs[i - 1]), 1);
            EXPECT_LE(std::abs(ys[i] - ys[i - 1]), 1);
        }
    }
}

TEST_F(SceneTest, GridPlacesOnePlayerOfASidePerCell) {
    emptyScene(0);
    put(3, 20, 12);
    EXPECT_EQ(Feld_Setzen(4, 20, 12, 0), 0) << "the cell is taken in the home grid";
    EXPECT_EQ(Feld_Setzen(14, 20, 12, 1), 1) << "an away player may share it: a duel";
    // Valid columns are 0 to 42 and valid rows 0 to 24. A position outside is refused with 0, the
    // same answer as for a taken cell.
    EXPECT_EQ(Feld_Setzen(5, 43, 12, 0), 0);
    EXPECT_EQ(Feld_Setzen(5, -1, 12, 0), 0);
    EXPECT_EQ(Feld_Setzen(5, 0, 25, 0), 0);
    // The displayed column is the grid column plus one, 20 becoming 21.
    EXPECT_EQ(Szenen_Slot[3].anzeige_x, 21);
    ball(40, 3);
    Feld_Setzen(Ball_Slot, 41, 12, 2);
    EXPECT_EQ(Szene.Ball_X_Vorher, 40);
    EXPECT_EQ(Ball_Im_Tor(), 0);
    // Column 41 was not yet a goal, column 42 in row 13 is. The goal row checked below still
    // belongs to the start in row 3, the only ball position here within rows 0-7.
    Feld_Setzen(Ball_Slot, 42, 13, 2);
    EXPECT_EQ(Ball_Im_Tor(), 1);
    EXPECT_EQ(Szene.Torreihe, 11) << "a ball in rows 0-7 aims at row 11";
}

// Every frame of a recording: positions on the grid, at most one player of a side per cell.
void check_frames() {
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next
    // statement.
    ASSERT_NE(Szenenpuffer, nullptr);
    // A closed recording ends in four bytes: 255, 254, 255 and the result code. Szenenpuffer_Ende
    // must therefore have run before this check, and what lies between header and trailer must be
    // a whole number of frames.
    const int32_t end = Szenenpuffer_Pos - 4;
    ASSERT_EQ((end - Szenen_Kopf) % Szenen_Bildgroesse, 0);
    EXPECT_EQ(Szenenpuffer[end], 255);
    EXPECT_EQ(Szenenpuffer[end + 1], 254);
    EXPECT_EQ(Szenenpuffer[end + 2], 255);
    for (int32_t f = Szenen_Kopf; f < end; f += Szenen_Bildgroesse) {
        const uint8_t* p = Szenenpuffer + f;
        // One set per side, slots 0-10 in the first and 11 upward in the second, so two opponents
        // may share a cell in a duel but two team mates may not. Column 0 means the slot is not on
        // the pitch and is skipped.
        std::set<std::pair<int, int>> cells[2];
        for (int s = 0; s < 23; ++s) {
            ASSERT_LE(p[s], 43) << "frame at " << f;
            ASSERT_LE(p[23 + s], 24);
            if (s == Ball_Slot) {
                ASSERT_GE(p[s], 1) << "the ball is always on the pitch";
            } else if (p[s]) {
                ASSERT_TRUE(cells[s >= 11].insert({p[s], p[23 + s]}).second) << "slot " << s << " frame at " << f;
            }
        }
        // Two stretches of 80 bytes start at offsets 85 and 165 of a frame, and the last byte of
        // each must be zero.
        EXPECT_EQ(p[85 + 79], 0);
        EXPECT_EQ(p[165 + 79], 0);
    }
}

TEST_F(SceneTest, ASeededSceneHasItsGoldenRecording) {
    play(1234);
    Szenenpuffer_Ende();
    // Any change to the order of random draws, the rules or the frame layout alters this hash. On
    // failure the actual hash is printed in hex.
    EXPECT_EQ(fnv(Szenenpuffer, Szenenpuffer_Pos), 0xf28766674cce5803ull) << std::hex << fnv(Szenenpuffer, Szenenpuffer_Pos);
}

TEST_F(SceneTest, SeededScenesRecordSoundFrames) {
    int goals = 0, shots = 0, switches = 0;
    for (uint32_t s = 1; s <= 300; ++s) {
        const int32_t r = play(s * 7919u, s & 1);
        SCOPED_TRACE(s);
        Szenenpuffer_Ende();
        check_frames();
        EXPECT_LE(Szene_Leerlauf, 4);
        // Bit 0 of the scene's result reports a goal and bit 0x80 a change of possession, the same
        // bit that Ballverlust_Pruefen sets.
        goals += r & 1;
        switches += (r & 0x80) != 0;
        shots += Schuss_Erfolgt;
        if (r & 1) {
            EXPECT_NE(Torschuetze, Kein_Spieler);
            EXPECT_EQ(Szenenpuffer[Szenenpuffer_Pos - 1], 1) << "a goal's result code";
        }
    }
    EXPECT_GT(goals, 0);
    EXPECT_GT(shots, goals);
    EXPECT_GT(switches, 0);
}

TEST_F(SceneTest, FourIdleStepsEndTheSceneAsATurnover) {
    emptyScene(0);
    // The four attackers are dazed and stand far from the ball, so no step can reset the idle
    // counter.
    for (int k = 1; k < 5; ++k) put(k, 10 + k, 3), Benommen[k] = 9;
    put(12, 30, 20);
    ball(20, 12);
    for (int step = 0; step < 4; ++step) Aktion_Schritt(0, 0);
    EXPECT_EQ(Szene_Leerlauf, 4) << "nobody of the attacking side reached the ball";
    int32_t result = 0;
    // With four idle steps the scene must stop for every seed, so chance plays no part in this
    // branch.
    for (uint32_t s = 1; s <= 20; ++s) {
        seed(s);
        Szene_Stopp = 0;
        EXPECT_EQ(Ballverlust_Pruefen(0, false, &result), 1);
        EXPECT_EQ(Szene_Stopp, 1);
    }
    EXPECT_EQ(result, 0);
    // The idle counter is cleared so that only the random stop after a change of possession is
    // measured.
    Szene_Leerlauf = 0;
    int stops = 0;
    for (uint32_t s = 1; s <= 200; ++s) {
        // The zone is set anew for each seed because a scene that plays on shifts it, here from 10
        // to 4.
        Zone[3] = Szenen_Zone{10, 20, 5, 9};
        result = 0;
        seed(s * 7919u);
        if (Ballverlust_Pruefen(1, true, &result)) {
            ++stops;
            continue;
        }
        EXPECT_EQ(result, 0x80);
        EXPECT_EQ(Zone[3].min_x, 4) << "the zones move toward the new attackers' goal";
    }
    // Of 200 draws at one half, 100 stops are expected with a standard deviation of about 7, so 25
    // leaves wide room. The seeds are fixed, which makes the count repeatable.
    EXPECT_NEAR(stops, 100, 25) << "a change of possession stops the scene one time in two";
    EXPECT_EQ(Ballverlust_Pruefen(0, false, &result), 0);
}

TEST_F(SceneTest, AnEmptyLineUpPlaceStaysEmpty) {
    // With nine places filled, the second club uses slots 11 to 19, which leaves slots 20 and 21
    // empty in every frame.
    field(m_clubs[1], 9);
    for (uint32_t s = 1; s <= 20; ++s) {
        play(s);
        if (!Szenenpuffer) continue;
        // The recording is not closed here. The bound still includes the last frame, since a frame
        // is far longer than the four bytes taken off.
        for (int32_t f = Szenen_Kopf; f < Szenenpuffer_Pos - 4; f += Szenen_Bildgroesse) {
            EXPECT_EQ(Szenenpuffer[f + 20], 0);
            EXPECT_EQ(Szenenpuffer[f + 21], 0);
            EXPECT_NE(Szenenpuffer[f + 19], 0);
        }
    }
}

TEST_F(SceneTest, ADuelLeftOpenKeepsPossession) {
    emptyScene(0);
    put(5, 20, 12);
    ball(20, 12);
    struct Case {
        bool home, away;
        int from, to;
    } cases[] = {{true, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1},
                 {true, true, 0, 0},  {true, true, 1, 1},  {false, false, 1, 1}};
    // Possession passes only when exactly one side stands on the ball's cell: home alone takes it
    // from side 1. With both sides or neither there, the previous owner keeps it.
    for (const Case& c : cases) {
        Feldbelegung[0][20][12] = c.home ? 6 : 0;
        Feldbelegung[1][20][12] = c.away ? 17 : 0;
        EXPECT_EQ(Ballbesitz(c.from), c.to) << c.home << c.away << c.from;
    }
}

TEST_F(SceneTest, AShotBeyondTheGoalLineEndsTheSceneAndABlockedOneIsACorner) {
    int outs = 0, corners = 0;
    for (uint32_t s = 1; s <= 400 && (outs < 5 || corners < 3); ++s) {
        emptyScene(0);
        put(9, 40, 12);
        put(11, 41, 5);
        if (s & 1) put(14, 41, 12);  // a defender on the line to goal
        ball(40, 12);
        seed(s);
        // The carrier is taken out of his side's grid before his action is called directly, as the
        // keeper and offside tests also do.
        Feldbelegung[0][40][12] = 0;
        const int32_t action = Ballfuehrer_Aktion(9, 0);
        // Action 0 is a shot and end code 1 marks the ball as out; other outcomes of the seed are
        // not counted.
        if (action != 0 || Szene.Endcode != 1) continue;
        ++outs;
        // A miss ends in the last column, in row 10 or 14, just beside the goal.
        EXPECT_TRUE(Szene.Ball_Y == 10 || Szene.Ball_Y == 14) << int(Szene.Ball_Y);
        EXPECT_EQ(Szene.Ball_X, 42);
        EXPECT_EQ(Szene.Standard_Art, Szene.Schuss_Geblockt ? 3 : 0);
        corners += Szene.Standard_Art == 3;
    }
    EXPECT_GE(outs, 5);
    EXPECT_GE(corners, 1);
}

TEST_F(SceneTest, AKeeperInHisOwnHalfNeverShoots) {
    for (int x : {0, 3, 10, 20}) {
        for (uint32_t s = 1; s <= 60; ++s) {
            emptyScene(0, 3);
            put(0, x, 12);
            put(4, x + 8, 6);
            ball(x, 12);
            seed(s);
            Feldbelegung[0][x][12] = 0;
            EXPECT_NE(Ballfuehrer_Aktion(0, 0), 0) << "x " << x << " seed " << s;
        }
    }
}

// The referee's strictness k lets one offside pass in 2k + 3 go on.
TEST_F(SceneTest, OffsideFollowsTheRefereesStrictness) {
    const uint8_t kept = Schiedsrichter_Werte[0];
    for (int k : {0, 3}) {
        Schiedsrichter_Werte[0] = uint8_t(k);
        int passes = 0, on = 0;
        // Seeded once per strictness, so the tries draw on one running random sequence. The
        // counter s only caps their number.
        seed(77);
        for (uint32_t s = 1; passes < 900 && s < 40000; ++s) {
            emptyScene(0, 3);
            put(7, 25, 12);
            // The receiver in column 30 is past both defenders in column 26, with only slot 11
            // between him and the goal line, so each pass to him is offside.
            put(9, 30, 14);
            put(11, 41, 12);
            put(15, 26, 11);
            put(16, 26, 13);
            ball(25, 12);
            Feldbelegung[0][25][12] = 0;
            if (Ballfuehrer_Aktion(7, 0) != 1 || Pass_Empfaenger != 9) continue;
            ++passes;
            on += Szene.Endcode == 0;
        }
        ASSERT_EQ(passes, 900);
        // Strictness 0 expects 1/3 and strictness 3 expects 1/9. With a tolerance of 0.04 the two
        // ranges do not overlap.
        EXPECT_NEAR(double(on) / passes, 1.0 / (2 * k + 3), 0.04) << "strictness " << k;
    }
    Schiedsrichter_Werte[0] = kept;
}

TEST_F(SceneTest, BadRoleBytesCannotHangTheSetUp) {
    uint8_t manager;
    ASSERT_TRUE(Ist_Manager_Verein(m_clubs[0], &manager));
    // The role bytes are set far out of range for the whole line-up. The set-up must still finish,
    // and the zones of occupied slots must stay within columns 0 to 42.
    for (auto& e : Aufstellung[manager]) e[2] = 250, e[3] = 255, e[4] = 255;
    for (uint32_t s = 1; s <= 10; ++s) {
        seed(s);
        ASSERT_EQ(Szene_Aufstellen(m_clubs, 0), 1);
        for (int slot = 0; slot < 11; ++slot) {
            if (!Szenen_Slot_Belegt(slot)) continue;
            EXPECT_LE(Zone[slot].max_x, 42);
            EXPECT_GE(Zone[slot].min_x, 0);
        }
    }
}

}  // namespace

namespace {

TEST_F(SceneTest, KitColoursOfTheSecondClubDifferFromTheFirst) {
    struct Case {
        uint8_t first, second, h, l;
    } cases[] = {{0x21, 0x43, 4, 3}, {0x21, 0x51, 1, 1}, {0x21, 0x21, 2, 2}, {0x11, 0x11, 1, 14}, {0xEE, 0xEE, 14, 15}};
    const uint8_t kept[2] = {Team_Trikot[m_clubs[0]], Team_Trikot[m_clubs[1]]};
    for (const Case& c : cases) {
        Team_Trikot[m_clubs[0]] = c.first;
        Team_Trikot[m_clubs[1]] = c.second;
        // The call with 4094 comes before each case so that the following club counts as the
        // first. The second club's colours are chosen against the first's, so the order of the
        // calls matters.
        Trikotfarben_Waehlen(4094, 0);
        Trikotfarben_Waehlen(m_clubs[0], 0);
        Trikotfarben_Waehlen(m_clubs[1], 1);
        // A kit byte holds one colour in each half: 0x21 shows as 2 and 1. The first club always
        // keeps its own pair.
        EXPECT_EQ(Trikot_Anzeige[0][0], c.first >> 4);
        EXPECT_EQ(Trikot_Anzeige[0][1], c.first & 15);
        EXPECT_EQ(Trikot_Anzeige[1][0], c.h) << std::hex << int(c.first) << " " << int(c.second);
        EXPECT_EQ(Trikot_Anzeige[1][1], c.l);
    }
    Trikotfarben_Waehlen(4094, 0);
    Trikotfarben_Waehlen(-1, 0);
    Trikotfarben_Waehlen(m_clubs[1], 1);
    // Both clubs still wear 0xEE from the last case, hence colour 14.
    EXPECT_EQ(Trikot_Anzeige[1][0], 14) << "after a flip the club counts as the second";
    Team_Trikot[m_clubs[0]] = kept[0];
    Team_Trikot[m_clubs[1]] = kept[1];
}

TEST_F(SceneTest, ActionValuesWeighSkillsAbilitiesAndConditions) {
    const uint16_t p = player(1, 5);  // a computer club's player: no position adjustment
    const uint16_t club = m_clubs[1];
    // Three skills are packed seven bits apart: A is 60, B is 40 and C is 16.
    Spieler_Skills[p] = 60u << 14 | 40u << 7 | 16u;
    Spieler_Status[p] = 2u | 4u << 2 | 8u << 21;
    // The ability of mask bit 5 sits at bit 0 and that of mask bit 8 at bit 6, two bits of storage
    // for each step in the mask.
    Spieler_Daten[p] = 2u | 3u << 6;  // abilities of bits 5 and 8
    Spieler_Flags[p] = 0;
    Team_Bonus[club] = uint8_t((Team_Bonus[club] & 0xC0) | 24);
    struct Case {
        int32_t mask, scale, weather, temperature, value;
    } cases[] = {
        {1, 100, 0, 15, 60},          // skill A
        {2, 100, 0, 15, 40},          // skill B
        {3, 100, 0, 15, 50},          // both
        {32, 30, 0, 15, 20},          // ability 2 of bit 5: 5 x 2 of 15
        {256, 15, 0, 15, 15},         // ability 3 of bit 8
        {4096, 100, 0, 15, 60},       // 12 of 20 for four league goals
        {1 | 0x4000, 100, 0, 15, 63}, // a fixed factor of 105
        {2, 100, 4, 15, 40},          // bad weather costs only those whose skill B is the greater
        {1, 100, 0, 30, 57},          // heat costs the quick players
        {6, 100, 0, 15, 38},          // ball control: skill C 16 takes 4 from the factor
    };
    // The value is points over their maximum, times the scale, times a percentage, cut to a whole
    // number. Ability 2 gives 10 of 15, at scale 30 that is 20. Mask 6 gives 40 at 96 percent,
    // 38.4, so 38.
    for (const Case& c : cases) {
        Szene.Wetter = c.weather;
        Szene.Temperatur = c.temperature;
        EXPECT_EQ(Spieler_Aktionswert(p, c.mask, c.scale, club, 255, 255), c.value) << "mask " << c.mask;
    }
    Spieler_Skills[p] |= 3u << 27;
    // Weather and temperature go back to the neutral values of the first case, so the drop from 60
    // to 57 comes from the absence bits alone.
    Szene.Wetter = 0;
    Szene.Temperatur = 15;
    EXPECT_EQ(Spieler_Aktionswert(p, 1, 100, club, 255, 255), 57) << "a long absence raises the maximum";
    EXPECT_EQ(Spieler_Aktionswert(Kein_Spieler, 1, 100, club, 255, 255), 0);
}

}  // namespace
