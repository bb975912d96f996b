// The editor's input pop-ups, the file dialog and the copy of a manager picture.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "datakit/bytes.h"
#include "datakit/qv57/portraits.h"
#include "league/editor_daten.h"
#include "menus/datei_dialog.h"
#include "menus/editor_eingaben.h"
#include "menus/zugschirm.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/system/program_main.h"
#include "platform/system/files.h"
#include "start_fixture.h"

namespace {

using starttest::Player;
using starttest::With_Watchdog;

// The byte keeps a mark from 0 to 7 in bits 5-7 and four switches in bits 0-3. Mark 3 alone gives
// 3 << 5 = 0x60; mark 7 with all switches on gives 0xE0 + 0x0F = 0xEF.
TEST(StrengthByte, MarksAndSwitchesRebuildTheByte) {
    struct Case {
        uint8_t before;
        // -1 stands for no mark picked: bits 5-7 stay, and the low bits are not cleared first.
        int32_t mark;
        // A 2 sets the switch's bit, while 0 and 1 neither set nor clear it. The first entry
        // belongs to bit 3 and the last to bit 0, so {2, 0, 1, 0} with mark 0 turns 0x1F into
        // 0x08.
        int32_t choices[4];
        uint8_t after;
    } const cases[] = {
        {0xB6, -1, {0, 0, 0, 2}, 0xB7},  // only Technik: bit 0 set, bits 1-7 kept
        {0xB7, -1, {1, 1, 1, 1}, 0xB7},  // left choices set nothing
        {0xFF, 3, {0, 0, 0, 0}, 0x60},   // a mark clears bits 0-4
        {0x00, 7, {2, 2, 2, 2}, 0xEF},
        {0x1F, 0, {2, 0, 1, 0}, 0x08},
    };
    for (const Case& c : cases) EXPECT_EQ(Editor_Staerke_Byte(c.before, c.mark, c.choices), c.after) << int(c.before);
}

TEST(StadiumCapacity, SeventySixThousandOrMoreShowsZero) {
    // 75999 and 76000 lie on either side of the limit, so a comparison that is off by one fails
    // here.
    EXPECT_EQ(Editor_Kapazitaet_Anzeige(75999), 75999u);
    EXPECT_EQ(Editor_Kapazitaet_Anzeige(76000), 0u);
    EXPECT_EQ(Editor_Kapazitaet_Anzeige(80000), 0u);
}

TEST(ReplacedPictures, TheListsGrowAsTheyMust) {
    // Both lists are globals that outlive a test, so they are emptied before the counting and
    // again at the end for whichever test runs next.
    Editor_Wappen_Geaendert.clear();
    Editor_Portraets_Geaendert.clear();
    for (int i = 0; i < 300; ++i) Editor_Wappen_Merken(i);
    Editor_Portrait_Merken(2000);
    EXPECT_EQ(Editor_Wappen_Geaendert.size(), 300u);
    EXPECT_EQ(Editor_Wappen_Geaendert.back(), 299);
    EXPECT_EQ(Editor_Portraets_Geaendert, std::vector<int32_t>{2000});
    Editor_Wappen_Geaendert.clear();
    Editor_Portraets_Geaendert.clear();
}

class PopUps : public starttest::StartScreen {};

TEST_F(PopUps, TheTextFieldGivesItsTextOnlyWhenConfirmedAndPutsBackWhatItCovered) {
    // Read before the pop-up opens. The point lies 10 pixels inside the corner (200, 100), where
    // the box covers it.
    const uint16_t under = uint16_t(Get_Pixel(ScreenRP, 210, 110));
    char text[16] = "alt";
    int32_t answer = -1;
    {
        Player player([](Player& p) {
            // The typed letters replace the preset "alt" instead of being appended to it; 13 is
            // Return and confirms.
            for (int32_t k : {int32_t('n'), int32_t('e'), int32_t('u'), 13}) p.Key(k);
        });
        With_Watchdog("the text field", [&] { answer = Text_Feld_Eingabe(200, 100, text, 8); });
    }
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(text, "neu");
    EXPECT_EQ(uint16_t(Get_Pixel(ScreenRP, 210, 110)), under) << "the box is gone again";
    {
        Player player([](Player& p) {
            // 27 is Escape. The "x" typed before it stays in the field and must not reach the
            // caller's buffer.
            for (int32_t k : {int32_t('x'), 27}) p.Key(k);
        });
        With_Watchdog("the text field", [&] { answer = Text_Feld_Eingabe(200, 100, text, 8); });
    }
    EXPECT_EQ(answer, 0);
    EXPECT_STREQ(text, "neu") << "cancelled";
}

TEST_F(PopUps, AnEmptiedNameFieldKeepsTheOldName) {
    char name[20] = "Meier";
    {
        Player player([](Player& p) {
            // Five backspaces for the five letters of "Meier", so that Return confirms an empty
            // field.
            for (int32_t k : {8, 8, 8, 8, 8, 13}) p.Key(k);
        });
        With_Watchdog("the name field", [&] { Editor_Namensfeld(200, 100, name); });
    }
    EXPECT_STREQ(name, "Meier");
    {
        Player player([](Player& p) {
            for (int32_t k : {int32_t('K'), int32_t('o'), int32_t('c'), int32_t('h'), 13}) p.Key(k);
        });
        With_Watchdog("the name field", [&] { Editor_Namensfeld(200, 100, name); });
    }
    EXPECT_STREQ(name, "Koch");
}

TEST_F(PopUps, TheNationGridGivesTheLastValidNationAndNeverTheLastTwoFlags) {
    // Starts as 0, a valid nation, so the -1 expected below can only come from the call.
    int32_t nation = 0;
    {
        Player player([](Player& p) {
            // Cells are 25 by 16 pixels, eight to a row, and the nation is row * 8 + column. This
            // one is 7 * 8 + 6 = 62 and the next is 63, both past the last nation, 61.
            p.Hover(272, 230);  // row 7, column 6: not a nation
            p.Click(297, 230);  // column 7 neither
        });
        With_Watchdog("the nation grid", [&] { nation = Editor_Nation_Waehlen(100, 100); });
    }
    EXPECT_EQ(nation, -1) << "no nation was under the pointer: the caller keeps the old one";
    {
        Player player([](Player& p) {
            p.Hover(172, 118);  // row 0, column 2
            starttest::StartScreen::Keep("nation_grid");
            // The closing click lands on cell 62, which does not count, so the answer is still
            // nation 2 from the hover before.
            p.Click(272, 230);
        });
        With_Watchdog("the nation grid", [&] { nation = Editor_Nation_Waehlen(100, 100); });
    }
    EXPECT_EQ(nation, 2);
}

TEST_F(PopUps, TheColourGridWritesOneHalf) {
    // Half 1 is the low four bits and half 0 the high four. Colour 9 (2 * 4 + 1, four colours to a
    // row) turns 0xA5 into 0xA9 or 0x95, and the other half keeps its value.
    for (const auto& [half, after] : {std::pair{1, 0xA9}, {0, 0x95}}) {
        uint8_t byte = 0xA5;
        Player player([](Player& p) { p.Click(140, 160); });  // row 2, column 1: colour 9
        With_Watchdog("the colour grid", [&] { Editor_Farbe_Waehlen(100, 100, &byte, half); });
        EXPECT_EQ(byte, after) << half;
    }
}

TEST_F(PopUps, TheStrengthMarksAreSetByHovering) {
    uint8_t byte = 0x1F;
    Player player([](Player& p) {
        // Mark 3 turns 0x1F into 0x60, since a new mark drops the old switches; Technik then adds
        // bit 0, which gives 0x61.
        p.Hover(100 + 106 + 33 + 3, 100 + 6);  // mark 3
        p.Hover(100 + 120, 100 + 50);          // Technik
        starttest::StartScreen::Keep("strength");
        p.Click(100 + 120, 100 + 50);
    });
    With_Watchdog("the strength marks", [&] { Editor_Staerke_Setzen(100, 100, &byte); });
    EXPECT_EQ(byte, 0x61);
}

class EditorPopUps : public PopUps {
protected:
    void SetUp() override {
        PopUps::SetUp();
        // The working copy's memory has to exist before the data file is loaded into it.
        ASSERT_TRUE(Editor_Speicher_Anlegen());
        ASSERT_TRUE(Editor_Daten_Laden());
    }
    void TearDown() override {
        Editor_Speicher_Freigeben();
        PopUps::TearDown();
    }
};

TEST_F(EditorPopUps, TheStadiumTakesTheKindHoveredAndDropsAnImpossibleCapacity) {
    // Above the limit of 75999, so the pop-up shows 0, and 0 is what it writes back when it
    // closes.
    Editor_Daten->Basiswert[4] = 80000;
    Editor_Daten->Basisbyte[4] = 7;
    char name[30] = "Waldstadion";
    Player player([](Player& p) {
        // Kinds count from 0, so the third is stored as 2. Hovering is enough to choose it; the
        // right click below only ends the pop-up.
        p.Hover(388, 90 + 152 + 36);  // the third kind
        starttest::StartScreen::Keep("stadium");
        p.Click(200, 300, 1);
    });
    With_Watchdog("the stadium pop-up", [&] { Editor_Stadion_Eingabe(name, 4); });
    EXPECT_EQ(Editor_Daten->Basisbyte[4], 2);
    EXPECT_EQ(Editor_Daten->Basiswert[4], 0u);
    EXPECT_STREQ(name, "Waldstadion");
}

TEST_F(EditorPopUps, TheHomeRegionMovesOnlyOnLand) {
    // 900 is below the 480 lines of the screen, so the coordinates checked at the end must come
    // from a click.
    Editor_Daten->Ort_X[6] = 0;
    Editor_Daten->Ort_Y[6] = 900;
    char region[20] = "Nordheide";
    Player player([](Player& p) {
        p.Click(206, 86);   // the sea
        p.Click(346, 246);  // land
        starttest::StartScreen::Keep("home_region");
        p.Click(346, 246, 1);
    });
    With_Watchdog("the home region pop-up", [&] { Editor_Heimatregion_Waehlen(region, 6); });
    EXPECT_EQ(Editor_Daten->Ort_X[6], 346);
    EXPECT_EQ(Editor_Daten->Ort_Y[6], 246);
}

// The manager variant of the file dialog over a folder with a sub-folder and pictures.
class FileDialog : public starttest::StartScreen {
protected:
    void SetUp() override {
        StartScreen::SetUp();
        const auto pcx = datakit::qv57::managerPcx(4);
        // Seen by the dialog as C:\bilder. With "*.pcx" it lists [..], [innen] and a.pcx; b.txt is
        // filtered out and serves the copy test as a file that is no picture.
        std::filesystem::create_directories(m_root / "bilder" / "innen");
        ASSERT_TRUE(datakit::writeFile(m_root / "bilder" / "a.pcx", pcx));
        ASSERT_TRUE(datakit::writeFile(m_root / "bilder" / "b.txt", {1, 2, 3}));
        ASSERT_TRUE(datakit::writeFile(m_root / "bilder" / "innen" / "bild.pcx", pcx));
        Get_Cur_Dir(m_before);
    }
    // Runs the dialog while the script clicks and returns its answer; the chosen path is left in
    // m_result. Entering folders must not change the program's current folder, which is compared
    // with the one noted in SetUp.
    int32_t run(const std::function<void(Player&)>& script) {
        int32_t answer = -1;
        Player player(script);
        With_Watchdog("the file dialog", [&] {
            answer = Manager_Bild_Dialog(290, 80, "C:\\bilder\\", "*.pcx", m_result, sizeof m_result);
        });
        char after[512] = {};
        Get_Cur_Dir(after);
        EXPECT_STREQ(after, m_before) << "the program's folder is the one before";
        return answer;
    }
    static void line(Player& p, int i) { p.Click(520, 164 + 10 * i + 4); }
    char m_before[512] = {};
    char m_result[256] = {};
};

TEST_F(FileDialog, AFolderIsEnteredAndAFileLoaded) {
    EXPECT_EQ(run([](Player& p) {
                  line(p, 1);  // [innen] after [..]
                  // The same line now means something else: inside innen the list is only [..] and
                  // bild.pcx.
                  line(p, 1);  // bild.pcx
                  starttest::StartScreen::Keep("file_dialog");
                  p.Click(420, 164);  // Laden
              }),
              1);
    EXPECT_STREQ(m_result, "C:\\bilder\\innen\\bild.pcx");
}

TEST_F(FileDialog, TheParentFolderAndTheRightButton) {
    EXPECT_EQ(run([](Player& p) {
                  line(p, 1);  // [innen]
                  line(p, 0);  // [..]: back in bilder
                  line(p, 2);  // a.pcx, the only picture there
                  p.Click(500, 250);  // back to the list
                  // The right button answers 0 although a path is already in the buffer, so a
                  // caller has to go by the answer and not by the text.
                  p.Click(500, 250, 1);
              }),
              0);
    EXPECT_STREQ(m_result, "C:\\bilder\\a.pcx") << "the result keeps the path the choice wrote";
}

// The plain variant as the designs and settings load it: the parent folder, the folders in
// brackets, then the matching files, printed dark and plain on the dialog's light art (an
// outline, colour 1 around each letter, smears such lines into dark blobs).
TEST_F(FileDialog, ThePlainVariantPrintsItsLinesPlain) {
    // With these two folders the list has five lines, which is the height of the area counted
    // below.
    std::filesystem::create_directories(m_root / "bilder" / "spiel0");
    std::filesystem::create_directories(m_root / "bilder" / "spiel1");
    // Written by the player's script and read by the test, hence atomic. The -1 makes the checks
    // fail if the script never gets as far as counting.
    std::atomic<int> letters{-1}, outline{-1};
    int32_t answer = -1;
    {
        Player player([&](Player& p) {
            p.Hover(148 + 150, 140 + 64 + 10 * 2 + 4);
            starttest::StartScreen::Keep("file_dialog_plain");
            int dark = 0, edge = 0;
            for (int y = 140 + 64; y < 140 + 64 + 10 * 5; ++y)
                for (int x = 148 + 110; x < 148 + 300; ++x) {
                    const uint16_t c = uint16_t(Get_Pixel(ScreenRP, x, y));
                    dark += c == 0x0821, edge += c == 0x0001;
                }
            letters = dark, outline = edge;
            // Closes the dialog, so the pixels have to be counted before it.
            p.Click(300, 300, 1);
        });
        With_Watchdog("the file dialog", [&] {
            answer = Datei_Laden_Dialog(148, 140, "C:\\bilder\\", "*.pcx", m_result, sizeof m_result);
        });
    }
    EXPECT_EQ(answer, 0) << "the right button ends it without a file";
    EXPECT_GT(letters.load(), 60) << "[..], [innen], [spiel0], [spiel1] and a.pcx";
    EXPECT_EQ(outline.load(), 0);
}

TEST_F(FileDialog, OnlyAPictureReplacesAManagersPortrait) {
    const auto stock = datakit::readFile(folder(19) / "m04.pcx");
    // Two empty reads would compare equal and prove nothing about an untouched file.
    ASSERT_FALSE(stock.empty());
    // A file that exists but is no picture, then one that does not exist: both answer 0 and leave
    // m04.pcx as it was.
    EXPECT_EQ(Manager_Bild_Kopieren("C:\\bilder\\b.txt", 4), 0);
    EXPECT_EQ(Manager_Bild_Kopieren("C:\\bilder\\fehlt.pcx", 4), 0);
    EXPECT_EQ(datakit::readFile(folder(19) / "m04.pcx"), stock);
    // The number picks the target, 3 for m03.pcx, and the picture arrives there byte for byte.
    EXPECT_EQ(Manager_Bild_Kopieren("C:\\bilder\\innen\\bild.pcx", 3), 1);
    EXPECT_EQ(datakit::readFile(folder(19) / "m03.pcx"), datakit::readFile(m_root / "bilder" / "innen" / "bild.pcx"));
}

}  // namespace
