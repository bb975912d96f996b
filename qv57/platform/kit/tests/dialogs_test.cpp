// Dialog boxes on scripted input: titles, labels and portraits by the flags, the answers of
// clicks and keys, the sounds, what the box leaves behind, and the busy pointer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/display.h"
#include "platform/system/shell.h"
#include "platform/display/blit.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tests/dialog_protokoll.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/media/sound_fx.h"

namespace {

using kittest::KitTest;
using kittest::Player;
using kittest::Install;

// Runs the dialog functions against scripted input and checks the answer, the drawn box and the
// state left behind. The fixture paints the screen one flat colour and remembers the probe pixel;
// a Player beside the blocking dialog call waits for that pixel to change, records what is on show
// and then acts. The answer comes back through Run, while the look and the manager are compared
// afterwards. Where no panel is installed the dialogs return without a player, so those tests read
// the answers and the dialog channel's log lines.
constexpr int32_t kProbeX = 128 + 192, kProbeY = 100 + 150;  // inside the panel, below the buttons

// Stops at the first voice whose status is 3, the state these tests take as a sound having been
// started.
bool dialogs_any_voice() {
    for (int v = 0; v < Sound_Voices; ++v)
        if (Voice_Status(v) == 3) return true;
    return false;
}

class DialogsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Begin();
    }
    // Kept apart from SetUp so that a derived fixture can start a different installation first. It
    // needs that start done, because it loads pictures and draws on ScreenRP.
    void Begin() {
        Load_Text_Button_Pics();
        // Entries outside 327 to 340 and 649 stay null, so a dialog under test may only ask for
        // those texts.
        texts.assign(Text_Anzahl, nullptr);
        for (int n = 327; n <= 340; ++n) {
            words.push_back("Knopf " + std::to_string(n));
        }
        // The pointers are taken in a second loop, after the last push_back: growing the vector
        // moves the strings, and a short string may keep its characters inside the moved object.
        for (int n = 327; n <= 340; ++n) texts[size_t(n)] = words[size_t(n - 327)].c_str();
        texts[649] = "Hinweis";
        Text_Tabelle = texts.data();
        std::memset(Manager_Daten, 0, sizeof Manager_Daten);
        std::strcpy(reinterpret_cast<char*>(&Manager_Daten[1][Manager_Name_Offset]), "Kaiser");
        // Manager 1 has a picture number and manager 2 keeps 0 from the memset, so the two differ
        // in more than their names.
        Manager_Daten[1][Manager_Bild_Offset] = 1;
        std::strcpy(reinterpret_cast<char*>(&Manager_Daten[2][Manager_Name_Offset]), "Otto");
        Bar(ScreenRP, 0, 0, 640, 480, 0x18E3);
        // Sampled after the fill, since every later test for a box on show is a comparison with
        // this colour.
        clean = Player::Shown(kProbeX, kProbeY);
    }
    void TearDown() override {
        // The table is dropped here because it points into this fixture's vectors, which end with
        // the test.
        Text_Tabelle = nullptr;
        std::memset(Manager_Daten, 0, sizeof Manager_Daten);
        KitTest::TearDown();
    }
    // Runs the dialog while the player waits for the box, looks at it and acts.
    template <typename Dialog>
    int32_t Run(Dialog dialog, const std::function<void(Player&)>& act, uint64_t* look = nullptr) {
        int32_t answer = -1;
        // The player has to exist before dialog() is called, as the call blocks until the player
        // answers. If the box never shows, act is skipped, and look and seen_manager keep their
        // earlier values.
        Player player([&](Player& p) {
            if (!p.Until([&] { return Player::Shown(kProbeX, kProbeY) != clean; })) return;
            // Three polls with the buttons up: the box has left its wait for released buttons.
            p.Polled(0);
            // The hash covers the 384 x 160 area at (128, 100), the origin the probe and the
            // button positions are also counted from. A picture is kept only when a look is asked
            // for, so m_keep alone does nothing.
            if (look) {
                *look = Hash(Back_RP, 128, 100, 384, 160);
                if (m_keep) KeepScreen(m_keep);
            }
            // Read while the box is up: the dialog sets the manager for its own duration, and the
            // tests expect 0 again afterwards.
            seen_manager = Aktueller_Manager;
            act(p);
        });
        answer = dialog();
        return answer;
    }
    std::vector<const char*> texts;
    std::vector<std::string> words;
    uint16_t clean = 0;
    int seen_manager = -1;
    const char* m_keep = nullptr;
};

// A click on a dialog button: pressed once its hover look shows, released once it shows pressed.
void ClickButton(Player& p, int32_t x) {
    // x is the button's offset in the box: 48 watches pixel (212, 217) and 248 watches (412, 217),
    // while the click itself goes 11 rows lower.
    const int32_t px = 128 + x + 36, py = 100 + 117;
    const uint16_t before = Player::Shown(px, py);
    p.Move(px, 100 + 128);
    p.Until([&] { return Player::Shown(px, py) != before; });
    // The hover colour becomes the new reference. Waiting for each look in turn keeps the press
    // and the release from both passing before the dialog has reacted.
    const uint16_t hover = Player::Shown(px, py);
    p.Button(0, true);
    p.Until([&] { return Player::Shown(px, py) != hover; });
    p.Button(0, false);
}

// A click at a place of its own (two clicks at one place would make a double click).
void Click(Player& p, int button, int32_t x, int32_t y) {
    // The counter lives across tests, so successive clicks step through ten places. From (10, 10)
    // the first lands at (19, 17) and the tenth at (10, 10) again.
    static int n = 0;
    ++n;
    p.Move(x + 9 * (n % 10), y + 7 * (n % 10));
    p.Button(button, true);
    // Waits for a poll with this button held, 1 for the left and 2 for the right, so that the
    // release cannot overtake the press.
    p.Polled(button == 0 ? 1 : 2);
    p.Button(button, false);
}

TEST_F(DialogsTest, AnswersOfButtonsClicksAndKeys) {
    const struct {
        const char* what;
        int flags;
        std::function<void(Player&)> act;
        int32_t answer;
    } cases[] = {
        {"first button", 1, [](Player& p) { ClickButton(p, 48); }, 1},
        {"second button", 1, [](Player& p) { ClickButton(p, 248); }, 0},
        {"left click outside", 1, [](Player& p) { Click(p, 0, 10, 10); }, 1},
        {"right click", 1, [](Player& p) { Click(p, 1, 10, 10); }, 0},
        {"Enter", 1, [](Player& p) { p.Key(13); }, 1},
        {"Space", 1, [](Player& p) { p.Key(32); }, 0},
        {"warning, right click", 0x81, [](Player& p) { Click(p, 1, 10, 10); }, 0},
        {"warning, Space", 0x81, [](Player& p) { p.Key(32); }, 0},
        {"warning, Enter", 0x81, [](Player& p) { p.Key(13); }, 1},
        {"warning, left click", 0x81, [](Player& p) { Click(p, 0, 10, 10); }, 1},
        {"notice, any click", 0x41, [](Player& p) { Click(p, 1, 10, 10); }, 2},
    };
    for (const auto& c : cases) {
        // Moves the pointer off the buttons, where the last case may have left it. ClickButton
        // waits for a change to the hover look, which would not come if the box opened already
        // hovered.
        Pointer.hot_x = 5;
        Pointer.hot_y = 5;
        const int32_t answer = Run([&] { return Manager_Dialog(c.flags, "Wollen Sie wirklich?", 0); }, c.act);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(Player::Shown(kProbeX, kProbeY), clean) << c.what << ": the screen is put back";
        EXPECT_EQ(seen_manager, 1) << c.what;
        EXPECT_EQ(Aktueller_Manager, 0) << c.what;
    }
    EXPECT_EQ(Run([] { return Meldung("Gespeichert."); }, [](Player& p) { Click(p, 0, 10, 10); }), 1);
    // A missing feature is a notice in the current manager's box.
    uint64_t missing = 0, notice = 0;
    Run([] { Not_Implemented(); return 0; }, [](Player& p) { Click(p, 0, 10, 10); }, &missing);
    Run([] { return Meldung("Dieses ebenso wundervolle, wie geistreiche Feature ist noch nicht implementiert."); },
        [](Player& p) { Click(p, 0, 10, 10); }, &notice);
    EXPECT_EQ(missing, notice);
    // Guards the comparison above: if neither box had shown, both hashes would still be 0 and
    // equal.
    EXPECT_NE(missing, 0u);
}

TEST_F(DialogsTest, FlagsChooseTitleLabelsAndPortrait) {
    uint64_t general_by_mark = 0, general_by_index = 0, addressed = 0, question = 0;
    const auto close = [](Player& p) { p.Key(13); };
    m_keep = "dialog_question";
    Run([] { return Manager_Dialog(1, "Wollen Sie den Spieler kaufen?", 0x0203); }, close, &question);
    m_keep = nullptr;
    // The word 0x0203 splits into 2 for the first label, 327 + 2 = 329, and 3 for the second, 334
    // + 3 = 337.
    EXPECT_STREQ(Dialog_Buttons[0].label, "Knopf 329");
    EXPECT_STREQ(Dialog_Buttons[1].label, "Knopf 337");
    // The literal is split after the mark because D and e are hex digits and would otherwise be
    // read as part of the escape.
    Run([] { return Manager_Dialog(2, "\xA7" "Der Vertrag endet.", 0); }, close, &general_by_mark);
    EXPECT_EQ(seen_manager, 4);
    Run([] { return Manager_Dialog(5, "Der Vertrag endet.", 0); }, close, &general_by_index);
    EXPECT_EQ(seen_manager, 4);
    Run([] { return Manager_Dialog(2, "Der Vertrag endet.", 0); }, close, &addressed);
    EXPECT_EQ(seen_manager, 2);
    // The 0xA7 mark gives the general title, the neutral portrait and the text without it.
    EXPECT_EQ(general_by_mark, general_by_index);
    EXPECT_NE(general_by_mark, addressed);
    EXPECT_EQ(Aktueller_Manager, 0);
    EXPECT_EQ(question, 0x1e960b23c6cc3723ull);  // golden: dialog_question.png
}

TEST_F(DialogsTest, TheKindsSoundUnlessSwitchSeven) {
    Run([] { return Manager_Hinweis(1, "Achtung"); }, [](Player& p) {
        // Enter is held back until a voice has started, so the check after the run does not depend
        // on timing.
        p.Until(dialogs_any_voice);
        p.Key(13);
    });
    EXPECT_TRUE(dialogs_any_voice());
    // Silences what the first run started; otherwise its voice could still be found after the
    // muted one.
    Sound_Reset();
    Sound_Start(0);
    Optionen_Sound[7] = 1;
    Run([] { return Manager_Hinweis(1, "Achtung"); }, [](Player& p) { p.Key(13); });
    EXPECT_FALSE(dialogs_any_voice());
}

TEST_F(DialogsTest, ThePointerComesBackAndTheBusyPointerWaitsForTheMatch) {
    Set_Pointer(KrzPointer);
    Pointer_Shape* during = nullptr;
    Run([] { return Manager_Dialog(1, "Frage", 0); }, [&](Player& p) {
        during = Current_Pointer;
        p.Key(13);
    });
    EXPECT_EQ(during, StdPointer);
    EXPECT_EQ(Current_Pointer, KrzPointer);
    // While Match_Finished is 0 the call leaves the pointer alone; only the second call, with 1,
    // changes it.
    Match_Finished = 0;
    Show_Busy_Pointer();
    EXPECT_EQ(Current_Pointer, KrzPointer);
    Match_Finished = 1;
    Show_Busy_Pointer();
    EXPECT_EQ(Current_Pointer, UhrPointer);
}

class DialogsWithoutPanelTest : public DialogsTest {
protected:
    // Calls Start itself in place of the inherited SetUp, so the installation without the panel is
    // the only one made.
    void SetUp() override {
        Start(Install{16, false});
        Begin();
    }
};

// The label word's high byte picks the first label, its low byte the second; the symbol and the
// sound are the box kind's, chosen by the flags.
TEST_F(DialogsWithoutPanelTest, EachQuestionsSymbolSoundAndLabels) {
    // 772 and 773 are 0x304 and 0x305 in decimal: the first label is 327 + 3 = 330 for both, the
    // second 334 + 4 = 338 or 334 + 5 = 339. The log names both labels even for boxes with one
    // button or none.
    const struct {
        const char* question;
        int32_t flags, word;
        const char* box;
    } cases[] = {
        {"club change, first", 1, 0x304,
         "symbol 511, sound fx18.wav, buttons 2: \"Knopf 330\" \"Knopf 338\""},
        {"club change, second", 1, 0x405,
         "symbol 511, sound fx18.wav, buttons 2: \"Knopf 331\" \"Knopf 339\""},
        {"staff notice", 1, 772, "symbol 511, sound fx18.wav, buttons 2: \"Knopf 330\" \"Knopf 338\""},
        {"quit, camp proposal", 1, 773, "symbol 511, sound fx18.wav, buttons 2: \"Knopf 330\" \"Knopf 339\""},
        {"sponsor extension", 1, 1, "symbol 511, sound fx18.wav, buttons 2: \"Knopf 327\" \"Knopf 335\""},
        {"save before quitting", 4, 2, "symbol 511, sound fx18.wav, buttons 2: \"Knopf 327\" \"Knopf 336\""},
        {"editor, camp search on", 1, 0,
         "symbol 511, sound fx18.wav, buttons 2: \"Knopf 327\" \"Knopf 334\""},
        {"yes or no", 1, 0x0101, "symbol 511, sound fx18.wav, buttons 2: \"Knopf 328\" \"Knopf 335\""},
        {"warning", 0x81, 0, "symbol 512, sound fx20.wav, buttons 1: \"Knopf 327\" \"Knopf 334\""},
        {"notice", 0x41, 0, "symbol 513, sound fx19.wav, buttons 0: \"Knopf 327\" \"Knopf 334\""},
    };
    for (const auto& c : cases) {
        // A new recorder for each case empties the shared list, so comparing the whole vector also
        // proves that exactly one box was logged.
        kittest::Dialog_Protokoll boxes;
        Manager_Dialog(c.flags, "Frage", c.word);
        EXPECT_EQ(boxes.Boxen(), std::vector<std::string>{std::string("box of ") + c.box}) << c.question;
    }
}

// A question falls back to 0, the same answer as its second button, and a notice to 2, the same as
// when it is clicked away.
TEST_F(DialogsWithoutPanelTest, NothingIsShownAndTheAnswerIsNo) {
    EXPECT_EQ(Manager_Dialog(1, "Frage", 0), 0);
    EXPECT_EQ(Manager_Dialog(0x41, "Notiz", 0), 2);
    EXPECT_EQ(Player::Shown(kProbeX, kProbeY), clean);
}

}  // namespace
