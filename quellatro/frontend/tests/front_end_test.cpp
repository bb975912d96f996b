// The page machine and the main menu: the records' byte forms, the first build and its fade-in,
// commands, painting, the idle step and the network start, the lobby entry, the main menu's
// buttons and their disabled states, the interface files check and the multiplayer box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/interface_art.h"
#include "foundation/registry.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/registry.h"
#include "front_end_machine.h"
#include "net/net_session.h"
#include "shell/fast_copy.h"
#include "shell/system_startup.h"

namespace {

namespace fs = std::filesystem;

using fe_test::kRight640;
using fe_test::kRight800;
// Compared with ==, so it must match the box's text to the letter.
constexpr const char* kUpdateError = "Sprite files have not been updated correctly, Please contact the online service.";

// ---- the records' bytes ----

uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

TEST(GameSetupBytes, APlayerSetupIs84BytesWithItsFieldsAtTheirOffsets) {
    PlayerSetup s;
    s.m_Details.m_Flags = 0x81;
    s.m_Details.m_EthnicGroup = 13;
    s.m_Details.m_Kind = 30;
    // The parts fill separate bits: 0x8000 + 0x3000 + 0x800 + 0x500 + 0x80 + 0x15 = 0xBD95, so a
    // lost or shifted part changes the number.
    s.m_Details.m_Face = 0x8000 | (3 << 12) | (1 << 11) | (5 << 8) | (2 << 6) | 21;
    s.m_Colour = 3;
    std::strcpy(s.m_FirstName, "Vincenzo");
    std::strcpy(s.m_SecondName, "Abruzzi");
    std::strcpy(s.m_NickName, "The Knife");
    s.m_LastMaleHead = 24;
    s.m_LastFemaleHead = 40;
    uint8_t b[kPlayerSetupSize + 4];
    // 0xCC everywhere first: the four bytes past the record show a write beyond its end, and a
    // zero inside it shows a byte that was really written.
    std::memset(b, 0xCC, sizeof b);
    WritePlayerSetup(b, s);
    EXPECT_EQ(b[kPlayerSetupSize], 0xCC) << "exactly 84 bytes";
    EXPECT_EQ(b[0], 0x81);
    EXPECT_EQ(b[1], 13);
    EXPECT_EQ(Get32(b + 8), 30u);
    EXPECT_EQ(Get32(b + 12), s.m_Details.m_Face);
    // Offsets 16 to 28 are written as zero; the reader in turn gives back null text pointers.
    for (int i : {16, 20, 24, 28}) EXPECT_EQ(Get32(b + i), 0u) << "id and text references at " << i;
    EXPECT_EQ(b[32], 3);
    // Three name fields of 14 bytes follow the colour: 33, 47 and 61. They end at 75, where one
    // byte brings the next number to 76.
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 33), "Vincenzo");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 47), "Abruzzi");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 61), "The Knife");
    EXPECT_EQ(b[75], 0) << "padding";
    EXPECT_EQ(Get32(b + 76), 24u);
    EXPECT_EQ(Get32(b + 80), 40u);

    // Back again; a name from outside that fills its field ends inside it.
    std::memset(b + 47, 'x', 14);
    PlayerSetup r;
    ReadPlayerSetup(b, r);
    EXPECT_EQ(r.m_Details.m_Face, s.m_Details.m_Face);
    EXPECT_EQ(r.m_Details.m_pNames[0], nullptr);
    EXPECT_STREQ(r.m_FirstName, "Vincenzo");
    // All 14 bytes were x with no end, so the reader must put the terminator in the last one,
    // which leaves 13 letters.
    EXPECT_EQ(std::strlen(r.m_SecondName), 13u);
    EXPECT_EQ(r.m_LastFemaleHead, 40);
}

TEST(GameSetupBytes, GameOptionsAre40BytesAndTheirPaddingIsZero) {
    GameOptions o;
    o.m_GameType = 4;
    o.m_TerritoryGoal = 300;
    o.m_WealthGoal = 250000;
    o.m_PowerGoal = 60;
    o.m_ScreenRes = 1024;
    o.m_Economy = 2;
    o.m_Opponents = 3;
    o.m_StartingMoney = 7500;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 5;
    o.m_ScenarioIndex = 9;
    uint8_t b[kGameOptionsSize + 1];
    std::memset(b, 0xCC, sizeof b);
    WriteGameOptions(b, o);
    EXPECT_EQ(b[kGameOptionsSize], 0xCC);
    const struct {
        int offset;
        uint32_t value;
    } words[] = {{4, 300}, {8, 250000}, {12, 60}, {16, 1024}, {24, 7500}, {28, 8}, {32, 5}};
    for (const auto& w : words) EXPECT_EQ(Get32(b + w.offset), w.value) << w.offset;
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[20], 2);
    EXPECT_EQ(b[21], 3);
    EXPECT_EQ(b[36], 9);
    // Bytes 0, 20, 21 and 36 are single-byte fields; the padding after them brings the next 32-bit
    // number to a multiple of 4, as 22 and 23 do before the money at 24.
    for (int i : {1, 2, 3, 22, 23, 37, 38, 39}) EXPECT_EQ(b[i], 0) << "padding " << i;
    GameOptions r;
    ReadGameOptions(b, r);
    uint8_t again[kGameOptionsSize];
    WriteGameOptions(again, r);
    // Comparing raw bytes is sound because the padding is written as zero; one comparison then
    // covers every field.
    EXPECT_EQ(std::memcmp(b, again, kGameOptionsSize), 0);
}

TEST(GameSetupBytes, APlayerCopyTakesNoTextsAndDestroyPlayersFreesThem) {
    GameSetup setup;
    // Five letters and the terminator. Ownership passes to the player record, and DestroyPlayers
    // frees it, so the test does not.
    char* name = new char[6];
    std::strcpy(name, "Bugsy");
    setup.m_Players[2].m_Details.m_pNames[1] = name;
    setup.m_Players[2].m_Details.m_Id = 77;
    PlayerSetup copy = setup.m_Players[2];
    EXPECT_EQ(copy.m_Details.m_Id, 77);
    // The number is copied and the pointer is not; with two owners the text would be freed twice.
    EXPECT_EQ(copy.m_Details.m_pNames[1], nullptr);
    GameSetup::DestroyPlayers(&setup);
    EXPECT_EQ(setup.m_Players[2].m_Details.m_pNames[1], nullptr);
}

TEST(GameSetupBytes, ClampingKeepsEachRangedFieldInsideItsRange) {
    // Values above each upper limit, to land on the limit: 10001 money becomes 10000, 60
    // businesses become 10. m_ScreenRes and m_ScenarioIndex have no range and must pass through.
    GameOptions high;
    high.m_GameType = 200;
    high.m_TerritoryGoal = 9000;
    high.m_WealthGoal = 1 << 30;
    high.m_PowerGoal = 101;
    high.m_Economy = 3;
    high.m_Opponents = 255;
    high.m_StartingMoney = 10001;
    high.m_StartingHoods = 11;
    high.m_StartingBusinesses = 60;
    high.m_ScreenRes = 12345;
    high.m_ScenarioIndex = 250;
    ClampGameOptions(high);
    EXPECT_EQ(high.m_GameType, 4);
    EXPECT_EQ(high.m_TerritoryGoal, 500);
    EXPECT_EQ(high.m_WealthGoal, 500000);
    EXPECT_EQ(high.m_PowerGoal, 100);
    EXPECT_EQ(high.m_Economy, 2);
    EXPECT_EQ(high.m_Opponents, 3);
    EXPECT_EQ(high.m_StartingMoney, 10000);
    EXPECT_EQ(high.m_StartingHoods, 10);
    EXPECT_EQ(high.m_StartingBusinesses, 10);
    EXPECT_EQ(high.m_ScreenRes, 12345) << "not a ranged field";
    EXPECT_EQ(high.m_ScenarioIndex, 250);

    // Just the wealth is set; the other fields checked below start at or under their lower limits
    // in a fresh record, so each must end on it.
    GameOptions low;
    low.m_WealthGoal = -5;
    ClampGameOptions(low);
    EXPECT_EQ(low.m_TerritoryGoal, 100);
    EXPECT_EQ(low.m_WealthGoal, 100000);
    EXPECT_EQ(low.m_PowerGoal, 20);
    EXPECT_EQ(low.m_StartingMoney, 3000);
    EXPECT_EQ(low.m_StartingHoods, 6);
    EXPECT_EQ(low.m_StartingBusinesses, 1);

    // Nothing here goes past a limit, so clamping must change no byte; the untouched record in
    // inside is what kept is measured against.
    GameOptions inside;
    inside.m_TerritoryGoal = 250;
    inside.m_WealthGoal = 123400;
    inside.m_PowerGoal = 40;
    inside.m_StartingMoney = 4200;
    inside.m_StartingHoods = 7;
    inside.m_StartingBusinesses = 3;
    GameOptions kept = inside;
    ClampGameOptions(kept);
    uint8_t a[kGameOptionsSize], b[kGameOptionsSize];
    WriteGameOptions(a, inside);
    WriteGameOptions(b, kept);
    EXPECT_EQ(std::memcmp(a, b, kGameOptionsSize), 0);
}

// ---- the page machine on the headless screen ----

using fe_test::FrontEndMachine;

TEST_F(FrontEndMachine, EnterBuildsTheMainMenuAndFadesInOnlyWhenNothingIsLeftToPaint) {
    Enter();
    EXPECT_EQ(m_frontEnd->Page(), 1);
    // Enter has painted the page through its Pump, yet the palette is still black: the fade
    // belongs to Idle, which has not run.
    EXPECT_TRUE(m_frontEnd->FadeInPending());
    EXPECT_TRUE(Black()) << "the page waits in black";
    EXPECT_TRUE(host::headless::messageBoxes().empty());

    // Still something to paint: the page stays black.
    host::Rect part{10, 10, 50, 50};
    // No Pump follows, so the paint is still outstanding when Idle runs, and Idle must put the
    // fade off.
    host::invalidateRect(*m_window, &part, false);
    GameSetup out;
    EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);
    EXPECT_TRUE(m_frontEnd->FadeInPending());
    EXPECT_TRUE(Black());

    Pump();
    // With the paint done, the same call now fades in, and the shown palette must equal the page's
    // own.
    EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);
    EXPECT_FALSE(m_frontEnd->FadeInPending());
    const host::PaletteEntries shown = ShownPalette();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(shown[i].red, m_frontEnd->PagePalette()[i].red) << i;
        EXPECT_EQ(shown[i].blue, m_frontEnd->PagePalette()[i].blue) << i;
    }
    Shot("main-menu");
}

TEST_F(FrontEndMachine, EveryEntryOpensItsPageOrTheMainMenu) {
    for (int entry : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(entry);
        // A fresh front end each time, so nothing carries over from the page of the last entry.
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        // 7 is a mark. Entries 2 and 3 must keep it, the others set it to -1.
        HallOfFameHighlight = 7;
        Enter(entry);
        EXPECT_EQ(m_frontEnd->Entry(), entry);
        // Entry 1 opens page 7, 2 and 3 the page of their own number, 6 page 11; 0 and 4 fall
        // through to page 1.
        const int page = entry == 1 ? 7 : entry == 2 || entry == 3 ? entry : entry == 6 ? 11 : 1;
        EXPECT_EQ(m_frontEnd->Page(), page) << "the scenarios, the hall of fame, the tutorials or the main menu";
        EXPECT_EQ(HallOfFameHighlight, entry == 2 || entry == 3 ? 7 : -1) << "kept only for the hall of fame";
    }
    // A global that other tests can see, so it does not keep the mark.
    HallOfFameHighlight = -1;
}

TEST_F(FrontEndMachine, CommandsOfWindowsOutsideThePageDoNothing) {
    Enter();
    GameSetup out;
    // One is a real window that is no control of the page; the other address is no window at all,
    // so OnCommand must compare it and never follow it.
    for (host::Window* stale : {m_window, reinterpret_cast<host::Window*>(uintptr_t{0x5000})}) {
        m_frontEnd->OnCommand(0, stale, 0);
        EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);
        EXPECT_EQ(m_frontEnd->Page(), 1);
    }
}

TEST_F(FrontEndMachine, PaintCopiesTheBackgroundOfItsRectangleOnly) {
    Enter();
    // 3 is a mark: a pixel that still holds it was not painted.
    FillScreen(3);
    m_frontEnd->Paint(host::Rect{0, 20, 0, 60});
    EXPECT_EQ(Pixel(5, 30), 3) << "left and right 0: nothing";
    CBMP background("Graphics\\Menu\\Main Menu.bmp");
    // The page is drawn through the remap table, so the bitmap needs the same treatment before its
    // pixels can be compared.
    background.RemapPixels(m_frontEnd->RemapTable());
    auto want = [&](int x, int y) { return background.GetPixels()[static_cast<size_t>(479 - y) * 640 + x]; };
    m_frontEnd->Paint(host::Rect{20, 200, 60, 240});
    // Right and bottom are outside the rectangle: 59, 239 is its last pixel and 60, 220 must still
    // be 3.
    for (auto [x, y] : {std::pair{20, 200}, std::pair{59, 239}, std::pair{40, 220}})
        EXPECT_EQ(Pixel(x, y), want(x, y)) << x << "," << y;
    EXPECT_EQ(Pixel(60, 220), 3) << "outside the rectangle";
    EXPECT_EQ(Pixel(40, 199), 3);
}

TEST_F(FrontEndMachine, MinimisingAsksForARestoreAndLeavingFadesOut) {
    Enter();
    m_frontEnd->OnMinimise();
    EXPECT_TRUE(m_frontEnd->RestorePending());
    m_frontEnd->RestoreSurfaces();
    EXPECT_FALSE(m_frontEnd->RestorePending());
    GameSetup out;
    Pump();
    // Brings the page out of black first; otherwise a black screen after Leave would prove
    // nothing.
    m_frontEnd->Idle(out);
    EXPECT_FALSE(Black());
    m_frontEnd->Leave();
    EXPECT_TRUE(Black());
}

TEST_F(FrontEndMachine, TheIdleStepCopiesTheSetUpEveryTimeAndTheKindStaysOnceChosen) {
    Enter();
    m_frontEnd->Setup().m_Players[1].m_Colour = 2;
    GameSetup out;
    for (int i = 0; i < 3; ++i) {
        // A wrong value in out before each call shows that Idle copies the set-up again and not
        // once.
        out.m_Players[1].m_Colour = 9;
        EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);
        EXPECT_EQ(out.m_Kind, kGameNone);
        EXPECT_EQ(out.m_Players[1].m_Colour, 2);
    }
    Click(CFrontEnd::kQuit);
    // Asked twice, since the kind must stay and not be used up by the first answer.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_frontEnd->Idle(out), kGameQuit);
        EXPECT_EQ(out.m_Kind, kGameQuit);
    }
}

TEST_F(FrontEndMachine, TheHostsStartEndsTheFrontEndWithTheKindOfTheSession) {
    // A resumed session outranks a description: the last case has both and is a saved game. A
    // description alone makes a scenario, neither a new game.
    struct Case {
        const char* name;
        bool resumed;
        bool description;
        int32_t kind;
    } cases[] = {
        {"new game", false, false, kGameNew},
        {"scenario", false, true, kGameScenario},
        {"saved game", true, true, kGameSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter();
        if (c.description) {
            m_frontEnd->Setup().m_pDescription = static_cast<char*>(std::malloc(4));
            std::strcpy(m_frontEnd->Setup().m_pDescription, "Den");
        }
        // Set in the multiplayer options and found in out.m_Options below: a network start hands
        // over that set, not the single player one.
        m_frontEnd->MultiplayerOptions().m_StartingHoods = 9;
        Net().m_bResumedGame = c.resumed ? 1 : 0;
        GameSetup out;
        // The session alone does not end the front end; the start mark set after this does.
        EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);
        Net().m_bGameStartReceived = 1;
        EXPECT_EQ(m_frontEnd->Idle(out), c.kind);
        EXPECT_EQ(out.m_Options.m_StartingHoods, 9);
        EXPECT_TRUE(m_frontEnd->Elements().empty()) << "the page is cleared";
        EXPECT_TRUE(Black());
        // The session is shared by the cases; left set, the first Idle of the next one would
        // already end the front end.
        Net().m_bGameStartReceived = 0;
        out.FreeTexts();  // the application's copy owns them
        m_frontEnd.reset();
    }
}

// The inverse of the launch data's reading: two letters a byte, high half first, A for 0 to P for
// 15, so 0x2A becomes CK and 40 bytes become 80 letters.
std::string Letters(const uint8_t (&bytes)[kGameOptionsSize]) {
    std::string s;
    for (uint8_t b : bytes) {
        s += static_cast<char>('A' + (b >> 4));
        s += static_cast<char>('A' + (b & 15));
    }
    return s;
}

TEST_F(FrontEndMachine, ALobbyHostTakesTheLaunchDataWithinTheirRangesAndOpensTheMultiplayerPage) {
    GameOptions launch;
    launch.m_GameType = 4;
    launch.m_PowerGoal = 500;  // out of range
    launch.m_WealthGoal = 200000;
    launch.m_TerritoryGoal = 150;
    launch.m_Economy = 1;
    launch.m_Opponents = 2;
    launch.m_StartingMoney = 6000;
    launch.m_StartingHoods = 2;  // out of range
    launch.m_StartingBusinesses = 4;
    launch.m_ScenarioIndex = 3;
    uint8_t bytes[kGameOptionsSize];
    WriteGameOptions(bytes, launch);
    // Must be stored before Enter, which reads and empties it.
    RegistryWriteString(kQuellatroKey, "ONLINESVC", Letters(bytes).c_str());
    Net().m_bLobby = 1;
    Net().m_bHost = 1;
    Net().m_LobbyPlayerName = "Frankie";
    // Entry 1 would open the scenarios; a lobby session overrides it with kLobbyEntry.
    Enter(1);
    EXPECT_EQ(m_frontEnd->Entry(), CFrontEnd::kLobbyEntry);
    EXPECT_EQ(Registry("ONLINESVC"), "");
    EXPECT_STREQ(m_frontEnd->Leader().m_FirstName, "Frankie");
    EXPECT_EQ(Registry("DEFAULT_FIRSTNAME"), "Frankie");
    const struct {
        const char* name;
        uint32_t value;
    } values[] = {{"DEFAULT_MULTIPLAYER_GAMETYPE", 4},     {"DEFAULT_MULTIPLAYER_SGPOWER", 100},
                  {"DEFAULT_MULTIPLAYER_SGWEALTH", 200000}, {"DEFAULT_MULTIPLAYER_SGTERRITORY", 150},
                  {"DEFAULT_MULTIPLAYER_ECONOMY", 1},       {"DEFAULT_MULTIPLAYER_OPPONENTS", 2},
                  {"DEFAULT_MULTIPLAYER_MONEY", 6000},      {"DEFAULT_MULTIPLAYER_HOODS", 6},
                  {"DEFAULT_MULTIPLAYER_TERRITORY", 4}};
    // The stored values are those after clamping: power 500 became 100 and hoods 2 became 6, the
    // rest went through as given.
    for (const auto& v : values) EXPECT_EQ(Dword(v.name), v.value) << v.name;
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_ScenarioIndex, 3);
}

TEST_F(FrontEndMachine, ALobbyClientPlaysANormalGameAndShortLaunchDataStayUntouched) {
    // One letter too few, so the whole text is left in place, as the check below confirms.
    RegistryWriteString(kQuellatroKey, "ONLINESVC", std::string(79, 'B').c_str());
    Net().m_bLobby = 1;
    Net().m_bHost = 1;
    m_frontEnd->MultiplayerOptions().m_Economy = 2;
    Enter(6);
    EXPECT_EQ(m_frontEnd->Entry(), CFrontEnd::kLobbyEntry);
    EXPECT_EQ(Registry("ONLINESVC"), std::string(79, 'B'));
    // The page shows the registry's options (their first-run values); the launch data are not read.
    EXPECT_EQ(m_frontEnd->Page(), 12);
    // Compared with the registry, not with a number, so the test does not depend on what the
    // first-run economy is.
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_Economy, Dword("DEFAULT_MULTIPLAYER_ECONOMY"));
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_GAMETYPE"), 0u);

    // The second half is the client: the game type 3 and the description set here must both be
    // gone after Enter, in memory and, for the type, in the registry.
    m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
    m_frontEnd->MakeCurrent(m_window);
    Net().m_bHost = 0;
    m_frontEnd->MultiplayerOptions().m_GameType = 3;
    m_frontEnd->Setup().m_pDescription = static_cast<char*>(std::malloc(4));
    std::strcpy(m_frontEnd->Setup().m_pDescription, "Den");
    Enter(0);
    EXPECT_EQ(m_frontEnd->Entry(), CFrontEnd::kLobbyEntry);
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_GameType, 0);
    EXPECT_EQ(Dword("DEFAULT_MULTIPLAYER_GAMETYPE"), 0u);
    EXPECT_EQ(m_frontEnd->Setup().m_pDescription, nullptr);
}

// ---- the main menu ----

TEST_F(FrontEndMachine, TheMainMenuHasItsEightButtonsTheVersionAndTheEmblemWithMmx) {
    // In the order of the control numbers, as the loop reads text i for button i.
    const char* texts[] = {"New Game", "Continue Previous Game", "Load Game", "Multiplayer Game",
                           "Tutorial", "Hall of Fame",           "Credits",   "Quit"};
    for (int mmx : {0, 1}) {
        SCOPED_TRACE(mmx);
        // Set before Enter, since the emblem is decided while the page is built.
        UseMmxCopies = mmx;
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter();
        for (int i = 0; i < CFrontEnd::kMainMenuControlCount; ++i) {
            host::Window* b = m_frontEnd->MainMenuButton(i);
            ASSERT_NE(b, nullptr);
            const host::Rect r = host::windowRect(*b);
            // Rows are 40 apart and buttons 192 by 24: button 7 runs from 87 + 280 = 367 to 391.
            EXPECT_EQ(r, (host::Rect{224, 87 + 40 * i, 416, 111 + 40 * i})) << texts[i];
            EXPECT_EQ(host::windowTitle(*b), texts[i]);
            const MenuControl* e = m_frontEnd->FindElement(b);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->m_NormalFrame, 0);
            EXPECT_EQ(e->m_DisabledFrame, 15);
            EXPECT_EQ(e->m_pFont, m_frontEnd->LargeFont());
        }
        int labels = 0, emblems = 0;
        for (const auto& e : m_frontEnd->Elements()) {
            if (e->m_Kind == kMenuLabel) {
                ++labels;
                EXPECT_EQ(host::windowTitle(*e->Window()), "V1.3");
                EXPECT_EQ(host::windowRect(*e->Window()), (host::Rect{10, 10, 138, 55}));
            }
            if (e->m_Kind == kMenuSprite) {
                ++emblems;
                EXPECT_EQ(e->m_NormalFrame, 10);
                EXPECT_EQ(e->m_Rect.left, 9);
                EXPECT_EQ(e->m_Rect.top, 434);
            }
        }
        EXPECT_EQ(labels, 1);
        // mmx is 0 or 1, so it is itself the number of emblems expected.
        EXPECT_EQ(emblems, mmx);
    }
}

TEST_F(FrontEndMachine, ContinueAndLoadAreDisabledWithoutTheirSavedGames) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        bool loadOn, continueOn;
    } cases[] = {
        {"no saved game", {}, false, false},
        {"no auto-save", {"Docks.02"}, true, false},
        {"with the auto-save", {"Docks.02", "Weekly.012"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files pile up from case to case, as the folder is not emptied, so the case without any
        // must come first.
        for (const char* f : c.files) SaveFile(f);
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter();
        EXPECT_EQ(host::isWindowEnabled(*m_frontEnd->MainMenuButton(CFrontEnd::kLoadGame)), c.loadOn);
        // The load button needs some saved game, this one the auto-save; Docks.02 alone does not
        // enable it.
        EXPECT_EQ(host::isWindowEnabled(*m_frontEnd->MainMenuButton(CFrontEnd::kContinue)), c.continueOn);
        EXPECT_TRUE(host::isWindowEnabled(*m_frontEnd->MainMenuButton(CFrontEnd::kNewGame)));
        if (!c.continueOn) {
            GameSetup out;
            m_frontEnd->Idle(out);
            Shot(std::string("main-menu-") + (c.loadOn ? "continue-disabled" : "both-disabled"));
        }
    }
}

TEST_F(FrontEndMachine, ContinueLoadsTheAutoSaveAndLeavesThePlayersAlone) {
    SaveFile("Docks.02");
    SaveFile("Weekly.012");
    Enter();
    // Marks in the players, to show that continuing replaces none of them.
    std::strcpy(m_frontEnd->Setup().m_Players[0].m_FirstName, "Lucky");
    m_frontEnd->Setup().m_Players[3].m_Colour = 3;
    Click(CFrontEnd::kContinue);
    GameSetup out;
    // The later lines read m_pFileName, so the test stops here if no saved game was chosen.
    ASSERT_EQ(m_frontEnd->Idle(out), kGameSaved);
    ASSERT_NE(out.m_pFileName, nullptr);
    EXPECT_STREQ(out.m_pFileName, "Saved Games\\Weekly.012");
    EXPECT_STREQ(out.m_Players[0].m_FirstName, "Lucky");
    EXPECT_EQ(out.m_Players[3].m_Colour, 3);
    // The application's copy keeps the file name after the front end has gone.
    m_frontEnd.reset();
    EXPECT_STREQ(out.m_pFileName, "Saved Games\\Weekly.012");
    out.FreeTexts();
}

TEST_F(FrontEndMachine, QuitClearsThePageAndFadesOut) {
    Enter();
    GameSetup out;
    // Fades the page in, so that the black after the click comes from Quit.
    m_frontEnd->Idle(out);
    ASSERT_FALSE(Black());
    Click(CFrontEnd::kQuit);
    EXPECT_TRUE(m_frontEnd->Elements().empty());
    EXPECT_TRUE(Black());
    EXPECT_EQ(m_frontEnd->Idle(out), kGameQuit);
}

TEST_F(FrontEndMachine, TheInterfaceFilesCheckWarnsOncePerBuildAndThePageStaysUsable) {
    struct Case {
        const char* name;
        size_t size640, size800;  // 0: no file
        int boxes;
    } cases[] = {
        {"both right", kRight640, kRight800, 0},
        {"640 too small", kRight640 - 100, kRight800, 1},
        {"800 missing", kRight640, 0, 1},
        {"both missing", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool big : {false, true}) {
            const size_t size = big ? c.size800 : c.size640;
            const fs::path file = datakit::installPath(
                m_folder.path(), big ? "Graphics\\Interface\\800\\LieutenantsRightScreen.spr"
                                     : "Graphics\\Interface\\640\\LieutenantsRightScreen.spr");
            // The old sheet goes first, as size 0 writes none and would otherwise leave the one
            // from the previous case.
            fs::remove(file);
            if (size) {
                ASSERT_TRUE(datakit::quellatro::writeLieutenantsRightSheet(m_folder.path(), big, size));
            }
        }
        host::headless::clearMessageBoxes();
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter();
        // One box at most per build, even with both sheets gone.
        EXPECT_EQ(Boxes(kUpdateError), c.boxes);
        if (c.boxes) {
            const auto box = host::headless::messageBoxes().back();
            EXPECT_EQ(box.caption, "VUD Update Error");
            EXPECT_EQ(box.buttons, host::MessageBoxButtons::Ok);
        }
        // Each return to the main menu checks again; for the box the page has faded in.
        m_frontEnd->ShowMainMenu();
        EXPECT_EQ(Boxes(kUpdateError), 2 * c.boxes);
        // The fade-in state is the mirror of the box: without one the rebuilt page is still black
        // and waiting for Idle, which has not run.
        EXPECT_EQ(m_frontEnd->FadeInPending(), c.boxes == 0);
        EXPECT_EQ(Black(), c.boxes == 0);
        // The page still answers.
        Click(CFrontEnd::kQuit);
        GameSetup out;
        EXPECT_EQ(m_frontEnd->Idle(out), kGameQuit);
    }
}

TEST_F(FrontEndMachine, MultiplayerWithoutTheLobbyInterfaceSaysSoAndGoesOn) {
    for (int lobbyInterface : {0, 1}) {
        SCOPED_TRACE(lobbyInterface);
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter();
        // The host's lobby always exists; a machine without it is played by clearing the mark.
        Net().m_bLobbyInterface = lobbyInterface;
        // Empties the list so that it holds the boxes of the click alone.
        host::headless::clearMessageBoxes();
        Click(CFrontEnd::kMultiplayerGame);
        const auto boxes = host::headless::messageBoxes();
        if (lobbyInterface) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Multiplayer requires DirectX V6 or later.");
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Exclamation);
        }
        EXPECT_EQ(m_frontEnd->Page(), 12) << "the multiplayer page opens all the same";
        EXPECT_NE(m_frontEnd->MultiplayerControlWindow(CFrontEnd::kJoinGame), nullptr);
    }
}

TEST_F(FrontEndMachine, AClickOnAButtonReachesThePage) {
    Enter();
    GameSetup out;
    m_frontEnd->Idle(out);
    const host::Rect r = host::windowRect(*m_frontEnd->MainMenuButton(CFrontEnd::kQuit));
    // Click sends the command itself; here the mouse goes to the button's centre and the window
    // code has to find the button and send it.
    host::headless::injectMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
    host::headless::injectMouseButton(0, true);
    // Pumped between press and release so each is handled by itself.
    Pump();
    host::headless::injectMouseButton(0, false);
    Pump();
    EXPECT_EQ(m_frontEnd->Idle(out), kGameQuit);
}

// ---- page 4 ----

TEST_F(FrontEndMachine, NewGameShowsTheLeaderHisFlagsNameAndTheOptionsSummary) {
    // Written before Enter so the options are read with them: colour 2, and a territory game of
    // 250 blocks.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_COLOUR", 2);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_GAMETYPE", 1);
    RegistryWriteDword(kQuellatroKey, "DEFAULT_SGTERRITORY", 250);
    Enter();
    Click(CFrontEnd::kNewGame);
    // Stops here if page 4 did not open, as the button lookups below depend on it.
    ASSERT_EQ(m_frontEnd->Page(), 4);
    const struct {
        int button;
        const char* text;
        host::Rect rect;
    } buttons[] = {{CFrontEnd::kChangeDetails, "Change Details", {256, 144, 384, 168}},
                   {CFrontEnd::kGameOptions, "Game Options", {256, 336, 384, 360}},
                   {CFrontEnd::kStartGame, "Start Game", {64, 440, 192, 464}},
                   {CFrontEnd::kCancelNewGame, "Cancel", {448, 440, 576, 464}}};
    for (const auto& b : buttons) {
        host::Window* w = m_frontEnd->NewGameButton(b.button);
        ASSERT_NE(w, nullptr) << b.text;
        EXPECT_EQ(host::windowTitle(*w), b.text);
        EXPECT_EQ(host::windowRect(*w), b.rect) << b.text;
        EXPECT_EQ(m_frontEnd->FindElement(w)->m_NormalFrame, 9);
        EXPECT_EQ(m_frontEnd->FindElement(w)->m_DisabledFrame, 12);
    }
    std::vector<std::pair<std::string, host::Rect>> labels;
    std::vector<std::pair<int32_t, host::Rect>> sprites;
    int portraits = 0;
    for (const auto& e : m_frontEnd->Elements()) {
        if (e->m_Kind == kMenuLabel) labels.emplace_back(host::windowTitle(*e->Window()), host::windowRect(*e->Window()));
        if (e->m_Kind == kMenuSprite) sprites.emplace_back(e->m_NormalFrame, e->m_Rect);
        if (e->m_Kind == kMenuPortrait) {
            ++portraits;
            EXPECT_EQ(e->m_Rect, (host::Rect{288, 40, 352, 104}));
        }
    }
    EXPECT_EQ(portraits, 1);
    ASSERT_EQ(sprites.size(), 2u);
    // The two flags are neighbouring frames that depend on the colour: colour 2 gives 8 + 4 = 12
    // and 13.
    EXPECT_EQ(sprites[0].first, 8 + 2 * 2) << "set 1, blue";
    EXPECT_EQ(sprites[1].first, 8 + 2 * 2 + 1);
    EXPECT_EQ(sprites[0].second.left, 240);
    EXPECT_EQ(sprites[1].second.left, 352);
    // The labels are matched by position, so this relies on the order in which the page creates
    // them.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].first, "Gang Leader");
    EXPECT_EQ(labels[0].second, (host::Rect{220, 20, 420, 40}));
    EXPECT_EQ(labels[1].first, "Louie \"Pembrill\" Drake");
    EXPECT_EQ(labels[1].second, (host::Rect{180, 112, 460, 132}));
    EXPECT_EQ(labels[2].second, (host::Rect{64, 200, 576, 328}));
    // rfind from position 0 tells whether the text starts with this; the resolution and the lines
    // after it are not checked here.
    EXPECT_EQ(labels[2].first.rfind("You are about to play a short game. The winner will be the first Gang Leader to "
                                    "control 250 blocks.",
                                    0),
              0u);
    GameSetup out;
    Pump();
    m_frontEnd->Idle(out);
    Shot("new-game");
}

TEST_F(FrontEndMachine, TheSummaryNamesTheGameTypeResolutionEconomyAndOpponents) {
    auto options = [](uint8_t type, int32_t res, uint8_t economy, uint8_t opponents) {
        GameOptions o;
        o.m_GameType = type;
        o.m_TerritoryGoal = 300;
        o.m_WealthGoal = 250000;
        o.m_PowerGoal = 40;
        o.m_ScreenRes = res;
        o.m_Economy = economy;
        o.m_Opponents = opponents;
        return o;
    };
    // The last case passes 1280 and economy 7, values without a text of their own, which read as
    // 1024x768 and Strong. Wealth also shows the thousands comma.
    const struct {
        GameOptions o;
        const char* text;
    } cases[] = {
        {options(0, 640, 0, 0),
         "You are about to play a normal length game.\n\nScreen Resolution=640x480\nEconomy=Weak\nOpponents=Passive"},
        {options(1, 800, 1, 1),
         "You are about to play a short game. The winner will be the first Gang Leader to control 300 blocks.\n\n"
         "Screen Resolution=800x600\nEconomy=Normal\nOpponents=Normal"},
        {options(2, 1024, 2, 2),
         "You are about to play a short game. The winner will be the first Gang Leader to possess $250,000 of "
         "assets.\n\nScreen Resolution=1024x768\nEconomy=Strong\nOpponents=Aggressive"},
        {options(3, 1280, 7, 3),
         "You are about to play a short game. The winner will be the most powerful Gang Leader after 40 game "
         "weeks.\n\nScreen Resolution=1024x768\nEconomy=Strong\nOpponents=Random"},
    };
    for (const auto& c : cases) EXPECT_EQ(OptionsSummaryText(c.o), c.text);
}

TEST_F(FrontEndMachine, StartGameHandsOverTheOptionsAndTheLeaderAndCancelGoesBack) {
    RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", "Frankie");
    m_frontEnd->LoadOptions();  // the first-run values
    // Written after LoadOptions, so the 8000 found at the end shows that the registry is read
    // again on the way into the game.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_MONEY", 8000);
    Enter();
    Click(CFrontEnd::kNewGame);
    ASSERT_EQ(m_frontEnd->Page(), 4);
    host::Window* cancel = m_frontEnd->NewGameButton(CFrontEnd::kCancelNewGame);
    host::sendMessage(*m_window, host::msg::kCommand, 0, reinterpret_cast<intptr_t>(cancel));
    Pump();
    EXPECT_EQ(m_frontEnd->Page(), 1);
    GameSetup out;
    // Cancelling must leave no kind behind, or the front end would end here.
    EXPECT_EQ(m_frontEnd->Idle(out), kGameNone);

    Click(CFrontEnd::kNewGame);
    // Fetched again, because the page has been built anew since the pointer above was taken.
    host::Window* start = m_frontEnd->NewGameButton(CFrontEnd::kStartGame);
    host::sendMessage(*m_window, host::msg::kCommand, 0, reinterpret_cast<intptr_t>(start));
    Pump();
    EXPECT_TRUE(m_frontEnd->Elements().empty());
    EXPECT_TRUE(Black());
    ASSERT_EQ(m_frontEnd->Idle(out), kGameNew);
    EXPECT_STREQ(out.m_Players[0].m_FirstName, "Frankie");
    EXPECT_EQ(out.m_Players[0].m_Details.m_Kind, 30);
    // Masked, so the other flag bits may hold anything.
    EXPECT_EQ(out.m_Players[0].m_Details.m_Flags & 0x80, 0x80);
    EXPECT_EQ(out.m_Options.m_StartingMoney, 8000);
    EXPECT_EQ(out.m_Options.m_Opponents, 1);
}

}  // namespace

