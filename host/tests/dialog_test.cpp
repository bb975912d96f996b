// Message boxes on the headless backend and the cursor's display count.
#include "host/dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/headless.h"
#include "host/window.h"

namespace {

using namespace host;

// Drives message boxes and the cursor on the headless host and checks what that host recorded.
// Each test opens a headless::Session first, whose code page decides how box text is read. A box
// takes its answer from the queue, failing that from HOST_MESSAGEBOX_ANSWER, and failing that from
// its first button. The cursor test follows the display count down and up again, then lets the
// message loop change the shape.
TEST(MessageBox, RecordsTheBoxAndAnswersFromTheQueueThenTheFirstButton) {
    headless::Session session({"qv57", CodePage::Dos437});
    headless::queueMessageBoxAnswer(MessageBoxAnswer::No);
    EXPECT_EQ(
        messageBox(nullptr, "Gr\x81n?", "Warning...", MessageBoxButtons::YesNo, MessageBoxIcon::Question),
        MessageBoxAnswer::No);
    EXPECT_EQ(messageBox(nullptr, "Delete?", "", MessageBoxButtons::YesNo), MessageBoxAnswer::Yes);
    // A raw style value goes in here; it comes back below as the Stop icon with the Ok button.
    EXPECT_EQ(messageBox(nullptr, "Kaputt", nullptr, 0x10u), MessageBoxAnswer::Ok);

    const auto boxes = headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Grün?") << "converted from the program's code page";
    EXPECT_EQ(boxes[0].caption, "Warning...");
    EXPECT_EQ(boxes[0].icon, MessageBoxIcon::Question);
    EXPECT_EQ(boxes[1].caption, "") << "an empty caption stays empty";
    EXPECT_EQ(boxes[2].caption, "Error") << "no caption gives the default";
    EXPECT_EQ(boxes[2].icon, MessageBoxIcon::Stop);
    EXPECT_EQ(boxes[2].buttons, MessageBoxButtons::Ok);
}

TEST(MessageBox, EachBoxIsWrittenToStandardErrorWithItsAnswer) {
    headless::Session session({"qv57", CodePage::Dos437});
    testing::internal::CaptureStderr();
    messageBox(nullptr, "\n\nUnbekannter Startparameter XYZ\n", "QV57 Meldung", MessageBoxButtons::Ok);
    // Queued after the first box has been answered, so that one falls back to its first button and
    // this answer goes to the second.
    headless::queueMessageBoxAnswer(MessageBoxAnswer::No);
    messageBox(nullptr, "Spielstand l\x94schen?", "Frage", MessageBoxButtons::YesNo);
    // Line breaks around the text are dropped, which keeps each box to one line of output.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "message box \"QV57 Meldung\": Unbekannter Startparameter XYZ [ok]\n"
              "message box \"Frage\": Spielstand löschen? [no]\n");
}

TEST(MessageBox, TheAnswerSettingHoldsWhenNoAnswerIsQueued) {
    headless::Session session({"quellatro", CodePage::Windows1252});
    setenv("HOST_MESSAGEBOX_ANSWER", "cancel", 1);
    EXPECT_EQ(messageBox(nullptr, "Quit?", "Quellatro", MessageBoxButtons::OkCancel), MessageBoxAnswer::Cancel);
    // A queued answer wins over the setting, which is still in force here.
    headless::queueMessageBoxAnswer(MessageBoxAnswer::Ok);
    EXPECT_EQ(messageBox(nullptr, "Quit?", "Quellatro", MessageBoxButtons::OkCancel), MessageBoxAnswer::Ok);
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv("HOST_MESSAGEBOX_ANSWER");
    EXPECT_EQ(messageBox(nullptr, "Quit?", "Quellatro", MessageBoxButtons::YesNo), MessageBoxAnswer::Yes);
}

TEST(Cursor, ShowCountHidesBelowZero) {
    headless::Session session;
    EXPECT_TRUE(cursorVisible());
    int count = 0;
    // showCursor returns the count after the change, so the loop ends at -1 from whatever
    // non-negative count it began.
    while ((count = showCursor(false)) >= 0) {
    }
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(cursorVisible());
    EXPECT_EQ(showCursor(false), -2);
    EXPECT_EQ(showCursor(true), -1);
    EXPECT_FALSE(cursorVisible());
    EXPECT_EQ(showCursor(true), 0);
    EXPECT_TRUE(cursorVisible());
    // The None shape hides the cursor even at count 0; the call returns the shape it replaces.
    EXPECT_EQ(setCursor(CursorShape::None), CursorShape::Arrow);
    EXPECT_FALSE(cursorVisible());

    // The default procedure answers kSetCursor with the class cursor.
    WindowDesc desc;
    desc.classCursor = CursorShape::Wait;
    desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return defWindowProc(w, m, wp, lp); };
    Window* w = createWindow(desc);
    headless::injectMouseMove(3, 3);
    Message m;
    while (peekMessage(m, PeekMode::Remove)) dispatchMessage(m);
    EXPECT_EQ(currentCursor(), CursorShape::Wait);
    destroyWindow(w);
}

}  // namespace
