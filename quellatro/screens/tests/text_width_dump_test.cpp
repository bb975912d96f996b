// The developer's text-width report "Tobrin.txt": the business names, the headlines and the
// newspaper names with their widths in the fonts that show them, starred where too wide.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "city/city.h"
#include "host/files.h"
#include "screens/screen_layout.h"
#include "shell/text.h"
#include "screen_fixture.h"

namespace {

// Fills a small economy with known names, has the screen write its width report, then reads the
// file back and compares it line by line. The expected lines are measured with the screen's own
// fonts and layouts, so the test pins the report's order, format and stars rather than pixel
// numbers. The base fixture opens the screens at 640; the file is deleted before that screen is
// closed.
class TextWidthDump : public ScreenPages {
protected:
    void TearDown() override {
        host::deleteFile("Tobrin.txt");
        ScreenPages::TearDown();
    }

    // Empty lines stay in the list as empty strings, so the gaps between parts can be checked. An
    // unreadable file gives an empty list, which the caller's size check then stops.
    std::vector<std::string> Report() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(host::readWholeFile("Tobrin.txt", bytes));
        std::vector<std::string> lines;
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The space after the width stays even without stars. A text exactly as wide as the room is
    // not starred.
    static std::string Line(const CText* font, const std::string& text, int32_t room) {
        const int32_t w = font->GetStringWidth(text.c_str());
        return text + " " + std::to_string(w) + " " + (w > room ? "*****" : "");
    }
};

TEST_F(TextWidthDump, NamesByCategoryThenTheIllegalOnesThenTheHeadlinesAndTheNewspapersNames) {
    city& c = m_world.world;
    CEconomyTables& e = c.m_Economy;
    // Two shops and a warehouse; the second shop's name is far too wide for a picker row.
    const std::string wide(30, 'W');
    e.m_Records.resize(3);
    e.m_Records[0].m_szName = "Bakery";
    e.m_Records[1].m_szName = wide;
    e.m_Records[2].m_szName = "Warehouse";
    e.m_nRecordCount = 3;
    // First and count mark out a run of records: 0 and 1 are commercial, 2 is the warehouse.
    e.m_nCount[kCatCommercial] = 2;
    e.m_nFirst[kCatCommercial] = 0;
    e.m_nCount[kCatWarehouse] = 1;
    e.m_nFirst[kCatWarehouse] = 2;
    for (int i = 0; i < 15; ++i) c.m_IllegalEconomy.m_Records[i].m_szName = "Still " + std::to_string(i);
    m_screen->DumpTextWidths();

    const std::vector<std::string> lines = Report();
    // 58 lines in all: names 0-2, illegal ones 3-17, gap 18-20, headlines 21-53, newspapers 54-57.
    // Asserted first because the fixed indexes below rely on it.
    ASSERT_EQ(lines.size(), 3u + 15u + 3u + 33u + 4u);
    const int32_t nameRoom = m_screen->Layout(kLayoutPicker).Text("Target line 1").width;
    EXPECT_EQ(lines[0], Line(m_screen->m_pSmallFont, "Bakery", nameRoom));
    EXPECT_EQ(lines[1], Line(m_screen->m_pSmallFont, wide, nameRoom));
    EXPECT_NE(lines[1].find("*****"), std::string::npos) << "too wide for the row";
    EXPECT_EQ(lines[2], Line(m_screen->m_pSmallFont, "Warehouse", nameRoom));
    EXPECT_EQ(lines[3], Line(m_screen->m_pSmallFont, "Still 0", nameRoom));
    EXPECT_EQ(lines[17], Line(m_screen->m_pSmallFont, "Still 14", nameRoom));
    for (int i = 18; i < 21; ++i) EXPECT_EQ(lines[i], "") << "three empty lines between the parts";

    const ScreenLayout& news = m_screen->Layout(kLayoutNews);
    const int32_t headlineRoom = news.Text("Caption 2").width;
    EXPECT_EQ(lines[21], Line(m_screen->m_pHeadlineFont, "GANGLAND BOSS ARRESTED!", headlineRoom));
    EXPECT_EQ(lines[53], Line(m_screen->m_pHeadlineFont, "BROKE!", headlineRoom));

    const int32_t titleRoom = news.Text("Caption 1").width;
    EXPECT_EQ(lines[54], Line(m_screen->m_pTitleFont, "New Temperance Post", titleRoom));
    EXPECT_EQ(lines[57], Line(m_screen->m_pTitleFont, "New Temperance Tribune", titleRoom));
}

}  // namespace
