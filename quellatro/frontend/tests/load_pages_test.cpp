// The load pages (10 and 17), the tutorial page (11) and the tutorial overview (18) on the
// headless screen, with saved games written by the program's chunk-file code and a narration
// heard through the headless mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "datakit/quellatro/front_end_files.h"
#include "datakit/quellatro/menu_lists.h"
#include "foundation/chunk_file.h"
#include "front_end_machine.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/modeless_dialog.h"
#include "host/sound.h"
#include "net/net_messages.h"
#include "net/tests/net_fake.h"
#include "shell/direct_sound.h"

namespace fe_test {
namespace {

namespace dq = datakit::quellatro;

// Tests the pages by sending control messages, running the front end's idle step and then checking
// window texts, the resulting set-up, screen pixels or the network messages recorded by a fake
// layer. A press of a load button only marks the set-up; the game kind comes out of the next idle
// call, so checks on it follow an Idle or a Step. The network tests build a save through the
// session's own code, leave or change the session, and resume from the list. They share the
// fixture's virtual clock and sound object, and they change the player list on the fake layer
// before telling the session about it.
class LoadPages : public FrontEndMachine {
protected:
    void SetUp() override {
        FrontEndMachine::SetUp();
        // The expected list lines carry dates such as [12/5/1999]. A fixed time zone keeps a local
        // date from shifting by a day on a machine set elsewhere, and tzset makes the C library
        // read the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        // The set-up's texts are the application's once chosen; here the test frees them.
        if (m_frontEnd) m_frontEnd->Setup().FreeTexts();
        // The order matters: the front end goes first, while the sound object it may use still
        // exists, then the global pointer is cleared, and the object behind it is destroyed last.
        // The base class tears down after everything that was built on top of it.
        m_frontEnd.reset();
        g_pDirectSound = nullptr;
        m_sound.reset();
        host::setHeadlessAudioCapture(false);
        unsetenv("TZ");
        tzset();
        FrontEndMachine::TearDown();
    }
    void WriteSaves() { ASSERT_TRUE(dq::writeSavedGameFixtures(m_folder.path())); }
    void WriteTutorials() {
        ASSERT_TRUE(dq::writeScenarioTable(datakit::installPath(m_folder.path(), "Data\\Tutorial.txt"),
                                           dq::defaultTutorials()));
    }
    void Sound() {
        host::setHeadlessAudioCapture(true);
        // The result is dropped on purpose: this empties the capture, so that Listen later
        // measures just what was mixed after this point.
        host::takeHeadlessAudio();
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        // The global is a plain pointer and m_sound stays the owner. It is set after the
        // assertion, so a failed Enable leaves the global as it was.
        g_pDirectSound = m_sound.get();
    }
    /// Selects a line of a list box as a click would and tells the page.
    void Select(host::Window* list, int line, int notification = 1) {
        ASSERT_NE(list, nullptr);
        // Setting the selection by message does not notify the parent window, so the notification
        // has to be sent separately. Its codes are those of a Windows list box: 1 for a changed
        // selection and 2 for a double click.
        host::sendMessage(*list, host::msg::kLbSetCurSel, static_cast<uintptr_t>(line), 0);
        Send(list, notification);
    }
    // A missing window gives "(none)" and not an empty text, so a check against "" also proves
    // that the label exists.
    std::string Text(host::Window* w) { return w ? host::windowTitle(*w) : "(none)"; }
    int32_t Step() {
        // The set-up that Idle fills in is thrown away here and only the kind is returned. Tests
        // that look at the file name or the options call Idle themselves with their own GameSetup.
        GameSetup out;
        const int32_t kind = m_frontEnd->Idle(out);
        Pump();
        return kind;
    }
    /// Mixes sound in 10 ms steps with the idle step between, until the buttons come or the
    /// time is up; the loudest sample heard.
    int Listen(uint32_t ms) {
        int loudest = 0;
        // Cancel serves as the sign that the buttons have come, because Previous is missing on the
        // first slide. With 3000 ms the loop runs at most 300 times; if Cancel is already there it
        // does not run at all and the result is 0.
        for (uint32_t t = 0; t < ms && !m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewCancel); t += 10) {
            // A hundredth of the mix rate is 10 ms of sound, the same amount the clock advances on
            // the next line, so that sound and time stay together.
            host::renderHeadlessAudio(host::soundMixRate() / 100);
            m_clock.advance(10);
            for (int16_t s : host::takeHeadlessAudio()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
            Step();
        }
        return loudest;
    }
    /// Hanna hosts "Chicago" with `players` and saves its session as "Chicago.011", with the
    /// game's options when given; then, back on the page of multiplayer saved games with nobody
    /// else connected, she resumes it. Every DirectPlay layer the session makes goes to `fakes`.
    void ResumeAsHanna(const std::vector<host::NetPlayerInfo>& players, std::vector<nettest::FakeNet*>& fakes,
                       const GameOptions* options = nullptr) {
        CNetSession& net = Net();
        // The session keeps this function after the helper has returned, so `players` is captured
        // by value. `fakes` is captured by reference and must outlive the session's use of it; it
        // holds plain pointers, while the returned unique_ptr owns the layer.
        net.m_CreateDirectPlay = [&fakes, players]() -> std::unique_ptr<host::NetSession> {
            auto* f = new nettest::FakeNet;
            f->createResult = host::NetResult::Ok;
            f->createId = kHanna;
            f->players = players;
            fakes.push_back(f);
            return std::unique_ptr<host::NetSession>(f);
        };
        Enter();
        ASSERT_EQ(net.BuildConnectionList(), 1);
        ASSERT_EQ(net.ChooseConnection(3), 1);
        net.m_SessionName = "Chicago";
        std::strcpy(m_frontEnd->Leader().m_FirstName, "Hanna");
        ASSERT_EQ(net.CreateSession(), 1);
        // Colour and gang are given to Hanna's slot before the session chunk is written, so that
        // the save records them.
        net.ClaimColour(0);
        net.m_Slots[net.FindSlot(kHanna)].m_Gang = 1;
        ASSERT_TRUE(host::createDirectory("Multiplayer Saved Games"));
        CChunkFile save;
        // The session chunk is what makes this file resumable. The fixture saves used in the test
        // of a failed resume have none, and there the page answers with "Can't find saved game
        // file."
        ASSERT_EQ(net.WriteSessionChunk(&save), 1);
        // Chunk 25 holds the options that the page turns into its description. The chunk has to be
        // added and then selected before the write.
        if (options) {
            uint8_t bytes[kGameOptionsSize];
            WriteGameOptions(bytes, *options);
            ASSERT_EQ(save.AddChunk(25), 1);
            save.SelectChunk(25);
            ASSERT_NE(save.Write(bytes, sizeof bytes), 0u);
        }
        ASSERT_EQ(save.Save("Multiplayer Saved Games\\Chicago.011", 0), 1);
        m_frontEnd->ScanMultiplayerSavedGames();
        // Everyone but Hanna is taken off the layer before she resumes. The number awaited follows
        // from this: a save of two players gives 1, a save of three gives 2.
        fakes.back()->players = {{kHanna, "Hanna"}};
        m_frontEnd->ShowMultiplayerLoadGame();
        Select(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList), 0);
        Send(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadGameButton));
        ASSERT_EQ(net.m_bResumedGame, 1);
    }
    /// DirectPlay's word that a player came (`created`) or went, with those now in the session.
    void PlayerEvent(std::vector<nettest::FakeNet*>& fakes, uint32_t id, bool created,
                     const std::vector<host::NetPlayerInfo>& now) {
        // The list of players changes before the message is dispatched, so a session that asks the
        // layer while handling the message sees the new state.
        fakes.back()->players = now;
        std::vector<uint8_t> m(16, 0);
        // Laid out like DirectPlay's system message: the type is in the first four bytes, of which
        // the low one is enough here, and the player's id is at offset 8. The sender 0 passed to
        // DispatchMessage is DirectPlay's id for system messages.
        m[0] = static_cast<uint8_t>(created ? host::kNetSysCreatePlayer : host::kNetSysDestroyPlayer);
        std::memcpy(m.data() + 8, &id, 4);
        Net().DispatchMessage(0, m.data(), static_cast<uint32_t>(m.size()));
    }
    // The ids fall in the order Hanna, Carl, Dora, so a list sorted by id would put Dora before
    // Carl. The waiting dialog is expected to show Carl first.
    static constexpr uint32_t kHanna = 300, kCarl = 200, kDora = 100;

    // Looks for an exact match at any index; where in the palette the colour stands does not
    // matter.
    static bool HasColour(const host::PaletteEntries& p, uint8_t r, uint8_t g, uint8_t b) {
        return std::any_of(p.begin(), p.end(),
                           [&](const host::PaletteEntry& e) { return e.red == r && e.green == g && e.blue == b; });
    }

    host::VirtualClock m_clock;
    std::unique_ptr<CDirectSound> m_sound;
};

TEST_F(LoadPages, LoadGameListsTheSavesAndLoadsTheChosenOneWithItsOptions) {
    WriteSaves();
    Enter();
    // Read before any save is chosen, to compare with later: choosing a save changes the front
    // end's options but must leave the stored default alone.
    const uint32_t registryType = Dword("DEFAULT_GAMETYPE");
    Click(CFrontEnd::kLoadGame);
    ASSERT_EQ(m_frontEnd->Page(), 10);
    host::Window* list = m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList);
    host::Window* load = m_frontEnd->LoadControlWindow(CFrontEnd::kLoadGameButton);
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"[12/5/1999] - Week 3", "[12/5/1999] - Alpha",
                                                     "[12/5/1999] - .07", "[12/5/1999] - Weekly"}));
    EXPECT_FALSE(host::isWindowEnabled(*load));
    EXPECT_EQ(Text(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadCancel)), "Cancel");
    Step();
    Shot("load-game-page");

    Select(list, 1);
    EXPECT_TRUE(host::isWindowEnabled(*load));
    EXPECT_EQ(Text(m_frontEnd->LoadDescriptionLabel()),
              "Short game. The winner will be the first Gang Leader to possess $250,000 of assets.\nEconomy=Weak\n"
              "Opponents=Normal");
    EXPECT_EQ(m_frontEnd->Options().m_GameType, 2);
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), registryType) << "the registry keeps its options";
    Step();
    Shot("load-game-selected");

    // Another line replaces the description; one without options shows none.
    Select(list, 2);
    EXPECT_EQ(Text(m_frontEnd->LoadDescriptionLabel()), "");
    EXPECT_EQ(m_frontEnd->Options().m_GameType, 2);
    Select(list, 0);
    int labels = 0;
    // Three lines have been chosen by now. Exactly one label may stand in the description's
    // rectangle, which shows that a new description replaces the old label and is not laid over
    // it. The kind is tested first, so Window() is read only for elements that pass.
    for (const auto& e : m_frontEnd->Elements())
        labels += e->m_Kind <= 8 && host::windowRect(*e->Window()) == host::Rect{64, 226, 576, 354};
    EXPECT_EQ(labels, 1);

    // Choosing a line starts nothing; the kind changes only after the button is pressed.
    EXPECT_EQ(Step(), kGameNone);
    Send(load);
    GameSetup out;
    ASSERT_EQ(m_frontEnd->Idle(out), kGameSaved);
    EXPECT_STREQ(out.m_pFileName, "Saved Games\\Week 3.02");
    EXPECT_EQ(out.m_pDescription, nullptr);
    EXPECT_EQ(out.m_Options.m_GameType, 0) << "the set-up's options are the session start's business";
}

TEST_F(LoadPages, ADoubleClickLoadsAtOnceAndCancelGoesBackToTheMainMenu) {
    WriteSaves();
    Enter();
    m_frontEnd->ShowLoadGame();
    Select(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList), 3, 2);
    GameSetup out;
    ASSERT_EQ(m_frontEnd->Idle(out), kGameSaved);
    EXPECT_STREQ(out.m_pFileName, "Saved Games\\Weekly.012");
    EXPECT_EQ(m_frontEnd->LoadDescriptionLabel(), nullptr);

    // The same front end is used for a second visit, so the kind left by the first load is put
    // back by hand. Otherwise a later idle step could still report the earlier game.
    m_frontEnd->Setup().m_Kind = kGameNone;
    m_frontEnd->ShowLoadGame();
    Select(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList), 0);
    Send(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadCancel));
    EXPECT_EQ(m_frontEnd->Page(), 1);
    EXPECT_EQ(m_frontEnd->LoadDescriptionLabel(), nullptr);
    EXPECT_NE(m_frontEnd->MainMenuButton(CFrontEnd::kLoadGame), nullptr);
}

TEST_F(LoadPages, AMultiplayerSaveThatCannotBeResumedLeavesThePageAsItWas) {
    WriteSaves();
    Net();
    Enter();
    // A name is planted in another player's place, so that the empty name checked after the
    // selection proves that choosing a save clears it.
    std::strcpy(m_frontEnd->Setup().m_Players[2].m_FirstName, "Carl");
    m_frontEnd->ShowMultiplayerLoadGame();
    ASSERT_EQ(m_frontEnd->Page(), 17);
    host::Window* list = m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList);
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"[12/5/1999] - Four Corners", "[12/5/1999] - Week 3",
                                                     "[12/5/1999] - Old Town"}));
    Select(list, 0);
    // For game type 4 the first line of the description is empty, so the text starts with the line
    // break.
    EXPECT_EQ(Text(m_frontEnd->LoadDescriptionLabel()), "\nEconomy=Strong\nOpponents=Aggressive");
    EXPECT_EQ(m_frontEnd->MultiplayerOptions().m_GameType, 4);
    EXPECT_STREQ(m_frontEnd->Setup().m_Players[2].m_FirstName, "") << "the others' names come from the session";
    Step();
    Shot("multiplayer-load-game");

    // The fixtures hold no session description.
    Send(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadGameButton));
    // A failed resume must undo the waiting state: the arrow cursor is back, the main window takes
    // input again, no connections are awaited and no game kind is reported. The chosen file name
    // stays in the set-up.
    EXPECT_EQ(Boxes("Can't find saved game file."), 1);
    EXPECT_EQ(m_frontEnd->Page(), 17);
    EXPECT_STREQ(m_frontEnd->Setup().m_pFileName, "Multiplayer Saved Games\\Four Corners.012");
    EXPECT_EQ(host::currentCursor(), host::CursorShape::Arrow);
    EXPECT_TRUE(host::isWindowEnabled(*m_window));
    EXPECT_EQ(Step(), kGameNone);
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 0);

    // The Delete key in the list removes the selected save after the question.
    host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::Yes);
    host::sendMessage(*list, host::msg::kKeyDown, 46, 0);
    Pump();
    EXPECT_EQ(Boxes("Delete?"), 1);
    EXPECT_FALSE(host::fileExists("Multiplayer Saved Games\\Four Corners.012"));
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"[12/5/1999] - Week 3", "[12/5/1999] - Old Town"}));
}

TEST_F(LoadPages, AScenarioSessionIsResumedFromTheChosenFile) {
    EXPECT_EQ(m_frontEnd->LoadScenarioSession(), 0) << "no session";
    Net();
    // The set-up's texts are freed in TearDown, so the name has to be a heap copy; a string
    // literal here would be handed to the deallocator.
    m_frontEnd->Setup().m_pFileName = GameSetup::HeapText("Multiplayer Scenarios\\Missing.sce");
    EXPECT_EQ(m_frontEnd->LoadScenarioSession(), 0);
    EXPECT_EQ(Boxes("Can't find saved game file."), 1);
    EXPECT_EQ(host::currentCursor(), host::CursorShape::Arrow);
}

TEST_F(LoadPages, TheHostOfAResumedGameWaitsForItsPlayersThenStarts) {
    std::vector<nettest::FakeNet*> fakes;
    ResumeAsHanna({{kHanna, "Hanna"}, {kCarl, "Carl"}}, fakes);
    // A failed ASSERT inside the helper returns from the helper alone. Without this check the test
    // would go on with a session that was never resumed.
    if (HasFatalFailure()) return;
    CNetSession& net = Net();
    EXPECT_TRUE(host::headless::messageBoxes().empty());
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 1);
    EXPECT_FALSE(host::isWindowEnabled(*m_window));
    EXPECT_NE(net.m_hWaitingDialog, nullptr);
    Step();
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 1) << "still waiting";

    // Carl is back: nobody is awaited, the host sends its set-up.
    fakes.back()->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
    // The slots are refreshed from the layer first and the count is taken from them afterwards;
    // the other way round it would still miss Carl.
    net.RefreshPlayers();
    net.UpdateConnectionsCount();
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 0);
    Step();
    // The count goes from 1 to 0 when Carl returns, and the idle step that then acts on the 0
    // leaves 999. That keeps a later step from taking the 0 for a new start.
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 999);
    EXPECT_TRUE(host::isWindowEnabled(*m_window));
    // The connections dialog gave way to the one of the players' set-ups: Carl's is awaited.
    ASSERT_NE(net.m_hWaitingDialog, nullptr);
    EXPECT_EQ(ListLines(host::dialogItem(net.m_hWaitingDialog, 1029)), std::vector<std::string>{"Carl"});
    net.CloseWaitingDialog();
    // The host's own set-up is already there, so its slot awaits nothing and the list above names
    // Carl alone.
    EXPECT_EQ(net.m_Slots[net.FindSlot(kHanna)].m_Awaiting, 0u);
    EXPECT_FALSE(fakes.back()->of(7).empty()) << "the slot table went out";
}

// When everyone is back, the connections dialog goes and the set-ups' dialog comes in the same
// idle step, before anything paints: around them the page still shows its title and the saved
// game's description as before.
TEST_F(LoadPages, TheHostsPageKeepsItsTitleAndDescriptionWhenTheConnectionsDialogGivesWayToTheSetUps) {
    GameOptions options;
    // These values give the expected text: economy 2 reads "Strong", opponents 1 reads "Normal",
    // and the game type left at its default gives "Normal length game."
    options.m_Economy = 2;
    options.m_Opponents = 1;
    std::vector<nettest::FakeNet*> fakes;
    ResumeAsHanna({{kHanna, "Hanna"}, {kCarl, "Carl"}}, fakes, &options);
    if (HasFatalFailure()) return;
    CNetSession& net = Net();
    host::Window* label = m_frontEnd->LoadDescriptionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(label), "Normal length game.\nEconomy=Strong\nOpponents=Normal");
    ASSERT_NE(net.m_hWaitingDialog, nullptr);
    // The rectangle is copied now because this dialog is gone by the time the two screens are
    // compared.
    const host::Rect connections = host::windowRect(*net.m_hWaitingDialog);
    const host::Rect title{124, 20, 124 + 392, 20 + 16};
    const host::Rect description = host::windowRect(*label);
    // The screen, and the pixels of an area of it that none of the dialogs covers.
    const auto screen = [&] {
        // Rows follow one another, 640 pixels each, which is how `uncovered` finds a point: (124,
        // 20) is at 20 * 640 + 124 = 12924.
        std::vector<uint8_t> all;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) all.push_back(Pixel(x, y));
        return all;
    };
    const auto uncovered = [](const std::vector<uint8_t>& all, const host::Rect& area,
                              const std::vector<host::Rect>& dialogs) {
        std::vector<uint8_t> pixels;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (std::none_of(dialogs.begin(), dialogs.end(), [&](const host::Rect& d) { return d.contains({x, y}); }))
                    pixels.push_back(all[static_cast<size_t>(y * 640 + x)]);
        return pixels;
    };
    const auto white = [&](const std::vector<uint8_t>& pixels) {
        // A pixel is a palette index, so it is looked up in the page's palette before it can be
        // called white.
        return std::count_if(pixels.begin(), pixels.end(), [&](uint8_t v) {
            const host::PaletteEntry& e = m_frontEnd->PagePalette()[v];
            return e.red == 255 && e.green == 255 && e.blue == 255;
        });
    };
    Step();
    const std::vector<uint8_t> before = screen();
    // Makes sure there is something to lose: if title and description were blank from the start,
    // the comparison at the end would pass without proving anything.
    EXPECT_GT(white(uncovered(before, title, {connections})), 0) << "\"Load Game\" is drawn";
    EXPECT_GT(white(uncovered(before, description, {connections})), 0) << "the description shows beside the dialog";
    Shot("multiplayer-load-game-connections");

    fakes.back()->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
    net.RefreshPlayers();
    net.UpdateConnectionsCount();
    Step();
    ASSERT_NE(net.m_hWaitingDialog, nullptr);
    EXPECT_EQ(host::dialogItemText(net.m_hWaitingDialog, 1049), "Waiting for");
    const host::Rect setups = host::windowRect(*net.m_hWaitingDialog);
    const std::vector<uint8_t> after = screen();
    Shot("multiplayer-load-game-setups");
    for (const host::Rect& area : {title, description}) {
        // Both screens are masked with both dialogs, so the two lists hold the same points in the
        // same order and can be compared directly.
        const std::vector<uint8_t> was = uncovered(before, area, {connections, setups});
        const std::vector<uint8_t> is = uncovered(after, area, {connections, setups});
        EXPECT_TRUE(is == was)
            << "the area at " << area.left << ", " << area.top << " shows " << white(is) << " white pixels of "
            << white(was);
    }
    net.CloseWaitingDialog();
}

// Resuming a game of three, the host counts the connections as DirectPlay reports players
// coming and going; one leaving while others are missing neither starts the game nor calls it
// a different saved game. When all are back the players' set-ups are awaited.
TEST_F(LoadPages, TheResumingHostCountsConnectionsAsPlayersComeAndGo) {
    std::vector<nettest::FakeNet*> fakes;
    ResumeAsHanna({{kHanna, "Hanna"}, {kCarl, "Carl"}, {kDora, "Dora"}}, fakes);
    if (HasFatalFailure()) return;
    CNetSession& net = Net();
    host::Window* dialog = net.m_hWaitingDialog;
    ASSERT_NE(dialog, nullptr);
    // The dialog's pointer is taken once, so each call also checks that the count is updated in
    // the same dialog and not in a new one.
    const auto shows = [&](int missing) {
        EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), missing);
        EXPECT_EQ(host::dialogItemText(dialog, 1035), "Waiting for (" + std::to_string(missing) + ") connection(s).");
    };
    shows(2);
    PlayerEvent(fakes, kCarl, true, {{kHanna, "Hanna"}, {kCarl, "Carl"}});
    shows(1);
    PlayerEvent(fakes, kCarl, false, {{kHanna, "Hanna"}});
    shows(2);
    Step();
    EXPECT_EQ(net.m_hWaitingDialog, dialog) << "still counting";
    EXPECT_TRUE(fakes.back()->of(9).empty()) << "no game start";
    EXPECT_TRUE(fakes.back()->of(27).empty()) << "no saved games that differ";
    EXPECT_EQ(net.IsNetworkGame(), 1);
    PlayerEvent(fakes, kCarl, true, {{kHanna, "Hanna"}, {kCarl, "Carl"}});
    PlayerEvent(fakes, kDora, true, {{kHanna, "Hanna"}, {kCarl, "Carl"}, {kDora, "Dora"}});
    shows(0);
    Step();
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 999);
    // The handle of the old dialog is tested, since m_hWaitingDialog already points to the dialog
    // that replaced it.
    EXPECT_FALSE(host::isDialog(dialog));
    ASSERT_NE(net.m_hWaitingDialog, nullptr);
    EXPECT_EQ(ListLines(host::dialogItem(net.m_hWaitingDialog, 1029)), (std::vector<std::string>{"Carl", "Dora"}));
    net.CloseWaitingDialog();
}

// A client resuming from page 17 sends its set-up once the host's slot table gives its slot the
// colour and the gang of the saved game again; a set-up sent before it has its colour is one the
// host cannot place. Its ready and loaded flags are not set before the game begins.
TEST_F(LoadPages, AResumingClientSendsItsSetUpOnceItsSlotHasItsColourAndGangAgain) {
    // Listing the sessions sleeps a while: the clock moves on whenever this thread sleeps.
    struct Ticker {
        host::VirtualClock& clock;
        std::atomic<bool> stop{false};
        // The thread starts as soon as this member is initialised, so it must stay last: `clock`
        // and `stop` are ready before the loop reads them. The clock moves only while something
        // waits on it, by 100 ms about every real millisecond.
        std::thread thread{[this] {
            while (!stop) {
                if (clock.timedWaiters() > 0) clock.advance(100);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }};
        // Runs on an early return from a failed ASSERT too. The thread has to be joined, because
        // destroying a std::thread that is still joinable ends the program.
        ~Ticker() {
            stop = true;
            thread.join();
        }
    } ticker{m_clock};
    std::vector<nettest::FakeNet*> fakes;
    CNetSession& net = Net();
    net.m_CreateDirectPlay = [&fakes]() -> std::unique_ptr<host::NetSession> {
        auto* f = new nettest::FakeNet;
        f->createResult = host::NetResult::Ok;
        f->createId = kCarl;
        f->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
        // Each layer offers the same "Chicago" with the same instance id, so the session Carl
        // saved is found again on the layer made for the resume.
        host::NetSessionDesc chicago;
        std::memset(chicago.instance.bytes, 1, sizeof chicago.instance.bytes);
        chicago.name = "Chicago";
        f->sessions = {chicago};
        fakes.push_back(f);
        return std::unique_ptr<host::NetSession>(f);
    };
    Enter();
    // Carl's save of the game he played in green with the second gang.
    ASSERT_EQ(net.BuildConnectionList(), 1);
    ASSERT_EQ(net.ChooseConnection(3), 1);
    std::strcpy(m_frontEnd->Leader().m_FirstName, "Carl");
    net.EnumerateSessions();
    ASSERT_EQ(net.JoinSession(), 1);
    // No host answers here, so colour and gang are put into the slot by hand before saving. They
    // are the values the later slot tables must bring back.
    net.m_Slots[net.FindSlot(kCarl)].m_Colour = 2;
    net.m_Slots[net.FindSlot(kCarl)].m_Gang = 2;
    ASSERT_TRUE(host::createDirectory("Multiplayer Saved Games"));
    ASSERT_EQ(net.SaveSessionFile("Multiplayer Saved Games\\Chicago.011"), 1);
    net.LeaveSession();
    m_frontEnd->ScanMultiplayerSavedGames();
    m_frontEnd->ShowMultiplayerLoadGame();
    Select(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadList), 0);
    Send(m_frontEnd->LoadControlWindow(CFrontEnd::kLoadGameButton));
    ASSERT_EQ(net.m_bResumedGame, 1);
    ASSERT_EQ(net.m_bHost, 0);
    EXPECT_EQ(net.m_hWaitingDialog, nullptr) << "only the host counts the connections";
    net.m_HostId = kHanna;

    nettest::FakeNet& layer = *fakes.back();
    uint32_t sequence = 1;
    // Plays the host: Hanna sits in slot 0, Carl in slot 1 with the given colour and gang. The
    // checksum is the client's own, so the data count as equal, and each message takes the next
    // sequence number. The idle step at the end lets the front end react to the table.
    const auto table = [&](uint8_t colour, uint8_t gang) {
        netmsg::SlotTable t;
        t.id[0] = kHanna;
        t.colour[0] = 1;
        t.gang[0] = 1;
        t.id[1] = kCarl;
        t.colour[1] = colour;
        t.gang[1] = gang;
        t.awaiting[0] = t.awaiting[1] = 1;
        t.checksum = net.m_DataChecksum;
        auto m = nettest::Framed(netmsg::SlotTableMessage(t), sequence++);
        net.DispatchMessage(kHanna, m.data(), static_cast<uint32_t>(m.size()));
        Step();
    };
    table(0, 0);
    EXPECT_EQ(layer.of(netmsg::kResumedPlayer).size(), 1u) << "the identity and the gang go to the host";
    EXPECT_EQ(layer.of(netmsg::kClaimColour).size(), 1u);
    // Each of these tables has just one of the two values right, colour 2 without the gang and
    // then gang 2 without the colour. Neither may release the set-up; the table with 2 and 2 does.
    table(2, 0);
    table(0, 2);
    EXPECT_TRUE(layer.of(netmsg::kPlayerSetup).empty()) << "the host has not taken the slot back in yet";
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 0);
    table(2, 2);
    ASSERT_EQ(layer.of(netmsg::kPlayerSetup).size(), 1u);
    EXPECT_EQ(layer.of(netmsg::kPlayerSetup)[0].bytes[40], 2) << "the set-up in its colour";
    EXPECT_EQ(m_frontEnd->ConnectionsAwaited(), 999);
    EXPECT_NE(net.m_hWaitingDialog, nullptr) << "the set-ups' dialog waits for the game start";
    table(2, 2);
    EXPECT_EQ(layer.of(netmsg::kPlayerSetup).size(), 1u) << "sent once";
    net.CloseWaitingDialog();
}

TEST_F(LoadPages, TutorialPageListsDescribesAndStartsATutorialWithTheLeader) {
    WriteTutorials();
    // Written before the front end is entered, so that it can be taken up as the leader's name;
    // the test finds it in the set-up's first player.
    RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", "Vito");
    Enter(6);
    ASSERT_EQ(m_frontEnd->Page(), 11);
    host::Window* list = m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialList);
    host::Window* load = m_frontEnd->TutorialControlWindow(CFrontEnd::kLoadTutorial);
    EXPECT_EQ(ListLines(list), std::vector<std::string>{"Running a Gang"});
    EXPECT_FALSE(host::isWindowEnabled(*load));
    EXPECT_EQ(Text(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialOverview)), "Overview");
    Select(list, 0);
    EXPECT_TRUE(host::isWindowEnabled(*load));
    EXPECT_EQ(Text(m_frontEnd->TutorialDescriptionLabel()), "Hire hoods, buy a business and give your first orders.");
    Step();
    Shot("tutorial-page");

    Send(load);
    GameSetup out;
    ASSERT_EQ(m_frontEnd->Idle(out), kGameTutorial);
    EXPECT_STREQ(out.m_pFileName, "Tutorials\\Tutorial1.sav");
    EXPECT_STREQ(out.m_pDescription, "Hire hoods, buy a business and give your first orders.");
    EXPECT_STREQ(out.m_Players[0].m_FirstName, "Vito");

    m_frontEnd->Setup().m_Kind = kGameNone;
    m_frontEnd->ShowTutorials(0);
    Select(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialList), 0, 2);
    EXPECT_EQ(m_frontEnd->Idle(out), kGameTutorial) << "a double click starts it";
    m_frontEnd->Setup().m_Kind = kGameNone;
    m_frontEnd->ShowTutorials(0);
    Send(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialCancel));
    EXPECT_EQ(m_frontEnd->Page(), 1);
}

TEST_F(LoadPages, OverviewShowsEachSlideAndItsButtonsOnlyAfterItsNarration) {
    WriteTutorials();
    ASSERT_TRUE(dq::writeTutorialOverview(m_folder.path()));
    Sound();
    Enter(6);
    Step();
    Send(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialOverview));
    ASSERT_EQ(m_frontEnd->Page(), 18);
    EXPECT_EQ(m_frontEnd->OverviewSlideCount(), 3);
    EXPECT_NE(m_frontEnd->NarrationKey(), -1);
    // Slide 0 brings its own palette: a ramp of blue.
    EXPECT_TRUE(HasColour(m_frontEnd->PagePalette(), 50, 100, 200));
    host::SoundBuffer* narration = m_sound->StreamBuffer(m_frontEnd->NarrationKey());
    ASSERT_NE(narration, nullptr);
    EXPECT_EQ(narration->frequency(), 22050u);
    EXPECT_EQ(narration->pan(), 0);
    // DirectSound counts volume as attenuation, so 0 is full volume, and a pan of 0 is the centre.
    EXPECT_EQ(narration->volume(), 0);
    Step();
    for (int b = 0; b < CFrontEnd::kOverviewControlCount; ++b) EXPECT_EQ(m_frontEnd->OverviewControlWindow(b), nullptr);
    Shot("overview-slide-1-narrating");

    // Silence would give 0, and samples reach 32767, so 1000 is a low bar that still rules out a
    // slide without sound.
    EXPECT_GT(Listen(3000), 1000) << "the narration is heard";
    EXPECT_EQ(m_frontEnd->NarrationKey(), -1);
    EXPECT_EQ(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewPrevious), nullptr) << "none on the first slide";
    EXPECT_EQ(Text(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewCancel)), "Cancel");
    EXPECT_EQ(Text(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext)), "Next");
    Step();
    Shot("overview-slide-1");

    Send(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext));
    EXPECT_EQ(m_frontEnd->OverviewSlide(), 1);
    // The old buttons must be gone at once; if Cancel were still there, Listen would return
    // without playing the second narration.
    EXPECT_EQ(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext), nullptr);
    Listen(3000);
    ASSERT_NE(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewPrevious), nullptr);
    Send(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewPrevious));
    EXPECT_EQ(m_frontEnd->OverviewSlide(), 0);
    // Starts again from slide 0, so the three presses go to slide 1, to slide 2 and then off the
    // end.
    for (int slide = 0; slide < 3; ++slide) {
        Listen(3000);
        ASSERT_NE(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext), nullptr) << slide;
        Send(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext));
    }
    // Past the last slide: the tutorial page with its own palette.
    ASSERT_EQ(m_frontEnd->Page(), 11);
    EXPECT_TRUE(HasColour(m_frontEnd->PagePalette(), 200, 150, 66));
    EXPECT_NE(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialList), nullptr);
    Step();
    EXPECT_EQ(ShownPalette(), m_frontEnd->PagePalette());
    Shot("tutorial-page-after-overview");

    // Cancel ends it too.
    Send(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialOverview));
    Listen(3000);
    Send(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewCancel));
    EXPECT_EQ(m_frontEnd->Page(), 11);
}

TEST_F(LoadPages, WithoutAnOverviewTableTheTutorialPageStaysAndASilentSlideGetsItsButtonsAtOnce) {
    WriteTutorials();
    Enter(6);
    Send(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialOverview));
    EXPECT_EQ(m_frontEnd->Page(), 11);
    EXPECT_NE(m_frontEnd->TutorialControlWindow(CFrontEnd::kLoadTutorial), nullptr);
    // The attempt without a table must leave the page's elements alone, neither removing them nor
    // adding a second set.
    EXPECT_EQ(m_frontEnd->Elements().size(), 5u) << "the title and the four controls";

    // A table whose narration cannot be played (no sound here at all).
    ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), "Tutorials\\Tutorial1.txt"),
                                   std::string("1\r\nGraphics\\Menu\\Load Game.bmp\tTutorials\\None.wav\r\n")));
    Send(m_frontEnd->TutorialControlWindow(CFrontEnd::kTutorialOverview));
    ASSERT_EQ(m_frontEnd->Page(), 18);
    Step();
    // One idle step is enough here: there is no narration to wait for, so Listen is not needed.
    EXPECT_EQ(Text(m_frontEnd->OverviewControlWindow(CFrontEnd::kOverviewNext)), "Next");
}

}  // namespace
}  // namespace fe_test
