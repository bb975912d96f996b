// The commentary: the text table, the template language and its speech script, the choice of
// texts and the situation step's memory.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "commentary_samples.h"
#include "match/kommentar.h"
#include "platform/media/scene_codes.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "szene_fixture.h"

namespace {

using matchtest::SceneTest;

// Counts the texts before the first null slot, then reports each text found after it. With texts
// in slots 0, 1 and 3 the result is 2 and slot 3 fails; the check is not fatal, so the count still
// comes back.
int row_size(int r) {
    int n = 0;
    while (n < Kommentar_Spalten && Kommentar_Texte[r][n]) ++n;
    for (int k = n; k < Kommentar_Spalten; ++k) EXPECT_EQ(Kommentar_Texte[r][k], nullptr) << "row " << r << " has a gap";
    return n;
}

// Positions matter as much as wording, because a recorded remark names its text by row and slot. A
// text inserted in the middle of a row would make existing records speak a different sentence.
TEST(CommentaryTable, RowsHoldTheirTextsInOrder) {
    struct Row {
        int count;
        const char* first;
    } rows[Kommentar_Zeilen] = {
        {5, "%c schie\337t Volley aus %0 Metern aufs Tor"}, {40, "%c flankt in den Strafraum."},
        {2, "%c l\344uft mit dem Ball."}, {2, "%c stoppt den Ball."}, {17, "Der Pass ist ungenau"},
        {8, "Herrlich in den Lauf gespielt!"}, {3, "%f ber\374hrt den Ball noch"}, {9, "%c holt sich die Kugel."},
        {6, "%c schl\344gt den Ball nach vorn."}, {9, "%c verspielt den Ball an %z"}, {9, "%c umdribbelt %z"},
        {26, "Der Ball fliegt knapp \374ber das Tor."}, {2, "Der Linienrichter hat die Fahne oben!"},
        {8, "Aber der Schlu\337 bleibt h\344ngen."}, {5, "%z geht zum Ball."}, {14, "Der steht mutterseelenallein."},
        {3, "%c k\366pft."}, {8, "%c ist absolut frei."}, {6, "%c wird von %z attackiert."}, {4, "%z reisst ihn um."},
        {1, "Der Schiri pfeift."}, {3, "Er zeigt %c die gelbe Karte."}, {11, "%d hat den Ball gehalten!"},
        {12, "Tooor!!!"}, {15, "%c l\344uft an..."}, {4, "Er schie\337t Volley aus %0 Metern aufs Tor"},
        {40, "Er flankt in den Strafraum."}, {2, "Er l\344uft mit dem Ball"}, {2, "Er stoppt den Ball"},
        {3, "Er ber\374hrt den Ball noch"}, {9, "Er holt sich die Kugel."}, {6, "Er schl\344gt den Ball nach vorn."},
        {9, "Er verspielt den Ball an %z"}, {9, "Er umdribbelt %z"}, {2, "Er hat nur %z angeschossen."},
        {2, "Er geht zum Ball."}, {3, "Er k\366pft."}, {8, "Er ist absolut frei."}, {6, "Er wird von %z attackiert."},
        {4, "Er reisst ihn um."}, {3, "Er zeigt ihm die Gelbe Karte."}, {7, "Er hat den Ball gehalten!"},
        {1, "Er versenkt den Ball!"}, {10, "Er l\344uft an..."}};
    for (int r = 0; r < Kommentar_Zeilen; ++r) {
        EXPECT_EQ(row_size(r), rows[r].count) << "row " << r;
        EXPECT_STREQ(Kommentar_Texte[r][0], rows[r].first);
        for (int k = 0; k < rows[r].count; ++k) {
            const std::string t = Kommentar_Texte[r][k];
            EXPECT_EQ(t.find("%i"), std::string::npos) << "the commentary uses no interview codes";
            // Writing the bound as i + 1 < size keeps t[i + 1] inside the text and cannot wrap for
            // an empty one.
            for (size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i] == '%') {
                    EXPECT_NE(std::string("abcdfz0sex").find(t[i + 1]), std::string::npos) << t;
                }
            }
            // Rows 25 and up are the short forms, which say "Er" instead of the player's name. The
            // rule runs one way only: row 21 also begins with "Er" but is a full row. rfind with
            // position 0 is a plain prefix test.
            if (r >= 25) {
                EXPECT_EQ(t.rfind("Er ", 0), 0u) << t;
            }
        }
    }
    EXPECT_STREQ(Kommentar_Texte[0][1], "%c schie\337t aus %0 Metern aufs Tor");
    EXPECT_STREQ(Kommentar_Texte[1][33], "%c spielt den Ball zu %d");
    EXPECT_STREQ(Kommentar_Texte[1][37], "%c passt zu %d");
    EXPECT_STREQ(Kommentar_Texte[21][1], "Er zeigt %c die gelb-rote Karte.");
    EXPECT_STREQ(Kommentar_Texte[21][2], "Er zeigt %c die rote Karte.");
    const char* const set_pieces[6] = {"%c l\344uft an...", "Freisto\337 %c", "Elfmeter %c", "%c wird ausf\374hren.",
                                       "%c legt sich den Ball zurecht.", "%c legt den Ball auf den Punkt."};
    for (int k = 0; k < 6; ++k) EXPECT_STREQ(Kommentar_Texte[24][k], set_pieces[k]);
    EXPECT_STREQ(Kommentar_Texte[24][6], "%f f\374hrt den Eckball aus.");
    // These slot ranges have to stay together: 3 to 8 change sides, 25 to 30 play "auf %d" and 31
    // to 39 "zu %d", up to the last of the row's 40 texts.
    for (int k = 3; k <= 8; ++k) EXPECT_NE(std::string(Kommentar_Texte[1][k]).find("auf die andere Seite"), std::string::npos);
    for (int k = 25; k <= 30; ++k) EXPECT_NE(std::string(Kommentar_Texte[1][k]).find("auf %d"), std::string::npos);
    for (int k = 31; k <= 39; ++k) EXPECT_NE(std::string(Kommentar_Texte[1][k]).find("zu %d"), std::string::npos);
    for (int k = 24; k <= 25; ++k) EXPECT_NE(std::string(Kommentar_Texte[11][k]).find("ins Seitenaus"), std::string::npos);
}

class Commentary : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        emptyScene(0);
        put(7, 34, 12);
        ball(34, 12);
        Kommentar_Situation(100, 0, 0);
        Low_Memory_Mode = 0;
        Hallenturnier_Aktiv = 0;
    }
    // The low-memory test leaves its switch on, so it is cleared here, which also covers a test
    // that ends early on a failed ASSERT.
    void TearDown() override {
        Low_Memory_Mode = 0;
        SceneTest::TearDown();
    }
    // Builds the live record that Kommentar_Erzeugen(nullptr) reads. Clearing it first drops the
    // other players' words, so a test needing them must write them after this call. The player
    // number goes in low byte first: 300 would be stored as 44, 1.
    void event(int kind, int distance = 8) {
        std::memset(Kommentar_Ereignis, 0, sizeof Kommentar_Ereignis);
        Kommentar_Ereignis[0] = uint8_t(kind);
        Kommentar_Ereignis[16] = uint8_t(player(0, 7));
        Kommentar_Ereignis[17] = uint8_t(player(0, 7) >> 8);
        Kommentar_Ereignis[26] = uint8_t(distance);
        // A 2 here selects the full rows with the player's name, a 0 the short "Er" rows. Tests
        // that want another value must set it after event().
        Kommentar_Lage[1] = 2;
    }
    std::string line() const { return Line_Buffer; }
    std::string script() const { return Kommentar_Skriptpuffer; }
};

TEST_F(Commentary, AGoalIsOnePhrase) {
    event(23);
    Kommentar_Farbe = 3;
    Kommentar_Erzeugen(nullptr);
    EXPECT_EQ(line(), "Tooor!!!");
    EXPECT_EQ(script(), "K T0023X0001X0001 ");
    // Up to four samples of 13 bytes each, enough for a twelve-character name such as K23Z01Z1.WAV
    // and its terminator. Zeroing keeps unused entries readable as empty strings.
    char names[4][13] = {};
    Parse_Scene_Comment(Kommentar_Skriptpuffer, names);
    // T0023 gives the row, the first X the part of the sentence and the second X the slot counted
    // from one; the file name puts the slot before the part.
    EXPECT_STREQ(names[0], "K23Z01Z1.WAV");
}

TEST_F(Commentary, AShotNamesThePlayerAndTheMetres) {
    const uint16_t p = player(0, 7);
    Spieler_Sprachnummer[p] = 123;
    event(0, 8);
    std::set<std::string> metres;
    for (uint32_t s = 1; s <= 60; ++s) {
        seed(s);
        // Row 0, slot 1, then the player's number low byte first. The record holds no distance, so
        // the metres still come from the 8 that event() stored before the loop.
        const uint8_t record[8] = {0, 1, uint8_t(p), uint8_t(p >> 8), 0xFF, 0x0F, 0xFF, 0x0F};
        Kommentar_Erzeugen(record);
        const std::string name = Spieler_Name_Text(p);
        ASSERT_EQ(line().rfind(name + " schie\337t aus ", 0), 0u) << line();
        // The 13 is the length of " schie\337t aus " with its sharp s as a single byte. Two
        // characters are enough because distance 8 yields only 18 to 20.
        const std::string m = line().substr(name.size() + 13, 2);
        metres.insert(m);
        EXPECT_EQ(line(), name + " schie\337t aus " + m + " Metern aufs Tor");
        // The written line keeps the exact number, while speech is coarser: 18 and 19 share sample
        // 3 and 20 takes sample 4.
        const char* z = m == "20" ? "Z0004" : "Z0003";
        // The sentence is cut at its placeholders: the name, part 1, the number, part 2. Slot 1
        // appears as X0002 in both parts.
        EXPECT_EQ(script(), std::string("K S0123 T0000X0001X0002 ") + z + " T0000X0002X0002 ");
        char names[4][13] = {};
        Parse_Scene_Comment(Kommentar_Skriptpuffer, names);
        EXPECT_STREQ(names[0], "C123.WAV");
        EXPECT_STREQ(names[1], "K00Z02Z1.WAV");
        EXPECT_STREQ(names[2], m == "20" ? "ZA04.WAV" : "ZA03.WAV");
        EXPECT_STREQ(names[3], "K00Z02Z2.WAV");
    }
    // Comparing whole sets proves both that no other number occurs and that the 60 seeds reach all
    // three.
    EXPECT_EQ(metres, (std::set<std::string>{"18", "19", "20"}));
}

// The metres a shot is spoken of by its goal distance, over the draws of the few metres more
// or less: on the goal line itself no draw reads as a byte's wrap to 255.
TEST_F(Commentary, AShotsMetresFollowItsGoalDistance) {
    struct Case {
        int distance;
        std::set<std::string> metres;
    } cases[] = {{0, {"0", "1"}}, {1, {"1", "2", "3"}}, {8, {"18", "19", "20"}}, {34, {"80", "85"}}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        for (uint32_t s = 1; s <= 80; ++s) {
            seed(s);
            event(0, c.distance);
            Kommentar_Erzeugen(nullptr);
            const std::string l = line();
            const size_t aus = l.find(" aus "), metern = l.find(" Metern");
            ASSERT_NE(aus, std::string::npos) << l;
            ASSERT_NE(metern, std::string::npos) << l;
            // Any of the row's five texts may be drawn and the number has one or two digits, so it
            // is cut out between its neighbouring words; the 5 skips " aus ".
            seen.insert(l.substr(aus + 5, metern - aus - 5));
        }
        EXPECT_EQ(seen, c.metres) << "distance " << c.distance;
    }
}

TEST_F(Commentary, AlternativesPickAtRandomOrBySituation) {
    Skript_Kontext.modus = 3;
    Skript_Kontext.aktuell = 0;
    char out[200];
    std::set<std::string> seen;
    for (uint32_t s = 1; s <= 60; ++s) {
        seed(s);
        // The leading 0 asks for a random choice and the 3 gives the number of alternatives. A #
        // separates them and #x closes the group, after which ordinary text goes on.
        Text_Expandieren("%x03a#b#c#x!", out, nullptr);
        seen.insert(out);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a!", "b!", "c!"}));
    struct Case {
        int colour;
        // Here Kommentar_Lage[12] chooses, counting from one: 2 gives the second text. 0 is
        // treated like 1, and 4, past the last alternative, leaves only the full stop.
        const char* out;
    } cases[] = {{0, "Gelb."}, {1, "Gelb."}, {2, "Gelb-Rot."}, {3, "Rot."}, {4, "."}};
    for (const Case& c : cases) {
        Kommentar_Lage[12] = uint8_t(c.colour);
        Text_Expandieren("%x21Gelb#Gelb-Rot#Rot#x.", out, nullptr);
        EXPECT_STREQ(out, c.out) << c.colour;
    }
    Kommentar_Lage[12] = 2;
    // The value 2 selects "c" plus the inner random group. The inner #x closes only that group, so
    // #g is again an alternative of the outer one and is skipped, giving for example "AcdZ".
    Text_Expandieren("A%x21b#c%x03d#e#f#x#g#xZ", out, nullptr);
    const std::string nested = out;
    EXPECT_TRUE(nested == "AcdZ" || nested == "AceZ" || nested == "AcfZ") << nested;
    Alternativen_Ueberlauf = 0;
    Kommentar_Lage[12] = 3;
    // The value 3 would select "c", while the six nested groups stand in the second alternative.
    // The overflow is raised all the same, so depth counts in branches that are not chosen.
    Text_Expandieren("A%x21b#%x01%x01%x01%x01%x01%x01q#x#x#x#x#x#x#c#xZ", out, nullptr);
    EXPECT_EQ(Alternativen_Ueberlauf, 1) << "deep nesting gives up";
}

TEST_F(Commentary, TheSamePlayerAlternatesEntryOne) {
    Szene.Aktion = 0;
    Szene.Distanz = 8;
    int expected = 2;
    for (int step = 0; step < 6; ++step) {
        seed(step + 1);
        Kommentar_Situation(7, 0, 0);
        EXPECT_EQ(Kommentar_Lage[1], expected) << "step " << step;
        // Swaps 2 and 1. A new seed at each step shows that the alternation does not hang on the
        // draw.
        expected = 3 - expected;
    }
}

// A forced kind (the third argument) must not overwrite the remark on a lost duel, but takes
// effect again after an ordinary step. Zweikampf_Verloren stays 1 throughout, so that flag alone
// does not block it.
TEST_F(Commentary, AForcedKindAfterALostDuelKeepsTheRecord) {
    put(18, 34, 12);
    Szene.Aktion = 2;
    // The opponent is given as slot plus one, 18 becoming 19, which leaves 0 to mean none.
    Szene.Gegner = 19;
    Szene.Zweikampf_Verloren = 1;
    Kommentar_Situation(7, 0, 0);
    ASSERT_EQ(Kommentar_Ereignis[0], 9);
    ASSERT_EQ(Kommentar_Merker[0], 9);
    uint8_t before[30];
    std::memcpy(before, Kommentar_Ereignis, 30);
    Kommentar_Situation(7, 0, 17);
    EXPECT_EQ(std::memcmp(before, Kommentar_Ereignis, 30), 0);
    Szene.Aktion = 0;
    Szene.Gegner = 0;
    Kommentar_Situation(7, 0, 0);
    Kommentar_Situation(7, 0, 17);
    EXPECT_EQ(Kommentar_Ereignis[0], 17);
}

TEST_F(Commentary, LowMemoryKeepsTheLineAndDropsTheScript) {
    event(23);
    Low_Memory_Mode = 1;
    Kommentar_Erzeugen(nullptr);
    EXPECT_EQ(line(), "Tooor!!!");
    // Not even the "K " that opens other scripts is left.
    EXPECT_EQ(script(), "");
}

TEST_F(Commentary, AKindWithoutTemplateGivesTheColourDigit) {
    bool empty_slot = false;
    for (uint32_t s = 1; s <= 80 && !empty_slot; ++s) {
        event(0);
        Kommentar_Lage[1] = 0;  // the short form
        Kommentar_Farbe = 2;
        seed(s);
        Kommentar_Erzeugen(nullptr);
        // Full row 0 has five texts but its short form, row 25, only four. A draw of 4 therefore
        // meets an empty slot, and the line falls back to the colour digit.
        if (Skript_Kontext.variante != 4) continue;
        empty_slot = true;
        EXPECT_EQ(line(), "2");
        EXPECT_EQ(script(), "K ");
    }
    // Without this the test would pass even if no seed ever drew the empty slot.
    EXPECT_TRUE(empty_slot);
    event(127);
    Kommentar_Farbe = 1;
    Kommentar_Erzeugen(nullptr);
    EXPECT_EQ(line(), "1");
    EXPECT_EQ(script(), "K ");
}

TEST_F(Commentary, ScenesRemarkOnTheirSteps) {
    std::set<int> kinds;
    int lines = 0;
    for (uint32_t s = 1; s <= 120; ++s) {
        play(s * 7919u, s & 1);
        if (!Szenenpuffer) continue;
        for (int32_t f = Szenen_Kopf; f < Szenenpuffer_Pos; f += Szenen_Bildgroesse) {
            const uint8_t* p = Szenenpuffer + f;
            const int kind = p[55];
            // Kinds stop at 24 because the short rows are reached through Kommentar_Lage[1], not
            // through a kind of their own; 127 stands for a step with no template.
            EXPECT_TRUE(kind < 25 || kind == 127) << kind;
            kinds.insert(kind);
            const std::string text(reinterpret_cast<const char*>(p + 85));
            // A single character is just the colour digit, so only longer lines count as remarks.
            if (text.size() > 1) ++lines;
            const std::string code(reinterpret_cast<const char*>(p + 165));
            if (!code.empty()) {
                EXPECT_EQ(code.rfind("K ", 0), 0u);
            }
        }
    }
    // These minimums keep the loop from passing on scenes that recorded little or nothing.
    EXPECT_GE(kinds.size(), 8u);
    EXPECT_GT(lines, 100);
}

// Every sample a remark's script can name lies on the generated CD, in the folder the scene's
// loader takes it from: live remarks of every kind (also a first forced one, which reads the
// short rows), remarks rebuilt from a record for every row and slot (the set pieces' among
// them), indoors and out, and the scripts that seeded scenes record.
TEST_F(Commentary, EverySampleARemarkCanNameIsOnTheGeneratedCd) {
    const uint16_t c = player(0, 7), d = player(0, 8), f = player(1, 3), z = player(1, 4);
    std::set<std::string> named;
    auto collect = [&](const char* script) {
        char names[4][13] = {};
        Parse_Scene_Comment(script, names);
        for (const auto& n : names)
            if (n[0]) named.insert(n);
    };
    // Writes a player number low byte first. It must run after event(), which clears the whole
    // record.
    auto word = [](int at, uint16_t v) {
        Kommentar_Ereignis[at] = uint8_t(v);
        Kommentar_Ereignis[at + 1] = uint8_t(v >> 8);
    };
    uint32_t s = 1;
    for (int indoor = 0; indoor <= 1; ++indoor) {
        Hallenturnier_Aktiv = uint8_t(indoor);
        for (int kind = 0; kind <= 24; ++kind)
            for (int first : {0, 2})
                for (int draw = 0; draw < 120; ++draw) {
                    event(kind, draw % 43);
                    word(18, d);
                    word(20, f);
                    word(22, z);
                    // Spreads the values 0 to 4 over the entries so that neighbours differ;
                    // entries 1 and 12 are then set on their own.
                    for (int e = 2; e <= 11; ++e) Kommentar_Lage[e] = uint8_t((draw + e) % 5);
                    Kommentar_Lage[1] = uint8_t(first);
                    Kommentar_Lage[12] = uint8_t(1 + draw % 3);
                    Szene.Standard_Art = uint8_t(draw % 4);
                    seed(s++);
                    Kommentar_Erzeugen(nullptr);
                    collect(Kommentar_Skriptpuffer);
                }
        // Slots beyond a row's last text are tried as well, such as slot 1 of row 20, which holds
        // a single text; they must not lead to a sample that does not exist.
        for (int row = 0; row < Kommentar_Zeilen; ++row)
            for (int slot = 0; slot < Kommentar_Spalten; ++slot)
                for (int draw = 0; draw < 4; ++draw) {
                    seed(s++);
                    const uint8_t record[8] = {uint8_t(row), uint8_t(slot), uint8_t(c), uint8_t(c >> 8),
                                               uint8_t(f),   uint8_t(f >> 8), uint8_t(d), uint8_t(d >> 8)};
                    Kommentar_Erzeugen(record);
                    collect(Kommentar_Skriptpuffer);
                }
    }
    // TearDown does not reset this switch, and the scenes below are to be played outdoors.
    Hallenturnier_Aktiv = 0;
    for (uint32_t k = 1; k <= 40; ++k) {
        play(k * 104729u, k & 1);
        for (int32_t at = Szenen_Kopf; Szenenpuffer && at < Szenenpuffer_Pos; at += Szenen_Bildgroesse)
            collect(reinterpret_cast<const char*>(Szenenpuffer + at + 165));
    }
    // Guards against a parser that returns no names, which would leave the file check below
    // nothing to test.
    EXPECT_GT(named.size(), 500u);
    const auto& cd = matchtest::commentarySamples();
    for (const std::string& n : named) {
        // Player names (C123.WAV) lie in one folder, sentence parts and numbers (K..., ZA...) in
        // the other. The cast is needed because toupper is undefined for negative char values.
        const auto folder = cd.folder(std::toupper(static_cast<unsigned char>(n[0])) == 'C' ? "cdsound" : "komment");
        EXPECT_TRUE(std::filesystem::exists(folder / n)) << n;
    }
}

}  // namespace
