// Suspend and resume on task switching, driven through the window procedure in a started game
// on the virtual clock: the minimise hands the machine back to the system, the repaint after the
// restore brings the game back behind the city video and the world goes on where it stopped.
#include <functional>

#include "datakit/audio.h"
#include "frontend/front_end.h"
#include "host/cd_audio.h"
#include "host/controls.h"
#include "host/mixer.h"
#include "host/sound.h"
#include "host/sync.h"
#include "host/sysinfo.h"
#include "session_fixture.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/input.h"
#include "shell/mixer_levels.h"

namespace {

constexpr uint8_t kSystemCd = 40, kSystemWave = 50;
constexpr uint8_t kGameCd = 100, kGameWave = 200;

uint32_t SuspendDword(const char* name) {
    uint32_t v = 0xFFFFFFFF;
    RegistryReadDword(kQuellatroKey, name, &v);
    return v;
}

class SuspendTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (HasFatalFailure()) return;
        host::setHeadlessAudioClock([] { return host::tickCount(); });
        host::setPriorityClass(host::PriorityClass::Normal);
        MinimisedFlag = 0;

        // The system's own levels, kept at start-up, and the game's in force.
        MixerSetCdVolume(kSystemCd);
        MixerSetWaveVolume(kSystemWave);
        MixerSaveOriginal();
        g_MixerGameSet = {kGameCd, kGameWave, 0, 0};
        MixerApplyGame();

        const auto cdDir = m_folder.path() / "CD";
        // Long enough that a slow restore on a loaded machine never reaches the track's end.
        ASSERT_TRUE(datakit::writeCdTracks(cdDir, {300}, {11025, 8, 1}));
        host::mapDrive('D', cdDir.string(), host::DriveType::CdRom);
        m_cd = std::make_unique<CCDPlayer>(1);
        ASSERT_EQ(m_cd->Open(nullptr, nullptr, 'D'), 1);

        ASSERT_TRUE(datakit::writeFile(m_folder.path() / "Sound" / "loop.raw",
                                       datakit::rawSampleBytes(std::vector<int16_t>(22050, 7))));
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        g_pDirectSound = m_sound.get();
        ASSERT_EQ(m_sound->LoadRawSample("Sound\\loop.raw", &m_sample, 0), 1);

        host::headless::injectActivate(true);
        g_pInput = new CInput();
        ASSERT_EQ(g_pInput->Init(nullptr, m_window, &m_inputEvent), 1);
        Pump();  // the activation
    }

    void TearDown() override {
        StopThread();
        delete g_pFrontEnd;
        delete g_pInput;
        g_pInput = nullptr;
        g_pDirectSound = nullptr;
        m_sound.reset();
        m_cd.reset();
        host::setHeadlessAudioClock(nullptr);
        host::setPriorityClass(host::PriorityClass::Normal);
        MinimisedFlag = 0;
        for (uint8_t& k : KeyStateTable) k = 0;
        SessionTest::TearDown();
    }

    /// Hands every queued message to the game's window procedure, as the main loop's dispatch
    /// does, while virtual time moves on for whoever sleeps on it (the thread's stop, the
    /// pointer's wait, the simulation's 30 ms).
    void Pump() {
        // The main thread, once woken, runs on without sleeping again: no long settling for it.
        m_clock.setSettleTimeout(20);
        std::atomic<bool> stop{false};
        std::thread keeper([&] {
            while (!stop.load()) {
                if (m_clock.timedWaiters() > 0)
                    m_clock.advance(10);
                else
                    std::this_thread::yield();
            }
        });
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::Remove))
            if (m.window) MainWndProc(*m.window, m.message, m.wParam, m.lParam);
        stop = true;
        keeper.join();
        m_clock.setSettleTimeout(2000);
    }

    void Minimise() {
        host::headless::injectMinimize();
        Pump();
    }
    void Restore() {
        host::headless::injectRestore();
        Pump();
    }

    /// A started new game on the city map: the week runs, the CD plays track 2 and a looping
    /// sound plays.
    void StartGame() {
        ASSERT_EQ(RunStartSession(), 1);
        ASSERT_TRUE(HasSimulationThread());
        {
            host::CriticalSectionLock hold(WorldLock);
            g_pCity->m_WeekEnding = 0;
            s_clockBase = g_pCity->m_GameClock;
            s_turnBase = g_pCity->m_Turn;
        }
        ASSERT_EQ(m_cd->Play(2), 1);
        ASSERT_EQ(m_sound->PlaySample(m_sample, 1), 1);
        SessionTraceTake();
    }

    struct WorldTime {
        uint32_t ticks;
        uint32_t clock;
    };
    static WorldTime Now() {
        host::CriticalSectionLock hold(WorldLock);
        // Each step adds 30 units a speed step to the clock (the city's own counter wraps at 256).
        return {(g_pCity->m_GameClock - s_clockBase) / (30u * g_pCity->m_TickStep), g_pCity->m_GameClock};
    }
    /// The simulation thread's 30 ms steps for ms of virtual time.
    void RunFor(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) m_clock.advance(10);
    }
    /// No tick was lost and none added: the game clock is where the ticks put it.
    void ExpectClockFollowsTicks() {
        host::CriticalSectionLock hold(WorldLock);
        const uint32_t units = g_pCity->m_GameClock - s_clockBase;
        EXPECT_EQ(units % (30u * g_pCity->m_TickStep), 0u);
        EXPECT_EQ(static_cast<uint8_t>(g_pCity->m_Turn - s_turnBase), static_cast<uint8_t>(Now().ticks));
    }

    bool SamplePlaying() {
        int32_t playing = -1;
        EXPECT_EQ(m_sound->IsSamplePlaying(m_sample, &playing), 1);
        return playing == 1;
    }
    static MixerSet MixerNow() {
        return {MixerGetCdVolume(), MixerGetWaveVolume(), MixerGetCdMute(), MixerGetWaveMute()};
    }

    /// The steps of a resume with this open line of the city video.
    static std::vector<std::string> ResumeSteps(const std::string& openLine) {
        return {"ResumeGame",
                openLine,
                "CFaceSet::RebuildPortraits",
                // The management screen's two face sets.
                "CFaceSet::RebuildPortraits",
                "CFaceSet::RebuildPortraits",
                "LoadWindowSprites",
                "CClock::ReloadSprites",
                "city::ReloadMapGraphics",
                "StartSimulationThread",
                "RefreshScreen",
                "LoadGamePalette",
                // The management screen, made at the session start and drawn for the first
                // time here, brings the palette back on its second frame.
                "LoadGamePalette",
                "ResumeGame done"};
    }

    std::unique_ptr<CCDPlayer> m_cd;
    std::unique_ptr<CDirectSound> m_sound;
    int16_t m_sample = 0;
    host::Event m_inputEvent{false, false};
    inline static uint32_t s_clockBase = 0;
    inline static uint8_t s_turnBase = 0;
};

bool operator==(const MixerSet& a, const MixerSet& b) {
    return a.cdVolume == b.cdVolume && a.waveVolume == b.waveVolume && a.cdMute == b.cdMute &&
           a.waveMute == b.waveMute;
}

TEST_F(SuspendTest, MinimiseFreezesTheWorldAndTheRestoreBringsItBackBehindTheCityVideo) {
    WriteCityVideo(800, 600);
    SetScreen(800, 600);
    StartGame();
    const uint32_t playStart = m_clock.now();
    RunFor(300);
    EXPECT_GE(Now().ticks, 9u);
    g_pInput->AddTypedChar('x');

    Minimise();
    const uint32_t playedBefore = m_clock.now() - playStart;
    EXPECT_EQ(SessionTraceTake(),
              (std::vector<std::string>{"StopSimulation", "StopPointerThread", "SuspendGame"}));
    EXPECT_EQ(MinimisedFlag, 1);
    EXPECT_EQ(SuspendedFlag, 1);
    EXPECT_EQ(ResumedFlag, 0);
    EXPECT_EQ(WorldActive.load(), 0);
    EXPECT_TRUE(HasSimulationThread()) << "the handle stays for the resume";
    EXPECT_FALSE(SimulationRunFlagSet());
    EXPECT_EQ(host::priorityClass(), host::PriorityClass::Idle);
    EXPECT_EQ(m_cd->IsPaused(), 1);
    EXPECT_EQ(m_cd->Device()->mode(), host::CdMode::Paused);
    EXPECT_FALSE(SamplePlaying());
    EXPECT_TRUE(MixerNow() == (MixerSet{kSystemCd, kSystemWave, 0, 0})) << "the system's levels are back";
    EXPECT_EQ(SuspendDword("MIXER_CD_VOLUME"), kGameCd);
    EXPECT_EQ(SuspendDword("MIXER_SFX_VOLUME"), kGameWave);
    EXPECT_EQ(host::classCursor(*m_window), host::CursorShape::Arrow);
    EXPECT_TRUE(host::cursorVisible());

    // Time passes and the state machine runs, but the world does not move; a repaint while
    // minimised resumes nothing.
    const WorldTime frozen = Now();
    for (int i = 0; i < 5; ++i) {
        m_clock.advance(1000);
        RunAppState();
    }
    host::headless::injectExpose();
    Pump();
    EXPECT_EQ(ResumedFlag, 0);
    EXPECT_EQ(Now().ticks, frozen.ticks);
    EXPECT_EQ(Now().clock, frozen.clock);
    EXPECT_TRUE(SessionTraceTake().empty());

    // The minimise and the restore take time (the city video, the reloads): what the CD may
    // play is that and what it played before, never the seconds spent minimised.
    const uint32_t restoreStart = m_clock.now();
    Restore();
    const uint32_t playable = (playedBefore + m_clock.now() - restoreStart) / 1000 + 1;
    EXPECT_EQ(SessionTraceTake(), ResumeSteps("OpenCityVideo Video\\City800.smk 1"));
    EXPECT_EQ(MinimisedFlag, 0);
    EXPECT_EQ(ResumedFlag, 1);
    EXPECT_EQ(WorldActive.load(), 1);
    EXPECT_TRUE(SimulationRunFlagSet()) << "a fresh simulation thread";
    EXPECT_EQ(host::priorityClass(), host::PriorityClass::Normal);
    EXPECT_EQ(g_pVideoPlayer, nullptr);
    EXPECT_EQ(AppState, 10);
    EXPECT_EQ(m_cd->IsPaused(), 0);
    EXPECT_EQ(m_cd->Device()->mode(), host::CdMode::Playing);
    m_cd->Device()->setTimeFormat(host::CdTimeFormat::Tmsf);
    const uint32_t position = m_cd->Device()->position();
    EXPECT_EQ(host::tmsfTrack(position), 2u) << "the track that was playing";
    EXPECT_LE(host::tmsfSecond(position), playable) << "the minimised seconds did not play";
    EXPECT_TRUE(SamplePlaying());
    EXPECT_TRUE(MixerNow() == (MixerSet{kGameCd, kGameWave, 0, 0})) << "the game's levels again";
    EXPECT_TRUE(g_MixerSystemSet == (MixerSet{kSystemCd, kSystemWave, 0, 0}));
    EXPECT_EQ(host::classCursor(*m_window), host::CursorShape::None);
    EXPECT_FALSE(host::cursorVisible());
    uint8_t ch = 0;
    EXPECT_EQ(g_pInput->GetTypedChar(&ch), 0) << "keys typed before the switch are gone";

    // The world goes on from the time it stopped at.
    const WorldTime resumed = Now();
    EXPECT_GE(resumed.ticks, frozen.ticks);
    RunFor(300);
    EXPECT_GE(Now().ticks, resumed.ticks + 9);
    ExpectClockFollowsTicks();
}

struct VideoCase {
    const char* name;
    int32_t width, height;
    bool writeVideo;
    const char* openLine;
};

TEST_F(SuspendTest, EachWidthHasItsCityVideoAndWithoutOneEveryStepStillRuns) {
    const VideoCase cases[] = {
        {"640", 640, 480, true, "OpenCityVideo Video\\City640.smk 1"},
        {"1024", 1024, 768, true, "OpenCityVideo Video\\City1024.smk 1"},
        {"no video", 800, 600, false, "OpenCityVideo Video\\City800.smk 0"},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeVideo) WriteCityVideo(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height));
        SetScreen(c.width, c.height);
        StartGame();
        Minimise();
        const WorldTime frozen = Now();
        SessionTraceTake();
        Restore();
        EXPECT_EQ(SessionTraceTake(), ResumeSteps(c.openLine));
        EXPECT_EQ(ResumedFlag, 1);
        EXPECT_EQ(WorldActive.load(), 1);
        EXPECT_EQ(m_cd->IsPaused(), 0);
        EXPECT_TRUE(SamplePlaying());
        // The fresh simulation thread ticks once it waits for its first step (on a loaded
        // machine it may start late).
        for (uint32_t t = 0; t < 2000 && Now().ticks == frozen.ticks; t += 10) m_clock.advance(10);
        EXPECT_GT(Now().ticks, frozen.ticks);
        ExpectClockFollowsTicks();
        StopThread();
        ShutdownWindowManager();
        delete g_pCity;
        g_pCity = nullptr;
    }
}

TEST_F(SuspendTest, ASecondMinimiseBeforeTheResumeKeepsTheGamesLevels) {
    StartGame();
    Minimise();
    // The player sets the system's volume while away; the window comes back and goes again
    // before it was repainted (the paint comes after every posted message).
    MixerSetWaveVolume(60);
    host::headless::injectRestore();
    host::headless::injectMinimize();
    Pump();
    EXPECT_EQ(ResumedFlag, 0) << "not repainted while shown";
    EXPECT_EQ(MinimisedFlag, 1);
    EXPECT_FALSE(SimulationRunFlagSet());
    EXPECT_EQ(MixerGetWaveVolume(), 60) << "the system's levels stay as the player set them";
    EXPECT_EQ(SuspendDword("MIXER_SFX_VOLUME"), kGameWave);
    EXPECT_EQ(SuspendDword("MIXER_CD_VOLUME"), kGameCd);
    const WorldTime frozen = Now();
    m_clock.advance(2000);
    EXPECT_EQ(Now().ticks, frozen.ticks);

    SessionTraceTake();
    Restore();
    EXPECT_EQ(SessionTraceTake(), ResumeSteps("OpenCityVideo Video\\City640.smk 1")) << "one resume";
    EXPECT_TRUE(MixerNow() == (MixerSet{kGameCd, kGameWave, 0, 0}));
    EXPECT_EQ(g_MixerSystemSet.waveVolume, 60);
    EXPECT_EQ(m_cd->IsPaused(), 0);
    RunFor(90);
    EXPECT_GT(Now().ticks, frozen.ticks);
}

TEST_F(SuspendTest, MinimisingInTheFrontEndStopsNothingAndTheFrontEndRestoresItself) {
    auto* frontEnd = new CFrontEnd(nullptr);
    frontEnd->MakeCurrent(m_window);
    frontEnd->Enter(m_window, 0);
    frontEnd->SetFadeInPending(false);
    SessionTraceTake();
    ASSERT_EQ(m_cd->Play(2), 1);

    Minimise();
    EXPECT_EQ(SessionTraceTake(),
              (std::vector<std::string>{"StopSimulation", "StopPointerThread", "SuspendGame"}));
    EXPECT_FALSE(HasSimulationThread());
    EXPECT_EQ(ResumedFlag, 1) << "no world: nothing to resume";
    EXPECT_EQ(m_cd->IsPaused(), 1);
    EXPECT_TRUE(MixerNow() == (MixerSet{kSystemCd, kSystemWave, 0, 0}));

    Restore();
    for (const std::string& step : SessionTraceTake())
        EXPECT_EQ(step.rfind("CFaceSet::", 0), 0u) << step << ": only the faces come back, no city video, no resume";
    EXPECT_FALSE(frontEnd->RestorePending());
    EXPECT_TRUE(frontEnd->FadeInPending()) << "the restored page fades in again";
    EXPECT_EQ(ResumedFlag, 1);
    EXPECT_EQ(g_pVideoPlayer, nullptr);
    // The front end's own minimise ran after the suspend had already given the levels back: the
    // game's levels survive it.
    EXPECT_TRUE(MixerNow() == (MixerSet{kGameCd, kGameWave, 0, 0}));
    EXPECT_EQ(SuspendDword("MIXER_SFX_VOLUME"), kGameWave);
}

TEST_F(SuspendTest, CommandsReachTheFrontEndByTheControlsWindow) {
    auto* frontEnd = new CFrontEnd(nullptr);
    frontEnd->MakeCurrent(m_window);
    frontEnd->Enter(m_window, 0);
    GameSetup setup;
    // A window of no element of the page changes nothing.
    auto* stale = reinterpret_cast<host::Window*>(uintptr_t{0x5000});
    EXPECT_EQ(MainWndProc(*m_window, host::msg::kCommand, 0, reinterpret_cast<intptr_t>(stale)), 0);
    EXPECT_EQ(frontEnd->Idle(setup), kGameNone);
    host::Window* quit = frontEnd->MainMenuButton(CFrontEnd::kQuit);
    ASSERT_NE(quit, nullptr);
    // A click as the control sends it: its id in the low word, the notification (0) above it.
    const auto id = static_cast<uintptr_t>(host::controlId(*quit) & 0xFFFF);
    EXPECT_EQ(MainWndProc(*m_window, host::msg::kCommand, id, reinterpret_cast<intptr_t>(quit)), 0);
    EXPECT_EQ(frontEnd->Idle(setup), kGameQuit);
}

TEST_F(SuspendTest, WithoutAFrontEndTheRepaintOfAShownWindowEndsTheSuspension) {
    // Outside a game and a front end (the start's own states): the repaint only lets state 2 go on.
    Minimise();
    EXPECT_EQ(SuspendedFlag, 1);
    EXPECT_EQ(ResumedFlag, 1);
    SessionTraceTake();
    Restore();
    EXPECT_EQ(SuspendedFlag, 0);
    EXPECT_TRUE(SessionTraceTake().empty());
}

TEST_F(SuspendTest, TheClassCursorIsSetFromTheSuspendUntilTheFirstResume) {
    auto setCursorAnswer = [&] {
        host::setCursor(host::CursorShape::Wait);
        const intptr_t r = MainWndProc(*m_window, host::msg::kSetCursor, 0, 0);
        return std::make_pair(r, host::currentCursor());
    };
    // From the class registration on, Windows shows the arrow over the window.
    EXPECT_EQ(setCursorAnswer().second, host::CursorShape::Arrow);
    StartGame();
    Minimise();
    EXPECT_EQ(setCursorAnswer().second, host::CursorShape::Arrow);
    Restore();
    EXPECT_EQ(setCursorAnswer(), std::make_pair(intptr_t{1}, host::CursorShape::Wait))
        << "the game draws its own";
    Minimise();
    EXPECT_EQ(setCursorAnswer().second, host::CursorShape::Arrow) << "again after each suspend";
}

// The thread the session start leaves running paces the real world it built.
TEST_F(SuspendTest, TheStartedGamesThreadTicksEvery30msAndBurstsAtTopSpeed) {
    StartGame();
    ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
    const uint32_t before = Now().ticks;
    for (uint32_t i = 1; i <= 4; ++i) {
        m_clock.advance(30);
        ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
        EXPECT_EQ(Now().ticks, before + i);
    }
    {
        // The main thread's hold on the world holds the steps too.
        host::CriticalSectionLock hold(WorldLock);
        m_clock.advance(60);
        EXPECT_EQ(Now().ticks, before + 4);
    }
    ASSERT_TRUE(m_clock.waitForTimedWaiters(1));
    {
        host::CriticalSectionLock hold(WorldLock);
        g_pCity->m_TickStep = 10;
    }
    // At top speed the thread keeps the world for 400 ms of steps back to back. The woken
    // thread does not go back to sleep inside the burst, so the advance waits only briefly.
    const uint32_t burstFrom = Now().clock;
    m_clock.setSettleTimeout(100);
    m_clock.advance(30);
    EXPECT_FALSE(WorldLock.tryEnter()) << "inside the burst";
    m_clock.advance(400);
    ASSERT_TRUE(m_clock.waitForTimedWaiters(1));  // its 5 ms pause
    ASSERT_TRUE(WorldLock.tryEnter());
    EXPECT_GT((g_pCity->m_GameClock - burstFrom) / 300u, 10u) << "many steps in one burst";
    WorldLock.leave();
    m_clock.setSettleTimeout(2000);
}

struct KeyCase {
    const char* name;
    uint32_t message;
    uint8_t altScanCode;  // 0: no Alt down
    uintptr_t key;
    bool fades;
    bool closes;
};

TEST_F(SuspendTest, AltKeysFadeTheScreenForTheTaskSwitchAndForTheClose) {
    const KeyCase cases[] = {
        {"Alt+Tab", host::msg::kSysKeyUp, 56, host::vk::kTab, true, false},
        {"right Alt+Escape", host::msg::kSysKeyUp, 184, host::vk::kEscape, true, false},
        {"Tab without Alt", host::msg::kSysKeyUp, 0, host::vk::kTab, false, false},
        {"Alt+F3", host::msg::kSysKeyDown, 56, host::vk::kF1 + 2, false, false},
        {"Alt+F4", host::msg::kSysKeyDown, 56, host::vk::kF1 + 3, true, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::PaletteEntry white[256];
        for (host::PaletteEntry& e : white) e = {255, 255, 255, 0};
        ASSERT_EQ(m_device->SetPaletteEntries(white), 1);
        for (uint8_t& k : KeyStateTable) k = 0;
        if (c.altScanCode) KeyStateTable[c.altScanCode] = 1;
        const uint32_t updates = host::headless::paletteUpdates();
        const intptr_t context = c.altScanCode ? intptr_t{1} << 29 : 0;
        EXPECT_EQ(MainWndProc(*m_window, c.message, c.key, context | 1), 0);
        const host::headless::Frame frame = host::headless::currentFrame();
        // Step 5 from full white: 51 palette steps down to black and the pass that finds it so.
        EXPECT_EQ(host::headless::paletteUpdates() - updates, c.fades ? 52u : 0u);
        EXPECT_EQ(frame.palette[7].red, c.fades ? 0 : 255);
        EXPECT_EQ(host::mainWindow() == nullptr, c.closes);
    }
    // The window closed; the fixture's display outlives it.
    m_window = nullptr;
    g_hMainWindow = nullptr;
}

}  // namespace
