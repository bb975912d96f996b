// The window table, design files and the window mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/turn_files.h"
#include "menus/fenster.h"
#include "menus_fixture.h"
#include "platform/game_calls.h"

namespace {

using datakit::qv57::DesignWindow;

// Checks the window table, the design files that store it and the mask that limits where windows
// may go. The table and the mask pointer are globals, so the fixtures put them back around the
// tests. Design tests change records or write a file, load it, then read the records back to see
// which values were taken, corrected or refused. Mask tests load a desk outline into a block,
// point the global at it and pass positions through the limiter.
class Designs : public menustest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        Fenster_Grundlayout();
    }
    void TearDown() override {
        Fenster_Grundlayout();
        FilesTest::TearDown();
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test still runs on, without
    // the file it expected.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(file("tmp", name), bytes));
    }
    static std::vector<uint8_t> table() { return std::vector<uint8_t>(Fenster_Tabelle, Fenster_Tabelle + 400); }
};

// Compares byte for byte, so the table in memory and a design file must share one 400-byte layout.
TEST_F(Designs, TheBuiltInLayoutIsTheDefaultDesign) {
    EXPECT_EQ(table(), datakit::qv57::designFile(datakit::qv57::defaultDesign()));
    const Fenster_Eintrag name = Fenster_Lesen(1);
    EXPECT_EQ(name.w, -1) << "a text label";
    EXPECT_EQ(name.sized, 0);
    EXPECT_EQ(Fenster_Lesen(15).x, 0) << "records 15-19 are empty";
    // Index is the place in the bar, value the window it switches: place 0 gives window 4, place 8
    // window 0. Together they name windows 0 to 14 except 1.
    const int32_t icons[14] = {4, 11, 13, 10, 9, 8, 12, 7, 0, 6, 5, 2, 3, 14};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(Leisten_Fenster(i), icons[i]);
    EXPECT_EQ(Leisten_Fenster(14), -1) << "load and save switch no window";
    EXPECT_EQ(std::count(icons, icons + 14, 1), 0) << "window 1 goes with window 0";
}

TEST_F(Designs, ASavedDesignLoadsBackAndTheGaugeKeepsItsSize) {
    Fenster_Eintrag e = Fenster_Lesen(8);
    e.x = 200, e.y = 300, e.shown = 0;
    Fenster_Schreiben(8, e);
    Fenster_Eintrag gauge = Fenster_Lesen(13);
    gauge.w = 90, gauge.h = 40;  // what a file of another build might hold
    Fenster_Schreiben(13, gauge);
    Design_Speichern(dos(7, "mein.hpt").c_str());
    const auto saved = datakit::readFile(file("tmp", "mein.hpt"));
    ASSERT_EQ(saved.size(), 400u);
    // Wipes the edits from memory, so the 200 and 300 read below can only have come from the file.
    Fenster_Grundlayout();
    Design_Laden(dos(7, "mein.hpt").c_str());
    EXPECT_EQ(Fenster_Lesen(8).x, 200);
    EXPECT_EQ(Fenster_Lesen(8).y, 300);
    EXPECT_EQ(Fenster_Lesen(8).shown, 0);
    EXPECT_EQ(Fenster_Lesen(13).w, 72);
    EXPECT_EQ(Fenster_Lesen(13).h, 25);
}

TEST_F(Designs, OnlyAWholeTableIsTaken) {
    // A valid design that differs from the built-in one at window 4, x 20 instead of 140. If a
    // file of the wrong size were taken even in part, the 20 would show.
    const auto other = [] {
        auto windows = datakit::qv57::defaultDesign();
        windows[4].x = 20;
        return datakit::qv57::designFile(windows);
    }();
    for (size_t size : {size_t(0), size_t(399), size_t(401), size_t(6520)}) {
        std::vector<uint8_t> bytes(other);
        bytes.resize(size, 0x55);
        write("kaputt.hpt", bytes);
        // Spoils the width before each load; otherwise the 72 could simply be left over from the
        // built-in layout.
        Fenster_Eintrag gauge = Fenster_Lesen(13);
        gauge.w = 1;
        Fenster_Schreiben(13, gauge);
        Design_Laden(dos(7, "kaputt.hpt").c_str());
        EXPECT_EQ(Fenster_Lesen(4).x, 140) << size << " bytes leave the table";
        EXPECT_EQ(Fenster_Lesen(13).w, 72) << "the gauge is set whatever the file";
    }
    Design_Laden(dos(7, "fehlt.hpt").c_str());
    EXPECT_EQ(Fenster_Lesen(4).x, 140);
    EXPECT_EQ(Fenster_Lesen(13).h, 25);
}

TEST_F(Designs, ALoadedDesignComesBackOntoTheDeskWithDistinctLevels) {
    // The first six values of a record are x, y, w, h, shown and level. Sizes are limited before
    // positions: window 9 shrinks from 5000 to 640 wide, which leaves x 0 as its only place, and
    // window 10 becomes 404 high, which forces y from 50 up to 36.
    auto windows = datakit::qv57::defaultDesign();
    windows[0] = {-500, 5, 100, 100, 1, 7, 0, 1};       // left of and above the screen
    windows[8] = {600, 900, 356, 118, 1, 7, 0, 1};      // below and right of it
    windows[1] = {2000000000, -9, -1, -1, 1, 200, 0, 0};  // a label far off
    windows[9] = {10, 50, 5000, -300, 7, 9, 0, 1};       // sizes no blit could take
    windows[10] = {10, 50, 152, 2000000000, 0, 10, 0, 1};
    write("weit.hpt", datakit::qv57::designFile(windows));
    Design_Laden(dos(7, "weit.hpt").c_str());
    EXPECT_EQ(Fenster_Lesen(0).x, 0);
    EXPECT_EQ(Fenster_Lesen(0).y, 36);
    EXPECT_EQ(Fenster_Lesen(8).x, 640 - 356);
    EXPECT_EQ(Fenster_Lesen(8).y, 440 - 118);
    EXPECT_EQ(Fenster_Lesen(1).w, -1) << "a label keeps its text size";
    EXPECT_LE(Fenster_Lesen(1).x, 639);
    EXPECT_EQ(Fenster_Lesen(1).y, 36);
    EXPECT_EQ(Fenster_Lesen(9).w, 640) << "no wider than the screen";
    EXPECT_EQ(Fenster_Lesen(9).h, 1);
    EXPECT_EQ(Fenster_Lesen(9).x, 0);
    EXPECT_EQ(Fenster_Lesen(9).shown, 1) << "shown is a flag";
    EXPECT_EQ(Fenster_Lesen(10).h, 440 - 36) << "no higher than the rows windows may use";
    EXPECT_EQ(Fenster_Lesen(10).y, 36);
    EXPECT_EQ(Fenster_Lesen(10).shown, 0);
    // Sorted levels must equal their own index, which rules out both duplicates and gaps. Windows
    // 0 and 8 both ask for level 7 and have to be told apart by their order.
    std::vector<int> levels;
    for (int n = 0; n < Fenster_Anzahl; ++n) levels.push_back(Fenster_Lesen(n).level);
    std::sort(levels.begin(), levels.end());
    for (int n = 0; n < Fenster_Anzahl; ++n) EXPECT_EQ(levels[size_t(n)], n);
    EXPECT_LT(Fenster_Lesen(0).level, Fenster_Lesen(8).level) << "the file's order among equal levels stays";
    EXPECT_EQ(Fenster_Lesen(1).level, 13) << "the highest level stays on top";
}

TEST(DesignNames, OnlyPlainShortNamesMakeFiles) {
    // Accepted names have one to eight characters; the good cases use letters, digits, underscore
    // and hyphen. Dots, blanks, path characters and bytes beyond ASCII are refused, so a caller
    // passes the bare name without an extension.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"design", true},    {"A", true},         {"a_b-9", true},   {"12345678", true},
                 {"", false},         {"123456789", false}, {"../x", false},  {"a b", false},
                 {"x.hpt", false},    {"c:\\x", false},     {"\x84rger", false}};
    for (const auto& c : cases) EXPECT_EQ(Design_Name_Gueltig(c.name), c.ok) << c.name;
    EXPECT_FALSE(Design_Name_Gueltig(nullptr));
}

class Mask : public menustest::FilesTest {
protected:
    // The global points into m_block, which dies with the fixture, so it must be cleared here or
    // it would dangle into the next test.
    void TearDown() override {
        Fenster_Maske = nullptr;
        FilesTest::TearDown();
    }
    std::vector<uint8_t> m_block = std::vector<uint8_t>(Masken_Bytes, 0);
};

TEST_F(Mask, TheDeskOutlineKeepsADraggedWindowOnTheDesk) {
    ASSERT_TRUE(datakit::writeFile(file("daten", "hmmask.dat"), datakit::qv57::hmmaskDat(datakit::qv57::deskMask())));
    Maske_Laden(m_block.data());
    Fenster_Maske = m_block.data();
    using datakit::qv57::deskLeft;
    using datakit::qv57::deskRight;
    // The right limit is exclusive: x plus width may equal deskRight. Vertically the window must
    // fit rows 36 to 440, so y 430 with height 50 moves up to 390.
    struct Case {
        int32_t x, y, w, h, want_x, want_y;
    } cases[] = {
        {300, 200, 100, 100, 300, 200},                          // inside: unchanged
        {0, 36, 100, 100, deskLeft(36), 36},                     // the narrower top row holds
        {600, 100, 100, 50, deskRight(100) - 100, 100},          // the top row's right edge
        {200, 10, 50, 50, 200, 36},                              // above row 36
        {200, 430, 50, 50, 200, 390},                            // below row 440
        {-50, 200, 72, 25, deskLeft(200), 200},
    };
    for (const auto& c : cases) {
        // The limiter changes x and y in place; working on copies keeps the starting position for
        // the failure message.
        int32_t x = c.x, y = c.y;
        Fenster_Begrenzen(&x, &y, c.w, c.h);
        EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
    }
}

TEST_F(Mask, WithoutAMaskInForceOnlyTheScreenAndRowsLimit) {
    // Two ways to have no mask in force: first a null pointer although the block is loaded, then a
    // block whose first row has a left edge of 0. In both, x 0 stays put and x 700 with width 100
    // stops at 540, the 640-pixel screen edge.
    for (bool zero_first : {false, true}) {
        std::vector<datakit::qv57::MaskRow> rows = datakit::qv57::deskMask();
        if (zero_first) rows[0].left = 0;
        ASSERT_TRUE(datakit::writeFile(file("daten", "hmmask.dat"), datakit::qv57::hmmaskDat(rows)));
        std::fill(m_block.begin(), m_block.end(), 0);
        Maske_Laden(m_block.data());
        Fenster_Maske = zero_first ? m_block.data() : nullptr;
        int32_t x = 0, y = 200;
        Fenster_Begrenzen(&x, &y, 100, 100);
        EXPECT_EQ(x, 0);
        x = 700;
        Fenster_Begrenzen(&x, &y, 100, 100);
        EXPECT_EQ(x, 540);
    }
    std::filesystem::remove(file("daten", "hmmask.dat"));
    // A non-zero filler makes a load that cleared the block visible too, not just one that filled
    // it.
    std::fill(m_block.begin(), m_block.end(), 7);
    Maske_Laden(m_block.data());
    EXPECT_EQ(m_block[0], 7) << "a missing file leaves the block";
}

}  // namespace
