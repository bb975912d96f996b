// Number, money and date texts, the generators, sorting and the small helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/clock.h"
#include "platform/display/colours.h"
#include "platform/system/common.h"
#include "platform/game_calls.h"
#include "platform/system/program_error.h"

namespace {
// Checks number, money and date texts, random generators, sorting, byte and colour helpers, the
// turn clock and error output against worked results. Several of these routines read their
// settings from globals or leave results there, so a test sets those first, and steps within a
// test often build on the text or state left by the step before. With a null buffer the formatted
// number is taken from the return value alone.
std::string fmt(int32_t v, int32_t flags) { return Format_Number(nullptr, v, flags); }
}  // namespace

TEST(Numbers, WidthDotsAndFigureSpaces) {
    struct Case {
        int32_t value, flags;
        const char* text;
    };
    // The low flag bits give the width in digit places. A missing digit becomes %, a missing group
    // dot a space: 1234 in 7 places lacks three digits and one dot, giving " %%%1.234". A minus
    // sign uses up a place, so -5 in 3 places has one % left. 0x40 drops the dots, and width 0
    // adds no filling.
    const Case cases[] = {
        {1234567, 7, "1.234.567"}, {1234, 7, " %%%1.234"},  {123, 7, "  %%%%123"},    {0, 7, "  %%%%%%0"},
        {-5, 3, "-%5"},           {1234567, 7 | 0x40, "1234567"}, {42, 2, "42"},      {7, 2, "%7"},
        {-1234, 6, "-%1.234"},   {-2147483647 - 1, 0, "-2.147.483.648"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.value, c.flags), c.text) << c.value << " " << c.flags;
    char text[64] = "Saldo: ";
    // Without 0x80 the number is appended to the text already in the buffer; with it, as in the
    // second call, the old text is replaced.
    Format_Number(text, 15, 3);
    EXPECT_STREQ(text, "Saldo: %15");
    Format_Number(text, 9, 0x80 | 1);
    EXPECT_STREQ(text, "9");
}

TEST(Numbers, MoneyAppendsDm) {
    char text[64] = "alt";
    // 0x80 replaces "alt" and 0x100 adds the currency. Seven digits in 9 places leave two % in
    // front.
    Format_Money(text, 1500000, 0x100 | 0x80 | 9, "");
    EXPECT_STREQ(text, "%%1.500.000  DM");
    // The amount is multiplied before formatting: 250 x 2 = 500. The closing text follows the
    // currency.
    Currency_Factor = 2;
    Format_Money(text, 250, 0x100 | 0x80 | 3, " !");
    EXPECT_STREQ(text, "500  DM !");
    // Back to 1, so that later amounts are not scaled.
    Currency_Factor = 1;
    text[0] = 0;
    Format_Money(text, 3, 2, ".");
    EXPECT_STREQ(text, "%3.");
}

TEST(Calendar, DatesOfTheGameDays) {
    struct Case {
        uint32_t day;
        const char* text;
        int weekday;
    };
    // Day 0 is a Saturday and weekdays count from Monday = 0, so the weekday is (day + 5) % 7: day
    // 240 gives 245 % 7 = 0.
    const Case cases[] = {
        {0, "04.07.1998", 5},   {361, "30.06.1999", 2}, {362, "01.07.1999", 3}, {1, "05.07.1998", 6},
        {2, "06.07.1998", 0},   {240, "01.03.1999", 0},
        // The real calendar: 29 February exists in 2000 and 2004, never in 2001.
        {605, "29.02.2000", 1}, {606, "01.03.2000", 2}, {971, "01.03.2001", 3}, {970, "28.02.2001", 2},
        {2066, "29.02.2004", 6},
    };
    for (const auto& c : cases) {
        char text[64] = "";
        Date_Text(c.day, text, 0);
        EXPECT_STREQ(text, c.text) << c.day;
        EXPECT_EQ(Date_Weekday, c.weekday) << c.day;
    }
    // A null buffer is allowed: the call still updates Feb_Days for the year the day falls in,
    // here 2000 and then 2001.
    Date_Text(605, nullptr, 0);
    EXPECT_EQ(Feb_Days, 29);
    Date_Text(971, nullptr, 0);
    EXPECT_EQ(Feb_Days, 28);
    char text[64] = "x";
    // 0xFFFF stands for no date and leaves the buffer as it was.
    Date_Text(0xFFFF, text, 1);
    EXPECT_STREQ(text, "x");
    const char* names[400] = {};
    // Weekday names start at entry 383 of the text table, so Saturday is entry 388. Mode 1 puts
    // the name and a comma before the date.
    names[383 + 5] = "Samstag";
    Text_Tabelle = names;
    text[0] = 0;
    Date_Text(0, text, 1);
    EXPECT_STREQ(text, "Samstag,04.07.1998");
    // The table is a local array; the global pointer must not outlive it.
    Text_Tabelle = nullptr;
}

TEST(Random, GeneratorsFollowTheirFormulas) {
    Lcg_State = 0;
    // The state steps first, to (16 x state + 167) % 4000000, and the value is then low + count x
    // state / 4000000: 4 x 167 / 4000000 = 0.
    EXPECT_EQ(Random_Lcg(0, 3), 0);
    EXPECT_EQ(Lcg_State, 167u);
    EXPECT_EQ(Random_Lcg(0, 99), int32_t(uint32_t(100 * 2839) / 4000000));
    EXPECT_EQ(Lcg_State, 2839u);
    Lcg_State = 3999999;
    // A range of one value still advances the state, here past the modulus: 64000151 % 4000000 =
    // 151.
    Random_Lcg(5, 5);
    EXPECT_EQ(Lcg_State, (16ull * 3999999 + 167) % 4000000);
    // The run-time generator: state x 1103515245 + 12345, value bits 16-30.
    Runtime_Srand(1);
    EXPECT_EQ(Runtime_Rand(), 16838);
    EXPECT_EQ(Runtime_Rand(), 5758);
    EXPECT_EQ(Runtime_Rand(), 10113);
    Runtime_Srand(1);
    // 10 + 32768 x 16838 / 32768.
    EXPECT_EQ(Random_Range(10, 10 + 32767), 10 + 16838);
    // 0 + 6 x 5758 / 32768 = 1.
    EXPECT_EQ(Random_Range(0, 5), 1);
    // Reversed bounds give the lower argument back.
    EXPECT_EQ(Random_Range(5, 4), 5);
    // Seed 7 draws 19564 first: 100 + 201 x 19564 / 32768 = 220 steps of the game's generator.
    Runtime_Srand(7);
    Lcg_State = 0;
    EXPECT_EQ(Random_Stir(), 220);
    uint32_t expected = 0;
    for (int i = 0; i < 220; ++i) expected = (16 * expected + 167) % 4000000;
    EXPECT_EQ(Lcg_State, expected);
}

TEST(Sorting, SortsWithDuplicatesAndKeepsIdsWithTheirValues) {
    for (uint8_t ascending : {uint8_t(1), uint8_t(0)}) {
        std::vector<uint32_t> values = {5, 3, 5, 5, 0xFFFFFFFF, 3, 1, 5, 5, 0, 2, 5};
        std::vector<uint16_t> ids(values.size());
        for (size_t i = 0; i < ids.size(); ++i) ids[i] = uint16_t(i);
        auto original = values;
        // The values include duplicates and 0xFFFFFFFF, which must sort as the largest unsigned
        // number, not as -1.
        Sort_By_Value(ids.data(), values.data(), int32_t(values.size()), ascending);
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_TRUE(ascending ? values[i - 1] <= values[i] : values[i - 1] >= values[i]) << i;
        // Looking each value up through its id proves the pairs stayed together without demanding
        // an order among equal values.
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(values[i], original[ids[i]]);
    }
    std::vector<uint32_t> same(1000, 7);
    std::vector<uint16_t> ids(1000, 0);
    Sort_By_Value(ids.data(), same.data(), 1000, 1);  // all equal: must end
    uint32_t one = 9;
    uint16_t id = 3;
    Sort_By_Value(&id, &one, 1, 1);
    EXPECT_EQ(one, 9u);
    std::vector<uint32_t> ex = {1, 9, 4};
    std::vector<uint16_t> exIds = {0, 1, 2};
    // A last argument of 0 sorts downwards, and the ids follow: 9 came from place 1, 4 from 2, 1
    // from 0.
    Sort_Exchange(exIds.data(), ex.data(), 3, 0);
    EXPECT_EQ(ex, (std::vector<uint32_t>{9, 4, 1}));
    EXPECT_EQ(exIds, (std::vector<uint16_t>{1, 2, 0}));
}

TEST(Helpers, ClampsSwapsMovesAndStubs) {
    int32_t v = 50;
    EXPECT_EQ(Clamp_Int(&v, 0, 10), 10);
    int16_t s = -5;
    EXPECT_EQ(Clamp_Short(&s, 0, 10), 0);
    int8_t b = 3;
    EXPECT_EQ(Clamp_Byte(&b, 0, 10), 3);
    EXPECT_EQ(Abs_Diff(3, 10), 7);
    uint8_t buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Source comes before destination, and the two overlap. A plain forward byte copy would read
    // bytes it had already overwritten and repeat 1, 2.
    Move_Bytes(buf, buf + 2, 5);
    EXPECT_EQ(0, std::memcmp(buf, "\x01\x02\x01\x02\x03\x04\x05\x08", 8));
    uint16_t out[2];
    EXPECT_EQ(Swap_Bytes32(0x11223344, out), 0x44332211u);
    EXPECT_EQ(Swap_Bytes16(0xABCD, nullptr), 0xCDAB);
    EXPECT_EQ(Mask_Low_Byte(0x1234), 0x1200);
    EXPECT_EQ(Set_Low_Byte(0x1200), 0x12FF);
    EXPECT_EQ(Return_1_Low(0x12FF), 0x1201);
    EXPECT_EQ(Always_3(), 3);
    EXPECT_EQ(Call_If_Set(nullptr), 0);
    EXPECT_EQ(Div_Trap_Count(1), 0);
    EXPECT_EQ(Div_Trap_Count(0), 0);
}

TEST(Helpers, OldInterfaceRoutinesAndColourScale) {
    Old_Palette_Request = 0;
    // Null selects the shared palette copy; an own palette comes back as the same address.
    EXPECT_EQ(Old_Palette_Set(nullptr), reinterpret_cast<intptr_t>(Palette_Copy));
    EXPECT_EQ(Old_Palette_Request, 2);
    const uint8_t own[768] = {};
    EXPECT_EQ(Old_Palette_Set(own), reinterpret_cast<intptr_t>(own));
    EXPECT_EQ(Old_Text_Box(0, 10, 10, "Text"), 255);
    EXPECT_EQ(Old_Text_Box(1, 10, 10, "Text"), 252);
    Old_Sound_Request = 7;
    Spielfunktionen[5] = 0;
    EXPECT_EQ(Settings_Answer(42), 42);
    // The answer also clears the waiting sound request.
    EXPECT_EQ(Old_Sound_Request, 0);
    Spielfunktionen[5] = 1;  // switched off
    EXPECT_EQ(Settings_Answer(42), 1);
    Spielfunktionen[5] = 0;

    // Channels 31, 16 and 1 at half: (31 x 50 + 50) / 100 = 16, (16 x 50 + 50) / 100 = 8, 1 stays.
    uint16_t pixels[4] = {0x7FFF, 0x4210, 0x0421, 0x7C00};
    const uint16_t mask[4] = {1, 0xFFFF, 1, 0};
    // Any mask word other than 0 selects its pixel, so 1 and 0xFFFF act alike.
    Colour_Scale(pixels, mask, 4, 50);
    EXPECT_EQ(pixels[0], uint16_t(16 << 10 | 16 << 5 | 16));
    EXPECT_EQ(pixels[1], uint16_t(8 << 10 | 8 << 5 | 8));
    EXPECT_EQ(pixels[2], 0x0421);
    EXPECT_EQ(pixels[3], 0x7C00);  // mask word 0: untouched
    uint16_t bright[1] = {0x4210};
    // (16 x 300 + 50) / 100 = 48, which must be capped before it spills into the neighbouring
    // channel.
    Colour_Scale(bright, mask, 1, 300);  // saturates at 31 per channel
    EXPECT_EQ(bright[0], 0x7FFF);
}

TEST(TurnTime, LimitCountsDownFromTheTurnStart) {
    host::VirtualClock clock(100000);
    const uint8_t saved_limit = Turn_Time_Limit;
    // The limit is in minutes, so 2 allows 120 seconds from the turn start; the virtual clock
    // counts milliseconds.
    Turn_Time_Limit = 2;
    Turn_Start_Time = 100;  // seconds of the host clock
    EXPECT_EQ(Time_Limit_Check(0), 0);
    EXPECT_EQ(Time_Limit_Percent, 100);
    clock.advance(60000);
    EXPECT_EQ(Time_Limit_Check(0), 0);
    EXPECT_EQ(Time_Limit_Percent, 50);
    clock.advance(59000);
    EXPECT_EQ(Time_Limit_Check(0), 0);
    // 1 x 100 / 120 rounds down to 0, so a percentage of 0 does not yet mean the time is up; only
    // the return value tells.
    EXPECT_EQ(Time_Limit_Percent, 0);  // one second left
    clock.advance(1000);
    EXPECT_EQ(Time_Limit_Check(0), 1);
    // No limit, or no turn running: nothing to check.
    Turn_Time_Limit = 200;
    EXPECT_EQ(Time_Limit_Check(0), 0);
    Turn_Time_Limit = 2;
    Turn_Start_Time = 0;
    // The same limit had run out above, so the 0 here comes from the start time alone.
    EXPECT_EQ(Time_Limit_Check(0), 0);
    Turn_Time_Limit = saved_limit;
}

TEST(ProgramErrors, CodesBelowOneHundredAreIgnored) {
    testing::internal::CaptureStdout();
    Program_Error(99);
    Program_Error(403);
    std::string out = testing::internal::GetCapturedStdout();
    // The whole output is compared, so 99 must print nothing, and 403 must return to the caller
    // after its line.
    EXPECT_EQ(out, "PROGFEHLERNR: 403\n");
    EXPECT_STREQ(Trace_Name("Get_Tabelle_Finanzen"), "Get_Tabelle_Finanzen");
}
