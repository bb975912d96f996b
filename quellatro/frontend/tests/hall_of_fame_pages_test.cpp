// The hall of fame on the front end: the entries read from the file (rebuilt when missing, a
// short file leaving the later entries), the two views with the local leader in red, and
// "Clear" with its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "datakit/generator.h"
#include "datakit/quellatro/text_tables.h"
#include "datakit/quellatro/week_tables.h"
#include "front_end_machine.h"
#include "frontend/hall_of_fame.h"
#include "host/files.h"

namespace {

namespace dq = datakit::quellatro;
using fe_test::FrontEndMachine;

// Stores v low byte first whatever the host's byte order, as the records hold their numbers: 4242
// is 0x1092 and becomes 92 10 00 00. The vector is not grown, so at + 3 must lie inside it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Gives each test a front end over a temporary install folder holding the faces and the default
// leaders' text. Tests change the record file with WithGameEntry and WriteFile, then look at the
// page through its labels, portraits and buttons.
class HallOfFamePages : public FrontEndMachine {
protected:
    // The base goes first because the folder comes from it. The defaults' text must be there
    // before anything resets or rebuilds the record file. A failed write here ends the test before
    // its body runs.
    void SetUp() override {
        FrontEndMachine::SetUp();
        WriteFaces();
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), kHallOfFameDefaults),
                                       dq::hallOfFameText(dq::defaultHallOfFame())));
    }
    // The highlight is a global and outlives the front end, so a place set by one test would
    // otherwise colour a name red in the next.
    void TearDown() override {
        HallOfFameHighlight = -1;
        FrontEndMachine::TearDown();
    }
    std::vector<uint8_t> File() {
        std::vector<uint8_t> b;
        host::readWholeFile(kHallOfFameFile, b);
        return b;
    }
    void WriteFile(const std::vector<uint8_t>& b) {
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), kHallOfFameFile), b));
    }
    /// The defaults with slot 1 a leader a game entered.
    std::vector<uint8_t> WithGameEntry() {
        // The reset writes the defaults to disk, and the bytes are patched only in memory. The
        // file therefore holds plain defaults on return, and the caller must pass the result to
        // WriteFile for the entry to count.
        ResetHallOfFame();
        std::vector<uint8_t> b = File();
        // Records are 104 bytes long, so 104 + n is field n of slot 1: score at 0, first name at
        // 20, nickname at 48, leader id at 96, default mark at 100. Fields not patched keep the
        // default's values, which is why the surname Callahan still shows later.
        Put32(b, 104 + 0, 91);
        // The count of 8 takes the seven letters and the terminating zero, so nothing left of the
        // longer or shorter old name is read after it.
        std::memcpy(&b[104 + 20], "Vincent\0", 8);
        std::memcpy(&b[104 + 48], "Vinnie\0", 7);
        Put32(b, 104 + 96, 4242);
        // Zero marks the entry as a game's own; a default carries 1 here. One such entry is enough
        // to make HallOfFameIsDefault answer 0 and to enable "Clear".
        Put32(b, 104 + 100, 0);
        return b;
    }
    /// The labels of the page: text, rectangle and colour.
    struct Label {
        std::string text;
        host::Rect rect;
        host::ColorRef colour;
    };
    // Takes copies of the text, place and colour, so a list or label kept by a test stays usable
    // after the page has changed its windows.
    std::vector<Label> Labels() {
        std::vector<Label> out;
        for (const auto& e : m_frontEnd->Elements())
            if (e->m_Kind == kMenuLabel)
                out.push_back({host::windowTitle(*e->Window()), host::windowRect(*e->Window()), e->m_TextColour});
        return out;
    }
    // Matches the top left corner exactly, not a point inside. The first name's rectangle is 45
    // high and covers the corners of the nickname and surname 15 and 30 below it, so a hit test
    // would find the wrong label.
    std::optional<Label> LabelAt(int32_t x, int32_t y) {
        for (const Label& l : Labels())
            if (l.rect.left == x && l.rect.top == y) return l;
        return std::nullopt;
    }
    std::vector<host::Rect> Portraits() {
        std::vector<host::Rect> out;
        for (const auto& e : m_frontEnd->Elements())
            if (e->m_Kind == kMenuPortrait) out.push_back(e->m_Rect);
        return out;
    }
    host::Window* Control(int c) { return m_frontEnd->HallOfFameControlWindow(c); }
    // A button that does not exist counts as not enabled, and the null check keeps the window from
    // being dereferenced.
    bool Enabled(int c) { return Control(c) && host::isWindowEnabled(*Control(c)); }
    // Runs one idle step with messages handled before and after it, so that the page has moved on
    // from its opening state before Shot. The setup is only there because Idle needs one to fill.
    void FadeIn() {
        GameSetup out;
        Pump();
        m_frontEnd->Idle(out);
        Pump();
    }
};

TEST_F(HallOfFamePages, AMissingFileIsRebuiltSilentlyAndAShortFileLeavesTheLaterEntries) {
    host::deleteFile(kHallOfFameFile);
    m_frontEnd->LoadHallOfFame();
    // Eleven records of 104 bytes make 1144.
    EXPECT_EQ(File().size(), 1144u);
    EXPECT_EQ(m_frontEnd->HallOfFameIsDefault(), 1);
    const std::vector<dq::HallOfFameLine> lines = dq::defaultHallOfFame();
    for (int e = 0; e < 11; ++e) {
        EXPECT_EQ(m_frontEnd->HallOfFame(e).m_Score, lines[size_t(e)].numbers[0]) << e;
        EXPECT_STREQ(m_frontEnd->HallOfFame(e).m_NickName, lines[size_t(e)].nick.c_str()) << e;
        EXPECT_EQ(m_frontEnd->HallOfFame(e).m_Details.m_pNames[0], nullptr);
    }
    EXPECT_EQ(m_frontEnd->HallOfFame(2).m_Details.m_Flags, 0x81) << "Rosa";
    EXPECT_EQ(m_frontEnd->HallOfFame(2).m_Details.m_Kind, 30);
    EXPECT_EQ(m_frontEnd->HallOfFame(2).m_Details.m_Id, 2);
    // The parts share one word: 9 in the low bits, 1 from bit 6, 5 from bit 12, and bit 15 set,
    // together 0xD049.
    EXPECT_EQ(m_frontEnd->HallOfFame(4).m_Details.m_Face, 0x8000u | 9 | (1 << 6) | (5 << 12)) << "head, hair and mouth of Frankie";

    // Two records and a piece of the third: entries 2 to 10 stay as they were.
    std::vector<uint8_t> b = WithGameEntry();
    // 258 bytes: records 0 and 1 whole, and 50 bytes of record 2. The same front end loaded the
    // defaults above, so those are what entries 2 to 10 must still hold.
    b.resize(2 * 104 + 50);
    WriteFile(b);
    m_frontEnd->LoadHallOfFame();
    EXPECT_EQ(m_frontEnd->HallOfFame(1).m_Score, 91);
    EXPECT_STREQ(m_frontEnd->HallOfFame(1).m_FirstName, "Vincent");
    EXPECT_EQ(m_frontEnd->HallOfFame(1).m_LeaderId, 4242);
    EXPECT_EQ(m_frontEnd->HallOfFame(2).m_Score, lines[2].numbers[0]);
    EXPECT_EQ(m_frontEnd->HallOfFameIsDefault(), 0) << "a game's entry";
    EXPECT_EQ(File().size(), 2u * 104 + 50) << "a short file is read, not rebuilt";
}

TEST_F(HallOfFamePages, TheDefaultTextIsReadScrambledAndWithoutOneTheEntriesAreEmpty) {
    host::deleteFile(kHallOfFameFile);
    // With the plain text gone, only the scrambled file can supply the names.
    host::deleteFile(kHallOfFameDefaults);
    ASSERT_TRUE(dq::writeXtx(datakit::installPath(m_folder.path(), "Data\\DefaultHST.xtx"),
                             dq::hallOfFameText(dq::defaultHallOfFame())));
    m_frontEnd->LoadHallOfFame();
    EXPECT_STREQ(m_frontEnd->HallOfFame(0).m_FirstName, "Salvatore");

    host::deleteFile(kHallOfFameFile);
    host::deleteFile("Data\\DefaultHST.xtx");
    // The fixture's front end already holds the defaults from the load above, and a load without a
    // source would not show there. A new one starts with nothing, and its empty entries still
    // count as defaults.
    CFrontEnd fresh(nullptr);
    fresh.LoadHallOfFame();
    for (int e = 0; e < 11; ++e) {
        EXPECT_STREQ(fresh.HallOfFame(e).m_FirstName, "") << e;
        EXPECT_EQ(fresh.HallOfFame(e).m_Score, 0) << e;
    }
    EXPECT_EQ(fresh.HallOfFameIsDefault(), 1);
    // The second front end was made after the fixture's, so the fixture's is made current on the
    // window again before teardown.
    m_frontEnd->MakeCurrent(m_window);
}

TEST_F(HallOfFamePages, TheTopViewShowsThreeLeadersWithTheLocalOneInRed) {
    WriteFile(WithGameEntry());
    HallOfFameHighlight = 1;
    Enter(2);
    ASSERT_EQ(m_frontEnd->Page(), 2);
    EXPECT_EQ(HallOfFameHighlight, 1) << "kept for the hall of fame";
    const std::optional<Label> title = LabelAt(200, 20);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Hall of Fame");
    EXPECT_EQ(Portraits(), (std::vector<host::Rect>{{288, 40, 352, 104}, {128, 224, 192, 288}, {448, 224, 512, 288}}));
    // The names sit 15 apart under each portrait and share its centre: 256 to 384 and 288 to 352
    // both centre on 320. Place 1 is highlighted, so its three names are red while its figures
    // stay white.
    struct Case {
        int32_t x, y;
        const char* text;
        host::ColorRef colour;
    } cases[] = {
        {256, 104, "Salvatore", kMenuWhite},     {256, 119, "\"The Boss\"", kMenuWhite},
        {256, 134, "Moretti", kMenuWhite},       {96, 288, "Vincent", host::rgb(255, 0, 0)},
        {96, 303, "\"Vinnie\"", host::rgb(255, 0, 0)}, {96, 318, "Callahan", host::rgb(255, 0, 0)},
        {416, 288, "Rosa", kMenuWhite},          {416, 318, "Delgado", kMenuWhite},
        {208, 150, "Score:\t\t\t95\nTerritory:\t\t420\nWealth:\t\t\t$2,400,000\nHoods:\t\t\t180\n", kMenuWhite},
        {45, 334, "Score:\t\t\t91\nTerritory:\t\t360\nWealth:\t\t\t$1,900,000\nHoods:\t\t\t150\n", kMenuWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Label> l = LabelAt(c.x, c.y);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->text, c.text);
        EXPECT_EQ(l->colour, c.colour);
    }
    EXPECT_EQ(LabelAt(256, 104)->rect, (host::Rect{256, 104, 384, 149}));
    EXPECT_EQ(LabelAt(208, 150)->rect, (host::Rect{208, 150, 452, 230}));
    EXPECT_TRUE(Enabled(CFrontEnd::kHallOfFameClear)) << "a game's entry is there";
    EXPECT_EQ(host::windowTitle(*Control(CFrontEnd::kHallOfFameMove)), "Next Best");
    EXPECT_EQ(host::windowRect(*Control(CFrontEnd::kHallOfFameExit)), (host::Rect{464, 440, 592, 464}));
    FadeIn();
    Shot("hall-of-fame-top");
}

TEST_F(HallOfFamePages, TheNextViewShowsPlacesFourToElevenAndTheButtonsMoveBetweenTheViews) {
    Enter(0);
    EXPECT_EQ(HallOfFameHighlight, -1) << "cleared by the main menu's entry";
    // Set after entering the main menu, which clears it. Index 6 is on the second view, so the red
    // name is looked for there and not on page 2.
    HallOfFameHighlight = 6;  // as a game's entry sets it
    Click(CFrontEnd::kHallOfFame);
    ASSERT_EQ(m_frontEnd->Page(), 2);
    EXPECT_FALSE(Enabled(CFrontEnd::kHallOfFameClear)) << "every entry is a default";
    Send(Control(CFrontEnd::kHallOfFameMove));
    ASSERT_EQ(m_frontEnd->Page(), 3);
    EXPECT_EQ(host::windowTitle(*Control(CFrontEnd::kHallOfFameMove)), "Top Quellatro");
    EXPECT_FALSE(Enabled(CFrontEnd::kHallOfFameClear));
    EXPECT_EQ(LabelAt(200, 10)->text, "Hall of Fame");
    const std::vector<dq::HallOfFameLine> lines = dq::defaultHallOfFame();
    std::vector<host::Rect> portraits;
    for (int e = 3; e < 11; ++e) {
        SCOPED_TRACE(e);
        // Odd indexes go left and even ones right, two to a row, with rows 96 apart. Index 6 gives
        // x = 392 and y = 37 + 96 * 1 = 133; the last, 10, gives y = 325.
        const int32_t x = e % 2 ? 88 : 392;
        const int32_t y = 37 + 96 * ((e - 3) / 2);
        const std::optional<Label> first = LabelAt(x, y);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->text, lines[size_t(e)].first);
        EXPECT_EQ(first->rect, (host::Rect{x, y, x + 160, y + 45}));
        EXPECT_EQ(LabelAt(x, y + 15)->text, "\"" + lines[size_t(e)].nick + "\"");
        EXPECT_EQ(LabelAt(x, y + 30)->text, lines[size_t(e)].second);
        EXPECT_EQ(first->colour, e == 6 ? host::rgb(255, 0, 0) : kMenuWhite);
        const std::optional<Label> score = LabelAt(x, y + 45);
        ASSERT_TRUE(score);
        EXPECT_EQ(score->text, "Score: \t " + std::to_string(lines[size_t(e)].numbers[0]));
        EXPECT_EQ(score->colour, kMenuWhite) << "the score is never red";
        EXPECT_EQ(score->rect.bottom - score->rect.top, 16);
        // The portrait is 64 square and ends where the names begin: for index 6 it is 328 to 392
        // across and 132 to 196 down.
        const int32_t px = e % 2 ? 24 : 328;
        portraits.push_back({px, y - 1, px + 64, y + 63});
    }
    std::vector<host::Rect> shown = Portraits();
    // The order in which the page creates its elements does not matter here. Sorting by row and
    // then column gives the order of the loop above, left before right.
    std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    EXPECT_EQ(shown, portraits);
    FadeIn();
    Shot("hall-of-fame-next");
    Send(Control(CFrontEnd::kHallOfFameMove));
    EXPECT_EQ(m_frontEnd->Page(), 2);
    Send(Control(CFrontEnd::kHallOfFameExit));
    EXPECT_EQ(m_frontEnd->Page(), 1);
}

TEST_F(HallOfFamePages, ClearAsksFirstNoPutsTheButtonsBackAndYesRestoresTheDefaults) {
    const std::vector<uint8_t> played = WithGameEntry();
    WriteFile(played);
    HallOfFameHighlight = 1;
    for (int view : {2, 3}) {
        SCOPED_TRACE(view);
        // A new front end for each view reads the file written above and starts with no page or
        // question left from the previous round.
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        Enter(view);
        const size_t labels = Labels().size();
        Send(Control(CFrontEnd::kHallOfFameClear));
        EXPECT_EQ(Control(CFrontEnd::kHallOfFameMove), nullptr);
        EXPECT_EQ(Control(CFrontEnd::kHallOfFameClear), nullptr);
        // The one extra label is the question; the count falls back after "No".
        EXPECT_EQ(Labels().size(), labels + 1) << "names and figures stay";
        EXPECT_EQ(LabelAt(220, 417)->text, "Are you sure?");
        EXPECT_EQ(host::windowTitle(*Control(CFrontEnd::kHallOfFameYes)), "Yes");
        EXPECT_EQ(host::windowRect(*Control(CFrontEnd::kHallOfFameYes)), (host::Rect{184, 440, 312, 464}));
        EXPECT_EQ(host::windowRect(*Control(CFrontEnd::kHallOfFameNo)), (host::Rect{328, 440, 456, 464}));
        if (view == 2) {
            FadeIn();
            Shot("hall-of-fame-clear");
        }
        Send(Control(CFrontEnd::kHallOfFameNo));
        EXPECT_EQ(Control(CFrontEnd::kHallOfFameYes), nullptr);
        EXPECT_EQ(Labels().size(), labels);
        EXPECT_TRUE(Enabled(CFrontEnd::kHallOfFameClear));
        EXPECT_EQ(File(), played) << "untouched";
    }
    // The loop ends on view 3 with its buttons restored, so "Yes" is tried from there and must
    // lead back to page 3.
    Send(Control(CFrontEnd::kHallOfFameClear));
    Send(Control(CFrontEnd::kHallOfFameYes));
    EXPECT_EQ(m_frontEnd->Page(), 3) << "the same view again";
    EXPECT_EQ(m_frontEnd->HallOfFameIsDefault(), 1);
    EXPECT_FALSE(Enabled(CFrontEnd::kHallOfFameClear));
    EXPECT_EQ(m_frontEnd->HallOfFame(1).m_LeaderId, 0);
    EXPECT_EQ(HallOfFameHighlight, 1) << "a reset keeps the highlight";
    std::vector<uint8_t> b = File();
    // The default mark of slot 1 is 1 again on disk, so the reset reached the file as well as the
    // entries in memory.
    EXPECT_EQ(b[104 + 100], 1);
}

}  // namespace
