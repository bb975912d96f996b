// Goal scenes in the save slot: storing a recording, the index's numbering, searches and
// deletions, loading checks, the top scorers' list, the replay, and a watched match day.
#include "match/torszenen.h"

#include <gtest/gtest.h>
#include <host/files.h>

#include <array>
#include <string>
#include <vector>

#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "platform/system/files.h"
#include "platform/tests/log_lines.h"
#include "szene_fixture.h"

namespace {

using matchtest::SceneTest;

// Returning std::string gives the caller its own copy of the characters, so nothing points into
// the local buffer after the return.
std::string slot_file(const char* name) {
    char path[256];
    return Spielstand_Pfad(path, name);
}
// Built from the byte range and not from a C string, so zero bytes and the index's CR LF line ends
// arrive unchanged for exact comparison.
std::string read_text(const char* name) {
    std::vector<uint8_t> bytes;
    host::readWholeFile(slot_file(name), bytes);
    return std::string(bytes.begin(), bytes.end());
}
// The size is passed along, so contents with zero bytes are written whole. ASSERT_TRUE in a void
// helper leaves just the helper: the calling test goes on after a failed write.
void write_bytes(const char* name, const std::string& bytes) {
    ASSERT_TRUE(host::writeFileAtomic(slot_file(name), bytes.data(), bytes.size()));
}

class GoalScenes : public SceneTest {
protected:
    // A finished recording of a seeded scene, as the minute loop leaves it for storing.
    void record(uint32_t s) {
        play(s);
        ASSERT_NE(Szenenpuffer, nullptr);
        Szenenpuffer_Ende();
    }
    // Gives the home side's players 9, 10 and 8 these season goals; their numbers.
    std::array<uint16_t, 3> scorers(uint32_t a_goals, uint32_t b_goals, uint32_t c_goals) {
        const std::array<uint16_t, 3> p = {player(0, 9), player(0, 10), player(0, 8)};
        const uint32_t goals[3] = {a_goals, b_goals, c_goals};
        // The season's goals are six bits from bit 2 up. The old count is masked out before the
        // new one goes in: 5 goals become 5 << 2 = 20. Values above 63 would run into the
        // neighbouring bits.
        for (int i = 0; i < 3; ++i) Spieler_Status[p[i]] = (Spieler_Status[p[i]] & ~(63u << 2)) | goals[i] << 2;
        return p;
    }
    // Copies each list into the front of one request's feld, so a list must not be longer than
    // feld. Eight values leave feld[8] for the number that storing fills in.
    std::vector<Torszenen_Anfrage> lines(std::vector<std::vector<int32_t>> fields) {
        std::vector<Torszenen_Anfrage> r(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) std::copy(fields[i].begin(), fields[i].end(), r[i].feld);
        return r;
    }
};

TEST_F(GoalScenes, TheFirstSceneOfAnEmptyFolderIsNumberZero) {
    record(11);
    // Taken before storing, as the expected size: the file is the recording behind eight header
    // bytes, four of tag and four of length.
    const int32_t length = Szenenpuffer_Pos;
    Szene.Minute = 37;
    ASSERT_EQ(Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], 100, 101, 1, 0, 9, Kein_Spieler), 1);
    // The result is one more than the new scene's number: number 0 gives 1, number 1 gives 2, and
    // 0 is left for "nothing stored".
    ASSERT_EQ(Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], 102, 4095, 1, 1, 9, Kein_Spieler), 2);
    const std::string day = std::to_string(Saison_Tag);
    const std::string c = std::to_string(m_clubs[0]) + " " + std::to_string(m_clubs[1]) + " " + day + " 37 ";
    // The order is scorer, assist, both clubs, day, minute, two values and the scene number. The
    // two values are not the arguments copied: 1, 0 is written as "1 0", but 1, 1 as "0 1".
    EXPECT_EQ(read_text("torsch\\list.dat"), "100 101 " + c + "1 0 0\r\n102 4095 " + c + "0 1 1\r\n");
    const std::string file = read_text("torsch\\0");
    ASSERT_EQ(file.size(), size_t(length + 8));
    EXPECT_EQ(file.substr(0, 4), "QVTZ");
    int32_t got = 0;
    uint8_t* scene = Torszene_Laden("torsch", 1, &got);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(got, length);
    // Scene words are stored low byte first: 0x20 and 0x02 make 544.
    EXPECT_EQ(scene[0] | scene[1] << 8, 544);
    EXPECT_EQ(scene[2] | scene[3] << 8, 708);
    EXPECT_EQ(scene[8] | scene[9] << 8, 102);
    EXPECT_EQ(scene[18], 37);
    EXPECT_EQ(scene[22], 1);
    EXPECT_EQ(scene[23], 1);
    EXPECT_EQ(scene[37] | scene[38] << 8, player(0, 0));
    // The labels are filled from the loaded scene, so this has to run before the scene is freed.
    Torszene_Namen(scene);
    EXPECT_STREQ(Torszene_Labels[0].name, Spieler_Name_Text(player(0, 0)));
    EXPECT_EQ(Torszene_Labels[23].nummer, -1) << "no assisting player";
    M_Free(scene);
    Szenenpuffer_Freigeben();
    EXPECT_EQ(Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], 100, 101, 1, 0, 9, Kein_Spieler), 0)
        << "without a recording nothing is stored";
}

TEST_F(GoalScenes, SearchesMatchSkipAndDelete) {
    // Fields in the order of an index line. Mode 0 appends them and writes the new numbers back
    // into feld[8], here 0 to 3.
    auto add = lines({{7, 4095, 5, 6, 10, 20, 1, 0}, {8, 7, 6, 5, 11, 30, 0, 1}, {7, 4095, 9, 5, 12, 40, 2, 0},
                      {9, 4095, 5, 9, 12, 50, 1, 1}});
    ASSERT_TRUE(Torszenen_Liste("torsch", 0, add.data(), int32_t(add.size())));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(add[size_t(i)].feld[8], i);
    write_bytes("torsch\\2", "QVTZ");
    // Blank lines and lone terminators are kept as they are.
    write_bytes("torsch\\list.dat", read_text("torsch\\list.dat") + "\n\r\n");
    struct Case {
        std::vector<int32_t> key;
        int32_t skip, hits, number;
    } cases[] = {
        {{-1, -1, -1, -1, -1}, -2, 4, 3},  // everything matches; the last line stays
        {{-1, -1, -1, -1, -1}, 0, 4, 0},   // the first line is taken, the rest counted
        {{-1, -1, -1, -1, -1}, 2, 4, 2},   // two lines are skipped
        {{7, -1, -1, -1, -1}, -2, 2, 2},   // one scorer
        {{-1, -1, 5, -1, -1}, -2, 4, 3},   // a club on either side
        {{-1, -1, 5, 9, -1}, -2, 1, 3},    // a pairing
        {{-1, -1, -1, -1, 12}, 0, 2, 2},   // a day
        {{3, -1, -1, -1, -1}, 0, 0, -7},   // nobody
    };
    for (const Case& c : cases) {
        Torszenen_Anfrage r{};
        std::fill(r.feld, r.feld + 9, -1);
        std::copy(c.key.begin(), c.key.end(), r.feld);
        // Neither a wildcard nor a stored number. Lines match in spite of it, so feld[8] is no
        // part of the search, and it stays in place when nothing is found.
        r.feld[8] = -7;
        r.skip = c.skip;
        ASSERT_TRUE(Torszenen_Liste("torsch", 1, &r, 1));
        EXPECT_EQ(r.treffer, c.hits) << c.key[0] << " " << c.skip;
        EXPECT_EQ(r.feld[8], c.number) << c.key[0] << " " << c.skip;
    }
    Torszenen_Anfrage del{{7, -1, -1, -1, -1, -1, -1, -1, -1}, -2, 0};
    ASSERT_TRUE(Torszenen_Liste("torsch", 2, &del, 1));
    // The remaining lines keep their numbers 1 and 3, since the number is also the name of the
    // scene file.
    EXPECT_EQ(read_text("torsch\\list.dat"), "8 7 6 5 11 30 0 1 1\r\n9 4095 5 9 12 50 1 1 3\r\n\n\r\n");
    EXPECT_FALSE(host::fileExists(slot_file("torsch\\2"))) << "a deleted line takes its scene file";
    EXPECT_FALSE(host::fileExists(slot_file("torsch\\list.da0")));
    auto more = lines({{1, 1, 1, 1, 1, 1, 1, 1}});
    Torszenen_Liste("torsch", 0, more.data(), 1);
    // The highest number left is 3, so the next is 4. Going by the two remaining lines would hand
    // out 2 and then 3, which is still in use.
    EXPECT_EQ(more[0].feld[8], 4) << "numbers go on above the highest";
}

TEST_F(GoalScenes, BadIndexLinesAndSceneFilesAreRefused) {
    Torszenen_Liste("torsch", 1, nullptr, 0);  // makes the folder
    // Too few fields, no number at all, a first value too large for 64 bits, and one whole line of
    // nine fields. The search has wildcards throughout, so a wrongly accepted line would raise the
    // hits above 1.
    write_bytes("torsch\\list.dat", "1 2 3\r\nabc\r\n99999999999999999999 1 1 1 1 1 1 1 5\r\n1 1 1 1 1 1 1 1 6\r\n");
    Torszenen_Anfrage r{{-1, -1, -1, -1, -1, -1, -1, -1, -1}, -2, 0};
    Torszenen_Liste("torsch", 1, &r, 1);
    EXPECT_EQ(r.treffer, 1) << "only the whole line counts";
    record(5);
    ASSERT_EQ(Torszene_Speichern("spschau", m_clubs[0], m_clubs[1], 100, 101, 0, 0, 9, Kein_Spieler), 1);
    const std::string good = read_text("spschau\\0");
    int32_t n = 0;
    // The undamaged file has to load first, or the refusals below would prove nothing about the
    // single changes.
    uint8_t* ok = Torszene_Laden("spschau", 0, &n);
    ASSERT_NE(ok, nullptr);
    M_Free(ok);
    auto with = [&](size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    std::string too_long = good;
    // Bytes 4 to 7 hold the length, low byte first: 0x21 + 0x4E * 256 = 33 + 19968.
    too_long[4] = char(0x21), too_long[5] = char(0x4E), too_long[6] = 0, too_long[7] = 0;  // 20001
    // In order: wrong tag, last byte missing, wrong length, the scene's first word turned from 544
    // into 512, the fourth byte from the end cleared, the byte at scene offset 708 set to 60, and
    // a file shorter than its header. The 8 added to scene offsets skips that header.
    const std::string bad[] = {with(0, 'X'), good.substr(0, good.size() - 1), too_long, with(8, 0),
                               with(good.size() - 4, 0), with(8 + 708, 60), good.substr(0, 6)};
    for (const std::string& b : bad) {
        write_bytes("spschau\\1", b);
        EXPECT_EQ(Torszene_Laden("spschau", 1, &n), nullptr);
        // In the first round n still holds the good scene's length, so the zero shows that a
        // refusal resets it.
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(Torszene_Laden("spschau", 9, &n), nullptr) << "a missing file";
}

TEST_F(GoalScenes, TheTopScorersListTheirScenesAndTheReplayGoesToTheThreeDScene) {
    const auto [a, b, c] = scorers(3, 5, 3);
    record(5);
    for (int i = 0; i < 2; ++i) Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], a, b, 1, 0, 9, Kein_Spieler);
    const int32_t league = Get_Liga(m_clubs[0]);
    Torschuetzen_Szenen(league, 2);
    ASSERT_GE(Torschuetzen_Anzahl, 3);
    // -1 stands for "not found"; the assertions below stop the test before it could be used as an
    // index.
    int ia = -1, ib = -1, ic = -1;
    for (int i = 0; i < Torschuetzen_Anzahl; ++i) {
        if (Torschuetzen_Liste[i].spieler == a) ia = i;
        if (Torschuetzen_Liste[i].spieler == b) ib = i;
        if (Torschuetzen_Liste[i].spieler == c) ic = i;
        if (i > 0) {
            EXPECT_GE(Torschuetzen_Liste[i - 1].tore, Torschuetzen_Liste[i].tore);
        }
    }
    ASSERT_GE(ia, 0);
    ASSERT_GE(ib, 0);
    EXPECT_LT(ib, ia);
    ASSERT_GE(ic, 0);
    EXPECT_LT(ic, ia) << "ties keep the earlier player first";
    // Counts the recorded scenes in which the player scored, not his season's goals or his
    // assists: a has 3 goals but 2 scenes, and b assisted in both and has 0.
    EXPECT_EQ(Torschuetzen_Liste[ia].szenen, 2);
    EXPECT_EQ(Torschuetzen_Liste[ib].szenen, 0);
    const qv57test::Log_Lines log("match:debug");
    // The replay must leave the random generator where it was, or watching a scene would change
    // the draws that follow.
    const uint32_t kept = Lcg_State;
    Torszene_Abspielen(1);
    EXPECT_EQ(Lcg_State, kept);
    EXPECT_FALSE(log.with("3-D scene of ").empty()) << "shown";
}

// A scorer's row points at his own recorded goals by their scene numbers, whatever others scored
// before him, and carries the club he scored for.
TEST_F(GoalScenes, AScorersRowFindsTheNumberAndMatchOfHisOwnGoal) {
    const auto [a, b, c] = scorers(4, 2, 1);
    record(5);
    Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], c, Kein_Spieler, 1, 0, 9, Kein_Spieler);
    for (int i = 0; i < 2; ++i) Torszene_Speichern("torsch", m_clubs[0], m_clubs[1], a, b, 1, 0, 9, Kein_Spieler);
    Torschuetzen_Szenen(Get_Liga(m_clubs[0]), 2);
    int ia = -1, ib = -1;
    for (int i = 0; i < Torschuetzen_Anzahl; ++i) {
        if (Torschuetzen_Liste[i].spieler == a) ia = i;
        if (Torschuetzen_Liste[i].spieler == b) ib = i;
    }
    ASSERT_GE(ia, 0);
    ASSERT_GE(ib, 0);
    EXPECT_EQ(Torschuetzen_Liste[ia].verein, m_clubs[0]);
    Torszenen_Anfrage line{};
    EXPECT_EQ(Torschuetzen_Szene_Zeile(ia, &line), 1) << "c's goal is scene 0";
    EXPECT_EQ(line.feld[0], a);
    EXPECT_EQ(line.feld[2], m_clubs[0]);
    EXPECT_EQ(line.feld[3], m_clubs[1]);
    // The position counts the player's own recorded goals from 0: 0 and 1 lead to scenes 1 and 2,
    // and 2 already gives -1.
    Torschuetzen_Liste[ia].position = 1;
    EXPECT_EQ(Torschuetzen_Szene_Zeile(ia, &line), 2);
    Torschuetzen_Liste[ia].position = 2;  // beyond his goals
    EXPECT_EQ(Torschuetzen_Szene_Zeile(ia, &line), -1);
    EXPECT_EQ(Torschuetzen_Szene_Zeile(ib, &line), -1) << "no recorded goal";
    EXPECT_EQ(Torschuetzen_Szene_Zeile(Torschuetzen_Anzahl, &line), -1);
}

// "Vorlagen" ranks by the season's assists, "Scorer" by goals and assists together.
TEST_F(GoalScenes, TheListCountsGoalsAssistsOrBoth) {
    const auto [a, b, c] = scorers(3, 0, 1);
    const uint32_t assists[3] = {0, 4, 1};
    const uint16_t p[3] = {a, b, c};
    // The assists are six bits from bit 18 up; the mask clears them and leaves the rest of the
    // word alone.
    for (int i = 0; i < 3; ++i) Spieler_Daten[p[i]] = (Spieler_Daten[p[i]] & ~(63u << 18)) | assists[i] << 18;
    struct Case {
        int32_t flags;
        int32_t counts[3];  // a, b, c; 0 = not listed
    } const cases[] = {{2, {3, 0, 1}}, {4, {0, 4, 1}}, {6, {3, 4, 2}}};
    // Flag 2 counts goals, 4 assists, and 6 adds the two: c has 1 + 1 = 2.
    for (const Case& k : cases) {
        Torschuetzen_Szenen(Get_Liga(m_clubs[0]), k.flags);
        for (int i = 0; i < 3; ++i) {
            int32_t got = 0;
            for (int e = 0; e < Torschuetzen_Anzahl; ++e)
                if (Torschuetzen_Liste[e].spieler == p[i]) got = Torschuetzen_Liste[e].tore;
            EXPECT_EQ(got, k.counts[i]) << "flags " << k.flags << ", player " << i;
        }
        for (int e = 1; e < Torschuetzen_Anzahl; ++e)
            EXPECT_GE(Torschuetzen_Liste[e - 1].tore, Torschuetzen_Liste[e].tore) << "flags " << k.flags;
    }
}

TEST_F(GoalScenes, AWatchedMatchDayKeepsItsGoalsAndDropsItsShots) {
    int days = 0;
    // A day need not bring a goal, so up to six are played until the first goal scene has created
    // the index.
    for (; days < 6 && !host::fileExists(slot_file("torsch\\list.dat")); ++days) {
        Einstellungen[40] = 0;
        Einstellungen[8] = 0;   // no pause between the minutes
        Einstellungen[31] = 1;  // nor for the ball marker
        leagueDay();
        Spieltag();
        // The day's end removes the index of the shots but not the scene files, so file 0 can
        // still show that scenes were played.
        EXPECT_FALSE(host::fileExists(slot_file("spschau\\list.dat"))) << "the day's shots are gone after the day";
        EXPECT_TRUE(host::fileExists(slot_file("spschau\\0"))) << "the watched match played its chances as scenes";
    }
    const std::string goals = read_text("torsch\\list.dat");
    int lines = 0;
    // An index line ends in one newline, so the count is that of the scenes, and their numbers run
    // from 0 to lines - 1.
    for (char ch : goals) lines += ch == '\n';
    ASSERT_GT(lines, 0) << "a goal scene after " << days << " days";
    for (int i = 0; i < lines; ++i) {
        int32_t n = 0;
        uint8_t* scene = Torszene_Laden("torsch", i, &n);
        ASSERT_NE(scene, nullptr) << i;
        EXPECT_EQ(scene[22], 1);
        M_Free(scene);
    }
}

}  // namespace
