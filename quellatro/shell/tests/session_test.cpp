// The session start: the order of its steps, the world it leaves ready, the screen widths, the
// kinds of game and the failures that send the player back to the front end.
#include "session_fixture.h"
#include "ai/gang_leader.h"
#include "city/tests/map_digest.h"
#include "datakit/quellatro/palette.h"
#include "host/files.h"
#include "map/map_tile.h"
#include "weekly/weekly_cycle.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "foundation/random.h"
#include "screens/game_screen.h"
#include "shell/game_constants.h"
#include "ui/window_manager.h"
#include "ui/window.h"

namespace dq = datakit::quellatro;

namespace {

// One step of the linear congruential generator known from the Microsoft C runtime's rand(): the
// state is multiplied and increased, and bits 16 to 30 become the number. The unsigned arithmetic
// wraps at 32 bits, which the formula relies on. Seed 1 gives 2745024, shifted right by 16 bits
// that is 41; seed 0 gives 38.
int32_t FirstRandomAfterSeed(uint32_t seed) {
    return static_cast<int32_t>(((seed * 214013u + 2531011u) >> 16) & 0x7FFF);
}

// Runs a whole start at 640 x 480 and checks it twice: first the trace of its steps, then the
// state those steps leave in the globals, the windows and the city.
TEST_F(SessionTest, ANewGameRunsTheStepsInOrderAndLeavesTheWorldHeldOnTheManagementScreens) {
    ASSERT_EQ(RunStartSession(), 1);
    const std::vector<std::string> expected = {
        "StartSession 2",
        "OpenCityVideo Video\\City640.smk 1",
        "CConstructionSound started",
        "PoolReserve",
        "PoolRegisterFreeList CTileEffect",
        "PoolRegisterFreeList CDrawRecord",
        "PoolRegisterFreeList CShotImpact",
        "PoolRegisterFreeList CRouteStep",
        "PoolRegisterFreeList CAction",
        "CFaceSet::Load graphics\\Interface\\640\\Heads.dat",
        "LoadConstants 1",
        "city::LoadNamesAndVehicleScript 1",
        "city::LoadMapGraphics 1 1",
        "city::LoadSpriteDefinitions 0",
        "SeedGame",
        "ApplyPlayerSetup",
        "city::NewCity Data\\economics.txt",
        "city::LoadStreetNames",
        "FormatPlayerNames",
        "InitWindowManager 0",
        "LoadWindowSprites",
        "CClock::Create 540 380",
        "CreateGameWindow 2 0 0 632 455 -1",
        "SetWindowClickable 0 0",
        "SetWindowIconStrip 0 1",
        "city::StartWeekClock",
        "busy wait",
        "StartSimulationThread",
        "SetWindowLayer 1",
        "CreateGameWindow 13 0 0 640 480 -1",
        // The screen set's two shared face sets.
        "CFaceSet::Load Graphics\\Interface\\640\\Heads.dat",
        "CFaceSet::Load Graphics\\Interface\\640\\Hatless Heads.dat",
        // The first week's "DIPLOMACY" box over the screens.
        "CreateGameWindow 14 190 150 260 160 -1",
        "CleanUpLoading 0",
        "RefreshScreen",
        "city::StartWeekClock",
        "StartSession ready",
    };
    // The whole list is compared, so an added, missing, repeated or swapped step fails here, as
    // does a changed argument. A deliberate change to the start's steps has to be entered in the
    // list at its exact place.
    EXPECT_EQ(SessionTraceTake(), expected);

    // The one-second wait ran before the thread started (the clock moved in 10 ms steps).
    EXPECT_GE(m_busyMs, 1000u);

    ASSERT_NE(g_pCity, nullptr);
    EXPECT_EQ(AppState, 10);
    EXPECT_EQ(g_pCity->m_WeekEnding, 1) << "held until the player goes to the city map";
    EXPECT_EQ(g_pCity->m_GameOver, 0);
    EXPECT_EQ(g_pCity->m_PsychoMode, 0);
    EXPECT_EQ(g_pCity->m_ComputerAi, 1);
    EXPECT_EQ(g_pCity->m_NoThread, 0);
    // Cells count from 0, so 39,31 is the far corner of a 40 x 32 city.
    EXPECT_NE(g_pCity->GetCell(39, 31), nullptr) << "the new city has its 40 x 32 cells";
    EXPECT_EQ(WorldActive.load(), 1);
    EXPECT_EQ(WindowManagerBusy.load(), 0);
    EXPECT_EQ(DiagnosticSwitch, 0);
    EXPECT_EQ(GetWindowLayer(), 1);
    // InterfaceWindow is an index into the window table, not a type: the window found there must
    // be the one the trace created with type 13, while the main map, type 2, holds index 0.
    EXPECT_EQ(GetWindowType(InterfaceWindow), 13);
    EXPECT_EQ(GetWindowEntryLayer(InterfaceWindow), 1);
    EXPECT_EQ(GetGameScreenIndex(), InterfaceWindow);
    EXPECT_EQ(GetWindowType(0), 2) << "the main map";
    EXPECT_EQ(GetWindowEntryLayer(0), 0);
    EXPECT_EQ(GetWindowVisible(GetWindowAt(0)), 0) << "the map waits behind the management screens";
    ASSERT_NE(GetWindowAt(0), nullptr);
    EXPECT_EQ(GetWindowAt(0)->m_bClickable, 0);
    EXPECT_EQ(GetWindowAt(0)->m_nIconStrip, 1);
    EXPECT_EQ(g_pVideoPlayer, nullptr) << "the loading video lives only during the start";
    ASSERT_NE(g_pFaceSet, nullptr);
    EXPECT_EQ(g_pFaceSet->Width(), 64);
    // The lower-case spelling matters: it comes from the early load in the trace. The screens load
    // the same heads later under "Graphics", so this also shows that the global still points to
    // the first set.
    EXPECT_EQ(g_pFaceSet->Folder(), "graphics\\Interface\\640\\");
    EXPECT_EQ(g_pFaceSet->m_nHeadGroupCount, 16) << "the face database was read";
    EXPECT_EQ(g_pCity->m_Names.m_nGroupCount, 14) << "the names were read";
    // The game clock restarted after the wait.
    EXPECT_GE(g_pCity->m_GameClock, kStartTick + 1000);
    // The trace has StartWeekClock twice, before the wait and as the last step before ready. Both
    // clocks must agree after the second call, so that the wait does not count as part of the
    // week.
    EXPECT_EQ(g_pCity->m_WeekStartClock, g_pCity->m_GameClock);
}

/// A new game's world as text: its blocks and tiles, the city's lists and every gang with its
/// headquarters and members, so that two games can be compared line by line.
std::string WorldDump(const city& c) {
    std::ostringstream out;
    // The digest condenses the map into one value, so a difference there only says that the maps
    // differ; the counts below help to find where.
    out << "blocks " << c.m_BlocksWide << "x" << c.m_BlocksHigh << " digest " << MapDigest(c) << "\n";
    // An ordered map keeps the kinds in ascending order, so two equal worlds print their lines in
    // the same order. Places without a tile are not counted.
    std::map<int, int> kinds;
    for (int y = 0; y < c.m_TilesHigh; ++y)
        for (int x = 0; x < c.m_TilesWide; ++x)
            if (CMapTile* t = c.GetTile(x, y)) ++kinds[t->GetKind()];
    for (const auto& [kind, count] : kinds) out << "tiles of kind " << kind << ": " << count << "\n";
    out << "civilians " << c.m_Civilians.m_Count << ", owners " << c.m_Owners.m_Count << ", hoods for hire "
        << c.m_HireHoods.m_Count << ", editors " << c.m_Editors.m_Count << ", judges " << c.m_Judges.m_Count
        << ", attorneys " << c.m_Attorneys.m_Count << ", informants " << c.m_Informants.m_Count << "\n";
    out << "cars " << c.m_Cars.m_Count << ", trucks " << c.m_Trucks.m_Count << ", trams " << c.m_Trams.m_Count
        << ", train " << (c.m_pTrain != nullptr) << ", police chief " << (c.m_pPoliceChief != nullptr)
        << ", FBI head " << (c.m_pFbiHead != nullptr) << ", mayor " << (c.m_pMayor != nullptr) << "\n";
    for (int g = 0; g < 4; ++g) {
        const CGangLeader* L = c.m_Gangs[g];
        if (!L) {
            out << "gang slot " << g << " empty\n";
            continue;
        }
        // A headquarters position without a tile is written as kind -1 rather than followed
        // through a null pointer.
        CMapTile* hq = c.GetTile(L->m_BasePos.m_X, L->m_BasePos.m_Y);
        // The cast to int makes the stream print the gang number as digits whatever integer type
        // the field has. GetManpower is not a const method, hence the const_cast on a leader that
        // is otherwise just read.
        out << "gang " << int(L->m_GangNumber) << " \"" << L->m_szGangName << "\" led by " << L->m_szFirstName << " ("
            << L->m_szShortName << ") at " << L->m_Pos.m_X << "," << L->m_Pos.m_Y << "; headquarters "
            << L->m_BasePos.m_X << "," << L->m_BasePos.m_Y << " of kind " << (hq ? hq->GetKind() : -1)
            << "; cash " << L->m_Cash << ", manpower " << const_cast<CGangLeader*>(L)->GetManpower()
            << ", lieutenants " << L->m_Lieutenants.m_Count << ", members " << L->m_Members.m_Count
            << ", vehicles " << L->m_Vehicles.m_Count << ", premises " << L->m_Premises.m_Count << "\n";
    }
    return out.str();
}

// The world a new game leaves for the player: all four gangs, each at a headquarters of its
// own with its leader at the door, the city peopled and policed; and the same start tick (the
// seed outside a network game) gives the same world in another run of the program.
TEST_F(SessionTest, ANewGameFromTheSameTickBuildsTheSameWorld) {
    // The options are fixed here because the expected cash of 5000 and manpower of 10 below follow
    // from them, and because both processes must build from equal settings.
    GameOptions& o = g_GameSetup.m_Options;  // as a player sets them on the options page
    o.m_ScreenRes = 640;
    o.m_Economy = 1;
    o.m_Opponents = 1;
    o.m_StartingMoney = 5000;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 3;
    ASSERT_EQ(RunStartSession(), 1);
    ASSERT_NE(g_pCity, nullptr);
    const std::string dump = WorldDump(*g_pCity);
    // This test also runs as its own child process. The variable is set just for the child, which
    // writes its dump and returns before the code that would start yet another process.
    if (const char* to = std::getenv("QUELLATRO_WORLD_DUMP")) {
        // The second run of the comparison: it only writes what it built.
        std::ofstream(to, std::ios::binary) << dump;
        return;
    }
    const city& c = *g_pCity;
    EXPECT_EQ(c.m_InitialSeed, kStartTick);
    std::set<std::pair<int, int>> headquarters;
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        const CGangLeader* L = c.m_Gangs[g];
        ASSERT_NE(L, nullptr) << "every slot has its gang";
        // insert reports false in its second member when the position is already in the set, so
        // two gangs sharing a headquarters fail here.
        EXPECT_TRUE(headquarters.insert({L->m_BasePos.m_X, L->m_BasePos.m_Y}).second) << "a headquarters of its own";
        EXPECT_EQ(L->m_Pos.m_X, L->m_BasePos.m_X);
        EXPECT_EQ(L->m_Pos.m_Y, L->m_BasePos.m_Y);
        const CMapTile* hq = c.GetTile(L->m_BasePos.m_X, L->m_BasePos.m_Y);
        ASSERT_NE(hq, nullptr);
        EXPECT_EQ(const_cast<CMapTile*>(hq)->GetKind(), kTilePremises);
        EXPECT_EQ(L->m_Cash, 5000);
        EXPECT_GE(L->m_Lieutenants.m_Count, 1);
        // 1 leader + 8 from m_StartingHoods + 1 runner = 10; changing the option above changes
        // this number too.
        EXPECT_EQ(const_cast<CGangLeader*>(L)->GetManpower(), 10) << "the leader, eight more and the headquarters' runner";
        EXPECT_STRNE(L->m_szGangName, "");
    }
    EXPECT_GT(c.m_Civilians.m_Count, 0);
    EXPECT_NE(c.m_pPoliceChief, nullptr);
    EXPECT_NE(c.m_pFbiHead, nullptr);

    // The same installation started again in a process of its own, at the same tick.
    const std::string file = (m_folder.path() / "second-world.txt").string();
    // On Linux this link names the running executable, so the child is the same build of the
    // tests.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter repeats this test's name, so the two must be renamed together: otherwise the
    // child would select no test and write no dump. The quotes keep paths with spaces in one
    // piece.
    const std::string command = "QUELLATRO_WORLD_DUMP='" + file + "' '" + self +
                                "' --gtest_filter=SessionTest.ANewGameFromTheSameTickBuildsTheSameWorld >/dev/null 2>&1";
    // An exit status other than 0 means that the child's own start failed or that it could not be
    // run, so there is no dump worth comparing.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string second((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(second, dump);
}

TEST_F(SessionTest, OutsideANetworkGameTheGeneratorIsSeededWithTheTickCount) {
    // A kind that builds nothing, so that no draw follows the seeding.
    SetGame(kGameNone, nullptr);
    ASSERT_EQ(RunStartSession(), 1);
    // The peeked number matches the formula only while nothing has been drawn since the seeding,
    // so a draw added anywhere later in the start would break this check.
    EXPECT_EQ(GameRandomPeek(), FirstRandomAfterSeed(kStartTick));
    EXPECT_EQ(g_pCity->m_InitialSeed, kStartTick) << "the world keeps the seed it started with";
}

// A display mode with what the start must derive from it: the loading video's file and the two
// values expected in the city's m_MapInsets. The narrow mode has 35 and 35, the two wider ones 45
// and 10.
struct ScreenCase {
    int32_t width, height;
    const char* video;
    int32_t inset0, inset1;
};

// At every width the first planning phase opens on the newspaper (with HOST_SCREENSHOT_DIR set,
// its picture is kept for looking at).
TEST_F(SessionTest, TheScreenWidthChoosesTheVideoThePercentagesAndThePlaces) {
    ASSERT_TRUE(dq::writeGamePal(datakit::installPath(m_folder.path(), "graphics\\game.pal")));
    const char* shots = std::getenv("HOST_SCREENSHOT_DIR");
    const ScreenCase cases[] = {
        {640, 480, "Video\\City640.smk", 35, 35},
        {800, 600, "Video\\City800.smk", 45, 10},
        {1024, 768, "Video\\City1024.smk", 45, 10},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.width);
        WriteCityVideo(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height));
        SetScreen(c.width, c.height);
        SessionTraceRecord(true);
        ASSERT_EQ(RunStartSession(), 1);
        const auto trace = SessionTraceTake();
        EXPECT_TRUE(Contains(trace, std::string("OpenCityVideo ") + c.video + " 1"));
        // The clock sits 100 pixels in from the right and bottom edges: 540,380 at 640 x 480 and
        // 924,668 at 1024 x 768.
        EXPECT_TRUE(Contains(trace, "CClock::Create " + std::to_string(c.width - 100) + " " +
                                        std::to_string(c.height - 100)));
        // The main map leaves 8 pixels of the width and 25 of the height: 632 x 455 at 640 x 480,
        // 1016 x 743 at 1024 x 768. The management screens below take the full mode.
        EXPECT_TRUE(Contains(trace, "CreateGameWindow 2 0 0 " + std::to_string(c.width - 8) + " " +
                                        std::to_string(c.height - 25) + " -1"));
        EXPECT_TRUE(Contains(trace, "CreateGameWindow 13 0 0 " + std::to_string(c.width) + " " +
                                        std::to_string(c.height) + " -1"));
        EXPECT_EQ(g_pCity->m_MapInsets[0], c.inset0);
        EXPECT_EQ(g_pCity->m_MapInsets[1], c.inset1);
        EXPECT_EQ(ScreenWidth, c.width) << "a good start keeps the game's mode";
        LoadGamePalette();
        for (int frame = 0; frame < 5; ++frame) RunAppState();
        auto* screen = dynamic_cast<CGameScreen*>(GetWindowAt(InterfaceWindow));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_nLeftMode, 11) << "the newspaper";
        // A variable that is set but empty counts as not set; otherwise the picture would go to
        // the root folder.
        if (shots && *shots) {
            g_pDisplayDevice->Flip();
            EXPECT_TRUE(host::saveScreenshot(std::string(shots) + "/first-planning-" + std::to_string(c.width) + ".png"));
        }
        // The fixture cleans up once per test, not once per width, so each round takes its game
        // down itself. The thread stops first because it steps the world that is deleted last, and
        // the pointer is cleared so that nothing reaches the deleted city.
        StopThread();
        ShutdownWindowManager();
        delete g_pCity;
        g_pCity = nullptr;
    }
}

TEST_F(SessionTest, SettingsAndSwitchesReachTheWorld) {
    // Both values must differ from what a start without them gives to prove anything: the first
    // test finds m_ComputerAi at 1, so 0 is written here.
    RegistryWriteDword(kQuellatroKey, "COMPUTER_AI", 0);
    RegistryWriteDword(kQuellatroKey, "BOMB_ANYONE", 1);
    ThreadedSimulation = 0;
    // 0x0407 is the Windows language identifier for German (Germany), 0x0409 the one for English
    // (United States).
    host::setSystemDefaultLangId(0x0407);
    const int result = RunStartSession();
    // The language is put back before the result is asserted: a failing ASSERT leaves the test at
    // once, and later tests would then run with the German setting.
    host::setSystemDefaultLangId(0x0409);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(g_pCity->m_ComputerAi, 0);
    EXPECT_EQ(BombAnyone, 1);
    EXPECT_EQ(g_pCity->m_NoThread, 1) << "without the threaded simulation";
    const auto trace = SessionTraceTake();
    EXPECT_FALSE(Contains(trace, "StartSimulationThread"));
    EXPECT_TRUE(Contains(trace, "city::LoadSpriteDefinitions 1")) << "German sprites";
}

// Each failure cleans up, destroys the world, goes back to 640 x 480 and returns 0.
struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the fixture
    // and the installation folder reach them as arguments.
    void (*arrange)(SessionTest& t, const std::filesystem::path& dir);
    // The trace entry expected third from the end, just before "CleanUpLoading 1" and
    // "StartSession failed". It pins down how far the start gets.
    const char* lastStep;
};

TEST_F(SessionTest, AFailedStartGoesBackToTheFrontEndsMode) {
    const FailureCase cases[] = {
        {"short constants file",
         [](SessionTest&, const std::filesystem::path& dir) {
             // Writes the first 100 constants and no more, so the file exists but ends early.
             datakit::writeFile(dir / "Data" / "Constants.txt", dq::constantsText(dq::defaultConstants(), 100));
         },
         "LoadConstants 0"},
        {"no constants file",
         [](SessionTest&, const std::filesystem::path& dir) {
             std::filesystem::remove(dir / "Data" / "Constants.txt");
         },
         "LoadConstants 0"},
        {"neither the vehicle script nor the map graphics load",
         [](SessionTest&, const std::filesystem::path& dir) {
             // Both files go, yet the last step is the map graphics load, which comes after the
             // vehicle script's: a missing script alone does not stop the start at once.
             std::filesystem::remove(dir / "graphics" / "VehicleScript.vs");
             std::filesystem::remove(dir / "graphics" / "Map Graphics" / "locations.dat");
         },
         "city::LoadMapGraphics 1 0"},
        {"new city without economics",
         [](SessionTest&, const std::filesystem::path& dir) {
             // The missing file is needed by NewCity, but the street names and the player names
             // still run before the start gives up, so the last step is FormatPlayerNames here and
             // in the next case.
             std::filesystem::remove(dir / "Data" / "economics.txt");
         },
         "FormatPlayerNames"},
        {"new city without street names",
         [](SessionTest&, const std::filesystem::path& dir) {
             std::filesystem::remove(dir / "Data" / "street.hor");
         },
         "FormatPlayerNames"},
        {"missing saved game",
         [](SessionTest& t, const std::filesystem::path&) {
             // A saved game that cannot be read ends the start at the load itself, whereas the
             // missing world file below still gets as far as naming the gang leaders.
             t.SetGameForTest(kGameSaved, "Saved Games\\none.001");
         },
         "city::Load Saved Games\\none.001"},
        {"missing world file",
         [](SessionTest& t, const std::filesystem::path&) {
             t.SetGameForTest(kGameScenario, "Scenarios\\none.wld");
         },
         "city::SetGangLeaderNames"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the files that the case before removed or shortened, so that each case fails
        // for its own reason. The case's arrange must come after this, or its damage would be
        // undone.
        WriteInstallation();
        NewGame();
        WriteCityVideo(800, 600);
        // A mode other than 640 x 480 is chosen so that the return to the front end's width can be
        // seen.
        SetScreen(800, 600);
        // A successful start leaves AppState at 10, so finding 9 afterwards shows that the failed
        // one did not move on.
        AppState = 9;
        c.arrange(*this, m_folder.path());
        SessionTraceRecord(true);
        EXPECT_EQ(RunStartSession(), 0);
        auto trace = SessionTraceTake();
        // Guards the indexing below: with fewer than three entries the unsigned subtraction would
        // wrap around to a huge index.
        ASSERT_GE(trace.size(), 3u);
        EXPECT_EQ(trace[trace.size() - 3], c.lastStep);
        EXPECT_EQ(trace[trace.size() - 2], "CleanUpLoading 1");
        EXPECT_EQ(trace.back(), "StartSession failed");
        EXPECT_EQ(g_pCity, nullptr);
        EXPECT_EQ(g_pVideoPlayer, nullptr);
        EXPECT_EQ(ScreenWidth, 640);
        EXPECT_EQ(AppState, 9) << "the state machine goes back to the front end";
        EXPECT_EQ(m_busyMs, 0u) << "no wait and no thread";
    }
}

TEST_F(SessionTest, AShortConstantsFileKeepsTheNumbersItHeld) {
    // Constants are numbered from 1. Filling them all with -7 first makes it visible which ones
    // the load has written.
    for (int n = 1; n <= kGameConstantCount; ++n) SetGameConstant(n, -7);
    std::vector<int32_t> values = dq::defaultConstants();
    // Index 99 is constant 100, the last one the shortened file holds. Constant 101 is the first
    // one missing and must keep its -7: the load stores what it reads and does not undo it on
    // failure.
    values[99] = 4242;
    datakit::writeFile(m_folder.path() / "Data" / "Constants.txt", dq::constantsText(values, 100));
    EXPECT_EQ(RunStartSession(), 0);
    EXPECT_EQ(GameConstant(100), 4242);
    EXPECT_EQ(GameConstant(101), -7);
}

TEST_F(SessionTest, ATutorialKeepsTheLocalPlayersEntryAndTurnsTheAutoSaveOff) {
    // The tutorial's saved game, written by the program from a built city whose four leaders
    // are all called "Saved".
    WriteStartFile("Tutorial", "Tutorial\\Tut1.sav", false);
    SetGame(kGameTutorial, "Tutorial\\Tut1.sav");
    // Set before the start, because the saved leaders are all called "Saved": entry 0 must survive
    // the load, while entry 1 must take the name from the file.
    std::strcpy(g_GameSetup.m_Players[0].m_FirstName, "Local");
    ASSERT_EQ(RunStartSession(), 1);
    EXPECT_STREQ(g_GameSetup.m_Players[0].m_FirstName, "Local");
    EXPECT_STREQ(g_GameSetup.m_Players[1].m_FirstName, "Saved");
    EXPECT_EQ(g_pCity->m_bTutorial, 1);
    const auto trace = SessionTraceTake();
    EXPECT_TRUE(Contains(trace, "city::Load Tutorial\\Tut1.sav"));
    EXPECT_TRUE(Contains(trace, "city::SetGangLeaderNames"));
}

TEST_F(SessionTest, AScenarioAloneSkipsTheNetworkSetUp) {
    // The scenario, written by the program from a built city.
    WriteStartFile("Scenarios", "Scenarios\\Chicago.wld", true);
    SetGame(kGameScenario, "Scenarios\\Chicago.wld");
    ASSERT_EQ(RunStartSession(), 1);
    const auto trace = SessionTraceTake();
    EXPECT_TRUE(Contains(trace, "city::LoadWorld Scenarios\\Chicago.wld"));
    EXPECT_TRUE(Contains(trace, "city::SetGangLeaderNames"));
    // The first test's new game has both of these steps in its trace; a scenario must reach its
    // leaders' names without either.
    EXPECT_FALSE(Contains(trace, "ApplyPlayerSetup"));
    EXPECT_FALSE(Contains(trace, "FormatPlayerNames"));
    EXPECT_EQ(g_pCity->m_bTutorial, 0);
}

TEST_F(SessionTest, ASecondStartReplacesThePortraitSetOfAFailedOne) {
    std::filesystem::remove(m_folder.path() / "Data" / "Constants.txt");
    ASSERT_EQ(RunStartSession(), 0);
    ASSERT_NE(g_pFaceSet, nullptr) << "a failed start leaves the portraits";
    // Restores the constants file, without which the second start would fail as well.
    WriteInstallation();
    SessionTraceRecord(true);
    ASSERT_EQ(RunStartSession(), 1);
    const auto trace = SessionTraceTake();
    ASSERT_GE(trace.size(), 10u);
    // Entries 0 to 2 are the start, the video and the sound; the reservation is 3 and its five
    // registrations are 4 to 8. Entry 9 is therefore the first thing done about the portraits, and
    // it must be the freeing of the old set. A new pool or an earlier step shifts these numbers.
    EXPECT_EQ(trace[3], "PoolReserve");
    EXPECT_EQ(trace[9], "CFaceSet::Free") << "the old set is freed, not leaked";
}

// Uses no fixture, as no session is needed. The assertion on the pointer makes sure that an
// earlier test has not left a player behind.
TEST(PumpLoadingVideoTest, WithoutAPlayerNothingIsShown) {
    ASSERT_EQ(g_pVideoPlayer, nullptr);
    EXPECT_EQ(PumpLoadingVideo(), 0);
}

}  // namespace
