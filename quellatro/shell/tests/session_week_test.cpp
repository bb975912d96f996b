// A started game's first working week, played on the game state's frames: the city map resumed,
// the faster key held, the simulation thread ticking the new city until the week runs out, the
// week's end run by the clock on the main thread, and the notice closed to start the next week;
// the same for a scenario started from its world file; and a week of hoods and message logs.
#include "session_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "ai/gang_leader.h"
#include "datakit/bytes.h"
#include "datakit/quellatro/actions.h"
#include "datakit/quellatro/people_sprites.h"
#include "datakit/quellatro/sound.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/week_tables.h"
#include "datakit/quellatro/window_art.h"
#include "foundation/random.h"
#include "host/display.h"
#include "host/files.h"
#include "frontend/hall_of_fame.h"
#include "gang/hood.h"
#include "gang/lieutenant.h"
#include "host/sync.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "people/action.h"
#include "people/task.h"
#include "screens/game_screen.h"
#include "screens/message_window.h"
#include "screens/orders_window.h"
#include "law/crime_event.h"
#include "people/newspaper_editor.h"
#include "shell/direct_sound.h"
#include "shell/sound_events.h"
#include "shell/sound_manager.h"
#include "law/fbi.h"
#include "movement/vehicle.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "screens/screen_layout.h"
#include "ui/tooltips.h"
#include "law/lawyer.h"
#include "orders/hire_actions.h"
#include "weekly/last_week_report.h"
#include "law/officials.h"
#include "mapview/main_map_window.h"
#include "shell/game_constants.h"
#include "shell/text_label.h"
#include "ui/inspector_window.h"
#include "ui/status_overlay.h"
#include "weekly/message_log.h"
#include "weekly/week_end_notice.h"

namespace dq = datakit::quellatro;

namespace {

constexpr int kScanEnter = 28, kScanFaster = 27;

class SessionWeekTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The options the front end gives a first game.
        GameOptions& o = g_GameSetup.m_Options;
        o.m_TerritoryGoal = 100;
        o.m_WealthGoal = 100000;
        o.m_PowerGoal = 20;
        o.m_ScreenRes = 640;
        o.m_Economy = 1;
        o.m_Opponents = 1;
        o.m_StartingMoney = 6000;
        o.m_StartingHoods = 6;
        o.m_StartingBusinesses = 1;
        ASSERT_TRUE(datakit::writeFile(m_folder.path() / "Data" / "DefaultHST.txt",
                                       dq::hallOfFameText(dq::defaultHallOfFame())));
    }
    void TearDown() override {
        StopKeeper();
        if (m_sounds) {
            // Taken back while the simulation still runs: it plays its cues under the world's lock.
            host::CriticalSectionLock hold(WorldLock);
            g_pSoundManager = nullptr;
        }
        if (m_sounds) m_sounds->Free();
        m_sounds.reset();
        if (m_sound) {
            g_pDirectSound = nullptr;
            m_sound->DeleteAll();
            m_sound.reset();
        }
        if (!m_shots.empty()) setenv("HOST_SCREENSHOT_DIR", m_shots.c_str(), 1);
        SessionTest::TearDown();
    }

    /// Sound on as the program's start-up turns it on, the stage loaded from the installation.
    void InstallSound() {
        ASSERT_TRUE(dq::writeSoundFiles(m_folder.path(), dq::defaultStage()));
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        g_pDirectSound = m_sound.get();
        m_sounds = std::make_unique<CSoundManager>();
        ASSERT_EQ(m_sounds->Load(), 1);
        g_pSoundManager = m_sounds.get();
    }

    /// Time moves on by itself, as on a screen: a millisecond every few microseconds, so that
    /// the simulation thread's bursts end while the main thread waits for the world.
    void StartKeeper() {
        m_stop = false;
        m_keeper = std::thread([this] {
            while (!m_stop) {
                m_clock.advance(1);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    void StopKeeper() {
        m_stop = true;
        if (m_keeper.joinable()) m_keeper.join();
    }

    static void SetKey(int scanCode, uint8_t down) {
        host::CriticalSectionLock hold(g_pClock->m_Lock);
        KeyStateTable[scanCode] = down;
    }

    /// Game-state frames on this thread until `done` holds (checked before each frame);
    /// false when it does not within the time allowed.
    // The world walks in real time: on a loaded machine a walk takes several times as long.
    static bool FramesUntil(const std::function<bool()>& done, int seconds = 240) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunAppState();
        }
        return true;
    }

    static CWeekEndNotice* Notice() {
        const int index = FindWindowOfType(18, 0);
        return index < 0 ? nullptr : dynamic_cast<CWeekEndNotice*>(GetWindowAt(index));
    }

    /// The game's colours and the developer windows' font and buttons, for the pictures.
    void WriteDeveloperArt() {
        const auto& folder = m_folder.path();
        ASSERT_TRUE(dq::writeGamePal(datakit::installPath(folder, "graphics\\game.pal")));
        ASSERT_TRUE(dq::writeFontFile(datakit::installPath(folder, "Graphics\\TooltipFont.spr"),
                                      dq::FontStyle{"DejaVuSansCondensed.ttf", 10, dq::pal::kInk, dq::pal::kMidGrey, false, true}));
        ASSERT_TRUE(dq::writeWindowArt(folder));
    }

    /// The screen set, made again each time the management layer is entered.
    static CGameScreen* Screens() { return dynamic_cast<CGameScreen*>(GetWindowAt(GetGameScreenIndex())); }

    /// A new game started, time running, its management screens shown a few frames.
    void StartOnTheScreens() {
        WriteDeveloperArt();
        ASSERT_EQ(RunStartSession(), 1);
        ASSERT_NE(g_pCity->m_pPlayerGang, nullptr);
        ASSERT_NE(Screens(), nullptr);
        StartKeeper();
        for (int frame = 0; frame < 5; ++frame) RunAppState();
    }

    /// The begin-week button pressed (on the given page's handler; else as the pages that give
    /// no orders answer it) and its question answered with Return; the wait window plans the
    /// week and the city map follows with the week running.
    void BeginTheWeek(CGameScreen* screen, void (CGameScreen::*page)() = nullptr) {
        if (page) {
            host::CriticalSectionLock hold(WorldLock);
            screen->m_nCommand = 400;
            (screen->*page)();
        } else {
            screen->BeginWeek(false);
        }
        ASSERT_TRUE(FramesUntil([&] { return screen->m_nQuestionBox >= 0; }, 30)) << "the question";
        RunAppState();
        SetKey(kScanEnter, 1);
        RunAppState();
        SetKey(kScanEnter, 0);
        ASSERT_TRUE(FramesUntil([&] { return GetWindowLayer() == 0 && !g_pCity->m_WeekEnding.load(); }, 120))
            << "the map after the wait window";
    }

    /// The order the order dialogs would have built, issued as their OK issues it.
    static void Issue(CGameScreen* screen, int carrier, const COrder& order) {
        if (!screen->m_pPendingOrder) screen->m_pPendingOrder = new COrder(0, 1);
        *screen->m_pPendingOrder = order;
        screen->m_OrderOverlay.m_nCarrierClass = carrier;
        screen->m_OrderOverlay.m_nChoice = 0;
        screen->IssueOrder();
    }

    /// The map centred on `at` with the inspector on `who`, kept as `name`.
    void ShowInspected(const CMapPos& at, CMapObject* who, const char* name) {
        auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(FindWindowOfType(2, 0)));
        ASSERT_NE(map, nullptr);
        map->CentreOn(at.m_X * 96 + at.m_SubX, at.m_Y * 96 + at.m_SubY, 0);
        CInspectorWindow inspector(10, 60, 220, 300);
        inspector.OnCreate(m_window);
        inspector.SetObject(who);
        RunAppState();
        inspector.Draw();
        Shoot(name);
        inspector.OnClose();
    }

    /// Only the moments a test names are kept, not every frame: the screenshot folder is taken
    /// from the environment for `Shoot` and given back at the end of the test.
    void HoldPictures() {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        m_shots = dir ? dir : "";
        unsetenv("HOST_SCREENSHOT_DIR");
    }
    /// The fixture's frames draw into the back buffer without a pointer thread to present them:
    /// the picture taken is the last frame's, brought to the front.
    void Shoot(const char* name) {
        if (m_shots.empty()) return;
        g_pDisplayDevice->Flip();
        EXPECT_TRUE(host::saveScreenshot(m_shots + "/" + name));
    }

    /// The first `n` citizen businesses nearest the base, ring by ring: a street door, no owner,
    /// no gang running them, a citizen behind the counter.
    static std::vector<CBuilding*> CitizenBusinessesNear(const CGangLeader* g, size_t n) {
        std::vector<CBuilding*> near;
        for (int d = 2; d < 30 && near.size() < n; ++d)
            for (int dy = -d; dy <= d && near.size() < n; ++dy)
                for (int dx = -d; dx <= d && near.size() < n; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
                    const int x = g->m_BasePos.m_X + dx, y = g->m_BasePos.m_Y + dy;
                    auto* b = dynamic_cast<CBuilding*>(g_pCity->GetTile(x, y));
                    if (!b || b->GetKind() != kTileBusiness || b->GetLinkedBuilding() || b->GetOwner()) continue;
                    if (!CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48).HasStreetDoor()) continue;
                    CEntity* runner = b->GetRunner();
                    bool run = false;
                    for (int r = 0; r < 4; ++r) run |= b->IsRunByGang(r) != 0;
                    if (runner && runner->m_Kind == 15 && !run) near.push_back(b);
                }
        return near;
    }

    /// People walk: the animation table and the people sprites installed.
    void WritePeople() {
        ASSERT_TRUE(dq::writeActions(m_folder.path(), dq::defaultActions()));
        ASSERT_TRUE(dq::writePeopleSprites(m_folder.path()));
    }

    /// The first gang of the city other than the player's.
    static CGangLeader* FirstRival(const city& c, const CGangLeader* g) {
        for (CGangLeader* l : c.m_Gangs)
            if (l && l != g) return l;
        return nullptr;
    }

    /// The gang's first lieutenant, selected on the roster as the order menu's recipient.
    static CLieutenant* SelectFirstLieutenant(CGameScreen* screen, CGangLeader* g) {
        if (g->m_Lieutenants.m_Count == 0) return nullptr;
        CLieutenant* team = g->m_Lieutenants.m_Head->m_Element;
        for (int i = 0; i < 8; ++i)
            if (screen->m_Roster[i].m_pLieutenant == team) screen->m_nLeftSlot = i;
        return screen->m_Roster[screen->m_nLeftSlot].m_pLieutenant == team ? team : nullptr;
    }

    std::thread m_keeper;
    std::atomic<bool> m_stop{false};
    std::string m_shots;
    std::unique_ptr<CDirectSound> m_sound;
    std::unique_ptr<CSoundManager> m_sounds;
};

TEST_F(SessionWeekTest, TheFirstWeekRunsOutAtTopSpeedEndsOnTheMainThreadAndTheNoticeStartsTheNext) {
    namespace fs = std::filesystem;
    ASSERT_EQ(RunStartSession(), 1);
    ASSERT_TRUE(HasSimulationThread());
    ASSERT_EQ(AppState, 10);
    city& c = *g_pCity;
    ASSERT_EQ(c.m_WeekEnding.load(), 1) << "a new game waits on the management screens";
    StartKeeper();
    SessionTraceTake();

    // The player goes to the city map and holds the faster key until the clock is at its top.
    ResumeMapLayer();
    ASSERT_EQ(c.m_WeekEnding.load(), 0) << "the working week runs";
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] { return c.m_TickStep == 10; }, 60)) << "speed " << int{c.m_TickStep};
    SetKey(kScanFaster, 0);

    // The week runs out on the simulation thread, which then parks; the clock's query in a
    // frame of this thread runs the week's end.
    ASSERT_TRUE(FramesUntil([&] { return Notice() != nullptr; }))
        << "week " << c.m_WeekNumber << ", clock " << c.m_GameClock - c.m_WeekStartClock;

    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(c.m_TickStep, 1) << "back to normal speed";
    EXPECT_EQ(c.m_GameClock, c.m_WeekStartClock + c.m_WeekLength - 60) << "the clock stops short of the end";
    EXPECT_EQ(c.m_GameOver, 0);
    const std::vector<std::string> trace = SessionTraceTake();
    EXPECT_TRUE(Contains(trace, "city::EndOfWeek 1"));
    EXPECT_TRUE(Contains(trace, "city::EndOfWeek judged 0"));
    CWeekEndNotice* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->m_pszText, nullptr);
    EXPECT_STREQ(notice->m_pszText, "Week 1 has ended.");
    // The player's gang was scored against the hall of fame, rebuilt from its defaults; a
    // first week's figures do not reach its lowest score.
    const fs::path hallOfFame = m_folder.path() / "Data" / "Hall Of Fame.dat";
    const std::vector<uint8_t> records = datakit::readFile(hallOfFame);
    ASSERT_EQ(records.size(), static_cast<size_t>(kHallOfFameEntries * kHallOfFameRecordSize));
    EXPECT_EQ(records[0], dq::defaultHallOfFame()[0].numbers[0]);
    EXPECT_EQ(c.m_HallOfFameRank, -1);

    // Frames go on while the notice waits: the week does not end again.
    for (int frame = 0; frame < 5; ++frame) RunAppState();
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(Notice(), notice);

    // Enter down and up closes it: the new week's time starts at the clock, on the screens.
    SetKey(kScanEnter, 1);
    RunAppState();
    EXPECT_EQ(notice->m_bClosed, 0) << "not before Enter is released";
    SetKey(kScanEnter, 0);
    RunAppState();
    ASSERT_EQ(notice->m_bClosed, 1);
    EXPECT_EQ(c.m_WeekStartClock, c.m_GameClock);
    EXPECT_EQ(GetWindowLayer(), 1) << "the management screens";
    EXPECT_EQ(c.m_WeekEnding.load(), 1) << "held until the map is resumed";
    // The planning phase opens on the week's newspaper.
    for (int frame = 0; frame < 5; ++frame) RunAppState();
    auto* screen = dynamic_cast<CGameScreen*>(GetWindowAt(InterfaceWindow));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_nLeftMode, 11);
    ASSERT_NE(screen->m_Newspaper.m_pszHeadline, nullptr);

    // Back on the map the second week runs from its start.
    ResumeMapLayer();
    const uint32_t start = c.m_WeekStartClock;
    const auto clock = [&] {
        host::CriticalSectionLock hold(WorldLock);
        return c.m_GameClock;
    };
    ASSERT_TRUE(FramesUntil([&] { return clock() != start && Notice() == nullptr; }, 30))
        << "the closed notice goes with the map's next frames";
    host::CriticalSectionLock hold(WorldLock);
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_GT(c.GetWeekTimeLeft(), 0xFFFFFFFFu - c.m_ClockScale * 3000) << "the week has only begun";
}

TEST_F(SessionWeekTest, AScenarioStartsFromItsWorldFileAndPlaysItsFirstWeek) {
    // The scenario: a new city of a fixed seed written by the program's world writer.
    {
        city world(m_window);
        g_pCity = &world;
        ASSERT_EQ(world.m_Names.Load(), 1);
        ASSERT_EQ(world.LoadMapGraphics(), 1);
        GameRandomSeed(19290214);
        ASSERT_EQ(world.NewCity("Data\\economics.txt"), 1);
        host::createDirectory("Scenarios");
        ASSERT_EQ(world.SaveWorld("Scenarios\\Waterfront.sce"), 1);
        g_pCity = nullptr;
        delete g_pLastWeekReport;
        g_pLastWeekReport = nullptr;
    }
    // A damaged copy sends the player back to the front end.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::readWholeFile("Scenarios\\Waterfront.sce", bytes));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(datakit::writeFile(m_folder.path() / "Scenarios" / "Damaged.sce", bytes));
    SetGame(kGameScenario, "Scenarios\\Damaged.sce");
    AppState = 9;
    EXPECT_EQ(RunStartSession(), 0);
    EXPECT_EQ(g_pCity, nullptr);
    EXPECT_EQ(AppState, 9);

    SetGame(kGameScenario, "Scenarios\\Waterfront.sce");
    ASSERT_EQ(RunStartSession(), 1);
    ASSERT_TRUE(HasSimulationThread());
    city& c = *g_pCity;
    for (CGangLeader* g : c.m_Gangs) ASSERT_NE(g, nullptr);
    StartKeeper();
    ResumeMapLayer();
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] { return c.m_TickStep == 10; }, 60));
    SetKey(kScanFaster, 0);
    ASSERT_TRUE(FramesUntil([&] { return Notice() != nullptr; }))
        << "week " << c.m_WeekNumber << ", clock " << c.m_GameClock - c.m_WeekStartClock;
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(c.m_GameOver, 0);
}

// A week at top speed as the player sees it: every gang's hoods tick on the simulation thread
// (a hood whose order has run out waits for his boss), one of the player's hoods is shot by the
// test and falls while the object inspector follows him, his gang's message window shows
// "DEAD!" beside the lit button strip of the map, and the week's end empties every gang's log.
TEST_F(SessionWeekTest, AWeekAtTopSpeedTicksTheHoodsPostsTheirNewsAndItsEndEmptiesTheLogs) {
    WriteDeveloperArt();
    ASSERT_EQ(RunStartSession(), 1);
    ASSERT_TRUE(HasSimulationThread());
    city& c = *g_pCity;
    CGangLeader* player = c.m_pPlayerGang;
    ASSERT_NE(player, nullptr);
    StartKeeper();
    ResumeMapLayer();
    HoldPictures();
    const auto shoot = [&](const char* name) { Shoot(name); };
    const auto messages = [&] {
        host::CriticalSectionLock hold(WorldLock);
        int n = 0;
        for (CMessageLog* log : c.m_MessageLogs)
            if (log)
                for (const auto& list : log->m_Categories) n += static_cast<int>(list.m_Count);
        return n;
    };

    // The hoods whose orders have run out are left with an empty task. The week is held open
    // meanwhile (at top speed it would run out first).
    std::vector<CHood*> idle, teamHoods;
    uint32_t weekLength = 0;
    {
        host::CriticalSectionLock hold(WorldLock);
        weekLength = c.m_WeekLength;
        c.m_WeekLength = 0xFFFFFFFFu - (c.m_GameClock - c.m_WeekStartClock);
        const auto takeIdle = [&](CGangMember* m) -> CHood* {
            auto* h = dynamic_cast<CHood*>(m);
            if (!h || h->m_Kind != 29 || !h->IsAlive() || (h->m_pTask && h->FrontStep()) || h->m_dwMemberFlags.m_bHeld)
                return nullptr;
            h->EnsureTask();
            idle.push_back(h);
            return h;
        };
        for (CGangLeader* g : c.m_Gangs) {
            for (CGangMember* m : g->m_Members) takeIdle(m);
            // A lieutenant's team hoods are ticked by their lieutenant, on no list of the city's.
            for (CLieutenant* l : g->m_Lieutenants)
                for (CGangMember* m : l->m_Hoods)
                    if (CHood* h = takeIdle(m)) teamHoods.push_back(h);
        }
        for (CHood* h : teamHoods)
            EXPECT_FALSE(ListContains(c.m_ExtraTickPersons, static_cast<CPerson*>(h)));
    }
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(teamHoods.size(), 4u) << "each gang's starting lieutenant has his team hood";
    // One of the player's hoods is shot; the inspector follows his fall.
    CHood* shot = nullptr;
    for (CHood* h : idle)
        if (h->GetGang() == player->m_GangNumber && !h->m_pTeamLeader) shot = h;
    ASSERT_NE(shot, nullptr);
    LoadGamePalette();
    CInspectorWindow inspector(10, 60, 220, 300);
    inspector.OnCreate(m_window);
    inspector.SetObject(shot);
    const auto showInspector = [&](const char* name) {
        inspector.Draw();
        EXPECT_GT(inspector.LinePosition(), 12 * 8) << "the person's lines, with his order and action";
        shoot(name);
    };
    RunAppState();
    showInspector("week-inspector-alive.png");
    {
        host::CriticalSectionLock hold(WorldLock);
        shot->Die();
        EXPECT_EQ(shot->GetStatus(), kDying);
    }
    RunAppState();
    showInspector("week-inspector-dying.png");

    // The others' own ticks give them the wait for their boss; the shot one falls and dies.
    std::set<CHood*> waited;
    ASSERT_TRUE(FramesUntil(
        [&] {
            host::CriticalSectionLock hold(WorldLock);
            for (CHood* h : idle) {
                const CAction* front = h->FrontStep();
                if (h != shot && front && front->m_Kind == GOAL_STOP && h->m_pTask->m_Order.m_Type == 4)
                    waited.insert(h);
            }
            return waited.size() + 1 == idle.size() && shot->GetStatus() == kDead;
        }))
        << waited.size() << " of " << idle.size() - 1 << " idle hoods were given the wait for their boss by their own "
        << "tick; the shot one is " << shot->GetStatus() << "; week " << c.m_WeekNumber;
    std::set<int> gangs;
    for (CHood* h : idle) gangs.insert(h->GetGang());
    EXPECT_EQ(gangs.size(), 4u) << "the hoods of every gang";
    RunAppState();
    showInspector("week-inspector-dead.png");
    inspector.OnClose();

    // His gang's log has the news: the map's strip lights, and the message window shows it.
    CMessageLog* log = c.m_MessageLogs[player->m_GangNumber];
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log, c.m_pCurrentLog);
    const int combat = CMessageLog::CategoryOf(1);
    EXPECT_GT(log->m_Deadlines[combat].load(), 0u) << "the category's button is lit";
    log->ShowPanel(combat);
    const int panelIndex = FindWindowOfType(21, 0);
    ASSERT_GE(panelIndex, 0);
    auto* panel = dynamic_cast<CMessageWindow*>(GetWindowAt(panelIndex));
    ASSERT_NE(panel, nullptr);
    RunAppState();
    ASSERT_NE(panel->Shown(), nullptr);
    EXPECT_EQ(panel->Shown()->kind, 1);
    EXPECT_NE(panel->Shown()->text.find("DEAD!"), std::string::npos) << panel->Shown()->text;
    EXPECT_NE(panel->Shown()->text.find(shot->GetSurname()), std::string::npos) << "from him";
    RunAppState();
    shoot("week-message-window-dead.png");
    int most = messages();
    EXPECT_GT(most, 0) << "the news is in the logs";

    // The week runs out; at its end the logs are empty.
    {
        host::CriticalSectionLock hold(WorldLock);
        c.m_WeekLength = weekLength;
    }
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] {
        most = std::max(most, messages());
        return Notice() != nullptr;
    })) << "week " << c.m_WeekNumber;
    SetKey(kScanFaster, 0);
    EXPECT_EQ(messages(), 0) << "the week's end empties all four logs";
    RunAppState();
    shoot("week-end-notice.png");

    // Closed, it leads to the planning phase, which opens on the week's newspaper.
    SetKey(kScanEnter, 1);
    RunAppState();
    SetKey(kScanEnter, 0);
    ASSERT_TRUE(FramesUntil([&] { return GetWindowLayer() == 1; }, 30));
    for (int frame = 0; frame < 5; ++frame) RunAppState();
    auto* screen = dynamic_cast<CGameScreen*>(GetWindowAt(InterfaceWindow));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_nLeftMode, 11);
    shoot("week-two-newspaper.png");
}

// A new game's law on the running city: the police chief and his reserve at the station, the
// FBI head and his agents at the headquarters, each shown in the inspector over the map centred
// on their building, with the status overlay's police or FBI page counting them. A week's end
// later the overlay still reads the live chief and head.
TEST_F(SessionWeekTest, TheLawStandsAtItsBuildingsAndTheStatusOverlayCountsItOverAWeeksEnd) {
    WriteDeveloperArt();
    ASSERT_EQ(RunStartSession(), 1);
    city& c = *g_pCity;
    CPoliceChief* chief = c.m_pPoliceChief;
    CFbiHead* fbi = c.m_pFbiHead;
    ASSERT_NE(chief, nullptr);
    ASSERT_NE(fbi, nullptr);
    CPoliceman* constable = nullptr;
    CFbiAgent* agent = nullptr;
    {
        host::CriticalSectionLock hold(WorldLock);
        // The generated force, recruited at the station and put on its first week's duties at
        // the start: guards go to their buildings, the rest wait at the station.
        EXPECT_EQ(chief->CountStaff(), GameConstant(9) + 1);
        chief->ForEachStaff([&](CPerson* p) {
            if (!constable) constable = dynamic_cast<CPoliceman*>(p);
        });
        for (CPoliceman* p : chief->m_Reserve) {
            EXPECT_EQ(p->m_Pos.m_X, chief->m_StationPos.m_X);
            EXPECT_EQ(p->m_Pos.m_Y, chief->m_StationPos.m_Y);
        }
        EXPECT_EQ(fbi->m_Agents.m_Count, GameConstant(10)) << "the generated FBI";
        for (CFbiAgent* a : fbi->m_Agents) {
            EXPECT_EQ(a->m_pHead, fbi);
            EXPECT_EQ(a->m_Pos.m_X, fbi->m_HeadquartersPos.m_X);
            EXPECT_EQ(a->m_Pos.m_Y, fbi->m_HeadquartersPos.m_Y);
            if (!agent) agent = a;
        }
    }
    ASSERT_NE(constable, nullptr);
    ASSERT_NE(agent, nullptr);
    EXPECT_NE(chief->GetSurname()[0], 0);
    EXPECT_NE(constable->GetSurname()[0], 0) << "the inspector names him";

    StartKeeper();
    ResumeMapLayer();
    HoldPictures();
    LoadGamePalette();
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(FindWindowOfType(2, 0)));
    ASSERT_NE(map, nullptr);
    CInspectorWindow inspector(10, 60, 220, 300);
    inspector.OnCreate(m_window);
    const int overlayIndex = CreateGameWindow(m_window, 19, 410, 40, 210, 320, -1);
    auto* overlay = dynamic_cast<CTooltipWindow*>(GetWindowAt(overlayIndex));
    ASSERT_NE(overlay, nullptr);
    // The number keys choose the page while the pointer is over the overlay.
    const auto choosePage = [&](int key) {
        {
            host::CriticalSectionLock hold(g_pClock->m_Lock);
            KeyStateTable[key] = 1;
        }
        overlay->m_bHover = 1;
        overlay->Update();
        host::CriticalSectionLock hold(g_pClock->m_Lock);
        KeyStateTable[key] = 0;
    };
    const auto show = [&](const CMapPos& at, CMapObject* who, int lines, const char* name) {
        map->CentreOn(at.m_X * 96 + 48, at.m_Y * 96 + 48, 0);
        inspector.SetObject(who);
        RunAppState();
        overlay->Draw();
        EXPECT_EQ(overlay->LinePosition(), lines * 12) << name;
        inspector.Draw();
        // Index, id, state, place, kind and order at least; goals and steps as he has them.
        EXPECT_GE(inspector.LinePosition(), 12 * 6) << "the person's lines";
        Shoot(name);
    };
    choosePage(4);  // key 3
    ASSERT_EQ(overlay->Page(), 2);
    show(chief->m_StationPos, constable, 18, "law-police-at-the-station.png");
    // The page reads the chief's own lists: one more guarding squad changes its guarding line
    // alone, and taken off again the page is as it was.
    const auto lines = [&] {
        overlay->Draw();
        std::vector<std::string> bands;
        host::Surface* page = overlay->PageSurface();
        host::LockedRect r;
        if (!page || page->lock(nullptr, r) != host::DisplayResult::Ok) return bands;
        for (int line = 0; line < 18; ++line)
            bands.emplace_back(reinterpret_cast<const char*>(r.bits + line * 12 * r.pitch), size_t(12 * r.pitch));
        page->unlock();
        return bands;
    };
    {
        std::vector<std::string> before, more, after;
        CPoliceLieutenant extra;
        {
            host::CriticalSectionLock hold(WorldLock);
            before = lines();
            chief->m_GuardSquads.AddUnique(&extra);
            more = lines();
            chief->m_GuardSquads.Remove(&extra);
            after = lines();
        }
        ASSERT_EQ(before.size(), 18u);
        for (size_t line = 0; line < 18; ++line) EXPECT_EQ(more[line] != before[line], line == 2) << "line " << line;
        EXPECT_EQ(after, before);
    }
    choosePage(5);  // key 4
    ASSERT_EQ(overlay->Page(), 3);
    show(fbi->m_HeadquartersPos, agent, 15, "law-fbi-at-the-headquarters.png");

    // The week is brought near its end and runs out at top speed.
    {
        host::CriticalSectionLock hold(WorldLock);
        c.m_WeekStartClock = c.m_GameClock - (c.m_WeekLength - 400);
    }
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] { return Notice() != nullptr; })) << "week " << c.m_WeekNumber;
    SetKey(kScanFaster, 0);
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(c.m_pPoliceChief, chief) << "the same chief";
    EXPECT_EQ(c.m_pFbiHead, fbi);
    choosePage(4);
    show(chief->m_StationPos, chief, 18, "law-police-after-the-week.png");
    inspector.OnClose();
    DestroyWindowAt(overlayIndex);
}

// A lawyer hired into a running game (as the hire action takes a recruit into the lawyer's
// place) is given a campaign through the screen's order issue, as the lawyer page's OK gives
// it: with no election running it is refused and taken off again; while one runs it is kept,
// the player begins the week through its question and the wait window, and the lawyer's work
// puts the gang on the ballot with its report entry.
TEST_F(SessionWeekTest, AHiredLawyersCampaignIsRefusedWithoutAnElectionAndLaunchedInOne) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    CGameScreen* screen = Screens();
    auto* lawyer = new CLawyer;
    {
        host::CriticalSectionLock hold(WorldLock);
        lawyer->Initialise();
        lawyer->m_HomeX = static_cast<uint8_t>(g->m_BasePos.m_X);
        lawyer->m_HomeY = static_cast<uint8_t>(g->m_BasePos.m_Y);
        lawyer->SetPosition(g->m_BasePos);
        ASSERT_EQ(HireAsStaff(g, lawyer, screen), 1);
        EXPECT_EQ(g->m_pLawyer, lawyer);
        // The gang holds the blocks a campaign needs, and the money.
        for (int y = 0; y < 32 && g->m_Territory.CountSet() < GameConstant(121); ++y)
            for (int x = 0; x < 40 && g->m_Territory.CountSet() < GameConstant(121); ++x) g->m_Territory.SetBit(x, y);
        g->m_Cash = std::max<int32_t>(g->m_Cash, g->GetTerritoryValue());
    }
    const auto campaign = [&] {
        COrder order(0, 1);
        order.m_Type = 40;
        Issue(screen, 3, order);
    };
    c.m_Election.m_Week = 0;
    campaign();
    EXPECT_EQ(lawyer->m_Orders.m_Count, 0) << "refused without an election";
    EXPECT_EQ(lawyer->CheckOrdersCost(), 0);
    lawyer->m_Orders.DeleteAll();
    c.m_Election.m_Week = 2;
    campaign();
    ASSERT_EQ(lawyer->m_Orders.m_Count, 1) << "kept while an election runs";
    EXPECT_EQ(lawyer->m_Orders.m_Head->m_Element->m_Order.m_Type, 40);
    EXPECT_EQ(c.m_Election.FindGangSlot(g), 0) << "not before the week";

    // Begin the working week: the wait window plans it.
    BeginTheWeek(screen);
    const auto standing = [&] {
        host::CriticalSectionLock hold(WorldLock);
        return c.m_Election.FindGangSlot(g) != 0;
    };
    ASSERT_TRUE(FramesUntil(standing, 120)) << "the campaign launched";
    EXPECT_EQ(g->m_bElectionCandidate, 1);
    int entries = 0;
    ASSERT_NE(g_pLastWeekReport, nullptr);
    for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext) entries += e->m_Type == 15;
    EXPECT_EQ(entries, 1) << "the week's report has the campaign";
}

// The planning phase shows what the gangs did since the screens last closed: a new game's
// figures are those of its opening week (wages paid once, cash set back), and beginning the week
// clears both the report's entries and the weekly money before any of the week is played, so
// neither carries over into the next week's figures.
TEST_F(SessionWeekTest, BeginningTheWeekClearsTheReportAndTheOpeningWeeksMoney) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    ASSERT_NE(g_pLastWeekReport, nullptr);
    {
        host::CriticalSectionLock hold(WorldLock);
        EXPECT_EQ(g->m_anExpense[kWagesPaid], g->GetWageBill()) << "the opening week paid the wages once";
        EXPECT_GT(g->m_anExpense[kWagesPaid], 0);
        g_pLastWeekReport->AddDonation(g->m_GangNumber & 3, 123);
        g_pLastWeekReport->AddGangEvent(16, g->m_GangNumber & 3);
    }
    const auto marked = [] {
        int n = 0;
        for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext)
            n += (e->m_Type == 12 && e->m_Value == 123) || e->m_Type == 16;
        return n;
    };
    ASSERT_EQ(marked(), 2);
    BeginTheWeek(Screens());
    host::CriticalSectionLock hold(WorldLock);
    EXPECT_EQ(marked(), 0) << "the screens' close empties the report";
    for (CGangLeader* l : c.m_Gangs) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->m_anExpense[kWagesPaid], 0) << "gang " << (l->m_GangNumber & 3) << ": the week end pays";
    }
}

// A free hood promoted on the lieutenants page leads a team named after him, and the roster
// tab's hover text says so. Given a hood, his team takes its orders as the order dialogs issue
// them (a bombing without a bomb refused and taken off again, a walk kept); the week's start
// plans them and the member sets off on the walk.
TEST_F(SessionWeekTest, APromotedHoodsTeamIsNamedAfterHimAndCarriesOutItsOrdersInTheWeek) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    CGameScreen* screen = Screens();
    std::vector<CGangMember*> free;
    for (CGangMember* m : g->m_Members)
        if (m->m_Kind == 29) free.push_back(m);
    ASSERT_GE(free.size(), 2u) << "the starting hoods";
    const int32_t promotedId = free[0]->m_Id;
    const std::string first = free[0]->GetFirstName();
    const int before = g->m_Lieutenants.m_Count;
    screen->m_pSkillPerson = free[0];
    screen->PromoteMember();
    for (int frame = 0; frame < 3; ++frame) RunAppState();
    ASSERT_EQ(g->m_Lieutenants.m_Count, before + 1);
    CLieutenant* made = nullptr;
    for (CLieutenant* l : g->m_Lieutenants)
        if (l->m_Id == promotedId) made = l;
    ASSERT_NE(made, nullptr) << "the promoted hood, under his id";
    const std::string team = first + (first.back() == 's' ? "' team" : "'s team");
    ASSERT_NE(made->GetTeamName(), nullptr);
    EXPECT_EQ(made->GetTeamName(), team);
    int slot = -1;
    for (int i = 0; i < 8; ++i)
        if (screen->m_Roster[i].m_pLieutenant == made) slot = i;
    ASSERT_GE(slot, 0) << "the roster shows him";
    EXPECT_EQ(screen->m_nLeftSlot, slot) << "selected";
    screen->m_nHoverText = screen->Layout(kLayoutLieutenantsLeft).Row("Roster tabs").firstHover + slot;
    screen->SetHoverText();
    CTooltips* tips = GetTooltips();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->m_pRequestedText, nullptr);
    EXPECT_NE(std::string(tips->m_pRequestedText).find(team), std::string::npos) << tips->m_pRequestedText;

    // A hood joins his team; then the orders.
    CGangMember* member = free[1];
    screen->m_pSkillPerson = member;
    screen->AssignMember();
    RunAppState();
    ASSERT_TRUE(made->IsInTeam(member));
    CMapPos street = g->m_BasePos;
    for (int d = 8; d < 40 && street == g->m_BasePos; ++d)
        for (const CMapPos& at : {CMapPos(g->m_BasePos.m_X + d, g->m_BasePos.m_Y, 48, 48),
                                  CMapPos(g->m_BasePos.m_X, g->m_BasePos.m_Y + d, 48, 48)})
            if (CMapTile* t = c.GetTile(at.m_X, at.m_Y); t && t->GetKind() == kTileStreet && street == g->m_BasePos)
                street = at;
    ASSERT_FALSE(street == g->m_BasePos) << "a street near the base";
    const auto issue = [&](int type, const CMapPos& at) {
        COrder order(1, 1);
        order.m_Type = static_cast<uint8_t>(type);
        order.m_TargetPos = at;
        Issue(screen, 1, order);
    };
    {
        host::CriticalSectionLock hold(WorldLock);
        g->m_Stock[5] = made->m_Stock[5] = 0;
    }
    issue(25, street);
    EXPECT_EQ(made->m_Orders.m_Count, 0) << "no bomb: refused";
    issue(0, street);
    ASSERT_EQ(made->m_Orders.m_Count, 1) << "the walk is kept";

    // The week begins through its question and the wait window, which plans the teams.
    BeginTheWeek(screen);
    HoldPictures();
    LoadGamePalette();
    // The planner picks who of the team walks: the hood, made a sub-leader for it (a new object
    // under his id, the old one left deleted), or the lieutenant himself.
    CGangMember* walker = nullptr;
    const auto walking = [&] {
        host::CriticalSectionLock hold(WorldLock);
        walker = nullptr;
        std::vector<CGangMember*> team{made};
        for (CGangMember* m : made->m_SubLeaders) team.push_back(m);
        for (CGangMember* m : made->m_Hoods) team.push_back(m);
        member = nullptr;
        for (CGangMember* m : team)
            if (m && m->GetStatus() == kAlive && m != made) member = m;
        const auto walks = [&](const CTask* t) {
            return t && t->m_Order.m_Type == 0 && t->m_Order.m_TargetPos.m_X == street.m_X &&
                   t->m_Order.m_TargetPos.m_Y == street.m_Y;
        };
        for (CGangMember* m : team) {
            if (!m || m->GetStatus() != kAlive) continue;
            // His task, or one queued behind it.
            bool has = walks(m->m_pTask);
            CTask* t = nullptr;
            for (int more = m->m_Tasks.GetFirst(t); more && !has; more = m->m_Tasks.GetNext(t)) has = walks(t);
            if (has) walker = m;
        }
        return walker != nullptr;
    };
    const auto taskOf = [](CGangMember* m) {
        return !m ? std::string("gone") : m->m_pTask ? std::to_string(m->m_pTask->m_Order.m_Type) + " to " +
                                std::to_string(m->m_pTask->m_Order.m_TargetPos.m_X) + "," +
                                std::to_string(m->m_pTask->m_Order.m_TargetPos.m_Y)
                          : std::string("none");
    };
    ASSERT_TRUE(FramesUntil(walking, 120))
        << "the team has the walk: member " << taskOf(member) << ", lieutenant " << taskOf(made) << ", orders "
        << made->m_Orders.m_Count << ", started " << (made->m_Orders.m_Count ? made->m_Orders.m_Head->m_Element->m_bStarted : -1)
        << ", street " << street.m_X << "," << street.m_Y;
    // The walker (found afresh each frame: the planner may still replace him) leaves his place.
    const CMapPos from = walker->m_Pos;
    ASSERT_TRUE(FramesUntil([&] {
        if (!walking()) return false;
        host::CriticalSectionLock hold(WorldLock);
        return !(walker->m_Pos == from);
    }, 60)) << "and sets off: " << (walker == made ? "the lieutenant" : "a hood") << " at " << from.m_X << "," << from.m_Y
            << ", base " << g->m_BasePos.m_X << "," << g->m_BasePos.m_Y;
    ShowInspected(walker->m_Pos, walker, "team-member-walking.png");

    // The hood orders window, as its map icon opens it for a gang with a lieutenant, lists the
    // walker with his order.
    const int ordersIndex = CreateGameWindow(m_window, 8, 400, 70, 96, 96, -1);
    auto* orders = dynamic_cast<COrdersWindow*>(GetWindowAt(ordersIndex));
    ASSERT_NE(orders, nullptr);
    const auto listed = [&] {
        host::CriticalSectionLock hold(WorldLock);
        if (!walking()) return false;
        for (int32_t row = 0; row < orders->RowCount(); ++row)
            if (CMapObject* p = orders->RowPerson(row); p && dynamic_cast<CEntity*>(p) &&
                                                        static_cast<CEntity*>(p)->m_Id == walker->m_Id)
                return FormatOrderStatus(walker).rfind("\tGo to", 0) == 0;
        return false;
    };
    EXPECT_TRUE(FramesUntil(listed, 30)) << "the walker's row: " << FormatOrderStatus(walker);
    RunAppState();
    Shoot("team-orders-window.png");
    DestroyWindowAt(ordersIndex);
}

// A case the FBI has solved (set up as a crime whose perpetrator is known) is taken up at the
// week's end: an agent leads a squad of the pool's agents, given a truck parked at the
// headquarters; begun through the wait window, the next week has him on the arrest with it, and
// he walks out to the truck and is driven off. People walk by the steps their walk animations
// carry: the animation table and the people sprites are installed.
TEST_F(SessionWeekTest, ASolvedFbiCaseGivesASquadATruckAtTheHeadquarters) {
    WriteDeveloperArt();
    ASSERT_TRUE(dq::writeActions(m_folder.path(), dq::defaultActions()));
    ASSERT_TRUE(dq::writePeopleSprites(m_folder.path()));
    ASSERT_EQ(RunStartSession(), 1);
    city& c = *g_pCity;
    CFbiHead* fbi = c.m_pFbiHead;
    ASSERT_NE(fbi, nullptr);
    StartKeeper();
    ResumeMapLayer();
    const int agents = fbi->m_Agents.m_Count;
    ASSERT_GE(agents, 2);
    int32_t eventId = 0;
    {
        host::CriticalSectionLock hold(WorldLock);
        CList<CGangMember> members;
        c.m_Gangs[1]->CollectMembers(&members);
        CGangMember* perp = nullptr;
        for (CGangMember* m : members)
            if (!perp && m->m_Kind == 29) perp = m;
        members.RemoveAll();
        ASSERT_NE(perp, nullptr);
        CCrimeEvent* e = fbi->CreateCrimeEvent(10);
        e->AddPerpetrator(perp);
        e->m_Pos = perp->m_Pos;
        e->m_Evidence = 300;
        e->SetStatus(Solved);
        eventId = e->m_Id;
        // The week is brought near its end.
        c.m_WeekStartClock = c.m_GameClock - (c.m_WeekLength - 400);
    }
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] { return Notice() != nullptr; })) << "week " << c.m_WeekNumber;
    SetKey(kScanFaster, 0);
    CFbiLieutenant* squad = nullptr;
    {
        host::CriticalSectionLock hold(WorldLock);
        for (CFbiLieutenant* l : fbi->m_Investigators)
            if (l->m_pCrimeEvent && l->m_pCrimeEvent->m_Id == eventId) squad = l;
        ASSERT_NE(squad, nullptr) << "the week's end took the case up";
        EXPECT_EQ(squad->m_Squad.m_Count, std::min(7, agents - 1));
        ASSERT_NE(squad->m_pCar, nullptr);
        EXPECT_EQ(squad->m_pCar->m_AnimSet, 17) << "the truck";
    }
    const CMapPos parked = squad->m_pCar->m_Pos;
    EXPECT_LE(std::abs(parked.m_X - fbi->m_HeadquartersPos.m_X) + std::abs(parked.m_Y - fbi->m_HeadquartersPos.m_Y), 12)
        << "parked at the headquarters";

    // The notice closed, the next week begun through its question and the wait window.
    SetKey(kScanEnter, 1);
    RunAppState();
    SetKey(kScanEnter, 0);
    ASSERT_TRUE(FramesUntil([&] { return GetWindowLayer() == 1; }, 30));
    for (int frame = 0; frame < 5; ++frame) RunAppState();
    CGameScreen* screen = Screens();
    ASSERT_NE(screen, nullptr);
    BeginTheWeek(screen);
    HoldPictures();
    LoadGamePalette();
    // The squad is found afresh by its case (the week's start may replace its people with
    // copies): its leader takes up the arrest with his truck.
    CFbiLieutenant* leader = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        host::CriticalSectionLock hold(WorldLock);
        leader = nullptr;
        for (CFbiLieutenant* l : fbi->m_Investigators)
            if (l->GetStatus() == kAlive && l->m_pCrimeEvent && l->m_pCrimeEvent->m_Id == eventId) leader = l;
        return leader && leader->m_pCar && leader->m_pTask && leader->m_pTask->m_Order.m_Type == 21;
    }, 60)) << "the arrest under way";
    CVehicle* truck = leader->m_pCar;
    const CMapPos waiting = truck->m_Pos;
    const bool rode = FramesUntil([&] {
        host::CriticalSectionLock hold(WorldLock);
        return leader->IsInInteraction() &&
               std::abs(truck->m_Pos.m_X - waiting.m_X) + std::abs(truck->m_Pos.m_Y - waiting.m_Y) >= 3;
    }, 60);
    EXPECT_TRUE(rode) << "the truck at " << truck->m_Pos.m_X << "," << truck->m_Pos.m_Y << ", the leader at "
                      << leader->m_Pos.m_X << "," << leader->m_Pos.m_Y;
    ShowInspected(leader->m_pCar->m_Pos, leader, "fbi-squad-truck.png");
}

// An extortion queued for a team as the order dialogs queue it, over two citizen businesses
// near the base: begun through the wait window, the team's crew walks to them and leans on the
// runners. The timid one pays and the gang takes his place over; the one loyal to the rival gang
// that owns his refuses and his place is marked so. The takings go to the team when the tour
// closes and from the team to the gang's crooked income at the week's end. People walk: the
// animation table and the people sprites are installed.
TEST_F(SessionWeekTest, AQueuedExtortionWalksToTheBusinessesAndTheWeekEndHandsInTheTakings) {
    ASSERT_NO_FATAL_FAILURE(WritePeople());
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    const int gang = g->m_GangNumber & 3;
    CGangLeader* rival = FirstRival(c, g);
    ASSERT_NE(rival, nullptr);
    CGameScreen* screen = Screens();
    CLieutenant* team = SelectFirstLieutenant(screen, g);
    ASSERT_NE(team, nullptr) << "the starting lieutenant, selected on the roster";
    const int32_t teamId = team->m_Id;

    // The two citizen businesses nearest the base with a street door and a citizen running them.
    const std::vector<CBuilding*> near = CitizenBusinessesNear(g, 2);
    ASSERT_EQ(near.size(), 2u) << "two businesses near the base";
    CBuilding* pays = near[0];
    CBuilding* refuses = near[1];
    {
        host::CriticalSectionLock hold(WorldLock);
        for (CBuilding* b : near) {
            b->SetPlotFlags(0);
            b->SetCash(2000);
            b->SetArrears(0);
        }
        // A friendly runner gives in; the other likes the gang that owns his place far better.
        pays->GetRunner()->SetHostility(gang, 0);
        pays->GetRunner()->SetFavour(gang, 200);
        refuses->SetOwner(rival);
        refuses->GetRunner()->SetHostility(gang, 200);
        refuses->GetRunner()->SetFavour(gang, 0);
        refuses->GetRunner()->SetHostility(rival->m_GangNumber & 3, 0);
        refuses->GetRunner()->SetFavour(rival->m_GangNumber & 3, 0);
    }
    COrder order(1, 1);
    order.m_Type = 18;
    order.m_Area = screen->m_OrderOverlay.m_SelectionGrid;
    order.m_Area.ClearAll();
    for (CBuilding* b : near) order.m_Area.SetBit(static_cast<int>(b->m_X), static_cast<int>(b->m_Y));
    Issue(screen, 1, order);
    ASSERT_EQ(team->m_Orders.m_Count, 1) << "the extortion is queued";

    const int32_t before = team->m_ProtectionTakings;
    BeginTheWeek(screen);
    HoldPictures();
    LoadGamePalette();
    // The team found afresh each frame: the week's start may replace its people with copies.
    const auto teamNow = [&]() -> CLieutenant* {
        for (CLieutenant* l : g->m_Lieutenants)
            if (l->m_Id == teamId && l->GetStatus() == kAlive) return l;
        return nullptr;
    };
    int32_t takings = 0;
    const bool done = FramesUntil([&] {
        host::CriticalSectionLock hold(WorldLock);
        CLieutenant* l = teamNow();
        takings = l ? l->m_ProtectionTakings : 0;
        return pays->GetOwner() == g && (refuses->GetPlotFlags() & 4u) && takings > 0;
    });
    std::string crew;
    if (!done) {
        host::CriticalSectionLock hold(WorldLock);
        CList<CGangMember> members;
        g->CollectMembers(&members);
        for (CGangMember* m : members)
            if (m->m_pTask)
                crew += " [" + std::to_string(m->m_Id) + " k" + std::to_string(m->m_Kind) + " t" +
                        std::to_string(m->m_pTask->m_Order.m_Type) + " s" + std::to_string(m->m_pTask->m_Order.GetStage()) +
                        " at " + std::to_string(m->m_Pos.m_X) + "," + std::to_string(m->m_Pos.m_Y) + " to " +
                        std::to_string(m->m_pTask->m_Order.m_TargetPos.m_X) + "," +
                        std::to_string(m->m_pTask->m_Order.m_TargetPos.m_Y) + "]";
        members.RemoveAll();
        if (CLieutenant* l = teamNow()) crew += " orders " + std::to_string(l->m_Orders.m_Count);
        for (CBuilding* b : near) {
            CMapPos door(static_cast<int16_t>(b->m_X), static_cast<int16_t>(b->m_Y), 48, 48);
            const int moved = door.MoveToSiteEntrance(gang);
            CEntity* r = b->GetRunner();
            crew += " {door " + std::to_string(moved) + " runner " + std::to_string(r ? r->GetNetHostility(gang) : -1) +
                    " status " + std::to_string(r ? r->GetStatus() : -1) + "}";
        }
    }
    ASSERT_TRUE(done) << "owner " << (pays->GetOwner() == g) << ", refused " << (refuses->GetPlotFlags() & 4u)
                      << " / " << (pays->GetPlotFlags()) << ", takings " << takings << ", sites " << int{pays->m_X} << ","
                      << int{pays->m_Y} << " " << int{refuses->m_X} << "," << int{refuses->m_Y} << ", base " << g->m_BasePos.m_X << ","
                      << g->m_BasePos.m_Y << crew << " before " << before;
    EXPECT_EQ(refuses->GetOwner(), rival);
    ShowInspected(CMapPos(static_cast<int16_t>(pays->m_X), static_cast<int16_t>(pays->m_Y), 48, 48), pays->GetRunner(),
                  "extortion-paid.png");

    // The week brought near its end: the team hands the takings in, all of them, its lieutenant
    // being paid what he asks (an underpaid, disgruntled one would skim his share).
    int32_t crooked = 0;
    {
        host::CriticalSectionLock hold(WorldLock);
        if (CLieutenant* l = teamNow()) l->m_nWage = l->m_nWageDemand;
        crooked = g->m_anIncome[kIllegalIncome];
        c.m_WeekStartClock = c.m_GameClock - (c.m_WeekLength - 400);
    }
    const int week = c.m_WeekNumber;
    SetKey(kScanFaster, 1);
    ASSERT_TRUE(FramesUntil([&] { return c.m_WeekNumber > week && Notice() != nullptr; })) << "week " << week;
    SetKey(kScanFaster, 0);
    host::CriticalSectionLock hold(WorldLock);
    CLieutenant* l = teamNow();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_ProtectionTakings, 0) << "handed in";
    EXPECT_GE(l->m_LastTakings, takings);
    EXPECT_EQ(l->m_LastSkim, 0);
    // Premises the leader runs himself earn nothing but still pay their running costs, and that
    // week's loss is booked to the same crooked income: the gang's starting premises take their
    // share off the takings.
    int32_t ownPremises = 0, run = 0;
    for (CMapTile* t : g->m_Premises)
        if (auto* p = dynamic_cast<CBusinessPremises*>(t); p && p->GetRunner() == g) ownPremises += p->GetWeeklyYield(), ++run;
    EXPECT_EQ(run, 1) << "the starting premises";
    EXPECT_LT(ownPremises, 0) << "a loss";
    EXPECT_EQ(g->m_anIncome[kIllegalIncome], crooked + l->m_LastTakings + ownPremises) << "takings " << takings;
}

// An assault ordered through the order dialog on the citizen who runs a business near the base,
// a rival's place whose runner the gang knows (so the dialog offers him): begun through the wait
// window, the team's crew walks to his workplace and beats him there. The blow is heard at the
// place, the crime reaches the police chief's list (the status overlay's police page counts it)
// and an editor's pile, and the beaten runner's place is marked. People walk and sound is on.
TEST_F(SessionWeekTest, AnAssaultOrderedOnABusinessRunnerIsHeardAndReachesTheChiefAndThePress) {
    ASSERT_NO_FATAL_FAILURE(WritePeople());
    ASSERT_NO_FATAL_FAILURE(InstallSound());
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    const int gang = g->m_GangNumber & 3;
    CGangLeader* rival = FirstRival(c, g);
    ASSERT_NE(rival, nullptr);
    CPoliceChief* chief = c.m_pPoliceChief;
    ASSERT_NE(chief, nullptr);
    CGameScreen* screen = Screens();
    CLieutenant* team = SelectFirstLieutenant(screen, g);
    ASSERT_NE(team, nullptr) << "the starting lieutenant, selected on the roster";

    // The citizen business nearest the base: made the rival's, its runner known to the gang.
    const std::vector<CBuilding*> near = CitizenBusinessesNear(g, 1);
    ASSERT_EQ(near.size(), 1u) << "a business near the base";
    CBuilding* work = near[0];
    CEntity* victim = work->GetRunner();
    const int x = work->m_X, y = work->m_Y;
    {
        host::CriticalSectionLock hold(WorldLock);
        work->SetOwner(rival);
        work->SetGangFlag(gang);
        work->SetPlotFlags(0);
        // A crew that wins the beating whoever the team sends.
        CList<CGangMember> members;
        g->CollectMembers(&members);
        for (CGangMember* m : members)
            if (CHood* h = AsHood(m)) h->m_Skills[kFists] = 200;
        members.RemoveAll();
        // The screens' picture of the city taken again, as entering them takes it.
        screen->m_OrderOverlay.Clear();
        screen->m_OrderOverlay.Rebuild();
    }
    COrderTargetOverlay& o = screen->m_OrderOverlay;
    const std::vector<CEntity*>& offered = o.Candidates(kTargetsAssault);
    ASSERT_NE(std::find(offered.begin(), offered.end(), victim), offered.end()) << "an assault's candidate";

    // The order menu's fourth page, its second button (Assault); the runner picked as the
    // target picker's row picks him, then OK.
    screen->m_anSelection[2] = 3;
    screen->m_anSelection[4] = 1;
    screen->SetOrderDialogOpen(1);
    screen->OpenOrderChoice();
    ASSERT_EQ(o.m_nChoice, 19);
    ASSERT_EQ(o.CandidateAt(x, y), victim) << "shown at his workplace";
    screen->SetOrderTargetPerson(o.CandidateAt(x, y));
    screen->m_nCommand = 191;
    screen->OrderDialogPress();
    g_LeftButtonState = 0;
    screen->OrderDialogRelease();
    ASSERT_EQ(team->m_Orders.m_Count, 1) << "the assault is queued";
    const COrder& queued = team->m_Orders.m_Head->m_Element->m_Order;
    EXPECT_EQ(queued.m_Type, 24);
    EXPECT_EQ(queued.m_pTarget, victim);

    // The card stays open on the issued order; the begin-week button ends the order being given.
    EXPECT_EQ(screen->m_bOrderDialogOpen, 1);
    BeginTheWeek(screen, &CGameScreen::OnLieutenantsCommand);
    EXPECT_EQ(screen->m_bOrderDialogOpen, 0);
    HoldPictures();
    LoadGamePalette();
    auto* map = dynamic_cast<CMainMapWindow*>(GetWindowAt(FindWindowOfType(2, 0)));
    ASSERT_NE(map, nullptr);
    const int overlayIndex = CreateGameWindow(m_window, 19, 410, 40, 210, 320, -1);
    auto* overlay = dynamic_cast<CTooltipWindow*>(GetWindowAt(overlayIndex));
    ASSERT_NE(overlay, nullptr);
    {
        host::CriticalSectionLock hold(g_pClock->m_Lock);
        KeyStateTable[4] = 1;  // key 3: the police page
    }
    overlay->m_bHover = 1;
    overlay->Update();
    {
        host::CriticalSectionLock hold(g_pClock->m_Lock);
        KeyStateTable[4] = 0;
    }
    ASSERT_EQ(overlay->Page(), 2);
    // The page's six crime lines, as drawn.
    const auto crimeLines = [&] {
        overlay->Draw();
        std::string bands;
        host::Surface* page = overlay->PageSurface();
        host::LockedRect r;
        if (!page || page->lock(nullptr, r) != host::DisplayResult::Ok) return bands;
        bands.assign(reinterpret_cast<const char*>(r.bits + 12 * 12 * r.pitch), size_t(6 * 12 * r.pitch));
        page->unlock();
        return bands;
    };
    const std::string quiet = crimeLines();
    ASSERT_FALSE(quiet.empty());

    // The view on his workplace, where the blow is heard; every cue queued there is noted.
    map->CentreOn(x * 96 + 48, y * 96 + 48, 0);
    std::set<int> heard;
    CCrimeEvent* crime = nullptr;
    const bool done = FramesUntil([&] {
        host::CriticalSectionLock hold(WorldLock);
        for (const CSoundEvent* e = g_pSoundManager->FirstEvent(); e; e = e->m_pNextEvent)
            if (std::abs(e->m_X / 96 - x) <= 2 && std::abs(e->m_Y / 96 - y) <= 2) heard.insert(e->m_SampleId);
        for (CCrimeEvent* e : chief->m_CrimeEvents)
            if (e->GetTarget() == victim) crime = e;
        return crime != nullptr;
    }, 60);
    ASSERT_TRUE(done) << "the crime";
    for (int frame = 0; frame < 3; ++frame) {
        RunAppState();
        host::CriticalSectionLock hold(WorldLock);
        for (const CSoundEvent* e = g_pSoundManager->FirstEvent(); e; e = e->m_pNextEvent)
            if (std::abs(e->m_X / 96 - x) <= 2 && std::abs(e->m_Y / 96 - y) <= 2) heard.insert(e->m_SampleId);
    }
    std::string sounds;
    for (int id : heard) sounds += " " + std::to_string(id);
    EXPECT_TRUE(heard.count(48) || heard.count(64) || heard.count(67) || heard.count(68))
        << "the blow's cue at his workplace; heard" << sounds;
    {
        host::CriticalSectionLock hold(WorldLock);
        int against = 0;
        for (CCrimeEvent* e : chief->m_CrimeEvents) against += e->GetTarget() == victim;
        EXPECT_EQ(against, 1) << "one crime";
        ASSERT_GE(crime->m_PerpCount, 1);
        EXPECT_EQ(crime->GetPerp(0)->m_pBoss, g);
        EXPECT_EQ(crime->m_Gang, gang);
        bool filed = false;
        for (CNewspaperEditor* e : c.m_Editors)
            if (e) filed |= ListContains(e->m_Stories, crime);
        EXPECT_TRUE(filed) << "an editor has the story";
        EXPECT_TRUE(victim->IsAlive()) << "beaten, not killed";
        EXPECT_EQ(work->GetOwner(), rival) << "still the rival's";
        EXPECT_TRUE(work->GetPlotFlags() & 4u) << "marked as beaten";
    }
    EXPECT_NE(crimeLines(), quiet) << "the police page counts the crime";
    ShowInspected(CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48), crime->GetPerp(0),
                  "assault-at-the-workplace.png");
    DestroyWindowAt(overlayIndex);
}

// The accountant's page reads the FBI's suspicion of the gang: none at the start; a week whose
// books show far more crooked than honest income ends with the FBI's weekly step raising it to
// the top (and a prosecution record waiting), which the page shows once the screens are back;
// the quiet week after lets it fall by a tenth.
TEST_F(SessionWeekTest, AWeekOfCrookedIncomeRaisesTheSuspicionTheAccountantShows) {
    g_GameSetup.m_Options.m_WealthGoal = 1000000000;  // the week's takings win no game
    ASSERT_NO_FATAL_FAILURE(StartOnTheScreens());
    city& c = *g_pCity;
    CGangLeader* g = c.m_pPlayerGang;
    CFbiHead* fbi = c.m_pFbiHead;
    ASSERT_NE(fbi, nullptr);
    const auto shown = [&] {
        Screens()->ShowAccounts();
        const CTextLabel* l = Screens()->m_AccountantPages.m_pSuspicion;
        return std::string(l && l->GetText() ? l->GetText() : "");
    };
    ASSERT_EQ(g->m_nSuspicion, 0);
    EXPECT_EQ(shown(), "None");
    const auto weekEnds = [&](int32_t crooked, bool backToTheScreens) {
        BeginTheWeek(Screens());
        {
            host::CriticalSectionLock hold(WorldLock);
            // The week's takings as the gang's rackets book them, and the money they brought.
            g->m_anIncome[kIllegalIncome] += crooked;
            g->m_Cash += crooked * 100;
            c.m_WeekStartClock = c.m_GameClock - (c.m_WeekLength - 400);
        }
        const int week = c.m_WeekNumber;
        SetKey(kScanFaster, 1);
        // The last week's notice may linger closed: this week's end is the week number's move.
        ASSERT_TRUE(FramesUntil([&] { return c.m_WeekNumber > week && Notice() != nullptr; })) << "week " << week;
        ASSERT_EQ(c.m_GameOver, 0) << "the game goes on";
        SetKey(kScanFaster, 0);
        if (!backToTheScreens) return;
        SetKey(kScanEnter, 1);
        RunAppState();
        SetKey(kScanEnter, 0);
        ASSERT_TRUE(FramesUntil([&] { return GetWindowLayer() == 1 && Screens() != nullptr; }, 30)) << "the screens";
        for (int frame = 0; frame < 5; ++frame) RunAppState();
    };
    ASSERT_NO_FATAL_FAILURE(weekEnds(400000, true));
    EXPECT_EQ(fbi->m_SuspicionRise[g->m_GangNumber & 3], 255);
    EXPECT_EQ(g->m_nSuspicion, 255);
    EXPECT_EQ(fbi->m_Prosecutions[g->m_GangNumber & 3].m_CrimeKind, 18) << "a raid on the leader is due";
    EXPECT_EQ(shown(), "Very High");
    const int16_t high = g->m_nSuspicion;
    ASSERT_NO_FATAL_FAILURE(weekEnds(0, true));
    EXPECT_EQ(fbi->m_SuspicionRise[g->m_GangNumber & 3], 0);
    EXPECT_LT(g->m_nSuspicion, high) << "a quiet week lets it fall";
    EXPECT_GT(g->m_nSuspicion, 200);
    EXPECT_EQ(shown(), "Very High");
}

}  // namespace
