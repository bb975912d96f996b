// Text buttons, the function-key panel and the quick-call bar.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/display.h"
#include "platform/system/shell.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/media/sound_fx.h"

namespace {

using kittest::KitTest;
using kittest::Player;
using qv57test::Pixel16;

// Checks the text buttons, the ten function-key slots and the quick-call icons by what they draw
// and what they request. Drawing goes into off-screen RastPorts whose regions are hashed and
// compared with an untouched or differently drawn twin, and a few are held to golden values.
// Choices are driven by setting the pointer and the pending key or by injecting the mouse, with a
// Player alongside where a call waits for input. A successful call leaves its menu code in
// Menue_Anforderung, which is -1 when nothing is requested. Saved slots are read back as raw
// bytes, and a file that cannot be opened reads as empty.
std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TextButtonsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Load_Text_Button_Pics();
    }
};

TEST_F(TextButtonsTest, PicturesPerColourAndTheLowMemoryColours) {
    for (int c = 0; c < Text_Button_Colours; ++c) {
        EXPECT_NE(Text_Button_Faces[c], nullptr) << c;
        EXPECT_NE(Text_Button_Layers[c][0], nullptr) << c;
        EXPECT_NE(Text_Button_Layers[c][1], nullptr) << c;
    }
    EXPECT_NE(Text_Button_Shadow, nullptr);
    // 253440 is 45 entries of 5632 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder(2) / "alpha1.img"), 253440u);
    // Colour c's first layer is entry 4c + 2 at (4c + 1) x 5632.
    const std::vector<uint8_t> file = Read(folder(2) / "alpha1.img");
    // For colour 3 that is entry 14, which starts at 13 x 5632 = 73216.
    EXPECT_EQ(std::memcmp(Text_Button_Layers[3][0]->bitmap->plane, file.data() + 13 * 5632, 5632), 0);
    // The pictures are freed before the mode changes, so the second load starts from nothing and a
    // null face means it was really left out.
    Free_Text_Button_Pics();
    Low_Memory_Mode = 1;
    Load_Text_Button_Pics();
    for (int c = 0; c < Text_Button_Colours; ++c)
        EXPECT_EQ(Text_Button_Faces[c] != nullptr, c == 0 || c >= 7) << c;
    // Colours 1-6 are drawn as colour 0 there.
    RastPort* a = Pattern(0x2222);
    RastPort* b = Pattern(0x2222);
    // The last value is the colour. The two buttons differ in nothing else, so equal hashes show
    // colour 1 falling back to colour 0.
    Button red{"Rot", 100, 100, 1, 0, 1}, plain{"Rot", 100, 100, 1, 0, 0};
    Draw_Pulldown(a, &red, 1);
    Draw_Pulldown(b, &plain, 1);
    EXPECT_EQ(Hash(a), Hash(b));
    Free_RP(a);
    Free_RP(b);
}

TEST_F(TextButtonsTest, DisabledItemsAreNotDrawnAndSelectedOnesArePressed) {
    RastPort* clean = Pattern(0x2222);
    RastPort* list = Pattern(0x2222);
    // After the label and position come enabled, selected and colour: Kader is plain, Taktik
    // selected and Training disabled.
    Button items[3] = {{"Kader", 100, 100, 1, 0, 2}, {"Taktik", 100, 130, 1, 1, 2}, {"Training", 100, 160, 0, 0, 2}};
    Draw_Pulldown(list, items, 3);
    Keep(list, "text_buttons");
    EXPECT_EQ(Hash(list, 90, 158, 100, 30), Hash(clean, 90, 158, 100, 30));
    // The counterpart of the check above: an enabled item does change its region, so the equal
    // hash is not due to a list that drew nothing.
    EXPECT_NE(Hash(list, 90, 90, 100, 26), Hash(clean, 90, 90, 100, 26));
    // The pressed look glows around the face; the plain one leaves its surroundings.
    EXPECT_NE(Pixel16(list, 104, 125), Pixel16(clean, 104, 125));
    // Both probes lie five rows above their button's top edge, 125 for the one at 130 and 95 for
    // the one at 100.
    EXPECT_EQ(Pixel16(list, 104, 95), Pixel16(clean, 104, 95));
    EXPECT_EQ(Hash(list, 90, 90, 100, 80), 0x5452cdebc29d19ecull);  // golden: text_buttons.png
    // Drawn at an offset, a list lands where a list at the offset's origin would.
    RastPort* moved = Pattern(0x2222);
    Button shifted[3] = {items[0], items[1], items[2]};
    for (auto& b : shifted) b.x += 40, b.y += 20;
    // The origin is subtracted from each item: 140 - 40 = 100 and 120 - 20 = 100 for the first,
    // the place it has in the unshifted list.
    Draw_Pulldown_At(moved, shifted, 3, 40, 20);
    EXPECT_EQ(Hash(moved), Hash(list));
    // The caller's items still hold their own coordinates after the call.
    EXPECT_EQ(shifted[0].x, 140);
    Free_RP(clean);
    Free_RP(list);
    Free_RP(moved);
}

TEST_F(TextButtonsTest, ASelectedItemCanBeChosenAgainWithItsClick) {
    Background2RP = Pattern(0x2222);
    Button items[2] = {{"Kader", 100, 100, 1, 1, 0}, {"Taktik", 100, 130, 1, 0, 0}};
    Draw_Pulldown(Background2RP, items, 2);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    // Inside the first item, whose corner is (100, 100); the press then needs no move.
    Pointer.hot_x = 130;
    Pointer.hot_y = 105;
    {
        // A selected item's hover look is its pressed look: nothing changes to wait for.
        Player player([&](Player& p) {
            // The call has to see the button up before it goes down, so that the press counts as a
            // new click.
            p.Polled(0);
            p.Button(0, true);
            p.Polled(1);
            p.Button(0, false);
        });
        // The answer is the item's index, given even though the item was already selected.
        EXPECT_EQ(Pulldown_Select(Background2RP, items, 2, 0, 0), 0);
    }
    bool voice = false;
    for (int v = 0; v < Sound_Voices; ++v) voice |= Voice_Status(v) == 3;
    EXPECT_TRUE(voice);  // "fx08.wav"
    // The variant never waits: with the button up it draws the hover look once and returns.
    Text_Button_Highlight = -1;
    Pointer.hot_x = 130;
    Pointer.hot_y = 135;
    EXPECT_EQ(Pulldown_Select_At(Background2RP, items, 2, 0, 0), -1);
    EXPECT_EQ(Text_Button_Highlight, 1);
    // A second call with the pointer unmoved also returns at once with no choice.
    EXPECT_EQ(Pulldown_Select_At(Background2RP, items, 2, 0, 0), -1);
}

class FTastenTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Load_FTasten_Pics();
        Init_FTasten(keys);
        // Both backgrounds are needed, since the quick-call bar is not drawn when one is missing.
        BackgroundRP = Load_Gfx(1);
        Background2RP = Load_Gfx(1);
        std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "hghauptm.all");
        Draw_FTasten(BackgroundRP, keys);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        menu[0] = Button{"Spieler-Kader", 0, 0, 1, 0, 0};
        // The only selected entry, and so the one an assignment takes its label from; its dashes
        // and its length exercise the clean-up of the label.
        menu[1] = Button{"Ein-sehr-langer-Name-fuer-eine-Seite-XYZ", 0, 0, 1, 1, 0};
        for (int i = 2; i < 9; ++i) menu[i] = Button{"x", 0, 0, 1, 0, 0};
        // Enables every entry of the eight menus, so that a refused call comes only from an entry
        // a test disables itself.
        for (int m = 0; m < 8; ++m)
            for (int i = 0; i < 9; ++i) Menu_Bars[m][i].enabled = 1;
    }
    void TearDown() override {
        // Menu_Bars is global and outlives the fixture, so the entries are switched off again.
        for (int m = 0; m < 8; ++m)
            for (int i = 0; i < 9; ++i) Menu_Bars[m][i].enabled = 0;
        KitTest::TearDown();
    }
    FTaste keys[FTasten_Count];
    Button menu[9];
};

TEST_F(FTastenTest, RecordsLiveInTheSaveSlotInTheirFileFormat) {
    FTaste other[FTasten_Count];
    Init_FTasten(other);
    EXPECT_EQ(other[5].x, 584);
    EXPECT_EQ(other[9].y, 365);
    EXPECT_EQ(other[0].code, 255);
    Load_FTasten(3, other);  // no file: the records stay
    EXPECT_EQ(other[0].assigned, 0);
    std::strcpy(keys[2].label, "Kader");
    keys[2].assigned = 1;
    keys[2].code = 13;
    Save_FTasten(3, keys);
    const std::vector<uint8_t> file = Read(folder(6) / "spiel0" / "ftast3.dat");
    // Ten records of 52 bytes, which puts keys[2] at byte 104.
    ASSERT_EQ(file.size(), 520u);
    EXPECT_EQ(std::memcmp(file.data() + 104, "Kader", 6), 0);
    // Two-byte values are stored low byte first: 570 is 0x023A, so 0x3A comes before 0x02. They
    // follow the 32 bytes of the label.
    EXPECT_EQ(file[104 + 32], 570 & 0xFF);
    EXPECT_EQ(file[104 + 33], 570 >> 8);
    EXPECT_EQ(file[104 + 48], 1);
    EXPECT_EQ(file[104 + 49], 1);
    // The menu code takes a single byte of the record.
    EXPECT_EQ(file[104 + 50], 13);
    Load_FTasten(3, other);
    EXPECT_STREQ(other[2].label, "Kader");
    EXPECT_EQ(other[2].code, 13);
    // A short file leaves the records as they were.
    std::filesystem::resize_file(folder(6) / "spiel0" / "ftast3.dat", 300);
    Init_FTasten(other);
    Load_FTasten(3, other);
    EXPECT_EQ(other[2].assigned, 0);
}

TEST_F(FTastenTest, AssigningByClickAndShiftKeysAndCallingByKey) {
    // A click on a free slot of the main screen assigns the main menu.
    Pointer.hot_x = 600;
    Pointer.hot_y = 100;
    // Pressed before the call, so that the first look at the input already finds the button down.
    host::headless::injectMouseButton(0, true);
    {
        // The assignment is saved at once, then the panel waits for the button to come up.
        const auto file = folder(6) / "spiel0" / "ftast0.dat";
        // The release waits for the file, because an earlier one could pass before the panel has
        // seen the press.
        Player player([&](Player& p) {
            p.Until([&] { return std::filesystem::exists(file); });
            p.Button(0, false);
        });
        // An assignment returns -1, as if nothing had been called; only a call returns its slot.
        EXPECT_EQ(Check_FTasten(keys, 9, menu), -1);
    }
    EXPECT_STREQ(keys[0].label, "Hauptmen\x81");
    EXPECT_EQ(keys[0].code, 90);
    EXPECT_EQ(Read(folder(6) / "spiel0" / "ftast0.dat").size(), 520u);  // saved at once
    // Shift+0 on sub-menu 3 assigns slot 10 the selected button's label, '-' made blank, cut to 31.
    Pointer.hot_x = 10;
    Pointer.hot_y = 10;
    Pending_Key = '0';
    Pending_Shift = 1;
    EXPECT_EQ(Check_FTasten(keys, 3, menu), -1);
    // The cut falls just after a dash, so the label ends in a blank: 31 characters and the
    // terminator fill its 32 bytes.
    EXPECT_STREQ(keys[9].label, "Ein sehr langer Name fuer eine ");
    EXPECT_EQ(std::strlen(keys[9].label), 31u);
    // A code is menu times ten plus entry: menu 3, entry 1 gives 31.
    EXPECT_EQ(keys[9].code, 31);
    // 0 alone calls slot 10.
    Pending_Key = '0';
    Pending_Shift = 0;
    // Keys 1 to 9 stand for slots 0 to 8 and key 0 for slot 9. The slot is returned, while the
    // menu's code goes to Menue_Anforderung.
    EXPECT_EQ(Check_FTasten(keys, 3, menu), 9);
    EXPECT_EQ(Menue_Anforderung, 31);
    // The key is used up, so it cannot trigger a second call.
    EXPECT_EQ(Input.key, -1);
    // 1 calls the main menu.
    Pending_Key = '1';
    EXPECT_EQ(Check_FTasten(keys, 3, menu), 0);
    EXPECT_EQ(Menue_Anforderung, 90);
    // A menu without a selected button assigns nothing; menu -1 assigns nothing at all.
    menu[1].selected = 0;
    Pending_Key = '5';
    Pending_Shift = 1;
    EXPECT_EQ(Check_FTasten(keys, 4, menu), -1);
    EXPECT_EQ(keys[4].assigned, 0);
    Pending_Key = '5';
    EXPECT_EQ(Check_FTasten(keys, -1, menu), -1);
    EXPECT_EQ(keys[4].assigned, 0);
    // With this set, the same key 1 that called the main menu above is ignored. It is cleared
    // again because it is global.
    Schnellaufruf_Aktiv = 1;
    Pending_Key = '1';
    Pending_Shift = 0;
    EXPECT_EQ(Check_FTasten(keys, 3, menu), -1);
    Schnellaufruf_Aktiv = 0;
}

TEST_F(FTastenTest, AnUnavailableMenuWarnsAndRequestsNothing) {
    Load_Text_Button_Pics();
    std::strcpy(keys[1].label, "Finanzen");
    keys[1].assigned = 1;
    keys[1].code = 52;
    // Code 52 is menu 5, entry 2, so this single entry makes the slot unavailable.
    Menu_Bars[5][2].enabled = 0;
    // A flat screen makes the warning visible as a change at the probe point; it has to be sampled
    // before the call.
    Bar(ScreenRP, 0, 0, 640, 480, 0x18E3);
    const uint16_t clean = Player::Shown(320, 250);
    Pending_Key = '2';
    int seen_manager = -1;
    int32_t result = 0;
    {
        Player player([&](Player& p) {
            if (!p.Until([&] { return Player::Shown(320, 250) != clean; })) return;
            // Read while the warning is up; the 4 expected below is the value seen under boxes
            // with the general title.
            seen_manager = Aktueller_Manager;
            p.Key(13);
        });
        result = Check_FTasten(keys, 3, menu);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Menue_Anforderung, -1);
    EXPECT_EQ(seen_manager, 4);
    // Menus 8 and 9 are always there.
    keys[1].code = 84;
    Pending_Key = '2';
    EXPECT_EQ(Check_FTasten(keys, 3, menu), 1);
    EXPECT_EQ(Menue_Anforderung, 84);
}

TEST_F(FTastenTest, ThePanelShowsBandsNumbersAndLabels) {
    std::strcpy(keys[0].label, "Hauptmen\x81");
    keys[0].assigned = 1;
    keys[0].code = 90;
    std::strcpy(keys[6].label, "Tabelle");
    keys[6].assigned = 1;
    keys[6].code = 41;
    RastPort* free_panel = Load_Gfx(1);
    RastPort* panel = Load_Gfx(1);
    // A fresh set with no slot assigned gives the same panel with free bands only, for comparison.
    FTaste none[FTasten_Count];
    Init_FTasten(none);
    Draw_FTasten(free_panel, none);
    Draw_FTasten(panel, keys);
    Keep(panel, "ftasten_panel");
    // An assigned band keeps its plate; a free one lets the background through.
    EXPECT_NE(Hash(panel, 546, 93, 94, 22), Hash(free_panel, 546, 93, 94, 22));
    // The next band, 24 rows down, is free in both sets and must match.
    EXPECT_EQ(Hash(panel, 546, 117, 94, 22), Hash(free_panel, 546, 117, 94, 22));
    EXPECT_EQ(Hash(panel, 536, 90, 104, 300), 0x69b913700a451117ull);  // golden: ftasten_panel.png
    Free_RP(free_panel);
    Free_RP(panel);
}

TEST_F(FTastenTest, QuickCallIconsSetTheirCodes) {
    // Icon 2 is left out because it depends on a switch of its own, tested after the loop. Icons
    // 4, 5 and 6 share code 77.
    const struct {
        int icon;
        int32_t code;
    } cases[] = {{0, 23}, {1, 27}, {3, 75}, {4, 77}, {5, 77}, {6, 77}, {7, 76}, {8, 37}, {9, 17}};
    for (auto& on : Quick_Call_Icons) on = 1;
    Draw_Quickbar(Quick_Call_Icons);
    Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    for (const auto& c : cases) {
        // Cleared for each case, since neighbouring icons may give the same code and a stale one
        // would pass.
        Menue_Anforderung = -1;
        // Icons are 32 pixels wide from x = 160, so icon 0 is hit at 170 and icon 9 at 458.
        Pointer.hot_x = 160 + 32 * c.icon + 10;
        Pointer.hot_y = 10;
        host::headless::injectMouseButton(0, true);
        EXPECT_EQ(Check_Quickbar(), c.icon) << c.icon;
        host::headless::injectMouseButton(0, false);
        EXPECT_EQ(Menue_Anforderung, c.code) << c.icon;
    }
    Pointer.hot_x = 160 + 64 + 10;
    host::headless::injectMouseButton(0, true);
    // Enabled but not allowed, icon 2 neither returns its index nor requests anything; with the
    // switch on, the same click gives code 16.
    Quick_Call_Icon2_Allowed = 0;
    Menue_Anforderung = -1;
    EXPECT_EQ(Check_Quickbar(), -1);
    EXPECT_EQ(Menue_Anforderung, -1);
    Quick_Call_Icon2_Allowed = 1;
    EXPECT_EQ(Check_Quickbar(), 2);
    EXPECT_EQ(Menue_Anforderung, 16);
    Quick_Call_Icons[2] = 0;  // a disabled icon is not there
    // Drops the highlight left by the call before, so that the disabled icon is judged afresh.
    Quickbar_Highlight = -1;
    EXPECT_EQ(Check_Quickbar(), -1);
    host::headless::injectMouseButton(0, false);
    Quick_Call_Icon2_Allowed = 0;
    for (auto& on : Quick_Call_Icons) on = 0;
}

TEST_F(FTastenTest, TheBarLightsItsEnabledIcons) {
    uint8_t enabled[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    Draw_Quickbar(enabled);
    RastPort* dark = Load_Gfx(1);
    RastPort* saved = BackgroundRP;
    // Draw_Quickbar draws into the global BackgroundRP, so that is swapped to get a second bar
    // with every icon off.
    BackgroundRP = dark;
    uint8_t none[10] = {};
    Draw_Quickbar(none);
    BackgroundRP = saved;
    EXPECT_NE(Hash(saved, 160, 0, 32, 32), Hash(dark, 160, 0, 32, 32));
    EXPECT_EQ(Hash(saved, 192, 0, 32, 32), Hash(dark, 192, 0, 32, 32));
    // The second background received the bar as well, and the later, dark drawing replaced the
    // first.
    EXPECT_EQ(Hash(Background2RP, 160, 0, 320, 32), Hash(dark, 160, 0, 320, 32));
    Free_RP(dark);
    // Without both backgrounds the bar is not drawn.
    RastPort* two = Background2RP;
    Background2RP = nullptr;
    RastPort* copy = Load_Gfx(1);
    const uint64_t before = Hash(BackgroundRP);
    Draw_Quickbar(none);
    EXPECT_EQ(Hash(BackgroundRP), before);
    // Put back before the test ends, as the pointer is global.
    Background2RP = two;
    Free_RP(copy);
}

// The main screen as the turn screen builds it: background, quick-call bar, function-key panel
// and the menu bar, shown and saved as a screenshot.
TEST_F(FTastenTest, MainScreenWithBarAndPanel) {
    Load_Button_Pics();
    Get_Frame_Pics();
    // Icons 2, 5 and 6 stay dark, so the picture shows both looks.
    for (int i : {0, 1, 3, 4, 7, 8, 9}) Quick_Call_Icons[i] = 1;
    std::strcpy(keys[0].label, "Hauptmen\x81");
    keys[0].assigned = 1;
    std::strcpy(keys[1].label, "Kader");
    keys[1].assigned = 1;
    std::strcpy(keys[5].label, "Tabelle");
    keys[5].assigned = 1;
    Draw_FTasten(BackgroundRP, keys);
    Draw_Quickbar(Quick_Call_Icons);
    // Copied before the menu bar is drawn, which goes on Background2RP only; BackgroundRP keeps
    // the screen without it.
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    const char* labels[9] = {"Verein", "Finanzen", "Spiele", "Statistik", "Termine", "Setup", "Optionen", "Saison", "Zug@Ende"};
    Button bar[9];
    // Nine buttons 58 pixels apart, from x = 20 to 484; Verein is selected and Setup disabled.
    for (int i = 0; i < 9; ++i) bar[i] = Button{labels[i], 20 + 58 * i, 420, uint8_t(i != 5), uint8_t(i == 0), 0};
    Draw_Buttons(Background2RP, bar, 9);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Wait_Vbl(1);
    const std::filesystem::path png = m_root / "main_screen.png";
    // An assertion rather than an expectation, because file_size throws when the picture is not
    // there.
    ASSERT_TRUE(host::saveScreenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    KeepScreen("main_screen");
    // The point lies in icon 0, so the bar has come through both copies to the screen.
    EXPECT_EQ(Player::Shown(165, 10), Pixel16(BackgroundRP, 165, 10));
    for (auto& on : Quick_Call_Icons) on = 0;
}

}  // namespace
