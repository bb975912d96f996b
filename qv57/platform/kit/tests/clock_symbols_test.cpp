// The clock dial drawn into a background, and the players' status symbols in table rows.
#include <gtest/gtest.h>

#include <vector>

#include "kit_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"

namespace {

using kittest::KitTest;
using qv57test::Pixel16;

// Points the player tables at zeroed vectors owned by the fixture and checks by pixel what the
// clock and symbol routines draw into a patterned picture. The symbol tests put chosen bits into a
// player's table entry, draw, and compare the result with the matching cell of the loaded symbol
// sheet. Those sheets exist only between Get_Frame_Pics and Free_Frame_Pics, so a test that loads
// them also frees them. The clock needs no such call, because drawing the active dial loads its
// pictures.
class ClockSymbolsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        picture = Pattern(0x2945);
        skills.assign(Spieler_Tabelle_Groesse, 0);
        status.assign(Spieler_Tabelle_Groesse, 0);
        old_skills = Spieler_Skills, old_status = Spieler_Status;
        Spieler_Skills = skills.data();
        Spieler_Status = status.data();
    }
    void TearDown() override {
        // The globals must stop pointing into the vectors before the fixture and its storage go
        // away.
        Spieler_Skills = old_skills, Spieler_Status = old_status;
        // The clock state is global too; a set flag or lit mark would carry over into the next
        // test.
        Uhr.active = 0;
        for (auto& m : Uhr.lit) m = 0;
        Uhr_Freigeben();
        if (picture) Free_RP(picture);
        KitTest::TearDown();
    }
    RastPort* picture = nullptr;
    // The drawing code reads these through the global pointers, so resizing them after SetUp could
    // leave those pointers dangling.
    std::vector<uint32_t> skills, status;
    uint32_t *old_skills = nullptr, *old_status = nullptr;
};

TEST_F(ClockSymbolsTest, TheDialIsDrawnOnlyWhileActiveWithItsLitMarks) {
    const uint64_t before = Hash(picture);
    // Read before the dial is drawn, since afterwards the background here could no longer be told
    // from the dial.
    const uint16_t corner = Pixel16(picture, 564, 404);
    Uhr.active = 0;
    Uhr_Zeichnen(picture);
    EXPECT_EQ(Hash(picture), before);
    EXPECT_EQ(Uhr_Dial_RP, nullptr);  // not even loaded

    Uhr.active = 1;
    Uhr.lit[0] = 1;
    Uhr.lit[30] = 1;
    Uhr_Zeichnen(picture);
    ASSERT_NE(Uhr_Dial_RP, nullptr);
    ASSERT_NE(Uhr_Marks_RP, nullptr);
    // The face at (564, 404); its transparent corner keeps the background.
    EXPECT_EQ(Pixel16(picture, 600, 440), Pixel16(Uhr_Dial_RP, 36, 36));
    EXPECT_EQ(Pixel16(picture, 564, 404), corner);
    // A lit mark's look at its position + (4, 4) of the dial; an unlit mark stays the face.
    auto mark_centre = [](int m) { return std::pair<int, int>{564 + 4 + Uhr_Mark_Pos[m][0] + 4, 404 + 4 + Uhr_Mark_Pos[m][1] + 4}; };
    // Row 12 is the centre row of a look that starts at row 8 of the marks picture, matching the +
    // 4 in mark_centre.
    const uint16_t lit = Pixel16(Uhr_Marks_RP, 4, 12);
    for (int m : {0, 30}) EXPECT_EQ(Pixel16(picture, mark_centre(m).first, mark_centre(m).second), lit) << m;
    EXPECT_NE(Pixel16(picture, mark_centre(15).first, mark_centre(15).second), lit);
    // The dial itself stays clean for the next turn.
    EXPECT_NE(Pixel16(Uhr_Dial_RP, Uhr_Mark_Pos[0][0] + 8, Uhr_Mark_Pos[0][1] + 8), lit);
    Keep(picture, "kit2_clock_dial");
}

// In these cases the symbol is one less than the bits, with 0 staying at 0: 7 gives 6, 4 gives 3,
// and both 1 and 0 give 0.
TEST_F(ClockSymbolsTest, SkillSymbolsScaleTheirThreeBitsToSevenSymbols) {
    Get_Frame_Pics();
    const struct {
        uint32_t bits;
        int symbol;
    } cases[] = {{7, 6}, {1, 0}, {0, 0}, {4, 3}, {6, 5}};
    for (const auto& c : cases) {
        for (int kind : {1, 2}) {
            // Kind 1 is read from bits 21 to 23 and kind 2 from bits 24 to 26 of the same word.
            skills[5] = kind == 1 ? c.bits << 21 : c.bits << 24;
            // Repainting removes the previous symbol and gives transparent pixels a known colour
            // to show.
            Bar(picture, 0, 0, 40, 40, 0x1111);
            kind == 1 ? Draw_Spieler_Icon1(picture, 5, 10, 10) : Draw_Spieler_Icon2(picture, 5, 10, 10);
            RastPort* sheet = Symbol_Pics[kind == 1 ? 690 - 686 : 689 - 686];
            int differing = 0;
            for (int j = 0; j < 12; ++j)
                for (int i = 0; i < 12; ++i) {
                    // Symbols lie side by side, 12 pixels apart, so symbol 6 starts at column 72;
                    // a 0 in the sheet must leave 0x1111 standing.
                    const uint16_t s = Pixel16(sheet, 12 * c.symbol + i, j);
                    differing += Pixel16(picture, 10 + i, 10 + j) != (s ? s : 0x1111);
                }
            EXPECT_EQ(differing, 0) << c.bits << " kind " << kind;
        }
    }
    Free_Frame_Pics();
}

TEST_F(ClockSymbolsTest, StatusSymbolsFollowTheSymbolRule) {
    Get_Frame_Pics();
    RastPort* column = Symbol_Pics[691 - 686];
    const struct {
        uint32_t status, skills;
        uint16_t slot;
        int flag, row;
    } cases[] = {
        {0, 0, 0, 1, 7},                  // lent out
        {3u << 16, 0, 0, 0, 5},           // injured or suspended, no long absence
        {0, 31u << 27, 0, 0, 8},          // career in danger
        {2u << 16, 4u << 27, 0, 0, 3},    // long absence with a count
        {0, 4u << 27, 0, 0, 4},           // long absence alone
        {0, 0, 0x8000 >> 1, 0, 1},        // bits 14-15 = 1
        {0, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        status[9] = c.status;
        skills[9] = c.skills;
        // The top bits of the slot travel with the player's index: 0x8000 >> 1 is 0x4000, so the
        // argument becomes 0x4009.
        Draw_Spieler_Icon3(picture, (c.slot & 0xF000) | 9, 100, 100, c.flag);
        EXPECT_EQ(Hash(picture, 100, 101, 32, 10), Hash(column, 0, 12 * c.row + 1, 32, 10)) << c.row;
    }
    // A line-up entry: the top two bits of byte 14.
    uint8_t entry[96] = {};
    // 0xC0 >> 6 is 3, which selects the cell starting at column 36.
    entry[14] = 0xC0;
    Bar(picture, 0, 0, 40, 40, 0x1111);
    Draw_Record_Icon(picture, entry, 0, 0);
    EXPECT_EQ(Pixel16(picture, 6, 6), Pixel16(Symbol_Pics[688 - 686], 12 * 3 + 6, 6));
    const uint64_t before = Hash(picture);
    // A null entry must leave the picture untouched even with the sheets loaded.
    Draw_Record_Icon(picture, nullptr, 0, 0);
    EXPECT_EQ(Hash(picture), before);
    Free_Frame_Pics();
}

TEST_F(ClockSymbolsTest, NothingIsDrawnWhileNoScreenHoldsTheSymbolPictures) {
    // Non-zero bits, so that a symbol would be due if the pictures were there.
    skills[1] = 7u << 21;
    uint8_t entry[96] = {};
    const uint64_t before = Hash(picture);
    Draw_Spieler_Icon1(picture, 1, 0, 0);
    Draw_Spieler_Icon2(picture, 1, 0, 0);
    Draw_Spieler_Icon3(picture, 1, 0, 0, 1);
    Draw_Record_Icon(picture, entry, 0, 0);
    EXPECT_EQ(Hash(picture), before);
    // Nor for a player outside the tables.
    Get_Frame_Pics();
    // With the pictures loaded, only the index can keep these two calls from drawing.
    Draw_Spieler_Icon1(picture, 4095, 0, 0);
    Draw_Spieler_Icon3(picture, 4095, 0, 0, 1);
    EXPECT_EQ(Hash(picture), before);
    Free_Frame_Pics();
}

}  // namespace
