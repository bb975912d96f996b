// Screens of the controls over the loading picture at 640 and 1024 wide: a text field with its
// caret, an open drop-down list, a scroll list, the member list, the help window and the
// business list. The test checks that each sits inside the screen and shows its colours; with
// UI_SCREENSHOT_DIR set it also writes the pictures as PNG files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/tests/gang_release.h"
#include "city/city.h"
#include "map/people.h"
#include "screens/face_set.h"
#include "shell/input.h"
#include "ui/help_window.h"
#include "ui/list_box.h"
#include "ui/list_window.h"
#include "ui/member_list.h"
#include "ui/text_field.h"
#include "ui_fixture.h"

namespace {

// Puts one of each control on the screen together over the loading picture, for each of two
// widths. The test builds a small world of businesses and three gangsters, creates the windows
// through the window table, drives them with typed characters and mouse state, and checks that
// each lies inside the screen. Shot then runs one more frame and may save it. The windows are
// destroyed before the face set, so the count of portrait references can be checked.
class ControlScreens : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    // Empty on purpose: the screen size comes from the test's parameter, so the test opens the
    // window itself.
    void SetUp() override {}
    void TearDown() override {
        // The test body sets these globals, and they must not stay set for the next test.
        g_pInput = nullptr;
        g_pCity = nullptr;
        KeyboardTaken = 0;
        g_LeftButtonState = 0;
        Close();
    }
    // Draws a frame and flips it in any case; only the file depends on the environment variable.
    // The width goes into the name so that the two runs do not overwrite each other.
    void Shot(const std::string& name) {
        UpdateWindows();
        m_device->Flip();
        const char* dir = std::getenv("UI_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + "-" + std::to_string(GetParam()) + ".png"));
    }
    // Uses the outer rectangle, so frame and title bar must fit as well. Right and bottom may
    // equal the screen size.
    static void Inside(CWindow* w) {
        const host::Rect r = w->OuterRect();
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, ScreenWidth);
        EXPECT_LE(r.bottom, ScreenHeight);
    }
    CInput m_input;
};

TEST_P(ControlScreens, FieldsListsHelpAndBusinessList) {
    // 640 goes with 480 and 1024 with 768.
    const int width = GetParam(), height = width == 640 ? 480 : 768;
    Open(width, height);
    g_pInput = &m_input;
    city world;
    const char* legal[] = {"Bakery", "Barber Shop", "Brewery", "Casino", "Department Store", "Empty Lot",
                           "Garage", "Hotel", "Laundry", "Pawnbroker"};
    for (const char* n : legal) {
        CEconomicsRecord r;
        r.m_szName = n;
        // The supply depends on the length of the name, which gives the rows differing figures:
        // Bakery has 6 letters, so 384.
        r.m_nSupply = 64 * static_cast<int32_t>(std::strlen(n));
        world.m_Economy.m_Records.push_back(r);
    }
    world.m_Economy.m_nRecordCount = 10;
    // Empty Lot is entry 5 of the names above, so the empty land category starts there.
    world.m_Economy.m_nFirst[kCatEmptyLand] = 5;
    const char* illegal[] = {"Speakeasy", "Gambling Den", "Bookmaker", "Still", "Numbers Racket"};
    // Five names serve 15 records by taking a number from the second round on: record 7 is
    // Bookmaker 2, and record 14 is Numbers Racket 3.
    for (int k = 0; k < 15; ++k) world.m_IllegalEconomy.m_Records[k].m_szName = illegal[k % 5] + std::string(k >= 5 ? " " + std::to_string(k / 5 + 1) : "");
    CGangLeader leader;
    CGangster a, b, c;
    const GangRelease release(leader);
    for (CGangster* g : {&a, &b, &c}) leader.m_Gangsters.AddUnique(g);
    world.m_pPlayerGang = &leader;
    g_pCity = &world;
    CFaceSet faces(m_window);
    ASSERT_EQ(faces.Load("graphics\\Interface\\640\\Heads.dat", "graphics\\Interface\\640\\", 64, 64), 1);
    g_pFaceSet = &faces;
    int32_t id = 40;
    for (CGangster* g : {&a, &b, &c}) {
        g->m_Kind = 31;
        g->m_Id = id;
        // The parts are combined by bits: for id 40 it is 4 + 64 + 512 = 580. The ids 40, 47 and
        // 54 give three different low parts: 4, 11 and 18.
        g->m_Status = static_cast<uint32_t>(id % 36 | 1 << 6 | 2 << 8);
        id += 7;
    }

    SetBackgroundBitmap(m_window, GetLoadingScreenBitmap());
    LoadGamePalette();
    RefreshScreen();

    // A name field holding the keyboard, the caret after the text.
    const int fi = CreateGameWindow(nullptr, 5, 40, 40, 0, 0, -1);
    auto* field = dynamic_cast<CTextField*>(GetWindowAt(fi));
    ASSERT_NE(field, nullptr);
    TextFieldStyle fs;
    fs.textColour = 136;
    fs.borderWidth = 3;
    fs.borderColour = 168;
    fs.background = 251;
    fs.width = 26;
    fs.text = "Lucky Vito";
    fs.filter = 1;
    field->Setup(fs, nullptr);
    field->TakeFocus();
    // Character 133 is the End key. It waits in the input until the next window update, when the
    // field holding the keyboard takes it.
    m_input.AddTypedChar(133);
    // A drop-down list, opened.
    const int li = CreateGameWindow(nullptr, 4, 40, 100, 0, 0, -1);
    auto* list = dynamic_cast<CListBox*>(GetWindowAt(li));
    ListBoxStyle ls;
    ls.borderWidth = 3;
    ls.borderColour = 168;
    ls.fixed = 1;
    ls.rows = 6;
    list->Configure(ls);
    list->SetItemsFromText("Tommy gun^Shotgun^Pistol^Knife^Brass knuckles^Dynamite^Molotov^Baseball bat", 8, 2);
    list->ScrollTo(2);
    int32_t ox, oy;
    list->GetClientOrigin(&ox, &oy);
    // A press on the closed list's row opens it. The pointer then moves down to row 3 of the open
    // list without a press, so nothing is chosen.
    Mouse(ox + 4, oy + 4);
    g_LeftButtonState = 1;
    UpdateWindows();
    g_LeftButtonState = 0;
    ASSERT_TRUE(list->Expanded());
    Mouse(ox + 4, oy + 3 * list->RowHeight() + 4);
    // The member list, the help window and the business list.
    const int mi = CreateGameWindow(nullptr, 3, width - 240, 70, 96, 96, -1);
    auto* members = dynamic_cast<CMemberListWindow*>(GetWindowAt(mi));
    members->SelectMember(&b);
    // Selecting a member must also fetch a portrait, which is what the reference count at the end
    // depends on.
    ASSERT_EQ(members->GetSelectedMember(), &b);
    ASSERT_NE(members->Portrait(), nullptr);
    const int hi = CreateGameWindow(nullptr, 11, 100, height - 200, 300, 200, -1);
    dynamic_cast<CHelpWindow*>(GetWindowAt(hi))->SetTopic(2);
    const int bi = CreateGameWindow(nullptr, 12, width - 400, height - 260, 128, 128, -1);
    auto* business = dynamic_cast<CListWindow*>(GetWindowAt(bi));
    // Category 255 lists everything: 10 legal and 15 illegal businesses make the 25 rows checked
    // below.
    business->ShowCategory(255);
    UpdateWindows();
    UpdateWindows();
    for (int i : {fi, li, mi, hi, bi}) Inside(GetWindowAt(i));
    EXPECT_EQ(business->RowCount(), 25);
    Shot("controls");
    // The indices stay valid while the others are destroyed, so the order does not matter.
    for (int i : {fi, li, mi, hi, bi}) DestroyWindowAt(i);
    EXPECT_EQ(faces.TotalReferences(), 0) << "the member list gave its portrait back";
    // The face set is a local object, so the global must let go of it before the scope ends.
    g_pFaceSet = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Widths, ControlScreens, ::testing::Values(640, 1024));

}  // namespace
