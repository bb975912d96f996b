// The start menus' pictures as datakit draws them for the builder's list.
#include <gtest/gtest.h>

#include <string>

#include "datakit/qv57/fonts.h"
#include "platform/display/gfxbin.h"

TEST(StartPictures, TheLabelSheetsCharactersFitItsPicture) {
    std::string chars;
    for (int c = 32; c < 127; ++c) chars += char(c);
    const auto sheet = datakit::qv57::proportionalSheet(chars, 18, 0xFFFF, 0xF81F);
    const auto& entry = Gfx_Build_List()[685];
    EXPECT_LE(sheet.width, entry.w);
    EXPECT_LE(sheet.height, entry.h);
    EXPECT_LE(entry.h, 23) << "the labels' strips are 23 rows high";
}
