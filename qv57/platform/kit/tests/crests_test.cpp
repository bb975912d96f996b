// Crests and flags of the clubs in their sizes, the icons in the normal and the low-memory
// mode, the hands, and importing and restoring a crest in a temporary installation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/kit2_art.h"
#include "datakit/qv57/pcx.h"
#include "kit_fixture.h"
#include "league/spieldaten.h"
#include "match/desk.h"
#include "menus/zugschirm.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/crests.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"

namespace {

using kittest::KitTest;
using qv57test::Pixel16;

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class CrestsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(datakit::qv57::writeCrestFiles(m_root, 8, false));
        words.assign(419, 0);
        for (int t = 0; t < 419; ++t) words[size_t(t)] = uint16_t(t);
        old_words = Team_Wappen;
        Team_Wappen = words.data();
        picture = Pattern(0x2965);
        Load_Flag_Strip();
        Load_Wappen_Icons();
    }
    void TearDown() override {
        Team_Wappen = old_words;
        Free_Wappen_Icons();
        Free_Flag_Strip();
        if (picture) Free_RP(picture);
        KitTest::TearDown();
    }
    // Pixels of a w x h area of the picture that differ from what the picture shows through a
    // transparent source (0 shows the pattern).
    int32_t Differing(RastPort* source, int32_t sx, int32_t sy, int32_t x, int32_t y, int32_t w, int32_t h) {
        RastPort* plain = Pattern(0x2965);
        int32_t n = 0;
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const uint16_t s = Pixel16(source, sx + i, sy + j);
                n += Pixel16(picture, x + i, y + j) != (s ? s : Pixel16(plain, x + i, y + j));
            }
        Free_RP(plain);
        return n;
    }
    std::vector<uint16_t> words;
    uint16_t* old_words = nullptr;
    RastPort* picture = nullptr;
};

TEST_F(CrestsTest, ClubsHaveCrestsOrTheirNationsFlags) {
    words[45] = 6;
    const struct {
        int32_t club, number, is_flag;
    } cases[] = {
        {45, 7, 0}, {0, 1, 0}, {89, 90, 0}, {138, 139, 0}, {167, 168, 0},
        {357 + 12, 12, 1}, {357, 0, 1}, {4095, 4095 - 357, 1},
        {90, Verein_Nation(90), 1}, {100, Verein_Nation(100), 1}, {168, Verein_Nation(168), 1},
    };
    for (const auto& c : cases) {
        int32_t is_flag = -1;
        EXPECT_EQ(Get_Wappen_Nr(c.club, &is_flag), c.number) << c.club;
        EXPECT_EQ(is_flag, c.is_flag) << c.club;
    }
}

TEST_F(CrestsTest, CrestsAndFlagsAreDrawnAt56Pixels) {
    words[45] = 6;
    Draw_Wappen(45, picture, 10, 10);
    RastPort* crest = Open_Lock_RP(56, 56, 16);
    const auto expected = datakit::qv57::drawCrest(7, 56);
    std::memcpy(crest->bitmap->plane, expected.px.data(), 56 * 56 * 2);
    EXPECT_EQ(Differing(crest, 0, 0, 10, 10, 56, 56), 0);
    // Numbers above 130 read entry 0.
    Draw_Wappen_Nr(140, picture, 100, 10);
    const auto entry0 = datakit::qv57::drawCrest(131, 56);
    std::memcpy(crest->bitmap->plane, entry0.px.data(), 56 * 56 * 2);
    EXPECT_EQ(Differing(crest, 0, 0, 100, 10, 56, 56), 0);
    Free_RP(crest);
    // A national team: its large flag squeezed to 56 x 56.
    Draw_Wappen(357 + 12, picture, 200, 10);
    RastPort* flag = Load_Gfx(822 + 12);
    RastPort* squeezed = Open_Lock_RP(56, 56, 16);
    Blit_Scaled(flag, squeezed, 56, 56);
    EXPECT_EQ(Hash(picture, 200, 10, 56, 56), Hash(squeezed));
    // 357: the strip of small flags squeezed.
    Draw_Wappen_Nr(357, picture, 300, 10);
    Blit_Scaled(Flag_Strip, squeezed, 56, 56);
    EXPECT_EQ(Hash(picture, 300, 10, 56, 56), Hash(squeezed));
    Free_RP(flag);
    Free_RP(squeezed);
    Keep(picture, "kit2_crests");
    // A crest that cannot be read: a grey square.
    std::filesystem::remove(folder(11) / "wappen.img");
    Draw_Wappen(45, picture, 400, 10);
    for (auto [x, y] : {std::pair{400, 10}, std::pair{455, 65}, std::pair{428, 38}}) EXPECT_EQ(Pixel16(picture, x, y), 31503);
}

TEST_F(CrestsTest, SmallCrestsComeFromTheIconSheetOrTheLowMemoryFile) {
    ASSERT_NE(Wappen_Icons, nullptr);
    RastPort* sheet = Load_All_Image(Make_Path("wapicons.all", 2), nullptr, 16);
    Make_Transparent(sheet);
    words[80] = 119;  // crest 120: its cell lies in the fifth row of the sheet
    Draw_Wappen_Klein(80, picture, 20, 20);
    EXPECT_EQ(Differing(sheet, 119 % 26 * 24, 119 / 26 * 24, 20, 20, 24, 24), 0);
    // A flag club: the small flag at (3, 6) of a transparent square.
    Draw_Wappen_Klein(357 + 5, picture, 60, 20);
    EXPECT_EQ(Hash(picture, 63, 26, 18, 12), Hash(Flag_Strip, 18 * 5, 0, 18, 12));
    RastPort* plain = Pattern(0x2965);
    EXPECT_EQ(Pixel16(picture, 60, 20), Pixel16(plain, 60, 20));
    // In the low-memory mode the icons are written once to lomemwap.img, from the whole sheet.
    Free_Wappen_Icons();
    Low_Memory_Mode = 1;
    Load_Wappen_Icons();
    EXPECT_EQ(Wappen_Icons, nullptr);
    EXPECT_EQ(std::filesystem::file_size(folder(9) / "lomemwap.img"), 131u * 1152u);
    Blit(plain, 0, 0, 640, 480, picture, 0, 0);
    Draw_Wappen_Klein(80, picture, 20, 20);
    EXPECT_EQ(Differing(sheet, 119 % 26 * 24, 119 / 26 * 24, 20, 20, 24, 24), 0);
    const auto written = std::filesystem::last_write_time(folder(9) / "lomemwap.img");
    Load_Wappen_Icons();  // an existing file is left alone
    EXPECT_EQ(std::filesystem::last_write_time(folder(9) / "lomemwap.img"), written);
    Low_Memory_Mode = 0;
    Free_RP(plain);
    Free_RP(sheet);
}

TEST_F(CrestsTest, LargeCrestsStripsFlagsAndHands) {
    Draw_Wappen_Gross(3, picture, 100, 100);
    RastPort* large = Load_All_Image(Make_Path("004t.all", 11), nullptr, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(Differing(large, 0, 0, 100, 100, 256, 256), 0);
    Free_RP(large);
    const uint64_t before = Hash(picture);
    Draw_Wappen_Gross(357 + 3, picture, 100, 100);  // flags have no large crest
    EXPECT_EQ(Hash(picture), before);
    int32_t is_flag = -1;
    RastPort* strip = LoadWapp(3, 16, &is_flag);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(is_flag, 0);
    EXPECT_EQ(strip->bitmap->width, 3584);
    Free_RP(strip);
    strip = LoadWapp(357 + 8, 15, &is_flag);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(is_flag, 1);
    EXPECT_EQ(strip->bitmap->width, 960);
    EXPECT_EQ(strip->bitmap->BitPlanes, 15);
    Free_RP(strip);
    // Small flags copy opaquely; scaled flags transparently.
    Draw_Flagge_Klein(picture, 7, 300, 300);
    EXPECT_EQ(Hash(picture, 300, 300, 18, 12), Hash(Flag_Strip, 18 * 7, 0, 18, 12));
    Draw_Flagge(picture, 4, 400, 300, 30, 20);
    RastPort* flag = Load_Gfx(825);
    RastPort* scaled = Open_Lock_RP(30, 20, 16);
    Blit_Scaled(flag, scaled, 30, 20);
    EXPECT_EQ(Hash(picture, 400, 300, 30, 20), Hash(scaled));
    Free_RP(flag);
    Free_RP(scaled);
    // Hand 2 from hand.img.
    const auto hands = ReadAll(folder(2) / "hand.img");
    ASSERT_EQ(hands.size(), 5u * 6480u);
    RastPort* hand = Open_Lock_RP(60, 54, 16);
    std::memcpy(hand->bitmap->plane, hands.data() + 2 * 6480, 6480);
    Draw_Hand(2, picture, 500, 100);
    EXPECT_EQ(Differing(hand, 0, 0, 500, 100, 60, 54), 0);
    Free_RP(hand);
}

TEST_F(CrestsTest, TheMainScreensCrestStartsAgainForTheManagersNewClub) {
    const uint16_t was = Manager_Verein(0);
    const uint8_t manager = Aktueller_Manager, low = Low_Memory_Mode, still = Spielfunktionen[10];
    Aktueller_Manager = 0, Low_Memory_Mode = 0, Spielfunktionen[10] = 0;
    Manager_U16_Setzen(0, MD::Verein, 3);
    Zugphase_Aktiv = 1;
    Wappen_Starten(3);
    ASSERT_NE(Hauptwappen.streifen, nullptr);
    EXPECT_EQ(Anim_Slots[0].strip, Hauptwappen.streifen);
    EXPECT_EQ(Anim_Slots[0].frame_count, 64);
    // A change to a national team: the club's frames stop, the flag waves in their place.
    Manager_U16_Setzen(0, MD::Verein, 357 + 8);
    Wappen_Anzeige_Erneuern();
    ASSERT_NE(Hauptwappen.streifen, nullptr);
    EXPECT_EQ(Anim_Slots[0].strip, Hauptwappen.streifen);
    EXPECT_EQ(Anim_Slots[0].frame_count, 16);
    EXPECT_EQ(Anim_Slots[0].w, 60);
    EXPECT_EQ(Hauptwappen.frames, 16);
    EXPECT_NE(Anim_Slots[0].active.load(), 0);
    // Back to a club: its own frame size again.
    Manager_U16_Setzen(0, MD::Verein, 3);
    Wappen_Anzeige_Erneuern();
    EXPECT_EQ(Anim_Slots[0].frame_count, 64);
    EXPECT_EQ(Hauptwappen.frame_w, 56);
    Wappen_Anhalten();
    EXPECT_EQ(Hauptwappen.streifen, nullptr);
    EXPECT_EQ(Anim_Slots[0].active.load(), 0);
    // Outside a turn no one would free a strip: the crest is drawn still.
    Zugphase_Aktiv = 0;
    Wappen_Anzeige_Erneuern();
    EXPECT_EQ(Hauptwappen.streifen, nullptr);
    EXPECT_EQ(Anim_Slots[0].strip, nullptr);
    Manager_U16_Setzen(0, MD::Verein, was);
    Aktueller_Manager = manager, Low_Memory_Mode = low, Spielfunktionen[10] = still;
}

TEST_F(CrestsTest, ImportWritesEveryFormAndRestoreBringsTheCdsBack) {
    words[45] = 6;  // crest 7
    BackgroundRP = Pattern(0x1111);
    Background2RP = Pattern(0x2222);
    const uint64_t back1 = Hash(BackgroundRP), back2 = Hash(Background2RP);
    // A 100 x 80 picture: a red field with a blue band; its first pixel, green, is the one that
    // becomes transparent.
    std::vector<uint8_t> rgb(100 * 80 * 3);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool band = y >= 50 && y < 60;
            uint8_t* p = &rgb[size_t(y * 100 + x) * 3];
            p[0] = band ? 20 : 230, p[1] = band ? 40 : 30, p[2] = band ? 220 : 30;
        }
    rgb[0] = 0, rgb[1] = 250, rgb[2] = 0;
    const auto pcx_path = m_root / "import.pcx";
    ASSERT_TRUE(datakit::writeFile(pcx_path, datakit::qv57::pcx24(100, 80, rgb)));
    const auto crest_file_before = ReadAll(folder(11) / "wappen.img");
    EXPECT_FALSE(Import_Wappen("import.pcx", 357 + 3));  // a flag club
    ASSERT_TRUE(Import_Wappen("import.pcx", 45));
    ASSERT_NE(BackgroundRP, nullptr);
    EXPECT_EQ(Hash(BackgroundRP), back1);
    EXPECT_EQ(Hash(Background2RP), back2);
    // wappen.img: entry 7 changed, the others not.
    const auto crest_file = ReadAll(folder(11) / "wappen.img");
    ASSERT_EQ(crest_file.size(), crest_file_before.size());
    EXPECT_FALSE(std::equal(crest_file.begin() + 7 * 12544, crest_file.begin() + 8 * 12544, crest_file_before.begin() + 7 * 12544));
    EXPECT_TRUE(std::equal(crest_file.begin(), crest_file.begin() + 7 * 12544, crest_file_before.begin()));
    // The rotating strip: frame widths by the frame's number, centred in the cell.
    RastPort* strip = Load_All_Image(Make_Path("w07.all", 11), nullptr, 16);
    ASSERT_NE(strip, nullptr);
    auto width_of_frame = [&](int i, int* first) {
        int w = 0;
        *first = -1;
        for (int x = 0; x < 56; ++x)
            if (Pixel16(strip, 56 * i + x, 28)) {
                if (*first < 0) *first = x;
                ++w;
            }
        return w;
    };
    int first = 0;
    EXPECT_EQ(width_of_frame(16, &first), 28);
    EXPECT_EQ(first, 14);
    EXPECT_EQ(width_of_frame(31, &first), 55);
    EXPECT_EQ(width_of_frame(32, &first), 56);
    EXPECT_EQ(width_of_frame(33, &first), 55);
    EXPECT_EQ(width_of_frame(0, &first), 1);
    EXPECT_EQ(width_of_frame(63, &first), 1);
    Free_RP(strip);
    RastPort* large = Load_All_Image(Make_Path("007t.all", 11), nullptr, 15);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->bitmap->width, 256);
    Free_RP(large);
    // The icon in the sheet (reloaded in memory) shows the red field.
    Draw_Wappen_Klein(45, picture, 0, 0);
    EXPECT_EQ(Pixel16(picture, 12, 12), Pixel16(Wappen_Icons, 6 * 24 + 12, 12));
    EXPECT_GT((Pixel16(picture, 12, 12) >> 11) & 31, 20);

    // Back from the CD: every file as it was.
    ASSERT_TRUE(Restore_Wappen(45));
    EXPECT_EQ(ReadAll(folder(11) / "wappen.img"), crest_file_before);
    EXPECT_EQ(ReadAll(folder(11) / "w07.all"), ReadAll(m_root / "CD/QV57/wappen/w07.all"));
    EXPECT_EQ(ReadAll(folder(11) / "007t.all"), ReadAll(m_root / "CD/QV57/wappen/007t.all"));
    Draw_Wappen_Klein(45, picture, 0, 0);
    RastPort* cd_sheet = Load_All_Image("CD\\QV57\\grafik\\wapicons.all", nullptr, 16);
    ASSERT_NE(cd_sheet, nullptr);
    EXPECT_EQ(Pixel16(picture, 12, 12), Pixel16(cd_sheet, 6 * 24 + 12, 12));
    Free_RP(cd_sheet);
    // Without the CD: false, and the local crest file is left alone.
    std::filesystem::remove_all(m_root / "CD" / "QV57" / "wappen");
    EXPECT_FALSE(Restore_Wappen(45));
    EXPECT_EQ(ReadAll(folder(11) / "wappen.img"), crest_file_before);
}

}  // namespace
