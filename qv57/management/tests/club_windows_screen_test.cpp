// The club windows on a headless screen: both table pages of the team information window, both
// pages of the player card and the club information window as the player sees them, their
// backgrounds with and without the memory for the dimmed screen, and the screens and pictures
// each window puts back when it closes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/kit_art.h"
#include "league/tabelle.h"
#include "management/spielerkarte.h"
#include "management/team_info.h"
#include "management/trainingsmarken.h"
#include "management/vereinsinfo.h"
#include "match/tests/screen_fixture.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/system/memory.h"

namespace {

// Each test runs against the emulated 640 by 480 screen: it fills ScreenRP with a known colour or
// stripes, then draws a page directly or opens the whole window, and judges the result by counting
// or comparing pixels. A window that waits for the player runs on the test's own thread while a
// second thread does the clicking. The memory tests fill the M_Alloc heap first, so that the
// windows take their low-memory paths.
class ClubWindowScreen : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n : {515, 516, 797, 911, 958, 686, 687, 688, 689, 690, 691}) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        // An earlier test's session may have left the training marks loaded; its memory went
        // with that session.
        Trainingsmarken_Bild = nullptr;
        ScreenTest::SetUp();
        for (int n : {29, 41, 42})
            ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / ("alpha" + std::to_string(n) + ".img"),
                                           datakit::qv57::alphaShapeImg(n)));
        // Opened at 16 bits and kept if already there; pattern() and bytes() rely on exactly two
        // bytes per pixel and no gap between rows.
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (!*rp) *rp = Open_Lock_RP(640, 480, 16);
        Aktueller_Manager = 0;
        Fenster_Protokoll.clear();
    }
    void TearDown() override {
        // The hogged blocks are freed here, so a test that an assertion cut short still gives them
        // back before the base class tears the session down.
        for (void* p : m_hogs) M_Free(p);
        release();
        Trainingsmarken_Freigeben();
        ScreenTest::TearDown();
    }
    // Leaves less than the dimmed background's block free.
    void hog() {
        // Each round takes a little over half of the largest block, so the rest of that block is
        // smaller than the piece taken: of 1000 bytes it takes 516 and leaves at most 484. The
        // loop ends once no block reaches Dunkel_Speicher, or when an allocation fails.
        while (M_Largest_Free() >= Dunkel_Speicher)
            if (void* p = M_Alloc(M_Largest_Free() / 2 + 16)) m_hogs.push_back(p);
            else break;
    }
    static void pattern(RastPort* rp, uint16_t seed) {
        auto* px = reinterpret_cast<uint16_t*>(rp->bitmap->plane);
        // The step of 7 makes neighbouring pixels differ, so a picture put back shifted by a pixel
        // or a row is noticed. Different seeds keep the two backgrounds apart: with 11 and 23 the
        // same pixel differs by 12.
        for (int i = 0; i < 640 * 480; ++i) px[i] = uint16_t(seed + i * 7);
    }
    static std::vector<uint8_t> bytes(RastPort* rp) {
        return std::vector<uint8_t>(rp->bitmap->plane, rp->bitmap->plane + 640 * 480 * 2);
    }
    static std::vector<uint8_t> screen() {
        std::vector<uint8_t> px(640 * 480 * 2);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint16_t c = matchtest::pixel(ScreenRP, x, y);
                // Low byte first, so 0x7BEF is stored as EF 7B; pixel (1, 0) lands in bytes 2 and
                // 3.
                px[size_t(2 * (y * 640 + x))] = uint8_t(c), px[size_t(2 * (y * 640 + x) + 1)] = uint8_t(c >> 8);
            }
        return px;
    }
    // Closes a window with the right button, clicked until the window returns.
    template <typename Fn>
    static void close_with_right_button(Fn window) {
        // The window call blocks until the window closes, so the clicks must come from another
        // thread. They repeat because a single click might come before the window is waiting for
        // one. The flag has to be set before the join, or the clicking loop would never end.
        std::atomic<bool> done{false};
        std::thread player([&done] {
            while (!done) {
                click(320, 200, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                release();
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
        window();
        done = true;
        player.join();
        release();
    }
    void rows_of(uint16_t club) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        // The card finds its player through this base slot plus the row number, and through the
        // table's row ids, so both must describe the same squad.
        Spielerkarte_Basis_Slot = first;
        Clear_Table_Row_Ids();
        for (int k = 0; k < count; ++k) Push_Table_Row_Id(Kader_Slots[first + k]);
    }
    std::vector<void*> m_hogs;
};

TEST_F(ClubWindowScreen, BothTablePagesOfTheOwnClub) {
    ASSERT_TRUE(Team_Info_Anlegen());
    Tabelle_Titel_Setzen("Team-Information", "Test");
    // Screen and background get the same colour, so each differing pixel counted below was drawn
    // by the page.
    Bar(BackgroundRP, 0, 0, 640, 480, 0x2104);
    Bar(ScreenRP, 0, 0, 640, 480, 0x2104);
    Get_Tabelle_Daten_A(ScreenRP, BackgroundRP, human());
    const int rows = Team_Zeilen.anzahl;
    ASSERT_GT(rows, 8);
    const int top = 60 + Team_Info_Oben(rows);
    EXPECT_NE(matchtest::pixel(ScreenRP, 110, top + 8), 0x2104) << "the header band";
    // The rows start 18 pixels below the table's top and are 14 pixels high each; 10 rows make an
    // area of 440 by 140.
    EXPECT_GT(matchtest::differing(ScreenRP, 100, top + 18, 440, 14 * rows, 0x2104), 1000);
    keep("team_info_daten_a");
    Get_Tabelle_Daten_B(ScreenRP, BackgroundRP, human());
    keep("team_info_daten_b");
    Team_Info_Freigeben();
}

TEST_F(ClubWindowScreen, ATeamWithoutRowsShowsItsNotice) {
    ASSERT_TRUE(Team_Info_Anlegen());
    Bar(BackgroundRP, 0, 0, 640, 480, 0x2104);
    Bar(ScreenRP, 0, 0, 640, 480, 0x2104);
    Get_Tabelle_Daten_A(ScreenRP, BackgroundRP, 200);
    EXPECT_EQ(Team_Zeilen.anzahl, 0);
    // The notice stands where the row of a one-row table would be: 60 + 156 + 18 gives y 234.
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60 + Team_Info_Oben(1) + 18, 440, 12, 0x2104), 100);
    Team_Info_Freigeben();
}

TEST_F(ClubWindowScreen, BothPagesOfThePlayerCard) {
    rows_of(human());
    uint8_t* e = Aufstellung[0][3];
    // Three series of different shape: the first climbs from 40 to 180, the second falls from 120
    // to 85, the third repeats 60, 80, 100. The statistics page must then report eight points.
    for (int i = 0; i < 8; ++i) {
        e[AE::Verlauf_Wert + i] = uint8_t(40 + 20 * i);
        e[AE::Verlauf_AB + i] = uint8_t(120 - 5 * i);
        e[AE::Verlauf_C + i] = uint8_t(60 + (i % 3) * 20);
    }
    Manager_Daten[0][663] = 8;
    Bar(ScreenRP, 0, 0, 640, 480, 0x4208);
    Spielerkarte_Daten_Zeigen(3);
    EXPECT_GT(matchtest::differing(ScreenRP, 90, 20, 460, 450, 0x4208), 100000);
    keep("spielerkarte_daten");
    Bar(ScreenRP, 0, 0, 640, 480, 0x4208);
    Spielerkarte_Statistik_Zeigen(3);
    EXPECT_EQ(Statistik_Kurven[0].anzahl, 8);
    keep("spielerkarte_statistik");
}

TEST_F(ClubWindowScreen, TheClubWindowDimsTheScreenOrLaysItsPictureOver) {
    const uint16_t other = uint16_t(human() + 1);
    // 255 marks a result slot as empty. The two filled ones read as goals in the high and low half
    // of the byte, 2:1 and 1:3.
    std::memset(Manager_Verein_Info[0][other], 255, 10);
    Manager_Verein_Info[0][other][5] = 0x21;
    Manager_Verein_Info[0][other][0] = 0x13;
    Bar(ScreenRP, 0, 0, 640, 480, 0x7BEF);
    Vereinsinfo_Zeigen(other, 1);
    keep("vereinsinfo");
    EXPECT_GT(matchtest::differing(ScreenRP, 120, 330, 150, 40, 0x7BEF), 5000) << "the whole screen dimmed";
    RastPort* over = Load_Gfx(797);
    ASSERT_NE(over, nullptr);
    // The expected colour is read from the picture itself, before hog() takes the memory that
    // loading it needs.
    const uint16_t panel = uint16_t(Get_Pixel(over, 95, 470 - 6));
    Free_RP(over);
    hog();
    Bar(ScreenRP, 0, 0, 640, 480, 0x7BEF);
    Vereinsinfo_Zeigen(other, 1);
    EXPECT_EQ(matchtest::pixel(ScreenRP, 600, 470), 0x7BEF) << "outside the picture's panel";
    EXPECT_EQ(matchtest::pixel(ScreenRP, 95, 464), panel);
}

TEST_F(ClubWindowScreen, TheClubWindowRestoresTheScreenAndKeepsTheView) {
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    // The stripe colours run 0, 0x3333, 0x6666, 0x2222 and so on, repeating after 21 rows, so a
    // strip restored at the wrong height does not match.
    for (int y = 0; y < 480; y += 3) Bar(ScreenRP, 0, y, 640, 1, uint16_t(0x1111 * (y % 7)));
    const auto before = screen();
    Vereinsinfo_Ansicht = 3;
    close_with_right_button([] { Vereinsinfo(0, uint16_t(human() + 2)); });
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(Vereinsinfo_Ansicht, 3);
    Vereinsinfo_Ansicht = 1;
}

TEST_F(ClubWindowScreen, TheCardPutsTheScreenAndTheRowIdsBack) {
    rows_of(human());
    // An extra id that does not come from the squad's slots: the card must bring back the list as
    // it was, not one rebuilt from the squad.
    Push_Table_Row_Id(4000);
    std::vector<int32_t> ids;
    for (int n = 0; Get_Table_Row_Id(n) >= 0; ++n) ids.push_back(Get_Table_Row_Id(n));
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    for (int x = 0; x < 640; x += 4) Bar(ScreenRP, x, 0, 2, 480, 0x3186);
    const auto before = screen();
    int32_t result = -1;
    close_with_right_button([&result] { result = Spielerkarte(1, 2); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(screen(), before);
    std::vector<int32_t> after;
    for (int n = 0; Get_Table_Row_Id(n) >= 0; ++n) after.push_back(Get_Table_Row_Id(n));
    EXPECT_EQ(after, ids);
}

// The table reaches down over the top of the first button row ("Daten A", "Daten B",
// "Zurück" at y 420): the buttons stand whole over it, also after a page change.
TEST_F(ClubWindowScreen, TheTeamWindowsButtonsStandWholeOverItsTable) {
    Bar(BackgroundRP, 0, 0, 640, 480, 0x2104);
    Bar(ScreenRP, 0, 0, 640, 480, 0x2104);
    // Until a table other than `before` is shown with the buttons' upper half whole under its
    // lowest rows (while the table is faded in or laid over them, they are cut).
    auto whole = [](uint64_t before) {
        // The deadline turns a table that never appears into a false result instead of a test that
        // hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const bool table = matchtest::differing(ScreenRP, 100, 60, 440, 300, 0x2104) > 40000 &&
                               matchtest::area_hash(ScreenRP, 100, 60, 440, 300) != before;
            // The strip is 270 by 8, that is 2160 pixels, so more than 1500 changed ones mean that
            // the table has not cut the buttons.
            if (table && matchtest::differing(ScreenRP, 178, 421, 270, 8, 0x2104) > 1500) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    bool first = false, after_change = false;
    std::thread player([&] {
        first = whole(0);
        keep("team_info_buttons");
        // Taken before the click, so that the second wait can tell page B from the page still on
        // the screen.
        const uint64_t page_a = matchtest::area_hash(ScreenRP, 100, 60, 440, 300);
        click(276 + 30, 426);  // "Daten B"
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release();
        // The pointer moves out of both measured areas.
        move(600, 300);
        after_change = whole(page_a);
        // The flag belongs to the window's thread, hence the atomic read; the clicking stops as
        // soon as it drops to 0, or after 200 tries.
        for (int i = 0; i < 200 && std::atomic_ref<uint8_t>(Team_Info_Offen).load(); ++i) {
            click(320, 200, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            release();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    Team_Info(1, human());
    player.join();
    release();
    EXPECT_TRUE(first);
    EXPECT_TRUE(after_change);
}

TEST_F(ClubWindowScreen, TheTeamWindowPutsScreenAndBackgroundsBackByteForByte) {
    for (bool starved : {false, true}) {
        pattern(BackgroundRP, 11);
        pattern(Background2RP, 23);
        Bar(ScreenRP, 0, 0, 640, 480, 0);
        for (int y = 0; y < 480; y += 5) Bar(ScreenRP, 0, y, 640, 2, 0x5555);
        const auto screen_before = screen(), back = bytes(BackgroundRP), back2 = bytes(Background2RP);
        if (starved) {
            while (void* p = M_Alloc(std::max(M_Largest_Free() - 64, 16))) m_hogs.push_back(p);
            EXPECT_FALSE(Team_Info_Anlegen()) << "the window's pictures cannot be had";
            Team_Info_Freigeben();
        }
        close_with_right_button([] { Team_Info(1, human()); });
        for (void* p : m_hogs) M_Free(p);
        // Emptied so that TearDown does not free the same blocks again.
        m_hogs.clear();
        EXPECT_EQ(screen(), screen_before) << starved;
        EXPECT_EQ(bytes(BackgroundRP), back) << starved;
        EXPECT_EQ(bytes(Background2RP), back2) << starved;
        EXPECT_EQ(Team_Info_Offen, 0);
    }
}

}  // namespace
