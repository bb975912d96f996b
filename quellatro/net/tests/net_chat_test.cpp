// The chat between players: its history, line cutting, duplicates, the function keys, the
// dialog form before the game and what goes out as message 28.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host/controls.h"
#include "host/headless.h"
#include "host/modeless_dialog.h"
#include "host/registry.h"
#include "net/chat_window.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"
#include "shell/app_state.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/list_box.h"
#include "ui/tests/ui_fixture.h"
#include "ui/text_field.h"

namespace {

using nettest::FakeNet;
namespace msg = netmsg;

// Hanna is the host and the local player in these tests. The order in which the fake lists the
// others decides their function keys: Carl gets F9 and Dora F10.
constexpr uint32_t kHanna = 300, kCarl = 200, kDora = 100;
// Keyboard scan codes, used as indexes into KeyStateTable. F11 and F12 do not follow on from F10.
constexpr int kF9 = 0x43, kF10 = 0x44, kF11 = 0x57, kF12 = 0x58;

// Hosts a session over a fake transport and leaves the application state alone, which gives the
// dialog form of the chat. Messages enter through DispatchMessage, keys through KeyStateTable, and
// the results are read from the session, the dialog and the fake's list of sent messages.
class ChatTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests that run side by side do not share a
        // registry file.
        m_dir = std::filesystem::temp_directory_path() /
                ("net-chat-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        // The session owns the fake from here on. m_fake is only a borrowed pointer and is valid
        // no longer than m_net.
        m_net->m_pDirectPlay.reset(m_fake);
        m_fake->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}, {kDora, "Dora"}};
        m_net->ResetForHost(kHanna);
        // Whatever the reset sent is dropped, so that the tests count only their own messages.
        m_fake->sent.clear();
    }
    void TearDown() override {
        // The session goes first, while the registry file and the folder are still there.
        m_net.reset();
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        host::setRegistryFile("");
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_dir, ec);
    }
    void Receive(uint32_t from, const std::string& text) {
        // Every message gets a sequence number of its own, so two equal texts are still two
        // different messages to the session.
        auto framed = nettest::Framed(msg::Chat(text), m_sequence++);
        m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    std::vector<std::string> History() const {
        // The history is a fixed array, of which only the first m_nChatLines entries are in use.
        return std::vector<std::string>(m_net->m_ChatHistory, m_net->m_ChatHistory + m_net->m_nChatLines);
    }
    std::vector<std::string> DialogList() const {
        std::vector<std::string> rows;
        const intptr_t n =
            host::sendDialogItemMessage(m_net->m_hChatDialog, 1034, host::msg::kLbGetCount, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            // The list box message carries no buffer size, so the buffer must be large enough by
            // itself. A chat line has at most 32 characters and perhaps one blank after them,
            // which fits in 64.
            char text[64] = {};
            host::sendDialogItemMessage(m_net->m_hChatDialog, 1034, host::msg::kLbGetText,
                                        static_cast<uintptr_t>(i), reinterpret_cast<intptr_t>(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    std::string Label(int id) const { return host::dialogItemText(m_net->m_hChatDialog, id); }
    void Press(int key) {
        // The high bit marks a key as down. It stays down until Release, so a further UpdateChat
        // sees a held key and not a new press.
        KeyStateTable[key] = 0x80;
        m_net->UpdateChat();
    }
    void Release(int key) {
        KeyStateTable[key] = 0;
        m_net->UpdateChat();
    }

    host::headless::Session m_session;
    std::filesystem::path m_dir;
    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_sequence = 10000;
};

TEST_F(ChatTest, TheTwentyFirstLineDropsTheOldestInTheHistoryAndTheDialog) {
    m_net->EnableChat(1);
    for (int i = 1; i <= 21; ++i) Receive(kCarl, "line " + std::to_string(i));
    ASSERT_EQ(m_net->m_nChatLines, 20);
    EXPECT_EQ(m_net->m_ChatHistory[0], "<Carl> line 2");
    EXPECT_EQ(m_net->m_ChatHistory[19], "<Carl> line 21");
    ASSERT_NE(m_net->m_hChatDialog, nullptr);
    const std::vector<std::string> rows = DialogList();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), "<Carl> line 2");
    EXPECT_EQ(rows.back(), "<Carl> line 21");
    // The newest row is selected, which keeps it in view when the list is longer than its box.
    EXPECT_EQ(host::sendDialogItemMessage(m_net->m_hChatDialog, 1034, host::msg::kLbGetCurSel, 0, 0), 19);
    // The flag is for the in-game window, which clears it when it takes over the lines; with the
    // dialog it stays set.
    EXPECT_EQ(m_net->m_bChatHistoryChanged, 1);
}

TEST_F(ChatTest, LongLinesAreCutAfterBlanksWithinThirtyTwoCharacters) {
    // The line breaker keeps a blank that falls just past the width in the piece it ends.
    Receive(kDora, "the quick brown fox jumps over it");
    // The name counts towards the width: 7 characters for "<Dora> " and 25 up to the end of
    // "jumps" make 32, and the blank after it is the 33rd.
    EXPECT_EQ(History(), (std::vector<std::string>{"<Dora> the quick brown fox jumps ", "over it"}));
    Receive(kDora, "a bb ccc dddd eeeee ffffff ggggggg");
    // Up to "eeeee" the line has 26 characters. The blank and "ffffff" would bring it to 33, so
    // that word opens the next piece.
    EXPECT_EQ(m_net->m_ChatHistory[2], "<Dora> a bb ccc dddd eeeee ");
    EXPECT_EQ(m_net->m_ChatHistory[3], "ffffff ggggggg");
    // A word longer than the width is cut by force. The only blank is the one after the name, so
    // the name stands alone, followed by 32 and 8 characters.
    Receive(kDora, std::string(40, 'w'));
    ASSERT_EQ(m_net->m_nChatLines, 7);
    EXPECT_EQ(m_net->m_ChatHistory[4], "<Dora> ");
    EXPECT_EQ(m_net->m_ChatHistory[5], std::string(32, 'w'));
    EXPECT_EQ(m_net->m_ChatHistory[6], std::string(8, 'w'));
    for (std::string line : History()) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // Trailing blanks are taken off first, because a piece may have its closing blank as a
        // 33rd character.
        EXPECT_LE(line.size(), 32u) << line;
    }
}

TEST_F(ChatTest, DuplicatesUnknownSendersAndADisabledChat) {
    // Off: the lines are kept and the chat opens when it is enabled.
    Receive(kCarl, "hello");
    Receive(kDora, "hello");  // the same text again, whoever sends it, shows once
    Receive(999, "nobody");   // a sender in no slot shows nothing
    EXPECT_EQ(History(), (std::vector<std::string>{"<Carl> hello"}));
    // Lines that come in while the chat is off set this mark. EnableChat(1) clears it and opens
    // the dialog with the lines kept so far.
    EXPECT_EQ(m_net->m_bChatWaiting, 1);
    EXPECT_EQ(m_net->m_hChatDialog, nullptr);
    m_net->EnableChat(1);
    EXPECT_EQ(m_net->m_bChatWaiting, 0);
    ASSERT_NE(m_net->m_hChatDialog, nullptr);
    EXPECT_EQ(m_net->m_bChatOpen, 1);
    EXPECT_EQ(DialogList(), (std::vector<std::string>{"<Carl> hello"}));
    Receive(kCarl, "again");
    EXPECT_EQ(DialogList().back(), "<Carl> again");
    // Disabling closes the dialog.
    m_net->EnableChat(0);
    EXPECT_EQ(m_net->m_hChatDialog, nullptr);
    EXPECT_EQ(m_net->m_bChatOpen, 0);
}

TEST_F(ChatTest, FunctionKeysChooseTheRecipientOnceAPressAndOnlyAmongThePlayers) {
    m_net->EnableChat(1);
    // Two players only: Hanna and Carl.
    m_fake->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}};
    // The session has its own copy of the player list, so a change in the fake counts only after
    // this call.
    m_net->RefreshPlayers();
    Press(kF10);
    Release(kF10);
    Press(kF11);
    Release(kF11);
    // With one other player F10 and F11 stand for nobody, and such a key does not even open the
    // chat.
    EXPECT_EQ(m_net->m_hChatDialog, nullptr);
    // F9 does two things in one press: it opens the dialog and makes the first other player the
    // recipient.
    Press(kF9);
    ASSERT_NE(m_net->m_hChatDialog, nullptr);
    EXPECT_EQ(m_net->m_ChatRecipient, kCarl);
    EXPECT_EQ(Label(1037), "F9  - Carl");
    EXPECT_EQ(Label(1038), "");
    EXPECT_EQ(Label(1041), "Send to Carl");
    // F12 while F9 is held counts only after both are up.
    KeyStateTable[kF12] = 0x80;
    m_net->UpdateChat();
    EXPECT_EQ(m_net->m_ChatRecipient, kCarl);
    // F12 is still down here, so letting go of F9 alone must not turn it into a new press.
    Release(kF9);
    EXPECT_EQ(m_net->m_ChatRecipient, kCarl);
    Release(kF12);
    Press(kF12);
    // A recipient of 0 stands for all players.
    EXPECT_EQ(m_net->m_ChatRecipient, 0u);
    EXPECT_EQ(Label(1041), "Send to all players");

    // Three players: F10 reaches the second other player.
    Release(kF12);
    m_fake->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}, {kDora, "Dora"}};
    m_net->RefreshPlayers();
    Press(kF10);
    EXPECT_EQ(m_net->m_ChatRecipient, kDora);
    EXPECT_EQ(Label(1038), "F10 - Dora");
    Release(kF10);
    Press(kF11);  // a fourth player is needed
    // A key without a player behind it leaves the earlier choice as it was instead of going back
    // to all.
    EXPECT_EQ(m_net->m_ChatRecipient, kDora);
}

TEST_F(ChatTest, TheDialogSendsFilteredTextToTheRecipientOrToAll) {
    // An array and not a pointer to a literal, because the filter works in place. It returns the
    // new length: the apostrophe and the comma go, while the other signs, the digits and the full
    // stop stay.
    char text[] = "it's me, Al! (ok?) 100% & \"so\" $5.";
    EXPECT_EQ(FilterChatText(text), static_cast<int32_t>(std::strlen("its me Al! (ok?) 100% & \"so\" $5.")));
    EXPECT_STREQ(text, "its me Al! (ok?) 100% & \"so\" $5.");

    m_net->EnableChat(1);
    m_net->OpenChat();
    host::Window* dialog = m_net->m_hChatDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(host::dialogItemText(dialog, 1036), "Send");
    EXPECT_EQ(host::focusWindow(), host::dialogItem(dialog, 1035)) << "what is typed goes into the field";
    // An empty field sends nothing.
    ChatDialogProc(*dialog, host::msg::kCommand, 1036, 0);
    EXPECT_TRUE(m_fake->of(msg::kChat).empty());

    // The recipient is set directly, without a key, so that only the sending is tested.
    m_net->m_ChatRecipient = kDora;
    host::setDialogItemText(dialog, 1035, "don't, Dora");
    ChatDialogProc(*dialog, host::msg::kCommand, 1036, 0);
    auto sent = m_fake->of(msg::kChat);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, kDora);
    // The text starts 8 bytes into the message and ends with a zero.
    EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].bytes.data() + 8), "dont Dora");
    EXPECT_EQ(host::dialogItemText(dialog, 1035), "");
    // The sender sees the filtered text too, exactly as it went out.
    EXPECT_EQ(History().back(), "<Hanna> dont Dora");

    m_fake->sent.clear();
    m_net->m_ChatRecipient = 0;
    host::setDialogItemText(dialog, 1035, ",,");  // only removed characters: an empty text
    ChatDialogProc(*dialog, host::msg::kCommand, 1036, 0);
    sent = m_fake->of(msg::kChat);
    // Sending to all makes one message for each other player, here Carl and Dora, and none to the
    // sender.
    ASSERT_EQ(sent.size(), 2u);  // to each other player
    EXPECT_EQ(History().back(), "<Hanna> ");

    // The close request forgets the dialog.
    ChatDialogProc(*dialog, host::msg::kClose, 0, 0);
    EXPECT_EQ(m_net->m_hChatDialog, nullptr);
    EXPECT_EQ(m_net->m_bChatOpen, 0);
}

// The in-game form: the chat window on the map layer once the game runs.
class ChatWindowTest : public UiScreen {
protected:
    // The same session as above, but inside the user interface and with the application state of a
    // running game, so that OpenChat chooses the window instead of the dialog.
    void SetUp() override {
        UiScreen::SetUp();
        m_dir = std::filesystem::temp_directory_path() / "net-chat-window";
        std::filesystem::create_directories(m_dir);
        host::setRegistryFile((m_dir / "registry.txt").string());
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_pInput = &m_input;
        KeyboardTaken = 0;
        m_savedState = AppState;
        AppState = 10;
        m_net = std::make_unique<CNetSession>(nullptr);
        m_fake = new FakeNet;
        m_net->m_pDirectPlay.reset(m_fake);
        m_fake->players = {{kHanna, "Hanna"}, {kCarl, "Carl"}, {kDora, "Dora"}};
        m_net->ResetForHost(kHanna);
        // Window code is not handed the session and finds it through this global.
        g_pNetSession = m_net.get();
        m_fake->sent.clear();
    }
    void TearDown() override {
        // The chat is closed while the session and the window system both still exist. Next the
        // global is cleared, and only then the session deleted, so nothing can reach it through a
        // dangling pointer.
        m_net->CloseChat();
        g_pNetSession = nullptr;
        m_net.reset();
        AppState = m_savedState;
        g_pInput = nullptr;
        KeyboardTaken = 0;
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        UiScreen::TearDown();
        host::setRegistryFile("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void Receive(uint32_t from, const std::string& text) {
        auto framed = nettest::Framed(msg::Chat(text), m_sequence++);
        m_net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    // Looked up anew on each call, because the window comes and goes with the index kept in the
    // session. A window of another class gives null.
    CChatWindow* Chat() const { return dynamic_cast<CChatWindow*>(GetWindowAt(m_net->m_ChatWindowIndex)); }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("UI_SCREENSHOT_DIR");
        // Pictures are taken only on request: without the environment variable this does nothing,
        // so an ordinary run needs no output folder.
        if (!dir || !*dir) return;
        LoadGamePalette();
        m_device->FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        for (int i = 0; i < kMaxGameWindows; ++i)
            if (CWindow* w = GetWindowAt(i)) w->Draw();
        m_device->Flip();
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + ".png"));
    }

    std::filesystem::path m_dir;
    CInput m_input;
    int32_t m_savedState = -1;
    std::unique_ptr<CNetSession> m_net;
    FakeNet* m_fake = nullptr;
    uint32_t m_sequence = 10000;
};

TEST_F(ChatWindowTest, TheWindowShowsTheHistoryLabelsAndSendsWhatIsTyped) {
    m_net->EnableChat(1);
    m_net->OpenChat();
    // In the game OpenChat only leaves a request. The window is made in the next UpdateWindows,
    // and until then the chat does not count as open.
    EXPECT_EQ(m_net->m_bChatWindowRequest, 1);
    EXPECT_EQ(m_net->m_bChatOpen, 0);
    EXPECT_EQ(m_net->m_hChatDialog, nullptr);
    UpdateWindows();
    CChatWindow* chat = Chat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(GetWindowType(m_net->m_ChatWindowIndex), 20);
    EXPECT_EQ(m_net->m_bChatOpen, 1);
    EXPECT_EQ(chat->m_nX, 100);
    EXPECT_EQ(chat->m_nY, 100);
    ASSERT_NE(chat->m_pList, nullptr);
    ASSERT_NE(chat->m_pField, nullptr);
    int32_t cw, ch;
    chat->GetClientSize(&cw, &ch);
    EXPECT_EQ(ch, 11 * InterfaceFont->GetLineHeight() + 34);

    // Gang colours are set by hand because no game gave them out. Dora's 4 appears as 3 in the
    // window's colour fields further down.
    m_net->m_Slots[m_net->FindSlot(kCarl)].m_Colour = 2;
    m_net->m_Slots[m_net->FindSlot(kDora)].m_Colour = 4;
    for (int i = 1; i <= 8; ++i) Receive(i % 2 ? kCarl : kDora, "news " + std::to_string(i));
    UpdateWindows();
    EXPECT_EQ(m_net->m_bChatHistoryChanged, 0);
    EXPECT_STREQ(chat->m_pList->GetItemText(0), "<Carl> news 1");
    EXPECT_STREQ(chat->m_pList->GetItemText(7), "<Dora> news 8");
    // A row past the last line may come back as null or as an empty text.
    EXPECT_TRUE(!chat->m_pList->GetItemText(8) || !*chat->m_pList->GetItemText(8));
    // Eight lines in a list that shows six: rows 2 to 7 are visible, with the newest at the
    // bottom.
    EXPECT_EQ(chat->m_pList->FirstVisible(), 2) << "the newest line is the sixth row";

    // F10 makes Dora the recipient; her label has her gang's colour.
    KeyStateTable[kF10] = 0x80;
    UpdateWindows();
    KeyStateTable[kF10] = 0;
    UpdateWindows();
    EXPECT_EQ(m_net->m_ChatRecipient, kDora);
    EXPECT_STREQ(chat->m_pLabels[1]->GetText(), "F10 - Dora");
    EXPECT_STREQ(chat->m_pLabels[3]->GetText(), "Send to Dora");
    EXPECT_STREQ(chat->m_pLabels[2]->GetText(), "");
    EXPECT_EQ(chat->m_anColours[1], 3);
    // Field 3 belongs to the "Send to" line, which takes the colour of the recipient.
    EXPECT_EQ(chat->m_anColours[3], 3);
    Shot("chat-window");

    // What is typed goes out unfiltered when Enter is pressed.
    chat->m_pField->TakeFocus();
    for (char c : std::string("hi, Dora")) m_input.AddTypedChar(static_cast<uint8_t>(c));
    // 13 is the Enter key, which sends the field's text.
    m_input.AddTypedChar(13);
    UpdateWindows();
    UpdateWindows();
    const auto sent = m_fake->of(msg::kChat);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, kDora);
    // The comma is still there, while the dialog form would have removed it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].bytes.data() + 8), "hi, Dora");
    EXPECT_EQ(m_net->m_ChatHistory[m_net->m_nChatLines - 1], "<Hanna> hi, Dora");

    // Tab closes it; the session forgets it.
    KeyStateTable[15] = 0x80;
    UpdateWindows();
    KeyStateTable[15] = 0;
    UpdateWindows();
    // An index of -1 means that the session has no chat window.
    EXPECT_EQ(m_net->m_ChatWindowIndex, -1);
    EXPECT_EQ(m_net->m_bChatOpen, 0);
    EXPECT_EQ(IsWindowTypeOpen(20), 0);
}

}  // namespace
