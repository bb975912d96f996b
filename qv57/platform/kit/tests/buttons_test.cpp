// Icon buttons: their pictures per depth and mode, labels, the drawn looks, the selection on
// scripted mouse input, and the per-manager button states.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/display.h"
#include "platform/system/shell.h"
#include "platform/display/blit.h"
#include "platform/system/clock_dial.h"
#include "platform/text/font.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/media/sound_fx.h"

namespace {

using kittest::KitTest;
using kittest::Player;
using kittest::Install;
using qv57test::Pixel16;

// Checks the icon buttons by the pixels they leave and the per-manager button states by the bytes
// they store. The first fixture draws four buttons into Background2RP and copies it to the screen;
// a Player script then moves and clicks the mouse while Button_Select polls, using changes of a
// glow pixel as its cue. The second fixture clears the registered selection marks and the state
// block, so that fixed offsets can be compared. Settings and pictures are globals, so tests that
// change settings for a check often put them back at the end.
bool Any_Voice() {
    for (int v = 0; v < Sound_Voices; ++v)
        if (Voice_Status(v) == 3) return true;
    return false;
}

// Buttons 0 and 1 are plain, 2 is selected and 3 is disabled, so one row shows the looks the tests
// compare.
class ButtonsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The pictures have to be loaded before the buttons are drawn, and the finished background
        // copied to the screen afterwards: the scripts wait for the screen to differ from this
        // resting state.
        Load_Button_Pics();
        Background2RP = Pattern(0x3186);
        buttons[0] = Button{"Verein", 100, 200, 1, 0, 0};
        buttons[1] = Button{"Finanzen", 200, 200, 1, 0, 0};
        buttons[2] = Button{"Aktuell", 300, 200, 1, 1, 0};
        buttons[3] = Button{"Gesperrt", 400, 200, 0, 0, 0};
        Draw_Buttons(Background2RP, buttons, 4);
        Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    // A point of the glow ring of button i, away from its label.
    static int32_t GlowX(const Button& b) { return b.x + 24; }
    static int32_t GlowY(const Button& b) { return b.y + 2; }
    Button buttons[4];
};

// At 16 bits the full set is loaded, in low-memory mode the face alone, and at 8 bits nothing. The
// second half compares each alpha shape with the raw bytes of its file.
TEST_F(ButtonsTest, PicturesDependOnTheDepthAndTheLowMemoryMode) {
    const struct {
        int depth;
        bool low;
        bool face, rest;
    } cases[] = {{16, false, true, true}, {16, true, true, false}, {8, false, false, false}};
    for (const auto& c : cases) {
        // Freed before the depth changes, so a picture of the previous case cannot pass for one of
        // this case.
        Free_Button_Pics();
        Screen_Depth = uint8_t(c.depth);
        Low_Memory_Mode = c.low;
        Load_Button_Pics();
        EXPECT_EQ(Button_Face != nullptr, c.face) << c.depth << c.low;
        for (RastPort* p : {Button_Shadow, Button_Mask_A, Button_Mask_B, Button_Pressed_Layer, Button_Hover_Layer})
            EXPECT_EQ(p != nullptr, c.rest) << c.depth << c.low;
    }
    Screen_Depth = 16;
    Low_Memory_Mode = 0;
    // Entries by offset: 0 and 1 at n x 4096, 2 and above at (n - 2) x 8192 + 8192.
    std::vector<uint8_t> file(40960);
    FILE* f = std::fopen((folder(2) / "alpha0.img").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The size follows from the entries: two of 4096 and four of 8192 bytes make 40960.
    ASSERT_EQ(std::fread(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
    for (int n = 0; n < 6; ++n) {
        RastPort* rp = Load_Alpha_Shape(n);
        ASSERT_NE(rp, nullptr) << n;
        // Entry 3, for example, starts at 1 * 8192 + 8192 = 16384.
        const size_t at = n < 2 ? size_t(n) * 4096 : size_t(n - 2) * 8192 + 8192;
        EXPECT_EQ(std::memcmp(rp->bitmap->plane, file.data() + at, n < 2 ? 4096 : 8192), 0) << n;
        Free_RP(rp);
    }
    // Entry 5 ends the file, so the next number has to give null.
    EXPECT_EQ(Load_Alpha_Shape(6), nullptr);
}

// Lines are 10 pixels apart and centred as a block: one line starts at -4, two at -9 and 1, three
// at -14, -4 and 6. A third at sign is ordinary text, so "C@D" stays together.
TEST_F(ButtonsTest, LabelsSplitAtTheFirstTwoAtSigns) {
    const struct {
        const char* label;
        std::vector<std::pair<const char*, int>> lines;  // text and top relative to the centre
    } cases[] = {{"Kader", {{"Kader", -4}}},
                 {"Team@Info", {{"Team", -9}, {"Info", 1}}},
                 {"A@B@C@D", {{"A", -14}, {"B", -4}, {"C@D", 6}}}};
    for (const auto& c : cases) {
        RastPort* got = Pattern(0x1111);
        RastPort* want = Pattern(0x1111);
        Button b{c.label, 0, 0, 1, 0, 0};
        Print_Button_Label(got, &b, 300, 200, 0xFFFF);
        Set_Font(want, Helv09, 16, 1);
        // Builds the expected picture line by line with the plain text routine, halving the width
        // as an integer; a label centred with another rounding would shift by a pixel and change
        // the hash.
        for (const auto& [text, top] : c.lines)
            Print_Text(want, text, 300 - int32_t(Text_Width(Helv09, text)) / 2, 200 + top, 0xFFFF);
        EXPECT_EQ(Hash(got), Hash(want)) << c.label;
        Free_RP(got);
        Free_RP(want);
    }
}

// Compares single points with a clean background first, then whole areas with stored hashes. The
// mask 0x1F takes the lowest five bits, one colour channel, for the darker-than test.
TEST_F(ButtonsTest, LooksOfShadowSelectedAndGhost) {
    Keep(Background2RP, "icon_buttons");
    RastPort* clean = Pattern(0x3186);
    // The drop shadow lies 6 pixels to the lower right: darker than the clean background.
    EXPECT_LT(Pixel16(Background2RP, 100 + 50, 200 + 30) & 0x1F, Pixel16(clean, 150, 230) & 0x1F);
    // A ghost is the face faintly over the background, without its label.
    EXPECT_NE(Pixel16(Background2RP, 424, 224), Pixel16(clean, 424, 224));
    // Golden values of the four looks (plain, plain, selected, ghost), as looked at in
    // icon_buttons.png.
    EXPECT_EQ(Hash(Background2RP, 90, 190, 70, 70), 0xa9866dce5a4044e4ull);
    EXPECT_EQ(Hash(Background2RP, 190, 190, 70, 70), 0xe025d2b4f4bc3a91ull);
    EXPECT_EQ(Hash(Background2RP, 290, 190, 70, 70), 0xe81e9239e4c4e4dull);
    EXPECT_EQ(Hash(Background2RP, 390, 190, 70, 70), 0x980e381f25da9accull);
    // The point that was darker under the shadow has to equal the clean background once the switch
    // is set.
    Spielfunktionen[2] = 1;  // shadows off
    RastPort* plain = Pattern(0x3186);
    Draw_Buttons(plain, buttons, 1);
    EXPECT_EQ(Pixel16(plain, 150, 230), Pixel16(clean, 150, 230));
    Free_RP(plain);
    Free_RP(clean);
}

// The target starts with a different pattern from the background, so matching a fresh drawing
// shows that the area was restored first. The point at 10, 10 lies away from the buttons and has
// to keep the target's own pattern.
TEST_F(ButtonsTest, DrawingOverABackgroundRestoresTheAreasFirst) {
    RastPort* clean = Pattern(0x3186);
    RastPort* over = Pattern(0x7777);
    Draw_Buttons_Over(over, clean, buttons, 4);
    RastPort* fresh = Pattern(0x3186);
    Draw_Buttons(fresh, buttons, 4);
    // Each button's area comes from the background; the shadows and looks are drawn over it.
    EXPECT_EQ(Hash(over, 92, 192, 64, 64), Hash(fresh, 92, 192, 64, 64));
    EXPECT_NE(Pixel16(over, 10, 10), Pixel16(clean, 10, 10));
    Free_RP(clean);
    Free_RP(over);
    Free_RP(fresh);
}

// The script goes by what is visible: a first change of the glow pixel means the hover look, a
// second the pressed look, and then the button is released. The choice is returned after that
// release, and the highlight stays.
TEST_F(ButtonsTest, HoverPressAndReleaseChooseTheButton) {
    const Button& b = buttons[1];
    const uint16_t clean = Player::Shown(GlowX(b), GlowY(b));
    Player::Shown(0, 0);
    Pointer.hot_x = b.x + 24;
    Pointer.hot_y = b.y + 24;
    uint16_t hover = 0;
    bool saw_pressed = false;
    {
        Player player([&](Player& p) {
            if (!p.Until([&] { return Player::Shown(GlowX(b), GlowY(b)) != clean; })) return;
            hover = Player::Shown(GlowX(b), GlowY(b));
            p.Button(0, true);
            saw_pressed = p.Until([&] { return Player::Shown(GlowX(b), GlowY(b)) != hover; });
            p.Button(0, false);
        });
        EXPECT_EQ(Button_Select(Background2RP, buttons, 4), 1);
    }
    EXPECT_TRUE(saw_pressed);
    EXPECT_EQ(Button_Highlight, 1);
    EXPECT_TRUE(Any_Voice());  // "fx10.wav"
    // Still on the highlighted button with the mouse up: the next poll returns at once.
    EXPECT_EQ(Button_Select(Background2RP, buttons, 4), -1);
    EXPECT_EQ(Button_Highlight, 1);
}

// Leaving with the button held cancels the press: no index, no highlight, and the glow pixel is
// back to its first value.
TEST_F(ButtonsTest, PressingAndLeavingChoosesNothingAndRemovesTheHighlight) {
    Optionen_Sound[5] = 1;
    const Button& b = buttons[0];
    const uint16_t clean = Player::Shown(GlowX(b), GlowY(b));
    Pointer.hot_x = b.x + 24;
    Pointer.hot_y = b.y + 24;
    {
        Player player([&](Player& p) {
            if (!p.Until([&] { return Player::Shown(GlowX(b), GlowY(b)) != clean; })) return;
            const uint16_t hover = Player::Shown(GlowX(b), GlowY(b));
            p.Button(0, true);
            p.Until([&] { return Player::Shown(GlowX(b), GlowY(b)) != hover; });
            p.Move(600, 450);
        });
        EXPECT_EQ(Button_Select(Background2RP, buttons, 4), -1);
    }
    // The script ends with the button still down; releasing it here keeps it from reaching later
    // polls.
    host::headless::injectMouseButton(0, false);
    EXPECT_EQ(Button_Highlight, -1);
    EXPECT_EQ(Player::Shown(GlowX(b), GlowY(b)), clean);
    EXPECT_FALSE(Any_Voice());  // sound switch 5 set
}

// Pressing and releasing the right button over a highlighted button must not choose it. The final
// move away lets Button_Select return.
TEST_F(ButtonsTest, RightClickCountsAsNoClick) {
    const Button& b = buttons[0];
    const uint16_t clean = Player::Shown(GlowX(b), GlowY(b));
    Pointer.hot_x = b.x + 24;
    Pointer.hot_y = b.y + 24;
    {
        Player player([&](Player& p) {
            if (!p.Until([&] { return Player::Shown(GlowX(b), GlowY(b)) != clean; })) return;
            p.Button(1, true);
            p.Polled(2);
            p.Button(1, false);
            p.Polled(0);
            p.Move(600, 450);
        });
        EXPECT_EQ(Button_Select(Background2RP, buttons, 4), -1);
    }
    EXPECT_FALSE(Any_Voice());
}

// No script runs here: a call that waited on such a button would hang the test, since nothing
// would move the pointer or release the mouse.
TEST_F(ButtonsTest, SelectedAndDisabledButtonsAreNeverCandidates) {
    for (int i : {2, 3}) {
        Pointer.hot_x = buttons[i].x + 24;
        Pointer.hot_y = buttons[i].y + 24;
        host::headless::injectMouseButton(0, true);
        // Returns at once: nothing waits on the pointer resting there.
        EXPECT_EQ(Button_Select(Background2RP, buttons, 4), -1) << i;
        host::headless::injectMouseButton(0, false);
        EXPECT_EQ(Button_Highlight, -1) << i;
    }
    // Without the masks (and outside the low-memory mode) nothing is chosen.
    Free_Button_Pics();
    Pointer.hot_x = buttons[0].x + 24;
    Pointer.hot_y = buttons[0].y + 24;
    EXPECT_EQ(Button_Select(Background2RP, buttons, 4), -1);
}

// The script moves away after the mark has gone to 0, so the clearing has to happen while the
// pointer is still on the button at index 8.
TEST_F(ButtonsTest, TheNinthButtonClearsTheClockTick) {
    Button bar[9];
    for (int i = 0; i < 9; ++i) bar[i] = Button{"X", 20 + 56 * i, 400, 1, 0, 0};
    Draw_Buttons(Background2RP, bar, 9);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Uhr.drawn = 1;
    Pointer.hot_x = bar[8].x + 24;
    Pointer.hot_y = bar[8].y + 24;
    {
        Player player([&](Player& p) {
            p.Until([] { return Uhr.drawn.load() == 0; });
            p.Move(600, 10);
        });
        EXPECT_EQ(Button_Select(Background2RP, bar, 9), -1);
    }
    EXPECT_EQ(Uhr.drawn.load(), 0);
}

// Registered arrays outlive a single test, so their marks are cleared together with the block.
// Places without an array are null and passed over.
class ButtonStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < Registered_Menu_Count; ++k)
            if (Registered_Menu_Buttons[k])
                for (int j = 0; j < Button_State_Sizes[k]; ++j) Registered_Menu_Buttons[k][j].selected = 0;
        std::memset(Button_State_Block, 0, sizeof Button_State_Block);
    }
};

// Five records of 1556 bytes make 7780. A record starts with one byte per button, in registration
// order: array 8 follows eight arrays of nine, so its button 4 is byte 8 * 9 + 4 = 76.
TEST_F(ButtonStatesTest, TheBlockHoldsTheArraysInRegistrationOrder) {
    EXPECT_EQ(Button_State_Size(), 7780);
    int total = 0;
    for (int k = 0; k < Registered_Menu_Count; ++k) total += Button_State_Sizes[k];
    EXPECT_EQ(total, Button_State_Used);
    EXPECT_EQ(Registered_Menu_Buttons[Button_State_Twin], Registered_Menu_Buttons[8]);
    // The first button of array 11 (12 buttons, after ten arrays of nine and one more) is byte 99.
    Registered_Menu_Buttons[11][0].selected = 1;
    Registered_Menu_Buttons[17][4].selected = 1;  // array 17 (five buttons) starts at byte 145
    Registered_Menu_Buttons[8][4].selected = 1;   // the twin: bytes 72 + 4 and 214 + 4
    Stat_View_State[3] = 0x01020304;
    Fenster_Tabelle[0] = 77;
    Set_S_Buttons(2);
    const uint8_t* r = Button_State_Block + 2 * 1556;
    EXPECT_EQ(r[99], 1);
    EXPECT_EQ(r[149], 1);
    EXPECT_EQ(r[76], 1);
    EXPECT_EQ(r[218], 1);
    int marks = 0;
    for (int i = 0; i < 592; ++i) marks += r[i];
    // Three buttons were marked but four bytes are set, because the twin stores the marks of array
    // 8 a second time.
    EXPECT_EQ(marks, 4);
    // The view state follows the button bytes as 32-bit values, low byte first: element 3 starts
    // at 592 + 12, with 4 there and 1 three bytes later.
    EXPECT_EQ(r[592 + 12], 4);
    EXPECT_EQ(r[592 + 15], 1);
    EXPECT_EQ(r[616], 77);
    // The twin keeps its marks through a store and a restore.
    Registered_Menu_Buttons[8][4].selected = 0;
    Get_S_Buttons(2);
    EXPECT_EQ(Registered_Menu_Buttons[8][4].selected, 1);
    EXPECT_EQ(Stat_View_State[3], 0x01020304);
}

TEST_F(ButtonStatesTest, EveryPlaceHasItsOwnButtonsAndAnUnusedPlaceKeepsItsBytes) {
    // No two registered arrays share a button, but for the twin.
    std::vector<std::pair<const Button*, const Button*>> ranges;
    // The twin is left out because it points at the same buttons as array 8 on purpose.
    for (int k = 0; k < Registered_Menu_Count; ++k)
        if (Registered_Menu_Buttons[k] && k != Button_State_Twin)
            ranges.emplace_back(Registered_Menu_Buttons[k], Registered_Menu_Buttons[k] + Button_State_Sizes[k]);
    // Compares each pair as half-open ranges: arrays may touch, with one ending where the next
    // begins, but not overlap.
    for (size_t a = 0; a < ranges.size(); ++a)
        for (size_t b = a + 1; b < ranges.size(); ++b)
            EXPECT_TRUE(ranges[a].second <= ranges[b].first || ranges[b].second <= ranges[a].first) << a << " " << b;
    EXPECT_GE(ranges.size(), 30u) << "the places the pages own";
    // Array 62 (four buttons from byte 333) belongs to no page: a store keeps what the record holds.
    ASSERT_EQ(Registered_Menu_Buttons[62], nullptr);
    // Byte 334 is the second button of the array that starts at 333, here in record 1. With no
    // live array behind it, a store has nothing to write there, and a restore followed by a store
    // must keep it as well.
    Button_State_Block[1556 + 334] = 1;
    Set_S_Buttons(1);
    EXPECT_EQ(Button_State_Block[1556 + 334], 1);
    Get_S_Buttons(1);
    Set_S_Buttons(1);
    EXPECT_EQ(Button_State_Block[1556 + 334], 1);
}

// Stores for manager 3 but expects the settings in the first record, while the same range of
// record 3 stays 0. Settings are therefore common to all managers.
TEST_F(ButtonStatesTest, SettingsLiveOnlyInRecordZero) {
    Optionen_Sound[7] = 1;
    Spielfunktionen[2] = 1;
    Sound_Lautstaerken[0] = 33;
    Test_Stimmen[1] = -1;
    Set_S_Buttons(3);
    EXPECT_EQ(Button_State_Block[1083 + 7], 1);
    EXPECT_EQ(Button_State_Block[1016 + 2], 1);
    EXPECT_EQ(Button_State_Block[1118], 33);
    // The -1 is kept in a single byte as 0xFF and has to come back as -1, not 255.
    EXPECT_EQ(Button_State_Block[1128], 0xFF);
    for (int i = 1016; i < 1556; ++i) EXPECT_EQ(Button_State_Block[3 * 1556 + i], 0) << i;
    // Live values are cleared before the restore, so the checks below cannot pass on leftovers.
    Optionen_Sound[7] = 0;
    Spielfunktionen[2] = 0;
    Test_Stimmen[1] = 0;
    Get_S_Buttons(3);
    EXPECT_EQ(Optionen_Sound[7], 1);
    EXPECT_EQ(Spielfunktionen[2], 1);
    EXPECT_EQ(Test_Stimmen[1], -1);
    // Puts the shared settings back for the tests that follow.
    Optionen_Sound[7] = 0;
    Spielfunktionen[2] = 0;
    Test_Stimmen[1] = 0;
    Sound_Lautstaerken[0] = 70;
}

// A mark set before Init_Button_States has to appear in byte 0 of all five records.
TEST_F(ButtonStatesTest, EveryManagerStartsWithTheMenusMarksAndTheBlockRoundTrips) {
    Registered_Menu_Buttons[0][0].selected = 1;
    Init_Button_States();
    for (int m = 0; m < 5; ++m) EXPECT_EQ(Button_State_Block[m * 1556], 1) << m;
    std::vector<uint8_t> saved(7780);
    Get_Button_States(saved.data());
    // The block is wiped between saving and loading, so equality proves that the buffer was copied
    // back in full.
    std::memset(Button_State_Block, 0, sizeof Button_State_Block);
    Set_Button_States(saved.data());
    EXPECT_EQ(std::memcmp(Button_State_Block, saved.data(), saved.size()), 0);
    // With the live mark removed, the last manager's record has to bring it back.
    Registered_Menu_Buttons[0][0].selected = 0;
    Get_S_Buttons(4);
    EXPECT_EQ(Registered_Menu_Buttons[0][0].selected, 1);
}

}  // namespace
